/*
 * Builds the SQL that lists purchases awaiting reception, turns rows into display-ready structs
 * and saves what arrived. The path runs from CargarOrdenesDeCompra to CargarItemsDeCompra, which
 * fills the header table, the editable items and the stored lines. GuardarRecepcion needs that
 * header and those lines as loaded, because it takes each stock difference from the stored
 * quantity. It gathers its statements in one TLoteSentencias, led by a guard statement, and
 * touches the in-memory products only once the batch has run. The loaders and the save turn a
 * std::exception into error text.
 */
#include "catalog/urecepciondestock_logica.h"

#include "catalog/ucampos_compra.h"
#include "catalog/uventanaprincipalcatalogo.h"
#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_filas.h"
#include "data/globales_log.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"

#include <algorithm>
#include <cmath>

namespace {

using campos_compra::Poner;
using campos_compra::Texto;

// The frame is part of the text the columns return, so widths measured over those texts already
// include the padding.
const QString kMarco = QStringLiteral("   ");
const QString kSalto = QStringLiteral("\r\n");

// A column the row does not have reads as 0 instead of raising.
double LeerNumero(TDataSet& Fila, const char* Campo) {
  const std::optional<TCampo> c = Fila.FindField(QLatin1String(Campo));
  return c ? c->AsFloat() : 0.0;
}
qint64 LeerEntero(TDataSet& Fila, const char* Campo) {
  const std::optional<TCampo> c = Fila.FindField(QLatin1String(Campo));
  return c ? c->AsInteger() : 0;
}

// Puts the general failure message on the first line and the particular reason on the second.
QString ErrorGuardar(const QString& Motivo) { return QString::fromUtf8(kErrorGuardarRecepcion) + kSalto + Motivo; }

// The products' in-memory stock after the commit, the filter and the current row kept.
void MoverStockEnMemoria(const QMap<QString, double>& Cambios) {
  if (Cambios.isEmpty()) return;
  // The database is already updated when this runs, so having no window or no product table to
  // refresh is not an error.
  if (!HayVentanaPrincipalCatalogo()) return;
  TMemTable* productos = VentanaPrincipalCatalogo()->TablaEnMemoria(QStringLiteral("Productos"));
  if (!productos || !productos->Active() || productos->IndiceCampo(QStringLiteral("rStock")) < 0) return;
  // Lifted for the whole loop, so a product the filter hides can still be located. The guard
  // object has to live until the last product is done.
  TFiltroLevantado sinFiltro(*productos);
  for (auto it = Cambios.cbegin(); it != Cambios.cend(); ++it) {
    try {
      if (!productos->Locate(QStringLiteral("id"), it.key())) continue;  // a product the window does not hold
      // The change is added to what memory holds, not copied from the database: 10 in memory and a
      // change of -3 give 7.
      const double antes = productos->FieldByName(QStringLiteral("rStock")).AsFloat();
      productos->Edit();
      productos->FieldByName(QStringLiteral("rStock")).SetValue(antes + it.value());
      productos->Post();
    } catch (const std::exception& e) {
      // A failure after Edit would leave the table in the middle of an edit. Cancelling drops the
      // half-made change, so the next product starts clean; the error is logged and the loop goes
      // on.
      if (productos->State() != TEstadoDataSet::Navegando) productos->Cancel();
      EscribirLogError(QStringLiteral("Recepción de stock: error al mover el stock en memoria de ") + it.key() +
                       QStringLiteral(": ") + MensajeDe(e));
    }
  }
}

}  // namespace

QString EnMarcoRecepcion(const QString& Texto) { return kMarco + Texto + kMarco; }

QString ProveedorEnMarco(const QString& Nombre) {
  // The cut applies to the bare name, before framing: 50 characters stay whole and give 56 with
  // the blanks, while 51 become 50 plus the dots and give 59.
  if (Nombre.size() > 50) return kMarco + Nombre.left(50) + QStringLiteral("...") + kMarco;
  return EnMarcoRecepcion(Nombre);
}

