// The main window's right-hand tabs: the quick-access panel's cells and queries, the
// customisable panel's actions on the sale, and the notices panel, first as plain rules and then
// on the demo account logged in through the local stand-in of the cloud.
#include "tests/support/entorno.h"
#include "tests/support/ingreso_prueba.h"
#include "tests/sync/nube_prueba.h"

#include "kit/MesaButton.h"
#include "kit/MostrovaTheme.h"
#include "kit/PanelPersonalizable.h"
#include "app/ucomandos.h"
#include "app/umain.h"
#include "orders/upedidos_venta.h"
#include "app/umain_notificaciones.h"
#include "app/umain_paneles.h"
#include "app/umain_venta.h"
#include "app/ureloj_principal.h"
#include "kit/uventanas.h"
#include "data/dmConexion.h"
#include "data/globales_balanza.h"
#include "data/globales_esquema.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/jsonconf2.h"
#include "data/reloj.h"
#include "sale/uRengVentas.h"
#include "sale/uventaencurso.h"
#include "settings/ui/accesosrapidosbutton.h"
#include "settings/variables_configuracion.h"
#include "sync/unotificaciones.h"
#include "sync/uventanaprincipal.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QScrollBar>
#include <QTest>
#include <thread>

namespace {

// Checks the rules and the live behaviour of three side panels by building lists of items,
// pressing real buttons and reading back widgets, memory tables, database rows and files. Small
// builders make panel items in memory for the plain tests, which need neither window nor database.
// The other tests share a fixture that logs in first; a test then sets global options or database
// rows as it needs and calls Crear, which builds the window and hands back its panels. Those
// globals outlive the window, so the fixture's teardown or the test itself puts them back.
std::unique_ptr<TPanelItem> Item(const QString& Caption, int Tipo, bool Favorito = false, const QString& Grupo = {}) {
  return std::make_unique<TPanelItem>(Caption, "id-" + Caption, Grupo, Caption, 0, Favorito, Tipo, QString());
}

// Captions are numbered from 1 so that a test can tell which entries were picked and in what
// order. The first two products are favourites; the cash lists, Ingresos and Egresos, stay empty.
// The type numbers matter to the code under test: 0 product, 1 customer, 2 family, 5 department.
TListasNavegacion Listas(int Clientes, int Familias, int Rubros, int Productos) {
  TListasNavegacion l;
  for (int i = 1; i <= Clientes; ++i) l.Clientes.push_back(Item(QStringLiteral("C%1").arg(i), 1));
  for (int i = 1; i <= Familias; ++i) l.Familias.push_back(Item(QStringLiteral("F%1").arg(i), 2));
  for (int i = 1; i <= Rubros; ++i) l.Rubros.push_back(Item(QStringLiteral("R%1").arg(i), 5));
  for (int i = 1; i <= Productos; ++i) l.Productos.push_back(Item(QStringLiteral("P%1").arg(i), 0, i <= 2));
  return l;
}

// ASSERT_TRUE returns from this helper alone: a failed statement is recorded as a fatal failure,
// but the calling test goes on to its next line.
void Sql(const QString& Tabla, const QString& Texto) {
  QString error;
  ASSERT_TRUE(EjecutarQuery(Tabla, Texto, error)) << error.toStdString();
}

// Walks the table with its own cursor and leaves it at the end, so a caller can't rely on the
// current row afterwards.
double SumaCantidades(TMemTable& Renglones) {
  double s = 0;
  for (Renglones.First(); !Renglones.Eof(); Renglones.Next()) s += Renglones.FieldByName("rCantidad").AsFloat();
  return s;
}

// A cell without an item becomes "-", so gaps are compared by position too and not just the order
// of the filled cells.
QStringList Captions(const std::vector<TCeldaAccesoRapido>& c) {
  QStringList l;
  for (const TCeldaAccesoRapido& k : c) l << (k.Item ? k.Caption : QStringLiteral("-"));
  return l;
}

}  // namespace

// --- Plain rules -------------------------------------------------------------------------------

