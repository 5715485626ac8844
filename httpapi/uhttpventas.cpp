// The sale routines over HTTP: the document loaded into the sale-closing engine, stored in one
// transaction, authorised, printed and its table released.
#include "httpapi/uhttpventas.h"

#include "checkout/ucobrarventa.h"
#include "checkout/uimpresioncobro.h"
#include "checkout/upasoscobro.h"
#include "checkout/uresultadofe.h"
#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_caja.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_filas.h"
#include "data/globales_fiscal.h"
#include "data/globales_impresion.h"
#include "data/globales_memoria.h"
#include "data/globales_retencion.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "httpapi/uhttpautenticacion.h"
#include "httpapi/uhttpcandadoventas.h"
#include "httpapi/uhttpfilasrecibidas.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpterminales.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "printing/ucomandacocina.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QMutexLocker>
#include <cmath>
#include <memory>

namespace {

const QString kSinPermiso = QStringLiteral("No tiene permisos para usar el endpoint.");
const QString kSinCliente = QStringLiteral("No se pudo encontrar el cliente de la venta.");

// --- The request's members --------------------------------------------------------------------

QString Nombre(const char* Clave) { return QString::fromLatin1(Clave); }

// This and TipoErroneo always throw. Being noreturn, they let a function such as EnteroDe end
// without a return value. Their message names the key and becomes the error reply in Ejecutar.
[[noreturn]] void FaltaDato(const char* Clave) {
  throw Excepcion(QStringLiteral("Falta el dato \"") + Nombre(Clave) + QStringLiteral("\" en la venta."));
}
[[noreturn]] void TipoErroneo(const char* Clave) {
  throw Excepcion(QStringLiteral("El dato \"") + Nombre(Clave) + QStringLiteral("\" de la venta no tiene el tipo esperado."));
}

const TJsonValor& Requerido(const TJsonValor& Objeto, const char* Clave) {
  const TJsonValor* v = JsonMiembro(Objeto, Clave);
  if (!v) FaltaDato(Clave);
  return *v;
}
// Missing or null: nullptr.
const TJsonValor* Opcional(const TJsonValor& Objeto, const char* Clave) {
  // An explicit null counts as absent here, whereas Requerido returns the null and leaves it to
  // its caller.
  const TJsonValor* v = JsonMiembro(Objeto, Clave);
  return v && !v->IsNull() ? v : nullptr;
}

bool Booleano(const TJsonValor& Objeto, const char* Clave) {
  const TJsonValor& v = Requerido(Objeto, Clave);
  if (!v.IsBool()) TipoErroneo(Clave);
  return v.GetBool();
}

qint64 EnteroDe(const TJsonValor& v, const char* Clave) {
  if (v.IsInt64()) return v.GetInt64();
  // A number written as a float passes when it is whole: 12.0 gives 12, while 12.5 is refused. The
  // bound of 9.0e15 lies below 2^53, so the double still holds the integer exactly and the cast
  // cannot overflow.
  if (v.IsNumber() && std::isfinite(v.GetDouble()) && v.GetDouble() == std::floor(v.GetDouble()) &&
      std::fabs(v.GetDouble()) < 9.0e15)
    return qint64(v.GetDouble());
  TipoErroneo(Clave);
}
qint64 Entero(const TJsonValor& Objeto, const char* Clave) { return EnteroDe(Requerido(Objeto, Clave), Clave); }
qint64 EnteroOpcional(const TJsonValor& Objeto, const char* Clave) {
  // Absent, null and a sent 0 all give 0, so the caller cannot tell them apart; a value of the
  // wrong type still throws.
  const TJsonValor* v = Opcional(Objeto, Clave);
  return v ? EnteroDe(*v, Clave) : 0;
}

double NumeroDe(const TJsonValor& v, const char* Clave) {
  if (!v.IsNumber()) TipoErroneo(Clave);
  return v.GetDouble();
}
double Numero(const TJsonValor& Objeto, const char* Clave) { return NumeroDe(Requerido(Objeto, Clave), Clave); }

QString TextoDe(const TJsonValor& v, const char* Clave) {
  if (!v.IsString()) TipoErroneo(Clave);
  // The length is passed along so that a text with an embedded null character is not cut short.
  return QString::fromUtf8(v.GetString(), int(v.GetStringLength()));
}
QString Texto(const TJsonValor& Objeto, const char* Clave) { return TextoDe(Requerido(Objeto, Clave), Clave); }
QString TextoOpcional(const TJsonValor& Objeto, const char* Clave) {
  const TJsonValor* v = Opcional(Objeto, Clave);
  return v ? TextoDe(*v, Clave) : QString();
}
// A member shown on the ticket: its text whatever its JSON kind.
QString ComoTexto(const TJsonValor& Objeto, const char* Clave) { return JsonValorComoTexto(Requerido(Objeto, Clave)); }

const TJsonValor& Arreglo(const TJsonValor& Objeto, const char* Clave) {
  const TJsonValor& v = Requerido(Objeto, Clave);
  if (!v.IsArray()) TipoErroneo(Clave);
  return v;
}
const TJsonValor& ObjetoDe(const TJsonValor& Objeto, const char* Clave) {
  const TJsonValor& v = Requerido(Objeto, Clave);
  if (!v.IsObject()) TipoErroneo(Clave);
  return v;
}

// Money as the engine holds it: fixed point, rounded to the ten-thousandth.
Currency Importe(double Valor) { return Currency::DesdeDouble(Valor, TRedondeo::MitadLejosDeCero); }

// --- Rows ---------------------------------------------------------------------------------------

QString Columna(const TMemTable& Fila, const char* Nombre) {
  // An invalid value becomes an empty text; UbicarCliente relies on this to refuse a sale without
  // a client.
  const QVariant v = ValorDeColumna(Fila, QString::fromLatin1(Nombre));
  return v.isValid() ? v.toString() : QString();
}
double ColumnaNumero(const TMemTable& Fila, const char* Nombre) {
  return ValorDeColumna(Fila, QString::fromLatin1(Nombre)).toDouble();
}

// A member naming no column, or a value its column cannot hold, fails the request.
void Llenar(TMemTable& Fila, const TJsonValor& Objeto, const QSet<QString>& Saltar = {}) {
  if (!Objeto.IsObject()) throw Excepcion(QStringLiteral("Se esperaba un objeto con las columnas de la fila."));
  LlenarFilaRecibida(Fila, Objeto, TLecturaColumna::FlotantesEstrictos, Saltar);
}

// A text inserted into a reply's fixed pieces: escaped as inside a JSON string, so that a message
// with quotes or line breaks still leaves the reply valid JSON.
QString Escapado(const QString& Valor) {
  // The writer returns the text between quotes, and mid drops the first and last character. For
  // example a"b is written as "a\"b" and comes back as a\"b, ready to stand between the quotes of
  // a fixed piece.
  TEscritorJson j;
  j.Texto(Valor);
  const QString s = QString::fromUtf8(j.Resultado());
  return s.mid(1, s.size() - 2);
}

QString RespuestaFE(const QString& IdVenta, qint64 Numero, const QString& CAE, const QString& Vencimiento,
                    const QString& Tipo) {
  // The number goes out between quotes like the other members. The pieces are joined by
  // concatenation, so a value that contains %1 stays as it is.
  return QStringLiteral("{\"tipo\":\"3\", \"idVenta\":\"") + Escapado(IdVenta) + QStringLiteral("\", \"iNumDoc\":\"") +
         QString::number(Numero) + QStringLiteral("\", \"CAE\": \"") + Escapado(CAE) +
         QStringLiteral("\", \"CAEFchVto\":\"") + Escapado(Vencimiento) + QStringLiteral("\", \"idTipoDoc\":\"") +
         Escapado(Tipo) + QStringLiteral("\"}");
}

QString RespuestaError(const QString& Mensaje) {
  return QStringLiteral("{\"error\": \"") + Escapado(Mensaje) + QStringLiteral("\", \"error_code\":\"EXCEPTION\"}");
}

// These two types stand outside the e-invoice and fiscal-printer rules below. Unless EsCAEA is
// set, GuardarCAE numbers them from the local sequence.
bool EsPendiente(const QString& Tipo) { return Tipo == QLatin1String("PSP") || Tipo == QLatin1String("NCP"); }

// --- The engine's steps, with the stand-ins of a piece not installed ----------------------------

bool EsFacturaElectronica(TCobrarVenta& M) {
  // An installed step decides alone, and the iTipo rule serves only when there is none. EsReenvio
  // applies that same iTipo rule to the type in the request.
  return M.Pasos.EsFacturaElectronica ? M.Pasos.EsFacturaElectronica(M) : iTipo == 3 && !EsPendiente(M.TipoComprobante);
}

void HacerFacturaElectronica(TCobrarVenta& M) {
  if (M.Pasos.VerificarYHacerFacturaElectronica) return M.Pasos.VerificarYHacerFacturaElectronica(M);
  // With no step installed an e-invoice document gets just this text. Imprimir turns it into an
  // exception before any printing, and Ejecutar then deletes the stored sale.
  if (EsFacturaElectronica(M)) M.MensajeErrorFE = kFacturaElectronicaNoDisponible;
}

bool PasosFiscalesInstalados(const TCobrarVenta& M) {
  // One installed step out of the four is enough for SinImpresionFiscal to let the document
  // through.
  const TPasosCobro& p = M.Pasos;
  return p.VerificarImpresoraFiscal || p.VerificarImpresionManual || p.ImprimirFiscalSerial || p.ImprimirFiscalHTTP;
}

void SinImpresionFiscal(const TCobrarVenta& M) {
  // A fiscal document that cannot be printed must not go out as printed.
  if (!PasosFiscalesInstalados(M) && iTipo == 2 && !EsPendiente(M.TipoComprobante))
    throw Excepcion(kImpresoraFiscalNoDisponible);
}

// --- One request --------------------------------------------------------------------------------

class TVentaHTTP {
public:
  // Grabar: "impresionventas" (stores, authorises, releases); otherwise "imprimir".
  TVentaHTTP(bool Grabar, const QString& Cuerpo) : m_grabar(Grabar), m_texto(Cuerpo) {}
  // Meant to run once per object: each step relies on what the earlier ones left in the engine, in
  // the current rows of the tables and in m_lote.
  QString Ejecutar();

private:
  void Iniciar();
  bool EsReenvio();
  void CargarCabecera();
  void CargarItems();
  void UbicarCliente();
  void FijarEntradas();
  void AgregarMovimientos();
  void Almacenar();
  void Imprimir();
  void ArmarRenglones();
  void GuardarCAE();
  void LiberarMesa();

