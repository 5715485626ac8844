// The failure paths of a charge: what each failure shows and the state it leaves, whether a
// document was committed before it or not.
#include "tests/support/cobro_completo_prueba.h"

#include "checkout/ubonificacionesmediopago.h"
#include "checkout/uimpresioncobro.h"
#include "platform/sqlbd_pruebas.h"
#include "settings/uimpresoras.h"
#include "tests/support/driver_interfaz.h"

namespace {

// A fiscal driver whose open document the test sets and whose cancellations it counts.
class DriverFiscalPrueba : public TDriverInterfaz {
public:
  DriverFiscalPrueba() : TDriverInterfaz(TLazCFMarca::cfMarcaEpson) {}
  bool Abierto = true;
  int Cancelados = 0;
  // Cancelling does not lower Abierto, so a charge that cancelled twice would count 2 and fail an
  // expected 1.
  bool DocumentoAbierto() const override { return Abierto; }
  void CancelarDocumento() override { ++Cancelados; }
};

// Fixture for charges that fail. Its tests change process-wide settings and hooks, so whatever is
// armed here has to be undone in TearDown for the next test to start from a known state.
class FallosCobro : public EntornoCobroCompleto {
protected:
  // Runs even when an ASSERT ends a test early. The write failure is disarmed and the steps are
  // emptied before the base class tears down, because installed steps may hold references to
  // locals of a test body that has already returned.
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    InstalarPasosCobro({});
    ProtocoloImpresoraPOS.clear();
    EntornoCobroCompleto::TearDown();
  }
  // A sale of 1000 paid by card with a plan of 1100: with the rintereses column it carries an
  // interest line of 100 once the payment is taken over.
  void VentaConRecargo() {
    AgregarRenglon(QStringLiteral("100"), Currency(1), Currency(1000));
    TTarjetas& t = Pago(MedioPago::Tarjeta, 1000);
    t.TotalConCoeficiente = 1100;
    t.Coeficiente = 1.1;
  }
  // The interest line is recognised by its reserved idrenglon, the largest signed 32-bit integer,
  // and not by its name.
  bool HayLineaDeIntereses() { return tblRenglones.Locate(QStringLiteral("idrenglon"), 2147483647); }
  // A print step refuses: a document is already printing when the ticket is sent.
  void ImpresionRechazada() {
    // Call it before Cobrar. The first four settings lead the charge to the POS ticket, and
    // ImpresionEnCurso, already true, is what makes that step refuse with kYaSeEstaImprimiendo.
    TipoImpresion = 1;
    UsarImpresoraPOS = true;
    ProtocoloImpresoraPOS = QStringLiteral("ESC/POS");
    CantidadDeCopias = 1;
    ImpresionEnCurso = true;
  }
};

// An exception while the payment is taken over is reported but does not stop the charge: Cobrar
// still returns true, one sale is stored and the screen is cleared.
TEST_F(FallosCobro, UnaFallaAlTomarElPagoSeMuestraYLaVentaIgualSeGuarda) {
  AgregarRenglon(QStringLiteral("100"));
  Pago(MedioPago::Efectivo, 10);
  anfitrion.AlTomarImportes = [] { throw Excepcion(QStringLiteral("copia rota")); };

  ASSERT_TRUE(Cobrar());

  EXPECT_EQ(Textos(), QStringList{QStringLiteral("Eror al cobrar la venta: copia rota")});
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Error"));
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Error al ejecutar cobrar venta: copia rota")));
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
  EXPECT_TRUE(anfitrion.Llamadas.contains(QStringLiteral("LimpiarVenta")));
}

