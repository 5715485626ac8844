// The orders board and the riders list reached from the main window on the demo account, as an
// operator reaches them: a saved counter order charged from the board into the sale screen, and a
// rider added in the riders list (the window's own table) and chosen at once.
#include "tests/support/main_demo_prueba.h"

#include "dialogs/udynform2.h"
#include "kit/MostrovaLite.h"
#include "app/ucomandos.h"
#include "app/umain_pedidosboard.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "orders/ui/ulistdelivery.h"
#include "orders/ui/upedidos.h"
#include "orders/ui/useleccionardelivery.h"
#include "platform/memtable.h"
#include "sale/uventaencurso.h"
#include "sync/usubida.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

namespace {

class PedidosBoardMain : public EntornoMainDemo {
protected:
  void SetUp() override {
    // The window installs the boards' commands when their factories exist.
    InstalarVentanasPedidosBoard();
    EntornoMainDemo::SetUp();
  }
  void TearDown() override {
    // The window goes first and its factories after it. They are registered process-wide, so
    // leaving them would give the windows of later tests the boards' commands as well.
    EntornoMainDemo::TearDown();
    InstalarFabricaVentana(QStringLiteral("TfrmPedidos"), {});
    InstalarFabricaVentana(QStringLiteral("TfrmListDelivery"), {});
  }
  // The lookup's own result is dropped and an empty string stands for no value, so callers check
  // isEmpty(). Donde is passed on as written and may carry an ORDER BY after the condition.
  static QString Valor(const QString& Campo, const QString& Tabla, const QString& Donde = {}) {
    QString v;
    ObtenerValorTablaDesdeFS(Campo, Tabla, Donde, v);
    return v;
  }
};

TEST_F(PedidosBoardMain, UnPedidoDeMostradorSeCobraDesdeElTablero) {
  // The ORDER BY inside the condition makes the choice repeatable: the active product with the
  // lowest code.
  const QString producto = Valor(QStringLiteral("id"), QStringLiteral("Productos"), QStringLiteral("bActivo='T' ORDER BY sCodProducto"));
  ASSERT_FALSE(producto.isEmpty());
  const QString id = CrearGUID();
  QString error;
  // A counter order: table, type, state and origin are all 0. Both dates take the same current
  // time through %3, which puts the order within today's period, and its total of 200 equals the
  // single line added below.
  ASSERT_TRUE(EjecutarQuery(QStringLiteral("Pedidos"),
                            QStringLiteral("INSERT INTO Pedidos (id, idempresa, imesa, itipo, iestado, iorigen, fcarga, fpedido, "
                                           "snombre, rtotbruto, rtotneto, scondventa, scondpago) VALUES (%1, %2, 0, 0, 0, 0, %3, %3, "
                                           "'Mostrador', 200, 200, 'CDO', 'EFECTIVO')")
                                .arg(QuotedStr(id), QuotedStr(idEmpresa), FechaAISOUTCSQL(AhoraFH())),
                            error))
      << error.toStdString();
  // The line copies the code, name and tax rate from the product's row, with 2 units at 100 for
  // 200. An INSERT fed by a SELECT that matches nothing adds no row and reports no error; the line
  // count at the end of the test would show that.
  ASSERT_TRUE(EjecutarQuery(QStringLiteral("PedidosItems"),
                            QStringLiteral("INSERT INTO PedidosItems (id, idpedido, idproducto, scodproducto, snombre, rcantidad, "
                                           "rpreciou, rtotal, rneto, idnumlinea, rporciva) SELECT %1, %2, id, sCodProducto, sNombre, 2, 100, "
                                           "200, 200, 1, rPorcIVA FROM Productos WHERE id = %3")
                                .arg(QuotedStr(CrearGUID()), QuotedStr(id), QuotedStr(producto)),
                            error))
      << error.toStdString();

  bool visto = false;
  // Takes the place of showing a modal dialog: each one is handed to this function and its return
  // value is the dialog's result. Dialogs other than the orders board get 0, the rejected result.
  InstalarEjecutorModal([&](QDialog& d) {
    auto* p = qobject_cast<TfrmPedidos*>(&d);
    if (!p) return 0;
    p->show();
    // The order is dated now, so today's period has to include it.
    p->cbPedidoDesde->setCurrentIndex(int(TPeriodoPedidos::Hoy));
    visto = p->sqlqyPedidos.Locate(QStringLiteral("id"), id);
    // Finding the record and selecting the row are separate steps, and the charge command works on
    // the selection. When the order is not listed the selection is left alone and the final checks
    // fail.
    if (visto) p->SeleccionarFila(p->sqlqyPedidos.RecNo());
    p->actFacturar->trigger();
    return p->result();
  });
  QAction* accion = ventana->Accion(QStringLiteral("actListPedidosIcon"));
  ASSERT_NE(accion, nullptr);
  accion->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(visto);
  // Charging from the board does not finish the sale. It loads the order's one line into the sale
  // screen and keeps its id, so that the later charge knows which order to close.
  EXPECT_EQ(ventana->Venta->idPedidoACerrar, id) << Textos().toStdString();
  EXPECT_EQ(ventana->Tablas.tblRenglones.RecordCount(), 1);
}

TEST_F(PedidosBoardMain, UnRepartidorAgregadoSeEligeEnSeguida) {
  InstalarGanchosSubida();
  QStringList ofrecidos;
  // One function serves the three dialogs. It is re-entered: triggering the add action in the list
  // opens the form, which comes back here before the list's own call has returned.
  InstalarEjecutorModal([&](QDialog& d) {
    if (auto* l = qobject_cast<TfrmListDelivery*>(&d)) {
      l->show();
      // The same table object and not a copy, which is why the rider saved here can be offered by
      // the chooser below without reopening anything.
      EXPECT_EQ(l->Delivery, &ventana->Tablas.Delivery);
      l->actAgregarVendedor->trigger();
      return 1;
    }
    if (auto* f = qobject_cast<TfrmDynForm2*>(&d)) {
      qobject_cast<TMostrovaLiteMaterialEdit*>(f->BuscarControl(QStringLiteral("sApellido")))->Edit->setText(QStringLiteral("NUEVO"));
      qobject_cast<TMostrovaLiteMaterialEdit*>(f->BuscarControl(QStringLiteral("sNombre")))->Edit->setText(QStringLiteral("Moto"));
      // Saves by calling the action's handler directly. The form's own result is then passed on,
      // so a save that was refused is not reported as accepted.
      f->actGrabarExecute();
      return f->result();
    }
    if (auto* s = qobject_cast<TfrmSeleccionarDelivery*>(&d)) {
      for (int i = 0; i < s->cbDelivery->count(); ++i) ofrecidos << s->cbDelivery->itemText(i);
      // Picks the last entry, taking it to be the new rider; the check on the last offered text
      // below confirms that it was.
      s->cbDelivery->setCurrentIndex(s->cbDelivery->count() - 1);
      return 1;
    }
    return 0;
  });
  ASSERT_TRUE(ventana->Comandos->EjecutarManejador(QStringLiteral("actListEditorDelivery")));
  const QString nuevo = Valor(QStringLiteral("id"), QStringLiteral("Delivery"), QStringLiteral("sApellido='NUEVO'"));
  ASSERT_FALSE(nuevo.isEmpty()) << Textos().toStdString();
  QString elegido, comentario;
  ASSERT_TRUE(SeleccionarDelivery(ventana->Tablas.Delivery, elegido, comentario));
  // Only the end of the entry is compared, surname before name, so text in front of it does not
  // matter.
  EXPECT_TRUE(ofrecidos.last().endsWith(QStringLiteral("NUEVO Moto"))) << ofrecidos.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(elegido, nuevo);
}

}  // namespace
