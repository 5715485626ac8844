// The main window's commands on a plain window: the shortcut table against the created actions,
// the rule that a command without handler or window stays off through permission passes, full
// screen, the keys the window handles itself, and the frame commands.
#include "tests/support/entorno.h"

#include "app/ucomandos.h"
#include "kit/uventanas.h"
#include "data/globales_esquema.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace {

// Builds the full command set over a bare QWidget and a small permissions database, then triggers
// actions by name and checks what came out. The work outside the commands (dialogs, messages,
// waits, card provider, table selector) goes through replaceable callbacks, so a test swaps in
// lambdas that write into local lists and compares those lists with the expected order. Window
// factories, the modal executor and many settings are process-wide, so a test that changes one
// must leave it as the next test expects, either through TearDown or by its own closing lines.
class Comandos : public EntornoDatos {
protected:
  // Order matters here: the tables and the logged-in operator are in place before the commands are
  // created, and the wait callback is replaced before Crear so that nothing called from there on
  // can really pause.
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    Ejecutar("CREATE TABLE Operadores (id TEXT, sOperador TEXT, idRol TEXT, DeletedOn TEXT)");
    Ejecutar("CREATE TABLE PermisosXRol (id TEXT, idRol TEXT, sPermiso TEXT, bPermitido TEXT, idTabla TEXT, "
             "bPuedeEditar TEXT, bPuedeAgregar TEXT, bPuedeEliminar TEXT, DeletedOn TEXT)");
    Ejecutar("INSERT INTO Operadores VALUES ('o1', 'cajero', 'R1', NULL)");
    // Only the listed columns are filled, so DeletedOn stays NULL and the three grants count as
    // live. actAnularPago is granted on purpose: when a test finds it disabled, the missing
    // handler is the reason and not the role.
    Ejecutar("INSERT INTO PermisosXRol (id, idRol, sPermiso, bPermitido) VALUES "
             "('p1', 'R1', 'actListProductos', 'T'), ('p2', 'R1', 'actMainLimpiarVenta', 'T'),"
             "('p3', 'R1', 'actAnularPago', 'T')");
    UsuarioLogin = QStringLiteral("cajero@prueba");
    VersionParametros = 14;
    // These are globals that other tests change, the table key test above all, so they are put
    // back to a known state before the commands read them.
    iCantidadDeMesas = 0;
    bUsarDelivery = bUsarDeliveryWeb = false;
    ModoFueraDeLinea = false;
    ventana.resize(800, 600);
    comandos = new TComandosPrincipales(&ventana);
    // Replaces the pause callback with one that returns at once, which keeps the tests from
    // depending on real time.
    comandos->Esperar = [](int) {};
    comandos->Crear();
  }
  // The installed factories, executor and message hook are lambdas that often capture a test's
  // locals by reference. An empty function uninstalls each one; left in place, the next test could
  // call into variables that no longer exist.
  void TearDown() override {
    for (const QString& n : FabricasInstaladas()) InstalarFabricaVentana(n, {});
    InstalarEjecutorModal({});
    InstalarGanchoMensaje({});
    VersionParametros = 0;
    UsuarioLogin.clear();
    EntornoDatos::TearDown();
  }
  // Finds the action by object name among the window's children. A missing name records a failure
  // but still returns null, so the table-driven tests assert on the result before they use it.
  QAction* A(const char* nombre) const {
    QAction* a = ventana.findChild<QAction*>(QLatin1String(nombre));
    EXPECT_NE(a, nullptr) << nombre;
    return a;
  }

  QWidget ventana;
  TComandosPrincipales* comandos = nullptr;
};

}  // namespace

