/*
 * Splits one table's order into accounts: the items are loaded as lists of entries, one list per
 * account, the entries are moved between lists, and the result is stored as one batch of
 * statements. Cargar fills ItemsMesa and the lists, and Mover changes only the lists. Guardar
 * compares ItemsMesa with a fresh read and then has ArmarLote derive the new rows from both.
 * Cargar must therefore have succeeded first, and ItemsMesa has to stay as loaded until the save.
 */
#include "orders/usepararcuenta_datos.h"

#include "data/currency.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_filas.h"
#include "data/globales_textos.h"
#include "data/utabla.h"
#include "orders/upedidos_interno.h"
#include "orders/upedidos_venta.h"
#include "sale/uventaencurso.h"
#include "settings/variables_configuracion.h"

#include <QHash>
#include <QMutexLocker>
#include <algorithm>
#include <cmath>
#include <map>

using namespace pedidos_interno;

namespace {

// A whole quantity above this stays one entry: a list of thousands of "1 X " lines helps nobody
// and a mistyped quantity must not exhaust the window.
constexpr double kMaximoUnidadesPorEntrada = 1000;

const QString kId = QStringLiteral("id");
const QString kCuenta = QStringLiteral("iCuenta");
const QString kCantidad = QStringLiteral("rCantidad");
const QString kNumLinea = QStringLiteral("idNumLinea");
const QString kImpreso = QStringLiteral("iCantidadImpreso");

QString DeLaMesa(int Mesa) { return QStringLiteral("idPedido=(Select id From Pedidos where iMesa=") + N(Mesa) + QLatin1Char(')'); }
QString SqlItems(int Mesa) { return QStringLiteral("Select * From PedidosItems where ") + DeLaMesa(Mesa); }

// The parts of one item: account -> quantity, ascending by account.
using TPartes = std::map<int, double>;

// id, quantity and line of every item, for telling whether the items changed since the load.
QStringList Huella(TDataSet& Items) {
  QStringList h;
  const int id = Items.IndiceCampo(kId), cant = Items.IndiceCampo(kCantidad), linea = Items.IndiceCampo(kNumLinea);
  for (int f = 0; f < Items.RecordCount(); ++f)
    h << Items.ValorEnFila(f, id).toString() + QLatin1Char('|') + QString::number(Items.ValorEnFila(f, cant).toDouble(), 'g', 15) +
             QLatin1Char('|') + Items.ValorEnFila(f, linea).toString();
  // The items are selected without an ORDER BY, so sorting keeps a mere difference in row order
  // from counting as a change.
  std::sort(h.begin(), h.end());
  return h;
}

// The money amounts of a line that follow its quantity; the unit values (rPrecioU, rCostoU) stay.
const char* const kImportesLinea[] = {"rNeto", "rDescuentos", "rImpuestos", "rTotal"};

}  // namespace

// The count and the vector are clamped alike, so account 1, where Cargar puts items without a
// valid account, exists even when 0 accounts are asked for.
TSeparacionCuenta::TSeparacionCuenta(int Mesa, int Cuentas)
    : NumeroDeMesa(Mesa), CantidadDeCuentas(std::max(1, Cuentas)), m_cuentas(size_t(std::max(1, Cuentas))) {}

bool TSeparacionCuenta::Cargar(QString& Error) {
  Error.clear();
  // A repeated load starts over; otherwise the entries would be added to the earlier ones and the
  // quantities would double on saving.
  Vaciar();
  try {
    CargarCopia(SqlItems(NumeroDeMesa), ItemsMesa);
    if (!CopiaTieneColumna(ItemsMesa, kCuenta)) {
      Error = QString::fromUtf8(kFaltaColumnaCuenta);
      return false;
    }
    for (ItemsMesa.First(); !ItemsMesa.Eof(); ItemsMesa.Next()) {
      const TCampo cuenta = ItemsMesa.FieldByName(kCuenta);
      int k = cuenta.IsNull() ? 1 : int(cuenta.AsInteger());
      // With three accounts, an item stored under account 5 is listed in account 1, and saving
      // then writes that 1 to its row.
      if (k < 1 || k > CantidadDeCuentas) k = 1;
      const double cantidad = ItemsMesa.FieldByName(kCantidad).AsFloat();
      const double precio = ItemsMesa.FieldByName(QStringLiteral("rPrecioU")).AsFloat();
      const QString nombre = ItemsMesa.FieldByName(QStringLiteral("sNombre")).AsString();
      const QString idProducto = ItemsMesa.FieldByName(QStringLiteral("idProducto")).AsString();
      const QString idItem = ItemsMesa.FieldByName(kId).AsString();
      TListaCuenta& lista = m_cuentas[size_t(k - 1)];
      // A quantity of 3 becomes three entries of 1 that can be moved separately, all with the same
      // idItem so that ArmarLote can add them up again. A quantity of 1.5, zero or a negative one
      // stays a single entry and moves as a whole.
      if (cantidad > 0 && cantidad <= kMaximoUnidadesPorEntrada && std::floor(cantidad) == cantidad) {
        for (int u = 0; u < int(cantidad); ++u)
          lista.push_back(std::make_unique<TProducto>(QStringLiteral("1 X ") + nombre, 1.0, precio, idProducto, idItem));
      } else {
        lista.push_back(std::make_unique<TProducto>(FormatearImporte(cantidad) + QStringLiteral(" X ") + nombre, cantidad,
                                                    precio, idProducto, idItem));
      }
    }
    ItemsMesa.First();
  } catch (const std::exception& e) {
    // Drops the entries made before the failure, so a half-loaded table is not shown or saved.
    Vaciar();
    Error = MensajeDe(e);
    return false;
  }
  return true;
}

