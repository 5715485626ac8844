// Whole charges through TCobrarVenta::EjecutarCobro: the sale in progress, a recording host, a
// scripted prompter and a capture that returns prepared payment lines, over a real database.
#include "tests/support/cobro_completo_prueba.h"

#include "records/giftcards.h"

namespace {

// Each test builds a sale with AgregarRenglon, queues payment lines with Pago and, where the
// outcome matters, a Resultado, then calls Cobrar. Afterwards it reads what came out: rows in the
// database, requests made to the payment window, messages, host calls and log lines. Everything
// the charge should find has to be set before Cobrar.
class Cobro : public EntornoCobroCompleto {};

// Log lines looked up in the full-sale test. The two-second wait is listed here but left out of
// that test's expected result, so a plain sale that paused for a credit note would fail.
const QStringList kPasos = {QStringLiteral("RevisarLimitesDescuento"),
                            QStringLiteral("GuardarPedidoEnLAN"),
                            QStringLiteral("InicializarCondicionDeVenta"),
                            QStringLiteral("VerificarErrorLimiteDeCredito"),
                            QStringLiteral("---------ABRIR FACTURA---------"),
                            QStringLiteral("VerificarYHacerFacturaElectronica"),
                            QStringLiteral("GuardarVentasMain"),
                            QStringLiteral("GuardarVentasItemsMain"),
                            QStringLiteral("GuardarMovimientoDeCajaMain"),
                            QStringLiteral("Imprimir"),
                            QStringLiteral("GuardarPuntosFidelizacion"),
                            QStringLiteral("ProcesarPedidoDeCierre"),
                            QStringLiteral("ImprimirComanda"),
                            QStringLiteral("ModificarPedidoDeCierre"),
                            QStringLiteral("Esperando 2 segundos antes de emitir NC..."),
                            QStringLiteral("---------CERRAR FACTURA---------\r\n")};

// The lines add up to 2 x 40 + 1 x 20 = 100, paid half by card and half in cash.
TEST_F(Cobro, UnaVentaDeContadoConTarjetaYEfectivoGuardaSuDocumentoYCierraLaVenta) {
  AgregarRenglon(QStringLiteral("1000"), Currency(2), Currency(40));
  TRengVentas* conOpcion = AgregarRenglon(QStringLiteral("600"), Currency(1), Currency(20));
  AgregarOpcional(conOpcion->Opcionales, QStringLiteral("1003"), 1);
  Pago(MedioPago::Tarjeta, 50).Codigo = QStringLiteral("VISA");
  // The customer hands over 60 for a cash share of 50, which gives the change of 10 set in the
  // result below. The cash movement must still store 50, not 60.
  Pago(MedioPago::Efectivo, 50).TotalBilletes = 60;
  TResultadoCobro r;
  r.Aceptado = true;
  r.Total = r.TotalSinBonificacion = Currency(100);
  r.Vuelto = Currency(10);
  Resultado(r);

  ASSERT_TRUE(Cobrar());

  ASSERT_EQ(solicitudes.size(), 1u);
  EXPECT_EQ(solicitudes[0].Total, Currency(100));
  EXPECT_EQ(solicitudes[0].IdVenta, motor->IdVenta);
  EXPECT_EQ(solicitudes[0].CaptionTitulo, QStringLiteral("¿Confirma emitir el comprobante a 1 / CONSUMIDOR FINAL?"));
  const QList<QVariantMap> docs = Documentos();
  ASSERT_EQ(docs.size(), 1);
  const QVariantMap v = Filas(QStringLiteral("SELECT * FROM Ventas")).value(0);
  // The same id runs through the payment request, the engine and the stored row, so the payment
  // can be tied to its document.
  EXPECT_EQ(v.value("id").toString(), motor->IdVenta);
  EXPECT_EQ(v.value("idtipodoc").toString(), QStringLiteral("FCB"));
  EXPECT_EQ(v.value("idnumdoc").toInt(), 1);
  // The sign gives the direction of the stock movement: -1 for this sale, 1 for the credit note in
  // the return test.
  EXPECT_EQ(v.value("iaplicstock").toInt(), -1);
  EXPECT_EQ(v.value("doctipo").toInt(), 80);  // the final consumer's CUIT
  EXPECT_GT(v.value("docnro").toLongLong(), 0);
  EXPECT_DOUBLE_EQ(v.value("rtotbruto").toDouble(), 100);
  // Two rows for two lines: the option added to the second line moves stock but gets no item row
  // of its own.
  EXPECT_EQ(Contar(QStringLiteral("Ventasitems"), QStringLiteral("idventa=") + QuotedStr(motor->IdVenta)), 2);
  // The recipe's components and the option move the stock.
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1001")), 99.0);
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1002")), 94.0);
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1003")), 99.0);
  // Ordering by rowid checks that the movements are written in the order the payments were added,
  // the card under its own code.
  EXPECT_EQ(Filas(QStringLiteral("SELECT scondpago, rimporte FROM Movcaja ORDER BY rowid")),
            (QList<QVariantMap>{{{"scondpago", "VISA"}, {"rimporte", 50.0}}, {{"scondpago", "EFECTIVO"}, {"rimporte", 50.0}}}));
  EXPECT_EQ(anfitrion.CopiaTarjeta, Currency());  // zeroed once the sale closed

  EXPECT_EQ(PasosEnElLog(kPasos),
            (QStringList{"RevisarLimitesDescuento", "GuardarPedidoEnLAN", "InicializarCondicionDeVenta",
                         "VerificarErrorLimiteDeCredito", "---------ABRIR FACTURA---------",
                         "VerificarYHacerFacturaElectronica", "GuardarVentasMain", "GuardarVentasItemsMain",
                         "GuardarMovimientoDeCajaMain", "Imprimir", "GuardarPuntosFidelizacion",
                         "ProcesarPedidoDeCierre", "ImprimirComanda", "ModificarPedidoDeCierre",
                         "---------CERRAR FACTURA---------\r\n"}));
  // The whole sequence is compared, so an extra, missing or moved call fails. Controls are locked
  // before the payment window and again once the amounts are taken. The sale is cleared only after
  // the order has been closed and the kitchen ticket printed, and unlocking comes last.
  EXPECT_EQ(anfitrion.Llamadas,
            (QStringList{"CargarCobro", "BloquearControles", "EstadoCustomerDisplay 2", "InicializarCliSiTef",
                         "TomarImportesDePago", "CursorOcupado", "BloquearControles", "ImprimirReportesComprobante",
                         "ProcesarPedidoDeCierre", "ImprimirComanda", "ModificarPedidoDeCierre", "LimpiarForm",
                         "LimpiarVenta", "PonerEnCeroImportesDePago", "CursorNormal", "DesbloquearControles"}));
  EXPECT_TRUE(mensajes.empty()) << Textos().join(" | ").toStdString();
  // Both flags must be down again after a completed charge, or the sale object would carry them
  // into the next one.
  EXPECT_FALSE(venta->PromocionesCongeladas);
  EXPECT_FALSE(venta->ProcesoEnCurso);
}

// Selling on credit replaces the payment window with a single question: no request is made, no
// cash movement is written, and the whole amount stays as balance.
TEST_F(Cobro, UnaVentaACreditoPideConfirmacionYNoPasaPorLaVentanaDeCobro) {
  DarLimiteDeCredito(QStringLiteral("1"), 1000);
  AgregarRenglon(QStringLiteral("100"));
  venta->VentaACredito = true;
  // Answers the confirmation with Ok; the text of that question is checked below as the only
  // message shown.
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Ok; };

