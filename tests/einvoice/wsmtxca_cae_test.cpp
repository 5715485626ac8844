// The itemised CAE request against the fake authority in process: a sale's lines become a WSMTXCA
// document that the fake checks (its ticket, its number, its sums) and authorises, read back as
// the builder's result. What was sent is read from the log's copy of the request, which carries
// no token or sign.
#include "einvoice/AFIPConnectorStandalone.h"
#include "einvoice/ucae.h"
#include "einvoice/ucae_wsmtxca.h"
#include "platform/memtable.h"
#include "tests/support/sesion_afip_prueba.h"
#include "tests/support/textos_gtest.h"

#include <QDomDocument>

namespace {

// One sale line whose defaults agree with each other: a net of 100 at 21 % gives a price of 121
// for one unit. Nothing recomputes a field when another changes, so a test that alters the rate or
// the quantity must also set the price or the net if it wants the sums to hold.
struct TRenglonMtx {
  double rPorcIVA = 21;
  // Net of the whole line, without VAT: DosPanes sets 200 here for two units.
  double rNeto = 100;
  // Price of one unit with VAT included, 100 * 1.21 by default.
  double rPrecioU = 121;
  double rCantidad = 1;
  double rDescuentos = 0;
  double rPromociones = 0;
  // Internal tax per unit: 7.5 on a line of two units is expected as a tribute of 15.00.
  double rValorImpInterno = 0;
  // Percentage taken on the line's net: 3 on a net of 200 is expected as a tribute of 6.00.
  double rPorcDGR = 0;
  QString sNombre = QStringLiteral("Pan");
  QString sCodProducto = QStringLiteral("P1");
  QString sEAN = QStringLiteral("7790001000011");
};

// The customer columns the builder reads to choose the receiver's document and VAT condition. With
// CUIT and document both left empty the request is refused before anything is sent.
struct TClienteMtx {
  QString sCUIT;
  QString sDocumento;
  QString sCondicionIVA = QStringLiteral("Consumidor Final");
};

// Has a CUIT with hyphens and no document, so a request that names this customer by CUIT must
// strip the hyphens first.
const TClienteMtx kInscripto{QStringLiteral("20-12345678-6"), QString(), QStringLiteral("Responsable Inscripto")};
// Has a document and no CUIT: it goes out as document type 96, and a credit note cannot be made
// for it.
const TClienteMtx kConDNI{QString(), QStringLiteral("12345678"), QStringLiteral("Consumidor Final")};

// Builds the in-memory table of lines that the builder takes in place of a real sale. The rows are
// added by position, so the two loops of field definitions and the values in AgregarFila must keep
// the same order: eight numbers, then the three texts.
std::unique_ptr<TMemTable> TablaRenglones(const std::vector<TRenglonMtx>& renglones) {
  auto t = std::make_unique<TMemTable>();
  for (const char* c :
       {"rPorcIVA", "rNeto", "rPrecioU", "rCantidad", "rDescuentos", "rPromociones", "rValorImpInterno", "rPorcDGR"})
    t->AddFieldDef(QLatin1String(c), TTipoCampo::Flotante);
  for (const char* c : {"sNombre", "sCodProducto", "sEAN"}) t->AddFieldDef(QLatin1String(c), TTipoCampo::Texto, 80);
  t->CreateTable();
  t->Open();
  for (const TRenglonMtx& r : renglones)
    t->AgregarFila({r.rPorcIVA, r.rNeto, r.rPrecioU, r.rCantidad, r.rDescuentos, r.rPromociones, r.rValorImpInterno,
                    r.rPorcDGR, r.sNombre, r.sCodProducto, r.sEAN});
  // The cursor is left on the last row on purpose of the check: the builder has to rewind for
  // itself, and CodigosDeIVAPorAlicuota expects all six of its lines in the request, in order.
  t->Last();
  return t;
}

// The customer as a table of one row, with the cursor on it. The values go by position, in the
// order of the three names below.
std::unique_ptr<TMemTable> TablaCliente(const TClienteMtx& c) {
  auto t = std::make_unique<TMemTable>();
  for (const char* n : {"sCUIT", "sDocumento", "sCondicionIVA"})
    t->AddFieldDef(QLatin1String(n), TTipoCampo::Texto, 80);
  t->CreateTable();
  t->Open();
  t->AgregarFila({c.sCUIT, c.sDocumento, c.sCondicionIVA});
  t->First();
  return t;
}

// Two lines of 121.00 at 21 %: gross 242.00, net 200.00, VAT 42.00.
TRenglonMtx DosPanes() {
  TRenglonMtx r;
  // This is a single line of two units. The price stays at the default 121 because it is per unit,
  // while the net is doubled by hand because it covers the line.
  r.rCantidad = 2;
  r.rNeto = 200;
  return r;
}

// The three outputs of a request, gathered so that Solicitar can return them. When the request
// raises, Solicitar returns nothing; tests that look at the outputs after an exception call
// SolicitarCAEWSMTXCA themselves with an object of their own.
struct TSolicitudMtx {
  QString Mensaje;
  bool Parcial = false;
  TFEResult Resultado;
};

// Adds to the fake session what the itemised request needs: a ticket limit high enough not to
// interfere, the WSMTXCA switch and an open session. Its helpers send a request, ask the fake for
// its last number and read back the logged XML.
class WsmtxcaCAE : public EntornoSesionAfip {
protected:
  void SetUp() override {
    EntornoSesionAfip::SetUp();
    // Saved before anything here can fail: googletest runs TearDown even when the assertion below
    // stops SetUp, and TearDown writes this value back to the global.
    m_maximo = rMontoMaximoTicket;
    rMontoMaximoTicket = 99999999;
    UsarWSMTXCA = true;
    // A fatal failure here keeps the test body from running without a session.
    ASSERT_TRUE(IniciarSesionFE());
  }
  void TearDown() override {
    rMontoMaximoTicket = m_maximo;
    EntornoSesionAfip::TearDown();
  }

