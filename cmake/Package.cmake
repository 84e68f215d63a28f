# The Debian package (`make deb`): CPack's DEB generator packs what cmake/Install.cmake installs, under
# /usr. `make deb` configures a build for it (the game in /usr/games, Debian's hardening flags) and runs
# the `deb` target, which writes deb/desk-raid_<version>_<arch>.deb in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME desk-raid)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(DESKRAID_MAINTAINER "Desk Raid maintainers <maintainers@users.noreply.c-seed-a48ba59c.example>"
    CACHE STRING "the Debian package's maintainer")
set(CPACK_PACKAGE_CONTACT "${DESKRAID_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DESKRAID_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: rob your coworkers before the boss catches you")
# The summary above heads it; an empty line parts paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Desk Raid is a single-player arcade game set in an office. Leave your desk,
strike your coworkers on the head until they are stunned and pay you their
salary, and sit down at a free desk before the boss catches you. Earn the
stage's qualifying salary before the clock runs out.

Eleven stages and a revenge event stage, five characters, skills, a shop,
daily attendance rewards and achievements, in Korean, English and Japanese.
It needs OpenGL 3.3 and plays with the keyboard, the mouse or a gamepad.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries as dpkg-shlibdeps finds them in the executable; the fonts are found through fontconfig, and
# the GL driver and SDL_mixer are loaded at run time, so those are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, fonts-noto-core, libgl1, libsdl2-mixer-2.0-0 (>= 2.6.0)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DESKRAID_GAME ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/desk-raid)
set(CPACK_DESKRAID_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/StripPackage.cmake)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/deb)
include(CPack)

# A fresh folder each time, so the one package in it is this build's.
add_custom_target(deb
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/deb
  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  COMMENT "Packing desk-raid ${PROJECT_VERSION} for Debian"
  VERBATIM USES_TERMINAL)
add_dependencies(deb desk-raid app_icon packaging_files)

# Packs this build (or takes the package DESKRAID_DEB names), extracts it into a scratch root and plays
# the game from there.
add_test(NAME desk_raid_deb_package
         COMMAND sh ${CMAKE_SOURCE_DIR}/packaging/install_test.sh deb ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}
                 ${CMAKE_BINARY_DIR}/test-data/deb ${CMAKE_INSTALL_BINDIR} ${DESKRAID_INSTALL_ASSETS_DIR}
                 ${CMAKE_INSTALL_DATADIR})
set_tests_properties(desk_raid_deb_package PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 LABELS package)
set_tests_properties(desk_raid_install desk_raid_man_page PROPERTIES LABELS package)
