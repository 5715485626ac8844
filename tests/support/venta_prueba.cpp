/*
 * Builds a small shop in the test database and puts a sale in progress on top of it. SetUp creates
 * the tables from the model documents, inserts the catalogue, customers, seller, operator and
 * promotion, and then copies the tables into memory. The sale object works over those memory
 * tables, so rows inserted in the database afterwards do not show up in them by themselves.
 * AgregarRenglon stands in for adding a product to the ticket, and the readers at the end fetch a
 * line's columns back by its number. TearDown destroys the sale first and then puts the
 * program-wide settings back.
 */
#include "tests/support/venta_prueba.h"
#include "data/globales_indices.h"

#include "data/globales_balanza.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "settings/udatosempresa.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"
#include "sync/umodelo.h"
#include "tools/nube-local/modelo.h"

#include <QCoreApplication>
#include <QTimeZone>

namespace {

// The tables the sale reads, created exactly as the synchronisation creates a missing table: the
// statement built from the cloud's model document, then the table's indexes.
const char* const kTablas[] = {"Productos",  "Productosextendido", "Clientes", "Vendedores",
                               "Operadores", "Promociones",        "Renglones"};

// An ASSERT leaves only this function, so the caller has to wrap the call to stop as well. After a
// failed creation the indexes are not attempted.
void CrearDesdeModelo(const QString& tabla) {
  const QString sql = Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla)));
  QString error;
  ASSERT_TRUE(EjecutarQuery(tabla, sql, error)) << error.toStdString();
  Modelo::CreaIndices(tabla);
}

// Everything is text because the values are pasted into the INSERT. Price, VAT and stock go in
// without quotes and so must be valid SQL numbers.
struct TProductoPrueba {
  const char* codigo;
  const char* nombre;
  const char* tipo;
  const char* precio;
  const char* iva;
  const char* stock;
  const char* fraccionado;
  const char* rg532923;
};

// The rows differ where a sale may behave differently: VAT of 10.5, 21 and 27, types P, S and U, a
// zero price on 400, and fractional quantities only on 500. Codes 100, 600 and 700 are also used
// by the options inserted in SetUp, so changing them here means changing them there.
const TProductoPrueba kProductos[] = {
    {"100", "GASEOSA COLA 500", "P", "10", "21", "10", "F", "T"},
    {"200", "YERBA 1KG", "P", "100", "10.5", "5", "F", "T"},
    {"300", "SERVICIO TECNICO", "S", "50", "21", "0", "F", "F"},
    {"400", "RUBRO VARIOS", "U", "0", "21", "0", "F", "F"},
    {"500", "QUESO POR KILO", "P", "20", "21", "3", "T", "F"},
    {"600", "PIZZA", "P", "15", "21", "100", "F", "F"},
    {"700", "VINO TINTO", "P", "10", "27", "50", "F", "T"},
};

}  // namespace

// The code fills the last three digits, so "100" ends in 000000000100. A code longer than three
// characters is not cut and would make the id too long.
QString EntornoVenta::IdProducto(const QString& Codigo) {
  return QStringLiteral("11111111-0000-0000-0000-000000000") + Codigo.rightJustified(3, QLatin1Char('0'));
}

// Pads like IdProducto but with another first group, so customer "1" ends in 000000000001 and
// cannot collide with a product.
QString EntornoVenta::IdCliente(const QString& Codigo) {
  return QStringLiteral("22222222-0000-0000-0000-000000000") + Codigo.rightJustified(3, QLatin1Char('0'));
}

