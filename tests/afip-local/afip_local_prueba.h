#pragma once
// What the tests of afip-local share: a fake in process at a fixed clock, hand-written envelopes
// posted over HTTPS with the program's HTTP client, login ticket requests signed with OpenSSL as
// a point of sale signs them, and the answers read with Qt's DOM (not with the fake's reader).

#include "data/reloj.h"
#include "platform/httpcliente.h"
#include "tests/support/afip_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs7.h>
#include <QDomDocument>
#include <QFile>
#include <memory>

namespace afip_prueba {

inline const char* const kSobre = "http://schemas.xmlsoap.org/soap/envelope/";
inline const char* const kWsaa = "http://wsaa.view.sua.dvadac.desein.afip.gov";
inline const char* const kWsfe = "http://ar.gov.afip.dif.FEV1/";
inline const char* const kA5 = "http://a5.soap.ws.server.puc.sr/";

inline const char* const kRutaLogin = "/ws/services/LoginCms";
inline const char* const kRutaWsfe = "/wsfev1/service.asmx";
inline const char* const kRutaA5 = "/sr-padron/webservices/personaServiceA5";

// The login ticket request as a point of sale writes it, CRLF after every line.
inline QByteArray SolicitudTicket(const QString& servicio, const QDateTime& generado, const QDateTime& vence) {
  auto hora = [](const QDateTime& t) {
    return t.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) + QLatin1Char('Z');
  };
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<loginTicketRequest version=\"1.0\">\r\n<header>\r\n"
             "  <uniqueId>4325399</uniqueId>\r\n  <generationTime>%1</generationTime>\r\n"
             "  <expirationTime>%2</expirationTime>\r\n</header>\r\n<service>%3</service>\r\n"
             "</loginTicketRequest>\r\n")
      .arg(hora(generado), hora(vence), servicio)
      .toUtf8();
}

// The DER of a signature of the content. ConAtributos: a CMS with the signed attributes OpenSSL
// adds by default; otherwise PKCS7_sign with PKCS7_NOATTR, as the point of sale signs.
inline QByteArray Firmar(const QByteArray& contenido, const QString& certificado, const QString& llave,
                         bool ConAtributos = false) {
  const QByteArray c = certificado.toUtf8(), k = llave.toUtf8();
  BIO* bc = BIO_new_mem_buf(c.constData(), int(c.size()));
  BIO* bk = BIO_new_mem_buf(k.constData(), int(k.size()));
  BIO* datos = BIO_new_mem_buf(contenido.constData(), int(contenido.size()));
  X509* x = PEM_read_bio_X509(bc, nullptr, nullptr, nullptr);
  EVP_PKEY* p = PEM_read_bio_PrivateKey(bk, nullptr, nullptr, nullptr);
  QByteArray der;
  unsigned char* salida = nullptr;
  int n = 0;
  if (ConAtributos) {
    CMS_ContentInfo* cms = x && p ? CMS_sign(x, p, nullptr, datos, CMS_BINARY) : nullptr;
    n = cms ? i2d_CMS_ContentInfo(cms, &salida) : 0;
    CMS_ContentInfo_free(cms);
  } else {
    PKCS7* p7 = x && p ? PKCS7_sign(x, p, nullptr, datos, PKCS7_NOATTR) : nullptr;
    n = p7 ? i2d_PKCS7(p7, &salida) : 0;
    PKCS7_free(p7);
  }
  if (n > 0) der = QByteArray(reinterpret_cast<const char*>(salida), n);
  OPENSSL_free(salida);
  X509_free(x);
  EVP_PKEY_free(p);
  BIO_free(bc);
  BIO_free(bk);
  BIO_free(datos);
  ERR_clear_error();
  return der;
}

// The Base64 of a DER in lines of 64 characters ending in CRLF, as in0 travels.
inline QString Base64EnLineas(const QByteArray& der) {
  const QByteArray b = der.toBase64();
  QString s;
  for (int i = 0; i < b.size(); i += 64) s += QString::fromLatin1(b.mid(i, 64)) + QStringLiteral("\r\n");
  return s;
}

