// The table-order route through the real server over an encrypted database built from the
// cloud's model: a new order, the re-post that replaces it keeping what the kitchen printed, the
// refusals, table 0, closing the table, the caller check and the hand-overs in their order.
#include "data/globales.h"
#include "httpapi/uhttptokens.h"
#include "platform/json.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/pedidosmesa_prueba.h"

#include <gtest/gtest.h>

namespace {

class PedidosMesa : public EntornoPedidosMesa {
protected:
  // What the main window hears of a post for a table, in order.
  static QStringList EntregasDeMesa(int Mesa, bool Cerrar = false) {
    QStringList r{"RepintarMesas", "RepintarMesasPorPedido", "Display uhttp", "MetodoVacio",
                  QStringLiteral("RecargarMesa %1").arg(Mesa)};
    if (Mesa == 0) r << "AvisarNuevoPedido";
    if (Cerrar) r << QStringLiteral("CerrarMesaEnMain %1").arg(Mesa);
    return r;
  }
  QString IdPedidoDeMesa(int Mesa) {
    return Valor(QStringLiteral("SELECT group_concat(id) FROM Pedidos WHERE iMesa = %1").arg(Mesa));
  }
  const QList<TItemPrueba> kDosItems{{"pr-cafe", 2, "it-1", 1, {"op-leche"}}, {"pr-te", 1, "it-2", 2}};
};

}  // namespace

TEST_F(PedidosMesa, UnPedidoNuevoSeGuardaYSeRespondeConSuId) {
  const QByteArray cuerpo = CuerpoPedidoMesa(3, "ped-a", kDosItems, kParLAN, "\"otra\":1", "\"clave_rara\":5");
  const TRespuestaHttp r = Enviar(QStringLiteral("/api/pedidosmesas"), cuerpo);
  ASSERT_EQ(r.Codigo, 200);
  const TJsonDocumento d = Json(r);
  ASSERT_TRUE(d.IsObject()) << r.Cuerpo.constData();
  // The reply repeats the document: the order's id, the top-level keys, items without new ids.
  EXPECT_EQ(JsonTexto(*JsonMiembro(d, "pedido"), "id"), QStringLiteral("ped-a"));
  EXPECT_EQ(JsonEntero(d, "otra"), 1);
  EXPECT_EQ(JsonTexto((*JsonMiembro(d, "items"))[0], "id"), QStringLiteral("it-1"));
  EXPECT_EQ(JsonTexto((*JsonMiembro(d, "items"))[0], "idpedido"), QString());

  EXPECT_EQ(Mesa(3), "estado 4 origen 1 cliente c-generico: 1 pr-cafe x2.0 impreso - [op-leche]; 2 pr-te x1.0 impreso -");
  EXPECT_EQ(IdPedidoDeMesa(3), "ped-a");
  EXPECT_EQ(Valor("SELECT rTotBruto FROM Pedidos WHERE id = 'ped-a'"), "123.5");  // a float column from a text
  EXPECT_EQ(Contar("PedidosItems", "idPedido = 'ped-a' AND id IN ('it-1', 'it-2')"), 2);
  EXPECT_EQ(Contar("Pedidosstock", "idPedido = 'ped-a' AND length(id) = 36"), 1);
  EXPECT_FALSE(LineasDeLog("Campo desconocido en Pedidos: clave_rara").isEmpty());
  EXPECT_FALSE(LineasDeLog("📥 Procesando item: Producto pr-cafe").isEmpty());
  EXPECT_EQ(Ventana->Llamadas(), EntregasDeMesa(3));
  EXPECT_EQ(Ventana->FueraDelHiloPrincipal(), 0);
}

