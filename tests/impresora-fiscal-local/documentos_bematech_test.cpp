// The model Bematech printer as a document printer: raw command frames on a pseudo-terminal, the
// status bytes of each answer (STX, ST1, ST2) and what the model holds afterwards.
#include "tests/impresora-fiscal-local/bematech_bixolon_prueba.h"

using namespace bematech_bixolon_prueba;

namespace {

// Answers: ST1 bit 1 a document open, bit 0 a wrong number of parameters; ST2 bit 0 not executed,
// bit 7 a parameter of the wrong kind.
const char* const kLibre = "02 00 00";
const char* const kAbierto = "02 02 00";
const char* const kFueraDeEstadoLibre = "02 00 01";
const char* const kFueraDeEstado = "02 02 01";
const char* const kParametrosLibre = "02 01 01";
const char* const kParametros = "02 03 01";
const char* const kInvalidoLibre = "02 00 81";
const char* const kInvalido = "02 02 81";

const QByteArray kTique("\x00", 1);
const QByteArray kCerrar("\x22");
const QByteArray kCancelar("\x0E");

QByteArray Factura(const QByteArray& razon = "CLIENTE SA", const QByteArray& doc = "30712345671",
                   const QByteArray& domicilio = "CALLE 1") {
  return QByteArray(1, '\0') + Ancho(razon, 41) + Ancho(doc, 18) + Ancho(domicilio, 133);
}

// Code, description, rate index (0 exempt, then the programmed rates from 1: 21, 10.5, 27),
// quantity (4 or 7 digits), net unit price and discount in cents.
QByteArray Item(const QByteArray& indice = "01", const QByteArray& cantidad = "0002",
                const QByteArray& precio = "00001000", const QByteArray& descuento = "00000000",
                const QByteArray& descripcion = "PRODUCTO") {
  return "\x09" + Ancho("01", 13) + Ancho(descripcion, 29) + indice + cantidad + precio + descuento;
}

QByteArray Pago(const QByteArray& monto = "00000000001500", const QByteArray& descripcion = "EFECTIVO") {
  return "H01" + monto + Ancho(descripcion, 80);
}

QByteArray NotaCredito(const QByteArray& fecha = "281226", const QByteArray& hora = "101500") {
  return "Y" + Ancho("CLIENTE SA", 41) + Ancho("BM0100000000003", 15) + Ancho("30712345671", 18) + fecha + hora +
         "000001";
}

}  // namespace

