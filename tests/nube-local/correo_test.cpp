// The stand-in's mail call delivering the voucher to a real SMTP listener on loopback.

#include "platform/httpcliente.h"
#include "platform/json.h"
#include "tests/support/entorno.h"
#include "tests/support/smtp_prueba.h"
#include "tools/nube-local/correo_smtp.h"
#include "tools/nube-local/semillas.h"
#include "tools/nube-local/servidor.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* const kClave = "Secreto-Smtp-91";

QString TokenDe(const QString& urlBase) {
  TPeticionHttp p;
  p.Metodo = "POST";
  p.Url = urlBase + QStringLiteral("Users/login");
  p.Cuerpo = QByteArray(R"({"username":"admin@demo","password":")") + ClaveDemo + R"(","realm":"demo","ttl":7200})";
  p.Cabeceras << qMakePair(QByteArray("Content-Type"), QByteArray("application/json"));
  TJsonDocumento d;
  EXPECT_TRUE(JsonParsear(THttpCliente().Enviar(p).Cuerpo, d));
  return JsonTexto(d, QStringLiteral("id"));
}

// A small document with every byte value, so a wrong transfer encoding shows.
QByteArray PdfDePrueba() {
  QByteArray pdf("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
  for (int i = 0; i < 3; ++i)
    for (int b = 0; b < 256; ++b) pdf.append(char(b));
  pdf.append("\n.\r\n..\r\n%%EOF\n");
  return pdf;
}

TRespuestaHttp EnviarMail(const QString& urlSitio, const QString& token, const QString& email, const QByteArray& pdf) {
  TPeticionHttp p;
  p.Metodo = "POST";
  p.Url = urlSitio + QStringLiteral("api/mail/sendInvoice");
  p.Cabeceras << qMakePair(QByteArray("Authorization"), token.toUtf8())
              << qMakePair(QByteArray("Content-Type"), QByteArray("application/json"));
  p.Cuerpo = QJsonDocument(QJsonObject{{QStringLiteral("file"), QString::fromLatin1(pdf.toBase64())},
                                       {QStringLiteral("email"), email}})
                 .toJson(QJsonDocument::Compact);
  return THttpCliente().Enviar(p);
}

// A loopback port nobody listens on: bound, then closed.
int PuertoCerrado() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in d{};
  d.sin_family = AF_INET;
  d.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&d), sizeof d);
  socklen_t l = sizeof d;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&d), &l);
  ::close(s);
  return ntohs(d.sin_port);
}

class CorreoNube : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    ASSERT_GT(smtp.Iniciar(), 0);
    nube = std::make_unique<TNubeLocal>(Carpeta() + "/nube", QStringLiteral("demo"));
    ASSERT_GT(nube->Iniciar(), 0);
    token = TokenDe(nube->UrlBase());
    ASSERT_FALSE(token.isEmpty());
  }
  void TearDown() override {
    // Neither the token nor the SMTP password shows in what the stand-in records or the log.
    QStringList lineas = nube->Peticiones() + nube->EventosWeb() + textosExtra;
    for (const auto& canal : m_canal)
      if (canal) lineas += canal->Textos();
    for (const QString& l : lineas) {
      EXPECT_FALSE(l.contains(token)) << l.toStdString();
      EXPECT_FALSE(l.contains(QLatin1String(kClave))) << l.toStdString();
    }
    nube.reset();
    EntornoDatos::TearDown();
  }
  QString UrlConClave() const {
    return QStringLiteral("smtp://cajero:%1@127.0.0.1:%2").arg(QLatin1String(kClave)).arg(smtp.Puerto());
  }
  TRespuestaHttp Enviar(const QString& email, const QByteArray& pdf = PdfDePrueba()) {
    TRespuestaHttp r = EnviarMail(nube->UrlSitioWeb(), token, email, pdf);
    textosExtra << QString::fromUtf8(r.Cuerpo);
    return r;
  }

  TServidorSmtpPrueba smtp;
  std::unique_ptr<TNubeLocal> nube;
  QString token;
  QStringList textosExtra;  // answers' bodies, checked for secrets too
};

