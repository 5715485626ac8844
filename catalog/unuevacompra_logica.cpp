/*
 * Holds the rules of a purchase entry, from the document kinds offered to the final save. A
 * product row is copied into a structure of texts, a line is worked out from it and appended to an
 * in-memory table, and GuardarCompra later turns header, lines, cash movement and taxes into one
 * batch of statements. Until the batch succeeds, a failure takes the header row back out and
 * returns an error. Afterwards the purchase stands and the window's tables are brought up to date,
 * with problems logged or listed.
 */
#include "catalog/unuevacompra_logica.h"

#include "catalog/ucampos_compra.h"
#include "data/fechahora.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_caja.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_filas.h"
#include "data/globales_fiscal.h"
#include "data/globales_textos.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"

#include <QHash>
#include <QMap>
#include <cmath>

namespace {

using campos_compra::Num;
using campos_compra::Poner;
using campos_compra::Texto;

const QString kId = QStringLiteral("id");

// These texts are at once what is offered and the keys compared below, so a changed letter or
// accent elsewhere would send a document to the default code.
const QString kFacturaA = QStringLiteral("Factura de Compra A");
const QString kFacturaB = QStringLiteral("Factura de Compra B");
const QString kFacturaC = QStringLiteral("Factura de Compra C");
const QString kNotaA = QString::fromUtf8("Nota de Crédito Compra A");
const QString kNotaB = QString::fromUtf8("Nota de Crédito Compra B");
const QString kNotaC = QString::fromUtf8("Nota de Crédito Compra C");
const QString kPresupuesto = QStringLiteral("Presupuesto de Compra");
const QString kNotaPresupuesto = QString::fromUtf8("Nota de Crédito Presupuesto de Compra");

const QString kRI = QStringLiteral("Responsable Inscripto");
const QString kMono = QStringLiteral("Monotributista");
const QString kExento = QStringLiteral("Exento");
const QString kCF = QStringLiteral("Consumidor Final");

const QString kErrorCompra = QStringLiteral("Error guardando Compra: \r\n");
const QString kErrorItems = QStringLiteral("Error guardando ComprasItems: \r\n");
const QString kErrorMovCaja = QStringLiteral("Error guardando el movimiento de caja en la compra: \r\n");
const QString kErrorImpuestos = QStringLiteral("Error guardando el detalle de impuestos de la Compra: \r\n");

// A number column read as its text, with a default for an empty or unreadable one.
double LeerTexto(const QString& Texto, double Defecto) {
  const QString t = Texto.trimmed();
  if (t.isEmpty()) return Defecto;
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : TextoAFloatDef(t, Defecto);
}
QString TF(bool v) { return v ? QStringLiteral("T") : QStringLiteral("F"); }
// A date-only field as the local midnight of that day, in UTC.
QString FechaSola(const QDate& d) { return FechaAISOUTC(TFechaHora::Desde(d)); }

// Called while another failure is being handled, so it logs an exception of its own instead of
// letting it replace the first error.
void Cancelar(TMemTable& t) {
  try {
    if (t.Active() && t.State() != TEstadoDataSet::Navegando) t.Cancel();
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Nueva Compra: ") + MensajeDe(e));
  }
}

// One product's change by the purchase, in the order its lines come.
struct TCambioProducto {
  // CambiosDeProductos fills these two by position, so they must stay first and in this order.
  QString id, Nombre;
  double Stock = 0;
  // Set once the product is found in the window's table; without it Costo and Precio carry no
  // meaning.
  bool CambiaCosto = false;
  double Costo = 0;
  bool CambiaPrecio = false;
  double Precio = 0;
};

}  // namespace

// --- Document kinds ---------------------------------------------------------------------------

QString TipoComprobanteDeCompra(const QString& Texto) {
  static const QHash<QString, QString> codigos = {
      {kPresupuesto, QStringLiteral("PDC")},    {QLatin1String(kRemitoDeCompra), QStringLiteral("RMC")},
      {kFacturaA, QStringLiteral("CCA")},       {kFacturaB, QStringLiteral("CCB")},
      {kFacturaC, QStringLiteral("CCC")},       {kNotaA, QStringLiteral("CNA")},
      {kNotaB, QStringLiteral("CNB")},          {kNotaC, QStringLiteral("CNC")},
      {kNotaPresupuesto, QStringLiteral("PSC")}};
  // A text not in the table is taken as a purchase invoice C.
  return codigos.value(Texto, QStringLiteral("CCC"));
}

// The sign multiplies stock quantities and picks the direction of the cash movement: buying 3
// units adds 3, a credit note for 3 takes them off.
int SignoComprobanteCompra(const QString& TipoDoc) { return EsNotaDeCredito(TipoDoc) ? -1 : 1; }