  const bool m_grabar;
  QString m_texto;  // the reply, the request text until a step changes it
  TEntregaHttp m_entrega;
  // Built from m_entrega and m_grabar, so it must stay declared after both: members are
  // initialised in declaration order.
  THostVentaHTTP m_host{m_entrega, m_grabar};

  TJsonDocumento m_doc;
  TMemTable m_empresas, m_clientes, m_vendedores, m_renglones, m_ventas, m_items, m_movcaja, m_stock;
  // Collects the header, items, stock rows and cash movements while the request is read; they are
  // stored when Almacenar runs the batch.
  TLoteSentencias m_lote;
  // Declared after the tables it works on, so it goes first.
  std::unique_ptr<TCobrarVenta> m_motor;

  bool m_bGrabarVenta = false, m_bImprimir = false, m_bNotaCredito = false;
  int m_mesa = 0;
  qint64 m_comensales = 0;
  QString m_idVendedor, m_idPedido, m_condPagoPedido;
  Currency m_efectivo, m_mercadoPago, m_credito, m_total;
  // These four point into m_doc and do not own anything. They stay null unless the request's flags
  // call for them, so a step may use one only under the conditions set at the end of Iniciar.
  const TJsonValor* m_venta = nullptr;
  const TJsonValor* m_ventaItems = nullptr;
  const TJsonValor* m_detalle = nullptr;
  const TJsonValor* m_qr = nullptr;

