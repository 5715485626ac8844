// The promotions panel's content: the sums per promotion, the panel for a list, the button's
// rule, and the engine's rebuild of the panel from the sale lines.
#include "sale/promotions/upanelpromociones.h"

#include "data/globales_balanza.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_textos.h"
#include "platform/memtable.h"
#include "sale/promotions/umotorpromociones.h"
#include "sale/uposiciontabla.h"
#include "sale/uventaencurso.h"

// Lista ends up with one element per cleaned id, found by a linear search. Calls with " ab-1 " for
// 10 and "AB-1" for 5 leave a single AB-1 element of 15. The legend kept is that of the first
// call; later calls only add their amount.
void SumarPromocionPanel(const QString& idPromocion, PromocionesArray& Lista, double Importe, const QString& Leyenda) {
  const QString clave = idPromocion.trimmed().toUpper();
  for (TrecPromociones& e : Lista)
    if (e.idPromocion == clave) {
      e.rImporte += Importe;
      return;
    }
  TrecPromociones e;
  e.idPromocion = clave;
  e.sLeyenda = Leyenda.trimmed().toUpper();
  e.rImporte = Importe;
  Lista.push_back(e);
}

// Leaves idPromocion and sLeyenda unset in the elements it appends, so a list built here matches
// by sDescripcion alone and should not be mixed with one from SumarPromocionPanel.
void SumarPromocion(const QString& Descripcion, PromocionesArray& Lista, double Importe) {
  const QString clave = Descripcion.trimmed().toUpper();
  for (TrecPromociones& e : Lista)
    if (e.sDescripcion == clave) {
      e.rImporte += Importe;
      return;
    }
  TrecPromociones e;
  e.sDescripcion = clave;
  e.rImporte = Importe;
  Lista.push_back(e);
}

TEstadoPanelPromociones LimpiarPanelPromocion() { return TEstadoPanelPromociones(); }

TEstadoPanelPromociones MostrarPanelPromocion(const PromocionesArray& Lista) {
  TEstadoPanelPromociones estado = LimpiarPanelPromocion();
  for (const TrecPromociones& e : Lista) {
    // Dropping the hyphens means that ids differing only in them, such as A-1 and A1, share one
    // name. The later one then replaces the legend and the amount of the entry instead of adding
    // to it.
    const QString nombre = QStringLiteral("pnlPromo") + QString(e.idPromocion).remove(QLatin1Char('-'));
    auto existente = std::find_if(estado.Entradas.begin(), estado.Entradas.end(),
                                  [&](const TEntradaPanelPromocion& p) { return p.Nombre == nombre; });
    if (existente != estado.Entradas.end()) {
      existente->Leyenda = e.sLeyenda;
      existente->Importe = FormatearImporte(e.rImporte);
      continue;
    }
    estado.SinPromocionesVisible = false;
    estado.TituloVisible = true;
    estado.ColorBoton = kColorBotonConPromociones;
    if (!e.sLeyenda.isEmpty() && e.rImporte != 0)
      estado.Entradas.push_back({nombre, e.sLeyenda, AgregarSimboloMoneda(FormatearImporte(e.rImporte))});
  }
  return estado;
}

TVisibilidadPromociones actMainMostrarPromocionesExecute(bool PromocionesVisible, bool NotificacionesVisible) {
  TVisibilidadPromociones v;
  v.Notificaciones = NotificacionesVisible;
  // The button toggles only while the notifications are hidden: a hidden panel is shown, and a
  // shown one gives way to the quick buttons. With the notifications visible, both results are
  // false.
  v.Promociones = !(PromocionesVisible || NotificacionesVisible);
  v.BotonesRapidos = !v.Promociones && !v.Notificaciones;
  v.ColorBoton = kColorBotonPresionado;
  return v;
}

void TMotorPromociones::MostrarPromociones() {
  // Both early returns leave the view exactly as it was; it is not even told to empty the panel.
  if (VersionParametros < 22) return;
  TMemTable& t = Venta.tblRenglones;
  if (!t.Active()) return;
  // Amounts with VAT unless prices are net or customer and company are both registered.
  const bool sinIVA = bUsarPrecioNeto ||
                      (EsResponsableInscripto(Venta.CondicionIVACliente()) && EsResponsableInscripto(sCondicionIVA));
  PromocionesArray lista;
  {
    TPosicionGuardada posicion(t);
    // One entry per promotion, summed over the lines; a line's customer promotion apart from the
    // rest of its promotion amount.
    for (t.First(); !t.Eof(); t.Next()) {
      // With a rate of 21 the factor is 1.21, so a net 100 is shown as 121.
      const double F = sinIVA ? 1.0 : 1.0 + t.FieldByName(QStringLiteral("rPorcIVA")).AsFloat() / 100.0;
      // A row may have no line object, so r is only dereferenced behind conCliente, which includes
      // the null test.
      TRengVentas* r = Venta.RenglonDeFila(t);
      const bool conCliente = r && r->PromocionCliente.bEncontrada;
      if (conCliente)
        SumarPromocionPanel(r->PromocionCliente.id, lista, F * r->PromocionCliente.rImporte,
                            r->PromocionCliente.sDescripcion);
      const double promociones = t.FieldByName(QStringLiteral("rPromociones")).AsFloat();
      if (promociones != 0) {
        double importe = promociones * F;
        // rPromociones already holds the customer's share, so it is taken out here to avoid
        // counting it twice. With rPromociones 30, a customer amount of 10 and F 1.21, the
        // customer promotion gets 12.10 and the line's own promotion 24.20.
        if (conCliente) importe -= F * r->PromocionCliente.rImporte;
        SumarPromocionPanel(t.FieldByName(QStringLiteral("idPromocion")).AsString(), lista, importe,
                            t.FieldByName(QStringLiteral("sLeyendaTicket")).AsString());
      }
    }
  }
  Venta.Vista().PanelPromocionesMostrado(lista.empty() ? LimpiarPanelPromocion() : MostrarPanelPromocion(lista));
}