// For these two kinds the price of a line is net and CalcularLinea adds the taxes; for the rest it
// is taken as final.
bool DiscriminaImpuestosCompra(const QString& Texto) { return Texto == kFacturaA || Texto == kNotaA; }

QStringList TiposComprobantesCompra(const QString& CondicionEmpresa, const QString& CondicionProveedor,
                                    bool ProveeProductos) {
  const QStringList A = {kFacturaA, kNotaA}, B = {kFacturaB, kNotaB}, C = {kFacturaC, kNotaC};
  QStringList r;
  const QString& e = CondicionEmpresa;
  const QString& p = CondicionProveedor;
  // The company's condition is matched first and the supplier's inside it. A pair not covered,
  // such as an unknown supplier condition, gets no invoice, but the two Presupuesto kinds at the
  // end are offered in any case.
  if (e == kMono) {
    if (p == kRI) r << A << B;
    else if (p == kMono) r << C;
    else if (p == kExento) r << B << C;
  } else if (e == kRI) {
    if (p == kRI) r << A;
    else if (p == kMono) r << A << C;
    else if (p == kExento) r << B << C;
  } else if (e == kCF) {
    if (p == kRI) r << B;
    else if (p == kMono) r << C;
    else if (p == kExento) r << B << C;
  }
  r << kPresupuesto << kNotaPresupuesto;
  if (ProveeProductos) r << QLatin1String(kRemitoDeCompra);
  return r;
}

// --- Product search -----------------------------------------------------------------------------

TBusquedaProducto InterpretarBusquedaProducto(const QString& Texto, const QString& SimboloMoneda, bool UsarSubtotal,
                                              const TProductoActualBusqueda& Actual) {
  TBusquedaProducto r;
  r.Texto = Texto;
  const qsizetype p = Texto.indexOf(QLatin1Char('*'));
  if (p <= 0) return r;
  QString prefijo = Texto.left(p);
  // A currency symbol makes the prefix an amount of money to be turned into a quantity: with "$"
  // as the symbol, "$500*pan" asks for what 500 buys.
  const bool importe = !SimboloMoneda.isEmpty() && prefijo.contains(SimboloMoneda);
  if (importe) prefijo.remove(SimboloMoneda);
  const double valor = TextoAFloatDef(NormalizarSeparadorDecimal(prefijo.trimmed()), 0);
  const QString resto = Texto.mid(p + 1, 99).trimmed();
  // "3*leche" gives quantity 3 and text "leche". A prefix that is zero or not a number falls
  // through, and unless it is "-" the text keeps its asterisk.
  if (valor != 0) {
    r.Texto = resto;
    if (importe || UsarSubtotal) {
      if (Actual.Hay && Actual.sTipoProducto == QLatin1String("U")) {
        r.Cantidad = 1;
      } else {
        double precio = Actual.rPrecioU.isNull() ? 0 : LeerTexto(Actual.rPrecioU.toString(), 0);
        // Avoids dividing by zero: without a price the amount itself serves as the quantity.
        if (precio == 0) precio = 1;
        const double q = valor / precio;
        // 500 at a price of 200 is 2.5 for a product sold in fractions and 2 for others, cut and
        // not rounded.
        r.Cantidad = Actual.Fraccionado ? q : std::trunc(q);
      }
    } else {
      r.Cantidad = valor;
    }
  } else if (prefijo.trimmed() == QLatin1String("-")) {
    // "-*" before the text carries the removal mark instead of a quantity; PonerCantidadDeBusqueda
    // turns that mark away.
    r.Cantidad = kCantidadQuitar;
    r.Texto = Texto.mid(p + 1).trimmed();
  }
  return r;
}

bool PonerCantidadDeBusqueda(double CantidadBusqueda, const QString& CampoCantidad) {
  // The sale screen's removal mark has no meaning for a purchase: it never becomes a quantity.
  if (CantidadBusqueda == kCantidadQuitar) return false;
  // Above 1 it replaces what the field holds; 1 or less goes just into a blank field, so a 5
  // already typed survives a search that brings 1.
  return CantidadBusqueda > 1 || CampoCantidad.trimmed().isEmpty();
}

// --- Prices and lines ---------------------------------------------------------------------------

