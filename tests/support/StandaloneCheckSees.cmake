# Builds the fixture project FIXTURE in unity batches in BUILD and runs the standalone check on it;
# the test passes when the check names the source that compiles only inside its batch.
#   cmake -DFIXTURE=<folder> -DBUILD=<folder> -DCHECK=<check-standalone.py> -DPYTHON=<python> -P StandaloneCheckSees.cmake
file(REMOVE_RECURSE ${BUILD})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${FIXTURE} -B ${BUILD} -G Ninja -DCMAKE_UNITY_BUILD=ON
                RESULT_VARIABLE configured OUTPUT_QUIET)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} RESULT_VARIABLE built OUTPUT_QUIET)
if(NOT configured EQUAL 0 OR NOT built EQUAL 0)
  message(FATAL_ERROR "the fixture does not build in unity batches")
endif()
execute_process(COMMAND ${PYTHON} ${CHECK} ${BUILD} -j 1 RESULT_VARIABLE checked OUTPUT_VARIABLE output)
message("${output}")
if(checked EQUAL 0)
  message(FATAL_ERROR "the check passed a source that compiles only in its unity batch")
endif()
