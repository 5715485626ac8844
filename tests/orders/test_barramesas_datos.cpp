// The table bar's rules without a window: the rounding of the segment width, the spans with the
// last one ending at the width, the hit rule on borders, the four states and the hint texts.
#include "orders/ubarramesas_datos.h"
#include "platform/memtable.h"

#include <gtest/gtest.h>

namespace {

TEST(BarraMesasDatos, AnchoRedondeadoAlPar) {
  struct Caso {
    int Ancho, Cantidad, S;
  };
  for (const Caso& c : {Caso{240, 12, 20}, Caso{10, 4, 2}, Caso{14, 4, 4}, Caso{10, 3, 3}, Caso{11, 3, 4},
                        Caso{3, 2, 2}, Caso{5, 2, 2}, Caso{0, 5, 0}, Caso{100, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.Ancho << "/" << c.Cantidad);
    EXPECT_EQ(AnchoSegmentoBarra(c.Ancho, c.Cantidad), c.S);
  }
}

TEST(BarraMesasDatos, SegmentosYAciertos) {
  // 10 / 3 = 3: 0-3, 3-6, and the last 6-10.
  EXPECT_EQ(SegmentoBarra(2, 10, 3).Desde, 6);
  EXPECT_EQ(SegmentoBarra(2, 10, 3).Hasta, 10);
  struct Caso {
    int X, Ancho, Cantidad, Segmento;
  };
  for (const Caso& c : {Caso{0, 10, 3, 0}, Caso{3, 10, 3, 0}, Caso{4, 10, 3, 1}, Caso{6, 10, 3, 1}, Caso{7, 10, 3, 2},
                        Caso{10, 10, 3, 2}, Caso{11, 10, 3, -1}, Caso{-1, 10, 3, -1}, Caso{5, 10, 0, -1},
                        // 9 / 6 rounds to 2: the sixth segment would start past the width and
                        // is left empty; x = 9 falls in the fifth (8-9).
                        Caso{9, 9, 6, 4}, Caso{8, 9, 6, 3}}) {
    SCOPED_TRACE(testing::Message() << "x=" << c.X << " " << c.Ancho << "/" << c.Cantidad);
    EXPECT_EQ(SegmentoEnX(c.X, c.Ancho, c.Cantidad), c.Segmento);
  }
}

TEST(BarraMesasDatos, EstadosColoresYHints) {
  TMemTable t;
  t.AddFieldDef(QStringLiteral("imesa"), TTipoCampo::Entero);
  t.AddFieldDef(QStringLiteral("iestado"), TTipoCampo::Entero);
  t.AddFieldDef(QStringLiteral("rtotbruto"), TTipoCampo::Flotante);
  t.CreateTable();
  t.Open();
  auto fila = [&](int mesa, int estado, double bruto) {
    t.Append();
    t.FieldByName(QStringLiteral("imesa")).SetAsInteger(mesa);
    t.FieldByName(QStringLiteral("iestado")).SetAsInteger(estado);
    t.FieldByName(QStringLiteral("rtotbruto")).SetAsFloat(bruto);
    t.Post();
  };
  fila(1, 7, 0);
  fila(2, 7, 900);
  fila(3, 0, 250);
  fila(4, 0, 0);
  fila(3, 7, 0);  // a second row of table 3: the first one wins
  const TPedidosBarra p = PedidosBarraDesdeTabla(t);
  struct Caso {
    int Mesa;
    TEstadoMesaBarra Estado;
    quint32 Color;
    const char* Hint;
  };
  for (const Caso& c : {Caso{1, TEstadoMesaBarra::CuentaPedida, 0xFDDA5F, "Mesa 1\r\nCuenta pedida"},
                        Caso{2, TEstadoMesaBarra::CuentaPedida, 0xFDDA5F, "Mesa 2\r\nCuenta pedida"},
                        Caso{3, TEstadoMesaBarra::Ocupada, 0xED5658, "Mesa 3\r\nOcupada"},
                        Caso{4, TEstadoMesaBarra::SinConsumo, 0x8ADD7F, "Mesa 4\r\nLibre"},
                        Caso{5, TEstadoMesaBarra::SinPedido, 0x87DC82, "Mesa 5\r\nLibre"}}) {
    SCOPED_TRACE(c.Mesa);
    const TEstadoMesaBarra e = EstadoMesaBarra(p, c.Mesa);
    EXPECT_EQ(e, c.Estado);
    EXPECT_EQ(ColorMesaBarra(e), c.Color);
    EXPECT_EQ(HintMesaBarra(c.Mesa, e), QString::fromUtf8(c.Hint));
  }
  TMemTable cerrada;
  EXPECT_TRUE(PedidosBarraDesdeTabla(cerrada).isEmpty());
}

}  // namespace
