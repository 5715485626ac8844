// General discounts and surcharges, payments, perceptions and fiscal text lines on each brand,
// against a scripted printer over a pseudo-terminal: the command and fields the printer receives,
// the status texts, and a refusal left for the caller.
#include "tests/fiscal/items_prueba.h"
#include "tests/support/ajustes_prueba.h"

#include <QFile>
#include <QTemporaryDir>

using namespace lineas_prueba;

namespace {

using TOperacion = std::function<void(TLazCFComponente&)>;

// One row of a brand table. Operacion runs against Marca, and Esperadas lists the frames the
// printer must receive, each split into its command and fields; an empty list means the brand must
// send nothing.
struct TCaso {
  const char* Nombre;
  M Marca;
  TOperacion Operacion;
  QList<Partes> Esperadas;
  // Last in the struct so that rows that do not depend on the model can leave it out and get an
  // empty one.
  const char* Modelo = "";
};

class Ajustes : public LineasDeDocumento {
protected:
  // Runs one row from connection to checks. The frame list is compared whole, so an extra, missing
  // or reordered frame fails as much as a wrong field. Estados is the full sequence of status
  // texts, which the rows of a table share whether or not their brand sends anything.
  void Correr(const TCaso& c, const QStringList& Estados) {
    SCOPED_TRACE(c.Nombre);
    Conectar(c.Marca);
    // Set before the operation, because on Epson the model decides how much of the text is sent.
    driver->SetModelo(QString::fromLatin1(c.Modelo));
    c.Operacion(*driver);
    EXPECT_FALSE(driver->Error()) << driver->ErrorText().toStdString();
    EXPECT_EQ(Recibidas(), c.Esperadas) << Mostrar(Recibidas());
    EXPECT_EQ(vista.Textos, Estados);
    // Exactly one true and then one false, also for the brands that send nothing: a path that
    // returns early must still undo what it began.
    EXPECT_EQ(vista.Cambios, (QList<bool>{true, false}));
  }
};

// Returns the call as a closure so that a table row can hold it until the driver exists. The
// capture copies the pointer and not the characters, so Texto must outlive the table; literals and
// kTreinta do.
TOperacion Factura(const char* Texto, bool EsDescuento, bool Cancela, double Monto) {
  return [=](TLazCFComponente& d) { d.TF_Descuento(Texto, EsDescuento, Cancela, Monto); };
}
// Same arguments through the ticket method. On Epson the command becomes "D" instead of "d", and
// the text is not cut on the TM-U220AF.
TOperacion Tique(const char* Texto, bool EsDescuento, bool Cancela, double Monto) {
  return [=](TLazCFComponente& d) { d.Tic_Descuento(Texto, EsDescuento, Cancela, Monto); };
}
// Credit note variant. It shares the "d" command and the 24 character cut with the invoice on the
// small Epson models, but has its own command on Epson 2G.
TOperacion Nota(const char* Texto, bool EsDescuento, bool Cancela, double Monto) {
  return [=](TLazCFComponente& d) { d.NC_Descuento(Texto, EsDescuento, Cancela, Monto); };
}

// The length is given because a C string would end at its first zero byte and leave the field
// empty.
const QByteArray k00 = B("\x00\x00", 2);
// Longer than the 24 character limit, with the cut falling right after "en": the short models must
// send "Promocion dos por uno en", the others the whole text.
const char* const kTreinta = "Promocion dos por uno en gaseosas";  // 33 characters

// Amounts travel as hundredths without a point on Epson (1.5 gives "150") and with two decimals on
// Hasar (12.5 gives "12.50"). The sign is sent as given, so a surcharge of -10 goes out as "-1000"
// with the letter R.
TEST_F(Ajustes, DescuentosYRecargos) {
  // A cancellation outranks the kind: with EsDescuento and Cancela both true, Epson gets "C" and
  // not "D". On Epson 2G a credit note whose text is only spaces is sent as "DESCUENTO", while an
  // invoice with an empty text keeps the field empty.
  const TCaso casos[] = {
      {"Epson: descuento general",
       M::cfMarcaEpson,
       Factura("DESCUENTO GENERAL", true, false, 10),
       {{"d", "DESCUENTO GENERAL", "1000", "D"}}},
      {"Epson: recargo", M::cfMarcaEpson, Factura("RECARGO", false, false, -10), {{"d", "RECARGO", "-1000", "R"}}},
      {"Epson: anulación",
       M::cfMarcaEpson,
       Factura("DESCUENTO GENERAL", true, true, 10),
       {{"d", "DESCUENTO GENERAL", "1000", "C"}}},
      {"Epson TM-U220AF: factura, 24 caracteres",
       M::cfMarcaEpson,
       Factura(kTreinta, true, false, 1.5),
       {{"d", "Promocion dos por uno en", "150", "D"}},
       "TM-U220AF"},
      {"Epson TM-U220AFII: nota de crédito, 24 caracteres",
       M::cfMarcaEpson,
       Nota(kTreinta, true, false, 1.5),
       {{"d", "Promocion dos por uno en", "150", "D"}},
       "TM-U220AFII"},
      {"Epson TM-U220AF: tique, todo el texto",
       M::cfMarcaEpson,
       Tique(kTreinta, true, false, 1.5),
       {{"D", kTreinta, "150", "D"}},
       "TM-U220AF"},
      {"Epson TM-2000AF+: factura, todo el texto",
       M::cfMarcaEpson,
       Factura(kTreinta, true, false, 1.5),
       {{"d", kTreinta, "150", "D"}},
       "TM-2000AF+"},
      {"Epson 2G: factura",
       M::cfMarcaEpson2daGen,
       Factura("DESCUENTO GENERAL", true, false, 10),
       {{"\x0B\x04", k00, "DESCUENTO GENERAL", "1000", "", "911", ""}}},
      {"Epson 2G: tique",
       M::cfMarcaEpson2daGen,
       Tique("RECARGO", false, false, -10),
       {{"\x0A\x04", k00, "RECARGO", "-1000", "", "911", ""}}},
      {"Epson 2G: nota de crédito sin texto",
       M::cfMarcaEpson2daGen,
       Nota("   ", true, false, 10),
       {{"\x0D\x04", k00, "DESCUENTO", "1000", "", "911", ""}}},
      {"Epson 2G: factura sin texto",
       M::cfMarcaEpson2daGen,
       Factura("", true, false, 10),
       {{"\x0B\x04", k00, "", "1000", "", "911", ""}}},
      {"Hasar: recargo, calificador m",
       M::cfMarcaHasar,
       Factura("RECARGO", false, false, -10),
       {{"T", "RECARGO", "-10.00", "m", "0", "T"}}},
      {"Hasar: tique, el mismo descuento",
       M::cfMarcaHasar,
       Tique("DESCUENTO GENERAL", true, false, 12.5),
       {{"T", "DESCUENTO GENERAL", "12.50", "m", "0", "T"}}},
      {"Hasar: nota de crédito",
       M::cfMarcaHasar,
       Nota("DESCUENTO GENERAL", true, false, 10),
       {{"T", "DESCUENTO GENERAL", "10.00", "m", "0", "T"}}},
      {"Bematech: nada", M::cfMarcaBematech, Factura("DESCUENTO GENERAL", true, false, 10), {}},
      {"Bixolon: nada", M::cfMarcaBixolon, Tique("DESCUENTO GENERAL", true, false, 10), {}},
      {"Fiscat: nada", M::cfMarcaFiscat, Nota("DESCUENTO GENERAL", true, false, 10), {}},
  };
  // Surcharges, cancellations and the brands that send nothing show the same progress text, which
  // is then emptied.
  for (const TCaso& c : casos) Correr(c, {"Descuento...", ""});
}

TOperacion Pago(const char* Texto, bool Cancela, double Monto) {
  return [=](TLazCFComponente& d) { d.TF_Pago(Texto, Cancela, Monto); };
}

// Two tables because the progress text depends on the brand: one group announces "Computando
// pago...", the other "Imprimiendo pago...".
TEST_F(Ajustes, Pagos) {
  // Cancela changes the qualifier from T to C on Epson and Hasar. A zero amount keeps its digits,
  // "000" on Epson and "0.00" on Hasar. Bematech takes one block: H01, the hundredths in 14 digits
  // (100 gives 00000000010000) and the text in capitals, padded with spaces to 80.
  const TCaso computando[] = {
      {"Epson", M::cfMarcaEpson, Pago("EFECTIVO", false, 100), {{"d", "EFECTIVO", "10000", "T"}}},
      {"Epson: anulación", M::cfMarcaEpson, Pago("CANCELACION", true, 0), {{"d", "CANCELACION", "000", "C"}}},
      {"Epson 2G",
       M::cfMarcaEpson2daGen,
       Pago("EFECTIVO", false, 100),
       {{"\x0B\x05", k00, "EFECTIVO", "", "", "", "", "08", "10000"}}},
      {"Hasar", M::cfMarcaHasar, Pago("Tarjeta", false, 1234.5), {{"D", "Tarjeta", "1234.50", "T", "0"}}},
      {"Hasar: anulación", M::cfMarcaHasar, Pago("CANCELACION", true, 0), {{"D", "CANCELACION", "0.00", "C", "0"}}},
      {"Bematech",
       M::cfMarcaBematech,
       Pago("Efectivo", false, 100),
       {{"H01"
         "00000000010000" +
         QByteArray("EFECTIVO").leftJustified(80)}}},
  };
  for (const TCaso& c : computando) Correr(c, {"Computando pago...", ""});

  // Bixolon takes a 1, two digits for the means of payment and the hundredths in 12 digits: a card
  // for 1234.5 is 1, 09, 000000123450. The means is found by comparing the text exactly, so
  // "Cheque" falls into the general 01, and "tarjeta" into the general 1 of Fiscat. Fiscat sends
  // an empty amount for 0 instead of "0.00".
  const TCaso imprimiendo[] = {
      {"Bixolon: tarjeta", M::cfMarcaBixolon, Pago("TARJETA", false, 1234.5), {{"109000000123450"}}},
      {"Bixolon: cheque", M::cfMarcaBixolon, Pago("CHEQUE", false, 50), {{"103000000005000"}}},
      {"Bixolon: transferencia", M::cfMarcaBixolon, Pago("TRANSFERENCIA", false, 0.5), {{"104000000000050"}}},
      {"Bixolon: otro medio", M::cfMarcaBixolon, Pago("EFECTIVO", false, 10), {{"101000000001000"}}},
      {"Bixolon: en minúsculas no es cheque", M::cfMarcaBixolon, Pago("Cheque", false, 10), {{"101000000001000"}}},
      {"Fiscat: cheque", M::cfMarcaFiscat, Pago("CHEQUE", false, 50), {{"0035", "4", "50.00"}}},
      {"Fiscat: tarjeta", M::cfMarcaFiscat, Pago("TARJETA", false, 1234.5), {{"0035", "2", "1234.50"}}},
      {"Fiscat: transferencia", M::cfMarcaFiscat, Pago("TRANSFERENCIA", false, 1), {{"0035", "5", "1.00"}}},
      {"Fiscat: pago 0 sin importe", M::cfMarcaFiscat, Pago("EFECTIVO", false, 0), {{"0035", "1", ""}}},
      {"Fiscat: en minúsculas no es tarjeta", M::cfMarcaFiscat, Pago("tarjeta", false, 2), {{"0035", "1", "2.00"}}},
      {"COM: nada", M::cfMarcaCOM, Pago("EFECTIVO", false, 10), {}},
  };
  // COM is in this group too: it announces the payment although no frame leaves.
  for (const TCaso& c : imprimiendo) Correr(c, {"Imprimiendo pago...", ""});
}

TEST_F(Ajustes, Percepciones) {
  const auto iibb = [](TLazCFComponente& d) { d.TF_PercepcionIIBB("Perc. IIBB", 12.34); };
  const auto municipal = [](TLazCFComponente& d) { d.TF_PercepcionMunicipal("Perc. Municipal", 12.34); };
  // 12.34 goes out as "1234" on both Epson generations and as "12.34" on Hasar.
  const TCaso casosIIBB[] = {
      {"Epson", M::cfMarcaEpson, iibb, {{"f", "Perc. IIBB", "O", "1234"}}},
      {"Hasar", M::cfMarcaHasar, iibb, {{"`", "**.**", "Perc. IIBB", "12.34"}}},
      {"Epson 2G", M::cfMarcaEpson2daGen, iibb, {{"\x0B\x20", k00, "Perc. IIBB", "1234", "000"}}},
      {"Bematech: nada", M::cfMarcaBematech, iibb, {}},
  };
  for (const TCaso& c : casosIIBB) Correr(c, {"Percepción IIBB", ""});
  // The kind of perception shows in a different place on each brand: Epson changes the letter O to
  // 1, Epson 2G changes the first field from 00 00 to 00 40, and on Hasar only the text tells the
  // two apart.
  const TCaso casosMunicipal[] = {
      {"Epson", M::cfMarcaEpson, municipal, {{"f", "Perc. Municipal", "1", "1234"}}},
      {"Hasar", M::cfMarcaHasar, municipal, {{"`", "**.**", "Perc. Municipal", "12.34"}}},
      {"Epson 2G",
       M::cfMarcaEpson2daGen,
       municipal,
       {{"\x0B\x20", B("\x00\x40", 2), "Perc. Municipal", "1234", "000"}}},
      {"Fiscat: nada", M::cfMarcaFiscat, municipal, {}},
  };
  for (const TCaso& c : casosMunicipal) Correr(c, {"Percepción Municipal", ""});
}

TEST_F(Ajustes, TextoFiscal) {
  const auto texto = [](TLazCFComponente& d) { d.ImprimirTextoFiscal("Vuelto: 10,00 €"); };
  // The euro sign is three bytes in UTF-8 but must reach the printer as the single byte 80 of
  // Windows-1252. The escape ends the literal, so no later character can be read as part of it.
  const QByteArray ansi = "Vuelto: 10,00 \x80";
  // The text goes through unchanged but the trailing fields differ: none on Epson, one "0" on
  // Hasar, six on Fiscat.
  const TCaso casos[] = {
      {"Epson", M::cfMarcaEpson, texto, {{"A", ansi}}},
      {"Hasar", M::cfMarcaHasar, texto, {{"A", ansi, "0"}}},
      {"Fiscat", M::cfMarcaFiscat, texto, {{"0036", ansi, "0", "0", "0", "0", "0", "0"}}},
      {"Epson 2G: nada", M::cfMarcaEpson2daGen, texto, {}},
      {"Bixolon: nada", M::cfMarcaBixolon, texto, {}},
  };
  // A single status text: unlike discounts, payments and perceptions, this operation does not
  // empty the display afterwards.
  for (const TCaso& c : casos) Correr(c, {"Imprimiendo texto"});
}

// None of these lines raises: a refusal is left in Error and ErrorText for the caller.
TEST_F(Ajustes, UnRechazoQuedaParaQuienLlama) {
  // One operation of each family, since each is a separate method that has to handle the refusal
  // itself.
  const TOperacion operaciones[] = {Factura("DESCUENTO GENERAL", true, false, 10), Pago("EFECTIVO", false, 10),
                                    [](TLazCFComponente& d) { d.TF_PercepcionIIBB("IIBB", 1); },
                                    [](TLazCFComponente& d) { d.ImprimirTextoFiscal("Hola"); }};
  for (const M marca : {M::cfMarcaEpson, M::cfMarcaHasar}) {
    for (const TOperacion& operacion : operaciones) {
      SCOPED_TRACE(TLazCFComponente::DescripcionMarca(marca).toStdString());
      // The callback answers true for whatever frame arrives, so the first command is already
      // refused.
      Conectar(marca, [](const QByteArray&) { return true; });
      EXPECT_NO_THROW(operacion(*driver));
      EXPECT_TRUE(driver->Error());
      // The two spaces are part of the driver's text; the comparison is literal.
      EXPECT_TRUE(driver->ErrorText().contains("Bit  5")) << driver->ErrorText().toStdString();
      // A refusal is an answer, so the command is not sent again; repeating it could print the
      // line twice.
      EXPECT_EQ(impresora->Tramas().size(), 1);
      // The failure path must also give back the cursor it took.
      EXPECT_EQ(vista.Cursores, 0);
    }
  }
}

// Uses no fixture because there is no serial printer here: the parallel device is a path, and a
// plain file in a temporary directory takes its place.
TEST(AjustesLpt, ElTextoFiscalSeImprimeEnElPuertoParalelo) {
  TAjustesDePrueba ajustes;
  QTemporaryDir dir;
  // Shared by the whole program, not a setting of this driver, so it must point to the temporary
  // file before anything is printed.
  DispositivoLPT = dir.filePath("lp0");
  TLazCFComponente driver;
  driver.SetMarca(TLazCFMarca::cfMarcaLPT);
  driver.ImprimirTextoFiscal("Gracias, vuelva pronto");
  // Payment and discount print nothing on this brand. They run after the text so that the exact
  // comparison below would show any byte they added.
  driver.TF_Pago("EFECTIVO", false, 10);
  driver.TF_Descuento("DESCUENTO", true, false, 1);
  QFile f(DispositivoLPT);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The two bytes ESC @ come once, before the text, and the line ends in CR LF.
  EXPECT_EQ(f.readAll(), QByteArray("\x1B@Gracias, vuelva pronto\r\n"));
}

}  // namespace
