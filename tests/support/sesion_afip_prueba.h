#pragma once
// The tax authority's login and queries against the real fake authority (TAfipLocal) in process:
// a data folder with its encrypted database and a PuntosVenta row holding the fake's point-of-sale
// certificate and key, every host setting pointed at the fake (its CA as ArchivoCAAfip), the
// services registered for the point of sale's production flag, the clock fixed, and the log
// captured. TearDown checks that no log line and no line of the fake's own output holds a token,
// a sign, a signed request, a key or a certificate.
//
// Header-only: a test program that includes it links mostrova_einvoice, mostrova_afip_local and
// mostrova_settings.

#include "data/globales_cifrado.h"
#include "data/globales_fiscal.h"
#include "einvoice/MTXCAService.h"
#include "einvoice/MTXCAService_proxy.h"
#include "einvoice/loginCMS_prod.h"
#include "einvoice/loginCMS_prod_proxy.h"
#include "einvoice/personaServiceA5_prod.h"
#include "einvoice/personaServiceA5_prod_proxy.h"
#include "einvoice/uafip.h"
#include "einvoice/uservicios_afip.h"
#include "einvoice/wsaa_types.h"
#include "einvoice/wsfev1_prod.h"
#include "einvoice/wsfev1_prod_proxy.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tools/afip-local/afiplocal.h"
#include "tools/afip-local/certificados.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

class EntornoSesionAfip : public EntornoDatos {
protected:
  // The moment every test starts at (the fake issues and checks its tickets at it too).
  static QDateTime InicioPrueba() { return QDateTime(QDate(2024, 5, 10), QTime(13, 15, 30, 250), Qt::UTC).toLocalTime(); }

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

    // Every test gets a fake with a store of its own; the certificates, slow to make, are the suite's.
    m_carpetaAfip = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_carpetaAfip->isValid());
    for (const char* nombre : {ArchivosAfip::CaTls, ArchivosAfip::LlaveCaTls, ArchivosAfip::Servidor,
                               ArchivosAfip::LlaveServidor, ArchivosAfip::CaFirma, ArchivosAfip::LlaveCaFirma,
                               ArchivosAfip::Pv, ArchivosAfip::LlavePv, ArchivosAfip::Vencido, ArchivosAfip::LlaveVencido,
                               ArchivosAfip::CaAjena, ArchivosAfip::LlaveCaAjena, ArchivosAfip::Ajeno,
                               ArchivosAfip::LlaveAjeno})
      ASSERT_TRUE(QFile::copy(QDir(CarpetaCertificados()).filePath(QLatin1String(nombre)),
                              m_carpetaAfip->filePath(QLatin1String(nombre))));
    Afip = std::make_unique<TAfipLocal>(m_carpetaAfip->path());
    ASSERT_NO_THROW(Afip->Iniciar());
    for (QString* servidor : {&ServidorWSAAProduccion, &ServidorWSAAHomologacion, &ServidorWSFEv1Produccion,
                              &ServidorWSFEv1Homologacion, &ServidorPadronA5, &ServidorWSMTXCAProduccion,
                              &ServidorWSMTXCAHomologacion})
      *servidor = Afip->UrlBase();
    ArchivoCAAfip = Afip->ArchivoCA();

    RegistrarTiposLoginCMS();
    RegistrarFallaLoginCMS();
    RegistrarDescripcionLoginCMS();
    RegistrarTiposWSFEv1();
    RegistrarDescripcionWSFEv1();
    RegistrarTiposPadronA5();
    RegistrarDescripcionPadronA5();
    RegistrarTiposMTXCA();
    RegistrarDescripcionMTXCA();
    RegistrarServicios();

    Ejecutar(QStringLiteral("CREATE TABLE PuntosVenta (id TEXT, idPV INTEGER, sDescripcion TEXT, iTipo INTEGER, "
                            "bFEEnProduccion TEXT, sAfipCrt TEXT, sAfipKey TEXT, DeletedOn TEXT)"));
    PonerCredenciales(Certificado(), Llave());
  }

  void TearDown() override {
    ComprobarSinSecretos();
    Afip.reset();
    m_carpetaAfip.reset();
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
  QString Certificado() const { return Texto(ArchivosAfip::Pv); }
  QString Llave() const { return Texto(ArchivosAfip::LlavePv); }
  QString Texto(const char* archivo) const {
    QFile f(Afip->Archivo(archivo));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
  }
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

  std::unique_ptr<TAfipLocal> Afip;

private:
  static QString CarpetaCertificados() {
    static QTemporaryDir carpeta;
    static const bool hechos = [] {
      GenerarCertificadosAfip(carpeta.path());
      return true;
    }();
    (void)hechos;
    return carpeta.path();
  }

  void ComprobarSinSecretos() {
    for (const QString& v : {AFIPTOKEN, AFIPSIGN, AFIPTOKENPERSONA, AFIPSIGNPERSONA, TokenFE(), SignFE(), TokenPadron(),
                             SignPadron()})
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
  std::unique_ptr<QTemporaryDir> m_carpetaAfip;
  QStringList m_secretos;
  std::tuple<QString, QString, int, bool, bool> m_guardados;
};
