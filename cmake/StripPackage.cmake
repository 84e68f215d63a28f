# Run by CPack on the staged files before it packs them: strips the game the way Debian's packaging
# helpers do, symbols and the compiler's .comment and .note sections alike.
set(game "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${CPACK_DESKRAID_GAME}")
if(NOT EXISTS "${game}")
  message(FATAL_ERROR "StripPackage: no ${game} to strip")
endif()
execute_process(COMMAND "${CPACK_DESKRAID_STRIP}" --remove-section=.comment --remove-section=.note "${game}"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "StripPackage: ${CPACK_DESKRAID_STRIP} failed on ${game}")
endif()
