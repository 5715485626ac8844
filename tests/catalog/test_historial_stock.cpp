// The stock history of one product on the demo account's encrypted database: the rows each kind
// of document gives and those it must not, the running balance from the snapshot and from the
// last inventory, the filter that keeps the balances, and a purchase marked for upload that the
// next upload sends to the cloud's stand-in, also when one of its statements fails.
#include "catalog/uhistorialstock.h"
#include "platform/json.h"
#include "platform/sqlbd_pruebas.h"
#include "sync/usubida.h"
#include "tests/support/historial_stock_prueba.h"

#include <QUrl>

namespace {

// Works on the documents that the base fixture's helpers write. Each test adds its documents,
// loads the history into one memory table and compares whole columns of it.
class HistorialStock : public EntornoHistorialStock {
protected:
  // Disarms the provoked write failure before the base class cleans up, so a test that stops
  // halfway cannot pass it on to later writes.
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    EntornoHistorialStock::TearDown();
  }
  // The history from the first stock day, or from the last inventory.
  void Cargar(bool DesdeInventario = false) {
    // The last inventory is read again on each load, so documents added between two loads count.
    // The first day is already a quoted SQL text, and the counted quantity is passed along with
    // the flag that says whether to start from it.
    const TUltimoInventario inv = LeerUltimoInventario(kIdProducto);
    CargarHistorialStock(historial, kIdProducto, PrimerDiaDeStock(DesdeInventario, inv), DesdeInventario, inv.Cantidad);
  }
  // Asks the API how many rows of a resource have that value in that field. A reply that is not a
  // JSON array gives -1, so an error is not taken for zero rows. Valor goes into the filter as it
  // is and must not hold double quotes.
  int EnNube(const QString& Recurso, const QString& Campo, const QString& Valor) {
    QString datos;
    ObtenerDatosDesdeApi(
        Recurso + "?filter=" + QUrl::toPercentEncoding("{\"where\":{\"" + Campo + "\":\"" + Valor + "\"}}"), datos);
    TJsonDocumento d;
    if (!JsonParsear(datos.toUtf8(), d) || !d.IsArray()) return -1;
    return int(d.Size());
  }
  // One table serves all the loads of a test, so a filter set on it is still there at the next
  // load.
  TMemTable historial;
};

TEST_F(HistorialStock, ElSaldoUnaVentaYUnaCompraDanDiezOchoTrece) {
  EXPECT_EQ(PrimerDiaDeStockISO(), "'" + QString::fromLatin1(kD) + "'");
  // The default sale takes out 2 and the default purchase brings in 5, hence 10, 8 and 13.
  Saldo(10);
  Venta({});
  Compra({});
  // None of these moved this product's stock in this deposit since the first stock day.
  Compra({.Cantidades = {4}, .AfectarStock = "F"});
  Venta({.Cantidad = 3, .Deposito = 2});
  // Loaded before the first stock day, as is the snapshot of 99 below. The snapshot of 77 has the
  // right day but belongs to deposit 2.
  Venta({.Cantidad = 9, .Carga = "2026-01-20T12:00:00.000Z"});
  Saldo(99, "2026-01-01T00:00:00.000Z");
  Saldo(77, QString::fromLatin1(kD), 2);
  ASSERT_NO_THROW(Cargar());
  EXPECT_EQ(Textos(historial, "Descripcion"),
            QStringList({"SALDO DE STOCK", "Venta: FCB 0005-00000120", "Compra: CCA 0003-00000077"}));
  EXPECT_EQ(Textos(historial, "Tipo"), QStringList({"SALDO", "FCB", "CCA"}));
  EXPECT_EQ(Textos(historial, "Tabla"), QStringList({"Saldo Stock", "VentasItems", "ComprasItems"}));
  EXPECT_EQ(Textos(historial, "Operador"), QStringList({"SALDO", "cajero", "admin"}));
  EXPECT_EQ(Textos(historial, "Encontrado"), QStringList({"no", "no", "no"}));
  EXPECT_EQ(Numeros(historial, "Cantidad"), QList<double>({10, -2, 5}));
  EXPECT_EQ(Numeros(historial, "Acumulado"), QList<double>({10, 8, 13}));
  // The moments in local time, the document's as day/month/year.
  const QDateTime venta = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC).toLocalTime();
  // The expected text is worked out through toLocalTime, so the test holds in any time zone.
  EXPECT_EQ(Textos(historial, "Fecha")[1], venta.toString("dd/MM/yyyy HH:mm:ss"));
  EXPECT_EQ(Textos(historial, "Carga")[1], venta.toString("yyyy-MM-dd HH:mm:ss"));
}

