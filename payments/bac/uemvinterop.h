#pragma once
// The BAC card terminal is driven by its own EMV program, started once per transaction with one
// argument ("transactionType:SALE;terminalId:T1;totalAmount:250.75;invoice:00140509") and read
// back from the JSON object it writes on its standard output. TEMVInteropReal is that bridge;
// it raises (Excepcion) on every failure, so the caller decides what the cashier sees:
//   "Executable not found: <path>"        the program is not there (on creation)
//   "Process could not be started: ..."   the system refused to start it
//   "Process exited with status: <n>"     it ended with another status than 0
//   "Process crashed"                     it ended on a signal
//   "Invalid JSON response"               its output is not one JSON object
// The run blocks the calling thread until the program ends: the terminal has the customer's card
// meanwhile, and nothing here stops it.

#include "settings/uproveedorespago.h"

#include <QDateTime>
#include <QString>

class TEMVInteropReal : public TEMVInterop {
public:
  explicit TEMVInteropReal(const QString& Ruta);

  const QString& Ruta() const { return m_ruta; }

  // Runs the program with the one argument (no shell between), standard error merged into its
  // output; the whole output as text once it ended with status 0.
  QString Ejecutar(const QString& Argumento) const;
  // The answer read into the result record; the raw text is kept as it came.
  static TRespuestaEMV ProcesarRespuesta(const QString& Salida);
  TRespuestaEMV EjecutarTransaccion(const QString& Tipo, const QString& Terminal, const QString& Importe,
                                    const QString& Factura) override;

  static QString Argumento(const QString& Tipo, const QString& Terminal, const QString& Importe,
                           const QString& Factura);

private:
  QString m_ruta;
};

// The amount as the program takes it: the shortest text that reads back as the same number, with
// a point and no exponent ("1500", "12.5", "250.75").
QString TextoImporteEMV(double Importe);
// The invoice of a transaction started at Momento: "00" and its hours, minutes and seconds.
QString FacturaEMV(const QDateTime& Momento);

// Installs the bridge as the providers' CrearEMVInterop (every other member kept).
void InstalarEMVInteropBAC();
