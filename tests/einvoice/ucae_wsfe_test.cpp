// The CAE of a sale through WSFEv1 against the fake authority in process: the request the driver
// sends (read back from the wire, each one well formed for xmllint), the fake's sum rules, and
// every outcome of the answer as the caller sees it.
#include "einvoice/ucae.h"

#include "data/ganchos.h"
#include "tests/support/pedido_fe_prueba.h"
#include "tests/support/textos_gtest.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <thread>

namespace {

// Written with hyphens as a customer record may hold it; the request carries only the digits,
// 20123456786.
const QString kCuitCliente = QStringLiteral("20-12345678-6");

// Captures the dialogs through the message hook, so that a test can run without a user and then
// read what would have been shown. It also holds the company's RG 4520 flag at off, because that
// flag adds an element to the request.
class UcaeWsfe : public EntornoPedidoFE {
protected:
  UcaeWsfe() : EntornoPedidoFE(QStringLiteral("FECAESolicitar")) {}

  void SetUp() override {
    EntornoPedidoFE::SetUp();
    m_rg4520 = bUtilizarRG4520;
    bUtilizarRG4520 = false;
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      // Title and text are joined into one string, so a test can compare a whole dialog at once.
      Dialogos << s.Titulo + QStringLiteral(" | ") + s.Texto;
      // Holds the thread of the latest dialog only. The hook runs in whichever thread shows the
      // message, which is what the worker test needs to know.
      EnPrincipal = QThread::currentThread() == QCoreApplication::instance()->thread();
      return TBoton::Ok;
    });
  }
  void TearDown() override {
    // The hook's lambda captures this fixture, so it has to be removed before the object goes
    // away.
    InstalarGanchoMensaje({});
    bUtilizarRG4520 = m_rg4520;
    EntornoPedidoFE::TearDown();
  }

  // One SolicitarCAE as the worker calls it, without dialogs unless asked.
  TFEResult Solicitar(const QString& tipo, TRenglonesFE& renglones, TClienteFE& cliente, int32_t ultimo = 0,
                      double percepcion = 0, const QString& documento = QString(), int64_t asociado = 0,
                      bool mensajes = false) {
    // The record is local and is returned only on success. A test that must look at it after an
    // exception calls SolicitarCAE directly with its own.
    TFEResult r;
    // The point of sale is fixed at 1. ultimo is the last number authorised for that type, and the
    // document takes the one after it: 0 asks for number 1.
    SolicitarCAE(tipo, renglones, cliente, CbteTipoAFIP(tipo), 1, ultimo, mensajes, asociado,
                 Currency::DesdeDouble(percepcion), documento, r);
    // SolicitarCAE opens the session itself, so the token and signature are read after it. When it
    // throws, neither of these lines runs.
    Secreto(TokenFE());
    Secreto(SignFE());
    return r;
  }

  QStringList Dialogos;
  // Atomic because the hook could write it from a worker thread while the test reads it from the
  // main one.
  std::atomic<bool> EnPrincipal{false};

private:
  bool m_rg4520 = false;
};

}  // namespace

