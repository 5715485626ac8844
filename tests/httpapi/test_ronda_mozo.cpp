// A waiter's round through the real server with the waiter's pair only: the catalogue, the
// table's order, a lowered quantity refused, a re-post that keeps what the kitchen printed, and
// the bill asked for.
#include "data/globales.h"
#include "httpapi/uhttpdatosrutas.h"
#include "sync/umodelo.h"
#include "tests/support/pedidosmesa_prueba.h"
#include "tools/nube-local/modelo.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

class RondaMozo : public EntornoPedidosMesa {
protected:
  void SetUp() override {
    EntornoPedidosMesa::SetUp();
    if (HasFatalFailure()) return;
    const QString sql = Modelo::SentenciaCrearTablaDesdeModelo("Productos", QString::fromUtf8(DocumentoModelo("Productos")));
    QString error;
    ASSERT_TRUE(EjecutarQuery("Productos", sql, error)) << error.toStdString();
    Ejecutar("INSERT INTO Productos (id, sCodProducto, sNombre, rPrecioU, bActivo) VALUES "
             "('pr-cafe', '10', 'Café', 1500, 'T'), ('pr-medialuna', '20', 'Medialuna', 900, 'T')");
    InstalarRutasDatosHTTP(Rutas());
  }
  TRespuestaHttp Leer(const QString& Ruta) {
    TRespuestaHttp r;
    std::atomic<bool> fin{false};
    std::thread t([&] {
      r = Get(Ruta);
      fin = true;
    });
    EXPECT_TRUE(EsperarQue([&] { return fin.load(); }, 30000));
    t.join();
    return r;
  }
};

}  // namespace

TEST_F(RondaMozo, CatalogoPedidoNegativaRepostYCuenta) {
  // The catalogue, with the pair; without it the app gets 401.
  EXPECT_EQ(Leer(QStringLiteral("/api/productos")).Codigo, 401);
  const TRespuestaHttp catalogo = Leer(QStringLiteral("/api/productos?param_idvendedor=v-1&param_codigo=4821"));
  ASSERT_EQ(catalogo.Codigo, 200);
  const TJsonDocumento productos = Json(catalogo);
  ASSERT_TRUE(productos.IsArray());
  QStringList ids;
  for (const auto& p : productos.GetArray()) ids << JsonTexto(p, "id");
  ASSERT_EQ(ids, (QStringList{"pr-cafe", "pr-medialuna"}));

  // The order of table 6: two coffees and a croissant.
  QList<TItemPrueba> items{{ids[0], 2, "it-1", 1}, {ids[1], 1, "it-2", 2}};
  TJsonDocumento r = Json(Enviar(QStringLiteral("/api/pedidosmesas"), CuerpoPedidoMesa(6, "ped-6", items, kPar)));
  ASSERT_TRUE(r.HasMember("pedido")) << JsonTexto(r, "error").toStdString();
  // The kitchen printed both lines.
  Ejecutar("UPDATE PedidosItems SET iCantidadImpreso = rCantidad");

  // One coffee less is refused; the table keeps its order.
  items[0].Cantidad = 1;
  r = Json(Enviar(QStringLiteral("/api/pedidosmesas"), CuerpoPedidoMesa(6, "ped-6", items, kPar)));
  EXPECT_EQ(JsonTexto(r, "error"), QStringLiteral("Cantidad menor de un producto que en el pedido original."));
  EXPECT_EQ(Mesa(6), "estado 4 origen 1 cliente c-generico: 1 pr-cafe x2.0 impreso 2.0; 2 pr-medialuna x1.0 impreso 1.0");

  // One coffee more, sent with nothing printed: the printed quantities stay as the kitchen left them.
  items[0].Cantidad = 3;
  items[0].Impreso = 0;
  items[1].Impreso = 0;
  r = Json(Enviar(QStringLiteral("/api/pedidosmesas"), CuerpoPedidoMesa(6, "ped-6", items, kPar, "\"modificada\":true")));
  ASSERT_TRUE(r.HasMember("pedido")) << JsonTexto(r, "error").toStdString();
  EXPECT_EQ(JsonNumero((*JsonMiembro(r, "items"))[0], "icantidadimpreso"), 2.0);
  EXPECT_EQ(Mesa(6), "estado 4 origen 1 cliente c-generico: 1 pr-cafe x3.0 impreso 2.0; 2 pr-medialuna x1.0 impreso 1.0");

  // The app reads the table back (the items' ids are new after every post) and asks for the
  // bill: the order is stored in state 7, still with what was printed, and the main window
  // closes the table.
  const TRespuestaHttp mesa = Leer(QStringLiteral("/api/mesa-websocket/6?param_idvendedor=v-1&param_codigo=4821"));
  const TJsonDocumento foto = Json(mesa);
  const TJsonValor& pedido = (*JsonMiembro(foto, "pedidos"))[0];
  const auto& guardados = (*JsonMiembro(pedido, "items")).GetArray();
  ASSERT_EQ(guardados.Size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(JsonTexto(guardados[rapidjson::SizeType(i)], "idproducto"), items[i].Producto);
    items[i].Id = JsonTexto(guardados[rapidjson::SizeType(i)], "id");
    items[i].Impreso = -1;
  }
  Ventana->Limpiar();
  r = Json(Enviar(QStringLiteral("/api/pedidosmesas"), CuerpoPedidoMesa(6, "ped-6", items, kPar, "\"cerrar_mesa\":true")));
  ASSERT_TRUE(r.HasMember("pedido")) << JsonTexto(r, "error").toStdString();
  EXPECT_EQ(Valor("SELECT iEstado FROM Pedidos WHERE iMesa = 6"), "7");
  EXPECT_EQ(Mesa(6), "estado 7 origen 1 cliente c-generico: 1 pr-cafe x3.0 impreso 2.0; 2 pr-medialuna x1.0 impreso 1.0");
  EXPECT_EQ(Contar("Pedidos"), 1);
  EXPECT_EQ(Ventana->Llamadas().mid(4), (QStringList{"RecargarMesa 6", "CerrarMesaEnMain 6"}));
}
