// The purchases tab of the demo main window over the account's seeded purchases (an invoice B
// paid in cash with two products and a budget on credit): the list as "Mostrar" asks for it, the
// chosen purchase's detail and payments beside the sales tab's, its menu, cancelling it and its
// credit note through the commands with the supervisor's code, and the two exports.
#include "tests/app/ventas/comandos_ventas_prueba.h"
#include "tests/support/planillas_prueba.h"

#include "app/ucomandos.h"
#include "app/umain_paneles.h"
#include "backoffice/ucoloresventas.h"
#include "backoffice/ucompras.h"
#include "backoffice/ui/upestanacompras.h"
#include "backoffice/ui/upestanaventas.h"
#include "kit/uelegirarchivo.h"
#include "kit/ugrillaconpie.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTabWidget>

namespace {

// Takes its list by copy, so the caller's keeps its order, and lets the tests compare sets of rows
// whatever order they come in. The sort is by text, not by number: "10" comes before "6", which
// the export test relies on.
QStringList Ordenada(QStringList l) {
  l.sort();
  return l;
}

// Fixture of the purchases tests. A test usually lists with Mostrar, picks a row by document type
// with Elegir and runs a command, then compares the grid with what the database holds. The grid
// helpers read only what is listed at that moment, so a Mostrar has to come before them.
class ComprasUI : public EntornoComandosVentas {
protected:
  // The base goes first because the window used below comes from it. A fatal assertion in the base
  // leaves only the base's own SetUp, so HasFatalFailure has to be asked here before the window is
  // touched.
  void SetUp() override {
    EntornoComandosVentas::SetUp();
    if (HasFatalFailure()) return;
    // Pestana() and Grilla() dereference this pointer unchecked, so a missing tab has to end the
    // set-up here.
    ASSERT_NE(ventana->PestanaCompras, nullptr);
    // The tab on screen, as the operator lists from it.
    ventana->Paneles->pcDerecha->setCurrentWidget(&Pestana());
    // Stands in for the file chooser: each request is kept in archivos and answered with whatever
    // archivo holds at that moment. A test therefore sets archivo before it triggers an export.
    InstalarElegirArchivo([this](QWidget*, const TPedidoArchivo& p) {
      archivos.push_back(p);
      return archivo;
    });
    // The id is looked up by type, so the tests depend on the seed having a CCB purchase but not
    // on its id.
    idCCB = Valor(QStringLiteral("SELECT id FROM Compras WHERE idTipoDoc = 'CCB'"));
    ASSERT_FALSE(idCCB.isEmpty()) << "la semilla no trajo la compra de contado";
  }
  void TearDown() override {
    // The installed chooser holds a pointer to this fixture, which is destroyed after its test, so
    // it is taken out before anything else is torn down.
    InstalarElegirArchivo({});
    EntornoComandosVentas::TearDown();
  }

