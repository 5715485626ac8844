// Whole charges through the main window's sale host (TPrincipalCobro) with the real engine over
// the checkout fixture, no main window shown; and the suspended action list of the frame.
#include "kit/ulistaacciones.h"
#include "app/ucomandos.h"
#include "app/uprincipal_cobro.h"
#include "data/globales.h"
#include "data/globales_cobro.h"
#include "platform/sqlbd_pruebas.h"
#include "sync/umodelo.h"
#include "tests/support/cobro_completo_prueba.h"
#include "tools/nube-local/modelo.h"

#include <QAction>
#include <QLabel>
#include <QWidget>
#include <array>

namespace {

// Gives the sale host the fixture's tables and records what it asks of the window: cleaning calls
// by name, print jobs, and the state of the action list at the moment of payment.
class PrincipalCobro : public EntornoCobroCompleto {
protected:
  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    // A fatal failure in the base SetUp does not stop this function by itself, and the sale used
    // on the next line might not exist.
    if (HasFatalFailure()) return;
    host = std::make_unique<TPrincipalCobro>(*venta);
    // The host is given pointers to tables that belong to the fixture, so the fixture has to
    // outlive it; TearDown destroys the host first.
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
    // Disabled from the start, so a test can tell an action list that restores each action's state
    // from one that simply enables everything.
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
      // Read at the moment the sale is cleaned, because the host zeroes its amounts before the
      // charge returns and the test could no longer see them.
      efectivoAlLimpiar = host->Importes().Efectivo;
      // Does the part of the window's cleaning that the engine depends on: the sale goes back to
      // empty, so a second charge finds nothing to sell.
      venta->Reiniciar();
    };
    // Printing is replaced whole: every printer exists, every report loads, and a job is only kept
    // for inspection.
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
      // The payments a test prepared are copied into the list the engine reads. The prepared ones
      // stay in place, so a test that charges more than once has to clear them itself.
      for (const TTarjetas& l : pagos) Tarjetas.Add(std::make_unique<TTarjetas>(l));
      TResultadoCobro r = resultado;
      // Without a fixed result the payment is accepted for exactly the requested total. A test
      // that wants a refusal sets its own beforehand.
      if (!resultadoFijado) {
        r.Aceptado = true;
        r.Total = r.TotalSinBonificacion = S.Total;
      }
      return r;
    });
    // Process-wide flags, cleared here and again in TearDown so that a trial charge cannot leak
    // from one test into another.
    CobroDePrueba = CobroDePruebaExitoso = false;
  }
  void TearDown() override {
    CobroDePrueba = CobroDePruebaExitoso = false;
    gbGrabarPSP = false;
    ProtocoloImpresoraPOS.clear();
    // The host goes before the base TearDown, since it holds references to the sale and the tables
    // that the base class looks after.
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
  // Starts as true, the opposite of what the cash test expects, so the check passes only if the
  // capture really ran and saw the action disabled.
  bool grabarEnPago = true;
  QString medioEnPago;
};

TEST_F(PrincipalCobro, ElBotonDeEfectivoCobraLaVentaYLimpiaLaPantalla) {
  AgregarRenglon(QStringLiteral("1003"), Currency(2), Currency(50));
  // Pays the exact amount: 2 units at 50.
  Pago(MedioPago::Efectivo, 100);

  host->PagoEfectivo();

  EXPECT_EQ(medioEnPago, QStringLiteral("Efectivo"));
  EXPECT_TRUE(suspendidaEnPago);
  EXPECT_FALSE(grabarEnPago);
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
  EXPECT_EQ(Contar(QStringLiteral("Movcaja")), 1);
  // Order counts here: the search box is cleared before payment, while the form and the sale are
  // cleaned only once the charge has succeeded.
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
  // A refusal from the payment window, fixed through Resultado so the capture does not replace it
  // with an acceptance.
  r.Aceptado = false;
  Resultado(r);

  EXPECT_FALSE(host->Cobrar());

  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
  EXPECT_EQ(tblRenglones.RecordCount(), 1);
  // Only the step before payment ran. With the form or the sale cleaned, the cashier would lose
  // the lines after cancelling.
  EXPECT_EQ(llamadas, QStringList{"LimpiarBuscador"});
  EXPECT_FALSE(lista.Suspendida());
  EXPECT_TRUE(grabar->isEnabled());
}