TProductoCompra LeerProductoCompra(TDataSet& Productos) {
  TProductoCompra p;
  if (!Productos.Active() || Productos.IsEmpty() || Productos.RecNo() < 0) return p;
  p.Hay = true;
  p.id = Texto(Productos, kId);
  p.sCodProducto = Texto(Productos, QStringLiteral("sCodProducto"));
  p.sNombre = Texto(Productos, QStringLiteral("sNombre"));
  // Numbers are kept as text so that an empty rate stays distinct from 0: the calculations supply
  // their own defaults, and for VAT that is 21 in an itemised line.
  p.rCostoU = Texto(Productos, QStringLiteral("rCostoU"));
  p.rPorcIVA = Texto(Productos, QStringLiteral("rPorcIVA"));
  p.rPorcDGR = Texto(Productos, QStringLiteral("rPorcDGR"));
  p.rValorImpInterno = Texto(Productos, QStringLiteral("rValorImpInterno"));
  if (Productos.IndiceCampo(QStringLiteral("rCantUnidadesPorBulto")) >= 0)
    p.rCantUnidadesPorBulto = Productos.FieldByName(QStringLiteral("rCantUnidadesPorBulto")).AsVariant();
  return p;
}

double PrecioDeCosto(const TProductoCompra& Producto, bool Discrimina) {
  const double costo = LeerTexto(Producto.rCostoU, 0);
  if (!Discrimina) return costo;
  // Undoes the formula of CalcularLinea: with 21% VAT, no second rate and an internal tax of 10, a
  // cost of 131 gives (131 - 10) / 1.21 = 100.
  const double divisor = LeerTexto(Producto.rPorcIVA, 0) / 100 + 1 + LeerTexto(Producto.rPorcDGR, 0) / 100;
  return (costo - LeerTexto(Producto.rValorImpInterno, 0)) / divisor;
}

bool OfrecerBulto(const TProductoCompra& Producto) { return UnidadesPorBulto(Producto) > 1; }

double UnidadesPorBulto(const TProductoCompra& Producto) {
  if (Producto.rCantUnidadesPorBulto.isNull()) return 0;
  return LeerTexto(Producto.rCantUnidadesPorBulto.toString(), 0);
}

TValoresLinea CalcularLinea(double Cantidad, double Precio, bool Bulto, const TProductoCompra& Producto,
                            bool Discrimina, bool Productos) {
  TValoresLinea v;
  double q = Cantidad, p = Precio;
  // 2 packs of 12 at 240 each become 24 units at 20. With no pack size both figures drop to 0,
  // which avoids the division and leads to the zero-quantity error below.
  if (Bulto) {
    const double u = UnidadesPorBulto(Producto);
    q = Cantidad * u;
    p = u != 0 ? Precio / u : 0;
  }
  double u = p, iva = 0, dgr = 0, interno = 0;
  if (Discrimina) {
    iva = LeerTexto(Producto.rPorcIVA, 21);
    dgr = LeerTexto(Producto.rPorcDGR, 0);
    interno = LeerTexto(Producto.rValorImpInterno, 0);
    // A net price of 100 with 21% VAT and an internal tax of 10 gives 131. The internal tax is an
    // amount per unit and not a rate, so it is added after the percentages.
    u = (1 + iva / 100 + dgr / 100) * p + interno;
  }
  if (q == 0) throw Excepcion(QStringLiteral("La cantidad no puede ser 0."));
  // A product line stores the product's own VAT rate, whatever the kind itemises.
  if (Productos && Producto.Hay) iva = LeerTexto(Producto.rPorcIVA, 0);
  v.rCantidad = q;
  v.rPrecioNeto = p;
  v.rPrecioU = u;
  v.rNeto = q * p;
  v.rDescuentos = 0;
  // For 2 units of an itemised line at 100 net, with 21% and an internal tax of 10: (21 / 100 *
  // 100 + 10) * 2 = 62, which with the net 200 makes the total of 262.
  v.rImpuestos = ((dgr + iva) / 100 * p + interno) * q;
  v.rPorcIVA = iva;
  v.rPorcDGR = dgr;
  v.rTotal = q * u;
  return v;
}

// Draws identifiers until one is not in the table. A closed table, or one without an id column,
// cannot be searched and gets the first one drawn.
QString IdNuevoEn(TMemTable& Tabla) {
  QString id = CrearGUID();
  if (!Tabla.Active() || Tabla.IndiceCampo(kId) < 0) return id;
  TConservarFila fila(Tabla);
  while (Tabla.Locate(kId, id)) id = CrearGUID();
  return id;
}

namespace {
// The added fields have to be defined before CreateTable, which fixes the layout; closing first
// lets the structure be laid out anew. Added text fields get a width of 250.
void Estructura(const QString& Tabla, TMemTable& t, const QList<QPair<QString, TTipoCampo>>& Extra) {
  t.Close();
  CreaEstructuraEnDataSet(Tabla, t);
  for (const auto& c : Extra) t.AddFieldDef(c.first, c.second, c.second == TTipoCampo::Texto ? 250 : 0);
  t.CreateTable();
  t.Open();
}
}  // namespace

