/*
 * Finds products whose stock differs between the cloud and the local database and repairs the
 * history behind the difference. Ejecutar walks the cloud's stock list and calls ProcesarProducto
 * for each differing product, which sets the cloud's history against the local one from
 * SentenciaHistorialRecuperacion. Lines only the cloud has are downloaded; lines only the local
 * side has get a null UpdatedOn, the mark for upload. No statement here sets rStock. Each product
 * ends with a short status text, which the log functions write out.
 */
#include "catalog/urecuperarstock.h"

#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_filas.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "sync/unube.h"

#include <QLocale>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>
#include <vector>

namespace {

// Takes a table alias and puts it in both places, as arg replaces every %1. Point of sale 3 and
// number 1234 give 0003-00001234.
QString Numero(const char* A) {
  const QString a = QString::fromLatin1(A);
  return QStringLiteral("substr('0000'||%1.idPV, -4, 4)||'-'||substr('00000000'||%1.idNumDoc, -8, 8)").arg(a);
}

// The local time texts of a stored moment.
QString Fecha(const QString& Campo) {
  // The strftime codes pass through arg untouched, because it replaces only a % followed by a
  // number.
  return QStringLiteral("strftime('%d/%m/%Y %H:%M:%S', %1, 'localtime')").arg(Campo);
}
// Gives year-first text, which sorts by time when compared as text. The day-first form of Fecha
// would not, which is why the history is ordered by Carga.
QString Carga(const QString& Campo) { return QStringLiteral("datetime(%1, 'localtime')").arg(Campo); }

// A cloud resource read and parsed; raises with the reason.
void LeerJson(const QString& Ruta, TJsonDocumento& Doc) {
  // The path is added to a parse error, so the status of a product tells which resource could not
  // be read.
  QString datos;
  ObtenerDatosDesdeApi(Ruta, datos);
  QString error;
  if (!JsonParsear(datos.toUtf8(), Doc, &error))
    throw Excepcion(QString::fromUtf8("Respuesta no válida de ") + Ruta + QStringLiteral(": ") + error);
}

}  // namespace

