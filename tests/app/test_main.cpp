// The main window over a real account: the demo account logged in through the local stand-in of
// the cloud, then the window created, initialised, used by the synchronisation and closed.
#include "tests/support/entorno.h"
#include "tests/support/ingreso_prueba.h"
#include "tests/sync/nube_prueba.h"

#include "dialogs/ulogin_logica.h"
#include "dialogs/umotivoeliminacion.h"
#include "kit/MostrovaHeader.h"
#include "kit/ThemeButton.h"
#include "kit/usplash.h"
#include "app/uactualizador.h"
#include "app/ucomandos.h"
#include "app/umain.h"
#include "catalog/uventanaprincipalcatalogo.h"
#include "app/ureloj_principal.h"
#include "app/utablas_principales.h"
#include "kit/uventanas.h"
#include "sale/uventaencurso.h"
#include "data/dmConexion.h"
#include "data/globales_esquema.h"
#include "records/registros.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/udefaults.h"
#include "settings/ui/utimer.h"
#include "settings/variables_configuracion.h"
#include "sync/usincronizacion.h"
#include "sync/uventanaprincipal.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>

namespace {

constexpr int kEsperaSincronizacionMs = 240000;

class MainPrueba : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    PrepararIngreso();
    CerrandoParaActualizar = false;
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s);
      return respuesta ? respuesta(s) : BotonPorDefecto(s.Botones);
    });
    IniciarNube("demo");
    ApuntarConfiguracionComoInstalacion();
    ASSERT_NO_FATAL_FAILURE(Ingresar());
  }
  void TearDown() override {
    InstalarEjecutorModal({});
    InstalarVentanaPrincipalSincro(nullptr);
    LiberarConexionGlobal();
    EntornoNube::TearDown();
  }

  void Ingresar() {
    ASSERT_TRUE(EntrarEnLogin(QStringLiteral("admin@demo"), QStringLiteral("demo1234"), kEsperaSincronizacionMs));
    ASSERT_GT(CuentoRegistros("Productos"), 0) << DataModule().ArchivoBaseDatos.toStdString();
    mensajes.clear();
  }

  // A window past its start, on screen non-modally; the caller frees it.
  std::unique_ptr<TfrmMain> Crear(const QStringList& argumentos = {"mostrova"}) {
    if (!ConexionGlobal) CrearConexionGlobal();
    auto v = std::make_unique<TfrmMain>(nullptr, argumentos);
    v->EsperaAlCerrarMs = 0;
    v->MostrarLogin(nullptr);
    QCoreApplication::processEvents();
    return v;
  }
  void Cerrar(std::unique_ptr<TfrmMain>& v) {
    v->FormClose();
    v.reset();
    CrearConexionGlobal();
  }

  std::vector<TSolicitudMensaje> mensajes;
  std::function<TBoton(const TSolicitudMensaje&)> respuesta;
};

// A worker that keeps using the shared connection until it is asked to stop, and notes whether
// the connection was still open when it ended.
class HiloConBase : public QThread {
public:
  std::atomic<bool> ConexionAbiertaAlTerminar{false};
  std::atomic<int> Vueltas{0};

protected:
  void run() override {
    while (!isInterruptionRequested()) {
      ObtenerValorQueryDesdeFS(QStringLiteral("SELECT count(*) FROM Productos"));
      ++Vueltas;
      msleep(5);
    }
    ConexionAbiertaAlTerminar = ConexionGlobal != nullptr;
  }
};

}  // namespace

