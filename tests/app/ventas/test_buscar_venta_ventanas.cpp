// The sale finder and the exchange-ticket reader on the demo main window: opened by the sales
// grid's double click, "Buscar Venta en Linea" and "Recibir Ticket de Cambio", each driven through
// the modal runner as the operator would; the found sale listed on the main window, the ticket's
// sale turned into a return on the sale screen. Screenshots of both windows.
#include "tests/app/ventas/comandos_ventas_prueba.h"

#include "app/ucomandos.h"
#include "app/uventanas_buscarventa.h"
#include "sync/usubida.h"
#include "backoffice/ui/ucambio.h"
#include "backoffice/ui/uverventas.h"
#include "data/globales_clienteventa.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/ugrillaconpie.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/modales_prueba.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Drives the exchange-ticket dialog and the sale finder against the demo window and its database.
// Venta stores a sale under a chosen number and Ticket builds the code that names it, so a test
// can type what would be scanned. Each test keeps a TModalesPrueba alive while a command runs; its
// callback receives the dialog, works its widgets and returns the modal result. What the dialog
// left behind is then read from the main window's sale list and, for returns, from the sale screen
// and two globals that TearDown has to reset.
class BuscarVentaVentanas : public EntornoComandosVentas {
protected:
  // An ASSERT in the base SetUp only returns from that function, so its failure is checked here
  // before going on with a window that may not exist.
  void SetUp() override {
    EntornoComandosVentas::SetUp();
    if (HasFatalFailure()) return;
    InstalarVentanasBuscarVenta();
  }
  // The factories and the two globals outlive the window. Empty factories replace the ones for
  // both dialogs, and the return left pending by the exchange test is cleared, so the next test
  // starts with no associated voucher.
  void TearDown() override {
    InstalarFabricaVentana(QStringLiteral("TfrmVerVentas"), {});
    InstalarFabricaVentana(QStringLiteral("TfrmCambio"), {});
    TipoOperacion = 0;
    ComprobanteAsociadoNC = TComprobanteAsociadoNC();
    EntornoComandosVentas::TearDown();
  }
  // A stored sale of this point of sale, number as given, with two lines.
  QString Venta(qint64 Numero) {
    // The two lines stored here are the 2 that the tests expect later in the finder's items and in
    // the sale screen's rows.
    const QString id =
        VentaGuardada(QStringLiteral("FCB"), {{QStringLiteral("1"), 1}, {QStringLiteral("5"), 2}}, QStringLiteral("1"),
                      QStringLiteral("CDO"), QStringLiteral("NULL"), Numero);
    return id;
  }
  // The ticket's 13 digits of an FCB of this point of sale.
  QString Ticket(qint64 Numero) const {
    // Fixed widths give 1 + 4 + 8 = 13 digits: point of sale 3 and number 1234 make 2000300001234.
    // The widths are minimums, so a point of sale above 9999 would lengthen the code and be
    // refused for its length.
    return QStringLiteral("2") + QStringLiteral("%1").arg(idPV, 4, 10, QLatin1Char('0')) +
           QStringLiteral("%1").arg(Numero, 8, 10, QLatin1Char('0'));
  }
};

