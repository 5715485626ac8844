// The customer display document: the sale on screen, the open orders, the active promotions,
// the settings of the display and the payment in progress, as one compact JSON text.

#include "printing/ucustomerdisplay.h"

#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "sale/uRengVentas.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QHash>
#include <QSet>
#include <charconv>

namespace {

// Builds the customer display's document by writing straight into one JSON writer, section by
// section, in the order the keys appear. GenerarJSON opens each object or array, hands the filling
// to a helper and closes it again, so a skipped section still leaves an empty array behind. The
// orders section is the heavy one: it loads three tables, indexes items and options by order,
// fetches the kitchen printer numbers in batches, and then writes order by order. Its caches and
// row indexes live for a single document, so nothing learned in one call carries over to the next.
constexpr qint64 kNoEncontradoCD = -99999999;

// The window's tables are read by row, never by moving their cursor: a moved cursor is a change
// their views act on (the sale's customer and seller, the product grid), and one that asks for
// the display again. A column read here is one the table must have.
QString Valor(TMemTable& t, int fila, const QString& columna) {
  // IndiceCampo reports a missing column as a negative index; turning that into an exception here
  // ends the whole document instead of writing an empty text.
  const int c = t.IndiceCampo(columna);
  if (c < 0) throw Excepcion(QStringLiteral("Campo no encontrado: ") + columna);
  return TextoDeValorCampo(t.ValorEnFila(fila, c));
}

// The first row of each id of a table, built once per document when first asked.
class TFilasPorId {
public:
  // Returns -1 for an unknown id. The table passed on the first call is the one indexed; later
  // calls ignore their table argument, so each table needs its own instance, and the stored row
  // numbers hold only while that table keeps its rows.
  int Fila(TMemTable& t, const QString& id) {
    if (!m_hecho) {
      // Set before the table is checked: a closed table, or one without an id column, leaves the
      // index empty and each later lookup returns -1 without trying again.
      m_hecho = true;
      const int c = t.Active() ? t.IndiceCampo(QStringLiteral("id")) : -1;
      if (c >= 0)
        for (int f = 0; f < t.RecordCount(); ++f) {
          const QString clave = t.ValorEnFila(f, c).toString();
          if (!m_filas.contains(clave)) m_filas.insert(clave, f);  // a repeated id: its first row
        }
    }
    return m_filas.value(id, -1);
  }

private:
  bool m_hecho = false;
  QHash<QString, int> m_filas;
};

// A column that may be missing: its text, empty when missing.
QString TextoOpcional(TDataSet& t, const QString& columna) {
  // Reads the table's current row, unlike Valor, so the caller must have positioned the table
  // first.
  const auto c = t.FindField(columna);
  return c ? c->AsString() : QString();
}

// A thin layer over the writer that pairs each key with its value. Clave returns the object itself
// so a nested array or object can be opened right after its key, as in
// Clave("items").w().IniciarArreglo(). Whoever opens one must also close it.
class TDocumentoCD {
public:
  explicit TDocumentoCD(TEscritorJson& w) : m_w(w) {}
  TDocumentoCD& Clave(const char* clave) {
    // Keys are decoded as Latin-1, so they should stay plain ASCII.
    m_w.Clave(QString::fromLatin1(clave));
    return *this;
  }
  // The number is formatted first and handed over as finished text, which is how each number
  // written through here keeps exactly four decimals.
  void Numero(const char* clave, double v) { Clave(clave).m_w.NumeroExacto(NumeroCuatroDecimales(v)); }
  void Texto(const char* clave, const QString& v) { Clave(clave).m_w.Texto(v); }
  void Booleano(const char* clave, bool v) { Clave(clave).m_w.Booleano(v); }
  TEscritorJson& w() { return m_w; }

private:
  // Held by reference: the writer must outlive this object, and GenerarJSON also writes to it
  // directly, so both share one nesting state.
  TEscritorJson& m_w;
};

// The kitchen printer numbers of a product, looked up once per product and document.
struct TComandasProducto {
  double Comanda = 0;
  // -1 stands for no second printer; a stored 0 is turned into -1 as well.
  double Comanda2 = -1;
};

// Slow path for one product, used when the batch preload left it unknown. The two lookups are
// guarded separately, so a failing second one does not lose the first number.
TComandasProducto BuscarComandas(const QString& idProducto) {
  TComandasProducto r;
  const QString Donde = QStringLiteral("id = ") + QuotedStr(idProducto);
  try {
    // With iTag 0 or not found, the family's iTag is taken: product 0 and family 3 give Comanda 3.
    // If the family has none either, the not-found value itself is passed on.
    qint64 Tag = ObtenerValorTablaIntDesdeFS(QStringLiteral("iTag"), QStringLiteral("Productos"), Donde);
    // A product without a printer of its own prints where its family prints.
    if (Tag == 0 || Tag == kNoEncontradoCD)
      Tag = ObtenerValorTablaIntDesdeFS(
          QStringLiteral("iTag"), QStringLiteral("Familias"),
          QStringLiteral("id = (SELECT idFamilia FROM Productos WHERE ") + Donde + QStringLiteral(")"));
    r.Comanda = double(Tag);
  } catch (...) {
    r.Comanda = 0;
  }
  try {
    const qint64 Tag2 = ObtenerValorTablaIntDesdeFS(QStringLiteral("iTag2"), QStringLiteral("Productos"), Donde);
    r.Comanda2 = Tag2 == 0 ? -1.0 : double(Tag2);
  } catch (...) {
    // Also an installation whose products have no second printer column.
    r.Comanda2 = -1;
  }
  return r;
}

// Writes the lines of the sale on screen, leaving out deleted lines and deleted options.
void EscribirProductos(TDocumentoCD& d, TFuenteCustomerDisplay& Fuente) {
  for (const TRengVentas* r : Fuente.Renglones()) {
    if (!r || r->Eliminado()) continue;
    d.w().IniciarObjeto();
    d.Texto("texto", r->Concepto());
    const double Cantidad = r->Quantity().ADouble();
    const double Precio = r->Price().ADouble();
    d.Numero("unidades", Cantidad);
    d.Numero("preciounitario", Precio);
    // Unit price times quantity, without adding anything for the options: 3 units at 2.50 give
    // 7.5000.
    d.Numero("preciototal", Cantidad * Precio);
    d.Clave("opcionales").w().IniciarArreglo();
    for (const auto& o : r->Opcionales) {
      if (!o || o->bEliminar) continue;
      d.w().IniciarObjeto();
      d.Texto("texto", o->Nombre);
      d.Numero("cantidad", o->Cantidad());
      d.w().TerminarObjeto();
    }
    d.w().TerminarArreglo().TerminarObjeto();
  }
}

void EscribirPromocionesPanel(TDocumentoCD& d, TFuenteCustomerDisplay& Fuente) {
  for (const TEntradaPanelPromocion& p : Fuente.PanelesPromocion()) {
    d.w().IniciarObjeto();
    d.Texto("texto", p.Leyenda);
    // Importe is already display text, so it goes out as a JSON string although other sections
    // write preciototal as a number.
    d.Texto("preciototal", p.Importe);
    d.w().TerminarObjeto();
  }
}

// Decides whether the orders are queried at all. Either UsarKVS is on, or remote sales are enabled
// and there is at least one table; otherwise the document carries an empty array.
bool ConSeccionPedidos() { return UsarKVS || (bUsarVentaYPreventaRemota && iCantidadDeMesas > 0); }

void Cargar(const QString& Sql, TMemTable& Destino) {
  // Turns the loader's false result into an exception, so a failed order query aborts the document
  // rather than showing a list that looks complete.
  QString Error;
  if (!CargarQueryDesdeFS(Sql, Destino, &Error)) throw Excepcion(Error);
}

// Writes the open orders with their items and options. An instance serves one call of Escribir:
// the indexes are appended to and never cleared, so a second call would list rows twice.
class TSeccionPedidos {
public:
  TSeccionPedidos(TDocumentoCD& d, TFuenteCustomerDisplay& Fuente) : m_d(d), m_f(Fuente) {}

