// The Systel Cuora Max's messages and PLU record, built without a scale.
#include "scales/uSystel.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Latin-1 maps each byte to one character, so offsets into a record and offsets into the string
// are the same.
QString L(const QByteArray& b) { return QString::fromLatin1(b); }

// A message is the start byte 0x14, the command, the data and a check byte that is the XOR of
// everything before it. With no data the opening command gives 0x14 ^ 0x17 = 0x03.
TEST(MensajeSystel, LlevaInicioComandoDatosYXor) {
  EXPECT_EQ(MensajeSystel(kSystelApertura), QByteArray("\x14\x17\x03"));
  const QByteArray m = MensajeSystel(kSystelCodigoPrecio, "20");
  ASSERT_EQ(m.size(), 6);
  // This command goes out as two bytes, 0x08 and P, so the data starts at the fourth byte. The
  // check byte runs 0x14 ^ 0x08 = 0x1C, then 0x4C, 0x7E and finally 0x4E.
  EXPECT_EQ(m.left(5), QByteArray("\x14\x08P20"));
  EXPECT_EQ(m.back(), char(0x14 ^ 0x08 ^ 'P' ^ '2' ^ '0'));
}

TEST(MensajeSystel, PatronDeCodigoDeBarrasPorFormato) {
  struct Caso {
    int Formato;
    const char* Importe;
    const char* Peso;
  };
  // The format sets both the split and the total length: format 3 is five P and six more, eleven
  // in all. A number outside 1 to 6 gives an empty pattern, not a default one.
  const Caso casos[] = {{1, "PPPPPIIIII", "PPPPPCCCCC"},
                        {2, "PPPPIIIIII", "PPPPCCCCCC"},
                        {3, "PPPPPIIIIII", "PPPPPCCCCCC"},
                        {4, "PPPPPIIIIIII", "PPPPPCCCCCCC"},
                        {5, "PPPIIIIIII", "PPPCCCCCCC"},
                        {6, "PPPPPPIIIII", "PPPPPPCCCCC"},
                        {7, "", ""},
                        {0, "", ""},
                        {-1, "", ""}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Formato);
    EXPECT_EQ(PatronCodigoBarrasSystel(0, c.Formato), QString::fromLatin1(c.Importe));
    EXPECT_EQ(PatronCodigoBarrasSystel(1, c.Formato), QString::fromLatin1(c.Peso));
    // The first argument picks the letter: 0 gives I, while 1 and a value as far off as 5 both
    // give C.
    EXPECT_EQ(PatronCodigoBarrasSystel(5, c.Formato), QString::fromLatin1(c.Peso));
  }
}

TEST(MensajeSystel, PatronDeSumaCompletaDiezCaracteres) {
  // The fill is ten minus the prefix length, so five characters get five I. A prefix of ten or
  // more comes back whole, without a cut.
  EXPECT_EQ(PatronSumaSystel(u"99998"_s), u"99998IIIII"_s);
  EXPECT_EQ(PatronSumaSystel(QString()), u"IIIIIIIIII"_s);
  EXPECT_EQ(PatronSumaSystel(u"1234567890"_s), u"1234567890"_s);
  EXPECT_EQ(PatronSumaSystel(u"123456789012"_s), u"123456789012"_s);
}

TEST(MensajeSystel, DatosDeConfiguracion) {
  // Text is upper-cased, loses its accents and is padded to a fixed width: the 13 characters of
  // the name get five blanks, so the address starts at offset 18.
  EXPECT_EQ(L(DatosEmpresaSystel(u"Almacén Ñandú"_s, u"Av. Siempreviva 742"_s)),
            u"ALMACEN NANDU     AV. SIEMPREVIVA 742               "_s);
  const QByteArray tienda = DatosTextoTiendaSystel(u"Almacén"_s, u"Ofertas"_s);
  EXPECT_EQ(tienda.size(), 100);
  EXPECT_EQ(L(tienda).trimmed(), u"ALMACEN [OFERTAS]"_s);
  // The price code keeps the prefix as stored; the other two cut or pad it to two characters.
  EXPECT_EQ(L(DatosCodigoPrecioSystel(u"2a1"_s, u"PPPPPIIIII"_s)), u"2a1PPPPPIIIII"_s);
  // Besides the cut to two characters, the prefix is upper-cased here: 2a1 becomes 2A.
  EXPECT_EQ(L(DatosCodigoDosSystel(u"2a1"_s, u"PPPPPIIIII"_s)), u"2APPPPPIIIII"_s);
  EXPECT_EQ(L(DatosCodigoDosSystel(u"2"_s, QString())), u"2 "_s);
  EXPECT_EQ(DatosDecimalesSystel(2), QByteArray("2"));
  EXPECT_EQ(L(DatosSeccionSystel()), u"01GENERAL           "_s);
  // The order is hour, minute, second, day, month, two-digit year. Every field has a different
  // value, so a swapped pair would show.
  EXPECT_EQ(DatosFechaHoraSystel(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))), QByteArray("050607040326"));
  EXPECT_EQ(DatosFechaHoraSystel(QDateTime(QDate(2031, 12, 25), QTime(23, 59, 58))), QByteArray("235958251231"));
}

