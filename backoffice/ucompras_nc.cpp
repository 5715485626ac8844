// Cancelling a stored purchase and turning one into its credit note. Each runs as one transaction
// after its refusals, so a failure stores nothing, and the in-memory stock follows the file only
// after the commit.
#include "backoffice/ucompras.h"

#include "backoffice/uanulacion_comun.h"
#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_caja.h"
#include "data/globales_filas.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "platform/sqlbd.h"
#include "settings/udatosempresa.h"

#include <QMap>

namespace {

// The stored purchase's values the refusals and the stock read.
struct TCompraGuardada {
  // Stays false when no live row matches, so callers test it before reading anything else in the
  // struct.
  bool Existe = false;
  QString idTipoDoc, idProveedor, bAnulado, bAfectarStock;
  qint64 idPV = 0, idNumDoc = 0;
  // 1 for a purchase that brought stock in, -1 for a credit note. The cancelling code negates it
  // to undo either kind.
  int iAplicStock = 1;
};

// A failed read throws, while a missing or deleted purchase comes back with Existe false. Both
// public functions call this inside their try block, so the exception ends up as their Error text.
TCompraGuardada LeerCompra(const QString& IdCompra) {
  TCompraGuardada c;
  TQuerySQL q;
  if (!CargarQueryDesdeFS(
          QStringLiteral("SELECT CAST(idTipoDoc AS TEXT) AS idTipoDoc, CAST(idProveedor AS TEXT) AS "
                         "idProveedor, CAST(bAnulado AS TEXT) AS bAnulado, CAST(bAfectarStock AS TEXT) AS "
                         "bAfectarStock, idPV, idNumDoc, IFNULL(iAplicStock,1) AS iAplicStock FROM Compras "
                         "WHERE id=") +
              QuotedStr(IdCompra) + QStringLiteral(" AND DeletedOn IS NULL"),
          q))
    throw Excepcion(QStringLiteral("Error al leer la compra"));
  if (q.IsEmpty()) return c;
  c.Existe = true;
  c.idTipoDoc = q.FieldByName(QStringLiteral("idTipoDoc")).AsString();
  c.idProveedor = q.FieldByName(QStringLiteral("idProveedor")).AsString();
  // Upper-cased so that a stored 't' passes the comparisons with "T" further down.
  c.bAnulado = q.FieldByName(QStringLiteral("bAnulado")).AsString().toUpper();
  c.bAfectarStock = q.FieldByName(QStringLiteral("bAfectarStock")).AsString().toUpper();
  c.idPV = q.FieldByName(QStringLiteral("idPV")).AsVariant().toLongLong();
  c.idNumDoc = q.FieldByName(QStringLiteral("idNumDoc")).AsVariant().toLongLong();
  c.iAplicStock = q.FieldByName(QStringLiteral("iAplicStock")).AsVariant().toInt();
  return c;
}

// The purchase a command works on; without one, Error says why.
TCompraGuardada LeerCompraElegida(const QString& IdCompra, QString& Error) {
  // An empty id is answered here, without querying the file, and the default struct returned has
  // Existe false like a purchase not found.
  if (IdCompra.isEmpty()) {
    Error = QStringLiteral("No hay un comprobante seleccionado.");
    return {};
  }
  const TCompraGuardada compra = LeerCompra(IdCompra);
  if (!compra.Existe) Error = QStringLiteral("No se encontró la compra.");
  return compra;
}

// Whether a live credit note of the purchase is stored: the credit-note type with its supplier,
// point of sale and number, taking stock back (iAplicStock -1), not cancelled.
bool TieneNotaCreditoViva(const QString& IdCompra, const TCompraGuardada& Compra) {
  // The note is recognised by the values it shares with the purchase, since its row keeps no id of
  // it. GenerarNotaCreditoCompra must therefore go on copying supplier, point of sale and number
  // unchanged. For a type without a mapping the searched type is the purchase's own, and the id<>
  // and iAplicStock=-1 conditions keep the purchase from matching itself. A cancelled note does
  // not count, so its purchase can be credited again.
  const QVariant n = ObtenerValorQueryDesdeFS(
      QStringLiteral("SELECT COUNT(*) FROM Compras WHERE id<>") + QuotedStr(IdCompra) +
      QStringLiteral(" AND idTipoDoc=") + QuotedStr(TipoNotaCreditoCompra(Compra.idTipoDoc)) +
      QStringLiteral(" AND idProveedor=") + QuotedStr(Compra.idProveedor) + QStringLiteral(" AND idPV=") +
      QString::number(Compra.idPV) + QStringLiteral(" AND idNumDoc=") + QString::number(Compra.idNumDoc) +
      QStringLiteral(" AND iAplicStock=-1 AND COALESCE(bAnulado,'F')<>'T' AND DeletedOn IS NULL"));
  // COUNT yields a row even when nothing matches, so an invalid value means the read failed. Taken
  // as zero it would let a purchase be cancelled or credited twice.
  if (!n.isValid()) throw Excepcion(QStringLiteral("Error al buscar la nota de crédito de la compra"));
  return n.toLongLong() > 0;
}

// The stock change per product of the purchase's stored lines, each line's quantity times Signo.
QMap<QString, Currency> StockDeLineas(const QString& IdCompra, int Signo) {
  // Lines of the same product are summed into one entry: lines of 2 and 3 units with Signo -1 give
  // a single change of -5. Lines without a product or a quantity are left out.
  QMap<QString, Currency> r;
  TQuerySQL q;
  if (!CargarQueryDesdeFS(
          QStringLiteral("SELECT idProducto, SUM(rCantidad) AS rCantidad FROM ComprasItems WHERE idCompra=") +
              QuotedStr(IdCompra) +
              QStringLiteral(" AND idProducto IS NOT NULL AND idProducto<>'' AND rCantidad IS NOT NULL "
                             "GROUP BY idProducto"),
          q))
    throw Excepcion(QStringLiteral("Error al leer los renglones de la compra"));
  for (q.First(); !q.Eof(); q.Next()) {
    const Currency d = Currency::DesdeDouble(q.FieldByName(QStringLiteral("rCantidad")).AsFloat() * Signo,
                                             TRedondeo::MitadLejosDeCero);
    // A product whose lines cancel out, such as 2 and -2, needs no UPDATE and gets no entry.
    if (!d.EsCero()) r.insert(q.FieldByName(QStringLiteral("idProducto")).AsString(), d);
  }
  return r;
}

// The change is added to whatever stock the file holds when the statement runs, not written as a
// total computed earlier, so sales stored in the meantime are kept. A null stock counts as 0: with
// a change of -5 it becomes -5.
void AgregarStock(TLoteSentencias& Lote, const QMap<QString, Currency>& Cambios) {
  for (auto it = Cambios.cbegin(); it != Cambios.cend(); ++it)
    // A product no longer in the file has no stock to change.
    Lote.Agregar(QStringLiteral("UPDATE Productos SET rStock=IFNULL(rStock,0)+") +
                     FormatearNumeroSQL(it.value().ADouble()) + QStringLiteral(" WHERE id=") + QuotedStr(it.key()),
                 {}, -1);
}

// One reversing movement per movement of the purchase, in the open box, kind prefixed.
void AgregarReversos(TLoteSentencias& Lote, const QString& IdCompra, const QString& IdCaja, const QString& Prefijo,
                     const QString& IdCompraNueva, const QString& Operador, const QString& Ahora) {
  // The count and the INSERT share this fragment, so both select the same rows. The count then
  // serves as the number of rows the INSERT is expected to add.
  const QString movimientos = QStringLiteral(" FROM MovCaja WHERE idCompra=") + QuotedStr(IdCompra);
  const qint64 cantidad = ObtenerValorQueryDesdeFS(QStringLiteral("SELECT COUNT(*)") + movimientos).toLongLong();
  // A purchase without cash movements gets no statement at all.
  if (cantidad <= 0) return;
  // Amount and kind are derived in SQL from each original row: an amount of -100 becomes 100, and
  // the kind gets Prefijo in front. IFNULL matters there, because joining a null kind would make
  // the whole text null. The point of sale is the original movement's, while the box is the one
  // given. IdCompraNueva is the purchase itself when cancelling and the new note when crediting.
  Lote.Agregar(QStringLiteral("INSERT INTO [MovCaja] (id, idEmpresa, idPV, idCaja, fMovimiento, rImporte, sCondPago, "
                              "bMovimientoAuto, sTipoMovCaja, idTipoMovCaja, idCompra, sOperadorCreacion, bAnulado, "
                              "fCreacion) SELECT ") +
                   QLatin1String(kGuidSQL) + QStringLiteral(", ") + QuotedStr(idEmpresa) + QStringLiteral(", idPV, ") +
                   QuotedStr(IdCaja) + QStringLiteral(", ") + Ahora +
                   QStringLiteral(", rImporte*-1, sCondPago, 'T', ") + QuotedStr(Prefijo) +
                   QStringLiteral(" || IFNULL(sTipoMovCaja,''), idTipoMovCaja, ") + QuotedStr(IdCompraNueva) +
                   QStringLiteral(", ") + QuotedStr(Operador) + QStringLiteral(", 'F', ") + Ahora + movimientos,
               {}, cantidad);
}

// A GUID the working table does not hold yet.
QString GuidNuevo(TMemTable& Tabla) {
  // Only the rows loaded in Tabla are checked, not the whole table in the file.
  QString guid = CrearGUID();
  while (Tabla.Locate(QStringLiteral("id"), guid)) guid = CrearGUID();
  return guid;
}

// A field missing from either table is skipped silently, so the lists of names may hold columns
// that a given database lacks.
void Copiar(TMemTable& Desde, TMemTable& Hacia, const QStringList& Campos) {
  for (const QString& c : Campos) {
    if (Desde.IndiceCampo(c) < 0 || Hacia.IndiceCampo(c) < 0) continue;
    Hacia.FieldByName(c).SetValue(Desde.FieldByName(c).AsVariant());
  }
}

void Poner(TMemTable& Tabla, const char* Campo, const QVariant& Valor) {
  if (Tabla.IndiceCampo(QLatin1String(Campo)) >= 0) Tabla.FieldByName(QLatin1String(Campo)).SetValue(Valor);
}

// These prefixes go in front of errors raised while a row is being prepared, and are also handed
// to the batch with that row's INSERT.
const QString kErrorCompra = QStringLiteral("Error guardando Compra: \r\n");
const QString kErrorItems = QStringLiteral("Error guardando Compras Items: \r\n");

}  // namespace

