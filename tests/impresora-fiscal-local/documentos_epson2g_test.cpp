// The second-generation Epson model printer's documents, in raw frames on its pseudo-terminal: the
// ticket (0A), invoice (0B) and credit-note (0D) command families move its state and counters, and
// a command outside the state or with a field list of the wrong form gets a return code and
// changes nothing.
#include "tests/impresora-fiscal-local/epson_prueba.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>

namespace {

using epson_prueba::B;
using epson_prueba::TEpsonPrueba;

constexpr int kEstado = 0x0108;  // command outside the document state
constexpr int kCampo = 0x0104;   // field list of the wrong form

struct TPaso {
  QByteArray Comando;
  QList<QByteArray> Campos;
  int Fiscal;
  const char* Nombre;
};

// A line of the ticket (extension 00 10, four empty fields, description, quantity and price with
// four implied decimals, rate with two, internal tax, fixed fields, codes).
QList<QByteArray> Item(const QByteArray& cantidad, const QByteArray& precio, const QByteArray& tasa,
                       const QByteArray& medio = "01") {
  return {B(0, 0x10), "", "", "", "", "ARTICULO", cantidad, precio, tasa, "0", "00000", "", "", "1", medio, ""};
}
QList<QByteArray> Descuento(const QByteArray& monto) { return {B(0, 0), "DESCUENTO GENERAL", monto, "", "911", ""}; }
QList<QByteArray> Pago(const QByteArray& medio, const QByteArray& monto) {
  return {B(0, 0), medio, "", "", "", "", "08", monto};
}
QList<QByteArray> Cierre(const QByteArray& extension, const QByteArray& linea3 = {}) {
  if (linea3.isEmpty()) return {extension, "", "", "", "", "", ""};
  return {extension, "", "", "", "", "3", linea3};
}
QList<QByteArray> FacturaA() {
  return {B(0, 0),       "CLIENTE SA", "Codigo:3",           "CALLE 1", "CIUDAD", "VENDEDOR", "T",
          "30712345671", "I",          "110-00001-00000001", "",        "",       ""};
}
QList<QByteArray> NotaCreditoB() {
  return {B(0, 0), "CONSUMIDOR FINAL", "Codigo:1", "", "", "", "D", "9999999", "F", "", "", "", "081-0001-00000001"};
}

void Recorrer(TEpsonPrueba& p, const QList<TPaso>& pasos) {
  size_t n = p.Simulador->Diario().size();
  for (const TPaso& s : pasos) {
    SCOPED_TRACE(s.Nombre);
    const QList<QByteArray> r = p.Enviar(s.Comando, s.Campos);
    EXPECT_EQ(epson_prueba::PalabraFiscal(true, r), s.Fiscal) << Hexa(p.Ultima()).toStdString();
    EXPECT_EQ(epson_prueba::CodigoRetorno(r), 0);
    const TEntradaDiario e = p.UltimaEntrada(++n);
    EXPECT_EQ(e.Nombre, s.Nombre);
    EXPECT_TRUE(e.Ejecutado);
  }
}

// The last number of a document code (0830, field 9).
QByteArray Contador(TEpsonPrueba& p, const QByteArray& codigo) {
  return p.Enviar(B(0x08, 0x30), {B(0, 0), codigo}).value(9);
}

}  // namespace

// A whole ticket: the fiscal word's low bits name it while it is open, the close leaves nothing
// open and the ticket counter (code 83) one higher.
TEST(DocumentosEpson2G, UnTiqueEnteroMueveElModelo) {
  TEpsonPrueba p(true);
  Recorrer(p, {{B(0x0A, 0x01), {B(0, 0x80)}, 0x0081, "abrir-tique"},
               {B(0x0A, 0x02), Item("20000", "105000", "2100"), 0x0081, "item"},
               {B(0x0A, 0x02), Item("10000", "50000", "1050"), 0x0081, "item"},
               {B(0x0A, 0x04), Descuento("100"), 0x0081, "descuento"},
               {B(0x0A, 0x05), Pago("EFECTIVO", "1000"), 0x0081, "pago"},
               {B(0x0A, 0x05), Pago("TARJETA", "1500"), 0x0081, "pago"},
               {B(0x0A, 0x06), Cierre(B(0, 3), "REG. TRANSPARENCIA FISCAL AL CONSUMIDOR"), 0x0080, "cerrar-tique"}});
  const TEstadoModelo m = p.Modelo();
  EXPECT_FALSE(m.DocumentoAbierto);
  ASSERT_EQ(m.Emitidos.size(), 1);
  EXPECT_EQ(m.Emitidos[0].Tipo, "tique");
  EXPECT_EQ(m.Emitidos[0].Numero, 78);
  EXPECT_DOUBLE_EQ(m.Emitidos[0].Total(), 25);
  EXPECT_DOUBLE_EQ(m.Emitidos[0].Pagado(), 25);
  EXPECT_EQ(Contador(p, "83"), "00000078");
}

