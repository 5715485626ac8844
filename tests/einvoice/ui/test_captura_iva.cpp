// Renders the two VAT book windows over seeded sales and purchases to build/capturas/:
// ivaventas.png and ivacompras.png (each name with the run's locale before ".png").
#include "einvoice/ui/uivacompras.h"
#include "einvoice/ui/uivaventas.h"
#include "kit/fuentes.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/libros_iva_prueba.h"

namespace {

class CapturaLibrosIVA : public EntornoLibrosIVA {};

// The windows at the size they open at on a shop's screen.
const QSize kTamano(1366, 700);

}  // namespace

TEST_F(CapturaLibrosIVA, LibrosDeIVAEnPNG) {
  ::CargarFuentes();
  // The cliente column of the table below is a zero-based index into this array, while the first
  // argument here counts from 1: index 2 is the client created with 3.
  const QString clientes[] = {Cliente(1, QStringLiteral("CONSUMIDOR FINAL"), QString(), QString()),
                              Cliente(2, QStringLiteral("ALMACEN DON PEDRO SRL"), QStringLiteral("30-71234567-1")),
                              Cliente(3, QStringLiteral("ESTUDIO CONTABLE LOPEZ"), QStringLiteral("20-27345678-3"), QStringLiteral("Córdoba"))};
  // The credit note is the one row with aplic 1; the invoices use -1. Invoice 1023 is the only
  // voided one.
  const struct {
    const char* tipo;
    int numero, cliente, hora, aplic;
    double neto, tasa;
    const char* anulado;
  } ventas[] = {{"FCB", 1021, 0, 9, -1, 1250, 21, "F"},   {"FCB", 1022, 0, 10, -1, 830.5, 10.5, "F"},
                {"FCA", 311, 1, 11, -1, 15400, 21, "F"}, {"FCB", 1023, 0, 12, -1, 99.9, 21, "T"},
                {"NCB", 88, 0, 13, 1, 410, 21, "F"},      {"FCA", 312, 2, 16, -1, 7200, 10.5, "F"},
                {"FCB", 1024, 0, 19, -1, 2100, 21, "F"}};
  for (const auto& x : ventas) {
    TVentaLibro v;
    v.Tipo = QLatin1String(x.tipo);
    v.Numero = x.numero;
    v.IdCliente = clientes[x.cliente];
    v.Fecha = Momento(2026, 3, 10, x.hora, 5 * x.cliente);
    v.AplicStock = x.aplic;
    v.Neto = x.neto;
    // The rate is a percentage: 1250 at 21 gives 262.5 of tax and a gross of 1512.5.
    v.Impuestos = x.neto * x.tasa / 100;
    v.Bruto = v.Neto + v.Impuestos;
    v.Anulado = QLatin1String(x.anulado);
    // Each sale gets a single item with its whole net and the same rate, so header and detail
    // agree.
    Item(Venta(v), {1, x.neto, 0, 0, x.tasa, 0, 0});
  }
  const QString proveedores[] = {Proveedor(1, QStringLiteral("DISTRIBUIDORA SUR SA")), Proveedor(2, QStringLiteral("LACTEOS DEL VALLE"))};
  SucursalLibro(1, QStringLiteral("Casa Central"));
  const QString iva = Impuesto(1, QStringLiteral("IVA 21"), 1);
  const QString dgr = Impuesto(2, QStringLiteral("DGR"), 2);
  const QString municipal = Impuesto(3, QStringLiteral("PERCEP. MUNIC."), 6);
  for (int i = 0; i < 4; ++i) {
    TCompraLibro c;
    c.IdProveedor = proveedores[i % 2];
    c.Numero = 4500 + i;
    c.Neto = 10000 + 2500 * i;
    // The extra 30 is the 20 of DGR plus the 10 of the municipal tax stored below. For the first
    // purchase, 10000 gives 2130 of tax and a gross of 12130. Change those amounts together, or
    // the header stops matching its tax rows.
    c.Impuestos = c.Neto * 0.21 + 30;
    c.Bruto = c.Neto + c.Impuestos;
    c.Fecha = Momento(2026, 3, 10, 8 + 2 * i);
    const QString compra = Compra(c);
    ImpuestoCompra(compra, iva, c.Neto * 0.21);
    ImpuestoCompra(compra, dgr, 20);
    ImpuestoCompra(compra, municipal, 10);
  }

  // Built after all the seeding, and its rows are counted with no filter set or refresh asked for.
  // The seven include the voided invoice.
  TfrmIVAVentas ventasVentana;
  EXPECT_EQ(ventasVentana.dbgVentas->FilasMostradas(), 7);
  EXPECT_TRUE(GuardarCaptura(ventasVentana, QStringLiteral("ivaventas"), kTamano));
  TfrmIVACompras comprasVentana;
  // This window's grid is also called dbgVentas, though it lists purchases. Each purchase has
  // three tax rows and must still appear once, hence four.
  EXPECT_EQ(comprasVentana.dbgVentas->FilasMostradas(), 4);
  EXPECT_TRUE(GuardarCaptura(comprasVentana, QStringLiteral("ivacompras"), kTamano));
}