inline QByteArray Sobre(const QString& cuerpo, const QString& declaraciones = QString()) {
  return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soapenv:Envelope xmlns:soapenv=\"%1\"%2>"
                         "<soapenv:Body>%3</soapenv:Body></soapenv:Envelope>")
              .arg(QLatin1String(kSobre), declaraciones, cuerpo))
      .toUtf8();
}

inline QByteArray SobreLogin(const QString& in0) {
  return Sobre(QStringLiteral("<wsaa:loginCms><wsaa:in0>%1</wsaa:in0></wsaa:loginCms>").arg(in0),
               QStringLiteral(" xmlns:wsaa=\"%1\"").arg(QLatin1String(kWsaa)));
}

inline QString Auth(const QString& token, const QString& sign, const QString& cuit) {
  return QStringLiteral("<Auth><Token>%1</Token><Sign>%2</Sign><Cuit>%3</Cuit></Auth>").arg(token, sign, cuit);
}

// A WSFEv1 operation's body element (default namespace: every element qualified).
inline QByteArray SobreWsfe(const QString& operacion, const QString& contenido) {
  return Sobre(QStringLiteral("<%1 xmlns=\"%2\">%3</%1>").arg(operacion, QLatin1String(kWsfe), contenido));
}

inline QByteArray SobrePadron(const QString& token, const QString& sign, const QString& representada,
                              const QString& persona) {
  return Sobre(
      QStringLiteral("<a5:getPersona_v2><token>%1</token><sign>%2</sign><cuitRepresentada>%3</cuitRepresentada>"
                     "<idPersona>%4</idPersona></a5:getPersona_v2>")
          .arg(token, sign, representada, persona),
      QStringLiteral(" xmlns:a5=\"%1\"").arg(QLatin1String(kA5)));
}

// The first element of that local name and namespace under a node, depth first.
inline QDomElement Buscar(const QDomNode& nodo, const QString& nombre, const QString& espacio = QString()) {
  for (QDomElement e = nodo.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    const QString local = e.localName().isEmpty() ? e.tagName() : e.localName();
    if (local == nombre && (espacio.isNull() || e.namespaceURI() == espacio)) return e;
    const QDomElement d = Buscar(e, nombre, espacio);
    if (!d.isNull()) return d;
  }
  return {};
}

inline QString TextoDe(const QDomNode& nodo, const QString& nombre) { return Buscar(nodo, nombre).text(); }

struct TTicketPrueba {
  QString Token, Sign, Generado, Vence;
};

}  // namespace afip_prueba

// A fake in process with its hosts pointed nowhere (these tests post by hand), at a fixed clock:
// 2024-03-15 10:15:30.250 UTC, whatever the time zone of the run.
class AfipLocalPrueba : public ::testing::Test {
protected:
  static QDateTime Inicio() { return QDateTime(QDate(2024, 3, 15), QTime(10, 15, 30, 250), Qt::UTC); }

  void SetUp() override {
    reloj = std::make_unique<TRelojFijo>(Inicio());
    afip = std::make_unique<TAfipPrueba>(TApuntarAfip::Nada);
  }
  void TearDown() override {
    // Whatever a test saw go over the wire as a credential never reaches the fake's lines.
    const QString lineas = (*afip)->Registro().join(QLatin1Char('\n'));
    for (const QString& s : secretos) {
      if (s.isEmpty()) continue;
      EXPECT_FALSE(lineas.contains(s)) << "una línea del registro muestra un secreto";
    }
    afip.reset();
    reloj.reset();
  }

  TRespuestaHttp Enviar(const char* ruta, const QByteArray& cuerpo, const QByteArray& accion,
                        const QByteArray& tipo = "text/xml; charset=utf-8") {
    TPeticionHttp p;
    p.Metodo = "POST";
    p.Url = afip->UrlBase() + QLatin1String(ruta);
    p.ArchivoCA = (*afip)->ArchivoCA();
    p.Cuerpo = cuerpo;
    p.Cabeceras << qMakePair(QByteArray("Content-Type"), tipo);
    p.Cabeceras << qMakePair(QByteArray("SOAPAction"), accion);
    p.TiempoTotalMs = 20000;
    return THttpCliente().Enviar(p);
  }
  TRespuestaHttp EnviarWsfe(const QString& operacion, const QString& contenido) {
    return Enviar(afip_prueba::kRutaWsfe, afip_prueba::SobreWsfe(operacion, contenido),
                  "\"" + QByteArray(afip_prueba::kWsfe) + operacion.toUtf8() + "\"");
  }

