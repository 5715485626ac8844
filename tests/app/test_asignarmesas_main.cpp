// The sellers list's "Asignar Mesas" on the real main window of the demo account, pressed as an
// operator presses it: the assignment window opens over the list with the account's active
// waiters, and a table given there is in the account's assignment file; a damaged file is told
// instead and stays as it was.
#include "tests/support/main_demo_prueba.h"

#include "accounts/ui/ulistvendedores.h"
#include "app/umain_cuentas.h"
#include "data/globales_balanza.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "orders/ui/uasignarmesas.h"
#include "orders/ui/uinstalarasignarmesas.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

namespace {

class AsignarMesasMain : public EntornoMainDemo {
protected:
  void SetUp() override {
    InstalarVentanasCuentas();
    InstalarVentanasLAN();
    EntornoMainDemo::SetUp();
    if (HasFatalFailure()) return;
    mesasAntes = iCantidadDeMesas;
    rangoAntes = RangoDeMesas;
    iCantidadDeMesas = 6;
    RangoDeMesas = false;
  }
  void TearDown() override {
    QFile::remove(ArchivoAsignarMesas());
    iCantidadDeMesas = mesasAntes;
    RangoDeMesas = rangoAntes;
    EntornoMainDemo::TearDown();
    InstalarFabricaVentana(QStringLiteral("TfrmAsignarMesas"), {});
  }
  QByteArray Leer() {
    QFile f(ArchivoAsignarMesas());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sin archivo>");
  }
  // The sellers list opened with its command, its "Asignar Mesas" clicked; Asignar acts on the
  // assignment window once it shows and gives its result. The windows seen, in order.
  QStringList PulsarAsignarMesas(const std::function<int(TfrmAsignarMesas&)>& Asignar) {
    QStringList vistas;
    InstalarEjecutorModal([&](QDialog& d) {
      if (auto* l = qobject_cast<TfrmListVendedores*>(&d)) {
        vistas << QStringLiteral("TfrmListVendedores");
        l->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(l->bbtnAsignarMesas->isVisible());
        QTest::mouseClick(l->bbtnAsignarMesas, Qt::LeftButton);
        return int(mrCancel);
      }
      if (auto* a = qobject_cast<TfrmAsignarMesas*>(&d)) {
        vistas << QStringLiteral("TfrmAsignarMesas");
        a->show();
        QCoreApplication::processEvents();
        return Asignar(*a);
      }
      return int(mrCancel);
    });
    QAction* accion = ventana->Accion(QStringLiteral("actListVendedores"));
    EXPECT_NE(accion, nullptr);
    if (accion) accion->trigger();
    InstalarEjecutorModal({});
    return vistas;
  }
  int mesasAntes = 0;
  bool rangoAntes = false;
};

TEST_F(AsignarMesasMain, ElBotonDeLaListaAbreLaAsignacionYGrabaLoElegido) {
  QString elegido;
  const QStringList vistas = PulsarAsignarMesas([&](TfrmAsignarMesas& a) {
    EXPECT_EQ(a.cbVendedores->count(), a.Vendedores->Count());
    EXPECT_GT(a.cbVendedores->count(), 0);
    if (a.cbVendedores->count() == 0) return int(mrCancel);
    EXPECT_EQ(a.lbPendientes->count(), 6);
    elegido = a.IdVendedorSeleccionado();
    a.lbPendientes->item(1)->setSelected(true);  // table 2
    QTest::mouseClick(a.btnAgregar, Qt::LeftButton);
    a.activateWindow();
    (void)QTest::qWaitForWindowActive(&a);
    QTest::keyClick(&a, Qt::Key_F10);
    return a.result();
  });
  EXPECT_EQ(vistas, (QStringList{QStringLiteral("TfrmListVendedores"), QStringLiteral("TfrmAsignarMesas")}));
  ASSERT_FALSE(elegido.isEmpty());
  EXPECT_EQ(Leer(), QStringLiteral(R"({"%1":[2]})").arg(elegido).toUtf8());
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
}

TEST_F(AsignarMesasMain, ConElArchivoDanadoLoDiceYNoAbreLaVentana) {
  {
    QFile f(ArchivoAsignarMesas());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\"W1\": [5,");
  }
  const QStringList vistas = PulsarAsignarMesas([](TfrmAsignarMesas&) { return int(mrOk); });
  EXPECT_EQ(vistas, QStringList{QStringLiteral("TfrmListVendedores")});
  ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
  EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Error);
  EXPECT_TRUE(mensajes[0].Texto.contains(QString::fromUtf8("JSON inválido en la posición"))) << Textos().toStdString();
  EXPECT_EQ(Leer(), QByteArray("{\"W1\": [5,"));
}

}  // namespace
