// Whole charges through the main window's sale host (TPrincipalCobro) with the real engine over
// the checkout fixture, no main window shown; and the suspended action list of the frame.
#include "app/kit/ulistaacciones.h"
#include "app/ucomandos.h"
#include "app/uprincipal_cobro.h"
#include "data/globales.h"
#include "data/globales_cobro.h"
#include "tests/support/cobro_completo_prueba.h"

#include <QAction>
#include <QLabel>
#include <QWidget>

namespace {

class PrincipalCobro : public EntornoCobroCompleto {
protected:
  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    if (HasFatalFailure()) return;
    host = std::make_unique<TPrincipalCobro>(*venta);
    TTablasCobro& t = host->Tablas;
    t.Clientes = &Clientes;
    t.Empresas = &Empresas;
    t.Renglones = &tblRenglones;
    t.Productos = &Productos;
    t.ProductosExtendidos = &ProductosExtendido;
    t.Vendedores = &Vendedores;
    t.Ventas = &Ventas;
    t.VentasItems = &VentasItems;
    t.Ventasstock = &Ventasstock;
    t.MovCaja = &MovCaja;
    t.Pedidos = &Pedidos;
    host->ListaAcciones = &lista;
    grabar = new QAction(&ventana);
    otra = new QAction(&ventana);
    otra->setEnabled(false);
    lista.Agregar(grabar);
    lista.Agregar(otra);
    host->actMainGrabar = grabar;
    host->sbProductos = &productos;
    host->lblInfo = &info;
    host->Cursor = [](bool) {};
    host->LimpiarBuscador = [this] { llamadas << "LimpiarBuscador"; };
    host->LimpiarFormVentana = [this] { llamadas << "LimpiarForm"; };
    host->LimpiarVentaVentana = [this] {
      llamadas << "LimpiarVenta";
      efectivoAlLimpiar = host->Importes().Efectivo;
      venta->Reiniciar();
    };
    host->Reportes.ExisteImpresora = [](const QString&) { return true; };
    host->Reportes.CargarReporte80mm = [] { return true; };
    host->Reportes.CargarReporte = [] { return true; };
    host->Reportes.Imprimir = [this](const TTrabajoReporte& t) { trabajos.push_back(t); };
    host->Reportes.AbrirCajon = [this](const QString&) { llamadas << "AbrirCajon"; };
    // What the capture sees of the window while the payment is taken.
    InstalarCapturaPago([this](const TSolicitudCobro& S) {
      solicitudes.push_back(S);
      suspendidaEnPago = lista.Suspendida();
      grabarEnPago = grabar->isEnabled();
      medioEnPago = venta->MedioDePagoPreseleccionado;
      for (const TTarjetas& l : pagos) Tarjetas.Add(std::make_unique<TTarjetas>(l));
      TResultadoCobro r = resultado;
      if (!resultadoFijado) {
        r.Aceptado = true;
        r.Total = r.TotalSinBonificacion = S.Total;
      }
      return r;
    });
    CobroDePrueba = CobroDePruebaExitoso = false;
  }
  void TearDown() override {
    CobroDePrueba = CobroDePruebaExitoso = false;
    gbGrabarPSP = false;
    PreguntarAlImprimir = false;
    ProtocoloImpresoraPOS.clear();
    AbrirCajonDeDinero = false;
    host.reset();
    EntornoCobroCompleto::TearDown();
  }

  QWidget ventana, productos;
  QLabel info;
  TListaAcciones lista;
  QAction* grabar = nullptr;
  QAction* otra = nullptr;
  std::unique_ptr<TPrincipalCobro> host;
  QStringList llamadas;
  std::vector<TTrabajoReporte> trabajos;
  Currency efectivoAlLimpiar;
  bool suspendidaEnPago = false;
  bool grabarEnPago = true;
  QString medioEnPago;
};

TEST_F(PrincipalCobro, ElBotonDeEfectivoCobraLaVentaYLimpiaLaPantalla) {
  AgregarRenglon(QStringLiteral("1003"), Currency(2), Currency(50));
  Pago(MedioPago::Efectivo, 100);

  host->PagoEfectivo();

  EXPECT_EQ(medioEnPago, QStringLiteral("Efectivo"));
  EXPECT_TRUE(suspendidaEnPago);
  EXPECT_FALSE(grabarEnPago);
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
  EXPECT_EQ(Contar(QStringLiteral("Movcaja")), 1);
  EXPECT_EQ(llamadas, (QStringList{"LimpiarBuscador", "LimpiarForm", "LimpiarVenta"}));
  // The amounts were there for the receipt while the sale closed, and zeroed after.
  EXPECT_EQ(efectivoAlLimpiar, Currency(100));
  EXPECT_EQ(host->Importes().Efectivo, Currency());
  EXPECT_EQ(venta->ImportePagado, Currency());
  EXPECT_FALSE(lista.Suspendida());
  EXPECT_TRUE(grabar->isEnabled());
  EXPECT_FALSE(otra->isEnabled());  // each action keeps its own state
  EXPECT_TRUE(productos.isEnabled());
  EXPECT_FALSE(venta->ProcesoEnCurso);
  EXPECT_EQ(host->EstadoCustomerDisplay(), 2);
  EXPECT_TRUE(mensajes.empty()) << Textos().join(" | ").toStdString();
}

