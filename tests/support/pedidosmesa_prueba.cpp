/*
 * Prepares the database, routes and recording window that table-order tests run against, and
 * builds the JSON bodies they post. A request reaches the routes, which change the order tables
 * and call the window, where Anotar logs the call under a mutex. Tests then compare that log with
 * the stored state, read back through Mesa, Foto, Contar and Valor. The window must be installed
 * after the base SetUp and removed before the base TearDown.
 */
#include "tests/support/pedidosmesa_prueba.h"

#include "data/globales.h"
#include "data/utabla.h"
#include "httpapi/uhttppedidos.h"
#include "httpapi/uhttppedidosmesa.h"
#include "settings/udatosempresa.h"
#include "tools/nube-local/modelo.h"
#include "sync/umodelo.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>
#include <gtest/gtest.h>

QStringList TVentanaMesasGrabadora::Llamadas() const {
  // The list is copied while the lock is held, so a test can inspect it while other threads go on
  // recording.
  QMutexLocker l(&m_mutex);
  return m_llamadas;
}

// Only the list is emptied; the count of calls made off the main thread runs on for the window's
// whole life.
void TVentanaMesasGrabadora::Limpiar() {
  QMutexLocker l(&m_mutex);
  m_llamadas.clear();
}

int TVentanaMesasGrabadora::FueraDelHiloPrincipal() const {
  QMutexLocker l(&m_mutex);
  return m_fuera;
}

void TVentanaMesasGrabadora::Anotar(const QString& Llamada) {
  QMutexLocker l(&m_mutex);
  m_llamadas << Llamada;
  // The main thread is taken to be the one the application object lives in, so a QCoreApplication
  // must exist before any call is recorded.
  if (QThread::currentThread() != QCoreApplication::instance()->thread()) ++m_fuera;
}

void EntornoPedidosMesa::SetUp() {
  EntornoApi::SetUp();
  if (HasFatalFailure()) return;
  for (const char* t : {"Pedidos", "Pedidositems", "Pedidosstock", "Clientes"}) {
    const QString tabla = QString::fromLatin1(t);
    const QString sql = Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla)));
    QString error;
    ASSERT_TRUE(EjecutarQuery(tabla, sql, error)) << error.toStdString();
    Modelo::CreaIndices(tabla);
  }
  OlvidarListasColumnas();
  // Matches the sCodCliente '1' of the c-generico row below; c-otro gives tests a customer that is
  // not the generic one.
  idClienteGenerico = 1;
  Ejecutar(QStringLiteral("INSERT INTO Clientes (id, sCodCliente, sRazonSocial, bActivo) VALUES "
                          "('c-generico', '1', 'Consumidor Final', 'T'), ('c-otro', '2', 'Otro', 'T')"));
  InstalarRutasPedidosMesaHTTP(Rutas());
  InstalarRutasPedidosHTTP(Rutas());
  Ventana = std::make_shared<TVentanaMesasGrabadora>();
  InstalarVentanaPrincipalHTTP(Ventana);
}

void EntornoPedidosMesa::TearDown() {
  // Uninstalled first, so that the routes have no window to call while the rest of the fixture is
  // taken down.
  InstalarVentanaPrincipalHTTP(nullptr);
  Ventana.reset();
  OlvidarListasColumnas();
  EntornoApi::TearDown();
}

TJsonDocumento EntornoPedidosMesa::Json(const TRespuestaHttp& r) {
  TJsonDocumento d;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
  // return a document.
  EXPECT_TRUE(JsonParsear(r.Cuerpo, d)) << r.Cuerpo.constData();
  return d;
}

