#pragma once
// Table downloads from the cloud and their writing into the local tables: the filter of a
// download (scope of branch, deposit and point of sale; the time bound of movement tables; the
// incremental condition on the insert and update stamps), the paged GETs, the batched writes
// and the table's data stamp in `Modelos`.
//
// The routines live in the namespace `Descarga` because the database code declares free
// functions of the same names as its hooks; `InstalarGanchosDescarga` installs these into them.

#include "platform/json.h"

#include <QString>

#include <functional>

class TMemTable;

namespace Descarga {

inline constexpr int kFilasPorPagina = 20000;
// Pages accumulated before the incremental download writes them to the local table.
inline constexpr int kPaginasPorLote = 10;
// The refusals (status 401) of one page in a row: after each but the last a new login and the
// same page again; the last one fails the download.
inline constexpr int kReintentos401 = 3;

// True for the tables fetched page by page (name compared without regard to case).
bool EsTablaPaginada(const QString& Tabla);

// The scope condition of the table combined with Filtro (see the table of scopes in the source).
// Filtro is empty or a JSON object or array; anything else raises
// "Filtro de descarga no válido: " + why.
QString FiltroAlcanceTabla(const QString& Tabla, const QString& Filtro);
// The lower time bound of movement tables combined with Filtro, unless SincronizarTodo is on;
// Filtro as above.
QString FiltroFechaMovimientos(const QString& Tabla, const QString& Filtro);
// The query ("?filter=" + encoded JSON, or empty) of one page of the incremental download.
void ConstruirFiltroSincronizacion(const QString& Tabla, const QString& Desde, int Saltear, QString& Query,
                                   bool Paginar, int Limite = kFilasPorPagina);
// The query of one page of the full download with a filter.
QString ConstruirQueryCompleta(const QString& Tabla, const QString& Filtro, int Saltear);
// Percent-encoding of a filter text as a query element.
QString CodificarElementoQuery(const QString& Texto);

// Parses a page body; raises "Error de JSON: " + message.
void ProcesarRespuestaJson(const QString& Cuerpo, TJsonDocumento& Destino);
// Appends a copy of every element of Origen (an array) to Destino (an array).
void AgregarElementosJson(const TJsonValor& Origen, TJsonDocumento& Destino);

// Both downloads ask page after page until an empty page (one page for a table that is not
// paged). Every page must be a JSON list of rows: an empty answer, an error body or any other
// value fails the download with "La nube no envió filas: " + the error body's message (or what
// the answer was), so that a failure is never taken for a table without rows. A page refused
// with status 401 gets a new login and is asked for again, up to kReintentos401 refusals in a
// row; the last refusal fails like any other failure. Failures keep their kind
// (EsNoAutorizado, EsNombreNoResuelto).

// Full download: every row of the table matching the JSON filter, all pages joined. Raises
// "No hay token establecido" without a token, "Error al descargar: " + cause + CR LF + the last
// body on any other failure.
TJsonDocumento ObtenerDatosTablaDesdeApi(const QString& Tabla, const QString& Filtro = {});

// Incremental download from the since-stamp. Rows are written to the local table every
// kPaginasPorLote pages; the rows of the last, incomplete batch are returned (Resultado), and
// the first valid "Ultima-Modificacion-DML" header goes to SelloDatos. Raises
// "Error al descargar: " + cause; the batches written before the failure stay written.
void ObtenerDatosTablaDesdeApi(const QString& Tabla, const QString& Desde, QString& NotaCambios,
                               QString& SelloDatos, TJsonDocumento& Resultado, int* FilasGrabadas = nullptr);

// Writes downloaded rows into the local table (INSERT OR REPLACE built by the table's record),
// one page at most per transaction. A row SQLite refuses for its content is logged and skipped;
// a lock that outlasts the retry bound raises and leaves the rest unwritten.
int GrabarFilasApiEnTabla(const QString& Tabla, const TJsonValor& Filas, QString& NotaCambios);
// The same, adding each row's text `id` in apostrophes to Ids; the number of rows processed.
int GrabarFilasApiEnTablaConIds(const QString& Tabla, const TJsonValor& Filas, QString& NotaCambios,
                                QString& Ids);

// Downloads the rows when the stamps differ (empty stamps: found here) and the table's type is
// 1 or 3; the number of rows written. The local data stamp advances only after every row of the
// download was stored and the run was not cancelled.
int ActualizarTablaDesdeApi(const QString& Tabla, QString& NotaCambios, QString& Ids,
                            const QString& SelloLocal = {}, const QString& SelloRemoto = {});

// Creates the table from its model when missing, then ActualizarTablaDesdeApi; -1 on failure.
int SincronizarTabla(const QString& Tabla, QString& NotaCambios, QString& Ids, const QString& SelloLocal,
                     const QString& SelloRemoto);

// In-memory tables from a cloud table (full download, no filter) or a JSON array text. A table
// without columns gets one per member of the first row.
void CargarTablaDesdeApi(const QString& Tabla, TMemTable& Destino);
void CargarTablaDesdeJson(const QString& Json, TMemTable& Destino);

// What the download reads between rows and batches: true stops the writing, and the table's
// stamp then stays where it was. The synchronisation run installs its cancel flag here.
void EstablecerCancelacion(std::function<bool()> cancelada);

// The page size of the downloads (20,000 unless a test sets a smaller one).
void EstablecerFilasPorPagina(int filas);
int FilasPorPagina();

}  // namespace Descarga

// Installs CreaTablaDesdeApi, ActualizarTablaDesdeApi and ObtenerDatosTablaDesdeApi of this
// subsystem into the database code's cloud hooks, keeping the other members installed.
void InstalarGanchosDescarga();