TEST(AccesosRapidos, LasCeldasSiguenLasFilasYLaVista) {
  const TEntradasEspeciales e = TEntradasEspeciales::Crear();
  TOpcionesAccesoRapido o;
  o.FilasClientes = 2;
  o.FilasFamilias = 1;
  // Has to be a variable, since ArmarCeldasAccesoRapido can write the view back: further down,
  // with departments alone, it returns as kVistaRubros whatever went in.
  int vista = kVistaFavoritos;
  // Five to a row: the cash and department row, two customer rows (9 and the all-customers
  // button), the favourites button and three families from the second, then the products.
  TListasNavegacion l = Listas(12, 5, 1, 3);
  std::vector<TCeldaAccesoRapido> c = ArmarCeldasAccesoRapido(l, e, 5, vista, o);
  // With five columns, cells 0-4 are the cash row, 5-14 the two customer rows, 15-19 the family
  // row, and products start at 20. The checks by index below rest on this: 14 is the all-customers
  // button, 15 Favoritos and 20 P1, a favourite in Listas. C10 to C12 find no place.
  const QStringList esperado{"Ingresos", "Egresos", "R1", "-", "Todos los\r\nRubros",
                             "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "Todos los\r\nClientes",
                             "Favoritos", "F2", "F3", "F4", "Familias", "P1", "P2", "P3"};
  EXPECT_EQ(Captions(c), esperado);
  EXPECT_EQ(c[14].Vista, kVistaClientes);
  EXPECT_EQ(c[15].Tag, 3);
  EXPECT_TRUE(c[20].DibujarFavorito);
  EXPECT_EQ(c[20].Tag, 3);
  // Fewer customers leave empty cells before the all-customers button.
  l = Listas(2, 5, 1, 0);
  c = ArmarCeldasAccesoRapido(l, e, 5, vista, o);
  // Skips the cash row and takes the two customer rows: two customers, seven gaps and the button
  // make ten, so the button keeps the last column however few customers there are.
  EXPECT_EQ(Captions(c).mid(5, 10), (QStringList{"C1", "C2", "-", "-", "-", "-", "-", "-", "-", "Todos los\r\nClientes"}));
  // The first family is shown in view 2.
  vista = kVistaFamilias;
  c = ArmarCeldasAccesoRapido(l, e, 5, vista, o);
  // The fixed rows still fill cells 0-19; from 20 on the whole family list takes the products'
  // place, F1 included.
  EXPECT_EQ(Captions(c).mid(20), (QStringList{"F1", "F2", "F3", "F4", "F5"}));
  // Barcode-only: exactly the two cash buttons.
  o.SoloCodigoDeBarras = true;
  EXPECT_EQ(Captions(ArmarCeldasAccesoRapido(l, e, 5, vista, o)), (QStringList{"Ingresos", "Egresos"}));
  // Departments only: in every view.
  o.SoloCodigoDeBarras = false;
  o.SoloRubros = true;
  for (int v : {kVistaFavoritos, kVistaClientes, kVistaFamilias}) {
    vista = v;
    EXPECT_EQ(Captions(ArmarCeldasAccesoRapido(l, e, 5, vista, o)), QStringList{"R1"});
    EXPECT_EQ(vista, kVistaRubros);
  }
  // A width of 100 holds one button of 92, yet the result is 3, the minimum per row. 470 holds
  // five, as 5 x 92 = 460.
  EXPECT_EQ(ControlsPerLine(100, 92), 3);
  EXPECT_EQ(ControlsPerLine(470, 92), 5);
}

TEST(AccesosRapidos, FavoritosYLasOtrasFamilias) {
  // Ten products and one family entry: A and N0-N2 belong to f1, N3-N7 and B to f2, and A and B
  // are the favourites. B comes late in the list on purpose, to show that favourites move to the
  // front. "Fam" has type 2 and must not appear among the products.
  TListaItems p;
  p.push_back(Item("A", 0, true, "f1"));
  for (int i = 0; i < 8; ++i) p.push_back(Item(QStringLiteral("N%1").arg(i), 0, false, i < 3 ? "f1" : "f2"));
  p.push_back(Item("B", 0, true, "f2"));
  p.push_back(Item("Fam", 2));
  auto captions = [](const std::vector<TPanelItem*>& l) {
    QStringList r;
    for (TPanelItem* i : l) r << i->Caption();
    return r;
  };
  // The limit counts the non-favourites alone: A and B, then five more, give seven. A limit of 0
  // means no limit, and "TODAS" ignores it, so both give all ten products.
  EXPECT_EQ(captions(FiltrarProductosPorFamilia(p, "FAVORITOS", 5)), (QStringList{"A", "B", "N0", "N1", "N2", "N3", "N4"}));
  EXPECT_EQ(captions(FiltrarProductosPorFamilia(p, "FAVORITOS", 0)).size(), 10);
  EXPECT_EQ(captions(FiltrarProductosPorFamilia(p, "TODAS", 5)).size(), 10);
  EXPECT_EQ(captions(FiltrarProductosPorFamilia(p, "f1", 5)), (QStringList{"A", "N0", "N1", "N2"}));
  // A family id with a quote goes quoted into the query.
  EXPECT_TRUE(SqlProductosAccesoRapido("O'Hara", false, 5).contains("AND idFamilia = 'O''Hara'"));
  EXPECT_TRUE(SqlProductosAccesoRapido("", true, 7).endsWith(" LIMIT 7"));
  // For "TODAS" the query has its own cap of 200 rows in place of the 7 passed in.
  EXPECT_TRUE(SqlProductosAccesoRapido("TODAS", false, 7).endsWith(" LIMIT 200"));
}

