// The static web apps of the HTTP server: the fixed entry paths, the table-order app under its
// branch prefix, the served types, the address rewrite of the apps' scripts and the order page's
// template.
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "httpapi/uhttpdespachador.h"
#include "httpapi/uhttpservidor.h"
#include "settings/udatosempresa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// Texto chooses the way out of ServirArchivoEstatico: true sends the file as text with CRLF line
// ends, open to the script and template edits; false returns its bytes untouched. Extension
// includes the dot.
struct TTipoServido {
  const char* Extension;
  const char* Tipo;
  bool Texto;
};

// Also the list of what is sent at all: a file that exists but whose extension is not here gets an
// empty reply. The comparison is exact, so ".JS" does not match ".js".
constexpr TTipoServido kTipos[] = {
    {".js", "text/javascript", true},     {".html", "text/html", true},    {".htm", "text/html", true},
    {".json", "application/json", true},  {".css", "text/css", true},      {".svg", "image/svg+xml", true},
    {".map", "application/json", true},   {".woff", "font/woff", false},   {".woff2", "font/woff2", false},
    {".jpg", "image/jpeg", false},        {".png", "image/png", false},    {".ttf", "font/ttf", false},
    {".eot", "application/vnd.ms-fontobject", false},
};

// The types whose missing file gets the 404 page; a missing picture or font is an empty 200.
const QStringList& TiposWeb() {
  // Of the fonts in kTipos only .ttf is absent here, so a missing .woff, .woff2 or .eot does get
  // the page.
  static const QStringList t{QStringLiteral(".js"),   QStringLiteral(".html"), QStringLiteral(".htm"),
                             QStringLiteral(".json"), QStringLiteral(".css"),  QStringLiteral(".svg"),
                             QStringLiteral(".map"),  QStringLiteral(".woff"), QStringLiteral(".woff2"),
                             QStringLiteral(".eot")};
  return t;
}

const TTipoServido* TipoDe(const QString& extension) {
  for (const TTipoServido& t : kTipos)
    if (extension == QLatin1String(t.Extension)) return &t;
  return nullptr;
}

QString CaminoDe(const QString& URI) {
  // The cut is at whichever mark comes first: "/a?b#c" and "/a#b?c" both give "/a". Without a mark
  // the address is returned whole.
  qsizetype fin = URI.indexOf(u'?');
  const qsizetype almohadilla = URI.indexOf(u'#');
  if (almohadilla >= 0 && (fin < 0 || almohadilla < fin)) fin = almohadilla;
  return fin < 0 ? URI : URI.left(fin);
}

QString CaminoEntrada(const QString& camino) {
  // These are whole-path comparisons, so the query must already be cut off by CaminoDe. A path
  // that is no entry point passes through unchanged.
  if (camino == QLatin1String("/")) return QStringLiteral("/index.html");
  if (camino == QLatin1String("/kvs/") || camino == QLatin1String("/kvs")) return QStringLiteral("/kvs/index.html");
  if (camino == QLatin1String("/vp/") || camino == QLatin1String("/vp")) return QStringLiteral("/vp/index.html");
  if (camino == QLatin1String("/ventas/")) return QStringLiteral("/ventas/index.html");
  if (camino == QLatin1String("/oss/")) return QStringLiteral("/oss/index.html");
  return camino;
}

QString PaginaOrden() {
  // Theme 1 is the file without a number; theme 2 gives "/order/order2.html".
  return iTemaOrder == 1 ? QStringLiteral("/order/order.html") : QStringLiteral("/order/order%1.html").arg(iTemaOrder);
}

QString ReescribirDirecciones(QString texto, const QString& local) {
  // In a browser a loopback name means the device showing the page, so the scripts must carry the
  // server's address instead. The quotes belong to the match: only a whole literal ending in the
  // slash is replaced.
  const QString ws = u'"' + QStringLiteral("ws://") + local + QStringLiteral(":8080/") + u'"';
  texto.replace(QStringLiteral("\"ws://127.0.0.1:8080/\""), ws, Qt::CaseInsensitive);
  texto.replace(QStringLiteral("\"ws://localhost:8080/\""), ws, Qt::CaseInsensitive);
  // No quotes here, so a longer address that starts this way is rewritten too and keeps its path.
  const QString http = QStringLiteral("http://") + local + QStringLiteral(":8000");
  texto.replace(QStringLiteral("http://localhost:8000"), http, Qt::CaseInsensitive);
  texto.replace(QStringLiteral("http://127.0.0.1:8000"), http, Qt::CaseInsensitive);
  return texto;
}

QString LlenarPaginaOrden(QString texto) {
  const QString titulo = sNombreFantasia.isEmpty() ? sRazonSocial : sNombreFantasia;
  texto.replace(QStringLiteral("<%= titulo %>"), EscaparHTML(titulo), Qt::CaseInsensitive);
  // The conditions are removed, not evaluated: what they enclose stays in the page even when the
  // title is empty.
  texto.remove(QStringLiteral("<% if (titulo) { %>"));
  texto.remove(QStringLiteral("<% if (logo) { %>"));
  texto.remove(QStringLiteral("<% } %>"));
  texto.replace(QStringLiteral("<%= logo %>"), QStringLiteral("./icon-256x256.png"), Qt::CaseInsensitive);
  return texto;
}