TEST_F(PedidosMesa, ElRepostReemplazaElPedidoYConservaLoImpreso) {
  ASSERT_EQ(Enviar(QStringLiteral("/api/pedidosmesas"), CuerpoPedidoMesa(3, "ped-a", kDosItems, kPar)).Codigo, 200);
  // The kitchen printed two coffees; the app posts the same order with one more item, its own
  // printed count at 0 and a load time of its own.
  Ejecutar("UPDATE PedidosItems SET iCantidadImpreso = 2, fCarga = '2026-01-01T10:00:00.000Z' WHERE id = 'it-1'");
  QList<TItemPrueba> items = kDosItems;
  items[0].Impreso = 0;
  items << TItemPrueba{"pr-agua", 1, "it-3", 3};
  Ventana->Limpiar();
  const TRespuestaHttp r = Enviar(QStringLiteral("/api/grabar-pedido"),
                                  CuerpoPedidoMesa(3, "ped-a", items, kPar).replace("\"rpreciou\":100", "\"rpreciou\":100,\"fcarga\":\"x\""));
  ASSERT_EQ(r.Codigo, 200);
  const TJsonDocumento d = Json(r);
  // The stored order's id is taken: the new one is fresh, and the reply says so.
  const QString nuevo = JsonTexto(*JsonMiembro(d, "pedido"), "id");
  EXPECT_EQ(nuevo.size(), 36);
  EXPECT_EQ(IdPedidoDeMesa(3), nuevo);
  const TJsonValor& primero = (*JsonMiembro(d, "items"))[0];
  EXPECT_EQ(JsonNumero(primero, "icantidadimpreso"), 2.0);
  EXPECT_EQ(JsonTexto(primero, "fcarga"), QStringLiteral("2026-01-01T10:00:00.000Z"));
  EXPECT_EQ(JsonTexto((*JsonMiembro(d, "items"))[2], "fcarga"), QStringLiteral("x"));  // no stored match
  EXPECT_EQ(Mesa(3), "estado 4 origen 1 cliente c-generico: 1 pr-cafe x2.0 impreso 2.0 [op-leche]; 2 pr-te x1.0 impreso 0.0; "
                     "3 pr-agua x1.0 impreso -")
      << Mesa(3).toStdString();
  // The previous order's rows are gone; the items have new ids.
  EXPECT_EQ(Contar("Pedidos"), 1);
  EXPECT_EQ(Contar("PedidosItems", "id IN ('it-1', 'it-2')"), 0);
  EXPECT_EQ(Contar("PedidosItems", "id = 'it-3'"), 1);  // an id no stored item has is kept
  EXPECT_EQ(Contar("PedidosItems"), 3);
  EXPECT_EQ(Contar("Pedidosstock"), 1);
  EXPECT_EQ(Ventana->Llamadas(), EntregasDeMesa(3));
}

TEST_F(PedidosMesa, LasNegativasNoCambianNadaPeroLaMesaSeRepinta) {
  // Stored: two lines of the coffee (2 and 1) and a tea.
  const QList<TItemPrueba> guardados{{"pr-cafe", 2, "it-1", 1}, {"pr-cafe", 1, "it-2", 2}, {"pr-te", 1, "it-3", 3}};
  ASSERT_EQ(Enviar(QStringLiteral("/api/pedidosmesas"), CuerpoPedidoMesa(5, "ped-b", guardados, kPar)).Codigo, 200);
  struct Caso {
    const char* Nombre;
    int Mesa;
    QList<TItemPrueba> Items;
    QByteArray Arriba;
    const char* Error;
  };
  const Caso casos[] = {
      {"cantidad menor", 5, {{"pr-cafe", 1.5, "", 1}, {"pr-te", 1, "", 3}, {"pr-x", 1, "", 4}}, {},
       "Cantidad menor de un producto que en el pedido original."},
      {"falta un producto", 5, {{"pr-cafe", 2, "", 1}, {"pr-cafe", 1, "", 2}}, {}, "Faltante de items del pedido original."},
      // Both coffee lines are checked against the first posted coffee, which passes; the count
      // of items does not.
      {"menos items", 5, {{"pr-cafe", 2, "", 1}, {"pr-te", 1, "", 3}}, {}, "Cantidad de items menor a la del pedido original."},
      {"mesa cobrada", 6, {{"pr-cafe", 1, "", 1}}, "\"modificada\":true", "La mesa ya fue cobrada."},
  };
  const QString antes = Foto();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Ventana->Limpiar();
    const TRespuestaHttp r = Enviar(QStringLiteral("/api/actualizar-pedido"), CuerpoPedidoMesa(c.Mesa, "ped-c", c.Items, kPar, c.Arriba));
    EXPECT_EQ(r.Codigo, 200);
    EXPECT_EQ(JsonTexto(Json(r), "error"), QString::fromUtf8(c.Error));
    EXPECT_EQ(Foto(), antes);
    EXPECT_EQ(Ventana->Llamadas(), EntregasDeMesa(c.Mesa));
  }
  // The same quantities in another order pass; a new product passes.
  const QList<TItemPrueba> otroOrden{{"pr-te", 1, "", 3}, {"pr-cafe", 2, "", 1}, {"pr-cafe", 1, "", 2}, {"pr-x", 1, "", 4}};
  EXPECT_TRUE(Json(Enviar(QStringLiteral("/api/pedidosmesas"), CuerpoPedidoMesa(5, "ped-c", otroOrden, kPar))).HasMember("pedido"));
  EXPECT_EQ(Contar("PedidosItems"), 4);
}

