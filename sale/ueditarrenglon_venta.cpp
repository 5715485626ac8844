// The line editor over the sale: preparing it from a line, rebuilding the add-on lines on
// accept, and writing the accepted values back.
#include "sale/ueditarrenglon_venta.h"

#include "data/globales.h"
#include "data/globales_busqueda.h"
#include "platform/memtable.h"
#include "sale/umostradorventa.h"
#include "sale/urengventas_calculo.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QHash>

#include <algorithm>
#include <cmath>

// Copies the line's values and permissions into the editor and decides which section buttons show;
// it must run before Abrir, which needs the product id, the bounds and the chosen lists set here.
// The editor is given pointers to the line's own lists, so the line has to outlive its use, and
// option changes reach the line even before EscribirEdicionEnRenglon.
void PrepararEditorDesdeRenglon(TEstadoEditarRenglon& e, TRengVentas& r, TMostradorVenta& m, bool NuevoRenglon) {
  using S = TSeccionRenglon;
  const auto mostrar = [&e](S s, bool visible) { e.BotonVisible[int(s)] = visible; };
  e.Precio = e.PorcentajeDescuento = e.Cantidad = 0;
  e.EditandoRenglon = !NuevoRenglon;
  mostrar(S::srCantidad, true);
  mostrar(S::srPrecio, false);
  mostrar(S::srDescuento, false);
  e.Cantidad = r.Quantity().ADouble();
  e.Precio = r.Price().ADouble();
  e.PermiteEditarCantidad = r.EditarCantidades;
  e.PermiteEditarPrecio = r.EditarPrecioUnitario;
  // Tope() reads 0 as 100, so this stands for no lower cap until the line's TopDiscount replaces
  // it.
  e.DescuentoMaximo = 0;
  if (TieneTopeDescuento()) {
    e.PorcentajeDescuento = static_cast<double>(r.Discount().Redondear(2).ADouble());
    e.DescuentoMaximo = r.TopDiscount.ADouble();
    mostrar(S::srDescuento, true);
  }
  const QString tipo = r.TipoProducto().trimmed().toUpper();
  if (bPuedeEditarPrecioUnitario || tipo == QLatin1String("U")) mostrar(S::srPrecio, true);
  e.CantidadConDecimales = r.EsFraccionado();
  if (!r.EsFraccionado()) r.SetEsFraccionado(false);
  // A weighed line's quantity comes from the scale.
  if (UsarBalanza && r.EsFraccionado()) mostrar(S::srCantidad, false);
  mostrar(S::srComentario, tipo != QLatin1String("S") && tipo != QLatin1String("U"));
  // These two are provisional: Preparar sets both buttons again from the groups and rows it finds.
  const bool opciones = r.TieneOpcionales();
  mostrar(S::srOpcionales, opciones);
  mostrar(S::srAdicionales, opciones);
  e.PreferirPrecio = tipo == QLatin1String("U");
  e.idRenglonEditado = r.idRengVentas;
  e.idProductoEditado = r.idProducto;
  e.OpcionesElegidas = &r.Opcionales;
  m.Venta.CargarAdicionalesExistentesEnLista(&r);
  e.AdicionalesElegidos = &r.Adicionales;
  // The add-on's price in the sale's price list, read from the database: the in-memory products
  // keep their position for the adding that follows.
  e.PrecioAdicional = [](const QString& idProducto) {
    QString valor;
    ObtenerValorTablaDesdeFS(ColumnaPrecioListaActual(), QStringLiteral("Productos"), QStringLiteral("id = ") + QuotedStr(idProducto),
                             valor);
    bool ok = false;
    const double precio = valor.toDouble(&ok);
    // A negative price means that none is shown, so a value that is not a number does not pass for
    // a free add-on.
    return ok ? precio : -1.0;
  };
  e.NombreProducto = r.NombreOriginal();
  e.Comentario = r.Comentario();
  const QString donde = QStringLiteral("id = ") + QuotedStr(r.idProducto);
  // These are the bounds of the edited product itself, which Agrupar uses for the groups whose
  // first option sets none.
  e.MinimoOpcionales = int(ObtenerValorTablaIntDesdeFS(QStringLiteral("iCantMinimaOpcionales"), QStringLiteral("Productos"), donde));
  e.MaximoOpcionales = int(ObtenerValorTablaIntDesdeFS(QStringLiteral("iCantMaximaOpcionales"), QStringLiteral("Productos"), donde));
}