  // The loaded sale.
  QString m_idVenta, m_tipo, m_condVenta, m_condPago, m_idCliente;
  qint64 m_aplicStock = 0;
  // Set once the transaction has succeeded. From then on a failure that reaches the outer catch of
  // Ejecutar has a stored sale to delete.
  bool m_almacenada = false;
  // The sale outlives a failure from here on: it has its CAE, or a print of it began.
  bool m_conservar = false;
};

// A std::exception from any step ends as an error reply, so the caller gets a text in either case.
// There are two levels of catch: the inner one covers printing and keeps a sale that can no longer
// be withdrawn, the outer one deletes a sale already stored. Without an error and without an
// e-invoice, the reply is the request text itself.
QString TVentaHTTP::Ejecutar() {
  try {
    Iniciar();
    if (m_grabar && EsReenvio()) return m_texto;
    if (m_bGrabarVenta) {
      // "imprimir" loads the header too, because UbicarCliente and FijarEntradas read from it, but
      // it adds nothing to the batch.
      CargarCabecera();
      if (m_grabar) CargarItems();
      // The order matters: FijarEntradas reads the name from the client row found here, and
      // AgregarMovimientos needs both that row and the totals that FijarEntradas gives the engine.
      UbicarCliente();
      FijarEntradas();
      if (m_grabar) {
        AgregarMovimientos();
        Almacenar();
      }
    }
    if (m_bImprimir) {
      try {
        Imprimir();
      } catch (const std::exception& e) {
        // Before m_conservar is set, the failure goes on to the outer catch, which deletes the
        // stored sale. After it, the reply carries the error but control continues to LiberarMesa.
        // For example, when a CAE has been saved and a print step then throws, the row stays, the
        // table is released and the client reads the error.
        if (!m_conservar) throw;
        // The sale is authorised or (partly) printed: it stays, and its table is released.
        EscribirLogError(QStringLiteral("ImpresionVentasEnMain: la venta ") + m_idVenta +
                         QStringLiteral(" queda guardada tras el error: ") + MensajeDe(e));
        m_texto = RespuestaError(MensajeDe(e));
      }
    }
    if (m_grabar) LiberarMesa();
  } catch (const std::exception& e) {
    const QString mensaje = MensajeDe(e);
    EscribirLogTiempo((m_grabar ? QStringLiteral("ImpresionVentasEnMain: ") : QStringLiteral("ImprimirEnMain: ")) +
                      mensaje);
    m_texto = RespuestaError(mensaje);
    // While m_almacenada is false the transaction never succeeded, so there is nothing to remove.
    // A delete that fails is only logged, and the reply keeps the first error.
    if (m_almacenada && !EliminarVentaLocal(m_idVenta))
      EscribirLogError(QStringLiteral("ImpresionVentasEnMain: no se pudo borrar la venta ") + m_idVenta);
  }
  return m_texto;
}

void TVentaHTTP::Iniciar() {
  m_motor = std::make_unique<TCobrarVenta>();
  TOpcionesJson opciones;
  // A body nested deeper than this limit fails to parse and is answered as an error.
  opciones.ProfundidadMaxima = kProfundidadCuerpoHTTP;
  QString error;
  if (!JsonParsear(m_texto.toUtf8(), m_doc, &error, opciones)) throw Excepcion(error);
  if (!m_doc.IsObject()) throw Excepcion(QStringLiteral("Se esperaba un objeto JSON."));

  const TJsonValor* codigo = JsonMiembro(m_doc, "param_codigo");
  const TJsonValor* vendedor = JsonMiembro(m_doc, "param_idvendedor");
  // A missing or non-text credential gets the same answer as a wrong pair. The check comes before
  // the tables are loaded, so a refused request goes no further than the parse.
  if (!codigo || !vendedor || !codigo->IsString() || !vendedor->IsString() ||
      !ValidarVendedorApp(TextoDe(*vendedor, "param_idvendedor"), TextoDe(*codigo, "param_codigo")))
    throw Excepcion(kSinPermiso);
  // Erased before m_venta and the other pointers into the document are taken, because RapidJSON
  // moves members when one is erased and would leave such pointers on the wrong value.
  m_doc.EraseMember("param_idvendedor");
  m_doc.EraseMember("param_codigo");

  CargarTablaEnMemoria(QStringLiteral("Empresas"), m_empresas);
  CargarTablaEnMemoria(QStringLiteral("Clientes"), m_clientes);
  CargarTablaEnMemoria(QStringLiteral("Vendedores"), m_vendedores);
  const struct {
    const char* Tabla;
    TMemTable* Destino;
  } vacias[] = {{"Renglones", &m_renglones}, {"Ventas", &m_ventas},   {"VentasItems", &m_items},
                {"MovCaja", &m_movcaja},     {"Ventasstock", &m_stock}};
  // These five start with columns and no rows; the later steps append to them what the request
  // brings.
  for (const auto& t : vacias) {
    CreaEstructuraEnDataSet(QString::fromLatin1(t.Tabla), *t.Destino);
    t.Destino->Open();
  }
  // The engine gets the addresses of this object's tables, so it works on the same rows and
  // cursors as the steps here. Moving a cursor in one of them changes what the engine sees as its
  // current row.
  TCobrarVenta& m = *m_motor;
  m.Clientes = &m_clientes;
  m.Vendedores = &m_vendedores;
  m.Empresas = &m_empresas;
  m.Ventas = &m_ventas;
  m.VentasItems = &m_items;
  m.Ventasstock = &m_stock;
  m.MovCaja = &m_movcaja;
  m.Renglones = &m_renglones;
  m.Desatendido = true;
  m.MostrarEstado = false;
  m.EtiquetaEstado = nullptr;

  // The flags, the table and the four amounts must be present with the right type, even where the
  // request would not use them. Whatever is missing fails here, before anything is stored or
  // printed.
  m_bGrabarVenta = Booleano(m_doc, "bgrabarventa");
  m_bImprimir = Booleano(m_doc, "bimprimir");
  m_bNotaCredito = Booleano(m_doc, "bnotadecredito");
  (void)Booleano(m_doc, "bventacredito");  // read, no effect: printed as a sale not on credit
  m_mesa = int(Entero(m_doc, "imesa"));
  m_comensales = EnteroOpcional(m_doc, "icomensales");
  m_idVendedor = TextoOpcional(m_doc, "idvendedor");
  // Always set, so that no order of an earlier request on the connection is taken.
  m_idPedido = TextoOpcional(m_doc, "idpedido");
  m_efectivo = Importe(Numero(m_doc, "refectivo"));
  m_mercadoPago = Importe(Numero(m_doc, "rmercadopago"));
  m_credito = Importe(Numero(m_doc, "rcredito"));
  // "imprimir" must send it, since FijarEntradas uses it to tell a card from a transfer or a
  // cheque; "impresionventas" may leave it out.
  m_condPagoPedido = m_grabar ? TextoOpcional(m_doc, "scondpago") : Texto(m_doc, "scondpago");
  m_total = Importe(Numero(m_doc, "rtotal"));

  // Each part is demanded only where a later step reads it. For example, "imprimir" with
  // bgrabarventa true and bimprimir false needs "venta" and "qr", but neither "ventaitems" nor
  // "detalle".
  if (m_bGrabarVenta) m_venta = &ObjetoDe(m_doc, "venta");
  if (m_bImprimir || (m_grabar && m_bGrabarVenta)) m_ventaItems = &Arreglo(m_doc, "ventaitems");
  if (m_bImprimir) m_detalle = &Arreglo(m_doc, "detalle");
  if (!m_grabar && m_bGrabarVenta) m_qr = &ObjetoDe(m_doc, "qr");
}

// A sale id already stored is the client's re-send of a request whose answer it lost: nothing is
// stored, authorised, printed or released again, and the first answer is rebuilt from the row.
bool TVentaHTTP::EsReenvio() {
  // With nothing to store there is no sale to repeat, and m_venta is null.
  if (!m_bGrabarVenta) return false;
  const TJsonValor* id = nullptr;
  // The key is compared without regard to case, so id, Id and ID serve alike, and the first match
  // wins.
  for (auto it = m_venta->MemberBegin(); it != m_venta->MemberEnd() && !id; ++it)
    if (QString::fromUtf8(it->name.GetString(), int(it->name.GetStringLength())).compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
      id = &it->value;
  const QString idVenta = id && !id->IsNull() ? JsonValorComoTexto(*id).trimmed() : QString();
  // The id is the only thing by which a repeat is recognised, so a sale with a missing, null or
  // blank one is refused before it is stored.
  if (idVenta.isEmpty()) throw Excepcion(QStringLiteral("La venta no tiene id."));
  TMemTable fila;
  QString error;
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT id, idNumDoc, CAE, CAEFchVto, idTipoDoc FROM Ventas WHERE id = ") +
                              QuotedStr(idVenta),
                          fila, &error))
    throw Excepcion(error);
  // No row means a first sending, and the normal path goes on. A failed read has already thrown
  // above, so it is not mistaken for a new sale.
  if (fila.IsEmpty()) return false;
  fila.First();
  EscribirLogTiempo(QStringLiteral("ImpresionVentasEnMain: la venta ") + idVenta +
                    QStringLiteral(" ya está guardada; se responde lo guardado"));
  // The type is taken from the request and not from the stored row, because GuardarCAE may have
  // rewritten the stored one. A sale sent with an ordinary type and stored as PSP was first
  // answered in the e-invoice form, and must be again.
  QString tipoPedido;
  for (auto it = m_venta->MemberBegin(); it != m_venta->MemberEnd(); ++it)
    if (QString::fromUtf8(it->name.GetString(), int(it->name.GetStringLength()))
            .compare(QLatin1String("idtipodoc"), Qt::CaseInsensitive) == 0)
      tipoPedido = JsonValorComoTexto(it->value);
  // The first answer was the e-invoice one when the printing steps asked for the authorisation.
  if (m_bImprimir && iTipo == 3 && !EsPendiente(tipoPedido))
    m_texto = RespuestaFE(idVenta, fila.FieldByName(QStringLiteral("idNumDoc")).AsInteger(),
                          fila.FieldByName(QStringLiteral("CAE")).AsString(),
                          fila.FieldByName(QStringLiteral("CAEFchVto")).AsString(),
                          fila.FieldByName(QStringLiteral("idTipoDoc")).AsString());
  return true;
}

