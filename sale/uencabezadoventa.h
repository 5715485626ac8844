#pragma once
// What the header of the sale screen shows about the sale, as plain values the sale in progress
// hands its view (sale/uvistaventa.h): the price list, the sale condition and the seller.

#include <QString>
#include <vector>

// The colour that means "the theme's text colour": the view takes it from the kit's theme. Any
// other value is an RGB number (0xRRGGBB).
inline constexpr int kColorTemaTexto = -2;
inline constexpr int kColorAlerta = 0xFF0000;  // red

// The price list the sale is priced from, as the screen follows it.
struct TEstadoListaPrecios {
  int Lista = 1;
  // The product grid's price column (its column of index 3): the data column and its title
  // ("Precio", or "Precio " + the number).
  QString ColumnaPrecio;
  QString TituloColumna;
  int IndiceSelector = 0;  // the price-list selector's item (the list less one)
  QString TextoLabel;      // "Lista " + the number
  // The label's font: left as it is when CambiarEstiloLabel is false (the customers carry no
  // list of their own); otherwise this colour and weight.
  bool CambiarEstiloLabel = false;
  int ColorLabel = kColorTemaTexto;
  bool NegritaLabel = false;
};

// One item of the seller combo: its text and, as its data, the seller's id.
struct TItemVendedor {
  QString Texto;  // sApellido + ", " + sNombre
  QString id;
};
using TItemsVendedores = std::vector<TItemVendedor>;
