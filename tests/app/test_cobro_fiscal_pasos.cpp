// Charges through the real engine with the fiscal printing installed as the start-up installs it:
// the sale's fiscal document reaches the stand-in printer (a serial simulator on a pseudo-terminal,
// or the network Hasar printer on 127.0.0.1) before the save, and the stored sale carries the
// number the printer gave. A refused set-up stores nothing, and a failed save keeps the printed
// document for the retry instead of printing a second one.
#include "tests/support/cobro_completo_prueba.h"
#include "tests/support/simulador_configurado.h"

#include "checkout/uimprimirthread.h"
#include "checkout/upasoscobro.h"
#include "data/globales.h"
#include "data/globales_impresion.h"
#include "fiscal/ImpresoraFiscalComponent.h"
#include "fiscal/LazCF.h"
#include "fiscal/ucomprobantefiscal_comun.h"
#include "fiscal/uinstalarimpresionfiscal.h"
#include "platform/sqlbd_pruebas.h"
#include "settings/uimpresoras.h"
#include "settings/variables_configuracion.h"
#include "fiscal/upasosfiscales.h"
#include "tools/impresora-fiscal-local/http_epson.h"
#include "tools/impresora-fiscal-local/http_hasar.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <QTest>

namespace {

class CobroFiscal : public EntornoCobroCompleto {
protected:
  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    if (HasFatalFailure()) return;
    InstalarImpresionFiscal();
    TipoImpresion = 2;
    iTipo = 2;
  }
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    InstalarPasosCobro({});
    InstalarImprimirComprobanteFiscalHasar2G({});
    InstalarDriverImpresoraFiscal(nullptr);
    EstablecerHostImpresoraFiscal({});
    EntornoCobroCompleto::TearDown();
    simulador.reset();
  }

  // A serial fiscal printer of that brand on the main driver.
  void Serial(TMarcaSimulada Marca, const QString& Protocolo) {
    PonerSimuladorConfigurado(simulador, Marca, Protocolo);
    if (HasFatalFailure()) return;
    driver.SetTiempos(TTiemposFiscales::Cortos());
    InstalarDriverImpresoraFiscal(&driver);
  }

  // The documents the simulator closed, cancelled ones left out.
  QList<TDocumentoModelo> Cerrados() const {
    QList<TDocumentoModelo> r;
    for (const TDocumentoModelo& d : simulador->Modelo().Emitidos)
      if (!d.Cancelado) r << d;
    return r;
  }

  // The stored sale's number, in its row and in every item row.
  void NumeroGuardado(int Numero) {
    const QList<QVariantMap> ventas = Filas(QStringLiteral("SELECT id, idnumdoc FROM Ventas"));
    ASSERT_EQ(ventas.size(), 1) << Textos().join(" | ").toStdString();
    EXPECT_EQ(ventas[0].value(QStringLiteral("idnumdoc")).toInt(), Numero);
    const QList<QVariantMap> items = Filas(QStringLiteral("SELECT idnumdoc FROM VentasItems WHERE idventa = '") +
                                           ventas[0].value(QStringLiteral("id")).toString() + QStringLiteral("'"));
    ASSERT_FALSE(items.isEmpty());
    for (const QVariantMap& i : items) EXPECT_EQ(i.value(QStringLiteral("idnumdoc")).toInt(), Numero);
  }

  TCanalMemoria& LogErrores() { return *m_canal[1]; }

  TLazCFComponente driver;
  std::unique_ptr<TSimuladorFiscal> simulador;
};

TEST_F(CobroFiscal, EpsonSerialGuardaLaVentaConElNumeroDelImpresor) {
  Serial(TMarcaSimulada::Epson, QStringLiteral("EPSON SERIAL"));
  ASSERT_FALSE(HasFatalFailure());
  AgregarRenglon(QStringLiteral("100"));
  AgregarRenglon(QStringLiteral("100"));
  Pago(MedioPago::Efectivo, 1000);

  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();
  EXPECT_TRUE(mensajes.empty()) << Textos().join(" | ").toStdString();
  // The generic final consumer's ticket, numbered by the printer's counter of its letter.
  const QList<TDocumentoModelo> cerrados = Cerrados();
  ASSERT_EQ(cerrados.size(), 1);
  EXPECT_EQ(cerrados[0].Tipo, QByteArray("tique"));
  NumeroGuardado(simulador->Modelo().UltimaFacturaB);
  EXPECT_FALSE(ImpresionEnCurso.load());
  EXPECT_FALSE(simulador->Modelo().DocumentoAbierto);
  // The committed save leaves no document waiting for a retry.
  EXPECT_FALSE(venta->ComprobanteFiscalImpreso.has_value());
}

