// Writing orders from the sale lines: the table's, the delivery's and the counter order, with
// their items and option rows, read back from the encrypted file.
#include "data/globales_esquema.h"
#include "orders/upedidos_estados.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/pedidos_prueba.h"

#include <QRegularExpression>
#include <QThread>

namespace {

// Drives the order writer with lines built in the in-memory sale, then reads the result back with
// SQL. The header comes first and its items carry its id, which is kept in venta->idPedidoDelivery
// for a delivery and in pedidos->idPedidoGeneral for a general order; options hang from an item by
// order id and line number. Global settings such as VersionParametros and UsarKVS change what is
// written. The fixture collects messages and repaint requests, so a test can check both errors and
// silence.
class Escritura : public EntornoPedidos {};

// Matches a time such as 2026-01-01T00:00:00.000Z: the T, three digits of milliseconds and the
// final Z are all required.
const QRegularExpression kUTC(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$"));

TEST_F(Escritura, TresLineasConOpcionesEnLaMesaCincoDanUnPedidoSusItemsYSusOpciones) {
  TRengVentas* pizza = Linea(QStringLiteral("600"));
  AgregarOpcion(*pizza, QStringLiteral("100"));
  AgregarOpcion(*pizza, QStringLiteral("700"), 2);
  TRengVentas* yerba = Linea(QStringLiteral("200"), 2);
  TRengVentas* vino = Linea(QStringLiteral("700"));
  AgregarOpcion(*vino, QStringLiteral("100"));
  // Set before the first write, because the header takes its gross total, rTotBruto, from the
  // sale.
  venta->TotalVenta = Currency(75);
  // Three separate writes to one table must end in a single order: the first creates it and the
  // others find it.
  for (TRengVentas* l : {pizza, yerba, vino}) EscribirEnMesa(*l, 5);

  auto p = Filas(QStringLiteral("select * from Pedidos"));
  ASSERT_EQ(p->RecordCount(), 1);
  EXPECT_EQ(p->FieldByName("iMesa").AsInteger(), 5);
  EXPECT_EQ(p->FieldByName("iTipo").AsInteger(), kPedidoTipoMesa);
  EXPECT_EQ(p->FieldByName("iEstado").AsInteger(), kPedidoEstadoPendiente);
  EXPECT_EQ(p->FieldByName("iComensales").AsInteger(), 0);
  EXPECT_EQ(p->FieldByName("iOrigen").AsInteger(), 0);
  EXPECT_EQ(p->FieldByName("sCondVenta").AsString(), QStringLiteral("CDO"));
  EXPECT_EQ(p->FieldByName("rTotBruto").AsFloat(), 75.0);
  EXPECT_EQ(p->FieldByName("idCliente").AsString(), IdCliente(QStringLiteral("1")));
  EXPECT_EQ(p->FieldByName("sCodVendedor").AsString(), QStringLiteral("1"));
  // The length of a GUID in text without braces: 32 digits and 4 hyphens.
  EXPECT_EQ(p->FieldByName("id").AsString().size(), 36);
  EXPECT_TRUE(kUTC.match(p->FieldByName("fCarga").AsString()).hasMatch()) << p->FieldByName("fCarga").AsString().toStdString();
  const QString id = p->FieldByName("id").AsString();

  auto items = Filas(QStringLiteral("select * from PedidosItems order by idNumLinea"));
  ASSERT_EQ(items->RecordCount(), 3);
  const QString productos[] = {IdProducto(QStringLiteral("600")), IdProducto(QStringLiteral("200")), IdProducto(QStringLiteral("700"))};
  for (int i = 0; i < 3; ++i, items->Next()) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items->FieldByName("idPedido").AsString(), id);
    EXPECT_EQ(items->FieldByName("idNumLinea").AsInteger(), i + 1);
    EXPECT_EQ(items->FieldByName("idProducto").AsString(), productos[i]);
    EXPECT_EQ(items->FieldByName("iEstado").AsInteger(), 4);
    EXPECT_EQ(items->FieldByName("iCantidadImpreso").AsInteger(), 0);
    // A stored zero and a null mean different things in this column: below version 35 it is left
    // null, so the 0 alone would not be enough to check.
    EXPECT_FALSE(items->FieldByName("iCantidadImpreso").IsNull());
    EXPECT_EQ(items->FieldByName("iCuenta").AsInteger(), 0);
    EXPECT_TRUE(kUTC.match(items->FieldByName("fCarga").AsString()).hasMatch());
  }
  auto opciones = Filas(QStringLiteral("select idNumLinea, idProducto, rCantidad, idPedido from PedidosStock order by idNumLinea, idProducto"));
  // The first line has two options, the second none and the third one, so the line numbers read
  // here run 1, 1, 3.
  ASSERT_EQ(opciones->RecordCount(), 3);
  EXPECT_EQ(opciones->FieldByName("idNumLinea").AsInteger(), 1);
  EXPECT_EQ(opciones->FieldByName("idProducto").AsString(), IdOpcion(QStringLiteral("100")));
  opciones->Next();
  EXPECT_EQ(opciones->FieldByName("idProducto").AsString(), IdOpcion(QStringLiteral("700")));
  EXPECT_EQ(opciones->FieldByName("rCantidad").AsFloat(), 2.0);
  opciones->Next();
  EXPECT_EQ(opciones->FieldByName("idNumLinea").AsInteger(), 3);
  EXPECT_EQ(opciones->FieldByName("idPedido").AsString(), id);
  // The line object keeps the item's load time, and the repaints were asked after each write.
  EXPECT_EQ(pizza->fCarga, AhoraFH());
  EXPECT_EQ(vista.Llamadas.count(QStringLiteral("RepintarBarraMesas")), 3);
  EXPECT_EQ(vista.Llamadas.count(QStringLiteral("RepintarMesasPorPedido")), 3);
  EXPECT_TRUE(mensajes.empty());
}

