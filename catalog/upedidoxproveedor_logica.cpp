/*
 * Builds the product queries, line amounts, in-memory tables and dialog definitions for a purchase
 * order to a supplier, and saves that order. The tables must be prepared before AgregarLineaPedido
 * appends lines to the detail, because the preparers create the display columns it fills. Line
 * amounts come from ValoresLinea, and PrecioDeCosto is its inverse, taking taxes out of a final
 * cost. GuardarPedidoProveedor then adds the header row, stamps the order id on the lines and
 * taxes, and runs all the inserts as one batch. Company, branch and user come from global
 * variables, so they must be set before lines are added or an order is saved.
 */
#include "catalog/upedidoxproveedor_logica.h"

#include "catalog/ucampos_compra.h"
#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_filas.h"
#include "data/globales_sql.h"
#include "data/globales_textos.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"

#include <QSet>
#include <cmath>

namespace {

using campos_compra::Poner;

const QString kSalto = QStringLiteral("\r\n");

// A stored number: null or an empty text is the default; a text is read with '.' or the
// locale's separator.
double Numero(TDataSet& Datos, const QString& Columna, double Defecto) {
  // A closed or empty dataset and a missing column all give the default, so callers can ask for
  // optional columns without checking first.
  if (!Datos.Active() || Datos.IsEmpty()) return Defecto;
  const std::optional<TCampo> c = Datos.FindField(Columna);
  if (!c || c->IsNull()) return Defecto;
  const QVariant v = c->AsVariant();
  if (v.typeId() == QMetaType::QString) {
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return Defecto;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? d : TextoAFloatDef(t, Defecto);
  }
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok ? d : Defecto;
}

// Absolute tolerance for quantities and divisors, where an exact comparison with 0 would miss tiny
// rounding residues.
bool Igual(double a, double b) { return std::fabs(a - b) < 1e-9; }

// Opens Destino with the columns of the schema table Tabla plus the extra ones in Visibles. The
// extra fields have to be defined after the structure is copied and before CreateTable, which
// builds the table from the definitions gathered so far.
void PrepararConVisibles(const QString& Tabla, TMemTable& Destino,
                         const std::vector<std::tuple<QString, TTipoCampo, int>>& Visibles) {
  CreaEstructuraEnDataSet(Tabla, Destino);
  for (const auto& [nombre, tipo, tamano] : Visibles) Destino.AddFieldDef(nombre, tipo, tamano, false);
  Destino.CreateTable();
  Destino.Open();
}

// SQLite's Cast(x as integer) of a text: an optional sign and the leading digits, else 0.
qint64 EnteroComoSQLite(const QString& Texto) {
  const QString t = Texto.trimmed();
  int i = 0;
  if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
  int fin = i;
  while (fin < t.size() && t[fin].isDigit()) ++fin;
  // No digits after the optional sign, so the text counts as 0: "A7" gives 0, while "12B" goes on
  // and gives 12.
  if (fin == i) return 0;
  bool ok = false;
  const qint64 n = t.left(fin).toLongLong(&ok);
  // A run of digits too long for 64 bits fails the conversion and also counts as 0.
  return ok ? n : 0;
}

// A number in the company's decimal format ("0.00": no grouping), with the locale's separator.
QString FormatearDecimal(double Valor) {
  const QString f = FormatoDecimal();
  const int punto = int(f.indexOf(QLatin1Char('.')));
  // The number of decimals is whatever follows the point in the format: "0.00" has size 4 and its
  // point at 1, so 4 - 1 - 1 = 2. A format without a point means no decimals.
  const int decimales = punto < 0 ? 0 : int(f.size()) - punto - 1;
  // Values that would round to zero are set to zero first. With two decimals the limit is 0.005,
  // so -0.004 becomes 0 and loses its sign.
  if (std::fabs(Valor) < 0.5 * std::pow(10.0, -decimales)) Valor = 0;  // no "-0,00"
  QString t = QString::number(Valor, 'f', decimales);
  return t.replace(QLatin1Char('.'), SeparadorDecimal());
}

}  // namespace

// --- Queries -------------------------------------------------------------------------------------

QString ConsultaFamiliasPedido() {
  return QStringLiteral("SELECT * FROM Familias where bActivo=") + QuotedStr(QStringLiteral("T")) +
         QStringLiteral(" ORDER BY sFamilia");
}

