// The stock tab of the demo main window over the account's seeded pending transfer (two products
// from the main branch's deposit to the central one): the list and the chosen document's lines,
// the commands its state offers, a manual move created through its dialog and filled by the
// product search, the quantity grid, applying it with the stock recalculated and cancelling it,
// receiving an incoming transfer, the two exports, a document loaded as a sale, and the sale
// screen's product list lent to the tab and given back.
#include "tests/app/ventas/comandos_ventas_prueba.h"
#include "tests/support/espera_prueba.h"
#include "tests/support/modales_prueba.h"
#include "tests/support/planillas_prueba.h"

#include "app/ucomandos.h"
#include "app/umain_imprimir.h"
#include "app/umain_paneles.h"
#include "app/umain_venta.h"
#include "backoffice/ui/upestanacompras.h"
#include "backoffice/ui/upestanastock.h"
#include "backoffice/umovstock.h"
#include "data/globales_esquema.h"
#include "data/globales_stock.h"
#include "dialogs/udynform2.h"
#include "kit/MostrovaLite.h"
#include "kit/uelegirarchivo.h"
#include "kit/ugrillaconpie.h"
#include "sale/uRengVentas.h"
#include "sale/umostradorventa.h"
#include "sale/uventaencurso.h"
#include "settings/uservicios.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {

class StockUI : public EntornoComandosVentas {
protected:
  void SetUp() override {
    EntornoComandosVentas::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(ventana->PestanaStock, nullptr);
    ventana->resize(1024, 700);
    ventana->show();
    ventana->Paneles->pcDerecha->setCurrentWidget(&Pestana());
    QCoreApplication::processEvents();
    InstalarElegirArchivo([this](QWidget*, const TPedidoArchivo&) { return archivo; });
    transferencia = Valor(QStringLiteral("SELECT id FROM MovStock WHERE idDepDestino <> idDepOrigen"));
    ASSERT_FALSE(transferencia.isEmpty()) << "la semilla no trajo la transferencia";
  }
  void TearDown() override {
    InstalarElegirArchivo({});
    EntornoComandosVentas::TearDown();
  }

