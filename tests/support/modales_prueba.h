#pragma once
// A test's answer to the windows the code under test runs modally. Every window goes through the
// one runner of kit/uventanas.h; the guard installs the test's function in its place for as long
// as it lives, and puts QDialog::exec back when it goes, also when an assertion leaves the test
// half-way, so that no later test meets a runner that answers for a window already gone.

#include "kit/uventanas.h"

#include <utility>

class TModalesPrueba {
public:
  explicit TModalesPrueba(TEjecutorModal Ejecutor = {}) { Responder(std::move(Ejecutor)); }
  ~TModalesPrueba() { InstalarEjecutorModal({}); }
  TModalesPrueba(const TModalesPrueba&) = delete;
  TModalesPrueba& operator=(const TModalesPrueba&) = delete;

  // From now on the windows are answered by that function (empty: QDialog::exec).
  void Responder(TEjecutorModal Ejecutor) { InstalarEjecutorModal(std::move(Ejecutor)); }
};
