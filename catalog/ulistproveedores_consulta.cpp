/*
 * Builds the supplier and order statements as text, with the values that come from outside passed
 * through QuotedStr. The list rests on one table of aliases and expressions, which supplies its
 * columns and resolves the search column. The next code is worked out in two steps, a query for
 * the largest one and a plain addition on its text. The last function writes a filter for rows
 * already loaded, not a statement for the database.
 */
#include "catalog/ulistproveedores_consulta.h"

#include "data/globales.h"

#include <QStringList>

namespace {

const QString kP = QStringLiteral("\"Proveedores\".");

QString TF(bool v) { return QuotedStr(v ? QStringLiteral("T") : QStringLiteral("F")); }

struct TColumna {
  const char* Nombre;
  const char* Expresion;
};

// The list's columns in order: the alias and what it is made of.
const TColumna kColumnas[] = {
    {"id", "\"Proveedores\".id"},
    {"Codigo", "CAST(\"Proveedores\".sCodProveedor AS TEXT)"},
    {"RazonSocial", "\"Proveedores\".sRazonSocial"},
    {"Tipo",
     "CASE WHEN \"Proveedores\".bDeProductos = 'T' AND \"Proveedores\".bDeServicios = 'T' THEN 'Productos y Servicios' "
     "WHEN \"Proveedores\".bDeProductos = 'T' THEN 'Productos' WHEN \"Proveedores\".bDeServicios = 'T' THEN 'Servicios' "
     "ELSE '' END"},
    {"Condicion", "\"Proveedores\".sCondicionIVA"},
    {"CUIT", "\"Proveedores\".sCuit"},
    {"Localidad", "\"Proveedores\".sLocalidad"},
    {"Telefono", "\"Proveedores\".sTelefono"},
    {"eMail", "\"Proveedores\".sEmail"},
};

}  // namespace

// Applies the same cases as the CASE of the Tipo column in kColumnas; the two have to change
// together.
QString TipoProveedor(const QString& bDeProductos, const QString& bDeServicios) {
  const bool p = bDeProductos == QLatin1String("T"), s = bDeServicios == QLatin1String("T");
  if (p && s) return QStringLiteral("Productos y Servicios");
  if (p) return QStringLiteral("Productos");
  if (s) return QStringLiteral("Servicios");
  return {};
}

// A hit returns the expression and not the alias, so it can stand in a WHERE; "Tipo" gives the
// whole CASE and is searched by the text shown.
QString ExpresionColumnaProveedores(const QString& Columna) {
  for (const TColumna& c : kColumnas)
    if (Columna.compare(QLatin1String(c.Nombre), Qt::CaseInsensitive) == 0) return QString::fromLatin1(c.Expresion);
  return {};
}

QString SentenciaListaProveedores(const TFiltrosListaProveedores& F) {
  QStringList columnas;
  for (const TColumna& c : kColumnas)
    columnas << QString::fromLatin1(c.Expresion) + QStringLiteral(" AS ") + QString::fromLatin1(c.Nombre);
  QString sql = QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM \"Proveedores\"");
  // Both boxes ticked: whoever provides either; both unticked: whoever lacks one of the two.
  sql += QStringLiteral(" WHERE (") + kP + QStringLiteral("bDeServicios = ") + TF(F.Servicios) + QStringLiteral(" OR ") +
         kP + QStringLiteral("bDeProductos = ") + TF(F.Productos) + QLatin1Char(')');
  // A negative Dias counts as 0. The product is done in 64 bits: 7 days are 604800 seconds, and 32
  // bits would overflow from 24856 days on.
  if (F.ConCompras) {
    // The purchases' dates are stored in UTC: the window is measured from the clock's now in UTC.
    const QString desde = F.Ahora.toUTC()
                              .addSecs(-qint64(qMax(0, F.Dias)) * 86400)
                              .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // datetime() on both sides brings the times to one format, so the "T" in the limit does not
    // upset the text comparison. EXISTS keeps a supplier with several purchases to one row.
    sql += QStringLiteral(" AND (EXISTS (SELECT 1 FROM Compras C WHERE C.idProveedor = ") + kP +
           QStringLiteral("id AND datetime(C.fDocumento) > datetime(") + QuotedStr(desde) + QStringLiteral(")))");
  }
  if (!F.Busqueda.isEmpty()) {
    QString columna = ExpresionColumnaProveedores(F.ColumnaBusqueda);
    if (columna.isEmpty()) columna = ExpresionColumnaProveedores(QStringLiteral("RazonSocial"));
    sql += QStringLiteral(" AND ") + columna + QStringLiteral(" LIKE ") +
           QuotedStr(QLatin1Char('%') + F.Busqueda + QLatin1Char('%'));
  }
  sql += QStringLiteral(" AND ") + kP + QStringLiteral("DeletedOn IS NULL");
  return sql + QStringLiteral(" ORDER BY ") + kP + QStringLiteral("sCodProveedor");
}

