// WSFEv1's FECAESolicitar: one document checked as the authority checks it (its ticket, its
// number and date, the receiver, the sums of its amounts, its VAT entries) and, when it passes,
// authorised with a 14-digit CAE and stored, so that FECompUltimoAutorizado follows it and
// FECompConsultar answers it, across restarts too. What does not pass is answered "R" with the
// observations that explain it; a request the service cannot take at all gets Errors.

#include "tools/afip-local/wsfev1.h"

#include "data/reloj.h"

#include <QCryptographicHash>
#include <QDate>
#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace {

// The largest difference the authority lets pass between a sum and its parts.
constexpr double kTolerancia = 0.01 + 1e-9;

// From this total on a document needs an identified receiver (DocTipo other than 99).
constexpr double kLimiteReceptorSinIdentificar = 10000000.0;

// The authority's document types, and the VAT rate ids.
bool EsTipoConocido(qint64 tipo) {
  static const QList<qint64> tipos = {1, 2, 3, 6, 7, 8, 11, 12, 13, 51, 52, 53};
  return tipos.contains(tipo);
}
bool EsTipoC(qint64 tipo) { return tipo == 11 || tipo == 12 || tipo == 13; }
bool EsLetraA(qint64 tipo) { return tipo == 1 || tipo == 2 || tipo == 3 || tipo == 51 || tipo == 52 || tipo == 53; }
bool EsIdIvaConocido(qint64 id) { return id == 3 || id == 4 || id == 5 || id == 6 || id == 8 || id == 9; }

// The receiver's VAT conditions the authority knows, and those an A (or M) document takes:
// registered taxpayers and the monotax categories.
bool EsCondicionConocida(qint64 id) {
  static const QList<qint64> ids = {1, 4, 5, 6, 7, 8, 9, 10, 13, 15, 16};
  return ids.contains(id);
}
bool CondicionDeLetraA(qint64 id) { return id == 1 || id == 6 || id == 13 || id == 16; }