TEST_F(PedidosMesa, LaMesaCeroNoCompruebaNiBorraYAvisaDelPedidoNuevo) {
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    Ventana->Limpiar();
    const TRespuestaHttp r = Enviar(QStringLiteral("/api/pedidosmesas"),
                                    CuerpoPedidoMesa(0, QStringLiteral("mostrador-%1").arg(i), {{"pr-cafe", 1, "", 1}}, kPar,
                                                     "\"modificada\":true"));
    EXPECT_TRUE(Json(r).HasMember("pedido")) << r.Cuerpo.constData();
    EXPECT_EQ(Ventana->Llamadas(), EntregasDeMesa(0));
  }
  EXPECT_EQ(Contar("Pedidos", "iMesa = 0"), 2);
  EXPECT_EQ(Contar("PedidosItems"), 2);
}

TEST_F(PedidosMesa, CerrarLaMesaGuardaElEstadoSieteYLaCierraDespuesDeRecargarla) {
  const TRespuestaHttp r =
      Enviar(QStringLiteral("/api/pedidosmesas"), CuerpoPedidoMesa(7, "ped-d", kDosItems, kPar, "\"cerrar_mesa\":true"));
  EXPECT_TRUE(Json(r).HasMember("pedido")) << r.Cuerpo.constData();
  EXPECT_EQ(Valor("SELECT iEstado FROM Pedidos WHERE iMesa = 7"), "7");
  EXPECT_EQ(Ventana->Llamadas(), EntregasDeMesa(7, true));
  // Kitchen orders print at once when this point of sale prints them.
  UsarImpresoraPOSComanda = true;
  Ventana->Limpiar();
  (void)Enviar(QStringLiteral("/api/pedidosmesas"), CuerpoPedidoMesa(7, "ped-d", kDosItems, kPar));
  UsarImpresoraPOSComanda = false;
  QStringList esperado = EntregasDeMesa(7);
  esperado << "Comanda 7";
  EXPECT_EQ(Ventana->Llamadas(), esperado);
}

