#pragma once
// TfrmListVendedores: the sellers or, when the company has tables, the waiters (Vendedores),
// listed with a search and an active filter, added and edited in the record dialog, exported,
// and for waiters the table assignment of the main window.

#include "accounts/ulistas.h"
#include "kit/uformbase.h"
#include "platform/memtable.h"
#include "platform/sqlbd.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TGrillaConPie;
class TMostrovaLiteFormFooter;

class TfrmListVendedores : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmListVendedores(QWidget* parent = nullptr);

  TTextosVendedores Textos;
  TMemTable Vendedores2;
  TQuerySQL sqlqyVendedores;
  QString ColumnaBusqueda = QStringLiteral("Nombre");
  // The file the export writes to (tests set it; empty asks with the save dialog).
  QString ArchivoExportacion;

  QLabel* Header = nullptr;
  TGrillaConPie* dbgVendedores = nullptr;
  QCheckBox* chkSoloActivas = nullptr;
  QLabel* lblBuscar = nullptr;
  QLineEdit* edtBuscar = nullptr;
  QPushButton* bbtnAsignarMesas = nullptr;
  QPushButton* bbtnExportar = nullptr;
  QAction *actAgregarVendedor, *actEditarVendedor, *actGrabar, *actCancelar;
  TMostrovaLiteFormFooter* Footer = nullptr;

  void MostrarVendedores();

public slots:
  void actAgregarVendedorExecute();
  void actEditarVendedorExecute();
  void bbtnAsignarMesasClick();
  void bbtnExportarClick();
  void dbgVendedoresTitleClick(int Columna);

protected:
  void showEvent(QShowEvent* Evento) override;

private:
  void Editar(bool Nuevo);
};