  ASSERT_TRUE(Cobrar());

  EXPECT_EQ(Textos(), QStringList{QStringLiteral("Confirma emitir el comprobante a CONSUMIDOR FINAL a CREDITO?")});
  EXPECT_TRUE(solicitudes.empty());
  EXPECT_EQ(Contar(QStringLiteral("Movcaja")), 0);
  const QVariantMap v = Filas(QStringLiteral("SELECT scondventa, rtotbruto, rtotsaldo FROM Ventas")).value(0);
  EXPECT_EQ(v.value("scondventa").toString(), QStringLiteral("CRE"));
  EXPECT_DOUBLE_EQ(v.value("rtotsaldo").toDouble(), v.value("rtotbruto").toDouble());
  // Without this, the equality above would also hold for a missing row, where both values read as
  // 0.
  EXPECT_GT(v.value("rtotbruto").toDouble(), 0);
}

TEST_F(Cobro, UnaVentaACreditoCanceladaNoEscribeNada) {
  AgregarRenglon(QStringLiteral("100"));
  venta->VentaACredito = true;
  EXPECT_FALSE(Cobrar());
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
  // The sale is not cleared, so its lines are still there after the cashier declines.
  EXPECT_FALSE(anfitrion.Llamadas.contains(QStringLiteral("LimpiarVenta")));
}

