// The model Fiscat printer (the Panama model) as a document printer: hand-made frames on its pty
// open, sell, pay and close documents; the RUC and its check digit are checked as the printer
// does; a command outside its state gets "command not allowed", a field out of form a syntax
// error, and neither changes anything.
#include "tests/impresora-fiscal-local/hasar_fiscat_prueba.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>

namespace {

using hasar_fiscat_prueba::TImpresoraPrueba;
using M = TMarcaSimulada;

// Status bytes 1 and 2 (byte 1 low) and byte 3, 80 when no bit is set.
constexpr int kBien = 0x8080, kNoPermitido = 0x8280, kSintaxis = 0x80A1;
constexpr int kLibre = 0x80, kAbierto = 0x88;

const QList<QByteArray> kTique{"1", "0000", "0", "", "", "", "", "", "0"};
const QList<QByteArray> kFactura{"1", "0000", "0", "", "", "EMPRESA SA", "8-123-456", "45", "0"};
const QList<QByteArray> kItem{"COCA 500", "10.0000", "2.0000", "0", "0.00", "1"};

}  // namespace

// A sale to a customer with RUC: "0030", the customer block "005C", text lines, two lines (one
// with a discount), two payments, "0038" answering the number, which "004C" reports in field 2.
TEST(DocumentosFiscat, UnaFacturaAbreVendePagaYCierra) {
  TImpresoraPrueba p(M::Fiscat);
  hasar_fiscat_prueba::TRespuestaDoc r = p.Fiscat(0x0030, kFactura);
  EXPECT_EQ(r.Impresora, kBien);
  EXPECT_EQ(r.Fiscal, kAbierto);
  EXPECT_EQ(p.Fiscat(0x004C, {""}).Datos.value(2), "00000121");
  EXPECT_EQ(p.Fiscat(0x005C, {"1"}).Impresora, kBien);
  EXPECT_EQ(p.Fiscat(0x0036, {"RUC: 8-123-456   DV:45", "0", "0", "0", "0", "0", "0"}).Impresora, kBien);
  EXPECT_EQ(p.Fiscat(0x005C, {"1"}).Impresora, kBien);
  EXPECT_EQ(p.Fiscat(0x0031, kItem).Impresora, kBien);
  EXPECT_EQ(p.Fiscat(0x0031, {"PAN", "5.0000", "1.0000", "3", "1.00", "2"}).Impresora, kBien);
  EXPECT_EQ(p.Fiscat(0x005C, {"1"}).Impresora, kNoPermitido);  // the customer block came before the lines
  EXPECT_EQ(p.Fiscat(0x0035, {"1", "10.00"}).Impresora, kBien);
  EXPECT_EQ(p.Fiscat(0x0035, {"4", "16.80"}).Impresora, kBien);
  EXPECT_EQ(p.Fiscat(0x0031, kItem).Impresora, kNoPermitido);  // no line after a payment
  EXPECT_EQ(p.Fiscat(0x0035, {"1", ""}).Impresora, kBien);     // the closing's zero payment
  r = p.Fiscat(0x0038);
  EXPECT_EQ(r.Impresora, kBien);
  EXPECT_EQ(r.Fiscal, kLibre);
  EXPECT_EQ(r.Datos, (QList<QByteArray>{"00000121"}));
  EXPECT_EQ(p.Fiscat(0x0038).Impresora, kNoPermitido);
  EXPECT_EQ(p.Fiscat(0x004C, {""}).Datos.value(2), "00000121");

  const TEstadoModelo m = p.Modelo();
  EXPECT_FALSE(m.DocumentoAbierto);
  EXPECT_EQ(m.UltimaFacturaB, 121);
  ASSERT_EQ(m.Emitidos.size(), 1);
  const TDocumentoModelo& d = m.Emitidos[0];
  EXPECT_EQ(d.Tipo, "factura");
  EXPECT_EQ(d.Cliente, (QList<QByteArray>{"EMPRESA SA", "8-123-456", "45"}));
  // 2 x 10.00 at 7% and 5.00 at 10% less 1.00: 21.40 + 5.50 - 1.00.
  EXPECT_NEAR(d.Total(), 25.90, 1e-9);
  EXPECT_NEAR(d.Pagado(), 26.80, 1e-9);
  QStringList nombres;
  for (const TEntradaDiario& e : p.DiarioFinal()) nombres << e.Nombre;
  EXPECT_EQ(nombres, (QStringList{"abrir-factura", "contadores", "bloque-cliente", "texto", "bloque-cliente", "item",
                                  "item", "bloque-cliente", "pago", "pago", "item", "pago", "cerrar-factura",
                                  "cerrar-factura", "contadores"}));
}

