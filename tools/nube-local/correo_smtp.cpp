/*
 * Sends a receipt PDF as an e-mail attachment through libcurl's SMTP support, and checks or strips
 * the server URL for its callers. The URL is taken apart by libcurl's own parser, so the checks
 * and the sending read it alike. The sender repeats the URL check, refuses addresses that would
 * break the message, builds headers and MIME parts, and performs one blocking transfer. Results
 * are texts for people, where an empty one means success, and a transfer's failure text passes
 * through the credential filter before it is returned.
 */
#include "tools/nube-local/correo_smtp.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

const char* const kAsunto = "Su comprobante";
const char* const kTexto =
    "Hola:\r\n\r\nLe enviamos adjunto el comprobante de su compra (comprobante.pdf).\r\n\r\nGracias por su visita.\r\n";

// call_once makes concurrent first callers wait for a single global initialisation. The sender
// gets it through Partir, before it creates its easy handle.
void IniciarCurl() {
  static std::once_flag una;
  std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TPartes {
  QString Esquema, Usuario, Clave, Host;
  QString UsuarioDecodificado, ClaveDecodificada;  // "p%40ss" also as "p@ss"
};

// Splits the URL into parts, leaving a part the URL lacks as an empty string. With flags 0 a URL
// without a scheme is refused, as is a scheme libcurl does not know.
bool Partir(const QString& url, TPartes& p) {
  IniciarCurl();
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), curl_url_cleanup);
  if (!u || curl_url_set(u.get(), CURLUPART_URL, url.toUtf8().constData(), 0) != CURLUE_OK) return false;
  auto parte = [&](CURLUPart cual, unsigned int marcas = 0) {
    char* t = nullptr;
    QString r;
    if (curl_url_get(u.get(), cual, &t, marcas) == CURLUE_OK && t) r = QString::fromUtf8(t);
    curl_free(t);
    return r;
  };
  p.Esquema = parte(CURLUPART_SCHEME);
  p.Usuario = parte(CURLUPART_USER);
  p.Clave = parte(CURLUPART_PASSWORD);
  p.Host = parte(CURLUPART_HOST);
  p.UsuarioDecodificado = parte(CURLUPART_USER, CURLU_URLDECODE);
  p.ClaveDecodificada = parte(CURLUPART_PASSWORD, CURLU_URLDECODE);
  return true;
}

// libcurl's texts name the host at most; the credentials are taken out all the same, in case a
// server echoes them in its answer.
QString SinSecretos(QString texto, const TPartes& p) {
  // Both spellings are replaced because an echo may carry either one. Empty parts are skipped,
  // since replacing an empty string would insert asterisks between all the characters.
  for (const QString& s : {p.Clave, p.ClaveDecodificada, p.Usuario, p.UsuarioDecodificado})
    if (!s.isEmpty()) texto.replace(s, QStringLiteral("***"));
  return texto;
}

}  // namespace

// A CR or LF would start another header line, an angle bracket would upset the envelope's
// <address> form, and a NUL would cut the C string given to libcurl. The rest of the address
// syntax is not checked, and an empty text passes.
bool DireccionCorreoSegura(const QString& direccion) {
  for (const QChar c : direccion)
    if (c == '\r' || c == '\n' || c == '<' || c == '>' || c == QChar(0)) return false;
  return true;
}

QString UrlSmtpSinCredenciales(const QString& url) {
  IniciarCurl();
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), curl_url_cleanup);
  if (!u || curl_url_set(u.get(), CURLUPART_URL, url.toUtf8().constData(), 0) != CURLUE_OK) return QString();
  curl_url_set(u.get(), CURLUPART_USER, nullptr, 0);
  curl_url_set(u.get(), CURLUPART_PASSWORD, nullptr, 0);
  curl_url_set(u.get(), CURLUPART_OPTIONS, nullptr, 0);
  char* t = nullptr;
  QString r;
  if (curl_url_get(u.get(), CURLUPART_URL, &t, 0) == CURLUE_OK && t) r = QString::fromUtf8(t);
  curl_free(t);
  return r;
}

