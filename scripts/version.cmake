# Writes the build's version header: the project version and the source revision it was built
# from. Run at every build; the file is rewritten only when its text changes, so a build of the
# same revision recompiles nothing.
#   cmake -DFUENTE=<source dir> -DVERSION=<x.y.z> -DSALIDA=<header> -P version.cmake
execute_process(COMMAND git -C "${FUENTE}" describe --always --dirty=+ --abbrev=10
                OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE r)
if(NOT r EQUAL 0 OR revision STREQUAL "")
  set(revision "sin revisión")
endif()
set(texto "#pragma once\n#define MOSTROVA_VERSION \"${VERSION}\"\n#define MOSTROVA_REVISION \"${revision}\"\n")
if(EXISTS "${SALIDA}")
  file(READ "${SALIDA}" anterior)
endif()
if(NOT "${anterior}" STREQUAL "${texto}")
  file(WRITE "${SALIDA}" "${texto}")
endif()
