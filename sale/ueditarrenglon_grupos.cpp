// The line editor's opening: the options and add-ons of the product read from the local
// database, the option groups with their bounds, headers and messages, the option and add-on rows
// with their starting quantities, and the changes of a row written into the line's own lists.
#include "sale/ueditarrenglon_estado.h"

#include "data/globales.h"
#include "data/globales_memoria.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
constexpr int kNulo = -99999999;  // a null bound of the option product

// Halves go away from zero, so 2.5 counts as 3. The rows and the group totals work in whole units,
// although the items hold a double.
int Redondeado(double v) { return static_cast<int>(std::llround(v)); }

bool MenorPorNombre(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }

// The first item of the list with that key and no deleted mark.
TProductoOpcional* Buscar(TListaOpcionales* lista, const QString& clave, bool incluirEliminados) {
  if (!lista) return nullptr;
  for (auto& item : *lista)
    if (item && item->id == clave && (incluirEliminados || !item->bEliminar)) return item.get();
  return nullptr;
}

// CantidadEditable is switched on just for the call to SetCantidad and then put back, so an item
// that is not editable can take the quantity and still keep its own flag.
void PonerCantidad(TProductoOpcional& item, double cantidad) {
  const bool antes = item.CantidadEditable;
  item.CantidadEditable = true;
  item.SetCantidad(cantidad);
  item.CantidadEditable = antes;
}

// Deleted instead of removed, with what hangs from it.
void MarcarEliminado(TProductoOpcional& item) {
  item.bEliminar = true;
  for (TListaOpcionales* hijos : {&item.Opcionales, &item.Adicionales}) {
    for (auto& h : *hijos) {
      MarcarEliminado(*h);
      h->Opcionales.clear();
      h->Adicionales.clear();
    }
  }
}

// A null bound becomes kNulo and not 0, because 0 is a real setting (no minimum, or no maximum)
// and Agrupar must tell it apart from a bound that was not set.
int Cota(TDataSet& filas, const QString& columna) {
  TCampo c = filas.FieldByName(columna);
  return c.IsNull() ? kNulo : static_cast<int>(c.AsInteger());
}

// Turns a failed read into an exception whose text names the list (que) and carries the database's
// error. Abrir does not catch it, so it reaches whoever opens the editor.
void LeerConsulta(const QString& sql, TMemTable& destino, const char* que) {
  QString error;
  if (!CargarQueryDesdeFS(sql, destino, &error))
    throw std::runtime_error((QStringLiteral("No se pueden leer los %1 del producto: ").arg(QLatin1String(que)) + error)
                                 .toStdString());
}
}  // namespace

// --- TGrupoOpcional -------------------------------------------------------------------------------

int TGrupoOpcional::Cantidad() const {
  int total = 0;
  for (const TProductoOpcional* o : Seleccionados) total += Redondeado(o->Cantidad());
  return total;
}

bool TGrupoOpcional::Valido() const {
  const int n = Cantidad();
  // With Minimo 1 and Maximo 2, a total of 0 or 3 is invalid and 1 or 2 is valid; with Maximo 0
  // only the minimum counts.
  return n >= Minimo && (Maximo == 0 || n <= Maximo);
}

// Applies the same bounds as Valido, the minimum first, so a group gets one message at a time. The
// bound picks singular or plural: Minimo 1 says "al menos 1 opción", Minimo 2 says "al menos 2
// opciones".
QString TGrupoOpcional::Mensaje() const {
  const int n = Cantidad();
  const QString nombre = QStringLiteral("\"") + Nombre + QStringLiteral("\"");
  if (n < Minimo)
    return Minimo == 1 ? QStringLiteral("Debe seleccionar al menos 1 opción en ") + nombre
                       : QStringLiteral("Debe seleccionar al menos %1 opciones en ").arg(Minimo) + nombre;
  if (Maximo > 0 && n > Maximo)
    return Maximo == 1 ? QStringLiteral("Solo puede seleccionar 1 opción en ") + nombre
                       : QStringLiteral("Solo puede seleccionar hasta %1 opciones en ").arg(Maximo) + nombre;
  return {};
}

