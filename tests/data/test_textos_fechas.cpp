// Date-time texts: the UTC ISO-8601 texts at dates of other daylight-saving periods, the readers,
// the display forms and names, the relative-time phrase and Base64 of streams.
#include "data/globales.h"

#include <QBuffer>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <ctime>

namespace {

// Puts the process in a time zone for one test and gives the previous one back.
class TZonaHoraria {
public:
  // Keeps both the value and whether it existed, because qgetenv gives an empty array for an unset
  // variable as well as for an empty one. tzset makes the C library read the new zone. The
  // variable belongs to the whole process, so two of these objects must not overlap in different
  // threads.
  explicit TZonaHoraria(const char* zona) : m_anterior(qgetenv("TZ")), m_habia(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", zona);
    tzset();
  }
  // Runs on leaving the block, also after a failed ASSERT or an exception, so the zone does not
  // leak into the next test.
  ~TZonaHoraria() {
    if (m_habia)
      qputenv("TZ", m_anterior);
    else
      qunsetenv("TZ");
    tzset();
  }

private:
  QByteArray m_anterior;
  bool m_habia;
};

TFechaHora F(int a, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return TFechaHora::Desde(a, m, d, h, mi, s, ms);
}

QString Texto(TFechaHora f) { return f.AQDateTime().toString(Qt::ISODateWithMs); }

class TextosFechas : public ::testing::Test {
protected:
  // The separators are global, and a test that changes them would alter the texts of those that
  // follow.
  void TearDown() override { RestablecerSeparadoresRegionales(); }
};

}  // namespace

// The offset has to be that of the date converted, not today's: 10:00 becomes 13:00Z in 2024
// (UTC-3) but 12:00Z in January 2008 (UTC-2). The two days of March 2009 lie on either side of the
// change.
TEST_F(TextosFechas, UTCConElDesfaseEnVigorEnEsaFecha) {
  TZonaHoraria zona("America/Argentina/Buenos_Aires");
  const struct {
    TFechaHora local;
    const char* utc;
  } casos[] = {
      {F(2024, 3, 1, 10, 0, 0, 0), "2024-03-01T13:00:00.000Z"},
      {F(2023, 12, 31, 22, 30, 15, 7), "2024-01-01T01:30:15.007Z"},  // across the year end
      {F(2008, 1, 15, 10, 0, 0, 123), "2008-01-15T12:00:00.123Z"},  // summer time then: UTC-2
      {F(2009, 3, 14, 20, 0), "2009-03-14T22:00:00.000Z"},          // its last evening
      {F(2009, 3, 15, 12, 0), "2009-03-15T15:00:00.000Z"},          // and the day after: UTC-3
  };
  for (const auto& c : casos) {
    EXPECT_EQ(FechaAISOUTC(c.local), c.utc) << Texto(c.local).toStdString();
    EXPECT_EQ(FechaLocalAISOUTC(c.local), c.utc);
    EXPECT_EQ(FechaAISOUTCSQL(c.local), QStringLiteral("'%1'").arg(c.utc));
    // And back: the same local moment.
    EXPECT_EQ(ISOAFecha(c.utc), c.local) << c.utc;
    // Reading the digits without a zone and then converting them must give the same moment as the
    // direct reader.
    EXPECT_EQ(UTCALocal(ISOAFechaSinZona(c.utc)), c.local) << c.utc;
  }
  // The target offset is fixed: 10:00 local is 13:00Z and so 08:00 at -05:00. The 999 ms are
  // dropped, not rounded up. In 2008, 01:00 local is 03:00Z, which falls on the previous day.
  EXPECT_EQ(FechaAISOGMTMenos5(F(2024, 3, 1, 10, 0, 0, 999)), "2024-03-01T08:00:00-05:00");
  EXPECT_EQ(FechaAISOGMTMenos5(F(2008, 1, 15, 1, 0)), "2008-01-14T22:00:00-05:00");
}

TEST_F(TextosFechas, HusosDeMinutosYFueraDeRango) {
  {
    TZonaHoraria zona("Asia/Kathmandu");  // UTC+5:45
    EXPECT_EQ(FechaAISOUTC(F(2024, 3, 1, 10, 0)), "2024-03-01T04:15:00.000Z");
    EXPECT_EQ(ISOAFecha("2024-03-01T04:15:00.000Z"), F(2024, 3, 1, 10, 0));
  }
  {
    TZonaHoraria zona("Pacific/Kiritimati");  // UTC+14
    // The unary plus turns both lambdas into the same type of function pointer, without which the
    // list could not hold them. At UTC+14 both conversions raise, while the ISOAFecha reader below
    // answers with a null date.
    for (auto llamada : {+[] { FechaAISOUTC(F(2024, 3, 1, 10, 0)); }, +[] { UTCALocal(F(2024, 3, 1, 10, 0)); }}) {
      try {
        llamada();
        ADD_FAILURE() << "sin excepción";
      } catch (const Excepcion& e) {
        EXPECT_EQ(e.Mensaje(), "No se puede determinar huso horario");
      }
    }
    EXPECT_TRUE(ISOAFecha("2024-03-01T04:15:00.000Z").EsNula());
  }
  {
    TZonaHoraria zona("UTC");
    EXPECT_EQ(FechaAISOUTC(F(2024, 2, 29, 23, 59, 59, 999)), "2024-02-29T23:59:59.999Z");
  }
}