TEST_F(PedidosMesa, SinCredencialNadaSeEscribeNiSeEntrega) {
  const QByteArray sinPar = CuerpoPedidoMesa(3, "ped-e", kDosItems, {});
  struct Caso {
    const char* Nombre;
    QByteArray Cuerpo;
    TCabecerasHttp Cabeceras;
  };
  const Caso casos[] = {
      {"sin par", sinPar, {}},
      {"codigo malo", CuerpoPedidoMesa(3, "ped-e", kDosItems, "\"param_idvendedor\":\"v-1\",\"param_codigo\":\"0000\""), {}},
      {"token desconocido", sinPar, {qMakePair(QByteArray("Authorization"), QByteArray("Bearer nadie"))}},
      {"cuerpo roto sin credencial", "{\"pedido\":", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Ventana->Limpiar();
    const TRespuestaHttp r = Enviar(QStringLiteral("/api/pedidosmesas"), c.Cuerpo, c.Cabeceras);
    EXPECT_EQ(r.Codigo, 401);
    EXPECT_TRUE(Ventana->Llamadas().isEmpty());
  }
  EXPECT_EQ(Contar("Pedidos"), 0);
  // A bearer token admits the caller without a pair.
  RegistrarAuthToken(QStringLiteral("tok-mesa"), 1, 60000);
  EXPECT_EQ(Enviar(QStringLiteral("/api/pedidosmesas"), sinPar, {qMakePair(QByteArray("Authorization"), QByteArray("Bearer tok-mesa"))})
                .Codigo,
            200);
  EXPECT_EQ(Contar("Pedidos"), 1);
}

TEST_F(PedidosMesa, UnCuerpoMaloSeRespondeConSuErrorSinEscribir) {
  RegistrarAuthToken(QStringLiteral("tok-mesa"), 1, 60000);
  const TCabecerasHttp token{qMakePair(QByteArray("Authorization"), QByteArray("Bearer tok-mesa"))};
  struct Caso {
    const char* Nombre;
    QByteArray Cuerpo;
    const char* Comienzo;
  };
  const Caso casos[] = {
      {"JSON roto", "{\"pedido\":", "JSON inválido"},
      {"sin items", "{\"pedido\":{\"id\":\"x\",\"imesa\":1}}", "Falta la clave \"items\""},
      {"mesa no entera", "{\"pedido\":{\"id\":\"x\",\"imesa\":\"abc\"},\"items\":[]}", "\"abc\" no es un número de mesa"},
      {"id vacio", "{\"pedido\":{\"id\":\"\",\"imesa\":1},\"items\":[]}", "no se puede actualizar el registro local"},
      {"item sin snombre", "{\"pedido\":{\"id\":\"x\",\"imesa\":1},\"items\":[{\"id\":\"\",\"idpedido\":\"\"}]}",
       "Falta la clave \"snombre\""},
      {"entero que no es numero",
       "{\"pedido\":{\"id\":\"x\",\"imesa\":1,\"iestado\":\"siete\"},\"items\":[]}", "Valor no válido para el campo"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    const TRespuestaHttp r = Enviar(QStringLiteral("/api/pedidosmesas"), c.Cuerpo, token);
    EXPECT_EQ(r.Codigo, 200);
    const QString error = JsonTexto(Json(r), "error");
    EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.Comienzo))) << error.toStdString();
  }
  EXPECT_EQ(Contar("Pedidos"), 0);
  EXPECT_FALSE(LineasDeLog("Error en CrearPedidoDeMesa: ").isEmpty());
}

TEST_F(PedidosMesa, IdsRepetidosOAjenosSeReemplazan) {
  // An order of table 1 already uses "ped-x" and item "it-x".
  Ejecutar("INSERT INTO Pedidos (id, iMesa) VALUES ('ped-x', 1)");
  Ejecutar("INSERT INTO PedidosItems (id, idPedido, idProducto) VALUES ('it-x', 'ped-x', 'pr-1')");
  const QList<TItemPrueba> items{{"pr-cafe", 1, "it-x", 1}, {"pr-te", 1, "it-x", 2}, {"pr-agua", 1, "it-nuevo", 3}};
  const TRespuestaHttp r = Enviar(QStringLiteral("/api/pedidosmesas"), CuerpoPedidoMesa(2, "ped-x", items, kPar));
  const QString id = JsonTexto(*JsonMiembro(Json(r), "pedido"), "id");
  EXPECT_EQ(id.size(), 36);
  // Table 1's rows are untouched; table 2's order and items are its own.
  EXPECT_EQ(Valor("SELECT iMesa || '/' || (SELECT idPedido FROM PedidosItems WHERE id = 'it-x') FROM Pedidos WHERE id = 'ped-x'"),
            "1/ped-x");
  EXPECT_EQ(Contar("PedidosItems", "idPedido = " + QuotedStr(id)), 3);
  EXPECT_EQ(Contar("PedidosItems", "idPedido = " + QuotedStr(id) + " AND id = 'it-nuevo'"), 1);
  EXPECT_EQ(Valor("SELECT count(DISTINCT id) FROM PedidosItems"), "4");
  // An unknown item key is logged and the item stored.
  const TRespuestaHttp otra =
      Enviar(QStringLiteral("/api/pedidosmesas"),
             CuerpoPedidoMesa(9, "ped-y", {{"pr-cafe", 1, "", 1}}, kPar).replace("\"rpreciou\"", "\"nocolumna\":1,\"rpreciou\""));
  EXPECT_TRUE(Json(otra).HasMember("pedido")) << otra.Cuerpo.constData();
  EXPECT_FALSE(LineasDeLog("⚠️ Campo desconocido en PedidosItems: nocolumna").isEmpty())
      << otra.Cuerpo.constData();
  EXPECT_EQ(Contar("PedidosItems", "idPedido = 'ped-y'"), 1);
}