// An amount is divided by the price: $1500 at 400 is 3.75, kept when the product is sold in
// fractions and cut to 3, not rounded to 4, when it isn't. "2*" is a plain quantity, and empty or
// unreadable text counts as 1. With a price of zero there is no division and the amount itself
// becomes the quantity. With Subtotal set, "1500" is taken as an amount even without the currency
// sign.
TEST(AccionesPanel, ElImporteSeVuelveCantidad) {
  struct Caso {
    const char* Texto;
    double Precio;
    bool Fraccionado, Subtotal;
    double Cantidad;
  } casos[] = {
      {"$1500", 500, false, false, 3},     {"$1500", 500, true, false, 3},    {"$1500", 400, false, false, 3},
      {"$1500", 400, true, false, 3.75},   {"$1000,5", 1000, true, false, 1.0005},
      {"2*", 500, false, false, 2},        {"", 500, false, false, 1},        {"", 500, false, true, 1},
      {"1500", 400, true, true, 3.75},     {"$100", 0, false, false, 100},    {"abc", 100, false, false, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Texto);
    EXPECT_EQ(CantidadDesdeTextoPanel(QString::fromUtf8(c.Texto), Currency::DesdeDouble(c.Precio), c.Fraccionado, "$", c.Subtotal),
              Currency::DesdeDouble(c.Cantidad));
  }
}

TEST(Notificaciones, PrioridadPrimeroYLuegoLaMasNueva) {
  const TFechaHora t = TFechaHora::Desde(2026, 3, 1, 10, 0, 0);
  // "c" is the oldest but has priority 2, so it leads; "b" is an hour newer than the rest of
  // priority 1. "a" and "d" tie on both keys and must keep the order they went in.
  std::vector<TNotificacion> r{{"a", t, t, "A", "", 1}, {"b", t.SumarHoras(1), t, "B", "", 1},
                               {"c", t.SumarHoras(-5), t, "C", "", 2}, {"d", t, t, "D", "", 1}};
  OrdenarNotificaciones(r);
  QStringList ids;
  for (const TNotificacion& n : r) ids << n.Id;
  EXPECT_EQ(ids, (QStringList{"c", "b", "a", "d"}));
  EXPECT_EQ(NombreTarjetaNotificacion("1b2c-3d4e-5f"), "Notif1b2c3d4e5f");
}

// --- On the demo account -----------------------------------------------------------------------

namespace {
// The window isn't made in SetUp, so that a test can change options or rows before the panels are
// first built.
class PanelesPrincipal : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    PrepararIngreso();
    // Both hooks go in before the login, so that a message or modal dialog is answered at once
    // instead of waiting for a user: messages with their default button, dialogs with cancel. The
    // texts are kept in mensajes.
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes << s.Texto;
      return BotonPorDefecto(s.Botones);
    });
    InstalarEjecutorModal([](QDialog&) { return mrCancel; });
    IniciarNube("demo");
    ApuntarConfiguracionComoInstalacion();
    ASSERT_TRUE(EntrarEnLogin(QStringLiteral("admin@demo"), QStringLiteral("demo1234"), 240000));
    if (!ConexionGlobal) CrearConexionGlobal();
  }
  void TearDown() override {
    // The window is destroyed first, while the connection and the hooks are still in place. The
    // message hook captures this fixture, so it has to be removed before the fixture itself ends.
    v.reset();
    PanelFilasClientes = PanelFilasFamilias = 0;
    BuscarSoloCodigoDeBarras = PanelMostrarSoloRubros = false;
    bNoVerProductosConPrecioCero = false;
    InstalarEjecutorModal({});
    InstalarGanchoMensaje({});
    InstalarVentanaPrincipalSincro(nullptr);
    LiberarConexionGlobal();
    EntornoNube::TearDown();
  }
  // The panels belong to the window held in v, so the returned reference lasts until the teardown
  // or another call to Crear. Events are processed after the resize so that the layout has its new
  // width before a test reads the buttons.
  TPanelesPrincipal& Crear() {
    v = std::make_unique<TfrmMain>(nullptr, QStringList{"mostrova"});
    v->EsperaAlCerrarMs = 0;
    v->MostrarLogin(nullptr);
    v->resize(1280, 800);
    QCoreApplication::processEvents();
    return *v->Paneles;
  }
  QStringList CaptionsBotones(TPanelesPrincipal& p) {
    QStringList l;
    for (TAccesosRapidosButton* b : p.BotonesAccesoRapido()) l << (b->PanelItem() ? b->text() : "-");
    return l;
  }
  // Gives null when no filled button has the caption. Tests look a button up again for each press,
  // since a press can change what the panel shows.
  TAccesosRapidosButton* BotonRapido(TPanelesPrincipal& p, const QString& Caption) {
    for (TAccesosRapidosButton* b : p.BotonesAccesoRapido())
      if (b->PanelItem() && b->text() == Caption) return b;
    return nullptr;
  }
  std::unique_ptr<TfrmMain> v;
  QStringList mensajes;
};
}  // namespace

