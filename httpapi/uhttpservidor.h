#pragma once
// The embedded HTTP server: the listener TTCPHttpDaemon and one TTCPHttpThrd per accepted
// connection, over the program's TCP layer (platform/servidortcp.h). A connection reads each
// request (request line, header lines, body by Content-Length), hands it to the dispatcher and
// writes the reply: status line, the header block with the permissive cross-origin lines, body.
// HTTP/1.1 connections stay open (keep-alive) and pipelined requests are served in order.
//
// Bounds, each reply below carrying "Connection: close" and ending the connection:
// - the request line at most 8 KiB (414) and each header line at most 8 KiB (431), at most 100
//   header lines (431), a body at most 16 MiB (413, refused before any of it is read);
// - at most 256 connection threads: a new one beyond that closes the connection that has been
//   idle between requests the longest, or gets 503 when none is idle;
// - at most 32 of them from one caller address: the next one from it gets 503 at once, so a
//   few hosts cannot take the places of every other;
// - a request head must complete within 30 s of its first byte and a body within 120 s; a
//   kept-alive connection may stay silent 120 s between requests; a reply must be taken by the
//   client within 60 s, or the connection is dropped;
// - from three quarters of the connection bound on, those deadlines shrink (5 s silence, 5 s a
//   head, 10 s a body, 10 s a reply), and connections already past the short ones are closed
//   as new ones arrive: slow clients give way to prompt ones;
// - a Content-Length that is not a plain decimal number, or a Transfer-Encoding (no coding is
//   read), gets 400 or 501 and the connection ends: what follows the head is never taken for
//   the next request;
// - a request carrying this server's own loop mark (MarcaReenvioPropia, sent by its image
//   proxy) came back to it by some route and gets 508 unserved.
// The listener and every connection are owned by the daemon (not freed on their own):
// Esperar shuts every connection's socket and joins all threads within its bound, so nothing
// outlives the shared database connection that closes after the services stop.

#include "httpapi/uhttprutas.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TConexionTCP;
class TTCPHttpThrd;

// What the dispatcher is: (connection, method, URI, body text) -> status code; it leaves the
// body in ReplyBody and may add lines to ReplyHeaders. By default ProcesarSolicitudHTTP over the
// daemon's own route table.
using TDespachadorHttp =
    std::function<int(TTCPHttpThrd& Conexion, const QString& Metodo, const QString& URI, const QString& Cuerpo)>;

struct TLimitesHttp {
  int LineaMaxima = 8 * 1024;
  int CabecerasMaximas = 100;
  qint64 CuerpoMaximo = 16LL * 1024 * 1024;
  int ConexionesMaximas = 256;
  qint64 InactividadMs = 120000;  // silence allowed between requests
  qint64 CabeceraMs = 30000;      // a head, from its first byte
  qint64 CuerpoMs = 120000;       // a body, from the end of its head
  qint64 EnvioMs = 60000;         // a reply, from its first byte sent
  int ConexionesPorDireccion = 32;
  // From this share of ConexionesMaximas on (percent) the server is pressed and the short
  // deadlines below apply.
  int PorcentajeApuro = 75;
  qint64 InactividadApuradaMs = 5000;
  qint64 CabeceraApuradaMs = 5000;
  qint64 CuerpoApuradoMs = 10000;
  qint64 EnvioApuradoMs = 10000;
  int LingerMs = 10000;
  int ReintentoBindMs = 1000;
  int DespertarMs = 1000;         // the listener notices Terminate within this
};

// The header line by which the image proxy marks its fetches, and this run's mark (random, drawn
// once): a request that carries it was sent by this server itself.
inline constexpr char kCabeceraReenvio[] = "X-Mostrova-Reenvio";
QByteArray MarcaReenvioPropia();

// The header block's date: "Tue, 5 Mar 2024 14:03:07 -0300", English under any locale.
QString FechaCabeceraHttp(const QDateTime& Momento);
// The reason phrase of a status code ("OK", "Not Found"); "Status" for codes it does not know.
QByteArray FraseEstadoHttp(int Codigo);
// A body turned into text: split into lines at CR, LF or CR LF, each followed by CR LF.
QString TextoConCRLF(const QByteArray& Cuerpo);

class TTCPHttpDaemon : public QThread {
public:
  TTCPHttpDaemon(const QString& StaticFolder, const QString& Direccion = QStringLiteral("0.0.0.0"), int Puerto = 8000,
                 TLimitesHttp Limites = {}, TDespachadorHttp Despachador = {});
  // Terminates and waits (without a bound) for whatever still runs.
  ~TTCPHttpDaemon() override;

