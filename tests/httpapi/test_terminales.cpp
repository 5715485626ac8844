// The upload routes of other terminals through the real server over an encrypted database built
// from the cloud's model: the single-row uploads and their per-route rules, an order from another
// point of sale stored whole or not at all, and the two sale routes' seam.
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpterminales.h"
#include "platform/sqlbd_pruebas.h"
#include "tests/support/terminales_http_prueba.h"

namespace {

class Terminales : public EntornoTerminalesHTTP {
protected:
  // Resto must hold at least one member and no outer braces, because a comma is put in front of
  // it. The waiter's pair goes first.
  QByteArray Con(const QByteArray& Resto) { return "{" + kPar + "," + Resto + "}"; }
  // Cash and stock movements: another point of sale's LAN pair.
  QByteArray ConLan(const QByteArray& Resto) { return "{" + kParLanTerminal + "," + Resto + "}"; }
};

TEST_F(Terminales, UnPedidoWebSeGuardaConOrigenUnoYSinElFlotanteIlegible) {
  // One number is unreadable and the other is a number sent as text. The route drops "mucho",
  // stores "12.5" as 12.5 and keeps the rest of the order.
  const QByteArray cuerpo = Con("\"id\":\"w-1\",\"imesa\":3,\"rtotbruto\":\"mucho\",\"rtotneto\":\"12.5\",\"sObservacion\":\"ok\"");
  const TRespuestaHttp r = Enviar(QStringLiteral("/api/pedidosweb"), cuerpo);
  EXPECT_EQ(r.Codigo, 200);
  EXPECT_EQ(r.Cuerpo.trimmed(), SinCodigo(cuerpo));  // the waiter's id stays, the code never goes back
  // The origin 1 isn't in the posted body; the route sets it.
  EXPECT_EQ(Valor(QStringLiteral("Pedidos"), QStringLiteral("iorigen || '/' || imesa || '/' || rtotneto || '/' || sobservacion"),
                  QStringLiteral("id='w-1'")),
            QStringLiteral("1/3/12.5/ok"));
  // The dropped column is read on its own, since joining it to the others would turn the whole
  // expression into NULL. Valor shows a NULL as "<null>".
  EXPECT_EQ(Valor(QStringLiteral("Pedidos"), QStringLiteral("rtotbruto"), QStringLiteral("id='w-1'")), QStringLiteral("<null>"));
  // The list is compared in order, so moving a repaint or the new-order notice to another place in
  // the route fails here.
  EXPECT_EQ(Ventana->Llamadas(), (QStringList{QStringLiteral("RepintarMesas"), QStringLiteral("RepintarMesasPorPedido"),
                                              QStringLiteral("Display uhttp"), QStringLiteral("AvisarNuevoPedido")}));
}

TEST_F(Terminales, LasFallasDeCadaRutaTienenSuForma) {
  // The sale v-9 exists so that the last case gets past the search for its sale and fails on the
  // unknown column. The case before it names v-0, which isn't there.
  Ejecutar(QStringLiteral("INSERT INTO Ventas (id, idpv, idnumdoc, idtipodoc) VALUES ('v-9', 3, 41, 'FCB')"));
  struct Caso {
    const char* Nombre;
    const char* Ruta;
    QByteArray Resto;
    int Codigo;
    QByteArray Respuesta;  // empty: not compared
    const char* Tabla;
  };
  // The same mistake takes a different form by route: an unknown column is a 200 with an error
  // text in pedidosweb and ventasitems, but a bare 400 in movcaja. An unreadable quantity is
  // refused in pedidositems, whereas pedidosweb just drops an unreadable total.
  const Caso casos[] = {
      {"cantidad ilegible", "pedidositems", "\"id\":\"i-1\",\"rcantidad\":\"dos\"", 200,
       "{\"error\":\"Valor no numérico para rcantidad\"}", "PedidosItems"},
      {"columna ajena en pedidosweb", "pedidosweb", "\"id\":\"w-2\",\"color\":\"rojo\"", 200,
       "{\"error\":\"Campo desconocido: color\"}", "Pedidos"},
      {"columna ajena en movcaja", "movcaja", "\"id\":\"m-2\",\"color\":\"rojo\"", 400, {}, "MovCaja"},
      {"importe ilegible en movstock", "movstock", "\"id\":\"s-2\",\"rcantidad\":\"x\"", 400, {}, "MovStock"},
      {"venta que no esta aqui", "ventasitems", "\"id\":\"vi-1\",\"idventa\":\"v-0\",\"rcantidad\":1", 200,
       "{\"error\": \"no se puede actualizar el registro local\", \"exception\": \"No se encuentra la venta v-0 para tomar "
       "su idNumDoc\", \"field\" : \"rcantidad\"}",
       "VentasItems"},
      {"columna ajena en ventasitems", "ventasitems", "\"id\":\"vi-2\",\"idventa\":\"v-9\",\"xx\":1", 200,
       "{\"error\": \"no se puede actualizar el registro local\", \"exception\": \"Campo desconocido: xx\", \"field\" : \"xx\"}",
       "VentasItems"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    // The recorded calls are cleared for each case, so the final check speaks of this request
    // alone.
    Ventana->Limpiar();
    // The two "mov" routes take the LAN pair. With the waiter's pair they would stop at 401 and
    // never reach the fault being tested.
    const bool lan = QByteArray(c.Ruta).startsWith("mov");
    const TRespuestaHttp r = Enviar(QStringLiteral("/api/") + QLatin1String(c.Ruta), lan ? ConLan(c.Resto) : Con(c.Resto));
    EXPECT_EQ(r.Codigo, c.Codigo);
    if (!c.Respuesta.isEmpty()) {
      EXPECT_EQ(r.Cuerpo.trimmed().toStdString(), c.Respuesta.toStdString());
    }
    // Each case names the table its route writes to, which starts empty, so a count of 0 shows
    // that the refused row left nothing behind.
    EXPECT_EQ(Contar(QLatin1String(c.Tabla)), 0);
    EXPECT_TRUE(Ventana->Llamadas().isEmpty());
  }
}

TEST_F(Terminales, UnaVentaDeAquiDaSuNumeroYElPuntoDeVentaPropio) {
  Ejecutar(QStringLiteral("INSERT INTO Ventas (id, idpv, idnumdoc, idtipodoc) VALUES ('v-9', 3, 41, 'FCB')"));
  // The body claims point of sale 8 and document number 7. The stored row has 3 and 41 instead, 41
  // being the number of sale v-9, so an item can't carry a number that differs from its sale's.
  const QByteArray cuerpo = Con("\"id\":\"vi-1\",\"idventa\":\"v-9\",\"idpv\":8,\"idnumdoc\":7,\"rcantidad\":2,\"rpreciou\":\"10.25\"");
  const TRespuestaHttp r = Enviar(QStringLiteral("/api/ventasitems"), cuerpo);
  // The reply echoes what was posted, without the code, so the caller doesn't learn from it that 8
  // and 7 were replaced.
  EXPECT_EQ(r.Cuerpo.trimmed(), SinCodigo(cuerpo));
  EXPECT_EQ(Valor(QStringLiteral("VentasItems"), QStringLiteral("idpv || '/' || idnumdoc || '/' || rcantidad || '/' || rpreciou"),
                  QStringLiteral("id='vi-1'")),
            QStringLiteral("3/41/2.0/10.25"));
  EXPECT_TRUE(Ventana->Llamadas().isEmpty());
}

TEST_F(Terminales, ElMismoMovimientoDosVecesActualizaLaFila) {
  const TRespuestaHttp a = Enviar(QStringLiteral("/api/movcaja"), ConLan("\"id\":\"m-1\",\"rimporte\":100,\"sobservacion\":\"uno\""));
  EXPECT_EQ(a.Codigo, 200);
  // Both stamps are filled in by hand so that the NULL expected at the end can only come from the
  // second post. Without this step an untouched row could pass the check.
  Ejecutar(QStringLiteral("UPDATE MovCaja SET insertedon = '2026-01-01', updatedon = '2026-01-01'"));  // sent
  // The same id with a new amount and no observation has to update the row in place, not add a
  // second one.
  const TRespuestaHttp b = Enviar(QStringLiteral("/api/movcaja"), ConLan("\"id\":\"m-1\",\"rimporte\":150"));
  EXPECT_EQ(b.Codigo, 200);
  EXPECT_EQ(Contar(QStringLiteral("MovCaja")), 1);
  // Only the posted columns change: the observation stays.
  EXPECT_EQ(Valor(QStringLiteral("MovCaja"), QStringLiteral("rimporte || '/' || sobservacion"), QStringLiteral("id='m-1'")),
            QStringLiteral("150.0/uno"));
  // The changed row waits for upload again.
  EXPECT_EQ(Valor(QStringLiteral("MovCaja"), QStringLiteral("updatedon"), QStringLiteral("id='m-1'")), QStringLiteral("<null>"));
}

// The cash and stock movements come from the shop's other points of sale: a waiter's own pair,
// valid as it is for the orders, is refused there and nothing is written.
TEST_F(Terminales, LosMovimientosDeCajaYStockPidenElParDeOtroPuntoDeVenta) {
  // Both routes get a body that is complete except for the kind of pair, so the 401 is about who
  // is calling.
  for (const char* ruta : {"movcaja", "movstock"}) {
    SCOPED_TRACE(ruta);
    const TRespuestaHttp r = Enviar(QStringLiteral("/api/") + QLatin1String(ruta), Con("\"id\":\"m-9\",\"rimporte\":1"));
    EXPECT_EQ(r.Codigo, 401);
    EXPECT_EQ(r.Cuerpo.trimmed(), kRespuestaNoAutorizado.toUtf8());
  }
  // Counts can't be negative, so a sum of 0 means that both tables are empty.
  EXPECT_EQ(Contar(QStringLiteral("MovCaja")) + Contar(QStringLiteral("MovStock")), 0);
  // The same row is accepted with the LAN pair, which shows that the refusals above were due to
  // the pair and not to the data.
  const TRespuestaHttp r = Enviar(QStringLiteral("/api/movcaja"), ConLan("\"id\":\"m-9\",\"rimporte\":1"));
  EXPECT_EQ(r.Codigo, 200);
  // The reply echoes the row, never the LAN code it came with.
  EXPECT_FALSE(r.Cuerpo.contains("9135"));
  EXPECT_EQ(Contar(QStringLiteral("MovCaja")), 1);
}

TEST_F(Terminales, SinElParDelMozoNadaSeEscribe) {
  for (const char* ruta : {"pedidosweb", "pedidositems", "ventasitems", "movstock", "movcaja", "pospedidos"}) {
    // The three bodies cover a missing pair, a pair with a wrong code and a pair with an empty
    // code. An empty code must not count as a match.
    for (const QByteArray& cuerpo : {QByteArray("{\"id\":\"z-1\"}"),
                                     QByteArray("{\"param_idvendedor\":\"v-1\",\"param_codigo\":\"1111\",\"id\":\"z-1\"}"),
                                     QByteArray("{\"param_idvendedor\":\"v-2\",\"param_codigo\":\"\",\"id\":\"z-1\"}")}) {
      SCOPED_TRACE(std::string(ruta) + " " + cuerpo.toStdString());
      Ventana->Limpiar();
      const TRespuestaHttp r = Enviar(QStringLiteral("/api/") + QLatin1String(ruta), cuerpo);
      EXPECT_EQ(r.Codigo, 401);
      EXPECT_EQ(r.Cuerpo.trimmed(), kRespuestaNoAutorizado.toUtf8());
      // Only "pospedidos" still repaints.
      EXPECT_EQ(Ventana->Llamadas().isEmpty(), QByteArray(ruta) != "pospedidos");
    }
  }
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")) + Contar(QStringLiteral("PedidosItems")) + Contar(QStringLiteral("VentasItems")) +
                Contar(QStringLiteral("MovStock")) + Contar(QStringLiteral("MovCaja")),
            0);
}

// The items carry values that must not survive: ids starting with "ajeno", another order's id, a
// tax rate of 99 and a type "Z". Any of them found in the database would mean that the route
// copied it instead of using its own.
const QByteArray kPosPedido =
    "{\"param_idvendedor\":\"kiosqueraml\",\"param_codigo\":\"9135\","
    "\"pedido\":{\"id\":\"pp-1\",\"idcliente\":\"c-2\",\"itipo\":2,\"rtotbruto\":342,\"imesa\":0},"
    "\"items\":[{\"id\":\"ajeno-1\",\"idpedido\":\"otro\",\"scodproducto\":\"CAF\",\"rcantidad\":2,\"rporciva\":99},"
    "{\"id\":\"ajeno-2\",\"idpedido\":\"otro\",\"scodproducto\":\"NO-EXISTE\",\"rcantidad\":1,\"stipoproducto\":\"Z\"}]}";

TEST_F(Terminales, UnPedidoDeOtroPuntoDeVentaTomaElCatalogoDeAqui) {
  const TRespuestaHttp r = Enviar(QStringLiteral("/api/pospedidos"), kPosPedido);
  EXPECT_EQ(r.Codigo, 200);
  EXPECT_EQ(r.Cuerpo.trimmed(), QByteArray("OK: ingresado pedido pp-1"));
  // The posted client c-2 gives way to the generic one. The origin, the company and the load time
  // aren't in the body at all; the route fills them in.
  EXPECT_EQ(Valor(QStringLiteral("Pedidos"), QStringLiteral("iorigen || '/' || idcliente || '/' || idempresa || '/' || fcarga"),
                  QStringLiteral("id='pp-1'")),
            QStringLiteral("1/") + kGenerico + QLatin1Char('/') + kEmpresa + QStringLiteral("/2026-03-10T12:30:00.000Z"));
  // Both items get new 36-character ids and hang from pp-1, although they arrived with their own
  // ids and with idpedido "otro".
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idpedido='pp-1' AND length(id)=36 AND id NOT LIKE 'ajeno%'")), 2);
  // The code CAF is found in the local catalogue, and its product, type, tax rate and family win
  // over the posted ones: 99 becomes 21.0.
  EXPECT_EQ(Valor(QStringLiteral("PedidosItems"), QStringLiteral("idproducto || '/' || stipoproducto || '/' || rporciva || '/' || idfamilia"),
                  QStringLiteral("scodproducto='CAF'")),
            QStringLiteral("p-cafe/P/21.0/f-1"));
  // A code this catalogue lacks takes its first active product of type "U".
  EXPECT_EQ(Valor(QStringLiteral("PedidosItems"), QStringLiteral("idproducto || '/' || stipoproducto || '/' || rporcdgr"),
                  QStringLiteral("scodproducto='NO-EXISTE'")),
            QStringLiteral("p-varios/U/3.0"));
  // The notice depends on the order's itipo: 2 announces a delivery, and the next test shows that
  // 0 announces an ordinary order. The notice comes before the repaints.
  EXPECT_EQ(Ventana->Llamadas(), (QStringList{QStringLiteral("AvisarNuevoDelivery"), QStringLiteral("RepintarMesas"),
                                              QStringLiteral("RepintarMesasPorPedido"), QStringLiteral("Display uhttp")}));

  // The same order again: an empty reply, nothing written, the repaints still made.
  const QString antes = FotoPedidos();
  Ventana->Limpiar();
  // A repeated order is recognised by its id, so a terminal that sends it again after losing the
  // reply creates no duplicate. The snapshot taken before must match, and the list of calls holds
  // no new-order notice.
  const TRespuestaHttp otra = Enviar(QStringLiteral("/api/pospedidos"), kPosPedido);
  EXPECT_EQ(otra.Codigo, 200);
  EXPECT_TRUE(otra.Cuerpo.trimmed().isEmpty());
  EXPECT_EQ(FotoPedidos(), antes);
  EXPECT_EQ(Ventana->Llamadas(),
            (QStringList{QStringLiteral("RepintarMesas"), QStringLiteral("RepintarMesasPorPedido"), QStringLiteral("Display uhttp")}));
}

TEST_F(Terminales, UnPedidoDeMostradorAvisaPedidoYUnaClaveAjenaNoEscribeNada) {
  // This is a copy, so the replacements below leave the shared constant as it was for the other
  // tests.
  QByteArray cuerpo = kPosPedido;
  cuerpo.replace("\"itipo\":2", "\"itipo\":0");
  EXPECT_EQ(Enviar(QStringLiteral("/api/pospedidos"), cuerpo).Cuerpo.trimmed(), QByteArray("OK: ingresado pedido pp-1"));
  EXPECT_EQ(Ventana->Llamadas().value(0), QStringLiteral("AvisarNuevoPedido"));

  // The new id is needed because pp-1 is already stored and would be answered as a repeat. The
  // second replacement matches only the item with quantity 1, the last one, so the unknown column
  // turns up after a valid order and a valid first item, and neither of those may remain.
  cuerpo.replace("pp-1", "pp-2").replace("\"rcantidad\":1,", "\"rcantidad\":1,\"color\":1,");
  const TRespuestaHttp r = Enviar(QStringLiteral("/api/pospedidos"), cuerpo);
  EXPECT_EQ(r.Codigo, 400);
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("id='pp-2'")), 0);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idpedido='pp-2'")), 0);
}

