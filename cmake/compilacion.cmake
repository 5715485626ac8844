# How the tree is compiled and linked, for a shorter build: a faster linker, debug info the linker
# does not copy, and precompiled headers per library. None of it changes what the program does; each
# piece can be turned off at configure time.

include(CheckLinkerFlag)
include(CheckCXXCompilerFlag)

# The linker. "auto" takes lld (scripts/packages.txt installs it), else mold, else the compiler's own
# (GNU ld); a linker named by hand that the compiler cannot use stops the configuration.
set(MOSTROVA_ENLAZADOR "auto" CACHE STRING "Linker: auto (lld, then mold, then the default), lld, mold, or default")
set_property(CACHE MOSTROVA_ENLAZADOR PROPERTY STRINGS auto lld mold default)
set(_candidatos "")
if(MOSTROVA_ENLAZADOR STREQUAL "auto")
  set(_candidatos lld mold)
elseif(NOT MOSTROVA_ENLAZADOR STREQUAL "default")
  set(_candidatos ${MOSTROVA_ENLAZADOR})
endif()
set(MOSTROVA_ENLAZADOR_USADO "default")
foreach(_enlazador ${_candidatos})
  string(MAKE_C_IDENTIFIER "MOSTROVA_ENLAZA_${_enlazador}" _variable)
  check_linker_flag(CXX "-fuse-ld=${_enlazador}" ${_variable})
  if(${_variable})
    set(MOSTROVA_ENLAZADOR_USADO ${_enlazador})
    break()
  endif()
endforeach()
if(NOT MOSTROVA_ENLAZADOR STREQUAL "auto" AND NOT MOSTROVA_ENLAZADOR STREQUAL MOSTROVA_ENLAZADOR_USADO)
  message(FATAL_ERROR "El enlazador ${MOSTROVA_ENLAZADOR} no está disponible (MOSTROVA_ENLAZADOR=auto elige otro)")
endif()
if(NOT MOSTROVA_ENLAZADOR_USADO STREQUAL "default")
  add_link_options(-fuse-ld=${MOSTROVA_ENLAZADOR_USADO})
endif()
message(STATUS "Linker: ${MOSTROVA_ENLAZADOR_USADO}")

# Debug info in .dwo files beside the objects: the objects and archives the linker reads carry only
# a skeleton, which is most of the link's work saved; a debugger finds the .dwo files by their path.
option(MOSTROVA_DWARF_SEPARADO "Debug info in .dwo files beside the objects, which the linker does not read" ON)
if(MOSTROVA_DWARF_SEPARADO)
  check_cxx_compiler_flag(-gsplit-dwarf MOSTROVA_ADMITE_DWARF_SEPARADO)
  if(MOSTROVA_ADMITE_DWARF_SEPARADO)
    add_compile_options($<$<CONFIG:RelWithDebInfo,Debug>:-gsplit-dwarf>)
  endif()
endif()

# The test programs' own files (tests/) carry line tables only (-g1): enough for a failure's
# backtrace with files and lines, at a fraction of full debug info. The libraries they link keep
# what the build type gives. Read by tests/CMakeLists.txt.
option(MOSTROVA_PRUEBAS_G1 "Line tables only (-g1) for the tests' own files in RelWithDebInfo builds" ON)

# The tests' own files (tests/: the test programs and their fixtures) optimised at -O1 instead of
# -O2 in RelWithDebInfo builds: a third less compile time on the largest share of the build, and
# nothing the tests check changes, since the libraries they test keep the build type's -O2.
# Read by tests/CMakeLists.txt.
option(MOSTROVA_PRUEBAS_O1 "-O1 for the tests' own files in RelWithDebInfo builds (the libraries keep -O2)" ON)

# Precompiled headers. OFF compiles every file on its own, which proves that no file leans on a
# header it does not include itself; CI keeps them ON.
option(MOSTROVA_PCH "Precompiled headers for Qt, the standard library and the most included headers" ON)

# What every kind of target precompiles. Only headers of the target's own layer or the layers
# beneath it, which its files include anyway: a precompiled header must not pull in code of a
# library the target does not link.
set(MOSTROVA_PCH_ESTANDAR <algorithm> <atomic> <cmath> <cstdint> <deque> <functional> <map> <memory> <mutex>
    <optional> <string> <unordered_map> <utility> <vector>)
set(MOSTROVA_PCH_QT_NUCLEO <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash>
    <QList> <QMap> <QMutex> <QObject> <QPointer> <QRegularExpression> <QSet> <QString> <QStringList> <QThread>
    <QTimer> <QVariant>)
set(MOSTROVA_PCH_QT_VENTANAS <QAction> <QApplication> <QComboBox> <QFrame> <QHBoxLayout> <QKeyEvent> <QLabel>
    <QLineEdit> <QPushButton> <QVBoxLayout> <QWidget>)