// The start reaches the window with the shared tables loaded and indexed, the working tables of
// the sale open and empty, the synchronisation's interface installed; closing removes it.
TEST_F(MainPrueba, ArranqueCargaLasTablasYConectaLaSincronizacion) {
  auto v = Crear();
  EXPECT_EQ(v->objectName(), "frmMain");
  EXPECT_EQ(VentanaPrincipalActual(), v.get());
  EXPECT_TRUE(v->Inicializado);
  EXPECT_FALSE(v->Creando);
  EXPECT_TRUE(v->isVisible());
  EXPECT_TRUE(v->windowTitle().startsWith("Mostrova "));
  EXPECT_EQ(v->pnlOperador->text(), "Usuario: admin@demo");
  for (const char* t : {"Impuestos", "PuntosVenta", "Empresas", "Depositos", "Operadores", "Productos", "Clientes"}) {
    TMemTable* tabla = v->Tablas.TablaEnMemoria(t);
    ASSERT_NE(tabla, nullptr) << t;
    EXPECT_TRUE(tabla->Active()) << t;
    EXPECT_EQ(tabla->RecordCount(), CuentoRegistros(t)) << t;
  }
  EXPECT_GT(v->Tablas.Productos.RecordCount(), 0);
  for (const char* ix : {"ixdID", "ixsCodProducto", "ixsEan", "ixsEan2", "ixsEan3", "ixsEan4", "ixsEan5"})
    EXPECT_TRUE(v->Tablas.Productos.HasIndex(ix)) << ix;
  for (TMemTable* t :
       {&v->Tablas.tblRenglones, &v->Tablas.tblMovCaja, &v->Tablas.tblVentas, &v->Tablas.tblVentasItems}) {
    EXPECT_TRUE(t->Active());
    EXPECT_EQ(t->RecordCount(), 0);
  }
  // The splash goes with the queued start call.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<TfrmSplash*>(w), nullptr);

  // The synchronisation finds the tables by name; the companion shares the products' rows.
  auto s = VentanaPrincipal();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->TablaEnMemoria("PRODUCTOS"), &v->Tablas.Productos);
  EXPECT_EQ(s->TablaEnMemoria("ProductosAtach"), &v->Tablas.Productos);
  EXPECT_EQ(s->TablaEnMemoria("Productosextendido"), &v->Tablas.ProductosExtendido);
  EXPECT_EQ(s->TablaEnMemoria("NoExiste"), nullptr);
  // The catalogue's windows find the same tables while the window lives.
  ASSERT_TRUE(HayVentanaPrincipalCatalogo());
  auto c = VentanaPrincipalCatalogo();
  for (const char* t : {"Productos", "ProductosExtendido", "Proveedores", "Promociones", "tblMovCaja", "tblMovStock",
                        "tblMovStockItems"})
    EXPECT_NE(c->TablaEnMemoria(t), nullptr) << t;
  EXPECT_EQ(c->TablaEnMemoria("productos"), &v->Tablas.Productos);
  // A partial refresh through the companion reaches the products themselves.
  const QString id = v->Tablas.Productos.FieldByName("id").AsString();
  Ejecutar("UPDATE Productos SET sNombre = 'CAMBIADO POR LA NUBE' WHERE id = " + QuotedStr(id));
  AsignarTablaEnMemoria("Productos", QuotedStr(id));
  ASSERT_TRUE(v->Tablas.Productos.Locate("id", id));
  EXPECT_EQ(v->Tablas.Productos.FieldByName("sNombre").AsString(), "CAMBIADO POR LA NUBE");

  // A second initialisation does nothing: a new product stays out of the copy.
  const int antes = v->Tablas.Productos.RecordCount();
  Ejecutar("INSERT INTO Productos (id, sNombre) VALUES ('00000000-0000-0000-0000-00000000abcd', 'NUEVO')");
  v->Incializar();
  EXPECT_EQ(v->Tablas.Productos.RecordCount(), antes);

  Cerrar(v);
  EXPECT_EQ(VentanaPrincipal(), nullptr);
  EXPECT_FALSE(HayVentanaPrincipalCatalogo());
  EXPECT_EQ(VentanaPrincipalActual(), nullptr);
}

