# The shared library exports exactly the seventeen operations, nothing else.
execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(found "")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] " "" name "${line}")
    list(APPEND found ${name})
endforeach()
list(SORT found)
set(expected Timerclk chk_trace chkstatus endqva qvaconfig read_delay read_samples set_acdc
             set_chans set_count set_sweep set_trig set_vport start_delay startqva test_delay
             trigcapdly)
list(SORT expected)
if(NOT found STREQUAL expected)
    message(FATAL_ERROR "exports differ\n  found:    ${found}\n  expected: ${expected}")
endif()