  TPestanaCompras& Pestana() { return *ventana->PestanaCompras; }
  TGrillaConPie& Grilla() { return *ventana->PestanaCompras->dbgCompras; }
  void Mostrar() {
    QTest::mouseClick(Pestana().btnMostrarCompras, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // Fila counts the rows as shown. FilaDatos turns it into the data row that ValorEnFila is asked
  // for.
  QVariant Celda(int Fila, const char* Campo) {
    return Grilla().ValorEnFila(Grilla().FilaDatos(Fila), QLatin1String(Campo));
  }
  // The listed documents as "type pv-number", sorted.
  QStringList Listadas() {
    QStringList l;
    for (int f = 0; f < Grilla().FilasMostradas(); ++f)
      l << Celda(f, "idTipoDoc").toString() + QLatin1Char(' ') + Celda(f, "idPV").toString() + QLatin1Char('-') +
               Celda(f, "idNumDoc").toString();
    return Ordenada(l);
  }
  // The first shown row of that type, or -1 when none is listed. Positions can change with each
  // listing, so the tests look the row up again instead of keeping its number.
  int FilaDe(const char* Tipo) {
    for (int f = 0; f < Grilla().FilasMostradas(); ++f)
      if (Celda(f, "idTipoDoc").toString() == QLatin1String(Tipo)) return f;
    return -1;
  }
  // A type that is not listed fails with the listed documents in the message. The events are run
  // after the selection so that what follows the chosen row is up to date before the test reads
  // it.
  void Elegir(const char* Tipo) {
    const int f = FilaDe(Tipo);
    ASSERT_GE(f, 0) << Tipo << " " << Listadas().join(',').toStdString();
    Grilla().selectRow(f);
    QCoreApplication::processEvents();
  }
  // Clicks the title itself, 4 pixels inside the column's left edge and at half the header's
  // height. The click goes to the viewport, since that is the widget of a header view that
  // receives the mouse.
  void ClicEnTitulo(int Columna) {
    QHeaderView* h = Grilla().horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(Columna) + 4, h->height() / 2));
    QCoreApplication::processEvents();
  }
  // Types key by key, so the edit reacts as it does to the operator. It only fills the box: the
  // list stays as it was until Mostrar. An empty text just clears the box.
  void Buscar(const QString& Texto) {
    Pestana().edtBuscarCompra->clear();
    QTest::keyClicks(Pestana().edtBuscarCompra, Texto);
    QCoreApplication::processEvents();
  }
  // The stock of the purchase's two products (codes "2" and "5") in the file and in memory.
  std::vector<double> Stocks() {
    // The order is fixed: "2" stored, "2" in memory, "5" stored, "5" in memory. The expected
    // vectors in the tests use these positions.
    return {StockGuardado(QStringLiteral("2")), StockEnMemoria(QStringLiteral("2")), StockGuardado(QStringLiteral("5")),
            StockEnMemoria(QStringLiteral("5"))};
  }
  // Reads the stored flag and not the grid's, so it tells what was saved even while the list is
  // out of date.
  QString Anulado(const QString& Id) {
    return Valor(QStringLiteral("SELECT IFNULL(bAnulado,'') FROM Compras WHERE id = ") + QuotedStr(Id));
  }

