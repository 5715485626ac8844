/*
 * Loads the items of the quick-access panel from the local database and decides, without any
 * widget, which cells the panel shows and in what order. GetNavigationButtons runs the queries and
 * turns their rows into items owned by the lists. ArmarCeldasAccesoRapido and
 * FiltrarProductosPorFamilia then hand out raw pointers into those lists, so their results must be
 * dropped and asked for again after each reload. Settings are read in GetNavigationButtons and
 * DeConfiguracion, and reach the other functions as arguments. CantidadDesdeTextoPanel stands
 * apart as plain arithmetic on the typed text.
 */
#include "app/umain_paneles_accesos.h"

#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "settings/variables_configuracion.h"

#include <QLocale>
#include <cmath>

namespace {
// Favourites sort ahead of the rest because 'T' is above 'F'. Their iCanVentas is the same
// constant in every row, so among themselves they fall back to the caption order, while the others
// rank by real sales.
const QString kOrden = QStringLiteral(" order BY bFavorito DESC, iCanVentas DESC, ifNull(NULLIF(sPLUText, ''),sNombre) ASC ");

// Turns a failed load into an exception, so the callers can walk the table without checking a
// result.
void Consultar(const QString& Sql, TMemTable& Destino) {
  QString error;
  if (!CargarQueryDesdeFS(Sql, Destino, &error)) throw Excepcion(QStringLiteral("Error al Cargar query desde FS: ") + error);
}

// A column the query did not return reads as an empty text instead of failing, so one reader
// serves queries with different columns.
QString Texto(TMemTable& t, const char* Campo) {
  auto c = t.FindField(QString::fromLatin1(Campo));
  return c ? c->AsString() : QString();
}

// An absent column counts as 0.
int Entero(TMemTable& t, const char* Campo) {
  auto c = t.FindField(QString::fromLatin1(Campo));
  return c ? int(c->AsInteger()) : 0;
}

// Tolerates blanks and lower case: " t " is a favourite, while an empty value or any other letter
// is not.
bool EsFavorito(TMemTable& t) { return Texto(t, "bFavorito").trimmed().toUpper() == QLatin1String("T"); }
}  // namespace

// The two halves split the products into favourites and the rest, so no product comes twice out of
// the UNION ALL. A product without sPLUText is captioned with its sNombre.
QString SqlProductosAccesoRapido(const QString& FiltroFamilia, bool SinPrecioCero, int CantidadFavoritos) {
  const QString c = SinPrecioCero ? QStringLiteral(" AND rPrecioU <> 0 ") : QString();
  const bool porFamilia = !FiltroFamilia.isEmpty() && FiltroFamilia != QLatin1String("TODAS");
  // The family condition, like the price one, goes into both halves, since each SELECT has its own
  // WHERE; left out of one, that half would bring in other families.
  const QString familia = porFamilia ? QStringLiteral(" AND idFamilia = ") + QuotedStr(FiltroFamilia) : QString();
  QString sql =
      QStringLiteral("SELECT id, ifNull(NULLIF(sPLUText, ''),sNombre) as sPLUText,idFamilia, sNombre, bFavorito, "
                     "sTipoProducto, 99999999 as iCanVentas, IFNULL(sUrlImage1, '') as URLImagen from  productos where "
                     "bActivo='T' AND bFavorito = 'T' AND sTipoProducto <> 'I' AND sTipoProducto <> 'U' AND DeletedOn IS NULL") +
      familia + c + QStringLiteral(" UNION ALL \r\n") +
      QStringLiteral(" SELECT id, ifNull(NULLIF(sPLUText, ''),sNombre) as sPLUText,idFamilia, sNombre, bFavorito, "
                     "sTipoProducto,   ifNull(iCanVentas,0) as iCanVentas, IFNULL(sUrlImage1, '') as URLImagen from "
                     "productos where bActivo='T' AND IFNULL(bFavorito,'F') <> 'T' AND sTipoProducto <> 'I' AND "
                     "sTipoProducto <> 'U' AND DeletedOn IS NULL") +
      familia + c;
  // The limit covers the joined result, not each half: with CantidadFavoritos 30 and 12
  // favourites, the 12 come first and the 18 best sellers fill the rest. With more than 30
  // favourites, only favourites are returned.
  if (FiltroFamilia.isEmpty()) return sql + kOrden + QStringLiteral(" LIMIT ") + QString::number(CantidadFavoritos);
  if (!porFamilia) return sql + kOrden + QStringLiteral(" LIMIT 200");
  return sql + QStringLiteral(" order BY bFavorito DESC, iCanVentas DESC, ifNull(NULLIF(sPLUText, ''),sNombre) ASC LIMIT 200");
}

