// The sale creation route through the real server over an encrypted database: the caller check,
// the stored sale numbered in its transaction, a re-send that keeps its number, the refusals,
// the table release, all or nothing under the write-failure seam, and eight threads numbering
// one document type while the main thread numbers counter sales of it.
#include "checkout/ucobrarventa.h"
#include "data/globales_filas.h"
#include "tests/support/cobros_http_prueba.h"

#include <atomic>
#include <thread>

namespace {

// Creates sales over HTTP and checks the number each one gets, the stored rows and the exact
// reply. The fixture builds a sale of two items, one with an option, and spells out the expected
// success text, so a test changes only the part it is about. Tests that depend on the next number
// insert earlier sales first, because a number follows the highest one of the same point of sale
// and document type. Counter sales draw on the same series, which the last test exercises together
// with several HTTP clients.
class CrearVenta : public EntornoCobrosHTTP {
protected:
  // Extra goes beside the sale and Venta inside it, and each must bring its own leading comma. An
  // empty Credencial leaves the pair out. The other ids come from Id: "vta-1" has items "vta-1-1"
  // and "vta-1-2" and option "vta-1-o1". The item totals, 120 and 40, add up to the 160 of the
  // sale.
  static QByteArray Cuerpo(const QByteArray& Id, const QByteArray& Extra = {}, const QByteArray& Venta = {},
                           const QByteArray& Credencial = kPar) {
    return "{" + (Credencial.isEmpty() ? QByteArray() : Credencial + ",") + "\"idvendedor\":\"v-1\"" + Extra +
           ",\"venta\":{\"id\":\"" + Id + "\",\"idtipodoc\":\"FCB\",\"idcliente\":\"c-2\",\"rtotbruto\":160,\"docnro\":\"20\"" +
           Venta +
           "},\"ventaitems\":[{\"id\":\"" + Id + "-1\",\"idproducto\":\"p-cafe\",\"rcantidad\":2,\"rtotal\":120,\"sidtipodoc\":\"FCB\","
           "\"opcionales\":[{\"id\":\"" + Id + "-o1\",\"idproducto\":\"p-cafe\",\"idproductostock\":\"x-azucar\",\"rcantidad\":1,"
           "\"rcantidadstock\":2}]},{\"id\":\"" + Id + "-2\",\"idproducto\":\"p-te\",\"rcantidad\":1,\"rtotal\":40,\"opcionales\":[]}]}";
  }
  TRespuestaHttp Crear(const QByteArray& Cuerpo) { return SinFinDeLinea(Enviar(QStringLiteral("/api/crear-venta"), Cuerpo)); }
  static QByteArray Creada(const char* Id, int Numero, const char* Tipo = "FCB") {
    return QByteArray("{\"error\": false, \"mensaje\": \"Venta creada exitosamente\", \"idVenta\": \"") + Id +
           "\", \"idNumDoc\": " + QByteArray::number(Numero) + ", \"idTipoDoc\": \"" + Tipo + "\"}";
  }
};

}  // namespace