// Checked in both directions: each row must match its action, and afterwards the window's actions
// are walked to find a shortcut that no row mentions. Adding a shortcut to the program therefore
// needs a new row here.
TEST_F(Comandos, LosAtajosSonLosDeLaTablaYCadaAccionEsHijaConSuNombre) {
  const struct {
    const char* atajo;
    const char* accion;
    const char* texto;  // the caption, or the hint where there is none
  } casos[] = {
      {"F1", "actRubro", "RUBROS (F1)"},
      {"F2", "actMainCambiarCliente", "Cambiar Cliente (F2)"},
      {"F3", "actMainNuevoCliente", "Nuevo Cliente (F3)"},
      {"F4", "actMainLimpiarVenta", "LIMPIAR (F4)"},
      {"F5", "actMainCambiarCondVenta", "COND. VENTA (F5)"},
      {"F6", "actMainDescuentos", "Descuentos (F6)"},
      {"F7", "actMainCambiarLista", "LISTA PRECIOS (F7)"},
      {"F8", "actCodigoVendedor", "Codigo Vendedor"},
      {"F9", "actMainMesa", "MESA 1"},
      {"F10", "actMainGrabar", "COBRAR (F10)"},
      {"Ctrl+F10", "actMainGrabarPSP", "Grabar PSP"},
      {"F11", "actMainPantallaCompleta", "Pantalla Completa"},
      {"F12", "actConfigSincronizar", "&Sincronizar"},
      {"Shift+F8", "actAsistenteDeBalanzas", "Asistente de balanzas"},
      {"Shift+F9", "actSpooler", "Trabajos de Impresión"},
      {"Alt+F2", "actMainAbrirCajonDeDinero", "Abrir Cajón de Dinero"},
      {"Alt+F4", "actMainSalir", "Salir (ALT+F4)"},
      {"Alt+O", "actConfigOpciones", "Configuración"},
      {"Ctrl+D", "actListDeliveryIcon", "Listado de delivery"},
      {"Ctrl+E", "actEditarProducto", "Editar Producto"},
      {"Ctrl+G", "actGuardarPedido", "Guardar pedido"},
      {"Ctrl+H", "actMainHacerDelivery", "Hacer Delivery"},
      {"Ctrl+I", "actMainReImprimirComanda", "Imprimir comanda"},
      {"Ctrl+M", "actMainCierreDeMesa", "Cerrar mesa"},
      {"Ctrl+N", "actNuevoProducto", "Nuevo Producto"},
      {"Ctrl+O", "actMainMostrarMenu", "Menú"},
      {"Ctrl+P", "actConsultarPrecios", "Consultar Precios"},
      {"Ctrl+S", "actListPedidosIcon", "Listado de pedidos"},
  };
  QSet<QString> conAtajo;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.accion);
    QAction* a = A(c.accion);
    ASSERT_NE(a, nullptr);
    // PortableText parses names such as "Ctrl+F10" the same way on every platform and in every
    // language; the native format could expect translated or symbolic key names.
    EXPECT_EQ(a->shortcut(), QKeySequence::fromString(QLatin1String(c.atajo), QKeySequence::PortableText));
    const QString visto = a->text().isEmpty() ? a->toolTip() : a->text();
    EXPECT_EQ(visto, QString::fromUtf8(c.texto));
    conAtajo.insert(QLatin1String(c.accion));
  }
  // The table is the complete set: no other action carries a shortcut.
  for (QAction* a : ventana.actions())
    if (!a->shortcut().isEmpty()) {
      EXPECT_TRUE(conAtajo.contains(a->objectName())) << a->objectName().toStdString();
    }
  // Every command of the vocabulary exists once, as a child of the window, by its name.
  for (const TDefinicionComando& d : TablaComandos())
    EXPECT_EQ(ventana.findChildren<QAction*>(QLatin1String(d.Nombre)).size(), 1) << d.Nombre;
}

// The names other pieces hand over as lists are commands of the table, and every item of every
// menu that is not a menu entry of its own names a command.
TEST_F(Comandos, LasListasYLosMenusNombranComandosDeLaTabla) {
  for (const QString& nombre : ComandosDeVentaElegida())
    EXPECT_NE(BuscarComando(nombre), nullptr) << nombre.toStdString();
  // The menus are held as pointers to the lists the functions return by reference, so the
  // definitions themselves are checked and not copies of them.
  QList<const QList<TItemMenu>*> menus{&ItemsMenuConfiguracion()};
  for (const char* m : {"PopupMenuVentas", "PopupMenuMovStock", "PopupMenuCajas", "PopupMenuCompras", "PopupMenuPagos",
                        "PopupMenuMovCaja"})
    menus.append(&ItemsMenu(QLatin1String(m)));
  for (const QList<TItemMenu>* items : menus)
    for (const TItemMenu& i : *items)
      if (i.Tipo == TItemMenu::Accion) {
        EXPECT_NE(BuscarComando(QLatin1String(i.Nombre)), nullptr) << i.Nombre;
      }
}

