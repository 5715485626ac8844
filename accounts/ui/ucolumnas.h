#pragma once
// A grid column of the account windows: field, title, display mask and footer.

#include "kit/ugrillaconpie.h"

inline TColumnaGrilla Columna(const QString& Campo, const QString& Titulo, const QString& Mascara = {},
                              TPieColumna Pie = TPieColumna::Ninguno) {
  TColumnaGrilla c;
  c.Campo = Campo;
  c.Titulo = Titulo;
  c.Mascara = Mascara;
  c.Pie = Pie;
  return c;
}

// A 'T'/'F' field shown as a check box.
inline TColumnaGrilla Casilla(const QString& Campo, const QString& Titulo) {
  TColumnaGrilla c = Columna(Campo, Titulo);
  c.Casilla = true;
  return c;
}

// The balance colours on the cells of one column of the grid.
inline void ColorearSaldos(TGrillaConPie& Grilla, const QString& CampoSaldo) {
  Grilla.AsignarEstiloCelda([g = &Grilla, CampoSaldo](int Fila, const QString& Campo, QColor& Fondo, QColor& Texto) {
    if (Campo.compare(CampoSaldo, Qt::CaseInsensitive) == 0) ColoresSaldo(g->ValorEnFila(Fila, Campo).toDouble(), Fondo, Texto);
  });
}
