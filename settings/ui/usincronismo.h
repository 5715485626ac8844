#pragma once
// The re-synchronisation window: the documents inserted within a range of days marked as not yet
// sent, so the next synchronisation uploads them again. A plain dialog, centred on the main
// window, that its opener creates, runs modally and frees. What it decides is
// settings/usincronismo_logica.h.

#include "settings/usincronismo_logica.h"

#include <QDialog>
#include <functional>

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;

class TfrmSincronismo : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSincronismo(QWidget* Padre = nullptr);

  // The window it is centred on when shown (its parent when none is given).
  QWidget* Referencia = nullptr;
  // Runs each marking; MarcarParaResincronizar unless a test records them.
  std::function<void(const TMarcaResincronizar&)> Marcar;

  TCasillasSincronismo Casillas() const;

  QLabel* lblTitulo = nullptr;
  QLabel* lblTexto = nullptr;
  QCheckBox* chkTodasLasVentas = nullptr;
  QCheckBox* chkTodasLasCompras = nullptr;
  QCheckBox* chkTodosLosComprobantesDeStock = nullptr;
  QCheckBox* chkTodosLosCierresDeCaja = nullptr;
  QDateEdit* dtpDesde = nullptr;
  QDateEdit* dtpHasta = nullptr;
  QAction* actSincronizar = nullptr;
  QAction* actCancelar = nullptr;
  QPushButton* btnSincronizar = nullptr;
  QPushButton* btnCerrar = nullptr;

public slots:
  // The rules applied and the pickers set from today (the clock seam); the constructor runs it.
  void FormCreate();
  void RevisarChecks();
  // Bound to every box's change.
  void chkTodasLasVentasChange();
  void actSincronizarExecute();
  void actCancelarExecute();

protected:
  void showEvent(QShowEvent* Evento) override;
};
