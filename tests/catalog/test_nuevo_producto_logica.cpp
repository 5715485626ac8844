// The product editor's rules without its window. The lookups run over the demo account's
// catalogue downloaded from the cloud stand-in into an encrypted database (its suppliers, its
// families, its VAT rates, the pizza with five optionals and one add-on); the arithmetic, the
// types and the columns over small in-memory rows. The clock is fixed.
#include "catalog/unuevoproducto_logica.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"
#include "sync/udescarga.h"
#include "tests/sync/nube_prueba.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <set>

namespace {

// 15:00 in Buenos Aires is 18:00 UTC, what the stamps must carry under either zone's run.
const QDateTime kAhora = QDateTime(QDate(2026, 3, 10), QTime(18, 0), Qt::UTC);
// The instant of kAhora spelled out by hand, so the stamps are compared with a fixed text and not
// with the result of another date conversion.
const QString kAhoraISO = QStringLiteral("2026-03-10T18:00:00.000Z");

// A product that passes every check: each case below breaks one thing.
TProductoEditado Valido() {
  // The family and supplier ids match no row of the demo catalogue; the check before saving
  // accepts them because it only needs them not to be empty. The cost of 100 stays under the price
  // of 130, so the cost question is not raised either.
  TProductoEditado p;
  p.Nuevo = true;
  p.id = "id-nuevo";
  p.Codigo = "987654";
  p.Nombre = "PRODUCTO DE PRUEBA";
  p.idFamilia = "fam";
  p.idProveedor = "prov";
  p.Fraccionado = false;
  p.Costo = 100.0;
  p.Precios[0] = 130.0;
  // Starts as true so that a test can see the flag cleared by a check that passes and kept by one
  // that refuses.
  p.Modificado = true;
  return p;
}

// The in-memory rows of a small products dataset with only the columns that are not optional,
// and the first three price lists.
void DatasetMinimo(TMemTable& t) {
  // The columns come from the editor's own list, so a new required column enters this dataset
  // without touching the test.
  for (const TColumnaProducto& c : ColumnasProducto()) {
    if (c.Opcional) continue;
    // The first three lists share the prefix of the later ones and have to be let through by name;
    // rPrecioU4 and those after it are skipped.
    if (c.Columna.startsWith("rPrecioU") && c.Columna != "rPrecioU" && c.Columna != "rPrecioU2" &&
        c.Columna != "rPrecioU3")
      continue;
    // The type is taken from the first letter of the column name: r for a decimal, i for an
    // integer, anything else for text.
    const bool real = c.Columna.startsWith('r');
    // The id columns also begin with i but hold text, so they are excluded one by one. A new
    // required id column has to be added here or it would be declared as an integer.
    const bool entero = c.Columna.startsWith('i') && c.Columna != "id" && c.Columna != "idEmpresa" &&
                        c.Columna != "idProveedor" && c.Columna != "idFamilia";
    t.AddFieldDef(c.Columna, real ? TTipoCampo::Flotante : entero ? TTipoCampo::Entero : TTipoCampo::Texto, 200);
  }
  t.CreateTable();
  t.Open();
}

// Base for the tests that build their own rows or need none. A test that logs anything fails, even
// if its own expectations pass.
class NuevoProductoReglas : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
  }
  // The rules have nothing to log (and so no secret to leak).
  void TearDown() override {
    // Runs before the base teardown, while the captured channels are still there. ADD_FAILURE does
    // not return, so the base teardown runs in either case.
    for (const auto& canal : m_canal)
      if (canal && !canal->Mensajes().empty()) ADD_FAILURE() << canal->Mensajes().front().Texto.toStdString();
    EntornoDatos::TearDown();
  }
};

// Base for the tests that need the database. The demo tables are downloaded first, then Productos
// is loaded into memory; the tests edit that memory table through its current row, while the
// lookups and checks query the database.
class NuevoProductoDemo : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    // The clock is given the local form of kAhora, so code that stamps a row has to convert back
    // to UTC to produce kAhoraISO.
    reloj = std::make_unique<TRelojFijo>(kAhora.toLocalTime());
    // A fatal assertion inside a helper only leaves that helper; this wrapper also ends SetUp, so
    // nothing is downloaded from a session that failed to open.
    ASSERT_NO_FATAL_FAILURE(AbrirDemoSincronizada());
    for (const char* t : {"Productos", "ProductosExtendido", "Proveedores", "Familias", "Impuestos"}) Descargar(t);
    // The main window's products table, with its in-memory count of optionals.
    CreaEstructuraEnDataSet("Productos", Productos);
    // Needs both steps before it: the table downloaded into the database and the dataset's
    // structure created.
    CargarTablaEnMemoria("Productos", Productos);
    ajustes.idEmpresa = "empresa-demo";
    // With this on, an edited product takes its VAT rate from the list; off, and without net
    // prices, it would keep the stored one.
    ajustes.ResponsableInscripto = true;
    // Makes a new product start with the 21 rate selected; for another country it starts with
    // none.
    ajustes.Argentina = true;
  }
  void TearDown() override {
    // Looks for the session token of the download in what the test logged, so it has to run before
    // the environment is closed.
    ComprobarLogSinSecretos(token);
    reloj.reset();
    EntornoNube::TearDown();
  }
  void Descargar(const QString& Tabla) {
    QString nota, ids;
    // Zero is a success as well; only a negative result fails, and the message then names the
    // table.
    ASSERT_GE(Descarga::SincronizarTabla(Tabla, nota, ids, QString(), QString()), 0) << Tabla.toStdString();
    // Keeps the first token that is not empty, for the log check in TearDown.
    if (token.isEmpty()) token = TokenNube;
  }
  // The condition goes into the SQL as written, so the caller has to quote its text values.
  QString IdDe(const QString& Tabla, const QString& Condicion) {
    return ObtenerValorQueryDesdeFS("SELECT id FROM " + Tabla + " WHERE " + Condicion).toString();
  }
  // Moves the cursor of the memory table. LeerProducto, Guardar and Columna all work on the row it
  // leaves current, so it has to be called before them.
  void IrAProducto(const QString& Codigo) { ASSERT_TRUE(Productos.Locate("sCodProducto", Codigo)); }
  // The product of that code read, changed by the test, written back and posted.
  void Guardar(TProductoEditado& p) {
    // Only for a row that exists: a new product goes through Append instead. The save checks are
    // not run here, so a test that needs them calls ControlarGuardado itself.
    Productos.Edit();
    EscribirProducto(Productos, p, ajustes);
    Productos.Post();
  }
  // Reads the current row, which after Guardar is the one just posted.
  QVariant Columna(const char* c) { return Productos.FieldByName(c).AsVariant(); }

  std::unique_ptr<TRelojFijo> reloj;
  TMemTable Productos;
  TAjustesProducto ajustes;
  // Empty until the first download.
  QString token;
};

}  // namespace

