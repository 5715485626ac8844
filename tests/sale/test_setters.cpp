// The rules of a sale line's setters and buttons: promotions keep the better one, the supervisor
// refuses a smaller quantity, the ticket maximum undoes a change, the stock clamps a quantity,
// and a promotion's lowered price never becomes the list price.
#include "tests/support/venta_prueba.h"

#include "data/globales_textos.h"
#include "settings/udatosempresa.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"

namespace {

Currency M(const char* texto) { return *Currency::DesdeTexto(QString::fromLatin1(texto)); }

class Setters : public EntornoVenta {
protected:
  // The recomputes since the log was last emptied.
  int Recalculos() { return int(Log().Textos().filter("========== OnChangeData() ==========").size()); }
  // A line whose events are counted (3 x 10.00 by default).
  TRengVentas* Renglon(const char* codigo = "100", Currency cantidad = Currency(3)) {
    TRengVentas* r = AgregarRenglon(QString::fromLatin1(codigo), cantidad);
    if (r) {
      r->OnChangeQuantity = [this](TRengVentas&) { ++cambiosCantidad; };
      r->OnChangePrice = [this](TRengVentas&) { ++cambiosPrecio; };
    }
    cambiosCantidad = cambiosPrecio = 0;
    Log().Limpiar();
    mensajes.clear();
    return r;
  }
  int cambiosCantidad = 0;
  int cambiosPrecio = 0;
};

}  // namespace

