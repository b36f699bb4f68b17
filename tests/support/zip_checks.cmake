# What the checks of the zips share: the zip of the build in BUILD_DIR (version VERSION, from
# SOURCE_DIR) made afresh by cpack in `work` and unpacked there, its files compared, and the
# check of text for DOS's and Windows' editors. Each check includes this first:
#
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DVERSION=... -P tests/PLATFORM/zip_contents.cmake
cmake_minimum_required(VERSION 3.25)
foreach(setting BUILD_DIR SOURCE_DIR VERSION ${zip_settings})
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "${setting} is not set")
  endif()
endforeach()
set(work ${BUILD_DIR}/zip-contents)

# Makes the zip NAME.zip anew and unpacks it in `work`; its files, without its folders, sorted,
# in the variable `entries`.
function(unpack_zip name)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${BUILD_DIR}/CPackConfig.cmake -B ${work}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${output}")
  endif()
  set(zip ${work}/${name}.zip)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zip} OUTPUT_VARIABLE listing
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "no ${zip}")
  endif()
  string(REGEX REPLACE "\n$" "" listing "${listing}")
  string(REPLACE "\n" ";" files "${listing}")
  list(FILTER files EXCLUDE REGEX "/$")
  list(SORT files)
  set(entries ${files} PARENT_SCOPE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${work})
endfunction()

# Fails unless the zip's `entries` are the files named, in any order.
function(require_entries)
  set(expected ${ARGN})
  list(SORT expected)
  if(NOT entries STREQUAL expected)
    message(FATAL_ERROR "the zip holds\n  ${entries}\ninstead of\n  ${expected}")
  endif()
endfunction()

# Fails unless the unpacked file is the original, byte for byte.
function(require_same unpacked original)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${unpacked} ${original}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${unpacked} in the zip differs from ${original}")
  endif()
endfunction()

# Fails unless the file's line ends are CR LF alone and it ends with one.
function(require_crlf_text path)
  file(READ ${path} bytes HEX)
  string(REGEX MATCHALL "(..)" pairs "${bytes}")
  set(previous "")
  foreach(pair IN LISTS pairs)
    if(pair STREQUAL "0a" AND NOT previous STREQUAL "0d")
      message(FATAL_ERROR "${path} has a line end without CR")
    endif()
    set(previous ${pair})
  endforeach()
  if(NOT previous STREQUAL "0a")
    message(FATAL_ERROR "${path} does not end with a line end")
  endif()
endfunction()
