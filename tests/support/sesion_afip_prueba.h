#pragma once
// The tax authority's login and queries against the real fake authority in process (TAfipPrueba,
// tests/support/afip_prueba.h): a data folder with its encrypted database and a PuntosVenta row
// holding the fake's point-of-sale certificate and key, every host setting pointed at the fake, the
// services registered for the point of sale's production flag, the clock fixed, and the log
// captured. TearDown checks that no log line and no line of the fake's own output holds a token,
// a sign, a signed request, a key or a certificate.
//
// Header-only: a test program that includes it links mostrova_einvoice, mostrova_afip_local and
// mostrova_settings.

#include "data/globales_cifrado.h"
#include "data/globales_fiscal.h"
#include "einvoice/uafip.h"
#include "einvoice/uinstalarfacturaelectronica.h"
#include "einvoice/uservicios_afip.h"
#include "einvoice/usoap.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/afip_prueba.h"
#include "tests/support/entorno.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <memory>

class EntornoSesionAfip : public EntornoDatos {
protected:
  // The moment every test starts at (the fake issues and checks its tickets at it too).
  static QDateTime InicioPrueba() {
    return QDateTime(QDate(2024, 5, 10), QTime(13, 15, 30, 250), Qt::UTC).toLocalTime();
  }

  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    CapturarLog();
    EstablecerClaveCifradoTextos(QStringLiteral("frase-de-las-pruebas"));
    m_reloj = std::make_unique<TRelojFijo>(InicioPrueba());
    m_guardados = {sPais, sCUIT, idPV, bFEEnProduccion, UsarWSMTXCA};
    sPais = QStringLiteral("Argentina");
    sCUIT = QString::fromLatin1(kCuitAfipLocal);
    idPV = 1;
    bFEEnProduccion = true;
    UsarWSMTXCA = false;
    OlvidarTicketsAFIP();
    InstalarPasoCAEA({});

    // Every test gets a fake with a store of its own, every host pointed at it.
    m_afip = std::make_unique<TAfipPrueba>();
    Afip = &m_afip->Afip();

    InstalarGanchosFacturaElectronica();
    RegistrarServicios();

    Ejecutar(
        QStringLiteral("CREATE TABLE PuntosVenta (id TEXT, idPV INTEGER, sDescripcion TEXT, iTipo INTEGER, "
                       "bFEEnProduccion TEXT, sAfipCrt TEXT, sAfipKey TEXT, DeletedOn TEXT)"));
    PonerCredenciales(Certificado(), Llave());
  }

  void TearDown() override {
    ComprobarSinSecretos();
    Afip = nullptr;
    m_afip.reset();
    InstalarPasoCAEA({});
    OlvidarTicketsAFIP();
    std::tie(sPais, sCUIT, idPV, bFEEnProduccion, UsarWSMTXCA) = m_guardados;
    m_reloj.reset();
    EstablecerClaveCifradoTextos(QString());
    EntornoDatos::TearDown();
  }

  // The login service, WSFEv1 and WSMTXCA at the endpoints of bFEEnProduccion, the registry.
  static void RegistrarServicios() {
    RegistrarServicioLoginCMS(bFEEnProduccion);
    RegistrarServicioWSFEv1(bFEEnProduccion);
    RegistrarServicioMTXCA(bFEEnProduccion);
    RegistrarServicioPadronA5();
  }

  // The point of sale's certificate and key as the fake issued them.
  QString Certificado() const { return m_afip->CertificadoPV(); }
  QString Llave() const { return m_afip->LlavePV(); }
  QString Texto(const char* archivo) const { return m_afip->Leer(archivo); }
  // This point of sale's row with these texts (a null QString is NULL).
  void PonerCredenciales(const QString& certificado, const QString& llave) {
    Ejecutar(QStringLiteral("DELETE FROM PuntosVenta"));
    auto valor = [](const QString& t) { return t.isNull() ? QStringLiteral("NULL") : QuotedStr(t); };
    Ejecutar(QStringLiteral("INSERT INTO PuntosVenta VALUES ('p1', 1, 'Caja 1', 3, 'T', %1, %2, NULL)")
                 .arg(valor(certificado), valor(llave)));
  }

  // Every text the log channels received.
  QStringList TextosDelLog() const {
    QStringList t;
    for (const auto& c : m_canal)
      if (c) t << c->Textos();
    return t;
  }
  bool EnLog(const QString& fragmento) const {
    for (const QString& t : TextosDelLog())
      if (t.contains(fragmento)) return true;
    return false;
  }
  int VecesEnLog(const QString& fragmento) const {
    int n = 0;
    for (const QString& t : TextosDelLog()) n += t.count(fragmento);
    return n;
  }

  // A credential the test saw, checked against the log at the end.
  void Secreto(const QString& valor) {
    if (valor.size() >= 8) m_secretos << valor;
  }

  TRelojFijo& Reloj() { return *m_reloj; }

  TAfipLocal* Afip = nullptr;  // the fake of m_afip

private:
  void ComprobarSinSecretos() {
    for (const QString& v :
         {AFIPTOKEN, AFIPSIGN, AFIPTOKENPERSONA, AFIPSIGNPERSONA, TokenFE(), SignFE(), TokenPadron(), SignPadron()})
      Secreto(v);
    QStringList textos = TextosDelLog();
    if (Afip) textos << Afip->Registro();
    // Certificates, keys and CMS messages all begin their Base64 with "MII".
    static const QRegularExpression base64Der(QStringLiteral("MII[A-Za-z0-9+/]{20}"));
    for (const QString& t : textos) {
      EXPECT_FALSE(t.contains(base64Der)) << t.toStdString();
      for (const QString& s : m_secretos) EXPECT_FALSE(t.contains(s.left(24))) << t.toStdString();
    }
  }

  std::unique_ptr<TRelojFijo> m_reloj;
  std::unique_ptr<TAfipPrueba> m_afip;
  QStringList m_secretos;
  std::tuple<QString, QString, int, bool, bool> m_guardados;
};
