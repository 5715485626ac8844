#pragma once
// The main window's quick-access panel without its buttons: the queries of its navigation lists,
// the five fixed entries, the cells the panel shows in their order (which entry, which view
// button, which empty cell), the favourite-products filter, and the amount-to-quantity rule of
// the customisable panel's product buttons. Tests use it on a database without a window.

#include "data/currency.h"
#include "data/panelclasses.h"

#include <QString>
#include <memory>
#include <vector>

using TListaItems = std::vector<std::unique_ptr<TPanelItem>>;

// The six navigation lists (products, customers, families, expense and income cash-movement
// types, departments), refilled by GetNavigationButtons.
struct TListasNavegacion {
  TListaItems Productos, Clientes, Familias, Egresos, Ingresos, Rubros;
};

// The quick-access views (VistaAccesoRapido).
inline constexpr int kVistaFavoritos = 0;
inline constexpr int kVistaClientes = 1;
inline constexpr int kVistaFamilias = 2;
inline constexpr int kVistaRubros = 5;

// The queries of the lists. The product query: without a family filter the first
// CantidadFavoritos rows, "TODAS" 200 rows of every family, a family id 200 rows of that family
// (the id quoted, quotes inside doubled); SinPrecioCero drops products priced 0.
QString SqlProductosAccesoRapido(const QString& FiltroFamilia, bool SinPrecioCero, int CantidadFavoritos);
QString SqlRubrosAccesoRapido();
QString SqlClientesAccesoRapido();
QString SqlFamiliasAccesoRapido();
QString SqlTiposMovCajaAccesoRapido();

// Refills the six lists from the local database (bNoVerProductosConPrecioCero and
// CantidadFavoritos from the settings). A query failure raises (Excepcion); the lists are then
// left empty.
void GetNavigationButtons(TListasNavegacion& Listas, const QString& FiltroFamilia);

// The five fixed entries, recreated at every rebuild.
struct TEntradasEspeciales {
  std::unique_ptr<TPanelItem> TodasLasFamilias, Egresos, Ingresos, TodosLosRubros, TodosLosClientes;
  static TEntradasEspeciales Crear();
};

// One cell of the panel, in the order they fill rows of N.
struct TCeldaAccesoRapido {
  TPanelItem* Item = nullptr;  // null: an empty cell
  QString Caption;             // the button's caption (the entry's, or a view button's own)
  int Tag = 0;
  bool DibujarFavorito = false;
  // A view button: the view it selects (kVistaFavoritos also empties the family filter); -1: an
  // entry button, whose press goes to AccesoRapidoClick.
  int Vista = -1;
};

// The settings the cells depend on, read from the program's settings by default.
struct TOpcionesAccesoRapido {
  bool MostrarMovCajaRubros = true;
  bool SoloRubros = false;
  bool SoloCodigoDeBarras = false;
  int FilasClientes = 0;
  int FilasFamilias = 0;
  bool NoCambiarCliente = false;
  bool NoMostrarProductos = false;
  static TOpcionesAccesoRapido DeConfiguracion();
};

// The quick-access panel's cells for N buttons per row and the view (PanelMostrarSoloRubros forces
// view 5; Vista is updated).
std::vector<TCeldaAccesoRapido> ArmarCeldasAccesoRapido(const TListasNavegacion& Listas,
                                                        const TEntradasEspeciales& Especiales, int N, int& Vista,
                                                        const TOpcionesAccesoRapido& Opciones);

// Buttons per row: max(3, width div button width).
int ControlsPerLine(int Ancho, int AnchoBoton);

// The filtered product items: "FAVORITOS" every favourite, then non-favourites until
// CantidadFavoritos were taken (compared after each addition); "TODAS" every product; any other
// text the products of that family.
std::vector<TPanelItem*> FiltrarProductosPorFamilia(const TListaItems& Productos, const QString& Familia,
                                                    int CantidadFavoritos);

// The quantity a customisable-panel product button adds for the typed text: with the currency
// symbol in it, or UsarSubtotal, the text is an amount over the price (the price when the text is
// no number; a price of 0 counts as 1), rounded to four decimals for fractional products and
// truncated to whole units for the others; otherwise the text without "*" is the quantity, 1
// when it is no number.
Currency CantidadDesdeTextoPanel(const QString& Texto, Currency Precio, bool Fraccionado, const QString& Simbolo,
                                 bool UsarSubtotal);
