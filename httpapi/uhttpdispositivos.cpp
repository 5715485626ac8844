/*
 * Registers a device from the JSON body it posts and answers with its standing: pending, approved
 * or rejected. The fields are checked first, and then the tables whitelist and pending_devices are
 * loaded into memory. The whitelist row for the macAddress decides: a rejected device is turned
 * away, a pending or authorized one has its row refreshed, and otherwise a pending row is written
 * to both tables. Rows are changed in memory, posted, and then stored through
 * ActualizarInsertarRegistroLocal with macAddress as the key.
 */
#include "httpapi/uhttpdispositivos.h"

#include "data/globales.h"
#include "data/globales_filas.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "httpapi/uhttprutas.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "settings/variables_configuracion.h"

namespace {

// Fabricante, Modelo and VersionAndroid are stored in pending_devices alone; the other values go
// to both tables.
struct TDatosDispositivo {
  QString Mac, Fabricante, Modelo, Nombre, TipoApp, VersionApp, VersionAndroid;
};

// Logs the cause and returns only the JSON body; the caller pairs it with status 500.
QString FalloAlGuardar(const QString& Error) {
  // The database's text is for the log only.
  EscribirLogTiempo(QStringLiteral("register-device: no se pudo guardar el dispositivo: ") + Error);
  TEscritorJson j;
  j.IniciarObjeto().Clave(QStringLiteral("status")).Texto(QStringLiteral("error"))
      .Clave(QStringLiteral("message")).Texto(QStringLiteral("No se pudo guardar el dispositivo")).TerminarObjeto();
  return QString::fromUtf8(j.Resultado());
}

// Tabla is joined into the SQL as it stands, so pass fixed names only, as the callers do. A failed
// read throws: an empty table in its place would make a rejected device look new.
void Cargar(const QString& Tabla, TMemTable& Datos) {
  QString error;
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM ") + Tabla, Datos, &error))
    throw Excepcion(QStringLiteral("No se pudo leer ") + Tabla + QStringLiteral(": ") + error);
}

// Writes to the current row, so the callers open it with Edit or Append first and close it with
// Post.
void Poner(TMemTable& t, const char* columna, const QVariant& valor) { t.FieldByName(QLatin1String(columna)).SetValue(valor); }

}  // namespace

