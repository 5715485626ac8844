#pragma once
// The waiters' devices as the devices window decides over them: the entries of its three lists
// (associated, rejected and pending), built from the in-memory copies of whitelist and
// pending_devices, and the writes of the operator's decisions. The HTTP server files a device
// that asks to register in both tables, "pending" in whitelist; such a device is listed once, as
// pending, because only pending_devices fills that list.
//
// Every time stamp counts milliseconds since 1970-01-01 00:00 on the local clock
// (MilisegundosDesde1970).

#include <QString>

#include <vector>

class TDataSet;
class TMemTable;

// One list entry: a whitelist row, or a pending device as it would be filed.
class TWhitelist {
public:
  QString macAddress;
  QString device_name;
  qint64 date_added = 0;
  qint64 last_seen = 0;
  QString app_type;
  QString app_version;
  QString status;  // "authorized", "rejected" or "pending"
  qint64 rejected_at = 0;
};

// The list a whitelist status belongs in, by the exact text: any other status is listed nowhere.
enum class TListaDispositivos { Ninguna, Asociados, Rechazados };
TListaDispositivos ListaDeEstado(const QString& Estado);

// The entry of the dataset's current row.
TWhitelist EntradaDeWhitelist(TDataSet& Whitelist);
// A pending device's entry: date added from first_seen, status "pending", rejected-at 0; its name
// is device_name, or manufacturer + " " + model when device_name is empty.
TWhitelist EntradaPendiente(TDataSet& Pendientes);

struct TDispositivosListados {
  std::vector<TWhitelist> Asociados;
  std::vector<TWhitelist> Rechazados;
  std::vector<TWhitelist> Pendientes;
};
// The three lists from the two copies, each in the order its table was read.
TDispositivosListados ClasificarDispositivos(TMemTable& Whitelist, TMemTable& Pendientes);

// Rebuilds both copies from the database: the tables' columns, then every row. Raises
// (Excepcion) "Error al Cargar query desde FS: " + the reason when a table cannot be read.
void CargarTablasDispositivos(TMemTable& Whitelist, TMemTable& Pendientes);

// The operator's answer for a pending device: appends its row to the whitelist copy (MAC
// address, name, app type and version of the entry, date added and last seen now; authorised:
// "authorized" with rejected_at null, rejected: "rejected" with rejected_at now) and stores it
// keyed on macAddress, updating a row of that address or inserting one. The device's pending
// row is deleted only once the whitelist holds the decision, so a write that fails leaves the
// device pending. False with the reason in Error when the write or the delete failed. Never
// raises.
[[nodiscard]] bool ResolverPendiente(const TWhitelist& Pendiente, bool Autorizar, TMemTable& Whitelist, QString& Error);

// The deletions by MAC address, the address a quoted SQL text.
QString SentenciaBorrarDeWhitelist(const QString& Mac);
QString SentenciaBorrarDePendientes(const QString& Mac);
// Removes a device: from whitelist, and also from pending_devices when it was listed as pending.
// Both statements run whatever the first gave; false with the reasons in Error when one failed.
[[nodiscard]] bool EliminarDispositivo(const QString& Mac, bool Pendiente, QString& Error);
