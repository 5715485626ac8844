#pragma once
// Tax rules of the company and its customers: document classes by VAT condition, tax-id numbers
// and their check digit, the country's labels for the tax id and the personal document, the
// opening of a cash box, and the small encoders shared by the scale and barcode code.

#include "data/currency.h"
#include "platform/dataset.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// --- Program-wide values of the company and the point of sale -------------------------------
// Copied from the company and point-of-sale rows at login; empty (0) until then.

extern QString sCondicionIVA;  // the company's VAT condition ("Responsable Inscripto", ...)
extern QString sCUIT;          // the company's tax id as stored, hyphens and blanks included
extern QString sPais;          // the company's country as stored (" Argentina ", "ARGENTINA")
extern int idPV;               // this station's point of sale

// --- Document classes and tax-id numbers ----------------------------------------------------

// The value a tax-id text converts to when it is not a number.
constexpr int64_t kCUITInvalido = 2000000001;

// The invoice ("FCA", "FCB", "FCC") or credit note ("NCA", "NCB", "NCC") code for the customer
// on which the dataset stands, by the company's and the customer's (`sCondicionIva`) VAT
// conditions. A missing column or an empty dataset counts as an unknown condition (class B for
// a registered company).
QString TipoComprobanteSegunIVA(TDataSet& cliente, bool notaDeCredito);

// The text without any "-" and " ".
QString QuitarGuionesYEspacios(const QString& texto);
// The company's tax id without hyphens and blanks.
QString CUITEmpresaSinGuiones();
// The company's tax id as a number; kCUITInvalido when it is not one.
int64_t CUITEmpresaNumero();
// A tax id as a number, hyphens and blanks removed; kCUITInvalido when the rest is not an
// integer.
int64_t CUITANumero(const QString& texto);

// True when the text is an Argentine CUIT or CUIL with a correct check digit: eleven digits, or
// the thirteen-character form "NN-NNNNNNNN-N". Never raises.
bool ValidarCUIT(const QString& texto);

// --- Country labels ---------------------------------------------------------------------------

// The name of the tax id in the company's country ("CUIT", "RUT", "NIT", ...).
QString NombreIdentificacionTributaria();
// The name of the personal document in the company's country ("DNI", "INE").
QString NombreDocumentoIdentidad();
// The tax-id name for a country written exactly as given ("Argentina" gives "C.U.I.T.").
QString NombreIdentificacionTributariaPais(const QString& pais);
// True for a VAT condition that contains "INSCRIPTO" (any case), and always in Panama.
bool EsResponsableInscripto(const QString& condicionIVA);

// --- Cash box ---------------------------------------------------------------------------------

// Opens a cash box for this point of sale with the given opening balance and returns the new
// row's id. Raises with the database's error text when the row cannot be written.
QString AbrirCaja(Currency saldoInicial);
// The INSERT that opens a box with that id and opening balance, now, by the logged-in operator:
// what AbrirCaja runs, for a caller that opens the next box inside a transaction of its own.
QString SentenciaAbrirCaja(const QString& id, Currency saldoInicial);

// --- Encoders of scale records and barcodes -------------------------------------------------

// The EAN check digit of the digits given (without the check digit): "0" to "9", "0" for an
// empty text, "11" when a character is not a digit.
QString CalcularDigitoEAN(const QString& codigo);
// The value rounded to a whole number (a half away from zero) with at least n digits, leading
// zeros added; when that is longer than n (a wider number, a minus sign), its first n
// characters.
QString NumeroACerosIzquierda(int n, double valor);
// The text in 7-bit ASCII: accented letters lose their accent, any other character outside
// ASCII becomes "?".
QString TextoAASCII(const QString& texto);
// Upper case, then ASCII, then padded with blanks on the right or cut to exactly n characters.
QString TextoAFijoMayusculas(const QString& texto, int n);
// The bytes followed by one byte: the exclusive or of all of them (0 for none).
QByteArray AgregarChecksumXOR(const QByteArray& texto);
// The record followed by the two checksum characters of S = 2 + every byte of it.
QByteArray AgregarChecksumBalanza(const QByteArray& registro);
// As AgregarChecksumBalanza, but the first byte (the record type) counts only when it is one
// of the letters "A" to "N" and the record is longer than one byte.
QByteArray AgregarChecksumBalanzaTipo(const QByteArray& registro);
// One byte per pair of hexadecimal digits; a pair that is not hexadecimal gives the byte 0, a
// last odd digit is ignored.
QByteArray HexATexto(const QString& texto);