TEST_F(Comandos, MarcasDeDisenoYTextosDeLasCategorias) {
  // Read as SetUp left them, with no AplicarSeguridad call in the test. Captions are compared raw,
  // including the & that marks the mnemonic, so "Cambiar &Contraseña" must keep it in the same
  // place.
  const struct {
    const char* accion;
    const char* texto;
    bool visible, marcable;
  } casos[] = {
      {"actMainCambiarLista", "LISTA PRECIOS (F7)", false, false},
      {"actMainVendedor", "VENDEDOR (F8)", true, false},
      {"actMainModoOffline", "Modo Offline", true, true},
      {"actMainPantallaCompleta", "Pantalla Completa", true, true},
      {"actSincronizacionManual", "Sincronización Manual", true, true},
      {"actConfigCambiarPass", "Cambiar &Contraseña", true, false},
      {"actConfigAcercaDe", "&Acerca de...", true, false},
      {"actTavolix", "Autorizacion de Dispositivos", true, false},
      {"actCambio", "Recibir Ticket de Cambio", true, false},
      {"actVentasCierreDelDia", "Cerrar Caja", true, false},
      {"actEmparejarAppMeseros", "Emparejar App Tavolix", true, false},
      {"actReImprimirCuponPago", "Reimprimir Cupón de Pago", false, false},
      {"actArqueoMovCaja", "&Arqueo de billetes", true, false},
      {"actListEditorDelivery", "Delivery (motos)", true, false},
      {"actEstadoDeCuenta", "Estado de Cuentas Corrientes", true, false},
      {"actImprimirGuardarTicket", "Imprimir / Guardar Ticket", true, false},
      {"actMainImprimirVenta", "Imprimir/Guardar Comprobante A4", false, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.accion);
    QAction* a = A(c.accion);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), QString::fromUtf8(c.texto));
    // QAction::isVisible is the action's own flag and does not depend on the window being shown,
    // which is why this works although the window never appears in this test.
    EXPECT_EQ(a->isVisible(), c.visible);
    EXPECT_EQ(a->isCheckable(), c.marcable);
  }
}

// Being granted is not enough: a command also needs a handler or a window that can be built. The
// three actions cover the three outcomes: one gets a factory and later loses it, one gets a
// handler, and one gets neither.
TEST_F(Comandos, SinManejadorNiVentanaQuedaInactivaTrasCadaPasoDePermisos) {
  // The role grants both; neither has a handler or a window yet.
  QAction* lista = A("actListProductos");
  QAction* limpiar = A("actMainLimpiarVenta");
  QAction* anularPago = A("actAnularPago");
  EXPECT_FALSE(lista->isEnabled());
  comandos->AplicarSeguridad();
  EXPECT_FALSE(lista->isEnabled());
  EXPECT_FALSE(limpiar->isEnabled());
  // The missing window only disables the granted command; it does not hide it.
  EXPECT_TRUE(lista->isVisible());

  // The window's factory arrives: the next pass enables it; the other still waits.
  comandos->HayFabricaVentana = [](const QString& n) { return HayFabricaVentana(n); };
  // Installing the factory does not by itself refresh the actions, so the enabled state is checked
  // after the next AplicarSeguridad. A handler installed through InstalarManejador differs: it
  // takes effect without a pass.
  InstalarFabricaVentana(QStringLiteral("TfrmListProductos"), [](QWidget* p) { return new QDialog(p); });
  comandos->AplicarSeguridad();
  EXPECT_TRUE(lista->isEnabled());
  EXPECT_FALSE(limpiar->isEnabled());

  // An installed handler enables at once; a command with no handler ever stays off.
  comandos->InstalarManejador(QStringLiteral("actMainLimpiarVenta"), [] {});
  EXPECT_TRUE(limpiar->isEnabled());
  comandos->AplicarSeguridad();
  EXPECT_TRUE(limpiar->isEnabled());
  EXPECT_FALSE(anularPago->isEnabled());

  // Removing the factory disables it again at the next pass.
  InstalarFabricaVentana(QStringLiteral("TfrmListProductos"), {});
  comandos->AplicarSeguridad();
  EXPECT_FALSE(lista->isEnabled());
}

