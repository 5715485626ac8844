#pragma once
// TfrmListDelivery: the riders (Delivery), listed with a filter and an active switch, added and
// edited in the record dialog and exported to a spreadsheet. It works on the rider table it is
// given (the main window's, so the rider selection sees changes at once) or, given none, on a copy
// of its own loaded when shown.

#include "kit/uformbase.h"
#include "platform/memtable.h"

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TGrillaConPie;
class TMostrovaLiteFormFooter;

class TfrmListDelivery : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmListDelivery(QWidget* parent = nullptr, TMemTable* Delivery = nullptr);

  // The rider table worked on: the one given, else the window's own.
  TMemTable* Delivery = nullptr;
  TMemTable DeliveryPropio;
  TMemTable sqlqyDelivery;
  QString CampoFiltroDelivery = QStringLiteral("Nombre");
  // The file the export writes to (tests set it; empty asks with the save dialog).
  QString ArchivoExportacion;
  // The save dialog of the export; replaced by tests.
  std::function<QString(QWidget* Padre)> PedirArchivo;

  QLabel* Header = nullptr;
  TGrillaConPie* dbgDelivery = nullptr;
  QCheckBox* chkSoloActivas = nullptr;
  QLabel* lblBuscar = nullptr;
  QLineEdit* edtBuscar = nullptr;
  QToolButton* sbAgregarProveedor = nullptr;
  QToolButton* sbEditarProveedor = nullptr;
  QPushButton* bbtnExportar1 = nullptr;
  QAction *actAgregarVendedor = nullptr, *actEditarVendedor = nullptr, *actGrabar = nullptr, *actCancelar = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;

  void MostrarDelivery();
  // Changes nothing; kept for the screens that adjust themselves to the operator.
  void AcomodarInterfazAlOperador() {}

public slots:
  void actAgregarVendedorExecute();
  void actEditarVendedorExecute();
  void bbtnExportar1Click();
  void dbgDeliveryTitleClick(int Columna);

protected:
  void showEvent(QShowEvent* Evento) override;

private:
  void Editar(bool Nuevo);
};
