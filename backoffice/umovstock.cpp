// Stock move documents: numbering and kinds, the list and its rows' commands and painting, the
// state changes and the information lines.
#include "backoffice/umovstock.h"

#include "backoffice/uanulacion_comun.h"
#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"

#include <QHash>

namespace {

// Converts through the text, so an empty or non-numeric field gives 0.
int EnteroCampo(const TMemTable& T, const char* Campo) { return TextoCampo(T, Campo).toInt(); }

// The kind's name as listed: from data version 6 the kind row's, else what the document carries.
QString ExpresionTipo(int Version) {
  // The result is an SQL expression, not a value. From version 6 the list selects it and the
  // search compares it, so both see the same name.
  return Version < 6 ? QStringLiteral("MovStock.sTipoMovStock")
                     : QStringLiteral(
                           "ifnull((SELECT sTipoMovStock FROM TiposMovStock where "
                           "TiposMovStock.id=MovStock.idTipoMovStock),MovStock.sTipoMovStock)");
}

// Both subqueries take idDepOrigen or idDepDestino from the outer row, so they work only inside a
// statement that reads MovStock.
const char kDepOrigen[] = "(Select sDescripcion From Depositos where idDeposito=idDepOrigen)";
const char kDepDestino[] = "(Select sDescripcion From Depositos where idDeposito=idDepDestino)";

// The search compares what the grid shows; only the list's own columns are searchable (the name
// comes from the grid but lands in the statement), anything else searches the kind's name.
QString ExpresionBusqueda(const QString& Campo, int Version) {
  // Keys are in lower case because Campo is trimmed and lowered before the lookup. Dates are
  // compared as the formatted local text, so searching "15/03" finds the moves of 15 March.
  const QHash<QString, QString> columnas = {
      {QStringLiteral("fmovimiento"),
       QStringLiteral("strftime('%d/%m/%Y %H:%M:%S', datetime(fMovimiento, 'localtime'))")},
      {QStringLiteral("fcarga"), QStringLiteral("strftime('%d/%m/%Y %H:%M:%S', datetime(fCarga, 'localtime'))")},
      {QStringLiteral("idnumdoc"), QStringLiteral("idNumDoc")},
      {QStringLiteral("idpv"), QStringLiteral("idPV")},
      {QStringLiteral("comprobante"),
       QStringLiteral("(substr('0000' || MovStock.idPV, -4, 4)||'-'||substr('00000000' ||MovStock.idNumDoc, -8, 8))")},
      {QStringLiteral("sobservacion"), QStringLiteral("sObservacion")},
      {QStringLiteral("deporigen"), QLatin1String(kDepOrigen)},
      {QStringLiteral("depdestino"), QLatin1String(kDepDestino)},
      {QStringLiteral("soperadorcreacion"), QStringLiteral("sOperadorCreacion")},
  };
  return columnas.value(Campo.trimmed().toLower(), ExpresionTipo(Version));
}

// The stored document's deposits; false when there is no such document.
bool LeerDepositos(const QString& Id, int& Origen, int& Destino) {
  // A failed query raises, while an unknown id returns false and leaves Origen and Destino as they
  // were passed. Callers can thus tell a read error from a missing document.
  TQuerySQL q;
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT idDepOrigen, idDepDestino FROM MovStock WHERE id=") + QuotedStr(Id),
                          q))
    throw Excepcion(QStringLiteral("Error al leer el movimiento de stock"));
  if (q.IsEmpty()) return false;
  Origen = q.FieldByName(QStringLiteral("idDepOrigen")).AsVariant().toInt();
  Destino = q.FieldByName(QStringLiteral("idDepDestino")).AsVariant().toInt();
  return true;
}

bool ExisteMovStock(const QString& Id) {
  int o = 0, d = 0;
  return LeerDepositos(Id, o, d);
}

