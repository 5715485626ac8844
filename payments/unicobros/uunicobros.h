#pragma once
// The Unicobros gateway's REST API: the account's card terminals, a payment sent to a terminal,
// the operation pending on a terminal cancelled, and the payment's coupon asked until it is
// approved or rejected.
//
// TUnicobrosReal is the client the settings window and the payment window reach through
// TUnicobros (settings/uproveedorespago.h); the operations only the wait window's worker uses are
// class operations. The client's state is program-wide: the company's API key and access token
// (handed over by the company loader, InstalarCredencialesUnicobros, and copied again by each
// attempt) and its connection ring. No operation raises. Log lines begin with "Unicobros" (the
// terminal list's, "unicobros") and never carry the key or the token.
//
// Every request goes to UrlApiUnicobros (settings/variables_configuracion.h); while it is blank the
// client is not configured and sends nothing.

#include "checkout/utarjetas.h"
#include "data/currency.h"
#include "payments/core/ucalidadconexion.h"
#include "settings/uproveedorespago.h"

#include <QString>
#include <QStringList>
#include <functional>

// What the gateway answered to a payment sent.
struct TEnvioPagoUnicobros {
  bool Aceptado = false;
  QString IdIntencionDePago;  // data.uid of the answer
  QString Error;              // the gateway's message, or the failure's text
  bool SinConexion = false;   // the gateway's host name was not resolved
};

// A coupon query's reading.
struct TCuponUnicobros {
  bool Aprobado = false;
  QString Estado;                 // "APPROVED", "RECHAZADO", or empty while pending
  QString IdCupon;                // the coupon's id, when approved
  Currency Total;                 // the coupon's total (money, four decimals)
  TResultMediosDePago Resultado;  // Cuotas, Tarjeta, Estado, FechaAcreditacion, MontoAcreditado, UltimosDigitos
};

class TUnicobrosReal : public TUnicobros {
public:
  static inline const QString kNinguna = QStringLiteral("<Ninguna>");
  // The page size of the terminal list: a page this full is followed by the next one.
  static constexpr int kTamanoPagina = 15;
  // The coupon's approved total may differ from the one charged by less than this.
  static constexpr double kToleranciaImporte = 0.01;

  // "<Ninguna>" and the account's terminal serials, sorted; false when a request fails (the list
  // then holds what it had).
  bool ObtenerDispositivos(QStringList& Dispositivos) override;
  // The key, the token and both device texts not blank, the device not "<Ninguna>", and the API's
  // address set.
  bool EstaConfigurado(const QString& Dispositivo, const QString& Empresa) override;

  // The company's credentials, as the company loader and each attempt hand them over.
  static void EstablecerCredenciales(const QString& ApiKey, const QString& AccessToken);
  // The same from the loaded company (sUnicobrosApiKey, sUnicobrosAccessToken).
  static void CopiarCredenciales();
  // The configured terminal: UnicobrosDeviceCompany immediately followed by UnicobrosDevice.
  static QString TerminalConfigurado();
  static bool Configurado();

  // POST "/p/pos/<terminal>/operation" with {"total", "currency": "ARS", "reference"}. Accepted: its
  // intent id is also written into paymentIntentId. Never sent twice: a failure is the caller's.
  static TEnvioPagoUnicobros EnviarPago(const QString& Terminal, const QString& Referencia, double Importe);
  // DELETE "/p/pos/<terminal>/operation" up to three times, 1,000 ms apart, while less than
  // 10,000 ms have passed: true once the gateway says the operation is cancelled.
  static bool CancelarPago(const QString& Terminal);
  // GET "/2.0/transactions/coupons/<reference>", its outcome in the ring. The answer's fields are
  // read only while VentanaVisible answers true (empty: always), so nothing is read for a window
  // gone. An answer that cannot be read is asked again, three passes at most.
  static TCuponUnicobros ConsultarCupon(const QString& Referencia, const std::function<bool()>& VentanaVisible = {});

  // Whether a coupon's total matches the amount charged.
  static bool ImporteAceptado(Currency Recibido, double Esperado);

  // The client's connection ring and its percentage.
  static TCalidadConexion& Calidad();
  static double CalcularCalidadConexion();
};

// Installs the client's hook into the company loader (InstalarGanchoCredencialesUnicobros), so each
// company load hands it the key and the token.
void InstalarCredencialesUnicobros();
