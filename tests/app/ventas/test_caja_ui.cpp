// The cash tab of the demo main window over the account's seeded boxes: the closed manual box of
// point of sale 1 (an income of 1500 counted in notes, an expense of 300), the sales' and the
// purchases' shifts, and boxes added here (one opened before the period with a movement inside it,
// an open one). The lists and their filters, the balance line and its permission, the banknote
// panel (its colour, the count typed and stored, the rows uploaded to the cloud stand-in),
// cancelling a manual movement once behind the supervisor's code, and the two exports.
#include "tests/app/ventas/comandos_ventas_prueba.h"
#include "tests/support/espera_prueba.h"
#include "tests/support/modales_prueba.h"
#include "tests/support/planillas_prueba.h"

#include "app/ucomandos.h"
#include "app/umain_imprimir.h"
#include "app/umain_paneles.h"
#include "backoffice/uanulacion_comun.h"
#include "backoffice/ucaja.h"
#include "backoffice/ui/upestanacaja.h"
#include "backoffice/ui/upestanastock.h"
#include "data/fechahora.h"
#include "data/globales_caja.h"
#include "data/globales_textos.h"
#include "kit/uelegirarchivo.h"
#include "kit/ugrillaconpie.h"
#include "platform/json.h"
#include "sync/unube.h"
#include "sync/usubida.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

class CajaUI : public EntornoComandosVentas {
protected:
  void SetUp() override {
    EntornoComandosVentas::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(ventana->PestanaCaja, nullptr);
    ventana->resize(1024, 700);
    ventana->show();
    ventana->Paneles->pcDerecha->setCurrentWidget(&Pestana());
    QCoreApplication::processEvents();
    InstalarElegirArchivo([this](QWidget*, const TPedidoArchivo&) { return archivo; });
    ingreso = Valor(QStringLiteral("SELECT id FROM MovCaja WHERE sObservacion='Bolsas del dia'"));
    egreso = Valor(QStringLiteral("SELECT id FROM MovCaja WHERE sObservacion='Flete'"));
    cajaDemo = Valor(QStringLiteral("SELECT idCaja FROM MovCaja WHERE id=") + QuotedStr(ingreso));
    ASSERT_FALSE(cajaDemo.isEmpty()) << "la semilla no trajo la caja";
  }
  void TearDown() override {
    InstalarElegirArchivo({});
    EntornoComandosVentas::TearDown();
  }

