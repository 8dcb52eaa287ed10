# The number-unit file of the dictionary folder, from its source under data/:
#   ${VELL_DICT_DIR}/sys/sys.ftn
# (the feature file "sys.ft" with "n" appended; the look-up reads its units).
set(VELL_NUMBER_UNITS_SOURCE "${CMAKE_CURRENT_SOURCE_DIR}/number_units/number_units.txt")
add_custom_command(
  OUTPUT "${VELL_DICT_DIR}/sys/sys.ftn"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${VELL_DICT_DIR}/sys"
  COMMAND number_units_builder "${VELL_NUMBER_UNITS_SOURCE}" "${VELL_DICT_DIR}/sys/sys.ftn"
  DEPENDS number_units_builder "${VELL_NUMBER_UNITS_SOURCE}"
  COMMENT "Writing the number-unit file"
  VERBATIM)
add_custom_target(number_units_data ALL DEPENDS "${VELL_DICT_DIR}/sys/sys.ftn")

vell_data_needed_by(number_units_data lexicon_tests)
# The token synthesizer fuzzer reads the built grammar and number units.
vell_data_needed_by(number_units_data fuzz_synth_token)
vell_data_needed_by(grammar_data fuzz_synth_token)

install(FILES "${VELL_DICT_DIR}/sys/sys.ftn" DESTINATION share/orvane/dict/sys)