// A return is entered with a positive quantity; the operation type alone turns it into a credit
// note, adds the stock back and makes the cash movement negative.
TEST_F(Cobro, UnaDevolucionEmiteLaNotaDeCreditoYDevuelveElStock) {
  TipoOperacion = 1;
  AgregarRenglon(QStringLiteral("1000"), Currency(1), Currency(40));
  // Switched on to show that a return does not bring up the exchange ticket message even when such
  // tickets are enabled.
  ImprimirTiqueDeCambio = true;
  const double antes = StockEnArchivo(QStringLiteral("1001"));
  Pago(MedioPago::Efectivo, 40);

  ASSERT_TRUE(Cobrar());
  ImprimirTiqueDeCambio = false;

  const QVariantMap v = Filas(QStringLiteral("SELECT idtipodoc, iaplicstock, rtotbruto FROM Ventas")).value(0);
  EXPECT_EQ(v.value("idtipodoc").toString(), QStringLiteral("NCB"));
  EXPECT_EQ(v.value("iaplicstock").toInt(), 1);
  EXPECT_DOUBLE_EQ(v.value("rtotbruto").toDouble(), 40);
  // One unit of product 1000 gives back 0.5 of component 1001.
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1001")), antes + 0.5);
  // The document keeps a positive total of 40, while the cash movement is -40 because the money
  // leaves the till.
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT rimporte FROM Movcaja")).toDouble(), -40);
  EXPECT_TRUE(Textos().filter(QStringLiteral("ticket de cambio")).isEmpty());
  EXPECT_FALSE(Log().Contiene(QStringLiteral("VerificarErrorLimiteDeCredito")));
}

// The returned lines carry the prices the sale charged, its cash or debit bonus already in them: a
// return asks the payment window for no bonus (a second one would give back less than was paid and,
// on the return's negative total, turn into a surcharge line), while a sale still gets its own.
TEST_F(Cobro, LaBonificacionPorMedioDePagoEsDeLaVentaNoDeSuDevolucion) {
  struct Caso {
    int tipoOperacion;
    double efectivo, debito;
  };
  // The sale must pass both percentages on, 10 and 5, and the return must pass 0 for each,
  // although the same promotions are set on it.
  for (const Caso& c : {Caso{0, 10, 5}, Caso{1, 0, 0}}) {
    SCOPED_TRACE(c.tipoOperacion);
    // Both cases share one fixture and one database. Requests and payments pile up, so without
    // these resets the second case would find two requests and an extra payment line.
    venta->Reiniciar();
    Procesar();
    solicitudes.clear();
    pagos.clear();
    TipoOperacion = c.tipoOperacion;
    AgregarRenglon(QStringLiteral("1000"), Currency(1), Currency(40));
    venta->PorcentajePromocionEfectivo = Currency(10);
    venta->PorcentajePromocionDebito = Currency(5);
    Pago(MedioPago::Efectivo, 40);

    ASSERT_TRUE(Cobrar());

    ASSERT_EQ(solicitudes.size(), 1u);
    EXPECT_EQ(solicitudes[0].PorcentajeBonificacionEfectivo, Currency(c.efectivo));
    EXPECT_EQ(solicitudes[0].PorcentajeBonificacionDebito, Currency(c.debito));
  }
  // The first case left its sale in the same table; the highest rowid picks the credit note of the
  // second. IFNULL makes an unset interest count as 0.
  const QVariantMap nota =
      Filas(QStringLiteral("SELECT id, idtipodoc, rtotbruto, IFNULL(rintereses, 0) AS intereses FROM Ventas "
                           "ORDER BY rowid DESC LIMIT 1"))
          .value(0);
  EXPECT_EQ(nota.value("idtipodoc").toString(), QStringLiteral("NCB"));
  EXPECT_DOUBLE_EQ(nota.value("rtotbruto").toDouble(), 40);
  EXPECT_DOUBLE_EQ(nota.value("intereses").toDouble(), 0);
  // A surcharge line would show up here as a second item.
  EXPECT_EQ(Contar(QStringLiteral("Ventasitems"), QStringLiteral("idventa=") + QuotedStr(nota.value("id").toString())),
            1);
}