TEST_F(UcaeWsfe, FacturaBConDosAlicuotasAutorizada) {
  TRenglonesFE renglones;
  // 100 at 21 % gives 21.00 and 50 at 10.5 % gives 5.25, so the net is 150.00, the VAT 26.25 and
  // the total 176.25.
  renglones.Agregar(21, 100).Agregar(10.5, 50);
  TClienteFE cliente(kCuitCliente, QString(), QStringLiteral("Consumidor Final"));
  const TFEResult r = Solicitar(QStringLiteral("FCB"), renglones, cliente);
  EXPECT_TRUE(r.Aprobado);
  EXPECT_FALSE(r.Error);
  EXPECT_EQ(r.Numero, 1);
  EXPECT_EQ(r.CAE.size(), 14);
  EXPECT_TRUE(std::all_of(r.CAE.begin(), r.CAE.end(), [](QChar c) { return c.isDigit(); })) << r.CAE.toStdString();
  EXPECT_EQ(r.CAEFchVto, QStringLiteral("20240520"));  // the document's date + 10 days

  // The values are compared as text, which also fixes their format: an amount of nothing has to
  // travel as 0.00.
  const TSobreFE s = Pedido();
  EXPECT_EQ(s.Texto(QStringLiteral("CantReg")), "1");
  EXPECT_EQ(s.Texto(QStringLiteral("CbteTipo")), "6");
  EXPECT_EQ(s.Texto(QStringLiteral("Concepto")), "1");
  EXPECT_EQ(s.Texto(QStringLiteral("CbteDesde")), "1");
  EXPECT_EQ(s.Texto(QStringLiteral("CbteHasta")), "1");
  EXPECT_EQ(s.Texto(QStringLiteral("CbteFch")), "20240510");
  EXPECT_EQ(s.Texto(QStringLiteral("ImpTotal")), "176.25");
  EXPECT_EQ(s.Texto(QStringLiteral("ImpTotConc")), "0.00");
  EXPECT_EQ(s.Texto(QStringLiteral("ImpNeto")), "150.00");
  EXPECT_EQ(s.Texto(QStringLiteral("ImpOpEx")), "0.00");
  EXPECT_EQ(s.Texto(QStringLiteral("ImpTrib")), "0.00");
  EXPECT_EQ(s.Texto(QStringLiteral("ImpIVA")), "26.25");
  EXPECT_EQ(s.Texto(QStringLiteral("MonId")), "PES");
  EXPECT_EQ(s.Texto(QStringLiteral("MonCotiz")), "1.00");
  // Each entry reads id:base:amount. The order counts too, 21 % before 10.5 %.
  EXPECT_EQ(Ivas(s), (QStringList{"5:100.00:21.00", "4:50.00:5.25"}));
  // Without tributes, an associated document or optional data, their containers are left out
  // altogether, not sent empty.
  EXPECT_FALSE(s.Tiene(QStringLiteral("Tributos")));
  EXPECT_FALSE(s.Tiene(QStringLiteral("CbtesAsoc")));
  EXPECT_FALSE(s.Tiene(QStringLiteral("Opcionales")));

  // The log also has lines for what this sale lacks: 0.00 for the base at 0 % and for the internal
  // tax, and a text in place of a number for the other perceptions. The strings have to match what
  // the log writes, character by character.
  for (const char* linea : {"FE FCB-1-1", "FE ImpTotal: 176.25", "FE Neto: 150.00", "FE IVA21: 21.00",
                            "FE IVA105: 5.25", "FE BASE Imponible IVA0: 0.00", "FE OtrosTribAlic (Interno): 0.00",
                            "FE OtrosTribAlic (Otras Percepciones)): Valor no definido", "FE APROBADA: CAE: "})
    EXPECT_TRUE(EnLog(QLatin1String(linea))) << linea;
  // Counted before the second sale, which writes to the same log.
  EXPECT_EQ(VecesEnLog(QStringLiteral("-------------------------")), 2);

  // The next sale takes the next number; a document of the fake stays behind each.
  const TFEResult segundo = Solicitar(QStringLiteral("FCB"), renglones, cliente, 1);
  EXPECT_TRUE(segundo.Aprobado);
  EXPECT_EQ(segundo.Numero, 2);
  EXPECT_NE(segundo.CAE, r.CAE);
}

TEST_F(UcaeWsfe, FacturaCSinIvaNiTributos) {
  TRenglonesFE renglones;
  // On an A or a B these rows would give VAT, an exempt part and a tribute. On a C everything
  // folds into the net: 121 + 30 + 12.10 + 2 = 165.10.
  renglones.Agregar(21, 100).Agregar(TRenglonFE{0, 30}.ComoExento()).Agregar(TRenglonFE{21, 10}.ConIIBB(2));
  TClienteFE cliente(kCuitCliente, QString(), QStringLiteral("Consumidor Final"));
  const TFEResult r = Solicitar(QStringLiteral("FCC"), renglones, cliente);
  EXPECT_TRUE(r.Aprobado);
  const TSobreFE s = Pedido();
  EXPECT_EQ(s.Texto(QStringLiteral("ImpTotal")), "165.10");
  EXPECT_EQ(s.Texto(QStringLiteral("ImpNeto")), "165.10");
  EXPECT_EQ(s.Texto(QStringLiteral("ImpIVA")), "0.00");
  EXPECT_EQ(s.Texto(QStringLiteral("ImpTrib")), "0.00");
  EXPECT_EQ(s.Texto(QStringLiteral("ImpOpEx")), "0.00");
  // The amounts are still sent as 0.00, but the lists that would detail them are absent.
  EXPECT_FALSE(s.Tiene(QStringLiteral("Iva")));
  EXPECT_FALSE(s.Tiene(QStringLiteral("Tributos")));
}

