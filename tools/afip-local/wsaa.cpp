// The login service: loginCms takes a CMS-signed login ticket request and answers the access
// ticket, or refuses with the service's faults.

#include "tools/afip-local/afiplocal_estado.h"

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509_vfy.h>
#include <QDateTime>

namespace {

// Counted in milliseconds like the clock values it is added to: 12 * 3600 * 1000 = 43,200,000.
constexpr qint64 kVigenciaTicketMs = 12LL * 3600 * 1000;
constexpr int kDesfaseAutoridad = -3 * 3600;  // the authority writes its times at UTC-3

// Names are compared exactly, case included. A ticket for any of the three can be issued here, but
// ValidarAuth of WSFEv1 accepts only one issued for "wsfe".
const QStringList& ServiciosConocidos() {
  static const QStringList s = {QStringLiteral("wsfe"), QStringLiteral("wsmtxca"),
                                QStringLiteral("ws_sr_constancia_inscripcion")};
  return s;
}

// A refusal of the login service, worded as the service words it.
TFallaSoap FallaLogin(const char* codigo, const QString& texto) {
  // The lambda runs when the fault is written, not when it is raised, so it captures nothing and
  // uses only constants. codigo goes through Latin-1 and must stay plain ASCII text; the message
  // is a QString because it carries accents.
  return TFallaSoap{QStringLiteral("ns1:") + QLatin1String(codigo), texto, [](QXmlStreamWriter& x) {
                      x.writeNamespace(QLatin1String(EspaciosAfip::Axis), QStringLiteral("ns2"));
                      x.writeTextElement(QLatin1String(EspaciosAfip::Axis), QStringLiteral("exceptionName"),
                                         QStringLiteral("LoginFault"));
                      x.writeNamespace(QLatin1String(EspaciosAfip::Axis), QStringLiteral("ns3"));
                      x.writeTextElement(QLatin1String(EspaciosAfip::Axis), QStringLiteral("hostname"),
                                         QStringLiteral("afip-local"));
                    }};
}

// The offset is part of the text, so the reader needs no knowledge of the zone: 0 ms gives
// "1969-12-31T21:00:00.000-03:00".
QString TextoAutoridad(qint64 ms) {
  return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, kDesfaseAutoridad).toString(Qt::ISODateWithMs);
}

// The result is longer than the count of bytes asked for, as base64 turns 3 bytes into 4
// characters: 600 bytes give 800 characters, 128 give 172 with padding. A failed generator raises
// a Server fault, so no ticket is ever built from the zero-filled buffer.
QString Aleatorio(int bytes) {
  QByteArray b(bytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(b.data()), bytes) != 1)
    throw TFallaSoap{QStringLiteral("soapenv:Server"), QStringLiteral("No se pudo generar el ticket"), {}};
  return QString::fromLatin1(b.toBase64());
}

// Makes a stateless deleter out of an OpenSSL free function that returns void. BIO_free returns
// int and does not fit this parameter, which is why PBio stores a function pointer and needs
// &BIO_free at each construction.
template <typename T, void (*Liberar)(T*)>
struct TLibera {
  void operator()(T* p) const { Liberar(p); }
};
using PCms = std::unique_ptr<CMS_ContentInfo, TLibera<CMS_ContentInfo, CMS_ContentInfo_free>>;
using PBio = std::unique_ptr<BIO, decltype(&BIO_free)>;
using PStore = std::unique_ptr<X509_STORE, TLibera<X509_STORE, X509_STORE_free>>;
using PContexto = std::unique_ptr<X509_STORE_CTX, TLibera<X509_STORE_CTX, X509_STORE_CTX_free>>;
// The stack from CMS_get1_certs holds a reference on each certificate, so freeing the stack alone
// would leak them; pop_free releases both.
struct TLiberaCertificados {
  void operator()(STACK_OF(X509) * s) const { sk_X509_pop_free(s, X509_free); }
};
using PCertificados = std::unique_ptr<STACK_OF(X509), TLiberaCertificados>;

