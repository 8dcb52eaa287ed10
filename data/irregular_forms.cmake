# The irregular-forms database of the registration of user words, from the
# system dictionary's entry files (the ${entries} of system_dictionary.cmake):
#   ${VELL_DICT_DIR}/sys/irreg.skx, irreg.skd
set(irreg_outputs "${VELL_DICT_DIR}/sys/irreg.skx" "${VELL_DICT_DIR}/sys/irreg.skd")
add_custom_command(
  OUTPUT ${irreg_outputs}
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${VELL_DICT_DIR}/sys"
  COMMAND irreg_forms_builder "${VELL_FEATURE_FILE}" "${VELL_DICT_DIR}/sys" ${entries}
  DEPENDS irreg_forms_builder ${entries} "${VELL_FEATURE_FILE}"
  COMMENT "Building the irregular-forms database"
  VERBATIM)
add_custom_target(irregular_forms_data ALL DEPENDS ${irreg_outputs})
add_dependencies(irregular_forms_data feature_data)
install(FILES ${irreg_outputs} DESTINATION share/orvane/dict/sys)
