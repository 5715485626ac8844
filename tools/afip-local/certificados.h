#pragma once
// The certificates of afip-local, made with OpenSSL's library into its data folder. Every file is
// PEM; the private keys are readable by the owner alone.
//
//   ca.pem, ca.key                 the TLS authority (what the program names in ArchivoCAAfip)
//   servidor.crt, servidor.key     the server's certificate for 127.0.0.1 and localhost
//   firma-ca.crt, firma-ca.key     the signing authority the login service trusts
//   pv.crt, pv.key                 the point of sale's certificate ("/CN=pos/serialNumber=CUIT <cuit>")
//   vencido.crt, vencido.key       the same subject from the signing authority, expired in 2010
//   ajena-ca.crt, ajena-ca.key     a second authority that the login service does not trust
//   ajeno.crt, ajeno.key           the point of sale's subject from that second authority
//
// Validity is fixed, not taken from any clock: 2000-01-01 to 2049-12-31 (the expired one ends on
// 2010-01-01), so a test that fixes the program's clock at any recent date finds them valid, and
// the TLS client (which checks against the real time) too.

#include <QString>

// The default CUIT of the point of sale's certificate: the demo company's.
inline constexpr const char* kCuitAfipLocal = "30712345671";

// File names inside the data folder.
namespace ArchivosAfip {
inline constexpr const char* CaTls = "ca.pem";
inline constexpr const char* LlaveCaTls = "ca.key";
inline constexpr const char* Servidor = "servidor.crt";
inline constexpr const char* LlaveServidor = "servidor.key";
inline constexpr const char* CaFirma = "firma-ca.crt";
inline constexpr const char* LlaveCaFirma = "firma-ca.key";
inline constexpr const char* Pv = "pv.crt";
inline constexpr const char* LlavePv = "pv.key";
inline constexpr const char* Vencido = "vencido.crt";
inline constexpr const char* LlaveVencido = "vencido.key";
inline constexpr const char* CaAjena = "ajena-ca.crt";
inline constexpr const char* LlaveCaAjena = "ajena-ca.key";
inline constexpr const char* Ajeno = "ajeno.crt";
inline constexpr const char* LlaveAjeno = "ajeno.key";
}  // namespace ArchivosAfip

// True when every file above is in the folder.
bool CertificadosAfipCompletos(const QString& carpeta);

// Makes every file above into the folder (created when missing), replacing what is there; cuit
// (eleven digits) goes into the subject of pv.crt, vencido.crt and ajeno.crt. Raises Excepcion
// for a CUIT that is not eleven digits, or when OpenSSL or a file write fails; each file is
// written whole or not at all.
void GenerarCertificadosAfip(const QString& carpeta, const QString& cuit = QString::fromLatin1(kCuitAfipLocal));

// The CUIT in a certificate's subject ("serialNumber=CUIT 30712345671"), from PEM text; empty
// when the text is no certificate or its subject carries none.
QString CuitDeCertificado(const QByteArray& pem);
