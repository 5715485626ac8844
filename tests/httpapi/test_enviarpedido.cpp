// The order-by-product route and the waiters' tables through the real server over an encrypted
// database built from the cloud's model: the table's order made or added to from the catalogue,
// the line numbers, the prices and taxes, the notice of a failure, the clock at midnight, a
// failed write storing nothing, and the assignment file.
#include "data/globales_balanza.h"
#include "httpapi/uhttpautenticacion.h"
#include "httpapi/uhttpenviarpedido.h"
#include "platform/sqlbd_pruebas.h"
#include "tests/support/terminales_http_prueba.h"

#include <QFile>

namespace {

class EnviarPedido : public EntornoTerminalesHTTP {
protected:
  TRespuestaHttp Pedir(const QByteArray& Cuerpo) { return Enviar(QStringLiteral("/api/enviarPedido"), Cuerpo); }
  QString Item(const QString& Id, const QString& Columnas) {
    return Valor(QStringLiteral("PedidosItems"), Columnas, QStringLiteral("id=") + QuotedStr(Id));
  }
  QStringList Entregas(int Mesa) {
    return {QStringLiteral("RepintarMesas"), QStringLiteral("RepintarMesasPorPedido"), QStringLiteral("Display uhttp"),
            QStringLiteral("RecargarMesa %1").arg(Mesa), QStringLiteral("Display uhttp")};
  }
};

const QByteArray kDosProductos =
    "{\"imesa\":\"4\",\"id\":\"o-1\",\"sobservacion\":\"sin hielo\",\"snombre\":\"Ana\",\"itipopago\":1.9,\"items\":["
    "{\"id\":\"e-1\",\"idproducto\":\"p-cafe\",\"rcantidad\":2,\"sopcionales\":[\"x-azucar\",\"x-nada\"]},"
    "{\"id\":\"e-2\",\"idproducto\":\"no-esta\",\"rcantidad\":1},"
    "{\"id\":\"e-3\",\"idproducto\":\"p-te\",\"rcantidad\":1}]}";

TEST_F(EnviarPedido, UnaMesaSinPedidoRecibeElPedidoConPreciosDelCatalogo) {
  const TRespuestaHttp r = Pedir(kDosProductos);
  ASSERT_EQ(r.Codigo, 200);
  EXPECT_EQ(r.Cuerpo.trimmed(), kDosProductos);
  const QString o = QStringLiteral("id='o-1'");
  EXPECT_EQ(Valor(QStringLiteral("Pedidos"),
                  QStringLiteral("imesa || '/' || iestado || '/' || itipo || '/' || iorigen || '/' || rtotbruto || '/' || "
                                 "sobservacion || '/' || snombre || '/' || itipopago || '/' || rmontopago || '/' || scondventa || '/' || "
                                 "idcliente || '/' || idvendedor || '/' || fcarga"),
                  o),
            QStringLiteral("4/0/1/1/342.0/sin hielo/Ana/1/-1.0/CDO/") + kGenerico + QStringLiteral("/v-1/2026-03-10T12:30:00.000Z"));
  // 121 with 21 % VAT, two of them: 242 in all, 200 net, 42 of tax.
  EXPECT_EQ(Item(QStringLiteral("e-1"), QStringLiteral("idnumlinea || '/' || iestado || '/' || rtotal || '/' || round(rneto, 6) || '/' || "
                                                      "round(rimpuestos, 6) || '/' || scodproducto || '/' || idfamilia")),
            QStringLiteral("1/4/242.0/200.0/42.0/CAF/f-1"));
  // The element not in the catalogue is skipped, and its position still counts.
  EXPECT_EQ(Item(QStringLiteral("e-3"), QStringLiteral("idnumlinea")), QStringLiteral("3"));
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("id='e-2'")), 0);
  // Options: the extended product's quantity, or 1 for one that is not there.
  EXPECT_EQ(Valor(QStringLiteral("Pedidosstock"), QStringLiteral("group_concat(idproducto || ':' || rcantidad || ':' || idnumlinea, ',')"),
                  QStringLiteral("idpedido='o-1' ORDER BY idproducto")),
            QStringLiteral("x-azucar:2.0:1,x-nada:1.0:1"));
  EXPECT_EQ(Ventana->Llamadas(), Entregas(4));

  Ejecutar(QStringLiteral("UPDATE Pedidos SET insertedon = '2026-01-01', updatedon = '2026-01-01'"));  // sent
  Ejecutar(QStringLiteral("UPDATE PedidosItems SET insertedon = '2026-01-01', updatedon = '2026-01-01'"));
  // More for the same table: after the highest line; the order keeps its id and its total is
  // this request's items only.
  const TRespuestaHttp otra = Pedir("{\"imesa\":4,\"id\":\"o-otro\",\"items\":[{\"id\":\"e-4\",\"idproducto\":\"p-te\",\"rcantidad\":2}]}");
  EXPECT_EQ(otra.Codigo, 200);
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 1);
  EXPECT_EQ(Item(QStringLiteral("e-4"), QStringLiteral("idnumlinea || '/' || idpedido")), QStringLiteral("4/o-1"));
  EXPECT_EQ(Valor(QStringLiteral("Pedidos"), QStringLiteral("rtotbruto"), o), QStringLiteral("200.0"));
  // An element naming a stored item adds a line of its own under a new id, which the reply
  // tells: the stored line stays as it was.
  const TRespuestaHttp mas = Pedir("{\"imesa\":4,\"id\":\"o-1\",\"items\":[{\"id\":\"e-1\",\"idproducto\":\"p-cafe\",\"rcantidad\":5}]}");
  EXPECT_EQ(mas.Codigo, 200);
  EXPECT_EQ(Item(QStringLiteral("e-1"), QStringLiteral("idnumlinea || '/' || rcantidad")), QStringLiteral("1/2.0"));
  TJsonDocumento eco;
  ASSERT_TRUE(JsonParsear(mas.Cuerpo, eco));
  const QString nuevo = JsonTexto((*JsonMiembro(eco, "items"))[0], QStringLiteral("id"));
  EXPECT_NE(nuevo, QStringLiteral("e-1"));
  EXPECT_EQ(Item(nuevo, QStringLiteral("idnumlinea || '/' || rcantidad || '/' || idpedido")), QStringLiteral("5/5.0/o-1"));
  // What the requests changed waits for upload again; the items they left alone do not.
  EXPECT_EQ(Valor(QStringLiteral("Pedidos"), QStringLiteral("updatedon"), o), QStringLiteral("<null>"));
  EXPECT_EQ(Item(nuevo, QStringLiteral("updatedon")), QStringLiteral("<null>"));
  EXPECT_EQ(Item(QStringLiteral("e-1"), QStringLiteral("updatedon")), QStringLiteral("2026-01-01"));
  EXPECT_EQ(Item(QStringLiteral("e-3"), QStringLiteral("updatedon")), QStringLiteral("2026-01-01"));
  // What the guests said earlier stays when a later request leaves it out.
  EXPECT_EQ(Valor(QStringLiteral("Pedidos"), QStringLiteral("snombre || '/' || sobservacion"), o), QStringLiteral("Ana/sin hielo"));
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idpedido='o-1'")), 4);
}

