// Backup zips of an account, their restore and moving a damaged database aside.
#include "data/globales_backup.h"
#include "data/uinstalar_data.h"

#include "data/dmConexion.h"
#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "data/globales_carpetas.h"
#include "data/globales_retencion.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sqlite3.h>

bool EsZipDeCuenta(const QString& NombreArchivo, const QString& Realm) {
  const QRegularExpression patron(QStringLiteral("^") + QRegularExpression::escape(Realm) + QStringLiteral("\\d{14}\\.zip$"),
                                  QRegularExpression::CaseInsensitiveOption);
  return patron.match(NombreArchivo).hasMatch();
}

namespace {

QMutex g_mutexGanchos;
TGanchosBackup g_ganchos;
QString g_ultimoBackup;  // the last backup made in this run

TGanchosBackup Ganchos() {
  QMutexLocker l(&g_mutexGanchos);
  return g_ganchos;
}

QString Realm() { return NombreArchivoRealm(RealmLogin); }

// The open account's database as these routines may copy, replace or move it: the data
// module's file when it is the data folder + the file-name form of a valid realm (or, when the
// routine allows it and the data module names no file yet, that path itself). Empty, and
// logged, otherwise: a realm such as "clave_bd" or "log" names the installation's own files,
// which no repair may touch.
QString BaseDeLaCuenta(const QString& rutina, bool sinArchivoAbierto = false) {
  QString base = DataModule().ArchivoBaseDatos;
  if (base.isEmpty() && sinArchivoAbierto) base = CarpetaDatos() + Realm();
  if (RealmValido(RealmLogin) && !base.isEmpty() &&
      QDir::cleanPath(base) == QDir::cleanPath(CarpetaDatos() + Realm()) && !QFileInfo(base).isDir())
    return base;
  EscribirLogError(UsuarioLogin + QStringLiteral(": ") + rutina + QStringLiteral(" ERROR: ") + base +
                   QStringLiteral(" no es la base de datos de la cuenta"));
  return QString();
}

int CantidadDeBackupActual() {
  const TGanchosBackup g = Ganchos();
  return g.CantidadDeBackup ? g.CantidadDeBackup() : 9999;
}

void EstablecerUltimoBackup(const QString& nombre) {
  {
    QMutexLocker l(&g_mutexGanchos);
    g_ultimoBackup = nombre;
  }
  const TGanchosBackup g = Ganchos();
  if (g.EstablecerNombreUltimoBackup) g.EstablecerNombreUltimoBackup(nombre);
}

// A connection on a database file other than the account's, keyed and configured like every
// connection of the program. Raises SQLite's message.
class TConexionArchivo {
public:
  explicit TConexionArchivo(const QString& archivo) {
    m_conexion.DatabaseName = archivo;
    m_conexion.Password = DataModule().ClaveBD();
    m_conexion.Open();
    EjecutarSQLDirecto(&m_conexion, QStringLiteral("SELECT wxsqlite3_config('sqlcipher', 'legacy', 0);"));
    EjecutarSQLDirecto(&m_conexion, QStringLiteral("SELECT wxsqlite3_config('default:cipher', 'aes128cbc');"));
    EjecutarSQLDirecto(&m_conexion, QStringLiteral("PRAGMA key=\"") +
                                        QString(m_conexion.Password).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                                        QStringLiteral("\";"));
  }
  ~TConexionArchivo() { m_conexion.Close(true); }
  TConexionSQL* operator->() { return &m_conexion; }
  TConexionSQL* Conexion() { return &m_conexion; }

private:
  TConexionSQL m_conexion;
};

// Copies the account's database into Destino as one consistent snapshot, through SQLite's
// backup interface: the copy holds what was committed when it began, whatever other
// connections and threads write meanwhile, and is keyed like the original.
bool CopiarBaseConsistente(const QString& Destino, QString& error) {
  const QString origen = DataModule().ArchivoBaseDatos;
  if (origen.isEmpty() || !QFileInfo::exists(origen)) {
    error = QStringLiteral("no existe la base de datos ") + origen;
    return false;
  }
  QFile::remove(Destino);
  try {
    TConexionArchivo fuente(origen);
    TConexionArchivo copia(Destino);
    sqlite3_backup* b = sqlite3_backup_init(copia->Handle(), "main", fuente->Handle(), "main");
    if (!b) {
      error = QString::fromUtf8(sqlite3_errmsg(copia->Handle()));
      throw Excepcion(error);
    }
    int rc;
    QElapsedTimer reloj;
    reloj.start();
    // The whole copy in one step; while a writer holds the database locked, try again.
    while ((rc = sqlite3_backup_step(b, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
      if (reloj.elapsed() >= iLimiteReintentosBloqueoMs) break;
      sqlite3_sleep(kPausaReintentoMs);
    }
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
      error = QString::fromUtf8(sqlite3_errstr(rc));
      throw Excepcion(error);
    }
  } catch (const std::exception& e) {
    error = MensajeDe(e);
    QFile::remove(Destino);
    QFile::remove(Destino + QStringLiteral("-journal"));
    return false;
  }
  return true;
}

// The backup zips of the account in the backup folder: realm + 14 digits + ".zip" (letter case
// not minded), in text order, which is their age order.
QStringList ZipsDeLaCuenta(const QString& realm) {
  QStringList r;
  for (const QString& n : QDir(CarpetaBackup()).entryList(QDir::Files))
    if (EsZipDeCuenta(n, realm)) r << n;
  std::sort(r.begin(), r.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return r;
}

// The file of a folder with that name, compared without regard to letter case; empty if none.
QString BuscarArchivo(const QString& carpeta, const QString& nombre) {
  for (const QString& n : QDir(carpeta).entryList(QDir::Files | QDir::Hidden))
    if (n.compare(nombre, Qt::CaseInsensitive) == 0) return QDir(carpeta).filePath(n);
  return QString();
}

bool RenombrarReemplazando(const QString& de, const QString& a) {
  if (!QFileInfo::exists(de)) return false;
  if (QFileInfo::exists(a) && !QFile::remove(a)) return false;
  return QFile::rename(de, a);
}

// Whether this installation's key opens the database file and it reads as a database.
bool BaseLegible(const QString& archivo, QString& error) {
  try {
    TConexionArchivo c(archivo);
    TQuerySQL q;
    q.Database = c.Conexion();
    q.SQL = QStringLiteral("SELECT count(*) FROM sqlite_master");
    q.Open();
    q.Close();
    q.SQL = QStringLiteral("PRAGMA quick_check");
    q.Open();
    const QString r = q.Eof() ? QString() : q.Fields(0).AsString();
    q.Close();
    if (r.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0) {
      error = r;
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    error = MensajeDe(e);
    return false;
  }
}

}  // namespace

void InstalarGanchosBackup(const TGanchosBackup& ganchos) {
  QMutexLocker l(&g_mutexGanchos);
  g_ganchos = ganchos;
}

namespace {
// The defaults keep every backup and forget the last one's name when the program ends: the
// user's backup settings would be ignored without a word, so the settings store must install these.
template <class F>
bool DeclararBackup(const char* Nombre, F TGanchosBackup::*Miembro) {
  return DeclararMiembroGancho(QStringLiteral("GanchosBackup"), Nombre, TNecesidadGancho::Requerido, g_ganchos, Miembro,
                               &g_mutexGanchos);
}
}  // namespace

QString CarpetaBackup() { return CarpetaDatos() + QStringLiteral("backup/"); }

QString NombreUltimoBackupHecho() {
  const TGanchosBackup g = Ganchos();
  if (g.NombreUltimoBackup) return g.NombreUltimoBackup();
  QMutexLocker l(&g_mutexGanchos);
  return g_ultimoBackup;
}

bool HacerBackup() {
  bool resultado = false;
  try {
    const QString carpeta = CarpetaBackup();
    const QString realm = Realm();
    if (!realm.isEmpty() && BaseDeLaCuenta(QStringLiteral("HacerBackup")).isEmpty()) {
      EscribirLogOperacion(UsuarioLogin, QStringLiteral("HacerBackup"), false);
      return false;
    }
    if (!CrearCarpetaPrivada(carpeta)) EscribirLogError(UsuarioLogin + QStringLiteral(": HacerBackup ERROR: ") + carpeta);

    if (!realm.isEmpty()) {
      const QString marca = AhoraFH().AQDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
      const QString datos = CarpetaDatos();
      QStringList copias;
      QString error;
      const bool baseCopiada = CopiarBaseConsistente(carpeta + realm + QStringLiteral(".bak"), error);
      if (baseCopiada) copias << carpeta + realm + QStringLiteral(".bak");
      else EscribirLogError(UsuarioLogin + QStringLiteral(": HacerBackup ERROR: ") + error);
      for (const char* sufijo : {"_listas.json", "_pp.json"}) {
        const QString origen = datos + realm + QLatin1String(sufijo);
        const QString destino = carpeta + realm + QLatin1String(sufijo) + QStringLiteral(".bak");
        if (QFileInfo::exists(origen) && CopiarArchivo(origen, destino)) copias << destino;
      }
      const QString nombreZip = realm + marca + QStringLiteral(".zip");
      bool zipHecho = false;
      if (baseCopiada) zipHecho = ComprimirArchivos(copias, carpeta + nombreZip);
      for (const QString& c : copias) QFile::remove(c);
      if (!baseCopiada || !zipHecho) {
        EscribirLogOperacion(UsuarioLogin, QStringLiteral("HacerBackup"), false);
        return false;
      }
      (void)HacerPrivado(carpeta + nombreZip);  // already so under the program's creation mask
      EstablecerUltimoBackup(nombreZip);
    }

    const int cantidad = CantidadDeBackupActual();
    if (cantidad != 9999 && cantidad >= 1) {
      const QStringList zips = ZipsDeLaCuenta(realm);
      for (int i = 0; i < zips.size() - cantidad; ++i) QFile::remove(carpeta + zips.at(i));
    }

    const TAjustesRetencion ajustes = AjustesRetencion();
    if (ajustes.LimpiarDatosViejos) globales::LimpiarDatosViejos(ajustes.DiasDatosALimpiar);
    if (!CompactarBaseDatos()) EscribirLog(QStringLiteral("No se pudo limpiar DB"));
    resultado = true;
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": HacerBackup ERROR: ") + MensajeDe(e));
    resultado = false;
  } catch (...) {
    resultado = false;
  }
  EscribirLogOperacion(UsuarioLogin, QStringLiteral("HacerBackup"), resultado);
  return resultado;
}

bool RestaurarBackup(const QString& ArchivoZip) {
  try {
    LiberarConexionGlobal();
    const TGanchosBackup g = Ganchos();
    if (g.RecargarConfiguracion) {
      try {
        g.RecargarConfiguracion();
      } catch (const std::exception& e) {
        EscribirLogError(UsuarioLogin + QStringLiteral(": RestaurarBackup/config.json ERROR: ") + MensajeDe(e));
      }
    } else {
      EscribirLog(QStringLiteral("RestaurarBackup: no se recarga config.json (sin almacén de configuración)"));
    }

    QString zip = ArchivoZip;
    if (zip.isEmpty()) {
      const QString ultimo = NombreUltimoBackupHecho();
      if (ultimo.isEmpty()) return false;
      zip = CarpetaBackup() + ultimo;
    }
    if (!QFileInfo(zip).isFile()) return false;

    const QString realm = Realm();
    const QString datos = CarpetaDatos();
    if (realm.isEmpty()) return false;
    // The login window's restore names the account before any login has opened its file.
    const QString base = BaseDeLaCuenta(QStringLiteral("RestaurarBackup"), true);
    if (base.isEmpty()) return false;
    auto fallo = [&](const QString& motivo) {
      EscribirLogError(UsuarioLogin + QStringLiteral(": RestaurarBackup/") + zip + QStringLiteral(" ERROR: ") + motivo);
      return false;
    };

    // Unpacked and checked aside first, so that a bad zip replaces nothing. Entries whose
    // names would leave the folder make the unzip refuse the whole zip.
    QTemporaryDir temporal(datos + QStringLiteral("restauracion-XXXXXX"));
    if (!temporal.isValid()) return fallo(QStringLiteral("no se pudo crear la carpeta temporal"));
    if (!DescomprimirZip(zip, temporal.path())) return fallo(QStringLiteral("no se pudo descomprimir"));

    struct TPieza {
      QString extraido;  // inside the temporary folder
      QString destino;   // in the data folder
    };
    const QString extraidoBase = BuscarArchivo(temporal.path(), realm + QStringLiteral(".bak"));
    if (extraidoBase.isEmpty()) return fallo(QStringLiteral("el backup no contiene la base de datos de la cuenta ") + realm);
    // The companions of a zip that carries them are checked together with the database.
    const QString prueba = temporal.path() + QLatin1Char('/') + QStringLiteral("verificacion");
    QList<TPieza> piezas;
    piezas.append({extraidoBase, base});
    for (const char* sufijo : {"-shm", "-wal"}) {
      const QString e = BuscarArchivo(temporal.path(), realm + QLatin1String(sufijo) + QStringLiteral(".bak"));
      if (!e.isEmpty()) piezas.append({e, base + QLatin1String(sufijo)});
    }
    {
      for (const TPieza& p : piezas) {
        const QString sufijo = p.destino.mid(base.size());
        if (!CopiarArchivo(p.extraido, prueba + sufijo)) return fallo(QStringLiteral("no se pudo verificar el backup"));
      }
      QString error;
      if (!BaseLegible(prueba, error))
        return fallo(QStringLiteral("la base de datos del backup no se puede leer con la clave de esta instalación (") +
                     error + QLatin1Char(')'));
    }

    // The files the last restore replaced go; the current ones become ".bak1".
    for (const char* sufijo : {"", "-shm", "-wal"}) QFile::remove(base + QLatin1String(sufijo) + QStringLiteral(".bak1"));
    QStringList apartados;
    bool renombrados = true;
    for (const char* sufijo : {"", "-shm", "-wal"}) {
      const QString actual = base + QLatin1String(sufijo);
      if (!QFileInfo::exists(actual)) continue;
      if (QFile::rename(actual, actual + QStringLiteral(".bak1"))) apartados << actual;
      else renombrados = false;
    }
    auto devolverApartados = [&] {
      for (const QString& a : apartados) RenombrarReemplazando(a + QStringLiteral(".bak1"), a);
    };
    if (!renombrados) {
      // The current files are put back, so the account stays as it was.
      devolverApartados();
      return fallo(QStringLiteral("no se pudieron apartar los archivos actuales"));
    }

    bool ok = true;
    QStringList colocados;
    for (const TPieza& p : piezas) {
      if (RenombrarReemplazando(p.extraido, p.destino) || CopiarArchivo(p.extraido, p.destino)) colocados << p.destino;
      else ok = false;
    }
    // The zip may come from another computer with its own permissions.
    for (const QString& c : colocados) (void)HacerPrivado(c);
    if (!ok) {
      for (const QString& c : colocados) QFile::remove(c);
      devolverApartados();
      return fallo(QStringLiteral("no se pudieron colocar los archivos restaurados"));
    }
    // The list and panel files stay beside the database under their ".bak" names.
    for (const char* sufijo : {"_listas.json.bak", "_pp.json.bak"}) {
      const QString e = BuscarArchivo(temporal.path(), realm + QLatin1String(sufijo));
      if (!e.isEmpty() && !RenombrarReemplazando(e, datos + realm + QLatin1String(sufijo)))
        CopiarArchivo(e, datos + realm + QLatin1String(sufijo));
      if (!e.isEmpty()) (void)HacerPrivado(datos + realm + QLatin1String(sufijo));
    }
    EscribirLogOperacion(UsuarioLogin, QStringLiteral("RestaurarBackup"), true);
    return true;
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": RestaurarBackup ERROR: ") + MensajeDe(e));
    return false;
  } catch (...) {
    return false;
  }
}

