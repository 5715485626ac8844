#pragma once
// TfrmLoginPermisos ("Permisos"): another operator types a user and password when the logged-in
// one lacks a permission; the window checks them against the account's local operator table and
// never changes who is logged in. The caller checks the permission of the user entered.

#include "kit/uformbase.h"

class QLineEdit;
class QPushButton;

// The check without a window: the login "usuario@realm" split at "@"; the database file of the
// realm in the data folder (a realm RealmValido refuses, or a file that does not exist: false
// with an empty error); the program-wide connection when it is open on that file, else a private
// connection for the call; the OPERADORES row of the user and the lower-case MD5 digest of the
// password compared exactly with sClave. False with the error text otherwise. Never raises.
bool VerificoOperadorLocal(const QString& Login, const QString& Clave, QString& Error);

class TfrmLoginPermisos : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmLoginPermisos(QWidget* parent = nullptr);

  QLineEdit* edtUsuario = nullptr;
  QLineEdit* edtPassword = nullptr;
  QPushButton* btnEntrar = nullptr;
  QPushButton* btnSalir = nullptr;

public slots:
  void btnEntrarClick();
};

// Shows the window modally (through the program's modal seam) and gives the user entered after
// OK ("usuario@realm" as typed); empty when it was cancelled.
QString PedirLoginPermisos(QWidget* Padre = nullptr);
