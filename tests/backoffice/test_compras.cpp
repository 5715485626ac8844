// The purchases tab's logic over the checkout fixture with purchase tables built from the models:
// the list and its filters, the items and payments of a purchase, the row's commands, cancelling a
// purchase and turning one into its credit note, each all or nothing.
#include "backoffice/ucompras.h"
#include "tests/backoffice/ventas_tab_prueba.h"

#include "data/utabla.h"
#include "platform/sqlbd_pruebas.h"

#include <tuple>
#include <vector>

namespace {

// Writes purchases, items and payments straight into the database, runs the tab's queries,
// cancellation and credit note on them, and compares what is left. Registrar returns a purchase's
// id, Pagar hangs payments on it, and the tests then read back the purchase, its cash movements
// and the stock, both in the file and in the Productos memory table, which have to agree. Huella
// sums up the stored state in one string, so that a refusal or a failed write can be shown to have
// changed nothing. Order matters between the operations: a purchase that has been credited can be
// cancelled only after its credit note is.
const QString kProveedor = QStringLiteral("44444444-0000-0000-0000-000000000001");
const QString kOtroProveedor = QStringLiteral("44444444-0000-0000-0000-000000000002");
const QString kLogin = QStringLiteral("supervisor@prueba");

// Adds the purchase tables and two suppliers to the sales tab's fixture. The rows are inserted by
// hand and move no stock, so any change in stock comes from the code under test.
class ComprasTab : public EntornoVentasTab {
protected:
  void SetUp() override {
    EntornoVentasTab::SetUp();
    if (HasFatalFailure()) return;
    // The operator logged in is the one who asks: the new rows' creation columns name them.
    m_login = UsuarioLogin;
    UsuarioLogin = kLogin;
    // The macro makes a fatal failure inside the helper stop SetUp as well; the suppliers below
    // need the tables to exist.
    ASSERT_NO_FATAL_FAILURE(CrearTablasDelModelo({"Compras", "Comprasitems", "Proveedores"}));
    // The doubled apostrophe is SQL's escape: the stored name is D'ANGELO HNOS, which the search
    // test looks for with its quote.
    Ejecutar(QStringLiteral(
                 "INSERT INTO Proveedores (id, idempresa, scodproveedor, srazonsocial, scuit, scondicioniva) VALUES "
                 "(%1, %3, '1', 'D''ANGELO HNOS', '30-70000001-1', 'Responsable Inscripto'), "
                 "(%2, %3, '2', 'DISTRIBUIDORA NORTE', '30-70000002-2', 'Monotributo')")
                 .arg(QuotedStr(kProveedor), QuotedStr(kOtroProveedor), QuotedStr(kIdEmpresa)));
  }

  void TearDown() override {
    // The login is a global shared by the whole test program, so it is put back for whatever runs
    // next.
    UsuarioLogin = m_login;
    EntornoVentasTab::TearDown();
  }
  QString m_login;

