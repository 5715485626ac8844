// Table downloads from the cloud and their writing into the local tables.
#include "sync/udescarga.h"
#include "sync/uinstalar_sync.h"

#include "data/ganchos.h"
#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "data/utabla.h"
#include "settings/variables_configuracion.h"
#include "sync/ucodec.h"
#include "sync/ucodigos_sincro.h"
#include "sync/umodelo.h"
#include "sync/unube.h"
#include "sync/unube_comun.h"

#include "data/globales_enlace.h"
#include "data/globales_estructuras.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "platform/memtable.h"
#include "platform/sqlsentencia.h"

#include <QHash>
#include <QMutex>
#include <QStringList>
#include <sqlite3.h>

#include <atomic>
#include <charconv>
#include <condition_variable>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace Descarga {

namespace {

std::atomic<int> g_filasPorPagina{kFilasPorPagina};
QMutex g_lockCancelacion;
std::function<bool()> g_cancelacion;

bool Cancelado() {
  std::function<bool()> f;
  {
    QMutexLocker l(&g_lockCancelacion);
    f = g_cancelacion;
  }
  return f && f();
}

const QString kSinDatosRemotos = QStringLiteral("Error al cargar datos remotos para estado de sincronizacion");
const QString kSinFilas = QStringLiteral("La nube no envió filas: ");
const QString kSinToken = QStringLiteral("No hay token establecido");

void ValidarTabla(const QString& tabla) {
  if (!Modelo::EsIdentificadorTablaValido(tabla))
    throw Excepcion(QStringLiteral("Nombre de tabla no válido: ") + tabla.left(64));
}

QString LineaCuerpo(const QString& cuerpo) {
  if (cuerpo.size() <= 2000) return QStringLiteral("  Response Body: ") + cuerpo;
  return QStringLiteral("  Response Body (primeros 2000 chars): ") + cuerpo.left(2000);
}

// One GET of a page: the body as read (gzip inflated), the data stamp header and the body parsed
// on the thread that fetched it. The body stays in bytes; its text is made only for the lines of
// a failure.
struct TPagina {
  QByteArray Cuerpo;
  QString Sello;
  bool Vacia = true;      // nothing but blanks: never parsed
  bool Parseada = false;  // a JSON value (maybe not a list) is in Filas
  QString ErrorJson;      // why the parse failed
  std::unique_ptr<TJsonDocumento> Filas;

