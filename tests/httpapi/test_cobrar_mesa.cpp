// The table charge route through the real server over an encrypted database: the several-payments
// charge stored whole (sale, items, one movement per payment, the order removed) and numbered in
// its transaction, a re-send that gets the first reply, the refusals, all or nothing under the
// write-failure seam, four tables at once, and the single-payment branches.
#include "httpapi/uhttpcobrarmesa.h"
#include "httpapi/uhttpterminales.h"
#include "payments/mercadopago/umercadopago.h"
#include "payments/mercadopago/upagosqrpendientes.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/pagos_local_prueba.h"
#include "tests/support/cobros_http_prueba.h"

#include <QMutex>
#include <QRegularExpression>
#include <atomic>
#include <thread>

namespace {

// Charges tables over HTTP and then reads the database, the calls made to the main window and the
// reply to see what each charge left. Bodies with several payments are stored by the route itself,
// which also keeps the reply so that a repeated body can be answered from it. Single payments go
// instead to an installed sales routine or to a Mercado Pago order that stays pending. The fixture
// adds a query that flattens the cash movements of a sale into one comparable line, and removes
// the installed routine after each test.
class CobrarMesa : public EntornoCobrosHTTP {
protected:
  void TearDown() override {
    // The routine a test installs captures that test's local variables by reference, so it must be
    // gone before another request could call it.
    InstalarImpresionVentasEnMain({});
    EntornoCobrosHTTP::TearDown();
  }
  QString Movimientos(const QString& IdVenta) {
    // Joins the movements of one sale as text, with amounts fixed to two decimals. The coalesce is
    // needed because in SQL a NULL makes the whole concatenation NULL, and group_concat skips
    // NULLs: a payment without a reference would vanish from the result instead of failing the
    // comparison.
    return Valor(QStringLiteral("Movcaja"),
                 QStringLiteral("group_concat(scondpago || ' ' || printf('%.2f', rimporte) || ' ' || coalesce(srefpago, '-') || "
                                "' ' || idcaja || ' ' || idtipomovcaja || ' ' || stipomovcaja || ' ' || sobservacion || ' ' || "
                                "soperadorcreacion, '; ')"),
                 QStringLiteral("idventa = ") + QuotedStr(IdVenta));
  }
};

}  // namespace

