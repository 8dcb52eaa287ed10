# The feature symbol file and the semantic hierarchy files of the dictionary
# folder, built from the plain symbols and the category tree:
#   ${VELL_DICT_DIR}/sys/sys.ft, sys.fta, sys.ftm
set(VELL_FEATURE_FILE "${VELL_DICT_DIR}/sys/sys.ft")
set(symbols "${CMAKE_CURRENT_SOURCE_DIR}/features/sys.ft")
set(hierarchy "${CMAKE_CURRENT_SOURCE_DIR}/features/hierarchy.txt")

add_custom_command(
  OUTPUT "${VELL_FEATURE_FILE}" "${VELL_FEATURE_FILE}a" "${VELL_FEATURE_FILE}m"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${VELL_DICT_DIR}/sys"
  COMMAND feature_builder "${symbols}" "${hierarchy}" "${VELL_FEATURE_FILE}"
  DEPENDS feature_builder "${symbols}" "${hierarchy}"
  COMMENT "Building the feature symbols and the semantic hierarchy"
  VERBATIM)
add_custom_target(feature_data ALL
  DEPENDS "${VELL_FEATURE_FILE}" "${VELL_FEATURE_FILE}a" "${VELL_FEATURE_FILE}m")

vell_data_needed_by(feature_data lexicon_fuzz_seeds)
vell_data_needed_by(feature_data engine_tests engine_fuzz_seeds lexicon_tests tools_tests fuzz_translate_simple
                    fuzz_unit_state fuzz_chart_parser fuzz_transfer)

install(FILES "${VELL_FEATURE_FILE}" "${VELL_FEATURE_FILE}a" "${VELL_FEATURE_FILE}m"
        DESTINATION share/orvane/dict/sys)
