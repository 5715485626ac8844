// The opening of a cash box for this point of sale.
#include "data/globales.h"

QString AbrirCaja(Currency saldoInicial) {
  const QString id = CrearGUID();
  const QString sql =
      QStringLiteral("INSERT INTO Cajas (id, idPV, fInicio, fCierre, rSaldoInicial, rEntradas, rSalidas, rSaldoFinal, "
                     "sOperadorApertura, sOperadorCierre) VALUES (") +
      QuotedStr(id) + QStringLiteral(", ") + QString::number(idPV) + QStringLiteral(", ") +
      FechaAISOUTCSQL(AhoraFH()) + QStringLiteral(", NULL, ") + FormatearNumeroSQL(saldoInicial.ADouble()) +
      QStringLiteral(", 0, NULL, NULL, ") + QuotedStr(UsuarioLogin) + QStringLiteral(", NULL)");
  QString error;
  if (!EjecutarQuery(QStringLiteral("Cajas"), sql, error)) throw Excepcion(error);
  return id;
}
