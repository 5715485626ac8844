// The recompute of a sale line over the sale fixture: every amount it writes into the line's row,
// for the price modes, rates, taxes, perceptions, rounding and kinds of line.
#include "tests/support/venta_prueba.h"

#include "data/globales_balanza.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_textos.h"

namespace {

Currency M(const char* texto) { return *Currency::DesdeTexto(QString::fromLatin1(texto)); }

struct TCasoRecalculo {
  const char* nombre;
  const char* producto;
  const char* cantidad;
  const char* precio = "0";                        // 0: the list price
  std::function<void()> antes = {};                // program-wide values, before the line
  std::function<void(TRengVentas&)> despues = {};  // the line's own values, then a recompute
  // Expected row: rCantidad, rNeto, rSubtotal, rImpInternos, rNetoInternos, rPercepcionIVA, rIIBB,
  // rRetenciones, rPromociones, rDescuentos, rValorIVA, rImpuestos, rValorImpInterno, rTotal.
  std::vector<const char*> fila;
  const char* rg = nullptr;      // __ValorRG532923; nullptr: left null
  const char* ajuste = nullptr;  // the REDONDEO_FIX line expected; nullptr: none
};

const char* const kColumnas[] = {"rCantidad",      "rNeto",      "rSubtotal",        "rImpInternos", "rNetoInternos",
                                 "rPercepcionIVA", "rIIBB",      "rRetenciones",     "rPromociones", "rDescuentos",
                                 "rValorIVA",      "rImpuestos", "rValorImpInterno", "rTotal"};

class Recalculo : public EntornoVenta {};

}  // namespace

