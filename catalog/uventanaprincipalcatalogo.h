#pragma once
// What the catalogue's windows need of the main window, as one interface the main window
// installs when it is created and removes when it closes. Every member is called on the main
// thread. While nothing is installed every member does nothing but log, and every table is
// nullptr.

#include <QString>
#include <memory>
#include <vector>

class QWidget;
class TMemTable;
class TPanelItem;

class TVentanaPrincipalCatalogo {
public:
  virtual ~TVentanaPrincipalCatalogo() = default;

  // The window's in-memory tables by name, letter case ignored ("Productos",
  // "ProductosExtendido", "Proveedores", "Promociones", "tblMovCaja", "tblMovStock",
  // "tblMovStockItems"); nullptr when it has none.
  virtual TMemTable* TablaEnMemoria(const QString& Nombre);
  // Re-enables the product-group buttons and rebuilds the quick-access panel, after a saved
  // product or family changed what they show.
  virtual void HabilitarRubros();
  virtual void CargarPanelAccesoRapido();
  // The screen's scale against 96 dots per inch (1 while there is no window).
  virtual double FactorEscalaPantalla();
  // Runs the synchronisation now, as its menu command does.
  virtual void EjecutarSincronizacion();
  // The serial barcode scanner: stopped while a window takes codes of its own, started again
  // typing into Edit.
  virtual void DetenerScanner();
  virtual void IniciarScanner(QWidget* Edit);
  // The main window's panel entries of a family ("FAVORITOS" and "TODAS" as the main panel reads
  // them), owned by the main window and valid until its next filtering; none while nothing is
  // installed.
  virtual std::vector<TPanelItem*> FiltrarProductosPorFamilia(const QString& Familia);
};

// Installs the main window's side (nullptr: the window closed).
void InstalarVentanaPrincipalCatalogo(std::shared_ptr<TVentanaPrincipalCatalogo> Ventana);
// The installed main window, or one whose every member does nothing.
std::shared_ptr<TVentanaPrincipalCatalogo> VentanaPrincipalCatalogo();
// Whether a main window is installed now.
bool HayVentanaPrincipalCatalogo();