  TPestanaStock& Pestana() { return *ventana->PestanaStock; }
  TGrillaConPie& Lista() { return *Pestana().dbgMovStock; }
  TGrillaConPie& Lineas() { return *Pestana().dbgMovStockItems; }
  void Mostrar() {
    QTest::mouseClick(Pestana().btnMostrarMovStock, Qt::LeftButton, {}, QPoint(8, 8));
    QCoreApplication::processEvents();
  }
  void Elegir(const QString& Id) {
    for (int f = 0; f < Lista().FilasMostradas(); ++f)
      if (Lista().ValorEnFila(Lista().FilaDatos(f), QStringLiteral("ID")).toString() == Id) {
        Lista().selectRow(f);
        QCoreApplication::processEvents();
        ASSERT_EQ(FilaMovStockActual(ventana->Impresion->sqlqyMovStock).Id, Id);
        return;
      }
    FAIL() << "no se lista " << Id.toStdString();
  }
  // The chosen document's lines as "code quantity sign".
  QStringList LineasMostradas() {
    QStringList l;
    for (int f = 0; f < Lineas().FilasMostradas(); ++f) {
      const int d = Lineas().FilaDatos(f);
      l << QStringLiteral("%1 %2 %3")
               .arg(Lineas().ValorEnFila(d, QStringLiteral("sCodProducto")).toString())
               .arg(Lineas().ValorEnFila(d, QStringLiteral("rCantidad")).toDouble())
               .arg(Lineas().ValorEnFila(d, QStringLiteral("iSumaResta")).toInt());
    }
    l.sort();
    return l;
  }
  // The stored lines of a document at this deposit, the same way.
  QStringList LineasGuardadas(const QString& Id) {
    TMemTable t;
    EXPECT_TRUE(CargarQueryDesdeFS(
        QStringLiteral(
            "SELECT P.sCodProducto || ' ' || printf('%g', MI.rCantidad) || ' ' || "
            "CAST(MI.iSumaResta AS INTEGER) || ' ' || MI.idDeposito FROM MovStockItems MI JOIN Productos P ON P.id = MI.idProducto WHERE "
            "MI.idMovStock = ") +
            QuotedStr(Id),
        t));
    QStringList l;
    for (int f = 0; f < t.RecordCount(); ++f) l << t.ValorEnFila(f, 0).toString();
    l.sort();
    return l;
  }
  void Teclear(const QString& Texto, bool Enter = true) {
    QLineEdit* e = Pestana().edtProductoMovStock;
    e->setFocus();
    QTest::keyClicks(e, Texto);
    if (Enter) QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  bool Visible(const char* Accion) { return ventana->Accion(QString::fromLatin1(Accion))->isVisible(); }
  // The stock of the products as the recalculation leaves it now, on this thread.
  double StockRecalculado(const QString& Codigo) {
    EXPECT_TRUE(RecalcularStock());
    return StockGuardado(Codigo);
  }
  QString Insertar(const QString& Campos, const QString& Valores) {
    const QString id = CrearGUID();
    Ejecutar(QStringLiteral("INSERT INTO MovStock (id, idEmpresa, idPV, fMovimiento, fCarga, %1) VALUES (%2, %3, 1, "
                            "%4, %4, %5)")
                 .arg(Campos, QuotedStr(id), QuotedStr(idEmpresa), QuotedStr(FechaAISOUTC(AhoraFH())), Valores));
    return id;
  }

  QString transferencia;
  QString archivo;
};

TEST_F(StockUI, LaTransferenciaSembradaSeListaConSusLineasYCadaDocumentoOfreceLoQueSuEstadoPermite) {
  QTabWidget* paginas = ventana->Paneles->pcDerecha;
  const int stock = paginas->indexOf(&Pestana());
  EXPECT_EQ(stock, paginas->indexOf(ventana->PestanaCompras) + 1);
  EXPECT_EQ(paginas->tabText(stock), QStringLiteral("Stock"));
  // The tab's own menu is the button's drop-down.
  EXPECT_EQ(Pestana().btnMostrarMovStock->menu(), ventana->Comandos->Menu(QStringLiteral("PopupMenuMovStock")));

  // Documents of both sides of a transfer and one made at the other deposit, beside the seed's.
  const QString entrante = Insertar(QStringLiteral("idNumDoc, idDepOrigen, idDepDestino, bAplicado, bAnulado"),
                                    QStringLiteral("50, 9, 1, 'T', 'F'"));
  const QString ajeno = Insertar(QStringLiteral("idNumDoc, idDepOrigen, idDepDestino, bAplicado, bAnulado"),
                                 QStringLiteral("51, 9, 9, 'F', 'F'"));
  Mostrar();
  ASSERT_EQ(Lista().FilasMostradas(), 3) << Textos().toStdString();

  Elegir(transferencia);
  EXPECT_EQ(LineasMostradas(), (QStringList{"2 4 -1", "5 2 -1"}));
  EXPECT_EQ(
      Lista().ValorEnFila(Lista().FilaDatos(Lista().currentIndex().row()), QStringLiteral("DepDestino")).toString(),
      QStringLiteral("DEPOSITO CENTRAL"));

  const struct {
    QString Id;
    bool Aplicar, Anular, Recibir, RecibirHabilitado, Editable;
  } casos[] = {
      {transferencia, true, false, false, false, true},
      {entrante, false, true, true, true, false},
      {ajeno, false, true, false, false, false},
  };
  for (const auto& c : casos) {
    Elegir(c.Id);
    SCOPED_TRACE(c.Id.toStdString());
    EXPECT_EQ(Visible("actAplicarMovStock"), c.Aplicar);
    EXPECT_EQ(Visible("actAnularMovStock"), c.Anular);
    EXPECT_EQ(Visible("actRecibirMovStock"), c.Recibir);
    if (c.Recibir) {
      EXPECT_EQ(ventana->Accion(QStringLiteral("actRecibirMovStock"))->isEnabled(), c.RecibirHabilitado);
    }
    EXPECT_TRUE(Visible("actExportarMovStock"));
    EXPECT_TRUE(Visible("actMovStockInfo"));
    EXPECT_EQ(Pestana().edtProductoMovStock->isEnabled(), c.Editable);
    EXPECT_EQ(Lineas().EdicionPermitida(), c.Editable);
  }
  // Lines taken from this deposit export; the others have none to show.
  Elegir(transferencia);
  EXPECT_TRUE(Visible("actExportarMovStockItems"));
  Elegir(entrante);
  EXPECT_FALSE(Visible("actExportarMovStockItems"));

  // Receiving the incoming transfer: once, and the command stays in sight disabled.
  Elegir(entrante);
  Comando("actRecibirMovStock");
  EXPECT_EQ(Valor(QStringLiteral("SELECT sOperadorRecepcion FROM MovStock WHERE id=") + QuotedStr(entrante)),
            UsuarioLogin);
  EXPECT_FALSE(Valor(QStringLiteral("SELECT fRecepcion FROM MovStock WHERE id=") + QuotedStr(entrante)).isEmpty());
  EXPECT_EQ(LineasGuardadas(entrante), QStringList());
  Elegir(entrante);
  EXPECT_TRUE(Visible("actRecibirMovStock"));
  EXPECT_FALSE(ventana->Accion(QStringLiteral("actRecibirMovStock"))->isEnabled());

  // Before any title click the search goes on the kind's name, as its label says; a click on
  // another title moves it there and clears it, which lists everything again.
  EXPECT_EQ(Pestana().lblBuscarMovStock->text(), QStringLiteral("Tipo"));
  QTest::keyClicks(Pestana().edtBuscarStock, QStringLiteral("transf"));
  QCoreApplication::processEvents();
  ASSERT_EQ(Lista().FilasMostradas(), 1);
  EXPECT_EQ(Lista().ValorEnFila(Lista().FilaDatos(0), QStringLiteral("ID")).toString(), transferencia);
  QHeaderView* titulos = Lista().horizontalHeader();
  QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                    QPoint(titulos->sectionViewportPosition(3) + 4, titulos->height() / 2));
  QCoreApplication::processEvents();
  EXPECT_EQ(Pestana().lblBuscarMovStock->text(), QStringLiteral("Observacion"));
  EXPECT_TRUE(Pestana().edtBuscarStock->text().isEmpty());
  EXPECT_EQ(Lista().FilasMostradas(), 3);
  QTest::keyClicks(Pestana().edtBuscarStock, QStringLiteral("central"));
  QCoreApplication::processEvents();
  EXPECT_EQ(Lista().FilasMostradas(), 1);
}