// A command outside the printer's state, or whose fields break the layout, gets its status bits
// and changes nothing on the model.
TEST(DocumentosBematech, LoQueNoCorrespondeSeRechazaSinCambiarNada) {
  struct Caso {
    const char* Que;
    QList<QByteArray> Antes;  // accepted first
    QByteArray Comando;
    const char* Respuesta;
  };
  const Caso casos[] = {
      {"item sin documento", {}, Item(), kFueraDeEstadoLibre},
      {"segunda apertura", {kTique}, kTique, kFueraDeEstado},
      {"factura con tique abierto", {kTique}, Factura(), kFueraDeEstado},
      {"nota de credito con factura abierta", {Factura()}, NotaCredito(), kFueraDeEstado},
      {"item despues del pago", {kTique, Item(), Pago()}, Item(), kFueraDeEstado},
      {"pago sin items", {kTique}, Pago(), kFueraDeEstado},
      {"cierre sin documento", {}, kCerrar, kFueraDeEstadoLibre},
      {"cierre sin items", {kTique}, kCerrar, kFueraDeEstado},
      {"cancelar sin documento", {}, kCancelar, kFueraDeEstadoLibre},
      {"0x0E despues del pago", {kTique, Item(), Pago()}, kCancelar, kFueraDeEstado},
      {"cierre X con documento", {kTique}, "\x06", kFueraDeEstado},
      {"cierre Z con documento", {kTique}, "\x05", kFueraDeEstado},
      {"cantidad de cinco cifras", {kTique}, Item("01", "00002"), kParametros},
      {"descripcion de 30", {kTique}, Item().insert(43, 'X'), kParametros},
      {"coma decimal en el precio", {kTique}, Item("01", "0002", "0000,100"), kInvalido},
      {"letra en la cantidad", {kTique}, Item("01", "00A2"), kInvalido},
      {"indice de alicuota desconocido", {kTique}, Item("04"), kInvalido},
      {"descuento mayor que la linea", {kTique}, Item("01", "0002", "00001000", "00002001"), kInvalido},
      {"precio cero", {kTique}, Item("01", "0002", "00000000"), kInvalido},
      {"coma en el pago", {kTique, Item()}, Pago("000000000015,0"), kInvalido},
      {"pago de largo equivocado", {kTique, Item()}, Pago().chopped(1), kParametros},
      {"factura sin domicilio", {}, Factura("CLIENTE SA", "30712345671", ""), kInvalidoLibre},
      {"factura de largo equivocado", {}, Factura() + " ", kParametrosLibre},
      {"nota de credito con fecha imposible", {}, NotaCredito("321226"), kInvalidoLibre},
      {"nota de credito de largo equivocado", {}, NotaCredito().chopped(1), kParametrosLibre},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Que);
    TPuesto p = Puesto(TMarcaSimulada::Bematech);
    for (const QByteArray& a : c.Antes) {
      const QByteArray ok = H(kAbierto);
      EXPECT_EQ(Hexa(Enviar(p, TramaBematech(a), ok)), Hexa(ok));
    }
    const std::string antes = Resumen(p.Simulador->Modelo());
    const QByteArray esperada = H(c.Respuesta);
    EXPECT_EQ(Hexa(Enviar(p, TramaBematech(c.Comando), esperada)), Hexa(esperada));
    EXPECT_EQ(Resumen(p.Simulador->Modelo()), antes);
    ASSERT_TRUE(p.Simulador->EsperarDiario(size_t(c.Antes.size()) + 1));
    EXPECT_FALSE(p.Simulador->Diario().back().Ejecutado);
  }
}

// A ticket, an invoice and a credit note, each from its opening to its closing: the lines, the
// discount of the item, the payments, the customer block, and the number the close gives (tickets
// and invoices in one series, credit notes in another), which the counter queries then report.
TEST(DocumentosBematech, CadaDocumentoMueveElModeloYSuContador) {
  struct Caso {
    const char* Que;
    QByteArray Apertura;
    const char* Tipo;
    int Factura, NotaCredito;  // the counters after the close
    const char* Contador;     // the information query of the counter and its answer
    QByteArray ConsultaContador;
  };
  const Caso casos[] = {
      {"tique", kTique, "tique", 121, 9, "02 23 33 37 30 30 30 31 32 31 30 30 30 30", "#7"},
      {"factura", Factura(), "factura", 121, 9, "02 23 33 37 30 30 30 31 32 31 30 30 30 30", "#7"},
      {"nota de credito", NotaCredito(), "nota-credito", 120, 10, "02 23 46 46 30 30 30 30 31 30 30 30 30 30",
       "#\xFF"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Que);
    TPuesto p = Puesto(TMarcaSimulada::Bematech);
    Recorrer(p,
             {{c.Apertura, kAbierto},
              {Item("01", "0002", "00001000", "00000250"), kAbierto},  // 2 x 10.00 at 21 % less 2.50
              {Item("02", "0000250", "00000400", "00000000", "OTRO"), kAbierto},  // 0.25 x 4.00 at 10.5 %
              {Pago("00000000001000"), kAbierto},
              {Pago("00000000001000", "TARJETA"), kAbierto},
              {kCerrar, kLibre}},
             true);
    const TEstadoModelo m = p.Simulador->Modelo();
    EXPECT_FALSE(m.DocumentoAbierto);
    EXPECT_TRUE(m.Documento.Tipo.isEmpty());
    ASSERT_EQ(m.Emitidos.size(), 1);
    const TDocumentoModelo& d = m.Emitidos[0];
    EXPECT_EQ(d.Tipo, c.Tipo);
    EXPECT_FALSE(d.Cancelado);
    EXPECT_EQ(d.Numero, c.Tipo == QByteArray("nota-credito") ? c.NotaCredito : c.Factura);
    EXPECT_EQ(m.UltimaFacturaB, c.Factura);
    EXPECT_EQ(m.UltimaNotaCreditoB, c.NotaCredito);
    ASSERT_EQ(d.Renglones.size(), 5);
    EXPECT_EQ(d.Renglones[1].Tipo, "descuento");
    EXPECT_DOUBLE_EQ(d.Renglones[2].Cantidad, 0.25);
    EXPECT_DOUBLE_EQ(d.Renglones[2].Tasa, 10.5);
    EXPECT_DOUBLE_EQ(d.Total(), 20 - 2.5 + 1);
    EXPECT_DOUBLE_EQ(d.Pagado(), 20);
    if (d.Tipo == "factura") {
      ASSERT_EQ(d.Cliente.size(), 3);
      EXPECT_EQ(d.Cliente[2].trimmed(), "CALLE 1");
    }
    const QByteArray contador = H(c.Contador);
    EXPECT_EQ(Hexa(Enviar(p, TramaBematech(c.ConsultaContador), contador)), Hexa(contador));
    ASSERT_TRUE(p.Simulador->EsperarDiario(7));
    const auto diario = p.Simulador->Diario();
    EXPECT_EQ(diario[1].Nombre, "item");
    EXPECT_EQ(diario[3].Nombre, "pago");
    EXPECT_EQ(diario[5].Nombre, QString("cerrar-") + c.Tipo);
  }
}

