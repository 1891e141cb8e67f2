# Runs every asset tool into a fresh folder and compares the SHA-256 of each file it wrote with
# the list in MANIFEST; with -DWRITE=ON, writes that list instead.
#   cmake -DTOOLS=<build>/tools/asset_tools.cmake -DMANIFEST=tools/assets.sha256 -DWORK=<folder>
#         [-DWRITE=ON] -P tools/AssetHashes.cmake
# TOOLS (made by tools/CMakeLists.txt) sets RUNS, the runs' numbers, with RUN_<n>_PROGRAM,
# RUN_<n>_FOLDER and RUN_<n>_ARGS; EMULATOR, what runs the build's programs when they are for
# another machine; and SYSTEM_ENCODED, globs of the files a system library encodes. The list reads
# like sha256sum's output: "<hash>  <path under the generated asset folder>", sorted by path.
#
# Under an emulator the tools link the other machine's build of those libraries, whose encoders
# round differently, so their files are taken instead from SHIPPED, the cross build's generated
# asset folder, which the build machine's own tools made; what our code gave the encoder is
# compared either way, as a run of its own.
cmake_minimum_required(VERSION 3.25)
foreach(var TOOLS MANIFEST WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "AssetHashes.cmake needs -D${var}=...")
  endif()
endforeach()
include(${TOOLS})

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(n ${RUNS})
  execute_process(COMMAND ${EMULATOR} ${RUN_${n}_PROGRAM} ${RUN_${n}_ARGS} ${WORK}/${RUN_${n}_FOLDER}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${RUN_${n}_PROGRAM} ${RUN_${n}_ARGS} ${WORK}/${RUN_${n}_FOLDER} failed (${rc}):\n${out}")
  endif()
endforeach()

# Files of the SYSTEM_ENCODED globs, as regular expressions over relative paths.
set(encoded_res "")
foreach(glob ${SYSTEM_ENCODED})
  string(REGEX REPLACE "^\\./" "" glob "${glob}")
  string(REPLACE "." "\\." re "${glob}")
  string(REPLACE "*" "[^/]*" re "${re}")
  list(APPEND encoded_res "^${re}$")
endforeach()
function(system_encoded path out)
  set(${out} FALSE PARENT_SCOPE)
  foreach(re ${encoded_res})
    if(path MATCHES "${re}")
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

file(GLOB_RECURSE files RELATIVE ${WORK} ${WORK}/*)
list(SORT files)
set(made "")
set(from_shipped "")
foreach(f ${files})
  set(from ${WORK})
  if(EMULATOR AND NOT WRITE)
    system_encoded(${f} encoded)
    if(encoded)
      if(NOT DEFINED SHIPPED)
        message(FATAL_ERROR "${f} needs -DSHIPPED=<the generated asset folder> under an emulator")
      endif()
      set(from ${SHIPPED})
      list(APPEND from_shipped ${f})
    endif()
  endif()
  if(EXISTS ${from}/${f})
    file(SHA256 ${from}/${f} hash)
  else()
    set(hash "missing")
  endif()
  string(APPEND made "${hash}  ${f}\n")
endforeach()
if(from_shipped)
  list(JOIN from_shipped ", " names)
  message(STATUS "made under the emulator by another machine's build of a system encoder, so "
    "compared as the build machine's tools shipped them in ${SHIPPED}: ${names}")
endif()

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