// The lookup is exact. A type without an entry returns as it came, so a note of such a type
// differs from its purchase by iAplicStock, not by type.
QString TipoNotaCreditoCompra(const QString& TipoDoc) {
  static const QHash<QString, QString> tipos = {{QStringLiteral("CCA"), QStringLiteral("CNA")},
                                                {QStringLiteral("CCB"), QStringLiteral("CNB")},
                                                {QStringLiteral("CCC"), QStringLiteral("CNC")},
                                                {QStringLiteral("CCD"), QStringLiteral("CND")},
                                                {QStringLiteral("PDC"), QStringLiteral("PSC")}};
  return tipos.value(TipoDoc, TipoDoc);
}

// Refusals come first, then the batch is built in memory, and Ejecutar does the writing. It also
// cancels credit notes: these skip the search for a live note, and the sign of their stock change
// turns round.
TResultadoCompra AnularCompraGuardada(const QString& IdCompra, const QString& Login, TMemTable* Productos) {
  TResultadoCompra r;
  try {
    const TCompraGuardada compra = LeerCompraElegida(IdCompra, r.Error);
    if (!compra.Existe) return r;
    if (compra.bAnulado == QLatin1String("T")) {
      r.Error = QString::fromUtf8(kCompraYaAnulada);
      return r;
    }
    // The credit note gave the stock and the cash back already: cancelling the purchase under it
    // would give them back a second time.
    if (compra.iAplicStock != -1 && TieneNotaCreditoViva(IdCompra, compra)) {
      r.Error = QString::fromUtf8(kCompraConNotaCredito);
      return r;
    }
    const QString operador = QuotedStr(Login);
    const QString ahora = FechaAISOUTCSQL(AhoraFH());
    // The box first, as a charge takes it: a box it had to open stays open whatever follows.
    const QString idCaja = ObtenerIdCajaAbierta();

    TLoteSentencias lote;
    // Only a purchase not yet cancelled changes: a stale list would otherwise cancel twice.
    lote.Agregar(
        QStringLiteral("UPDATE Compras SET bAnulado='T', fAnulacion=") + ahora +
            QStringLiteral(", sOperadorAnulacion=") + operador +
            QStringLiteral(", rTotNeto=0, rTotImpuestos=0, rTotDescuento=0, rTotBruto=0, sOperadorModificacion=") +
            operador + QStringLiteral(", fModificacion=") + ahora + QStringLiteral(", updatedOn=NULL WHERE id=") +
            QuotedStr(IdCompra) + QStringLiteral(" AND COALESCE(bAnulado,'F')<>'T'"),
        {}, 1);
    // Only what the purchase moved is taken back: one stored without moving stock never raised it.
    QMap<QString, Currency> stock;
    // Negating iAplicStock undoes either kind. For 5 units, a purchase (1) gives -5 and takes them
    // off, while a credit note (-1) gives +5 and puts them back.
    if (compra.bAfectarStock == QLatin1String("T")) stock = StockDeLineas(IdCompra, -compra.iAplicStock);
    AgregarStock(lote, stock);
    AgregarReversos(lote, IdCompra, idCaja, QStringLiteral("ANULACION COMPRA"), IdCompra, ObtenerUsuarioSinRealm(Login),
                    ahora);

    QString error;
    // Starts at -1 so that it cannot be mistaken for statement 0 before Ejecutar sets it.
    int indice = -1;
    if (!lote.Ejecutar(QStringLiteral("Compras"), error, &indice)) {
      // Index 0 is the UPDATE of Compras, which must stay the first statement added. If it did not
      // touch exactly one row, the purchase was cancelled after it was read above, so the operator
      // gets the plain refusal and nothing is logged.
      if (indice == 0 && EsErrorFilasAfectadas(error)) {
        r.Error = QString::fromUtf8(kCompraYaAnulada);
      } else {
        r.Error = error;
        EscribirLogError(Login + QStringLiteral(": AnularCompraGuardada/") + IdCompra + QStringLiteral(" ERROR ") +
                         error);
      }
      return r;
    }
    // Set as soon as the commit is done. Should the in-memory step below throw, the result holds
    // both Hecho and an Error text, and the cancellation stands.
    r.Hecho = true;
    if (Productos) MoverStockEnMemoria(*Productos, stock);
  } catch (const std::exception& e) {
    r.Error = MensajeDe(e);
  }
  return r;
}

