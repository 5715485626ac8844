// The next number of a numbered column, new row identifiers and the user part of a login name.
#include "data/globales.h"

#include <QUuid>

int ObtenerSiguienteSecuencia(const QString& campo, const QString& tabla) {
  const QString where = QStringLiteral("idTabla=") + QuotedStr(tabla) + QStringLiteral(" AND idCampo=") + QuotedStr(campo);
  {
    // Reading and incrementing are one step: the statement lock (recursive, and taken again by
    // EjecutarQuery) keeps any other thread from reading the same number in between.
    QMutexLocker bloqueo(&CriticalSectionEjecutarQuery);
    const qint64 valor = ObtenerValorTablaIntDesdeFS(QStringLiteral("iSecuencia"), QStringLiteral("Secuencias"), where);
    if (valor != kNoEncontrado) {
      QString error;
      if (!EjecutarQuery(QStringLiteral("Secuencias"),
                         QStringLiteral("UPDATE SECUENCIAS SET iSecuencia=iSecuencia+1 WHERE ") + where, error)) {
        // The number would be handed out again by the next call: it is not given at all.
        EscribirLogError(UsuarioLogin + QStringLiteral(": ObtenerSiguienteSecuencia/") + tabla + QStringLiteral("/") +
                         campo + QStringLiteral(" ERROR: ") + error);
        throw Excepcion(QStringLiteral("Error al incrementar secuencia: ") + error);
      }
      return int(valor);
    }
  }
  // Without a sequence row the column's maximum is the last number used.
  return ObtenerMaxValorTablaDesdeFS(campo, tabla, QString()) + 1;
}

QString CrearGUID() {
  const QString texto = QUuid::createUuid().toString(QUuid::WithBraces).toLower();
  if (texto.size() != 38) throw Excepcion(QStringLiteral("Longitud invalida creando GUID"));
  return texto.mid(1, 36);
}

QString ObtenerUsuarioSinRealm(const QString& login) { return login.section(QLatin1Char('@'), 0, 0); }
