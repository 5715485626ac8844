#pragma once
// A real PostgreSQL server of the tests' own, playing a Cuora Neo scale's database: a fresh cluster
// in a temporary folder under /tmp, listening on 127.0.0.1 at a free port with its socket in that
// folder, the role "user" with a scram password and the database "cuora" holding the schema of
// tests/support/cuora_esquema.sql. The server programs come from the installed server's versioned
// folder (/usr/lib/postgresql/<version>/bin, the highest version); when the tests run as root they
// run as the "postgres" user, which owns the folder. The server is stopped and its folder removed
// with the object.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTemporaryDir;

class TServidorPostgresPrueba {
public:
  TServidorPostgresPrueba();
  ~TServidorPostgresPrueba();
  TServidorPostgresPrueba(const TServidorPostgresPrueba&) = delete;
  TServidorPostgresPrueba& operator=(const TServidorPostgresPrueba&) = delete;

  // Creates the cluster, starts it and loads the schema. False, with Error() saying why, when any
  // step fails.
  [[nodiscard]] bool Iniciar();
  // Stops the server (fast shutdown), keeping its cluster; Reanudar starts it again, on the same
  // port unless another program took it meanwhile (Puerto() then says the new one).
  [[nodiscard]] bool Detener();
  [[nodiscard]] bool Reanudar();

  int Puerto() const { return m_puerto; }
  // The password of the role "user".
  QString Clave() const { return m_clave; }
  QString Error() const { return m_error; }

  // The pricelist_version update is refused while this is on.
  [[nodiscard]] bool FallarVersionListaPrecios(bool Activo);

  // Runs a statement on "cuora" as the superuser, through the socket. Each row comes as its cells'
  // texts (NULL as "<null>"); empty with Error() set when the statement fails.
  std::vector<QStringList> Consultar(const QString& Sql);
  // The first cell of the first row in binary form (a bytea's bytes).
  QByteArray ConsultarBinario(const QString& Sql);

private:
  bool Ejecutar(const QString& Programa, const QStringList& Argumentos, QString* Salida = nullptr);
  bool ArrancarServidor();
  bool EscribirConfiguracion();
  bool Preparar();
  std::vector<QStringList> ConsultarEn(const QString& Base, const QString& Sql);

  std::unique_ptr<QTemporaryDir> m_dir;
  QString m_bin;
  QString m_datos;
  QString m_clave;
  QString m_error;
  int m_puerto = 0;
  bool m_enMarcha = false;
  bool m_comoPostgres = false;
};
