// Whole Bixolon documents through the driver on the stand-in: an invoice and a credit note (the
// driver prints no Bixolon ticket), each with its customer block, two lines, a line discount, two
// payments and the close; a document left open by an earlier session; an answer lost in the middle.
#include "tests/impresora-fiscal-local/controlador/bematech_bixolon_prueba.h"

#include <gtest/gtest.h>

using namespace bematech_bixolon_prueba;

namespace {

std::unique_ptr<TSimuladorFiscal> Bixolon() {
  TOpcionesSimulador o;
  o.Marca = TMarcaSimulada::Bixolon;
  auto s = std::make_unique<TSimuladorFiscal>(o);
  EXPECT_TRUE(s->Iniciar()) << s->Error().toStdString();
  return s;
}

void Factura(TLazCFComponente& d, int& a, int& c) {
  a = AbrirFactura(d, "8-NT-12345");
  ItemsFactura(d);
  Pagos(d);
  c = d.Tf_Close({}, {}, {});
}

void NotaCredito(TLazCFComponente& d, int& a, int& c) {
  a = AbrirNotaCredito(d, "8-NT-12345");
  ItemsNotaCredito(d);
  Pagos(d);
  c = d.NC_Close({}, {}, {});
}

}  // namespace

// Each document ends with nothing open and its series moved by one. The counter query answers
// the printer's last number plus one: the invoice's opening returns the number the printer then
// gives it, its close the one after; the credit note's opening asks the invoice series.
TEST(DocumentosBixolonControlador, CadaDocumentoEnteroTerminaCerradoYNumerado) {
  struct Caso {
    const char* Que;
    TDocumentoEntero Imprimir;
    const char* Tipo;
    int Abierto, Cerrado, Numero;
    QStringList Comandos;
  };
  const Caso casos[] = {
      {"factura", Factura, "factura", 121, 122, 121,
       {"cliente", "cliente", "cliente", "item", "descuento", "item", "pago", "pago", "cerrar-factura"}},
      {"nota de credito", NotaCredito, "nota-credito", 121, 11, 10,
       {"cliente", "cliente", "documento-asociado", "item", "descuento", "item", "pago", "pago",
        "cerrar-nota-credito"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Que);
    auto s = Bixolon();
    auto d = Controlador(TLazCFMarca::cfMarcaBixolon, s->Puerto());
    int abierto = -1, cerrado = -1;
    c.Imprimir(*d, abierto, cerrado);
    EXPECT_FALSE(d->Error()) << d->ErrorText().toStdString();
    EXPECT_EQ(abierto, c.Abierto);
    EXPECT_EQ(cerrado, c.Cerrado);
    d.reset();
    s->Detener();
    const TEstadoModelo m = s->Modelo();
    EXPECT_FALSE(m.DocumentoAbierto);
    ASSERT_EQ(m.Emitidos.size(), 1);
    const TDocumentoModelo& doc = m.Emitidos[0];
    EXPECT_EQ(doc.Tipo, c.Tipo);
    EXPECT_EQ(doc.Numero, c.Numero);
    EXPECT_EQ(m.UltimaFacturaB + m.UltimaNotaCreditoB, 120 + 9 + 1) << "one series moved by one";
    EXPECT_EQ(Ejecutados(*s), c.Comandos);
    ASSERT_EQ(doc.Renglones.size(), 5);
    EXPECT_DOUBLE_EQ(doc.Renglones[0].Precio, 10);
    EXPECT_DOUBLE_EQ(doc.Renglones[0].Tasa, 21);
    EXPECT_DOUBLE_EQ(doc.Renglones[2].Cantidad, 0.5);
    EXPECT_DOUBLE_EQ(doc.Total(), 20);
    EXPECT_DOUBLE_EQ(doc.Pagado(), 25.41);
    if (doc.Tipo == "factura") {
      EXPECT_EQ(doc.Cliente.value(2), "j1Calle 1");
    }
  }
}

// An invoice left open by an earlier session: the opening's start-up sees printer bit 0 in the
// status and cancels it ("7"), and the new invoice opens and closes.
TEST(DocumentosBixolonControlador, LaAperturaCancelaElDocumentoDejadoAbierto) {
  auto s = Bixolon();
  s->CambiarModelo([](TEstadoModelo& m) { m.DocumentoAbierto = true; });
  auto d = Controlador(TLazCFMarca::cfMarcaBixolon, s->Puerto());
  int abierto = -1, cerrado = -1;
  Factura(*d, abierto, cerrado);
  EXPECT_FALSE(d->Error()) << d->ErrorText().toStdString();
  d.reset();
  s->Detener();
  const TEstadoModelo m = s->Modelo();
  ASSERT_EQ(m.Emitidos.size(), 2);
  EXPECT_TRUE(m.Emitidos[0].Cancelado);
  EXPECT_EQ(m.Emitidos[1].Tipo, "factura");
  EXPECT_EQ(Ejecutados(*s).first(), "cancelar");
}

// The answer to the first line is lost after the printer sold it; the same frame comes again and
// the printer sells the line a second time, as the journal shows.
TEST(DocumentosBixolonControlador, UnaRespuestaPerdidaVendeLaLineaDosVeces) {
  auto s = Bixolon();
  auto d = Controlador(TLazCFMarca::cfMarcaBixolon, s->Puerto());
  AbrirFactura(*d, "8-NT-12345");
  TFalloRespuesta perdida;
  perdida.RespuestaPerdida = true;
  s->ProgramarFallo(perdida);
  d->TF_ItemFactura("01", "Coca", Currency(2), Currency::DesdeDouble(12.1), Currency(), Currency(21), Currency(),
                    Currency(), Currency(), "", "", "", false);
  d->TF_Pago("EFECTIVO", false, 30);
  d->Tf_Close({}, {}, {});
  d.reset();
  s->Detener();
  EXPECT_EQ(Ejecutados(*s),
            QStringList({"cliente", "cliente", "cliente", "item", "item", "pago", "cerrar-factura"}));
  EXPECT_EQ(s->Modelo().Emitidos.value(0).Renglones.size(), 3);
}

// Cancelling an invoice already in its payments: the printer refuses "7" and the driver's "E"
// cancels it.
TEST(DocumentosBixolonControlador, TrasUnPagoCancelaConE) {
  auto s = Bixolon();
  s->CambiarModelo([](TEstadoModelo& m) {
    m.Documento.Tipo = "factura";
    m.Documento.Renglones = {TRenglonModelo{"item", "COCA", 1, 10, 21}, TRenglonModelo{"pago", "01", 0, 12.1}};
    m.Documento.EnPago = true;
    m.DocumentoAbierto = true;
  });
  auto d = Controlador(TLazCFMarca::cfMarcaBixolon, s->Puerto());
  d->AbortarComprobante();
  d.reset();
  s->Detener();
  QStringList comandos;
  for (const TEntradaDiario& e : s->Diario()) comandos << QString::fromLatin1(e.Comando) + (e.Ejecutado ? "" : " NAK");
  // The driver tries a refused frame three times before it gives up.
  EXPECT_EQ(comandos, QStringList({"7 NAK", "7 NAK", "7 NAK", "E"}));
  EXPECT_FALSE(s->Modelo().DocumentoAbierto);
  EXPECT_TRUE(s->Modelo().Emitidos.value(0).Cancelado);
}

// X and Z after a status request; the reprints of an invoice and a credit note the printer has,
// and of a credit note it does not have (refused three times: False).
TEST(DocumentosBixolonControlador, CierresYReimpresiones) {
  auto s = Bixolon();
  auto d = Controlador(TLazCFMarca::cfMarcaBixolon, s->Puerto());
  d->CierreX();
  TCierreZ z;
  d->CierreZ(z);
  EXPECT_TRUE(d->ReImprimirComprobante("FCB", 120));
  EXPECT_TRUE(d->ReImprimirComprobante("NCB", 9));
  EXPECT_FALSE(d->ReImprimirComprobante("NCA", 15));
  d.reset();
  s->Detener();
  EXPECT_EQ(s->Modelo().CierresX, 1);
  EXPECT_EQ(s->Modelo().UltimoCierreZ, 12);
  QStringList comandos;
  for (const TEntradaDiario& e : s->Diario()) comandos << QString::fromLatin1(e.Comando) + (e.Ejecutado ? "" : " NAK");
  EXPECT_EQ(comandos, QStringList({"\x05", "I0X", "\x05", "I0Z", "RF00001200000120", "RC00000090000009",
                                   "RC00000150000015 NAK", "RC00000150000015 NAK", "RC00000150000015 NAK"}));
}
