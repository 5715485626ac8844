#pragma once
// The list of standard comments: picks one (OK leaves it as the current row of Comentarios, the
// caller reads sComentario) and lets the operator add and edit comments through the run-time
// dialog; the rows are stored through the sync routines.

#include "kit/uformbase.h"
#include "platform/memtable.h"

class QAction;
class TGrillaDataSet;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TThemeButton;

class TfrmComentarios : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmComentarios(QWidget* parent = nullptr);

  // Loads the comments and goes to the first one (also run when the window is shown).
  void CargarLista();

  TMostrovaLiteFormHeader* Header = nullptr;
  TThemeButton* sbAgregarPromocion = nullptr;
  TThemeButton* sbEditarPromocion = nullptr;
  TGrillaDataSet* ProductosGrid = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  TMemTable Comentarios;
  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;

public slots:
  void actGrabarExecute();
  void actCancelarExecute();
  void sbAgregarPromocionClick();
  void sbEditarPromocionClick();

protected:
  void showEvent(QShowEvent* evento) override;

private:
  // Runs the comment dialog on the in-memory table and stores the row it accepts.
  void EditarComentario(bool Nuevo);
};
