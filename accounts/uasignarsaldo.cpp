/*
 * Spreads an available amount over a customer's debts and stores the outcome. SaldosAAsignar turns
 * the statement's negative rows into items, RecalcularAsignacion rewrites their Checked and
 * NuevoSaldo from the ticks, and TextoSaldo shows the result. GuardarAsignacion works out no
 * balances itself: it writes what the last recalculation left in the items, so it must follow one
 * made with the same Disponible.
 */
#include "accounts/uasignarsaldo.h"

#include "accounts/ucuentacorriente.h"
#include "data/fechahora.h"
#include "data/globales.h"
#include "platform/dataset.h"
#include "platform/excepcion.h"

#include <cmath>

namespace {
QString ConSimbolo(double v) { return AgregarSimboloMoneda(FormatearImporte(v)); }
}  // namespace

std::vector<TSaldo> SaldosAAsignar(TDataSet& Extracto) {
  std::vector<TSaldo> items;
  if (!Extracto.Active()) return items;
  Extracto.First();
  while (!Extracto.Eof()) {
    const double saldo = Extracto.FieldByName(QStringLiteral("saldo")).AsFloat();
    if (saldo < 0) {
      TSaldo s;
      s.Saldo = saldo;
      s.NuevoSaldo = saldo;
      s.id = Extracto.FieldByName(QStringLiteral("id")).AsString();
      s.Caption = Extracto.FieldByName(QStringLiteral("tipo")).AsString() + QLatin1Char(' ') + ConSimbolo(saldo);
      items.push_back(s);
    }
    Extracto.Next();
  }
  return items;
}

// Starts again from the full Disponible on each call, so list order decides which debt is paid
// first. With 100 available and ticked debts of -60, -70 and -20, the first is covered (40 left),
// the second goes to -30 and uses up the rest, the third loses its tick, and 0 is returned.
double RecalcularAsignacion(std::vector<TSaldo>& Items, std::vector<bool>& Marcas, double Disponible) {
  double asignar = Disponible;
  Marcas.resize(Items.size(), false);
  for (size_t i = 0; i < Items.size(); ++i) {
    TSaldo& s = Items[i];
    s.Checked = Marcas[i];
    // An unticked item may keep a NuevoSaldo from an earlier pass; look at Checked first, as
    // TextoSaldo and GuardarAsignacion do.
    if (!s.Checked) continue;
    const double deuda = std::fabs(s.Saldo);
    if (asignar <= 0) {
      Marcas[i] = false;
      s.Checked = false;
    } else if (asignar >= deuda) {
      asignar -= deuda;
      s.NuevoSaldo = 0;
    } else {
      s.NuevoSaldo = -(deuda - asignar);
      asignar = 0;
    }
  }
  return asignar;
}

QString TextoSaldo(const TSaldo& Item) {
  return Item.Checked ? Item.Caption + QStringLiteral(" (") + ConSimbolo(Item.NuevoSaldo) + QLatin1Char(')') : Item.Caption;
}

QString TextoFaltanAsignar(double Restante) { return QStringLiteral("Faltan por asignar ") + ConSimbolo(Restante); }

bool GuardarAsignacion(const std::vector<TSaldo>& Items, double Restante, double Disponible, const QString& IdFila,
                       const QString& TipoFila, QString& Error) {
  Error.clear();
  try {
    const TFechaHora ahora = AhoraFH();
    const QString auditoria = QStringLiteral(", sOperadorModificacion=") + QuotedStr(ObtenerUsuarioSinRealm(UsuarioLogin)) +
                              QStringLiteral(", fModificacion=") + FechaAISOUTCSQL(ahora);
    QStringList sqls;
    for (const TSaldo& s : Items) {
      if (!s.Checked) continue;
      // Items carry debts as negatives, but the row is written with a positive amount; 0 marks the
      // debt as cancelled.
      const double nuevo = std::fabs(s.NuevoSaldo);
      sqls << QStringLiteral("UPDATE Ventas SET UpdatedOn=null, rTotSaldo=") + FormatearNumeroSQL(nuevo) +
                  QStringLiteral(", fCancelacion=") + (nuevo <= 0 ? FechaAISOUTCSQL(ahora) : QStringLiteral("NULL")) +
                  auditoria + QStringLiteral(" WHERE id=") + QuotedStr(s.id);
    }
    if (sqls.isEmpty()) return true;
    // When no debt took anything, RecalcularAsignacion hands Disponible back untouched, so an
    // exact comparison is enough.
    if (Restante != Disponible) {
      if (TipoFila == kTipoNotaCredito)
        sqls << QStringLiteral("UPDATE Ventas SET UpdatedOn=null, rTotSaldo=") + FormatearNumeroSQL(std::fabs(Restante)) +
                    auditoria + QStringLiteral(" WHERE id=") + QuotedStr(IdFila);
      else
        sqls << QStringLiteral("UPDATE MovCaja SET UpdatedOn=null, rSaldoDisponible=") +
                    FormatearNumeroSQL(std::fabs(Restante)) + QStringLiteral(" WHERE id=") + QuotedStr(IdFila);
    }
    // One entry of 1 per statement, so it is built after the last one is added.
    const QList<qint64> filas(sqls.size(), 1);
    if (EjecutarQueriesEnTransaccion(QStringLiteral("Ventas"), sqls, Error, nullptr, &filas)) return true;
    Error = QStringLiteral("No se Puede aplicar pago al comprobante. Error\r\n") + Error;
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
  }
  return false;
}
