#pragma once
// The dialog that creates or edits one customer of the caller's in-memory customer dataset and
// stores the row through the sync routines; for an Argentine tax number it can fill the name,
// address and IVA condition from the taxpayer registry. What it checks and writes lives in
// unuevocliente_logica.h.

#include "dialogs/unuevocliente_logica.h"
#include "kit/uformbase.h"
#include "platform/memtable.h"

#include <QString>

class QAction;
class TInterruptorFavorito;
class TCheckBoxTema;
class TMostrovaLiteComboBox;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TMostrovaLiteMaterialEdit;
class TMostrovaLiteMaterialFloatSpinEdit;
class TThemeButton;

// New mode: true when a customer was saved (it is then the current row; otherwise the row that
// was current before). Edit mode works on the current row, which stays current.
bool NuevoCliente(TMemTable& Clientes, QWidget* Padre = nullptr);
bool EditarCliente(TMemTable& Clientes, QWidget* Padre = nullptr);

class TfrmNuevoCliente : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmNuevoCliente(QWidget* parent = nullptr);

  // The steps of the entry routines before and after the dialog is shown (tests show the window
  // non-modally between them). Finalizar stores the row on OK; true when it was stored.
  void PrepararNuevo(TMemTable& Clientes);
  void PrepararEdicion(TMemTable& Clientes);
  bool Finalizar(int Resultado);

  // The fields as the logic reads them, and back.
  TDatosCliente LeerCampos() const;
  void MostrarCampos(const TDatosCliente& Datos);

  TMostrovaLiteFormHeader* Header = nullptr;
  TInterruptorFavorito* swFavorito = nullptr;
  TThemeButton* btnColor = nullptr;
  TThemeButton* btnPopup = nullptr;
  TMostrovaLiteMaterialEdit* edtCodigo = nullptr;
  TMostrovaLiteMaterialEdit* edtRazonSocial = nullptr;
  TMostrovaLiteMaterialEdit* edtNombreFantasia = nullptr;
  TMostrovaLiteMaterialEdit* edtCUIT = nullptr;
  TMostrovaLiteMaterialEdit* edtDV = nullptr;
  TMostrovaLiteMaterialEdit* edtDocumento = nullptr;
  TMostrovaLiteMaterialEdit* edtDomicilio = nullptr;
  TMostrovaLiteMaterialEdit* edtLocalidad = nullptr;
  TMostrovaLiteMaterialEdit* edtProvincia = nullptr;
  TMostrovaLiteMaterialEdit* edtTelefono = nullptr;
  TMostrovaLiteMaterialEdit* edtEmail = nullptr;
  TCheckBoxTema* chkActivo = nullptr;
  TMostrovaLiteComboBox* cbCondicionIVA = nullptr;
  TCheckBoxTema* chkVenderACredito = nullptr;
  TMostrovaLiteMaterialFloatSpinEdit* edtLimiteDeCredito = nullptr;
  TMostrovaLiteMaterialFloatSpinEdit* edtTopeDeDescuento = nullptr;
  TMostrovaLiteMaterialFloatSpinEdit* edtCoeficienteIIBB = nullptr;
  TMostrovaLiteComboBox* cbListaDePrecios = nullptr;
  TCheckBoxTema* chkFidelizar = nullptr;
  TMostrovaLiteComboBox* cbTiposCliente = nullptr;
  TMostrovaLiteMaterialEdit* edtAdicional = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;
  TMemTable TiposCliente;

  QString idClienteEditado;
  bool EsClienteNuevo = false;
  bool EliminarCliente = false;
  QString ColorCliente = QStringLiteral("#FFFFFF");

public slots:
  void actGrabarExecute();
  void actCancelarExecute();
  void btnEliminarClick();
  void btnPopupClick();
  void btnColorClick();
  void swFavoritoClick();
  void ConsultarContribuyente();

protected:
  void showEvent(QShowEvent* evento) override;

private:
  void FormCreate();
  void PintarBotonColor();

  TMemTable* Clientes_ = nullptr;
  QString idAnterior_;  // new mode: the row current before
  TDatosCliente Auditoria_;
};