TEST_F(EnviarPedido, MesaCeroYFallasResponden500YLasFallasAvisan) {
  struct Caso {
    const char* Nombre;
    QByteArray Cuerpo;
    QString Aviso;  // empty: no notice
    int Mesa;       // the table the reload names
  };
  const Caso casos[] = {
      {"mesa cero", "{\"imesa\":\"0\",\"id\":\"o-9\",\"items\":[{\"id\":\"e-9\",\"idproducto\":\"p-te\",\"rcantidad\":1}]}", {}, 0},
      {"sin cantidad", "{\"imesa\":6,\"id\":\"o-9\",\"items\":[{\"id\":\"e-9\",\"idproducto\":\"p-te\"}]}",
       QStringLiteral("Error procesando orden: \r\nMesa 6: Falta \"rcantidad\" numérico en el item 1"), 6},
      {"mesa que no es numero", "{\"imesa\":\"seis\",\"id\":\"o-9\"}",
       QStringLiteral("Error procesando orden: \r\nEl número de mesa no es válido"), 0},
      {"sin id", "{\"imesa\":7,\"items\":[]}", QStringLiteral("Error procesando orden: \r\nMesa 7: Falta el \"id\" del pedido"), 7},
      {"JSON roto", "{\"imesa\":", QStringLiteral("Error procesando orden: \r\nEl pedido no es un JSON válido"), 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Ventana->Limpiar();
    ReiniciarCuposPorMinuto();  // each case its own minute of notices
    const TRespuestaHttp r = Pedir(c.Cuerpo);
    EXPECT_EQ(r.Codigo, 500);
    EXPECT_TRUE(r.Cuerpo.trimmed().isEmpty());
    QStringList esperadas = Entregas(c.Mesa);
    const QStringList llamadas = Ventana->Llamadas();
    if (!c.Aviso.isEmpty()) {
      ASSERT_FALSE(llamadas.isEmpty());
      EXPECT_EQ(llamadas.first(), QStringLiteral("Aviso ") + c.Aviso);
      esperadas.prepend(llamadas.first());
    }
    // A request that never read its table hands over table 0.
    EXPECT_EQ(llamadas, esperadas);
  }
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")) + Contar(QStringLiteral("PedidosItems")), 0);
}

// The times written are the program clock's moment in UTC, on either side of local midnight.
TEST_F(EnviarPedido, LaHoraDeCargaCruzaLaMedianocheLocal) {
  int mesa = 1;
  for (const QTime hora : {QTime(23, 59, 59), QTime(0, 0, 1)}) {
    SCOPED_TRACE(hora.toString().toStdString());
    const QDateTime local(QDate(2026, 3, 10), hora, Qt::LocalTime);
    Reloj->Fijar(local);
    const QByteArray n = QByteArray::number(mesa++);
    ASSERT_EQ(Pedir("{\"imesa\":" + n + ",\"id\":\"o-" + n + "\",\"items\":[{\"id\":\"e-" + n +
                    "\",\"idproducto\":\"p-te\",\"rcantidad\":1}]}")
                  .Codigo,
              200);
    const QString esperado = local.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
    EXPECT_EQ(Valor(QStringLiteral("Pedidos"), QStringLiteral("fpedido || ' ' || fcarga"), QStringLiteral("id='o-") + n + "'"),
              esperado + QLatin1Char(' ') + esperado);
    EXPECT_EQ(Item(QStringLiteral("e-") + n, QStringLiteral("fcarga")), esperado);
  }
}

// Adding to a table's order is stored whole or not at all, whichever statement fails: the
// previous order stays as it was and no new row is left.
TEST_F(EnviarPedido, UnaEscrituraFallidaDejaElPedidoAnteriorEntero) {
  ASSERT_EQ(Pedir(kDosProductos).Codigo, 200);
  const QString antes = FotoPedidos();
  const QByteArray mas =
      "{\"imesa\":4,\"id\":\"o-1\",\"items\":[{\"id\":\"e-1\",\"idproducto\":\"p-cafe\",\"rcantidad\":3,\"sopcionales\":[\"x-azucar\"]},"
      "{\"id\":\"e-5\",\"idproducto\":\"p-te\",\"rcantidad\":1,\"sopcionales\":[\"x-leche\"]}]}";
  bool completo = false;
  for (int n = 1; n < 20 && !completo; ++n) {
    SCOPED_TRACE(n);
    Ventana->Limpiar();
    ReiniciarCuposPorMinuto();  // each failure its own minute of notices
    PruebasSQL::ArmarFalloEscritura(n);
    const TRespuestaHttp r = Pedir(mas);
    PruebasSQL::DesarmarFalloEscritura();
    completo = r.Codigo == 200;
    if (completo) {
      EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("id='e-5'")), 1);
      // The stored line keeps its quantity; the posted one was added beside it.
      EXPECT_EQ(Item(QStringLiteral("e-1"), QStringLiteral("rcantidad")), QStringLiteral("2.0"));
      EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idpedido='o-1'")), 4);
    } else {
      EXPECT_EQ(FotoPedidos(), antes);
      EXPECT_TRUE(Ventana->Llamadas().value(0).startsWith(QStringLiteral("Aviso Error procesando orden: ")));
    }
  }
  EXPECT_TRUE(completo);
}

