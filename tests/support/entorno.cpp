/*
 * Builds and takes down the isolated state that database tests run in, and holds helpers to
 * observe it. SetUp redirects the environment to a temporary folder and then sets the program's
 * globals; TearDown undoes them and deletes the folder last, once the connection to the database
 * in it is released. The log sinks and the fixed clock replace process-wide objects, so tests
 * cannot share a process in parallel.
 */
#include "tests/support/entorno.h"

#include "data/utabla.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

QStringList TCanalMemoria::Textos() const {
  QStringList r;
  // Mensajes() hands back a copy taken under the lock, so the loop runs unlocked while other
  // threads may go on logging.
  for (const auto& m : Mensajes()) r << m.Texto;
  return r;
}

bool TCanalMemoria::Contiene(const QString& fragmento) const {
  for (const auto& m : Mensajes())
    if (m.Texto.contains(fragmento)) return true;
  return false;
}

QProcessEnvironment EntornoHijoDePrueba() {
  QProcessEnvironment r = QProcessEnvironment::systemEnvironment();
  // homePath() follows HOME, so this gives the test's folder only after SetUp has set it.
  r.insert(QStringLiteral("TMPDIR"), QDir::homePath());
  return r;
}

void EntornoDatos::SetUp() {
  m_dir = std::make_unique<QTemporaryDir>();
  ASSERT_TRUE(m_dir->isValid());
  qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("share"))));
  qputenv("HOME", QFile::encodeName(m_dir->path()));
  RestablecerReloj();
  EstablecerClaveBaseDatos(QString());
  InicializarGlobales();
  RealmLogin = QStringLiteral("prueba");
  UsuarioLogin = QStringLiteral("admin@prueba");
  DebugMesas = false;
  DataModule().ArchivoBaseDatos = CarpetaDatos() + NombreArchivoRealm(RealmLogin);
  iLimiteReintentosBloqueoMs = 10000;
}

void EntornoDatos::TearDown() {
  LiberarConexionGlobal();
  InstalarGanchosNube(TGanchosNube{});
  InstalarGanchoMensaje({});
  InstalarGanchoTexto({});
  InstalarGanchoNumeroYTexto({});
  OlvidarClasesTabla();
  OlvidarListasColumnas();
  RestablecerColumnasSecretas();
  RestablecerReloj();
  DataModule().ArchivoBaseDatos.clear();
  RealmLogin.clear();
  UsuarioLogin.clear();
  Logger().Vaciar();
  m_dir.reset();
}

void EntornoDatos::CapturarLog() {
  for (int i = 0; i < 3; ++i) {
    m_canal[i] = std::make_shared<TCanalMemoria>();
    Logger().ReemplazarCanal(i, m_canal[i]);
  }
}

void EntornoDatos::AbrirBaseGlobal() {
  ASSERT_TRUE(DataModule().CargarLibreria());
  ASSERT_NO_THROW(CrearConexionGlobal());
}

void EntornoDatos::Ejecutar(const QString& sql) {
  QString error;
  ASSERT_TRUE(EjecutarQuery(QString(), sql, error)) << error.toStdString();
}

QMap<QString, QByteArray> FotoCarpeta(const QString& Carpeta, const QStringList& SinContenido) {
  QMap<QString, QByteArray> foto;
  QDirIterator it(Carpeta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString ruta = it.next();
    const QFileInfo fi(ruta);
    const QString relativa = QDir(Carpeta).relativeFilePath(ruta);
    bool sinContenido = false;
    // The added slash keeps the match to whole names: "log" leaves out "log/a.txt" but not "log"
    // itself or "logs/a.txt".
    for (const QString& c : SinContenido) sinContenido = sinContenido || relativa.startsWith(c + QLatin1Char('/'));
    if (sinContenido) continue;
    // Links are tested first, since isDir() follows them and would record a link to a folder as a
    // folder.
    if (fi.isSymLink()) {
      foto.insert(relativa, "<enlace> " + fi.symLinkTarget().toUtf8());
    } else if (fi.isDir()) {
      foto.insert(relativa, "<carpeta>");
    } else {
      QFile f(ruta);
      foto.insert(relativa, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ilegible>"));
    }
  }
  return foto;
}

TRelojFijo::TRelojFijo(const QDateTime& inicio) : m_ahora(std::make_shared<QDateTime>(inicio)) {
  // The installed function shares ownership of the moment instead of pointing at this object;
  // Avanzar and Fijar write through the same pointer, so the next clock read sees the change.
  auto ahora = m_ahora;
  EstablecerReloj([ahora] { return *ahora; });
}

TRelojFijo::~TRelojFijo() { RestablecerReloj(); }

void TRelojFijo::Avanzar(qint64 ms) { *m_ahora = m_ahora->addMSecs(ms); }

void TRelojFijo::Fijar(const QDateTime& momento) { *m_ahora = momento; }