// The tables are made and refreshed with no window: by the name the synchronisation asks for,
// from the local tables of the account.
TEST_F(MainPrueba, LasTablasSeCreanYSeBuscanSinVentana) {
  if (!ConexionGlobal) CrearConexionGlobal();
  TTablasPrincipales t;
  for (const QString& nombre : t.NombresTablasEnMemoria())
    EXPECT_NE(t.TablaEnMemoria(nombre), nullptr) << nombre.toStdString();
  EXPECT_EQ(t.TablaEnMemoria(" productosATACH "), &t.Productos);
  EXPECT_EQ(t.TablaEnMemoria("ProductosExtendidoAtach"), &t.ProductosExtendido);
  EXPECT_EQ(t.TablaEnMemoria("VentasItems"), &t.tblVentasItems);
  EXPECT_EQ(t.TablaEnMemoria("NoExiste"), nullptr);

  struct Caso {
    const char* Estructura;
    TMemTable* Tabla;
    bool Cargar;
    bool Creada;
    bool ConFilas;  // the local table's rows, or none
  };
  const Caso casos[] = {
      {"Productos", &t.Productos, true, true, true},
      {"Clientes", &t.Clientes, true, true, true},
      {"Ventas", &t.tblVentas, false, true, false},  // opened empty when not loaded
      {"Renglones", &t.tblRenglones, false, true, false},
      {"NoExisteEstaTabla", &t.Proveedores, true, false, false},  // the start goes on without it
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Estructura);
    EXPECT_EQ(TTablasPrincipales::CrearTabla(*c.Tabla, QString::fromLatin1(c.Estructura), c.Cargar), c.Creada);
    EXPECT_EQ(c.Tabla->Active(), c.Creada);
    if (c.Creada) {
      EXPECT_EQ(c.Tabla->RecordCount(), c.ConFilas ? CuentoRegistros(c.Estructura) : 0);
    }
  }
  ASSERT_GT(t.Productos.RecordCount(), 0);

  // Made again, a table drops its old rows and takes the local table's present ones.
  Ejecutar("INSERT INTO Productos (id, sNombre) VALUES ('00000000-0000-0000-0000-00000000abce', 'OTRO')");
  ASSERT_TRUE(TTablasPrincipales::CrearTabla(t.Productos, QStringLiteral("Productos"), true));
  EXPECT_EQ(t.Productos.RecordCount(), CuentoRegistros("Productos"));
  EXPECT_TRUE(t.Productos.Locate("id", QStringLiteral("00000000-0000-0000-0000-00000000abce")));
}

// A window given tables fills those and leaves them filled when it goes: what the window showed
// stays readable by the synchronisation and the tests after it closed.
TEST_F(MainPrueba, LaVentanaUsaLasTablasQueRecibeYEllasLaSobreviven) {
  if (!ConexionGlobal) CrearConexionGlobal();
  TTablasPrincipales tablas;
  auto v = std::make_unique<TfrmMain>(nullptr, QStringList{"mostrova"}, &tablas);
  v->EsperaAlCerrarMs = 0;
  v->MostrarLogin(nullptr);
  QCoreApplication::processEvents();
  EXPECT_EQ(&v->Tablas, &tablas);
  EXPECT_EQ(VentanaPrincipal()->TablaEnMemoria("Clientes"), &tablas.Clientes);
  EXPECT_EQ(&v->Venta->Productos, &tablas.Productos);
  const int productos = tablas.Productos.RecordCount();
  EXPECT_EQ(productos, CuentoRegistros("Productos"));
  Cerrar(v);
  EXPECT_TRUE(tablas.Productos.Active());
  EXPECT_EQ(tablas.Productos.RecordCount(), productos);
}

