#pragma once
// The coroutine library types as `engine::coro::...`: the standard
// <coroutine> where the standard library has it, else the older
// <experimental/coroutine> (the same types, a namespace apart), which some
// toolchains still ship alone.
#if __has_include(<coroutine>) && !(defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