TEST_F(CobroFiscal, HasarHttpNumeraLaVentaAntesDeGuardarla) {
  TImpresoraHasarHttp hasar;
  ASSERT_TRUE(hasar.Iniciar()) << hasar.Error().toStdString();
  IPImpresora = hasar.Direccion();
  ProtocoloImpresora = QStringLiteral("HASAR 2DA GEN HTTP");
  TipoImpresion = 1;
  AgregarRenglon(QStringLiteral("100"));
  Pago(MedioPago::Efectivo, 1000);

  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();
  EXPECT_TRUE(mensajes.empty()) << Textos().join(" | ").toStdString();
  const TEstadoHasar m = hasar.Modelo();
  ASSERT_EQ(m.Emitidos.size(), 1);
  EXPECT_FALSE(m.Emitidos[0].Cancelado);
  // The printer's number went into the rows as they were written: the print ran before the save,
  // when there was no row yet for the thread's update to reach.
  NumeroGuardado(m.Emitidos[0].Numero);
  EXPECT_NE(m.Emitidos[0].Numero, 1);
  EXPECT_FALSE(ImpresionEnCurso.load());
  hasar.Detener();
}

// A ticket point of sale whose printer prints no ticket: the refusal is shown, the printer gets
// nothing that opens a document, and the sale stays unstored on screen.
TEST_F(CobroFiscal, TiqueEnBixolonSeRechazaYNoGuardaNada) {
  Serial(TMarcaSimulada::Bixolon, QStringLiteral("BIXOLON SERIAL"));
  ASSERT_FALSE(HasFatalFailure());
  iTipo = 1;
  AgregarRenglon(QStringLiteral("100"));
  Pago(MedioPago::Efectivo, 1000);

  EXPECT_FALSE(Cobrar());
  ASSERT_EQ(mensajes.size(), 1u) << Textos().join(" | ").toStdString();
  EXPECT_TRUE(mensajes[0].Texto.contains(kTiqueNoImprimible)) << mensajes[0].Texto.toStdString();
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
  EXPECT_EQ(Contar(QStringLiteral("MovCaja")), 0);
  EXPECT_TRUE(simulador->Modelo().Emitidos.isEmpty());
  EXPECT_FALSE(ImpresionEnCurso.load());
  EXPECT_FALSE(anfitrion.Llamadas.contains(QStringLiteral("LimpiarVenta")));
}

// The printer numbers the document before the save; when the save fails, the retry of the same
// sale takes that document instead of printing another, and the sale is stored under its number.
TEST_F(CobroFiscal, ElReintentoDeUnGuardadoFallidoNoImprimeOtroComprobante) {
  Serial(TMarcaSimulada::Epson, QStringLiteral("EPSON SERIAL"));
  ASSERT_FALSE(HasFatalFailure());
  AgregarRenglon(QStringLiteral("100"));
  Pago(MedioPago::Efectivo, 1000);

  PruebasSQL::ArmarFalloEscritura(1);
  EXPECT_FALSE(Cobrar());
  PruebasSQL::DesarmarFalloEscritura();
  ASSERT_EQ(Contar(QStringLiteral("Ventas")), 0);
  ASSERT_EQ(Cerrados().size(), 1);
  const int numero = simulador->Modelo().UltimaFacturaB;
  ASSERT_TRUE(venta->ComprobanteFiscalImpreso.has_value());
  EXPECT_EQ(venta->ComprobanteFiscalImpreso->Numero, numero);
  EXPECT_EQ(venta->ComprobanteFiscalImpreso->TipoComprobante, QStringLiteral("FCB"));

  mensajes.clear();
  Pago(MedioPago::Efectivo, 1000);
  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Cerrados().size(), 1) << "the retry printed a second document";
  NumeroGuardado(numero);
  EXPECT_FALSE(venta->ComprobanteFiscalImpreso.has_value());
  EXPECT_FALSE(LogErrores().Contiene(QStringLiteral("Comprobante fiscal impreso sin venta")));
}

