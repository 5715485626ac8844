// Opening and closing an invoice with its customer block on each brand, against a printer on a
// pseudo-terminal: the commands and their fields byte for byte, the number returned, the status
// texts, and the refusals and missing customer data with their messages.
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "tests/fiscal/impresora_documentos.h"
#include "tests/support/ajustes_prueba.h"

#include <QFile>
#include <QTemporaryDir>

using namespace impresora_documentos;

namespace {

// The length is given because a literal on its own would end at its first zero byte and leave the
// array empty.
const QByteArray c2("\x00\x00", 2);

// The defaults describe a registered customer with complete data, so each row changes just the
// fields it is about. A changed default alters the expected frames of many rows.
struct TCliente {
  char Letra = 'A';
  int Categoria = 1;
  // Separate from the customer's category: on Epson this one decides the type of document sent, as
  // ParDeDocumentoEpson shows.
  int CategoriaPOS = 1;
  QString Razon = QStringLiteral("ACME SA");
  QString Dato2 = QStringLiteral("Codigo:15");
  QString Documento = QStringLiteral("30-71234567-9");
  QString Domicilio1 = QStringLiteral("Calle 1");
  QString Domicilio2 = QStringLiteral("Ciudad");
  // Fiscat takes this field as the DV that goes with the RUC, which is why its frame reads
  // "DV:Juan".
  QString Vendedor = QStringLiteral("Juan");
  // Left empty, the two remitos go out as nine dashes on most Epson models, as empty fields on the
  // second generation, and as no command at all on Hasar.
  QString Remito1;
  QString Remito2;
};

// Keeps the order of the eleven arguments in one place. Eight of them are strings in a row, so two
// swapped ones would still compile.
int Abrir(TLazCFComponente& d, const TCliente& c) {
  return d.TF_Open(c.Letra, c.Categoria, c.CategoriaPOS, c.Razon, c.Dato2, c.Documento, c.Domicilio1, c.Domicilio2,
                   c.Vendedor, c.Remito1, c.Remito2);
}

// Returns the default customer after Cambio has altered it, so a table row can state its
// differences in place.
TCliente Con(std::function<void(TCliente&)> Cambio) {
  TCliente c;
  Cambio(c);
  return c;
}

// The display text handed to Desde to pick the frames of the opening. It has to match the driver's
// wording exactly.
const QString kEmitiendo = QStringLiteral("Emitiendo factura fiscal...");

// The Bematech customer block: the name in 41 characters, the document in 18, the address in 133,
// in capitals.
QByteArray ClienteBematech(const char* Razon, const char* Documento, const char* Domicilio) {
  // The leading zero byte is the command itself, so the block is 1 + 41 + 18 + 133 = 193 bytes.
  // leftJustified pads but does not cut, so a longer sample text would shift the fields after it.
  // Capitals are up to the caller.
  return QByteArray(1, '\0') + QByteArray(Razon).leftJustified(41) + QByteArray(Documento).leftJustified(18) +
         QByteArray(Domicilio).leftJustified(133);
}

// The framework builds a new fixture for each test, so the settings are made before the body runs
// and go after the benches created in it.
class Factura : public ::testing::Test {
protected:
  TAjustesDePrueba ajustes;
};

// Each brand's opening for a registered customer, then the query of the number it returns.
TEST_F(Factura, CadaMarcaAbreConSusComandos) {
  // The two empty braces in a row stand for default options and the default customer. Comparing
  // the first two Epson rows shows what the LX-300F register changes: T and P both become F.
  const struct {
    const char* Nombre;
    M Marca;
    TOpciones Opciones;
    TCliente Cliente;
    // Each inner list is one frame: the command first, then its fields in order.
    QList<TPartes> Tramas;
    // What TF_Open returns: the answer to the last query where one is sent, and 1 for Bematech,
    // which sends none.
    int Resultado;
  } casos[] = {
      {"Epson",
       M::cfMarcaEpson,
       {},
       {},
       {{"\x60",      "T",    "C",           "A", "1",       "P",      "10",   "I",         "I",         "ACME SA",
         "Codigo:15", "CUIT", "30712345679", "N", "Calle 1", "Ciudad", "Juan", "---------", "---------", "C"},
        {"*", "A"}},
       NumeroEpson(7)},
      {"Epson LX-300F, letra B",
       M::cfMarcaEpson,
       {.RegistroEpson = "PEG0000001"},
       Con([](TCliente& c) {
         c.Letra = 'B';
         // Category 4 gives E in both category fields. The document pair stays CUIT, because the
         // point of sale keeps category 1.
         c.Categoria = 4;
         // With just the first remito given, the second field keeps its nine dashes.
         c.Remito1 = "R-0001";
       }),
       {{"\x60",      "F",    "C",           "B", "1",       "F",      "10",   "E",      "E",         "ACME SA",
         "Codigo:15", "CUIT", "30712345679", "N", "Calle 1", "Ciudad", "Juan", "R-0001", "---------", "C"},
        {"*", "A"}},
       NumeroEpson(5)},
      {"Epson 2G",
       M::cfMarcaEpson2daGen,
       {},
       Con([](TCliente& c) { c.Remito2 = "R-2"; }),
       {{"\x0B\x01", c2, "ACME SA", "Codigo:15", "Calle 1", "Ciudad", "Juan", "T", "30712345679", "I",
         "110-00001-00000001", "", "R-2", ""},
        {"\x08\x30", c2, "81"}},
       NumeroEpson2G(81)},
      {"Epson 2G consumidor final",
       M::cfMarcaEpson2daGen,
       {},
       Con([](TCliente& c) {
         c.Letra = 'B';
         c.Categoria = 6;
         // The dashes go but all eleven digits stay: 20123456786. Hasar, given the same text,
         // sends 12345678.
         c.Documento = "20-12345678-6";
       }),
       {{"\x0B\x01", c2, "ACME SA", "Codigo:15", "Calle 1", "Ciudad", "Juan", "D", "20123456786", "F",
         "110-00001-00000001", "", "", ""},
        {"\x08\x30", c2, "82"}},
       NumeroEpson2G(82)},
      {"Hasar 330F",
       M::cfMarcaHasar,
       {},
       {},
       {{"b", "ACME SA", "30712345679", "I", "C", "Calle 1"}, {"@", "A", "T"}, {"*"}},
       205},
      {"Hasar con remitos: líneas de texto fiscal",
       M::cfMarcaHasar,
       {},
       Con([](TCliente& c) {
         // Hasar has no field for remitos in its opening, so each one travels as an A command of
         // its own, after the @ that opens the document.
         c.Remito1 = "R-0001";
         c.Remito2 = "R-2";
       }),
       {{"b", "ACME SA", "30712345679", "I", "C", "Calle 1"},
        {"@", "A", "T"},
        {"A", "R-0001", "0"},
        {"A", "R-2", "0"},
        {"*"}},
       205},
      {"Fiscat con RUC y DV",
       M::cfMarcaFiscat,
       {},
       {},
       {{"0030", "1", "0000", "0", "", "", "ACME SA", "30-71234567-9", "Juan", "0"},
        {"005<", "1"},
        {"0036", "ACME SA", "0", "0", "0", "0", "0", "0"},
        {"0036", "RUC: 30-71234567-9   DV:Juan", "0", "0", "0", "0", "0", "0"},
        {"005<", "1"},
        {"004<", ""}},
       77},
      // The final consumer's closing line goes with the fields of the opening still in the list.
      {"Fiscat consumidor final, sin DV",
       M::cfMarcaFiscat,
       {},
       Con([](TCliente& c) {
         // Outer blanks and capitals do not matter for recognising the final consumer, but the
         // name is sent just as it was given.
         c.Razon = "  consumidor Final ";
         // Accepted here because no RUC line is printed for a final consumer; with another name a
         // blank DV raises, as DatosDelClienteQueFaltan checks.
         c.Vendedor = "";
       }),
       {{"0030", "1", "0000", "0", "", "", "  consumidor Final ", "30-71234567-9", "", "0"},
        {"005<", "1", "0000", "0", "", "", "  consumidor Final ", "30-71234567-9", "", "0"},
        {"004<", ""}},
       77},
      {"Bematech", M::cfMarcaBematech, {}, {}, {{ClienteBematech("ACME SA", "30-71234567-9", "CALLE 1")}}, 1},
      {"Bixolon", M::cfMarcaBixolon, {}, {}, {{"jR30-71234567-9"}, {"jSACME SA"}, {"j1Calle 1"}, {"S1"}}, 42},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    // A new bench per row, so neither the frames nor the driver's state carry over from one brand
    // to the next.
    TBancoDocumento b(c.Marca, c.Opciones);
    // An ASSERT ends the whole test, the remaining rows included: without a working printer end
    // their failures would say nothing about the driver.
    ASSERT_TRUE(b.Impresora->Valida());
    const int r = Abrir(*b.Driver, c.Cliente);
    EXPECT_FALSE(b.Driver->Error()) << b.Driver->ErrorText().toStdString();
    EXPECT_EQ(r, c.Resultado);
    const QList<TPartes> enviadas = b.Desde(kEmitiendo);
    // The lists are compared whole, so an extra query fails the row as surely as a missing one.
    // Mostrar puts the frames sent into the failure message.
    EXPECT_EQ(enviadas, c.Tramas) << Mostrar(enviadas);
    // The letter has to stay in the driver, because the close needs it: the Epson close frame
    // carries it as a field.
    EXPECT_EQ(b.Driver->LetraComprobante(), c.Cliente.Letra);
    // The message shown while issuing must be gone at the end, and the busy cursor count back at
    // zero.
    EXPECT_EQ(b.Visor.Texto(), QString());
    EXPECT_EQ(b.Visor.Cursores, 0);
  }
}

// The Epson document pair follows the point of sale's category: at a final-consumer point of sale
// the customer's number is a DNI, or the placeholder pair when there is none.
TEST_F(Factura, ParDeDocumentoEpson) {
  // The customer's category stays at 1 in these rows; just the point of sale varies. Blanks alone
  // count as no document, and blanks around a number are dropped. At point of sale 1 an empty
  // document stays a CUIT with an empty number.
  const struct {
    int CategoriaPOS;
    const char* Documento;
    const char* Tipo;
    const char* Numero;
  } casos[] = {
      {6, "", ".", "00000000000"},
      {6, "  ", ".", "00000000000"},
      {6, " 20-12345678-6 ", "DNI", "20123456786"},
      {1, "20-12345678-6", "CUIT", "20123456786"},
      {1, "", "CUIT", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Documento) + " / " + std::to_string(c.CategoriaPOS));
    TBancoDocumento b(M::cfMarcaEpson);
    Abrir(*b.Driver, Con([&](TCliente& k) {
      k.CategoriaPOS = c.CategoriaPOS;
      k.Documento = QString::fromLatin1(c.Documento);
    }));
    const QList<TPartes> enviadas = b.Desde(kEmitiendo);
    // Stops here if nothing was sent, because the next line reads the first frame.
    ASSERT_FALSE(enviadas.isEmpty());
    // Part 0 is the command, so parts 11 and 12 are the document type and number, right after the
    // name and the second name line.
    EXPECT_EQ(enviadas[0].mid(11, 2), (TPartes{c.Tipo, c.Numero})) << Mostrar(enviadas);
  }
}

