// WSFEv1's CAEA operations: FECAEASolicitar issues a fortnight's code once, FECAEAConsultar answers
// it (nothing until it was issued), and FECAEARegInformativo takes a document numbered under it,
// checked as the authority checks it (the code and its validity, the number, the date order, the
// sums of the amounts) and stored beside the CAE documents, so that FECompUltimoAutorizado
// follows it and FECompConsultar answers it, across restarts too. The codes live in the table
// "caea" of the store.

#include "tools/afip-local/wsfev1.h"

#include "data/reloj.h"

#include <QCryptographicHash>
#include <QDate>
#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace {

constexpr double kTolerancia = 0.01 + 1e-9;

// The authority's clock: Argentina, whatever the time zone the fake runs in.
QDateTime AhoraArgentina() { return Ahora().toOffsetFromUtc(-3 * 3600); }

QString Fecha(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }

bool EsTipoC(qint64 tipo) { return tipo == 11 || tipo == 12 || tipo == 13; }

QString TextoImporte(double valor) {
  char b[64];
  const auto r = std::to_chars(b, b + sizeof b, valor, std::chars_format::fixed, 2);
  return QString::fromLatin1(b, int(r.ptr - b));
}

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

std::optional<TCAEA> LeerCAEA(TBaseAfip& bd, const QString& condicion, const std::vector<QVariant>& valores) {
  const auto f = bd.Consultar(QStringLiteral("SELECT periodo, orden, caea, fchvigdesde, fchvighasta, fchtopeinf,"
                                             " fchproceso FROM caea WHERE ") +
                                  condicion,
                              valores);
  if (f.empty()) return std::nullopt;
  TCAEA c;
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
  const QByteArray clave = QStringLiteral("caea/%1/%2/%3").arg(cuit).arg(periodo).arg(orden).toLatin1();
  const QByteArray h = QCryptographicHash::hash(clave, QCryptographicHash::Sha256);
  quint64 n = 0;
  for (int i = 0; i < 8; ++i) n = (n << 8) | quint8(h[i]);
  return QStringLiteral("3") + QStringLiteral("%1").arg(n % 10000000000000ULL, 13, 10, QLatin1Char('0'));
}

// The first and last day of a fortnight; invalid dates for a period that is no yyyymm.
std::pair<QDate, QDate> DiasQuincena(qint64 periodo, qint64 orden) {
  const QDate primero(int(periodo / 100), int(periodo % 100), 1);
  if (!primero.isValid() || periodo < 200001 || periodo > 209912) return {};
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

// --- FECAEARegInformativo's detail -----------------------------------------------------------------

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

struct TDetalleCAEA {
  qint64 Concepto = 0, DocTipo = 0, DocNro = 0, CbteDesde = 0, CbteHasta = 0;
  QString CbteFch, MonId, MonCotiz, CAEA, CbteFchHsGen;
  TImporte ImpTotal, ImpTotConc, ImpNeto, ImpOpEx, ImpTrib, ImpIVA;
  bool ConIva = false;
  double SumaBaseIva = 0, SumaImporteIva = 0, SumaTributos = 0;
};

// FECAEADetRequest in schema order: FECAEDetRequest's elements, then CAEA and CbteFchHsGen.
TDetalleCAEA LeerDetalle(const TNodoXml& nodo) {
  const QString& ns = EspacioWsfev1();
  TLectorElementos l(nodo, ns);
  TDetalleCAEA d;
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
  l.Entero(QStringLiteral("CondicionIVAReceptorId"), false);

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
      e.Entero(QStringLiteral("Id"));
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
  d.CAEA = l.Texto(QStringLiteral("CAEA"), false);
  d.CbteFchHsGen = l.Texto(QStringLiteral("CbteFchHsGen"), false);
  l.Fin();
  return d;
}

bool Iguales(double a, double b) { return std::fabs(a - b) <= kTolerancia; }

// The authority's observations on an informed document it refuses; none when it passes.
QList<TErrorAfip> Observaciones(const TDetalleCAEA& d, qint64 tipo, qint64 ultimo, const QString& fechaUltimo,
                                const QString& cbteFch, const std::optional<TCAEA>& caea) {
  QList<TErrorAfip> o;
  if (!caea) o << TErrorAfip{10020, QStringLiteral("El CAEA %1 no fue otorgado a la CUIT emisora.").arg(d.CAEA)};
  else if (cbteFch < caea->FchVigDesde || cbteFch > caea->FchVigHasta)
    o << TErrorAfip{10018,
                    QStringLiteral("La fecha del comprobante (CbteFch) %1 debe estar comprendida en la vigencia del "
                                   "CAEA, del %2 al %3.")
                        .arg(cbteFch, caea->FchVigDesde, caea->FchVigHasta)};
  if (d.CbteDesde != ultimo + 1 || d.CbteHasta != d.CbteDesde)
    o << TErrorAfip{10016, QStringLiteral("El numero del comprobante no se corresponde con el proximo a informar. "
                                          "Consultar metodo FECompUltimoAutorizado. Próximo: %1.")
                               .arg(ultimo + 1)};
  if (!fechaUltimo.isEmpty() && cbteFch < fechaUltimo)
    o << TErrorAfip{10017, QStringLiteral("La fecha del comprobante (CbteFch) debe ser mayor o igual a la del último "
                                          "comprobante autorizado o informado para el punto de venta y tipo (%1).")
                               .arg(fechaUltimo)};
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
    return o;
  }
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

std::optional<QString> TomarResultadoCAEA(TAfipLocal::TEstado& e) {
  std::lock_guard<std::mutex> g(e.Cerrojo);
  if (e.ResultadosCAEA.empty()) return std::nullopt;
  const QString r = e.ResultadosCAEA.front().first;
  if (--e.ResultadosCAEA.front().second <= 0) e.ResultadosCAEA.erase(e.ResultadosCAEA.begin());
  return r;
}

}  // namespace

