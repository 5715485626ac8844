// The driver's Fiscat operations against the stand-in's Fiscat document model, over a pty: whole
// invoices, credit notes and tickets, the numbers they return, the RUC check, and a lost answer.
#include "fiscal/LazCF.h"
#include "tests/impresora-fiscal-local/controlador/controlador_prueba.h"
#include "tests/support/textos_gtest.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <gtest/gtest.h>

namespace {

using M = TMarcaSimulada;

Currency C(double x) { return Currency::DesdeDouble(x); }

struct TBanco {
  std::unique_ptr<TSimuladorFiscal> Simulador;
  std::unique_ptr<TLazCFComponente> Driver;
};

TBanco Banco() {
  TOpcionesSimulador o;
  o.Marca = M::Fiscat;
  TBanco b;
  b.Simulador = std::make_unique<TSimuladorFiscal>(o);
  EXPECT_TRUE(b.Simulador->Iniciar()) << b.Simulador->Error().toStdString();
  b.Driver = Controlador(TLazCFMarca::cfMarcaFiscat, b.Simulador->Puerto());
  return b;
}

void SinError(const TLazCFComponente& d) { EXPECT_FALSE(d.Error()) << d.ErrorText().toStdString(); }

// 2 x 10.70 with 7% (net 10.00) and 5.50 with 10% (net 5.00) less 1.00 on that line, paid with 10.00
// and 16.80: the lines of every whole document here.
void LlenarFactura(TLazCFComponente& d) {
  EXPECT_FALSE(d.TF_ItemFactura("1", "COCA 500", C(2), C(10.7), C(0), C(7), C(0), C(0), C(0), {}, {}, {}, false));
  EXPECT_FALSE(d.TF_ItemFactura("2", "PAN", C(1), C(5.5), C(0), C(10), C(0), C(0), C(1), {}, {}, {}, false));
  d.TF_Descuento("PROMO", true, false, 1);  // Fiscat takes its discounts on the line
  d.TF_Pago("EFECTIVO", false, 10);
  SinError(d);
  d.TF_Pago("TARJETA", false, 16.8);
  SinError(d);
}

void ComprobarEmitido(const TEstadoModelo& m, const QByteArray& tipo, int numero, double total) {
  EXPECT_FALSE(m.DocumentoAbierto);
  ASSERT_FALSE(m.Emitidos.isEmpty());
  const TDocumentoModelo& e = m.Emitidos.back();
  EXPECT_EQ(e.Tipo, tipo);
  EXPECT_EQ(e.Numero, numero);
  EXPECT_FALSE(e.Cancelado);
  EXPECT_NEAR(e.Total(), total, 0.005);
  EXPECT_NEAR(e.Pagado(), 26.8, 0.005);
}

}  // namespace

// An invoice to a customer with RUC, one to a final consumer, a credit note and a ticket: each
// moves its counter by one; the invoice returns that counter when it opens and when it closes,
// the credit note and the ticket return 0 as the driver does on Fiscat.
TEST(DocumentosFiscatContraSimulador, DocumentosEnteros) {
  TBanco b = Banco();
  TLazCFComponente& d = *b.Driver;

  EXPECT_EQ(d.TF_Open('B', 1, 1, "EMPRESA SA", "", "8-123-456", "CALLE 50", "", "45", "", ""), 121);
  LlenarFactura(d);
  EXPECT_EQ(d.Tf_Close({}, {}, {}), 121);
  SinError(d);
  ComprobarEmitido(b.Simulador->Modelo(), "factura", 121, 25.9);
  EXPECT_EQ(b.Simulador->Modelo().Emitidos.back().Cliente, (QList<QByteArray>{"EMPRESA SA", "8-123-456", "45"}));

  EXPECT_EQ(d.TF_Open('B', 6, 1, " consumidor final ", "", "", "", "", "", "", ""), 122);
  LlenarFactura(d);
  EXPECT_EQ(d.Tf_Close({}, {}, {}), 122);
  ComprobarEmitido(b.Simulador->Modelo(), "factura", 122, 25.9);

  EXPECT_EQ(d.NC_Open('B', 1, 1, "EMPRESA SA", "", "8-123-456", "", "", "45", "", ""), 0);
  SinError(d);
  EXPECT_FALSE(d.NC_Item("1", "COCA 500", 2, 10.7, 0, 7, 0, 0, 0, {}, {}, {}, false));
  EXPECT_FALSE(d.NC_Item("2", "PAN", 1, 5.5, 0, 10, 0, 0, 1, {}, {}, {}, false));
  d.TF_Pago("EFECTIVO", false, 10);
  d.TF_Pago("TARJETA", false, 16.8);
  EXPECT_EQ(d.NC_Close({}, {}, {}), 0);
  SinError(d);
  ComprobarEmitido(b.Simulador->Modelo(), "nota-credito", 10, 25.9);

  EXPECT_EQ(d.Tic_Open(), 0);
  EXPECT_FALSE(d.TF_Item("COCA 500", false, C(2), C(10.7), C(0), C(0), C(7), C(0)));
  EXPECT_FALSE(d.TF_Item("PAN", false, C(1), C(5.5), C(0), C(0), C(10), C(0)));
  d.Tic_Pago("EFECTIVO", false, 10);
  SinError(d);
  d.Tic_Pago("TARJETA", false, 16.8);
  EXPECT_EQ(d.Tic_Close({}, {}, {}), 0);
  SinError(d);
  ComprobarEmitido(b.Simulador->Modelo(), "tique", 78, 26.9);

  const TEstadoModelo m = b.Simulador->Modelo();
  EXPECT_EQ(m.Emitidos.size(), 4);
  EXPECT_EQ(m.UltimaFacturaB, 122);
  EXPECT_EQ(m.UltimaNotaCreditoB, 10);
  EXPECT_EQ(m.UltimoTique, 78);
  b.Driver.reset();
  b.Simulador->Detener();
  for (const TEntradaDiario& e : b.Simulador->Diario())
    EXPECT_TRUE(e.Ejecutado) << e.Nombre.toStdString() << " " << Hexa(e.Crudo).toStdString();
}

