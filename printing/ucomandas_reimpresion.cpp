/*
 * Builds a reprint as a single job for the printer the caller names. Both reprints first check
 * that the printer can be used and that there are rows, then add the heading, the item lines and
 * the foot in that order, and end in Enviar. The saved sale takes its names from the products
 * table, the sale being entered from its own lines and their options. Both move the cursors of
 * tables they are given, so the position and filter of those tables matter to the caller.
 */
#include "printing/ucomandas_reimpresion.h"

#include "data/globales_utilidades.h"
#include "platform/memtable.h"
#include "printing/ucomandas_comun.h"
#include "printing/udocumentos_comun.h"
#include "printing/uescpos.h"
#include "printing/uformatopascal.h"
#include "printing/uticketcambio.h"
#include "sale/uventaencurso.h"
#include "settings/variables_configuracion.h"

namespace {

// Unlike ImpresoraComandera, nothing is raised: a printer that cannot be used makes the reprint
// return without a message, and "<Ninguna>" counts as such.
bool ImpresoraUsable(const QString& Impresora) {
  return Impresora != rsninguna && (EsImpresoraDeRed(Impresora) || ExisteImpresora(Impresora));
}

// The title, the date, the waiter and table (tables in use), the address, the heading.
void AgregarEncabezado(TListaTrabajo& X, int Mesa, TMemTable& Vendedores, const QString& Domicilio) {
  const QByteArray guiones = SeparadorCorto();
  X << LineaCruda(QStringLiteral("REIMPRESION COMANDA")) << LineaFechaComanda();
  // With no tables configured, neither waiter nor table prints, even when Mesa is not 0.
  if (iCantidadDeMesas > 0) {
    if (HayVariosVendedores(&Vendedores))
      X << LineaCruda(QStringLiteral("MESERO : ") + Campo(&Vendedores, "sApellido") + QStringLiteral(", ") +
                      Campo(&Vendedores, "sNombre"));
    if (Mesa > 0) X << LineaCruda(QStringLiteral("MESA : ") + QString::number(Mesa));
  }
  if (ImprimirDireccionEnComanda && !Domicilio.isEmpty())
    X << SinControles(QStringLiteral("DOMICILIO : ") + Domicilio).toUtf8();  // joined to the separator
  X << EscPos::Centro << guiones << EscPos::Izquierda << LineaCruda(QStringLiteral("Cant.  Descripcion")) << EscPos::Centro
    << guiones << EscPos::Izquierda;
}

// The legend Argentina asks for, and the cut.
void AgregarPie(TListaTrabajo& X, bool ConSonido) {
  const QByteArray guiones = SeparadorCorto();
  X << EscPos::Normal << EscPos::Negrita << EscPos::Centro;
  if (EsArgentina()) X << guiones << LineaCruda(QStringLiteral("NO VALIDO COMO FACTURA")) << guiones;
  // Also ends the bold that ReImprimirPorPOSComanda opens for large print, so it does not carry
  // over into the next job.
  X << EscPos::NegritaNo << EscPos::Izquierda;
  if (ConSonido) X << ComandoSonidoComanda();
  X << EscPos::Corte;
}

// The width of 30 pads but does not cut: "Cafe" gets 26 blanks, a longer name runs on.
QByteArray LineaItem(double Cantidad, const QString& Nombre) {
  return LineaCruda(FormatoPascal(QStringLiteral("%.4f X %-30s"), {Cantidad, SinControles(Nombre)}));
}

void Enviar(const TListaTrabajo& X, const QString& Impresora, const QString& NombreRed) {
  // Messages are processed only after a local job; the route itself is not passed on to the
  // caller.
  if (EnviarTrabajo(X, Impresora, NombreRed, QStringLiteral("Mostrova - ReImpresion Comanda"), false) ==
      TRutaImpresion::Local)
    ProcesarMensajes();
}

}  // namespace

