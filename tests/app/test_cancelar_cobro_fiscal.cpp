// A charge through the real engine at a fiscal point of sale whose fiscal step opens an invoice on
// the stand-in printer and then fails: the failure road cancels the invoice left open through the
// real serial driver, so the printer ends with nothing open, and the sale is not stored.
#include "tests/support/cobro_completo_prueba.h"
#include "tests/support/simulador_configurado.h"

#include "checkout/upasoscobro.h"
#include "data/globales.h"
#include "fiscal/LazCF.h"
#include "platform/excepcion.h"
#include "settings/uimpresoras.h"
#include "settings/variables_configuracion.h"
#include "tools/impresora-fiscal-local/simulador.h"

namespace {

class CobroFiscalCancelado : public EntornoCobroCompleto {
protected:
  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    if (HasFatalFailure()) return;
    // A fiscal point of sale printing on a serial fiscal printer.
    PonerSimuladorConfigurado(simulador, TMarcaSimulada::Epson, QStringLiteral("EPSON SERIAL"));
    if (HasFatalFailure()) return;
    driver.SetTiempos(TTiemposFiscales::Cortos());
    InstalarDriverImpresoraFiscal(&driver);
    TipoImpresion = 2;
    iTipo = 2;
  }
  void TearDown() override {
    InstalarPasosCobro({});
    InstalarDriverImpresoraFiscal(nullptr);
    EntornoCobroCompleto::TearDown();
    simulador.reset();
  }
  TLazCFComponente driver;
  std::unique_ptr<TSimuladorFiscal> simulador;
};

TEST_F(CobroFiscalCancelado, LaFallaDelPasoFiscalCancelaLaFacturaAbierta) {
  // The fiscal step as a sale routine starts it: the printer set up and started, the invoice
  // opened (the host then knows a fiscal document is open), and a failure before any line.
  TPasosCobro pasos;
  bool abierta = false;
  pasos.ImprimirFiscalSerial = [this, &abierta](TCobrarVenta&) {
    ASSERT_TRUE(ConfigurarImpresora(driver));
    QString mensaje;
    ASSERT_TRUE(driver.Init(mensaje)) << mensaje.toStdString();
    driver.TF_Open('B', 6, 1, QStringLiteral("Cliente de prueba"), QStringLiteral("Codigo:7"),
                   QStringLiteral("20-12345678-6"), QStringLiteral("Calle 1"), QStringLiteral("Ciudad"),
                   QStringLiteral("5"), QString(), QString());
    anfitrion.FiscalAbierto = true;
    abierta = simulador->Modelo().Documento.Tipo == "factura";
    throw Excepcion(QStringLiteral("Se cortó la impresora"));
  };
  InstalarPasosCobro(pasos);
  AgregarRenglon(QStringLiteral("100"));
  Pago(MedioPago::Efectivo, 10);

  EXPECT_FALSE(Cobrar());
  ASSERT_FALSE(HasFatalFailure());
  // The invoice did open on the printer before the failure ...
  ASSERT_TRUE(abierta) << "la factura no llegó a abrirse";
  // ... and the failure road cancelled it: nothing open, the sale not stored, the failure shown.
  const TEstadoModelo m = simulador->Modelo();
  EXPECT_TRUE(m.Documento.Tipo.isEmpty());
  ASSERT_FALSE(m.Emitidos.isEmpty());
  EXPECT_EQ(m.Emitidos.last().Tipo, QByteArray("factura"));
  EXPECT_TRUE(m.Emitidos.last().Cancelado);
  EXPECT_FALSE(m.DocumentoAbierto);
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
  ASSERT_EQ(mensajes.size(), 1u) << Textos().join(" | ").toStdString();
  EXPECT_TRUE(mensajes[0].Texto.contains(QStringLiteral("Se cortó la impresora"))) << mensajes[0].Texto.toStdString();
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Abortando comprobante fiscal abierto")));
}

}  // namespace