TRespuestaRegistro RegistrarDispositivoHTTP(const QString& Cuerpo) {
  TRespuestaRegistro r;
  TJsonDocumento doc;
  // On failure the parser has already filled in the status and body to return.
  if (!ParsearCuerpoHTTP(Cuerpo, doc, r.status, r.body)) return r;
  TDatosDispositivo d;
  d.Mac = JsonTexto(doc, QStringLiteral("macAddress"));
  d.Fabricante = JsonTexto(doc, QStringLiteral("manufacturer"));
  d.Modelo = JsonTexto(doc, QStringLiteral("model"));
  // macAddress must have text because it is the key of both tables. The other two need only be
  // present and not null, so an empty "model" passes.
  if (!doc.IsObject() || d.Mac.isEmpty() || JsonEsNuloOFalta(doc, QStringLiteral("manufacturer")) ||
      JsonEsNuloOFalta(doc, QStringLiteral("model"))) {
    r.status = 400;
    r.body = QStringLiteral("{\"status\": \"error\", \"message\": \"Faltan datos obligatorios: macAddress, manufacturer, model\"}");
    return r;
  }
  d.Nombre = JsonTexto(doc, QStringLiteral("deviceName"));
  d.TipoApp = JsonTexto(doc, QStringLiteral("appType"));
  d.VersionApp = JsonTexto(doc, QStringLiteral("appVersion"));
  d.VersionAndroid = JsonTexto(doc, QStringLiteral("androidVersion"));
  // Pairs the JSON names with the values, so that the error names the field as the sender wrote
  // it.
  const std::pair<const char*, const QString*> campos[] = {
      {"macAddress", &d.Mac},      {"manufacturer", &d.Fabricante}, {"model", &d.Modelo},
      {"deviceName", &d.Nombre},   {"appType", &d.TipoApp},         {"appVersion", &d.VersionApp},
      {"androidVersion", &d.VersionAndroid}};
  for (const auto& [nombre, valor] : campos) {
    // A value of exactly the limit passes; one more gives 400. The first field over it, in the
    // order above, is the one reported.
    if (valor->size() <= kLargoCampoDispositivo) continue;
    TEscritorJson j;
    j.IniciarObjeto().Clave(QStringLiteral("status")).Texto(QStringLiteral("error"))
        .Clave(QStringLiteral("message"))
        .Texto(QStringLiteral("El campo %1 supera los %2 caracteres").arg(QLatin1String(nombre)).arg(kLargoCampoDispositivo))
        .TerminarObjeto();
    r.status = 400;
    r.body = QString::fromUtf8(j.Resultado());
    return r;
  }

  try {
    // Both tables are read before anything is written, so a failed read changes neither.
    TMemTable lista, pendientes;
    Cargar(QStringLiteral("whitelist"), lista);
    Cargar(QStringLiteral("pending_devices"), pendientes);
    const qint64 ahora = MilisegundosDesde1970();
    QString error;
    const bool listado = lista.Locate(QStringLiteral("macAddress"), d.Mac);
    if (listado) {
      const QString estado = lista.FieldByName(QStringLiteral("status")).AsString();
      if (estado == QLatin1String("rejected")) {
        // A rejection writes nothing, not even last_seen; a null rejected_at is sent as 0.
        const TCampo rechazo = lista.FieldByName(QStringLiteral("rejected_at"));
        TEscritorJson j;
        j.IniciarObjeto().Clave(QStringLiteral("status")).Texto(QStringLiteral("rejected"))
            .Clave(QStringLiteral("message")).Texto(QStringLiteral("Device has been rejected and cannot register again"))
            .Clave(QStringLiteral("rejected_at")).Entero(rechazo.IsNull() ? 0 : rechazo.AsInteger()).TerminarObjeto();
        r.status = 403;
        r.body = QString::fromUtf8(j.Resultado());
        return r;
      }
      if (estado == QLatin1String("pending") || estado == QLatin1String("authorized")) {
        // The refresh leaves status, device_name and date_added as they were and does not touch
        // pending_devices.
        lista.Edit();
        Poner(lista, "last_seen", ahora);
        Poner(lista, "app_type", d.TipoApp);
        Poner(lista, "app_version", d.VersionApp);
        lista.Post();
        if (ActualizarInsertarRegistroLocal(QStringLiteral("whitelist"), QStringLiteral("macAddress"), lista, error)) {
          // The stored word "authorized" is answered as "approved".
          r.body = estado == QLatin1String("pending")
                       ? QStringLiteral("{\"status\": \"pending\", \"message\": \"Device authorization still pending\"}")
                       : QStringLiteral("{\"status\": \"approved\", \"message\": \"Device already authorized\"}");
          return r;
        }
        // A refresh that could not be stored goes on as a new registration.
      }
    }

    // A new device (or one in a state this route does not know) waits for a supervisor, also
    // where the shop does not show the approval bar: anyone can send any hardware address, so
    // registering alone never opens the shop's data.
    if (lista.Locate(QStringLiteral("macAddress"), d.Mac)) lista.Edit();
    else lista.Append();
    Poner(lista, "macAddress", d.Mac);
    Poner(lista, "device_name", d.Nombre);
    Poner(lista, "date_added", ahora);
    Poner(lista, "last_seen", ahora);
    Poner(lista, "app_type", d.TipoApp);
    Poner(lista, "app_version", d.VersionApp);
    Poner(lista, "status", QStringLiteral("pending"));
    // A reused row may hold an old rejection time; null clears it.
    Poner(lista, "rejected_at", QVariant());
    lista.Post();
    // If this store fails, the reply is sent before pending_devices is changed.
    if (!ActualizarInsertarRegistroLocal(QStringLiteral("whitelist"), QStringLiteral("macAddress"), lista, error))
      return {FalloAlGuardar(error), 500};
    if (pendientes.Locate(QStringLiteral("macAddress"), d.Mac)) pendientes.Edit();
    else pendientes.Append();
    Poner(pendientes, "macAddress", d.Mac);
    Poner(pendientes, "manufacturer", d.Fabricante);
    Poner(pendientes, "model", d.Modelo);
    Poner(pendientes, "device_name", d.Nombre);
    Poner(pendientes, "app_type", d.TipoApp);
    Poner(pendientes, "app_version", d.VersionApp);
    Poner(pendientes, "android_version", d.VersionAndroid);
    // A reused row starts over too, with first_seen at the present time and request_count at 1.
    Poner(pendientes, "first_seen", ahora);
    Poner(pendientes, "last_seen", ahora);
    Poner(pendientes, "request_count", 1);
    pendientes.Post();
    if (!ActualizarInsertarRegistroLocal(QStringLiteral("pending_devices"), QStringLiteral("macAddress"), pendientes, error))
      return {FalloAlGuardar(error), 500};
    r.body = QStringLiteral("{\"status\": \"pending\", \"message\": \"Device approval required\"}");
    return r;
  } catch (const std::exception& e) {
    // Failed reads thrown by Cargar arrive here as well, and get the same body as a failed store.
    return {FalloAlGuardar(MensajeDe(e)), 500};
  }
}