// Joins six SELECTs: sales, stock movements and purchases, each with its cancellations. A
// cancelled document gives two rows with the same uuid and opposite quantities: a sale of 2 with
// iAplicStock -1 gives -2 and then +2, which add up to 0.
QString SentenciaHistorialRecuperacion(const QString& idProducto, int Deposito) {
  const QString p = QuotedStr(idProducto);
  const QString d = QString::number(Deposito);
  const QString nV = Numero("V"), nMS = Numero("MS"), nC = Numero("C");
  // For sales the deposit is the header's; for movements and purchases it is the line's.
  const QString ventas = QStringLiteral(" FROM Ventas V, VentasItems VI WHERE VI.idVenta = V.id AND V.idDeposito = ") +
                         d + QStringLiteral(" AND VI.idProducto = ") + p;
  const QString movs = QStringLiteral(
                           " FROM MovStock MS, MovStockItems MSI, TiposMovStock TPS WHERE MSI.idMovStock = MS.id AND "
                           "TPS.id = MS.idTipoMovStock AND MS.bAplicado = 'T' AND MSI.idDeposito = ") +
                       d + QStringLiteral(" AND MSI.idProducto = ") + p;
  const QString compras = QStringLiteral(
                              " FROM Compras C, ComprasItems CI WHERE CI.idCompra = C.id AND C.bAfectarStock = 'T' AND "
                              "CI.idDeposito = ") +
                          d + QStringLiteral(" AND CI.idProducto = ") + p;
  QStringList s;
  // The first SELECT names the nine columns for the whole union. The others match them by position
  // only, so a column added or moved here must be added or moved in all six.
  s << QStringLiteral("SELECT ") + Fecha("V.fDocumento") + QStringLiteral(" AS Fecha, ") + Carga("V.fCarga") +
           QStringLiteral(" AS Carga, 'Venta: '||V.idTipoDoc||' '||") + nV +
           QStringLiteral(
               " AS Descripcion, V.idTipoDoc AS Tipo, VI.rCantidad*V.iAplicStock AS Cantidad, "
               "V.sOperadorCreacion AS Operador, VI.id AS uuid, 'no' AS Encontrado, 'VentasItems' AS Tabla") +
           ventas;
  s << QStringLiteral("SELECT ") + Fecha("V.fAnulacion") + QStringLiteral(", ") + Carga("V.fAnulacion") +
           QStringLiteral(", 'Venta: (Anulacion) '||V.idTipoDoc||' '||") + nV +
           QStringLiteral(
               ", V.idTipoDoc, VI.rCantidad*V.iAplicStock*-1, V.sOperadorAnulacion, VI.id, 'no', 'VentasItems'") +
           ventas + QStringLiteral(" AND V.bAnulado = 'T'");
  s << QStringLiteral("SELECT ") + Fecha("MS.fMovimiento") + QStringLiteral(", ") + Carga("MS.fCarga") +
           QStringLiteral(", TPS.sTipoMovStock||': '||' '||") + nMS +
           QStringLiteral(
               ", TPS.sTipoMovStock, MSI.rCantidad*MSI.iSumaResta, MS.sOperadorCreacion, MSI.id, 'no', "
               "'MovStockItems'") +
           movs;
  s << QStringLiteral("SELECT ") + Fecha("MS.fAnulacion") + QStringLiteral(", ") + Carga("MS.fCarga") +
           QStringLiteral(", TPS.sTipoMovStock||'(Anulacion): '||' '||") + nMS +
           QStringLiteral(
               ", TPS.sTipoMovStock, MSI.rCantidad*MSI.iSumaResta*-1, MS.sOperadorAnulacion, MSI.id, 'no', "
               "'MovStockItems'") +
           movs + QStringLiteral(" AND MS.bAnulado = 'T'");
  s << QStringLiteral("SELECT ") + Fecha("C.fDocumento") + QStringLiteral(", ") + Carga("C.fCarga") +
           QStringLiteral(", 'Compra: '||C.idTipoDoc||' '||") + nC +
           QStringLiteral(
               ", C.idTipoDoc, CI.rCantidad*C.iAplicStock, C.sOperadorCreacion, CI.id, 'no', 'ComprasItems'") +
           compras;
  s << QStringLiteral("SELECT ") + Fecha("C.fAnulacion") + QStringLiteral(", ") + Carga("C.fAnulacion") +
           QStringLiteral(", 'Compra: (Anulacion) '||C.idTipoDoc||' '||") + nC +
           QStringLiteral(
               ", C.idTipoDoc, CI.rCantidad*C.iAplicStock*-1, C.sOperadorAnulacion, CI.id, 'no', "
               "'ComprasItems'") +
           compras + QStringLiteral(" AND C.bAnulado = 'T'");
  // UNION ALL keeps rows that are equal in every column; a plain UNION would merge them and lose a
  // movement.
  return s.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY Carga ASC");
}

// Accepts a table name that came from the cloud only if it is one of the three line tables, and
// returns this list's own spelling, so "movstockitems" gives "MovStockItems". Any other name gives
// an empty text, which the caller treats as a refusal.
QString TablaDescargable(const QString& Tabla) {
  for (const char* t : {"VentasItems", "MovStockItems", "ComprasItems"}) {
    const QString nombre = QString::fromLatin1(t);
    if (Tabla.compare(nombre, Qt::CaseInsensitive) == 0) return nombre;
  }
  return {};
}

// A missing value, or one that is neither number nor text, counts as 0. Text is first read with a
// decimal point, so "1.5" gives 1.5, and then by TextoAFloatDef, with 0 as the last resort.
double CantidadJson(const TJsonValor* Valor) {
  if (!Valor) return 0;
  if (Valor->IsNumber()) return Valor->GetDouble();
  if (!Valor->IsString()) return 0;
  const QString texto = QString::fromUtf8(Valor->GetString(), int(Valor->GetStringLength())).trimmed();
  bool ok = false;
  const double v = QLocale::c().toDouble(texto, &ok);
  return ok ? v : TextoAFloatDef(texto, 0);
}

