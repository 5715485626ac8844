#pragma once
// TfrmListProveedores ("Listado de Proveedores"): the suppliers, filtered by what they provide,
// by recent purchases and by a text in the column whose title was clicked last, with the
// new-supplier and edit dialogs. The statement is catalog/ulistproveedores_consulta.h's; both
// dialogs store the row through the one write of synchronised rows, so a supplier reaches the
// cloud first and the in-memory table handed in afterwards.

#include "catalog/ulistproveedores_consulta.h"
#include "kit/uformbase.h"
#include "platform/memtable.h"

#include <QtGlobal>

class QAction;
class QCheckBox;
class QLabel;
class QSpinBox;
class QToolButton;
class QWidget;
class TGrillaConPie;
class TMostrovaLiteFormFooter;
class TMostrovaLiteMaterialEdit;

// The new-supplier dialog on a table with the columns of Proveedores: on OK the appended row goes
// through the cloud as a new row. Whether a supplier was stored; a failure has been shown.
bool NuevoProveedor(TMemTable& Proveedores, QWidget* Padre = nullptr);
// The same dialog over the supplier of that id in the table, stored as an existing row. False
// when it is not there, was not saved, or was refused (the refusal shown).
bool EditarProveedor(TMemTable& Proveedores, const QString& Id, QWidget* Padre = nullptr);

class TfrmListProveedores : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmListProveedores(QWidget* parent = nullptr);
  ~TfrmListProveedores() override;

  // The main window's suppliers; when none is handed over the window loads its own.
  TMemTable* Proveedores = nullptr;

  TMemTable sqlqyProveedores;  // the rows shown
  // The field of the list the search box looks in: "RazonSocial" until a title is clicked.
  QString ColumnaBusqueda = QStringLiteral("RazonSocial");

  QLabel* Header = nullptr;
  QToolButton *btnAgregarProveedor = nullptr, *btnEditarProveedor = nullptr;
  QCheckBox *chkMercaderias = nullptr, *chkServicios = nullptr, *chkConCompras = nullptr;
  QLabel *lblTotal6 = nullptr, *lblTotal10 = nullptr, *lblTotal8 = nullptr;
  QSpinBox* edtDias = nullptr;
  TMostrovaLiteMaterialEdit* edtBuscar = nullptr;
  TGrillaConPie* dbgProveedores = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction *actAgregarProveedor = nullptr, *actEditarProveedor = nullptr, *actGrabar = nullptr,
          *actCancelar = nullptr;

  TFiltrosListaProveedores Filtros() const;
  void MostrarProveedores();
  void AcomodarInterfazAlOperador();

public slots:
  void actAgregarProveedorExecute();
  void actEditarProveedorExecute();
  void actGrabarExecute();
  void actCancelarExecute();
  void edtDiasChange();
  // A title clicked: its column becomes the one searched.
  void dbgProveedoresTitleClick(int Posicion);

protected:
  void showEvent(QShowEvent* Evento) override;

private:
  void Refrescar();
  TMemTable m_propios;
  bool m_mostrado = false;
};
