# What `cmake --install` (and the Debian package, cmake/Package.cmake) puts under the prefix: the game, its
# content (the source tree's and the one the build makes, such as the encrypted tables; built files win
# where both have one), a desktop entry, icons, AppStream metadata, the man page, the copyright and
# changelog, and what lintian is told about the package. The installed game finds its content from its
# own place (see engine/resources/Assets.h).
set(DESKRAID_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

# What a software centre shows and where it finds the pictures. The id must be a reverse domain name the
# project controls; these defaults are placeholders until the game has a home page.
set(DESKRAID_APP_ID "example.deskraid.DeskRaid" CACHE STRING "the game's AppStream id (reverse domain name)")
set(DESKRAID_HOMEPAGE "https://desk-raid.example/" CACHE STRING "the game's home page")
set(DESKRAID_SCREENSHOT_URL "https://desk-raid.example/screenshots" CACHE STRING
    "where docs/screenshots is published, for the AppStream metadata")

# The release named in the metadata is the newest changelog entry, which must be this version.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog changelog_top LIMIT_COUNT 1)
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^desk-raid \\(([^)]+)\\).*" "\\1" changelog_version "${changelog_top}")
if(NOT changelog_version STREQUAL PROJECT_VERSION)
  message(WARNING "packaging/changelog's newest entry is ${changelog_version}, the project is ${PROJECT_VERSION}: "
                  "add an entry for this version")
endif()
if(NOT changelog_trailer MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry's trailer has no date: ${changelog_trailer}")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
string(LENGTH "${day}" day_digits)
if(day_digits EQUAL 1)
  set(day 0${day})
endif()
if(month LESS 10)
  set(month 0${month})
endif()
set(DESKRAID_RELEASE_DATE ${year}-${month}-${day})
configure_file(${CMAKE_SOURCE_DIR}/packaging/desk-raid.metainfo.xml.in
               ${DESKRAID_PACKAGING_DIR}/${DESKRAID_APP_ID}.metainfo.xml @ONLY)

# Man pages and changelogs are installed compressed, without a time stamp so that rebuilds match.
set(compressed)
foreach(name desk-raid.6 changelog)
  add_custom_command(
    OUTPUT ${DESKRAID_PACKAGING_DIR}/${name}.gz
    COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/packaging/${name}
            ${DESKRAID_PACKAGING_DIR}/${name}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${name}
    VERBATIM)
  list(APPEND compressed ${DESKRAID_PACKAGING_DIR}/${name}.gz)
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${compressed})

install(TARGETS desk-raid RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${DESKRAID_SOURCE_ASSETS}/ DESTINATION ${DESKRAID_INSTALL_ASSETS_DIR})
install(DIRECTORY ${DESKRAID_BUILD_ASSETS}/ DESTINATION ${DESKRAID_INSTALL_ASSETS_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/desk-raid.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS DESKRAID_ICON_SIZES)
  install(FILES ${DESKRAID_ICON_DIR}/${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME desk-raid.png)
endforeach()
install(FILES ${DESKRAID_ICON_DIR}/desk-raid.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${DESKRAID_PACKAGING_DIR}/${DESKRAID_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${DESKRAID_PACKAGING_DIR}/desk-raid.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${DESKRAID_PACKAGING_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/desk-raid)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME desk-raid)

# Installs this build into a scratch prefix and plays the installed copy.
add_test(NAME desk_raid_install
         COMMAND sh ${CMAKE_SOURCE_DIR}/packaging/install_test.sh install ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
                 ${CMAKE_BINARY_DIR}/test-data/install ${CMAKE_INSTALL_BINDIR} ${DESKRAID_INSTALL_ASSETS_DIR}
                 ${CMAKE_INSTALL_DATADIR})
set_tests_properties(desk_raid_install PROPERTIES TIMEOUT 120)

add_test(NAME desk_raid_man_page COMMAND sh ${CMAKE_SOURCE_DIR}/packaging/manpage_test.sh ${CMAKE_SOURCE_DIR})
