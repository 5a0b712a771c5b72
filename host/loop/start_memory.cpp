#include "host/loop/start_memory.h"

// Any of the C library's headers says whether it is glibc.
#include <cstdint>
#if defined(__GLIBC__)
#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace host {

#if defined(__GLIBC__)

namespace {

// Not inlined: the frame it stands in is the lowest one still in use, and
// a page below it is kept for the calls it makes itself.
[[gnu::noinline]] void returnStackBelowCaller()
{
    pthread_attr_t attributes;
    if (::pthread_getattr_np(::pthread_self(), &attributes) != 0) return;
    void* lowest = nullptr;
    std::size_t size = 0;
    const bool known = ::pthread_attr_getstack(&attributes, &lowest, &size) == 0;
    ::pthread_attr_destroy(&attributes);
    if (!known) return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto from = (reinterpret_cast<std::uintptr_t>(lowest) + page - 1) & ~(page - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) & ~(page - 1)) - page;
    // Where the stack's lowest part was never mapped the call says so and
    // still gives back the part that was.
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

}  // namespace

void returnStartMemory()
{
    returnStackBelowCaller();
    ::malloc_trim(0);
}

#else

void returnStartMemory() {}

#endif

}  // namespace host
