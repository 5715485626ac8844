// The sale screen adapted to settings and operator: the computations on their own, the
// supervisor flags on a real operators table, and the routines on a small set of real controls.
#include "tests/support/entorno.h"

#include "app/ucomandos.h"
#include "app/uinterfaz_operador.h"
#include "data/globales_esquema.h"
#include "settings/udatosempresa.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

// Checks how the sale screen follows the settings and the operator who is logged in. The first
// test calls the small computations directly; the others run ConfigurarInterfaz or
// AcomodarInterfazAlOperador on a struct of plain widgets, real actions and a few SQL tables.
// Input comes from global settings, table rows and optional callbacks in the struct, and the
// result is read back from the visibility, text and geometry of the controls. The fixture sets a
// neutral baseline before each test, so a test changes only what it is about and runs the routine
// again. Running it again has to undo earlier hiding as well as repeat it.
TEST(InterfazOperadorCalculos, ListasDePreciosMonotributoYMesa) {
  EXPECT_TRUE(TextosListasDePrecios(0).isEmpty());
  EXPECT_EQ(TextosListasDePrecios(3),
            QStringList({"LISTA PRECIOS 1 (F7)", "LISTA PRECIOS 2 (F7)", "LISTA PRECIOS 3 (F7)"}));

  // The comparison ignores case but takes the whole text: one space before or after is enough to
  // make it false.
  const struct {
    const char* condicion;
    bool monotributo;
  } condiciones[] = {{"RESPONSABLE MONOTRIBUTO", true}, {"Responsable Monotributo", true},
                     {"responsable MONOtributo", true}, {" RESPONSABLE MONOTRIBUTO", false},
                     {"RESPONSABLE MONOTRIBUTO ", false}, {"Responsable Inscripto", false}, {"", false}};
  for (const auto& c : condiciones) EXPECT_EQ(EsMonotributo(QLatin1String(c.condicion)), c.monotributo) << c.condicion;

  // Changing lists needs more than one list, no fixed list (0) and the permission. Each false row
  // breaks just one of the three.
  const struct {
    int listas, predeterminada;
    bool permiso, visible;
  } listas[] = {{1, 0, true, false}, {5, 2, true, false}, {5, 0, false, false}, {5, 0, true, true}, {2, 0, true, true}};
  for (const auto& c : listas)
    EXPECT_EQ(VerCambiarLista(c.listas, c.predeterminada, c.permiso), c.visible) << c.listas << "/" << c.predeterminada;

  EXPECT_EQ(TextoMesa(12), QStringLiteral("Mesa 12 (F9)"));
  EXPECT_EQ(TextoMesa(0), QStringLiteral("Mostrador (F9)"));
  // Three answers are possible: show, hide, or nullopt for "leave it as it is", which is the case
  // of no tables but delivery in use.
  EXPECT_EQ(VisibilidadMesa(3, false), std::optional<bool>(true));
  EXPECT_EQ(VisibilidadMesa(0, false), std::optional<bool>(false));
  EXPECT_EQ(VisibilidadMesa(0, true), std::nullopt);

  // The flag is enough by itself. Without it the second argument decides, and only particular
  // texts pass: "prueba" does not.
  EXPECT_TRUE(VerClienteDNI(true, QStringLiteral("prueba")));
  EXPECT_FALSE(VerClienteDNI(false, QStringLiteral("prueba")));
  EXPECT_TRUE(VerClienteDNI(false, QStringLiteral("boticadelsauce")));
  EXPECT_TRUE(VerClienteDNI(false, QStringLiteral("quirvenzadelsauce")));
}