TEST(MensajeSystel, NumeroDePLU) {
  struct Caso {
    QString Codigo;
    std::optional<qint64> Plu;
  };
  // The valid range is 0 to 8000, both ends included. Blanks around the number are ignored, but a
  // sign, a letter or an empty code gives no number at all, which callers must tell apart from PLU
  // 0.
  const Caso casos[] = {
      {u"8000"_s, 8000},       {u"8001"_s, std::nullopt}, {u" 42 "_s, 42},           {u"0"_s, 0},
      {u"-1"_s, std::nullopt}, {u"abc"_s, std::nullopt},  {QString(), std::nullopt}, {u"12a"_s, std::nullopt}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Codigo.toStdString());
    EXPECT_EQ(PluSystel(c.Codigo), c.Plu);
  }
}

// The record has fixed offsets and no separators, so one field of the wrong width shifts all that
// follow. The PLU appears twice, with four digits at 0 and with five at 34.
TEST(RegistroPLUSystel, CamposEnOrden) {
  TProductoSystel p;
  p.Plu = 8000;
  p.Nombre = u"Jamón cocido"_s;
  p.Precio = 12.34;
  p.Precio2 = 0;
  p.DiasVencimiento = 30;
  p.PorUnidad = false;
  const QByteArray r = RegistroPLUSystel(p, 2);
  ASSERT_EQ(r.size(), 155);
  EXPECT_EQ(L(r.left(4)), u"8000"_s);
  EXPECT_EQ(L(r.mid(4, 18)), u"JAMON COCIDO      "_s);
  // A second price of 0 takes the first.
  EXPECT_EQ(L(r.mid(22, 6)), u"001234"_s);
  EXPECT_EQ(L(r.mid(28, 6)), u"001234"_s);
  EXPECT_EQ(L(r.mid(34, 5)), u"08000"_s);
  EXPECT_EQ(L(r.mid(39, 2)), u"01"_s);
  EXPECT_EQ(L(r.mid(41, 4)), u"0030"_s);
  EXPECT_EQ(L(r.mid(45, 1)), u"P"_s);
  // The constant tail is 8 + 1 + 30 + 69 + 1 = 109 bytes, which with the 46 before it makes the
  // 155 checked above.
  EXPECT_EQ(r.mid(46), QByteArray(8, '0') + "N" + QByteArray(30, ' ') + QByteArray(69, '0') + "N");

  p.Precio2 = 10.5;
  p.PorUnidad = true;
  const QByteArray r2 = RegistroPLUSystel(p, 2);
  EXPECT_EQ(L(r2.mid(28, 6)), u"001050"_s);
  EXPECT_EQ(L(r2.mid(45, 1)), u"U"_s);
}

TEST(RegistroPLUSystel, PrecioPorDecimalesYVencimientoAcotado) {
  struct Caso {
    int Decimales;
    double Precio;
    int Dias;
    const char* PrecioTexto;
    const char* DiasTexto;
  };
  // Prices are scaled by the decimals and rounded: 12.34 with one decimal is 123.4, sent as
  // 000123. The value 0.125 is exact in binary, so 12.5 is a true half and must go up to 13. Days
  // are held between 0 and 9999.
  const Caso casos[] = {{2, 12.34, 12000, "001234", "9999"},
                        {1, 12.34, -5, "000123", "0000"},
                        {0, 12.34, 30, "000012", "0030"},
                        {2, 0.125, 9999, "000013", "9999"},
                        {2, 4567.89, 0, "456789", "0000"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Decimales);
    TProductoSystel p;
    p.Plu = 1;
    p.Precio = c.Precio;
    p.DiasVencimiento = c.Dias;
    const QByteArray r = RegistroPLUSystel(p, c.Decimales);
    EXPECT_EQ(r.mid(22, 6), QByteArray(c.PrecioTexto));
    EXPECT_EQ(r.mid(28, 6), QByteArray(c.PrecioTexto));
    EXPECT_EQ(r.mid(41, 4), QByteArray(c.DiasTexto));
  }
}

// Control bytes in a name, 0x7F included, become blanks before padding. The loop at the end also
// passes over the command, so it only suits one without low bytes; kSystelCodigoPrecio, with its
// 0x08, would fail it.
TEST(RegistroPLUSystel, UnNombreConBytesDeControlNoRompeElMensaje) {
  TProductoSystel p;
  p.Plu = 7;
  p.Nombre = QString::fromLatin1("Qu\x14so\x02\x19\x7F\x0A\x03");
  const QByteArray m = MensajeSystel(kSystelPLU, RegistroPLUSystel(p, 2));
  EXPECT_EQ(L(RegistroPLUSystel(p, 2).mid(4, 18)), u"QU SO             "_s);
  // Only the start byte and, maybe, the check byte may fall below the blank.
  for (qsizetype i = 1; i + 1 < m.size(); ++i) EXPECT_GE(uchar(m[i]), 0x20) << "byte " << i;
}

}  // namespace
