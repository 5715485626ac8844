// The sales tab on the demo main window: the list as its filter panel asks for it, the commands
// a chosen row shows, the rows as they are painted and the two spreadsheet exports.
#include "tests/support/pestana_ventas_prueba.h"
#include "tests/support/planillas_prueba.h"

#include "app/ucomandos.h"
#include "backoffice/ucoloresventas.h"
#include "backoffice/uventas.h"
#include "data/ui/globales_ui.h"
#include "kit/MostrovaTheme.h"
#include "kit/uelegirarchivo.h"

#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionViewItem>

namespace {

// Seeds nine sales numbered 101 to 109 in the demo database, drives the tab through clicks, keys
// and commands, and compares the listed numbers, the painted pixels and the exported sheets with
// what those sales imply. SetUp runs before each test, so a change to one seeded sale can shift
// the expected values of several tests. The file picker is replaced by a function that records
// each request in pedidos and answers with the current value of archivo, so a test sets archivo
// before it triggers an export.
class PestanaVentasLista : public EntornoPestanaVentas {
protected:
  void SetUp() override {
    EntornoPestanaVentas::SetUp();
    // A fatal failure in the base SetUp only returns from that function. Without this check the
    // inserts below would run on a half-built environment.
    if (HasFatalFailure()) return;
    QString error;
    idOBrien = CrearGUID();
    // The doubled quote is SQL's escape, so the stored name is O'BRIEN SRL. Sale 107 belongs to
    // this customer, and the search for o'bri has to get through that apostrophe.
    ASSERT_TRUE(
        EjecutarQuery(QStringLiteral("Clientes"),
                      QStringLiteral("INSERT INTO Clientes (id, idempresa, scodcliente, srazonsocial) VALUES (%1, %2, "
                                     "'OB-1', 'O''BRIEN SRL')")
                          .arg(QuotedStr(idOBrien), QuotedStr(idEmpresa)),
                      error))
        << error.toStdString();
    // The amounts agree with each other: 1 x 40 plus 2 x 30 gives 100, which is also the payment
    // and the sale's total. The detail footers are checked against these sums.
    contado = Insertar(TVentaPrueba(101));
    InsertarItem(contado, 1, 1, 40);
    InsertarItem(contado, 2, 2, 30);
    InsertarPago(contado, "EFECTIVO", 100);
    Insertar(TVentaPrueba(102, 80).Anulada());
    Insertar(TVentaPrueba(103).ACredito(40));
    // Entered as a positive 50 and tied to sale 101; the list is expected to show it as -50.
    Insertar(TVentaPrueba(104, 50).DeTipo("NCB").DeVenta(QStringLiteral("FCB"), idPV, 101));
    // This sale and the next stay out of the default list, one by its point of sale and the other
    // by its day. That leaves seven of the nine.
    Insertar(TVentaPrueba(105, 70).EnPV(idPV + 10));
    Insertar(TVentaPrueba(106, 60).DiasAntesDelDia(1));
    Insertar(TVentaPrueba(107, 30).DeCliente(idOBrien));
    // With no argument the whole amount is still owed, while the 0 of the next sale means nothing
    // is. Together with the 40 of sale 103 they give the three credit colours.
    Insertar(TVentaPrueba(108).ACredito());
    Insertar(TVentaPrueba(109).ACredito(0));
    InstalarElegirArchivo([this](QWidget*, const TPedidoArchivo& p) {
      pedidos.push_back(p);
      return archivo;
    });
  }
  void TearDown() override {
    // The installed function captures this fixture, so it is removed before the fixture goes away.
    InstalarElegirArchivo({});
    EntornoPestanaVentas::TearDown();
  }
  // A click on the title of the list's column at that position.
  void ClicEnTitulo(int Columna) {
    QHeaderView* h = Grilla().horizontalHeader();
    // The header receives its mouse events on its viewport. The section's position there follows
    // horizontal scrolling, and 4 pixels more puts the click inside the title.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(Columna) + 4, h->height() / 2));
    QCoreApplication::processEvents();
  }
  void Buscar(const QString& Texto) {
    // Cleared first, or the new keys would be appended to the previous search.
    Pestana().edtBuscarVenta->clear();
    QTest::keyClicks(Pestana().edtBuscarVenta, Texto);
    QCoreApplication::processEvents();
  }

