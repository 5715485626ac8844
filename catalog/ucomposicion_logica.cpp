/*
 * Keeps a product's component rows in step between the grid's table, the in-memory store and the
 * database. A search text is split into a quantity and a product filter; an addition or a change
 * then goes to the store first, next through the synchronised write, and is taken back from the
 * store when that write fails. The store's filter is lifted meanwhile, so lookups by id see every
 * row. Preparar has to set the edited product before rows are loaded or added, since both use its
 * id.
 */
#include "catalog/ucomposicion_logica.h"

#include "catalog/uventanaprincipalcatalogo.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_busqueda.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"

#include <cmath>
#include <vector>

namespace {

// The table as the local database and the cloud know it (the model's lookup ignores case).
const QString kTabla = QStringLiteral("Productosextendido");
const QString kClave = QStringLiteral("id");

// The store's filter off while its rows are located and appended, back as it was afterwards: a
// row hidden by someone's filter is still a row of the store.
class TSinFiltro {
public:
  // Only the switch is touched, not the filter's text, so putting it back needs no more than the
  // remembered flag.
  explicit TSinFiltro(TMemTable& t) : t_(t), filtrado_(t.Filtered()) {
    if (filtrado_) t_.SetFiltered(false);
  }
  // This runs on each way out of the scope, an exception's among them. An exception leaving a
  // destructor would end the program, hence the log entry instead.
  ~TSinFiltro() {
    if (!filtrado_) return;
    try {
      t_.SetFiltered(true);
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("Composición del producto: ") + MensajeDe(e));
    }
  }
  // A copy's destructor would switch the filter on again while the original still needs it off.
  TSinFiltro(const TSinFiltro&) = delete;
  TSinFiltro& operator=(const TSinFiltro&) = delete;

private:
  TMemTable& t_;
  bool filtrado_;
};

void MostrarError(const QString& Texto, const QString& Error) {
  MensajeModal(QStringLiteral("Error"), Texto + QStringLiteral("\r\n") + Error, TTipoMensaje::Error);
}

// Brings a quantity to a double whatever type it was read as, so that two of them compare as
// numbers. A null stays null: "no quantity" remains distinct from 0.
QVariant Cantidad(const QVariant& v) { return v.isNull() ? QVariant() : QVariant(v.toDouble()); }

}  // namespace

// In Productosextendido, idProductoExtendido is the product being composed and idProducto its
// component; swapping them would list the products that use it instead. The join also hides a row
// whose component product is missing or marked deleted, although the row itself is still stored.
QString SentenciaProductosExtendidos(const QString& idProducto, const QString& Tipo) {
  return QStringLiteral(
             "Select PE.bActivo as bActivo, PE.id as id, PE.idProducto as idProducto, P.sNombre as sNombre, "
             "PE.rCantidad as rCantidad from Productos P, Productosextendido PE where PE.idProductoExtendido = ") +
         QuotedStr(idProducto) + QStringLiteral(" AND P.id = PE.idProducto AND sTipoExtendido = ") + QuotedStr(Tipo) +
         QStringLiteral(" AND PE.DeletedOn IS NULL AND P.DeletedOn IS NULL");
}

QString MensajeErrorAltaComposicion(const QString& Tipo) {
  if (Tipo == QLatin1String("O")) return QStringLiteral("Error guardando el Insumo de Opcionales: ");
  if (Tipo == QLatin1String("A")) return QStringLiteral("Error guardando el Insumo de Adicionales: ");
  return QStringLiteral("Error guardando el Insumo de la Receta: ");
}

TTextoBusquedaComposicion PartirTextoBusquedaComposicion(const QString& Texto) {
  const qsizetype estrella = Texto.indexOf(QLatin1Char('*'));
  if (estrella < 0) return {1.0, Texto};
  // Either decimal point is taken under any locale: the grouping the locale would strip out of
  // "2,5" under a point-decimal locale (25) is never meant in a quantity.
  QString numero = Texto.left(estrella).trimmed();
  numero.replace(QLatin1Char(','), QLatin1Char('.'));
  const double cantidad = TextoAFloatDef(NormalizarSeparadorDecimal(numero), 0.0);
  // The default of 0 makes a text that is no number and a written zero take the same way out:
  // "abc*x" and "0*x" are both searched whole, star included, with quantity 1.
  if (cantidad == 0.0 || !std::isfinite(cantidad)) return {1.0, Texto};
  return {cantidad, Texto.mid(estrella + 1, 99)};
}

