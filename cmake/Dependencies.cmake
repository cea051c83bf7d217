# Every library comes from Debian packages; scripts/install-deps.sh installs them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
find_package(nlohmann_json 3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)
find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)

# stb is header-only: one translation unit in platform/ holds the implementations.
add_library(stb_headers INTERFACE)
target_include_directories(stb_headers SYSTEM INTERFACE ${STB_INCLUDE_DIR})
add_library(glm_headers INTERFACE)
target_include_directories(glm_headers SYSTEM INTERFACE ${GLM_INCLUDE_DIR})
target_compile_definitions(glm_headers INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)

# The interface font is found at configure time from the Debian font packages.
find_file(DOMINOES_FONT_REGULAR NAMES DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH)
find_file(DOMINOES_FONT_BOLD NAMES DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH)
if(NOT DOMINOES_FONT_REGULAR OR NOT DOMINOES_FONT_BOLD)
  message(FATAL_ERROR "DejaVu fonts not found: install fonts-dejavu-core")
endif()
# The rounded display face of titles; without it titles fall back to the bold face (the game says so).
find_file(DOMINOES_FONT_DISPLAY NAMES Comfortaa-Bold.ttf PATHS /usr/share/fonts/truetype/comfortaa NO_DEFAULT_PATH)
if(NOT DOMINOES_FONT_DISPLAY)
  message(WARNING "Comfortaa-Bold.ttf not found (install fonts-comfortaa): titles will use DejaVu Sans Bold")
  set(DOMINOES_FONT_DISPLAY "")
endif()
