/*
 * Builds a small shop in the local database, copies it into in-memory tables, and gives tests an
 * engine to charge a sale over both. SetUp sets the global shop values first, then creates and
 * fills the tables, and loads memory last, so file and memory start out equal. From there a test
 * builds the engine, adds payment lines to the global Tarjetas and stores the sale. The readers at
 * the end check the result by SQL on the file or by looking in the in-memory copy. TearDown resets
 * global state, which would otherwise reach the next test.
 */
#include "tests/support/cobro_prueba.h"

#include "checkout/ubonificacionesmediopago.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/utabla.h"
#include "settings/udatosempresa.h"
#include "settings/uimpresoras.h"
#include "settings/variables_configuracion.h"
#include "sync/umodelo.h"
#include "tools/nube-local/modelo.h"

// Used both for the global idEmpresa and for the idempresa of the rows inserted here, so the
// running company and its data agree.
const QString EntornoCobro::kIdEmpresa = QStringLiteral("33333333-0000-0000-0000-000000000001");

namespace {

const char* const kTablasCobro[] = {"Ventas",       "Ventasitems",    "Ventasstock", "Movcaja",  "Cajas",
                                    "Tiposmovcaja", "Tiposcondventa", "Pedidos",     "Empresas", "Puntosventa"};

// Throws on a failed CREATE so that SetUp's ASSERT_NO_THROW stops there and names the table. The
// indexes come second because they need the table to exist.
void CrearTabla(const QString& tabla) {
  const QString sql = Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla)));
  QString error;
  if (!EjecutarQuery(tabla, sql, error)) throw Excepcion(error);
  Modelo::CreaIndices(tabla);
}

// Numbers are kept as text because they are spliced unquoted into the INSERT.
struct TProductoCobro {
  const char* codigo;
  const char* nombre;
  const char* tipo;
  const char* stock;
};

const TProductoCobro kProductosCobro[] = {
    {"1000", "COMBO", "R", "50"}, {"1001", "COMPONENTE A", "P", "100"}, {"1002", "COMPONENTE B", "P", "100"},
    {"1003", "PAN", "P", "100"},  {"1004", "SANDWICH", "R", "50"},      {"1005", "COMBO CHICO", "r", "50"},
};

// One component of a recipe: a product with two components takes two rows.
struct TReceta {
  const char* producto;
  const char* componente;
  const char* cantidad;
};

const TReceta kRecetas[] = {
    {"1000", "1001", "0.5"}, {"1000", "1002", "3"}, {"1004", "1003", "0.5"}, {"1005", "1001", "1"}};

}  // namespace