  QString idCCB;
  QString archivo;
  std::vector<TPedidoArchivo> archivos;
};

TEST_F(ComprasUI, MostrarListaLasComprasYLaBusquedaEsperaAlBoton) {
  QTabWidget* paginas = ventana->Paneles->pcDerecha;
  const int compras = paginas->indexOf(&Pestana());
  EXPECT_EQ(compras, paginas->indexOf(ventana->PestanaVentas) + 1);
  EXPECT_EQ(paginas->tabText(compras), QStringLiteral("Compras"));

  Mostrar();
  const QStringList todas = {QStringLiteral("CCB 5-120"), QStringLiteral("PDC 1-45")};
  ASSERT_EQ(Listadas(), todas) << Textos().toStdString();
  EXPECT_EQ(Grilla().TextoPie(QStringLiteral("fCarga")), QStringLiteral("2"));
  EXPECT_EQ(Celda(FilaDe("CCB"), "sRazonSocial").toString(), QStringLiteral("LA PLATENSE"));
  EXPECT_DOUBLE_EQ(Celda(FilaDe("CCB"), "rTotBruto").toDouble(), 19320);

  TPestanaCompras& p = Pestana();
  // Each case ticks one filter, picks an option by its index and names the documents that must
  // remain. Condition 0 leaves the cash purchase and 1 the one on credit; state 0 leaves neither
  // and 1 leaves both.
  const struct {
    QCheckBox* Casilla;
    QComboBox* Opciones;
    int Indice;
    QStringList Esperadas;
  } casos[] = {
      {p.chkComprasCondicion, p.cbComprasCondicion, 0, {QStringLiteral("CCB 5-120")}},
      {p.chkComprasCondicion, p.cbComprasCondicion, 1, {QStringLiteral("PDC 1-45")}},
      {p.chkComprasEstado, p.cbComprasEstado, 0, {}},
      {p.chkComprasEstado, p.cbComprasEstado, 1, todas},
  };
  for (const auto& c : casos) {
    c.Casilla->setChecked(true);
    c.Opciones->setCurrentIndex(c.Indice);
    Mostrar();
    EXPECT_EQ(Listadas(), c.Esperadas) << c.Opciones->currentText().toStdString();
    // Unticked so that the filters don't add up. With condition 1 still on, the last case would
    // list only the PDC instead of both purchases.
    c.Casilla->setChecked(false);
  }

  // Before any title click the search goes on the supplier; a quote is only text.
  EXPECT_EQ(p.lblBuscarCompra->text(), QStringLiteral("Proveedor"));
  for (const auto& [texto, esperadas] :
       {std::pair{QStringLiteral("platense"), todas}, std::pair{QStringLiteral("d'angelo"), QStringList()}}) {
    Buscar(texto);
    Mostrar();
    EXPECT_EQ(Listadas(), esperadas) << texto.toStdString();
  }
  // A click on "Numero" moves the search there; typing asks nothing until "Mostrar".
  Buscar(QString());
  // The search for "d'angelo" left the list empty. The full list is brought back first, so that
  // finding both rows after typing "45" proves that typing alone asks for nothing.
  Mostrar();
  ClicEnTitulo(3);
  EXPECT_EQ(p.lblBuscarCompra->text(), QStringLiteral("Numero"));
  EXPECT_EQ(ventana->CampoBuscarCompra, QStringLiteral("idNumDoc"));
  EXPECT_TRUE(p.edtBuscarCompra->hasFocus());
  Buscar(QStringLiteral("45"));
  EXPECT_EQ(Listadas(), todas);
  Mostrar();
  EXPECT_EQ(Listadas(), QStringList{QStringLiteral("PDC 1-45")});
  // Covers the whole test: an apostrophe that broke the query would have left a message here, not
  // just an empty list.
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();

  // The "…" button opens the state and condition row, and closes it again.
  QTest::mouseClick(p.btnMostrarVentasMore3, Qt::LeftButton);
  EXPECT_EQ(p.gbFiltroCompras->height(), kAltoFiltroAbierto);
  QTest::mouseClick(p.btnMostrarVentasMore3, Qt::LeftButton);
  EXPECT_EQ(p.gbFiltroCompras->height(), kAltoFiltroCerrado);
}

TEST_F(ComprasUI, LaCompraElegidaMuestraSuDetalleSusPagosYSuMenu) {
  Mostrar();
  Elegir("PDC");  // on credit: no payment
  EXPECT_EQ(Pestana().dbgDetallePagosCompras->FilasMostradas(), 0);
  Elegir("CCB");
  TGrillaConPie& items = *Pestana().dbgComprasItems;
  EXPECT_EQ(items.FilasMostradas(), 2);
  // 16 is the ten units of "2" plus the six of "5". The expected text goes through the program's
  // own formatter, so the test does not fix a decimal separator.
  EXPECT_EQ(items.TextoPie(QStringLiteral("rCantidad")), FormatearConMascara(16, QStringLiteral("0.00")));
  TGrillaConPie& pagos = *Pestana().dbgDetallePagosCompras;
  ASSERT_EQ(pagos.FilasMostradas(), 1);
  // A purchase's payment is money going out, so it is stored negative: the 19320 total appears as
  // -19320.
  EXPECT_DOUBLE_EQ(pagos.ValorEnFila(0, QStringLiteral("rImporte")).toDouble(), -19320);
  for (const char* c : {"actAnularCompra", "actComprasGenerarNotaDeCredito", "actExportarCompras",
                        "actExportarComprasItems"})
    EXPECT_TRUE(ventana->Accion(QLatin1String(c))->isVisible()) << c;

  // The grid's menu: the row's commands ready, and the purchase entry and the reception with them.
  QMenu* menu = ventana->Comandos->Menu(QStringLiteral("PopupMenuCompras"));
  ASSERT_NE(menu, nullptr);
  // The signal is emitted directly, in place of a right click, and the events are run so that the
  // menu is on screen before it is read.
  emit Grilla().customContextMenuRequested(QPoint(10, 10));
  QCoreApplication::processEvents();
  EXPECT_TRUE(menu->isVisible());
  QStringList listas, apagadas;
  for (QAction* a : menu->actions()) {
    // Separators and hidden entries are left out, so an entry counts as ready only when it is both
    // visible and enabled.
    if (a->isSeparator() || !a->isVisible()) continue;
    (a->isEnabled() ? listas : apagadas) << a->text();
  }
  menu->hide();
  for (const char* t : {"Anular Compra", "Generar devolución (Nota de Crédito)", "Nueva Compra", "Recepción de Stock"})
    EXPECT_TRUE(listas.contains(QString::fromUtf8(t))) << t << " " << listas.join('|').toStdString();

  // The sales tab shows its sale's payments from the same dataset, and each tab gets its own
  // back when it comes into view.
  QTabWidget* paginas = ventana->Paneles->pcDerecha;
  paginas->setCurrentWidget(ventana->PestanaVentas);
  ventana->btnMostrarVentasClick();
  TGrillaConPie& ventas = *ventana->PestanaVentas->dbgVentas;
  int fila = -1;
  for (int f = 0; f < ventas.FilasMostradas(); ++f)
    if (ventas.ValorEnFila(ventas.FilaDatos(f), QStringLiteral("idNumDoc")).toInt() == 121) fila = f;
  ASSERT_GE(fila, 0) << "la semilla no trajo la venta de contado";
  ventas.selectRow(fila);
  QCoreApplication::processEvents();
  TGrillaConPie& pagosVenta = *ventana->PestanaVentas->dbgDetallePagos;
  // Any number of rows other than one gives -1, which matches neither expected amount. A grid
  // still showing no payment, or several, therefore fails the comparison.
  const auto importe = [](TGrillaConPie& g) {
    return g.FilasMostradas() == 1 ? g.ValorEnFila(0, QStringLiteral("rImporte")).toDouble() : -1.0;
  };
  EXPECT_DOUBLE_EQ(importe(pagosVenta), 4900);
  // Going back and forth is the point: both grids share one dataset, so each amount is read only
  // after its own tab has come into view, and the sales tab is checked again after the purchases
  // tab has used the dataset.
  paginas->setCurrentWidget(&Pestana());
  EXPECT_DOUBLE_EQ(importe(pagos), -19320);
  paginas->setCurrentWidget(ventana->PestanaVentas);
  EXPECT_DOUBLE_EQ(importe(pagosVenta), 4900);
}

TEST_F(ComprasUI, SinElCodigoDelSupervisorNadaSeGuarda) {
  Mostrar();
  // Stock, purchases and cash rows are noted once before the loop, so the second case also shows
  // that the first left nothing behind.
  const std::vector<double> antes = Stocks();
  const QString compras = Valor(QStringLiteral("SELECT count(*) FROM Compras"));
  const QString movimientos = Valor(QStringLiteral("SELECT count(*) FROM MovCaja"));
  const struct {
    const char* comando;
    const char* pedido;
  } casos[] = {
      {"actAnularCompra", "Para poder limpiar la compra, ingrese el código de Supervisor:"},
      {"actComprasGenerarNotaDeCredito",
       "Para poder generar una nota de credito de compra, ingrese el código de Supervisor:"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.comando);
    Elegir("CCB");
    // No value stands for a code request that the operator leaves unanswered.
    ConSupervisor(std::nullopt);
    pedidos.clear();
    mensajes.clear();
    Comando(c.comando);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].Texto, QString::fromUtf8(c.pedido));
    EXPECT_TRUE(pedidos[0].Oculto);
    EXPECT_EQ(mensajes.size(), 1u) << Textos().toStdString();  // the question alone
    EXPECT_EQ(Anulado(idCCB), QStringLiteral("F"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM Compras")), compras);
    EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM MovCaja")), movimientos);
    EXPECT_EQ(Stocks(), antes);
  }
}

TEST_F(ComprasUI, AnularLaCompraDevuelveSuStockYSuPago) {
  Mostrar();
  const std::vector<double> antes = Stocks();
  Elegir("CCB");
  ConSupervisor(QStringLiteral("1234"));
  mensajes.clear();
  Comando("actAnularCompra");
  ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("¿Confirma Anular el comprobante?"));
  EXPECT_EQ(Anulado(idCCB), QStringLiteral("T"));
  // Ten units of "2" and six of "5" go back out, in the file and in the window's products.
  EXPECT_EQ(Stocks(), (std::vector<double>{antes[0] - 10, antes[1] - 10, antes[2] - 6, antes[3] - 6}));
  // The %1 takes the column to read, so the amount and the cash box come from the same reversal
  // row.
  const QString reverso = QStringLiteral("SELECT %1 FROM MovCaja WHERE idCompra = ") + QuotedStr(idCCB) +
                          QStringLiteral(" AND sTipoMovCaja = 'ANULACION COMPRAGASTOS VARIOS'");
  // The payment was -19320 and its reversal is +19320, so the two add up to zero. The reversal
  // goes to the cash box open now.
  EXPECT_DOUBLE_EQ(Valor(reverso.arg(QStringLiteral("rImporte"))).toDouble(), 19320);
  EXPECT_EQ(Valor(reverso.arg(QStringLiteral("idCaja"))), ObtenerIdCajaAbierta());

