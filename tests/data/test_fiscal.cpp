// Document classes, tax ids, country labels, the cash-box opening and the scale encoders.
#include "tests/support/entorno.h"

#include <QRegularExpression>

namespace {

// Keeps the company values a test changes.
class ValoresEmpresa {
public:
  // Runs while the fixture object is built, so the copies are taken before a test body can assign
  // these globals. Only these four are kept: a test that changes another global needs it restored
  // elsewhere.
  ValoresEmpresa() : m_condicion(sCondicionIVA), m_cuit(sCUIT), m_pais(sPais), m_pv(idPV) {}
  // GoogleTest builds a new fixture object for each test and destroys it afterwards, so the values
  // come back even when an ASSERT or an exception cuts the test short.
  ~ValoresEmpresa() {
    sCondicionIVA = m_condicion;
    sCUIT = m_cuit;
    sPais = m_pais;
    idPV = m_pv;
  }

private:
  QString m_condicion, m_cuit, m_pais;
  int m_pv;
};

// For tests that need a database. As a member, m_valores is built after the EntornoDatos part and
// destroyed before it, so the globals are put back after TearDown but while the base object still
// exists.
class Fiscal : public EntornoDatos {
protected:
  ValoresEmpresa m_valores;
};

// For tests that change company globals but open no database, hence the plain GoogleTest base.
class FiscalPuro : public ::testing::Test {
protected:
  ValoresEmpresa m_valores;
};

}  // namespace

// --- Document classes ---------------------------------------------------------------------------

TEST_F(Fiscal, TipoComprobanteSegunCondicionesDeEmpresaYCliente) {
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE Clientes (id TEXT, sCondicionIva VARCHAR(50))");
  struct Caso {
    const char* empresa;
    // Three states matter here: a text, an empty text and no value at all. The last two reach the
    // table differently but must give the same class.
    std::optional<QString> cliente;  // nullopt: a NULL column
    const char* factura;
    const char* nota;
  };
  // The company is looked at first: unless it is exactly "Responsable Inscripto" or "Juridico",
  // the class is C whatever the customer. For those two, a customer that is exactly "Responsable
  // Inscripto", "Juridico" or "Monotributista" gives A, and the other customers listed give B.
  // Case and blanks count: a lower-case company falls to C, and a customer with a trailing blank
  // falls to B.
  const Caso casos[] = {
      {"Monotributista", QStringLiteral("Responsable Inscripto"), "FCC", "NCC"},
      {"Monotributista", QStringLiteral("Consumidor Final"), "FCC", "NCC"},
      {"Exento", QStringLiteral("Monotributista"), "FCC", "NCC"},
      {"", QStringLiteral("Responsable Inscripto"), "FCC", "NCC"},
      {"responsable inscripto", QStringLiteral("Responsable Inscripto"), "FCC", "NCC"},
      {"Responsable Inscripto", QStringLiteral("Responsable Inscripto"), "FCA", "NCA"},
      {"Responsable Inscripto", QStringLiteral("Juridico"), "FCA", "NCA"},
      {"Responsable Inscripto", QStringLiteral("Monotributista"), "FCA", "NCA"},
      {"Juridico", QStringLiteral("Monotributista"), "FCA", "NCA"},
      {"Responsable Inscripto", QStringLiteral("Consumidor Final"), "FCB", "NCB"},
      {"Responsable Inscripto", QStringLiteral("Natural"), "FCB", "NCB"},
      {"Juridico", QStringLiteral("Exento"), "FCB", "NCB"},
      {"Responsable Inscripto", QStringLiteral("responsable inscripto"), "FCB", "NCB"},
      {"Responsable Inscripto", QStringLiteral("Responsable Inscripto "), "FCB", "NCB"},
      {"Responsable Inscripto", QString(), "FCB", "NCB"},
      {"Responsable Inscripto", std::nullopt, "FCB", "NCB"},
  };
  for (const Caso& c : casos) {
    // Leaves the table with just the row of this case, so the query below cannot pick up an
    // earlier customer.
    Ejecutar("DELETE FROM Clientes");
    // NULL has to go in as a bare SQL word; passed through QuotedStr it would be stored as a
    // four-letter text.
    Ejecutar(QStringLiteral("INSERT INTO Clientes VALUES ('1', %1)")
                 .arg(c.cliente ? QuotedStr(*c.cliente) : QStringLiteral("NULL")));
    TQuerySQL q;
    q.Database = ConexionGlobal;
    q.SQL = QStringLiteral("SELECT id, sCondicionIva FROM Clientes");
    q.Open();
    sCondicionIVA = QString::fromUtf8(c.empresa);
    // A customer with an empty text leaves nothing after the slash, while the NULL column prints
    // NULL, so a failure tells the two rows apart.
    const std::string etiqueta = std::string(c.empresa) + " / " + (c.cliente ? c.cliente->toStdString() : "NULL");
    EXPECT_EQ(TipoComprobanteSegunIVA(q, false), c.factura) << etiqueta;
    EXPECT_EQ(TipoComprobanteSegunIVA(q, true), c.nota) << etiqueta;
  }
}