::testing::AssertionResult CargarTablasVentaComoLaVentana(TMemTable& Operadores, TMemTable& Productos,
                                                         TMemTable& ProductosExtendido, TMemTable& Clientes,
                                                         TMemTable& Vendedores, TMemTable& Promociones,
                                                         TMemTable& tblRenglones) {
  // Each entry pairs a database table with its memory copy. Renglones is the only one opened
  // empty, since the lines of a ticket are added during the sale.
  const struct {
    const char* tabla;
    TMemTable* destino;
    bool cargar;
  } memoria[] = {{"Operadores", &Operadores, true},
                 {"Productos", &Productos, true},
                 {"Productosextendido", &ProductosExtendido, true},
                 {"Clientes", &Clientes, true},
                 {"Vendedores", &Vendedores, true},
                 {"Promociones", &Promociones, true},
                 {"Renglones", &tblRenglones, false}};
  Clientes.SetFilterCaseInsensitive(true);
  for (const auto& m : memoria) {
    // The structure has to exist before rows are loaded or the table is opened. The first one that
    // fails ends the whole load and is named in the failure.
    if (!CreaEstructura(QString::fromLatin1(m.tabla), *m.destino))
      return ::testing::AssertionFailure() << "sin estructura de " << m.tabla;
    if (m.cargar) CargarTablaEnMemoria(QString::fromLatin1(m.tabla), *m.destino);
    else m.destino->Open();
  }
  // Runs after the loop, when the product rows are in memory. AgregarRenglon later looks products
  // up through the ixsCodProducto index.
  IndexarProductosEnMemoria(Productos);
  return ::testing::AssertionSuccess();
}

