// Cancelling a stored sale: the stock given back in the file and in memory, the cash reversed in
// this point of sale's open box, the refusals, and no failure leaving a sale half-cancelled.
#include "tests/backoffice/ventas_tab_prueba.h"

#include "data/utabla.h"
#include "platform/sqlbd_pruebas.h"

#include <QRegularExpression>

namespace {

// Each test charges a real sale through the base fixture, cancels it by its listed row and stored
// items, and compares the file with the in-memory products. A cancellation has to agree in four
// places: the sale's own row, the stock in the file, the stock in Productos and the cash
// movements. The expected figures are therefore taken before the sale or before the cancellation,
// never written as absolute stock.
class AnularVenta : public EntornoVentasTab {
protected:
  void SetUp() override {
    EntornoVentasTab::SetUp();
    // Type 1 accepts every document type tried here, so the tests get past the refusal and reach
    // the cancellation itself; the refusal test sets 3 for its own run.
    iTipo = 1;
  }
  // Lists the sale and reads its items again on each call, so a second call sees what the first
  // one left. Passing Productos is what lets the cancellation correct the stock in memory as well
  // as in the file.
  TResultadoAnulacion Anular(const QString& Id) {
    TMemTable lista, items;
    const TFilaVenta fila = Listada(Id, lista);
    EXPECT_TRUE(CargarQueryDesdeFS(SentenciaItemsVenta(Id), items));
    return AnularVentaGuardada(fila, items, QStringLiteral("supervisor@prueba"), &Productos);
  }
  // Matches by prefix because a reversal's kind is "ANULACION VENTA" followed by the original's
  // kind. Ascending amounts put the largest reversal first, -100 before -50, and the tests index
  // the result by that order.
  QList<QVariantMap> Reversos(const QString& Id) {
    return Filas(QStringLiteral("SELECT * FROM MovCaja WHERE idventa=") + QuotedStr(Id) +
                 QStringLiteral(" AND stipomovcaja LIKE 'ANULACION VENTA%' ORDER BY rimporte"));
  }
  // Empty when this point of sale has no open box, which the tests use both as a precondition and
  // as a result.
  QString CajaAbierta() {
    return Valor(QStringLiteral("SELECT id FROM Cajas WHERE fcierre IS NULL AND idpv=%1").arg(kPuntoVenta)).toString();
  }
};

TEST_F(AnularVenta, LaVentaDevuelveElStockDeSusRenglonesYLaNotaDeCreditoLoVuelveASacar) {
  // The same product goes on two lines, 1 and 2, so the sale takes 3 and the cancellation has to
  // give back both lines, not just the first one found.
  const double antes = StockEnArchivo(QStringLiteral("1003"));
  AgregarPago(MedioPago::Efectivo, 30).TotalBilletes = 30;
  const QString venta = Cobrar({{"1003", 1}, {"1003", 2}});
  ASSERT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1003")), antes - 3);
  // The window's products may be filtered by a search: the cancellation finds its rows anyway.
  Productos.SetFilter(QStringLiteral("sCodProducto = '1001'"));
  Productos.SetFiltered(true);

  const TResultadoAnulacion r = Anular(venta);
  ASSERT_TRUE(r.Anulada) << r.Error.toStdString();
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1003")), antes);
  // The filter set above leaves only 1001 visible. A search that respected it would miss 1003 and
  // leave the memory at three below the file.
  EXPECT_DOUBLE_EQ(StockEnMemoria(QStringLiteral("1003")), antes);
  const QVariantMap v = Filas(QStringLiteral("SELECT * FROM Ventas WHERE id=") + QuotedStr(venta)).first();
  EXPECT_EQ(v.value("banulado").toString(), QStringLiteral("T"));
  EXPECT_EQ(v.value("soperadoranulacion").toString(), QStringLiteral("supervisor@prueba"));
  EXPECT_EQ(v.value("soperadormodificacion").toString(), QStringLiteral("supervisor@prueba"));
  EXPECT_FALSE(v.value("fanulacion").toString().isEmpty());
  EXPECT_TRUE(v.value("updatedon").isNull());
  // The totals of the cancelled sale go to zero in its own row, while its lines keep their
  // quantities.
  for (const char* total : {"rtotneto", "rtotimpuestos", "rtotdescuento", "rtotbruto"}) EXPECT_DOUBLE_EQ(v.value(total).toDouble(), 0) << total;
  // The sale's lines stay as they were.
  EXPECT_EQ(Contar(QStringLiteral("VentasItems"), QStringLiteral("idventa=") + QuotedStr(venta)), 2);

  // A credit note of 2 takes them away again.
  TipoOperacion = 1;
  // The credit note is saved through the engine with the global and the engine's own operation
  // type both at 1. It is on credit, so it brings no cash movement, and its id is read once the
  // save is done.
  const QString nota = [&] {
    AgregarRenglon(QStringLiteral("1003"), Currency(2));
    auto m = NuevoMotor();
    m->TipoOperacion = 1;
    m->CondicionVenta = QStringLiteral("CRE");
    Guardar(*m);
    return m->IdVenta;
  }();
  TipoOperacion = 0;
  // The stock was back at its starting value, so the note's 2 units raise it to two above;
  // cancelling the note applies the opposite sign and returns it to the start.
  ASSERT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1003")), antes + 2);
  const TResultadoAnulacion n = Anular(nota);
  ASSERT_TRUE(n.Anulada) << n.Error.toStdString();
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1003")), antes);
  EXPECT_DOUBLE_EQ(StockEnMemoria(QStringLiteral("1003")), antes);
  // A credit sale has no movement to reverse.
  EXPECT_TRUE(Reversos(nota).isEmpty());
}

// Selling 2 of product 1000 takes 6 of 1002, three for each unit. The cancellation has to return
// that as well, though the only line charged names 1000.
TEST_F(AnularVenta, UnaRecetaDevuelveTambienLoQueElCobroSacoDeSusComponentes) {
  const QStringList productos = {QStringLiteral("1000"), QStringLiteral("1001"), QStringLiteral("1002")};
  QMap<QString, double> antes;
  for (const QString& p : productos) antes[p] = StockEnArchivo(p);
  AgregarPago(MedioPago::Efectivo, 20).TotalBilletes = 20;
  const QString venta = Cobrar({{"1000", 2}});
  ASSERT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1002")), antes[QStringLiteral("1002")] - 6);
  const TResultadoAnulacion r = Anular(venta);
  ASSERT_TRUE(r.Anulada) << r.Error.toStdString();
  for (const QString& p : productos) {
    SCOPED_TRACE(p.toStdString());
    // The file and the memory are both compared with the figure read from the file before the
    // sale, so the two must also agree with each other.
    EXPECT_DOUBLE_EQ(StockEnArchivo(p), antes[p]);
    EXPECT_DOUBLE_EQ(StockEnMemoria(p), antes[p]);
  }
}

// Covers three states in one sale: 1003 is in both places, 1002 only in the file and 1001 only in
// memory. A product missing from one side must not stop the cancellation or the stock of the
// others.
TEST_F(AnularVenta, UnProductoQueYaNoEstaEnMemoriaOEnElArchivoSeSaltea) {
  AgregarPago(MedioPago::Efectivo, 30).TotalBilletes = 30;
  const QString venta = Cobrar({{"1003", 1}, {"1002", 1}, {"1001", 1}});
  const double pan = StockEnArchivo(QStringLiteral("1003"));
  const double b = StockEnArchivo(QStringLiteral("1002"));
  ASSERT_TRUE(Productos.Locate(QStringLiteral("id"), IdProducto(QStringLiteral("1002"))));
  // Delete acts on the current row, so the Locate before it has to succeed or another product
  // would be removed.
  Productos.Delete();
  Ejecutar(QStringLiteral("DELETE FROM Productos WHERE id=") + QuotedStr(IdProducto(QStringLiteral("1001"))));
  const TResultadoAnulacion r = Anular(venta);
  ASSERT_TRUE(r.Anulada) << r.Error.toStdString();
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1003")), pan + 1);
  EXPECT_DOUBLE_EQ(StockEnMemoria(QStringLiteral("1003")), pan + 1);
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1002")), b + 1);
}

TEST_F(AnularVenta, CadaMovimientoSeRevierteEnLaCajaAbiertaDeEstePVAunqueElOriginalEsteEnOtraCerrada) {
  AgregarPago(MedioPago::Tarjeta, 50, QStringLiteral("VISA DEBITO"), QStringLiteral("VISA"));
  AgregarPago(MedioPago::Efectivo, 100).TotalBilletes = 100;
  const QString venta = Cobrar({{"1003", 15}});
  // One movement for each payment, 50 by card and 100 in cash; the reversals are expected to match
  // them one to one.
  ASSERT_EQ(Contar(QStringLiteral("MovCaja"), QStringLiteral("idventa=") + QuotedStr(venta)), 2);
  // The originals lie in another point of sale's closed box; this one has no open box left.
  Ejecutar(QStringLiteral("UPDATE MovCaja SET idpv=4, idcaja='caja-otra', scodcliente='1' WHERE idventa=") + QuotedStr(venta));
  // With no condition this closes the boxes of every point of sale, so the cancellation finds none
  // open and has to open one.
  Ejecutar(QStringLiteral("UPDATE Cajas SET fcierre='2026-03-10T14:00:00.000Z'"));
  ASSERT_TRUE(CajaAbierta().isEmpty());

  const TResultadoAnulacion r = Anular(venta);
  ASSERT_TRUE(r.Anulada) << r.Error.toStdString();
  const QString caja = CajaAbierta();
  ASSERT_FALSE(caja.isEmpty());
  // The box opened for the reversals starts at zero, so its content is the reversals alone.
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT rsaldoinicial FROM Cajas WHERE id=") + QuotedStr(caja)).toDouble(), 0);
  const QList<QVariantMap> reversos = Reversos(venta);
  ASSERT_EQ(reversos.size(), 2);
  const QRegularExpression guid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
  // In the order Reversos returns them, by rising amount: the cash -100 first, then the card -50.
  const struct {
    double importe;
    const char* condicion;
  } esperados[] = {{-100, "EFECTIVO"}, {-50, "VISA"}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const QVariantMap& m = reversos[i];
    EXPECT_DOUBLE_EQ(m.value("rimporte").toDouble(), esperados[i].importe);
    EXPECT_EQ(m.value("scondpago").toString(), QLatin1String(esperados[i].condicion));
    // The prefix and the original kind "Venta" are joined without a space; Reversos depends on
    // that prefix.
    EXPECT_EQ(m.value("stipomovcaja").toString(), QStringLiteral("ANULACION VENTAVenta"));
    EXPECT_EQ(m.value("idtipomovcaja").toString(), QStringLiteral("bbbbbbbb-0000-0000-0000-000000000001"));
    EXPECT_EQ(m.value("idcaja").toString(), caja);
    // The point of sale is copied from the original, 4 here, while the box is the one just opened
    // for this point of sale.
    EXPECT_EQ(m.value("idpv").toInt(), 4);
    EXPECT_EQ(m.value("idempresa").toString(), kIdEmpresa);
    EXPECT_EQ(m.value("bmovimientoauto").toString(), QStringLiteral("T"));
    EXPECT_EQ(m.value("banulado").toString(), QStringLiteral("F"));
    EXPECT_EQ(m.value("soperadorcreacion").toString(), QStringLiteral("supervisor@prueba"));
    EXPECT_EQ(m.value("scodcliente").toString(), QStringLiteral("1"));
    EXPECT_FALSE(m.value("fmovimiento").toString().isEmpty());
    EXPECT_TRUE(guid.match(m.value("id").toString()).hasMatch()) << m.value("id").toString().toStdString();
  }
  // A reversal copies most of the original's fields but needs its own id, and two made in the same
  // cancellation must not share one.
  EXPECT_NE(reversos[0].value("id"), reversos[1].value("id"));
  // The till is even again.
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT SUM(rimporte) FROM MovCaja WHERE idventa=") + QuotedStr(venta)).toDouble(), 0);

  // A stale list cancels again: refused, nothing more written, the stock left alone.
  const double stock = StockEnArchivo(QStringLiteral("1003"));
  TMemTable vieja, items;
  TFilaVenta fila = Listada(venta, vieja);
  // The list row is made to say the sale is still valid, as a list loaded before the cancellation
  // would. The refusal therefore has to come from the file and not from the row received.
  fila.bAnulado = QStringLiteral("F");
  const TResultadoAnulacion otra = AnularVentaGuardada(fila, items, QStringLiteral("otro@prueba"), &Productos);
  EXPECT_FALSE(otra.Anulada);
  EXPECT_EQ(otra.Error, QStringLiteral("El comprobante ya está anulado."));
  EXPECT_EQ(Reversos(venta).size(), 2);
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1003")), stock);
  EXPECT_DOUBLE_EQ(StockEnMemoria(QStringLiteral("1003")), stock);
}

// The credit sale writes no movement of its own, so the two payments inserted below are the only
// ones that could be reversed. They differ only in id and in banulado.
TEST_F(AnularVenta, UnPagoYaAnuladoNoSeRevierteYSinSCodClienteLaCopiaNoLoNombra) {
  const QString venta = Cobrar({{"1003", 1}}, QStringLiteral("CRE"));
  const QString caja = CajaAbierta();
  for (const auto& [id, anulado] : {std::pair{"pago-1", "F"}, std::pair{"pago-2", "T"}})
    Ejecutar(QStringLiteral("INSERT INTO MovCaja (id, idempresa, idcaja, idpv, fmovimiento, rimporte, stipomovcaja, idventa, "
                            "scondpago, banulado) VALUES ('%1', %2, %3, 3, '2026-03-10T14:00:00.000Z', 4, 'Pago Contado', %4, "
                            "'EFECTIVO', '%5')")
                 .arg(QLatin1String(id), QuotedStr(kIdEmpresa), QuotedStr(caja), QuotedStr(venta), QLatin1String(anulado)));
  Ejecutar(QStringLiteral("ALTER TABLE MovCaja DROP COLUMN scodcliente"));
  // The column lists are forgotten after the table changes, so the reversal is built from the
  // columns it has now; naming the dropped one would make the insert fail.
  OlvidarListasColumnas();
  const TResultadoAnulacion r = Anular(venta);
  ASSERT_TRUE(r.Anulada) << r.Error.toStdString();
  const QList<QVariantMap> reversos = Reversos(venta);
  ASSERT_EQ(reversos.size(), 1);
  // Only pago-1 is reversed, 4 becoming -4; reversing pago-2 too would take its money out twice.
  EXPECT_DOUBLE_EQ(reversos[0].value("rimporte").toDouble(), -4);
  EXPECT_EQ(reversos[0].value("stipomovcaja").toString(), QStringLiteral("ANULACION VENTAPago Contado"));
}

TEST_F(AnularVenta, LosDocumentosFiscalesNoSeAnulanEnPuntosDeVentaFiscalesNiElectronicos) {
  const QString fiscal = QStringLiteral("No se pueden anular las facturas fiscales.");
  const QString electronica = QStringLiteral("No se pueden anular las facturas electrónicas.");
  for (const char* tipo : {"FCA", "FCB", "FCC", "FCM", "NCA", "NCB", "NCC", "NCM"}) {
    SCOPED_TRACE(tipo);
    // Type 2 gives the fiscal refusal and type 3 the electronic one, while 0 and 1 let the same
    // documents through.
    EXPECT_EQ(RechazoAnularVenta(QLatin1String(tipo), 2), fiscal);
    EXPECT_EQ(RechazoAnularVenta(QLatin1String(tipo), 3), electronica);
    EXPECT_TRUE(RechazoAnularVenta(QLatin1String(tipo), 0).isEmpty());
    EXPECT_TRUE(RechazoAnularVenta(QLatin1String(tipo), 1).isEmpty());
  }
  // Neither the other types nor a lower-case "fcb" are refused at any point of sale type: the
  // comparison is exact, so callers must pass the type as stored.
  for (const char* tipo : {"PSP", "NCP", "NDB", "fcb"})
    for (int tipoPV = 0; tipoPV <= 3; ++tipoPV) EXPECT_TRUE(RechazoAnularVenta(QLatin1String(tipo), tipoPV).isEmpty()) << tipo;

  // The list shows the command to an "admin@" login; the cancellation still refuses.
  TRegistro r;
  const QString fcb = Registrar(r);
  r.Tipo = QStringLiteral("PSP");
  const QString psp = Registrar(r);
  // Changed only after both documents are registered, so the same setting refuses the FCB and
  // accepts the PSP.
  iTipo = 3;
  TMemTable lista, items;
  const TResultadoAnulacion no = AnularVentaGuardada(Listada(fcb, lista), items, QStringLiteral("admin@prueba"), &Productos);
  EXPECT_EQ(no.Error, electronica);
  EXPECT_EQ(Valor(QStringLiteral("SELECT banulado FROM Ventas WHERE id=") + QuotedStr(fcb)).toString(), QStringLiteral("F"));
  EXPECT_TRUE(AnularVentaGuardada(Listada(psp, lista), items, QStringLiteral("cajero@prueba"), &Productos).Anulada);
  // A row of no sale is refused, never raised.
  EXPECT_FALSE(AnularVentaGuardada(TFilaVenta(), items, QStringLiteral("cajero@prueba"), &Productos).Error.isEmpty());
}

// Makes the first write fail, then the second, and so on, until a cancellation gets through. Every
// round cancels the same sale, so each failure must leave it complete enough to be tried again.
TEST_F(AnularVenta, UnaEscrituraQueFallaNoDejaNadaAMedias) {
  AgregarPago(MedioPago::Tarjeta, 20, QStringLiteral("VISA DEBITO"), QStringLiteral("VISA"));
  AgregarPago(MedioPago::Efectivo, 30).TotalBilletes = 30;
  const QString venta = Cobrar({{"1003", 3}, {"1001", 2}});
  ASSERT_FALSE(CajaAbierta().isEmpty());
  const QStringList productos = {QStringLiteral("1003"), QStringLiteral("1001")};
  QMap<QString, double> archivo, memoria;
  for (const QString& p : productos) {
    archivo[p] = StockEnArchivo(p);
    memoria[p] = StockEnMemoria(p);
  }
  const int movimientos = Contar(QStringLiteral("MovCaja"));
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    // The loop has no end condition of its own; this bound stops it if no round ever succeeds.
    ASSERT_LE(n, 5) << "the cancellation never ended";
    // Armed only around the cancellation, so the checks that follow run without a pending failure.
    PruebasSQL::ArmarFalloEscritura(n);
    const TResultadoAnulacion r = Anular(venta);
    PruebasSQL::DesarmarFalloEscritura();
    if (r.Anulada) {
      // The sale, two products and one insert of both reversals.
      EXPECT_EQ(n, 5);
      EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1003")), archivo[QStringLiteral("1003")] + 3);
      EXPECT_DOUBLE_EQ(StockEnMemoria(QStringLiteral("1001")), memoria[QStringLiteral("1001")] + 2);
      EXPECT_EQ(Contar(QStringLiteral("MovCaja")), movimientos + 2);
      break;
    }
    EXPECT_TRUE(r.Error.contains(QLatin1String(PruebasSQL::kFalloEscrituraProvocado))) << r.Error.toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT banulado FROM Ventas WHERE id=") + QuotedStr(venta)).toString(), QStringLiteral("F"));
    EXPECT_GT(Valor(QStringLiteral("SELECT rtotbruto FROM Ventas WHERE id=") + QuotedStr(venta)).toDouble(), 0);
    EXPECT_EQ(Contar(QStringLiteral("MovCaja")), movimientos);
    // In round 4 three writes have gone through before the failure, so the file must be rolled
    // back and the memory must show no trace of the returned stock.
    for (const QString& p : productos) {
      EXPECT_DOUBLE_EQ(StockEnArchivo(p), archivo[p]) << p.toStdString();
      EXPECT_DOUBLE_EQ(StockEnMemoria(p), memoria[p]) << p.toStdString();
    }
  }
}

}  // namespace