QString ConsultaImpuestosPedido() {
  return QStringLiteral("SELECT * FROM Impuestos where bActivo=") + QuotedStr(QStringLiteral("T")) +
         QStringLiteral(" ORDER BY idTipoImpuesto, sImpuesto");
}

// Builds a dataset filter, not SQL for SQLite: the wildcard is '*' instead of '%'. Each word must
// appear in the name, in any order, or else the whole trimmed text must equal the code or one of
// the two barcodes. "coca 2" asks for names with both "coca" and "2", or a code that is exactly
// "coca 2". The column names are those produced by SentenciaProductosProveedor, so an alias
// renamed there must be renamed here too.
QString FiltroProductosProveedor(const QString& Texto) {
  const QStringList palabras = Texto.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // A blank search gives an empty filter instead of a malformed "()" condition.
  if (palabras.isEmpty()) return {};
  QStringList nombre;
  for (const QString& p : palabras) nombre << QStringLiteral("sNombreProducto LIKE ") + QuotedStr(QLatin1Char('*') + p + QLatin1Char('*'));
  const QString t = QuotedStr(Texto.trimmed());
  return QStringLiteral("(") + nombre.join(QStringLiteral(" AND ")) + QStringLiteral(") OR sCodProducto = ") + t +
         QStringLiteral(" OR sEAN = ") + t + QStringLiteral(" OR sEAN2 = ") + t;
}

