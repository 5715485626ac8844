// The checkout's e-invoice step at a Panama point of sale, on an engine of its own against the
// provider's stand-in: an authorised document fills the engine, a refused one becomes "PSP" (or
// "NCP") with the operator's consent or ends the checkout with the provider's answer.
#include "einvoice/upasofe.h"

#include "checkout/ucobrarventa.h"
#include "data/ganchos.h"
#include "einvoice/ufepanama.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "tests/support/proveedor_fepanama_prueba.h"
#include "tests/support/textos_gtest.h"

namespace {

const QString kPregunta = QStringLiteral("\r\n¿Desea guardar la venta como PSP?");
const char* kRechazo = R"({"Code":"400","Message":"El RUC del receptor no existe"})";

class UfePanamaPaso : public EntornoFEPanama {
protected:
  void SetUp() override {
    EntornoFEPanama::SetUp();
    AbrirBaseGlobal();
    m_iTipo = iTipo;
    iTipo = 3;
    Ejecutar(QStringLiteral("CREATE TABLE Ventas (id TEXT, idPV INTEGER, idTipoDoc TEXT, idNumDoc INTEGER, idPVCAEA INTEGER, "
                            "DeletedOn TEXT)"));
    Ejecutar(QStringLiteral("INSERT INTO Ventas VALUES ('a', 3, 'PSP', 41, 0, NULL), ('b', 3, 'NCP', 7, 0, NULL), "
                            "('c', 4, 'PSP', 90, 0, NULL)"));
    for (const char* c : {"sNombre", "sCodProducto"}) Renglones.AddFieldDef(QLatin1String(c), TTipoCampo::Texto, 100);
    for (const char* c : {"rCantidad", "rNeto", "rDescuentos", "rTotal", "rPorcIVA", "rImpuestos"})
      Renglones.AddFieldDef(QLatin1String(c), TTipoCampo::Flotante);
    Renglones.CreateTable();
    Renglones.Open();
    Renglones.AgregarFila({QStringLiteral("Café"), QStringLiteral("CAF1"), 2.0, 25.0, 0.0, 26.75, 7.0, 1.75});
    for (const char* c : {"sCondicionIVA", "sRazonSocial", "sCuit", "sDocumento", "sEmail"})
      Clientes.AddFieldDef(QLatin1String(c), TTipoCampo::Texto, 100);
    Clientes.CreateTable();
    Clientes.Open();
    Clientes.AgregarFila({QStringLiteral("Consumidor Final"), QStringLiteral("CONSUMIDOR FINAL"), QVariant(), QString(), QString()});
    Clientes.First();
    Motor.Renglones = &Renglones;
    Motor.Clientes = &Clientes;
    Motor.TipoComprobante = QStringLiteral("FCB");
    Motor.PuntoVenta = QStringLiteral("3");
    Motor.NumeroComprobante = 15;
    Motor.Total = Currency::DesdeBruto(267500);
    Motor.TotalNeto = Currency(25);
    Motor.TotalImpuestos = Currency::DesdeBruto(17500);
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      Preguntas << s.Texto;
      return Respuesta;
    });
  }
  void TearDown() override {
    InstalarGanchoMensaje({});
    iTipo = m_iTipo;
    EntornoFEPanama::TearDown();
  }

  void Paso() { TFacturaElectronicaCobro::De(Motor).VerificarYHacerFacturaElectronica(); }
  // The step's failure text; empty when it passed.
  QString PasoFallido() {
    try {
      Paso();
    } catch (const std::exception& e) {
      return MensajeDe(e);
    }
    return QString();
  }
  QStringList SeisLineas(const QString& Estado, const QString& Respuesta) const {
    return {QStringLiteral("FACTURA ELECTRONICA PANAMA - JSON ENVIADO"), QString::fromUtf8(Proveedor->Peticiones().back().Cuerpo),
            QStringLiteral("FACTURA ELECTRONICA PANAMA - RESPONSE CODE"), Estado,
            QStringLiteral("FACTURA ELECTRONICA PANAMA - JSON RECIBIDO"), Respuesta};
  }
  // The log from the first heading on, as many lines as asked.
  QStringList LogDesdeElEnvio(int Cantidad) const {
    const QStringList t = TextosDelLog();
    const qsizetype i = t.indexOf(QStringLiteral("FACTURA ELECTRONICA PANAMA - JSON ENVIADO"));
    return i < 0 ? QStringList() : t.mid(i, Cantidad);
  }

  TMemTable Renglones, Clientes;
  TCobrarVenta Motor;
  QStringList Preguntas;
  TBoton Respuesta = TBoton::Si;

