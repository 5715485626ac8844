// The model Hasar printer as a document printer: hand-made frames on its pty open, fill, pay,
// close and cancel documents; commands outside the document's state and field lists out of form
// are refused with fiscal bit 5 and change nothing.
#include "tests/impresora-fiscal-local/hasar_fiscat_prueba.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>

namespace {

using hasar_fiscat_prueba::TImpresoraPrueba;
using M = TMarcaSimulada;

// The fiscal words: the memories ready (0600), a fiscal document open (bit 12), a non-fiscal
// document or a credit note open (bit 13); a state refusal adds bits 5 and 15, a field out of
// form bit 4 as well.
constexpr int kLibre = 0x0600, kFiscal = 0x1600, kNoFiscal = 0x2600;
constexpr int kEstado = 0x8020, kCampo = 0x8030;

const QByteArray k93(1, char(0x93)), k80(1, char(0x80)), k81(1, char(0x81)), k98(1, char(0x98)), k60(1, char(0x60));

struct Paso {
  QByteArray Comando;
  QList<QByteArray> Campos;
  int Fiscal;
  const char* Nombre;
};

// Sends the steps in order; each answer's fiscal word and each journal name are checked.
void Recorrer(TImpresoraPrueba& p, const std::vector<Paso>& pasos) {
  for (const Paso& s : pasos) {
    SCOPED_TRACE(s.Nombre);
    EXPECT_EQ(hasar_fiscat_prueba::Hex4Prueba(p.Hasar(s.Comando, s.Campos).Fiscal), hasar_fiscat_prueba::Hex4Prueba(s.Fiscal));
  }
  const auto diario = p.DiarioFinal();
  ASSERT_EQ(diario.size(), pasos.size());
  for (size_t i = 0; i < pasos.size(); ++i) {
    EXPECT_EQ(diario[i].Nombre, pasos[i].Nombre) << i;
    EXPECT_EQ(diario[i].Ejecutado, (pasos[i].Fiscal & 0x8000) == 0) << i;
  }
}

const QList<QByteArray> kItem{"COCA 500", "2.0000000000", "10.50", "21.00", "M", "0.00000000", "0", "T"};

}  // namespace

// A whole ticket: its number is the ticket counter moved by one, which the status answer reports;
// lines after the payment and a second close are refused.
TEST(DocumentosHasar, UnTiqueAbreVendePagaYCierra) {
  TImpresoraPrueba p(M::Hasar);
  EXPECT_EQ(p.Hasar("]", {"009", " "}).Fiscal, kLibre);
  EXPECT_EQ(p.Hasar("@", {"T", "T"}).Fiscal, kFiscal);
  const hasar_fiscat_prueba::TRespuestaDoc estado = p.Hasar("*");
  EXPECT_EQ(estado.Fiscal, kFiscal);
  ASSERT_EQ(estado.Datos.size(), 3);
  EXPECT_EQ(estado.Datos[0], "00000078");
  EXPECT_EQ(estado.Datos[2], "00000078");
  EXPECT_EQ(p.Hasar("A", {"Prec. Unit:  10.5000", "0"}).Fiscal, kFiscal);
  EXPECT_EQ(p.Hasar("B", kItem).Fiscal, kFiscal);
  EXPECT_EQ(p.Hasar("B", {"PAN", "1.0", "5.00", "10.50", "M", "0.00000000", "0", "T"}).Fiscal, kFiscal);
  EXPECT_EQ(p.Hasar("B", {"PAN", "1.0", "5.00", "10.50", "m", "0.00000000", "0", "T"}).Fiscal, kFiscal);
  EXPECT_EQ(p.Hasar("T", {"PROMO", "1.00", "m", "0", "T"}).Fiscal, kFiscal);
  EXPECT_EQ(p.Hasar("D", {"EFECTIVO", "10.00", "T", "0"}).Fiscal, kFiscal);
  const hasar_fiscat_prueba::TRespuestaDoc pago = p.Hasar("D", {"TARJETA", "15.00", "T", "0"});
  EXPECT_EQ(pago.Fiscal, kFiscal);
  ASSERT_FALSE(pago.Datos.isEmpty());
  EXPECT_EQ(pago.Datos[0], "5.00");  // change: 25 paid for 20
  EXPECT_EQ(p.Hasar("B", kItem).Fiscal, kFiscal | kEstado);
  EXPECT_EQ(p.Hasar("T", {"PROMO", "1.00", "m", "0", "T"}).Fiscal, kFiscal | kEstado);
  const hasar_fiscat_prueba::TRespuestaDoc cierre = p.Hasar("E");
  EXPECT_EQ(cierre.Fiscal, kLibre);
  EXPECT_EQ(cierre.Datos, (QList<QByteArray>{"00000078"}));
  EXPECT_EQ(p.Hasar("E").Fiscal, kLibre | kEstado);

  const TEstadoModelo m = p.Modelo();
  EXPECT_FALSE(m.DocumentoAbierto);
  EXPECT_TRUE(m.Documento.Tipo.isEmpty());
  EXPECT_EQ(m.UltimoTique, 78);
  ASSERT_EQ(m.Emitidos.size(), 1);
  const TDocumentoModelo& d = m.Emitidos[0];
  EXPECT_EQ(d.Tipo, "tique");
  EXPECT_EQ(d.Numero, 78);
  EXPECT_FALSE(d.Cancelado);
  EXPECT_DOUBLE_EQ(d.Total(), 20.0);
  EXPECT_DOUBLE_EQ(d.Pagado(), 25.0);
  EXPECT_EQ(m.LineasEncabezado.value(9), " ");
  const auto diario = p.DiarioFinal();
  QStringList nombres;
  for (const TEntradaDiario& e : diario) nombres << e.Nombre;
  EXPECT_EQ(nombres, (QStringList{"encabezado", "abrir-tique", "estado", "texto", "item", "item", "item", "descuento",
                                  "pago", "pago", "item", "descuento", "cerrar-tique", "cerrar-factura"}));
}

