// The login ticket request and its CMS signature.

#include "einvoice/uafip.h"

#include "data/reloj.h"

#include <QRandomGenerator>
#include <memory>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

namespace {

const QString kFinDeLinea = QStringLiteral("\r\n");

struct TLiberarBIO {
  void operator()(BIO* b) const { BIO_free(b); }
};
struct TLiberarX509 {
  void operator()(X509* x) const { X509_free(x); }
};
struct TLiberarLlave {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct TLiberarPKCS7 {
  void operator()(PKCS7* p) const { PKCS7_free(p); }
};
using TBIO = std::unique_ptr<BIO, TLiberarBIO>;

// A memory buffer over the bytes, which must outlive it.
TBIO BufferDeLectura(const QByteArray& bytes) { return TBIO(BIO_new_mem_buf(bytes.constData(), int(bytes.size()))); }

// An encrypted key is refused rather than asked for: OpenSSL's own default would prompt on the
// terminal, and nobody answers there.
int SinContrasena(char*, int, int, void*) { return -1; }

// The library's reason for the last failure, queue emptied. Its texts name what failed (a bad
// PEM line, a key that does not match), never the bytes.
QString UltimoErrorOpenSSL() {
  QString texto;
  unsigned long codigo = 0;
  while ((codigo = ERR_get_error()) != 0) {
    char linea[256];
    ERR_error_string_n(codigo, linea, sizeof linea);
    if (!texto.isEmpty()) texto += QStringLiteral("; ");
    texto += QString::fromLatin1(linea);
  }
  return texto;
}

Excepcion FalloFirma(const QString& que) {
  const QString causa = UltimoErrorOpenSSL();
  return Excepcion(causa.isEmpty() ? que : que + QStringLiteral(" (") + causa + QLatin1Char(')'));
}

// Every line followed by CRLF.
QString NormalizarLineas(const QString& texto) {
  QString resultado;
  QStringList lineas = texto.split(QLatin1Char('\n'));
  if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
  for (QString linea : lineas) {
    if (linea.endsWith(QLatin1Char('\r'))) linea.chop(1);
    resultado += linea + kFinDeLinea;
  }
  return resultado;
}

}  // namespace

QString CrearLoginTicketRequest(const QString& UniqueId, const QString& GenerationTime, const QString& ExpirationTime,
                                const QString& Servicio) {
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + kFinDeLinea +
         QStringLiteral("<loginTicketRequest version=\"1.0\">") + kFinDeLinea + QStringLiteral("<header>") +
         kFinDeLinea + QStringLiteral("  <uniqueId>") + UniqueId + QStringLiteral("</uniqueId>") + kFinDeLinea +
         QStringLiteral("  <generationTime>") + GenerationTime + QStringLiteral("</generationTime>") + kFinDeLinea +
         QStringLiteral("  <expirationTime>") + ExpirationTime + QStringLiteral("</expirationTime>") + kFinDeLinea +
         QStringLiteral("</header>") + kFinDeLinea + QStringLiteral("<service>") + Servicio +
         QStringLiteral("</service>") + kFinDeLinea + QStringLiteral("</loginTicketRequest>");
}

QString TiempoLoginTicket(const QDateTime& Momento) {
  // Qt writes a format string with the C locale's digits and names, whatever the process locale.
  return Momento.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

QString GenerationTimeLoginTicket(const QDateTime& Ahora) { return TiempoLoginTicket(Ahora.addSecs(-10 * 60)); }

QString ExpirationTimeLoginTicket(const QDateTime& Ahora) { return TiempoLoginTicket(Ahora.addSecs(12 * 3600)); }

QString FirmarLoginTicket(const QString& Llave, const QString& Certificado, const QString& Servicio) {
  const QDateTime ahora = Ahora();
  const QString id = QString::number(QRandomGenerator::global()->bounded(1000000, 9999999));
  const QByteArray pedido = NormalizarLineas(CrearLoginTicketRequest(id, GenerationTimeLoginTicket(ahora),
                                                                     ExpirationTimeLoginTicket(ahora), Servicio))
                                .toUtf8();

  ERR_clear_error();
  const QByteArray certificado = Certificado.toUtf8();
  const QByteArray llave = Llave.toUtf8();
  TBIO bioCertificado = BufferDeLectura(certificado);
  TBIO bioLlave = BufferDeLectura(llave);
  TBIO bioPedido = BufferDeLectura(pedido);
  if (!bioCertificado || !bioLlave || !bioPedido)
    throw FalloFirma(QStringLiteral("Sin memoria para firmar el ticket de acceso."));
  std::unique_ptr<X509, TLiberarX509> x509(PEM_read_bio_X509(bioCertificado.get(), nullptr, SinContrasena, nullptr));
  if (!x509) throw FalloFirma(QStringLiteral("No se pudo leer el certificado (.crt) de AFIP."));
  std::unique_ptr<EVP_PKEY, TLiberarLlave> clave(
      PEM_read_bio_PrivateKey(bioLlave.get(), nullptr, SinContrasena, nullptr));
  if (!clave) throw FalloFirma(QStringLiteral("No se pudo leer la llave (.key) de AFIP."));

  // Attached, in text mode (the content goes out with CRLF line ends), signer certificate
  // embedded, no signed attributes; the digest is the library's default for the key.
  std::unique_ptr<PKCS7, TLiberarPKCS7> firma(
      PKCS7_sign(x509.get(), clave.get(), nullptr, bioPedido.get(), PKCS7_NOATTR));
  if (!firma) throw FalloFirma(QStringLiteral("No se pudo firmar el ticket de acceso a AFIP."));

  TBIO salida(BIO_new(BIO_s_mem()));
  if (!salida || PEM_write_bio_PKCS7(salida.get(), firma.get()) != 1)
    throw FalloFirma(QStringLiteral("No se pudo escribir la firma del ticket de acceso a AFIP."));
  // The whole buffer, however long the certificate makes it.
  char* datos = nullptr;
  const long largo = BIO_get_mem_data(salida.get(), &datos);
  const QString pem = QString::fromLatin1(datos, int(largo));

  QStringList lineas = pem.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (QString& l : lineas)
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
  if (lineas.size() < 3) throw Excepcion(QStringLiteral("La firma del ticket de acceso a AFIP está vacía."));
  QString cuerpo;
  for (int i = 1; i + 1 < lineas.size(); ++i) cuerpo += lineas.at(i) + kFinDeLinea;
  return cuerpo;
}