TEST_F(HistorialStock, UnaVentaAnuladaSaleYVuelve) {
  Saldo(10);
  // One document gives two rows, -2 when it was loaded and +2 when it was cancelled, each with its
  // own operator, and the balance returns to 10.
  Venta({.Anulacion = "2026-03-03T09:00:00.000Z"});
  ASSERT_NO_THROW(Cargar());
  EXPECT_EQ(Textos(historial, "Descripcion"),
            QStringList({"SALDO DE STOCK", "Venta: FCB 0005-00000120", "Venta: (Anulacion) FCB 0005-00000120"}));
  EXPECT_EQ(Numeros(historial, "Cantidad"), QList<double>({10, -2, 2}));
  EXPECT_EQ(Numeros(historial, "Acumulado"), QList<double>({10, 8, 10}));
  EXPECT_EQ(Textos(historial, "Operador"), QStringList({"SALDO", "cajero", "supervisor"}));
}

TEST_F(HistorialStock, ElUltimoInventarioEsElPuntoDePartida) {
  // Without one there is no box to tick, and the date is empty.
  TUltimoInventario nada = LeerUltimoInventario(kIdProducto);
  EXPECT_FALSE(nada.Hay());
  EXPECT_EQ(nada.Fecha, "''");
  // Asking to start from the inventory when there is none falls back to the first stock day, so
  // the empty date never reaches the statement.
  EXPECT_EQ(PrimerDiaDeStock(true, nada), PrimerDiaDeStockISO());

  Saldo(10);
  Venta({.Carga = "2026-03-01T12:00:00.000Z"});
  // The arguments are the counted quantity, what the count moved, and when. The later of the two
  // inventories must win, with its 7.
  Inventario(5, -3, "2026-03-04T10:00:00.000Z");
  Inventario(7, -1, "2026-03-05T10:00:00.000Z");
  Venta({.Cantidad = 2, .Carga = "2026-03-06T12:00:00.000Z"});
  const TUltimoInventario inv = LeerUltimoInventario(kIdProducto);
  ASSERT_TRUE(inv.Hay());
  EXPECT_EQ(inv.Cantidad, 7);
  EXPECT_EQ(inv.Fecha, "'2026-03-05T10:00:00.000Z'");

  // From the count: its line takes the counted 7, whatever it moved, and the later sale adds to it.
  ASSERT_NO_THROW(Cargar(true));
  EXPECT_EQ(Textos(historial, "Descripcion"), QStringList({"Inventario:  0001-00000009", "Venta: FCB 0005-00000120"}));
  EXPECT_EQ(Numeros(historial, "Cantidad"), QList<double>({-1, -2}));
  // The inventory's own row opens the list, so its date is included in the range. Its balance is
  // the counted 7 and not its -1, and the sale of 2 leaves 5.
  EXPECT_EQ(Numeros(historial, "Acumulado"), QList<double>({7, 5}));

  // From the first stock day every document counts, the inventories with what they moved.
  ASSERT_NO_THROW(Cargar(false));
  // 10 - 2 - 3 - 1 - 2: the counted 5 and 7 play no part here, only the movements do.
  EXPECT_EQ(Numeros(historial, "Acumulado"), QList<double>({10, 8, 5, 4, 2}));
}