QString TGrupoOpcional::Encabezado() const {
  // This case must come before the comparison of the bounds, or a minimum of 1 without a maximum
  // would read "máx: 0". The others follow in turn: 0 and 3 give "(mín: 0, máx: 3)", 2 and 2 give
  // "(seleccione 2)", and 0 and 0 leave the bare name.
  if (Maximo == 0 && Minimo != 0) return QStringLiteral("%1 (mínimo: %2)").arg(Nombre).arg(Minimo);
  if (Minimo != Maximo) return QStringLiteral("%1 (mín: %2, máx: %3)").arg(Nombre).arg(Minimo).arg(Maximo);
  if (Maximo != 0) return QStringLiteral("%1 (seleccione %2)").arg(Nombre).arg(Maximo);
  return Nombre;
}

// --- Opening --------------------------------------------------------------------------------------

static QString SqlExtendidos(const QString& idProducto, bool opciones) {
  return QStringLiteral(
             "SELECT PE.bActivo, PE.id, PE.idProducto, PE.idProductoExtendido, P.sNombre, P.iCantMinimaOpcionales, "
             "P.iCantMaximaOpcionales, coalesce(P.sAgruparPor, 'Opcionales') AS sAgruparPor, F.sFamilia, PE.rCantidad, "
             "P.sTipoProducto, ") +
         (opciones ? QStringLiteral("coalesce(F.iOrden, 999) AS iOrden, ") : QString()) +
         QStringLiteral("coalesce(P.bEsFraccionado, 'F') AS bEsFraccionado FROM Productos P, Productosextendido PE, "
                        "Familias F WHERE PE.idProductoExtendido = ") +
         QuotedStr(idProducto) + QStringLiteral(" AND P.id = PE.idProducto AND PE.sTipoExtendido = ") +
         QuotedStr(opciones ? QStringLiteral("O") : QStringLiteral("A")) +
         QStringLiteral(" AND PE.bActivo = 'T' AND P.DeletedOn IS NULL AND PE.DeletedOn IS NULL AND F.id = P.idFamilia "
                        "ORDER BY ") +
         (opciones ? QStringLiteral("iOrden, P.sNombre") : QStringLiteral("P.sNombre"));
}

QString TEstadoEditarRenglon::SqlOpcionales(const QString& idProducto) { return SqlExtendidos(idProducto, true); }
QString TEstadoEditarRenglon::SqlAdicionales(const QString& idProducto) { return SqlExtendidos(idProducto, false); }

QStringList TEstadoEditarRenglon::CargarComentariosRapidos() {
  TMemTable filas;
  QString error;
  if (!CargarQueryDesdeFS(
          QStringLiteral("SELECT * FROM COMENTARIOS WHERE DeletedON IS NULL ORDER BY sComentario"), filas, &error)) {
    // Quick comments are a convenience, so a failed read is logged and gives an empty list instead
    // of an exception, unlike the reads in Abrir.
    EscribirLogError(QStringLiteral("TfrmEditarRenglon: comentarios rápidos: ") + error);
    return {};
  }
  QStringList lista;
  for (filas.First(); !filas.Eof() && lista.size() < 8; filas.Next())
    lista << filas.FieldByName(QStringLiteral("sComentario")).AsString();
  return lista;
}

// Both queries are read before Preparar changes anything, so when either fails the groups and rows
// of the editor stay as they were.
void TEstadoEditarRenglon::Abrir() {
  TMemTable opciones, adicionales;
  LeerConsulta(SqlOpcionales(idProductoEditado), opciones, "opcionales");
  LeerConsulta(SqlAdicionales(idProductoEditado), adicionales, "adicionales");
  Preparar(opciones, adicionales);
}

// The order matters: Agrupar builds the groups that PrepararFilasOpcionales sorts and fills, the
// two buttons depend on what was found, and SeccionDeApertura reads those buttons. SeccionInicial
// is cleared last because the opening section is chosen from it.
void TEstadoEditarRenglon::Preparar(TDataSet& Opciones, TDataSet& Adicionales) {
  PrecioOriginal = Precio;
  Agrupar(Opciones);
  PrepararFilasOpcionales();
  PrepararFilasAdicionales(Adicionales);
  BotonVisible[int(TSeccionRenglon::srOpcionales)] = !m_grupos.empty();
  BotonVisible[int(TSeccionRenglon::srAdicionales)] = !m_adicionales.empty();
  SeccionDeApertura();
  SeccionInicial = 0;
}