// An invoice takes the customer block, then opens on its letter's counter; the status answer
// reports that counter where the driver reads it (field 3 for B, field 5 otherwise).
TEST(DocumentosHasar, UnaFacturaTomaElClienteYSuLetra) {
  struct Caso {
    char Letra;
    QList<QByteArray> Cliente;
    int CampoLeido;  // 0 is field 3 of the answer, 2 is field 5
    int Numero;
  };
  const Caso casos[] = {
      {'B', {"CONSUMIDOR FINAL", " ", "C", " ", "\x7f"}, 0, 121},
      {'A', {"EMPRESA SA", "30712345671", "I", "C", "SAN MARTIN 100"}, 2, 46},
      {'C', {"JUAN PEREZ", "12345678", "C", "2"}, 2, 32},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Letra);
    TImpresoraPrueba p(M::Hasar);
    const QByteArray letra(1, c.Letra);
    EXPECT_EQ(p.Hasar("b", c.Cliente).Fiscal, kLibre);
    EXPECT_EQ(p.Hasar("@", {letra, "T"}).Fiscal, kFiscal);
    EXPECT_EQ(p.Hasar("*").Datos.value(c.CampoLeido), QByteArray::number(c.Numero).rightJustified(8, '0'));
    EXPECT_EQ(p.Hasar("B", kItem).Fiscal, kFiscal);
    EXPECT_EQ(p.Hasar(k60, {"**.**", "PERCEPCION IIBB", "1.50"}).Fiscal, kFiscal);
    EXPECT_EQ(p.Hasar("D", {"EFECTIVO", "22.50", "T", "0"}).Fiscal, kFiscal);
    EXPECT_EQ(p.Hasar("E").Fiscal, kLibre);
    EXPECT_EQ(p.Hasar("*").Datos.value(c.CampoLeido), QByteArray::number(c.Numero).rightJustified(8, '0'));
    const TEstadoModelo m = p.Modelo();
    ASSERT_EQ(m.Emitidos.size(), 1);
    EXPECT_EQ(m.Emitidos[0].Tipo, "factura");
    EXPECT_EQ(m.Emitidos[0].Letra, c.Letra);
    EXPECT_EQ(m.Emitidos[0].Numero, c.Numero);
    EXPECT_EQ(m.Emitidos[0].Cliente, c.Cliente);
    EXPECT_DOUBLE_EQ(m.Emitidos[0].Total(), 22.5);
  }
}

