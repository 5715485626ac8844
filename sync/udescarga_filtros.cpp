// The filters of the table downloads: the scope of each table, the lower time bound of movement
// tables, the incremental condition and the query of a page.
//
// The cloud receives these texts exactly as composed, blanks included, so the conditions are put
// together here from named pieces: every value (numbers, texts, the point-of-sale list) is
// written by the JSON writer, a filter handed in by a caller is read as JSON before it is
// combined, and only the fixed separators are literal.
#include "sync/udescarga.h"

#include "data/globales.h"
#include "settings/variables_configuracion.h"

#include <QStringList>

namespace Descarga {

namespace {

QString Escrito(const TEscritorJson& e) { return QString::fromUtf8(e.Resultado()); }

QString TextoJson(const QString& texto) {
  TEscritorJson e;
  e.Texto(texto);
  return Escrito(e);
}

QString NumeroJson(qint64 n) {
  TEscritorJson e;
  e.Entero(n);
  return Escrito(e);
}

// {"campo":valor} and {"campo": valor}: the blank after the colon is part of some conditions.
QString Condicion(const char* campo, const QString& valor, bool blanco = false) {
  return QLatin1Char('{') + TextoJson(QLatin1String(campo)) + (blanco ? QStringLiteral(": ") : QStringLiteral(":")) +
         valor + QLatin1Char('}');
}

// {"y": [a,b]} as the scope and time bound combine a filter, and {"y": [a, b]} as the
// incremental download joins scope and condition.
QString Y(const QString& a, const QString& b, bool blancoEntre) {
  return QStringLiteral("{\"and\": [") + a + (blancoEntre ? QStringLiteral(", ") : QStringLiteral(",")) + b +
         QStringLiteral("]}");
}

QString Combinar(const QString& filtro, const QString& condicion) {
  return filtro.isEmpty() ? condicion : Y(filtro, condicion, false);
}

// The comma-separated point-of-sale numbers of the branch, kept to plain integers.
QString ListaPuntosDeVenta() {
  QStringList numeros;
  for (const QString& parte : PuntosDeVentaInicializados().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const qint64 n = parte.trimmed().toLongLong(&ok);
    if (ok) numeros << NumeroJson(n);
  }
  return numeros.join(QLatin1Char(','));
}

QString CondicionPuntosDeVenta() {
  return Condicion("idpv", Condicion("inq", QLatin1Char('[') + ListaPuntosDeVenta() + QLatin1Char(']'), true));
}

QString CondicionSucursal() { return Condicion("idsucursal", NumeroJson(idSucursal)); }
QString CondicionDeposito() { return Condicion("iddeposito", NumeroJson(idDeposito)); }

QString CondicionDepositosMovimiento() {
  const QString d = NumeroJson(idDeposito);
  return QStringLiteral("{\"or\":[") + Condicion("iddeporigen", d) + QStringLiteral(", ") +
         Condicion("iddepdestino", d) + QStringLiteral("]}");
}

// {"campo": {"gt":"desde"}}
QString PosteriorA(const char* campo, const QString& desde) {
  return Condicion(campo, Condicion("gt", TextoJson(desde)), true);
}

// A filter from a caller: empty, or a JSON object or array. Anything else would change the
// structure of the condition it is combined with.
void ValidarFiltro(const QString& filtro) {
  if (filtro.trimmed().isEmpty()) return;
  TJsonDocumento doc;
  QString error;
  if (!JsonParsear(filtro.toUtf8(), doc, &error) || !(doc.IsObject() || doc.IsArray()))
    throw Excepcion(QStringLiteral("Filtro de descarga no válido: ") + (error.isEmpty() ? filtro.left(200) : error));
}

QString MiembrosPagina(int limite, int saltear) {
  TEscritorJson e;
  e.IniciarObjeto()
      .Clave(QStringLiteral("limit"))
      .Entero(limite)
      .Clave(QStringLiteral("skip"))
      .Entero(saltear)
      .Clave(QStringLiteral("order"))
      .Texto(QStringLiteral("insertedon ASC"))
      .TerminarObjeto();
  const QString objeto = Escrito(e);
  return objeto.mid(1, objeto.size() - 2);  // the members, without the braces
}

QString ArmarQuery(const QString& where, bool paginar, int limite, int saltear) {
  const bool conCondicion = !where.trimmed().isEmpty();
  QString filtro;
  if (paginar) {
    const QString p = MiembrosPagina(limite, saltear);
    filtro = conCondicion ? QStringLiteral("{\"where\":") + where + QLatin1Char(',') + p + QLatin1Char('}')
                          : QLatin1Char('{') + p + QLatin1Char('}');
  } else {
    if (!conCondicion) return QString();
    filtro = QStringLiteral("{\"where\":") + where + QLatin1Char('}');
  }
  return QStringLiteral("?filter=") + CodificarElementoQuery(filtro);
}

}  // namespace

bool EsTablaPaginada(const QString& Tabla) {
  static const QStringList paginadas = {"ventas",        "ventasitems", "compras", "comprasitems", "movstock",
                                        "movstockitems", "movcaja",     "cajas",   "productos",    "stockenfecha"};
  return paginadas.contains(Tabla.toLower());
}

QString CodificarElementoQuery(const QString& Texto) {
  static const QByteArray reservados = "\"#%&+/:;<=>?@[\\]^_`{|}~";
  const QByteArray utf8 = Texto.toUtf8();
  QByteArray salida;
  salida.reserve(utf8.size() * 2);
  static const char* hex = "0123456789ABCDEF";
  for (char c : utf8) {
    const uint8_t b = uint8_t(c);
    if (b <= 32 || b >= 127 || reservados.contains(c)) {
      salida += '%';
      salida += hex[b >> 4];
      salida += hex[b & 15];
    } else {
      salida += c;
    }
  }
  return QString::fromLatin1(salida);
}

QString FiltroAlcanceTabla(const QString& Tabla, const QString& Filtro) {
  ValidarFiltro(Filtro);
  const QString t = Tabla.toUpper();
  static const QStringList porSucursal = {"DELIVERY",         "PUNTOSVENTA",       "SUCURSALES",
                                          "COMPRAS",          "COMPRASITEMS",      "IMPUESTOSXCOMPRA",
                                          "PEDIDOSXPROVEEDOR", "DETALLEPEDIDOSXPROVEEDOR"};
  static const QStringList porDeposito = {"CAJAS", "MOVSTOCKITEMS", "STOCKENFECHA"};
  static const QStringList porPunto = {"MOVCAJA", "PARAMETROS", "VENTAS", "VENTASITEMS"};
  if (porSucursal.contains(t)) return Combinar(Filtro, CondicionSucursal());
  if (porDeposito.contains(t)) return Combinar(Filtro, CondicionDeposito());
  if (porPunto.contains(t)) return Combinar(Filtro, CondicionPuntosDeVenta());
  if (t == QLatin1String("VENTASSTOCK"))
    return Filtro.isEmpty() ? CondicionDeposito() : Combinar(Filtro, CondicionPuntosDeVenta());
  if (t == QLatin1String("MOVSTOCK")) return Combinar(Filtro, CondicionDepositosMovimiento());
  return Filtro;
}

QString FiltroFechaMovimientos(const QString& Tabla, const QString& Filtro) {
  ValidarFiltro(Filtro);
  static const QStringList movimientos = {"CAJAS",        "MOVCAJA",          "MOVSTOCK",          "MOVSTOCKITEMS",
                                          "VENTAS",       "VENTASITEMS",      "VENTASSTOCK",       "COMPRAS",
                                          "COMPRASITEMS", "IMPUESTOSXCOMPRA", "STOCKENFECHA",      "PEDIDOSXPROVEEDOR",
                                          "DETALLEPEDIDOSXPROVEEDOR"};
  if (SincronizarTodo || !movimientos.contains(Tabla.toUpper())) return Filtro;
  // The bound keeps its apostrophes inside the JSON string, as the cloud compares it.
  return Combinar(Filtro, PosteriorA("insertedon", FechaInicioMesesStockISO()));
}

void ConstruirFiltroSincronizacion(const QString& Tabla, const QString& Desde, int Saltear, QString& Query,
                                   bool Paginar, int Limite) {
  const QString alcance = FiltroAlcanceTabla(Tabla, QString());
  QString where;
  if (!Desde.isEmpty()) {
    const QString d = QStringLiteral("{\"or\": [") + PosteriorA("insertedon", Desde) + QStringLiteral(", ") +
                      PosteriorA("updatedon", Desde) + QStringLiteral("]}");
    where = alcance.isEmpty() ? d : Y(alcance, d, true);
  } else {
    const QString m = FiltroFechaMovimientos(Tabla, QString());
    if (!alcance.isEmpty() && !m.isEmpty()) where = Y(alcance, m, true);
    else where = alcance.isEmpty() ? m : alcance;
  }
  Query = ArmarQuery(where, Paginar, Limite, Saltear);
}

QString ConstruirQueryCompleta(const QString& Tabla, const QString& Filtro, int Saltear) {
  const QString where = FiltroFechaMovimientos(Tabla, FiltroAlcanceTabla(Tabla, Filtro));
  return ArmarQuery(where, EsTablaPaginada(Tabla), FilasPorPagina(), Saltear);
}

}  // namespace Descarga