// The line sold at 60 and the one returned at -20 leave 40 to pay. A single charge splits them
// into two documents: the sale first, then the credit note.
TEST_F(Cobro, UnCambioGuardaLaVentaYDosSegundosDespuesLaNotaDeCredito) {
  AgregarRenglon(QStringLiteral("100"), Currency(1), Currency(60));
  AgregarRenglon(QStringLiteral("200"), Currency(-1), Currency(20));
  TipoOperacion = 2;
  Pago(MedioPago::Tarjeta, 40);
  const double vendido = StockEnArchivo(QStringLiteral("100"));
  const double devuelto = StockEnArchivo(QStringLiteral("200"));

  ASSERT_TRUE(Cobrar());

  // The sold product leaves the stock and the returned one comes back to it.
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("100")), vendido - 1);
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("200")), devuelto + 1);

  const QList<QVariantMap> docs = Documentos();
  ASSERT_EQ(docs.size(), 2);
  EXPECT_NE(docs[0].value("id"), docs[1].value("id"));
  EXPECT_EQ(docs[0].value("idtipodoc").toString(), QStringLiteral("FCB"));
  EXPECT_EQ(docs[1].value("idtipodoc").toString(), QStringLiteral("NCB"));
  // Exactly one pause of 2000 ms is requested, and the creation times of the two documents must
  // differ by that same amount.
  EXPECT_EQ(pausas, std::vector<int>{2000});
  EXPECT_EQ(QDateTime::fromString(docs[0].value("fcreacion").toString(), Qt::ISODate)
                .msecsTo(QDateTime::fromString(docs[1].value("fcreacion").toString(), Qt::ISODate)),
            2000);
  // The credit note's card movement stores 0; the sale's stores the card.
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT rimporte FROM Movcaja WHERE idventa=") +
                         QuotedStr(docs[0].value("id").toString()))
                       .toDouble(),
                   40);
  for (const QVariantMap& f : Filas(QStringLiteral("SELECT scondpago, rimporte FROM Movcaja WHERE idventa=") +
                                    QuotedStr(docs[1].value("id").toString())))
    EXPECT_DOUBLE_EQ(f.value("rimporte").toDouble(), 0) << f.value("scondpago").toString().toStdString();
  // An exchange skips the order-closing steps and the loyalty points that a plain sale goes
  // through, yet it still clears the sale at the end.
  for (const char* llamada : {"ProcesarPedidoDeCierre", "ImprimirComanda", "ModificarPedidoDeCierre"})
    EXPECT_FALSE(anfitrion.Llamadas.contains(QString::fromLatin1(llamada))) << llamada;
  EXPECT_FALSE(Log().Contiene(QStringLiteral("GuardarPuntosFidelizacion")));
  EXPECT_TRUE(anfitrion.Llamadas.contains(QStringLiteral("LimpiarVenta")));
}

// The total is 10 - 30 = -20, so the charge stops with a message before any document is written.
TEST_F(Cobro, UnCambioDeTotalNegativoSeRechazaSinEscribir) {
  AgregarRenglon(QStringLiteral("100"), Currency(1), Currency(10));
  AgregarRenglon(QStringLiteral("200"), Currency(-1), Currency(30));
  TipoOperacion = 2;
  venta->CalcularTotales();  // as the screen keeps them after every line
  EXPECT_FALSE(Cobrar());
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("El total no puede ser negativo en modo devolución / venta.")});
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
}

