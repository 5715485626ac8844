#pragma once
// The company names and tax id this station prints on its documents, entered over the
// synchronised company row: a value typed equal to the row's (trimmed, letter case ignored)
// stores no override, so later changes of the company row show through.

#include "kit/uformbase.h"

#include <QString>

class QAction;
class TMostrovaGroupBox;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TMostrovaLiteMaterialEdit;

// The override kept for one typed value: the typed text trimmed (letter case kept) when it
// differs from the company row's value, both trimmed and upper-cased; empty when they are equal.
QString ValorPropioEstacion(const QString& Ingresado, const QString& ValorEmpresa);

// Stores the three overrides (settings RazonSocial, NombreFantasia, CUIT) from the typed values,
// recomputes the document values (AsignarDatosEmpresa) and lets the main window, when there is
// one, adjust its interface. The overrides reach config.json with the next settings save.
void GuardarDatosEmpresaEstacion(const QString& RazonSocialIngresada, const QString& NombreFantasiaIngresado,
                                 const QString& CUITIngresado);

class TfrmDatosEmpresa : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmDatosEmpresa(QWidget* parent = nullptr);

  TMostrovaLiteFormHeader* Header = nullptr;
  TMostrovaGroupBox* gbEmpresa = nullptr;
  TMostrovaLiteMaterialEdit* edtRazonSocial = nullptr;
  TMostrovaLiteMaterialEdit* edtNombreFantasia = nullptr;
  TMostrovaLiteMaterialEdit* edtCUIT = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;

  QAction* actGuardar = nullptr;
  QAction* actCancelar = nullptr;

public slots:
  void FormShow();
  void GuardarExecute();
  void CancelarExecute();
  void reject() override;

protected:
  void showEvent(QShowEvent* evento) override;
};
