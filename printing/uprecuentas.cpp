/*
 * Builds the two pre-bill tickets as lists of printer entries and sends each as one job. Both
 * public functions follow the same path: header, date, table and customer, column titles, item
 * rows, totals, foot, then Enviar. One reads a copy of the lines of the sale in progress and
 * groups additional rows under their main row; the other queries the order stored for the table.
 * The helpers append in order and printer modes carry over from one to the next, so moving a call
 * can change how later text looks.
 */
#include "printing/uprecuentas.h"

#include "data/currency.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "printing/ucomandas_comun.h"
#include "printing/udocumentos_comun.h"
#include "printing/uescpos.h"
#include "printing/uformatopascal.h"
#include "sale/uRengVentas.h"
#include "sale/uventaencurso.h"
#include "settings/variables_configuracion.h"

#include <cmath>

namespace {

const QString kTituloLocal = QStringLiteral("Mostrova - ReImpresion Cierre de Mesa");

// A missing column counts as 0 just as a null does, which lets rows of the sale and rows of
// PedidosItems go through the same code.
double Real(TDataSet& d, const char* Nombre) {
  const auto c = d.FindField(QString::fromLatin1(Nombre));
  return c && !c->IsNull() ? c->AsFloat() : 0.0;
}
QString Texto(TDataSet& d, const char* Nombre) {
  const auto c = d.FindField(QString::fromLatin1(Nombre));
  return c && !c->IsNull() ? c->AsString() : QString();
}
QString Tasa(double PorcIVA) { return QStringLiteral("(") + FormatoPascal(QStringLiteral("#0.00"), {PorcIVA}) + QStringLiteral(")"); }
// Builds a left-aligned pattern that leaves 9 columns for the margin and the tax rate. On a
// 40-column printer the margin " " gives " %-31s": 1 + 31 columns, then 7 for "(21.00)", 39 in
// all. The width pads short names but does not cut long ones.
QString PatronNombre(const QString& Margen) {
  return Margen + QStringLiteral("%-") + QString::number(AnchoLineaImpresora - 9) + QStringLiteral("s");
}

// The header: a pre-bill is no fiscal document, and says so where the country asks it.
void AgregarCabecera(TListaTrabajo& X, bool Panama) {
  AgregarLogo(X);
  X << EscPos::Normal << EscPos::Negrita << EscPos::Centro;
  if (Panama) X << Linea(QStringLiteral("PRE-CUENTA")) << Linea(QStringLiteral("DOCUMENTO NO FISCAL"));
  else if (EsArgentina()) X << SeparadorCorto() << Linea(QStringLiteral("NO VALIDO COMO FACTURA"));
  X << EscPos::Izquierda << EscPos::Centro;
  AgregarEncabezados(X);
  X << SeparadorCorto() << EscPos::Izquierda << EscPos::NegritaNo;
}

// The restaurant title, waiter, table, seller, customer and address.
void AgregarMesaYCliente(TListaTrabajo& X, int Mesa, TMemTable& Vendedores, const QString& Domicilio, bool Panama) {
  const bool restaurante = iCantidadDeMesas > 0;
  if (restaurante && !Panama) X << Linea(QStringLiteral("REIMPRESION CIERRE DE MESA"));
  if (restaurante && HayVariosVendedores(&Vendedores) && Mesa > 0) {
    // Vendedores belongs to the caller and Locate moves its cursor, so the current row is kept
    // here and restored below; otherwise the caller would go on with the waiter's row as the
    // current one.
    const TMarcador actual = Vendedores.GetBookmark();
    const QString idVendedor = ObtenerVendedorMesa(Mesa);
    if (!idVendedor.isEmpty() && Vendedores.Locate(QStringLiteral("id"), idVendedor))
      X << Linea(QStringLiteral("MESERO : ") + Campo(&Vendedores, "sApellido") + QStringLiteral(", ") +
                 Campo(&Vendedores, "sNombre"));
    if (actual > 0 && Vendedores.BookmarkValid(actual)) (void)Vendedores.GotoBookmark(actual);
  }
  if (restaurante && Mesa > 0) X << Linea(QStringLiteral("MESA : ") + QString::number(Mesa));
  if (!restaurante && HayVariosVendedores(&Vendedores)) X << Linea(LineaVendedor(&Vendedores));
  // A counter sale's table 0 is every counter and delivery order's: no order names its customer.
  QString cliente;
  if (Mesa > 0)
    ObtenerValorTablaDesdeFS(QStringLiteral("sNombre"), QStringLiteral("Pedidos"),
                             QStringLiteral("iMesa=") + QString::number(Mesa), cliente);
  const QString minusculas = cliente.toLower();
  if (minusculas != QLatin1String("consumidor final") && minusculas != QLatin1String("eventual"))
    X << Linea(QStringLiteral("CLIENTE : ") + cliente);
  if (!Domicilio.isEmpty()) X << Linea(QStringLiteral("DOMICILIO : ") + Domicilio);
}

void AgregarTituloItems(TListaTrabajo& X, bool Panama) {
  X << EscPos::Centro << SeparadorCorto() << EscPos::Izquierda;
  if (Panama) X << Linea(QStringLiteral("CANT. ARTICULO       PRECIO  IMPORTE"));
  else X << Linea(QStringLiteral("Cant./Precio Unit.                Importe")) << Linea(QStringLiteral("Descripcion"));
  X << EscPos::Centro << SeparadorCorto() << EscPos::Izquierda;
}

// The foot: in Argentina the pre-bill says again that it is no invoice; then the footers and the cut.
void AgregarFinal(TListaTrabajo& X) {
  if (EsArgentina()) X << SeparadorCorto() << Linea(QStringLiteral("NO VALIDO COMO FACTURA")) << SeparadorCorto();
  // Ends the bold that the stored-order ticket keeps on for large letters; without it the footers
  // would start in bold.
  X << EscPos::NegritaNo << EscPos::Izquierda;
  AgregarPies(X);
  X << EscPos::Corte;
}

QByteArray LineaDescuento(double Descuentos) {
  return Linea(FormatoPascal(QStringLiteral("%-30s   %-15s"), {QStringLiteral("DESCUENTO GENERAL"), FormatearImporte(-Descuentos)}));
}

void Enviar(const TListaTrabajo& X, const QString& Impresora, const QString& NombreRed) {
  if (EnviarTrabajo(X, Impresora, NombreRed, kTituloLocal, false) == TRutaImpresion::Local) ProcesarMensajes();
}

struct TSumas {
  double Total = 0, Subtotal = 0;
  Currency Descuentos, Impuestos;
  void Sumar(TDataSet& d) {
    Total += Real(d, "rTotal");
    Subtotal += Real(d, "rNeto");
    // The discount is raised by the row's tax rate, while the promotion is added as it stands: 100
    // at 21% plus a promotion of 10 adds 100 * 1.21 + 10 = 131.
    Descuentos += Currency::DesdeDouble(Real(d, "rDescuentos") * (1 + Real(d, "rPorcIVA") / 100) + Real(d, "rPromociones"));
    Impuestos += Currency::DesdeDouble(Real(d, "rImpuestos"));
  }
};

// The entries of one row, main or additional.
void AgregarRenglon(TListaTrabajo& X, TDataSet& d, bool Panama, bool Adicional) {
  const double cantidad = Real(d, "rCantidad"), neto = Real(d, "rNeto");
  const QString nombre = Texto(d, "sNombre");
  if (Panama) {
    // One line per row, from net amounts: the unit price is rNeto over the quantity, so 4 units
    // with a net of 10.00 show 2.50, and a zero quantity shows 0.00 instead of dividing. The
    // quantity is cut to a whole number for %d, and the name to 16 characters to keep the columns.
    X << Linea(FormatoPascal(Adicional ? QStringLiteral("+%-2d %-16s %8.2f %8.2f") : QStringLiteral("%-2d %-16s %8.2f %8.2f"),
                             {qint64(std::trunc(cantidad)), nombre.left(16), cantidad != 0 ? neto / cantidad : 0.0, neto}));
    return;
  }
  X << Linea(FormatoPascal(Adicional ? QStringLiteral("    +%.2f X %-10s        %-10s") : QStringLiteral("%.2f X %-10s             %-10s"),
                           {cantidad, FormatearImporte(Real(d, "rPrecioU")), FormatearImporte(Real(d, "rTotal"))}))
    << Linea(FormatoPascal(PatronNombre(Adicional ? QStringLiteral("     ") : QStringLiteral(" ")), {nombre}) +
             Tasa(Real(d, "rPorcIVA")));
}

}  // namespace