  // The order of steps matters: the tables are loaded first, IndexarItems then groups their rows,
  // and PrecargarComandas reads those groups to learn which products are needed.
  void Escribir(TMemTable& Items, TMemTable& Stock) {
    Cargar(QStringLiteral("SELECT * FROM PedidosItems"), Items);
    Cargar(QStringLiteral("SELECT * FROM PedidosStock"), Stock);
    // Six hours by the database's own clock, against the UTC ISO text of fCarga.
    TMemTable& Pedidos = m_f.tblPedidosKVS();
    // An order with a table number is listed whatever its state or age; one without must match the
    // origin and state lists and be recent. State 0 is accepted for origins 0, 1 and 99 but not
    // for 2. Dates compare as text, which works because ISO text sorts by time: at 18:30:00 the
    // limit is 12:30:00 the same day.
    Cargar(QStringLiteral("SELECT * FROM Pedidos WHERE (((iOrigen IN (0, 1, 99) AND iEstado IN (0, 1, 4, 6, 7)) OR "
                          "(iOrigen = 2 AND iEstado IN (1, 4, 6, 7))) AND "
                          "fCarga > strftime('%Y-%m-%dT%H:%M:%S', 'now', '-6 hours')) OR COALESCE(iMesa, 0) <> 0"),
           Pedidos);
    IndexarItems(Items, Stock);
    PrecargarComandas(Items, Pedidos);

    for (int i = 0; i < Pedidos.RecordCount(); ++i) {
      // EscribirPedido reads fields of the current row, so the cursor has to be on the order
      // before the call.
      Pedidos.MoverA(i);
      EscribirPedido(Pedidos, Items, Stock);
    }
  }

private:
  TDocumentoCD& m_d;
  TFuenteCustomerDisplay& m_f;
  QHash<QString, QList<int>> m_itemsPorPedido;                    // order id -> item rows, table order
  QHash<QPair<QString, QString>, QList<int>> m_opcionesPorLinea;  // (order id, line) -> stock rows
  // Filled in batches before writing and, for products still unknown, one at a time by
  // EscribirItem.
  QHash<QString, TComandasProducto> m_comandas;
  QHash<QString, std::optional<std::pair<QString, QString>>> m_opcionProducto;  // stock idProducto -> (id, name)
  // One index per table, because each binds to the first table it is given.
  TFilasPorId m_vendedores, m_clientes, m_extendidos, m_productos;