TEST_F(PanelesPrincipal, ElDemoMuestraFavoritosClientesFamiliasYRubros) {
  PanelFilasClientes = 1;
  PanelFilasFamilias = 1;
  TPanelesPrincipal& p = Crear();
  // The buttons are laid in the width the box's vertical scroll bar leaves.
  const int barra = p.sbBotonesRapidos->verticalScrollBar()->sizeHint().width();
  // Ten pixels more than five buttons and the scroll bar need, which is too little for a sixth
  // column.
  p.sbBotonesRapidos->setFixedWidth(5 * p.AnchoBoton + barra + 10);
  QCoreApplication::processEvents();
  ASSERT_EQ(p.ControlsPerLineActual, 5);
  const QStringList c = CaptionsBotones(p);
  EXPECT_EQ(c.mid(0, 3), (QStringList{"Ingresos", "Egresos", "VARIOS"}));
  EXPECT_TRUE(c.contains("CONSUMIDOR FINAL"));
  EXPECT_TRUE(c.contains("Favoritos"));
  EXPECT_TRUE(c.contains("YERBA MATE 1 KG"));
  EXPECT_FALSE(c.contains("MASCOTAS"));  // not a favourite family, not in the family row
  // A resize that keeps the count per row rebuilds nothing; a narrow one keeps three.
  const int antes = p.Reconstrucciones;
  // Thirty pixels wider still leaves five columns, so the rebuild counter must not move. The later
  // width of 100 falls to the minimum of three columns and costs exactly one rebuild.
  p.sbBotonesRapidos->setFixedWidth(5 * p.AnchoBoton + barra + 40);
  QCoreApplication::processEvents();
  EXPECT_EQ(p.Reconstrucciones, antes);
  p.sbBotonesRapidos->setFixedWidth(100);
  QCoreApplication::processEvents();
  EXPECT_EQ(p.ControlsPerLineActual, 3);
  EXPECT_EQ(p.Reconstrucciones, antes + 1);
  // "Familias" shows all families, the non-favourites too; a family press filters the products.
  ASSERT_TRUE(BotonRapido(p, "Familias"));
  QTest::mouseClick(BotonRapido(p, "Familias"), Qt::LeftButton);
  EXPECT_TRUE(CaptionsBotones(p).contains("MASCOTAS"));
  ASSERT_TRUE(BotonRapido(p, "BEBIDAS"));
  // Pressing a family does two things: the view goes back to favourites and the family's id is
  // kept as the filter. The product list then shows that family's products, so one of another
  // family disappears.
  QTest::mouseClick(BotonRapido(p, "BEBIDAS"), Qt::LeftButton);
  EXPECT_EQ(p.VistaAccesoRapido, kVistaFavoritos);
  EXPECT_FALSE(p.FiltroFamiliaAccesoRapido.isEmpty());
  EXPECT_TRUE(CaptionsBotones(p).contains("AGUA MINERAL 2 L"));
  EXPECT_FALSE(CaptionsBotones(p).contains("YERBA MATE 1 KG"));
  // A product press adds it to the sale and empties the family filter.
  QTest::mouseClick(BotonRapido(p, "AGUA MINERAL 2 L"), Qt::LeftButton);
  EXPECT_EQ(v->Tablas.tblRenglones.RecordCount(), 1);
  EXPECT_TRUE(p.FiltroFamiliaAccesoRapido.isEmpty());
}

