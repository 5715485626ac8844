/*
 * Applies the product list's edits to in-memory tables and stores them row by row. For a bulk
 * change, a ticked row of the list is located by id in the products table, edited and posted
 * there, then handed to the storing hook; if that refuses, the old value is posted back, and if it
 * succeeds the list row is updated to match. Rows are stored one at a time, so those saved before
 * a refusal stay saved. Exceptions caught along the way end as text in the result or in the log.
 * The family functions follow the same edit, post and store order.
 */
#include "catalog/ulistproductos_cambios.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"

namespace {

const QString kSeleccionado = QStringLiteral("Seleccionado");
const QString kId = QStringLiteral("id");

QString TF(bool v) { return v ? QStringLiteral("T") : QStringLiteral("F"); }

// Looks at the current row, so callers move the table first. A table without the column counts as
// having nothing ticked.
bool Seleccionada(TMemTable& Lista) {
  const int i = Lista.IndiceCampo(kSeleccionado);
  return i >= 0 && Lista.Valor(i).toInt() == 1;
}

// Leaves a table browsing, whatever a failed step left open.
void Cancelar(TMemTable& t) {
  // This runs while another error is being handled, so a failure of Cancel itself goes to the log
  // instead of replacing the first reason.
  try {
    if (t.State() != TEstadoDataSet::Navegando) t.Cancel();
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Listado de Productos: ") + MensajeDe(e));
  }
}

// Works on the current row. A throw on the way can leave the table in edit state, which is why the
// error paths after it call Cancelar.
void Escribir(TMemTable& t, const QString& Campo, const QVariant& Valor) {
  t.Edit();
  t.FieldByName(Campo).SetValue(Valor);
  t.Post();
}

// The product's column and the list's column each option writes.
struct TColumnasOpcion {
  QString Producto, Lista;
};
TColumnasOpcion ColumnasDe(TOpcionCambioValores Opcion) {
  switch (Opcion) {
    case TOpcionCambioValores::Activo: return {QStringLiteral("bActivo"), QStringLiteral("Activo")};
    case TOpcionCambioValores::RG532923: return {QStringLiteral("brg532923"), QStringLiteral("RG 5329/23")};
    case TOpcionCambioValores::Familias: break;
  }
  // The empty list column tells CambiarValoresSeleccionados that there is no cell of the list to
  // update.
  return {QStringLiteral("idFamilia"), QString()};
}

// One product stored with the new value; false with the reason, the product as it was.
bool GuardarProducto(TMemTable& Productos, const QString& Columna, const QVariant& Valor, QString& Error) {
  if (Productos.IndiceCampo(Columna) < 0) {
    Error = QStringLiteral("La tabla de productos no tiene la columna ") + Columna;
    return false;
  }
  // Read before the edit: once the new value is posted, the old one survives only here.
  const QVariant antes = Productos.FieldByName(Columna).AsVariant();
  try {
    Escribir(Productos, Columna, Valor);
    // The false marks an existing row; GuardarFamilia passes Nueva in the same place.
    if (GuardarRegistroSincronizadoPorGancho(QStringLiteral("Productos"), kId, Productos, false, Error)) return true;
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
  }
  // The refused value leaves the in-memory product too: it keeps what the file keeps.
  Cancelar(Productos);
  // Escribir may already have posted the value when the store refuses it, so cancelling is not
  // enough and the old value needs a write of its own. If that fails too, it is only logged, and
  // Error keeps the reason for the refusal.
  try {
    Escribir(Productos, Columna, antes);
  } catch (const std::exception& e) {
    Cancelar(Productos);
    EscribirLog(QStringLiteral("Listado de Productos: ") + MensajeDe(e));
  }
  return false;
}

}  // namespace

bool EsPaisArgentina(const QString& Pais) { return Pais.trimmed().toLower() == QLatin1String("argentina"); }

bool OfrecerOpcionRG532923(const QString& Pais, bool ProductosConColumna) {
  return EsPaisArgentina(Pais) && ProductosConColumna;
}

// Activar has no effect on the family question. Activo with Activar false and 12 rows asks
// "¿Confirma INACTIVAR 12 Productos?".
QString PreguntaCambioValores(TOpcionCambioValores Opcion, bool Activar, int Cantidad) {
  const QString k = QString::number(Cantidad);
  const QString verbo = Activar ? QStringLiteral("ACTIVAR ") : QStringLiteral("INACTIVAR ");
  switch (Opcion) {
    case TOpcionCambioValores::Activo: return QStringLiteral("¿Confirma ") + verbo + k + QStringLiteral(" Productos?");
    case TOpcionCambioValores::RG532923:
      return QStringLiteral("¿Confirma ") + verbo + QStringLiteral("la RG 5329/23 en ") + k +
             QStringLiteral(" Productos?");
    case TOpcionCambioValores::Familias: break;
  }
  return QStringLiteral("¿Confirma cambiar la familia de ") + k + QStringLiteral(" productos?");
}

int ContarSeleccionados(TMemTable& Lista) {
  if (!Lista.Active() || Lista.IsEmpty()) return 0;
  // Counting moves the current row, so the position is kept and restored; a negative one means
  // there is no row to return to.
  const int fila = Lista.RecNo();
  int k = 0;
  for (int i = 0; i < Lista.RecordCount(); ++i) {
    Lista.MoverA(i);
    if (Seleccionada(Lista)) ++k;
  }
  if (fila >= 0) Lista.MoverA(fila);
  return k;
}

