#pragma once
// The query routines shared by the HTTP data routes: row filters built from the request's
// parameters, the JSON writers of datasets, the "single" rule and the image rewrite.
//
// Filters: every parameter "name=value" becomes name = 'value'. The name must be a column of the
// route's table that a reply may carry (compared ignoring letter case; an unknown or secret one
// raises, which the dispatcher turns into its 500 reply: a filter on a column the reply leaves
// out would let a caller find its values by guessing) and the value is always an SQL literal (QuotedStr), so nothing of the
// request reaches the statement text unquoted.
//
// Dataset JSON: one object per row, member names in lower case. Text and memo columns give
// strings, 32-bit integer columns numbers, floating-point columns a string with six decimals and a
// point whatever the locale; other declared kinds are left out. A column without a declared type
// (an alias or expression of a query's SELECT) is written by its value's kind; an in-memory table
// keeps only its columns' kinds (texts and memos both as text), which decide there.

#include "httpapi/uhttpautenticacion.h"  // TieneParametro, ValorParametro

#include <QString>
#include <QStringList>

class TDataSet;
class TQuerySQL;

// The columns of a local table, as declared; raises when the table cannot be read.
QStringList ColumnasDeTablaHTTP(const QString& Tabla);

// "fecha" removed from the list, the rest joined with " AND ".
QString FiltroDesdeParametros(const QString& Tabla, QStringList& Parametros);
// Every parameter, joined with " OR "; with Permitidas, only those columns may be named.
QString FiltroODesdeParametros(const QString& Tabla, const QStringList& Parametros, const QStringList& Permitidas = {});

QString DatasetAJSON(TDataSet& Datos, bool Unico);
QString DatasetAJSONSinMemo(TDataSet& Datos, bool Unico);
QString DatasetAJSONColumnas(TDataSet& Datos, const QStringList& Columnas, bool Unico);

// The reply of a single lookup without a row.
inline const QString kRespuestaSinRegistro = QStringLiteral("{\"error\":404}");

// "http://" + local address + ":8000/imagenes?url=" + the stored address.
QString DireccionImagenProxy(const QString& DireccionLocal, const QString& Url);
// The same rewrite inside a SELECT: the column list entry giving the proxied address under the
// alias, so that the rows can stay on the query with their declared types.
QString ColumnaImagenSQL(const QString& Expresion, const QString& Alias, const QString& DireccionLocal);
// The reply's JSON (an object or an array of them) without the members of those names (compared
// ignoring letter case); text that is not JSON comes back as it is.
QString SinColumnasJSON(const QString& Json, const QStringList& Columnas);
// The columns of Productos that tell what the shop pays and to whom: left out of the replies
// to a caller without credentials.
const QStringList& ColumnasDeCompraProductos();
// Opens the rows of a SELECT on the query; raises when it cannot (the reason is in the log).
void AbrirConsultaHTTP(const QString& Sql, TQuerySQL& Consulta);
