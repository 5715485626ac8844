#pragma once
// The receipt of an account payment or collection, by the settings: on the receipt printer
// (/UsarImpresoraPOS: TSPL when /ProtocoloImpresoraPOS is "TSPL", else ESC/POS) or, with it off
// and the printer /Impresora installed, the page template "recibo" through a report shower the
// windows install. Failures are logged and never reach the caller.

#include "printing/urecibos.h"

#include <QString>
#include <functional>

class TReporte;

// Fills the seven memos of the "recibo" template. Cobranza: a collection (memoRecibo reads "Carga
// de Saldo en Cuenta Corriente"); a payment keeps the template's title.
void LlenarReciboCuenta(TReporte& Reporte, const TDatosRecibo& Recibo, const QString& Cliente, bool Cobranza);
// The footer lines: each non-empty sPie, sPie2, sPie3, /Pie followed by CR LF.
QString LeyendaRecibo();

// Shows or prints a prepared page report on the printer; installed by the windows (preview).
// Nothing installed: the report is printed straight to the printer.
using TMostrarReciboReporte = std::function<void(TReporte& Reporte, const QString& Impresora)>;
void InstalarMostrarReciboReporte(TMostrarReciboReporte Mostrar);

void ImprimirReciboCuenta(const TDatosRecibo& Recibo, const QString& Cliente, bool Cobranza);
