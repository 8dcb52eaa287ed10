# The system dictionary: the record file, with the dictionary stamp that the
# version string shows, and its key index, built from the entry text.
#   ${VELL_DICT_DIR}/sys/sys.Dbs, sys.dky, sys.dkp
set(VELL_SYS_DICT_BASE "${VELL_DICT_DIR}/sys/sys")
set(VELL_SYS_DICT_RECORDS "${VELL_SYS_DICT_BASE}.Dbs")
set(stamp "${CMAKE_CURRENT_SOURCE_DIR}/system_dictionary/stamp.txt")
# The entry files: the hand-written entries.txt and curated/*.txt, then the
# entry text that tools/lexicon/import_lexicon.py wrote into generated/.
file(GLOB curated CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/system_dictionary/curated/*.txt")
file(GLOB generated CONFIGURE_DEPENDS
     "${CMAKE_CURRENT_SOURCE_DIR}/system_dictionary/generated/*.txt")
set(entries "${CMAKE_CURRENT_SOURCE_DIR}/system_dictionary/entries.txt" ${curated} ${generated})
list(GET entries 0 first_entries)
list(SUBLIST entries 1 -1 more_entries)

add_custom_command(
  OUTPUT "${VELL_SYS_DICT_RECORDS}" "${VELL_SYS_DICT_BASE}.dky" "${VELL_SYS_DICT_BASE}.dkp"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${VELL_DICT_DIR}/sys"
  COMMAND sys_dict_builder "${VELL_DICT_DIR}/sys/grammar" "${VELL_FEATURE_FILE}"
          "${first_entries}" "${stamp}" "${VELL_SYS_DICT_BASE}" ${more_entries}
  DEPENDS sys_dict_builder "${stamp}" ${entries} "${VELL_DICT_DIR}/sys/grammar.dat"
          "${VELL_FEATURE_FILE}"
  COMMENT "Building the system dictionary"
  VERBATIM)
add_custom_target(system_dictionary_data ALL
  DEPENDS "${VELL_SYS_DICT_RECORDS}" "${VELL_SYS_DICT_BASE}.dky"
          "${VELL_SYS_DICT_BASE}.dkp")
add_dependencies(system_dictionary_data grammar_data feature_data)

vell_data_needed_by(system_dictionary_data engine_tests engine_fuzz_seeds lexicon_tests tools_tests
                    fuzz_translate_simple fuzz_unit_state fuzz_chart_parser fuzz_transfer)

install(FILES "${VELL_SYS_DICT_RECORDS}" "${VELL_SYS_DICT_BASE}.dky"
              "${VELL_SYS_DICT_BASE}.dkp"
        DESTINATION share/orvane/dict/sys)