// 0x0E cancels while the lines are sold; after a payment the printer refuses it and "E" cancels.
// A cancelled document takes no number. X and Z reports count once nothing is open.
TEST(DocumentosBematech, CancelarYCierres) {
  TPuesto p = Puesto(TMarcaSimulada::Bematech);
  Recorrer(p,
           {{kTique, kAbierto},
            {Item(), kAbierto},
            {kCancelar, kLibre},
            {Factura(), kAbierto},
            {Item(), kAbierto},
            {Pago(), kAbierto},
            {kCancelar, kFueraDeEstado},
            {"E", kLibre},
            {"E", kFueraDeEstadoLibre},
            {"\x06", kLibre},
            {"\x05", kLibre}},
           true);
  const TEstadoModelo m = p.Simulador->Modelo();
  ASSERT_EQ(m.Emitidos.size(), 2);
  EXPECT_TRUE(m.Emitidos[0].Cancelado);
  EXPECT_EQ(m.Emitidos[1].Tipo, "factura");
  EXPECT_TRUE(m.Emitidos[1].Cancelado);
  EXPECT_EQ(m.UltimaFacturaB, 120);
  EXPECT_EQ(m.CierresX, 1);
  EXPECT_EQ(m.UltimoCierreZ, 12);
  ASSERT_TRUE(p.Simulador->EsperarDiario(11));
  EXPECT_EQ(p.Simulador->Ejecuciones("cancelar"), 2);
  EXPECT_EQ(p.Simulador->Ejecuciones("cierre-x"), 1);
  EXPECT_EQ(p.Simulador->Ejecuciones("cierre-z"), 1);
}

// A document left open by an earlier session shows in the status (ST1 bit 1) and cancels.
TEST(DocumentosBematech, UnDocumentoDejadoAbiertoSeVeEnElEstadoYSeCancela) {
  TPuesto p = Puesto(TMarcaSimulada::Bematech);
  p.Simulador->CambiarModelo([](TEstadoModelo& m) { m.DocumentoAbierto = true; });
  Recorrer(p, {{"\x13", kAbierto}, {kTique, kFueraDeEstado}, {kCancelar, kLibre}, {"\x13", kLibre}}, true);
  const TEstadoModelo m = p.Simulador->Modelo();
  EXPECT_FALSE(m.DocumentoAbierto);
  ASSERT_EQ(m.Emitidos.size(), 1);
  EXPECT_TRUE(m.Emitidos[0].Cancelado);
}