void EstructuraCompras(TMemTable& Compras) { Estructura(QStringLiteral("Compras"), Compras, {}); }
// The two added fields come on top of the table's own structure: AgregarLineaCompra fills them,
// and the save reads __sNombre to name a product it has to report.
void EstructuraComprasItems(TMemTable& ComprasItems) {
  Estructura(QStringLiteral("ComprasItems"), ComprasItems,
             {{QStringLiteral("__sCodProducto"), TTipoCampo::Texto}, {QStringLiteral("__sNombre"), TTipoCampo::Texto}});
}
void EstructuraImpuestosXCompra(TMemTable& ImpuestosXCompra) {
  Estructura(QStringLiteral("ImpuestosXCompra"), ImpuestosXCompra,
             {{QStringLiteral("__sImpuesto"), TTipoCampo::Texto},
              {QStringLiteral("__rPorc"), TTipoCampo::Flotante},
              {QStringLiteral("__idTipoImpuesto"), TTipoCampo::Entero}});
}

void AgregarLineaCompra(TMemTable& ComprasItems, const QString& IdCompra, const TValoresLinea& v,
                        const TProductoCompra& Producto, bool Productos, const QString& Concepto, bool AfectarStock) {
  // Identifier and line count are taken before Append: the search moves the current row, and the
  // count must not include the new line. With 3 lines present the new one gets number 4.
  const QString id = IdNuevoEn(ComprasItems);
  const int lineas = ComprasItems.RecordCount();
  ComprasItems.Append();
  Poner(ComprasItems, kId, id);
  Poner(ComprasItems, QStringLiteral("idCompra"), IdCompra);
  Poner(ComprasItems, QStringLiteral("idEmpresa"), idEmpresa);
  Poner(ComprasItems, QStringLiteral("idNumLinea"), lineas + 1);
  if (AfectarStock) Poner(ComprasItems, QStringLiteral("idDeposito"), idDeposito);
  if (Productos) {
    if (Producto.Hay) {
      Poner(ComprasItems, QStringLiteral("idProducto"), Producto.id);
      Poner(ComprasItems, QStringLiteral("__sCodProducto"), Producto.sCodProducto);
      Poner(ComprasItems, QStringLiteral("__sNombre"), Producto.sNombre);
    }
  } else {
    Poner(ComprasItems, QStringLiteral("sConcepto"), Concepto);
  }
  Poner(ComprasItems, QStringLiteral("rCantidad"), v.rCantidad);
  Poner(ComprasItems, QStringLiteral("rPrecioNeto"), v.rPrecioNeto);
  Poner(ComprasItems, QStringLiteral("rPrecioU"), v.rPrecioU);
  Poner(ComprasItems, QStringLiteral("rNeto"), v.rNeto);
  Poner(ComprasItems, QStringLiteral("rDescuentos"), v.rDescuentos);
  Poner(ComprasItems, QStringLiteral("rImpuestos"), v.rImpuestos);
  Poner(ComprasItems, QStringLiteral("rPorcIVA"), v.rPorcIVA);
  Poner(ComprasItems, QStringLiteral("rPorcDGR"), v.rPorcDGR);
  Poner(ComprasItems, QStringLiteral("rTotal"), v.rTotal);
  Poner(ComprasItems, QStringLiteral("sOperadorCreacion"), ObtenerUsuarioSinRealm(UsuarioLogin));
  Poner(ComprasItems, QStringLiteral("idSucursal"), idSucursal);
  ComprasItems.Post();
  ComprasItems.Locate(kId, id);
}

// --- Taxes and totals ---------------------------------------------------------------------------

bool TotalDifiere(double Escrito, double Calculado) {
  // Compares in cents, so tiny residues do not count: 100.004 against 100 is no difference, 100.01
  // is.
  return RedondearDecimales(2, Escrito) != RedondearDecimales(2, Calculado);
}

QVariant NormalizarMontoImpuesto(const QVariant& Monto) {
  if (Monto.isNull()) return 0.0;
  return LeerTexto(Monto.toString(), 0);
}

// --- Header fields ------------------------------------------------------------------------------

QString RellenarNumero(const QString& Texto, int Digitos) {
  // Digitos is a minimum: "12" in 4 places gives "0012", while "12345" keeps its five digits.
  // Empty or unreadable text counts as 0 and comes out as zeros.
  return QStringLiteral("%1").arg(EnteroDeCampo(Texto), Digitos, 10, QLatin1Char('0'));
}

qint64 EnteroDeCampo(const QString& Texto) {
  bool ok = false;
  const qint64 n = Texto.trimmed().toLongLong(&ok);
  return ok ? n : 0;
}