void RenombrarBaseDatosABak() {
  const QString archivo = DataModule().ArchivoBaseDatos;
  if (!archivo.isEmpty() && QFileInfo::exists(archivo) && BaseDeLaCuenta(QStringLiteral("RenombrarBaseDatosABak")).isEmpty())
    throw Excepcion(QStringLiteral("No se puede apartar ") + archivo + QStringLiteral(": no es la base de datos de la cuenta"));
  // A damaged database cannot give a backup; it is still moved aside (and so kept), or the next
  // login would open the same damaged file again.
  if (!HacerBackup())
    EscribirLog(QStringLiteral("RenombrarBaseDatosABak: no se pudo hacer el backup; la base se aparta igual"));
  LiberarConexionGlobal();
  Esperar(300);
  const QString base = DataModule().ArchivoBaseDatos;
  if (base.isEmpty() || !QFileInfo::exists(base)) return;
  const QString apartada = base + QStringLiteral(".bak");
  for (const char* sufijo : {"", "-wal", "-shm"}) QFile::remove(apartada + QLatin1String(sufijo));
  if (!QFile::rename(base, apartada)) throw Excepcion(QStringLiteral("No se puede eliminar: ") + base);
  // The write-ahead log goes with its database: left behind, it would be applied to the fresh
  // database the account starts next.
  for (const char* sufijo : {"-wal", "-shm"}) {
    const QString companero = base + QLatin1String(sufijo);
    if (QFileInfo::exists(companero) && !QFile::rename(companero, apartada + QLatin1String(sufijo))) {
      for (const char* s : {"-wal", "-shm"}) RenombrarReemplazando(apartada + QLatin1String(s), base + QLatin1String(s));
      RenombrarReemplazando(apartada, base);
      throw Excepcion(QStringLiteral("No se puede eliminar: ") + companero);
    }
  }
}

void DeclararGanchosBackup() {
  DeclararBackup("CantidadDeBackup", &TGanchosBackup::CantidadDeBackup);
  DeclararBackup("NombreUltimoBackup", &TGanchosBackup::NombreUltimoBackup);
  DeclararBackup("EstablecerNombreUltimoBackup", &TGanchosBackup::EstablecerNombreUltimoBackup);
  DeclararBackup("RecargarConfiguracion", &TGanchosBackup::RecargarConfiguracion);
}
