#pragma once
// The one place that includes the coroutine header: the browser build's libc++ still keeps it
// under <experimental/coroutine>.
#if __has_include(<coroutine>) && !defined(NUMBERPATH_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace platform::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace platform::co
#else
#include <experimental/coroutine>
namespace platform::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace platform::co
#endif
