// TfrmTotalTarjetas over a database filled by whole charges of the checkout engine: per kind its
// rows and both footers, the row colours of credit sales, and the search box.
#include "tests/support/cobro_completo_prueba.h"

#include "kit/ugrillaconpie.h"
#include "checkout/ui/utotaltarjetas.h"
#include "checkout/utotaltarjetas.h"
#include "data/globales_caja.h"
#include "data/globales_textos.h"
#include "tools/nube-local/modelo.h"
#include "sync/umodelo.h"

#include <QLineEdit>
#include <QTest>

namespace {

// Fills the database by running whole charges through the engine, then opens the window over the
// stored rows. Each charge takes its payment lines from pagos, and its kind from TipoOperacion and
// venta->VentaACredito, which the caller sets beforehand and Cobro puts back afterwards. The tests
// then read the window's dataset through Columna and its footers through the grid. The clock
// advances before each charge, because the expectations depend on the order of the sales.
class TotalTarjetasVentana : public EntornoCobroCompleto {
protected:
  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    if (HasFatalFailure()) return;
    const QString sql = Modelo::SentenciaCrearTablaDesdeModelo(QStringLiteral("Tiposcondpago"),
                                                               QString::fromUtf8(DocumentoModelo(QStringLiteral("Tiposcondpago"))));
    Ejecutar(sql);
    int n = 0;
    // The id template leaves one digit for the counter, so a tenth row would make an id one
    // character too long. The three-argument arg call replaces %2 to %4 in one pass, and tipo then
    // fills %5.
    for (const auto& [cond, desc, tipo] : std::vector<std::tuple<const char*, const char*, int>>{
             {"DEB", "VISA DEBITO", 1}, {"CHQ", "CHEQUE", 4}, {"TRA", "TRANSFERENCIA", 5}, {"VAL", "VALE EMPLEADO", 20}})
      Ejecutar(QStringLiteral("INSERT INTO Tiposcondpago (id, idempresa, scondpago, sdescripcion, itipo, bactivo) VALUES "
                              "('70000000-0000-0000-0000-00000000000%1', '%2', '%3', '%4', %5, 'T')")
                   .arg(++n)
                   .arg(kIdEmpresa, QString::fromLatin1(cond), QString::fromLatin1(desc))
                   .arg(tipo));
    // This single line of 100 is added once and serves every charge, which is why each sale in the
    // tests totals 100.
    AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(100));
    // The day's credit sales fit the customer's limit.
    DarLimiteDeCredito(QStringLiteral("1"), 100000);
    // The cash box is open before the day's sales, as the closing finds it.
    ASSERT_FALSE(ObtenerIdCajaAbierta().isEmpty());
  }

  // One charge of the sale's 100 with these payment lines; a second later than the previous one.
  void Cobro(const std::vector<TTarjetas>& Lineas) {
    pagos = Lineas;
    Tarjetas.Clear();
    // One second apart, no two sales share a load time, so newest-first order is unambiguous.
    reloj->Avanzar(1000);
    ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();
    // Back to an ordinary cash sale. A caller that wants a return or a credit sale must set these
    // again before every single charge.
    TipoOperacion = 0;
    venta->VentaACredito = false;
  }
  static TTarjetas Linea(const QString& Tipo, double Total, const QString& Codigo = {}, const QString& Nombre = {}) {
    TTarjetas l;
    l.Tipo = Tipo;
    // With a coefficient of 1 both totals are equal, so no line carries a surcharge.
    l.Total = l.TotalConCoeficiente = Total;
    l.Coeficiente = 1;
    l.Codigo = Codigo;
    l.Nombre = Nombre;
    if (Tipo == MedioPago::Efectivo) l.TotalBilletes = Total;
    return l;
  }

  // Card 60 and cash 40; a credit sale; a return paid back by card; a cheque; a transfer; a user medium.
  void CobrosDelDia() {
    Cobro({Linea(MedioPago::Tarjeta, 60, QStringLiteral("VISA DEBITO")), Linea(MedioPago::Efectivo, 40)});
    // The credit sale has no payment lines. The Ok answer covers the messages raised during this
    // charge and is removed afterwards, so later charges don't inherit it.
    venta->VentaACredito = true;
    respuesta = [](const TSolicitudMensaje&) { return TBoton::Ok; };
    Cobro({});
    respuesta = nullptr;
    // Makes only the next charge a return, since Cobro sets the value back to 0.
    TipoOperacion = 1;
    Cobro({Linea(MedioPago::Tarjeta, 100, QStringLiteral("VISA DEBITO"))});
    Cobro({Linea(MedioPago::Cheque, 100, {}, QStringLiteral("CHEQUE"))});
    Cobro({Linea(MedioPago::Transferencia, 100, {}, QStringLiteral("TRANSFERENCIA"))});
    Cobro({Linea(MedioPago::Pagar(20), 100, QStringLiteral("VAL"), QStringLiteral("VALE EMPLEADO"))});
  }

  // The grid's column values, newest first.
  QStringList Columna(TfrmTotalTarjetas& V, const QString& Campo) {
    // The field name is resolved to its index once, then every row is read as text, so amounts
    // compare as strings such as "-100".
    QStringList r;
    const int c = V.sqlqyVentas.IndiceCampo(Campo);
    for (int f = 0; f < V.sqlqyVentas.RecordCount(); ++f) r << V.sqlqyVentas.ValorEnFila(f, c).toString();
    return r;
  }
};