// An explicit offset is taken off to reach UTC: 14:30 at +01:30 is 13:00Z, and 10:00 at -03:00 is
// the same moment. A text with no zone is read as UTC.
TEST_F(TextosFechas, ISOConZonaEnTodasSusFormas) {
  // Computed in whichever zone the run has; the same local moment from every form.
  const TFechaHora esperado = UTCALocal(F(2024, 3, 1, 13, 0));
  EXPECT_EQ(ISOConZonaAFecha("2024-03-01T10:00:00-03:00"), esperado);
  EXPECT_EQ(ISOConZonaAFecha("2024-03-01T13:00:00.000Z"), esperado);
  EXPECT_EQ(ISOConZonaAFecha("2024-03-01T13:00:00"), esperado);
  EXPECT_EQ(ISOConZonaAFecha("2024-03-01T14:30:00+01:30"), esperado);
  EXPECT_EQ(ISOConZonaAFecha("2024-03-01T13:00:00.250Z"), esperado.SumarMs(250));
  EXPECT_EQ(ISOConZonaAFecha("2024-02-29T23:00:00-03:00"), UTCALocal(F(2024, 3, 1, 2, 0)));  // leap day end

  try {
    ISOConZonaAFecha("2024-03-01 10:00");
    ADD_FAILURE() << "sin excepción";
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), "Formato ISO inválido: falta separador T");
  }
  // One defect per text: letters in the hour, no date, month 13, 30 February, hour 25 and letters
  // in the offset. All must raise; a date silently carried over to the next month would be wrong.
  for (const char* malo : {"2024-03-01Txx:00:00Z", "T10:00:00Z", "2024-13-01T10:00:00Z", "2024-02-30T10:00:00Z",
                           "2024-03-01T25:00:00Z", "2024-03-01T10:00:00-0x:00"})
    EXPECT_THROW(ISOConZonaAFecha(malo), Excepcion) << malo;
}

TEST_F(TextosFechas, TextosCortosDesdeISO) {
  TZonaHoraria zona("America/Argentina/Buenos_Aires");
  // The third separator goes between the parts of the date and the fourth between those of the
  // time. FormatearFechaHora obeys both, while the short texts keep the colon in the time even
  // with a point set here.
  EstablecerSeparadoresRegionales({QLatin1Char(','), QLatin1Char('.'), QLatin1Char('-'), QLatin1Char('.')});
  EXPECT_EQ(ISOATextoFechaHoraSinDesfase("2024-03-01T13:05:09.000Z"), "01-03-24 10:05:09");
  // 22:05:09Z is 19:05:09 local, and five hours more pass midnight into the 2nd.
  EXPECT_EQ(FormatearFechaISOMas5("2024-03-01T22:05:09.000Z"), "02-03-24 00:05:09");
  EXPECT_THROW(ISOATextoFechaHoraSinDesfase("basura"), Excepcion);
  EXPECT_EQ(FormatearFechaHora(F(2024, 1, 5, 9, 7, 3)), "05-01-2024 09.07.03");
  EstablecerSeparadoresRegionales({QLatin1Char('.'), QLatin1Char(','), QLatin1Char('/'), QLatin1Char(':')});
  EXPECT_EQ(FormatearFechaHora(F(2023, 12, 31, 23, 59, 59, 999)), "31/12/2023 23:59:59");
}

TEST_F(TextosFechas, LectoresConPatron) {
  TZonaHoraria zona("America/Argentina/Buenos_Aires");
  // The digits are kept as they are, with T or a space and with or without the Z; no offset is
  // applied.
  EXPECT_EQ(ISOAFechaSinZona("2024-03-01T13:00:00.250Z"), F(2024, 3, 1, 13, 0, 0, 250));
  EXPECT_EQ(ISOAFechaSinZona("2024-03-01 13:00:00.250"), F(2024, 3, 1, 13, 0, 0, 250));
  // Here the final Z does not mean UTC: the digits are taken as local time, so 10:00 becomes
  // 13:00Z.
  EXPECT_EQ(TextoFechaAISOUTC("2024-03-01T10:00:00Z"), "2024-03-01T13:00:00.000Z");
  EXPECT_EQ(TextoFechaAISOUTC("2008-01-15 10:00:00"), "2008-01-15T12:00:00.000Z");

  // Both readers reject the same texts, one with a null date and the other with an exception. The
  // milliseconds are required, so a text ending in :00Z fails here, though TextoFechaAISOUTC
  // accepts it.
  for (const char* malo : {"", "2024-03-01", "2024/03/01T13:00:00.000Z", "2024-03-01T13:00:00Z", "2024-02-30T13:00:00.000Z",
                           "2024-03-01T13:0a:00.000Z"}) {
    EXPECT_TRUE(ISOAFecha(malo).EsNula()) << malo;
    EXPECT_THROW(ISOAFechaSinZona(malo), Excepcion) << malo;
  }
  EXPECT_THROW(TextoFechaAISOUTC("2024-03-01"), Excepcion);
}