  // One request of the document for point of sale 1; what it raises passes on.
  TSolicitudMtx Solicitar(const QString& tipo, const std::vector<TRenglonMtx>& renglones, const TClienteMtx& cliente,
                          int ultimo = 0, Currency percepcion = Currency(), const QString& dni = QString(),
                          int64_t asociado = 0) {
    // If the call below raises, this object is lost with the stack frame and the caller gets just
    // the exception.
    TSolicitudMtx s;
    const auto lineas = TablaRenglones(renglones);
    const auto c = TablaCliente(cliente);
    // The builder is given the last authorised number, not the one to use: with ultimo at 0 the
    // document goes out as number 1. A second request of the same type in a test therefore has to
    // pass the number already taken.
    SolicitarCAEWSMTXCA(s.Mensaje, s.Parcial, tipo, *lineas, *c, CbteTipoAFIP(tipo), 1, ultimo, false, asociado,
                        percepcion, dni, s.Resultado);
    return s;
  }
  // Counts authorisation requests that reached the fake. Taking it before and after a call shows
  // whether something was sent.
  int Pedidos() const { return Afip->Peticiones(QStringLiteral("autorizarComprobante")); }
  // Asks the fake through the client for the last number of that type. A failed query is recorded
  // without stopping the test, and the number in the result is still returned.
  int Ultimo(const QString& tipo) {
    const TFEConsultarUltimoAutorizadoResult r =
        ConsultarUltimoAutorizadoWSMTXCA(TokenFE(), SignFE(), 1, CUITEmpresaNumero(), tipo, true);
    EXPECT_TRUE(r.Exito) << r.MensajeError.toStdString();
    return r.CbteNro;
  }

  // The last request as the log keeps it.
  QDomDocument Enviado() const {
    QDomDocument doc;
    const QStringList textos = TextosDelLog();
    // Searched from the end because the log keeps growing during a test and earlier requests stay
    // in it. Read it right after the request of interest, before another one is sent.
    for (qsizetype i = textos.size() - 1; i >= 0; --i) {
      if (!textos[i].contains(QLatin1String("<ws:autorizarComprobanteRequest>"))) continue;
      // The log entry has to be the envelope alone, since the whole text is parsed as XML.
      EXPECT_TRUE(doc.setContent(textos[i]));
      break;
    }
    // With no request in the log the document is empty, so Valor gives an empty text and Valores
    // an empty list. A test that expects an element to be absent should also check one that is
    // present.
    return doc;
  }
  // The texts of every element of that name, in document order; under a parent of that name only
  // when one is given.
  static QStringList Valores(const QDomDocument& doc, const QString& nombre, const QString& padre = QString()) {
    QStringList v;
    // The parent filter matters for names used at several levels: codigo and importe appear both
    // under subtotalIVA and under otroTributo.
    const QDomNodeList l = doc.elementsByTagName(nombre);
    for (int i = 0; i < l.size(); ++i)
      if (padre.isEmpty() || l.at(i).parentNode().nodeName() == padre) v << l.at(i).toElement().text();
    return v;
  }
  // First match in document order, or an empty text when there is none. For names such as
  // codigoTipoComprobante, which the associated documents repeat, the first is the one in the
  // document's head.
  static QString Valor(const QDomDocument& doc, const QString& nombre) { return Valores(doc, nombre).value(0); }

