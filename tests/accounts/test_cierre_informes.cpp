// The closing's reports against the fixture's box, and the stock and delivery tabs.
#include "data/globales_esquema.h"
#include "data/globales_stock.h"
#include "data/globales_textos.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/cierre_prueba.h"
#include "tests/support/impresoras_prueba.h"


namespace {

// Checks the closing's reports, stock list and delivery list by adding rows to the fixture's box
// and reading back the in-memory tables they fill. The fixture adds one favourite family and
// refreshes the totals, and each test then writes the sales, lines or people its report needs.
// Reports share a single table, so showing one replaces the rows of the one before. Printing works
// on whatever was shown last, which is why tests show a report or list first and then print it,
// including the empty cases that must end in a warning.
const QString kFamilia = QStringLiteral("44444444-0000-0000-0000-000000000001");

class CierreInformes : public EntornoCierre {
protected:
  void SetUp() override {
    EntornoCierre::SetUp();
    if (HasFatalFailure()) return;
    // The family is active and marked as favourite. QuotedStr supplies the quotes, so the
    // placeholders stand bare in the statement.
    Ejecutar(QStringLiteral("INSERT INTO Familias (id, idempresa, sfamilia, bactivo, bfavorito) VALUES (%1, %2, 'BEBIDAS', "
                            "'T', 'T')")
                 .arg(QuotedStr(kFamilia), QuotedStr(kIdEmpresa)));
    ASSERT_NO_THROW(cierre->ActualizarTotales());
  }
  // Adds one line of quantity 1 without discounts or promotions. Neto stays 0 unless a test is
  // about VAT.
  void Item(const QString& IdVenta, const QString& Codigo, double Total, double Neto = 0, double Iva = 21) {
    Ejecutar(QStringLiteral("INSERT INTO VentasItems (id, idventa, idempresa, idproducto, rcantidad, rtotal, rneto, "
                            "rdescuentos, rpromociones, rporciva) VALUES (%1, %2, %3, %4, 1, %5, %6, 0, 0, %7)")
                 .arg(QuotedStr(CrearGUID()), QuotedStr(IdVenta), QuotedStr(kIdEmpresa), QuotedStr(IdProducto(Codigo)),
                      FormatearNumeroSQL(Total), FormatearNumeroSQL(Neto), FormatearNumeroSQL(Iva)));
  }
  // The report's rows as name -> (count, total).
  QMap<QString, QPair<double, double>> Informe(int Indice) {
    // Keyed by name, so the report's order is lost and a repeated name would keep its last row.
    // Checks on order read the table itself.
    QMap<QString, QPair<double, double>> filas;
    // EXPECT and not ASSERT, because a fatal assertion can be used only in functions that return
    // void.
    EXPECT_NO_THROW(cierre->MostrarInforme(Indice));
    TMemTable& t = cierre->Informe;
    for (int f = 0; f < t.RecordCount(); ++f)
      filas.insert(t.ValorEnFila(f, t.IndiceCampo(QStringLiteral("Nombre"))).toString(),
                   {t.ValorEnFila(f, t.IndiceCampo(QStringLiteral("Cantidad"))).toDouble(),
                    t.ValorEnFila(f, t.IndiceCampo(QStringLiteral("Total"))).toDouble()});
    return filas;
  }
  QString Ultimo(int Indice) {
    cierre->MostrarInforme(Indice);
    TMemTable& t = cierre->Informe;
    // Needs a report with at least one row, as it reads the row at RecordCount() - 1.
    return t.ValorEnFila(t.RecordCount() - 1, t.IndiceCampo(QStringLiteral("Nombre"))).toString();
  }
};

TEST_F(CierreInformes, LosOchoInformesContraLaCaja) {
  for (int i = 0; i < 8; ++i) EXPECT_NO_THROW(cierre->MostrarInforme(i)) << i;
  // Families: a sale of 100 and a return of 30 in the same family give 70 over 2 lines.
  Item(Venta(QStringLiteral("CDO"), 100), QStringLiteral("1001"), 100);
  // The 1 with NCB marks a return; the sales that spell this argument out pass -1. The amount is
  // subtracted, 100 - 30 = 70, but the line still adds to the count.
  Item(Venta(QStringLiteral("CDO"), 30, 1, QStringLiteral("NCB")), QStringLiteral("1002"), 30);
  EXPECT_EQ(Informe(1).value(QStringLiteral("BEBIDAS")), (QPair<double, double>(2, 70)));
  // The query for the A4 print is filled along with the report and must hold as many rows.
  EXPECT_EQ(cierre->sqlqyCierreA4.RecordCount(), cierre->Informe.RecordCount());
  // Sellers: the greater of two names of one code.
  Ejecutar(QStringLiteral("INSERT INTO Vendedores (id, idempresa, scodvendedor, sapellido, snombre, bactivo) VALUES "
                          "('v91', %1, 'V9', 'Alvarez', 'Ana', 'T'), ('v92', %1, 'V9', 'Zapata', 'Juan', 'T')")
               .arg(QuotedStr(kIdEmpresa)));
  // The last two arguments name an extra column and its value as raw SQL, hence the inner quotes.
  Venta(QStringLiteral("CDO"), 40, -1, QStringLiteral("FCB"), QStringLiteral("scodvendedor"), QStringLiteral("'V9'"));
  // Two sellers share the code V9, yet the sale counts once, with 40 and not 80.
  EXPECT_EQ(Informe(3).value(QStringLiteral("V9 - Zapata, Juan")), (QPair<double, double>(1, 40)));
  // VAT: the provisional document out, the credit note in with its sign.
  Item(Venta(QStringLiteral("CDO"), 121), QStringLiteral("1003"), 121, 100);
  Item(Venta(QStringLiteral("CDO"), 24.2, 1, QStringLiteral("NCB")), QStringLiteral("1003"), 24.2, 20);
  Item(Venta(QStringLiteral("CDO"), 50, -1, QStringLiteral("PSP")), QStringLiteral("1003"), 50, 50);
  const auto iva = Informe(6);
  // 100 from the sale less 20 from the credit note. The PSP document's 50 is left out.
  EXPECT_DOUBLE_EQ(iva.value(QStringLiteral("TOTAL NETO IVA 21.0")).second, 80);
  // The tax follows the net: 80 x 0.21 = 16.8. The family lines above, stored with a net of 0, add
  // nothing in spite of their totals.
  EXPECT_DOUBLE_EQ(iva.value(QStringLiteral("IVA 21.0")).second, 16.8);
  // Read from the table because the map has no report order: a net row has to come first.
  EXPECT_EQ(cierre->Informe.ValorEnFila(0, cierre->Informe.IndiceCampo(QStringLiteral("Nombre"))).toString().left(14),
            QStringLiteral("TOTAL NETO IVA"));
  // Media: the cash-out listed under its medium.
  const auto medios = Informe(7);
  EXPECT_EQ(medios.value(QStringLiteral("MERCADO PAGO CASH OUT")), (QPair<double, double>(1, 500)));
  // The sales added above have no payment movement, so this medium keeps the fixture's figures.
  EXPECT_EQ(medios.value(QStringLiteral("EFECTIVO")), (QPair<double, double>(5, 600)));
  // Report 0 ends with the user-defined medium shown, and with "CHEQUES" when none is.
  EXPECT_EQ(Ultimo(0), QStringLiteral("VALE 22"));
  TCierreCaja otra;
  // This object gets the box id but never refreshes its totals, so it has no user-defined medium
  // to show and the list ends earlier.
  otra.idCaja = kIdCaja;
  otra.MostrarInforme(0);
  EXPECT_EQ(otra.Informe.ValorEnFila(otra.Informe.RecordCount() - 1, 0).toString(), QStringLiteral("CHEQUES"));
  // Deleted lines from the box's counters.
  ASSERT_TRUE(SumarVentasEliminadasCaja(2, 35));
  EXPECT_EQ(Informe(5).value(QStringLiteral("LINEAS ELIMINADAS")), (QPair<double, double>(2, 35)));
}

TEST_F(CierreInformes, ElInformeDeMediosListaElAjusteDelCierre) {
  cierre->TotalTipeado(QStringLiteral("1200"));
  Responder({TBoton::Si});
  ASSERT_EQ(cierre->Cerrar({}), TResultadoCierre::Cerrado);
  // The count is 1200 - 1145 = 55 over the balance. The adjustment adds one movement and that
  // amount to the cash row: from 5 and 600 to 6 and 655.
  EXPECT_EQ(Informe(7).value(QStringLiteral("EFECTIVO")), (QPair<double, double>(6, 655)));
}

TEST_F(CierreInformes, UnInformeVacioAvisaYNoImprime) {
  TImpresoraIPPPrueba ipp(QStringLiteral("TermicaInforme"));
  Impresora = ipp.Nombre();
  UsarImpresoraPOS = true;
  // Removes the sales but not the cash movements, so report 2 comes out empty while report 7 still
  // has rows to print.
  Ejecutar(QStringLiteral("DELETE FROM Ventas"));
  cierre->MostrarInforme(2);
  ASSERT_TRUE(cierre->Informe.IsEmpty());
  cierre->ImprimirInformeElegido();
  EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("El informe esta vacio.")});
  cierre->MostrarInforme(7);
  // The question comes up just for a report with rows; the empty one above ended with its warning.
  Responder({TBoton::Si});
  cierre->ImprimirInformeElegido();
  EXPECT_EQ(TextosMostrados().last(), QStringLiteral("¿Desea imprimir el informe?"));
  EXPECT_EQ(ipp.EsperarTrabajos(1).size(), 1);
}

