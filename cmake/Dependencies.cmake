# Every library comes from the system's Debian packages; nothing is downloaded.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(PNG REQUIRED)

# Bullet's own CMake config is broken on Debian; its pkg-config file is fine.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# CMake 3.25 has no GLES target.
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

# Recast/Detour ship no config: plain libraries with headers under recastnavigation/.
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd)
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
add_library(recast_detour INTERFACE)
target_link_libraries(recast_detour INTERFACE ${RECAST_LIB} ${DETOUR_LIB})
target_include_directories(recast_detour INTERFACE ${RECAST_INCLUDE_DIR}/recastnavigation)

# Debian's compiled ImGui OpenGL3 backend targets desktop GL only; the backend sources that
# libimgui-dev installs among its examples are compiled here for GLES 3.
find_path(IMGUI_BACKEND_SRC_DIR imgui_impl_opengl3.cpp
  PATHS /usr/share/doc/libimgui-dev/examples/backends /usr/share/imgui/backends
  NO_DEFAULT_PATH)
find_path(IMGUI_BACKEND_INCLUDE_DIR imgui_impl_opengl3.h PATHS /usr/include/imgui/backends)

find_package(GTest)
find_package(benchmark)
