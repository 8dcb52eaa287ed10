# The feature symbol file of the dictionary folder and the semantic hierarchy
# beside it:
#   ${VELL_DICT_DIR}/sys/sys.ft, sys.ftm, sys.fta
set(VELL_FEATURE_FILE "${VELL_DICT_DIR}/sys/sys.ft")

add_custom_command(
  OUTPUT "${VELL_FEATURE_FILE}" "${VELL_FEATURE_FILE}m" "${VELL_FEATURE_FILE}a"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${VELL_DICT_DIR}/sys"
  COMMAND feature_builder "${CMAKE_CURRENT_SOURCE_DIR}/features/sys.ft"
          "${CMAKE_CURRENT_SOURCE_DIR}/features/hierarchy.txt" "${VELL_FEATURE_FILE}"
  DEPENDS feature_builder "${CMAKE_CURRENT_SOURCE_DIR}/features/sys.ft"
          "${CMAKE_CURRENT_SOURCE_DIR}/features/hierarchy.txt"
  COMMENT "Building the feature symbol file and the semantic hierarchy"
  VERBATIM)
add_custom_target(feature_data ALL DEPENDS "${VELL_FEATURE_FILE}")

vell_data_needed_by(feature_data engine_tests lexicon_tests fuzz_translate_simple
                    fuzz_unit_state)

install(FILES "${VELL_FEATURE_FILE}" "${VELL_FEATURE_FILE}m" "${VELL_FEATURE_FILE}a"
        DESTINATION share/orvane/dict/sys)
