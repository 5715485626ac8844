#pragma once
// The number-input dialog as the sale asks it: what the dialog is prepared with, and what it
// answers. The dialog itself (the keypad window) belongs to the sale screen; the sale in progress
// asks it through its view (sale/uvistaventa.h).

#include "data/currency.h"

#include <QString>

struct TSolicitudNumero {
  QString Titulo;
  double Valor = 0;           // the value the dialog starts from
  double LimiteSuperior = 0;  // shown as the upper limit; the dialog does not enforce it
  QString TextoEdit;          // the edit's starting text
  // Which of the dialog's buttons show.
  bool BotonDescuento = false;
  bool BotonCantidad = false;
  bool BotonPrecio = false;
  bool BotonComentario = false;
  double Cantidad = 1;
  Currency ImporteBase;  // the amount the percentage applies to, for the dialog's preview
};

struct TRespuestaNumero {
  bool Aceptado = false;  // false: Cancel
  double Valor = 0;
};