void ReImprimirPorPOSTicket(const QString& Impresora, int Mesa, const TVentaEnCurso& Venta) {
  if (Impresora == rsninguna) return;
  const bool panama = EsPanama();
  // The loops below jump between rows, so they work on a copy and their jumps do not move the
  // sale's own cursor.
  TMemTable copia;
  CopiarDataSet(copia, Venta.tblRenglones, true);
  copia.Open();
  TListaTrabajo X;
  AgregarCabecera(X, panama);
  if (panama)
    X << Linea(QStringLiteral("FECHA: ") + FormatoPascal(QStringLiteral("dd/mm/yyyy"), {MomentoImpresion()}))
      << Linea(QStringLiteral("HORA: ") + FormatoPascal(QStringLiteral("HH:MM:ss"), {MomentoImpresion()}));
  else
    X << Linea(QStringLiteral("FECHA : ") + FormatoPascal(QStringLiteral("dd/mm/yy HH:MM:ss"), {MomentoImpresion()}));
  AgregarMesaYCliente(X, Mesa, Venta.Vendedores, Venta.DomicilioClienteUnaVenta, panama);
  AgregarTituloItems(X, panama);

  // The main lines; the additional ones print under theirs.
  TSumas s;
  // One pass sorts the rows into two lists of bookmarks, each in the original order. Only the
  // exact text "T" marks an additional row; a null or missing flag makes it a main one.
  std::vector<TMarcador> principales, adicionales;
  for (copia.First(); !copia.Eof(); copia.Next())
    (Texto(copia, "bEsAdicional") == QLatin1String("T") ? adicionales : principales).push_back(copia.GetBookmark());
  for (const TMarcador m : principales) {
    (void)copia.GotoBookmark(m);
    // Both ids are read now because the loop over the additional rows moves the cursor away from
    // this row.
    const QString idRenglon = Texto(copia, "idRenglon").trimmed();
    const QString idProducto = Texto(copia, "idProducto");
    AgregarRenglon(X, copia, panama, false);
    ProcesarMensajes();
    for (const TMarcador a : adicionales) {
      (void)copia.GotoBookmark(a);
      // Without the isEmpty test, a main row with no id would take every additional row whose
      // parent is blank. Additional rows reach the ticket and the sums through this match alone.
      if (idRenglon.isEmpty() || Texto(copia, "sIDRenglonPadre").trimmed() != idRenglon) continue;
      AgregarRenglon(X, copia, panama, true);
      s.Sumar(copia);
    }
    if (const TRengVentas* r = RenglonDeVenta(&Venta, idRenglon, idProducto))
      RecorrerOpcionales(*r, [&X](double Cantidad, const QString& Nombre) {
        X << Linea(FormatoPascal(QStringLiteral("    *(%.2f X %-25s)"), {Cantidad, Nombre}));
      });
    if (ImprimirDivisorDeItems) X << EscPos::FinLinea;
    (void)copia.GotoBookmark(m);
    // Needs the GotoBookmark just above: the additional rows left the cursor elsewhere, and the
    // sums would take the wrong row.
    s.Sumar(copia);
  }

  // The totals, with the general discount apart; Panama shows subtotal, discounts and ITBMS.
  s.Descuentos = s.Descuentos.Redondear(2);
  if (!s.Descuentos.EsCero() && !panama)
    X << EscPos::Centro << SeparadorCorto() << EscPos::Izquierda << LineaDescuento(s.Descuentos.ADouble());
  X << LineaVacia() << EscPos::Doble;
  if (panama) {
    X << Linea(FormatoPascal(QStringLiteral("SUBTOTAL    %8.2f"), {s.Subtotal}));
    if (!s.Descuentos.EsCero()) X << Linea(FormatoPascal(QStringLiteral("DESCUENTOS  %8.2f"), {s.Descuentos.ADouble()}));
    X << Linea(FormatoPascal(QStringLiteral("ITBMS       %8.2f"), {s.Impuestos.ADouble()}))
      << Linea(FormatoPascal(QStringLiteral("TOTAL       %8.2f"), {s.Total}));
    // The tips are worked out on the subtotal less discounts, without adding ITBMS: 50.00 less
    // 5.00 gives 45.00, so 4.50, 6.75 and 9.00. The doubled %% prints one percent sign.
    const double base = s.Subtotal - s.Descuentos.ADouble();
    X << EscPos::Centro << SeparadorCorto() << Linea(QStringLiteral("PROPINA SUGERIDA"))
      << Linea(FormatoPascal(QStringLiteral("10%%     %8.2f"), {base * 0.10}))
      << Linea(FormatoPascal(QStringLiteral("15%%     %8.2f"), {base * 0.15}))
      << Linea(FormatoPascal(QStringLiteral("20%%     %8.2f"), {base * 0.20}));
  } else {
    X << Linea(QStringLiteral("TOTAL: ") + TextoMoneda(s.Total));
  }
  X << EscPos::Normal << LineaVacia() << EscPos::Centro;
  AgregarFinal(X);
  Enviar(X, Impresora, QStringLiteral("Reimprimir Ticket"));
}

