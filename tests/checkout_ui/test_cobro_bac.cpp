// A charge with the BAC terminal through the real payment window, offscreen, with the program's
// BAC bridge and wait window installed as the start-up installs them, against a shell script at
// /EjecutableEMVBac standing in for the terminal's program: its approval becomes a "Transferencia"
// line with the terminal's reference, last four digits and card brand, and a "TRANSFERENCIA" cash
// movement with the reference; a refusal adds no line.
#include "checkout/ucobrarventa.h"
#include "checkout/ui/ucobrar.h"
#include "checkout/uventanasproveedor.h"
#include "data/ganchos.h"
#include "payments/bac/uemvinterop.h"
#include "payments/ui/ufrmconfirmarbac.h"
#include "payments/ui/uventanaspagos.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"
#include "sync/umodelo.h"
#include "tests/support/cobro_completo_prueba.h"
#include "tests/support/modales_prueba.h"
#include "tools/nube-local/modelo.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace {

class CobroBAC : public EntornoCobroCompleto {
protected:
  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    if (HasFatalFailure()) return;
    for (const char* t : {"Tiposcondpago", "Cuotasxcondpago"})
      Ejecutar(Modelo::SentenciaCrearTablaDesdeModelo(QString::fromLatin1(t),
                                                      QString::fromUtf8(DocumentoModelo(QString::fromLatin1(t)))));
    m_terminal = TerminalBacPOSID;
    m_ruta = EjecutableEMVBac;
    TerminalBacPOSID = QStringLiteral("T1");
    EjecutableEMVBac = QDir(Carpeta()).filePath(QStringLiteral("emv.sh"));
    m_proveedores = ProveedoresPago();
    InstalarEMVInteropBAC();
    InstalarVentanasPagos({});
    InstalarVentanaBAC();
    (void)InstalarVentanasCobro();
    Modales.Responder([this](QDialog& d) -> int {
      if (auto* espera = qobject_cast<TfrmConfirmarBAC*>(&d)) return Esperar(*espera);
      if (auto* v = qobject_cast<TfrmCobrar*>(&d)) return Pagar(*v);
      ADD_FAILURE() << "an unexpected window: " << d.objectName().toStdString();
      return int(mrCancel);
    });
  }
  void TearDown() override {
    LiberarFormCobrar();
    EXPECT_TRUE(QTest::qWaitFor([] { return TConfirmarBACThread::EnCurso() == 0; }, 10000));
    RegistrarVentanaPago(TVentanaProveedor::BAC, {});
    InstalarVentanasProveedor(nullptr);
    InstalarProveedoresPago(m_proveedores);
    TerminalBacPOSID = m_terminal;
    EjecutableEMVBac = m_ruta;
    EntornoCobroCompleto::TearDown();
  }

  // The terminal's program: prints Salida and ends with status 0.
  void Programa(const QByteArray& Salida) {
    QFile r(QDir(Carpeta()).filePath(QStringLiteral("salida")));
    ASSERT_TRUE(r.open(QIODevice::WriteOnly | QIODevice::Truncate));
    r.write(Salida);
    r.close();
    QFile f(EjecutableEMVBac);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("#!/bin/sh\ncat '" + r.fileName().toUtf8() + "'\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }

  // The cashier: "BAC" chosen, 1000 typed and Enter (which opens the wait window), then F10.
  int Pagar(TfrmCobrar& v) {
    v.show();
    v.activateWindow();
    (void)QTest::qWaitForWindowActive(&v);
    Procesar();
    const int medio = v.cbMediosDePago->findText(QStringLiteral("BAC"));
    EXPECT_GE(medio, 0) << "BAC is offered";
    v.cbMediosDePago->setCurrentIndex(medio);
    emit v.cbMediosDePago->activated(medio);
    Procesar();
    v.edtTotal->setFocus();
    v.edtTotal->selectAll();
    QTest::keyClicks(v.edtTotal, QStringLiteral("1000"));
    QTest::keyClick(v.edtTotal, Qt::Key_Return);
    Procesar();
    lineas.clear();
    for (const auto& l : Tarjetas) lineas.push_back(*l);
    if (lineas.empty()) {
      v.reject();
      return int(mrCancel);
    }
    if (v.isVisible()) {
      v.activateWindow();
      (void)QTest::qWaitForWindowActive(&v);
      QTest::keyClick(&v, Qt::Key_F10);
      Procesar();
    }
    return v.result();
  }
  // The wait window shown until the program's answer decides it.
  int Esperar(TfrmConfirmarBAC& v) {
    ++esperas;
    v.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !v.isVisible(); }, 10000)) << v.lblEstado->text().toStdString();
    if (v.isVisible()) v.Decidir(mrCancel);
    return v.result();
  }

  TModalesPrueba Modales;
  std::vector<TTarjetas> lineas;
  int esperas = 0;

private:
  TProveedoresPago m_proveedores;
  QString m_terminal, m_ruta;
};

TEST_F(CobroBAC, UnaAprobacionAgregaLaTransferenciaConLaReferenciaYLaTarjeta) {
  Programa(
      R"({"responseCode":"00","referenceNumber":"REF9","cardBrand":"VISA","maskedCardNumber":"************1234"})");
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));

  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();

  ASSERT_EQ(esperas, 1);
  ASSERT_EQ(lineas.size(), 1u);
  EXPECT_EQ(lineas[0].Nombre, QStringLiteral("Transferencia"));
  EXPECT_EQ(lineas[0].Tipo, QStringLiteral("transferencia"));
  EXPECT_EQ(lineas[0].Referencia, QStringLiteral("REF9"));
  EXPECT_EQ(lineas[0].Last4Digits, QStringLiteral("1234"));
  EXPECT_EQ(lineas[0].Resultado.Tarjeta, QStringLiteral("VISA"));
  EXPECT_DOUBLE_EQ(lineas[0].Total, 1000);
  // The transfer's row carries the terminal's reference; its card details stay on the line.
  EXPECT_EQ(Filas(QStringLiteral("SELECT scondpago, rimporte, srefpago FROM Movcaja")),
            (QList<QVariantMap>{{{"scondpago", "TRANSFERENCIA"}, {"rimporte", 1000.0}, {"srefpago", "REF9"}}}));
}

TEST_F(CobroBAC, UnRechazoNoAgregaLinea) {
  Programa(R"({"responseCode":"05","referenceNumber":"REF9"})");
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));

  EXPECT_FALSE(Cobrar());
  EXPECT_EQ(esperas, 1);
  EXPECT_TRUE(lineas.empty());
  EXPECT_TRUE(Textos().contains(QStringLiteral("Error, no se encontró la transacción.")))
      << Textos().join(" | ").toStdString();
  EXPECT_TRUE(Filas(QStringLiteral("SELECT srefpago FROM Movcaja")).isEmpty());
}

}  // namespace
