#pragma once
// The SuperPos payment device on the shop's network: an operation posted (amount, reference, card
// or QR), its status asked, and the operation cancelled. Plain HTTP to "http://" + SuperPosHost
// (host and optional port, no scheme), with the device's access token where the device asks for
// it: in the body of the POST and in the query of the GET and the PUT.
//
// One TSuperPos per wait window. It copies the host and the token when it is made (on the main
// thread), so the worker never reads the settings. Its fields take a lock of their own: the
// worker polls while the window's cancel runs on the main thread.
//
// No operation raises: each returns false on failure with the error text filled as the device's
// status says. Log lines begin with "SuperPos"; URLs are logged through RutaParaLog (the token's
// value as "***") and request bodies, which carry the token, are never logged.

#include <QMutex>
#include <QString>

class TSuperPos {
public:
  // The operation states the device reports in `status`.
  enum TEstado {
    kIniciada = 0,
    kEnviada = 1,
    kPendiente = 2,
    kRechazada = 3,
    kReversada = 4,
    kAprobada = 5,
    kProcesando = 6,
    kCancelada = 100,
  };

  // The host and the token from SuperPosHost and SuperPosAccessToken.
  TSuperPos();
  TSuperPos(const QString& Host, const QString& AccessToken);

  // Both non-blank: a payment may start.
  bool Configurado() const;
  bool HayToken() const;

  // POST "/operation" {access_token, amount, reference, type "CARD"|"QR"}. Accepted on 202 or 204;
  // the answer's `remoteId`, when present, becomes the current operation. Anything else is a
  // refusal, with the error text of its status (empty for a status without one).
  [[nodiscard]] bool EnviarPago(const QString& Referencia, bool QR, double Importe, QString& Error);
  // GET "/operation/<remote id>?access_token=...": only 200 is taken; the answer's `status` and
  // `txe` are read (0 when not numbers). True when the status is final: any but 0, 1, 2 and 6.
  // A failure (another status, the transport) leaves the fields as they were; its error text is
  // the HTTP client's message.
  [[nodiscard]] bool ConsultarEstado(QString& Error);
  // PUT "/cancel/<remote id>?access_token=..." without a body: true on 200 or 204.
  [[nodiscard]] bool CancelarOperacion(QString& Error);

  QString RemoteId() const;
  void EstablecerRemoteId(const QString& Id);
  int Estado() const;
  int Txe() const;
  QString Mensaje() const;

  // Whether a status ends the polling of the wait (3, 4, 5 and 100).
  static bool EstadoTerminal(int Estado);
  // Whether a status answer carries a final status (any but 0, 1, 2 and 6).
  static bool EstadoFinal(int Estado);
  // The text a wait window shows for 3, 4 and 100; empty for the others.
  static QString TextoEstado(int Estado);
  // The error text of a refused POST (Cancelar false) or PUT (true) by its HTTP status.
  static QString TextoError(int CodigoHttp, bool Cancelar);

private:
  QString Url(const QString& Ruta) const;

  QString m_host;
  QString m_token;
  mutable QMutex m_cerrojo;
  QString m_remoteId;
  int m_estado = 0;
  int m_txe = 0;
  QString m_mensaje;
};
