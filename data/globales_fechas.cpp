// Date-time texts: the UTC ISO-8601 texts of the cloud and the database, the display forms,
// Spanish day and month names, the relative-time phrase, and Base64 of streams.
#include "data/globales.h"

#include <QCoreApplication>
#include <QIODevice>

namespace {

// The offset from UTC (seconds east) in force at a local wall-clock moment, checked against the
// twelve-hour bound.
int DesfaseEnFecha(const QDateTime& local) {
  const int desfase = local.offsetFromUtc();
  // The bias has the opposite sign of the offset: UTC-5 is -18000 seconds and gives 300 minutes.
  // UTC+12 gives -720 and passes; UTC+13 gives -780 and raises.
  const int biasMinutos = -desfase / 60;
  if (biasMinutos < -12 * 60 || biasMinutos > 12 * 60)
    throw Excepcion(QStringLiteral("No se puede determinar huso horario"));
  return desfase;
}

// The UTC reading of a local moment, as a wall-clock value.
TFechaHora LocalAUTC(TFechaHora local) {
  // The offset counts seconds east, so it is subtracted: 08:00 at UTC-5 gains 18000 seconds and
  // becomes 13:00.
  return local.SumarSegundos(-DesfaseEnFecha(local.AQDateTime()));
}

// Pads to two digits and never cuts, so a longer number keeps all its digits.
QString Dos(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

// Writes the fields as they stand, with no zone mark. The caller must shift the moment first and
// append the matching "Z" or "-05:00".
QString TextoISO(TFechaHora f, bool conMilisegundos) {
  const QDate d = f.Fecha();
  const QTime t = f.Hora();
  QString r = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                                t.second());
  if (conMilisegundos) r += QString::asprintf(".%03d", t.msec());
  return r;
}

// Copy of a text from a 1-based position, as many characters as there are.
QString Copiar(const QString& s, qsizetype desde, qsizetype cantidad) {
  if (desde < 1) desde = 1;
  // A start beyond the end gives an empty text, which LeerEntero then rejects; that is how a text
  // that is too short is noticed.
  if (desde > s.size()) return QString();
  return s.mid(desde - 1, cantidad);
}

// A whole number: optional sign and decimal digits, nothing else.
int LeerEntero(const QString& s) {
  qsizetype i = 0;
  bool negativo = false;
  if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+'))) {
    negativo = s.at(i) == QLatin1Char('-');
    ++i;
  }
  // Nine digits at most keep the sum within an int, since 999999999 is below 2147483647. An empty
  // text or a lone sign is refused here too.
  if (i >= s.size() || s.size() - i > 9)
    throw Excepcion(QLatin1Char('\'') + s + QStringLiteral("' no es un valor entero válido"));
  int v = 0;
  for (; i < s.size(); ++i) {
    const QChar c = s.at(i);
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      throw Excepcion(QLatin1Char('\'') + s + QStringLiteral("' no es un valor entero válido"));
    v = v * 10 + (c.unicode() - u'0');
  }
  return negativo ? -v : v;
}