TEST_F(BuscarVentaVentanas, TicketDeCambioPorActCambioListaLaVentaYDejaLaDevolucion) {
  const QString id = Venta(1234);
  QAction* cambio = ventana->Accion(QStringLiteral("actCambio"));
  ASSERT_NE(cambio, nullptr);
  // The sale was stored after the window came up, so the commands' state is worked out again
  // before the action is expected to be enabled.
  ventana->Comandos->RefrescarDisponibilidad();
  ASSERT_TRUE(cambio->isEnabled());

  // The first pass keeps the option checked at opening and ends with TipoOperacion 1; the second
  // picks btnDevolucionVenta and ends with 2.
  for (const bool conVenta : {false, true}) {
    SCOPED_TRACE(conVenta);
    int abiertas = 0;
    // Any other dialog is rejected at once and not counted, so an unexpected window shows up as a
    // wrong count instead of waiting for an answer.
    TModalesPrueba modales([&](QDialog& d) {
      auto* v = qobject_cast<TfrmCambio*>(&d);
      if (!v) return int(QDialog::Rejected);
      ++abiertas;
      v->show();
      EXPECT_EQ(v->windowTitle(), QStringLiteral("Cambio"));
      EXPECT_EQ(v->Header->Texto(), QStringLiteral("CAMBIO"));
      EXPECT_TRUE(v->btnDevolucion->isChecked());
      EXPECT_FALSE(v->Footer->Eliminar->isVisible());
      EXPECT_EQ(v->Footer->Guardar->text(), QStringLiteral("BUSCAR"));
      // Letters never reach the code.
      QTest::keyClicks(v->edtBarCode, "2a0b");
      EXPECT_EQ(v->edtBarCode->text(), QStringLiteral("20"));
      // Too short, then a sale that does not exist: the window stays open with the message.
      mensajes.clear();
      // Five digits fail on length. Ticket(999) has all 13, so it gets as far as the lookup, and
      // the message shows the number without its padding zeros.
      v->edtBarCode->setText(QStringLiteral("12345"));
      v->actGrabar->trigger();
      v->edtBarCode->setText(Ticket(999));
      v->actGrabar->trigger();
      EXPECT_EQ(TextosMostrados(),
                QStringList({QStringLiteral("Cambio|El código debe tener 13 dígitos."),
                             QStringLiteral("Cambio|No se encontró la venta.\nTipo: FCB\nPV: %1\nNúmero: 999").arg(idPV)}));
      EXPECT_TRUE(v->isVisible());
      // 0 is also what a rejected dialog returns, so this check needs the visibility one before it
      // to prove that the window is still waiting.
      EXPECT_EQ(v->result(), 0);
      if (conVenta) v->btnDevolucionVenta->setChecked(true);
      v->edtBarCode->setText(Ticket(1234));
      if (!conVenta) {
        EXPECT_TRUE(GuardarCaptura(*v, QStringLiteral("cambio")));
      }
      v->actGrabar->trigger();
      EXPECT_EQ(v->IdVentaEncontrada, id);
      // The dialog's own result is passed on, so the return goes ahead only if the search itself
      // accepted the window.
      return v->result();
    });
    cambio->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(abiertas, 1);
    ASSERT_EQ(ventana->sqlqyVentas.RecordCount(), 1);
    EXPECT_EQ(ventana->sqlqyVentas.FieldByName(QStringLiteral("id")).AsString(), id);
    EXPECT_EQ(ComprobanteAsociadoNC.VentaAsociadaId, id);
    // Still 2 in the second pass, not 4: the second ticket's lines replace those of the first.
    EXPECT_EQ(ventana->Venta->Renglones().size(), 2u);
    EXPECT_EQ(TipoOperacion, conVenta ? 2 : 1);
  }
}

TEST_F(BuscarVentaVentanas, ElBuscadorDesdeLaGrillaYDesdeElMenu) {
  // Two sales are stored but only the first is listed, so the one reached by double click and the
  // one found by number cannot be mistaken for each other.
  const QString primera = Venta(1234);
  const QString segunda = Venta(77);
  Listar(primera);

  int abiertas = 0;
  // The runner's callback captures this by reference, so reassigning it changes what is done at
  // the next opening without a second runner.
  std::function<void(TfrmVerVentas&)> operar;
  TModalesPrueba modales([&](QDialog& d) {
    auto* v = qobject_cast<TfrmVerVentas*>(&d);
    if (!v) return int(QDialog::Rejected);
    ++abiertas;
    v->show();
    if (operar) operar(*v);
    // The finder is closed as rejected even after a hit, so the listing checked at the end does
    // not depend on accepting the window.
    return int(QDialog::Rejected);
  });

  // The double click shows the clicked sale, copied from the main window's lists.
  operar = [&](TfrmVerVentas& v) {
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Ver Ventas"));
    EXPECT_EQ(v.Header->Texto(), QStringLiteral("Ver Ventas"));
    EXPECT_FALSE(v.Footer->Guardar->isVisible());
    EXPECT_FALSE(v.Footer->Eliminar->isVisible());
    EXPECT_EQ(v.IdVenta, primera);
    EXPECT_EQ(v.sqlqyVentas.FieldByName(QStringLiteral("id")).AsString(), primera);
    EXPECT_EQ(v.sqlqyVentasItems.RecordCount(), 2);
    EXPECT_TRUE(v.lbNumero->text().startsWith(QLatin1String("FCB-"))) << v.lbNumero->text().toStdString();
    EXPECT_TRUE(v.lbNumero->text().contains(QLatin1String("1234"))) << v.lbNumero->text().toStdString();
    EXPECT_FALSE(v.lbTotBruto->text().isEmpty());
    EXPECT_TRUE(GuardarCaptura(v, QStringLiteral("ver_ventas")));
  };
  ventana->dbgVentasDblClick();
  EXPECT_EQ(abiertas, 1);

  // "Buscar Venta en Linea": the refusals in order, not found, then the other sale found and
  // listed on the main window as well.
  operar = [&](TfrmVerVentas& v) {
    mensajes.clear();
    struct Caso {
      const char *tipo, *pv, *numero;
    };
    const QString pv = QStringLiteral("%1").arg(idPV, 4, 10, QLatin1Char('0'));
    // Each case gets one check further: a two-letter type, then no point of sale, then no number,
    // then a complete key with no sale. The lower-case "fcb" passes the type check and is reported
    // as FCB.
    for (const Caso& c : {Caso{"FC", "", ""}, Caso{"fcb", "", ""}, Caso{"fcb", "0003", ""}, Caso{"fcb", "3", "555"}}) {
      v.edtTipo->setText(QString::fromLatin1(c.tipo));
      v.edtPV->setText(QString::fromLatin1(c.pv));
      v.edtNumDoc->setText(QString::fromLatin1(c.numero));
      v.sbListaPrecios->click();
    }
    EXPECT_EQ(TextosMostrados(), QStringList({QStringLiteral("Error|El Tipo es incorrecto."),
                                              QStringLiteral("Error|El PV no puede estar vacío."),
                                              QStringLiteral("Error|El número de documento no puede estar vacío."),
                                              QStringLiteral("Error|No se encontró la venta.\nTipo: FCB\nPV: 3\nNúmero: 555")}));
    // Lower case and padding zeros must still match: "00000077" finds the sale stored as 77.
    v.edtTipo->setText(QStringLiteral("fcb"));
    v.edtPV->setText(pv);
    v.edtNumDoc->setText(QStringLiteral("00000077"));
    v.sbListaPrecios->click();
    EXPECT_EQ(v.sqlqyVentas.FieldByName(QStringLiteral("id")).AsString(), segunda);
    EXPECT_EQ(v.sqlqyVentasItems.RecordCount(), 2);
    EXPECT_TRUE(v.lbNumero->text().contains(QLatin1String("77"))) << v.lbNumero->text().toStdString();
  };
  ventana->Comandos->RefrescarDisponibilidad();
  Comando("miBuscarVentaEnLinea");
  EXPECT_EQ(abiertas, 2);
  // The first sale was listed before the command, so a single row with the second id means the
  // list was replaced, not extended.
  ASSERT_EQ(ventana->sqlqyVentas.RecordCount(), 1);
  EXPECT_EQ(ventana->sqlqyVentas.FieldByName(QStringLiteral("id")).AsString(), segunda);
}