  QString Texto() const { return QString::fromUtf8(Cuerpo); }
};

// The bytes of a page. A short body is kept as it came, so that an empty answer is told apart
// from an empty list. A body that is not valid UTF-8 is read as its text is (every broken
// sequence a U+FFFD), so the parser and the log lines see the same characters.
QByteArray LeerCuerpoPagina(const QByteArray& cuerpo) {
  QByteArray bytes = cuerpo;
  if (cuerpo.size() > 10 && uint8_t(cuerpo[0]) == 0x1F && uint8_t(cuerpo[1]) == 0x8B) {
    bytes.clear();
    DescomprimirGZip(cuerpo, bytes);  // what was inflated is read whatever the checksum says
  }
  if (!QUtf8StringView(bytes).isValidUtf8()) bytes = QString::fromUtf8(bytes).toUtf8();
  return bytes;
}

// True when the text of the body is empty after trimming blanks; a body that begins with an
// ASCII character other than a blank is answered without making its text.
bool CuerpoEnBlanco(const QByteArray& cuerpo) {
  for (const char c : cuerpo) {
    const auto u = static_cast<unsigned char>(c);
    if (u == ' ' || (u >= '\t' && u <= '\r')) continue;
    if (u < 0x80) return false;
    return QString::fromUtf8(cuerpo).trimmed().isEmpty();
  }
  return true;
}

TPagina Descargar(const THttpCliente& cliente, const QString& url) {
  QString errorLogin;
  AsegurarToken(errorLogin);
  TPeticionHttp p = PeticionNube("GET", url);
  AgregarCabecerasGzip(p, "application/json");
  AgregarAutorizacion(p, TokenApi());
  TRespuestaHttp r = cliente.Get(p);
  FallarPorRazon(r);
  TPagina pagina;
  pagina.Cuerpo = LeerCuerpoPagina(r.Cuerpo);
  r.Cuerpo.clear();
  pagina.Sello = QString::fromUtf8(r.Cabecera("Ultima-Modificacion-DML")).trimmed();
  if (pagina.Sello.isEmpty())
    EscribirLogTiempo(QStringLiteral("Header Ultima-Modificacion-DML no encontrado en respuesta"));
  else
    EscribirLogTiempo(QStringLiteral("Header Ultima-Modificacion-DML recibido: ") + pagina.Sello);
  pagina.Vacia = CuerpoEnBlanco(pagina.Cuerpo);
  if (!pagina.Vacia) {
    pagina.Filas = std::make_unique<TJsonDocumento>();
    pagina.Parseada = JsonParsear(pagina.Cuerpo, *pagina.Filas, &pagina.ErrorJson);
  }
  return pagina;
}

// Why a parsed page is not a list of rows: the message of an error body when it has one.
QString RazonSinFilas(const TJsonDocumento& doc) {
  if (doc.IsObject()) {
    const TJsonValor* error = JsonMiembro(doc, "error");
    const TJsonValor* mensaje = error && error->IsObject() ? JsonMiembro(*error, "message") : nullptr;
    if (mensaje && mensaje->IsString() && mensaje->GetStringLength() > 0) return JsonValorComoTexto(*mensaje);
    if (error && error->IsString() && error->GetStringLength() > 0) return JsonValorComoTexto(*error);
    return QStringLiteral("la respuesta es un objeto, no una lista de filas");
  }
  return QStringLiteral("la respuesta no es una lista de filas");
}

// A page is a list of rows; anything else (an empty answer, an error body, any other value)
// fails the download, so that it is never taken for a table without rows.
void ExigirLista(bool vacia, const TJsonDocumento& filas) {
  if (vacia) throw Excepcion(kSinFilas + QStringLiteral("la respuesta está vacía"));
  if (!filas.IsArray()) throw Excepcion(kSinFilas + RazonSinFilas(filas));
}

// What the paging loop asks of each form of download.
struct TFormaDescarga {
  // The query of the page that skips that many rows; the form writes its log line.
  std::function<QString(int Saltear)> Query;
  // A page's body that is not JSON: the form's log lines, then it raises "Error de JSON: " +
  // message.
  std::function<void(const TPagina& Pagina, const QString& Url)> FallarJson;
  // Every page that arrived as a list (maybe empty) with its data stamp header; false stops the
  // download (it was cancelled).
  std::function<bool(TJsonDocumento& Filas, const QString& Sello)> AlRecibir;
  // Writes the form's lines for a failed page and gives the text the download raises.
  std::function<QString(const std::exception& Fallo, const QString& Url, const QString& UltimoCuerpo)> AlFallar;
};

// The one paging loop of both downloads: page after page until an empty one (a table that is not
// paged has one page). A page refused with 401 leads to a new login and the same page again, up
// to kReintentos401 refusals in a row; that last refusal, like every other failure, raises the
// form's text with the failure's kind, so the caller logs it and keeps the table's stamp.
//
// The next page is asked for, inflated and parsed on a network thread while this thread maps the
// rows of the one before it and, when that page completes a batch, writes the batch; so the
// cloud's serving overlaps the local work. The rows are written at the same points as when the
// pages came one after another, so a failure leaves stored exactly what it left then. Nothing else changes either: the
// pages are handed to the form in their order, and a download that stops (a failure, a refusal
// of the writer, a cancellation) waits for the one request still under way and drops its page.
void RecorrerPaginas(const QString& Tabla, const TFormaDescarga& forma) {
  const bool paginar = EsTablaPaginada(Tabla);
  const THttpCliente cliente;
  int saltear = 0;
  int rechazos401 = 0;
  QByteArray ultimoCuerpo;
  auto pedir = [&cliente](const QString& url) {
    return std::async(std::launch::async, [&cliente, url] { return Descargar(cliente, url); });
  };
  QString url = UrlBaseApi() + NombreRecursoApi(Tabla) + forma.Query(saltear);
  std::future<TPagina> enCamino = pedir(url);
  for (;;) {
    TJsonDocumento filas;
    QString sello;
    try {
      TPagina pagina = enCamino.get();
      ultimoCuerpo = pagina.Cuerpo;
      sello = pagina.Sello;
      if (!pagina.Vacia) {
        if (!pagina.Parseada) forma.FallarJson(pagina, url);
        filas = std::move(*pagina.Filas);
      }
      ExigirLista(pagina.Vacia, filas);
    } catch (const std::exception& e) {
      const QString texto = forma.AlFallar(e, url, QString::fromUtf8(ultimoCuerpo));
      if (EsNoAutorizado(e) && ++rechazos401 < kReintentos401) {
        RenovarTokenTras401();
        enCamino = pedir(url);  // the same page again
        continue;
      }
      throw ExcepcionConCausa(texto, e);
    }
    rechazos401 = 0;
    const bool ultima = filas.Empty() || !paginar;
    QString siguiente;
    if (!ultima) {
      saltear += g_filasPorPagina.load();
      siguiente = UrlBaseApi() + NombreRecursoApi(Tabla) + forma.Query(saltear);
      enCamino = pedir(siguiente);
    }
    if (!forma.AlRecibir(filas, sello) || ultima) return;
    url = siguiente;
  }
}

// Writes one page's statements in one transaction. When the transaction fails for a row's
// content, the rows are written one by one so that only the refused row is lost; a lock that
// outlasts the retries raises.
int GrabarTrozo(const QString& tabla, const QStringList& sentencias) {
  QString error;
  if (EjecutarQueriesEnTransaccion(tabla, sentencias, error)) return int(sentencias.size());
  if (EsErrorDeBloqueo(error)) throw Excepcion(QStringLiteral("Error al grabar filas de ") + tabla + QStringLiteral(": ") + error);
  int grabadas = 0;
  for (const QString& sql : sentencias) {
    if (Cancelado()) break;
    if (EjecutarQuery(tabla, sql, error)) {
      ++grabadas;
    } else if (EsErrorDeBloqueo(error)) {
      throw Excepcion(QStringLiteral("Error al grabar filas de ") + tabla + QStringLiteral(": ") + error);
    } else {
      EscribirLogError(UsuarioLogin + QStringLiteral(": GrabarFilasApiEnTabla/") + tabla +
                       QStringLiteral(" fila rechazada: ") + RedactarSQL(error));
    }
  }
  return grabadas;
}

// One value of a downloaded row as it is bound: the same value the records' INSERT builder writes
// as an SQL literal (a quoted text, or the number's shortest text, which SQLite reads as an
// integer when it has no point or exponent and fits, and as a real otherwise).
struct TValorLigado {
  enum class Tipo { Texto, Entero, Real } Clase = Tipo::Texto;
  QByteArray Texto;
  qint64 Entero = 0;
  double Real = 0;
};

// A downloaded row: the table's columns it fills (indexes into the table's column list) and
// their values.
struct TFilaLigada {
  QByteArray Forma;  // the column indexes, one byte pair each: the key of the row's statement
  std::vector<TValorLigado> Valores;
};

TValorLigado ValorTexto(const QString& texto) { return {TValorLigado::Tipo::Texto, texto.toUtf8(), 0, 0}; }

TValorLigado ValorNumero(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  TValorLigado valor;
  qint64 entero = 0;
  const auto e = std::from_chars(buf, r.ptr, entero);
  if (e.ec == std::errc() && e.ptr == r.ptr) {
    valor.Clase = TValorLigado::Tipo::Entero;
    valor.Entero = entero;
  } else {
    valor.Clase = TValorLigado::Tipo::Real;
    valor.Real = v;
  }
  return valor;
}

// A JSON text as the records' builder stores it: read into a QString (a broken UTF-8 sequence
// becomes U+FFFD) and written back as UTF-8. Plain ASCII is taken as it is.
QByteArray TextoJson(const TJsonValor& v) {
  const char* p = v.GetString();
  const int n = int(v.GetStringLength());
  bool ascii = true;
  for (int i = 0; i < n && ascii; ++i) ascii = (static_cast<unsigned char>(p[i]) & 0x80) == 0 && p[i] != 0;
  if (ascii) return QByteArray(p, n);
  return QString::fromUtf8(p, n).toUtf8();
}

// Folds the pages a writer commits into the database file on a thread and connection of its
// own, while the writer goes on with the next page's rows; each fold copies what was committed
// when it began and never waits for a lock (a passive checkpoint), so the writer's own fold at
// the end is left only the last pages. A writer of one page never starts it. Without a
// connection of its own it folds nothing.
class TPuntoControlParalelo {
public:
  TPuntoControlParalelo() = default;
  ~TPuntoControlParalelo() { Terminar(); }
  TPuntoControlParalelo(const TPuntoControlParalelo&) = delete;
  TPuntoControlParalelo& operator=(const TPuntoControlParalelo&) = delete;