// Pairs lines by uuid and exact quantity. The uuid alone is not enough, since a line and its
// cancellation share it. The result lists the cloud's unmatched lines first and the local ones
// after them. If the cloud's value is not an array, every local row comes out as LOCAL.
QList<TLineaComparacion> CompararHistorial(const TJsonValor& LineasNube, TMemTable& Historial, int& SoloWeb,
                                           int& SoloLocal) {
  QList<TLineaComparacion> r;
  SoloWeb = SoloLocal = 0;
  const int filas = Historial.Active() ? Historial.RecordCount() : 0;
  // One mark per local row; rows still unmarked at the end are the local-only ones. The count is
  // held at 0 or more because it becomes an unsigned size.
  std::vector<bool> encontrado(size_t(std::max(0, filas)), false);
  struct TLocal {
    QString uuid;
    double Cantidad;
  };
  // The two compared values are copied out once, so the nested search below does not move the
  // table's cursor for every comparison.
  std::vector<TLocal> locales;
  for (int i = 0; i < filas; ++i) {
    Historial.MoverA(i);
    locales.push_back({Historial.FieldByName(QStringLiteral("uuid")).AsString(),
                       Historial.FieldByName(QStringLiteral("Cantidad")).AsFloat()});
  }
  if (LineasNube.IsArray()) {
    for (const TJsonValor& l : LineasNube.GetArray()) {
      const QString id = JsonTexto(l, QStringLiteral("id"));
      const double cantidad = CantidadJson(JsonMiembro(l, "Cantidad"));
      // A row not matched yet first, so two equal cloud lines need two local ones.
      int hallada = -1;
      for (int i = 0; i < filas && hallada < 0; ++i)
        if (!encontrado[size_t(i)] && locales[size_t(i)].uuid == id && locales[size_t(i)].Cantidad == cantidad)
          hallada = i;
      // When every equal local row is taken, a repeated cloud line may match one already marked.
      // Two equal cloud lines against one local row therefore give no difference, while two local
      // rows against one cloud line leave one as LOCAL.
      for (int i = 0; i < filas && hallada < 0; ++i)
        if (locales[size_t(i)].uuid == id && locales[size_t(i)].Cantidad == cantidad) hallada = i;
      if (hallada >= 0) {
        encontrado[size_t(hallada)] = true;
        continue;
      }
      TLineaComparacion w;
      w.Origen = QStringLiteral("WEB");
      w.uuid = id;
      w.Tabla = JsonTexto(l, QStringLiteral("tabla"));
      w.Descripcion = JsonTexto(l, QStringLiteral("Descripcion"));
      w.Cantidad = cantidad;
      w.Fecha = JsonTexto(l, QStringLiteral("Fecha"));
      w.Operador = JsonTexto(l, QStringLiteral("Operador"));
      r.append(w);
      ++SoloWeb;
    }
  }
  for (int i = 0; i < filas; ++i) {
    if (encontrado[size_t(i)]) continue;
    // The copied list holds only uuid and quantity, so the cursor returns to the row for its other
    // columns.
    Historial.MoverA(i);
    TLineaComparacion c;
    c.Origen = QStringLiteral("LOCAL");
    c.uuid = Historial.FieldByName(QStringLiteral("uuid")).AsString();
    c.Tabla = Historial.FieldByName(QStringLiteral("Tabla")).AsString();
    c.Descripcion = Historial.FieldByName(QStringLiteral("Descripcion")).AsString();
    c.Cantidad = Historial.FieldByName(QStringLiteral("Cantidad")).AsFloat();
    c.Fecha = Historial.FieldByName(QStringLiteral("Fecha")).AsString();
    c.Operador = Historial.FieldByName(QStringLiteral("Operador")).AsString();
    r.append(c);
    ++SoloLocal;
  }
  if (filas > 0) Historial.First();
  return r;
}

// The order of the tests decides the text: no differences comes first, then a failure hides the
// counts. Without a failure, 2 cloud lines and 1 local give "DESCARGADOS 2 ITEMS, REQUIERE
// SINCRO", and 0 and 3 give "REQUIERE SINCRO".
QString ResultadoRecuperacion(bool Fallo, int SoloWeb, int SoloLocal) {
  if (SoloWeb == 0 && SoloLocal == 0) return QStringLiteral("SIN DIFERENCIAS EN ITEMS");
  if (Fallo) return QStringLiteral("FALLO");
  if (SoloWeb > 0) {
    QString r = QStringLiteral("DESCARGADOS ") + QString::number(SoloWeb) + QStringLiteral(" ITEMS");
    if (SoloLocal > 0) r += QStringLiteral(", REQUIERE SINCRO");
    return r;
  }
  return QStringLiteral("REQUIERE SINCRO");
}

// Writes the fewest digits that still identify the value, without exponent or thousands separator,
// using the default locale's decimal sign: 1234.5 reads 1234,5 where that sign is a comma.
QString TextoStockRecuperacion(double Valor) {
  QLocale l;
  l.setNumberOptions(QLocale::OmitGroupSeparator);
  return l.toString(Valor, 'f', QLocale::FloatingPointShortest);
}

QString LineaRegistroRecuperacion(const TEntradaRecuperacion& e) {
  return e.Producto + QStringLiteral(" ; ") + e.Estado + QStringLiteral(" ; Local: ") +
         TextoStockRecuperacion(e.Local) + QStringLiteral(" ; Web: ") + TextoStockRecuperacion(e.Web);
}

