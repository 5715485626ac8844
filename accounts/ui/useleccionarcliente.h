#pragma once
// TfrmSeleccionarCliente ("Seleccionar Cliente"): a small picker over the opener's customers
// dataset, filtered while the operator types (accounts/ulistas.h's FiltroSeleccionCliente). The
// opener reads the dataset's current row after OK; the filter stays on it.

#include "kit/uformbase.h"

class QLineEdit;
class QPushButton;
class TGrillaConPie;
class TMemTable;

class TfrmSeleccionarCliente : public TfrmBase {
  Q_OBJECT
public:
  TfrmSeleccionarCliente(TMemTable& Clientes, QWidget* parent = nullptr);

  QLineEdit* edtCliente = nullptr;
  TGrillaConPie* dbgClientes = nullptr;
  QPushButton* btnAceptar = nullptr;

public slots:
  void edtClienteChange();
  void dbgClientesDblClick();

protected:
  void showEvent(QShowEvent* Evento) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  void Aceptar();
  void SeguirFila();
  TMemTable& m_clientes;
};
