// The footer grid on a real widget (offscreen platform) over an in-memory table: without its
// tools it shows the rows one for one; with them the user sorts (numbers, date-times and texts
// each by their kind), filters, searches, hides and reorders columns, through the calls and
// through the titles' menu and the search keys, while the dataset keeps its rows and the footer
// follows what is shown. Date-time masks and fitting the columns to the window as well.
#include "kit/ugrillaconpie.h"
#include "data/ganchos.h"
#include "data/globales_textos.h"
#include "platform/memtable.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <numeric>

namespace {

TColumnaGrilla Col(const char* Campo, const char* Titulo, const char* Mascara = "", TPieColumna Pie = TPieColumna::Ninguno) {
  TColumnaGrilla c;
  c.Campo = QLatin1String(Campo);
  c.Titulo = QLatin1String(Titulo);
  c.Mascara = QLatin1String(Mascara);
  c.Pie = Pie;
  return c;
}

// Five rows whose three kinds of value sort differently as texts: "9" < "10" < "100" only as
// numbers, "02/01/2026" before "15/12/2025" only as texts.
class GrillaConPie : public ::testing::Test {
protected:
  void SetUp() override {
    t.AddFieldDef(QStringLiteral("Fecha"), TTipoCampo::Memo);
    t.AddFieldDef(QStringLiteral("Cliente"), TTipoCampo::Memo);
    t.AddFieldDef(QStringLiteral("Numero"), TTipoCampo::EnteroLargo);
    t.AddFieldDef(QStringLiteral("Total"), TTipoCampo::Flotante);
    t.AddFieldDef(QStringLiteral("Anulado"), TTipoCampo::Texto, 1);
    t.CreateTable();
    t.Open();
    t.AgregarFila({QStringLiteral("15/12/2025 10:00:00"), QStringLiteral("beta"), 10, 100.0, QStringLiteral("F")});
    t.AgregarFila({QStringLiteral("02/01/2026 09:30:00"), QStringLiteral("Alfa"), 9, 50.5, QStringLiteral("T")});
    t.AgregarFila({QStringLiteral("02/01/2026 08:00:00"), QStringLiteral("gamma"), 100, 20.0, QStringLiteral("F")});
    t.AgregarFila({QVariant(), QStringLiteral("Alfa"), 7, -10.0, QStringLiteral("F")});
    t.AgregarFila({QStringLiteral("31/01/2026 23:59:59"), QStringLiteral("delta alfa"), 55, 1.25, QStringLiteral("F")});
    g.resize(700, 300);
    g.AsignarDatos(&t, Columnas());
    g.show();
    QApplication::processEvents();
    InstalarGanchoTexto({});
  }
  void TearDown() override { InstalarGanchoTexto({}); }

  static std::vector<TColumnaGrilla> Columnas() {
    TColumnaGrilla anulado = Col("Anulado", "Anulado");
    anulado.Casilla = true;
    TColumnaGrilla total = Col("Total", "Total", "#,##0.00", TPieColumna::Suma);
    total.PieNegrita = true;
    return {Col("Fecha", "Fecha", "dd/mm/yyyy hh:nn:ss", TPieColumna::Cantidad), Col("Cliente", "Cliente"),
            Col("Numero", "Numero"), anulado, total};
  }

  // The numbers of the rows shown, in order.
  std::vector<int> Numeros() const {
    std::vector<int> n;
    for (int r = 0; r < g.FilasMostradas(); ++r) n.push_back(g.ValorEnFila(g.FilaDatos(r), QStringLiteral("Numero")).toInt());
    return n;
  }
  // What the grid shows in a cell of a shown row.
  QString Celda(int Fila, int Columna) const { return g.model()->index(Fila, Columna).data().toString(); }
  QAction* Accion(QMenu& Menu, const QString& Nombre) const {
    for (QAction* a : Menu.findChildren<QAction*>())
      if (a->objectName() == Nombre) return a;
    return nullptr;
  }