  // The defaults make a cash purchase of today that isn't cancelled, with 100 net plus 21 of tax
  // giving 121, and that brought goods in. Aplic is the direction of the stock: 1 for a purchase,
  // -1 for a credit note. The totals are plain values and aren't worked out from the items.
  struct TCompra {
    QString Tipo = QStringLiteral("CCB");
    int PV = 5;
    qint64 Numero = 120;
    QString Cond = QStringLiteral("CDO");
    double Bruto = 121, Neto = 100, Impuestos = 21;
    QString Anulado = QStringLiteral("F");
    QString AfectarStock = QStringLiteral("T");
    int Aplic = 1;
    QString Proveedor = kProveedor;
    bool Borrada = false;
    std::optional<TFechaHora> Fecha;  // local; empty: now
    QString CAE;
  };
  // Starts from the defaults and lets the caller change only the fields its case is about.
  static TCompra Con(const std::function<void(TCompra&)>& Ajuste) {
    TCompra c;
    Ajuste(c);
    return c;
  }
  // A stored purchase with its items: product code, quantity, unit price, tax.
  using TItem = std::tuple<const char*, double, double, double>;
  // Stores the purchase first and then its items, which point to it by id, and returns that id.
  // The products' stock isn't touched: a test that cancels 2 units expects the stock to fall 2
  // below what it was before this call.
  QString Registrar(const TCompra& C, std::initializer_list<TItem> Items = {}) {
    const QString id = CrearGUID();
    const TFechaHora fecha = C.Fecha.value_or(AhoraFH());
    // The values go in with two calls because one multi-argument arg() takes at most nine strings:
    // the first fills %1 to %9 and the second what is left, %10 to %16. The date, %7, serves both
    // as the document's date and as the loading date.
    Ejecutar(QStringLiteral(
                 "INSERT INTO Compras (id, idempresa, idsucursal, idproveedor, idtipodoc, idpv, idnumdoc, "
                 "fdocumento, fcarga, rtotneto, rtotdescuento, rtotimpuestos, rtotbruto, rtotsaldo, scondventa, "
                 "scondpago, banulado, bafectarstock, iaplicstock, cae, deletedon) VALUES (%1, %2, 1, %3, %4, %5, "
                 "%6, %7, %7, %8, 0, %9, %10, 0, %11, 'EFE', %12, %13, %14, %15, %16)")
                 .arg(QuotedStr(id), QuotedStr(kIdEmpresa), QuotedStr(C.Proveedor), QuotedStr(C.Tipo),
                      QString::number(C.PV), QString::number(C.Numero), FechaAISOUTCSQL(fecha),
                      FormatearNumeroSQL(C.Neto), FormatearNumeroSQL(C.Impuestos))
                 .arg(FormatearNumeroSQL(C.Bruto), QuotedStr(C.Cond), QuotedStr(C.Anulado), QuotedStr(C.AfectarStock),
                      QString::number(C.Aplic), C.CAE.isEmpty() ? QStringLiteral("NULL") : QuotedStr(C.CAE),
                      C.Borrada ? FechaAISOUTCSQL(fecha) : QStringLiteral("NULL")));
    int linea = 0;
    // Lines are numbered from 1 in the order given. The line total is quantity by unit price, with
    // the tax already inside the price: 2 at 121 make 242, of which 42 are tax.
    for (const auto& [codigo, cantidad, precio, impuestos] : Items)
      Ejecutar(QStringLiteral(
                   "INSERT INTO Comprasitems (id, idcompra, idempresa, idsucursal, idnumlinea, iddeposito, "
                   "idproducto, rcantidad, rpreciou, rimpuestos, rtotal, sconcepto) VALUES (%1, %2, %3, 1, %4, 1, "
                   "%5, %6, %7, %8, %9, NULL)")
                   .arg(QuotedStr(CrearGUID()), QuotedStr(id), QuotedStr(kIdEmpresa), QString::number(++linea),
                        QuotedStr(IdProducto(QString::fromLatin1(codigo))), FormatearNumeroSQL(cantidad),
                        FormatearNumeroSQL(precio), FormatearNumeroSQL(impuestos),
                        FormatearNumeroSQL(cantidad * precio)));
    return id;
  }
  // A payment of the purchase in an old box of another point of sale.
  void Pagar(const QString& IdCompra, double Importe, const QString& Tipo = QStringLiteral("PAGO PROVEEDOR")) {
    // Callers pass a negative amount, since a payment takes money out. The box and the point of
    // sale are set apart from the fixture's open box so that a reversal can be seen to land in the
    // open one and not in the box that paid.
    Ejecutar(QStringLiteral("INSERT INTO Movcaja (id, idempresa, idpv, idcaja, fmovimiento, rimporte, scondpago, "
                            "bmovimientoauto, stipomovcaja, idtipomovcaja, idcompra, banulado) VALUES (%1, %2, 4, "
                            "'caja-vieja', %3, %4, 'EFE', 'T', %5, '1', %6, 'F')")
                 .arg(QuotedStr(CrearGUID()), QuotedStr(kIdEmpresa), FechaAISOUTCSQL(AhoraFH()),
                      FormatearNumeroSQL(Importe), QuotedStr(Tipo), QuotedStr(IdCompra)));
  }

