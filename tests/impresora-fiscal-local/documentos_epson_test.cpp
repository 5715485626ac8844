// The first-generation Epson model printer's documents, in raw frames on its pseudo-terminal: the
// commands of a ticket, an invoice and a credit note move its state and counters, the reports
// count the day, and a command outside the state or with a field list of the wrong form is refused
// with its status bits and changes nothing.
#include "tests/impresora-fiscal-local/epson_prueba.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>

namespace {

using epson_prueba::TEpsonPrueba;

struct TPaso {
  QByteArray Comando;
  QList<QByteArray> Campos;
  int Fiscal;          // the fiscal word of the answer
  const char* Nombre;  // the journal's name
};

const QList<QByteArray> kItem1{"GASEOSA 500", "2000", "1050", "2100", "M", "1", "00000000", "00000000"};
const QList<QByteArray> kItem2{"ALFAJOR", "1000", "500", "1050", "M", "1", "00000000", "00000000"};

QList<QByteArray> FacturaA() {
  return {"T",          "C",         "A",    "1",           "P", "10",      "I",      "I",
          "CLIENTE SA", "Codigo:3",  "CUIT", "30712345671", "N", "CALLE 1", "CIUDAD", "VENDEDOR",
          "---------",  "---------", "C"};
}
QList<QByteArray> NotaCreditoB() {
  return {"M",
          "C",
          "B",
          "1",
          "P",
          "10",
          "F",
          "F",
          "CONSUMIDOR FINAL",
          "Codigo:1",
          "CUIT",
          "20000000001",
          "F",
          "NO SE ESPECIFICA",
          "NO SE ESPECIFICA",
          "NO SE ESPECIFICA",
          "NO SE ESPECIFICA",
          "NO SE ESPECIFICA",
          "C"};
}
// An invoice line: description, quantity (3 decimals), price (2), rate (2), the add qualifier, "1",
// the fixed zeros, three extra lines, the adjustment rate and the internal tax.
QList<QByteArray> ItemFactura(const QByteArray& cantidad, const QByteArray& precio, const QByteArray& tasa) {
  return {"ARTICULO", cantidad, precio, tasa, "M", "1", "00000000", "", "", "", "000", "000000000"};
}

void Recorrer(TEpsonPrueba& p, const QList<TPaso>& pasos) {
  size_t n = p.Simulador->Diario().size();
  for (const TPaso& s : pasos) {
    SCOPED_TRACE(s.Nombre);
    const QList<QByteArray> r = p.Enviar(s.Comando, s.Campos);
    EXPECT_EQ(epson_prueba::PalabraFiscal(false, r), s.Fiscal) << Hexa(p.Ultima()).toStdString();
    const TEntradaDiario e = p.UltimaEntrada(++n);
    EXPECT_EQ(e.Nombre, s.Nombre);
    EXPECT_TRUE(e.Ejecutado);
  }
}

QStringList Tipos(const TDocumentoModelo& d) {
  QStringList r;
  for (const TRenglonModelo& x : d.Renglones) r << QString::fromLatin1(x.Tipo);
  return r;
}

}  // namespace

// A whole ticket: its opening answers with the document bit (bytes worked out by hand), the lines
// and payments land in it, the close leaves nothing open and the ticket counter one higher.
TEST(DocumentosEpson, UnTiqueEnteroMueveElModelo) {
  TEpsonPrueba p(false);
  // "@" "C" under number 21; answer printer word 0080, fiscal word 1600 (bit 12), sum 022D.
  EXPECT_EQ(Hexa(p.Reenviar(H("02 21 40 1C 43 03 30 30 43 35"))),
            Hexa(H("02 21 40 1C 30 30 38 30 1C 31 36 30 30 03 30 32 32 44")));
  Recorrer(p, {{"B", kItem1, 0x1600, "item"},
               {"B", kItem2, 0x1600, "item"},
               {"A", {"GRACIAS POR SU COMPRA"}, 0x1600, "texto"},
               {"D", {"DESCUENTO GENERAL", "100", "D"}, 0x1600, "descuento"},
               {"D", {"EFECTIVO", "1000", "T"}, 0x1600, "pago"},
               {"D", {"TARJETA", "1500", "T"}, 0x1600, "pago"},
               {"E", {"T"}, 0x0600, "cerrar-tique"}});
  const TEstadoModelo m = p.Modelo();
  EXPECT_FALSE(m.DocumentoAbierto);
  EXPECT_TRUE(m.Documento.Tipo.isEmpty());
  ASSERT_EQ(m.Emitidos.size(), 1);
  const TDocumentoModelo& t = m.Emitidos[0];
  EXPECT_EQ(t.Tipo, "tique");
  // The ticket takes the B documents' next number: the series the status reports as the last B/C.
  EXPECT_EQ(t.Numero, 121);
  EXPECT_FALSE(t.Cancelado);
  EXPECT_EQ(Tipos(t), (QStringList{"item", "item", "texto", "descuento", "pago", "pago"}));
  EXPECT_DOUBLE_EQ(t.Total(), 2 * 10.5 + 5 - 1);
  EXPECT_DOUBLE_EQ(t.Pagado(), 25);
  EXPECT_EQ(m.UltimaFacturaB, 121);
  EXPECT_EQ(m.UltimoTique, 77);
  // The counters query reports the ticket as the last B/C document (field 5); field 3, the oldest
  // model's ticket series, and the A invoices stay as they were.
  const QList<QByteArray> c = p.Enviar("*", {"A"});
  EXPECT_EQ(c.value(3), "00000077");
  EXPECT_EQ(c.value(5), "00000121");
  EXPECT_EQ(c.value(7), QByteArray::number(m.UltimaFacturaA).rightJustified(8, '0'));
}

