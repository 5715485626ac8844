#pragma once
// The cash machine of pagos-local: a stand-in of a Cashlogy machine on a TCP port of 127.0.0.x,
// speaking its "#"-delimited texts. Its demo answers every command the program sends:
//   "#I#", "#E#"                        "#0#"
//   "#Y2#"                              "#0#" + the notes' levels + "#" + the coins' levels + "#"
//                                       (value in hundredths ":" count, pairs joined by ";")
//   "#C#ref#pos#cents#0#0#0#1#0#1#0#0#" the customer feeds the amount rounded up to the next 100.00
//                                       and the machine pays the change: "#0#ref#in#out#" (cents)
//   "#P#cents#0#0#0#"                   "#0#cents#0#"
//   anything else                       "#ER#"
// A command has no terminator: its fields are counted ("#C#" takes 13 "#", "#P#" 6, the others 2).
//
//   TCashlogyLocal maquina;
//   maquina.Iniciar();                  // port 8092 when free, else a free one; returns it
//   maquina.Encolar({.Texto = "#WR:LEVEL#150000#1500#"});   // the next command's answer
//   maquina.Comandos();                 // every command as it arrived
//
// Test controls are thread-safe and may be called while it serves.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// One scripted answer, for the next command whatever it is.
struct TRespuestaCashlogyLocal {
  QByteArray Texto;     // sent as it stands
  bool Partir = false;  // in two pieces PausaPartesMs apart, cut inside an item (not after a "#")
  bool Callar = false;  // nothing is sent; the connection stays open
  bool Cerrar = false;  // the connection is closed without a byte
};

class TCashlogyLocal {
public:
  static constexpr int kPuertoPreferido = 8092;

  TCashlogyLocal();
  ~TCashlogyLocal();
  TCashlogyLocal(const TCashlogyLocal&) = delete;
  TCashlogyLocal& operator=(const TCashlogyLocal&) = delete;

  // Listens on ip (an address of 127.0.0.0/8, which it must be). kPuertoPreferido (the default)
  // takes a free port when it is busy; 0 takes a free one; any other port must be free. Returns
  // the port; raises Excepcion when it cannot listen.
  int Iniciar(int puerto = kPuertoPreferido, const QString& ip = QStringLiteral("127.0.0.1"));
  // Stops serving, closes every connection and waits for its threads. Safe to call twice.
  void Detener();

  int Puerto() const;
  QString Ip() const;
  QString Direccion() const;  // "<ip>:<port>"

  // The real milliseconds between the two pieces of a split answer (50).
  void EstablecerPausaPartes(int Milisegundos);
  // Every answer from now on, the demo's too, in two pieces (as a slow machine sends them).
  void PartirSiempre(bool Partir);
  // Queues answers for the next commands, in order, before the demo answers.
  void Encolar(const TRespuestaCashlogyLocal& respuesta, int veces = 1);
  void Limpiar();

  QList<QByteArray> Comandos() const;
  // Connections accepted so far.
  int Conexiones() const;
  // Waits up to plazoMs of real time until `cantidad` commands have been answered (or silenced).
  bool EsperarComandos(int cantidad, int plazoMs) const;
  // One line per command: the command and what was done, for the program's output.
  QStringList Registro() const;

  struct TEstado;

private:
  std::shared_ptr<TEstado> m_estado;
};