TEST_F(Fiscal, TipoComprobanteSinColumnaNiFilaEsClaseB) {
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE Clientes (id TEXT, sCondicionIva VARCHAR(50))");
  // This company condition makes the class depend on the customer. With one that gives C, the test
  // would not reach the missing row or column.
  sCondicionIVA = QStringLiteral("Responsable Inscripto");
  TQuerySQL vacia;
  vacia.Database = ConexionGlobal;
  vacia.SQL = QStringLiteral("SELECT id, sCondicionIva FROM Clientes");
  vacia.Open();
  EXPECT_EQ(TipoComprobanteSegunIVA(vacia, false), "FCB");
  TQuerySQL sinColumna;
  sinColumna.Database = ConexionGlobal;
  // The value would give class A if it were found, but it stands under a different column name.
  // Expecting NCB proves that the lookup goes by the exact column and treats its absence as an
  // unknown condition.
  sinColumna.SQL = QStringLiteral("SELECT 'Monotributista' AS sCondicion");
  sinColumna.Open();
  EXPECT_EQ(TipoComprobanteSegunIVA(sinColumna, true), "NCB");
}

// --- Tax-id numbers -----------------------------------------------------------------------------

TEST_F(FiscalPuro, CUITATextoLimpioYNumero) {
  // The cleaned text and the number are checked apart because cleaning does not validate:
  // "20-1234567A-6" still loses its hyphens, and only the conversion refuses it.
  struct Caso {
    const char* texto;
    const char* limpio;
    int64_t numero;
  };
  // Removing hyphens and blanks wherever they stand is all the cleaning done; a dot or a tab stays
  // and makes the conversion fail. A leading plus sign also stays in the text, yet the conversion
  // accepts it. Empty text and numbers too large for int64_t give kCUITInvalido, not 0.
  const Caso casos[] = {
      {"20-12345678-6", "20123456786", 20123456786LL},
      {"20 - 12345678 - 6", "20123456786", 20123456786LL},
      {" 30-71234567-1 ", "30712345671", 30712345671LL},
      {"--", "", kCUITInvalido},
      {"", "", kCUITInvalido},
      {"20-1234567A-6", "201234567A6", kCUITInvalido},
      {"20.12345678.6", "20.12345678.6", kCUITInvalido},
      {"20\t12345678", "20\t12345678", kCUITInvalido},       // only '-' and ' ' are removed
      {"99999999999999999999", "99999999999999999999", kCUITInvalido},  // beyond 64 bits
      {"+20123456786", "+20123456786", 20123456786LL},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(QuitarGuionesYEspacios(QString::fromUtf8(c.texto)), QString::fromUtf8(c.limpio)) << c.texto;
    EXPECT_EQ(CUITANumero(QString::fromUtf8(c.texto)), c.numero) << c.texto;
  }
  // The company versions take no argument and read sCUIT at the time of the call, so each
  // assignment shows in the next result.
  sCUIT = QStringLiteral("20-12345678-6");
  EXPECT_EQ(CUITEmpresaSinGuiones(), "20123456786");
  EXPECT_EQ(CUITEmpresaNumero(), 20123456786LL);
  sCUIT.clear();
  EXPECT_EQ(CUITEmpresaNumero(), kCUITInvalido);
}