TEST_F(PanelesPrincipal, LasListasSalenDeLaBaseConSusFiltros) {
  Crear();
  // The price is changed after the window exists; GetNavigationButtons reads the database again on
  // each call, so the new value counts. A product priced at zero stays listed until
  // bNoVerProductosConPrecioCero is set.
  Sql("Productos", "UPDATE Productos SET rPrecioU = 0 WHERE sNombre = 'YERBA MATE 1 KG'");
  TListasNavegacion l;
  GetNavigationButtons(l, "");
  auto tiene = [](const TListaItems& lista, const QString& caption) {
    for (const auto& i : lista)
      if (i->Caption() == caption) return true;
    return false;
  };
  EXPECT_TRUE(tiene(l.Productos, "YERBA MATE 1 KG"));
  EXPECT_TRUE(tiene(l.Rubros, "VARIOS"));
  EXPECT_TRUE(tiene(l.Ingresos, "VENTA DE BOLSAS"));
  EXPECT_TRUE(tiene(l.Egresos, "PAGO A PROVEEDOR"));
  EXPECT_FALSE(tiene(l.Ingresos, "COBRANZA CUENTA CORRIENTE"));  // iTipo 7
  EXPECT_TRUE(tiene(l.Familias, "MASCOTAS"));
  bNoVerProductosConPrecioCero = true;
  GetNavigationButtons(l, "");
  EXPECT_FALSE(tiene(l.Productos, "YERBA MATE 1 KG"));
  bNoVerProductosConPrecioCero = false;
  GetNavigationButtons(l, "TODAS");
  // One row of the table is expected to stay out of the list, and the query stops at 200: 150 rows
  // would give 149, 500 would give 200.
  EXPECT_EQ(int(l.Productos.size()), std::min(200, int(CuentoRegistros("Productos")) - 1));
  // The whole text must be compared as one family id, which matches nothing. Were its quotes not
  // doubled, the condition would hold for every row and the list would fill.
  GetNavigationButtons(l, "x' OR '1'='1");
  EXPECT_TRUE(l.Productos.empty());
}

