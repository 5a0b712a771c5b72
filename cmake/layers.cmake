# The program is built in layers, one library each, and a layer reaches
# only the layers it names: each has an include root of its own in the
# build tree that holds its headers and nothing else. Guarded layers (the
# emulated PC, the kit and the viewer) also find a failing stand-in for
# every header of the host's libraries, so they cannot use one even by
# accident.
#
# Every layer is built plainly and, with TAVODOC_SANITIZERS, once more with
# sanitizers; with TAVODOC_FUZZERS also instrumented for the fuzzers'
# coverage, with the library's checked containers. Each copy links the same
# copy of the layers below it.

set(TAVODOC_VARIANTS "")
if(TAVODOC_SANITIZERS)
  list(APPEND TAVODOC_VARIANTS _sanitized)
endif()
if(TAVODOC_FUZZERS)
  list(APPEND TAVODOC_VARIANTS _fuzzing)
endif()
set(TAVODOC_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)

# The stand-ins: one for each header of the host libraries the displays,
# the sound and the printers use, as the compiler would find it, and for
# the names that matter even where a library is not installed.
set(TAVODOC_GUARD_DIR ${CMAKE_BINARY_DIR}/guard)
function(tavodoc_make_guards)
  set(headers curses.h ncurses.h term.h termios.h zlib.h vterm.h SDL.h SDL2/SDL.h cups/cups.h)
  set(host_headers SDL2/*.h cups/*.h ncursesw/*.h curses.h ncurses.h ncurses_dll.h term.h term_entry.h termcap.h
    unctrl.h panel.h menu.h form.h termios.h zlib.h zconf.h vterm.h vterm_keycodes.h)
  foreach(folder IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    list(TRANSFORM host_headers PREPEND ${folder}/ OUTPUT_VARIABLE patterns)
    file(GLOB found RELATIVE ${folder} ${patterns})
    list(APPEND headers ${found})
  endforeach()
  list(REMOVE_DUPLICATES headers)
  file(REMOVE_RECURSE ${TAVODOC_GUARD_DIR})
  foreach(header IN LISTS headers)
    file(WRITE ${TAVODOC_GUARD_DIR}/${header}
      "// The PC, the kit and the viewer reach the host only through the PC's devices.\n"
      "#error \"<${header}> is not for this layer\"\n")
  endforeach()
endfunction()
tavodoc_make_guards()

# Flags of a variant, for compiling and linking.
function(tavodoc_variant_flags target variant)
  if(variant STREQUAL "_sanitized")
    target_compile_options(${target} PRIVATE ${TAVODOC_SANITIZER_FLAGS})
    target_link_options(${target} PRIVATE ${TAVODOC_SANITIZER_FLAGS})
  elseif(variant STREQUAL "_fuzzing")
    target_compile_definitions(${target} PUBLIC _GLIBCXX_ASSERTIONS)
    target_compile_options(${target} PUBLIC ${TAVODOC_SANITIZER_FLAGS} PRIVATE -fsanitize=fuzzer-no-link)
    target_link_options(${target} PUBLIC ${TAVODOC_SANITIZER_FLAGS})
  endif()
endfunction()

# tavodoc_layer(NAME
#   FOLDER the layer's folder, from the top: its headers are what it offers
#   SOURCES its sources, in that folder
#   LAYERS the layers it builds on
#   LIBRARIES host libraries it alone uses, linked privately
#   [GUARDED])
function(tavodoc_layer name)
  cmake_parse_arguments(L "GUARDED" "FOLDER" "SOURCES;LAYERS;LIBRARIES" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${root})
  get_filename_component(parent ${root}/${L_FOLDER} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${L_FOLDER} ${root}/${L_FOLDER} SYMBOLIC)
  foreach(variant IN ITEMS "" ${TAVODOC_VARIANTS})
    set(target tavodoc_${name}${variant})
    if(L_SOURCES)
      add_library(${target} STATIC ${L_SOURCES})
      set(scope PUBLIC)
      tavodoc_variant_flags(${target} "${variant}")
      target_link_libraries(${target} PRIVATE ${L_LIBRARIES})
      if(L_GUARDED)
        target_include_directories(${target} BEFORE PRIVATE ${TAVODOC_GUARD_DIR})
      endif()
    else()
      add_library(${target} INTERFACE)
      set(scope INTERFACE)
    endif()
    target_include_directories(${target} ${scope} ${root})
    foreach(layer IN LISTS L_LAYERS)
      target_link_libraries(${target} ${scope} tavodoc_${layer}${variant})
    endforeach()
  endforeach()
endfunction()