// Covers a failure before anything is committed. The charge has already added its interest line
// when the save breaks, so the surcharge must be taken back and the rows under the sale's id
// deleted, or a retry would charge the interest twice.
TEST_F(FallosCobro, UnGuardadoQueFallaDeshaceElRecargoBorraLaVentaYLaDejaEnPantalla) {
  VentaConRecargo();
  // Raised by hand so that the check after the charge can show that the failure path lowers it.
  ImpresionEnCurso = true;
  // Rows of an earlier, interrupted attempt under the same id; the save's first write fails.
  InstalarCapturaPago([this](const TSolicitudCobro& S) {
    // A capture has to hand the payments over in Tarjetas itself; the accepted result below
    // carries only the totals.
    for (const TTarjetas& l : pagos) Tarjetas.Add(std::make_unique<TTarjetas>(l));
    const QString id = QuotedStr(S.IdVenta);
    Ejecutar(QStringLiteral("INSERT INTO Ventas (id) VALUES (%1)").arg(id));
    Ejecutar(QStringLiteral("INSERT INTO Ventasitems (id, idventa) VALUES ('i-1', %1)").arg(id));
    Ejecutar(QStringLiteral("INSERT INTO Movcaja (id, idventa) VALUES ('m-1', %1)").arg(id));
    // Armed after the three inserts, since armed earlier it would hit one of them instead of the
    // save.
    PruebasSQL::ArmarFalloEscritura(1);
    TResultadoCobro r;
    r.Aceptado = true;
    r.Total = r.TotalSinBonificacion = S.Total;
    return r;
  });

  EXPECT_FALSE(Cobrar());
  // The retry below needs its writes to succeed.
  PruebasSQL::DesarmarFalloEscritura();

  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Error"));
  EXPECT_TRUE(mensajes[0].Texto.startsWith(QStringLiteral("Error guardando el comprobante: \r\n")));
  EXPECT_TRUE(mensajes[0].Texto.contains(QLatin1String(PruebasSQL::kFalloEscrituraProvocado)))
      << mensajes[0].Texto.toStdString();
  // Three traces of the surcharge and the attempt must go: the interest line, the amount held in
  // motor and the printing flag. The planted rows must disappear as well, although this save did
  // not write them.
  EXPECT_FALSE(HayLineaDeIntereses());
  EXPECT_EQ(motor->Intereses, Currency());
  EXPECT_FALSE(ImpresionEnCurso);
  for (const char* t : {"Ventas", "Ventasitems", "Movcaja"}) EXPECT_EQ(Contar(QString::fromLatin1(t)), 0) << t;
  // The sale stays for a retry: not cleared, its line still there, and a second charge stores it.
  EXPECT_FALSE(anfitrion.Llamadas.contains(QStringLiteral("LimpiarVenta")));
  EXPECT_EQ(tblRenglones.RecordCount(), 1);
  // Same capture without the planted rows and without the armed failure, so the second charge
  // takes the normal path.
  InstalarCapturaPago([this](const TSolicitudCobro& S) {
    for (const TTarjetas& l : pagos) Tarjetas.Add(std::make_unique<TTarjetas>(l));
    TResultadoCobro r;
    r.Aceptado = true;
    r.Total = r.TotalSinBonificacion = S.Total;
    return r;
  });
  // The capture appends to Tarjetas, so the retry starts from an empty list and the card payment
  // is not taken twice.
  Tarjetas.Clear();
  mensajes.clear();
  ASSERT_TRUE(Cobrar());
  EXPECT_TRUE(mensajes.empty()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
  // The surcharge once: the line and one interest line.
  EXPECT_EQ(Contar(QStringLiteral("Ventasitems")), 2);
  // The plan charges 1100 on 1000, so the interest is 100. A surcharge left over from the first
  // attempt would show here as a larger figure.
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT rintereses FROM Ventas")).toDouble(), 100);
}

// The first case meets all five conditions and cancels; each of the others breaks exactly one and
// must not. The message and the empty Ventas table are the same in all six, so only the
// cancellation count tells them apart.
TEST_F(FallosCobro, UnaFallaFiscalLlevaElConsejoYCancelaElDocumentoAbiertoSoloConSusCincoCondiciones) {
  // This printer status is what leads to the advice about paper expected at the end of the
  // message.
  const QString error = QStringLiteral("Estado de la impresora: Bit  5 Poco papel");
  struct Caso {
    const char* nombre;
    int tipoImpresion;
    const char* protocolo;
    int tipoPuntoVenta;
    bool fiscalAbierto, driverAbierto;
    bool cancela;
  } casos[] = {
      {"las cinco", 2, "EPSON", 2, true, true, true},
      {"impresion no serial", 1, "EPSON", 2, true, true, false},
      {"impresora sin configurar", 2, "", 2, true, true, false},
      {"punto de venta no fiscal", 2, "EPSON", 1, true, true, false},
      {"sin comprobante fiscal abierto", 2, "EPSON", 2, false, true, false},
      {"el driver no tiene documento abierto", 2, "EPSON", 2, true, false, false},
  };
  DriverFiscalPrueba driver;
  InstalarDriverImpresoraFiscal(&driver);
  TPasosCobro pasos;
  pasos.ImprimirFiscalSerial = [&error](TCobrarVenta&) { throw Excepcion(error); };
  InstalarPasosCobro(pasos);
  AgregarRenglon(QStringLiteral("100"));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The line is added once, before the loop, because a failed charge leaves the sale in place.
    // Payments, messages and the counter would pile up from case to case, so they are reset here.
    pagos.clear();
    Pago(MedioPago::Efectivo, 10);
    mensajes.clear();
    driver.Cancelados = 0;
    driver.Abierto = c.driverAbierto;
    TipoImpresion = c.tipoImpresion;
    ProtocoloImpresora = QString::fromLatin1(c.protocolo);
    PuertoSerial = QStringLiteral("/dev/ttyS0");
    iTipo = c.tipoPuntoVenta;
    anfitrion.FiscalAbierto = c.fiscalAbierto;
    EXPECT_FALSE(Cobrar());
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].Texto, QStringLiteral("Error guardando el comprobante: \r\n") + error +
                                     QStringLiteral("\r\n\r\nSugerencia: Revise que la impresora tenga papel suficiente."));
    EXPECT_EQ(driver.Cancelados, c.cancela ? 1 : 0);
    EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
  }
  InstalarDriverImpresoraFiscal(nullptr);
}