// One or two deposits, the model version of the promotions list, the web-app buttons (no table:
// none; four rows: three, with the scheme completed).
TEST_F(MainPrueba, DepositosVersionYBotonesWebApps) {
  if (ExisteTabla("WebApps")) Ejecutar("DROP TABLE WebApps");  // an account older than the web apps
  Ejecutar("DELETE FROM Depositos WHERE rowid NOT IN (SELECT min(rowid) FROM Depositos)");
  ASSERT_EQ(CuentoRegistros("Depositos"), 1);
  VersionParametros = 7;
  {
    auto v = Crear();
    EXPECT_FALSE(v->Accion("actMovStockPedidoReposicion")->isVisible());
    EXPECT_FALSE(v->Accion("actNuevaTransferenciaStock")->isVisible());
    EXPECT_FALSE(v->Accion("actListPromociones")->isVisible());
    EXPECT_FALSE(v->Tablas.WebApps.Active());
    EXPECT_TRUE(v->MostrovaLiteHeaderMain->btnWebApps1->isHidden());
    Cerrar(v);
  }
  Ejecutar("INSERT INTO Depositos (id, sDescripcion) VALUES ('00000000-0000-0000-0000-0000000000d2', 'Segundo')");
  Ejecutar("CREATE TABLE WebApps (id TEXT(36), sNombre TEXT(50), sURL TEXT(200), DeletedOn TEXT(24))");
  Ejecutar("INSERT INTO WebApps VALUES ('a1', 'A', '  ejemplo.com.ar/a ', NULL), ('a2', 'B', 'http://127.0.0.1/b', NULL),"
           " ('a3', 'C', 'https://c.test', NULL), ('a4', 'D', 'd.test', NULL), ('a5', 'E', 'e.test', '2024-01-01')");
  VersionParametros = 8;
  {
    auto v = Crear();
    EXPECT_TRUE(v->Accion("actMovStockPedidoReposicion")->isVisible());
    EXPECT_TRUE(v->Accion("actNuevaTransferenciaStock")->isVisible());
    EXPECT_TRUE(v->Accion("actListPromociones")->isVisible());
    EXPECT_EQ(v->Tablas.WebApps.RecordCount(), 4);
    TMostrovaHeader* h = v->MostrovaLiteHeaderMain;
    EXPECT_FALSE(h->btnWebApps1->isHidden());
    EXPECT_FALSE(h->btnWebApps3->isHidden());
    EXPECT_EQ(h->btnWebApps1->toolTip(), "https://ejemplo.com.ar/a");
    EXPECT_EQ(h->btnWebApps2->toolTip(), "http://127.0.0.1/b");
    EXPECT_EQ(h->btnWebApps3->toolTip(), "https://c.test");
    Cerrar(v);
  }
}

// The kiosk option hides the full-screen command even with the setting off.
TEST_F(MainPrueba, OpcionPantallaCompletaOcultaElComando) {
  fullscreen = false;
  auto v = Crear({"mostrova", "--fullscreen"});
  EXPECT_TRUE(v->PantallaCompletaPorArgumento);
  EXPECT_FALSE(v->Accion("actMainPantallaCompleta")->isVisible());
  EXPECT_FALSE(v->Accion("actMainPantallaCompleta")->isEnabled());
  Cerrar(v);
}

// The window hands the updater this program's package, the setting's download site and the data
// folder; the updater's new-version event becomes the header's notice.
TEST_F(MainPrueba, ElActualizadorRecibeSuConfiguracionYAvisaLaVersionNueva) {
  UrlActualizaciones = QStringLiteral("http://127.0.0.1:1/descargas/");
  TConfiguracionActualizador recibida;
  InstalarActualizador([&](const TConfiguracionActualizador& c) { recibida = c; });
  auto v = Crear();
  InstalarActualizador({});
  EXPECT_EQ(recibida.UrlOrigen, UrlActualizaciones);
  EXPECT_EQ(recibida.ArchivoOrigen, ObtenerNombreZipActualizacion());
  EXPECT_EQ(recibida.CarpetaLocal, CarpetaDatos());
  EXPECT_EQ(recibida.ArchivoVersiones, QStringLiteral("update.ini"));
  ASSERT_TRUE(recibida.NuevaVersionDisponible);
  recibida.NuevaVersionDisponible();
  QTRY_COMPARE(v->Reloj->AvisoActual().Tipo, TTipoAviso::NuevaVersion);
  EXPECT_TRUE(v->MostrovaLiteHeaderMain->Titulo->isVisibleTo(v.get()));
  EXPECT_EQ(v->MostrovaLiteHeaderMain->Titulo->text(), QStringLiteral("Nueva versión disponible para descargar."));
  EXPECT_TRUE(v->MostrovaLiteHeaderMain->btnActualizaciones->isVisibleTo(v.get()));
  Cerrar(v);
  UrlActualizaciones.clear();
}