  // After each commit of the writer.
  void Avisar() {
    std::lock_guard<std::mutex> l(m_mutex);
    if (m_fin || ++m_commits < 2) return;
    m_pendiente = true;
    if (!m_hilo.joinable()) m_hilo = std::thread([this] { Correr(); });
    m_aviso.notify_one();
  }
  // Waits for a fold under way; none starts after it.
  void Terminar() noexcept {
    {
      std::lock_guard<std::mutex> l(m_mutex);
      m_fin = true;
    }
    m_aviso.notify_one();
    if (m_hilo.joinable()) m_hilo.join();
  }

private:
  void Correr() {
    std::unique_ptr<TConexionSQL> conexion;
    try {
      conexion = CrearConexionPropia();
    } catch (const std::exception&) {
      return;
    }
    for (;;) {
      {
        std::unique_lock<std::mutex> l(m_mutex);
        m_aviso.wait(l, [this] { return m_pendiente || m_fin; });
        if (m_fin) break;
        m_pendiente = false;
      }
      sqlite3_wal_checkpoint_v2(conexion->Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_aviso;
  int m_commits = 0;
  bool m_pendiente = false;
  bool m_fin = false;
  std::thread m_hilo;
};

// Writes downloaded rows with one prepared INSERT OR REPLACE per shape of row (in practice one
// per table), reused across pages with the row's values bound. It stores what the statements of
// the records' INSERT builder (TTabla::GenerarInsertDesdeJson, replace = true) store: the same
// columns, the same values, the same change note. A page whose transaction fails for a row's
// content is written again through those statements, row by row, as before.
class TEscritorFilasApi {
public:
  explicit TEscritorFilasApi(const QString& tabla) : m_tabla(tabla), m_mayus(tabla.toUpper()) {
    CreaEstructuraEnStringList(tabla, m_columnas);
    for (const QString& c : m_columnas) {
      m_columnasUtf8 << c.toUtf8();
      m_reglas.push_back(ReglaColumnaDescargada(m_mayus, c));
    }
  }
  ~TEscritorFilasApi() { Terminar(); }
  TEscritorFilasApi(const TEscritorFilasApi&) = delete;
  TEscritorFilasApi& operator=(const TEscritorFilasApi&) = delete;

  // The row's columns and values; adds to the change note as the builder does.
  TFilaLigada Mapear(const TJsonValor& Nodo, QString& CambiosPrecio) {
    TFilaLigada fila;
    TLectorJsonEnOrden lector(Nodo);
    auto agregar = [&fila](qsizetype i, TValorLigado v) {
      fila.Forma.append(char(i & 0xFF)).append(char((i >> 8) & 0xFF));
      fila.Valores.push_back(std::move(v));
    };
    for (qsizetype i = 0; i < m_columnas.size(); ++i) {
      const TJsonValor* v = lector.Miembro(m_columnasUtf8[i], m_columnas[i]);
      if (!v || v->IsObject() || v->IsArray() || v->IsBool()) continue;
      const TReglaColumnaDescargada& regla = m_reglas[size_t(i)];
      if (v->IsNull()) {
        if (regla.Nulo != TSustitutoColumna::Ninguno) agregar(i, ValorTexto(TextoSustituto(regla.Nulo)));
        continue;
      }
      if (v->IsNumber()) {
        if (regla.Precio) m_precios.Anotar(Nodo, v->GetDouble(), CambiosPrecio);
        agregar(i, ValorNumero(v->GetDouble()));
        continue;
      }
      if (v->GetStringLength() == 0 && regla.Vacio != TSustitutoColumna::Ninguno)
        agregar(i, ValorTexto(TextoSustituto(regla.Vacio)));
      else
        agregar(i, {TValorLigado::Tipo::Texto, TextoJson(*v), 0, 0});
    }
    return fila;
  }

  // Writes the rows in one transaction: the number written. A lock that outlasts the retries
  // raises; a refused row sends the page through the builder's statements (GrabarTrozo).
  int Grabar(const std::vector<const TJsonValor*>& nodos, const std::vector<TFilaLigada>& filas) {
    if (filas.empty()) return 0;
    QString fallo;
    {
      QMutexLocker bloqueo(&CriticalSectionEjecutarQuery);
      TQuerySQL q;
      TEnlace enlace(q);
      TReintento reintento;
      for (;;) {
        try {
          enlace.Transaccion()->StartTransaction();
          for (const TFilaLigada& f : filas) Ejecutar(enlace.Conexion()->Handle(), f);
          enlace.Transaccion()->Commit();
          if (m_cacheAnterior) m_puntoControl.Avisar();
          return int(filas.size());
        } catch (const std::exception& e) {
          fallo = MensajeDe(e);
          enlace.Transaccion()->Rollback();
          if (!EsErrorDeBloqueo(fallo)) break;
          if (!reintento.OtraVez(fallo))
            throw Excepcion(QStringLiteral("Error al grabar filas de ") + m_tabla + QStringLiteral(": ") + fallo);
        }
      }
    }
    // A row SQLite refused for its content: the page as statements, which find and log it.
    TTablaLibre registro;
    QString nota;
    QStringList sentencias;
    for (const TJsonValor* n : nodos) sentencias << registro.GenerarInsertDesdeJson(m_tabla, *n, true, nota);
    return GrabarTrozo(m_tabla, sentencias);
  }

  // Gives the connection back as it was, and folds the pages written into the database file in
  // one checkpoint. Called after the last page, and by the destructor after a failure.
  void Terminar() noexcept {
    if (!m_db) return;
    try {
      QMutexLocker bloqueo(&CriticalSectionEjecutarQuery);
      TQuerySQL q;
      TEnlace enlace(q);
      sqlite3* db = enlace.Conexion() ? enlace.Conexion()->Handle() : nullptr;
      m_sentencias.clear();
      m_puntoControl.Terminar();
      if (db == m_db && m_cacheAnterior) {
        EjecutarSQLEnHandle(db, QStringLiteral("PRAGMA cache_size = %1; PRAGMA wal_autocheckpoint = %2")
                                    .arg(*m_cacheAnterior)
                                    .arg(m_puntoControlAnterior));
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      }
    } catch (const std::exception& e) {
      EscribirLogError(UsuarioLogin + QStringLiteral(": GrabarFilasApiEnTabla/") + m_tabla + QStringLiteral(" ") + MensajeDe(e));
    }
    m_db = nullptr;
  }

private:
  static qint64 LeerPragma(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    qint64 valor = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      valor = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return valor;
  }

  // For the pages of this writer the connection keeps the table's and its indexes' pages in
  // memory (a download of 100,000 products touches some 80 MB of them; the default cache of 2 MB
  // read them back and decrypted them over and over), and the pages written are folded into the
  // database file once at the end instead of after every page, each fold waiting for the disk.
  void PrepararConexion() {
    m_cacheAnterior = LeerPragma(m_db, "PRAGMA cache_size");
    m_puntoControlAnterior = LeerPragma(m_db, "PRAGMA wal_autocheckpoint");
    EjecutarSQLEnHandle(m_db, QStringLiteral("PRAGMA cache_size = -131072; PRAGMA wal_autocheckpoint = 0"));
  }

  void Ejecutar(sqlite3* db, const TFilaLigada& f) {
    if (db != m_db) {
      m_sentencias.clear();
      m_db = db;
      PrepararConexion();
    }
    std::unique_ptr<TSentenciaPreparada>& st = m_sentencias[f.Forma];
    if (!st) {
      QStringList nombres, marcas;
      for (int k = 0; k + 1 < f.Forma.size(); k += 2) {
        const int i = (static_cast<unsigned char>(f.Forma[k])) | (static_cast<unsigned char>(f.Forma[k + 1]) << 8);
        nombres << m_columnas[i];
        marcas << QStringLiteral("?");
      }
      st = std::make_unique<TSentenciaPreparada>(
          db, (QStringLiteral("INSERT OR REPLACE INTO ") + m_tabla + QStringLiteral(" (") + nombres.join(QLatin1Char(',')) +
               QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QStringLiteral(")"))
                  .toUtf8());
    }
    for (size_t k = 0; k < f.Valores.size(); ++k) {
      const TValorLigado& v = f.Valores[k];
      const int indice = int(k) + 1;
      switch (v.Clase) {
        case TValorLigado::Tipo::Texto: st->LigarTexto(indice, v.Texto.constData(), int(v.Texto.size())); break;
        case TValorLigado::Tipo::Entero: st->LigarEntero(indice, v.Entero); break;
        case TValorLigado::Tipo::Real: st->LigarReal(indice, v.Real); break;
      }
    }
    st->Ejecutar();
  }

  QString m_tabla;
  QString m_mayus;
  QStringList m_columnas;
  QList<QByteArray> m_columnasUtf8;
  std::vector<TReglaColumnaDescargada> m_reglas;
  TPreciosAnteriores m_precios;
  sqlite3* m_db = nullptr;
  std::optional<qint64> m_cacheAnterior;
  qint64 m_puntoControlAnterior = 1000;
  std::map<QByteArray, std::unique_ptr<TSentenciaPreparada>> m_sentencias;
  TPuntoControlParalelo m_puntoControl;
};

// The rows of one batch of a download on their way to the table, in their order: the parsed
// pages they came in (kept for their nodes) and, for the rows mapped ahead while later pages were
// still arriving, their bound values and what each added to the change note. Writing the batch
// (Grabar) goes through the rows as the writing of a list of rows always did, mapping those not
// mapped ahead, so the rows stored, the note, the ids and the log lines are the same whether or
// not a row was mapped ahead.
class TLoteFilas {
public:
  explicit TLoteFilas(const QString& tabla) : m_tabla(tabla) {}
  TLoteFilas(const TLoteFilas&) = delete;
  TLoteFilas& operator=(const TLoteFilas&) = delete;

  const std::vector<const TJsonValor*>& Nodos() const { return m_nodos; }

  // The elements of a list of rows, mapped when the batch is written.
  void AgregarFilas(const TJsonValor& filas) {
    for (const TJsonValor& f : filas.GetArray()) m_nodos.push_back(&f);
  }

  // A page that arrived (a list), kept with the batch; its rows are mapped now, while the next
  // page is on its way.
  void AgregarPagina(TJsonDocumento& pagina) {
    auto doc = std::make_unique<TJsonDocumento>();
    doc->Swap(pagina);
    for (const TJsonValor& f : doc->GetArray()) m_nodos.push_back(&f);
    m_paginas.push_back(std::move(doc));
    if (!m_mapeoAdelantado) return;
    try {
      TEscritorFilasApi& escritor = Escritor();
      while (m_filas.size() < m_nodos.size()) {
        const qsizetype inicio = m_nota.size();
        try {
          m_filas.push_back(escritor.Mapear(*m_nodos[m_filas.size()], m_nota));
        } catch (...) {
          // The row is mapped again when the batch is written, where a failure means what it
          // always meant.
          m_nota.truncate(inicio);
          throw;
        }
        m_finNota.push_back(m_nota.size());
      }
    } catch (...) {
      m_mapeoAdelantado = false;
    }
  }

  // Writes the rows in order, one transaction for every page's worth of rows, reading the cancel
  // flag before each; the number of rows processed, and in *grabadas the number written. Each
  // row's text id goes to *ids when given.
  int Grabar(QString& nota, QString* ids, int* grabadas) {
    TEscritorFilasApi& escritor = Escritor();
    // The statement of each row still goes to the time log when someone reads it.
    std::unique_ptr<TTablaLibre> registroLog;
    if (LogTiempoEscuchado()) registroLog = std::make_unique<TTablaLibre>();
    QString notaLog;
    int procesadas = 0;
    int total = 0;
    const size_t porTrozo = size_t(g_filasPorPagina.load());
    std::vector<const TJsonValor*> nodos;
    std::vector<TFilaLigada> trozo;
    for (size_t i = 0; i < m_nodos.size(); ++i) {
      if (trozo.empty() && Cancelado()) break;
      const TJsonValor& fila = *m_nodos[i];
      if (ids) {
        const TJsonValor* id = JsonMiembro(fila, "id");
        if (id && id->IsString() && id->GetStringLength() > 0) {
          if (!ids->isEmpty()) *ids += QLatin1Char(',');
          *ids += QuotedStr(JsonValorComoTexto(*id));
        }
      }
      if (registroLog) (void)registroLog->GenerarInsertDesdeJson(m_tabla, fila, true, notaLog);
      if (i < m_filas.size()) {
        const qsizetype inicio = i == 0 ? 0 : m_finNota[i - 1];
        if (m_finNota[i] > inicio) nota += QStringView(m_nota).mid(inicio, m_finNota[i] - inicio);
        trozo.push_back(std::move(m_filas[i]));
      } else {
        trozo.push_back(escritor.Mapear(fila, nota));
      }
      nodos.push_back(&fila);
      ++procesadas;
      if (trozo.size() >= porTrozo) {
        total += escritor.Grabar(nodos, trozo);
        trozo.clear();
        nodos.clear();
      }
    }
    if (!trozo.empty()) total += escritor.Grabar(nodos, trozo);
    escritor.Terminar();
    if (grabadas) *grabadas = total;
    return procesadas;
  }

private:
  // Made when the batch's first row is mapped: it reads the table's columns and, for the change
  // note, the prices stored before the batch.
  TEscritorFilasApi& Escritor() {
    if (!m_escritor) m_escritor = std::make_unique<TEscritorFilasApi>(m_tabla);
    return *m_escritor;
  }

  QString m_tabla;
  std::unique_ptr<TEscritorFilasApi> m_escritor;
  std::vector<std::unique_ptr<TJsonDocumento>> m_paginas;
  std::vector<const TJsonValor*> m_nodos;
  bool m_mapeoAdelantado = true;
  std::vector<TFilaLigada> m_filas;  // the rows mapped ahead: the first m_filas.size() of m_nodos
  QString m_nota;                    // what those rows added to the change note
  std::vector<qsizetype> m_finNota;  // where each one's part of m_nota ends
};

int Grabar(const QString& tabla, const TJsonValor& filas, QString& nota, QString* ids, int* grabadas) {
  ValidarTabla(tabla);
  if (grabadas) *grabadas = 0;
  if (!filas.IsArray()) return 0;
  TLoteFilas lote(tabla);
  lote.AgregarFilas(filas);
  return lote.Grabar(nota, ids, grabadas);
}

// The incremental download; the rows of the last, incomplete batch are left in Lote.
void DescargarDesde(const QString& Tabla, const QString& Desde, QString& NotaCambios, QString& SelloDatos,
                    std::unique_ptr<TLoteFilas>& Lote, int* FilasGrabadas);

}  // namespace

void EstablecerCancelacion(std::function<bool()> cancelada) {
  QMutexLocker l(&g_lockCancelacion);
  g_cancelacion = std::move(cancelada);
}

void EstablecerFilasPorPagina(int filas) { g_filasPorPagina = filas > 0 ? filas : kFilasPorPagina; }
int FilasPorPagina() { return g_filasPorPagina.load(); }

namespace {

void FallarRespuestaJson(const QString& Cuerpo, const QString& error) {
  EscribirLogTiempo(QStringLiteral("Error de JSON: ") + error + QStringLiteral("\r\nJSON: \r\n") + Cuerpo.left(2000));
  EscribirLogError(UsuarioLogin + QStringLiteral(": ProcesarRespuestaJson ERROR: ") + error);
  EscribirLogError(QStringLiteral("  Response Length: ") + QString::number(Cuerpo.size()));
  EscribirLogError(LineaCuerpo(Cuerpo));
  throw Excepcion(QStringLiteral("Error de JSON: ") + error);
}

}  // namespace

void ProcesarRespuestaJson(const QString& Cuerpo, TJsonDocumento& Destino) {
  QString error;
  if (JsonParsear(Cuerpo.toUtf8(), Destino, &error)) return;
  FallarRespuestaJson(Cuerpo, error);
}

void AgregarElementosJson(const TJsonValor& Origen, TJsonDocumento& Destino) {
  if (!Origen.IsArray()) return;
  if (!Destino.IsArray()) Destino.SetArray();
  auto& asignador = Destino.GetAllocator();
  for (const TJsonValor& v : Origen.GetArray()) Destino.PushBack(TJsonValor(v, asignador), asignador);
}

TJsonDocumento ObtenerDatosTablaDesdeApi(const QString& Tabla, const QString& Filtro) {
  ValidarTabla(Tabla);
  TJsonDocumento resultado;
  resultado.SetArray();
  const bool paginar = EsTablaPaginada(Tabla);
  const QString prefijo = UsuarioLogin + QStringLiteral(": ObtenerDatosTablaDesdeApi/") + Tabla;
  TFormaDescarga forma;
  forma.Query = [&](int saltear) {
    const QString query = ConstruirQueryCompleta(Tabla, Filtro, saltear);
    EscribirLogTiempo(prefijo + QStringLiteral(" Filtro: ") + query + QStringLiteral(" ; Paginar: ") +
                      (paginar ? QStringLiteral("Si") : QStringLiteral("No")));
    return query;
  };
  forma.FallarJson = [&](const TPagina& p, const QString& url) {
    const QString& error = p.ErrorJson;
    const QString cuerpo = p.Texto();
    EscribirLogTiempo(QStringLiteral("Error de JSON / ObtenerDatosTablaDesdeApiJsonTools (") + Tabla +
                      QStringLiteral("):") + error + QStringLiteral("\r\nJSON: \r\n") + cuerpo.left(2000));
    EscribirLogError(prefijo + QStringLiteral(" ERROR JSON Parse: ") + error);
    EscribirLogError(QStringLiteral("  URL: ") + RutaParaLog(url));
    EscribirLogError(QStringLiteral("  Response Length: ") + QString::number(cuerpo.size()));
    EscribirLogError(LineaCuerpo(cuerpo));
    EscribirLogError(QStringLiteral("  bUseGZip: True"));
    EscribirLogError(QStringLiteral("  Condicion: ") + Filtro);
    throw Excepcion(QStringLiteral("Error de JSON: ") + error);
  };
  forma.AlRecibir = [&](TJsonDocumento& filas, const QString&) {
    // The first page becomes the result as it is; later ones are copied into it.
    if (resultado.Empty() && filas.IsArray()) resultado.Swap(filas);
    else AgregarElementosJson(filas, resultado);
    return true;
  };
  forma.AlFallar = [&](const std::exception& e, const QString&, const QString& ultimoCuerpo) {
    const QString mensaje = MensajeDe(e);
    EscribirLogError(prefijo + QLatin1Char('/') + Filtro + QStringLiteral(" ERROR ") + mensaje);
    // Without a token the caller hears exactly that.
    if (mensaje == kSinToken) return mensaje;
    return QStringLiteral("Error al descargar: ") + mensaje + QStringLiteral("\r\n") + ultimoCuerpo.left(2000);
  };
  RecorrerPaginas(Tabla, forma);
  return resultado;
}

namespace {

void DescargarDesde(const QString& Tabla, const QString& Desde, QString& NotaCambios, QString& SelloDatos,
                    std::unique_ptr<TLoteFilas>& Lote, int* FilasGrabadas) {
  ValidarTabla(Tabla);
  if (FilasGrabadas) *FilasGrabadas = 0;
  Lote = std::make_unique<TLoteFilas>(Tabla);
  SelloDatos.clear();
  const bool paginar = EsTablaPaginada(Tabla);
  int paginas = 0;
  const QString prefijo = UsuarioLogin + QStringLiteral(": ObtenerDatosTablaDesdeApi/") + Tabla;
  TFormaDescarga forma;
  forma.Query = [&](int saltear) {
    QString query;
    ConstruirFiltroSincronizacion(Tabla, Desde, saltear, query, paginar, g_filasPorPagina.load());
    EscribirLogTiempo(prefijo + QStringLiteral(" Filtro: ") + query);
    return query;
  };
  forma.FallarJson = [](const TPagina& p, const QString&) { FallarRespuestaJson(p.Texto(), p.ErrorJson); };
  forma.AlRecibir = [&](TJsonDocumento& filas, const QString& sello) {
    if (SelloDatos.isEmpty() && !sello.isEmpty()) {
      if (!ISOAFecha(sello).EsNula()) {
        SelloDatos = sello;
        EscribirLogTiempo(QStringLiteral("Timestamp del header validado: ") + SelloDatos);
      } else {
        EscribirLogTiempo(QStringLiteral("Header Ultima-Modificacion-DML inválido, será ignorado: ") + sello +
                          QStringLiteral(" Error: no es una fecha ISO-8601"));
      }
    }
    if (filas.Empty()) return true;
    // Mapped now, on this thread, while the next page is fetched; stored when the batch is full.
    Lote->AgregarPagina(filas);
    if (++paginas < kPaginasPorLote) return true;
    int grabadas = 0;
    Lote->Grabar(NotaCambios, nullptr, &grabadas);
    if (FilasGrabadas) *FilasGrabadas += grabadas;
    Lote = std::make_unique<TLoteFilas>(Tabla);
    paginas = 0;
    return !Cancelado();
  };
  forma.AlFallar = [&](const std::exception& e, const QString& url, const QString&) {
    const QString mensaje = MensajeDe(e);
    EscribirLogError(prefijo + QStringLiteral(" ERROR ") + mensaje);
    EscribirLogError(QStringLiteral("  URL: ") + RutaParaLog(url));
    EscribirLogError(QStringLiteral("  bUseGZip: True"));
    return QStringLiteral("Error al descargar: ") + mensaje;
  };
  RecorrerPaginas(Tabla, forma);
}

}  // namespace

void ObtenerDatosTablaDesdeApi(const QString& Tabla, const QString& Desde, QString& NotaCambios, QString& SelloDatos,
                               TJsonDocumento& Resultado, int* FilasGrabadas) {
  Resultado.SetArray();
  std::unique_ptr<TLoteFilas> lote;
  DescargarDesde(Tabla, Desde, NotaCambios, SelloDatos, lote, FilasGrabadas);
  auto& asignador = Resultado.GetAllocator();
  for (const TJsonValor* fila : lote->Nodos()) Resultado.PushBack(TJsonValor(*fila, asignador), asignador);
}

int GrabarFilasApiEnTabla(const QString& Tabla, const TJsonValor& Filas, QString& NotaCambios) {
  int grabadas = 0;
  Grabar(Tabla, Filas, NotaCambios, nullptr, &grabadas);
  return grabadas;
}

int GrabarFilasApiEnTablaConIds(const QString& Tabla, const TJsonValor& Filas, QString& NotaCambios, QString& Ids) {
  return Grabar(Tabla, Filas, NotaCambios, &Ids, nullptr);
}

int ActualizarTablaDesdeApi(const QString& Tabla, QString& NotaCambios, QString& Ids, const QString& SelloLocal,
                            const QString& SelloRemoto) {
  ValidarTabla(Tabla);
  if (Tabla.toLower() == QLatin1String("productos")) EscribirLogTiempo(QStringLiteral("Productos"));
  NotaCambios.clear();
  Ids.clear();
  QString local = SelloLocal;
  QString remoto = SelloRemoto;
  if (local.isEmpty() && remoto.isEmpty()) {
    if (Tabla.toLower() != QLatin1String("modelos")) {
      // The cloud's catalogue row: a table it does not list is never downloaded.
      QString respuesta;
      ObtenerValorTablaDesdeApi(QString(), QStringLiteral("Modelos"), QStringLiteral("[idtabla]=") + Tabla, respuesta);
      if (respuesta.trimmed().isEmpty()) throw Excepcion(kSinDatosRemotos);
      TJsonDocumento filas;
      QString error;
      if (!JsonParsear(respuesta.toUtf8(), filas, &error)) {
        EscribirLogTiempo(QStringLiteral("Error de JSON / CargarTablaDesdeApi (") + Tabla + QStringLiteral("):") + error);
        throw Excepcion(QStringLiteral("Error de JSON: ") + error);
      }
      if (!filas.IsArray()) {
        // An error body in place of the catalogue row: its message says why.
        EscribirLogError(UsuarioLogin + QStringLiteral(": ActualizarTablaDesdeApi/") + Tabla +
                         QStringLiteral(" Modelos: ") + kSinFilas + RazonSinFilas(filas));
        throw Excepcion(kSinDatosRemotos);
      }
      if (filas.Empty()) throw Excepcion(kSinDatosRemotos);
      remoto = JsonTexto(filas[0], QStringLiteral("ultimamodificaciondml"));
    } else {
      remoto = QStringLiteral("--");
    }
    ObtenerValorTablaDesdeFS(QStringLiteral("UltimaModificacionDML"), QStringLiteral("Modelos"),
                             QStringLiteral("idTabla = ") + QuotedStr(Tabla), local);
    if (EsTablaVacia(Tabla)) local.clear();
  }
  if (local == remoto) return 0;

  QString tipoTexto;
  int tipo = TipoSincro::DesdeNube;  // a table without a local Modelos row
  if (Tabla.toUpper() == QLatin1String("RENGLONES")) {
    tipo = TipoSincro::SoloLocal;
  } else if (ExisteTabla(QStringLiteral("Modelos"))) {
    ObtenerValorTablaDesdeFS(QStringLiteral("iTipoSincro"), QStringLiteral("Modelos"),
                             QStringLiteral("idTabla = ") + QuotedStr(Tabla), tipoTexto);
    bool ok = false;
    const int leido = tipoTexto.trimmed().toInt(&ok);
    if (ok) tipo = leido;
  }
  if (!TipoSincro::SeDescarga(tipo)) return 0;

  EscribirLogTiempo(QStringLiteral("Cargando Tabla (") + Tabla + QStringLiteral(") desde API "));
  QString selloCabecera;
  int total = 0;
  {
    // Batches written while pages arrive count toward the rows of this download, so that a
    // download whose last batch came out empty still advances the stamp.
    int enLotes = 0;
    std::unique_ptr<TLoteFilas> ultimoLote;
    DescargarDesde(Tabla, local, NotaCambios, selloCabecera, ultimoLote, &enLotes);
    // The last batch's rows, most of them mapped while the pages arrived.
    total = enLotes + ultimoLote->Grabar(NotaCambios, &Ids, nullptr);
  }
  EscribirLogTiempo(QStringLiteral("Cargando Tabla (") + Tabla + QStringLiteral(") en BD Local - Terminado"));
  if (total > 0)
    InsertarRegistro(CodigoRegistro::DescargaTabla,
                     QStringLiteral("Cargando Tabla (") + Tabla + QStringLiteral(") en BD Local - Terminado"));
  if (total > 0 && !Cancelado()) {
    QString nuevo = selloCabecera;
    if (!nuevo.isEmpty()) {
      EscribirLogTiempo(QStringLiteral("Usando timestamp del servidor (header): ") + nuevo);
    } else {
      nuevo = FechaAISOUTC(AhoraFH());
      EscribirLogTiempo(QStringLiteral("Usando timestamp de PC como fallback: ") + nuevo);
    }
    // The rows are stored; a stamp that could not be stored only makes the next run ask again.
    if (!ActualizarUltimaModificacionDML(Tabla, nuevo))
      EscribirLogError(UsuarioLogin + QStringLiteral(": ActualizarTablaDesdeApi/") + Tabla +
                       QStringLiteral(" no se pudo guardar la marca de datos ") + nuevo);
  }
  return total;
}

int SincronizarTabla(const QString& Tabla, QString& NotaCambios, QString& Ids, const QString& SelloLocal,
                     const QString& SelloRemoto) {
  try {
    if (!ExisteTabla(Tabla)) Modelo::CreaTablaDesdeApi(Tabla);
    return Descarga::ActualizarTablaDesdeApi(Tabla, NotaCambios, Ids, SelloLocal, SelloRemoto);
  } catch (const std::exception& e) {
    const QString mensaje = MensajeDe(e);
    EscribirLogTiempo(QStringLiteral("Error Sincronizando Tabla (") + Tabla + QStringLiteral("): ") + mensaje);
    InsertarRegistro(CodigoRegistro::ErrorSincronizacion,
                     QStringLiteral("Error Sincronizando Tabla (") + Tabla + QStringLiteral("): ") + mensaje);
    EscribirLogError(UsuarioLogin + QStringLiteral(": ActualizarTablaDesdeApi/") + Tabla +
                     QStringLiteral(" ERROR Sincronizando Tabla: ") + mensaje);
    return -1;
  }
}

namespace {

void AsegurarEstructura(const QString& json, TMemTable& destino) {
  if (destino.FieldCount() > 0 || !destino.FieldDefs.empty()) return;
  CreaEstructuraDesdeJson(json, destino);
}

bool EsColumnaEntera(TTipoCampo tipo) { return tipo == TTipoCampo::Entero || tipo == TTipoCampo::EnteroLargo; }

}  // namespace

void CargarTablaDesdeApi(const QString& Tabla, TMemTable& Destino) {
  TJsonDocumento filas = Descarga::ObtenerDatosTablaDesdeApi(Tabla, QString());
  if (!filas.IsArray() || filas.Empty()) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": CargarTablaDesdeApi/") + Tabla);
    throw Excepcion(QStringLiteral("Error al cargar datos remotos. (") + Tabla + QStringLiteral(")"));
  }
  AsegurarEstructura(QString::fromUtf8(JsonSerializar(filas)), Destino);
  if (!Destino.Active()) Destino.Open();
  for (const TJsonValor& fila : filas.GetArray()) {
    Destino.Append();
    for (int c = 0; c < Destino.FieldCount(); ++c) {
      const TDefCampo& def = Destino.DefCampo(c);
      const TJsonValor* v = JsonMiembro(fila, def.Nombre.toLower());
      try {
        if (EsColumnaEntera(def.Tipo)) {
          if (!v || v->IsNull()) {
            EscribirLog(QStringLiteral("Asignando 0 a campo Integer NULL: ") + def.Nombre + QStringLiteral(" en tabla ") + Tabla);
            Destino.EstablecerValor(c, qint64(0));
          } else {
            Destino.EstablecerValor(c, v->IsNumber() ? qint64(v->GetDouble()) : qint64(0));
          }
        } else if (v) {
          if (v->IsBool()) Destino.EstablecerValor(c, v->GetBool());
          else if (v->IsNumber()) Destino.EstablecerValor(c, v->GetDouble());
          else if (v->IsString()) Destino.EstablecerValor(c, JsonValorComoTexto(*v));
          else Destino.EstablecerValor(c, QVariant());
        }
      } catch (const std::exception& e) {
        EscribirLogError(QStringLiteral("Error asignando campo ") + def.Nombre + QStringLiteral(" tabla ") + Tabla +
                         QStringLiteral(": ") + MensajeDe(e));
        Destino.Cancel();
        throw;
      }
    }
    Destino.Post();
  }
}

