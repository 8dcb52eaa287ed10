# The feature symbol file of the dictionary folder:
#   ${VELL_DICT_DIR}/sys/sys.ft
set(VELL_FEATURE_FILE "${VELL_DICT_DIR}/sys/sys.ft")

add_custom_command(
  OUTPUT "${VELL_FEATURE_FILE}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${VELL_DICT_DIR}/sys"
  COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_CURRENT_SOURCE_DIR}/features/sys.ft"
          "${VELL_FEATURE_FILE}"
  DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/features/sys.ft"
  COMMENT "Copying the feature symbol file"
  VERBATIM)
add_custom_target(feature_data ALL DEPENDS "${VELL_FEATURE_FILE}")

vell_data_needed_by(feature_data engine_tests lexicon_tests fuzz_translate_simple
                    fuzz_unit_state)

install(FILES "${VELL_FEATURE_FILE}" DESTINATION share/orvane/dict/sys)