TEST_F(PrincipalCobro, UnPagoCanceladoDejaLaVentaEnPantalla) {
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(30));
  TResultadoCobro r;
  r.Aceptado = false;
  Resultado(r);

  EXPECT_FALSE(host->Cobrar());

  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
  EXPECT_EQ(tblRenglones.RecordCount(), 1);
  EXPECT_EQ(llamadas, QStringList{"LimpiarBuscador"});
  EXPECT_FALSE(lista.Suspendida());
  EXPECT_TRUE(grabar->isEnabled());
}

TEST_F(PrincipalCobro, UnaVentaACreditoCierraSinVentanaDePago) {
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(30));
  venta->VentaACredito = true;
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Ok; };

  EXPECT_TRUE(host->Cobrar());

  EXPECT_TRUE(solicitudes.empty());
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
  EXPECT_TRUE(llamadas.contains("LimpiarVenta"));
}

TEST_F(PrincipalCobro, ElCobroDePruebaEsExitosoSoloSinCAEANiPSP) {
  struct Caso {
    bool psp;
    bool exitoso;
  };
  for (const Caso c : {Caso{false, true}, Caso{true, false}}) {
    SCOPED_TRACE(c.psp);
    AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1));
    CobroDePrueba = true;
    CobroDePruebaExitoso = !c.exitoso;
    gbGrabarPSP = c.psp;
    host->Cobrar();
    EXPECT_EQ(CobroDePruebaExitoso, c.exitoso);
    EXPECT_TRUE(solicitudes.empty());  // no payment window
    venta->Reiniciar();
    Procesar();
  }
}

TEST(ReportesComprobante, SusCondiciones) {
  struct Caso {
    int tipoImpresion, iTipo;
    bool pos;
    const char* protocolo;
    const char* impresora;
    bool instalada;
    const char* tipoDoc;
    bool pagina, rollo;
  };
  const Caso casos[] = {
      {1, 1, false, "", "HP", true, "FCB", true, false},
      {0, 1, false, "", "HP", true, "FCB", false, false},
      {1, 2, false, "", "HP", true, "FCB", false, false},
      {1, 1, false, "", "<Ninguna>", true, "FCB", false, false},
      {1, 1, false, "", "HP", false, "FCB", false, false},
      {1, 1, true, "RASTER", "HP", true, "FCB", false, true},
      {1, 1, true, "ESC/POS", "HP", true, "FCB", false, false},
      {1, 2, true, "RASTER", "HP", true, "FCB", false, false},
      {1, 2, true, "RASTER", "HP", true, "PSP", false, true},
      {2, 2, true, "RASTER", "HP", true, "FCB", false, true},
      {2, 2, true, "RASTER", "HP", true, "NCP", false, false},
      {2, 1, true, "RASTER", "HP", false, "FCB", false, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.tipoImpresion << " " << c.iTipo << " " << c.pos << " " << c.protocolo << " "
                                    << c.impresora << " " << c.instalada << " " << c.tipoDoc);
    const TReportesAImprimir r = ReportesAImprimir(c.tipoImpresion, c.iTipo, c.pos, QString::fromUtf8(c.protocolo),
                                                   QString::fromUtf8(c.impresora), c.instalada, QString::fromUtf8(c.tipoDoc));
    EXPECT_EQ(r.PaginaCompleta, c.pagina);
    EXPECT_EQ(r.Rollo, c.rollo);
  }
}

