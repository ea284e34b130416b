#pragma once
// A callable taking and returning nothing, kept inside the object when it is small (up to
// kCapacity bytes, as a lambda holding a few Refs is) and on the heap otherwise. Move-only. For
// callbacks made at a high rate, such as one per shot, where std::function would allocate each
// time.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

class InlineAction {
public:
    static constexpr std::size_t kCapacity = 80;

    InlineAction() = default;
    InlineAction(std::nullptr_t) {}

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, InlineAction> &&
             std::is_invocable_r_v<void, std::decay_t<F>&>) InlineAction(F&& callable) {
        using Callable = std::decay_t<F>;
        if constexpr (sizeof(Callable) <= kCapacity && alignof(Callable) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<Callable>) {
            ::new (static_cast<void*>(storage_)) Callable(std::forward<F>(callable));
            ops_ = &InlineOps<Callable>;
        } else {
            *reinterpret_cast<Callable**>(storage_) = new Callable(std::forward<F>(callable));
            ops_ = &HeapOps<Callable>;
        }
    }

    InlineAction(InlineAction&& other) noexcept { Take(other); }
    InlineAction& operator=(InlineAction&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    InlineAction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    InlineAction(const InlineAction&) = delete;
    InlineAction& operator=(const InlineAction&) = delete;
    ~InlineAction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    void operator()() { ops_->call(storage_); }

private:
    struct Ops {
        void (*call)(void* storage);
        // Moves the callable from `from` into the empty `to` and ends it in `from`.
        void (*move)(void* from, void* to) noexcept;
        void (*destroy)(void* storage) noexcept;
    };

    template <class Callable>
    static constexpr Ops InlineOps{
        [](void* s) { (*std::launder(static_cast<Callable*>(s)))(); },
        [](void* from, void* to) noexcept {
            Callable* source = std::launder(static_cast<Callable*>(from));
            ::new (to) Callable(std::move(*source));
            source->~Callable();
        },
        [](void* s) noexcept { std::launder(static_cast<Callable*>(s))->~Callable(); },
    };

    template <class Callable>
    static constexpr Ops HeapOps{
        [](void* s) { (**static_cast<Callable**>(s))(); },
        [](void* from, void* to) noexcept { *static_cast<Callable**>(to) = *static_cast<Callable**>(from); },
        [](void* s) noexcept { delete *static_cast<Callable**>(s); },
    };

    void Take(InlineAction& other) noexcept {
        if (other.ops_ != nullptr) {
            other.ops_->move(other.storage_, storage_);
            ops_ = std::exchange(other.ops_, nullptr);
        }
    }

    void Reset() noexcept {
        if (ops_ != nullptr)
            std::exchange(ops_, nullptr)->destroy(storage_);
    }

    alignas(std::max_align_t) unsigned char storage_[kCapacity];
    const Ops* ops_ = nullptr;
};

}  // namespace platform
