#pragma once
// The SiTef card client: the network's library (CliSiTef32I.dll), loaded at run time from the
// program's folder, drives the whole payment with the PIN pad and the SiTef server. The program
// starts a function, then answers each step the library asks for (a text to show, a question, a
// menu, a receipt, a value) through one event, OnCliSiTef, which the PIN-pad wait window answers.
//
// The library is reached through ILibreriaCliSiTef: the nine calls the program makes and the
// lookup of the names it exports. The program's loader opens the file with QLibrary; the library
// exists only for Windows, so on this platform it does not load, the connector keeps its load
// error and every operation raises its function's not-available error. Tests install a scripted
// library through InstalarCargadorCliSiTef.
//
// Main thread only: the library blocks the caller on each call, and the dialogue loop lets the
// window system run between its steps.

#include "settings/uproveedorespago.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// A transaction the library reports as left incomplete: what undoing it needs.
struct TTransactionRec {
  QString Cupon;        // coupon number
  QString FechaFiscal;  // yyyymmdd
  QString HoraFiscal;   // hhmmss
};

// The library's nine calls and its exported names. Texts travel as single-byte strings; an absent
// text is an empty one.
class ILibreriaCliSiTef {
public:
  virtual ~ILibreriaCliSiTef() = default;
  // Whether the library exports that function.
  virtual bool Exporta(const QString& Nombre) const = 0;

  virtual int ConfiguraIntSiTefInterativoEx(const QString& Servidor, const QString& Comercio, const QString& Terminal,
                                            int Reservado, const QString& Parametros) = 0;
  virtual int IniciaFuncaoSiTefInterativo(int Funcion, const QString& Importe, const QString& Cupon,
                                          const QString& Fecha, const QString& Hora, const QString& Operador,
                                          const QString& Parametros) = 0;
  // Buffer: in, the answer to the previous step; out, the step's message.
  virtual int ContinuaFuncaoSiTefInterativo(int& Comando, int& TipoCampo, short& Minimo, short& Maximo, QString& Buffer,
                                            int Tamano, int Continua) = 0;
  virtual void FinalizaFuncaoSiTefInterativo(int Confirma, const QString& Cupon, const QString& Fecha,
                                             const QString& Hora, const QString& Parametros) = 0;
  virtual int ImprimePOS(const QString& Texto, const QString& Texto2) = 0;
  virtual int EnviaInformacoesSiTef(const QString& Texto, const QString& Texto2) = 0;
  virtual int VerificaPresencaPinPad() = 0;
  virtual int EscreveMensagemPinPad(const QString& Texto) = 0;
  virtual int EscreveMensagemPermanentePinPad(const QString& Texto) = 0;
};

// Opens the library at Ruta (the file exists); nullptr when it cannot be loaded.
using TCargadorCliSiTef = std::function<std::unique_ptr<ILibreriaCliSiTef>(const QString& Ruta)>;
// Replaces the loader (tests); empty restores the program's (QLibrary).
void InstalarCargadorCliSiTef(TCargadorCliSiTef Cargador);
// The program's loader: the file through QLibrary, its functions resolved by name.
std::unique_ptr<ILibreriaCliSiTef> CargarLibreriaCliSiTefNativa(const QString& Ruta);

// The library's file name, in the program's folder.
inline const QString kLibreriaCliSiTef = QStringLiteral("CliSiTef32I.dll");
// The functions looked up when the library loads (the nine the program calls among them), in the
// library's order.
const QStringList& FuncionesCliSiTef();

// The continue codes of a step.
inline constexpr int kCliSiTefContinuar = 10000;  // start and steps: the dialogue goes on
inline constexpr int kCliSiTefInterrumpir = -1;   // the answer that ends the dialogue
// The message buffer handed to each step.
inline constexpr int kCliSiTefTamanoBuffer = 20001;
// The pause between two steps of the dialogue.
inline constexpr int kCliSiTefPausaPasoMs = 10;

// One step of the dialogue: the command, the field type, the lengths, the library's message; the
// handler sets the answer and may change the continue flag (-1 ends the dialogue).
using TEventoCliSiTef = std::function<void(int Comando, int TipoCampo, short Minimo, short Maximo,
                                           const QString& Mensaje, QString& Respuesta, int& Continua)>;

class TCliSiTefConnectorReal;

