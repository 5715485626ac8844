// In-memory copies of local tables.
#include "data/globales.h"
#include "data/globales_enlace.h"
#include "data/globales_memoria.h"
#include "data/globales_indices.h"
#include "platform/memtable.h"

#include <QThread>
#include <charconv>
#include <cmath>

namespace {

const char* const kIndicesProductos[] = {"ixdID", "ixsCodProducto", "ixsEan", "ixsEan2", "ixsEan3", "ixsEan4", "ixsEan5"};
// The columns the typed product search reads: the name's words and the code and barcodes.
const char* const kCamposBusquedaProductos = "sNombre;sCodProducto;sEan;sEan2;sEan3;sEan4;sEan5";

QString OrdenDe(const QString& tabla, TUsoSelect uso) {
  const QString t = tabla.toLower();
  if (t == QLatin1String("familias")) return QStringLiteral(" ORDER BY sFamilia");
  if (t == QLatin1String("clientes")) {
    if (uso == TUsoSelect::Apertura || uso == TUsoSelect::ExportacionJson) return QStringLiteral(" ORDER BY sRazonSocial");
    return QStringLiteral(" ORDER BY \r\n  CASE\r\n    WHEN sCodCliente = '0' THEN 0\r\n    WHEN sCodCliente = '1' THEN 1\r\n"
                          "    WHEN sCodCliente = '2' THEN 2\r\n    ELSE 3\r\n  END,\r\n  sRazonSocial ASC");
  }
  if (t == QLatin1String("proveedores")) return QStringLiteral(" ORDER BY sRazonSocial");
  if (t == QLatin1String("vendedores")) return QStringLiteral(" ORDER BY sCodVendedor");
  if (t == QLatin1String("delivery")) return QStringLiteral(" ORDER BY sCodDelivery");
  if (t == QLatin1String("webapps")) return QStringLiteral(" ORDER BY sNombre");
  if (t == QLatin1String("promociones")) return QStringLiteral(" ORDER BY sDescripcion");
  return QString();
}

bool EsTablaLocalSinFiltro(const QString& tabla) {
  const QString t = tabla.toLower();
  return t == QLatin1String("whitelist") || t == QLatin1String("pending_devices");
}

// A source value as the target column's kind holds it; a conversion that fails gives null.
QVariant ValorPorTipo(const QVariant& v, TTipoCampo tipo) {
  if (v.isNull()) return QVariant();
  const int t = v.typeId();
  switch (tipo) {
    case TTipoCampo::Entero:
    case TTipoCampo::EnteroLargo: {
      if (t == QMetaType::LongLong) return v;
      if (t == QMetaType::Double) {
        const double d = v.toDouble();
        return std::isfinite(d) && std::fabs(d) < 9.2e18 ? QVariant(qint64(d)) : QVariant();
      }
      bool ok = false;
      const qint64 n = v.toString().trimmed().toLongLong(&ok);
      return ok ? QVariant(n) : QVariant();
    }
    case TTipoCampo::Booleano: {
      const QString s = v.toString().trimmed().toUpper();
      return QVariant(s == QLatin1String("T") || s == QLatin1String("S") || s == QLatin1String("TRUE") || s == QLatin1String("1"));
    }
    case TTipoCampo::Flotante: {
      if (t == QMetaType::Double) return v;
      if (t == QMetaType::LongLong) return QVariant(v.toDouble());
      bool ok = false;
      const double d = v.toString().trimmed().toDouble(&ok);  // C locale: a point
      return ok ? QVariant(d) : QVariant();
    }
    case TTipoCampo::Fecha:
    case TTipoCampo::Hora:
    case TTipoCampo::FechaHora: return v;
    default:
      if (t == QMetaType::QString) return v;
      if (t == QMetaType::Double) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v.toDouble());
        return QVariant(QString::fromLatin1(buf, int(r.ptr - buf)));
      }
      if (t == QMetaType::QByteArray) return QVariant(QString::fromUtf8(v.toByteArray()));
      return QVariant(v.toString());
  }
}

// SQLite's busy ("database is locked") and locked ("database table is locked") failures: another
// connection or statement holds what the query needs, and a moment later it may not.
bool EsBaseOcupadaOBloqueada(const QString& mensaje) {
  return EsErrorDeBloqueo(mensaje) || mensaje.contains(QLatin1String("database table is locked"), Qt::CaseInsensitive);
}

// Makes sure a table with an id column has the primary index on it.
void AsegurarIndiceId(TMemTable& datos) {
  if (datos.IndiceCampo(QStringLiteral("id")) >= 0 && !datos.HasIndex(QStringLiteral("ixdID")))
    datos.AddIndex(QStringLiteral("ixdID"), QStringLiteral("id"), {.Primario = true});
}