QString FiltroBusquedaComposicion(const QString& Texto) {
  const QString f = ArmarFiltroBusquedaProductos(Texto);
  // An empty filter has to stay empty: adding the condition would give an expression that begins
  // with AND, and Buscar recognises an empty search by it.
  if (f.isEmpty()) return f;
  // A product saved without a type is a plain product: a bare "<>" would leave it out with the
  // services, a null comparing to nothing.
  return f + QStringLiteral(" AND (sTipoProducto IS NULL OR sTipoProducto <> ") + QuotedStr(QStringLiteral("S")) +
         QStringLiteral(")");
}

// --- The search ---------------------------------------------------------------------------------

bool TBusquedaComposicion::Buscar(TMemTable& Productos, const QString& Texto) {
  const TTextoBusquedaComposicion t = PartirTextoBusquedaComposicion(Texto);
  Cantidad = t.Cantidad;
  // The quantity is already updated here even if the products are not ready. The selection is
  // cleared so that an earlier search's product cannot be added by mistake.
  if (!Productos.Active() || !EsperarDataSetListo(Productos)) {
    idSeleccionado.clear();
    return false;
  }
  const QString filtro = FiltroBusquedaComposicion(t.Texto);
  if (filtro.isEmpty()) {
    Productos.SetFiltered(false);
    idSeleccionado.clear();
    return false;
  }
  Productos.DisableControls();
  try {
    Productos.SetFilterCaseInsensitive(true);
    Productos.SetFilter(filtro);
    Productos.SetFiltered(true);
    Productos.First();
    idSeleccionado = Productos.IsEmpty() ? QString() : Productos.FieldByName(QStringLiteral("id")).AsString();
    if (!Productos.IsEmpty()) (void)Productos.Locate(QStringLiteral("sCodProducto"), t.Texto);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Búsqueda de la composición del producto: ") + MensajeDe(e));
    Productos.SetFiltered(false);
    idSeleccionado.clear();
  }
  // Placed after the catch so that the DisableControls above is matched after a caught failure as
  // well. In that case the result is still true, with the unfiltered products and nothing
  // selected.
  Productos.EnableControls();
  return true;
}

void TBusquedaComposicion::Reiniciar() {
  Cantidad = 1.0;
  idSeleccionado.clear();
}

// --- The rows -----------------------------------------------------------------------------------

TComposicionLogica::TComposicionLogica(const QString& Tipo) : m_tipo(Tipo) {
  // The order of these fields is a contract: CargarProductosExtendidos appends its rows by
  // position, not by name.
  Filas.AddFieldDef(QStringLiteral("bActivo"), TTipoCampo::Texto, 1);
  Filas.AddFieldDef(QStringLiteral("id"), TTipoCampo::Texto, 38);
  Filas.AddFieldDef(QStringLiteral("idProducto"), TTipoCampo::Texto, 38);
  Filas.AddFieldDef(QStringLiteral("sNombre"), TTipoCampo::Texto, 200);
  Filas.AddFieldDef(QStringLiteral("rCantidad"), TTipoCampo::Flotante);
  Filas.CreateTable();
  Filas.Open();
}

// The main window's table is looked up on each call, so a tab that began with its own copy moves
// to the shared table once that exists. The own copy is filled once and reused while it stays
// open.
TMemTable* TComposicionLogica::Almacen() {
  TMemTable* t = HayVentanaPrincipalCatalogo()
                     ? VentanaPrincipalCatalogo()->TablaEnMemoria(QStringLiteral("ProductosExtendido"))
                     : nullptr;
  try {
    if (!t) {
      if (!m_almacenPropio.Active()) {
        EscribirLog(QStringLiteral("Composición del producto: sin la tabla de la ventana principal, se lee la local"));
        CreaEstructuraEnDataSet(QStringLiteral("ProductosExtendido"), m_almacenPropio);
        CargarTablaEnMemoria(QStringLiteral("ProductosExtendido"), m_almacenPropio);
      }
      t = &m_almacenPropio;
    }
    if (!t->Active()) t->Open();
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Composición del producto: ") + MensajeDe(e));
    return nullptr;
  }
  return t;
}

