/*
 * Turns a movement's data into an ordered list of text lines and raw printer codes, and sends
 * nothing itself. Besides the caller's data it reads the shared settings for the paper width, the
 * header and footer texts and the footer's size, so the result depends on their values at the time
 * of the call. Optional texts that are empty take no line. The cut goes last, after everything
 * that must be on the paper.
 */
#include "backoffice/ucaja_comprobante.h"

#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

namespace {

const QByteArray kDobleAlto = QByteArray::fromHex("1d2110");
const QByteArray kNormal = QByteArray::fromHex("1d2100");
const QByteArray kCorte = QByteArray::fromHex("1d5642");

void AgregarSiHay(TListaTrabajo& Lista, const QString& Texto) {
  if (!Texto.isEmpty()) Lista << Linea(Texto);
}

}  // namespace

TListaTrabajo ArmarComprobanteMovCaja(const TComprobanteMovCaja& Datos, bool Completo) {
  const int ancho = AnchoLineaImpresora;
  TListaTrabajo l;
  for (const QString* t : {&sEncabezado1, &sEncabezado2, &Encabezado1, &Encabezado2}) AgregarSiHay(l, *t);
  l << LineaGuiones(ancho) << Linea(QStringLiteral("MOVIMIENTO DE CAJA"))
    << Linea(QStringLiteral("PV : ") + QString::number(Datos.PuntoVenta))
    << Linea(QStringLiteral("Sucursal : ") + QString::number(Datos.Sucursal))
    << Linea(QStringLiteral("FECHA : ") + Datos.Fecha.AQDateTime().toString(QStringLiteral("dd/MM/yy HH:mm:ss")))
    << LineaGuiones(ancho) << Linea(Datos.Tipo);
  // A narrow paper has no room for the blanks between the label and the amount.
  const QString total =
      (ancho >= 40 ? QStringLiteral("TOTAL:     ") : QStringLiteral("TOTAL:")) + TextoMoneda(Datos.Importe);
  // The size code stays in force until the next one, so kNormal must follow the total; otherwise
  // the dashes, the note and the operator would print tall too. The footer pairs its codes in the
  // same way.
  l << kDobleAlto << Linea(total) << kNormal << LineaGuiones(ancho);
  AgregarSiHay(l, Datos.Observacion);
  l << Linea(QStringLiteral("OPERADOR: ") + Datos.Operador) << LineaGuiones(ancho);
  if (Completo) {
    if (ImprimirPieConLetraGrande) l << kDobleAlto;
    for (const QString* t : {&sPie, &sPie2, &sPie3, &Pie}) AgregarSiHay(l, *t);
    if (ImprimirPieConLetraGrande) l << kNormal;
  }
  l << kCorte << QByteArrayLiteral("\r\n");
  return l;
}
