#pragma once
// The C++20 coroutine names (std::coroutine_handle, std::suspend_never, ...) on every C++
// library the game builds with. Some ship the coroutine support only under its earlier
// experimental header; its names are the same, so they are brought into std here and the game
// includes this header in place of <coroutine>.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::noop_coroutine_promise;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