void EntornoCobro::SetUp() {
  EntornoVenta::SetUp();
  // A fatal assertion in the base SetUp leaves only that function, so without this check the code
  // below would run on a half-built fixture.
  if (HasFatalFailure()) return;
  idEmpresa = kIdEmpresa;
  idPV = kPuntoVenta;
  idSucursal = 1;
  idDeposito = 1;
  iTipo = 1;
  bEmitirTipoM = false;
  UsarCUITGenerico = false;
  bUsarFidelizacion = false;
  Impresora = QStringLiteral("<Ninguna>");
  // Tarjetas is global: payment lines left from elsewhere would count in this test's charge.
  Tarjetas.Clear();
  InstalarGanchosCobro();

  for (const char* t : kTablasCobro) ASSERT_NO_THROW(CrearTabla(QString::fromLatin1(t))) << t;
  const QString empresa = QuotedStr(kIdEmpresa);
  Ejecutar(
      QStringLiteral("INSERT INTO Empresas (id, srazonsocial, scuit, scondicioniva) VALUES (%1, 'COMERCIO PRUEBA SA', "
                     "'30-71234567-3', 'Responsable Inscripto')")
          .arg(empresa));
  // The literals 3 and 1 repeat kPuntoVenta and iTipo above; change them together or the stored
  // point of sale stops matching the running one.
  Ejecutar(QStringLiteral("INSERT INTO Puntosventa (id, idempresa, idpv, itipo, idpvcaea) VALUES "
                          "('99999999-0000-0000-0000-000000000003', %1, 3, 1, 7)")
               .arg(empresa));
  Ejecutar(
      QStringLiteral("INSERT INTO Tiposcondventa (id, idempresa, scondventa, sdescripcion, bcontado, bactivo) VALUES "
                     "('aaaaaaaa-0000-0000-0000-000000000001', %1, 'CDO', 'Contado', 'T', 'T'), "
                     "('aaaaaaaa-0000-0000-0000-000000000002', %1, 'CRE', 'Cuenta corriente', 'F', 'T')")
          .arg(empresa));
  Ejecutar(QStringLiteral("INSERT INTO Tiposmovcaja (id, idempresa, stipomovcaja, isumaresta, itipo, bactivo) VALUES "
                          "('bbbbbbbb-0000-0000-0000-000000000001', %1, 'Venta', 1, 1, 'T'), "
                          "('bbbbbbbb-0000-0000-0000-000000000002', %1, 'Retiro', -1, 2, 'T')")
               .arg(empresa));
  // The code also forms the sean: "1000" is stored with "7791000", price 10 and stock 50.
  for (const TProductoCobro& p : kProductosCobro)
    Ejecutar(QStringLiteral("INSERT INTO Productos (id, idempresa, scodproducto, sean, snombre, rpreciou, rporciva, "
                            "rporcdgr, rvalorimpinterno, rstock, rcostou, stipoproducto, bactivo, besfraccionado, "
                            "rtopedescuento, brg532923, idecimales, idfamilia, rcantunidadesporbulto) VALUES "
                            "('%1', %2, '%3', '779%3', '%4', 10, 21, 0, 0, %5, 1, '%6', 'T', 'F', 100, 'F', 0, "
                            "'44444444-0000-0000-0000-000000000001', 1)")
                 .arg(IdProducto(QString::fromLatin1(p.codigo)), empresa, QString::fromLatin1(p.codigo),
                      QString::fromLatin1(p.nombre), QString::fromLatin1(p.stock), QString::fromLatin1(p.tipo)));
  int n = 0;
  // The component goes in idproducto and the finished product in idproductoextendido. The first
  // recipe gives id ending in 1, idproducto of "1001", idproductoextendido of "1000" and rcantidad
  // 0.5. The id has room for one digit, so more than nine recipes would lengthen it.
  for (const TReceta& r : kRecetas)
    Ejecutar(QStringLiteral("INSERT INTO Productosextendido (id, idempresa, stipoextendido, idproducto, "
                            "idproductoextendido, rcantidad, bactivo) VALUES ('56565656-0000-0000-0000-00000000000%1', "
                            "%2, 'R', '%3', '%4', %5, 'T')")
                 .arg(QString::number(++n), empresa, IdProducto(QString::fromLatin1(r.componente)),
                      IdProducto(QString::fromLatin1(r.producto)), QString::fromLatin1(r.cantidad)));
  // An inactive component is not part of the recipe.
  Ejecutar(
      QStringLiteral("INSERT INTO Productosextendido (id, idempresa, stipoextendido, idproducto, idproductoextendido, "
                     "rcantidad, bactivo) VALUES ('56565656-0000-0000-0000-000000000099', %1, 'R', '%2', '%3', 9, 'F')")
          .arg(empresa, IdProducto(QStringLiteral("1003")), IdProducto(QStringLiteral("1000"))));
  // Loaded after the inserts so that memory holds the new products and recipes. A later UPDATE on
  // the file does not show here until the table is loaded again.
  ASSERT_NO_THROW(CargarTablaEnMemoria(QStringLiteral("Productos"), Productos));
  ASSERT_NO_THROW(CargarTablaEnMemoria(QStringLiteral("Productosextendido"), ProductosExtendido));

  const struct {
    const char* tabla;
    TMemTable* destino;
  } memoria[] = {{"Ventas", &Ventas},   {"Ventasitems", &VentasItems}, {"Ventasstock", &Ventasstock},
                 {"Movcaja", &MovCaja}, {"Pedidos", &Pedidos},         {"Empresas", &Empresas}};
  // The structure comes first because loading needs the fields in place. Tables of this fixture
  // that are not listed, such as Cajas, are read from the file alone.
  for (const auto& m : memoria) {
    ASSERT_TRUE(CreaEstructura(QString::fromLatin1(m.tabla), *m.destino)) << m.tabla;
    ASSERT_NO_THROW(CargarTablaEnMemoria(QString::fromLatin1(m.tabla), *m.destino)) << m.tabla;
  }
  ElegirCliente(QStringLiteral("1"));
  Log().Limpiar();
}

