#pragma once
// "Impresoras de Red": edits a copy of the program-wide network printer list (Impresoras) and
// writes it back only on Guardar. Entries are not checked: an address is stored as typed,
// trimmed; a blank input adds or changes nothing; the same address may appear twice.

#include "kit/uformbase.h"

#include <QStringList>

class QAction;
class QListWidget;
class QPushButton;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;

class TfrmConfigImpresoras : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmConfigImpresoras(QWidget* parent = nullptr);

  TMostrovaLiteFormHeader* Header = nullptr;
  QListWidget* lbImpresoras = nullptr;
  QPushButton* btnAgregar = nullptr;
  QPushButton* btnEditar = nullptr;
  QPushButton* btnEliminar = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction* actGuardar = nullptr;
  QAction* actCancelar = nullptr;

  // The entries shown, in order.
  QStringList Entradas() const;

public slots:
  void FormShow();
  void lbImpresorasSelectionChange();
  void btnAgregarClick();
  void btnEditarClick();
  void btnEliminarClick();
  void btnAceptarClick();
  void actGuardarExecute();
  void actCancelarExecute();
  void reject() override;

protected:
  void showEvent(QShowEvent* evento) override;
};
