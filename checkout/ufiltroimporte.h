#pragma once
// The key filter of the amount boxes of the payment window and of the cash movement keypad, and
// the cash movement keypad's quick amounts. Plain functions: the windows pass every typed key and
// every on-screen key through them, so both reach the box by the same rule. (The kit's
// FiltrarTeclaNumerica follows the number editors' different rule.)

#include <QChar>
#include <QString>
#include <optional>

// One typed character against the box's text, SinSeleccion being that text without its selected
// part (what stays when the key replaces the selection). The character to insert, or nullopt
// when the key is refused:
//   - a period or comma typed into an empty box becomes the digit '0';
//   - a period or comma becomes the system decimal separator, refused when the text (selected
//     part included) already holds one;
//   - with AdmitirMenos, a minus sign is refused when the text already holds one, else accepted;
//   - digits, backspace ('\b'), Enter ('\r') and the decimal separator pass; anything else is
//     refused.
std::optional<QChar> FiltrarTeclaImporte(const QString& Texto, QChar Tecla, bool AdmitirMenos);

// The cash movement keypad's quick amount: the box's text and the button's caption read as
// numbers (unreadable text counts as 0), added, and written "0.00" with the system separator and
// no thousands separator.
QString SumarMontoRapido(const QString& TextoActual, const QString& CaptionBoton);

// The quick-amount captions of the payment window from the settings list /Billetes (a JSON array
// of note values): the first four values, each truncated to an integer. Missing values keep the
// captions given; an unreadable list keeps them all.
void CaptionsBilletes(const QString& Billetes, QString (&Captions)[4]);