  // FECompUltimoAutorizado for the point of sale and type with the ticket and CUIT: the answer's
  // CbteNro, or "Err " + its error's code; the answer itself in respuesta when asked.
  QString UltimoWsfe(const afip_prueba::TTicketPrueba& t, const QString& cuit, int ptoVta, int tipo,
                     TRespuestaHttp* respuesta = nullptr) {
    const TRespuestaHttp r =
        EnviarWsfe(QStringLiteral("FECompUltimoAutorizado"),
                   afip_prueba::Auth(t.Token, t.Sign, cuit) +
                       QStringLiteral("<PtoVta>%1</PtoVta><CbteTipo>%2</CbteTipo>").arg(ptoVta).arg(tipo));
    if (respuesta) *respuesta = r;
    EXPECT_EQ(r.Codigo, 200) << r.Cuerpo.toStdString();
    QDomDocument doc;
    const QDomElement resultado = afip_prueba::Buscar(Cuerpo(r, doc), QStringLiteral("FECompUltimoAutorizadoResult"),
                                                      QLatin1String(afip_prueba::kWsfe));
    const QString errores = afip_prueba::TextoDe(resultado, QStringLiteral("Code"));
    return errores.isEmpty() ? afip_prueba::TextoDe(resultado, QStringLiteral("CbteNro"))
                             : QStringLiteral("Err ") + errores;
  }

  // The answer's Body, namespace-aware; fails the test when the answer is no SOAP envelope.
  static QDomElement Cuerpo(const TRespuestaHttp& r, QDomDocument& doc) {
    EXPECT_TRUE(doc.setContent(r.Cuerpo, true)) << r.Cuerpo.toStdString();
    return afip_prueba::Buscar(doc, QStringLiteral("Body"), QLatin1String(afip_prueba::kSobre));
  }
  // The faultcode of an answer; empty when it is none.
  static QString CodigoFalla(const TRespuestaHttp& r) {
    QDomDocument doc;
    return afip_prueba::TextoDe(Cuerpo(r, doc), QStringLiteral("faultcode"));
  }

  // One loginCms with in0 as given; the in0 is kept among the secrets.
  TRespuestaHttp Login(const QString& in0) {
    secretos << in0.left(200);
    return Enviar(afip_prueba::kRutaLogin, afip_prueba::SobreLogin(in0), "\"\"");
  }
  QString In0(const QString& servicio, const QString& certificado, const QString& llave, bool ConAtributos = false) {
    const QDateTime ahora = Ahora();
    return afip_prueba::Base64EnLineas(
        afip_prueba::Firmar(afip_prueba::SolicitudTicket(servicio, ahora.addSecs(-600), ahora.addSecs(12 * 3600)),
                            certificado, llave, ConAtributos));
  }
  // A login of the point of sale that must be granted; the ticket read from loginCmsReturn.
  afip_prueba::TTicketPrueba Ingresar(const QString& servicio) {
    const TRespuestaHttp r = Login(In0(servicio, afip->CertificadoPV(), afip->LlavePV()));
    EXPECT_EQ(r.Codigo, 200) << r.Cuerpo.toStdString();
    QDomDocument doc;
    const QString retorno = afip_prueba::TextoDe(Cuerpo(r, doc), QStringLiteral("loginCmsReturn"));
    QDomDocument ticket;
    EXPECT_TRUE(ticket.setContent(retorno, true)) << retorno.toStdString();
    afip_prueba::TTicketPrueba t{afip_prueba::TextoDe(ticket, QStringLiteral("token")),
                                 afip_prueba::TextoDe(ticket, QStringLiteral("sign")),
                                 afip_prueba::TextoDe(ticket, QStringLiteral("generationTime")),
                                 afip_prueba::TextoDe(ticket, QStringLiteral("expirationTime"))};
    secretos << t.Token << t.Sign;
    return t;
  }

  std::unique_ptr<TRelojFijo> reloj;
  std::unique_ptr<TAfipPrueba> afip;
  QStringList secretos;
};