void ReImprimirPorPOSTicketMesa(const QString& Impresora, int Mesa, TMemTable& Vendedores, const QString& Domicilio) {
  if (Impresora == rsninguna) return;
  TMemTable items;
  QString error;
  // Read before anything is built, so a failed query raises with no ticket started. A table with
  // no order gives no rows and a total of 0.
  if (!CargarQueryDesdeFS(QStringLiteral("Select * From PedidosItems where idPedido=(Select id From Pedidos where iMesa=") +
                              QString::number(Mesa) + QStringLiteral(")"),
                          items, &error))
    throw Excepcion(QStringLiteral("Error al Cargar query desde FS: ") + error);
  TListaTrabajo X;
  AgregarLogo(X);
  X << EscPos::Normal << EscPos::Negrita << EscPos::Centro;
  if (EsArgentina()) X << SeparadorCorto() << Linea(QStringLiteral("NO VALIDO COMO FACTURA")) << SeparadorCorto();
  X << EscPos::Izquierda << EscPos::Centro;
  AgregarEncabezados(X);
  X << SeparadorCorto() << EscPos::Izquierda << EscPos::NegritaNo;
  if (ImprimirComandasConLetraGrande) X << EscPos::Negrita;  // until the footer
  X << Linea(QStringLiteral("FECHA : ") + FormatoPascal(QStringLiteral("dd/mm/yy HH:MM:ss"), {MomentoImpresion()}));
  // The false passed here and below keeps this ticket on the non-Panama layout in every country.
  AgregarMesaYCliente(X, Mesa, Vendedores, Domicilio, false);
  AgregarTituloItems(X, false);
  double total = 0, descuentos = 0;
  for (items.First(); !items.Eof(); items.Next()) {
    AgregarRenglon(X, items, false, false);
    ProcesarMensajes();
    total += Real(items, "rTotal");
    const double d = Real(items, "rDescuentos");
    if (d != 0) descuentos += d * (1 + Real(items, "rPorcIVA") / 100);
  }
  if (descuentos != 0) X << EscPos::Centro << SeparadorCorto() << EscPos::Izquierda << LineaDescuento(descuentos);
  X << LineaVacia() << EscPos::Doble << Linea(QStringLiteral("TOTAL: ") + TextoMoneda(total)) << EscPos::Normal
    << LineaVacia() << EscPos::Centro;
  AgregarFinal(X);
  Enviar(X, Impresora, QStringLiteral("Reimprimir Ticket Mesa"));
}