bool GuardarRegistroRecuperacion(const QString& Archivo, const QList<TEntradaRecuperacion>& Entradas, QString& Error) {
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
  // leaves an earlier log as it was. Write errors are remembered and make commit fail, which is
  // why the loop does not test each write.
  QSaveFile f(Archivo);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    Error = f.errorString();
    return false;
  }
  for (const TEntradaRecuperacion& e : Entradas)
    f.write((LineaRegistroRecuperacion(e) + QStringLiteral("\r\n")).toUtf8());
  if (!f.commit()) {
    Error = f.errorString();
    return false;
  }
  return true;
}

// Keeps an id as one piece of the address: "a/b c" becomes "a%2Fb%20c". Without it a slash or an
// ampersand would change the request. The encoded result is plain ASCII, so the Latin-1 conversion
// loses nothing.
QString CodificarParaRuta(const QString& Texto) { return QString::fromLatin1(QUrl::toPercentEncoding(Texto)); }

// Turns this station's deposit number into the id of its Depositos row, which the cloud requests
// use. It stays empty when no row is found, and Ejecutar stops on that.
QString TRecuperacionStock::IdDepositoLocal() {
  QString id;
  ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("Depositos"),
                           QStringLiteral("idDeposito=") + QString::number(idDeposito), id);
  return id;
}

// Two names here differ only in case: the parameter IdDeposito is the row id sent to the cloud,
// while the global idDeposito is the number the local query filters by. Nothing is thrown to the
// caller; an exception becomes an "ERROR: " status, skips the product's remaining lines and lets
// the run go on with the next product.
QString TRecuperacionStock::ProcesarProducto(const QString& idProducto, const QString& IdDeposito) {
  try {
    TJsonDocumento nube;
    LeerJson(QStringLiteral("Productos/GetHistorialStock?idProducto=") + CodificarParaRuta(idProducto) +
                 QStringLiteral("&idDeposito=") + CodificarParaRuta(IdDeposito),
             nube);
    TMemTable historial;
    QString error;
    if (!CargarQueryDesdeFS(SentenciaHistorialRecuperacion(idProducto, idDeposito), historial, &error))
      throw Excepcion(error);
    int soloWeb = 0, soloLocal = 0;
    const QList<TLineaComparacion> comparacion = CompararHistorial(nube, historial, soloWeb, soloLocal);
    // The stock figures may differ although the histories agree; then there is no line to repair,
    // and the status says so.
    if (soloWeb == 0 && soloLocal == 0) return ResultadoRecuperacion(false, 0, 0);
    bool fallo = false;
    for (const TLineaComparacion& c : comparacion) {
      if (c.Origen == QLatin1String("LOCAL")) {
        // The local tables are this query's own names; only the id comes from a row.
        const QString u = QuotedStr(c.uuid);
        QString e;
        // A sale's header is marked before its line. If that fails, the line is left unmarked and
        // the loop moves on, with the product ending as FALLO.
        if (c.Tabla.compare(QLatin1String("VentasItems"), Qt::CaseInsensitive) == 0) {
          if (!EjecutarQuery(
                  QStringLiteral("Ventas"),
                  QStringLiteral("UPDATE Ventas SET UpdatedOn = NULL WHERE ID = (SELECT VentasItems.idVenta FROM "
                                 "VentasItems WHERE VentasItems.id = ") +
                      u + QStringLiteral(")"),
                  e)) {
            fallo = true;
            continue;
          }
        }
        if (!EjecutarQuery(
                c.Tabla, QStringLiteral("UPDATE ") + c.Tabla + QStringLiteral(" SET UpdatedOn = NULL WHERE ID = ") + u,
                e))
          fallo = true;
        continue;
      }
      // A line only the cloud has goes only into a table of stock lines.
      const QString tabla = TablaDescargable(c.Tabla);
      if (tabla.isEmpty()) {
        // The refused name is logged, and the other lines of the product are still handled.
        EscribirLog(QStringLiteral("Recuperar Stock: tabla no admitida en el historial de la nube: ") + c.Tabla);
        fallo = true;
        continue;
      }
      TJsonDocumento fila;
      // A download that fails raises and ends this product, unlike a failed local save, which only
      // sets fallo and continues.
      LeerJson(tabla + QStringLiteral("/") + CodificarParaRuta(c.uuid) + QStringLiteral("/"), fila);
      QString e;
      if (!GuardarJSONEnTablaLocal(tabla, QStringLiteral("id"), &fila, e)) {
        EscribirLog(QStringLiteral("Recuperar Stock: ") + tabla + QStringLiteral(": ") + e);
        fallo = true;
        continue;
      }
      // The local history joins each sale line to its Ventas row, so a downloaded line without its
      // header would not appear there and would show up as missing again on the next run.
      if (tabla == QLatin1String("VentasItems")) {
        QString idVenta, existe;
        // The sale's id is read back from the row just stored, as the comparison line does not
        // carry it.
        ObtenerValorTablaDesdeFS(QStringLiteral("idVenta"), QStringLiteral("VentasItems"),
                                 QStringLiteral("id=") + QuotedStr(c.uuid), idVenta);
        if (!idVenta.isEmpty()) {
          ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("Ventas"),
                                   QStringLiteral("id=") + QuotedStr(idVenta), existe);
          // Only an absent header is downloaded; one already stored locally is left as it is.
          if (existe.isEmpty()) {
            TJsonDocumento venta;
            LeerJson(QStringLiteral("Ventas/") + CodificarParaRuta(idVenta) + QStringLiteral("/"), venta);
            if (!GuardarJSONEnTablaLocal(QStringLiteral("Ventas"), QStringLiteral("id"), &venta, e)) {
              EscribirLog(QStringLiteral("Recuperar Stock: Ventas: ") + e);
              fallo = true;
            }
          }
        }
      }
    }
    // The counts are those of the comparison, taken before the repairs; fallo tells whether any
    // repair failed.
    return ResultadoRecuperacion(fallo, soloWeb, soloLocal);
  } catch (const std::exception& e) {
    return QStringLiteral("ERROR: ") + MensajeDe(e);
  } catch (...) {
    return QStringLiteral("ERROR: ");
  }
}

