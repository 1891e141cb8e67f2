# Checks which folders of the tree may include which (run by ctest as "include_rules"):
#   cmake -DROOT=<source folder> -P cmake/IncludeRules.cmake
# Layers point down: app -> game, water -> engine; the UI knows no ad network, and public headers
# include no backend header. Inside game/ the folders stay flat: the
# features (screens, play, actors) sit on the shared kit, which sits on the sound player, the ads
# and the game state; only the rig (actors) reaches into the level controller (play). A folder
# missing from the table below fails, so that a new one is placed on purpose.

cmake_minimum_required(VERSION 3.20)

# game folder : the other game folders it may include
set(game_folders
  "state:"
  "audio:state"
  "ads:state"
  "kit:audio ads state"
  "promo:kit audio ads state"
  "screens:kit audio ads state"
  "play:kit audio ads state"
  "actors:play kit audio ads state")

if(NOT ROOT)
  message(FATAL_ERROR "pass -DROOT=<source folder>")
endif()

set(failures "")
macro(fail file line why)
  string(APPEND failures "  ${file}: #include \"${line}\": ${why}\n")
endmacro()

foreach(entry ${game_folders})
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 folder)
  list(LENGTH parts n)
  set(allowed_${folder} ${folder})
  if(n GREATER 1)
    list(GET parts 1 more)
    string(REPLACE " " ";" more "${more}")
    list(APPEND allowed_${folder} ${more})
  endif()
endforeach()

file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp ${ROOT}/water/*.h ${ROOT}/water/*.cpp
  ${ROOT}/game/*.h ${ROOT}/game/*.cpp)
foreach(file ${sources})
  string(REGEX MATCH "^[a-z]+" layer "${file}")
  file(STRINGS ${ROOT}/${file} includes REGEX "^#include \"")
  foreach(inc ${includes})
    string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" path "${inc}")
    string(REGEX MATCH "^[a-z]+/" target_layer "${path}")
    if(layer STREQUAL "engine" AND target_layer MATCHES "^(game|water|app)/$")
      fail(${file} ${path} "the engine knows no game, water or app code")
    elseif(file MATCHES "^engine/ui/" AND path MATCHES "^engine/services/")
      fail(${file} ${path} "the UI knows no ad network; the services' sandbox draws its test ads with the UI")
    elseif(file MATCHES "\\.h$" AND NOT file MATCHES "/backend/" AND path MATCHES "/backend/")
      fail(${file} ${path} "a public header includes no backend header; backend types stay behind the backend folder")
    elseif(layer STREQUAL "water" AND target_layer MATCHES "^(game|app)/$")
      fail(${file} ${path} "the water package knows no game or app code")
    elseif(layer STREQUAL "game" AND target_layer MATCHES "^(water|app)/$")
      fail(${file} ${path} "the game never includes the water package or the app")
    elseif(layer STREQUAL "game" AND target_layer STREQUAL "game/" AND file MATCHES "^game/[^/]+/")
      string(REGEX REPLACE "^game/([^/]+)/.*" "\\1" from "${file}")
      string(REGEX REPLACE "^game/([^/]+)/.*" "\\1" to "${path}")
      if(NOT DEFINED allowed_${from})
        fail(${file} ${path} "game/${from} is not in the table of cmake/IncludeRules.cmake")
      elseif(NOT path MATCHES "^game/[^/]+/")
        fail(${file} ${path} "game/${from} may not include the game's own list of types")
      else()
        list(FIND allowed_${from} ${to} found)
        if(found EQUAL -1)
          list(JOIN allowed_${from} ", " may)
          fail(${file} ${path} "game/${from} may include only these game folders: ${may}")
        endif()
      endif()
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "includes against the layering:\n${failures}")
endif()