// The TM-U220 models refuse empty fields: a dot or a blank takes their place, and the fields the
// dashes stand for get the dashes after all.
TEST_F(Factura, EpsonTMU220SinCamposVacios) {
  // Two register prefixes that must give the same frame.
  for (const char* registro : {"PEL0000001", "PEO0000001"}) {
    SCOPED_TRACE(registro);
    TBancoDocumento b(M::cfMarcaEpson, {.RegistroEpson = registro});
    TCliente vacio;
    // Both remitos are empty by default, so with these five no free text is left. The document
    // keeps its value, and so the CUIT pair still appears in the frame.
    vacio.Razon = vacio.Dato2 = vacio.Domicilio1 = vacio.Domicilio2 = vacio.Vendedor = QString();
    Abrir(*b.Driver, vacio);
    const QList<TPartes> enviadas = b.Desde(kEmitiendo);
    ASSERT_FALSE(enviadas.isEmpty());
    // The name, the first address line and the first remito become a dot, and the second name line
    // a blank. The second address line, the seller and the second remito get the nine dashes.
    EXPECT_EQ(enviadas[0],
              (TPartes{"\x60", "T",    "C",           "A", "1", "P",         "10",        "I", "I",         ".",
                       " ",    "CUIT", "30712345679", "N", ".", "---------", "---------", ".", "---------", "C"}))
        << Mostrar(enviadas);
  }
}

