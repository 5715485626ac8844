#pragma once
// The on-screen keyboard of touch-screen counters: a window that floats above every window,
// never takes the focus, and turns each key it shows into the key events of the physical key on
// the edit it serves. One keyboard window exists at a time for the whole program.
//
// Key events are delivered inside the program to the served edit (or, without one, to the
// focused widget): the shortcut of the target's window first, as a physical key would, then the
// key press and release. The characters are those of the Latin American layout, the one in
// force on this platform unless a layout reader says otherwise.

#include "kit/ThemeButton.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

// --- Key strokes --------------------------------------------------------------------------------

// Virtual key codes the keyboard speaks in (the codes of the classic PC key set).
inline constexpr int VK_BACK = 8;
inline constexpr int VK_TAB = 9;
inline constexpr int VK_SHIFT = 16;
inline constexpr int VK_ESCAPE = 27;
inline constexpr int VK_SPACE = 32;
inline constexpr int VK_F1 = 112;
inline constexpr int VK_RMENU = 165;  // right Alt (AltGr)
inline constexpr int VK_OEM_COMMA = 188;
inline constexpr int VK_OEM_PERIOD = 190;

// The name of the Latin American layout.
inline const QString kDistribucionLatinoamericana = QStringLiteral("0000080A");

// One stroke: a key, alone (Modificador 0) or with a modifier held around it.
struct TPulsacion {
  int Tecla = 0;
  int Modificador = 0;  // 0, VK_SHIFT or VK_RMENU
  bool operator==(const TPulsacion&) const = default;
};

// The stroke a key caption sends, with Shift down or up, under the named layout.
TPulsacion ElegirPulsacion(const QString& Caption, bool ShiftAbajo, const QString& Distribucion);

// The name of the active keyboard layout. This platform reports none, so the Latin American
// layout is assumed; tests (or a platform reader) may replace the reader, and an empty function
// restores the default.
QString NombreDistribucionTeclado();
void EstablecerLectorDistribucionTeclado(std::function<QString()> Lector);

// The key events of a stroke, as the physical keys give them under the layout: Qt key, text
// and modifiers of the main key (the modifier key itself is sent around it).
struct TEventoTecla {
  int Tecla = 0;  // Qt::Key
  QString Texto;
  Qt::KeyboardModifiers Modificadores;
};
TEventoTecla EventoDePulsacion(const TPulsacion& Pulsacion, const QString& Distribucion);

// Delivers the stroke to Destino now: modifier down, the window's shortcut or the key down and
// up, modifier up. Nothing happens without a target.
void EnviarPulsacion(QWidget* Destino, const TPulsacion& Pulsacion, const QString& Distribucion);

// --- The key component ----------------------------------------------------------------------------

// A key and a row panel (a rounded button and a plain panel with nothing added).
class TMyBCButton : public TBCButton {
  Q_OBJECT
public:
  explicit TMyBCButton(QWidget* parent = nullptr);
};

class TMyBCPanel : public QWidget {
  Q_OBJECT
public:
  explicit TMyBCPanel(QWidget* parent = nullptr);
  QColor Color{0x1A, 0x1A, 0x1A};

protected:
  void paintEvent(QPaintEvent* evento) override;
};

// The six rows of keys.
class TMostrovaKeyboard : public QWidget {
  Q_OBJECT
public:
  explicit TMostrovaKeyboard(QWidget* parent = nullptr);

  // The captions of the keys, row by row, as first shown (letters in lower case).
  static const std::vector<QStringList>& FilasTeclas();
  static const QString CaptionEsc;
  static const QString CaptionRetroceso;
  static const QString CaptionTabulador;
  static const QString CaptionShift;
  static const QString CaptionArroba;
  static const QString CaptionEspacio;

  // Runs the key, as on pressing it down.
  void PulsarTecla(TMyBCButton* Tecla);
  // The key with that caption (letters compared without case); nullptr when there is none.
  TMyBCButton* BuscarTecla(const QString& Caption) const;
  std::vector<TMyBCButton*> Teclas() const;
  TMyBCButton* TeclaShift() const { return Shift_; }
  bool ShiftAbajo() const;

  // Applies the one key look, with the key font height in pixels, to every key.
  void AplicarEstilo(int AlturaFuente);
  int AlturaFuente() const { return AlturaFuente_; }

  // The widget that receives the strokes; without one, the focused widget does.
  void AsignarDestino(QWidget* Destino) { Destino_ = Destino; }
  QWidget* Destino() const { return Destino_; }

  // Stored only.
  QObject* ThemeManager = nullptr;

signals:
  void OnBeforeKeyPress();
  void OnUserChange();

private:
  void AplicarEstiloTecla(TMyBCButton* Tecla);
  void MostrarLetras(bool Mayusculas);

  TMyBCPanel* Panel_ = nullptr;
  std::vector<TMyBCPanel*> Filas_;
  std::vector<TMyBCButton*> Teclas_;
  TMyBCButton* Shift_ = nullptr;
  QPointer<QWidget> Destino_;
  int AlturaFuente_ = 0;
  bool ShiftAbajo_ = false;
};

// --- The window -------------------------------------------------------------------------------------

class TfrmKeyboard : public QWidget {
  Q_OBJECT
public:
  explicit TfrmKeyboard(QWidget* parent = nullptr);

  void AsignarEditDestino(QLineEdit* Edit);
  QLineEdit* EditDestino() const { return EditDestino_; }

  TMostrovaKeyboard* BCKeyboard1 = nullptr;

public slots:
  // Focuses the target edit, its caret and selection as they were.
  void BCKeyboard1BeforeKeyPress();
  void BCKeyboard1UserChange() {}

protected:
  void resizeEvent(QResizeEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  bool event(QEvent* evento) override;

private:
  QPointer<QLineEdit> EditDestino_;
};

// The program-wide keyboard window (shown or hidden); nullptr when none was opened.
TfrmKeyboard* TecladoActual();

// Where the keyboard goes under a component: the screen x of ((component width − keyboard
// width) / 2, 0), never less than 0; the component's screen top plus its height.
QPoint PosicionTeclado(const QPoint& OrigenComponenteEnPantalla, const QSize& TamanoComponente, int AnchoTeclado);

// Frees the previous keyboard window, opens a new one serving Destino, shows it without
// activating it and places it under Componente.
void AbrirTecladoPara(QWidget* Componente, QLineEdit* Destino);
// A labelled text edit gained the focus: while a keyboard window exists it serves that edit.
void TecladoEnfocado(QLineEdit* Edit);

// The keyboard's own switch for showing its button in the program's labelled edits; the
// settings store sets it whenever MostrarBotonTeclado is read.
extern bool BotonTecladoEnEdits;
// Installs the settings hook that keeps BotonTecladoEnEdits, keeping the other hooks.
void InstalarTeclado();
