#pragma once
// The LAN discovery of the master point of sale: every few seconds the company id is broadcast
// over UDP and the address of the machine that answers with that same id becomes the master.
//
// The thread never writes the program-wide master address itself: a new master (or an empty one
// after a socket error) is handed to its owner through AlCambiarMaestro, which the main window
// carries to its own thread. Every value it reads was copied when it was created.
//
// The peer is not authenticated: any host answering the company id is taken. The change is
// logged by the owner; a master entered by hand (PedidosEnLANManual) is never looked for.

#include "sync/servicios/uhiloservicio.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QVector>
#include <functional>

struct TParametrosDescubrimiento {
  QString IdEmpresa;                                      // sent, and what an answer must read
  bool Manual = false;                                    // the master is entered by hand: nothing is sent
  QString Direccion = QStringLiteral("255.255.255.255");  // numeric IPv4 the id is sent to
  int Puerto = 8000;
  QString MaestroActual;                                  // the master known when the thread starts
  int CadaMs = 5000;                                      // between passes
  int PausaMs = 100;                                      // between the send and the window
  int VentanaMs = 500;                                    // how long answers are waited for
};

// One datagram as it arrived: its sender and its bytes.
struct TDatagramaUDP {
  QString Direccion;
  int Puerto = 0;
  QByteArray Datos;
};

// What a pass does with a received datagram.
enum class TEleccionDatagrama {
  Propio,    // sent by this very socket (its own address and port): skipped, the window goes on
  Adoptar,   // the id, from an address other than the current master: it becomes the master
  Descartar  // read, and nothing changes (another id, empty, or the current master again)
};

// The bytes without leading and trailing blanks and control characters.
QByteArray RecortarRespuesta(const QByteArray& Datos);

// The fate of one datagram. DireccionesPropias are this machine's addresses, PuertoPropio the
// discovery socket's own port.
TEleccionDatagrama ElegirDatagrama(const TDatagramaUDP& Datagrama, const QString& IdEmpresa,
                                   const QString& MaestroActual, const QSet<QString>& DireccionesPropias,
                                   int PuertoPropio);

// The master a pass adopts from the datagrams in the order they arrived: the first datagram
// not of its own decides (only one is read per pass); empty when nothing changes.
QString ElegirMaestro(const QVector<TDatagramaUDP>& Datagramas, const QString& IdEmpresa,
                      const QString& MaestroActual, const QSet<QString>& DireccionesPropias, int PuertoPropio);

class TZeroConfig : public THiloServicio {
  Q_OBJECT
public:
  // Called from the thread with the new master's address; "" when a socket error cleared it.
  using TAlCambiarMaestro = std::function<void(const QString& Direccion)>;
  TZeroConfig(TParametrosDescubrimiento Parametros, TAlCambiarMaestro AlCambiarMaestro);

protected:
  void run() override;

private:
  // One broadcast and its window; false on a socket error (Error holds the reason).
  bool Pasada(int Socket, const QSet<QString>& Propias, int PuertoPropio, QString& Error);
  void Cambiar(const QString& Direccion);

  const TParametrosDescubrimiento m_p;
  const TAlCambiarMaestro m_alCambiar;
  QString m_maestro;  // what this thread last reported (or was given at start)
};