void ReImprimirPorPOSComandaVenta(const QString& Impresora, int Mesa, TMemTable& sqlqyVentas, TMemTable& sqlqyVentasItems,
                                  TMemTable& Productos, TMemTable& Vendedores, const QString& Domicilio) {
  if (!ImpresoraUsable(Impresora) || !sqlqyVentas.Active() || sqlqyVentas.IsEmpty()) return;
  TListaTrabajo X;
  AgregarEncabezado(X, Mesa, Vendedores, Domicilio);
  {
    // Every product must be found, whatever filter the screen has on them; an item whose product
    // is gone prints nothing.
    TFiltroLevantado filtro(Productos);
    // A closed or empty items table does not stop the job: heading and foot still go out. The
    // inner block puts the products' filter back before the job is sent.
    if (sqlqyVentasItems.Active()) {
      for (sqlqyVentasItems.First(); !sqlqyVentasItems.Eof(); sqlqyVentasItems.Next()) {
        // The printed name is the product's present one, while the quantity is the one saved with
        // the sale.
        if (Productos.Locate(QStringLiteral("id"), Campo(&sqlqyVentasItems, "idProducto")))
          X << LineaItem(sqlqyVentasItems.FieldByName(QStringLiteral("rCantidad")).AsFloat(), Campo(&Productos, "sNombre"));
        // Handlers run here in mid-walk with the filter lifted; the loop counts on the items'
        // cursor staying where it is.
        ProcesarMensajes();
      }
    }
  }
  AgregarPie(X, false);
  Enviar(X, Impresora, QStringLiteral("Reimprimir Venta"));
}

void ReImprimirPorPOSComanda(const QString& Impresora, int Mesa, const TVentaEnCurso& Venta) {
  if (!ImpresoraUsable(Impresora)) return;
  TMemTable& renglones = Venta.tblRenglones;
  if (!renglones.Active() || renglones.IsEmpty()) return;
  TListaTrabajo X;
  if (ImprimirComandasConLetraGrande) X << EscPos::Negrita;
  AgregarEncabezado(X, Mesa, Venta.Vendedores, Venta.DomicilioClienteUnaVenta);
  // The walk moves the cursor of the sale's own lines table, so the current row is remembered here
  // and restored after the loop.
  const TMarcador actual = renglones.GetBookmark();
  for (renglones.First(); !renglones.Eof(); renglones.Next()) {
    X << LineaItem(renglones.FieldByName(QStringLiteral("rCantidad")).AsFloat(), Campo(&renglones, "sNombre"));
    // A missing id column gives an empty id instead of an error; the line itself is already in the
    // job, so only its options depend on the lookup.
    const auto idRenglon = renglones.FindField(QStringLiteral("idRenglon"));
    const auto idProducto = renglones.FindField(QStringLiteral("idProducto"));
    if (const TRengVentas* r = RenglonDeVenta(&Venta, idRenglon ? idRenglon->AsString() : QString(),
                                              idProducto ? idProducto->AsString() : QString()))
      RecorrerOpcionales(*r, [&X](double Cantidad, const QString& Nombre) {
        // The padding falls inside the parentheses: "Queso" is followed by 25 blanks and then ")".
        // The quantity is the option's own, not multiplied here by that of the line.
        X << LineaCruda(FormatoPascal(QStringLiteral("(%.4f X %-30s)"), {Cantidad, SinControles(Nombre)}));
      });
    ProcesarMensajes();
  }
  // A mark of 0, or one that is no longer valid, leaves the cursor past the last row, where the
  // loop ended.
  if (actual > 0 && renglones.BookmarkValid(actual)) (void)renglones.GotoBookmark(actual);
  AgregarPie(X, HacerSonidoEnLaComandera);
  Enviar(X, Impresora, QStringLiteral("Reimprimir Comanda"));
}

// Neither the printer nor the rows are checked at this level; ImprimirVale receives the values as
// they come and works on the sale's own tables.
void ImprimirPorPOSVale(const QString& TipoComprobante, qint64 NumeroComprobante, const QString& Impresora,
                        const TVentaEnCurso& Venta) {
  ImprimirVale(&Venta.tblRenglones, TipoComprobante, NumeroComprobante, Impresora, true, &Venta.Vendedores);
}
