#pragma once
// The HTTP server of the point of sale running for a test: a real TTCPHttpDaemon on 127.0.0.1
// (or another loopback address) and a free port, a small htdocs folder, and a raw client that
// sends bytes as given and reads the reply bytes, for the protocol's corner cases.

#include "httpapi/uhttpservidor.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QTemporaryDir;

// A raw TCP client on loopback.
class TClienteCrudo {
public:
  // Connects at once; Conectado() tells whether it did.
  TClienteCrudo(const QString& Direccion, int Puerto);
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

// Waits, pumping the main thread's events, until the condition holds or the time is up.
bool EsperarQue(const std::function<bool()>& Condicion, int Ms = 5000);

#include "platform/httpcliente.h"
#include "tests/support/entorno.h"

// A real encrypted database with the tables the server's own routes read (devices, waiters,
// operators, orders), the base routes installed, and the server running over it on 127.0.0.1.
class EntornoApi : public EntornoDatos {
protected:
  void SetUp() override;
  void TearDown() override;
  // GET or POST through the project's HTTP client, with extra header lines.
  TRespuestaHttp Get(const QString& Ruta, const TCabecerasHttp& Cabeceras = {});
  TRespuestaHttp Post(const QString& Ruta, const QByteArray& Cuerpo, const TCabecerasHttp& Cabeceras = {});
  // The log lines of every channel that contain the text (the log flushed first).
  QStringList LineasDeLog(const QString& Texto);
  // The running server's route table.
  TRutasHttp& Rutas() { return Servidor->Daemon().Rutas(); }
  std::unique_ptr<TServidorApiPrueba> Servidor;
};
