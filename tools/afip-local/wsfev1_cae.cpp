// WSFEv1's FECAESolicitar: one document checked as the authority checks it (its ticket, its
// number and date, the receiver, the sums of its amounts, its VAT entries) and, when it passes,
// authorised with a 14-digit CAE and stored, so that FECompUltimoAutorizado follows it and
// FECompConsultar answers it, across restarts too. What does not pass is answered "R" with the
// observations that explain it; a request the service cannot take at all gets Errors.

#include "tools/afip-local/wsfev1.h"

#include <QDate>

namespace {

// From this total on a document needs an identified receiver (DocTipo other than 99).
constexpr double kLimiteReceptorSinIdentificar = 10000000.0;

// The authority's document types.
bool EsTipoConocido(qint64 tipo) {
  static const QList<qint64> tipos = {1, 2, 3, 6, 7, 8, 11, 12, 13, 51, 52, 53};
  return tipos.contains(tipo);
}
bool EsLetraA(qint64 tipo) { return tipo == 1 || tipo == 2 || tipo == 3 || tipo == 51 || tipo == 52 || tipo == 53; }

// The receiver's VAT conditions the authority knows, and those an A (or M) document takes:
// registered taxpayers and the monotax categories.
bool EsCondicionConocida(qint64 id) {
  static const QList<qint64> ids = {1, 4, 5, 6, 7, 8, 9, 10, 13, 15, 16};
  return ids.contains(id);
}
bool CondicionDeLetraA(qint64 id) { return id == 1 || id == 6 || id == 13 || id == 16; }

// The fake's CAE of a document: 14 digits that depend only on the document.
QString CAEDe(qint64 cuit, qint64 ptoVta, qint64 tipo, qint64 numero) {
  return CodigoAutorizacionAfip(QStringLiteral("wsfe/%1/%2/%3/%4").arg(cuit).arg(ptoVta).arg(tipo).arg(numero),
                                QLatin1Char('7'));
}

// The authority's observations on a document it refuses; none when it passes.
QList<TErrorAfip> Observaciones(const TDetalleWsfev1& d, qint64 tipo, qint64 ultimo, const QString& fechaUltimo,
                                const QString& cbteFch) {
  QList<TErrorAfip> o;
  if (d.CbteDesde != ultimo + 1 || d.CbteHasta != d.CbteDesde || (!fechaUltimo.isEmpty() && cbteFch < fechaUltimo))
    o << TErrorAfip{10016,
                    QStringLiteral("El numero o fecha del comprobante no se corresponde con el proximo a autorizar. "
                                   "Consultar metodo FECompUltimoAutorizado. Próximo: %1.")
                        .arg(ultimo + 1)};
  if (d.DocTipo == 99 && d.ImpTotal.Valor >= kLimiteReceptorSinIdentificar)
    o << TErrorAfip{10015,
                    QStringLiteral("Si el importe total es igual o mayor a %1, DocTipo no puede ser 99: el receptor "
                                   "debe identificarse.")
                        .arg(TextoImporteAfip(kLimiteReceptorSinIdentificar))};
  if (d.CondicionIVAReceptorId == 0)
    o << TErrorAfip{10242, QStringLiteral("El campo Condicion Frente al IVA del receptor (CondicionIVAReceptorId) es "
                                          "obligatorio.")};
  else if (!EsCondicionConocida(d.CondicionIVAReceptorId) ||
           (EsLetraA(tipo) && !CondicionDeLetraA(d.CondicionIVAReceptorId)))
    o << TErrorAfip{10243, QStringLiteral("El campo Condicion Frente al IVA del receptor %1 no es valido para el "
                                          "comprobante de tipo %2.")
                               .arg(d.CondicionIVAReceptorId)
                               .arg(tipo)};
  ObservarImportesWsfev1(d, tipo, true, o);
  return o;
}

// The envelope of an answer cut off in the middle, as a proxy or a network that drops out
// delivers it.
QByteArray Cortado(const QByteArray& sobre) { return sobre.left(sobre.size() / 2); }

}  // namespace

std::optional<TAfipLocal::TRespuestaCAE> TAfipLocal::TEstado::TomarRespuestaCAE() {
  std::lock_guard<std::mutex> g(Cerrojo);
  if (RespuestasCAE.empty()) return std::nullopt;
  const TAfipLocal::TRespuestaCAE r = RespuestasCAE.front().first;
  if (--RespuestasCAE.front().second <= 0) RespuestasCAE.erase(RespuestasCAE.begin());
  return r;
}

void TAfipLocal::AlterarRespuestaCAE(TRespuestaCAE respuesta, int veces) {
  if (veces <= 0) return;
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  m_estado->RespuestasCAE.emplace_back(respuesta, veces);
}

