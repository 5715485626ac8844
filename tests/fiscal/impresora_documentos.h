#pragma once
// A printer of each fiscal brand for the tests of documents with a customer block: a scripted
// printer (impresora_guionada.h) whose script answers the driver's start-up (status, model,
// taxpayer), its number queries with fixed numbers, and accepts every other command unless the
// test refuses it. Each frame is kept. The tests compare what the driver sent as the
// command and its fields, split out of each frame.

#include "fiscal/LazCF.h"
#include "tests/fiscal/driver_prueba.h"
#include "tests/fiscal/impresora_guionada.h"

#include <QByteArray>
#include <QList>
#include <QSet>

#include <functional>
#include <memory>
#include <mutex>

namespace impresora_documentos {

using M = TLazCFMarca;
using TPartes = QList<QByteArray>;

// What the printer is and how it answers.
struct TOpciones {
  // The Epson registration number: its first three characters name the model ("PEL" TM-U220AF,
  // "PEO" TM-U220AFII, "PEG" LX-300F, "PEI" LX-300F+, "PEC" TM-2000AF+).
  QByteArray RegistroEpson = "PEC0012345";
  // The Hasar initial-data text that names the model, and the registration number ("HHD..." is a
  // PR4F).
  QByteArray ModeloHasar = "HASAR SMH/P-330F v2.01";
  QByteArray RegistroHasar = "ABC1234567";
  // Commands (the first part of a frame, see Partes) that the printer refuses.
  QSet<QByteArray> Rechazados = {};
  // The printer status word of every Epson and Hasar answer ("0020": little paper).
  QByteArray EstadoImpresora = "0000";
};

// The numbers the printer reports: Epson counter field i holds 100 + i; the second generation
// answers 1000 + the document code; Hasar 203 (field 3) and 205 (field 5); Bematech 1234;
// Bixolon 41 and 61, reported plus one; Fiscat 77, and 88 as the first field of its close.
inline int NumeroEpson(int Campo) { return 100 + Campo; }
inline int NumeroEpson2G(int Codigo) { return 1000 + Codigo; }

// The command, then each field, of a frame: for Epson (both generations) and Hasar the command
// bytes and the fields (escapes left as they travel), for Bematech and Bixolon the command text
// (without the FS Bematech puts in front), for Fiscat the code and each field.
TPartes Partes(M Marca, const QByteArray& Trama);

class TImpresoraDocumentos {
public:
  TImpresoraDocumentos(M Marca, TOpciones Opciones);
  ~TImpresoraDocumentos();
  TImpresoraDocumentos(const TImpresoraDocumentos&) = delete;
  TImpresoraDocumentos& operator=(const TImpresoraDocumentos&) = delete;

  bool Valida() const { return FImpresora.Valida(); }
  QString Puerto() const { return FImpresora.Puerto(); }
  QList<QByteArray> Tramas() const { return FImpresora.Tramas(); }
  void Rechazar(const QByteArray& Comando);
  void Aceptar(const QByteArray& Comando);

private:
  QByteArray Respuesta(const QByteArray& Trama);

  M FMarca;
  mutable std::mutex FLock;
  TOpciones FOpciones;
  // Last, so that its thread, which answers through Respuesta, stops before the rest goes.
  TImpresoraGuionada FImpresora;
};

// A visor that also notes how many frames the printer had received when each text was shown, so
// that a test tells the frames of the operation from those of the start-up it runs first.
class TVisorConTramas : public TVisorGrabado {
public:
  void MostrarTexto(const QString& Texto) override {
    Cuentas << (Contar ? Contar() : 0);
    TVisorGrabado::MostrarTexto(Texto);
  }
  std::function<int()> Contar;
  QList<int> Cuentas;
};

// A driver of one brand on that printer.
struct TBancoDocumento {
  TBancoDocumento(M Marca, TOpciones Opciones = {});
  ~TBancoDocumento();

  // The frames sent from the moment the visor showed Texto, split into their parts.
  QList<TPartes> Desde(const QString& Texto) const;
  // Every frame's command (the first part).
  QList<QByteArray> Comandos() const;

  M Marca;
  TLineasFiscalesEnMemoria Log;
  TVisorConTramas Visor;
  std::unique_ptr<TImpresoraDocumentos> Impresora;
  std::unique_ptr<TLazCFComponente> Driver;
};

// The exception text of an operation; empty when it raised none.
QString TextoDeExcepcion(const std::function<void()>& Operacion);

// Readable parts for a failing comparison.
std::string Mostrar(const QList<TPartes>& Tramas);

}  // namespace impresora_documentos