TEST_F(UcaeWsfe, ElReceptorYSuCondicion) {
  // How the receiver is chosen: a numeric typed document wins, then a valid CUIT, then the
  // customer's own document. The generic CUIT and the generic DNI stand for an unidentified
  // consumer and go as type 99 with number 0.
  const struct {
    const char* caso;
    const char* tipo;
    const char* cuit;
    const char* documento;
    // The generic CUIT is recognised only beside the exact text "Consumidor Final". In lower case
    // the CUIT is sent as a real one, type 80, although the condition id is still 5 because that
    // lookup ignores case.
    const char* condicion;
    // Text that is not a number still changes the outcome: a customer with neither CUIT nor
    // document goes as 99 and 0 when "30.111.222" was typed, while with nothing typed the same
    // customer raises EErrorCliente.
    const char* tecleado;
    const char* docTipo;
    const char* docNro;
    const char* condicionId;
  } casos[] = {
      {"CUIT genérica del consumidor final", "FCB", "20111111112", "", "Consumidor Final", "", "99", "0", "5"},
      {"la misma en minúsculas no es el marcador", "FCB", "20111111112", "", "consumidor final", "", "80",
       "20111111112", "5"},
      {"DNI genérico", "FCB", "", "99999999", "Consumidor Final", "", "99", "0", "5"},
      {"un DNI tecleado gana a la CUIT", "FCB", "20-12345678-6", "", "Responsable Inscripto", "30111222", "96",
       "30111222", "1"},
      {"un tecleado que no es número", "FCB", "", "", "Consumidor Final", "30.111.222", "99", "0", "5"},
      {"el documento del cliente", "FCB", "", "28999111", "Consumidor Final", "", "96", "28999111", "5"},
      {"CUIT inválida, documento válido", "FCB", "20-12345678-0", "28999111", "Consumidor Final", "", "96", "28999111",
       "5"},
      {"exento", "FCB", "30-54666666-9", "", "Exento", "", "80", "30546666669", "4"},
      {"jurídico en una A", "FCA", "30-50000000-3", "", "Juridico", "", "80", "30500000003", "1"},
      {"monotributista en una A", "FCA", "27-23456789-1", "", "Monotributista", "", "80", "27234567891", "6"},
  };
  // The authority numbers each document type on its own, so the A and B cases each keep a last
  // number.
  int32_t ultimoA = 0, ultimoB = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TRenglonesFE renglones;
    renglones.Agregar(21, 100);
    TClienteFE cliente(QLatin1String(c.cuit), QLatin1String(c.documento), QLatin1String(c.condicion));
    const bool esA = QLatin1String(c.tipo) == QLatin1String("FCA");
    // A reference, so that storing r.Numero below moves the right series forward.
    int32_t& ultimo = esA ? ultimoA : ultimoB;
    const TFEResult r = Solicitar(QLatin1String(c.tipo), renglones, cliente, ultimo, 0, QLatin1String(c.tecleado));
    EXPECT_TRUE(r.Aprobado);  // the fake takes the condition for the letter
    // Without this the next case of the same type would ask for a number already used and be
    // rejected.
    ultimo = r.Numero;
    const TSobreFE s = Pedido();
    EXPECT_EQ(s.Texto(QStringLiteral("DocTipo")), QLatin1String(c.docTipo));
    EXPECT_EQ(s.Texto(QStringLiteral("DocNro")), QLatin1String(c.docNro));
    EXPECT_EQ(s.Texto(QStringLiteral("CondicionIVAReceptorId")), QLatin1String(c.condicionId));
  }
}