// Collects one line per missing item, so an empty result means that nothing is missing.
QString DatosCompletos(const TDatosCompletosCompra& d) {
  QString r;
  const QString salto = QStringLiteral("\r\n");
  if (!d.HayProveedor) r += QStringLiteral("- Proveedor") + salto;
  if (d.Sucursal.trimmed().isEmpty()) r += QStringLiteral("- Sucursal del comprobante") + salto;
  if (d.Numero.trimmed().isEmpty()) r += QStringLiteral("- Numero del comprobante") + salto;
  // The movement type matters to cash purchases alone, as these are the ones that create a cash
  // movement.
  if (d.Contado && !d.HayTiposMovCaja) r += QStringLiteral("- Tipo de movimiento de caja para afectar la caja") + salto;
  if (d.Lineas <= 0) r += QStringLiteral("- Al menos una linea de compra") + salto;
  return r;
}

// --- The save -----------------------------------------------------------------------------------

double PrecioDesdeCosto(double Costo, const QVariant& MargenGanancia, double Paso) {
  // The margin is a percentage on the cost: 100 with a margin of 30 gives 130 before rounding. A
  // null margin converts to 0 and leaves the cost.
  const double precio = Costo * (MargenGanancia.toDouble() / 100 + 1);
  // A step of 0 or less is no rounding at all: the company row supplies it unchecked.
  return Paso > 0 ? RedondearAMultiplo(precio, Paso) : precio;
}