// The Hasar customer block: the header lines by model, the document type, the fifth field.
TEST_F(Factura, HasarPorModeloYDocumento) {
  // The single byte sent where the printer should blank a text: in an emptied header line, or as
  // the address of a customer who has none.
  const QByteArray borrado("\x7F");
  // The PR5F row shows where trimming applies: "   Calle 1" loses its blanks in header 0009 but
  // keeps them in the customer block. The PR4F rows send the address in the headers and leave it
  // out of the block.
  const struct {
    const char* Nombre;
    TOpciones Opciones;
    TCliente Cliente;
    QList<TPartes> Tramas;
  } casos[] = {
      {"715F: sin encabezados, con domicilio",
       {.ModeloHasar = "SMH/P-715F v1"},
       {},
       {{"b", "ACME SA", "30712345679", "I", "C", "Calle 1"}, {"@", "A", "T"}, {"*"}}},
      {"PR5F: encabezados y domicilio",
       {.ModeloHasar = "HASAR SMH/P-PR5F v1"},
       Con([](TCliente& c) { c.Domicilio1 = "   Calle 1"; }),
       {{"]", "0009", "Calle 1"},
        {"]", "0010", "Ciudad"},
        {"b", "ACME SA", "30712345679", "I", "C", "   Calle 1"},
        {"@", "A", "T"},
        {"*"}}},
      {"consumidor final con CUIT de guiones: el DNI",
       {},
       Con([](TCliente& c) {
         c.Letra = 'B';
         c.Categoria = 6;
         // From 20-12345678-6 the part between the dashes is taken, 12345678, and sent with type 2
         // in place of C.
         c.Documento = "20-12345678-6";
       }),
       {{"b", "ACME SA", "12345678", "C", "2", "Calle 1"}, {"@", "B", "T"}, {"*"}}},
      {"consumidor final sin documento",
       {},
       Con([](TCliente& c) {
         c.Letra = 'B';
         c.Categoria = 6;
         // Without a document a final consumer goes out with a blank as number and a blank as
         // type. The registered customer of the PR4F row differs: an empty number, with the blank
         // just in the type.
         c.Documento = "";
       }),
       {{"b", "ACME SA", " ", "C", " ", "Calle 1"}, {"@", "B", "T"}, {"*"}}},
      {"PR4F consumidor final sin documento, sin domicilio",
       {.ModeloHasar = "HASAR SMH/P-XXXX", .RegistroHasar = "HHD0000001"},
       Con([](TCliente& c) {
         c.Letra = 'B';
         c.Categoria = 6;
         c.Documento = "";
         // Both address lines are emptied, so headers 0009 and 0010 are still sent, each with the
         // erase byte. Skipping them would leave whatever text the headers held before.
         c.Domicilio1 = "";
         c.Domicilio2 = "";
       }),
       {{"]", "0009", borrado}, {"]", "0010", borrado}, {"b", "ACME SA", " ", "C", " "}, {"@", "B", "T"}, {"*"}}},
      {"PR4F inscripto sin documento: tipo en blanco",
       {.ModeloHasar = "HASAR SMH/P-XXXX", .RegistroHasar = "HHD0000001"},
       Con([](TCliente& c) { c.Documento = ""; }),
       {{"]", "0009", "Calle 1"}, {"]", "0010", "Ciudad"}, {"b", "ACME SA", "", "I", " "}, {"@", "A", "T"}, {"*"}}},
      {"330F sin domicilio: el carácter de borrado",
       {},
       Con([](TCliente& c) { c.Domicilio1 = ""; }),
       {{"b", "ACME SA", "30712345679", "I", "C", borrado}, {"@", "A", "T"}, {"*"}}},
  };
  // The brand is fixed here, so a difference between rows comes from the model options or the
  // customer.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TBancoDocumento b(M::cfMarcaHasar, c.Opciones);
    Abrir(*b.Driver, c.Cliente);
    EXPECT_FALSE(b.Driver->Error()) << b.Driver->ErrorText().toStdString();
    const QList<TPartes> enviadas = b.Desde(kEmitiendo);
    EXPECT_EQ(enviadas, c.Tramas) << Mostrar(enviadas);
  }
}