  TMemTable t;
  TGrillaConPie g;
};

TEST_F(GrillaConPie, SinHerramientasMuestraLasFilasUnaPorUnaYElTituloSoloAvisa) {
  QSignalSpy clic(&g, &TGrillaConPie::TituloClic);
  g.horizontalHeader()->sectionClicked(2);
  ASSERT_EQ(clic.size(), 1);
  EXPECT_EQ(clic.at(0).at(0).toInt(), 2);
  EXPECT_EQ(Numeros(), (std::vector<int>{10, 9, 100, 7, 55}));
  EXPECT_FALSE(g.horizontalHeader()->isSortIndicatorShown());
  EXPECT_FALSE(g.horizontalHeader()->sectionsMovable());
  EXPECT_EQ(g.MenuDeTitulo(0), nullptr);
  EXPECT_EQ(g.TextoPie(QStringLiteral("Fecha")), QStringLiteral("5"));
}

TEST_F(GrillaConPie, OrdenaCadaTipoPorLoQueEsYElDataSetQuedaComoEstaba) {
  g.HabilitarHerramientas(true);
  t.MoverA(3);
  const struct {
    const char* campo;
    Qt::SortOrder sentido;
    std::vector<int> numeros;
  } casos[] = {
      {"Numero", Qt::AscendingOrder, {7, 9, 10, 55, 100}},
      {"Numero", Qt::DescendingOrder, {100, 55, 10, 9, 7}},
      // Date-times by their moment; the row without one first.
      {"Fecha", Qt::AscendingOrder, {7, 10, 100, 9, 55}},
      {"Total", Qt::AscendingOrder, {7, 55, 100, 9, 10}},
      // Texts without regard to case; two "Alfa" keep their dataset order.
      {"Cliente", Qt::AscendingOrder, {9, 7, 10, 55, 100}},
      {"Cliente", Qt::DescendingOrder, {100, 55, 10, 9, 7}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.campo) + (c.sentido == Qt::AscendingOrder ? " asc" : " desc"));
    g.Ordenar(QLatin1String(c.campo), c.sentido);
    EXPECT_EQ(Numeros(), c.numeros);
    EXPECT_EQ(g.CampoOrden(), QLatin1String(c.campo));
    EXPECT_EQ(g.horizontalHeader()->sortIndicatorOrder(), c.sentido);
  }
  // What is shown follows the order; the style callback still gets the dataset's row.
  g.Ordenar(QStringLiteral("Numero"));
  EXPECT_EQ(Celda(0, 2), QStringLiteral("7"));
  std::vector<int> filasEstilo;
  g.AsignarEstiloFila([&](int Fila, QColor&, bool&) { filasEstilo.push_back(Fila); });
  g.model()->index(0, 1).data(Qt::ForegroundRole);
  ASSERT_FALSE(filasEstilo.empty());
  EXPECT_EQ(filasEstilo.back(), 3);
  EXPECT_EQ(g.FilaGrilla(3), 0);
  // The dataset: same rows, same order, same current record; the footer the same.
  EXPECT_EQ(t.ValorEnFila(0, t.IndiceCampo(QStringLiteral("Numero"))).toInt(), 10);
  EXPECT_EQ(t.RecNo(), 3);
  EXPECT_DOUBLE_EQ(g.SumaPie(QStringLiteral("Total")), 161.75);

  // A title click sorts ascending, a second one descending; QuitarOrden gives the dataset's.
  g.horizontalHeader()->sectionClicked(4);
  EXPECT_EQ(Numeros(), (std::vector<int>{7, 55, 100, 9, 10}));
  g.horizontalHeader()->sectionClicked(4);
  EXPECT_EQ(Numeros(), (std::vector<int>{10, 9, 100, 55, 7}));
  g.QuitarOrden();
  EXPECT_EQ(Numeros(), (std::vector<int>{10, 9, 100, 7, 55}));
  EXPECT_FALSE(g.horizontalHeader()->isSortIndicatorShown());
}