bool TComposicionLogica::CargarProductosExtendidos(QString& Error) {
  Error.clear();
  Filas.DisableControls();
  Filas.EmptyTable();
  bool ok = true;
  // Without an edited product the result is an empty tab and success, not an error.
  if (!m_idProducto.isEmpty()) {
    TMemTable leidas;
    ok = CargarQueryDesdeFS(SentenciaProductosExtendidos(m_idProducto, m_tipo), leidas, &Error);
    if (ok) {
      try {
        // Same order as the columns of Filas; index 4, normalised below, is rCantidad.
        const QString campos[] = {QStringLiteral("bActivo"), QStringLiteral("id"), QStringLiteral("idProducto"),
                                  QStringLiteral("sNombre"), QStringLiteral("rCantidad")};
        for (leidas.First(); !leidas.Eof(); leidas.Next()) {
          std::vector<QVariant> fila;
          for (const QString& c : campos) fila.push_back(leidas.FieldByName(c).AsVariant());
          fila[4] = Cantidad(fila[4]);
          Filas.AgregarFila(std::move(fila));
        }
      } catch (const std::exception& e) {
        Error = MensajeDe(e);
        // Rows copied before the failure are removed, so the operator never sees part of a
        // composition as if it were all of it.
        Filas.EmptyTable();
        ok = false;
      }
    }
  }
  if (!Filas.IsEmpty()) Filas.First();
  Filas.EnableControls();
  return ok;
}

TComposicionLogica::TAlta TComposicionLogica::AgregarProductoExtendido(const QString& idComponente,
                                                                       const QString& Nombre, double Cantidad) {
  // The duplicate check reads the grid's rows, this session's additions among them.
  const int columna = Filas.IndiceCampo(QStringLiteral("idProducto"));
  // Unticked rows count as well, and so do rows whose write was refused, because they stay in the
  // grid.
  for (int i = 0; i < Filas.RecordCount(); ++i)
    if (Filas.ValorEnFila(i, columna).toString() == idComponente) {
      MensajeModal(QStringLiteral("Aviso"), QStringLiteral("El insumo ya fue agregado anteriormente."),
                   TTipoMensaje::Advertencia);
      return TAlta::Duplicada;
    }

  QString id;
  QString error;
  bool guardado = false;
  TMemTable* almacen = Almacen();
  if (!almacen) {
    error = QStringLiteral("No está disponible la tabla de productos extendidos");
  } else {
    TSinFiltro sinFiltro(*almacen);
    try {
      // A new id is drawn until the store has no row with it. This relies on the filter being off:
      // a hidden row's id would look free.
      do {
        id = CrearGUID();
      } while (almacen->Locate(kClave, id));
      almacen->Append();
      almacen->FieldByName(kClave).SetAsString(id);
      almacen->FieldByName(QStringLiteral("idEmpresa")).SetAsString(idEmpresa);
      almacen->FieldByName(QStringLiteral("sTipoExtendido")).SetAsString(m_tipo);
      almacen->FieldByName(QStringLiteral("idProducto")).SetAsString(idComponente);
      almacen->FieldByName(QStringLiteral("rCantidad")).SetAsFloat(Cantidad);
      almacen->FieldByName(QStringLiteral("idProductoExtendido")).SetAsString(m_idProducto);
      almacen->FieldByName(QStringLiteral("bActivo")).SetAsString(QStringLiteral("T"));
      almacen->Post();
      // The write below receives the table and the name of the key field, not the id, so the
      // cursor is put on the new row first.
      if (!almacen->Locate(kClave, id)) throw Excepcion(QStringLiteral("No se encuentra el insumo agregado"));
      guardado = GuardarRegistroSincronizadoPorGancho(kTabla, kClave, *almacen, true, error);
    } catch (const std::exception& e) {
      error = MensajeDe(e);
      guardado = false;
    }
    // A row the database does not hold is no row of the store either (the sale screen reads it).
    if (!guardado) {
      try {
        // Two stages can have failed. A row still being inserted is cancelled; one already posted
        // is found by its id and deleted. The id is empty if no GUID was obtained, and then there
        // is nothing to look for.
        if (almacen->State() != TEstadoDataSet::Navegando) almacen->Cancel();
        if (!id.isEmpty() && almacen->Locate(kClave, id)) almacen->Delete();
      } catch (const std::exception& e) {
        EscribirLog(QStringLiteral("Composición del producto: ") + MensajeDe(e));
      }
    }
  }
  if (!guardado) MostrarError(MensajeErrorAltaComposicion(m_tipo), error);

  // The grid row is added whatever happened above. After a failure its id is empty or unknown to
  // the store, so GuardarCambioFila later answers SinFila for it.
  Filas.Append();
  Filas.FieldByName(QStringLiteral("bActivo")).SetAsString(QStringLiteral("T"));
  Filas.FieldByName(kClave).SetAsString(id);
  Filas.FieldByName(QStringLiteral("idProducto")).SetAsString(idComponente);
  Filas.FieldByName(QStringLiteral("sNombre")).SetAsString(Nombre);
  Filas.FieldByName(QStringLiteral("rCantidad")).SetAsFloat(Cantidad);
  Filas.Post();
  return guardado ? TAlta::Agregada : TAlta::NoGuardada;
}