TEST_F(Escritura, UnaMesaConLaCuentaPedidaQuedaEnSieteYLasDemasPasanACuatro) {
  TRengVentas* l = Linea(QStringLiteral("100"));
  EscribirEnMesa(*l, 5);
  for (const int guardado : {kPedidoEstadoCuentaPedida, kPedidoEstadoPreparado, kPedidoEstadoEsperandoAprobacion}) {
    SCOPED_TRACE(guardado);
    // Sets the stored state directly so that the next write finds it. A requested bill, 7, must
    // survive that write, while the other two states return to pending, 4.
    Ejecutar(QStringLiteral("update Pedidos set iEstado=%1").arg(guardado));
    l->SetQuantity(Currency(3));
    EscribirEnMesa(*l, 5);
    EXPECT_EQ(Valor(QStringLiteral("select iEstado from Pedidos")).toInt(),
              guardado == kPedidoEstadoCuentaPedida ? kPedidoEstadoCuentaPedida : kPedidoEstadoPendiente);
    // The line is saved in each case, including the one where the header keeps its state.
    EXPECT_EQ(Valor(QStringLiteral("select rCantidad from PedidosItems")).toDouble(), 3.0);
  }
}

TEST_F(Escritura, ProductosIdenticosAgrupadosDanUnItemConLaUltimaLineaYSinAgruparDos) {
  for (const bool agrupar : {true, false}) {
    SCOPED_TRACE(agrupar);
    Ejecutar(QStringLiteral("delete from PedidosItems"));
    Ejecutar(QStringLiteral("delete from Pedidos"));
    VaciarVenta();
    bAgruparProductosIdenticos = agrupar;
    TRengVentas* primera = Linea(QStringLiteral("100"));
    EscribirEnMesa(*primera, 5);
    // Grouped, the sale raises the one line; its row takes the later line number, as the sale
    // moves a grouped line that the operator adds again.
    if (agrupar) {
      // Imitates the sale merging a second unit into the same line: row 1 becomes row 2 with
      // quantity 2, and no new row is added. The writer must then renumber the stored item instead
      // of adding another.
      ASSERT_TRUE(tblRenglones.Locate(QStringLiteral("idRenglon"), 1));
      tblRenglones.Edit();
      tblRenglones.FieldByName("idRenglon").SetValue(2);
      tblRenglones.FieldByName("rCantidad").SetValue(2.0);
      tblRenglones.Post();
      // The line object has to follow its row to the new number before it is written, because
      // RecordCurrent is what ties the two together.
      primera->RecordCurrent = 2;
      EscribirEnMesa(*primera, 5);
    } else {
      EscribirEnMesa(*Linea(QStringLiteral("100")), 5);
    }
    auto items = Filas(QStringLiteral("select idNumLinea, rCantidad from PedidosItems order by idNumLinea"));
    if (agrupar) {
      ASSERT_EQ(items->RecordCount(), 1);
      EXPECT_EQ(items->FieldByName("idNumLinea").AsInteger(), 2);
      EXPECT_EQ(items->FieldByName("rCantidad").AsFloat(), 2.0);
    } else {
      ASSERT_EQ(items->RecordCount(), 2);
      EXPECT_EQ(items->FieldByName("idNumLinea").AsInteger(), 1);
      items->Next();
      EXPECT_EQ(items->FieldByName("idNumLinea").AsInteger(), 2);
    }
  }
}