const TListaCuenta& TSeparacionCuenta::Cuenta(int k) const {
  // An account out of range gives the empty member list, so the caller can iterate over the result
  // without a check.
  if (k < 1 || k > CantidadDeCuentas) return m_vacia;
  return m_cuentas[size_t(k - 1)];
}

bool TSeparacionCuenta::Mover(int Desde, int Indice, int Hacia) {
  if (Desde < 1 || Desde > CantidadDeCuentas || Hacia < 1 || Hacia > CantidadDeCuentas) return false;
  TListaCuenta& origen = m_cuentas[size_t(Desde - 1)];
  if (Indice < 0 || Indice >= int(origen.size())) return false;
  // The entry is taken out before erase destroys its slot. Later entries of the origin move down
  // one index, and the moved one goes to the end of the target; with Desde equal to Hacia it ends
  // up last in its own list.
  auto entrada = std::move(origen[size_t(Indice)]);
  origen.erase(origen.begin() + Indice);
  m_cuentas[size_t(Hacia - 1)].push_back(std::move(entrada));
  return true;
}

void TSeparacionCuenta::Vaciar() {
  // Only the inner lists are emptied; the outer vector keeps one slot per account, which the k - 1
  // indexing relies on.
  for (TListaCuenta& l : m_cuentas) l.clear();
}

