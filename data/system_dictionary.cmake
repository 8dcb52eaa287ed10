# The system dictionary's record file, until the dictionary itself is built:
# its header alone, with the dictionary stamp that the version string shows.
#   ${VELL_DICT_DIR}/sys/sys.Dbs
set(VELL_SYS_DICT_RECORDS "${VELL_DICT_DIR}/sys/sys.Dbs")
set(stamp "${CMAKE_CURRENT_SOURCE_DIR}/system_dictionary/stamp.txt")
set(script "${CMAKE_CURRENT_SOURCE_DIR}/system_dictionary/write_header.cmake")

add_custom_command(
  OUTPUT "${VELL_SYS_DICT_RECORDS}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${VELL_DICT_DIR}/sys"
  COMMAND "${CMAKE_COMMAND}" -DSTAMP=${stamp} -DOUT=${VELL_SYS_DICT_RECORDS} -P ${script}
  DEPENDS "${stamp}" "${script}"
  COMMENT "Writing the system dictionary header"
  VERBATIM)
add_custom_target(system_dictionary_data ALL DEPENDS "${VELL_SYS_DICT_RECORDS}")

foreach(target engine_tests lexicon_tests fuzz_translate_simple fuzz_unit_state)
  if(TARGET ${target})
    add_dependencies(${target} system_dictionary_data)
  endif()
endforeach()

install(FILES "${VELL_SYS_DICT_RECORDS}" DESTINATION share/orvane/dict/sys)
