#pragma once
// The HTTP server of the point of sale running for a test: a real TTCPHttpDaemon on 127.0.0.1
// (or another loopback address) and a free port, a small htdocs folder, and a raw client that
// sends bytes as given and reads the reply bytes, for the protocol's corner cases.

#include "httpapi/uhttpservidor.h"
#include "tests/support/espera_prueba.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QTemporaryDir;

// A raw TCP client on loopback.
class TClienteCrudo {
public:
  // Connects at once; Conectado() tells whether it did.
  TClienteCrudo(const QString& Direccion, int Puerto);
  // From the loopback address Origen (127.0.0.x), so the server sees another caller; a
  // Recepcion above 0 shrinks the receive buffer, so a client that does not read stalls the
  // server's send soon.
  TClienteCrudo(const QString& Direccion, int Puerto, const QString& Origen, int Recepcion = 0);
  ~TClienteCrudo();
  bool Conectado() const { return m_fd >= 0; }
  bool Enviar(const QByteArray& Datos);
  // Reads until Cantidad bytes are held or the time is up; what was read.
  QByteArray LeerBytes(int Cantidad, int Ms = 5000);
  // Reads one reply: head to the blank line, then the Content-length's bytes (replies without a
  // header block end with the connection or the time). Empty when nothing came.
  QByteArray LeerRespuesta(int Ms = 5000);
  // Reads until the peer closes or the time is up; true when it closed.
  bool EsperarCierre(int Ms = 5000, QByteArray* Resto = nullptr);
  void Cerrar();

private:
  int m_fd = -1;
  QByteArray m_pendiente;
};

// The head of a reply (before the blank line) and its body.
struct TRespuestaCruda {
  QByteArray LineaEstado;
  QList<QByteArray> Cabeceras;
  QByteArray Cuerpo;
  static TRespuestaCruda Leer(const QByteArray& Bytes);
  QByteArray Cabecera(const QByteArray& Nombre) const;  // first, name compared ignoring case
  int Codigo() const;
};

class TServidorApiPrueba {
public:
  // A server over htdocs (a temporary folder when empty) with the given bounds and dispatcher
  // (ProcesarSolicitudHTTP when empty).
  explicit TServidorApiPrueba(TLimitesHttp Limites = {}, TDespachadorHttp Despachador = {}, const QString& Htdocs = {},
                              const QString& Direccion = QStringLiteral("127.0.0.1"));
  ~TServidorApiPrueba();
  // Starts and waits until it listens; the port.
  int Iniciar();
  TTCPHttpDaemon& Daemon() { return *m_daemon; }
  int Puerto() const { return m_puerto; }
  QString Htdocs() const { return m_htdocs; }
  QString Url(const QString& Ruta) const;
  // Writes a file under htdocs (folders created).
  void EscribirArchivo(const QString& Ruta, const QByteArray& Contenido) const;
  std::unique_ptr<TClienteCrudo> Cliente() const;

private:
  std::unique_ptr<QTemporaryDir> m_dir;
  QString m_htdocs;
  QString m_direccion;
  std::unique_ptr<TTCPHttpDaemon> m_daemon;
  int m_puerto = 0;
};

#include "platform/httpcliente.h"
#include "tests/support/entorno.h"

// A request made on another thread while this one pumps its events, so that the routes that hand
// work over to the main thread are served meanwhile; its reply. The check fails when the reply
// took longer than Ms (the request is still waited for).
TRespuestaHttp EnOtroHilo(const std::function<TRespuestaHttp()>& Peticion, int Ms = 60000);
// A POST of a JSON body to the server through the project's HTTP client, with extra header
// lines, made on another thread as EnOtroHilo does.
TRespuestaHttp Enviar(const TServidorApiPrueba& Servidor, const QString& Ruta, const QByteArray& Cuerpo,
                      const TCabecerasHttp& Cabeceras = {}, int Ms = 60000);

// A body as a reply may echo it: without the pairing code of the seeded waiter or the LAN code,
// which never go back in a reply.
inline QByteArray SinCodigo(QByteArray Cuerpo) {
  return Cuerpo.replace(",\"param_codigo\":\"4821\"", "").replace(",\"param_codigo\":\"9135\"", "");
}

// A real encrypted database with the tables the server's own routes read (devices, waiters,
// operators, orders), the base routes installed, and the server running over it on 127.0.0.1.
class EntornoApi : public EntornoDatos {
protected:
  void SetUp() override;
  void TearDown() override;
  // GET or POST through the project's HTTP client, with extra header lines.
  TRespuestaHttp Get(const QString& Ruta, const TCabecerasHttp& Cabeceras = {});
  TRespuestaHttp Post(const QString& Ruta, const QByteArray& Cuerpo, const TCabecerasHttp& Cabeceras = {});
  // The POST from another thread (the free Enviar over this server), with the given header lines
  // or, without them, CabecerasEnvio.
  TRespuestaHttp Enviar(const QString& Ruta, const QByteArray& Cuerpo) { return Enviar(Ruta, Cuerpo, CabecerasEnvio); }
  TRespuestaHttp Enviar(const QString& Ruta, const QByteArray& Cuerpo, const TCabecerasHttp& Cabeceras) {
    return ::Enviar(*Servidor, Ruta, Cuerpo, Cabeceras);
  }
  // The log lines of every channel that contain the text (the log flushed first).
  QStringList LineasDeLog(const QString& Texto);
  // The running server's route table.
  TRutasHttp& Rutas() { return Servidor->Daemon().Rutas(); }
  std::unique_ptr<TServidorApiPrueba> Servidor;
  // The header lines of an Enviar that gives none (a fixture whose routes all want a token sets it).
  TCabecerasHttp CabecerasEnvio;
};