// What a good signature carries.
struct TFirmaVerificada {
  // Copied from the output of CMS_verify, so LeerSolicitud parses exactly the bytes the signature
  // covers.
  QByteArray Contenido;  // the signed bytes
  QString Huella;        // of the signer's certificate
  // Stays empty when the certificate cannot be written as PEM; LoginCms answers an empty one with
  // coe.notAuthorized.
  QString Cuit;          // of the signer's certificate
};

// Verifies the CMS as the service does: signed data with the content attached, one signer whose
// certificate travels with it, no signed attributes, a certificate of the signing authority valid
// now, and a signature that verifies. Raises the service's fault for the first rule broken.
TFirmaVerificada VerificarCms(const QByteArray& der, X509* caFirma, qint64 ahoraMs) {
  // OpenSSL's error queue belongs to the thread and outlives a call, so entries of earlier work
  // are dropped before starting.
  ERR_clear_error();
  // The BIO reads der in place without copying it, so der must outlive it.
  PBio entrada(BIO_new_mem_buf(der.constData(), int(der.size())), &BIO_free);
  PCms cms(entrada ? d2i_CMS_bio(entrada.get(), nullptr) : nullptr);
  if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed)
    throw FallaLogin("cms.bad", QStringLiteral("El CMS no es válido: no es un mensaje firmado (signed data)"));
  if (CMS_is_detached(cms.get()))
    throw FallaLogin("cms.bad", QStringLiteral("El CMS no es válido: no contiene el documento firmado"));
  // A get0 call: the stack and the signer stay owned by cms and must not be freed here.
  STACK_OF(CMS_SignerInfo)* firmantes = CMS_get0_SignerInfos(cms.get());
  if (!firmantes || sk_CMS_SignerInfo_num(firmantes) != 1)
    throw FallaLogin("cms.bad", QStringLiteral("El CMS no es válido: debe tener exactamente un firmante"));
  CMS_SignerInfo* firmante = sk_CMS_SignerInfo_value(firmantes, 0);
  if (CMS_signed_get_attr_count(firmante) > 0)
    throw FallaLogin("cms.bad", QStringLiteral("El CMS no es válido: la firma lleva atributos firmados"));
  PCertificados certificados(CMS_get1_certs(cms.get()));
  // Borrowed from certificados, so it is valid only while that stack lives; what the caller needs
  // of it is copied into the result before returning.
  X509* certificado = nullptr;
  // CMS_SignerInfo_cert_cmp returns 0 for the certificate that the signer's identifier names. A
  // message without certificates gives a null stack, and the loop is then skipped.
  for (int i = 0; certificados && i < sk_X509_num(certificados.get()); ++i)
    if (CMS_SignerInfo_cert_cmp(firmante, sk_X509_value(certificados.get(), i)) == 0)
      certificado = sk_X509_value(certificados.get(), i);
  if (!certificado)
    throw FallaLogin("cms.bad", QStringLiteral("El CMS no es válido: no trae el certificado del firmante"));

  // The store holds caFirma as its only trust anchor. Certificates that came in the message are
  // passed to the context below just as untrusted material for building the chain, so sending a CA
  // along does not make it trusted.
  PStore almacen(X509_STORE_new());
  X509_VERIFY_PARAM* parametros = almacen ? X509_STORE_get0_param(almacen.get()) : nullptr;
  if (!parametros || !X509_STORE_add_cert(almacen.get(), caFirma))
    throw TFallaSoap{QStringLiteral("soapenv:Server"), QStringLiteral("No se pudo preparar la verificación"), {}};
  // Validity is judged at the caller's time, in whole seconds, instead of the system clock. This
  // and the purpose are set on the store, so they hold for the chain check below and also for the
  // one CMS_verify makes.
  X509_VERIFY_PARAM_set_time(parametros, time_t(ahoraMs / 1000));
  X509_VERIFY_PARAM_set_purpose(parametros, X509_PURPOSE_ANY);
  {
    // The chain is checked on its own before the signature because CMS_verify reports only success
    // or failure, while the service has separate codes for expired, not yet valid and untrusted
    // certificates. The context points into almacen and certificados and is released first, at the
    // end of this block.
    PContexto ctx(X509_STORE_CTX_new());
    if (!ctx || !X509_STORE_CTX_init(ctx.get(), almacen.get(), certificado, certificados.get()))
      throw TFallaSoap{QStringLiteral("soapenv:Server"), QStringLiteral("No se pudo preparar la verificación"), {}};
    if (X509_verify_cert(ctx.get()) != 1) {
      const int error = X509_STORE_CTX_get_error(ctx.get());
      ERR_clear_error();
      if (error == X509_V_ERR_CERT_HAS_EXPIRED)
        throw FallaLogin("cms.cert.expired", QStringLiteral("Certificado expirado"));
      if (error == X509_V_ERR_CERT_NOT_YET_VALID)
        throw FallaLogin("cms.cert.invalid", QStringLiteral("Certificado todavía no válido"));
      throw FallaLogin("cms.cert.untrusted", QStringLiteral("Certificado no emitido por AC de confianza"));
    }
  }
  PBio salida(BIO_new(BIO_s_mem()), &BIO_free);
  // No certificates are passed in, so the signer's is taken from the message itself. CMS_BINARY
  // keeps the content byte for byte, without line-end translation. The chain has already passed at
  // this point, so a failure is reported as one of the signature.
  if (!salida || CMS_verify(cms.get(), nullptr, almacen.get(), nullptr, salida.get(), CMS_BINARY) != 1) {
    ERR_clear_error();
    throw FallaLogin("cms.sign.invalid", QStringLiteral("Firma inválida o algoritmo no soportado"));
  }
  // BIO_get_mem_data only lends a pointer into the BIO's buffer; the QByteArray built from it
  // makes the copy that survives this function.
  char* datos = nullptr;
  const long n = BIO_get_mem_data(salida.get(), &datos);
  TFirmaVerificada v;
  v.Contenido = QByteArray(datos, int(n));
  v.Huella = HuellaCertificado(certificado);
  PBio pem(BIO_new(BIO_s_mem()), &BIO_free);
  if (pem && PEM_write_bio_X509(pem.get(), certificado)) {
    char* p = nullptr;
    const long largo = BIO_get_mem_data(pem.get(), &p);
    v.Cuit = CuitDeCertificado(QByteArray(p, int(largo)));
  }
  return v;
}

