/*
 * Takes a sale line from the product table to the stored order and back to the test. Linea copies
 * a product into tblRenglones and creates the sale's line for it, EscribirEnMesa hands that line
 * to the order store, and Filas, Contar and Valor read the outcome with SQL. The row number in
 * RecordCurrent links a line to its row, so the helpers locate the row by it instead of trusting
 * the cursor.
 */
#include "tests/support/pedidos_prueba.h"

#include "data/globales_esquema.h"
#include "data/globales_memoria.h"
#include "data/utabla.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "sync/umodelo.h"
#include "tools/nube-local/modelo.h"

void EntornoPedidos::SetUp() {
  EntornoVenta::SetUp();
  if (HasFatalFailure()) return;
  // The tables must exist before ActualizarEstructuraBD runs, since it is what brings them up to
  // date.
  for (const char* t : {"Pedidos", "Pedidositems", "Pedidosstock"}) {
    const QString tabla = QString::fromLatin1(t);
    const QString sql = Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla)));
    QString error;
    ASSERT_TRUE(EjecutarQuery(tabla, sql, error)) << error.toStdString();
    Modelo::CreaIndices(tabla);
  }
  ActualizarEstructuraBD();
  OlvidarListasColumnas();
  // Messages, and the log at the end, are emptied so that a test sees only what it caused itself.
  mensajes.clear();
  idEmpresa = QStringLiteral("33333333-0000-0000-0000-000000000001");
  pedidos = std::make_unique<TPedidosVenta>(*venta, &vista);
  Log().Limpiar();
}

void EntornoPedidos::TearDown() {
  pedidos.reset();
  OlvidarListasColumnas();
  EntornoVenta::TearDown();
}

// FindKey leaves Productos on the product found, and both lambdas read from that current row, so
// nothing may move the table before the last copy. An unknown code marks the test as failed
// without stopping it and gives nullptr.
TRengVentas* EntornoPedidos::Linea(const QString& Codigo, double Cantidad) {
  if (!Productos.FindKey(QStringLiteral("ixsCodProducto"), Codigo)) {
    ADD_FAILURE() << "no product " << Codigo.toStdString();
    return nullptr;
  }
  auto texto = [this](const char* c) { return Productos.FieldByName(QString::fromLatin1(c)).AsString(); };
  auto numero = [this](const char* c) { return Productos.FieldByName(QString::fromLatin1(c)).AsFloat(); };
  const int n = ++venta->ContadorRenglones;
  const double precio = numero("rPrecioU");
  tblRenglones.Append();
  tblRenglones.FieldByName("idRenglon").SetValue(n);
  tblRenglones.FieldByName("idProducto").SetValue(texto("id"));
  for (const char* c : {"idFamilia", "sCodProducto", "sTipoProducto", "sNombre", "sEan"})
    tblRenglones.FieldByName(QString::fromLatin1(c)).SetValue(texto(c));
  tblRenglones.FieldByName("rCantidad").SetValue(Cantidad);
  tblRenglones.FieldByName("rPrecioU").SetValue(precio);
  tblRenglones.FieldByName("rPorcIVA").SetValue(numero("rPorcIVA"));
  tblRenglones.FieldByName("rPorcDGR").SetValue(0.0);
  tblRenglones.FieldByName("rStock").SetValue(numero("rStock"));
  tblRenglones.FieldByName("rCostoU").SetValue(numero("rCostoU"));
  tblRenglones.FieldByName("rDescuentos").SetValue(0.0);
  tblRenglones.FieldByName("__TieneOpcionales").SetValue(Productos.FieldByName("__TieneOpcionales").AsInteger());
  tblRenglones.Post();
  const QString id = texto("id");
  // With grouping on, the name comes from the product's id, so two lines of one product ask for
  // the same name; with it off, the third line is named from "3". RecordCurrent is the row number
  // in both cases.
  TRengVentas* r = venta->CrearRenglon(TVentaEnCurso::NombreRenglon(bAgruparProductosIdenticos ? id : QString::number(n)),
                                       true, false, true, true);
  r->RecordCurrent = n;
  r->idProducto = id;
  r->Recalcular();
  (void)tblRenglones.Locate(QStringLiteral("idRenglon"), n);
  return r;
}