TEST(ValidarCUIT, FormasYDigitoVerificador) {
  struct Caso {
    const char* texto;
    bool valido;
  };
  // The first ten digits are weighted 5,4,3,2,7,6,5,4,3,2. For 2012345678 that is
  // 10+0+3+4+21+24+25+24+21+16 = 148; 148 mod 11 is 5, and 11-5 gives 6. Remainder 0 gives 0 and
  // remainder 1 gives 9. Two shapes pass: eleven digits, or hyphens after the second and tenth
  // digits. Unlike CUITANumero, nothing is trimmed first, so a blank at either end is refused.
  const Caso casos[] = {
      {"20123456786", true},     // sum 148, remainder 5, check digit 6
      {"20-12345678-6", true},   // the same number with its hyphens
      {"20123456785", false},
      {"20-12345678-5", false},
      {"20000200000", true},     // remainder 0: check digit 0
      {"20000200001", false},
      {"20000000019", true},     // remainder 1: check digit 9
      {"20-00000001-9", true},
      {"20000000010", false},
      {"20000000001", true},     // remainder 10: check digit 1
      {"2012345678 ", false},    // eleven characters, the last a blank
      {" 2012345678", false},
      {"20.12345678.6", false},  // dots in place of the hyphens
      {"20-1234567-86", false},  // hyphens elsewhere
      {"2012345678-6", false},   // twelve characters
      {"201-2345678-6", false},
      {"20A23456786", false},
      {"20-1234567A-6", false},
      {"", false},
      {"2012345678", false},
      {"201234567860", false},
      {"2012345678٦", false},    // a digit of another script
  };
  for (const Caso& c : casos) EXPECT_EQ(ValidarCUIT(QString::fromUtf8(c.texto)), c.valido) << c.texto;
}

// --- Country labels -----------------------------------------------------------------------------

TEST_F(FiscalPuro, EtiquetasDelPaisDeLaEmpresa) {
  struct Caso {
    const char* pais;
    const char* tributaria;
    const char* documento;
  };
  // Outer blanks and case are ignored, also for the accented letters in "ESPAÑA", and "Perú"
  // matches with or without its accent. An unlisted or empty country falls back to CUIT and DNI.
  // Mexico is the one row here whose identity document is not DNI.
  const Caso casos[] = {
      {" Argentina ", "CUIT", "DNI"}, {"ARGENTINA", "CUIT", "DNI"}, {"Bolivia", "NIT", "DNI"},
      {"chile", "RUT", "DNI"},        {"Colombia", "NIT", "DNI"},   {"Ecuador", "RUC", "DNI"},
      {"España", "CIF", "DNI"},       {"ESPAÑA", "CIF", "DNI"},     {"Mexico", "RFC/CURP", "INE"},
      {"Panama", "RUC", "DNI"},       {"Paraguay", "RUC", "DNI"},   {"Perú", "RUC", "DNI"},
      {"peru", "RUC", "DNI"},         {"Uruguay", "RUT", "DNI"},    {"Venezuela", "RIF", "DNI"},
      {"Brasil", "CUIT", "DNI"},      {"", "CUIT", "DNI"},
  };
  for (const Caso& c : casos) {
    // Both label functions read this global, so it must be set before they are called.
    sPais = QString::fromUtf8(c.pais);
    EXPECT_EQ(NombreIdentificacionTributaria(), c.tributaria) << c.pais;
    EXPECT_EQ(NombreDocumentoIdentidad(), c.documento) << c.pais;
  }
}