// A refused opening raises with the printer's own text and clears the status; nothing more is
// asked of the printer.
TEST_F(Factura, AperturaRechazada) {
  // Bixolon is absent because its message names the refused field, which the next test checks.
  const struct {
    const char* Nombre;
    M Marca;
    // The Bematech command is a zero byte and is built with its length. From a plain literal it
    // would be empty, and startsWith with an empty prefix is true for whatever was sent.
    QByteArray Comando;
  } casos[] = {
      {"Epson", M::cfMarcaEpson, "\x60"},
      {"Epson 2G", M::cfMarcaEpson2daGen, "\x0B\x01"},
      {"Hasar", M::cfMarcaHasar, "@"},
      {"Bematech", M::cfMarcaBematech, QByteArray(1, '\0')},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TBancoDocumento b(c.Marca, {.Rechazados = {c.Comando}});
    // Takes the exception's text, so the test can compare it with the state the driver keeps after
    // the throw.
    const QString e = TextoDeExcepcion([&] { Abrir(*b.Driver, {}); });
    // The error and its text outlast the exception, so whoever catches it can still read both from
    // the driver.
    EXPECT_TRUE(b.Driver->Error());
    EXPECT_FALSE(b.Driver->ErrorText().isEmpty());
    EXPECT_EQ(e, "Error al intentar iniciar ticket factura en la impresora fiscal. " + b.Driver->ErrorText());
    EXPECT_EQ(b.Visor.Texto(), QString());
    EXPECT_EQ(b.Visor.Cursores, 0);
    // The refused command was the last one sent.
    EXPECT_TRUE(b.Comandos().last().startsWith(c.Comando));
  }
}