TResultadoCompra GenerarNotaCreditoCompra(const QString& IdCompra, const QString& Login, TMemTable* Productos) {
  TResultadoCompra r;
  try {
    const TCompraGuardada compra = LeerCompraElegida(IdCompra, r.Error);
    if (!compra.Existe) return r;
    if (compra.bAnulado == QLatin1String("T")) {
      r.Error = QString::fromUtf8(kNotaCreditoCompraAnulada);
      return r;
    }
    // Past this point the document is a purchase, which is why the stock step further down can use
    // a fixed -1.
    if (compra.iAplicStock == -1) {
      r.Error = QString::fromUtf8(kCompraEsNotaCredito);
      return r;
    }
    if (TieneNotaCreditoViva(IdCompra, compra)) {
      r.Error = QString::fromUtf8(kCompraYaAcreditada);
      return r;
    }

    // The working copies: the purchase, its items, and the items again to append the copies to.
    TMemTable Compras, ComprasItems, TempComprasItems;
    QString error;
    const QString id = QuotedStr(IdCompra);
    if (!CargarQueryDesdeFS(QStringLiteral("Select * from Compras where id=") + id, Compras, &error) ||
        Compras.IsEmpty()) {
      r.Error = kErrorCompra + (error.isEmpty() ? QStringLiteral("No se encontró la compra.") : error);
      return r;
    }
    const QString items =
        QStringLiteral("Select * from ComprasItems where idCompra=") + id + QStringLiteral(" ORDER BY idNumLinea");
    // The same items are loaded twice because one table is walked while the copies are appended to
    // the other. Appending to the walked table would make the loop meet its own copies.
    if (!CargarQueryDesdeFS(items, ComprasItems, &error) || !CargarQueryDesdeFS(items, TempComprasItems, &error)) {
      r.Error = kErrorItems + error;
      return r;
    }

    // This form is a value for table fields. The SQL form used for the cash movements is pasted
    // straight into statement text.
    const QString ahora = FechaAISOUTC(AhoraFH());
    TLoteSentencias lote;
    QString idNota;
    try {
      Compras.First();
      TMemTable Original;
      // Append makes the new, blank record the current one in Compras, so the purchase's values
      // have to be read from a separate table.
      Original.LoadFromDataSet(Compras);
      Original.First();
      idNota = GuidNuevo(Compras);
      Compras.Append();
      Poner(Compras, "id", idNota);
      // Amounts are copied with their sign unchanged; iAplicStock is what marks them as negative.
      // Supplier, point of sale and number let TieneNotaCreditoViva find the note later, and
      // bAfectarStock makes cancelling the note return the stock it took.
      Copiar(Original, Compras,
             {QStringLiteral("rTotNeto"), QStringLiteral("rTotDescuento"), QStringLiteral("rTotImpuestos"),
              QStringLiteral("rTotBruto"), QStringLiteral("rTotSaldo"), QStringLiteral("idSucursal"),
              QStringLiteral("idPV"), QStringLiteral("idNumDoc"), QStringLiteral("idEmpresa"),
              QStringLiteral("idProveedor"), QStringLiteral("fDocumento"), QStringLiteral("fVencimiento"),
              QStringLiteral("fContable"), QStringLiteral("sCondVenta"), QStringLiteral("sCondPago"),
              QStringLiteral("bAfectarStock")});
      Poner(Compras, "iAplicStock", -1);
      Poner(Compras, "idTipoDoc", TipoNotaCreditoCompra(compra.idTipoDoc));
      Poner(Compras, "fCarga", ahora);
      Poner(Compras, "bAnulado", QStringLiteral("F"));
      Poner(Compras, "bConfirmado", QStringLiteral("F"));
      Poner(Compras, "InsertedOn", ahora);
      Compras.Post();
      // Puts the table back on the new row before its INSERT is built, rather than relying on
      // where Post leaves the cursor.
      if (!Compras.Locate(QStringLiteral("id"), idNota))
        throw Excepcion(QStringLiteral("La nota de crédito no quedó en la tabla."));
      lote.Agregar(SentenciaAgregarRegistroLocal(QStringLiteral("Compras"), QStringLiteral("id"), Compras),
                   kErrorCompra, 1);
    } catch (const std::exception& e) {
      r.Error = kErrorCompra + MensajeDe(e);
      return r;
    }

    try {
      static const QStringList copiados = {
          QStringLiteral("idEmpresa"),   QStringLiteral("idSucursal"),       QStringLiteral("idNumLinea"),
          QStringLiteral("idDeposito"),  QStringLiteral("idProducto"),       QStringLiteral("rCantidad"),
          QStringLiteral("rPrecioNeto"), QStringLiteral("rPrecioU"),         QStringLiteral("rNeto"),
          QStringLiteral("rDescuentos"), QStringLiteral("rImpuestos"),       QStringLiteral("rPorcIVA"),
          QStringLiteral("rPorcDGR"),    QStringLiteral("rValorImpInterno"), QStringLiteral("rTotal"),
          QStringLiteral("sConcepto")};
      for (ComprasItems.First(); !ComprasItems.Eof(); ComprasItems.Next()) {
        // Checked against the table that receives the copies, so the id differs from the original
        // items and from the copies already added.
        const QString idItem = GuidNuevo(TempComprasItems);
        TempComprasItems.Append();
        Poner(TempComprasItems, "id", idItem);
        Poner(TempComprasItems, "idCompra", idNota);
        Copiar(ComprasItems, TempComprasItems, copiados);
        TempComprasItems.Post();
        if (!TempComprasItems.Locate(QStringLiteral("id"), idItem))
          throw Excepcion(QStringLiteral("El renglón no quedó en la tabla."));
        // Each item adds its own INSERT, expected to store one row. The copied idNumLinea keeps
        // the note's items in the purchase's order.
        lote.Agregar(
            SentenciaAgregarRegistroLocal(QStringLiteral("ComprasItems"), QStringLiteral("id"), TempComprasItems),
            kErrorItems, 1);
      }
    } catch (const std::exception& e) {
      r.Error = kErrorItems + MensajeDe(e);
      return r;
    }

    // The credit note takes back what the purchase brought, when the purchase moved stock at all.
    QMap<QString, Currency> stock;
    // The quantities are read from the purchase's stored lines, which the copies repeat: 5 units
    // bought give a change of -5.
    if (compra.bAfectarStock == QLatin1String("T")) stock = StockDeLineas(IdCompra, -1);
    AgregarStock(lote, stock);
    // The credit note's cash is its own: cancelling it later gives that cash back, and the
    // purchase's own movements stay the purchase's.
    AgregarReversos(lote, IdCompra, ObtenerIdCajaAbierta(), QStringLiteral("ANULACION "), idNota, Login,
                    FechaAISOUTCSQL(AhoraFH()));

    if (!lote.Ejecutar(QStringLiteral("Compras"), error)) {
      r.Error = error;
      EscribirLogError(Login + QStringLiteral(": GenerarNotaCreditoCompra/") + IdCompra + QStringLiteral(" ERROR ") +
                       error);
      return r;
    }
    r.Hecho = true;
    // Filled only after the commit, so a failed attempt never hands out the id of a note that was
    // not stored.
    r.IdNotaCredito = idNota;
    if (Productos) MoverStockEnMemoria(*Productos, stock);
  } catch (const std::exception& e) {
    r.Error = MensajeDe(e);
  }
  return r;
}
