// Invoice and credit-note lines and payments sent by the driver to the stand-in printers, which
// check every layout and move their document model: what the model printer ends up holding is
// what a real printer would have printed.
#include "fiscal/LazCF.h"
#include "tests/impresora-fiscal-local/controlador/controlador_prueba.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <gtest/gtest.h>

namespace {

using M = TMarcaSimulada;

struct TPuestoFiscal {
  std::unique_ptr<TSimuladorFiscal> Simulador;
  std::unique_ptr<TLazCFComponente> Driver;
};

// A started simulator with the driver initialised on it (the rates read) and the given document
// already open on the model printer.
TPuestoFiscal Abrir(M Simulada, TLazCFMarca Marca, const std::function<void(TDocumentoModelo&)>& Documento) {
  TPuestoFiscal p;
  TOpcionesSimulador o;
  o.Marca = Simulada;
  p.Simulador = std::make_unique<TSimuladorFiscal>(o);
  EXPECT_TRUE(p.Simulador->Iniciar()) << p.Simulador->Error().toStdString();
  p.Driver = Controlador(Marca, p.Simulador->Puerto());
  QString mensaje;
  EXPECT_TRUE(p.Driver->Init(mensaje)) << mensaje.toStdString();
  p.Simulador->CambiarModelo([&](TEstadoModelo& m) {
    m.Documento = {};
    Documento(m.Documento);
    m.DocumentoAbierto = true;
  });
  return p;
}

std::string Renglones(const TDocumentoModelo& d) {
  std::string r;
  for (const TRenglonModelo& l : d.Renglones)
    r += l.Tipo.toStdString() + " " + l.Texto.trimmed().toStdString() + " " + std::to_string(l.Cantidad) + " x " +
         std::to_string(l.Precio) + "\n";
  return r;
}

}  // namespace

// A Bematech invoice takes two lines, the first with its discount, and a payment; a discount above
// its line never reaches the printer.
TEST(ItemsContraSimulador, FacturaBematech) {
  auto p = Abrir(M::Bematech, TLazCFMarca::cfMarcaBematech, [](TDocumentoModelo& d) { d.Tipo = "factura"; });
  TLazCFComponente& d = *p.Driver;
  const Currency sinDgr(0), sinInterno(0);
  EXPECT_FALSE(d.TF_ItemFactura("7790001", "Coca cola", Currency(2), Currency(121), sinInterno, Currency(21),
                                Currency(0), sinDgr, Currency(10), "", "", "", false))
      << d.ErrorText().toStdString();
  EXPECT_FALSE(d.TF_ItemFactura("7790002", "Pan", Currency::DesdeBruto(2500), Currency(121), sinInterno,
                                Currency::DesdeBruto(105000), Currency(0), sinDgr, Currency(0), "", "", "", false))
      << d.ErrorText().toStdString();
  EXPECT_THROW(d.TF_ItemFactura("7790003", "Queso", Currency(1), Currency(5), sinInterno, Currency(21), Currency(0),
                                sinDgr, Currency(6), "", "", "", false),
               TErrorFiscal);
  d.TF_Pago("EFECTIVO", false, 300);
  EXPECT_FALSE(d.Error()) << d.ErrorText().toStdString();

  const TDocumentoModelo doc = p.Simulador->Modelo().Documento;
  ASSERT_EQ(doc.Renglones.size(), 4) << Renglones(doc);
  EXPECT_EQ(doc.Renglones[0].Tipo, "item");
  EXPECT_EQ(doc.Renglones[0].Texto, "COCA COLA");
  EXPECT_DOUBLE_EQ(doc.Renglones[0].Cantidad, 2);
  EXPECT_DOUBLE_EQ(doc.Renglones[0].Precio, 100);  // net of VAT
  EXPECT_EQ(doc.Renglones[1].Tipo, "descuento");
  EXPECT_DOUBLE_EQ(doc.Renglones[1].Precio, 10);
  EXPECT_DOUBLE_EQ(doc.Renglones[2].Cantidad, 0.25);
  EXPECT_DOUBLE_EQ(doc.Renglones[2].Precio, 109.5);
  EXPECT_EQ(doc.Renglones[3].Tipo, "pago");
  EXPECT_DOUBLE_EQ(doc.Renglones[3].Precio, 300);
  EXPECT_TRUE(doc.EnPago);
  EXPECT_EQ(p.Simulador->Ejecuciones("item"), 2);
}

// A Bixolon invoice line with a discount is followed by the printer's line discount, and a cheque
// is paid with its medium code; a credit note takes its own line form.
TEST(ItemsContraSimulador, FacturaYNotaDeCreditoBixolon) {
  auto p = Abrir(M::Bixolon, TLazCFMarca::cfMarcaBixolon, [](TDocumentoModelo& d) {
    d.Tipo = "factura";
    d.Cliente << "jR8-123-456"
              << "jSCLIENTE DE PRUEBA";
  });
  TLazCFComponente& d = *p.Driver;
  EXPECT_FALSE(d.TF_ItemFactura("C1", "Pan", Currency(3), Currency(121), Currency(0), Currency(21), Currency(0),
                                Currency(0), Currency::DesdeBruto(25000), "", "", "", false))
      << d.ErrorText().toStdString();
  d.TF_Pago("CHEQUE", false, 100);
  EXPECT_FALSE(d.Error()) << d.ErrorText().toStdString();
  TDocumentoModelo doc = p.Simulador->Modelo().Documento;
  ASSERT_EQ(doc.Renglones.size(), 3) << Renglones(doc);
  EXPECT_EQ(doc.Renglones[0].Texto, "PAN");
  EXPECT_DOUBLE_EQ(doc.Renglones[0].Cantidad, 3);
  EXPECT_DOUBLE_EQ(doc.Renglones[0].Precio, 100);
  EXPECT_EQ(doc.Renglones[1].Tipo, "descuento");
  EXPECT_DOUBLE_EQ(doc.Renglones[1].Precio, 2.5);
  EXPECT_EQ(doc.Renglones[2].Tipo, "pago");
  EXPECT_EQ(doc.Renglones[2].Texto, "03");
  EXPECT_DOUBLE_EQ(doc.Renglones[2].Precio, 100);

  p.Simulador->CambiarModelo([](TEstadoModelo& m) {
    m.Documento = {};
    m.Documento.Tipo = "nota-credito";
    m.Documento.Cliente << "jR8-123-456"
                        << "jSCLIENTE DE PRUEBA"
                        << "jFZZZ0000001-00000231";
    m.DocumentoAbierto = true;
  });
  EXPECT_FALSE(d.NC_Item("C1", "Pan", 1, 121, 0, 21, 0, 0, 1.5, "", "", "", false)) << d.ErrorText().toStdString();
  doc = p.Simulador->Modelo().Documento;
  ASSERT_EQ(doc.Renglones.size(), 2) << Renglones(doc);
  EXPECT_EQ(doc.Renglones[0].Tipo, "item");
  EXPECT_DOUBLE_EQ(doc.Renglones[0].Precio, 100);
  EXPECT_EQ(doc.Renglones[1].Tipo, "descuento");
  EXPECT_DOUBLE_EQ(doc.Renglones[1].Precio, 1.5);
}