// An A invoice (the printer chooses A for a registered customer) and a B credit note to a final
// consumer: each counter moves at the opening, so the opening and the closing read the same
// number; a surcharge is a negative amount; the reports count.
TEST(DocumentosEpson2G, FacturaYNotaDeCreditoMuevenSusContadores) {
  TEpsonPrueba p(true);
  Recorrer(p, {{B(0x0B, 0x01), FacturaA(), 0x0082, "abrir-factura"}});
  EXPECT_EQ(Contador(p, "81"), "00000046");
  Recorrer(p, {{B(0x0B, 0x02), Item("15000", "1000000", "2100", "00"), 0x0082, "item"},
               {B(0x0B, 0x04), Descuento("-1000"), 0x0082, "recargo"},
               {B(0x0B, 0x20), {B(0, 0x40), "PERCEPCION MUNICIPAL", "500", "000"}, 0x0082, "percepcion"},
               {B(0x0B, 0x05), Pago("EFECTIVO", "10000"), 0x0082, "pago"},
               {B(0x0B, 0x05), Pago("CHEQUE", "9650"), 0x0082, "pago"},
               {B(0x0B, 0x06), Cierre(B(0, 0x13)), 0x0080, "cerrar-factura"}});
  EXPECT_EQ(Contador(p, "81"), "00000046");
  Recorrer(p, {{B(0x0D, 0x01), NotaCreditoB(), 0x0083, "abrir-nota-credito"},
               {B(0x0D, 0x02), Item("10000", "1000000", "2100", "00"), 0x0083, "item"},
               {B(0x0D, 0x04), Descuento("500"), 0x0083, "descuento"},
               // The invoice's payment command pays the credit note too, as the driver sends it.
               {B(0x0B, 0x05), Pago("EFECTIVO", "11600"), 0x0083, "pago"},
               {B(0x0D, 0x06), Cierre(B(0, 3)), 0x0080, "cerrar-nota-credito"}});
  EXPECT_EQ(Contador(p, "113"), "00000010");
  Recorrer(
      p, {{B(0x08, 0x02), {B(0x0C, 0x21)}, 0x0080, "cierre-x"}, {B(0x08, 0x01), {B(0x0C, 0x00)}, 0x0080, "cierre-z"}});

  const TEstadoModelo m = p.Modelo();
  ASSERT_EQ(m.Emitidos.size(), 2);
  EXPECT_EQ(m.Emitidos[0].Letra, 'A');
  EXPECT_EQ(m.Emitidos[0].Numero, 46);
  // 1.5 x 121 (the A price comes net), plus a surcharge of 10 and a perception of 5.
  EXPECT_NEAR(m.Emitidos[0].Total(), 196.5, 1e-9);
  EXPECT_EQ(m.Emitidos[1].Tipo, "nota-credito");
  EXPECT_EQ(m.Emitidos[1].Letra, 'B');
  EXPECT_EQ(m.Emitidos[1].Cliente.value(12), "081-0001-00000001");
  EXPECT_NEAR(m.Emitidos[1].Total(), 116, 1e-9);
  EXPECT_EQ(m.CierresX, 1);
  EXPECT_EQ(m.UltimoCierreZ, 12);
  EXPECT_EQ(m.InicioJornada, 2);
}