  // The ticket limit found by SetUp, put back by TearDown.
  double m_maximo = 0;
};

}  // namespace

// The same sale as B and as A. Letter B shows the unit price with VAT, 121.00, and no importeIVA
// in the item; letter A shows the net price, 100.00, and importeIVA 42.00. The item total is
// 242.00 in both, and so are the head's amounts: 200.00 + 42.00.
TEST_F(WsmtxcaCAE, DosRenglonesIgualesEnFacturaByA) {
  const struct {
    const char* tipo;
    TClienteMtx cliente;
    const char* precio;
    // An empty list means that the element must be absent, not that it is zero.
    QStringList iva;
  } casos[] = {{"FCB", kConDNI, "121.00", {}}, {"FCA", kInscripto, "100.00", {QStringLiteral("42.00")}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    // Both rounds start from 0 because the fake numbers each document type on its own.
    const TSolicitudMtx s = Solicitar(QLatin1String(c.tipo), {DosPanes()}, c.cliente);
    EXPECT_TRUE(s.Resultado.Aprobado) << s.Resultado.MensajeError.toStdString() << s.Mensaje.toStdString();
    EXPECT_FALSE(s.Resultado.Error);
    EXPECT_FALSE(s.Parcial);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{14}$")).match(s.Resultado.CAE).hasMatch())
        << s.Resultado.CAE.toStdString();
    // The expiry comes back without dashes, unlike the dates inside the envelope.
    EXPECT_EQ(s.Resultado.CAEFchVto, QStringLiteral("20240520"));
    EXPECT_EQ(s.Resultado.Numero, 1);

    const QDomDocument d = Enviado();
    EXPECT_EQ(Valor(d, QStringLiteral("fechaEmision")), QStringLiteral("2024-05-10"));
    EXPECT_EQ(Valor(d, QStringLiteral("numeroComprobante")), QStringLiteral("1"));
    EXPECT_EQ(Valor(d, QStringLiteral("importeGravado")), QStringLiteral("200.00"));
    EXPECT_EQ(Valor(d, QStringLiteral("importeSubtotal")), QStringLiteral("200.00"));
    EXPECT_EQ(Valor(d, QStringLiteral("importeTotal")), QStringLiteral("242.00"));
    EXPECT_EQ(Valor(d, QStringLiteral("cantidad")), QStringLiteral("2.00"));
    EXPECT_EQ(Valor(d, QStringLiteral("precioUnitario")), QLatin1String(c.precio));
    EXPECT_EQ(Valores(d, QStringLiteral("importeIVA")), c.iva);
    EXPECT_EQ(Valor(d, QStringLiteral("importeItem")), QStringLiteral("242.00"));
    EXPECT_EQ(Valor(d, QStringLiteral("codigoCondicionIVA")), QStringLiteral("5"));
    // Filtered by parent, as the item also carries a codigo, that of the product.
    EXPECT_EQ(Valores(d, QStringLiteral("codigo"), QStringLiteral("subtotalIVA")), QStringList{QStringLiteral("5")});
    EXPECT_EQ(Valores(d, QStringLiteral("importe"), QStringLiteral("subtotalIVA")),
              QStringList{QStringLiteral("42.00")});
    EXPECT_EQ(Valor(d, QStringLiteral("codigoMtx")), QStringLiteral("7790001000011"));
    EXPECT_EQ(Valor(d, QStringLiteral("codigoUnidadMedida")), QStringLiteral("7"));
  }
  // Each authorised document moves the last number on.
  EXPECT_EQ(Ultimo(QStringLiteral("FCB")), 1);
  EXPECT_EQ(Ultimo(QStringLiteral("FCA")), 1);
  // No credit note was asked for, so its sequence has not moved.
  EXPECT_EQ(Ultimo(QStringLiteral("NCB")), 0);
  EXPECT_TRUE(EnLog(QStringLiteral("FE FCB-1-1")));
  EXPECT_TRUE(EnLog(QStringLiteral("FE IVA21: 42.00")));
}

// One line per rate, all with a net of 100, so each VAT subtotal in the request equals its rate.
TEST_F(WsmtxcaCAE, CodigosDeIVAPorAlicuota) {
  std::vector<TRenglonMtx> renglones;
  for (double tasa : {21.0, 10.5, 0.0, 27.0, 5.0, 2.5}) {
    TRenglonMtx r;
    r.rPorcIVA = tasa;
    // The price has to follow the rate: at 10.5 % it is 100 * 1.105 = 110.50, while the net keeps
    // its default 100.
    r.rPrecioU = 100 * (1 + tasa / 100);
    renglones.push_back(r);
  }
  const TSolicitudMtx s = Solicitar(QStringLiteral("FCB"), renglones, kConDNI);
  EXPECT_TRUE(s.Resultado.Aprobado) << s.Mensaje.toStdString();
  const QDomDocument d = Enviado();
  // Items keep the order of the sale's lines, whatever the order of the subtotals.
  EXPECT_EQ(Valores(d, QStringLiteral("codigoCondicionIVA")), (QStringList{"5", "4", "3", "6", "8", "9"}));
  // The subtotals by rate in the authority's order: 2.5, 5, 27, 21, 10.5, 0.
  EXPECT_EQ(Valores(d, QStringLiteral("codigo"), QStringLiteral("subtotalIVA")),
            (QStringList{"9", "8", "6", "5", "4", "3"}));
  // A rate of 0 % still gets its own subtotal, with amount 0.00.
  EXPECT_EQ(Valores(d, QStringLiteral("importe"), QStringLiteral("subtotalIVA")),
            (QStringList{"2.50", "5.00", "27.00", "21.00", "10.50", "0.00"}));
  EXPECT_TRUE(EnLog(QStringLiteral("FE IVA105: 10.50")));
  EXPECT_TRUE(EnLog(QStringLiteral("FE BASE Imponible IVA0: 100.00")));

  // Two rates only: 21 % first, then 10.5 %.
  renglones.resize(2);
  // The first request took number 1, so this one must pass 1 as the last number.
  Solicitar(QStringLiteral("FCB"), renglones, kConDNI, 1);
  EXPECT_EQ(Valores(Enviado(), QStringLiteral("codigo"), QStringLiteral("subtotalIVA")), (QStringList{"5", "4"}));
}

// Which document and VAT condition stand for the customer. A typed DNI goes before the customer's
// CUIT, a CUIT before the customer's document; the condition code depends on the customer's text
// and not on the document chosen.
TEST_F(WsmtxcaCAE, ElReceptor) {
  // The typed DNI of the third case has a letter O in the middle; since it is not a number,
  // 99999999 is sent in its place.
  const struct {
    const char* caso;
    TClienteMtx cliente;
    const char* dni;
    const char* tipo;
    const char* numero;
    const char* condicion;
  } casos[] = {
      {"CUIT de relleno de consumidor final", {"20111111112", "", "Consumidor Final"}, "", "80", "20111111112", "5"},
      {"el DNI tipeado gana", kInscripto, "30111222", "96", "30111222", "1"},
      {"un DNI tipeado que no es número", kInscripto, "3O1", "96", "99999999", "1"},
      {"documento del cliente", kConDNI, "", "96", "12345678", "5"},
      {"exento", {"30-54666666-9", "", "Exento"}, "", "80", "30546666669", "4"},
      {"juridico", {"30500000003", "", "Juridico"}, "", "80", "30500000003", "1"},
  };
  // Carried from one approval to the next, as all the cases share the FCB sequence and the fake
  // refuses a number out of order.
  int ultimo = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const TSolicitudMtx s =
        Solicitar(QStringLiteral("FCB"), {TRenglonMtx()}, c.cliente, ultimo, Currency(), QLatin1String(c.dni));
    EXPECT_TRUE(s.Resultado.Aprobado) << s.Mensaje.toStdString();
    ultimo = s.Resultado.Numero;
    const QDomDocument d = Enviado();
    EXPECT_EQ(Valor(d, QStringLiteral("codigoTipoDocumento")), QLatin1String(c.tipo));
    EXPECT_EQ(Valor(d, QStringLiteral("numeroDocumento")), QLatin1String(c.numero));
    EXPECT_EQ(Valor(d, QStringLiteral("condicionIVAReceptor")), QLatin1String(c.condicion));
  }

  // Neither a valid CUIT nor a document of four characters: nothing is sent.
  const int antes = Pedidos();
  // The second customer fails on both counts: for 20-12345678 the modulo 11 check digit is 6, not
  // 0, and its document has three characters.
  for (const TClienteMtx& c : {TClienteMtx{}, TClienteMtx{QStringLiteral("20123456780"), QStringLiteral("123"), {}}}) {
    try {
      Solicitar(QStringLiteral("FCB"), {TRenglonMtx()}, c, ultimo);
      // Records the failure and goes on, so the other customer is tried as well.
      ADD_FAILURE() << "se esperaba EErrorCliente";
    } catch (const EErrorCliente& e) {
      EXPECT_EQ(e.Mensaje(), QStringLiteral("El cliente no tiene configurado CUIT / DNI."));
    }
  }
  EXPECT_EQ(Pedidos(), antes);
}