// The order matters: database, clock and message hook first, then the settings, the tables and
// their rows, the memory copies, and the sale last.
void EntornoVenta::SetUp() {
  EntornoDatos::SetUp();
  AbrirBaseGlobal();
  CapturarLog();
  // Noon on 10 March 2026 in Buenos Aires falls inside the validity dates of the promotion
  // inserted below. Moving the clock out of 2026 would leave that promotion outside its dates.
  reloj = std::make_unique<TRelojFijo>(
      QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone(QByteArrayLiteral("America/Argentina/Buenos_Aires"))));
  // The request is stored before respuesta runs, so a test's callback already finds it in
  // mensajes. Without a callback the answer is the default button for the buttons offered.
  InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
    mensajes.push_back(s);
    return respuesta ? respuesta(s) : BotonPorDefecto(s.Botones);
  });

  // The program-wide values the sale reads, at the values of an ordinary Argentine shop.
  VersionParametros = 35;
  iCantidadDecimales = 2;
  bUsarPrecioNeto = false;
  sPais = QStringLiteral("Argentina");
  sCondicionIVA = QStringLiteral("Responsable Inscripto");
  SinPermisoStock = false;
  gbGrabarPSP = false;
  rMontoMaximoTicket = 0;
  HayOperadoresConCodigoSupervisor = false;
  OperadorEsSupervisor = false;
  bAgruparProductosIdenticos = false;
  // Zero makes AgregarRenglon mark its lines as tdNormal.
  TipoOperacion = 0;

  // Stops SetUp at the first table that could not be created, instead of running the inserts
  // against a missing one.
  for (const char* t : kTablas) ASSERT_NO_FATAL_FAILURE(CrearDesdeModelo(QString::fromLatin1(t)));

  // The quotes are part of the value, so the statements below use its placeholder without quotes
  // of their own.
  const QString empresa = QStringLiteral("'33333333-0000-0000-0000-000000000001'");
  // The barcode is 779 followed by the code, so product 200 gets 779200. The first arg call fills
  // %1 to %9 and leaves %10 for the second one.
  for (const TProductoPrueba& p : kProductos) {
    Ejecutar(QStringLiteral("INSERT INTO Productos (id, idempresa, scodproducto, sean, snombre, rpreciou, rporciva, "
                            "rporcdgr, rvalorimpinterno, rstock, rcostou, stipoproducto, bactivo, besfraccionado, "
                            "rtopedescuento, brg532923, idecimales, idfamilia, rcantunidadesporbulto) VALUES "
                            "('%1', %2, '%3', '779%3', '%4', %5, %6, 0, 0, %7, 1, '%8', 'T', '%9', 100, '%10', 0, "
                            "'44444444-0000-0000-0000-000000000001', 1)")
                 .arg(IdProducto(QString::fromLatin1(p.codigo)), empresa, QString::fromLatin1(p.codigo),
                      QString::fromLatin1(p.nombre), QString::fromLatin1(p.precio), QString::fromLatin1(p.iva),
                      QString::fromLatin1(p.stock), QString::fromLatin1(p.tipo), QString::fromLatin1(p.fraccionado))
                 .arg(QString::fromLatin1(p.rg532923)));
  }
  // A product with five barcodes, one whose name holds an apostrophe, and a supply ("I") that the
  // name search never offers.
  Ejecutar(QStringLiteral("UPDATE Productos SET sean = '7790000000805', sean2 = '7790000000812', sean3 = "
                          "'7790000000829', sean4 = '7790000000836', sean5 = '7790000000843' WHERE scodproducto = '100'"));
  // The doubled apostrophe is SQL escaping inside a literal; the stored name is MANI D'ORO. These
  // two products get no barcode, as their INSERT leaves that column out.
  const struct {
    const char* codigo;
    const char* nombre;
    const char* tipo;
  } extras[] = {{"800", "MANI D''ORO", "P"}, {"900", "INSUMO ORO", "I"}};
  for (const auto& p : extras)
    Ejecutar(QStringLiteral("INSERT INTO Productos (id, idempresa, scodproducto, snombre, rpreciou, rporciva, rporcdgr, "
                            "rvalorimpinterno, rstock, rcostou, stipoproducto, bactivo, besfraccionado, rtopedescuento, "
                            "brg532923, idecimales, idfamilia, rcantunidadesporbulto) VALUES ('%1', %2, '%3', '%4', 30, "
                            "21, 0, 0, 10, 1, '%5', 'T', 'F', 100, 'F', 0, '44444444-0000-0000-0000-000000000001', 1)")
                 .arg(IdProducto(QString::fromLatin1(p.codigo)), empresa, QString::fromLatin1(p.codigo),
                      QString::fromLatin1(p.nombre), QString::fromLatin1(p.tipo)));
  // The pizza has two options.
  for (const char* opcion : {"100", "700"})
    Ejecutar(QStringLiteral("INSERT INTO Productosextendido (id, idempresa, stipoextendido, idproducto, "
                            "idproductoextendido, rcantidad, bactivo) VALUES ('55555555-0000-0000-0000-000000000%1', "
                            "%2, 'O', '%3', '%4', 1, 'T')")
                 .arg(QString::fromLatin1(opcion), empresa, IdProducto(QString::fromLatin1(opcion)),
                      IdProducto(QStringLiteral("600"))));
  // Customer 1 is the one SetUp selects and customer 3 is the one the promotion refers to, so
  // those two codes have to stay.
  struct {
    const char* codigo;
    const char* nombre;
    const char* condicion;
  } const clientes[] = {{"1", "CONSUMIDOR FINAL", "Consumidor Final"},
                        {"2", "PEREZ JUAN", "No Categorizado"},
                        {"3", "COMERCIAL SUR SA", "Responsable Inscripto"}};
  for (const auto& c : clientes)
    Ejecutar(QStringLiteral("INSERT INTO Clientes (id, idempresa, scodcliente, srazonsocial, scondicioniva, bactivo, "
                            "rtopedescuento, rcoeficientedgr) VALUES ('%1', %2, '%3', '%4', '%5', 'T', 100, 1)")
                 .arg(IdCliente(QString::fromLatin1(c.codigo)), empresa, QString::fromLatin1(c.codigo),
                      QString::fromLatin1(c.nombre), QString::fromLatin1(c.condicion)));
  // This is the only seller, so Vendedores.First() below can only land on it.
  Ejecutar(QStringLiteral("INSERT INTO Vendedores (id, idempresa, scodvendedor, sapellido, snombre, bactivo) VALUES "
                          "('66666666-0000-0000-0000-000000000001', %1, '1', 'GOMEZ', 'ANA', 'T')")
               .arg(empresa));
  Ejecutar(QStringLiteral("INSERT INTO Operadores (id, idempresa, soperador, snombre, rtopedescuento) VALUES "
                          "('77777777-0000-0000-0000-000000000001', %1, 'admin', 'ADMIN', 100)")
               .arg(empresa));
  // The condition holds the id of customer 3, with a percentage of 5. SetUp selects customer 1, so
  // a test that wants this promotion has to call ElegirCliente with "3" first.
  Ejecutar(QStringLiteral("INSERT INTO Promociones (id, idempresa, sdescripcion, sleyendaticket, itipo, bactivo, "
                          "fvigenciadesde, fvigenciahasta, cond1itiporef, cond1idref, bonif1rporcentaje) VALUES "
                          "('88888888-0000-0000-0000-000000000001', %1, 'DESCUENTO CLIENTE', 'DTO CLIENTE', 0, 'T', "
                          "'2026-01-01T00:00:00.000Z', '2026-12-31T00:00:00.000Z', 0, '%2', 5)")
               .arg(empresa, IdCliente(QStringLiteral("3"))));

  // Comes after the last INSERT, because the memory tables take their rows from the database at
  // this moment.
  ASSERT_TRUE(CargarTablasVentaComoLaVentana(Operadores, Productos, ProductosExtendido, Clientes, Vendedores,
                                             Promociones, tblRenglones));
  // Customer and seller are positioned before the sale is built over these tables.
  ElegirCliente(QStringLiteral("1"));
  Vendedores.First();

  venta = std::make_unique<TVentaEnCurso>(
      TTablasVenta{Productos, Clientes, Vendedores, Operadores, Promociones, ProductosExtendido, tblRenglones});
  // Drops what the preparation logged, so a test reads only the entries of its own actions.
  Log().Limpiar();
}

