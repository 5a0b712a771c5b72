# A program carries only the code it uses: the parts of the C++ library it
# needs (-static-libstdc++) instead of loading and relocating all of
# libstdc++ at every start, and none of the functions nothing calls
# (--gc-sections over the sections every object is compiled with): the
# viewer, whose terminal start and memory went mostly there, and the speaker
# program, started again at a tone after silence. The modules keep the shared
# C++ library, which they load when they are opened; the unwinder stays shared
# (libgcc_s), so exceptions cross between the two. Libraries the program
# calls nothing from are not named in it (--as-needed): the maths library the
# compiler names for every C++ program is not mapped at start. The
# program's own relocations, nearly all of them addresses inside it, are
# packed (DT_RELR, glibc 2.36): a few hundred bytes where they took 24 KB
# that the loader reads at every start. The C++ library's demangler, there
# only to name the type of an exception nothing caught, is left out
# (cmake/no_demangler.cpp).
include_guard(GLOBAL)

function(tavodoc_lean_program target)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/no_demangler.cpp)
  target_link_options(${target} PRIVATE -static-libstdc++ -Wl,--gc-sections -Wl,--as-needed -Wl,-z,pack-relative-relocs
    -Wl,--wrap=__cxa_demangle)
endfunction()