namespace {

// The products the lines change: the stock by every product line of a stock-moving document, the
// cost and price from the main window's row of the product.
QList<TCambioProducto> CambiosDeProductos(const TCabeceraCompra& c, TMemTable& Items, TMemTable* Productos, int Signo) {
  QList<TCambioProducto> r;
  if (c.Conceptos || (!c.AfectarStock && !c.ActualizarCosto)) return r;
  // Maps a product's id to its place in r, so a product on several lines gets one entry, in order
  // of first appearance.
  QHash<QString, int> indice;
  if (Productos && Productos->Active()) {
    // A filter left on the table would hide rows from Locate, and their costs would be skipped. It
    // is not put back afterwards.
    Productos->SetFiltered(false);
    Productos->SetFilter(QString());
  }
  for (Items.First(); !Items.Eof(); Items.Next()) {
    const QString id = Texto(Items, QStringLiteral("idProducto"));
    if (id.isEmpty()) continue;
    if (!indice.contains(id)) {
      indice.insert(id, int(r.size()));
      r.append(TCambioProducto{id, Texto(Items, QStringLiteral("__sNombre"))});
    }
    TCambioProducto& p = r[indice.value(id)];
    // Lines of 3 and 2 of one product add up to 5, or to -5 on a credit note.
    if (c.AfectarStock) p.Stock += Num(Items, QStringLiteral("rCantidad")) * Signo;
    // Stands after the stock sum, so a product absent from the window's table still gets its stock
    // counted and just its cost is left alone.
    if (!c.ActualizarCosto || !Productos || !Productos->Active() || !Productos->Locate(kId, id)) continue;
    p.CambiaCosto = true;
    // The unit price as CalcularLinea left it, taxes included; with several lines of one product
    // the last one sets the cost.
    p.Costo = Num(Items, QStringLiteral("rPrecioU"));
    if (p.Nombre.isEmpty()) p.Nombre = Texto(*Productos, QStringLiteral("sNombre"));
    const QVariant margen = Productos->IndiceCampo(QStringLiteral("rMargenGanancia")) >= 0
                                ? Productos->FieldByName(QStringLiteral("rMargenGanancia")).AsVariant()
                                : QVariant();
    // The sale price follows the cost just where the setting is on and the product has a margin
    // above 0; otherwise the old price stays.
    p.CambiaPrecio = bActualizarPrecioDesdeElCosto && !margen.isNull() && margen.toDouble() > 0;
    if (p.CambiaPrecio) p.Precio = PrecioDesdeCosto(p.Costo, margen, rPoliticaDeRedondeoCompras);
  }
  return r;
}

void LlenarCabecera(TMemTable& Compras, const TCabeceraCompra& c, const QString& TipoDoc, int Signo,
                    const QString& Ahora) {
  Compras.Append();
  Poner(Compras, kId, c.IdCompra);
  Poner(Compras, QStringLiteral("idEmpresa"), idEmpresa);
  Poner(Compras, QStringLiteral("idProveedor"), c.idProveedor);
  Poner(Compras, QStringLiteral("idTipoDoc"), TipoDoc);
  // Stored as numbers: branch "0003" becomes 3, and text that is not a number becomes 0.
  Poner(Compras, QStringLiteral("idPV"), EnteroDeCampo(c.Sucursal));
  Poner(Compras, QStringLiteral("idNumDoc"), EnteroDeCampo(c.Numero));
  Poner(Compras, QStringLiteral("fDocumento"), FechaSola(c.Fecha));
  Poner(Compras, QStringLiteral("fCarga"), Ahora);
  Poner(Compras, QStringLiteral("fVencimiento"), FechaSola(c.Fecha));
  Poner(Compras, QStringLiteral("fContable"), FechaSola(c.Contable));
  Poner(Compras, QStringLiteral("fAnulacion"), QVariant());
  Poner(Compras, QStringLiteral("fCancelacion"), QVariant());
  Poner(Compras, QStringLiteral("rTotNeto"), c.TotNeto);
  Poner(Compras, QStringLiteral("rTotDescuento"), c.TotDescuento);
  Poner(Compras, QStringLiteral("rTotImpuestos"), c.TotImpuestos);
  Poner(Compras, QStringLiteral("rTotBruto"), c.TotBruto);
  Poner(Compras, QStringLiteral("sCondVenta"), c.Contado ? QStringLiteral("CDO") : QStringLiteral("CRE"));
  // A cash purchase owes nothing; a credit one starts owing its whole amount.
  Poner(Compras, QStringLiteral("rTotSaldo"), c.Contado ? 0.0 : c.TotBruto);
  Poner(Compras, QStringLiteral("sCondPago"), QStringLiteral("EFE"));
  Poner(Compras, QStringLiteral("bAnulado"), QStringLiteral("F"));
  Poner(Compras, QStringLiteral("bAfectarStock"), TF(c.AfectarStock));
  Poner(Compras, QStringLiteral("CAE"), c.CAE);
  Poner(Compras, QStringLiteral("CAEFchVto"), FechaSola(c.VtoCae));
  Poner(Compras, QStringLiteral("sOperadorAnulacion"), QString());
  Poner(Compras, QStringLiteral("idNCTipoDoc"), QString());
  Poner(Compras, QStringLiteral("idNCPV"), QVariant());
  Poner(Compras, QStringLiteral("idNCNumDoc"), QVariant());
  Poner(Compras, QStringLiteral("cNCDisponible"), 0);
  Poner(Compras, QStringLiteral("iAplicStock"), Signo);
  Poner(Compras, QStringLiteral("InsertedOn"), Ahora);
  Poner(Compras, QStringLiteral("bConfirmado"), QStringLiteral("F"));
  Poner(Compras, QStringLiteral("idSucursal"), idSucursal);
  Compras.Post();
}

void LlenarMovCaja(TMemTable& Mov, const TCabeceraCompra& c, const QString& IdCaja, int Signo, const QString& Ahora,
                   const QString& Id) {
  Mov.Append();
  Poner(Mov, kId, Id);
  Poner(Mov, QStringLiteral("idEmpresa"), idEmpresa);
  Poner(Mov, QStringLiteral("idCaja"), IdCaja);
  Poner(Mov, QStringLiteral("idCompra"), c.IdCompra);
  Poner(Mov, QStringLiteral("fMovimiento"), Ahora);
  Poner(Mov, QStringLiteral("sOperadorCreacion"), ObtenerUsuarioSinRealm(UsuarioLogin));
  Poner(Mov, QStringLiteral("fCreacion"), Ahora);
  Poner(Mov, QStringLiteral("idPV"), idPV);
  // A credit note gives the money back into the box; a purchase takes it out.
  Poner(Mov, QStringLiteral("rImporte"), Signo < 0 ? c.TotBruto : -c.TotBruto);
  Poner(Mov, QStringLiteral("bAnulado"), QStringLiteral("F"));
  Poner(Mov, QStringLiteral("bMovimientoAuto"), QStringLiteral("T"));
  Poner(Mov, QStringLiteral("sCondPago"), QStringLiteral("EFECTIVO"));
  Poner(Mov, QStringLiteral("sTipoMovCaja"), c.sTipoMovCaja);
  Poner(Mov, QStringLiteral("idTipoMovCaja"), c.idTipoMovCaja);
  // Reads like "(supplier) Factura de Compra A 0001-00000012", with branch and number as the
  // header brings them, not converted to numbers.
  Poner(Mov, QStringLiteral("sObservacion"),
        QStringLiteral("(") + c.RazonSocialProveedor + QStringLiteral(") ") + c.TextoTipo + QLatin1Char(' ') +
            c.Sucursal + QLatin1Char('-') + c.Numero);
  Mov.Post();
}

// The main window's row of the product takes the stock and, through the cloud, the cost and
// price; false with the reason when the cloud refused them (the row keeps its old cost and price).
bool AplicarAProducto(TMemTable& Productos, const TCambioProducto& p, QString& Error) {
  // A product not loaded in the window is not a refusal: a stock change is already in the file
  // through the batch, and there is no row here to refresh.
  if (!Productos.Active() || !Productos.Locate(kId, p.id)) return true;
  // The row takes the stock the batch left in the file, not its own figure plus the change: a sale
  // stored since the window loaded its products counts only in the file, and the cost change
  // below stores the whole row again.
  if (p.Stock != 0 || p.CambiaCosto) {
    const QVariant enArchivo =
        ObtenerValorQueryDesdeFS(QStringLiteral("SELECT rStock FROM Productos WHERE id=") + QuotedStr(p.id));
    Productos.Edit();
    Productos.FieldByName(QStringLiteral("rStock"))
        .SetValue(enArchivo.isValid() && !enArchivo.isNull() ? enArchivo.toDouble()
                                                             : Num(Productos, QStringLiteral("rStock")) + p.Stock);
    Productos.Post();
  }
  if (!p.CambiaCosto) return true;
  // The old figures are kept before the edit, because the row is posted ahead of the cloud call
  // and Cancel cannot undo a posted row.
  const QVariant costo = Productos.FieldByName(QStringLiteral("rCostoU")).AsVariant();
  const QVariant precio = Productos.FieldByName(QStringLiteral("rPrecioU")).AsVariant();
  try {
    Productos.Edit();
    Productos.FieldByName(QStringLiteral("rCostoU")).SetValue(p.Costo);
    if (p.CambiaPrecio) Productos.FieldByName(QStringLiteral("rPrecioU")).SetValue(p.Precio);
    Productos.Post();
    // Runs after Post, with the row already holding the new figures. Success ends here; a refusal
    // and an exception share the restoration below.
    if (GuardarRegistroSincronizadoPorGancho(QStringLiteral("Productos"), kId, Productos, false, Error)) return true;
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
  }
  Cancelar(Productos);
  try {
    // Puts back cost and price alone; the stock stays, since the batch has stored it.
    if (Productos.Locate(kId, p.id)) {
      Productos.Edit();
      Productos.FieldByName(QStringLiteral("rCostoU")).SetValue(costo);
      Productos.FieldByName(QStringLiteral("rPrecioU")).SetValue(precio);
      Productos.Post();
    }
  } catch (const std::exception& e) {
    Cancelar(Productos);
    EscribirLog(QStringLiteral("Nueva Compra: ") + MensajeDe(e));
  }
  return false;
}

void QuitarCabecera(TMemTable& Compras, const QString& Id) {
  Cancelar(Compras);
  try {
    if (Compras.Active() && Compras.Locate(kId, Id)) Compras.Delete();
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Nueva Compra: ") + MensajeDe(e));
  }
}

}  // namespace