  // The kitchen printers of every product the shown orders name, in two queries instead of up
  // to three per product. When either query fails (a column or table an older installation
  // lacks) the products stay unknown here and BuscarComandas asks for each, guarded as always.
  void PrecargarComandas(TMemTable& Items, TMemTable& Pedidos) {
    const int cPedido = Items.IndiceCampo(QStringLiteral("idPedido"));
    const int cProducto = Items.IndiceCampo(QStringLiteral("idProducto"));
    const int cId = Pedidos.IndiceCampo(QStringLiteral("id"));
    // Without these columns the preload is simply skipped; it saves queries and decides nothing
    // about which items are written.
    if (cPedido < 0 || cProducto < 0 || cId < 0) return;
    QSet<QString> Vistos;
    QStringList Ids;
    // Goes through the listed orders rather than all items, since PedidosItems is loaded whole and
    // may hold rows of orders the query left out. Vistos keeps each product from being asked for
    // twice.
    for (int o = 0; o < Pedidos.RecordCount(); ++o)
      for (const int f : m_itemsPorPedido.value(Pedidos.ValorEnFila(o, cId).toString())) {
        const QString id = Items.ValorEnFila(f, cProducto).toString();
        if (!Vistos.contains(id)) {
          Vistos.insert(id);
          Ids << id;
        }
      }
    // Bounds the length of the IN list: 1200 products go out as 500, 500 and 200, the last slice
    // being cut at the end of the list.
    constexpr int kTramo = 500;
    for (int i = 0; i < Ids.size(); i += kTramo) PrecargarTramo(Ids.mid(i, kTramo));
  }

