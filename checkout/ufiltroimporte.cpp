/*
 * Decides which typed characters reach an amount box, adds quick amounts to its text and fills
 * button captions from a settings list. The functions keep no state, and unreadable numbers count
 * as 0 instead of failing.
 */
#include "checkout/ufiltroimporte.h"

#include "data/globales_textos.h"
#include "platform/json.h"

#include <cmath>

std::optional<QChar> FiltrarTeclaImporte(const QString& Texto, QChar Tecla, bool AdmitirMenos) {
  const QChar Separador = SeparadorDecimal();
  if (Tecla == QLatin1Char('.') || Tecla == QLatin1Char(',')) {
    // A comma pressed twice in an empty box thus gives "0" first and the separator after it.
    if (Texto.isEmpty()) return QLatin1Char('0');
    Tecla = Separador;
  }
  if (Tecla == Separador) {
    if (Texto.contains(Separador)) return std::nullopt;
    return Tecla;
  }
  if (Tecla == QLatin1Char('-')) {
    if (!AdmitirMenos || Texto.contains(QLatin1Char('-'))) return std::nullopt;
    return Tecla;
  }
  if ((Tecla >= QLatin1Char('0') && Tecla <= QLatin1Char('9')) || Tecla == QLatin1Char('\b') ||
      Tecla == QLatin1Char('\r'))
    return Tecla;
  return std::nullopt;
}

QString SumarMontoRapido(const QString& TextoActual, const QString& CaptionBoton) {
  const double Suma = TextoAFloatDef(TextoActual, 0) + TextoAFloatDef(CaptionBoton, 0);
  // QString::number writes a period whatever the locale, hence the replacement: "1.5" plus "100"
  // gives 101.50.
  return QString::number(Suma, 'f', 2).replace(QLatin1Char('.'), SeparadorDecimal());
}

void CaptionsBilletes(const QString& Billetes, QString (&Captions)[4]) {
  if (Billetes.trimmed().isEmpty()) return;
  TJsonDocumento Documento;
  if (!JsonParsear(Billetes.toUtf8(), Documento) || !Documento.IsArray()) return;
  // Caption i belongs to value i: an element that is neither number nor string keeps its caption,
  // and later ones do not shift.
  for (rapidjson::SizeType i = 0; i < 4 && i < Documento.Size(); ++i) {
    const TJsonValor& Valor = Documento[i];
    double Numero = 0;
    if (Valor.IsNumber()) Numero = Valor.GetDouble();
    else if (Valor.IsString()) Numero = TextoAFloatDef(QString::fromUtf8(Valor.GetString()), 0);
    else continue;
    Captions[i] = QString::number(qint64(std::trunc(Numero)));
  }
}
