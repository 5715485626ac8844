#pragma once
// The Yappy checkout API: a device session, a dynamic QR code for an amount, the state of the
// code's transaction, and the session closed. A wallet payment: the customer pays by scanning the
// code, the point of sale only asks whether it was paid.
//
// Class operations only; the client's state (the two keys, the session token, the last code's
// transaction) is program-wide and guarded, because the worker writes it while the wait window's
// cancel reads it on the main thread. No operation raises: a failure is its result (false, an
// empty text, a status with an error). Log lines begin with "Yappy" and never carry a key or the
// session token.
//
// Every request goes to UrlApiYappy (settings/variables_configuracion.h); while it is blank the
// client is not configured and sends nothing.

#include <QString>

// A transaction's state as the status query reads it: Status empty with Error set when the
// query failed ("No token available", "Connection error").
struct TPaymentStatus {
  QString Status;
  QString Error;
};

class TYappy {
public:
  TYappy() = delete;

  // The final states of a transaction; any other means the customer has not paid yet.
  static inline const QString kCompletado = QStringLiteral("COMPLETED");
  static inline const QString kExpirado = QStringLiteral("EXPIRED");
  static inline const QString kRechazado = QStringLiteral("DECLINED");
  static inline const QString kFallido = QStringLiteral("FAILED");
  static bool EsEstadoFinal(const QString& Status);

  // The branch's keys and group and the point of sale's device are all set, and so is the API's
  // address.
  static bool YappyConfigurado();

  // Copies the branch's keys (sYappyApiKey, sYappySecretKey) into the client; each attempt does it
  // before opening its session.
  static void CopiarCredenciales();

  // POST "/v1/session/device": true on status 200, the session token kept. Any other status or
  // failure gives false and leaves the token as it was.
  static bool OpenSession(const QString& DeviceId, const QString& DeviceName, const QString& User,
                          const QString& GroupId);
  // POST "/v1/qr/generate/DYN" for the amounts (sub_total = total - tax - tip + discount): the code's
  // content on status 200, its transaction kept as YappyTransactionId. Empty without a session,
  // for an amount that is not a finite number, and on any failure (a lost answer included).
  static QString GenerateQR(double Total, double Tax, double Tip, double Discount);
  // GET "/v1/transaction/<id>".
  static TPaymentStatus GetTransactionStatus(const QString& TransactionId);
  // DELETE "/v1/session/device": true exactly on status 200; false without a session. The token
  // is kept.
  static bool CloseSession();

  static QString YappyToken();
  static QString YappyTransactionId();
  // Forgets the keys, the token and the transaction (the program's end; tests).
  static void Olvidar();

  // A number as the API takes it: the general form with up to 15 significant digits and "." as the
  // decimal separator (1500, 12.5, 1500.5), whatever the locale.
  static QString TextoNumero(double Valor);
};
