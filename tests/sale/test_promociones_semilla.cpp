// The demo account's promotions as a shop meets them: the cloud's stand-in serves its demo seed,
// the synchronisation downloads it into a fresh encrypted database, the main window's in-memory
// tables are loaded from that database, and a counter sale for the current-account customer runs
// the promotions engine once over the seed's promoted products.
#include "tests/support/promociones_prueba.h"
#include "tests/support/venta_prueba.h"
#include "tests/sync/nube_prueba.h"

#include "data/globales_balanza.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_fiscal.h"
#include "data/globales_indices.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "records/registros.h"
#include "sale/umostradorventa.h"
#include "settings/udatosempresa.h"
#include "settings/udefaults.h"
#include "sync/usincronizacion.h"

#include <QTimeZone>
#include <atomic>
#include <utility>

namespace {

// An entry's amount text against an amount, to the cent: the rows keep their amounts net of VAT
// rounded, so the amount with VAT may be a cent either side.
bool ImporteAlCentavo(const QString& Texto, double Importe) {
  for (double d : {-0.01, 0.0, 0.01})
    if (Texto == AgregarSimboloMoneda(FormatearImporte(Importe + d))) return true;
  return false;
}

class PromocionesSemilla : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    IniciarNube("demo");
    RegistrarClasesRegistros();
    InstalarGanchosSincronizacion();
    AbrirBaseGlobal();
    CancelarSincronizacion = false;
    ASSERT_TRUE(InicializarModelo());
    std::atomic<int> progreso{0};
    ASSERT_TRUE(Sincronizacion(progreso, nullptr));

    reloj = std::make_unique<TRelojFijo>(
        QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone(QByteArrayLiteral("America/Argentina/Buenos_Aires"))));
    // The settings the sale reads, as the demo point of sale gives them (cap 100, branch 1, list 1).
    VersionParametros = 35;
    iCantidadDecimales = 2;
    bUsarPrecioNeto = false;
    bAgruparProductosIdenticos = false;
    sPais = QStringLiteral("Argentina");
    sCondicionIVA = QStringLiteral("Responsable Inscripto");
    rTopeDescuento = 100;
    m_sucursal = idSucursal;
    m_lista = iListaDePreciosActual;
    idSucursal = 1;
    iListaDePreciosActual = 1;

    // The main window's tables, loaded from the downloaded database as the window loads them.
    ASSERT_TRUE(CargarTablasVentaComoLaVentana(Operadores, Productos, ProductosExtendido, Clientes, Vendedores,
                                               Promociones, tblRenglones));
    ASSERT_EQ(Promociones.RecordCount(), 7);

    venta = std::make_unique<TVentaEnCurso>(
        TTablasVenta{Productos, Clientes, Vendedores, Operadores, Promociones, ProductosExtendido, tblRenglones});
    venta->EstablecerVista(&vista);
    mostrador = std::make_unique<TMostradorVenta>(*venta);
    motor = std::make_unique<TMotorPromociones>(*venta);
    motor->Ganchos.MostrarTotales = [this](const QString&) { venta->CalcularTotales(); };
    motor->Ganchos.PagosVenta = [this] { return pagos; };
    InstalarMotorPromociones(*venta, *motor);
  }
  void TearDown() override {
    motor.reset();
    mostrador.reset();
    venta.reset();
    reloj.reset();
    idSucursal = m_sucursal;
    iListaDePreciosActual = m_lista;
    VersionParametros = 0;
    sPais.clear();
    sCondicionIVA.clear();
    EntornoNube::TearDown();
  }

  // The customer search's pick: Clientes on the customer of that code, which becomes the sale's.
  void ElegirCliente(const QString& Codigo) {
    ASSERT_TRUE(Clientes.Locate(QStringLiteral("sCodCliente"), Codigo));
    venta->idClienteVenta = Clientes.FieldByName(QStringLiteral("id")).AsString();
  }
  // The product of that code added as the product field adds it, that many units.
  TRengVentas* Agregar(const QString& Codigo, int Cantidad) {
    if (!Productos.FindKey(QStringLiteral("ixsCodProducto"), Codigo)) {
      ADD_FAILURE() << "sin producto " << Codigo.toStdString();
      return nullptr;
    }
    venta->CantidadAAgregar = Currency(Cantidad);
    return mostrador->AgregarProducto(false);
  }
  // The id of the seed's promotion of that description.
  QString Id(const char* Descripcion) {
    Promociones.SetFiltered(false);
    if (!Promociones.Locate(QStringLiteral("sDescripcion"), QString::fromLatin1(Descripcion))) {
      ADD_FAILURE() << "sin promoción " << Descripcion;
      return QString();
    }
    return Promociones.FieldByName(QStringLiteral("id")).AsString();
  }

  TMemTable Productos, Clientes, Vendedores, Operadores, Promociones, ProductosExtendido, tblRenglones;
  std::unique_ptr<TRelojFijo> reloj;
  std::unique_ptr<TVentaEnCurso> venta;
  std::unique_ptr<TMostradorVenta> mostrador;
  std::unique_ptr<TMotorPromociones> motor;
  TVistaPromocionesPrueba vista;
  std::vector<TPagoVenta> pagos;

