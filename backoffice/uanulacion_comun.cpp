/*
 * Answers questions about local tables and carries stock changes into the products held in memory.
 * Column checks rest on a shared list per table that is filled on first use, while field reads and
 * stock changes work on the table the caller passes.
 */
#include "backoffice/uanulacion_comun.h"

#include "data/globales.h"
#include "data/globales_estructuras.h"
#include "data/globales_utilidades.h"
#include "data/utabla.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"

bool TablaTieneColumna(const QString& Tabla, const QString& Columna) {
  TListaColumnas* lista = ListaColumnasDe(Tabla);
  if (!lista) return false;
  if (lista->Count() == 0) (void)CreaEstructuraEnStringList(Tabla);  // a failure is logged there
  return lista->Contiene(Columna.toLower());
}

QString TextoCampo(const TMemTable& Tabla, const char* Campo) {
  const int i = Tabla.IndiceCampo(QLatin1String(Campo));
  // The index is checked before the value is read, so an optional column gives an empty text.
  return i < 0 || !Tabla.Active() || Tabla.IsEmpty() ? QString() : Tabla.Valor(i).toString();
}

void MoverStockEnMemoria(TMemTable& Productos, const QMap<QString, Currency>& Cambios) {
  if (!EsperarDataSetListo(Productos) || !Productos.Active()) return;
  Productos.SetFiltered(false);
  Productos.SetFilter(QString());
  // Each product has its own try, so one failed row does not stop the others.
  for (auto it = Cambios.cbegin(); it != Cambios.cend(); ++it) {
    try {
      if (!Productos.Locate(QStringLiteral("id"), it.key())) continue;  // a product the window does not hold
      const QVariant antes = Productos.FieldByName(QStringLiteral("rStock")).AsVariant();
      const Currency stock = Currency::DesdeDouble(antes.toDouble(), TRedondeo::MitadLejosDeCero) + it.value();
      Productos.Edit();
      Productos.FieldByName(QStringLiteral("rStock")).SetValue(stock.ADouble());
      Productos.Post();
    } catch (const std::exception& e) {
      // A row left in edit would still be pending when the next product is located.
      if (Productos.State() != TEstadoDataSet::Navegando) Productos.Cancel();
      EscribirLogError(QStringLiteral("Error al mover el stock en memoria de ") + it.key() + QStringLiteral(": ") +
                       MensajeDe(e));
    }
  }
}