// A sale cleared after its save failed leaves the printed document recorded in the error log; a
// changed sale is a different document and prints again.
TEST_F(CobroFiscal, ElComprobanteSinVentaQuedaEnElLog) {
  Serial(TMarcaSimulada::Epson, QStringLiteral("EPSON SERIAL"));
  ASSERT_FALSE(HasFatalFailure());
  AgregarRenglon(QStringLiteral("100"));
  Pago(MedioPago::Efectivo, 1000);
  PruebasSQL::ArmarFalloEscritura(1);
  EXPECT_FALSE(Cobrar());
  PruebasSQL::DesarmarFalloEscritura();
  ASSERT_EQ(Cerrados().size(), 1);
  const TVentaEnCurso::TComprobanteFiscalImpreso primero = *venta->ComprobanteFiscalImpreso;

  // One more line: not the sale that was printed.
  AgregarRenglon(QStringLiteral("100"));
  Pago(MedioPago::Efectivo, 1000);
  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();
  ASSERT_EQ(Cerrados().size(), 2);
  NumeroGuardado(simulador->Modelo().UltimaFacturaB);
  const QString linea = QStringLiteral("Comprobante fiscal impreso sin venta: ") + primero.TipoComprobante +
                        QStringLiteral(" ") + QString::number(primero.Numero);
  EXPECT_TRUE(LogErrores().Contiene(linea)) << LogErrores().Textos().join("\n").toStdString();

  // The reset of a sale whose document printed but was never stored.
  LogErrores().Limpiar();
  venta->ComprobanteFiscalImpreso = primero;
  venta->Reiniciar();
  EXPECT_FALSE(venta->ComprobanteFiscalImpreso.has_value());
  EXPECT_TRUE(LogErrores().Contiene(linea));
}

// A return of a B invoice on the Epson network printer names the invoice it corrects: its code,
// its point of sale as five digits and its number as eight; the credit note takes the printer's
// number.
TEST_F(CobroFiscal, DevolucionEnEpsonHttpLlevaElComprobanteAsociado) {
  TImpresoraEpsonHttp epson;
  ASSERT_TRUE(epson.Iniciar()) << epson.Error().toStdString();
  epson.FijarUltimoNumero(QStringLiteral("113"), 9);
  IPImpresora = epson.Direccion();
  ProtocoloImpresora = QStringLiteral("EPSON 2DA GEN HTTP");
  TipoImpresion = 1;
  AgregarRenglon(QStringLiteral("100"));
  auto m = NuevoMotor();
  m->TipoOperacion = 1;
  m->TipoComprobante = QStringLiteral("NCB");
  m->TipoComprobanteAsociado = QStringLiteral("FCB");
  m->PuntoVentaAsociado = 3;
  m->NumeroAsociado = 1234;
  m->TotalEfectivoEntregado = Currency(121);

  ASSERT_NO_THROW(ImprimirFiscalHTTP(*m));
  const std::vector<TEntradaEpson> diario = epson.Diario();
  ASSERT_FALSE(diario.empty());
  EXPECT_EQ(diario.front().Comando, QStringLiteral("0D01"));
  ASSERT_GT(diario.front().Campos.size(), 11);
  EXPECT_EQ(diario.front().Campos[11], QStringLiteral("082-00003-00001234")) << diario.front().Cuerpo.toStdString();
  EXPECT_EQ(m->NumeroComprobante, 10);
  EXPECT_FALSE(ImpresionEnCurso.load());
  epson.Detener();
}

