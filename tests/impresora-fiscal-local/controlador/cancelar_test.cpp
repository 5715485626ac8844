// Cancelling the open document against the stand-in printers: the document the model printer had
// open ends cancelled, whichever of the brand's cancel commands it took; the plain printers get
// the cancellation notice in the middle of a printout.
#include "fiscal/LazCF.h"
#include "tests/impresora-fiscal-local/controlador/controlador_prueba.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <gtest/gtest.h>

namespace {

using S = TMarcaSimulada;
using M = TLazCFMarca;

// A ticket open on the model printer with one item sold, paid or not.
void TiqueAbierto(TSimuladorFiscal& Simulador, bool Pagado) {
  Simulador.CambiarModelo([Pagado](TEstadoModelo& m) {
    m.Documento = TDocumentoModelo();
    m.Documento.Tipo = "tique";
    TRenglonModelo item;
    item.Tipo = "item";
    item.Texto = "PRODUCTO";
    item.Cantidad = 1;
    item.Precio = 100;
    item.Tasa = 21;
    m.Documento.Renglones << item;
    if (Pagado) {
      TRenglonModelo pago;
      pago.Tipo = "pago";
      pago.Precio = 50;
      m.Documento.Renglones << pago;
      m.Documento.EnPago = true;
    }
    m.DocumentoAbierto = true;
  });
}

QStringList Ejecutados(const TSimuladorFiscal& Simulador) {
  QStringList r;
  for (const TEntradaDiario& e : Simulador.Diario()) r << (e.Ejecutado ? e.Nombre : "(" + e.Nombre + ")");
  return r;
}

// The first cancel command takes a document before its payment; once paid, only "E" does.
TEST(CancelarContraSimulador, BematechYBixolonCancelanAntesYDespuesDelPago) {
  const struct {
    S Simulada;
    M Marca;
  } casos[] = {{S::Bematech, M::cfMarcaBematech}, {S::Bixolon, M::cfMarcaBixolon}};
  for (const auto& c : casos) {
    for (const bool pagado : {false, true}) {
      SCOPED_TRACE(std::to_string(int(c.Marca)) + (pagado ? " pagado" : " sin pagar"));
      TOpcionesSimulador o;
      o.Marca = c.Simulada;
      TSimuladorFiscal simulador(o);
      ASSERT_TRUE(simulador.Iniciar()) << simulador.Error().toStdString();
      TiqueAbierto(simulador, pagado);
      auto driver = Controlador(c.Marca, simulador.Puerto());
      EXPECT_EQ(driver->AbortarComprobante(), 0);
      const TEstadoModelo m = simulador.Modelo();
      EXPECT_TRUE(m.Documento.Tipo.isEmpty()) << Ejecutados(simulador).join(' ').toStdString();
      EXPECT_FALSE(m.DocumentoAbierto);
      ASSERT_FALSE(m.Emitidos.isEmpty());
      EXPECT_TRUE(m.Emitidos.last().Cancelado);
      EXPECT_EQ(m.Emitidos.last().Tipo, QByteArray("tique"));
      const std::vector<TEntradaDiario> diario = simulador.Diario();
      ASSERT_FALSE(diario.empty());
      // Paid: the first command was refused and "E" cancelled; else the first one did.
      EXPECT_EQ(diario.front().Ejecutado, !pagado) << Ejecutados(simulador).join(' ').toStdString();
      EXPECT_TRUE(diario.back().Ejecutado);
      const QByteArray e = c.Marca == M::cfMarcaBematech ? QByteArray("\x1C" "E") : QByteArray("E");
      EXPECT_EQ(diario.back().Comando == e, pagado);
      EXPECT_FALSE(driver->PuertoAbierto());
    }
  }
}

// The plain printers in the middle of a printout: three lines, each with the kind's line end.
TEST(CancelarContraSimulador, LasImpresorasDeTextoRecibenElAviso) {
  const struct {
    S Simulada;
    M Marca;
    QByteArray Fin;
  } casos[] = {{S::COM, M::cfMarcaCOM, "\r\n"}, {S::COMPOS, M::cfMarcaCOMPOS, "\n"}, {S::COMZPL, M::cfMarcaCOMZPL, "\r\n"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(int(c.Marca));
    TOpcionesSimulador o;
    o.Marca = c.Simulada;
    TSimuladorFiscal simulador(o);
    ASSERT_TRUE(simulador.Iniciar()) << simulador.Error().toStdString();
    auto driver = Controlador(c.Marca, simulador.Puerto());
    driver->SetImprimiendoNoFiscal(true);
    EXPECT_EQ(driver->AbortarComprobante(), 0);
    QByteArray esperado;
    for (const char* l : {"***************************", "** COMPROBANTE CANCELADO **", "***************************"})
      esperado += QByteArray(l) + c.Fin;
    ASSERT_TRUE(simulador.EsperarTexto(esperado.size()));
    EXPECT_EQ(simulador.TextoRecibido(), esperado);
    EXPECT_FALSE(driver->PuertoAbierto());
  }
}

}  // namespace