// A time of the ticket request, with its offset or "Z"; one without either is the authority's
// own time (UTC-3). Null when the text is no ISO 8601 date and time.
QDateTime LeerHora(const QString& texto) {
  QDateTime t = QDateTime::fromString(texto.trimmed(), Qt::ISODateWithMs);
  // Qt marks a text without offset as local time of this machine. Its date and clock time are kept
  // and only the offset is replaced: "2024-05-01T10:00:00" becomes 10:00 at UTC-3, which is 13:00
  // UTC, wherever the program runs.
  if (t.isValid() && t.timeSpec() == Qt::LocalTime)
    t = QDateTime(t.date(), t.time(), Qt::OffsetFromUTC, kDesfaseAutoridad);
  return t;
}

struct TSolicitudTicket {
  QString Servicio;
  // Milliseconds since the epoch, so the offset the sender wrote is already resolved.
  qint64 Generado = 0, Vence = 0;
};

// Checks go from structure to values, and the first one broken decides the fault: well-formed XML,
// required elements, uniqueId, generationTime, expirationTime.
TSolicitudTicket LeerSolicitud(const QByteArray& contenido, qint64 ahoraMs) {
  TNodoXml raiz;
  QString error;
  if (!LeerXml(contenido, raiz, &error))
    throw FallaLogin("xml.bad", QStringLiteral("El documento firmado no es XML válido: ") + error);
  const TNodoXml* cabecera = raiz.Hijo(QStringLiteral("header"));
  const TNodoXml* servicio = raiz.Hijo(QStringLiteral("service"));
  // A missing header leaves these three null, so it falls into the same "not complete" refusal as
  // a missing child.
  const TNodoXml* unico = cabecera ? cabecera->Hijo(QStringLiteral("uniqueId")) : nullptr;
  const TNodoXml* generado = cabecera ? cabecera->Hijo(QStringLiteral("generationTime")) : nullptr;
  const TNodoXml* vence = cabecera ? cabecera->Hijo(QStringLiteral("expirationTime")) : nullptr;
  if (raiz.Nombre != QLatin1String("loginTicketRequest") || !raiz.Espacio.isEmpty() || !servicio || !unico ||
      !generado || !vence)
    throw FallaLogin("xml.bad", QStringLiteral("El documento firmado no es un loginTicketRequest completo"));
  // Only whether the text fits a signed 64-bit integer matters; the number itself is discarded.
  bool numero = false;
  unico->Texto.trimmed().toLongLong(&numero);
  if (!numero) throw FallaLogin("xml.bad", QStringLiteral("uniqueId no es un número"));
  const QDateTime g = LeerHora(generado->Texto);
  const QDateTime v = LeerHora(vence->Texto);
  // The generation time must lie strictly in the past: with ahoraMs at 1,000,000, a value of
  // 999,999 passes and 1,000,000 is refused.
  if (!g.isValid() || g.toMSecsSinceEpoch() >= ahoraMs)
    throw FallaLogin("xml.generationTime.invalid", QStringLiteral("generationTime posee formato o dato inválido"));
  // QDateTime compares instants, so the two times may carry different offsets. An expiration not
  // after the generation counts as invalid data even if it is also past; the expired fault below
  // is left for a coherent pair.
  if (!v.isValid() || v <= g)
    throw FallaLogin("xml.expirationTime.invalid", QStringLiteral("expirationTime posee formato o dato inválido"));
  if (v.toMSecsSinceEpoch() <= ahoraMs)
    throw FallaLogin("xml.expirationTime.expired", QStringLiteral("expirationTime expirado"));
  return TSolicitudTicket{servicio->Texto.trimmed(), g.toMSecsSinceEpoch(), v.toMSecsSinceEpoch()};
}