class TPinPadReal : public TPinPad {
public:
  explicit TPinPadReal(TCliSiTefConnectorReal& Conector) : m_conector(Conector) {}
  // The library's presence check: 1 present, 0 absent (both kept as the connector's present
  // flag); any other answer raises "PinPad.IsPresent err[<value>]", and a missing function its
  // not-available error.
  bool VerificarPresencia();
  // The same as the settings window and the payment window ask it: an error is logged and counts
  // as no PIN pad.
  bool IsPresent() override;
  // Writes on the PIN pad's display, to stay (Permanente) or until the next text.
  int EscribirMensaje(const QString& Texto, bool Permanente);

private:
  TCliSiTefConnectorReal& m_conector;
};

class TBarcode {
public:
  explicit TBarcode(TCliSiTefConnectorReal& Conector) : Conector(Conector) {}
  TCliSiTefConnectorReal& Conector;
};

class TCliSiTefConnectorReal : public TCliSiTefConnector {
public:
  // Loads the library from Carpeta (a trailing separator is added). A failure raises nothing: it
  // is kept in ErrorCarga and shows up as the operations' not-available errors.
  explicit TCliSiTefConnectorReal(const QString& Carpeta);
  ~TCliSiTefConnectorReal() override;
  TCliSiTefConnectorReal(const TCliSiTefConnectorReal&) = delete;
  TCliSiTefConnectorReal& operator=(const TCliSiTefConnectorReal&) = delete;

  TPinPad* PinPad() override { return &m_pinPad; }
  TPinPadReal& PinPadReal() { return m_pinPad; }
  TBarcode& Barcode() { return m_barcode; }

  // Unloads any library and loads the one at RutaLibreria again.
  void CargarLibreria();
  bool Cargada() const { return m_libreria != nullptr; }

  int ConfiguraIntSiTefInterativoEx(const QString& Servidor, const QString& Comercio, const QString& Terminal,
                                    const QString& Parametros);
  // Starts a function; a start that asks to continue runs the dialogue, whose final code is the
  // result. Raises "Evento OnCliSiTef NO implementado" without a handler.
  int IniciaFuncaoSiTefInterativo(int Funcion, const QString& Importe, const QString& Cupon, const QString& Fecha,
                                  const QString& Hora, const QString& Operador, const QString& Parametros);
  // Confirms (1) or undoes (0) the transaction of that coupon; a confirmation tells the printer
  // "Aprobado" first.
  void FinalizaFuncaoSiTefInterativo(int Confirma, const QString& Cupon, const QString& Fecha, const QString& Hora,
                                     const QString& Parametros);
  int ImprimePOS(const QString& Texto, const QString& Texto2);
  int EnviaInformacoesSiTef(const QString& Texto, const QString& Texto2);
  // The mall's sales report as the sale's closing hands it over: a library that cannot take it
  // answers -1 and the reason is logged.
  int EnviaInformacoesSiTef(const QString& Texto) override;

  QString CarpetaLibreria;  // with its trailing separator
  QString RutaLibreria;     // CarpetaLibreria + "CliSiTef32I.dll"
  QString ErrorCarga;       // empty, "No existe la libreria en " + path or "No se puede cargar la libreria " + path
  QStringList Disponibles;  // the functions found, sorted
  QStringList Faltantes;    // the functions not found, sorted
  TEventoCliSiTef OnCliSiTef;
  bool PinPadPresente = false;  // the last presence check's answer

private:
  friend class TPinPadReal;
  // The library when that function exists; otherwise raises its not-available error.
  ILibreriaCliSiTef& Funcion(const QString& Nombre);
  int Dialogo();

  std::unique_ptr<ILibreriaCliSiTef> m_libreria;
  TPinPadReal m_pinPad;
  TBarcode m_barcode;
};

// The service the main window starts and stops (its registry entry is installed by the start-up):
// the program-wide connector on the program's folder, configured with the server, store, terminal
// and parameters given, and published once configured.
//   Iniciar: raises "No existe la libreria: " + path when the file is missing; otherwise the
//            configuration's result (0: configured, the PIN pad greeted with MensajePermanente
//            when present, the connector published).
//   Detener: the connector freed and none published.
//   Activo:  a connector is published.   Listo: its PIN pad answers (an error counts as not).
int IniciarServicioCliSiTef(const QString& Servidor, const QString& Comercio, const QString& Terminal,
                            const QString& Parametros, const QString& MensajePermanente);
void DetenerServicioCliSiTef();
bool ServicioCliSiTefActivo();
bool ServicioCliSiTefListo();
