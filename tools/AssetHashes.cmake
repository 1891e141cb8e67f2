# Runs every asset tool into a fresh folder and compares the SHA-256 of each file it wrote with
# the list in MANIFEST; with -DWRITE=ON, writes that list instead.
#   cmake -DTOOLS=<build>/tools/asset_tools.cmake -DMANIFEST=tools/assets.sha256 -DWORK=<folder>
#         [-DWRITE=ON] -P tools/AssetHashes.cmake
# TOOLS (made by tools/CMakeLists.txt) sets RUNS, pairs of program and sub-folder, and EMULATOR,
# what runs the build's programs when they are for another machine. The list reads like
# sha256sum's output: "<hash>  <path under the generated asset folder>", sorted by path.
cmake_minimum_required(VERSION 3.25)
foreach(var TOOLS MANIFEST WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "AssetHashes.cmake needs -D${var}=...")
  endif()
endforeach()
include(${TOOLS})

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(runs ${RUNS})
while(runs)
  list(POP_FRONT runs program folder)
  execute_process(COMMAND ${EMULATOR} ${program} ${WORK}/${folder}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${program} ${WORK}/${folder} failed (${rc}):\n${out}")
  endif()
endwhile()

file(GLOB_RECURSE files RELATIVE ${WORK} ${WORK}/*)
list(SORT files)
set(made "")
foreach(f ${files})
  file(SHA256 ${WORK}/${f} hash)
  string(APPEND made "${hash}  ${f}\n")
endforeach()

if(WRITE)
  file(WRITE ${MANIFEST} "${made}")
  list(LENGTH files count)
  message(STATUS "${MANIFEST}: ${count} files")
  return()
endif()

if(NOT EXISTS ${MANIFEST})
  message(FATAL_ERROR "${MANIFEST} is missing; scripts/asset-hashes writes it")
endif()
file(READ ${MANIFEST} listed)
if(listed STREQUAL made)
  list(LENGTH files count)
  message(STATUS "all ${count} generated files match ${MANIFEST}")
  return()
endif()

# Name each file that differs, is missing or is new.
string(REPLACE "\n" ";" want "${listed}")
string(REPLACE "\n" ";" have "${made}")
set(report "")
foreach(line ${want})
  string(REGEX REPLACE "^[0-9a-f]+  " "" path "${line}")
  if(NOT line IN_LIST have)
    if(path IN_LIST files)
      string(APPEND report "  differs: ${path}\n")
    else()
      string(APPEND report "  not written: ${path}\n")
    endif()
  endif()
endforeach()
foreach(line ${have})
  string(REGEX REPLACE "^[0-9a-f]+  " "" path "${line}")
  if(NOT listed MATCHES "  ${path}\n" AND NOT line IN_LIST want)
    string(APPEND report "  not listed: ${path}\n")
  endif()
endforeach()
message(FATAL_ERROR "the tools' output is not what ${MANIFEST} lists:\n${report}"
  "If the change is intended, run scripts/asset-hashes and commit the new list.")