  // Today only, with the other filters left as the structure sets them, so a case changes just
  // what it tests.
  TFiltroCompras Filtro() {
    TFiltroCompras f;
    f.Desde = f.Hasta = AhoraFH().Fecha();
    return f;
  }
  // Returns through Destino because ASSERT needs a void function. Callers still go on after a
  // failure here, with whatever the table holds.
  void Listar(const TFiltroCompras& F, TMemTable& Destino) {
    QString error;
    ASSERT_TRUE(CargarQueryDesdeFS(SentenciaListaCompras(F), Destino, &error)) << error.toStdString();
  }
  QStringList Ids(const TFiltroCompras& F) {
    TMemTable t;
    Listar(F, t);
    QStringList ids;
    for (t.First(); !t.Eof(); t.Next()) ids << t.FieldByName(QStringLiteral("id")).AsString();
    return ids;
  }
  // An id that isn't stored gives an empty map, so the checks on it fail by value instead of
  // reading past the end of a list.
  QVariantMap Compra(const QString& Id) {
    return Filas(QStringLiteral("SELECT * FROM Compras WHERE id=") + QuotedStr(Id)).value(0);
  }
  // Sorted by amount, so payments, being negative, come before their reversals: -30, -20, 20, 30.
  // Several tests pick movements by position and depend on this order.
  QList<QVariantMap> Movimientos(const QString& IdCompra) {
    return Filas(QStringLiteral("SELECT * FROM MovCaja WHERE idcompra=") + QuotedStr(IdCompra) +
                 QStringLiteral(" ORDER BY rimporte"));
  }
  QString CajaAbierta() {
    return Valor(QStringLiteral("SELECT id FROM Cajas WHERE fcierre IS NULL AND idpv=%1").arg(kPuntoVenta)).toString();
  }
  // What must not part: the purchase rows, their items, the movements and the two products' stock.
  QString Huella() {
    QStringList h;
    // Ordered by id so that two calls on the same data give the same string.
    for (const QVariantMap& f : Filas(QStringLiteral("SELECT id, banulado, rtotbruto FROM Compras ORDER BY id")))
      h << f.value("id").toString() + f.value("banulado").toString() + f.value("rtotbruto").toString();
    h << QString::number(Contar(QStringLiteral("Comprasitems"))) << QString::number(Contar(QStringLiteral("Movcaja")));
    // This is the stock in the file. The copy in memory isn't part of the string and has to be
    // compared separately.
    for (const char* p : {"1001", "1003"}) h << QString::number(StockEnArchivo(QLatin1String(p)));
    return h.join(QLatin1Char('|'));
  }
};

// --- The list ----------------------------------------------------------------------------------

TEST_F(ComprasTab, ElListadoFiltraPorFechasEstadoCondicionYBusqueda) {
  const QString ccb = Registrar({});
  // Differs from the first purchase in type, number, condition and supplier, so every filter below
  // can tell the two apart.
  const QString pdc = Registrar(Con([](TCompra& c) {
    c.Tipo = QStringLiteral("PDC");
    c.Numero = 7;
    c.Cond = QStringLiteral("CRE");
    c.Proveedor = kOtroProveedor;
  }));
  const QString anulada = Registrar(Con([](TCompra& c) {
    c.Numero = 121;
    c.Anulado = QStringLiteral("T");
  }));
  // Three days old: outside today's range, and found only when the start date is moved back.
  const QString vieja = Registrar(Con([](TCompra& c) {
    c.Numero = 122;
    c.Fecha = AhoraFH().SumarDias(-3);
  }));
  (void)Registrar(Con([](TCompra& c) {
    // A row marked as deleted. It falls within today, yet no case expects it.
    c.Numero = 123;
    c.Borrada = true;
  }));
  // A purchase without a mark or a condition is neither cancelled nor a cash one.
  Ejecutar(QStringLiteral("UPDATE Compras SET banulado=NULL WHERE id=") + QuotedStr(pdc));

  // Each case changes a fresh filter and names the purchases it should leave. In Estado, 0 asks
  // for the cancelled ones and 1 for the rest; in Condicion, 0 is cash and 1 is credit.
  struct TCaso {
    const char* nombre;
    std::function<void(TFiltroCompras&)> ajuste;
    QStringList esperadas;
  };
  const std::vector<TCaso> casos = {
      {"hoy", [](TFiltroCompras&) {}, {ccb, pdc, anulada}},
      {"desde hace tres días", [](TFiltroCompras& f) { f.Desde = f.Desde.addDays(-3); }, {ccb, pdc, anulada, vieja}},
      {"anuladas", [](TFiltroCompras& f) { f.Estado = 0; }, {anulada}},
      {"no anuladas", [](TFiltroCompras& f) { f.Estado = 1; }, {ccb, pdc}},
      {"contado", [](TFiltroCompras& f) { f.Condicion = 0; }, {ccb, anulada}},
      {"credito", [](TFiltroCompras& f) { f.Condicion = 1; }, {pdc}},
      // Before any title click the search goes on the supplier, quote and all.
      {"proveedor con apóstrofo",
       [](TFiltroCompras& f) { f.TextoBuscar = QStringLiteral("D'Angelo"); },
       {ccb, anulada}},
      {"columna elegida",
       [](TFiltroCompras& f) {
         f.CampoBuscar = QStringLiteral("idTipoDoc");
         // Part of the type is enough: PD finds the PDC.
         f.TextoBuscar = QStringLiteral("PD");
       },
       {pdc}},
      {"comprobante como se lista",
       [](TFiltroCompras& f) {
         // This column is built by the list from two numbers, the point of sale padded to four
         // digits and the number to eight, so 5 and 121 are searched for as 0005-00000121.
         f.CampoBuscar = QStringLiteral("Comprobante");
         f.TextoBuscar = QStringLiteral("0005-00000121");
       },
       {anulada}},
      // A field name that is not a listed column is not pasted into the statement.
      {"columna ajena",
       [](TFiltroCompras& f) {
         // An unknown column falls back to the supplier, so NORTE finds only that supplier's
         // purchase. Pasted into the condition, this text would have opened it to other rows.
         f.CampoBuscar = QStringLiteral("1=1) OR (1");
         f.TextoBuscar = QStringLiteral("NORTE");
       },
       {pdc}},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TFiltroCompras f = Filtro();
    c.ajuste(f);
    QStringList ids = Ids(f);
    QStringList esperadas = c.esperadas;
    // The ids are random, so both lists are sorted and the comparison is about which rows came
    // back, not their order.
    ids.sort();
    esperadas.sort();
    EXPECT_EQ(ids, esperadas);
  }
}

TEST_F(ComprasTab, LaNotaDeCreditoSeListaNegativaYSinElComandoDeDevolucion) {
  const QString nota = Registrar(Con([](TCompra& c) {
    c.Tipo = QStringLiteral("CNB");
    // The amounts are stored positive here too. It is this sign that makes the list show them as
    // -121 and -100.
    c.Aplic = -1;
    c.CAE = QStringLiteral("71234567890123");
  }));
  const QString ccb = Registrar(Con([](TCompra& c) { c.Numero = 121; }));
  TMemTable t;
  Listar(Filtro(), t);
  ASSERT_TRUE(t.Locate(QStringLiteral("id"), nota));
  EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("rTotBruto")).AsFloat(), -121);
  EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("rTotNeto")).AsFloat(), -100);
  EXPECT_EQ(t.FieldByName(QStringLiteral("Comprobante")).AsString(), QStringLiteral("0005-00000120"));
  EXPECT_EQ(t.FieldByName(QStringLiteral("sRazonSocial")).AsString(), QStringLiteral("D'ANGELO HNOS"));
  EXPECT_EQ(t.FieldByName(QStringLiteral("ImpresionCAE")).AsString(), QStringLiteral("ERROR000571234567890123"));
  // The row is read from where the table's cursor stands, so Locate has to come first.
  TComandosFilaCompra c = ComandosFilaCompra(FilaCompraActual(t));
  EXPECT_TRUE(c.Anular);
  EXPECT_TRUE(c.Exportar);
  // A credit note can be cancelled and exported, but not credited in turn.
  EXPECT_FALSE(c.GenerarNC);

  ASSERT_TRUE(t.Locate(QStringLiteral("id"), ccb));
  // Without a stored CAE the printed form is null, not a text with an empty end.
  EXPECT_TRUE(t.FieldByName(QStringLiteral("ImpresionCAE")).IsNull());
  c = ComandosFilaCompra(FilaCompraActual(t));
  EXPECT_TRUE(c.Anular && c.Exportar && c.GenerarNC);
  // A cancelled purchase is not cancelled again; an empty list offers nothing.
  c = ComandosFilaCompra({ccb, QStringLiteral("CCB"), QStringLiteral("t")});
  EXPECT_FALSE(c.Anular);
  c = ComandosFilaCompra({});
  EXPECT_FALSE(c.Anular || c.Exportar || c.GenerarNC);
  EXPECT_EQ(CamposExportarCompras().size(), 10);
  EXPECT_EQ(CamposExportarComprasItems().size(), 5);
}