TEST_F(CierreInformes, ElStockPorConjuntoYLaBusqueda) {
  using C = TCierreCaja::TConjuntoStock;
  // "Familia" with no families: nothing recalculated, the list empty.
  TCierreCaja sinFamilias;
  // No totals were refreshed on this object, so it has no families. The condition 1=2 matches no
  // row, even though the id passed in exists.
  EXPECT_EQ(sinFamilias.FiltroRecalculo(C::Familia, kFamilia), QStringLiteral(" WHERE 1=2"));
  EXPECT_EQ(cierre->FiltroRecalculo(C::Familia, kFamilia), FiltroProductosDeFamilia(kFamilia));
  EXPECT_EQ(cierre->FiltroRecalculo(C::FamiliasFavoritas, {}), FiltroFamiliasFavoritas());
  ASSERT_NO_THROW(sinFamilias.MostrarProductos(C::Familia, kFamilia, QStringLiteral("BEBIDAS")));
  EXPECT_TRUE(sinFamilias.sqlqyProductos.IsEmpty());
  // Favourite families on version 24: the list is empty.
  VersionParametros = 24;
  ASSERT_NO_THROW(cierre->MostrarProductos(C::FamiliasFavoritas, {}, {}));
  EXPECT_TRUE(cierre->sqlqyProductos.IsEmpty());
  // Back to a version that lists products, before the family is recalculated.
  VersionParametros = 35;
  // Recalculates the stock and also fills the product list, which is read right after without
  // another call.
  ASSERT_TRUE(cierre->ActualizarStock(C::Familia, kFamilia, QStringLiteral("BEBIDAS")));
  const int todos = cierre->sqlqyProductos.RecordCount();
  // More than 2 products are needed, or the search that leaves 2 would not prove any filtering.
  ASSERT_GT(todos, 2);
  EXPECT_EQ(cierre->sqlqyProductos.FieldByName(QStringLiteral("Familia")).AsString(), QStringLiteral("BEBIDAS"));
  // The filter sequence: no match empties; another text filters the whole list again; a cleared
  // text right after a search that matched nothing stays empty.
  cierre->BuscarProductos(QStringLiteral("zzzz"));
  EXPECT_EQ(cierre->sqlqyProductos.RecordCount(), 0);
  cierre->BuscarProductos(QStringLiteral("COMPONENTE"));
  EXPECT_EQ(cierre->sqlqyProductos.RecordCount(), 2);
  cierre->BuscarProductos(QStringLiteral("zzzz"));
  cierre->BuscarProductos(QString());
  EXPECT_EQ(cierre->sqlqyProductos.RecordCount(), 0);
  // Printing the empty list warns.
  cierre->ImprimirStock();
  EXPECT_EQ(TextosMostrados().last(), QStringLiteral("No hay productos listados."));
}

