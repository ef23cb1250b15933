# cmake -DENTREE=file -DSORTIE=file.gz -P Gzip.cmake: gzip -9n, written whole or not at all.
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND ${GZIP} -9n -c ${ENTREE} OUTPUT_FILE ${SORTIE}.part
  RESULT_VARIABLE statut)
if(NOT statut EQUAL 0)
  file(REMOVE ${SORTIE}.part)
  message(FATAL_ERROR "gzip ${ENTREE}: ${statut}")
endif()
file(RENAME ${SORTIE}.part ${SORTIE})
