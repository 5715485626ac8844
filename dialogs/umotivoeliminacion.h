#pragma once
// The picker of a deletion reason: the reasons not deleted in a one-column grid; OK leaves the
// chosen reason as the current row of Motivos, whose id the caller writes into its audit rows.

#include "kit/uformbase.h"
#include "platform/memtable.h"

class QAction;
class TGrillaDataSet;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;

class TfrmMotivoEliminacion : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmMotivoEliminacion(QWidget* parent = nullptr);

  // Loads the reasons and goes to the first one (also run when the window is shown).
  void CargarMotivos();

  TMostrovaLiteFormHeader* Header = nullptr;
  TGrillaDataSet* ProductosGrid = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  TMemTable Motivos;
  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;

public slots:
  void actGrabarExecute();
  void actCancelarExecute();

protected:
  void showEvent(QShowEvent* evento) override;
};
