// The main window's settings command on the demo account: the permission, the window it opens
// and what it re-applies after OK.
#include "tests/support/entorno.h"
#include "tests/support/ingreso_prueba.h"
#include "tests/sync/nube_prueba.h"
#include "tests/support/servidor_http.h"

#include "dialogs/ulogin_logica.h"
#include "app/umain.h"
#include "app/umain_config.h"
#include "app/umain_pantallacliente.h"
#include "app/ureloj_principal.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "sync/ucodec.h"
#include "app/uservicios_principal.h"
#include "kit/uventanas.h"
#include "data/dmConexion.h"
#include "data/globales_retencion.h"
#include "records/registros.h"
#include "kit/MostrovaLite.h"
#include "settings/ui/uConfig.h"
#include "settings/variables_configuracion.h"
#include "sync/usincronizacion.h"
#include "sync/uventanaprincipal.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QSignalSpy>
#include <QSpinBox>
#include <QFile>
#include <QTest>

namespace {

// Stands in for the number pad and payment windows; a plain dialog is enough because only its
// palette is examined.
QWidget* Dialogo(QWidget* Padre) { return new QDialog(Padre); }
// A palette that tells whether the theme reached the dialog after it was marked.
void Marcar(QWidget* w) {
  // A missing dialog is recorded as a failure here and the helper returns before using the
  // pointer.
  ASSERT_NE(w, nullptr);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, Qt::magenta);
  w->setPalette(p);
}
bool Marcado(QWidget* w) { return w && w->palette().color(QPalette::Window) == QColor(Qt::magenta); }

// Logs in to the demo cloud, opens a real TfrmMain and replaces its effects by counters. A test
// changes a setting through Abrir and then reads which effects ran: Limpiezas for the panel,
// Colores for its colours, the magenta mark for the theme and InicioEscaner for the services.
class ConfigPrincipal : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    PrepararIngreso();
    // Answers each message with its default button, so none blocks the test, and keeps the texts
    // for the tests to look up.
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      Mostrados << s.Texto;
      return BotonPorDefecto(s.Botones);
    });
    IniciarNube("demo");
    ApuntarConfiguracionComoInstalacion();
    ASSERT_TRUE(EntrarEnLogin(QStringLiteral("admin@demo"), QStringLiteral("demo1234"), 240000));
    // The factories are in place before the window exists, so the dialogs it is asked for by name
    // are the plain ones.
    InstalarFabricaVentana(QStringLiteral("TfrmInputNumber"), Dialogo);
    InstalarFabricaVentana(QStringLiteral("TfrmCobrar"), Dialogo);
    TServicio escaner;
    // Counts starts without opening a port. The scanner flag and port set below make the services
    // ask for it.
    escaner.Iniciar = [this](const QVariantMap&, const TAvisosServicio&) {
      ++InicioEscaner;
      return 0;
    };
    InstalarServicio(NombreServicio::Scanner, escaner);
    UsarScannerSerial = true;
    PuertoScannerSerial = QStringLiteral("/dev/ttyS0");
    if (!ConexionGlobal) CrearConexionGlobal();
    v = std::make_unique<TfrmMain>(nullptr, QStringList{"mostrova"});
    v->EsperaAlCerrarMs = 0;
    v->MostrarLogin(nullptr);
    QCoreApplication::processEvents();
    // Marked last, after the login and the pending events, so that a lost mark can be put down to
    // the settings command.
    Marcar(v->Dialogo(QStringLiteral("TfrmInputNumber")));
    Marcar(v->Dialogo(QStringLiteral("TfrmCobrar")));
    v->Enlaces.LimpiarBotonesAccesoRapido = [this](TfrmMain&) { ++Limpiezas; };
    v->Enlaces.AplicarColoresPanelPersonalizable = [this](TfrmMain&) { ++Colores; };
  }
  void TearDown() override {
    // Abrir leaves an executor that refers to its own locals, so it is valid only during that call
    // and is removed before anything is closed.
    InstalarEjecutorModal({});
    InstalarFabricaVentana(QStringLiteral("TfrmInputNumber"), {});
    InstalarFabricaVentana(QStringLiteral("TfrmCobrar"), {});
    QuitarTodosLosServicios();
    // The window is closed and destroyed before the global connection is released.
    if (v) v->FormClose();
    v.reset();
    InstalarVentanaPrincipalSincro(nullptr);
    LiberarConexionGlobal();
    EntornoNube::TearDown();
  }
  // Opens the settings window through the command; Cambio acts on it and gives its result.
  int Abrir(std::function<int(TfrmConfig&)> Cambio) {
    // The result is how many times the settings window opened: 0 when the command is refused, 1 in
    // the normal case.
    int veces = 0;
    InstalarEjecutorModal([&](QDialog& d) {
      auto* c = qobject_cast<TfrmConfig*>(&d);
      // Any other dialog is cancelled and not counted.
      if (!c) return int(mrCancel);
      ++veces;
      // The executor runs in place of the modal loop, so the form is filled by hand before its
      // lists are read or Cambio touches it.
      c->FormShow();
      Items.clear();
      // Copied out now, so the tests can examine the list after the command has finished with the
      // dialog.
      for (int i = 0; i < c->cbPuntosVenta->count(); ++i) Items << c->cbPuntosVenta->itemText(i);
      return Cambio(*c);
    });
    v->Accion(QStringLiteral("actConfigOpciones"))->trigger();
    return veces;
  }
  // Returns the result the save action itself left in the dialog, so the command sees the real
  // outcome of OK.
  static int Grabar(TfrmConfig& c) {
    c.actGrabar->trigger();
    return c.result();
  }

  std::unique_ptr<TfrmMain> v;
  int InicioEscaner = 0, Limpiezas = 0, Colores = 0;
  QStringList Items, Mostrados;
};

