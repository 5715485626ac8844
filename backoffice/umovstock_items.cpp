// Entering the lines of a pending stock move: the entry rules and the writes of one line.
#include "backoffice/umovstock_items.h"

#include "backoffice/uanulacion_comun.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_filas.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"

#include <cmath>

namespace {

// Loads the stored line (or, for a new one, none) into the working table, which then holds the
// table's every column: an update writes the whole row, so nothing it does not set is lost.
void CargarLinea(const QString& IdLinea, TMemTable& tblMovStockItems) {
  QString error;
  tblMovStockItems.Close();
  // Only a failed query raises, and the callers' catch turns that into their Error. An id that is
  // not stored leaves the table open and empty, which the callers test with IsEmpty.
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM MovStockItems WHERE id=") + QuotedStr(IdLinea),
                          tblMovStockItems, &error))
    throw Excepcion(error.isEmpty() ? QStringLiteral("No se pueden leer los renglones del movimiento.") : error);
}

// A field the loaded table does not have is passed over in silence, so the write goes on without
// it.
void Poner(TMemTable& T, const char* Campo, const QVariant& Valor) {
  if (T.IndiceCampo(QLatin1String(Campo)) >= 0) T.FieldByName(QLatin1String(Campo)).SetValue(Valor);
}

// A line id neither stored nor listed.
QString IdLineaNueva(const TMemTable& LineasCargadas) {
  // Draws ids until one differs from every listed line; without an ID column the first one is
  // taken.
  for (;;) {
    const QString id = CrearGUID();
    bool repetido = false;
    const int campo = LineasCargadas.IndiceCampo(QStringLiteral("ID"));
    for (int f = 0; campo >= 0 && f < LineasCargadas.RecordCount() && !repetido; ++f)
      repetido = LineasCargadas.ValorEnFila(f, campo).toString() == id;
    if (!repetido) return id;
  }
}

}  // namespace

TDocMovStock DocMovStockActual(const TMemTable& Lista, int Deposito) {
  TDocMovStock d;
  const TFilaMovStock fila = FilaMovStockActual(Lista);
  if (fila.Id.isEmpty()) return d;
  d.Id = fila.Id;
  d.idEmpresa = TextoCampo(Lista, "idEmpresa");
  d.idPV = TextoCampo(Lista, "idPV").toInt();
  d.idNumDoc = TextoCampo(Lista, "idNumDoc").toLongLong();
  d.idDepOrigen = fila.idDepOrigen;
  d.idDepDestino = fila.idDepDestino;
  const QString signo = TextoCampo(Lista, "iSumaResta");
  d.iSumaResta = signo.isEmpty() ? 1 : signo.toInt();
  // Any value other than T, in either letter case, counts as not set, so an empty bAplicado still
  // reads as pending.
  d.Editable = fila.bAplicado.toUpper() != QLatin1String("T") && fila.bAnulado.toUpper() != QLatin1String("T") &&
               fila.idDepOrigen == Deposito;
  return d;
}

// Origin 1 and destination 2 give -1 whatever the kind says; origin and destination both 1 give
// iSumaResta.
int SignoLineasMovStock(const TDocMovStock& Doc) { return Doc.idDepOrigen == Doc.idDepDestino ? Doc.iSumaResta : -1; }

TPrefijoCantidad LeerPrefijoCantidad(const QString& Texto) {
  TPrefijoCantidad p;
  p.Texto = Texto;
  // Only the first '*' splits the text: "3*10*01" gives quantity 3 and searches "10*01".
  const int estrella = int(Texto.indexOf(QLatin1Char('*')));
  if (estrella < 0) return p;
  // What is not a number reads as 0: both search the whole text.
  const double cantidad = TextoAFloatDef(NormalizarSeparadorDecimal(Texto.left(estrella).trimmed()), 0);
  // "0*1001" leaves here with quantity 1 and the whole "0*1001" as the search text. Infinite and
  // NaN values must stop here too, before the conversion to Currency.
  if (cantidad == 0 || !std::isfinite(cantidad)) return p;
  p.Cantidad = Currency::DesdeDouble(cantidad, TRedondeo::MitadLejosDeCero);
  p.Texto = Texto.mid(estrella + 1, 99);
  return p;
}