void TAfipLocal::ResponderResultadoCAEA(const QString& resultado, int veces) {
  if (veces <= 0) return;
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  m_estado->ResultadosCAEA.emplace_back(resultado, veces);
}

TRespuestaAfip TAfipLocal::TEstado::Wsfev1CAEA(TPeticionAfip& p) {
  const QString& op = p.Operacion;
  const QString& ns = EspacioWsfev1();
  TLectorElementos l(*p.Elemento, ns);
  TRespuestaAfip r;
  CrearTablaCAEA(*Bd);

  if (op == QLatin1String("FECAEASolicitar") || op == QLatin1String("FECAEAConsultar")) {
    const bool solicitar = op == QLatin1String("FECAEASolicitar");
    const TNodoXml* auth = l.Opcional(QStringLiteral("Auth"));
    const qint64 periodo = l.Entero(QStringLiteral("Periodo"));
    const qint64 orden = l.Entero(QStringLiteral("Orden"));
    l.Fin();
    qint64 cuit = 0;
    std::optional<TErrorAfip> error = p.ErroresPedidos;
    if (!error) error = ValidarAuthWsfev1(*Bd, auth, AhoraMs(), cuit);
    const auto quincena = DiasQuincena(periodo, orden);
    const QDate desde = quincena.first, hasta = quincena.second;
    if (!error && !desde.isValid())
      error = TErrorAfip{15001, QStringLiteral("El campo Periodo (%1) debe ser un año y un mes, yyyymm.").arg(periodo)};
    if (!error && orden != 1 && orden != 2)
      error = TErrorAfip{15002, QStringLiteral("El campo Orden (%1) debe ser 1 o 2.").arg(orden)};

    std::optional<TCAEA> caea;
    const QDateTime ahora = AhoraArgentina();
    if (!error) {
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
          caea.reset();
          return;
        }
        // From five days before the fortnight begins until its last day.
        if (ahora.date() < desde.addDays(-5) || ahora.date() > hasta) {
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

  if (op != QLatin1String("FECAEARegInformativo"))
    throw TFallaSoap{QStringLiteral("soap:Server"), QStringLiteral("afip-local todavía no atiende %1").arg(op), {}};

  const TNodoXml* auth = l.Opcional(QStringLiteral("Auth"));
  const TNodoXml& pedido = l.Requerido(QStringLiteral("FeCAEARegInfReq"));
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
  std::vector<TDetalleCAEA> leidos;
  {
    TLectorElementos det(detalles, ns);
    for (const TNodoXml* d = det.Opcional(QStringLiteral("FECAEADetRequest")); d;
         d = det.Opcional(QStringLiteral("FECAEADetRequest")))
      leidos.push_back(LeerDetalle(*d));
    det.Fin();
  }

  qint64 cuit = 0;
  std::optional<TErrorAfip> error = p.ErroresPedidos;
  if (!error) error = ValidarAuthWsfev1(*Bd, auth, AhoraMs(), cuit);
  if (!error && (leidos.size() != 1 || cantReg != 1))
    error = TErrorAfip{10000,
                       QStringLiteral("afip-local recibe un comprobante por pedido: CantReg 1 y un FECAEADetRequest.")};
  if (error) {
    r.Sobre = RespuestaWsfev1(op, [&](QXmlStreamWriter& x) { EscribirErroresWsfev1(x, *error); });
    r.Resultado = TextoErroresWsfev1(*error);
    return r;
  }

  const TDetalleCAEA& d = leidos.front();
  const QDateTime ahora = AhoraArgentina();
  const QString fchProceso = ahora.toString(QStringLiteral("yyyyMMddHHmmss"));
  const QString cbteFch = d.CbteFch.isEmpty() ? Fecha(ahora.date()) : d.CbteFch;
  QString resultado;
  QList<TErrorAfip> observaciones;
  // The number is checked and taken under the store's lock: two documents never get the same one.
  Bd->Exclusivo([&] {
    const qint64 ultimo = Bd->UltimoAutorizado(cuit, int(ptoVta), int(tipo));
    const auto anterior = ultimo > 0 ? Bd->Comprobante(cuit, int(ptoVta), int(tipo), ultimo) : std::nullopt;
    const auto caea = LeerCAEA(*Bd, QStringLiteral("cuit = ? AND caea = ?"), {cuit, d.CAEA});
    observaciones = Observaciones(d, tipo, ultimo, anterior ? anterior->CbteFch : QString(), cbteFch, caea);
    if (!observaciones.isEmpty()) {
      resultado = QStringLiteral("R");
      return;
    }
    if (const auto pedido = TomarResultadoCAEA(*this); pedido && *pedido != QLatin1String("A")) {
      resultado = *pedido;
      observaciones << TErrorAfip{10217,
                                  QStringLiteral("El comprobante no pudo informarse en este momento (afip-local).")};
      return;
    }
    resultado = QStringLiteral("A");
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
    k.CodAutorizacion = d.CAEA;
    k.EmisionTipo = QStringLiteral("CAEA");
    k.FchVto = caea->FchVigHasta;
    k.FchProceso = fchProceso;
    Bd->GuardarComprobante(k);
  });

  r.Sobre = RespuestaWsfev1(op, [&](QXmlStreamWriter& x) {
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
    x.writeStartElement(QStringLiteral("FECAEADetResponse"));
    x.writeTextElement(QStringLiteral("Concepto"), TextoEntero(d.Concepto));
    x.writeTextElement(QStringLiteral("DocTipo"), TextoEntero(d.DocTipo));
    x.writeTextElement(QStringLiteral("DocNro"), TextoEntero(d.DocNro));
    x.writeTextElement(QStringLiteral("CbteDesde"), TextoEntero(d.CbteDesde));
    x.writeTextElement(QStringLiteral("CbteHasta"), TextoEntero(d.CbteHasta));
    x.writeTextElement(QStringLiteral("CbteFch"), cbteFch);
    x.writeTextElement(QStringLiteral("Resultado"), resultado == QLatin1String("A") ? resultado : QStringLiteral("R"));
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
    x.writeTextElement(QStringLiteral("CAEA"), d.CAEA);
    x.writeEndElement();
    x.writeEndElement();
  });

  QStringList codigos;
  for (const TErrorAfip& o : observaciones) codigos << TextoEntero(o.Codigo);
  r.Resultado = QStringLiteral("PtoVta %1, CbteTipo %2, CbteNro %3: %4 CAEA %5")
                    .arg(ptoVta)
                    .arg(tipo)
                    .arg(d.CbteDesde)
                    .arg(resultado, d.CAEA);
  if (!codigos.isEmpty()) r.Resultado += QStringLiteral(" observaciones ") + codigos.join(QStringLiteral(", "));
  return r;
}
