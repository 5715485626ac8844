// The cash tab's statements, rules and writes.
#include "backoffice/ucaja.h"

#include "backoffice/uanulacion_comun.h"

#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "records/billetesxmovcaja.h"
#include "settings/udatosempresa.h"

#include <QHash>
#include <QVariant>

namespace {

// The search compares what the grid shows; only the list's own columns are searchable (the name
// comes from the grid but lands in the statement), anything else searches the opening operator.
QString ExpresionBusqueda(const QString& Campo) {
  // Keys are lower case because the lookup folds the asked name first: " FCierre" becomes
  // "fcierre". The two moments are searched through the same strftime text the list selects, so
  // typing "05/03/" finds what the grid shows and not the stored UTC form. The asked name serves
  // only as a key and is never copied into the SQL; a new searchable column needs its own entry
  // here.
  const QHash<QString, QString> columnas = {
      {QStringLiteral("finicio"), QStringLiteral("strftime('%d/%m/%Y %H:%M:%S', datetime(fInicio, 'localtime'))")},
      {QStringLiteral("fcierre"), QStringLiteral("strftime('%d/%m/%Y %H:%M:%S', datetime(fCierre, 'localtime'))")},
      {QStringLiteral("rsaldoinicial"), QStringLiteral("rSaldoInicial")},
      {QStringLiteral("rsaldofinal"), QStringLiteral("rSaldoFinal")},
      {QStringLiteral("soperadorapertura"), QStringLiteral("sOperadorApertura")},
      {QStringLiteral("soperadorcierre"), QStringLiteral("sOperadorCierre")},
  };
  return columnas.value(Campo.trimmed().toLower(), QStringLiteral("sOperadorApertura"));
}

// The one road to the database for the three writes below. Sentencias and Filas run in parallel,
// so each statement needs its expected row count at the same position. Rechazo is an optional
// friendlier text for the case where that count was not met.
TResultadoCaja Ejecutar(const QString& Tabla, const QStringList& Sentencias, const QList<qint64>& Filas,
                        const char* Rechazo = nullptr) {
  TResultadoCaja r;
  QString error;
  int indice = -1;
  if (!EjecutarQueriesEnTransaccion(Tabla, Sentencias, error, &indice, &Filas)) {
    // Only a wrong row count takes the Rechazo text; a failure of another kind keeps the
    // database's own message, so a real error does not read as a refusal.
    r.Error = Rechazo && EsErrorFilasAfectadas(error) ? QString::fromUtf8(Rechazo) : error;
    return r;
  }
  r.Hecho = true;
  return r;
}

}  // namespace

QString SentenciaListaCajas(const TFiltroCajas& Filtro) {
  const QString d1 = FechaAISOUTCSQL(TFechaHora::Desde(Filtro.Desde));
  // 0.999999 of a day is about 86399.9 seconds, so the upper bound falls at 23:59:59.9 of the
  // Hasta day and the next midnight stays out. With Desde equal to Hasta the period is that one
  // whole day.
  const QString d2 = FechaAISOUTCSQL(TFechaHora::Desde(Filtro.Hasta).SumarDias(0.999999));
  // A box opened on Monday with a movement on Wednesday is listed for Wednesday too, through the
  // EXISTS half. AND binds tighter than OR, so the two fInicio bounds form the other half by
  // themselves. The outer parentheses must stay: without them the point of sale, the operators,
  // the search and DeletedOn would filter only the second half.
  QString s = QStringLiteral(
                  "SELECT id, idpv,  strftime('%d/%m/%Y %H:%M:%S', datetime(fInicio, 'localtime')) fInicio,  "
                  "strftime('%d/%m/%Y %H:%M:%S', datetime(fCierre, 'localtime')) fCierre,  rSaldoInicial, rSaldoFinal, "
                  "cast (sOperadorApertura as text) as sOperadorApertura, cast (sOperadorCierre as text) as "
                  "sOperadorCierre from Cajas  WHERE (EXISTS (SELECT 1 FROM MovCaja WHERE idCaja=Cajas.id and "
                  "MovCaja.fMovimiento>=") +
              d1 + QStringLiteral(" AND MovCaja.fMovimiento<=") + d2 + QStringLiteral(") OR fInicio>=") + d1 +
              QStringLiteral(" AND fInicio<=") + d2 + QStringLiteral(" )  AND idPV=") +
              QString::number(Filtro.PuntoVenta);
  // The operators compare for equality, and an empty one adds no condition. Everything appended
  // from here on narrows the rows further, so these pieces may come in any order before the ORDER
  // BY.
  if (!Filtro.OperadorApertura.isEmpty())
    s += QStringLiteral(" AND sOperadorApertura=") + QuotedStr(Filtro.OperadorApertura);
  if (!Filtro.OperadorCierre.isEmpty()) s += QStringLiteral(" AND sOperadorCierre=") + QuotedStr(Filtro.OperadorCierre);
  // The percent signs on both sides find the text anywhere in the column, and SQLite's LIKE
  // ignores case for ASCII letters.
  if (!Filtro.TextoBuscar.isEmpty())
    s += QStringLiteral(" AND ") + ExpresionBusqueda(Filtro.CampoBuscar) + QStringLiteral(" LIKE ") +
         QuotedStr(QLatin1Char('%') + Filtro.TextoBuscar + QLatin1Char('%'));
  // A deleted box is no box of the list.
  s += QStringLiteral(" AND DeletedOn IS NULL ORDER BY datetime(fInicio) DESC ");
  return s;
}