// Re-enables the attached controls however the routine ends.
struct TControlesDeshabilitados {
  explicit TControlesDeshabilitados(TMemTable& t) : tabla(t) { tabla.DisableControls(); }
  ~TControlesDeshabilitados() { tabla.EnableControls(); }
  TMemTable& tabla;
};

}  // namespace

QString ColumnaPrecioPredeterminada() {
  return iListaDePreciosPredeterminada <= 1 ? QStringLiteral("rPrecioU")
                                            : QStringLiteral("rPrecioU") + QString::number(iListaDePreciosPredeterminada);
}

QString SelectDeTabla(const QString& tabla, const QString& filtro, TUsoSelect uso, const QString& idList, bool conRG532923) {
  const bool refresco = uso == TUsoSelect::Refresco;
  if ((uso == TUsoSelect::Cargador || refresco) && tabla.compare(QLatin1String("Productos"), Qt::CaseInsensitive) == 0) {
    QString sql = QStringLiteral(
        "SELECT Productos.*, (SELECT count(1) FROM Productosextendido WHERE Productosextendido.DeletedOn is NULL AND "
        "Productosextendido.bActivo='T' AND sTipoExtendido IN ('A','O') and "
        "Productosextendido.idProductoExtendido=Productos.id) as __TieneOpcionales ");
    if (conRG532923) sql += QStringLiteral(", CASE bRG532923 WHEN 'T' THEN 1 ELSE 0 END AS __TieneRG532923");
    sql += QStringLiteral(" FROM Productos WHERE ");
    if (refresco) sql += QStringLiteral("id in(") + idList + QStringLiteral(") AND ");
    sql += QStringLiteral("DeletedOn IS NULL");
    if (bNoVerProductosConPrecioCero)
      sql += QStringLiteral(" AND ((") + ColumnaPrecioPredeterminada() + QStringLiteral(" <> 0) OR (sTipoProducto <> 'P'))");
    return sql + QStringLiteral(" ORDER BY sNombre");
  }
  QString sql = QStringLiteral("SELECT * FROM [") + tabla + QStringLiteral("]");
  const bool sinFiltro = (uso == TUsoSelect::Cargador || refresco) && EsTablaLocalSinFiltro(tabla);
  if (!sinFiltro) {
    sql += QStringLiteral(" WHERE ID IS NOT NULL AND (DeletedOn IS NULL or DeletedOn = '' )");
    if (refresco) sql += QStringLiteral(" AND id in(") + idList + QStringLiteral(")");
    if (!filtro.isEmpty()) {
      if (uso == TUsoSelect::ExportacionJson) sql += QStringLiteral("AND ") + filtro;
      else if (!refresco) sql += QStringLiteral(" AND ") + filtro;
    }
  }
  return sql + OrdenDe(tabla, uso);
}

bool CargarQueryDesdeFS(const QString& sql, TMemTable& destino, QString* error) {
  try {
    TQuerySQL q;
    TEnlace enlace(q);
    q.SQL = sql;
    // Only a busy or locked database is tried again (49 attempts in all): any other failure
    // would fail the same way, and the caller learns it at once.
    QString mensaje;
    for (int intentos = 1; intentos < 50 && !q.Active(); ++intentos) {
      try {
        q.Open();
      } catch (const std::exception& e) {
        mensaje = MensajeDe(e);
        q.Close();
        if (!EsBaseOcupadaOBloqueada(mensaje)) break;
        QThread::msleep(kPausaReintentoMs);
      }
    }
    if (!q.Active()) {
      EscribirLogError(UsuarioLogin + QStringLiteral(": CargarQueryDesdeFS/") + RedactarSQL(sql) + QStringLiteral(" ERROR ") + mensaje);
      throw Excepcion(QStringLiteral("Error al Cargar query desde FS: ") + mensaje);
    }
    CopiarDataSet(destino, q, true);
    if (error) error->clear();
    return true;
  } catch (const std::exception& e) {
    const QString texto = MensajeDe(e);
    EscribirLogTiempo(QStringLiteral("Error Cargando query desde FS: ") + texto + QStringLiteral("\r\n") + RedactarSQL(sql));
    if (error) *error = texto;
    return false;
  }
}

