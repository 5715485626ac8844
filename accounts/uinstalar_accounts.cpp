/*
 * Runs the folder's four hook declarations, one after another.
 */
#include "accounts/uinstalar_accounts.h"

void InstalarAccounts() {
  DeclararGanchosReciboCuenta();
  DeclararGanchosCierreCajaA4();
  DeclararGanchosCierreCajaImpresion();
  DeclararGanchosCierreCajaBilletes();
}