// Reads "yyyy-mm-dd?HH:nn:ss?" (or with ".zzz" after the seconds): fixed-width digit fields,
// '?' any one character; the last '?' may be missing and what follows it is not read.
TFechaHora LeerConPatron(const QString& texto, bool conMilisegundos) {
  const QString patron = conMilisegundos ? QStringLiteral("yyyy-mm-dd?HH:nn:ss.zzz?") : QStringLiteral("yyyy-mm-dd?HH:nn:ss?");
  const auto noEncaja = [&] {
    return Excepcion(QLatin1Char('\'') + texto + QStringLiteral("' no es una fecha y hora válida"));
  };
  // The last '?' is optional, so the shortest text accepted has 19 characters, or 23 with
  // milliseconds.
  if (texto.size() < patron.size() - 1) throw noEncaja();
  int campos[7] = {0, 0, 0, 0, 0, 0, 0};  // year, month, day, hour, minute, second, ms
  // The position of a letter here is its index in campos, so the order of both must match: 'm' is
  // the month (1) and 'n' the minute (4).
  const QString letras = QStringLiteral("ymdHnsz");
  for (qsizetype i = 0; i < patron.size() && i < texto.size(); ++i) {
    const QChar p = patron.at(i);
    const QChar c = texto.at(i);
    const qsizetype campo = letras.indexOf(p);
    if (campo >= 0) {
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) throw noEncaja();
      // The digits of a field build up one by one: "2024" passes through 2, 20 and 202 before
      // reaching 2024.
      campos[campo] = campos[campo] * 10 + (c.unicode() - u'0');
    } else if (p != QLatin1Char('?') && p != c) {
      throw noEncaja();
    }
  }
  return TFechaHora::Desde(campos[0], campos[1], campos[2], campos[3], campos[4], campos[5], campos[6]);
}

// Two-digit year and the regional date separator, but a fixed colon in the time: with '/' a moment
// reads 15/03/24 08:05:00.
QString TextoFechaCortaYHora(TFechaHora f) {
  const QChar s = SeparadorFecha();
  const QDate d = f.Fecha();
  const QTime t = f.Hora();
  return Dos(d.day()) + s + Dos(d.month()) + s + Dos(d.year() % 100) + QLatin1Char(' ') + Dos(t.hour()) +
         QLatin1Char(':') + Dos(t.minute()) + QLatin1Char(':') + Dos(t.second());
}

// The class name is the translation context, so it must match the one in the translation files. Qt
// gives back the source text when it finds no translation.
QString Traducir(const char* texto) { return QCoreApplication::translate("TiempoRelativo", texto); }

}  // namespace

// --- Local and UTC --------------------------------------------------------------------------------

QString FechaAISOUTC(TFechaHora fecha) { return TextoISO(LocalAUTC(fecha), true) + QLatin1Char('Z'); }

QString FechaLocalAISOUTC(TFechaHora fecha) { return FechaAISOUTC(fecha); }

// The quotes are part of the result; passing it through QuotedStr would quote it twice.
QString FechaAISOUTCSQL(TFechaHora fecha) { return QLatin1Char('\'') + FechaAISOUTC(fecha) + QLatin1Char('\''); }

// The result is at UTC-5 whatever the computer's own zone, because the moment goes to UTC first:
// 13:00 UTC is written as 08:00 with "-05:00".
QString FechaAISOGMTMenos5(TFechaHora fecha) {
  return TextoISO(LocalAUTC(fecha).SumarHoras(-5), false) + QStringLiteral("-05:00");
}

TFechaHora UTCALocal(TFechaHora utc) {
  const QDateTime local = QDateTime(utc.Fecha(), utc.Hora(), Qt::UTC).toLocalTime();
  // Called for its check alone: it raises when the local offset is beyond twelve hours, and the
  // value it returns is not needed.
  DesfaseEnFecha(local);
  return TFechaHora::Desde(local.date(), local.time());
}

// --- ISO-8601 texts -------------------------------------------------------------------------------