// The base goes last, after the state this fixture added on top of it has been undone.
void EntornoCobro::TearDown() {
  Tarjetas.Clear();
  InstalarImprimirCuponMercadoPago({});
  InstalarDriverImpresoraFiscal(nullptr);
  DescripcionBonificacionEfectivo.clear();
  DescripcionBonificacionDebito.clear();
  ImporteBonificacionEfectivo = Currency();
  ImporteBonificacionDebito = Currency();
  idEmpresa.clear();
  idPV = 0;
  iTipo = 0;
  bEmitirTipoM = false;
  UsarCUITGenerico = false;
  bUsarFidelizacion = false;
  EntornoVenta::TearDown();
}

// The engine gets addresses of the fixture's sale and tables, not copies, so it must not be used
// after the fixture is torn down or the sale replaced. The customer is whichever record Clientes
// is on at the time of the call, so choose it before.
std::unique_ptr<TCobrarVenta> EntornoCobro::NuevoMotor() {
  auto m = std::make_unique<TCobrarVenta>();
  m->Venta = venta.get();
  m->Clientes = &Clientes;
  m->Empresas = &Empresas;
  m->Renglones = &tblRenglones;
  m->Productos = &Productos;
  m->ProductosExtendidos = &ProductosExtendido;
  m->Vendedores = &Vendedores;
  m->Ventas = &Ventas;
  m->VentasItems = &VentasItems;
  m->Ventasstock = &Ventasstock;
  m->MovCaja = &MovCaja;
  m->Pedidos = &Pedidos;
  m->GenerarIdVenta();
  m->CondicionVenta = QStringLiteral("CDO");
  // Must precede the copies below, which take the totals as they are now; lines added to the sale
  // later do not reach them. Total loses its sign: a sale of -100 gives 100.
  venta->CalcularTotales();
  m->Total = venta->TotalVenta.Abs();
  m->TotalNeto = venta->TotalNeto;
  m->TotalImpuestos = venta->TotalImpuestos;
  m->TotalDescuentos = venta->TotalDescuentos;
  m->TotalPromociones = venta->TotalPromociones;
  m->TotalPercepcionIVA = venta->TotalPercepcionRG532923;
  m->NombreCliente = Clientes.FieldByName(QStringLiteral("sCodCliente")).AsString() + QStringLiteral(" / ") +
                     Clientes.FieldByName(QStringLiteral("sRazonSocial")).AsString();
  return m;
}

// PrimerComprobante matters only to the cash movement; the header and the items are stored the
// same way for either value.
void EntornoCobro::Guardar(TCobrarVenta& Motor, bool PrimerComprobante) {
  Motor.InicializarComprobante();
  Motor.GuardarVentasMain();
  Motor.GuardarVentasItemsMain();
  Motor.GuardarMovimientoDeCajaMain(PrimerComprobante);
}

TTarjetas& EntornoCobro::AgregarPago(const QString& Tipo, double Total, const QString& Nombre, const QString& Codigo) {
  auto l = std::make_unique<TTarjetas>();
  l->Tipo = Tipo;
  l->Total = Total;
  l->TotalConCoeficiente = Total;
  l->Coeficiente = 1;
  l->Nombre = Nombre;
  l->Codigo = Codigo;
  // Taken before the move, which leaves l empty. The payment itself stays where it is on the heap,
  // so the reference holds until the line is removed, at the latest by the Clear in TearDown.
  TTarjetas& r = *l;
  Tarjetas.Add(std::move(l));
  return r;
}

// The name is made from the code, as in "OPCION 1003", not read from Productos. The list owns the
// option; the reference is valid while it stays there.
TProductoOpcional& EntornoCobro::AgregarOpcional(TListaOpcionales& Lista, const QString& Codigo, double Cantidad) {
  const QString id = IdProducto(Codigo);
  Lista.push_back(std::make_unique<TProductoOpcional>(QStringLiteral("OPCION ") + Codigo, id, id, Cantidad,
                                                      QStringLiteral("P"), QString(), QString(), QString(), 0, 0));
  return *Lista.back();
}

void EntornoCobro::DarLimiteDeCredito(const QString& Codigo, double Limite) {
  Ejecutar(QStringLiteral("UPDATE Clientes SET rlimitecredito = %1 WHERE id = %2")
               .arg(FormatearNumeroSQL(Limite), QuotedStr(IdCliente(Codigo))));
  // Remembered before moving, since Edit and Post act on the current record and the test expects
  // its own customer afterwards.
  const QString actual = Clientes.FieldByName(QStringLiteral("sCodCliente")).AsString();
  ElegirCliente(Codigo);
  Clientes.Edit();
  Clientes.EstablecerValor(Clientes.IndiceCampo(QStringLiteral("rLimiteCredito")), Limite);
  Clientes.Post();
  ElegirCliente(actual);
}

