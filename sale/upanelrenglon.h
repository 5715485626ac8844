#pragma once
// What a sale line shows on the sale screen, as plain values: the line keeps them and the view
// draws them (the panel itself is the window's). The edits' values are what the recompute reads;
// every "the edit shows it" of the line writes them.

#include "data/currency.h"

#include <QString>
#include <vector>

// The panel colour that means "the theme's colour for sale lines": the view takes it from the
// kit's theme. Any other value is an RGB number (0xRRGGBB).
inline constexpr int kColorTemaRenglon = -1;
inline constexpr int kColorRenglonRojo = 0xFEA1A1;   // returned item, or more than the stock
inline constexpr int kColorRenglonVerde = 0xA0FEA3;  // item added in an exchange

// The parts of a line a click reports (a control's Tag is the ordinal).
enum class TSeccionRenglon { srCantidad, srPrecio, srDescuento, srComentario, srOpcionales, srAdicionales };

// One add-on line shown nested inside its parent's panel; a click on any of its labels is the
// line's section srAdicionales.
struct TFilaAdicionalAnidado {
  TSeccionRenglon Seccion = TSeccionRenglon::srAdicionales;
  QString Nombre;
  QString TextoCantidad;  // "1", "2" for whole quantities, "2,50" in the "0.00" format otherwise
  QString TextoImporte;   // FormatearCurrency of the amount
};

// The strip under a line's name: its promotion, its discount and its options, each a chip.
struct TFranjaRenglon {
  bool Visible = false;  // built the first time one of the chips shows, then only shown or hidden
  bool PromocionVisible = false;
  QString DescripcionPromocion;
  QString ImportePromocion;  // "(-" amount ")"
  // The customer promotion, when the line carries it beside its own promotion.
  bool PromocionClienteVisible = false;
  QString DescripcionPromocionCliente;
  QString ImportePromocionCliente;  // "(-" amount ")"
  bool DescuentoVisible = false;
  QString TextoDescuento;    // "Descuento 10,00%"
  QString ImporteDescuento;  // "(-" amount ")"
  bool OpcionesVisible = false;
  QString TextoOpciones;  // "Opcionales: MUZZARELLA, 2,00 X ACEITUNAS"
};

struct TPanelRenglon {
  // The edits.
  Currency ValorCantidad;
  Currency ValorPrecio;
  QString TextoNombre;        // the name edit of products of types "S" and "U"
  int DecimalesCantidad = 4;  // 0 for a whole-unit product, 4 for a fractional one

  // Captions.
  QString CaptionProducto;  // the product-name label: the name, and " (comment)" with one
  QString CodigoProducto;   // the code label
  QString TextoTotal;       // quantity x price formatted, negative for a returned item
  int Color = kColorTemaRenglon;
  QString MarcaPromocion;  // "P" while the line has a promotion, empty otherwise
  bool MarcaPromocionVisible = false;
  QString HintPromocion;

  // Which controls are shown and enabled.
  bool Visible = true;  // the whole panel (an add-on line shows only nested)
  bool CantidadHabilitada = true;
  bool MenosHabilitado = true;
  bool MasHabilitado = true;
  bool PrecioVisible = false;  // the line has a price edit
  bool PrecioHabilitado = false;
  bool NombreEditable = false;  // the name edit instead of the name label
  bool EliminarHabilitado = true;
  bool OpcionesVisible = false;  // the options button

  TFranjaRenglon Franja;

  // Add-on lines nested in this one, in the order they were hung.
  std::vector<TFilaAdicionalAnidado> Anidados;
  bool ContenedorAnidadosVisible = false;
};
