# The reference dictionaries of the dictionary browser, from the system
# dictionary's entry files (the ${entries} of system_dictionary.cmake) and the
# Korean word list:
#   ${VELL_DICT_DIR}/sys/eiwa.ewx, eiwa.ewd (English-Korean)
#   ${VELL_DICT_DIR}/sys/waei.wex, waei.wed (Korean-English)
set(ref_dir "${CMAKE_CURRENT_SOURCE_DIR}/reference_dictionaries")
set(ref_outputs "${VELL_DICT_DIR}/sys/eiwa.ewx" "${VELL_DICT_DIR}/sys/eiwa.ewd"
                "${VELL_DICT_DIR}/sys/waei.wex" "${VELL_DICT_DIR}/sys/waei.wed")
add_custom_command(
  OUTPUT ${ref_outputs}
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${VELL_DICT_DIR}/sys"
  COMMAND ref_dict_builder "${VELL_DICT_DIR}/sys/grammar" "${VELL_FEATURE_FILE}"
          "${ref_dir}/dictionaries.txt" "${ref_dir}/ezcorean-6000.tsv"
          "${VELL_DICT_DIR}/sys" ${entries}
  DEPENDS ref_dict_builder ${entries} "${ref_dir}/dictionaries.txt"
          "${ref_dir}/ezcorean-6000.tsv" "${VELL_DICT_DIR}/sys/grammar.dat"
          "${VELL_FEATURE_FILE}"
  COMMENT "Building the reference dictionaries"
  VERBATIM)
add_custom_target(reference_dictionary_data ALL DEPENDS ${ref_outputs})
add_dependencies(reference_dictionary_data grammar_data feature_data)
install(FILES ${ref_outputs} DESTINATION share/orvane/dict/sys)