// An xsd:double amount: the Client fault for text that is no decimal number. The text is kept
// as it came, for the store.
struct TImporte {
  double Valor = 0;
  QString Texto;
};
TImporte Importe(TLectorElementos& l, const QString& nombre) {
  static const QRegularExpression forma(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
  const QString t = l.Texto(nombre);
  if (!forma.match(t).hasMatch())
    throw TFallaSoap{
        QStringLiteral("Client"), QStringLiteral("El valor de <%1> no es un número: \"%2\"").arg(nombre, t), {}};
  return {t.toDouble(), t};
}

bool Iguales(double a, double b) { return std::fabs(a - b) <= kTolerancia; }

QString TextoImporte(double valor) {
  char b[64];
  const auto r = std::to_chars(b, b + sizeof b, valor, std::chars_format::fixed, 2);
  return QString::fromLatin1(b, int(r.ptr - b));
}

// The fake's CAE of a document: 14 digits that depend only on the document.
QString CAEDe(qint64 cuit, qint64 ptoVta, qint64 tipo, qint64 numero) {
  const QByteArray clave = QStringLiteral("wsfe/%1/%2/%3/%4").arg(cuit).arg(ptoVta).arg(tipo).arg(numero).toLatin1();
  const QByteArray h = QCryptographicHash::hash(clave, QCryptographicHash::Sha256);
  quint64 n = 0;
  for (int i = 0; i < 8; ++i) n = (n << 8) | quint8(h[i]);
  return QStringLiteral("7") + QStringLiteral("%1").arg(n % 10000000000000ULL, 13, 10, QLatin1Char('0'));
}

// The authority's clock: Argentina, whatever the time zone the fake runs in.
QDateTime AhoraArgentina() { return Ahora().toOffsetFromUtc(-3 * 3600); }

// One detail as it came.
struct TDetalleCAE {
  qint64 Concepto = 0, DocTipo = 0, DocNro = 0, CbteDesde = 0, CbteHasta = 0, CondicionIVAReceptorId = 0;
  QString CbteFch, MonId, MonCotiz;
  TImporte ImpTotal, ImpTotConc, ImpNeto, ImpOpEx, ImpTrib, ImpIVA;
  bool ConIva = false;
  double SumaBaseIva = 0, SumaImporteIva = 0, SumaTributos = 0;
  QList<qint64> IdsIva;
};

// FECAEDetRequest in schema order; the arrays' items are read for their sums.
TDetalleCAE LeerDetalle(const TNodoXml& nodo) {
  const QString& ns = EspacioWsfev1();
  TLectorElementos l(nodo, ns);
  TDetalleCAE d;
  d.Concepto = l.Entero(QStringLiteral("Concepto"));
  d.DocTipo = l.Entero(QStringLiteral("DocTipo"));
  d.DocNro = l.Entero(QStringLiteral("DocNro"));
  d.CbteDesde = l.Entero(QStringLiteral("CbteDesde"));
  d.CbteHasta = l.Entero(QStringLiteral("CbteHasta"));
  d.CbteFch = l.Texto(QStringLiteral("CbteFch"), false);
  d.ImpTotal = Importe(l, QStringLiteral("ImpTotal"));
  d.ImpTotConc = Importe(l, QStringLiteral("ImpTotConc"));
  d.ImpNeto = Importe(l, QStringLiteral("ImpNeto"));
  d.ImpOpEx = Importe(l, QStringLiteral("ImpOpEx"));
  d.ImpTrib = Importe(l, QStringLiteral("ImpTrib"));
  d.ImpIVA = Importe(l, QStringLiteral("ImpIVA"));
  for (const char* fecha : {"FchServDesde", "FchServHasta", "FchVtoPago"}) l.Texto(QLatin1String(fecha), false);
  d.MonId = l.Texto(QStringLiteral("MonId"), false);
  d.MonCotiz = l.Texto(QStringLiteral("MonCotiz"), false);
  l.Texto(QStringLiteral("CanMisMonExt"), false);
  d.CondicionIVAReceptorId = l.Entero(QStringLiteral("CondicionIVAReceptorId"), false);

  auto items = [&ns](const TNodoXml* arreglo, const QString& item, const std::function<void(TLectorElementos&)>& leer) {
    if (!arreglo) return;
    TLectorElementos a(*arreglo, ns);
    for (const TNodoXml* i = a.Opcional(item); i; i = a.Opcional(item)) {
      TLectorElementos e(*i, ns);
      leer(e);
      e.Fin();
    }
    a.Fin();
  };
  items(l.Opcional(QStringLiteral("CbtesAsoc")), QStringLiteral("CbteAsoc"), [](TLectorElementos& e) {
    e.Entero(QStringLiteral("Tipo"));
    e.Entero(QStringLiteral("PtoVta"));
    e.Entero(QStringLiteral("Nro"));
    e.Texto(QStringLiteral("Cuit"), false);
    e.Texto(QStringLiteral("CbteFch"), false);
  });
  items(l.Opcional(QStringLiteral("Tributos")), QStringLiteral("Tributo"), [&d](TLectorElementos& e) {
    e.Entero(QStringLiteral("Id"));
    e.Texto(QStringLiteral("Desc"), false);
    Importe(e, QStringLiteral("BaseImp"));
    Importe(e, QStringLiteral("Alic"));
    d.SumaTributos += Importe(e, QStringLiteral("Importe")).Valor;
  });
  if (const TNodoXml* iva = l.Opcional(QStringLiteral("Iva"))) {
    d.ConIva = true;
    items(iva, QStringLiteral("AlicIva"), [&d](TLectorElementos& e) {
      d.IdsIva << e.Entero(QStringLiteral("Id"));
      d.SumaBaseIva += Importe(e, QStringLiteral("BaseImp")).Valor;
      d.SumaImporteIva += Importe(e, QStringLiteral("Importe")).Valor;
    });
  }
  items(l.Opcional(QStringLiteral("Opcionales")), QStringLiteral("Opcional"), [](TLectorElementos& e) {
    e.Texto(QStringLiteral("Id"), false);
    e.Texto(QStringLiteral("Valor"), false);
  });
  items(l.Opcional(QStringLiteral("Compradores")), QStringLiteral("Comprador"), [](TLectorElementos& e) {
    e.Entero(QStringLiteral("DocTipo"));
    e.Entero(QStringLiteral("DocNro"));
    e.Texto(QStringLiteral("Porcentaje"));
  });
  if (const TNodoXml* periodo = l.Opcional(QStringLiteral("PeriodoAsoc"))) {
    TLectorElementos p(*periodo, ns);
    p.Texto(QStringLiteral("FchDesde"), false);
    p.Texto(QStringLiteral("FchHasta"), false);
    p.Fin();
  }
  items(l.Opcional(QStringLiteral("Actividades")), QStringLiteral("Actividad"),
        [](TLectorElementos& e) { e.Entero(QStringLiteral("Id")); });
  l.Fin();
  return d;
}

// The authority's observations on a document it refuses; none when it passes.
QList<TErrorAfip> Observaciones(const TDetalleCAE& d, qint64 tipo, qint64 ultimo, const QString& fechaUltimo,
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
                        .arg(TextoImporte(kLimiteReceptorSinIdentificar))};
  if (d.CondicionIVAReceptorId == 0)
    o << TErrorAfip{10242, QStringLiteral("El campo Condicion Frente al IVA del receptor (CondicionIVAReceptorId) es "
                                          "obligatorio.")};
  else if (!EsCondicionConocida(d.CondicionIVAReceptorId) ||
           (EsLetraA(tipo) && !CondicionDeLetraA(d.CondicionIVAReceptorId)))
    o << TErrorAfip{10243, QStringLiteral("El campo Condicion Frente al IVA del receptor %1 no es valido para el "
                                          "comprobante de tipo %2.")
                               .arg(d.CondicionIVAReceptorId)
                               .arg(tipo)};
  const double partes = d.ImpTotConc.Valor + d.ImpNeto.Valor + d.ImpOpEx.Valor + d.ImpTrib.Valor + d.ImpIVA.Valor;
  if (!Iguales(d.ImpTotal.Valor, partes))
    o << TErrorAfip{10048, QStringLiteral("El campo ImpTotal (%1) debe ser igual a la suma de ImpTotConc + ImpNeto + "
                                          "ImpOpEx + ImpTrib + ImpIVA (%2).")
                               .arg(d.ImpTotal.Texto, TextoImporte(partes))};
  if (!Iguales(d.ImpTrib.Valor, d.SumaTributos))
    o << TErrorAfip{10029,
                    QStringLiteral("El campo ImpTrib (%1) debe ser igual a la suma de los importes de Tributos (%2).")
                        .arg(d.ImpTrib.Texto, TextoImporte(d.SumaTributos))};
  if (EsTipoC(tipo)) {
    if (d.ConIva) o << TErrorAfip{10071, QStringLiteral("Para comprobantes tipo C el objeto IVA no debe informarse.")};
    if (!Iguales(d.ImpIVA.Valor, 0))
      o << TErrorAfip{10070, QStringLiteral("Para comprobantes tipo C el campo ImpIVA debe ser 0.")};
    return o;
  }
  for (const qint64 id : d.IdsIva)
    if (!EsIdIvaConocido(id))
      o << TErrorAfip{10019, QStringLiteral("El Id de alicuota de IVA %1 no es valido.").arg(id)};
  if (!Iguales(d.ImpNeto.Valor, d.SumaBaseIva))
    o << TErrorAfip{10061,
                    QStringLiteral("La suma de los campos BaseImp de AlicIva (%1) debe ser igual al campo ImpNeto "
                                   "(%2).")
                        .arg(TextoImporte(d.SumaBaseIva), d.ImpNeto.Texto)};
  if (!Iguales(d.ImpIVA.Valor, d.SumaImporteIva))
    o << TErrorAfip{10051,
                    QStringLiteral("La suma de los campos Importe de AlicIva (%1) debe ser igual al campo ImpIVA "
                                   "(%2).")
                        .arg(TextoImporte(d.SumaImporteIva), d.ImpIVA.Texto)};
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
  const QString& ns = EspacioWsfev1();
  TLectorElementos l(*p.Elemento, ns);
  const TNodoXml* auth = l.Opcional(QStringLiteral("Auth"));
  const TNodoXml& pedido = l.Requerido(QStringLiteral("FeCAEReq"));
  l.Fin();
  TLectorElementos c(pedido, ns);
  const TNodoXml& cabecera = c.Requerido(QStringLiteral("FeCabReq"));
  const TNodoXml& detalles = c.Requerido(QStringLiteral("FeDetReq"));
  c.Fin();
  TLectorElementos cab(cabecera, ns);
  const qint64 cantReg = cab.Entero(QStringLiteral("CantReg"));
  const qint64 ptoVta = cab.Entero(QStringLiteral("PtoVta"));
  const qint64 tipo = cab.Entero(QStringLiteral("CbteTipo"));
  cab.Fin();
  std::vector<TDetalleCAE> leidos;
  {
    TLectorElementos det(detalles, ns);
    for (const TNodoXml* d = det.Opcional(QStringLiteral("FECAEDetRequest")); d;
         d = det.Opcional(QStringLiteral("FECAEDetRequest")))
      leidos.push_back(LeerDetalle(*d));
    det.Fin();
  }

  qint64 cuit = 0;
  std::optional<TErrorAfip> error = p.ErroresPedidos;
  if (!error) error = ValidarAuthWsfev1(*Bd, auth, AhoraMs(), cuit);
  if (!error && !EsTipoConocido(tipo))
    error = TErrorAfip{10007, QStringLiteral("El campo CbteTipo (%1) no es un tipo de comprobante valido.").arg(tipo)};
  if (!error && (leidos.size() != 1 || cantReg != 1))
    error = TErrorAfip{
        10000, QStringLiteral("afip-local autoriza un comprobante por pedido: CantReg 1 y un FECAEDetRequest.")};

  TRespuestaAfip r;
  if (error) {
    r.Sobre = RespuestaWsfev1(p.Operacion, [&](QXmlStreamWriter& x) { EscribirErroresWsfev1(x, *error); });
    r.Resultado = TextoErroresWsfev1(*error);
    return r;
  }

  const TDetalleCAE& d = leidos.front();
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
    TComprobanteAfip k;
    k.Cuit = cuit;
    k.PtoVta = int(ptoVta);
    k.CbteTipo = int(tipo);
    k.CbteNro = d.CbteDesde;
    k.Concepto = int(d.Concepto);
    k.DocTipo = int(d.DocTipo);
    k.DocNro = d.DocNro;
    k.CbteFch = cbteFch;
    k.ImpTotal = d.ImpTotal.Texto;
    k.ImpTotConc = d.ImpTotConc.Texto;
    k.ImpNeto = d.ImpNeto.Texto;
    k.ImpOpEx = d.ImpOpEx.Texto;
    k.ImpTrib = d.ImpTrib.Texto;
    k.ImpIVA = d.ImpIVA.Texto;
    if (!d.MonId.isEmpty()) k.MonId = d.MonId;
    if (!d.MonCotiz.isEmpty()) k.MonCotiz = d.MonCotiz;
    k.Resultado = QStringLiteral("A");
    k.CodAutorizacion = cae;
    k.EmisionTipo = QStringLiteral("CAE");
    k.FchVto = vencimiento;
    k.FchProceso = fchProceso;
    Bd->GuardarComprobante(k);
  });

  const QString caeRespondido = alteracion == TAfipLocal::TRespuestaCAE::CAECorto ? cae.left(13) : cae;
  r.Sobre = RespuestaWsfev1(p.Operacion, [&](QXmlStreamWriter& x) {
    x.writeStartElement(QStringLiteral("FeCabResp"));
    x.writeTextElement(QStringLiteral("Cuit"), TextoEntero(cuit));
    x.writeTextElement(QStringLiteral("PtoVta"), TextoEntero(ptoVta));
    x.writeTextElement(QStringLiteral("CbteTipo"), TextoEntero(tipo));
    x.writeTextElement(QStringLiteral("FchProceso"), fchProceso);
    x.writeTextElement(QStringLiteral("CantReg"), TextoEntero(1));
    x.writeTextElement(QStringLiteral("Resultado"), resultado);
    x.writeTextElement(QStringLiteral("Reproceso"), QStringLiteral("N"));
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("FeDetResp"));
    x.writeStartElement(QStringLiteral("FECAEDetResponse"));
    x.writeTextElement(QStringLiteral("Concepto"), TextoEntero(d.Concepto));
    x.writeTextElement(QStringLiteral("DocTipo"), TextoEntero(d.DocTipo));
    x.writeTextElement(QStringLiteral("DocNro"), TextoEntero(d.DocNro));
    x.writeTextElement(QStringLiteral("CbteDesde"), TextoEntero(d.CbteDesde));
    x.writeTextElement(QStringLiteral("CbteHasta"), TextoEntero(d.CbteHasta));
    x.writeTextElement(QStringLiteral("CbteFch"), cbteFch);
    x.writeTextElement(QStringLiteral("Resultado"), resultadoDetalle);
    if (!observaciones.isEmpty()) {
      x.writeStartElement(QStringLiteral("Observaciones"));
      for (const TErrorAfip& o : observaciones) {
        x.writeStartElement(QStringLiteral("Obs"));
        x.writeTextElement(QStringLiteral("Code"), TextoEntero(o.Codigo));
        x.writeTextElement(QStringLiteral("Msg"), o.Mensaje);
        x.writeEndElement();
      }
      x.writeEndElement();
    }
    if (!caeRespondido.isEmpty()) x.writeTextElement(QStringLiteral("CAE"), caeRespondido);
    if (!vencimiento.isEmpty()) x.writeTextElement(QStringLiteral("CAEFchVto"), vencimiento);
    x.writeEndElement();
    x.writeEndElement();
  });

  QStringList codigos;
  for (const TErrorAfip& o : observaciones) codigos << TextoEntero(o.Codigo);
  r.Resultado =
      QStringLiteral("PtoVta %1, CbteTipo %2, CbteNro %3: %4").arg(ptoVta).arg(tipo).arg(d.CbteDesde).arg(resultado);
  if (!cae.isEmpty()) r.Resultado += QStringLiteral(" CAE ") + cae;
  if (!codigos.isEmpty()) r.Resultado += QStringLiteral(" observaciones ") + codigos.join(QStringLiteral(", "));
  if (alteracion == TAfipLocal::TRespuestaCAE::PerderRespuesta) r.Cortar = true;
  if (alteracion == TAfipLocal::TRespuestaCAE::RespuestaIlegible) {
    r.Sobre = Cortado(r.Sobre);
    r.Resultado += QStringLiteral(" (respuesta ilegible, programado)");
  }
  return r;
}