// Reads the current row and does not move the cursor, so the caller drives the loop. The drawn
// texts are framed here, once; id, TipoDoc and Carga stay as read.
TOrdenDeCompra TOrdenDeCompra::DesdeFila(TDataSet& Fila) {
  TOrdenDeCompra o;
  o.Carga = Texto(Fila, "fCarga");
  o.Comprobante = EnMarcoRecepcion(Texto(Fila, "Comprobante"));
  o.Cuit = EnMarcoRecepcion(Texto(Fila, "sCuit"));
  o.FechaDocumento = EnMarcoRecepcion(Texto(Fila, "fDocumento"));
  o.id = Texto(Fila, "id");
  o.Numero = EnMarcoRecepcion(QString::number(LeerEntero(Fila, "idNumDoc")));
  o.PV = LeerEntero(Fila, "idPV");
  o.TipoDoc = Texto(Fila, "idTipoDoc");
  o.Proveedor = ProveedorEnMarco(Texto(Fila, "sRazonSocial"));
  o.TotalBruto = LeerNumero(Fila, "rTotBruto");
  return o;
}

std::array<QString, 4> TOrdenDeCompra::Columnas() const { return {Comprobante, FechaDocumento, Proveedor, Cuit}; }

QString TOrdenDeCompra::Importe() const { return AgregarSimboloMoneda(FormatearImporte(TotalBruto)); }

TOrdenDeCompraItem TOrdenDeCompraItem::DesdeFila(TDataSet& Fila) {
  TOrdenDeCompraItem i;
  i.Cantidad = LeerNumero(Fila, "rCantidad");
  // With 5 stored and 8 first ordered the maximum is 8. With 5 stored and no rCantidadOriginal
  // column, LeerNumero gives 0 and the maximum is 5, so it is never below the starting quantity.
  i.Maximo = std::max(i.Cantidad, LeerNumero(Fila, "rCantidadOriginal"));
  i.id = Texto(Fila, "id");
  i.NumeroLinea = LeerEntero(Fila, "idNumLinea");
  i.PrecioU = LeerNumero(Fila, "rPrecioU");
  i.CodigoProducto = Texto(Fila, "sCodProducto");
  i.Producto = Texto(Fila, "sProducto");
  return i;
}

// The fields are kept bare and framed only here, unlike those of TOrdenDeCompra, so the save can
// use id as a key and Producto in a message without the blanks.
std::array<QString, 4> TOrdenDeCompraItem::Columnas() const {
  return {EnMarcoRecepcion(QString::number(NumeroLinea)), EnMarcoRecepcion(CodigoProducto), EnMarcoRecepcion(Producto),
          EnMarcoRecepcion(AgregarSimboloMoneda(FormatearImporte(PrecioU)))};
}

// Reads Cantidad at the moment of the call, so it follows the operator's edits. It borrows the
// amount format but adds no currency symbol.
QString TOrdenDeCompraItem::Importe() const { return FormatearImporte(Cantidad); }

std::array<int, 4> AnchosColumnasRecepcion(const QList<std::array<QString, 4>>& Filas,
                                           const std::function<int(const QString&)>& Medir) {
  // Starting from 0 gives the result for an empty list. Two rows measuring 40 and 55 in the first
  // column give 55 there, and each column is decided on its own.
  std::array<int, 4> r{0, 0, 0, 0};
  for (const auto& f : Filas)
    for (size_t i = 0; i < r.size(); ++i) r[i] = std::max(r[i], Medir(f[i]));
  return r;
}

// --- Queries ---------------------------------------------------------------------------------------

QString ColumnaImpresionCAE() {
  // Two CASE results joined with ||. Joining with NULL gives NULL in SQL, so a CAE of five
  // characters or fewer makes the whole column NULL, whatever the type. An FCA at point of sale 12
  // with a longer CAE gives '01', then '0012', the CAE and its expiry. The last piece ends in a
  // comma, so another column has to follow it in the query.
  static const char* const piezas[] = {" CASE WHEN idTipoDoc='FCA' THEN '01'",
                                       "WHEN idTipoDoc='NDA' THEN '02'",
                                       "WHEN idTipoDoc='NCA' THEN '03'",
                                       "WHEN idTipoDoc='FCB' THEN '06'",
                                       "WHEN idTipoDoc='NDB' THEN '07'",
                                       "WHEN idTipoDoc='NCB' THEN '08'",
                                       "WHEN idTipoDoc='FCC' THEN '11'",
                                       "WHEN idTipoDoc='NDC' THEN '12'",
                                       "WHEN idTipoDoc='NCC' THEN '13'",
                                       "ELSE 'ERROR' END || ",
                                       " CASE WHEN LENGTH(CAE)>5 ",
                                       "       THEN substr('0000'||idPV, -4, 4)||CAE||CAEFchVto",
                                       "       ELSE NULL",
                                       "       END AS ImpresionCAE, "};
  QString s;
  for (const char* p : piezas) s += QLatin1String(p) + kSalto;
  return s;
}

