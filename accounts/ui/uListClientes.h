#pragma once
// TfrmListClientes ("Listado de Clientes"): the back-office list of customers, filtered by type,
// credit and recent sales, searched on the column whose title was clicked last; customer types
// kept in the record dialog, a customer edited in the customer editor, the list exported and a
// customer's statement opened. The query is accounts/ulistas.h's.

#include "accounts/ulistas.h"
#include "kit/uformbase.h"
#include "platform/memtable.h"
#include "platform/sqlbd.h"

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TGrillaConPie;
class TMostrovaLiteFormFooter;

class TfrmListClientes : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmListClientes(QWidget* parent = nullptr);

  // The opener's customers dataset; when none is handed over the window loads the table.
  TMemTable* Clientes = nullptr;

  TQuerySQL sqlqyClientes;
  TMemTable TipoClientes;
  QString ColumnaBusqueda = QStringLiteral("RazonSocial");

  QLabel* Header = nullptr;
  TGrillaConPie* dbgClientes = nullptr;
  QCheckBox* Tipo = nullptr;
  QComboBox* cbTipoClientes = nullptr;
  QCheckBox* chkConCredito = nullptr;
  QCheckBox* chkConVentas = nullptr;
  QSpinBox* edtDias = nullptr;
  QLabel* lblBuscar = nullptr;
  QLineEdit* edtBuscar = nullptr;
  QAction *actNuevoTipoDeCliente, *actEditarTipoDeCliente, *actEditarCliente, *actExtractoCliente, *actExportarClientes,
      *actGrabar;
  TMostrovaLiteFormFooter* Footer = nullptr;

  void MostrarClientes();
  void AcomodarInterfazAlOperador();
  // The file the export writes to (tests set it; empty asks with the save dialog).
  QString ArchivoExportacion;

public slots:
  void dbgClientesTitleClick(int Columna);
  void actNuevoTipoDeClienteExecute();
  void actEditarTipoDeClienteExecute();
  void actEditarClienteExecute();
  void actExportarClientesExecute();
  void actExtractoClienteExecute();
  void actGrabarExecute();

protected:
  void showEvent(QShowEvent* Evento) override;

private:
  void EditarTipo(bool Nuevo);
  void CargarTipos();
  TMemTable m_clientesPropios;
};

