# Runs inside CPack after the files are staged and before the package is made.
set(program "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/games/mirelune-launcher")
if(NOT EXISTS "${program}")
  message(FATAL_ERROR "no staged launcher at ${program}")
endif()
execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${program}"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "strip failed on ${program}")
endif()