// The customer's data goes out in three commands before the opening, and the message ends with the
// field whose command was refused, together with its value.
TEST_F(Factura, BixolonNombraElDatoRechazado) {
  const QString base =
      QStringLiteral("Error al intentar iniciar ticket factura en la impresora fiscal. Revise los datos del cliente. ");
  const struct {
    QByteArray Comando;
    const char* Mensaje;
  } casos[] = {{"jR", "RUC (30-71234567-9)"}, {"jS", "RazonSocial(ACME SA)"}, {"j1", "Direccion (Calle 1)"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Mensaje);
    TBancoDocumento b(M::cfMarcaBixolon, {.Rechazados = {c.Comando}});
    // Unlike the other brands, the printer's own error text is not part of this message.
    EXPECT_EQ(TextoDeExcepcion([&] { Abrir(*b.Driver, {}); }), base + QString::fromLatin1(c.Mensaje));
    EXPECT_EQ(b.Visor.Texto(), QString());
    // The refused command being the last one shows that the chain stops there: after a refused jR,
    // neither jS nor j1 is sent.
    EXPECT_TRUE(b.Comandos().last().startsWith(c.Comando));
  }
}

// Customer data the printer needs is checked before anything of the document is sent.
TEST_F(Factura, DatosDelClienteQueFaltan) {
  // One message covers the three fields Bematech needs, so it does not tell which of them is
  // missing.
  const QString bematech =
      QStringLiteral("Revise los datos del cliente, el domicilio/CUIT o Razon Social no pueden estar vacio(s).");
  const QString dv = QStringLiteral("Revise los datos del cliente, si se envia RUC es necesario el DV");
  const struct {
    const char* Nombre;
    M Marca;
    TCliente Cliente;
    QString Mensaje;
  } casos[] = {
      {"Bematech sin domicilio", M::cfMarcaBematech, Con([](TCliente& c) { c.Domicilio1 = "  "; }), bematech},
      {"Bematech sin documento", M::cfMarcaBematech, Con([](TCliente& c) { c.Documento = ""; }), bematech},
      {"Bematech sin nombre", M::cfMarcaBematech, Con([](TCliente& c) { c.Razon = ""; }), bematech},
      {"Fiscat RUC sin DV", M::cfMarcaFiscat, Con([](TCliente& c) { c.Vendedor = " "; }), dv},
  };
  // A field of blanks is refused like an empty one, as the rows with "  " and " " show.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TBancoDocumento b(c.Marca);
    EXPECT_EQ(TextoDeExcepcion([&] { Abrir(*b.Driver, c.Cliente); }), c.Mensaje);
    EXPECT_EQ(b.Desde(kEmitiendo), QList<TPartes>{});
    // The exception leaves in the middle of the opening, so this checks that the display and the
    // cursor are restored on that way out too.
    EXPECT_EQ(b.Visor.Texto(), QString());
    EXPECT_EQ(b.Visor.Cursores, 0);
  }
}

