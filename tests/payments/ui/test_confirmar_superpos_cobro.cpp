// The SuperPos wait window opened by the real payment window against the loopback device: the
// QR entry reaches the window, the device's approval adds the "SuperPos" line with the device's
// operation id as its reference, which the sale's cash movement keeps; a cancelled wait cancels
// the operation at the device and adds nothing; without host or token the media are not offered.
#include "checkout/ui/ucobrar.h"
#include "payments/ui/ufrmconfirmarsuperpos.h"
#include "payments/ui/uventanaspagos.h"
#include "settings/variables_configuracion.h"
#include "sync/umodelo.h"
#include "tests/support/cobro_completo_prueba.h"
#include "tests/support/modales_prueba.h"
#include "tests/support/pagos_local_prueba.h"
#include "tools/nube-local/modelo.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

const QString kToken = QStringLiteral("token-superpos-cobro-3e9");

class ConfirmarSuperPosCobro : public EntornoCobroCompleto {
protected:
  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    if (HasFatalFailure()) return;
    CapturarLog();
    for (const char* t : {"Tiposcondpago", "Cuotasxcondpago"})
      Ejecutar(Modelo::SentenciaCrearTablaDesdeModelo(QString::fromLatin1(t),
                                                      QString::fromUtf8(DocumentoModelo(QString::fromLatin1(t)))));
    pagos = std::make_unique<TPagosPrueba>();
    SuperPosHost = pagos->Pagos().Url(QStringLiteral("superpos")).mid(QStringLiteral("http://").size());
    SuperPosAccessToken = kToken;
    InstalarVentanasPagos({});
    InstalarVentanaSuperPos();
    (void)InstalarVentanasCobro();
    Modales.Responder([this](QDialog& d) {
      if (auto* espera = qobject_cast<TfrmConfirmarSuperPos*>(&d)) return Esperar(*espera);
      auto& v = static_cast<TfrmCobrar&>(d);
      v.show();
      v.activateWindow();
      (void)QTest::qWaitForWindowActive(&v);
      Procesar();
      for (int i = 0; i < v.cbMediosDePago->count(); ++i) ofrecidos << v.cbMediosDePago->itemText(i);
      const int medio = v.cbMediosDePago->findText(nombreMedio);
      if (medio < 0) {
        v.reject();
        return int(mrCancel);
      }
      v.cbMediosDePago->setCurrentIndex(medio);
      emit v.cbMediosDePago->activated(medio);  // the cashier's choice
      Procesar();
      v.edtTotal->setFocus();
      v.edtTotal->selectAll();
      QTest::keyClicks(v.edtTotal, QStringLiteral("1000"));
      QTest::keyClick(v.edtTotal, Qt::Key_Return);  // opens the wait window
      Procesar();
      lineas = Tarjetas.Count();
      if (lineas > 0) {
        referencia = Tarjetas[0]->Referencia;
        nombre = Tarjetas[0]->Nombre;
        tipo = Tarjetas[0]->Tipo;
      }
      if (lineas == 0) {
        v.reject();
        return int(mrCancel);
      }
      // The wait window took the focus: the cashier is back on the payment window.
      v.activateWindow();
      (void)QTest::qWaitForWindowActive(&v);
      QTest::keyClick(&v, Qt::Key_F10);
      Procesar();
      resultadoCobro = d.result();
      return int(d.result());
    });
  }
  void TearDown() override {
    LiberarFormCobrar();
    RegistrarVentanaPago(TVentanaProveedor::SuperPos, {});
    InstalarVentanasProveedor(nullptr);
    pagos.reset();
    SuperPosHost.clear();
    SuperPosAccessToken.clear();
    for (const auto& canal : m_canal) {
      if (!canal) continue;
      for (const QString& linea : canal->Textos()) EXPECT_FALSE(linea.contains(kToken)) << linea.toStdString();
    }
    EntornoCobroCompleto::TearDown();
  }
  // The wait window as the cashier sees it: shown until the device decides, or cancelled with
  // Esc once the operation waits on the device.
  int Esperar(TfrmConfirmarSuperPos& v) {
    qrVentana = v.QR;
    v.show();
    if (cancelar) {
      EXPECT_TRUE(QTest::qWaitFor(
          [&] { return !(*pagos)->Peticiones("superpos", "GET").isEmpty(); }, 5000));
      QTest::keyClick(&v, Qt::Key_Escape);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !v.isVisible(); }, 10000)) << v.lblEstado->text().toStdString();
    idPago = v.IdPago;
    return v.result();
  }

  TModalesPrueba Modales;
  std::unique_ptr<TPagosPrueba> pagos;
  QString nombreMedio = QStringLiteral("PVS - SuperPos QR");
  bool cancelar = false;
  bool qrVentana = false;
  int lineas = -1;
  QString idPago, referencia, nombre, tipo;
  QStringList ofrecidos;
  int resultadoCobro = -1;
};

}  // namespace

TEST_F(ConfirmarSuperPosCobro, ElQrAprobadoAgregaLaLineaConElIdDelDispositivo) {
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));

  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString() << " lines " << lineas << " result " << resultadoCobro;

  EXPECT_TRUE(qrVentana) << "the QR entry reaches the window";
  const auto post = (*pagos)->Peticiones("superpos", "POST");
  ASSERT_EQ(post.size(), 1);
  EXPECT_TRUE(post[0].Cuerpo.contains(R"("type":"QR")")) << post[0].Cuerpo.constData();
  EXPECT_EQ(lineas, 1);
  EXPECT_EQ(idPago, QStringLiteral("sp-1"));
  EXPECT_EQ(referencia, QStringLiteral("sp-1"));
  EXPECT_EQ(nombre, QStringLiteral("SuperPos"));
  EXPECT_EQ(tipo, QStringLiteral("superpos"));
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
  EXPECT_EQ(Filas(QStringLiteral("SELECT srefpago FROM Movcaja WHERE srefpago = 'sp-1'")).size(), 1)
      << "the cash movement keeps the device's reference";
}

TEST_F(ConfirmarSuperPosCobro, UnaEsperaCanceladaCancelaEnElDispositivoYNoAgregaNada) {
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));
  nombreMedio = QStringLiteral("PVS - SuperPos");
  cancelar = true;
  // A device that never approves by itself: the cashier's Esc decides.
  TOpcionesDemoPagos lenta;
  lenta.DemoraPagoMs = 1000000000;
  pagos = std::make_unique<TPagosPrueba>(nullptr, TTransportePagos::Http, lenta);
  SuperPosHost = pagos->Pagos().Url(QStringLiteral("superpos")).mid(QStringLiteral("http://").size());

  EXPECT_FALSE(Cobrar());

  EXPECT_FALSE(qrVentana);
  EXPECT_EQ(lineas, 0);
  const auto puts = (*pagos)->Peticiones("superpos", "PUT");
  ASSERT_EQ(puts.size(), 1);
  EXPECT_EQ(puts[0].Ruta, QStringLiteral("/cancel/sp-1"));
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
}

TEST_F(ConfirmarSuperPosCobro, SinHostOTokenNoSeOfrece) {
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));
  SuperPosAccessToken.clear();

  EXPECT_FALSE(Cobrar());

  EXPECT_FALSE(ofrecidos.isEmpty());
  EXPECT_FALSE(ofrecidos.contains(QStringLiteral("PVS - SuperPos")));
  EXPECT_FALSE(ofrecidos.contains(QStringLiteral("PVS - SuperPos QR")));
  EXPECT_TRUE((*pagos)->Peticiones("superpos").isEmpty());
}
