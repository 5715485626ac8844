#include "printing/ucomandas_pedido.h"

#include "data/globales.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "printing/ucomandas_comun.h"
#include "printing/udocumentos_comun.h"
#include "printing/uescpos.h"
#include "printing/uformatopascal.h"
#include "settings/variables_configuracion.h"

#include <cmath>

namespace {

bool ConParentesis(const QString& Nombre) {
  return Nombre.contains(QLatin1Char('(')) && Nombre.contains(QLatin1Char(')'));
}

QList<QByteArray> ConComentario(const TItemComanda& Item, const QByteArray& Linea) {
  QList<QByteArray> r{Linea};
  const QString concepto = SinControles(Item.sConcepto);
  if (!concepto.isEmpty() && !SinControles(Item.sNombre).contains(QStringLiteral("(") + concepto + QStringLiteral(")")))
    r << TextoLatin1(FormatoPascal(QStringLiteral("      %-30s"), {concepto})) + EscPos::FinLinea;
  return r;
}

// The seller of the order's code, the table's current row kept; nullopt when not found.
std::optional<QString> NombreVendedor(TMemTable& Vendedores, const QString& Codigo) {
  if (!Vendedores.Active()) return std::nullopt;
  const TMarcador actual = Vendedores.GetBookmark();
  std::optional<QString> nombre;
  if (Vendedores.Locate(QStringLiteral("sCodVendedor"), Codigo))
    nombre = Vendedores.FieldByName(QStringLiteral("sApellido")).AsString() + QStringLiteral(", ") +
             Vendedores.FieldByName(QStringLiteral("sNombre")).AsString();
  if (actual > 0 && Vendedores.BookmarkValid(actual)) (void)Vendedores.GotoBookmark(actual);
  return nombre;
}

QString Ceros(qint64 v, int n) { return QStringLiteral("%1").arg(v, n, 10, QLatin1Char('0')); }

}  // namespace

TContextoComanda::TContextoComanda(const std::vector<TItemComanda>& AItems,
                                   const std::vector<TComponenteComanda>& AComponentes, TMemTable& AProductosExtendido,
                                   TMemTable& AProductos)
    : Items(AItems), Componentes(AComponentes), ProductosExtendido(AProductosExtendido), Productos(AProductos) {
  for (int i = 0; i < int(Items.size()); ++i)
    if (!Items[size_t(i)].sIDRenglonPadre.isEmpty()) AdicionalesPorLinea[Items[size_t(i)].sIDRenglonPadre] << i;
  for (int i = 0; i < int(Componentes.size()); ++i) ComponentesPorLinea[Componentes[size_t(i)].idNumLinea] << i;
}

QList<QByteArray> LineaCompleta(const TItemComanda& Item) {
  const QString nombre = SinControles(Item.sNombre);
  QByteArray linea = TextoLatin1(FormatoPascal(QStringLiteral("%.4f X %-30s"), {Item.rCantidad, nombre}));
  if (ConParentesis(nombre)) {
    linea.replace("(", QByteArray(EscPos::Negrita + "("));
    linea.replace(")", QByteArray(EscPos::NegritaNo + ")"));
  }
  return ConComentario(Item, linea + EscPos::FinLinea);
}

QList<QByteArray> LineaCantidadAgregada(const TItemComanda& Item, double D) {
  const QString nombre = SinControles(Item.sNombre);
  QByteArray linea = TextoLatin1(FormatoPascal(QStringLiteral("%.2f X %-30s"), {D, nombre}));
  if (ConParentesis(nombre)) {
    linea.replace("(", QByteArray(EscPos::Negrita + "("));
    linea.replace(")", QByteArray(")" + EscPos::NegritaNo));
  }
  return ConComentario(Item, linea + EscPos::FinLinea);
}

QList<QByteArray> LineaCancelacion(const TItemComanda& Item, double D) {
  const QString texto = QStringLiteral("Se canceló el pedido de ") + FormatearImporte(D) + QStringLiteral(" ") +
                        SinControles(Item.sNombre);
  return ConComentario(Item, TextoLatin1(FormatoPascal(QStringLiteral("%.2f X %-30s"), {std::fabs(D), texto})) +
                                 EscPos::FinLinea);
}

