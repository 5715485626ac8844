#include "settings/udispositivos.h"

#include "data/globales.h"
#include "data/globales_estructuras.h"
#include "data/globales_filas.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"

namespace {

const QString kWhitelist = QStringLiteral("whitelist");
const QString kPendientes = QStringLiteral("pending_devices");

QString Texto(TDataSet& d, const char* Columna) { return d.FieldByName(QLatin1String(Columna)).AsString(); }
qint64 Entero(TDataSet& d, const char* Columna) { return d.FieldByName(QLatin1String(Columna)).AsInteger(); }
void Poner(TMemTable& t, const char* Columna, const QVariant& Valor) { t.FieldByName(QLatin1String(Columna)).SetValue(Valor); }

void CargarTabla(const QString& Tabla, TMemTable& Datos) {
  // Without the structure the load still brings the query's own columns, so a failure here is
  // only logged; a load that fails raises.
  if (!CreaEstructura(Tabla, Datos)) EscribirLog(QStringLiteral("Dispositivos: sin estructura de ") + Tabla);
  CargarTablaEnMemoria(Tabla, Datos);
}

}  // namespace

TListaDispositivos ListaDeEstado(const QString& Estado) {
  if (Estado == QLatin1String("authorized")) return TListaDispositivos::Asociados;
  if (Estado == QLatin1String("rejected")) return TListaDispositivos::Rechazados;
  return TListaDispositivos::Ninguna;
}

TWhitelist EntradaDeWhitelist(TDataSet& Whitelist) {
  TWhitelist e;
  e.macAddress = Texto(Whitelist, "macAddress");
  e.device_name = Texto(Whitelist, "device_name");
  e.date_added = Entero(Whitelist, "date_added");
  e.last_seen = Entero(Whitelist, "last_seen");
  e.app_type = Texto(Whitelist, "app_type");
  e.app_version = Texto(Whitelist, "app_version");
  e.status = Texto(Whitelist, "status");
  e.rejected_at = Entero(Whitelist, "rejected_at");
  return e;
}

TWhitelist EntradaPendiente(TDataSet& Pendientes) {
  TWhitelist e;
  e.macAddress = Texto(Pendientes, "macAddress");
  e.device_name = Texto(Pendientes, "device_name");
  if (e.device_name.isEmpty())
    e.device_name = Texto(Pendientes, "manufacturer") + QLatin1Char(' ') + Texto(Pendientes, "model");
  e.date_added = Entero(Pendientes, "first_seen");
  e.last_seen = Entero(Pendientes, "last_seen");
  e.app_type = Texto(Pendientes, "app_type");
  e.app_version = Texto(Pendientes, "app_version");
  e.status = QStringLiteral("pending");
  e.rejected_at = 0;
  return e;
}

TDispositivosListados ClasificarDispositivos(TMemTable& Whitelist, TMemTable& Pendientes) {
  TDispositivosListados l;
  if (Whitelist.Active())
    for (Whitelist.First(); !Whitelist.Eof(); Whitelist.Next()) {
      TWhitelist e = EntradaDeWhitelist(Whitelist);
      switch (ListaDeEstado(e.status)) {
        case TListaDispositivos::Asociados: l.Asociados.push_back(std::move(e)); break;
        case TListaDispositivos::Rechazados: l.Rechazados.push_back(std::move(e)); break;
        case TListaDispositivos::Ninguna: break;
      }
    }
  if (Pendientes.Active())
    for (Pendientes.First(); !Pendientes.Eof(); Pendientes.Next()) l.Pendientes.push_back(EntradaPendiente(Pendientes));
  return l;
}

void CargarTablasDispositivos(TMemTable& Whitelist, TMemTable& Pendientes) {
  CargarTabla(kWhitelist, Whitelist);
  CargarTabla(kPendientes, Pendientes);
}

bool ResolverPendiente(const TWhitelist& Pendiente, bool Autorizar, TMemTable& Whitelist, QString& Error) {
  Error.clear();
  try {
    const qint64 ahora = MilisegundosDesde1970();
    Whitelist.Append();
    Poner(Whitelist, "macAddress", Pendiente.macAddress);
    Poner(Whitelist, "device_name", Pendiente.device_name);
    Poner(Whitelist, "app_type", Pendiente.app_type);
    Poner(Whitelist, "app_version", Pendiente.app_version);
    Poner(Whitelist, "date_added", ahora);
    Poner(Whitelist, "last_seen", ahora);
    Poner(Whitelist, "status", Autorizar ? QStringLiteral("authorized") : QStringLiteral("rejected"));
    Poner(Whitelist, "rejected_at", Autorizar ? QVariant() : QVariant(ahora));
    Whitelist.Post();
  } catch (const std::exception& e) {
    if (Whitelist.State() == TEstadoDataSet::Insertando) Whitelist.Cancel();
    Error = MensajeDe(e);
    return false;
  }
  if (!ActualizarInsertarRegistroLocal(kWhitelist, QStringLiteral("macAddress"), Whitelist, Error)) return false;
  return EjecutarQuery(kPendientes, SentenciaBorrarDePendientes(Pendiente.macAddress), Error);
}

QString SentenciaBorrarDeWhitelist(const QString& Mac) {
  return QStringLiteral("Delete From whitelist where macAddress=") + QuotedStr(Mac);
}

QString SentenciaBorrarDePendientes(const QString& Mac) {
  return QStringLiteral("Delete From pending_devices where macAddress=") + QuotedStr(Mac);
}

bool EliminarDispositivo(const QString& Mac, bool Pendiente, QString& Error) {
  Error.clear();
  QStringList errores;
  QString e;
  if (!EjecutarQuery(kWhitelist, SentenciaBorrarDeWhitelist(Mac), e)) errores << e;
  if (Pendiente && !EjecutarQuery(kPendientes, SentenciaBorrarDePendientes(Mac), e)) errores << e;
  Error = errores.join(QLatin1Char('\n'));
  return errores.isEmpty();
}