// Builds a complete XML document of its own, returned as a string because it travels as the text
// of loginCmsReturn and not as child elements of the envelope.
QString RespuestaTicket(const QString& token, const QString& sign, const TTicketAfip& t) {
  QByteArray texto;  // written as bytes, so the declaration names its encoding
  QXmlStreamWriter x(&texto);
  x.setAutoFormatting(true);
  x.setAutoFormattingIndent(4);
  x.writeStartDocument(QStringLiteral("1.0"), true);
  x.writeStartElement(QStringLiteral("loginTicketResponse"));
  x.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
  x.writeStartElement(QStringLiteral("header"));
  x.writeTextElement(QStringLiteral("source"), QStringLiteral("CN=afip-local, O=afip-local, C=AR"));
  x.writeTextElement(QStringLiteral("destination"), QStringLiteral("SERIALNUMBER=CUIT %1, CN=pos").arg(t.Cuit));
  quint32 unico = 0;
  RAND_bytes(reinterpret_cast<unsigned char*>(&unico), sizeof unico);
  x.writeTextElement(QStringLiteral("uniqueId"), TextoEntero(unico));
  x.writeTextElement(QStringLiteral("generationTime"), TextoAutoridad(t.Generado));
  x.writeTextElement(QStringLiteral("expirationTime"), TextoAutoridad(t.Vence));
  x.writeEndElement();
  x.writeStartElement(QStringLiteral("credentials"));
  x.writeTextElement(QStringLiteral("token"), token);
  x.writeTextElement(QStringLiteral("sign"), sign);
  x.writeEndElement();
  x.writeEndElement();
  x.writeEndDocument();
  return QString::fromUtf8(texto);
}

}  // namespace

