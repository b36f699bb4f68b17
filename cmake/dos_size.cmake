# Fails when the .COM in FILE is larger than LARGEST bytes.
file(SIZE ${FILE} size)
if(size GREATER LARGEST)
  file(REMOVE ${FILE})
  message(FATAL_ERROR "${FILE} is ${size} bytes, more than ${LARGEST}")
endif()