TEST_F(ComprasTab, LosItemsDeUnaCCAMuestranElPrecioSinImpuestoYLosPagosLosDeLaCompra) {
  // The two purchases carry the same item and differ in type, so any difference in the price shown
  // comes from the type alone.
  const QString cca = Registrar(Con([](TCompra& c) { c.Tipo = QStringLiteral("CCA"); }), {{"1003", 2, 121, 42}});
  const QString ccb = Registrar(Con([](TCompra& c) { c.Numero = 121; }), {{"1003", 2, 121, 42}});
  Pagar(cca, -242);
  for (const auto& [id, tipo, precio] : {std::tuple{cca, "CCA", 100.0}, std::tuple{ccb, "CCB", 121.0}}) {
    SCOPED_TRACE(tipo);
    TMemTable items;
    ASSERT_TRUE(CargarQueryDesdeFS(SentenciaItemsCompra(id, QLatin1String(tipo)), items));
    ASSERT_EQ(items.RecordCount(), 1);
    // For a CCA the line's tax is spread over its units and taken off: 121 - 42 / 2 = 100. The CCB
    // shows the stored 121.
    EXPECT_DOUBLE_EQ(items.FieldByName(QStringLiteral("rPrecioU")).AsFloat(), precio);
    EXPECT_EQ(items.FieldByName(QStringLiteral("sProducto")).AsString(), QStringLiteral("PAN"));
    EXPECT_EQ(items.FieldByName(QStringLiteral("sCodProducto")).AsString(), QStringLiteral("1003"));
  }
  TMemTable pagos;
  ASSERT_TRUE(CargarQueryDesdeFS(SentenciaPagosCompra(cca), pagos));
  ASSERT_EQ(pagos.RecordCount(), 1);
  EXPECT_DOUBLE_EQ(pagos.FieldByName(QStringLiteral("rImporte")).AsFloat(), -242);
  // Loading into the same table replaces its rows, so the other purchase's payment doesn't remain.
  ASSERT_TRUE(CargarQueryDesdeFS(SentenciaPagosCompra(ccb), pagos));
  EXPECT_EQ(pagos.RecordCount(), 0);
}

