#include "tools/pagos-local/clover_lan.h"

#include "platform/excepcion.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <cmath>

namespace {
constexpr quint16 kPuertoClover = 12345;

QString Compacto(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }
}  // namespace

struct TTerminalCloverLocal::TEstado {
  mutable QMutex Cerrojo;
  TOpcionesTerminalClover Opciones;
  QStringList Recibidos;
  QStringList Metodos;
  int Conexiones = 0;
  int Abiertas = 0;
  int Puerto = 0;
  QString Ip;

  // Only on the terminal's thread.
  QThread Hilo;
  QObject* Contexto = nullptr;
  QWebSocketServer* Servidor = nullptr;
  QList<QPointer<QWebSocket>> Clientes;
  QTimer* Venta = nullptr;  // the pending sale's approval
  bool VentaPendiente = false;
  QString VentaExterna;
  qint64 VentaImporte = 0;
  int Pagos = 0;

  TOpcionesTerminalClover Leer() const {
    QMutexLocker l(&Cerrojo);
    return Opciones;
  }

  // Runs on the terminal's thread and waits for it.
  template <typename F>
  void EnHilo(F&& f) {
    if (!Contexto) return;
    QMetaObject::invokeMethod(Contexto, std::forward<F>(f), Qt::BlockingQueuedConnection);
  }

  void EnviarTexto(const QString& Texto) {
    for (const QPointer<QWebSocket>& c : Clientes)
      if (c && c->state() == QAbstractSocket::ConnectedState) c->sendTextMessage(Texto);
  }

  void EnviarMensaje(const QString& Metodo, const QJsonObject& Payload, int Id) {
    QJsonObject sobre;
    sobre.insert(QStringLiteral("id"), QString::number(Id));
    sobre.insert(QStringLiteral("method"), Metodo);
    sobre.insert(QStringLiteral("type"), QStringLiteral("COMMAND"));
    sobre.insert(QStringLiteral("payload"), Compacto(Payload));
    EnviarTexto(Compacto(sobre));
  }

  void Aprobar(int Id) {
    if (!VentaPendiente) return;
    VentaPendiente = false;
    ++Pagos;
    QJsonObject extra{{QStringLiteral("terminalId"), QStringLiteral("T0000001")},
                      {QStringLiteral("batchNumber"), QStringLiteral("001")},
                      {QStringLiteral("receiptNumber"), QString::number(1000 + Pagos)}};
    QJsonObject tarjeta{{QStringLiteral("cardType"), QStringLiteral("VISA")},
                        {QStringLiteral("last4"), QStringLiteral("4242")},
                        {QStringLiteral("extra"), extra}};
    QJsonObject info{{QStringLiteral("installmentsQuantity"), 1},
                     {QStringLiteral("batchNumber"), QStringLiteral("001")},
                     {QStringLiteral("receiptNumber"), QString::number(1000 + Pagos)}};
    QJsonObject pago{{QStringLiteral("id"), QStringLiteral("CLVLOCAL%1").arg(Pagos, 6, 10, QLatin1Char('0'))},
                     {QStringLiteral("amount"), VentaImporte},
                     {QStringLiteral("tipAmount"), 0},
                     {QStringLiteral("taxAmount"), 0},
                     {QStringLiteral("result"), QStringLiteral("SUCCESS")},
                     {QStringLiteral("externalPaymentId"), VentaExterna},
                     {QStringLiteral("cardTransaction"), tarjeta},
                     {QStringLiteral("transactionInfo"), info}};
    EnviarMensaje(QStringLiteral("FINISH_OK"), QJsonObject{{QStringLiteral("payment"), pago}}, Id);
  }

  void Cancelar(int Id) {
    if (!VentaPendiente) return;
    VentaPendiente = false;
    if (Venta) Venta->stop();
    EnviarMensaje(QStringLiteral("FINISH_CANCEL"), QJsonObject{}, Id);
  }