// Same shape as the product query, but for type 'U', which SqlProductosAccesoRapido leaves out, so
// a department never shows among the products.
QString SqlRubrosAccesoRapido() {
  return QStringLiteral(
             "SELECT id, ifNull(NULLIF(sPLUText, ''),sNombre) as sPLUText,idFamilia, sNombre, bFavorito, sTipoProducto, "
             "99999999 as iCanVentas, IFNULL(sUrlImage1, '') as URLImagen from  productos where bActivo='T' AND "
             "bFavorito = 'T' AND sTipoProducto = 'U' AND DeletedOn IS NULL  UNION ALL \r\n") +
         QStringLiteral(
             " SELECT id, ifNull(NULLIF(sPLUText, ''),sNombre) as sPLUText,idFamilia, sNombre, bFavorito, "
             "sTipoProducto,   ifNull(iCanVentas,0) as iCanVentas, IFNULL(sUrlImage1, '') as URLImagen from productos "
             "where bActivo='T' AND IFNULL(bFavorito,'F') <> 'T' AND sTipoProducto = 'U' AND DeletedOn IS NULL  order BY "
             "bFavorito DESC, iCanVentas DESC, ifNull(NULLIF(sPLUText, ''),sNombre) ASC LIMIT 1000");
}

QString SqlClientesAccesoRapido() {
  return QStringLiteral(
      "SELECT id, sRazonSocial as sPLUText, idTipoCliente, sRazonSocial as sNombre, bFavorito, 99999999 as iCanVentas "
      "from Clientes where bActivo='T'  AND bFavorito = 'T' AND DeletedOn IS NULL UNION ALL SELECT id, sRazonSocial as "
      "sPLUText, idTipoCliente, sRazonSocial as sNombre, bFavorito, ifnull(iCanVentas,0) as iCanVentas from Clientes "
      "where bActivo='T' AND bFavorito <> 'T' AND DeletedOn IS NULL order by bFavorito DESC, iCanVentas DESC, "
      "sRazonSocial asc LIMIT 1000");
}

// Families have no group of their own, so idTipo is selected as an empty text to give the rows the
// same shape as the other lists.
QString SqlFamiliasAccesoRapido() {
  return QStringLiteral(
      " SELECT id, sFamilia as sPLUText, '' as idTipo, sFamilia as sNombre, bFavorito, 99999999 as "
      "iCanVentas,IFNULL(sUrlImage1, '') as URLImagen from Familias where bActivo='T' AND bFavorito = 'T' AND DeletedOn "
      "IS NULL UNION ALL SELECT id, sFamilia as sPLUText, '' as idTipo, sFamilia as sNombre, bFavorito, iCanVentas, "
      "IFNULL(sUrlImage1, '') as URLImagen from Familias where bActivo='T' AND bFavorito <> 'T' AND DeletedOn IS NULL "
      "order by bFavorito DESC, iCanVentas DESC, sFamilia asc LIMIT 1000");
}

QString SqlTiposMovCajaAccesoRapido() {
  return QStringLiteral(
      "SELECT id, sTipoMovCaja, iSumaResta, iTipo FROM TiposMovCaja WHERE bActivo = 'T' and iTipo = 0 AND DeletedOn IS "
      "NULL ORDER BY sTipoMovCaja LIMIT 1000");
}

