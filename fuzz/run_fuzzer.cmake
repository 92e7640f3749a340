# Runs one libFuzzer target on a scratch copy of its seed corpus for
# QUILVE_FUZZ_SECONDS (read when the test runs; 30 when unset). An input that
# fails is kept in WORK_crashes/, to become a seed once the fault is mended.
set(SECONDS $ENV{QUILVE_FUZZ_SECONDS})
if(NOT SECONDS)
  set(SECONDS 30)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK} ${WORK}_crashes)
if(EXISTS ${CORPUS})
  file(GLOB seeds ${CORPUS}/*)
  if(seeds)
    file(COPY ${seeds} DESTINATION ${WORK})
  endif()
endif()
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
  -artifact_prefix=${WORK}_crashes/ ${WORK}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzzer failed with ${rc}; the input is in ${WORK}_crashes/ (add it to ${CORPUS} once mended)")
endif()