TEST_F(CierreInformes, ElDeliveryPorRepartidorYSuDetalle) {
  Ejecutar(QStringLiteral("INSERT INTO Delivery (id, idempresa, sapellido, snombre, bactivo) VALUES "
                          "('d1', %1, 'Gomez', 'Ana', 'T'), ('d2', %1, 'Perez', 'Luis', 'T')")
               .arg(QuotedStr(kIdEmpresa)));
  Venta(QStringLiteral("CDO"), 100, -1, QStringLiteral("FCB"), QStringLiteral("iddelivery"), QStringLiteral("'d1'"));
  Venta(QStringLiteral("CDO"), 60, -1, QStringLiteral("FCB"), QStringLiteral("iddelivery"), QStringLiteral("'d2'"));
  const QString anulada =
      Venta(QStringLiteral("CDO"), 25, -1, QStringLiteral("FCB"), QStringLiteral("iddelivery"), QStringLiteral("'d2'"));
  // Annulled after it was stored, so the driver's rows include a sale that no longer stands.
  Ejecutar(QStringLiteral("UPDATE Ventas SET banulado='T' WHERE id=") + QuotedStr(anulada));
  ASSERT_NO_THROW(cierre->MostrarDelivery());
  ASSERT_EQ(cierre->sqlqyDelivery.RecordCount(), 2);
  EXPECT_EQ(cierre->sqlqyDelivery.FieldByName(QStringLiteral("Nombre")).AsString(), QStringLiteral("Gomez Ana"));
  // Showing the drivers also loads the detail of the first one, who has a single sale.
  EXPECT_EQ(cierre->sqlqyDetalleDelivery.RecordCount(), 1);
  cierre->sqlqyDelivery.Next();
  // Moving to another driver does not reload the detail by itself here; the test asks for it after
  // Next().
  ASSERT_NO_THROW(cierre->MostrarDetalleDelivery());
  EXPECT_EQ(cierre->sqlqyDetalleDelivery.RecordCount(), 2);  // the annulled sale is listed
  // 60 + 25: the annulled sale counts in the driver's total as well as in the detail.
  EXPECT_DOUBLE_EQ(cierre->sqlqyDelivery.FieldByName(QStringLiteral("Total")).AsFloat(), 85);
  Ejecutar(QStringLiteral("DELETE FROM Ventas"));
  cierre->MostrarDelivery();
  cierre->ImprimirDeliveryElegido();
  EXPECT_EQ(TextosMostrados().last(), QStringLiteral("El delivery esta vacio."));
}

}  // namespace
