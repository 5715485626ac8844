#pragma once
// Secrets of the installation (the database key, the phrase of the stored-text encryption): a
// value given at configure time for installations that must read files of another build, or
// else one generated at first use into a file of the data folder that only the user can read.

#include <QMutex>
#include <QString>
#include <functional>

struct TDefSecreto {
  QString Archivo;      // the file in the data folder ("clave_bd")
  QString Descripcion;  // for the messages ("la clave de la base de datos")
  std::function<QString()> Generar;
  // False when a new value must not be made (files written under a lost one exist); the
  // missing file is then reported as "No se encuentra <descripción> (<file>)".
  std::function<bool(const QString& carpeta)> PuedeCrearse;
  // Called after a new value was written.
  std::function<void(const QString& ruta)> AlCrear;
};

class TSecretoInstalacion {
public:
  TSecretoInstalacion(TDefSecreto definicion, QString deLaCompilacion);
  // The value in force: the one fixed by a test, the configure-time one, or the file's (read
  // once per data folder; created when missing and allowed).
  QString Valor();
  // Fixes the value (tests); an empty one returns to the installation's.
  void Fijar(const QString& valor);

private:
  QString LeerOCrear(const QString& carpeta, int intentos);
  TDefSecreto m_def;
  QString m_deLaCompilacion;
  QMutex m_mutex;
  QString m_fijado;
  QString m_rutaCache;
  QString m_valorCache;
};

// A new secret of the installation: 256 bits from the operating system's random source
// (getrandom), written as 43 characters of unpadded Base64url ("A-Z", "a-z", "0-9", "-", "_"), so
// it goes unchanged into a quoted SQL text, a file and a JSON value. Raises "No se puede generar
// una clave al azar" when the system gives no random bytes.
QString ClaveAlAzar();

// The customer display's secret: the credential the program's own pages present to the
// websocket server on port 8080 (parameter "token"). Generated at first use with ClaveAlAzar into
// the data folder's "token_pantalla", readable by the user alone; never logged.
TSecretoInstalacion& SecretoPantallaCliente();
// Url with the display secret in its query as "token" (any "token" already there replaced; an
// address without a path gets "/"). Raises as SecretoPantallaCliente().Valor() does.
QString DireccionConTokenPantalla(const QString& Url);