// Assigning a fresh TListasNavegacion destroys the items of the previous load, so every pointer
// taken from them (cells, filtered products, copied item lists) is invalid from here on. The lists
// are filled one after another; when a query throws, those after it are still empty.
void GetNavigationButtons(TListasNavegacion& L, const QString& FiltroFamilia) {
  // The lists are built again from nothing: a reload never keeps an item the database dropped.
  L = TListasNavegacion{};
  // The products, favourites and best sellers first, by the family filter.
  {
    TMemTable t;
    Consultar(SqlProductosAccesoRapido(FiltroFamilia, bNoVerProductosConPrecioCero, CantidadFavoritos), t);
    for (t.First(); !t.Eof(); t.Next())
      L.Productos.push_back(std::make_unique<TPanelItem>(Texto(t, "sPLUText"), Texto(t, "id"), Texto(t, "idFamilia"),
                                                         Texto(t, "sNombre"), Entero(t, "iCanVentas"), EsFavorito(t),
                                                         TPanelItem::kProducto, Texto(t, "URLImagen")));
  }
  // Departments are products of their own kind, sold by the amount typed.
  {
    TMemTable t;
    Consultar(SqlRubrosAccesoRapido(), t);
    for (t.First(); !t.Eof(); t.Next())
      if (Texto(t, "sTipoProducto") == QLatin1String("U"))
        L.Rubros.push_back(std::make_unique<TPanelItem>(Texto(t, "sPLUText"), Texto(t, "id"), Texto(t, "idFamilia"),
                                                        Texto(t, "sNombre"), Entero(t, "iCanVentas"), EsFavorito(t),
                                                        TPanelItem::kRubro, Texto(t, "URLImagen")));
  }
  {
    TMemTable t;
    Consultar(SqlClientesAccesoRapido(), t);
    for (t.First(); !t.Eof(); t.Next())
      L.Clientes.push_back(std::make_unique<TPanelItem>(Texto(t, "sPLUText"), Texto(t, "id"), Texto(t, "idTipoCliente"),
                                                        Texto(t, "sNombre"), Entero(t, "iCanVentas"), EsFavorito(t),
                                                        TPanelItem::kCliente, QString()));
  }
  {
    TMemTable t;
    Consultar(SqlFamiliasAccesoRapido(), t);
    for (t.First(); !t.Eof(); t.Next())
      L.Familias.push_back(std::make_unique<TPanelItem>(Texto(t, "sPLUText"), Texto(t, "id"), Texto(t, "idTipo"),
                                                        Texto(t, "sNombre"), Entero(t, "iCanVentas"), EsFavorito(t),
                                                        TPanelItem::kFamilia, Texto(t, "URLImagen")));
  }
  // The cash movement types, each an income or an expense by its sign.
  {
    TMemTable t;
    Consultar(SqlTiposMovCajaAccesoRapido(), t);
    for (t.First(); !t.Eof(); t.Next()) {
      // Only -1 makes an expense; every other value, 0 included, goes to the income list. The kind
      // of the item and the list it lands in come from this same flag, so they cannot disagree.
      const bool egreso = Entero(t, "iSumaResta") == -1;
      auto item = std::make_unique<TPanelItem>(Texto(t, "sTipoMovCaja"), Texto(t, "id"), Texto(t, "iTipo"),
                                               Texto(t, "sTipoMovCaja"), 99999999, false,
                                               egreso ? TPanelItem::kEgreso : TPanelItem::kIngreso, QString());
      (egreso ? L.Egresos : L.Ingresos).push_back(std::move(item));
    }
  }
}

TEntradasEspeciales TEntradasEspeciales::Crear() {
  // A fixed entry has no id and no group, which sets it apart from an item loaded from a row; its
  // caption serves as its name too.
  auto fija = [](const QString& Caption, int Tipo) {
    return std::make_unique<TPanelItem>(Caption, QString(), QString(), Caption, 0, true, Tipo, QString());
  };
  TEntradasEspeciales e;
  e.TodasLasFamilias = fija(QStringLiteral("Todas las\r\nFamilias"), TPanelItem::kFamilia);
  e.Egresos = fija(QStringLiteral("Egresos"), TPanelItem::kEgreso);
  e.Ingresos = fija(QStringLiteral("Ingresos"), TPanelItem::kIngreso);
  e.TodosLosRubros = fija(QStringLiteral("Todos los\r\nRubros"), TPanelItem::kRubro);
  e.TodosLosClientes = fija(QStringLiteral("Todos los\r\nClientes"), TPanelItem::kCliente);
  return e;
}

