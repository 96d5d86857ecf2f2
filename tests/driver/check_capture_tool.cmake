# The capture tool: a sweep of a known DC level, and usage errors with exit status 2.
set(ENV{QVAPORT_DEVICE} emulator)
set(ENV{QVAPORT_EMULATOR} "ch1=dc:7.5,ch2=dc:-3")
execute_process(COMMAND ${TOOL} --rate 19 --count 40 --coupling1 dc --coupling2 dc --range2 2
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "capture failed (${rc}): ${err}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${out}")
list(LENGTH lines n)
list(GET lines 0 header)
list(GET lines 40 last)
# 7.5 V at 30 V full scale is 32 counts; -3 V at 6 V full scale is -64.
if(NOT n EQUAL 41 OR NOT header STREQUAL "index ch1 ch2" OR NOT last STREQUAL "39 32 -64")
    message(FATAL_ERROR "unexpected output (${n} lines):\n${out}")
endif()

foreach(bad "--rate;20" "--count;0" "--bogus;1" "--source;ch3" "--level")
    execute_process(COMMAND ${TOOL} ${bad} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
    if(NOT rc EQUAL 2 OR NOT err MATCHES "usage: qvaport-capture")
        message(FATAL_ERROR "'${bad}' gave ${rc}: ${err}")
    endif()
endforeach()

set(ENV{QVAPORT_EMULATOR} "ch1=sine:x:1")
execute_process(COMMAND ${TOOL} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "ch1=sine:x:1")
    message(FATAL_ERROR "a bad emulator setting gave ${rc}: ${err}")
endif()
