#pragma once
// A grid column of the account windows: field, title, display mask and footer.

#include "app/kit/ugrillaconpie.h"

inline TColumnaGrilla Columna(const QString& Campo, const QString& Titulo, const QString& Mascara = {},
                              TPieColumna Pie = TPieColumna::Ninguno) {
  TColumnaGrilla c;
  c.Campo = Campo;
  c.Titulo = Titulo;
  c.Mascara = Mascara;
  c.Pie = Pie;
  return c;
}