private:
  int m_iTipo = 0;
};

}  // namespace

// Authorised: the engine takes the number from the last eight characters of dNroDF, the CUFE,
// both addresses, the protocol and its date; nothing is asked and the exchange is not logged.
TEST_F(UfePanamaPaso, AutorizadoLlenaElMotor) {
  Proveedor->Responder("feRecepFEDGI", 200,
                       TProveedorFEPanamaPrueba::Autorizado(QStringLiteral("9900000123"), QStringLiteral("FE01-123")));
  EXPECT_EQ(PasoFallido(), QString());
  EXPECT_EQ(Motor.NumeroComprobante, 123);
  EXPECT_EQ(Motor.CUFE, QStringLiteral("FE01-123"));
  EXPECT_EQ(Motor.UrlCufe, QStringLiteral("https://fe.prueba.local/qr?cufe=FE01-123"));
  EXPECT_EQ(Motor.UrlCufeAlternativa, QStringLiteral("https://fe.prueba.local/consulta/FE01-123"));
  EXPECT_EQ(Motor.ProtocoloAutorizacion, TProveedorFEPanamaPrueba::kProtocolo);
  EXPECT_EQ(Motor.FechaProcesamiento, TProveedorFEPanamaPrueba::kFechaProceso);
  EXPECT_EQ(Motor.TipoComprobante, QStringLiteral("FCB"));
  EXPECT_FALSE(Motor.EsPSP);
  EXPECT_TRUE(Preguntas.isEmpty());
  const auto peticiones = Proveedor->Peticiones();
  ASSERT_EQ(peticiones.size(), 1u);
  EXPECT_EQ(peticiones[0].Ruta, "/mdl18/feRecepFEDGI");
  EXPECT_EQ(peticiones[0].Cabecera("api-key"), kApiKey.toStdString());
  EXPECT_EQ(peticiones[0].Cabecera("ocp-apim-subscription-key"), kSubscriptionKey.toStdString());
  TJsonDocumento enviado;
  ASSERT_TRUE(JsonParsear(peticiones[0].Cuerpo, enviado));
  EXPECT_EQ(JsonTexto(*JsonMiembro(enviado, "gTot"), QStringLiteral("dVTot")), QStringLiteral("26.75"));
  EXPECT_TRUE(LogDesdeElEnvio(1).isEmpty());

  // Without the protocol's block: both empty, the exchange in the log, the sale goes on.
  const QByteArray sinProtocolo = R"({"Data":[{"LoteFE":[{"Xml":"<dNroDF>0000000124</dNroDF>"}],"urlCufe":"u",)"
                                  R"("urlCufeAlternative":"a","xProtFe":[{"rProtFe":{"dCufe":"FE01-124"}}]}]})";
  Proveedor->Responder("feRecepFEDGI", 200, sinProtocolo);
  EXPECT_EQ(PasoFallido(), QString());
  EXPECT_EQ(Motor.NumeroComprobante, 124);
  EXPECT_EQ(Motor.CUFE, QStringLiteral("FE01-124"));
  EXPECT_TRUE(Motor.ProtocoloAutorizacion.isEmpty());
  EXPECT_TRUE(Motor.FechaProcesamiento.isEmpty());
  EXPECT_EQ(LogDesdeElEnvio(6), SeisLineas(QStringLiteral("200"), QString::fromUtf8(sinProtocolo)));

  // An answer without what documents the sale ends the checkout.
  Proveedor->Responder("feRecepFEDGI", 200, R"({"Data":[]})");
  EXPECT_FALSE(PasoFallido().isEmpty());
  EXPECT_TRUE(Preguntas.isEmpty());
}

