#pragma once
// A small stand-in of the cloud's order websocket on 127.0.0.1: it answers a LOGIN_REQUEST with
// a LOGIN_RESPONSE (ready for the token it expects, or for any token while none is set), pushes
// NEW_ORDER and CHANGE_ORDER messages, and records what the point of sale sends, the commands'
// payloads decoded as the cloud reads them (each escaped byte is one byte of UTF-8).

#include "tests/support/servidor_ws_prueba.h"

#include <QString>
#include <QStringList>
#include <mutex>

struct TComandoNube {
  QString Metodo;
  QString SourceName;
  QString Carga;  // the payload text, decoded
  QString Tipo;
  int Version = 0;
};

class TNubeWSPrueba {
public:
  TNubeWSPrueba();
  int Iniciar(int Puerto = 0) { return m_ws.Iniciar(Puerto); }
  void Detener() { m_ws.Detener(); }
  // The connector's address for it.
  QString Url() const;

  // Set before the connector logs in.
  void TokenEsperado(const QString& Token);
  void MetodoRespuesta(const QString& Metodo);  // "LOGIN_RESPONSE" unless set

  // A new (Cambio false) or changed order: Carga is pasted as the payload's JSON value as it is.
  void EnviarPedido(const QString& Carga, bool Cambio = false);
  TServidorWSPrueba& Servidor() { return m_ws; }

  QStringList Recibidos() const { return m_ws.Recibidos(); }
  std::vector<TComandoNube> Comandos() const;
  // The payloads of the ORDER_RECEIVED commands received.
  QStringList Acuses() const;

private:
  TServidorWSPrueba m_ws;
  mutable std::mutex m_mutex;
  QString m_token;
  QString m_metodoRespuesta = QStringLiteral("LOGIN_RESPONSE");
};

// The command as the cloud reads it; Metodo empty when the text is no command.
TComandoNube LeerComandoNube(const QString& Texto);