// The assertions inside return only from this function, so a caller that depends on the result
// should check HasFatalFailure.
void EntornoCobro::QuitarColumnasOpcionales() {
  const struct {
    const char* tabla;
    const char* columna;
  } quitar[] = {{"Ventas", "rintereses"},
                {"Ventas", "iddelivery"},
                {"Ventas", "icomensales"},
                {"Ventas", "ipuntosfidelizacion"},
                {"Ventasitems", "rvalorimpinterno"},
                {"Ventasitems", "scomentario"},
                {"Ventasitems", "rvalordgr"},
                {"Ventasitems", "rvalorpercepiva"},
                {"Pedidos", "iddelivery"},
                {"Pedidos", "icomensales"},
                {"Movcaja", "srefpago"}};
  for (const auto& q : quitar)
    Ejecutar(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                 .arg(QString::fromLatin1(q.tabla), QString::fromLatin1(q.columna)));
  // Forgotten before the structures are rebuilt, so that they are not made from lists that still
  // name the dropped columns.
  OlvidarListasColumnas();
  for (auto [tabla, destino] : {std::pair{"Ventas", &Ventas}, std::pair{"Ventasitems", &VentasItems},
                                std::pair{"Pedidos", &Pedidos}, std::pair{"Movcaja", &MovCaja}}) {
    destino->Close();
    ASSERT_TRUE(CreaEstructura(QString::fromLatin1(tabla), *destino)) << tabla;
    ASSERT_NO_THROW(CargarTablaEnMemoria(QString::fromLatin1(tabla), *destino)) << tabla;
  }
}

// A statement that fails marks the test as failed but does not stop it, and the caller gets an
// empty list, the same as for no rows. Keys are lower case whatever the SQL says: rStock is read
// as "rstock".
QList<QVariantMap> EntornoCobro::Filas(const QString& Sql) {
  QList<QVariantMap> filas;
  TQuerySQL q;
  if (!CargarQueryDesdeFS(Sql, q)) {
    ADD_FAILURE() << Sql.toStdString();
    return filas;
  }
  for (q.First(); !q.Eof(); q.Next()) {
    QVariantMap fila;
    for (int i = 0; i < q.FieldCount(); ++i) fila.insert(q.DefCampo(i).Nombre.toLower(), q.Fields(i).AsVariant());
    filas << fila;
  }
  q.Close();
  return filas;
}

QVariant EntornoCobro::Valor(const QString& Sql) {
  const QList<QVariantMap> filas = Filas(Sql);
  if (filas.isEmpty() || filas.first().isEmpty()) return {};
  return filas.first().first();
}

// Where is the bare condition, without the word WHERE. A failed statement also counts as 0, with
// the failure already recorded by Filas.
int EntornoCobro::Contar(const QString& Tabla, const QString& Where) {
  return Valor(QStringLiteral("SELECT COUNT(*) FROM ") + Tabla +
               (Where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + Where))
      .toInt();
}

// A product missing from the file reads as 0, because the null value converts to 0; StockEnMemoria
// returns -1 instead.
double EntornoCobro::StockEnArchivo(const QString& Codigo) {
  return Valor(QStringLiteral("SELECT rStock FROM Productos WHERE id = ") + QuotedStr(IdProducto(Codigo))).toDouble();
}

// The filter is lifted so that a product it hides can still be found. It stays off, and Productos
// stays on the product found.
double EntornoCobro::StockEnMemoria(const QString& Codigo) {
  Productos.SetFiltered(false);
  if (!Productos.Locate(QStringLiteral("id"), IdProducto(Codigo))) return -1;
  return Productos.FieldByName(QStringLiteral("rStock")).AsFloat();
}

// The order matters: the old connection is released first, and the key and file are set before the
// new one is opened with them. Column lists are forgotten because the other file may have
// different columns.
void EntornoCobro::CambiarABase(const QString& Archivo, const QString& Clave) {
  LiberarConexionGlobal();
  EstablecerClaveBaseDatos(Clave);
  DataModule().ArchivoBaseDatos = Archivo;
  OlvidarListasColumnas();
  ASSERT_NO_THROW(CrearConexionGlobal());
}