TRespuestaAfip TAfipLocal::TEstado::FECAESolicitar(TPeticionAfip& p) {
  const TPedidoWsfev1 pedido = LeerPedidoWsfev1(*p.Elemento, QStringLiteral("FeCAEReq"), false);
  const qint64 ptoVta = pedido.PtoVta;
  const qint64 tipo = pedido.CbteTipo;

  qint64 cuit = 0;
  std::optional<TErrorAfip> error = p.ErroresPedidos;
  if (!error) error = ValidarAuthWsfev1(*Bd, pedido.Auth, AhoraMs(), cuit);
  if (!error && !EsTipoConocido(tipo))
    error = TErrorAfip{10007, QStringLiteral("El campo CbteTipo (%1) no es un tipo de comprobante valido.").arg(tipo)};
  if (!error && (pedido.Detalles.size() != 1 || pedido.CantReg != 1))
    error = TErrorAfip{
        10000, QStringLiteral("afip-local autoriza un comprobante por pedido: CantReg 1 y un FECAEDetRequest.")};

  TRespuestaAfip r;
  if (error) {
    r.Sobre = RespuestaWsfev1(p.Operacion, [&](QXmlStreamWriter& x) { EscribirErroresWsfev1(x, *error); });
    r.Resultado = TextoErroresWsfev1(*error);
    return r;
  }

  const TDetalleWsfev1& d = pedido.Detalles.front();
  const QDateTime ahora = AhoraArgentina();
  const QString fchProceso = ahora.toString(QStringLiteral("yyyyMMddHHmmss"));
  const QString cbteFch = d.CbteFch.isEmpty() ? ahora.toString(QStringLiteral("yyyyMMdd")) : d.CbteFch;
  QString resultado, resultadoDetalle, cae, vencimiento;
  QList<TErrorAfip> observaciones;
  std::optional<TAfipLocal::TRespuestaCAE> alteracion;

  // The number is checked and taken under the store's lock: two requests never get the same one.
  Bd->Exclusivo([&] {
    const qint64 ultimo = Bd->UltimoAutorizado(cuit, int(ptoVta), int(tipo));
    const auto anterior = ultimo > 0 ? Bd->Comprobante(cuit, int(ptoVta), int(tipo), ultimo) : std::nullopt;
    observaciones = Observaciones(d, tipo, ultimo, anterior ? anterior->CbteFch : QString(), cbteFch);
    if (!observaciones.isEmpty()) {
      resultado = resultadoDetalle = QStringLiteral("R");
      return;
    }
    alteracion = TomarRespuestaCAE();
    if (alteracion == TAfipLocal::TRespuestaCAE::ParcialSinCAE) {
      resultado = QStringLiteral("P");
      resultadoDetalle = QStringLiteral("R");
      observaciones << TErrorAfip{10217,
                                  QStringLiteral("El comprobante no pudo autorizarse en este momento (afip-local).")};
      return;
    }
    resultado = alteracion == TAfipLocal::TRespuestaCAE::ParcialConCAE ? QStringLiteral("P") : QStringLiteral("A");
    resultadoDetalle = QStringLiteral("A");
    if (alteracion == TAfipLocal::TRespuestaCAE::ParcialConCAE)
      observaciones << TErrorAfip{10063, QStringLiteral("Comprobante autorizado con observaciones (afip-local).")};
    cae = CAEDe(cuit, ptoVta, tipo, d.CbteDesde);
    const QDate fecha = QDate::fromString(cbteFch, QStringLiteral("yyyyMMdd"));
    vencimiento = (fecha.isValid() ? fecha : ahora.date()).addDays(10).toString(QStringLiteral("yyyyMMdd"));
    TComprobanteAfip k = ComprobanteWsfev1(d, cuit, ptoVta, tipo, cbteFch);
    k.CodAutorizacion = cae;
    k.EmisionTipo = QStringLiteral("CAE");
    k.FchVto = vencimiento;
    k.FchProceso = fchProceso;
    Bd->GuardarComprobante(k);
  });

  const QString caeRespondido = alteracion == TAfipLocal::TRespuestaCAE::CAECorto ? cae.left(13) : cae;
  r.Sobre = RespuestaWsfev1(p.Operacion, [&](QXmlStreamWriter& x) {
    EscribirCabeceraWsfev1(x, cuit, ptoVta, tipo, fchProceso, resultado);
    x.writeStartElement(QStringLiteral("FeDetResp"));
    x.writeStartElement(QStringLiteral("FECAEDetResponse"));
    EscribirDetalleWsfev1(x, d, cbteFch, resultadoDetalle, observaciones);
    if (!caeRespondido.isEmpty()) x.writeTextElement(QStringLiteral("CAE"), caeRespondido);
    if (!vencimiento.isEmpty()) x.writeTextElement(QStringLiteral("CAEFchVto"), vencimiento);
    x.writeEndElement();
    x.writeEndElement();
  });

  r.Resultado =
      QStringLiteral("PtoVta %1, CbteTipo %2, CbteNro %3: %4").arg(ptoVta).arg(tipo).arg(d.CbteDesde).arg(resultado);
  if (!cae.isEmpty()) r.Resultado += QStringLiteral(" CAE ") + cae;
  r.Resultado += TextoObservacionesWsfev1(observaciones);
  if (alteracion == TAfipLocal::TRespuestaCAE::PerderRespuesta) r.Cortar = true;
  if (alteracion == TAfipLocal::TRespuestaCAE::RespuestaIlegible) {
    r.Sobre = Cortado(r.Sobre);
    r.Resultado += QStringLiteral(" (respuesta ilegible, programado)");
  }
  return r;
}