  QString contado, idOBrien;
  QString archivo;
  std::vector<TPedidoArchivo> pedidos;
};

// Sorted as text, so the order in which a case writes its numbers does not matter.
QStringList Lista(std::initializer_list<const char*> n) {
  QStringList l;
  for (const char* t : n) l << QLatin1String(t);
  l.sort();
  return l;
}

TEST_F(PestanaVentasLista, ElPanelDeFiltrosEligeLasVentasListadas) {
  Mostrar();
  // The day, this point of sale, every state and condition; a credit note reads negative.
  EXPECT_EQ(Numeros(), Lista({"101", "102", "103", "104", "107", "108", "109"})) << Textos().toStdString();
  EXPECT_EQ(Grilla().TextoPie(QStringLiteral("fCarga")), QStringLiteral("7"));
  ASSERT_GE(FilaDe(104), 0);
  // FilaDe gives the row as shown, and FilaDatos turns it into the data row that ValorEnFila
  // expects.
  EXPECT_DOUBLE_EQ(Grilla().ValorEnFila(Grilla().FilaDatos(FilaDe(104)), QStringLiteral("rTotBruto")).toDouble(), -50);
  EXPECT_DOUBLE_EQ(Grilla().ValorEnFila(Grilla().FilaDatos(FilaDe(101)), QStringLiteral("rTotBruto")).toDouble(), 100);
  // The colour column keeps its narrow width after the list is fitted.
  EXPECT_EQ(Grilla().columnWidth(0), 10);

  TPestanaVentas& p = Pestana();
  p.chkSoloEstePV->setChecked(false);
  Mostrar();
  EXPECT_TRUE(Numeros().contains(QStringLiteral("105")));
  // Restored because the cases below leave sale 105 out of their expected lists.
  p.chkSoloEstePV->setChecked(true);

  // The two options of each filter split the seven default sales between them: 1 and 6 by state, 3
  // and 4 by condition. The credit note and the cancelled sale count as not on credit.
  struct {
    QCheckBox* Casilla;
    QComboBox* Opciones;
    int Indice;
    QStringList Esperados;
  } casos[] = {
      {p.chkVentasEstado, p.cbVentasEstado, 0, Lista({"102"})},
      {p.chkVentasEstado, p.cbVentasEstado, 1, Lista({"101", "103", "104", "107", "108", "109"})},
      {p.chkVentasCondicion, p.cbVentasCondicion, 1, Lista({"103", "108", "109"})},
      {p.chkVentasCondicion, p.cbVentasCondicion, 0, Lista({"101", "102", "104", "107"})},
  };
  for (const auto& c : casos) {
    c.Casilla->setChecked(true);
    c.Opciones->setCurrentIndex(c.Indice);
    Mostrar();
    EXPECT_EQ(Numeros(), c.Esperados) << c.Opciones->currentText().toStdString();
    // Unticked after each case so that the filters do not add up.
    c.Casilla->setChecked(false);
  }

  p.deVentasDesde->setDate(Dia().addDays(-1));
  Mostrar();
  EXPECT_TRUE(Numeros().contains(QStringLiteral("106")));
  p.deVentasDesde->setDate(Dia());

  // Typing searches at every key: before any title click in the customer's name, a quote
  // included; after a click on "Numero", in the number.
  EXPECT_EQ(p.lblBuscarVenta->text(), QStringLiteral("Cliente"));
  // Typed in lower case against a name stored in capitals, so the match must ignore case.
  Buscar(QStringLiteral("o'bri"));
  EXPECT_EQ(Numeros(), Lista({"107"})) << Textos().toStdString();
  ClicEnTitulo(4);
  EXPECT_EQ(p.lblBuscarVenta->text(), QStringLiteral("Numero"));
  EXPECT_EQ(ventana->CampoBuscarVenta, QStringLiteral("idNumDoc"));
  // The title click must leave the focus in the search box, ready for typing.
  EXPECT_TRUE(p.edtBuscarVenta->hasFocus());
  Buscar(QStringLiteral("103"));
  EXPECT_EQ(Numeros(), Lista({"103"}));
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
}

TEST_F(PestanaVentasLista, ElBotonDeMasFiltrosAbreYCierraElPanel) {
  TPestanaVentas& p = Pestana();
  EXPECT_EQ(p.gbFiltroVentas->height(), kAltoFiltroCerrado);
  QTest::mouseClick(p.btnMostrarVentasMore, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(p.gbFiltroVentas->height(), kAltoFiltroAbierto);
  EXPECT_TRUE(p.chkSoloEstePV->isVisible());
  QTest::mouseClick(p.btnMostrarVentasMore, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(p.gbFiltroVentas->height(), kAltoFiltroCerrado);
  EXPECT_FALSE(p.chkSoloEstePV->isVisible());
}

TEST_F(PestanaVentasLista, LaFilaElegidaMuestraSusComandosSuDetalleYSusPagos) {
  Mostrar();
  Elegir(102);  // cancelled
  EXPECT_FALSE(Visible("actAnularVenta"));
  EXPECT_FALSE(Visible("actGenerarNC"));
  EXPECT_TRUE(Visible("actExportarVentas"));
  EXPECT_FALSE(Visible("actPagarVentaACredito"));
  Elegir(103);  // on credit, part paid
  EXPECT_TRUE(Visible("actAnularVenta"));
  EXPECT_TRUE(Visible("actGenerarNC"));
  EXPECT_TRUE(Visible("actGenerarNCVenta"));
  EXPECT_TRUE(Visible("actPagarVentaACredito"));
  EXPECT_FALSE(Visible("actExportarVentasItems"));  // no lines
  EXPECT_EQ(Pestana().dbgVentasItems->FilasMostradas(), 0);
  Elegir(101);  // cash, with two lines and one payment
  EXPECT_FALSE(Visible("actPagarVentaACredito"));
  EXPECT_TRUE(Visible("actExportarVentasItems"));
  TGrillaConPie& items = *Pestana().dbgVentasItems;
  EXPECT_EQ(items.FilasMostradas(), 2);
  // The expected text goes through the same formatter as a number, so the check does not depend on
  // the decimal separator.
  EXPECT_EQ(items.TextoPie(QStringLiteral("rCantidad")), FormatearConMascara(3, QStringLiteral("0.00")));
  EXPECT_EQ(items.TextoPie(QStringLiteral("rTotal")), FormatearConMascara(100, QStringLiteral("#,##0.00")));
  TGrillaConPie& pagos = *Pestana().dbgDetallePagos;
  ASSERT_EQ(pagos.FilasMostradas(), 1);
  EXPECT_EQ(pagos.ValorEnFila(0, QStringLiteral("sCondPago")).toString(), QStringLiteral("EFECTIVO"));

  // A day without sales: nothing chosen, every command of a chosen sale hidden, no detail.
  Pestana().deVentasDesde->setDate(Dia().addDays(100));
  Pestana().deVentasHasta->setDate(Dia().addDays(100));
  Mostrar();
  EXPECT_EQ(Filas(), 0);
  for (const QString& n : ComandosDeVentaElegida()) EXPECT_FALSE(ventana->Accion(n)->isVisible()) << n.toStdString();
  EXPECT_EQ(items.FilasMostradas(), 0);
  EXPECT_EQ(pagos.FilasMostradas(), 0);
}

TEST_F(PestanaVentasLista, LasFilasSePintanPorDocumentoSaldoYAnulacion) {
  ventana->resize(1366, 768);
  ventana->show();
  Mostrar();
  // A selected row would be painted in the selection colour and hide the colours sampled below.
  Grilla().clearSelection();
  QCoreApplication::processEvents();
  // As painted: the colour column of a credit note and of a sale.
  const QImage imagen = Grilla().viewport()->grab().toImage();
  const auto colorColumna = [&](qint64 Numero) {
    const QRect r = Grilla().visualRect(Grilla().model()->index(FilaDe(Numero), 0));
    // The grabbed image is in physical pixels while the rectangle is in logical ones. At a ratio
    // of 2, a centre at (5, 30) is read at (10, 60).
    return imagen.pixelColor(r.center() * imagen.devicePixelRatio());
  };
  ASSERT_GE(FilaDe(104), 0);
  EXPECT_EQ(colorColumna(104), kFondoVentaNotaCredito);
  EXPECT_EQ(colorColumna(101), kFondoVentaOtra);

  // The text of each row, as the grid hands it to the painting.
  const auto celda = [&](qint64 Numero, bool Seleccionada) {
    // The option starts with the grid's own font and palette, as the handler only adjusts what it
    // is given. Setting the selected state here tests that branch without touching the real
    // selection.
    QStyleOptionViewItem o;
    o.font = Grilla().font();
    o.palette = Grilla().palette();
    if (Seleccionada) o.state |= QStyle::State_Selected;
    ventana->dbgVentasPrepareCanvas(Grilla().model()->index(FilaDe(Numero), 5), o);
    return o;
  };
  struct {
    qint64 Numero;
    QColor Fuente;
    bool Negrita, Tachado;
  } casos[] = {
      {108, kFuenteCreditoImpago, true, false},   // nothing paid
      {103, kFuenteCreditoParcial, true, false},  // 40 of 100 owed
      {109, kFuenteCreditoPagado, true, false},   // paid
      {102, QColor(), false, true},               // cancelled: struck out, not bold
  };
  for (const auto& c : casos) {
    const QStyleOptionViewItem o = celda(c.Numero, false);
    // An invalid colour in the table means that the case makes no claim about the text colour.
    if (c.Fuente.isValid()) {
      EXPECT_EQ(o.palette.color(QPalette::Text), c.Fuente) << c.Numero;
    }
    EXPECT_EQ(o.font.bold(), c.Negrita) << c.Numero;
    EXPECT_EQ(o.font.strikeOut(), c.Tachado) << c.Numero;
    // The grid's own font roles agree, so a plain repaint shows the same.
    const QModelIndex i = Grilla().model()->index(FilaDe(c.Numero), 5);
    EXPECT_EQ(i.data(Qt::FontRole).value<QFont>().strikeOut(), c.Tachado) << c.Numero;
  }
  // The selected row reads on the theme's selection colour.
  const QStyleOptionViewItem elegida = celda(103, true);
  EXPECT_EQ(elegida.palette.color(QPalette::HighlightedText), ColorFuenteContraste(ObtenerTema().ColorSeleccion));
  // The same sale is bold when unselected, so selection must drop the bold as well as change the
  // colour.
  EXPECT_FALSE(elegida.font.bold());
}

TEST_F(PestanaVentasLista, LasExportacionesEscribenSusColumnasYUnaListaVaciaNada) {
  Mostrar();
  archivo = Carpeta() + QStringLiteral("/ventas.xls");
  ventana->Accion(QStringLiteral("actExportarVentas"))->trigger();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Modo, TModoElegirArchivo::Guardar);
  EXPECT_EQ(pedidos[0].Filtros.size(), 3);
  EXPECT_EQ(pedidos[0].ExtensionPorDefecto, QStringLiteral("xls"));
  const std::vector<QStringList> ventas = LeerPlanillaXls(archivo);
  // One row of titles plus the seven sales of the default list.
  ASSERT_EQ(ventas.size(), 8u);
  EXPECT_EQ(ventas[0], CamposExportarVentas());
  EXPECT_EQ(ventas[0].size(), 12);
  const int bruto = int(CamposExportarVentas().indexOf(QStringLiteral("rTotBruto")));
  const int numero = int(CamposExportarVentas().indexOf(QStringLiteral("idNumDoc")));
  ASSERT_GE(bruto, 0);
  QStringList brutos;
  // Starts at 1 to skip the titles. Every match is collected, so sale 104 exported twice would
  // fail as well as a wrong sign.
  for (size_t f = 1; f < ventas.size(); ++f)
    if (ventas[f].value(numero) == QLatin1String("104")) brutos << ventas[f].value(bruto);
  EXPECT_EQ(brutos, QStringList{QStringLiteral("-50")});

  Elegir(101);
  archivo = Carpeta() + QStringLiteral("/detalle.xls");
  ventana->Accion(QStringLiteral("actExportarVentasItems"))->trigger();
  const std::vector<QStringList> items = LeerPlanillaXls(archivo);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0], CamposExportarVentasItems());
  EXPECT_EQ(items[0].size(), 5);
  // Sorted because the order of the two detail rows is not part of what is checked.
  QStringList cantidades{items[1].value(2), items[2].value(2)};
  cantidades.sort();
  EXPECT_EQ(cantidades, (QStringList{"1", "2"}));

  // An empty list asks for no file and writes none.
  Pestana().deVentasDesde->setDate(Dia().addDays(100));
  Pestana().deVentasHasta->setDate(Dia().addDays(100));
  Mostrar();
  archivo = Carpeta() + QStringLiteral("/vacia.xls");
  // The two exports above left their requests here, and they would hide whether the empty list
  // asks for a file.
  pedidos.clear();
  // Called directly instead of through the actions, so the check falls on how the methods
  // themselves treat an empty list, whatever the commands' visibility.
  ventana->actExportarVentasExecute();
  ventana->actExportarVentasItemsExecute();
  EXPECT_TRUE(pedidos.empty());
  EXPECT_FALSE(QFile::exists(archivo));
}

}  // namespace