TEST_F(TotalTarjetasVentana, CadaTipoMuestraSusFilasYLasSumasDelPie) {
  CobrosDelDia();
  ASSERT_EQ(Contar(QStringLiteral("Ventas")), 6);
  struct Caso {
    int tipo;
    const char* titulo;
    QStringList condiciones;
    double pago, venta;
  };
  // Worked from CobrosDelDia: cards took 60 and gave back 100, so the payment footer is -40, while
  // the two whole sales cancel out to 0. The credit sale paid nothing yet sold 100. The last kind
  // has no rows and both sums must be 0.
  const Caso casos[] = {
      {0, "Total Tarjetas", {"VISA DEBITO", "VISA DEBITO"}, 60 - 100, 100 - 100},
      {2, "Total Crédito", {"A CREDITO"}, 0, 100},
      {4, "Total Cheques", {"CHEQUE"}, 100, 100},
      {5, "Total Transferencias", {"TRANSFERENCIA"}, 100, 100},
      {13, "Personalizado", {"VALE EMPLEADO"}, 100, 100},
      {1, "Total Mercado Pago", {}, 0, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    TfrmTotalTarjetas v;
    v.SetTipo(c.tipo);
    v.show();
    EXPECT_EQ(v.windowTitle(), QString::fromUtf8(c.titulo));
    EXPECT_EQ(Columna(v, QStringLiteral("sCondPago")), c.condiciones) << Log().Textos().join("\n").toStdString();
    // The footer under fCarga is a row count, not a sum.
    EXPECT_EQ(v.dbgVentas->TextoPie(QStringLiteral("fCarga")), QString::number(c.condiciones.size()));
    EXPECT_DOUBLE_EQ(v.dbgVentas->SumaPie(QStringLiteral("rTotalPago")), c.pago);
    EXPECT_DOUBLE_EQ(v.dbgVentas->SumaPie(QStringLiteral("rTotBruto")), c.venta);
    EXPECT_EQ(v.dbgVentas->TextoPie(QStringLiteral("rTotalPago")), FormatearConMascara(c.pago, QStringLiteral("#,##0.00")));
    EXPECT_TRUE(v.dbgVentas->PieEnNegrita(QStringLiteral("rTotalPago")));
    EXPECT_FALSE(v.dbgVentas->PieEnNegrita(QStringLiteral("rTotBruto")));
  }
}

TEST_F(TotalTarjetasVentana, LaDevolucionVaNegativaYPrimeroLaMasNueva) {
  CobrosDelDia();
  TfrmTotalTarjetas v;
  // No SetTipo call here: a new window starts on the card kind.
  v.show();
  // Newest first: the return, then the card-and-cash sale with only its card amount.
  EXPECT_EQ(Columna(v, QStringLiteral("rTotalPago")), (QStringList{"-100", "60"}));
  // The sale's whole 100 appears here, although only 60 of it was paid by card.
  EXPECT_EQ(Columna(v, QStringLiteral("rTotBruto")), (QStringList{"-100", "100"}));
  EXPECT_EQ(Columna(v, QStringLiteral("idTipoDoc")), (QStringList{"NCB", "FCB"}));
  // value(1) yields an empty string if the row is missing, so the check fails instead of reading
  // out of range.
  EXPECT_EQ(Columna(v, QStringLiteral("Comprobante")).value(1), QStringLiteral("0003-00000001"));
}

TEST_F(TotalTarjetasVentana, LaBusquedaUsaElClienteAntesDeTocarUnTituloYElTituloTocadoDespues) {
  CobrosDelDia();
  TfrmTotalTarjetas v;
  v.SetTipo(4);
  v.show();
  // Drops the messages left by the charges, so the later check sees only what the searches raise.
  mensajes.clear();
  EXPECT_EQ(v.ColumnaBusqueda(), QStringLiteral("sRazonSocial"));
  QTest::keyClicks(v.edtBuscarVenta, QStringLiteral("consumidor"));
  EXPECT_EQ(v.sqlqyVentas.RecordCount(), 1);
  v.edtBuscarVenta->setText(QStringLiteral("D'ORO"));  // quoted: no rows, no error
  EXPECT_EQ(v.sqlqyVentas.RecordCount(), 0);
  EXPECT_TRUE(mensajes.empty());

  v.SetTipo(0);
  v.edtBuscarVenta->clear();
  const int columnaCliente = 6;
  // Guards the fixed position: if the visible columns were reordered, the test would stop here
  // instead of searching by another column.
  ASSERT_EQ(v.dbgVentas->ColumnaVisible(columnaCliente)->Titulo, QStringLiteral("Cliente"));
  emit v.dbgVentas->TituloClic(columnaCliente);
  EXPECT_EQ(v.ColumnaBusqueda(), QStringLiteral("sRazonSocial"));
  EXPECT_EQ(v.edtBuscarVenta->placeholderText(), QStringLiteral("Cliente"));
  v.edtBuscarVenta->setText(QStringLiteral("nadie"));
  EXPECT_EQ(v.sqlqyVentas.RecordCount(), 0);
  // The search now has to look in the payment condition, where both card rows hold VISA DEBITO.
  emit v.dbgVentas->TituloClic(7);  // "Cond. Pago": the movement's condition
  v.edtBuscarVenta->setText(QStringLiteral("VISA"));
  EXPECT_EQ(v.sqlqyVentas.RecordCount(), 2);
}

TEST_F(TotalTarjetasVentana, UnNombreConApostrofeSeEncuentraLiteralmente) {
  // The doubled quote is SQL's escape, so the stored name is MANI D'ORO. The customer is chosen
  // after the update so that the sale is made with the new name.
  Ejecutar(QStringLiteral("UPDATE Clientes SET sRazonSocial='MANI D''ORO' WHERE sCodCliente='1'"));
  ElegirCliente(QStringLiteral("1"));
  Cobro({Linea(MedioPago::Cheque, 100, {}, QStringLiteral("CHEQUE"))});
  TfrmTotalTarjetas v;
  v.SetTipo(4);
  v.show();
  // The text falls in the middle of the name, with a space and an apostrophe, so it must match as
  // a literal fragment.
  v.edtBuscarVenta->setText(QStringLiteral("I D'O"));
  EXPECT_EQ(Columna(v, QStringLiteral("sRazonSocial")), QStringList{QStringLiteral("MANI D'ORO")});
}

TEST_F(TotalTarjetasVentana, LasVentasACreditoSeColoreanPorSuSaldo) {
  venta->VentaACredito = true;
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Ok; };
  for (int i = 0; i < 3; ++i) {
    // Needed on every turn, because Cobro clears the flag after each charge.
    venta->VentaACredito = true;
    Cobro({});
  }
  // Oldest: fully paid; then half paid; the newest owes all.
  const QList<QVariantMap> ids = Filas(QStringLiteral("SELECT id FROM Ventas ORDER BY fcarga"));
  // Ascending load time puts the oldest sale in ids[0], which the window shows in its last row. Of
  // three debts of 100, one becomes 0, one 50 and the newest stays whole.
  Ejecutar(QStringLiteral("UPDATE Ventas SET rTotSaldo=0 WHERE id='%1'").arg(ids[0].value("id").toString()));
  Ejecutar(QStringLiteral("UPDATE Ventas SET rTotSaldo=50 WHERE id='%1'").arg(ids[1].value("id").toString()));
  TfrmTotalTarjetas v;
  v.SetTipo(2);
  v.show();
  ASSERT_EQ(v.sqlqyVentas.RecordCount(), 3);
  QAbstractItemModel* m = v.dbgVentas->model();
  auto color = [&](int fila) { return m->data(m->index(fila, 0), Qt::ForegroundRole).value<QColor>(); };
  // Row 0 is the newest and owes everything: red. Row 1 owes half: yellow. Row 2 is settled:
  // green.
  EXPECT_EQ(color(0), QColor(255, 0, 0));
  EXPECT_EQ(color(1), QColor(0xF2, 0xF2, 0x00));
  EXPECT_EQ(color(2), QColor(0x00, 0x80, 0x00));
  EXPECT_TRUE(m->data(m->index(0, 0), Qt::FontRole).value<QFont>().bold());
}

