// WSFEv1's CAEA operations: FECAEASolicitar issues a fortnight's code once, FECAEAConsultar answers
// it (nothing until it was issued), and FECAEARegInformativo takes a document numbered under it,
// checked as the authority checks it (the code and its validity, the number, the date order, the
// sums of the amounts) and stored beside the CAE documents, so that FECompUltimoAutorizado
// follows it and FECompConsultar answers it, across restarts too. The codes live in the table
// "caea" of the store.

#include "tools/afip-local/wsfev1.h"

#include <QDate>

namespace {

// The fixed-width yyyyMMdd text sorts in date order, which is why Observaciones can compare dates
// as plain strings.
QString Fecha(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }

// Wsfev1CAEA runs this on every request, so it has to be harmless when the table already exists.
// The primary key allows one code per CUIT, period and order.
void CrearTablaCAEA(TBaseAfip& bd) {
  bd.Ejecutar(QStringLiteral(
      "CREATE TABLE IF NOT EXISTS caea (cuit INTEGER NOT NULL, periodo INTEGER NOT NULL, orden INTEGER NOT NULL,"
      " caea TEXT NOT NULL, fchvigdesde TEXT NOT NULL, fchvighasta TEXT NOT NULL, fchtopeinf TEXT NOT NULL,"
      " fchproceso TEXT NOT NULL, PRIMARY KEY (cuit, periodo, orden))"));
}

struct TCAEA {
  qint64 Periodo = 0, Orden = 0;
  QString Codigo, FchVigDesde, FchVigHasta, FchTopeInf, FchProceso;
};

// condicion is pasted into the SQL as it comes, so it must be fixed text with a ? for each entry
// of valores. Wsfev1CAEA searches by CUIT, period and order, or by CUIT and code.
std::optional<TCAEA> LeerCAEA(TBaseAfip& bd, const QString& condicion, const std::vector<QVariant>& valores) {
  const auto f = bd.Consultar(QStringLiteral("SELECT periodo, orden, caea, fchvigdesde, fchvighasta, fchtopeinf,"
                                             " fchproceso FROM caea WHERE ") +
                                  condicion,
                              valores);
  if (f.empty()) return std::nullopt;
  TCAEA c;
  // The indexes follow the column order of the SELECT above; adding or moving a column there means
  // renumbering these.
  c.Periodo = f[0][0].toLongLong();
  c.Orden = f[0][1].toLongLong();
  c.Codigo = f[0][2].toString();
  c.FchVigDesde = f[0][3].toString();
  c.FchVigHasta = f[0][4].toString();
  c.FchTopeInf = f[0][5].toString();
  c.FchProceso = f[0][6].toString();
  return c;
}

// The fake's code of a fortnight: 14 digits that depend only on the CUIT, the period and the order.
QString CodigoCAEA(qint64 cuit, qint64 periodo, qint64 orden) {
  // Changing this text changes the codes of fortnights still to be issued, while those already in
  // the table keep theirs.
  return CodigoAutorizacionAfip(QStringLiteral("caea/%1/%2/%3").arg(cuit).arg(periodo).arg(orden), QLatin1Char('3'));
}

// The first and last day of a fortnight; invalid dates for a period that is no yyyymm.
std::pair<QDate, QDate> DiasQuincena(qint64 periodo, qint64 orden) {
  // 202403 splits into year 2024 and month 3, giving 2024-03-01; 202413 gives month 13 and so an
  // invalid date.
  const QDate primero(int(periodo / 100), int(periodo % 100), 1);
  if (!primero.isValid() || periodo < 200001 || periodo > 209912) return {};
  // Order 1 covers days 1 to 15. Any other order falls through to the second half, from the 16th
  // to the month's end (for 202402, 20240216 to 20240229), so the caller must refuse orders other
  // than 1 and 2 itself.
  if (orden == 1) return {primero, primero.addDays(14)};
  return {primero.addDays(15), QDate(primero.year(), primero.month(), primero.daysInMonth())};
}

void EscribirCAEA(QXmlStreamWriter& x, const TCAEA& c) {
  x.writeStartElement(QStringLiteral("ResultGet"));
  x.writeTextElement(QStringLiteral("CAEA"), c.Codigo);
  x.writeTextElement(QStringLiteral("Periodo"), TextoEntero(c.Periodo));
  x.writeTextElement(QStringLiteral("Orden"), TextoEntero(c.Orden));
  x.writeTextElement(QStringLiteral("FchVigDesde"), c.FchVigDesde);
  x.writeTextElement(QStringLiteral("FchVigHasta"), c.FchVigHasta);
  x.writeTextElement(QStringLiteral("FchTopeInf"), c.FchTopeInf);
  x.writeTextElement(QStringLiteral("FchProceso"), c.FchProceso);
  x.writeEndElement();
}

// The authority's observations on an informed document it refuses; none when it passes.
QList<TErrorAfip> Observaciones(const TDetalleWsfev1& d, qint64 tipo, qint64 ultimo, const QString& fechaUltimo,
                                const QString& cbteFch, const std::optional<TCAEA>& caea) {
  // The checks don't stop at the first failure: a document with a wrong number and wrong sums gets
  // an observation for each.
  QList<TErrorAfip> o;
  // Without a row there is no validity to compare the date with, hence the else. Both ends of the
  // validity are accepted.
  if (!caea) o << TErrorAfip{10020, QStringLiteral("El CAEA %1 no fue otorgado a la CUIT emisora.").arg(d.CAEA)};
  else if (cbteFch < caea->FchVigDesde || cbteFch > caea->FchVigHasta)
    o << TErrorAfip{10018,
                    QStringLiteral("La fecha del comprobante (CbteFch) %1 debe estar comprendida en la vigencia del "
                                   "CAEA, del %2 al %3.")
                        .arg(cbteFch, caea->FchVigDesde, caea->FchVigHasta)};
  // With 41 as the last number, only a document from 42 to 42 passes.
  if (d.CbteDesde != ultimo + 1 || d.CbteHasta != d.CbteDesde)
    o << TErrorAfip{10016, QStringLiteral("El numero del comprobante no se corresponde con el proximo a informar. "
                                          "Consultar metodo FECompUltimoAutorizado. Próximo: %1.")
                               .arg(ultimo + 1)};
  // A date equal to the previous document's passes, and an empty fechaUltimo means there is no
  // previous document to compare with. FECAESolicitar folds this case into 10016; here it has its
  // own code.
  if (!fechaUltimo.isEmpty() && cbteFch < fechaUltimo)
    o << TErrorAfip{10017, QStringLiteral("La fecha del comprobante (CbteFch) debe ser mayor o igual a la del último "
                                          "comprobante autorizado o informado para el punto de venta y tipo (%1).")
                               .arg(fechaUltimo)};
  // The false leaves out the check of the VAT rate ids and the rule that ImpIVA is 0 on type C
  // documents.
  ObservarImportesWsfev1(d, tipo, false, o);
  return o;
}

// Takes the next programmed result from a queue of (result, times left). With "R" twice and then
// "P" once, successive calls give R, R, P and then nullopt. The result is copied before the erase,
// which would destroy the entry it comes from.
std::optional<QString> TomarResultadoCAEA(TAfipLocal::TEstado& e) {
  std::lock_guard<std::mutex> g(e.Cerrojo);
  if (e.ResultadosCAEA.empty()) return std::nullopt;
  const QString r = e.ResultadosCAEA.front().first;
  if (--e.ResultadosCAEA.front().second <= 0) e.ResultadosCAEA.erase(e.ResultadosCAEA.begin());
  return r;
}

}  // namespace

