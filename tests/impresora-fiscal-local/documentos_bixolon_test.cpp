// The model Bixolon printer as a document printer: raw command frames on a pseudo-terminal, ACK
// for an executed command and NAK for a refused one, the status bytes, and the model afterwards.
#include "tests/impresora-fiscal-local/bematech_bixolon_prueba.h"

using namespace bematech_bixolon_prueba;

namespace {

const char* const kAck = "06";
const char* const kNak = "15";

// Rate character or "d" and index (0 exempt, then the programmed rates from 1: 21, 10.5, 27), net
// unit price in cents (10), quantity in thousandths (8), "|" code "|", description (116).
QByteArray Item(const QByteArray& tasa = " ", const QByteArray& precio = "0000001000",
                const QByteArray& cantidad = "00002000", const QByteArray& descripcion = "PRODUCTO") {
  return tasa + precio + cantidad + "|01|" + Ancho(descripcion, 116);
}

QByteArray Pago(const QByteArray& medio = "01", const QByteArray& monto = "000000001000") { return "1" + medio + monto; }

const QList<QByteArray> kFactura{"jR8-NT-12345", "jSCLIENTE SA", "j1CALLE 1"};
const QList<QByteArray> kNotaCredito{"jR8-NT-12345", "jSCLIENTE SA", "jFBX000000003-00000120"};

QList<QByteArray> Con(QList<QByteArray> a, const QList<QByteArray>& b) {
  a << b;
  return a;
}

}  // namespace

// A command outside the printer's state, or whose fields break the layout, gets NAK and changes
// nothing on the model.
TEST(DocumentosBixolon, LoQueNoCorrespondeSeRechazaSinCambiarNada) {
  struct Caso {
    const char* Que;
    QList<QByteArray> Antes;  // each answered ACK
    QByteArray Comando;
  };
  const Caso casos[] = {
      {"item de nota de credito sin documento", {}, Item("d0")},
      {"item de factura en una nota de credito", kNotaCredito, Item()},
      {"item de nota de credito en una factura", kFactura, Item("d0")},
      {"segundo RUC", {"jR8-NT-12345"}, "jR8-NT-99999"},
      {"razon social sin RUC", {}, "jSCLIENTE SA"},
      {"direccion vacia", {"jR8-NT-12345", "jSCLIENTE SA"}, "j1   "},
      {"direccion de 41", {"jR8-NT-12345", "jSCLIENTE SA"}, "j1" + QByteArray(41, 'A')},
      {"cliente despues de los items", Con(kFactura, {Item()}), "j1OTRA CALLE"},
      {"documento asociado sin numero", {"jR8-NT-12345", "jSCLIENTE SA"}, "jFBX000000003"},
      {"factura sin razon social", {"jR8-NT-12345"}, Item()},
      {"indice de alicuota desconocido", kNotaCredito, Item("d4")},
      {"indice de varias cifras", kNotaCredito, Item("d17")},
      {"indice negativo", kNotaCredito, Item("d-1")},
      {"coma decimal en el precio", kFactura, Item(" ", "00000010,0")},
      {"descripcion de 117", kFactura, Item() + "X"},
      {"precio de 9 cifras", kFactura, Item(" ", "000001000")},
      {"descuento sin item", kFactura, "q-000000100"},
      {"descuento mayor que la linea", Con(kFactura, {Item()}), "q-000002001"},
      {"segundo descuento", Con(kFactura, {Item(), "q-000000100"}), "q-000000100"},
      {"descuento de 8 cifras", Con(kFactura, {Item()}), "q-00000100"},
      {"pago sin items", kFactura, Pago()},
      {"coma en el pago", Con(kFactura, {Item()}), Pago("01", "0000000010,0")},
      {"medio 00", Con(kFactura, {Item()}), Pago("00")},
      {"item despues del pago", Con(kFactura, {Item(), Pago()}), Item()},
      {"cierre sin documento", {}, "101"},
      {"cierre sin items", kFactura, "101"},
      {"cancelar sin documento", {}, "7"},
      {"7 despues del pago", Con(kFactura, {Item(), Pago()}), "7"},
      {"cierre X con documento", kFactura, "I0X"},
      {"cierre Z con documento", kFactura, "I0Z"},
      {"reimprimir una factura que no existe", {}, "RF00001210000121"},
      {"reimprimir al reves", {}, "RF00000050000004"},
      {"reimprimir con documento abierto", kFactura, "RC00000010000001"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Que);
    TPuesto p = Puesto(TMarcaSimulada::Bixolon);
    for (const QByteArray& a : c.Antes) EXPECT_EQ(Hexa(Enviar(p, TramaBixolon(a), H(kAck))), "06") << a.toStdString();
    const std::string antes = Resumen(p.Simulador->Modelo());
    EXPECT_EQ(Hexa(Enviar(p, TramaBixolon(c.Comando), H(kNak))), "15");
    EXPECT_EQ(Resumen(p.Simulador->Modelo()), antes);
    ASSERT_TRUE(p.Simulador->EsperarDiario(size_t(c.Antes.size()) + 1));
    EXPECT_FALSE(p.Simulador->Diario().back().Ejecutado);
  }
}