TEST_F(GrillaConPie, FiltraPorElTextoMostradoYElPieCuentaYSumaLoMostrado) {
  g.HabilitarHerramientas(true);
  g.Filtrar(QStringLiteral("Cliente"), QStringLiteral("ALFA"));
  EXPECT_EQ(Numeros(), (std::vector<int>{9, 7, 55}));
  EXPECT_EQ(g.TextoPie(QStringLiteral("Fecha")), QStringLiteral("3"));
  EXPECT_DOUBLE_EQ(g.SumaPie(QStringLiteral("Total")), 41.75);
  EXPECT_EQ(g.TextoPie(QStringLiteral("Total")), FormatearConMascara(41.75, QStringLiteral("#,##0.00")));
  // A second column's filter applies as well; a check box column filters by 'T' / 'F'.
  g.Filtrar(QStringLiteral("Anulado"), QStringLiteral("f"));
  EXPECT_EQ(Numeros(), (std::vector<int>{7, 55}));
  // The shown date-time text (locale separators) is what a date filter reads.
  g.Filtrar(QStringLiteral("Anulado"), QString());
  g.Filtrar(QStringLiteral("Fecha"), QStringLiteral("01") + SeparadorFecha() + QStringLiteral("2026"));
  EXPECT_EQ(Numeros(), (std::vector<int>{9, 55}));
  EXPECT_EQ(g.FiltroDe(QStringLiteral("cliente")), QStringLiteral("ALFA"));

  // Filters and order are kept when the same fields come again, and a sort works on what is left.
  g.AsignarDatos(&t, Columnas());
  g.Ordenar(QStringLiteral("Numero"), Qt::DescendingOrder);
  EXPECT_EQ(Numeros(), (std::vector<int>{55, 9}));
  g.QuitarFiltros();
  EXPECT_EQ(Numeros(), (std::vector<int>{100, 55, 10, 9, 7}));
  EXPECT_EQ(g.TextoPie(QStringLiteral("Fecha")), QStringLiteral("5"));

  // New rows in the dataset are filtered as they come.
  g.Filtrar(QStringLiteral("Cliente"), QStringLiteral("gamma"));
  t.AgregarFila({QVariant(), QStringLiteral("GAMMA 2"), 1, 1.0, QStringLiteral("F")});
  g.Refrescar();
  EXPECT_EQ(Numeros(), (std::vector<int>{100, 1}));

  // Turning the tools off shows the dataset again.
  g.HabilitarHerramientas(false);
  EXPECT_EQ(g.FilasMostradas(), 6);
  EXPECT_TRUE(g.CampoOrden().isEmpty());
}