// An A invoice and a B credit note: the counter moves at the opening, so the number the driver
// reads after opening is the one it reads after closing; the Z report counts the day's documents
// and amounts, and the next Z starts from nothing.
TEST(DocumentosEpson, FacturaYNotaDeCreditoMuevenSusContadoresYElCierreZ) {
  TEpsonPrueba p(false);
  Recorrer(p, {{"`", FacturaA(), 0x1600, "abrir-factura"}});
  EXPECT_EQ(p.Enviar("*", {"A"}).value(7), "00000046");
  Recorrer(p, {{"b", ItemFactura("1500", "10000", "2100"), 0x1600, "item"},
               {"b", ItemFactura("2000", "5000", "1050"), 0x1600, "item"},
               {"d", {"DESCUENTO GENERAL", "1000", "D"}, 0x1600, "descuento"},
               {"f", {"PERCEPCION IIBB", "O", "500"}, 0x1600, "percepcion"},
               {"d", {"EFECTIVO", "20000", "T"}, 0x1600, "pago"},
               {"d", {"CHEQUE", "8700", "T"}, 0x1600, "pago"},
               {"e", {"T", "A", ""}, 0x0600, "cerrar-factura"}});
  EXPECT_EQ(p.Enviar("*", {"A"}).value(7), "00000046");
  Recorrer(p, {{"`", NotaCreditoB(), 0x1600, "abrir-nota-credito"},
               {"b", ItemFactura("1000", "12100", "2100"), 0x1600, "item"},
               {"d", {"EFECTIVO", "12100", "T"}, 0x1600, "pago"},
               {"e", {"M", "B", ""}, 0x0600, "cerrar-nota-credito"}});
  EXPECT_EQ(p.Enviar("*", {"A"}).value(12), "00000010");

  TEstadoModelo m = p.Modelo();
  ASSERT_EQ(m.Emitidos.size(), 2);
  EXPECT_EQ(m.Emitidos[0].Tipo, "factura");
  EXPECT_EQ(m.Emitidos[0].Letra, 'A');
  EXPECT_EQ(m.Emitidos[0].Numero, 46);
  // An A line's price comes without VAT: 1.5 x 121 + 2 x 55.25, less 10, plus 5.
  EXPECT_NEAR(m.Emitidos[0].Total(), 287, 1e-9);
  EXPECT_EQ(m.Emitidos[0].Cliente.value(8), "CLIENTE SA");
  EXPECT_EQ(m.Emitidos[1].Tipo, "nota-credito");
  EXPECT_EQ(m.Emitidos[1].Numero, 10);
  EXPECT_EQ(m.UltimaNotaCreditoB, 10);

  Recorrer(p, {{"9", {"X", "P"}, 0x0600, "cierre-x"}});
  // The Z number, the ticket, B and A counters, the day's closed, cancelled and credit-note
  // documents, sales, VAT and credited amounts in cents, non-fiscal documents.
  const QList<QByteArray> z = p.Enviar("9", {"Z", "P"});
  EXPECT_EQ(z.mid(3), (QList<QByteArray>{"0012", "00000077", "00000120", "00000046", "2", "0", "1", "28700", "4200",
                                         "12100", "0"}));
  EXPECT_EQ(p.Enviar("9", {"Z", "P"}).mid(3, 11),
            (QList<QByteArray>{"0013", "00000077", "00000120", "00000046", "0", "0", "0", "0", "0", "0", "0"}));
  m = p.Modelo();
  EXPECT_EQ(m.CierresX, 1);
  EXPECT_EQ(m.UltimoCierreZ, 13);
  Recorrer(p, {{";", {"12", "13", "T"}, 0x0600, "reimprimir-cierre-z"}});
  EXPECT_EQ(epson_prueba::PalabraFiscal(false, p.Enviar(";", {"14", "14", "T"})), 0x8610) << "no Z report 14 yet";
}