TEST_F(WsmtxcaCAE, FacturaCYNetoMinimo) {
  // An FCC: no VAT subtotals and no other tributes; the whole total as the net.
  TRenglonMtx conIIBB;
  // 3 % of the net of 100 adds 3.00, which gives the total 100 + 21 + 3 = 124.00.
  conIIBB.rPorcDGR = 3;
  TSolicitudMtx s = Solicitar(QStringLiteral("FCC"), {conIIBB}, kConDNI);
  EXPECT_TRUE(s.Resultado.Aprobado) << s.Mensaje.toStdString();
  QDomDocument d = Enviado();
  EXPECT_EQ(Valor(d, QStringLiteral("importeTotal")), QStringLiteral("124.00"));
  EXPECT_EQ(Valor(d, QStringLiteral("importeGravado")), QStringLiteral("124.00"));
  EXPECT_TRUE(Valores(d, QStringLiteral("arraySubtotalesIVA")).isEmpty());
  EXPECT_TRUE(Valores(d, QStringLiteral("arrayOtrosTributos")).isEmpty());

  // A net of 0.05: net, VAT and tributes become the total, 0 and 0.
  TRenglonMtx centavos;
  // 0.05 * 1.21 = 0.0605, so the price and the net agree before rounding.
  centavos.rPrecioU = 0.0605;
  centavos.rNeto = 0.05;
  // The last number is 0 again because the FCC above did not move the FCB sequence.
  s = Solicitar(QStringLiteral("FCB"), {centavos}, kConDNI);
  EXPECT_TRUE(s.Resultado.Aprobado) << s.Mensaje.toStdString();
  d = Enviado();
  EXPECT_EQ(Valor(d, QStringLiteral("importeGravado")), Valor(d, QStringLiteral("importeTotal")));
  EXPECT_TRUE(EnLog(QStringLiteral("FE Neto: ") + Valor(d, QStringLiteral("importeTotal"))));
  EXPECT_TRUE(EnLog(QStringLiteral("FE ImpTrib: 0.00")));
}

