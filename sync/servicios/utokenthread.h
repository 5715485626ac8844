#pragma once
// The token keeper: once a minute, after the operator's login, it keeps the program's logins to
// outside services usable: the cloud token, the Mercado Pago token with the account's store, tills,
// QR and name, the PedidosYa token, the machine's health figures, the tax authority's e-invoicing
// login and the point of sale's QR Bind identifiers. Each step has its own failure guard: one
// failing is logged with its prefix and the others still run.
//
// Program-wide values the main thread reads (Mercado Pago credentials, QR Bind identifiers,
// health figures) are handed to the main thread and written there; the values this thread needs
// from the main thread's side (the point of sale, settings) are copied there at the start of each
// pass. Nothing is written to the local Empresas or PuntosVenta rows: the cloud owns them.
//
// Left to this program: a token past its expiry is renewed like one about to expire (the distance
// to the expiry is signed); a Mercado Pago token of the application's own credentials is renewed
// within ten minutes of its expiry, not only when missing; the cloud's QR Bind answer is asked for
// once per point of sale and run (a failure is tried again on the next pass); the company's Mercado
// Pago token is asked of the cloud with the cloud token, as the other calls of the company's data.

#include "sync/servicios/uhiloservicio.h"

#include <QByteArray>
#include <QMutex>
#include <QWaitCondition>
#include <QString>
#include <functional>

// What one pass reads of the main thread's values, copied there at once.
struct TDatosPasadaToken {
  int PuntoDeVenta = 0;
  int Sucursal = 0;
  int TipoPuntoDeVenta = 0;  // iTipo: 3 invoices electronically
  QString Empresa;
  QString QRBindComercio, QRBindSucursal, QRBindCodigoCaja;
  QString UrlPedidosYa, UsuarioPedidosYa, ClavePedidosYa, SecretoPedidosYa;
  double TemperaturaCPU = 0;  // the last reading; 0: the machine has no sensor
};

class TTokenThread : public THiloServicio {
  Q_OBJECT
public:
  static constexpr int kPeriodoMs = 60000;
  static constexpr int kMinutosRenovacion = 10;
  // Real milliseconds between passes while a test's pacing seam makes the minute's wait return
  // at once: a thread left running by a window test then neither takes a core nor floods the
  // main thread's queue with its copies.
  static constexpr int kRespiroMs = 100;

  // IniciarSesionFE: the e-invoicing login (empty: the program's own).
  explicit TTokenThread(std::function<bool()> IniciarSesionFE = {}, QObject* parent = nullptr);

  // The start of a run: the point of sale, the e-invoicing login and the Mercado Pago token check
  // forgotten, the day's weather token and banknote list fetched. run() calls it once; a test may
  // call it and Pasada on its own thread instead of starting the thread.
  void Comenzar();
  // The six steps once. False when the main thread's values could not be copied (a stop or the
  // program closing down): nothing was done.
  bool Pasada();

  int PuntoDeVenta() const { return m_puntoDeVenta; }
  bool SesionFE() const { return m_sesionFE; }
  bool TokenMercadoPagoVerificado() const { return m_tokenMPVerificado; }

  // The body of the QR Bind lookup: {"idPV": n, "idSucursal": n}, both JSON numbers.
  static QByteArray CuerpoQRBind(int PuntoDeVenta, int Sucursal);
  // The body of the PedidosYa login.
  static QByteArray CuerpoLoginPedidosYa(const QString& Secreto, const QString& Usuario, const QString& Clave);

protected:
  void run() override;

private:
  bool CopiarDatos(TDatosPasadaToken& Datos);
  void PasoTokenNube();
  void PasoMercadoPago(const TDatosPasadaToken& d);
  void PasoPedidosYa(const TDatosPasadaToken& d);
  void PasoSistema(const TDatosPasadaToken& d);
  void PasoFacturaElectronica(const TDatosPasadaToken& d);
  void PasoQRBind(const TDatosPasadaToken& d);
  QString TokenMercadoPagoDeNube(const QString& Empresa);

  std::function<bool()> m_iniciarSesionFE;
  int m_puntoDeVenta = 0;
  bool m_sesionFE = false;
  bool m_tokenMPVerificado = false;
  bool m_avisoSinPedidosYa = false;
  int m_qrBindRespondido = -1;  // the point of sale the cloud's QR Bind answer was for
};
