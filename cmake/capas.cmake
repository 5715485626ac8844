# The tree reads top-down: a folder includes only folders beneath it.
#
#   platform/ data/ records/ settings/                base (widgets only in data/ui/, platform/ui/)
#   sync/ sale/ orders/ checkout/ printing/ payments/ einvoice/ fiscal/ accounts/ backoffice/ httpapi/
#                                                     the headless cores
#   kit/         the widget kit, window factories and the modal runner
#   dialogs/     the common dialogs
#   <folder>/ui/ each feature's windows
#   app/         the composition root and the main window
#
# Refused at configure time: an include of app/ from outside app/, an include of any ui/ folder,
# kit/ or dialogs/ from a core or base folder, an include of a feature folder from kit/, and an
# include of a feature's windows from dialogs/. Run as a script (cmake -DRAIZ=<tree> -P capas.cmake)
# it checks the given tree, which is how its own test feeds it a tree that breaks each rule.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(VERSION 3.25)
endif()

set(MOSTROVA_CAPAS_NUCLEOS platform data records settings sync sale orders checkout printing payments einvoice fiscal accounts
    backoffice httpapi)
set(MOSTROVA_CAPAS_FUNCIONES sync sale orders checkout printing payments einvoice fiscal accounts backoffice httpapi)

function(mostrova_comprobar_capas raiz)
  set(faltas "")
  set(carpetas ${MOSTROVA_CAPAS_NUCLEOS} kit dialogs app)
  foreach(carpeta ${carpetas})
    file(GLOB_RECURSE fuentes RELATIVE ${raiz} ${raiz}/${carpeta}/*.h ${raiz}/${carpeta}/*.cpp)
    foreach(fuente ${fuentes})
      file(STRINGS ${raiz}/${fuente} lineas REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(linea ${lineas})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" destino "${linea}")
        string(REGEX MATCH "^[^/]+" arriba "${destino}")
        set(falta "")
        if(NOT carpeta STREQUAL "app" AND arriba STREQUAL "app")
          set(falta "only app/ includes app/")
        elseif(carpeta IN_LIST MOSTROVA_CAPAS_NUCLEOS AND NOT fuente MATCHES "^[^/]+/ui/")
          if(destino MATCHES "^[^/]+/ui/")
            set(falta "a core folder includes no ui/ folder")
          elseif(arriba STREQUAL "kit" OR arriba STREQUAL "dialogs")
            set(falta "a core folder includes neither kit/ nor dialogs/")
          endif()
        elseif(carpeta STREQUAL "kit")
          if(arriba IN_LIST MOSTROVA_CAPAS_FUNCIONES OR arriba STREQUAL "dialogs"
             OR (destino MATCHES "^[^/]+/ui/" AND NOT destino MATCHES "^(data|platform)/ui/"))
            set(falta "kit/ includes no feature folder")
          endif()
        elseif(carpeta STREQUAL "dialogs")
          if(destino MATCHES "^[^/]+/ui/" AND NOT destino MATCHES "^(data|platform)/ui/")
            set(falta "dialogs/ includes no feature's windows")
          endif()
        endif()
        if(falta)
          list(APPEND faltas "  ${fuente}: #include \"${destino}\" (${falta})")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(faltas)
    list(JOIN faltas "\n" texto)
    message(FATAL_ERROR "Includes against the layering of the tree:\n${texto}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT RAIZ)
    message(FATAL_ERROR "usage: cmake -DRAIZ=<tree> -P capas.cmake")
  endif()
  mostrova_comprobar_capas(${RAIZ})
endif()