TEST_F(StockUI, LasExportacionesEscribenSusSeisYTresColumnas) {
  Mostrar();
  Elegir(transferencia);
  archivo = Carpeta() + QStringLiteral("/movimientos.xls");
  Comando("actExportarMovStock");
  const std::vector<QStringList> lista = LeerPlanillaXls(archivo);
  ASSERT_EQ(lista.size(), 2u);
  EXPECT_EQ(lista[0], CamposExportarMovStock());
  EXPECT_EQ(lista[0].size(), 6);
  EXPECT_EQ(lista[1].value(int(lista[0].indexOf(QStringLiteral("DepDestino")))), QStringLiteral("DEPOSITO CENTRAL"));

  archivo = Carpeta() + QStringLiteral("/detalle.xls");
  Comando("actExportarMovStockItems");
  const std::vector<QStringList> lineas = LeerPlanillaXls(archivo);
  ASSERT_EQ(lineas.size(), 3u);
  EXPECT_EQ(lineas[0], CamposExportarMovStockItems());
  EXPECT_EQ(lineas[0].size(), 3);
}

TEST_F(StockUI, UnMovimientoManualSeCreaSeLlenaPorLaBusquedaSeAplicaYSeAnula) {
  TModalesPrueba modales([](QDialog& d) {
    auto* f = qobject_cast<TfrmDynForm2*>(&d);
    if (!f) return 0;
    auto* tipo = qobject_cast<TMostrovaLiteComboBox*>(f->BuscarControl(QStringLiteral("idTipoMovStock")));
    EXPECT_NE(tipo, nullptr);
    if (!tipo) return 0;
    tipo->setCurrentIndex(tipo->findText(QStringLiteral("INGRESO DE MERCADERIA")));
    qobject_cast<TMostrovaLiteMaterialEdit*>(f->BuscarControl(QStringLiteral("sObservacion")))
        ->Edit->setText(QStringLiteral("recuento"));
    f->actGrabarExecute();
    return f->result();
  });
  Mostrar();
  Comando("actNuevoMovStock");
  const QString id = Valor(QStringLiteral("SELECT id FROM MovStock WHERE sObservacion = 'recuento'"));
  ASSERT_FALSE(id.isEmpty()) << Textos().toStdString();
  // Numbered after the seeded transfer, by this deposit, with the operator's whole login.
  EXPECT_EQ(Valor(QStringLiteral("SELECT idNumDoc || ' ' || idDepOrigen || ' ' || idDepDestino || ' ' || bAplicado || "
                                 "' ' || sOperadorCreacion FROM MovStock WHERE id=") +
                  QuotedStr(id)),
            QStringLiteral("2 1 1 F ") + UsuarioLogin);
  EXPECT_EQ(Valor(QStringLiteral("SELECT T.sTipoMovStock FROM MovStock M JOIN TiposMovStock T ON T.id = "
                                 "M.idTipoMovStock WHERE M.id=") +
                  QuotedStr(id)),
            QStringLiteral("INGRESO DE MERCADERIA"));
  // The new document is listed first and chosen.
  ASSERT_EQ(FilaMovStockActual(ventana->Impresion->sqlqyMovStock).Id, id);
  EXPECT_TRUE(Pestana().edtProductoMovStock->isEnabled());

  const double antes = StockRecalculado(QStringLiteral("1"));
  // A prefix gives the quantity; the same product again adds to its line.
  Teclear(QStringLiteral("3*1"));
  EXPECT_EQ(LineasGuardadas(id), (QStringList{"1 3 1 1"})) << Textos().toStdString();
  EXPECT_TRUE(Pestana().edtProductoMovStock->text().isEmpty());
  Teclear(QStringLiteral("1"));
  EXPECT_EQ(LineasGuardadas(id), (QStringList{"1 4 1 1"}));
  EXPECT_EQ(LineasMostradas(), (QStringList{"1 4 1"}));

  // A quantity typed into the grid is written back; the next entry adds to it.
  const QModelIndex celda = Lineas().model()->index(0, 2);
  Lineas().setCurrentIndex(celda);
  Lineas().edit(celda);
  QCoreApplication::processEvents();
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, QStringLiteral("7,5"));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(LineasGuardadas(id), (QStringList{"1 7.5 1 1"}));
  Teclear(QStringLiteral("1"));
  EXPECT_EQ(LineasGuardadas(id), (QStringList{"1 8.5 1 1"}));

  // Applied: the recalculation in the background brings the stock up by what entered.
  Comando("actAplicarMovStock");
  EXPECT_EQ(Valor(QStringLiteral("SELECT bAplicado FROM MovStock WHERE id=") + QuotedStr(id)), QStringLiteral("T"));
  EXPECT_TRUE(EsperarQue([&] { return std::abs(StockGuardado(QStringLiteral("1")) - (antes + 8.5)) < 1e-6; }, 15000))
      << StockGuardado(QStringLiteral("1")) << " " << antes;
  EXPECT_TRUE(EsperarQue([&] { return std::abs(StockEnMemoria(QStringLiteral("1")) - (antes + 8.5)) < 1e-6; }, 15000));
  ASSERT_EQ(FilaMovStockActual(ventana->Impresion->sqlqyMovStock).Id, id);
  EXPECT_FALSE(Visible("actAplicarMovStock"));
  EXPECT_TRUE(Visible("actAnularMovStock"));
  // An applied document takes no more lines.
  EXPECT_FALSE(Pestana().edtProductoMovStock->isEnabled());
  ventana->CreaMovStockItem(Valor(QStringLiteral("SELECT id FROM Productos WHERE sCodProducto='1'")), 1);
  EXPECT_EQ(LineasGuardadas(id), (QStringList{"1 8.5 1 1"}));

  // Cancelled: the stock goes back; a second cancel from the same list is refused.
  Comando("actAnularMovStock");
  EXPECT_EQ(Valor(QStringLiteral("SELECT bAnulado FROM MovStock WHERE id=") + QuotedStr(id)), QStringLiteral("T"));
  EXPECT_TRUE(EsperarQue([&] { return std::abs(StockGuardado(QStringLiteral("1")) - antes) < 1e-6; }, 15000));
  mensajes.clear();
  ventana->actAnularMovStockExecute();
  EXPECT_TRUE(TextosMostrados().contains(QStringLiteral("Error|") + QString::fromUtf8(kMovStockYaAnulado)))
      << TextosMostrados().join(QLatin1Char('\n')).toStdString();
}

