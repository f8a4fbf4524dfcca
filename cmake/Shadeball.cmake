# Warnings apply to our own targets only.
function(shadeball_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# The platform built for: "desktop" or "web" (emscripten). Sources in a folder named after
# the other platform are left out.
if(EMSCRIPTEN)
  set(SHADEBALL_PLATFORM web)
  set(SHADEBALL_OTHER_PLATFORM desktop)
else()
  set(SHADEBALL_PLATFORM desktop)
  set(SHADEBALL_OTHER_PLATFORM web)
endif()

# Drops from the list the sources of the other platform (paths taken inside the project).
function(shadeball_platform_sources list_name)
  set(kept "")
  foreach(source IN LISTS ${list_name})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    if(NOT relative MATCHES "(^|/)${SHADEBALL_OTHER_PLATFORM}/")
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(${list_name} ${kept} PARENT_SCOPE)
endfunction()

# A static library made of every source below a folder (this platform's).
function(shadeball_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  shadeball_platform_sources(sources)
  if(sources)
    add_library(${name} STATIC ${sources})
  else()
    add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  shadeball_warnings(${name})
endfunction()