TEST_F(CorreoNube, UnMensajeLlegaConSobreCabecerasYElPdfAdjunto) {
  nube->EstablecerCorreoSmtp(UrlConClave(), QStringLiteral("ventas@comercio.com.ar"));
  const QByteArray pdf = PdfDePrueba();
  const TRespuestaHttp r = Enviar(QStringLiteral("cliente@ejemplo.com.ar"), pdf);
  ASSERT_EQ(r.Codigo, 200) << r.Cuerpo.toStdString();
  EXPECT_EQ(nube->CorreosEnviados(), QStringList{QStringLiteral("cliente@ejemplo.com.ar")});

  const auto recibidos = smtp.Recibidos();
  ASSERT_EQ(recibidos.size(), 1);
  EXPECT_EQ(recibidos[0].Remitente, QStringLiteral("ventas@comercio.com.ar"));
  EXPECT_EQ(recibidos[0].Destinatarios, QStringList{QStringLiteral("cliente@ejemplo.com.ar")});
  const TParteMimePrueba cab = CabecerasMimePrueba(recibidos[0].Mensaje);
  EXPECT_EQ(cab.Cabecera("from"), "ventas@comercio.com.ar");
  EXPECT_EQ(cab.Cabecera("to"), "cliente@ejemplo.com.ar");
  EXPECT_FALSE(cab.Cabecera("subject").trimmed().isEmpty());
  EXPECT_TRUE(cab.Cabecera("content-type").startsWith("multipart/mixed")) << cab.Cabecera("content-type").toStdString();

  const auto partes = PartesMimePrueba(recibidos[0].Mensaje);
  ASSERT_EQ(partes.size(), 2);
  EXPECT_TRUE(partes[0].Cabecera("content-type").startsWith("text/plain"));
  EXPECT_TRUE(partes[0].Cuerpo.contains("comprobante"));
  EXPECT_EQ(partes[1].Cabecera("content-type"), "application/pdf");
  EXPECT_EQ(partes[1].Cabecera("content-transfer-encoding").toLower(), "base64");
  EXPECT_TRUE(partes[1].Cabecera("content-disposition").contains("filename=\"comprobante.pdf\""))
      << partes[1].Cabecera("content-disposition").toStdString();
  EXPECT_EQ(partes[1].Cuerpo, pdf);
  // The credentials went to the SMTP server only as URL parts; the commands never carry them.
  for (const QString& c : smtp.Comandos()) EXPECT_FALSE(c.contains(QLatin1String(kClave))) << c.toStdString();
}