TEST_F(BuscarVentaVentanas, LaVentaDeOtraTerminalSeTraeDeLaNubeYSeLista) {
  // Charged on another terminal: in the cloud, not here.
  const QString id = CrearGUID();
  // The row goes to the remote side only; the count of zero further down confirms that the local
  // database did not get it.
  auto subir = [](const char* Tabla, const QString& Json) {
    QString error;
    EXPECT_TRUE(AgregarRegistroRemotoJSONToolsApi(QString::fromLatin1(Tabla), Json, error)) << error.toStdString();
  };
  subir("Ventas", QStringLiteral(R"({"id":"%1","idempresa":"%2","idtipodoc":"FCB","idpv":%3,"idnumdoc":4321,)"
                                 R"("idcliente":"%4","fcarga":"2026-01-10T12:00:00.000Z","fdocumento":"2026-01-10T12:00:00.000Z",)"
                                 R"("scondventa":"CDO","rtotneto":300,"rtotbruto":300,"banulado":"F","iaplicstock":-1})")
                      .arg(id, idEmpresa, QString::number(idPV),
                           Valor(QStringLiteral("SELECT id FROM Clientes WHERE sCodCliente = '1'"))));
  // Lines are numbered from 1 by the pre-increment. Two of 150 add up to the header's total of
  // 300.
  int linea = 0;
  for (const char* codigo : {"1", "5"})
    subir("VentasItems",
          QStringLiteral(R"({"id":"%1","idventa":"%2","idnumlinea":%3,"idproducto":"%4","rcantidad":1,"rpreciou":150,)"
                         R"("rtotal":150,"rneto":150,"rporciva":21,"rdescuentos":0,"rpromociones":0})")
              .arg(CrearGUID(), id, QString::number(++linea),
                   Valor(QStringLiteral("SELECT id FROM Productos WHERE sCodProducto = ") + QuotedStr(QLatin1String(codigo)))));
  // Without this precondition the finder could answer from local data and the test would pass with
  // no download.
  ASSERT_EQ(Valor(QStringLiteral("SELECT count(*) FROM Ventas WHERE id = ") + QuotedStr(id)), QStringLiteral("0"));

  int abiertas = 0;
  TModalesPrueba modales([&](QDialog& d) {
    auto* v = qobject_cast<TfrmVerVentas*>(&d);
    if (!v) return int(QDialog::Rejected);
    ++abiertas;
    v->show();
    mensajes.clear();
    v->edtTipo->setText(QStringLiteral("FCB"));
    v->edtPV->setText(QString::number(idPV));
    v->edtNumDoc->setText(QStringLiteral("4321"));
    v->sbListaPrecios->click();
    EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
    EXPECT_EQ(v->sqlqyVentas.FieldByName(QStringLiteral("id")).AsString(), id);
    EXPECT_EQ(v->sqlqyVentasItems.RecordCount(), 2);
    return int(QDialog::Rejected);
  });
  ventana->Comandos->RefrescarDisponibilidad();
  Comando("miBuscarVentaEnLinea");
  EXPECT_EQ(abiertas, 1);
  // The lines must have been written to the local table, not just shown in the finder.
  EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM VentasItems WHERE idventa = ") + QuotedStr(id)), QStringLiteral("2"));
  ASSERT_EQ(ventana->sqlqyVentas.RecordCount(), 1);
  EXPECT_EQ(ventana->sqlqyVentas.FieldByName(QStringLiteral("id")).AsString(), id);
}

}  // namespace
