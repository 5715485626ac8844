#pragma once
// The Systel Cuora Neo keeps its products and prices in a PostgreSQL database on the scale itself.
// The upload writes the ticked products through the scale schema's stored functions and puts each
// product's cached picture into its image table. Every value from the product list travels as a
// bound, typed parameter, so a name or a picture never becomes part of a statement's text.

#include "catalog/ubalanzaslistado.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct pg_conn;

// The connection to a scale's database, kept on the product list's scale page between two runs
// and closed with the window.
class TEstadoBalanzaPostgres : public TEstadoEnvioBalanza {
public:
  TEstadoBalanzaPostgres() = default;
  TEstadoBalanzaPostgres(const TEstadoBalanzaPostgres&) = delete;
  TEstadoBalanzaPostgres& operator=(const TEstadoBalanzaPostgres&) = delete;
  ~TEstadoBalanzaPostgres() override;

  // Closes the connection, if any.
  void Cerrar();
  // The open connection to Host; null while there is none.
  pg_conn* Conexion = nullptr;
  QString Host;
};

// The type a parameter of a scale statement is bound with.
enum class TTipoParametroBalanza {
  Entero,   // bigint, as decimal text
  Texto,    // text, UTF-8
  Numero,   // numeric, '.' as the decimal point
  Binario,  // bytea, the bytes themselves (sent in binary form)
};

struct TParametroBalanza {
  TTipoParametroBalanza Tipo = TTipoParametroBalanza::Texto;
  QByteArray Valor;
};

// libpq is linked into the program, so the library is always there: true.
[[nodiscard]] bool CargarLibreriaPostgres();

// Runs one statement with its parameters ($1, $2 ... in order) as its own transaction, after
// logging it with its parameters (a binary one as "<n bytes>"). Raises Excepcion with the
// database's message when the statement is refused or the connection is broken.
void EjecutarSQLBalanza(pg_conn* Conexion, const QString& Sql, const std::vector<TParametroBalanza>& Parametros = {});

// The picture file as an escape-string literal: E'...' where ASCII letters stand as themselves
// and every other byte as two backslashes and three octal digits. The upload binds the bytes
// instead; this form is what the bytes read as in a statement. Empty when the file does not read.
QString ArchivoABytea(const QString& Archivo);

// The upload of the list's filtered rows to the Cuora Neo at Conexion (the host; the port is
// libpq's default, so PGPORT applies). Reuses the page's kept connection while it is sound and to
// the same host. Raises Excepcion with the database's message when the connection or a statement
// fails (the failed pricelist_version update excepted); what was done before stays in the scale.
// Shows nothing when it ends.
void ActualizarBalanzaSystelPostgres(IVentanaEnvioBalanza& Ventana, const QString& Conexion);
