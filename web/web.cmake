# The page: index.html (ours), shadeball.js, shadeball.wasm and shadeball.data (the assets),
# side by side in the build folder; any static web server can host them.
set_target_properties(shadeball PROPERTIES SUFFIX ".js")
target_link_options(shadeball PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sSTACK_SIZE=1MB
  -sFETCH=1 -lidbfs.js
  -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=FS,ENV,addRunDependency,removeRunDependency"
  "SHELL:--preload-file ${PROJECT_BINARY_DIR}/page-assets@/assets"
  "SHELL:--exclude-file ${PROJECT_BINARY_DIR}/page-assets/.done")

# The page's assets: the game's, with the music in Ogg Vorbis instead of WAV (a sixth of the
# download; the game reads either).
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/page-assets/.done
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_BINARY_DIR}/assets -DOUT=${PROJECT_BINARY_DIR}/page-assets
          -P ${PROJECT_SOURCE_DIR}/web/page_assets.cmake
  DEPENDS assets ${PROJECT_BINARY_DIR}/assets/.copied ${PROJECT_BINARY_DIR}/assets/.generated
          ${PROJECT_SOURCE_DIR}/web/page_assets.cmake
  COMMENT "Making the page's assets")
add_custom_target(page_assets DEPENDS ${PROJECT_BINARY_DIR}/page-assets/.done)
add_dependencies(shadeball page_assets)
# The assets are packed at link time: changed assets build main.cpp again, and so link again.
set_property(SOURCE ${PROJECT_SOURCE_DIR}/app/main.cpp APPEND PROPERTY OBJECT_DEPENDS
  ${PROJECT_BINARY_DIR}/page-assets/.done)
add_custom_command(TARGET shadeball POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_BINARY_DIR}/index.html)