TEST_F(Recalculo, CadaColumnaDelRenglon) {
  // One case a row.
  // clang-format off
  const std::vector<TCasoRecalculo> casos = {
      {"3 x 10.00 al 21 %", "100", "3", "0", {}, {},
       {"3", "24.79", "30", "0", "30", "0", "0", "0", "0", "0", "5.21", "5.21", "0", "30"}, "0.7437"},
      {"7 x 1.00: 7.01 queda en 7.00", "100", "7", "1", {}, {},
       {"7", "5.79", "7", "0", "7", "0", "0", "0", "0", "0", "1.21", "1.21", "0", "7"}, "0.1737",
       "REDONDEO_FIX - Ajustando de 7.0100 a 7.0000"},
      {"7 x 1.00 con descuento: sin ajuste", "100", "7", "1", {}, [](TRengVentas& r) { r.SetDiscount(Currency(10)); },
       {"7", "5.79", "7", "0", "7", "0", "0", "0", "0", "0.58", "1.09", "1.09", "0", "6.3"}, "0.1737"},
      {"7 x 1.00 con promoción: sin ajuste", "100", "7", "1", {},
       [](TRengVentas& r) { r.SetPromotionPorc(Currency(10)); },
       {"7", "5.79", "7", "0", "7", "0", "0", "0", "0.58", "0", "1.09", "1.09", "0", "6.3"}, "0.1737"},
      // The line reads as the customer reads it: 3,100 less its 310.00 promotion is 2,790.00, the
      // cent of the net and VAT rounded apart going into the VAT.
      {"3100 con 10 % de promoción", "100", "1", "3100", {},
       [](TRengVentas& r) { r.SetPromotionPorc(Currency(10)); },
       {"1", "2561.98", "3100", "0", "3100", "0", "0", "0", "256.2", "0", "484.22", "484.22", "0", "2790"}, "76.8594",
       "REDONDEO_FIX - Ajustando de 2789.9900 a 2790.0000"},
      // A half at the cent (256.185): away from zero in the row; the customer reads 3,099.84 less
      // 309.98 (256.185 with its VAT), the cent going into the VAT.
      {"3099.84 con 10 % de descuento", "100", "1", "3099.84", {},
       [](TRengVentas& r) { r.SetDiscount(Currency(10)); },
       {"1", "2561.85", "3099.84", "0", "3099.84", "0", "0", "0", "0", "256.19", "484.2", "484.2", "0", "2789.86"},
       "76.8555", "REDONDEO_FIX - Ajustando de 2789.8500 a 2789.8600"},
      // A quarter kilo: the rounding of the parts leaves two cents, under five cents whatever the
      // quantity.
      {"0.25 kg a 1001.66 con 10 % de promoción", "500", "0.25", "1001.66", {},
       [](TRengVentas& r) { r.SetPromotionPorc(Currency(10)); },
       {"0.25", "206.95", "250.42", "0", "250.42", "0", "0", "0", "20.7", "0", "39.13", "39.13", "0", "225.38"}, nullptr,
       "REDONDEO_FIX - Ajustando de 225.3600 a 225.3800"},
      {"4900 con 5 % de descuento", "100", "1", "4900", {}, [](TRengVentas& r) { r.SetDiscount(Currency(5)); },
       {"1", "4049.59", "4900", "0", "4900", "0", "0", "0", "0", "202.48", "807.89", "807.89", "0", "4655"}, "121.4877"},
      {"descuento 100", "100", "3", "0", {}, [](TRengVentas& r) { r.SetDiscount(Currency(100)); },
       {"3", "24.79", "30", "0", "30", "0", "0", "0", "0", "30", "5.21", "5.21", "0", "0"}, "0.7437"},
      {"descuento 99.99", "100", "3", "0", {}, [](TRengVentas& r) { r.SetDiscount(M("99.99")); },
       {"3", "24.79", "30", "0", "30", "0", "0", "0", "0", "24.79", "0", "0", "0", "0"}, "0.7437"},
      {"promoción por importe con IVA", "100", "3", "0", {},
       [](TRengVentas& r) { r.SetPromotionValue(M("2.42")); },
       {"3", "24.79", "30", "0", "30", "0", "0", "0", "2", "0", "4.79", "4.79", "0", "27.58"}, "0.7437"},
      {"No Categorizado al 10.5 % con DGR 3", "200", "1", "0", [this] { ElegirCliente("2"); },
       [](TRengVentas& r) { r.SetrPorcDGR(Currency(3)); },
       {"1", "90.5", "100", "0", "100", "10.5", "3", "13.5", "0", "0", "9.5", "23", "0", "113.5"}, "1.3575"},
      {"consumidor final: IIBB sobre neto", "200", "1", "0", {}, [](TRengVentas& r) { r.SetrPorcDGR(Currency(3)); },
       {"1", "90.5", "100", "0", "100", "0", "2.72", "2.72", "0", "0", "9.5", "12.22", "0", "102.72"}, "1.3575"},
      {"No Categorizado en una venta PSP", "200", "1", "0",
       [this] {
         ElegirCliente("2");
         gbGrabarPSP = true;
       },
       [](TRengVentas& r) { r.SetrPorcDGR(Currency(3)); },
       {"1", "90.5", "100", "0", "100", "0", "0", "0", "0", "0", "9.5", "9.5", "0", "100"}, "1.3575"},
      {"RG 5329/23 al 27 %: sin percepción", "700", "1", "0", {}, {},
       {"1", "7.87", "10", "0", "10", "0", "0", "0", "0", "0", "2.13", "2.13", "0", "10"}, nullptr,
       "REDONDEO_FIX - Ajustando de 9.9900 a 10.0000"},
      {"RG 5329/23 fuera de Argentina", "100", "3", "0", [] { sPais = QStringLiteral(" Uruguay "); }, {},
       {"3", "24.79", "30", "0", "30", "0", "0", "0", "0", "0", "5.21", "5.21", "0", "30"}, nullptr},
      {"RG 5329/23 con el país escrito de otra forma", "100", "3", "0", [] { sPais = QStringLiteral(" ARGENTINA "); },
       {}, {"3", "24.79", "30", "0", "30", "0", "0", "0", "0", "0", "5.21", "5.21", "0", "30"}, "0.7437"},
      {"no fraccionado: 2.5 queda en 2", "100", "2.5", "0", {}, {},
       {"2", "16.53", "20", "0", "20", "0", "0", "0", "0", "0", "3.47", "3.47", "0", "20"}, "0.4959"},
      {"fraccionado: 2.5 queda", "500", "2.5", "0", {}, {},
       {"2.5", "41.32", "50", "0", "50", "0", "0", "0", "0", "0", "8.68", "8.68", "0", "50"}},
      {"sin decimales", "100", "3", "0", [] { iCantidadDecimales = 0; }, {},
       {"3", "25", "30", "0", "30", "0", "0", "0", "0", "0", "5", "5", "0", "30"}, "0.75"},
      {"tres decimales", "100", "3", "0", [] { iCantidadDecimales = 3; }, {},
       {"3", "24.793", "30", "0", "30", "0", "0", "0", "0", "0", "5.207", "5.207", "0", "30"}, "0.7438"},
      {"cuatro decimales", "100", "3", "0", [] { iCantidadDecimales = 4; }, {},
       {"3", "24.7934", "30", "0", "30", "0", "0", "0", "0", "0", "5.2066", "5.2066", "0", "30"}, "0.7438"},
      {"precios netos: rValorIVA escrito, sin ajuste", "100", "3", "0", [] { bUsarPrecioNeto = true; }, {},
       {"3", "30", "30", "0", "30", "0", "0", "0", "0", "0", "6.3", "6.3", "0", "36.3"}, "0.9"},
      {"impuesto interno por unidad", "100", "3", "0", {}, [](TRengVentas& r) { r.SetImpuestoInterno(Currency(1)); },
       {"3", "22.31", "30", "3", "27", "0", "0", "0", "0", "0", "4.69", "7.69", "1", "30"}, "0.6693"},
      {"departamento con impuesto interno porcentual", "400", "1", "100", {},
       [](TRengVentas& r) { r.ImpuestoInternoPorc = Currency(10); },
       {"1", "74.38", "100", "10", "90", "0", "0", "0", "0", "0", "15.62", "25.62", "10", "100"}},
      {"devolución: total negativo", "100", "3", "0", [] { TipoOperacion = 1; }, {},
       {"3", "24.79", "30", "0", "30", "0", "0", "0", "0", "0", "5.21", "5.21", "0", "-30"}, "0.7437"},
  };
  // clang-format on
  for (const TCasoRecalculo& c : casos) {
    SCOPED_TRACE(c.nombre);
    iCantidadDecimales = 2;
    bUsarPrecioNeto = false;
    gbGrabarPSP = false;
    sPais = QStringLiteral("Argentina");
    TipoOperacion = 0;
    ElegirCliente("1");
    venta->Reiniciar();
    Procesar();
    if (c.antes) c.antes();
    TRengVentas* r = AgregarRenglon(QString::fromLatin1(c.producto), M(c.cantidad), M(c.precio));
    ASSERT_NE(r, nullptr);
    if (c.despues) {
      c.despues(*r);
      r->Recalcular();
    }
    Log().Limpiar();
    r->Recalcular();
    for (size_t i = 0; i < std::size(kColumnas); ++i)
      EXPECT_EQ(Columna(*r, QString::fromLatin1(kColumnas[i])).ATexto(4).toStdString(),
                M(c.fila[i]).ATexto(4).toStdString())
          << kColumnas[i];
    IrAFila(*r);
    if (c.rg) {
      EXPECT_EQ(Columna(*r, "__ValorRG532923").ATexto(4).toStdString(), M(c.rg).ATexto(4).toStdString());
    } else {
      EXPECT_TRUE(tblRenglones.FieldByName("__ValorRG532923").IsNull());
    }
    EXPECT_EQ(Log().Contiene("REDONDEO_FIX"), c.ajuste != nullptr);
    if (c.ajuste) {
      EXPECT_TRUE(Log().Contiene(QString::fromLatin1(c.ajuste))) << Log().Textos().join('\n').toStdString();
    }
  }
}