  void PrecargarTramo(const QStringList& Ids) {
    QStringList Citados;
    // The ids become part of the SQL text, so each must pass through QuotedStr; a quote inside an
    // id would otherwise end the literal early.
    for (const QString& id : Ids) Citados << QuotedStr(id);
    const QString Lista = Citados.join(u',');
    TMemTable Tags, Tags2;
    QString Error;
    if (!CargarQueryDesdeFS(QStringLiteral("SELECT P.id, P.iTag, F.iTag AS iTagFamilia FROM Productos P LEFT JOIN "
                                           "Familias F ON F.id = P.idFamilia WHERE P.id IN (") +
                                Lista + u')',
                            Tags, &Error) ||
        !CargarQueryDesdeFS(QStringLiteral("SELECT id, iTag2 FROM Productos WHERE id IN (") + Lista + u')', Tags2,
                            &Error))
      return;
    // A product that is not in the file: no family either, and no second printer.
    QHash<QString, TComandasProducto> r;
    // Each requested id starts with the not-found value in both numbers, so a product with no row
    // is still cached and does not fall through to BuscarComandas.
    for (const QString& id : Ids) r.insert(id, {double(kNoEncontradoCD), double(kNoEncontradoCD)});
    // Reads a NULL as not found, which covers both an empty iTag and a family the LEFT JOIN did
    // not match. Columns are addressed by position, so the indexes below depend on the order of
    // the SELECT lists.
    const auto Entero = [](TMemTable& t, int fila, int c) {
      const QVariant v = t.ValorEnFila(fila, c);
      return v.isNull() ? kNoEncontradoCD : v.toLongLong();
    };
    for (int f = 0; f < Tags.RecordCount(); ++f) {
      qint64 Tag = Entero(Tags, f, 1);
      // The same fallback as in BuscarComandas: 0 or NULL in the product gives way to the family's
      // number. Both paths must stay in step, or a product's printer would depend on which one
      // answered.
      if (Tag == 0 || Tag == kNoEncontradoCD) Tag = Entero(Tags, f, 2);
      r[Tags.ValorEnFila(f, 0).toString()].Comanda = double(Tag);
    }
    for (int f = 0; f < Tags2.RecordCount(); ++f) {
      const qint64 Tag2 = Entero(Tags2, f, 1);
      r[Tags2.ValorEnFila(f, 0).toString()].Comanda2 = Tag2 == 0 ? -1.0 : double(Tag2);
    }
    // Reached when both queries have succeeded, so a batch enters the cache complete or not at
    // all.
    for (auto it = r.cbegin(); it != r.cend(); ++it) m_comandas.insert(it.key(), it.value());
  }

  // Groups item rows by order and option rows by order and line, so that writing an order needs no
  // search through the tables. Rows are appended in table order, which is also the order they
  // appear in the document.
  void IndexarItems(TMemTable& Items, TMemTable& Stock) {
    const int cPedido = Items.IndiceCampo(QStringLiteral("idPedido"));
    if (cPedido < 0) throw Excepcion(QStringLiteral("Campo no encontrado: idPedido"));
    for (int f = 0; f < Items.RecordCount(); ++f) m_itemsPorPedido[Items.ValorEnFila(f, cPedido).toString()] << f;
    const int sPedido = Stock.IndiceCampo(QStringLiteral("idPedido"));
    const int sLinea = Stock.IndiceCampo(QStringLiteral("idNumLinea"));
    // Either missing column stops the document, since options could not be matched to their lines.
    if (sPedido < 0 || sLinea < 0) throw Excepcion(QStringLiteral("Campo no encontrado: idNumLinea"));
    for (int f = 0; f < Stock.RecordCount(); ++f)
      m_opcionesPorLinea[{Stock.ValorEnFila(f, sPedido).toString(), Stock.ValorEnFila(f, sLinea).toString()}] << f;
  }

  QString Mesero(const QString& idVendedor) {
    TMemTable& V = m_f.Vendedores();
    // An empty id is not looked up, so a row with an empty id can never match; an unknown seller
    // comes out as the bare separator.
    const int f = idVendedor.isEmpty() ? -1 : m_vendedores.Fila(V, idVendedor);
    if (f >= 0)
      return Valor(V, f, QStringLiteral("sApellido")) + QStringLiteral(", ") + Valor(V, f, QStringLiteral("sNombre"));
    return QStringLiteral(", ");
  }