TFechaHora ISOConZonaAFecha(const QString& texto) {
  const qsizetype posT = texto.indexOf(QLatin1Char('T'));
  if (posT < 0) throw Excepcion(QStringLiteral("Formato ISO inválido: falta separador T"));
  const QString parteFecha = texto.left(posT);
  QString parteHora = texto.mid(posT + 1);
  // The fields are taken by position, 1-based: year at 1, month at 6, day at 9. The characters
  // between them are not looked at.
  const int anio = LeerEntero(Copiar(parteFecha, 1, 4));
  const int mes = LeerEntero(Copiar(parteFecha, 6, 2));
  const int dia = LeerEntero(Copiar(parteFecha, 9, 2));
  // The sign is searched for after the T, so the hyphens of the date cannot be taken for the start
  // of a zone.
  qsizetype posZona = parteHora.indexOf(QLatin1Char('-'));
  if (posZona < 0) posZona = parteHora.indexOf(QLatin1Char('+'));
  // Without a sign the text counts as UTC; a final "Z" falls into this case as well.
  int minutosZona = 0;
  if (posZona >= 0) {
    const QString zona = parteHora.mid(posZona);
    const int signo = zona.at(0) == QLatin1Char('-') ? -1 : 1;
    // The minutes start at position 5, past the colon: "-05:30" gives -(5 * 60 + 30) = -330.
    minutosZona = signo * (LeerEntero(Copiar(zona, 2, 2)) * 60 + LeerEntero(Copiar(zona, 5, 2)));
    parteHora = parteHora.left(posZona);
  }
  const int hora = LeerEntero(Copiar(parteHora, 1, 2));
  const int minuto = LeerEntero(Copiar(parteHora, 4, 2));
  const int segundo = LeerEntero(Copiar(parteHora, 7, 2));
  const qsizetype punto = parteHora.indexOf(QLatin1Char('.'));
  // Three characters at most, so the "Z" of ".123Z" is left out. No point means zero milliseconds.
  const int ms = punto >= 0 ? LeerEntero(parteHora.mid(punto + 1, 3)) : 0;
  // Taking the zone away gives UTC: 08:00 with "-05:00" is 08:00 plus 300 minutes, 13:00.
  // UTCALocal then moves it to the computer's zone.
  const TFechaHora utc = TFechaHora::Desde(anio, mes, dia, hora, minuto, segundo, ms).SumarMinutos(-minutosZona);
  return UTCALocal(utc);
}

QString ISOATextoFechaHoraSinDesfase(const QString& texto) { return TextoFechaCortaYHora(ISOConZonaAFecha(texto)); }

// The five hours are added after the conversion to local time, so the result also depends on the
// computer's zone.
QString FormatearFechaISOMas5(const QString& texto) {
  return TextoFechaCortaYHora(ISOConZonaAFecha(texto).SumarHoras(5));
}

// The text is read as local time: "2024-03-15 08:00:00" on a computer at UTC-5 gives
// "2024-03-15T13:00:00.000Z".
QString TextoFechaAISOUTC(const QString& texto) { return FechaAISOUTC(LeerConPatron(texto, false)); }

// Keeps the digits as written, with no shift between zones. The text must have milliseconds.
TFechaHora ISOAFechaSinZona(const QString& texto) { return LeerConPatron(texto, true); }

TFechaHora ISOAFecha(const QString& texto) {
  try {
    // The text is taken as UTC and must have milliseconds. Where ISOConZonaAFecha raises, a text
    // that does not fit gives a null date here, so callers have to test for it.
    return UTCALocal(LeerConPatron(texto, true));
  } catch (const std::exception&) {
    return TFechaHora();
  }
}

// --- Display forms and names ----------------------------------------------------------------------

QString FormatearFechaHora(TFechaHora fecha) {
  // The date and time separators are both regional, and the year keeps four digits, unlike
  // TextoFechaCortaYHora.
  const TSeparadoresRegionales s = SeparadoresRegionales();
  const QDate d = fecha.Fecha();
  const QTime t = fecha.Hora();
  return Dos(d.day()) + s.Fecha + Dos(d.month()) + s.Fecha + QString::number(d.year()).rightJustified(4, QLatin1Char('0')) +
         QLatin1Char(' ') + Dos(t.hour()) + s.Hora + Dos(t.minute()) + s.Hora + Dos(t.second());
}

QString NombreDiaSemana(TFechaHora fecha) {
  static const char16_t* const kDias[] = {u"Domingo", u"Lunes",   u"Martes", u"Miércoles",
                                          u"Jueves",  u"Viernes", u"Sábado"};
  // DiaDeLaSemana counts from 1, Sunday first, so one is taken away to index the list.
  return QString::fromUtf16(kDias[fecha.DiaDeLaSemana() - 1]);
}

