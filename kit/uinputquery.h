#pragma once
// The three input dialogs: one line of free text (IngresarTexto), a number or code typed on an
// on-screen keypad, optionally masked (IngresarCodigoNumerico), and a number with a short text
// (IngresarNumeroYTexto). Each call builds its window, shows it modally and frees it.

#include "kit/uformbase.h"

#include <QDialog>
#include <QString>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QWidget;
class TBCButton;
class TMostrovaLiteFormFooter;
class TMostrovaLiteMaterialEdit;

// --- The numeric key filter --------------------------------------------------------------------

// What becomes of one character typed into a number field: the character to insert (possibly
// changed), or nothing when it is discarded. Backspace ('\b') and Enter ('\r') come back as
// they are. "." or "," on an empty field becomes "0", elsewhere it is dropped; a second "-" is
// dropped; anything but a digit, Backspace, Enter, "-" or the locale's decimal separator is
// dropped.
std::optional<QChar> FiltrarTeclaNumerica(QChar Tecla, const QString& TextoActual);

// A keypad's key for a field: its press and release sent to the field itself, after the click,
// so they pass the field's key filter as a typed key does and reach no other window. Nothing
// happens when the field is gone by then.
void PublicarTeclaEnCampo(QWidget* Campo, int Tecla, const QString& Texto);

// --- TfrmInputQuery ----------------------------------------------------------------------------

class TfrmInputQuery : public QDialog {
  Q_OBJECT
public:
  explicit TfrmInputQuery(QWidget* parent = nullptr);

  void Preparar(const QString& Titulo, const QString& Etiqueta, const QString& Texto, bool Oculto = false);
  QString TextoIngresado() const;

  TMostrovaLiteMaterialEdit* Edit = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction* actGuardar = nullptr;
  QAction* actCancelar = nullptr;

public slots:
  void actGuardarExecute();
  void actCancelarExecute();
  void reject() override;
};

// --- TfrmInputNumberCode -----------------------------------------------------------------------

class TfrmInputNumberCode : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmInputNumberCode(QWidget* parent = nullptr);

  // What IngresarCodigoNumerico sets before the run (Valor already cleared unless it is "1").
  void Preparar(const QString& Titulo, const QString& Mensaje, const QString& Valor, bool EsClave);

  QWidget* TituloPanel = nullptr;
  QLineEdit* edtNumber = nullptr;
  QLabel* Label1 = nullptr;
  QWidget* pnlNumeros = nullptr;
  TBCButton* Teclas[10] = {};       // "0" to "9"
  TBCButton* TeclaBorrar = nullptr;  // "<-"
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;

public slots:
  void actGrabarExecute();
  void actCancelarExecute();
  void reject() override;
  // A keypad key: focuses the field and queues its key stroke to it, as if typed.
  void TeclaClick(int CodigoTecla, const QString& Texto);

protected:
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;
};

// --- TfrmInputNumberCode2 ----------------------------------------------------------------------

class TfrmInputNumberCode2 : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmInputNumberCode2(QWidget* parent = nullptr);

  void Preparar(const QString& Titulo, const QString& Mensaje, bool EsClave);
  QString Numero() const;
  QString Texto() const;

  QLabel* Label1 = nullptr;
  TMostrovaLiteMaterialEdit* edtNumber = nullptr;
  TMostrovaLiteMaterialEdit* edtText = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;

public slots:
  void actGrabarExecute();
  void actCancelarExecute();
  void reject() override;

protected:
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;
};

// The keypad windows of a call in progress (nullptr otherwise).
extern TfrmInputNumberCode* frmInputNumberCode;
extern TfrmInputNumberCode2* frmInputNumberCode2;

// --- The routines ------------------------------------------------------------------------------
// Each asks through the program's one question seam (PedirTextoModal, PedirNumeroYTextoModal),
// behind which the kit installs the windows below; tests answer there instead.

// True and Texto replaced when accepted; False and Texto untouched otherwise. Oculto shows the
// typed characters as "*" (passwords asked through the text seam).
bool IngresarTexto(const QString& Titulo, const QString& Etiqueta, QString& Texto, bool Oculto = false);
// True and Valor set to the typed text when accepted; False when cancelled. The field starts
// empty, or showing "1" when Valor is exactly "1" and the code is not secret.
bool IngresarCodigoNumerico(const QString& Titulo, const QString& Mensaje, QString& Valor, bool EsClave = false);
// True with both values when accepted; False when cancelled, both values then empty.
bool IngresarNumeroYTexto(const QString& Titulo, const QString& Mensaje, QString& Numero, QString& Texto,
                          bool EsClave = false);

// The windows themselves: each builds its window, shows it modally and frees it.
bool IngresarTextoVentana(const QString& Titulo, const QString& Etiqueta, QString& Texto, bool Oculto = false);
bool IngresarCodigoNumericoVentana(const QString& Titulo, const QString& Mensaje, QString& Valor, bool EsClave = false);
bool IngresarNumeroYTextoVentana(const QString& Titulo, const QString& Mensaje, QString& Numero, QString& Texto,
                                 bool EsClave = false);