namespace {

// Holds a sale screen made of bare widgets. The window itself is never shown, so the tests ask
// isHidden of a widget: isVisible would be false for every child here.
class InterfazOperador : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    // The supervisor code is nullable text, which keeps NULL, '0', '5' and '00' apart as separate
    // cases.
    Ejecutar("CREATE TABLE Operadores (id TEXT, sOperador TEXT, idRol TEXT, iCodigoSupervisor TEXT, DeletedOn TEXT)");
    Ejecutar("CREATE TABLE PermisosXRol (id TEXT, idRol TEXT, sPermiso TEXT, bPermitido TEXT, idTabla TEXT, "
             "bPuedeEditar TEXT, bPuedeAgregar TEXT, bPuedeEliminar TEXT, DeletedOn TEXT)");
    Ejecutar("CREATE TABLE Empresas (id TEXT, sRazonSocial TEXT)");
    Ejecutar("INSERT INTO Empresas VALUES ('e1', 'Almacén')");
    // Operator rows in the tests are named 'cajero', the part before the at sign. That is how the
    // look-ups find the role and the supervisor code of this login.
    UsuarioLogin = QStringLiteral("cajero@prueba");
    RealmLogin = QStringLiteral("prueba");
    VersionParametros = 14;
    // Baseline: one price list, none fixed, no tables, no delivery, no discount cap and a
    // condition that is not Monotributo.
    iCantidadListasDePrecios = 1;
    iListaDePreciosPredeterminada = 0;
    iListaDePreciosActual = 1;
    bClienteSobrescribePreciosDeSucursal = false;
    sCondicionIVA = QStringLiteral("Responsable Inscripto");
    sRazonSocial = QStringLiteral("Almacén La Esquina");
    rTopeDescuento = 0;
    iCantidadDeMesas = 0;
    bUsarDelivery = false;
    UsarImpresoraPOSComanda = MostrarImprimirComandas = false;
    BuscarSoloCodigoDeBarras = MostrarBarraDeMesas = OcultarBotones = false;
    ArmarPantalla();
  }
  // These are globals and outlive the fixture, so they are put back here before the base class
  // takes its own environment down.
  void TearDown() override {
    HayOperadoresConCodigoSupervisor = OperadorEsSupervisor = false;
    VersionParametros = 0;
    UsuarioLogin.clear();
    RealmLogin.clear();
    sCondicionIVA.clear();
    sRazonSocial.clear();
    EntornoDatos::TearDown();
  }

  // Builds the controls and fills the struct with them. The actions have to be created before
  // TomarAcciones, which picks them up from the window.
  void ArmarPantalla() {
    comandos = new TComandosPrincipales(&ventana);
    comandos->Crear();
    c.Ventana = &ventana;
    c.Comandos = comandos;
    TomarAcciones(c, &ventana);
    // Everything is parented to the window, which deletes it. The height is a parameter because
    // the totals test adds up the heights of the panels left visible.
    auto panel = [this](int alto) {
      auto* w = new QWidget(&ventana);
      w->resize(200, alto);
      return w;
    };
    c.sbListaPrecios = new QComboBox(&ventana);
    c.lblEmpresa = new QLabel(&ventana);
    c.lblTitDescuento = panel(20);
    // The discount title ends at 300 + 80 = 380 and the unit-price title at 260. The gap lets a
    // test see the second move right when the first is hidden.
    c.lblTitDescuento->setGeometry(300, 0, 80, 20);
    c.lblTitPrecioU = panel(20);
    c.lblTitPrecioU->setGeometry(200, 0, 60, 20);
    // The heights differ so that a sum tells which panels were counted: 100 is total, net and
    // taxes, while 75 is total and discounts.
    c.pnlTotales = panel(200);
    c.pnlTotal = panel(50);
    c.pnlTotalNeto = panel(30);
    c.pnlTotalDescuentos = panel(25);
    c.pnlTotalImpuestos = panel(20);
    c.lblClienteListaPrecio = panel(10);
    c.sbListaDePrecio = panel(10);
    c.sbImpirmirComanda = panel(10);
    c.sbCambioDeMesa = panel(10);
    c.sbComensales = panel(10);
    c.imgPropaganda = panel(10);
    c.vsBarraMesas = panel(10);
    c.btnOpcionesEncabezado = panel(10);
    c.sbAgregarProducto = panel(10);
    c.sbEditarProducto = panel(10);
    c.sbEditClient = panel(10);
    c.sbDNICliente = panel(10);
    c.sbCambiarCliente = panel(10);
    c.sbNuevoCliente = panel(10);
    c.pnlBottom = panel(10);
    // No rows are needed, only enough columns for the table and stock columns to exist and be
    // hidden.
    ventas.setColumnCount(14);
    c.dbgVentas = new QTableView(&ventana);
    c.dbgVentas->setModel(&ventas);
    productos.setColumnCount(6);
    c.ProductosGrid = new QTableView(&ventana);
    c.ProductosGrid->setModel(&productos);
  }

  // Everything the routines may set, as one comparable text.
  QString Estado() const {
    QStringList e;
    for (QAction* a : ventana.findChildren<QAction*>())
      e << a->objectName() + (a->isVisible() ? "v" : "h") + (a->isEnabled() ? "e" : "d") + a->text();
    // Most of these widgets have no object name, so the address identifies them. Two snapshots can
    // therefore be compared only within one test.
    for (QWidget* w : ventana.findChildren<QWidget*>())
      e << QString::number(quintptr(w)) + (w->isHidden() ? "h" : "v") + QString::number(w->x()) + "," +
               QString::number(w->height());
    e << QString::number(c.sbListaPrecios->count()) << QString::number(c.sbListaPrecios->currentIndex())
      << c.lblEmpresa->text() << QString::number(c.dbgVentas->isColumnHidden(kColumnaMesaVentas))
      << QString::number(c.ProductosGrid->isColumnHidden(kColumnaStockProductos))
      << QString::number(HayOperadoresConCodigoSupervisor) << QString::number(OperadorEsSupervisor) << QString::number(SinPermisoStock)
      << QString::number(ModoDesarrollo);
    return e.join('|');
  }

  QWidget ventana;
  // Child of the window, which deletes it.
  TComandosPrincipales* comandos = nullptr;
  TControlesVentaPrincipal c;
  QStandardItemModel ventas, productos;
};

}  // namespace