// Copies the settings at the moment of the call, so a change made later shows only in cells built
// from a new copy.
TOpcionesAccesoRapido TOpcionesAccesoRapido::DeConfiguracion() {
  TOpcionesAccesoRapido o;
  o.MostrarMovCajaRubros = PanelMostrarMovCajaRubros;
  o.SoloRubros = PanelMostrarSoloRubros;
  o.SoloCodigoDeBarras = BuscarSoloCodigoDeBarras;
  o.FilasClientes = PanelFilasClientes;
  o.FilasFamilias = PanelFilasFamilias;
  o.NoCambiarCliente = NoPermitirCambiarElClientePredeterminado;
  o.NoMostrarProductos = NoMostrarProductosEnPanel;
  return o;
}

// For buttons 92 wide, a width of 500 gives 5 and a width of 200 gives 3, as 200 / 92 is only 2. A
// button width of 0 or less also gives 3, which avoids the division by zero.
int ControlsPerLine(int Ancho, int AnchoBoton) { return qMax(3, AnchoBoton > 0 ? Ancho / AnchoBoton : 3); }

// The cells are laid out purely by position, so each leading block must add up to whole rows of N;
// a block one cell short would shift everything below it. The cells only borrow the items of L and
// E, which have to outlive them.
std::vector<TCeldaAccesoRapido> ArmarCeldasAccesoRapido(const TListasNavegacion& L, const TEntradasEspeciales& E, int N,
                                                        int& Vista, const TOpcionesAccesoRapido& O) {
  std::vector<TCeldaAccesoRapido> c;
  // A null item still adds a cell, with an empty caption, so the place in the row stays taken.
  auto entrada = [&](TPanelItem* item, int tag = 0, bool favorito = false) {
    TCeldaAccesoRapido k;
    k.Item = item;
    k.Caption = item ? item->Caption() : QString();
    k.Tag = tag;
    k.DibujarFavorito = favorito;
    c.push_back(k);
  };
  // Setting Vista is what makes the cell a view button; its caption is given apart because two of
  // these buttons share one item.
  auto vista = [&](TPanelItem* item, const QString& caption, int v, int tag = 0) {
    TCeldaAccesoRapido k;
    k.Item = item;
    k.Caption = caption;
    k.Vista = v;
    k.Tag = tag;
    c.push_back(k);
  };
  // Past the end of a list it gives null, so a short list fills its block with empty cells instead
  // of breaking the rows.
  auto de = [](const TListaItems& l, size_t i) { return i < l.size() ? l[i].get() : nullptr; };
  // The income and expense entries lead, with a row of departments, where the panel shows them;
  // barcode-only lookup stops there.
  if (O.MostrarMovCajaRubros && !O.SoloRubros) {
    entrada(E.Ingresos.get());
    entrada(E.Egresos.get());
    if (O.SoloCodigoDeBarras) return c;
    // The 3 stands for the two entries above and the button that closes the row. With N = 5 the
    // row is Ingresos, Egresos, two departments and the departments button; with N = 3 no
    // department fits.
    for (int i = 0; i < N - 3; ++i) entrada(de(L.Rubros, size_t(i)));
    vista(E.TodosLosRubros.get(), E.TodosLosRubros->Caption(), kVistaRubros);
  }
  // The customer rows, unless the customer cannot be changed.
  if (O.FilasClientes > 0 && !O.SoloRubros && !O.NoCambiarCliente) {
    // The last cell of the block is the view button: 2 rows of 5 give 9 customer cells and the
    // button.
    const int celdas = O.FilasClientes * N;
    for (int i = 0; i < celdas - 1; ++i) entrada(de(L.Clientes, size_t(i)));
    vista(E.TodosLosClientes.get(), E.TodosLosClientes->Caption(), kVistaClientes);
  }
  // The favourites and the family rows, unless the panel shows no products.
  const bool productos = !O.NoMostrarProductos && !O.SoloRubros;
  if (productos) {
    // This button and "Familias" below point at the same fixed entry and are told apart by their
    // Vista.
    vista(E.TodasLasFamilias.get(), QStringLiteral("Favoritos"), kVistaFavoritos, 3);
    if (O.FilasFamilias > 0) {
      // The 2 are the "Favoritos" and "Familias" buttons at both ends of the block: one row of 5
      // leaves 3 cells between them.
      const int celdas = O.FilasFamilias * N - 2;
      for (int i = 0; i < celdas; ++i) entrada(de(L.Familias, size_t(i + 1)));
      vista(E.TodasLasFamilias.get(), QStringLiteral("Familias"), kVistaFamilias);
    }
  }
  // The rest of the panel holds the chosen view's items.
  if (O.SoloRubros) Vista = kVistaRubros;
  // Vista is a reference, so when SoloRubros forces the departments the caller's view changes with
  // it. An unknown view adds nothing below the leading rows. The number given to entrada marks the
  // kind of item: 3 products, 1 customers, 0 families, 2 departments.
  switch (Vista) {
    case kVistaFavoritos:
      if (productos)
        for (const auto& i : L.Productos) entrada(i.get(), 3, true);
      break;
    case kVistaClientes:
      for (const auto& i : L.Clientes) entrada(i.get(), 1, true);
      break;
    case kVistaFamilias:
      if (!O.NoMostrarProductos)
        for (const auto& i : L.Familias) entrada(i.get(), 0, true);
      break;
    case kVistaRubros:
      for (const auto& i : L.Rubros) entrada(i.get(), 2, true);
      break;
    default:
      break;
  }
  return c;
}