// Whatever statement fails, the order and its items are stored together or not at all.
TEST_F(Terminales, UnaEscrituraFallidaNoDejaElPedidoAMedias) {
  // The failure point n moves forward until it lies beyond the last write and the order goes
  // through. Each failed round must leave nothing behind, or the next one would find pp-1 stored
  // and get the empty reply for a repeat.
  bool completo = false;
  for (int n = 1; n < 20 && !completo; ++n) {
    SCOPED_TRACE(n);
    PruebasSQL::ArmarFalloEscritura(n);
    const TRespuestaHttp r = Enviar(QStringLiteral("/api/pospedidos"), kPosPedido);
    // Disarmed before the counts, so that a failure not yet used up can't strike a later
    // statement.
    PruebasSQL::DesarmarFalloEscritura();
    const int pedidos = Contar(QStringLiteral("Pedidos"), QStringLiteral("id='pp-1'"));
    const int items = Contar(QStringLiteral("PedidosItems"), QStringLiteral("idpedido='pp-1'"));
    // The order row decides which outcome to expect: with it there must be two items, and without
    // it none.
    completo = pedidos == 1;
    if (completo) {
      EXPECT_EQ(items, 2);
      EXPECT_EQ(r.Cuerpo.trimmed(), QByteArray("OK: ingresado pedido pp-1"));
    } else {
      EXPECT_EQ(items, 0);
      // The form of the error depends on which write failed: a 500, or a text that names the
      // order.
      EXPECT_TRUE(r.Codigo == 500 || r.Cuerpo.trimmed() == "Error: no se puede actualizar el registro local de pedido pp-1")
          << r.Codigo << " " << r.Cuerpo.toStdString();
    }
  }
  // Guards against a loop that used up its 19 rounds without ever storing the order, in which case
  // only the failure branch would have been checked.
  EXPECT_TRUE(completo);
}