TEST_F(NuevoProductoReglas, LosTiposYLoQueMuestraCadaUno) {
  // The order matters: the index in this list is the position that the letters and the type
  // constants refer to.
  EXPECT_EQ(NombresTiposProducto(), (QStringList{"Producto", "Servicio", "Insumo", "Receta", "Rubro"}));
  const struct {
    const char* letra;
    // An unknown letter, an empty one and a lower case one all fall back to position 0, so such a
    // row is shown as a "Producto".
    int posicion;
  } lecturas[] = {{"P", 0}, {"S", 1}, {"I", 2}, {"R", 3}, {"U", 4}, {"X", 0}, {"", 0}, {"p", 0}};
  for (const auto& l : lecturas) EXPECT_EQ(PosicionTipoProducto(l.letra), l.posicion) << l.letra;
  // Each of the five positions has to survive the trip to its letter and back.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(PosicionTipoProducto(LetraTipoProducto(i)), i);
  // A position outside 0 to 4 has no letter. The editor uses -1 for nothing selected, and a save
  // then keeps the stored letter.
  EXPECT_EQ(LetraTipoProducto(-1), "");
  EXPECT_EQ(LetraTipoProducto(5), "");

  const struct {
    int tipo;
    bool receta, opcionales, adicionales;
  } pestanas[] = {{kTipoProducto, false, true, true},
                  {kTipoServicio, false, false, false},
                  {kTipoInsumo, false, false, false},
                  {kTipoReceta, true, true, true},
                  {kTipoRubro, false, false, false}};
  for (const auto& c : pestanas) {
    SCOPED_TRACE(c.tipo);
    // The second argument tells whether the product is new, the third how many decimals the
    // internal tax would normally show.
    const TVistaTipoProducto v = VistaTipoProducto(c.tipo, false, 2);
    EXPECT_EQ(v.Receta, c.receta);
    EXPECT_EQ(v.Opcionales, c.opcionales);
    EXPECT_EQ(v.Adicionales, c.adicionales);
    EXPECT_EQ(v.Deshabilitar, c.tipo == kTipoRubro);
    // A product not yet stored has no composition to show.
    const TVistaTipoProducto n = VistaTipoProducto(c.tipo, true, 2);
    EXPECT_FALSE(n.Receta || n.Opcionales || n.Adicionales);
  }
  // A "Rubro" takes its internal tax as a percentage, with four decimals once stored.
  const TVistaTipoProducto rubro = VistaTipoProducto(kTipoRubro, false, 2);
  EXPECT_EQ(rubro.TituloImpuestoInterno, "Impuesto Interno %");
  // The caller asked for 2 decimals and a stored rubro gets 4 regardless. A new rubro keeps what
  // was asked, as the case with 0 below shows.
  EXPECT_EQ(rubro.DecimalesImpuestoInterno, 4);
  EXPECT_TRUE(rubro.ControlesDeshabilitados.contains("edtPrecio9"));
  EXPECT_TRUE(rubro.ControlesDeshabilitados.contains("cbProveedores"));
  // The internal tax stays editable in a rubro, while the prices and the supplier are locked.
  EXPECT_FALSE(rubro.ControlesDeshabilitados.contains("edtImpuestoInterno"));
  EXPECT_EQ(VistaTipoProducto(kTipoRubro, true, 2).TituloImpuestoInterno, "Impuesto Interno %");
  EXPECT_EQ(VistaTipoProducto(kTipoRubro, true, 0).DecimalesImpuestoInterno, 0);
  const TVistaTipoProducto producto = VistaTipoProducto(kTipoProducto, false, 3);
  EXPECT_EQ(producto.TituloImpuestoInterno, "Impuesto Interno $");
  EXPECT_EQ(producto.DecimalesImpuestoInterno, 3);
  EXPECT_TRUE(producto.ControlesDeshabilitados.isEmpty());
}

TEST_F(NuevoProductoReglas, PrecioYMargenDesdeCostoYPrecio) {
  const struct {
    double costo, margen;
    std::optional<double> precio;
  } desdeCosto[] = {
      // 33.335 rounds half away from zero; without a cost or a price the price is left as it is.
      {100, 30, 130.00},     {33.335, 0, 33.34},        {10, 33.333, 13.33},
      {0, 30, std::nullopt}, {100, -100, std::nullopt}, {100, -150, std::nullopt},
  };
  for (const auto& c : desdeCosto) {
    SCOPED_TRACE(testing::Message() << c.costo << " + " << c.margen << "%");
    // The price is the cost raised by the margin and rounded to two decimals: 10 with 33.333 %
    // gives 13.3333, stored as 13.33. A margin of -100 brings it to 0 and -150 below 0, and both
    // give no price.
    const std::optional<double> p = PrecioDesdeCosto(c.costo, c.margen);
    // Whether there is a price is compared first, and with a fatal assertion, so the values are
    // only read when both sides have one.
    ASSERT_EQ(p.has_value(), c.precio.has_value());
    if (p) {
      EXPECT_DOUBLE_EQ(*p, *c.precio);
    }
  }
  const struct {
    // The margin is the price over the cost, less one, as a percentage: 100 over 30 gives 233.33
    // and 1 over 3 gives -66.67. With a cost of 0 there is nothing to divide by and the margin is
    // 0, but a price of 0 is decided earlier and gives -100.
    double precio, costo, margen;
  } desdePrecio[] = {{130, 100, 30}, {0, 0, -100}, {150, 0, 0}, {100, 30, 233.33}, {50, 100, -50}, {1, 3, -66.67}};
  for (const auto& c : desdePrecio)
    EXPECT_DOUBLE_EQ(MargenDesdePrecio(c.precio, c.costo), c.margen) << c.precio << " / " << c.costo;
}

