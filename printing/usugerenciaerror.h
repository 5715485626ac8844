#pragma once
// The advice appended to a printer error shown to the operator: the checkout's error handler
// adds it after "Error guardando el comprobante: " and the error text.

#include <QString>

// The advice for that error text (the whole text as shown), or an empty text when none is known.
// Only the serial fiscal driver's low-paper status, "Bit  5 Poco papel" (two spaces, this exact
// letter case, anywhere in the text), gives advice: two line breaks (CR LF CR LF), so that one
// empty line separates it from the message, then "Sugerencia: Revise que la impresora tenga
// papel suficiente.". The other printer families' low-paper texts give none. Never raises.
QString SugerenciaDeError(const QString& Error);