// One guarded UPDATE that must change exactly the document's row.
TResultadoMovStock CambiarEstado(const QString& Id, const QString& Sql, const char* Rechazo, const char* Rutina,
                                 const QString& Login) {
  // Sql must be one UPDATE whose WHERE holds both the id and the state it requires. The expected
  // count of 1 turns an update that matches nothing into an error, and since the document was
  // found just before, that is reported as Rechazo: the state no longer allows the change.
  // Standard exceptions end up in r.Error, and Hecho is set only after the transaction has
  // succeeded.
  TResultadoMovStock r;
  try {
    // Tested first so that an unknown id is answered with "not found" and not with Rechazo.
    if (Id.isEmpty() || !ExisteMovStock(Id)) {
      r.Error = QString::fromUtf8(kMovStockNoEncontrado);
      return r;
    }
    QString error;
    int indice = -1;
    const QList<qint64> filas = {1};
    if (!EjecutarQueriesEnTransaccion(QStringLiteral("MovStock"), {Sql}, error, &indice, &filas)) {
      // A wrong row count is an expected refusal and is not logged; other failures go to the log
      // with the login, the routine and the document.
      if (EsErrorFilasAfectadas(error)) {
        r.Error = QString::fromUtf8(Rechazo);
      } else {
        r.Error = error;
        EscribirLogError(Login + QStringLiteral(": ") + QLatin1String(Rutina) + QLatin1Char('/') + Id +
                         QStringLiteral(" ERROR ") + error);
      }
      return r;
    }
    r.Hecho = true;
  } catch (const std::exception& e) {
    r.Error = MensajeDe(e);
  }
  return r;
}

// "T" or "t" gives "Si"; everything else, an empty value included, gives "No".
QString SiNo(const QString& Valor) {
  return Valor.toUpper() == QLatin1String("T") ? QStringLiteral("Si") : QStringLiteral("No");
}

QString DescripcionDeposito(int Deposito) {
  return ObtenerValorQueryDesdeFS(QStringLiteral("SELECT sDescripcion FROM Depositos WHERE idDeposito=") +
                                  QString::number(Deposito))
      .toString();
}

}  // namespace

// --- Numbering and kinds -------------------------------------------------------------------------

int SiguienteNumeroMovStock() {
  // The highest stored number plus one: 41 gives 42. Nothing is reserved, so until a document with
  // that number is stored the next call returns it again.
  return ObtenerMaxValorTablaDesdeFS(QStringLiteral("idNumDoc"), QStringLiteral("MovStock"), QString()) + 1;
}

// Reads the family's smallest id first and then that row's name. MIN makes the choice repeatable
// when several kinds share one iTipo. With no kind in the family the id stays empty and the second
// read is skipped.
TTipoMovStock TipoMovStockDeFamilia(int Familia) {
  TTipoMovStock t;
  ObtenerValorTablaDesdeFS(QStringLiteral("MIN(id)"), QStringLiteral("TiposMovStock"),
                           QStringLiteral("iTipo=") + QString::number(Familia), t.Id);
  if (!t.Id.isEmpty())
    ObtenerValorTablaDesdeFS(QStringLiteral("sTipoMovStock"), QStringLiteral("TiposMovStock"),
                             QStringLiteral("id=") + QuotedStr(t.Id), t.Nombre);
  return t;
}

// Before version 6 the kind is only a name and its Id is empty; from 6 on it is looked up as
// family 1.
TTipoMovStock TipoMovStockTransferencia(int Version) {
  return Version < 6 ? TTipoMovStock{QString(), QStringLiteral("Transferencia")} : TipoMovStockDeFamilia(1);
}

// Family 2 is the replenishment order. ComandosFilaMovStock and LineasInfoMovStock test the same
// number, so the three must agree.
TTipoMovStock TipoMovStockPedidoReposicion(int Version) {
  return Version < 6 ? TTipoMovStock{QString(), QStringLiteral("Pedido de reposicion")} : TipoMovStockDeFamilia(2);
}

// --- The list ------------------------------------------------------------------------------------

