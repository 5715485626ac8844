// The Systel Cuora Neo upload through the scale's PostgreSQL database.
#include "scales/uSystelPostgres.h"

#include "scales/uenviobalanza.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "platform/dataset.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "settings/uservicios.h"
#include "settings/variables_configuracion.h"

#include <QFile>
#include <QStringList>

#include <libpq-fe.h>

#include <charconv>
#include <cmath>

namespace {

// The type identifiers of the server's built-in types the statements bind.
constexpr Oid kOidBytea = 17;
// Integers travel as decimal text and the server parses them as bigint, so a code too large for 64
// bits makes the statement fail.
constexpr Oid kOidBigint = 20;
constexpr Oid kOidText = 25;
// Binding prices as numeric lets the server read the decimal text exactly, with no second rounding
// through a floating type.
constexpr Oid kOidNumeric = 1700;

// The same text names the price list, its version row and the list of each price, so the three
// statements have to keep using this one constant.
const QString kListaPrecios = QStringLiteral("Precios");
constexpr int kLargoNombreProducto = 56;

// libpq ends its messages with a line break, which the trim removes. A null or blank message gets
// a fixed text, so the log and the exception are not left empty.
QString MensajePostgres(const char* texto) {
  const QString m = QString::fromUtf8(texto ? texto : "").trimmed();
  return m.isEmpty() ? QStringLiteral("Error desconocido de la base de datos de la balanza") : m;
}

// The parameters as the log shows them: texts quoted, the picture by its size only.
QString ParametrosParaLog(const std::vector<TParametroBalanza>& Parametros) {
  QStringList partes;
  for (size_t i = 0; i < Parametros.size(); ++i) {
    const TParametroBalanza& p = Parametros[i];
    QString valor;
    switch (p.Tipo) {
      case TTipoParametroBalanza::Binario: valor = QStringLiteral("<%1 bytes>").arg(p.Valor.size()); break;
      case TTipoParametroBalanza::Texto: valor = QuotedStr(QString::fromUtf8(p.Valor)); break;
      case TTipoParametroBalanza::Entero:
      case TTipoParametroBalanza::Numero: valor = QString::fromUtf8(p.Valor); break;
    }
    // Numbered from 1 to match the $1, $2 placeholders in the statement. The value is inserted
    // last, so a product name containing "%1" is not taken for a format marker.
    partes << QStringLiteral("$%1=%2").arg(i + 1).arg(valor);
  }
  return partes.join(QStringLiteral(", "));
}

// A price as the scale takes it: '.' as the decimal point and no grouping under every locale,
// with no more digits than the value holds (1234.5, not 1234.5000).
QByteArray TextoPrecio(double Precio) {
  // NaN and infinities have no usable price text, so they are sent as 0.
  if (!std::isfinite(Precio)) Precio = 0;
  // Large enough for the plain form of any finite double: about 309 digits at the top of the
  // range, and some 340 characters for the tiniest values.
  char buf[400];
  // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3". A value such as 0.00001
  // comes out as "1e-05" and is rewritten below as "0.00001".
  auto r = std::to_chars(buf, buf + sizeof buf, Precio, std::chars_format::general, 15);
  std::string texto(buf, r.ptr);
  // Tiny or huge values would come out in exponent form; the plain shortest form reads the same.
  if (texto.find('e') != std::string::npos) {
    r = std::to_chars(buf, buf + sizeof buf, Precio, std::chars_format::fixed);
    texto.assign(buf, r.ptr);
  }
  return QByteArray::fromStdString(texto);
}

TParametroBalanza Entero(const QString& v) { return {TTipoParametroBalanza::Entero, v.toUtf8()}; }
TParametroBalanza Texto(const QString& v) { return {TTipoParametroBalanza::Texto, v.toUtf8()}; }
TParametroBalanza Numero(double v) { return {TTipoParametroBalanza::Numero, TextoPrecio(v)}; }
TParametroBalanza Binario(const QByteArray& v) { return {TTipoParametroBalanza::Binario, v}; }

// The kept connection when it is sound and to the same host; otherwise a new one. The port is
// libpq's default (PGPORT when set), and a wrong password fails instead of asking for one.
PGconn* ConexionBalanza(IVentanaEnvioBalanza& Ventana, const QString& Host) {
  std::unique_ptr<TEstadoEnvioBalanza>& estado = Ventana.EstadoEnvio();
  // The window owns the state and may hold none, or one of another kind. The cast gives null in
  // both cases, and the state is then replaced. Callers borrow the returned connection and must
  // not finish it themselves.
  auto* pg = dynamic_cast<TEstadoBalanzaPostgres*>(estado.get());
  if (!pg) {
    estado = std::make_unique<TEstadoBalanzaPostgres>();
    pg = static_cast<TEstadoBalanzaPostgres*>(estado.get());
  }
  // PQstatus reports the last state libpq knows and sends nothing, so a link that dropped while
  // idle still passes here and fails at the next statement.
  if (pg->Conexion && PQstatus(pg->Conexion) == CONNECTION_OK && pg->Host == Host) return pg->Conexion;
  pg->Cerrar();

  // Kept in named variables because the array below holds bare pointers into them, which must stay
  // valid until the connect call returns.
  const QByteArray host = Host.toUtf8();
  const QByteArray clave = ClaveBaseBalanzaSystel.toUtf8();
  // Keys and values pair up by position, and both lists end with a null. UTF8 matches the toUtf8
  // and fromUtf8 conversions used for parameters and messages.
  const char* claves[] = {"host", "dbname", "user", "password", "connect_timeout", "client_encoding", nullptr};
  const char* valores[] = {host.constData(), "cuora", "user", clave.constData(), "10", "UTF8", nullptr};
  EscribirLog(QStringLiteral("ActualizarBalanzaSystelPostgres: conectando con ") + Host);
  PGconn* c = PQconnectdbParams(claves, valores, 0);
  if (!c || PQstatus(c) != CONNECTION_OK) {
    // The text is copied before PQfinish, which frees the buffer it lives in. A failed attempt has
    // to be finished too, unless libpq returned null.
    const QString mensaje = MensajePostgres(c ? PQerrorMessage(c) : nullptr);
    if (c) PQfinish(c);
    EscribirLog(QStringLiteral("ActualizarBalanzaSystelPostgres: ERROR ") + mensaje);
    throw Excepcion(mensaje, TTipoFallo::Conexion);
  }
  pg->Conexion = c;
  pg->Host = Host;
  return c;
}

// The picture of the row's address in the account's image cache, sent when it is there.
void EnviarImagen(PGconn* c, const QString& Codigo, const QString& Nombre, const QString& IdImagen,
                  const QString& UrlImagen) {
  const QString archivo = ArchivoCacheImagen(UrlImagen + QStringLiteral("\r\n"));
  EscribirLog(QStringLiteral("ActualizarBalanzaSystelPostgres: imagen ") + archivo);
  // No picture in the cache is a normal case: the product and price were already stored and stay
  // as they are.
  if (!QFile::exists(archivo)) return;
  QFile f(archivo);
  if (!f.open(QIODevice::ReadOnly)) {
    EscribirLog(QStringLiteral("ActualizarBalanzaSystelPostgres: no se pudo leer ") + archivo);
    return;
  }
  const QByteArray datos = f.readAll();

  // Deleting first lets a repeated upload replace the picture under the same id. The product is
  // pointed at it last, once the new row exists. The three statements commit separately, so this
  // order is also what remains visible if one of them fails.
  EjecutarSQLBalanza(c, QStringLiteral("DELETE FROM public.\"image\" WHERE \"image_id\"=$1"), {Texto(IdImagen)});
  EjecutarSQLBalanza(c,
                     QStringLiteral(
                         "INSERT INTO public.\"image\" (\"image_id\", \"isactive\", \"created\", \"createdby\", "
                         "\"updated\", \"updatedby\", \"name\", \"imageurl\", \"binarydata\", \"width\", \"height\", "
                         "\"isproducticon\", \"isproductimage\", \"issupplierimage\", \"isrsiimage\", \"mimetype\", "
                         "\"isadvertisingimage\", \"iscompanyimage\", \"ispreserveimage\") VALUES ($1, 'Y', "
                         "'2014-3-20 08:32:19.037464', 'systel', '2014-3-20 08:32:19.037464', 'systel', $2, NULL, $3, "
                         "NULL, NULL, 'N', 'Y', 'N', 'N', NULL, 'N', 'N', 'N')"),
                     {Texto(IdImagen), Texto(Nombre), Binario(datos)});
  EjecutarSQLBalanza(c, QStringLiteral("UPDATE public.\"product\" SET \"image_id\"=$1 WHERE \"product_id\"=$2"),
                     {Texto(IdImagen), Entero(Codigo)});
}

}  // namespace