TEST_F(Factura, BematechNoPreguntaElNumeroYLoDeja) {
  TBancoDocumento b(M::cfMarcaBematech);
  QList<int> pausas;
  // The pause is replaced by one that just notes the milliseconds asked for. It is set after the
  // bench is built, so pauses made during construction are not in the list.
  EstablecerPausa([&pausas](int ms) { pausas << ms; });
  EXPECT_EQ(Abrir(*b.Driver, {}), 1);
  // Put back before pausas goes out of scope, because the replacement holds a reference to it.
  RestablecerPausa();
  // The settle time after the customer block: twice the brand pause of this profile.
  EXPECT_TRUE(pausas.contains(2 * TiemposPrueba().PausaMs));
  // One frame, the customer block: the number is not queried, which is why the opening returns a
  // plain 1.
  EXPECT_EQ(b.Desde(kEmitiendo).size(), 1);
  QStringList depuracion;
  bool abriendo = false;
  for (const QString& l : b.Log.Lineas()) {
    // Collecting starts at the first TF_Open line, itself included because the flag is set before
    // the second check. Debug lines from before the opening and lines of other kinds stay out.
    if (l.startsWith("DEBUG: TF_Open")) abriendo = true;
    if (abriendo && l.startsWith("DEBUG: ")) depuracion << l;
  }
  // The log shows the values as given, "Calle 1", while the frame carries them in capitals and
  // padded.
  EXPECT_EQ(depuracion, (QStringList{"DEBUG: TF_Open Bematech - Enviando datos del cliente",
                                     "DEBUG: Comando: #$00 + ACME SA + 30-71234567-9 + Calle 1",
                                     "DEBUG: Evitando GetNroTicket para prevenir timeout en TF_Open",
                                     "DEBUG: TF_Open Bematech completado exitosamente"}));
}

TEST_F(Factura, UnaImpresoraQueNoSeAlcanzaNoRecibeNada) {
  TBancoDocumento b(M::cfMarcaHasar);
  // The port is changed after the bench is built, so the scripted printer exists but the driver
  // tries another device.
  b.Driver->SetPuerto(QStringLiteral("/dev/no-existe-mostrova"));
  const QString e = TextoDeExcepcion([&] { Abrir(*b.Driver, {}); });
  // Compares just the start of the message; the detail after it is left free.
  EXPECT_TRUE(e.startsWith("No se puede conectar a la impresora. Error: No se puede abrir el COM")) << e.toStdString();
  // Looks at all frames the printer received, not just those after a display text.
  EXPECT_TRUE(b.Impresora->Tramas().isEmpty());
}

// Without fiscal memory the invoice takes the driver's running number, as the ticket does, and
// the close advances it.
TEST_F(Factura, SinMemoriaFiscalLaFacturaLlevaElNumeroPropio) {
  TBancoDocumento b(M::cfMarcaNinguna);
  // Sets the number the next document will take.
  ASSERT_TRUE(b.Driver->SetDocumentoNoFiscal(41));
  EXPECT_EQ(Abrir(*b.Driver, {}), 41);
  // Opening and closing return the same 41; the counter moves to 42 just once, at the close.
  EXPECT_EQ(b.Driver->Tf_Close({}, {}, {}), 41);
  EXPECT_EQ(b.Driver->NumeroNoFiscal(), 42);
  // Textos keeps the whole history of the display. The empty entries are the clearings, one after
  // each message.
  EXPECT_EQ(b.Visor.Textos, (QStringList{"Inicializando impresion...", "", "Emitiendo comprobante...", "",
                                         "Cerrando comprobante...", ""}));
  EXPECT_TRUE(b.Impresora->Tramas().isEmpty());
}

