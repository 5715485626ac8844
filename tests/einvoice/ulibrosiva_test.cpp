// The VAT books' statements against a real encrypted database seeded with plain INSERTs: the
// signs of sales and returns, the VAT split by rate (27 % only in the total), the promotions
// lowering the VAT, the internal tax by quantity, the one-day range to 23:59:59.91, the order, the
// CAEA point of sale, every row of the range listed, the older table shapes, and the purchases'
// taxes by name and kind.
#include "einvoice/ulibrosiva.h"
#include "tests/support/libros_iva_prueba.h"

#include "data/globales_estructuras.h"
#include "platform/memtable.h"

namespace {

// Every test seeds rows through the base fixture, loads a book into a TMemTable with one of the
// two loaders below, and reads cells back by row and field name. Rows seeded without a date of
// their own are expected inside the book of kDia.
class LibrosIVA : public EntornoLibrosIVA {
protected:
  const TFechaHora kDia = TFechaHora::Desde(2026, 3, 10);

  // The book of one day, loaded as the window loads it.
  void CargarVentas(TMemTable& t, TFechaHora Desde = {}, TFechaHora Hasta = {}) {
    QString error;
    // A null Desde or Hasta means kDia, so a bare CargarVentas(t) is the one-day book. The ASSERT
    // leaves only this helper, not the test that called it; callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE so that a failed load stops them before they read rows.
    ASSERT_TRUE(CargarIVAVentas(Desde.EsNula() ? kDia : Desde, Hasta.EsNula() ? kDia : Hasta, t, &error)) << error.toStdString();
  }
  void CargarCompras(TMemTable& t) {
    QString error;
    ASSERT_TRUE(CargarIVACompras(kDia, kDia, t, &error)) << error.toStdString();
  }
  static double Num(TMemTable& t, int Fila, const char* Campo) {
    return t.ValorEnFila(Fila, t.IndiceCampo(QLatin1String(Campo))).toDouble();
  }
  static QString Txt(TMemTable& t, int Fila, const char* Campo) {
    return t.ValorEnFila(Fila, t.IndiceCampo(QLatin1String(Campo))).toString();
  }
  static QStringList Campos(TMemTable& t) {
    QStringList c;
    // The names come in column order, so comparing this list checks the position of the fields as
    // well as their presence.
    for (int i = 0; i < t.FieldCount(); ++i) c << t.DefCampo(i).Nombre;
    return c;
  }
};

TEST_F(LibrosIVA, VentasEnPositivoDevolucionesEnNegativoYElIVAPorAlicuota) {
  const QString cliente = Cliente(1, QStringLiteral("ACME SA"));
  TVentaLibro v;
  v.IdCliente = cliente;
  // The header agrees with the four items below: 100 + 200 + 50 + 100 = 450 net, 21 + 21 + 0 + 27
  // = 69 of taxes, 450 + 69 = 519 gross. The 5 and 15 are expected together as 20 in Descuentos.
  v.Numero = 10;
  v.Neto = 450;
  v.Descuento = 5;
  v.Promociones = 15;
  v.Impuestos = 69;
  v.Bruto = 519;
  const QString venta = Venta(v);
  // 21 %, 10.5 %, exempt and 27 %: the last counts only in the total VAT.
  Item(venta, {1, 100, 0, 0, 21, 0, 0});
  // The second value is the amount of the whole line, not of one unit: 10.5 % of 200 is the 21
  // expected in IVA105, whatever the quantity of 2.
  Item(venta, {2, 200, 0, 0, 10.5, 0, 0});
  Item(venta, {1, 50, 0, 0, 0, 0, 0});
  Item(venta, {1, 100, 0, 0, 27, 0, 0});
  TVentaLibro d = v;
  d.Tipo = QStringLiteral("NCB");
  d.Numero = 4;
  // The return is handed over with the same positive amounts as the sale, so the minus signs
  // expected below have to come from the book's statement. Sales mark a return with 1 here; the
  // purchases' test uses -1.
  d.AplicStock = 1;
  const QString devolucion = Venta(d);
  Item(devolucion, {1, 100, 0, 0, 21, 0, 0});
  Item(devolucion, {2, 200, 0, 0, 10.5, 0, 0});
  Item(devolucion, {1, 50, 0, 0, 0, 0, 0});
  Item(devolucion, {1, 100, 0, 0, 27, 0, 0});

  TMemTable t;
  ASSERT_NO_FATAL_FAILURE(CargarVentas(t));
  ASSERT_EQ(t.RecordCount(), 2);
  // FCB before NCB.
  const struct {
    int fila;
    const char* tipo;
    double signo;
  } casos[] = {{0, "FCB", 1}, {1, "NCB", -1}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    EXPECT_EQ(Txt(t, c.fila, "Tipo"), QLatin1String(c.tipo));
    EXPECT_DOUBLE_EQ(Num(t, c.fila, "Neto"), 450 * c.signo);
    EXPECT_DOUBLE_EQ(Num(t, c.fila, "Descuentos"), 20 * c.signo);
    EXPECT_DOUBLE_EQ(Num(t, c.fila, "Impuestos"), 69 * c.signo);
    EXPECT_DOUBLE_EQ(Num(t, c.fila, "Total"), 519 * c.signo);
    // The rate columns add up to 42 and the total to 69; the difference is the 27 % line, which
    // has no column of its own.
    EXPECT_DOUBLE_EQ(Num(t, c.fila, "IVA"), (21 + 21 + 0 + 27) * c.signo);
    EXPECT_DOUBLE_EQ(Num(t, c.fila, "IVA21"), 21 * c.signo);
    EXPECT_DOUBLE_EQ(Num(t, c.fila, "IVA105"), 21 * c.signo);
    // The exempt line of 50 leaves this at 0: the column carries tax, not the amount that was
    // taxed.
    EXPECT_DOUBLE_EQ(Num(t, c.fila, "IVA0"), 0);
    EXPECT_DOUBLE_EQ(Num(t, c.fila, "IIBB"), 0);
    EXPECT_DOUBLE_EQ(Num(t, c.fila, "IInterno"), 0);
    EXPECT_EQ(Txt(t, c.fila, "RazonSocial"), QStringLiteral("ACME SA"));
    EXPECT_EQ(Txt(t, c.fila, "Provincia"), QStringLiteral("Buenos Aires"));
    EXPECT_EQ(Txt(t, c.fila, "Fecha"), QStringLiteral("10/03/2026 12:00:00"));
  }
}

TEST_F(LibrosIVA, PromocionesBajanElIVAYElInternoVaPorCantidad) {
  TVentaLibro v;
  v.IdCliente = Cliente(1, QStringLiteral("ACME SA"));
  const QString venta = Venta(v);
  // 100 less 10 of discount and 20 of promotion at 21 %; IIBB at 3 % over 100 - 10.
  Item(venta, {1, 100, 10, 20, 21, 3, 0});
  // Three units of an internal tax of 10 each.
  Item(venta, {3, 60, 0, 0, 0, 0, 10});
  TMemTable t;
  ASSERT_NO_FATAL_FAILURE(CargarVentas(t));
  ASSERT_EQ(t.RecordCount(), 1);
  // (100 - 10 - 20) x 21 % = 14.7. The comparison allows a tolerance because such decimals have no
  // exact binary form.
  EXPECT_NEAR(Num(t, 0, "IVA"), 14.7, 1e-9);
  EXPECT_NEAR(Num(t, 0, "IVA21"), 14.7, 1e-9);
  // (100 - 10) x 3 % = 2.7; with the promotion also taken off it would be 2.1.
  EXPECT_NEAR(Num(t, 0, "IIBB"), 2.7, 1e-9);
  // 3 units x 10 = 30; the line's amount of 60 plays no part.
  EXPECT_NEAR(Num(t, 0, "IInterno"), 30, 1e-9);
}

TEST_F(LibrosIVA, UnDiaVaDesdeSuComienzoHasta23_59_59_91) {
  const QString cliente = Cliente(1, QStringLiteral("ACME SA"));
  // The cases sit on both edges of the day: the last millisecond of the 9th, the first instant of
  // the 10th, the 10th at .910 of its last second, and half a second into the 11th.
  const struct {
    QString fecha;
    int numero;
    bool listada;
  } casos[] = {
      {Momento(2026, 3, 9, 23, 59, 59, 999), 1, false},
      {Momento(2026, 3, 10, 0, 0, 0, 0), 2, true},
      {Momento(2026, 3, 10, 23, 59, 59, 910), 3, true},
      {Momento(2026, 3, 11, 0, 0, 0, 500), 4, false},
  };
  for (const auto& c : casos) {
    TVentaLibro v;
    v.IdCliente = cliente;
    v.Numero = c.numero;
    v.Fecha = c.fecha;
    Venta(v);
  }
  TMemTable t;
  ASSERT_NO_FATAL_FAILURE(CargarVentas(t));
  QList<int> numeros;
  for (int f = 0; f < t.RecordCount(); ++f) numeros << int(Num(t, f, "Numero"));
  // Type and point of sale are the same, so the higher number comes first.
  EXPECT_EQ(numeros, (QList<int>{3, 2}));
  EXPECT_EQ(Txt(t, 0, "Fecha"), QStringLiteral("10/03/2026 23:59:59"));
  // A range of two days takes both ends.
  ASSERT_NO_FATAL_FAILURE(CargarVentas(t, TFechaHora::Desde(2026, 3, 9), TFechaHora::Desde(2026, 3, 11, 15)));
  // The sale at 23:59:59.999 of the 9th is now inside, since the range runs unbroken to the end of
  // the 11th. The same table is loaded again and holds 4 rows, not 6: a load replaces the earlier
  // rows.
  EXPECT_EQ(t.RecordCount(), 4);
  // The 15:00 of the argument does not count: the end goes to the last second of that day, and the
  // start below to its midnight.
  EXPECT_EQ(FinLibroIVA(TFechaHora::Desde(2026, 3, 10, 15)), FechaAISOUTCSQL(TFechaHora::Desde(2026, 3, 10, 23, 59, 59, 914)));
  EXPECT_EQ(InicioLibroIVA(TFechaHora::Desde(2026, 3, 10, 15)), FechaAISOUTCSQL(TFechaHora::Desde(2026, 3, 10)));
}

TEST_F(LibrosIVA, OrdenComprobantesCAEAYCadaFilaDelRango) {
  const QString cliente = Cliente(1, QStringLiteral("ACME SA"));
  // Both sellers carry the code V1 and this one is deleted. A join that took both would list each
  // sale twice.
  Vendedor(QStringLiteral("V1"), QStringLiteral("VIEJO"), QStringLiteral("BORRADO"), true);
  Vendedor(QStringLiteral("V1"), QStringLiteral("PEREZ"), QStringLiteral("JUAN"));
  // The sales are seeded out of the book's order, so the order checked below cannot come from
  // insertion. A pvcaea of 0 stands for a sale without a CAEA point of sale.
  const struct {
    const char* tipo;
    int pv, pvcaea, numero;
    const char* anulado;
    bool sinCliente;
  } ventas[] = {
      {"FCB", 3, 0, 7, "F", false}, {"FCB", 3, 0, 12, "T", false}, {"FCA", 3, 0, 2, "F", false},
      {"FCB", 1, 0, 99, "F", false}, {"PSP", 3, 0, 1, "F", true},   {"FCB", 3, 8, 20, "F", false},
  };
  for (const auto& x : ventas) {
    TVentaLibro v;
    v.Tipo = QLatin1String(x.tipo);
    v.PV = x.pv;
    v.PVCAEA = x.pvcaea;
    v.Numero = x.numero;
    v.Anulado = QLatin1String(x.anulado);
    v.IdCliente = x.sinCliente ? Id('c', 999) : cliente;  // a customer row that is not there
    v.Vendedor = QStringLiteral("V1");
    v.CAE = QStringLiteral("12345678901234");
    v.CAEFchVto = QStringLiteral("20260320");
    Venta(v);
  }
  // A deleted sale is still a document of the book.
  Ejecutar(QStringLiteral("UPDATE Ventas SET DeletedOn = %1 WHERE idNumDoc = 7").arg(QuotedStr(Momento(2026, 3, 10, 13))));
  TMemTable t;
  ASSERT_NO_FATAL_FAILURE(CargarVentas(t));
  QStringList orden;
  for (int f = 0; f < t.RecordCount(); ++f) orden << Txt(t, f, "Comprobante") + QLatin1Char(' ') + Txt(t, f, "Tipo");
  // By type, point of sale, then number downwards; the CAEA sale under its own point of sale.
  EXPECT_EQ(orden, (QStringList{"0003-00000002 FCA", "0001-00000099 FCB", "0008-00000020 FCB", "0003-00000012 FCB",
                                "0003-00000007 FCB", "0003-00000001 PSP"}));
  // This sale is stored with point of sale 3 and CAEA point of sale 8. It shows 8 but is sorted
  // under 3, which is why number 20 stands before 12 and 7; sorted by the 8 it shows, it would
  // follow them.
  EXPECT_EQ(Num(t, 2, "PV"), 8);
  EXPECT_EQ(Num(t, 2, "idPVCAEA"), 8);
  // The text joins a two-digit document code (06 for FCB, 01 for FCA), the point of sale shown in
  // four digits, the CAE and its due date. PSP has no code and gets ERROR in that place.
  EXPECT_EQ(Txt(t, 2, "ImpresionCAE"), QStringLiteral("06000812345678901234") + QStringLiteral("20260320"));
  EXPECT_EQ(Txt(t, 0, "ImpresionCAE"), QStringLiteral("01000312345678901234") + QStringLiteral("20260320"));
  EXPECT_EQ(Txt(t, 5, "ImpresionCAE"), QStringLiteral("ERROR000312345678901234") + QStringLiteral("20260320"));
  // Row 3 is number 12, the annulled sale: it stays in the book and is only marked.
  EXPECT_EQ(Txt(t, 3, "Anulado"), QStringLiteral("T"));
  EXPECT_TRUE(Txt(t, 5, "RazonSocial").isEmpty());
  // One row per sale, with the seller that holds the code now.
  EXPECT_EQ(Txt(t, 0, "Vendedor"), QStringLiteral("PEREZ, JUAN"));

  // Every column, in the book's order.
  EXPECT_EQ(Campos(t), (QStringList{"Fecha", "Tipo", "PV", "Numero", "Comprobante", "RazonSocial", "CUIT", "ImpresionCAE",
                                    "Domicilio", "Localidad", "CondicionIVA", "Anulado", "CondVenta", "Neto", "Descuentos",
                                    "Impuestos", "Total", "FechaAnulacion", "OperadorAnulacion", "Creacion",
                                    "OperadorCreacion", "Modificacion", "OperadorModificacion", "IVA", "IIBB", "IInterno",
                                    "Vendedor", "Provincia", "IVA21", "IVA105", "IVA0", "idPVCAEA", "fCAEAInformado"}));
  for (const QString& c : CamposExportacionIVAVentas()) EXPECT_GE(t.IndiceCampo(c), 0) << c.toStdString();
}

TEST_F(LibrosIVA, TablasSinColumnasCAEANiImpuestoInterno) {
  TVentaLibro v;
  v.IdCliente = Cliente(1, QStringLiteral("ACME SA"));
  v.PVCAEA = 8;
  const QString venta = Venta(v);
  Item(venta, {3, 100, 0, 0, 21, 0, 10});
  // The columns go after the rows are seeded, so the sale had a CAEA point of sale of 8 and 3 x 10
  // = 30 of internal tax. Without them the book must still load, falling back to point of sale 3
  // and an internal tax of 0.
  for (const char* c : {"idpvcaea", "fcaeainformado"}) Ejecutar(QStringLiteral("ALTER TABLE Ventas DROP COLUMN %1").arg(QLatin1String(c)));
  Ejecutar(QStringLiteral("ALTER TABLE VentasItems DROP COLUMN rvalorimpinterno"));
  TMemTable t;
  ASSERT_NO_FATAL_FAILURE(CargarVentas(t));
  ASSERT_EQ(t.RecordCount(), 1);
  EXPECT_EQ(Num(t, 0, "PV"), 3);
  EXPECT_EQ(Num(t, 0, "idPVCAEA"), 0);
  EXPECT_TRUE(t.ValorEnFila(0, t.IndiceCampo(QStringLiteral("fCAEAInformado"))).isNull());
  EXPECT_DOUBLE_EQ(Num(t, 0, "IInterno"), 0);
  EXPECT_DOUBLE_EQ(Num(t, 0, "IVA"), 21);
}

TEST_F(LibrosIVA, ComprasSumanSusImpuestosPorNombreYPorTipo) {
  const QString proveedor = Proveedor(1, QStringLiteral("DISTRIBUIDORA SUR"));
  // Three branches share the number 1. The book is expected to show Central, the first by name in
  // this company; the "Aaa" one sorts before it but belongs to another. The purchase must not be
  // repeated for each branch either.
  SucursalLibro(1, QStringLiteral("Sucursal Norte"));
  SucursalLibro(1, QStringLiteral("Central"));
  SucursalLibro(1, QStringLiteral("Aaa otra empresa"), kOtraEmpresa);
  const QString iva21 = Impuesto(1, QStringLiteral("IVA 21"), 1);
  const QString iva105 = Impuesto(2, QStringLiteral("iva 10,5"), 1);  // the name read in capitals
  const QString exento = Impuesto(3, QStringLiteral("IVA Exento"), 1);
  const QString dgr = Impuesto(4, QStringLiteral("DGR"), 2);
  const QString interno = Impuesto(5, QStringLiteral("Impuesto Interno"), 3);
  const QString ganancias = Impuesto(6, QStringLiteral("Percepcion Ganancias"), 4);
  const QString municipal = Impuesto(7, QStringLiteral("Percep. Munic."), 6);
  const QString provincial = Impuesto(8, QStringLiteral("Percepcion IIBB CABA"), 5);
  const QString otro = Impuesto(9, QStringLiteral("Tasa Vial"), 7);
  // A tax of another company does not join a row of this one, though its id matches.
  Impuesto(10, QStringLiteral("IVA 21"), 1, kOtraEmpresa);

  TCompraLibro c;
  c.IdProveedor = proveedor;
  c.Numero = 321;
  const QString compra = Compra(c);
  const struct {
    QString impuesto;
    double monto;
  } impuestos[] = {{iva21, 100},      {iva105, 50},     {exento, 1},     {dgr, 20},  {interno, 7},
                   {ganancias, 4},    {municipal, 6},   {provincial, 9}, {otro, 1000}, {iva21, 0.5}};
  for (const auto& i : impuestos) ImpuestoCompra(compra, i.impuesto, i.monto);
  // This is the id of the other company's tax. Joined by id alone, its 5000 would raise the VAT
  // from 151.5 to 5151.5.
  ImpuestoCompra(compra, Id('9', 10), 5000);
  TCompraLibro devolucion = c;
  devolucion.Tipo = QStringLiteral("NCA");
  devolucion.AplicStock = -1;
  devolucion.IdProveedor.clear();
  Compra(devolucion);

  TMemTable t;
  ASSERT_NO_FATAL_FAILURE(CargarCompras(t));
  ASSERT_EQ(t.RecordCount(), 2);
  // Both documents have the number 321 and their order is not what is tested, so the FCA is looked
  // up and 1 - f is the return.
  const int f = Txt(t, 0, "Tipo") == QLatin1String("FCA") ? 0 : 1;
  // 100 + 50 + 1 + 0.5: the exempt tax counts here, and the tax entered twice is summed. The 1000
  // of "Tasa Vial" appears in none of the tax columns.
  EXPECT_DOUBLE_EQ(Num(t, f, "IVA"), 151.5);
  EXPECT_DOUBLE_EQ(Num(t, f, "IIBB"), 20);
  EXPECT_DOUBLE_EQ(Num(t, f, "IINTERNO"), 7);
  EXPECT_DOUBLE_EQ(Num(t, f, "OTROS"), 4);
  EXPECT_DOUBLE_EQ(Num(t, f, "OTROSMUNICIPAL"), 6);
  EXPECT_DOUBLE_EQ(Num(t, f, "OTROSPROVINCIAL"), 9);
  EXPECT_DOUBLE_EQ(Num(t, f, "Neto"), 1000);
  // The total is the document's own, 1000 + 210, and not the net plus the tax rows, which add up
  // to far more.
  EXPECT_DOUBLE_EQ(Num(t, f, "Total"), 1210);
  EXPECT_EQ(Txt(t, f, "Comprobante"), QStringLiteral("0005-00000321"));
  EXPECT_EQ(Txt(t, f, "Sucursal"), QStringLiteral("Central"));
  EXPECT_EQ(Txt(t, f, "RazonSocial"), QStringLiteral("DISTRIBUIDORA SUR"));
  EXPECT_EQ(Txt(t, f, "Confirmado"), QStringLiteral("T"));
  // The return to the supplier: its amounts turned by iAplicStock, its taxes none; listed
  // without its supplier row.
  EXPECT_DOUBLE_EQ(Num(t, 1 - f, "Neto"), -1000);
  EXPECT_DOUBLE_EQ(Num(t, 1 - f, "Impuestos"), -210);
  EXPECT_DOUBLE_EQ(Num(t, 1 - f, "IVA"), 0);
  EXPECT_TRUE(Txt(t, 1 - f, "RazonSocial").isEmpty());

  EXPECT_EQ(Campos(t), (QStringList{"Fecha", "Tipo", "PV", "Numero", "Comprobante", "RazonSocial", "CUIT", "Domicilio",
                                    "Localidad", "CondicionIVA", "Anulado", "CondVenta", "Neto", "Descuentos", "Impuestos",
                                    "Total", "FechaAnulacion", "OperadorAnulacion", "Creacion", "OperadorCreacion",
                                    "Modificacion", "OperadorModificacion", "Confirmado", "FechaConfirmacion",
                                    "OperadorConfirmacion", "Sucursal", "IVA", "IIBB", "IINTERNO", "OTROS",
                                    "OTROSMUNICIPAL", "OTROSPROVINCIAL", "Provincia"}));
  EXPECT_TRUE(CamposExportacionIVACompras().isEmpty());
}

TEST_F(LibrosIVA, UnaSentenciaQueFallaLoDiceYDejaLaTabla) {
  TMemTable t;
  ASSERT_NO_FATAL_FAILURE(CargarVentas(t));
  EXPECT_EQ(t.RecordCount(), 0);
  // An empty book still gets its full set of columns.
  EXPECT_GT(t.FieldCount(), 30);
  Ejecutar(QStringLiteral("DROP TABLE Compras"));
  QString error;
  EXPECT_FALSE(CargarIVACompras(kDia, kDia, t, &error));
  EXPECT_FALSE(error.isEmpty());
  // The purchases' book has no IVA21 column, so finding it at its place in the sales' book shows
  // that the failed load left the table's earlier structure alone.
  EXPECT_EQ(t.IndiceCampo(QStringLiteral("IVA21")), 28);
}

}  // namespace