// A command outside the document's state gets fiscal bit 5 (with bit 15), a field list of the
// wrong form bit 4; either way nothing changes and the journal marks it not executed.
TEST(DocumentosEpson, LosRechazosLlevanSusBitsYNoCambianNada) {
  enum class Previo { Nada, Tique, Factura, FacturaPagada, NotaCredito, NoFiscal, SinZ };
  struct Caso {
    const char* Nombre;
    Previo Antes;
    QByteArray Comando;
    QList<QByteArray> Campos;
    int Fiscal;
  };
  QList<QByteArray> corta = FacturaA();
  corta.removeLast();
  QList<QByteArray> sinNombre = FacturaA();
  sinNombre[8] = " ";
  QList<QByteArray> cuitCorto = NotaCreditoB();
  cuitCorto[11] = "2000000000";
  QList<QByteArray> item21 = kItem1;
  item21[0] = "ABCDEFGHIJKLMNOPQRSTU";
  auto cambiar = [](QList<QByteArray> l, int i, const QByteArray& v) {
    l[i] = v;
    return l;
  };
  const Caso casos[] = {
      {"item sin documento", Previo::Nada, "B", kItem1, 0x8620},
      {"segunda apertura", Previo::Tique, "@", {"C"}, 0x9620},
      {"factura dentro de un tique", Previo::Tique, "`", FacturaA(), 0x9620},
      {"item de factura en un tique", Previo::Tique, "b", ItemFactura("1000", "100", "2100"), 0x9620},
      {"item de tique en una factura", Previo::Factura, "B", kItem1, 0x9620},
      {"item tras el pago", Previo::FacturaPagada, "b", ItemFactura("1000", "100", "2100"), 0x9620},
      {"descuento tras el pago", Previo::FacturaPagada, "d", {"DESCUENTO", "100", "D"}, 0x9620},
      {"percepcion tras el pago", Previo::FacturaPagada, "f", {"IIBB", "O", "100"}, 0x9620},
      {"descuento sin items", Previo::NotaCredito, "d", {"DESCUENTO", "100", "D"}, 0x9620},
      {"cierre sin documento", Previo::Nada, "E", {"T"}, 0x8620},
      {"cierre de factura sin documento", Previo::Nada, "e", {"T", "A", ""}, 0x8620},
      {"cierre de tique en una factura", Previo::Factura, "E", {"T"}, 0x9620},
      {"cierre de nota de credito en una factura", Previo::Factura, "e", {"M", "A", ""}, 0x9620},
      {"cierre con otra letra", Previo::Factura, "e", {"T", "B", ""}, 0x9610},
      {"cancelar sin documento", Previo::Nada, "D", {"CANCELA", "00000000", "C"}, 0x8620},
      {"cancelar un tique con el comando de factura", Previo::Tique, "d", {"CANCELA", "00000000", "C"}, 0x9620},
      {"cierre X con un documento abierto", Previo::Tique, "9", {"X", "P"}, 0x9620},
      {"cierre Z con un documento abierto", Previo::Factura, "9", {"Z", "P"}, 0x9620},
      {"texto no fiscal en un tique", Previo::Tique, "I", {"HOLA"}, 0x9620},
      {"texto fiscal en un no fiscal", Previo::NoFiscal, "A", {"HOLA"}, 0xA620},
      {"tique con la jornada vencida", Previo::SinZ, "@", {"C"}, 0x8E20},
      {"factura con la jornada vencida", Previo::SinZ, "`", FacturaA(), 0x8E20},
      {"item con un campo de menos", Previo::Tique, "B", kItem1.mid(0, 7), 0x9610},
      {"cantidad con una letra", Previo::Tique, "B", cambiar(kItem1, 1, "2O00"), 0x9610},
      {"precio con coma decimal", Previo::Tique, "B", cambiar(kItem1, 2, "10,50"), 0x9610},
      {"precio con punto decimal", Previo::Tique, "B", cambiar(kItem1, 2, "10.50"), 0x9610},
      {"cantidad cero", Previo::Tique, "B", cambiar(kItem1, 1, "0000"), 0x9610},
      {"descripcion de 21 caracteres", Previo::Tique, "B", item21, 0x9610},
      {"alicuota no programada", Previo::Tique, "B", cambiar(kItem1, 3, "1900"), 0x9610},
      {"calificador desconocido", Previo::Tique, "B", cambiar(kItem1, 4, "X"), 0x9610},
      {"pago negativo", Previo::Tique, "D", {"EFECTIVO", "-100", "T"}, 0x9610},
      {"descuento de factura de 25 caracteres",
       Previo::Factura,
       "d",
       {"DESCUENTO GENERAL POR PAG", "100", "D"},
       0x9610},
      {"apertura con un campo de menos", Previo::Nada, "`", corta, 0x8610},
      {"apertura sin razon social", Previo::Nada, "`", sinNombre, 0x8610},
      {"nota de credito con CUIT de diez cifras", Previo::Nada, "`", cuitCorto, 0x8610},
      {"factura con CUIT con guiones", Previo::Nada, "`", cambiar(FacturaA(), 11, "30-71234567-1"), 0x8610},
      {"apertura de tique con otro campo", Previo::Nada, "@", {"T"}, 0x8610},
      {"cierre Z con otro campo", Previo::Nada, "9", {"Z", "T"}, 0x8610},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TEpsonPrueba p(false);
    switch (c.Antes) {
      case Previo::Nada: break;
      case Previo::Tique:
        p.Enviar("@", {"C"});
        p.Enviar("B", kItem1);
        break;
      case Previo::Factura:
      case Previo::FacturaPagada:
        p.Enviar("`", FacturaA());
        p.Enviar("b", ItemFactura("1000", "10000", "2100"));
        if (c.Antes == Previo::FacturaPagada) p.Enviar("d", {"EFECTIVO", "12100", "T"});
        break;
      case Previo::NotaCredito: p.Enviar("`", NotaCreditoB()); break;
      case Previo::NoFiscal: p.Enviar("I", {"LINEA"}); break;
      case Previo::SinZ: p.Simulador->CambiarModelo([](TEstadoModelo& m) { m.SinCierreZ24hs = true; }); break;
    }
    const size_t antes = p.Simulador->Diario().size();
    const QString resumen = epson_prueba::Resumen(p.Modelo());
    const QList<QByteArray> r = p.Enviar(c.Comando, c.Campos);
    EXPECT_EQ(QString::number(epson_prueba::PalabraFiscal(false, r), 16), QString::number(c.Fiscal, 16));
    EXPECT_EQ(epson_prueba::Resumen(p.Modelo()), resumen);
    const TEntradaDiario e = p.UltimaEntrada(antes + 1);
    EXPECT_TRUE(e.Valida);
    EXPECT_FALSE(e.Ejecutado);
  }
}