TEST_F(Escritura, UnaOpcionQuitadaBorraSuFilaYSaleDeLaLista) {
  TRengVentas* pizza = Linea(QStringLiteral("600"));
  AgregarOpcion(*pizza, QStringLiteral("100"));
  AgregarOpcion(*pizza, QStringLiteral("700"));
  EscribirEnMesa(*pizza, 5);
  ASSERT_EQ(Contar(QStringLiteral("PedidosStock")), 2);
  // The flag by itself removes nothing. The next write deletes the stored row and takes the option
  // out of Opcionales, so the option for 700 moves from index 1 to index 0.
  pizza->Opcionales[0]->bEliminar = true;
  EscribirEnMesa(*pizza, 5);
  EXPECT_EQ(Contar(QStringLiteral("PedidosStock")), 1);
  EXPECT_EQ(Valor(QStringLiteral("select idProducto from PedidosStock")), IdOpcion(QStringLiteral("700")));
  ASSERT_EQ(pizza->Opcionales.size(), 1u);
  EXPECT_EQ(pizza->Opcionales[0]->id, IdOpcion(QStringLiteral("700")));
}

TEST_F(Escritura, ElVendedorSeEscribeDesdeLaVersion27YNuloSinVendedor) {
  const struct {
    int version;
    bool conVendedor;
    const char* esperado;  // "-" untouched (null, never written)
  } casos[] = {{26, true, "-"}, {27, true, "66666666-0000-0000-0000-000000000001"}, {27, false, ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.version);
    Ejecutar(QStringLiteral("delete from Pedidos"));
    VersionParametros = c.version;
    // The sellers are not loaded again inside the loop, so the case without a seller has to come
    // last.
    if (!c.conVendedor) Vendedores.EmptyTable();
    pedidos->CrearPedidoDeMesa(5, 4);
    auto p = Filas(QStringLiteral("select idVendedor, sCodVendedor from Pedidos"));
    ASSERT_EQ(p->RecordCount(), 1);
    // Null has two causes here: version 26 does not write the column, and in the last case there
    // is no seller to write.
    if (QLatin1String(c.esperado) == QLatin1String("-") || !*c.esperado) EXPECT_TRUE(p->FieldByName("idVendedor").IsNull());
    else EXPECT_EQ(p->FieldByName("idVendedor").AsString(), QString::fromLatin1(c.esperado));
    // Unlike idVendedor, the seller's code does not depend on the version: it is written under 26
    // too.
    EXPECT_EQ(p->FieldByName("sCodVendedor").IsNull(), !c.conVendedor);
  }
}