TEST_F(HistorialStock, UnConteoEnCeroEmpiezaEnCero) {
  Saldo(5);
  // A count of zero is a valid start and must not be taken for having no inventory: the balance
  // starts at 0, not at the -5 that the row moved, and the next document brings it to 1.
  Inventario(0, -5, "2026-03-05T10:00:00.000Z");
  Venta({.Cantidad = 1, .Carga = "2026-03-06T12:00:00.000Z", .Tipo = "NCB", .Aplic = 1});
  ASSERT_NO_THROW(Cargar(true));
  EXPECT_EQ(Numeros(historial, "Cantidad"), QList<double>({-5, 1}));
  EXPECT_EQ(Numeros(historial, "Acumulado"), QList<double>({0, 1}));
}

TEST_F(HistorialStock, ElFiltroConservaLosSaldos) {
  Saldo(10);
  Venta({});
  Compra({});
  Venta({.Cantidad = 1, .Carga = "2026-03-04T12:00:00.000Z", .Tipo = "NCB", .Aplic = 1});
  ASSERT_NO_THROW(Cargar());
  // The balances over all the rows, fixed before filtering, so the values checked below can be
  // traced back to them.
  ASSERT_EQ(Numeros(historial, "Acumulado"), QList<double>({10, 8, 13, 14}));
  // The match ignores case and finds a part of the text. The rows left keep 8 and 14; a balance
  // summed over the visible rows alone would give -2 and -1.
  FiltrarHistorial(historial, "Descripcion", "vENTA");
  EXPECT_EQ(Textos(historial, "Tipo"), QStringList({"FCB", "NCB"}));
  EXPECT_EQ(Numeros(historial, "Acumulado"), QList<double>({8, 14}));
  // After filtering, the cursor stands on the first visible row.
  EXPECT_EQ(historial.RecNo(), 0);
  FiltrarHistorial(historial, "Tipo", "cca");
  EXPECT_EQ(Numeros(historial, "Acumulado"), QList<double>({13}));
  // A quote in the text is a text, not the end of one.
  EXPECT_NO_THROW(FiltrarHistorial(historial, "Descripcion", "o'brien"));
  EXPECT_EQ(historial.RecordCount(), 0);
  // An empty text removes the filter and brings back the four rows.
  FiltrarHistorial(historial, "Descripcion", "");
  EXPECT_EQ(historial.RecordCount(), 4);
  // Loading again under a filter still computes the balance over every row.
  FiltrarHistorial(historial, "Descripcion", "compra");
  ASSERT_NO_THROW(Cargar());
  // The filter stays in force through the load, yet the purchase shows 13, the balance after the
  // hidden rows, and not its own 5.
  EXPECT_EQ(Numeros(historial, "Acumulado"), QList<double>({13}));
}

TEST_F(HistorialStock, UnProductoConComillasNoCambiaLaSentencia) {
  Saldo(10);
  const TUltimoInventario inv = LeerUltimoInventario("x' OR '1'='1");
  EXPECT_FALSE(inv.Hay());
  // The snapshot of the real product must not appear: the id is compared whole, quotes included,
  // and matches nothing.
  ASSERT_NO_THROW(CargarHistorialStock(historial, "x' OR '1'='1", PrimerDiaDeStockISO(), false, inv.Cantidad));
  EXPECT_EQ(historial.RecordCount(), 0);
}

TEST_F(HistorialStock, SoloLasLineasDeVentasComprasYMovimientosSeMarcan) {
  const struct {
    const char* Tabla;
    QStringList Errores;
  } casos[] = {
      {"VentasItems", {"Error en Ventas: ", "Error en VentasItems: ", "Error en VentasStock: "}},
      {"ventasitems", {"Error en Ventas: ", "Error en VentasItems: ", "Error en VentasStock: "}},
      {"ComprasItems", {"Error en Compras: ", "Error en ComprasItems: "}},
      {"MovStockItems", {"Error en MOVSTOCK: ", "Error en MovstockItems: "}},
      {"Saldo Stock", {}},
      {"VentasStock", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Tabla);
    QStringList errores;
    // The name of the table decides which statements come out and in which order, the header
    // before its lines. Case does not matter, and tables that cannot be marked from give an empty
    // list.
    for (const TSentenciaMarcaSubida& s : SentenciasMarcarParaSubir(c.Tabla, "a'b")) {
      errores << s.TextoError;
      // Every statement, the header's too, finds its rows through the id of the history line, with
      // the quote doubled.
      EXPECT_TRUE(s.Sql.contains("where id='a''b')")) << s.Sql.toStdString();
    }
    EXPECT_EQ(errores, c.Errores);
  }
}