// An NCB, type 8, points to its invoice as type 6, the FCB, with the number given in asociado.
TEST_F(WsmtxcaCAE, LaNotaDeCreditoRefiereSuFactura) {
  const TSolicitudMtx s = Solicitar(QStringLiteral("NCB"), {TRenglonMtx()}, kInscripto, 0, Currency(), QString(), 15);
  EXPECT_TRUE(s.Resultado.Aprobado) << s.Mensaje.toStdString();
  const QDomDocument d = Enviado();
  const QString a = QStringLiteral("comprobanteAsociado");
  EXPECT_EQ(Valores(d, QStringLiteral("codigoTipoComprobante"), a), QStringList{QStringLiteral("6")});
  // The invoice's point of sale is taken from the global idPV, not from the point of sale 1 passed
  // for the note.
  EXPECT_EQ(Valores(d, QStringLiteral("numeroPuntoVenta"), a), QStringList{QString::number(idPV)});
  EXPECT_EQ(Valores(d, QStringLiteral("numeroComprobante"), a), QStringList{QStringLiteral("15")});
  EXPECT_EQ(Valor(d, QStringLiteral("codigoTipoComprobante")), QStringLiteral("8"));

  // A customer without CUIT: the note cannot name its invoice, nothing is sent.
  const int antes = Pedidos();
  EXPECT_THROW(Solicitar(QStringLiteral("NCB"), {TRenglonMtx()}, kConDNI, 1, Currency(), QString(), 15), EErrorCliente);
  EXPECT_EQ(Pedidos(), antes);
}

