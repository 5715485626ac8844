#include "tests/support/servidor_postgres_prueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QVersionNumber>

#include <libpq-fe.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

// The server's versioned program folder with the highest version that has both programs.
QString CarpetaProgramasServidor() {
  const QDir raiz(QStringLiteral("/usr/lib/postgresql"));
  QStringList versiones = raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  std::sort(versiones.begin(), versiones.end(), [](const QString& a, const QString& b) {
    return QVersionNumber::fromString(a) > QVersionNumber::fromString(b);
  });
  for (const QString& v : versiones) {
    const QString bin = raiz.filePath(v + QStringLiteral("/bin"));
    if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl"))) return bin;
  }
  return QString();
}

int PuertoLibre() {
  QTcpServer s;
  if (!s.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0)) return 0;
  return s.serverPort();
}

QString Literal(const QString& t) {
  QString r = t;
  r.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + r + QLatin1Char('\'');
}

struct TConexionCerrada {
  void operator()(PGconn* c) const { PQfinish(c); }
};
using TConexion = std::unique_ptr<PGconn, TConexionCerrada>;

}  // namespace

TServidorPostgresPrueba::TServidorPostgresPrueba() = default;

TServidorPostgresPrueba::~TServidorPostgresPrueba() {
  // A destructor has no one to tell of a failed stop.
  if (m_enMarcha) (void)Detener();
}

bool TServidorPostgresPrueba::Ejecutar(const QString& Programa, const QStringList& Argumentos, QString* Salida) {
  QProcess p;
  // The server's own messages in English and no connection settings of the caller's.
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  entorno.insert(QStringLiteral("LANG"), QStringLiteral("C"));
  for (const char* v : {"PGPORT", "PGHOST", "PGDATA", "PGUSER", "PGDATABASE", "PGPASSWORD"}) entorno.remove(QString::fromLatin1(v));
  p.setProcessEnvironment(entorno);
  // The postgres user cannot enter the test's own private folders.
  p.setWorkingDirectory(m_dir->path());
  p.setProcessChannelMode(QProcess::MergedChannels);
  if (m_comoPostgres) {
    const QString runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    if (runuser.isEmpty()) {
      m_error = QStringLiteral("runuser no está instalado");
      return false;
    }
    p.start(runuser, QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), Programa} + Argumentos);
  } else {
    p.start(Programa, Argumentos);
  }
  if (!p.waitForStarted(30000)) {
    m_error = Programa + QStringLiteral(": no arrancó");
    return false;
  }
  // A guard against a hung program, never a measure of anything.
  if (!p.waitForFinished(180000)) {
    p.kill();
    p.waitForFinished(5000);
    m_error = Programa + QStringLiteral(": no terminó");
    return false;
  }
  const QString salida = QString::fromLocal8Bit(p.readAll());
  if (Salida) *Salida = salida;
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    m_error = QFileInfo(Programa).fileName() + QStringLiteral(" falló: ") + salida;
    return false;
  }
  return true;
}

bool TServidorPostgresPrueba::Iniciar() {
  m_bin = CarpetaProgramasServidor();
  if (m_bin.isEmpty()) {
    m_error = QStringLiteral("No hay un servidor PostgreSQL instalado en /usr/lib/postgresql");
    return false;
  }
  // Under /tmp whatever the test's own temporary folder is, so the postgres user reaches it.
  m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/mostrova-pg-XXXXXX"));
  if (!m_dir->isValid()) {
    m_error = QStringLiteral("No se pudo crear la carpeta del servidor");
    return false;
  }
  m_comoPostgres = geteuid() == 0;
  const QByteArray carpeta = QFile::encodeName(m_dir->path());
  if (m_comoPostgres) {
    // initdb refuses to run as root: the cluster belongs to the postgres user.
    const passwd* pw = getpwnam("postgres");
    if (!pw) {
      m_error = QStringLiteral("Falta el usuario postgres");
      return false;
    }
    if (chown(carpeta.constData(), pw->pw_uid, pw->pw_gid) != 0) {
      m_error = QStringLiteral("No se pudo ceder la carpeta al usuario postgres");
      return false;
    }
  }
  m_datos = m_dir->filePath(QStringLiteral("datos"));
  m_clave = QStringLiteral("prueba-%1").arg(QRandomGenerator::global()->generate64(), 0, 16);

  if (!Ejecutar(m_bin + QStringLiteral("/initdb"),
                {QStringLiteral("-D"), m_datos, QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-E"),
                 QStringLiteral("UTF8"), QStringLiteral("--locale=C"), QStringLiteral("--auth-local=trust"),
                 QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("--no-sync"),
                 QStringLiteral("--no-instructions")}))
    return false;
  // Our settings in a file of their own, read after the cluster's.
  QFile conf(m_datos + QStringLiteral("/postgresql.conf"));
  if (!conf.open(QIODevice::Append)) {
    m_error = QStringLiteral("No se pudo completar postgresql.conf");
    return false;
  }
  conf.write("\ninclude 'mostrova_prueba.conf'\n");
  conf.close();

  // Several test programs start their servers at once: a port taken between the check and the
  // start is tried again with another.
  bool arrancado = false;
  for (int intento = 0; intento < 5 && !arrancado; ++intento) {
    m_puerto = PuertoLibre();
    arrancado = m_puerto != 0 && EscribirConfiguracion() && ArrancarServidor();
  }
  if (!arrancado) return false;
  return Preparar();
}