TEST_F(ConfigPrincipal, SoloConElPermiso) {
  // Denies the action to whatever role the admin operator has, taking idRol from the operator's
  // row instead of assuming it.
  Ejecutar("INSERT INTO PermisosXRol (id, idRol, sPermiso, bPermitido) SELECT 'px', idRol, 'actConfigOpciones', 'F' "
           "FROM Operadores WHERE sOperador = 'admin'");
  EXPECT_EQ(Abrir(Grabar), 0);
}

TEST_F(ConfigPrincipal, CantidadDeFavoritosReconstruyeElPanelSinTema) {
  // SetUp may already have started the scanner, so the final check is on the difference of one and
  // not on a total.
  const int escaner = InicioEscaner;
  // A point of sale without idPV must not become a blank entry in the list.
  Ejecutar("INSERT INTO PuntosVenta (id, idPV) VALUES ('pv-vacio', NULL)");
  EXPECT_EQ(Abrir([](TfrmConfig& c) {
              // Adding to the current value guarantees a real change whatever the demo's setting
              // is.
              c.Control<QSpinBox>(QStringLiteral("sedCantidadFavoritos"))->setValue(CantidadFavoritos + 5);
              return Grabar(c);
            }),
            1);
  EXPECT_FALSE(Items.isEmpty());
  for (const QString& i : Items) EXPECT_FALSE(i.trimmed().isEmpty());
  EXPECT_EQ(Limpiezas, 1);
  EXPECT_EQ(Colores, 0);
  // The mark survives, which with Colores at 0 shows that a new favourites count rebuilds the
  // panel without reapplying the theme.
  EXPECT_TRUE(Marcado(v->Dialogo(QStringLiteral("TfrmInputNumber"))));
  // The services follow the settings once.
  EXPECT_EQ(InicioEscaner, escaner + 1);
}

TEST_F(ConfigPrincipal, LaAparienciaRetiñeLosDialogosYCancelarNoCambiaNada) {
  // First pass: the theme is chosen but the dialog is cancelled, so the global, the marks and the
  // panel must all stay as they were.
  const QString antes = Apariencia;
  EXPECT_EQ(Abrir([](TfrmConfig& c) {
              c.cbApariencia->setCurrentText(QStringLiteral("Oscuro"));
              return int(mrCancel);
            }),
            1);
  EXPECT_EQ(Apariencia, antes);
  EXPECT_TRUE(Marcado(v->Dialogo(QStringLiteral("TfrmCobrar"))));
  EXPECT_EQ(Limpiezas, 0);

  // Fixes the starting theme, so that saving "Oscuro" is a change even if the demo already used
  // it.
  Apariencia = QStringLiteral("Claro");
  Abrir([](TfrmConfig& c) {
    c.cbApariencia->setCurrentText(QStringLiteral("Oscuro"));
    return Grabar(c);
  });
  EXPECT_EQ(Apariencia, QStringLiteral("Oscuro"));
  // Reapplying the theme replaces the magenta palette in both dialogs, while the quick access
  // buttons are left alone.
  EXPECT_FALSE(Marcado(v->Dialogo(QStringLiteral("TfrmCobrar"))));
  EXPECT_FALSE(Marcado(v->Dialogo(QStringLiteral("TfrmInputNumber"))));
  EXPECT_EQ(Limpiezas, 0);
}

TEST_F(ConfigPrincipal, DescargaDeArchivosTerminaConSuAviso) {
  TServidorHttpPrueba servidor;
  servidor.Servidor().Get("/logo.png", [](const httplib::Request&, httplib::Response& r) {
    r.set_content("PNGDATOS", "image/png");
  });
  servidor.Iniciar();
  // The demo data may already have brought this table, so it is created only when absent.
  if (!ExisteTabla("Archivos"))
    Ejecutar("CREATE TABLE Archivos (id TEXT, sNombre TEXT, sUrl TEXT, InsertedOn TEXT, UpdatedOn TEXT, DeletedOn TEXT)");
  Ejecutar("INSERT INTO Archivos (id, sNombre, sUrl) VALUES ('a1', 'logo.png', " + QuotedStr(servidor.Url("/logo.png")) + ")");
  bool grupoVisible = false;
  Abrir([&](TfrmConfig& c) {
    grupoVisible = !c.gbArchivos->isHidden();
    c.btnDescargarArchivosClick();
    // On failure the macro executes a bare return, which does not compile in a lambda that returns
    // int; the inner void lambda absorbs it. Its wait also turns the event loop, which lets the
    // download progress.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(Mostrados.contains(QStringLiteral("¡Finalizado!")), 30000); }();
    // Cancelling is enough, since the download does not depend on saving the settings.
    return int(mrCancel);
  });
  EXPECT_TRUE(grupoVisible);
  QFile f(CarpetaCacheImagenes() + "logo.png");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("PNGDATOS"));
}

}  // namespace