TEST_F(PanelesPrincipal, ElPanelPersonalizableActuaSobreLaVenta) {
  TPanelesPrincipal& p = Crear();
  TPanelPersonalizable* panel = p.PanelPersonalizable1;
  EXPECT_EQ(panel->NombreArchivo, CarpetaDatos() + NombreArchivoRealm(RealmLogin) + "_pp.json");
  ASSERT_TRUE(panel->OnClickButtonPagoEfectivo);
  TVentaEnCurso& venta = *v->Venta;
  venta.Productos.Locate("sNombre", "AZUCAR 1 KG");
  const QString azucar = venta.Productos.FieldByName("id").AsString();
  // The number after the caption chooses the action: 0 adds the product whose id follows, 6
  // applies a global discount and 1, used below, selects a customer.
  auto* prod = qobject_cast<TBotonPanel*>(panel->AgregarBoton(panel->AreaBotones(), "Azucar", 0, azucar, 0, 0, 96, 60, clSkyBlue, 0, "", 0, true));
  auto* desc = qobject_cast<TBotonPanel*>(panel->AgregarBoton(panel->AreaBotones(), "Desc", 6, "", 96, 0, 96, 60, clSkyBlue, 0, "", 12.34567, true));
  v->PantallaVenta->edtProducto->setText("$2600");
  panel->Presionar(prod->Accion);
  ASSERT_EQ(v->Tablas.tblRenglones.RecordCount(), 1);
  EXPECT_EQ(SumaCantidades(v->Tablas.tblRenglones), 2);  // $2600 over 1300
  EXPECT_TRUE(v->PantallaVenta->edtProducto->text().isEmpty());
  v->PantallaVenta->edtProducto->setText("2*");
  panel->Presionar(prod->Accion);
  EXPECT_EQ(SumaCantidades(v->Tablas.tblRenglones), 4);
  panel->Presionar(desc->Accion);
  // Currency keeps four decimals, so 12.34567 becomes 12.3457, both on the sale and on its lines.
  EXPECT_EQ(venta.PorcentajeDescuentoGlobal, Currency::DesdeDouble(12.3457));
  ASSERT_FALSE(venta.Renglones().empty());
  for (TRengVentas* r : venta.Renglones()) EXPECT_EQ(r->Discount(), Currency::DesdeDouble(12.3457));
  // An inactive customer's button keeps the sale's customer.
  Sql("Clientes", "UPDATE Clientes SET bActivo = 'F' WHERE sCodCliente = '2'");
  // The sale holds its own copy of the customers in memory, so the row is made inactive there as
  // well as in the database. The cursor then returns to customer 1, the one that must still be
  // current after the press.
  venta.Clientes.Locate("sCodCliente", "2");
  venta.Clientes.Edit();
  venta.Clientes.FieldByName("bActivo").SetValue("F");
  venta.Clientes.Post();
  const QString inactivo = venta.Clientes.FieldByName("id").AsString();
  venta.Clientes.Locate("sCodCliente", "1");
  auto* cli = panel->AgregarBoton(panel->AreaBotones(), "Cuenta", 1, inactivo, 192, 0, 96, 60, clSkyBlue, 0, "", 0, true);
  p.PanelPersonalizable1ClickButtonCliente(cli);
  EXPECT_EQ(venta.Clientes.FieldByName("sCodCliente").AsString(), "1");
  // Tables: outside the range, or the one on screen, do nothing.
  QList<int> cambios;
  // Records the table asked for instead of opening it, so the test sees exactly which presses get
  // through.
  p.Enlaces.CambiarAMesa = [&](int m) { cambios << m; };
  RangoDeMesas = true;
  RangoDeMesasDesde = 1;
  RangoDeMesasHasta = 10;
  venta.NumeroMesaActual = 4;
  // In the range 1 to 10 with table 4 on screen, 11 is outside, 4 is already shown and 5 passes. 0
  // passes too, although it lies below the range.
  for (int n : {11, 4, 5, 0}) {
    TMesaButton* m = panel->AgregarMesa(panel->AreaBotones(), QString::number(n), n, "Cuadrado", 0, 60, 96, 60, false, false, 0);
    p.PanelPersonalizable1ClickButtonMesa(m);
  }
  EXPECT_EQ(cambios, (QList<int>{5, 0}));
  venta.idPedidoDelivery = "d1";
  // The last four buttons are 11, 4, 5 and 0 in that order, so the third from the end is table 4.
  // With a delivery order open, table 4 no longer counts as the one on screen and its press goes
  // through.
  p.PanelPersonalizable1ClickButtonMesa(qobject_cast<TMesaButton*>(panel->Botones()[panel->CantidadBotones() - 3]));
  EXPECT_EQ(cambios.last(), 4);
  venta.idPedidoDelivery.clear();
  // The teardown doesn't touch the table range, so it is put back here for the tests that follow.
  RangoDeMesas = false;
  RangoDeMesasDesde = RangoDeMesasHasta = 0;
  // After a clear the panel holds the payment handlers and its file's buttons.
  panel->GuardarConfiguracion();
  // Emptied so that the check after LimpiarForm can't pass on the handler left from the start. The
  // file saved just before holds seven buttons: product, discount, customer and four tables.
  panel->OnClickButtonPagoEfectivo = nullptr;
  v->PantallaVenta->LimpiarForm();
  EXPECT_TRUE(panel->OnClickButtonPagoEfectivo);
  ASSERT_TRUE(panel->CargarConfiguracion());
  EXPECT_EQ(panel->CantidadBotones(), 7);
}