// Refused and unreachable servers answer 502 with the cloud's error body; nothing is recorded.
TEST_F(CorreoNube, RechazadoOInalcanzableDa502ConElCuerpoDeError) {
  smtp.RechazarDestinatario(QStringLiteral("nadie@ejemplo.com.ar"));
  const struct {
    const char* nombre;
    QString url;
    const char* fragmento;
  } casos[] = {
      {"rechazado", UrlConClave(), "rechazó"},
      {"inalcanzable", QStringLiteral("smtp://cajero:%1@127.0.0.1:%2").arg(QLatin1String(kClave)).arg(PuertoCerrado()),
       "No se pudo conectar"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    nube->EstablecerCorreoSmtp(c.url);
    const TRespuestaHttp r = Enviar(QStringLiteral("nadie@ejemplo.com.ar"));
    EXPECT_EQ(r.Codigo, 502);
    TJsonDocumento d;
    ASSERT_TRUE(JsonParsear(r.Cuerpo, d)) << r.Cuerpo.toStdString();
    const TJsonValor* error = JsonMiembro(d, "error");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(JsonEntero(*error, QStringLiteral("statusCode"), 0), 502);
    EXPECT_EQ(JsonTexto(*error, QStringLiteral("code")), QStringLiteral("EMAIL_NO_ENVIADO"));
    EXPECT_TRUE(JsonTexto(*error, QStringLiteral("message")).contains(QString::fromUtf8(c.fragmento)))
        << r.Cuerpo.toStdString();
  }
  EXPECT_TRUE(smtp.Recibidos().isEmpty());
  EXPECT_TRUE(nube->CorreosEnviados().isEmpty());
}

// An address that could add header lines or envelope commands is refused before any connection,
// with or without an SMTP server.
TEST_F(CorreoNube, DireccionConSaltosOAngulosDa400SinEnviar) {
  const char* const direcciones[] = {"cliente@ejemplo.com\r\nBcc: otro@ejemplo.com",
                                     "cliente@ejemplo.com\n",
                                     "cliente@ejemplo.com\rRCPT TO:<otro@ejemplo.com>",
                                     "<cliente@ejemplo.com>",
                                     "cliente@ejemplo.com>",
                                     "Cliente <cliente@ejemplo.com"};
  for (const bool conSmtp : {true, false}) {
    nube->EstablecerCorreoSmtp(conSmtp ? smtp.Url() : QString());
    for (const char* d : direcciones) {
      SCOPED_TRACE(QByteArray(d).toPercentEncoding().toStdString());
      const TRespuestaHttp r = Enviar(QString::fromLatin1(d));
      EXPECT_EQ(r.Codigo, 400);
      EXPECT_TRUE(r.Cuerpo.contains("EMAIL_INVALIDO")) << r.Cuerpo.toStdString();
    }
  }
  EXPECT_TRUE(smtp.Comandos().isEmpty());
  EXPECT_TRUE(nube->CorreosEnviados().isEmpty());
}

TEST_F(CorreoNube, SinSmtpSoloRegistra) {
  EXPECT_EQ(Enviar(QStringLiteral("cliente@ejemplo.com.ar")).Codigo, 200);
  // Cleared again after being set: back to recording only.
  nube->EstablecerCorreoSmtp(smtp.Url());
  nube->EstablecerCorreoSmtp(QString());
  EXPECT_EQ(Enviar(QStringLiteral("otro@ejemplo.com.ar")).Codigo, 200);
  EXPECT_EQ(nube->CorreosEnviados(),
            (QStringList{QStringLiteral("cliente@ejemplo.com.ar"), QStringLiteral("otro@ejemplo.com.ar")}));
  EXPECT_TRUE(smtp.Comandos().isEmpty());
}

// The program: --smtp and --remitente reach the mail call; the password shows nowhere in its
// output, and bad values stop it before it serves.
TEST_F(CorreoNube, ElProgramaEnviaConSmtpYRemitenteSinMostrarLaClave) {
  QProcess programa;
  programa.start(QStringLiteral(NUBE_LOCAL_EJECUTABLE),
                 {QStringLiteral("--puerto"), QStringLiteral("0"), QStringLiteral("--puerto-web"), QStringLiteral("0"),
                  QStringLiteral("--datos"), Carpeta() + QStringLiteral("/programa"), QStringLiteral("--smtp"),
                  UrlConClave(), QStringLiteral("--remitente"), QStringLiteral("caja@comercio.com.ar")});
  ASSERT_TRUE(programa.waitForStarted(20000));
  static const QRegularExpression kInicio(
      QStringLiteral("API (http://127\\.0\\.0\\.1:[0-9]+/api/) .* sitio (http://127\\.0\\.0\\.1:[0-9]+/) "));
  QByteArray salida;
  QRegularExpressionMatch m;
  while (!(m = kInicio.match(QString::fromUtf8(salida))).hasMatch() && programa.waitForReadyRead(60000))
    salida += programa.readAllStandardOutput();
  ASSERT_TRUE(m.hasMatch()) << salida.toStdString() << programa.readAllStandardError().toStdString();
  EXPECT_TRUE(salida.contains(QStringLiteral("correo por smtp://127.0.0.1:%1").arg(smtp.Puerto()).toUtf8()))
      << salida.toStdString();

  const QString tokenPrograma = TokenDe(m.captured(1));
  const TRespuestaHttp r =
      EnviarMail(m.captured(2), tokenPrograma, QStringLiteral("cliente@ejemplo.com.ar"), PdfDePrueba());
  EXPECT_EQ(r.Codigo, 200) << r.Cuerpo.toStdString();
  const auto recibidos = smtp.Recibidos();
  ASSERT_EQ(recibidos.size(), 1);
  EXPECT_EQ(recibidos[0].Remitente, QStringLiteral("caja@comercio.com.ar"));
  EXPECT_EQ(CabecerasMimePrueba(recibidos[0].Mensaje).Cabecera("from"), "caja@comercio.com.ar");

  programa.terminate();
  EXPECT_TRUE(programa.waitForFinished(20000));
  salida += programa.readAllStandardOutput() + programa.readAllStandardError();
  EXPECT_FALSE(salida.contains(kClave)) << salida.toStdString();
  EXPECT_FALSE(salida.contains(tokenPrograma.toUtf8()));

  // Refused before anything is served, the password not echoed.
  const struct {
    QStringList args;
    const char* mensaje;
  } malos[] = {
      {{QStringLiteral("--smtp"), QStringLiteral("http://cajero:%1@127.0.0.1:25").arg(QLatin1String(kClave))},
       "--smtp quiere"},
      {{QStringLiteral("--smtp")}, "--smtp quiere"},
      {{QStringLiteral("--smtp"), QStringLiteral("--remitente"), QStringLiteral("a@b.com")}, "--smtp quiere"},
      {{QStringLiteral("--smtp"), UrlConClave(), QStringLiteral("--remitente"),
        QStringLiteral("a@b.com\r\nBcc: x@y.com")},
       "--remitente quiere"},
      {{QStringLiteral("--smtp"), UrlConClave(), QStringLiteral("--remitente"), QStringLiteral("<a@b.com>")},
       "--remitente quiere"},
      {{QStringLiteral("--smtp"), UrlConClave(), QStringLiteral("--remitente")}, "--remitente quiere"},
      {{QStringLiteral("--remitente"), QStringLiteral("a@b.com")}, "--remitente sin --smtp"},
  };
  for (const auto& c : malos) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    QProcess p;
    p.start(QStringLiteral(NUBE_LOCAL_EJECUTABLE),
            QStringList{QStringLiteral("--puerto"), QStringLiteral("0"), QStringLiteral("--puerto-web"),
                        QStringLiteral("0"), QStringLiteral("--datos"), Carpeta() + QStringLiteral("/malo")} +
                c.args);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    const QByteArray todo = p.readAllStandardOutput() + p.readAllStandardError();
    EXPECT_TRUE(todo.contains(c.mensaje)) << todo.toStdString();
    EXPECT_FALSE(todo.contains(kClave)) << todo.toStdString();
    EXPECT_FALSE(todo.contains("nube-local: API")) << todo.toStdString();
  }
}