TEST_F(UcaeWsfe, LaPercepcionRG5329DesdeTresMil) {
  const struct {
    const char* tipo;
    double percepcion;
    // Each entry reads id:amount, and an empty list means that no tribute was sent.
    QStringList tributos;
    const char* total;
  } casos[] = {
      {"FCA", 2999.99, {}, "121000.00"},
      {"FCA", 3000.00, {"9:3000.00"}, "124000.00"},
      {"FCB", 3000.00, {}, "121000.00"},
  };
  // Index 0 is the FCA series and index 1 the FCB series, so the B case starts again from 0.
  int32_t ultimo[2] = {0, 0};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.tipo << " " << c.percepcion);
    TRenglonesFE renglones;
    renglones.Agregar(21, 100000);
    TClienteFE cliente(kCuitCliente, QString(), QStringLiteral("Responsable Inscripto"));
    int32_t& u = ultimo[QLatin1String(c.tipo) == QLatin1String("FCA") ? 0 : 1];
    const TFEResult r = Solicitar(QLatin1String(c.tipo), renglones, cliente, u, c.percepcion);
    EXPECT_TRUE(r.Aprobado);
    u = r.Numero;
    const TSobreFE s = Pedido();
    EXPECT_EQ(Tributos(s), c.tributos);
    // 100000 plus 21000 of VAT is 121000. The perception adds its 3000 only on the FCA that
    // reaches the threshold; on the FCB it is dropped and the document is still approved.
    EXPECT_EQ(s.Texto(QStringLiteral("ImpTotal")), QLatin1String(c.total));
  }
}

TEST_F(UcaeWsfe, ImportesGrandesYExentos) {
  TRenglonesFE renglones;
  // A row at 0 % is not the same as an exempt one: the first adds to the net, 1234567.89 + 1000 =
  // 1235567.89, and the second goes to ImpOpEx. With 210 of VAT the total is 1236277.89, written
  // without an exponent or separators.
  renglones.Agregar(0, 1234567.89).Agregar(TRenglonFE{0, 500}.ComoExento()).Agregar(21, 1000);
  TClienteFE cliente(kCuitCliente, QString(), QStringLiteral("Responsable Inscripto"));
  EXPECT_TRUE(Solicitar(QStringLiteral("FCB"), renglones, cliente).Aprobado);
  const TSobreFE s = Pedido();
  EXPECT_EQ(s.Texto(QStringLiteral("ImpNeto")), "1235567.89");
  EXPECT_EQ(s.Texto(QStringLiteral("ImpOpEx")), "500.00");
  EXPECT_EQ(s.Texto(QStringLiteral("ImpTotal")), "1236277.89");
  // The 0 % row was added first but comes out last. Its base does not include the exempt 500,
  // which has no Iva entry.
  EXPECT_EQ(Ivas(s), (QStringList{"5:1000.00:210.00", "3:1234567.89:0.00"}));
}

TEST_F(UcaeWsfe, NotaDeCreditoYDatoOpcional) {
  TClienteFE cliente(kCuitCliente, QString(), QStringLiteral("Responsable Inscripto"));
  TRenglonesFE renglones;
  renglones.Agregar(21, 100);
  // The 41 is the number of the document being credited. The note's own number still comes from
  // its series, which starts at 0 here.
  EXPECT_TRUE(Solicitar(QStringLiteral("NCB"), renglones, cliente, 0, 0, QString(), 41).Aprobado);
  TSobreFE s = Pedido();
  const QList<QDomElement> asociados = s.Todos(QStringLiteral("CbteAsoc"));
  ASSERT_EQ(asociados.size(), 1);
  // The associated document is the invoice of the same letter, type 6, at the same point of sale,
  // while the note itself travels as type 8.
  EXPECT_EQ(TSobreFE::Hijo(asociados[0], QStringLiteral("Tipo")), "6");
  EXPECT_EQ(TSobreFE::Hijo(asociados[0], QStringLiteral("PtoVta")), "1");
  EXPECT_EQ(TSobreFE::Hijo(asociados[0], QStringLiteral("Nro")), "41");
  // The customer's CUIT, with the hyphens removed.
  EXPECT_EQ(TSobreFE::Hijo(asociados[0], QStringLiteral("Cuit")), "20123456786");
  EXPECT_EQ(s.Texto(QStringLiteral("CbteTipo")), "8");

  // The RG 4520 datum goes on an FCA only, and only with the company's flag.
  bUtilizarRG4520 = true;
  // The last number stays 0 in this call and in the FCA one, since NCB, FCB and FCA are three
  // separate series.
  EXPECT_TRUE(Solicitar(QStringLiteral("FCB"), renglones, cliente).Aprobado);
  EXPECT_FALSE(Pedido().Tiene(QStringLiteral("Opcionales")));
  EXPECT_TRUE(Solicitar(QStringLiteral("FCA"), renglones, cliente).Aprobado);
  s = Pedido();
  EXPECT_EQ(s.Todos(QStringLiteral("Opcional")).size(), 1);
  EXPECT_EQ(TSobreFE::Hijo(s.Todos(QStringLiteral("Opcional"))[0], QStringLiteral("Id")), "5");
  EXPECT_EQ(TSobreFE::Hijo(s.Todos(QStringLiteral("Opcional"))[0], QStringLiteral("Valor")), "02");
}

