// Whole invoices and credit notes sent by the driver to the stand-in printers, which check every
// layout and move their document model: the customer block opens the document, a line and a
// payment fill it, the close issues it, and the numbers the driver returns are the printer's.
#include "fiscal/LazCF.h"
#include "tests/impresora-fiscal-local/controlador/controlador_prueba.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <gtest/gtest.h>

namespace {

struct TCaso {
  const char* Nombre;
  TMarcaSimulada Simulada;
  TLazCFMarca Marca;
  // What the driver returns after the close, from the printer's last number: Bixolon's query
  // answers the number after the last one.
  int NumeroTrasElUltimo;
};

const TCaso kCasos[] = {
    {"Bematech", TMarcaSimulada::Bematech, TLazCFMarca::cfMarcaBematech, 0},
    {"Bixolon", TMarcaSimulada::Bixolon, TLazCFMarca::cfMarcaBixolon, 1},
};

std::unique_ptr<TSimuladorFiscal> Simulador(TMarcaSimulada Marca) {
  TOpcionesSimulador o;
  o.Marca = Marca;
  auto s = std::make_unique<TSimuladorFiscal>(o);
  EXPECT_TRUE(s->Iniciar()) << s->Error().toStdString();
  return s;
}

}  // namespace

TEST(FacturaContraSimulador, UnaFacturaEntera) {
  for (const TCaso& c : kCasos) {
    SCOPED_TRACE(c.Nombre);
    auto sim = Simulador(c.Simulada);
    auto d = Controlador(c.Marca, sim->Puerto());
    const int antes = sim->Modelo().UltimaFacturaB;

    d->TF_Open('B', 6, 1, "Cliente de prueba", "Codigo:7", "20-12345678-6", "Calle 1", "Ciudad", "5", "", "");
    EXPECT_FALSE(d->Error()) << d->ErrorText().toStdString();
    EXPECT_EQ(sim->Modelo().Documento.Tipo, "factura");
    EXPECT_FALSE(sim->Modelo().Documento.Cliente.isEmpty());

    EXPECT_FALSE(d->TF_ItemFactura("C1", "Pan", Currency(2), Currency(121), Currency(0), Currency(21), Currency(0),
                                   Currency(0), Currency(0), "", "", "", false))
        << d->ErrorText().toStdString();
    d->TF_Pago("EFECTIVO", false, 242);
    EXPECT_FALSE(d->Error()) << d->ErrorText().toStdString();
    const int numero = d->Tf_Close({}, {}, {});
    EXPECT_FALSE(d->Error()) << d->ErrorText().toStdString();

    const TEstadoModelo m = sim->Modelo();
    EXPECT_FALSE(m.DocumentoAbierto);
    EXPECT_TRUE(m.Documento.Tipo.isEmpty());
    ASSERT_FALSE(m.Emitidos.isEmpty());
    EXPECT_EQ(m.Emitidos.last().Tipo, "factura");
    EXPECT_FALSE(m.Emitidos.last().Cancelado);
    EXPECT_EQ(m.UltimaFacturaB, antes + 1);
    EXPECT_EQ(numero, m.UltimaFacturaB + c.NumeroTrasElUltimo);
  }
}

TEST(FacturaContraSimulador, UnaNotaDeCreditoEntera) {
  for (const TCaso& c : kCasos) {
    SCOPED_TRACE(c.Nombre);
    auto sim = Simulador(c.Simulada);
    auto d = Controlador(c.Marca, sim->Puerto());
    const int antes = sim->Modelo().UltimaNotaCreditoB;

    d->NC_Open('B', 6, 1, "Cliente de prueba", "Codigo:7", "20-12345678-6", "Calle 1", "Ciudad", "5",
               "0001-00000231", "");
    EXPECT_FALSE(d->Error()) << d->ErrorText().toStdString();
    EXPECT_EQ(sim->Modelo().Documento.Tipo, "nota-credito");

    EXPECT_FALSE(d->NC_Item("C1", "Pan", 1, 121, 0, 21, 0, 0, 0, "", "", "", false)) << d->ErrorText().toStdString();
    d->TF_Pago("EFECTIVO", false, 121);
    EXPECT_FALSE(d->Error()) << d->ErrorText().toStdString();
    const int numero = d->NC_Close({}, {}, {});
    EXPECT_FALSE(d->Error()) << d->ErrorText().toStdString();

    const TEstadoModelo m = sim->Modelo();
    EXPECT_FALSE(m.DocumentoAbierto);
    ASSERT_FALSE(m.Emitidos.isEmpty());
    EXPECT_EQ(m.Emitidos.last().Tipo, "nota-credito");
    EXPECT_EQ(m.UltimaNotaCreditoB, antes + 1);
    EXPECT_EQ(numero, m.UltimaNotaCreditoB + c.NumeroTrasElUltimo);
  }
}

// A customer block the printer refuses opens nothing there, and the driver says which datum.
TEST(FacturaContraSimulador, BixolonRechazaUnaDireccionLarga) {
  auto sim = Simulador(TMarcaSimulada::Bixolon);
  auto d = Controlador(TLazCFMarca::cfMarcaBixolon, sim->Puerto());
  const QString largo(200, QLatin1Char('x'));
  try {
    d->TF_Open('B', 6, 1, "Cliente", "", "8-123-456", largo, "", "5", "", "");
    FAIL() << "sin excepción";
  } catch (const TErrorFiscal& e) {
    EXPECT_EQ(e.Mensaje(), "Error al intentar iniciar ticket factura en la impresora fiscal. Revise los datos del "
                           "cliente. Direccion (" +
                               largo + ")");
  }
  EXPECT_EQ(sim->Modelo().Documento.Cliente.size(), 2);
}