void CargarTablaEnMemoria(const QString& tabla, TMemTable& datos, const QString& filtro) {
  const bool conRG = datos.IndiceCampo(QStringLiteral("bRG532923")) >= 0 ||
                     std::any_of(datos.FieldDefs.begin(), datos.FieldDefs.end(),
                                 [](const TDefCampo& d) { return d.Nombre.compare(QLatin1String("bRG532923"), Qt::CaseInsensitive) == 0; });
  const QString sql = SelectDeTabla(tabla, filtro, TUsoSelect::Cargador, QString(), conRG);
  QString error;
  if (!CargarQueryDesdeFS(sql, datos, &error)) {
    // A failed load is never an empty table: the caller learns it failed.
    if (error.startsWith(QLatin1String("Error al Cargar query desde FS: "))) throw Excepcion(error);
    throw Excepcion(QStringLiteral("Error al Cargar query desde FS: ") + error);
  }
}

void CopiarDataSet(TMemTable& destino, TDataSet& origen, bool copiarDatos) {
  TControlesDeshabilitados controles(destino);
  if (destino.Active()) destino.EmptyTable();
  destino.ClearFieldDefs();
  for (int i = 0; i < origen.FieldCount(); ++i) {
    const TDefCampo& d = origen.DefCampo(i);
    if (d.Tipo == TTipoCampo::Texto || d.Tipo == TTipoCampo::Memo || d.Tipo == TTipoCampo::Desconocido)
      // Shown as text of 256; the values themselves are never cut.
      destino.AddFieldDef(d.Nombre, TTipoCampo::Texto, 256, d.Requerido);
    else
      destino.AddFieldDef(d.Nombre, d.Tipo, d.Tamano, d.Requerido);
  }
  destino.DisableIndexes();
  destino.Close();
  destino.CreateTable();
  if (copiarDatos) {
    destino.Open();
    std::vector<std::pair<int, int>> pares;  // target column, source column
    for (int c = 0; c < destino.FieldCount(); ++c) pares.emplace_back(c, origen.IndiceCampo(destino.DefCampo(c).Nombre));
    const int posicion = origen.RecNo();
    const int filas = origen.RecordCount();
    std::vector<QVariant> valores;
    // The flags and kinds of a catalogue ('T', 'F', 'P') are a handful of short texts repeated on
    // every row: one shared copy of each keeps them out of the allocator and, when a filter reads
    // them on many rows, in the cache.
    QHash<QString, QVariant> cortos;
    for (int r = 0; r < filas; ++r) {
      valores.assign(size_t(destino.FieldCount()), QVariant());
      for (const auto& [t, o] : pares) {
        if (o < 0) continue;
        QVariant v = ValorPorTipo(origen.ValorEnFila(r, o), destino.DefCampo(t).Tipo);
        if (v.typeId() == QMetaType::QString && static_cast<const QString*>(v.constData())->size() <= 2) {
          const QString& texto = *static_cast<const QString*>(v.constData());
          const auto hallado = cortos.constFind(texto);
          if (hallado != cortos.constEnd()) v = *hallado;
          else if (cortos.size() < 4096) cortos.insert(texto, v);
        }
        valores[size_t(t)] = std::move(v);
      }
      try {
        destino.AgregarFila(std::move(valores));
      } catch (...) {
        // A record that cannot be stored is skipped; the others are copied.
      }
    }
    if (posicion >= 0) origen.MoverA(posicion);
    AsegurarIndiceId(destino);
  }
  destino.EnableIndexes();  // on again: the indexes are built once, now
  destino.First();
}

void CopiarRegistroADataSetMemoria(TMemTable& destino, TDataSet& origen) {
  destino.Close();
  for (int i = 0; i < origen.FieldCount(); ++i) {
    const TDefCampo& d = origen.DefCampo(i);
    if (EsCampoVirtual(d.Nombre)) continue;
    destino.AddFieldDef(d.Nombre, d.Tipo, d.Tamano, d.Requerido);
  }
  destino.CreateTable();
  destino.Open();
  if (origen.IsEmpty() || origen.RecNo() < 0) return;
  try {
    destino.Append();
    for (int c = 0; c < destino.FieldCount(); ++c) {
      const int o = origen.IndiceCampo(destino.DefCampo(c).Nombre);
      if (o >= 0) destino.Fields(c).SetValue(origen.Valor(o));
    }
    destino.Post();
  } catch (...) {
    destino.Cancel();
    throw;
  }
}

void VaciarTablaEnMemoria(TMemTable& datos) { datos.EmptyTable(); }

bool ClasificarTablaEnMemoria(TMemTable& datos, const QString& campos) {
  try {
    datos.SortOn(campos, true);
    return true;
  } catch (...) {
    return false;
  }
}