// A command outside the document's state gets return code 0108 and fiscal bit 5, a field list of
// the wrong form 0104 and bit 4; nothing changes and the journal marks it not executed.
TEST(DocumentosEpson2G, LosRechazosLlevanSuCodigoYNoCambianNada) {
  enum class Previo { Nada, Tique, Factura, FacturaPagada, NotaCredito };
  struct Caso {
    const char* Nombre;
    Previo Antes;
    QByteArray Comando;
    QList<QByteArray> Campos;
    int Fiscal;
    int Retorno;
  };
  auto cambiar = [](QList<QByteArray> l, int i, const QByteArray& v) {
    l[i] = v;
    return l;
  };
  const QList<QByteArray> item = Item("10000", "100000", "2100");
  const Caso casos[] = {
      {"item sin documento", Previo::Nada, B(0x0A, 0x02), item, 0x00A0, kEstado},
      {"segunda apertura", Previo::Tique, B(0x0A, 0x01), {B(0, 0x80)}, 0x00A1, kEstado},
      {"factura dentro de un tique", Previo::Tique, B(0x0B, 0x01), FacturaA(), 0x00A1, kEstado},
      {"item de nota de credito en una factura", Previo::Factura, B(0x0D, 0x02), item, 0x00A2, kEstado},
      {"item de tique en una factura", Previo::Factura, B(0x0A, 0x02), item, 0x00A2, kEstado},
      {"item tras el pago", Previo::FacturaPagada, B(0x0B, 0x02), item, 0x00A2, kEstado},
      {"descuento tras el pago", Previo::FacturaPagada, B(0x0B, 0x04), Descuento("100"), 0x00A2, kEstado},
      {"percepcion tras el pago",
       Previo::FacturaPagada,
       B(0x0B, 0x20),
       {B(0, 0), "IIBB", "100", "000"},
       0x00A2,
       kEstado},
      {"descuento sin items", Previo::NotaCredito, B(0x0D, 0x04), Descuento("100"), 0x00A3, kEstado},
      {"pago de tique en una factura", Previo::Factura, B(0x0A, 0x05), Pago("EFECTIVO", "100"), 0x00A2, kEstado},
      {"cierre sin documento", Previo::Nada, B(0x0B, 0x06), Cierre(B(0, 0x13)), 0x00A0, kEstado},
      {"cierre de nota de credito en una factura", Previo::Factura, B(0x0D, 0x06), Cierre(B(0, 3)), 0x00A2, kEstado},
      {"cancelar el tique en una factura", Previo::Factura, B(0x0A, 0x07), {B(0, 0)}, 0x00A2, kEstado},
      {"cancelar sin documento", Previo::Nada, B(0x0B, 0x07), {B(0, 0)}, 0x00A0, kEstado},
      {"cierre X con un documento abierto", Previo::Tique, B(0x08, 0x02), {B(0x0C, 0x21)}, 0x00A1, kEstado},
      {"cierre Z con un documento abierto", Previo::Factura, B(0x08, 0x01), {B(0x0C, 0)}, 0x00A2, kEstado},
      {"reimpresion con un documento abierto", Previo::Tique, B(0x08, 0xF0), {B(0, 1), "82", "27"}, 0x00A1, kEstado},
      {"reimpresion sin empezar", Previo::Nada, B(0x08, 0xF4), {B(0, 0)}, 0x00A0, kEstado},
      {"item con un campo de menos", Previo::Tique, B(0x0A, 0x02), item.mid(0, 15), 0x0091, kCampo},
      {"cantidad con una letra", Previo::Tique, B(0x0A, 0x02), cambiar(item, 6, "1O000"), 0x0091, kCampo},
      {"precio con coma decimal", Previo::Tique, B(0x0A, 0x02), cambiar(item, 7, "10,0000"), 0x0091, kCampo},
      {"precio con punto decimal", Previo::Tique, B(0x0A, 0x02), cambiar(item, 7, "10.0000"), 0x0091, kCampo},
      {"alicuota no programada", Previo::Tique, B(0x0A, 0x02), cambiar(item, 8, "1900"), 0x0091, kCampo},
      {"cantidad cero", Previo::Tique, B(0x0A, 0x02), cambiar(item, 6, "0"), 0x0091, kCampo},
      {"item sin extension", Previo::Tique, B(0x0A, 0x02), cambiar(item, 0, ""), 0x0091, kCampo},
      {"linea de cierre con otro numero",
       Previo::Tique,
       B(0x0A, 0x06),
       {B(0, 3), "2", "TEXTO", "", "", "", ""},
       0x0091,
       kCampo},
      {"numero de linea sin texto", Previo::Tique, B(0x0A, 0x06), {B(0, 3), "1", "  ", "", "", "", ""}, 0x0091, kCampo},
      {"pago negativo", Previo::Tique, B(0x0A, 0x05), Pago("EFECTIVO", "-100"), 0x0091, kCampo},
      {"descuento sin descripcion", Previo::Tique, B(0x0A, 0x04), cambiar(Descuento("100"), 1, " "), 0x0091, kCampo},
      {"descuento con coma", Previo::Tique, B(0x0A, 0x04), Descuento("1,00"), 0x0091, kCampo},
      {"factura con CUIT con guiones", Previo::Nada, B(0x0B, 0x01), cambiar(FacturaA(), 7, "30-71234567-1"), 0x0090,
       kCampo},
      {"tipo de documento desconocido", Previo::Nada, B(0x0B, 0x01), cambiar(FacturaA(), 6, "X"), 0x0090, kCampo},
      {"factura sin razon social", Previo::Nada, B(0x0B, 0x01), cambiar(FacturaA(), 1, ""), 0x0090, kCampo},
      {"nota de credito sin documento asociado", Previo::Nada, B(0x0D, 0x01), cambiar(NotaCreditoB(), 12, ""), 0x0090,
       kCampo},
      {"nota de credito con un campo de mas", Previo::Nada, B(0x0D, 0x01), NotaCreditoB() << "", 0x0090, kCampo},
      {"reimpresion de un numero que no existe", Previo::Nada, B(0x08, 0xF0), {B(0, 1), "82", "121"}, 0x0090, kCampo},
      {"reimpresion de un codigo desconocido", Previo::Nada, B(0x08, 0xF0), {B(0, 1), "99", "1"}, 0x0090, kCampo},
      {"percepcion con otra extension",
       Previo::Factura,
       B(0x0B, 0x20),
       {B(0, 0x20), "IIBB", "100", "000"},
       0x0092,
       kCampo},
      {"apertura sin extension", Previo::Nada, B(0x0A, 0x01), {}, 0x0090, kCampo},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TEpsonPrueba p(true);
    switch (c.Antes) {
      case Previo::Nada: break;
      case Previo::Tique:
        p.Enviar(B(0x0A, 0x01), {B(0, 0x80)});
        p.Enviar(B(0x0A, 0x02), item);
        break;
      case Previo::Factura:
      case Previo::FacturaPagada:
        p.Enviar(B(0x0B, 0x01), FacturaA());
        p.Enviar(B(0x0B, 0x02), item);
        if (c.Antes == Previo::FacturaPagada) p.Enviar(B(0x0B, 0x05), Pago("EFECTIVO", "12100"));
        break;
      case Previo::NotaCredito: p.Enviar(B(0x0D, 0x01), NotaCreditoB()); break;
    }
    const size_t antes = p.Simulador->Diario().size();
    const QString resumen = epson_prueba::Resumen(p.Modelo());
    const QList<QByteArray> r = p.Enviar(c.Comando, c.Campos);
    EXPECT_EQ(QString::number(epson_prueba::PalabraFiscal(true, r), 16), QString::number(c.Fiscal, 16));
    EXPECT_EQ(QString::number(epson_prueba::CodigoRetorno(r), 16), QString::number(c.Retorno, 16));
    EXPECT_EQ(epson_prueba::Resumen(p.Modelo()), resumen);
    const TEntradaDiario e = p.UltimaEntrada(antes + 1);
    EXPECT_TRUE(e.Valida) << e.Falla.toStdString();
    EXPECT_FALSE(e.Ejecutado);
  }
}

