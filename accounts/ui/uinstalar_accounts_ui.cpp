/*
 * Forwards the start-up's single call to this folder's one hook declaration.
 */
#include "accounts/ui/uinstalar_accounts_ui.h"

void InstalarAccountsUI() { DeclararGanchosListClientes(); }
