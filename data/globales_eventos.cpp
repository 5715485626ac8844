// Event rows of the table Registro and the station facts they carry.
#include "data/globales_eventos.h"

#include "data/globales.h"
#include "data/globales_esquema.h"

#include <utility>
#include <vector>

// These hold plain defaults until other code fills them. InsertarRegistro reads them at the moment
// of the call, so an event written early carries empty names, zero sizes and NULL start times.
QString NombreEquipo;
QString NombreHost;
QString PlataformaEquipo;
QString VersionPrograma = kSinInformacionDeVersion;
TFechaHora FechaHoraInicioPrograma;
TFechaHora FechaHoraInicioSistema;
QString SistemaOperativo;
qint64 MemoriaTotal = 0;
qint64 MemoriaLibre = 0;
qint64 AlmacenamientoTotal = 0;
qint64 AlmacenamientoLibre = 0;
double TemperaturaCPUActual = 0;
double TemperaturaCPUMedia = 0;
double CargaCPUActual = 0;
double CargaCPUMedia = 0;

namespace {

// The date arrives from FechaAISOUTCSQL with its quotes on, so the result goes into the statement
// as it is; NULL must stay unquoted or it would be stored as text.
QString FechaONulo(TFechaHora fecha) { return fecha.EsNula() ? QStringLiteral("NULL") : FechaAISOUTCSQL(fecha); }

// A temperature the sensors did not give (0, or -1 from a failed reading) is stored as unknown.
QString TemperaturaSQL(double grados) {
  return grados == 0 || grados == -1 ? QStringLiteral("NULL") : FormatearNumeroSQL(grados);
}

// Integer division drops the remainder: 1536 bytes give 1.
QString KB(qint64 bytes) { return QString::number(bytes / 1024); }

}  // namespace

bool InsertarRegistro(int Codigo, const QString& Mensaje) {
  try {
    // A missing table gives False without a log line, unlike a failed insert.
    if (!ExisteTabla(QStringLiteral("Registro"))) return false;
    // Each pair joins a column name to a finished SQL literal, so texts must pass through
    // QuotedStr here; nothing later quotes them.
    std::vector<std::pair<const char*, QString>> columnas = {
        {"id", QuotedStr(CrearGUID())},
        {"idEmpresa", QuotedStr(idEmpresa)},
        {"code", QString::number(Codigo)},
        {"message", QuotedStr(Mensaje)},
        {"sOperadorCreacion", QuotedStr(ObtenerUsuarioSinRealm(UsuarioLogin))},
        {"fCreacion", FechaAISOUTCSQL(AhoraFH())},
        {"sHostname", QuotedStr(NombreHost)},
        {"sOS", QuotedStr(PlataformaEquipo)},
        {"sInstancia", QuotedStr(NombreEquipo)},
    };
    // SQLite rejects a whole INSERT that names an unknown column, so newer columns join the list
    // by model version.
    if (VersionParametros >= 1) columnas.push_back({"idPV", QString::number(idPV)});
    if (VersionParametros >= 5) {
      // The CPU loads are fractions and are stored as percentages: 0.37 becomes 37.
      columnas.insert(columnas.end(), {
          {"sSistemaOperativo", QuotedStr(SistemaOperativo)},
          {"fInicioOS", FechaONulo(FechaHoraInicioSistema)},
          {"fInicioAPP", FechaONulo(FechaHoraInicioPrograma)},
          {"iMemoriaTotal", KB(MemoriaTotal)},
          {"iMemoriaLibre", KB(MemoriaLibre)},
          {"rTemperaturaActual", TemperaturaSQL(TemperaturaCPUActual)},
          {"rTemperaturaPromedio", TemperaturaSQL(TemperaturaCPUMedia)},
          {"rCpuLoadActual", FormatearNumeroSQL(CargaCPUActual * 100)},
          {"rCpuLoadPromedio", FormatearNumeroSQL(CargaCPUMedia * 100)},
          {"iAlmacenamientoTotal", KB(AlmacenamientoTotal)},
          {"iAlmacenamientoLibre", KB(AlmacenamientoLibre)},
      });
    }
    columnas.push_back({"sVersion", QuotedStr(VersionPrograma)});

    QStringList nombres, valores;
    // Both lists grow in the same pass, which keeps each value at the position of its column.
    for (const auto& [nombre, valor] : columnas) {
      nombres << QLatin1String(nombre);
      valores << valor;
    }
    const QString sql = QStringLiteral("INSERT INTO Registro (") + nombres.join(QStringLiteral(", ")) +
                        QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", ")) + QLatin1Char(')');
    QString error;
    // A refused statement comes back as false with its reason in error, while other failures
    // raise; both are logged and end in the same False.
    if (EjecutarQuery(QStringLiteral("Registro"), sql, error)) return true;
    EscribirLogTiempo(QStringLiteral("Error al insertar registro: ") + error);
  } catch (const std::exception& e) {
    EscribirLogTiempo(QStringLiteral("Error al insertar registro: ") + MensajeDe(e));
  }
  return false;
}