QString SentenciaListaMovStock(const TFiltroMovStock& Filtro) {
  // The statement is built by appending, so each piece brings its own spaces and its trailing
  // comma. The columns depend on the version: Comprobante appears from 6 and iEstado from 7. The
  // 'localtime' modifier turns the stored UTC dates into local text.
  QString s = QStringLiteral(
      "SELECT ID, idEmpresa, idPV, idNumDoc,  strftime('%d/%m/%Y %H:%M:%S', datetime(fMovimiento, 'localtime')) fMovimiento,  "
      "strftime('%d/%m/%Y %H:%M:%S', datetime(fCarga, 'localtime')) fCarga,  strftime('%d/%m/%Y %H:%M:%S', "
      "datetime(fRecepcion, 'localtime')) fRecepcion, ");
  if (Filtro.Version < 6) {
    // The constant 0 keeps the iTipo column present for FilaMovStockActual, and no such row can
    // pass for a replenishment order.
    s += QStringLiteral(" Cast(sTipoMovStock as Text) as sTipoMovStock, 0 as iTipo, ");
  } else {
    s += ExpresionTipo(Filtro.Version) + QStringLiteral(" as sTipoMovStock, ");
    // Zeros are put in front and the last 4 or 8 characters kept: point of sale 3 and number 125
    // give "0003-00000125".
    s += QStringLiteral(
        "substr( '0000' || MovStock.idPV, -4, 4)||'-'||substr('00000000' ||MovStock.idNumDoc, -8, 8) as "
        "Comprobante, ");
    s += QStringLiteral(
        "ifnull((SELECT iTipo FROM TiposMovStock where TiposMovStock.id=MovStock.idTipoMovStock),0) as iTipo, ");
  }
  // A document without a state counts as 0, which LineasInfoMovStock shows as "Pendiente".
  if (Filtro.Version >= 7) s += QStringLiteral(" CASE WHEN iEstado IS NULL THEN 0 ELSE iEstado END AS iEstado, ");
  // MAX over no rows still returns one row, holding NULL, so ifnull gives iSumaResta 1 to a
  // document without a kind row. A plain column there would return no row and leave the value
  // NULL.
  s += QLatin1String(kDepOrigen) + QStringLiteral(" as DepOrigen, ") + QLatin1String(kDepDestino) +
       QStringLiteral(
           " as DepDestino,       Cast(sObservacion as Text) as sObservacion,        Cast (bAplicado as text) as "
           "bAplicado, idTipoMovStock,        Cast (bAnulado as text) as bAnulado, idDepOrigen, idDepDestino, "
           "sOperadorCreacion, sOperadorRecepcion, (SELECT ifnull(MAX(iSumaResta),1) FROM TiposMovStock where "
           "TiposMovStock.id=MovStock.idTipoMovStock) as iSumaResta        FROM MovStock");
  // Hasta is meant to include its whole day: 0.999999 of a day is 86399.9 seconds, so a date at
  // midnight reaches 23:59:59 of the same day.
  const TFechaHora desde = TFechaHora::Desde(Filtro.Desde);
  const TFechaHora hasta = TFechaHora::Desde(Filtro.Hasta).SumarDias(0.999999);
  // In SQLite a name in WHERE means the table's column before a result alias. So fMovimiento here
  // is the stored UTC value, comparable with these bounds, and not the dd/mm/yyyy text selected
  // under the same name.
  s += QStringLiteral("       WHERE fMovimiento>=") + FechaAISOUTCSQL(desde) + QStringLiteral(" AND fMovimiento<=") +
       FechaAISOUTCSQL(hasta) + QLatin1Char(' ');
  // A document without the mark is not applied, as the commands read it.
  if (Filtro.Estado == 0) s += QStringLiteral(" AND COALESCE(bAplicado,'F')<>'T'");
  else if (Filtro.Estado == 1) s += QStringLiteral(" AND bAplicado='T'");
  // An empty IdTipo or TextoBuscar adds no condition and so widens the list. The text is matched
  // anywhere: "bar" becomes LIKE '%bar%', and a % or _ typed by the user acts as a wildcard.
  if (!Filtro.IdTipo.isEmpty()) s += QStringLiteral(" AND idTipoMovStock=") + QuotedStr(Filtro.IdTipo);
  if (!Filtro.TextoBuscar.isEmpty())
    s += QStringLiteral(" AND ") + ExpresionBusqueda(Filtro.CampoBuscar, Filtro.Version) + QStringLiteral(" LIKE ") +
         QuotedStr(QLatin1Char('%') + Filtro.TextoBuscar + QLatin1Char('%'));
  // Documents marked as deleted stay out of the list, and the newest come first.
  s += QStringLiteral(" AND DeletedOn IS NULL ORDER BY datetime(fMovimiento) DESC ");
  return s;
}

QString SentenciaItemsMovStock(const QString& IdMovStock, int Deposito) {
  // The deposit condition is needed because an applied transfer holds each line twice, once per
  // deposit (see AplicarMovStock); without it both copies would be listed. An item whose product
  // row is missing does not appear, since the two tables are joined by product id.
  return QStringLiteral(
             "SELECT MI.ID, MI.idEmpresa, MI.idPV, MI.idNumDoc, MI.idMovStock, MI.idProducto, Cast(P.sCodProducto as "
             "Text) as sCodProducto,       Cast(P.sNombre as Text) as sNombre, Cast(P.sEan as Text) as sEan, "
             "MI.rCantidad as rCantidad, MI.idDeposito as idDeposito, MI.iSumaResta        FROM MovStockItems MI, "
             "Productos P       WHERE MI.idProducto=P.id AND  MI.idMovStock=") +
         QuotedStr(IdMovStock) + QStringLiteral(" AND  MI.idDeposito=") + QString::number(Deposito) +
         QStringLiteral(" ORDER by datetime(MI.fCreacion) ASC");
}