// Below version 6 the kind is the text kept in the row itself. From 6 on it is looked up by
// idTipoMovCaja, so a renamed kind shows its new name. The subselect gives NULL when the id is
// null or matches no kind, and ifnull then falls back to the row's text.
QString SentenciaMovimientosCaja(const QString& IdCaja, int Version) {
  const QString tipo = Version < 6 ? QStringLiteral("  cast (sTipoMovCaja as text) as sTipoMovCaja,")
                                   : QStringLiteral(
                                         " ifnull((SELECT sTipoMovCaja FROM TiposMovCaja where "
                                         "TiposMovCaja.id=MC.idTipoMovCaja),MC.sTipoMovCaja) as sTipoMovCaja, ");
  // bAnulado, bMovimientoAuto, sCondPago, idVenta, idCompra and idCliente are read back by name in
  // ComandosMovCaja, so dropping or renaming one here changes which commands a movement allows.
  return QStringLiteral(
             "SELECT mc.id, idPV, idCaja, cast (sCondPago as text) as sCondPago, mc.bAnulado,  "
             "strftime('%d/%m/%Y %H:%M:%S', datetime(fMovimiento, 'localtime')) fMovimiento,  rImporte,") +
         tipo +
         QStringLiteral(
             "  CAST (MC.sRefPago AS text) AS sRefPago, cast (sObservacion as text) as sObservacion, "
             "cast (MC.bMovimientoAuto as text) as bMovimientoAuto, MC.idVenta, MC.idCompra, MC.idCliente    "
             "from MovCaja MC WHERE  MC.idCaja=") +
         QuotedStr(IdCaja) + QStringLiteral(" ORDER by idPV, datetime(fMovimiento) DESC");
}

// Rows marked in DeletedOn are left out, the same condition IniciarArqueoMovCaja and
// GuardarCantidadBillete use. SumarTotalBilletes finds rValor and iCantidad by these names.
QString SentenciaBilletesMovCaja(const QString& IdMovCaja) {
  return QStringLiteral(
             "SELECT id, idMovCaja, rValor, iCantidad    from BilletesXMovCaja BMC WHERE BMC.DeletedOn IS NULL AND "
             "BMC.idMovCaja=") +
         QuotedStr(IdMovCaja) + QStringLiteral(" ORDER by rValor Desc");
}

QString TextoSaldoCaja(double Saldo, bool Abierta) {
  return (Abierta ? QStringLiteral("Saldo de Caja: $") : QStringLiteral("Total de movimientos: $")) +
         FormatearImporte(Saldo);
}

