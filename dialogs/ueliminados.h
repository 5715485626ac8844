#pragma once
// The report of the lines removed from table orders between two dates, filterable by waiter and
// exportable to a spreadsheet; it also adds and edits the deletion reasons.

#include "kit/uformbase.h"
#include "platform/memtable.h"

#include <QString>
#include <functional>

class QDateEdit;
class TGrillaDataSet;
class TMostrovaLiteComboBox;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TMostrovaLiteMaterialEdit;
class TThemeButton;

class TfrmEliminados : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmEliminados(QWidget* parent = nullptr);

  // Runs the report with the two dates and the filter (also on every change of them).
  void RefrescarReporte();
  // Loads the reasons into MotivosEliminacion and the combo.
  void CargarMotivos();

  TMostrovaLiteFormHeader* Header = nullptr;
  TThemeButton* bbtnExportar = nullptr;
  QDateEdit* deVentasDesde = nullptr;
  QDateEdit* deVentasHasta = nullptr;
  TMostrovaLiteMaterialEdit* edtFiltro = nullptr;
  TMostrovaLiteComboBox* cbFamilias = nullptr;
  TThemeButton* sbAgregarProveedor = nullptr;
  TThemeButton* sbEditarProveedor = nullptr;
  TGrillaDataSet* ProductosGrid = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  TMemTable Motivos;              // the report rows
  TMemTable MotivosEliminacion;   // the reasons of the combo

  // The save dialog of the export: the chosen file, empty when cancelled. Starts in the given
  // folder. Replaceable (tests).
  std::function<QString(QWidget* padre, const QString& carpetaInicial)> ElegirArchivoExportacion;

public slots:
  void bbtnExportarClick();
  void sbAgregarProveedorClick();
  void sbEditarProveedorClick();

protected:
  void showEvent(QShowEvent* evento) override;
};
