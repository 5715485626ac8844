/*
 * Matches one known low-paper text inside a printer error and answers with Spanish advice.
 */
#include "printing/usugerenciaerror.h"

QString SugerenciaDeError(const QString& Error) {
  if (Error.contains(QStringLiteral("Bit  5 Poco papel"), Qt::CaseSensitive))
    return QStringLiteral("\r\n\r\nSugerencia: Revise que la impresora tenga papel suficiente.");
  return {};
}