// --- Cancelling ---------------------------------------------------------------------------------

TEST_F(ComprasTab, AnularDevuelveElStockTraidoYRevierteCadaPagoEnLaCajaAbierta) {
  const double antes = StockEnArchivo(QStringLiteral("1003"));
  // Product 1003 is on two lines, so its return has to add them up: 2 + 3 = 5. Handling only one
  // of the lines would show as a difference of 2 or 3.
  const QString compra = Registrar({}, {{"1003", 2, 10, 0}, {"1003", 3, 10, 0}, {"1001", 1, 10, 0}});
  Pagar(compra, -30, QStringLiteral("PAGO"));
  Pagar(compra, -20, QStringLiteral("OTRO PAGO"));
  // The window's products may be filtered by a search: the cancellation finds its rows anyway.
  Productos.SetFilter(QStringLiteral("sCodProducto = '1001'"));
  // With the filter on, 1003 can't be seen in the memory table, yet its stock there must change
  // just as it does in the file.
  Productos.SetFiltered(true);

  const TResultadoCompra r = AnularCompraGuardada(compra, kLogin, &Productos);
  ASSERT_TRUE(r.Hecho) << r.Error.toStdString();
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1003")), antes - 5);
  EXPECT_DOUBLE_EQ(StockEnMemoria(QStringLiteral("1003")), antes - 5);
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1001")), 99);
  const QVariantMap c = Compra(compra);
  EXPECT_EQ(c.value("banulado").toString(), QStringLiteral("T"));
  EXPECT_EQ(c.value("soperadoranulacion").toString(), kLogin);
  EXPECT_EQ(c.value("soperadormodificacion").toString(), kLogin);
  EXPECT_FALSE(c.value("fanulacion").toString().isEmpty());
  // A null updatedon marks the row as waiting for upload, so a cancellation must leave it empty or
  // the change would stay on this machine.
  EXPECT_TRUE(c.value("updatedon").isNull());
  // A cancelled purchase keeps its row but no amounts.
  for (const char* total : {"rtotneto", "rtotimpuestos", "rtotdescuento", "rtotbruto"})
    EXPECT_DOUBLE_EQ(c.value(total).toDouble(), 0) << total;

  const QList<QVariantMap> m = Movimientos(compra);
  // The two payments stay as they were and each gets a reversal of its own; they aren't merged
  // into one movement of 50.
  ASSERT_EQ(m.size(), 4);
  const QString caja = CajaAbierta();
  ASSERT_FALSE(caja.isEmpty());
  QStringList tipos;
  // The first two are the negative payments, so from the third on these are the reversals.
  for (const QVariantMap& f : m.mid(2)) {
    tipos << f.value("stipomovcaja").toString();
    // The payment was made from another box, but the money comes back into the one open now.
    EXPECT_EQ(f.value("idcaja").toString(), caja);
    EXPECT_EQ(f.value("idpv").toInt(), 4);  // copied
    EXPECT_EQ(f.value("soperadorcreacion").toString(), QStringLiteral("supervisor"));
    EXPECT_EQ(f.value("bmovimientoauto").toString(), QStringLiteral("T"));
    EXPECT_EQ(f.value("banulado").toString(), QStringLiteral("F"));
    EXPECT_EQ(f.value("idempresa").toString(), kIdEmpresa);
    // The length of a GUID written with hyphens and without braces.
    EXPECT_EQ(f.value("id").toString().size(), 36);
  }
  tipos.sort();
  // The prefix is joined to the payment's own kind with no space between. The list was sorted, so
  // OTRO PAGO comes first.
  EXPECT_EQ(tipos, (QStringList{QStringLiteral("ANULACION COMPRAOTRO PAGO"), QStringLiteral("ANULACION COMPRAPAGO")}));
  EXPECT_DOUBLE_EQ(m[2].value("rimporte").toDouble() + m[3].value("rimporte").toDouble(), 50);

  // A stale list asks again: refused, nothing more written.
  const QString huella = Huella();
  // The refusal reads as written, accents and all.
  EXPECT_EQ(AnularCompraGuardada(compra, kLogin, &Productos).Error, QStringLiteral("El comprobante ya está anulado."));
  EXPECT_EQ(Huella(), huella);
}