// A ticket (no customer) moves the ticket counter; a credit note (type "2" with its invoice)
// the credit-note counter and takes its lines with two decimals only.
TEST(DocumentosFiscat, TiqueYNotaDeCreditoLlevanSuContador) {
  TImpresoraPrueba p(M::Fiscat);
  EXPECT_EQ(p.Fiscat(0x0030, kTique).Impresora, kBien);
  EXPECT_EQ(p.Fiscat(0x005C, {"1"}).Impresora, kNoPermitido);  // a ticket has no customer block
  EXPECT_EQ(p.Fiscat(0x0031, {"COCA", "10.00", "1.00", "0", "", "1"}).Impresora, kBien);
  EXPECT_EQ(p.Fiscat(0x0038).Datos, (QList<QByteArray>{"00000078"}));
  EXPECT_EQ(p.Fiscat(0x0030, {"1", "0000", "2", "00000231", "0", "EMPRESA SA", "8-123-456", "99", "0"}).Impresora,
            kBien);
  EXPECT_EQ(p.Fiscat(0x004C, {""}).Datos.value(2), "00000010");
  EXPECT_EQ(p.Fiscat(0x0036, {"------------------------------------", "0", "0", "0", "0", "1", "0"}).Impresora, kBien);
  EXPECT_EQ(p.Fiscat(0x0031, kItem).Impresora, kSintaxis);  // four decimals in a credit note
  EXPECT_EQ(p.Fiscat(0x0031, {"COCA", "10.00", "1.00", "0", "0.00", "1"}).Impresora, kBien);
  EXPECT_EQ(p.Fiscat(0x0035, {"1", ""}).Impresora, kBien);
  EXPECT_EQ(p.Fiscat(0x0038).Datos, (QList<QByteArray>{"00000010"}));
  const TEstadoModelo m = p.Modelo();
  EXPECT_EQ(m.UltimoTique, 78);
  EXPECT_EQ(m.UltimaNotaCreditoB, 10);
  ASSERT_EQ(m.Emitidos.size(), 2);
  EXPECT_EQ(m.Emitidos[0].Tipo, "tique");
  EXPECT_EQ(m.Emitidos[1].Tipo, "nota-credito");
  EXPECT_EQ(m.Emitidos[1].Cliente.value(3), "00000231");
}

