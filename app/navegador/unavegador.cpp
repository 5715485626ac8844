/*
 * Reads the browser's options and decides where each followed link opens. LeerOpcionesNavegador
 * turns the command line and the environment's address into one structure, with any problem in its
 * Error text. TPaginaNavegador compares links with its starting address: the same site loads in
 * place, another goes to the system's browser. A request for a new window gets a temporary page
 * that forwards the address and deletes itself.
 */
#include "unavegador.h"

#include <QDesktopServices>

namespace {

// The value of "--nombre=valor" or of "--nombre valor"; Encontrada tells whether it was given.
QString Valor(const QStringList& a, int& i, const QString& nombre, bool& encontrada) {
  const QString conIgual = QStringLiteral("--") + nombre + QLatin1Char('=');
  if (a.at(i).startsWith(conIgual)) {
    encontrada = true;
    return a.at(i).mid(conIgual.size());
  }
  // The two-word form needs a following argument; as the last word, "--width" counts as not given.
  if (a.at(i) == QStringLiteral("--") + nombre && i + 1 < a.size()) {
    encontrada = true;
    // Moves the caller's index onto the value, so its loop does not read "800" of "--width 800" as
    // an option.
    return a.at(++i);
  }
  return QString();
}

}  // namespace

QString TomarUrlDelEntorno() {
  const QString url = qEnvironmentVariable("MOSTROVA_NAVEGADOR_URL");
  qunsetenv("MOSTROVA_NAVEGADOR_URL");
  return url;
}

TOpcionesNavegador LeerOpcionesNavegador(const QStringList& Argumentos, const QString& UrlEntorno) {
  TOpcionesNavegador o;
  if (!UrlEntorno.isEmpty()) o.Url = QUrl(UrlEntorno);
  int ancho = -1, alto = -1, x = 0, y = 0;
  auto entero = [&](const QString& texto, const char* nombre, int& destino) {
    bool ok = false;
    const int n = texto.toInt(&ok);
    // A bad number leaves the default in place and records the error; a later bad one replaces the
    // text.
    if (!ok) o.Error = QStringLiteral("Valor no válido para --") + QLatin1String(nombre) + QStringLiteral(": ") + texto;
    else destino = n;
  };
  for (int i = 1; i < Argumentos.size(); ++i) {
    bool dado = false;
    QString v;
    // The flag is only ever set to true, and the chain stops at the first match, so one flag
    // serves all the tests.
    if (v = Valor(Argumentos, i, QStringLiteral("url"), dado); dado) {
      o.Url = QUrl(v);
    } else if (v = Valor(Argumentos, i, QStringLiteral("width"), dado); dado) {
      entero(v, "width", ancho);
    } else if (v = Valor(Argumentos, i, QStringLiteral("height"), dado); dado) {
      entero(v, "height", alto);
    } else if (v = Valor(Argumentos, i, QStringLiteral("x"), dado); dado) {
      entero(v, "x", x);
    } else if (v = Valor(Argumentos, i, QStringLiteral("y"), dado); dado) {
      entero(v, "y", y);
    } else if (v = Valor(Argumentos, i, QStringLiteral("fullscreen"), dado); dado) {
      o.PantallaCompleta = v.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    } else if (v = Valor(Argumentos, i, QStringLiteral("volcar-texto"), dado); dado) {
      entero(v, "volcar-texto", o.VolcarTextoMs);
      // Giving the option always asks for the dump: -5 becomes 0, since a negative value means
      // keep running.
      if (o.VolcarTextoMs < 0) o.VolcarTextoMs = 0;
    }
  }
  // An earlier number error is kept. An address without a scheme is relative and is refused.
  if (o.Error.isEmpty() && (!o.Url.isValid() || o.Url.isRelative()))
    o.Error = QStringLiteral("Falta la dirección de la página (--url= o MOSTROVA_NAVEGADOR_URL)");
  // The position counts only together with both sizes; "--x=10" alone leaves the rectangle empty.
  if (ancho > 0 && alto > 0) o.Geometria = QRect(x, y, ancho, alto);
  return o;
}

TPaginaNavegador::TPaginaNavegador(QWebEngineProfile* Perfil, const QUrl& Inicio, QObject* Padre)
    : QWebEnginePage(Perfil, Padre), m_inicio(Inicio) {}

bool TPaginaNavegador::MismoSitio(const QUrl& Inicio, const QUrl& Destino) {
  // A port not written in the address compares as -1.
  return Destino.scheme() == Inicio.scheme() && Destino.host().compare(Inicio.host(), Qt::CaseInsensitive) == 0 &&
         Destino.port(-1) == Inicio.port(-1);
}

bool TPaginaNavegador::acceptNavigationRequest(const QUrl& Url, NavigationType Tipo, bool PrincipalFrame) {
  // Only what the user follows leaves: the page's own redirects and frames are its business.
  if (PrincipalFrame && Tipo == NavigationTypeLinkClicked && !MismoSitio(m_inicio, Url)) {
    QDesktopServices::openUrl(Url);
    return false;
  }
  return QWebEnginePage::acceptNavigationRequest(Url, Tipo, PrincipalFrame);
}

namespace {

// The page a "new window" request gets: its first address goes to the system's browser (or to
// the kiosk page itself when it is the same site), then it removes itself.
class TPaginaNuevaVentana : public QWebEnginePage {
public:
  TPaginaNuevaVentana(QWebEngineProfile* Perfil, QWebEnginePage* Principal, const QUrl& Inicio)
      : QWebEnginePage(Perfil, Principal), m_principal(Principal), m_inicio(Inicio) {}

protected:
  bool acceptNavigationRequest(const QUrl& Url, NavigationType, bool) override {
    if (TPaginaNavegador::MismoSitio(m_inicio, Url)) m_principal->setUrl(Url);
    else QDesktopServices::openUrl(Url);
    // Deletion waits for the event loop because the engine is still inside this call.
    deleteLater();
    return false;
  }

private:
  QWebEnginePage* m_principal;
  QUrl m_inicio;
};

}  // namespace

// The temporary page is a child of this one, so it cannot outlive the page it forwards to.
QWebEnginePage* TPaginaNavegador::createWindow(WebWindowType) {
  return new TPaginaNuevaVentana(profile(), this, m_inicio);
}
