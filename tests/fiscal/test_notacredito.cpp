// Opening and closing a credit note on each brand, against a printer on a pseudo-terminal: the
// commands and their fields byte for byte, the fixed associated documents, the final consumer's
// configured CUIT, the number returned and the refusals.
#include "data/reloj.h"
#include "settings/uarchivoconfiguracion.h"
#include "tests/fiscal/impresora_documentos.h"
#include "tests/support/entorno.h"

#include <QFile>

using namespace impresora_documentos;

namespace {

// The explicit length keeps both zero bytes. Built from the literal alone, a QByteArray stops at
// the first zero and would be empty, so the frames expecting this field would compare against
// nothing.
const QByteArray c2("\x00\x00", 2);
const QByteArray kGuiones36(36, '-');

// The defaults describe a complete registered customer on letter A, with one delivery note and
// Remito2 left null. Cases change only the fields they are about, so altering a default here
// changes the expected bytes of many frames below.
struct TCliente {
  char Letra = 'A';
  int Categoria = 1;
  int CategoriaPOS = 1;
  QString Razon = QStringLiteral("ACME SA");
  QString Dato2 = QStringLiteral("Codigo:15");
  QString Documento = QStringLiteral("30-71234567-9");
  QString Domicilio1 = QStringLiteral("Calle 1");
  QString Domicilio2 = QStringLiteral("Ciudad");
  QString Vendedor = QStringLiteral("Juan");
  QString Remito1 = QStringLiteral("0001-00000045");
  QString Remito2;
};

// The argument order matters: the two categories are neighbouring ints and the texts are
// neighbouring strings, so a swapped pair would still compile and only show up as wrong fields in
// a frame.
int Abrir(TLazCFComponente& d, const TCliente& c) {
  return d.NC_Open(c.Letra, c.Categoria, c.CategoriaPOS, c.Razon, c.Dato2, c.Documento, c.Domicilio1, c.Domicilio2,
                   c.Vendedor, c.Remito1, c.Remito2);
}

// Each call starts from fresh defaults, so a change made for one case cannot leak into another,
// and a modified customer can be written inline in a table.
TCliente Con(std::function<void(TCliente&)> Cambio) {
  TCliente c;
  Cambio(c);
  return c;
}

const QString kAbriendo = QStringLiteral("Abriendo nota de crédito...");
const QString kCerrando = QStringLiteral("Cerrando nota de crédito...");

// The Epson opening of a registered customer with the given values in the fields that vary.
TPartes AperturaEpson(const QByteArray& Tipo, const QByteArray& Categoria, const QByteArray& Documento) {
  // The category letter goes out three times, at positions 7, 8 and 13 counting the command as 0,
  // and the document at 12. The dashes at 18 stand where the empty Remito2 would go.
  return {"\x60",      Tipo,        "C",    "A",       "1",       "P",       "10",     Categoria, Categoria,
          "ACME SA",   "Codigo:15", "CUIT", Documento, Categoria, "Calle 1", "Ciudad", "Juan",    "0001-00000045",
          "---------", "C"};
}

// Adds nothing to the environment fixture; it gives these tests their own suite name and serves as
// the base of the closing fixture further down.
class NotaCredito : public EntornoDatos {};

TEST_F(NotaCredito, CadaMarcaAbreConSusComandos) {
  // The clock is fixed because the Bematech opening carries the date and time: 4 March 2026,
  // 09:05:07 must appear as 040326 followed by 090507. It stays in scope for the whole loop.
  const QDateTime momento(QDate(2026, 3, 4), QTime(9, 5, 7));
  TRelojFijo reloj(momento);
  const struct {
    const char* Nombre;
    M Marca;
    TOpciones Opciones;
    TCliente Cliente;
    // The frames are compared as a whole list, so order and count matter too. With Hasar, for
    // example, an empty Remito1 gives no "A" command, while two delivery notes give two of them,
    // before the closing "*" query.
    QList<TPartes> Tramas;
    int Resultado;
  } casos[] = {
      {"Epson", M::cfMarcaEpson, {}, {}, {AperturaEpson("M", "I", "30712345679"), {"*", "A"}}, NumeroEpson(11)},
      {"Epson LX-300F+ letra B",
       M::cfMarcaEpson,
       {.RegistroEpson = "PEI0000001"},
       Con([](TCliente& c) {
         // Letter B with category 4 must send "E" in the three category fields. On this model the
         // empty second delivery note becomes "NO SE ESPECIFICA" instead of the dashes.
         c.Letra = 'B';
         c.Categoria = 4;
       }),
       {{"\x60",
         "N",
         "C",
         "B",
         "1",
         "P",
         "10",
         "E",
         "E",
         "ACME SA",
         "Codigo:15",
         "CUIT",
         "30712345679",
         "E",
         "Calle 1",
         "Ciudad",
         "Juan",
         "0001-00000045",
         "NO SE ESPECIFICA",
         "C"},
        {"*", "A"}},
       NumeroEpson(12)},
      {"Epson 2G",
       M::cfMarcaEpson2daGen,
       {},
       {},
       {{"\x0D\x01", c2, "ACME SA", "Codigo:15", "Calle 1", "Ciudad", "Juan", "T", "30712345679", "I", "",
         "0001-00000045", "", "081-0001-00000001"},
        {"\x08\x30", c2, "112"}},
       NumeroEpson2G(112)},
      {"Epson 2G consumidor final",
       M::cfMarcaEpson2daGen,
       {},
       Con([](TCliente& c) {
         // Category 6 goes out as type "D" with the fixed number 9999999 and "F"; the CUIT given
         // below must not appear. The letter also selects the number query: 113 for B, where the
         // previous case asks 112 for A.
         c.Letra = 'B';
         c.Categoria = 6;
         c.Documento = "20-12345678-6";
       }),
       {{"\x0D\x01", c2, "ACME SA", "Codigo:15", "Calle 1", "Ciudad", "Juan", "D", "9999999", "F", "", "0001-00000045",
         "", "081-0001-00000001"},
        {"\x08\x30", c2, "113"}},
       NumeroEpson2G(113)},
      {"Hasar 330F letra A",
       M::cfMarcaHasar,
       {},
       Con([](TCliente& c) { c.Remito1 = ""; }),
       {{"b", "ACME SA", "30712345679", "I", "C", "Calle 1"},
        {"\x93", "1", "0000-00000000"},
        {"\x80", "R", "T", "1"},
        {"*"}},
       205},
      {"Hasar 330F con remito",
       M::cfMarcaHasar,
       {},
       Con([](TCliente& c) { c.Remito2 = "Remito 2"; }),
       {{"b", "ACME SA", "30712345679", "I", "C", "Calle 1"},
        {"\x93", "1", "0000-00000000"},
        {"\x80", "R", "T", "1"},
        {"A", "0001-00000045", "0"},
        {"A", "Remito 2", "0"},
        {"*"}},
       205},
      {"Bematech",
       M::cfMarcaBematech,
       {},
       {},
       {{"Y" + QByteArray("ACME SA").leftJustified(41) + QByteArray("BE0123456700005") +
         QByteArray("20333333334").leftJustified(18) + "040326" + "090507" + "000001"},
        {"#\xFF"}},
       1234},
      {"Bixolon",
       M::cfMarcaBixolon,
       {},
       {},
       {{"jR30-71234567-9"}, {"jSACME SA"}, {"jFZ1B0000007-100000045"}, {"S1"}},
       42},
      {"Fiscat",
       M::cfMarcaFiscat,
       {},
       {},
       {{"0030", "1", "0000", "2", "00000231", "0", "ACME SA", "30-71234567-9", "99", "0"},
        {"0036", kGuiones36, "0", "0", "0", "0", "1", "0"},
        {"0036", "ACME SA", "0", "0", "0", "0", "0", "0"},
        {"0036", "RUC: 30-71234567-9   DV:Juan", "0", "0", "0", "0", "0", "0"},
        {"0036", kGuiones36, "0", "0", "0", "0", "1", "0"}},
       0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TBancoDocumento b(c.Marca, c.Opciones);
    // Checked first and fatally, so that a bench whose printer is not valid stops the test here
    // rather than showing up as confusing differences in the frames.
    ASSERT_TRUE(b.Impresora->Valida());
    EXPECT_EQ(Abrir(*b.Driver, c.Cliente), c.Resultado);
    EXPECT_FALSE(b.Driver->Error()) << b.Driver->ErrorText().toStdString();
    const QList<TPartes> enviadas = b.Desde(kAbriendo);
    EXPECT_EQ(enviadas, c.Tramas) << Mostrar(enviadas);
    // The driver must remember the letter after opening. The closing tests never open a note,
    // which is why their fixture sets the letter by hand.
    EXPECT_EQ(b.Driver->LetraComprobante(), c.Cliente.Letra);
    // Whatever was shown during the operation must be gone by the end: no text left on display and
    // the cursor count back to 0.
    EXPECT_EQ(b.Visor.Texto(), QString());
    EXPECT_EQ(b.Visor.Cursores, 0);
  }
}

// The four models that refuse blank fields get "NO SE ESPECIFICA" in each, never the dashes.
TEST_F(NotaCredito, EpsonSinDomicilioNoSeEspecifica) {
  const QByteArray n = "NO SE ESPECIFICA";
  const struct {
    const char* Registro;
    QByteArray Tipo;
    // The whole first command is spelled out for each model, because the type letter ("M" or "N")
    // and the filler for blank fields both depend on the registration.
    TPartes Campos;
  } casos[] = {
      {"PEL0000001", "M", {"\x60", "M",    "C",           "A", "1", "P", "10", "I", "I", n,
                           n,      "CUIT", "30712345679", "I", n,   n,   n,    n,   n,   "C"}},
      {"PEO0000001", "M", {"\x60", "M",    "C",           "A", "1", "P", "10", "I", "I", n,
                           n,      "CUIT", "30712345679", "I", n,   n,   n,    n,   n,   "C"}},
      {"PEG0000001", "N", {"\x60", "N",    "C",           "A", "1", "P", "10", "I", "I", n,
                           n,      "CUIT", "30712345679", "I", n,   n,   n,    n,   n,   "C"}},
      // Any other model sends its blanks and the dashes.
      {"PEC0000001", "M", {"\x60",      "M",         "C",         "A",    "1",           "P", "10",        "I",
                           "I",         " ",         "",          "CUIT", "30712345679", "I", "---------", "---------",
                           "---------", "---------", "---------", "C"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Registro);
    TBancoDocumento b(M::cfMarcaEpson, {.RegistroEpson = c.Registro});
    TCliente vacio;
    // The name is one space while the other texts are null, which shows two treatments on the last
    // model: the space and the empty Dato2 go out as they are, but address, seller and delivery
    // notes become dashes. The document keeps its default, so the CUIT is still expected.
    vacio.Razon = QStringLiteral(" ");
    vacio.Dato2 = vacio.Domicilio1 = vacio.Domicilio2 = vacio.Vendedor = vacio.Remito1 = QString();
    Abrir(*b.Driver, vacio);
    const QList<TPartes> enviadas = b.Desde(kAbriendo);
    // Stops before indexing an empty list. Only the first command is compared afterwards, so what
    // follows the opening has no bearing on this test.
    ASSERT_FALSE(enviadas.isEmpty());
    EXPECT_EQ(enviadas[0], c.Campos) << Mostrar(enviadas);
  }
}

// A final consumer's credit note carries the configured CUIT, whatever document he gave; the
// setting is the one config.json holds.
TEST_F(NotaCredito, EpsonConsumidorFinalLlevaElCUITConfigurado) {
  const TCliente consumidor = Con([](TCliente& c) {
    c.Letra = 'B';
    c.Categoria = 6;
    c.Documento = "12345678";
  });
  {
    // This first round runs before the configuration file is rewritten, so it expects the CUIT
    // already in force in the test environment.
    TBancoDocumento b(M::cfMarcaEpson);
    Abrir(*b.Driver, consumidor);
    const QList<TPartes> enviadas = b.Desde(kAbriendo);
    ASSERT_FALSE(enviadas.isEmpty());
    // Positions 11 to 13 are the document type, its number and the category. The 12345678 given by
    // the customer must not be there.
    EXPECT_EQ(enviadas[0].mid(11, 3), (TPartes{"CUIT", "20000000001", "F"})) << Mostrar(enviadas);
  }
  // The file is replaced whole. It has to be closed before loading, since QFile buffers its writes
  // and the reader could otherwise find it incomplete.
  QFile f(ArchivoConfiguracionPrincipal());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(R"({"prueba": {"CUITConsumidorFinalNC": "20123456786"}})");
  f.close();
  // Rewriting the file does not touch settings already in memory; this reload has to come before
  // the second bench opens its note.
  TArchivoConfiguracion().CargarConfig();
  {
    TBancoDocumento b(M::cfMarcaEpson);
    Abrir(*b.Driver, consumidor);
    const QList<TPartes> enviadas = b.Desde(kAbriendo);
    ASSERT_FALSE(enviadas.isEmpty());
    EXPECT_EQ(enviadas[0].mid(11, 3), (TPartes{"CUIT", "20123456786", "F"})) << Mostrar(enviadas);
  }
}

// Hasar: the header lines by model, the fifth field by model, the opening letter, and the
// customer's own category (never the point of sale's).
TEST_F(NotaCredito, HasarPorModeloYLetra) {
  const struct {
    const char* Nombre;
    TOpciones Opciones;
    TCliente Cliente;
    QList<TPartes> Tramas;
  } casos[] = {
      {"715F letra B: encabezados y domicilio",
       {.ModeloHasar = "SMH/P-715F v1"},
       Con([](TCliente& c) {
         // The two leading spaces given to the city below must be gone from the "]" line numbered
         // 0010, which expects plain "Ciudad".
         c.Letra = 'B';
         c.Remito1 = "";
         c.Domicilio2 = "  Ciudad";
       }),
       {{"]", "0009", "Calle 1"},
        {"]", "0010", "Ciudad"},
        {"b", "ACME SA", "30712345679", "I", "C", "Calle 1"},
        {"\x93", "1", "0000-00000000"},
        {"\x80", "S", "T", "1"},
        {"*"}}},
      {"PR5F letra C a un cliente monotributista: sin domicilio",
       {.ModeloHasar = "HASAR SMH/P-PR5F v1"},
       Con([](TCliente& c) {
         // The categories differ on purpose: 5 must give "M" in the customer's field, whereas 6,
         // the point of sale's, would give "C" as in the next case. Letter C opens with "S", the
         // same as B; letter A opens with "R".
         c.Letra = 'C';
         c.Categoria = 5;
         c.CategoriaPOS = 6;
         c.Remito1 = "";
       }),
       {{"]", "0009", "Calle 1"},
        {"]", "0010", "Ciudad"},
        {"b", "ACME SA", "30712345679", "M", "C"},
        {"\x93", "1", "0000-00000000"},
        {"\x80", "S", "T", "1"},
        {"*"}}},
      {"consumidor final de un responsable inscripto: tipo en blanco",
       {},
       Con([](TCliente& c) {
         // Here the customer's 6 gives "C", and the document type is a single space even though a
         // document was supplied. With default options no "]" header lines are sent.
         c.Letra = 'B';
         c.Categoria = 6;
         c.CategoriaPOS = 1;
         c.Remito1 = "";
       }),
       {{"b", "ACME SA", "30712345679", "C", " ", "Calle 1"},
        {"\x93", "1", "0000-00000000"},
        {"\x80", "S", "T", "1"},
        {"*"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TBancoDocumento b(M::cfMarcaHasar, c.Opciones);
    Abrir(*b.Driver, c.Cliente);
    const QList<TPartes> enviadas = b.Desde(kAbriendo);
    EXPECT_EQ(enviadas, c.Tramas) << Mostrar(enviadas);
  }
}

// A refused Hasar opening raises nothing: the result is 0 and Error stays for the caller.
TEST_F(NotaCredito, HasarRechazadaQuedaEnError) {
  TBancoDocumento b(M::cfMarcaHasar, {.Rechazados = {"\x80"}});
  // Starting at -1 makes the later check for 0 meaningful: it can only pass if the opening
  // returned and its result was assigned.
  int r = -1;
  EXPECT_EQ(TextoDeExcepcion([&] { r = Abrir(*b.Driver, Con([](TCliente& c) { c.Remito1 = ""; })); }), QString());
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(b.Driver->Error());
  EXPECT_TRUE(b.Driver->ErrorText().contains("Bit  5")) << b.Driver->ErrorText().toStdString();
  // The refused command must be the last one sent, so the "*" query that would ask for the number
  // never goes out.
  EXPECT_EQ(b.Comandos().last(), "\x80");
}

TEST_F(NotaCredito, AperturaRechazada) {
  const QString epson =
      QStringLiteral("Error al intentar iniciar nota de credito en la impresora fiscal. Revise los datos del cliente.");
  // The trailing space is needed: the driver's message continues with the name of the refused
  // field, so a refused jS ends in "Razon Social."
  const QString bixolon =
      QStringLiteral("Error al intentar iniciar ticket factura en la impresora fiscal. Revise los datos del cliente. ");
  const struct {
    const char* Nombre;
    M Marca;
    QByteArray Comando;
    QString Mensaje;
  } casos[] = {
      {"Epson", M::cfMarcaEpson, "\x60", epson},
      {"Epson 2G", M::cfMarcaEpson2daGen, "\x0D\x01", epson},
      {"Bematech", M::cfMarcaBematech, "Y", epson + " Revise los datos del cliente."},
      {"Bixolon RUC", M::cfMarcaBixolon, "jR", bixolon + "RUC."},
      {"Bixolon nombre", M::cfMarcaBixolon, "jS", bixolon + "Razon Social."},
      {"Bixolon factura", M::cfMarcaBixolon, "jF", bixolon + "Factura asociada."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TBancoDocumento b(c.Marca, {.Rechazados = {c.Comando}});
    EXPECT_EQ(TextoDeExcepcion([&] { Abrir(*b.Driver, {}); }), c.Mensaje);
    EXPECT_TRUE(b.Driver->Error());
    EXPECT_EQ(b.Visor.Texto(), QString());
    EXPECT_EQ(b.Visor.Cursores, 0);
    // A prefix is compared because Bematech and Bixolon join command and data in one string, such
    // as "jR30-71234567-9". Being last also proves the opening stopped there: after a refused jR,
    // no jS follows.
    EXPECT_TRUE(b.Comandos().last().startsWith(c.Comando));
  }
}

TEST_F(NotaCredito, FiscatRechazadaLlevaElTextoDeLaImpresora) {
  TBancoDocumento b(M::cfMarcaFiscat, {.Rechazados = {"0036"}});
  const QString e = TextoDeExcepcion([&] { Abrir(*b.Driver, {}); });
  EXPECT_TRUE(b.Driver->Error());
  // The expected text is built from the driver's own error after the call, so this checks that the
  // printer's explanation is appended to the message without fixing its wording.
  EXPECT_EQ(e, "Error al intentar iniciar ticket factura en la impresora fiscal. " + b.Driver->ErrorText());
  EXPECT_EQ(b.Visor.Texto(), QString());
}

// The Bixolon associated invoice is the number the digits of the delivery note make.
TEST_F(NotaCredito, BixolonFacturaAsociada) {
  const struct {
    const char* Remito;
    // The digits are joined, read as a number and padded to eight without cutting: "R-0001-45"
    // gives 000145, then 00000145, while "0001-00012345" gives the nine digits 100012345. No
    // digits at all gives zeros.
    const char* Comando;
  } casos[] = {
      {"R-0001-45", "jFZ1B0000007-00000145"},
      {"0001-00012345", "jFZ1B0000007-100012345"},
      {"sin numero", "jFZ1B0000007-00000000"},
      {"", "jFZ1B0000007-00000000"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Remito);
    TBancoDocumento b(M::cfMarcaBixolon);
    Abrir(*b.Driver, Con([&](TCliente& k) { k.Remito1 = QString::fromLatin1(c.Remito); }));
    const QList<TPartes> enviadas = b.Desde(kAbriendo);
    // The invoice is the third command, after jR and jS, so at least three must exist before index
    // 2 is read.
    ASSERT_GE(enviadas.size(), 3);
    EXPECT_EQ(enviadas[2], TPartes{c.Comando}) << Mostrar(enviadas);
  }
}

TEST_F(NotaCredito, FiscatPideElDVSoloConRUC) {
  {
    TBancoDocumento b(M::cfMarcaFiscat);
    // The seller field supplies the DV on this brand, so two spaces there count as missing when a
    // document is present. The refusal comes before any command is sent.
    EXPECT_EQ(TextoDeExcepcion([&] { Abrir(*b.Driver, Con([](TCliente& c) { c.Vendedor = "  "; })); }),
              QStringLiteral("Revise los datos del cliente, si se envia RUC es necesario el DV"));
    EXPECT_EQ(b.Desde(kAbriendo), QList<TPartes>{});
  }
  {
    TBancoDocumento b(M::cfMarcaFiscat);
    EXPECT_EQ(TextoDeExcepcion([&] {
                Abrir(*b.Driver, Con([](TCliente& c) {
                  // A blank document counts as no RUC, so the empty DV is accepted. The space
                  // itself is still sent, which is why the expected line has five spaces: one
                  // after the colon, the document's own, and three before "DV:".
                  c.Documento = " ";
                  c.Vendedor = "";
                }));
              }),
              QString());
    const QList<TPartes> enviadas = b.Desde(kAbriendo);
    ASSERT_EQ(enviadas.size(), 5) << Mostrar(enviadas);
    EXPECT_EQ(enviadas[3], (TPartes{"0036", "RUC:     DV:", "0", "0", "0", "0", "0", "0"}));
  }
}

TEST_F(NotaCredito, LasMarcasSinNotaDeCreditoNoEnvianNada) {
  for (M marca : {M::cfMarcaNinguna, M::cfMarcaOtros, M::cfMarcaCOM, M::cfMarcaLx}) {
    SCOPED_TRACE(int(marca));
    TBancoDocumento b(marca);
    EXPECT_EQ(Abrir(*b.Driver, {}), 0);
    EXPECT_EQ(b.Driver->NC_Close("1", "2", "3"), 0);
    // Looks at all the traffic of the bench rather than a stretch of it, so neither the opening
    // nor the closing may have sent a single frame.
    EXPECT_TRUE(b.Impresora->Tramas().isEmpty());
  }
}

class CierreNotaCredito : public NotaCredito {
protected:
  // Returns a driver ready to close without opening a note first, so Init and the letter are
  // handled here. The Init check is an EXPECT because GoogleTest's fatal assertions cannot be used
  // in a function that returns a value.
  std::unique_ptr<TBancoDocumento> Preparado(M Marca, TOpciones Opciones = {}) {
    auto b = std::make_unique<TBancoDocumento>(Marca, std::move(Opciones));
    QString mensaje;
    EXPECT_TRUE(b->Driver->Init(mensaje)) << mensaje.toStdString();
    b->Driver->SetLetraComprobante('A');
    return b;
  }
};

TEST_F(CierreNotaCredito, CadaMarcaCierraYDevuelveElNumero) {
  const struct {
    const char* Nombre;
    M Marca;
    TOpciones Opciones;
    // The closing lines reach only some brands: Epson gets "x", "y" and "z" yet its frame carries
    // an empty field, while the second generation sends the first line and leaves blank ones as
    // empty fields.
    QByteArray Lineas[3];
    QList<TPartes> Tramas;
    int Resultado;
  } casos[] = {
      {"Epson", M::cfMarcaEpson, {}, {"x", "y", "z"}, {{"\x65", "M", "A", ""}, {"*", "A"}}, NumeroEpson(11)},
      {"Epson LX-300F",
       M::cfMarcaEpson,
       {.RegistroEpson = "PEG0000001"},
       {},
       {{"\x65", "N", "A", ""}, {"*", "A"}},
       NumeroEpson(11)},
      {"Epson 2G, la primera línea",
       M::cfMarcaEpson2daGen,
       {},
       {"REG. TRANSPARENCIA FISCAL AL CONSUMIDOR", "", "  "},
       {{"\x0D\x06", QByteArray("\x00\x1B\x03", 3), "1", "REG. TRANSPARENCIA FISCAL AL CONSUMIDOR", "", "", "", ""},
        {"\x08\x30", c2, "112"}},
       NumeroEpson2G(112)},
      {"Hasar", M::cfMarcaHasar, {}, {}, {{"\x81", "2"}, {"*"}}, 205},
      {"Bematech", M::cfMarcaBematech, {}, {}, {{"\x22"}, {"#\xFF"}}, 1234},
      {"Bixolon", M::cfMarcaBixolon, {}, {}, {{"101"}, {"S1"}}, 62},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    auto b = Preparado(c.Marca, c.Opciones);
    EXPECT_EQ(b->Driver->NC_Close(c.Lineas[0], c.Lineas[1], c.Lineas[2]), c.Resultado);
    EXPECT_FALSE(b->Driver->Error()) << b->Driver->ErrorText().toStdString();
    const QList<TPartes> enviadas = b->Desde(kCerrando);
    EXPECT_EQ(enviadas, c.Tramas) << Mostrar(enviadas);
    EXPECT_EQ(b->Visor.Texto(), QString());
    EXPECT_EQ(b->Visor.Cursores, 0);
  }
}

// The printer's refusal of the close reaches the caller, its own text kept, on the second
// generation too; no number is asked after it.
TEST_F(CierreNotaCredito, UnCierreRechazadoQuedaEnError) {
  const struct {
    const char* Nombre;
    M Marca;
    QByteArray Comando;
    // Only a fragment of the printer's text is compared, and the two spaces in "Bit  5" are part
    // of it.
    const char* Texto;
  } casos[] = {{"Epson 2G", M::cfMarcaEpson2daGen, "\x0D\x06", "Fiscal Response: [0801]"},
               {"Epson", M::cfMarcaEpson, "\x65", "Bit  5"},
               {"Hasar", M::cfMarcaHasar, "\x81", "Bit  5"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    auto b = Preparado(c.Marca, {.Rechazados = {c.Comando}});
    EXPECT_EQ(b->Driver->NC_Close("L1", {}, {}), 0);
    EXPECT_TRUE(b->Driver->Error());
    EXPECT_TRUE(b->Driver->ErrorText().contains(c.Texto)) << b->Driver->ErrorText().toStdString();
    // The refused close must be the last command; a number query after it would replace it here.
    EXPECT_EQ(b->Comandos().last(), c.Comando);
  }
}

TEST_F(CierreNotaCredito, FiscatCierraSinNumero) {
  auto b = Preparado(M::cfMarcaFiscat);
  EXPECT_EQ(b->Driver->NC_Close({}, {}, {}), 0);
  const QList<TPartes> enviadas = b->Desde(kCerrando);
  // The whole closing is these two commands with no number query after them, so the result is 0
  // even though nothing failed.
  EXPECT_EQ(enviadas, (QList<TPartes>{{"0035", "1", ""}, {"0038"}})) << Mostrar(enviadas);
}

TEST_F(CierreNotaCredito, BematechEsperaAntesDeCerrar) {
  auto b = Preparado(M::cfMarcaBematech);
  QList<int> pausas;
  // Installed after the driver is prepared, so the pauses of Init are not recorded and the first
  // entry belongs to the close.
  EstablecerPausa([&pausas](int ms) { pausas << ms; });
  b->Driver->NC_Close({}, {}, {});
  // The hook holds a reference to a local list, so it is removed before the assertions: a failing
  // ASSERT returns at once and would leave it pointing at a destroyed list.
  RestablecerPausa();
  // The settle time comes first, twice the brand pause of this profile.
  ASSERT_FALSE(pausas.isEmpty());
  EXPECT_EQ(pausas.first(), 2 * TiemposPrueba().PausaMs);
}

}  // namespace