TEST_F(CrearVenta, GuardaLaVentaNumeradaYElReenvioConservaSuNumero) {
  // The next number must be 42: the 41 of point of sale 3 counts, and the 90 of point of sale 4
  // does not.
  Ejecutar(QStringLiteral("INSERT INTO Ventas (id, idpv, idtipodoc, idnumdoc) VALUES ('otra', 3, 'FCB', 41), "
                          "('de-otro-pv', 4, 'FCB', 90)"));
  const TRespuestaHttp r = Crear(Cuerpo("vta-1"));
  ASSERT_EQ(r.Codigo, 200);
  EXPECT_TXT(r.Cuerpo, Creada("vta-1", 42));
  // The body sends no point of sale, doctipo, sale condition or cancelled mark, so 3, 80, CDO and
  // F are filled in on the server's side.
  EXPECT_TXT(Valor(QStringLiteral("Ventas"),
                  QStringLiteral("idpv || ' ' || idnumdoc || ' ' || idtipodoc || ' ' || idcliente || ' ' || rtotbruto || ' ' || "
                                 "docnro || ' ' || doctipo || ' ' || scondventa || ' ' || banulado"),
                  QStringLiteral("id = 'vta-1'")),
            QStringLiteral("3 42 FCB c-2 160.0 20 80 CDO F"));
  // The second item was sent without a document type and ends in a blank: it is stored as empty
  // text, since a NULL would show as a dash.
  EXPECT_TXT(Valor(QStringLiteral("Ventasitems"),
                  QStringLiteral("group_concat(idnumlinea || ' ' || id || ' ' || idnumdoc || ' ' || idpv || ' ' || "
                                 "coalesce(idtipodoc, '-'), '; ')"),
                  QStringLiteral("idventa = 'vta-1'")),
            QStringLiteral("1 vta-1-1 42 3 FCB; 2 vta-1-2 42 3 "));
  // The option sends both a product and a stock product, each with a quantity. These two columns
  // take the first pair, p-cafe and 1.
  EXPECT_TXT(Valor(QStringLiteral("Ventasstock"),
                  QStringLiteral("id || ' ' || idventa || ' ' || idproducto || ' ' || rcantidad"), QStringLiteral("1=1")),
            QStringLiteral("vta-1-o1 vta-1 p-cafe 1.0"));
  EXPECT_TXT(Contar(QStringLiteral("Movcaja")), 0);

  // The same sale again, after a sale that took the next number: the stored reply, nothing more.
  ASSERT_EQ(TextoPrueba(Crear(Cuerpo("vta-2")).Cuerpo), TextoPrueba(Creada("vta-2", 43)));
  // Another sale already holds 43, so numbering this one again would show as 44 instead of 42.
  EXPECT_TXT(Crear(Cuerpo("vta-1")).Cuerpo, Creada("vta-1", 42));
  // Two sales inserted by hand and two created here; the repeated one adds no row in any of the
  // three tables.
  EXPECT_TXT(Contar(QStringLiteral("Ventas")), 4);
  EXPECT_TXT(Contar(QStringLiteral("Ventasitems")), 4);
  EXPECT_TXT(Contar(QStringLiteral("Ventasstock")), 2);
}

TEST_F(CrearVenta, SinTipoSeNumeraComoTicket) {
  Ejecutar(QStringLiteral("INSERT INTO Ventas (id, idpv, idtipodoc, idnumdoc) VALUES ('t', 3, 'TKT', 7), ('f', 3, 'FCB', 70)"));
  QByteArray cuerpo = Cuerpo("vta-t");
  // The opening quote in the pattern matters: it removes the type of the sale but does not match
  // the item's "sidtipodoc".
  cuerpo.replace("\"idtipodoc\":\"FCB\",", "");
  // The sale takes 8, after the TKT 7 and not after the FCB 70. The type is used only to choose
  // the series: the reply and the stored row keep it empty.
  EXPECT_TXT(Crear(cuerpo).Cuerpo, Creada("vta-t", 8, ""));
  EXPECT_TXT(Valor(QStringLiteral("Ventas"), QStringLiteral("coalesce(idtipodoc, '')"), QStringLiteral("id = 'vta-t'")), QString());
}

