#include "settings/utiendanube_http.h"

TPeticionHttp PeticionTiendaNube(const QString& Token, const QString& Aplicacion, const QByteArray& Metodo,
                                 const QString& Url) {
  TPeticionHttp p;
  p.Metodo = Metodo;
  p.Url = Url;
  p.Cabeceras = {qMakePair(QByteArray("Content-Type"), QByteArray("application/json")),
                 qMakePair(QByteArray("Accept"), QByteArray("application/json")),
                 // The store names its header "Authentication" and writes the scheme in lower case.
                 qMakePair(QByteArray("Authentication"), QByteArray("bearer ") + Token.toUtf8())};
  p.AgenteUsuario = QStringLiteral("Mostrova (") + Aplicacion + QLatin1Char(')');
  return p;
}
