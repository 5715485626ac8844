#pragma once
// The settings kept in config.json put back around a test.

#include "settings/variables_configuracion.h"

// Every setting at the value of a key the file lacks when the fixture is built, before its SetUp,
// and again when it is destroyed, after its TearDown: a test starts from the program's defaults
// whatever an earlier test of the same run chose, and a fixture sets by hand only what it means to
// change. A fixture holds one as a member (EntornoDatos does, for every fixture over it).
class TAjustesDePrueba {
public:
  TAjustesDePrueba() { RestablecerAjustes(); }
  ~TAjustesDePrueba() { RestablecerAjustes(); }
  TAjustesDePrueba(const TAjustesDePrueba&) = delete;
  TAjustesDePrueba& operator=(const TAjustesDePrueba&) = delete;
};
