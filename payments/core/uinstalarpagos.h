#pragma once
// Installs the payment providers' clients into the calls the settings window and the payment
// window reach (settings/uproveedorespago.h). The program calls it once at start-up, before the
// main window reads whether a provider is configured; calling it again installs the same.
//
// It reads what is installed and sets only its providers' members, so each provider's own
// installer (one function per file) adds its members the same way without undoing the others'.

// Payway's configured test, its token and its reversal, then every other provider's installer.
void InstalarProveedoresPagos();