// A credit note needs its customer and its associated document before 0x80 opens it; it is a
// document of bit 13, closed by 0x81 and not by "E", and the status answer's field 5 is its
// counter.
TEST(DocumentosHasar, UnaNotaDeCreditoNecesitaClienteYDocumentoAsociado) {
  TImpresoraPrueba p(M::Hasar);
  Recorrer(p, {
                  {k80, {"S", "T", "1"}, kLibre | kEstado, "abrir-nota-credito"},
                  {"b", {"EMPRESA SA", "30712345671", "I", "C"}, kLibre, "datos-cliente"},
                  {k80, {"S", "T", "1"}, kLibre | kEstado, "abrir-nota-credito"},
                  {k93, {"1", "0000-00000000"}, kLibre, "documento-asociado"},
                  {k80, {"S", "T", "1"}, kNoFiscal, "abrir-nota-credito"},
                  {"*", {}, kNoFiscal, "estado"},
                  {"B", kItem, kNoFiscal, "item"},
                  {"T", {"DESCUENTO", "1.00", "m", "0", "T"}, kNoFiscal, "descuento"},
                  {"E", {}, kNoFiscal | kEstado, "cerrar-factura"},
                  {k81, {"2"}, kLibre, "cerrar-nota-credito"},
              });
  const TEstadoModelo m = p.Modelo();
  EXPECT_EQ(m.UltimaNotaCreditoB, 10);
  ASSERT_EQ(m.Emitidos.size(), 1);
  EXPECT_EQ(m.Emitidos[0].Tipo, "nota-credito");
  EXPECT_EQ(m.Emitidos[0].Letra, 'B');
  EXPECT_DOUBLE_EQ(m.Emitidos[0].Total(), 20.0);
  EXPECT_TRUE(m.DocumentoAsociado.isEmpty());
}

// Each command outside its document's state is refused with bit 5 and moves nothing: the
// model after the refusal equals the model before it.
TEST(DocumentosHasar, UnComandoFueraDeSuEstadoSeRechaza) {
  struct Caso {
    const char* Nombre;
    QList<std::pair<QByteArray, QList<QByteArray>>> Antes;  // accepted steps that set the state
    QByteArray Comando;
    QList<QByteArray> Campos;
  };
  const QList<std::pair<QByteArray, QList<QByteArray>>> tique{{"@", {"T", "T"}}};
  const QList<std::pair<QByteArray, QList<QByteArray>>> vendido{{"@", {"T", "T"}}, {"B", kItem}};
  const QList<std::pair<QByteArray, QList<QByteArray>>> pagado{
      {"@", {"T", "T"}}, {"B", kItem}, {"D", {"EFECTIVO", "21.00", "T", "0"}}};
  const Caso casos[] = {
      {"item sin documento", {}, "B", kItem},
      {"pago sin documento", {}, "D", {"EFECTIVO", "1.00", "T", "0"}},
      {"cierre sin documento", {}, "E", {}},
      {"cancelar sin documento", {}, k98, {}},
      {"cerrar no fiscal sin documento", {}, "J", {}},
      {"texto sin documento", {}, "A", {"HOLA", "0"}},
      {"factura sin cliente", {}, "@", {"B", "T"}},
      {"factura A a un consumidor final", {{"b", {"JUAN", "12345678", "C", "2"}}}, "@", {"A", "T"}},
      {"segunda apertura", tique, "@", {"T", "T"}},
      {"cliente con un documento abierto", tique, "b", {"JUAN", "12345678", "C", "2"}},
      {"encabezado con un documento abierto", tique, "]", {"0009", "CALLE"}},
      {"cierre Z con un documento abierto", tique, "9", {"Z"}},
      {"no fiscal dentro de un tique", tique, "I", {"HOLA", "0"}},
      {"pago antes de un item", tique, "D", {"EFECTIVO", "1.00", "T", "0"}},
      {"descuento antes de un item", tique, "T", {"PROMO", "1.00", "m", "0", "T"}},
      {"percepcion en un tique", vendido, k60, {"**.**", "IIBB", "1.00"}},
      {"cerrar nota de credito en un tique", vendido, k81, {"2"}},
      {"resta mayor que lo vendido", vendido, "B", {"COCA", "3.0", "10.50", "21.00", "m", "0.00000000", "0", "T"}},
      {"descuento mayor que el total", vendido, "T", {"PROMO", "30.00", "m", "0", "T"}},
      {"item despues del pago", pagado, "B", kItem},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TImpresoraPrueba p(M::Hasar);
    for (const auto& [comando, campos] : c.Antes) ASSERT_EQ(p.Hasar(comando, campos).Fiscal & 0x8000, 0);
    const TEstadoModelo antes = p.Modelo();
    const hasar_fiscat_prueba::TRespuestaDoc r = p.Hasar(c.Comando, c.Campos);
    EXPECT_EQ(r.Fiscal & kEstado, kEstado) << hasar_fiscat_prueba::Hex4Prueba(r.Fiscal).constData();
    EXPECT_TRUE(r.Datos.isEmpty());
    const TEstadoModelo despues = p.Modelo();
    EXPECT_EQ(despues.Documento.Tipo, antes.Documento.Tipo);
    EXPECT_EQ(despues.Documento.Renglones.size(), antes.Documento.Renglones.size());
    EXPECT_EQ(despues.Emitidos.size(), antes.Emitidos.size());
    EXPECT_EQ(despues.UltimoTique, antes.UltimoTique);
    EXPECT_EQ(despues.UltimaFacturaA, antes.UltimaFacturaA);
    EXPECT_EQ(despues.UltimoCierreZ, antes.UltimoCierreZ);
    EXPECT_EQ(despues.ClientePendiente, antes.ClientePendiente);
    EXPECT_FALSE(p.DiarioFinal().back().Ejecutado);
  }
}