// Both limits are local days turned into UTC, the form in which the documents' moments are stored.
// Adding 0.999999 of a day, about 86399.9 seconds, puts the upper limit just before midnight;
// since the comparison is <=, a full day would also take in documents dated at the next day's
// midnight, the hour GuardarRecepcion stores.
QString SentenciaComprasARecibir(const QDate& Desde, const QDate& Hasta, const QString& Buscar) {
  QString s =
      QStringLiteral(
          "select C.id,  strftime('%d/%m/%Y %H:%M:%S', datetime(fCarga, 'localtime')) fCarga,  "
          "strftime('%d/%m/%Y %H:%M:%S', datetime(fDocumento, 'localtime')) fDocumento,  "
          "Cast(C.idTipoDoc as Text) as idTipoDoc, C.idPV, C.idNumDoc,  substr(") +
      QuotedStr(QStringLiteral("0000")) + QStringLiteral("||idPV, -4, 4)||") + QuotedStr(QStringLiteral("-")) +
      QStringLiteral("||substr(") + QuotedStr(QStringLiteral("00000000")) +
      QStringLiteral("||idNumDoc, -8, 8) as Comprobante, ") +
      QStringLiteral(" Cast(P.sRazonSocial as text) as sRazonSocial, Cast(P.sCuit as text) as sCuit, ") +
      ColumnaImpresionCAE() +
      QStringLiteral(" Cast(P.sDomicilio as text) as sDomicilio, Cast(P.sLocalidad as text) as sLocalidad, ") +
      QStringLiteral(" Cast(C.bAnulado as text) as bAnulado,  Cast(P.sCondicionIVA as text) as sCondicionIVA,") +
      QStringLiteral(" Cast(C.sCondVenta as text) as sCondVenta, iAplicStock, ") +
      QStringLiteral(" c.rTotNeto*C.iAplicStock as rTotNeto, C.rTotDescuento*C.iAplicStock as rTotDescuento,") +
      QStringLiteral(
          "C.rTotImpuestos*C.iAplicStock as rTotImpuestos, C.rTotBruto*C.iAplicStock as rTotBruto, "
          "C.rTotSaldo, C.idProveedor  from Compras C, Proveedores P ") +
      QStringLiteral("WHERE P.id=C.idProveedor AND fDocumento>=") + FechaAISOUTCSQL(TFechaHora::Desde(Desde)) +
      QStringLiteral(" ") + QStringLiteral("AND fDocumento<=") +
      FechaAISOUTCSQL(TFechaHora::Desde(Hasta).SumarDias(0.999999)) +
      QStringLiteral(" AND (fRecepcion IS NULL or fRecepcion = '') ");
  // The alternatives share one parenthesis, opened here and closed after idnumdoc. AND binds
  // tighter than OR, so without it the dates and the pending condition would limit only the first
  // alternative.
  if (!Buscar.isEmpty()) {
    // The wildcards go in before quoting, so a search for 12 becomes '%12%' and finds the digits
    // anywhere in the text.
    const QString patron = QuotedStr(QLatin1Char('%') + Buscar + QLatin1Char('%'));
    s += QStringLiteral(" AND (") + kSalto;
    s += QStringLiteral(" (srazonsocial LIKE ") + patron + QStringLiteral(")") + kSalto;
    // Compared in the listed day-first local form, so typing 05/03 finds documents of 5 March.
    s += QStringLiteral(" OR (strftime('%d/%m/%Y %H:%M:%S', datetime(fDocumento, 'localtime')) LIKE ") + patron +
         QStringLiteral(")") + kSalto;
    s += QStringLiteral(" OR (rtotbruto LIKE ") + patron + QStringLiteral(")") + kSalto;
    s += QStringLiteral(" OR (scuit LIKE ") + patron + QStringLiteral(")") + kSalto;
    s += QStringLiteral(" OR (idnumdoc LIKE ") + patron + QStringLiteral("))") + kSalto;
  }
  s += QStringLiteral(" AND C.DeletedOn IS NULL");
  s += QStringLiteral(" ORDER BY date(fDocumento) DESC ");
  return s;
}