  void Responder(const QString& Texto) {
    const QJsonObject sobre = QJsonDocument::fromJson(Texto.toUtf8()).object();
    const QString metodo = sobre.value(QStringLiteral("method")).toString();
    const int id = sobre.value(QStringLiteral("id")).toString().toInt();
    QJsonObject carga = sobre.value(QStringLiteral("payload")).toObject();
    if (sobre.value(QStringLiteral("payload")).isString())
      carga = QJsonDocument::fromJson(sobre.value(QStringLiteral("payload")).toString().toUtf8()).object();
    {
      QMutexLocker l(&Cerrojo);
      Recibidos << Texto;
      Metodos << metodo;
    }
    const TOpcionesTerminalClover o = Leer();
    if (!o.Automatico) return;
    auto ack = [&](const QString& Origen) {
      EnviarMensaje(QStringLiteral("ACK"), QJsonObject{{QStringLiteral("sourceMethod"), Origen}}, id);
    };
    if (metodo == QLatin1String("PAIRING_REQUEST")) {
      if (carga.value(QStringLiteral("authenticationToken")).toString() != o.Token && !o.CodigoPairing.isEmpty())
        EnviarMensaje(QStringLiteral("PAIRING_CODE"), QJsonObject{{QStringLiteral("pairingCode"), o.CodigoPairing}}, 1);
      EnviarMensaje(QStringLiteral("PAIRING_RESPONSE"),
                    QJsonObject{{QStringLiteral("pairingState"), QStringLiteral("PAIRED")},
                                {QStringLiteral("authenticationToken"), o.Token}},
                    1);
    } else if (metodo == QLatin1String("DISCOVERY_REQUEST")) {
      EnviarMensaje(QStringLiteral("DISCOVERY_RESPONSE"),
                    QJsonObject{{QStringLiteral("merchantId"), o.MerchantId},
                                {QStringLiteral("merchantMId"), o.MerchantId},
                                {QStringLiteral("merchantName"), o.MerchantName},
                                {QStringLiteral("model"), o.Model},
                                {QStringLiteral("name"), o.Model},
                                {QStringLiteral("serial"), o.Serial},
                                {QStringLiteral("ready"), true},
                                {QStringLiteral("supportsAcknowledgement"), true},
                                {QStringLiteral("version"), 2}},
                    id);
    } else if (metodo == QLatin1String("TX_START")) {
      const QJsonObject intento = carga.value(QStringLiteral("payIntent")).toObject();
      VentaPendiente = true;
      VentaImporte = qint64(std::llround(intento.value(QStringLiteral("amount")).toDouble()));
      VentaExterna = intento.value(QStringLiteral("externalPaymentId")).toString();
      EnviarMensaje(QStringLiteral("TX_START_RESPONSE"),
                    QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("message"), QString()}}, id);
      EnviarMensaje(QStringLiteral("UI_STATE"),
                    QJsonObject{{QStringLiteral("uiState"), QStringLiteral("PROCESSING")},
                                {QStringLiteral("uiText"), QStringLiteral("Procesando pago...")},
                                {QStringLiteral("inputOptions"), QJsonArray()}},
                    id);
      if (o.AprobarVentas) {
        if (o.DemoraPagoMs <= 0) {
          Aprobar(id);
        } else {
          Venta->disconnect();
          QObject::connect(Venta, &QTimer::timeout, Contexto, [this, id] { Aprobar(id); });
          Venta->start(o.DemoraPagoMs);
        }
      }
    } else if (metodo == QLatin1String("CANCEL_PAYMENT")) {
      Cancelar(id);
    } else if (metodo == QLatin1String("KEY_PRESS")) {
      if (carga.value(QStringLiteral("keyPress")).toString() == QLatin1String("ESC")) Cancelar(id);
    } else if (metodo == QLatin1String("SHOW_WELCOME_SCREEN") || metodo == QLatin1String("SHOW_ORDER_SCREEN") ||
               metodo == QLatin1String("TERMINAL_MESSAGE")) {
      ack(metodo);
    }
  }
};

TTerminalCloverLocal::TTerminalCloverLocal(const TOpcionesTerminalClover& Opciones)
    : m_estado(std::make_unique<TEstado>()) {
  m_estado->Opciones = Opciones;
}

TTerminalCloverLocal::~TTerminalCloverLocal() { Detener(); }

int TTerminalCloverLocal::Iniciar(int Puerto, const QString& Ip) {
  TEstado& e = *m_estado;
  const QHostAddress direccion(Ip);
  if (direccion.isNull() || !direccion.isLoopback() || direccion.protocol() != QAbstractSocket::IPv4Protocol)
    throw Excepcion(QStringLiteral("El terminal Clover local sirve solo en 127.0.0.0/8: ") + Ip);
  if (e.Contexto) throw Excepcion(QStringLiteral("El terminal Clover local ya está iniciado"));
  e.Hilo.start();
  e.Contexto = new QObject;
  e.Contexto->moveToThread(&e.Hilo);
  QString error;
  int puerto = 0;
  e.EnHilo([&] {
    e.Servidor = new QWebSocketServer(QStringLiteral("clover-local"), QWebSocketServer::NonSecureMode, e.Contexto);
    e.Venta = new QTimer(e.Contexto);
    e.Venta->setSingleShot(true);
    bool escucha = false;
    if (Puerto == kPuertoPreferido) escucha = e.Servidor->listen(direccion, kPuertoClover);
    if (!escucha) escucha = e.Servidor->listen(direccion, quint16(Puerto == kPuertoPreferido ? 0 : Puerto));
    if (!escucha) {
      error = e.Servidor->errorString();
      return;
    }
    puerto = e.Servidor->serverPort();
    QObject::connect(e.Servidor, &QWebSocketServer::newConnection, e.Contexto, [&e] {
      while (QWebSocket* c = e.Servidor->nextPendingConnection()) {
        c->setParent(e.Contexto);
        e.Clientes << c;
        {
          QMutexLocker l(&e.Cerrojo);
          ++e.Conexiones;
          ++e.Abiertas;
        }
        QObject::connect(c, &QWebSocket::textMessageReceived, e.Contexto, [&e](const QString& t) { e.Responder(t); });
        QObject::connect(c, &QWebSocket::disconnected, e.Contexto, [&e, c] {
          e.Clientes.removeAll(c);
          {
            QMutexLocker l(&e.Cerrojo);
            --e.Abiertas;
          }
          c->deleteLater();
        });
      }
    });
  });
  if (!error.isEmpty()) {
    Detener();
    throw Excepcion(QStringLiteral("El terminal Clover local no puede escuchar en ") + Ip + QStringLiteral(": ") +
                    error);
  }
  QMutexLocker l(&e.Cerrojo);
  e.Puerto = puerto;
  e.Ip = Ip;
  return puerto;
}