TEstadoBalanzaPostgres::~TEstadoBalanzaPostgres() { Cerrar(); }

// Can be called repeatedly: the pointer is cleared after PQfinish, so the destructor does not
// finish the same connection twice. Host is cleared with it, so the two fields always describe the
// same connection.
void TEstadoBalanzaPostgres::Cerrar() {
  if (Conexion) PQfinish(Conexion);
  Conexion = nullptr;
  Host.clear();
}

// libpq is called directly by this code, so there is no library to load at run time.
bool CargarLibreriaPostgres() { return true; }

// Builds four parallel arrays, one entry per parameter, and runs the statement synchronously.
// Result rows are discarded; success is simply returning, and failure raises after logging.
void EjecutarSQLBalanza(PGconn* Conexion, const QString& Sql, const std::vector<TParametroBalanza>& Parametros) {
  EscribirLog(Parametros.empty() ? Sql : Sql + QStringLiteral(" [") + ParametrosParaLog(Parametros) + QLatin1Char(']'));
  std::vector<Oid> tipos;
  std::vector<const char*> valores;
  std::vector<int> largos;
  std::vector<int> formatos;
  for (const TParametroBalanza& p : Parametros) {
    // The explicit types let the server resolve calls such as merge_product($1, $2, $3) without
    // casts in the SQL.
    switch (p.Tipo) {
      case TTipoParametroBalanza::Entero: tipos.push_back(kOidBigint); break;
      case TTipoParametroBalanza::Texto: tipos.push_back(kOidText); break;
      case TTipoParametroBalanza::Numero: tipos.push_back(kOidNumeric); break;
      case TTipoParametroBalanza::Binario: tipos.push_back(kOidBytea); break;
    }
    // These pointers borrow the bytes in Parametros, which outlives the call. An empty value still
    // yields a valid pointer, so it is sent as an empty text and not as NULL.
    valores.push_back(p.Valor.constData());
    largos.push_back(int(p.Valor.size()));
    // The picture is the one parameter in binary format. Its length matters, since it may contain
    // zero bytes; text values end at their terminator.
    formatos.push_back(p.Tipo == TTipoParametroBalanza::Binario ? 1 : 0);
  }
  // Without an explicit transaction every statement commits on its own.
  PGresult* r = PQexecParams(Conexion, Sql.toUtf8().constData(), int(Parametros.size()), tipos.data(), valores.data(),
                             largos.data(), formatos.data(), 0);
  const ExecStatusType estado = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  // The merge functions are called through SELECT and report tuples, while DELETE, INSERT and
  // UPDATE report a completed command, so both are successes.
  if (estado != PGRES_COMMAND_OK && estado != PGRES_TUPLES_OK) {
    // A null result has no message of its own, so the connection's is used. The text is copied
    // before PQclear releases it.
    const QString mensaje = MensajePostgres(r ? PQresultErrorMessage(r) : PQerrorMessage(Conexion));
    PQclear(r);
    EscribirLog(QStringLiteral("EjecutarSQLBalanza: ERROR ") + mensaje);
    // The connection state separates a refused statement from a lost link, so a caller can tell
    // the two apart by the failure kind.
    throw Excepcion(mensaje, PQstatus(Conexion) == CONNECTION_OK ? TTipoFallo::General : TTipoFallo::Conexion);
  }
  PQclear(r);
}

