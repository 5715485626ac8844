/*
 * Rebuilds the lines of a sale from stored order items. A loader freezes the tables with
 * TCongelarCarga; CrearRenglonCargado then posts a row in tblRenglones and hands over to
 * CrearObjetoRenglon, which makes the line object, fills it from the catalogue and connects its
 * events. AgregarOpcionalesCargados attaches the chosen options to such an object. The steps share
 * the cursor of Productos: UbicarProducto moves it, and the catalogue reads that follow depend on
 * that position.
 */
#include "orders/upedidos_renglones.h"

#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_busqueda.h"
#include "data/globales_esquema.h"
#include "orders/upedidos_venta.h"
#include "platform/memtable.h"
#include "sale/urengventas_calculo.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"

#include <algorithm>

using namespace calculo_renglon;

void TCongelarCarga::Congelar(bool OcultarPanel) {
  // Each part has its own flag, so a second call adds only what is not yet done, such as hiding
  // the panel, and Terminar undoes exactly the parts that were marked.
  if (!m_renglones) {
    m_venta.tblRenglones.DisableControls();
    m_renglones = true;
  }
  if (!m_productos && m_venta.Productos.Filtered()) {
    m_venta.Productos.DisableControls();
    m_venta.Productos.SetFiltered(false);  // every product must be found; the filter is not put back
    m_productos = true;
  }
  if (OcultarPanel && !m_panel) {
    m_vista.MostrarPanelRenglones(false);
    m_panel = true;
  }
}

void TCongelarCarga::Terminar() {
  if (m_productos) m_venta.Productos.EnableControls();
  if (m_renglones) m_venta.tblRenglones.EnableControls();
  if (m_panel) m_vista.MostrarPanelRenglones(true);
  // Clearing the flags lets a loader thaw early: when the destructor calls Terminar again, nothing
  // is enabled twice.
  m_productos = m_renglones = m_panel = false;
}

// After a false result the cursor of Productos must not be read as this product, which is why
// callers keep the answer and test it before each catalogue read.
bool UbicarProducto(TVentaEnCurso& Venta, const QString& idProducto) {
  TMemTable& P = Venta.Productos;
  if (idProducto.isEmpty() || !P.Active() || P.IsEmpty()) return false;
  if (P.HasIndex(QStringLiteral("ixdID"))) return P.FindKey(QStringLiteral("ixdID"), idProducto);
  return P.Locate(QStringLiteral("id"), idProducto);
}

namespace {
bool Tiene(TDataSet& t, const QString& c) { return t.IndiceCampo(c) >= 0; }
// A discount cap: 100 when the table or its column is missing.
Currency Tope(TDataSet& t, bool enFila) {
  // A cap of 100 percent leaves the minimum taken in CrearObjetoRenglon to the other caps.
  if (!enFila || !Tiene(t, QStringLiteral("rTopeDescuento"))) return Currency(100);
  return LeerMoneda(t, QStringLiteral("rTopeDescuento"));
}
}  // namespace