// Whatever the product costs, a test sale stores one cash movement of 1.
TEST_F(Cobro, UnaVentaDePruebaCobraUnPesoEnEfectivoSinVentanaNiPregunta) {
  struct Caso {
    const char* nombre;
    bool psp;
    bool exito;
  } casos[] = {{"fiscal", false, true}, {"PSP", true, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The previous case's movement has to go, since the query below expects a single row.
    Ejecutar(QStringLiteral("DELETE FROM Movcaja"));
    venta->Reiniciar();
    Procesar();
    AgregarRenglon(QStringLiteral("100"));
    VentaDePrueba = true;
    EsPSP = c.psp;
    mensajes.clear();
    solicitudes.clear();
    ASSERT_TRUE(Cobrar());
    // Cobrar returns true in both cases; only the non-PSP one marks the test charge as successful.
    EXPECT_EQ(motor->CobroDePruebaExitoso, c.exito);
    EXPECT_TRUE(solicitudes.empty());
    EXPECT_TRUE(mensajes.empty()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(Filas(QStringLiteral("SELECT scondpago, rimporte FROM Movcaja")),
              (QList<QVariantMap>{{{"scondpago", "EFECTIVO"}, {"rimporte", 1.0}}}));
    // The charge itself adds the payment line, coded EFE in memory and stored as EFECTIVO in the
    // cash movement.
    ASSERT_EQ(Tarjetas.Count(), 1);
    EXPECT_EQ(Tarjetas[0]->Codigo, QStringLiteral("EFE"));
  }
}

// Type P makes the value a percentage: 10 percent of 500 is 50, leaving 450 to pay in cash.
TEST_F(Cobro, UnaGiftCardDePorcentajeLlegaALaVentanaYSeGuardaSuMovimiento) {
  AgregarRenglon(QStringLiteral("100"), Currency(1), Currency(500));
  auto gc = std::make_unique<TGiftcards>();
  gc->stipo = QStringLiteral("P");
  gc->rvalor = Currency(10);
  gc->scodigo = QStringLiteral("GC-1");
  // Ownership passes to the sale, so gc is null from here on.
  venta->GiftCardAplicada = std::move(gc);
  bUsarFidelizacion = true;
  Pago(MedioPago::Efectivo, 450);
  Pago(MedioPago::GiftCard, 50).Codigo = QStringLiteral("GC-1");

  ASSERT_TRUE(Cobrar());

  ASSERT_EQ(solicitudes.size(), 1u);
  EXPECT_EQ(solicitudes[0].ImporteGiftCard, Currency(50));
  EXPECT_EQ(motor->ImporteGiftCard, Currency(50));
  // The movement's name includes the card's code, which ties the 50 to that particular card.
  EXPECT_EQ(Contar(QStringLiteral("Movcaja"), QStringLiteral("scondpago='GIFTCARD (GC-1)' AND rimporte=50")), 1);
  // Loyalty is enabled above, yet this sale must store 0 points.
  EXPECT_EQ(Valor(QStringLiteral("SELECT ipuntosfidelizacion FROM Ventas")).toInt(), 0);
}

TEST_F(Cobro, UnCobroCanceladoConAfiliadoVaciaLosPagosYVuelveAAplicarPromociones) {
  AgregarRenglon(QStringLiteral("100"));
  venta->CodigoAfiliado = QStringLiteral("AF-1");
  int promociones = 0;
  // The hook captures a local counter by reference, so it is only valid while this test body runs.
  // It also recalculates the totals, since it takes the place of the real promotion step.
  venta->Ganchos.AplicarPromociones = [&] {
    ++promociones;
    venta->CalcularTotales();
  };
  Pago(MedioPago::Efectivo, 10);
  TResultadoCobro r;
  r.Aceptado = false;
  Resultado(r);

  EXPECT_FALSE(Cobrar());

  // The cash line of 10 must not survive the cancel, or the next attempt would start with it
  // already paid.
  EXPECT_EQ(Tarjetas.Count(), 0);
  EXPECT_EQ(promociones, 2);  // before the payment, and again after the cancel
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
  EXPECT_EQ(motor->CodigoAfiliado, QStringLiteral("AF-1"));
  EXPECT_FALSE(anfitrion.Llamadas.contains(QStringLiteral("LimpiarVenta")));
  // Controls locked for the charge must be released on the cancel path as well, as the last host
  // call.
  EXPECT_TRUE(anfitrion.Llamadas.endsWith(QStringLiteral("DesbloquearControles")));
}

TEST_F(Cobro, SinCapturaInstaladaElPagoSeRechazaYQuedaEnElLog) {
  AgregarRenglon(QStringLiteral("100"));
  // An empty capture takes away the one the fixture installed. The failure must come back as a
  // false result with a log line, not as an exception leaving Cobrar, and nothing may be written.
  InstalarCapturaPago({});
  EXPECT_FALSE(Cobrar());
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Error al ejecutar MostrarFormCobrar: ")));
}

}  // namespace