QString SiguienteCodigoDesdeMaximo(const QString& Maximo) {
  bool ok = false;
  qint64 n = Maximo.trimmed().toLongLong(&ok);
  if (!ok) n = 0;
  return QString::number(n + 1);
}

QString SiguienteCodigoProveedor() {
  QString maximo;
  // The cast makes the maximum numeric: of 9 and 10 it is 10, where text order would pick 9.
  ObtenerValorTablaDesdeFS(QStringLiteral("max(Cast(sCodProveedor as integer))"), QStringLiteral("Proveedores"),
                           QString(), maximo);
  return SiguienteCodigoDesdeMaximo(maximo);
}

QString SentenciaProveedoresActivos() {
  return QStringLiteral("SELECT * FROM Proveedores where bActivo=") + QuotedStr(QStringLiteral("T")) +
         QStringLiteral(" ORDER BY sRazonSocial");
}

// The rows are ordered by the stored fCreacion, because the formatted text would sort by day
// before month and year. The star keeps the stored columns beside the two formatted ones.
QString SentenciaPedidosDeProveedor(const QString& IdProveedor) {
  return QStringLiteral(
             "SELECT *, strftime('%d/%m/%Y %H:%M:%S', datetime(fCreacion, 'localtime')) Creacion, "
             "strftime('%d/%m/%Y %H:%M:%S', datetime(fEntrega, 'localtime')) Entrega  FROM PedidosXProveedor "
             "where idProveedor=") +
         QuotedStr(IdProveedor) + QStringLiteral(" ORDER BY fCreacion DESC");
}

// The comma join works as an inner join: a line whose idProducto has no row in ProductosXProveedor
// is not listed.
QString SentenciaDetallePedido(const QString& IdPedido) {
  return QStringLiteral(
             "SELECT DPP.idNumLinea, DPP.rCantidad, DPP.rTotal, DPP.rImpuestos, DPP.rDescuentos, PPP.sNombre AS "
             "Producto FROM DetallePedidosXProveedor DPP, ProductosXProveedor PPP where DPP.idPedido=") +
         QuotedStr(IdPedido) + QStringLiteral(" AND PPP.id = DPP.idProducto ORDER BY DPP.idNumLinea");
}

// Uses the filter's "*" wildcard: 20 gives sRazonSocial LIKE '*20*' OR sCodProveedor = '20' OR
// sCUIT LIKE '20*'.
QString FiltroProveedores(const QString& Texto) {
  if (Texto.isEmpty()) return {};
  return QStringLiteral("sRazonSocial LIKE ") + QuotedStr(QLatin1Char('*') + Texto + QLatin1Char('*')) +
         QStringLiteral(" OR sCodProveedor = ") + QuotedStr(Texto) + QStringLiteral(" OR sCUIT LIKE ") +
         QuotedStr(Texto + QLatin1Char('*'));
}