// Builds an escape-string literal for a bytea. Letters stay as they are and other bytes become two
// backslashes and three octal digits: a line feed (10) gives \\012 and the digit 7 gives \\067.
// The E'' string halves the backslashes, and the bytea input reads the octal. An unreadable file
// gives a null string, an empty one gives E''.
QString ArchivoABytea(const QString& Archivo) {
  QFile f(Archivo);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  const QByteArray datos = f.readAll();
  QString r;
  // Five characters at most per byte, plus the E and the two quotes.
  r.reserve(int(datos.size()) * 5 + 3);
  r += QStringLiteral("E'");
  for (const char c : datos) {
    const uchar b = uchar(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
      r += QLatin1Char(char(b));
    } else {
      r += QStringLiteral("\\\\");
      r += QLatin1Char(char('0' + ((b >> 6) & 7)));
      r += QLatin1Char(char('0' + ((b >> 3) & 7)));
      r += QLatin1Char(char('0' + (b & 7)));
    }
  }
  r += QLatin1Char('\'');
  return r;
}

// Failures other than the version update are raised to the caller and end the loop. Rows already
// sent remain stored, because their statements have committed.
void ActualizarBalanzaSystelPostgres(IVentanaEnvioBalanza& Ventana, const QString& Conexion) {
  if (!CargarLibreriaPostgres()) {
    MensajeModal(QStringLiteral("Error"), QStringLiteral("Error no se puede conectar con la libreria de PGSQL."),
                 TTipoMensaje::Error);
    return;
  }
  PGconn* c = ConexionBalanza(Ventana, Conexion);

  EjecutarSQLBalanza(c, QStringLiteral("SELECT public.merge_price_list($1)"), {Texto(kListaPrecios)});
  // Scales whose schema has no such version row, or refuses the update, take the prices anyway.
  try {
    EjecutarSQLBalanza(c, QStringLiteral("UPDATE pricelist_version SET validto = '2050-01-01 23:00:00', "
                                         "validfrom = '2010-01-01 23:00:00' WHERE pricelist_version_id = $1"),
                       {Texto(kListaPrecios)});
  } catch (const Excepcion&) {
    // Logged by EjecutarSQLBalanza; a broken connection shows at the next statement.
  }

  TMemTable& filas = Ventana.FilasProductos();
  filas.First();
  Ventana.IniciarProgreso(filas.RecordCount());
  while (!filas.Eof()) {
    const QString codigo = SoloDigitos(TextoCampoBalanza(filas, QStringLiteral("Codigo")));
    // Rows not selected, or whose code has no digits, are skipped but still advance the progress.
    // A code "A-12" is sent as 12.
    if (int(NumeroCampoBalanza(filas, QStringLiteral("Seleccionado"))) == 1 && !codigo.isEmpty()) {
      const QString nombre = TextoCampoBalanza(filas, QStringLiteral("Nombre"));
      EjecutarSQLBalanza(c,
                         QStringLiteral("SELECT public.merge_product($1, $2,$3, 0, 0,'', 'Y', 0, '1', 0, '', '')"),
                         {Entero(codigo), Texto(codigo), Texto(nombre.left(kLargoNombreProducto))});
      // The price follows the product it refers to, under the same code and list name.
      EjecutarSQLBalanza(c, QStringLiteral("SELECT public.merge_product_price($1,$2,$3)"),
                         {Texto(kListaPrecios), Entero(codigo), Numero(NumeroCampoBalanza(filas, QStringLiteral("Precio")))});
      const QString url = TextoCampoBalanza(filas, QStringLiteral("sUrlImage1"));
      if (!url.isEmpty()) {
        // Dashes are dropped, so "ab-12" becomes "ab12". EnviarImagen uses this form both for the
        // image row and for the product's reference to it.
        const QString idImagen = TextoCampoBalanza(filas, QStringLiteral("id")).remove(QLatin1Char('-'));
        EnviarImagen(c, codigo, nombre, idImagen, url);
      }
    }
    filas.Next();
    Ventana.AvanzarProgreso();
    Ventana.ProcesarMensajes();
  }
}