// Refused: the exchange in six lines, then the question; Yes keeps the sale as the next "PSP" of
// the point of sale, No ends the checkout with the provider's answer.
TEST_F(UfePanamaPaso, RechazoPreguntaPSP) {
  Proveedor->Responder("feRecepFEDGI", 400, kRechazo);
  EXPECT_EQ(PasoFallido(), QString());
  EXPECT_EQ(Preguntas, QStringList{QString::fromUtf8(kRechazo) + kPregunta});
  EXPECT_EQ(LogDesdeElEnvio(6), SeisLineas(QStringLiteral("400"), QString::fromUtf8(kRechazo)));
  EXPECT_TRUE(Motor.EsPSP);
  EXPECT_EQ(Motor.TipoComprobante, QStringLiteral("PSP"));
  EXPECT_EQ(Motor.NumeroComprobante, 42);
  EXPECT_TRUE(Motor.CUFE.isEmpty());

  TCobrarVenta otro;
  otro.Renglones = &Renglones;
  otro.Clientes = &Clientes;
  otro.TipoComprobante = QStringLiteral("FCB");
  otro.PuntoVenta = QStringLiteral("3");
  Respuesta = TBoton::No;
  try {
    TFacturaElectronicaCobro::De(otro).VerificarYHacerFacturaElectronica();
    ADD_FAILURE() << "No raised nothing";
  } catch (const std::exception& e) {
    EXPECT_EQ(MensajeDe(e), QString::fromUtf8(kRechazo));
  }
  EXPECT_FALSE(otro.EsPSP);
  EXPECT_EQ(otro.TipoComprobante, QStringLiteral("FCB"));
}

// Who falls back to what: a credit note to "NCP", the test sale without asking, SinContingencia
// never; a provider that cannot be reached is refused the same way.
TEST_F(UfePanamaPaso, QuienCaeAQue) {
  Proveedor->Responder("feRecepFEDGI", 503, "Service Unavailable");
  Motor.TipoOperacion = 1;
  Motor.TipoComprobante = QStringLiteral("NCB");
  EXPECT_EQ(PasoFallido(), QString());
  EXPECT_EQ(Motor.TipoComprobante, QStringLiteral("NCP"));
  EXPECT_EQ(Motor.NumeroComprobante, 8);
  ASSERT_EQ(Preguntas.size(), 1);
  EXPECT_TRUE(Preguntas[0].startsWith(QStringLiteral("Service Unavailable\r\n")));

  TCobrarVenta prueba;
  prueba.Renglones = &Renglones;
  prueba.Clientes = &Clientes;
  prueba.TipoComprobante = QStringLiteral("FCB");
  prueba.PuntoVenta = QStringLiteral("4");
  prueba.VentaDePrueba = true;
  TFacturaElectronicaCobro::De(prueba).VerificarYHacerFacturaElectronica();
  EXPECT_EQ(prueba.TipoComprobante, QStringLiteral("PSP"));
  EXPECT_EQ(prueba.NumeroComprobante, 91);
  EXPECT_EQ(Preguntas.size(), 1);

  TCobrarVenta conversion;
  conversion.Renglones = &Renglones;
  conversion.Clientes = &Clientes;
  conversion.TipoComprobante = QStringLiteral("FCB");
  conversion.PuntoVenta = QStringLiteral("3");
  conversion.SinContingencia = true;
  Proveedor->Detener();
  EXPECT_THROW(TFacturaElectronicaCobro::De(conversion).VerificarYHacerFacturaElectronica(), Excepcion);
  EXPECT_EQ(conversion.TipoComprobante, QStringLiteral("FCB"));
  EXPECT_EQ(Preguntas.size(), 1);
  EXPECT_EQ(Pausas, (std::vector<int>{3000, 3000}));
  EXPECT_TRUE(LineasDelLog(QStringLiteral("FACTURA ELECTRONICA PANAMA - RESPONSE CODE")).size() == 3);
}

// Offline: nothing reaches the provider, and the offline check's fallback documents the sale.
TEST_F(UfePanamaPaso, FueraDeLineaNoEnvia) {
  offline = true;
  Respuesta = TBoton::No;
  EXPECT_FALSE(PasoFallido().isEmpty());
  EXPECT_TRUE(Proveedor->Peticiones().empty());
  EXPECT_EQ(LineasDelLog(QStringLiteral("Modo Offline, se OMITE hacer factura electronica")).size(), 1);
  ASSERT_EQ(Preguntas.size(), 1);
  Respuesta = TBoton::Si;
  EXPECT_EQ(PasoFallido(), QString());
  EXPECT_EQ(Motor.TipoComprobante, QStringLiteral("PSP"));
  EXPECT_TRUE(Proveedor->Peticiones().empty());
}
