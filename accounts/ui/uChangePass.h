#pragma once
// TfrmChangePass ("CAMBIAR CONTRASEÑA"): the logged-in operator changes the account's cloud
// password and the program logs in again with the new one (accounts/ucambioclave.h). When the new
// password gives no token the program ends through the main window (TerminarPrograma(0)).

#include "kit/uformbase.h"

class QAction;
class QLabel;
class QLineEdit;
class TMostrovaLiteFormFooter;

class TfrmChangePass : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmChangePass(QWidget* parent = nullptr);

  // The problems of the typed texts in an information box; true when there is none.
  bool DatosCompletos();

  QLabel* Header = nullptr;
  QLineEdit* edtOldPassword = nullptr;
  QLineEdit* edtNewPassword = nullptr;
  QLineEdit* edtNewPassword2 = nullptr;
  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;

public slots:
  void actGrabarExecute();
  void actCancelarExecute();
};
