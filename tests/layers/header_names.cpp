#include "layers/header_names.h"

#include <algorithm>
#include <iterator>

namespace testing_layers {

namespace {

constexpr std::string_view standardCpp[]{
    "algorithm",
    "any",
    "array",
    "atomic",
    "barrier",
    "bit",
    "bitset",
    "cassert",
    "cctype",
    "cerrno",
    "cfenv",
    "cfloat",
    "charconv",
    "chrono",
    "cinttypes",
    "climits",
    "clocale",
    "cmath",
    "codecvt",
    "compare",
    "complex",
    "concepts",
    "condition_variable",
    "coroutine",
    "csetjmp",
    "csignal",
    "cstdarg",
    "cstddef",
    "cstdint",
    "cstdio",
    "cstdlib",
    "cstring",
    "ctime",
    "cuchar",
    "cwchar",
    "cwctype",
    "deque",
    "exception",
    "execution",
    "filesystem",
    "format",
    "forward_list",
    "fstream",
    "functional",
    "future",
    "initializer_list",
    "iomanip",
    "ios",
    "iosfwd",
    "iostream",
    "istream",
    "iterator",
    "latch",
    "limits",
    "list",
    "locale",
    "map",
    "memory",
    "memory_resource",
    "mutex",
    "new",
    "numbers",
    "numeric",
    "optional",
    "ostream",
    "queue",
    "random",
    "ranges",
    "ratio",
    "regex",
    "scoped_allocator",
    "semaphore",
    "set",
    "shared_mutex",
    "source_location",
    "span",
    "sstream",
    "stack",
    "stdexcept",
    "stop_token",
    "streambuf",
    "string",
    "string_view",
    "strstream",
    "syncstream",
    "system_error",
    "thread",
    "tuple",
    "type_traits",
    "typeindex",
    "typeinfo",
    "unordered_map",
    "unordered_set",
    "utility",
    "valarray",
    "variant",
    "vector",
    "version",
};

// C17's headers, POSIX.1-2017's, <sys/ioctl.h>, where a terminal's size is
// read, <malloc.h>, through which a shrunken window gives its memory back,
// and <sys/pidfd.h>, through which the viewer sees its speaker program end.
constexpr std::string_view system[]{
    "aio.h",       "arpa/inet.h",  "assert.h",      "complex.h",     "cpio.h",         "ctype.h",      "dirent.h",
    "dlfcn.h",     "errno.h",      "fcntl.h",       "fenv.h",        "float.h",        "fmtmsg.h",     "fnmatch.h",
    "ftw.h",       "glob.h",       "grp.h",         "iconv.h",       "inttypes.h",     "iso646.h",     "langinfo.h",
    "libgen.h",    "limits.h",     "malloc.h",      "locale.h",      "math.h",         "monetary.h",   "mqueue.h",
    "ndbm.h",      "net/if.h",     "netdb.h",       "netinet/in.h",  "netinet/tcp.h",  "nl_types.h",   "poll.h",
    "pthread.h",   "pwd.h",        "regex.h",       "sched.h",       "search.h",       "semaphore.h",  "setjmp.h",
    "signal.h",    "spawn.h",      "stdalign.h",    "stdarg.h",      "stdatomic.h",    "stdbool.h",    "stddef.h",
    "stdint.h",    "stdio.h",      "stdlib.h",      "stdnoreturn.h", "string.h",       "strings.h",    "stropts.h",
    "sys/ioctl.h", "sys/ipc.h",    "sys/mman.h",    "sys/msg.h",     "sys/resource.h", "sys/select.h", "sys/sem.h",
    "sys/shm.h",   "sys/socket.h", "sys/stat.h",    "sys/statvfs.h", "sys/time.h",     "sys/times.h",  "sys/types.h",
    "sys/uio.h",   "sys/un.h",     "sys/utsname.h", "sys/wait.h",    "syslog.h",       "tar.h",        "termios.h",
    "tgmath.h",    "threads.h",    "time.h",        "uchar.h",       "ulimit.h",       "unistd.h",     "utime.h",
    "utmpx.h",     "wchar.h",      "wctype.h",      "wordexp.h",     "sys/pidfd.h",
};

}  // namespace

bool isStandardCppHeader(std::string_view header)
{
    return std::ranges::find(standardCpp, header) != std::end(standardCpp);
}

bool isSystemHeader(std::string_view header) { return std::ranges::find(system, header) != std::end(system); }

}  // namespace testing_layers