TEST_F(UcaeWsfe, NadaSeEnviaSinReceptorPorEncimaDelMaximoNiConUnaAlicuotaDesconocida) {
  const struct {
    const char* caso;
    // A function and not a list, so that each case fills a fresh set of rows.
    std::function<void(TRenglonesFE&)> renglones;
    const char* cuit;
    // "123" is present but not accepted as a document, so the customer counts as having none.
    const char* documento;
    // 99999999 keeps the limit out of the way of the other two cases. In the second, one row at 0
    // % makes the total exactly 1000, equal to the maximum, and that is already refused.
    double maximo;
    const char* mensaje;
  } casos[] = {
      {"sin CUIT ni DNI", [](TRenglonesFE& r) { r.Agregar(21, 100); }, "", "123", 99999999,
       "El cliente no tiene configurado CUIT / DNI."},
      {"el total en el máximo", [](TRenglonesFE& r) { r.Agregar(0, 1000); }, "20-12345678-6", "", 1000,
       "El total de la factura electronica, supera el monto maximo configurado."},
      {"una fila al 12 %", [](TRenglonesFE& r) { r.Agregar(21, 100).Agregar(12, 10); }, "20-12345678-6", "", 99999999,
       "La alícuota de IVA 12 % no es válida para la Factura Electrónica."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TRenglonesFE renglones;
    c.renglones(renglones);
    TClienteFE cliente(QString::fromUtf8(c.cuit), QLatin1String(c.documento), QStringLiteral("Consumidor Final"));
    rMontoMaximoTicket = c.maximo;
    TFEResult r;
    // A leftover from an earlier use of the record. It must be gone even though the refusal comes
    // before any request, or the caller could take it for this sale's CAE.
    r.CAE = QStringLiteral("previo");
    // The count is compared with itself, so the check does not depend on what was sent before.
    const int antes = Enviados();
    try {
      SolicitarCAE(QStringLiteral("FCB"), renglones, cliente, 6, 1, 0, false, 0, Currency(), QString(), r);
      ADD_FAILURE() << "no se rechazó";
    } catch (const Excepcion& e) {
      EXPECT_EQ(e.Mensaje(), QString::fromUtf8(c.mensaje));
    }
    EXPECT_EQ(Enviados(), antes);
    EXPECT_TRUE(r.CAE.isEmpty());
    EXPECT_EQ(r.Numero, -1);
  }
  // Each failure has its own kind.
  TRenglonesFE renglones;
  // One row of 100 at 21 %, a total of 121, which passes the wide limit and exceeds the limit of
  // 100 set further down.
  renglones.Agregar(21, 100);
  TClienteFE sinDocumento(QString(), QString(), QStringLiteral("Consumidor Final"));
  rMontoMaximoTicket = 99999999;
  // The customer is at fault here, so the limit is set wide first; otherwise the exception could
  // come from the amount.
  EXPECT_THROW(Solicitar(QStringLiteral("FCB"), renglones, sinDocumento), EErrorCliente);
  TClienteFE cliente(kCuitCliente, QString(), QStringLiteral("Consumidor Final"));
  rMontoMaximoTicket = 100;
  EXPECT_THROW(Solicitar(QStringLiteral("FCB"), renglones, cliente), EErrorMontoExcedido);
}

TEST_F(UcaeWsfe, LasRespuestasDeLaAutoridad) {
  TRenglonesFE renglones;
  renglones.Agregar(21, 100);
  TClienteFE cliente(kCuitCliente, QString(), QStringLiteral("Consumidor Final"));
  // The last number the authority has authorised for FCB in this test. It has to follow the fake's
  // count, or a later case would be rejected for its number instead of failing in its own way.
  int32_t ultimo = 0;

  // "P" with a CAE is approved; with a short CAE the caller gets what came (its check is the checkout's).
  Afip->AlterarRespuestaCAE(TAfipLocal::TRespuestaCAE::ParcialConCAE);
  TFEResult r = Solicitar(QStringLiteral("FCB"), renglones, cliente, ultimo);
  EXPECT_TRUE(r.Aprobado);
  EXPECT_EQ(r.CAE.size(), 14);
  EXPECT_TRUE(EnLog(QStringLiteral("FE APROBADA PARCIAL: ")));
  ultimo = r.Numero;
  Afip->AlterarRespuestaCAE(TAfipLocal::TRespuestaCAE::CAECorto);
  r = Solicitar(QStringLiteral("FCB"), renglones, cliente, ultimo);
  EXPECT_TRUE(r.Aprobado);
  EXPECT_EQ(r.CAE.size(), 13);
  ultimo = r.Numero;

  // clase names the kind of exception expected. The authority's own Errors, a lost answer, an
  // unreadable one and an HTTP 500 all count as transport; a SOAP fault and a "P" without a CAE
  // are of the other kind.
  const struct {
    const char* caso;
    std::function<void()> preparar;
    // The rejection case passes 5 when the last number is 2, so it asks for 6 where 3 is next, and
    // the authority answers with its 10016.
    int32_t ultimo;  // -1: the right one
    const char* clase;
    // Only the start and one fragment are compared, because the rest of the message holds text
    // that comes from the authority or from the transport.
    const char* comienzo;
    const char* contiene;
  } casos[] = {
      {"P sin CAE", [this] { Afip->AlterarRespuestaCAE(TAfipLocal::TRespuestaCAE::ParcialSinCAE); }, -1, "otros",
       "Error Exception en Factura electronica: CAE no valido, reintente. (", "APROBADA PARCIAL"},
      {"Errors",
       [this] {
         Afip->ResponderErrores(600, QStringLiteral("ValidacionDeToken: No validaron las firmas digitales"), 1,
                                QStringLiteral("FECAESolicitar"));
       },
       -1, "transporte", "Error de Conexión con AFIP. 600 : ValidacionDeToken: No validaron las firmas digitales\r\n",
       ""},
      {"R por el número", [] {}, 5, "rechazo",
       "Error Rechazado: N°0; CAE: ; FVTOCAE: \r\n *10016 : ", "RECHAZADA\r\nN\r\n"},
      {"respuesta perdida", [this] { Afip->AlterarRespuestaCAE(TAfipLocal::TRespuestaCAE::PerderRespuesta); }, -1,
       "transporte", "Error de Conexión con AFIP. Failed to post and process response: ", ""},
      {"respuesta ilegible", [this] { Afip->AlterarRespuestaCAE(TAfipLocal::TRespuestaCAE::RespuestaIlegible); }, -1,
       "transporte", "Error de Conexión con AFIP. ", ""},
      {"HTTP 500", [this] { Afip->ResponderHttp500(1, QStringLiteral("FECAESolicitar")); }, -1, "transporte",
       "Error de Conexión con AFIP. ", ""},
      {"falla SOAP",
       [this] {
         Afip->ResponderFalla(QStringLiteral("soap:Server"), QStringLiteral("Servidor caído"), 1,
                              QStringLiteral("FECAESolicitar"));
       },
       -1, "otros", "Error Exception en Factura electronica: soap:Server - Servidor caído", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Clears what the previous case left. It has to come before preparar, or it would remove the
    // failure just set up.
    Afip->QuitarFallas();
    c.preparar();
    TFEResult res;
    res.CAE = QStringLiteral("previo");
    QString clase, mensaje;
    try {
      // Called directly and not through Solicitar, because res has to be read after the exception.
      SolicitarCAE(QStringLiteral("FCB"), renglones, cliente, 6, 1, c.ultimo < 0 ? ultimo : c.ultimo, false, 0,
                   Currency(), QString(), res);
      // Reached only when nothing was thrown; the word then shows up in the failed comparison
      // below.
      clase = QStringLiteral("ninguna");
    } catch (const ETransportExecption& e) {
      clase = QStringLiteral("transporte");
      mensaje = e.Mensaje();
    } catch (const EDocumentoRechazado& e) {
      clase = QStringLiteral("rechazo");
      mensaje = e.Mensaje();
    } catch (const EErrorFEOthers& e) {
      clase = QStringLiteral("otros");
      mensaje = e.Mensaje();
    }
    EXPECT_EQ(clase, QLatin1String(c.clase));
    EXPECT_TRUE(mensaje.startsWith(QString::fromUtf8(c.comienzo))) << mensaje.toStdString();
    EXPECT_TRUE(mensaje.contains(QLatin1String(c.contiene))) << mensaje.toStdString();
    // After a failure the caller's record holds the cleared values.
    EXPECT_FALSE(res.Aprobado);
    // The leftover "previo" is gone in every case, including those where the authority did
    // authorise the document but its answer could not be used.
    EXPECT_TRUE(res.CAE.isEmpty());
    EXPECT_EQ(res.Numero, -1);
    // A lost or unreadable answer still authorised the document: the number moved on.
    if (QLatin1String(c.caso).startsWith(QLatin1String("respuesta"))) ++ultimo;
  }
  // The log is searched after the loop, as it keeps the entries of all the cases.
  EXPECT_TRUE(EnLog(QStringLiteral("FACTURA ELECTRONICA RECHAZADA: ")));
  EXPECT_TRUE(EnLog(QStringLiteral("Exception al solicitar CAE: soap:Server - Servidor caído")));
  EXPECT_TRUE(Dialogos.isEmpty());  // the worker's calls show nothing
}

TEST_F(UcaeWsfe, LosDialogosSeMuestranEnElHiloPrincipal) {
  TRenglonesFE renglones;
  renglones.Agregar(21, 100);
  TClienteFE cliente(kCuitCliente, QString(), QStringLiteral("Consumidor Final"));

  // A company CUIT other than the certificate's: the authority's 601, with the hint.
  sCUIT = QStringLiteral("20123456786");
  // The last argument turns the dialogs on. The authority's error is shown once and then also
  // thrown, so the caller still learns of it.
  EXPECT_THROW(Solicitar(QStringLiteral("FCB"), renglones, cliente, 0, 0, QString(), 0, true), ETransportExecption);
  ASSERT_EQ(Dialogos.size(), 1);
  EXPECT_TRUE(
      Dialogos[0].startsWith(QStringLiteral("Error en Factura electrónica | 601 : ValidacionDeToken: No aparecio CUIT "
                                            "en lista de relaciones: 20123456786\r\n(Verifique en la configuracion")))
      << Dialogos[0].toStdString();
  // Put back before the second half; with the wrong CUIT the 601 would come again in place of the
  // SOAP fault.
  sCUIT = QString::fromLatin1(kCuitAfipLocal);

  // From a worker thread, the dialog waits for the main thread.
  Dialogos.clear();
  // The fault is set for one request only, so the later call in this test gets a normal answer.
  Afip->ResponderFalla(QStringLiteral("soap:Server"), QStringLiteral("Servidor caído"), 1,
                       QStringLiteral("FECAESolicitar"));
  // Tells the main thread to stop serving events. It is atomic because one thread writes it and
  // the other polls it.
  std::atomic<bool> listo{false};
  QString error;
  std::thread hilo([&] {
    try {
      (void)Solicitar(QStringLiteral("FCB"), renglones, cliente, 0, 0, QString(), 0, true);
    } catch (const Excepcion& e) {
      // An exception that left the thread's function would end the program, so its text is carried
      // out in error.
      error = e.Mensaje();
    }
    // After the catch, so that it is set whether the call returned or threw; otherwise the loop
    // below would not end.
    listo = true;
  });
  while (!listo) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Joining comes after the event loop. Joining first would block the main thread while the worker
  // waits for it to show the dialog. Once joined, error can be read without a race.
  hilo.join();
  EXPECT_EQ(error, QStringLiteral("Error Exception en Factura electronica: soap:Server - Servidor caído"));
  // The dialog shows the plain fault, while the exception adds its own prefix to the same text.
  EXPECT_EQ(Dialogos, (QStringList{QStringLiteral("Error en Factura electrónica | soap:Server - Servidor caído")}));
  EXPECT_TRUE(EnPrincipal);

  // A rejection shows nothing: the dialogs are for the authority's errors and for failures.
  Dialogos.clear();
  // A last number of 7 asks for number 8, which is not the next one, so the authority rejects it.
  // Dialogs are on in this call, so the empty list is not due to the argument.
  EXPECT_THROW(Solicitar(QStringLiteral("FCB"), renglones, cliente, 7, 0, QString(), 0, true), EDocumentoRechazado);
  EXPECT_TRUE(Dialogos.isEmpty());
}

TEST_F(UcaeWsfe, SinSesionNoSePideNada) {
  TRenglonesFE renglones;
  renglones.Agregar(21, 100);
  TClienteFE cliente(kCuitCliente, QString(), QStringLiteral("Consumidor Final"));
  // With another country the session does not start, and SolicitarCAE returns before asking for
  // anything.
  sPais = QStringLiteral("Panama");
  TFEResult r;
  // Marks the record, to show that the clearing empties CAE but leaves Mensaje alone.
  r.Mensaje = QStringLiteral("se queda");
  r.CAE = QStringLiteral("previo");
  // No session is not an exception here: the call simply returns. A caller therefore has to look
  // at Aprobado and cannot take a normal return as success.
  EXPECT_NO_THROW(SolicitarCAE(QStringLiteral("FCB"), renglones, cliente, 6, 1, 0, false, 0, Currency(), QString(), r));
  EXPECT_FALSE(r.Aprobado);
  EXPECT_TRUE(r.CAE.isEmpty());
  EXPECT_EQ(r.Mensaje, QStringLiteral("se queda"));
  EXPECT_EQ(Enviados(), 0);
  EXPECT_TRUE(EnLog(QStringLiteral("LoginAfipWSFE NO Inicio sesion")));
  sPais = QStringLiteral("Argentina");

  // With the itemised service the WSFEv1 request is never sent.
  UsarWSMTXCA = true;
  // How the itemised call ends does not matter to this test, so whatever it throws is ignored and
  // only the count below decides.
  try {
    SolicitarCAE(QStringLiteral("FCB"), renglones, cliente, 6, 1, 0, false, 0, Currency(), QString(), r);
  } catch (const std::exception&) {}
  EXPECT_EQ(Enviados(), 0);
}

TEST_F(UcaeWsfe, UnResultadoDesconocidoEsUnRechazoDelConductor) {
  // An answer the fake never gives: a result letter of no known kind, with a CAE.
  TServidorSoapPrueba servicio;
  // A canned answer from a separate server. It holds a CAE and a due date on purpose, so that only
  // the result letter X can make the driver refuse it.
  servicio.Responder(SobreRespuestaSoap(
      "<FECAESolicitarResponse xmlns=\"http://ar.gov.afip.dif.FEV1/\"><FECAESolicitarResult><FeCabResp><Cuit>30712345671</Cuit>"
      "<PtoVta>1</PtoVta><CbteTipo>6</CbteTipo><CantReg>1</CantReg><Resultado>X</Resultado><Reproceso>S</Reproceso></FeCabResp>"
      "<FeDetResp><FECAEDetResponse><CbteDesde>1</CbteDesde><CbteHasta>1</CbteHasta><Resultado>X</Resultado>"
      "<CAE>71234567890123</CAE><CAEFchVto>20240520</CAEFchVto></FECAEDetResponse></FeDetResp></FECAESolicitarResult>"
      "</FECAESolicitarResponse>"));
  // The driver takes the service's address from this global, so it has to be set before the
  // request.
  ServidorWSFEv1Produccion = servicio.Url();
  TRenglonesFE renglones;
  renglones.Agregar(21, 100);
  TClienteFE cliente(kCuitCliente, QString(), QStringLiteral("Consumidor Final"));
  try {
    (void)Solicitar(QStringLiteral("FCB"), renglones, cliente, 0, 0, QString(), 0, true);
    ADD_FAILURE() << "se aprobó";
  } catch (const EDocumentoRechazado& e) {
    // The exception says only this word; the details go to the dialog and the log.
    EXPECT_EQ(e.Mensaje(), QStringLiteral("Rechazado"));
  }
  // Unlike a plain "R", an unknown letter does show a dialog. It prints the CAE that came, the
  // letter and the Reproceso value, so what the authority sent is not lost although the document
  // counts as rejected.
  EXPECT_EQ(
      Dialogos,
      (QStringList{QStringLiteral(
          "Error en Factura electrónica | Error: RECHAZADO\r\nN°0; CAE: 71234567890123; FVTOCAE: 20240520\r\nX\r\nS\r\n")}));
  EXPECT_TRUE(EnLog(QStringLiteral("Error Al solicitar CAE: RECHAZADO")));
  // This request went to servicio and not to Afip, so its XML is checked here. An empty result
  // means that xmllint found nothing to report.
  EXPECT_EQ(FallaXmllintPrueba(servicio.Ultima().Cuerpo), QString());
}