void TVentaHTTP::CargarCabecera() {
  m_ventas.Append();
  Llenar(m_ventas, *m_venta);
  // Kept in members because later steps use them after the row is posted: the id ties cash
  // movements and updates to the sale, and m_aplicStock gives the sign of the movements.
  m_idVenta = Columna(m_ventas, "id");
  m_tipo = Columna(m_ventas, "idtipodoc");
  m_condVenta = Columna(m_ventas, "scondventa");
  m_aplicStock = ValorDeColumna(m_ventas, QStringLiteral("iaplicstock")).toLongLong();
  m_condPago = Columna(m_ventas, "scondpago");
  m_idCliente = Columna(m_ventas, "idcliente");
  // Whatever the body says, the sale takes the point of sale, depot and branch of this server.
  // They are set after Llenar so that they overwrite the values received.
  FijarSiExiste(m_ventas, QStringLiteral("idPV"), qint64(idPV));
  FijarSiExiste(m_ventas, QStringLiteral("idDeposito"), qint64(idDeposito));
  FijarSiExiste(m_ventas, QStringLiteral("idSucursal"), qint64(idSucursal));
  // For "imprimir" the number in the body is kept, and FijarEntradas passes it to the engine for
  // the printout.
  if (m_grabar) {
    // Numbered in the transaction that stores it (Almacenar); until then it holds none.
    FijarSiExiste(m_ventas, QStringLiteral("idNumDoc"), qint64(0));
  }
  m_ventas.Post();
  // Added after Post, so that the row carries the values fixed above.
  if (m_grabar)
    m_lote.AgregarRegistro(QStringLiteral("Ventas"), QStringLiteral("id"), m_ventas,
                           QStringLiteral("No se puede actualizar el registro local con la venta. "));
  EscribirLogTiempo(QStringLiteral("Venta OK"));
}