// The counterpart of a failed save: here the sale is already stored when printing refuses. Cobrar
// returns true, the interest line and its amount stay, and the closing steps still run.
TEST_F(FallosCobro, UnaImpresionRechazadaTrasGuardarSeMuestraYElCierreSigueSinDeshacerNada) {
  VentaConRecargo();
  ImpresionRechazada();

  ASSERT_TRUE(Cobrar());

  // A failure after the commit is shown under "Error al Cobrar la Venta", while one before it
  // reads "Error guardando el comprobante".
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("Error al Cobrar la Venta: \r\n") + kYaSeEstaImprimiendo});
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Error al Cobrar la Venta: ") + kYaSeEstaImprimiendo));
  EXPECT_FALSE(ImpresionEnCurso);
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
  EXPECT_TRUE(HayLineaDeIntereses());  // stored with the sale, so not removed
  EXPECT_EQ(motor->Intereses, Currency(100));
  for (const char* llamada : {"ProcesarPedidoDeCierre", "ImprimirComanda", "LimpiarForm", "LimpiarVenta"})
    EXPECT_TRUE(anfitrion.Llamadas.contains(QString::fromLatin1(llamada))) << llamada;
  EXPECT_TRUE(Log().Contiene(QStringLiteral("GuardarPuntosFidelizacion")));
}

TEST_F(FallosCobro, EnUnPuntoDeFacturaElectronicaLaImpresionRechazadaSoloQuedaEnElLog) {
  iTipo = 3;
  TPasosCobro pasos;
  // An empty step returns without throwing, which the charge takes as an authorised invoice, so it
  // goes on to the refused print.
  pasos.VerificarYHacerFacturaElectronica = [](TCobrarVenta&) {};  // authorised
  InstalarPasosCobro(pasos);
  AgregarRenglon(QStringLiteral("100"));
  Pago(MedioPago::Efectivo, 10);
  ImpresionRechazada();

  ASSERT_TRUE(Cobrar());

  // The same refusal that shows a message at other points of sale must stay silent here, so the
  // log is the only place to look for it.
  EXPECT_TRUE(mensajes.empty()) << Textos().join(" | ").toStdString();
  EXPECT_TRUE(Log().Contiene(kYaSeEstaImprimiendo));
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
  EXPECT_TRUE(anfitrion.Llamadas.contains(QStringLiteral("LimpiarVenta")));
}

// An exchange gives two documents, the sale and then the credit note. If the second fails the
// first is kept, and the message has to say which of them exists. The payment is 60 for the new
// article less 20 for the returned one, 40.
TEST_F(FallosCobro, UnCambioCuyaNotaDeCreditoFallaConservaLaVentaYLoDice) {
  AgregarRenglon(QStringLiteral("100"), Currency(1), Currency(60));
  AgregarRenglon(QStringLiteral("200"), Currency(-1), Currency(20));
  TipoOperacion = 2;
  Pago(MedioPago::Efectivo, 40);
  // The pause comes after the sale is stored and before the credit note is written, so arming the
  // failure inside it breaks the note and leaves the sale intact.
  EstablecerPausa([](int) { PruebasSQL::ArmarFalloEscritura(1); });

  ASSERT_TRUE(Cobrar());
  PruebasSQL::DesarmarFalloEscritura();

  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_TRUE(mensajes[0].Texto.startsWith(QStringLiteral("Error al Cobrar la Venta: \r\nSe guardó el comprobante de "
                                                          "venta, pero no la nota de crédito: No se puede Agregar Venta: ")))
      << mensajes[0].Texto.toStdString();
  const QList<QVariantMap> docs = Documentos();
  ASSERT_EQ(docs.size(), 1);
  EXPECT_EQ(docs[0].value("idtipodoc").toString(), QStringLiteral("FCB"));
  EXPECT_TRUE(anfitrion.Llamadas.contains(QStringLiteral("LimpiarVenta")));
}