// The document status the driver's cancel asks ("*" "D"): field 3 is the type letter each model
// gives what is open, which decides the cancel command the driver sends.
TEST(DocumentosEpson, ElEstadoDelDocumentoDaLaLetraDeCadaModelo) {
  struct Caso {
    const char* Registro;
    const char* Tipo;  // the open document; "" none
    const char* Letra;
    int Fiscal;
  };
  const Caso casos[] = {
      {"PEL0012345", "tique", "K", 0x1600},        {"PEL0012345", "factura", "T", 0x1600},
      {"PEO0012345", "nota-credito", "T", 0x1600}, {"PEC0012345", "tique", "T", 0x1600},
      {"PEC0012345", "factura", "I", 0x1600},      {"PEE0012345", "tique", "K", 0x1600},
      {"PEG0012345", "factura", "F", 0x1600},      {"PEI0012345", "nota-credito", "N", 0x1600},
      {"PEL0012345", "no-fiscal", "O", 0x2600},    {"PEL0012345", "", "", 0x0600},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.Registro) + " " + c.Tipo);
    TEpsonPrueba p(false);
    p.Simulador->CambiarModelo([&c](TEstadoModelo& m) {
      m.NroRegistro = c.Registro;
      m.Documento.Tipo = c.Tipo;
      m.DocumentoAbierto = !m.Documento.Tipo.isEmpty();
    });
    const QList<QByteArray> r = p.Enviar("*", {"D"});
    ASSERT_EQ(r.size(), 4) << "more than three fields, as the cancel reads them";
    EXPECT_EQ(r[3], c.Letra);
    EXPECT_EQ(epson_prueba::PalabraFiscal(false, r), c.Fiscal);
    EXPECT_EQ(p.UltimaEntrada(1).Nombre, "estado-documento");
  }
}