// Closing: the short or the long question; three lines and a reason give three audit rows and 3
// more deleted sales in the open box; a cancelled reason keeps the window and writes nothing.
TEST_F(MainPrueba, CerrarConRenglonesYMotivo) {
  auto v = Crear();
  ASSERT_TRUE(v->Tablas.tblRenglones.Active());
  ASSERT_TRUE(ExisteTabla("PedidosItemsEliminados"));
  ASSERT_GT(CuentoRegistros("MotivosEliminacion"), 0);

  respuesta = [](const TSolicitudMensaje&) { return TBoton::No; };
  EXPECT_FALSE(v->FormCloseQuery());
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, "¿Confirma que desea salir?");
  EXPECT_EQ(mensajes[0].Titulo, "Confirmación");

  int numero = 0;
  for (const char* nombre : {"COCA COLA", "PAPAS 'FRITAS'", "ALFAJOR"}) {
    v->Tablas.tblRenglones.Append();
    for (int i = 0; i < v->Tablas.tblRenglones.FieldCount(); ++i)
      if (v->Tablas.tblRenglones.DefCampo(i).Requerido)
        v->Tablas.tblRenglones.EstablecerValor(i, QString::number(++numero));
    v->Tablas.tblRenglones.FieldByName("sNombre").SetAsString(nombre);
    v->Tablas.tblRenglones.Post();
  }
  v->Venta->TotalVenta = Currency(1500);
  UsarMotivosEliminacionMostrador = true;
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Si; };
  mensajes.clear();

  // The reason window is answered Cancel: nothing is written, the window stays.
  InstalarEjecutorModal([](QDialog&) { return mrCancel; });
  EXPECT_FALSE(v->FormCloseQuery());
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, "¿Confirma que desea salir?. Los items cargados se eliminarán uno a uno.");
  EXPECT_EQ(CuentoRegistros("PedidosItemsEliminados"), 0);

  // Now a reason is chosen.
  QString motivo;
  InstalarEjecutorModal([&](QDialog& d) {
    auto* m = qobject_cast<TfrmMotivoEliminacion*>(&d);
    if (!m) return mrCancel;
    m->CargarMotivos();
    m->Motivos.Last();
    motivo = m->Motivos.FieldByName("id").AsString();
    return mrOk;
  });
  const QString caja = ObtenerIdCajaAbierta();
  const double antes = ObtenerValorQueryDesdeFS("SELECT IFNULL(rCanVentasEliminadas,0) FROM Cajas WHERE id = " + QuotedStr(caja)).toDouble();
  EXPECT_TRUE(v->FormCloseQuery());
  EXPECT_EQ(CuentoRegistros("PedidosItemsEliminados"), 3);
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT count(*) FROM PedidosItemsEliminados WHERE idMotivo = " + QuotedStr(motivo) +
                                     " AND sOperador = 'admin@demo' AND iMesa = 0")
                .toInt(),
            3);
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT sLinea FROM PedidosItemsEliminados WHERE sLinea LIKE 'PAPAS%'").toString(),
            "PAPAS 'FRITAS'");
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT count(DISTINCT id) FROM PedidosItemsEliminados").toInt(), 3);
  const double despues = ObtenerValorQueryDesdeFS("SELECT rCanVentasEliminadas FROM Cajas WHERE id = " + QuotedStr(caja)).toDouble();
  EXPECT_DOUBLE_EQ(despues - antes, 3.0);
  Cerrar(v);
}