TComandosMovCaja ComandosMovCaja(const TMemTable& Movimientos, bool TieneBilletes) {
  TComandosMovCaja c;
  // With no current row both flags stay false, so no command is offered on an empty or closed
  // list.
  if (!Movimientos.Active() || Movimientos.IsEmpty() || Movimientos.RecNo() < 0) return c;
  const bool anulado = TextoCampo(Movimientos, "bAnulado").toUpper() == QLatin1String("T");
  // Payments of sales, purchases and accounts are undone with their documents, never alone.
  const bool automatico = TextoCampo(Movimientos, "bMovimientoAuto").toUpper() == QLatin1String("T") ||
                          !TextoCampo(Movimientos, "idVenta").isEmpty() ||
                          !TextoCampo(Movimientos, "idCompra").isEmpty() ||
                          !TextoCampo(Movimientos, "idCliente").isEmpty();
  // The two commands are decided apart. A cash payment with an idVenta gives Anular false but
  // still Arqueo true while it has no banknote rows, and a cancelled cash movement can be counted
  // as well.
  c.Anular = !anulado && !automatico;
  c.Arqueo = !TieneBilletes && TextoCampo(Movimientos, "sCondPago").toUpper() == QLatin1String("EFECTIVO");
  return c;
}

// Adds value times count over the rows without moving the table's current record, since it reads
// by row index. Rows of 3 x 1000 and 2 x 500 give 4000. A closed table or a missing column gives
// 0.
double SumarTotalBilletes(const TMemTable& Billetes) {
  if (!Billetes.Active()) return 0;
  const int valor = Billetes.IndiceCampo(QStringLiteral("rValor"));
  const int cantidad = Billetes.IndiceCampo(QStringLiteral("iCantidad"));
  if (valor < 0 || cantidad < 0) return 0;
  // The sum is kept in Currency and turned into a double only at the end, so binary fractions do
  // not pile up from row to row.
  Currency total;
  for (int f = 0; f < Billetes.RecordCount(); ++f) {
    const QVariant n = Billetes.ValorEnFila(f, cantidad);
    if (n.isNull()) continue;
    total = total + Currency::DesdeDouble(Billetes.ValorEnFila(f, valor).toDouble(), TRedondeo::MitadLejosDeCero) *
                        Currency::DesdeDouble(double(n.toLongLong()));
  }
  return total.ADouble();
}

