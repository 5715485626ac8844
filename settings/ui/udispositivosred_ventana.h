#pragma once
// The devices window: the phones and tablets that registered with the HTTP server, pending ones
// first, and the supervisor's approval or rejection of the selected one. A registered device
// reads and writes nothing of the shop until it is approved here.

#include <QDialog>

class QPushButton;
class QTableWidget;

class TfrmDispositivosRed : public QDialog {
  Q_OBJECT
public:
  explicit TfrmDispositivosRed(QWidget* Padre = nullptr);
  // Reads the list again; the selection stays on the same address when it is still listed.
  void Cargar();
  // The selected device's address; empty when none is selected.
  QString MacSeleccionada() const;

  QTableWidget* Grilla = nullptr;
  QPushButton* btnAprobar = nullptr;
  QPushButton* btnRechazar = nullptr;
  QPushButton* btnActualizar = nullptr;
  QPushButton* btnCerrar = nullptr;

public slots:
  void btnAprobarClick();
  void btnRechazarClick();

private:
  void Seleccionar(const QString& Mac);
  void ActualizarBotones();
};
