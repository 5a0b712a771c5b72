# The program is built as Debian builds its own programs: with the hardening
# flags dpkg-buildflags gives (fortified libc calls, stack protector,
# read-only relocations bound at start-up), in every layer it is linked
# from, so the package carries them. The build type keeps choosing the
# optimisation and the debug information. Without dpkg-buildflags the
# compiler's defaults stay.
find_program(TAVODOC_DPKG_BUILDFLAGS dpkg-buildflags)

include(${PROJECT_SOURCE_DIR}/cmake/linked_targets.cmake)

function(tavodoc_buildflags variable name)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${TAVODOC_DPKG_BUILDFLAGS} --get ${name}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O|g|ffile-prefix-map=|fdebug-prefix-map=)")
  set(${variable} ${flags} PARENT_SCOPE)
endfunction()

# Hardens `program` and every library of this project it links, directly
# or through another.
function(tavodoc_harden program)
  if(NOT TAVODOC_DPKG_BUILDFLAGS)
    return()
  endif()
  tavodoc_buildflags(cppflags CPPFLAGS)
  tavodoc_buildflags(cxxflags CXXFLAGS)
  tavodoc_buildflags(ldflags LDFLAGS)
  tavodoc_linked_targets(targets ${program})
  foreach(target IN LISTS targets)
    target_compile_options(${target} PRIVATE ${cppflags} ${cxxflags})
  endforeach()
  target_link_options(${program} PRIVATE ${ldflags})
endfunction()