TRengVentas* CrearRenglonCargado(TPedidosVenta& Pedidos, const TItemCargado& Item) {
  TVentaEnCurso& Venta = Pedidos.Venta;
  TMemTable& R = Venta.tblRenglones;
  TDataSet& I = *Item.Fila;
  TMemTable& P = Venta.Productos;
  const bool enCatalogo = UbicarProducto(Venta, Item.idProducto);
  const QString tipo = enCatalogo ? LeerTexto(P, QStringLiteral("sTipoProducto")).toUpper() : QString();
  auto item = [&I](const char* c) { return I.FieldByName(QString::fromLatin1(c)).AsVariant(); };
  R.Append();
  try {
    auto a = [&R](const char* c) { return R.FieldByName(QString::fromLatin1(c)); };
    a("idRenglon").SetValue(Item.NumLinea);
    // The counter ends on the number of the last item loaded, so it holds the highest one when the
    // items come in ascending order.
    Venta.ContadorRenglones = Item.NumLinea;
    a("idProducto").SetValue(Item.idProducto);
    if (VersionParametros >= 10) EscribirSiExiste(R, QStringLiteral("idFamilia"), item("idFamilia"));
    for (const char* c : {"rCantidad", "sCodProducto", "sTipoProducto"}) a(c).SetValue(item(c));
    QString nombre = Item.Nombre;
    if (enCatalogo) {
      if (!Item.NombreDelItem && tipo != QLatin1String("U") && tipo != QLatin1String("S"))
        nombre = LeerTexto(P, QStringLiteral("sNombre"));
      // The catalogue fills in the family when the item gave none, which includes versions below
      // 10, where the item's family is not read.
      if (a("idFamilia").AsString().isEmpty()) EscribirSiExiste(R, QStringLiteral("idFamilia"), LeerTexto(P, QStringLiteral("idFamilia")));
    }
    a("sNombre").SetValue(nombre);
    // Prices, taxes and totals are those stored with the order, so a later price change in the
    // catalogue does not alter them. The stock written below is the catalogue's current figure.
    for (const char* c : {"rPrecioU", "rNeto", "rPorcIVA", "rPorcDGR", "rDescuentos", "rTotal", "rImpuestos", "rCostoU"})
      a(c).SetValue(item(c));
    if (enCatalogo) {
      if (Tiene(P, QStringLiteral("sEan"))) EscribirSiExiste(R, QStringLiteral("sEan"), LeerTexto(P, QStringLiteral("sEan")));
      a("rStock").SetValue(LeerMoneda(P, QStringLiteral("rStock")).ADouble());
      if (Tiene(R, QStringLiteral("__TieneOpcionales")) && Tiene(P, QStringLiteral("__TieneOpcionales")))
        a("__TieneOpcionales").SetValue(P.FieldByName(QStringLiteral("__TieneOpcionales")).AsVariant());
    }
    if (Item.ConAdicional) {
      for (const char* c : {"bEsAdicional", "sIDRenglonPadre"})
        if (Tiene(I, QString::fromLatin1(c))) EscribirSiExiste(R, QString::fromLatin1(c), item(c));
    }
    R.Post();
  } catch (...) {
    // The half-filled row is dropped before the error goes on, so no partial line stays in the
    // table.
    R.Cancel();
    throw;
  }
  TObjetoRenglon d;
  d.idProducto = Item.idProducto;
  d.NumLinea = Item.NumLinea;
  if (Item.ConAdicional) {
    d.bEsAdicional = Tiene(I, QStringLiteral("bEsAdicional")) && I.FieldByName(QStringLiteral("bEsAdicional")).AsString() == QLatin1String("T");
    d.idRenglonPadre = Tiene(I, QStringLiteral("sIDRenglonPadre")) ? I.FieldByName(QStringLiteral("sIDRenglonPadre")).AsString() : QString();
  }
  // The line keeps its discount as a percentage of the net amount.
  const Currency descuentos = LeerMoneda(I, QStringLiteral("rDescuentos")), neto = LeerMoneda(I, QStringLiteral("rNeto"));
  // A discount of 15 on a net amount of 200 gives 15 / 200 * 100 = 7.5 percent. The test on the
  // net amount also prevents a division by zero.
  if (!descuentos.EsCero() && !neto.EsCero()) d.Discount = A4(LD(descuentos) / LD(neto) * 100.0L);
  return CrearObjetoRenglon(Pedidos, d);
}