void TVentaHTTP::CargarItems() {
  const auto items = m_ventaItems->GetArray();
  EscribirLogTiempo(QStringLiteral("Items Count: ") + QString::number(items.Size()));
  for (const TJsonValor& item : items) {
    m_items.Append();
    // "opcionales" is skipped because it is an array and not a column of the item; its elements
    // become Ventasstock rows further down.
    Llenar(m_items, item, {QStringLiteral("opcionales")});
    FijarSiExiste(m_items, QStringLiteral("idPV"), qint64(idPV));
    // Zero as in the header, since no number is taken before Almacenar.
    FijarSiExiste(m_items, QStringLiteral("idNumDoc"), qint64(0));
    m_items.Post();
    m_lote.AgregarRegistro(QStringLiteral("VentasItems"), QStringLiteral("id"), m_items,
                           QStringLiteral("No se puede actualizar el registro local con el item. "));
    const TJsonValor* opcionales = JsonMiembro(item, "opcionales");
    // An item without options is complete at this point. An "opcionales" that is present must be
    // an array, or the whole sale fails before anything is stored.
    if (!opcionales || opcionales->IsNull()) continue;
    if (!opcionales->IsArray()) TipoErroneo("opcionales");
    for (const TJsonValor& opcional : opcionales->GetArray()) {
      m_stock.Append();
      Llenar(m_stock, opcional);
      m_stock.Post();
      m_lote.AgregarRegistro(QStringLiteral("Ventasstock"), QStringLiteral("id"), m_stock,
                             QStringLiteral("No se puede Agregar Ventasstock: "));
    }
  }
  EscribirLogTiempo(QStringLiteral("Items OK"));
}

void TVentaHTTP::UbicarCliente() {
  // A filter left on could hide the client from Locate. When the client is found the cursor stays
  // on its row, and later steps read the name from there. Imprimir calls this again so that the
  // cursor is in place before printing starts.
  m_clientes.SetFiltered(false);
  if (m_idCliente.isEmpty() || !m_clientes.Locate(QStringLiteral("id"), m_idCliente)) throw Excepcion(kSinCliente);
}

void TVentaHTTP::FijarEntradas() {
  TCobrarVenta& m = *m_motor;
  m.ListaDePrecios = 1;
  m.Total = m_total;
  m.TotalEfectivoEntregado = m_efectivo;
  m.TotalTarjeta = m_credito;
  m.TotalMercadoPago = m_mercadoPago;
  // "imprimir" sends the card, transfer and cheque amounts alike in rcredito, and scondpago says
  // which one it is. With rcredito 500 and TRA, TotalTarjeta returns to 0 and TotalTransferencia
  // becomes 500; with CH1 the 500 goes to TotalCheque. In both cases the cash handed over is
  // cleared too. Any other code leaves the amount as card.
  if (!m_grabar) {
    if (m_condPagoPedido == QLatin1String("TRA")) {
      m.TotalTarjeta = Currency();
      m.TotalEfectivoEntregado = Currency();
      m.TotalTransferencia = m_credito;
    } else if (m_condPagoPedido == QLatin1String("CH1")) {
      m.TotalTarjeta = Currency();
      m.TotalEfectivoEntregado = Currency();
      m.TotalCheque = m_credito;
    }
  }
  // These partial totals come from the header row, whereas Total and the means of payment come
  // from the outer members of the request.
  m.TotalNeto = Importe(ColumnaNumero(m_ventas, "rtotneto"));
  m.TotalDescuentos = Importe(ColumnaNumero(m_ventas, "rtotdescuento"));
  m.TotalPromociones = Importe(ColumnaNumero(m_ventas, "rtotpromociones"));
  m.TotalImpuestos = Importe(ColumnaNumero(m_ventas, "rtotimpuestos"));
  m.IdVenta = m_idVenta;
  m.TipoComprobante = m_tipo;
  m.CondicionVenta = m_condVenta;
  m.CondicionPago = m_condPago;
  m.AplicaStock = int(m_aplicStock);
  m.PuntoVenta = Columna(m_ventas, "idpv");
  // For "impresionventas" this is still the 0 written by CargarCabecera; Almacenar replaces it
  // with the number taken.
  m.NumeroComprobante = int(ValorDeColumna(m_ventas, QStringLiteral("idnumdoc")).toLongLong());
  m.NombreCliente = m_clientes.FieldByName(QStringLiteral("sRazonSocial")).AsString();
  m.Comensales = int(m_comensales);
  // Only "imprimir" passes the credit-note flag on; "impresionventas" sets 0 whatever
  // bnotadecredito says.
  m.TipoOperacion = !m_grabar && m_bNotaCredito ? 1 : 0;
  m.FacturadaPrevia = false;
  m.TipoComprobanteAsociado.clear();
  m.IdVentaAsociada.clear();
  // The engine is given no table. The one in the request stays in m_mesa, and LiberarMesa releases
  // it.
  m.Mesa = 0;
  m.EsCredito = false;
  // The rest is for "imprimir", which asks for no authorisation: the CAE and the QR data must come
  // in the request. m_qr is set by then, because this method runs only with bgrabarventa true.
  if (m_grabar) return;

  TFEResult fe;
  InicializarFEResult(fe);
  const TJsonValor& codAut = Requerido(*m_qr, "codAut");
  // An integer is taken as it is and a float is rounded to the nearest integer, so that the CAE
  // text has neither decimals nor an exponent: 75123.0 gives 75123.
  fe.CAE = QString::number(codAut.IsInt64() ? codAut.GetInt64() : qint64(std::llround(NumeroDe(codAut, "codAut"))));
  const TJsonValor* vencimiento = nullptr;
  for (auto it = m_venta->MemberBegin(); it != m_venta->MemberEnd() && !vencimiento; ++it)
    if (QString::fromUtf8(it->name.GetString(), int(it->name.GetStringLength()))
            .compare(QLatin1String("caefchvto"), Qt::CaseInsensitive) == 0)
      vencimiento = &it->value;
  // An absent or null due date is no error; the field then keeps what InicializarFEResult left in
  // it.
  if (vencimiento && !vencimiento->IsNull()) fe.CAEFchVto = JsonValorComoTexto(*vencimiento);
  m.ResultadoFE = fe;
  TQRFE& qr = m.DatosQR;
  qr.fecha = Texto(*m_qr, "fecha");
  qr.cuit = Entero(*m_qr, "cuit");
  qr.ptoVta = int(Entero(*m_qr, "ptoVta"));
  qr.tipoCmp = int(Entero(*m_qr, "tipoCmp"));
  qr.nroCmp = int(Entero(*m_qr, "nroCmp"));
  qr.tipoDocRec = int(Entero(*m_qr, "tipoDocRec"));
  qr.nroDocRec = Entero(*m_qr, "nroDocRec");
  qr.importe = Numero(*m_qr, "importe");
  qr.ctz = Numero(*m_qr, "ctz");
  qr.moneda = Texto(*m_qr, "moneda");
  qr.tipoCodAut = Texto(*m_qr, "tipoCodAut");
  qr.codAut = NumeroDe(codAut, "codAut");
}

