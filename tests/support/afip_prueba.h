#pragma once
// The fake tax authority in process, for the tests of the e-invoicing clients: a TAfipLocal over
// HTTPS on 127.0.0.1 in a temporary folder of its own, with the program's settings (the seven
// hosts of the authority's services and ArchivoCAAfip) pointed at it, and put back as they were
// when the fixture goes. Header-only: a test program that includes it links mostrova_afip_local
// and mostrova_settings.
//
//   TAfipPrueba afip;                                   // every host at this fake
//   TAfipPrueba prod(TApuntarAfip::Produccion);         // two fakes, one per set of hosts
//   TAfipPrueba homo(TApuntarAfip::Homologacion);
//   afip->Peticiones("loginCms");                       // the TAfipLocal itself
//   afip.CertificadoPV(), afip.LlavePV();               // what the point of sale signs with
//
// The certificates are made once per test process (per CUIT) and copied into each fake's folder,
// so every fake of a run trusts the same authorities and the same point-of-sale certificate: two
// fakes accept one signature, and a test pays the key generation once. Each fake keeps its own
// store (tickets, documents) and its own counters.

#include "settings/variables_configuracion.h"
#include "tools/afip-local/afiplocal.h"
#include "tools/afip-local/certificados.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <mutex>

// Which of the program's hosts a fake takes over. ServidorPadronA5 has no homologation host: it
// goes with production. ArchivoCAAfip is set by every fake but Nada (all fakes of a run share
// their certificates, so it verifies each of them).
enum class TApuntarAfip { Todo, Produccion, Homologacion, Nada };

class TAfipPrueba {
public:
  explicit TAfipPrueba(TApuntarAfip apuntar = TApuntarAfip::Todo,
                       const QString& cuit = QString::fromLatin1(kCuitAfipLocal))
      : m_guardados{
            ServidorWSAAProduccion, ServidorWSAAHomologacion,  ServidorWSFEv1Produccion,    ServidorWSFEv1Homologacion,
            ServidorPadronA5,       ServidorWSMTXCAProduccion, ServidorWSMTXCAHomologacion, ArchivoCAAfip} {
    const QString origen = CarpetaCertificados(cuit);
    for (const QString& n : QDir(origen).entryList(QDir::Files))
      QFile::copy(QDir(origen).filePath(n), m_dir.filePath(n));
    m_afip = std::make_unique<TAfipLocal>(m_dir.path(), cuit);
    m_afip->Iniciar();
    Apuntar(apuntar);
  }
  ~TAfipPrueba() {
    m_afip.reset();
    ServidorWSAAProduccion = m_guardados[0];
    ServidorWSAAHomologacion = m_guardados[1];
    ServidorWSFEv1Produccion = m_guardados[2];
    ServidorWSFEv1Homologacion = m_guardados[3];
    ServidorPadronA5 = m_guardados[4];
    ServidorWSMTXCAProduccion = m_guardados[5];
    ServidorWSMTXCAHomologacion = m_guardados[6];
    ArchivoCAAfip = m_guardados[7];
  }
  TAfipPrueba(const TAfipPrueba&) = delete;
  TAfipPrueba& operator=(const TAfipPrueba&) = delete;

  TAfipLocal& Afip() { return *m_afip; }
  TAfipLocal* operator->() { return m_afip.get(); }
  QString UrlBase() const { return m_afip->UrlBase(); }
  QString Carpeta() const { return m_dir.path(); }

  // Points the settings the option names at this fake (again, after a test changed them).
  void Apuntar(TApuntarAfip apuntar) {
    const QString url = m_afip->UrlBase();
    const bool prod = apuntar == TApuntarAfip::Todo || apuntar == TApuntarAfip::Produccion;
    const bool homo = apuntar == TApuntarAfip::Todo || apuntar == TApuntarAfip::Homologacion;
    if (prod) ServidorWSAAProduccion = ServidorWSFEv1Produccion = ServidorPadronA5 = ServidorWSMTXCAProduccion = url;
    if (homo) ServidorWSAAHomologacion = ServidorWSFEv1Homologacion = ServidorWSMTXCAHomologacion = url;
    if (apuntar != TApuntarAfip::Nada) ArchivoCAAfip = m_afip->ArchivoCA();
  }