// A field list out of the form the driver writes: a wrong count, a decimal comma, too many
// decimals, a text longer than the driver cuts it to, a document of the wrong length, an unknown
// letter. Refused with bits 4 and 5, nothing sold.
TEST(DocumentosHasar, UnCampoFueraDeFormaSeRechaza) {
  struct Caso {
    const char* Nombre;
    QByteArray Comando;
    QList<QByteArray> Campos;
  };
  const Caso casos[] = {
      {"item de siete campos", "B", {"COCA", "1.0", "10.50", "21.00", "M", "0.00000000", "0"}},
      {"cantidad con coma", "B", {"COCA", "1,5", "10.50", "21.00", "M", "0.00000000", "0", "T"}},
      {"precio con cinco decimales", "B", {"COCA", "1.0", "10.50000", "21.00", "M", "0.00000000", "0", "T"}},
      {"tasa no numerica", "B", {"COCA", "1.0", "10.50", "21.O0", "M", "0.00000000", "0", "T"}},
      {"descripcion de 21", "B", {"123456789012345678901", "1.0", "10.50", "21.00", "M", "0.00000000", "0", "T"}},
      {"calificador desconocido", "B", {"COCA", "1.0", "10.50", "21.00", "X", "0.00000000", "0", "T"}},
      {"coeficiente mayor que uno", "B", {"COCA", "1.0", "10.50", "21.00", "M", "1.5000000", "0", "T"}},
      {"cantidad negativa", "B", {"COCA", "-1.0", "10.50", "21.00", "M", "0.00000000", "0", "T"}},
      {"pago de 31 caracteres", "D", {"1234567890123456789012345678901", "1.00", "T", "0"}},
      {"pago con coma", "D", {"EFECTIVO", "1,00", "T", "0"}},
      {"pago con signo", "D", {"EFECTIVO", "-1.00", "T", "0"}},
      {"descuento de cero", "T", {"PROMO", "0.00", "m", "0", "T"}},
      {"texto sin su segundo campo", "A", {"HOLA"}},
      {"apertura de letra X", "@", {"X", "T"}},
      {"apertura de tres campos", "@", {"T", "T", "T"}},
      {"cierre con un campo", "E", {"T"}},
      {"cierre de jornada Y", "9", {"Y"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TImpresoraPrueba p(M::Hasar);
    ASSERT_EQ(p.Hasar("@", {"T", "T"}).Fiscal, kFiscal);
    ASSERT_EQ(p.Hasar("B", kItem).Fiscal, kFiscal);
    const hasar_fiscat_prueba::TRespuestaDoc r = p.Hasar(c.Comando, c.Campos);
    EXPECT_EQ(hasar_fiscat_prueba::Hex4Prueba(r.Fiscal), hasar_fiscat_prueba::Hex4Prueba(kFiscal | kCampo));
    const TEstadoModelo m = p.Modelo();
    EXPECT_EQ(m.Documento.Tipo, "tique");
    EXPECT_EQ(m.Documento.Renglones.size(), 1);
    EXPECT_FALSE(m.Documento.EnPago);
  }
}

// The customer block as the printer checks it: the document's length by its type, the type a
// blank only for a final consumer, and the address field only on the models that print one.
TEST(DocumentosHasar, ElBloqueDeClienteSeControlaPorTipoYModelo) {
  struct Caso {
    const char* Nombre;
    QByteArray Modelo;
    QByteArray Registro;
    QList<QByteArray> Campos;
    bool Aceptado;
  };
  const QByteArray k330 = "HASAR SMH/P-330F V01.00";
  const Caso casos[] = {
      {"CUIT de once", k330, "ABC0012345", {"EMPRESA", "30712345671", "I", "C", "CALLE 1"}, true},
      {"CUIT de diez", k330, "ABC0012345", {"EMPRESA", "3071234567", "I", "C"}, false},
      {"CUIT con guiones", k330, "ABC0012345", {"EMPRESA", "30-71234567-1", "I", "C"}, false},
      {"DNI de ocho", k330, "ABC0012345", {"JUAN", "12345678", "C", "2"}, true},
      {"DNI de nueve", k330, "ABC0012345", {"JUAN", "123456789", "C", "2"}, false},
      {"sin tipo un consumidor final", k330, "ABC0012345", {"CF", " ", "C", " "}, true},
      {"sin tipo un inscripto", k330, "ABC0012345", {"EMPRESA", " ", "I", " "}, false},
      {"categoria desconocida", k330, "ABC0012345", {"EMPRESA", "30712345671", "X", "C"}, false},
      {"sin nombre", k330, "ABC0012345", {" ", "30712345671", "I", "C"}, false},
      {"domicilio en una 715F", "SMH/P-715F V02", "ABC0012345", {"CF", " ", "C", " ", "CALLE 1"}, true},
      {"domicilio en una PR5F", "HASAR SMH/P-PR5F", "ABC0012345", {"CF", " ", "C", " ", "CALLE 1"}, true},
      {"domicilio en una PR4F", "HASAR SMH/P-PR5F", "HHD0012345", {"CF", " ", "C", " ", "CALLE 1"}, false},
      {"PR4F sin domicilio", "HASAR SMH/P-PR5F", "HHD0012345", {"CF", " ", "C", " "}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TImpresoraPrueba p(M::Hasar);
    p.Simulador->CambiarModelo([&](TEstadoModelo& m) {
      m.Modelo = c.Modelo;
      m.NroRegistro = c.Registro;
    });
    EXPECT_EQ(hasar_fiscat_prueba::Hex4Prueba(p.Hasar("b", c.Campos).Fiscal), hasar_fiscat_prueba::Hex4Prueba(c.Aceptado ? kLibre : kLibre | kCampo));
    EXPECT_EQ(p.Modelo().ClientePendiente.isEmpty(), !c.Aceptado);
  }
}

// Three ways out of an open document: 0x98 and the payment that cancels void it (its number is
// spent), "J" and 0x81 close a non-fiscal one. A document a test left open alone is a fiscal
// ticket with bit 12, which 0x98 cancels.
TEST(DocumentosHasar, CancelarDejaElDocumentoAnuladoYElNumeroGastado) {
  {
    TImpresoraPrueba p(M::Hasar);
    p.Simulador->CambiarModelo([](TEstadoModelo& m) { m.DocumentoAbierto = true; });
    Recorrer(p, {{"*", {}, kFiscal, "estado"},
                 {"@", {"T", "T"}, kFiscal | kEstado, "abrir-tique"},
                 {k98, {}, kLibre, "cancelar"},
                 {"@", {"T", "T"}, kFiscal, "abrir-tique"},
                 {"B", kItem, kFiscal, "item"},
                 {"D", {"CANCELADO", "000000000.00", "C", "0"}, kLibre, "cancelar"},
                 {"D", {"CANCELADO", "000000000.00", "C", "0"}, kLibre | kEstado, "cancelar"},
                 {"I", {"**ABORTADO**", "0"}, kNoFiscal, "item-no-fiscal"},
                 {"J", {}, kLibre, "cerrar-no-fiscal"},
                 {"I", {"OTRO", "0"}, kNoFiscal, "item-no-fiscal"},
                 {k81, {"0"}, kLibre, "cerrar-no-fiscal"}});
    const TEstadoModelo m = p.Modelo();
    EXPECT_FALSE(m.DocumentoAbierto);
    ASSERT_EQ(m.Emitidos.size(), 4);
    EXPECT_TRUE(m.Emitidos[0].Cancelado);
    EXPECT_EQ(m.Emitidos[0].Numero, 77);
    EXPECT_TRUE(m.Emitidos[1].Cancelado);
    EXPECT_EQ(m.Emitidos[1].Numero, 78);
    EXPECT_EQ(m.UltimoTique, 78);
    EXPECT_EQ(m.Emitidos[2].Tipo, "no-fiscal");
    EXPECT_FALSE(m.Emitidos[2].Cancelado);
  }
}

// X and Z: refused with a document open; the Z answer's fields 3 to 13 carry its number, the
// day's tallies and amounts with a point; a second Z starts a new day, X moves only its own count.
TEST(DocumentosHasar, LosCierresInformanLaJornada) {
  TImpresoraPrueba p(M::Hasar);
  ASSERT_EQ(p.Hasar("@", {"T", "T"}).Fiscal, kFiscal);
  EXPECT_EQ(p.Hasar("9", {"X"}).Fiscal, kFiscal | kEstado);
  ASSERT_EQ(p.Hasar("B", kItem).Fiscal, kFiscal);
  ASSERT_EQ(p.Hasar("B", {"PAN", "1.0", "5.25", "10.50", "M", "0.00000000", "0", "T"}).Fiscal, kFiscal);
  ASSERT_EQ(p.Hasar("E").Fiscal, kLibre);
  ASSERT_EQ(p.Hasar("@", {"T", "T"}).Fiscal, kFiscal);
  ASSERT_EQ(p.Hasar(k98).Fiscal, kLibre);
  ASSERT_EQ(p.Hasar("I", {"HOLA", "0"}).Fiscal, kNoFiscal);
  ASSERT_EQ(p.Hasar("J").Fiscal, kLibre);

  const hasar_fiscat_prueba::TRespuestaDoc x = p.Hasar("9", {"X"});
  EXPECT_EQ(x.Fiscal, kLibre);
  EXPECT_EQ(x.Datos.value(0), "0001");
  const hasar_fiscat_prueba::TRespuestaDoc z = p.Hasar("9", {"Z"});
  EXPECT_EQ(z.Fiscal, kLibre);
  // 21.00 at 21% holds 3.64 of VAT, 5.25 at 10.5% holds 0.50.
  EXPECT_EQ(z.Datos, (QList<QByteArray>{"0012", "0001", "0001", "00000120", "00000045", "00000009", "00000007", "0001",
                                        "26.25", "4.14", "0.00"}));
  const hasar_fiscat_prueba::TRespuestaDoc z2 = p.Hasar("9", {"Z"});
  EXPECT_EQ(z2.Datos, (QList<QByteArray>{"0013", "0000", "0000", "00000120", "00000045", "00000009", "00000007", "0000",
                                         "0.00", "0.00", "0.00"}));
  const TEstadoModelo m = p.Modelo();
  EXPECT_EQ(m.UltimoCierreZ, 13);
  EXPECT_EQ(m.CierresX, 1);
  const auto diario = p.DiarioFinal();
  EXPECT_EQ(diario.back().Nombre, "cierre-z");
  EXPECT_EQ(diario[diario.size() - 3].Nombre, "cierre-x");
}
