#pragma once
// TfrmRevisarFE ("Revisar Factura Electrónica"): the sales of this point of sale whose electronic
// invoice data is missing or doubtful, reviewed against the tax authority on the operator's word
// ("Corregir"), and exported to a spreadsheet. The list, the decisions and the corrections are
// einvoice/urevisionfe.h's; the window shows them. Made by the "TfrmRevisarFE" factory.

#include "kit/uformbase.h"
#include "platform/memtable.h"

#include <functional>

class QAction;
class QProgressBar;
class QPushButton;
class TGrillaConPie;

// Makes sure a table's indexes exist before the list reads it. The index set belongs to the
// cloud's model, above this folder; the start-up installs it (an empty function uninstalls it).
// While none is installed the step is skipped and logged.
using TCreaIndicesRevisarFE = std::function<void(const QString& Tabla)>;
void InstalarCreaIndicesRevisarFE(TCreaIndicesRevisarFE CreaIndices);
// Declares that hook (required) and installs the window's factory "TfrmRevisarFE"; the folder's
// installer runs it.
void InstalarVentanaRevisarFE();

class TfrmRevisarFE : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmRevisarFE(QWidget* parent = nullptr);

  TMemTable sqlqyConsulta;

  TGrillaConPie* dbgConsulta = nullptr;
  QPushButton* btnExcel = nullptr;
  QPushButton* btnAceptar = nullptr;
  QPushButton* btnCancelar = nullptr;
  QProgressBar* pbProgress = nullptr;
  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;

  // Makes sure of the indexes of Ventas, then loads the list of this point of sale; with rows the
  // review button reads "Corregir", without them "Revisar". A list that cannot be read is shown
  // as the error it gave, and the list stays empty.
  void CargarRevision();
  // The review of every listed sale with the progress bar, the list's controls disabled while it
  // runs; the list is loaded again afterwards. A failed login is shown and changes nothing.
  void Revisar();

public slots:
  void FormShow();
  void actGrabarExecute();
  void btnExcelClick();
  void actCancelarExecute();

protected:
  void showEvent(QShowEvent* Evento) override;

private:
  void HabilitarControles(bool Habilitados);
};