// Removes the add-on lines of the edited line and adds them again from the chosen list, one sale
// line per unit: an add-on with quantity 3 becomes three lines. What is to be rebuilt is counted
// before the removal, so that each line leaving can be told apart as remade or really taken out.
void ReconstruirAdicionales(TMostradorVenta& m, TEstadoEditarRenglon& e, const std::function<void()>& ProcesarMensajes) {
  TVentaEnCurso& venta = m.Venta;
  TMemTable& tbl = venta.tblRenglones;
  const QString padre = e.idRenglonEditado;
  // The add-on lines of the edited line leave the sale.
  std::vector<TRengVentas*> viejos;
  TRengVentas* editado = nullptr;
  // The old lines are collected here and removed in a later loop, so the walk over Renglones() is
  // over before any of them leaves the sale.
  for (TRengVentas* r : venta.Renglones()) {
    if (r->bEsAdicional && r->idRenglonPadre == padre) viejos.push_back(r);
    else if (r->idRengVentas == padre || QString::number(r->RecordCurrent) == padre) editado = editado ? editado : r;
  }
  // The lines made again from the chosen add-ons are no deletion; only those beyond the new
  // quantity of their add-on (a count lowered or set to 0) were removed by the cashier.
  QHash<QString, int> rehechas;
  if (e.AdicionalesElegidos)
    for (const auto& item : *e.AdicionalesElegidos)
      if (item && !item->bEliminar) rehechas[item->id] += std::max(1, static_cast<int>(std::llround(item->Cantidad())));
  for (TRengVentas* r : viejos) {
    // The row and the count are looked up before QuitarRenglon, as the line should not be read
    // after it has left the sale. The Locate also leaves tbl on the row that is deleted below.
    const bool conFila = tbl.Locate(QStringLiteral("idRenglon"), r->RecordCurrent);
    int& quedan = rehechas[r->idProducto];
    // With three old lines of an add-on and a new quantity of 2, the first two use up the count
    // and pass as remade, and the third is reported as removed. A product no longer chosen starts
    // at 0, so all its lines are.
    const bool quitada = quedan <= 0;
    if (!quitada) --quedan;
    venta.QuitarRenglon(*r);
    if (conFila) {
      m.QuitarRenglonDePedido(tbl, quitada);
      tbl.Delete();
      m.RefrescarTrasEliminar();
    }
  }
  if (editado) editado->LimpiarAdicionales();

  TMemTable& productos = venta.Productos;
  // The filter is lifted so that add-ons outside the current selection of products can be found
  // too. It is put back on both ways out, after an exception as well.
  const QString filtro = productos.Filter();
  const bool filtrado = productos.Filtered();
  productos.SetFiltered(false);
  const auto restaurar = [&] {
    productos.SetFilter(filtro);
    productos.SetFiltered(filtrado && !filtro.trimmed().isEmpty());
  };
  try {
    if (e.AdicionalesElegidos) {
      for (const auto& item : *e.AdicionalesElegidos) {
        if (!item || item->bEliminar) continue;
        if (!productos.Locate(QStringLiteral("id"), item->id)) {
          // An add-on missing from the products is logged and skipped, and the remaining ones are
          // still added.
          EscribirLog(QStringLiteral("TfrmEditarRenglon: el adicional ") + item->Nombre + QStringLiteral(" ya no está entre los productos"));
          continue;
        }
        const int veces = std::max(1, static_cast<int>(std::llround(item->Cantidad())));
        for (int i = 0; i < veces; ++i) {
          // Messages are processed before the product is located, so a handler that moves
          // Productos cannot change which product is added.
          if (ProcesarMensajes) ProcesarMensajes();
          // Each add finds the product again: the adding routine may move Productos.
          if (!productos.Locate(QStringLiteral("id"), item->id)) break;
          TRengVentas* nuevo = m.AgregarProducto(false);
          if (!nuevo) continue;
          // These two fields tie the new line to its parent; the next rebuild finds the lines to
          // replace by them.
          nuevo->bEsAdicional = true;
          nuevo->idRenglonPadre = padre;
          nuevo->Refrescar();
          nuevo->OcultarPanel();
        }
      }
    }
    venta.VincularAdicionalesAnidados();
    // Emptied only once everything has been added: the sale's lines now stand for the add-ons.
    // After an exception the list keeps its items.
    if (e.AdicionalesElegidos) e.AdicionalesElegidos->clear();
  } catch (...) {
    restaurar();
    throw;
  }
  restaurar();
}

// Each value is converted to Currency first and written only when it differs from the line's, so
// the small error of a double does not count as an edit.
void EscribirEdicionEnRenglon(const TEstadoEditarRenglon& e, TRengVentas& r, TMostradorVenta& m) {
  const Currency precio = Currency::DesdeDouble(e.Precio, TRedondeo::MitadLejosDeCero);
  if (precio != r.Price()) r.SetPrice(precio);
  const Currency descuento = Currency::DesdeDouble(e.PorcentajeDescuento, TRedondeo::MitadLejosDeCero);
  if (descuento != r.Discount()) r.SetDiscount(descuento);
  const Currency cantidad = Currency::DesdeDouble(e.Cantidad, TRedondeo::MitadLejosDeCero);
  if (cantidad != r.Quantity()) r.SetQuantity(cantidad);
  if (e.Comentario != r.Comentario()) {
    r.SetComentario(e.Comentario);
    TMemTable& tbl = m.Venta.tblRenglones;
    // The line's row shows the comment after the name, as in "Café (sin azúcar)"; clearing the
    // comment brings back the plain name. Without a row only the line itself changes.
    if (tbl.Locate(QStringLiteral("idRenglon"), r.RecordCurrent)) {
      tbl.Edit();
      tbl.FieldByName(QStringLiteral("sNombre"))
          .SetValue(e.Comentario.isEmpty() ? r.NombreOriginal()
                                           : r.NombreOriginal() + QStringLiteral(" (") + e.Comentario + QStringLiteral(")"));
      tbl.Post();
    }
  }
  r.Refrescar();
  // Promotions are applied after price, discount and quantity are all in place, so they work on
  // the final values; this runs even when nothing was changed.
  m.Venta.AplicarPromociones();
  m.Venta.BroadcastCustomerDisplay(QStringLiteral("Al cambiar comentario renglón"));
}