  QString RazonSocial(const QString& idCliente) {
    TMemTable& C = m_f.Clientes();
    const int f = idCliente.isEmpty() ? -1 : m_clientes.Fila(C, idCliente);
    return f >= 0 ? Valor(C, f, QStringLiteral("sRazonSocial")) : QString();
  }

  // The option a stock row stands for: an extended row of kind "O" whose product is in the
  // products table.
  std::optional<std::pair<QString, QString>> Opcion(const QString& idProducto) {
    // Misses are cached too, as an empty optional, so a stock row that is no option costs the
    // lookups once per product.
    const auto it = m_opcionProducto.constFind(idProducto);
    if (it != m_opcionProducto.constEnd()) return *it;
    std::optional<std::pair<QString, QString>> r;
    TMemTable& E = m_f.ProductosExtendido();
    TMemTable& P = m_f.Productos();
    // The stock row's idProducto is matched against the id of the extended table; that row's own
    // idProducto then leads to the product. The result pairs the extended id with the product's
    // name.
    const int fe = m_extendidos.Fila(E, idProducto);
    if (fe >= 0 && E.IndiceCampo(QStringLiteral("sTipoExtendido")) >= 0 &&
        Valor(E, fe, QStringLiteral("sTipoExtendido")) == QLatin1String("O")) {
      const int fp = m_productos.Fila(P, Valor(E, fe, QStringLiteral("idProducto")));
      if (fp >= 0) r = std::make_pair(idProducto, Valor(P, fp, QStringLiteral("sNombre")));
    }
    m_opcionProducto.insert(idProducto, r);
    return r;
  }

  void EscribirPedido(TMemTable& Pedido, TMemTable& Items, TMemTable& Stock) {
    const QString id = Pedido.FieldByName(QStringLiteral("id")).AsString();
    const QString fCarga = Pedido.FieldByName(QStringLiteral("fCarga")).AsString();
    const double iEstado = Pedido.FieldByName(QStringLiteral("iEstado")).AsFloat();
    const QString idCliente = Pedido.FieldByName(QStringLiteral("idCliente")).AsString();
    const QString idVendedor = Pedido.FieldByName(QStringLiteral("idVendedor")).AsString();
    QString Cliente = TextoOpcional(Pedido, QStringLiteral("sNombre"));
    // The name stored on the order wins; the customer's sRazonSocial is used when that name is
    // empty or its column is missing.
    if (Cliente.isEmpty()) Cliente = RazonSocial(idCliente);
    const auto Comensales = Pedido.FindField(QStringLiteral("iComensales"));

    m_d.w().IniciarObjeto();
    m_d.Texto("id", id);
    m_d.Numero("imesa", Pedido.FieldByName(QStringLiteral("iMesa")).AsFloat());
    m_d.Numero("iestado", iEstado);
    m_d.Texto("mesero", Mesero(idVendedor));
    m_d.Texto("cliente", Cliente);
    m_d.Texto("snombre", Cliente);
    m_d.Texto("referencia", TextoOpcional(Pedido, QStringLiteral("sReferencia")));
    m_d.Texto("idcliente", idCliente);
    m_d.Texto("idvendedor", idVendedor);
    m_d.Texto("fecha", fCarga);
    m_d.Numero("rtotbruto", Pedido.FieldByName(QStringLiteral("rTotBruto")).AsFloat());
    m_d.Numero("itipo", Pedido.FieldByName(QStringLiteral("iTipo")).AsFloat());
    m_d.Numero("icomensales", Comensales ? Comensales->AsFloat() : 0.0);
    m_d.Texto("observacion", TextoOpcional(Pedido, QStringLiteral("sObservacion")));
    m_d.Clave("items").w().IniciarArreglo();
    // An order without items yields an empty list here and so an empty array. Items must be moved
    // to each row because EscribirItem reads the current one.
    for (const int f : m_itemsPorPedido.value(id)) {
      Items.MoverA(f);
      EscribirItem(id, fCarga, iEstado, Items, Stock);
    }
    m_d.w().TerminarArreglo().TerminarObjeto();
  }

