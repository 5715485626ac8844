// The one expiry check of the access tickets, and the blanking of credentials in texts bound for
// a log or an error.

#include "einvoice/uafip.h"

#include <QRegularExpression>

// --- Expiry ---------------------------------------------------------------------------------------

QDateTime InstanteExpiracion(const QString& Expiracion) {
  const QDateTime instante = QDateTime::fromString(Expiracion.trimmed(), Qt::ISODateWithMs);
  return instante.isValid() ? instante : QDateTime();
}

bool TicketVigente(const QString& Expiracion, const QDateTime& Ahora) {
  const QDateTime instante = InstanteExpiracion(Expiracion);
  if (!instante.isValid()) return false;
  return Ahora.toMSecsSinceEpoch() <= instante.toMSecsSinceEpoch();
}

// --- Secrets in texts ------------------------------------------------------------------------------

QString OcultarCredenciales(const QString& Texto) {
  // A start tag, plain or entity-escaped, of a secret element: its delimiter, its qualified name.
  static const QRegularExpression apertura(
      QStringLiteral(
          R"((<|&lt;)((?:[A-Za-z_][\w.-]*:)?(?:token|sign|in0))(?=[\s>/&])(?:\s(?:(?!&gt;)[^<>])*?)?(/?)(>|&gt;))"),
      QRegularExpression::CaseInsensitiveOption);
  QString texto = Texto;
  qsizetype desde = 0;
  for (;;) {
    const QRegularExpressionMatch m = apertura.match(texto, desde);
    if (!m.hasMatch()) break;
    const qsizetype fin = m.capturedEnd(0);
    if (!m.captured(3).isEmpty()) {  // <token/>: nothing inside
      desde = fin;
      continue;
    }
    const bool escapado = m.captured(1) != QLatin1String("<");
    const QString cierre = (escapado ? QStringLiteral("&lt;/") : QStringLiteral("</")) + m.captured(2);
    const qsizetype c = texto.indexOf(cierre, fin, Qt::CaseInsensitive);
    if (c < 0) {
      texto.truncate(fin);
      break;
    }
    texto.remove(fin, c - fin);
    desde = fin + cierre.size();
  }
  return texto;
}
