#pragma once
// What the back-office tabs' widget code shares while it builds them: a grid column from its
// field, title, mask and footer (a footer in bold), and a widget named as tests and the screen's
// adaptation find it.

#include "kit/ugrillaconpie.h"
#include "kit/unombrado.h"

#include <QString>

inline TColumnaGrilla ColumnaPestana(const char* Campo, const char* Titulo, const char* Mascara = "",
                                     TPieColumna Pie = TPieColumna::Ninguno) {
  TColumnaGrilla c = Columna(QLatin1String(Campo), QString::fromUtf8(Titulo), QLatin1String(Mascara), Pie);
  c.PieNegrita = Pie != TPieColumna::Ninguno;
  return c;
}