// A closed list, an empty one or one with no current row gives a default row. Its empty Id is what
// ComandosFilaMovStock takes as "no document".
TFilaMovStock FilaMovStockActual(const TMemTable& Lista) {
  TFilaMovStock f;
  if (!Lista.Active() || Lista.IsEmpty() || Lista.RecNo() < 0) return f;
  f.Id = TextoCampo(Lista, "ID");
  f.bAplicado = TextoCampo(Lista, "bAplicado");
  f.bAnulado = TextoCampo(Lista, "bAnulado");
  f.fRecepcion = TextoCampo(Lista, "fRecepcion");
  f.idTipoMovStock = TextoCampo(Lista, "idTipoMovStock");
  f.idDepOrigen = EnteroCampo(Lista, "idDepOrigen");
  f.idDepDestino = EnteroCampo(Lista, "idDepDestino");
  f.iTipo = EnteroCampo(Lista, "iTipo");
  return f;
}

// Works only from its arguments, with no database access. Take a pending transfer from deposit 1
// to 2: deposit 1 gets Editable and Aplicar, while deposit 2 gets Anular and Recibir, the latter
// not enabled until the document is applied.
TComandosFilaMovStock ComandosFilaMovStock(const TFilaMovStock& Fila, int Deposito, int CantidadDepositos,
                                           int Version) {
  TComandosFilaMovStock c;
  // Set before the test for a row, since a new order needs a second deposit but no selected
  // document.
  c.PedidoReposicion = CantidadDepositos > 1;
  if (Fila.Id.isEmpty()) return c;
  c.TituloAplicar = QStringLiteral("A&plicar Movimiento");
  c.Exportar = true;
  c.Info = true;
  const bool aplicado = Fila.bAplicado.toUpper() == QLatin1String("T");
  const bool anulado = Fila.bAnulado.toUpper() == QLatin1String("T");
  c.Editable = !aplicado && !anulado && Fila.idDepOrigen == Deposito;
  if (c.Editable) {
    c.Aplicar = true;
    // Before version 6 the list gives iTipo as 0, so the suggestions belong to replenishment
    // orders from 6 on, and only while the document is still editable.
    if (CantidadDepositos > 1 && Version >= 6 && Fila.iTipo == 2) {
      c.SugeridoDias = c.SugeridoMinimo = true;
      c.TituloAplicar = QStringLiteral("Guardar Pedido de Reposicion");
    }
  } else {
    // Offered for any row that is not editable, an annulled one included; the condition in
    // AnularMovStock's UPDATE then refuses the second annulment.
    c.Anular = true;
  }
  // Only the destination of a move between two deposits can receive it. Recibir says the command
  // applies to the row; RecibirHabilitado also asks that the document is applied and has no
  // reception date yet.
  if (!anulado && Fila.idDepDestino == Deposito && Fila.idDepOrigen != Deposito) {
    c.Recibir = true;
    c.RecibirHabilitado = Fila.fRecepcion.trimmed().isEmpty() && aplicado;
  }
  return c;
}

// Only the first line's sign decides. The value 1, which AplicarMovStock gives to the
// destination's copies, does not pass.
bool ExportarDetalleMovStock(bool HayLineas, int SumaRestaPrimeraLinea) {
  return HayLineas && SumaRestaPrimeraLinea == -1;
}

TEstiloFilaMovStock EstiloFilaMovStock(const TFilaMovStock& Fila, int Deposito) {
  TEstiloFilaMovStock e;
  e.Tachado = Fila.bAnulado.toUpper() == QLatin1String("T");
  if (Fila.bAplicado.toUpper() != QLatin1String("T")) {
    // Pending wins over annulled: a document that was never applied is shown in bold and not
    // struck out, even when bAnulado is "T".
    e.Negrita = true;
    e.Tachado = false;
  }
  // Moves inside one deposit keep the default colour. A transfer from 1 to 2 is green seen from
  // deposit 2 and red seen from deposit 1.
  if (Fila.idDepOrigen != Fila.idDepDestino)
    e.Fuente = Fila.idDepDestino == Deposito ? QColor(0x00, 0x80, 0x00) : QColor(0xFF, 0x00, 0x00);
  return e;
}

