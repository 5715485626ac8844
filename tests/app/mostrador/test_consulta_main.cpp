// Ctrl+P and the gift-card code on the demo main window: the operator's permission, the real
// price-check window over the window's products, and one gift card per sale.
#include "tests/support/main_demo_prueba.h"

#include "app/ucomandos.h"
#include "app/umain.h"
#include "app/umain_venta.h"
#include "app/uventanas_consultaprecios.h"
#include "backoffice/ui/uconsultadeprecios.h"
#include "checkout/ui/ucodigogiftcard.h"
#include "app/uservicios_principal.h"
#include "kit/MostrovaLite.h"
#include "kit/uventanas.h"
#include "printing/uscanner.h"
#include "settings/variables_configuracion.h"
#include "tests/support/pty_prueba.h"
#include "records/giftcards.h"
#include "sale/uventaencurso.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

namespace {

// Replaces modal execution with a function that notes the dialog's class name in abiertas and
// rejects it without showing it, so a test can tell which window a command opened. For the price
// check it also keeps the product table the dialog was given.
class ConsultaMain : public EntornoMainDemo {
protected:
  void SetUp() override {
    // Registered before the base SetUp builds the window; TearDown withdraws it in the reverse
    // order, after the base has finished.
    InstalarVentanasConsultaPrecios();
    EntornoMainDemo::SetUp();
    if (HasFatalFailure()) return;
    InstalarEjecutorModal([this](QDialog& d) {
      abiertas << QString::fromLatin1(d.metaObject()->className());
      if (auto* c = qobject_cast<TfrmConsultaDePrecios*>(&d)) productosConsulta = c->Productos;
      return QDialog::Rejected;
    });
  }

  void TearDown() override {
    EntornoMainDemo::TearDown();
    InstalarFabricaVentana(QStringLiteral("TfrmConsultaDePrecios"), {});
  }

  // The action must be enabled even for an operator without the permission, since the refusal
  // comes from its handler as a message.
  void CtrlP() {
    QAction* a = ventana->Accion(QStringLiteral("actConsultarPrecios"));
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    QCoreApplication::processEvents();
  }

  QStringList abiertas;
  TMemTable* productosConsulta = nullptr;
};

// The serial scanner on a pseudo-terminal, named in the settings before the window starts.
class ConsultaConScanner : public ConsultaMain {
protected:
  void SetUp() override {
    ASSERT_TRUE(pty.Valido());
    m_usar = UsarScannerSerial;
    m_puerto = PuertoScannerSerial;
    // Shortened before the base SetUp starts the window, so the scanner runs with these times from
    // the beginning.
    EstablecerTiemposScanner(TTiemposScanner::Cortos());
    ConsultaMain::SetUp();
  }
  void AntesDeMostrarLogin() override {
    UsarScannerSerial = true;
    PuertoScannerSerial = pty.Nombre();
  }
  void TearDown() override {
    // The scanner is stopped and waited for while the pseudo-terminal still exists; only then do
    // the window and the settings go.
    DetenerScanner();
    EXPECT_TRUE(EsperarScanner(10000));
    ConsultaMain::TearDown();
    EstablecerTiemposScanner(TTiemposScanner());
    UsarScannerSerial = m_usar;
    PuertoScannerSerial = m_puerto;
  }
  // qWaitFor keeps processing events while it waits, and gives false if the scanner is not active
  // within 10 seconds.
  bool ScannerLeyendo() { return QTest::qWaitFor([] { return ScannerActivo() == kScannerActivo; }, 10000); }

  TPtyPrueba pty;

private:
  bool m_usar = false;
  QString m_puerto;
};

TEST_F(ConsultaMain, LaConsultaPideElPermiso) {
  CtrlP();
  EXPECT_EQ(abiertas, QStringList{QStringLiteral("TfrmConsultaDePrecios")});
  // Compares addresses: the dialog must work on the window's own product table, not on a copy.
  EXPECT_EQ(productosConsulta, &ventana->Tablas.Productos);
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();

  abiertas.clear();
  // The row takes its role from the admin operator and denies the action to it. The next key press
  // must already respect it, with no restart of the window.
  Ejecutar("INSERT INTO PermisosXRol (id, idRol, sPermiso, bPermitido) SELECT 'px', idRol, 'actConsultarPrecios', 'F' "
           "FROM Operadores WHERE sOperador = 'admin'");
  CtrlP();
  EXPECT_TRUE(abiertas.isEmpty());
  ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Verificar Precios"));
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("No tiene permisos para verificar precios."));

  // The product strip's button runs the same handler.
  mensajes.clear();
  auto* b = qobject_cast<QAbstractButton*>(ventana->PantallaVenta->sbConsultarPrecios);
  ASSERT_NE(b, nullptr);
  b->click();
  EXPECT_EQ(mensajes.size(), 1u) << Textos().toStdString();
}

TEST_F(ConsultaMain, UnaSolaGiftCardPorVenta) {
  // The handler is run by name, without going through its action. The result is true in both
  // calls, also when the card is refused, so the refusal shows only in abiertas and mensajes.
  ASSERT_TRUE(ventana->Comandos->EjecutarManejador(QStringLiteral("actCodigoGiftCard")));
  EXPECT_EQ(abiertas, QStringList{QStringLiteral("TfrmCodigoGiftCard")});
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();

  abiertas.clear();
  // An empty card is enough, because what blocks a second one is that the sale already holds one.
  ventana->Venta->GiftCardAplicada = std::make_unique<TGiftcards>();
  ASSERT_TRUE(ventana->Comandos->EjecutarManejador(QStringLiteral("actCodigoGiftCard")));
  EXPECT_TRUE(abiertas.isEmpty());
  ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Usar GiftCard"));
  EXPECT_EQ(mensajes[0].Texto, QString::fromUtf8("Ya hay una GiftCard cargada. Sólo se permite 1 giftcard por venta."));
  ventana->Venta->GiftCardAplicada.reset();
}

// While the price check is open the scanner types into its field, its icon showing; once it
// closes the codes go to the sale screen's product field again.
TEST_F(ConsultaConScanner, ElScannerEscribeEnLaConsultaYLuegoEnLaVenta) {
  QString enConsulta;
  bool iconoVisible = false;
  // Takes the place of the fixture's executor and drives the dialog while CtrlP is still running,
  // which is why it can use the test's locals by reference.
  InstalarEjecutorModal([&](QDialog& d) {
    auto* c = qobject_cast<TfrmConsultaDePrecios*>(&d);
    if (!c) return QDialog::Rejected;
    d.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ScannerLeyendo());
    // Read while the dialog is open and checked after it closes.
    iconoVisible = ventana->Servicios->Icono(NombreIcono::ScannerSerial).Visible;
    pty.Enviar("7\r\n");
    QLineEdit* campo = c->edtProducto->EditInterno();
    // Waits for any text; as the code is a single digit, the first character is already the whole
    // code. The line ending must not reach the field.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !campo->text().isEmpty(); }, 10000));
    enConsulta = campo->text();
    d.hide();
    return QDialog::Rejected;
  });
  CtrlP();
  EXPECT_EQ(enConsulta, QStringLiteral("7"));
  EXPECT_TRUE(iconoVisible);
  // The code typed into the price check must not have reached the sale as well.
  EXPECT_TRUE(ventana->Venta->Renglones().empty());

  // The second code is sent only once the scanner is reading again after the dialog closed.
  ASSERT_TRUE(ScannerLeyendo());
  pty.Enviar("8\r\n");
  EXPECT_TRUE(QTest::qWaitFor([&] { return ventana->Venta->Renglones().size() == 1; }, 10000));
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
}

}  // namespace
