#pragma once
// The common dialogs of the visual kit put behind the modal seams of the shared utilities, and
// the small pieces the dialogs share.

#include "kit/umessagedlg.h"
#include "data/ganchos.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;

// Installs the message box and the text dialog behind data/ganchos.h, and the option picker
// behind SeleccionarOpcion. Called once by the kit's start-up.
void InstalarDialogos();

// --- The message seam's translation ------------------------------------------------------------

TTipoDialogo TipoDialogoDesde(TTipoMensaje Tipo);
// The buttons the window gets for a set of the seam. The window shows at most two buttons: a
// set with three answers keeps Yes and No on the buttons and leaves Cancel to the title bar;
// abort/retry sets show OK (retry) and Cancel (abort or cancel).
TBotonesDialogo BotonesDialogoDesde(TJuegoBotones Botones);
// The seam's answer for the window's modal result. A result that the set does not contain (the
// Escape of a single-OK warning gives No) becomes the set's default answer.
TBoton BotonDesdeResultado(TJuegoBotones Botones, int Resultado);

// --- Shared pieces -----------------------------------------------------------------------------

// Shows typed characters of the edit as "*".
void EnmascararConAsteriscos(QLineEdit* Edit);

// Frees a window when the scope ends, also when an exception passes, unless it is already gone.
class TLiberarAlSalir {
public:
  explicit TLiberarAlSalir(QObject* objeto) : Objeto_(objeto) {}
  ~TLiberarAlSalir() { delete Objeto_.data(); }
  TLiberarAlSalir(const TLiberarAlSalir&) = delete;
  TLiberarAlSalir& operator=(const TLiberarAlSalir&) = delete;

private:
  QPointer<QObject> Objeto_;
};