QString Pagina404(const QString& camino, const QString& extension) {
  // The path and the extension come from the request, hence the escaping.
  return QStringList{QStringLiteral("<html>"), QStringLiteral("<head></head>"), QStringLiteral("<body>"),
                     QStringLiteral("<br>"), QStringLiteral("Request sUri: ") + EscaparHTML(camino), QStringLiteral("<br>"),
                     QStringLiteral("File Type: ") + EscaparHTML(extension), QStringLiteral("<br>"),
                     QStringLiteral("</body>"), QStringLiteral("</html>")}
             .join(QStringLiteral("\r\n")) +
         QStringLiteral("\r\n");
}

}  // namespace

QString ArchivoDentroDeCarpeta(const QString& Carpeta, const QString& Ruta) {
  // Decoding comes before the checks, so "%2e%2e/x" is seen as "../x" and refused.
  const QString decodificada = QUrl::fromPercentEncoding(Ruta.toUtf8());
  if (decodificada.contains(QChar(0))) return {};
  // Whole segments are compared, so a name such as "a..b.js" is still accepted.
  for (const QString& segmento : decodificada.split(u'/'))
    if (segmento == QLatin1String("..")) return {};
  // The folder's canonical path, resolved once per folder and thread (the apps ask for many
  // files a second).
  thread_local QString carpetaVista, baseVista;
  // An empty base is looked up again on each call, so a folder created later is found.
  if (carpetaVista != Carpeta || baseVista.isEmpty()) {
    carpetaVista = Carpeta;
    baseVista = QFileInfo(Carpeta).canonicalFilePath();
  }
  const QString base = baseVista;
  if (base.isEmpty()) return {};
  const QFileInfo archivo(base + u'/' + decodificada);
  if (!archivo.isFile()) return {};
  const QString real = archivo.canonicalFilePath();
  // The canonical path has its links resolved, so a link leading out of the folder fails here. The
  // added slash keeps a sibling out: "/web2/a.js" does not start with "/web/".
  if (!real.startsWith(base + u'/')) return {};
  return real;
}

TArchivoEstatico ServirArchivoEstatico(TTCPHttpThrd& Conexion, const QString& URI) {
  TArchivoEstatico r;
  if (URI == QLatin1String("/vp/index.html") && !bUsarVerificadorDePrecios) {
    r.Terminar = true;
    return r;
  }
  QString camino = CaminoEntrada(CaminoDe(URI));
  if (URI.contains(QLatin1String("/order/"))) {
    if (URI == QLatin1String("/order/")) {
      r.Terminar = true;
      return r;
    }
    // The order app's addresses carry the branch: the table QR sheet prints the same prefix.
    const QString prefijo = QStringLiteral("/order/") + RealmLogin + u'/' + QString::number(idSucursal) + u'/';
    // With realm "X" and branch 3 the prefix is "/order/X/3/". Then "/order/X/3/7/" gives the
    // theme's page and "/order/X/3/7/order.js" gives "/order/order.js": only the last segment
    // survives.
    if (camino.contains(prefijo) && camino.size() > prefijo.size()) {
      if (camino.endsWith(u'/')) camino = PaginaOrden();
      else camino = QStringLiteral("/order") + camino.mid(camino.lastIndexOf(u'/'));
    }
  }
  const QString segmento = camino.mid(camino.lastIndexOf(u'/') + 1);
  const qsizetype punto = segmento.lastIndexOf(u'.');
  // Taken from the last dot, so "a.min.js" gives ".js". A name without a dot has no extension and
  // gets neither the 404 page nor a type.
  const QString extension = punto < 0 ? QString() : segmento.mid(punto);
  const QString archivo = ArchivoDentroDeCarpeta(Conexion.StaticFolder, camino);

  if (archivo.isEmpty()) {
    if (TiposWeb().contains(extension)) {
      r.Texto = Pagina404(camino, extension);
      r.Estado = 404;
      Conexion.ReplyHeaders << QStringLiteral("Content-type: Text/Html");
    }
    return r;
  }
  const TTipoServido* tipo = TipoDe(extension);
  if (!tipo) return r;
  QFile f(archivo);
  if (!f.open(QIODevice::ReadOnly)) return r;
  // Added only once the file is open, so the early returns above leave no type header behind.
  Conexion.ReplyHeaders << QStringLiteral("Content-type: ") + QLatin1String(tipo->Tipo);
  const QByteArray contenido = f.readAll();
  if (!tipo->Texto) {
    r.Bytes = contenido;
    return r;
  }
  r.Texto = TextoConCRLF(contenido);
  if (segmento == QLatin1String("app.js") || segmento == QLatin1String("appventas.js") || segmento == QLatin1String("order.js"))
    r.Texto = ReescribirDirecciones(r.Texto, Conexion.DireccionLocal());
  // The plain order.html is filled as well when another theme is active, since it can still be
  // asked for by name.
  if (camino == PaginaOrden() || camino == QLatin1String("/order/order.html")) r.Texto = LlenarPaginaOrden(r.Texto);
  return r;
}