TResultadoCambioValores CambiarValoresSeleccionados(TMemTable& Lista, TMemTable& Productos, TOpcionCambioValores Opcion,
                                                    bool Activar, const QString& IdFamilia) {
  TResultadoCambioValores r;
  if (!Lista.Active() || Lista.IsEmpty()) return r;
  const bool familias = Opcion == TOpcionCambioValores::Familias;
  const TColumnasOpcion col = ColumnasDe(Opcion);
  const QVariant valor = familias ? QVariant(IdFamilia) : QVariant(TF(Activar));
  // Every product is reached, whatever the sale screen's search left filtered.
  if (Productos.Active()) {
    // The filter is dropped, not suspended: nothing here puts it back after the run.
    Productos.SetFiltered(false);
    Productos.SetFilter(QString());
  }
  for (int i = 0; i < Lista.RecordCount(); ++i) {
    Lista.MoverA(i);
    if (!Seleccionada(Lista)) continue;
    const QString nombre = Lista.FieldByName(QStringLiteral("Nombre")).AsString();
    QString error;
    bool ok = false;
    // Locate also makes the product the current row, and that is the row GuardarProducto edits.
    if (!Productos.Active() || !Productos.Locate(kId, Lista.FieldByName(kId).AsString()))
      error = QStringLiteral("No se encuentra el id del producto");
    else ok = GuardarProducto(Productos, col.Producto, valor, error);
    if (ok) {
      ++r.Cambiados;
      // The product is already stored and counted at this point, so a list without the column, or
      // a failed write to it, does not turn the row into a refusal.
      if (!col.Lista.isEmpty() && Lista.IndiceCampo(col.Lista) >= 0) {
        try {
          Escribir(Lista, col.Lista, valor);
        } catch (const std::exception& e) {
          Cancelar(Lista);
          EscribirLog(QStringLiteral("Listado de Productos: ") + MensajeDe(e));
        }
      }
      continue;
    }
    // With five rows ticked and the third refused, a flag change ends with Cambiados at 2 and
    // Error filled, while a family change ends with Cambiados at 4 and one line in NoCambiados.
    if (!familias) {
      r.Error = nombre + QStringLiteral(": ") + error;
      break;
    }
    r.NoCambiados << nombre + QStringLiteral(": ") + error;
  }
  Lista.First();
  return r;
}

// An empty result means there is nothing to report. A run fills Error or NoCambiados, not both, so
// the order of the tests hides nothing.
QString MensajeErrorCambioValores(const TResultadoCambioValores& Resultado) {
  if (!Resultado.Error.isEmpty()) return QStringLiteral("Error guardando el producto: \r\n") + Resultado.Error;
  if (Resultado.NoCambiados.isEmpty()) return QString();
  return QStringLiteral("No se cambió la familia de estos productos: \r\n") +
         Resultado.NoCambiados.join(QStringLiteral("\r\n"));
}

// --- Families ---------------------------------------------------------------------------------

bool CargarFamiliasActivas(TMemTable& Familias, QString& Error) {
  Familias.Close();
  // The IS NULL test is needed because NULL <> 'F' is not true in SQL and would drop families
  // without the flag.
  return CargarQueryDesdeFS(QStringLiteral("SELECT * FROM \"Familias\" WHERE (bActivo IS NULL OR bActivo <> 'F') AND "
                                           "DeletedOn IS NULL ORDER BY sFamilia"),
                            Familias, &Error);
}

bool CargarProveedoresActivos(TMemTable& Proveedores, QString& Error) {
  Proveedores.Close();
  // Unlike the families, a supplier without the flag is left out: the column must hold 'T'.
  return CargarQueryDesdeFS(
      QStringLiteral("SELECT * FROM \"Proveedores\" WHERE bActivo = 'T' AND DeletedOn IS NULL ORDER BY sRazonSocial"),
      Proveedores, &Error);
}

// Reading the value through its text lets a number and a string such as " 3 " both give 3; "5",
// "-1" and "x" give 0.
int ImpresoraInicialFamilia(const QVariant& iTag) {
  if (iTag.isNull()) return 0;
  bool ok = false;
  const int n = iTag.toString().trimmed().toInt(&ok);
  return ok && n >= 0 && n <= 4 ? n : 0;
}

void CompletarFamiliaVacia(TMemTable& Familias) {
  const struct {
    const char* Campo;
    const char* Valor;
  } vacias[] = {{"sFamilia", ""}, {"bFavorito", "F"}, {"bActivo", "T"}};
  for (const auto& v : vacias) {
    const QString campo = QLatin1String(v.Campo);
    // Columns the table lacks are skipped, and a value already present is kept, even an empty
    // text.
    if (Familias.IndiceCampo(campo) < 0 || !Familias.FieldByName(campo).IsNull()) continue;
    Escribir(Familias, campo, QString::fromLatin1(v.Valor));
  }
}

bool GuardarFamilia(TMemTable& Familias, bool Nueva, QString& Error) {
  // Cleared first so that the text of an earlier attempt does not outlive a successful one.
  Error.clear();
  try {
    // Whatever the dialog's box showed, a family is born active.
    if (Nueva) Escribir(Familias, QStringLiteral("bActivo"), QStringLiteral("T"));
    return GuardarRegistroSincronizadoPorGancho(QStringLiteral("Familias"), kId, Familias, Nueva, Error);
  } catch (const std::exception& e) {
    Cancelar(Familias);
    Error = MensajeDe(e);
  }
  return false;
}

QString MensajeErrorFamilia(const QString& Error) { return QStringLiteral("Error guardando la Familia: \r\n") + Error; }