TEST_F(GrillaConPie, ElMenuDelTituloOrdenaFiltraYOcultaColumnas) {
  g.HabilitarHerramientas(true);
  auto menu = g.MenuDeTitulo(1);
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(Accion(*menu, QStringLiteral("actOrdenDescendente")), nullptr);
  EXPECT_FALSE(Accion(*menu, QStringLiteral("actQuitarOrden"))->isEnabled());
  Accion(*menu, QStringLiteral("actOrdenDescendente"))->trigger();
  EXPECT_EQ(g.CampoOrden(), QStringLiteral("Cliente"));
  EXPECT_EQ(g.SentidoOrden(), Qt::DescendingOrder);

  // "Filtrar…" asks for the text, starting from the column's current filter.
  std::vector<TSolicitudTexto> pedidos;
  InstalarGanchoTexto([&](const TSolicitudTexto& s) -> std::optional<QString> {
    pedidos.push_back(s);
    return QStringLiteral("  alfa ");
  });
  menu = g.MenuDeTitulo(1);
  Accion(*menu, QStringLiteral("actFiltrar"))->trigger();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_TRUE(pedidos[0].Texto.contains(QStringLiteral("Cliente"))) << pedidos[0].Texto.toStdString();
  EXPECT_EQ(Numeros(), (std::vector<int>{55, 9, 7}));
  // A cancelled question changes nothing.
  InstalarGanchoTexto([&](const TSolicitudTexto& s) -> std::optional<QString> {
    pedidos.push_back(s);
    return std::nullopt;
  });
  menu = g.MenuDeTitulo(1);
  Accion(*menu, QStringLiteral("actFiltrar"))->trigger();
  EXPECT_EQ(pedidos.back().ValorInicial, QStringLiteral("alfa"));
  EXPECT_EQ(Numeros(), (std::vector<int>{55, 9, 7}));
  menu = g.MenuDeTitulo(1);
  ASSERT_TRUE(Accion(*menu, QStringLiteral("actQuitarFiltros"))->isEnabled());
  Accion(*menu, QStringLiteral("actQuitarFiltros"))->trigger();
  EXPECT_EQ(g.FilasMostradas(), 5);

  // The columns' entries hide and show, the footer cell with its column.
  menu = g.MenuDeTitulo(-1);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Accion(*menu, QStringLiteral("actFiltrar")), nullptr);
  QAction* total = Accion(*menu, QStringLiteral("actColumna_Total"));
  ASSERT_NE(total, nullptr);
  EXPECT_TRUE(total->isChecked());
  total->setChecked(false);
  EXPECT_TRUE(g.ColumnaOculta(QStringLiteral("Total")));
  auto* pie = g.findChild<QLabel*>(QStringLiteral("pie_Total"));
  ASSERT_NE(pie, nullptr);
  EXPECT_TRUE(pie->isHidden());
  EXPECT_EQ(g.CamposMostrados(), (QStringList{"Fecha", "Cliente", "Numero", "Anulado"}));
  menu = g.MenuDeTitulo(-1);
  EXPECT_FALSE(Accion(*menu, QStringLiteral("actColumna_Total"))->isChecked());
  Accion(*menu, QStringLiteral("actColumna_Total"))->setChecked(true);
  EXPECT_FALSE(g.ColumnaOculta(QStringLiteral("Total")));
  EXPECT_FALSE(pie->isHidden());
}

TEST_F(GrillaConPie, OcultarYMoverColumnasConElPieDebajoDeCadaUna) {
  g.HabilitarHerramientas(true);
  EXPECT_TRUE(g.horizontalHeader()->sectionsMovable());
  g.MoverColumna(QStringLiteral("Total"), 0);
  EXPECT_EQ(g.CamposMostrados(), (QStringList{"Total", "Fecha", "Cliente", "Numero", "Anulado"}));
  g.MoverColumna(QStringLiteral("Fecha"), 9);  // past the end: last
  EXPECT_EQ(g.CamposMostrados(), (QStringList{"Total", "Cliente", "Numero", "Anulado", "Fecha"}));
  g.MoverColumna(QStringLiteral("Total"), 2);
  EXPECT_EQ(g.CamposMostrados(), (QStringList{"Cliente", "Numero", "Total", "Anulado", "Fecha"}));
  // The position in the given order still names the same column.
  EXPECT_EQ(g.ColumnaVisible(4)->Campo, QStringLiteral("Total"));
  QApplication::processEvents();
  QHeaderView* h = g.horizontalHeader();
  auto* pie = g.findChild<QLabel*>(QStringLiteral("pie_Total"));
  ASSERT_NE(pie, nullptr);
  EXPECT_EQ(pie->geometry().left(), h->sectionViewportPosition(4));
  EXPECT_EQ(pie->width(), h->sectionSize(4));

  // Hidden columns are left out of the places; the last visible column stays.
  g.OcultarColumna(QStringLiteral("Numero"), true);
  g.MoverColumna(QStringLiteral("Fecha"), 1);
  EXPECT_EQ(g.CamposMostrados(), (QStringList{"Cliente", "Fecha", "Total", "Anulado"}));
  for (const char* c : {"Cliente", "Fecha", "Total", "Anulado"}) g.OcultarColumna(QLatin1String(c), true);
  EXPECT_EQ(g.CamposMostrados(), (QStringList{"Anulado"}));

  // A reload with the same fields keeps what the user chose.
  for (const char* c : {"Cliente", "Fecha", "Total"}) g.OcultarColumna(QLatin1String(c), false);
  g.AsignarDatos(&t, Columnas());
  EXPECT_EQ(g.CamposMostrados(), (QStringList{"Cliente", "Fecha", "Total", "Anulado"}));
  EXPECT_TRUE(g.ColumnaOculta(QStringLiteral("Numero")));
  // Dragging a title does the same as MoverColumna, and is kept too.
  h->moveSection(h->visualIndex(3), 0);
  EXPECT_EQ(g.CamposMostrados(), (QStringList{"Anulado", "Cliente", "Fecha", "Total"}));
  g.AsignarDatos(&t, Columnas());
  EXPECT_EQ(g.CamposMostrados(), (QStringList{"Anulado", "Cliente", "Fecha", "Total"}));
}