const QStringList& CamposExportarMovStock() {
  // These names must match the columns of SentenciaListaMovStock; the six chosen are present for
  // every version.
  static const QStringList c = {QStringLiteral("fMovimiento"),   QStringLiteral("idNumDoc"),
                                QStringLiteral("sTipoMovStock"), QStringLiteral("sObservacion"),
                                QStringLiteral("DepOrigen"),     QStringLiteral("DepDestino")};
  return c;
}

const QStringList& CamposExportarMovStockItems() {
  // The names are columns of SentenciaItemsMovStock and must be kept in step with it.
  static const QStringList c = {QStringLiteral("sCodProducto"), QStringLiteral("sNombre"), QStringLiteral("rCantidad")};
  return c;
}

// --- State changes --------------------------------------------------------------------------------

TResultadoMovStock AplicarMovStock(const QString& Id, const QString& Login) {
  // Marks the document as applied and, for a transfer, creates the destination's item lines, both
  // in one transaction, so a document cannot end up applied without its copies. The deposits come
  // from the stored document and not from the list, which may be out of date.
  TResultadoMovStock r;
  try {
    int origen = 0, destino = 0;
    if (Id.isEmpty() || !LeerDepositos(Id, origen, destino)) {
      r.Error = QString::fromUtf8(kMovStockNoEncontrado);
      return r;
    }
    const QString id = QuotedStr(Id);
    QStringList sqls;
    QList<qint64> filas;
    // Only a pending document changes: a stale list would apply twice and copy the copies too.
    sqls << QStringLiteral("UPDATE MOVSTOCK SET bAplicado='T', sOperadorModificacion=") + QuotedStr(Login) +
                QStringLiteral(", fModificacion=") + FechaAISOUTCSQL(AhoraFH()) +
                QStringLiteral(", InsertedOn=NULL, UpdatedOn=NULL WHERE id=") + id +
                QStringLiteral(" AND COALESCE(bAplicado,'F')<>'T' AND (bAnulado IS NULL OR bAnulado<>'T')");
    // filas runs parallel to sqls, so each statement needs its entry at the same index. The UPDATE
    // goes first and must change one row, which makes a refused document stop before any line is
    // copied.
    filas << 1;
    // With equal deposits there is no second side and the mark is enough. A transfer from 1 to 2
    // with three lines gains three more, with the same products and quantities but idDeposito 2
    // and iSumaResta 1.
    if (origen != destino) {
      sqls
          << QStringLiteral(
                 "INSERT INTO \"MovStockItems\" (\"id\", \"idMovStock\", \"idEmpresa\", \"idPV\", \"idNumDoc\", "
                 "\"idDeposito\", \"idProducto\", \"rCantidad\", \"iSumaResta\", \"sOperadorCreacion\", \"fCreacion\", "
                 "\"sOperadorModificacion\", \"fModificacion\") SELECT ") +
                 QLatin1String(kGuidSQL) + QStringLiteral(", \"idMovStock\", \"idEmpresa\", \"idPV\", \"idNumDoc\", ") +
                 QString::number(destino) +
                 QStringLiteral(
                     " AS \"idDeposito\", \"idProducto\", \"rCantidad\", 1 AS \"iSumaResta\", \"sOperadorCreacion\", "
                     "\"fCreacion\", \"sOperadorModificacion\", \"fModificacion\" FROM \"MovStockItems\" WHERE "
                     "\"idMovStock\" = ") +
                 id;
      // The number of copied lines varies with the document, so no fixed count is asked for as it
      // is above.
      filas << -1;
    }
    QString error;
    int indice = -1;
    if (!EjecutarQueriesEnTransaccion(QStringLiteral("Movstock"), sqls, error, &indice, &filas)) {
      // Only a wrong row count in the first statement means that the document was no longer
      // pending; one annulled in the meantime gets the same message. A failure in the copy is a
      // real error and is logged.
      if (indice == 0 && EsErrorFilasAfectadas(error)) {
        r.Error = QString::fromUtf8(kMovStockYaAplicado);
      } else {
        r.Error = error;
        EscribirLogError(Login + QStringLiteral(": AplicarMovStock/") + Id + QStringLiteral(" ERROR ") + error);
      }
      return r;
    }
    r.Hecho = true;
  } catch (const std::exception& e) {
    r.Error = MensajeDe(e);
  }
  return r;
}