// The sale goes first, and events still waiting are then delivered while the clock and the
// database are in place.
void EntornoVenta::TearDown() {
  venta.reset();
  Procesar();
  reloj.reset();
  // These variables outlive the fixture, so a value changed by one test would otherwise carry over
  // into the next.
  SinPermisoStock = false;
  gbGrabarPSP = false;
  rMontoMaximoTicket = 0;
  HayOperadoresConCodigoSupervisor = false;
  OperadorEsSupervisor = false;
  bAgruparProductosIdenticos = false;
  bUsarPrecioNeto = false;
  iCantidadDecimales = 2;
  TipoOperacion = 0;
  VersionParametros = 0;
  sPais.clear();
  sCondicionIVA.clear();
  EntornoDatos::TearDown();
}

// Moves the cursor of Clientes to that customer. An unknown code is a fatal failure, but it
// returns only from this method and the calling test goes on unless it checks.
void EntornoVenta::ElegirCliente(const QString& Codigo) {
  ASSERT_TRUE(Clientes.Locate(QStringLiteral("sCodCliente"), Codigo)) << Codigo.toStdString();
}

// Writes the line twice, as a row of tblRenglones and as the sale's own line object, tied together
// by one number. An unknown code marks the test as failed and gives nullptr, so a caller must not
// use the result unchecked.
TRengVentas* EntornoVenta::AgregarRenglon(const QString& Codigo, Currency Cantidad, Currency Precio) {
  // FindKey also moves the cursor, and the two lambdas below read from the row it stops on.
  // Nothing in between may move Productos.
  if (!Productos.FindKey(QStringLiteral("ixsCodProducto"), Codigo)) {
    ADD_FAILURE() << "no product " << Codigo.toStdString();
    return nullptr;
  }
  auto moneda = [this](const char* c) {
    return Currency::DesdeDouble(Productos.FieldByName(QString::fromLatin1(c)).AsFloat());
  };
  auto texto = [this](const char* c) { return Productos.FieldByName(QString::fromLatin1(c)).AsString(); };
  // The same number becomes idRenglon, part of the object's name and RecordCurrent. IrAFila relies
  // on that match to find the row again.
  const int numero = ++venta->ContadorRenglones;
  // A zero price means the catalogue's: product 100 sells at 10 when Precio is zero and at 8 when
  // Precio is 8.
  const Currency precio = Precio.EsCero() ? moneda("rPrecioU") : Precio;
  tblRenglones.Append();
  tblRenglones.FieldByName("idRenglon").SetValue(numero);
  tblRenglones.FieldByName("idProducto").SetValue(texto("id"));
  tblRenglones.FieldByName("idFamilia").SetValue(texto("idFamilia"));
  tblRenglones.FieldByName("sCodProducto").SetValue(texto("sCodProducto"));
  tblRenglones.FieldByName("sTipoProducto").SetValue(texto("sTipoProducto"));
  tblRenglones.FieldByName("sNombre").SetValue(texto("sNombre"));
  tblRenglones.FieldByName("sEan").SetValue(texto("sEan"));
  tblRenglones.FieldByName("rCantidad").SetValue(Cantidad.ADouble());
  tblRenglones.FieldByName("rPrecioU").SetValue(precio.ADouble());
  tblRenglones.FieldByName("rPorcIVA").SetValue(moneda("rPorcIVA").ADouble());
  tblRenglones.FieldByName("rPorcDGR").SetValue(moneda("rPorcDGR").ADouble());
  tblRenglones.FieldByName("rStock").SetValue(moneda("rStock").ADouble());
  tblRenglones.FieldByName("rCostoU").SetValue(moneda("rCostoU").ADouble());
  tblRenglones.FieldByName("rValorImpInterno").SetValue(moneda("rValorImpInterno").ADouble());
  tblRenglones.FieldByName("__TieneOpcionales").SetValue(Productos.FieldByName("__TieneOpcionales").AsInteger());
  tblRenglones.FieldByName("__TieneRG532923").SetValue(Productos.FieldByName("__TieneRG532923").AsInteger());
  tblRenglones.FieldByName("__bIVAExento").SetValue(QStringLiteral("F"));
  // The row is posted before the line object is created and recalculated, so it is already in the
  // table when they run.
  tblRenglones.Post();

  TRengVentas* r = venta->CrearRenglon(TVentaEnCurso::NombreRenglon(QString::number(numero)), true, false, true, true);
  r->SetEsFraccionado(texto("bEsFraccionado") == QLatin1String("T"));
  r->sFamilia = texto("idFamilia");
  // Takes the catalogue price even when the caller gave another. With Precio 8 for product 100 the
  // row holds 8 and this field holds 10.
  r->PrecioUnitSinPromocion = moneda("rPrecioU");
  r->RecordCurrent = numero;
  // Type U, such as product 400, gets a zero limit whatever its row says; the others take the
  // column, which is 100 throughout this catalogue.
  r->TopeDescuento = texto("sTipoProducto") == QLatin1String("U") ? Currency() : moneda("rTopeDescuento");
  r->UnidadesPorBulto = moneda("rCantUnidadesPorBulto");
  r->SetImpuestoInterno(moneda("rValorImpInterno"));
  r->idProducto = texto("id");
  r->TopeDescuentoPromociones = r->TopDiscount;
  // TipoOperacion is read here, once per line, so a test has to set it before adding the line: 1
  // gives tdDevolver, 2 gives tdAgregar and other values tdNormal.
  r->Devolucion = TipoOperacion == 1   ? TTipoDevolucion::tdDevolver
                  : TipoOperacion == 2 ? TTipoDevolucion::tdAgregar
                                       : TTipoDevolucion::tdNormal;
  (void)r->TieneOpcionales();
  // Comes last, once quantity, price, taxes and limits are in place.
  r->Recalcular();
  return r;
}

// Finds the row through the number AgregarRenglon stored on both sides and leaves the cursor
// there.
void EntornoVenta::IrAFila(const TRengVentas& Renglon) {
  ASSERT_TRUE(tblRenglones.Locate(QStringLiteral("idRenglon"), Renglon.RecordCurrent)) << Renglon.RecordCurrent;
}

// Moves the current row of tblRenglones as a side effect. The column is read as a floating-point
// number, and a value halfway between two amounts rounds away from zero.
Currency EntornoVenta::Columna(const TRengVentas& Renglon, const QString& Nombre) {
  IrAFila(Renglon);
  return Currency::DesdeDouble(tblRenglones.FieldByName(Nombre).AsFloat(), TRedondeo::MitadLejosDeCero);
}

// Moves the cursor just as Columna does, but gives the field as text with no rounding.
QString EntornoVenta::Texto(const TRengVentas& Renglon, const QString& Nombre) {
  IrAFila(Renglon);
  return tblRenglones.FieldByName(Nombre).AsString();
}

// Delivers the events already posted and then handles what is pending. It does not wait for later
// ones, so a timer that is not yet due will not fire here.
void EntornoVenta::Procesar() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}