TEST(NombreIdentificacionTributariaPais, ComparaElNombreExacto) {
  struct Caso {
    const char* pais;
    const char* esperado;
  };
  // This variant takes the country as an argument and compares it as written, so it is not
  // interchangeable with NombreIdentificacionTributaria. "Peru" without its accent gives CUIT here
  // and RUC there; "Panama" also differs. Only the exact "Argentina" gets the dotted form, while
  // "argentina" drops to the plain default.
  const Caso casos[] = {
      {"Argentina", "C.U.I.T."}, {"argentina", "CUIT"}, {" Argentina", "CUIT"}, {"Bolivia", "NIT"},
      {"Colombia", "NIT"},       {"Chile", "RUT"},      {"Uruguay", "RUT"},     {"Ecuador", "RUC"},
      {"Paraguay", "RUC"},       {"Perú", "RUC"},       {"Peru", "CUIT"},       {"Venezuela", "RIF"},
      {"Panama", "CUIT"},        {"", "CUIT"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(NombreIdentificacionTributariaPais(QString::fromUtf8(c.pais)), c.esperado) << c.pais;
}

TEST_F(FiscalPuro, EsResponsableInscriptoPorCondicionOPais) {
  struct Caso {
    const char* pais;
    const char* condicion;
    bool esperado;
  };
  // Either side is enough. For Argentina the condition decides, without regard to case, and "IVA
  // Inscripto" counts too. For Panama the country alone gives true, after trimming and ignoring
  // case, even with an empty condition.
  const Caso casos[] = {
      {"Argentina", "Responsable Inscripto", true},
      {"Argentina", "responsable inscripto", true},
      {"Argentina", "IVA Inscripto", true},
      {"Argentina", "Monotributo", false},
      {"Argentina", "Consumidor Final", false},
      {"Argentina", "", false},
      {" PANAMA ", "Monotributo", true},
      {"Panama", "", true},
  };
  for (const Caso& c : casos) {
    sPais = QString::fromUtf8(c.pais);
    EXPECT_EQ(EsResponsableInscripto(QString::fromUtf8(c.condicion)), c.esperado) << c.pais << " / " << c.condicion;
  }
}

// --- Cash box -----------------------------------------------------------------------------------

TEST_F(Fiscal, AbrirCajaEscribeLaFilaDelPuntoDeVenta) {
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE Cajas (id TEXT, idPV INTEGER, fInicio TEXT, fCierre TEXT, rSaldoInicial REAL, "
           "rEntradas REAL, rSalidas REAL, rSaldoFinal REAL, sOperadorApertura TEXT, sOperadorCierre TEXT)");
  idPV = 7;
  // The apostrophe would break an SQL text built without quoting; the name must come back from the
  // row unchanged.
  UsuarioLogin = QStringLiteral("o'brien@prueba");
  // The instant is fixed as 10:30 UTC but handed over in local time. The row must still hold 10:30
  // with a Z, so on a machine outside UTC the test also proves the conversion back.
  TRelojFijo reloj(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0), Qt::UTC).toLocalTime());

  // DesdeBruto takes ten-thousandths: 15005000 / 10000 = 1500.5.
  const QString id = AbrirCaja(Currency::DesdeBruto(15005000));  // 1500.50
  // Eight, four, four, four and twelve lower-case hexadecimal digits, with no braces around them.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$")).match(id).hasMatch())
      << id.toStdString();

  TQuerySQL q;
  q.Database = ConexionGlobal;
  // Nullness is asked in SQL, where IS NULL yields 1 or 0, so a 1 below means the column is NULL.
  // The opening balance is formatted to four decimals by the database and compared as text, not as
  // a floating-point number.
  q.SQL = QStringLiteral(
      "SELECT id, idPV, fInicio, fCierre IS NULL, printf('%.4f', rSaldoInicial), rEntradas, rSalidas IS NULL, "
      "rSaldoFinal IS NULL, sOperadorApertura, sOperadorCierre IS NULL FROM Cajas");
  q.Open();
  // An ASSERT, because the checks that follow read a row and mean nothing without one.
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.Fields(0).AsString(), id);
  EXPECT_EQ(q.Fields(1).AsInteger(), 7);
  EXPECT_EQ(q.Fields(2).AsString(), "2024-03-15T10:30:00.000Z");
  EXPECT_EQ(q.Fields(3).AsInteger(), 1);
  EXPECT_EQ(q.Fields(4).AsString(), "1500.5000");
  // A new box reads zero for entries, while exits, final balance, closing date and closing
  // operator must be NULL.
  EXPECT_EQ(q.Fields(5).AsInteger(), 0);
  EXPECT_EQ(q.Fields(6).AsInteger(), 1);
  EXPECT_EQ(q.Fields(7).AsInteger(), 1);
  EXPECT_EQ(q.Fields(8).AsString(), "o'brien@prueba");
  EXPECT_EQ(q.Fields(9).AsInteger(), 1);

  // Each opening is a row of its own.
  EXPECT_NE(AbrirCaja(Currency()), id);
}

