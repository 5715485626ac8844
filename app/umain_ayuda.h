#pragma once
// The header bar's help and web-app buttons of the main window: "?" starts the guided tour of the
// sale screen, each web-app button opens its address in the program's browser
// (TfrmMain::btnWebApps1Click).

#include <QtGlobal>

class QWidget;
class TfrmMain;
class TfrmOnboarding;

// Binds the help command and the web-app buttons' clicks; once, while the window is created.
void InstalarAyudaYWebApps(TfrmMain& Ventana);
// Builds the tour's steps over the sale screen's controls and shows its first step. A tour
// already open is replaced. The tour is the window's while it is shown.
TfrmOnboarding* IniciarTourPrincipal(TfrmMain& Ventana);
// The tour open on the main window, nullptr when none.
TfrmOnboarding* TourPrincipal();