// Comparing the formatted texts makes the match agree with what the user reads: under a mask of
// two decimals, 1500.001 and 1500 count as equal, while a direct comparison of the doubles would
// call them different.
bool TotalBilletesCoincide(double Importe, double Total) {
  return FormatearImporte(Importe) == FormatearImporte(Total);
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The names are those SentenciaListaCajas gives its columns; renaming one there means renaming it
// here.
const QStringList& CamposExportarCajas() {
  static const QStringList c = {QStringLiteral("fInicio"),           QStringLiteral("fCierre"),
                                QStringLiteral("rSaldoInicial"),     QStringLiteral("rSaldoFinal"),
                                QStringLiteral("sOperadorApertura"), QStringLiteral("sOperadorCierre")};
  return c;
}

const QStringList& CamposExportarMovCaja() {
  static const QStringList c = {QStringLiteral("fMovimiento"),  QStringLiteral("rImporte"),
                                QStringLiteral("sCondPago"),    QStringLiteral("sTipoMovCaja"),
                                QStringLiteral("sObservacion"), QStringLiteral("sRefPago")};
  return c;
}

// Reads the denominations still missing, builds one insert for each, then runs them together. It
// can be called again for the same movement: a second call finds nothing missing and reports
// success.
TResultadoCaja IniciarArqueoMovCaja(const QString& IdMovCaja) {
  TResultadoCaja r;
  try {
    // An empty id gives Hecho false with an empty Error, so a caller cannot tell failure by the
    // text alone.
    if (IdMovCaja.isEmpty()) return r;
    TQuerySQL q;
    // With 1000, 500 and 200 in Billetes and live rows for 1000 and 500, only 200 comes back. A
    // row marked in DeletedOn does not count as present, so its denomination is added anew, and
    // DISTINCT keeps a value listed twice in Billetes from getting two rows.
    if (!CargarQueryDesdeFS(
            QStringLiteral("SELECT DISTINCT rValor FROM Billetes B WHERE NOT EXISTS (SELECT 1 FROM BilletesXMovCaja "
                           "BMC WHERE BMC.idMovCaja=") +
                QuotedStr(IdMovCaja) +
                QStringLiteral(" AND BMC.rValor=B.rValor AND BMC.DeletedOn IS NULL) ORDER BY rValor DESC"),
            q))
      throw Excepcion(QStringLiteral("No se pueden leer los billetes."));
    QStringList sqls;
    QList<qint64> filas;
    const QString operador = ObtenerUsuarioSinRealm(UsuarioLogin);
    // Taken once before the loop, so all rows of one count carry the same creation moment.
    const QString ahora = FechaAISOUTC(AhoraFH());
    for (q.First(); !q.Eof(); q.Next()) {
      TBilletesxmovcaja fila;
      fila.id = CrearGUID();
      fila.idempresa = idEmpresa;
      fila.idmovcaja = IdMovCaja;
      fila.rvalor =
          Currency::DesdeDouble(q.FieldByName(QStringLiteral("rValor")).AsFloat(), TRedondeo::MitadLejosDeCero);
      fila.icantidad = 0;
      fila.soperadorcreacion = operador;
      fila.fcreacion = ahora;
      sqls << fila.GenerarSQL(false);
      // Each insert is expected to touch exactly one row; this list must grow together with sqls.
      filas << 1;
    }
    // Nothing missing is a success, and no transaction is opened for it.
    if (sqls.isEmpty()) {
      r.Hecho = true;
      return r;
    }
    r = Ejecutar(QStringLiteral("BilletesXMovCaja"), sqls, filas);
  } catch (const std::exception& e) {
    r.Error = MensajeDe(e);
  }
  return r;
}

// The row is found by movement and denomination, not by its own id, which relies on there being
// one live row for each value, as IniciarArqueoMovCaja leaves it.
TResultadoCaja GuardarCantidadBillete(const QString& IdMovCaja, double Valor, const QVariant& Cantidad) {
  try {
    const qint64 n = Cantidad.isNull() ? 0 : Cantidad.toLongLong();
    return Ejecutar(
        QStringLiteral("BilletesXMovCaja"),
        {QStringLiteral("UPDATE BilletesXMovCaja SET iCantidad=") + QString::number(n) +
         QStringLiteral(", sOperadorModificacion=") + QuotedStr(ObtenerUsuarioSinRealm(UsuarioLogin)) +
         QStringLiteral(", fModificacion=") + FechaAISOUTCSQL(AhoraFH()) +
         QStringLiteral(", UpdatedOn=NULL WHERE idMovCaja=") + QuotedStr(IdMovCaja) + QStringLiteral(" AND rValor=") +
         FormatearNumeroSQL(Valor) + QStringLiteral(" AND DeletedOn IS NULL")},
        {-1});
  } catch (const std::exception& e) {
    return {false, MensajeDe(e)};
  }
}

TResultadoCaja AnularMovCaja(const QString& IdMovCaja, const QString& Login) {
  try {
    const QString operador = QuotedStr(Login);
    // One moment serves both fAnulacion and fModificacion, so the two columns agree.
    const QString ahora = QuotedStr(FechaAISOUTC(AhoraFH()));
    // The WHERE does the refusing: on a movement already at 'T' the update touches 0 rows where 1
    // is expected, and Ejecutar turns that into kMovCajaYaAnulado. An id that matches no row ends
    // the same way. COALESCE is needed because NULL<>'T' is not true in SQL, so a movement with no
    // mark could otherwise not be cancelled.
    return Ejecutar(QStringLiteral("MovCaja"),
                    {QStringLiteral("UPDATE MovCaja SET bAnulado='T', sOperadorAnulacion=") + operador +
                     QStringLiteral(", fAnulacion=") + ahora + QStringLiteral(", sOperadorModificacion=") + operador +
                     QStringLiteral(", updatedOn=NULL, fModificacion=") + ahora + QStringLiteral(" WHERE  id=") +
                     QuotedStr(IdMovCaja) + QStringLiteral(" AND COALESCE(bAnulado,'F')<>'T'")},
                    {1}, kMovCajaYaAnulado);
  } catch (const std::exception& e) {
    return {false, MensajeDe(e)};
  }
}