// Fixes the order in which a window command runs: the product search is cleared, the dialog is
// handed over before it is shown, the modal loop runs, and the closing callback gets its result.
// The dialog must be gone once the trigger returns, both after a normal close and after an
// exception.
TEST_F(Comandos, AbrirUnaVentanaLaEntregaLaMuestraYLaLibera) {
  // A QPointer turns null when its object is destroyed, which is how the test sees the release.
  // Without an explicit release the dialog would live on as a child of the main window.
  QPointer<QDialog> creada;
  InstalarFabricaVentana(QStringLiteral("TfrmListProductos"), [&](QWidget* p) {
    creada = new QDialog(p);
    return creada.data();
  });
  // Two separate callbacks are needed: this one tells the permissions pass that the window can be
  // built, which enables the action, while CrearVentana builds it when the action is triggered.
  comandos->HayFabricaVentana = [](const QString& n) { return HayFabricaVentana(n); };
  comandos->CrearVentana = [this](const QString& n) { return qobject_cast<QDialog*>(CrearVentana(n, &ventana)); };
  QStringList pasos;
  comandos->LimpiarBuscadorProductos = [&] { pasos << "limpiar"; };
  comandos->AntesDeMostrar = [&](const QString& a, QDialog* d) { pasos << "antes " + a + (d == creada ? " ok" : ""); };
  comandos->DespuesDeCerrar = [&](const QString& a, QDialog*, int r) { pasos << "despues " + a + " " + QString::number(r); };
  InstalarEjecutorModal([&](QDialog&) {
    pasos << "modal";
    return int(QDialog::Accepted);
  });
  comandos->AplicarSeguridad();
  A("actListProductos")->trigger();
  // The trailing 1 is QDialog::Accepted as returned by the modal executor, passed on unchanged to
  // the closing callback.
  EXPECT_EQ(pasos, QStringList({"limpiar", "antes actListProductos ok", "modal", "despues actListProductos 1"}));
  EXPECT_TRUE(creada.isNull());

  // A window that raises while shown is freed; the operator sees the message.
  QStringList errores;
  comandos->InformarError = [&](const QString& m) { errores << m; };
  // The explicit return type is required because a body that only throws would deduce void and not
  // fit the executor. The exception has to be caught inside the command, since it must not travel
  // through Qt's signal delivery; its text reaches the operator through InformarError.
  InstalarEjecutorModal([](QDialog&) -> int { throw Excepcion(QStringLiteral("falla la ventana")); });
  A("actListProductos")->trigger();
  EXPECT_TRUE(creada.isNull());
  EXPECT_EQ(errores, QStringList({"falla la ventana"}));
}

TEST_F(Comandos, F11AlternaPantallaCompletaYVuelveALosLimitesGuardadosLaPrimeraVez) {
  ventana.setGeometry(100, 100, 640, 480);
  ventana.show();
  // Shortcuts only fire in the active window, so the window is activated before F11 is sent.
  QApplication::setActiveWindow(&ventana);
  const QRect original = ventana.geometry();
  int splitter = -1;
  // Entering full screen must pass the saved panel width on to the splitter; -1 above would show
  // that the callback never ran.
  LeftPanel = 321;
  comandos->PosicionarSplitter = [&](int p) { splitter = p; };

  QTest::keyClick(&ventana, Qt::Key_F11);
  EXPECT_TRUE(A("actMainPantallaCompleta")->isChecked());
  EXPECT_TRUE(ventana.windowState() & Qt::WindowFullScreen);
  EXPECT_TRUE(fullscreen);
  EXPECT_EQ(comandos->TextoPantallaCompleta(), QStringLiteral("T"));
  EXPECT_EQ(splitter, 321);

  // Asked again while in full screen: the bounds saved the first time stay.
  comandos->PantallaCompleta(true);
  QApplication::setActiveWindow(&ventana);  // the border change re-created the native window
  QTest::keyClick(&ventana, Qt::Key_F11);
  EXPECT_FALSE(A("actMainPantallaCompleta")->isChecked());
  EXPECT_FALSE(ventana.windowState() & Qt::WindowFullScreen);
  EXPECT_FALSE(fullscreen);
  // Had the second request saved the bounds again, this would be the full-screen rectangle and not
  // 640 by 480 at 100, 100.
  EXPECT_EQ(ventana.geometry(), original);
  EXPECT_FALSE(ventana.windowFlags() & Qt::FramelessWindowHint);
  // Changing window flags hides a widget in Qt, so the way back from the borderless window has to
  // show it again.
  EXPECT_TRUE(ventana.isVisible());
}

