#pragma once
// How the program writes and reads numbers, amounts and date-times: amounts shown to the operator
// (company decimals, the system's regional separators), numbers inside SQL and JSON (always a
// point), typed numbers (either separator), the UTC ISO-8601 texts exchanged with the cloud and
// stored in the database, display forms of dates, Spanish day and month names, a relative-time
// phrase, Base64 of streams, the rounding rules of the sale lines and number editors, the next
// number of a numbered column, new row identifiers and the user part of a login name.

#include "data/currency.h"
#include "data/fechahora.h"

#include <QChar>
#include <QString>
#include <optional>

class QIODevice;

// --- Program-wide values ------------------------------------------------------------------------

// The company's number of decimals for amounts (set from the company row); 0 or less shows
// amounts without decimals.
extern int iCantidadDecimales;

// --- Regional separators ------------------------------------------------------------------------
// Read from the system locale (QLocale::system()); tests may fix them.

struct TSeparadoresRegionales {
  QChar Decimal = QLatin1Char('.');
  QChar Miles = QLatin1Char(',');  // a null QChar when the locale has none
  QChar Fecha = QLatin1Char('/');
  QChar Hora = QLatin1Char(':');
};

// The separators in force: the fixed ones when a test set them, otherwise the system locale's.
TSeparadoresRegionales SeparadoresRegionales();
// Fixes the separators (tests); RestablecerSeparadoresRegionales returns to the system locale's.
void EstablecerSeparadoresRegionales(const TSeparadoresRegionales& separadores);
void RestablecerSeparadoresRegionales();

QChar SeparadorDecimal();
// The locale's thousands separator as it is (a null QChar when it has none).
QChar SeparadorMiles();
// The separator that groups thousands: the locale's, or when that is empty or equal to the
// decimal separator, ',' (or '.' when the decimal separator is ',').
QChar SeparadorAgrupamiento();
QChar SeparadorFecha();
QChar SeparadorHora();

// --- Numbers -------------------------------------------------------------------------------------

// The display masks of amounts: "#,##0" / "#,##0.00" and "0" / "0.00" by the company decimals.
QString FormatoImporte();
QString FormatoDecimal();

// An amount with the company decimals and grouped thousands, in the locale's separators; a half
// rounds away from zero (1234.5 with 0 decimals is 1.235 in es_AR).
QString FormatearImporte(double valor);
// The same text, built by grouping the integer digits of the plain form (card-payment screens).
QString FormatearImporteConMiles(double valor);
// An amount text with the company's currency symbol: "$1.234,50"; the euro goes after, with a
// blank ("12,00 €").
QString AgregarSimboloMoneda(const QString& Importe);
// A currency amount with the company decimals and grouped thousands.
QString FormatearCurrency(Currency valor);
// Numbers for SQL and JSON: '.' as decimal separator, no grouping, 4 or 2 decimals, the same
// under every locale.
QString FormatearNumeroSQL(double valor);
QString FormatearNumeroSQL2(double valor);
// The number in a free text: a '-' in the first position (after trimming) makes it negative, the
// first '.' is the decimal point, digits are kept, everything else dropped; -1 without a digit.
double ExtraerNumero(const QString& texto);
// Every '.' becomes the locale decimal separator when that is not '.' and the text lacks it.
QString NormalizarSeparadorDecimal(const QString& texto);
// The grouping separators removed, then read with the locale decimal separator; the default
// when that fails.
double TextoAFloatDef(const QString& texto, double defecto);
// Every '.' read as the locale decimal separator; raises on a text that is not a number.
double TextoPuntoAFloat(const QString& texto);
// Only the characters '0' to '9', in order.
QString SoloDigitos(const QString& texto);
// Four decimals, a half away from zero (the sale line).
double RedondearA4Decimales(double valor);
// N decimals, a half away from zero (the decimal number editors).
long double RedondearNDecimales(int decimales, long double valor);
// The nearest multiple of the step, a half to the even multiple; a step of 0 gives the value.
double RedondearAMultiplo(double valor, double paso);
// The utility module's amount text: always 2 decimals ("#,##0.00").
QString FormatearMonto(double valor);
// The locale thousands separator (as it is, no fallback) removed, then read with the locale
// decimal separator; the default when that fails.
double TextoSinMilesAFloatDef(const QString& texto, double defecto);

// --- Money ---------------------------------------------------------------------------------------

