# The program is built in layers, one library each, and a layer reaches
# only the layers it names: each has an include root of its own in the
# build tree that holds its headers and nothing else.
#
# What a layer's files may include is written to the layer manifest at
# configure time, from the declarations below, and checked by the test
# in tests/layers/: every file of a layer includes only the headers of its
# own layer and of the layers it names directly, the standard C++ library,
# and, unless the layer is guarded, the system's C and POSIX headers and
# the headers of its LIBRARIES.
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

set(TAVODOC_LAYER_MANIFEST ${CMAKE_BINARY_DIR}/layers.manifest)
file(WRITE ${TAVODOC_LAYER_MANIFEST} "# The layers and what their files may include, from cmake/layers.cmake.\n")

# tavodoc_library_headers(LIBRARY PATTERN...): the headers of a host
# library a layer may name in LIBRARIES, as shell patterns.
function(tavodoc_library_headers library)
  set_property(GLOBAL PROPERTY tavodoc_headers_of_${library} "${ARGN}")
  list(JOIN ARGN " " patterns)
  file(APPEND ${TAVODOC_LAYER_MANIFEST} "library ${library} ${patterns}\n")
endfunction()

tavodoc_library_headers(PkgConfig::NCURSESW curses.h ncurses.h ncurses_dll.h term.h term_entry.h termcap.h unctrl.h
  eti.h form.h menu.h panel.h "ncursesw/*")
tavodoc_library_headers(PkgConfig::SDL2 SDL.h "SDL_*.h" "SDL2/*")
tavodoc_library_headers(PkgConfig::ZLIB zlib.h zconf.h)
tavodoc_library_headers(Cups::Cups "cups/*")
tavodoc_library_headers(PkgConfig::LIBARCHIVE archive.h archive_entry.h)
# The page program's bridge to the browser, under Emscripten.
tavodoc_library_headers(emscripten emscripten.h "emscripten/*")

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

# A layer's entry in the manifest.
function(tavodoc_record_layer name folder guarded layers libraries)
  foreach(library IN LISTS libraries)
    get_property(known GLOBAL PROPERTY tavodoc_headers_of_${library} SET)
    if(NOT known)
      message(FATAL_ERROR "Layer ${name} links ${library}, whose headers are not known: "
        "name them with tavodoc_library_headers() in cmake/layers.cmake")
    endif()
  endforeach()
  if(guarded AND libraries)
    message(FATAL_ERROR "Layer ${name} is guarded and so links no host library, but names ${libraries}")
  endif()
  set(entry "layer ${name} ${folder}\n")
  if(guarded)
    string(APPEND entry "  guarded\n")
  endif()
  if(layers)
    list(JOIN layers " " layers)
    string(APPEND entry "  layers ${layers}\n")
  endif()
  if(libraries)
    list(JOIN libraries " " libraries)
    string(APPEND entry "  libraries ${libraries}\n")
  endif()
  file(APPEND ${TAVODOC_LAYER_MANIFEST} "${entry}")
endfunction()

# tavodoc_layer(NAME
#   FOLDER the layer's folder, from the top: its headers are what it offers
#   SOURCES its sources, in that folder
#   LAYERS the layers it builds on
#   LIBRARIES host libraries it alone uses, linked privately
#   [GUARDED: it includes nothing of the host, only the standard C++ library])
function(tavodoc_layer name)
  cmake_parse_arguments(L "GUARDED" "FOLDER" "SOURCES;LAYERS;LIBRARIES" ${ARGN})
  tavodoc_record_layer(${name} ${L_FOLDER} "${L_GUARDED}" "${L_LAYERS}" "${L_LIBRARIES}")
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
