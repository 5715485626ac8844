#pragma once
// The loopback payment providers in process, for the tests of the providers' clients, and the
// clock they run on. Header-only: a test program that includes it links mostrova_pagos_local and
// mostrova_settings.
//
//   TRelojProveedores reloj;                    // a fixed clock; every Pausar recorded, not waited
//   TPagosPrueba pagos(&reloj);                 // UrlApiPayway, UrlApiYappy, UrlApiUnicobros at it
//   TPagosPrueba seguro(&reloj, TTransportePagos::Https);  // over TLS, the tests' CA trusted
//   pagos->Encolar("payway", "GET", "/v1/.*", {.Cuerpo = cuerpo, .AvanceRelojMs = 5001});  // the fake itself
//
// An answer's AvanceRelojMs moves this clock, so a client that times its requests on Ahora()
// sees an answer that took that long, at once.

#include "data/reloj.h"
#include "platform/httpcliente.h"
#include "settings/variables_configuracion.h"
#include "tests/support/servidor_http.h"
#include "tools/pagos-local/pagoslocal.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <memory>
#include <mutex>
#include <vector>

// Fixes the program's clock and takes over the pacing seam: each Pausar is recorded and moves the
// clock by its milliseconds instead of waiting. Safe from any thread: a client's worker pauses
// and the fake moves the clock while the test reads them.
class TRelojProveedores {
public:
  explicit TRelojProveedores(const QDateTime& inicio = QDateTime(QDate(2025, 6, 2), QTime(10, 0)))
      : m_datos(std::make_shared<TDatos>()) {
    m_datos->Ms = inicio.toMSecsSinceEpoch();
    auto datos = m_datos;
    EstablecerReloj([datos] {
      std::lock_guard<std::mutex> g(datos->Cerrojo);
      return QDateTime::fromMSecsSinceEpoch(datos->Ms);
    });
    EstablecerPausa([datos](int ms) {
      std::lock_guard<std::mutex> g(datos->Cerrojo);
      datos->Pausas.push_back(ms);
      datos->Ms += ms;
    });
  }
  ~TRelojProveedores() {
    RestablecerPausa();
    RestablecerReloj();
  }
  TRelojProveedores(const TRelojProveedores&) = delete;
  TRelojProveedores& operator=(const TRelojProveedores&) = delete;

  void Avanzar(qint64 ms) {
    std::lock_guard<std::mutex> g(m_datos->Cerrojo);
    m_datos->Ms += ms;
  }
  std::vector<int> Pausas() const {
    std::lock_guard<std::mutex> g(m_datos->Cerrojo);
    return m_datos->Pausas;
  }
  void OlvidarPausas() {
    std::lock_guard<std::mutex> g(m_datos->Cerrojo);
    m_datos->Pausas.clear();
  }

private:
  struct TDatos {
    std::mutex Cerrojo;
    qint64 Ms = 0;
    std::vector<int> Pausas;
  };
  std::shared_ptr<TDatos> m_datos;
};

enum class TTransportePagos { Http, Https };

// A TPagosLocal on 127.0.0.1 with the providers' settings pointed at it, put back as they were
// (with the HTTP client's CA) when the fixture goes. Over HTTPS its certificate comes from the
// tests' CA, made once per test process, which the HTTP client is told to trust.
class TPagosPrueba {
public:
  explicit TPagosPrueba(TRelojProveedores* reloj = nullptr, TTransportePagos transporte = TTransportePagos::Http,
                        const TOpcionesDemoPagos& opciones = {})
      : m_guardados{UrlApiPayway, UrlApiYappy, UrlApiUnicobros},
        m_caGuardada(THttpCliente::ArchivoCA()),
        m_pagos(std::make_unique<TPagosLocal>(opciones)) {
    if (transporte == TTransportePagos::Https) {
      const TCertificadosPrueba& c = Certificados();
      m_pagos->UsarTls(c.Certificado, c.Clave);
      THttpCliente::EstablecerArchivoCA(c.Ca);
    }
    if (reloj) m_pagos->EstablecerMoverReloj([reloj](qint64 ms) { reloj->Avanzar(ms); });
    m_pagos->Iniciar();
    UrlApiPayway = m_pagos->Url(QStringLiteral("payway"));
    UrlApiYappy = m_pagos->Url(QStringLiteral("yappy"));
    UrlApiUnicobros = m_pagos->Url(QStringLiteral("unicobros"));
  }
  ~TPagosPrueba() {
    m_pagos.reset();
    UrlApiPayway = m_guardados[0];
    UrlApiYappy = m_guardados[1];
    UrlApiUnicobros = m_guardados[2];
    THttpCliente::EstablecerArchivoCA(m_caGuardada);
  }
  TPagosPrueba(const TPagosPrueba&) = delete;
  TPagosPrueba& operator=(const TPagosPrueba&) = delete;

  TPagosLocal& Pagos() { return *m_pagos; }
  TPagosLocal* operator->() { return m_pagos.get(); }

  // The tests' CA and the certificate it signed for 127.0.0.1, made once per test process.
  static const TCertificadosPrueba& Certificados() {
    static QTemporaryDir carpeta;
    static const TCertificadosPrueba certificados = TCertificadosPrueba::Generar(carpeta.path());
    return certificados;
  }

private:
  QString m_guardados[3];
  QString m_caGuardada;
  std::unique_ptr<TPagosLocal> m_pagos;
};
