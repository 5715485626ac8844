// Whole Bematech documents through the driver on the stand-in: a ticket, an invoice and a credit
// note, each opened, sold, discounted, paid twice and closed; a document left open by an earlier
// session; an answer lost in the middle of a ticket.
#include "tests/impresora-fiscal-local/controlador/bematech_bixolon_prueba.h"

#include <gtest/gtest.h>

using namespace bematech_bixolon_prueba;

namespace {

std::unique_ptr<TSimuladorFiscal> Bematech() {
  TOpcionesSimulador o;
  o.Marca = TMarcaSimulada::Bematech;
  auto s = std::make_unique<TSimuladorFiscal>(o);
  EXPECT_TRUE(s->Iniciar()) << s->Error().toStdString();
  return s;
}

void Tique(TLazCFComponente& d, int& abierto, int& cerrado) {
  abierto = d.Tic_Open();
  d.TF_Item("Coca", false, Currency(2), Currency::DesdeDouble(12.1), Currency(), Currency(), Currency(21), Currency());
  d.TF_Item("Pan", false, Currency::DesdeDouble(0.5), Currency::DesdeDouble(2.42), Currency(), Currency(), Currency(21),
            Currency());
  d.Tic_Descuento("DESCUENTO GENERAL", true, false, 1);  // nothing reaches this printer
  d.Tic_Pago("EFECTIVO", false, 10);
  d.Tic_Pago("TARJETA", false, 15.41);
  cerrado = d.Tic_Close({}, {}, {});
}

}  // namespace

// Each document ends with nothing open and its series moved by one. The ticket's opening returns
// 1 and its close 0 (no letter to ask a number for); the invoice's close returns the number the
// printer gave it; the credit note's opening returns the last credit note and its close its own.
TEST(DocumentosBematechControlador, CadaDocumentoEnteroTerminaCerradoYNumerado) {
  struct Caso {
    const char* Que;
    TDocumentoEntero Imprimir;
    const char* Tipo;
    int Abierto, Cerrado, Numero;
    QStringList Comandos;
    int Renglones;
  };
  const Caso casos[] = {
      {"tique", Tique, "tique", 1, 0, 121,
       {"abrir-tique", "item", "item", "pago", "pago", "cerrar-tique"}, 4},
      {"factura",
       [](TLazCFComponente& d, int& a, int& c) {
         a = AbrirFactura(d, "20123456786");
         ItemsFactura(d);
         d.TF_Descuento("DESCUENTO GENERAL", true, false, 1);  // nothing reaches this printer
         Pagos(d);
         c = d.Tf_Close({}, {}, {});
       },
       "factura", 1, 121, 121, {"abrir-factura", "item", "item", "pago", "pago", "cerrar-factura"}, 5},
      {"nota de credito",
       [](TLazCFComponente& d, int& a, int& c) {
         a = AbrirNotaCredito(d, "20123456786");
         ItemsNotaCredito(d);
         d.NC_Descuento("DESCUENTO GENERAL", true, false, 1);
         Pagos(d);
         c = d.NC_Close({}, {}, {});
       },
       "nota-credito", 9, 10, 10, {"abrir-nota-credito", "item", "item", "pago", "pago", "cerrar-nota-credito"}, 5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Que);
    auto s = Bematech();
    auto d = Controlador(TLazCFMarca::cfMarcaBematech, s->Puerto());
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
    ASSERT_EQ(doc.Renglones.size(), c.Renglones);
    // The lines as the printer took them: net unit prices, the half unit in thousandths.
    EXPECT_DOUBLE_EQ(doc.Renglones[0].Precio, 10);
    EXPECT_DOUBLE_EQ(doc.Renglones[0].Cantidad, 2);
    EXPECT_DOUBLE_EQ(doc.Renglones[0].Tasa, 21);
    EXPECT_DOUBLE_EQ(doc.Renglones[c.Renglones - 3].Cantidad, 0.5);
    EXPECT_DOUBLE_EQ(doc.Pagado(), 25.41);
    if (c.Renglones == 5) {
      EXPECT_DOUBLE_EQ(doc.Total(), 20 - 1 + 1);
    }
  }
}