bool RecargarTablaEnMemoria(const QString& tabla, TMemTable* datos) {
  if (!datos) return false;
  TControlesDeshabilitados controles(*datos);
  TMemTable temporal;
  QString idActual;
  try {
    if (datos->Active() && datos->IndiceCampo(QStringLiteral("id")) >= 0) idActual = datos->FieldByName(QStringLiteral("id")).AsString();
  } catch (...) {
    idActual.clear();
  }
  if (!CreaEstructura(tabla, temporal)) return false;
  const bool productos = tabla.compare(QLatin1String("productos"), Qt::CaseInsensitive) == 0;
  // The fresh rows get the index definitions the table is left with, built once, side by side,
  // at the end of their load; the table then takes them over with the rows.
  std::vector<TDefIndice> definiciones;
  for (const TDefIndice& d : datos->IndexDefs()) {
    const bool deProductos = std::any_of(std::begin(kIndicesProductos), std::end(kIndicesProductos),
                                         [&](const char* ix) { return d.Nombre.compare(QLatin1String(ix), Qt::CaseInsensitive) == 0; });
    if (!productos || !deProductos) definiciones.push_back(d);
  }
  if (temporal.IndiceCampo(QStringLiteral("id")) >= 0 &&
      std::none_of(definiciones.begin(), definiciones.end(), [](const TDefIndice& d) { return d.Nombre == QLatin1String("ixdID"); }))
    definiciones.push_back({QStringLiteral("ixdID"), QStringLiteral("id"), {.Primario = true}});
  if (productos) {
    definiciones.push_back({QStringLiteral("ixsCodProducto"), QStringLiteral("sCodProducto"), {}});
    definiciones.push_back({QStringLiteral("ixsEan"), QStringLiteral("sEan"), {.SinMayusculas = true}});
    for (int n = 2; n <= 5; ++n)
      definiciones.push_back({QStringLiteral("ixsEan%1").arg(n), QStringLiteral("sEan%1").arg(n), {.SinMayusculas = true}});
  }
  const QString palabras = productos ? QString::fromLatin1(kCamposBusquedaProductos) : datos->CamposPalabras();
  for (const TDefIndice& d : definiciones) temporal.AddIndex(d.Nombre, d.Campos, d.Opciones);
  temporal.IndexarPalabras(palabras);
  CargarTablaEnMemoria(tabla, temporal);  // a failure here leaves the dataset as it was
  try {
    // Index maintenance off while the rows and the index definitions go in; what the fresh rows
    // did not bring built is built once at the end. The product indexes are defined afresh: one
    // the table has under the same definition is kept as a definition and its rows replaced.
    datos->DisableIndexes();
    if (productos) {
      try {
        for (const TDefIndice& d : definiciones) datos->AddIndex(d.Nombre, d.Campos, d.Opciones);
      } catch (const std::exception& e) {
        EscribirLogError(QStringLiteral("No se puede recrear indicen en memoria la tabla: ") + tabla + QStringLiteral("- Exception: ") + MensajeDe(e));
      }
    } else if (temporal.IndiceCampo(QStringLiteral("id")) >= 0 && !datos->HasIndex(QStringLiteral("ixdID"))) {
      datos->AddIndex(QStringLiteral("ixdID"), QStringLiteral("id"), {.Primario = true});
    }
    datos->IndexarPalabras(palabras);
    datos->TomarDe(temporal);
    if (!datos->Active()) datos->Open();
    AsegurarIndiceId(*datos);
    datos->EnableIndexes();
    if (!idActual.isEmpty()) datos->Locate(QStringLiteral("id"), idActual);
  } catch (const std::exception& e) {
    datos->EnableIndexes();
    EscribirLogError(QStringLiteral("No se puede recargar en memoria la tabla: ") + tabla + QStringLiteral("- Exception: ") + MensajeDe(e));
  }
  return true;
}

