#pragma once
// What the sale documents' loaders and the ticket of a saved sale share between their files (not
// for callers outside printing/).

#include "checkout/usumaiva.h"

#include <QImage>
#include <QString>

class TDataSet;
class TReporte;

// The VAT walk of the items: TSumaIVA of (rate, rate x (rNeto - rDescuentos - rPromociones) /
// 100, rNeto), the internal taxes and the perception total, made absolute and 0 below 3000.
struct TTotalesIVAReporte {
  TSumaIVA Suma;
  double ImpuestosInternos = 0;
  double Percepcion = 0;
};
TTotalesIVAReporte SumarIVAReporte(TDataSet& Items);
// The three lines of the consumer transparency legend at the ticket width.
QString LeyendaTransparencia(double IVA, double Internos);
// The 250-pixel QR of the stored sale; a null picture when it has no QR address.
QImage QRDeVenta(TDataSet& Venta);
// The QR of an electronic sale (a CAE longer than five characters) on the template's picture
// Objeto; the picture is hidden for any other sale and for one without a QR address.
void AsignarQRDeVenta(TReporte& R, TDataSet& Venta, const QString& Objeto);
// One line per rate that carries VAT ("IVA 21%" and its amount), then, when there is a perception,
// EtiquetaPercepcion and its total; every line ends in CR LF. Empty when there is neither.
QString LineasIVAPorAlicuota(const TTotalesIVAReporte& Totales, const QString& EtiquetaPercepcion);