// The printer checks the RUC the driver lets through: a RUC in lower case is refused, so are the
// customer-block commands after it, the driver raises its opening text, and nothing is left open.
TEST(DocumentosFiscatContraSimulador, UnRucMalFormadoSeRechazaAlAbrir) {
  TBanco b = Banco();
  TLazCFComponente& d = *b.Driver;
  try {
    d.TF_Open('B', 1, 1, "EMPRESA SA", "", "pe-1-234", "", "", "45", "", "");
    ADD_FAILURE() << "the opening was accepted";
  } catch (const std::exception& e) {
    EXPECT_TRUE(
        QString::fromUtf8(e.what()).startsWith("Error al intentar iniciar ticket factura en la impresora fiscal. "))
        << e.what();
  }
  const TEstadoModelo m = b.Simulador->Modelo();
  EXPECT_FALSE(m.DocumentoAbierto);
  EXPECT_EQ(m.UltimaFacturaB, 120);
  b.Driver.reset();
  b.Simulador->Detener();
  QStringList rechazados;
  for (const TEntradaDiario& e : b.Simulador->Diario())
    if (!e.Ejecutado) rechazados << e.Nombre;
  EXPECT_EQ(rechazados, (QStringList{"abrir-factura", "bloque-cliente", "texto", "texto", "bloque-cliente"}));
}

// A line whose answer is lost is sent again with the same number and sold once.
TEST(DocumentosFiscatContraSimulador, UnaRespuestaPerdidaNoVendeDosVeces) {
  TBanco b = Banco();
  TLazCFComponente& d = *b.Driver;
  EXPECT_EQ(d.TF_Open('B', 6, 1, "CONSUMIDOR FINAL", "", "", "", "", "", "", ""), 121);
  TFalloRespuesta perdida;
  perdida.RespuestaPerdida = true;
  b.Simulador->ProgramarFallo(perdida);
  LlenarFactura(d);
  EXPECT_EQ(d.Tf_Close({}, {}, {}), 121);
  ComprobarEmitido(b.Simulador->Modelo(), "factura", 121, 25.9);
  b.Driver.reset();
  b.Simulador->Detener();
  const auto diario = b.Simulador->Diario();
  int items = 0, repeticiones = 0;
  for (size_t i = 0; i < diario.size(); ++i) {
    if (diario[i].Nombre == "item" && diario[i].Ejecutado) ++items;
    if (diario[i].Repeticion) {
      ++repeticiones;
      ASSERT_GT(i, 0u);
      EXPECT_EQ(diario[i].Crudo, diario[i - 1].Crudo);
      EXPECT_EQ(diario[i - 1].Nombre, "item");
    }
  }
  EXPECT_EQ(items, 2);
  EXPECT_EQ(repeticiones, 1);
}
