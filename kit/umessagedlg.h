#pragma once
// The program's one message box: a heading, the message, an icon strip and at most two buttons
// (the right-hand one answers Enter, the left-hand one Escape). MostrarMensaje builds it for one
// call, shows it modally and returns the modal result.

#include "data/ganchos.h"

#include <QDialog>
#include <QFlags>
#include <QString>

class QAction;
class QLabel;
class QWidget;
class TImagenSVG;
class TThemeButton;

// The dialog kinds (ordinals as stored and passed around by callers).
enum class TTipoDialogo { Advertencia = 0, Error = 1, Informacion = 2, Confirmacion = 3, Personalizado = 4 };

// The buttons of a set; only Si, No, Ok and Cancelar have an effect on the window.
enum class TBotonDialogo : unsigned {
  Si = 1u << 0,
  No = 1u << 1,
  Ok = 1u << 2,
  Cancelar = 1u << 3,
  Abortar = 1u << 4,
  Reintentar = 1u << 5,
  Ignorar = 1u << 6,
};
Q_DECLARE_FLAGS(TBotonesDialogo, TBotonDialogo)
Q_DECLARE_OPERATORS_FOR_FLAGS(TBotonesDialogo)

// Modal results beyond those of uformbase.h (none 0, OK 1, Cancel 2).
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

// True when the message is long enough for the taller window: more than 250 bytes as UTF-8.
bool MensajeLargo(const QString& Mensaje);
// The height the window takes for a long message.
inline constexpr int kAltoMensajeLargo = 300;

// The icon of the strip: an octagon for errors, a triangle for every other kind.
QString IconoMensajeSVG(TTipoDialogo Tipo);

class Tfrmmessagedlg : public QDialog {
  Q_OBJECT
public:
  explicit Tfrmmessagedlg(QWidget* parent = nullptr);

  // What MostrarMensaje sets before the run: caption, message, height, icon, buttons, theme.
  void Preparar(const QString& Titulo, const QString& Mensaje, TTipoDialogo Tipo, TBotonesDialogo Botones,
                bool AceptarConEnter);

  // The result each button gives.
  int ResultadoSi() const { return ResultadoSi_; }
  int ResultadoNo() const { return ResultadoNo_; }

  TImagenSVG* BCSVGViewer1 = nullptr;  // the icon strip
  QLabel* Label1 = nullptr;  // the message
  QLabel* Label2 = nullptr;  // the heading, always the product name
  QWidget* Panel1 = nullptr;
  TThemeButton* btnNO = nullptr;
  TThemeButton* btnYES = nullptr;
  QAction* actYES = nullptr;
  QAction* actNO = nullptr;

public slots:
  void actYESExecute();
  void actNOExecute();
  // Closing from the title bar answers Cancel.
  void reject() override;

private:
  void AjustarAlto(int Alto);
  int ResultadoSi_ = mrYes;
  int ResultadoNo_ = mrNo;
};

// The message box. ContextoAyuda and BotonPorDefecto are accepted and have no effect: Enter
// always gives the right-hand button's result, Escape the left-hand one's. With AceptarConEnter
// false, Enter does not close the window.
// It asks through the program's one question seam (MensajeModal), behind which the kit installs
// the window (MostrarMensajeVentana); tests answer there instead.
int MostrarMensaje(const QString& Titulo, const QString& Mensaje, TTipoDialogo Tipo, TBotonesDialogo Botones,
                   int ContextoAyuda = 0, TBotonDialogo BotonPorDefecto = TBotonDialogo::Ok,
                   bool AceptarConEnter = true);
// The message box with its one button "Ok", for what the operator is told and need not answer.
void Informar(const QString& Titulo, const QString& Mensaje, TTipoDialogo Tipo);
// The window itself: built, shown modally and freed; its modal result.
int MostrarMensajeVentana(const QString& Titulo, const QString& Mensaje, TTipoDialogo Tipo, TBotonesDialogo Botones,
                          bool AceptarConEnter = true);

// The seam's view of a message-box question, and back: the nearest kind and button set for an
// answerer that is not the window, and the modal result of an answer.
TSolicitudMensaje SolicitudDeMensaje(const QString& Titulo, const QString& Mensaje, TTipoDialogo Tipo,
                                     TBotonesDialogo Botones, bool AceptarConEnter);
int ResultadoDeBoton(TBoton Boton);
TBoton BotonDeResultado(int Resultado);