void TVentaHTTP::AgregarMovimientos() {
  // A sale whose condition is neither CDO nor one accepted by EsCondVentaContado leaves no cash
  // movement, but the sale itself is still stored.
  if (m_condVenta != QLatin1String("CDO") && !EsCondVentaContado(m_condVenta)) return;
  EscribirLogTiempo(QStringLiteral("CONTADO..."));
  const QString caja = ObtenerIdCajaAbierta();
  QString idTipo, textoTipo;
  // The movement type is the lowest id among those with iTipo 1. When its text cannot be read, the
  // fixed text below takes its place.
  ObtenerValorTablaDesdeFS(QStringLiteral("MIN(id)"), QStringLiteral("TiposMovCaja"), QStringLiteral("iTipo=1"), idTipo);
  ObtenerValorTablaDesdeFS(QStringLiteral("sTipoMovCaja"), QStringLiteral("TiposMovCaja"),
                           QStringLiteral("id=") + QuotedStr(idTipo), textoTipo);
  if (textoTipo.isEmpty()) textoTipo = QStringLiteral("Venta Contado");
  const QString observacion = QStringLiteral("Venta a ") + m_clientes.FieldByName(QStringLiteral("sRazonSocial")).AsString();

  struct TMovimiento {
    Currency Importe;
    QString CondPago;
  };
  std::vector<TMovimiento> movimientos;
  const TCobrarVenta& m = *m_motor;
  if (m.TotalTarjeta > Currency()) {
    EscribirLogTiempo(QStringLiteral("...TARJETA"));
    QString descripcion;
    // The card movement is labelled with the description of the sale's payment condition, while
    // the other two carry fixed texts.
    ObtenerValorTablaDesdeFS(QStringLiteral("sDescripcion"), QStringLiteral("TiposCondPago"),
                             QStringLiteral("sCondPago=") + QuotedStr(m_condPago), descripcion);
    movimientos.push_back({m.TotalTarjeta, descripcion});
  }
  if (m.TotalMercadoPago > Currency()) {
    EscribirLogTiempo(QStringLiteral("...MERCADO PAGO"));
    movimientos.push_back({m.TotalMercadoPago, QStringLiteral("MERCADO PAGO")});
  }
  // Cash is whatever card and Mercado Pago do not cover, so the amount handed over, which may
  // include change, plays no part. A total of 1000 with 300 by card and 200 by Mercado Pago gives
  // 500 in cash. A rest below 0.05, such as 0.04, gets no movement.
  const Currency resto = m.Total - (m.TotalMercadoPago + m.TotalTarjeta);
  if (resto >= Currency::DesdeDouble(0.05)) {
    EscribirLogTiempo(QStringLiteral("...EFECTIVO"));
    movimientos.push_back({resto, QStringLiteral("EFECTIVO")});
  }
  const QString operador = ObtenerUsuarioSinRealm(UsuarioLogin);
  // One sale gives at most three rows here, each with its own GUID and all tied to the sale by
  // idVenta.
  for (const TMovimiento& mov : movimientos) {
    const QString ahora = FechaAISOUTC(AhoraFH());
    m_movcaja.Append();
    FijarSiExiste(m_movcaja, QStringLiteral("idEmpresa"), idEmpresa);
    FijarSiExiste(m_movcaja, QStringLiteral("id"), CrearGUID());
    FijarSiExiste(m_movcaja, QStringLiteral("idPV"), qint64(idPV));
    FijarSiExiste(m_movcaja, QStringLiteral("idCaja"), caja);
    FijarSiExiste(m_movcaja, QStringLiteral("fMovimiento"), ahora);
    // The amount is rounded to two decimals and takes the sign opposite to m_aplicStock: 500 is
    // stored as 500 when that is -1, as -500 when it is 1, and as 0 when it is 0.
    const double importe = double(RedondearDecimales(2, (long double)mov.Importe.ADouble())) * double(m_aplicStock) * -1.0;
    FijarSiExiste(m_movcaja, QStringLiteral("rImporte"), importe);
    FijarSiExiste(m_movcaja, QStringLiteral("idTipoMovCaja"), idTipo);
    FijarSiExiste(m_movcaja, QStringLiteral("sTipoMovCaja"), textoTipo);
    FijarSiExiste(m_movcaja, QStringLiteral("bMovimientoAuto"), QStringLiteral("T"));
    FijarSiExiste(m_movcaja, QStringLiteral("bAnulado"), QStringLiteral("F"));
    FijarSiExiste(m_movcaja, QStringLiteral("sObservacion"), observacion);
    FijarSiExiste(m_movcaja, QStringLiteral("idVenta"), m_idVenta);
    FijarSiExiste(m_movcaja, QStringLiteral("sOperadorCreacion"), operador);
    FijarSiExiste(m_movcaja, QStringLiteral("fCreacion"), ahora);
    FijarSiExiste(m_movcaja, QStringLiteral("fAnulacion"), QVariant());
    FijarSiExiste(m_movcaja, QStringLiteral("sCondPago"), mov.CondPago);
    m_movcaja.Post();
    m_lote.AgregarRegistro(QStringLiteral("MovCaja"), QStringLiteral("id"), m_movcaja,
                           QStringLiteral("No se puede Agregar MovCaja: "));
  }
}

