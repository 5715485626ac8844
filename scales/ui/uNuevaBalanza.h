#pragma once
// TfrmNuevaBalanza ("Nueva Balanza"): one scale's name, model, connection kind and port or address.
// The caller sets Balanza before showing it (none for a new scale) and reads it after OK; a new
// scale's record is created by the window and handed over with TomarNueva.

#include "kit/uformbase.h"

#include <memory>

class QAction;
class QComboBox;
class TBalanza;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TMostrovaLiteMaterialEdit;

class TfrmNuevaBalanza : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmNuevaBalanza(QWidget* parent = nullptr);
  ~TfrmNuevaBalanza() override;

  // The record being edited; none for a new scale until Guardar creates it.
  TBalanza* Balanza = nullptr;
  // The record Guardar created for a new scale, handed to the caller (empty when editing).
  std::unique_ptr<TBalanza> TomarNueva();

  TMostrovaLiteFormHeader* Header = nullptr;
  TMostrovaLiteMaterialEdit* edtNombre = nullptr;
  QComboBox* cbModelo = nullptr;
  QComboBox* cbTipo = nullptr;
  QComboBox* cbConexionBalanza = nullptr;
  TMostrovaLiteMaterialEdit* edtIP = nullptr;
  // The Cuora Neo's database password, shown for that model only; it is the station's setting,
  // not the scale's.
  TMostrovaLiteMaterialEdit* edtClaveBase = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction *actGuardar = nullptr, *actCancelar = nullptr;

  // Fills the controls from Balanza.
  void CargarDatosBalanza();

public slots:
  void cbTipoChange();
  void cbModeloChange();
  void actGuardarExecute();
  void actCancelarExecute();
  // Closing from the title bar cancels.
  void reject() override;

private:
  std::unique_ptr<TBalanza> m_nueva;
};