  // The list is shown again: the purchase struck out, no second cancellation offered.
  ASSERT_GE(FilaDe("CCB"), 0);
  EXPECT_EQ(Celda(FilaDe("CCB"), "bAnulado").toString(), QStringLiteral("T"));
  // Asks the window how it would draw column 4 of a row, without painting. The option starts with
  // the grid's own font and palette, so any difference seen afterwards comes from the window's
  // method.
  const auto celda = [&](const char* Tipo) {
    QStyleOptionViewItem o;
    o.font = Grilla().font();
    o.palette = Grilla().palette();
    ventana->dbgComprasPrepareCanvas(Grilla().model()->index(FilaDe(Tipo), 4), o);
    return o;
  };
  EXPECT_TRUE(celda("CCB").font.strikeOut());
  // The budget on credit, nothing of it paid: in the sales list's colour for that, bold.
  EXPECT_FALSE(celda("PDC").font.strikeOut());
  EXPECT_TRUE(celda("PDC").font.bold());
  EXPECT_EQ(celda("PDC").palette.color(QPalette::Text), kFuenteCreditoImpago);
  Elegir("CCB");
  EXPECT_FALSE(ventana->Accion(QStringLiteral("actAnularCompra"))->isVisible());

  // A list older than the purchase (cancelled meanwhile at another terminal): the refusal alone,
  // and the list shown as it is now.
  const QString idPDC = Valor(QStringLiteral("SELECT id FROM Compras WHERE idTipoDoc = 'PDC'"));
  // Cancels in the database without going through the window, so the grid still shows the purchase
  // as live and still offers the command, as the check on its visibility confirms.
  const TResultadoCompra enOtraTerminal = AnularCompraGuardada(idPDC, UsuarioLogin, nullptr);
  ASSERT_TRUE(enOtraTerminal.Hecho) << enOtraTerminal.Error.toStdString();
  Elegir("PDC");
  ASSERT_TRUE(ventana->Accion(QStringLiteral("actAnularCompra"))->isVisible());
  mensajes.clear();
  Comando("actAnularCompra");
  // The first message is the confirmation question and the second the refusal.
  ASSERT_EQ(mensajes.size(), 2u) << Textos().toStdString();
  EXPECT_EQ(mensajes[1].Titulo, QStringLiteral("Error"));
  EXPECT_EQ(mensajes[1].Texto, QStringLiteral("El comprobante ya está anulado.")) << Textos().toStdString();
  EXPECT_EQ(Celda(FilaDe("PDC"), "bAnulado").toString(), QStringLiteral("T"));
}

