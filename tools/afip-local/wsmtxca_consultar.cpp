// WSMTXCA's consultarComprobante: a stored document (authorised through either service, or added
// by a test) answered as the service's `comprobante`, in the schema's order and forms: dates as
// xsd:date, the processing time as an xsd:dateTime at the authority's offset, amounts with two
// decimals. The store keeps no lines, so the document's arrayItems is empty. A document the fake
// does not hold, and a refused ticket, are answered with arrayErrores alone.

#include "tools/afip-local/wsmtxca.h"

#include <QDate>
#include <QDateTime>
#include <charconv>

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

// A stored amount text (as it was sent: "1210.5", "0") with the service's two decimals.
QString Importe(double valor) {
  char b[64];
  const auto r = std::to_chars(b, b + sizeof b, valor, std::chars_format::fixed, 2);
  return QString::fromLatin1(b, int(r.ptr - b));
}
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
  if (gravado != 0) x.writeTextElement(QStringLiteral("importeGravado"), Importe(gravado));
  if (noGravado != 0) x.writeTextElement(QStringLiteral("importeNoGravado"), Importe(noGravado));
  if (exento != 0) x.writeTextElement(QStringLiteral("importeExento"), Importe(exento));
  x.writeTextElement(QStringLiteral("importeSubtotal"), Importe(gravado + noGravado + exento));
  if (tributos != 0) x.writeTextElement(QStringLiteral("importeOtrosTributos"), Importe(tributos));
  x.writeTextElement(QStringLiteral("importeTotal"), Importe(Valor(k.ImpTotal)));
  x.writeTextElement(QStringLiteral("codigoMoneda"), k.MonId);
  x.writeTextElement(QStringLiteral("cotizacionMoneda"), Importe(Valor(k.MonCotiz)));
  x.writeTextElement(QStringLiteral("cancelaEnMismaMonedaExtranjera"), QStringLiteral("N"));
  x.writeTextElement(QStringLiteral("codigoConcepto"), TextoEntero(k.Concepto));
  Opcional(x, QStringLiteral("fechaHoraGen"), FechaHora(k.FchProceso));
  x.writeEmptyElement(QStringLiteral("arrayItems"));
  x.writeEndElement();
}

}  // namespace

TRespuestaAfip MtxcaConsultarComprobante(TAfipLocal::TEstado& e, TPeticionAfip& p) {
  TLectorElementos l(*p.Elemento, QString());
  const TNodoXml& auth = l.Requerido(QStringLiteral("authRequest"));
  const TNodoXml& consulta = l.Requerido(QStringLiteral("consultaComprobanteRequest"));
  l.Fin();
  TLectorElementos c(consulta, QString());
  const qint64 tipo = c.Entero(QStringLiteral("codigoTipoComprobante"));
  const qint64 ptoVta = c.Entero(QStringLiteral("numeroPuntoVenta"));
  const qint64 numero = c.Entero(QStringLiteral("numeroComprobante"));
  c.Fin();

  qint64 cuit = 0;
  QList<TCodigoDescripcionMTXCA> errores;
  std::optional<TComprobanteAfip> comprobante;
  if (const auto error = ValidarAuthMTXCA(e, auth, cuit)) {
    errores << *error;
  } else {
    comprobante = e.Bd->Comprobante(cuit, int(ptoVta), int(tipo), numero);
    if (!comprobante)
      errores << TCodigoDescripcionMTXCA{
          kNoExiste, QStringLiteral("No existen datos en nuestros registros para los parametros ingresados.")};
  }
  if (p.ErroresPedidos) errores << TCodigoDescripcionMTXCA{p.ErroresPedidos->Codigo, p.ErroresPedidos->Mensaje};

  TRespuestaAfip r;
  r.Sobre = RespuestaMTXCA(p.Operacion, [&](QXmlStreamWriter& x) {
    if (comprobante) EscribirComprobante(x, *comprobante);
    EscribirCodigosDescripcionMTXCA(x, QStringLiteral("arrayErrores"), errores);
  });
  r.Resultado = QStringLiteral("PtoVta %1, tipo %2, número %3: ").arg(ptoVta).arg(tipo).arg(numero) +
                (comprobante ? QStringLiteral("CAE %1").arg(comprobante->CodAutorizacion) : TextoErroresMTXCA(errores));
  return r;
}
