// Each command on the chosen sale, run from the sales list's context menu of the demo main
// window: every entry reaches its own handler.
#include "tests/app/ventas/comandos_ventas_prueba.h"

#include "app/ucomandos.h"
#include "data/globales_balanza.h"
#include "data/globales_clienteventa.h"

namespace {

// Triggers the entries of the sales list's context menu one at a time and recognises each handler
// by the trace it leaves: a message, a text question, a dialog or the return mode. Two sales serve
// all the cases, a live credit sale and a cancelled one, and the right one is listed before each
// entry. Questions are declined and dialogs cancelled, so no case alters the sale that the next
// one needs.
class MenuVentasMain : public EntornoComandosVentas {
protected:
  void TearDown() override {
    TipoOperacion = 0;
    ComprobanteAsociadoNC = TComprobanteAsociadoNC();
    EntornoComandosVentas::TearDown();
  }
  // Looks only at the menu's own entries, not inside submenus, and gives nullptr when either the
  // menu or the entry is missing.
  QAction* Entrada(const QString& Nombre) {
    QMenu* menu = ventana->Comandos->Menu(QStringLiteral("PopupMenuVentas"));
    if (!menu) return nullptr;
    for (QAction* a : menu->actions())
      if (a->objectName() == Nombre) return a;
    return nullptr;
  }
};

TEST_F(MenuVentasMain, CadaEntradaCorreSuComando) {
  const QString credito = VentaACredito();
  Ejecutar(QStringLiteral("UPDATE Ventas SET CAE = '75123456789012' WHERE id = ") + QuotedStr(credito));
  const QString anulada = VentaGuardada(QStringLiteral("PSP"), {{QStringLiteral("5"), 1}}, QStringLiteral("1"),
                                        QStringLiteral("CDO"), QStringLiteral("NULL"), 77);
  Ejecutar(QStringLiteral("UPDATE Ventas SET bAnulado = 'T', idpvcaea = 7 WHERE id = ") + QuotedStr(anulada));
  // Declining stops the cancel command at its question, so the credit sale stays live for the
  // cases that follow.
  Responder = [](const TSolicitudMensaje&) { return TBoton::No; };
  QStringList ventanas;
  // Dialogs are never shown here: their class name is noted and they are answered as cancelled.
  InstalarEjecutorModal([&](QDialog& d) {
    ventanas << d.metaObject()->className();
    return int(mrCancel);
  });
  const struct {
    const char* comando;
    bool enAnulada;
    // Evaluated after the trigger; the lambdas capture by reference, so they see the logs and
    // globals as the command left them.
    std::function<bool()> corrio;
  } casos[] = {
      {"actAnularVenta", false,
       [&] { return mensajes.size() == 1 && mensajes[0].Texto == QStringLiteral("¿Confirma Anular el comprobante?"); }},
      {"actPagarVentaACredito", false, [&] { return ventanas == QStringList{QStringLiteral("TfrmPagar")}; }},
      {"actGenerarNC", false, [&] { return TipoOperacion == 1 && ComprobanteAsociadoNC.VentaAsociadaId == credito; }},
      {"actGenerarNCVenta", false,
       [&] { return TipoOperacion == 2 && ComprobanteAsociadoNC.VentaAsociadaId == credito; }},
      {"actVentasEnviarPorCorreo", false,
       [&] { return pedidos.size() == 1 && pedidos[0].Texto == QStringLiteral("Ingresa el Correo Electronico"); }},
      {"actConvertirPSPaFV", true,
       [&] {
         return mensajes.size() == 1 &&
                mensajes[0].Texto == QStringLiteral("No se pueden convertir las ventas anuladas.");
       }},
      {"actInformarCAEA", true,
       [&] {
         return mensajes.size() == 1 &&
                mensajes[0].Texto == QStringLiteral("No se pueden convertir las ventas anuladas.");
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.comando);
    Listar(c.enAnulada ? anulada : credito);
    // A mode or document left by the previous case could pass for the effect of this one, so all
    // traces are wiped before triggering.
    TipoOperacion = 0;
    ComprobanteAsociadoNC = TComprobanteAsociadoNC();
    mensajes.clear();
    pedidos.clear();
    ventanas.clear();
    QAction* a = Entrada(QString::fromLatin1(c.comando));
    ASSERT_NE(a, nullptr);
    // Triggering a disabled action does nothing, so this tells a disabled entry apart from one
    // wired to the wrong handler.
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(c.corrio()) << Textos().toStdString() << " " << ventanas.join(' ').toStdString();
  }
}

}  // namespace