void CargarTablaDesdeJson(const QString& Json, TMemTable& Destino) {
  TJsonDocumento filas;
  QString error;
  if (!JsonParsear(Json.toUtf8(), filas, &error)) {
    EscribirLogTiempo(QStringLiteral("Error de JSON: ") + error);
    EscribirLogTiempo(QStringLiteral("Error de JSON / CargarTablaDesdeJson:") + error);
    return;
  }
  if (!filas.IsArray() || filas.Empty()) return;
  AsegurarEstructura(Json, Destino);
  if (!Destino.Active()) Destino.Open();
  for (const TJsonValor& fila : filas.GetArray()) {
    Destino.Append();
    for (int c = 0; c < Destino.FieldCount(); ++c) {
      const TJsonValor* v = JsonMiembro(fila, Destino.DefCampo(c).Nombre);
      if (!v) continue;
      if (v->IsBool()) Destino.EstablecerValor(c, v->GetBool());
      else if (v->IsNumber()) Destino.EstablecerValor(c, v->GetDouble());
      else if (v->IsString()) Destino.EstablecerValor(c, JsonValorComoTexto(*v));
    }
    Destino.Post();
  }
}

}  // namespace Descarga

void InstalarGanchosDescarga() {
  TGanchosNube g = GanchosNube();
  g.CreaTablaDesdeApi = [](const QString& tabla) { Modelo::CreaTablaDesdeApi(tabla); };
  g.ActualizarTablaDesdeApi = [](const QString& tabla, QString& nota, QString& ids, const QString& local,
                                 const QString& remoto) {
    return Descarga::ActualizarTablaDesdeApi(tabla, nota, ids, local, remoto);
  };
  g.ObtenerDatosTablaDesdeApi = [](const QString& tabla, const QString& filtro) {
    return Descarga::ObtenerDatosTablaDesdeApi(tabla, filtro);
  };
  InstalarGanchosNube(g);
}

void DeclararGanchosDescarga() {
  // Without it a download simply runs to its end: a cancelled run is only noticed later.
  DeclararGancho(QStringLiteral("Descarga.Cancelacion"), TNecesidadGancho::Opcional, [] {
    QMutexLocker l(&Descarga::g_lockCancelacion);
    return static_cast<bool>(Descarga::g_cancelacion);
  });
}
