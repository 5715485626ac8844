#pragma once
// A stand-in of the Panama e-invoice provider: an HTTPS server on 127.0.0.1 (its own test CA)
// answering "/mdl18/feRecepFEDGI" and "/mdl18/feConsFE". Every request is recorded (path,
// headers, body). By default a document is authorised with the next number (from 123, written
// with ten digits), its CUFE, query addresses, protocol and processing date; a lookup answers the
// protocol and date of the last document it authorised. A test may script one operation's
// status and body instead.
//
// Header-only; a test program that includes it links mostrova_test_support.

#include "tests/support/servidor_http.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class TProveedorFEPanamaPrueba {
public:
  struct TPeticion {
    std::string Ruta;
    httplib::Headers Cabeceras;
    QByteArray Cuerpo;
    std::string Cabecera(const char* Nombre) const {
      const auto i = Cabeceras.find(Nombre);
      return i == Cabeceras.end() ? std::string("<falta>") : i->second;
    }
  };
  struct TRespuesta {
    int Estado = 200;
    QByteArray Cuerpo;
  };

  static inline const QString kProtocolo = QStringLiteral("20250000000000001234");
  static inline const QString kFechaProceso = QStringLiteral("2025-03-14T10:00:00-05:00");

  // The certificates are made in that folder (created when missing).
  explicit TProveedorFEPanamaPrueba(const QString& CarpetaCertificados)
      : m_certificados(TCertificadosPrueba::Generar(Creada(CarpetaCertificados))), m_servidor(m_certificados) {
    for (const char* operacion : {"feRecepFEDGI", "feConsFE"})
      m_servidor.Servidor().Post(std::string("/mdl18/") + operacion,
                                 [this, operacion](const httplib::Request& q, httplib::Response& r) {
                                   Atender(operacion, q, r);
                                 });
    m_servidor.Iniciar();
  }
  ~TProveedorFEPanamaPrueba() { Detener(); }
  TProveedorFEPanamaPrueba(const TProveedorFEPanamaPrueba&) = delete;
  TProveedorFEPanamaPrueba& operator=(const TProveedorFEPanamaPrueba&) = delete;

  // The gateway to put in ServidorFEPanamaProduccion / ServidorFEPanamaPruebas.
  QString Pasarela() const { return m_servidor.Url(QString()); }
  // The CA that verifies it (THttpCliente::EstablecerArchivoCA).
  QString ArchivoCA() const { return m_certificados.Ca; }
  void Detener() { m_servidor.Detener(); }

  // From now on that operation ("feRecepFEDGI", "feConsFE") answers with this status and body.
  void Responder(const std::string& Operacion, int Estado, const QByteArray& Cuerpo) {
    std::lock_guard<std::mutex> l(m_mutex);
    m_fijas[Operacion] = {Estado, Cuerpo};
  }
  std::vector<TPeticion> Peticiones() const {
    std::lock_guard<std::mutex> l(m_mutex);
    return m_peticiones;
  }

  // The answer of an authorised document.
  static QByteArray Autorizado(const QString& NumeroDF, const QString& Cufe, const QString& Protocolo = kProtocolo,
                               const QString& Fecha = kFechaProceso) {
    return QStringLiteral(R"({"Code":"200","Data":[{"LoteFE":[{"Xml":"<rFE><dVerForm>1.00</dVerForm><gDGen><dNroDF>%1</dNroDF></gDGen></rFE>"}],)"
                          R"("urlCufe":"https://fe.prueba.local/qr?cufe=%2","urlCufeAlternative":"https://fe.prueba.local/consulta/%2",)"
                          R"("xProtFe":[{"rProtFe":{"dCufe":"%2","gInfProt":{"dProtAut":"%3","dFecProc":"%4"}}}]}]})")
        .arg(NumeroDF, Cufe, Protocolo, Fecha)
        .toUtf8();
  }
  static QString CufeDe(int Numero) { return QStringLiteral("FE01200000000155-1-2025-00%1").arg(Numero, 10, 10, QLatin1Char('0')); }