// A label of 0.25 becomes 250 for a product not sold by fraction and stays 0.25 for one that is.
Currency CantidadDeEtiqueta(Currency Cantidad, bool Fraccionado) {
  return Fraccionado ? Cantidad : Cantidad * Currency(1000);
}

// Finds the product among the listed lines, loads that line by id into the working table, fills
// the row there and hands it to the database. With 2 already listed, adding 3 writes 5; a product
// not yet listed starts at 3.
TResultadoMovStock CrearLineaMovStock(const TDocMovStock& Doc, int Deposito, const QString& IdProducto,
                                      Currency Cantidad, const TMemTable& LineasCargadas, TMemTable& tblMovStockItems) {
  TResultadoMovStock r;
  if (!Doc.Editable || Doc.Id.isEmpty() || IdProducto.isEmpty()) return r;
  try {
    // The product's line among the document's stored lines at this deposit.
    QString idLinea;
    Currency anterior;
    const int campoProducto = LineasCargadas.IndiceCampo(QStringLiteral("idProducto"));
    const int campoId = LineasCargadas.IndiceCampo(QStringLiteral("ID"));
    const int campoCantidad = LineasCargadas.IndiceCampo(QStringLiteral("rCantidad"));
    for (int f = 0; LineasCargadas.Active() && campoProducto >= 0 && campoId >= 0 && f < LineasCargadas.RecordCount();
         ++f) {
      // The search stops at the first line of the product, which keeps additions going to the same
      // line.
      if (LineasCargadas.ValorEnFila(f, campoProducto).toString() != IdProducto) continue;
      idLinea = LineasCargadas.ValorEnFila(f, campoId).toString();
      if (campoCantidad >= 0)
        anterior =
            Currency::DesdeDouble(LineasCargadas.ValorEnFila(f, campoCantidad).toDouble(), TRedondeo::MitadLejosDeCero);
      break;
    }
    const bool nueva = idLinea.isEmpty();
    if (nueva) idLinea = IdLineaNueva(LineasCargadas);
    CargarLinea(idLinea, tblMovStockItems);
    // A listed line another terminal removed meanwhile is stored again.
    const bool insertar = nueva || tblMovStockItems.IsEmpty();
    if (insertar) {
      tblMovStockItems.Append();
      Poner(tblMovStockItems, "id", idLinea);
      Poner(tblMovStockItems, "rCantidad", Cantidad.ADouble());
    } else {
      tblMovStockItems.First();
      tblMovStockItems.Edit();
      Poner(tblMovStockItems, "rCantidad", (anterior + Cantidad).ADouble());
    }
    // These fields are set on an existing line as well, so each addition rewrites its document,
    // deposit and sign from Doc.
    Poner(tblMovStockItems, "idEmpresa", Doc.idEmpresa);
    Poner(tblMovStockItems, "idMovStock", Doc.Id);
    Poner(tblMovStockItems, "idPV", Doc.idPV);
    Poner(tblMovStockItems, "idDeposito", Deposito);
    Poner(tblMovStockItems, "idNumDoc", Doc.idNumDoc);
    // For a transfer this is the outgoing side only; the destination's +1 lines are written when
    // the document is applied.
    Poner(tblMovStockItems, "iSumaResta", SignoLineasMovStock(Doc));
    Poner(tblMovStockItems, "idProducto", IdProducto);
    // Posted before the database call because the row is taken from the working table, which must
    // no longer be in the middle of an edit.
    tblMovStockItems.Post();
    QString error;
    const bool ok =
        nueva || tblMovStockItems.RecordCount() == 0
            ? AgregarRegistroPorGancho(QStringLiteral("MovStockItems"), QStringLiteral("id"), tblMovStockItems, error)
            : ActualizarRegistro(QStringLiteral("MovStockItems"), QStringLiteral("id"), tblMovStockItems, error);
    if (!ok) {
      r.Error = error;
      return r;
    }
    r.Hecho = true;
  } catch (const std::exception& e) {
    // An exception between Append or Edit and Post leaves a half-filled row; cancelling drops it
    // and returns the table to browsing for the next entry.
    if (tblMovStockItems.State() != TEstadoDataSet::Navegando) tblMovStockItems.Cancel();
    r.Error = MensajeDe(e);
  }
  return r;
}