TEST_F(PrincipalCobro, UnaVentaACreditoCierraSinVentanaDePago) {
  // The limit of 1000 covers the sale of 30, so credit is not what could stop this charge.
  DarLimiteDeCredito(QStringLiteral("1"), 1000);
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(30));
  venta->VentaACredito = true;
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Ok; };

  EXPECT_TRUE(host->Cobrar());

  // The capture was never asked for a payment, yet the sale is stored and the screen cleaned.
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
    // Preset to the opposite of the expected value. With no PSP it starts false and must become
    // true, with PSP it starts true and must become false, so an untouched flag fails both cases.
    CobroDePruebaExitoso = !c.exitoso;
    gbGrabarPSP = c.psp;
    host->Cobrar();
    EXPECT_EQ(CobroDePruebaExitoso, c.exitoso);
    EXPECT_TRUE(solicitudes.empty());  // no payment window
    // Empties the sale so the second case starts with one line and not two.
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
  // The first row prints a full page, and the four after it change one input each and print
  // nothing. The rest turn the POS printer on: RASTER can give the roll, depending on the document
  // and the print type, and ESC/POS gives neither. No row expects both outputs.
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
    // The rows have no names, so the trace prints every input to identify the one that failed.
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
    // Only the print question gets the varied answer, recognised by how its text begins; other
    // messages get Ok. The answer is captured by value, so the hook stays valid after its pass of
    // the loop.
    respuesta = [si](const TSolicitudMensaje& m) {
      return m.Texto.startsWith(QStringLiteral("Estás a punto")) ? (si ? TBoton::Si : TBoton::No) : TBoton::Ok;
    };
    AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(30));
    Pago(MedioPago::Efectivo, 30);
    // The engine gets just the document type and sale id, and the print step is called directly,
    // with no charge around it.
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
      // The drawer goes with the printed document: accepted, it opens once; refused, neither
      // happens.
      EXPECT_EQ(llamadas, QStringList{"AbrirCajon"});
    } else {
      EXPECT_TRUE(trabajos.empty());
      EXPECT_TRUE(llamadas.isEmpty());
    }
    venta->Reiniciar();
    Procesar();
    // Payments pile up across passes, so they are cleared; otherwise the next sale of 30 would
    // carry two of them.
    pagos.clear();
  }
  // "No" during a whole charge: the sale is stored and closed all the same (the engine's own
  // ticket is off, so only the roll document asks).
  TipoImpresion = 0;
  mensajes.clear();
  // The answer installed by the loop's last pass, "No", is still in force for this charge.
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
  // Two ids where one is the start of the other, and the longer holds a quote (doubled in SQL). An
  // id placed unquoted in the statement would break it or could touch the wrong order.
  ASSERT_TRUE(EjecutarQuery(QStringLiteral("Pedidos"),
                            QStringLiteral("INSERT INTO Pedidos (id, iTipo) VALUES ('p''1', 1), ('p', 1)"), error))
      << error.toStdString();
  venta->idPedidoACerrar = QStringLiteral("p'1");
  auto m = Motor();
  m->TipoOperacion = 0;
  host->ModificarPedidoDeCierre(*m);
  EXPECT_EQ(Valor(QStringLiteral("SELECT iTipo FROM Pedidos WHERE id='p''1'")).toInt(), 5);
  // The neighbouring order keeps its type, so the update reached only the id it was given.
  EXPECT_EQ(Valor(QStringLiteral("SELECT iTipo FROM Pedidos WHERE id='p'")).toInt(), 1);
  // The pending id is forgotten once the order is closed, so the next sale does not close it
  // again.
  EXPECT_TRUE(venta->idPedidoACerrar.isEmpty());
}