// The cancel's one-byte status query "*" "D" is read (not refused as a frame) and answered with the
// status words, whose low four bits name the open document (bytes worked out by hand for an open
// invoice: fiscal word 00 82, sum 0179).
TEST(DocumentosEpson2G, ElEstadoDelCancelarNombraElDocumentoAbierto) {
  struct Caso {
    const char* Tipo;
    int Fiscal;
  };
  for (const Caso& c :
       {Caso{"", 0x0080}, Caso{"tique", 0x0081}, Caso{"factura", 0x0082}, Caso{"nota-credito", 0x0083}}) {
    SCOPED_TRACE(c.Tipo);
    TEpsonPrueba p(true);
    p.Simulador->CambiarModelo([&c](TEstadoModelo& m) {
      m.Documento.Tipo = c.Tipo;
      m.DocumentoAbierto = !m.Documento.Tipo.isEmpty();
    });
    const QByteArray r = p.Reenviar(H("02 9E 2A 1C 44 03 30 31 32 44"));
    if (c.Fiscal == 0x0082) {
      EXPECT_EQ(Hexa(r), Hexa(H("02 9E 00 00 1C 00 82 1C 1C 00 00 03 30 31 37 39")));
    }
    const QList<QByteArray> f = epson_prueba::Campos(true, r);
    EXPECT_GT(f.size(), 2);
    EXPECT_EQ(epson_prueba::PalabraFiscal(true, f), c.Fiscal);
    const TEntradaDiario e = p.UltimaEntrada(1);
    EXPECT_TRUE(e.Valida) << e.Falla.toStdString();
    EXPECT_EQ(e.Nombre, "estado-documento");
  }
}

