# What `cmake --install` puts under the prefix: the game, its content (the source tree's and the one the
# build makes, such as the encrypted tables; built files win where both have one), a desktop entry and
# an icon. The installed game finds its content from its own place (see engine/resources/Assets.h).
install(TARGETS desk-raid RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${DESKRAID_SOURCE_ASSETS}/ DESTINATION ${DESKRAID_INSTALL_ASSETS_DIR})
install(DIRECTORY ${DESKRAID_BUILD_ASSETS}/ DESTINATION ${DESKRAID_INSTALL_ASSETS_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/desk-raid.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DESKRAID_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

# Installs this build into a scratch prefix and plays the installed copy.
add_test(NAME desk_raid_install
         COMMAND sh ${CMAKE_SOURCE_DIR}/packaging/install_test.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
                 ${CMAKE_BINARY_DIR}/test-data/install ${CMAKE_INSTALL_BINDIR} ${DESKRAID_INSTALL_ASSETS_DIR}
                 ${CMAKE_INSTALL_DATADIR})
set_tests_properties(desk_raid_install PROPERTIES TIMEOUT 120)