// With one list there is nothing to change to, yet the combo is still filled with its single
// entry.
TEST_F(InterfazOperador, UnaSolaListaOcultaElCambioDeListaSuComboYSuEtiqueta) {
  ConfigurarInterfaz(c);
  EXPECT_FALSE(c.actMainCambiarLista->isVisible());
  EXPECT_TRUE(c.sbListaPrecios->isHidden());
  EXPECT_TRUE(c.lblClienteListaPrecio->isHidden());
  EXPECT_TRUE(c.sbListaDePrecio->isHidden());
  EXPECT_EQ(c.sbListaPrecios->count(), 1);
  EXPECT_EQ(c.lblEmpresa->text(), QStringLiteral("Almacén La Esquina"));

  // The customer's prices over the branch's keep the label.
  bClienteSobrescribePreciosDeSucursal = true;
  ConfigurarInterfaz(c);
  EXPECT_FALSE(c.actMainCambiarLista->isVisible());
  EXPECT_FALSE(c.lblClienteListaPrecio->isHidden());
  bClienteSobrescribePreciosDeSucursal = false;
}

TEST_F(InterfazOperador, CincoListasConYSinListaFijaYSinPermiso) {
  iCantidadListasDePrecios = 5;
  iListaDePreciosActual = 3;
  iListaDePreciosPredeterminada = 2;
  ConfigurarInterfaz(c);
  // A fixed list hides the command even with five lists. The combo still follows the current list,
  // 3, and not the fixed one, 2.
  EXPECT_FALSE(c.actMainCambiarLista->isVisible());
  EXPECT_EQ(c.sbListaPrecios->count(), 5);
  EXPECT_EQ(c.sbListaPrecios->currentText(), QStringLiteral("LISTA PRECIOS 3 (F7)"));

  // With no fixed list the same call brings back what the previous one hid.
  iListaDePreciosPredeterminada = 0;
  ConfigurarInterfaz(c);
  EXPECT_TRUE(c.actMainCambiarLista->isVisible());
  EXPECT_FALSE(c.sbListaPrecios->isHidden());
  EXPECT_FALSE(c.lblClienteListaPrecio->isHidden());

  // The role refuses the command by name. Columns left out are NULL, DeletedOn among them, so the
  // row counts as in force.
  Ejecutar("INSERT INTO Operadores VALUES ('o1', 'cajero', 'R1', NULL, NULL)");
  Ejecutar("INSERT INTO PermisosXRol (id, idRol, sPermiso, bPermitido) VALUES ('p1', 'R1', 'actMainCambiarLista', 'F')");
  ConfigurarInterfaz(c);
  EXPECT_FALSE(c.actMainCambiarLista->isVisible());
  EXPECT_TRUE(c.sbListaPrecios->isHidden());
}

