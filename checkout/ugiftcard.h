#pragma once
// The gift-card lookup of TfrmCodigoGiftCard, without the window: the code's normalisation, the
// lookup of the sale customer's card in the cloud, its checks and its application (marked as
// applied in the cloud and kept as the sale's gift card). Dates come from the clock, messages go
// through the modal hook, the cloud through the database code's hooks (ObtenerDatosTablaDesdeApi,
// AgregarRegistroRemotoJSONTools). Main thread only.

#include <QString>
#include <functional>

class TVentaEnCurso;

// The code as typed with every blank removed and upper-cased; Cursor (the caret) moves back by the
// blanks removed before it.
QString NormalizarCodigoGiftCard(const QString& Texto, int& Cursor);

enum class TResultadoGiftCard {
  CodigoIncompleto,  // not six characters: nothing was asked
  NoEncontrada,      // not exactly one card of the customer with that code
  Rechazada,         // used, inactive or out of date (the message was shown)
  Aplicada,          // marked as applied in the cloud and kept on the sale
};

// btnBuscarClick. The customer is the current row of the sale's Clientes. AgregarProducto adds the
// product of a product card after CantidadAAgregar was set (the sale screen's AgregarProducto);
// empty: nothing is added. The promotions are re-applied after an applied card. Raises the cloud
// lookup's failure as it is, and "No se puede guardar el estado de la GiftCard: " + the service's
// error when the applied state cannot be stored (the sale then holds no gift card).
TResultadoGiftCard BuscarGiftCard(TVentaEnCurso& Venta, const QString& Codigo, const std::function<void()>& AgregarProducto);