TEST_F(Escritura, LaCantidadImpresaNoSeTocaAntesDeLa35NiLaCambiaUnaReescritura) {
  VersionParametros = 34;
  TRengVentas* l = Linea(QStringLiteral("100"));
  EscribirEnMesa(*l, 5);
  EXPECT_TRUE(Filas(QStringLiteral("select iCantidadImpreso from PedidosItems"))->FieldByName("iCantidadImpreso").IsNull());
  VersionParametros = 35;
  // Puts the item in the state of one already printed and under way in the kitchen. The rewrite
  // below must change the quantity and leave these three columns alone, or the record of what was
  // printed would be lost.
  Ejecutar(QStringLiteral("update PedidosItems set iCantidadImpreso=1, bImpreso='T', iEstado=6"));
  l->SetQuantity(Currency(4));
  EscribirEnMesa(*l, 5);
  auto i = Filas(QStringLiteral("select * from PedidosItems"));
  EXPECT_EQ(i->FieldByName("iCantidadImpreso").AsInteger(), 1);
  EXPECT_EQ(i->FieldByName("bImpreso").AsString(), QStringLiteral("T"));
  EXPECT_EQ(i->FieldByName("iEstado").AsInteger(), 6);  // a table item keeps its kitchen state
  EXPECT_EQ(i->FieldByName("rCantidad").AsFloat(), 4.0);
}

TEST_F(Escritura, UnClienteLANNoEscribeMesasPeroSiDeliveryYMostrador) {
  HacerPedidosEnLAN = true;
  TRengVentas* l = Linea(QStringLiteral("100"));
  EscribirEnMesa(*l, 5);
  // The table order is skipped as a whole, header and item, while the delivery and counter calls
  // below still write with the same setting on.
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 0);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems")), 0);
  pedidos->CrearPedidoDelivery(QStringLiteral("Timbre 2"), QString(), false, QString());
  pedidos->CrearPedidoItemDeliveryDesdeRenglones();
  pedidos->CrearPedidoGeneral(kPedidoTipoMostrador, QString());
  pedidos->CrearPedidoItemGeneralDesdeRenglones();
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("iTipo=2 and iEstado=1 and sObservacion='Timbre 2'")), 1);
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("iTipo=0 and iEstado=0")), 1);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems")), 2);
  // Both orders are written from the same sale line, so the total of two items would not show a
  // mix-up; each item is also looked up by the id of its own header.
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idPedido=") + QuotedStr(venta->idPedidoDelivery)), 1);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idPedido=") + QuotedStr(pedidos->idPedidoGeneral)), 1);
}

TEST_F(Escritura, SinLasColumnasOpcionalesSeEscribeIgual) {
  QuitarColumnasOpcionales();
  TRengVentas* pizza = Linea(QStringLiteral("600"));
  AgregarOpcion(*pizza, QStringLiteral("100"));
  EscribirEnMesa(*pizza, 5);
  pedidos->CrearPedidoDelivery(QString(), QStringLiteral("99999999-0000-0000-0000-000000000001"), false, QString());
  pedidos->CrearPedidoItemDelivery(pizza->idProducto, pizza->RecordCurrent);
  // A statement that named a dropped column would fail and leave a message. The text is read only
  // when there is one, as indexing an empty list is undefined.
  EXPECT_TRUE(mensajes.empty()) << (mensajes.empty() ? "" : mensajes[0].Texto.toStdString());
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 2);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems")), 2);
  // The one pizza line is written twice, to the table and to the delivery, and each copy brings
  // its own option row.
  EXPECT_EQ(Contar(QStringLiteral("PedidosStock")), 2);
}