void TEstadoEditarRenglon::SeccionDeApertura() {
  const auto visible = [this](TSeccionRenglon s) { return BotonVisible[int(s)]; };
  using S = TSeccionRenglon;
  S seccion;
  if (SeccionInicial >= 0 && SeccionInicial <= 5) {
    const S pedida = S(SeccionInicial);
    const S otra = pedida == S::srCantidad ? S::srPrecio : S::srCantidad;
    // A hidden section gives way to quantity, and hidden quantity gives way to price; the
    // substitute is taken without checking its own button.
    seccion = visible(pedida) ? pedida : otra;
  } else if (visible(S::srPrecio) && PreferirPrecio) {
    seccion = S::srPrecio;
  } else {
    seccion = visible(S::srCantidad) || !visible(S::srPrecio) ? S::srCantidad : S::srPrecio;
  }
  // A line just added opens where its choices are.
  if (SeccionInicial == 0 && !EditandoRenglon) {
    if (!m_grupos.empty()) seccion = S::srOpcionales;
    else if (!m_adicionales.empty()) seccion = S::srAdicionales;
  }
  CambiarSeccion(seccion);
}

void TEstadoEditarRenglon::Agrupar(TDataSet& Opciones) {
  // The groups hold plain pointers to the items owned by m_opciones, so both are emptied together;
  // a group kept from an earlier opening would point at destroyed items.
  m_grupos.clear();
  m_opciones.clear();
  if (!Opciones.Active() || Opciones.IsEmpty()) return;
  QStringList nombres;
  QHash<QString, std::vector<TProductoOpcional*>> agrupados;
  std::vector<TProductoOpcional*> sueltos;
  for (Opciones.First(); !Opciones.Eof(); Opciones.Next()) {
    const QString agrupar = Opciones.FieldByName(QStringLiteral("sAgruparPor")).AsString();
    auto item = std::make_unique<TProductoOpcional>(
        Opciones.FieldByName(QStringLiteral("sNombre")).AsString(), Opciones.FieldByName(QStringLiteral("id")).AsString(),
        Opciones.FieldByName(QStringLiteral("idProducto")).AsString(), 0,
        Opciones.FieldByName(QStringLiteral("sTipoProducto")).AsString(), QString(),
        Opciones.FieldByName(QStringLiteral("sFamilia")).AsString(), agrupar,
        static_cast<int>(Opciones.FieldByName(QStringLiteral("iOrden")).AsInteger()), 0);
    item->CantidadEditable = true;
    item->Minimo = Cota(Opciones, QStringLiteral("iCantMinimaOpcionales"));
    item->Maximo = Cota(Opciones, QStringLiteral("iCantMaximaOpcionales"));
    item->EsFraccionado = Opciones.FieldByName(QStringLiteral("bEsFraccionado")).AsString() == QLatin1String("T");
    // The pointer is taken before the move and stays good afterwards: moving the unique_ptr, or
    // growing m_opciones, does not move the item itself.
    TProductoOpcional* p = item.get();
    m_opciones.push_back(std::move(item));
    if (!agrupar.isEmpty() && agrupar != QLatin1String(kGrupoSinNombre)) {
      // QHash has no useful order, so nombres keeps the groups in the order they were first seen.
      // Names are compared with case here: "Bebidas" and "bebidas" make two groups.
      if (!nombres.contains(agrupar)) nombres << agrupar;
      agrupados[agrupar].push_back(p);
    } else {
      sueltos.push_back(p);
    }
  }
  const auto crear = [this](const QString& nombre, int minimo, int maximo, const QString& origen,
                            const std::vector<TProductoOpcional*>& items) {
    auto g = std::make_unique<TGrupoOpcional>();
    g->Nombre = nombre;
    g->Origen = origen;
    const int n = int(items.size());
    // A bound cannot ask for more than the group has: with 2 options, a minimum of 3 and a maximum
    // of 5 both become 2. A maximum of 0 stays 0, meaning none.
    g->Minimo = std::min(minimo, n);
    g->Maximo = maximo > n ? n : maximo;
    g->Opciones = items;
    for (TProductoOpcional* o : items) o->SetGrupo(g.get());
    m_grupos.push_back(std::move(g));
  };
  for (const QString& nombre : nombres) {
    const std::vector<TProductoOpcional*>& items = agrupados[nombre];
    // The first option in query order decides the bounds for its whole group, so this has to run
    // before the rows are sorted by name. Each bound falls back to the parent product's on its
    // own: a first option with minimum 1 and a null maximum gives 1 and MaximoOpcionales. Origen
    // follows the minimum alone.
    const TProductoOpcional* primero = items.front();
    const bool configurado = primero->Minimo >= 0 && primero->Minimo != kNulo;
    const int minimo = configurado ? primero->Minimo : MinimoOpcionales;
    const int maximo = primero->Maximo >= 0 && primero->Maximo != kNulo ? primero->Maximo : MaximoOpcionales;
    crear(nombre, minimo, maximo,
          configurado ? QStringLiteral("configurado en opcionales") : QStringLiteral("heredado del padre"), items);
  }
  // Options without a group name share one group under the parent product's bounds; their own
  // Minimo and Maximo are not looked at.
  if (!sueltos.empty())
    crear(QString::fromLatin1(kGrupoSinNombre), MinimoOpcionales, MaximoOpcionales, QStringLiteral("heredado del padre"),
          sueltos);
}

