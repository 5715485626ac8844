// WSMTXCA's consultarComprobante: a stored document (authorised through either service, or added
// by a test) answered as the service's `comprobante`, in the schema's order and forms: dates as
// xsd:date, the processing time as an xsd:dateTime at the authority's offset, amounts with two
// decimals. The store keeps no lines, so the document's arrayItems is empty. A document the fake
// does not hold, and a refused ticket, are answered with arrayErrores alone.

#include "tools/afip-local/wsmtxca.h"

#include <QDate>
#include <QDateTime>

namespace {

// The fake's answer for a document it does not hold (the code WSFEv1 answers too).
constexpr qint64 kNoExiste = 602;

// "yyyymmdd" as xsd:date; empty when the store holds no such date.
QString Fecha(const QString& aaaammdd) {
  const QDate d = QDate::fromString(aaaammdd, QStringLiteral("yyyyMMdd"));
  return d.isValid() ? d.toString(Qt::ISODate) : QString();
}

// The processing time, kept as "yyyymmddhhmmss" in Argentina, as xsd:dateTime with its offset.
QString FechaHora(const QString& aaaammddhhmmss) {
  const QDateTime local = QDateTime::fromString(aaaammddhhmmss, QStringLiteral("yyyyMMddHHmmss"));
  if (!local.isValid()) return {};
  return QDateTime(local.date(), local.time(), Qt::OffsetFromUTC, -3 * 3600).toString(Qt::ISODate);
}

// A stored amount text (as it was sent: "1210.5", "0") as a number, answered with the service's
// two decimals (TextoImporteAfip).
double Valor(const QString& texto) {
  bool ok = false;
  const double v = texto.trimmed().toDouble(&ok);  // QString::toDouble is locale-independent
  return ok ? v : 0;
}

void Opcional(QXmlStreamWriter& x, const QString& nombre, const QString& valor) {
  if (!valor.isEmpty()) x.writeTextElement(nombre, valor);
}

void EscribirComprobante(QXmlStreamWriter& x, const TComprobanteAfip& k) {
  const double gravado = Valor(k.ImpNeto), noGravado = Valor(k.ImpTotConc), exento = Valor(k.ImpOpEx);
  const double tributos = Valor(k.ImpTrib);
  x.writeStartElement(QStringLiteral("comprobante"));
  x.writeTextElement(QStringLiteral("codigoTipoComprobante"), TextoEntero(k.CbteTipo));
  x.writeTextElement(QStringLiteral("numeroPuntoVenta"), TextoEntero(k.PtoVta));
  x.writeTextElement(QStringLiteral("numeroComprobante"), TextoEntero(k.CbteNro));
  Opcional(x, QStringLiteral("fechaEmision"), Fecha(k.CbteFch));
  x.writeTextElement(QStringLiteral("codigoTipoAutorizacion"),
                     k.EmisionTipo == QLatin1String("CAEA") ? QStringLiteral("E") : QStringLiteral("A"));
  Opcional(x, QStringLiteral("codigoAutorizacion"), k.CodAutorizacion);
  Opcional(x, QStringLiteral("fechaVencimiento"), Fecha(k.FchVto));
  x.writeTextElement(QStringLiteral("codigoTipoDocumento"), TextoEntero(k.DocTipo));
  x.writeTextElement(QStringLiteral("numeroDocumento"), TextoEntero(k.DocNro));
  if (gravado != 0) x.writeTextElement(QStringLiteral("importeGravado"), TextoImporteAfip(gravado));
  if (noGravado != 0) x.writeTextElement(QStringLiteral("importeNoGravado"), TextoImporteAfip(noGravado));
  if (exento != 0) x.writeTextElement(QStringLiteral("importeExento"), TextoImporteAfip(exento));
  x.writeTextElement(QStringLiteral("importeSubtotal"), TextoImporteAfip(gravado + noGravado + exento));
  if (tributos != 0) x.writeTextElement(QStringLiteral("importeOtrosTributos"), TextoImporteAfip(tributos));
  x.writeTextElement(QStringLiteral("importeTotal"), TextoImporteAfip(Valor(k.ImpTotal)));
  x.writeTextElement(QStringLiteral("codigoMoneda"), k.MonId);
  x.writeTextElement(QStringLiteral("cotizacionMoneda"), TextoImporteAfip(Valor(k.MonCotiz)));
  x.writeTextElement(QStringLiteral("cancelaEnMismaMonedaExtranjera"), QStringLiteral("N"));
  x.writeTextElement(QStringLiteral("codigoConcepto"), TextoEntero(k.Concepto));
  Opcional(x, QStringLiteral("fechaHoraGen"), FechaHora(k.FchProceso));
  x.writeEmptyElement(QStringLiteral("arrayItems"));
  x.writeEndElement();
}

}  // namespace

TRespuestaAfip MtxcaConsultarComprobante(TAfipLocal::TEstado& e, TPeticionAfip& p) {
  std::optional<TComprobanteAfip> comprobante;
  const TConsultaMTXCA q =
      AtenderConsultaMTXCA(e, p, QStringLiteral("consultaComprobanteRequest"), true, [&](TConsultaMTXCA& c) {
        comprobante = e.Bd->Comprobante(c.Cuit, int(c.PtoVta), int(c.Tipo), c.Numero);
        if (!comprobante)
          c.Errores << TCodigoDescripcionMTXCA{
              kNoExiste, QStringLiteral("No existen datos en nuestros registros para los parametros ingresados.")};
      });

  TRespuestaAfip r;
  r.Sobre = RespuestaMTXCA(p.Operacion, [&](QXmlStreamWriter& x) {
    if (comprobante) EscribirComprobante(x, *comprobante);
    EscribirCodigosDescripcionMTXCA(x, QStringLiteral("arrayErrores"), q.Errores);
  });
  r.Resultado = QStringLiteral("PtoVta %1, tipo %2, número %3: ").arg(q.PtoVta).arg(q.Tipo).arg(q.Numero) +
                (comprobante ? QStringLiteral("CAE %1").arg(comprobante->CodAutorizacion) : TextoErroresMTXCA(q.Errores));
  return r;
}