// The forms printers open and close their invoices and credit notes with the letters "F" and
// "N", and refuse the ticket printers' "T".
TEST(DocumentosEpson, LasImpresorasDeFormulariosUsanSusLetras) {
  TEpsonPrueba p(false);
  p.Simulador->CambiarModelo([](TEstadoModelo& m) { m.NroRegistro = "PEG0012345"; });
  EXPECT_EQ(epson_prueba::PalabraFiscal(false, p.Enviar("`", FacturaA())), 0x8610);
  QList<QByteArray> f = FacturaA();
  f[0] = "F";
  f[4] = "F";
  Recorrer(p, {{"`", f, 0x1600, "abrir-factura"},
               {"b", ItemFactura("1000", "10000", "2100"), 0x1600, "item"},
               {"e", {"F", "A", ""}, 0x0600, "cerrar-factura"}});
  QList<QByteArray> nc = NotaCreditoB();
  nc[0] = "N";
  Recorrer(p, {{"`", nc, 0x1600, "abrir-nota-credito"}});
  EXPECT_EQ(epson_prueba::PalabraFiscal(false, p.Enviar("e", {"M", "B", ""})), 0x9620);
  Recorrer(p, {{"e", {"N", "B", ""}, 0x0600, "cerrar-nota-credito"}});
}

// A document left open by an earlier session (the flag alone) is an invoice B on the status words
// and the document status, and the cancel of the invoice command ends it, cancelled, under the
// number it had.
TEST(DocumentosEpson, UnDocumentoDejadoAbiertoSeInformaYSeCancela) {
  TEpsonPrueba p(false);
  p.Simulador->CambiarModelo([](TEstadoModelo& m) { m.DocumentoAbierto = true; });
  EXPECT_EQ(epson_prueba::PalabraFiscal(false, p.Enviar("*", {"C"})), 0x1600);
  EXPECT_EQ(p.Enviar("*", {"D"}).value(3), "T");
  Recorrer(p, {{"d", {"CANCELA", "00000000", "C"}, 0x0600, "cancelar"}});
  const TEstadoModelo m = p.Modelo();
  EXPECT_FALSE(m.DocumentoAbierto);
  ASSERT_EQ(m.Emitidos.size(), 1);
  EXPECT_TRUE(m.Emitidos[0].Cancelado);
  EXPECT_EQ(m.Emitidos[0].Tipo, "factura");
  EXPECT_EQ(m.Emitidos[0].Numero, 120);
  EXPECT_EQ(m.UltimaFacturaB, 120);
}

// A non-fiscal document opens with its first line and closes with "J"; the oldest ticket printer
// cancels with its amount written with a point.
TEST(DocumentosEpson, NoFiscalYCancelacionDelTM300) {
  TEpsonPrueba p(false);
  Recorrer(p, {{"I", {"**ABORTADO**"}, 0x2600, "texto-no-fiscal"},
               {"I", {"."}, 0x2600, "texto-no-fiscal"},
               {"J", {"T"}, 0x0600, "cerrar-no-fiscal"}});
  EXPECT_EQ(p.Modelo().Emitidos.value(0).Tipo, "no-fiscal");
  TEpsonPrueba viejo(false);
  viejo.Simulador->CambiarModelo([](TEstadoModelo& m) { m.NroRegistro = "PEA0000001"; });
  Recorrer(viejo, {{"@", {"C"}, 0x1600, "abrir-tique"}, {"D", {"CANCELADO!", "0000000.00", "C"}, 0x0600, "cancelar"}});
  EXPECT_TRUE(viejo.Modelo().Emitidos.value(0).Cancelado);
}

// The same numbered frame again is the driver retrying a lost answer: the same bytes come back and
// the item is sold once.
TEST(DocumentosEpson, UnItemRepetidoSeVendeUnaVez) {
  TEpsonPrueba p(false);
  p.Enviar("@", {"C"});
  const QByteArray primera = p.Crudo("B", kItem1);
  EXPECT_EQ(Hexa(p.Reenviar(p.Ultima())), Hexa(primera));
  EXPECT_EQ(p.UltimaEntrada(3).Nombre, "repeticion");
  EXPECT_EQ(p.Modelo().Documento.Renglones.size(), 1);
  EXPECT_EQ(p.Simulador->Ejecuciones("item"), 1);
}
