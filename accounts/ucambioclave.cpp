/*
 * Changes the operator's password in a fixed order: the cloud accepts it first, then the password
 * in memory and the credentials follow, and a token is fetched with the new password.
 * ProblemasCambioClave is a separate check that CambiarClaveOperador does not call, so the caller
 * runs it beforehand.
 */
#include "accounts/ucambioclave.h"

#include "data/globales.h"
#include "platform/excepcion.h"
#include "settings/udatosempresa.h"
#include "sync/unube.h"

QString ProblemasCambioClave(const QString& Actual, const QString& Nueva, const QString& Repetida) {
  const QString crlf = QStringLiteral("\r\n");
  QString lista;
  if (Actual.trimmed().isEmpty()) lista += QStringLiteral("- Contraseña Actual") + crlf;
  if (Nueva.trimmed().isEmpty()) lista += QStringLiteral("- Contraseña Nueva") + crlf;
  if (Repetida.trimmed().isEmpty()) lista += QStringLiteral("- Repetir Contraseña") + crlf;
  // Compared untrimmed, so a trailing space counts as a difference; a filled new password with a
  // blank repetition gives two lines.
  if (Nueva != Repetida) lista += QStringLiteral("- La Contraseña nueva no coincide con su segundo ingreso.") + crlf;
  return lista;
}

namespace {

// A token, or empty (the refused-login marker counts as none).
QString NuevoToken(const QString& Clave, QString& Error) {
  QString token;
  try {
    token = ObtenerToken(UsuarioLogin, Clave, Error);
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
    token.clear();
  }
  if (token == QLatin1String("login failed")) token.clear();
  return token;
}

}  // namespace

TCambioClave CambiarClaveOperador(const QString& Actual, const QString& Nueva) {
  TCambioClave r;
  try {
    if (!ActualizarPasswordOperador(sEMail, Actual, Nueva, r.Error)) {
      r.Resultado = TResultadoCambioClave::Rechazada;
      return r;
    }
    // Reached only once the cloud has taken the change; the new password stays in place even when
    // the result is SinToken.
    ClaveLogin = Nueva;
    EstablecerCredencialesNube(UsuarioLogin, Nueva);
    QString token = NuevoToken(Nueva, r.Error);
    if (token.isEmpty()) token = NuevoToken(Nueva, r.Error);
    if (token.isEmpty()) {
      r.Resultado = TResultadoCambioClave::SinToken;
      return r;
    }
    TokenNube = token;
    EstablecerTokenApi(token);
    // A failed first attempt may have left its text here.
    r.Error.clear();
    r.Resultado = TResultadoCambioClave::Cambiada;
  } catch (const std::exception& e) {
    r.Resultado = TResultadoCambioClave::Rechazada;
    r.Error = MensajeDe(e);
  }
  return r;
}
