# The browser build's libraries, built by scripts/build-web-deps into its cache, as the same targets
# the desktop build finds through pkg-config and find_package, so engine/ game/ app/ link as they are.
set(DESKRAID_WEB_DEPS_CACHE "$ENV{HOME}/.cache/desk-raid-web" CACHE PATH "where scripts/build-web-deps builds")
if(NOT EXISTS ${DESKRAID_WEB_DEPS_CACHE}/web-deps.cmake)
  message(FATAL_ERROR "no web libraries in ${DESKRAID_WEB_DEPS_CACHE}: run scripts/build-web-deps (make web does)")
endif()
include(${DESKRAID_WEB_DEPS_CACHE}/web-deps.cmake)

# The prefix of one library by its short name (the cache folder is <name>-<version>).
function(deskraid_web_prefix out name)
  foreach(p ${DESKRAID_WEB_DEPS})
    get_filename_component(folder ${p} NAME)
    if(folder MATCHES "^${name}-[0-9]")
      set(${out} ${p} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "web libraries: no ${name} in ${DESKRAID_WEB_DEPS_CACHE}")
endfunction()

# An interface target of static archives and include folders under one or more prefixes.
function(deskraid_web_target target)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  foreach(lib ${ARG_LIBS})
    if(NOT TARGET ${lib} AND NOT EXISTS ${lib})
      message(FATAL_ERROR "web libraries: ${lib} is missing; run scripts/build-web-deps")
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARG_LIBS}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}")
endfunction()

foreach(name zlib libpng freetype harfbuzz libogg libvorbis sdl2 sdl2-ttf sdl2-mixer sdl2-image sqlite3 openssl fmt
             nlohmann-json)
  string(REPLACE "-" "_" var ${name})
  deskraid_web_prefix(${var} ${name})
endforeach()

deskraid_web_target(PkgConfig::VORBIS
  LIBS ${libvorbis}/lib/libvorbisfile.a ${libvorbis}/lib/libvorbisenc.a ${libvorbis}/lib/libvorbis.a
       ${libogg}/lib/libogg.a
  INCLUDES ${libvorbis}/include ${libogg}/include)
deskraid_web_target(PkgConfig::FONTS
  LIBS ${harfbuzz}/lib/libharfbuzz.a ${freetype}/lib/libfreetype.a ${libpng}/lib/libpng16.a ${zlib}/lib/libz.a
  INCLUDES ${harfbuzz}/include/harfbuzz ${freetype}/include/freetype2)
deskraid_web_target(PkgConfig::SDL2
  LIBS ${sdl2_ttf}/lib/libSDL2_ttf.a ${sdl2_mixer}/lib/libSDL2_mixer.a ${sdl2_image}/lib/libSDL2_image.a
       ${sdl2}/lib/libSDL2.a PkgConfig::FONTS PkgConfig::VORBIS
  INCLUDES ${sdl2}/include ${sdl2}/include/SDL2 ${sdl2_ttf}/include ${sdl2_ttf}/include/SDL2
           ${sdl2_mixer}/include ${sdl2_mixer}/include/SDL2 ${sdl2_image}/include ${sdl2_image}/include/SDL2)
deskraid_web_target(SQLite::SQLite3 LIBS ${sqlite3}/lib/libsqlite3.a INCLUDES ${sqlite3}/include)
deskraid_web_target(OpenSSL::Crypto LIBS ${openssl}/lib/libcrypto.a INCLUDES ${openssl}/include)
deskraid_web_target(fmt::fmt LIBS ${fmt}/lib/libfmt.a INCLUDES ${fmt}/include)
deskraid_web_target(nlohmann_json::nlohmann_json INCLUDES ${nlohmann_json}/include)
# GL comes with emscripten; a page has no threads to link.
deskraid_web_target(PkgConfig::EPOXY)
deskraid_web_target(Threads::Threads)