// The header, items, stock rows and cash movements in one transaction that also numbers the
// sale: the highest number of its point of sale and type plus one, read where no other sale can
// be numbered in between.
void TVentaHTTP::Almacenar() {
  const QString prefijo = QStringLiteral("No se puede actualizar el registro local con la venta. ");
  const QStringList numero = SentenciasNumeroLocal(m_idVenta, idPV, m_tipo);
  // The numbering statements are added last, so that they run when the rows of the sale are
  // already in place inside the same transaction.
  m_lote.Agregar(numero.value(0), prefijo, 1);
  m_lote.Agregar(numero.value(1), prefijo);
  QString error;
  // When the batch fails m_almacenada stays false, so the outer catch only answers the error.
  if (!m_lote.Ejecutar(QStringLiteral("Ventas"), error)) throw Excepcion(error);
  // Set before the number is read back, so that an exception in that read still gets the sale
  // deleted.
  m_almacenada = true;
  m_motor->NumeroComprobante = int(ObtenerValorTablaIntDesdeFS(QStringLiteral("idNumDoc"), QStringLiteral("Ventas"),
                                                               QStringLiteral("id=") + QuotedStr(m_idVenta)));
}

void TVentaHTTP::ArmarRenglones() {
  const auto items = m_ventaItems->GetArray();
  const auto detalle = m_detalle->GetArray();
  // Items and details are paired by position. "detalle" may be longer, and the surplus is ignored,
  // but a shorter one fails: with 3 items and 2 details the third turn throws.
  for (rapidjson::SizeType i = 0; i < items.Size(); ++i) {
    if (i >= detalle.Size()) FaltaDato("detalle");
    const TJsonValor& item = items[i];
    const TJsonValor& d = detalle[i];
    if (!item.IsObject()) TipoErroneo("ventaitems");
    if (!d.IsObject()) TipoErroneo("detalle");
    m_renglones.Append();
    FijarSiExiste(m_renglones, QStringLiteral("idrenglon"), qint64(i));
    // The ticket texts come from the detail and may be of any JSON kind.
    for (const char* c : {"snombre", "sleyendaticket", "bpromocionconimpuestos"})
      FijarSiExiste(m_renglones, Nombre(c), ComoTexto(d, c));
    // The amounts come from the item and must be JSON numbers; a number sent as text fails the
    // request.
    for (const char* c : {"rtotal", "rdescuentos", "rpromociones", "rvalorimpinterno", "rporciva", "rporcdgr", "rneto",
                          "rcantidad", "rpreciou"})
      FijarSiExiste(m_renglones, Nombre(c), Numero(item, c));
    m_renglones.Post();
  }
}

void TVentaHTTP::Imprimir() {
  TCobrarVenta& m = *m_motor;
  // "imprimir" leaves the printing flag alone: the engine's print steps refuse while another
  // document holds it.
  m_vendedores.SetFiltered(false);
  if (!m_idVendedor.isEmpty()) (void)m_vendedores.Locate(QStringLiteral("id"), m_idVendedor);
  UbicarCliente();
  ArmarRenglones();
  m.EsCredito = false;
  m.Principal = &m_host;
  // This check and the two steps after it run before the authorisation and before m_conservar is
  // set. An exception from them still reaches the catch that deletes the stored sale, so no CAE
  // has been asked for in vain.
  SinImpresionFiscal(m);
  if (m.Pasos.VerificarImpresoraFiscal) m.Pasos.VerificarImpresoraFiscal(m);
  if (m.Pasos.VerificarImpresionManual) m.Pasos.VerificarImpresionManual(m);
  if (m_grabar && EsFacturaElectronica(m)) {
    m.EsCAEA = false;
    HacerFacturaElectronica(m);
    // An error text means that the document was not authorised. m_conservar is still false here,
    // so the sale just stored is deleted.
    if (!m.MensajeErrorFE.isEmpty()) throw Excepcion(m.MensajeErrorFE);
    // Once there is a CAE the sale must survive, even if GuardarCAE fails on the next line. A
    // blank CAE without an error text leaves the sale open to deletion until printing begins.
    if (!m.ResultadoFE.CAE.trimmed().isEmpty()) m_conservar = true;
    if (m_bGrabarVenta) GuardarCAE();
    // Built after GuardarCAE, which may have replaced the number with one of the local sequence.
    m_texto = RespuestaFE(m.IdVenta, m.NumeroComprobante, m.ResultadoFE.CAE, m.ResultadoFE.CAEFchVto, m.TipoComprobante);
  }
  // Applies to every kind of document: from the next statement on something may already be on
  // paper, so a failure no longer removes the sale.
  m_conservar = true;
  if (m_grabar && UsarImpresoraPOSComanda && ImprimirComandaAlCerrarTicket) {
    // Thrown with m_conservar already set: the sale stays, the reply is the error, the remaining
    // prints are skipped and the table is still released.
    if (ImpresionEnCurso) throw Excepcion(kYaSeEstaImprimiendo);
    ImprimirComandaCocina(m_renglones, &m_vendedores, m.TipoComprobante, m.NumeroComprobante, ImpresoraPOSComanda,
                          QString(), false, false, false);
  }
  if (m.Pasos.ImprimirFiscalSerial) m.Pasos.ImprimirFiscalSerial(m);
  if (m.Pasos.ImprimirFiscalHTTP) m.Pasos.ImprimirFiscalHTTP(m);
  m.Imprimir();
  m_host.ImprimirReportesComprobante(m);
  m.ImprimirVales();
  m.ImprimirTicketsDeCambio();
}

