# A secret given at configure time (the database key, the stored-text phrase) reaches its one
# source file as the hexadecimal text of its bytes: quotes, backslashes, semicolons, blanks or
# words CMake reads as false ("0", "OFF", "NO") then pass every layer of quoting unchanged (CMake
# lists, the generator's command line, the preprocessor). The source reads it with ClaveCompilada
# (data/clave_compilada.h). An empty value defines nothing.
function(mostrova_clave_compilada fuente macro valor)
  if(valor STREQUAL "")
    return()
  endif()
  string(HEX "${valor}" hex)
  set_property(SOURCE ${fuente} APPEND PROPERTY COMPILE_DEFINITIONS "${macro}=\"${hex}\"")
endfunction()
