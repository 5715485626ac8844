#pragma once
// TfrmRecalcularStock ("RECALCULAR STOCK"): the operator picks a scope and recalculates the
// products' stock from the latest stock count and the documents after it. "Completo (Rápido)"
// and "Familia Favoritas" run as one call under a busy bar; the other scopes go product by
// product, the bar stepping and the screen repainting between them. The window stays open after
// a run; "Cancelar" closes it. The scopes are catalog/urecalcularstock.h's.

#include "catalog/urecalcularstock.h"
#include "kit/uformbase.h"
#include "platform/memtable.h"

class QAction;
class QLabel;
class QProgressBar;
class QRadioButton;
class TMostrovaLiteComboBox;
class TMostrovaLiteFormFooter;

class TfrmRecalcularStock : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmRecalcularStock(QWidget* parent = nullptr);
  ~TfrmRecalcularStock() override;

  QLabel* Header = nullptr;
  QRadioButton *rbCompleto = nullptr, *rbCompletoRapido = nullptr, *rbModificadosEn24hs = nullptr;
  QRadioButton *rbFavoritas = nullptr, *rbFamilias = nullptr;
  TMostrovaLiteComboBox* cbFamilias = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction *actGrabar = nullptr, *actCancelar = nullptr;

  TMemTable Familias;

  // The scope the radio buttons hold.
  TAlcanceRecalculo AlcanceElegido() const;
  // What the last run gave (for tests and the caller).
  TResultadoRecalculo UltimoResultado;

public slots:
  void actGrabarExecute();
  void actCancelarExecute();

protected:
  void showEvent(QShowEvent* Evento) override;

private:
  void FormShow();
  bool m_mostrado = false;
};