QString NombreMes(TFechaHora fecha) {
  static const char16_t* const kMeses[] = {u"Enero", u"Febrero", u"Marzo",      u"Abril",   u"Mayo",      u"Junio",
                                           u"Julio", u"Agosto",  u"Septiembre", u"Octubre", u"Noviembre", u"Diciembre"};
  return QString::fromUtf16(kMeses[fecha.Mes() - 1]);
}

// For 15 March 2024 this gives "Viernes, 15 de Marzo".
QString FechaEnLetras(TFechaHora fecha) {
  return NombreDiaSemana(fecha) + QStringLiteral(", ") + QString::number(fecha.Dia()) + QStringLiteral(" de ") +
         NombreMes(fecha);
}

QString TiempoRelativo(TFechaHora fecha, TFechaHora ahora) {
  // Equal moments take the past form, "hace".
  const QString marco = fecha > ahora ? Traducir("en %s") : Traducir("hace %s");
  const int64_t s = std::abs(fecha.MsHasta(ahora)) / 1000;
  const int64_t minutos = s / 60;
  const int64_t horas = minutos / 60;
  const int64_t dias = horas / 24;
  // Months count as 30 days and years as 12 such months, 360 days, with fractions dropped: 45 days
  // is one month.
  const int64_t meses = dias / 30;
  const int64_t anios = meses / 12;
  const auto conNumero = [](const char* texto, int64_t n) {
    // The number goes in after the translation, so a translated phrase may place "%d" where its
    // grammar wants it.
    return Traducir(texto).replace(QStringLiteral("%d"), QString::number(n));
  };
  QString frase;
  // The tests run from the smallest unit to the largest and a later match replaces an earlier one.
  // For 90 minutes "90 minutos" is set first and then "una hora" wins, so the order must stay.
  if (s < 60) frase = Traducir("unos segundos");
  if (minutos == 1) frase = Traducir("un minuto");
  if (minutos > 1) frase = conNumero("%d minutos", minutos);
  if (horas == 1) frase = Traducir("una hora");
  if (horas > 1) frase = conNumero("%d horas", horas);
  if (dias == 1) frase = Traducir("un día");
  if (dias > 1) frase = conNumero("%d días", dias);
  if (meses == 1) frase = Traducir("un mes");
  if (meses > 1) frase = conNumero("%d meses", meses);
  if (anios == 1) frase = Traducir("un año");
  if (anios > 1) frase = conNumero("%d años", anios);
  return QString(marco).replace(QStringLiteral("%s"), frase);
}

QString BoolATF(bool valor) { return valor ? QStringLiteral("T") : QStringLiteral("F"); }

// --- Streams --------------------------------------------------------------------------------------

QString StreamABase64(QIODevice& stream) {
  // A sequential device has no usable size and is read until nothing is left; any other is read
  // from its current position.
  const QByteArray bytes = stream.isSequential() ? stream.readAll() : stream.read(stream.size());
  return QString::fromLatin1(bytes.toBase64());
}

bool Base64AStream(const QString& texto, QIODevice& destino, bool estricto) {
  const QByteArray entrada = texto.toUtf8();
  QByteArray bytes;
  if (estricto) {
    // The strict form raises at the first character that is not Base64; the lenient one below
    // skips such characters.
    auto resultado = QByteArray::fromBase64Encoding(entrada, QByteArray::Base64Encoding |
                                                                 QByteArray::AbortOnBase64DecodingErrors);
    if (!resultado) throw Excepcion(QStringLiteral("Texto Base64 inválido"));
    bytes = std::move(*resultado);
  } else {
    bytes = QByteArray::fromBase64(entrada);
  }
  // Nothing to write counts as success, even when the destination is not writable.
  if (bytes.isEmpty()) return true;
  // A partial write is reported as a failure.
  return destino.isWritable() && destino.write(bytes) == bytes.size();
}