// Lists one supplier's products under fixed aliases, whichever table they come from. With
// SoloMisProductos the name and code are taken from Productos and only rows sharing a barcode with
// it remain; otherwise both come from ProductosXProveedor, whose sEAN then serves as the code.
// sNombreSimple keeps the bare name for the order line, while sNombreProducto may carry the
// new-product suffix.
QString SentenciaProductosProveedor(const TFiltrosProductosProveedor& F) {
  const QString pxp = QStringLiteral("ProductosXProveedor");
  const bool mios = F.SoloMisProductos;
  const QString nombre = mios ? QStringLiteral("Productos.sNombre") : pxp + QStringLiteral(".sNombre");
  const QString codigo = mios ? QStringLiteral("Productos.sCodProducto") : pxp + QStringLiteral(".sEAN");
  // A row is new while it was inserted less than seven days before the clock's now, both UTC.
  const QDateTime ahora = (F.Ahora.isValid() ? F.Ahora : Ahora()).toUTC();
  // The limit is computed here and compared through julianday, so both sides are numbers and the
  // text format of InsertedOn need not match this one. A null InsertedOn makes the comparison
  // null, and CASE then falls to ELSE, the plain name.
  const QString limite = QuotedStr(ahora.addDays(-7).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")));
  QString sql = QStringLiteral("SELECT ") + pxp + QStringLiteral(".*, ") + nombre + QStringLiteral(" AS sNombreSimple, ") +
                codigo + QStringLiteral(" AS sCodProducto, ") + pxp + QStringLiteral(".rPrecioFinal AS rCostoU, CASE WHEN ") +
                QStringLiteral("julianday(") + pxp + QStringLiteral(".InsertedOn) > julianday(") + limite +
                QStringLiteral(") THEN ") + nombre + QStringLiteral(" || ' - PRODUCTO NUEVO' ELSE ") + nombre +
                QStringLiteral(" END AS sNombreProducto FROM ") + pxp;
  if (mios) {
    // Empty barcodes never match: an empty sEAN2 on both sides is no shared barcode.
    auto par = [&](const char* nuestro, const char* suyo) {
      // NULLIF turns an empty barcode into NULL, and a comparison with NULL is never true in SQL.
      return QStringLiteral("NULLIF(Productos.") + QLatin1String(nuestro) + QStringLiteral(",'') = ") + pxp +
             QLatin1Char('.') + QLatin1String(suyo);
    };
    // Either of our barcodes may match either of the supplier's, hence the four pairs. The
    // parentheses keep the DeletedOn condition applied to all of them, since AND binds tighter
    // than OR. A supplier row that matches several of our products appears once for each.
    sql += QStringLiteral(" INNER JOIN Productos ON (") + par("sEAN", "sEAN") + QStringLiteral(" OR ") +
           par("sEAN2", "sEAN2") + QStringLiteral(" OR ") + par("sEAN", "sEAN2") + QStringLiteral(" OR ") +
           par("sEAN2", "sEAN") + QStringLiteral(") AND Productos.DeletedOn IS NULL");
  }
  sql += QStringLiteral(" WHERE ") + pxp + QStringLiteral(".idProveedor=") + QuotedStr(F.IdProveedor) +
         QStringLiteral(" AND ") + pxp + QStringLiteral(".DeletedOn IS NULL ");
  // The family belongs to Productos, which is joined only for SoloMisProductos; without that join
  // the condition would name an unknown table, so the family is ignored.
  if (mios && !F.IdFamilia.isEmpty())
    sql += QStringLiteral(" AND Productos.idFamilia=") + QuotedStr(F.IdFamilia) + QLatin1Char(' ');
  // The active flag tested is the one on the supplier's row, not the one in Productos.
  if (F.SoloActivos) sql += QStringLiteral(" AND ") + pxp + QStringLiteral(".bActivo=") + QuotedStr(QStringLiteral("T")) + QLatin1Char(' ');
  // Sorting uses the alias, so the names are ordered with their suffix included.
  sql += QStringLiteral(" ORDER BY sNombreProducto");
  return sql;
}

// --- Taxes and line values -----------------------------------------------------------------------

bool ImpuestosDiscriminados(bool EmpresaResponsableInscripto, bool HayProveedores, const QString& CondicionProveedor) {
  // With no supplier the company's own condition decides. Once there is one, both sides must be
  // "Responsable Inscripto", and the supplier's text has to match exactly, including case.
  if (!HayProveedores) return EmpresaResponsableInscripto;
  return EmpresaResponsableInscripto && CondicionProveedor == QLatin1String("Responsable Inscripto");
}

// Takes the net price out of a final cost. The fixed internal tax is subtracted before dividing
// because ValoresLinea adds it after the percentages: with a cost of 131, internal tax 10 and IVA
// 21, (131 - 10) / 1.21 = 100. When taxes are not separated, the cost is returned as it is.
double PrecioDeCosto(TDataSet& Productos, bool Discriminados) {
  const double costo = Numero(Productos, QStringLiteral("rCostoU"), 0);
  if (!Discriminados) return costo;
  const double divisor =
      1 + Numero(Productos, QStringLiteral("rPorcIVA"), 0) / 100 + Numero(Productos, QStringLiteral("rPorcDGR"), 0) / 100;
  // Guards the division: percentages adding up to -100 would make the divisor zero.
  if (Igual(divisor, 0)) return 0;
  return (costo - Numero(Productos, QStringLiteral("rValorImpInterno"), 0)) / divisor;
}

// Computes the amounts of one line from a net unit price. With separated taxes, quantity 2, net
// price 100, IVA 21, DGR 3 and internal tax 5: PrecioU = 1.24 * 100 + 5 = 129, Neto = 200,
// Impuestos = (24 + 5) * 2 = 58 and Total = 258. Producto may be null, closed or empty. Nothing is
// rounded here.
TValoresLineaPedido ValoresLinea(double Cantidad, double PrecioNeto, TDataSet* Producto, bool Discriminados) {
  TValoresLineaPedido v;
  const bool hay = Producto && Producto->Active() && !Producto->IsEmpty();
  // The rate is read twice with different defaults: the one that raises the unit price falls back
  // to 21, the one kept in the result and used for Impuestos falls back to 0.
  const double iva = hay ? Numero(*Producto, QStringLiteral("rPorcIVA"), 21) : 21;
  v.PorcIVA = hay ? Numero(*Producto, QStringLiteral("rPorcIVA"), 0) : 0;
  if (Discriminados && hay) {
    v.PorcDGR = Numero(*Producto, QStringLiteral("rPorcDGR"), 0);
    v.ImpInterno = Numero(*Producto, QStringLiteral("rValorImpInterno"), 0);
  }
  // Internal tax is an amount per unit, so it is added after the percentages and not multiplied by
  // them. Without separated taxes the given price is already the unit price.
  v.PrecioU = Discriminados ? (1 + iva / 100 + v.PorcDGR / 100) * PrecioNeto + v.ImpInterno : PrecioNeto;
  v.Neto = Cantidad * PrecioNeto;
  v.Impuestos = ((v.PorcDGR + v.PorcIVA) / 100 * PrecioNeto + v.ImpInterno) * Cantidad;
  v.Total = Cantidad * v.PrecioU;
  return v;
}

QString SubtotalDeLinea(double Cantidad, double Precio) { return FormatearDecimal(Cantidad * Precio); }

// The reverse of SubtotalDeLinea, for when the subtotal is the known value. Rounding means the
// pair need not return to the start: with two decimals, 10 over 3 units gives 3.33, and 3 units at
// 3.33 give 9.99.
QString PrecioDesdeSubtotal(double Cantidad, double Subtotal) {
  // Written as a negation so that NaN is rejected along with zero and negative subtotals; the
  // empty text means there is no price to show.
  if (!(Subtotal > 0)) return {};
  if (Igual(Cantidad, 0)) return QStringLiteral("0");
  return FormatearDecimal(Subtotal / Cantidad);
}

void PrepararTablaPedidos(TMemTable& Pedidos) {
  try {
    PrepararConVisibles(QStringLiteral("PedidosXProveedor"), Pedidos, {});
  } catch (const std::exception&) {
    // Replaces whatever failed with one message for the user; the original detail is not carried
    // along.
    throw Excepcion(QStringLiteral("Error al inicializar Pedidos por Proveedor."));
  }
}

void PrepararTablaDetalle(TMemTable& Detalle) {
  try {
    // The two "__" columns hold the product's code and name, which AgregarLineaPedido copies in so
    // that a line can be shown without looking the product up again.
    PrepararConVisibles(QStringLiteral("DetallePedidosXProveedor"), Detalle,
                        {{QStringLiteral("__sCodProducto"), TTipoCampo::Texto, 100},
                         {QStringLiteral("__sNombre"), TTipoCampo::Texto, 250}});
  } catch (const std::exception&) {
    throw Excepcion(QStringLiteral("Error al inicializar Detalle Pedidos por Proveedor."));
  }
}

// Unlike the other two preparers, this one lets errors through with their original message.
void PrepararTablaImpuestos(TMemTable& ImpuestosXCompra) {
  PrepararConVisibles(QStringLiteral("ImpuestosXCompra"), ImpuestosXCompra,
                      {{QStringLiteral("__sImpuesto"), TTipoCampo::Texto, 250},
                       {QStringLiteral("__rPorc"), TTipoCampo::Flotante, 0},
                       {QStringLiteral("__idTipoImpuesto"), TTipoCampo::Entero, 0}});
}

// Works on amounts as text, and one that cannot be read counts as 0. A subtotal of 100, discounts
// of 10 and taxes of 21 give 111.
double CalcularTotal(const QString& SubTotal, const QString& Descuentos, const QString& Impuestos) {
  return TextoAFloatDef(Impuestos, 0) + TextoAFloatDef(SubTotal, 0) - TextoAFloatDef(Descuentos, 0);
}

// Appends and posts one line with all its amounts already computed, leaving the order totals to
// the caller. A line without a product is allowed: it simply keeps no product id, code or name.
void AgregarLineaPedido(TMemTable& Detalle, const QString& IdPedido, const QString& IdProveedor, double Cantidad,
                        double PrecioNeto, TDataSet* Producto, bool Discriminados) {
  // Checked before Append, so a rejected quantity leaves the table untouched. Negative quantities
  // pass.
  if (Igual(Cantidad, 0)) throw Excepcion(QStringLiteral("La cantidad no puede ser 0."));
  const bool hay = Producto && Producto->Active() && !Producto->IsEmpty();
  const TValoresLineaPedido v = ValoresLinea(Cantidad, PrecioNeto, hay ? Producto : nullptr, Discriminados);
  // Counted before Append so that the row being added cannot affect it; the first line gets number
  // 1.
  const int previas = Detalle.RecordCount();
  Detalle.Append();
  Poner(Detalle, QStringLiteral("id"), CrearGUID());
  Poner(Detalle, QStringLiteral("idPedido"), IdPedido);
  Poner(Detalle, QStringLiteral("idEmpresa"), idEmpresa);
  Poner(Detalle, QStringLiteral("idSucursal"), idSucursal);
  Poner(Detalle, QStringLiteral("idNumLinea"), previas + 1);
  if (hay) {
    Poner(Detalle, QStringLiteral("idProducto"), Producto->FieldByName(QStringLiteral("id")).AsVariant());
    Poner(Detalle, QStringLiteral("__sCodProducto"), Producto->FieldByName(QStringLiteral("sCodProducto")).AsString());
    // The bare name is stored, because sNombreProducto may end in the new-product suffix, which
    // should not stay on an order.
    Poner(Detalle, QStringLiteral("__sNombre"), Producto->FieldByName(QStringLiteral("sNombreSimple")).AsString());
  }
  Poner(Detalle, QStringLiteral("idProveedor"), IdProveedor);
  Poner(Detalle, QStringLiteral("rCantidad"), Cantidad);
  Poner(Detalle, QStringLiteral("rPrecioNeto"), PrecioNeto);
  Poner(Detalle, QStringLiteral("rPrecioU"), v.PrecioU);
  Poner(Detalle, QStringLiteral("rNeto"), v.Neto);
  Poner(Detalle, QStringLiteral("rDescuentos"), 0.0);
  Poner(Detalle, QStringLiteral("rImpuestos"), v.Impuestos);
  Poner(Detalle, QStringLiteral("rPorcIVA"), v.PorcIVA);
  Poner(Detalle, QStringLiteral("rPorcDGR"), v.PorcDGR);
  Poner(Detalle, QStringLiteral("rValorImpInterno"), v.ImpInterno);
  Poner(Detalle, QStringLiteral("rTotal"), v.Total);
  Poner(Detalle, QStringLiteral("sOperadorCreacion"), ObtenerUsuarioSinRealm(UsuarioLogin));
  Detalle.Post();
}

// Returns the list of what is missing, one item per line; an empty text means the order can be
// saved.
QString DatosCompletos(bool HayProveedores, int Lineas) {
  QString r;
  if (!HayProveedores) r += QStringLiteral("- Proveedor") + kSalto;
  if (Lineas <= 0) r += QStringLiteral("- Al menos una linea de compra") + kSalto;
  return r;
}

QString TextoDatosIncompletos(const QString& Faltantes) {
  return QStringLiteral("Verifique los datos ingresados") + kSalto + Faltantes;
}

// --- Save ----------------------------------------------------------------------------------------

bool GuardarPedidoProveedor(TMemTable& Pedidos, TMemTable& Detalle, TMemTable& ImpuestosXCompra,
                            const TPedidoAGuardar& P, QString& Error) {
  Error.clear();
  const QString kCabecera = QStringLiteral("Error guardando Pedido por Proveedor: ") + kSalto;
  const QString kLinea = QStringLiteral("Error guardando Detalle del Pedido por Proveedor: ") + kSalto;
  const QString kImpuestos = QStringLiteral("Error guardando el detalle de impuestos de la Compra: ") + kSalto;
  bool agregada = false;
  // Tracks the stage in progress, so an exception thrown while preparing lines or taxes is
  // reported under the right heading.
  QString prefijo = kCabecera;
  try {
    if (!Pedidos.Active()) Pedidos.Open();
    // Taken once, so fCreacion and InsertedOn hold the same instant.
    const QString ahora = FechaAISOUTC(AhoraFH());
    Pedidos.Append();
    // Set only after Append succeeds, since the cleanup in the catch must not look for a row that
    // was never added.
    agregada = true;
    Poner(Pedidos, QStringLiteral("id"), P.IdPedido);
    Poner(Pedidos, QStringLiteral("idEmpresa"), idEmpresa);
    Poner(Pedidos, QStringLiteral("idSucursal"), idSucursal);
    Poner(Pedidos, QStringLiteral("sRazonSocial"), sRazonSocial);
    Poner(Pedidos, QStringLiteral("idProveedor"), P.IdProveedor);
    Poner(Pedidos, QStringLiteral("fCreacion"), ahora);
    for (const char* nula : {"fModificacion", "fAnulacion", "fPedido", "fPreparacion", "fEnvio", "fEntrega"})
      Poner(Pedidos, QLatin1String(nula), QVariant());
    Poner(Pedidos, QStringLiteral("rTotNeto"), P.TotNeto);
    Poner(Pedidos, QStringLiteral("rTotDescuento"), P.TotDescuento);
    Poner(Pedidos, QStringLiteral("rTotImpuestos"), P.TotImpuestos);
    Poner(Pedidos, QStringLiteral("rTotBruto"), P.TotBruto);
    Poner(Pedidos, QStringLiteral("sCondPago"), QStringLiteral("EFE"));
    Poner(Pedidos, QStringLiteral("sCondVenta"), QStringLiteral("CDO"));
    Poner(Pedidos, QStringLiteral("sEstado"), QStringLiteral("Pendiente"));
    Poner(Pedidos, QStringLiteral("bAnulado"), QStringLiteral("F"));
    Poner(Pedidos, QStringLiteral("InsertedOn"), ahora);
    Pedidos.Post();
    // Confirms that the row was stored and leaves the cursor on it, as the insert statement below
    // is built from the dataset's current record.
    if (!Pedidos.Locate(QStringLiteral("id"), P.IdPedido)) throw Excepcion(QStringLiteral("El pedido no quedó en la tabla."));

    TLoteSentencias lote;
    // Statements are only collected at this point; they run together in Ejecutar, after the
    // header, lines and taxes have all been prepared.
    lote.Agregar(SentenciaAgregarRegistroLocal(QStringLiteral("PedidosXProveedor"), QStringLiteral("id"), Pedidos),
                 kCabecera, 1);
    prefijo = kLinea;
    // A failed save drew a new order id: the lines and taxes still on screen follow it.
    for (int i = 0; i < Detalle.RecordCount(); ++i) {
      Detalle.MoverA(i);
      Detalle.Edit();
      Detalle.FieldByName(QStringLiteral("idPedido")).SetValue(P.IdPedido);
      Detalle.Post();
      lote.Agregar(SentenciaAgregarRegistroLocal(QStringLiteral("DetallePedidosXProveedor"), QStringLiteral("id"), Detalle),
                   kLinea, 1);
    }
    prefijo = kImpuestos;
    // Tax rows are stamped and saved only when their sum is above zero; otherwise they are left as
    // they are and the order is saved without them.
    if (SumarImpuestos(ImpuestosXCompra) > 0) {
      for (int i = 0; i < ImpuestosXCompra.RecordCount(); ++i) {
        ImpuestosXCompra.MoverA(i);
        ImpuestosXCompra.Edit();
        ImpuestosXCompra.FieldByName(QStringLiteral("idCompra")).SetValue(P.IdPedido);
        ImpuestosXCompra.Post();
        lote.Agregar(
            SentenciaAgregarRegistroLocal(QStringLiteral("ImpuestosXCompra"), QStringLiteral("id"), ImpuestosXCompra),
            kImpuestos, 1);
      }
    }
    QString error;
    // A failed batch is turned into an exception so that it shares the cleanup and logging below
    // with every other failure.
    if (!lote.Ejecutar(QStringLiteral("PedidosXProveedor"), error)) throw Excepcion(error);
    return true;
  } catch (const std::exception& e) {
    QString motivo = MensajeDe(e);
    // A reason that already carries a heading does not get a second one. This relies on the three
    // headings above starting with "Error guardando", so their wording and this test must change
    // together.
    if (!motivo.startsWith(QLatin1String("Error guardando"))) motivo = prefijo + motivo;
    Error = QStringLiteral("Error guardando Pedido: ") + kSalto + motivo;
    EscribirLogError(UsuarioLogin + QStringLiteral(": GuardarPedidoProveedor/") + P.IdPedido + QStringLiteral(" ERROR ") +
                     motivo);
    if (agregada) {
      // A failure between Append and Post leaves the row still being edited, so it is cancelled
      // first. If it had been posted, Locate finds it and it is deleted; otherwise a retry would
      // find the failed header still in the table.
      if (Pedidos.State() != TEstadoDataSet::Navegando) Pedidos.Cancel();
      if (Pedidos.Locate(QStringLiteral("id"), P.IdPedido)) Pedidos.Delete();
    }
    return false;
  }
}

// --- Record dialogs ------------------------------------------------------------------------------

QStringList DefinicionNuevoProductoPedido(const TDatosNuevoProducto& D) {
  QStringList l;
  l << QStringLiteral("FormDef;0;51;Productos") << QStringLiteral("FormDef;0;52;Datos del producto")
    << QStringLiteral("FormDef;0;53;") << QStringLiteral("FormDef;1;61;Datos")
    << QStringLiteral("FormDef;1;1;L;label;&Codigo;id{{") + D.Id + QStringLiteral("}}")
    << QStringLiteral("FormDef;1;1;L;label;&Codigo;idEmpresa{{") + D.IdEmpresa + QStringLiteral("}}")
    << QStringLiteral("FormDef;1;1;L;dbcombobox;&Tipo Producto;sTipoProducto{{Producto}};;{{Producto|Servicio|}}")
    << QStringLiteral("FormDef;1;1;L;dbedit;&Codigo;sCodProducto{{") + D.SiguienteCodigo + QStringLiteral("}};REQUIRED")
    << QStringLiteral("FormDef;1;1;L;dbedit;&Descripcion;sNombre;REQUIRED")
    << QStringLiteral("FormDef;1;1;L;dbedit;&Codigo de Barras;sEAN")
    << QStringLiteral("FormDef;1;1;L;dbedit;&Codigo de Barras 2;sEAN2")
    << QStringLiteral("FormDef;1;1;L;dblookupcombobox;&Proveedor;idProveedor;;{{SELECT * FROM Proveedores|id|sRazonSocial}};REQUIRED");
  // D.Familias has to suit the version: from 2 on it is used as the source of a lookup, with id
  // and sFamilia as its columns, and the choice goes to idFamilia; before that it is the list of
  // choices itself and the name goes to sFamilia.
  if (D.VersionDatos >= 2)
    l << QStringLiteral("FormDef;1;1;L;dblookupcombobox;&Familia;idFamilia;;{{") + D.Familias +
             QStringLiteral("|id|sFamilia}};REQUIRED");
  else
    l << QStringLiteral("FormDef;1;1;L;dbcombobox;&Familia;sFamilia;;{{") + D.Familias + QStringLiteral("}};REQUIRED");
  l << QStringLiteral("FormDef;1;1;L;DBCalcEdit;&Costo;rCostoU{{0}};CalculaPrecioU")
    << QStringLiteral("FormDef;1;1;L;DBCalcEdit;&Margen de Ganancia %;rMargenGanancia{{25}};CalculaPrecioU")
    << QStringLiteral("FormDef;1;1;L;DBCalcEdit;&Precio;rPrecioU{{0}};CalculaMargenGanacia");
  // The first price list is rPrecioU, added above, so the extra ones start at 2: with three lists
  // this adds rPrecioU2 and rPrecioU3, and with one or none it adds nothing.
  for (int n = 2; n <= D.ListasDePrecios; ++n)
    l << QStringLiteral("FormDef;1;1;L;DBCalcEdit;&Precio ") + QString::number(n) + QStringLiteral(";rPrecioU") +
             QString::number(n) + QStringLiteral("{{0}};;");
  l << QStringLiteral("FormDef;1;1;L;DBCalcEdit;&Tope de Descuento %;rTopeDescuento{{100}};")
    << QStringLiteral("FormDef;1;0;L;bevel") << QStringLiteral("FormDef;1;1;L;dbedit;&Texto Panel;sPLUText")
    << QStringLiteral("FormDef;1;0;L;bevel");
  // A company under this condition gets no IVA row in the dialog. The comparison ignores case.
  if (D.CondicionIVAEmpresa.toUpper() != QLatin1String("RESPONSABLE MONOTRIBUTO"))
    l << QStringLiteral("FormDef;1;1;L;dbcombobox;&Condicion de IVA;") + QStringLiteral("rPorcIVA;;{{") + D.PorcentajesIVA +
             QStringLiteral("}}");
  l << QStringLiteral("FormDef;1;1;L;DBCalcEdit;&Stock Minimo;rStockMinimo{{0}}")
    << QStringLiteral("FormDef;1;1;L;DBCalcEdit;&Dias Stock;iDiasDeStock{{0}}")
    << QStringLiteral("FormDef;1;1;L;DbCheckBox;&Activo;bActivo{{T}}")
    << QStringLiteral("FormDef;1;1;L;Favorito;&Favorito;bFavorito{{F}}");
  return l;
}

// Uses the same row format as the product dialog. D.Localidades goes in as the choices of
// sLocalidad, a '|' separated list like the one LocalidadesProveedores returns.
QStringList DefinicionNuevoProveedorPedido(const TDatosNuevoProveedor& D) {
  QStringList l;
  l << QStringLiteral("FormDef;0;51;Proveedores") << QStringLiteral("FormDef;0;52;Datos del proveedor")
    << QStringLiteral("FormDef;0;53;") << QStringLiteral("FormDef;1;61;Datos del Proveedor")
    << QStringLiteral("FormDef;1;1;L;label;&Codigo;id{{") + D.Id + QStringLiteral("}}")
    << QStringLiteral("FormDef;1;1;L;label;&Codigo;idEmpresa{{") + D.IdEmpresa + QStringLiteral("}}")
    << QStringLiteral("FormDef;1;1;L;dbedit;&Codigo;sCodProveedor{{") + D.SiguienteCodigo + QStringLiteral("}}")
    << QStringLiteral("FormDef;1;1;L;dbedit;&Razon Social;sRazonSocial")
    << QStringLiteral("FormDef;1;1;L;dbedit;&Domicilio;sDomicilio")
    << QStringLiteral("FormDef;1;1;L;dbeditbox;&Localidad;sLocalidad;;{{") + D.Localidades + QStringLiteral("}}")
    << QStringLiteral("FormDef;1;1;L;dbedit;&Telefono;sTelefono") << QStringLiteral("FormDef;1;1;L;dbedit;&eMail;sEmail")
    << QStringLiteral("FormDef;1;0;L;bevel")
    << QStringLiteral("FormDef;1;1;L;dbcombobox;&Condicion de IVA;sCondicionIVA{{Monotributista}};;"
                      "{{Responsable Inscripto|Monotributista|Eventual|}};CondicionIVA")
    << QStringLiteral("FormDef;1;1;L;dbedit;C.U.I.T.:;sCUIT{{20-11111111-2}};ValidaCUIT");
  // The document row is added only when the caller says the field exists, and its place is right
  // after the C.U.I.T.
  if (D.TieneDocumento) l << QStringLiteral("FormDef;1;1;L;dbedit;&Documento:;sDocumento");
  l << QStringLiteral("FormDef;1;0;L;bevel") << QStringLiteral("FormDef;1;1;L;DbCheckBox;&Provee Productos;bDeProductos{{T}}")
    << QStringLiteral("FormDef;1;1;L;DbCheckBox;&Provee Servicios;bDeServicios{{T}}")
    << QStringLiteral("FormDef;1;1;L;DbCheckBox;&Activo;bActivo{{T}}") << QStringLiteral("FormDef;1;0;L;bevel");
  return l;
}

// Suggests the highest code plus one, reading codes by their leading digits: "7", "12B" and a null
// give 13. Codes without leading digits count as 0, so a table holding only "A1" gives 1. The
// result is empty when there is no column, no row or no code that is not null. The cursor of Datos
// is left on the last row.
QString SiguienteCodigoEntero(TDataSet& Datos, const QString& Columna) {
  if (!Datos.Active() || Datos.IsEmpty() || !Datos.FindField(Columna)) return {};
  qint64 mayor = 0;
  bool primero = true;
  for (int i = 0; i < Datos.RecordCount(); ++i) {
    Datos.MoverA(i);
    const TCampo c = Datos.FieldByName(Columna);
    if (c.IsNull()) continue;
    const qint64 n = EnteroComoSQLite(c.AsString());
    // The first code read is taken whatever its value, so that a table with only negative codes
    // does not start from 0: a lone "-5" gives -4.
    if (primero || n > mayor) mayor = n;
    primero = false;
  }
  if (primero) return {};
  return QString::number(mayor + 1);
}

// Joins the distinct localities with '|', in the order they first appear. Texts that differ in
// case or spaces count as different, and nulls are skipped. It moves the cursor of Proveedores.
QString LocalidadesProveedores(TDataSet& Proveedores) {
  QStringList r;
  // The set answers whether a locality was already seen, while the list keeps the order, which a
  // QSet does not.
  QSet<QString> vistas;
  if (!Proveedores.Active() || !Proveedores.FindField(QStringLiteral("sLocalidad"))) return {};
  for (int i = 0; i < Proveedores.RecordCount(); ++i) {
    Proveedores.MoverA(i);
    const TCampo c = Proveedores.FieldByName(QStringLiteral("sLocalidad"));
    if (c.IsNull()) continue;
    const QString l = c.AsString();
    if (vistas.contains(l)) continue;
    vistas.insert(l);
    r << l;
  }
  return r.join(QLatin1Char('|'));
}