TEST_F(PrincipalCobro, UnBotonDeTarjetaSinSuPlanNoCobraNada) {
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(30));
  // One hint is a number with no plan behind it, the other is not a number. Both must be turned
  // away before any payment is asked for.
  for (const char* hint : {"99", "x"}) {
    SCOPED_TRACE(hint);
    host->PagoTarjeta(QString::fromUtf8(hint));
    EXPECT_TRUE(solicitudes.empty());
    // A leftover choice would preselect the card in the next ordinary charge.
    EXPECT_TRUE(venta->MedioDePagoPreseleccionado.isEmpty());
  }
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
}

class PrincipalCobroFallos : public PrincipalCobro {
protected:
  void TearDown() override {
    // Runs even when an ASSERT leaves a test halfway, so an armed write failure cannot strike the
    // teardown or a later test.
    PruebasSQL::DesarmarFalloEscritura();
    ImpresionEnCurso = false;
    PrincipalCobro::TearDown();
  }
  // Row counts of the four tables a charge writes, read by index below: 0 sales, 1 lines, 2 stock,
  // 3 cash movements.
  std::array<int, 4> Filas() {
    return {Contar(QStringLiteral("Ventas")), Contar(QStringLiteral("Ventasitems")), Contar(QStringLiteral("Ventasstock")),
            Contar(QStringLiteral("Movcaja"))};
  }
  // A sale of 1000 paid by a card plan of 1100: the charge adds a surcharge to undo on failure.
  void VentaConRecargo() {
    // Called again for each retry, so the earlier payment is dropped first. Pago returns a
    // reference to the stored payment, which is then adjusted: 1000 at a coefficient of 1.1 gives
    // 1100, a surcharge of 100.
    pagos.clear();
    TTarjetas& t = Pago(MedioPago::Tarjeta, 1000);
    t.TotalConCoeficiente = 1100;
    t.Coeficiente = 1.1;
    // After a failed charge the line is still on screen. Adding it again would turn the retry into
    // a sale of two lines.
    if (tblRenglones.IsEmpty()) AgregarRenglon(QStringLiteral("100"), Currency(1), Currency(1000));
  }
  // The interest line is recognised by its reserved number, the largest 32-bit signed integer.
  // Finding it after a failure means the surcharge was not undone.
  bool HayLineaDeIntereses() { return tblRenglones.Locate(QStringLiteral("idrenglon"), 2147483647); }
  Currency TotalEnPantalla() {
    Currency t;
    for (tblRenglones.First(); !tblRenglones.Eof(); tblRenglones.Next())
      t = t + Currency::DesdeDouble(tblRenglones.FieldByName(QStringLiteral("rTotal")).AsFloat());
    return t;
  }
};