// The supervisor code: cancel or a wrong code refuses; a supervisor closes without being asked.
TEST_F(MainPrueba, CodigoDeSupervisorAlSalir) {
  auto v = Crear();
  if (!ExisteTablaCampo("Operadores", "iCodigoSupervisor")) Ejecutar("ALTER TABLE Operadores ADD COLUMN iCodigoSupervisor INTEGER");
  Ejecutar("UPDATE Operadores SET iCodigoSupervisor = NULL");
  Ejecutar("INSERT INTO Operadores (id, sOperador, iCodigoSupervisor) VALUES ('00000000-0000-0000-0000-0000000000e1', 'jefe', 4321)");
  PedirCodigoDeSupervisorAlSalir = true;
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Si; };
  std::vector<TSolicitudTexto> pedidos;
  std::optional<QString> codigo;
  InstalarGanchoTexto([&](const TSolicitudTexto& s) {
    pedidos.push_back(s);
    return codigo;
  });
  EXPECT_FALSE(v->FormCloseQuery());
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Titulo, "Código de Supervisor");
  EXPECT_EQ(pedidos[0].Texto, "Para poder salir de Mostrova, ingrese el código de Supervisor:");
  EXPECT_TRUE(pedidos[0].Oculto);
  mensajes.clear();
  codigo = "1111";
  EXPECT_FALSE(v->FormCloseQuery());
  ASSERT_FALSE(mensajes.empty());
  EXPECT_EQ(mensajes.back().Texto, "El código de supervisor ingresado no es válido.");
  codigo = "4321";
  EXPECT_TRUE(v->FormCloseQuery());
  // The operator with a code of their own is not asked.
  Ejecutar("UPDATE Operadores SET iCodigoSupervisor = 9876 WHERE sOperador = 'admin'");
  pedidos.clear();
  EXPECT_TRUE(v->FormCloseQuery());
  EXPECT_TRUE(pedidos.empty());
  InstalarGanchoTexto({});
  PedirCodigoDeSupervisorAlSalir = false;
  Cerrar(v);
}

// Kiosk mode asks nothing: the countdown decides. Cancelar keeps the window; the countdown run
// out presses Apagar and lets it close.
TEST_F(MainPrueba, ModoKioscoLaCuentaRegresivaDecide) {
  auto v = Crear({"mostrova", "-F"});
  int cuentas = 0;
  InstalarEjecutorModal([&](QDialog& d) {
    auto* t = qobject_cast<TfrmTimer*>(&d);
    if (!t) return mrCancel;
    ++cuentas;
    EXPECT_EQ(t->Total(), 30);
    return mrCancel;
  });
  EXPECT_FALSE(v->FormCloseQuery());
  InstalarEjecutorModal([&](QDialog& d) {
    auto* t = qobject_cast<TfrmTimer*>(&d);
    if (!t) return mrCancel;
    ++cuentas;
    t->show();
    t->Timer1.stop();
    for (int i = 0; i < 30 && t->isVisible(); ++i) t->Timer1Timer();
    return t->result();
  });
  EXPECT_TRUE(v->FormCloseQuery());
  EXPECT_EQ(cuentas, 2);
  EXPECT_TRUE(mensajes.empty());
  Cerrar(v);
}

// Every worker thread the window holds is stopped and joined before the shared connection
// closes, even one that keeps querying it.
TEST_F(MainPrueba, LosHilosTerminanAntesDeCerrarLaBase) {
  auto v = Crear();
  auto* hilo = new HiloConBase();
  v->RegistrarHilo(hilo);
  hilo->start();
  QTRY_VERIFY(hilo->Vueltas > 0);
  v->FormClose();
  EXPECT_TRUE(hilo->isFinished());
  EXPECT_TRUE(hilo->ConexionAbiertaAlTerminar);
  EXPECT_EQ(ConexionGlobal, nullptr);
  EXPECT_EQ(VentanaPrincipal(), nullptr);
  delete hilo;
  v.reset();
}