std::vector<TPanelItem*> FiltrarProductosPorFamilia(const TListaItems& Productos, const QString& Familia,
                                                    int CantidadFavoritos) {
  std::vector<TPanelItem*> r;
  if (Familia == QLatin1String("FAVORITOS")) {
    for (const auto& i : Productos)
      if (i->Tipo() == TPanelItem::kProducto && i->Favorito) r.push_back(i.get());
    // Only non-favourites are counted, so the favourites never use up the quota: with 8 favourites
    // and CantidadFavoritos 20, up to 28 items come back. The test is for equality after adding,
    // so with 0 it never matches and every non-favourite follows.
    int tomados = 0;
    for (const auto& i : Productos) {
      if (i->Tipo() != TPanelItem::kProducto || i->Favorito) continue;
      r.push_back(i.get());
      if (++tomados == CantidadFavoritos) break;
    }
    return r;
  }
  for (const auto& i : Productos)
    if (i->Tipo() == TPanelItem::kProducto && (Familia == QLatin1String("TODAS") || i->Grupo() == Familia))
      r.push_back(i.get());
  return r;
}

// With a price of 250, "$1000,5" becomes 1000.5 / 250 = 4.002 for a fractional product and 4 for a
// whole one, where "$" is the symbol. Without the symbol and without UsarSubtotal, "3*" is simply
// 3 units.
Currency CantidadDesdeTextoPanel(const QString& Texto, Currency Precio, bool Fraccionado, const QString& Simbolo,
                                 bool UsarSubtotal) {
  QString t = Texto;
  // Noted before the symbol is removed, because its presence decides the branch below. The empty
  // check is needed since any text contains an empty one, which would turn every quantity into an
  // amount.
  const bool conSimbolo = !Simbolo.isEmpty() && t.contains(Simbolo);
  if (conSimbolo) t.remove(Simbolo);
  t.remove(QLatin1Char('*'));
  // A decimal comma or point, as typed, whatever the locale (where the point groups thousands, a
  // locale reading would take "1000,5" for 10005).
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  // The C locale reads the point as the decimal mark on any machine. A text with two points, such
  // as "1.000,50" after the replacement, is no number and takes the default.
  const auto leer = [](const QString& texto, double defecto) {
    bool ok = false;
    const double v = QLocale::c().toDouble(texto, &ok);
    return ok ? v : defecto;
  };
  if (conSimbolo || UsarSubtotal) {
    double precio = Precio.ADouble();
    // The default is the price itself, so a press with nothing typed gives price / price = 1 unit.
    const double importe = leer(t.trimmed(), precio);
    // Changed only after the amount was read, so the default above is still the real price. A
    // typed 50 on a price of 0 then gives 50 units, and an empty text gives 0.
    if (precio == 0) precio = 1;
    const double q = importe / precio;
    // An amount of 100 over a price of 30 gives 3.3333 or 3.
    return Fraccionado ? Currency::DesdeDouble(std::round(q * 10000.0) / 10000.0) : Currency::DesdeDouble(std::trunc(q));
  }
  // An empty text is no number either, so a plain press means one unit.
  return Currency::DesdeDouble(leer(t.trimmed(), 1));
}