TEST_F(Comandos, EscapeCierraLasListasYVuelveAlClienteDeLaVenta) {
  QWidget productos(&ventana), clientes(&ventana), detalle(&ventana), facturador(&ventana);
  comandos->pnlListProductos = &productos;
  comandos->pnlListClientes = &clientes;
  comandos->pnlDetalleProductos = &detalle;
  comandos->pnlFacturador = &facturador;
  idClienteGenerico = 7;
  // A sale with a customer is located by id. An empty or blank id falls back to the generic
  // customer's code, here 7, and the row of two spaces shows that the id is trimmed before it is
  // tested.
  const struct {
    const char* idVenta;
    const char* campo;
    const char* valor;
  } casos[] = {{"c-42", "id", "c-42"}, {"", "sCodCliente", "7"}, {"  ", "sCodCliente", "7"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.idVenta);
    // The panels start each round in the opposite state to the expected one, so a round cannot
    // pass on what the previous one left behind.
    productos.setVisible(true);
    clientes.setVisible(true);
    detalle.setVisible(false);
    facturador.setVisible(false);
    QStringList ubicado;
    int enfocado = 0;
    comandos->IdClienteVenta = [&] { return QString::fromLatin1(c.idVenta); };
    comandos->UbicarCliente = [&](const QString& campo, const QString& valor) { ubicado << campo << valor; };
    comandos->EnfocarBuscador = [&] { ++enfocado; };
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(comandos->TeclaPresionada(&escape));
    // isHidden reads the widget's own flag. isVisible would be false for all four panels, because
    // their parent window is never shown.
    EXPECT_TRUE(productos.isHidden());
    EXPECT_TRUE(clientes.isHidden());
    EXPECT_FALSE(detalle.isHidden());
    EXPECT_FALSE(facturador.isHidden());
    EXPECT_EQ(ubicado, QStringList({c.campo, c.valor}));
    EXPECT_EQ(enfocado, 1);
  }
  // Every other key passes unchanged.
  productos.setVisible(true);
  // The return value tells the caller whether the key was consumed: true for Escape, false here,
  // so that these keys continue to their normal receiver. A null event also counts as not
  // consumed.
  for (int tecla : {Qt::Key_Return, Qt::Key_F9, Qt::Key_A}) {
    QKeyEvent otra(QEvent::KeyPress, tecla, Qt::NoModifier);
    EXPECT_FALSE(comandos->TeclaPresionada(&otra));
  }
  EXPECT_FALSE(productos.isHidden());
  EXPECT_FALSE(comandos->TeclaPresionada(nullptr));
}

// With no tables configured the key opens the delivery list if either delivery setting is on, and
// otherwise does nothing. With tables it goes to the table change while one is being reloaded, or
// else to the selector. A charge in progress blocks both branches.
TEST_F(Comandos, LaTeclaDeMesa) {
  QStringList hecho;
  comandos->InstalarManejador(QStringLiteral("actListDelivery"), [&] { hecho << "delivery"; });
  comandos->CambiarAMesa = [&] { hecho << "cambiar"; };
  comandos->MostrarSelectorMesas = [&](bool siempre, int mesa) {
    // Records both arguments, so "selector T 4" means the selector was asked for with the
    // always-visible setting on and the current table, 4, preselected as its argument.
    hecho << QStringLiteral("selector %1 %2").arg(siempre ? "T" : "F").arg(mesa);
  };
  comandos->NumeroMesaActual = [] { return 4; };
  const struct {
    int mesas;
    bool delivery, deliveryWeb, ocupado, recargando, siempreVisible;
    const char* esperado;
  } casos[] = {
      {0, false, false, false, false, false, ""},
      {0, true, false, false, false, false, "delivery"},
      {0, false, true, false, false, false, "delivery"},
      {0, true, false, true, false, false, ""},  // during a charge
      {10, false, false, true, false, false, ""},
      {10, false, false, false, true, false, "cambiar"},
      {10, false, false, false, false, false, "selector F 4"},
      {10, false, false, false, false, true, "selector T 4"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.mesas << c.delivery << c.ocupado << c.recargando);
    hecho.clear();
    iCantidadDeMesas = c.mesas;
    bUsarDelivery = c.delivery;
    bUsarDeliveryWeb = c.deliveryWeb;
    ListaDeMesasSiempreVisible = c.siempreVisible;
    // The busy and reloading states are supplied as callbacks, so they are asked for when the key
    // is pressed and not when the commands are created.
    comandos->Ocupado = [&] { return c.ocupado; };
    comandos->RecargandoMesa = [&] { return c.recargando; };
    A("actMainMesa")->trigger();
    EXPECT_EQ(hecho.join(","), QLatin1String(c.esperado));
  }
}

// Going offline checks manual synchronisation and locks it; coming back unchecks and unlocks it.
// Toggling manual synchronisation alone moves only its own flag.
TEST_F(Comandos, ModoOfflineArrastraLaSincronizacionManual) {
  QAction* fuera = A("actMainModoOffline");
  QAction* manual = A("actSincronizacionManual");
  QString estado;
  // The exclamation mark is added by the test to make the alert argument visible in the compared
  // text.
  comandos->MostrarEstadoSincro = [&](const QString& t, bool alerta) { estado = t + (alerta ? "!" : ""); };
  fuera->trigger();
  EXPECT_TRUE(fuera->isChecked());
  EXPECT_TRUE(manual->isChecked());
  EXPECT_FALSE(manual->isEnabled());
  EXPECT_TRUE(offline && sincromanual && ModoFueraDeLinea);
  EXPECT_EQ(estado, QStringLiteral("Sincronización Desactivada (Modo Offline)!"));
  EXPECT_EQ(comandos->TextoFueraDeLinea() + comandos->TextoSincronizacionManual(), QStringLiteral("TT"));

  fuera->trigger();
  EXPECT_FALSE(manual->isChecked());
  EXPECT_TRUE(manual->isEnabled());
  EXPECT_FALSE(offline || sincromanual || ModoFueraDeLinea);

  manual->trigger();
  EXPECT_TRUE(sincromanual);
  // This last toggle also leaves the global sincromanual off, which neither SetUp nor TearDown
  // does.
  manual->trigger();
  EXPECT_FALSE(sincromanual);
}

