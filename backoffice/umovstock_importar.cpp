/*
 * Turns a spreadsheet into product ids with quantities for a stock move. The header texts are
 * scanned first for the positions of the code and quantity columns, and those positions then drive
 * the reading of the rows, which finds each code in a hash built from the product table. If either
 * position is missing, the reading gives an empty list and the message function supplies the text
 * to show.
 */
#include "backoffice/umovstock_importar.h"

#include "platform/memtable.h"

#include <QHash>
#include <algorithm>

TColumnasImportacionStock ColumnasImportacionStock(const QStringList& Encabezados) {
  TColumnasImportacionStock c;
  const int columnas = std::min(int(Encabezados.size()), kMaxColumnasImportar);
  for (int i = 0; i < columnas; ++i) {
    const QString& texto = Encabezados.at(i);
    const QString minusculas = texto.toLower();
    if (minusculas == QLatin1String("codigo") || minusculas == QLatin1String("*codigo") ||
        minusculas == QLatin1String("* codigo"))
      c.Codigo = i;
    if (minusculas == QLatin1String("stock") || minusculas == QLatin1String("cantidad") ||
        texto == QStringLiteral("Stock_Físico"))
      c.Cantidad = i;
  }
  return c;
}

QString MensajeColumnasImportacionStock(const QString& Archivo) {
  return QStringLiteral("No se encontro la columna \"Codigo\" y/o \"Cantidad\" en la planilla. ") + Archivo;
}

QList<TLineaImportadaStock> LineasImportacionStock(const TPlanilla& Planilla, const TColumnasImportacionStock& Columnas,
                                                   const TMemTable& Productos) {
  QList<TLineaImportadaStock> r;
  if (!Columnas.Completas()) return r;
  // The products by code, once: a sheet of many rows would otherwise scan the table per row. The
  // first product of a code wins, as a lookup from the top would find it.
  QHash<QString, QString> porCodigo;
  const int campoCodigo = Productos.IndiceCampo(QStringLiteral("sCodProducto"));
  const int campoId = Productos.IndiceCampo(QStringLiteral("id"));
  // A closed table or a missing field leaves the hash empty, so every row then counts as an
  // unknown code.
  for (int f = 0; Productos.Active() && campoCodigo >= 0 && campoId >= 0 && f < Productos.RecordCount(); ++f) {
    const QString codigo = Productos.ValorEnFila(f, campoCodigo).toString().toLower();
    if (!porCodigo.contains(codigo)) porCodigo.insert(codigo, Productos.ValorEnFila(f, campoId).toString());
  }
  // Rows beyond the limit are dropped without any notice to the caller.
  const int filas = std::min(int(Planilla.Filas.size()), kMaxFilasImportar - 1);
  for (int f = 0; f < filas; ++f) {
    const auto& fila = Planilla.Filas[size_t(f)];
    const QString codigo = TextoCeldaPlanilla(CeldaDeFila(fila, Columnas.Codigo)).trimmed();
    if (codigo.isEmpty()) break;
    const auto it = porCodigo.constFind(codigo.toLower());
    if (it == porCodigo.constEnd()) continue;
    // A code repeated in the sheet gives one entry per row; quantities are not summed here.
    r.append({it.value(), NumeroCeldaPlanilla(CeldaDeFila(fila, Columnas.Cantidad), 0)});
  }
  return r;
}
