/*
 * Gives the program's windows a default size and title, and runs the installed theme hook when one
 * is shown.
 */
#include "app/kit/uformbase.h"

#include "app/kit/MostrovaTheme.h"

#include <QMutex>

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

void TfrmBase::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  TGanchoTemaVentana gancho;
  {
    QMutexLocker l(&g_mutexGancho);
    // Copied under the lock and run outside it, so a hook may install another without deadlocking.
    gancho = g_ganchoTema;
  }
  if (gancho) gancho(this, ModoOscuro);
}
