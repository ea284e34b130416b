#pragma once
// A settings field that names another asset by project path ("Assets/Resources/Levels.asset").
// The asset is loaded from the resources the first time it is used and kept; code and tests may
// also hand in an asset built in code.

#include <memory>
#include <string>
#include <utility>

#include "platform/resources/Resources.h"

template <class T>
class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::shared_ptr<T> asset) : asset_(std::move(asset)) {}

    // As written in the data file; empty when the field was not set.
    std::string path;

    // The asset, loaded on first use; nullptr when neither a path nor an asset was given. A path
    // that names no asset of type T is an AssetError from the resources.
    T* Get() const {
        if (!loadedPath_.empty() && loadedPath_ != path) {
            // The path was read anew since: the asset loaded before is not the one named now.
            asset_.reset();
            loadedPath_.clear();
        }
        if (!asset_ && !path.empty()) {
            asset_ = platform::Resources::LoadPath<T>(path);
            loadedPath_ = path;
        }
        return asset_.get();
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    mutable std::shared_ptr<T> asset_;
    mutable std::string loadedPath_;  // the path asset_ was loaded from; empty when handed in
};
