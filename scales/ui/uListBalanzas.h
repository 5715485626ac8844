#pragma once
// TfrmListBalanzas (window "Impresoras de Red", header "Balanzas"): the shop's scales with add,
// edit and delete. It reloads ListaBalanzas from balanzas.json when created and saves every change
// at once; a save that fails is shown and the list stays as edited in memory.

#include "kit/uformbase.h"

class QAction;
class QListWidget;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TThemeButton;

class TfrmListBalanzas : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmListBalanzas(QWidget* parent = nullptr);

  TMostrovaLiteFormHeader* Header = nullptr;
  QListWidget* lbBalanzas = nullptr;
  TThemeButton *btnAgregar = nullptr, *btnEditar = nullptr, *btnEliminar = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction *actGuardar = nullptr, *actCancelar = nullptr;

  void RefrescarLista();
  void HabilitarBotones();

public slots:
  void btnAgregarClick();
  void btnEditarClick();
  void btnEliminarClick();
  void actGuardarExecute();
  void actCancelarExecute();
  void reject() override;

protected:
  void showEvent(QShowEvent* Evento) override;

private:
  void Guardar();
};

// Shows the list window modally over Padre (the product list's "Agregar Balanza de Red").
void AbrirListaBalanzas(QWidget* Padre);
// Writes the scale list to its file; a write that fails is shown in an "Error" box and the list
// stays in memory as it is.
void GuardarBalanzasInformando();