TEST_F(Terminales, LasRutasDeVentaDejanLoQueDejaLaRutinaDelHiloPrincipal) {
  int corridas = 0;
  // The counting routine is installed first, so a request let through without credentials would
  // show in corridas.
  InstalarImprimirEnMain([&](const QString&) {
    ++corridas;
    return QStringLiteral("{}");
  });
  // They print and charge the shop's sales: a caller without credentials never reaches them.
  for (const char* ruta : {"imprimir", "impresionventas"}) {
    const TRespuestaHttp r = Enviar(QStringLiteral("/api/") + QLatin1String(ruta), "{\"idventa\":\"v-1\"}", {});
    EXPECT_EQ(r.Codigo, 401) << ruta;
  }
  EXPECT_EQ(corridas, 0);
  // With no routine installed, an authorised caller gets the fixed "not available" reply with
  // status 200. Removing it here also drops the reference to corridas.
  InstalarImprimirEnMain({});
  RegistrarAuthToken(QStringLiteral("tok-venta"), 1, 600000);
  // From here on the posts carry the token by default, so the remaining requests pass the caller
  // check.
  CabecerasEnvio = {qMakePair(QByteArray("Authorization"), QByteArray("Bearer tok-venta"))};
  for (const char* ruta : {"imprimir", "impresionventas"}) {
    SCOPED_TRACE(ruta);
    const TRespuestaHttp r = Enviar(QStringLiteral("/api/") + QLatin1String(ruta), "{\"idventa\":\"v-1\"}");
    EXPECT_EQ(r.Codigo, 200);
    EXPECT_EQ(r.Cuerpo.trimmed(), kVentasDesdeRedNoDisponible.toUtf8());
  }
  std::thread::id hilo;
  // The routine notes the thread it runs on and wraps the body it receives, so a single request
  // shows both where it ran and what it was given.
  InstalarImprimirEnMain([&](const QString& Cuerpo) {
    hilo = std::this_thread::get_id();
    return QStringLiteral("{\"ok\":") + Cuerpo + QLatin1Char('}');
  });
  // The body reaches the routine as the connection handed it over, its lines ending in CR LF.
  EXPECT_EQ(Enviar(QStringLiteral("/api/imprimir"), "{\"a\":1}").Cuerpo.trimmed(), QByteArray("{\"ok\":{\"a\":1}\r\n}"));
  EXPECT_EQ(hilo, std::this_thread::get_id());  // the main thread ran it
  // The routine holds a reference to the local variable hilo, so it must not stay installed once
  // the test returns.
  InstalarImprimirEnMain({});

  // With this switch off the route answers 500 and an empty body, unlike the 200 above for a
  // missing routine. It is switched back on right after the request, so that other tests find it
  // on.
  PermitirCobrarTicket = false;
  const TRespuestaHttp r = Enviar(QStringLiteral("/api/impresionventas"), "{}");
  PermitirCobrarTicket = true;
  EXPECT_EQ(r.Codigo, 500);
  EXPECT_TRUE(r.Cuerpo.trimmed().isEmpty());
}

}  // namespace
