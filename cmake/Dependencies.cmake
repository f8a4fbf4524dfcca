# Every library comes from Debian's packages (see scripts/setup); the browser's from
# scripts/web-setup.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_mixer SDL2_ttf)
pkg_check_modules(GLDEPS REQUIRED IMPORTED_TARGET epoxy egl)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# Tiled maps: XML, and layer data compressed with zlib/gzip or zstd.
pkg_check_modules(TILEDDEPS REQUIRED IMPORTED_TARGET pugixml zlib libzstd)
find_package(box2d REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
# Dear ImGui (with its OpenGL 3 renderer) for the lighting inspector only.
if(SHADEBALL_INSPECTOR)
  pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
endif()
