#pragma once
// A payment provider for the wait window's tests: the test queues its answers, and every call is
// recorded. Called from the main thread and the worker alike.

#include "payments/core/uconfirmarpago.h"

#include <QMutex>
#include <QStringList>
#include <deque>
#include <functional>

// A provider whose answers the test queues; every call is recorded. Called from both threads.
class TProveedorGuion : public IConfirmacionProveedor {
public:
  std::atomic<bool> Configurable{true};
  std::atomic<bool> Preparable{true};
  std::deque<TCreacionPago> Creaciones;  // empty: "-1"
  std::deque<TConsultaPago> Consultas;   // empty: still pending
  std::deque<bool> Cancelaciones;        // empty: cancelled
  // Run inside each status query before it answers (a test holds the worker there).
  std::function<void()> AlConsultar;
  TCalidadConexion Ring;

  QString Nombre() const override { return QStringLiteral("Guion"); }
  bool Configurado() const override { return Configurable.load(); }
  bool Preparar(IContextoConfirmacion& c) override {
    Anotar(QStringLiteral("Preparar"));
    c.MostrarEstadoPrincipal(QStringLiteral("Limpiando pagos pendientes..."));
    c.MostrarEstadoPrincipal(QString());
    return Preparable.load();
  }
  TCreacionPago CrearPago(const TDatosConfirmacion& d, IContextoConfirmacion&) override {
    QMutexLocker l(&m_mutex);
    m_llamadas.push_back(QStringLiteral("Crear:") + d.IdTransaccion + QLatin1Char(':') +
                         QString::number(d.Importe.ADouble(), 'f', 2) + QLatin1Char(':') +
                         QString::number(d.CantidadCuotas));
    if (Creaciones.empty()) return {};
    TCreacionPago c = Creaciones.front();
    Creaciones.pop_front();
    return c;
  }
  TConsultaPago ConsultarPago(const QString& IdPago, const TDatosConfirmacion&) override {
    Anotar(QStringLiteral("Consultar:") + IdPago);
    if (AlConsultar) AlConsultar();
    TConsultaPago c;
    {
      QMutexLocker l(&m_mutex);
      c.Ok = true;
      if (!Consultas.empty()) {
        c = Consultas.front();
        Consultas.pop_front();
      }
    }
    Ring.Registrar(c.Ok ? 1 : 0);
    Ring.CalcularCalidadConexion();
    return c;
  }
  bool CancelarPago(const QString& IdPago) override {
    Anotar(QStringLiteral("Cancelar:") + IdPago);
    QMutexLocker l(&m_mutex);
    if (Cancelaciones.empty()) return true;
    const bool c = Cancelaciones.front();
    Cancelaciones.pop_front();
    return c;
  }
  TCalidadConexion& Calidad() override { return Ring; }

  QStringList Llamadas() const {
    QMutexLocker l(&m_mutex);
    return m_llamadas;
  }
  int Cuenta(const QString& Prefijo) const {
    int n = 0;
    for (const QString& s : Llamadas())
      if (s.startsWith(Prefijo)) ++n;
    return n;
  }

private:
  void Anotar(const QString& s) {
    QMutexLocker l(&m_mutex);
    m_llamadas.push_back(s);
  }
  mutable QMutex m_mutex;
  QStringList m_llamadas;
};

inline TConsultaPago Consulta(bool Ok, const char* Estado) {
  TConsultaPago c;
  c.Ok = Ok;
  c.Estado = QString::fromUtf8(Estado);
  return c;
}

inline TCreacionPago Creado(const char* Id) {
  TCreacionPago c;
  c.IdPago = QString::fromUtf8(Id);
  return c;
}