  // A column of the items table every item reads, found by name once per document (a missing
  // one raises, as FieldByName does).
  TCampo ColumnaItem(TMemTable& I, const char* Nombre) {
    // The key is the pointer, not the characters, so names must be string literals that live as
    // long as the program. The same text at two addresses merely gets looked up twice.
    auto it = m_columnasItems.constFind(Nombre);
    if (it == m_columnasItems.constEnd())
      it = m_columnasItems.insert(Nombre, I.FieldByName(QString::fromLatin1(Nombre)).Indice());
    return I.Fields(*it);
  }
  QHash<const char*, int> m_columnasItems;

  // Writes the current row of I. The order's date and state are passed in as fallbacks for items
  // tables that lack those columns.
  void EscribirItem(const QString& idPedido, const QString& fCargaPedido, double iEstadoPedido, TMemTable& I,
                    TMemTable& Stock) {
    const auto T = [&](const char* c) { return ColumnaItem(I, c).AsString(); };
    const auto N = [&](const char* c) { return ColumnaItem(I, c).AsFloat(); };
    const QString idProducto = T("idProducto");
    const QString idNumLinea = T("idNumLinea");
    const double rNeto = N("rNeto");
    const double rDescuentos = N("rDescuentos");
    m_d.w().IniciarObjeto();
    m_d.Texto("snombre", T("sNombre"));
    m_d.Texto("comentario", T("sConcepto"));
    m_d.Texto("sconcepto", T("sConcepto"));
    m_d.Numero("rcantidad", N("rCantidad"));
    m_d.Numero("rpreciou", N("rPrecioU"));
    m_d.Texto("idproducto", idProducto);
    m_d.Texto("idnumlinea", idNumLinea);
    m_d.Texto("id", T("id"));
    m_d.Numero("rneto", rNeto);
    m_d.Numero("rdescuentos", rDescuentos);
    m_d.Numero("rimpuestos", N("rImpuestos"));
    m_d.Numero("rporciva", N("rPorcIVA"));
    m_d.Numero("rporcdgr", N("rPorcDGR"));
    m_d.Numero("rtotal", N("rTotal"));
    m_d.Texto("idfamilia", T("idFamilia"));
    m_d.Texto("scodproducto", T("sCodProducto"));
    m_d.Texto("stipoproducto", T("sTipoProducto"));
    m_d.Numero("rcostou", N("rCostoU"));
    m_d.Texto("bimpreso", T("bImpreso"));
    m_d.Numero("icantidadimpreso", N("iCantidadImpreso"));
    // The test on rNeto avoids a division by zero. The sign follows the data: a discount of -20 on
    // a net of 200 gives -10.0000.
    m_d.Numero("discount_percentage", rDescuentos != 0 && rNeto != 0 ? rDescuentos / rNeto * 100 : 0.0);
    auto c = m_comandas.constFind(idProducto);
    // Reached for a product whose batch failed or was skipped; the answer is stored, so further
    // items of that product reuse it.
    if (c == m_comandas.constEnd()) c = m_comandas.insert(idProducto, BuscarComandas(idProducto));
    m_d.Numero("comanda", c->Comanda);
    m_d.Numero("comanda2", c->Comanda2);
    const auto fCarga = I.FindField(QStringLiteral("fCarga"));
    m_d.Texto("fecha", fCarga ? fCarga->AsString() : fCargaPedido);
    const auto iEstado = I.FindField(QStringLiteral("iEstado"));
    m_d.Numero("iestado", iEstado ? iEstado->AsFloat() : iEstadoPedido);
    const auto iCuenta = I.FindField(QStringLiteral("iCuenta"));
    m_d.Numero("icuenta", iCuenta ? iCuenta->AsFloat() : 0.0);
    // This key and the next are left out entirely when the column is missing or NULL, so a reader
    // must not expect them on each item.
    if (const auto a = I.FindField(QStringLiteral("bEsAdicional")); a && !a->IsNull())
      m_d.Texto("besadicional", a->AsString());
    if (const auto p = I.FindField(QStringLiteral("sIDRenglonPadre")); p && !p->IsNull())
      m_d.Texto("sidrenglonpadre", p->AsString());
    m_d.Clave("opcionales").w().IniciarArreglo();
    for (const int f : m_opcionesPorLinea.value({idPedido, idNumLinea})) {
      Stock.MoverA(f);
      const auto o = Opcion(Stock.FieldByName(QStringLiteral("idProducto")).AsString());
      // Stock rows that do not stand for an option are passed over and leave no trace in the
      // array.
      if (!o) continue;
      m_d.w().IniciarObjeto();
      m_d.Texto("id", o->first);
      m_d.Texto("texto", o->second);
      m_d.Numero("cantidad", Stock.FieldByName(QStringLiteral("rCantidad")).AsFloat());
      m_d.w().TerminarObjeto();
    }
    m_d.w().TerminarArreglo().TerminarObjeto();
  }
};

void EscribirPromocionesPublicidad(TDocumentoCD& d, TMemTable& Promociones) {
  // The filter goes for good: the display lists every active promotion.
  if (!Promociones.Filter().isEmpty()) Promociones.SetFilter(QString());
  if (Promociones.Filtered()) Promociones.SetFiltered(false);
  // Checked after the filter is removed; a closed table leaves the array empty instead of raising
  // on its columns.
  if (!Promociones.Active()) return;
  for (int f = 0; f < Promociones.RecordCount(); ++f) {
    if (Valor(Promociones, f, QStringLiteral("bActivo")) != QLatin1String("T")) continue;
    d.w().IniciarObjeto();
    d.Texto("descripcion", Valor(Promociones, f, QStringLiteral("sDescripcion")));
    d.Texto("vigenciadesde", Valor(Promociones, f, QStringLiteral("fVigenciaDesde")));
    d.Texto("vigenciahasta", Valor(Promociones, f, QStringLiteral("fVigenciaHasta")));
    d.w().TerminarObjeto();
  }
}

// The sale's customer is a registered taxpayer: the display shows the net amount and taxes.
bool ClienteResponsableInscripto(TMemTable& Clientes) {
  // Depends on the current row, so an empty table or one without a current row counts as not
  // registered, and the net and tax keys are then withheld.
  if (!Clientes.Active() || Clientes.IsEmpty() || Clientes.RecNo() < 0) return false;
  return TextoOpcional(Clientes, QStringLiteral("sCondicionIVA")) == QLatin1String("Responsable Inscripto");
}

}  // namespace