QString SentenciaCompraARecibir(const QString& IdCompra) {
  return QStringLiteral("Select * from Compras where id=") + QuotedStr(IdCompra);
}

// The LEFT JOIN keeps lines whose product is not in Productos; an inner join would hide them from
// the operator. For those, sCodProducto is null and the name can come only from sConcepto.
QString SentenciaItemsARecibir(const QString& IdCompra) {
  return QStringLiteral(
             "select VI.id, VI.idnumlinea, CAST( P.sCodProducto AS Text) AS sCodProducto, VI.idProducto,  "
             "VI.rCantidad, VI.rCantidadOriginal, Cast(IFNULL(VI.sConcepto,P.sNombre) as text) as sProducto, "
             "VI.rPrecioU,   VI.rDescuentos, VI.rImpuestos, VI.rTotal   FROM ComprasItems VI LEFT JOIN Productos P "
             "ON VI.idProducto=P.id   WHERE VI.idCompra=") +
         QuotedStr(IdCompra) + QStringLiteral(" ORDER by idNumLinea");
}

// Takes the whole stored row because the save needs columns the display query leaves out, such as
// idDeposito.
QString SentenciaLineasARecibir(const QString& IdCompra) {
  return QStringLiteral("Select * from ComprasItems where idCompra=") + QuotedStr(IdCompra);
}

bool CargarOrdenesDeCompra(const QDate& Desde, const QDate& Hasta, const QString& Buscar, TMemTable& Consulta,
                           QList<TOrdenDeCompra>& Ordenes, QString& Error) {
  Ordenes.clear();
  Error.clear();
  if (!EsperarDataSetListo(Consulta)) return false;
  try {
    if (!CargarQueryDesdeFS(SentenciaComprasARecibir(Desde, Hasta, Buscar), Consulta, &Error)) return false;
    for (Consulta.First(); !Consulta.Eof(); Consulta.Next()) Ordenes.append(TOrdenDeCompra::DesdeFila(Consulta));
    return true;
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
    // A failure halfway drops the purchases already read, so the caller gets the full list or an
    // empty one.
    Ordenes.clear();
    return false;
  }
}

// On false Items is empty, but Compra and Vista may already hold the new purchase, so the tables
// belong together only after true.
bool CargarItemsDeCompra(const QString& IdCompra, TMemTable& Compra, TMemTable& Vista, TMemTable& Lineas,
                         QList<TOrdenDeCompraItem>& Items, QString& Error) {
  Items.clear();
  Error.clear();
  try {
    if (!CargarQueryDesdeFS(SentenciaCompraARecibir(IdCompra), Compra, &Error)) return false;
    if (!CargarQueryDesdeFS(SentenciaItemsARecibir(IdCompra), Vista, &Error)) return false;
    for (Vista.First(); !Vista.Eof(); Vista.Next()) Items.append(TOrdenDeCompraItem::DesdeFila(Vista));
    if (!CargarQueryDesdeFS(SentenciaLineasARecibir(IdCompra), Lineas, &Error)) {
      Items.clear();
      return false;
    }
    Lineas.First();
    return true;
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
    Items.clear();
    return false;
  }
}

// --- The save --------------------------------------------------------------------------------------

QString ControlarDocumentoRecibido(const TDocumentoRecibido& Documento) {
  // Trimmed first, so blanks alone count as missing. This checks presence only; whether the letter
  // is usable is decided in CodigoDocumentoRecibido.
  if (Documento.Letra.trimmed().isEmpty()) return QStringLiteral("Por favor, ingrese la letra del documento.") + kSalto;
  if (Documento.PV.trimmed().isEmpty()) return QStringLiteral("Por favor, ingrese el PV del documento.") + kSalto;
  if (Documento.Numero.trimmed().isEmpty())
    return QString::fromUtf8("Por favor, ingrese el número del documento.") + kSalto;
  return {};
}