TEST_F(CrearVenta, LasNegativasNoGuardanNada) {
  // A bad credential is refused with 401, while the other refusals answer 200 with the error in
  // the body. The last case shows that a wrong number is reported by its field name, with the
  // quotes escaped so that the reply stays valid JSON.
  const struct {
    const char* caso;
    QByteArray cuerpo;
    int codigo;
    QString respuesta;
  } casos[] = {
      {"sin credencial", Cuerpo("vta-1", {}, {}, {}), 401, kRespuestaNoAutorizado},
      {"par equivocado", Cuerpo("vta-1", {}, {}, "\"param_idvendedor\":\"v-1\",\"param_codigo\":\"1\""), 401,
       kRespuestaNoAutorizado},
      {"vendedor desconocido", Cuerpo("vta-1").replace("\"idvendedor\":\"v-1\"", "\"idvendedor\":\"nadie\""), 200,
       QStringLiteral("{\"error\": true, \"mensaje\": \"Vendedor no encontrado\"}")},
      {"sin venta", "{" + kPar + ",\"idvendedor\":\"v-1\",\"ventaitems\":[]}", 200,
       QStringLiteral("{\"error\": true, \"mensaje\": \"Datos de venta incompletos\"}")},
      {"sin id", Cuerpo(""), 200, QStringLiteral("{\"error\": true, \"mensaje\": \"Datos de venta incompletos\"}")},
      {"numero que no es numero", Cuerpo("vta-1", {}, ",\"rtotneto\":\"mucho\""), 200,
       QStringLiteral("{\"error\": true, \"mensaje\": \"Error: \\\"rtotneto\\\" no es un número válido\"}")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const TRespuestaHttp r = Crear(c.cuerpo);
    EXPECT_TXT(r.Codigo, c.codigo);
    EXPECT_TXT(QString::fromUtf8(r.Cuerpo), c.respuesta);
  }
  EXPECT_TXT(Contar(QStringLiteral("Ventas")), 0);
  EXPECT_TXT(Contar(QStringLiteral("Ventasitems")), 0);
}

TEST_F(CrearVenta, ConMesaYBImprimirSeLiberaLaMesa) {
  AbrirMesa(5, QStringLiteral("ped-5"));
  // An order on table 0 stands for the counter, to show that a sale with "imesa" 0 does not
  // release it.
  AbrirMesa(0, QStringLiteral("ped-mostrador"));
  // "bimprimir" false, or no table: no order is touched, nothing is handed over.
  ASSERT_EQ(TextoPrueba(Crear(Cuerpo("vta-a", ",\"imesa\":5,\"bimprimir\":false")).Cuerpo), TextoPrueba(Creada("vta-a", 1)));
  ASSERT_EQ(TextoPrueba(Crear(Cuerpo("vta-b", ",\"imesa\":0")).Cuerpo), TextoPrueba(Creada("vta-b", 2)));
  EXPECT_TXT(Valor(QStringLiteral("Pedidos"), QStringLiteral("group_concat(iestado || '/' || coalesce(idventa, '-'), ' ')"),
                  QStringLiteral("1=1")),
            QStringLiteral("4/- 4/-"));
  EXPECT_TRUE(Ventana->Llamadas().isEmpty());

  // This body has no "bimprimir" and still releases the table, so a missing value counts as true
  // and only an explicit false holds the order back.
  ASSERT_EQ(TextoPrueba(Crear(Cuerpo("vta-c", ",\"imesa\":5,\"idpedido\":\"ped-5\"")).Cuerpo), TextoPrueba(Creada("vta-c", 3)));
  // The order reads as charged even if the main window could not delete it.
  EXPECT_TXT(Valor(QStringLiteral("Pedidos"), QStringLiteral("iestado || '/' || idventa"), QStringLiteral("imesa = 5")),
            QStringLiteral("0/vta-c"));
  EXPECT_TXT(Valor(QStringLiteral("Pedidos"), QStringLiteral("iestado"), QStringLiteral("imesa = 0")), QStringLiteral("4"));
  EXPECT_FALSE(Ventana->Llamadas().isEmpty());
}

TEST_F(CrearVenta, UnaEscrituraFallidaNoGuardaNada) {
  const QByteArray cuerpo = Cuerpo("vta-1");
  int n = 1;
  // Moves the failing write one place forward on each pass, with the same sale id. A failed pass
  // must leave no trace, or the next one would be taken for a re-send of a stored sale.
  for (;; ++n) {
    SCOPED_TRACE(n);
    ASSERT_LT(n, 20);
    PruebasSQL::ArmarFalloEscritura(n);
    const TRespuestaHttp r = Crear(cuerpo);
    const int escrituras = PruebasSQL::EscriturasContadas();
    PruebasSQL::DesarmarFalloEscritura();
    // Fewer writes than n means that the failure was never reached, so this sale went through
    // whole. It gets number 1 because the failed passes used up none.
    if (escrituras < n) {
      EXPECT_TXT(r.Cuerpo, Creada("vta-1", 1));
      break;
    }
    EXPECT_TRUE(r.Cuerpo.startsWith("{\"error\": true, \"mensaje\": \"Error al guardar ")) << r.Cuerpo.constData();
    TJsonDocumento d;
    EXPECT_TRUE(JsonParsear(r.Cuerpo, d)) << r.Cuerpo.constData();
    EXPECT_TXT(Contar(QStringLiteral("Ventas")), 0);
    EXPECT_TXT(Contar(QStringLiteral("Ventasitems")), 0);
    EXPECT_TXT(Contar(QStringLiteral("Ventasstock")), 0);
  }
  EXPECT_GE(n, 5);  // sale, two items, one option, the two numbering updates
}

TEST_F(CrearVenta, OchoHilosYLasVentasDelMostradorNoCompartenNumeros) {
  constexpr int kHilos = 8, kPorHilo = 3, kMostrador = 6;
  std::atomic<int> listos{0}, fallos{0};
  std::vector<std::thread> hilos;
  for (int h = 0; h < kHilos; ++h)
    hilos.emplace_back([&, h] {
      for (int i = 0; i < kPorHilo; ++i) {
        // Ids such as "h0-2" are unique across threads, so no request can pass for a re-send of
        // another.
        const QByteArray id = "h" + QByteArray::number(h) + "-" + QByteArray::number(i);
        const TRespuestaHttp r = SinFinDeLinea(Post(QStringLiteral("/api/crear-venta"), Cuerpo(id)));
        if (!r.Cuerpo.startsWith("{\"error\": false")) ++fallos;
      }
      ++listos;
    });
  // Meanwhile the till numbers its own sales of the same type in their transactions.
  for (int i = 0; i < kMostrador; ++i) {
    const QString id = QStringLiteral("mostrador-%1").arg(i);
    // The counter sale goes in with number 0 and gets its real one from the statements added after
    // the inserts. All of them run in one transaction, so choosing the number and storing it
    // cannot be split by a sale from another thread.
    QStringList sql{QStringLiteral("INSERT INTO Ventas (id, idpv, idtipodoc, idnumdoc) VALUES (%1, 3, 'FCB', 0)").arg(QuotedStr(id)),
                    QStringLiteral("INSERT INTO Ventasitems (id, idventa, idpv, idtipodoc) VALUES (%1, %2, 3, 'FCB')")
                        .arg(QuotedStr(id + QStringLiteral("-1")), QuotedStr(id))};
    sql << SentenciasNumeroLocal(id, 3, QStringLiteral("FCB"));
    QString error;
    EXPECT_TRUE(EjecutarQueriesEnTransaccion(QStringLiteral("Ventas"), sql, error)) << error.toStdString();
  }
  EXPECT_TRUE(EsperarQue([&] { return listos.load() == kHilos; }, 120000));
  for (std::thread& t : hilos) t.join();
  EXPECT_TXT(fallos.load(), 0);
  // 8 threads with 3 sales each plus 6 counter sales make 30.
  constexpr int kTotal = kHilos * kPorHilo + kMostrador;
  EXPECT_TXT(Contar(QStringLiteral("Ventas")), kTotal);
  // 30 sales with 30 different numbers mean that none was shared. The highest being 30 as well
  // shows that the series, which starts at 1, has no gaps.
  EXPECT_TXT(ObtenerValorQueryDesdeFS(QStringLiteral("SELECT count(DISTINCT idnumdoc) FROM Ventas")).toInt(), kTotal);
  EXPECT_TXT(ObtenerValorQueryDesdeFS(QStringLiteral("SELECT max(idnumdoc) FROM Ventas")).toInt(), kTotal);
  // Items get their number apart from the sale, so this looks for an item left with 0 or with the
  // number of another sale.
  EXPECT_TXT(Contar(QStringLiteral("Ventasitems vi JOIN Ventas v ON v.id = vi.idventa"), QStringLiteral("vi.idnumdoc <> v.idnumdoc")), 0);
}
