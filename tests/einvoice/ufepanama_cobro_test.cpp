// Whole charges at a Panama e-invoice point of sale: the real engine with the e-invoice step that
// e-invoicing's installer puts in, the provider's stand-in on loopback. The stored sale carries
// the provider's number and CUFE, or becomes the next "PSP" with the operator's consent.
#include "tests/support/cobro_completo_prueba.h"
#include "tests/support/proveedor_fepanama_prueba.h"

#include "checkout/upasoscobro.h"
#include "einvoice/ufepanama_documento.h"
#include "einvoice/uinstalarfacturaelectronica.h"
#include "platform/json.h"

namespace {

class CobroFEPanama : public EntornoCobroCompleto {
protected:
  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    if (HasFatalFailure()) return;
    iTipo = 3;
    m_pasos = PasosCobro();
    InstalarGanchosFacturaElectronica();
    cuenta = std::make_unique<TCuentaFEPanamaPrueba>();
    pasarela = std::make_unique<TPasarelaFEPanamaPrueba>(Carpeta() + QStringLiteral("/proveedor"));
    Log().Limpiar();
  }
  void TearDown() override {
    motor.reset();
    for (const QString& l : Log().Textos()) EXPECT_TRUE(TCuentaFEPanamaPrueba::SinClaves(l)) << l.toStdString();
    pasarela.reset();
    cuenta.reset();
    InstalarPasosCobro(m_pasos);
    EntornoCobroCompleto::TearDown();
  }
  void UnaVenta() {
    AgregarRenglon(QStringLiteral("100"), Currency(1));
    pagos.clear();
    Pago(MedioPago::Efectivo, venta->TotalVenta.Abs().ADouble());
  }
  QList<QVariantMap> Guardadas() {
    return Filas(QStringLiteral("SELECT idtipodoc, idnumdoc, scufe, rtotbruto FROM Ventas ORDER BY rowid"));
  }
  TProveedorFEPanamaPrueba& Proveedor() { return pasarela->Proveedor; }

  std::unique_ptr<TCuentaFEPanamaPrueba> cuenta;
  std::unique_ptr<TPasarelaFEPanamaPrueba> pasarela;

private:
  TPasosCobro m_pasos;
};

}  // namespace

TEST_F(CobroFEPanama, AutorizadaYRechazada) {
  // Authorised: stored as the provider numbered it, with its CUFE; nothing asked.
  UnaVenta();
  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();
  QList<QVariantMap> v = Guardadas();
  ASSERT_EQ(v.size(), 1);
  EXPECT_EQ(v[0].value("idtipodoc").toString(), QStringLiteral("FCB"));
  EXPECT_EQ(v[0].value("idnumdoc").toInt(), 123);
  EXPECT_EQ(v[0].value("scufe").toString(), TProveedorFEPanamaPrueba::CufeDe(123));
  EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
  ASSERT_EQ(Proveedor().Peticiones().size(), 1u);
  TJsonDocumento enviado;
  ASSERT_TRUE(JsonParsear(Proveedor().Peticiones()[0].Cuerpo, enviado));
  EXPECT_EQ(JsonTexto(*JsonMiembro(enviado, "gTot"), QStringLiteral("dVTot")), NumeroFEPanama(v[0].value("rtotbruto").toDouble()));

  // Refused and kept as a pending document: the provider's answer above the question.
  const QByteArray rechazo = R"({"Code":"400","Message":"Documento rechazado por la DGI"})";
  Proveedor().Responder("feRecepFEDGI", 400, rechazo);
  Ejecutar(QStringLiteral("INSERT INTO Ventas (id, idpv, idtipodoc, idnumdoc) VALUES ('psp-anterior', %1, 'PSP', 40)")
               .arg(kPuntoVenta));
  venta->Reiniciar();
  UnaVenta();
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Si; };
  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();
  v = Guardadas();
  ASSERT_EQ(v.size(), 3);
  EXPECT_EQ(v[2].value("idtipodoc").toString(), QStringLiteral("PSP"));
  EXPECT_EQ(v[2].value("idnumdoc").toInt(), 41);
  EXPECT_TRUE(v[2].value("scufe").toString().isEmpty());
  ASSERT_EQ(Textos().size(), 1);
  EXPECT_EQ(Textos()[0], QString::fromUtf8(rechazo) + QStringLiteral("\r\n¿Desea guardar la venta como PSP?"));

  // Refused and declined: nothing stored, the operator sees the provider's answer.
  mensajes.clear();
  venta->Reiniciar();
  UnaVenta();
  respuesta = [](const TSolicitudMensaje&) { return TBoton::No; };
  EXPECT_FALSE(Cobrar());
  EXPECT_EQ(Guardadas().size(), 3);
  ASSERT_EQ(Textos().size(), 2) << Textos().join(" | ").toStdString();
  EXPECT_TRUE(Textos()[1].contains(QString::fromUtf8(rechazo))) << Textos()[1].toStdString();
}