set(MOSTROVA_PCH_PLATAFORMA "platform/excepcion.h" "platform/memtable.h")
set(MOSTROVA_PCH_DATOS ${MOSTROVA_PCH_PLATAFORMA} "data/globales.h")
set(MOSTROVA_PCH_AJUSTES ${MOSTROVA_PCH_DATOS} "settings/variables_configuracion.h" "settings/udatosempresa.h")
set(MOSTROVA_PCH_KIT ${MOSTROVA_PCH_AJUSTES} "kit/MostrovaLite.h" "kit/MostrovaTheme.h" "kit/ThemeButton.h"
    "kit/uformbase.h" "kit/uventanas.h")

# mostrova_pch(<target> <kind>): the kind names the headers (plataforma, datos, ajustes, ventanas, pruebas,
# pruebas_ventanas). C files of a target never get them.
function(mostrova_pch objetivo clase)
  if(NOT MOSTROVA_PCH)
    return()
  endif()
  set(cabeceras ${MOSTROVA_PCH_ESTANDAR} ${MOSTROVA_PCH_QT_NUCLEO})
  if(clase STREQUAL "plataforma")
    list(APPEND cabeceras ${MOSTROVA_PCH_PLATAFORMA})
  elseif(clase STREQUAL "datos")
    list(APPEND cabeceras ${MOSTROVA_PCH_DATOS})
  elseif(clase STREQUAL "ajustes")
    list(APPEND cabeceras ${MOSTROVA_PCH_AJUSTES})
  elseif(clase STREQUAL "ventanas")
    list(APPEND cabeceras ${MOSTROVA_PCH_QT_VENTANAS} ${MOSTROVA_PCH_KIT})
  elseif(clase STREQUAL "pruebas")
    list(APPEND cabeceras <gmock/gmock.h> <gtest/gtest.h> ${MOSTROVA_PCH_DATOS} "tests/support/entorno.h")
  elseif(clase STREQUAL "pruebas_ventanas")
    list(APPEND cabeceras <gmock/gmock.h> <gtest/gtest.h> <QTest> ${MOSTROVA_PCH_QT_VENTANAS} ${MOSTROVA_PCH_DATOS}
         "tests/support/entorno.h")
  else()
    message(FATAL_ERROR "mostrova_pch: clase desconocida ${clase}")
  endif()
  set(lista "")
  foreach(cabecera ${cabeceras})
    if(NOT cabecera MATCHES "^<")
      set(cabecera ${CMAKE_SOURCE_DIR}/${cabecera})
    endif()
    list(APPEND lista "$<$<COMPILE_LANGUAGE:CXX>:${cabecera}>")
  endforeach()
  target_precompile_headers(${objetivo} PRIVATE ${lista})
  # A precompiled header the compiler refuses (a flag or macro that differs) is said, not silently
  # replaced by the slow path.
  target_compile_options(${objetivo} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Winvalid-pch>)
endfunction()

# mostrova_pch_de(<target> <donor>): the target compiles with the donor's precompiled header instead
# of building one of its own (same kind, same flags): the test programs of a kind share one.
function(mostrova_pch_de objetivo donante)
  if(MOSTROVA_PCH)
    target_precompile_headers(${objetivo} REUSE_FROM ${donante})
    target_compile_options(${objetivo} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Winvalid-pch>)
  endif()
endfunction()

# The libraries' precompiled headers, in one table so that the folders' own files need no line for
# them. A library of a few files gains nothing from one and is left out, as are the programs of one
# or two files (the program's main, the tools, the benchmarks).
function(mostrova_pch_bibliotecas)
  # The SQLite amalgamation is not ours: line tables are all its debug info needs, and its one
  # translation unit is the longest of the build.
  if(TARGET mostrova_sqlite3)
    target_compile_options(mostrova_sqlite3 PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
  endif()
  set(tabla
    mostrova_platform plataforma
    mostrova_data datos
    mostrova_records datos
    mostrova_settings ajustes
    mostrova_sync ajustes
    mostrova_sale ajustes
    mostrova_orders ajustes
    mostrova_checkout ajustes
    mostrova_printing ajustes
    mostrova_accounts ajustes
    mostrova_httpapi ajustes
    mostrova_nube_local ajustes
    mostrova_kit ventanas
    mostrova_dialogs ventanas
    mostrova_settings_ui ventanas
    mostrova_sale_ui ventanas
    mostrova_checkout_ui ventanas
    mostrova_printing_ui ventanas
    mostrova_accounts_ui ventanas
    mostrova_orders_ui ventanas
    mostrova_principal ventanas)
  while(tabla)
    list(POP_FRONT tabla objetivo clase)
    if(TARGET ${objetivo})
      mostrova_pch(${objetivo} ${clase})
    endif()
  endwhile()
endfunction()
