// A preloaded library that kills its process with SIGKILL at one chosen file operation, just
// before it or just after it, so that a test sees what a crash at exactly that point leaves on
// disk. It wraps the file operations the settings store makes (open, mkstemp, read, write,
// fsync, rename, unlink, close, flock) and counts them only while armed by the process.
//   NUMBERPATH_KILL_AT     the call to kill at (1 is the first counted call); unset: count only
//   NUMBERPATH_KILL_AFTER  set: kill once that call has returned, else before it runs
//   NUMBERPATH_KILL_COUNT  a file that gets, when the process disarms, how many calls were counted
//                          and the count at each mark, one number a line
// Plain C only (no C++ runtime): it runs inside whatever it is preloaded into.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

long g_calls = 0;
long g_killAt = -1;
bool g_after = false;
bool g_armed = false;
long g_marks[4096];
int g_markCount = 0;

void Before() {
  if (!g_armed) return;
  ++g_calls;
  if (!g_after && g_calls == g_killAt) kill(getpid(), SIGKILL);
}

void After() {
  if (g_armed && g_after && g_calls == g_killAt) kill(getpid(), SIGKILL);
}

template <class F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

// Called by the process around the work to be counted; a mark notes where each save begins.
void numberpath_kill_shim_arm(int on) {
  if (on) {
    const char* at = getenv("NUMBERPATH_KILL_AT");
    g_killAt = at ? atol(at) : -1;
    g_after = getenv("NUMBERPATH_KILL_AFTER") != nullptr;
    g_calls = 0;
    g_markCount = 0;
    g_armed = true;
    return;
  }
  g_armed = false;
  const char* countFile = getenv("NUMBERPATH_KILL_COUNT");
  if (!countFile) return;
  FILE* f = fopen(countFile, "w");
  if (!f) return;
  fprintf(f, "%ld\n", g_calls);
  for (int i = 0; i < g_markCount; ++i) fprintf(f, "%ld\n", g_marks[i]);
  fclose(f);
}

void numberpath_kill_shim_mark() {
  if (g_armed && g_markCount < 4096) g_marks[g_markCount++] = g_calls;
}

#define NUMBERPATH_WRAP(ret, name, params, args)            \
  ret name params {                                        \
    static auto real = Real<ret(*) params>(#name);         \
    Before();                                              \
    ret result = real args;                                \
    After();                                               \
    return result;                                         \
  }

NUMBERPATH_WRAP(ssize_t, read, (int fd, void* buffer, size_t n), (fd, buffer, n))
NUMBERPATH_WRAP(ssize_t, write, (int fd, const void* buffer, size_t n), (fd, buffer, n))
NUMBERPATH_WRAP(int, fsync, (int fd), (fd))
NUMBERPATH_WRAP(int, fdatasync, (int fd), (fd))
NUMBERPATH_WRAP(int, rename, (const char* from, const char* to), (from, to))
NUMBERPATH_WRAP(int, renameat, (int fromDir, const char* from, int toDir, const char* to), (fromDir, from, toDir, to))
NUMBERPATH_WRAP(int, unlink, (const char* path), (path))
NUMBERPATH_WRAP(int, close, (int fd), (fd))
NUMBERPATH_WRAP(int, flock, (int fd, int operation), (fd, operation))
NUMBERPATH_WRAP(int, mkstemp, (char* pattern), (pattern))
NUMBERPATH_WRAP(int, mkostemp, (char* pattern, int flags), (pattern, flags))

// open and openat take a mode only when they create.
#define NUMBERPATH_WRAP_OPEN(name, params, args)           \
  int name params {                                        \
    va_list list;                                          \
    va_start(list, flags);                                 \
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(list, mode_t) : 0; \
    va_end(list);                                          \
    static auto real = Real<int (*)(...)>(#name);          \
    Before();                                              \
    const int result = real args;                          \
    After();                                               \
    return result;                                         \
  }

NUMBERPATH_WRAP_OPEN(open, (const char* path, int flags, ...), (path, flags, mode))
NUMBERPATH_WRAP_OPEN(open64, (const char* path, int flags, ...), (path, flags, mode))
NUMBERPATH_WRAP_OPEN(openat, (int dir, const char* path, int flags, ...), (dir, path, flags, mode))
NUMBERPATH_WRAP_OPEN(openat64, (int dir, const char* path, int flags, ...), (dir, path, flags, mode))

}  // extern "C"
