#pragma once
// The decimal keypad: one non-zero decimal number with a prompt, a keypad whose keys reach the
// number field as key events through its key filter (never another window), and four quick
// amounts from the banknote list. Created and freed by each MostrarInputNumberDecimalVentana.
// The rules are sale/uinputnumber_estado.h's.

#include "kit/uformbase.h"

#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class TMostrovaLiteFormFooter;

class TfrmInputNumberDecimal : public TfrmBase {
  Q_OBJECT
public:
  // Billetes: the company's banknote list (a JSON array); empty keeps "100" to "1000".
  explicit TfrmInputNumberDecimal(QWidget* parent = nullptr, const QString& Billetes = {});

  QLineEdit* edtNumber = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* SpeedButtons[12] = {};  // "1" to "9", "0", "<-", "."
  QPushButton* btnMonto[4] = {};
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;

  // The strict accept: "Error: Número no valido." or "Error: El número no puede ser cero." as a
  // plain message, and the window stays open; otherwise OK.
  void actGrabarExecute();
  double Valor() const { return m_valor; }

protected:
  void showEvent(QShowEvent* Evento) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  void EnviarTecla(int Tecla, const QString& Texto);
  double m_valor = 0;
};

// Shows the keypad modally (through the modal runner, EjecutarModal) titled Titulo with the
// prompt Texto; the value on OK, nullopt on Cancel. The window is freed in every case.
std::optional<double> MostrarInputNumberDecimalVentana(const QString& Titulo, const QString& Texto);
