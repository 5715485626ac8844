// What FECAESolicitar (wsfev1_cae.cpp) and FECAEARegInformativo (wsfev1_caea.cpp) share: the
// request and its details read in schema order, the checks of the amounts, the stored row and the
// common part of the answer.

#include "tools/afip-local/wsfev1.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// The largest difference the authority lets pass between a sum and its parts.
constexpr double kTolerancia = 0.01 + 1e-9;

// 121.00 and 121.01 count as equal, 121.00 and 121.02 do not. The extra 1e-9 in kTolerancia is
// there because a difference of one cent between two doubles can come out a hair above 0.01.
bool Iguales(double a, double b) { return std::fabs(a - b) <= kTolerancia; }

bool EsTipoC(qint64 tipo) { return tipo == 11 || tipo == 12 || tipo == 13; }
bool EsIdIvaConocido(qint64 id) { return id == 3 || id == 4 || id == 5 || id == 6 || id == 8 || id == 9; }

// The Client fault for text that is no decimal number.
TImporteWsfev1 Importe(TLectorElementos& l, const QString& nombre) {
  // Accepts "100", "100.", ".5" and "-3.20"; refuses empty text, "1,50" and "1e3".
  static const QRegularExpression forma(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
  const QString t = l.Texto(nombre);
  if (!forma.match(t).hasMatch())
    throw TFallaSoap{
        QStringLiteral("Client"), QStringLiteral("El valor de <%1> no es un número: \"%2\"").arg(nombre, t), {}};
  // Both forms are kept: the sums use the number, while the stored row and the messages use the
  // text as it was sent, so "100.50" doesn't turn into "100.5".
  return {t.toDouble(), t};
}

// FECAEDetRequest in schema order (and FECAEADetRequest's two elements after it); the arrays'
// items are read for their sums.
TDetalleWsfev1 LeerDetalle(const TNodoXml& nodo, bool caea) {
  // The calls below must keep the order of the schema, and elements whose value isn't used are
  // still read in their place.
  const QString& ns = EspacioWsfev1();
  TLectorElementos l(nodo, ns);
  TDetalleWsfev1 d;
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
  // These three are read only to get past them; nothing keeps their values.
  for (const char* fecha : {"FchServDesde", "FchServHasta", "FchVtoPago"}) l.Texto(QLatin1String(fecha), false);
  d.MonId = l.Texto(QStringLiteral("MonId"), false);
  d.MonCotiz = l.Texto(QStringLiteral("MonCotiz"), false);
  l.Texto(QStringLiteral("CanMisMonExt"), false);
  // FECAESolicitar answers a 0 here with observation 10242, while FECAEARegInformativo doesn't
  // look at the field.
  d.CondicionIVAReceptorId = l.Entero(QStringLiteral("CondicionIVAReceptorId"), false);

  // Walks one array: leer gets a reader placed on each item and must read all of its fields in
  // order, since Fin closes the item right afterwards. An absent array is skipped.
  auto items = [&ns](const TNodoXml* arreglo, const QString& item, const std::function<void(TLectorElementos&)>& leer) {
    if (!arreglo) return;
    TLectorElementos a(*arreglo, ns);
    // Each call to Opcional moves on to the next item, and the loop ends when there is none.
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
  // Only Importe is added up, to be compared with ImpTrib later. BaseImp and Alic still go through
  // the number check, so a malformed one raises the Client fault.
  items(l.Opcional(QStringLiteral("Tributos")), QStringLiteral("Tributo"), [&d](TLectorElementos& e) {
    e.Entero(QStringLiteral("Id"));
    e.Texto(QStringLiteral("Desc"), false);
    Importe(e, QStringLiteral("BaseImp"));
    Importe(e, QStringLiteral("Alic"));
    d.SumaTributos += Importe(e, QStringLiteral("Importe")).Valor;
  });
  // The presence of Iva is recorded apart from its contents, because a type C document is refused
  // for carrying the element even when it is empty.
  if (const TNodoXml* iva = l.Opcional(QStringLiteral("Iva"))) {
    d.ConIva = true;
    items(iva, QStringLiteral("AlicIva"), [&d](TLectorElementos& e) {
      // The ids are kept one per entry, repeats included, and the sums run over all entries: bases
      // 100 and 50 with amounts 21 and 5.25 give SumaBaseIva 150 and SumaImporteIva 26.25.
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
  // The request of FECAESolicitar doesn't have these two elements. A missing CAEA is no fault at
  // this point; the lookup in Wsfev1CAEA decides what to answer.
  if (caea) {
    d.CAEA = l.Texto(QStringLiteral("CAEA"), false);
    d.CbteFchHsGen = l.Texto(QStringLiteral("CbteFchHsGen"), false);
  }
  l.Fin();
  return d;
}

}  // namespace

// Reads the request from the outside in: Auth and the body, then header and details, then the
// fields of each. pedido names the body element, and caea chooses the detail element and whether
// its two extra fields are read. Nothing is judged here beyond its form; the callers validate the
// ticket, the type and the counts.
TPedidoWsfev1 LeerPedidoWsfev1(const TNodoXml& elemento, const QString& pedido, bool caea) {
  const QString& ns = EspacioWsfev1();
  TPedidoWsfev1 r;
  TLectorElementos l(elemento, ns);
  // Auth may be missing without a fault here, unlike the body; ValidarAuthWsfev1 receives whatever
  // was found.
  r.Auth = l.Opcional(QStringLiteral("Auth"));
  const TNodoXml& cuerpo = l.Requerido(pedido);
  l.Fin();
  TLectorElementos c(cuerpo, ns);
  const TNodoXml& cabecera = c.Requerido(QStringLiteral("FeCabReq"));
  const TNodoXml& detalles = c.Requerido(QStringLiteral("FeDetReq"));
  c.Fin();
  TLectorElementos cab(cabecera, ns);
  r.CantReg = cab.Entero(QStringLiteral("CantReg"));
  r.PtoVta = cab.Entero(QStringLiteral("PtoVta"));
  r.CbteTipo = cab.Entero(QStringLiteral("CbteTipo"));
  cab.Fin();
  const QString detalle = caea ? QStringLiteral("FECAEADetRequest") : QStringLiteral("FECAEDetRequest");
  TLectorElementos det(detalles, ns);
  // Takes any number of details, even none, and doesn't compare it with CantReg. Both operations
  // then answer error 10000 unless the two are 1.
  for (const TNodoXml* d = det.Opcional(detalle); d; d = det.Opcional(detalle)) r.Detalles.push_back(LeerDetalle(*d, caea));
  det.Fin();
  return r;
}

// Appends to o whatever doesn't add up and leaves what is already in it, so the callers put their
// own observations first. reglasIva turns on the two rules that only FECAESolicitar applies.
void ObservarImportesWsfev1(const TDetalleWsfev1& d, qint64 tipo, bool reglasIva, QList<TErrorAfip>& o) {
  // A net of 100 with VAT of 21 and other taxes of 3 needs an ImpTotal of 124, give or take a
  // cent.
  const double partes = d.ImpTotConc.Valor + d.ImpNeto.Valor + d.ImpOpEx.Valor + d.ImpTrib.Valor + d.ImpIVA.Valor;
  if (!Iguales(d.ImpTotal.Valor, partes))
    o << TErrorAfip{10048, QStringLiteral("El campo ImpTotal (%1) debe ser igual a la suma de ImpTotConc + ImpNeto + "
                                          "ImpOpEx + ImpTrib + ImpIVA (%2).")
                               .arg(d.ImpTotal.Texto, TextoImporteAfip(partes))};
  if (!Iguales(d.ImpTrib.Valor, d.SumaTributos))
    o << TErrorAfip{10029,
                    QStringLiteral("El campo ImpTrib (%1) debe ser igual a la suma de los importes de Tributos (%2).")
                        .arg(d.ImpTrib.Texto, TextoImporteAfip(d.SumaTributos))};
  if (EsTipoC(tipo)) {
    if (d.ConIva) o << TErrorAfip{10071, QStringLiteral("Para comprobantes tipo C el objeto IVA no debe informarse.")};
    if (reglasIva && !Iguales(d.ImpIVA.Valor, 0))
      o << TErrorAfip{10070, QStringLiteral("Para comprobantes tipo C el campo ImpIVA debe ser 0.")};
    // Type C documents must leave before the comparisons with AlicIva: they carry no Iva, so a net
    // of 500 would be set against an empty sum and refused.
    return;
  }
  // There is one observation per offending entry, so an unknown id sent twice is reported twice.
  if (reglasIva)
    for (const qint64 id : d.IdsIva)
      if (!EsIdIvaConocido(id))
        o << TErrorAfip{10019, QStringLiteral("El Id de alicuota de IVA %1 no es valido.").arg(id)};
  // An absent Iva adds nothing to the sums, so a document that isn't type C and has a net amount
  // fails here unless it brings its AlicIva entries.
  if (!Iguales(d.ImpNeto.Valor, d.SumaBaseIva))
    o << TErrorAfip{10061,
                    QStringLiteral("La suma de los campos BaseImp de AlicIva (%1) debe ser igual al campo ImpNeto "
                                   "(%2).")
                        .arg(TextoImporteAfip(d.SumaBaseIva), d.ImpNeto.Texto)};
  if (!Iguales(d.ImpIVA.Valor, d.SumaImporteIva))
    o << TErrorAfip{10051,
                    QStringLiteral("La suma de los campos Importe de AlicIva (%1) debe ser igual al campo ImpIVA "
                                   "(%2).")
                        .arg(TextoImporteAfip(d.SumaImporteIva), d.ImpIVA.Texto)};
}

// Builds the row for a document that has already passed its checks. The caller still has to fill
// CodAutorizacion, EmisionTipo, FchVto and FchProceso before storing it, as these depend on the
// operation.
TComprobanteAfip ComprobanteWsfev1(const TDetalleWsfev1& d, qint64 cuit, qint64 ptoVta, qint64 tipo,
                                   const QString& cbteFch) {
  TComprobanteAfip k;
  k.Cuit = cuit;
  k.PtoVta = int(ptoVta);
  k.CbteTipo = int(tipo);
  // CbteDesde alone is enough, because both operations refuse a document whose CbteHasta differs
  // from it.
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
  // When the request leaves out the currency or its rate, the row keeps the initial values of
  // TComprobanteAfip.
  if (!d.MonId.isEmpty()) k.MonId = d.MonId;
  if (!d.MonCotiz.isEmpty()) k.MonCotiz = d.MonCotiz;
  // Only accepted documents get this far, so the row says "A" even where the answer's header says
  // "P".
  k.Resultado = QStringLiteral("A");
  return k;
}

void EscribirCabeceraWsfev1(QXmlStreamWriter& x, qint64 cuit, qint64 ptoVta, qint64 tipo, const QString& fchProceso,
                            const QString& resultado) {
  x.writeStartElement(QStringLiteral("FeCabResp"));
  x.writeTextElement(QStringLiteral("Cuit"), TextoEntero(cuit));
  x.writeTextElement(QStringLiteral("PtoVta"), TextoEntero(ptoVta));
  x.writeTextElement(QStringLiteral("CbteTipo"), TextoEntero(tipo));
  x.writeTextElement(QStringLiteral("FchProceso"), fchProceso);
  // Fixed at 1 because both operations turn away requests with any other count before writing a
  // header.
  x.writeTextElement(QStringLiteral("CantReg"), TextoEntero(1));
  x.writeTextElement(QStringLiteral("Resultado"), resultado);
  x.writeTextElement(QStringLiteral("Reproceso"), QStringLiteral("N"));
  x.writeEndElement();
}

// Writes only the fields common to both operations. The caller opens the detail element
// beforehand, adds its CAE or CAEA after this returns, and closes it.
void EscribirDetalleWsfev1(QXmlStreamWriter& x, const TDetalleWsfev1& d, const QString& cbteFch,
                           const QString& resultado, const QList<TErrorAfip>& observaciones) {
  x.writeTextElement(QStringLiteral("Concepto"), TextoEntero(d.Concepto));
  x.writeTextElement(QStringLiteral("DocTipo"), TextoEntero(d.DocTipo));
  x.writeTextElement(QStringLiteral("DocNro"), TextoEntero(d.DocNro));
  x.writeTextElement(QStringLiteral("CbteDesde"), TextoEntero(d.CbteDesde));
  x.writeTextElement(QStringLiteral("CbteHasta"), TextoEntero(d.CbteHasta));
  x.writeTextElement(QStringLiteral("CbteFch"), cbteFch);
  x.writeTextElement(QStringLiteral("Resultado"), resultado);
  // Without observations the element is left out altogether, not written empty.
  if (observaciones.isEmpty()) return;
  x.writeStartElement(QStringLiteral("Observaciones"));
  for (const TErrorAfip& o : observaciones) {
    x.writeStartElement(QStringLiteral("Obs"));
    x.writeTextElement(QStringLiteral("Code"), TextoEntero(o.Codigo));
    x.writeTextElement(QStringLiteral("Msg"), o.Mensaje);
    x.writeEndElement();
  }
  x.writeEndElement();
}

// Gives, for instance, " observaciones 10016, 10048". The leading space is there because the
// callers append it straight to their Resultado text.
QString TextoObservacionesWsfev1(const QList<TErrorAfip>& observaciones) {
  if (observaciones.isEmpty()) return {};
  QStringList codigos;
  for (const TErrorAfip& o : observaciones) codigos << TextoEntero(o.Codigo);
  return QStringLiteral(" observaciones ") + codigos.join(QStringLiteral(", "));
}
