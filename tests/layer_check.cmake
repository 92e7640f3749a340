# layer_check.cmake: fails when a layer's library links, or a source file of a
# layer includes, anything but the layers below it; when a layer's test binary
# links another layer's library; or when a header of SDL, FreeType, fontconfig,
# iconv or libav is included outside src/platform.
# Tests under tests/<layer> are held to their layer's includes too.
# -DLINKS=<generated file with the link lists> -DSOURCE_DIR=<src> -DTESTS_DIR=<tests>
cmake_minimum_required(VERSION 3.20)
include(${LINKS})

# Every layer with the layers it may use, in the order of the architecture.
set(below_platform "")
set(below_base platform)
set(below_graphics base platform)
set(below_text graphics base platform)
set(below_sound base platform)
set(below_script text graphics sound base platform)
set(below_core script ${below_script})
set(below_screens core ${below_core})
set(below_entry screens ${below_screens})
set(layers platform base graphics text sound script core screens entry)

set(faults "")
foreach(layer ${layers})
  foreach(lib ${links_${layer}})
    if(lib MATCHES "^quilve_(.+)$" AND NOT CMAKE_MATCH_1 STREQUAL "flags")
      if(NOT CMAKE_MATCH_1 IN_LIST below_${layer})
        list(APPEND faults "quilve_${layer} links ${lib}")
      endif()
    endif()
  endforeach()
  foreach(lib ${test_links_${layer}})
    if(lib MATCHES "^quilve_(.+)$" AND NOT CMAKE_MATCH_1 STREQUAL layer)
      list(APPEND faults "test_${layer} links ${lib}")
    endif()
  endforeach()

  file(GLOB_RECURSE files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp ${SOURCE_DIR}/${layer}/*.inc
    ${TESTS_DIR}/${layer}/*.h ${TESTS_DIR}/${layer}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      if(line MATCHES "#[ \t]*include[ \t]*\"([a-z_]+)/")
        set(to ${CMAKE_MATCH_1})
        if(to IN_LIST layers AND NOT to STREQUAL layer AND NOT to IN_LIST below_${layer})
          file(RELATIVE_PATH rel ${SOURCE_DIR}/.. ${f})
          list(APPEND faults "${rel} includes ${to}/")
        endif()
      elseif(NOT layer STREQUAL "platform" AND line MATCHES "<(SDL|ft2build|freetype|fontconfig|iconv|libav|libsw)")
        file(RELATIVE_PATH rel ${SOURCE_DIR}/.. ${f})
        list(APPEND faults "${rel} includes a platform library header")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "layering broken:\n  ${text}")
endif()
message(STATUS "layers follow platform -> base -> graphics -> text; base -> sound; script -> core -> screens -> entry")