TEST_F(CobrarMesa, DosPagosGuardanLaVentaYLiberanLaMesaYElReenvioRecibeLaPrimeraRespuesta) {
  AbrirMesa(5, QStringLiteral("ped-5"));
  // Each payment is written as method, amount, reference and card name, separated by colons; the
  // last two may be left out.
  const QByteArray cuerpo = CuerpoCobro(5, "100", {"efectivo:60", "tarjeta:40:R-1:VISA"});
  const TRespuestaHttp r = Cobrar(cuerpo);
  ASSERT_EQ(r.Codigo, 200);
  const QString id = Valor(QStringLiteral("Ventas"), QStringLiteral("id"), QStringLiteral("1=1"));
  // The sale id is made by the server, so only its length can be foreseen: 36 characters, as in a
  // UUID without braces. It is then put into the expected reply.
  ASSERT_EQ(id.size(), 36) << r.Cuerpo.constData();
  EXPECT_TXT(QString::fromUtf8(r.Cuerpo),
            QStringLiteral("{\"ok\":true,\"venta\":{\"id\":\"%1\",\"mesa\":5,\"total\":100,\"estado\":\"COBRADA\","
                           "\"metodo_pago\":\"mixto\",\"tipo_documento\":\"FCB\",\"numero_documento\":1,\"pagos\":["
                           "{\"id\":\"pago-1\",\"monto\":60,\"metodo\":\"efectivo\",\"referencia\":\"\",\"estado\":\"APROBADO\"},"
                           "{\"id\":\"pago-2\",\"monto\":40,\"metodo\":\"tarjeta\",\"referencia\":\"R-1\",\"estado\":\"APROBADO\"}]}}")
                .arg(id));
  // Point of sale 3 gives the document number 1. Net 85.78 plus taxes 14.22 add up to the charged
  // 100, and cash with a card makes the payment condition MIX.
  EXPECT_TXT(Valor(QStringLiteral("Ventas"),
                  QStringLiteral("idtipodoc || ' ' || idpv || '-' || idnumdoc || ' ' || scondpago || ' ' || scondventa || ' ' || "
                                 "rtotbruto || ' ' || printf('%.2f', rtotneto) || ' ' || printf('%.2f', rtotimpuestos) || ' ' || "
                                 "iaplicstock || ' ' || doctipo || ' ' || idcliente || ' ' || scodvendedor || ' ' || soperadorcreacion"),
                  QStringLiteral("1=1")),
            QStringLiteral("FCB 3-1 MIX CDO 100.0 85.78 14.22 -1 99 %1 7 api").arg(kGenerico));
  EXPECT_TXT(Valor(QStringLiteral("Ventasitems"),
                  QStringLiteral("group_concat(idnumlinea || ' ' || idproducto || ' ' || rcantidad || ' ' || idnumdoc || ' ' || "
                                 "idtipodoc, '; ')"),
                  QStringLiteral("idventa = ") + QuotedStr(id)),
            QStringLiteral("1 p-cafe 2.0 1 FCB; 2 p-te 1.0 1 FCB"));
  // Positive amounts for a sale, the card's name as its payment text.
  EXPECT_TXT(Movimientos(id), QStringLiteral("EFECTIVO 60.00 - caja-1 tm-1 Venta Venta a Consumidor Final cajero; "
                                            "VISA 40.00 R-1 caja-1 tm-1 Venta Venta a Consumidor Final cajero"));
  EXPECT_TXT(Contar(QStringLiteral("Pedidos"), QStringLiteral("imesa = 5")), 0);
  EXPECT_TXT(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idpedido = 'ped-5'")), 0);
  // The list is compared whole, so an extra, missing or reordered call to the main window fails
  // too.
  EXPECT_TXT(Ventana->Llamadas(), (QStringList{"RepintarMesas", "RepintarMesasPorPedido", "Display uhttp", "RecargarMesa 5"}));
  EXPECT_FALSE(LineasDeLog(QStringLiteral("Venta con múltiples pagos procesada exitosamente")).isEmpty());

  // The client lost the answer and sends the body again: nothing more is stored.
  Ventana->Limpiar();
  const TRespuestaHttp otra = Cobrar(cuerpo);
  // The reply carries the generated sale id, so equal text means the first reply came back and not
  // that of a second, similar sale.
  EXPECT_TXT(otra.Cuerpo, r.Cuerpo);
  EXPECT_TXT(Contar(QStringLiteral("Ventas")), 1);
  EXPECT_TXT(Contar(QStringLiteral("Movcaja")), 2);

  // A new order on the table: the same body is a new charge, with the next number.
  AbrirMesa(5, QStringLiteral("ped-5b"));
  // The body is the same as before, and only the order on the table has changed. Matching a
  // re-send by the body alone would therefore lose this second charge.
  const TRespuestaHttp nueva = Cobrar(cuerpo);
  EXPECT_NE(nueva.Cuerpo, r.Cuerpo);
  EXPECT_TRUE(nueva.Cuerpo.contains("\"numero_documento\":2")) << nueva.Cuerpo.constData();
  EXPECT_TXT(Contar(QStringLiteral("Ventas")), 2);
  EXPECT_TXT(Contar(QStringLiteral("Movcaja")), 4);
}

TEST_F(CobrarMesa, LasNegativasNoGuardanNada) {
  AbrirMesa(5, QStringLiteral("ped-5"));
  // This order already carries a sale id, which is what the "ya cobrado" case below needs.
  AbrirMesa(6, QStringLiteral("ped-6"), 4, QStringLiteral("venta-previa"));
  // With a decimal comma the refusal must show 100,02 and 100,00, so the amounts in the message
  // follow the regional separators.
  EstablecerSeparadoresRegionales({QLatin1Char(','), QLatin1Char('.')});
  const QByteArray pagos = "\"pagos_detalle\":[{\"metodo\":\"mp_qr\",\"monto\":100}]";
  // An empty "respuesta" means that only the start of the reply is checked. In "suma distinta", 60
  // plus 40.02 is two cents away from 100 and is refused. In "pagos vacios" the empty list counts
  // as no list, so the body is judged by its missing single method.
  const struct {
    const char* caso;
    QByteArray cuerpo;
    QString respuesta;
  } casos[] = {
      {"sin par", CuerpoCobro(5, "100", {"efectivo:100"}, false), QStringLiteral("{\"error\": true, \"mensaje\": \"No autorizado\"}")},
      {"par equivocado", "{\"param_idvendedor\":\"v-1\",\"param_codigo\":\"0000\",\"mesa\":5,\"total\":100," + pagos + "}",
       QStringLiteral("{\"error\": true, \"mensaje\": \"No autorizado\"}")},
      {"qr sin par", "{\"mesa\":5,\"total\":100,\"metodo_pago\":\"qr\"}", QStringLiteral("{\"error\": true, \"mensaje\": \"No autorizado\"}")},
      {"suma distinta", CuerpoCobro(5, "100", {"efectivo:60", "tarjeta:40.02"}),
       QStringLiteral("{\"error\": true, \"mensaje\": \"La suma de pagos (100,02) no coincide con el total (100,00)\"}")},
      {"sin pedido", CuerpoCobro(7, "100", {"efectivo:100"}),
       QStringLiteral("{\"error\": true, \"mensaje\": \"No se encontró pedido activo para la mesa 7\"}")},
      {"ya cobrado", CuerpoCobro(6, "100", {"efectivo:100"}),
       QStringLiteral("{\"error\": true, \"mensaje\": \"El pedido de la mesa 6 ya fue cobrado\"}")},
      {"tarjeta sin referencia", "{\"mesa\":5,\"total\":100,\"metodo_pago\":\"tarjeta\"}",
       QStringLiteral("{\"error\": false, \"estado\": \"pendiente\", \"mensaje\": \"Esperando pago con tarjeta\"}")},
      {"metodo desconocido", "{\"mesa\":5,\"total\":100,\"metodo_pago\":\"debito\"}",
       QStringLiteral("{\"error\": true, \"mensaje\": \"Método de pago no válido: debito\"}")},
      {"pagos vacios", "{\"mesa\":5,\"total\":100,\"pagos_detalle\":[]}",
       QStringLiteral("{\"error\": true, \"mensaje\": \"Método de pago no válido: \"}")},
      {"no es json", "{\"mesa\":", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const TRespuestaHttp r = Cobrar(c.cuerpo);
    // Refusals travel with code 200, even the one for a missing credential, so a client has to
    // read the body to know the outcome.
    EXPECT_TXT(r.Codigo, 200);
    if (!c.respuesta.isEmpty()) {
      EXPECT_TXT(QString::fromUtf8(r.Cuerpo), c.respuesta);
    } else {
      EXPECT_TRUE(r.Cuerpo.startsWith("{\"error\": true, \"mensaje\": \"Error interno: ")) << r.Cuerpo.constData();
    }
    TJsonDocumento d;
    // Messages carry inserted text, such as the unknown method or an internal error, and the reply
    // must still parse as JSON.
    EXPECT_TRUE(JsonParsear(r.Cuerpo, d)) << r.Cuerpo.constData();
  }
  EXPECT_TXT(Contar(QStringLiteral("Ventas")), 0);
  EXPECT_TXT(Contar(QStringLiteral("Movcaja")), 0);
  // Both orders opened above are still there, the uncharged one and the one that was already
  // charged.
  EXPECT_TXT(Contar(QStringLiteral("Pedidos")), 2);
  EXPECT_TRUE(Ventana->Llamadas().isEmpty()) << Ventana->Llamadas().join(QLatin1Char(',')).toStdString();
}

TEST_F(CobrarMesa, LasCondicionesSalenDeLosGruposDePago) {
  // A cent of difference passes; an order the LAN left in state 0 is still open.
  AbrirMesa(2, QStringLiteral("ped-2"), 0);
  // The payments add up to 100.005, half a cent over the total, and the charge is accepted. Both
  // are cash, so the condition is EFE: several payments of one group do not make a mixed sale.
  const TRespuestaHttp r = Cobrar(CuerpoCobro(2, "100", {"efectivo:60", "efectivo:40.005"}));
  EXPECT_TRUE(r.Cuerpo.startsWith("{\"ok\":true")) << r.Cuerpo.constData();
  EXPECT_TXT(Valor(QStringLiteral("Ventas"), QStringLiteral("scondpago"), QStringLiteral("1=1")), QStringLiteral("EFE"));
  EXPECT_TXT(Valor(QStringLiteral("Movcaja"), QStringLiteral("group_concat(printf('%.2f', rimporte), ' ')"), QStringLiteral("1=1")),
            QStringLiteral("60.00 40.01"));

  // Builds payments directly, so the two text functions are tested without a request or a
  // database.
  const auto pago = [](const char* Metodo, double Monto, const char* Tarjeta = "") {
    TPagoDetalle p;
    p.Metodo = QString::fromLatin1(Metodo);
    p.Monto = Monto;
    p.TarjetaNombre = QString::fromLatin1(Tarjeta);
    return p;
  };
  // The sale condition comes from the groups of the payments. "clover" and "tarjeta" share one
  // group and give CRE, while cash with a debit card gives MIX. A payment of 0 does not count for
  // the group, so cash 10 with cheque 0 stays EFE, yet it keeps its own movement text. A card
  // name, when given, replaces the method's text: MASTER instead of TARJETA.
  const struct {
    QList<TPagoDetalle> pagos;
    const char* condicion;
    const char* textos;
  } casos[] = {
      {{pago("efectivo", 50), pago("debito", 50)}, "MIX", "EFECTIVO DEBITO"},
      {{pago("mp_qr", 100)}, "MP", "MERCADO PAGO"},
      {{pago("clover", 10, "MASTER"), pago("tarjeta", 5)}, "CRE", "MASTER TARJETA"},
      {{pago("transferencia", 10)}, "TRA", "TRANSFERENCIA"},
      {{pago("cheque", 10)}, "CH1", "CHEQUE"},
      {{pago("efectivo", 10), pago("cheque", 0)}, "EFE", "EFECTIVO CHEQUE"},
      {{pago("qr", 10), pago("transferencia", 1)}, "MIX", "MERCADO PAGO TRANSFERENCIA"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.condicion);
    EXPECT_TXT(CondicionPagoVenta(c.pagos), QString::fromLatin1(c.condicion));
    QStringList textos;
    for (const TPagoDetalle& p : c.pagos) textos << CondicionPagoMovimiento(p);
    EXPECT_TXT(textos.join(QLatin1Char(' ')), QString::fromLatin1(c.textos));
  }
}

TEST_F(CobrarMesa, UnaEscrituraFallidaNoGuardaNadaYElCobroSigueSiendoPosible) {
  AbrirMesa(5, QStringLiteral("ped-5"));
  // The table of stored replies is created first, so that counting its rows has something to read
  // even after a pass whose charge failed.
  ASSERT_TRUE(CrearTablaCobrosHTTP());
  const QByteArray cuerpo = CuerpoCobro(5, "100", {"efectivo:60", "cheque:40"});
  const QString pedidos = FotoPedidos();
  int n = 1;
  // Each pass makes the n-th write fail and sends the same charge again. The failure point moves
  // forward until a charge needs fewer than n writes, which means the armed failure was never
  // reached. With five writes, passes 1 to 5 would fail and pass 6 would store the sale.
  for (;; ++n) {
    SCOPED_TRACE(n);
    // Ends the loop if no charge ever gets through.
    ASSERT_LT(n, 40);
    PruebasSQL::ArmarFalloEscritura(n);
    const TRespuestaHttp r = Cobrar(cuerpo);
    // The count is taken while the failure is still armed, and the failure is disarmed before the
    // checks below touch the database.
    const int escrituras = PruebasSQL::EscriturasContadas();
    PruebasSQL::DesarmarFalloEscritura();
    if (escrituras < n) {
      EXPECT_TRUE(r.Cuerpo.startsWith("{\"ok\":true")) << r.Cuerpo.constData();
      break;
    }
    TJsonDocumento d;
    ASSERT_TRUE(JsonParsear(r.Cuerpo, d)) << r.Cuerpo.constData();
    EXPECT_TRUE(JsonBooleano(d, QStringLiteral("error")));
    EXPECT_TXT(Contar(QStringLiteral("Ventas")), 0);
    EXPECT_TXT(Contar(QStringLiteral("Ventasitems")), 0);
    EXPECT_TXT(Contar(QStringLiteral("Movcaja")), 0);
    // A reply kept from a charge that was undone would be handed to the next attempt, which would
    // then report a sale that does not exist.
    EXPECT_TXT(Contar(QStringLiteral("CobrosHTTP")), 0);
    EXPECT_TXT(FotoPedidos(), pedidos);
  }
  // The loop ends one past the number of writes, so this asks for at least five places where a
  // failure was tried.
  EXPECT_GT(n, 5);
  EXPECT_TXT(Contar(QStringLiteral("Ventas")), 1);
  EXPECT_TXT(Contar(QStringLiteral("Movcaja")), 2);
  EXPECT_TXT(Contar(QStringLiteral("Pedidos")), 0);
}

TEST_F(CobrarMesa, CuatroMesasALaVezTomanCuatroNumeros) {
  constexpr int kMesas = 4;
  for (int m = 1; m <= kMesas; ++m) AbrirMesa(m, QStringLiteral("ped-%1").arg(m));
  std::atomic<int> listas{0};
  QMutex mutex;
  QList<QByteArray> respuestas;
  std::vector<std::thread> hilos;
  for (int m = 1; m <= kMesas; ++m)
    hilos.emplace_back([&, m] {
      const TRespuestaHttp r = SinFinDeLinea(Post(QStringLiteral("/api/cobrar-mesa"), CuerpoCobro(m, "100", {"efectivo:50", "transferencia:50"})));
      // The list is shared by the four threads. The counter goes up only after the reply is in the
      // list, so a count of 4 means all replies are there.
      QMutexLocker l(&mutex);
      respuestas << r.Cuerpo;
      ++listas;
    });
  // The wait has a limit and comes before the joins, so a charge that stalls is reported here
  // first.
  EXPECT_TRUE(EsperarQue([&] { return listas.load() == kMesas; }, 120000));
  for (std::thread& t : hilos) t.join();
  for (const QByteArray& r : respuestas) EXPECT_TRUE(r.startsWith("{\"ok\":true")) << r.constData();
  // The numbers are sorted before they are joined, since which table gets which number depends on
  // how the threads interleave.
  EXPECT_TXT(Valor(QStringLiteral("(SELECT idnumdoc FROM Ventas ORDER BY idnumdoc)"), QStringLiteral("group_concat(idnumdoc, ',')"),
                  QStringLiteral("1=1")),
            QStringLiteral("1,2,3,4"));
  // Four sales of two items give 8 rows. An item numbered differently from its own sale would drop
  // out of this count.
  EXPECT_TXT(Contar(QStringLiteral("Ventasitems vi JOIN Ventas v ON v.id = vi.idventa"), QStringLiteral("vi.idnumdoc = v.idnumdoc")), 8);
  EXPECT_TXT(Contar(QStringLiteral("Pedidos")), 0);
}

TEST_F(CobrarMesa, ElEfectivoYLaTarjetaConReferenciaVanALaRutinaDeVentas) {
  QStringList cuerpos;
  // The routine records what it receives and returns a fixed text, so the test sees both that the
  // request was handed over and that its answer reached the client.
  InstalarImpresionVentasEnMain([&](const QString& Cuerpo) {
    cuerpos << Cuerpo.trimmed();
    return QStringLiteral("{\"ok\":\"rutina\"}");
  });
  const QByteArray efectivo = "{" + kPar + ",\"mesa\":5,\"total\":10,\"metodo_pago\":\"efectivo\",\"venta\":{\"id\":\"v-9\"}}";
  // The reference is what sends a card to the routine. In the refusals above, a card without one
  // only gets a pending state.
  const QByteArray tarjeta = "{" + kPar + ",\"mesa\":5,\"total\":10,\"metodo_pago\":\"clover\",\"referencia\":\"C-1\"}";
  EXPECT_TXT(Cobrar(efectivo).Cuerpo, QByteArray("{\"ok\":\"rutina\"}"));
  EXPECT_TXT(Cobrar(tarjeta).Cuerpo, QByteArray("{\"ok\":\"rutina\"}"));
  EXPECT_TXT(cuerpos, (QStringList{QString::fromUtf8(efectivo), QString::fromUtf8(tarjeta)}));
}

TEST_F(CobrarMesa, UnClienteQuePierdeLaRespuestaYReenviaRecibeElPrimerCobro) {
  AbrirMesa(5, QStringLiteral("ped-5"));
  const QByteArray cuerpo = CuerpoCobro(5, "100", {"efectivo:70", "transferencia:30"});
  {
    // The app posts and goes away before the answer.
    TClienteCrudo crudo(QStringLiteral("127.0.0.1"), Servidor->Puerto());
    ASSERT_TRUE(crudo.Conectado());
    // The exact Content-Length lets the server know it has the whole body, although the client
    // closes without reading an answer.
    ASSERT_TRUE(crudo.Enviar("POST /api/cobrar-mesa HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                             "Content-Length: " + QByteArray::number(cuerpo.size()) + "\r\n\r\n" + cuerpo));
    crudo.Cerrar();
  }
  // The removed order is the sign that the abandoned charge was stored. Sending again before that
  // would race with the first request instead of testing the re-send.
  ASSERT_TRUE(EsperarQue([&] { return Contar(QStringLiteral("Pedidos")) == 0; }, 30000));
  const TRespuestaHttp r = Cobrar(cuerpo);
  EXPECT_TXT(r.Cuerpo, Valor(QStringLiteral("CobrosHTTP"), QStringLiteral("sRespuesta"), QStringLiteral("1=1")));
  EXPECT_TRUE(r.Cuerpo.contains("\"numero_documento\":1,")) << r.Cuerpo.constData();
  EXPECT_TXT(Contar(QStringLiteral("Ventas")), 1);
  EXPECT_TXT(Contar(QStringLiteral("Movcaja")), 2);
}

TEST_F(CobrarMesa, ElQRPoneLaOrdenEnLaCajaDeLaMesaYDejaElPagoPendiente) {
  TPagosPrueba pagos;
  // The program-wide Mercado Pago values go back as they were, whatever ends the test.
  struct TRestaurar {
    QString Url = UrlApiMercadoPago;
    ~TRestaurar() {
      PagosQRPendientes.Vaciar();
      AsignarTokenMercadoPago(QString(), QString());
      UrlApiMercadoPago = Url;
    }
  } restaurar;
  UrlApiMercadoPago = pagos->Url(QStringLiteral("mercadopago"));
  AsignarTokenMercadoPago(QStringLiteral("TEST-token-mesa"), QStringLiteral("123456789"));
  mpClient_id.clear();
  PagosQRPendientes.Vaciar();
  {
    // The shop's store and the table's till, as the Mercado Pago set-up leaves them.
    tMercadoPago mp;
    ASSERT_TRUE(mp.ObtenerAccessToken());
    ASSERT_TRUE(mp.CrearSucursal());
    ASSERT_TRUE(mp.CrearPOS(5));
    // Forgets the requests of the set-up, so the list read below holds only those of the charge.
    pagos->OlvidarPeticiones();
  }
  const TRespuestaHttp r = Cobrar("{" + kPar + ",\"mesa\":5,\"total\":250.5,\"metodo_pago\":\"mp_qr\"}");
  TJsonDocumento d;
  ASSERT_TRUE(JsonParsear(r.Cuerpo, d)) << r.Cuerpo.constData();
  EXPECT_FALSE(JsonBooleano(d, QStringLiteral("error"))) << r.Cuerpo.constData();
  EXPECT_TRUE(JsonTexto(d, QStringLiteral("qr")).startsWith(QStringLiteral("http://127.0.0.1:8000/imagenes?url=http")))
      << r.Cuerpo.constData();
  const QString referencia = JsonTexto(d, QStringLiteral("referencia"));
  EXPECT_TRUE(referencia.startsWith(QStringLiteral("MESA_")) && referencia.endsWith(QStringLiteral("_5"))) << referencia.toStdString();
  EXPECT_TXT(JsonTexto(d, QStringLiteral("estado")), QStringLiteral("pendiente"));
  // Fatal on purpose, because the next line reads element 0.
  ASSERT_EQ(PagosQRPendientes.Cantidad(), 1);
  const auto item = PagosQRPendientes.Item(0);
  EXPECT_EQ(item->Mesa, 5);
  EXPECT_DOUBLE_EQ(item->Importe, 250.5);
  EXPECT_TXT(item->Referencia, referencia);
  // The till's pending order was removed before the new one was put.
  QStringList rutas;
  for (const auto& p : pagos->Peticiones()) rutas << QString::fromLatin1(p.Metodo) + QLatin1Char(' ') + p.Ruta;
  // A missing request gives -1. The first check below proves that the DELETE was sent, and the
  // second that the PUT exists and came later.
  const int borrado = int(rutas.indexOf(QRegularExpression(QStringLiteral("^DELETE .*/pv5$"))));
  const int puesto = int(rutas.indexOf(QRegularExpression(QStringLiteral("^PUT .*/pos/pv5/orders$"))));
  EXPECT_GE(borrado, 0) << rutas.join(QLatin1Char('\n')).toStdString();
  EXPECT_GT(puesto, borrado) << rutas.join(QLatin1Char('\n')).toStdString();
  // Showing the QR stores no sale: the payment is only noted as pending.
  EXPECT_TXT(Contar(QStringLiteral("Ventas")), 0);
}