// The perception is informed for letter A from 3000.00 upwards and left out of the total below
// that. DesdeBruto takes ten-thousandths: 29999900 is 2999.99. With the default line, a perception
// of 3000.00 gives 121.00 + 3000.00 = 3121.00.
TEST_F(WsmtxcaCAE, OtrosTributosYLaPercepcionDesdeTresMil) {
  const struct {
    const char* caso;
    const char* tipo;
    Currency percepcion;
    TRenglonMtx renglon;
    QStringList codigos, importes;
    const char* total;
  } casos[] = {
      {"FCA 2999.99", "FCA", Currency::DesdeBruto(29999900), TRenglonMtx(), {}, {}, "121.00"},
      {"FCA 3000.00", "FCA", Currency(3000), TRenglonMtx(), {"9"}, {"3000.00"}, "3121.00"},
      {"NCA 3000.01", "NCA", Currency::DesdeBruto(30000100), TRenglonMtx(), {"9"}, {"3000.01"}, "3121.01"},
      {"FCB nunca", "FCB", Currency(5000), TRenglonMtx(), {}, {}, "121.00"},
      {"internos e IIBB",
       "FCA",
       Currency(),
       [] {
         // Two units at 7.50 of internal tax are 15.00 and 3 % of 200.00 is 6.00: the total is 200
         // + 42 + 15 + 6 = 263.00.
         TRenglonMtx r = DosPanes();
         r.rValorImpInterno = 7.5;
         r.rPorcDGR = 3;
         return r;
       }(),
       {"4", "2"},
       {"15.00", "6.00"},
       "263.00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const QString tipo = QLatin1String(c.tipo);
    // The last number is asked anew in each round because FCA appears in several cases and NCA and
    // FCB have sequences of their own.
    const TSolicitudMtx s = Solicitar(tipo, {c.renglon}, kInscripto, Ultimo(tipo), c.percepcion, QString(), 3);
    // The fake checks that the total is the subtotal plus the VAT and the tributes.
    EXPECT_TRUE(s.Resultado.Aprobado) << s.Mensaje.toStdString();
    const QDomDocument d = Enviado();
    EXPECT_EQ(Valores(d, QStringLiteral("codigo"), QStringLiteral("otroTributo")), c.codigos);
    EXPECT_EQ(Valores(d, QStringLiteral("importe"), QStringLiteral("otroTributo")), c.importes);
    EXPECT_EQ(Valor(d, QStringLiteral("importeTotal")), QLatin1String(c.total));
    // Tributes raise the total but stay out of the taxed amount and the subtotal.
    EXPECT_EQ(Valor(d, QStringLiteral("importeGravado")), Valor(d, QStringLiteral("importeSubtotal")));
  }
  // The base of every tribute: internal taxes + net + perception + IIBB.
  EXPECT_EQ(Valores(Enviado(), QStringLiteral("baseImponible")), (QStringList{"221.00", "221.00"}));
  // 6.98 is 15.00 as a percentage of 215.00, the net plus the internal taxes.
  EXPECT_TRUE(EnLog(QStringLiteral("FE OtrosTribAlic (Interno): 6.98")));
  EXPECT_TRUE(EnLog(QStringLiteral("FE OtrosTribAlic (Otras Percepciones)): Valor no definido")));
}

TEST_F(WsmtxcaCAE, LoQueNoSeEnvia) {
  // A rate the authority does not know.
  TRenglonMtx doce;
  // One line with an unknown rate is enough to stop the whole request, although the line before it
  // is valid.
  doce.rPorcIVA = 12;
  try {
    Solicitar(QStringLiteral("FCB"), {TRenglonMtx(), doce}, kConDNI);
    ADD_FAILURE() << "se esperaba EErrorFEOthers";
  } catch (const EErrorFEOthers& e) {
    EXPECT_EQ(e.Mensaje(), QStringLiteral("La alícuota de IVA 12 % no es válida para la Factura Electrónica."));
  }
  // A total at the maximum.
  rMontoMaximoTicket = 242;
  // The limit is now exactly the total of DosPanes, 242.00, which shows that reaching it already
  // counts as exceeding it.
  TSolicitudMtx s;
  // Set beforehand so that the check after the exception proves the builder clears the result
  // before it raises.
  s.Resultado.Aprobado = true;
  try {
    const auto lineas = TablaRenglones({DosPanes()});
    const auto c = TablaCliente(kConDNI);
    // Called without the helper so that s outlives the exception. 6 is the type of an FCB.
    SolicitarCAEWSMTXCA(s.Mensaje, s.Parcial, QStringLiteral("FCB"), *lineas, *c, 6, 1, 0, false, 0, Currency(),
                        QString(), s.Resultado);
    ADD_FAILURE() << "se esperaba EErrorMontoExcedido";
  } catch (const EErrorMontoExcedido& e) {
    EXPECT_EQ(e.Mensaje(), QStringLiteral("El total de la factura electronica, supera el monto maximo configurado."));
  }
  EXPECT_FALSE(s.Resultado.Aprobado);
  // Neither of the two requests got as far as the fake.
  EXPECT_EQ(Pedidos(), 0);
}

TEST_F(WsmtxcaCAE, ObservacionesRechazosYFallas) {
  // Approved with an observation that mentions a fault: the CAE stays.
  Afip->ResponderResultadoMTXCA(QStringLiteral("O"), QStringLiteral("Fault en el domicilio del receptor"));
  // Takes number 1, on which the rest of the test builds.
  TSolicitudMtx s = Solicitar(QStringLiteral("FCB"), {TRenglonMtx()}, kConDNI);
  EXPECT_TRUE(s.Resultado.Aprobado);
  EXPECT_TRUE(s.Parcial);
  EXPECT_EQ(s.Resultado.CAE.size(), 14);
  // An observation is written with a leading space and asterisk, which sets it apart from an
  // error's line.
  EXPECT_EQ(s.Mensaje, QStringLiteral(" *31 : Fault en el domicilio del receptor\r\n"));

  // Refused: raised, with the result as cleared and the next number.
  Afip->ResponderResultadoMTXCA(QStringLiteral("R"), QStringLiteral("Receptor inexistente"));
  // Starts afresh so that the CAE of the approval above cannot hide in the result.
  s = TSolicitudMtx{};
  try {
    const auto lineas = TablaRenglones({TRenglonMtx()});
    const auto c = TablaCliente(kConDNI);
    // With 1 as the last number the refused document is number 2, and the result keeps that number
    // although no CAE was given.
    SolicitarCAEWSMTXCA(s.Mensaje, s.Parcial, QStringLiteral("FCB"), *lineas, *c, 6, 1, 1, false, 0, Currency(),
                        QString(), s.Resultado);
    ADD_FAILURE() << "se esperaba el rechazo";
  } catch (const EDocumentoRechazado& e) {
    EXPECT_EQ(e.Mensaje(), QStringLiteral("Rechazado: 1599 : Receptor inexistente\r\n"));
  }
  // The output text has the word Error in front of what the exception carries.
  EXPECT_EQ(s.Mensaje, QStringLiteral("Error Rechazado: 1599 : Receptor inexistente\r\n"));
  EXPECT_FALSE(s.Resultado.Aprobado);
  EXPECT_EQ(s.Resultado.Numero, 2);
  EXPECT_TRUE(s.Resultado.CAE.isEmpty());

  // A number that is not the next one is refused by the authority.
  EXPECT_THROW(Solicitar(QStringLiteral("FCB"), {TRenglonMtx()}, kConDNI, 0), EDocumentoRechazado);
  // The call above passed 0 as the last number and so asked for number 1 a second time.
  EXPECT_TRUE(EnLog(QStringLiteral("FE RECHAZADA: 1503 : ")));

  // A letter the client does not know, and a fault: returned, not raised, without approval.
  Afip->ResponderResultadoMTXCA(QStringLiteral("X"));
  // The last number is still 1, since the refusals used none up.
  s = Solicitar(QStringLiteral("FCB"), {TRenglonMtx()}, kConDNI, 1);
  EXPECT_FALSE(s.Resultado.Aprobado);
  EXPECT_EQ(s.Resultado.MensajeError, QStringLiteral("Unknown result code: X"));
  Afip->ResponderFalla(QStringLiteral("soap:Server"), QStringLiteral("Error interno & reintente"), 1,
                       QStringLiteral("autorizarComprobante"));
  s = Solicitar(QStringLiteral("FCB"), {TRenglonMtx()}, kConDNI, 1);
  EXPECT_FALSE(s.Resultado.Aprobado);
  EXPECT_TRUE(s.Resultado.Error);
  // The ampersand comes back as plain text after travelling escaped in the fault's XML.
  EXPECT_EQ(s.Resultado.MensajeError, QStringLiteral("AFIP SOAP Fault: Error interno & reintente"));
  EXPECT_EQ(s.Mensaje, s.Resultado.MensajeError);
  // Of the five requests only the first was authorised, so the sequence stands at 1.
  EXPECT_EQ(Ultimo(QStringLiteral("FCB")), 1);
}

// Goes through the driver's entry points instead of the WSMTXCA functions: it takes the last
// number, asks for the CAE, and then checks that the authority holds the same document.
TEST_F(WsmtxcaCAE, ElCaminoDelHiloDeFacturaElectronica) {
  // As the e-invoice worker does it: the last number, the CAE through the driver, the document.
  TFEConsultarUltimoAutorizadoResult ultimo;
  TAFIPFEv1::UltimoComprobanteAutorizado(TokenFE(), SignFE(), CUITEmpresaNumero(), 1, QStringLiteral("FCB"), ultimo);
  ASSERT_TRUE(ultimo.Exito);
  EXPECT_EQ(ultimo.CbteNro, 0);

  const auto lineas = TablaRenglones({DosPanes()});
  const auto cliente = TablaCliente(kInscripto);
  // An approval with observations carries its CAE, and the driver lets it pass.
  Afip->ResponderResultadoMTXCA(QStringLiteral("O"));
  TFEResult r;
  // The customer has a valid CUIT, but the typed DNI is passed too and is the one expected in the
  // request.
  ASSERT_NO_THROW(SolicitarCAE(QStringLiteral("FCB"), *lineas, *cliente, 6, 1, ultimo.CbteNro, false, 0, Currency(),
                               QStringLiteral("30111222"), r));
  EXPECT_TRUE(r.Aprobado);
  EXPECT_EQ(r.Numero, 1);
  EXPECT_EQ(r.CAE.size(), 14);
  EXPECT_EQ(r.CAEFchVto, QStringLiteral("20240520"));
  EXPECT_EQ(Valor(Enviado(), QStringLiteral("numeroDocumento")), QStringLiteral("30111222"));

  // Asked again to see that the approval with observations moved the sequence from 0 to 1.
  TAFIPFEv1::UltimoComprobanteAutorizado(TokenFE(), SignFE(), CUITEmpresaNumero(), 1, QStringLiteral("FCB"), ultimo);
  EXPECT_EQ(ultimo.CbteNro, 1);
  TFEConsultarComprobanteResult c;
  TAFIPFEv1::ConsultarComprobante(TokenFE(), SignFE(), CUITEmpresaNumero(), 1, 6, 1, c);
  EXPECT_TRUE(c.Exito);
  // The CAE handed to the caller must be the one the authority keeps for that document.
  EXPECT_EQ(c.CodAutorizacion, r.CAE);
  EXPECT_EQ(c.ImpTotal, QStringLiteral("242.00"));

  // A refusal reaches the caller as the client raised it.
  Afip->ResponderResultadoMTXCA(QStringLiteral("R"), QStringLiteral("Receptor inexistente"));
  // The same tables serve for a second request, now with 1 as the last number.
  EXPECT_THROW(SolicitarCAE(QStringLiteral("FCB"), *lineas, *cliente, 6, 1, 1, false, 0, Currency(), QString(), r),
               EDocumentoRechazado);
}