// The n-th write of a charge fails, for every n: after each run the sale is either stored whole
// with the screen clear, or not stored at all with the sale on screen and its surcharge undone;
// the second F10 that follows a failure stores it exactly once.
TEST_F(PrincipalCobroFallos, NingunaEscrituraQueFallaPierdeOVendeDosVeces) {
  // Counts are compared with this starting point, so rows the fixture already holds do not matter.
  const std::array<int, 4> vacio = Filas();
  int guardadas = 0, fallidas = 0, vueltas = 0;
  // There is no limit in the loop header: it ends at the break below, and the ASSERT stops it if
  // the charge keeps making more writes.
  for (int n = 1;; ++n) {
    vueltas = n;
    SCOPED_TRACE(n);
    ASSERT_LE(n, 40) << "the charge never ended";
    VentaConRecargo();
    // Taken before the charge adds its interest line, so after a failure the screen must show this
    // amount again and not 1100.
    const Currency total = TotalEnPantalla();
    // The accepted payments are a shared list that the capture appends to, so each attempt has to
    // start with it empty.
    Tarjetas.Clear();
    mensajes.clear();
    llamadas.clear();
    PruebasSQL::ArmarFalloEscritura(n);
    (void)host->Cobrar();
    // Read before the failure is disarmed; the end of the loop uses it to tell whether the n-th
    // write was ever reached.
    const int escrituras = PruebasSQL::EscriturasContadas();
    PruebasSQL::DesarmarFalloEscritura();
    EXPECT_FALSE(venta->ProcesoEnCurso);
    EXPECT_FALSE(lista.Suspendida());
    const std::array<int, 4> ahora = Filas();
    // The stored rows decide the outcome, not the value Cobrar returned, since a write that fails
    // after the sale is saved still leaves it sold.
    if (ahora[0] == guardadas + vacio[0] + 1) {
      ++guardadas;
      EXPECT_TRUE(tblRenglones.IsEmpty());
      EXPECT_TRUE(llamadas.contains(QStringLiteral("LimpiarVenta")));
    } else {
      // One more sale was ruled out above, so this rejects everything except no change, such as a
      // sale stored twice. Going on would make the later counts meaningless.
      ASSERT_EQ(ahora[0], guardadas + vacio[0]);
      ++fallidas;
      EXPECT_FALSE(llamadas.contains(QStringLiteral("LimpiarVenta")));
      EXPECT_EQ(tblRenglones.RecordCount(), 1);
      EXPECT_FALSE(HayLineaDeIntereses());
      EXPECT_EQ(TotalEnPantalla(), total);
      // F10 again: the sale is stored once and the screen clears.
      VentaConRecargo();
      Tarjetas.Clear();
      mensajes.clear();
      EXPECT_TRUE(host->Cobrar()) << Textos().join(" | ").toStdString();
      // Each round ends with exactly one more sale, from the first attempt or from the retry, and
      // that keeps the expected counts simple.
      ++guardadas;
      EXPECT_EQ(Contar(QStringLiteral("Ventas")), guardadas + vacio[0]);
      EXPECT_TRUE(tblRenglones.IsEmpty());
    }
    // And F10 on the empty screen stores nothing.
    EXPECT_FALSE(host->Cobrar());
    EXPECT_EQ(Contar(QStringLiteral("Ventas")), guardadas + vacio[0]);
    // With a charge of 12 writes, for example, round 13 arms a failure that is never reached: 12
    // is below 13, the charge ends normally and the loop stops.
    if (escrituras < n) break;  // the charge ended before its n-th write: every write was tried
  }
  // Writes before the commit failed the charge; those after it (the stock and activity rows the
  // engine writes once the sale is stored) left it stored.
  EXPECT_GT(fallidas, 3);
  EXPECT_LT(fallidas, vueltas);
  // Every stored sale is whole: its line, the interest line, its stock row and its card movement.
  EXPECT_EQ(Contar(QStringLiteral("Ventasitems")), 2 * guardadas + vacio[1]);
  // One card movement per stored sale: a retry after a rollback must not leave a second one
  // behind.
  EXPECT_EQ(Contar(QStringLiteral("Movcaja")), guardadas + vacio[3]);
}

TEST_F(PrincipalCobroFallos, UnaImpresionQueFallaTrasGuardarDejaLaPantallaLimpia) {
  AgregarRenglon(QStringLiteral("100"), Currency(1), Currency(30));
  Pago(MedioPago::Efectivo, 30);
  // The ticket printer refuses: a document is already printing when the sale's is sent.
  TipoImpresion = 1;
  UsarImpresoraPOS = true;
  ProtocoloImpresoraPOS = QStringLiteral("ESC/POS");
  // Makes the ticket fail without a printer: the shared flag says that a document is already being
  // printed. The fixture's TearDown clears it.
  ImpresionEnCurso = true;
  (void)host->Cobrar();
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
  EXPECT_TRUE(tblRenglones.IsEmpty());
  EXPECT_TRUE(llamadas.contains(QStringLiteral("LimpiarVenta")));
  // The sale was already saved when printing failed, so the screen must be empty. Otherwise
  // pressing F10 again would sell the same line twice.
  EXPECT_FALSE(host->Cobrar());
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
}