private:
  static QString Creada(const QString& Carpeta) {
    QDir().mkpath(Carpeta);
    return Carpeta;
  }
  void Atender(const std::string& Operacion, const httplib::Request& q, httplib::Response& r) {
    std::lock_guard<std::mutex> l(m_mutex);
    m_peticiones.push_back({q.path, q.headers, QByteArray::fromStdString(q.body)});
    TRespuesta respuesta;
    if (const auto f = m_fijas.find(Operacion); f != m_fijas.end()) {
      respuesta = f->second;
    } else if (Operacion == "feRecepFEDGI") {
      m_ultimo = m_siguiente++;
      respuesta.Cuerpo = Autorizado(QStringLiteral("%1").arg(m_ultimo, 10, 10, QLatin1Char('0')), CufeDe(m_ultimo));
    } else {
      respuesta.Cuerpo = QStringLiteral(R"({"Code":"200","Data":[{"dCufe":"%1","dProtAut":"%2","dFecProc":"%3"}]})")
                             .arg(CufeDe(m_ultimo), kProtocolo, kFechaProceso)
                             .toUtf8();
    }
    r.status = respuesta.Estado;
    r.set_content(respuesta.Cuerpo.toStdString(), "application/json");
  }

  TCertificadosPrueba m_certificados;
  TServidorHttpPrueba m_servidor;
  mutable std::mutex m_mutex;
  std::vector<TPeticion> m_peticiones;
  std::map<std::string, TRespuesta> m_fijas;
  int m_siguiente = 123, m_ultimo = 0;
};

// A Panama point of sale in production while it lives: the account's keys and issuer data, the
// company and branch values the document reads, Panama as the country; everything put back as it
// was when it goes.
#include "data/reloj.h"
#include "platform/httpcliente.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"

#include <memory>
#include <tuple>

class TCuentaFEPanamaPrueba {
public:
  static inline const QString kApiKey = QStringLiteral("clave-api-7f3a9c2e51");
  static inline const QString kSubscriptionKey = QStringLiteral("suscripcion-0b8d4e6f93");

  TCuentaFEPanamaPrueba() : m_guardados{bFEEnProduccion, DatosFEPanama, sPais, sRazonSocial, sDomicilio, sTelefonoSucursal} {
    bFEEnProduccion = true;
    sPais = QStringLiteral("Panama");
    sRazonSocial = QStringLiteral("Kiosco Istmo S.A.");
    sDomicilio = QStringLiteral("Calle 50, Ciudad de Panamá");
    sTelefonoSucursal = QStringLiteral("507-2630000");
    DatosFEPanama = TDatosFEPanama{};
    DatosFEPanama.apiKey = kApiKey;
    DatosFEPanama.subscriptionKey = kSubscriptionKey;
    DatosFEPanama.companyCode = QStringLiteral("EMP-PA-01");
    DatosFEPanama.companyId = QStringLiteral("4711");
    DatosFEPanama.tipoRUC = 2;
    DatosFEPanama.rucEmisor = QStringLiteral("155-1-2025");
    DatosFEPanama.dvRucEmisor = QStringLiteral("59");
    DatosFEPanama.sucursalEmision = QStringLiteral("0001");
    DatosFEPanama.coordEm = QStringLiteral("+8.9824,-79.5199");
    DatosFEPanama.codigoUbicacion = QStringLiteral("8-8-7");
    DatosFEPanama.corregimiento = QStringLiteral("BELLA VISTA");
    DatosFEPanama.distrito = QStringLiteral("PANAMA");
    DatosFEPanama.provincia = QStringLiteral("PANAMA");
  }
  ~TCuentaFEPanamaPrueba() {
    std::tie(bFEEnProduccion, DatosFEPanama, sPais, sRazonSocial, sDomicilio, sTelefonoSucursal) = m_guardados;
  }
  TCuentaFEPanamaPrueba(const TCuentaFEPanamaPrueba&) = delete;
  TCuentaFEPanamaPrueba& operator=(const TCuentaFEPanamaPrueba&) = delete;

