#pragma once
// The fixture of the document-line tests: a driver on a scripted printer that accepts every
// frame (or answers as a test says), and each received frame taken apart by the brand's framing
// into its command and fields, so a case reads as the bytes the printer was given.

#include "tests/fiscal/driver_prueba.h"

#include <QByteArrayList>

namespace lineas_prueba {

using M = TLazCFMarca;
using Partes = QByteArrayList;

// The command first, then each field, of a frame as the brand frames it: Epson, Hasar and the
// second generation between the sequence and ETX, split at FS; Fiscat its code and the fields,
// each ended by TAB; Bematech and Bixolon, whose commands are one string, that string.
inline Partes PartesDe(M Marca, const QByteArray& Trama) {
  switch (Marca) {
    case M::cfMarcaEpson:
    case M::cfMarcaEpson2daGen:
    case M::cfMarcaHasar: return Trama.mid(2, Trama.lastIndexOf('\x03') - 2).split('\x1C');
    case M::cfMarcaFiscat: {
      const qsizetype enq = Trama.lastIndexOf('\x05');
      Partes p{Trama.mid(6, 4)};
      const QByteArray campos = Trama.mid(10, enq - 10);
      if (!campos.isEmpty()) p += campos.chopped(1).split('\t');
      return p;
    }
    case M::cfMarcaBematech: {
      QByteArray c = Trama.mid(3, Trama.size() - 5);
      if (c.startsWith('\x1C')) c.remove(0, 1);
      return {c};
    }
    case M::cfMarcaBixolon: return {Trama.mid(1, Trama.size() - 3)};
    default: return {Trama};
  }
}

// A refusal of each brand: Epson and Hasar with the fiscal bit of a command out of place (and,
// for Epson, the summary bit), Bematech with a non-zero ST2, Bixolon a NAK.
inline TRespuestaGuionada RespuestaRechazo(M Marca, const QByteArray& Trama) {
  switch (Marca) {
    case M::cfMarcaEpson: return {{RespuestaStx(SecuenciaDe(Trama), {Trama.mid(2, 1), "0000", "8020"}), 0}};
    case M::cfMarcaHasar: return {{RespuestaStx(SecuenciaDe(Trama), {Trama.mid(2, 1), "0000", "0020"}), 0}};
    case M::cfMarcaBematech: return {{Hexa("02 00 01"), 0}};
    case M::cfMarcaBixolon: return {{Hexa("15"), 0}};
    default: return RespuestaAceptada(Marca, Trama);
  }
}

// A visor that keeps each cursor change in order (true busy, false normal).
class TVisorCursores : public TVisorGrabado {
public:
  void CursorOcupado(bool Ocupado) override {
    TVisorGrabado::CursorOcupado(Ocupado);
    Cambios << Ocupado;
  }
  QList<bool> Cambios;
};

class LineasDeDocumento : public DriverFiscal {
protected:
  // A driver of the brand on a printer that accepts everything unless Rechaza says otherwise.
  void Conectar(M Marca, std::function<bool(const QByteArray& Trama)> Rechaza = {}) {
    TearDown();
    log.Limpiar();
    vista = TVisorCursores();
    FMarca = Marca;
    Preparar(Marca);
    driver->SetStatusDisplay(&vista);
    impresora->Responder([Marca, Rechaza](const QByteArray& Trama) {
      return Rechaza && Rechaza(Trama) ? RespuestaRechazo(Marca, Trama) : RespuestaAceptada(Marca, Trama);
    });
  }
  QList<Partes> Recibidas() const {
    QList<Partes> r;
    for (const QByteArray& t : impresora->Tramas()) r << PartesDe(FMarca, t);
    return r;
  }

  TVisorCursores vista;
  M FMarca = M::cfMarcaNinguna;
};

// Bytes written so a table reads them: "\x00\x10" needs its length.
inline QByteArray B(const char* Bytes, qsizetype Largo) { return QByteArray(Bytes, Largo); }

inline std::string Mostrar(const QList<Partes>& Frames) {
  std::string s;
  for (const Partes& p : Frames) {
    s += "[";
    for (const QByteArray& c : p) s += "<" + c.toHex(' ').toStdString() + ">";
    s += "]\n";
  }
  return s;
}

}  // namespace lineas_prueba
