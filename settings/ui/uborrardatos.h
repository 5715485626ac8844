#pragma once
// The data wipe window: whole groups of local data (documents, master data, the event log, the
// settings files) deleted after the typed word "CONFIRMO". A plain dialog, centred on the main
// window, that its opener creates, runs modally and frees. What it decides and runs is
// settings/uborrardatos_logica.h.

#include "settings/uborrardatos_logica.h"

#include <QDialog>
#include <functional>

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;

class TfrmBorrarDatos : public QDialog {
  Q_OBJECT
public:
  explicit TfrmBorrarDatos(QWidget* Padre = nullptr);

  // The window it is centred on when shown (its parent when none is given).
  QWidget* Referencia = nullptr;
  // Runs each step of the wipe; EjecutarPasoBorrado unless a test records them.
  std::function<void(const TPasoBorrado&)> EjecutarPaso;

  // What the boxes show now.
  TCasillasBorrarDatos Casillas() const;

  QLabel* lblTitulo = nullptr;
  QLabel* lblAdvertencia = nullptr;
  QCheckBox* chkTodasLasVentas = nullptr;
  QCheckBox* chkTodasLasVentasPendientes = nullptr;
  QDateEdit* dtpHasta = nullptr;
  QCheckBox* chkTodasLasVentasManuales = nullptr;
  QCheckBox* chkTodasLasCompras = nullptr;
  QCheckBox* chkTodasLasComprasManuales = nullptr;
  QCheckBox* chkTodosLosComprobantesDeStock = nullptr;
  QCheckBox* chkStockEnFecha = nullptr;
  QCheckBox* chkTodasLasFamilias = nullptr;
  QCheckBox* chkTodosLosProductos = nullptr;
  QCheckBox* chkTodosLosClientes = nullptr;
  QCheckBox* chkTodosLosProveedores = nullptr;
  QCheckBox* chkRegistro = nullptr;
  QCheckBox* chkConfiguracion = nullptr;
  QAction* actBorrar = nullptr;
  QAction* actCancelar = nullptr;
  QPushButton* btnBorrar = nullptr;
  QPushButton* btnCerrar = nullptr;

public slots:
  // The rules applied and the pickers set from today (the clock seam); the constructor runs it.
  void FormCreate();
  // The rules over the boxes: enables, unchecks what may no longer go, and the "Borrar" command.
  void RevisarChecks();
  // Bound to every box's change.
  void chkTodasLasVentasChange();
  void actBorrarExecute();
  void actCancelarExecute();

protected:
  void showEvent(QShowEvent* Evento) override;

private:
  QList<QCheckBox*> TodasLasCasillas() const;
};
