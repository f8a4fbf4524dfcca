# The page: index.html (ours), shadeball.js, shadeball.wasm and shadeball.data (the assets),
# side by side in the build folder; any static web server can host them.
set_target_properties(shadeball PROPERTIES SUFFIX ".js")
target_link_options(shadeball PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sSTACK_SIZE=1MB
  -sFETCH=1 -lidbfs.js
  -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=FS,ENV,addRunDependency,removeRunDependency"
  "SHELL:--preload-file ${PROJECT_BINARY_DIR}/assets@/assets"
  "SHELL:--exclude-file ${PROJECT_BINARY_DIR}/assets/.copied"
  "SHELL:--exclude-file ${PROJECT_BINARY_DIR}/assets/.generated")
# The assets are packed at link time: a changed asset builds main.cpp again, and so links again.
set_property(SOURCE ${PROJECT_SOURCE_DIR}/app/main.cpp APPEND PROPERTY OBJECT_DEPENDS
  ${PROJECT_BINARY_DIR}/assets/.copied ${PROJECT_BINARY_DIR}/assets/.generated)
add_custom_command(TARGET shadeball POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_BINARY_DIR}/index.html)
