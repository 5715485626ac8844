#pragma once
// The data module: the SQLite library, the account's database path and the database key.

#include <QString>
#include <QStringList>

class TConexionSQL;

class TdmConnection {
public:
  TdmConnection();

  // Makes sure the SQLite library is usable (it is linked into the program) and the data
  // folder exists. True when it is (or already was).
  bool CargarLibreria();
  // Deletes the account's lock file and loads the library; never used by the program itself.
  [[nodiscard]] bool Conectar(const QString& realm, QString& error);
  // The same as EjecutarSQLDirecto.
  void ExecSQL3(TConexionSQL* conexion, const QString& sql);
  void RxTextHolder1ExpandMacros() {}

  // The text holder: named items of text lines. Item 0, line 0 is the database key, read from
  // the installation's setting on first use.
  QList<QStringList> RxTextHolder1;
  QString ClaveBD();

  // The full path of the account's database file: the data folder + the realm in lower case.
  // Empty until the login names the account.
  QString ArchivoBaseDatos;

  bool LibreriaHabilitada() const { return m_libreria; }

private:
  bool m_libreria = false;
};

extern TdmConnection* dmConnection;
// The data module, created on first use when the main block has not created it yet.
TdmConnection& DataModule();

// The database key of this installation: the configure-time setting when the build has one,
// otherwise the key file "clave_bd" in the data folder (only the user may read it). The file
// is generated only while the data folder holds no account database; a missing key file
// beside existing databases raises "No se encuentra la clave de la base de datos" and never
// makes a new key. Tests may set their own.
QString ClaveBaseDatos();
void EstablecerClaveBaseDatos(const QString& clave);
// The file-name form of an account: the realm in lower case.
QString NombreArchivoRealm(const QString& realm);