// Net and taxes follow the tax condition, discounts follow the cap, and neither affects the other.
// The block's height is that of the total panel plus the panels still visible: a cap of 10 gives
// 50 + 30 + 25 + 20 = 125 for "Responsable Inscripto", and 50 + 25 = 75 for Monotributo.
TEST_F(InterfazOperador, MonotributoOcultaNetoEImpuestosYElBloqueDeTotalesSeAjusta) {
  const struct {
    const char* condicion;
    double tope;
    bool impuestos, descuentos;
    int alto;
  } casos[] = {
      {"Responsable Inscripto", 0, true, false, 50 + 30 + 20},
      {"Responsable Inscripto", 10, true, true, 50 + 30 + 25 + 20},
      {"responsable monotributo", 0, false, false, 50},
      {"RESPONSABLE MONOTRIBUTO", 10, false, true, 50 + 25},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(testing::Message() << k.condicion << " " << k.tope);
    // Each case starts with the three panels showing, so a panel hidden by the case before cannot
    // pass for a result of this one.
    for (QWidget* p : {c.pnlTotalNeto.data(), c.pnlTotalDescuentos.data(), c.pnlTotalImpuestos.data()}) p->show();
    sCondicionIVA = QLatin1String(k.condicion);
    rTopeDescuento = k.tope;
    ConfigurarInterfaz(c);
    EXPECT_EQ(!c.pnlTotalNeto->isHidden(), k.impuestos);
    EXPECT_EQ(!c.pnlTotalImpuestos->isHidden(), k.impuestos);
    EXPECT_EQ(!c.pnlTotalDescuentos->isHidden(), k.descuentos);
    EXPECT_EQ(c.actMainDescuentos->isVisible(), k.descuentos);
    EXPECT_EQ(c.pnlTotales->height(), k.alto);
  }
  rTopeDescuento = 0;
  // An installed OcultarImpuestos does the hiding itself.
  int ocultado = 0;
  c.OcultarImpuestos = [&] { ++ocultado; };
  // Shown again by hand so that the check below proves the routine left the panel to the callback,
  // which only counts.
  c.pnlTotalNeto->show();
  sCondicionIVA = QStringLiteral("Responsable Monotributo");
  ConfigurarInterfaz(c);
  EXPECT_EQ(ocultado, 1);
  EXPECT_FALSE(c.pnlTotalNeto->isHidden());
}

TEST_F(InterfazOperador, MesasYDelivery) {
  // No tables, no delivery: hidden, with the table column and the diners button.
  c.actMainMesa->setVisible(true);
  ConfigurarInterfaz(c);
  EXPECT_FALSE(c.actMainMesa->isVisible());
  EXPECT_TRUE(c.dbgVentas->isColumnHidden(kColumnaMesaVentas));
  EXPECT_TRUE(c.sbComensales->isHidden());
  EXPECT_TRUE(c.sbCambioDeMesa->isHidden());

  // No tables but delivery: the command stays as it was.
  bUsarDelivery = true;
  // Both starting states are tried, since a routine that forced either one would still pass with
  // the other.
  for (bool antes : {true, false}) {
    c.actMainMesa->setVisible(antes);
    ConfigurarInterfaz(c);
    EXPECT_EQ(c.actMainMesa->isVisible(), antes);
  }
  bUsarDelivery = false;

  // Tables: caption after the table on screen; the change button only with one open.
  iCantidadDeMesas = 20;
  MostrarBarraDeMesas = true;
  int mesa = 0;
  // Asked again on every run, so changing the variable is enough to move to another table. Zero
  // stands for the counter.
  c.NumeroMesaActual = [&] { return mesa; };
  ConfigurarInterfaz(c);
  EXPECT_TRUE(c.actMainMesa->isVisible());
  EXPECT_EQ(c.actMainMesa->text(), QStringLiteral("Mostrador (F9)"));
  EXPECT_TRUE(c.sbCambioDeMesa->isHidden());
  EXPECT_FALSE(c.vsBarraMesas->isHidden());
  mesa = 7;
  ConfigurarInterfaz(c);
  EXPECT_EQ(c.actMainMesa->text(), QStringLiteral("Mesa 7 (F9)"));
  EXPECT_FALSE(c.sbCambioDeMesa->isHidden());
  iCantidadDeMesas = 0;
  MostrarBarraDeMesas = false;
}

