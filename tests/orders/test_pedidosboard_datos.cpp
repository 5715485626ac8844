// The orders board without its window: the list's filters and periods, the command rules, the
// state changes of web orders and the product tree, over the fixture's real database.
#include "data/globales.h"
#include "data/globales_caja.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/fechahora.h"
#include "data/reloj.h"
#include "data/utabla.h"
#include "orders/upedidos_estados.h"
#include "orders/upedidosboard_datos.h"
#include "platform/memtable.h"
#include "tests/support/pedidosboard_prueba.h"

#include <gtest/gtest.h>

namespace {

// Loads the orders list from the fixture's real database and checks which orders it holds and what
// its columns show. A test inserts orders through Pedido or AgregarPedido, then a filter and the
// start of its period go through ConsultaPedidosBoard into a memory table. The Listados overloads
// reduce that table to ids in list order, while tests about shown columns load it themselves. The
// fixture's clock decides what falls in a period, so the order of inserting, advancing and listing
// matters. Accepting and rejecting work by order id and are checked by reading Pedidos again;
// rules and notification texts are tested without the fixture.
class PedidosBoardDatos : public EntornoPedidosBoard {
protected:
  // The ids listed for a filter, in list order.
  QStringList Listados(const TFiltroPedidosBoard& f) {
    TMemTable t;
    QString error;
    // The period start is worked out anew at each call, so the same filter can list other orders
    // once the clock has moved. Listing is not a pure read for CajaAbierta, which can open a box.
    EXPECT_TRUE(CargarQueryDesdeFS(ConsultaPedidosBoard(f, InicioPeriodoPedidos(f.Periodo)), t, &error)) << error.toStdString();
    QStringList ids;
    for (t.First(); !t.Eof(); t.Next()) ids << t.FieldByName(QStringLiteral("id")).AsString();
    return ids;
  }
  QStringList Listados(TPeriodoPedidos p, const QString& busqueda = {}) {
    TFiltroPedidosBoard f;
    f.Periodo = p;
    f.Busqueda = busqueda;
    return Listados(f);
  }
  // Without carga the order gets a null QDateTime, and the tests below count on such an order
  // being loaded at the clock's current time.
  QString Pedido(QString id, int tipo, int mesa, int estado, int origen, QDateTime carga = {}) {
    TPedidoPrueba p;
    p.Id = id;
    p.Tipo = tipo;
    p.Mesa = mesa;
    p.Estado = estado;
    p.Origen = origen;
    p.Carga = carga;
    return AgregarPedido(p);
  }
};

// The first two orders are ten minutes apart, 23:55 and 00:05, so a period counted as the last 24
// hours, or from midnight in another time zone, could not tell them apart as expected here.
TEST_F(PedidosBoardDatos, LosPeriodosCuentanDesdeElComienzoDelDiaLocal) {
  Pedido(QStringLiteral("hoy-0005"), 0, 0, 0, 0, Momento(0, 0, 5));
  Pedido(QStringLiteral("ayer-2355"), 0, 0, 0, 0, Momento(-1, 23, 55));
  Pedido(QStringLiteral("hace-31"), 0, 0, 0, 0, Momento(-31, 12, 0));
  EXPECT_EQ(Listados(TPeriodoPedidos::Hoy), QStringList{QStringLiteral("hoy-0005")});
  // Ayer has a start but no end: it begins at yesterday's midnight and runs on through today, so
  // both orders are in it.
  EXPECT_EQ(Listados(TPeriodoPedidos::Ayer), (QStringList{QStringLiteral("hoy-0005"), QStringLiteral("ayer-2355")}));
  // The order of 31 days ago falls outside, which leaves two of the three.
  EXPECT_EQ(Listados(TPeriodoPedidos::Dias30).size(), 2);
  // Ninguno lists nothing although three orders exist; it does not mean "without a limit".
  EXPECT_TRUE(Listados(TPeriodoPedidos::Ninguno).isEmpty());
}

TEST_F(PedidosBoardDatos, CajaAbiertaSinCajaAbreUnaEnCeroYListaLoPosterior) {
  Pedido(QStringLiteral("antes"), 0, 0, 0, 0, Ahora().addSecs(-60));
  reloj->Avanzar(1000);
  // No box exists before the listing, so the one counted afterwards was opened by the listing
  // itself.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM Cajas")), QStringLiteral("0"));
  // The box opens now; an order loaded a minute later is listed, the earlier one is not.
  const QStringList antes = Listados(TPeriodoPedidos::CajaAbierta);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM Cajas WHERE fCierre IS NULL AND rSaldoInicial = 0")), QStringLiteral("1"));
  EXPECT_TRUE(antes.isEmpty());
  reloj->Avanzar(60000);
  Pedido(QStringLiteral("despues"), 0, 0, 0, 0);
  EXPECT_EQ(Listados(TPeriodoPedidos::CajaAbierta), QStringList{QStringLiteral("despues")});
  // Still one box: the second listing used the one already open instead of opening another.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM Cajas")), QStringLiteral("1"));
}

// Type 0 is listed with or without a table, type 1 only when its table is 0, and types 2, 3 and 5
// are left out. The state counts as well: -1 and 10 hide a type 0 order, while 5 keeps it in the
// list.
TEST_F(PedidosBoardDatos, SoloPedidosSinMesaQueNoSonDeliveryNiFacturados) {
  struct Caso {
    const char* id;
    int tipo, mesa, estado;
    bool listado;
  } casos[] = {{"mostrador", 0, 0, 0, true},   {"mostrador-en-mesa", 0, 3, 1, true}, {"mesa", 1, 4, 0, false},
               {"lan", 1, 0, 1, true},         {"delivery", 2, 0, 0, false},       {"cobrado", 3, 0, 0, false},
               {"facturado", 5, 0, 0, false},  {"nube-rechazado", 0, 0, -1, false}, {"finalizado", 0, 0, 10, false},
               {"rechazado", 0, 0, 5, true}};
  // All are loaded at the current time, so the period Hoy excludes none of them and only type,
  // table and state decide.
  for (const Caso& c : casos) Pedido(QString::fromLatin1(c.id), c.tipo, c.mesa, c.estado, 0);
  const QStringList ids = Listados(TPeriodoPedidos::Hoy);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(ids.contains(QString::fromLatin1(c.id)), c.listado);
  }
}