QString EntornoPedidosMesa::Valor(const QString& Sql) {
  const QVariant v = ObtenerValorQueryDesdeFS(Sql);
  // The marker keeps a NULL column distinct from an empty string in comparisons.
  return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

int EntornoPedidosMesa::Contar(const QString& Tabla, const QString& Donde) {
  // Donde is pasted in as raw SQL without the word WHERE; when empty, the whole table is counted.
  return ObtenerValorQueryDesdeFS(QStringLiteral("SELECT count(*) FROM ") + Tabla +
                                  (Donde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + Donde))
      .toInt();
}

QString EntornoPedidosMesa::Mesa(int Numero) {
  const QString n = QString::number(Numero);
  // The inner SELECTs sort the rows before group_concat joins them, which keeps the text stable.
  // Joining with NULL gives NULL in SQL, hence the coalesce calls: an item without options loses
  // its whole bracket, while one with options B and C on its line ends in " [B,C]". Orders are
  // sorted by creation and then id, but the id is not in the text. A table with no orders yields
  // NULL from group_concat, not an empty string.
  return Valor(QStringLiteral(
                   "SELECT group_concat(fila, ' | ') FROM (SELECT 'estado ' || coalesce(p.iEstado, '-') || ' origen ' || "
                   "coalesce(p.iOrigen, '-') || ' cliente ' || coalesce(p.idCliente, '-') || ': ' || coalesce((SELECT "
                   "group_concat(i, '; ') FROM (SELECT i.idNumLinea || ' ' || i.idProducto || ' x' || i.rCantidad || ' impreso ' || "
                   "coalesce(i.iCantidadImpreso, '-') || coalesce(' [' || (SELECT group_concat(o.idProducto, ',') FROM "
                   "Pedidosstock o WHERE o.idPedido = p.id AND o.idNumLinea = i.idNumLinea) || ']', '') AS i FROM PedidosItems i "
                   "WHERE i.idPedido = p.id ORDER BY i.idNumLinea, i.idProducto)), '') AS fila FROM Pedidos p WHERE p.iMesa = ") +
               n + QStringLiteral(" ORDER BY p.fCreacion, p.id)"));
}

QString EntornoPedidosMesa::Foto() {
  QString r;
  for (const char* t : {"Pedidos", "PedidosItems", "Pedidosstock"}) {
    // Sorting by id makes two snapshots comparable whatever order the rows were stored in.
    TQuerySQL q;
    (void)CargarQueryDesdeFS(QStringLiteral("SELECT * FROM ") + QLatin1String(t) + QStringLiteral(" ORDER BY id"), q);
    r += QLatin1String(t) + QLatin1Char(':');
    for (q.First(); !q.Eof(); q.Next()) {
      for (int i = 0; i < q.FieldCount(); ++i) r += q.Fields(i).AsString() + QLatin1Char('|');
      r += QLatin1Char('\n');
    }
  }
  return r;
}

QByteArray CuerpoPedidoMesa(int Mesa, const QString& Id, const QList<TItemPrueba>& Items, const QByteArray& Par,
                            const QByteArray& Arriba, const QByteArray& Extra) {
  QByteArray b = "{";
  if (!Par.isEmpty()) b += Par + ",";
  if (!Arriba.isEmpty()) b += Arriba + ",";
  // The gross total is a fixed text, unrelated to the items. Here and below, ids and products are
  // inserted without JSON escaping, so they must not contain quotes or backslashes.
  b += "\"pedido\":{\"id\":\"" + Id.toUtf8() + "\",\"imesa\":" + QByteArray::number(Mesa) + ",\"idcliente\":\"\"," +
       "\"itipo\":1,\"iestado\":4,\"rtotbruto\":\"123.5\"";
  if (!Extra.isEmpty()) b += "," + Extra;
  b += "},\"items\":[";
  for (int i = 0; i < Items.size(); ++i) {
    const TItemPrueba& it = Items[i];
    if (i) b += ",";
    b += "{\"id\":\"" + it.Id.toUtf8() + "\",\"idpedido\":\"\",\"idnumlinea\":" + QByteArray::number(it.Linea) +
         ",\"idproducto\":\"" + it.Producto.toUtf8() + "\",\"snombre\":\"Producto " + it.Producto.toUtf8() +
         "\",\"rcantidad\":" + QByteArray::number(it.Cantidad) + ",\"rpreciou\":100";
    // Zero is sent as a real value; only a negative Impreso omits the key.
    if (it.Impreso >= 0) b += ",\"icantidadimpreso\":" + QByteArray::number(it.Impreso);
    if (!it.Opciones.isEmpty()) {
      b += ",\"opcionales\":[";
      for (int o = 0; o < it.Opciones.size(); ++o) {
        if (o) b += ",";
        // Options carry their parent's line number, the same link Mesa uses to list them beside
        // their item.
        b += "{\"id\":\"\",\"idpedido\":\"\",\"idnumlinea\":" + QByteArray::number(it.Linea) + ",\"idproducto\":\"" +
             it.Opciones[o].toUtf8() + "\",\"rcantidad\":1}";
      }
      b += "]";
    }
    b += "}";
  }
  b += "]}";
  return b;
}