TEST_F(Fiscal, AbrirCajaSinTablaLanzaElErrorDeLaBase) {
  AbrirBaseGlobal();
  try {
    AbrirCaja(Currency(100));
    // FAIL records the failure and returns from the test, so a call that does not throw cannot
    // slip through to the handler.
    FAIL() << "sin la tabla Cajas debía fallar";
  } catch (const Excepcion& e) {
    // Looks just for the table name, leaving the rest of the database's wording free to change.
    EXPECT_TRUE(e.Mensaje().contains(QStringLiteral("Cajas"))) << e.Mensaje().toStdString();
  }
}

// --- Encoders -----------------------------------------------------------------------------------

TEST(CalcularDigitoEAN, PesosTresYUnoDesdeLaDerecha) {
  struct Caso {
    const char* codigo;
    const char* digito;
  };
  // Digits are weighted 3,1,3,1 from the right, and the result is 10 minus the last digit of the
  // sum, or 0 when that digit is 0. For "10" the sum is 0*3 + 1*1 = 1, giving 9. Text with
  // anything but digits gives "11", which no single check digit can equal; empty text counts as
  // sum 0.
  const Caso casos[] = {
      {"779123456789", "8"},  // weighted sum 132
      {"", "0"},
      {"0000000", "0"},
      {"5", "5"},             // 15: r 5
      {"1", "7"},             // 3: r 3
      {"10", "9"},            // 1 + 0: r 1
      {"2012345012501", "8"}, // thirteen digits: the weights still start with 3 on the right
      {"77912345678a", "11"},
      {"7791 2345678", "11"},
      {"-1", "11"},
  };
  for (const Caso& c : casos) EXPECT_EQ(CalcularDigitoEAN(QString::fromUtf8(c.codigo)), c.digito) << c.codigo;
}

