# The substitution table of the dictionary folder, from its source under data/:
#   ${VELL_DICT_DIR}/sys/chdb.tbl
set(VELL_SUBSTITUTION_SOURCE "${CMAKE_CURRENT_SOURCE_DIR}/substitution/chdb.txt")
add_custom_command(
  OUTPUT "${VELL_DICT_DIR}/sys/chdb.tbl"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${VELL_DICT_DIR}/sys"
  COMMAND substitution_builder "${VELL_SUBSTITUTION_SOURCE}" "${VELL_DICT_DIR}/sys/chdb.tbl"
  DEPENDS substitution_builder "${VELL_SUBSTITUTION_SOURCE}"
  COMMENT "Writing the substitution table"
  VERBATIM)
add_custom_target(substitution_data ALL DEPENDS "${VELL_DICT_DIR}/sys/chdb.tbl")

install(FILES "${VELL_DICT_DIR}/sys/chdb.tbl" DESTINATION share/orvane/dict/sys)
