// The sale totals over the sale fixture: the eight sums, the RG 5329/23 perception with its
// threshold, sign and exact condition test, the failure path over a lines table that lacks a
// column; and the discounts label with and without VAT.
#include "tests/support/venta_prueba.h"

#include "data/globales_balanza.h"
#include "data/globales_fiscal.h"
#include "data/globales_textos.h"

namespace {

Currency M(const char* texto) { return *Currency::DesdeTexto(QString::fromLatin1(texto)); }

class Totales : public EntornoVenta {
protected:
  // Writes a column of a line's row as the recompute would have left it.
  void Escribir(const TRengVentas& r, const char* columna, double valor) {
    IrAFila(r);
    tblRenglones.Edit();
    tblRenglones.FieldByName(QString::fromLatin1(columna)).SetValue(valor);
    tblRenglones.Post();
  }
  // The sum of a column over the rows.
  Currency Suma(const char* columna) {
    Currency s;
    for (tblRenglones.First(); !tblRenglones.Eof(); tblRenglones.Next())
      s += Currency::DesdeDouble(tblRenglones.FieldByName(QString::fromLatin1(columna)).AsFloat());
    return s;
  }
};

}  // namespace

TEST_F(Totales, VentaVaciaDaOchoCeros) {
  venta->TotalVenta = venta->TotalNeto = venta->TotalImpuestos = venta->TotalDescuentos = Currency(5);
  venta->TotalPromociones = venta->TotalDescuentosConIVA = venta->TotalPromocionesConIVA = Currency(5);
  venta->TotalPercepcionRG532923 = Currency(5);
  venta->CalcularTotales();
  for (Currency t :
       {venta->TotalVenta, venta->TotalNeto, venta->TotalImpuestos, venta->TotalDescuentos, venta->TotalPromociones,
        venta->TotalDescuentosConIVA, venta->TotalPromocionesConIVA, venta->TotalPercepcionRG532923})
    EXPECT_EQ(t, Currency());
  EXPECT_TRUE(mensajes.empty());
}

TEST_F(Totales, DescuentosSinYConIVA) {
  bUsarPrecioNeto = true;
  TRengVentas* a = AgregarRenglon("100", Currency(1), Currency(100));
  TRengVentas* b = AgregarRenglon("100", Currency(1), Currency(100));
  ASSERT_TRUE(a && b);
  a->SetDiscount(Currency(10));
  b->SetDiscount(Currency(10));
  IrAFila(*a);
  venta->CalcularTotales();
  EXPECT_EQ(venta->TotalDescuentos, Currency(20));
  EXPECT_EQ(venta->TotalDescuentosConIVA, M("24.2"));
  EXPECT_EQ(venta->TotalNeto, Currency(200));
  EXPECT_EQ(venta->TotalImpuestos, M("37.8"));
  EXPECT_EQ(venta->TotalVenta, M("217.8"));
  EXPECT_EQ(venta->TotalPromociones, Currency());
  // The walk left the table on the row it found it on.
  EXPECT_EQ(tblRenglones.FieldByName("idRenglon").AsInteger(), a->RecordCurrent);
  EXPECT_FALSE(tblRenglones.ControlsDisabled());
}

