// The product search of the product field: the tick and its input grammar (item lists, "#",
// a quantity or amount before "*", pairs, plain codes), the lookup on the frame's indexes with the
// scale labels, and the tail that leaves the four values the adding routine reads.
#include "sale/umostradorventa.h"

#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_busqueda.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "sale/urengventas_calculo.h"
#include "settings/variables_configuracion.h"

#include <cmath>

using namespace calculo_renglon;

namespace {

const char* const kIndicesEan[] = {"ixsEan", "ixsEan2", "ixsEan3", "ixsEan4", "ixsEan5"};

// A whole number above zero, as the bare-number wait and the barcode test read it.
bool EsEnteroPositivo(const QString& t) {
  if (t.isEmpty()) return false;
  bool ok = false;
  const qlonglong v = t.toLongLong(&ok);
  return ok && v > 0;
}

// "," or "." as the decimal separator, never the process locale.
std::optional<double> LeerNumeroFlexible(QString t) {
  t = t.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool TieneDecimales(double v) { return v != std::floor(v); }

bool EsFraccionadoF(TMemTable& P) { return LeerTexto(P, QStringLiteral("bEsFraccionado")).toUpper() == QLatin1String("F"); }
bool EsFraccionadoT(TMemTable& P) { return LeerTexto(P, QStringLiteral("bEsFraccionado")).toUpper() == QLatin1String("T"); }

}  // namespace

void TMostradorVenta::TeclaEnBuscador() {
  tmrBuscarProducto.stop();
  tmrBuscarProducto.start();
}

void TMostradorVenta::edtProductoChange(const QString& Texto) {
  if (!tmrBuscarProducto.isActive()) tmrBuscarProducto.start();
  Vista().ListaProductosVisible(!Texto.isEmpty());
}

void TMostradorVenta::tmrBuscarProductoTimer(const QString& T) {
  // The tick only recognises the removal command; Enter carries it out.
  if (T.startsWith(QLatin1String("-*"))) {
    (void)QuitarRenglonPorCodigo(T, true);
    return;
  }
  if (T.isEmpty()) return;
  // Digits alone may be a code still being typed or scanned: the search waits five ticks for them.
  if (EsEnteroPositivo(T)) {
    ++ContadorEsperaNumerica;
    if (ContadorEsperaNumerica < 5) return;
  }
  Buscar(T);
}

void TMostradorVenta::Buscar(QString T) {
  TMemTable& P = Venta.Productos;
  if (!EsperarDataSetListo(P)) return;
  tmrBuscarProducto.stop();
  P.DisableControls();
  try {
    // A scale label carries its own quantity: the scale is not read for it.
    Venta.CantidadYaIndicada = T.length() == 13 && EsCodigoEANValido(T) && !CodeBarIncio.isEmpty() &&
                               T.at(0) == CodeBarIncio.at(0);
    // The product list lent to a stock movement comes back to the sale screen.
    if (Vista().ListaEnMovimientoStock()) Vista().ListaAPantallaVenta();
    // A pasted list of items adds them all; the other forms give the code to look up, with the
    // quantity or price typed around it.
    if (T.contains(QLatin1String("[{")) && T.contains(QLatin1String("}]")) && AgregarListaItems(T)) {
      Vista().TextoProducto(QString());
      P.EnableControls();
      return;
    }
    OrdenarLista(T.contains(QLatin1Char('#')));
    QString codigo;
    if (T.contains(QLatin1Char('#'))) {
      codigo = QString(T).replace(QLatin1Char('#'), QLatin1Char('*'));
    } else if (T.contains(QLatin1Char('*'))) {
      CantidadAntesDeAsterisco(T, codigo);
    } else if (T.contains(QLatin1Char('|')) || T.contains(QChar(0x00C7))) {
      AgregarPares(T);
      Vista().TextoProducto(QString());
      P.EnableControls();
      return;
    } else {
      codigo = T;
      Venta.CantidadAAgregar = Currency(1);
      Venta.PrecioAAgregar = Currency();
    }
    if (codigo.isEmpty()) {
      Vista().ListaProductosVisible(false);
      P.SetFiltered(false);
      Venta.idProductoBuscado.clear();
    } else {
      BuscarProductoEnIndices(codigo, T);
    }
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Búsqueda de producto: ") + MensajeDe(e));
  }
  P.EnableControls();
  if (!P.Active()) P.Open();
}

void TMostradorVenta::OrdenarLista(bool PorCodigo) {
  const QString orden = PorCodigo ? QStringLiteral("sCodProducto") : QStringLiteral("sNombre");
  if (orden == m_ordenLista) return;
  Venta.Productos.SortOn(orden);
  m_ordenLista = orden;
}

void TMostradorVenta::CantidadAntesDeAsterisco(const QString& T, QString& Codigo) {
  TMemTable& P = Venta.Productos;
  const int pos = T.indexOf(QLatin1Char('*'));
  QString x = T.left(pos);
  Codigo = T.mid(pos + 1).left(99).trimmed();
  Venta.CantidadYaIndicada = true;
  const bool esImporte = x.contains(sSimboloMoneda) || UsarSubtotalEnCargaRapida;
  if (!sSimboloMoneda.isEmpty()) x.remove(sSimboloMoneda);
  const std::optional<double> leido = LeerNumeroFlexible(x);
  if (!leido || *leido == 0) {
    Codigo = T;
    Venta.CantidadAAgregar = Currency(1);
    return;
  }
  double v = *leido;
  // The product's type, price and fraction flag are read from the row a first lookup finds.
  BuscarProductoEnIndices(Codigo, T);
  const QString tipo = LeerTexto(P, QStringLiteral("sTipoProducto")).toUpper();
  if (!esImporte) {
    if (EsFraccionadoF(P) && TieneDecimales(v)) v = std::floor(v) + 1;
    Venta.CantidadAAgregar = Currency::DesdeDouble(v);
  } else if (tipo == QLatin1String("U")) {
    Venta.PrecioAAgregar = Currency::DesdeDouble(v);
    Venta.CantidadAAgregar = Currency(1);
  } else {
    const double lista = P.IsEmpty() ? 0 : LeerMoneda(P, ColumnaPrecioListaActual()).ADouble();
    if (EsFraccionadoF(P) && TieneDecimales(v)) v = std::floor(v) + 1;
    const double precio = lista == 0 ? 1 : lista;
    const double q = v / precio;
    Venta.CantidadAAgregar = EsFraccionadoT(P) ? A4(q) : Currency::DesdeDouble(std::trunc(q));
    Venta.PrecioAAgregar = Currency::DesdeDouble(precio);
  }
}

void TMostradorVenta::AgregarPares(const QString& T) {
  TMemTable& P = Venta.Productos;
  const QString separador = T.contains(QLatin1Char('|')) ? QStringLiteral("|") : QString(QChar(0x00C7));
  QStringList partes;
  DividirTexto(T, separador, partes);
  for (int i = 0; i + 1 < partes.size(); i += 2) {
    const double cantidad = TextoAFloatDef(NormalizarSeparadorDecimal(partes.at(i)), std::nan(""));
    if (std::isnan(cantidad)) return;  // the lines already added stay
    Venta.CantidadAAgregar = Currency::DesdeDouble(cantidad);
    if (P.Locate(QStringLiteral("sCodProducto"), partes.at(i + 1))) (void)AgregarProducto(false);
  }
}

bool TMostradorVenta::AgregarListaItems(const QString& T) {
  TMemTable& P = Venta.Productos;
  TJsonDocumento doc;
  if (!JsonParsear(T.toUtf8(), doc) || !doc.IsArray()) return false;
  try {
    for (const TJsonValor& item : doc.GetArray()) {
      if (!item.IsObject()) return false;
      const QString plu = JsonTexto(item, QStringLiteral("plu"));
      if (plu.isEmpty() || !P.Locate(QStringLiteral("sCodProducto"), plu)) continue;
      Venta.CantidadAAgregar = Currency::DesdeDouble(JsonNumero(item, QStringLiteral("cantP")));
      TRengVentas* r = AgregarProducto(false);
      if (!r) continue;
      const Currency cantU = Currency::DesdeDouble(JsonNumero(item, QStringLiteral("cantU")));
      QString textoU = cantU.ATexto(4);
      while (textoU.contains(QLatin1Char('.')) && (textoU.endsWith(QLatin1Char('0')) || textoU.endsWith(QLatin1Char('.'))))
        textoU.chop(1);
      r->SetComentario(JsonTexto(item, QStringLiteral("serie")) + QLatin1Char(';') + textoU);
    }
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Lista de ítems: ") + MensajeDe(e));
    return false;
  }
  return true;
}

void TMostradorVenta::BuscarProductoEnIndices(const QString& Codigo, const QString& Texto, TBusquedaStock* Stock) {
  TMemTable& P = Venta.Productos;
  // A scale label gives the code apart from its quantity or amount.
  QString c;
  Currency q, a;
  DecodificarCodigoPesable(Codigo, c, q, a);
  // A quote typed into the stock tab's search is no part of any code.
  if (Stock) c.remove(QLatin1Char('\''));
  // The summing label's value is an amount, on one unit.
  if (!CodeBarCodigoDeSuma.isEmpty() && c == CodeBarCodigoDeSuma) {
    if (q > Currency()) a = q;
    if (a > Currency()) q = Currency(1);
  }
  // The current row is kept, so that a failed lookup leaves the operator where they were.
  const TMarcador recordado = P.IsEmpty() ? -1 : P.GetBookmark();
  // Filtering a large table costs a pass over every row; a scan after a scan keeps the filter.
  const QString activos = QStringLiteral("bActivo = 'T' AND DeletedOn IS NULL");
  if (!P.Filtered() || P.Filter() != activos) {
    P.SetFilter(activos);
    P.SetFiltered(true);
  }
  bool encontrado = false;
  auto enEans = [&](const QString& valor) {
    for (const char* ix : kIndicesEan)
      if (P.FindKey(QString::fromLatin1(ix), valor)) return true;
    return false;
  };
  try {
    if (BuscarSoloCodigoDeBarras) {
      // Barcode-only lookup: the code, with or without its leading zeros; a scale label by the product
      // code, any other by the barcodes. The quantity is never asked of the scale.
      if (!Stock) Venta.CantidadYaIndicada = true;
      QString c0 = c.trimmed();
      while (c0.startsWith(QLatin1Char('0'))) c0.remove(0, 1);
      if (q > Currency() || a > Currency()) {
        encontrado = P.FindKey(QStringLiteral("ixsCodProducto"), c) || P.FindKey(QStringLiteral("ixsCodProducto"), c0);
      } else {
        for (const char* ix : kIndicesEan) {
          if (P.FindKey(QString::fromLatin1(ix), c) || (!c0.isEmpty() && P.FindKey(QString::fromLatin1(ix), c0))) {
            encontrado = true;
            break;
          }
        }
      }
    } else {
      // A valid barcode that is not a scale label is looked up among the barcodes first; then the
      // product code, and the barcodes again.
      if (EsCodigoEANValido(c) &&
          (CodeBarIncio.isEmpty() || Texto.isEmpty() || Texto.at(0) != CodeBarIncio.at(0))) {
        if (!Stock) Venta.CantidadYaIndicada = true;
        encontrado = enEans(c);
      }
      if (!encontrado) encontrado = P.FindKey(QStringLiteral("ixsCodProducto"), c) || enEans(c);
      if (!encontrado) P.First();
    }
  } catch (const std::exception&) {
    encontrado = false;
  }
  if (!encontrado && !BuscarSoloCodigoDeBarras) {
    // Not found: the list falls back to the products whose text matches (never kind I, which the
    // search does not offer).
    if (recordado >= 0) (void)P.GotoBookmark(recordado);
    const QString filtro = ArmarFiltroBusquedaProductos(c);
    P.SetFilter(filtro.trimmed().isEmpty() ? QStringLiteral(" sTipoProducto <> 'I'")
                                           : filtro + QStringLiteral(" AND sTipoProducto <> 'I'"));
    P.SetFiltered(true);
    if (recordado >= 0) (void)P.GotoBookmark(recordado);
  } else if (!encontrado) {
    // Barcode-only lookup shows nothing for a code it does not know.
    P.SetFilter(QStringLiteral("sCodProducto=") + QuotedStr(QStringLiteral("-9999999999999999990")));
    P.SetFiltered(true);
    P.First();
    Vista().ListaProductosVisible(false);
  }

  if (Stock) {
    // The stock tab turns the label's quantity into its line's, and picks the product itself.
    Stock->CantidadEtiqueta = q > Currency() ? q : Currency();
    ContadorEsperaNumerica = 0;
    return;
  }
  // What a label carries: a quantity (in grams for a whole-unit product), or an amount, which for a
  // fractional product is turned into the quantity it buys at the list's price.
  if (q > Currency() || a > Currency()) {
    const QString tipo = LeerTexto(P, QStringLiteral("sTipoProducto")).toUpper();
    if (tipo == QLatin1String("U") && q > Currency()) {
      a = q;
      q = Currency();
    }
    if (q > Currency()) {
      if (!EsFraccionadoT(P)) q = q.Multiplicar(1000.0);
      Venta.CantidadAAgregar = q;
    }
    if (a > Currency()) {
      Venta.PrecioAAgregar = a;
      if (tipo == QLatin1String("U")) {
      } else if (EsFraccionadoT(P)) {
        const Currency lista = P.IsEmpty() ? Currency() : LeerMoneda(P, ColumnaPrecioListaActual());
        const Currency cociente = A4(LD(a) / (lista.EsCero() ? 1.0L : LD(lista)));
        if (lista.EsCero()) {
          Venta.PrecioAAgregar = cociente;
          Venta.CantidadAAgregar = Currency(1);
        } else {
          Venta.CantidadAAgregar = cociente;
          Venta.PrecioAAgregar = Currency();
        }
      } else {
        Venta.CantidadAAgregar = Currency(1);
        Venta.PrecioAAgregar = a;
      }
    }
  }
  Venta.idProductoBuscado = P.IsEmpty() ? QString() : LeerTexto(P, QStringLiteral("id"));
  // A scanned code needs no list: the list shows only for a typed text.
  const bool esCodigoDeBarras = (c.length() == 8 || c.length() == 13) && EsEnteroPositivo(c);
  if (!esCodigoDeBarras && !BuscarSoloCodigoDeBarras) Vista().ListaProductosVisible(true);
  // The next numeric text waits its five ticks again.
  ContadorEsperaNumerica = 0;
}
