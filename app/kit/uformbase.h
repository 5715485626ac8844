#pragma once
// The common base of the program's own windows, and the start-up splash.

#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;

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

// Modal results shared by the program's windows (GUARDAR accepts with 1, CANCELAR with 2).
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
