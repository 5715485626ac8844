// End to end: orders written by the order store from sale lines of the sale in progress, then
// printed to the kitchen printers (network jobs read back from the spooler folder).
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "printing/ucomandas.h"
#include "printing/utcpprinter.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/pedidos_prueba.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Setup for printing stored orders: two kitchen printers, ten tables and three products spread
// over those printers. Jobs are read from the files the network printer leaves in the spooler
// folder.
class ComandasDePedidos : public EntornoPedidos {
protected:
  void SetUp() override {
    EntornoPedidos::SetUp();
    // A failed ASSERT in the parent setup only leaves that function, so this check stops here
    // before using tables that may not be open.
    if (HasFatalFailure()) return;
    EstablecerPausa([](int) {});
    iCantidadDeMesas = 10;
    Impresoras = {QStringLiteral("127.0.0.72"), QStringLiteral("127.0.0.73")};
    Comandera2 = Impresoras[0];
    Comandera3 = Impresoras[1];
    // The kitchen tags of three products: "100" to printer 2, "200" and "600" to printer 3.
    for (const auto& [codigo, tag] : {std::pair{"100", 2}, std::pair{"200", 3}, std::pair{"600", 3}}) {
      ASSERT_TRUE(Productos.FindKey(QStringLiteral("ixsCodProducto"), QString::fromLatin1(codigo)));
      Productos.Edit();
      Productos.FieldByName(QStringLiteral("iTag")).SetValue(tag);
      Productos.Post();
    }
  }
  // Pending jobs are waited for before the pause and the printer list are reset, so no send is
  // still running while they change.
  void TearDown() override {
    (void)TTCPPrinter::EsperarTodos(10000);
    RestablecerPausa();
    Impresoras.clear();
    iCantidadDeMesas = 0;
    EntornoPedidos::TearDown();
  }
  // The jobs written since the last call: host and bytes, in order.
  QList<QPair<QString, QByteArray>> Trabajos() {
    EXPECT_TRUE(TTCPPrinter::EsperarTodos(10000));
    QList<QPair<QString, QByteArray>> r;
    QDir dir(CarpetaDatos() + QStringLiteral("spooler"));
    // The jobs come back sorted by file name, and the tests that read t[0] and t[1] depend on that
    // order.
    for (const QString& n : dir.entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name)) {
      QFile f(dir.filePath(n));
      if (!f.open(QIODevice::ReadOnly)) continue;
      const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
      f.close();
      r.append({o.value(QStringLiteral("host")).toString(),
                QByteArray::fromBase64(o.value(QStringLiteral("data")).toString().toLatin1())});
      // Each file is deleted once read, so the next call returns only newer jobs.
      QFile::remove(dir.filePath(n));
    }
    return r;
  }
  // A table is printed by its number with an empty id. A counter sale passes table 0, its order id
  // and the data of the last sale.
  void Imprimir(int Mesa, const QString& idPedido, const TUltimaVentaComanda& Ultima = {}) {
    ImprimirLineaPorPOSComanda(Mesa, idPedido, false, Productos, ProductosExtendido, Vendedores, Ultima);
  }
};

TEST_F(ComandasDePedidos, UnaMesaDeTresRenglonesImprimePorComandera) {
  for (const char* codigo : {"100", "200", "600"}) {
    TRengVentas* l = Linea(QString::fromLatin1(codigo), 2);
    ASSERT_NE(l, nullptr);
    ASSERT_NO_FATAL_FAILURE(EscribirEnMesa(*l, 4));
  }
  ASSERT_EQ(Contar(QStringLiteral("PedidosItems")), 3);
  Imprimir(4, {});
  const auto t = Trabajos();
  // Three items but two jobs: "200" and "600" share printer 3 and go on the same ticket.
  ASSERT_EQ(t.size(), 2);
  EXPECT_EQ(t[0].first, Impresoras[0]);
  EXPECT_TRUE(t[0].second.contains("GASEOSA COLA 500") && !t[0].second.contains("YERBA"));
  EXPECT_TRUE(t[1].second.contains("YERBA 1KG") && t[1].second.contains("PIZZA"));
  EXPECT_TRUE(t[1].second.contains("MESA : 4\r\n"));
  // Each item has quantity 2 and is now marked with 2 printed, so the second run finds 2 − 2 = 0
  // left to print.
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("iCantidadImpreso = 2")), 3);
  // Each unit once: the next run prints nothing.
  Imprimir(4, {});
  EXPECT_TRUE(Trabajos().isEmpty());
}

TEST_F(ComandasDePedidos, LaVentaDeMostradorCobradaLlevaSuCodigoDeRetiro) {
  ASSERT_NE(Linea(QStringLiteral("100"), 1), nullptr);
  pedidos->CrearPedidoGeneral(5, QStringLiteral("FCB 1234"));
  pedidos->CrearPedidoItemGeneralDesdeRenglones();
  const QString id = pedidos->idPedidoGeneral;
  ASSERT_FALSE(id.isEmpty());
  ASSERT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idPedido = ") + QuotedStr(id)), 1);
  // The last sale carries the same order id as the one printed, which ties the receipt number and
  // customer name to this order.
  Imprimir(0, id, {QStringLiteral("FCB"), 1234, QStringLiteral("Juan"), id});
  const auto t = Trabajos();
  ASSERT_EQ(t.size(), 1);
  // The pickup code joins the last letter of FCB with the last two digits of 1234, giving B34. The
  // full number is also printed, padded to eight digits.
  EXPECT_TRUE(t[0].second.contains("NUMERO: B34\r\nNOMBRE: Juan\r\n"));
  EXPECT_TRUE(t[0].second.contains("NUMERO: ") && t[0].second.contains("-00001234\r\n"));
}

}  // namespace