bool TServidorPostgresPrueba::EscribirConfiguracion() {
  QFile f(m_datos + QStringLiteral("/mostrova_prueba.conf"));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    m_error = QStringLiteral("No se pudo escribir la configuración del servidor");
    return false;
  }
  const QString texto = QStringLiteral(
                            "listen_addresses = '127.0.0.1'\n"
                            "port = %1\n"
                            "unix_socket_directories = %2\n"
                            "password_encryption = 'scram-sha-256'\n"
                            "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n"
                            "shared_buffers = 16MB\nmax_connections = 20\n"
                            "dynamic_shared_memory_type = mmap\n"
                            "lc_messages = 'C'\n")
                            .arg(m_puerto)
                            .arg(Literal(m_dir->path()));
  f.write(texto.toUtf8());
  f.close();
  ::chmod(QFile::encodeName(f.fileName()).constData(), 0644);
  return true;
}

bool TServidorPostgresPrueba::ArrancarServidor() {
  const QString log = m_dir->filePath(QStringLiteral("servidor.log"));
  if (Ejecutar(m_bin + QStringLiteral("/pg_ctl"), {QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120"),
                                                   QStringLiteral("-D"), m_datos, QStringLiteral("-l"), log,
                                                   QStringLiteral("start")})) {
    m_enMarcha = true;
    return true;
  }
  QFile f(log);
  if (f.open(QIODevice::ReadOnly)) m_error += QStringLiteral("\n") + QString::fromUtf8(f.readAll());
  return false;
}

bool TServidorPostgresPrueba::Detener() {
  if (!m_enMarcha) return true;
  const bool ok = Ejecutar(m_bin + QStringLiteral("/pg_ctl"), {QStringLiteral("-w"), QStringLiteral("-D"), m_datos,
                                                               QStringLiteral("-m"), QStringLiteral("fast"),
                                                               QStringLiteral("stop")});
  if (ok) m_enMarcha = false;
  return ok;
}

bool TServidorPostgresPrueba::Reanudar() {
  if (m_enMarcha || ArrancarServidor()) return true;
  // Another program took the port while the server was down.
  for (int intento = 0; intento < 5; ++intento) {
    m_puerto = PuertoLibre();
    if (m_puerto != 0 && EscribirConfiguracion() && ArrancarServidor()) return true;
  }
  return false;
}

bool TServidorPostgresPrueba::Preparar() {
  ConsultarEn(QStringLiteral("postgres"), QStringLiteral("CREATE ROLE \"user\" LOGIN PASSWORD ") + Literal(m_clave));
  if (!m_error.isEmpty()) return false;
  ConsultarEn(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE cuora OWNER \"user\""));
  if (!m_error.isEmpty()) return false;
  QFile esquema(QStringLiteral(MOSTROVA_ESQUEMA_CUORA));
  if (!esquema.open(QIODevice::ReadOnly)) {
    m_error = QStringLiteral("No se pudo leer ") + esquema.fileName();
    return false;
  }
  // Created as "user", so that the role owns the tables and functions it uses.
  Consultar(QStringLiteral("SET ROLE \"user\";\n") + QString::fromUtf8(esquema.readAll()));
  return m_error.isEmpty();
}

bool TServidorPostgresPrueba::FallarVersionListaPrecios(bool Activo) {
  Consultar(QStringLiteral("UPDATE prueba_control SET fallar_version = ") +
            (Activo ? QStringLiteral("true") : QStringLiteral("false")));
  return m_error.isEmpty();
}

std::vector<QStringList> TServidorPostgresPrueba::Consultar(const QString& Sql) {
  return ConsultarEn(QStringLiteral("cuora"), Sql);
}

std::vector<QStringList> TServidorPostgresPrueba::ConsultarEn(const QString& Base, const QString& Sql) {
  m_error.clear();
  std::vector<QStringList> filas;
  const QByteArray destino =
      QStringLiteral("host=%1 port=%2 user=postgres dbname=%3").arg(m_dir->path()).arg(m_puerto).arg(Base).toUtf8();
  TConexion c(PQconnectdb(destino.constData()));
  if (PQstatus(c.get()) != CONNECTION_OK) {
    m_error = QString::fromUtf8(PQerrorMessage(c.get()));
    return filas;
  }
  PGresult* r = PQexec(c.get(), Sql.toUtf8().constData());
  const ExecStatusType estado = PQresultStatus(r);
  if (estado == PGRES_TUPLES_OK) {
    for (int i = 0; i < PQntuples(r); ++i) {
      QStringList fila;
      for (int j = 0; j < PQnfields(r); ++j)
        fila << (PQgetisnull(r, i, j) ? QStringLiteral("<null>") : QString::fromUtf8(PQgetvalue(r, i, j)));
      filas.push_back(fila);
    }
  } else if (estado != PGRES_COMMAND_OK) {
    m_error = QString::fromUtf8(PQerrorMessage(c.get()));
  }
  PQclear(r);
  return filas;
}

QByteArray TServidorPostgresPrueba::ConsultarBinario(const QString& Sql) {
  m_error.clear();
  const QByteArray destino =
      QStringLiteral("host=%1 port=%2 user=postgres dbname=cuora").arg(m_dir->path()).arg(m_puerto).toUtf8();
  TConexion c(PQconnectdb(destino.constData()));
  PGresult* r = PQexecParams(c.get(), Sql.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 1);
  QByteArray datos;
  if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 && PQnfields(r) > 0 && !PQgetisnull(r, 0, 0))
    datos = QByteArray(PQgetvalue(r, 0, 0), PQgetlength(r, 0, 0));
  else
    m_error = QString::fromUtf8(PQerrorMessage(c.get()));
  PQclear(r);
  return datos;
}
