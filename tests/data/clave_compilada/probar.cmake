# Configures and builds tests/data/clave_compilada with keys that hold quotes, backslashes, a
# semicolon, blanks, shell and CMake signs, a non-ASCII letter, and a word CMake reads as false,
# then checks that the program holds each key byte for byte.
# Arguments: MOSTROVA_FUENTES (the source tree), CARPETA (a scratch build folder), GENERADOR,
# COMPILADOR.
set(uno "a\"b\\c;d e$f'g#h%i\\\"j\\nñ\\")
set(dos "FALSE")
file(REMOVE_RECURSE "${CARPETA}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${MOSTROVA_FUENTES}/tests/data/clave_compilada" -B "${CARPETA}" -G "${GENERADOR}"
          "-DCMAKE_CXX_COMPILER=${COMPILADOR}" "-DMOSTROVA_FUENTES=${MOSTROVA_FUENTES}" "-DCLAVE_UNO=${uno}"
          "-DCLAVE_DOS=${dos}"
  RESULT_VARIABLE r OUTPUT_VARIABLE salida ERROR_VARIABLE salida)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "configure failed: ${salida}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${CARPETA}" RESULT_VARIABLE r OUTPUT_VARIABLE salida ERROR_VARIABLE salida)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "build failed: ${salida}")
endif()
execute_process(COMMAND "${CARPETA}/clave_compilada" RESULT_VARIABLE r OUTPUT_VARIABLE salida)
string(HEX "${uno}" hexUno)
string(HEX "${dos}" hexDos)
if(NOT r EQUAL 0 OR NOT salida STREQUAL "${hexUno}\n${hexDos}\n")
  message(FATAL_ERROR "the program holds other keys:\n${salida}expected:\n${hexUno}\n${hexDos}")
endif()
file(REMOVE_RECURSE "${CARPETA}")