// F12 runs the synchronisation the way the minute timer would, under the same one-run guard: a
// second press while the first run is under way starts nothing; the run ends with its closing
// row and the time of the last synchronisation.
TEST_F(MainPrueba, SincronizarConF12CorreUnaSolaVez) {
  auto v = Crear();
  QAction* f12 = v->Accion("actConfigSincronizar");
  ASSERT_TRUE(f12->isEnabled());
  ASSERT_EQ(v->Reloj->CorridasIniciadas(), 0);  // the first show does not run one yet
  auto filas = [](const char* mensaje) {
    return ObtenerValorQueryDesdeFS(QStringLiteral("SELECT count(*) FROM Registro WHERE code = 5 AND message = '") +
                                    mensaje + "'")
        .toInt();
  };
  const int inicios = filas("Inciando Sincronizacion"), fines = filas("Fin Sincronizacion");
  UltimaSincronizacion = TFechaHora();

  v->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(v.get()));
  QTest::keyClick(v.get(), Qt::Key_F12);
  ASSERT_EQ(v->Reloj->CorridasIniciadas(), 1);
  EXPECT_TRUE(v->Reloj->SincronizacionEnCurso());
  // The run cannot end before this thread answers its calls: both presses fall inside it.
  QTest::keyClick(v.get(), Qt::Key_F12);
  f12->trigger();
  EXPECT_EQ(v->Reloj->CorridasIniciadas(), 1);

  QTRY_VERIFY_WITH_TIMEOUT(!v->Reloj->SincronizacionEnCurso() && v->Reloj->UltimoResultadoSincro().has_value(),
                           kEsperaSincronizacionMs);
  EXPECT_EQ(v->Reloj->UltimoResultadoSincro(), std::optional<bool>(true));
  EXPECT_EQ(v->Reloj->CorridasIniciadas(), 1);
  EXPECT_EQ(filas("Inciando Sincronizacion"), inicios + 1);
  EXPECT_EQ(filas("Fin Sincronizacion"), fines + 1);
  EXPECT_FALSE(UltimaSincronizacion.EsNula());

  // Once it ended, the next press runs again.
  QTest::keyClick(v.get(), Qt::Key_F12);
  EXPECT_EQ(v->Reloj->CorridasIniciadas(), 2);
  QTRY_VERIFY_WITH_TIMEOUT(!v->Reloj->SincronizacionEnCurso(), kEsperaSincronizacionMs);
  Cerrar(v);
}

// Every name the window asks for on its way to the screen is a command of the table; a name
// that is none is logged as an error and answered with a dead action.
TEST_F(MainPrueba, CadaComandoQuePideLaVentanaEstaEnLaTabla) {
  CapturarLog();
  auto v = Crear();
  v->ConfigurarInterfaz();
  for (QAction* a : v->findChildren<QAction*>()) {
    SCOPED_TRACE(a->objectName().toStdString());
    EXPECT_FALSE(a->property(kPropiedadComandoDesconocido).toBool());
  }
  for (const QString& nombre : ComandosDeVentaElegida()) {
    SCOPED_TRACE(nombre.toStdString());
    EXPECT_FALSE(v->Accion(nombre)->isVisible());
  }
  auto errores = [this] {
    int n = 0;
    for (const TMensajeLog& m : m_canal[0]->Mensajes())
      n += m.Tipo == 1 && m.Texto.contains(QLatin1String("comando desconocido: actNoExiste"));
    return n;
  };
  EXPECT_EQ(errores(), 0);

  QAction* muerta = v->Accion("actNoExiste");
  ASSERT_NE(muerta, nullptr);
  EXPECT_TRUE(muerta->property(kPropiedadComandoDesconocido).toBool());
  EXPECT_FALSE(muerta->isVisible());
  EXPECT_FALSE(muerta->isEnabled());
  EXPECT_EQ(errores(), 1);
  EXPECT_EQ(v->Accion("actnoexiste"), muerta);  // one dead action, one error line
  EXPECT_EQ(errores(), 1);
  Cerrar(v);
}