TEST_F(Totales, PercepcionRG532923) {
  const struct {
    const char* caso;
    const char* condicionEmpresa;
    const char* cliente;
    int tipoOperacion;
    double percepcion1, percepcion2;
    const char* percepcion;  // expected
    int signoVenta;          // how the perception enters TotalVenta
  } casos[] = {
      {"below the threshold", "Responsable Inscripto", "3", 0, 1500, 1499.99, "0", 0},
      {"at the threshold", "Responsable Inscripto", "3", 0, 1500, 1500, "3000", 1},
      {"final consumer", "Responsable Inscripto", "1", 0, 1500, 1500, "0", 0},
      {"credit note", "Responsable Inscripto", "3", 1, -2500, -2500, "5000", -1},
      {"exchange", "Responsable Inscripto", "3", 2, 1500, 1500, "3000", -1},
      {"company condition in capitals", "RESPONSABLE INSCRIPTO", "3", 0, 1500, 1500, "0", 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    venta->Reiniciar();
    Procesar();
    sCondicionIVA = QString::fromLatin1(c.condicionEmpresa);
    ElegirCliente(QString::fromLatin1(c.cliente));
    TRengVentas* a = AgregarRenglon("100");
    TRengVentas* b = AgregarRenglon("700");
    ASSERT_TRUE(a && b);
    Escribir(*a, "__ValorRG532923", c.percepcion1);
    Escribir(*b, "__ValorRG532923", c.percepcion2);
    TipoOperacion = c.tipoOperacion;
    const Currency venta0 = Suma("rTotal"), impuestos0 = Suma("rImpuestos");

    venta->CalcularTotales();
    const Currency p = M(c.percepcion);
    EXPECT_EQ(venta->TotalPercepcionRG532923, p);
    EXPECT_EQ(venta->TotalVenta, c.signoVenta < 0 ? venta0 - p : venta0 + p);
    EXPECT_EQ(venta->TotalImpuestos, impuestos0 + p);
    EXPECT_EQ(venta->TotalNeto, Suma("rNeto"));
    TipoOperacion = 0;
  }
  EXPECT_TRUE(mensajes.empty());
}

// A lines table of an older shape: no perception column. The first row is summed, the failure
// stops the walk at its perception, and neither the threshold nor the sign runs.
TEST_F(Totales, TablaSinColumnaDejaLosTotalesParciales) {
  TMemTable viejo;
  for (const char* c : {"rTotal", "rNeto", "rImpuestos", "rDescuentos", "rPromociones", "rPorcIVA"})
    viejo.AddFieldDef(QString::fromLatin1(c), TTipoCampo::Flotante);
  viejo.AddFieldDef(QStringLiteral("idRenglon"), TTipoCampo::Entero);
  viejo.CreateTable();
  viejo.Open();
  for (int i = 1; i <= 2; ++i) viejo.AgregarFila({121.0 * i, 100.0 * i, 21.0 * i, 0.0, 0.0, 21.0, i});
  viejo.Last();
  TVentaEnCurso otra(TTablasVenta{Productos, Clientes, Vendedores, Operadores, Promociones, ProductosExtendido, viejo});
  ElegirCliente("3");

  otra.CalcularTotales();
  EXPECT_EQ(otra.TotalVenta, Currency(121));
  EXPECT_EQ(otra.TotalNeto, Currency(100));
  EXPECT_EQ(otra.TotalImpuestos, Currency(21));
  EXPECT_EQ(otra.TotalPercepcionRG532923, Currency());
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, "Error");
  EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Error);
  EXPECT_TRUE(mensajes[0].Texto.startsWith("Error al calcular totales: ")) << mensajes[0].Texto.toStdString();
  EXPECT_TRUE(Log().Contiene("Error al calcular totales: "));
  // The current row and the controls are back.
  EXPECT_EQ(viejo.FieldByName("idRenglon").AsInteger(), 2);
  EXPECT_FALSE(viejo.ControlsDisabled());
}

TEST_F(Totales, LabelDeDescuentos) {
  TRengVentas* a = AgregarRenglon("100");
  TRengVentas* b = AgregarRenglon("200");
  ASSERT_TRUE(a && b);
  // 100 of promotion at 21 % and 10 of discount at 10.5 %, as a line of each would carry them.
  Escribir(*a, "rPromociones", 100);
  Escribir(*a, "rDescuentos", 0);
  Escribir(*b, "rPromociones", 0);
  Escribir(*b, "rDescuentos", 10);
  const struct {
    const char* caso;
    bool precioNeto;
    const char* clienteActual;
    const char* clienteVenta;  // idClienteVenta's customer, or none
    const char* importe;
  } casos[] = {
      {"final consumer sees VAT", false, "1", nullptr, "-132.05"},
      {"registered customer of a registered company", false, "3", nullptr, "-110"},
      {"net prices", true, "1", nullptr, "-110"},
      {"the sale's customer over the cursor", false, "1", "3", "-110"},
      {"an unknown sale customer falls back to the cursor", false, "1", "9", "-132.05"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    bUsarPrecioNeto = c.precioNeto;
    ElegirCliente(QString::fromLatin1(c.clienteActual));
    venta->idClienteVenta = c.clienteVenta ? IdCliente(QString::fromLatin1(c.clienteVenta)) : QString();
    EXPECT_EQ(venta->ObtenerLabelDescuentos(), FormatearCurrency(M(c.importe)));
    // The customer of the sale stays the row under the cursor.
    EXPECT_EQ(Clientes.FieldByName("sCodCliente").AsString(), QString::fromLatin1(c.clienteActual));
  }
}
