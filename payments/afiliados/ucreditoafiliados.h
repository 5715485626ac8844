#pragma once
// The insurer's affiliate credit service: who an affiliate is (by identity document) and how much
// credit the affiliate has left (by affiliate code). Two GETs on UrlCreditoAfiliados (the service
// on the shop's network, plain HTTP) with the Authorization header from
// AutorizacionCreditoAfiliados. Only status 200 is accepted; every failure gives the empty answer
// (no name, no code; credit 0) and is logged, never raised. The header's value is never logged,
// nor are the document and the code (the affiliate's personal data).
//
// The lookups run on small worker threads; the window waits for them in a local event loop:
//
//   auto* hilo = new TQuirvenzaDocuThread;   // frees itself once its end handler has run
//   hilo->Documento = dni;
//   hilo->AlTerminar = [&](const TQuirvenzaDocuThread& h) { Nombre = h.Nombre; ... };
//   hilo->IniciarYEsperar();                 // returns once AlTerminar has run (main thread)

#include <QString>
#include <QThread>
#include <functional>

// The name of the log lines.
inline const QString kLogCreditoAfiliados = QStringLiteral("Crédito afiliados");

// Where the service is and what it is told: the settings, read on the caller's thread.
struct TServicioCreditoAfiliados {
  QString Url;           // UrlCreditoAfiliados; without a scheme, "http://" is taken
  QString Autorizacion;  // AutorizacionCreditoAfiliados
};
TServicioCreditoAfiliados ServicioCreditoAfiliadosConfigurado();

struct TAfiliadoCredito {
  QString Nombre;          // resultado.ayn: surname and name, or the service's explanation
  QString CodigoAfiliado;  // resultado.codafi; "-1" when the document is not an affiliate's
};

// The lookup by document, sent as typed (percent-encoded, so the service reads the same text).
TAfiliadoCredito ConsultarAfiliadoPorDocumento(const TServicioCreditoAfiliados& Servicio, const QString& Documento);
// The available credit of the affiliate code (trimmed); 0 on any failure or when the service's
// `disponible` is not a number ("." is its decimal point whatever the computer's locale).
double ConsultarDisponibleAfiliado(const TServicioCreditoAfiliados& Servicio, const QString& CodigoAfiliado);

// The shared shape of both workers: created on the caller's thread, started and waited for in a
// local event loop there; the end handler runs on the caller's thread after the work, then the
// worker frees itself.
class THiloCreditoAfiliados : public QThread {
public:
  // Starts the worker and returns once it has ended and AlTerminar has run. The object is gone
  // (deleted later) after the call: read its outputs in AlTerminar.
  void IniciarYEsperar();

protected:
  THiloCreditoAfiliados() : Servicio(ServicioCreditoAfiliadosConfigurado()) {}
  const TServicioCreditoAfiliados Servicio;
  virtual void Fin() = 0;
};

class TQuirvenzaDocuThread : public THiloCreditoAfiliados {
public:
  QString Documento;       // in
  QString Nombre;          // out
  QString CodigoAfiliado;  // out
  std::function<void(const TQuirvenzaDocuThread&)> AlTerminar;

protected:
  void run() override;
  void Fin() override {
    if (AlTerminar) AlTerminar(*this);
  }
};

class TQuirvenzaCodAfiThread : public THiloCreditoAfiliados {
public:
  QString CodigoAfiliado;  // in
  double Disponible = 0;   // out
  std::function<void(const TQuirvenzaCodAfiThread&)> AlTerminar;

protected:
  void run() override;
  void Fin() override {
    if (AlTerminar) AlTerminar(*this);
  }
};

// The balance through TQuirvenzaCodAfiThread, waited for: what the payment window's current
// account check asks (TProveedoresPago::SaldoAfiliado).
double SaldoAfiliadoPorServicio(const QString& CodigoAfiliado);
