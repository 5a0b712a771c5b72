# A module is a layer built as a shared object that the program opens with
# dlopen when it first needs it, so the libraries under it (SDL and what it
# brings, libcups and its TLS and Kerberos) are not loaded for a run that
# does not use them. The module carries its own copy of the layers below it,
# hidden from everything outside (--exclude-libs), and offers only the C
# entry points of its ENTRY source. It binds all it calls as it is opened
# (-z now), so a library that lacks something is found then, while the
# libraries under it bind lazily, as under any program. The tests keep
# linking the layers themselves.
include_guard(GLOBAL)

include(${CMAKE_CURRENT_LIST_DIR}/linked_targets.cmake)

# The layers a module is made of are compiled as position-independent code.
function(tavodoc_position_independent target)
  tavodoc_linked_targets(targets ${target})
  set_property(TARGET ${targets} PROPERTY POSITION_INDEPENDENT_CODE ON)
endfunction()

# tavodoc_module(NAME LAYER layer ENTRY source): tavodoc-NAME.so in the
# build's modules folder, from the layer and its entry points.
function(tavodoc_module name)
  cmake_parse_arguments(M "" "LAYER;ENTRY" "" ${ARGN})
  set(target tavodoc_${name}_module)
  add_library(${target} MODULE ${M_ENTRY})
  target_link_libraries(${target} PRIVATE tavodoc_${M_LAYER})
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined -Wl,-z,now)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME tavodoc-${name}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules)
  tavodoc_position_independent(${target})
  set_property(GLOBAL APPEND PROPERTY TAVODOC_MODULES ${target})
endfunction()