// What is shown of a server address: never its user, password or login options; only smtp(s).
class CorreoSmtpUrl : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
  }
  void TearDown() override {
    for (const auto& canal : m_canal) {
      if (!canal) continue;
      for (const QString& l : canal->Textos()) EXPECT_FALSE(l.contains(QLatin1String("Secreto"))) << l.toStdString();
    }
    EntornoDatos::TearDown();
  }
};

TEST_F(CorreoSmtpUrl, SinCredencialesYSoloSmtp) {
  const struct {
    const char* url;
    const char* mostrada;  // "" = refused
  } casos[] = {{"smtp://cajero:Secreto-Smtp-91@127.0.0.1:2525", "smtp://127.0.0.1:2525/"},
               {"smtps://cajero:Secreto%40Smtp@127.0.0.1:465/", "smtps://127.0.0.1:465/"},
               {"smtp://cajero;AUTH=PLAIN:Secreto-Smtp-91@127.0.0.1", "smtp://127.0.0.1/"},
               {"smtp://127.0.0.1:25", "smtp://127.0.0.1:25/"},
               {"http://cajero:Secreto-Smtp-91@127.0.0.1:25", ""},
               {"imap://127.0.0.1", ""},
               {"", ""},
               {"smtp://", ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.url);
    const QString url = QString::fromLatin1(c.url);
    const QString problema = ProblemaUrlSmtp(url);
    EXPECT_EQ(problema.isEmpty(), *c.mostrada != 0) << problema.toStdString();
    EXPECT_FALSE(problema.contains(QLatin1String("Secreto")));
    if (*c.mostrada) {
      EXPECT_EQ(UrlSmtpSinCredenciales(url), QString::fromLatin1(c.mostrada));
    }
  }
}

}  // namespace
