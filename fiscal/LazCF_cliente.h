#pragma once
// Small text rules the invoice and the credit note share when they build a customer block.

#include "fiscal/LazCF.h"

#include <initializer_list>

namespace lazcf_cliente {

// The printers take single-byte text.
inline QByteArray B(const QString& Texto) { return Utf8AAnsi(Texto); }
inline QByteArray B(char Letra) { return QByteArray(1, Letra); }

// Without blanks and control characters at either end.
inline QString Recortado(const QString& Texto) {
  qsizetype inicio = 0;
  qsizetype fin = Texto.size();
  while (inicio < fin && Texto.at(inicio).unicode() <= 0x20) ++inicio;
  while (fin > inicio && Texto.at(fin - 1).unicode() <= 0x20) --fin;
  return Texto.mid(inicio, fin - inicio);
}

inline QString SinBlancosIniciales(const QString& Texto) {
  qsizetype inicio = 0;
  while (inicio < Texto.size() && Texto.at(inicio).unicode() <= 0x20) ++inicio;
  return Texto.mid(inicio);
}

inline QString SinGuiones(const QString& Texto) {
  QString r = Texto;
  r.remove(QLatin1Char('-'));
  return r;
}

// Models are compared exactly, as the printer names them.
inline bool EsModelo(const QString& Modelo, std::initializer_list<const char*> Modelos) {
  for (const char* m : Modelos)
    if (Modelo == QLatin1String(m)) return true;
  return false;
}

inline bool EsLX(const QString& Modelo) { return EsModelo(Modelo, {"LX-300F+", "LX-300F"}); }

// A text field the printer must not get blank: the dashes stand for the missing datum.
inline QByteArray OGuiones(const QString& Texto) {
  return Recortado(Texto).isEmpty() ? QByteArrayLiteral("---------") : B(Texto);
}

inline const QByteArray kExtensionCero = QByteArray("\x00\x00", 2);

}  // namespace lazcf_cliente