  TPestanaCaja& Pestana() { return *ventana->PestanaCaja; }
  TGrillaConPie& Cajas() { return *Pestana().dbgCajas; }
  TGrillaConPie& Movimientos() { return *Pestana().dbgMovCaja; }
  TGrillaConPie& Billetes() { return *Pestana().dbgBilletesXMovCaja; }
  void Mostrar() {
    QTest::mouseClick(Pestana().btnMostrarCajas, Qt::LeftButton, {}, QPoint(8, 8));
    QCoreApplication::processEvents();
  }
  QStringList Listadas() {
    QStringList ids;
    for (int f = 0; f < Cajas().FilasMostradas(); ++f)
      ids << Cajas().ValorEnFila(Cajas().FilaDatos(f), QStringLiteral("id")).toString();
    return ids;
  }
  void Elegir(TGrillaConPie& Grilla, const QString& Id) {
    for (int f = 0; f < Grilla.FilasMostradas(); ++f)
      if (Grilla.ValorEnFila(Grilla.FilaDatos(f), QStringLiteral("id")).toString() == Id) {
        Grilla.selectRow(f);
        QCoreApplication::processEvents();
        return;
      }
    FAIL() << "no se lista " << Id.toStdString();
  }
  void ElegirMovimiento(const QString& Caja, const QString& Mov) {
    Elegir(Cajas(), Caja);
    Elegir(Movimientos(), Mov);
    ASSERT_EQ(TextoCampo(ventana->Impresion->sqlqyMovCaja, "id"), Mov);
  }
  // The name chosen in an operator filter (added when no operator of the file has it).
  void Elegir(QComboBox* Combo, const QString& Nombre) {
    if (Combo->findText(Nombre) < 0) Combo->addItem(Nombre);
    Combo->setCurrentIndex(Combo->findText(Nombre));
  }
  bool Visible(const char* Accion) { return ventana->Accion(QString::fromLatin1(Accion))->isVisible(); }
  bool Habilitada(const char* Accion) { return ventana->Accion(QString::fromLatin1(Accion))->isEnabled(); }
  QColor FondoTotal() { return Pestana().lblTotalBilletes->palette().color(QPalette::Window); }
  // The counts of a movement's rows as "value count", the largest first.
  QStringList Conteo(const QString& Mov) {
    TMemTable t;
    EXPECT_TRUE(CargarQueryDesdeFS(
        QStringLiteral("SELECT CAST(rValor AS INTEGER) || ' ' || iCantidad FROM BilletesXMovCaja WHERE idMovCaja=") +
            QuotedStr(Mov) + QStringLiteral(" AND DeletedOn IS NULL ORDER BY rValor DESC"),
        t));
    QStringList l;
    for (int f = 0; f < t.RecordCount(); ++f) l << t.ValorEnFila(f, 0).toString();
    return l;
  }
  // A box of this point of sale opened that many days back (closed when Cerrada), with one cash
  // movement of that amount now; its id.
  QString CajaConMovimiento(int DiasAtras, bool Cerrada, double Inicial, double Importe, const QString& Operador) {
    const QString id = CrearGUID();
    const QString inicio = FechaAISOUTC(AhoraFH().SumarDias(-DiasAtras));
    Ejecutar(QStringLiteral("INSERT INTO Cajas (id, idEmpresa, idPV, fInicio, fCierre, rSaldoInicial, rSaldoFinal, "
                            "sOperadorApertura, sOperadorCierre) VALUES (%1, %2, %3, %4, %5, %6, 0, %7, %8)")
                 .arg(QuotedStr(id), QuotedStr(idEmpresa), QString::number(idPV), QuotedStr(inicio),
                      Cerrada ? QuotedStr(FechaAISOUTC(AhoraFH())) : QStringLiteral("NULL"), QString::number(Inicial),
                      QuotedStr(Operador), Cerrada ? QuotedStr(Operador) : QStringLiteral("NULL")));
    Ejecutar(QStringLiteral("INSERT INTO MovCaja (id, idEmpresa, idPV, idCaja, fMovimiento, rImporte, sCondPago, "
                            "bAnulado, sTipoMovCaja) VALUES (%1, %2, %3, %4, %5, %6, 'EFECTIVO', 'F', 'AJUSTE')")
                 .arg(QuotedStr(CrearGUID()), QuotedStr(idEmpresa), QString::number(idPV), QuotedStr(id),
                      QuotedStr(FechaAISOUTC(AhoraFH())), QString::number(Importe)));
    return id;
  }
  // Every role without that permission.
  void NegarPermiso(const char* Permiso) {
    const QString p = QuotedStr(QString::fromLatin1(Permiso));
    Ejecutar(QStringLiteral("DELETE FROM PermisosXRol WHERE upper(sPermiso)=upper(%1)").arg(p));
    Ejecutar(QStringLiteral("INSERT INTO PermisosXRol (id, idRol, sPermiso, bPermitido) SELECT 'neg-' || idRol || %1, "
                            "idRol, %1, 'F' FROM (SELECT DISTINCT idRol FROM Operadores WHERE idRol IS NOT NULL)")
                 .arg(p));
  }
  // The ids of a resource as the cloud stand-in holds them, with one whole-number column's value.
  QHash<QString, QString> EnNube(const QString& Recurso, const char* Columna) {
    QString datos;
    ObtenerDatosDesdeApi(Recurso, datos);
    TJsonDocumento doc;
    QHash<QString, QString> filas;
    if (!JsonParsear(datos.toUtf8(), doc) || !doc.IsArray()) return filas;
    for (const auto& f : doc.GetArray())
      filas.insert(JsonTexto(f, "id"), QString::number(JsonEntero(f, QLatin1String(Columna))));
    return filas;
  }

