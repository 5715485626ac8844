// The informing of a CAEA document against the fake authority in process: the number after the
// authority's last, the amounts of the CAE request (read back from the wire, well formed for
// xmllint, accepted under the fake's sum rules), the receiver and the associated document, and
// every outcome as the caller sees it.
#include "einvoice/ucaea.h"

#include "einvoice/ucae.h"
#include "tests/support/pedido_fe_prueba.h"

namespace {

// The check digit holds: weights 5,4,3,2,7,6,5,4,3,2 over the first ten digits add up to 148, 148
// mod 11 is 5 and 11 - 5 = 6. The credit note test ends the same number in 0 to get an invalid
// one.
const QString kCuitCliente = QStringLiteral("20-12345678-6");
constexpr int32_t kPtoVtaCAEA = 5;

// What the caller gets back from one call. Numero is the separate output argument, kept apart from
// Resultado.Numero so that a test can check both.
struct TInformado {
  TFEResult Resultado;
  QString Respuesta;
  int32_t Numero = 0;
};

class UcaeaInformar : public EntornoPedidoFE {
protected:
  UcaeaInformar() : EntornoPedidoFE(QStringLiteral("FECAEARegInformativo")) {}

  void SetUp() override {
    // The base goes first, then the clock, then the login: the login's step asks for the CAEA of
    // the fortnight the clock shows, so fixing the date afterwards would leave the wrong code.
    EntornoPedidoFE::SetUp();
    // The first fortnight of March 2025; the login's step issues its CAEA.
    Reloj().Fijar(QDateTime(QDate(2025, 3, 3), QTime(12, 0)));
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs without a
    // ticket or with an empty code.
    ASSERT_TRUE(IniciarSesionFE());
    Secreto(TokenFE());
    Secreto(SignFE());
    // Day 3 belongs to the first half of the month, hence the 1Q variable and not the 2Q one.
    CAEA = AFIPCAEA1Q;
    ASSERT_EQ(CAEA.size(), 14);
  }

  // Makes the call with the fixture's CAEA and gathers its three outputs. By default the document
  // is dated 3 March 2025, has no associated document and goes to point of sale 5. An exception
  // passes straight through and the outputs are lost with it, which is why the test of early
  // rejections calls InformarComprobanteCAEA itself.
  TInformado Informar(const QString& tipo, TRenglonesFE& renglones, TClienteFE& cliente,
                      const QString& generado = QStringLiteral("20250303101500"),
                      const QString& tipoAsociado = QString(), int32_t ptoVtaAsociado = 0, int64_t numeroAsociado = 0,
                      int32_t ptoVta = kPtoVtaCAEA) {
    TInformado i;
    // A leftover text from an earlier call. It shows whether the call wrote Mensaje: an approval
    // must empty it, while a last number that cannot be had leaves it as it was.
    i.Resultado.Mensaje = QStringLiteral("de antes");
    InformarComprobanteCAEA(tipo, ptoVta, renglones, cliente, CAEA, generado, i.Respuesta, i.Numero, tipoAsociado,
                            ptoVtaAsociado, numeroAsociado, i.Resultado);
    return i;
  }
  QString CAEA;
};

}  // namespace