private:
  int m_sucursal = 0;
  int m_lista = 0;
};

}  // namespace

TEST_F(PromocionesSemilla, UnaVentaDelClienteCuentaCorrienteMuestraCadaPromocion) {
  ASSERT_NO_FATAL_FAILURE(ElegirCliente(QStringLiteral("2")));
  // Yerba (kind 3 by product), bleach (kind 3 by family), cola (2x1), crackers (an amount per three
  // units) and sugar, which no line promotion names: 25,050 in all, above the 20,000 threshold.
  TRengVentas* yerba = Agregar(QStringLiteral("1"), 3);
  TRengVentas* lavandina = Agregar(QStringLiteral("28"), 1);
  TRengVentas* gaseosa = Agregar(QStringLiteral("11"), 2);
  TRengVentas* galletitas = Agregar(QStringLiteral("9"), 3);
  TRengVentas* azucar = Agregar(QStringLiteral("2"), 2);
  for (TRengVentas* r : {yerba, lavandina, gaseosa, galletitas, azucar}) ASSERT_NE(r, nullptr);
  venta->CalcularTotales();
  ASSERT_EQ(venta->TotalVenta, Currency(25050));
  pagos = {{QStringLiteral("efectivo"), venta->TotalVenta}};
  vista.Paneles.clear();

  motor->AplicarPromociones();

  const QString cliente = Id("5% CLIENTE CUENTA CORRIENTE");
  // Kind 0 adds its 5 % to every line. A percentage line takes the customer promotion's identity
  // over what it carried: kind 3 by product's 15 %, kind 3 by family's 10 %, kind 2's 5 %.
  struct Porcentaje {
    const char* nombre;
    TRengVentas* r;
    Currency porc;
  };
  for (const Porcentaje& p :
       {Porcentaje{"yerba: 15 + 5", yerba, Currency(20)}, Porcentaje{"lavandina: 10 + 5", lavandina, Currency(15)},
        Porcentaje{"azúcar: umbral 5 + 5", azucar, Currency(10)}}) {
    SCOPED_TRACE(p.nombre);
    EXPECT_EQ(p.r->PromotionPorc(), p.porc);
    EXPECT_EQ(p.r->PromotionValue(), Currency());
    EXPECT_EQ(p.r->idPromocion(), cliente);
    EXPECT_FALSE(p.r->PromocionCliente.bEncontrada);
  }
  // The yerba line names both of its promotions with their own amounts, as the customer reads
  // them: 20 % of 13,500 is 675.00 of the customer's and 2,025.00 of the product's 15 %.
  {
    const TFranjaRenglon& f = yerba->BasePanel().Franja;
    const auto chip = [](int importe) {
      return QStringLiteral("(-") + FormatearCurrency(Currency(importe)) + QStringLiteral(")");
    };
    EXPECT_EQ(f.DescripcionPromocion, QStringLiteral("5% CLIENTE CUENTA CORRIENTE"));
    EXPECT_EQ(f.ImportePromocion, chip(675));
    EXPECT_TRUE(f.PromocionClienteVisible);
    EXPECT_EQ(f.DescripcionPromocionCliente, QStringLiteral("15% YERBA MATE"));
    EXPECT_EQ(f.ImportePromocionCliente, chip(2025));
  }
  // An amount line keeps its promotion and records the customer's share of what is left. The
  // line keeps both amounts net of VAT (every product here is at 21 %); the customer sees them
  // with it.
  const double kIVA = 1.21;
  struct Monto {
    const char* nombre;
    TRengVentas* r;
    const char* promocion;
    double valor, importeCliente;
  };
  for (const Monto& m :
       {Monto{"gaseosa 2x1", gaseosa, "2X1 GASEOSA COLA", 2800, 0.05 * (5600 - 2800)},
        Monto{"galletitas: 850 cada 3", galletitas, "850 MENOS CADA 3 GALLETITAS", 850, 0.05 * (2550 - 850)}}) {
    SCOPED_TRACE(m.nombre);
    EXPECT_EQ(m.r->idPromocion(), Id(m.promocion));
    EXPECT_NEAR(m.r->PromotionValue().ADouble() * kIVA, m.valor, 1e-3);
    EXPECT_EQ(m.r->PromotionPorc(), Currency(5));
    ASSERT_TRUE(m.r->PromocionCliente.bEncontrada);
    EXPECT_EQ(m.r->PromocionCliente.id, cliente);
    EXPECT_NEAR(m.r->PromocionCliente.rImporte * kIVA, m.importeCliente, 1e-3);
  }
  // The rows of the lines table carry the same identities.
  for (const auto& [r, id] : {std::pair{yerba, cliente}, std::pair{gaseosa, Id("2X1 GASEOSA COLA")}}) {
    ASSERT_TRUE(tblRenglones.Locate(QStringLiteral("idRenglon"), r->RecordCurrent));
    EXPECT_EQ(tblRenglones.FieldByName(QStringLiteral("idPromocion")).AsString(), id);
    EXPECT_GT(tblRenglones.FieldByName(QStringLiteral("rPromociones")).AsFloat(), 0);
  }
  // Kind 1 is the payment window's: the cash percentage and its legend.
  EXPECT_EQ(venta->PorcentajePromocionEfectivo, Currency(10));
  EXPECT_EQ(venta->LeyendaPromocionEfectivo, QStringLiteral("10% PAGANDO EN EFECTIVO"));
  EXPECT_EQ(venta->PorcentajePromocionCliente, Currency(5));

  // The panel, in the lines' order, with the amounts the customer sees (VAT included): the
  // customer promotion with its percentage lines and its shares of the amount lines, then each
  // amount promotion with the rest of its line. The customer's 5 % is charged on the whole of an
  // amount line but its share is counted net of the amount, so the rest of the 5 % stays with
  // the amount promotion: the 2x1 shows its free bottle and 140 more, the crackers 850 and 42.50.
  ASSERT_EQ(vista.Paneles.size(), 1u);
  const TEstadoPanelPromociones& panel = vista.Paneles.back();
  EXPECT_TRUE(panel.TituloVisible);
  EXPECT_FALSE(panel.SinPromocionesVisible);
  struct Entrada {
    QString id;
    const char* leyenda;
    double importe;
  };
  const double porcentajes = 0.20 * 13500 + 0.15 * 800 + 0.10 * 2600;
  const std::vector<Entrada> esperadas = {
      {cliente, "5% CLIENTE CUENTA CORRIENTE", porcentajes + 0.05 * (5600 - 2800) + 0.05 * (2550 - 850)},
      {Id("2X1 GASEOSA COLA"), "2X1 GASEOSA COLA", 2800 + 0.05 * 5600 - 0.05 * (5600 - 2800)},
      {Id("850 MENOS CADA 3 GALLETITAS"), "850 MENOS CADA 3 GALLETITAS", 850 + 0.05 * 2550 - 0.05 * (2550 - 850)}};
  ASSERT_EQ(panel.Entradas.size(), esperadas.size());
  for (size_t i = 0; i < esperadas.size(); ++i) {
    SCOPED_TRACE(esperadas[i].leyenda);
    EXPECT_EQ(panel.Entradas[i].Nombre,
              QStringLiteral("pnlPromo") + esperadas[i].id.toUpper().remove(QLatin1Char('-')));
    EXPECT_EQ(panel.Entradas[i].Leyenda, QString::fromLatin1(esperadas[i].leyenda));
    EXPECT_TRUE(ImporteAlCentavo(panel.Entradas[i].Importe, esperadas[i].importe))
        << panel.Entradas[i].Importe.toStdString();
  }
}