// Queues a result for the next documents that pass their checks. An "A" entry uses up its turns
// without altering anything, so "A" twice followed by "R" once refuses the third such document.
void TAfipLocal::ResponderResultadoCAEA(const QString& resultado, int veces) {
  // An entry with zero turns would still be served once, because TomarResultadoCAEA counts down
  // after reading it.
  if (veces <= 0) return;
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  m_estado->ResultadosCAEA.emplace_back(resultado, veces);
}

TRespuestaAfip TAfipLocal::TEstado::Wsfev1CAEA(TPeticionAfip& p) {
  const QString& op = p.Operacion;
  const QString& ns = EspacioWsfev1();
  TLectorElementos l(*p.Elemento, ns);
  TRespuestaAfip r;
  // Each operation below reads the table through LeerCAEA, so it must exist before any of them
  // goes on.
  CrearTablaCAEA(*Bd);

  if (op == QLatin1String("FECAEASolicitar") || op == QLatin1String("FECAEAConsultar")) {
    const bool solicitar = op == QLatin1String("FECAEASolicitar");
    const TNodoXml* auth = l.Opcional(QStringLiteral("Auth"));
    const qint64 periodo = l.Entero(QStringLiteral("Periodo"));
    const qint64 orden = l.Entero(QStringLiteral("Orden"));
    l.Fin();
    qint64 cuit = 0;
    // An error asked for beforehand takes precedence over the real checks. Each later check runs
    // only while there is no error, so the answer carries the first one found.
    std::optional<TErrorAfip> error = p.ErroresPedidos;
    if (!error) error = ValidarAuthWsfev1(*Bd, auth, AhoraMs(), cuit);
    const auto quincena = DiasQuincena(periodo, orden);
    const QDate desde = quincena.first, hasta = quincena.second;
    if (!error && !desde.isValid())
      error = TErrorAfip{15001, QStringLiteral("El campo Periodo (%1) debe ser un año y un mes, yyyymm.").arg(periodo)};
    if (!error && orden != 1 && orden != 2)
      error = TErrorAfip{15002, QStringLiteral("El campo Orden (%1) debe ser 1 o 2.").arg(orden)};

    // After the block below exactly one of caea and error is set; the answer and the Resultado
    // text rely on that when they dereference caea.
    std::optional<TCAEA> caea;
    const QDateTime ahora = AhoraArgentina();
    if (!error) {
      // Looking for the row and inserting it happen under one lock, so two simultaneous requests
      // can't both find the fortnight free.
      Bd->Exclusivo([&] {
        caea = LeerCAEA(*Bd, QStringLiteral("cuit = ? AND periodo = ? AND orden = ?"), {cuit, periodo, orden});
        if (!solicitar) {
          if (!caea)
            error = TErrorAfip{
                602, QStringLiteral("No existen datos en nuestros registros para los parametros ingresados.")};
          return;
        }
        if (caea) {
          error = TErrorAfip{15008, QStringLiteral("Ya existe un CAEA otorgado para el periodo %1 y orden %2: "
                                                   "consultelo con FECAEAConsultar.")
                                        .arg(periodo)
                                        .arg(orden)};
          // Clears the code that was found, so that the answer carries only the error and no
          // ResultGet.
          caea.reset();
          return;
        }
        // From five days before the fortnight begins until its last day.
        if (ahora.date() < desde.addDays(-5) || ahora.date() > hasta) {
          // For period 202403 and order 2 the code can be requested from 20240311 to 20240331,
          // both days included.
          error =
              TErrorAfip{15003, QStringLiteral("El CAEA del periodo %1 orden %2 se solicita desde el %3 hasta el %4.")
                                    .arg(periodo)
                                    .arg(orden)
                                    .arg(Fecha(desde.addDays(-5)), Fecha(hasta))};
          return;
        }
        TCAEA c;
        c.Periodo = periodo;
        c.Orden = orden;
        c.Codigo = CodigoCAEA(cuit, periodo, orden);
        c.FchVigDesde = Fecha(desde);
        c.FchVigHasta = Fecha(hasta);
        // Eight days after the fortnight's last day: a validity ending on 20240315 gives 20240323.
        c.FchTopeInf = Fecha(hasta.addDays(8));
        c.FchProceso = ahora.toString(QStringLiteral("yyyyMMddHHmmss"));
        Bd->Ejecutar(
            QStringLiteral("INSERT INTO caea (cuit, periodo, orden, caea, fchvigdesde, fchvighasta, fchtopeinf,"
                           " fchproceso) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {cuit, periodo, orden, c.Codigo, c.FchVigDesde, c.FchVigHasta, c.FchTopeInf, c.FchProceso});
        caea = c;
      });
    }
    r.Sobre = RespuestaWsfev1(op, [&](QXmlStreamWriter& x) {
      if (caea) EscribirCAEA(x, *caea);
      if (error) EscribirErroresWsfev1(x, *error);
    });
    r.Resultado = error ? TextoErroresWsfev1(*error)
                        : QStringLiteral("periodo %1 orden %2: CAEA %3, vigente hasta %4")
                              .arg(periodo)
                              .arg(orden)
                              .arg(caea->Codigo, caea->FchVigHasta);
    return r;
  }

  // Has to come before the reading below, which expects the body of FECAEARegInformativo and no
  // other.
  if (op != QLatin1String("FECAEARegInformativo"))
    throw TFallaSoap{QStringLiteral("soap:Server"), QStringLiteral("afip-local todavía no atiende %1").arg(op), {}};

  const TPedidoWsfev1 pedido = LeerPedidoWsfev1(*p.Elemento, QStringLiteral("FeCAEARegInfReq"), true);
  const qint64 ptoVta = pedido.PtoVta;
  const qint64 tipo = pedido.CbteTipo;

  qint64 cuit = 0;
  std::optional<TErrorAfip> error = p.ErroresPedidos;
  if (!error) error = ValidarAuthWsfev1(*Bd, pedido.Auth, AhoraMs(), cuit);
  // Besides limiting the request, this guarantees that Detalles has an element for the front()
  // below.
  if (!error && (pedido.Detalles.size() != 1 || pedido.CantReg != 1))
    error = TErrorAfip{10000,
                       QStringLiteral("afip-local recibe un comprobante por pedido: CantReg 1 y un FECAEADetRequest.")};
  if (error) {
    r.Sobre = RespuestaWsfev1(op, [&](QXmlStreamWriter& x) { EscribirErroresWsfev1(x, *error); });
    r.Resultado = TextoErroresWsfev1(*error);
    return r;
  }

  const TDetalleWsfev1& d = pedido.Detalles.front();
  const QDateTime ahora = AhoraArgentina();
  const QString fchProceso = ahora.toString(QStringLiteral("yyyyMMddHHmmss"));
  // The date settled here is the one checked, stored and answered, so a request without CbteFch
  // counts as today's in Argentina throughout.
  const QString cbteFch = d.CbteFch.isEmpty() ? Fecha(ahora.date()) : d.CbteFch;
  QString resultado;
  QList<TErrorAfip> observaciones;
  // The number is checked and taken under the store's lock: two documents never get the same one.
  Bd->Exclusivo([&] {
    const qint64 ultimo = Bd->UltimoAutorizado(cuit, int(ptoVta), int(tipo));
    const auto anterior = ultimo > 0 ? Bd->Comprobante(cuit, int(ptoVta), int(tipo), ultimo) : std::nullopt;
    // The CUIT is part of the search, so a code issued to another CUIT counts as not granted.
    const auto caea = LeerCAEA(*Bd, QStringLiteral("cuit = ? AND caea = ?"), {cuit, d.CAEA});
    observaciones = Observaciones(d, tipo, ultimo, anterior ? anterior->CbteFch : QString(), cbteFch, caea);
    // Returning here stores nothing and leaves the programmed results untouched: only a document
    // that passes its checks uses one up.
    if (!observaciones.isEmpty()) {
      resultado = QStringLiteral("R");
      return;
    }
    // Inside this if, pedido is the programmed result and hides the request of the same name; d
    // still refers to the request's detail. The document isn't stored, so its number remains the
    // next one expected.
    if (const auto pedido = TomarResultadoCAEA(*this); pedido && *pedido != QLatin1String("A")) {
      resultado = *pedido;
      observaciones << TErrorAfip{10217,
                                  QStringLiteral("El comprobante no pudo informarse en este momento (afip-local).")};
      return;
    }
    resultado = QStringLiteral("A");
    TComprobanteAfip k = ComprobanteWsfev1(d, cuit, ptoVta, tipo, cbteFch);
    k.CodAutorizacion = d.CAEA;
    k.EmisionTipo = QStringLiteral("CAEA");
    // caea can be dereferenced because a missing code gives observation 10020, and the function
    // would have returned above.
    k.FchVto = caea->FchVigHasta;
    k.FchProceso = fchProceso;
    // Must stay in the same Exclusivo as the reading of ultimo; otherwise another request could
    // take the same number in between.
    Bd->GuardarComprobante(k);
  });

  r.Sobre = RespuestaWsfev1(op, [&](QXmlStreamWriter& x) {
    EscribirCabeceraWsfev1(x, cuit, ptoVta, tipo, fchProceso, resultado);
    x.writeStartElement(QStringLiteral("FeDetResp"));
    x.writeStartElement(QStringLiteral("FECAEADetResponse"));
    // The header carries the programmed result as it is, such as "P", but the detail knows only
    // "A" and "R", so whatever isn't "A" becomes "R" there.
    EscribirDetalleWsfev1(x, d, cbteFch, resultado == QLatin1String("A") ? resultado : QStringLiteral("R"),
                          observaciones);
    x.writeTextElement(QStringLiteral("CAEA"), d.CAEA);
    x.writeEndElement();
    x.writeEndElement();
  });

  r.Resultado = QStringLiteral("PtoVta %1, CbteTipo %2, CbteNro %3: %4 CAEA %5")
                    .arg(ptoVta)
                    .arg(tipo)
                    .arg(d.CbteDesde)
                    .arg(resultado, d.CAEA);
  r.Resultado += TextoObservacionesWsfev1(observaciones);
  return r;
}