// Hay is about all operators, the one logged in included; OperadorEs only about that one. A code
// counts when it has at least two characters, so NULL, "0" and "5" do not and "00" does. With
// "1234" for the other and "7" for the operator, Hay is true and OperadorEs false.
TEST_F(InterfazOperador, CodigosDeSupervisor) {
  const struct {
    const char* otros;   // codes of other operators ("" none)
    const char* propio;  // the logged-in operator's code (nullptr: NULL)
    bool hay, es;
  } casos[] = {
      {"", nullptr, false, false},
      {"", "0", false, false},
      {"", "5", false, false},       // one character
      {"0", "1234", true, true},
      {"1234", "0", true, false},
      {"1234", "7", true, false},
      {"1234", nullptr, true, false},
      {"00", nullptr, true, false},  // compared as text, "00" is not 0
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(testing::Message() << k.otros << "/" << (k.propio ? k.propio : "null"));
    Ejecutar("DELETE FROM Operadores");
    // A missing code is written as the SQL word NULL without quotes; quoted, it would be a
    // four-letter code and would count.
    Ejecutar(QStringLiteral("INSERT INTO Operadores VALUES ('o1', 'cajero', 'R1', %1, NULL)")
                 .arg(k.propio ? QuotedStr(QLatin1String(k.propio)) : QStringLiteral("NULL")));
    // An empty text means no second operator at all, not a second one with an empty code.
    if (*k.otros) Ejecutar(QStringLiteral("INSERT INTO Operadores VALUES ('o2', 'jefe', 'R1', '%1', NULL)").arg(k.otros));
    const TSupervisores s = CalcularSupervisores();
    EXPECT_EQ(s.Hay, k.hay);
    EXPECT_EQ(s.OperadorEs, k.es);
    // Both flags start at the opposite of what is expected, so the routine has to write false as
    // well as true.
    HayOperadoresConCodigoSupervisor = !k.hay;
    OperadorEsSupervisor = !k.es;
    AcomodarInterfazAlOperador(c);
    EXPECT_EQ(HayOperadoresConCodigoSupervisor, k.hay);
    EXPECT_EQ(OperadorEsSupervisor, k.es);
  }
  // Without the column both are false.
  Ejecutar("DROP TABLE Operadores");
  // Same table without iCodigoSupervisor: the computation has to answer instead of failing on the
  // unknown column.
  Ejecutar("CREATE TABLE Operadores (id TEXT, sOperador TEXT, idRol TEXT, DeletedOn TEXT)");
  Ejecutar("INSERT INTO Operadores VALUES ('o1', 'cajero', 'R1', NULL)");
  const TSupervisores s = CalcularSupervisores();
  EXPECT_FALSE(s.Hay || s.OperadorEs);
}

