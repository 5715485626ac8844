// The clearing of the sale: its audit rows, the waiter of a table and the charge caption.
#include "sale/ulimpiarventa.h"

#include "platform/excepcion.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "sale/upedidositemseliminados.h"

#include <cmath>

int RegistrarVentaEliminada(TMemTable& Renglones, const QString& idMotivo, const QString& Vendedor, int Mesa) {
  int escritas = 0;
  try {
    if (!Renglones.Active() || Renglones.IsEmpty()) return 0;
    // Taken before First(), since the loop leaves the table past its last row.
    const int actual = Renglones.RecNo();
    Renglones.DisableControls();
    Renglones.First();
    while (!Renglones.Eof()) {
      const QString linea = Renglones.FieldByName(QStringLiteral("sNombre")).AsString();
      // A row that could not be written does not stop the loop; the remaining lines are still
      // recorded.
      if (RegistrarRenglonEliminado(idMotivo, Vendedor, Mesa, linea)) ++escritas;
      Renglones.Next();
    }
    if (actual >= 0) Renglones.MoverA(actual);
    Renglones.EnableControls();
  } catch (...) {
    // The exception ends here, and the rows counted before it are still returned.
    Renglones.EnableControls();
  }
  return escritas;
}

std::optional<QString> VendedorDeMesa(const QByteArray& Archivo, const QStringList& idVendedores, int Mesa) {
  TJsonDocumento doc;
  QString error;
  if (!JsonParsear(Archivo, doc, &error)) throw Excepcion(QStringLiteral("Archivo de asignación de mesas: ") + error);
  if (!doc.IsObject()) throw Excepcion(QStringLiteral("Archivo de asignación de mesas: no es un objeto"));
  bool asigna = false;
  for (auto m = doc.MemberBegin(); m != doc.MemberEnd(); ++m) {
    // Every member is checked before the search, so GetArray below meets arrays only; a wrong
    // member raises even when its waiter is not in idVendedores.
    if (!m->value.IsArray()) throw Excepcion(QStringLiteral("Archivo de asignación de mesas: se esperaba una lista de mesas"));
    if (!m->value.Empty()) asigna = true;
  }
  if (!asigna) return std::nullopt;
  // The order of idVendedores decides a shared table: with {"3": [1, 2], "5": [2]} and the waiters
  // 5, 3, table 2 goes to 5.
  for (const QString& id : idVendedores) {
    const TJsonValor* mesas = JsonMiembro(doc, id);
    if (!mesas) continue;
    // Entries that are not numbers are passed over without an error.
    for (const TJsonValor& v : mesas->GetArray())
      if (v.IsNumber() && std::llround(v.GetDouble()) == Mesa) return id;
  }
  return std::nullopt;
}

QString CaptionGrabar(bool HacerPedidosEnLAN) {
  return HacerPedidosEnLAN ? QStringLiteral("GUARDAR (F10)") : QStringLiteral("COBRAR (F10)");
}