TEST_F(Factura, LPTImprimeElComprobanteEnElArchivo) {
  QTemporaryDir dir;
  // Points the LPT device at a file in the temporary directory, so the bytes that would go to the
  // printer can be read back.
  DispositivoLPT = dir.filePath("lp0");
  // Fixes the separators, so the amount does not depend on the machine's regional settings: with a
  // decimal comma 1234.5 prints as 1234,50.
  EstablecerSeparadoresRegionales({QLatin1Char(','), QLatin1Char('.'), QLatin1Char('/'), QLatin1Char(':')});
  TBancoDocumento b(M::cfMarcaLPT);
  b.Driver->SetPtoVta(3);
  b.Driver->SetEnc1(QStringLiteral("MI NEGOCIO"));
  // With point of sale 3 this gives the printed number 0003-00000125, four digits and eight.
  ASSERT_TRUE(b.Driver->SetDocumentoNoFiscal(125));
  EXPECT_EQ(Abrir(*b.Driver, Con([](TCliente& c) { c.Razon = "Ñandú Nombre Largo SA"; })), 125);
  EXPECT_TRUE(b.Driver->ImprimiendoNoFiscal());
  EXPECT_EQ(b.Driver->TotalNoFiscal(), 0.0);
  // Stands in for the items, which this test does not print; the close takes its TOTAL line from
  // here.
  b.Driver->SetTotalNoFiscal(1234.5);
  EXPECT_EQ(b.Driver->Tf_Close({}, {}, {}), 125);
  // Has to wait for Tf_Close, which formats the total with these separators.
  RestablecerSeparadoresRegionales();
  EXPECT_FALSE(b.Driver->ImprimiendoNoFiscal());
  EXPECT_EQ(b.Driver->NumeroNoFiscal(), 126);

  QFile f(DispositivoLPT);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Accented letters are written as single bytes, D1 for Ñ and FA for ú. The literal is broken
  // after \xD1 because the "a" that follows is a hexadecimal digit and would be read as part of
  // the escape. The document and the address are padded to 15 characters.
  const QByteArray apertura =
      "\x1B@MI NEGOCIO\r\n"
      "\x1B@N\xB0:0003-00000125\r\n"
      "\x1B@"
      "Factura A\r\n"
      "\x1B@\xD1"
      "and\xFA Nombre Largo SA\r\n"
      "\x1B@30-71234567-9  \r\n"
      "\x1B@"
      "Calle 1        \r\n"
      "\x1B@---------------------------\r\n";
  const QByteArray cierre =
      "\x1B@---------------------------\r\n"
      "\x1B@TOTAL.................1234,50\r\n"
      "\x1B@---------------------------\r\n";
  const QByteArray escrito = f.readAll();
  // The closing lines follow the opening directly because no item was printed in between.
  EXPECT_TRUE(escrito.startsWith(apertura + cierre)) << escrito.toStdString();
  // Then the footer every LPT document ends with.
  EXPECT_TRUE(
      escrito.endsWith("\x1B@    SOLICITE SU FACTURA\r\n\x1B@        \r\n\x1B@---------------------------\r\n"
                       "\x1B@        \r\n\x1B@        \r\n\x1B@        \r\n"));
}

// The brands that print no invoice send nothing and return 0.
TEST_F(Factura, LasMarcasQueNoImprimenFactura) {
  // These brands are still driven through both calls, to show that they neither raise nor write to
  // the printer.
  for (M marca : {M::cfMarcaOtros, M::cfMarcaCOM, M::cfMarcaCOMPOS, M::cfMarcaCOMZPL, M::cfMarcaLx}) {
    SCOPED_TRACE(int(marca));
    TBancoDocumento b(marca);
    EXPECT_EQ(Abrir(*b.Driver, {}), 0);
    EXPECT_EQ(b.Driver->Tf_Close("1", "2", "3"), 0);
    EXPECT_TRUE(b.Impresora->Tramas().isEmpty());
    // The messages appear even though nothing is printed, so their presence is no sign that a
    // document was issued.
    EXPECT_TRUE(b.Visor.Textos.contains("Emitiendo comprobante..."));
    EXPECT_TRUE(b.Visor.Textos.contains("Cerrando comprobante..."));
  }
}

// Tests the close on its own: the invoice is taken as open without sending the opening commands.
class CierreFactura : public Factura {
protected:
  // A driver that knows its printer's model, with an invoice of letter A open.
  std::unique_ptr<TBancoDocumento> Preparado(M Marca, TOpciones Opciones = {}) {
    auto b = std::make_unique<TBancoDocumento>(Marca, std::move(Opciones));
    QString mensaje;
    // Init learns the model, which the close frame depends on: the LX sends F where the other
    // Epson sends T. This is an EXPECT because an ASSERT cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(b->Driver->Init(mensaje)) << mensaje.toStdString();
    // Does by hand what TF_Open would have left in the driver. Without it the Epson close frame
    // would have no A to send.
    b->Driver->SetLetraComprobante('A');
    return b;
  }
};