TResultadoMovStock AnularMovStock(const QString& Id, const QString& Login) {
  const QString operador = QuotedStr(Login);
  // Taken once, so fAnulacion and fModificacion carry the same instant. Only the document's row is
  // changed; its item lines stay as they are.
  const QString ahora = FechaAISOUTCSQL(AhoraFH());
  return CambiarEstado(Id,
                       QStringLiteral("UPDATE MovStock SET bAnulado='T', sOperadorAnulacion=") + operador +
                           QStringLiteral(", fAnulacion=") + ahora + QStringLiteral(", sOperadorModificacion=") +
                           operador + QStringLiteral(", updatedOn=NULL, fModificacion=") + ahora +
                           QStringLiteral(" WHERE  id=") + QuotedStr(Id) +
                           QStringLiteral(" AND COALESCE(bAnulado,'F')<>'T'"),
                       kMovStockYaAnulado, "AnularMovStock", Login);
}

TResultadoMovStock RecibirMovStock(const QString& Id, const QString& Login) {
  // The condition accepts only a document with no reception date, so a second call cannot replace
  // the first date and operator. Whether it is applied and meant for this deposit is worked out by
  // ComandosFilaMovStock, not here.
  return CambiarEstado(Id,
                       QStringLiteral("UPDATE MOVSTOCK SET fRecepcion=") + FechaAISOUTCSQL(AhoraFH()) +
                           QStringLiteral(", sOperadorRecepcion=") + QuotedStr(Login) +
                           QStringLiteral(", UpdatedOn=NULL WHERE id=") + QuotedStr(Id) +
                           QStringLiteral(" AND (fRecepcion IS NULL OR fRecepcion='')"),
                       kMovStockYaRecibido, "RecibirMovStock", Login);
}

// Describes the list's current row, mostly from the columns already loaded; with no current row
// the result is empty. The transfer lines are added only when the two deposits differ.
QStringList LineasInfoMovStock(const TMemTable& Lista, int Version) {
  QStringList l;
  if (!Lista.Active() || Lista.IsEmpty() || Lista.RecNo() < 0) return l;
  l << QStringLiteral("Punto de Venta: ") + TextoCampo(Lista, "idPV")
    << QStringLiteral("Numero: ") + TextoCampo(Lista, "idNumDoc")
    << QStringLiteral("Fecha de movimiento: ") + TextoCampo(Lista, "fMovimiento")
    << QStringLiteral("Fecha de carga: ") + TextoCampo(Lista, "fCarga")
    << QStringLiteral("Operador: ") + TextoCampo(Lista, "sOperadorCreacion")
    << QStringLiteral("Aplicado: ") + SiNo(TextoCampo(Lista, "bAplicado"))
    << QStringLiteral("Anulado: ") + SiNo(TextoCampo(Lista, "bAnulado"))
    << QStringLiteral("Observacion: ") + TextoCampo(Lista, "sObservacion");
  const int origen = EnteroCampo(Lista, "idDepOrigen"), destino = EnteroCampo(Lista, "idDepDestino");
  if (origen != destino)
    l << QStringLiteral("Transferencia de ") + DescripcionDeposito(origen) + QStringLiteral(" -> ") +
             DescripcionDeposito(destino)
      << QStringLiteral("Fecha de Recepcion: ") + TextoCampo(Lista, "fRecepcion")
      << QStringLiteral("Operador Recepcion: ") + TextoCampo(Lista, "sOperadorRecepcion");
  if (Version >= 7) {
    const QString idTipo = TextoCampo(Lista, "idTipoMovStock");
    // The family is looked up by the kind's id, and a document without a kind counts as 0 with no
    // query made.
    const int familia =
        idTipo.isEmpty()
            ? 0
            : ObtenerValorQueryDesdeFS(QStringLiteral("SELECT iTipo FROM TiposMovStock WHERE id=") + QuotedStr(idTipo))
                  .toInt();
    if (familia == 2) {
      static const QHash<int, QString> estados = {{0, QStringLiteral("Pendiente")},
                                                  {1, QStringLiteral("Aceptado")},
                                                  {2, QStringLiteral("Enviado")},
                                                  {-1, QStringLiteral("Rechazado")}};
      // An empty state counts as 0, "Pendiente". A number not in the table gives an empty text, so
      // the line then reads just "Estado: ".
      const QString estado = TextoCampo(Lista, "iEstado");
      l << QStringLiteral("Estado: ") + estados.value(estado.isEmpty() ? 0 : estado.toInt());
    }
  }
  return l;
}