namespace {

// The batch of the save over the items as loaded and the order's option rows as stored now.
TLoteSentencias ArmarLote(TMemTable& Items, const std::vector<TListaCuenta>& Cuentas, int Mesa) {
  // Adds the entries up again per item and account: of 3 units, two in account 1 and one in
  // account 2 give {1: 2, 2: 1}.
  QHash<QString, TPartes> partes;
  for (size_t k = 0; k < Cuentas.size(); ++k)
    for (const auto& e : Cuentas[k]) partes[e->IdItem][int(k) + 1] += e->Cantidad;

  TMemTable opciones;
  CargarCopia(QStringLiteral("Select * From PedidosStock where ") + DeLaMesa(Mesa), opciones);
  // The next free line number: past every line the order's items and option rows use.
  qint64 linea = 0;
  for (Items.First(); !Items.Eof(); Items.Next()) linea = std::max(linea, Items.FieldByName(kNumLinea).AsInteger());
  for (opciones.First(); !opciones.Eof(); opciones.Next()) linea = std::max(linea, opciones.FieldByName(kNumLinea).AsInteger());

  const bool conImpreso = CopiaTieneColumna(Items, kImpreso);
  const QString prefijoItem = QStringLiteral("No se puede Agregar PedidoItem: ");
  const QString prefijoOpcion = QStringLiteral("No se puede Agregar Opcional PedidoStock: ");
  TLoteSentencias lote;
  for (int f = 0; f < Items.RecordCount(); ++f) {
    Items.MoverA(f);
    const QString idItem = Items.FieldByName(kId).AsString();
    const auto it = partes.constFind(idItem);
    if (it == partes.constEnd() || it->empty()) continue;  // not among the entries: left as stored
    const TPartes& p = *it;
    TMemTable fila;
    CopiaDeFila(Items, f, fila);
    if (p.size() == 1) {
      const int k = p.begin()->first;
      const TCampo actual = fila.FieldByName(kCuenta);
      // An item already stored under its only account adds no statement. A null account is not
      // taken as equal to 1, although Cargar lists it there, so saving writes the 1.
      if (!actual.IsNull() && actual.AsInteger() == k) continue;
      fila.Edit();
      fila.FieldByName(kCuenta).SetValue(k);
      fila.Post();
      lote.AgregarRegistro(QStringLiteral("PedidosItems"), kId, fila, prefijoItem);
      continue;
    }
    // A split item: the lowest account keeps the row, the others are new items.
    const double total = fila.FieldByName(kCantidad).AsFloat();
    double impresoLibre = conImpreso ? fila.FieldByName(kImpreso).AsFloat() : 0;
    const QString bImpreso = fila.FieldByName(QStringLiteral("bImpreso")).AsString();
    const qint64 lineaOrigen = fila.FieldByName(kNumLinea).AsInteger();
    std::vector<Currency> restos;
    for (const char* c : kImportesLinea) restos.push_back(Currency::DesdeDouble(fila.FieldByName(QString::fromLatin1(c)).AsFloat()));
    // Shares are computed from these untouched amounts, while restos shrinks with each new row and
    // ends up as the base row's part.
    const std::vector<Currency> importes = restos;
    // Hands out the printed units in account order. With 2 of 3 units printed and a split of 1 and
    // 2, the base row gets 1 and the new row gets min(1, 2) = 1. A part that receives none is
    // marked as not printed.
    auto repartirImpreso = [&](TMemTable& t, double cantidad) {
      if (!conImpreso) return;
      const double parte = std::min(impresoLibre, cantidad);
      impresoLibre -= parte;
      t.FieldByName(kImpreso).SetValue(parte);
      t.FieldByName(QStringLiteral("bImpreso")).SetValue(parte > 0 ? bImpreso : QStringLiteral("F"));
    };
    // TPartes is ordered by key, so its first element is the lowest account.
    const int cuentaBase = p.begin()->first;
    fila.Edit();
    fila.FieldByName(kCuenta).SetValue(cuentaBase);
    fila.FieldByName(kCantidad).SetValue(p.begin()->second);
    repartirImpreso(fila, p.begin()->second);
    fila.Post();
    // The new rows wait here because the base row goes into the batch first, and its amounts are
    // known only after the loop.
    std::vector<std::unique_ptr<TMemTable>> nuevas;
    for (auto parte = std::next(p.begin()); parte != p.end(); ++parte) {
      auto nueva = std::make_unique<TMemTable>();
      CopiaDeFila(Items, f, *nueva);
      TMemTable& n = *nueva;
      n.Edit();
      n.FieldByName(kId).SetValue(CrearGUID());
      // The counter is shared by all split items of the batch, so no two new rows get the same
      // line number.
      n.FieldByName(kNumLinea).SetValue(++linea);
      n.FieldByName(kCuenta).SetValue(parte->first);
      n.FieldByName(kCantidad).SetValue(parte->second);
      for (size_t c = 0; c < std::size(kImportesLinea); ++c) {
        // A share is proportional to the quantity: an rNeto of 10 on 4 units split 1 and 3 gives
        // the new row 7.5 and leaves 2.5. The test avoids a division by zero.
        const Currency monto = total != 0 ? importes[c].Multiplicar(parte->second / total) : Currency();
        restos[c] -= monto;
        n.FieldByName(QString::fromLatin1(kImportesLinea[c])).SetValue(monto.ADouble());
      }
      repartirImpreso(n, parte->second);
      // A new row: not uploaded yet, never modified.
      for (const char* c : {"UpdatedOn", "sOperadorModificacion", "fModificacion"}) EscribirSi(n, QString::fromLatin1(c), QVariant());
      n.Post();
      nuevas.push_back(std::move(nueva));
    }
    // Second edit of the base row. It takes what the shares left over, so any rounding difference
    // lands here and the parts still add up to the original amount.
    fila.Edit();
    for (size_t c = 0; c < std::size(kImportesLinea); ++c)
      fila.FieldByName(QString::fromLatin1(kImportesLinea[c])).SetValue(restos[c].ADouble());
    fila.Post();
    lote.AgregarRegistro(QStringLiteral("PedidosItems"), kId, fila, prefijoItem);
    for (auto& n : nuevas) {
      lote.AgregarRegistro(QStringLiteral("PedidosItems"), kId, *n, prefijoItem);
      // The line's options, copied onto the new line.
      const qint64 lineaNueva = n->FieldByName(kNumLinea).AsInteger();
      for (int o = 0; o < opciones.RecordCount(); ++o) {
        // Option rows belong to an item through idNumLinea, so they are matched by the number from
        // before the split. The stored ones stay with the base row, and each new row gets copies
        // under its own number.
        if (opciones.ValorEnFila(o, opciones.IndiceCampo(kNumLinea)).toLongLong() != lineaOrigen) continue;
        TMemTable op;
        CopiaDeFila(opciones, o, op);
        op.Edit();
        op.FieldByName(kId).SetValue(CrearGUID());
        op.FieldByName(kNumLinea).SetValue(lineaNueva);
        for (const char* c : {"UpdatedOn", "sOperadorModificacion", "fModificacion"}) EscribirSi(op, QString::fromLatin1(c), QVariant());
        op.Post();
        lote.AgregarRegistro(QStringLiteral("PedidosStock"), kId, op, prefijoOpcion);
      }
    }
  }
  // The loops above moved the cursor of the caller's table; this puts it back on the first row.
  Items.First();
  return lote;
}

}  // namespace