TEST_F(Recalculo, TextosYMarcasDeLaFila) {
  TRengVentas* r = AgregarRenglon("100", Currency(2));
  ASSERT_NE(r, nullptr);
  r->sPromocion = "PROMO-A";
  r->sMediosPago = "EFE,DEB";
  r->idRenglonPadre = "7";
  r->bEsAdicional = true;
  r->PromocionConImpuestos = true;
  r->SetDescPromocion("2x1 GASEOSAS");
  r->SetLeyendaTicket("PROMO GASEOSAS");
  r->SetidPromocion("99999999-0000-0000-0000-000000000001");
  r->SetComentario("sin hielo");
  EXPECT_EQ(Texto(*r, "sNombre"), "GASEOSA COLA 500 (sin hielo)");
  EXPECT_EQ(Texto(*r, "sComentario"), "sin hielo");
  EXPECT_EQ(Texto(*r, "sPromocion"), "PROMO-A");
  EXPECT_EQ(Texto(*r, "sMediosPago"), "EFE,DEB");
  EXPECT_EQ(Texto(*r, "sIDRenglonPadre"), "7");
  EXPECT_EQ(Texto(*r, "bEsAdicional"), "T");
  EXPECT_EQ(Texto(*r, "sLeyendaTicket"), "PROMO GASEOSAS");
  EXPECT_EQ(Texto(*r, "bPromocionConImpuestos"), "T");
  EXPECT_EQ(Texto(*r, "idPromocion"), "99999999-0000-0000-0000-000000000001");
  EXPECT_EQ(Columna(*r, "rStock"), Currency(10));
  EXPECT_EQ(Columna(*r, "rPrecioU"), Currency(10));
  EXPECT_EQ(r->Concepto(), "GASEOSA COLA 500 (sin hielo)");

  // Below model version 22 the three promotion columns are not written.
  VersionParametros = 21;
  r->SetLeyendaTicket("OTRA");
  r->Recalcular();
  EXPECT_EQ(Texto(*r, "sLeyendaTicket"), "PROMO GASEOSAS");
}