TEST_F(PanelesPrincipal, LasNotificacionesSeMuestranYVencen) {
  TPanelesPrincipal& p = Crear();
  TNotificacionesPrincipal& n = *p.Notificaciones;
  // The stand-in's notice arrived with the synchronisation and has its card (first: priority 2),
  // beside the notices of the download itself.
  ASSERT_GE(n.Tarjetas().size(), 1);
  EXPECT_TRUE(n.Tarjetas()[0]->lblTitulo->text().startsWith("Bienvenido a Mostrova - "));
  EXPECT_EQ(n.ColorCampana(), QColor(255, 0, 0));
  // Only the table's notice stays for what follows.
  QFile::remove(ArchivoNotificaciones());
  n.CargarNotificaciones();
  // Removing the file doesn't take away cards already drawn, so these are deleted by hand; a
  // deleted card leaves Tarjetas(), as the count below confirms.
  for (TPanelNotificacion* t : n.Tarjetas())
    if (t->Titulo != "Bienvenido a Mostrova") delete t;
  ASSERT_EQ(n.Tarjetas().size(), 1);
  // The file's notices: one without validity (removed), one without body (bell only), two valid.
  const QString realm = RealmNotificaciones();
  // The notices' validity is read on the program's clock, which stands still until moved.
  const QDateTime real = Ahora();
  // The clock starts on a whole second, with the milliseconds dropped, and moves by Avanzar alone.
  // The validity checks therefore don't depend on how long the test takes to run.
  TRelojFijo reloj(QDateTime(real.date(), QTime(real.time().hour(), real.time().minute(), real.time().second())));
  const TFechaHora ahora = AhoraFH();
  {
    // The block flushes and closes this object before the panel opens the same file.
    TJSONConfig c;
    c.SetFilename(ArchivoNotificaciones());
    // Without a validity the key is left out altogether, rather than written empty.
    auto poner = [&](const QString& id, const QString& titulo, const QString& cuerpo, std::optional<TFechaHora> vigencia, TFechaHora fecha) {
      const QString base = "/" + realm + "/" + id + "/";
      if (vigencia) c.SetValue(base + "Vigencia", FechaAISOUTC(*vigencia));
      c.SetValue(base + "Fecha", FechaAISOUTC(fecha));
      c.SetValue(base + "Titulo", titulo);
      c.SetValue(base + "Cuerpo", cuerpo);
    };
    poner("sin-vigencia", "Vieja", "x", std::nullopt, ahora);
    poner("sin-cuerpo", "Solo titulo", "", ahora.SumarDias(1), ahora);
    poner("corta", "Corta", "vence pronto", ahora.SumarSegundos(2), ahora.SumarHoras(-1));
    poner("nueva", "Nueva", "cuerpo", ahora.SumarDias(1), ahora);
    c.Flush();
  }
  p.actMainMostrarNotificacionesExecute();
  EXPECT_EQ(n.ColorCampana(), QColor(0x66, 0x66, 0x66));
  EXPECT_FALSE(n.pnlNotificaciones->isHidden());
  EXPECT_TRUE(v->pnlBotonesRapidos->isHidden());
  // Opening the panel had turned the bell grey; loading the new entries turns it red again. The
  // table's notice leads by priority, then "Nueva", then "Corta", dated an hour earlier. The entry
  // without a body gets no card but stays in the file, while the one without a validity is dropped
  // from it.
  n.CargarNotificaciones();
  EXPECT_EQ(n.ColorCampana(), QColor(255, 0, 0));
  QStringList titulos;
  for (TPanelNotificacion* t : n.Tarjetas()) titulos << t->Titulo;
  EXPECT_EQ(titulos, (QStringList{"Bienvenido a Mostrova", "Nueva", "Corta"}));
  {
    QFile f(ArchivoNotificaciones());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray t = f.readAll();
    EXPECT_FALSE(t.contains("sin-vigencia"));
    EXPECT_TRUE(t.contains("sin-cuerpo"));
  }
  // Loaded again: no second card; after its validity the short one goes.
  n.CargarNotificaciones();
  EXPECT_EQ(n.Tarjetas().size(), 3);
  // "Corta" is valid for two seconds: after one it still has its card, and after 1000 + 1500 ms it
  // has expired.
  reloj.Avanzar(1000);
  n.CargarNotificaciones();
  EXPECT_EQ(n.Tarjetas().size(), 3);
  reloj.Avanzar(1500);
  n.CargarNotificaciones();
  EXPECT_EQ(n.Tarjetas().size(), 2);
  // With the promotions panel open the bell only closes the notices.
  v->PantallaVenta->pnlPromociones->show();
  p.actMainMostrarNotificacionesExecute();
  EXPECT_TRUE(n.pnlNotificaciones->isHidden());
  EXPECT_FALSE(v->PantallaVenta->pnlPromociones->isHidden());
  // A second press doesn't open the notices either, so they can't cover the promotions while that
  // panel is showing.
  p.actMainMostrarNotificacionesExecute();
  EXPECT_TRUE(n.pnlNotificaciones->isHidden());
  // Expired rows of the table are deleted.
  Sql("Notificaciones", "UPDATE Notificaciones SET fVencimiento = '2020-01-01T00:00:00.000Z'");
  n.CargarNotificaciones();
  EXPECT_EQ(CuentoRegistros("Notificaciones"), 0);
  // The expired row takes its card with it, which leaves "Nueva" from the file.
  EXPECT_TRUE(n.Tarjetas().size() == 1);
  // A file over 250,000 bytes is deleted and logged.
  CapturarLog();
  {
    QFile f(ArchivoNotificaciones());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One byte over the limit. The block closes the file, so its full size is on disk before the
    // load.
    f.write(QByteArray(250001, ' '));
  }
  n.CargarNotificaciones();
  EXPECT_FALSE(QFile::exists(ArchivoNotificaciones()));
  EXPECT_TRUE(m_canal[0]->Contiene("Borrando notificacciones por tamaño: " + ArchivoNotificaciones()));
}