// Builds the batch without running it or checking for changes. New rows get fresh ids on each
// call, so two calls on a split item give different texts.
QStringList TSeparacionCuenta::SentenciasGuardado() { return ArmarLote(ItemsMesa, m_cuentas, NumeroDeMesa).Sentencias(); }

bool TSeparacionCuenta::Guardar(TPedidosVenta& Pedidos, QString& Error) {
  Error.clear();
  // The global sound flag is off during the save and gets its earlier value back after the try
  // block, also when a caught exception ended it.
  const bool sonidos = UsarSonidos;
  UsarSonidos = false;
  bool ok = false;
  try {
    Pedidos.Venta.CuentaActual = 0;
    // Happens before the outcome is known; nothing here restores the sale if the save fails.
    Pedidos.Vista().LimpiarVenta(Pedidos.Venta);
    // Held over both the fresh read and the execution, so code that takes the same mutex cannot
    // change the items between the comparison and the write.
    QMutexLocker candado(&CriticalSectionPedidos);
    TMemTable ahora;
    CargarCopia(SqlItems(NumeroDeMesa), ahora);
    // On a difference nothing is written: the batch is derived from the loaded rows and would
    // overwrite the newer quantities.
    if (Huella(ahora) != Huella(ItemsMesa)) {
      Error = QStringLiteral("La mesa cambió mientras se separaba la cuenta. Vuelva a abrir la ventana.");
    } else {
      const TLoteSentencias lote = ArmarLote(ItemsMesa, m_cuentas, NumeroDeMesa);
      ok = lote.Ejecutar(QStringLiteral("PedidosItems"), Error);
    }
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
    ok = false;
  }
  UsarSonidos = sonidos;
  if (!ok) {
    Error = QStringLiteral("Error al separar la cuenta: ") + Error;
    EscribirLog(Error);
  }
  return ok;
}

bool PedidosItemsTieneCuenta() {
  TListaColumnas* lista = ListaColumnasDe(QStringLiteral("PedidosItems"));
  // Without a column list for the table the database is asked directly. An existing but empty list
  // is filled first, since it would otherwise answer false for a column that exists.
  if (!lista) return ExisteTablaCampo(QStringLiteral("PedidosItems"), kCuenta);
  if (lista->Count() == 0) (void)CreaEstructuraEnStringList(QStringLiteral("PedidosItems"));  // a failure is logged there
  return lista->Contiene(kCuenta.toLower());
}

int ContarItemsConCuenta(int Mesa) {
  // Counts item rows, not units: a line with quantity 3 counts once. Account 0 and null both count
  // as unassigned.
  return int(ObtenerValorTablaIntDesdeFS(QStringLiteral("count(iCuenta)"), QStringLiteral("PedidosItems"),
                                         QStringLiteral("idPedido=(Select id from Pedidos where iMesa=") + N(Mesa) +
                                             QStringLiteral(") AND iCuenta <> 0 and iCuenta IS NOT NULL")));
}

QList<std::optional<int>> CuentasDeMesa(int Mesa) {
  TMemTable t;
  CargarCopia(QStringLiteral("SELECT DISTINCT iCuenta as iCuenta FROM PedidosItems WHERE idPedido=(Select id from Pedidos where iMesa=") +
                  N(Mesa) + QStringLiteral(") ORDER BY iCuenta ASC"),
              t);
  QList<std::optional<int>> cuentas;
  for (t.First(); !t.Eof(); t.Next()) {
    const TCampo c = t.FieldByName(kCuenta);
    // Items without an account appear as one nullopt, so stored accounts null, 1, 1 and 2 give
    // three elements. Account 0 is kept as a value here, unlike in ContarItemsConCuenta.
    cuentas << (c.IsNull() ? std::nullopt : std::optional<int>(int(c.AsInteger())));
  }
  return cuentas;
}