TEST_F(Setters, PromocionPorcentual) {
  struct {
    const char* nombre;
    const char* tope;
    std::vector<const char*> porcentajes;  // set one after the other
    const char* queda;
    const char* promociones;  // rPromociones of the row (net 24.79)
  } const casos[] = {
      {"por encima del tope del producto", "10", {"15"}, "10", "2.48"},
      {"un producto con tope 0 no toma porcentaje", "0", {"10"}, "0", "0"},
      {"uno menor positivo se ignora", "100", {"10", "5"}, "10", "2.48"},
      {"uno mayor reemplaza", "100", {"5", "10"}, "10", "2.48"},
      {"un recargo se acepta", "100", {"-5"}, "-5", "-1.24"},
      {"un recargo reemplaza a un descuento", "100", {"10", "-5"}, "-5", "-1.24"},
      {"un recargo menor se ignora", "100", {"-10", "-5"}, "-10", "-2.48"},
      {"cero quita la promoción", "100", {"10", "0"}, "0", "0"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TRengVentas* r = Renglon();
    ASSERT_NE(r, nullptr);
    r->TopeDescuento = M(c.tope);
    for (const char* p : c.porcentajes) r->SetPromotionPorc(M(p));
    EXPECT_EQ(r->PromotionPorc().ATexto(4), M(c.queda).ATexto(4));
    EXPECT_EQ(Columna(*r, "rPromociones").ATexto(4), M(c.promociones).ATexto(4));
  }
}

TEST_F(Setters, PorcentajeMenorQueElImporteVuelveALaDescripcionAnterior) {
  TRengVentas* r = Renglon();
  ASSERT_NE(r, nullptr);
  r->SetDescPromocion("LLEVA 3 PAGA MENOS");
  r->SetPromotionValue(M("6.05"));  // 5.00 without VAT
  EXPECT_EQ(r->PromotionValue(), Currency(5));
  r->SetDescPromocion("5% GASEOSAS");
  // 5 % of the line is less than the 5.00 already on it (16.6667 % of 3 x 10): the amount's
  // equivalent percentage takes its place, with the amount's description.
  r->SetPromotionPorc(Currency(5));
  EXPECT_EQ(r->PromotionPorc(), M("16.6667"));
  EXPECT_TRUE(r->PromotionValue().EsCero());
  EXPECT_EQ(r->DescPromocion(), "LLEVA 3 PAGA MENOS");
  EXPECT_EQ(r->BasePanel().HintPromocion, "Promoción: LLEVA 3 PAGA MENOS");

  // An amount below the percentage's amount on one unit is raised to it.
  TRengVentas* otro = Renglon();
  ASSERT_NE(otro, nullptr);
  otro->SetPromotionPorc(Currency(20));  // 2.00 a unit
  otro->SetPromotionValue(M("1.21"));    // 1.00 without VAT: raised to 2.00
  EXPECT_EQ(otro->PromotionValue(), Currency(2));
  EXPECT_TRUE(otro->PromotionPorc().EsCero());
  // The surcharge replaces whatever is on the line, and marks the amount as taxed.
  otro->SetPromotionValueRecargo(M("-3.63"));
  EXPECT_EQ(otro->PromotionValue(), Currency(-3));
  EXPECT_TRUE(otro->PromocionConImpuestos);
}

TEST_F(Setters, PromocionDePrecioBajoCero) {
  struct {
    const char* nombre;
    std::function<void(TRengVentas&)> fijar;
    bool conLineaDeLog;
  } const casos[] = {
      {"porcentaje",
       [](TRengVentas& r) {
         r.TopeDescuento = Currency(200);
         r.SetPromotionPorc(Currency(150));
       },
       false},
      {"importe", [](TRengVentas& r) { r.SetPromotionValue(M("72.6")); }, true},  // 60 net: 20 a unit
      {"recargo", [](TRengVentas& r) { r.SetPromotionValueRecargo(M("72.6")); }, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TRengVentas* r = Renglon();
    ASSERT_NE(r, nullptr);
    r->PromocionAplicaSobreElPrecio = true;
    try {
      c.fijar(*r);
      ADD_FAILURE() << "no error";
    } catch (const Excepcion& e) {
      EXPECT_EQ(e.Mensaje(), "El Precio Promocionado NO puede ser menor a cero.");
    }
    EXPECT_EQ(r->Price(), Currency(10));
    EXPECT_EQ(Columna(*r, "rPrecioU"), Currency(10));
    EXPECT_EQ(Recalculos(), 0);
    EXPECT_EQ(Log().Contiene("PROMOCIONES: El Precio Promocionado queda menor a cero."), c.conLineaDeLog);
  }
}

TEST_F(Setters, ElMismoValorDosVecesNoRecalcula) {
  struct {
    const char* nombre;
    std::function<void(TRengVentas&)> fijar;
  } const casos[] = {
      {"Quantity", [](TRengVentas& r) { r.SetQuantity(Currency(4)); }},
      {"Price", [](TRengVentas& r) { r.SetPrice(Currency(12)); }},
      {"Discount", [](TRengVentas& r) { r.SetDiscount(Currency(10)); }},
      {"ImpuestoInterno", [](TRengVentas& r) { r.SetImpuestoInterno(Currency(1)); }},
      {"PromotionPorc", [](TRengVentas& r) { r.SetPromotionPorc(Currency(10)); }},
      {"PromotionValue", [](TRengVentas& r) { r.SetPromotionValue(Currency(2)); }},
      {"PromotionValueRecargo", [](TRengVentas& r) { r.SetPromotionValueRecargo(Currency(2)); }},
      {"Comentario", [](TRengVentas& r) { r.SetComentario("sin sal"); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TRengVentas* r = Renglon();
    ASSERT_NE(r, nullptr);
    c.fijar(*r);
    EXPECT_GT(Recalculos(), 0);
    const int eventos = cambiosCantidad + cambiosPrecio;
    Log().Limpiar();
    c.fijar(*r);
    EXPECT_EQ(Recalculos(), 0);
    EXPECT_EQ(cambiosCantidad + cambiosPrecio, eventos);
  }
}

TEST_F(Setters, CantidadMenorSinSupervisor) {
  HayOperadoresConCodigoSupervisor = true;
  TRengVentas* r = Renglon();
  ASSERT_NE(r, nullptr);
  r->SetQuantity(Currency(2));
  EXPECT_EQ(r->Quantity(), Currency(3));
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, "Error");
  EXPECT_EQ(mensajes[0].Texto, "No se puede setear una cantidad menor a la ya ingresada.");
  EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Error);
  // Typed into the edit: the same message, and the edit shows the quantity again.
  r->EscribirEditCantidad(Currency(1));
  r->DatosCambiadosEnPanel(true);
  EXPECT_EQ(mensajes.size(), 2u);
  EXPECT_EQ(r->BasePanel().ValorCantidad, Currency(3));
  EXPECT_EQ(Columna(*r, "rCantidad"), Currency(3));
  // The minus button does nothing either.
  r->BotonMenosClick();
  EXPECT_EQ(r->Quantity(), Currency(3));
  // More is always allowed, and a supervisor may lower it.
  r->SetQuantity(Currency(5));
  EXPECT_EQ(r->Quantity(), Currency(5));
  OperadorEsSupervisor = true;
  r->SetQuantity(Currency(2));
  EXPECT_EQ(Columna(*r, "rCantidad"), Currency(2));
}

TEST_F(Setters, MontoMaximoDelTicketDeshaceElCambio) {
  rMontoMaximoTicket = 50;
  struct {
    const char* nombre;
    std::function<void(TRengVentas&)> cambiar;
  } const casos[] = {
      {"Quantity", [](TRengVentas& r) { r.SetQuantity(Currency(6)); }},
      {"Price", [](TRengVentas& r) { r.SetPrice(Currency(60)); }},
      {"IncQuantity", [](TRengVentas& r) { r.IncQuantity(Currency(2)); }},
      {"más", [](TRengVentas& r) { r.BotonMasClick(); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TRengVentas* r = Renglon("100", Currency(5));  // 50.00: at the maximum, not above it
    ASSERT_NE(r, nullptr);
    c.cambiar(*r);
    EXPECT_EQ(r->Quantity(), Currency(5));
    EXPECT_EQ(r->Price(), Currency(10));
    EXPECT_EQ(r->PrecioUnitSinPromocion, Currency(10));
    EXPECT_EQ(Columna(*r, "rTotal"), Currency(50));
    EXPECT_EQ(Recalculos(), 0);
    EXPECT_EQ(cambiosCantidad + cambiosPrecio, 0);
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].Texto, "El precio supera el monto maximo del ticket. Revise el renglon GASEOSA COLA 500");
  }
}

TEST_F(Setters, MenosDeUnoAMenosUnoSoloConCantidadNegativa) {
  TRengVentas* r = Renglon("100", Currency(1));
  ASSERT_NE(r, nullptr);
  r->BotonMenosClick();
  EXPECT_EQ(r->Quantity(), Currency(1));
  EXPECT_EQ(cambiosCantidad, 0);
  r->NegativeQuantity = true;
  r->BotonMenosClick();
  EXPECT_EQ(r->Quantity(), Currency(-1));
  EXPECT_EQ(Columna(*r, "rCantidad"), Currency(-1));
  EXPECT_EQ(cambiosCantidad, 1);
  r->BotonMasClick();
  EXPECT_EQ(r->Quantity(), Currency(0));

  TRengVentas* tres = Renglon();
  ASSERT_NE(tres, nullptr);
  tres->BotonMenosClick();
  EXPECT_EQ(Columna(*tres, "rCantidad"), Currency(2));
}

TEST_F(Setters, StockLimitaLaCantidadEnUnaPasada) {
  NoPermitirVentasSinStock = true;
  struct {
    const char* producto;
    const char* pedida;
    const char* queda;
  } const casos[] = {
      {"100", "9", "7"},  // stock 10, another line of 3
      {"300", "9", "9"},  // services carry no stock
      {"400", "9", "9"},  // nor do departments
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.producto);
    venta->Reiniciar();
    Procesar();
    ASSERT_NE(AgregarRenglon(QString::fromLatin1(c.producto), Currency(3)), nullptr);
    TRengVentas* r = Renglon(c.producto, Currency(2));
    ASSERT_NE(r, nullptr);
    r->SetQuantity(M(c.pedida));
    EXPECT_EQ(r->Quantity(), M(c.queda));
    EXPECT_EQ(r->BasePanel().ValorCantidad, M(c.queda));
    // The row carries the clamped quantity after this one pass.
    EXPECT_EQ(Columna(*r, "rCantidad"), M(c.queda));
    EXPECT_GE(cambiosCantidad, 1);
    // Typed into the edit, the same.
    r->EscribirEditCantidad(Currency(20));
    r->DatosCambiadosEnPanel(true);
    EXPECT_EQ(Columna(*r, "rCantidad"), c.producto == QLatin1String("100") ? Currency(7) : Currency(20));
  }
  // With the stock taken, adding refuses silently.
  venta->Reiniciar();
  Procesar();
  TRengVentas* otra = AgregarRenglon("100", Currency(3));
  TRengVentas* r = Renglon("100", Currency(7));
  ASSERT_TRUE(otra && r);
  r->IncQuantity(Currency(1));
  r->BotonMasClick();
  otra->BotonMasClick();
  EXPECT_EQ(r->Quantity(), Currency(7));
  EXPECT_EQ(otra->Quantity(), Currency(3));
  EXPECT_TRUE(mensajes.empty());
}

TEST_F(Setters, PrecioSinPromocionSoloConElPrecioPropio) {
  TRengVentas* r = Renglon();
  ASSERT_NE(r, nullptr);
  for (int vuelta = 1; vuelta <= 3; ++vuelta) {
    SCOPED_TRACE(vuelta);
    r->PromocionAplicaSobreElPrecio = true;
    r->SetPromotionPorc(Currency(10));
    EXPECT_EQ(r->Price(), Currency(9));
    EXPECT_EQ(Columna(*r, "rPrecioU"), Currency(9));
    EXPECT_EQ(r->PrecioUnitSinPromocion, Currency(10));
    r->LimpiarPromocion();
    r->Recalcular();
    EXPECT_EQ(r->Price(), Currency(10));
    EXPECT_EQ(Columna(*r, "rPrecioU"), Currency(10));
  }
  // An amount on the whole line comes off the unit price the same way.
  r->PromocionAplicaSobreElPrecio = true;
  r->SetPromotionValue(M("7.26"));  // 6.00 net: 2.00 a unit
  EXPECT_EQ(r->Price(), Currency(8));
  EXPECT_EQ(r->PrecioUnitSinPromocion, Currency(10));
  r->SetPromotionValue(Currency());
  EXPECT_EQ(r->Price(), Currency(10));
  // The operator's price is the new list price.
  r->LimpiarPromocion();
  r->SetPrice(Currency(12));
  EXPECT_EQ(r->PrecioUnitSinPromocion, Currency(12));
  EXPECT_EQ(cambiosPrecio, 6);
}

TEST_F(Setters, FraccionadoYBalanza) {
  UsarBalanza = true;
  TRengVentas* queso = Renglon("500", M("0.5"));
  TRengVentas* gaseosa = Renglon();
  ASSERT_TRUE(queso && gaseosa);
  EXPECT_FALSE(queso->BasePanel().CantidadHabilitada);
  EXPECT_FALSE(queso->BasePanel().MasHabilitado);
  EXPECT_EQ(queso->BasePanel().DecimalesCantidad, 4);
  EXPECT_TRUE(gaseosa->BasePanel().CantidadHabilitada);
  EXPECT_EQ(gaseosa->BasePanel().DecimalesCantidad, 0);
  gaseosa->EditarCantidades = false;
  gaseosa->SetEsFraccionado(false);
  EXPECT_FALSE(gaseosa->BasePanel().MenosHabilitado);
}