  QString ingreso, egreso, cajaDemo;
  QString archivo;
};

TEST_F(CajaUI, LaCajaSembradaSeListaConSuTotalYElConteoDeSuIngresoCoincide) {
  QTabWidget* paginas = ventana->Paneles->pcDerecha;
  const int caja = paginas->indexOf(&Pestana());
  EXPECT_EQ(caja, paginas->indexOf(ventana->PestanaStock) + 1);
  EXPECT_EQ(paginas->tabText(caja), QStringLiteral("Caja"));
  EXPECT_EQ(Pestana().btnMostrarCajas->menu(), ventana->Comandos->Menu(QStringLiteral("PopupMenuCajas")));
  EXPECT_FALSE(Pestana().pnlBilletesXMovimiento->isVisible());
  EXPECT_EQ(Pestana().lblBuscarCaja->text(), QStringLiteral("Apertura"));
  // The operators offered by both filters, the first one chosen.
  EXPECT_GT(Pestana().cbCajasOperadorApertura->count(), 0);
  EXPECT_EQ(Pestana().cbCajasOperadorApertura->currentIndex(), 0);
  EXPECT_EQ(Pestana().cbCajasOperadorCierre->count(), Pestana().cbCajasOperadorApertura->count());

  Mostrar();
  ASSERT_TRUE(Listadas().contains(cajaDemo)) << Textos().toStdString();
  EXPECT_TRUE(Visible("actExportarCajas"));
  Elegir(Cajas(), cajaDemo);
  EXPECT_EQ(Movimientos().FilasMostradas(), 2);
  EXPECT_EQ(Pestana().lblSaldoCaja->text(), TextoSaldoCaja(1200, false));
  EXPECT_TRUE(Visible("actExportarMovCaja"));
  EXPECT_TRUE(Visible("actReimprimirMovCaja"));

  // The income's count of one 1000 and one 500 reads as its amount: green, in the tab's corner.
  ElegirMovimiento(cajaDemo, ingreso);
  QWidget* panel = Pestana().pnlBilletesXMovimiento;
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(Billetes().FilasMostradas(), 2);
  EXPECT_EQ(Pestana().lblTotalBilletes->text(), QStringLiteral("Total $") + FormatearImporte(1500));
  EXPECT_EQ(FondoTotal(), kColorBilletesCoinciden);
  EXPECT_EQ(panel->geometry().right() + 1, panel->parentWidget()->width() - 6);
  EXPECT_EQ(panel->geometry().bottom() + 1, panel->parentWidget()->height() - 4);
  // Counted already: no second count; a manual movement may be cancelled.
  EXPECT_FALSE(Habilitada("actArqueoMovCaja"));
  EXPECT_TRUE(Visible("actAnularMovCaja"));

  // The expense has no count: the panel goes; "X" hides it too.
  ElegirMovimiento(cajaDemo, egreso);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(Habilitada("actArqueoMovCaja"));
  ElegirMovimiento(cajaDemo, ingreso);
  ASSERT_TRUE(panel->isVisible());
  QTest::mouseClick(Pestana().bBtnCerrarBilletes, Qt::LeftButton);
  EXPECT_FALSE(panel->isVisible());
}

