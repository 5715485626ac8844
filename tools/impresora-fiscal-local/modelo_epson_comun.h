#pragma once
// What the two Epson generations share in their document model: the counter each kind of document
// moves, opening, ending (closed or cancelled) the open document, and the strict reading of the
// number fields. The printer gives a document its number when it opens it, so the counter the
// number queries report already holds the open document's number, and the close reports the same.

#include "tools/impresora-fiscal-local/modelo_comun.h"

#include <utility>

namespace modelo::epson {

// Why a command was not executed; each brand answers it with its own status bits or return code.
enum class TFalta { Ninguna, Estado, Campo, Desconocido, CierreZPendiente };

struct TResultado {
  TResultado(QString nombre = {}, TFalta falta = TFalta::Ninguna, QList<QByteArray> datos = {})
      : Nombre(std::move(nombre)), Falta(falta), Datos(std::move(datos)) {}
  QString Nombre;
  TFalta Falta;
  QList<QByteArray> Datos;
};

inline TResultado Rechazo(const QString& nombre, TFalta falta) { return {nombre, falta, {}}; }

// The document numbered on the counter given (none: the kind's own, from Contador).
inline void Abrir(TEstadoModelo& m, const QByteArray& tipo, char letra, const QList<QByteArray>& cliente,
                  int* contador = nullptr) {
  m.Documento = {};
  m.Documento.Tipo = tipo;
  m.Documento.Letra = letra;
  m.Documento.Cliente = cliente;
  if (!contador) contador = Contador(m, tipo, letra);
  if (contador) m.Documento.Numero = ++*contador;
  m.DocumentoAbierto = true;
}

inline void Terminar(TEstadoModelo& m, bool cancelado) {
  m.Documento.Cancelado = cancelado;
  m.Emitidos << m.Documento;
  m.Documento = {};
  m.DocumentoAbierto = false;
}

inline bool Abierto(const TEstadoModelo& m, const char* tipo) { return m.Documento.Tipo == tipo; }
inline bool Fiscal(const TEstadoModelo& m) {
  return Abierto(m, "tique") || Abierto(m, "factura") || Abierto(m, "nota-credito");
}

// An amount field as the printer takes it: digits only (a minus in front where the field may be
// negative), never a decimal point or comma, never empty.
inline bool Digitos(const QByteArray& c, bool conSigno = false) {
  const qsizetype desde = conSigno && c.startsWith('-') ? 1 : 0;
  if (c.size() <= desde) return false;
  for (qsizetype i = desde; i < c.size(); ++i)
    if (c[i] < '0' || c[i] > '9') return false;
  return true;
}

// The value of a digits field with its implied decimals.
inline double Valor(const QByteArray& c, int decimales) { return double(c.toLongLong()) / std::pow(10.0, decimales); }

// A VAT rate the printer has programmed, or 0 (exempt).
inline bool TasaConocida(const TEstadoModelo& m, double tasa) {
  if (std::abs(tasa) < 0.001) return true;
  for (double a : m.Alicuotas)
    if (std::abs(a - tasa) < 0.001) return true;
  return false;
}

inline bool CategoriaEpson(const QByteArray& c) { return c.size() == 1 && QByteArray("IRNEMF").contains(c[0]); }

inline bool LetraValida(const QByteArray& c) { return c.size() == 1 && QByteArray("ABCM").contains(c[0]); }

// The documents of the fiscal day: those ended since the last Z report.
inline QList<TDocumentoModelo> DelDia(const TEstadoModelo& m) { return m.Emitidos.mid(m.InicioJornada); }

// The VAT an item's amount contains (its price includes the rate).
inline double IvaContenido(const TRenglonModelo& r) {
  const double importe = (r.Resta ? -1 : 1) * r.Cantidad * r.Precio;
  return importe - importe / (1 + r.Tasa / 100);
}

}  // namespace modelo::epson