TEST_F(Recalculo, PanelColoresYTotal) {
  TRengVentas* normal = AgregarRenglon("100", Currency(2));
  TRengVentas* sinStock = AgregarRenglon("200", Currency(6));
  TRengVentas* servicio = AgregarRenglon("300", Currency(1));
  ASSERT_TRUE(normal && sinStock && servicio);
  EXPECT_EQ(normal->BasePanel().Color, kColorTemaRenglon);
  EXPECT_EQ(sinStock->BasePanel().Color, kColorRenglonRojo);  // 6 above a stock of 5
  EXPECT_EQ(servicio->BasePanel().Color, kColorTemaRenglon);  // services carry no stock
  EXPECT_EQ(normal->BasePanel().TextoTotal, FormatearCurrency(Currency(20)));
  EXPECT_FALSE(normal->BasePanel().MarcaPromocionVisible);
  EXPECT_TRUE(servicio->BasePanel().NombreEditable);
  EXPECT_FALSE(normal->BasePanel().NombreEditable);

  // An operator who may not see stock is not told.
  SinPermisoStock = true;
  sinStock->Recalcular();
  EXPECT_EQ(sinStock->BasePanel().Color, kColorTemaRenglon);

  normal->SetPromotionPorc(Currency(5));
  EXPECT_TRUE(normal->BasePanel().MarcaPromocionVisible);
  EXPECT_EQ(normal->BasePanel().MarcaPromocion, "P");

  TipoOperacion = 1;
  TRengVentas* devuelto = AgregarRenglon("100", Currency(3));
  TipoOperacion = 2;
  TRengVentas* cambio = AgregarRenglon("100", Currency(1));
  ASSERT_TRUE(devuelto && cambio);
  EXPECT_EQ(devuelto->BasePanel().Color, kColorRenglonRojo);
  EXPECT_EQ(devuelto->BasePanel().TextoTotal, FormatearCurrency(Currency(-30)));
  EXPECT_EQ(cambio->BasePanel().Color, kColorRenglonVerde);
  EXPECT_EQ(Columna(*cambio, "rTotal"), Currency(10));
}

TEST_F(Recalculo, RenglonSinFilaConservaSusValores) {
  TRengVentas* r = AgregarRenglon("100", Currency(2));
  ASSERT_NE(r, nullptr);
  IrAFila(*r);
  tblRenglones.Delete();
  r->SetQuantity(Currency(5));
  EXPECT_EQ(r->Quantity(), Currency(5));
  EXPECT_EQ(tblRenglones.RecordCount(), 0);
}

