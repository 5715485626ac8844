#include "tests/support/servidor_ws_prueba.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QWebSocket>
#include <QWebSocketServer>
#include <algorithm>

TServidorWSPrueba::TServidorWSPrueba() {
  m_hilo.start();
  m_contexto = std::make_unique<QObject>();
  m_contexto->moveToThread(&m_hilo);
}

TServidorWSPrueba::~TServidorWSPrueba() {
  Detener();
  EnHilo([this] {
    delete m_servidor;
    m_servidor = nullptr;
    m_contexto.reset();
  });
  m_hilo.quit();
  m_hilo.wait();
}

void TServidorWSPrueba::EnHilo(const std::function<void()>& Accion) {
  QMetaObject::invokeMethod(m_contexto.get(), Accion, Qt::BlockingQueuedConnection);
}

int TServidorWSPrueba::Iniciar(int Puerto) {
  EnHilo([this, Puerto] {
    if (!m_servidor) {
      m_servidor = new QWebSocketServer(QStringLiteral("prueba"), QWebSocketServer::NonSecureMode);
      QObject::connect(m_servidor, &QWebSocketServer::newConnection, m_servidor, [this] {
        while (QWebSocket* ws = m_servidor->nextPendingConnection()) {
          {
            std::lock_guard<std::mutex> l(m_mutex);
            m_clientes.push_back(ws);
            ++m_conexiones;
            m_consultas << ws->requestUrl().query(QUrl::FullyEncoded);
          }
          QObject::connect(ws, &QWebSocket::textMessageReceived, ws, [this, ws](const QString& t) {
            {
              std::lock_guard<std::mutex> l(m_mutex);
              m_recibidos << t;
            }
            if (AlRecibir) AlRecibir(t, [ws](const QString& r) { ws->sendTextMessage(r); });
          });
          QObject::connect(ws, &QWebSocket::disconnected, ws, [this, ws] {
            {
              std::lock_guard<std::mutex> l(m_mutex);
              m_clientes.erase(std::remove(m_clientes.begin(), m_clientes.end(), ws), m_clientes.end());
            }
            ws->deleteLater();
          });
        }
      });
    }
    if (m_servidor->listen(QHostAddress(QStringLiteral("127.0.0.1")), quint16(Puerto)))
      m_puerto = m_servidor->serverPort();
    else
      m_puerto = 0;
  });
  return m_puerto;
}

void TServidorWSPrueba::Detener() {
  EnHilo([this] {
    if (m_servidor) m_servidor->close();
  });
  CerrarClientes();
}

void TServidorWSPrueba::CerrarClientes() {
  EnHilo([this] {
    std::vector<QWebSocket*> clientes;
    {
      std::lock_guard<std::mutex> l(m_mutex);
      clientes.swap(m_clientes);
    }
    for (QWebSocket* ws : clientes) {
      ws->abort();
      ws->deleteLater();
    }
  });
}

void TServidorWSPrueba::EnviarTexto(const QString& Texto) { EnviarTextos({Texto}); }

void TServidorWSPrueba::EnviarTextos(const QStringList& Textos) {
  EnHilo([this, Textos] {
    std::lock_guard<std::mutex> l(m_mutex);
    for (QWebSocket* ws : m_clientes) {
      for (const QString& t : Textos) ws->sendTextMessage(t);
      ws->flush();
    }
  });
}

void TServidorWSPrueba::EnviarBinario(const QByteArray& Datos) {
  EnHilo([this, Datos] {
    std::lock_guard<std::mutex> l(m_mutex);
    for (QWebSocket* ws : m_clientes) ws->sendBinaryMessage(Datos);
  });
}

int TServidorWSPrueba::Clientes() const {
  std::lock_guard<std::mutex> l(m_mutex);
  return int(m_clientes.size());
}

int TServidorWSPrueba::Conexiones() const {
  std::lock_guard<std::mutex> l(m_mutex);
  return m_conexiones;
}

QStringList TServidorWSPrueba::Consultas() const {
  std::lock_guard<std::mutex> l(m_mutex);
  return m_consultas;
}

QStringList TServidorWSPrueba::Recibidos() const {
  std::lock_guard<std::mutex> l(m_mutex);
  return m_recibidos;
}
