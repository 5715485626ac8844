/*
 * Provides the base of the program's dialogs together with helpers for their actions, footers and
 * placement. Each show of a TfrmBase runs the installed theme hook, if any. The hook is shared by
 * all windows, and every access to it goes through one mutex.
 */
#include "kit/uformbase.h"
#include "kit/ukit.h"

#include "data/ganchos_declarados.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"

#include <QAction>
#include <QGuiApplication>
#include <QMutex>
#include <QScreen>

namespace {
QMutex g_mutexGancho;
TGanchoTemaVentana g_ganchoTema;
}  // namespace

void InstalarGanchoTemaVentana(TGanchoTemaVentana Gancho) {
  QMutexLocker l(&g_mutexGancho);
  g_ganchoTema = std::move(Gancho);
}

TfrmBase::TfrmBase(QWidget* parent) : QDialog(parent) {
  resize(320, 240);
  setWindowTitle(QStringLiteral("Mostrova"));
}

// The hook is copied under the lock and called after it is released. The mutex is not recursive,
// so a hook that installed another one, or showed another TfrmBase, would otherwise block itself.
void TfrmBase::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  TGanchoTemaVentana gancho;
  {
    QMutexLocker l(&g_mutexGancho);
    gancho = g_ganchoTema;
  }
  if (gancho) gancho(this, ModoOscuro);
}

// The window owns the action. Adding it to the window is what makes the shortcuts work, as an
// action attached to no widget does not react to keys.
QAction* CrearAccion(QWidget* Ventana, const QString& Nombre, const QString& Texto, const QList<QKeySequence>& Atajos) {
  auto* accion = new QAction(Texto, Ventana);
  accion->setObjectName(Nombre);
  accion->setShortcuts(Atajos);
  accion->setShortcutContext(Qt::WindowShortcut);
  Ventana->addAction(accion);
  return accion;
}

// The buttons trigger the actions instead of calling the handlers, so button and shortcut share
// one path.
void EnlazarFooter(TMostrovaLiteFormFooter* Footer, QAction* Guardar, QAction* Cancelar) {
  if (!Footer) return;
  if (Footer->Guardar && Guardar) QObject::connect(Footer->Guardar, &QAbstractButton::clicked, Guardar, &QAction::trigger);
  if (Footer->Cancelar && Cancelar)
    QObject::connect(Footer->Cancelar, &QAbstractButton::clicked, Cancelar, &QAction::trigger);
}

// The window needs its final size first: a 320 by 240 window on an available area of 1920 by 1040
// goes to (799, 399), and a later resize would put it off centre.
void CentrarEnPantalla(QWidget* Ventana) {
  if (!Ventana) return;
  QScreen* pantalla = Ventana->screen() ? Ventana->screen() : QGuiApplication::primaryScreen();
  if (!pantalla) return;
  Ventana->move(pantalla->availableGeometry().center() - QPoint(Ventana->width() / 2, Ventana->height() / 2));
}

void CentrarSobre(QWidget* Ventana, QWidget* Referencia) {
  if (!Ventana) return;
  // Referencia should be a top-level window, as geometry() is in screen coordinates only for
  // those.
  if (Referencia && Referencia->isVisible()) {
    Ventana->move(Referencia->geometry().center() - QPoint(Ventana->width() / 2, Ventana->height() / 2));
    return;
  }
  CentrarEnPantalla(Ventana);
}

void DeclararGanchosFormBase() {
  // The lambda looks at the hook when it is called, so a hook installed after this declaration
  // still counts.
  DeclararGancho(QStringLiteral("GanchoTemaVentana"), TNecesidadGancho::Opcional, [] {
    QMutexLocker l(&g_mutexGancho);
    return static_cast<bool>(g_ganchoTema);
  });
}