// No steps are installed, so type 2 lacks its fiscal printer and type 3 its electronic invoice,
// and both must stop before saving. With EsPSP set neither is needed, and type 1 needs neither in
// any case.
TEST_F(FallosCobro, LasAyudasSinInstalarDetienenElDocumentoFiscalYElElectronicoAntesDeGuardar) {
  struct Caso {
    int tipoPuntoVenta;
    bool psp;
    // A reference member: the QString() temporaries in the braces live as long as casos, because
    // aggregate initialisation extends their lifetime.
    const QString& mensaje;  // empty: stored
  } casos[] = {{2, false, kImpresoraFiscalNoDisponible}, {3, false, kFacturaElectronicaNoDisponible},
               {2, true, QString()}, {3, true, QString()}, {1, false, QString()}};
  AgregarRenglon(QStringLiteral("100"));
  for (const Caso& c : casos) {
    // Point of sale type and PSP flag in one number: 31 is type 3 with EsPSP set.
    SCOPED_TRACE(c.tipoPuntoVenta * 10 + c.psp);
    // Some cases store a sale, so the table is emptied for the count to refer to the current case
    // alone.
    Ejecutar(QStringLiteral("DELETE FROM Ventas"));
    pagos.clear();
    Pago(MedioPago::Efectivo, 10);
    mensajes.clear();
    iTipo = c.tipoPuntoVenta;
    EsPSP = c.psp;
    EXPECT_EQ(Cobrar(), c.mensaje.isEmpty());
    EXPECT_EQ(Contar(QStringLiteral("Ventas")), c.mensaje.isEmpty() ? 1 : 0);
    if (!c.mensaje.isEmpty()) {
      EXPECT_EQ(Textos(), QStringList{QStringLiteral("Error guardando el comprobante: \r\n") + c.mensaje});
    }
  }
}

// The bonus legends and amounts are globals that outlive a sale. A first sale with 10% off 200
// leaves them filled, and the credit sale that follows must reach its coupon with all four reset.
TEST_F(FallosCobro, UnaVentaACreditoTrasUnaBonificacionEnEfectivoNoArrastraSuLeyendaNiSuImporte) {
  AgregarRenglon(QStringLiteral("100"), Currency(1), Currency(200));
  venta->PorcentajePromocionEfectivo = Currency(10);
  Pago(MedioPago::Efectivo, 180);
  TResultadoCobro r;
  r.Aceptado = true;
  r.Total = Currency(180);
  r.TotalSinBonificacion = Currency(200);
  r.AplicaBonificacionEfectivo = true;
  r.DescripcionPago = QStringLiteral("10% EFECTIVO");
  Resultado(r);
  ASSERT_TRUE(Cobrar());
  // Checks the premise: had the first sale left no legend, finding it empty later would prove
  // nothing.
  ASSERT_EQ(DescripcionBonificacionEfectivo, QStringLiteral("10% EFECTIVO"));
  ImporteBonificacionEfectivo = Currency(20);  // as the payment window's recalculation leaves it
  ImporteBonificacionDebito = Currency(3);
  DescripcionBonificacionDebito = QStringLiteral("DEBITO");

  venta->Reiniciar();
  Procesar();
  AgregarRenglon(QStringLiteral("100"));
  venta->PorcentajePromocionEfectivo = Currency();
  venta->VentaACredito = true;
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Ok; };
  QStringList alImprimir;
  TPasosCobro pasos;
  // The values are read while the coupon step runs, since that is when a leftover would be
  // printed.
  pasos.ImprimirCupon = [&](TCobrarVenta&) {
    alImprimir << DescripcionBonificacionEfectivo << DescripcionBonificacionDebito
               << ImporteBonificacionEfectivo.ATexto(2) << ImporteBonificacionDebito.ATexto(2);
  };
  InstalarPasosCobro(pasos);
  ASSERT_TRUE(Cobrar());

  // Comparing the whole list also proves that the step ran exactly once: no run would leave it
  // empty and two would give eight entries.
  EXPECT_EQ(alImprimir, (QStringList{QString(), QString(), QStringLiteral("0.00"), QStringLiteral("0.00")}));
}

}  // namespace