QString ProblemaUrlSmtp(const QString& url) {
  TPartes p;
  if (url.trimmed().isEmpty() || !Partir(url, p) || p.Host.isEmpty())
    return QStringLiteral("--smtp quiere una dirección smtp://servidor:puerto");
  if (p.Esquema != QLatin1String("smtp") && p.Esquema != QLatin1String("smtps"))
    return QStringLiteral("--smtp quiere una dirección smtp:// o smtps://, no ") + p.Esquema + QStringLiteral("://");
  return QString();
}

QString EnviarComprobanteSmtp(const QString& url, const TComprobantePorCorreo& m) {
  TPartes partes;
  if (!ProblemaUrlSmtp(url).isEmpty() || !Partir(url, partes))
    return QStringLiteral("La dirección del servidor de correo no es válida");
  if (!DireccionCorreoSegura(m.Remitente) || !DireccionCorreoSegura(m.Destinatario))
    return QStringLiteral("La dirección de correo no es válida");

  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return QStringLiteral("No se pudo preparar el envío del correo");
  CURL* c = curl.get();
  const QByteArray urlBytes = url.toUtf8();
  const QByteArray desde = "<" + m.Remitente.toUtf8() + ">";
  const QByteArray para = "<" + m.Destinatario.toUtf8() + ">";

  // libcurl keeps only the pointer to this list and to the header list, so both must live until
  // the transfer ends.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> destinos(curl_slist_append(nullptr, para.constData()),
                                                                       curl_slist_free_all);
  curl_slist* cab = nullptr;
  cab = curl_slist_append(cab, ("From: " + m.Remitente.toUtf8()).constData());
  cab = curl_slist_append(cab, ("To: " + m.Destinatario.toUtf8()).constData());
  cab = curl_slist_append(cab, QByteArray("Subject: ").append(kAsunto).constData());
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> cabeceras(cab, curl_slist_free_all);

  std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(curl_mime_init(c), curl_mime_free);
  curl_mimepart* texto = curl_mime_addpart(mime.get());
  curl_mime_data(texto, kTexto, CURL_ZERO_TERMINATED);
  curl_mime_type(texto, "text/plain; charset=UTF-8");
  curl_mimepart* adjunto = curl_mime_addpart(mime.get());
  // The explicit size matters because a PDF may contain NUL bytes.
  curl_mime_data(adjunto, m.Pdf.constData(), size_t(m.Pdf.size()));
  curl_mime_type(adjunto, "application/pdf");
  curl_mime_filename(adjunto, "comprobante.pdf");
  curl_mime_encoder(adjunto, "base64");

  char error[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(c, CURLOPT_URL, urlBytes.constData());
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, desde.constData());
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinos.get());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabeceras.get());
  curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  // Keeps libcurl from using signals for its timeouts, which would be unsuitable in a process with
  // several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 5L);
  // Bounds the whole transfer, the 5 seconds for connecting included.
  curl_easy_setopt(c, CURLOPT_TIMEOUT, 30L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  const CURLcode rc = curl_easy_perform(c);
  if (rc == CURLE_OK) return QString();

  long respuesta = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &respuesta);
  // The buffer starts empty and libcurl may leave it so, in which case the general text of the
  // code is used.
  QString motivo = QString::fromUtf8(error[0] ? error : curl_easy_strerror(rc)).trimmed();
  QString aviso;
  // Connection failures are told first, then a server's refusal by its last reply code, for
  // example 550. The number is filled in before the reason is appended, so a %1 inside the reason
  // stays as it is.
  if (rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST || rc == CURLE_OPERATION_TIMEDOUT)
    aviso = QStringLiteral("No se pudo conectar con el servidor de correo: ") + motivo;
  else if (respuesta >= 400)
    aviso = QStringLiteral("El servidor de correo rechazó el mensaje (%1): ").arg(respuesta) + motivo;
  else aviso = QStringLiteral("No se pudo enviar el correo: ") + motivo;
  return SinSecretos(aviso, partes);
}
