/*
 * Keeps one websocket client going on the service's thread: run repeats Intento, and each Intento
 * builds a fresh client, receiver object, event loop and timer on its own stack. The client's
 * signals feed the virtual handlers or end the loop. Other threads reach the client only through
 * m_sesion and m_socket, published on connection and cleared under m_mutexSesion before those
 * locals are destroyed.
 */
#include "sync/servicios/uconectorwebsocket.h"

#include "data/globales.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QMutexLocker>
#include <QNetworkRequest>
#include <QTimer>
#include <QWebSocket>

QString TConectorWebSocket::LastMessage() const {
  QMutexLocker l(&m_mutexMensaje);
  return m_lastMessage;
}

void TConectorWebSocket::RecordarMensaje(const QString& Texto) {
  QMutexLocker l(&m_mutexMensaje);
  m_lastMessage = Texto;
}

TConectorWebSocket::TConectorWebSocket(QString Nombre) : m_nombre(std::move(Nombre)) {}

TConectorWebSocket::~TConectorWebSocket() {
  // The derived parts the loop calls are gone once this runs: the thread must have ended first.
  Detener();
  wait();
}

void TConectorWebSocket::run() {
  while (!Detenido()) {
    Intento();
    if (!Esperar(EsperaReintentoMs)) break;
  }
}

void TConectorWebSocket::Intento() {
  QWebSocket ws;
  // Declared after the client, so it goes first: sends still queued on it are dropped with it.
  QObject sesion;
  QEventLoop bucle;
  QTimer inactividad;
  inactividad.setSingleShot(true);
  // Each start() begins the full interval again: with 90000 ms, a frame arriving 80 s after the
  // last start moves the deadline to 170 s.
  inactividad.setInterval(InactividadMs);
  bool abierto = false;

  QObject::connect(&ws, &QWebSocket::connected, &bucle, [&] {
    abierto = true;
    m_falloAvisado = false;
    inactividad.start();
    {
      QMutexLocker l(&m_mutexSesion);
      m_sesion = &sesion;
      m_socket = &ws;
    }
    // The session is published and its lock released by now, so a send made from
    // onConnectorConnected finds it and does not deadlock on the non-recursive mutex.
    m_activo.store(true);
    EscribirLog(m_nombre + QStringLiteral(": conectado a ") + RutaParaLog());
    if (onConnectorConnected) onConnectorConnected();
  });
  QObject::connect(&ws, &QWebSocket::disconnected, &bucle, [&] { bucle.quit(); });
  QObject::connect(&ws, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), &bucle, [&](QAbstractSocket::SocketError) { bucle.quit(); });
  QObject::connect(&ws, &QWebSocket::textMessageReceived, &bucle, [&](const QString& Texto) {
    inactividad.start();
    AlRecibirTexto(Texto);
  });
  QObject::connect(&ws, &QWebSocket::binaryMessageReceived, &bucle, [&](const QByteArray& Datos) {
    inactividad.start();
    AlRecibirBinario(Datos);
  });
  QObject::connect(&ws, &QWebSocket::pong, &bucle, [&](quint64, const QByteArray&) { inactividad.start(); });
  QObject::connect(&inactividad, &QTimer::timeout, &bucle, [&] {
    EscribirLog(m_nombre + QStringLiteral(": sin datos de ") + RutaParaLog() + QStringLiteral(", se cierra la conexión"));
    bucle.quit();
  });

  const QUrl direccion = Direccion();
  if (!direccion.isValid()) {
    if (!m_falloAvisado)
      EscribirLogError(m_nombre + QStringLiteral(": la dirección no es válida: ") + RutaParaLog());
    m_falloAvisado = true;
  } else {
    Preparar(ws);
    inactividad.start();  // also bounds the opening itself
    ws.open(QNetworkRequest(direccion));
    // A stop asked before this point has the thread's loops return at once.
    if (!Detenido()) bucle.exec();
  }

  {
    // EnviarTexto queues while holding this same mutex, so after this block no new send can refer
    // to the locals about to be destroyed.
    QMutexLocker l(&m_mutexSesion);
    m_sesion = nullptr;
    m_socket = nullptr;
  }
  m_activo.store(false);
  QObject::disconnect(&ws, nullptr, nullptr, nullptr);
  if (ws.state() == QAbstractSocket::ConnectedState) {
    // No event loop runs after this point, so flush tries to write the closing frame now.
    ws.close();
    ws.flush();
  } else {
    ws.abort();
  }
  if (direccion.isValid()) {
    if (abierto) {
      EscribirLog(m_nombre + QStringLiteral(": desconectado de ") + RutaParaLog());
    } else if (!m_falloAvisado) {
      // Three refused attempts in a row log one line; a connection clears the flag, so a later
      // failure is logged again.
      m_falloAvisado = true;
      EscribirLog(m_nombre + QStringLiteral(": sin conexión con ") + RutaParaLog() + QStringLiteral(" (") +
                  ws.errorString() + QStringLiteral(")"));
    }
  }
  AlTerminarIntento();
  if (onConnectorDisconnected) onConnectorDisconnected();
}

bool TConectorWebSocket::EnviarTexto(const QString& Texto) {
  QMutexLocker l(&m_mutexSesion);
  if (!m_sesion) return false;
  QWebSocket* ws = m_socket;
  // The client may only be used on its own thread, so the send runs there later and checks the
  // state again, as the connection may have closed meanwhile. True therefore means queued, not
  // sent.
  QMetaObject::invokeMethod(
      m_sesion,
      [ws, Texto] {
        if (ws->state() == QAbstractSocket::ConnectedState) ws->sendTextMessage(Texto);
      },
      Qt::QueuedConnection);
  return true;
}