TEST_F(ComprasTab, AnularSoloDevuelveElStockQueLaCompraMovio) {
  const double antes = StockEnArchivo(QStringLiteral("1003"));
  struct TCaso {
    const char* nombre;
    TCompra compra;
    // What the cancellation should add to the stock of 1003, in units.
    double cambio;
  };
  const std::vector<TCaso> casos = {
      {"sin afectar stock", Con([](TCompra& c) { c.AfectarStock = QStringLiteral("F"); }), 0},
      {"nota de crédito de 2", Con([](TCompra& c) {
         // The credit note had sent its 2 units out, so cancelling it brings them back. A purchase
         // goes the other way.
         c.Tipo = QStringLiteral("CNB");
         c.Numero = 8;
         c.Aplic = -1;
       }),
       +2},
  };
  // Both cases work on the same product, so the expected stock runs on from one to the next: no
  // change, then 2 more.
  double esperado = antes;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QString id = Registrar(c.compra, {{"1003", 2, 10, 0}});
    const TResultadoCompra r = AnularCompraGuardada(id, kLogin, &Productos);
    ASSERT_TRUE(r.Hecho) << r.Error.toStdString();
    esperado += c.cambio;
    EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1003")), esperado);
    EXPECT_DOUBLE_EQ(StockEnMemoria(QStringLiteral("1003")), esperado);
  }
  // An id that isn't stored is refused with a message of its own.
  EXPECT_EQ(AnularCompraGuardada(CrearGUID(), kLogin, &Productos).Error, QStringLiteral("No se encontró la compra."));
}

// --- The credit note ----------------------------------------------------------------------------

