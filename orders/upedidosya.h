#pragma once
// The PedidosYa marketplace connection: a thread that reads the platform's order lists every ten
// seconds, hands every order of an answer to the main window's intake on the main thread, and
// keeps the integration alive with a heartbeat every two minutes; and the two state changes the
// delivery board sends when the shop accepts or rejects a marketplace order.
//
// Every request goes to the setting UrlApiPedidosYa with the program-wide PedidosYa token as the
// whole "Authorization" header (never logged). While the address or the token is empty nothing is
// sent. A 401 from the platform forgets the token, so the token keeper logs in again.

#include "platform/json.h"

#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class TPedidosYaThread : public QThread {
public:
  static constexpr int kPausaMs = 10000;
  static constexpr int kSegundosHeartBeat = 120;
  static constexpr unsigned kPila = 4u * 1024u * 1024u;

  // Procesar: the intake of one order of a list, run on the main thread; a failure it raises
  // stops the processing of that answer. Host: the API's address (UrlApiPedidosYa, copied when
  // the thread is made).
  using TProcesarOrden = std::function<void(const TJsonValor& Orden)>;
  TPedidosYaThread(TProcesarOrden Procesar, const QString& Host, QObject* parent = nullptr);
  // Asks the thread to end and waits for it.
  ~TPedidosYaThread() override;

  // Asks the loop to end and cuts its pause short; never blocks (a request in flight ends first).
  void Detener();
  bool DetencionPedida() const { return m_detener.load(); }

  // The loop: the first pass sends a heartbeat; each pass reads the recent orders, then the
  // decided ones, and sends the heartbeat once two minutes have passed since the last that went
  // through; a failure of the pass is logged "Exception PedidosYa: " + its text; then the pause.
  void Execute();
  // One pass of the loop (what Execute repeats between pauses); raises the pass's failure.
  void Pasada();
  // Runs on the main thread: every element of RespuestaOrdenes's "data" to the intake, in order;
  // the first failure ends it, logged "Exception de procesar ordenes PedidosYA: " + its text.
  void ProcesarOrdenesPedidosYa();

  QDateTime UltimoHeartBeat() const;
  QString RespuestaOrdenes() const;

protected:
  void run() override { Execute(); }

private:
  void LeerLista(const QString& Ruta);
  void EnviarHeartBeat();
  bool Esperar(int Milisegundos);

  TProcesarOrden m_procesar;
  QString m_host;
  bool m_avisoSinHost = false;
  mutable QMutex m_mutex;  // UltimoHeartBeat and RespuestaOrdenes, read by the main thread
  QDateTime m_ultimoHeartBeat;
  QString m_respuestaOrdenes;
  std::atomic<bool> m_detener{false};
  std::mutex m_mutexPausa;
  std::condition_variable m_despertar;
};

// The state changes of an order on the platform, with the order id as stored (digits only, put in
// the body as a number): true when the platform took the request. An id that is not all digits,
// an empty address or token, a failed request or a refusing answer give false (logged), and a
// refused id sends nothing. They run on the calling thread and block it for the request.
bool ConfirmarOrdenPedidosYa(const QString& IdOrden);
bool RechazarOrdenPedidosYa(const QString& IdOrden);

// The body of a state change: {"action":"STATE_CHANGE","order":<id>,"state":"<Estado>"}.
QByteArray CuerpoEstadoPedidosYa(const QString& IdOrden, const QString& Estado);

// Installs the two as the delivery board's marketplace state changes (InstalarCambiarEstadoMarketplace).
void InstalarEstadosPedidosYa();