TComposicionLogica::TCambio TComposicionLogica::GuardarCambioFila() {
  if (!Filas.Active() || Filas.IsEmpty() || Filas.RecNo() < 0) return TCambio::SinFila;
  const QString id = Filas.FieldByName(kClave).AsString();
  TMemTable* almacen = id.isEmpty() ? nullptr : Almacen();
  if (!almacen) return TCambio::SinFila;
  TSinFiltro sinFiltro(*almacen);
  if (!almacen->Locate(kClave, id)) return TCambio::SinFila;

  const QVariant cantidadFila = Cantidad(Filas.FieldByName(QStringLiteral("rCantidad")).AsVariant());
  const QString activoFila = Filas.FieldByName(QStringLiteral("bActivo")).AsString();
  // Both old values are read before the edit because they serve twice: to detect a change and to
  // undo it. They are kept as variants so that a null goes back as a null.
  const QVariant cantidadAntes = Cantidad(almacen->FieldByName(QStringLiteral("rCantidad")).AsVariant());
  const QVariant activoAntes = almacen->FieldByName(QStringLiteral("bActivo")).AsVariant();
  // A null in the grid is stored as 0 but compared as null: against a stored null nothing changed,
  // against a stored 0 the row is written again.
  const double cantidad = cantidadFila.isNull() ? 0.0 : cantidadFila.toDouble();
  // Exact: a quantity changed in its last decimal is a change.
  const bool mismaCantidad = cantidadFila.isNull() ? cantidadAntes.isNull()
                                                   : (!cantidadAntes.isNull() && cantidadAntes.toDouble() == cantidad);
  if (mismaCantidad && activoFila == activoAntes.toString()) return TCambio::SinCambios;

  QString error;
  bool guardado = false;
  try {
    almacen->Edit();
    almacen->FieldByName(QStringLiteral("rCantidad")).SetAsFloat(cantidad);
    almacen->FieldByName(QStringLiteral("bActivo")).SetAsString(activoFila);
    almacen->Post();
    guardado = GuardarRegistroSincronizadoPorGancho(kTabla, kClave, *almacen, false, error);
  } catch (const std::exception& e) {
    error = MensajeDe(e);
  }
  if (guardado) return TCambio::Guardado;

  // The refused change is undone on the screen and in the store: both show what is stored.
  try {
    // When the write is refused the store's row has usually been posted already, so Cancel alone
    // would not restore it. With 2 changed to 3, the store holds 3 at this point and a second edit
    // puts the 2 back, first here and then in the grid.
    if (almacen->State() != TEstadoDataSet::Navegando) almacen->Cancel();
    if (almacen->Locate(kClave, id)) {
      almacen->Edit();
      almacen->FieldByName(QStringLiteral("rCantidad")).SetValue(cantidadAntes);
      almacen->FieldByName(QStringLiteral("bActivo")).SetValue(activoAntes);
      almacen->Post();
    }
    if (Filas.State() != TEstadoDataSet::Navegando) Filas.Cancel();
    if (Filas.Locate(kClave, id)) {
      Filas.Edit();
      Filas.FieldByName(QStringLiteral("rCantidad")).SetValue(cantidadAntes);
      Filas.FieldByName(QStringLiteral("bActivo")).SetValue(activoAntes);
      Filas.Post();
    }
  } catch (const std::exception& e) {
    // A failed undo is only logged, so the operator still gets the message with the reason the
    // write was refused.
    EscribirLog(QStringLiteral("Composición del producto: ") + MensajeDe(e));
  }
  MostrarError(QStringLiteral("Error guardando el Insumo: "), error);
  return TCambio::NoGuardado;
}