// Takes only the quantity from the grid's row and everything else from the freshly loaded line.
// The value replaces the stored one: 7 typed over 5 stores 7, where CrearLineaMovStock would add.
TResultadoMovStock GuardarCantidadLineaMovStock(const TMemTable& LineasCargadas, TMemTable& tblMovStockItems) {
  TResultadoMovStock r;
  try {
    // With no current row there is nothing to save: Hecho stays false and Error empty, so a caller
    // tells this from a failure by the empty Error.
    if (!LineasCargadas.Active() || LineasCargadas.IsEmpty() || LineasCargadas.RecNo() < 0) return r;
    const QString id = TextoCampo(LineasCargadas, "ID");
    if (id.isEmpty()) return r;
    const QVariant cantidad = LineasCargadas.Valor(LineasCargadas.IndiceCampo(QStringLiteral("rCantidad")));
    CargarLinea(id, tblMovStockItems);
    // A line deleted meanwhile is reported and not created again.
    if (tblMovStockItems.IsEmpty()) {
      r.Error = QStringLiteral("El renglón ya no está guardado.");
      return r;
    }
    tblMovStockItems.First();
    tblMovStockItems.Edit();
    Poner(tblMovStockItems, "rCantidad", cantidad.isNull() ? 0.0 : cantidad.toDouble());
    tblMovStockItems.Post();
    QString error;
    if (!ActualizarRegistro(QStringLiteral("MovStockItems"), QStringLiteral("id"), tblMovStockItems, error)) {
      r.Error = error;
      return r;
    }
    r.Hecho = true;
  } catch (const std::exception& e) {
    if (tblMovStockItems.State() != TEstadoDataSet::Navegando) tblMovStockItems.Cancel();
    r.Error = MensajeDe(e);
  }
  return r;
}

// With 60 units sold in the window the average is 2 a day, so a product with 10 days of stock is
// listed while it holds less than 20. Without sales ifnull makes the average 0, and only a
// negative stock is listed. The WHERE uses the alias rPromedio, which SQLite accepts but standard
// SQL does not.
QString SentenciaSugeridoDiasDeStock(const TFechaHora& Ahora) {
  return QStringLiteral(
             "SELECT P.id, P.rStock, P.iDiasDeStock, (SELECT ifnull(SUM(VI.rCantidad),0) / 30 FROM VentasItems VI, "
             "Ventas V WHERE V.id = VI.idVenta AND VI.idProducto = P.id AND V.fDocumento >= ") +
         FechaAISOUTCSQL(Ahora.SumarDias(-30)) +
         QStringLiteral(
             ") AS rPromedio FROM Productos P WHERE (P.rStock)<(iDiasDeStock*rPromedio) AND P.iDiasDeStock>0 AND "
             "P.DeletedOn IS NULL");
}

// 10 days at 2.35 with 4 in stock lack 19.5, which truncates to 19 and gives 20. A whole shortage
// also goes up by one: 20 needed with 15 in stock gives 6.
Currency CantidadSugeridaDiasDeStock(int Dias, double Promedio, double Stock) {
  // The product is computed in ten-thousandths first, so 10 × 2.35 reads 23.5, not 23.4999...
  const Currency falta = Currency::DesdeDouble(Dias * Promedio, TRedondeo::MitadLejosDeCero) -
                         Currency::DesdeDouble(Stock, TRedondeo::MitadLejosDeCero);
  return Currency::DesdeDouble(std::trunc(falta.ADouble()) + 1);
}

// A product with a null stock or minimum is left out, since a comparison with null is never true
// in SQL.
QString SentenciaSugeridoStockMinimo() {
  return QStringLiteral(
      "SELECT P.id, p.sNombre, P.rStock, P.rStockMinimo FROM Productos P WHERE (P.rStock)<(P.rStockMinimo) "
      "AND P.DeletedOn IS NULL");
}

// Both values are rounded to ten-thousandths before subtracting, so 5 − 2.3 is exactly 2.7; the
// result may be fractional.
Currency CantidadSugeridaStockMinimo(double Minimo, double Stock) {
  return Currency::DesdeDouble(Minimo, TRedondeo::MitadLejosDeCero) -
         Currency::DesdeDouble(Stock, TRedondeo::MitadLejosDeCero);
}