QList<QByteArray> BloqueAdicionales(const TContextoComanda& C, const TItemComanda& Item) {
  // The items and components are the order's already.
  QByteArray texto;
  // The additional items that belong to this one.
  for (const int i : C.AdicionalesPorLinea.value(Item.idNumLinea))
    texto += QByteArray("    +") + TextoLatin1(C.Items[size_t(i)].sNombre) + EscPos::FinLinea;
  // Its option components, by the product each option stands for.
  for (const int i : C.ComponentesPorLinea.value(Item.idNumLinea)) {
    const TComponenteComanda& k = C.Componentes[size_t(i)];
    if (!C.ProductosExtendido.Locate(QStringLiteral("id"), k.idProducto)) continue;
    const auto tipo = C.ProductosExtendido.FindField(QStringLiteral("sTipoExtendido"));
    if (!tipo || tipo->AsString() != QLatin1String("O")) continue;
    const QString opcion = C.ProductosExtendido.FieldByName(QStringLiteral("idProducto")).AsString();
    if (!C.Productos.Locate(QStringLiteral("id"), opcion)) continue;
    texto += QByteArray("    *") + TextoLatin1(C.Productos.FieldByName(QStringLiteral("sNombre")).AsString()) +
             EscPos::FinLinea;
  }
  // With nothing under the item, no empty bold block prints.
  if (texto.isEmpty()) return {};
  return {EscPos::Negrita, texto, EscPos::NegritaNo};
}

TListaTrabajo ArmarTrabajoComandera(const TPedidoComanda& Pedido, const TListaTrabajo& Entradas, TMemTable& Vendedores,
                                    const TUltimaVentaComanda& Ultima, bool EsCAEA) {
  TListaTrabajo X;
  const QByteArray guiones = SeparadorCorto();
  const bool ventaMostrador = Ultima.NumeroComprobante >= 1 && !Ultima.idPedido.isEmpty() && Pedido.id == Ultima.idPedido;
  // Where the station asks for large print, the order prints in bold up to its foot.
  if (ImprimirComandasConLetraGrande) X << EscPos::Negrita;
  X << LineaCruda(QStringLiteral("IMPRESION COMANDA")) << LineaFechaComanda();
  // With tables, the waiter (only when there is more than one) and the table; otherwise the seller.
  if (iCantidadDeMesas > 0) {
    if (Vendedores.Active() && Vendedores.RecordCount() > 1) {
      if (const auto nombre = NombreVendedor(Vendedores, Pedido.sCodVendedor))
        X << LineaCruda(QStringLiteral("MESERO : ") + *nombre);
      else
        EscribirLog(QStringLiteral("Al Imprimir comanda no se encuentra el vendedor sCodVendedor=") + Pedido.sCodVendedor);
    }
    if (Pedido.iMesa != 0) X << LineaCruda(QStringLiteral("MESA : ") + QString::number(Pedido.iMesa));
  } else if (const auto nombre = NombreVendedor(Vendedores, Pedido.sCodVendedor)) {
    X << LineaCruda(QStringLiteral("Vendedor : ") + *nombre);
  }
  // The address, where the station prints it; joined to the separator that follows.
  if (ImprimirDireccionEnComanda && !Pedido.sDomicilio.isEmpty())
    X << SinControles(QStringLiteral("DOMICILIO : ") + Pedido.sDomicilio).toUtf8();
  // A counter sale's order carries the document's number, to match the two.
  if (ventaMostrador)
    X << LineaCruda(QStringLiteral("NUMERO: ") + Ceros(PuntoVentaMostrado(EsCAEA), 4) + QStringLiteral("-") +
                    Ceros(Ultima.NumeroComprobante, 8));
  X << EscPos::Centro << guiones << EscPos::Izquierda << LineaCruda(QStringLiteral("Cant.  Descripcion")) << EscPos::Centro
    << guiones << EscPos::Izquierda << EscPos::TablaLatin1;
  X << Entradas;
  // Argentina requires the order to say it is no invoice.
  X << EscPos::Centro;
  if (EsArgentina()) X << guiones << LineaCruda(QStringLiteral("NO VALIDO COMO FACTURA")) << guiones;
  X << EscPos::NegritaNo << EscPos::Izquierda;
  // The pick-up code (or the customer's name) large, for the counter to call; bold stays on after
  // the block.
  X << EscPos::Centro << EscPos::Doble << EscPos::Negrita;
  if (ventaMostrador) {
    X << LineaCruda(QStringLiteral("NUMERO: ") + CodigoRetiroComanda(Ultima.TipoComprobante, Ultima.NumeroComprobante));
    if (!Ultima.NombreCliente.trimmed().isEmpty()) X << LineaCruda(QStringLiteral("NOMBRE: ") + Ultima.NombreCliente);
  } else if (!Pedido.sNombre.trimmed().isEmpty()) {
    X << LineaCruda(QStringLiteral("NOMBRE: ") + Pedido.sNombre);
  }
  X << EscPos::Normal << EscPos::Centro << guiones << EscPos::Izquierda;
  if (!Pedido.sObservacion.isEmpty())
    X << LineaCruda(QStringLiteral("OBSERVACIONES: ") + Pedido.sObservacion) << EscPos::Centro << guiones
      << EscPos::Izquierda;
  // The kitchen's bell, where the station wants it, then the cut.
  if (HacerSonidoEnLaComandera) X << ComandoSonidoComanda();
  X << EscPos::Corte;
  return X;
}