  // Stops the fake and starts a new one on the same folder and port, as a restarted afip-local
  // (its tickets and documents kept; its switches, counters and log line start afresh).
  void Reiniciar() {
    const int puerto = m_afip->Puerto();
    const QString cuit = CuitDeCertificado(Leer(ArchivosAfip::Pv).toUtf8());
    m_afip.reset();
    m_afip = std::make_unique<TAfipLocal>(m_dir.path(), cuit);
    m_afip->Iniciar(puerto);
  }

  // A file of the fake's folder as text (the PEM files of certificados.h).
  QString Leer(const char* archivo) const {
    QFile f(m_afip->Archivo(archivo));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // The point of sale's certificate and key, which the fake's login service accepts.
  QString CertificadoPV() const { return Leer(ArchivosAfip::Pv); }
  QString LlavePV() const { return Leer(ArchivosAfip::LlavePv); }
  // Refused with ns1:cms.cert.expired: the same subject, from the trusted authority, expired.
  QString CertificadoVencido() const { return Leer(ArchivosAfip::Vencido); }
  QString LlaveVencido() const { return Leer(ArchivosAfip::LlaveVencido); }
  // Refused with ns1:cms.cert.untrusted: the same subject from an authority the fake does not trust.
  QString CertificadoAjeno() const { return Leer(ArchivosAfip::Ajeno); }
  QString LlaveAjeno() const { return Leer(ArchivosAfip::LlaveAjeno); }
  // The signing authority's certificate file (openssl cms -verify -CAfile).
  QString ArchivoCAFirma() const { return m_afip->Archivo(ArchivosAfip::CaFirma); }

private:
  // The certificates of this process for a CUIT, made at the first call.
  static QString CarpetaCertificados(const QString& cuit) {
    static std::mutex cerrojo;
    static std::map<QString, std::unique_ptr<QTemporaryDir>> carpetas;
    std::lock_guard<std::mutex> g(cerrojo);
    auto& dir = carpetas[cuit];
    if (!dir) {
      dir = std::make_unique<QTemporaryDir>();
      GenerarCertificadosAfip(dir->path(), cuit);
    }
    return dir->path();
  }

  QString m_guardados[8];
  QTemporaryDir m_dir;
  std::unique_ptr<TAfipLocal> m_afip;
};

// A document the fake authorised for its company (kCuitAfipLocal), as the queries' tests store it:
// point of sale 1, dated 2024-05-10, to the DNI 30111222; 1210.5 in all (net 1000.41, VAT
// 210.09, kept as texts, as the service keeps what was sent); CAE 74123456789012 due 2024-05-20,
// processed 2024-05-10 10:15:30 (Argentina's time).
inline TComprobanteAfip ComprobanteAutorizadoPrueba(int tipo, qint64 numero) {
  TComprobanteAfip c;
  c.Cuit = QString::fromLatin1(kCuitAfipLocal).toLongLong();
  c.PtoVta = 1;
  c.CbteTipo = tipo;
  c.CbteNro = numero;
  c.DocTipo = 96;
  c.DocNro = 30111222;
  c.CbteFch = QStringLiteral("20240510");
  c.ImpTotal = QStringLiteral("1210.5");
  c.ImpNeto = QStringLiteral("1000.41");
  c.ImpIVA = QStringLiteral("210.09");
  c.CodAutorizacion = QStringLiteral("74123456789012");
  c.FchVto = QStringLiteral("20240520");
  c.FchProceso = QStringLiteral("20240510101530");
  return c;
}
