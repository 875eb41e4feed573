#pragma once

// C++20 coroutines' library half. The WebAssembly toolchain's libc++ has it only as the coroutines
// TS's <experimental/coroutine> (the same types, in std::experimental); its names are brought into
// std here, so that the routines are written once against std's.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