// The opening's customer fields as the printer checks them: a RUC needs its name and a check
// digit of one or two digits; without a RUC the check digit may be absent; a credit note names
// an eight-digit invoice, a sale none.
TEST(DocumentosFiscat, ElRucYSuDigitoVerificadorSeControlan) {
  struct Caso {
    const char* Nombre;
    QList<QByteArray> Campos;
    bool Aceptado;
  };
  auto con = [](QByteArray nombre, QByteArray ruc, QByteArray dv) {
    return QList<QByteArray>{"1", "0000", "0", "", "", nombre, ruc, dv, "0"};
  };
  const Caso casos[] = {
      {"RUC natural con DV", con("JUAN", "8-123-456", "45"), true},
      {"RUC juridico con DV de un digito", con("EMPRESA", "155612345-2-2015", "7"), true},
      {"RUC extranjero", con("JOHN", "PE-1-234", "12"), true},
      {"consumidor final sin RUC ni DV", con("CONSUMIDOR FINAL", "", ""), true},
      {"RUC sin DV", con("JUAN", "8-123-456", ""), false},
      {"DV de tres digitos", con("JUAN", "8-123-456", "123"), false},
      {"DV con letra", con("JUAN", "8-123-456", "4A"), false},
      {"RUC sin nombre", con("", "8-123-456", "45"), false},
      {"RUC en minusculas", con("JUAN", "pe-1-234", "12"), false},
      {"RUC con blancos", con("JUAN", "8 123 456", "45"), false},
      {"RUC sin digitos", con("JUAN", "PE-AB", "45"), false},
      {"nota de credito sin factura", {"1", "0000", "2", "", "0", "JUAN", "8-123-456", "99", "0"}, false},
      {"venta con factura asociada", {"1", "0000", "0", "00000231", "", "JUAN", "8-123-456", "45", "0"}, false},
      {"nota de credito sin su cero", {"1", "0000", "2", "00000231", "", "JUAN", "8-123-456", "99", "0"}, false},
      {"tipo de documento 1", {"1", "0000", "1", "", "", "", "", "", "0"}, false},
      {"ocho campos", {"1", "0000", "0", "", "", "", "", ""}, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TImpresoraPrueba p(M::Fiscat);
    const hasar_fiscat_prueba::TRespuestaDoc r = p.Fiscat(0x0030, c.Campos);
    EXPECT_EQ(r.Impresora, c.Aceptado ? kBien : kSintaxis);
    EXPECT_EQ(r.Fiscal, c.Aceptado ? kAbierto : kLibre);
    const TEstadoModelo m = p.Modelo();
    EXPECT_EQ(m.DocumentoAbierto, c.Aceptado);
    EXPECT_EQ(m.UltimaFacturaB + m.UltimoTique + m.UltimaNotaCreditoB, 120 + 77 + 9 + (c.Aceptado ? 1 : 0));
  }
}

// Each command outside its state, and each field list out of form, is refused and changes
// nothing: the open sale keeps its one line and stays before its payments.
TEST(DocumentosFiscat, LosRechazosNoCambianNada) {
  struct Caso {
    const char* Nombre;
    bool Abierta;  // a sale with one line is open first
    unsigned Codigo;
    QList<QByteArray> Campos;
    int Impresora;
  };
  const Caso casos[] = {
      {"item sin documento", false, 0x0031, kItem, kNoPermitido},
      {"pago sin documento", false, 0x0035, {"1", "1.00"}, kNoPermitido},
      {"texto sin documento", false, 0x0036, {"HOLA", "0", "0", "0", "0", "0", "0"}, kNoPermitido},
      {"cierre sin documento", false, 0x0038, {}, kNoPermitido},
      {"segunda apertura", true, 0x0030, kTique, kNoPermitido},
      {"cierre Z con un documento abierto", true, 0x0045, {"Z"}, kNoPermitido},
      {"bloque de cliente tras una linea", true, 0x005C, {"1"}, kNoPermitido},
      {"descuento mayor que la linea", true, 0x0031, {"PAN", "5.0000", "1.0000", "3", "6.00", "1"}, kNoPermitido},
      {"precio con coma", true, 0x0031, {"PAN", "5,0000", "1.0000", "0", "0.00", "1"}, kSintaxis},
      {"cantidad cero", true, 0x0031, {"PAN", "5.0000", "0.0000", "0", "0.00", "1"}, kSintaxis},
      {"codigo de tasa 5", true, 0x0031, {"PAN", "5.0000", "1.0000", "0", "0.00", "5"}, kSintaxis},
      {"signo de ajuste 2", true, 0x0031, {"PAN", "5.0000", "1.0000", "2", "1.00", "1"}, kSintaxis},
      {"descuento sin importe", true, 0x0031, {"PAN", "5.0000", "1.0000", "3", "", "1"}, kSintaxis},
      {"item de cinco campos", true, 0x0031, {"PAN", "5.0000", "1.0000", "0", "0.00"}, kSintaxis},
      {"medio de pago 6", true, 0x0035, {"6", "1.00"}, kSintaxis},
      {"pago con tres decimales", true, 0x0035, {"1", "1.000"}, kSintaxis},
      {"texto con una marca 2", true, 0x0036, {"HOLA", "0", "0", "0", "0", "2", "0"}, kSintaxis},
      {"cierre con un campo", true, 0x0038, {"1"}, kSintaxis},
      {"cierre de jornada Y", false, 0x0045, {"Y"}, kSintaxis},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TImpresoraPrueba p(M::Fiscat);
    if (c.Abierta) {
      ASSERT_EQ(p.Fiscat(0x0030, kFactura).Impresora, kBien);
      ASSERT_EQ(p.Fiscat(0x0031, kItem).Impresora, kBien);
    }
    const TEstadoModelo antes = p.Modelo();
    const hasar_fiscat_prueba::TRespuestaDoc r = p.Fiscat(c.Codigo, c.Campos);
    EXPECT_EQ(r.Impresora, c.Impresora);
    EXPECT_TRUE(r.Datos.isEmpty());
    const TEstadoModelo despues = p.Modelo();
    EXPECT_EQ(despues.Documento.Tipo, antes.Documento.Tipo);
    EXPECT_EQ(despues.Documento.Renglones.size(), antes.Documento.Renglones.size());
    EXPECT_EQ(despues.Documento.EnPago, antes.Documento.EnPago);
    EXPECT_EQ(despues.Emitidos.size(), antes.Emitidos.size());
    EXPECT_EQ(despues.UltimaFacturaB, antes.UltimaFacturaB);
    EXPECT_EQ(despues.UltimoCierreZ, antes.UltimoCierreZ);
    EXPECT_FALSE(p.DiarioFinal().back().Ejecutado);
  }
}

// X and Z: the Z clears the 24-hour bit and starts a new day; a document a test left open alone
// is reported by status byte 3 and refuses a new opening.
TEST(DocumentosFiscat, CierresYDocumentoDejadoAbierto) {
  TImpresoraPrueba p(M::Fiscat);
  p.Simulador->CambiarModelo([](TEstadoModelo& m) { m.SinCierreZ24hs = true; });
  EXPECT_EQ(p.Fiscat(0x0045, {"X"}).Datos, (QList<QByteArray>{"0001", "0000", "0.00"}));
  EXPECT_EQ(p.Fiscat(0x0030, kTique).Impresora, 0x8480);  // the 24-hour bit of byte 2 stays
  ASSERT_EQ(p.Fiscat(0x0031, {"COCA", "10.00", "1.00", "0", "", "1"}).Impresora, 0x8480);
  ASSERT_EQ(p.Fiscat(0x0038).Impresora, 0x8480);
  const hasar_fiscat_prueba::TRespuestaDoc z = p.Fiscat(0x0045, {"Z"});
  EXPECT_EQ(z.Impresora, kBien);
  EXPECT_EQ(z.Datos, (QList<QByteArray>{"0012", "0001", "10.70"}));
  EXPECT_EQ(p.Fiscat(0x0045, {"Z"}).Datos, (QList<QByteArray>{"0013", "0000", "0.00"}));
  EXPECT_EQ(p.Modelo().UltimoCierreZ, 13);

  p.Simulador->CambiarModelo([](TEstadoModelo& m) { m.DocumentoAbierto = true; });
  EXPECT_EQ(p.Fiscat(0x003E).Fiscal, kAbierto);
  EXPECT_EQ(p.Fiscat(0x0030, kTique).Impresora, kNoPermitido);
  EXPECT_EQ(p.Fiscat(0x0038).Impresora, kBien);
  EXPECT_EQ(p.Fiscat(0x003E).Fiscal, kLibre);
}
