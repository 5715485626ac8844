/*
 * Checks detached Ed25519 signatures with OpenSSL, over bytes in memory or over a mapped file.
 * Both public checks first pass through ClaveYFirmaPresentes, which clears Error and refuses a
 * blank key or a signature of the wrong length, and then hand a pointer and a length to
 * VerificarFirmaDatos. A refusal returns false with its cause in Error, and success leaves Error
 * empty. The caller passes the key; the checks do not fetch the built-in one themselves.
 */
#include "platform/firma.h"

#include <QFile>
#include <memory>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

// The PEM text, as the hexadecimal of its bytes (platform/CMakeLists.txt).
#ifndef MOSTROVA_CLAVE_PUBLICA_PAQUETES_HEX
#define MOSTROVA_CLAVE_PUBLICA_PAQUETES_HEX ""
#endif

namespace {

// Counts raw bytes: the same signature written as 128 hexadecimal digits is refused.
constexpr int kTamanoFirmaEd25519 = 64;

// These deleters let unique_ptr free the OpenSSL objects on every early return.
struct TLiberarBio {
  void operator()(BIO* b) const { BIO_free(b); }
};
struct TLiberarClave {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct TLiberarContexto {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// The last OpenSSL error of this thread, for the log; the queue is left empty.
QString ErrorOpenSSL() {
  // Takes one entry of the queue; the clear drops the others, so they cannot turn up in the
  // message of a later failure.
  const unsigned long codigo = ERR_get_error();
  ERR_clear_error();
  if (codigo == 0) return QStringLiteral("sin detalle");
  char texto[256] = {0};
  ERR_error_string_n(codigo, texto, sizeof texto);
  return QString::fromLatin1(texto);
}

}  // namespace

QByteArray ClavePublicaPaquetes() { return QByteArray::fromHex(QByteArrayLiteral(MOSTROVA_CLAVE_PUBLICA_PAQUETES_HEX)); }

namespace {

// The check itself, over bytes already in memory (or mapped).
bool VerificarFirmaDatos(const uchar* Datos, size_t Tamano, const QByteArray& Firma, const QByteArray& ClavePublicaPem,
                         QString& Error) {
  // The BIO reads the key's bytes in place without copying them, so ClavePublicaPem must outlive
  // it.
  std::unique_ptr<BIO, TLiberarBio> bio(BIO_new_mem_buf(ClavePublicaPem.constData(), int(ClavePublicaPem.size())));
  std::unique_ptr<EVP_PKEY, TLiberarClave> clave(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr)
                                                     : nullptr);
  if (!clave) {
    Error = QStringLiteral("la clave pública no se puede leer: ") + ErrorOpenSSL();
    return false;
  }
  // The PEM reader accepts other kinds of public key too, so an RSA key parses and is stopped
  // here.
  if (EVP_PKEY_get_base_id(clave.get()) != EVP_PKEY_ED25519) {
    Error = QStringLiteral("la clave pública no es Ed25519");
    return false;
  }
  std::unique_ptr<EVP_MD_CTX, TLiberarContexto> contexto(EVP_MD_CTX_new());
  // No digest is named because Ed25519 does its own hashing; OpenSSL refuses the setup if one is
  // given.
  if (!contexto || EVP_DigestVerifyInit(contexto.get(), nullptr, nullptr, nullptr, clave.get()) != 1) {
    Error = QStringLiteral("no se puede preparar la verificación: ") + ErrorOpenSSL();
    return false;
  }
  const int rc = EVP_DigestVerify(contexto.get(), reinterpret_cast<const unsigned char*>(Firma.constData()),
                                  size_t(Firma.size()), Datos, Tamano);
  // OpenSSL returns 1 for a match, 0 for a mismatch and possibly a negative value for an error, so
  // testing for non-zero would accept errors.
  if (rc != 1) {
    ERR_clear_error();
    Error = QStringLiteral("la firma no corresponde al archivo");
    return false;
  }
  return true;
}

// What both forms refuse before looking at the data.
bool ClaveYFirmaPresentes(const QByteArray& Firma, const QByteArray& ClavePublicaPem, QString& Error) {
  Error.clear();
  if (ClavePublicaPem.trimmed().isEmpty()) {
    Error = QStringLiteral("el programa no tiene clave pública para verificar paquetes");
    return false;
  }
  if (Firma.size() != kTamanoFirmaEd25519) {
    Error = QStringLiteral("la firma tiene %1 bytes en lugar de %2").arg(Firma.size()).arg(kTamanoFirmaEd25519);
    return false;
  }
  return true;
}

}  // namespace

bool VerificarFirma(const QByteArray& Datos, const QByteArray& Firma, const QByteArray& ClavePublicaPem,
                    QString& Error) {
  if (!ClaveYFirmaPresentes(Firma, ClavePublicaPem, Error)) return false;
  static const uchar kVacio = 0;
  // Empty data still gets a valid pointer, with length 0.
  const uchar* datos = Datos.isEmpty() ? &kVacio : reinterpret_cast<const uchar*>(Datos.constData());
  return VerificarFirmaDatos(datos, size_t(Datos.size()), Firma, ClavePublicaPem, Error);
}

bool VerificarFirmaArchivo(const QString& Archivo, const QByteArray& Firma, const QByteArray& ClavePublicaPem,
                           QString& Error) {
  if (!ClaveYFirmaPresentes(Firma, ClavePublicaPem, Error)) return false;
  QFile archivo(Archivo);
  if (!archivo.open(QIODevice::ReadOnly)) {
    Error = QStringLiteral("no se puede leer ") + Archivo + QStringLiteral(": ") + archivo.errorString();
    return false;
  }
  // Ed25519 signs the message whole (no streaming): the file is mapped, not copied into memory.
  const qint64 tamano = archivo.size();
  static const uchar kVacio = 0;
  // An empty file cannot be mapped, so it takes the static byte, and a null pointer means that the
  // mapping failed.
  const uchar* datos = tamano > 0 ? archivo.map(0, tamano) : &kVacio;
  if (!datos) {
    Error = QStringLiteral("no se puede leer ") + Archivo + QStringLiteral(": ") + archivo.errorString();
    return false;
  }
  // The mapping lasts until archivo is destroyed, which is after the check has returned.
  return VerificarFirmaDatos(datos, size_t(tamano), Firma, ClavePublicaPem, Error);
}