TEST_F(PrincipalCobro, UnBotonDeTarjetaConSuPlanPreseleccionaLaTarjetaYCobra) {
  for (const char* t : {"CuotasXCondPago", "TiposCondPago"}) {
    const QString tabla = QString::fromLatin1(t);
    QString error;
    // Creates the two plan tables from the model's own definition, so the columns match what the
    // lookup expects.
    ASSERT_TRUE(EjecutarQuery(
        tabla, Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla))), error))
        << error.toStdString();
  }
  Ejecutar(QStringLiteral("INSERT INTO CuotasXCondPago (id, sCondPago) VALUES ('7', 'VISA3')"));
  // Two cards share the code VISA3, and the deleted one is inserted first. A lookup that ignores
  // DeletedOn could return the old card.
  Ejecutar(QStringLiteral("INSERT INTO TiposCondPago (id, sCondPago, sDescripcion, DeletedOn) VALUES "
                          "('tarjeta-vieja', 'VISA3', 'VISA 3 CUOTAS', '2025-01-01T00:00:00.000Z'), "
                          "('tarjeta-visa', 'VISA3', 'VISA 3 CUOTAS', NULL)"));
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(30));
  Pago(MedioPago::Tarjeta, 30);
  QString tarjetaEnPago;
  int cuotasEnPago = 0;
  // Replaces the fixture's capture to note the card and instalments as well, read while the
  // payment is being taken. It refers to locals of this test, which outlive the charge made below.
  InstalarCapturaPago([&](const TSolicitudCobro& S) {
    medioEnPago = venta->MedioDePagoPreseleccionado;
    tarjetaEnPago = venta->TarjetaPreseleccionada;
    cuotasEnPago = venta->CuotasPreseleccionadas;
    for (const TTarjetas& l : pagos) Tarjetas.Add(std::make_unique<TTarjetas>(l));
    TResultadoCobro r;
    r.Aceptado = true;
    r.Total = r.TotalSinBonificacion = S.Total;
    return r;
  });

  // The spaces are deliberate: the hint has to be trimmed before it is matched to plan 7, and that
  // same number becomes the instalments.
  host->PagoTarjeta(QStringLiteral(" 7 "));

  EXPECT_EQ(medioEnPago, QStringLiteral("Tarjeta"));
  EXPECT_EQ(tarjetaEnPago, QStringLiteral("tarjeta-visa"));
  EXPECT_EQ(cuotasEnPago, 7);
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
  EXPECT_TRUE(tblRenglones.IsEmpty());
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
  // Availability is refreshed once the handlers are in place, and the test sets the enabled states
  // only after that, so the refresh cannot overwrite them.
  comandos.RefrescarDisponibilidad();
  QAction* grabar = comandos.Accion(QStringLiteral("actMainGrabar"));
  QAction* limpiar = comandos.Accion(QStringLiteral("actMainLimpiarVenta"));
  ASSERT_TRUE(grabar && limpiar);
  EXPECT_TRUE(comandos.ListaAcciones().Contiene(grabar));
  // One action is enabled and the other disabled, so the checks while suspended show that neither
  // state is changed. The enabled one could run normally, which leaves the suspension as what
  // stops it.
  grabar->setEnabled(true);
  limpiar->setEnabled(false);

  comandos.ListaAcciones().Suspender(true);
  // Two ways in: triggering the action, as a shortcut or menu does, and running the handler by its
  // name.
  grabar->trigger();
  comandos.EjecutarManejador(QStringLiteral("actMainLimpiarVenta"));
  EXPECT_TRUE(corridos.isEmpty());
  EXPECT_TRUE(grabar->isEnabled());
  EXPECT_FALSE(limpiar->isEnabled());

  comandos.ListaAcciones().Suspender(false);
  grabar->trigger();
  // Exactly one run: the trigger made during the suspension was dropped, not kept for later.
  EXPECT_EQ(corridos, QStringList{"actMainGrabar"});
}

}  // namespace
