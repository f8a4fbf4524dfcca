# The browser build (emscripten): SDL2 is emscripten's port; the other libraries were built for
# WebAssembly by scripts/web-libs into SHADEBALL_WEB_LIBS. They take the names the desktop's
# packages give, so the rest of the build is the same.
set(SHADEBALL_WEB_LIBS "$ENV{SHADEBALL_WEB_LIBS}/current" CACHE PATH "The libraries built by scripts/web-libs")
if(NOT EXISTS ${SHADEBALL_WEB_LIBS}/.done)
  message(FATAL_ERROR "No browser libraries in '${SHADEBALL_WEB_LIBS}': build with ./shadeball.sh web build")
endif()
set(web_include ${SHADEBALL_WEB_LIBS}/include)
set(web_lib ${SHADEBALL_WEB_LIBS}/lib)

# Exceptions are thrown and caught (CGAL's filtered predicates, the file layer): WebAssembly's own.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

function(web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;OPTIONS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
  target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  target_compile_options(${name} INTERFACE ${ARG_OPTIONS})
  target_link_options(${name} INTERFACE ${ARG_OPTIONS})
  target_compile_definitions(${name} INTERFACE ${ARG_DEFINES})
endfunction()

web_library(PkgConfig::SDL2 INCLUDES ${web_include}/SDL2 ${web_include}
  LIBS ${web_lib}/libSDL2_mixer.a ${web_lib}/libSDL2_ttf.a ${web_lib}/libfreetype.a ${web_lib}/libz.a
  OPTIONS -sUSE_SDL=2)
web_library(PkgConfig::GLDEPS)
web_library(PkgConfig::STB INCLUDES ${web_include}/stb LIBS ${web_lib}/libstb.a)
web_library(PkgConfig::TILEDDEPS LIBS ${web_lib}/libpugixml.a ${web_lib}/libzstd.a ${web_lib}/libz.a)
web_library(box2d::box2d LIBS ${web_lib}/libbox2d.a)
web_library(nlohmann_json::nlohmann_json)
web_library(Threads::Threads)
# WebAssembly has no rounding modes, and GMP is not built for it.
web_library(CGAL::CGAL INCLUDES ${web_include} DEFINES CGAL_ALWAYS_ROUND_TO_NEAREST CGAL_DISABLE_GMP)