// --- "asignarmesas" -------------------------------------------------------------------------------

class AsignarMesas : public EntornoTerminalesHTTP {
protected:
  void Archivo(const QByteArray& Contenido) {
    QFile f(ArchivoAsignarMesas());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Contenido);
  }
  TRespuestaHttp Mesas(const QString& Vendedor) {
    return Leer(QStringLiteral("/api/asignarmesas?param_idvendedor=v-1&param_codigo=4821&idvendedor=") + Vendedor);
  }
};

QByteArray Rango(int Desde, int Hasta) {
  QByteArrayList n;
  for (int i = Desde; i <= Hasta; ++i) n << "\"" + QByteArray::number(i) + "\"";
  return "[" + n.join(',') + "]";
}

TEST_F(AsignarMesas, LasMesasDelMozoOTodoElRango) {
  EXPECT_EQ(Mesas(QStringLiteral("v-1")).Cuerpo.trimmed(), Rango(1, 12));  // no file
  struct Caso {
    const char* Nombre;
    QByteArray Archivo;
    const char* Vendedor;
    QByteArray Respuesta;
  };
  const Caso casos[] = {
      {"sus mesas", "{\"v-1\":[5,3.7,40],\"v-2\":[1]}", "v-1", "[\"3\",\"5\"]"},
      {"mozo sin entrada", "{\"v-2\":[1,2]}", "v-1", "[]"},
      {"sin mozo", "{\"v-2\":[1,2]}", "", Rango(1, 12)},
      {"listas vacias", "{\"v-1\":[],\"v-2\":[]}", "v-1", Rango(1, 12)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Archivo(c.Archivo);
    const TRespuestaHttp r = Mesas(QLatin1String(c.Vendedor));
    EXPECT_EQ(r.Codigo, 200);
    EXPECT_EQ(r.Cuerpo.trimmed(), c.Respuesta);
  }
  Archivo("{\"v-1\":[3");
  EXPECT_EQ(Mesas(QStringLiteral("v-1")).Codigo, 500);
  EXPECT_EQ(Leer(QStringLiteral("/api/asignarmesas?idvendedor=v-1")).Codigo, 401);
}

}  // namespace