namespace {

// OK asks the customer displays for an update as any part of the sale does: the sale's request,
// which the window's clock sends at its next tick over the window's own document source.
TEST_F(ConfigPrincipal, AceptarPideActualizarLasPantallasAlCliente) {
  ASSERT_TRUE(v->Venta);
  int envios = 0;
  QString documento;
  // A reference to the shared channel: its functions capture this test's locals, so the whole
  // channel is reset at the end.
  TCanalPantallaCliente& c = CanalPantallaCliente();
  c.HayServidor = [] { return true; };
  c.CantidadClientes = [] { return 1; };
  c.EnviarATodos = [&](const QString& m) {
    ++envios;
    QByteArray json;
    // Undoes Base64 and then gzip; if unpacking fails documento stays empty and the checks on its
    // content fail.
    if (DescomprimirGZip(QByteArray::fromBase64(m.toLatin1()), json)) documento = QString::fromUtf8(json);
  };
  const bool pantalla = bUsarPantallaAlCliente;
  // Moves the last send five seconds back, so the request does not look like one that closely
  // follows another.
  v->Venta->UltimoBroadcast = AhoraFH().SumarSegundos(-5);
  EXPECT_EQ(Abrir(Grabar), 1);
  // The origin text proves that the request came from the OK and not from another part of the
  // sale.
  EXPECT_EQ(v->Venta->OrigenBroadcast, QStringLiteral("Al cambiar la Configuración"));
  // The point of sale uses a customer display (the OK read its flags again from its row).
  bUsarPantallaAlCliente = true;
  // Runs the clock's handler directly instead of waiting for a real tick.
  v->Reloj->tmrSegundosTimer();
  EXPECT_EQ(envios, 1);
  // The whole document of the window's sale: an empty counter sale.
  EXPECT_TRUE(documento.startsWith(QLatin1Char('{'))) << documento.toStdString();
  EXPECT_TRUE(documento.contains(QStringLiteral("\"productos\""))) << documento.toStdString();
  bUsarPantallaAlCliente = pantalla;
  c = TCanalPantallaCliente();
}

}  // namespace

namespace {

// A document whose query fails (the orders section over a missing table) is logged and sends
// nothing; the sender is free again and the next request goes out.
TEST_F(ConfigPrincipal, UnaConsultaDelDocumentoQueFallaSeRegistraYElPedidoSiguienteSale) {
  ASSERT_TRUE(v->Venta);
  CapturarLog();
  int envios = 0;
  TCanalPantallaCliente& c = CanalPantallaCliente();
  c.HayServidor = [] { return true; };
  c.CantidadClientes = [] { return 1; };
  c.EnviarATodos = [&](const QString&) { ++envios; };
  const bool pantalla = bUsarPantallaAlCliente, kvs = UsarKVS;
  bUsarPantallaAlCliente = true;
  UsarKVS = true;
  // With UsarKVS on, the document includes the orders section, and dropping its table makes that
  // query fail.
  Ejecutar("DROP TABLE IF EXISTS PedidosItems");
  // One request and one tick; the last send is moved back each time so both attempts start under
  // the same conditions.
  auto Pedir = [&] {
    v->Venta->UltimoBroadcast = AhoraFH().SumarSegundos(-5);
    v->Venta->BroadcastCustomerDisplay(QStringLiteral("Prueba"));
    v->Reloj->tmrSegundosTimer();
  };
  Pedir();
  EXPECT_EQ(envios, 0);
  // The error may be in any of the first three channels, as the test does not depend on which one
  // receives it.
  EXPECT_TRUE(m_canal[0]->Contiene(QStringLiteral("BroadcastCustomerDisplay ERROR: ")) ||
              m_canal[1]->Contiene(QStringLiteral("BroadcastCustomerDisplay ERROR: ")) ||
              m_canal[2]->Contiene(QStringLiteral("BroadcastCustomerDisplay ERROR: ")));
  // If the failure left the sender marked as busy, later requests could not go out.
  EXPECT_TRUE(v->Venta->BroadcastLibre);
  // Without the orders section the document builds again.
  UsarKVS = false;
  Pedir();
  // The count covers both attempts: 0 from the failed one plus 1 from this one.
  EXPECT_EQ(envios, 1);
  bUsarPantallaAlCliente = pantalla;
  UsarKVS = kvs;
  c = TCanalPantallaCliente();
}

}  // namespace
