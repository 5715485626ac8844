// The program-wide connection, fresh private connections and the direct statement runner.
#include "data/dmConexion.h"
#include "data/globales.h"
#include "data/globales_conexion_interna.h"

#include <QElapsedTimer>
#include <QThread>
#include <sqlite3.h>

#include <atomic>
#include <thread>

TConexionSQL* ConexionGlobal = nullptr;
TTransaccionSQL* TransaccionGlobal = nullptr;

namespace {

// The owners of the program-wide objects; ConexionGlobal and TransaccionGlobal observe them.
std::unique_ptr<TConexionSQL> g_conexionGlobal;
std::unique_ptr<TTransaccionSQL> g_transaccionGlobal;

std::atomic<bool> g_globalAbierta{false};
std::atomic<std::thread::id> g_hiloGlobal{};
std::atomic<quint64> g_generacion{0};

const char kConfigLegacy[] = "SELECT wxsqlite3_config('sqlcipher', 'legacy', 0);";
const char kConfigCifrado[] = "SELECT wxsqlite3_config('default:cipher', 'aes128cbc');";

// The cipher configuration and the key, whose failures are ignored: the opening goes on to
// the connection settings, which fail on a file that the key does not open.
void AplicarCifrado(TConexionSQL* conexion, const QString& clave) {
  try {
    EjecutarSQLDirecto(conexion, QLatin1String(kConfigLegacy));
    EjecutarSQLDirecto(conexion, QLatin1String(kConfigCifrado));
    EjecutarSQLDirecto(conexion, QStringLiteral("PRAGMA key=\"") + QString(clave).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                                     QStringLiteral("\";"));
  } catch (...) {
  }
}

// Every database the program writes uses AES-128-CBC; a connection keyed with any other cipher
// would write pages other builds could not read, so it is refused.
void ComprobarCifrado(TConexionSQL* conexion) {
  TQuerySQL q;
  q.Database = conexion;
  q.SQL = QStringLiteral("PRAGMA cipher;");
  q.Open();
  const QString cifrado = q.Eof() ? QString() : q.Fields(0).AsString();
  if (cifrado.compare(QLatin1String("aes128cbc"), Qt::CaseInsensitive) != 0)
    throw Excepcion(QStringLiteral("La base de datos no usa el cifrado aes128cbc (%1)").arg(cifrado));
}

// The first value a statement answers, as text.
QString Respuesta(TConexionSQL* conexion, const QString& sql) {
  TQuerySQL q;
  q.Database = conexion;
  q.SQL = sql;
  q.Open();
  return q.Eof() || q.FieldCount() == 0 ? QString() : q.Fields(0).AsString();
}

// The write-ahead log is what lets a thread read while another writes. SQLite answers the mode
// it is in, which stays the old one when it declines (a file system without shared memory), or
// fails (a file it cannot write); either way the opening fails.
void FijarRegistroWAL(TConexionSQL* conexion) {
  const QString sinWAL = QStringLiteral("La base de datos no admite el registro de escritura anticipada (journal_mode=WAL)");
  QString modo;
  try {
    modo = Respuesta(conexion, QStringLiteral("PRAGMA journal_mode=WAL;"));
  } catch (const std::exception& e) {
    const QString mensaje = MensajeDe(e);
    if (EsErrorDeBloqueo(mensaje)) throw;  // the opening tries again
    throw Excepcion(sinWAL + QStringLiteral(": ") + mensaje);
  }
  if (modo.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
    throw Excepcion(sinWAL + QStringLiteral("; quedó en el modo \"%1\"").arg(modo));
}

// Runs one opening pass after another while the database reports itself locked, within the
// retry bound. Returns the failure that ended the loop (empty on success).
template <class FPasada>
QString AbrirConReintentos(FPasada pasada) {
  QElapsedTimer reloj;
  reloj.start();
  for (;;) {
    try {
      pasada();
      return QString();
    } catch (const std::exception& e) {
      const QString mensaje = MensajeDe(e);
      if (!EsErrorDeBloqueo(mensaje) || reloj.elapsed() >= iLimiteReintentosBloqueoMs) return mensaje.isEmpty() ? QStringLiteral("error desconocido") : mensaje;
      QThread::msleep(kPausaReintentoMs);
    }
  }
}

}  // namespace

void EjecutarSQLDirecto(TConexionSQL* conexion, const QString& sql) {
  if (!conexion) return;
  EjecutarSQLEnHandle(conexion->Handle(), sql);
}

bool HayTransaccionAbierta(TConexionSQL* conexion) {
  if (!conexion || !conexion->Connected()) return false;
  // Only the answer: beginning the program-wide transaction here, as a side effect, would keep
  // a transaction (and its snapshot) open until some later commit.
  return sqlite3_get_autocommit(conexion->Handle()) == 0;
}

void LiberarConexionGlobal() {
  g_globalAbierta = false;
  ++g_generacion;
  ConexionInterna::CerrarConexionesDeHilos();
  g_transaccionGlobal.reset();
  TransaccionGlobal = nullptr;
  if (g_conexionGlobal) g_conexionGlobal->Close(true);
  g_conexionGlobal.reset();
  ConexionGlobal = nullptr;
}

void CrearConexionGlobal() {
  TdmConnection& dm = DataModule();
  // A second call replaces both program-wide objects.
  LiberarConexionGlobal();
  g_hiloGlobal = std::this_thread::get_id();
  g_conexionGlobal = std::make_unique<TConexionSQL>();
  ConexionGlobal = g_conexionGlobal.get();
  ConexionGlobal->DatabaseName = dm.ArchivoBaseDatos;

  const QString fallo = AbrirConReintentos([&] {
    ConexionGlobal->Password = dm.ClaveBD();
    ConexionGlobal->Close();
    ConexionGlobal->Open();
    g_transaccionGlobal = std::make_unique<TTransaccionSQL>(ConexionGlobal);
    TransaccionGlobal = g_transaccionGlobal.get();
    AplicarCifrado(ConexionGlobal, ConexionGlobal->Password);
    EjecutarSQLDirecto(ConexionGlobal, QStringLiteral("PRAGMA wal_checkpoint(truncate);"));
    FijarRegistroWAL(ConexionGlobal);
    ConexionInterna::FijarSincronicoNormal(ConexionGlobal);
    EjecutarSQLDirecto(ConexionGlobal, QStringLiteral("PRAGMA temp_store = memory;"));
    EjecutarSQLDirecto(ConexionGlobal, QStringLiteral("PRAGMA mmap_size = 30000000000;"));
    ComprobarCifrado(ConexionGlobal);
  });
  if (!fallo.isEmpty()) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": CrearConexionGlobal") + QStringLiteral(" ERROR:  ") + fallo);
    throw Excepcion(QStringLiteral("Error al conectar BD Global: ") + fallo);
  }
  ++g_generacion;
  g_globalAbierta = true;
}