// The prefix leaves three characters of the id open, so the code must have exactly three: "100"
// gives 55555555-0000-0000-0000-000000000100.
QString EntornoPedidos::IdOpcion(const QString& CodigoOpcion) {
  return QStringLiteral("55555555-0000-0000-0000-000000000") + CodigoOpcion;
}

// The option always carries the id of product 600, whatever line it is added to, so the line
// should be one of that product. The line owns the option.
void EntornoPedidos::AgregarOpcion(TRengVentas& L, const QString& CodigoOpcion, double Cantidad) {
  L.Opcionales.push_back(std::make_unique<TProductoOpcional>(QStringLiteral("OPCION ") + CodigoOpcion, IdOpcion(CodigoOpcion),
                                                             IdProducto(QStringLiteral("600")), Cantidad, QStringLiteral("P"),
                                                             QString(), QString(), QString(), 0, 0));
}

void EntornoPedidos::EscribirEnMesa(TRengVentas& L, int Mesa) {
  // The row is located again after the header is written, so that the item call finds the line's
  // row current wherever the first call left the cursor. A failed ASSERT leaves only this helper,
  // not the test that called it.
  ASSERT_TRUE(tblRenglones.Locate(QStringLiteral("idRenglon"), L.RecordCurrent));
  pedidos->CrearPedidoDeMesa(Mesa, 4);
  ASSERT_TRUE(tblRenglones.Locate(QStringLiteral("idRenglon"), L.RecordCurrent));
  pedidos->CrearPedidoItemDeMesa(L.idProducto, L.RecordCurrent, Mesa);
}

// A failed query marks the test as failed but still returns a table, never null.
std::unique_ptr<TMemTable> EntornoPedidos::Filas(const QString& Sql) {
  auto t = std::make_unique<TMemTable>();
  QString error;
  EXPECT_TRUE(CargarQueryDesdeFS(Sql, *t, &error)) << error.toStdString();
  return t;
}

int EntornoPedidos::Contar(const QString& Tabla, const QString& Donde) {
  return int(ObtenerValorTablaIntDesdeFS(QStringLiteral("count(1)"), Tabla, Donde));
}

QString EntornoPedidos::Valor(const QString& Sql) { return ObtenerValorQueryDesdeFS(Sql).toString(); }

void EntornoPedidos::QuitarColumnasOpcionales() {
  const struct {
    const char* tabla;
    const char* columna;
  } columnas[] = {{"Pedidos", "iOrigen"},      {"Pedidos", "iTipoPago"},      {"Pedidos", "idDelivery"},
                  {"Pedidos", "iComensales"},  {"PedidosItems", "iCuenta"}, {"PedidosItems", "iCantidadImpreso"}};
  // Both sides are lowercased because text comparison minds case where SQLite's table names do
  // not: "PedidosItems" here is the table created as "Pedidositems". The pattern also finds
  // indexes over several columns that mention this one.
  for (const auto& c : columnas) {
    const QString tabla = QString::fromLatin1(c.tabla), columna = QString::fromLatin1(c.columna);
    // The column's own indexes go first: SQLite refuses to drop an indexed column.
    auto indices = Filas(QStringLiteral("select name from sqlite_master where type='index' and lower(tbl_name)=") + QuotedStr(tabla.toLower()) +
                         QStringLiteral(" and lower(sql) like ") + QuotedStr(QStringLiteral("%") + columna.toLower() + QStringLiteral("%")));
    // The names were already copied into memory, so dropping indexes does not disturb the list
    // being walked.
    for (indices->First(); !indices->Eof(); indices->Next())
      Ejecutar(QStringLiteral("DROP INDEX \"%1\"").arg(indices->FieldByName("name").AsString()));
    Ejecutar(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(tabla, columna));
  }
  // Without this the order store could go on using columns that have just been dropped.
  OlvidarListasColumnas();
}

// The order store is kept, so a test can write an order, empty the sale and load the order back
// through the same object.
void EntornoPedidos::VaciarVenta() {
  venta->Reiniciar();
  Procesar();
  venta->NumeroMesaActual = 0;
}