  // A log line holds neither key.
  static bool SinClaves(const QString& Linea) { return !Linea.contains(kApiKey) && !Linea.contains(kSubscriptionKey); }

private:
  std::tuple<bool, TDatosFEPanama, QString, QString, QString, QString> m_guardados;
};

// The stand-in as the production gateway while it lives, its CA trusted; put back when it goes.
class TPasarelaFEPanamaPrueba {
public:
  explicit TPasarelaFEPanamaPrueba(const QString& Carpeta)
      : m_ca(THttpCliente::ArchivoCA()), m_servidor(ServidorFEPanamaProduccion), Proveedor(Carpeta) {
    ServidorFEPanamaProduccion = Proveedor.Pasarela();
    THttpCliente::EstablecerArchivoCA(Proveedor.ArchivoCA());
  }
  ~TPasarelaFEPanamaPrueba() {
    THttpCliente::EstablecerArchivoCA(m_ca);
    ServidorFEPanamaProduccion = m_servidor;
  }
  TPasarelaFEPanamaPrueba(const TPasarelaFEPanamaPrueba&) = delete;
  TPasarelaFEPanamaPrueba& operator=(const TPasarelaFEPanamaPrueba&) = delete;

private:
  QString m_ca, m_servidor;

public:
  TProveedorFEPanamaPrueba Proveedor;
};

// The account over a fresh data folder, the log captured. TearDown checks that no log line holds
// a key.
class EntornoCuentaFEPanama : public EntornoDatos {
protected:
  static inline const QString& kApiKey = TCuentaFEPanamaPrueba::kApiKey;
  static inline const QString& kSubscriptionKey = TCuentaFEPanamaPrueba::kSubscriptionKey;

  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    m_cuenta = std::make_unique<TCuentaFEPanamaPrueba>();
  }
  void TearDown() override {
    for (const QString& linea : TextosDelLog()) EXPECT_TRUE(TCuentaFEPanamaPrueba::SinClaves(linea)) << linea.toStdString();
    m_cuenta.reset();
    EntornoDatos::TearDown();
  }

  QStringList TextosDelLog() const {
    QStringList t;
    for (const auto& c : m_canal)
      if (c) t << c->Textos();
    return t;
  }
  // The log lines that begin with the prefix, in order.
  QStringList LineasDelLog(const QString& Prefijo) const {
    QStringList r;
    for (const QString& t : TextosDelLog())
      if (t.startsWith(Prefijo)) r << t;
    return r;
  }
  void LimpiarLog() {
    for (const auto& c : m_canal)
      if (c) c->Limpiar();
  }

private:
  std::unique_ptr<TCuentaFEPanamaPrueba> m_cuenta;
};

// The same account against the stand-in, the pacing seam recording its waits.
class EntornoFEPanama : public EntornoCuentaFEPanama {
protected:
  void SetUp() override {
    EntornoCuentaFEPanama::SetUp();
    m_pasarela = std::make_unique<TPasarelaFEPanamaPrueba>(Carpeta() + QStringLiteral("/proveedor"));
    Proveedor = &m_pasarela->Proveedor;
    EstablecerPausa([this](int ms) {
      Pausas.push_back(ms);
      if (AlPausar) AlPausar();
    });
  }
  void TearDown() override {
    RestablecerPausa();
    Proveedor = nullptr;
    m_pasarela.reset();
    EntornoCuentaFEPanama::TearDown();
  }

  TProveedorFEPanamaPrueba* Proveedor = nullptr;
  std::vector<int> Pausas;
  std::function<void()> AlPausar;  // run at each recorded pause

private:
  std::unique_ptr<TPasarelaFEPanamaPrueba> m_pasarela;
};