TEST_F(NuevoProductoReglas, LasCantidadesDeOpcionalesYLaTasaDeIVA) {
  // Unticked is null, not 0; ticked and empty is 0; a null read back unticks the box.
  EXPECT_TRUE((TCantidadOpcional{false, 3}).AGuardar().isNull());
  EXPECT_EQ((TCantidadOpcional{true, std::nullopt}).AGuardar(), QVariant(qint64(0)));
  EXPECT_EQ((TCantidadOpcional{true, 4}).AGuardar(), QVariant(qint64(4)));
  EXPECT_FALSE(TCantidadOpcional::Desde(QVariant()).Marcada);
  // A stored 0 has to come back as a ticked box with 0 in it; if it were read like a null, opening
  // and saving a product would lose the difference.
  const TCantidadOpcional cero = TCantidadOpcional::Desde(qint64(0));
  EXPECT_TRUE(cero.Marcada);
  EXPECT_EQ(cero.Valor, 0);

  // Whole rates carry no decimals, because this text has to match an entry of the rate list.
  EXPECT_EQ(TextoTasaIVA(21), "21");
  EXPECT_EQ(TextoTasaIVA(10.5), "10.5");
  // A decimal comma is read like a point.
  EXPECT_EQ(TasaIVADeTexto("10,5"), QVariant(10.5));
  EXPECT_TRUE(TasaIVADeTexto("").isNull());

  // No case picks 27 from the list, so a result of 27 can only be the previous rate being kept.
  const QVariant antes(27.0);
  const struct {
    const char* caso;
    // The exemption is looked at first and gives 0, but only if the dataset has its column. Then a
    // new product, net prices or a registered taxpayer take the rate from the list, and an empty
    // list gives 0. Otherwise the stored rate stays: an edited product with neither setting and
    // "21" in the list still gives 27.
    bool nuevo, neto, inscripto, exento, columnaExento;
    const char* lista;
    QVariant esperado;
  } casos[] = {
      {"nuevo: la lista", true, false, false, false, true, "10.5", 10.5},
      {"nuevo exento", true, false, false, true, true, "21", 0.0},
      {"nuevo sin tasas", true, false, false, false, true, "", 0.0},
      {"editado, inscripto: la lista", false, false, true, false, true, "21", 21.0},
      {"editado, precio neto: la lista", false, true, false, false, true, "10.5", 10.5},
      {"editado, monotributo: queda la tasa", false, false, false, false, true, "21", antes},
      {"editado, monotributo exento", false, false, false, true, true, "21", 0.0},
      {"editado, inscripto sin elegir", false, false, true, false, true, "", 0.0},
      {"exento sin su columna: la lista", false, false, true, true, false, "21", 21.0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TProductoEditado p;
    p.Nuevo = c.nuevo;
    p.IVAExento = c.exento;
    p.TextoIVA = c.lista;
    TAjustesProducto a;
    a.UsarPrecioNeto = c.neto;
    a.ResponsableInscripto = c.inscripto;
    EXPECT_EQ(PorcIVAAGuardar(p, a, antes, c.columnaExento).toDouble(), c.esperado.toDouble());
  }
}

TEST_F(NuevoProductoReglas, SinLasColumnasOpcionalesNiSeLeenNiSeEscriben) {
  TMemTable t;
  DatasetMinimo(t);
  // The other required columns stay null in this row; reading it must cope with that.
  t.Append();
  t.FieldByName("id").SetAsString("p1");
  t.FieldByName("sNombre").SetAsString("YERBA");
  t.FieldByName("rPrecioU").SetAsFloat(10);
  t.FieldByName("rPrecioU2").SetAsFloat(20);
  t.FieldByName("rPrecioU3").SetAsFloat(30);
  t.FieldByName("rPorcIVA").SetAsFloat(21);
  t.Post();

  const QStringList ocultos = ControlesOcultosPorColumnas(t);
  for (const char* c :
       {"edtPromocion", "chkImprimirFechaDeEnvasado", "edtDiasVencimiento", "edtConsumoPreferente", "chkPublicarWeb",
        "edtPuntosFidelizacion", "edtUnidadesPorBulto", "cbNumeroDeImpresora2", "cbUnidadUMX", "edtCantidadUMX",
        "edtAgruparPor", "chkOferta", "chkRG532923", "chkIVAExento", "btnColor"})
    EXPECT_TRUE(ocultos.contains(c)) << c;
  // The name belongs to a required column, so its box is never hidden for a missing column here.
  EXPECT_FALSE(ocultos.contains("edtNombre"));
  EXPECT_TRUE(ColumnasOpcionalesPresentes(t).isEmpty());

  // The prices are read up to the first list the dataset lacks; the absent columns keep the
  // window's defaults.
  TProductoEditado p = LeerProducto(t);
  // The array counts from 0 and the columns from 1: Precios[2] is rPrecioU3, and Precios[3] would
  // be rPrecioU4, which this dataset lacks.
  EXPECT_EQ(p.Precios[2], 30.0);
  EXPECT_FALSE(p.Precios[3]);
  EXPECT_TRUE(p.PublicarWeb);
  EXPECT_EQ(p.Color, "#FFFFFF");
  EXPECT_EQ(p.TextoIVA, "21");
  // Ticked boxes of absent columns change nothing: the exemption does not zero the rate.
  p.IVAExento = true;
  p.Oferta = true;
  // One price whose column exists and one, at index 8, whose column does not: the first has to be
  // written and the second passed over without an error.
  p.Precios[1] = 25.0;
  p.Precios[8] = 99.0;
  TAjustesProducto a;
  // Makes the save take the rate from the list, so the 21 expected below comes from the text read
  // before. If the missing exemption column were not taken into account, the result would be 0.
  a.ResponsableInscripto = true;
  t.Edit();
  EscribirProducto(t, p, a);
  t.Post();
  EXPECT_DOUBLE_EQ(t.FieldByName("rPrecioU2").AsFloat(), 25);
  EXPECT_DOUBLE_EQ(t.FieldByName("rPorcIVA").AsFloat(), 21);

  // A dataset without a column the editor needs is refused by name, not read as empty.
  TMemTable sinNombre;
  sinNombre.AddFieldDef("id", TTipoCampo::Texto, 50);
  sinNombre.CreateTable();
  sinNombre.Open();
  // With a row in place, the exception can only come from the missing columns and not from an
  // empty dataset.
  sinNombre.Append();
  sinNombre.Post();
  try {
    (void)LeerProducto(sinNombre);
    // Reached only when the read did not throw.
    ADD_FAILURE() << "leyó un producto sin sus columnas";
  } catch (const std::exception& e) {
    // Only the beginning is compared, since the column named at the end depends on which one the
    // read looks for first.
    EXPECT_TRUE(MensajeDe(e).startsWith("El listado de productos no tiene la columna ")) << MensajeDe(e).toStdString();
  }
}

TEST_F(NuevoProductoReglas, FavoritoYEliminacion) {
  TProductoEditado p = Valido();
  // The panel text is still empty at this point, so marking the favourite fills it with the
  // product's name.
  AlternarFavorito(p);
  EXPECT_TRUE(p.Favorito);
  EXPECT_EQ(p.TextoPanel, "PRODUCTO DE PRUEBA");
  p.TextoPanel = "PRUEBA";
  // Unmarking leaves a text typed by the user untouched; it is neither cleared nor replaced by the
  // name.
  AlternarFavorito(p);
  EXPECT_FALSE(p.Favorito);
  EXPECT_EQ(p.TextoPanel, "PRUEBA");

  const struct {
    const char* codigo;
    const char* nombre;
    const char* codigoFinal;
    const char* nombreFinal;
  } casos[] = {
      {" 12 ", " YERBA ", "12", "YERBA"}, {"", "  ", "1", "Producto Eliminado"}, {"7", "", "7", "Producto Eliminado"}};
  // Code and name are trimmed, and whatever ends up empty gets a filler: "1" for the code,
  // "Producto Eliminado" for the name. A name made of two spaces therefore counts as empty.
  for (const auto& c : casos) {
    TProductoEditado e;
    e.Codigo = c.codigo;
    e.Nombre = c.nombre;
    e.Modificado = true;
    // Emptied on purpose, so that the 1 and the 100 checked below have to be filled in by
    // PrepararEliminacion.
    e.DiasStock.reset();
    e.TopeDescuento.reset();
    PrepararEliminacion(e);
    EXPECT_TRUE(e.Eliminado);
    EXPECT_EQ(e.Codigo, c.codigoFinal);
    EXPECT_EQ(e.Nombre, c.nombreFinal);
    EXPECT_EQ(e.DiasStock, 1);
    EXPECT_EQ(e.TopeDescuento, 100.0);
    EXPECT_EQ(e.Costo, 0.0);
    // The unsaved-changes question still comes on closing.
    EXPECT_TRUE(e.Modificado);
  }
  EXPECT_EQ(PreguntaEliminarProducto(), "¿Está seguro de que quiere eliminar el producto?");
  EXPECT_EQ(PreguntaCambiosSinGuardar(), "Hay cambios que se perderán ¿Salir sin guardar?");
}

TEST_F(NuevoProductoReglas, LosAjustesSonLosDelPrograma) {
  // These globals are shared by the whole test program, so they are saved here and put back at the
  // end. The checks in between are EXPECT and not ASSERT, because an early return would skip the
  // restoring and leave the changed values to later tests.
  const bool repetir = bNoRepetirCodigos, barras = bCodigoDeBarrasObligatorio, neto = bUsarPrecioNeto;
  const QString condicion = sCondicionIVA, pais = sPais, empresa = idEmpresa;
  const int decimales = iCantidadDecimales;
  bNoRepetirCodigos = false;
  bCodigoDeBarrasObligatorio = true;
  bUsarPrecioNeto = true;
  sCondicionIVA = "Responsable Inscripto";
  // The spaces and the capitals are deliberate: the country has to be recognised in spite of them.
  sPais = " ARGENTINA ";
  idEmpresa = "e1";
  iCantidadDecimales = 3;
  const TAjustesProducto a = AjustesProductoActuales();
  EXPECT_FALSE(a.NoRepetirCodigos);
  EXPECT_TRUE(a.CodigoDeBarrasObligatorio);
  EXPECT_TRUE(a.UsarPrecioNeto);
  EXPECT_TRUE(a.ResponsableInscripto);
  EXPECT_TRUE(a.Argentina);
  EXPECT_EQ(a.Decimales, 3);
  EXPECT_EQ(a.idEmpresa, "e1");
  sCondicionIVA = "Monotributista";
  sPais = "Uruguay";
  // The settings are read from the globals at each call, so a fresh call sees the change while the
  // copy taken above does not.
  EXPECT_FALSE(AjustesProductoActuales().ResponsableInscripto);
  EXPECT_FALSE(AjustesProductoActuales().Argentina);
  bNoRepetirCodigos = repetir;
  bCodigoDeBarrasObligatorio = barras;
  bUsarPrecioNeto = neto;
  sCondicionIVA = condicion;
  sPais = pais;
  idEmpresa = empresa;
  iCantidadDecimales = decimales;
}

TEST_F(NuevoProductoDemo, CadaControlDelGuardadoFallaUnaVez) {
  const QString seguro = "\n Esta seguro?";
  const struct {
    const char* caso;
    std::function<void(TProductoEditado&, TAjustesProducto&)> romper;
    // The number of the check that refuses. The checks run in ascending order, and the number is
    // also what a save is resumed from after a confirmation.
    int control;
    const char* titulo;
    QString mensaje;
    bool confirmacion;
  } casos[] = {
      {"sin familia", [](TProductoEditado& p, TAjustesProducto&) { p.idFamilia.clear(); }, 1, "Información",
       "Debe seleccionar una familia del listado. Si no hay cree una en Menu > Stock > Listado de Productos", false},
      {"sin proveedor", [](TProductoEditado& p, TAjustesProducto&) { p.idProveedor.clear(); }, 2, "Información",
       "Debe seleccionar un proveedor del listado. No no hay cree uno en Menu > Compras > Listado de Proveedores",
       false},
      {"código de barras obligatorio",
       [](TProductoEditado& p, TAjustesProducto& a) {
         a.CodigoDeBarrasObligatorio = true;
         // Only spaces count as no barcode.
         p.EAN[0] = "   ";
       },
       3, "Información", "Debe ingresar el código de barras.", false},
      {"código duplicado", [](TProductoEditado& p, TAjustesProducto&) { p.Codigo = " 1 "; }, 5, "Información",
       "Código de producto duplicado, por favor ingrese otro.", false},
      {"rubro con 96",
       [](TProductoEditado& p, TAjustesProducto&) {
         p.Tipo = kTipoRubro;
         // One above the highest value accepted: 95 passes in a rubro, and a plain product passes
         // even with 96, because there the tax is an amount.
         p.ImpuestoInterno = 96.0;
       },
       6, "Información",
       "Recuerde que en los rubros el impuesto interno es porcentual. Error de porcentaje muy alto en impuesto interno.",
       false},
      {"vencimiento 100", [](TProductoEditado& p, TAjustesProducto&) { p.DiasVencimiento = 100; }, 7, "Información",
       "Días de vencimiento debe estar entre 0 y 99", false},
      {"vencimiento -1", [](TProductoEditado& p, TAjustesProducto&) { p.DiasVencimiento = -1; }, 7, "Información",
       "Días de vencimiento debe estar entre 0 y 99", false},
      {"consumo 100", [](TProductoEditado& p, TAjustesProducto&) { p.ConsumoPreferente = 100; }, 8, "Información",
       "Consumo preferente debe estar entre 0 y 99", false},
      {"fraccionado con código de barras 2",
       [](TProductoEditado& p, TAjustesProducto&) {
         p.Fraccionado = true;
         // The second barcode is enough to raise the question; the third alone does not.
         p.EAN[1] = "7790000000011";
       },
       9, "Aparentemente hay un error",
       "Tiene configurado el producto como fraccionable, pero a su vez tiene configurado codigos de barra EAN13." +
           seguro,
       true},
      {"costo mayor al precio", [](TProductoEditado& p, TAjustesProducto&) { p.Costo = 130.01; }, 10,
       "Aparentemente hay un error", "El Precio de costo es mayor al precio de venta." + seguro, true},
      {"sin código", [](TProductoEditado& p, TAjustesProducto&) { p.Codigo = "  "; }, 11, "Información",
       "Ingrese un código para el producto.", false},
      {"sin nombre", [](TProductoEditado& p, TAjustesProducto&) { p.Nombre = " "; }, 11, "Información",
       "Ingrese una descripción para el producto.", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Product and settings are built anew for each case, because a check that runs may trim and
    // complete the product it is given.
    TProductoEditado p = Valido();
    TAjustesProducto a = ajustes;
    c.romper(p, a);
    const std::optional<TAvisoGuardado> aviso = ControlarGuardado(p, a);
    // Fatal, because the notice is read in the lines that follow.
    ASSERT_TRUE(aviso);
    EXPECT_EQ(aviso->Control, c.control);
    EXPECT_EQ(aviso->Titulo, c.titulo);
    EXPECT_EQ(aviso->Mensaje, c.mensaje);
    EXPECT_EQ(aviso->Confirmacion, c.confirmacion);
    // A refused save keeps the window's changes pending.
    EXPECT_TRUE(p.Modificado);
    // A confirmation answered OK goes on from the next check and passes.
    if (aviso->Confirmacion) {
      // Resumes after the question just answered: check 9 goes on at 10 and check 10 at 11.
      // Starting from the beginning would ask the same question again.
      EXPECT_FALSE(ControlarGuardado(p, a, aviso->Control + 1));
      EXPECT_FALSE(p.Modificado);
    }
  }
  // The unbroken product passes, which shows that each refusal above came from the one thing its
  // case changed.
  TProductoEditado valido = Valido();
  EXPECT_FALSE(ControlarGuardado(valido, ajustes));
}

TEST_F(NuevoProductoDemo, LasDosConfirmacionesSeAceptanOCancelanEnOrden) {
  // A product sold by weight with a barcode and a cost above its price asks both questions.
  auto dudoso = [] {
    TProductoEditado p = Valido();
    // Together with the barcode this raises check 9; the cost of 200 over the price of 130 raises
    // check 10.
    p.Fraccionado = true;
    p.EAN[0] = "7790000000011";
    p.Costo = 200.0;
    return p;
  };
  const struct {
    const char* caso;
    std::vector<bool> respuestas;
    bool guarda;
    int preguntas;
  } casos[] = {{"ambas aceptadas", {true, true}, true, 2},
               {"la primera cancelada", {false}, false, 1},
               {"la segunda cancelada", {true, false}, false, 2}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TProductoEditado p = dudoso();
    std::vector<int> vistos;
    // The callback stands in for the window: it notes which check is asking and gives the answer
    // prepared for that turn.
    const bool guarda = ValidarGuardado(p, ajustes, [&](const TAvisoGuardado& a) {
      vistos.push_back(a.Control);
      // The notice has already been added, so its turn is the size less one. at() throws if more
      // questions come than the case has answers, instead of reading past the end.
      return c.respuestas.at(vistos.size() - 1);
    });
    EXPECT_EQ(guarda, c.guarda);
    EXPECT_EQ(int(vistos.size()), c.preguntas);
    EXPECT_EQ(vistos.front(), 9);
    // A cancelled save leaves the changes pending, so closing the window still asks about them.
    EXPECT_EQ(p.Modificado, !c.guarda);
  }
  // After an accepted confirmation a later plain check still stops the save.
  TProductoEditado p = dudoso();
  p.Nombre.clear();
  QStringList mensajes;
  EXPECT_FALSE(ValidarGuardado(p, ajustes, [&](const TAvisoGuardado& a) {
    mensajes << a.Mensaje;
    // Accepts everything, yet the save is refused: for a notice that is not a confirmation the
    // answer makes no difference.
    return true;
  }));
  // The two questions and then the refusal over the empty name.
  ASSERT_EQ(mensajes.size(), 3);
  EXPECT_EQ(mensajes.last(), "Ingrese una descripción para el producto.");
}

TEST_F(NuevoProductoDemo, UnGuardadoQuePasaRecortaYCompletaLosVacios) {
  const struct {
    const char* caso;
    std::function<void(TProductoEditado&)> poner;
  } pasan[] = {
      {"rubro con 95",
       [](TProductoEditado& p) {
         p.Tipo = kTipoRubro;
         // The highest percentage a rubro accepts.
         p.ImpuestoInterno = 95.0;
       }},
      {"un producto con 96 de impuesto interno", [](TProductoEditado& p) { p.ImpuestoInterno = 96.0; }},
      {"vencimiento y consumo 0 y 99",
       [](TProductoEditado& p) {
         // Both ends of the range from 0 to 99 are included.
         p.DiasVencimiento = 0;
         p.ConsumoPreferente = 99;
       }},
      {"costo igual al precio", [](TProductoEditado& p) { p.Costo = 130.0; }},
      {"fraccionado sin códigos de barras",
       [](TProductoEditado& p) {
         p.Fraccionado = true;
         // A barcode of only spaces counts as none, so a product sold by weight raises no question
         // here.
         p.EAN[0] = " ";
       }},
      {"código de barras 3 en un fraccionado",
       [](TProductoEditado& p) {
         p.Fraccionado = true;
         // Only the first two barcodes are looked at for a product sold by weight.
         p.EAN[2] = "779";
       }},
  };
  for (const auto& c : pasan) {
    SCOPED_TRACE(c.caso);
    TProductoEditado p = Valido();
    c.poner(p);
    EXPECT_FALSE(ControlarGuardado(p, ajustes));
  }
  TProductoEditado p = Valido();
  p.Codigo = "  987654 ";
  p.Nombre = " PRUEBA  ";
  p.Costo.reset();
  p.Margen.reset();
  p.ImpuestoInterno.reset();
  p.PorcDGR.reset();
  p.DiasStock.reset();
  p.TopeDescuento.reset();
  p.CantidadOpcionales = {true, std::nullopt};
  // The check also changes the product: it trims the texts, fills the emptied numbers and clears
  // the pending flag. That is what the lines below look at, so it has to pass first.
  ASSERT_FALSE(ControlarGuardado(p, ajustes));
  EXPECT_EQ(p.Codigo, "987654");
  EXPECT_EQ(p.Nombre, "PRUEBA");
  EXPECT_EQ(p.Costo, 0.0);
  EXPECT_EQ(p.Margen, 0.0);
  EXPECT_EQ(p.ImpuestoInterno, 0.0);
  EXPECT_EQ(p.PorcDGR, 0.0);
  EXPECT_EQ(p.StockMinimo, 0);
  EXPECT_EQ(p.DiasStock, 1);
  EXPECT_EQ(p.TopeDescuento, 100.0);
  EXPECT_EQ(p.CantidadOpcionales.AGuardar(), QVariant(qint64(0)));
  // The minimum was never ticked, so it stays null, whereas the ticked and empty quantity above
  // becomes 0.
  EXPECT_TRUE(p.CantidadMinima.AGuardar().isNull());
  EXPECT_FALSE(p.Modificado);
}

TEST_F(NuevoProductoDemo, ElCodigoDuplicadoEntreLosProductosVivos) {
  // The real id of the product with code 1, needed for the case where a product meets its own code
  // and must not count as its own duplicate.
  const QString idUno = IdDe("Productos", "sCodProducto='1'");
  ASSERT_FALSE(idUno.isEmpty());
  const struct {
    const char* caso;
    bool nuevo;
    QString id;
    const char* codigo;
    // With this off, a code used by another product is accepted.
    bool noRepetir;
    bool refusado;
  } casos[] = {
      {"nuevo con el código de otro", true, "", "1", true, true},
      {"repetir permitido", true, "", "1", false, false},
      {"el mismo producto editado", false, idUno, "1", true, false},
      {"otro producto editado con ese código", false, "otro-id", "1", true, true},
      {"código libre", true, "", "55555", true, false},
      {"código con comilla", true, "", "O'1", true, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TProductoEditado p = Valido();
    p.Nuevo = c.nuevo;
    p.id = c.id;
    p.Codigo = c.codigo;
    TAjustesProducto a = ajustes;
    a.NoRepetirCodigos = c.noRepetir;
    const std::optional<TAvisoGuardado> aviso = ControlarGuardado(p, a);
    // The code with a quote has to give no notice. A query broken by that quote would show up
    // here, since a check that cannot be made refuses the save.
    EXPECT_EQ(aviso.has_value(), c.refusado);
    if (aviso) {
      EXPECT_EQ(aviso->Control, 5);
      // The notice also names the box to return to, which is the one for the code.
      EXPECT_EQ(aviso->Foco, "edtCodigo");
    }
  }
  // A deleted product's code is free again.
  Ejecutar("UPDATE Productos SET DeletedOn = '2026-01-01T00:00:00.000Z' WHERE sCodProducto = '1'");
  // Deleting only fills DeletedOn and the row remains, so the search has to leave such rows out
  // for the code to be free.
  TProductoEditado p = Valido();
  p.Codigo = "1";
  EXPECT_FALSE(ControlarGuardado(p, ajustes));
  // Without the table the code cannot be checked: the save is refused with the reason.
  Ejecutar("ALTER TABLE Productos RENAME TO ProductosAparte");
  // The code is again 987654, which no product has, so the refusal can only come from the missing
  // table.
  p = Valido();
  const std::optional<TAvisoGuardado> aviso = ControlarGuardado(p, ajustes);
  ASSERT_TRUE(aviso);
  EXPECT_EQ(aviso->Control, 5);
  // The rest of the message is the database's own reason, so only the fixed beginning is compared.
  EXPECT_TRUE(aviso->Mensaje.startsWith("No se pudo comprobar si el código de producto ya existe.\n"));
  // Put back so that the teardown finds the table under its name.
  Ejecutar("ALTER TABLE ProductosAparte RENAME TO Productos");
}

TEST_F(NuevoProductoDemo, ElCodigoSiguiente) {
  // The demo's codes are plain numbers: the largest one plus one.
  const qint64 mayor =
      ObtenerValorQueryDesdeFS("SELECT max(CAST(sCodProducto AS INTEGER)) FROM Productos").toLongLong();
  // Guards the next line: a catalogue with no numeric code would give 0 here and the comparison
  // would prove little.
  ASSERT_GT(mayor, 0);
  EXPECT_EQ(SiguienteCodigoProducto(), QString::number(mayor + 1));
  // Live codes 12, A7 and 0099 beside the seeded ones, now deleted: 100.
  Ejecutar("UPDATE Productos SET DeletedOn = '2026-01-01T00:00:00.000Z'");
  // 0099 counts as the number 99 and A7 is passed over, so the largest is 99 and the next code is
  // 100, without leading zeros. Compared as text, 12 would have come after 0099.
  for (const char* c : {"12", "A7", "0099"})
    Ejecutar(QStringLiteral("INSERT INTO Productos (id, sCodProducto, sNombre) VALUES ('n%1', '%1', 'X')").arg(c));
  EXPECT_EQ(SiguienteCodigoProducto(), "100");
  // Only codes that are not numbers: 1. No live product: no code.
  Ejecutar("UPDATE Productos SET DeletedOn = '2026-01-01T00:00:00.000Z' WHERE sCodProducto <> 'A7'");
  EXPECT_EQ(SiguienteCodigoProducto(), "1");
  Ejecutar("UPDATE Productos SET DeletedOn = '2026-01-01T00:00:00.000Z'");
  EXPECT_EQ(SiguienteCodigoProducto(), "");
  // A new product then starts without a code and cannot be saved until one is typed.
  TProductoEditado p = ProductoNuevo(ajustes);
  EXPECT_EQ(p.Codigo, "");
  // The remaining required values are filled in so that the missing code is the only thing left to
  // refuse.
  p.Nombre = "NUEVO";
  p.idFamilia = "f";
  p.idProveedor = "p";
  p.Fraccionado = false;
  const std::optional<TAvisoGuardado> aviso = ControlarGuardado(p, ajustes);
  ASSERT_TRUE(aviso);
  EXPECT_EQ(aviso->Mensaje, "Ingrese un código para el producto.");
}

TEST_F(NuevoProductoDemo, LasListasDeFamiliasProveedoresYTasas) {
  // The demo's VAT rates, highest first: its provincial (3 %) and internal (8 %) taxes are no VAT
  // rate, a row stored without a kind is.
  EXPECT_EQ(TasasIVAProducto(), (QStringList{"27", "21", "10.5", "0"}));
  Ejecutar("UPDATE Impuestos SET idTipoImpuesto = NULL WHERE sImpuesto = 'IVA 21%'");
  Ejecutar("UPDATE Impuestos SET bActivo = 'T', rPorc = 5 WHERE sImpuesto = 'IVA 27%'");
  // The order is by number: as text, descending, "5" would come before "21".
  EXPECT_EQ(TasasIVAProducto(), (QStringList{"21", "10.5", "5", "0"}));
  const QList<TEntradaLista> familias = FamiliasProducto();
  // Fatal, because the first family is read further down.
  ASSERT_FALSE(familias.isEmpty());
  for (int i = 1; i < familias.size(); ++i) EXPECT_LE(familias[i - 1].Texto, familias[i].Texto);

  // The active suppliers by name: the purchases' and the catalogue's.
  QList<TEntradaLista> proveedores = ProveedoresProducto();
  QStringList nombres;
  for (const TEntradaLista& e : proveedores) nombres << e.Texto;
  // Fatal and exact, because the entries are then taken by position.
  ASSERT_EQ(nombres, (QStringList{"COOPERATIVA EL ROSAL", "DISTRIBUIDORA DEL SUR S.A.", "FERIA DE ABASTO ROSARIO",
                                   "LA PLATENSE", "SERVICIOS TECNICOS GOMEZ"}));
  const QString cooperativa = proveedores[0].id, distribuidora = proveedores[1].id, gomez = proveedores[4].id;

  // A new product takes the first entry; a known id its own; an empty list nothing.
  EXPECT_EQ(ElegirEnLista(proveedores, "").id, cooperativa);
  // The id is found at its own place in the list, the fifth entry.
  EXPECT_EQ(ElegirEnLista(proveedores, gomez).Indice, 4);
  // Even with an id to look for, an empty list gives index -1 and no id.
  EXPECT_EQ(ElegirEnLista({}, gomez).Indice, -1);
  EXPECT_EQ(ElegirEnLista({}, gomez).id, "");

  // The demo's recipe comes from the products' supplier; once that supplier is deactivated the
  // editor shows the first active one and the product is saved with it.
  IrAProducto("4001");
  TProductoEditado p = LeerProducto(Productos);
  // Makes sure the recipe really hangs on the supplier about to be deactivated; otherwise the
  // change of supplier below would prove nothing.
  ASSERT_EQ(p.idProveedor, distribuidora);
  Ejecutar("UPDATE Proveedores SET bActivo = 'F' WHERE id = " + QuotedStr(distribuidora));
  proveedores = ProveedoresProducto();
  ASSERT_EQ(proveedores.size(), 4);
  // The product's supplier is no longer in the list, so the choice falls back to the first entry.
  const TEleccionLista e = ElegirEnLista(proveedores, p.idProveedor);
  EXPECT_EQ(e.Indice, 0);
  // The choice does not alter the product; whoever calls it has to copy the id over before saving.
  p.idProveedor = e.id;
  Guardar(p);
  EXPECT_EQ(Columna("idProveedor").toString(), cooperativa);
  // A deleted family is not offered.
  Ejecutar("UPDATE Familias SET DeletedOn = '2026-01-01T00:00:00.000Z' WHERE id = " + QuotedStr(familias[0].id));
  EXPECT_EQ(FamiliasProducto().size(), familias.size() - 1);
}

TEST_F(NuevoProductoDemo, UnProductoEditadoVuelveASuFila) {
  IrAProducto("2001");
  TProductoEditado p = LeerProducto(Productos);
  EXPECT_FALSE(p.Nuevo);
  EXPECT_EQ(p.Nombre, "PIZZA MUZZARELLA");
  EXPECT_EQ(p.Precios[0], 8500.0);
  EXPECT_EQ(p.TextoIVA, "21");
  EXPECT_EQ(p.Tipo, kTipoProducto);
  // The demo row has a null in one quantity and a 0 in the other, so the two boxes are read
  // differently.
  EXPECT_FALSE(p.CantidadOpcionales.Marcada);
  EXPECT_TRUE(p.CantidadMinima.Marcada);
  EXPECT_EQ(p.CantidadMinima.Valor, 0);
  // The full structure has the optional columns, so no control is hidden.
  EXPECT_TRUE(ControlesOcultosPorColumnas(Productos).isEmpty());
  const QString fCreacion = Columna("fCreacion").toString();

  // Unchanged values survive the round trip; the modification is stamped in UTC from the clock;
  // the optionals are recounted: five options and one add-on.
  Productos.Edit();
  // Emptied so that the 6 expected after saving can only come from a new count.
  Productos.FieldByName("__TieneOpcionales").Clear();
  Productos.Post();
  Guardar(p);
  EXPECT_EQ(Columna("sNombre").toString(), "PIZZA MUZZARELLA");
  EXPECT_DOUBLE_EQ(Columna("rPrecioU").toDouble(), 8500);
  EXPECT_DOUBLE_EQ(Columna("rPorcIVA").toDouble(), 21);
  EXPECT_EQ(Columna("sTipoProducto").toString(), "P");
  EXPECT_TRUE(Columna("iCantidadOpcionales").isNull());
  EXPECT_EQ(Columna("iCantMinimaOpcionales").toLongLong(), 0);
  EXPECT_EQ(Columna("fModificacion").toString(), kAhoraISO);
  EXPECT_EQ(Columna("fCreacion").toString(), fCreacion);
  EXPECT_TRUE(Columna("DeletedOn").isNull());
  EXPECT_EQ(Columna("__TieneOpcionales").toLongLong(), 6);
  EXPECT_EQ(Columna("bActivo").toString(), "T");

  // An inactive add-on and a deleted option no longer count.
  Ejecutar("UPDATE ProductosExtendido SET bActivo = 'F' WHERE sTipoExtendido = 'A' AND idProductoExtendido = " +
           QuotedStr(p.id));
  Ejecutar(
      "UPDATE ProductosExtendido SET DeletedOn = '2026-01-01T00:00:00.000Z' WHERE id IN (SELECT id FROM "
      "ProductosExtendido WHERE sTipoExtendido = 'O' AND idProductoExtendido = " +
      QuotedStr(p.id) + " LIMIT 1)");
  // The changes of the window, and a ticked exemption that wins over the list.
  p.CantidadOpcionales = {true, std::nullopt};
  // The 2 is ignored because the box is not ticked, and null is stored.
  p.CantidadMinima = {false, 2};
  p.IVAExento = true;
  p.TextoIVA = "10.5";
  p.Tipo = -1;
  // Guardar does not run the save checks, so the trimming expected below is done by the write
  // itself.
  p.Nombre = " PIZZA GRANDE ";
  Guardar(p);
  // Six before, less the inactive add-on and the deleted option.
  EXPECT_EQ(Columna("__TieneOpcionales").toLongLong(), 4);
  EXPECT_EQ(Columna("iCantidadOpcionales").toLongLong(), 0);
  // Needed beside the line above, because a null read as a number gives 0 as well.
  EXPECT_FALSE(Columna("iCantidadOpcionales").isNull());
  EXPECT_TRUE(Columna("iCantMinimaOpcionales").isNull());
  EXPECT_DOUBLE_EQ(Columna("rPorcIVA").toDouble(), 0);
  EXPECT_EQ(Columna("bIVAExento").toString(), "T");
  EXPECT_EQ(Columna("sTipoProducto").toString(), "P");  // nothing selected: left as it was
  EXPECT_EQ(Columna("sNombre").toString(), "PIZZA GRANDE");

  // A recipe's ingredients are not options: the demo recipe counts none.
  IrAProducto("4001");
  TProductoEditado receta = LeerProducto(Productos);
  EXPECT_EQ(receta.Tipo, kTipoReceta);
  Guardar(receta);
  EXPECT_EQ(Columna("__TieneOpcionales").toLongLong(), 0);
}

TEST_F(NuevoProductoDemo, LaEliminacionEsUnBorradoLogico) {
  // Both rounds use the same product. The second finds it in the memory table although the first
  // has already deleted it, since only the marks are written and the row stays.
  for (const char* nombre : {"SALSA DE TOMATE", ""}) {
    SCOPED_TRACE(nombre);
    IrAProducto("2002");
    TProductoEditado p = LeerProducto(Productos);
    p.Nombre = nombre;
    // Only prepares the values; the deletion marks reach the row when it is written.
    PrepararEliminacion(p);
    Guardar(p);
    EXPECT_EQ(Columna("DeletedOn").toString(), kAhoraISO);
    // A deletion also stamps UpdatedOn, which an ordinary edit leaves as it was.
    EXPECT_EQ(Columna("UpdatedOn").toString(), kAhoraISO);
    EXPECT_EQ(Columna("sNombre").toString(), *nombre ? "SALSA DE TOMATE" : "Producto Eliminado");
    EXPECT_EQ(Columna("sCodProducto").toString(), "2002");
  }
  // An edit that is not a delete leaves the synchronisation mark alone.
  IrAProducto("2003");
  // Taken before saving, to be compared with the value afterwards.
  const QVariant marca = Columna("UpdatedOn");
  TProductoEditado p = LeerProducto(Productos);
  Guardar(p);
  EXPECT_EQ(Columna("UpdatedOn"), marca);
  EXPECT_TRUE(Columna("DeletedOn").isNull());
}

TEST_F(NuevoProductoDemo, UnProductoNuevoSeAgregaConSusValoresPorDefecto) {
  TProductoEditado p = ProductoNuevo(ajustes);
  EXPECT_TRUE(p.Nuevo);
  EXPECT_TRUE(
      QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$").match(p.id).hasMatch());
  // A second call gives another id, so two new products never share a row.
  EXPECT_NE(ProductoNuevo(ajustes).id, p.id);
  EXPECT_EQ(p.TextoIVA, "21");
  TAjustesProducto uruguay = ajustes;
  uruguay.Argentina = false;
  // Without the country setting no rate is selected beforehand.
  EXPECT_EQ(ProductoNuevo(uruguay).TextoIVA, "");
  EXPECT_TRUE(p.Activo);
  EXPECT_TRUE(p.Fraccionado);
  EXPECT_TRUE(p.PublicarWeb);
  EXPECT_EQ(p.DiasStock, 1);
  EXPECT_EQ(p.TopeDescuento, 100.0);

  p.Nombre = "EMPANADA";
  p.Tipo = kTipoReceta;
  // An empty id picks the first entry, as the window does for a new product.
  p.idFamilia = ElegirEnLista(FamiliasProducto(), "").id;
  p.idProveedor = ElegirEnLista(ProveedoresProducto(), "").id;
  p.Fraccionado = false;
  p.Costo = 100.0;
  p.Margen = 30.0;
  // A cost of 100 with a margin of 30 % gives 130, the price checked in the row below. The two
  // values can be read directly because they have just been set.
  p.Precios[0] = PrecioDesdeCosto(*p.Costo, *p.Margen);
  ASSERT_FALSE(ControlarGuardado(p, ajustes));
  const QString codigo = p.Codigo;
  // A new product needs a new row, so this does by hand what Guardar does for an existing one.
  Productos.Append();
  EscribirProducto(Productos, p, ajustes);
  Productos.Post();
  // The row is looked up again by id before its columns are read.
  ASSERT_TRUE(Productos.Locate("id", p.id));
  // The company does not come from the edited product but from the settings.
  EXPECT_EQ(Columna("idEmpresa").toString(), "empresa-demo");
  EXPECT_EQ(Columna("sCodProducto").toString(), codigo);
  EXPECT_EQ(Columna("sTipoProducto").toString(), "R");
  EXPECT_DOUBLE_EQ(Columna("rPrecioU").toDouble(), 130);
  EXPECT_DOUBLE_EQ(Columna("rPorcIVA").toDouble(), 21);
  EXPECT_DOUBLE_EQ(Columna("rTopeDescuento").toDouble(), 100);
  EXPECT_EQ(Columna("iDiasDeStock").toLongLong(), 1);
  EXPECT_EQ(Columna("bPublicarWeb").toString(), "T");
  EXPECT_EQ(Columna("sColor").toString(), "#FFFFFF");
  EXPECT_EQ(Columna("__TieneOpcionales").toLongLong(), 0);
  // Only an edit stamps the modification; a new row is stored without it.
  EXPECT_TRUE(Columna("fModificacion").isNull());
  EXPECT_TRUE(Columna("DeletedOn").isNull());
}