TEST_F(UcaeaInformar, TomaElNumeroSiguienteYLosImportesDelCAE) {
  // Document 7 of type 6 (FCB) is already there, dated the day before, so the one informed must be
  // 8 and its date is not earlier than the last.
  Existente(kPtoVtaCAEA, 6, 7, QStringLiteral("20250302"));
  TRenglonesFE renglones;
  renglones.Agregar(21, 100).Agregar(27, 100);  // 27 % is counted, as the CAE request counts it
  TClienteFE cliente(QString(), QStringLiteral("28999111"), QStringLiteral("Consumidor Final"));
  const TInformado i = Informar(QStringLiteral("FCB"), renglones, cliente);
  EXPECT_TRUE(i.Resultado.Aprobado) << i.Respuesta.toStdString();
  EXPECT_FALSE(i.Resultado.Error);
  EXPECT_EQ(i.Resultado.Numero, 8);
  EXPECT_EQ(i.Numero, 8);
  EXPECT_EQ(i.Resultado.Mensaje, QString());
  EXPECT_EQ(i.Respuesta, QStringLiteral("APROBADA\r\nN\r\n"));

  const TSobreFE s = Pedido();
  // 100 at 21 % gives 21.00 and 100 at 27 % gives 27.00, so ImpIVA is 48.00 and ImpTotal is 200.00
  // + 48.00 = 248.00. CbteFch is the first eight digits of the generation time.
  const struct {
    const char* elemento;
    const char* valor;
  } esperados[] = {{"CantReg", "1"},
                   {"PtoVta", "5"},
                   {"CbteTipo", "6"},
                   {"Concepto", "1"},
                   {"DocTipo", "96"},
                   {"DocNro", "28999111"},
                   {"CbteDesde", "8"},
                   {"CbteHasta", "8"},
                   {"CbteFch", "20250303"},
                   {"ImpTotal", "248.00"},
                   {"ImpTotConc", "0.00"},
                   {"ImpNeto", "200.00"},
                   {"ImpOpEx", "0.00"},
                   {"ImpTrib", "0.00"},
                   {"ImpIVA", "48.00"},
                   {"MonId", "PES"},
                   {"MonCotiz", "1.00"},
                   {"CondicionIVAReceptorId", "5"},
                   {"CbteFchHsGen", "20250303101500"}};
  for (const auto& e : esperados) EXPECT_EQ(s.Texto(QLatin1String(e.elemento)), QLatin1String(e.valor)) << e.elemento;
  EXPECT_EQ(s.Texto(QStringLiteral("CAEA")), CAEA);
  // Each entry is rate id, base and tax. The order is checked too: 27 % (id 6) comes before 21 %
  // (id 5), although the lines were added the other way round.
  EXPECT_EQ(Ivas(s), (QStringList{"6:100.00:27.00", "5:100.00:21.00"}));
  // A block with nothing to carry must be left out of the request, not sent empty.
  for (const char* ausente : {"Opcionales", "CbtesAsoc", "Tributos"})
    EXPECT_FALSE(s.Tiene(QLatin1String(ausente))) << ausente;

  // The log also names the rates and taxes the document does not have, with 0.00.
  for (const char* linea : {"FE CAEA FCB-5-8", "FE CAEA ImpTotal: 248.00", "FE CAEA  Neto: 200.00",
                            "FE CAEA  IVA21: 21.00", "FE CAEA  IVA105: 0.00", "FE CAEA  BASE Imponible IVA0: 0.00",
                            "FE OtrosTribImporte (Otras Percepciones): 0.00", "FE CAEA APROBADA: "})
    EXPECT_TRUE(EnLog(QLatin1String(linea))) << linea;

  // The authority answers it as a CAEA document, and numbers the next one after it.
  TFEConsultarComprobanteResult c;
  TAFIPFEv1::ConsultarComprobanteWSFE(TokenFE(), SignFE(), CUITEmpresaNumero(), kPtoVtaCAEA, QStringLiteral("FCB"), 8,
                                      c);
  EXPECT_TRUE(c.Exito);
  EXPECT_EQ(c.CodAutorizacion, CAEA);
  EXPECT_EQ(c.EmisionTipo, QStringLiteral("CAEA"));
  EXPECT_EQ(c.ImpTotal, QStringLiteral("248.00"));
  // Without a generation time the request carries neither CbteFchHsGen nor CbteFch, and it is
  // still approved. Number 9 shows that the authority had counted the 8.
  const TInformado sinFecha = Informar(QStringLiteral("FCB"), renglones, cliente, QString());
  EXPECT_TRUE(sinFecha.Resultado.Aprobado) << sinFecha.Respuesta.toStdString();
  EXPECT_EQ(sinFecha.Numero, 9);
  EXPECT_FALSE(Pedido().Tiene(QStringLiteral("CbteFchHsGen")));
  EXPECT_FALSE(Pedido().Tiene(QStringLiteral("CbteFch")));
}

