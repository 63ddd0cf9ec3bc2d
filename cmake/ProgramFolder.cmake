# Lays the program folder's data files (examples/) next to the executables, so a fresh
# build runs without installing anything. Re-copied whenever a data file changes.
file(GLOB_RECURSE KARATOOL_EXAMPLE_FILES CONFIGURE_DEPENDS
     RELATIVE ${CMAKE_SOURCE_DIR}/examples ${CMAKE_SOURCE_DIR}/examples/*)
set(KARATOOL_EXAMPLE_OUTPUTS)
foreach(f IN LISTS KARATOOL_EXAMPLE_FILES)
  if(f STREQUAL "README.md")
    continue()
  endif()
  set(out ${KARATOOL_BIN_DIR}/${f})
  add_custom_command(OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/examples/${f}" "${out}"
    DEPENDS "${CMAKE_SOURCE_DIR}/examples/${f}" VERBATIM)
  list(APPEND KARATOOL_EXAMPLE_OUTPUTS "${out}")
endforeach()
add_custom_target(program_folder ALL DEPENDS ${KARATOOL_EXAMPLE_OUTPUTS})