// The main thread prunes an id that doesn't exist, over and over, while another thread adds
// notices to the same file. If pruning wrote back a copy read before an addition, that notice
// would be lost and the final count would fall short of 21, the first one plus twenty. The flag is
// atomic because both threads use it.
TEST_F(PanelesPrincipal, UnaNotificacionEscritaDuranteLaPodaSeConserva) {
  Crear();
  QFile::remove(ArchivoNotificaciones());
  GuardarNotificacion("Primera", "uno");
  std::atomic<bool> fin{false};
  std::thread escritor([&] {
    for (int i = 0; i < 20; ++i) GuardarNotificacion(QStringLiteral("Sincro %1").arg(i), "cuerpo");
    fin = true;
  });
  while (!fin) (void)PodarNotificaciones({"no-existe"});
  escritor.join();
  TJSONConfig c;
  c.SetFilename(ArchivoNotificaciones());
  QStringList claves;
  c.EnumSubKeys("/" + RealmNotificaciones(), claves);
  EXPECT_EQ(claves.size(), 21);
}

// A customer pressed on the quick-access panel while a table or a delivery order is open is the
// order's customer at once: the order row is written again.
TEST_F(PanelesPrincipal, UnClienteDelPanelReescribeElPedidoAbierto) {
  PanelFilasClientes = 1;
  // The account customer among the favourites, beside the final consumer in the customers' row.
  QString error;
  // Done before Crear, so that the customer is already a favourite when the panel is first built
  // and gets a button in its single customer row.
  ASSERT_TRUE(EjecutarQuery(QStringLiteral("Clientes"), QStringLiteral("UPDATE Clientes SET bFavorito = 'T' WHERE sCodCliente = '2'"),
                            error))
      << error.toStdString();
  TPanelesPrincipal& p = Crear();
  CapturarLog();
  p.sbBotonesRapidos->setFixedWidth(5 * p.AnchoBoton + 10);
  QCoreApplication::processEvents();
  ASSERT_GT(iCantidadDeMesas, 3);
  const QString cliente2 =
      ObtenerValorQueryDesdeFS(QStringLiteral("SELECT id FROM Clientes WHERE sCodCliente = '2'")).toString();
  ASSERT_FALSE(cliente2.isEmpty());
  // Reads the stored order and not the sale in memory, so a change shows up here once the row has
  // really been written again.
  auto clienteDe = [](const QString& Donde) {
    return ObtenerValorQueryDesdeFS(QStringLiteral("SELECT idCliente FROM Pedidos WHERE ") + Donde).toString();
  };

  v->CambiarAMesa(3);
  ASSERT_TRUE(BotonRapido(p, "YERBA MATE 1 KG"));
  QTest::mouseClick(BotonRapido(p, "YERBA MATE 1 KG"), Qt::LeftButton);
  // Without this check the test could pass on an order that had the account customer from the
  // beginning.
  ASSERT_NE(clienteDe(QStringLiteral("iMesa = 3")), cliente2);
  auto elegirCliente = [&] {
    ASSERT_TRUE(BotonRapido(p, "CLIENTE CUENTA CORRIENTE")) << CaptionsBotones(p).join("|").toStdString();
    QTest::mouseClick(BotonRapido(p, "CLIENTE CUENTA CORRIENTE"), Qt::LeftButton);
  };
  elegirCliente();
  EXPECT_EQ(clienteDe(QStringLiteral("iMesa = 3")), cliente2);
  // That log line would mean the window's link for writing the table's order was not connected.
  EXPECT_FALSE(m_canal[0]->Contiene(QStringLiteral("Sin instalar: CrearPedidoDeMesa")));

  // A delivery order being edited takes the pressed customer the same way.
  v->CambiarAMesa(0);
  QTest::mouseClick(BotonRapido(p, "Favoritos"), Qt::LeftButton);
  // Table 3 left the account customer chosen, so the final consumer is pressed first; the delivery
  // order then starts with a different customer and the later change can be seen.
  QTest::mouseClick(BotonRapido(p, "CONSUMIDOR FINAL"), Qt::LeftButton);
  ASSERT_TRUE(BotonRapido(p, "YERBA MATE 1 KG"));
  QTest::mouseClick(BotonRapido(p, "YERBA MATE 1 KG"), Qt::LeftButton);
  v->PedidosVenta->CrearPedidoDelivery(QStringLiteral("Timbre 2"), QString(), false, QString());
  const QString pedido = v->Venta->idPedidoDelivery;
  ASSERT_FALSE(pedido.isEmpty());
  ASSERT_NE(clienteDe(QStringLiteral("id = ") + QuotedStr(pedido)), cliente2);
  elegirCliente();
  EXPECT_EQ(clienteDe(QStringLiteral("id = ") + QuotedStr(pedido)), cliente2);
  EXPECT_FALSE(m_canal[0]->Contiene(QStringLiteral("Sin instalar: CrearPedidoDelivery")));
}
