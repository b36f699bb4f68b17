# What the tests of the zips share: the zip made afresh by cpack, its files listed, and the
# check of text for DOS's and Windows' editors.

# Makes the package of the build in BUILD_DIR anew in the folder `work`.
function(make_package build_dir work)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${build_dir}/CPackConfig.cmake
                          -B ${work}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${output}")
  endif()
endfunction()

# The files of the zip, without its folders, sorted, into the variable `entries`.
function(zip_entries zip entries)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zip} OUTPUT_VARIABLE listing
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "no ${zip}")
  endif()
  string(REGEX REPLACE "\n$" "" listing "${listing}")
  string(REPLACE "\n" ";" files "${listing}")
  list(FILTER files EXCLUDE REGEX "/$")
  list(SORT files)
  set(${entries} ${files} PARENT_SCOPE)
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