TEST_F(Escritura, UnDeliveryDesaparecidoCreaOtroPedidoYReemplazaElId) {
  Linea(QStringLiteral("100"));
  venta->idPedidoDelivery = QStringLiteral("ya-no-existe");
  // With this setting an uncharged delivery starts as pending, 4; the LAN test, which does not set
  // it, gets state 1.
  UsarKVS = true;
  pedidos->CrearPedidoDelivery(QStringLiteral("Llamar"), QString(), false, QString());
  // The sale must take the new id, since the items written later are attached through it.
  EXPECT_NE(venta->idPedidoDelivery, QStringLiteral("ya-no-existe"));
  auto p = Filas(QStringLiteral("select * from Pedidos where id=") + QuotedStr(venta->idPedidoDelivery));
  ASSERT_EQ(p->RecordCount(), 1);
  EXPECT_EQ(p->FieldByName("iTipo").AsInteger(), kPedidoTipoDelivery);
  EXPECT_EQ(p->FieldByName("iEstado").AsInteger(), kPedidoEstadoPendiente);
  // Charged: kind 3, state 1, the sale's id; the first comment and the creation time stay.
  const QString creado = p->FieldByName("fCreacion").AsString();
  // Moves the clock a minute so that a creation time written again could be told from the one that
  // was kept.
  reloj->Avanzar(60000);
  pedidos->CrearPedidoDelivery(QStringLiteral("otro"), QString(), true, QStringLiteral("venta-1"));
  p = Filas(QStringLiteral("select * from Pedidos"));
  ASSERT_EQ(p->RecordCount(), 1);
  EXPECT_EQ(p->FieldByName("iTipo").AsInteger(), kPedidoTipoDeliveryCobrado);
  EXPECT_EQ(p->FieldByName("iEstado").AsInteger(), kPedidoEstadoEnPreparacion);
  EXPECT_EQ(p->FieldByName("idVenta").AsString(), QStringLiteral("venta-1"));
  EXPECT_EQ(p->FieldByName("sObservacion").AsString(), QStringLiteral("Llamar"));
  EXPECT_EQ(p->FieldByName("fPedido").AsString(), creado);
}

TEST_F(Escritura, SinPedidosStockElItemQuedaSeAvisaYElCandadoQuedaLibre) {
  TRengVentas* pizza = Linea(QStringLiteral("600"));
  // The header is created while the database is still whole, so the failure comes from the option
  // row and nothing earlier.
  pedidos->CrearPedidoDeMesa(5, 4);
  AgregarOpcion(*pizza, QStringLiteral("100"));
  Ejecutar(QStringLiteral("drop table PedidosStock"));
  pedidos->CrearPedidoItemDeMesa(pizza->idProducto, pizza->RecordCurrent, 5);
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Error"));
  EXPECT_TRUE(mensajes[0].Texto.startsWith(
      QStringLiteral("Error guardando el detalle de la mesa: \nNo se puede Agregar Opcional PedidoStock: ")))
      << mensajes[0].Texto.toStdString();
  // The item is not undone when its option fails: the operator gets the message and the line stays
  // in the order.
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems")), 1);
  bool tomado = false;
  // The lock is tried from another thread because a recursive mutex would let its own holder in
  // again and hide a lock left taken. The five-second limit turns that case into a failed check
  // instead of a hang.
  QThread* otro = QThread::create([&] {
    tomado = CriticalSectionPedidos.tryLock(5000);
    if (tomado) CriticalSectionPedidos.unlock();
  });
  otro->start();
  // Waiting first makes it correct to delete the thread and to read tomado, which the thread
  // writes by reference.
  otro->wait();
  delete otro;
  EXPECT_TRUE(tomado);
}

TEST_F(Escritura, UnEncabezadoQueFallaGuardaElIdNuevoEnIdPedidoGeneral) {
  // The trigger aborts each insert into Pedidos, so the header fails while the tables and columns
  // stay as they were.
  Ejecutar(QStringLiteral("create trigger sin_pedidos before insert on Pedidos begin select raise(abort, 'disco lleno'); end"));
  pedidos->CrearPedidoGeneral(kPedidoTipoFacturado, QStringLiteral("B0001-12"));
  // The new id is kept although no row has it. That lets the items call below look for its order,
  // find none and stop, instead of adding lines to an earlier order.
  EXPECT_EQ(pedidos->idPedidoGeneral.size(), 36);
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 0);
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_TRUE(mensajes[0].Texto.startsWith(QStringLiteral("Error guardando los items del pedido: \n")));
  // The lines of the missing order write nothing and say nothing.
  Linea(QStringLiteral("100"));
  pedidos->CrearPedidoItemGeneralDesdeRenglones();
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems")), 0);
  // Still the one message from the header, so the operator is not told twice about the same
  // failure.
  EXPECT_EQ(mensajes.size(), 1u);
}

}  // namespace