// Two separate things decide an action: the role's permission makes it visible and an installed
// handler makes it enabled. Rows p1, p2 and p4 refuse by permission name, while p3 works on a
// table: for 'Productos' editing is 'F' and adding is 'T', so the edit button goes and the add
// button stays.
TEST_F(InterfazOperador, PermisosDelRolYComandosSinManejador) {
  Ejecutar("INSERT INTO Operadores VALUES ('o1', 'cajero', 'R1', NULL, NULL)");
  Ejecutar("INSERT INTO PermisosXRol VALUES "
           "('p1', 'R1', 'actStock', 'F', NULL, NULL, NULL, NULL, NULL),"
           "('p2', 'R1', 'actVerVentas', 'F', NULL, NULL, NULL, NULL, NULL),"
           "('p3', 'R1', NULL, NULL, 'Productos', 'F', 'T', NULL, NULL),"
           "('p4', 'R1', 'Cierra_Caja', 'F', NULL, NULL, NULL, NULL, NULL)");
  // Installed before the pass; without it this action would end up disabled like
  // actMainNuevoCliente below.
  comandos->InstalarManejador(QStringLiteral("actNuevoProducto"), [] {});
  AcomodarInterfazAlOperador(c);
  EXPECT_TRUE(SinPermisoStock);
  EXPECT_TRUE(c.ProductosGrid->isColumnHidden(kColumnaStockProductos));
  EXPECT_FALSE(c.actIVAVentas->isVisible());
  EXPECT_FALSE(c.actMainCierreDelDia->isVisible());
  EXPECT_FALSE(c.sbAgregarProducto->isHidden());
  EXPECT_TRUE(c.actNuevoProducto->isEnabled());
  EXPECT_TRUE(c.sbEditarProducto->isHidden());
  // Granted, but no handler yet: it stays off after the permission pass.
  EXPECT_FALSE(c.actMainNuevoCliente->isEnabled());
  EXPECT_TRUE(c.actMainNuevoCliente->isVisible());
  EXPECT_FALSE(c.actInventario->isEnabled());

  NoPermitirCambiarElClientePredeterminado = true;
  OcultarBotones = true;
  // With a handler in place, the disabled state checked below can only come from the setting.
  comandos->InstalarManejador(QStringLiteral("actMainCambiarCliente"), [] {});
  AcomodarInterfazAlOperador(c);
  EXPECT_TRUE(c.sbCambiarCliente->isHidden());
  EXPECT_TRUE(c.sbNuevoCliente->isHidden());
  EXPECT_FALSE(c.actMainCambiarCliente->isEnabled());
  EXPECT_TRUE(c.pnlBottom->isHidden());
  NoPermitirCambiarElClientePredeterminado = false;
  OcultarBotones = false;
  // Settings off again: the pass has to enable and show what it had just taken away.
  AcomodarInterfazAlOperador(c);
  EXPECT_TRUE(c.actMainCambiarCliente->isEnabled());
  EXPECT_FALSE(c.pnlBottom->isHidden());
}

// The button needs a promotion of type 0, active, not deleted and tied to a customer type whose
// name ends in ".txt". Each hidden case differs from the visible last one in a single field.
TEST_F(InterfazOperador, ElBotonDNIConPromocionPorTipoDeClienteTxt) {
  Ejecutar("CREATE TABLE Promociones (id TEXT, iTipo INTEGER, bActivo TEXT, Cond1idRef TEXT, DeletedOn TEXT)");
  Ejecutar("CREATE TABLE TiposCliente (id TEXT, sTipoCliente TEXT)");
  Ejecutar("INSERT INTO TiposCliente VALUES ('t1', 'jubilados.txt'), ('t2', 'Mayorista')");
  const struct {
    const char* fila;
    bool visible;
  } casos[] = {
      {"('p', 0, 'T', 't2', NULL)", false},
      {"('p', 1, 'T', 't1', NULL)", false},
      {"('p', 0, 'F', 't1', NULL)", false},
      {"('p', 0, 'T', 't1', '2024-01-01')", false},
      {"('p', 0, 'T', 't1', NULL)", true},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.fila);
    // One promotion at a time, so an earlier row cannot decide the case.
    Ejecutar("DELETE FROM Promociones");
    Ejecutar(QStringLiteral("INSERT INTO Promociones VALUES ") + QLatin1String(k.fila));
    AcomodarInterfazAlOperador(c);
    EXPECT_EQ(c.actClienteDNI->isVisible(), k.visible);
    EXPECT_EQ(!c.sbDNICliente->isHidden(), k.visible);
  }
}

