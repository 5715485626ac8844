/*
 * Ties a device without configuration to a point of sale. InicializarConfiguracion asks the cloud
 * for the free ones, binds a single one directly or lets the installed chooser pick among several,
 * writes the Configuracion row and then sets the program-wide ids. A cancelled choice deletes the
 * local database, whereas errors leave it in place. The chooser is shared state behind a mutex and
 * has to be installed before a list with several entries arrives. The last two functions connect
 * this to the program's hooks.
 */
#include "sync/uconfiguracioninicial.h"
#include "sync/uinstalar_sync.h"

#include "data/dmConexion.h"
#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"
#include "sync/udescarga.h"
#include "sync/umodelo.h"
#include "sync/unube.h"

#include <QFile>
#include <QUrl>
#include <QMutex>
#include <cmath>

namespace ConfiguracionInicial {

namespace {

// Guards g_seleccionar, which is installed, copied for use and tested for presence under this
// lock.
QMutex g_mutexSeleccionar;
TSeleccionarPuntoDeVenta g_seleccionar;

// Hands out a copy, so the window can stay open as long as the operator needs without the lock
// being held.
TSeleccionarPuntoDeVenta Seleccionador() {
  QMutexLocker l(&g_mutexSeleccionar);
  return g_seleccionar;
}

// A key value of the list as text: numbers from JSON come as floating point, and "1.0" must go
// into Configuracion as "1".
QString TextoClave(TDataSet& datos, const QString& campo) {
  // 12.0 becomes "12", while 12.5 keeps its fraction. Below 9.0e15 a double holds every whole
  // number exactly, so the conversion to qint64 loses nothing. Null gives an empty text.
  const QVariant v = datos.FieldByName(campo).AsVariant();
  if (v.isNull()) return QString();
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
    const double d = v.toDouble();
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) return QString::number(qint64(d));
  }
  return v.toString();
}

// Goes through TextoClave so that 3.0 is read as 3; null, text that is no number and fractions
// give 0.
int NumeroClave(TDataSet& datos, const QString& campo) {
  bool ok = false;
  const int n = TextoClave(datos, campo).trimmed().toInt(&ok);
  return ok ? n : 0;
}

// Writes the Configuracion row of the list's current point of sale.
bool GrabarConfiguracion(TDataSet& punto) {
  const QString sql = QStringLiteral("INSERT INTO Configuracion (id, idEmpresa, idSucursal, idPV) VALUES (") +
                      QuotedStr(CrearGUID()) + QLatin1Char(',') + QuotedStr(TextoClave(punto, "idEmpresa")) +
                      QLatin1Char(',') + QuotedStr(TextoClave(punto, "idSucursal")) + QLatin1Char(',') +
                      QuotedStr(TextoClave(punto, "idPV")) + QStringLiteral(" )");
  QString error;
  if (!EjecutarQuery(QStringLiteral("Configuracion"), sql, error)) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": InicializarConfiguracion ERROR: ") + error);
    return false;
  }
  return true;
}

// Closes the program-wide connection and removes the account's database with its companions,
// so that the next start begins with an empty database.
void EliminarBaseDatos() {
  // The connection has to be released first: an open database file may refuse removal, and the
  // -shm and -wal files belong to the live connection.
  LiberarConexionGlobal();
  const QString archivo = DataModule().ArchivoBaseDatos;
  if (!archivo.isEmpty()) {
    for (const QString& nombre : {archivo, archivo + QStringLiteral("-shm"), archivo + QStringLiteral("-wal")}) {
      if (QFile::exists(nombre) && !QFile::remove(nombre))
        EscribirLogError(UsuarioLogin + QStringLiteral(": InicializarConfiguracion: no se pudo eliminar ") + nombre);
    }
  }
  // The name is cleared even when a file could not be removed; that failure is only logged.
  DataModule().ArchivoBaseDatos.clear();
}

}  // namespace

void InstalarSeleccionarPuntoDeVenta(TSeleccionarPuntoDeVenta seleccionar) {
  QMutexLocker l(&g_mutexSeleccionar);
  g_seleccionar = std::move(seleccionar);
}

QString TextoNoSePuedeIniciarLaConfiguracion(const QString& HardwareId) {
  return QStringLiteral(
             "No se puede inicializar configuracion, no hay sucursales o están todas vinculadas a los "
             "dispositivos (En este caso, entre a la configuración web y elimine la vinculación que desea "
             "usar). El Hardware ID de este equipo es (%1).")
      .arg(HardwareId);
}

QString RutaPuntosDeVentaLibres(const QString& HardwareId) {
  // Percent-encoded, so that no character of the identifier can change the query.
  return QStringLiteral("Sucursales/TodosLosPuntoDeVenta?hardid=") +
         QString::fromLatin1(QUrl::toPercentEncoding(HardwareId));
}

