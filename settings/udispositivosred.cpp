#include "settings/udispositivosred.h"

#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"

#include <algorithm>

namespace {

bool Cambiar(const QString& Mac, const QString& Estado, QString& Error) {
  Error.clear();
  if (Mac.isEmpty() || ObtenerValorQueryDesdeFS(QStringLiteral("SELECT count(*) FROM whitelist WHERE macAddress = ") +
                                                QuotedStr(Mac))
                               .toInt() == 0) {
    Error = QStringLiteral("No hay un dispositivo con la dirección ") + Mac;
    return false;
  }
  const QString rechazo = Estado == QLatin1String("rejected") ? QString::number(MilisegundosDesde1970()) : QStringLiteral("NULL");
  return EjecutarQuery(QStringLiteral("whitelist"),
                       QStringLiteral("UPDATE whitelist SET status = ") + QuotedStr(Estado) + QStringLiteral(", rejected_at = ") +
                           rechazo + QStringLiteral(" WHERE macAddress = ") + QuotedStr(Mac),
                       Error);
}

}  // namespace

std::vector<TDispositivoRed> DispositivosRed() {
  TMemTable q;
  QString error;
  if (!CargarQueryDesdeFS(QStringLiteral(
                              "SELECT w.macAddress, COALESCE(w.device_name, p.device_name, '') AS nombre, "
                              "COALESCE(p.manufacturer, '') AS fabricante, COALESCE(p.model, '') AS modelo, "
                              "COALESCE(w.app_type, '') AS app, COALESCE(w.app_version, '') AS version, "
                              "COALESCE(w.status, '') AS estado, COALESCE(w.last_seen, 0) AS visto "
                              "FROM whitelist w LEFT JOIN pending_devices p ON p.macAddress = w.macAddress"),
                          q, &error))
    throw Excepcion(QStringLiteral("No se pudo leer la lista de dispositivos: ") + error);
  std::vector<TDispositivoRed> r;
  for (q.First(); !q.Eof(); q.Next()) {
    TDispositivoRed d;
    d.Mac = q.Fields(0).AsString();
    d.Nombre = q.Fields(1).AsString();
    d.Fabricante = q.Fields(2).AsString();
    d.Modelo = q.Fields(3).AsString();
    d.TipoApp = q.Fields(4).AsString();
    d.VersionApp = q.Fields(5).AsString();
    d.Estado = q.Fields(6).AsString();
    d.UltimaVez = q.Fields(7).AsString().toLongLong();
    r.push_back(d);
  }
  std::stable_sort(r.begin(), r.end(), [](const TDispositivoRed& a, const TDispositivoRed& b) {
    const bool pa = a.Estado == QLatin1String("pending"), pb = b.Estado == QLatin1String("pending");
    if (pa != pb) return pa;
    const int n = a.Nombre.compare(b.Nombre, Qt::CaseInsensitive);
    if (n != 0) return n < 0;
    return a.Mac < b.Mac;
  });
  return r;
}

bool AprobarDispositivoRed(const QString& Mac, QString& Error) { return Cambiar(Mac, QStringLiteral("authorized"), Error); }

bool RechazarDispositivoRed(const QString& Mac, QString& Error) { return Cambiar(Mac, QStringLiteral("rejected"), Error); }

QString TextoEstadoDispositivo(const QString& Estado) {
  if (Estado == QLatin1String("pending")) return QStringLiteral("Pendiente");
  if (Estado == QLatin1String("authorized")) return QStringLiteral("Autorizado");
  if (Estado == QLatin1String("rejected")) return QStringLiteral("Rechazado");
  return Estado;
}
