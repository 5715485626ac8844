# Feeds the layering check a small tree per rule (one include that breaks it) and a tree that keeps
# every rule, and then the real tree. Run: cmake -DCOMPROBADOR=<capas.cmake> -DFUENTES=<tree> -DTRABAJO=<dir> -P
cmake_policy(VERSION 3.25)

function(arbol nombre archivo linea)
  set(raiz ${TRABAJO}/${nombre})
  file(REMOVE_RECURSE ${raiz})
  # What every tree holds and is allowed: the window includes the kit, a window its core, the kit
  # the base, the core its base, the dialogs a core and the kit.
  file(WRITE ${raiz}/app/umain.cpp "#include \"kit/ukit.h\"\n#include \"orders/ui/upedidos.h\"\n")
  file(WRITE ${raiz}/orders/ui/upedidos.cpp "#include \"orders/upedido.h\"\n#include \"dialogs/ulogin.h\"\n#include \"kit/ukit.h\"\n")
  file(WRITE ${raiz}/orders/upedido.cpp "#include \"data/globales.h\"\n#include \"sale/uventa.h\"\n")
  file(WRITE ${raiz}/kit/ukit.cpp "#include \"settings/uservicios.h\"\n#include \"data/ui/globales_ui.h\"\n")
  file(WRITE ${raiz}/dialogs/ulogin.cpp "#include \"sync/unube.h\"\n#include \"kit/ukit.h\"\n")
  file(WRITE ${raiz}/data/globales.cpp "#include \"platform/base.h\"\n")
  if(archivo)
    file(APPEND ${raiz}/${archivo} "${linea}\n")
  endif()
  set(raiz ${raiz} PARENT_SCOPE)
endfunction()

function(comprobar raiz esperado)
  execute_process(COMMAND ${CMAKE_COMMAND} -DRAIZ=${raiz} -P ${COMPROBADOR}
                  RESULT_VARIABLE codigo OUTPUT_VARIABLE salida ERROR_VARIABLE salida)
  if(esperado STREQUAL "")
    if(NOT codigo EQUAL 0)
      message(FATAL_ERROR "${raiz} keeps the layering but was refused:\n${salida}")
    endif()
  else()
    if(codigo EQUAL 0)
      message(FATAL_ERROR "${raiz} breaks \"${esperado}\" but was accepted")
    endif()
    string(FIND "${salida}" "${esperado}" donde)
    if(donde EQUAL -1)
      message(FATAL_ERROR "${raiz} was refused without \"${esperado}\":\n${salida}")
    endif()
  endif()
endfunction()

arbol(limpio "" "")
comprobar(${raiz} "")

set(casos
  "core_app|orders/upedido.cpp|#include \"app/umain.h\"|only app/ includes app/"
  "ui_app|orders/ui/upedidos.cpp|#include \"app/umain.h\"|only app/ includes app/"
  "kit_app|kit/ukit.cpp|#include \"app/umain.h\"|only app/ includes app/"
  "core_ui|orders/upedido.cpp|#include \"orders/ui/upedidos.h\"|a core folder includes no ui/ folder"
  "core_kit|orders/upedido.cpp|#include \"kit/ukit.h\"|a core folder includes neither kit/ nor dialogs/"
  "core_dialogs|orders/upedido.cpp|  #  include \"dialogs/ulogin.h\"|a core folder includes neither kit/ nor dialogs/"
  "base_ui|data/globales.cpp|#include \"data/ui/globales_ui.h\"|a core folder includes no ui/ folder"
  "kit_core|kit/ukit.cpp|#include \"orders/upedido.h\"|kit/ includes no feature folder"
  "kit_dialogs|kit/ukit.cpp|#include \"dialogs/ulogin.h\"|kit/ includes no feature folder"
  "kit_ui|kit/ukit.cpp|#include \"orders/ui/upedidos.h\"|kit/ includes no feature folder"
  "dialogs_ui|dialogs/ulogin.cpp|#include \"settings/ui/uConfig.h\"|dialogs/ includes no feature's windows")
foreach(caso ${casos})
  string(REPLACE "|" ";" partes "${caso}")
  list(GET partes 0 nombre)
  list(GET partes 1 archivo)
  list(GET partes 2 linea)
  list(GET partes 3 regla)
  arbol(${nombre} ${archivo} "${linea}")
  comprobar(${raiz} "${regla}")
endforeach()

comprobar(${FUENTES} "")
