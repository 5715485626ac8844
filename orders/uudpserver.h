#pragma once
// The LAN discovery answer of a point of sale that takes LAN orders itself (the master, or a
// standalone station): the waiters' app, kitchen displays and the shop's other terminals send a
// small UDP datagram to port 8000 and are told who answers (company, point of sale) and, to a
// kitchen display, where the HTTP API is.
//
// TServidorDescubrimientoLAN is a thread with its own event loop that owns the socket; every
// datagram is read and answered on that thread, one at a time. It answers from the copy of its
// parameters it was created with (a settings change restarts it), and touches no window, no
// database and no program-wide value.
//
// The answer carries no secret and proves nothing: any device that asks is told who this is.

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QThread>
#include <QVariantMap>
#include <atomic>
#include <optional>

class QNetworkDatagram;
class QUdpSocket;

struct TParametrosServidorDescubrimiento {
  QString Direccion = QStringLiteral("0.0.0.0");  // numeric IPv4 to listen on; "0.0.0.0" every address
  int Puerto = 8000;
  QString IdEmpresa;  // the logged-in account's company id
  int IdPV = 0;       // this point of sale's number
  QString NombrePV;   // and its name
  QString ModoKVS;    // "server": this station is the kitchen displays' server

  // From the service's parameters ("Direccion", "Puerto", "idEmpresa", "idPV", "nombrePV",
  // "ModoKVS"); a missing one keeps its default.
  static TParametrosServidorDescubrimiento DesdeMapa(const QVariantMap& Parametros);
};

// The three answers, each one datagram's bytes (compact JSON, members in this order).
// {"idEmpresa":…,"idPV":…,"nombrePV":…}; texts escaped as JSON texts.
QByteArray RespuestaCortaDescubrimiento(const TParametrosServidorDescubrimiento& P);
// {"serverType":"KVS","serverActive":true,"idEmpresa":…,"idPV":…,"nombrePV":…,"timestamp":…}
QByteArray RespuestaVerificacionKVS(const TParametrosServidorDescubrimiento& P, qint64 Timestamp);
// {"serverType":"KVS","version":"1.0","idEmpresa":…,"idPV":…,"nombrePV":…,"apiUrl":…}
QByteArray RespuestaDescubrimientoKVS(const TParametrosServidorDescubrimiento& P, const QString& ApiUrl);

// The answer to one datagram's bytes, nullopt for none:
//   "TavolIX" (the waiters' app): the short answer;
//   "KVS_SERVER_CHECK": the server check answer under ModoKVS exactly "server", else none;
//   this company's id once trimmed of blanks and control characters (the terminals' discovery):
//     the bare company id;
//   a text starting with "{": with "type" "KVS_DISCOVERY", the discovery answer when ModoKVS is
//     "server" and its "idEmpresa" is this company's, else none; with no "type", another one, or
//     a text that is not a JSON object: the short answer;
//   anything else, the empty datagram too: the short answer.
// DireccionLocal is the address the datagram reached (apiUrl); Timestamp the check's stamp.
std::optional<QByteArray> RespuestaDatagramaDescubrimiento(const QByteArray& Datos,
                                                           const TParametrosServidorDescubrimiento& P,
                                                           const QString& DireccionLocal, qint64 Timestamp);

// The local clock read as if it were UTC, in whole seconds since 1970 times 1000 (clock seam).
qint64 MarcaDeTiempoDescubrimiento();

// The address of this computer a datagram reached: its destination when that is one of this
// computer's addresses (any 127.x.x.x included); for a broadcast (or no destination known), the
// IPv4 address of the receiving interface on the sender's network, else that interface's first
// IPv4 address; empty when none is known.
QString DireccionReceptora(const QHostAddress& Destino, int IndiceInterfaz, const QHostAddress& Remitente);

class TServidorDescubrimientoLAN : public QThread {
  Q_OBJECT
public:
  enum class TEstado { Abriendo, Escuchando, Fallo, Terminado };

  explicit TServidorDescubrimientoLAN(TParametrosServidorDescubrimiento Parametros, QObject* parent = nullptr);
  // Asks the loop to end and joins it.
  ~TServidorDescubrimientoLAN() override;

  // Asks the event loop to end (before it started too); never blocks.
  void Detener();

  TEstado Estado() const { return m_estado.load(); }
  // The port the socket took (the given one, or the system's choice for 0); 0 until bound.
  int PuertoEscuchado() const { return m_puerto.load(); }
  const TParametrosServidorDescubrimiento& Parametros() const { return m_p; }

protected:
  // Binds the socket, answers datagrams until Detener. A port that cannot be opened is logged and
  // the thread ends (Estado Fallo).
  void run() override;

private:
  // Reads and answers every pending datagram.
  void UDPServerUDPRead(QUdpSocket& Socket);
  void Responder(QUdpSocket& Socket, const QNetworkDatagram& Datagrama);

  const TParametrosServidorDescubrimiento m_p;
  std::atomic<TEstado> m_estado{TEstado::Abriendo};
  std::atomic<int> m_puerto{0};
  std::atomic<bool> m_detener{false};
};
