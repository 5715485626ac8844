/*
 * Binds the shared person-list helpers and the generic row store to the riders' list. The list's
 * statement lets a failure reach the caller, while the code number and the store turn it into a
 * fallback or an error text.
 */
#include "orders/urepartidores.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_filas.h"
#include "data/ulistapersonas.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"

QString ConsultaListaDelivery(bool SoloActivos, const QString& Columna, const QString& Busqueda) {
  return ConsultaListaPersonas(kListaDelivery, SoloActivos, Columna, Busqueda);
}

QString SiguienteCodigoDelivery() {
  try {
    return SiguienteCodigoPersona(kListaDelivery);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("SiguienteCodigoDelivery: ") + MensajeDe(e));
  }
  // After a failure the caller gets the same "1" as with no riders; only the log tells the two
  // apart.
  return QStringLiteral("1");
}

bool GuardarDelivery(TMemTable& Delivery, bool Nuevo, QString& Error) {
  try {
    if (Delivery.FindField(QStringLiteral("idSucursal"))) {
      Delivery.Edit();
      Delivery.FieldByName(QStringLiteral("idSucursal")).SetValue(idSucursal);
      Delivery.Post();
    }
    return Nuevo ? AgregarRegistroPorGancho(QStringLiteral("Delivery"), QStringLiteral("id"), Delivery, Error)
                 : ActualizarRegistro(QStringLiteral("Delivery"), QStringLiteral("id"), Delivery, Error);
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
  } catch (...) {
    Error = QStringLiteral("Error desconocido");
  }
  return false;
}