TResultadoCompra GuardarCompra(const TCabeceraCompra& c, TMemTable& Compras, TMemTable& ComprasItems,
                               TMemTable& ImpuestosXCompra, TMemTable& MovCaja, TMemTable* Productos) {
  TResultadoCompra r;
  const QString tipo = TipoComprobanteDeCompra(c.TextoTipo);
  const int signo = SignoComprobanteCompra(tipo);
  // The movement is prepared in a table of its own, so MovCaja gets no row unless the batch
  // succeeds.
  TMemTable mov;
  QList<TCambioProducto> cambios;
  TLoteSentencias lote;
  // Tells the catch block whether a header row has been posted and needs taking out.
  bool cabecera = false;
  try {
    const QString ahora = FechaAISOUTC(AhoraFH());
    // The box first, as a sale takes it: a box it had to open stays open whatever follows.
    const QString idCaja = c.Contado ? ObtenerIdCajaAbierta() : QString();

    LlenarCabecera(Compras, c, tipo, signo, ahora);
    cabecera = true;
    lote.Agregar(SentenciaAgregarRegistroLocal(QStringLiteral("Compras"), kId, Compras), kErrorCompra, 1);

    cambios = CambiosDeProductos(c, ComprasItems, Productos, signo);
    {
      TConservarFila pos(ComprasItems);
      ComprasItems.DisableControls();
      try {
        for (ComprasItems.First(); !ComprasItems.Eof(); ComprasItems.Next()) {
          // Lines and header agree on stock: the deposit is the box's at saving, not at entry.
          ComprasItems.Edit();
          Poner(ComprasItems, QStringLiteral("idCompra"), c.IdCompra);
          Poner(ComprasItems, QStringLiteral("idDeposito"), c.AfectarStock ? QVariant(idDeposito) : QVariant());
          ComprasItems.Post();
          lote.Agregar(SentenciaAgregarRegistroLocal(QStringLiteral("ComprasItems"), kId, ComprasItems), kErrorItems,
                       1);
          const QString producto = Texto(ComprasItems, QStringLiteral("idProducto"));
          // The update adds to the figure in the file instead of writing one worked out here: 3
          // units on a credit note add 3*-1 to whatever is stored at that moment.
          if (!c.AfectarStock || c.Conceptos || producto.isEmpty()) continue;
          // A product gone from the file has no stock to change; one without stock starts at 0.
          lote.Agregar(QStringLiteral("UPDATE Productos SET rStock=IFNULL(rStock,0)+(") +
                           FormatearNumeroSQL(Num(ComprasItems, QStringLiteral("rCantidad"))) + QLatin1Char('*') +
                           QString::number(signo) + QStringLiteral(") WHERE id=") + QuotedStr(producto),
                       kErrorCompra, -1);
        }
      } catch (...) {
        // Controls come back on before the exception goes on to the outer handler; otherwise they
        // would stay disabled after the failed save.
        ComprasItems.EnableControls();
        throw;
      }
      ComprasItems.EnableControls();
    }
    if (c.Contado) {
      if (MovCaja.Active() && MovCaja.FieldCount() > 0) mov.LoadFromDataSet(MovCaja, true, false);
      else CreaEstructuraEnDataSet(QStringLiteral("MovCaja"), mov);
      if (!mov.Active()) mov.Open();
      // The id is checked against MovCaja because the row is copied there afterwards.
      LlenarMovCaja(mov, c, idCaja, signo, ahora, IdNuevoEn(MovCaja));
      lote.Agregar(SentenciaAgregarRegistroLocal(QStringLiteral("MovCaja"), kId, mov), kErrorMovCaja, 1);
    }

    // If the taxes do not add up to more than 0, no tax row is stored; otherwise each row is,
    // those with 0 included.
    if (SumarImpuestos(ImpuestosXCompra) > 0) {
      TConservarFila pos(ImpuestosXCompra);
      for (ImpuestosXCompra.First(); !ImpuestosXCompra.Eof(); ImpuestosXCompra.Next()) {
        ImpuestosXCompra.Edit();
        Poner(ImpuestosXCompra, QStringLiteral("idCompra"), c.IdCompra);
        ImpuestosXCompra.Post();
        lote.Agregar(SentenciaAgregarRegistroLocal(QStringLiteral("ImpuestosXCompra"), kId, ImpuestosXCompra),
                     kErrorImpuestos, 1);
      }
    }

    QString error;
    // The statements gathered so far run here. A false result is thrown, so the handler below
    // treats it like an exception from an earlier step.
    if (!lote.Ejecutar(QStringLiteral("Compras"), error)) throw Excepcion(error);
  } catch (const std::exception& e) {
    // Pending edits are dropped and the header row is removed, so a new try does not meet a
    // leftover header. The lines themselves stay in their table.
    Cancelar(ComprasItems);
    Cancelar(ImpuestosXCompra);
    if (cabecera) QuitarCabecera(Compras, c.IdCompra);
    const QString texto = MensajeDe(e);
    EscribirLog(QLatin1String(kErrorGuardandoCompra) + texto);
    r.Error = QLatin1String(kErrorGuardandoCompra) + QStringLiteral("\r\n") + texto;
    return r;
  }
  r.Guardada = true;

  // The document is stored: from here a failure is logged or listed, never undoes it.
  if (Productos)
    for (const TCambioProducto& p : cambios) {
      QString error;
      try {
        // A refused cost goes into the list returned to the caller; an exception is just logged,
        // and the loop carries on with the next product.
        if (!AplicarAProducto(*Productos, p, error)) r.ProductosRechazados << p.Nombre + QStringLiteral(": ") + error;
      } catch (const std::exception& e) {
        EscribirLog(QStringLiteral("Nueva Compra: ") + p.Nombre + QStringLiteral(": ") + MensajeDe(e));
      }
    }
  if (c.Contado) {
    try {
      // A window table without fields cannot receive the copy, so it first takes its layout from
      // the movement.
      if (!MovCaja.Active() || MovCaja.FieldCount() == 0) {
        MovCaja.Close();
        MovCaja.LoadFromDataSet(mov, true, false);
        if (!MovCaja.Active()) MovCaja.Open();
      }
      mov.First();
      CopiarRegistroEntreDataSets(false, mov, MovCaja);
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("Nueva Compra: ") + MensajeDe(e));
    }
  }
  for (const QString& p : r.ProductosRechazados)
    EscribirLog(QStringLiteral("Nueva Compra: no se actualizó el costo de ") + p);
  return r;
}

QString MensajeProductosRechazados(const QStringList& Rechazados) {
  if (Rechazados.isEmpty()) return QString();
  return QString::fromUtf8("La compra se guardó, pero no se actualizó el costo de estos productos:\r\n") +
         Rechazados.join(QStringLiteral("\r\n"));
}