TEST_F(Comandos, CobrarComoPendienteSoloConCobroActivoYClienteEventual) {
  QList<bool> vistos;
  // The handler notes the value of gbGrabarPSP while it runs. The flag is how the ordinary charge
  // learns that it must save as pending: it has to be true during the call and false again
  // afterwards, or the next normal charge would be saved as pending too.
  comandos->InstalarManejador(QStringLiteral("actMainGrabar"), [&] { vistos << gbGrabarPSP; });
  const struct {
    bool cobroActivo, eventual;
    int cobros;
  } casos[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}};
  // The charge runs only in the first row; a disabled charge action or the lack of an eventual
  // customer stops it before the handler is reached.
  for (const auto& c : casos) {
    vistos.clear();
    A("actMainGrabar")->setEnabled(c.cobroActivo);
    comandos->HayClienteEventual = [&] { return c.eventual; };
    A("actMainGrabarPSP")->trigger();
    EXPECT_EQ(vistos.size(), c.cobros);
    if (c.cobros) {
      EXPECT_TRUE(vistos.first());
    }
    EXPECT_FALSE(gbGrabarPSP);
  }
  // The check reads the customers table itself by default.
  comandos->HayClienteEventual = [] { return ExisteClienteEventual(); };
  Ejecutar("CREATE TABLE Clientes (id TEXT, bActivo TEXT, sCondicionIVA TEXT)");
  // Neither row qualifies: the first has the right condition but is inactive, the second is active
  // with another condition. Customer 3, added further down, meets both requirements and lets the
  // charge through.
  Ejecutar("INSERT INTO Clientes VALUES ('1', 'F', 'EVENTUAL'), ('2', 'T', 'Consumidor Final')");
  A("actMainGrabar")->setEnabled(true);
  vistos.clear();
  A("actMainGrabarPSP")->trigger();
  EXPECT_TRUE(vistos.isEmpty());
  Ejecutar("INSERT INTO Clientes VALUES ('3', 'T', 'Eventual')");
  A("actMainGrabarPSP")->trigger();
  EXPECT_EQ(vistos, QList<bool>({true}));
}

TEST_F(Comandos, LosBotonesDelEncabezado) {
  QStringList hecho;
  // The loop variable is captured by value because the handlers run after the loop has ended. Help
  // has no command behind it here and goes through its own callback.
  for (const char* n : {"actConfigOpciones", "actMainSalir", "actMainMostrarMenu"})
    comandos->InstalarManejador(QLatin1String(n), [&hecho, n] { hecho << n; });
  comandos->MostrarAyuda = [&] { hecho << "ayuda"; };
  for (THeaderButtons b : {THeaderButtons::hbAyuda, THeaderButtons::hbOpciones, THeaderButtons::hbSalir,
                           THeaderButtons::hbMenu})
    comandos->HeaderClick(b);
  EXPECT_EQ(hecho, QStringList({"ayuda", "actConfigOpciones", "actMainSalir", "actMainMostrarMenu"}));
}