TEST_F(HistorialStock, UnaCompraMarcadaSeSubeEnteraEnLaProximaSincronizacion) {
  Saldo(10);
  // Two lines in one purchase, so that marking from one of them can be seen to reach the other.
  // The second purchase is the control that must stay unmarked.
  const QString compra = Compra({.Cantidades = {5, 2}});
  const QString otra = Compra({.Carga = "2026-03-03T12:00:00.000Z"});
  ASSERT_NO_THROW(Cargar());
  // The snapshot, the two lines of the first purchase and the one of the second.
  ASSERT_EQ(historial.RecordCount(), 4);
  ASSERT_TRUE(historial.Locate("Tabla", "ComprasItems"));
  EXPECT_EQ(MarcarParaSubir(SentenciasMarcarParaSubir(historial.FieldByName("Tabla").AsString(),
                                                      historial.FieldByName("uuid").AsString())),
            QStringList());
  // An empty UpdatedOn is what marks a row for upload. From a single line, the header and both
  // lines end up marked.
  EXPECT_TRUE(Valor("SELECT UpdatedOn FROM Compras WHERE id=" + Q(compra)).isNull());
  EXPECT_EQ(Valor("SELECT count(*) FROM ComprasItems WHERE UpdatedOn IS NULL AND idCompra=" + Q(compra)).toInt(), 2);
  EXPECT_FALSE(Valor("SELECT UpdatedOn FROM Compras WHERE id=" + Q(otra)).isNull());
  EXPECT_EQ(Valor("SELECT count(*) FROM ComprasItems WHERE UpdatedOn IS NULL AND idCompra=" + Q(otra)).toInt(), 0);

  ASSERT_TRUE(CargarTablaEnApi("Compras"));
  ASSERT_TRUE(CargarTablaEnApi("ComprasItems"));
  EXPECT_EQ(EnNube("Compras", "id", compra), 1);
  EXPECT_EQ(EnNube("ComprasItems", "idcompra", compra), 2);
  EXPECT_EQ(EnNube("Compras", "id", otra), 0);
  // Once uploaded, the rows no longer count as waiting, so another upload would not send them
  // again.
  EXPECT_EQ(ContarFilasParaSubir("Compras"), 0);
  EXPECT_EQ(ContarFilasParaSubir("ComprasItems"), 0);
}

TEST_F(HistorialStock, UnaSentenciaFallidaNoDetieneLaSiguiente) {
  const QString compra = Compra({.Cantidades = {5, 2}});
  const QString linea = Valor("SELECT id FROM ComprasItems WHERE idNumLinea=1 AND idCompra=" + Q(compra)).toString();
  // Makes the first write fail, which is the one for the header.
  PruebasSQL::ArmarFalloEscritura(1);
  const QStringList errores = MarcarParaSubir(SentenciasMarcarParaSubir("ComprasItems", linea));
  PruebasSQL::DesarmarFalloEscritura();
  ASSERT_EQ(errores.size(), 1);
  EXPECT_TRUE(errores[0].startsWith("Error en Compras: ")) << errores[0].toStdString();
  EXPECT_TRUE(errores[0].contains(PruebasSQL::kFalloEscrituraProvocado)) << errores[0].toStdString();
  // The header keeps its stamp because its statement failed, while the one for the lines still ran
  // and marked both.
  EXPECT_FALSE(Valor("SELECT UpdatedOn FROM Compras WHERE id=" + Q(compra)).isNull());
  EXPECT_EQ(Valor("SELECT count(*) FROM ComprasItems WHERE UpdatedOn IS NULL AND idCompra=" + Q(compra)).toInt(), 2);
}

}  // namespace
