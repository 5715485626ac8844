#include "orders/urepartidores.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_filas.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"

#include <QHash>
#include <QStringList>

QString ConsultaListaDelivery(bool SoloActivos, const QString& Columna, const QString& Busqueda) {
  static const QHash<QString, QString> columnas = {
      {QStringLiteral("codigo"), QStringLiteral("CAST(sCodDelivery AS TEXT)")},
      {QStringLiteral("apellido"), QStringLiteral("sApellido")},
      {QStringLiteral("nombre"), QStringLiteral("sNombre")},
      {QStringLiteral("localidad"), QStringLiteral("sLocalidad")},
      {QStringLiteral("telefono"), QStringLiteral("sTelefono")},
      {QStringLiteral("email"), QStringLiteral("sEmail")},
      {QStringLiteral("activo"), QStringLiteral("bActivo")},
  };
  QStringList c;
  if (SoloActivos) c << QStringLiteral("bActivo = 'T'");
  if (!Busqueda.isEmpty())
    c << columnas.value(Columna.toLower(), QStringLiteral("sNombre")) + QStringLiteral(" LIKE ") +
             QuotedStr(QLatin1Char('%') + Busqueda + QLatin1Char('%'));
  c << QStringLiteral("DeletedOn IS NULL");
  return QStringLiteral(
             "SELECT id, CAST(sCodDelivery AS TEXT) AS Codigo, sApellido AS Apellido, sNombre AS Nombre, "
             "sLocalidad AS Localidad, sTelefono AS Telefono, sEmail AS Email, bActivo AS Activo FROM Delivery WHERE ") +
         c.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY sCodDelivery");
}

QString SiguienteCodigoDelivery() {
  QString valor;
  try {
    ObtenerValorTablaDesdeFS(QStringLiteral("max(Cast(sCodDelivery as integer))"), QStringLiteral("Delivery"), QString(), valor);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("SiguienteCodigoDelivery: ") + MensajeDe(e));
  }
  bool ok = false;
  const qlonglong n = valor.trimmed().toLongLong(&ok);
  return QString::number((ok ? n : 0) + 1);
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
