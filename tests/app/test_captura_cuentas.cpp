// Renders the customer-account windows on the logged-in demo account, opened through the main
// window's commands, to build/capturas/: the statement of the credit customer in its cloud view
// (extracto.png), the account status (estado_cuenta.png), the customer list
// (lista_clientes.png), the sellers (vendedores.png) and the points (giftcards.png), each name
// with the run's locale before ".png"; every window's rows are checked as well.
#include "tests/support/capturas_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/ingreso_prueba.h"
#include "tests/sync/nube_prueba.h"

#include "accounts/ui/uExtractoDeCuenta.h"
#include "accounts/ui/uListClientes.h"
#include "accounts/ui/uestadodecuenta.h"
#include "accounts/ui/ugiftcards.h"
#include "accounts/ui/ulistvendedores.h"
#include "kit/fuentes.h"
#include "kit/ugrillaconpie.h"
#include "app/umain.h"
#include "app/umain_cuentas.h"
#include "kit/uventanas.h"
#include "data/dmConexion.h"
#include "records/registros.h"
#include "sync/usincronizacion.h"
#include "sync/uventanaprincipal.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>

namespace {

class CapturaCuentas : public EntornoNube {
protected:
  void TearDown() override {
    InstalarEjecutorModal({});
    InstalarVentanaPrincipalSincro(nullptr);
    LiberarConexionGlobal();
    EntornoNube::TearDown();
  }
};

// The account windows at the size they open at on a shop's screen.
const QSize kTamano(1100, 680);

// The rows a window's grid shows.
int Filas(const QAbstractItemView* Grilla) { return Grilla && Grilla->model() ? Grilla->model()->rowCount() : -1; }

}  // namespace

TEST_F(CapturaCuentas, VentanasDeCuentasEnPNG) {
  // A login from nothing: also undoes the cancelled synchronisation a main window closed by an
  // earlier test of the program leaves behind.
  PrepararIngreso();
  InstalarVentanasCuentas();
  ::CargarFuentes();
  IniciarNube("demo");
  ApuntarConfiguracionComoInstalacion();
  ASSERT_TRUE(EntrarEnLogin(QStringLiteral("admin@demo"), QStringLiteral("demo1234"), 240000));

  TfrmMain v(nullptr, {"mostrova"});
  v.EsperaAlCerrarMs = 0;
  v.MostrarLogin(nullptr);
  QStringList capturas;
  InstalarEjecutorModal([&](QDialog& d) {
    if (auto* e = qobject_cast<TfrmExtractoCuenta*>(&d)) {
      e->show();
      e->cbMostrar->setCurrentIndex(1);
      QCoreApplication::processEvents();
      EXPECT_TRUE(e->lblClienteRazonSocial->text().contains(QStringLiteral("CLIENTE CUENTA CORRIENTE")))
          << e->lblClienteRazonSocial->text().toStdString();
      EXPECT_TRUE(e->dbgVentas->isVisible());
      if (GuardarCaptura(*e, "extracto", kTamano)) capturas << "extracto";
    } else if (auto* s = qobject_cast<TfrmEstadoDeCuenta*>(&d)) {
      s->show();
      s->CargarEstadoDeCuenta();
      EXPECT_EQ(Filas(s->dbgVentas), 2);  // the credit customer and the one of the day's account sale
      if (GuardarCaptura(*s, "estado_cuenta", kTamano)) capturas << "estado_cuenta";
    } else if (auto* c = qobject_cast<TfrmListClientes*>(&d)) {
      const bool guardada = GuardarCaptura(*c, "lista_clientes", kTamano);
      // The final consumer, the credit customer, the registered one and the one of the day's
      // account sale.
      EXPECT_EQ(Filas(c->dbgClientes), 4);
      if (guardada) capturas << "lista_clientes";
    } else if (auto* l = qobject_cast<TfrmListVendedores*>(&d)) {
      const bool guardada = GuardarCaptura(*l, "vendedores", kTamano);
      EXPECT_EQ(Filas(l->dbgVendedores), 4);  // PEREZ, GOMEZ, LOPEZ and RUIZ
      if (guardada) capturas << "vendedores";
    } else if (auto* g = qobject_cast<TfrmGiftCards*>(&d)) {
      const bool guardada = GuardarCaptura(*g, "giftcards", kTamano);
      EXPECT_EQ(Filas(g->dbgSaldos), 1);  // the credit customer's cards
      if (guardada) capturas << "giftcards";
    }
    return int(mrCancel);
  });
  // The statement of the sale's customer: the credit customer of the demo account.
  if (TMemTable* clientes = v.Tablas.TablaEnMemoria(QStringLiteral("Clientes")))
    clientes->Locate(QStringLiteral("sCodCliente"), QStringLiteral("2"));
  for (const char* accion : {"actExtractoCliente", "actEstadoDeCuenta", "actListClientes", "actListVendedores", "actCanjearPuntos"})
    if (QAction* a = v.Accion(QLatin1String(accion))) a->trigger();
  // The points command is offered only with loyalty on; the window is the same factory's.
  if (!capturas.contains(QStringLiteral("giftcards"))) {
    std::unique_ptr<QWidget> w(CrearVentana(QStringLiteral("TfrmGiftCards")));
    if (auto* d = qobject_cast<QDialog*>(w.get())) EjecutarModal(*d);
  }
  EXPECT_EQ(capturas, (QStringList{"extracto", "estado_cuenta", "lista_clientes", "vendedores", "giftcards"}));
  v.FormClose();
}
