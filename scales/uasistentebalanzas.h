#pragma once
// What the scale set-up assistant tries on a scale, without any window: the models it offers and
// what each allows, the handshake each speaks, one weight read from a serial scale and the hello
// over a serial line or TCP. Nothing here raises or stores anything: every outcome is a result
// and a text for the operator. Runs on the main thread and blocks it while it waits; the window
// repaints through Repintar between reads.

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

class TClienteTCP;
class TPuertoSerie;

struct TBalanzaItem {
  QString Marca;
  QString Modelo;
  bool PermiteCOM = false;           // serial connection offered for the product upload
  bool PermitePLU = false;           // product upload offered
  bool PermiteLineaDeCajas = false;  // weight reading at the checkout offered
  bool PermiteLAN = false;           // network connection offered for the product upload
};

// The handshake of a model: the line speed and the letter of the hello ("S" for Systel).
struct TSaludoBalanza {
  int Velocidad = 9600;
  QChar Letra;
};
// The Systel scale number the hello carries (its first byte, 0x14).
inline constexpr int kNumeroEquipoSystel = 20;

// The read windows of the tests, in milliseconds; the defaults are the scales' own.
struct TTiemposAsistente {
  int LecturaPeso = 550;       // one weight line or one answer up to ETX
  int RespuestaSaludo = 2000;  // the Kretz hello's 11 bytes over a serial line
  int PiezaSerie = 250;        // one piece of a Systel serial reply
  int PiezaTCP = 1000;         // one piece of a TCP reply
  int ConexionTCP = 4000;      // the TCP hello's connect
  static TTiemposAsistente Cortos();  // a few tens of milliseconds each, for tests
};

class TAsistenteBalanzas {
public:
  TAsistenteBalanzas();

  // The eight models in the order the assistant shows them.
  void CargarModelos();
  std::vector<TBalanzaItem> ListaModelos;

  // The picture and the manual page of a model: maker and model, blanks removed, upper case;
  // the manual's followed by "MANUAL".
  static QString RecursoImagen(const TBalanzaItem& Item);
  static QString RecursoManual(const TBalanzaItem& Item);

  // By maker and model: Kretz "Aura Eco" H and "Novel Eco 2" J at 9600, "Report NX" C and
  // "Report TV" D at 115200, any Systel S at 115200. Another Kretz model (the Elite, which is
  // never asked for a hello) gets F at 9600.
  static TSaludoBalanza SaludoBalanza(const QString& Marca, const QString& Modelo);

  // One weight from the scale on that serial port (9600 8N1): up to 11 lines of its continuous
  // output, then up to 6 answers on demand ("P" CR to a Kretz, ENQ to a Systel, in grams).
  // Modo tells which of them gave it. -1 when nothing could be read (the port does not open:
  // Modo empty; a failure on the way: Modo "Revise el puerto este configurado a 9600 en la
  // balanza."); a Systel that answers no number stays at -1.
  double LeerPesoEnBalanza(const QString& Puerto, const QString& Marca, QString& Modo);

  // The hello on a serial port or to a network address (the Kretz port of PuertosBalanza(), the
  // Systel port for a Systel). True when the scale answered it; otherwise Detalle says what to
  // try. Every frame sent and every reply goes to the log.
  bool ProbarBalanzaEnCOM(const QString& Puerto, const QString& Marca, const QString& Modelo, QString& Detalle);
  bool ProbarBalanzaEnTCP(const QString& Direccion, const QString& Marca, const QString& Modelo, QString& Detalle);

  // A reply collected in pieces of up to PiezaTCP / PiezaSerie ms until a piece brings nothing.
  QByteArray EsperarRespuestaTCP(TClienteTCP& Socket) const;
  QByteArray EsperarRespuestaSerial(TPuertoSerie& Puerto) const;

  // Called between reads so that the window can repaint (no event processing beyond that).
  std::function<void()> Repintar;
  TTiemposAsistente Tiempos;

private:
  void Repinta() const {
    if (Repintar) Repintar();
  }
};

// The caption texts of the assistant's tests, by their outcome.
QString TextoLeyendoPuerto(const QString& Puerto);
// -1 (or any reading below 0): no values; 0: a device but no weight; above 0: the weight
// "0.0000" and the mode.
QString TextoResultadoPeso(double Peso, const QString& Modo);
QString TextoEnviandoInformacion(const QString& Destino);
QString TextoResultadoCOM(bool Correcto, const QString& Detalle);
QString TextoResultadoLAN(bool Correcto, const QString& Detalle);
