// The table-order route re-posting a 20-item order of one table (its checks against the stored
// order, the statements built and stored with the previous order's deletes in one transaction)
// against the same statements run through EjecutarQueriesEnTransaccion in the same run, on the
// same encrypted file: the stored order and items read back and written again as a new order
// with the three deletes of the previous one. The route is called on a connection object without
// a socket and without a main window, so the hand-overs cost nothing. Goal: within three times
// the statements.
#include "bench/entorno_bench.h"
#include "data/globales_filas.h"
#include "data/globales_memoria.h"
#include "httpapi/uhttppedidosmesa.h"
#include "httpapi/uhttpservidor.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Changing this leaves the order totals written in Cuerpo as they are: they add up only for 20
// items.
constexpr int kItems = 20;
constexpr int kMesa = 5;
constexpr int kVueltas = 150;

// Builds the column definitions of a CREATE TABLE from a comma-separated list, taking each type
// from the first letters of the name. The match is case-sensitive and nothing is trimmed, so the
// lists must be lower case and without spaces.
QString Columnas(const char* lista) {
  QStringList def;
  for (const QString& c : QString::fromLatin1(lista).split(QLatin1Char(','))) {
    const bool real = c.startsWith(QLatin1Char('r'));
    // An "i" means INTEGER unless the name starts with "id", which marks a text key; idnumlinea is
    // the one exception. So imesa becomes INTEGER, idventa TEXT(36), idnumlinea INTEGER and
    // rtotneto REAL.
    const bool entero = (c.startsWith(QLatin1Char('i')) && !c.startsWith(QLatin1String("id"))) || c == QLatin1String("idnumlinea");
    def << c + (real ? QStringLiteral(" REAL") : entero ? QStringLiteral(" INTEGER") : QStringLiteral(" TEXT(36)"));
  }
  return def.join(QLatin1Char(','));
}

// Needs the database already open and without these tables, since no statement here says IF NOT
// EXISTS.
void PrepararTablas() {
  EjecutarBench("Pedidos", QStringLiteral("CREATE TABLE Pedidos (%1)").arg(Columnas(
      "id,idempresa,idcliente,imesa,fpedido,fcarga,fanulacion,rtotneto,rtotdescuento,rtotimpuestos,rtotbruto,scodvendedor,"
      "scondventa,scondpago,banulado,idvendedor,itipo,iestado,sobservacion,fpreparacion,soperadorcreacion,fcreacion,"
      "soperadormodificacion,fmodificacion,insertedon,updatedon,deletedon,snombre,sdomicilio,stelefono,iorigen,itipopago,"
      "iddelivery,idventa,icomensales,sreferencia")));
  EjecutarBench("PedidosItems", QStringLiteral("CREATE TABLE PedidosItems (%1)").arg(Columnas(
      "id,idpedido,idempresa,idnumlinea,idproducto,scodproducto,stipoproducto,snombre,rcantidad,rpreciou,rneto,"
      "rdescuentos,rimpuestos,rporciva,rporcdgr,rtotal,sconcepto,rcostou,idfamilia,bimpreso,icantidadimpreso,"
      "soperadorcreacion,fcreacion,soperadormodificacion,fmodificacion,insertedon,updatedon,deletedon,iestado,fcarga,"
      "icuenta,besadicional,sidrenglonpadre")));
  EjecutarBench("Pedidosstock", QStringLiteral("CREATE TABLE Pedidosstock (%1)").arg(Columnas(
      "id,idpedido,idempresa,idnumlinea,idproducto,rcantidad,soperadorcreacion,fcreacion,soperadormodificacion,"
      "fmodificacion,insertedon,updatedon,deletedon")));
  EjecutarBench("Clientes", QStringLiteral("CREATE TABLE Clientes (id TEXT(36), sCodCliente TEXT(20), bActivo TEXT(1), "
                                           "DeletedOn TEXT(24))"));
  // The id matches the idcliente sent by Cuerpo, and the code '1' matches the idClienteGenerico
  // set in main.
  EjecutarBench("Clientes", QStringLiteral("INSERT INTO Clientes VALUES ('c-generico', '1', 'T', NULL)"));
  // These indexes cover the columns used to find the table's order, to read it back and to delete
  // it, so those lookups need not scan whole tables.
  EjecutarBench("Pedidos", QStringLiteral("CREATE INDEX ixPMesa ON Pedidos (imesa)"));
  EjecutarBench("Pedidos", QStringLiteral("CREATE INDEX ixPId ON Pedidos (id)"));
  EjecutarBench("PedidosItems", QStringLiteral("CREATE INDEX ixPIPedido ON PedidosItems (idpedido)"));
  EjecutarBench("PedidosItems", QStringLiteral("CREATE INDEX ixPIId ON PedidosItems (id)"));
  EjecutarBench("Pedidosstock", QStringLiteral("CREATE INDEX ixPSPedido ON Pedidosstock (idpedido)"));
}

