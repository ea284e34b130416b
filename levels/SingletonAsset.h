#pragma once
// Base of a settings asset type that exists once in the built-in resources and is reached through
// T::Instance():
//
//     class GameSettings : public SingletonAsset<GameSettings> { ... };
//     float delay = GameSettings::Instance()->GeneralSettings.DelayBeforeWinScreen;
//
// The first read searches the resources for every asset of type T and keeps the first one (the
// first by path); later reads return it without searching. When none is found Instance() is
// nullptr, nothing is logged, and the next read searches again. Each T loads on its own.
//
// The search goes through a replaceable source, so tests and tools can hand in assets built in
// code (SetSource); by default it is the built-in resources.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/resources/Resources.h"

template <class T>
class SingletonAsset {
public:
    using Source = std::function<std::vector<std::shared_ptr<T>>()>;

    static T* Instance() {
        if (!_instance)
            GetInstance();
        return _instance.get();
    }

    // Where the assets of T come from from now on (an empty function: the built-in resources).
    // Forgets the asset loaded so far, so the next read searches the new source.
    static void SetSource(Source source) {
        source_ = std::move(source);
        _instance.reset();
    }

private:
    static void GetInstance() {
        std::vector<std::shared_ptr<T>> found = source_ ? source_() : platform::Resources::LoadAll<T>();
        _instance = found.empty() ? nullptr : std::move(found.front());
    }

    // Owned here, so the asset stays valid for the run even if the resources forget it.
    static inline std::shared_ptr<T> _instance;
    static inline Source source_;
};
