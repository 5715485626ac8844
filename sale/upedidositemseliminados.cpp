/*
 * Puts together one INSERT for a deleted sale line and runs it, turning both a refused statement
 * and a raised exception into a log entry and a false result. The seller text is read from the
 * sellers table separately, so a caller fetches it first and passes it in as plain text.
 */
#include "sale/upedidositemseliminados.h"

#include "data/globales.h"
#include "data/globales_textos.h"
#include "platform/dataset.h"
#include "platform/excepcion.h"

QString NombreVendedorEliminacion(TDataSet& Vendedores) {
  if (!Vendedores.Active() || Vendedores.IsEmpty()) return {};
  auto texto = [&](const QString& c) {
    auto campo = Vendedores.FindField(c);
    // A column the table lacks counts as empty text, so the blank between the two names stays even
    // when one is missing.
    return campo ? campo->AsString() : QString();
  };
  return texto(QStringLiteral("sNombre")) + QLatin1Char(' ') + texto(QStringLiteral("sApellido"));
}

bool RegistrarRenglonEliminado(const QString& idMotivo, const QString& Vendedor, int Mesa, const QString& Linea) {
  try {
    // The clock is read once, so fEliminacion and InsertedOn hold the same instant.
    const QString ahora = FechaAISOUTCSQL(AhoraFH());
    const QString sql =
        QStringLiteral("INSERT INTO PedidosItemsEliminados ('id', 'idMotivo', 'sOperador', 'sVendedor', 'iMesa', "
                       "'fEliminacion', 'InsertedOn', 'sLinea')VALUES (") +
        QuotedStr(CrearGUID()) + QStringLiteral(", ") + QuotedStr(idMotivo) + QStringLiteral(", ") +
        QuotedStr(UsuarioLogin) + QStringLiteral(", ") + QuotedStr(Vendedor) + QStringLiteral(", ") +
        QString::number(Mesa) + QStringLiteral(", ") + ahora + QStringLiteral(", ") + ahora + QStringLiteral(", ") +
        QuotedStr(Linea) + QLatin1Char(')');
    QString error;
    if (EjecutarQuery(QStringLiteral("PedidosItemsEliminados"), sql, error)) return true;
    EscribirLogError(QStringLiteral("Error al registrar el renglón eliminado: ") + error);
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("Error al registrar el renglón eliminado: ") + MensajeDe(e));
  }
  return false;
}