TEST_F(Comandos, ElMenuDeOpcionesLlevaLasAccionesYCopiaLosMenusDeLasGrillas) {
  QMenu* opciones = comandos->Menu(QStringLiteral("PopupMenuConfiguracion"));
  ASSERT_NE(opciones, nullptr);
  QStringList nombres;
  // Flattens the menu into names: a dash for a separator, the submenu's own name for a nested
  // menu, and the action's name otherwise.
  for (QAction* a : opciones->actions())
    nombres << (a->isSeparator() ? QStringLiteral("-") : a->menu() ? a->menu()->objectName() : a->objectName());
  EXPECT_EQ(nombres, QStringList({"actConfigOpciones", "actConfigActualizar", "actConfigCambiarPass",
                                  "actConfigActualizarClima", "actMainPantallaCompleta", "-", "miVentas", "miStock",
                                  "miCajas", "miCompras", "miImpresoraFiscal", "miDispositivos", "-",
                                  "actConfigSincronizar", "actMainModoOffline", "actSincronizacionManual",
                                  "SoporteTecnico", "miSoporteRemoto", "actChangelog", "actConfigAcercaDe", "-",
                                  "actConfigCerrarSesion"}));

  comandos->CreoMenusEnConfiguracion();
  // A second call that copied again would double the entries, and the size comparison below would
  // fail.
  comandos->CreoMenusEnConfiguracion();  // once only
  const struct {
    const char* submenu;
    const char* origen;
  } pares[] = {{"miVentas", "PopupMenuVentas"}, {"miStock", "PopupMenuMovStock"},
               {"miCajas", "PopupMenuCajas"}, {"miCompras", "PopupMenuCompras"}};
  for (const auto& p : pares) {
    SCOPED_TRACE(p.submenu);
    const QList<QAction*> origen = comandos->Menu(QLatin1String(p.origen))->actions();
    const QList<QAction*> copia = comandos->Menu(QLatin1String(p.submenu))->actions();
    ASSERT_EQ(copia.size(), origen.size());
    for (int i = 0; i < origen.size(); ++i) {
      if (origen[i]->isSeparator()) {
        EXPECT_TRUE(copia[i]->isSeparator());
      } else if (BuscarComando(origen[i]->objectName())) {
        // A command of the table is the same QAction in both menus, so its text, checked and
        // enabled state cannot drift apart. An entry belonging only to the menu gets its own
        // action, named with the suffix "Copia".
        EXPECT_EQ(copia[i], origen[i]);  // shared: follows it
      } else {
        EXPECT_EQ(copia[i]->objectName(), origen[i]->objectName() + "Copia");
      }
    }
  }
  // The copy of an item of its own runs the same handler.
  int convertir = 0;
  // The handler is installed after the copies were made, so the copy must reach whatever handler
  // the original has when it is clicked and not one fixed at copying time.
  comandos->InstalarManejador(QStringLiteral("miConvertirPSPaFV"), [&] { ++convertir; });
  ventana.findChild<QAction*>(QStringLiteral("miConvertirPSPaFVCopia"))->trigger();
  EXPECT_EQ(convertir, 1);
}

TEST_F(Comandos, CierreDeCajaConYSinLoginForzado) {
  Ejecutar("CREATE TABLE Cajas (id TEXT, idPV INTEGER, fInicio TEXT, fCierre TEXT)");
  // A till session of this point of sale with no closing date, that is, the open one the command
  // has to find.
  Ejecutar(QStringLiteral("INSERT INTO Cajas VALUES ('caja-1', %1, '2024-05-01 08:00:00', NULL)").arg(idPV));
  QString idCaja;
  InstalarFabricaVentana(QStringLiteral("TfrmCerrarCaja"), [](QWidget* p) { return new QDialog(p); });
  comandos->HayFabricaVentana = [](const QString& n) { return HayFabricaVentana(n); };
  comandos->CrearVentana = [this](const QString& n) { return qobject_cast<QDialog*>(CrearVentana(n, &ventana)); };
  InstalarEjecutorModal([&](QDialog& d) {
    // The id of the open till session travels to the dialog as a dynamic property, so the executor
    // can read it without knowing the real dialog's type.
    idCaja = d.property("idCaja").toString();
    return int(QDialog::Accepted);
  });
  QStringList reinicios;
  int detenida = 0;
  comandos->Reiniciar = [&](const QString& m) { reinicios << m; };
  comandos->DetenerSincro = [&] { ++detenida; };
  comandos->AplicarSeguridad();

  // The unforced round goes first. The counter is not reset between rounds, so finding it at 1
  // after the forced one also proves that the unforced close did not stop the synchronisation.
  for (bool forzar : {false, true}) {
    SCOPED_TRACE(forzar);
    bForzarLoginAlCerrarCaja = forzar;
    TokenNube = QStringLiteral("token");
    lastuser = QStringLiteral("cajero");
    lastpass = QStringLiteral("x");
    reinicios.clear();
    A("actMainCierreDelDia")->trigger();
    EXPECT_EQ(idCaja, QStringLiteral("caja-1"));
    if (forzar) {
      EXPECT_EQ(reinicios, QStringList({"Forzar Login en Cierre de caja"}));
      EXPECT_EQ(TokenNube, QStringLiteral("login failed"));
      EXPECT_TRUE(lastuser.isEmpty() && lastpass.isEmpty());
      EXPECT_EQ(detenida, 1);
    } else {
      EXPECT_TRUE(reinicios.isEmpty());
      EXPECT_EQ(TokenNube, QStringLiteral("token"));
      EXPECT_EQ(lastuser, QStringLiteral("cajero"));
    }
  }
  // TearDown does not touch these globals, so the test clears them itself.
  bForzarLoginAlCerrarCaja = false;
  TokenNube.clear();
  lastuser.clear();
  lastpass.clear();
}

