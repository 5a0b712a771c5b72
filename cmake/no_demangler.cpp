// The C++ library's handler for an exception nothing caught names the
// exception's type through the library's demangler, the largest part of the
// library the program would carry (37 KB of code, mapped at every start for a
// message no run should print). The program's calls to the demangler come
// here instead (cmake/lean_program.cmake): the demangler is left out, and
// the handler prints the type's name as the compiler spells it.

#include <cstddef>

extern "C" char* __wrap___cxa_demangle(const char*, char*, std::size_t*, int* status)
{
    // What the demangler says of a name it cannot read.
    if (status != nullptr) *status = -2;
    return nullptr;
}