// The authority's answer written into the stored sale in one transaction: CAE, due date, type
// and the number (the authority's, or for a pending document one of the local sequence).
void TVentaHTTP::GuardarCAE() {
  TCobrarVenta& m = *m_motor;
  const QString donde = QStringLiteral(" where id=") + QuotedStr(m_idVenta);
  TLoteSentencias lote;
  const QString kCAE = QStringLiteral("No se puede guardar el CAE.");
  const QString kVencimiento = QStringLiteral("No se puede guardar la Fecha de Vto del CAE.");
  const QString kTipo = QStringLiteral("No se puede guardar el tipo de documento.");
  // Each statement carries the message to show if it fails, which is how the client learns which
  // part could not be saved.
  lote.Agregar(QStringLiteral("UPDATE Ventas SET CAE=") + QuotedStr(m.ResultadoFE.CAE) + donde, kCAE, 1);
  lote.Agregar(QStringLiteral("UPDATE Ventas SET CAEFchVto=") + QuotedStr(m.ResultadoFE.CAEFchVto) + donde, kVencimiento, 1);
  lote.Agregar(QStringLiteral("UPDATE Ventas SET idTipoDoc=") + QuotedStr(m.TipoComprobante) + donde, kTipo, 1);
  // A pending document without a CAEA has no number from the authority. It takes one from the
  // local sequence of its type, and the statement that writes the type comes first so that the row
  // already carries it when it is numbered.
  const bool local = EsPendiente(m.TipoComprobante) && !m.EsCAEA;
  if (local) {
    const QStringList numero = SentenciasNumeroLocal(m_idVenta, idPV, m.TipoComprobante);
    lote.Agregar(numero.value(0), kTipo, 1);
    lote.Agregar(numero.value(1), kTipo);
  } else {
    lote.Agregar(QStringLiteral("UPDATE Ventas SET idNumDoc=") + QString::number(m.NumeroComprobante) + donde, kTipo, 1);
    // The items hold a copy of the number, which has to change together with the header's.
    lote.Agregar(QStringLiteral("UPDATE VentasItems SET idNumDoc=") + QString::number(m.NumeroComprobante) +
                     QStringLiteral(" where idVenta=") + QuotedStr(m_idVenta),
                 kTipo);
  }
  QString error;
  int fallida = -1;
  // The detailed error goes to the log, and the client gets only the short message of the failed
  // statement. When no message can be found for it, the CAE one is used.
  if (!lote.Ejecutar(QStringLiteral("Ventas"), error, &fallida)) {
    EscribirLogError(QStringLiteral("ImpresionVentasEnMain: ") + error);
    const QString prefijo = lote.Prefijo(fallida);
    throw Excepcion(prefijo.isEmpty() ? kCAE : prefijo);
  }
  // The number was worked out inside the transaction, so it is read back for the reply and the
  // printouts that follow.
  if (local)
    m.NumeroComprobante = int(ObtenerValorTablaIntDesdeFS(QStringLiteral("idNumDoc"), QStringLiteral("Ventas"),
                                                          QStringLiteral("id=") + QuotedStr(m_idVenta)));
}

void TVentaHTTP::LiberarMesa() {
  // The order is removed by its id even when the request names no table; the deletes further down
  // go by table number.
  if (!m_idPedido.isEmpty()) m_entrega.BorrarPedidoEnMain(m_idPedido);
  if (m_mesa == 0) return;
  m_entrega.CierreDeMesa(m_mesa);
  const QString mesa = QString::number(m_mesa);
  QMutexLocker bloqueo(&CriticalSectionPedidos);
  // Items and stock rows go before the order, because their subquery finds it through Pedidos;
  // once that row is gone they could no longer be matched. One lock covers the three deletes. An
  // error is logged and the next delete still runs, as the sale is already stored.
  for (const QString& sql :
       {QStringLiteral("Delete From PedidosItems where idPedido = (Select id from Pedidos where iMesa = ") + mesa + QLatin1Char(')'),
        QStringLiteral("Delete From Pedidosstock where idPedido = (Select id from Pedidos where iMesa = ") + mesa + QLatin1Char(')'),
        QStringLiteral("Delete From Pedidos where iMesa = ") + mesa}) {
    QString error;
    if (!EjecutarQuery(QStringLiteral("Pedidos"), sql, error))
      EscribirLogTiempo(QStringLiteral("ImpresionVentasEnMain: ") + error);
  }
}

// The route: the sale lock for the whole request, so a re-send waits for the first and then
// finds its sale stored.
TRespuestaRuta ConCandado(TSolicitudHttp& Solicitud, TRespuestaRuta (*Ruta)(TSolicitudHttp&)) {
  // The function passed in tells the wait whether the server is stopping. If the lock was not
  // obtained the reply is 503 and the route does not run, so the client can send the same sale
  // again.
  const TCandadoVentasHTTP candado([&] { return Solicitud.Entrega.Deteniendo(); });
  if (!candado.Tomado()) return {503, RespuestaErrorHTTP(QStringLiteral("El servidor se está deteniendo."))};
  return Ruta(Solicitud);
}

}  // namespace

void THostVentaHTTP::ImprimirReportesComprobante(TCobrarVenta& Motor) {
  // The two reports exclude each other, since the first needs UsarImpresoraPOS off and the second
  // needs it on. The second also requires m_conRaster and the RASTER protocol.
  if (TipoImpresion == 1 && !UsarImpresoraPOS) m_entrega.ImprimirVentaA4EnMain();
  if (m_conRaster && UsarImpresoraPOS && ProtocoloImpresoraPOS == QLatin1String("RASTER"))
    m_entrega.ImprimirVentaEnMain(Motor.IdVenta);
}

// This routine and the next build a new TVentaHTTP for each call, so no row, total or engine state
// passes from one request to another.
QString ImprimirEnMain(const QString& Cuerpo) { return TVentaHTTP(false, Cuerpo).Ejecutar(); }

QString ImpresionVentasEnMain(const QString& Cuerpo) { return TVentaHTTP(true, Cuerpo).Ejecutar(); }

void InstalarRutinasVentasHTTP() {
  InstalarImprimirEnMain(ImprimirEnMain);
  InstalarImpresionVentasEnMain(ImpresionVentasEnMain);
}

// Both routes go through ConCandado and so share one lock: a request that prints and one that
// stores also wait for each other.
void InstalarRutasImpresionHTTP(TRutasHttp& Rutas) {
  Rutas.InstalarPOST(QStringLiteral("imprimir"), TAccesoRuta::Dispositivo,
                     [](TSolicitudHttp& s) { return ConCandado(s, EndpointImprimir); });
  Rutas.InstalarPOST(QStringLiteral("impresionventas"), TAccesoRuta::Dispositivo,
                     [](TSolicitudHttp& s) { return ConCandado(s, EndpointImpresionVentas); });
}