TEST_F(Comandos, CierreDeLotePayway) {
  EXPECT_FALSE(A("actPaywaySettlement")->isEnabled());  // no provider installed
  PaywayTerminalID = QStringLiteral("T-9");
  QStringList preguntas, info;
  TBoton respuesta = TBoton::Si;
  // The answer is captured by reference, which lets the end of the test switch it to No without
  // installing the hook again.
  InstalarGanchoMensaje([&](const TSolicitudMensaje& s) {
    preguntas << s.Texto;
    return respuesta;
  });
  comandos->MostrarInfo = [&](const QString& t) { info << t; };
  std::optional<QString> token;
  QString answer;
  comandos->PaywayObtenerAccessToken = [&] { return token; };
  // Appends the terminal to the canned reply, which shows that the terminal id arrives: "rechazado
  // " becomes "rechazado T-9" in the error message, while "OK:T-9" is reported as a successful
  // close.
  comandos->PaywayCierreDeLote = [&](const QString&, const QString& terminal) { return answer + terminal; };
  comandos->AplicarSeguridad();
  ASSERT_TRUE(A("actPaywaySettlement")->isEnabled());

  // Without a token the command stops at the token error; with one, the provider's reply decides
  // between the success text and the error text, which carries the reply itself.
  const struct {
    std::optional<QString> token;
    const char* respuesta;
    const char* resultado;
  } casos[] = {{std::nullopt, "", "Error al obtener el token."},
               {QStringLiteral("tk"), "OK:", "Cierre OK."},
               {QStringLiteral("tk"), "rechazado ", "Error en el Cierre. rechazado T-9"}};
  for (const auto& c : casos) {
    preguntas.clear();
    info.clear();
    token = c.token;
    answer = QLatin1String(c.respuesta);
    A("actPaywaySettlement")->trigger();
    EXPECT_EQ(preguntas, QStringList({QStringLiteral("¿Desea hacer el Cierre de Lote Payway Dispositivo: T-9?")}));
    EXPECT_EQ(info, QStringList({"Cierre Dispositivo: T-9", QString::fromUtf8(c.resultado), ""}));
  }
  // Refusing the question must end the command before the first information message, which the
  // other cases show ahead of the result.
  respuesta = TBoton::No;
  info.clear();
  A("actPaywaySettlement")->trigger();
  EXPECT_TRUE(info.isEmpty());
  PaywayTerminalID.clear();
}

TEST_F(Comandos, SalirRegistraElLogoutYCierraLaVentana) {
  VersionParametros = 0;
  Ejecutar("CREATE TABLE Registro (id TEXT, idEmpresa TEXT, code INTEGER, message TEXT, sOperadorCreacion TEXT, "
           "fCreacion TEXT, sHostname TEXT, sOS TEXT, sInstancia TEXT, sVersion TEXT)");
  ventana.show();
  A("actMainSalir")->trigger();
  EXPECT_FALSE(ventana.isVisible());
  // The login is "cajero@prueba" but the row stores "cajero": only the part before the @ is
  // recorded as the operator.
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT code || ' ' || message || ' ' || sOperadorCreacion FROM Registro").toString(),
            QStringLiteral("1 Logout cajero"));
  // Nobody logged in: nothing is written.
  UsuarioLogin.clear();
  ventana.show();
  A("actMainSalir")->trigger();
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM Registro").toInt(), 1);
}

TEST_F(Comandos, LaListaDePreciosYElSeparador) {
  int aplicada = 0;
  comandos->CambiaLista = [&] { ++aplicada; };
  // The combo's index starts at 0 and price lists at 1, so index 2 selects list 3. Index -1 must
  // be ignored; the same sum would otherwise select list 0.
  comandos->ListaPreciosCambiada(2);
  EXPECT_EQ(iListaDePreciosActual, 3);
  EXPECT_EQ(aplicada, 1);
  comandos->ListaPreciosCambiada(-1);  // a cleared combo
  EXPECT_EQ(iListaDePreciosActual, 3);
  // Stores the position in LeftPanel, the same global that the full-screen command reads to place
  // the splitter.
  comandos->SplitterMovido(455);
  EXPECT_EQ(LeftPanel, 455);
  iListaDePreciosActual = 1;
}