  std::atomic<bool> Listening{false};
  const QString StaticFolder;

  // Asks the listener to stop accepting; it closes its socket within DespertarMs.
  void Terminate();
  // Whether Terminate was called: a connection waiting on the main thread gives up then.
  bool Deteniendo() const { return m_terminado.load(); }
  // Terminate, then shuts every connection's socket and joins every thread; true when all
  // ended within Milisegundos.
  bool Esperar(int Milisegundos);
  // The port the listener bound (0 until it did).
  int PuertoEscuchado() const { return m_puertoReal.load(); }
  // Connection threads that have not ended.
  int ConexionesVivas() const;
  // Whether the connections are near their bound, so the short deadlines apply.
  bool Apurado() const;
  const TLimitesHttp& Limites() const { return m_limites; }
  const TDespachadorHttp& Despachador() const { return m_despachador; }
  // The handlers this server answers with (unused when it was given a dispatcher of its own).
  TRutasHttp& Rutas() { return m_rutas; }

protected:
  void run() override;

private:
  friend class TTCPHttpThrd;
  void Admitir(int Descriptor);
  void RecogerTerminadas();
  // While pressed, closes the connections that passed the short deadline of what they do.
  void CerrarVencidas();

  const QString m_direccion;
  const int m_puerto;
  const TLimitesHttp m_limites;
  TRutasHttp m_rutas;
  const TDespachadorHttp m_despachador;
  std::atomic<bool> m_terminado{false};
  std::atomic<int> m_puertoReal{0};
  std::atomic<int> m_activas{0};  // connections admitted whose loop has not ended
  mutable QMutex m_mutex;  // guards m_conexiones
  std::vector<std::unique_ptr<TTCPHttpThrd>> m_conexiones;
};

class TTCPHttpThrd : public QThread {
public:
  // A connection of the daemon over an accepted socket. Started by the daemon.
  TTCPHttpThrd(int Descriptor, TTCPHttpDaemon* Daemon);
  // A connection object without a socket, for calling the dispatcher's pieces directly (tests):
  // its addresses read as given.
  explicit TTCPHttpThrd(const QString& StaticFolder, const QString& DireccionLocal = QStringLiteral("127.0.0.1"),
                        const QString& DireccionRemota = QStringLiteral("127.0.0.1"));
  ~TTCPHttpThrd() override;

  std::unique_ptr<TConexionTCP> ClientSocket;
  QStringList ReplyHeaders;    // lines the dispatcher adds before the fixed ones
  QStringList RequestHeaders;  // each as received, in arrival order
  QByteArray RequestBody;
  QByteArray ReplyBody;
  const QString StaticFolder;

  // The numeric addresses of this computer's end and the client's ("" when unreadable).
  QString DireccionLocal() const;
  QString DireccionRemota() const;
  // Whether the server is stopping (calls waiting on the main thread give up).
  bool Deteniendo() const { return m_daemon && m_daemon->Deteniendo(); }
  // The hand-over calls of this connection's requests, given up when the server stops.
  TEntregaHttp Entrega() const {
    return TEntregaHttp([this] { return Deteniendo(); });
  }

  // Shuts the socket (another thread may call it); the request loop ends.
  void Cerrar();
  // What the connection is doing, and since when (steady ms).
  enum class TFase { Inactiva, Cabecera, Cuerpo, Despacho, Envio };
  // Whether the connection waits for the first byte of a request; since when (-1 when not).
  qint64 InactivaDesde() const { return m_fase.load() == TFase::Inactiva ? m_faseDesde.load() : -1; }
  TFase Fase() const { return m_fase.load(); }
  qint64 FaseDesde() const { return m_faseDesde.load(); }
  bool Expulsada() const { return m_expulsada.load(); }
  void Expulsar();

protected:
  void run() override;

private:
  friend class TTCPHttpDaemon;
  // One request; false when the connection is to end.
  bool AtenderSolicitud();
  // Sends a bounds refusal with "Connection: close".
  void Rechazar(int Codigo);
  void EntrarEn(TFase Fase);
  // NormalMs, or ApuradoMs when the server is pressed.
  qint64 PlazoMs(qint64 NormalMs, qint64 ApuradoMs) const;

  TTCPHttpDaemon* m_daemon = nullptr;
  QString m_dirLocal;
  QString m_dirRemota;
  std::atomic<TFase> m_fase{TFase::Despacho};
  std::atomic<qint64> m_faseDesde{0};
  bool m_contada = false;  // counted in the daemon's m_activas
  std::atomic<bool> m_expulsada{false};
};
