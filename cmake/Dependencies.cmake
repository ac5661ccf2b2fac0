# Every dependency is a Debian package installed by scripts/setup.sh.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(pugixml REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# Desktop notifications go to the session bus.
pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET dbus-1)
pkg_check_modules(HTTPLIB IMPORTED_TARGET cpp-httplib)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(vantage_recast INTERFACE)
target_include_directories(vantage_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(vantage_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

# Bullet's own headers are not warning-clean; mark them as system headers.
add_library(vantage_bullet INTERFACE)
target_include_directories(vantage_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_compile_options(vantage_bullet INTERFACE ${BULLET_CFLAGS_OTHER})
target_link_libraries(vantage_bullet INTERFACE ${BULLET_LINK_LIBRARIES})

# Precompiled headers: most sources include the JSON and math headers, and
# building them once per target roughly halves a cold build.
option(VANTAGE_PCH "Use precompiled headers" ON)
function(vantage_pch target)
  if(NOT VANTAGE_PCH)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE
    <algorithm> <functional> <map> <memory> <string> <unordered_map> <vector>
    <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <glm/gtx/quaternion.hpp>
    ${ARGN})
endfunction()
