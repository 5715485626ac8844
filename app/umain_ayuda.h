#pragma once
// The header bar's help and web-app buttons of the main window: "?" starts the guided tour of the
// sale screen, each web-app button opens its address in the program's browser
// (TfrmMain::btnWebApps1Click).

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;
class TfrmMain;
class TfrmOnboarding;
class TOnboardingList;

// One step of the sale screen's tour: the object name of the control it points at ("a|b": the
// first of the names found), whether it is listed only while that control is shown, its text.
struct TPasoTourPrincipal {
  QString Control;
  bool SoloVisible = false;
  QString Texto;
};
// The tour's fourteen steps in their order.
const QList<TPasoTourPrincipal>& PasosTourPrincipal();
// Appends the steps over the controls Buscar finds by object name (nullptr: none): the first nine
// whatever their control's state, the optional buttons only when not hidden.
void AgregarPasosTourPrincipal(TOnboardingList& Lista, const std::function<QWidget*(const QString&)>& Buscar);

// Binds the help command and the web-app buttons' clicks; once, while the window is created.
void InstalarAyudaYWebApps(TfrmMain& Ventana);
// The header's help button: builds the tour's steps over the sale screen's controls and shows its
// first step. A tour already open is replaced. The tour is the window's while it is shown.
TfrmOnboarding* btnHelpClick(TfrmMain& Ventana);
// The tour open on the main window, nullptr when none.
TfrmOnboarding* TourPrincipal();
