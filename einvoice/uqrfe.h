#pragma once
// The tax authority's invoice QR: the JSON text of an invoice's QR record, its Base64, and the
// address of the authority's QR page that carries it. Every printed e-invoice draws that address as
// its QR, and a stored sale rebuilt from its JSON reads it back by the member names.
//
// The JSON text is byte-exact, never through the process locale:
//   "{" LF, then one line per member: a tab, the quoted name, ": ", the value, "," on every line
//   but the last, LF; then "}" with no line feed after it.
// The members, in order: ver, fecha, cuit, ptoVta, tipoCmp, nroCmp, importe, moneda, ctz,
// tipoDocRec, nroDocRec, tipoCodAut, codAut. Every number is written with a point and exactly four
// decimals ("ver" 1.0000, a CUIT 30712345671.0000, a 14-digit CAE with its 14 digits and .0000);
// a value that is not finite is written 0.0000. Strings are JSON-escaped.
//
// None of these raises.

#include "checkout/uresultadofe.h"

#include <QString>

// The QR record as its JSON text.
void GenerarJSONQRFE(const TQRFE& Datos, QString& Json);
// The Base64 of the JSON text's UTF-8 bytes: the standard alphabet, "=" padding, one line.
void GenerarBase64QRFE(const TQRFE& Datos, QString& Base64);
// "https://" + the host of the authority's QR page (the setting HostQRAfip; its default when blank)
// + "/fe/qr/?p=" + the Base64, as it is ("+", "/" and "=" not URL-encoded).
void GenerarURLQRAfip(const TQRFE& Datos, QString& Url);