TEST_F(UcaeaInformar, LaPercepcionRG5329DesdeTresMilSoloEnLaA) {
  // The net is 1000 in each row, so with 21 % the total is 1210.00, and 4210.00 once the
  // perception of 3000 counts. The threshold applies to the document's sum, not to a line: 1500 +
  // 1500 reaches it. Below it the perception is dropped whole: 2999.99 leaves no tribute and a
  // total of 1210.00, not 4209.99.
  const struct {
    const char* caso;
    const char* tipo;
    QList<double> percepciones;
    QStringList tributos;
    const char* total;
  } casos[] = {
      {"FCA con 3000.00", "FCA", {3000}, {"9:3000.00"}, "4210.00"},
      {"FCA con dos renglones que suman 3000", "FCA", {1500, 1500}, {"9:3000.00"}, "4210.00"},
      {"FCA con 2999.99", "FCA", {2999.99}, {}, "1210.00"},
      {"NCA con 3000.00", "NCA", {3000}, {"9:3000.00"}, "4210.00"},
      {"FCB con 3000.00, nunca", "FCB", {3000}, {}, "1210.00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TRenglonesFE renglones;
    // The net is divided among the lines, so two lines of 500 keep the same base as one of 1000
    // and the rows differ only in type and perception.
    for (double p : c.percepciones) renglones.Agregar(TRenglonFE{21, 1000.0 / double(c.percepciones.size())}.RG5329(p));
    TClienteFE cliente(kCuitCliente, QString(), QStringLiteral("Responsable Inscripto"));
    // The same associated document is passed in each row, invoices included; here it matters that
    // they are approved with it.
    const TInformado i = Informar(QLatin1String(c.tipo), renglones, cliente, QStringLiteral("20250303101500"),
                                  QStringLiteral("FCA"), kPtoVtaCAEA, 1);
    EXPECT_TRUE(i.Resultado.Aprobado) << i.Respuesta.toStdString();
    const TSobreFE s = Pedido();
    EXPECT_EQ(Tributos(s), c.tributos);
    EXPECT_EQ(s.Texto(QStringLiteral("ImpTotal")), QLatin1String(c.total));
  }
}

TEST_F(UcaeaInformar, ElComprobanteAsociadoDeLasNotasDeCredito) {
  // The NCM carries no associated document even though one is given. In the NCB, point of sale 0
  // and number 0 are both sent as 1. The Cuit is the client's without dashes when its check digit
  // holds; when it is missing or wrong, 20222222223 goes in its place.
  const struct {
    const char* caso;
    const char* tipo;
    const char* cuit;
    const char* documento;
    const char* tipoAsociado;
    int32_t ptoVtaAsociado;
    int64_t numeroAsociado;
    const char* asociado;  // Tipo:PtoVta:Nro:Cuit, empty for none
  } casos[] = {
      {"NCM sin asociado", "NCM", "20-12345678-6", "", "FCM", 5, 3, ""},
      {"NCB de un cliente sin CUIT válida", "NCB", "", "28999111", "FCB", 0, 0, "6:1:1:20222222223"},
      {"NCA con la CUIT del cliente", "NCA", "20-12345678-6", "", "FCA", 5, 12, "1:5:12:20123456786"},
      {"NCC con una CUIT inválida", "NCC", "20-12345678-0", "", "FCC", 3, 4, "11:3:4:20222222223"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TRenglonesFE renglones;
    renglones.Agregar(21, 100);
    TClienteFE cliente(QLatin1String(c.cuit), QLatin1String(c.documento), QStringLiteral("Responsable Inscripto"));
    const TInformado i = Informar(QLatin1String(c.tipo), renglones, cliente, QStringLiteral("20250303101500"),
                                  QLatin1String(c.tipoAsociado), c.ptoVtaAsociado, c.numeroAsociado);
    EXPECT_TRUE(i.Resultado.Aprobado) << i.Respuesta.toStdString();
    const TSobreFE s = Pedido();
    QStringList asociados;
    // One text per CbteAsoc, joined with a bar: none gives the empty text that the NCM row
    // expects, and a second element would make the comparison fail.
    for (const QDomElement& e : s.Todos(QStringLiteral("CbteAsoc")))
      asociados << QStringList{TSobreFE::Hijo(e, QStringLiteral("Tipo")), TSobreFE::Hijo(e, QStringLiteral("PtoVta")),
                               TSobreFE::Hijo(e, QStringLiteral("Nro")), TSobreFE::Hijo(e, QStringLiteral("Cuit"))}
                       .join(QLatin1Char(':'));
    EXPECT_EQ(asociados.join(QLatin1Char('|')), QLatin1String(c.asociado));
  }
}

TEST_F(UcaeaInformar, ElReceptorYSuCondicion) {
  // DocTipo is 80 for a CUIT, 96 for a DNI and 99, with number 0, for the unidentified final
  // consumer. The generic CUIT turns into 99 only when the condition is written exactly
  // "Consumidor Final"; in lower case it stays 80 with its number, though the condition id is 5 in
  // both. A document that is not a number keeps type 96 and goes with 0.
  const struct {
    const char* caso;
    const char* cuit;
    const char* documento;
    const char* condicion;
    const char* docTipo;
    const char* docNro;
    const char* condicionId;
  } casos[] = {
      {"CUIT con guiones", "20-12345678-6", "", "Responsable Inscripto", "80", "20123456786", "1"},
      {"CUIT genérica del consumidor final", "20111111112", "", "Consumidor Final", "99", "0", "5"},
      {"la misma en minúsculas", "20111111112", "", "consumidor final", "80", "20111111112", "5"},
      {"DNI genérico", "", "99999999", "Consumidor Final", "99", "0", "5"},
      {"un DNI", "", "28999111", "Monotributista", "96", "28999111", "6"},
      {"un documento que no es número", "", "12ab", "Consumidor Final", "96", "0", "5"},
      {"exento", "30-54666666-9", "", "Exento", "80", "30546666669", "4"},
      {"jurídico", "30-50000000-3", "", "Juridico", "80", "30500000003", "1"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TRenglonesFE renglones;
    renglones.Agregar(21, 100);
    TClienteFE cliente(QLatin1String(c.cuit), QLatin1String(c.documento), QLatin1String(c.condicion));
    const TInformado i = Informar(QStringLiteral("FCB"), renglones, cliente);
    EXPECT_TRUE(i.Resultado.Aprobado) << i.Respuesta.toStdString();
    const TSobreFE s = Pedido();
    EXPECT_EQ(s.Texto(QStringLiteral("DocTipo")), QLatin1String(c.docTipo));
    EXPECT_EQ(s.Texto(QStringLiteral("DocNro")), QLatin1String(c.docNro));
    EXPECT_EQ(s.Texto(QStringLiteral("CondicionIVAReceptorId")), QLatin1String(c.condicionId));
  }
}

TEST_F(UcaeaInformar, FacturaCConElTotalComoNeto) {
  TRenglonesFE renglones;
  // The second line brings internal tax, so the missing Tributos block below is checked on a
  // document that has something to put there.
  renglones.Agregar(21, 100).Agregar(TRenglonFE{21, 10}.Interno(2, 3));
  TClienteFE cliente(QString(), QStringLiteral("28999111"), QStringLiteral("Consumidor Final"));
  const TInformado i = Informar(QStringLiteral("FCC"), renglones, cliente);
  EXPECT_TRUE(i.Resultado.Aprobado) << i.Respuesta.toStdString();
  const TSobreFE s = Pedido();
  // On a type C document tax is not broken down: the net equals the total, and VAT and tributes
  // are zero with their blocks absent.
  EXPECT_EQ(s.Texto(QStringLiteral("ImpTotal")), s.Texto(QStringLiteral("ImpNeto")));
  EXPECT_EQ(s.Texto(QStringLiteral("ImpIVA")), QStringLiteral("0.00"));
  EXPECT_EQ(s.Texto(QStringLiteral("ImpTrib")), QStringLiteral("0.00"));
  EXPECT_FALSE(s.Tiene(QStringLiteral("Iva")));
  EXPECT_FALSE(s.Tiene(QStringLiteral("Tributos")));
}

TEST_F(UcaeaInformar, LoQueSeRechazaAntesDeEnviar) {
  // Each row must throw before anything is sent. The limit itself is already too much: 100 plus 21
  // % is 121, equal to rMontoMaximoTicket, and it is refused.
  const struct {
    const char* caso;
    std::function<void()> preparar;
    const char* cuit;
    const char* documento;
    double alicuota, neto;
    const char* mensaje;
  } casos[] = {
      {"sin CUIT ni DNI", [] {}, "", "123", 21, 100, "El cliente no tiene configurado CUIT / DNI."},
      {"el total en el máximo", [] { rMontoMaximoTicket = 121; }, "20-12345678-6", "", 21, 100,
       "El total de la factura electronica, supera el monto maximo configurado."},
      {"una alícuota desconocida", [] {}, "20-12345678-6", "", 12, 100,
       "La alícuota de IVA 12 % no es válida para la Factura Electrónica."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The limit is a global, so it is put back for each row; otherwise the 121 set by one row
    // would still hold in the next.
    rMontoMaximoTicket = 99999999;
    c.preparar();
    TRenglonesFE renglones;
    renglones.Agregar(c.alicuota, c.neto);
    TClienteFE cliente(QString::fromUtf8(c.cuit), QLatin1String(c.documento), QStringLiteral("Consumidor Final"));
    const int antes = Enviados();
    QString mensaje;
    // Declared outside the try so that it can still be read after the exception.
    TFEResult r;
    try {
      QString respuesta;
      int32_t numero = 0;
      InformarComprobanteCAEA(QStringLiteral("FCB"), kPtoVtaCAEA, renglones, cliente, CAEA,
                              QStringLiteral("20250303101500"), respuesta, numero, QString(), 0, 0, r);
      // Reached only when nothing was thrown.
      ADD_FAILURE() << "se informó";
    } catch (const Excepcion& e) {
      mensaje = e.Mensaje();
    }
    EXPECT_EQ(mensaje, QString::fromUtf8(c.mensaje));
    EXPECT_FALSE(r.Aprobado);
    EXPECT_EQ(Enviados(), antes);
  }
}

TEST_F(UcaeaInformar, CadaRespuestaComoLaVeElLlamador) {
  TClienteFE cliente(kCuitCliente, QString(), QStringLiteral("Responsable Inscripto"));
  TRenglonesFE renglones;
  renglones.Agregar(21, 100);
  // Takes number 1 with the date 5 March. The rows below depend on both: the next number is 2, and
  // a document of 4 March is earlier than the last one.
  ASSERT_TRUE(Informar(QStringLiteral("FCB"), renglones, cliente, QStringLiteral("20250305090000")).Resultado.Aprobado);

  // Error separates the two kinds of failure. A partial approval or a rejection is an answer about
  // the document, so it stays false; an Errors block or a lost connection sets it. Aprobado is
  // false in the four rows, the partial approval included.
  const struct {
    const char* caso;
    std::function<void()> preparar;
    const char* generado;
    bool error;
    const char* mensaje;    // the start of Mensaje
    const char* respuesta;  // in the answer's lines
    const char* log;
  } casos[] = {
      {"aprobada parcial", [this] { Afip->ResponderResultadoCAEA(QStringLiteral("P")); }, "20250305100000", false,
       " *10217 : ", "APROBADA PARCIAL\r\n", "FE CAEA APROBADA PARCIAL"},
      {"una fecha anterior a la del último", [] {}, "20250304100000", false,
       " *10017 : La fecha del comprobante (CbteFch) debe ser mayor", "RECHAZADA\r\n", "FE CAEA RECHAZADA: "},
      {"Errors",
       [this] {
         Afip->ResponderErrores(600, QStringLiteral("ValidacionDeToken: El Token expiró"), 1,
                                QStringLiteral("FECAEARegInformativo"));
       },
       "20250305100000", true, "600 : ValidacionDeToken: El Token expiró\r\n", "600 : ", nullptr},
      {"la conexión cerrada", [this] { Afip->CerrarConexiones(1, QStringLiteral("FECAEARegInformativo")); },
       "20250305100000", true, "", "", "Exception al solicitar CAEA: "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Removes the failure set up by the row before, so that each row meets just its own.
    Afip->QuitarFallas();
    c.preparar();
    const TInformado i = Informar(QStringLiteral("FCB"), renglones, cliente, QLatin1String(c.generado));
    EXPECT_FALSE(i.Resultado.Aprobado);
    EXPECT_EQ(i.Resultado.Error, c.error);
    EXPECT_EQ(i.Numero, 2);  // nothing taken: the next is still 2
    EXPECT_TRUE(i.Resultado.Mensaje.startsWith(QString::fromUtf8(c.mensaje))) << i.Resultado.Mensaje.toStdString();
    // The row of the closed connection expects an empty start, which any text satisfies; this line
    // is what proves that the old message was replaced.
    EXPECT_NE(i.Resultado.Mensaje, QStringLiteral("de antes"));
    EXPECT_TRUE(i.Respuesta.contains(QString::fromUtf8(c.respuesta))) << i.Respuesta.toStdString();
    // A null log means that the row expects no particular line.
    if (c.log) {
      EXPECT_TRUE(EnLog(QString::fromUtf8(c.log)));
    }
  }
}

TEST_F(UcaeaInformar, SinPuntoDeVentaOSinUltimoNumeroNoInforma) {
  TClienteFE cliente(kCuitCliente, QString(), QStringLiteral("Responsable Inscripto"));
  TRenglonesFE renglones;
  renglones.Agregar(21, 100);
  // SetUp has already logged in, so the counts are taken here and compared as differences.
  const int logins = Afip->Peticiones(QStringLiteral("loginCms"));
  const int ultimos = Afip->Peticiones(QStringLiteral("FECompUltimoAutorizado"));

  // -1: no point of sale, nothing at all.
  AFIPTOKEN.clear();  // a login would be asked
  // The associated document is spelled out with its default values only to reach the last
  // argument, the point of sale.
  TInformado i =
      Informar(QStringLiteral("FCB"), renglones, cliente, QStringLiteral("20250303101500"), QString(), 0, 0, -1);
  EXPECT_FALSE(i.Resultado.Aprobado);
  EXPECT_EQ(i.Resultado.Numero, -1);
  EXPECT_TRUE(i.Respuesta.isEmpty());
  // With the token emptied, any attempt to work would have logged in first; an unchanged count
  // shows that the call returned before that.
  EXPECT_EQ(Afip->Peticiones(QStringLiteral("loginCms")), logins);
  EXPECT_EQ(Afip->Peticiones(QStringLiteral("FECompUltimoAutorizado")), ultimos);
  EXPECT_EQ(Enviados(), 0);

  // The last number cannot be had: not approved, without a message, nothing informed.
  Afip->VencerTickets();
  // Fails a single request. The count of one more below shows that the query is not tried again.
  Afip->ResponderHttp500(1, QStringLiteral("FECompUltimoAutorizado"));
  i = Informar(QStringLiteral("FCB"), renglones, cliente);
  // The expired tickets led to a new login, so this token is not the one registered in SetUp.
  Secreto(TokenFE());
  EXPECT_FALSE(i.Resultado.Aprobado);
  // The caller's earlier text is still there, so in this case Aprobado is what tells the outcome,
  // not Mensaje.
  EXPECT_EQ(i.Resultado.Mensaje, QStringLiteral("de antes"));
  EXPECT_EQ(Afip->Peticiones(QStringLiteral("FECompUltimoAutorizado")), ultimos + 1);
  // Still zero although the query for the last number went out: Enviados does not count that
  // request.
  EXPECT_EQ(Enviados(), 0);
}