void TTerminalCloverLocal::Detener() {
  TEstado& e = *m_estado;
  if (!e.Contexto) return;
  // What lives on the terminal's thread goes there; the bare context after the thread ended.
  e.EnHilo([&e] {
    const QList<QPointer<QWebSocket>> clientes = e.Clientes;
    e.Clientes.clear();
    for (const QPointer<QWebSocket>& c : clientes)
      if (c) {
        QObject::disconnect(c, nullptr, e.Contexto, nullptr);
        c->abort();
        delete c.data();
      }
    if (e.Servidor) e.Servidor->close();
    delete e.Servidor;
    delete e.Venta;
    e.Servidor = nullptr;
    e.Venta = nullptr;
  });
  e.Hilo.quit();
  e.Hilo.wait();
  delete e.Contexto;
  e.Contexto = nullptr;
  QMutexLocker l(&e.Cerrojo);
  e.Abiertas = 0;
}

int TTerminalCloverLocal::Puerto() const {
  QMutexLocker l(&m_estado->Cerrojo);
  return m_estado->Puerto;
}

QString TTerminalCloverLocal::Direccion() const {
  QMutexLocker l(&m_estado->Cerrojo);
  return m_estado->Ip + QLatin1Char(':') + QString::number(m_estado->Puerto);
}

QStringList TTerminalCloverLocal::Recibidos() const {
  QMutexLocker l(&m_estado->Cerrojo);
  return m_estado->Recibidos;
}

QStringList TTerminalCloverLocal::Metodos() const {
  QMutexLocker l(&m_estado->Cerrojo);
  return m_estado->Metodos;
}

void TTerminalCloverLocal::OlvidarRecibidos() {
  QMutexLocker l(&m_estado->Cerrojo);
  m_estado->Recibidos.clear();
  m_estado->Metodos.clear();
}

int TTerminalCloverLocal::Conexiones() const {
  QMutexLocker l(&m_estado->Cerrojo);
  return m_estado->Conexiones;
}

int TTerminalCloverLocal::Abiertas() const {
  QMutexLocker l(&m_estado->Cerrojo);
  return m_estado->Abiertas;
}

void TTerminalCloverLocal::Enviar(const QString& Texto) {
  TEstado& e = *m_estado;
  e.EnHilo([&e, Texto] { e.EnviarTexto(Texto); });
}

void TTerminalCloverLocal::EnviarMensaje(const QString& Metodo, const QString& PayloadJson, int Id) {
  QJsonObject sobre;
  sobre.insert(QStringLiteral("id"), QString::number(Id));
  sobre.insert(QStringLiteral("method"), Metodo);
  sobre.insert(QStringLiteral("type"), QStringLiteral("COMMAND"));
  sobre.insert(QStringLiteral("payload"), PayloadJson);
  Enviar(Compacto(sobre));
}

void TTerminalCloverLocal::Desconectar() {
  TEstado& e = *m_estado;
  e.EnHilo([&e] {
    const QList<QPointer<QWebSocket>> clientes = e.Clientes;
    for (const QPointer<QWebSocket>& c : clientes)
      if (c) c->close();
  });
}

void TTerminalCloverLocal::EstablecerAutomatico(bool Automatico) {
  QMutexLocker l(&m_estado->Cerrojo);
  m_estado->Opciones.Automatico = Automatico;
}

void TTerminalCloverLocal::EstablecerAprobarVentas(bool Aprobar) {
  QMutexLocker l(&m_estado->Cerrojo);
  m_estado->Opciones.AprobarVentas = Aprobar;
}