// The print job on the Hasar printer pays what the engine counted: card, Fiserv, Unicobros, Payway
// and the user-defined media as one card payment, then Mercado Pago and the cash handed over; the
// printer's number and its open-document flag come back to the engine and the sale.
TEST_F(CobroFiscal, ElTrabajoHasarPagaLosMediosDelMotor) {
  TImpresoraHasarHttp hasar;
  ASSERT_TRUE(hasar.Iniciar()) << hasar.Error().toStdString();
  IPImpresora = hasar.Direccion();
  ProtocoloImpresora = QStringLiteral("HASAR 2DA GEN HTTP");
  TipoImpresion = 1;
  AgregarRenglon(QStringLiteral("100"));
  auto m = NuevoMotor();
  m->TipoComprobante = QStringLiteral("FCB");
  m->TotalTarjeta = Currency(2);
  m->TotalFiserv = Currency(1);
  m->TotalUnicobros = Currency(10);
  m->TotalPayway = Currency(5);
  m->TotalPagar22 = Currency(3);
  m->TotalMercadoPago = Currency(7);
  m->TotalEfectivoEntregado = Currency(100);
  venta->ComprobanteFiscalAbierto = false;

  ASSERT_NO_THROW(ImprimirFiscalHTTP(*m));
  const TEstadoHasar e = hasar.Modelo();
  ASSERT_EQ(e.Emitidos.size(), 1);
  EXPECT_DOUBLE_EQ(e.Emitidos[0].Pagado, 21 + 7 + 100);
  EXPECT_EQ(m->NumeroComprobante, e.Emitidos[0].Numero);
  EXPECT_TRUE(venta->ComprobanteFiscalAbierto);
  ASSERT_TRUE(venta->ComprobanteFiscalImpreso.has_value());
  EXPECT_EQ(venta->ComprobanteFiscalImpreso->Numero, e.Emitidos[0].Numero);
  EXPECT_FALSE(ImpresionEnCurso.load());

  // The same sale again takes the kept number and sends the printer nothing.
  const size_t enviados = hasar.Servidor().Diario().size();
  auto otro = NuevoMotor();
  otro->TipoComprobante = QStringLiteral("FCB");
  otro->PuntoVenta = m->PuntoVenta;
  ASSERT_NO_THROW(ImprimirFiscalHTTP(*otro));
  EXPECT_EQ(otro->NumeroComprobante, e.Emitidos[0].Numero);
  EXPECT_EQ(hasar.Servidor().Diario().size(), enviados);
  hasar.Detener();
}

// A non-fiscal document of a fiscal point of sale goes to the alternative receipt printer as a
// plain ticket; the fiscal printer gets no document and the sale keeps the local number.
TEST_F(CobroFiscal, UnPSPVaALaImpresoraAlternativa) {
  Serial(TMarcaSimulada::Epson, QStringLiteral("EPSON SERIAL"));
  ASSERT_FALSE(HasFatalFailure());
  TOpcionesSimulador o;
  o.Marca = TMarcaSimulada::COMPOS;
  TSimuladorFiscal alternativa(o);
  ASSERT_TRUE(alternativa.Iniciar()) << alternativa.Error().toStdString();
  TLazCFComponente driverAlternativo;
  driverAlternativo.SetTiempos(TTiemposFiscales::Cortos());
  InstalarDriverImpresoraFiscalAlternativa(&driverAlternativo);
  UsarImpresoraSerialAlternativa = true;
  ProtocoloImpresoraAlternativa = QStringLiteral("ESC/POS");
  PuertoSerialAlternativa = alternativa.Puerto();
  EsPSP = true;
  AgregarRenglon(QStringLiteral("100"));
  Pago(MedioPago::Efectivo, 1000);

  const bool cobrado = Cobrar();
  InstalarDriverImpresoraFiscalAlternativa(nullptr);
  ASSERT_TRUE(cobrado) << Textos().join(" | ").toStdString();
  const QList<QVariantMap> ventas = Filas(QStringLiteral("SELECT idtipodoc, idnumdoc FROM Ventas"));
  ASSERT_EQ(ventas.size(), 1);
  EXPECT_EQ(ventas[0].value(QStringLiteral("idtipodoc")).toString(), QStringLiteral("PSP"));
  EXPECT_EQ(ventas[0].value(QStringLiteral("idnumdoc")).toInt(), 1);
  // The slip's first bytes arrive before the rest: waited for up to its closing line.
  ASSERT_TRUE(QTest::qWaitFor([&] { return alternativa.TextoRecibido().contains("SOLICITE SU FACTURA"); }, 20000))
      << alternativa.TextoRecibido().constData();
  const QByteArray texto = alternativa.TextoRecibido();
  EXPECT_TRUE(texto.contains("COMPROBANTE NO VALIDO")) << texto.constData();
  EXPECT_TRUE(texto.contains("Nro:         1")) << texto.constData();
  EXPECT_TRUE(simulador->Modelo().Emitidos.isEmpty());
  EXPECT_FALSE(ImpresionEnCurso.load());
}

}  // namespace
