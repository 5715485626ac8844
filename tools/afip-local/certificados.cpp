/*
 * Generates the fake's keys and certificates and reads the CUIT back from a certificate. Three
 * self-signed authorities each sign their own end certificates: one for TLS, one for signing and
 * one foreign to the login service. Each pair goes through NuevaLlave, Nombre and
 * NuevoCertificado, then Pem, and Escribir puts it in the folder. An authority must exist before
 * what it signs, and every pair is ready in memory before the first file is written, so a failure
 * in OpenSSL leaves the folder's files as they were.
 */
#include "tools/afip-local/certificados.h"

#include "platform/excepcion.h"

#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <memory>
#include <vector>

namespace {

using PLlave = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using PCert = std::unique_ptr<X509, decltype(&X509_free)>;
using PNombre = std::unique_ptr<X509_NAME, decltype(&X509_NAME_free)>;
using PBio = std::unique_ptr<BIO, decltype(&BIO_free)>;

// Validity fixed once for all, so no clock decides it.
constexpr const char* kDesde = "20000101000000Z";
// 2049 is the last year that X.509 writes in its two-digit-year form; dates from 2050 on need the
// longer one.
constexpr const char* kHasta = "20491231235959Z";
// Later than kDesde, so the expired certificate has a well-formed period, 2000 to 2010, that is
// simply over.
constexpr const char* kVencidoHasta = "20100101000000Z";

// Reports the oldest error in OpenSSL's queue, usually the root cause, and empties the rest so
// that a later failure does not report a stale one.
[[noreturn]] void FalloOpenSsl(const QString& que) {
  char texto[256] = {};
  ERR_error_string_n(ERR_get_error(), texto, sizeof texto);
  ERR_clear_error();
  throw Excepcion(QStringLiteral("afip-local: %1: %2").arg(que, QString::fromLatin1(texto)));
}

PLlave NuevaLlave() {
  PLlave llave(EVP_RSA_gen(2048), &EVP_PKEY_free);
  if (!llave) FalloOpenSsl(QStringLiteral("no se pudo generar una llave RSA"));
  return llave;
}

PNombre Nombre(const std::vector<std::pair<const char*, QString>>& partes) {
  PNombre n(X509_NAME_new(), &X509_NAME_free);
  for (const auto& [campo, valor] : partes) {
    const QByteArray v = valor.toUtf8();
    // The -1 and 0 append each part at the end as a component of its own, so the name keeps the
    // order of partes.
    if (!X509_NAME_add_entry_by_txt(n.get(), campo, MBSTRING_UTF8,
                                    reinterpret_cast<const unsigned char*>(v.constData()), int(v.size()), -1, 0))
      FalloOpenSsl(QStringLiteral("no se pudo armar el nombre del certificado"));
  }
  return n;
}

// Borrowed pointers, which must outlive the call that uses them. Set both or neither: the
// certificate gives the issuer's name and the key signs, so only one of them would produce a
// certificate that its issuer does not verify.
struct TEmisor {
  X509* Certificado = nullptr;  // nullptr: self-signed
  EVP_PKEY* Llave = nullptr;
};

// A version 3 certificate of the key for the subject, signed by the issuer (or by itself) with
// SHA-256, with the extensions given as OpenSSL's configuration texts, in order.
PCert NuevoCertificado(EVP_PKEY* llave, const X509_NAME* sujeto, const TEmisor& emisor, const char* hasta,
                       const std::vector<std::pair<int, const char*>>& extensiones) {
  PCert x(X509_new(), &X509_free);
  std::unique_ptr<BIGNUM, decltype(&BN_free)> serie(BN_new(), &BN_free);
  // The chain stops at the first failure. Version 2 means X.509 v3, as the field counts from zero.
  // The serial is a random number of up to 63 bits, which keeps it positive within 8 bytes and
  // makes certificates of the same issuer distinguishable.
  bool bien = x && serie && X509_set_version(x.get(), 2) &&
              BN_rand(serie.get(), 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) &&
              BN_to_ASN1_INTEGER(serie.get(), X509_get_serialNumber(x.get())) &&
              ASN1_TIME_set_string_X509(X509_getm_notBefore(x.get()), kDesde) &&
              ASN1_TIME_set_string_X509(X509_getm_notAfter(x.get()), hasta) && X509_set_subject_name(x.get(), sujeto) &&
              X509_set_issuer_name(x.get(), emisor.Certificado ? X509_get_subject_name(emisor.Certificado) : sujeto) &&
              X509_set_pubkey(x.get(), llave);
  if (!bien) FalloOpenSsl(QStringLiteral("no se pudo armar el certificado"));
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The key must already be set, because "hash" is computed from the subject's public key. "keyid"
  // copies the issuer's key identifier, so an authority has to carry one, as kExtensionesCa
  // provides.
  X509V3_set_ctx(&ctx, emisor.Certificado ? emisor.Certificado : x.get(), x.get(), nullptr, nullptr, 0);
  for (const auto& [nid, valor] : extensiones) {
    X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
    // X509_add_ext stores a copy, so e is freed on both paths; freeing a null one does nothing.
    if (!e || !X509_add_ext(x.get(), e, -1)) {
      X509_EXTENSION_free(e);
      FalloOpenSsl(QStringLiteral("no se pudo agregar la extensión %1").arg(QString::fromLatin1(valor)));
    }
    X509_EXTENSION_free(e);
  }
  // Signing comes last because the signature covers every field and extension; a change after it
  // would make the certificate fail verification.
  if (!X509_sign(x.get(), emisor.Llave ? emisor.Llave : llave, EVP_sha256()))
    FalloOpenSsl(QStringLiteral("no se pudo firmar el certificado"));
  return x;
}

// Verifiers accept a certificate as an issuer only with CA:TRUE and, when key usage is present,
// keyCertSign.
const std::vector<std::pair<int, const char*>> kExtensionesCa = {
    {NID_basic_constraints, "critical,CA:TRUE"},
    {NID_key_usage, "critical,keyCertSign,cRLSign"},
    {NID_subject_key_identifier, "hash"},
};
// For certificates that sign data: CA:FALSE keeps them from issuing others, and the usage allows
// signatures but no key encipherment.
const std::vector<std::pair<int, const char*>> kExtensionesFirma = {
    {NID_basic_constraints, "critical,CA:FALSE"},
    {NID_key_usage, "critical,digitalSignature,nonRepudiation"},
    {NID_subject_key_identifier, "hash"},
    {NID_authority_key_identifier, "keyid"},
};
const std::vector<std::pair<int, const char*>> kExtensionesServidor = {
    {NID_basic_constraints, "critical,CA:FALSE"},
    {NID_key_usage, "critical,digitalSignature,keyEncipherment"},
    {NID_ext_key_usage, "serverAuth"},
    {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
    {NID_subject_key_identifier, "hash"},
    {NID_authority_key_identifier, "keyid"},
};

QByteArray Pem(X509* x) {
  PBio b(BIO_new(BIO_s_mem()), &BIO_free);
  if (!b || !PEM_write_bio_X509(b.get(), x)) FalloOpenSsl(QStringLiteral("no se pudo escribir el certificado"));
  char* datos = nullptr;
  const long n = BIO_get_mem_data(b.get(), &datos);
  // datos points into the BIO's own memory, so the bytes are copied before b releases it.
  return QByteArray(datos, int(n));
}

QByteArray Pem(EVP_PKEY* k) {
  PBio b(BIO_new(BIO_s_mem()), &BIO_free);
  // Without a cipher the key is written unencrypted and loads with no passphrase, hence the
  // owner-only permissions Escribir gives it.
  if (!b || !PEM_write_bio_PrivateKey(b.get(), k, nullptr, nullptr, 0, nullptr, nullptr))
    FalloOpenSsl(QStringLiteral("no se pudo escribir la llave"));
  char* datos = nullptr;
  const long n = BIO_get_mem_data(b.get(), &datos);
  return QByteArray(datos, int(n));
}

// QSaveFile writes to a temporary file and renames it on commit, so a reader finds the old content
// or the new, never half of it.
void Escribir(const QString& carpeta, const char* nombre, const QByteArray& datos, bool privado) {
  QSaveFile f(QDir(carpeta).filePath(QString::fromLatin1(nombre)));
  if (!f.open(QIODevice::WriteOnly))
    throw Excepcion(QStringLiteral("afip-local: no se puede escribir ") + f.fileName());
  // The temporary file is made private before the key reaches it.
  if (privado) f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  f.write(datos);
  // A failed write is remembered by QSaveFile and makes commit return false, so this one check
  // covers both.
  if (!f.commit()) throw Excepcion(QStringLiteral("afip-local: no se puede escribir ") + f.fileName());
}

// Must name the same seven pairs that GenerarCertificadosAfip writes. A name listed here but not
// generated would make the folder look incomplete forever.
const char* const kTodos[] = {
    ArchivosAfip::CaTls,   ArchivosAfip::LlaveCaTls,   ArchivosAfip::Servidor, ArchivosAfip::LlaveServidor,
    ArchivosAfip::CaFirma, ArchivosAfip::LlaveCaFirma, ArchivosAfip::Pv,       ArchivosAfip::LlavePv,
    ArchivosAfip::Vencido, ArchivosAfip::LlaveVencido, ArchivosAfip::CaAjena,  ArchivosAfip::LlaveCaAjena,
    ArchivosAfip::Ajeno,   ArchivosAfip::LlaveAjeno,
};

}  // namespace

// Checks only that the files exist, not their content or that each key belongs to its certificate.
bool CertificadosAfipCompletos(const QString& carpeta) {
  for (const char* n : kTodos)
    if (!QFile::exists(QDir(carpeta).filePath(QString::fromLatin1(n)))) return false;
  return true;
}

// Replaces the whole set even when only one file was missing, because new authorities do not
// verify certificates signed by the old ones. A CUIT with hyphens is refused before anything is
// created.
void GenerarCertificadosAfip(const QString& carpeta, const QString& cuit) {
  static const QRegularExpression kOnceDigitos(QStringLiteral("^[0-9]{11}$"));
  if (!kOnceDigitos.match(cuit).hasMatch())
    throw Excepcion(QStringLiteral("afip-local: la CUIT del certificado debe tener 11 dígitos: ") + cuit);
  if (!QDir().mkpath(carpeta)) throw Excepcion(QStringLiteral("afip-local: no se puede crear la carpeta ") + carpeta);

  // Shared by the valid, the expired and the foreign certificate, so these differ in period or
  // issuer and not in the subject a service reads. The "CUIT " prefix is what CuitDeCertificado
  // looks for.
  const PNombre sujetoPv = Nombre({{"CN", QStringLiteral("pos")}, {"serialNumber", QStringLiteral("CUIT ") + cuit}});
  struct TPar {
    const char* Certificado;
    const char* Llave;
    QByteArray TextoCertificado, TextoLlave;
  };
  std::vector<TPar> pares;

  // TLS: the authority and the server's certificate.
  const PLlave llaveCaTls = NuevaLlave();
  const PNombre sujetoCaTls = Nombre(
      {{"C", QStringLiteral("AR")}, {"O", QStringLiteral("afip-local")}, {"CN", QStringLiteral("afip-local AC TLS")}});
  const PCert caTls = NuevoCertificado(llaveCaTls.get(), sujetoCaTls.get(), {}, kHasta, kExtensionesCa);
  const PLlave llaveServidor = NuevaLlave();
  // The temporary name lives until the end of this statement, and the certificate keeps its own
  // copy.
  const PCert servidor = NuevoCertificado(llaveServidor.get(), Nombre({{"CN", QStringLiteral("127.0.0.1")}}).get(),
                                          {caTls.get(), llaveCaTls.get()}, kHasta, kExtensionesServidor);
  pares.push_back({ArchivosAfip::CaTls, ArchivosAfip::LlaveCaTls, Pem(caTls.get()), Pem(llaveCaTls.get())});
  pares.push_back({ArchivosAfip::Servidor, ArchivosAfip::LlaveServidor, Pem(servidor.get()), Pem(llaveServidor.get())});

  // Signing: the trusted authority, the point of sale's certificate and an expired one.
  const PLlave llaveCaFirma = NuevaLlave();
  const PNombre sujetoCaFirma = Nombre({{"C", QStringLiteral("AR")},
                                        {"O", QStringLiteral("afip-local")},
                                        {"CN", QStringLiteral("Computadores afip-local")}});
  const PCert caFirma = NuevoCertificado(llaveCaFirma.get(), sujetoCaFirma.get(), {}, kHasta, kExtensionesCa);
  const PLlave llavePv = NuevaLlave();
  const PCert pv =
      NuevoCertificado(llavePv.get(), sujetoPv.get(), {caFirma.get(), llaveCaFirma.get()}, kHasta, kExtensionesFirma);
  const PLlave llaveVencido = NuevaLlave();
  // Same subject and authority as pv, with a key of its own; the end date is what makes it
  // unacceptable.
  const PCert vencido = NuevoCertificado(llaveVencido.get(), sujetoPv.get(), {caFirma.get(), llaveCaFirma.get()},
                                         kVencidoHasta, kExtensionesFirma);
  pares.push_back({ArchivosAfip::CaFirma, ArchivosAfip::LlaveCaFirma, Pem(caFirma.get()), Pem(llaveCaFirma.get())});
  pares.push_back({ArchivosAfip::Pv, ArchivosAfip::LlavePv, Pem(pv.get()), Pem(llavePv.get())});
  pares.push_back({ArchivosAfip::Vencido, ArchivosAfip::LlaveVencido, Pem(vencido.get()), Pem(llaveVencido.get())});

  // A second authority the login service does not trust, and the point of sale's subject from it.
  const PLlave llaveCaAjena = NuevaLlave();
  const PNombre sujetoCaAjena =
      Nombre({{"C", QStringLiteral("AR")}, {"O", QStringLiteral("Ajena")}, {"CN", QStringLiteral("AC ajena")}});
  const PCert caAjena = NuevoCertificado(llaveCaAjena.get(), sujetoCaAjena.get(), {}, kHasta, kExtensionesCa);
  const PLlave llaveAjeno = NuevaLlave();
  // Valid in its dates and with the right subject, so only the issuer sets it apart from pv.
  const PCert ajeno = NuevoCertificado(llaveAjeno.get(), sujetoPv.get(), {caAjena.get(), llaveCaAjena.get()}, kHasta,
                                       kExtensionesFirma);
  pares.push_back({ArchivosAfip::CaAjena, ArchivosAfip::LlaveCaAjena, Pem(caAjena.get()), Pem(llaveCaAjena.get())});
  pares.push_back({ArchivosAfip::Ajeno, ArchivosAfip::LlaveAjeno, Pem(ajeno.get()), Pem(llaveAjeno.get())});

  // The key goes before its certificate: in a new folder, an interruption leaves some file
  // missing, and CertificadosAfipCompletos then reports the set as incomplete.
  for (const TPar& p : pares) {
    Escribir(carpeta, p.Llave, p.TextoLlave, true);
    Escribir(carpeta, p.Certificado, p.TextoCertificado, false);
  }
}

// Returns an empty text, without raising, when the PEM cannot be read or no serialNumber holds a
// CUIT.
QString CuitDeCertificado(const QByteArray& pem) {
  PBio b(BIO_new_mem_buf(pem.constData(), int(pem.size())), &BIO_free);
  PCert x(b ? PEM_read_bio_X509(b.get(), nullptr, nullptr, nullptr) : nullptr, &X509_free);
  // Drops what a failed read left in the queue, which FalloOpenSsl would otherwise report for some
  // later operation.
  ERR_clear_error();
  if (!x) return QString();
  const X509_NAME* n = X509_get_subject_name(x.get());
  // A subject may hold several serialNumber entries. The search starts after -1, then after each
  // entry found, until a negative index says there are no more.
  for (int i = X509_NAME_get_index_by_NID(n, NID_serialNumber, -1); i >= 0;
       i = X509_NAME_get_index_by_NID(n, NID_serialNumber, i)) {
    unsigned char* utf8 = nullptr;
    const int largo = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(n, i)));
    if (largo < 0) continue;
    const QString valor = QString::fromUtf8(reinterpret_cast<const char*>(utf8), largo);
    // OpenSSL allocated this buffer, so its own function frees it, once valor holds a copy.
    OPENSSL_free(utf8);
    static const QRegularExpression kCuit(QStringLiteral("^CUIT ([0-9]{11})$"));
    const auto m = kCuit.match(valor.trimmed());
    // "CUIT 20000000001" gives "20000000001"; an entry with another prefix or length is passed
    // over and the loop tries the next.
    if (m.hasMatch()) return m.captured(1);
  }
  return QString();
}