TEST(NumeroACerosIzquierda, MascaraDeCerosYCorte) {
  struct Caso {
    int n;
    double valor;
    const char* esperado;
  };
  // The value is rounded to a whole number with halves up in size (2.5 gives 3), padded with zeros
  // to n digits and then cut to its first n characters. The sign is not counted in the padding:
  // -42 with n 4 becomes "-0042" and is cut to "-004". A number that is too long loses its last
  // digits, so 123456 with n 4 gives "1234". A value that rounds to zero carries no sign.
  const Caso casos[] = {
      {5, 42, "00042"},    {4, 123456, "1234"}, {4, 1234, "1234"}, {3, 0, "000"},
      {5, 12.5, "00013"},  {5, 12.49, "00012"}, {5, 2.5, "00003"}, {4, -42, "-004"},
      {6, -42, "-00004"},  {4, -0.4, "0000"},   {0, 42, ""},       {2, 1e20, "10"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(NumeroACerosIzquierda(c.n, c.valor), c.esperado) << c.n << " " << c.valor;
}

TEST(TextoAFijoMayusculas, MayusculasASCIIYAnchoExacto) {
  struct Caso {
    const char* texto;
    int n;
    const char* esperado;
  };
  // Width is counted in characters after conversion: short texts get blanks on the right and long
  // ones are cut. Accented letters become their base letter and other symbols a '?', one for one,
  // so "Ñandú Café" fills exactly 10 places.
  const Caso casos[] = {
      {"Pan Dulce", 12, "PAN DULCE   "},
      {"Pan Dulce", 3, "PAN"},
      {"Pan Dulce", 9, "PAN DULCE"},
      {"", 4, "    "},
      {"Ñandú Café", 10, "NANDU CAFE"},
      {"Jamón 1€", 8, "JAMON 1?"},
      {"Pan", 0, ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(TextoAFijoMayusculas(QString::fromUtf8(c.texto), c.n), c.esperado) << c.texto << " " << c.n;
  // Without the upper-casing step, case is kept. The emoji takes two QString units but must give a
  // single '?', and the tab passes through.
  EXPECT_EQ(TextoAASCII(QString::fromUtf8("año ½ 😀\t")), "ano ? ?\t");
}

TEST(ChecksumsBalanza, CaracteresDelByteBajoYXOR) {
  struct Caso {
    const char* nombre;
    // The three routines share this signature, which lets one table drive them all.
    QByteArray (*rutina)(const QByteArray&);
    QByteArray entrada;
    QByteArray esperado;
  };
  // For the two sum routines, S is 2 plus the bytes counted, and each half of its low byte is
  // added to 0x30 to make a character. "~~~~" gives 4*0x7E + 2 = 0x1FA, so F becomes '?' and A
  // becomes ':'. The "tipo" routine leaves the first byte out unless it is A to N, and a lone "N"
  // adds nothing either. The XOR routine appends one raw byte, which may be zero, hence the
  // explicit lengths.
  const Caso casos[] = {
      {"suma", AgregarChecksumBalanza, "~~~~", "~~~~?:"},        // S 0x1FA: low byte FA
      {"suma", AgregarChecksumBalanza, "", "02"},                // S 2
      {"suma", AgregarChecksumBalanza, "A~~~", "A~~~;="},        // S 0x1BD
      {"tipo", AgregarChecksumBalanzaTipo, "A~~~", "A~~~;="},    // the type letter counts
      {"tipo", AgregarChecksumBalanzaTipo, "N~~~", "N~~~<:"},    // S 0x1CA
      {"tipo", AgregarChecksumBalanzaTipo, "O~~~", "O~~~7<"},    // not A to N: S 0x17C
      {"tipo", AgregarChecksumBalanzaTipo, "~~~~", "~~~~7<"},
      {"tipo", AgregarChecksumBalanzaTipo, "a~~~", "a~~~7<"},    // lower case does not count
      {"tipo", AgregarChecksumBalanzaTipo, "N", "N02"},
      {"xor", AgregarChecksumXOR, QByteArray("\x14\x17"), QByteArray("\x14\x17\x03")},
      {"xor", AgregarChecksumXOR, QByteArray(), QByteArray(1, '\0')},
      {"xor", AgregarChecksumXOR, "AA", QByteArray("AA\0", 3)},
      {"suma", AgregarChecksumBalanza, QByteArray("\xff\xff"), QByteArray("\xff\xff") + "00"}, // S 0x200
  };
  for (const Caso& c : casos) EXPECT_EQ(c.rutina(c.entrada), c.esperado) << c.nombre << " " << c.entrada.toHex().data();
}

TEST(HexATexto, UnBytePorPar) {
  struct Caso {
    const char* texto;
    QByteArray esperado;
  };
  // A pair with a bad digit gives a zero byte and keeps its place, and a blank is not skipped: "41
  // 2" is 41 and then a bad pair. A last digit without a partner is dropped. The literal is split
  // before "A" because \x00A would be read as the single byte 0x0A.
  const Caso casos[] = {
      {"414243", "ABC"},
      {"6162", "ab"},
      {"fF00", QByteArray("\xff\x00", 2)},
      {"4G41", QByteArray("\x00" "A", 2)},
      {"41 2", QByteArray("A\x00", 2)},
      {"414", "A"},
      {"", ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(HexATexto(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}