// Calls the optional callbacks in a fixed order: Inicio once with the total, then for each row
// Posicion, the entry's start and end if it differs, and Repintar. If an exception stops the run,
// Error holds the reason and the entries finished so far are still returned.
QList<TEntradaRecuperacion> TRecuperacionStock::Ejecutar(QString& Error) {
  QList<TEntradaRecuperacion> entradas;
  Error.clear();
  // A filtered table would hide products from Locate, and their differences would go unnoticed.
  // The filter stays off afterwards.
  m_productos.SetFiltered(false);
  try {
    const QString deposito = IdDepositoLocal();
    // Checked before asking the cloud, since every request below needs this id.
    if (deposito.isEmpty())
      throw Excepcion(QString::fromUtf8("No se encuentra el depósito ") + QString::number(idDeposito));
    TJsonDocumento stock;
    LeerJson(QStringLiteral("Productos/GetStock/?idDeposito=") + CodificarParaRuta(deposito), stock);
    if (!stock.IsArray()) throw Excepcion(QString::fromUtf8("La nube no devolvió la lista de stock"));
    const int total = int(stock.Size());
    if (Inicio) Inicio(total);
    for (int i = 0; i < total; ++i) {
      if (Posicion) Posicion(i);
      const TJsonValor& s = stock[rapidjson::SizeType(i)];
      const QString id = JsonTexto(s, QStringLiteral("idProducto"));
      // Products the local table does not hold are passed over without an entry.
      if (!id.isEmpty() && m_productos.Locate(QStringLiteral("id"), id)) {
        const double web = CantidadJson(JsonMiembro(s, "rStock"));
        const double local = m_productos.FieldByName(QStringLiteral("rStock")).AsFloat();
        // Exact: any difference, however small, is looked into.
        if (web != local) {
          TEntradaRecuperacion e;
          e.Producto = m_productos.FieldByName(QStringLiteral("sCodProducto")).AsString() + QStringLiteral(" - ") +
                       m_productos.FieldByName(QStringLiteral("sNombre")).AsString();
          // Both figures are the ones read before the repair, so the log shows the difference that
          // started it.
          e.Local = local;
          e.Web = web;
          // Announced before the slow part, with Estado still empty; EntradaTerminada gets the
          // same entry with its status filled in.
          if (EntradaIniciada) EntradaIniciada(e);
          e.Estado = ProcesarProducto(id, deposito);
          entradas.append(e);
          if (EntradaTerminada) EntradaTerminada(e);
        }
      }
      if (Repintar) Repintar();
    }
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
  } catch (...) {
    Error = QStringLiteral("Error desconocido");
  }
  return entradas;
}