QString CodigoDocumentoRecibido(const QString& Codigo, const QString& Letra) {
  // Blanks and case do not matter: "cca" with " b " gives "CCB". Two letters, a digit or an
  // accented letter fail the test and leave the code alone.
  const QString letra = Letra.trimmed().toUpper();
  const bool esLetra = letra.size() == 1 && letra.at(0) >= QLatin1Char('A') && letra.at(0) <= QLatin1Char('Z');
  const QString codigo = Codigo.trimmed().toUpper();
  // Only invoices and credit notes carry the supplier's letter; the code keeps the rest of what it
  // says, since the lists, the credit-note mapping and the credit-note test read the whole code.
  if (esLetra && codigo.size() == 3 &&
      (codigo.startsWith(QLatin1String("CC")) || codigo.startsWith(QLatin1String("CN"))))
    return codigo.left(2) + letra;
  // The argument itself goes back, not the trimmed upper-case copy, so a code that is not changed
  // keeps its exact stored spelling.
  return Codigo;
}

TResultadoRecepcion GuardarRecepcion(TMemTable& Compra, TMemTable& Lineas, const QList<TOrdenDeCompraItem>& Items,
                                     const TDocumentoRecibido& Documento) {
  TResultadoRecepcion r;
  r.Error = ControlarDocumentoRecibido(Documento);
  if (!r.Error.isEmpty()) return r;
  const QString prefijo = QString::fromUtf8(kErrorGuardarRecepcion) + kSalto;
  // Declared outside the try so that the log line in the catch can name the purchase; it is still
  // empty if the failure comes before the header is read.
  QString idCompra;
  try {
    if (!Compra.Active() || Compra.IsEmpty()) {
      r.Error = ErrorGuardar(QString::fromUtf8("No se encontró la compra."));
      return r;
    }
    // The rows are edited on copies: a save that fails leaves the loaded rows, and with them the
    // stored quantities the stock difference is taken from, as they were.
    TMemTable cabecera;
    cabecera.LoadFromDataSet(Compra);
    cabecera.First();
    idCompra = cabecera.FieldByName(QStringLiteral("id")).AsString();
    // Only the text T, after trimming and upper-casing, counts as yes; any other content counts as
    // no.
    const bool afectaStock = Texto(cabecera, "bAfectarStock").trimmed().toUpper() == QLatin1String("T");
    const bool anulada = Texto(cabecera, "bAnulado").trimmed().toUpper() == QLatin1String("T");
    // The direction in which the purchase moves stock. A column that is absent or null counts as
    // 1, an ordinary entry into stock.
    const qint64 signo = cabecera.FindField(QStringLiteral("iAplicStock")) &&
                                 !cabecera.FieldByName(QStringLiteral("iAplicStock")).IsNull()
                             ? cabecera.FieldByName(QStringLiteral("iAplicStock")).AsInteger()
                             : 1;

    // Statements are only collected until Ejecutar, so the early return inside the loop leaves the
    // database untouched. The guard has to stay first, because the error handling below recognises
    // it by index 0.
    TLoteSentencias lote;
    // A purchase received meanwhile (in a window left open, or on another station and downloaded)
    // must not move its stock a second time: the batch starts by requiring it still awaiting
    // reception, a statement that changes nothing but fails the batch when no such row is left.
    lote.Agregar(QStringLiteral("UPDATE Compras SET fRecepcion=fRecepcion WHERE id=") + QuotedStr(idCompra) +
                     QStringLiteral(" AND (fRecepcion IS NULL OR fRecepcion='')"),
                 {}, 1);

    cabecera.Edit();
    Poner(cabecera, "idTipoDoc", CodigoDocumentoRecibido(Texto(cabecera, "idTipoDoc"), Documento.Letra));
    Poner(cabecera, "idPV", Documento.PV.trimmed().toLongLong());
    Poner(cabecera, "idNumDoc", Documento.Numero.trimmed().toLongLong());
    Poner(cabecera, "fDocumento", FechaAISOUTC(TFechaHora::Desde(Documento.Fecha)));
    Poner(cabecera, "fRecepcion", FechaAISOUTC(HoyFH()));
    Poner(cabecera, "UpdatedOn", QVariant());
    // Posted before the statement is built, since that is made from the copy's current row.
    cabecera.Post();
    lote.Agregar(SentenciaActualizarRegistroLocal(QStringLiteral("Compras"), QStringLiteral("id"), cabecera), prefijo,
                 1);

    TMemTable lineas;
    lineas.LoadFromDataSet(Lineas);
    const QString deposito = QString::number(idDeposito);
    for (const TOrdenDeCompraItem& item : Items) {
      // One line that cannot be found abandons the whole reception instead of storing part of it.
      if (!lineas.Locate(QStringLiteral("id"), item.id)) {
        r.Error = prefijo + QStringLiteral("Producto: ") + item.Producto + kSalto +
                  QString::fromUtf8("No se encontró el Item.");
        return r;
      }
      // Read before the edit overwrites it; afterwards the difference would always be 0.
      const double guardada = lineas.FieldByName(QStringLiteral("rCantidad")).AsFloat();
      lineas.Edit();
      Poner(lineas, "rCantidad", item.Cantidad);
      Poner(lineas, "rCantidadOriginal", item.Maximo);
      Poner(lineas, "UpdatedOn", QVariant());
      lineas.Post();
      lote.Agregar(SentenciaActualizarRegistroLocal(QStringLiteral("ComprasItems"), QStringLiteral("id"), lineas),
                   prefijo, 1);

      const QString producto = Texto(lineas, "idProducto").trimmed();
      // With 10 stored and 7 received the change is -3 when signo is 1, and +3 when it is -1.
      const double cambio = (item.Cantidad - guardada) * double(signo);
      // These cases skip only the stock: the line's own update is already in the batch. The
      // tolerance absorbs rounding, as when 0.1 + 0.2 is set against 0.3, a gap of about 5.5e-17.
      if (!afectaStock || anulada || producto.isEmpty() || Texto(lineas, "idDeposito").trimmed() != deposito ||
          std::abs(cambio) < 1e-9)
        continue;
      // A product no longer in the file has no stock to change.
      lote.Agregar(QStringLiteral("UPDATE Productos SET rStock=IFNULL(rStock,0)+((") +
                       FormatearNumeroSQL(item.Cantidad) + QStringLiteral("-") + FormatearNumeroSQL(guardada) +
                       QStringLiteral(")*") + QString::number(signo) + QStringLiteral(") WHERE id=") +
                       QuotedStr(producto),
                   prefijo, -1);
      // Summed per product, because a purchase may repeat one: lines of -3 and +1 leave -2 for the
      // in-memory update.
      r.Stock[producto] += cambio;
    }

    QString error;
    int indice = -1;
    if (!lote.Ejecutar(QStringLiteral("Compras"), error, &indice)) {
      // Nothing was stored, so the result must not report stock changes.
      r.Stock.clear();
      // The later statements were added with the prefix for their messages. The guard was added
      // with an empty one, so its two outcomes are worded here: no pending row means the purchase
      // was already received, anything else is a plain failure.
      if (indice != 0) r.Error = error;
      else if (EsErrorFilasAfectadas(error)) r.Error = ErrorGuardar(QString::fromUtf8("La compra ya fue recibida."));
      else r.Error = prefijo + error;
      EscribirLogError(QStringLiteral("GuardarRecepcion/") + idCompra + QStringLiteral(" ERROR ") + error);
      return r;
    }
  } catch (const std::exception& e) {
    r.Stock.clear();
    r.Error = ErrorGuardar(MensajeDe(e));
    EscribirLogError(QStringLiteral("GuardarRecepcion/") + idCompra + QStringLiteral(" ERROR ") + MensajeDe(e));
    return r;
  }
  // Set once the batch has succeeded and before memory is refreshed: an error on one in-memory
  // product is logged and does not turn a stored reception into a failed one.
  r.Hecho = true;
  MoverStockEnMemoria(r.Stock);
  return r;
}
