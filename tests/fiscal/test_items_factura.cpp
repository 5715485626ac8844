// The item lines of invoices and credit notes on each brand, against a scripted printer over a
// pseudo-terminal: every command and field as the printer receives it, the discounts some brands
// refuse before sending, the rates a Bematech printer lacks, the Bixolon line discount, and the
// parallel printer's lines in a file.
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "tests/fiscal/items_prueba.h"
#include "tests/support/ajustes_prueba.h"

#include <QFile>
#include <QTemporaryDir>

using namespace lineas_prueba;

namespace {

struct TLinea {
  QString Codigo = "C1";
  QString Descripcion = "Pan";
  double Cantidad = 1.5;
  double Precio = 121;
  double ImpInterno = 0;
  double PorcIVA = 21;
  double TasaAjuste = 0;
  double PorcDGR = 0;
  double Descuento = 0;
  QString Extra1, Extra2, Extra3;
  bool Resta = false;
};

Currency C(double X) { return Currency::DesdeDouble(X); }

const QStringList kTasas = {"00.00", "10.50", "21.00", "27.00"};
const QByteArray kBlancos113(113, ' ');

class ItemsFactura : public LineasDeDocumento {
protected:
  bool Factura(const TLinea& l) {
    return driver->TF_ItemFactura(l.Codigo, l.Descripcion, C(l.Cantidad), C(l.Precio), C(l.ImpInterno), C(l.PorcIVA),
                                  C(l.TasaAjuste), C(l.PorcDGR), C(l.Descuento), l.Extra1, l.Extra2, l.Extra3, l.Resta);
  }
  bool NotaCredito(const TLinea& l) {
    return driver->NC_Item(l.Codigo, l.Descripcion, l.Cantidad, l.Precio, l.ImpInterno, l.PorcIVA, l.TasaAjuste,
                           l.PorcDGR, l.Descuento, l.Extra1, l.Extra2, l.Extra3, l.Resta);
  }
  void Configurar(M Marca, const char* Modelo, char Letra, const QStringList& Tasas) {
    Conectar(Marca);
    driver->SetModelo(QString::fromLatin1(Modelo));
    driver->SetLetraComprobante(Letra);
    driver->SetAlicuotas(Tasas);
  }
};

struct TCaso {
  const char* Nombre;
  M Marca;
  char Letra;
  TLinea Linea;
  QList<Partes> Esperadas;
  const char* Modelo = "";
};

// The same line in an invoice and, below, in a credit note: each brand's command and fields.
TEST_F(ItemsFactura, CadaMarcaArmaLaLineaDeFactura) {
  TLinea epsonA;
  epsonA.Codigo = "7790001";
  epsonA.Descripcion = "Gaseosa cola de dos litros";
  epsonA.Cantidad = 2;
  epsonA.Precio = 131;
  epsonA.ImpInterno = 10;
  epsonA.PorcDGR = 4;
  epsonA.TasaAjuste = 1.5;
  epsonA.Extra1 = "Lote 5";
  epsonA.Extra2 = "Vence 2027";
  epsonA.Extra3 = "Tercera";
  epsonA.Resta = true;
  TLinea largo;
  largo.Descripcion = "Gaseosa cola de dos litros";
  TLinea interno;
  interno.Cantidad = 2;
  interno.Precio = 131;
  interno.ImpInterno = 10;
  TLinea dgr;
  dgr.Cantidad = 1;
  dgr.Precio = 125;
  dgr.PorcDGR = 4;
  TLinea hasarExtras;
  hasarExtras.Descripcion = "Gaseosa cola de dos litros";
  hasarExtras.Cantidad = 3;
  hasarExtras.Precio = 10.01;
  hasarExtras.Extra1 = "Lote 5";
  hasarExtras.Extra2 = "Vence 2027";
  hasarExtras.Extra3 = "no se imprime";
  TLinea hasarInterno = interno;
  hasarInterno.Resta = true;
  TLinea bemaDos;
  bemaDos.Codigo = "abc123";
  bemaDos.Descripcion = "  Coca cola  ";
  bemaDos.Cantidad = 2;
  TLinea bemaCuarto;
  bemaCuarto.Cantidad = 0.25;
  bemaCuarto.PorcIVA = 10.5;
  bemaCuarto.Descuento = 1.5;
  TLinea bixoDescuento;
  bixoDescuento.PorcIVA = 27;
  bixoDescuento.Descuento = 2.5;
  TLinea bixoTasa0;
  bixoTasa0.PorcIVA = 0;
  TLinea bixoSinTasa;
  bixoSinTasa.PorcIVA = 5;
  TLinea fiscat;
  fiscat.Precio = 107;
  fiscat.PorcIVA = 7;
  TLinea recargo;
  recargo.Precio = 107;
  recargo.PorcIVA = 0;
  recargo.Descuento = -2.5;
  TLinea fiscat10;
  fiscat10.Precio = 110;
  fiscat10.PorcIVA = 10;
  fiscat10.Descuento = 2.5;
  TLinea fiscat15;
  fiscat15.Precio = 115;
  fiscat15.PorcIVA = 15;

  const QByteArray e2g("\x0B\x1B\x02");
  const QByteArray ext = B("\x00\x10", 2);
  const TCaso casos[] = {
      {"Epson B: precio con impuestos",
       M::cfMarcaEpson,
       'B',
       largo,
       {{"b", "Gaseosa cola de dos ", "1500", "12100", "2100", "M", "1", "00000000", "", "", "", "0000", "000000000"}}},
      {"Epson A: neto del precio menos el interno, con DGR, extras y resta",
       M::cfMarcaEpson,
       'A',
       epsonA,
       {{"b", "Gaseosa cola de dos ", "2000", "9680", "2100", "m", "1", "00000000", "Lote 5", "Vence 2027", "Tercera",
         "1500", "1000000000"}}},
      {"Epson A: 121 con 21 % es 100 neto",
       M::cfMarcaEpson,
       'A',
       TLinea{},
       {{"b", "Pan", "1500", "10000", "2100", "M", "1", "00000000", "", "", "", "0000", "000000000"}}},
      {"Epson 2G C: bruto por 10000",
       M::cfMarcaEpson2daGen,
       'C',
       TLinea{},
       {{e2g, ext, "", "", "", "", "Pan", "15000", "1210000", "2100", "0", "00000", "", "C1", "", "00", ""}}},
      {"Epson 2G A: neto del precio menos el interno",
       M::cfMarcaEpson2daGen,
       'A',
       interno,
       {{e2g, ext, "", "", "", "", "Pan", "20000", "1000000", "2100", "100000", "00000", "", "C1", "", "00", ""}}},
      {"Epson 2G B: neto con DGR",
       M::cfMarcaEpson2daGen,
       'B',
       dgr,
       {{e2g, ext, "", "", "", "", "Pan", "10000", "1000000", "2100", "0", "00000", "", "C1", "", "00", ""}}},
      {"Hasar: los extras 1 y 2 primero, K sin interno",
       M::cfMarcaHasar,
       'B',
       hasarExtras,
       {{"A", "Lote 5", "0"},
        {"A", "Vence 2027", "0"},
        {"B", "Gaseosa cola de dos ", "3.0000", "10.0100", "21.00", "M", "0.00000000", "0", "T"}}},
      {"Hasar: K con impuesto interno",
       M::cfMarcaHasar,
       'A',
       hasarInterno,
       {{"B", "Pan", "2.0000", "131.0000", "21.00", "m", "0.0909091", "0", "T"}}},
      {"Bematech: 2 unidades",
       M::cfMarcaBematech,
       'B',
       bemaDos,
       {{"\x09" + QByteArray("ABC123").leftJustified(13) + QByteArray("COCA COLA").leftJustified(29) + "020002" +
         "00010000"
         "00000000"}}},
      {"Bematech: un cuarto con descuento",
       M::cfMarcaBematech,
       'B',
       bemaCuarto,
       {{"\x09" + QByteArray("C1").leftJustified(13) + QByteArray("PAN").leftJustified(29) + "010000250" +
         "00010950"
         "00000150"}}},
      {"Bixolon: tasa 2 es la comilla",
       M::cfMarcaBixolon,
       'B',
       TLinea{},
       {{"\""
         "0000010000"
         "00001500"
         "|C1|PAN" +
         kBlancos113}}},
      {"Bixolon: tasa 3 y un descuento",
       M::cfMarcaBixolon,
       'B',
       bixoDescuento,
       {{"#"
         "0000009528"
         "00001500"
         "|C1|PAN" +
         kBlancos113},
        {"q-000000250"}}},
      {"Bixolon: tasa 0 es un blanco",
       M::cfMarcaBixolon,
       'B',
       bixoTasa0,
       {{" "
         "0000012100"
         "00001500"
         "|C1|PAN" +
         kBlancos113}}},
      {"Bixolon: tasa que no tiene, un blanco",
       M::cfMarcaBixolon,
       'B',
       bixoSinTasa,
       {{" "
         "0000011524"
         "00001500"
         "|C1|PAN" +
         kBlancos113}}},
      {"Fiscat: 7 %", M::cfMarcaFiscat, 'B', fiscat, {{"0031", "Pan", "100.0000", "1.5000", "0", "0.00", "1"}}},
      {"Fiscat: recargo, tasa 0",
       M::cfMarcaFiscat,
       'B',
       recargo,
       {{"0031", "Pan", "107.0000", "1.5000", "4", "2.50", "4"}}},
      {"Fiscat: descuento, 10 %",
       M::cfMarcaFiscat,
       'B',
       fiscat10,
       {{"0031", "Pan", "100.0000", "1.5000", "3", "2.50", "2"}}},
      {"Fiscat: 15 %", M::cfMarcaFiscat, 'B', fiscat15, {{"0031", "Pan", "100.0000", "1.5000", "0", "0.00", "3"}}},
      {"COM: nada", M::cfMarcaCOM, 'B', TLinea{}, {}},
      {"Otros: nada", M::cfMarcaOtros, 'B', TLinea{}, {}},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Configurar(c.Marca, c.Modelo, c.Letra, kTasas);
    EXPECT_FALSE(Factura(c.Linea)) << driver->ErrorText().toStdString();
    EXPECT_EQ(Recibidas(), c.Esperadas) << Mostrar(Recibidas());
    const bool fiscal = TLazCFComponente::EsMarcaFiscal(c.Marca);
    EXPECT_EQ(vista.Textos, QStringList{fiscal ? "Imprimiendo item fiscal..." : "Imprimiendo item..."});
    EXPECT_EQ(vista.Cambios, (QList<bool>{true, false}));
  }
}

TEST_F(ItemsFactura, LaNotaDeCreditoUsaSusComandosYFormas) {
  // Doubles go to the nearest ten-thousandth: 0.99999 units at 120.99999 are one unit at 121.
  TLinea redondeo;
  redondeo.Cantidad = 0.99999;
  redondeo.Precio = 120.99999;
  TLinea bixoDescuento;
  bixoDescuento.Descuento = 2.5;
  TLinea bixoSinTasa;
  bixoSinTasa.PorcIVA = 5;
  TLinea fiscat;
  fiscat.Precio = 107;
  fiscat.PorcIVA = 7;
  fiscat.Descuento = 1.25;
  const struct {
    const char* Nombre;
    M Marca;
    char Letra;
    TLinea Linea;
    QList<Partes> Esperadas;
    QStringList Estados;
    QList<bool> Cursores;
  } casos[] = {
      {"Epson: el comando de la factura",
       M::cfMarcaEpson,
       'B',
       TLinea{},
       {{"b", "Pan", "1500", "12100", "2100", "M", "1", "00000000", "", "", "", "0000", "000000000"}},
       {"Imprimiendo item fiscal..."},
       {true, false}},
      {"Hasar: el comando de la factura",
       M::cfMarcaHasar,
       'B',
       TLinea{},
       {{"B", "Pan", "1.5000", "121.0000", "21.00", "M", "0.00000000", "0", "T"}},
       {"Imprimiendo item fiscal..."},
       {true, false}},
      {"Epson 2G: 0D02, redondeo al más cercano",
       M::cfMarcaEpson2daGen,
       'C',
       redondeo,
       {{"\x0D\x1B\x02", B("\x00\x10", 2), "", "", "", "", "Pan", "10000", "1210000", "2100", "0", "00000", "", "C1",
         "", "00", ""}},
       {"Imprimiendo item fiscal...", ""},
       {}},
      {"Bixolon: d y el índice, luego el descuento",
       M::cfMarcaBixolon,
       'B',
       bixoDescuento,
       {{"d2"
         "0000010000"
         "00001500"
         "|C1|PAN" +
         kBlancos113},
        {"q-000000250"}},
       {"Imprimiendo item fiscal..."},
       {}},
      {"Bixolon: una tasa que no tiene es d-1",
       M::cfMarcaBixolon,
       'B',
       bixoSinTasa,
       {{"d-1"
         "0000011524"
         "00001500"
         "|C1|PAN" +
         kBlancos113}},
       {"Imprimiendo item fiscal..."},
       {}},
      {"Fiscat: dos decimales",
       M::cfMarcaFiscat,
       'B',
       fiscat,
       {{"0031", "Pan", "100.00", "1.50", "3", "1.25", "1"}},
       {"Imprimiendo item..."},
       {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Configurar(c.Marca, "", c.Letra, kTasas);
    EXPECT_FALSE(NotaCredito(c.Linea)) << driver->ErrorText().toStdString();
    EXPECT_EQ(Recibidas(), c.Esperadas) << Mostrar(Recibidas());
    EXPECT_EQ(vista.Textos, c.Estados);
    EXPECT_EQ(vista.Cambios, c.Cursores);
  }
}

// Bematech, Bixolon and Fiscat cannot print a discount larger than its line: the operator hears
// it with the product's name before anything reaches the printer.
TEST_F(ItemsFactura, UnDescuentoMayorQueLaLineaNoSeEnvia) {
  for (const M marca : {M::cfMarcaBematech, M::cfMarcaBixolon, M::cfMarcaFiscat}) {
    for (const bool notaCredito : {false, true}) {
      SCOPED_TRACE(TLazCFComponente::DescripcionMarca(marca).toStdString() + (notaCredito ? " NC" : " factura"));
      TLinea l;
      l.Descripcion = "Pan francés";
      l.Cantidad = 0.25;
      l.Descuento = 30.26;  // the line is 30.25
      Configurar(marca, "", 'B', kTasas);
      try {
        notaCredito ? NotaCredito(l) : Factura(l);
        ADD_FAILURE() << "sin excepción";
      } catch (const TErrorFiscal& e) {
        EXPECT_EQ(e.Mensaje(), QStringLiteral("El monto del descuento no puede ser mayor al monto de la linea de "
                                              "venta. Producto: Pan francés"));
      }
      EXPECT_TRUE(impresora->Tramas().isEmpty());
      EXPECT_EQ(vista.Cursores, 0);
      // A discount of the whole line is printed.
      l.Descuento = 30.25;
      EXPECT_FALSE(notaCredito ? NotaCredito(l) : Factura(l));
      EXPECT_FALSE(impresora->Tramas().isEmpty());
    }
  }
}

// A rate the Bematech printer has not programmed cannot be sold: the document is cancelled and the
// operator told which rate, before the line or its discount is looked at.
TEST_F(ItemsFactura, BematechSinLaTasaCancelaYAvisa) {
  Configurar(M::cfMarcaBematech, "", 'B', {"00.00", "21.00"});
  TLinea l;
  l.PorcIVA = 5;
  l.Descuento = 1000;
  try {
    Factura(l);
    ADD_FAILURE() << "sin excepción";
  } catch (const TErrorFiscal& e) {
    EXPECT_EQ(e.Mensaje(), QStringLiteral("Alicuota de IVA (05.00) no programada en impresora fiscal."));
  }
  // The printer got the cancel and never the line.
  EXPECT_EQ(Recibidas(), QList<Partes>{Partes{"\x0E"}}) << Mostrar(Recibidas());
  EXPECT_EQ(vista.Cursores, 0);
}

// The Bixolon discount follows only a line the printer took, after the invoice's pause or the
// credit note's single longer wait.
TEST_F(ItemsFactura, BixolonDescuentoSoloTrasUnaLineaAceptada) {
  TLinea l;
  l.Descuento = 2.5;
  for (const bool notaCredito : {false, true}) {
    SCOPED_TRACE(notaCredito ? "nota de crédito" : "factura");
    Configurar(M::cfMarcaBixolon, "", 'B', kTasas);
    TTiemposFiscales t = TiemposPrueba();
    t.PausaMs = 7;
    driver->SetTiempos(t);
    QList<int> pausas;
    EstablecerPausa([&pausas](int ms) { pausas << ms; });
    EXPECT_FALSE(notaCredito ? NotaCredito(l) : Factura(l));
    RestablecerPausa();
    ASSERT_EQ(Recibidas().size(), 2);
    EXPECT_EQ(Recibidas()[1], Partes{"q-000000250"});
    EXPECT_EQ(pausas.count(14), notaCredito ? 1 : 0);

    // Refused: the line is tried again as any command, and no discount follows.
    Conectar(M::cfMarcaBixolon, [](const QByteArray& t) { return !t.contains("q-"); });
    driver->SetAlicuotas(kTasas);
    EXPECT_TRUE(notaCredito ? NotaCredito(l) : Factura(l));
    EXPECT_TRUE(driver->Error());
    EXPECT_FALSE(impresora->Tramas().isEmpty());
    for (const Partes& p : Recibidas()) EXPECT_FALSE(p.value(0).startsWith("q-"));
  }
}

// A refused line is the result and leaves the printer's reasons for the caller's message.
TEST_F(ItemsFactura, UnaLineaRechazadaDevuelveElError) {
  for (const M marca : {M::cfMarcaEpson, M::cfMarcaHasar, M::cfMarcaBematech}) {
    SCOPED_TRACE(TLazCFComponente::DescripcionMarca(marca).toStdString());
    Conectar(marca, [](const QByteArray&) { return true; });
    driver->SetLetraComprobante('B');
    driver->SetAlicuotas(kTasas);
    EXPECT_TRUE(Factura(TLinea{}));
    EXPECT_TRUE(driver->Error());
    EXPECT_FALSE(driver->ErrorText().isEmpty());
    EXPECT_EQ(impresora->Tramas().size(), 1);
  }
}

class ItemsFacturaLpt : public ::testing::Test {
protected:
  void TearDown() override { RestablecerSeparadoresRegionales(); }
  TAjustesDePrueba ajustes;
  QTemporaryDir dir;
  TLazCFComponente driver;
};

// The parallel printer prints the line with the program's decimal separator and adds it to the
// running total; a credit note prints nothing there.
TEST_F(ItemsFacturaLpt, ImprimeDosRenglonesYSumaAlTotal) {
  TSeparadoresRegionales separadores;
  separadores.Decimal = QLatin1Char(',');
  EstablecerSeparadoresRegionales(separadores);
  DispositivoLPT = dir.filePath("lp0");
  driver.SetMarca(TLazCFMarca::cfMarcaLPT);
  driver.SetTotalNoFiscal(10);
  EXPECT_FALSE(driver.TF_ItemFactura("C1", "Pan", C(1.5), C(121), C(0), C(21), C(0), C(0), C(0), "", "", "", false));
  EXPECT_DOUBLE_EQ(driver.TotalNoFiscal(), 191.5);
  QFile f(DispositivoLPT);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("\x1B@Cant:1,50 Precio:121,0000\r\n"
                                    "\x1B@Pan                181,50\r\n"));
  f.close();
  EXPECT_FALSE(driver.NC_Item("C1", "Pan", 1.5, 121, 0, 21, 0, 0, 0, "", "", "", false));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().count("\r\n"), 2);
  EXPECT_DOUBLE_EQ(driver.TotalNoFiscal(), 191.5);
}

}  // namespace