TServicioAfip TAfipLocal::TEstado::ServicioLogin() {
  TServicioAfip s;
  s.Ruta = "/ws/services/LoginCms";
  s.Espacio = QString::fromLatin1(EspaciosAfip::Wsaa);
  s.Prefijo = QStringLiteral("soapenv");
  s.Operaciones = {QStringLiteral("loginCms")};
  s.TextoLectura = [](const QString& detalle) { return detalle; };
  s.TextoDesconocida = [](const TNodoXml& e) {
    return QStringLiteral("No such operation '%1'").arg(e.NombreCompleto());
  };
  // The handler keeps a bare pointer to this state, so the state must outlive the service
  // description.
  s.Atender = [this](TPeticionAfip& p) { return LoginCms(p); };
  return s;
}

TRespuestaAfip TAfipLocal::TEstado::LoginCms(TPeticionAfip& p) {
  TLectorElementos l(*p.Elemento, QString::fromLatin1(EspaciosAfip::Wsaa));
  // Characters outside Latin-1 become '?', which is not in the base64 alphabet and so ends in the
  // cms.bad.base64 fault.
  QByteArray base64 = l.Texto(QStringLiteral("in0")).toLatin1();
  l.Fin();
  // Clients often send base64 broken into lines. The strict decoding below refuses any character
  // outside the alphabet, so white space has to go first.
  base64.replace('\r', "").replace('\n', "").replace(' ', "").replace('\t', "");
  const auto der = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
  // Empty text decodes without error to zero bytes, hence the second condition.
  if (!der || der.decoded.isEmpty())
    throw FallaLogin("cms.bad.base64", QStringLiteral("No se pudo decodificar el BASE64 del CMS"));

  // Read once, so the certificate, the request's times, the earlier ticket and the new one are all
  // judged at the same instant.
  const qint64 ahora = AhoraMs();
  const TFirmaVerificada firma = VerificarCms(der.decoded, CaFirma.get(), ahora);
  const TSolicitudTicket solicitud = LeerSolicitud(firma.Contenido, ahora);
  if (!ServiciosConocidos().contains(solicitud.Servicio) || firma.Cuit.isEmpty())
    throw FallaLogin("coe.notAuthorized", QStringLiteral("Computador no autorizado a acceder al servicio"));

  TTicketAfip t;
  t.Servicio = solicitud.Servicio;
  t.Cuit = firma.Cuit.toLongLong();
  t.Certificado = firma.Huella;
  // The ticket's life runs from this moment for the fixed term; the times in the request only had
  // to be acceptable and do not shorten or extend it.
  t.Generado = ahora;
  t.Vence = ahora + kVigenciaTicketMs;
  // Generated before the lock is taken, which keeps the exclusive section down to the lookup and
  // the insert.
  const QString token = Aleatorio(600);
  const QString sign = Aleatorio(128);
  // Checked and stored under one lock: two logins at once never both get a ticket.
  Bd->Exclusivo([&] {
    // A ticket still counts at the very millisecond it expires, in step with ValidarAuth, which
    // rejects only Vence < now. With one expiring at 43,200,000, a login at that instant is
    // refused and one at 43,200,001 gets a new ticket.
    if (Bd->VenceUltimoTicket(t.Certificado, t.Servicio) >= ahora)
      throw FallaLogin("coe.alreadyAuthenticated",
                       QStringLiteral("El CEE ya posee un TA valido para el acceso al WSN solicitado"));
    Bd->GuardarTicket(token, sign, t);
  });

  const QString ticket = RespuestaTicket(token, sign, t);
  TRespuestaAfip r;
  r.Sobre = SobreSoap(QStringLiteral("soapenv"), [&](QXmlStreamWriter& x) {
    x.writeStartElement(QStringLiteral("loginCmsResponse"));
    x.writeDefaultNamespace(QString::fromLatin1(EspaciosAfip::Wsaa));
    // The writer escapes the markup of the inner document, so the client receives it as text and
    // has to parse it a second time.
    x.writeTextElement(QStringLiteral("loginCmsReturn"), ticket);
    x.writeEndElement();
  });
  r.Resultado = QStringLiteral("ticket emitido: servicio %1, CUIT %2, vence %3")
                    .arg(t.Servicio)
                    .arg(t.Cuit)
                    .arg(TextoAutoridad(t.Vence));
  return r;
}
