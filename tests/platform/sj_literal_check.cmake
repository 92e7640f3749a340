# sj_literal_check.cmake: with each compiler, a valid _sj literal compiles and
# one with a character that has no CP932 form fails, for that reason.
# -DCOMPILERS=<list> -DSOURCE=<sj_literal_bad.cc> -DINCLUDE=<src folder>
foreach(cxx ${COMPILERS})
  execute_process(COMMAND ${cxx} -std=c++20 -fsyntax-only -DQUILVE_SJ_GOOD -I${INCLUDE} ${SOURCE}
    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${cxx}: a valid _sj literal did not compile:\n${err}")
  endif()
  execute_process(COMMAND ${cxx} -std=c++20 -fsyntax-only -I${INCLUDE} ${SOURCE}
    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${cxx}: a _sj literal without a CP932 form compiled")
  endif()
  if(NOT err MATCHES "NoCp932FormFor")
    message(FATAL_ERROR "${cxx}: the bad _sj literal failed for another reason:\n${err}")
  endif()
  message(STATUS "${cxx}: rejects a character without a CP932 form")
endforeach()