void TEstadoEditarRenglon::PrepararFilasOpcionales() {
  std::stable_sort(m_grupos.begin(), m_grupos.end(),
                   [](const auto& a, const auto& b) { return MenorPorNombre(a->Nombre, b->Nombre); });
  for (auto& g : m_grupos) {
    std::stable_sort(g->Opciones.begin(), g->Opciones.end(),
                     [](const TProductoOpcional* a, const TProductoOpcional* b) { return MenorPorNombre(a->Nombre, b->Nombre); });
    g->Seleccionados.clear();
    for (TProductoOpcional* o : g->Opciones) {
      // An option marked deleted in the line's list counts as not chosen, so its row starts at 0.
      // The list is only read here; CambiarOpcion is what writes to it.
      const TProductoOpcional* elegido = Buscar(OpcionesElegidas, o->id, false);
      // A chosen option shows at least 1: a stored 0.4 rounds to 0 and is raised to 1, since 0
      // would make it look unchosen.
      PonerCantidad(*o, elegido ? std::max(1, Redondeado(elegido->Cantidad())) : 0);
      o->SetSeleccionado(elegido != nullptr);
      if (elegido) g->Seleccionados.push_back(o);
    }
  }
}

void TEstadoEditarRenglon::PrepararFilasAdicionales(TDataSet& Adicionales) {
  m_adicionales.clear();
  if (!Adicionales.Active() || Adicionales.IsEmpty()) return;
  for (Adicionales.First(); !Adicionales.Eof(); Adicionales.Next()) {
    // Here the item's id is the add-on's product id, while an option's id is that of its
    // Productosextendido row. ReconstruirAdicionales relies on this when it looks the id up in
    // Productos and compares it with the idProducto of the sale's lines.
    auto item = std::make_unique<TProductoOpcional>(
        Adicionales.FieldByName(QStringLiteral("sNombre")).AsString(),
        Adicionales.FieldByName(QStringLiteral("idProducto")).AsString(),
        Adicionales.FieldByName(QStringLiteral("idProductoExtendido")).AsString(), 0,
        Adicionales.FieldByName(QStringLiteral("sTipoProducto")).AsString(), QString(),
        Adicionales.FieldByName(QStringLiteral("sFamilia")).AsString(), QString(), 0, 0);
    item->CantidadEditable = true;
    item->EsFraccionado = Adicionales.FieldByName(QStringLiteral("bEsFraccionado")).AsString() == QLatin1String("T");
    const TProductoOpcional* elegido = Buscar(AdicionalesElegidos, item->id, false);
    PonerCantidad(*item, elegido ? std::max(1, Redondeado(elegido->Cantidad())) : 0);
    m_adicionales.push_back(std::move(item));
  }
  std::stable_sort(m_adicionales.begin(), m_adicionales.end(),
                   [](const auto& a, const auto& b) { return MenorPorNombre(a->Nombre, b->Nombre); });
}

