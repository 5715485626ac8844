// The table picker's painting values without a window: a table from its order row (a gross total
// of 0 shows the number but keeps diners and the bill state; a name equal to the number shows no
// time), the LAN master's list (outside the range ignored), the height rule, the number field and
// the find-by-product query with an apostrophe.
#include "data/globales_textos.h"
#include "orders/useleccionamesa_datos.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"

#include <gtest/gtest.h>

namespace {

// Checks what the table picker paints, from an order row or from the LAN list, plus its height,
// number and search helpers. SetUp defines the fields and creates and opens the memory table
// before Fila can append orders to it. PinturaMesaDesdePedidos then looks a table number up among
// those rows. The LAN and helper tests pass plain values and need no fixture.
class PedidosMesas : public testing::Test {
protected:
  void SetUp() override {
    for (const char* c : {"imesa", "iestado", "icomensales"}) t.AddFieldDef(QString::fromLatin1(c), TTipoCampo::Entero);
    t.AddFieldDef(QStringLiteral("rtotbruto"), TTipoCampo::Flotante);
    t.AddFieldDef(QStringLiteral("snombre"), TTipoCampo::Texto, 50);
    t.AddFieldDef(QStringLiteral("fcreacion"), TTipoCampo::Texto, 30);
    t.CreateTable();
    t.Open();
  }
  // Bruto is a QVariant so that a row can hold a null total, which is a different input from 0.
  void Fila(int Mesa, int Estado, QVariant Bruto, const QString& Nombre, int Comensales,
            const QString& Creacion = QStringLiteral("2024-05-10T12:30:00.000Z")) {
    t.Append();
    t.FieldByName(QStringLiteral("imesa")).SetAsInteger(Mesa);
    t.FieldByName(QStringLiteral("iestado")).SetAsInteger(Estado);
    t.FieldByName(QStringLiteral("rtotbruto")).SetValue(Bruto);
    t.FieldByName(QStringLiteral("snombre")).SetAsString(Nombre);
    t.FieldByName(QStringLiteral("icomensales")).SetAsInteger(Comensales);
    t.FieldByName(QStringLiteral("fcreacion")).SetAsString(Creacion);
    t.Post();
  }
  TMemTable t;
};

TEST_F(PedidosMesas, PinturaDesdeElPedido) {
  Fila(1, 7, 0.0, QStringLiteral("Juan"), 4);               // nothing consumed, bill asked
  Fila(2, 1, 1250.5, QStringLiteral("Juan Pérez"), 2);      // occupied
  Fila(3, 1, 800.0, QStringLiteral("3"), 1);                // named with its own number
  Fila(4, 1, QVariant(), QStringLiteral("Ana"), 0);         // null gross total
  Fila(5, 1, 10.0, QStringLiteral("Eva"), 0, QStringLiteral("basura"));  // unreadable time

  // Converted by the same kind of call as the expected result, so the comparison holds in any
  // local time zone.
  const TFechaHora apertura = ISOConZonaAFecha(QStringLiteral("2024-05-10T12:30:00.000Z"));
  TPinturaMesa p = PinturaMesaDesdePedidos(t, 1);
  // With a total of 0 the name "Juan" gives way to the number and the table is not occupied, yet
  // state 7 still marks the bill as asked for.
  EXPECT_EQ(p.Caption, QStringLiteral("1"));
  EXPECT_FALSE(p.Ocupado);
  EXPECT_TRUE(p.CuentaPedida);
  EXPECT_EQ(p.Comensales, 4);
  EXPECT_TRUE(p.HoraApertura.EsNula());

  p = PinturaMesaDesdePedidos(t, 2);
  EXPECT_EQ(p.Caption, QStringLiteral("Juan Pérez"));
  EXPECT_TRUE(p.Ocupado);
  EXPECT_FALSE(p.CuentaPedida);
  EXPECT_EQ(p.HoraApertura, apertura);

  p = PinturaMesaDesdePedidos(t, 3);
  EXPECT_TRUE(p.Ocupado);
  // The row has a readable creation time; it is dropped only because the name "3" equals the table
  // number.
  EXPECT_TRUE(p.HoraApertura.EsNula());

  p = PinturaMesaDesdePedidos(t, 4);
  // A null total acts like 0: the number replaces "Ana" and the table is free.
  EXPECT_EQ(p.Caption, QStringLiteral("4"));
  EXPECT_FALSE(p.Ocupado);

  EXPECT_TRUE(PinturaMesaDesdePedidos(t, 5).HoraApertura.EsNula());
  // Table 9 has no row, which gives the same result as a free table instead of an error.
  EXPECT_EQ(PinturaMesaDesdePedidos(t, 9), PinturaMesaLibre(9));
}

TEST(SeleccionaMesaDatos, ListaLAN) {
  const QString lista = QStringLiteral(
      R"({"pedidos":[{"imesa":3.9,"iestado":7,"rtotbruto":1500,"fecha":"2024-05-10T12:30:00.000Z"},)"
      R"({"imesa":25,"iestado":1,"rtotbruto":10},"no es un pedido",{"imesa":0,"rtotbruto":5},)"
      R"({"imesa":12,"iestado":"1","rtotbruto":"99.5"}]})");
  // Two of the five entries remain for the range 1 to 12: 3.9 is cut to 3 and 12 is the upper
  // limit itself. Tables 25 and 0 are outside, and the plain string is skipped without spoiling
  // the rest.
  const QList<TPinturaMesa> p = PinturasMesasLAN(lista, 1, 12);
  ASSERT_EQ(p.size(), 2);
  EXPECT_EQ(p[0].Mesa, 3);
  EXPECT_TRUE(p[0].CuentaPedida);
  EXPECT_TRUE(p[0].Ocupado);
  // Here the caption is the formatted amount, not a customer name as with the order rows.
  EXPECT_EQ(p[0].Caption, AgregarSimboloMoneda(FormatearImporte(1500)));
  EXPECT_FALSE(p[0].HoraApertura.EsNula());
  EXPECT_EQ(p[0].Comensales, 0);
  // This entry has its state and total as JSON strings and is accepted all the same.
  EXPECT_EQ(p[1].Mesa, 12);
  EXPECT_FALSE(p[1].CuentaPedida);

  // Valid JSON without the list means no tables, while text that can't be parsed throws, so a
  // caller must be ready for both.
  EXPECT_TRUE(PinturasMesasLAN(QStringLiteral(R"({"otra":1})"), 1, 12).isEmpty());
  EXPECT_THROW(PinturasMesasLAN(QStringLiteral("{pedidos"), 1, 12), Excepcion);
}

TEST(SeleccionaMesaDatos, AlturaNumeroYBusqueda) {
  // Thirteen tables need a third row and twelve fit in two, which means six to a row. No tables
  // leave just 50 + 5.
  EXPECT_EQ(AlturaObjetivoSelectorMesas(13, 50), 3 * 102 + 50 + 5);
  EXPECT_EQ(AlturaObjetivoSelectorMesas(12, 50), 2 * 102 + 50 + 5);
  EXPECT_EQ(AlturaObjetivoSelectorMesas(0, 50), 55);

  struct Caso {
    const char* Texto;
    int Numero;
  };
  // 0 is a number the field can return, so "not a number" has to be -1. "3a" is refused whole and
  // not read as 3.
  for (const Caso& c : {Caso{"3", 3}, Caso{" 12 ", 12}, Caso{"0", 0}, Caso{"", -1}, Caso{"juan", -1}, Caso{"3a", -1}}) {
    SCOPED_TRACE(c.Texto);
    EXPECT_EQ(NumeroDeMesaDelTexto(QString::fromLatin1(c.Texto)), c.Numero);
  }

  EXPECT_EQ(SQLBuscarMesasPorProducto(QStringLiteral("O'Hara")),
            QStringLiteral("SELECT Pedidos.iMesa as Mesa, rCantidad as Cantidad, PedidosItems.sNombre as Nombre from "
                           "Pedidos, PedidosItems WHERE Pedidos.id = PedidosItems.idPedido AND iMesa > 0 and "
                           "PedidosItems.sNombre LIKE '%O''Hara%'"));
}

}  // namespace
