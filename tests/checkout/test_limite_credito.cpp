// The credit limit of whole credit charges: the balance from the cloud's stand-in (on loopback),
// the local balance when it is stopped, and the permission to sell on a local balance.
#include "data/globales_caja.h"
#include "data/globales_textos.h"
#include "records/registros.h"
#include "sync/umodelo.h"
#include "sync/usincronizacion.h"
#include "sync/usubida.h"
#include "tests/support/cobro_completo_prueba.h"
#include "tests/support/textos_gtest.h"
#include "tests/sync/nube_prueba.h"
#include "tools/nube-local/modelo.h"

namespace {

// Charges sales on credit against a customer limit of 500 and checks the outcome, the messages and
// the logs. SetUp starts a cloud server on the test's own folder, points the client at it and
// gives the customer the same limit on both sides. CobrarACredito then runs one charge with a
// chosen total, and the fixture's answer hook replies to the dialogs it raises. Stopping the
// server makes the engine fall back to the local balance, where the role's permission decides
// whether the operator is asked at all.
class LimiteCredito : public EntornoCobroCompleto {
protected:
  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so the rest must be
    // skipped by hand.
    if (HasFatalFailure()) return;
    nube = std::make_unique<TNubeLocal>(Carpeta() + "/nube", QStringLiteral("demo"));
    ASSERT_GT(nube->Iniciar(), 0);
    ApuntarClienteANube(*nube);
    RegistrarClasesRegistros();
    InstalarGanchosSincronizacion();
    LoginPorNube = true;
    ModoFueraDeLinea = false;
    // The final consumer may owe 500.00, here and in the cloud.
    DarLimiteDeCredito(QStringLiteral("1"), 500);
    QString error;
    // The cloud record uses the same id and the same limit as the local customer, so both sources
    // of the balance lead to the same figures.
    ASSERT_TRUE(AgregarRegistroRemotoJSONToolsApi(
        QStringLiteral("Clientes"),
        QStringLiteral(R"({"id":"%1","scodcliente":"1","srazonsocial":"CONSUMIDOR FINAL","rlimitecredito":500})")
            .arg(IdCliente(QStringLiteral("1"))),
        error))
        << error.toStdString();
    // Yes/No dialogs get respuestaAdvertencia, read at the moment of asking, so a test can change
    // its answer between two charges. Everything else is answered Ok.
    respuesta = [this](const TSolicitudMensaje& m) {
      return m.Botones == TJuegoBotones::SiNo ? respuestaAdvertencia : TBoton::Ok;
    };
  }
  void TearDown() override {
    // The client is detached before the server is destroyed, so that it is not left pointing at a
    // server that is gone.
    DesapuntarCliente();
    nube.reset();
    LoginPorNube = false;
    ModoFueraDeLinea = false;
    EntornoCobroCompleto::TearDown();
  }

  // A credit charge of one line of that amount; the sale in progress is cleared first.
  bool CobrarACredito(Currency Importe) {
    venta->Reiniciar();
    Procesar();
    // Emptied after the reset and before the charge, so that the messages and log lines checked by
    // a test belong to this charge only.
    mensajes.clear();
    Log().Limpiar();
    // One unit at a forced price makes the total exactly Importe.
    AgregarRenglon(QStringLiteral("1003"), Currency(1), Importe);
    venta->VentaACredito = true;
    return Cobrar();
  }
  // Counts over the server's whole life: CobrarACredito clears messages and logs but not this list
  // of requests.
  int ConsultasDeSaldo() const {
    return int(nube->Peticiones().filter(QStringLiteral("obtenerSaldoCliente")).size());
  }
  bool EnAlgunLog(const QString& Texto) const {
    for (const auto& canal : m_canal)
      if (canal && canal->Contiene(Texto)) return true;
    return false;
  }
  // Resto is what is left of the limit after the sale: 500 - 500.01 gives -0.01. The amounts go
  // through the program's own formatting, so the text follows the locale.
  static QString ErrorDeLimite(double Limite, double Resto) {
    return QStringLiteral("Error guardando el comprobante: \r\nSe supero el Limite de Credito del cliente ($ ") +
           FormatearImporte(Limite) + QStringLiteral("). \r\nEl Saldo negativo incluida la venta actual es de $ ") +
           FormatearImporte(Resto);
  }
  // The operator's role refuses (or grants) selling on a local balance.
  void PermisoSaldoLocal(bool Permitido) {
    // The permission is reached in steps: operator admin has role R1, and R1 has a row for
    // VENDER_CON_SALDO_LOCAL with T or F.
    Ejecutar(Modelo::SentenciaCrearTablaDesdeModelo(QStringLiteral("PermisosXRol"),
                                                    QString::fromUtf8(DocumentoModelo(QStringLiteral("PermisosXRol")))));
    Ejecutar(QStringLiteral("UPDATE Operadores SET idrol = 'R1' WHERE soperador = 'admin'"));
    Ejecutar(QStringLiteral("INSERT INTO PermisosXRol (id, idrol, spermiso, bpermitido) VALUES ('p1', 'R1', "
                            "'VENDER_CON_SALDO_LOCAL', '%1')")
                 .arg(Permitido ? QStringLiteral("T") : QStringLiteral("F")));
    VersionParametros = 14;
  }