TRengVentas* CrearObjetoRenglon(TPedidosVenta& Pedidos, const TObjetoRenglon& Datos) {
  TVentaEnCurso& Venta = Pedidos.Venta;
  TMemTable& P = Venta.Productos;
  // The product is looked up again so that the reads below do not rely on where the caller left
  // the cursor.
  const bool enCatalogo = UbicarProducto(Venta, Datos.idProducto);
  const QString tipo = enCatalogo ? LeerTexto(P, QStringLiteral("sTipoProducto")).toUpper() : QString();

  // With grouping on, the product id names the line, so two stored items of one product meet on
  // the same name; with it off, the line number does.
  QString nombre =
      TVentaEnCurso::NombreRenglon(bAgruparProductosIdenticos ? Datos.idProducto : QString::number(Datos.NumLinea));
  if (Venta.Renglon(nombre)) {
    // Two stored items of one line number (an order posted from outside) get a suffix.
    QString otro = TVentaEnCurso::NombreRenglon(QString::number(Datos.NumLinea));
    for (int k = 2; Venta.Renglon(otro); ++k)
      otro = TVentaEnCurso::NombreRenglon(QString::number(Datos.NumLinea)) + QLatin1Char('_') + QString::number(k);
    EscribirLog(QStringLiteral("Cargando renglón: el nombre ") + nombre + QStringLiteral(" ya está en la venta; la línea ") +
                QString::number(Datos.NumLinea) + QStringLiteral(" se carga como ") + otro);
    nombre = otro;
  }
  TRengVentas* r = Venta.CrearRenglon(nombre, bPuedeEditarPrecioUnitario, TieneTopeDescuento(), bPuedeEditarCantidad, true);
  if (enCatalogo) {
    r->SetEsFraccionado(LeerTexto(P, QStringLiteral("bEsFraccionado")) == QLatin1String("T"));
    if (Tiene(P, QStringLiteral("sPromocion"))) r->sPromocion = LeerTexto(P, QStringLiteral("sPromocion"));
    r->sFamilia = LeerTexto(P, QStringLiteral("idFamilia"));
    // This is the price in the list column in use now, so it can differ from the rPrecioU stored
    // in the row.
    r->PrecioUnitSinPromocion = LeerMoneda(P, ColumnaPrecioListaActual());
  }
  // Kind U and products outside the catalogue get zero here. TopDiscount is worked out separately
  // below and counts a product that was not found as 100.
  r->TopeDescuento = (!enCatalogo || tipo == QLatin1String("U")) ? Currency() : LeerMoneda(P, QStringLiteral("rTopeDescuento"));
  if (enCatalogo && Tiene(P, QStringLiteral("rCantUnidadesPorBulto")))
    r->UnidadesPorBulto = LeerMoneda(P, QStringLiteral("rCantUnidadesPorBulto"));
  r->RecordCurrent = Datos.NumLinea;
  r->bEsAdicional = Datos.bEsAdicional;
  r->idRenglonPadre = Datos.idRenglonPadre;
  if (enCatalogo) r->DecimalPlaces = int(P.FieldByName(QStringLiteral("iDecimales")).AsInteger());
  r->idProducto = Datos.idProducto;
  // The handlers hold a reference to the hooks and test them when the event fires, so a hook
  // installed after the load still works. The TPedidosVenta must outlive these handlers.
  TGanchosPedidos& g = Pedidos.Ganchos;
  r->OnDblClick = [&g](TRengVentas& s) {
    if (g.RengVentasOnDblClick) g.RengVentasOnDblClick(s);
  };
  r->OnClickSeccion = [&g](TRengVentas& s, TSeccionRenglon seccion) {
    if (g.RengVentasOnClickSeccion) g.RengVentasOnClickSeccion(s, seccion);
  };
  r->OnChangeQuantity = [&g](TRengVentas& s) {
    if (g.RengVentasOnChangeQuantity) g.RengVentasOnChangeQuantity(s);
  };
  (void)r->TieneOpcionales();
  // The caps: product, customer and station; the operator's too where the loader asks for it.
  const Currency topes = std::min({Tope(P, enCatalogo), Tope(Venta.Clientes, Venta.Clientes.Active() && !Venta.Clientes.IsEmpty()),
                                   Currency::DesdeDouble(rTopeDescuento)});
  // With caps of 20 for the product, 100 for the customer and 30 for the station, topes is 20. An
  // operator limit of 10 then lowers TopDiscount to 10, while TopeDescuentoPromociones stays at
  // 20.
  if (Datos.ConTopeOperador) {
    r->TopeDescuentoPromociones = topes;
    r->TopDiscount = std::min(topes, Currency::DesdeDouble(double(Venta.LimiteDescuentoOperador())));
  } else {
    r->TopDiscount = topes;
  }
  r->SetDiscount(Datos.Discount);
  r->NegativeQuantity = false;
  // The mode comes from the current TipoOperacion, not from the stored item; values other than 1
  // and 2 give a normal line.
  r->Devolucion = TipoOperacion == 1   ? TTipoDevolucion::tdDevolver
                  : TipoOperacion == 2 ? TTipoDevolucion::tdAgregar
                                       : TTipoDevolucion::tdNormal;
  return r;
}

void AgregarOpcionalesCargados(TVentaEnCurso& Venta, TRengVentas& Renglon, TMemTable& Opciones) {
  // Both lists are emptied first, so the loaded options replace earlier ones and an inactive
  // option table leaves the line with none.
  Renglon.Opcionales.clear();
  Renglon.Adicionales.clear();
  if (!Opciones.Active()) return;
  TMemTable& E = Venta.ProductosExtendido;
  for (Opciones.First(); !Opciones.Eof(); Opciones.Next()) {
    // Despite its name, this value is a key into ProductosExtendido; the product itself is named
    // by the idProducto of the extended row. A row is skipped without a log entry when its key is
    // not found, its kind is not O, the line already has it, or its product is not in Productos.
    const QString clave = Opciones.FieldByName(QStringLiteral("idProducto")).AsString();
    if (!E.Active() || E.IsEmpty() || !E.Locate(QStringLiteral("id"), clave)) continue;
    if (E.FieldByName(QStringLiteral("sTipoExtendido")).AsString() != QLatin1String("O")) continue;
    if (Renglon.ExisteOpcional(clave)) continue;
    const QString idOpcion = E.FieldByName(QStringLiteral("idProducto")).AsString();
    // This call also moves Productos to the option's product, whose sNombre is read below, so a
    // caller cannot count on the cursor still being on the line's own product.
    if (!UbicarProducto(Venta, idOpcion)) continue;
    // The item names the option's own product, as the line editor's items do: the checkout takes
    // its stock from it (the extended row's idProductoExtendido is the line's product itself).
    Renglon.Opcionales.push_back(std::make_unique<TProductoOpcional>(
        Venta.Productos.FieldByName(QStringLiteral("sNombre")).AsString(), clave, idOpcion,
        Opciones.FieldByName(QStringLiteral("rCantidad")).AsFloat(), QStringLiteral("P"), QString(), QString(), QString(), 0,
        0));
  }
}