bool ActualizarRegistrosEnMemoria(const QString& tabla, const QString& idList, TMemTable* datos) {
  if (!datos || idList.isEmpty()) return false;
  TControlesDeshabilitados controles(*datos);
  TMemTable temporal;
  if (!CreaEstructura(tabla, temporal)) return false;
  const bool conRG = temporal.IndiceCampo(QStringLiteral("bRG532923")) >= 0;
  QString error;
  if (!CargarQueryDesdeFS(SelectDeTabla(tabla, QString(), TUsoSelect::Refresco, idList, conRG), temporal, &error))
    throw Excepcion(error.startsWith(QLatin1String("Error al Cargar query desde FS: ")) ? error
                                                                                       : QStringLiteral("Error al Cargar query desde FS: ") + error);
  const bool productos = tabla.compare(QLatin1String("productos"), Qt::CaseInsensitive) == 0;
  try {
    datos->Open();
    // A row the screen's filter hides (the sale screen's search, say) is still the row to update:
    // looked for among the visible rows it would be appended again under the same id.
    TFiltroLevantado sinFiltro(*datos);
    for (temporal.First(); !temporal.Eof(); temporal.Next()) {
      const QVariant id = temporal.FieldByName(QStringLiteral("id")).AsVariant();
      if (datos->Locate(QStringLiteral("id"), id)) {
        datos->Edit();
        for (int c = 0; c < datos->FieldCount(); ++c) {
          const QString nombre = datos->DefCampo(c).Nombre;
          if (nombre.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0) continue;
          if (productos && nombre.compare(QLatin1String("rStock"), Qt::CaseInsensitive) == 0) continue;  // the in-memory stock stays
          const int o = temporal.IndiceCampo(nombre);
          if (o >= 0) datos->Fields(c).SetValue(temporal.Valor(o));
        }
        datos->Post();
      } else {
        datos->Append();
        for (int c = 0; c < datos->FieldCount(); ++c) {
          const QString nombre = datos->DefCampo(c).Nombre;
          if (nombre.startsWith(QLatin1String("__"))) continue;
          const int o = temporal.IndiceCampo(nombre);
          if (o >= 0) datos->Fields(c).SetValue(temporal.Valor(o));
        }
        datos->Post();
      }
    }
  } catch (const std::exception& e) {
    if (datos->State() != TEstadoDataSet::Navegando && datos->Active()) datos->Cancel();
    EscribirLogError(QStringLiteral("No se puede actualizar la tabla en memoria: ") + tabla + QStringLiteral("- Exception: ") + MensajeDe(e));
  }
  return true;
}

TFiltroLevantado::TFiltroLevantado(TMemTable& Tabla) : m_tabla(Tabla) {
  m_marcador = m_tabla.Active() ? m_tabla.GetBookmark() : -1;
  if (!m_tabla.Filtered()) return;
  m_filtrada = true;
  m_filtro = m_tabla.Filter();
  m_tabla.DisableControls();
  m_tabla.SetFiltered(false);
}

TFiltroLevantado::~TFiltroLevantado() {
  try {
    // Left by a failure in the middle of an edit, the pending row would be posted onto whatever
    // row the filter's return makes current.
    if (m_tabla.Active() && m_tabla.State() != TEstadoDataSet::Navegando) m_tabla.Cancel();
    if (m_filtrada) {
      m_tabla.SetFilter(m_filtro);
      m_tabla.SetFiltered(true);
    }
    if (m_marcador > 0 && m_tabla.BookmarkValid(m_marcador)) (void)m_tabla.GotoBookmark(m_marcador);
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("No se puede restablecer el filtro de productos: ") + MensajeDe(e));
  }
  if (m_filtrada) m_tabla.EnableControls();
}

void RecortarTablaRegistro() {
  try {
    // A write like any other: under the statement lock, so it never meets another statement of
    // the program half-way.
    QMutexLocker bloqueo(&CriticalSectionEjecutarQuery);
    const std::unique_ptr<TConexionSQL> conexion = CrearConexionPropia();
    EjecutarSQLDirecto(conexion.get(),
                       QStringLiteral("DELETE FROM \"Registro\" WHERE \"id\" NOT IN (SELECT \"id\" FROM \"Registro\" ORDER BY "
                                      "\"fCreacion\" DESC LIMIT 200) AND \"id\" NOT IN (SELECT \"id\" FROM \"Registro\" WHERE "
                                      "\"Message\" IN ('Login', 'Logout') ORDER BY \"fCreacion\" DESC LIMIT 200)"));
  } catch (...) {
  }
}

void IndexarProductosEnMemoria(TMemTable& Productos) {
  // Defined with maintenance off and built once when it comes on: each index, and the word
  // index, side by side; an index already there under the same definition (the load's ixdID)
  // is kept.
  const bool activos = Productos.IndexesEnabled();
  Productos.DisableIndexes();
  Productos.AddIndex(QStringLiteral("ixdID"), QStringLiteral("id"), {true, false});
  Productos.AddIndex(QStringLiteral("ixsCodProducto"), QStringLiteral("sCodProducto"));
  for (const char* ean : {"sEan", "sEan2", "sEan3", "sEan4", "sEan5"})
    Productos.AddIndex(QStringLiteral("ix") + QString::fromLatin1(ean), QString::fromLatin1(ean), {false, true});
  Productos.IndexarPalabras(QLatin1String(kCamposBusquedaProductos));
  if (activos) Productos.EnableIndexes();
}