// Seller codes are text: V01 has to match as it is written, and the order of seller 1 is there to
// show that the filter leaves others out.
TEST_F(PedidosBoardDatos, VendedorConLetrasYTextoLibre) {
  Ejecutar(QStringLiteral("INSERT INTO Vendedores (id, idempresa, scodvendedor, sapellido, snombre, bactivo) VALUES "
                          "('v01', %1, 'V01', 'PEREZ', 'LUIS', 'T')")
               .arg(QuotedStr(idEmpresa)));
  TPedidoPrueba a;
  a.Id = QStringLiteral("de-v01");
  a.CodVendedor = QStringLiteral("V01");
  a.Nombre = QStringLiteral("Sean O'Brien");
  AgregarPedido(a);
  TPedidoPrueba b;
  b.Id = QStringLiteral("de-1");
  b.CodVendedor = QStringLiteral("1");
  b.Observacion = QStringLiteral("sin sal");
  AgregarPedido(b);
  TFiltroPedidosBoard f;
  f.Periodo = TPeriodoPedidos::Hoy;
  f.PorVendedor = true;
  f.CodVendedor = QStringLiteral("V01");
  EXPECT_EQ(Listados(f), QStringList{QStringLiteral("de-v01")});
  // The apostrophe must be escaped in the query; left as typed it would end the SQL literal early
  // and the load would fail.
  EXPECT_EQ(Listados(TPeriodoPedidos::Hoy, QStringLiteral("O'Brien")), QStringList{QStringLiteral("de-v01")});
  // The free text is also looked for in the order's comment, since this order was given no name.
  EXPECT_EQ(Listados(TPeriodoPedidos::Hoy, QStringLiteral("sin sal")), QStringList{QStringLiteral("de-1")});

  TMemTable t;
  // The filter still carries seller V01, so the single row is de-v01 and First is enough to reach
  // it.
  ASSERT_TRUE(CargarQueryDesdeFS(ConsultaPedidosBoard(f, InicioPeriodoPedidos(f.Periodo)), t));
  t.First();
  EXPECT_EQ(t.FieldByName(QStringLiteral("Vendedor")).AsString(), QStringLiteral("PEREZ, LUIS"));
  EXPECT_EQ(t.FieldByName(QStringLiteral("Origen")).AsString(), QStringLiteral("Local"));
  // The local load time, shown as day/month/year.
  EXPECT_EQ(t.FieldByName(QStringLiteral("Fecha")).AsString(), AhoraFH().AQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

// An order whose customer id matches no customer must stay in the list, which a plain inner join
// would drop. Its own name and address fill the columns.
TEST_F(PedidosBoardDatos, UnPedidoSinFilaDeClienteSeListaConSusTextos) {
  TPedidoPrueba p;
  p.Id = QStringLiteral("huerfano");
  p.IdCliente = QStringLiteral("-");
  p.Nombre = QStringLiteral("Marta Web");
  p.Domicilio = QStringLiteral("Calle 1");
  AgregarPedido(p);
  // This order keeps the default customer and has no name, so it takes the other branch, the
  // customer's business name.
  TPedidoPrueba q;
  q.Id = QStringLiteral("sin-nombre");
  AgregarPedido(q);
  TMemTable t;
  TFiltroPedidosBoard f;
  f.Periodo = TPeriodoPedidos::Hoy;
  ASSERT_TRUE(CargarQueryDesdeFS(ConsultaPedidosBoard(f, InicioPeriodoPedidos(f.Periodo)), t));
  ASSERT_TRUE(t.Locate(QStringLiteral("id"), QStringLiteral("huerfano")));
  EXPECT_EQ(t.FieldByName(QStringLiteral("Cliente")).AsString(), QStringLiteral("Marta Web"));
  EXPECT_EQ(t.FieldByName(QStringLiteral("Direccion")).AsString(), QStringLiteral("Calle 1"));
  // Without a name of its own the customer's.
  ASSERT_TRUE(t.Locate(QStringLiteral("id"), QStringLiteral("sin-nombre")));
  EXPECT_EQ(t.FieldByName(QStringLiteral("Cliente")).AsString(), Valor(QStringLiteral("SELECT sRazonSocial FROM Clientes WHERE sCodCliente='1'")));
}

// On a database without the optional columns the list must still load and keep the same visible
// columns, with fixed values in the places it can't read.
TEST_F(PedidosBoardDatos, SinColumnasOpcionalesOrigenLocalYTextosFijosDeDistancia) {
  TPedidoPrueba p;
  p.Id = QStringLiteral("viejo");
  p.Nombre = QStringLiteral("Propio");
  AgregarPedido(p);
  QuitarColumnasOpcionales();
  Ejecutar(QStringLiteral("ALTER TABLE Pedidos DROP COLUMN rdistanciagps"));
  // Comes after the ALTER and before the query is built, so that the query is built for the
  // columns the table has now.
  OlvidarListasColumnas();
  TMemTable t;
  TFiltroPedidosBoard f;
  f.Periodo = TPeriodoPedidos::Hoy;
  ASSERT_TRUE(CargarQueryDesdeFS(ConsultaPedidosBoard(f, InicioPeriodoPedidos(f.Periodo)), t));
  t.First();
  // iOrigen is missing from the result itself, not merely null, so code reading this table has to
  // look for the field before using it.
  EXPECT_FALSE(t.FindField(QStringLiteral("iOrigen")).has_value());
  EXPECT_EQ(t.FieldByName(QStringLiteral("Origen")).AsString(), QStringLiteral("Local"));
  // The order was stored with the name "Propio", yet without the optional columns the customer's
  // name is shown.
  EXPECT_EQ(t.FieldByName(QStringLiteral("Cliente")).AsString(), Valor(QStringLiteral("SELECT sRazonSocial FROM Clientes WHERE sCodCliente='1'")));
  EXPECT_EQ(t.FieldByName(QStringLiteral("Distancia (KM)")).AsString(), QStringLiteral("-1"));
  EXPECT_EQ(t.FieldByName(QStringLiteral("Monto Pago")).AsString(), QStringLiteral("-1"));
  EXPECT_EQ(t.FieldByName(QStringLiteral("Tipo Pago")).AsString(), QStringLiteral("Ninguno"));
}

// With origin 2 the state decides: 0 allows accepting, 1 deleting and withdrawing, 6 only
// deleting, and 5 nothing. Origins 0 and 1 allow deleting, even at state 5 for origin 1. Without
// the origin column the 2 is disregarded and the order is treated like a local one. An empty list
// allows nothing.
TEST(PedidosBoardReglas, PorOrigenYEstado) {
  struct Caso {
    bool vacia, conOrigen;
    int origen, estado;
    bool aceptar, borrar, retirar;
  } casos[] = {
      {true, true, 2, 0, false, false, false},  {false, true, 2, 0, true, false, false}, {false, true, 2, 1, false, true, true},
      {false, true, 2, 5, false, false, false}, {false, true, 2, 6, false, true, false}, {false, true, 0, 0, false, true, false},
      {false, true, 1, 5, false, true, false},  {false, false, 2, 0, false, true, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << "origen " << c.origen << " estado " << c.estado << " vacia " << c.vacia);
    const TReglasPedidoBoard r = ReglasPedidoBoard(c.vacia, c.conOrigen, c.origen, c.estado);
    EXPECT_EQ(r.Aceptar, c.aceptar);
    // Reject follows Accept, and Facturar follows Borrar below, so the table of cases needs one
    // column for each pair.
    EXPECT_EQ(r.Rechazar, c.aceptar);
    EXPECT_EQ(r.Borrar, c.borrar);
    EXPECT_EQ(r.Facturar, c.borrar);
    EXPECT_EQ(r.Retirar, c.retirar);
  }
}

TEST_F(PedidosBoardDatos, AceptarYRechazarCambianSoloSusColumnasEnLaFilaFresca) {
  const QString id = Pedido(QStringLiteral("web-1"), 0, 0, 0, kPedidoOrigenWeb);
  // Another writer changes the comment after the list was loaded.
  Ejecutar(QStringLiteral("UPDATE Pedidos SET sObservacion = 'tocar timbre' WHERE id = 'web-1'"));
  QString error;
  EXPECT_EQ(AceptarPedidoBoard(id, error), TResultadoCambioPedido::Cambiado) << error.toStdString();
  // One read proves both halves: the state went to 1 and the other writer's comment survived.
  // Saving a whole row loaded earlier would have put the old comment back.
  EXPECT_EQ(Valor(QStringLiteral("SELECT iEstado || '|' || sObservacion FROM Pedidos WHERE id='web-1'")), QStringLiteral("1|tocar timbre"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT UpdatedOn IS NULL FROM Pedidos WHERE id='web-1'")), QStringLiteral("1"));
  // Accepted already: neither command changes it again.
  EXPECT_EQ(AceptarPedidoBoard(id, error), TResultadoCambioPedido::EstadoNoValido);
  EXPECT_EQ(RechazarPedidoBoard(id, error), TResultadoCambioPedido::EstadoNoValido);
  EXPECT_EQ(AceptarPedidoBoard(QStringLiteral("no-existe"), error), TResultadoCambioPedido::NoEncontrado);

  // An order written after the list was shown is found by its id all the same.
  Pedido(QStringLiteral("web-2"), 0, 0, 0, kPedidoOrigenWeb);
  EXPECT_EQ(RechazarPedidoBoard(QStringLiteral("web-2"), error), TResultadoCambioPedido::Cambiado);
  EXPECT_EQ(Valor(QStringLiteral("SELECT iEstado FROM Pedidos WHERE id='web-2'")), QStringLiteral("5"));
  // Rejecting also stamps the cancellation time in UTC. The texts can be equal because the clock
  // is not advanced between the write and this check.
  EXPECT_EQ(Valor(QStringLiteral("SELECT fAnulacion FROM Pedidos WHERE id='web-2'")), FechaAISOUTC(AhoraFH()));
}

TEST_F(PedidosBoardDatos, UnaEscrituraFallidaNoCambiaNadaYDevuelveElError) {
  Pedido(QStringLiteral("web-3"), 0, 0, 0, kPedidoOrigenWeb);
  // The trigger stops updates only, so the stored order can still be read and passes the state
  // check; the failure comes at the write itself.
  Ejecutar(QStringLiteral("CREATE TRIGGER sin_cambios BEFORE UPDATE ON Pedidos BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
  QString error;
  EXPECT_EQ(AceptarPedidoBoard(QStringLiteral("web-3"), error), TResultadoCambioPedido::ErrorGuardando);
  // The database's own message reaches the caller, which can then show it to the user.
  EXPECT_TRUE(error.contains(QStringLiteral("disco lleno"))) << error.toStdString();
  EXPECT_EQ(Valor(QStringLiteral("SELECT iEstado FROM Pedidos WHERE id='web-3'")), QStringLiteral("0"));
  EXPECT_EQ(TextoErrorGuardandoPedido(QStringLiteral("x")), QStringLiteral("Error guardando el delivery: \r\nx"));
}

TEST(PedidosBoardTextos, NotificacionesRechazadoYListo) {
  EXPECT_EQ(TextoNotificacionPedidoBoard(-1, QStringLiteral("Ana"), QStringLiteral("OK")),
            QStringLiteral("Notificado por mail al cliente Ana que el pedido ha sido RECHAZADO. Estado del envío: OK"));
  EXPECT_EQ(TextoNotificacionPedidoBoard(2, QStringLiteral("Ana"), QStringLiteral("OK")),
            QStringLiteral("Notificado por mail al cliente Ana que el pedido está LISTO. Estado del envío: OK"));
  // An empty text means there is nothing to notify: state 1 has no message, unlike -1 and 2.
  EXPECT_TRUE(TextoNotificacionPedidoBoard(1, QStringLiteral("Ana"), QStringLiteral("OK")).isEmpty());
}

TEST_F(PedidosBoardDatos, ElArbolSumaPorProductoConDosDecimales) {
  const QString a = Pedido(QStringLiteral("a"), 0, 0, 0, 0);
  const QString b = Pedido(QStringLiteral("b"), 0, 0, 0, 0);
  AgregarItem(a, QStringLiteral("100"), QStringLiteral("Pizza"), 1.5, 10);
  AgregarItem(b, QStringLiteral("100"), QStringLiteral("Pizza"), 2, 10);
  // The double nearest to 1.005 lies slightly below it, so with two decimals it reads 1.00 and not
  // 1.01.
  AgregarItem(b, QStringLiteral("200"), QStringLiteral("empanada"), 1.005, 3);
  AgregarItem(a, QStringLiteral("300"), QStringLiteral("Pan"), 1, 1);
  // Shares its first three letters with "Pan". At the fourth character the space sorts before the
  // "=", which puts the longer name first.
  AgregarItem(b, QStringLiteral("400"), QStringLiteral("Pan dulce"), 1, 1);
  const QList<TNodoProducto> nodos = ArmarArbolProductos({a, b});
  // The expected texts use the separator in force, so the test doesn't depend on the regional
  // settings.
  const QString s = SeparadorDecimal();
  QStringList textos;
  for (const TNodoProducto& n : nodos) textos << n.Texto;
  // Sorted by their "name=total" texts, letter case ignored: "Pan dulce=" before "Pan=".
  EXPECT_EQ(textos, (QStringList{QStringLiteral("empanada | 1") + s + QStringLiteral("00"), QStringLiteral("Pan dulce | 1") + s + QStringLiteral("00"),
                                 QStringLiteral("Pan | 1") + s + QStringLiteral("00"), QStringLiteral("Pizza | 3") + s + QStringLiteral("50")}));
  // Pizza adds up across both orders, 1.5 + 2 = 3.5, and Total keeps the number apart from its
  // formatted text.
  EXPECT_DOUBLE_EQ(nodos.last().Total, 3.5);
}

}  // namespace
