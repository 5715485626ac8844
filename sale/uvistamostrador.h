#pragma once
// The counter's part of the sale screen, as the product search, the adding and the deleting of
// lines see it: the product field and list, the totals area, the charge and department commands,
// the scale's progress label and the few dialogs these routines open. Plain values only; the
// default implementation does nothing, so the counter runs (and is tested) without a window.

#include <QString>
#include <optional>

// What MostrarTotales hands the totals area: every text already formatted.
struct TEstadoTotales {
  QString Neto;
  QString Impuestos;
  QString Total;
  QString Descuentos;              // the discounts label's caption
  bool DescuentosVisible = false;  // the discounts caption and label show
  bool TituloRenglonVisible = false;
  bool GrabarHabilitado = false;   // the charge command
  QString Lineas;                  // "2 Lin. 3 Cant."
  QString Display1, Display2;      // the two pole-display lines
};

class IVistaMostrador {
public:
  virtual ~IVistaMostrador() = default;

  // --- The product field and its list ---
  // The product list is shown (the sale detail hidden), or hidden (the detail shown).
  virtual void ListaProductosVisible(bool Visible) { (void)Visible; }
  // Whether the list panel sits on the stock-movement screen (pnlAccesoRapidoStock) rather than
  // on the sale screen.
  virtual bool ListaEnMovimientoStock() const { return false; }
  // The list panel is brought back to the sale screen.
  virtual void ListaAPantallaVenta() {}
  // The product field's new text (cleared after an add, an Escape or a code not found).
  virtual void TextoProducto(const QString& Texto) { (void)Texto; }
  // The focus goes back to the product field, when it shows and can take it and a numeric spin
  // edit does not hold the focus (the window's rule).
  virtual void EnfocarBuscador() {}

  // --- Totals and commands ---
  virtual void TotalesMostrados(const TEstadoTotales& Estado) { (void)Estado; }
  // The charge command (actMainGrabar) enabled or disabled.
  virtual void GrabarHabilitado(bool Habilitado) { (void)Habilitado; }
  // The department-sale command (actRubro) enabled and shown, or disabled and hidden.
  virtual void RubroHabilitado(bool Habilitado) { (void)Habilitado; }
  // The scale's progress text (lblInfo).
  virtual void InfoBalanza(const QString& Texto) { (void)Texto; }
  // The notice window is told to close (its Mostrar with an empty text).
  virtual void CerrarAviso() {}

  // --- Dialogs and rebuilds ---
  // The deletion-reason picker, modal: the chosen reason's id, or nothing when cancelled. The
  // default answers Cancel.
  virtual std::optional<QString> PedirMotivoEliminacion() { return std::nullopt; }
  // Clears the sale. MantenerMesa: the open table's order row stays. False: not handled, and the
  // counter resets the sale object itself.
  virtual bool LimpiarVenta(bool MantenerMesa) {
    (void)MantenerMesa;
    return false;
  }
  virtual void LimpiarBotonesAccesoRapido() {}
  virtual void CargarPanelAccesoRapido() {}
  virtual void IniciarScanner() {}
};
