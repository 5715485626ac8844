#pragma once
// The companion browser's pieces: its command line and the page that keeps to one host.

#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebEnginePage>

// What the program's launcher passes (ArgumentosNavegador): "--width=", "--height=", "--x=",
// "--y=", "--fullscreen=true", and the page's address in the environment variable
// MOSTROVA_NAVEGADOR_URL (it may carry a token, which a command line would show to every local
// user); "--url=" is still read, for a page opened by hand; and, for tests, "--volcar-texto MS".
struct TOpcionesNavegador {
  QUrl Url;
  QRect Geometria;          // empty when no size was given: the window's own default
  bool PantallaCompleta = false;
  int VolcarTextoMs = -1;   // -1: keep running
  QString Error;            // empty when the line was read
};

// Reads the arguments (the program's name first, as QCoreApplication::arguments gives them).
// Options it does not know (the engine's own switches) are left alone. Never raises.
// UrlEntorno is the environment's address, used when no "--url=" is given.
TOpcionesNavegador LeerOpcionesNavegador(const QStringList& Argumentos, const QString& UrlEntorno = QString());
// The environment's address, removed from the environment so the engine's helpers do not inherit it.
QString TomarUrlDelEntorno();

// A page that stays on the host it was opened on: a link to another host (or one that asks for a
// new window) opens in the system's browser instead.
class TPaginaNavegador : public QWebEnginePage {
  Q_OBJECT
public:
  TPaginaNavegador(QWebEngineProfile* Perfil, const QUrl& Inicio, QObject* Padre = nullptr);

  // Whether Destino belongs to the page's own host (same scheme, host and port).
  static bool MismoSitio(const QUrl& Inicio, const QUrl& Destino);

protected:
  bool acceptNavigationRequest(const QUrl& Url, NavigationType Tipo, bool PrincipalFrame) override;
  QWebEnginePage* createWindow(WebWindowType Tipo) override;

private:
  QUrl m_inicio;
};
