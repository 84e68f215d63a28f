# The page: desk-raid.html, .js, .wasm and .data (the packaged content), from app/'s desk-raid target.
# The tables and sounds are made by the desktop build's tools; their output folder is named here.
set(DESKRAID_NATIVE_ASSETS ${CMAKE_SOURCE_DIR}/build/assets CACHE PATH
    "the desktop build's generated content (encrypted tables, sounds)")
# Debian's own python: its fontTools cuts the fonts down (another python on PATH may lack it).
find_program(DESKRAID_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(DESKRAID_WEB_PYTHON python3 REQUIRED)

set(web_content ${CMAKE_BINARY_DIR}/content)
set(web_content_stamp ${CMAKE_BINARY_DIR}/content.made)
file(GLOB_RECURSE web_content_inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/* ${CMAKE_SOURCE_DIR}/tables/*)
add_custom_command(
  OUTPUT ${web_content_stamp}
  COMMAND ${DESKRAID_WEB_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/package_content.py --source ${CMAKE_SOURCE_DIR}/assets
          --generated ${DESKRAID_NATIVE_ASSETS} --texts ${CMAKE_SOURCE_DIR}/tables ${CMAKE_SOURCE_DIR}/assets
          ${CMAKE_SOURCE_DIR}/game --out ${web_content}
  COMMAND ${CMAKE_COMMAND} -E touch ${web_content_stamp}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/package_content.py ${web_content_inputs}
          ${DESKRAID_NATIVE_ASSETS}/Data/TextData.txt
  COMMENT "Packaging the page's content and fonts"
  VERBATIM)
add_custom_target(web_content DEPENDS ${web_content_stamp})
add_dependencies(desk-raid web_content)

set(web_shell ${CMAKE_SOURCE_DIR}/web/shell.html)
set_target_properties(desk-raid PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
                                           LINK_DEPENDS "${web_shell};${web_content_stamp};${CMAKE_SOURCE_DIR}/web/runtime-helpers.json")
target_link_options(desk-raid PRIVATE
  "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=67108864"
  "SHELL:-s FORCE_FILESYSTEM=1" "SHELL:-s EXIT_RUNTIME=0" -lidbfs.js
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','UTF8ToString']"
  # SDL's sound and callbacks call these runtime helpers, which only a ports build of it pulls in;
  # the first resumes the sound on the first tap or key, as browsers demand. (A file: their names start
  # with a dollar, which the shell would take.)
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/runtime-helpers.json"
  "SHELL:--preload-file ${web_content}@/content"
  "SHELL:--shell-file ${web_shell}"
  # Debian's emscripten fails in its HTML minifier; the page is small as written.
  "SHELL:-s MINIFY_HTML=0"
  # Function names stay in the module, so an error in the console says where it came from.
  --profiling-funcs)
