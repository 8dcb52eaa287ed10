# The number-unit file of the dictionary folder, from its source under data/:
#   ${VELL_DICT_DIR}/sys/sys.ftn
# (the feature file "sys.ft" with "n" appended; the look-up reads its units).
add_executable(number_units_builder "${PROJECT_SOURCE_DIR}/tools/number_units_builder.cc")
target_include_directories(number_units_builder PRIVATE "${PROJECT_SOURCE_DIR}")
target_link_libraries(number_units_builder PRIVATE platform)

set(VELL_NUMBER_UNITS_SOURCE "${CMAKE_CURRENT_SOURCE_DIR}/number_units/number_units.txt")
add_custom_command(
  OUTPUT "${VELL_DICT_DIR}/sys/sys.ftn"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${VELL_DICT_DIR}/sys"
  COMMAND number_units_builder "${VELL_NUMBER_UNITS_SOURCE}" "${VELL_DICT_DIR}/sys/sys.ftn"
  DEPENDS number_units_builder "${VELL_NUMBER_UNITS_SOURCE}"
  COMMENT "Writing the number-unit file"
  VERBATIM)
add_custom_target(number_units_data ALL DEPENDS "${VELL_DICT_DIR}/sys/sys.ftn")

if(TARGET lexicon_tests)
  add_dependencies(lexicon_tests number_units_data)
endif()
# The token synthesizer fuzzer reads the built grammar and number units.
if(TARGET fuzz_synth_token)
  add_dependencies(fuzz_synth_token number_units_data grammar_data)
  target_compile_definitions(fuzz_synth_token PRIVATE VELL_DATA_DIR="${VELL_DICT_DIR}")
endif()

install(FILES "${VELL_DICT_DIR}/sys/sys.ftn" DESTINATION share/orvane/dict/sys)