TEST_F(TextosFechas, NombresYFechaEnLetras) {
  EXPECT_EQ(FechaEnLetras(F(2024, 1, 5)), "Viernes, 5 de Enero");
  EXPECT_EQ(FechaEnLetras(F(2024, 12, 31, 23, 59)), "Martes, 31 de Diciembre");
  const char* dias[] = {"Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado"};
  // 7 January 2024 was a Sunday, so i runs through the week in the order of the array.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(NombreDiaSemana(F(2024, 1, 7 + i)), QString::fromUtf8(dias[i]));
  EXPECT_EQ(NombreMes(F(2024, 9, 1)), "Septiembre");
  EXPECT_EQ(BoolATF(true), "T");
  EXPECT_EQ(BoolATF(false), "F");
}

// Units are whole and truncated: 119 s is one minute, 59 days are one month and 60 are two, 800
// days are two years. A negative difference gives "hace", a positive one "en", and zero counts as
// past.
TEST_F(TextosFechas, TiempoRelativo) {
  const TFechaHora ahora = F(2024, 3, 1, 12, 0);
  const int64_t dia = 86400;
  const struct {
    int64_t segundos;  // from now to the moment
    const char* texto;
  } casos[] = {
      {0, "hace unos segundos"},      {-45, "hace unos segundos"}, {59, "en unos segundos"},
      {-90, "hace un minuto"},        {-119, "hace un minuto"},    {-120, "hace 2 minutos"},
      {-3600, "hace una hora"},       {-7259, "hace 2 horas"},     {dia, "en un día"},
      {-3 * dia, "hace 3 días"},      {-59 * dia, "hace un mes"},  {-60 * dia, "hace 2 meses"},
      {400 * dia, "en un año"},       {-800 * dia, "hace 2 años"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(TiempoRelativo(ahora.SumarSegundos(c.segundos), ahora), QString::fromUtf8(c.texto)) << c.segundos;
  // 59999 ms are 59 whole seconds; rounding to 60 would say "hace un minuto".
  EXPECT_EQ(TiempoRelativo(ahora.SumarMs(-59999), ahora), "hace unos segundos");  // whole seconds, truncated
}

TEST_F(TextosFechas, Base64DeStreams) {
  QBuffer origen;
  origen.setData("hola mundo");
  ASSERT_TRUE(origen.open(QIODevice::ReadOnly));
  // Encoding starts at the current position of the stream, not at its beginning, so the first two
  // letters are left out.
  origen.seek(2);
  EXPECT_EQ(StreamABase64(origen), QString::fromLatin1(QByteArray("la mundo").toBase64()));

  // The length is given because the first byte is zero and would otherwise end the text at once.
  const QByteArray binario("\x00\xff\x10 bytes\r\n", 10);
  const QString b64 = QString::fromLatin1(binario.toBase64());
  {
    QBuffer destino;
    destino.open(QIODevice::WriteOnly);
    EXPECT_TRUE(Base64AStream(b64, destino, true));
    EXPECT_EQ(destino.data(), binario);
  }
  // Lenient decoding skips what is outside the alphabet; strict raises on it.
  const QString conSaltos = b64.left(4) + "\r\n" + b64.mid(4);
  {
    QBuffer destino;
    destino.open(QIODevice::WriteOnly);
    EXPECT_TRUE(Base64AStream(conSaltos, destino, false));
    EXPECT_EQ(destino.data(), binario);
  }
  // A line break, a character after the padding and a sign outside the alphabet must all raise in
  // strict mode, and the destination must stay empty, with no partial output from the valid
  // beginning.
  for (const QString& malo : {conSaltos, QStringLiteral("aG9sYQ=x"), QStringLiteral("a*G9s")}) {
    QBuffer destino;
    destino.open(QIODevice::WriteOnly);
    EXPECT_THROW(Base64AStream(malo, destino, true), Excepcion) << malo.toStdString();
    EXPECT_TRUE(destino.data().isEmpty());
  }
  // A destination that cannot be written is a failure, not a success.
  QBuffer soloLectura;
  // The Base64 text is valid, so the false result can come just from the write, which a buffer
  // opened for reading refuses.
  soloLectura.setData("x");
  soloLectura.open(QIODevice::ReadOnly);
  EXPECT_FALSE(Base64AStream(QStringLiteral("aG9sYQ=="), soloLectura, false));
}
