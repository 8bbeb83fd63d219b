# Fails when PROGRAM needs a Qt library: the batch commands run without them, so that a batch
# run's start and memory are its work's.
execute_process(COMMAND readelf -d "${PROGRAM}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf cannot read ${PROGRAM}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" needed "${dynamic}")
if(NOT needed)
  message(FATAL_ERROR "${PROGRAM} names no library at all; is it a dynamic program?")
endif()
string(REGEX MATCHALL "libQt[^]\n]*" qt "${needed}")
if(qt)
  message(FATAL_ERROR "${PROGRAM} needs Qt: ${qt}")
endif()
