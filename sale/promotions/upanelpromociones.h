#pragma once
// The content of the promotions panel of the sale screen: the sums per promotion, the panel's
// state for a list (one entry per promotion with its legend and amount text, the two labels, the
// button's colour), and the rule of the button that shows and hides the panel. Plain values: the
// view draws them.

#include "data/globales_promociones.h"

#include <QString>
#include <vector>

// Colours of the panel's button (blue-green-red order): no promotion, some promotion, pressed.
inline constexpr int kColorBotonSinPromociones = 0xE1E1E1;
inline constexpr int kColorBotonConPromociones = 255;
inline constexpr int kColorBotonPresionado = 0x666666;

// Adds an amount to the element of that promotion id (trimmed, upper case), or appends one with
// the legend (trimmed, upper case).
void SumarPromocionPanel(const QString& idPromocion, PromocionesArray& Lista, double Importe, const QString& Leyenda);
// The same keyed by the description (trimmed, upper case); the ticket prints one total each.
void SumarPromocion(const QString& Descripcion, PromocionesArray& Lista, double Importe);

// One promotion panel (TPanelPromocion): named "pnlPromo" + the id without "-".
struct TEntradaPanelPromocion {
  QString Nombre;
  QString Leyenda;
  QString Importe;  // the amount text
};

struct TEstadoPanelPromociones {
  std::vector<TEntradaPanelPromocion> Entradas;  // in the list's order
  bool SinPromocionesVisible = true;  // lblSinPromociones, "No se aplicaron promociones"
  bool TituloVisible = false;         // lblTitPromociones, "Se están aplicando estas promociones:"
  int ColorBoton = kColorBotonSinPromociones;
};

// The emptied panel.
TEstadoPanelPromociones LimpiarPanelPromocion();
// The panel of a list. An element with an empty legend or a zero amount shows no entry but still
// switches the labels and the colour; an element whose name is already shown updates that entry.
TEstadoPanelPromociones MostrarPanelPromocion(const PromocionesArray& Lista);

// What the promotions button (and the discounts labels) leave visible, from what was visible.
struct TVisibilidadPromociones {
  bool Promociones = false;     // pnlPromociones, brought to the front when shown
  bool Notificaciones = false;  // pnlNotificaciones, unchanged
  bool BotonesRapidos = false;  // pnlBotonesRapidos, brought to the front when shown
  int ColorBoton = kColorBotonPresionado;
};
TVisibilidadPromociones actMainMostrarPromocionesExecute(bool PromocionesVisible, bool NotificacionesVisible);