TEST_F(CierreFactura, CadaMarcaCierraYDevuelveElNumero) {
  const struct {
    const char* Nombre;
    M Marca;
    TOpciones Opciones;
    // The three closing texts. The second-generation Epson sends each with its position, and a
    // blank one loses both: " ", a text and a tab give an empty pair, "2" with the text, and
    // another empty pair. The first Epson row passes x, y and z, and none of them appears in its
    // frame.
    QByteArray Lineas[3];
    QList<TPartes> Tramas;
    int Resultado;
  } casos[] = {
      {"Epson", M::cfMarcaEpson, {}, {"x", "y", "z"}, {{"\x65", "T", "A", ""}, {"*", "A"}}, NumeroEpson(7)},
      {"Epson LX",
       M::cfMarcaEpson,
       {.RegistroEpson = "PEI0000001"},
       {},
       {{"\x65", "F", "A", ""}, {"*", "A"}},
       NumeroEpson(7)},
      {"Epson 2G solo la segunda línea",
       M::cfMarcaEpson2daGen,
       {},
       {" ", "IVA contenido: 21,00", "\t"},
       {{"\x0B\x06", QByteArray("\x00\x13", 2), "", "", "2", "IVA contenido: 21,00", "", ""}, {"\x08\x30", c2, "81"}},
       NumeroEpson2G(81)},
      {"Epson 2G las tres",
       M::cfMarcaEpson2daGen,
       {},
       {"L1", "L2", "L3"},
       {{"\x0B\x06", QByteArray("\x00\x13", 2), "1", "L1", "2", "L2", "3", "L3"}, {"\x08\x30", c2, "81"}},
       NumeroEpson2G(81)},
      {"Hasar", M::cfMarcaHasar, {}, {}, {{"E"}, {"*"}}, 205},
      {"Bematech", M::cfMarcaBematech, {}, {}, {{"\x22"}, {"#7"}}, 1234},
      {"Bixolon", M::cfMarcaBixolon, {}, {}, {{"101"}, {"S1"}}, 42},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    auto b = Preparado(c.Marca, c.Opciones);
    EXPECT_EQ(b->Driver->Tf_Close(c.Lineas[0], c.Lineas[1], c.Lineas[2]), c.Resultado);
    EXPECT_FALSE(b->Driver->Error()) << b->Driver->ErrorText().toStdString();
    // The close has its own display text, which marks where its frames begin.
    const QList<TPartes> enviadas = b->Desde(QStringLiteral("Cerrando ticket factura..."));
    EXPECT_EQ(enviadas, c.Tramas) << Mostrar(enviadas);
    EXPECT_EQ(b->Visor.Texto(), QString());
    EXPECT_EQ(b->Visor.Cursores, 0);
  }
}

// A close the printer refuses is reported as such: no number is asked, whose answer would clear
// the refusal before the caller reads it.
TEST_F(CierreFactura, UnCierreRechazadoQuedaEnError) {
  // The refused command is the one that closes the document on each brand.
  const struct {
    const char* Nombre;
    M Marca;
    QByteArray Comando;
  } casos[] = {{"Epson", M::cfMarcaEpson, "\x65"},
               {"Epson 2G", M::cfMarcaEpson2daGen, "\x0B\x06"},
               {"Hasar", M::cfMarcaHasar, "E"},
               {"Bematech", M::cfMarcaBematech, "\x22"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    auto b = Preparado(c.Marca, {.Rechazados = {c.Comando}});
    // Returns 0 without raising, unlike a refused opening, so the caller has to look at Error() to
    // learn of the refusal.
    EXPECT_EQ(b->Driver->Tf_Close({}, {}, {}), 0);
    EXPECT_TRUE(b->Driver->Error());
    EXPECT_FALSE(b->Driver->ErrorText().isEmpty());
    // The close being the last command proves that the number query was left out.
    EXPECT_TRUE(b->Comandos().last().startsWith(c.Comando));
  }
}

TEST_F(CierreFactura, FiscatDevuelveElNumeroDeSuRespuesta) {
  auto b = Preparado(M::cfMarcaFiscat);
  // The 88 comes with the answer to the closing command, since no query follows 0038 in the frames
  // below.
  EXPECT_EQ(b->Driver->Tf_Close({}, {}, {}), 88);
  // A zero cash payment settles the document first.
  const QList<TPartes> enviadas = b->Desde(QStringLiteral("Cerrando comprobante..."));
  EXPECT_EQ(enviadas, (QList<TPartes>{{"0035", "1", ""}, {"0038"}})) << Mostrar(enviadas);
}

TEST_F(CierreFactura, PocoPapelQuedaEnElVisor) {
  for (M marca : {M::cfMarcaEpson, M::cfMarcaHasar}) {
    SCOPED_TRACE(int(marca));
    // 0020 is bit 5 of the printer status, low paper on both brands, and does not fail the
    // command.
    auto b = Preparado(marca, {.EstadoImpresora = "0020"});
    b->Driver->Tf_Close({}, {}, {});
    // The one close here that does not end with an empty display: the warning stays for the user
    // to read, while the cursor count still returns to zero.
    EXPECT_EQ(b->Visor.Texto(), QStringLiteral("Poco Papel"));
    EXPECT_EQ(b->Visor.Cursores, 0);
  }
}

}  // namespace
