#pragma once
// The state of the number keypad (TfrmInputNumber) without its widgets: the five modes and their
// radio-like buttons, the keypad's typing, the field change rule and the key filter shared with
// the decimal keypad. The window shows Texto() in edtNumber after every call and passes every
// typed key through FiltrarTecla; tests drive the rules directly. Main thread only.

#include "data/currency.h"

#include <QChar>
#include <QString>
#include <optional>

enum class TModoInputNumber { Ninguno, Cantidad, Precio, Descuento, DescuentoMonto, Subtotal };

// The caption of a mode ("Cantidad", "Precio", "Descuento %", "Descuento $", "SubTotal").
QString CaptionModoInputNumber(TModoInputNumber Modo);

// The key filter of both keypads' number field. Texto is the field's text; the character to
// insert, or nullopt when the key is dropped ('\r' is Enter: the caller runs actGrabar):
//   - "." or "," into an empty field becomes "0";
//   - "." or "," is dropped when SinDecimales, else becomes the decimal separator, dropped when
//     the field holds one already;
//   - "-" is dropped when the field holds one; digits, Backspace ('\b'), the separator, Enter and
//     "-" pass; anything else is dropped.
std::optional<QChar> FiltrarTeclaInputNumber(const QString& Texto, QChar Tecla, bool SinDecimales);

// The decimal keypad's quick amounts: the first four values of the banknote list (a JSON array of
// numbers), rounded to whole numbers; a shorter list replaces only the captions it has values
// for, an unreadable one none.
void CaptionsMontosRapidos(const QString& Billetes, QString (&Captions)[4]);
// The quick amount added: the field's value (0 when not a number) plus the caption, "0.00" with
// the decimal separator.
QString SumarMontoRapidoInputNumber(const QString& Texto, const QString& Caption);
// The decimal keypad's strict accept: empty when the text is a non-zero number, else the message
// ("Error: Número no valido.", "Error: El número no puede ser cero.").
QString ValidarInputNumberDecimal(const QString& Texto, double* Valor = nullptr);

class TEstadoInputNumber {
public:
  // --- What the caller reads and writes ---
  double Cantidad = 0;
  Currency Precio;
  Currency PorcentajeDescuento;
  Currency MontoDescuento;
  QString TextoIngresado;
  bool Escribiendo = false;
  bool CantidadConDecimales = true;
  bool PreferirPrecio = false;
  bool PermiteEditarCantidad = false;
  bool PermiteEditarPrecio = false;
  // Which mode buttons show (sbSubtotal hidden by default).
  bool VisibleCantidad = true, VisiblePrecio = true, VisibleDescuento = true, VisibleDescuentoMonto = true,
       VisibleSubtotal = false;

  // The mode opened with (FormShow's rule); Ninguno when no mode button shows.
  TModoInputNumber ModoInicial() const;
  // Switches to a mode: typing starts afresh and the field shows the mode's value.
  void CambiarModo(TModoInputNumber Modo);
  TModoInputNumber Modo() const { return m_modo; }
  // Whether the field takes typing in the active mode.
  bool CampoHabilitado() const;
  // The field's text (what edtNumber shows).
  const QString& Texto() const { return m_texto; }
  // The caller writes the field before the window shows (it is not typing, and changes no value).
  void EscribirTexto(const QString& Texto) { m_texto = Texto; }

  // --- Keypad ---
  void Digito(QChar Tecla);
  void PuntoDecimal();
  void Retroceso();

  // The field changed (a physical keyboard, or the keypad's own write when Propio): the value of
  // the active mode follows. Answers the message to show when a subtotal is typed with price 0
  // (the mode then moves to the price when its button shows); empty otherwise.
  QString CampoCambiado(const QString& Texto, bool Propio = false);

  Currency Subtotal() const;

private:
  void MostrarTecleado();

  TModoInputNumber m_modo = TModoInputNumber::Ninguno;
  QString m_texto = QStringLiteral("0,00");
};