TEST_F(StockUI, CargarComoVentaPoneLasLineasEnLaVentaSinTocarElDocumento) {
  Mostrar();
  Elegir(transferencia);
  Comando("actCargarComoVenta");
  QStringList venta;
  for (const TRengVentas* r : ventana->Venta->Renglones())
    venta << Valor(QStringLiteral("SELECT sCodProducto FROM Productos WHERE id=") + QuotedStr(r->idProducto)) +
                 QLatin1Char(' ') + QString::number(r->Quantity().ADouble());
  venta.sort();
  EXPECT_EQ(venta, (QStringList{"2 4", "5 2"}));
  EXPECT_EQ(LineasGuardadas(transferencia), (QStringList{"2 4 -1 1", "5 2 -1 1"}));
  EXPECT_EQ(Valor(QStringLiteral("SELECT bAplicado FROM MovStock WHERE id=") + QuotedStr(transferencia)),
            QStringLiteral("F"));
}

TEST_F(StockUI, LaListaDeLaVentaPrestadaAgregaConEnterYVuelveALaVenta) {
  Mostrar();
  Elegir(transferencia);
  TPantallaVenta& pantalla = *ventana->PantallaVenta;
  // A name gives candidates: the sale screen's list shows on this tab.
  const QString nombre = Valor(QStringLiteral("SELECT sNombre FROM Productos WHERE sCodProducto='1'"));
  Teclear(QStringLiteral("2*") + nombre.left(4), false);
  ASSERT_TRUE(EsperarQue([&] { return pantalla.pnlListProductos->isVisibleTo(&Pestana()); }));
  EXPECT_TRUE(pantalla.ListaEnMovimientoStock());
  EXPECT_EQ(pantalla.pnlListProductos->parentWidget(), Pestana().pnlAccesoRapidoStock);
  EXPECT_TRUE(pantalla.pnlDetalleProductos->isVisibleTo(ventana.get()));

  // Enter on the list adds its current product with the typed quantity.
  ASSERT_TRUE(ventana->Venta->Productos.Locate(QStringLiteral("sCodProducto"), QStringLiteral("1")));
  QTest::keyClick(pantalla.ProductosGrid, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(LineasGuardadas(transferencia), (QStringList{"1 2 -1 1", "2 4 -1 1", "5 2 -1 1"}));
  EXPECT_FALSE(Pestana().pnlAccesoRapidoStock->isVisible());
  EXPECT_TRUE(Pestana().edtProductoMovStock->text().isEmpty());
  EXPECT_TRUE(ventana->Venta->Renglones().empty());

  // The sale's own search takes its list back.
  QLineEdit* buscador = pantalla.edtProducto;
  buscador->setFocus();
  QTest::keyClicks(buscador, nombre.left(4));
  ASSERT_TRUE(EsperarQue([&] { return !pantalla.ListaEnMovimientoStock(); }));
  EXPECT_EQ(pantalla.pnlListProductos->parentWidget(), pantalla.Marco.pnlVenta);
}

TEST_F(StockUI, LaImportacionDePlanillaSumaSusCantidadesALasLineas) {
  Mostrar();
  Elegir(transferencia);
  // A sheet as the operator keeps it: codes in any letter case, an unknown one skipped.
  const auto planilla = [&](const QString& Nombre, const QStringList& Campos, const QList<QStringList>& Filas) {
    TMemTable t;
    for (const QString& c : Campos) t.AddFieldDef(c, TTipoCampo::Texto, 40);
    t.CreateTable();
    if (!t.Active()) t.Open();
    for (const QStringList& f : Filas) {
      t.Append();
      for (int i = 0; i < Campos.size(); ++i) t.FieldByName(Campos[i]).SetAsString(f.value(i));
      t.Post();
    }
    const QString ruta = Carpeta() + QLatin1Char('/') + Nombre;
    ExportarDataSetAPlanilla(t, ruta, Campos);
    return ruta;
  };
  archivo = planilla(QStringLiteral("stock.xlsx"), {QStringLiteral("Codigo"), QStringLiteral("Cantidad")},
                     {{"1", "2"}, {"2", "3"}, {"no-existe", "9"}});
  ASSERT_TRUE(Pestana().bbtnImportarMovStockItems->isVisible());
  QTest::mouseClick(Pestana().bbtnImportarMovStockItems, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(LineasGuardadas(transferencia), (QStringList{"1 2 -1 1", "2 7 -1 1", "5 2 -1 1"}))
      << Textos().toStdString();

  // Without a quantity column nothing is read and the file is named; a damaged file says why.
  mensajes.clear();
  archivo =
      planilla(QStringLiteral("sin_cantidad.xlsx"), {QStringLiteral("Codigo"), QStringLiteral("Nota")}, {{"1", "x"}});
  ventana->bbtnImportarMovStockItemsClick();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Información"));
  EXPECT_TRUE(mensajes[0].Texto.endsWith(archivo)) << mensajes[0].Texto.toStdString();
  archivo = Carpeta() + QStringLiteral("/rota.xlsx");
  {
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PK\x03\x04 no es una planilla");
  }
  mensajes.clear();
  ventana->bbtnImportarMovStockItemsClick();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_TRUE(mensajes[0].Texto.startsWith(QStringLiteral("No se puede importar desde excel. Error: ")))
      << mensajes[0].Texto.toStdString();
  EXPECT_EQ(LineasGuardadas(transferencia), (QStringList{"1 2 -1 1", "2 7 -1 1", "5 2 -1 1"}));
}

TEST_F(StockUI, LaTransferenciaYElPedidoDeReposicionSeCreanDesdeSusDialogos) {
  QStringList ofrecidos, etiquetas;
  TModalesPrueba modales([&](QDialog& d) {
    auto* f = qobject_cast<TfrmDynForm2*>(&d);
    if (!f) return 0;
    for (const QLabel* l : f->findChildren<QLabel*>())
      if (l->isVisibleTo(f) && !l->text().isEmpty()) etiquetas << l->text();
    if (auto* destino = qobject_cast<TMostrovaLiteComboBox*>(f->BuscarControl(QStringLiteral("idDepDestino"))))
      for (int i = 0; i < destino->count(); ++i) ofrecidos << destino->itemText(i);
    f->actGrabarExecute();
    return f->result();
  });
  Mostrar();
  Comando("actNuevaTransferenciaStock");
  // Only the other deposit is offered; the kind is the transfers' family, the creator without realm.
  EXPECT_EQ(ofrecidos, QStringList{QStringLiteral("DEPOSITO CENTRAL")});
  EXPECT_TRUE(etiquetas.contains(QStringLiteral("Depósito de Destino:"))) << etiquetas.join('|').toStdString();
  EXPECT_EQ(
      Valor(QStringLiteral("SELECT M.idNumDoc || '|' || M.idDepOrigen || '|' || M.idDepDestino || '|' || "
                           "M.sTipoMovStock || '|' || T.iTipo || '|' || M.sOperadorCreacion || '|' || M.bAplicado "
                           "FROM MovStock M JOIN TiposMovStock T ON T.id = M.idTipoMovStock ORDER BY M.rowid DESC "
                           "LIMIT 1")),
      QStringLiteral("2|1|9|TRANSFERENCIA ENTRE DEPOSITOS|1|admin|F"));

  // Two deposits: the replenishment order is offered, stored as this deposit's, state 0.
  ASSERT_TRUE(Visible("actMovStockPedidoReposicion"));
  Comando("actMovStockPedidoReposicion");
  const QString pedido = Valor(QStringLiteral("SELECT id FROM MovStock ORDER BY rowid DESC LIMIT 1"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT M.idNumDoc || '|' || M.idDepOrigen || '|' || M.idDepDestino || '|' || "
                                 "M.iEstado || '|' || T.iTipo || '|' || IFNULL(M.sTipoMovStock, '') FROM MovStock M "
                                 "JOIN TiposMovStock T ON T.id = M.idTipoMovStock WHERE M.id = ") +
                  QuotedStr(pedido)),
            QStringLiteral("3|1|1|0|2|"));
  // Chosen, it offers the two suggested loads and saves as an order; the minimum-stock one fills it.
  Mostrar();
  Elegir(pedido);
  EXPECT_TRUE(Visible("actMovStockCargarSugeridoDias"));
  EXPECT_TRUE(Visible("actMovStockCargarSugeridoStockMinimo"));
  EXPECT_EQ(ventana->Accion(QStringLiteral("actAplicarMovStock"))->text(),
            QStringLiteral("Guardar Pedido de Reposicion"));
  Ejecutar(QStringLiteral("UPDATE Productos SET rStockMinimo = rStock + 6 WHERE sCodProducto = '3'"));
  Responder = [](const TSolicitudMensaje& m) {
    return m.Titulo == QLatin1String("Pedido sugerido") ? TBoton::Ok : TBoton::Si;
  };
  Comando("actMovStockCargarSugeridoStockMinimo");
  EXPECT_EQ(LineasGuardadas(pedido), (QStringList{"3 6 1 1"})) << TextosMostrados().join('\n').toStdString();

  // The seeded transfer's information names both deposits.
  Elegir(transferencia);
  etiquetas.clear();
  Comando("actMovStockInfo");
  EXPECT_TRUE(etiquetas.contains(QStringLiteral("Transferencia de DEPOSITO CASA CENTRAL -> DEPOSITO CENTRAL")))
      << etiquetas.join('|').toStdString();
}

}  // namespace