// An invoice left open by an earlier session: the next opening's start-up sees it in the status
// and cancels it (0x0E), and the new invoice opens and closes.
TEST(DocumentosBematechControlador, LaAperturaCancelaElDocumentoDejadoAbierto) {
  auto s = Bematech();
  s->CambiarModelo([](TEstadoModelo& m) { m.DocumentoAbierto = true; });
  auto d = Controlador(TLazCFMarca::cfMarcaBematech, s->Puerto());
  EXPECT_EQ(AbrirFactura(*d, "20123456786"), 1);
  ItemsFactura(*d);
  Pagos(*d);
  EXPECT_EQ(d->Tf_Close({}, {}, {}), 121);
  d.reset();
  s->Detener();
  const TEstadoModelo m = s->Modelo();
  ASSERT_EQ(m.Emitidos.size(), 2);
  EXPECT_TRUE(m.Emitidos[0].Cancelado);
  EXPECT_EQ(m.Emitidos[1].Tipo, "factura");
  EXPECT_FALSE(m.Emitidos[1].Cancelado);
  EXPECT_EQ(Ejecutados(*s).first(), "cancelar");
}

// The answer to the first line is lost after the printer sold it; the driver sends the same frame
// again, which carries no number, so the printer sells the line a second time: the journal and the
// ticket show three lines for two calls.
TEST(DocumentosBematechControlador, UnaRespuestaPerdidaVendeLaLineaDosVeces) {
  auto s = Bematech();
  auto d = Controlador(TLazCFMarca::cfMarcaBematech, s->Puerto());
  ASSERT_EQ(d->Tic_Open(), 1);
  TFalloRespuesta perdida;
  perdida.RespuestaPerdida = true;
  s->ProgramarFallo(perdida);
  d->TF_Item("Coca", false, Currency(2), Currency::DesdeDouble(12.1), Currency(), Currency(), Currency(21), Currency());
  d->TF_Item("Pan", false, Currency(1), Currency::DesdeDouble(2.42), Currency(), Currency(), Currency(21), Currency());
  d->Tic_Pago("EFECTIVO", false, 30);
  d->Tic_Close({}, {}, {});
  d.reset();
  s->Detener();
  EXPECT_EQ(Ejecutados(*s), QStringList({"abrir-tique", "item", "item", "item", "pago", "cerrar-tique"}));
  const auto diario = s->Diario();
  QList<QByteArray> items;
  for (const TEntradaDiario& e : diario)
    if (e.Nombre == "item") items << e.Crudo;
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0], items[1]) << "the retry is the same frame";
  EXPECT_EQ(s->Modelo().Emitidos.value(0).Renglones.size(), 4);
}

// Cancelling a ticket already in its payments: the printer refuses 0x0E and the driver's "E"
// cancels it.
TEST(DocumentosBematechControlador, TrasUnPagoCancelaConE) {
  auto s = Bematech();
  s->CambiarModelo([](TEstadoModelo& m) {
    m.Documento.Tipo = "tique";
    m.Documento.Renglones = {TRenglonModelo{"item", "COCA", 1, 10, 21}, TRenglonModelo{"pago", "EFECTIVO", 0, 12.1}};
    m.Documento.EnPago = true;
    m.DocumentoAbierto = true;
  });
  auto d = Controlador(TLazCFMarca::cfMarcaBematech, s->Puerto());
  d->AbortarComprobante();
  EXPECT_FALSE(d->Error()) << d->ErrorText().toStdString();
  d.reset();
  s->Detener();
  const auto diario = s->Diario();
  ASSERT_EQ(diario.size(), 2u);
  EXPECT_EQ(diario[0].Nombre, "cancelar");
  EXPECT_FALSE(diario[0].Ejecutado);
  EXPECT_EQ(Hexa(diario[0].Comando), "1C 0E");
  EXPECT_EQ(Hexa(diario[1].Comando), "1C 45");
  EXPECT_TRUE(diario[1].Ejecutado);
  const TEstadoModelo m = s->Modelo();
  EXPECT_FALSE(m.DocumentoAbierto);
  ASSERT_EQ(m.Emitidos.size(), 1);
  EXPECT_TRUE(m.Emitidos[0].Cancelado);
}

// The X and Z reports count on the printer; with a document open it refuses them (ST2 bit 0) and
// the driver reports the error.
TEST(DocumentosBematechControlador, CierresXYZ) {
  auto s = Bematech();
  auto d = Controlador(TLazCFMarca::cfMarcaBematech, s->Puerto());
  d->CierreX();
  EXPECT_FALSE(d->Error()) << d->ErrorText().toStdString();
  TCierreZ z;
  d->CierreZ(z);
  EXPECT_FALSE(d->Error()) << d->ErrorText().toStdString();
  s->CambiarModelo([](TEstadoModelo& m) { m.DocumentoAbierto = true; });
  d->CierreX();
  EXPECT_TRUE(d->Error());
  EXPECT_TRUE(d->ErrorText().contains("Bit 0 - Comando NO ejecutado")) << d->ErrorText().toStdString();
  d.reset();
  s->Detener();
  EXPECT_EQ(s->Modelo().CierresX, 1);
  EXPECT_EQ(s->Modelo().UltimoCierreZ, 12);
}
