// The table order all or nothing: a re-post of an open table with the n-th write failing for
// every n, and sixteen waiters re-posting the orders of four tables at once.
#include "data/globales.h"
#include "platform/sqlbd_pruebas.h"
#include "tests/support/pedidosmesa_prueba.h"

#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace {

class PedidosMesaTodo : public EntornoPedidosMesa {
protected:
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    EntornoPedidosMesa::TearDown();
  }
  // How Mesa() shows a stored post of these items (no printed quantities carried over).
  static QString Esperado(const QList<TItemPrueba>& Items) {
    QStringList r;
    for (const TItemPrueba& i : Items)
      r << QStringLiteral("%1 %2 x%3 impreso -%4")
               .arg(i.Linea)
               .arg(i.Producto, QString::number(i.Cantidad, 'f', 1),
                    i.Opciones.isEmpty() ? QString() : QStringLiteral(" [") + i.Opciones.join(',') + QLatin1Char(']'));
    return QStringLiteral("estado 4 origen 1 cliente c-generico: ") + r.join(QStringLiteral("; "));
  }
  int Huerfanos() {
    return Contar("PedidosItems", "idPedido NOT IN (SELECT id FROM Pedidos)") +
           Contar("Pedidosstock", "idPedido NOT IN (SELECT id FROM Pedidos)");
  }
};

}  // namespace

// Whichever write of the re-post fails, the previous order stays whole and nothing of the new
// one is stored; the table is still redrawn; then the re-post goes through.
TEST_F(PedidosMesaTodo, UnaEscrituraFallidaDejaElPedidoAnteriorEntero) {
  const QList<TItemPrueba> antes{{"pr-cafe", 2, "it-1", 1, {"op-leche"}}, {"pr-te", 1, "it-2", 2}};
  ASSERT_EQ(Enviar(QStringLiteral("/api/pedidosmesas"), CuerpoPedidoMesa(3, "ped-a", antes, kPar)).Codigo, 200);
  const QString foto = Foto();
  const QList<TItemPrueba> despues{{"pr-cafe", 3, "it-1", 1, {"op-leche", "op-azucar"}},
                                   {"pr-te", 1, "it-2", 2},
                                   {"pr-agua", 2, "it-3", 3, {"op-hielo"}}};
  const QByteArray repost = CuerpoPedidoMesa(3, "ped-a", despues, kPar);
  bool completo = false;
  QStringList errores;
  for (int n = 1; n < 40 && !completo; ++n) {
    SCOPED_TRACE(n);
    Ventana->Limpiar();
    PruebasSQL::ArmarFalloEscritura(n);
    const TRespuestaHttp r = Enviar(QStringLiteral("/api/pedidosmesas"), repost);
    PruebasSQL::DesarmarFalloEscritura();
    ASSERT_EQ(r.Codigo, 200);
    const TJsonDocumento d = Json(r);
    completo = d.HasMember("pedido");
    if (!completo) {
      errores << JsonTexto(d, "error").section(QLatin1Char(':'), 0, 0);
      EXPECT_EQ(Foto(), foto);
      EXPECT_EQ(Contar("Pedidos"), 1);
    }
    EXPECT_EQ(Ventana->Llamadas().size(), 5);  // the hand-overs, also after a failure
  }
  ASSERT_TRUE(completo);
  // The failures named the row they could not store: the order, each item, each option, then
  // the deletes of the previous order.
  EXPECT_EQ(errores.mid(0, 7), (QStringList{"no se puede actualizar el registro local", "No se puede Agregar PedidoItem",
                                            "No se puede Agregar PedidosStock", "No se puede Agregar PedidosStock",
                                            "No se puede Agregar PedidoItem", "No se puede Agregar PedidoItem",
                                            "No se puede Agregar PedidosStock"}));
  EXPECT_EQ(errores.size(), 10);
  EXPECT_EQ(Mesa(3), Esperado(despues).replace("1 pr-cafe x3.0 impreso -", "1 pr-cafe x3.0 impreso 0.0")
                         .replace("2 pr-te x1.0 impreso -", "2 pr-te x1.0 impreso 0.0"));
  EXPECT_EQ(Huerfanos(), 0);
}

// Sixteen waiters re-post the orders of four tables at once, each post whole: every table ends
// with one order, equal to a post that was accepted, nothing is left without its order, and
// every post got its hand-overs.
TEST_F(PedidosMesaTodo, DieciseisMozosCuatroMesas) {
  constexpr int kHilos = 16, kRondas = 3, kMesas = 4;
  QMutex mutex;
  QList<QString> aceptados[kMesas + 1];
  std::atomic<int> respuestas{0}, fallos{0};
  std::vector<std::thread> hilos;
  for (int h = 0; h < kHilos; ++h) {
    hilos.emplace_back([&, h] {
      std::mt19937 azar(unsigned(h) * 7919u + 1u);
      const int mesa = h % kMesas + 1;
      for (int ronda = 0; ronda < kRondas; ++ronda) {
        // Every post of a table has the same three products, in 1 to 3 units each; a post that
        // lowers what another stored is refused.
        QList<TItemPrueba> items;
        for (int i = 0; i < 3; ++i)
          items << TItemPrueba(QStringLiteral("pr-%1").arg(i), double(1 + azar() % 3), {}, i + 1,
                               i == 0 ? QStringList{QStringLiteral("op-%1").arg(h)} : QStringList{});
        const TRespuestaHttp r = Post(QStringLiteral("/api/pedidosmesas"),
                                      CuerpoPedidoMesa(mesa, QStringLiteral("h%1-r%2").arg(h).arg(ronda), items, kPar));
        TJsonDocumento d;
        if (r.Codigo != 200 || !JsonParsear(r.Cuerpo, d) || !d.IsObject()) {
          ++fallos;
        } else if (d.HasMember("pedido")) {
          QMutexLocker l(&mutex);
          aceptados[mesa] << Esperado(items);
        } else if (!JsonTexto(d, "error").startsWith(QStringLiteral("Cantidad menor"))) {
          ++fallos;
        }
        ++respuestas;
      }
    });
  }
  EXPECT_TRUE(EsperarQue([&] { return respuestas.load() == kHilos * kRondas; }, 240000));
  for (std::thread& t : hilos) t.join();
  EXPECT_EQ(fallos.load(), 0);
  for (int mesa = 1; mesa <= kMesas; ++mesa) {
    SCOPED_TRACE(mesa);
    EXPECT_EQ(Contar("Pedidos", QStringLiteral("iMesa = %1").arg(mesa)), 1);
    ASSERT_FALSE(aceptados[mesa].isEmpty());
    EXPECT_TRUE(aceptados[mesa].contains(Mesa(mesa))) << Mesa(mesa).toStdString();
    EXPECT_EQ(Ventana->Llamadas().count(QStringLiteral("RecargarMesa %1").arg(mesa)), kRondas * kHilos / kMesas);
  }
  EXPECT_EQ(Huerfanos(), 0);
  EXPECT_EQ(Ventana->Llamadas().size(), kHilos * kRondas * 5);
  EXPECT_EQ(Ventana->FueraDelHiloPrincipal(), 0);
}
