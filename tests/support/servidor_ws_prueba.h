#pragma once
// A websocket server on 127.0.0.1 for tests, in a thread of its own with its own event loop: it
// records the opening request's query of every connection and every text it receives, pushes
// text and binary frames to the connected clients, and can answer a text itself (AlRecibir).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>
#include <memory>
#include <mutex>

class QWebSocket;
class QWebSocketServer;

class TServidorWSPrueba {
public:
  TServidorWSPrueba();
  ~TServidorWSPrueba();

  // Runs on the server's thread for each received text, after it is recorded; Responder sends a
  // text back to that client. Set before Iniciar.
  std::function<void(const QString& Texto, const std::function<void(const QString&)>& Responder)> AlRecibir;

  // Listens (port 0: any free one); the port, or 0 when it could not listen.
  int Iniciar(int Puerto = 0);
  // Stops listening and closes every client; Iniciar(Puerto()) listens again on the same port.
  void Detener();
  int Puerto() const { return m_puerto; }

  // To every connected client.
  void EnviarTexto(const QString& Texto);
  void EnviarTextos(const QStringList& Textos);  // in one go, so they arrive in one batch
  void EnviarBinario(const QByteArray& Datos);
  // Closes the clients, the server keeps listening.
  void CerrarClientes();

  int Clientes() const;     // connected now
  int Conexiones() const;   // accepted since the start
  QStringList Consultas() const;  // each connection's opening query, in order
  QStringList Recibidos() const;  // every text received, in order

private:
  void EnHilo(const std::function<void()>& Accion);

  QThread m_hilo;
  std::unique_ptr<QObject> m_contexto;
  QWebSocketServer* m_servidor = nullptr;  // lives on m_hilo
  int m_puerto = 0;
  mutable std::mutex m_mutex;
  std::vector<QWebSocket*> m_clientes;
  int m_conexiones = 0;
  QStringList m_consultas;
  QStringList m_recibidos;
};