// Uses to_chars because it ignores the locale, so the decimal sign is a point as JSON requires.
QString NumeroCuatroDecimales(double Valor) {
  char b[64];
  const auto r = std::to_chars(b, b + sizeof b, Valor, std::chars_format::fixed, 4);
  // The buffer holds 64 characters; a positive amount with more than 59 digits before the point
  // does not fit and is written as zero.
  if (r.ec != std::errc()) return QStringLiteral("0.0000");
  QString t = QString::fromLatin1(b, int(r.ptr - b));
  // A tiny negative amount rounds to "-0.0000": the display shows zero.
  if (t == QLatin1String("-0.0000")) t = QStringLiteral("0.0000");
  return t;
}

QString TCustomerDisplay::GenerarJSON(TFuenteCustomerDisplay& Fuente, int EstadoPago, double Neto, double Descuentos,
                                      double Impuestos, double Total) {
  // The two local tables of the orders section; freed however this ends.
  TMemTable Items, Stock;
  TEscritorJson w;
  TDocumentoCD d(w);
  // Read once, so that the sections and the totals of one document agree on whether a table is on
  // screen.
  const bool EnMesa = Fuente.MesaEnPantalla();
  // Read before the orders' lookups can touch the customers table.
  const bool ResponsableInscripto = ClienteResponsableInscripto(Fuente.Clientes());

  w.IniciarObjeto();
  d.Clave("productos").w().IniciarArreglo();
  if (!EnMesa) EscribirProductos(d, Fuente);
  w.TerminarArreglo();
  d.Clave("promociones").w().IniciarArreglo();
  if (!EnMesa) EscribirPromocionesPanel(d, Fuente);
  w.TerminarArreglo();
  d.Clave("pedidos").w().IniciarArreglo();
  // The section object is a temporary, so its indexes go away after this statement while Items and
  // Stock stay until the function returns.
  if (ConSeccionPedidos()) TSeccionPedidos(d, Fuente).Escribir(Items, Stock);
  w.TerminarArreglo();
  d.Clave("promocionespublicidad").w().IniciarArreglo();
  EscribirPromocionesPublicidad(d, Fuente.Promociones());
  w.TerminarArreglo();

  d.Clave("mesas").w().IniciarObjeto();
  d.Booleano("rangodemesas", RangoDeMesas);
  d.Numero("rangodemesasdesde", RangoDeMesasDesde);
  d.Numero("rangodemesashasta", RangoDeMesasHasta);
  d.Numero("cantidaddemesas", iCantidadDeMesas);
  w.TerminarObjeto();
  // Nothing advances these three times yet: they carry the zero date-time.
  const QString UltimoCambio = FechaAISOUTC(TFechaHora());
  d.Texto("ultimocambioproductos", UltimoCambio);
  d.Texto("ultimocambioclientes", UltimoCambio);
  d.Texto("ultimocambiopromociones", UltimoCambio);

  // With a table on screen the counter's sale is hidden: its lines and promotions were skipped
  // above, the amounts become zero, and state 7 matches no case of the switch below, so no payment
  // key is written.
  if (EnMesa) {
    Neto = Descuentos = Impuestos = Total = 0;
    EstadoPago = 7;
  }
  const TPanelesTotalesCD Paneles = Fuente.PanelesTotales();
  d.Clave("totales").w().IniciarObjeto();
  // A hidden panel removes its key rather than writing zero. Net and taxes additionally need a
  // registered customer; discounts and total do not.
  if (Paneles.Neto && ResponsableInscripto) d.Numero("subtotal", Neto);
  if (Paneles.Descuentos) d.Numero("promdesc", Descuentos);
  if (Paneles.Impuestos && ResponsableInscripto) d.Numero("impuestos", Impuestos);
  if (Paneles.Total) d.Numero("total", Total);
  w.TerminarObjeto();

  const TClimaCD Clima = Fuente.Clima();
  d.Clave("clima").w().IniciarObjeto();
  d.Texto("ciudad", Clima.Ciudad);
  d.Texto("minima", Clima.Minima);
  d.Texto("maxima", Clima.Maxima);
  d.Texto("temperatura", Clima.Temperatura);
  d.Texto("estado", Clima.Estado);
  w.TerminarObjeto();

  d.Clave("publicidad").w().IniciarArreglo();
  for (const QString& u : ImagenesPublicidad()) w.Texto(u);
  w.TerminarArreglo();
  d.Texto("fondopromociones", FondoPromociones());
  d.Texto("textopredeterminado", TextoPredetCD);
  d.Texto("apariencia", Apariencia);
  d.Booleano("mostrarventaencurso", CDMuestraLaVentaEnCurso);
  d.Booleano("mostrarpromocionesenvezdebanner", CDMuestraPromocionesEnVezDeBanner);

  // At most one payment key is added, so the page can tell the payment state from which key is
  // present.
  switch (EstadoPago) {
    case 1: d.Texto("mercadopago", Fuente.URLQRMercadoPago()); break;
    case 2: {
      const TEfectivoCD e = Fuente.Efectivo();
      d.Clave("efectivo").w().IniciarObjeto();
      d.Texto("total", e.Total);
      d.Texto("efectivo", e.Efectivo);
      d.Texto("vuelto", e.Vuelto);
      w.TerminarObjeto();
      break;
    }
    case 3: {
      const TTarjetaCD t = Fuente.Tarjeta();
      d.Clave("tarjeta").w().IniciarObjeto();
      d.Texto("total", t.Total);
      d.Texto("tarjeta", t.Tarjeta);
      d.Texto("cuotas", t.Cuotas);
      w.TerminarObjeto();
      break;
    }
    default: break;
  }
  w.TerminarObjeto();

  // Covers just the final serialising and logging; exceptions from the queries and column reads
  // above pass through to the caller.
  try {
    const QString Json = QString::fromUtf8(w.Resultado());
    EscribirLogTiempo(QStringLiteral("Customer Display: ") + Json);
    return Json;
  } catch (...) {
    return {};
  }
}