TEST_F(GrillaConPie, BuscaLaSiguienteFilaYDaLaVueltaPorLasColumnasVisibles) {
  g.HabilitarHerramientas(true);
  EXPECT_EQ(g.Buscar(QStringLiteral("ALFA"), false), 1);
  EXPECT_EQ(g.currentIndex().row(), 1);
  EXPECT_EQ(g.Buscar(QStringLiteral("alfa")), 3);
  EXPECT_EQ(g.Buscar(QStringLiteral("alfa")), 4);
  EXPECT_EQ(g.Buscar(QStringLiteral("alfa")), 1);  // round to the top
  EXPECT_EQ(g.Buscar(QStringLiteral("zeta")), -1);
  EXPECT_EQ(g.currentIndex().row(), 1);
  // The shown texts: an amount as formatted; a hidden column is not searched.
  EXPECT_EQ(g.Buscar(FormatearConMascara(1.25, QStringLiteral("#,##0.00")), false), 4);
  g.OcultarColumna(QStringLiteral("Cliente"), true);
  EXPECT_EQ(g.Buscar(QStringLiteral("gamma"), false), -1);
  g.OcultarColumna(QStringLiteral("Cliente"), false);
  // Over a sorted list, in the order shown; the current dataset row is announced.
  g.Ordenar(QStringLiteral("Numero"));
  QSignalSpy fila(&g, &TGrillaConPie::FilaActualCambiada);
  EXPECT_EQ(g.Buscar(QStringLiteral("alfa"), false), 0);
  ASSERT_FALSE(fila.isEmpty());
  EXPECT_EQ(fila.last().at(0).toInt(), 3);

  // Ctrl+F asks for the text and searches from the top; F3 goes on with it.
  InstalarGanchoTexto([](const TSolicitudTexto&) -> std::optional<QString> { return QStringLiteral("beta"); });
  QAction* buscar = g.findChild<QAction*>(QStringLiteral("actBuscarEnGrilla"));
  QAction* siguiente = g.findChild<QAction*>(QStringLiteral("actBuscarSiguiente"));
  ASSERT_NE(buscar, nullptr);
  ASSERT_NE(siguiente, nullptr);
  EXPECT_EQ(buscar->shortcut(), QKeySequence(QKeySequence::Find));
  EXPECT_EQ(siguiente->shortcut(), QKeySequence(Qt::Key_F3));
  buscar->trigger();
  EXPECT_EQ(g.TextoBuscado(), QStringLiteral("beta"));
  EXPECT_EQ(g.currentIndex().row(), 2);  // 10, third by number
  g.Buscar(QStringLiteral("a"), false);
  siguiente->trigger();
  EXPECT_EQ(g.currentIndex().row(), 1);
}