bool InicializarConfiguracion() {
  bool resultado = false;
  try {
    const QString configuracion = QStringLiteral("Configuracion");
    // The table must exist before it can be tested for rows, so a missing one is first created
    // from the cloud's model.
    if (!ExisteTabla(configuracion)) Modelo::CreaTablaDesdeApi(configuracion);
    if (!EsTablaVacia(configuracion)) return false;

    const QString hardwareId = ObtenerIdentificadorHardware();
    // An empty answer is turned into "[]" below, so it ends in the "no free point of sale" message
    // and not in a JSON error.
    QString datos;
    ::ObtenerDatosDesdeApi(RutaPuntosDeVentaLibres(hardwareId), datos);
    // The cloud's short answers (10 bytes or fewer) carry no point of sale.
    if (datos.trimmed().toUtf8().size() <= 10) datos = QStringLiteral("[]");

    TMemTable lista;
    TJsonDocumento doc;
    QString errorJson;
    if (!JsonParsear(datos.toUtf8(), doc, &errorJson)) throw Excepcion(QStringLiteral("Error de JSON: ") + errorJson);
    // An error body is not "no free point of sale": the operator is not told to unbind one.
    if (!doc.IsArray())
      throw Excepcion(QStringLiteral("La nube no envió la lista de puntos de venta: ") + DescripcionErrorEnApi(datos));
    // An empty array has no element to take the columns from, so the structure is built only when
    // there is at least one.
    if (doc.IsArray() && doc.Size() > 0) {
      if (!CreaEstructuraDesdeJson(datos, lista)) throw Excepcion(QStringLiteral("Error de JSON en puntos de venta"));
      Descarga::CargarTablaDesdeJson(datos, lista);
    }
    if (!lista.Active()) lista.Open();

    if (lista.RecordCount() == 0) {
      MensajeModal(kTituloInicializar, TextoNoSePuedeIniciarLaConfiguracion(hardwareId), TTipoMensaje::Error,
                   TJuegoBotones::Ok);
      return false;
    }

    if (lista.RecordCount() == 1) {
      lista.First();
      if (!GrabarConfiguracion(lista)) return false;
      // Set only after the row was written, so a failed insert leaves the program-wide id as it
      // was.
      idPV = NumeroClave(lista, "idPV");
      return true;
    }

    RegistrarEvento(QStringLiteral("Sincro"), QStringLiteral("Seleccionar PV"));
    TMemTable puntosVenta;
    // The chooser works on a sorted copy; its sorting and cursor moves leave lista untouched.
    CopiarDataSet(puntosVenta, lista, true);
    puntosVenta.SortOn(QStringLiteral("idSucursal"), true);
    puntosVenta.First();
    const TSeleccionarPuntoDeVenta seleccionar = Seleccionador();
    // With no chooser installed the outcome is that of a cancel, including the deletion of the
    // database.
    const bool aceptado = seleccionar ? seleccionar(puntosVenta) : false;
    if (!aceptado) {
      if (!seleccionar) EscribirLog(QStringLiteral("InicializarConfiguracion: no hay ventana para elegir el punto de venta"));
      EliminarBaseDatos();
      return false;
    }
    // The copy's current row is the choice. Its idPV is searched in lista as normalised text, and
    // the break leaves lista on the matching row, which the insert and the ids below then read.
    const QString elegido = TextoClave(puntosVenta, "idPV");
    bool encontrado = false;
    for (lista.First(); !lista.Eof(); lista.Next()) {
      if (TextoClave(lista, "idPV") == elegido) {
        encontrado = true;
        break;
      }
    }
    // A choice that matches no row writes nothing and keeps the database.
    if (!encontrado) return false;
    if (!GrabarConfiguracion(lista)) return false;
    idSucursal = NumeroClave(lista, "idSucursal");
    idPV = NumeroClave(lista, "idPV");
    resultado = true;
  } catch (const std::exception& e) {
    // Whatever was thrown above, such as an error body instead of a list, ends here as a logged
    // false; the database is not deleted.
    EscribirLogError(UsuarioLogin + QStringLiteral(": InicializarConfiguracion ERROR: ") + MensajeDe(e));
    resultado = false;
  } catch (...) {
    resultado = false;
  }
  return resultado;
}

}  // namespace ConfiguracionInicial

void InstalarGanchoConfiguracionInicial() {
  // The whole set is fetched, one member replaced and the set installed again, because installing
  // a fresh one would drop the other hooks.
  TGanchosNube ganchos = GanchosNube();
  ganchos.InicializarConfiguracion = [] { return ConfiguracionInicial::InicializarConfiguracion(); };
  InstalarGanchosNube(ganchos);
}

void DeclararGanchosConfiguracionInicial() {
  // The callback looks at g_seleccionar when it is run, not at declaration, so the chooser may be
  // installed after this call.
  DeclararGancho(QStringLiteral("SeleccionarPuntoDeVenta"), TNecesidadGancho::Requerido, [] {
    QMutexLocker l(&ConfiguracionInicial::g_mutexSeleccionar);
    return static_cast<bool>(ConfiguracionInicial::g_seleccionar);
  });
}