// An invoice and a credit note from the customer block to the close, and a ticket opened by its
// first line: the lines, the discount of the line just sold, the payments, and the number the close
// gives (invoices and tickets in one series, credit notes in another), which "S1" then reports.
TEST(DocumentosBixolon, CadaDocumentoMueveElModeloYSuContador) {
  struct Caso {
    const char* Que;
    QList<QByteArray> Cliente;
    QByteArray Tasa;  // the item's rate: a character in an invoice or ticket, "d" and index in a credit note
    const char* Tipo;
    int Factura, NotaCredito;
    const char* S1;  // the counters' answer after the close
  };
  const Caso casos[] = {
      {"factura", kFactura, "!", "factura", 121, 9,
       "02 53 31 0A 30 30 30 30 30 30 30 30 0A 30 30 30 30 30 31 32 31 0A 30 30 30 30 30 30 30 30 0A 30 30 30 30 30 "
       "30 30 39 0A 30 0A 30 03 6A"},
      {"nota de credito", kNotaCredito, "d1", "nota-credito", 120, 10,
       "02 53 31 0A 30 30 30 30 30 30 30 30 0A 30 30 30 30 30 31 32 30 0A 30 30 30 30 30 30 30 30 0A 30 30 30 30 30 "
       "30 31 30 0A 30 0A 30 03 63"},
      {"tique", {}, "!", "tique", 121, 9,
       "02 53 31 0A 30 30 30 30 30 30 30 30 0A 30 30 30 30 30 31 32 31 0A 30 30 30 30 30 30 30 30 0A 30 30 30 30 30 "
       "30 30 39 0A 30 0A 30 03 6A"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Que);
    TPuesto p = Puesto(TMarcaSimulada::Bixolon);
    QList<TPaso> pasos;
    for (const QByteArray& k : c.Cliente) pasos << TPaso{k, kAck};
    pasos << TPaso{Item(c.Tasa), kAck}                      // 2 x 10.00 at 21 %
          << TPaso{"q-000000250", kAck}                     // less 2.50
          << TPaso{Item(c.Tasa, "0000000400", "00000250", "OTRO"), kAck}  // 0.25 x 4.00
          << TPaso{Pago("01", "000000001000"), kAck} << TPaso{Pago("09", "000000001000"), kAck}
          << TPaso{"101", kAck};
    Recorrer(p, pasos, false);
    const TEstadoModelo m = p.Simulador->Modelo();
    EXPECT_FALSE(m.DocumentoAbierto);
    ASSERT_EQ(m.Emitidos.size(), 1);
    const TDocumentoModelo& d = m.Emitidos[0];
    EXPECT_EQ(d.Tipo, c.Tipo);
    EXPECT_EQ(d.Numero, c.Tipo == QByteArray("nota-credito") ? c.NotaCredito : c.Factura);
    EXPECT_EQ(m.UltimaFacturaB, c.Factura);
    EXPECT_EQ(m.UltimaNotaCreditoB, c.NotaCredito);
    EXPECT_EQ(d.Cliente, c.Cliente);
    ASSERT_EQ(d.Renglones.size(), 5);
    EXPECT_DOUBLE_EQ(d.Renglones[0].Tasa, 21);
    EXPECT_DOUBLE_EQ(d.Total(), 20 - 2.5 + 1);
    EXPECT_DOUBLE_EQ(d.Pagado(), 20);
    const QByteArray s1 = H(c.S1);
    EXPECT_EQ(Hexa(Enviar(p, TramaBixolon("S1"), s1)), Hexa(s1));
  }
}

// The status byte shows the open document (printer bit 0); "7" cancels while the lines are sold,
// "E" after a payment; a document left open by an earlier session cancels the same way. X, Z and
// the reprints run with nothing open.
TEST(DocumentosBixolon, EstadoCancelarCierresYReimpresiones) {
  // ENQ answers STX, printer byte, fiscal byte, ETX and the LRC of the three.
  const char* const kEstadoAbierto = "02 41 40 03 02";
  const char* const kEstadoLibre = "02 40 40 03 03";
  TPuesto p = Puesto(TMarcaSimulada::Bixolon);
  QList<TPaso> pasos;
  for (const QByteArray& k : kFactura) pasos << TPaso{k, kAck};
  pasos << TPaso{"\x05", kEstadoAbierto} << TPaso{Item(), kAck} << TPaso{"7", kAck} << TPaso{"\x05", kEstadoLibre};
  for (const QByteArray& k : kFactura) pasos << TPaso{k, kAck};
  pasos << TPaso{Item(), kAck} << TPaso{Pago(), kAck} << TPaso{"7", kNak} << TPaso{"E", kAck} << TPaso{"E", kNak}
        << TPaso{"I0X", kAck} << TPaso{"I0Z", kAck} << TPaso{"RF00001200000120", kAck}
        << TPaso{"RC00000010000009", kAck};
  Recorrer(p, pasos, false);
  TEstadoModelo m = p.Simulador->Modelo();
  ASSERT_EQ(m.Emitidos.size(), 2);
  EXPECT_TRUE(m.Emitidos[0].Cancelado);
  EXPECT_TRUE(m.Emitidos[1].Cancelado);
  EXPECT_EQ(m.UltimaFacturaB, 120);
  EXPECT_EQ(m.CierresX, 1);
  EXPECT_EQ(m.UltimoCierreZ, 12);
  ASSERT_TRUE(p.Simulador->EsperarDiario(size_t(pasos.size())));
  EXPECT_EQ(p.Simulador->Ejecuciones("reimprimir-factura"), 1);
  EXPECT_EQ(p.Simulador->Ejecuciones("reimprimir-nota-credito"), 1);

  p.Simulador->CambiarModelo([](TEstadoModelo& e) { e.DocumentoAbierto = true; });
  Recorrer(p, {{"\x05", kEstadoAbierto}, {"jR8-NT-12345", kNak}, {"7", kAck}, {"\x05", kEstadoLibre}}, false);
  m = p.Simulador->Modelo();
  EXPECT_FALSE(m.DocumentoAbierto);
  EXPECT_EQ(m.Emitidos.size(), 3);
}