TEST_F(GrillaConPie, MascarasDeFechaYValoresDeFecha) {
  const TFechaHora f = TFechaHora::Desde(2026, 3, 5, 7, 8, 9, 45);
  const QString s = SeparadorFecha();
  const QString h = SeparadorHora();
  EXPECT_EQ(FormatearFechaConMascara(f, QStringLiteral("dd/mm/yyyy hh:nn:ss")),
            QStringLiteral("05") + s + QStringLiteral("03") + s + QStringLiteral("2026 07") + h + QStringLiteral("08") + h +
                QStringLiteral("09"));
  EXPECT_EQ(FormatearFechaConMascara(f, QStringLiteral("yy-mm-dd zzz")), QStringLiteral("26-03-05 045"));
  EXPECT_TRUE(FormatearFechaConMascara(TFechaHora(), QStringLiteral("dd/mm/yyyy")).isEmpty());
  EXPECT_TRUE(EsMascaraFecha(QStringLiteral("dd/mm/yyyy hh:nn:ss")));
  EXPECT_FALSE(EsMascaraFecha(QStringLiteral("#,##0.00")));

  EXPECT_EQ(FechaDeValorGrilla(QStringLiteral("05/03/2026 07:08:09")), TFechaHora::Desde(2026, 3, 5, 7, 8, 9));
  EXPECT_EQ(FechaDeValorGrilla(QStringLiteral("05/03/2026")), TFechaHora::Desde(2026, 3, 5));
  EXPECT_EQ(FechaDeValorGrilla(QStringLiteral("2026-03-05T10:08:09.000Z")),
            UTCALocal(TFechaHora::Desde(2026, 3, 5, 10, 8, 9)));
  EXPECT_EQ(FechaDeValorGrilla(QDateTime(QDate(2026, 3, 5), QTime(7, 8))), TFechaHora::Desde(2026, 3, 5, 7, 8));
  EXPECT_TRUE(FechaDeValorGrilla(QStringLiteral("no es fecha")).EsNula());
  EXPECT_TRUE(FechaDeValorGrilla(QVariant()).EsNula());

  // In the grid: the text shown, left-aligned; a row without a date shows nothing.
  EXPECT_EQ(Celda(0, 0), QStringLiteral("15") + s + QStringLiteral("12") + s + QStringLiteral("2025 10") + h +
                            QStringLiteral("00") + h + QStringLiteral("00"));
  EXPECT_TRUE(Celda(3, 0).isEmpty());
  EXPECT_NE(g.model()->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
  EXPECT_EQ(g.model()->index(0, 4).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
}

TEST_F(GrillaConPie, AjustarColumnasLlenaLaVentanaYSigueSuAncho) {
  const auto suma = [&] {
    int total = 0;
    for (int c = 0; c < g.CantidadColumnas(); ++c) total += g.columnWidth(c);
    return total;
  };
  // One long name makes one column much wider than the others.
  t.MoverA(0);
  t.Edit();
  t.FieldByName(QStringLiteral("Cliente")).SetAsString(QStringLiteral("DISTRIBUIDORA MAYORISTA DEL SUR"));
  t.Post();
  g.AsignarDatos(&t, Columnas());
  g.AjustarColumnas();
  EXPECT_EQ(suma(), g.viewport()->width());
  g.resize(1200, 300);
  QApplication::processEvents();
  EXPECT_EQ(suma(), g.viewport()->width());
  // Short of room the widest column gives it up, the narrow ones keep their width.
  std::vector<int> contenido;
  for (int c = 0; c < g.CantidadColumnas(); ++c) contenido.push_back(std::max(static_cast<QAbstractItemView&>(g).sizeHintForColumn(c), g.horizontalHeader()->sectionSizeHint(c)));
  const int angosta = int(std::min_element(contenido.begin(), contenido.end()) - contenido.begin());
  const int total = std::accumulate(contenido.begin(), contenido.end(), 0);
  const int ancha = int(std::max_element(contenido.begin(), contenido.end()) - contenido.begin());
  ASSERT_EQ(g.ColumnaVisible(ancha)->Campo, QStringLiteral("Cliente"));
  g.resize(total - 40 + (g.width() - g.viewport()->width()), 300);
  QApplication::processEvents();
  EXPECT_EQ(suma(), g.viewport()->width());
  EXPECT_EQ(g.columnWidth(angosta), contenido[size_t(angosta)]);
  EXPECT_EQ(g.columnWidth(ancha), contenido[size_t(ancha)] - 40);
  // Narrower than every column's least: the grid scrolls.
  g.resize(120, 300);
  QApplication::processEvents();
  EXPECT_GT(suma(), g.viewport()->width());
  EXPECT_GT(g.horizontalScrollBar()->maximum(), 0);
}

TEST_F(GrillaConPie, UnaColumnaEditableEntregaLoTecleadoYNoEscribeElDataSet) {
  std::vector<TColumnaGrilla> columnas = Columnas();
  columnas[4].Editable = true;  // "Total"
  g.AsignarDatos(&t, columnas);
  QAbstractItemModel* m = g.model();
  // Off by default, and only the marked column once allowed.
  EXPECT_FALSE(m->flags(m->index(0, 4)) & Qt::ItemIsEditable);
  g.PermitirEdicion(true);
  EXPECT_TRUE(m->flags(m->index(0, 4)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m->setData(m->index(0, 2), QStringLiteral("5")));

  QSignalSpy editado(&g, &TGrillaConPie::ValorEditado);
  // The user types into the cell as they would: the editor opens on a key and Enter closes it.
  g.setFocus();
  g.setCurrentIndex(m->index(1, 4));
  QTest::keyClicks(&g, QStringLiteral("3"));
  QApplication::processEvents();
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, QStringLiteral(",5"));
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_EQ(editado.count(), 1);
  EXPECT_EQ(editado[0][0].toInt(), 1);
  EXPECT_EQ(editado[0][1].toString(), QStringLiteral("Total"));
  EXPECT_DOUBLE_EQ(editado[0][2].toDouble(), 3.5);
  t.First();
  t.Next();
  EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("Total")).AsFloat(), 50.5);

  const std::pair<const char*, QVariant> textos[] = {
      {"2.5", 2.5}, {"1.234,5", 1234.5}, {"1,234.5", 1234.5}, {" 7 ", 7.0}, {"", QVariant()}, {"-0,25", -0.25}};
  for (const auto& [texto, valor] : textos) {
    SCOPED_TRACE(texto);
    QVariant v = 99;
    ASSERT_TRUE(LeerNumeroEditado(QLatin1String(texto), v));
    EXPECT_EQ(v, valor);
  }
  QVariant v;
  EXPECT_FALSE(LeerNumeroEditado(QStringLiteral("dos"), v));
  EXPECT_FALSE(m->setData(m->index(0, 4), QStringLiteral("dos")));
  EXPECT_EQ(editado.count(), 1);

  g.PermitirEdicion(false);
  EXPECT_FALSE(m->flags(m->index(0, 4)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m->setData(m->index(0, 4), QStringLiteral("5")));
}

TEST(AnchosParaElEspacio, RepartirOAngostarLasMasAnchas) {
  const struct {
    std::vector<int> anchos;
    int espacio;
    std::vector<bool> fijas;
    std::vector<int> esperado;
  } casos[] = {
      {{50, 100, 150}, 600, {}, {100, 200, 300}},            // room to spare: by width
      {{50, 100, 150}, 301, {}, {50, 100, 151}},             // the rounding to the last
      {{50, 100, 400}, 400, {}, {50, 100, 250}},             // only the widest gives up room
      {{200, 200, 200}, 301, {}, {101, 100, 100}},           // a common width, the division's pixel to the first
      {{100, 100, 100}, 150, {}, {80, 80, 80}},              // never below 80: the grid scrolls
      {{30, 300}, 100, {}, {30, 80}},                        // a column under the least keeps its width
      {{300, 300, 200}, 600, {true, false, false}, {300, 150, 150}},  // a fixed one keeps its width
      {{500, 300}, 400, {true, false}, {500, 80}},
      {{}, 100, {}, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.espacio);
    EXPECT_EQ(AnchosParaElEspacio(c.anchos, c.espacio, c.fijas), c.esperado);
  }
}

}  // namespace
