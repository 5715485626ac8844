#pragma once
// TfrmEstadoDeCuenta ("Estado de Cuenta"): every customer with a current account and its
// balance, from the cloud when it answers and from the local database otherwise (the note then
// shows), filtered by typing, printed, exported, and the statement of the chosen customer.

#include "kit/uformbase.h"
#include "platform/memtable.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class TfrmAviso;
class TGrillaConPie;
class TMostrovaLiteFormFooter;

class TfrmEstadoDeCuenta : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmEstadoDeCuenta(QWidget* parent = nullptr);

  // The main window's customers table, where the statement locates its customer.
  TMemTable* Clientes = nullptr;
  TMemTable sqlqySaldos;
  QString ArchivoExportacion;

  QLabel* Header = nullptr;
  QLineEdit* edtBuscar = nullptr;
  QLabel* lblAviso = nullptr;
  TGrillaConPie* dbgVentas = nullptr;
  QPushButton *btnImprimir, *bbtnExportar1, *btnExtractoDeCuenta;
  QAction* actGrabar = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;

  void CargarEstadoDeCuenta();
  void FiltrarEstadoDeCuenta();

public slots:
  void btnExtractoDeCuentaClick();
  void bbtnExportar1Click();
  void btnImprimirClick();

protected:
  void showEvent(QShowEvent* Evento) override;

private:
  TfrmAviso* m_aviso = nullptr;
  bool m_cargado = false;
};
