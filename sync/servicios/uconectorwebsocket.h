#pragma once
// The connection loop both order connectors share: one websocket client, created and used only on
// the connector's own thread, kept open for as long as the thread runs. Each attempt opens the
// connection and serves its frames in an event loop of the thread's own until the peer closes it,
// nothing arrives for InactividadMs, or Detener is asked; then the attempt ends with one
// onConnectorDisconnected and, unless stopping, the next attempt follows EsperaReintentoMs later
// (through the pacing seam, so tests see the wait instead of sleeping it).

#include "sync/servicios/uhiloservicio.h"

#include <QMutex>
#include <QString>
#include <QUrl>
#include <atomic>
#include <functional>

class QWebSocket;

class TConectorWebSocket : public THiloServicio {
  Q_OBJECT
public:
  ~TConectorWebSocket() override;

  // Both run on the connector's thread: the connection opened (Active already true), and the
  // end of every attempt, opened or not (Active already false). Set before the thread starts.
  std::function<void()> onConnectorConnected;
  std::function<void()> onConnectorDisconnected;

  // The pace of the loop; members a test may shorten before the thread starts.
  int InactividadMs = 90000;
  int EsperaReintentoMs = 10000;

  bool Active() const { return m_activo.load(); }
  // The last message received (as the connector read it); any thread.
  QString LastMessage() const;
  // The address as a log may show it (secrets of the query blanked).
  virtual QString RutaParaLog() const = 0;

protected:
  // Nombre: the service's name, which begins each of its log lines.
  explicit TConectorWebSocket(QString Nombre);

  virtual QUrl Direccion() const = 0;
  // Adjusts the new client before it opens (TLS settings).
  virtual void Preparar(QWebSocket& Socket) { (void)Socket; }
  // A received frame, on the connector's thread.
  virtual void AlRecibirTexto(const QString& Texto) = 0;
  virtual void AlRecibirBinario(const QByteArray& Datos) { (void)Datos; }
  // The attempt ended (before onConnectorDisconnected).
  virtual void AlTerminarIntento() {}

  // Queues one text frame, carrying its own copy, onto the open connection; any thread. False
  // (and nothing queued) while no connection is open.
  bool EnviarTexto(const QString& Texto);

  const QString& Nombre() const { return m_nombre; }
  // Keeps the message LastMessage gives.
  void RecordarMensaje(const QString& Texto);
  void run() override;

private:
  void Intento();

  const QString m_nombre;
  std::atomic<bool> m_activo{false};
  bool m_falloAvisado = false;  // a failed attempt is logged once until the next connection
  mutable QMutex m_mutexMensaje;
  QString m_lastMessage;
  QMutex m_mutexSesion;
  QObject* m_sesion = nullptr;   // lives on the connector's thread while a connection is open
  QWebSocket* m_socket = nullptr;
};
