// The opening of a cash box for this point of sale.
#include "data/globales.h"

// Opens a cash box by inserting one Cajas row: AbrirCaja creates the id, SentenciaAbrirCaja builds
// the INSERT around it, and the point of sale and operator come from the shared idPV and
// UsuarioLogin, not from parameters.
QString SentenciaAbrirCaja(const QString& id, Currency saldoInicial) {
  // Values match the columns by position, so change both lists together; fCierre, rSaldoFinal and
  // sOperadorCierre start as NULL.
  return QStringLiteral("INSERT INTO Cajas (id, idPV, fInicio, fCierre, rSaldoInicial, rEntradas, rSalidas, rSaldoFinal, "
                        "sOperadorApertura, sOperadorCierre) VALUES (") +
         QuotedStr(id) + QStringLiteral(", ") + QString::number(idPV) + QStringLiteral(", ") +
         FechaAISOUTCSQL(AhoraFH()) + QStringLiteral(", NULL, ") + FormatearNumeroSQL(saldoInicial.ADouble()) +
         QStringLiteral(", 0, NULL, NULL, ") + QuotedStr(UsuarioLogin) + QStringLiteral(", NULL)");
}

QString AbrirCaja(Currency saldoInicial) {
  const QString id = CrearGUID();
  QString error;
  // A failed insert raises with the query's error text, so a caller only receives an id whose
  // insert reported success.
  if (!EjecutarQuery(QStringLiteral("Cajas"), SentenciaAbrirCaja(id, saldoInicial), error)) throw Excepcion(error);
  return id;
}