TEST_F(PrincipalCobro, ElRolloSeImprimeConSuTituloYAbreElCajonYUnNoNoDetieneElCierre) {
  UsarImpresoraPOS = true;
  ProtocoloImpresoraPOS = QStringLiteral("RASTER");
  AbrirCajonDeDinero = true;
  Impresora = QStringLiteral("Caja");
  TipoImpresion = 1;
  for (const bool si : {true, false}) {
    SCOPED_TRACE(si);
    trabajos.clear();
    llamadas.clear();
    PreguntarAlImprimir = true;
    respuesta = [si](const TSolicitudMensaje& m) {
      return m.Texto.startsWith(QStringLiteral("Estás a punto")) ? (si ? TBoton::Si : TBoton::No) : TBoton::Ok;
    };
    AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(30));
    Pago(MedioPago::Efectivo, 30);
    auto m = Motor();
    m->TipoComprobante = QStringLiteral("FCB");
    m->IdVenta = QStringLiteral("v1");
    host->ImprimirReportesComprobante(*m);
    if (si) {
      ASSERT_EQ(trabajos.size(), 1u);
      EXPECT_TRUE(trabajos[0].Rollo);
      EXPECT_EQ(trabajos[0].Titulo, QStringLiteral("Mostrova- Ticket 80mm"));
      EXPECT_EQ(trabajos[0].Impresora, QStringLiteral("Caja"));
      EXPECT_FALSE(trabajos[0].Crudo);
      EXPECT_EQ(llamadas, QStringList{"AbrirCajon"});
    } else {
      EXPECT_TRUE(trabajos.empty());
      EXPECT_TRUE(llamadas.isEmpty());
    }
    venta->Reiniciar();
    Procesar();
    pagos.clear();
  }
  // "No" during a whole charge: the sale is stored and closed all the same (the engine's own
  // ticket is off, so only the roll document asks).
  TipoImpresion = 0;
  mensajes.clear();
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(30));
  Pago(MedioPago::Efectivo, 30);
  EXPECT_TRUE(host->Cobrar());
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
  EXPECT_TRUE(llamadas.contains("LimpiarVenta"));
  EXPECT_TRUE(Textos().join("|").contains(QStringLiteral("Estás a punto")));
  Impresora.clear();
  UsarImpresoraPOS = false;
}

TEST_F(PrincipalCobro, ModificarPedidoDeCierreCitaElId) {
  QString error;
  ASSERT_TRUE(EjecutarQuery(QStringLiteral("Pedidos"),
                            QStringLiteral("INSERT INTO Pedidos (id, iTipo) VALUES ('p''1', 1), ('p', 1)"), error))
      << error.toStdString();
  venta->idPedidoACerrar = QStringLiteral("p'1");
  auto m = Motor();
  m->TipoOperacion = 0;
  host->ModificarPedidoDeCierre(*m);
  EXPECT_EQ(Valor(QStringLiteral("SELECT iTipo FROM Pedidos WHERE id='p''1'")).toInt(), 5);
  EXPECT_EQ(Valor(QStringLiteral("SELECT iTipo FROM Pedidos WHERE id='p'")).toInt(), 1);
  EXPECT_TRUE(venta->idPedidoACerrar.isEmpty());
}

TEST_F(PrincipalCobro, UnBotonDeTarjetaSinSuPlanNoCobraNada) {
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(30));
  for (const char* hint : {"99", "x"}) {
    SCOPED_TRACE(hint);
    host->PagoTarjeta(QString::fromUtf8(hint));
    EXPECT_TRUE(solicitudes.empty());
    EXPECT_TRUE(venta->MedioDePagoPreseleccionado.isEmpty());
  }
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
}

// The frame's dispatcher asks the list: while it is suspended no shortcut, menu command or
// second F10 runs, and every action keeps its enabled state.
TEST(ListaAcciones, SuspendidaNoEjecutaNingunComando) {
  QWidget ventana;
  TComandosPrincipales comandos(&ventana);
  comandos.Crear();
  QStringList corridos;
  for (const char* n : {"actMainGrabar", "actMainLimpiarVenta"})
    comandos.InstalarManejador(QLatin1String(n), [&corridos, n] { corridos << QLatin1String(n); });
  comandos.RefrescarDisponibilidad();
  QAction* grabar = comandos.Accion(QStringLiteral("actMainGrabar"));
  QAction* limpiar = comandos.Accion(QStringLiteral("actMainLimpiarVenta"));
  ASSERT_TRUE(grabar && limpiar);
  EXPECT_TRUE(comandos.ListaAcciones().Contiene(grabar));
  grabar->setEnabled(true);
  limpiar->setEnabled(false);

  comandos.ListaAcciones().Suspender(true);
  grabar->trigger();
  comandos.EjecutarManejador(QStringLiteral("actMainLimpiarVenta"));
  EXPECT_TRUE(corridos.isEmpty());
  EXPECT_TRUE(grabar->isEnabled());
  EXPECT_FALSE(limpiar->isEnabled());

  comandos.ListaAcciones().Suspender(false);
  grabar->trigger();
  EXPECT_EQ(corridos, QStringList{"actMainGrabar"});
}

}  // namespace