TEST_F(CajaUI, ElPeriodoLosOperadoresYLaBusquedaEligenLasCajasYElSaldoSigueSuEstado) {
  // Opened three days back, with a movement today: listed, open, its balance the initial one plus
  // the cash.
  const QString vieja = CajaConMovimiento(3, false, 100, 50, QStringLiteral("o'brien"));
  // Opened and closed three days back with nothing today: out of the period.
  const QString fuera = CajaConMovimiento(3, true, 0, 0, QStringLiteral("admin"));
  Ejecutar(QStringLiteral("UPDATE MovCaja SET fMovimiento=%1 WHERE idCaja=%2")
               .arg(QuotedStr(FechaAISOUTC(AhoraFH().SumarDias(-3))), QuotedStr(fuera)));
  Mostrar();
  QStringList ids = Listadas();
  EXPECT_TRUE(ids.contains(vieja));
  EXPECT_TRUE(ids.contains(cajaDemo));
  EXPECT_FALSE(ids.contains(fuera));
  Elegir(Cajas(), vieja);
  EXPECT_EQ(Pestana().lblSaldoCaja->text(), TextoSaldoCaja(150, true));

  // The search before any title click looks at the opening operator; a quote is only text.
  Pestana().edtBuscarCaja->setText(QStringLiteral("o'b"));
  QCoreApplication::processEvents();
  EXPECT_EQ(Listadas(), QStringList{vieja}) << Textos().toStdString();
  Pestana().edtBuscarCaja->setText(QStringLiteral("nadie"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(Listadas().isEmpty());
  Pestana().edtBuscarCaja->clear();
  QCoreApplication::processEvents();

  // The opening operator's filter: the operator as the combo offers it (this one holds a quote).
  Elegir(Pestana().cbCajasOperadorApertura, QStringLiteral("o'brien"));
  Pestana().chkCajasOperadorApertura->setChecked(true);
  Mostrar();
  EXPECT_EQ(Listadas(), QStringList{vieja});
  Pestana().chkCajasOperadorApertura->setChecked(false);
  // The closing operator's: the open box has none.
  Elegir(Pestana().cbCajasOperadorCierre, QStringLiteral("admin"));
  Pestana().chkCajasOperadorCierre->setChecked(true);
  Mostrar();
  ids = Listadas();
  EXPECT_TRUE(ids.contains(cajaDemo));
  EXPECT_FALSE(ids.contains(vieja));
}

TEST_F(CajaUI, SinVerVentasElSaldoQuedaYSinVerCajasNadaSeLista) {
  Mostrar();
  Elegir(Cajas(), cajaDemo);
  const QString antes = Pestana().lblSaldoCaja->text();
  ASSERT_EQ(antes, TextoSaldoCaja(1200, false));
  const QString vieja = CajaConMovimiento(1, false, 10, 5, QStringLiteral("admin"));
  NegarPermiso("actVerVentas");
  Mostrar();
  Elegir(Cajas(), vieja);
  EXPECT_EQ(Pestana().lblSaldoCaja->text(), antes);

  NegarPermiso("actVerCajas");
  mensajes.clear();
  const QStringList listadas = Listadas();
  Mostrar();
  ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Permisos"));
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("No tiene el permiso para poder ver las cajas. (Ver cajas)"));
  EXPECT_EQ(Listadas(), listadas);
}

TEST_F(CajaUI, ElArqueoSeIniciaUnaVezYLasCantidadesQuedanEnElArchivoYSubenALaNube) {
  Mostrar();
  ElegirMovimiento(cajaDemo, egreso);
  ASSERT_TRUE(Habilitada("actArqueoMovCaja"));
  // Through the movements menu's own entry, as the operator reaches it.
  QAction* item = nullptr;
  for (QAction* a : ventana->Comandos->Menu(QStringLiteral("PopupMenuMovCaja"))->actions())
    if (a->objectName() == QLatin1String("miArqueoDeBilletes")) item = a;
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  QCoreApplication::processEvents();
  const QStringList ceros = {"20000 0", "10000 0", "2000 0", "1000 0", "500 0", "200 0", "100 0"};
  EXPECT_EQ(Conteo(egreso), ceros);
  EXPECT_TRUE(Pestana().pnlBilletesXMovimiento->isVisible());
  EXPECT_EQ(Billetes().FilasMostradas(), 7);
  EXPECT_EQ(FondoTotal(), kColorBilletesDifieren);
  EXPECT_FALSE(Habilitada("actArqueoMovCaja"));
  // A second start adds nothing.
  ventana->actArqueoMovCajaExecute();
  IniciarArqueoMovCaja(egreso);
  EXPECT_EQ(Conteo(egreso), ceros);

  // Two notes of 200 typed into the grid, then one emptied: stored, the total following.
  auto teclear = [&](int Fila, const QString& Texto) {
    const QModelIndex celda = Billetes().model()->index(Fila, 1);
    Billetes().setCurrentIndex(celda);
    Billetes().edit(celda);
    QCoreApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    if (Texto.isEmpty()) QTest::keyClick(editor, Qt::Key_Delete);
    else QTest::keyClicks(editor, Texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
  };
  teclear(5, QStringLiteral("2"));
  teclear(6, QStringLiteral("3"));
  EXPECT_EQ(Pestana().lblTotalBilletes->text(), QStringLiteral("Total $") + FormatearImporte(700));
  teclear(6, QString());
  EXPECT_EQ(Pestana().lblTotalBilletes->text(), QStringLiteral("Total $") + FormatearImporte(400));
  // A count that is no whole number is refused and changes nothing.
  mensajes.clear();
  teclear(4, QStringLiteral("1,5"));
  EXPECT_EQ(mensajes.size(), 1u) << Textos().toStdString();
  const QStringList contadas = {"20000 0", "10000 0", "2000 0", "1000 0", "500 0", "200 2", "100 0"};
  EXPECT_EQ(Conteo(egreso), contadas);
  // Another movement and back: the counts come from the file.
  ElegirMovimiento(cajaDemo, ingreso);
  ElegirMovimiento(cajaDemo, egreso);
  EXPECT_EQ(Billetes().ValorEnFila(5, QStringLiteral("iCantidad")).toInt(), 2);
  EXPECT_EQ(Pestana().lblTotalBilletes->text(), QStringLiteral("Total $") + FormatearImporte(400));

  // Whole rows: the upload sends them under their own ids, the typed count with them.
  ASSERT_TRUE(CargarTablaEnApi(QStringLiteral("BilletesXMovCaja")));
  EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM BilletesXMovCaja WHERE UpdatedOn IS NULL")),
            QStringLiteral("0"));
  const QHash<QString, QString> nube = EnNube(QStringLiteral("Billetesxmovcaja"), "icantidad");
  TMemTable locales;
  ASSERT_TRUE(CargarQueryDesdeFS(
      QStringLiteral("SELECT id, iCantidad FROM BilletesXMovCaja WHERE idMovCaja=") + QuotedStr(egreso), locales));
  ASSERT_EQ(locales.RecordCount(), 7);
  for (int f = 0; f < locales.RecordCount(); ++f) {
    const QString id = locales.ValorEnFila(f, 0).toString();
    ASSERT_TRUE(nube.contains(id)) << id.toStdString();
    EXPECT_EQ(nube.value(id).toInt(), locales.ValorEnFila(f, 1).toInt());
  }
}

TEST_F(CajaUI, AnularUnMovimientoManualUnaVezConElCodigoDelSupervisor) {
  Mostrar();
  // A sale's payment is undone with its sale: never offered alone.
  const QString pago = Valor(QStringLiteral("SELECT id FROM MovCaja WHERE idVenta IS NOT NULL AND idPV=1 LIMIT 1"));
  ASSERT_FALSE(pago.isEmpty());
  ElegirMovimiento(Valor(QStringLiteral("SELECT idCaja FROM MovCaja WHERE id=") + QuotedStr(pago)), pago);
  EXPECT_FALSE(Visible("actAnularMovCaja"));

  ElegirMovimiento(cajaDemo, egreso);
  ASSERT_TRUE(Visible("actAnularMovCaja"));
  // No code typed, and a wrong one: nothing changes.
  for (const std::optional<QString>& codigo : {std::optional<QString>(), std::optional<QString>(QStringLiteral("9"))}) {
    ConSupervisor(codigo);
    pedidos.clear();
    mensajes.clear();
    Comando("actAnularMovCaja");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].Texto,
              QStringLiteral("Para poder anular el movimiento de caja, ingrese el código de Supervisor:"));
    ASSERT_GE(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Confirmación"));
    EXPECT_EQ(mensajes[0].Texto, QStringLiteral("¿Confirma Anular el movimiento de caja?"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT bAnulado FROM MovCaja WHERE id=") + QuotedStr(egreso)), QStringLiteral("F"));
  }
  // "No" to the question asks for no code.
  Responder = [](const TSolicitudMensaje&) { return TBoton::No; };
  pedidos.clear();
  Comando("actAnularMovCaja");
  EXPECT_TRUE(pedidos.empty());
  Responder = {};

  ConSupervisor(QStringLiteral("1234"));
  Comando("actAnularMovCaja");
  const QString sql = QStringLiteral(
                          "SELECT bAnulado || '|' || sOperadorAnulacion || '|' || fAnulacion || '|' || "
                          "IFNULL(UpdatedOn, 'null') FROM MovCaja WHERE id=") +
                      QuotedStr(egreso);
  const QStringList anulado = Valor(sql).split(QLatin1Char('|'));
  ASSERT_EQ(anulado.size(), 4);
  EXPECT_EQ(anulado[0], QStringLiteral("T"));
  EXPECT_EQ(anulado[1], UsuarioLogin);
  EXPECT_TRUE(anulado[2].endsWith(QLatin1Char('Z'))) << anulado[2].toStdString();
  EXPECT_EQ(anulado[3], QStringLiteral("null"));
  // The list reloaded: the box's total without the cancelled expense, the row still listed.
  ElegirMovimiento(cajaDemo, egreso);
  EXPECT_EQ(Pestana().lblSaldoCaja->text(), TextoSaldoCaja(1500, false));
  EXPECT_EQ(Movimientos().FilasMostradas(), 2);
  EXPECT_FALSE(Visible("actAnularMovCaja"));

  // The handler run again on the same movement is refused; the first cancellation stays.
  Ejecutar(QStringLiteral("UPDATE MovCaja SET sOperadorAnulacion='primero' WHERE id=") + QuotedStr(egreso));
  mensajes.clear();
  ventana->actAnularMovCajaExecute();
  ASSERT_EQ(mensajes.size(), 2u) << Textos().toStdString();
  EXPECT_EQ(mensajes[1].Titulo, QStringLiteral("Error"));
  EXPECT_EQ(mensajes[1].Texto, QString::fromUtf8(kMovCajaYaAnulado));
  EXPECT_EQ(Valor(QStringLiteral("SELECT sOperadorAnulacion FROM MovCaja WHERE id=") + QuotedStr(egreso)),
            QStringLiteral("primero"));
}

TEST_F(CajaUI, LasExportacionesEscribenSusSeisCampos) {
  Mostrar();
  Elegir(Cajas(), cajaDemo);
  archivo = Carpeta() + QStringLiteral("/cajas.xls");
  Comando("actExportarCajas");
  const std::vector<QStringList> cajas = LeerPlanillaXls(archivo);
  ASSERT_EQ(cajas.size(), size_t(Cajas().FilasMostradas()) + 1);
  EXPECT_EQ(cajas[0], CamposExportarCajas());
  EXPECT_EQ(cajas[0].size(), 6);

  archivo = Carpeta() + QStringLiteral("/movimientos.xls");
  Comando("actExportarMovCaja");
  const std::vector<QStringList> movimientos = LeerPlanillaXls(archivo);
  ASSERT_EQ(movimientos.size(), 3u);
  EXPECT_EQ(movimientos[0], CamposExportarMovCaja());
  EXPECT_EQ(movimientos[0].size(), 6);
  QStringList importes;
  const int importe = int(movimientos[0].indexOf(QStringLiteral("rImporte")));
  for (size_t f = 1; f < movimientos.size(); ++f) importes << movimientos[f].value(importe);
  importes.sort();
  EXPECT_EQ(importes, (QStringList{NumeroDePlanilla(-300), NumeroDePlanilla(1500)}));
}

}  // namespace
