#pragma once
// The sale screen as the sale in progress sees it: one interface that passes plain values. Its
// default implementation does nothing, so the sale runs (and is tested) without a window. The
// window implements it and draws each line from the values it is given.

#include "sale/uencabezadoventa.h"
#include "sale/promotions/upanelpromociones.h"
#include "sale/uentradanumero.h"
#include "sale/upanelrenglon.h"

#include <QString>

class IVistaVenta {
public:
  virtual ~IVistaVenta() = default;

  // A line was created under its name; its panel shows these values.
  virtual void RenglonCreado(const QString& Nombre, const TPanelRenglon& Panel) {
    (void)Nombre;
    (void)Panel;
  }
  // A line's panel changed (after each refresh of the recompute, a nested row, a name).
  virtual void RenglonRefrescado(const QString& Nombre, const TPanelRenglon& Panel) {
    (void)Nombre;
    (void)Panel;
  }
  // A line's panel is hidden (a deleted line, an add-on line shown nested).
  virtual void RenglonOcultado(const QString& Nombre) { (void)Nombre; }
  // A line was released: its panel goes with it.
  virtual void RenglonLiberado(const QString& Nombre) { (void)Nombre; }
  // After an edit of a line's panel, once the event is over: when the quantity and price edits
  // no longer show these values, the focus goes back to the product search box when it had it
  // and shows, else to the line's quantity edit when it had it and can take it.
  virtual void RestaurarFocoRenglon(const QString& Nombre, const TPanelRenglon& Panel) {
    (void)Nombre;
    (void)Panel;
  }

  // --- The header of the sale ---
  // The price list the sale is priced from changed (or is shown again).
  virtual void ListaDePreciosMostrada(const TEstadoListaPrecios& Estado) { (void)Estado; }
  // The sale condition label: its text, colour (kColorTemaTexto or RGB) and weight.
  virtual void CondicionDeVentaMostrada(const QString& Texto, int Color, bool Negrita) {
    (void)Texto;
    (void)Color;
    (void)Negrita;
  }
  // The seller label's text (empty without sellers).
  virtual void VendedorMostrado(const QString& Texto) { (void)Texto; }
  // The seller combo's items, in the sellers' order; the combo then selects the item whose data
  // is idSeleccionado. Selecting an item here is not the operator's change of seller.
  virtual void ComboVendedoresCargado(const TItemsVendedores& Items, const QString& idSeleccionado) {
    (void)Items;
    (void)idSeleccionado;
  }
  // The combo selects the item whose data is that seller's id.
  virtual void VendedorSeleccionado(const QString& idVendedor) { (void)idVendedor; }

  // --- The promotions engine ---
  // A run begins: the lines panel is hidden until its end.
  virtual void InicioActualizacionPromociones() {}
  // The run ended (on every way out): the lines panel shows again and is repainted once.
  virtual void FinActualizacionPromociones() {}
  // The promotions panel's content after a run (entries, labels, the button's colour).
  virtual void PanelPromocionesMostrado(const TEstadoPanelPromociones& Estado) { (void)Estado; }

  // --- Dialogs ---
  // The number-input dialog of the global discount, prepared with these values; modal. The
  // default answers Cancel.
  virtual TRespuestaNumero PedirNumeroDescuento(const TSolicitudNumero& Solicitud) {
    (void)Solicitud;
    return {};
  }
};
