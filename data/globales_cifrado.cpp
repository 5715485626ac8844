/*
 * Turns short texts into Base64 ciphertext and back with AES-256, under a pass phrase shared by
 * the whole process. The text routines convert to and from UTF-8, fetch the phrase and hand over
 * to the byte routines, which both run Transformar with only the direction changed. Transformar
 * hashes the phrase into a key, chains the blocks itself and uses OpenSSL for single blocks only.
 * The phrase lives in one TSecretoInstalacion object, which the getter and the setter both reach
 * through SecretoTextos.
 */
#include "data/globales_cifrado.h"

#include "data/clave_compilada.h"
#include "data/globales.h"
#include "data/globales_secretos.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <cstring>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#ifndef MOSTROVA_CLAVE_TEXTOS_HEX
#define MOSTROVA_CLAVE_TEXTOS_HEX ""
#endif

namespace {

constexpr int kBloque = 16;

// One AES-256 block transform in one direction, keyed once per call of the routines.
class TBloqueAES {
public:
  TBloqueAES(const unsigned char* clave, bool cifrar) : m_ctx(EVP_CIPHER_CTX_new()), m_cifrar(cifrar) {
    bool ok = m_ctx != nullptr;
    if (ok)
      ok = (cifrar ? EVP_EncryptInit_ex(m_ctx, EVP_aes_256_ecb(), nullptr, clave, nullptr)
                   : EVP_DecryptInit_ex(m_ctx, EVP_aes_256_ecb(), nullptr, clave, nullptr)) == 1;
    // Without this the decrypting context would hold back the last block while waiting for
    // padding, and the length check in Aplicar would fail.
    if (ok) ok = EVP_CIPHER_CTX_set_padding(m_ctx, 0) == 1;
    if (!ok) {
      // The destructor does not run when a constructor throws, so the context is released here;
      // freeing a null one is harmless.
      EVP_CIPHER_CTX_free(m_ctx);
      throw Excepcion(QStringLiteral("No se puede iniciar el cifrado de textos"));
    }
  }
  ~TBloqueAES() { EVP_CIPHER_CTX_free(m_ctx); }
  TBloqueAES(const TBloqueAES&) = delete;
  TBloqueAES& operator=(const TBloqueAES&) = delete;

  // Handles exactly kBloque bytes; both pointers may name the same buffer, as the chaining value
  // relies on.
  void Aplicar(const unsigned char* entrada, unsigned char* salida) {
    int largo = 0;
    const int r = m_cifrar ? EVP_EncryptUpdate(m_ctx, salida, &largo, entrada, kBloque)
                           : EVP_DecryptUpdate(m_ctx, salida, &largo, entrada, kBloque);
    if (r != 1 || largo != kBloque) throw Excepcion(QStringLiteral("Error al cifrar el texto"));
  }

private:
  EVP_CIPHER_CTX* m_ctx;
  bool m_cifrar;
};

// The key is the SHA-256 digest of the phrase; it is wiped when the call ends.
struct TClaveAES {
  explicit TClaveAES(const QByteArray& frase) {
    SHA256(reinterpret_cast<const unsigned char*>(frase.constData()), size_t(frase.size()), Bytes);
  }
  ~TClaveAES() { OPENSSL_cleanse(Bytes, sizeof Bytes); }
  unsigned char Bytes[SHA256_DIGEST_LENGTH];
};

QByteArray Transformar(const QByteArray& datos, const QByteArray& frase, bool cifrar) {
  if (datos.isEmpty()) return QByteArray();
  TClaveAES clave(frase);
  // Decryption needs the encrypting direction too: the first chaining value and the final partial
  // block are both made by encrypting.
  TBloqueAES e(clave.Bytes, true);
  std::unique_ptr<TBloqueAES> d;
  if (!cifrar) d = std::make_unique<TBloqueAES>(clave.Bytes, false);

  // The chaining value starts as the encryption of a zero block.
  unsigned char c[kBloque] = {};
  e.Aplicar(c, c);

  QByteArray salida(datos.size(), '\0');
  const auto* entrada = reinterpret_cast<const unsigned char*>(datos.constData());
  auto* out = reinterpret_cast<unsigned char*>(salida.data());
  const int n = int(datos.size());
  // For 37 bytes this is 32: two chained blocks, leaving 5 bytes for the tail.
  const int enteros = n / kBloque * kBloque;
  unsigned char bloque[kBloque];
  for (int i = 0; i < enteros; i += kBloque) {
    if (cifrar) {
      for (int k = 0; k < kBloque; ++k) bloque[k] = entrada[i + k] ^ c[k];
      e.Aplicar(bloque, out + i);
      memcpy(c, out + i, kBloque);
    } else {
      d->Aplicar(entrada + i, bloque);
      for (int k = 0; k < kBloque; ++k) out[i + k] = bloque[k] ^ c[k];
      // The link is the encrypted block in both directions: written to the output when encrypting,
      // read from the input when decrypting.
      memcpy(c, entrada + i, kBloque);
    }
  }
  // XOR undoes itself, so one branch serves both directions. A text under 16 bytes passes through
  // here alone, with the chaining value encrypted a second time.
  if (enteros < n) {
    e.Aplicar(c, c);
    for (int k = 0; enteros + k < n; ++k) out[enteros + k] = entrada[enteros + k] ^ c[k];
  }
  OPENSSL_cleanse(c, sizeof c);
  OPENSSL_cleanse(bloque, sizeof bloque);
  return salida;
}

// --- The pass phrase ----------------------------------------------------------------------------

TSecretoInstalacion& SecretoTextos() {
  // Built on the first call, so the phrase's source is not set up at program start.
  static TSecretoInstalacion secreto(
      TDefSecreto{QStringLiteral("clave_textos"), QStringLiteral("la clave de cifrado de textos"),
                  [] { return ClaveAlAzar(); }, {},
                  [](const QString& ruta) {
                    // Values encrypted under a lost phrase can no longer be read; say so once.
                    if (QFile::exists(CarpetaDatos() + QStringLiteral("config.json")))
                      EscribirLog(QStringLiteral("Se creó una nueva clave de cifrado de textos (%1): los valores cifrados "
                                                 "guardados antes no se podrán leer")
                                      .arg(ruta));
                  }},
      ClaveCompilada(MOSTROVA_CLAVE_TEXTOS_HEX));
  return secreto;
}

}  // namespace

QByteArray EncriptarBytes(const QByteArray& datos, const QByteArray& frase) {
  return Transformar(datos, frase, true);
}

QByteArray DesencriptarBytes(const QByteArray& datos, const QByteArray& frase) {
  return Transformar(datos, frase, false);
}

QString EncriptarTexto(const QString& texto) {
  if (texto.isEmpty()) return QString();
  const QByteArray cifrado = EncriptarBytes(texto.toUtf8(), ClaveCifradoTextos().toUtf8());
  return QString::fromLatin1(cifrado.toBase64());
}

QString DesencriptarTexto(const QString& texto) {
  if (texto.isEmpty()) return QString();
  // fromBase64 skips invalid characters by default, so a damaged value yields wrong bytes or none
  // instead of raising.
  const QByteArray cifrado = QByteArray::fromBase64(texto.trimmed().toLatin1());
  if (cifrado.isEmpty()) return QString();
  return QString::fromUtf8(DesencriptarBytes(cifrado, ClaveCifradoTextos().toUtf8()));
}

QString ClaveCifradoTextos() { return SecretoTextos().Valor(); }

void EstablecerClaveCifradoTextos(const QString& frase) { SecretoTextos().Fijar(frase); }
