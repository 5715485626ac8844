#pragma once
// The common base of the program's own windows, and the start-up splash.

#include <QDialog>
#include <QKeySequence>
#include <QList>
#include <functional>

class QAction;
class QLabel;
class QProgressBar;
class TMostrovaLiteFormFooter;

// The per-window theme hook: run with the window and the dark-mode flag each time a TfrmBase
// window becomes visible. Nothing is installed by default, so it has no effect; windows theme
// themselves at creation (AplicarTemaFormulario).
using TGanchoTemaVentana = std::function<void(QWidget* ventana, bool modoOscuro)>;
void InstalarGanchoTemaVentana(TGanchoTemaVentana Gancho);

// Every window the program designs derives from it. Showing it runs the per-window theme hook
// (which has no effect of its own); derived windows theme themselves at creation.
class TfrmBase : public QDialog {
  Q_OBJECT
public:
  explicit TfrmBase(QWidget* parent = nullptr);

protected:
  void showEvent(QShowEvent* evento) override;
};

// A window command: an action with its name, caption and shortcuts, added to the window so that
// its shortcuts work while the window is active. The caller binds its triggered signal.
QAction* CrearAccion(QWidget* Ventana, const QString& Nombre, const QString& Texto, const QList<QKeySequence>& Atajos);
// Centres the window on the available area of its screen (the primary one when it has none).
void CentrarEnPantalla(QWidget* Ventana);
// Centres it over the reference window when that is visible, on the screen otherwise.
void CentrarSobre(QWidget* Ventana, QWidget* Referencia);
// The dialog footer's GUARDAR and CANCELAR run the window's accept and cancel commands.
void EnlazarFooter(TMostrovaLiteFormFooter* Footer, QAction* Guardar, QAction* Cancelar);

// Modal results shared by the program's windows (GUARDAR accepts with 1, CANCELAR with 2).
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
