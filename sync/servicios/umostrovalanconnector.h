#pragma once
// The LAN order connector: a secondary point of sale follows its master through the master's
// websocket server (port 8080), which broadcasts its order list packed as gzip, normally in
// Base64 text frames. It only listens; every unpacked message is handed on through OnMessage on
// the connector's thread, carrying its own copy.
//
// The opening request presents the shop's LAN pair (ServicioLANId, ServicioLANCodigo) in its
// query, as the master's port-8080 check asks; the code never reaches a log (RutaParaLog).

#include "sync/servicios/uconectorwebsocket.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <optional>

// A text frame: its Base64 decoded leniently (characters outside the alphabet skipped); more
// than 10 bytes are inflated as gzip by the codec and read as UTF-8, fewer are handed on as the
// text came. Empty when the data is no whole gzip stream (the message is dropped).
std::optional<QString> DesempaquetarTextoLAN(const QString& Texto);
// A binary frame: counted with one trailing zero byte, more than 10 bytes are inflated as gzip.
// Empty when that fails or the frame is too short to hold a message.
std::optional<QString> DesempaquetarBinarioLAN(const QByteArray& Datos);

class TMostrovaLanConnector : public TConectorWebSocket {
  Q_OBJECT
public:
  // IP: the master's address. Reads the LAN pair of the settings: construct it on the thread that
  // owns them (the main thread).
  explicit TMostrovaLanConnector(const QString& IP);
  ~TMostrovaLanConnector() override;

  std::function<void(const QString& Texto)> OnMessage;

  // The master's websocket port; a test points it elsewhere before the thread starts.
  int Puerto = 8080;

  void Iniciar() { start(); }
  // "ws://" + IP + ":8080/?param_idvendedor=" + id + "&param_codigo=" + code, percent-encoded.
  QString DireccionTexto() const;
  // The same with the code blanked.
  QString RutaParaLog() const override;

protected:
  QUrl Direccion() const override;
  void AlRecibirTexto(const QString& Texto) override;
  void AlRecibirBinario(const QByteArray& Datos) override;

private:
  QString Armar(const QString& Codigo) const;
  void Entregar(const QString& Texto);

  const QString m_ip;
  const QString m_id;
  const QString m_codigo;
};