// Each item is 82.6446 net plus 17.3554 tax, 100 in total, so 20 items give the header's 2000
// gross and 1652.89 net. The item ids go empty, and the two param_ values must equal ServicioLANId
// and ServicioLANCodigo as main sets them.
QByteArray Cuerpo() {
  QByteArray b = "{\"param_idvendedor\":\"kiosqueraml\",\"param_codigo\":\"9135\",\"pedido\":{\"id\":\"p-bench\",\"imesa\":" +
                 QByteArray::number(kMesa) +
                 ",\"idempresa\":\"e\",\"idcliente\":\"c-generico\",\"itipo\":1,\"iestado\":4,\"rtotbruto\":2000,"
                 "\"rtotneto\":1652.89,\"scodvendedor\":\"7\",\"sobservacion\":\"\"},\"items\":[";
  for (int i = 1; i <= kItems; ++i) {
    if (i > 1) b += ",";
    b += "{\"id\":\"\",\"idpedido\":\"\",\"idempresa\":\"e\",\"idnumlinea\":" + QByteArray::number(i) +
         ",\"idproducto\":\"prod-" + QByteArray::number(i) + "\",\"scodproducto\":\"" + QByteArray::number(100 + i) +
         "\",\"stipoproducto\":\"P\",\"snombre\":\"PRODUCTO " + QByteArray::number(i) +
         "\",\"rcantidad\":1,\"rpreciou\":100,\"rneto\":82.6446,\"rimpuestos\":17.3554,\"rdescuentos\":0,\"rtotal\":100,"
         "\"rporciva\":21,\"icuenta\":0,\"iestado\":4}";
  }
  return b + "]}";
}

// The statements of one re-post as the route builds them: the stored order and its items read
// back and inserted as a new order, then the previous order's three deletes.
QStringList SentenciasDeUnRepost(const QString& anterior) {
  // Expects anterior to be the id of a stored order. The edits below touch only these in-memory
  // copies; the database changes when the caller runs the returned list.
  TMemTable pedido, items;
  QString error;
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM Pedidos WHERE id = ") + QuotedStr(anterior), pedido, &error) ||
      !CargarQueryDesdeFS(QStringLiteral("SELECT * FROM PedidosItems WHERE idPedido = ") + QuotedStr(anterior), items, &error))
    FalloPreparacionBench(error);
  // The copy needs its own id because the deletes at the end of the list filter by the previous
  // one: under the same id they would remove the rows just inserted.
  const QString nuevo = CrearGUID();
  QStringList s;
  pedido.First();
  pedido.Edit();
  pedido.FieldByName(QStringLiteral("id")).SetValue(nuevo);
  pedido.Post();
  s << SentenciaAgregarRegistroLocal(QStringLiteral("Pedidos"), QStringLiteral("id"), pedido);
  for (items.First(); !items.Eof(); items.Next()) {
    items.Edit();
    items.FieldByName(QStringLiteral("id")).SetValue(CrearGUID());
    items.FieldByName(QStringLiteral("idpedido")).SetValue(nuevo);
    items.Post();
    s << SentenciaAgregarRegistroLocal(QStringLiteral("PedidosItems"), QStringLiteral("id"), items);
  }
  const QString id = QuotedStr(anterior);
  // With 20 items the list holds 24 statements: one order, 20 items and these three deletes.
  s << QStringLiteral("DELETE FROM PedidosItems WHERE idPedido = ") + id
    << QStringLiteral("DELETE FROM Pedidosstock WHERE idPedido = ") + id << QStringLiteral("DELETE FROM Pedidos WHERE id = ") + id;
  return s;
}

// Must be asked again each round, because every replacement stores the order under a new id.
QString PedidoDeLaMesa() {
  QString id;
  ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("Pedidos"), QStringLiteral("iMesa = %1").arg(kMesa), id);
  return id;
}

// Sorts its own copy, so the caller's samples keep their order. The vector must not be empty; with
// 150 values it returns index 75, the upper of the two middle ones.
double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // Declared first so that it is destroyed last: its destructor removes the folder that holds the
  // data.
  QTemporaryDir raiz;
  CarpetaDatosBench(raiz);
  QCoreApplication app(argc, argv);
  AbrirBaseBench();
  PrepararTablas();
  ServicioLANId = QStringLiteral("kiosqueraml");
  ServicioLANCodigo = QStringLiteral("9135");
  idClienteGenerico = 1;

  TSolicitudHttp solicitud;
  solicitud.Metodo = QStringLiteral("POST");
  solicitud.Cuerpo = QString::fromUtf8(Cuerpo());
  auto repost = [&] {
    // A reply without a "pedido" key goes to FalloPreparacionBench, so a rejected request isn't
    // counted as a fast round.
    const QString r = EndpointCrearPedidoDeMesa(solicitud).Texto;
    if (!r.contains(QLatin1String("\"pedido\""))) FalloPreparacionBench(r);
  };
  repost();  // the table's order, for the re-posts to replace
  // Ten untimed replacements keep first-call costs out of the samples.
  for (int i = 0; i < 10; ++i) repost();

  std::vector<double> ruta, sentencias;
  for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
    // Both sides are timed alternately within each round, so a change in machine load reaches them
    // alike. This sample covers the whole route, including its checks and the building of its
    // statements.
    auto t0 = std::chrono::steady_clock::now();
    repost();
    ruta.push_back(SegundosDesde(t0) * 1e6);

    // Built before the clock restarts, so the second sample holds only the execution of the
    // transaction. It replaces the order the route has just stored with a copy of the same size,
    // which the next re-post replaces in turn.
    const QStringList s = SentenciasDeUnRepost(PedidoDeLaMesa());
    QString error;
    t0 = std::chrono::steady_clock::now();
    if (!EjecutarQueriesEnTransaccion(QStringLiteral("Pedidos"), s, error)) FalloPreparacionBench(error);
    sentencias.push_back(SegundosDesde(t0) * 1e6);
  }
  const double r = Mediana(ruta), s = Mediana(sentencias);
  std::printf("pedidosmesas, re-post de %d items: %.0f us (mediana de %d)\n", kItems, r, kVueltas);
  std::printf("las mismas sentencias por EjecutarQueriesEnTransaccion: %.0f us\n", s);
  // For example, 900 us against 300 us prints 3.00x, just within the goal. The ratio is only
  // printed; the exit code doesn't depend on it.
  std::printf("pedidosmesas / sentencias: %.2fx (meta: <= 3x)\n", r / s);
  return 0;
}