TEST_F(ComprasTab, LaNotaDeCreditoCopiaLaCompraDevuelveElStockYElEfectivoConSuPropioId) {
  const double antes = StockEnArchivo(QStringLiteral("1003"));
  const QString compra = Registrar({}, {{"1003", 4, 25, 21}, {"1001", 1, 21, 0}});
  // The payment is 500 while the purchase's total is 121, so the reversal can be seen to follow
  // the cash that was really moved and not the total.
  Pagar(compra, -500, QStringLiteral("PAGO"));
  const TResultadoCompra r = GenerarNotaCreditoCompra(compra, kLogin, &Productos);
  ASSERT_TRUE(r.Hecho) << r.Error.toStdString();
  ASSERT_FALSE(r.IdNotaCredito.isEmpty());

  const QVariantMap o = Compra(compra), n = Compra(r.IdNotaCredito);
  EXPECT_EQ(n.value("idtipodoc").toString(), QStringLiteral("CNB"));
  EXPECT_EQ(n.value("iaplicstock").toInt(), -1);
  // The credit note repeats the purchase's number, date and amounts, all with their original sign.
  // Only the stock direction says that it goes the other way.
  for (const char* c : {"idpv", "idnumdoc", "idproveedor", "idempresa", "idsucursal", "rtotneto", "rtotimpuestos",
                        "rtotbruto", "rtotsaldo", "scondventa", "scondpago", "bafectarstock", "fdocumento"})
    EXPECT_EQ(n.value(c), o.value(c)) << c;
  EXPECT_EQ(n.value("banulado").toString(), QStringLiteral("F"));
  EXPECT_EQ(n.value("bconfirmado").toString(), QStringLiteral("F"));
  EXPECT_EQ(n.value("soperadorcreacion").toString(), QStringLiteral("supervisor"));
  EXPECT_TRUE(n.value("cae").isNull());
  EXPECT_TRUE(n.value("updatedon").isNull());  // waits for the upload
  // Crediting a purchase doesn't cancel it; the two documents stand side by side.
  EXPECT_EQ(Compra(compra).value("banulado").toString(), QStringLiteral("F"));

  const QList<QVariantMap> items = Filas(QStringLiteral("SELECT * FROM Comprasitems WHERE idcompra=") +
                                         QuotedStr(r.IdNotaCredito) + QStringLiteral(" ORDER BY idnumlinea"));
  ASSERT_EQ(items.size(), 2);
  // The quantity is copied as a positive 4, since the direction is kept in the heading and not in
  // the items.
  EXPECT_DOUBLE_EQ(items[0].value("rcantidad").toDouble(), 4);
  EXPECT_DOUBLE_EQ(items[0].value("rimpuestos").toDouble(), 21);
  EXPECT_EQ(items[1].value("idnumlinea").toInt(), 2);
  // The 4 units bought go back to the supplier, in the file and in memory alike.
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1003")), antes - 4);
  EXPECT_DOUBLE_EQ(StockEnMemoria(QStringLiteral("1003")), antes - 4);

  // The reversal is the credit note's cash; the purchase keeps its own payment alone.
  ASSERT_EQ(Movimientos(compra).size(), 1);
  QList<QVariantMap> m = Movimientos(r.IdNotaCredito);
  ASSERT_EQ(m.size(), 1);
  EXPECT_DOUBLE_EQ(m[0].value("rimporte").toDouble(), 500);
  // This kind reads differently from the one a cancellation writes, which begins with ANULACION
  // COMPRA.
  EXPECT_EQ(m[0].value("stipomovcaja").toString(), QStringLiteral("ANULACION PAGO"));
  EXPECT_EQ(m[0].value("soperadorcreacion").toString(), kLogin);
  EXPECT_EQ(m[0].value("idcaja").toString(), CajaAbierta());

  // The listed credit note reads negative.
  TMemTable t;
  Listar(Filtro(), t);
  ASSERT_TRUE(t.Locate(QStringLiteral("id"), r.IdNotaCredito));
  EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("rTotBruto")).AsFloat(), -121);

  // Once credited: a second credit note and the purchase's cancellation are refused.
  const QString huella = Huella();
  // Three refusals, each with its own message: a second credit note, cancelling a purchase that
  // has been credited, and crediting a credit note. Letting any of them through would return the
  // same goods or cash twice.
  EXPECT_EQ(GenerarNotaCreditoCompra(compra, kLogin, &Productos).Error, QString::fromUtf8(kCompraYaAcreditada));
  EXPECT_EQ(AnularCompraGuardada(compra, kLogin, &Productos).Error, QString::fromUtf8(kCompraConNotaCredito));
  EXPECT_EQ(GenerarNotaCreditoCompra(r.IdNotaCredito, kLogin, &Productos).Error,
            QString::fromUtf8(kCompraEsNotaCredito));
  EXPECT_EQ(Huella(), huella);

  // Cancelling the credit note gives its cash and stock back; then the purchase cancels once.
  ASSERT_TRUE(AnularCompraGuardada(r.IdNotaCredito, kLogin, &Productos).Hecho);
  m = Movimientos(r.IdNotaCredito);
  ASSERT_EQ(m.size(), 2);
  // The credit note's own 500 and its reversal of -500 cancel out; the negative one is first
  // because of the order by amount.
  EXPECT_DOUBLE_EQ(m[0].value("rimporte").toDouble(), -500);
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1003")), antes);
  EXPECT_DOUBLE_EQ(StockEnMemoria(QStringLiteral("1003")), antes);
  const TResultadoCompra a = AnularCompraGuardada(compra, kLogin, &Productos);
  ASSERT_TRUE(a.Hecho) << a.Error.toStdString();
  m = Movimientos(compra);
  ASSERT_EQ(m.size(), 2);
  EXPECT_DOUBLE_EQ(m[1].value("rimporte").toDouble(), 500);
  // Through the credit note, its cancellation and the purchase's cancellation, the 4 units end up
  // returned just once: antes - 4, then antes, then antes - 4.
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1003")), antes - 4);
  // A cancelled purchase can't be credited either, and the reason given is the cancellation.
  EXPECT_EQ(GenerarNotaCreditoCompra(compra, kLogin, &Productos).Error, QString::fromUtf8(kNotaCreditoCompraAnulada));
}