TEST_F(ComprasUI, LaNotaDeCreditoSeListaEnNegativoConElProximoMostrar) {
  Mostrar();
  const std::vector<double> antes = Stocks();
  Elegir("CCB");
  ConSupervisor(QStringLiteral("1234"));
  mensajes.clear();
  Comando("actComprasGenerarNotaDeCredito");
  ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("¿Generar Nota de Crédito para la compra?"));
  EXPECT_EQ(Listadas().size(), 2) << "la lista no se vuelve a pedir";
  // The credit note takes out the same units as a cancellation: ten of "2" and six of "5", stored
  // and in memory.
  EXPECT_EQ(Stocks(), (std::vector<double>{antes[0] - 10, antes[1] - 10, antes[2] - 6, antes[3] - 6}));

  Mostrar();
  // The credit note carries the purchase's own point of sale and number, 5-120, so only the type
  // tells the two rows apart.
  ASSERT_EQ(Listadas(), (QStringList{"CCB 5-120", "CNB 5-120", "PDC 1-45"})) << Textos().toStdString();
  EXPECT_DOUBLE_EQ(Celda(FilaDe("CNB"), "rTotBruto").toDouble(), -19320);
  Elegir("CNB");
  // A credit note cannot be credited in turn, but it can be cancelled.
  EXPECT_FALSE(ventana->Accion(QStringLiteral("actComprasGenerarNotaDeCredito"))->isVisible());
  EXPECT_TRUE(ventana->Accion(QStringLiteral("actAnularCompra"))->isVisible());

  // The credited purchase is not cancelled while its credit note stands; the operator reads why.
  Elegir("CCB");
  mensajes.clear();
  Comando("actAnularCompra");
  ASSERT_EQ(mensajes.size(), 2u) << Textos().toStdString();
  EXPECT_EQ(mensajes[1].Titulo, QStringLiteral("Error"));
  EXPECT_EQ(mensajes[1].Texto,
            QStringLiteral("Error Anulando el comprobante: \r\n") + QString::fromUtf8(kCompraConNotaCredito))
      << Textos().toStdString();
  EXPECT_EQ(Anulado(idCCB), QStringLiteral("F"));
}