// N decimals, a half away from zero, computed in extended precision.
long double RedondearDecimales(int decimales, long double valor);
// 0 to 3 decimals, a half away from zero; any other N gives the value unchanged.
Currency RedondearCurrencyDecimales(int decimales, Currency valor);
// Sign, integer digits, the locale decimal separator, N fraction digits; no grouping. With 0
// decimals the fraction is written as a single "0".
QString CurrencyATexto(int decimales, Currency valor);
// The same with the grouping separator every three integer digits.
QString CurrencyATextoConMiles(int decimales, Currency valor);
// A typed amount: '-' anywhere makes it negative, digits are kept, and of the separators ('.',
// ',' or the locale decimal one) the last is the decimal point unless it appears more than once;
// the others group thousands. Four decimals at most (more are dropped). The default for an
// empty text, a text without digits or out of range. Never raises.
Currency TextoACurrency(const QString& texto, Currency defecto);

// --- Date-times ----------------------------------------------------------------------------------
// Local and UTC are converted with the UTC offset in force at that moment in the local time zone;
// an offset beyond twelve hours raises "No se puede determinar huso horario".

// The UTC of a local moment as "yyyy-mm-ddThh:nn:ss.zzzZ".
QString FechaAISOUTC(TFechaHora fecha);
QString FechaLocalAISOUTC(TFechaHora fecha);
// FechaAISOUTC in single quotes, for SQL.
QString FechaAISOUTCSQL(TFechaHora fecha);
// The UTC minus five hours as "yyyy-mm-ddThh:nn:ss-05:00".
QString FechaAISOGMTMenos5(TFechaHora fecha);
// The local moment of a UTC one.
TFechaHora UTCALocal(TFechaHora utc);
// An ISO-8601 text with an optional zone ("-03:00", "+01:00", "Z") as a local moment. Raises
// "Formato ISO inválido: falta separador T" without the 'T', and on unreadable fields.
TFechaHora ISOConZonaAFecha(const QString& texto);
// ISOConZonaAFecha as "dd/mm/yy hh:nn:ss".
QString ISOATextoFechaHoraSinDesfase(const QString& texto);
// The same with five hours added.
QString FormatearFechaISOMas5(const QString& texto);
// "yyyy-mm-dd?HH:nn:ss?" read as local time, as FechaAISOUTC; raises on a text that does not fit.
QString TextoFechaAISOUTC(const QString& texto);
// "yyyy-mm-dd?HH:nn:ss.zzz?" as written, without conversion; raises on a text that does not fit.
TFechaHora ISOAFechaSinZona(const QString& texto);
// "yyyy-mm-dd?HH:nn:ss.zzz?" read as UTC, as local time; a null date when the text does not fit.
TFechaHora ISOAFecha(const QString& texto);
// "dd/mm/yyyy hh:nn:ss" with the locale date and time separators.
QString FormatearFechaHora(TFechaHora fecha);
QString NombreDiaSemana(TFechaHora fecha);
QString NombreMes(TFechaHora fecha);
// "Viernes, 5 de Enero".
QString FechaEnLetras(TFechaHora fecha);
// "hace unos segundos", "en 3 días", ... from the distance between the two moments.
QString TiempoRelativo(TFechaHora fecha, TFechaHora ahora);
// "T" or "F", the database's Boolean.
QString BoolATF(bool valor);

// --- The print legend of an order -------------------------------------------------------------
// "LEYENDA=" + legend + " X " + rest: true with both parts; false for any other text (the
// parts are then left as they were).
bool ParsearLeyenda(const QString& Texto, QString& Leyenda, QString& Resto);

// --- Card brands ---------------------------------------------------------------------------------
// The display name of a payment provider's card brand code ("debvisa" gives "Visa Débito", "MC"
// "Mastercard"); an unknown code is returned as is. The codes are compared with their case.
QString NombreMarcaTarjeta(const QString& Codigo);

// --- Streams -------------------------------------------------------------------------------------

// The device's bytes from its current position to its end, as standard Base64 without breaks.
QString StreamABase64(QIODevice& stream);
// Decodes the text into the device at its position. Strict: any character outside the Base64
// alphabet (or a bad padding) raises; otherwise characters outside the alphabet are skipped.
// True when written.
bool Base64AStream(const QString& texto, QIODevice& destino, bool estricto);

// --- Sequences, identifiers, user names ---------------------------------------------------------

// The number for a new row of the table's numbered column: the next value of its `Secuencias`
// row (read and incremented in one step), or, without such a row, the column's maximum plus one
// (nothing written). Raises what the lookups raise, and when the increment cannot be stored.
int ObtenerSiguienteSecuencia(const QString& campo, const QString& tabla);
// A new row identifier: 36 lower-case characters, 8-4-4-4-12 hexadecimal digits.
QString CrearGUID();
// The user part of a login name ("ana@local" gives "ana").
QString ObtenerUsuarioSinRealm(const QString& login);