TEST_F(ComprasTab, ElTipoDeLaNotaDeCreditoYElStockSegunLaCompra) {
  // Each purchase type has its own credit type, except RMC, which maps to itself.
  const std::pair<const char*, const char*> tipos[] = {{"CCA", "CNA"}, {"CCB", "CNB"}, {"CCC", "CNC"},
                                                       {"CCD", "CND"}, {"PDC", "PSC"}, {"RMC", "RMC"}};
  for (const auto& [compra, nota] : tipos) EXPECT_EQ(TipoNotaCreditoCompra(QLatin1String(compra)), QLatin1String(nota));

  const double antes = StockEnArchivo(QStringLiteral("1003"));
  const QString pdc = Registrar(Con([](TCompra& c) {
                                  c.Tipo = QStringLiteral("PDC");
                                  c.Numero = 1;
                                  // This purchase never moved stock, so its credit note has to
                                  // leave the stock alone, even with 4 units on its line.
                                  c.AfectarStock = QStringLiteral("F");
                                }),
                                {{"1003", 4, 10, 0}});
  const TResultadoCompra r = GenerarNotaCreditoCompra(pdc, kLogin, &Productos);
  ASSERT_TRUE(r.Hecho) << r.Error.toStdString();
  EXPECT_EQ(Compra(r.IdNotaCredito).value("idtipodoc").toString(), QStringLiteral("PSC"));
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1003")), antes);
  EXPECT_DOUBLE_EQ(StockEnMemoria(QStringLiteral("1003")), antes);

  // A delivery note keeps its type: its credit note is told apart by the stock sign, so it is
  // credited once.
  const QString rmc = Registrar(Con([](TCompra& c) {
                                  c.Tipo = QStringLiteral("RMC");
                                  c.Numero = 2;
                                }),
                                {{"1003", 1, 10, 0}});
  const TResultadoCompra n = GenerarNotaCreditoCompra(rmc, kLogin, &Productos);
  ASSERT_TRUE(n.Hecho) << n.Error.toStdString();
  EXPECT_EQ(Compra(n.IdNotaCredito).value("idtipodoc").toString(), QStringLiteral("RMC"));
  // Both documents are RMC with the same number, so looking for a credit type would find none. The
  // stock sign of -1 is what shows that this purchase has already been credited.
  EXPECT_EQ(GenerarNotaCreditoCompra(rmc, kLogin, &Productos).Error, QString::fromUtf8(kCompraYaAcreditada));
}

// --- Never half-stored -------------------------------------------------------------------------

TEST_F(ComprasTab, UnFalloEnCualquierEscrituraNoDejaNadaAMedias) {
  using TObra = std::function<TResultadoCompra(const QString&)>;
  // Both operations take a purchase's id and give the same kind of result, so a single loop can
  // try the two.
  const std::pair<const char*, TObra> obras[] = {
      {"anular", [this](const QString& Id) { return AnularCompraGuardada(Id, kLogin, &Productos); }},
      {"nota de crédito", [this](const QString& Id) { return GenerarNotaCreditoCompra(Id, kLogin, &Productos); }},
  };
  // Raised before each use, so the purchases are 201 and 202 and the first one's document can't be
  // taken for the second's.
  qint64 numero = 200;
  for (const auto& [nombre, obra] : obras) {
    SCOPED_TRACE(nombre);
    const QString compra =
        Registrar(Con([&numero](TCompra& c) { c.Numero = ++numero; }), {{"1003", 2, 10, 0}, {"1001", 1, 10, 0}});
    Pagar(compra, -30);
    // The box is open already, so every write counted is the work's own.
    (void)ObtenerIdCajaAbierta();
    bool hecho = false;
    // Fails the first write, then the second, and so on, until a run gets through because it has
    // fewer writes than n. The limit of 20 keeps the loop from running on if the operation never
    // succeeds.
    for (int n = 1; n < 20 && !hecho; ++n) {
      SCOPED_TRACE(n);
      const QString antes = Huella();
      const double memoria = StockEnMemoria(QStringLiteral("1003"));
      PruebasSQL::ArmarFalloEscritura(n);
      const TResultadoCompra r = obra(compra);
      // Disarmed at once, so that a fault that didn't go off can't strike a later write.
      PruebasSQL::DesarmarFalloEscritura();
      hecho = r.Hecho;
      if (hecho) break;
      EXPECT_FALSE(r.Error.isEmpty());
      // The same purchase is tried again on the next turn, which works only if the failed one left
      // no trace, neither a mark, a movement nor a change of stock.
      EXPECT_EQ(Huella(), antes);
      // The stock in memory isn't covered by a database rollback, so it must not have changed
      // before the writes were sure.
      EXPECT_DOUBLE_EQ(StockEnMemoria(QStringLiteral("1003")), memoria);
    }
    // Getting here means that every write of the operation was made to fail once and that it then
    // completed on the same purchase.
    ASSERT_TRUE(hecho);
    EXPECT_DOUBLE_EQ(StockEnMemoria(QStringLiteral("1003")), StockEnArchivo(QStringLiteral("1003")));
  }
}

}  // namespace