// A document left open by an earlier session (the flag alone) is a ticket on every answer, and
// only the ticket's cancel ends it.
TEST(DocumentosEpson2G, UnDocumentoDejadoAbiertoSeInformaYSeCancela) {
  TEpsonPrueba p(true);
  p.Simulador->CambiarModelo([](TEstadoModelo& m) { m.DocumentoAbierto = true; });
  EXPECT_EQ(epson_prueba::PalabraFiscal(true, p.Enviar(B(0x08, 0x0A), {B(0, 0), "82"})), 0x0081);
  EXPECT_EQ(epson_prueba::CodigoRetorno(p.Enviar(B(0x0B, 0x07), {B(0, 0)})), kEstado);
  Recorrer(p, {{B(0x0A, 0x07), {B(0, 0)}, 0x0080, "cancelar"}});
  const TEstadoModelo m = p.Modelo();
  EXPECT_FALSE(m.DocumentoAbierto);
  ASSERT_EQ(m.Emitidos.size(), 1);
  EXPECT_TRUE(m.Emitidos[0].Cancelado);
  EXPECT_EQ(m.Emitidos[0].Numero, 77);
}

// A reprint is three commands: the document and number, the print, the end; a Z report reprint
// names code 80.
TEST(DocumentosEpson2G, LaReimpresionSonTresComandos) {
  TEpsonPrueba p(true);
  Recorrer(p, {{B(0x08, 0xF0), {B(0, 1), "113", "9"}, 0x0080, "reimprimir"},
               {B(0x08, 0xF4), {B(0, 0)}, 0x0080, "reimprimir-imprimir"},
               {B(0x08, 0xF5), {B(0, 0)}, 0x0080, "reimprimir-fin"},
               {B(0x08, 0xF0), {B(0, 1), "80", "11"}, 0x0080, "reimprimir-cierre-z"}});
  EXPECT_EQ(epson_prueba::CodigoRetorno(p.Enviar(B(0x08, 0xF0), {B(0, 1), "80", "12"})), kCampo) << "no Z report 12 yet";
}

// A fiscal day older than 24 hours refuses the opening with the code that asks for a Z report; its
// byte 1B travels escaped.
TEST(DocumentosEpson2G, LaJornadaVencidaPideUnCierreZ) {
  TEpsonPrueba p(true);
  p.Simulador->CambiarModelo([](TEstadoModelo& m) { m.SinCierreZ24hs = true; });
  const QByteArray r = p.Crudo(B(0x0B, 0x01), FacturaA());
  EXPECT_TRUE(r.contains(H("1C 08 1B 1B 03"))) << Hexa(r).toStdString();
  EXPECT_EQ(epson_prueba::CodigoRetorno(epson_prueba::Campos(true, r)), 0x081B);
  EXPECT_FALSE(p.Modelo().DocumentoAbierto);
  Recorrer(p,
           {{B(0x08, 0x01), {B(0x0C, 0)}, 0x0080, "cierre-z"}, {B(0x0B, 0x01), FacturaA(), 0x0082, "abrir-factura"}});
}

// The same numbered frame again is a retry: the same answer, the line sold once.
TEST(DocumentosEpson2G, UnItemRepetidoSeVendeUnaVez) {
  TEpsonPrueba p(true);
  p.Enviar(B(0x0A, 0x01), {B(0, 0x80)});
  const QByteArray primera = p.Crudo(B(0x0A, 0x02), Item("10000", "100000", "2100"));
  EXPECT_EQ(Hexa(p.Reenviar(p.Ultima())), Hexa(primera));
  EXPECT_EQ(p.UltimaEntrada(3).Nombre, "repeticion");
  EXPECT_EQ(p.Modelo().Documento.Renglones.size(), 1);
}