  std::unique_ptr<TNubeLocal> nube;
  TBoton respuestaAdvertencia = TBoton::Si;
};

TEST_F(LimiteCredito, UnaVentaDeContadoNoPideElSaldo) {
  // 900 is well over the limit of 500, yet a cash sale must go through without a balance request.
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(900));
  Pago(MedioPago::Efectivo, 900);
  ASSERT_TRUE(Cobrar());
  EXPECT_EQ(ConsultasDeSaldo(), 0);
  EXPECT_FALSE(EnAlgunLog(QStringLiteral("[Saldo]")));
  EXPECT_TRUE(mensajes.empty()) << Textos().join(" | ").toStdString();
}

TEST_F(LimiteCredito, ConElSaldoDeLaNubeElTotalExactoPasaYUnCentavoMasSeDetiene) {
  EXPECT_FALSE(CobrarACredito(Currency::DesdeDouble(500.01)));
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
  EXPECT_EQ(ConsultasDeSaldo(), 1);  // asked once, also for the message
  ASSERT_EQ(Textos(), QStringList{ErrorDeLimite(500, -0.01)});
  EXPECT_EQ(mensajes.back().Titulo, QStringLiteral("Error"));
  // The literal text depends on the decimal separator, so it is checked only where that is a
  // comma.
  if (SeparadorDecimal() == QLatin1Char(',')) {  // es_AR
    EXPECT_TRUE(mensajes.back().Texto.endsWith(QStringLiteral("es de $ -0,01"))) << mensajes.back().Texto.toStdString();
  }
  EXPECT_FALSE(motor->SaldoCalculadoLocal);

  // 500 - 500 leaves 0, which is still allowed, and the only message is the usual confirmation.
  EXPECT_TRUE(CobrarACredito(Currency(500)));
  EXPECT_EQ(Valor(QStringLiteral("SELECT scondventa FROM Ventas")).toString(), QStringLiteral("CRE"));
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("Confirma emitir el comprobante a CONSUMIDOR FINAL a CREDITO?")});
}

TEST_F(LimiteCredito, SinLaNubeConElPermisoSiSigueConSuAuditoriaYNoMuestraElLimite) {
  PermisoSaldoLocal(true);
  nube->Detener();
  const QString advertencia =
      QStringLiteral("⚠️  ADVERTENCIA: Saldo calculado LOCALMENTE\r\n(La API no respondió después de 3 intentos con "
                     "timeout de 5 seg c/u)\r\n\r\nEste saldo NO incluye:\r\n   • Pagos realizados en otros puntos de "
                     "venta\r\n   • Ventas/pagos no sincronizados aún\r\n\r\nCliente: CONSUMIDOR FINAL\r\nSaldo local: ") +
      FormatearImporte(500) + QStringLiteral("\r\nVenta: ") + FormatearImporte(500.01) + QStringLiteral("\r\nQuedaría: ") +
      FormatearImporte(-0.01) + QStringLiteral("\r\n\r\n¿Continuar con la venta?");

  // Refusing the warning ends in the limit error, with the local balance logged but no audit line.
  respuestaAdvertencia = TBoton::No;
  EXPECT_FALSE(CobrarACredito(Currency::DesdeDouble(500.01)));
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
  EXPECT_EQ(Textos(), (QStringList{advertencia, ErrorDeLimite(500, -0.01)}));
  EXPECT_EQ(mensajes.front().Titulo, QStringLiteral("Advertencia"));
  EXPECT_TRUE(motor->SaldoCalculadoLocal);
  EXPECT_TRUE(EnAlgunLog(QStringLiteral("[CobrarVenta] Saldo local - Cliente: CONSUMIDOR FINAL - Saldo: ") + FormatearImporte(500)));
  EXPECT_FALSE(EnAlgunLog(QStringLiteral("[Auditoría]")));

  // The same amount accepted: the sale is saved over the limit, the limit error does not appear,
  // and the audit line records balance and sale.
  respuestaAdvertencia = TBoton::Si;
  EXPECT_TRUE(CobrarACredito(Currency::DesdeDouble(500.01)));
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
  EXPECT_EQ(Textos(), (QStringList{advertencia, QStringLiteral("Confirma emitir el comprobante a CONSUMIDOR FINAL a CREDITO?")}));
  EXPECT_TRUE(EnAlgunLog(QStringLiteral("[Auditoría] VENTA_CON_SALDO_LOCAL - Cliente: CONSUMIDOR FINAL - Saldo: ") +
                         FormatearImporte(500) + QStringLiteral(" - Venta: ") + FormatearImporte(500.01)));
}

TEST_F(LimiteCredito, SinLaNubeYSinElPermisoNoPreguntaYSeDetiene) {
  PermisoSaldoLocal(false);
  nube->Detener();
  EXPECT_FALSE(CobrarACredito(Currency(501)));
  // The default answer is Yes, so a warning shown here would be accepted; the single limit error,
  // 500 - 501 = -1, proves that none was.
  EXPECT_EQ(Textos(), QStringList{ErrorDeLimite(500, -1)});
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
}

}  // namespace