TEST_F(ComprasUI, LasExportacionesEscribenSusColumnas) {
  Mostrar();
  Elegir("CCB");
  archivo = Carpeta() + QStringLiteral("/compras.xls");
  ventana->Accion(QStringLiteral("actExportarCompras"))->trigger();
  ASSERT_EQ(archivos.size(), 1u);
  EXPECT_EQ(archivos[0].Modo, TModoElegirArchivo::Guardar);
  const std::vector<QStringList> compras = LeerPlanillaXls(archivo);
  // One row of titles plus the two purchases listed.
  ASSERT_EQ(compras.size(), 3u);
  EXPECT_EQ(compras[0], CamposExportarCompras());
  EXPECT_EQ(compras[0].size(), 10);
  // The column is found by its title, so the check does not depend on its position. Were the title
  // missing, value() would give empty texts and the comparison would fail without reading out of
  // range.
  const int tipo = int(compras[0].indexOf(QStringLiteral("idTipoDoc")));
  EXPECT_EQ(Ordenada({compras[1].value(tipo), compras[2].value(tipo)}), (QStringList{"CCB", "PDC"}));

  archivo = Carpeta() + QStringLiteral("/detalle.xls");
  ventana->Accion(QStringLiteral("actExportarComprasItems"))->trigger();
  const std::vector<QStringList> items = LeerPlanillaXls(archivo);
  // The titles plus the two products of the CCB chosen above; this export follows the selected
  // purchase, not the whole list.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0], CamposExportarComprasItems());
  EXPECT_EQ(items[0].size(), 5);
  const int cantidad = int(items[0].indexOf(QStringLiteral("rCantidad")));
  EXPECT_EQ(Ordenada({items[1].value(cantidad), items[2].value(cantidad)}), (QStringList{"10", "6"}));

  // An empty list asks for no file.
  Pestana().deComprasDesde->setDate(QDate(2020, 1, 1));
  Pestana().deComprasHasta->setDate(QDate(2020, 1, 1));
  Mostrar();
  archivos.clear();
  // The methods are called directly because a disabled action ignores trigger(), and the check
  // would then pass without running them.
  ventana->actExportarComprasExecute();
  ventana->actExportarComprasItemsExecute();
  EXPECT_TRUE(archivos.empty());
}

}  // namespace