void ConexionInterna::AbrirConexionPropia(TConexionSQL& c, const QString& sinBase) {
  TdmConnection& dm = DataModule();
  c.Close();
  if (dm.ArchivoBaseDatos.isEmpty()) throw Excepcion(sinBase);
  c.DatabaseName = dm.ArchivoBaseDatos;
  if (!dm.CargarLibreria()) throw Excepcion(QStringLiteral("No se puede cargar libreria BD."));

  QString fallo = AbrirConReintentos([&] {
    c.Password = dm.ClaveBD();
    c.Close();
    c.Open();
    AplicarCifrado(&c, c.Password);
    EjecutarSQLDirecto(&c, QStringLiteral("PRAGMA temp_store = 2;"));
    FijarRegistroWAL(&c);
    ComprobarCifrado(&c);
  });
  if (!fallo.isEmpty()) {
    c.Close();
    fallo += QStringLiteral(": ") + dm.ArchivoBaseDatos;
    EscribirLogError(UsuarioLogin + QStringLiteral(": CrearConexion") + QStringLiteral(" ERROR:  ") + fallo);
    throw Excepcion(QStringLiteral("Error al conectar BD: ") + fallo);
  }
}

void ConexionInterna::FijarSincronicoNormal(TConexionSQL* conexion) {
  EjecutarSQLDirecto(conexion, QStringLiteral("PRAGMA synchronous = normal;"));
  const QString valor = Respuesta(conexion, QStringLiteral("PRAGMA synchronous;"));
  if (valor != QLatin1String("1"))
    throw Excepcion(QStringLiteral("La base de datos no admite synchronous = normal; quedó en el valor \"%1\"").arg(valor));
}

bool ConexionInterna::GlobalAbierta() { return g_globalAbierta.load(); }
bool ConexionInterna::EsHiloDeLaGlobal() { return g_hiloGlobal.load() == std::this_thread::get_id(); }
quint64 ConexionInterna::Generacion() { return g_generacion.load(); }

std::unique_ptr<TConexionSQL> CrearConexionPropia(const QString& sinBase) {
  auto conexion = std::make_unique<TConexionSQL>();
  ConexionInterna::AbrirConexionPropia(*conexion, sinBase);
  return conexion;
}

bool CrearConexion(TConexionSQL*& conexion) {
  conexion = nullptr;
  // Without a database there is nothing to fail: the caller gets the closed object it frees.
  if (DataModule().ArchivoBaseDatos.isEmpty()) {
    conexion = std::make_unique<TConexionSQL>().release();
    return false;
  }
  conexion = CrearConexionPropia().release();
  return conexion->Connected();
}

void CerrarYLiberarConexion(TConexionSQL*& conexion) {
  if (!conexion) return;
  conexion->Close(false);
  std::unique_ptr<TConexionSQL> propia(conexion);
  conexion = nullptr;
}