// --- Changes of a row -----------------------------------------------------------------------------

// The chosen list takes the row's quantity: deleted at 0, revived or appended above it.
static void EscribirElegido(TListaOpcionales* lista, const TProductoOpcional& fila, int cantidad) {
  if (!lista) return;
  // Deleted items are searched too, so an option taken down to 0 and put back revives its old item
  // instead of adding a second one with the same id.
  TProductoOpcional* elegido = Buscar(lista, fila.id, true);
  if (cantidad == 0) {
    if (elegido) MarcarEliminado(*elegido);
    return;
  }
  if (elegido) {
    elegido->bEliminar = false;
    elegido->Tocado = true;
    PonerCantidad(*elegido, cantidad);
    return;
  }
  // The new item is a separate object owned by the line's list. The row stays with the editor, so
  // later changes have to come through here again.
  auto nuevo = std::make_unique<TProductoOpcional>(fila.Nombre, fila.id, fila.idProductoExtendido, cantidad, fila.Tipo,
                                                   fila.Referencia, fila.Familia, fila.AgruparPor, fila.Orden, fila.Orden2);
  nuevo->EsFraccionado = fila.EsFraccionado;
  nuevo->Minimo = fila.Minimo;
  nuevo->Maximo = fila.Maximo;
  nuevo->Tocado = true;
  lista->push_back(std::move(nuevo));
}

void TEstadoEditarRenglon::CambiarOpcion(TGrupoOpcional& Grupo, TProductoOpcional& Opcion, int Delta) {
  // A full group stops only increases: at 2 of 2, "+" does nothing and "-" goes down to 1. The
  // test looks at the total before the change, so it holds the maximum for steps of one.
  if (Delta > 0 && Grupo.Lleno()) return;
  const int antes = Redondeado(Opcion.Cantidad());
  const int cantidad = std::max(0, antes + Delta);
  // Pressing "-" at 0 ends here, leaving the row unmarked and the chosen list as it was.
  if (cantidad == antes) return;
  PonerCantidad(Opcion, cantidad);
  Opcion.Tocado = true;
  // Seleccionados holds the options above 0, each once, found by address; Cantidad, Lleno and
  // Valido are all worked out from it.
  auto& sel = Grupo.Seleccionados;
  const auto esta = std::find(sel.begin(), sel.end(), &Opcion);
  if (cantidad == 0) {
    if (esta != sel.end()) sel.erase(esta);
    Opcion.SetSeleccionado(false);
  } else {
    if (esta == sel.end()) sel.push_back(&Opcion);
    Opcion.SetSeleccionado(true);
  }
  EscribirElegido(OpcionesElegidas, Opcion, cantidad);
}

// Works like CambiarOpcion but without a group, so there is no maximum to stop an increase and no
// selection to keep.
void TEstadoEditarRenglon::CambiarAdicional(TProductoOpcional& Adicional, int Delta) {
  const int antes = Redondeado(Adicional.Cantidad());
  const int cantidad = std::max(0, antes + Delta);
  if (cantidad == antes) return;
  PonerCantidad(Adicional, cantidad);
  Adicional.Tocado = true;
  EscribirElegido(AdicionalesElegidos, Adicional, cantidad);
}

bool TEstadoEditarRenglon::GruposValidos() const {
  // A product without options has no groups and counts as valid.
  return std::all_of(m_grupos.begin(), m_grupos.end(), [](const auto& g) { return g->Valido(); });
}

QStringList TEstadoEditarRenglon::ErroresGrupos() const {
  QStringList lineas;
  for (const auto& g : m_grupos)
    if (!g->Valido()) lineas << QStringLiteral("• ") + g->Mensaje();
  return lineas;
}

QString TEstadoEditarRenglon::TextoOpcionalesIncompletos() const {
  return QStringLiteral("Por favor corrija lo siguiente:\n\n") + ErroresGrupos().join(QLatin1Char('\n'));
}