// Guards against effects that pile up, such as list entries added twice or a title moved a little
// further on each pass. As many settings as possible are switched on so that both passes go
// through many branches.
TEST_F(InterfazOperador, DosPasadasDejanLaMismaPantalla) {
  // The fixture's table has no such column; it is added here to turn development mode on.
  Ejecutar("ALTER TABLE Empresas ADD COLUMN bModoDesarrollo TEXT");
  Ejecutar("UPDATE Empresas SET bModoDesarrollo = 'T'");
  Ejecutar("CREATE TABLE ProductosXProveedor (id TEXT)");
  Ejecutar("INSERT INTO Operadores VALUES ('o1', 'cajero', 'R1', '4321', NULL), ('o2', 'jefe', 'R1', '99', NULL)");
  iCantidadListasDePrecios = 3;
  iListaDePreciosActual = 2;
  sCondicionIVA = QStringLiteral("Responsable Monotributo");
  rTopeDescuento = 5;
  iCantidadDeMesas = 4;
  BuscarSoloCodigoDeBarras = true;
  UsarImpresoraPOSComanda = MostrarImprimirComandas = true;
  QList<bool> ofrece;
  c.PanelOfreceProductos = [&](bool v) { ofrece << v; };
  int refrescos = 0;
  // Three callbacks share one counter, so two passes of one call each give the 6 checked below.
  c.RepintarBarraMesas = c.HabilitarRubros = c.ActualizarCaptionGrabar = [&] { ++refrescos; };
  c.PaywayConfigurado = [] { return true; };

  ConfigurarInterfaz(c);
  const QString primera = Estado();
  ConfigurarInterfaz(c);
  EXPECT_EQ(Estado(), primera);

  EXPECT_TRUE(ModoDesarrollo);
  EXPECT_TRUE(HayOperadoresConCodigoSupervisor && OperadorEsSupervisor);
  // One call per pass, both with false while the search is by bar code only.
  EXPECT_EQ(ofrece, QList<bool>({false, false}));
  EXPECT_FALSE(c.imgPropaganda->isHidden());
  EXPECT_FALSE(c.sbImpirmirComanda->isHidden());
  EXPECT_EQ(refrescos, 6);
  EXPECT_TRUE(c.actPaywaySettlement->isVisible());
  // An empty supplier-product table hides its two entries.
  EXPECT_FALSE(c.actPedidosPorProveedor->isVisible());
  EXPECT_FALSE(c.actListadoPedidosPorProveedor->isVisible());
  // The unit-price title ends where the hidden discount title ended.
  EXPECT_TRUE(c.lblTitDescuento->isHidden());
  // 380 is the right edge of the discount title, 300 + 80. With its width still 60, the unit-price
  // title has moved from x = 200 to x = 320.
  EXPECT_EQ(c.lblTitPrecioU->x() + c.lblTitPrecioU->width(), 380);
  BuscarSoloCodigoDeBarras = false;
  UsarImpresoraPOSComanda = MostrarImprimirComandas = false;
  iCantidadDeMesas = 0;
  rTopeDescuento = 0;
}

// The sale screen's titles row is laid out: the unit-price title keeps its place after "Cantidad"
// however often the adaptation runs (it runs again after every synchronisation).
TEST_F(InterfazOperador, LosTitulosDeUnaFilaConLayoutQuedanEnSuLugar) {
  QWidget fila(&ventana);
  auto* l = new QHBoxLayout(&fila);
  auto* producto = new QLabel(QStringLiteral("Producto"), &fila);
  auto* cantidad = new QLabel(QStringLiteral("Cantidad"), &fila);
  auto* precio = new QLabel(QStringLiteral("Precio U."), &fila);
  auto* descuento = new QLabel(QStringLiteral("Desc."), &fila);
  // A layout gives no room to a hidden widget, so the unit price already sits at the end of the
  // row and must not be moved by hand.
  descuento->hide();
  l->addWidget(producto, 1);
  l->addWidget(cantidad);
  l->addWidget(precio);
  l->addWidget(descuento);
  fila.resize(600, 24);
  fila.show();
  // Lets the pending layout work finish before the position is taken as reference.
  QCoreApplication::processEvents();
  const int x = precio->x();
  // Proves the layout has run. Before that the labels all sit at x = 0 and the comparison below
  // would show nothing.
  ASSERT_GT(x, cantidad->x());
  c.lblTitDescuento = descuento;
  c.lblTitPrecioU = precio;
  // Twice, because a shift could appear only on a later pass.
  for (int pasada = 0; pasada < 2; ++pasada) {
    ConfigurarInterfaz(c);
    EXPECT_EQ(precio->x(), x) << pasada;
  }
}

// A default struct has no controls and no callbacks. Both routines still read settings and tables,
// and must check each pointer before use; the test passes by reaching its end.
TEST_F(InterfazOperador, ControlesNulosSeSaltean) {
  TControlesVentaPrincipal vacios;
  ConfigurarInterfaz(vacios);
  AcomodarInterfazAlOperador(vacios);
  SUCCEED();
}