TEST_F(TotalTarjetasVentana, SinPermisoDeVerVentasSoloLasDiezMasNuevas) {
  // The statement limits itself; the permission check is the settings store's.
  for (int i = 0; i < 12; ++i) Cobro({Linea(MedioPago::Cheque, 100, {}, QStringLiteral("CHEQUE"))});
  TFiltroTotalTarjetas f;
  f.Tipo = 4;
  f.IdCaja = Valor(QStringLiteral("SELECT id FROM Cajas")).toString();
  f.IdPV = kPuntoVenta;
  // A date far ahead, so no sale of the test falls after it.
  f.Manana = QStringLiteral("2999-01-01T00:00:00.000Z");
  f.VerVentas = false;
  // The filter alone decides the limit: of the same twelve cheques, ten come back without the
  // permission and twelve with it.
  EXPECT_EQ(Filas(SentenciaTotalTarjetas(f)).size(), 10);
  f.VerVentas = true;
  EXPECT_EQ(Filas(SentenciaTotalTarjetas(f)).size(), 12);
}

}  // namespace

namespace {

TEST(GrillaConPie, LaMascaraDaLosDecimalesYLosMilesEnLosSeparadoresDelIdioma) {
  // The separators come from the program's own functions, so the expected texts hold under any
  // language setting.
  const QString d = SeparadorDecimal(), m = SeparadorAgrupamiento();
  struct Caso {
    double valor;
    const char* mascara;
    QString esperado;
  };
  // Rounding comes before the sign and the grouping: -0.001 becomes 0.00 without a minus, and
  // 999.5 becomes 1000 and so gains a thousands separator.
  const Caso casos[] = {
      {1234567.891, "#,##0.00", QStringLiteral("1") + m + "234" + m + "567" + d + "89"},
      {-40, "#,##0.00", QStringLiteral("-40") + d + "00"},
      {0.005, "0.00", QStringLiteral("0") + d + "01"},
      {-0.001, "0.00", QStringLiteral("0") + d + "00"},
      {999.5, "#,##0", QStringLiteral("1") + m + "000"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.valor);
    EXPECT_EQ(FormatearConMascara(c.valor, QString::fromLatin1(c.mascara)), c.esperado);
  }
}

}  // namespace
