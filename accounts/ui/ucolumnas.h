#pragma once
// Grid columns of the account windows: check boxes and balance colours (the plain column is
// the grid's own Columna).

#include "kit/ugrillaconpie.h"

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