TEST_F(Recalculo, FranjaDePromocionDescuentoYOpciones) {
  TRengVentas* r = AgregarRenglon("100", Currency(3));
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->BasePanel().Franja.Visible);
  const QString coma = SeparadorDecimal();

  // Amounts with VAT for a final consumer.
  r->SetDiscount(Currency(10));
  const TFranjaRenglon& f = r->BasePanel().Franja;
  EXPECT_TRUE(f.Visible);
  EXPECT_TRUE(f.DescuentoVisible);
  EXPECT_FALSE(f.PromocionVisible);
  EXPECT_EQ(f.TextoDescuento, "Descuento 10" + coma + "00%");
  EXPECT_EQ(f.ImporteDescuento, "(-" + FormatearCurrency(Currency(3)) + ")");
  r->SetPromotionPorc(Currency(5));
  EXPECT_TRUE(f.PromocionVisible);
  EXPECT_EQ(f.DescripcionPromocion, "Se está aplicando una Promoción");
  EXPECT_EQ(f.ImportePromocion, "(-" + FormatearCurrency(M("1.5")) + ")");

  // Net amounts when customer and company are both registered taxpayers.
  ElegirCliente("3");
  r->Recalcular();
  EXPECT_EQ(f.ImportePromocion, "(-" + FormatearCurrency(M("1.2397")) + ")");
  // An amount promotion with a percentage added (the customer's): the chip shows both parts, as the
  // row sums them (the amount of 2 is kept net: 1.6529).
  r->ForzarPromotionValue(Currency(2), false);
  r->ForzarPromotionPorc(Currency(5), true);
  EXPECT_EQ(f.ImportePromocion, "(-" + FormatearCurrency(M("2.8926")) + ")");
  // For a final consumer both parts show with VAT, also once the customer promotion has marked the
  // line as taken with taxes (its amount is still held net).
  ElegirCliente("1");
  r->PromocionConImpuestos = true;
  r->Recalcular();
  EXPECT_EQ(f.ImportePromocion, "(-" + FormatearCurrency(M("3.5")) + ")");
  ElegirCliente("3");
  r->ForzarPromotionPorc(Currency(5), false);

  // The options, a quantity of 1 without its number; an option taken off is not listed.
  r->Opcionales.push_back(std::make_unique<TProductoOpcional>("Muzzarella", "o1", "", 1, "P", "", "", "", 0, 0));
  r->Opcionales.push_back(std::make_unique<TProductoOpcional>("Aceitunas", "o2", "", 2, "P", "", "", "", 0, 0));
  r->Opcionales.push_back(std::make_unique<TProductoOpcional>("Anchoas", "o3", "", 1, "P", "", "", "", 0, 0));
  r->Opcionales.back()->bEliminar = true;
  r->Recalcular();
  EXPECT_TRUE(f.OpcionesVisible);
  EXPECT_EQ(f.TextoOpciones, "Opcionales: MUZZARELLA, 2" + coma + "00 X ACEITUNAS");

  // A whole discount shows no discount chip.
  r->SetDiscount(Currency(100));
  EXPECT_FALSE(f.DescuentoVisible);
  r->SetPromotionPorc(Currency());
  r->Opcionales.clear();
  r->Recalcular();
  EXPECT_FALSE(f.Visible);
}

namespace {

QString Chip(const char* importe) { return QStringLiteral("(-") + FormatearCurrency(M(importe)) + QStringLiteral(")"); }

}  // namespace

// The strip shows what the recompute computed, in the same pass: a promotion taken after a
// discount moves the discount chip at once; a line with two promotions names each.
TEST_F(Recalculo, LaFranjaMuestraLoQueElRenglonCalculo) {
  TRengVentas* r = AgregarRenglon("100", Currency(1), Currency(4500));
  ASSERT_NE(r, nullptr);
  const TFranjaRenglon& f = r->BasePanel().Franja;
  r->SetDiscount(Currency(10));
  EXPECT_EQ(f.ImporteDescuento, Chip("450"));
  r->SetPromotionPorc(Currency(15));
  EXPECT_EQ(f.ImportePromocion, Chip("675"));
  EXPECT_EQ(f.ImporteDescuento, Chip("382.50"));
  EXPECT_EQ(Columna(*r, "rTotal"), M("3442.50"));
  EXPECT_FALSE(f.PromocionClienteVisible);

  // The customer's 5 % added to the line's 15 %: the line takes the customer's name, and the
  // earlier promotion keeps a chip of its own; the two add up to 20 % of 4,500.
  r->SetDiscount(Currency());
  r->PromocionAnteriorAlCliente = {QStringLiteral("cliente-5"), Currency(15), QStringLiteral("15% YERBA MATE")};
  r->SetidPromocion(QStringLiteral("cliente-5"));
  r->SetDescPromocion(QStringLiteral("5% CLIENTE CUENTA CORRIENTE"));
  r->ForzarPromotionPorc(Currency(20), false);
  EXPECT_EQ(f.DescripcionPromocion, QStringLiteral("5% CLIENTE CUENTA CORRIENTE"));
  EXPECT_EQ(f.ImportePromocion, Chip("225"));
  EXPECT_TRUE(f.PromocionClienteVisible);
  EXPECT_EQ(f.DescripcionPromocionCliente, QStringLiteral("15% YERBA MATE"));
  EXPECT_EQ(f.ImportePromocionCliente, Chip("675"));
  EXPECT_EQ(Columna(*r, "rTotal"), M("3600"));
  // Cleared with the line's promotion.
  r->LimpiarPromocion();
  r->Recalcular();
  EXPECT_FALSE(f.PromocionClienteVisible);
}
