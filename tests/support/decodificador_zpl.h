#pragma once
// Reads a ZPL job back the way a label printer would, apart from the code that builds it: the
// labels (^XA ... ^XZ), their copy count (^PQ) and every field (^FD ... ^FS) with its data as the
// printer takes it: the ^FH hexadecimal escapes undone, the bytes read in the character set last
// chosen (^CI28 UTF-8, ^CI27 Windows-1252, any other code page 850), and for barcodes the
// symbol's content: Code 128 (^BC, normal mode) with its start and subset codes, Code 39 (^B3)
// and EAN-13 (^BE, the check digit added or checked).
//
// An invalid sequence fails the whole job with a message: a control byte or '~' inside field
// data, a field left open, a malformed ^FH escape, a Code 128 character its subset does not take
// (subset C takes digit pairs only), an unknown or misplaced invocation code, a character outside
// Code 39's set, an EAN-13 that is not 12 or 13 digits or has a wrong check digit, a barcode
// kind these labels do not use, or text outside a label that is not a command.

#include <QByteArray>
#include <QList>
#include <QString>

struct TCampoZPL {
  enum TTipo { Texto, Code128, Code39, EAN13 };
  TTipo Tipo = Texto;
  QString Datos;    // the text printed, or the barcode's content
  bool FH = false;  // the field was opened with ^FH
};

struct TEtiquetaZPL {
  int Copias = 1;  // ^PQ's first value
  QList<TCampoZPL> Campos;
  // The fields of one kind, in order.
  QStringList Textos() const;
  QStringList Barras() const;
};

struct TTrabajoZPL {
  QString Error;  // empty when the job reads
  QList<TEtiquetaZPL> Etiquetas;
  bool Valido() const { return Error.isEmpty(); }
  // The labels that print something (a label of settings only has no field).
  QList<TEtiquetaZPL> ConCampos() const;
};

TTrabajoZPL DecodificarZPL(const QByteArray& Trabajo);
