// The table charge route: one payment through the sale routine on the main thread, a QR order
// on the table's till, or several payments stored here in one transaction.
#include "httpapi/uhttpcobrarmesa.h"

#include "checkout/ucobrarventa.h"
#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_caja.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_filas.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "httpapi/uhttpautenticacion.h"
#include "httpapi/uhttpcandadoventas.h"
#include "httpapi/uhttpcierres.h"
#include "httpapi/uhttpcrearventa.h"
#include "httpapi/uhttpfilasrecibidas.h"
#include "httpapi/uhttpterminales.h"
#include "payments/mercadopago/umercadopago.h"
#include "payments/mercadopago/upagosqrpendientes.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"

#include <QCryptographicHash>
#include <QMutexLocker>
#include <cmath>

namespace {

// Reply of the several-payments charge when the body does not parse or is not an object.
const QString kErrorDesconocido = QStringLiteral("{\"error\": true, \"mensaje\": \"Error desconocido\"}");
const QString kNoAutorizado = QStringLiteral("{\"error\": true, \"mensaje\": \"No autorizado\"}");
// Stands for the document number in the reply stored with the sale: the number is given inside
// the transaction, and a JSON writer never leaves this character unescaped in a text.
const QByteArray kMarcaNumero = QByteArray(1, '\x01');

// Returns the text with its quotes and escapes, ready to be joined into a hand-written reply.
QString CadenaJSON(const QString& Texto) {
  TEscritorJson j;
  j.Texto(Texto);
  return QString::fromUtf8(j.Resultado());
}

QString RespuestaError(const QString& Mensaje) {
  return QStringLiteral("{\"error\": true, \"mensaje\": ") + CadenaJSON(Mensaje) + QLatin1Char('}');
}

// An amount with two decimals in the regional separator, as the operator reads it.
QString DosDecimales(double Valor) {
  // asprintf writes a point whatever the locale, so one replacement is enough: 12.5 becomes
  // "12.50", or "12,50" where the separator is a comma.
  QString t = QString::asprintf("%.2f", Valor);
  return t.replace(QLatin1Char('.'), SeparadorDecimal());
}

// Reads a whole number sent as a number or as text. A missing or unusable value gives 0, a
// fraction is cut (7.9 gives 7), and the text "7.9" gives 0 because toInt rejects it.
int Entero(const TJsonValor& Objeto, const char* Clave) {
  const TJsonValor* v = JsonMiembro(Objeto, Clave);
  if (!v) return 0;
  if (v->IsInt()) return v->GetInt();
  if (v->IsNumber()) {
    const double d = v->GetDouble();
    // Converting a double outside the range of int is undefined, so large values become 0 before
    // the cast.
    return std::abs(d) < 2.0e9 ? int(d) : 0;
  }
  if (v->IsString()) return JsonValorComoTexto(*v).trimmed().toInt();
  return 0;
}

// Text is read with a decimal point whatever the regional setting: "10.5" gives 10.5, while "10,5"
// does not parse and gives 0.
double Numero(const TJsonValor& Objeto, const char* Clave) {
  const TJsonValor* v = JsonMiembro(Objeto, Clave);
  if (!v) return 0;
  if (v->IsNumber()) return v->GetDouble();
  if (v->IsString()) {
    bool ok = false;
    const double d = JsonValorComoTexto(*v).trimmed().toDouble(&ok);
    return ok ? d : 0;
  }
  return 0;
}

// A missing member and a JSON null both give an empty text, so callers test isEmpty for either.
QString TextoDe(const TJsonValor& Objeto, const char* Clave) {
  const TJsonValor* v = JsonMiembro(Objeto, Clave);
  return v && !v->IsNull() ? JsonValorComoTexto(*v) : QString();
}

// The order matters: CondicionPagoVenta uses these values as indexes into its sums and its list of
// conditions.
enum class TGrupoPago { Efectivo, Tarjeta, MercadoPago, Transferencia, Cheque };

// Exact, lower-case comparison: "Tarjeta" is not recognised here and would be treated as an
// unknown method.
bool EsTarjetaNombrada(const QString& m) {
  return m == QLatin1String("clover") || m == QLatin1String("tarjeta") || m == QLatin1String("sitef") ||
         m == QLatin1String("mppoint");
}
bool EsMercadoPago(const QString& m) {
  return m == QLatin1String("mercadopago") || m == QLatin1String("mp_qr") || m == QLatin1String("qr");
}

// The group of a method; Conocido false for a method the table does not name (counted as card).
TGrupoPago GrupoDe(const QString& m, bool* Conocido = nullptr) {
  if (Conocido) *Conocido = true;
  if (m == QLatin1String("efectivo")) return TGrupoPago::Efectivo;
  if (EsMercadoPago(m)) return TGrupoPago::MercadoPago;
  if (m == QLatin1String("transferencia")) return TGrupoPago::Transferencia;
  if (m == QLatin1String("cheque")) return TGrupoPago::Cheque;
  // Named cards and unknown methods share the final return; the flag is what tells them apart, for
  // the log line in LeerPagos.
  if (!EsTarjetaNombrada(m) && Conocido) *Conocido = false;
  return TGrupoPago::Tarjeta;
}

// Gives 64 hexadecimal characters, the declared width of sClave in CobrosHTTP.
QString Sha256(const QString& Texto) {
  return QString::fromLatin1(QCryptographicHash::hash(Texto.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Turns a failed load into an exception, so an unreadable table is not mistaken for an empty one.
void Cargar(const QString& Sql, TMemTable& Datos) {
  QString error;
  if (!CargarQueryDesdeFS(Sql, Datos, &error)) throw Excepcion(error);
}

// A column the table lacks gives an invalid value, which reads as an empty text or as 0. The sums
// and copies below rely on that.
QVariant Columna(const TMemTable& Datos, int Fila, const char* Nombre) {
  const int c = Datos.IndiceCampo(QString::fromLatin1(Nombre));
  return c >= 0 ? Datos.ValorEnFila(Fila, c) : QVariant();
}

// A refusal or failure that ends the charge with its reply.
struct TSalida {
  // A complete reply. The type does not derive from std::exception, so Cobrar returns it as it is
  // instead of wrapping it in "Error en cobro".
  QString Respuesta;
};

// --- Several payments ---------------------------------------------------------------------------

class TCobroMultiple {
public:
  // One object serves one charge: totals, payments and statements pile up in its members. Request
  // and document are held by reference and must outlive it.
  TCobroMultiple(TSolicitudHttp& s, TJsonDocumento& d) : m_solicitud(s), m_documento(d) {}

  QString Cobrar();

private:
  void LeerPagos(const TJsonValor& Pagos);
  // The table's open order (its row in m_pedidos), or -1; Cobrado tells whether the table has an
  // order that a sale charged.
  int PedidoAbierto(bool& Cobrado) const;
  QString RespuestaGuardada(const QString& Clave) const;
  QString Procesar(int FilaPedido, const QString& Clave);
  void AgregarVenta(const QString& IdPedido, int FilaPedido);
  void AgregarItems(const TMemTable& Items);
  void AgregarMovimientos();
  void GuardarMovCajaPago(TMemTable& MovCaja, const TPagoDetalle& Pago, const QString& IdCaja);
  QByteArray Respuesta(const QByteArray& Numero) const;

  TSolicitudHttp& m_solicitud;
  TJsonDocumento& m_documento;
  int m_mesa = 0;
  double m_total = 0;
  QList<TPagoDetalle> m_pagos;
  TMemTable m_pedidos, m_clientes;
  // Statements gather here in the order they must run, and none of them runs until Ejecutar at the
  // end of Procesar.
  TLoteSentencias m_lote;
  // Set in Procesar before the Agregar methods run, since every row they build refers to the
  // sale's id, document type and time.
  QString m_idVenta, m_tipo, m_ahora;
  // The sign DeterminarTipoComprobante gives for stock; GuardarMovCajaPago also derives the sign
  // of the cash amount from it.
  int m_aplicaStock = -1;
  double m_neto = 0, m_descuentos = 0, m_impuestos = 0;
};

// Keeps one payment per entry. An entry that is not an object still adds one with the default
// values of TPagoDetalle, so positions and count match the request.
void TCobroMultiple::LeerPagos(const TJsonValor& Pagos) {
  for (const auto& e : Pagos.GetArray()) {
    TPagoDetalle p;
    if (e.IsObject()) {
      // Assigned only when the member is present, so an absent "metodo" keeps the default of
      // TPagoDetalle.
      if (JsonMiembro(e, "metodo")) p.Metodo = TextoDe(e, "metodo");
      p.Monto = Numero(e, "monto");
      p.Referencia = TextoDe(e, "referencia");
      p.TarjetaNombre = TextoDe(e, "tarjeta_nombre");
    }
    bool conocido = true;
    // Called just for the flag. An unknown method is logged and goes on; it does not stop the
    // charge.
    GrupoDe(p.Metodo, &conocido);
    if (!conocido)
      EscribirLogTiempo(QStringLiteral("Método de pago no reconocido: %1 - tratando como tarjeta").arg(p.Metodo));
    m_pagos << p;
  }
}

// Returns the first row that is neither deleted nor tied to a sale. With a deleted row, a charged
// row and an open one in that order, it returns 2 and sets Cobrado. Cobrado reflects only the rows
// passed before the return.
int TCobroMultiple::PedidoAbierto(bool& Cobrado) const {
  Cobrado = false;
  for (int f = 0; f < m_pedidos.RecordCount(); ++f) {
    // A missing column, a null and an empty text all mean the order was not deleted.
    const QVariant borrado = Columna(m_pedidos, f, "deletedon");
    if (borrado.isValid() && !borrado.isNull() && !borrado.toString().isEmpty()) continue;
    // Only a sale marks an order charged: the LAN orders stand in state 0 while still open.
    if (!Columna(m_pedidos, f, "idventa").toString().isEmpty()) {
      Cobrado = true;
      // The search goes on past a charged order, because a later row may be the table's open one.
      continue;
    }
    return f;
  }
  return -1;
}

// Looks up the reply kept by an earlier charge with the same key, the newest first. Empty means no
// such charge is stored.
QString TCobroMultiple::RespuestaGuardada(const QString& Clave) const {
  const QVariant r = ObtenerValorQueryDesdeFS(QStringLiteral("SELECT sRespuesta FROM CobrosHTTP WHERE sClave = ") +
                                              QuotedStr(Clave) + QStringLiteral(" ORDER BY fCreacion DESC LIMIT 1"));
  return r.isValid() && !r.isNull() ? r.toString() : QString();
}

// Checks the caller, then the amounts, then waits for the sale lock, and only then looks at the
// table. Everything that can be refused from the body alone is refused before the lock, so a bad
// request does not hold up other sales.
QString TCobroMultiple::Cobrar() {
  if (!m_documento.IsObject()) return kErrorDesconocido;
  const TJsonValor* id = JsonMiembro(m_documento, "param_idvendedor");
  const TJsonValor* codigo = JsonMiembro(m_documento, "param_codigo");
  // Both members must be texts: a code sent as a JSON number is refused without reaching
  // ValidarVendedorApp.
  if (!id || !codigo || !id->IsString() || !codigo->IsString() ||
      !ValidarVendedorApp(JsonValorComoTexto(*id), JsonValorComoTexto(*codigo)))
    return kNoAutorizado;
  // The pair has served its purpose and leaves the parsed document. The raw body in Cuerpo is
  // untouched, and the digest below is taken from it.
  m_documento.EraseMember("param_idvendedor");
  m_documento.EraseMember("param_codigo");

  m_mesa = Entero(m_documento, "mesa");
  m_total = Numero(m_documento, "total");
  const TJsonValor* pagos = JsonMiembro(m_documento, "pagos_detalle");
  const int cantidad = pagos && pagos->IsArray() ? int(pagos->Size()) : 0;
  EscribirLogTiempo(QStringLiteral("EndpointCobrarMesaMultiplesPagos - Mesa: %1, Total: %2, Pagos: %3")
                        .arg(m_mesa)
                        .arg(DosDecimales(m_total))
                        .arg(cantidad));
  if (cantidad == 0) return RespuestaError(QStringLiteral("pagos_detalle no puede estar vacío"));
  LeerPagos(*pagos);
  double suma = 0;
  // The sum has to agree with the total. For a total of 100, payments of 60 and 39.99 pass, while
  // 60 and 39.98 are refused.
  for (const TPagoDetalle& p : m_pagos) suma += p.Monto;
  // A difference of a cent passes; the tiny margin keeps 0.01 itself from failing on binary floats.
  if (std::abs(suma - m_total) > 0.01 + 1e-9)
    return RespuestaError(QStringLiteral("La suma de pagos (%1) no coincide con el total (%2)")
                              .arg(DosDecimales(suma), DosDecimales(m_total)));

  // Taken before the stored replies are consulted, so a re-send waits until the first request has
  // committed. It is also taken before CriticalSectionPedidos; code needing both must keep that
  // order to avoid a deadlock.
  TCandadoVentasHTTP candado([this] { return m_solicitud.Entrega.Deteniendo(); });
  if (!candado.Tomado()) return RespuestaError(QStringLiteral("El servidor se está deteniendo."));
  // The table must exist before both the search for a stored reply and the insert inside the
  // batch.
  if (!CrearTablaCobrosHTTP()) return RespuestaError(QStringLiteral("Error cargando tablas: CobrosHTTP"));
  const TJsonValor* venta = JsonMiembro(m_documento, "venta");
  // The sale id sent by the client is the preferred key, as it survives a change elsewhere in the
  // body.
  QString clave = venta && venta->IsObject() ? TextoDe(*venta, "id") : QString();
  // Without an id the key is the digest of the body, so a re-send is recognised only when its text
  // is identical.
  if (clave.isEmpty()) clave = Sha256(m_solicitud.Cuerpo);

  QString respuesta;
  bool entregar = false;
  {
    // Held from reading the order until the batch has run, so other code that takes this section
    // cannot alter the order between the two. The block ends before the screens are refreshed.
    QMutexLocker bloqueo(&CriticalSectionPedidos);
    try {
      Cargar(QStringLiteral("SELECT * FROM Pedidos WHERE iMesa = ") + QString::number(m_mesa), m_pedidos);
    } catch (const std::exception& e) {
      EscribirLogTiempo(QStringLiteral("Error cargando tablas: ") + MensajeDe(e));
      return RespuestaError(QStringLiteral("Error cargando tablas: ") + MensajeDe(e));
    }
    bool cobrado = false;
    const int fila = PedidoAbierto(cobrado);
    if (fila < 0) {
      // The table is free: a body charged before is a client sending again after a lost answer.
      const QString guardada = RespuestaGuardada(clave);
      // The stored reply goes before both errors: to the client that lost its answer, the charge
      // succeeded.
      if (!guardada.isEmpty()) return guardada;
      // Reached when the order carries a sale but no reply is stored under this key, as when it
      // was charged by another request.
      if (cobrado) return RespuestaError(QStringLiteral("El pedido de la mesa %1 ya fue cobrado").arg(m_mesa));
      return RespuestaError(QStringLiteral("No se encontró pedido activo para la mesa %1").arg(m_mesa));
    }
    try {
      respuesta = Procesar(fila, clave);
      // Set only after Procesar returns. The refusals return directly, so the refresh below
      // follows a stored sale.
      entregar = true;
    } catch (const TSalida& s) {
      return s.Respuesta;
    } catch (const std::exception& e) {
      const QString mensaje = MensajeDe(e);
      EscribirLogTiempo(QStringLiteral("Error en proceso de cobro: ") + mensaje);
      // The arg calls apply to the last piece alone, so a "%1" inside the error text is left as it
      // is.
      return QStringLiteral("{\"error\": true, \"mensaje\": ") + CadenaJSON(QStringLiteral("Error en cobro: ") + mensaje) +
             QStringLiteral(", \"detalle\": \"mesa=%1, pagos=%2\"}").arg(m_mesa).arg(m_pagos.size());
    }
  }
  if (entregar) {
    // The order section has been released by now, so refreshing the tables does not depend on a
    // lock this thread holds.
    const TEntregaHttp& e = m_solicitud.Entrega;
    e.RepintarMesasEnMain();
    e.RepintarMesasPorPedidoEnMain();
    e.ActualizarMesaEnMain(m_mesa);
    EscribirLogTiempo(QStringLiteral("Venta con múltiples pagos procesada exitosamente"));
  }
  return respuesta;
}

// Reads the customer and the items, lets the sale engine choose the document, and then fills
// m_lote in the order the rows depend on each other: sale, items, number, cash movements, removal
// of the order and stored reply. Nothing is written before Ejecutar, so an exception on the way
// leaves the order open.
QString TCobroMultiple::Procesar(int FilaPedido, const QString& Clave) {
  EscribirLogTiempo(QStringLiteral("Procesando %1 pago(s) para mesa %2").arg(m_pagos.size()).arg(m_mesa));
  const QString idPedido = Columna(m_pedidos, FilaPedido, "id").toString();
  const QString idCliente = Columna(m_pedidos, FilaPedido, "idcliente").toString();
  Cargar(QStringLiteral("SELECT * FROM Clientes WHERE id = ") + QuotedStr(idCliente), m_clientes);
  if (m_clientes.RecordCount() == 0)
    throw TSalida{RespuestaError(QStringLiteral("Cliente no encontrado: %1").arg(idCliente))};
  // Leaves the cursor on the customer; GuardarMovCajaPago later reads the name from the current
  // row.
  m_clientes.First();

  EscribirLogTiempo(QStringLiteral("Cargando items del pedido a Renglones..."));
  TMemTable items;
  Cargar(QStringLiteral("SELECT * FROM PedidosItems WHERE idPedido = ") + QuotedStr(idPedido), items);
  // Net, discounts and taxes are added up from the order's items, while the gross total of the
  // sale is the one the request sent.
  for (int f = 0; f < items.RecordCount(); ++f) {
    m_neto += Columna(items, f, "rneto").toDouble();
    m_descuentos += Columna(items, f, "rdescuentos").toDouble();
    m_impuestos += Columna(items, f, "rimpuestos").toDouble();
  }
  EscribirLogTiempo(QStringLiteral("Renglones cargados: %1").arg(items.RecordCount()));

  // The engine decides the document and its stock sign as the till would for this customer.
  {
    TCobrarVenta motor;
    // The engine receives a pointer to the member table and lives only in this block, so its
    // results are copied out before it goes.
    motor.Clientes = &m_clientes;
    motor.TipoOperacion = 0;
    motor.DeterminarTipoComprobante();
    m_tipo = motor.TipoComprobante;
    m_aplicaStock = motor.AplicaStock;
  }
  EscribirLogTiempo(QStringLiteral("Tipo de documento determinado: %1, AplicStock: %2").arg(m_tipo).arg(m_aplicaStock));

  // The id is made here and not by the database, so items, cash movements and the stored reply can
  // name the sale before it exists.
  m_idVenta = CrearGUID();
  m_ahora = FechaAISOUTC(AhoraFH());
  AgregarVenta(idPedido, FilaPedido);
  AgregarItems(items);
  // The number is given once the sale and its items are in the batch.
  for (const QString& s : SentenciasNumeroLocal(m_idVenta, idPV, m_tipo)) m_lote.Agregar(s, QStringLiteral("Error guardando venta: "));
  EscribirLogTiempo(QStringLiteral("VentasItems guardados: %1").arg(items.RecordCount()));
  // After the sale in the batch, because each movement carries its id.
  AgregarMovimientos();

  const QString pedido = QuotedStr(idPedido);
  // The order receives the sale id before it is deleted, and its items and stock rows go before
  // the order itself. All of it belongs to the same batch as the sale, so a failed charge does not
  // free the table.
  m_lote.Agregar(QStringLiteral("UPDATE Pedidos SET idventa = %1, iestado = 0 WHERE id = %2").arg(QuotedStr(m_idVenta), pedido),
                 QStringLiteral("Error actualizando pedido: "));
  m_lote.Agregar(QStringLiteral("DELETE FROM PedidosItems WHERE idPedido = ") + pedido);
  m_lote.Agregar(QStringLiteral("DELETE FROM PedidosStock WHERE idPedido = ") + pedido);
  m_lote.Agregar(QStringLiteral("DELETE FROM Pedidos WHERE id = ") + pedido);

  // The charge's reply, kept for a client that sends the same body again: the number is the one
  // the transaction gives the sale.
  const QString id = QuotedStr(m_idVenta);
  // Replies are kept for seven days, 604800 seconds. Comparing them as text works because both
  // sides are written by FechaAISOUTC, and ISO times in one format sort by time.
  m_lote.Agregar(QStringLiteral("DELETE FROM CobrosHTTP WHERE fCreacion < ") +
                 QuotedStr(FechaAISOUTC(AhoraFH().SumarSegundos(-7 * 24 * 3600))));
  // The reply is written with the mark where the number belongs, and SQL replaces char(1) with the
  // idNumDoc the sale has just received. This must therefore follow the numbering statements. The
  // five texts go in through a single arg call, so a "%2" inside the reply, for instance in a
  // payment reference, is not taken for a placeholder.
  m_lote.Agregar(QStringLiteral("INSERT INTO CobrosHTTP (idVenta, sClave, iMesa, sRespuesta, fCreacion) VALUES (%1, %2, %3, "
                                "replace(%4, char(1), (SELECT idNumDoc FROM Ventas WHERE id = %1)), %5)")
                     .arg(id, QuotedStr(Clave), QString::number(m_mesa),
                          QuotedStr(QString::fromUtf8(Respuesta(kMarcaNumero))), QuotedStr(m_ahora)),
                 QStringLiteral("Error guardando cobro: "), 1);

  QString error;
  // The batch reports which step failed through error, and that text becomes the reply without
  // further wrapping.
  if (!m_lote.Ejecutar(QStringLiteral("Ventas"), error)) {
    EscribirLogTiempo(error);
    throw TSalida{RespuestaError(error)};
  }
  EscribirLogTiempo(QStringLiteral("Venta guardada OK con tipo: ") + m_tipo);
  // The number was given inside the batch, so it has to be read back for the direct answer.
  const int numero = ObtenerValorQueryDesdeFS(QStringLiteral("SELECT idNumDoc FROM Ventas WHERE id = ") + id).toInt();
  EscribirLogTiempo(QStringLiteral("Numero de documento: %1").arg(numero));
  // The same builder makes the stored and the sent reply, so a re-send gets the same fields and
  // the same number.
  return QString::fromUtf8(Respuesta(QByteArray::number(numero)));
}

void TCobroMultiple::AgregarVenta(const QString& IdPedido, int FilaPedido) {
  (void)IdPedido;
  TMemTable v;
  // Builds the table in memory from the structure of Ventas; the row reaches the database only
  // through the batch.
  CreaEstructuraEnDataSet(QStringLiteral("Ventas"), v);
  v.Open();
  v.Append();
  const QVariant cero(0);
  // The document number starts at 0 and the numbering statements fill it in later. Net, discounts
  // and taxes are the sums made in Procesar.
  const std::pair<const char*, QVariant> valores[] = {
      {"id", m_idVenta},
      {"idEmpresa", idEmpresa},
      {"idTipoDoc", m_tipo},
      {"idPV", idPV},
      {"idPVCAEA", cero},
      {"idNumDoc", cero},  // given inside the transaction
      {"idCliente", Columna(m_pedidos, FilaPedido, "idcliente")},
      {"DocTipo", 99},
      {"DocNro", cero},
      {"fDocumento", m_ahora},
      {"fCarga", m_ahora},
      {"fCreacion", m_ahora},
      {"rTotNeto", m_neto},
      {"rTotDescuento", m_descuentos},
      {"rTotImpuestos", m_impuestos},
      {"rTotPromociones", cero},
      {"rTotSaldo", cero},
      {"rTotRentabilidad", cero},
      {"cNCDisponible", cero},
      {"rTotBruto", m_total},
      {"sCodVendedor", Columna(m_pedidos, FilaPedido, "scodvendedor")},
      {"sCondVenta", QStringLiteral("CDO")},
      {"sCondPago", CondicionPagoVenta(m_pagos)},
      {"bAnulado", QStringLiteral("F")},
      {"CAE", QString()},
      {"CAEFchVto", QString()},
      {"sConcepto", QString()},
      {"idNCTipoDoc", QString()},
      {"idSucursal", idSucursal},
      {"idDeposito", idDeposito},
      {"idNCPV", cero},
      {"idNCNumDoc", cero},
      {"iPuntosFidelizacion", cero},
      {"iComensales", cero},
      {"iAplicStock", m_aplicaStock},
  };
  // Goes by column name, so a column absent from this database's Ventas is passed over and does
  // not end the charge.
  for (const auto& [columna, valor] : valores) FijarSiExiste(v, QString::fromLatin1(columna), valor);
  v.Post();
  m_lote.AgregarRegistro(QStringLiteral("Ventas"), QStringLiteral("id"), v, QStringLiteral("Error guardando venta: "));
  // The stored row names the route as its author, whoever is logged in at the till.
  m_lote.Agregar(QStringLiteral("UPDATE Ventas SET sOperadorCreacion = 'api' WHERE id = ") + QuotedStr(m_idVenta),
                 QStringLiteral("Error guardando venta: "), 1);
}

// Copies each order item to a sale item with a new id. Amounts are carried over as the order held
// them, without recalculation; promotions, internal tax and cost are set to 0.
void TCobroMultiple::AgregarItems(const TMemTable& Items) {
  TMemTable vi;
  CreaEstructuraEnDataSet(QStringLiteral("VentasItems"), vi);
  vi.Open();
  const QVariant cero(0);
  for (int f = 0; f < Items.RecordCount(); ++f) {
    vi.Append();
    const std::pair<const char*, QVariant> valores[] = {
        {"id", CrearGUID()},
        {"idVenta", m_idVenta},
        {"idEmpresa", idEmpresa},
        {"idNumLinea", f + 1},
        {"idTipoDoc", m_tipo},
        {"idPV", idPV},
        {"idNumDoc", cero},
        {"idProducto", Columna(Items, f, "idproducto")},
        {"rCantidad", Columna(Items, f, "rcantidad")},
        {"rPrecioU", Columna(Items, f, "rpreciou")},
        {"rNeto", Columna(Items, f, "rneto")},
        {"rDescuentos", Columna(Items, f, "rdescuentos")},
        {"rImpuestos", Columna(Items, f, "rimpuestos")},
        {"rPorcIVA", Columna(Items, f, "rporciva")},
        {"rPorcDGR", Columna(Items, f, "rporcdgr")},
        {"rTotal", Columna(Items, f, "rtotal")},
        {"rPromociones", cero},
        {"rValorImpInterno", cero},
        {"rPorcOtrosImpuestos", cero},
        {"rCostoU", cero},
        {"fCreacion", m_ahora},
    };
    for (const auto& [columna, valor] : valores) FijarSiExiste(vi, QString::fromLatin1(columna), valor);
    // Each item is posted and added to the batch before the next one is appended to the same
    // table.
    vi.Post();
    m_lote.AgregarRegistro(QStringLiteral("VentasItems"), QStringLiteral("id"), vi,
                           QStringLiteral("Error guardando item de venta: "));
  }
  // One statement covers all the items, so it comes after the loop that adds them.
  m_lote.Agregar(QStringLiteral("UPDATE VentasItems SET sOperadorCreacion = 'api' WHERE idVenta = ") + QuotedStr(m_idVenta));
}

// Adds one cash movement per payment, so a charge of 60 in cash and 40 by transfer leaves two rows
// tied to the same sale.
void TCobroMultiple::AgregarMovimientos() {
  TMemTable movCaja;
  CreaEstructuraEnDataSet(QStringLiteral("MovCaja"), movCaja);
  movCaja.Open();
  // Read once, so all the payments of a charge go to the same till session.
  const QString idCaja = ObtenerIdCajaAbierta();
  for (int i = 0; i < m_pagos.size(); ++i) {
    // A reference, because Estado is written back into the list.
    TPagoDetalle& p = m_pagos[i];
    EscribirLogTiempo(QStringLiteral("Guardando MovCaja pago %1: %2 %3").arg(i + 1).arg(p.Metodo, DosDecimales(p.Monto)));
    GuardarMovCajaPago(movCaja, p, idCaja);
    p.Estado = QStringLiteral("APROBADO");
  }
}

void TCobroMultiple::GuardarMovCajaPago(TMemTable& MovCaja, const TPagoDetalle& Pago, const QString& IdCaja) {
  // With no till open the movement is left out and the sale is still stored.
  if (IdCaja.isEmpty()) {
    EscribirLogTiempo(QStringLiteral("No hay caja abierta para guardar movimiento"));
    return;
  }
  QString idTipo, tipo;
  // The lowest id among the movement types with iTipo 1 is used; its name is read in a second
  // query.
  ObtenerValorTablaDesdeFS(QStringLiteral("MIN(id)"), QStringLiteral("TiposMovCaja"), QStringLiteral("iTipo=1"), idTipo);
  if (!idTipo.isEmpty())
    ObtenerValorTablaDesdeFS(QStringLiteral("sTipoMovCaja"), QStringLiteral("TiposMovCaja"),
                             QStringLiteral("id=") + QuotedStr(idTipo), tipo);
  // Covers both an absent type and a type without a name. idTipo may still be empty then.
  if (tipo.isEmpty()) tipo = QStringLiteral("Venta Contado");
  const int cRazon = m_clientes.IndiceCampo(QStringLiteral("srazonsocial"));
  // Reads the row on which Procesar left the customer table.
  const QString razon = cRazon >= 0 ? m_clientes.Valor(cRazon).toString() : QString();
  // Positive for a sale, negative for a credit note.
  const double importe = double(RedondearDecimales(2, Pago.Monto)) * m_aplicaStock * -1;

  // With m_aplicaStock at -1 a payment of 150.50 is stored as 150.50 * -1 * -1 = 150.50; with 1 it
  // becomes -150.50.
  MovCaja.Append();
  const std::pair<const char*, QVariant> valores[] = {
      {"idEmpresa", idEmpresa},
      {"id", CrearGUID()},
      {"idPV", idPV},
      {"idCaja", IdCaja},
      {"fMovimiento", m_ahora},
      {"fCreacion", m_ahora},
      {"rImporte", importe},
      {"idTipoMovCaja", idTipo},
      {"sTipoMovCaja", tipo},
      {"bMovimientoAuto", QStringLiteral("T")},
      {"bAnulado", QStringLiteral("F")},
      {"sObservacion", QStringLiteral("Venta a ") + razon},
      {"idVenta", m_idVenta},
      {"sOperadorCreacion", ObtenerUsuarioSinRealm(UsuarioLogin)},
      {"fAnulacion", QVariant()},
      {"sCondPago", CondicionPagoMovimiento(Pago)},
  };
  for (const auto& [columna, valor] : valores) FijarSiExiste(MovCaja, QString::fromLatin1(columna), valor);
  // The reference goes to RefPago, or to sRefPago when FijarSiExiste finds no such column. An
  // empty reference touches neither.
  if (!Pago.Referencia.isEmpty() && !FijarSiExiste(MovCaja, QStringLiteral("RefPago"), Pago.Referencia))
    FijarSiExiste(MovCaja, QStringLiteral("sRefPago"), Pago.Referencia);
  MovCaja.Post();
  m_lote.AgregarRegistro(QStringLiteral("MovCaja"), QStringLiteral("id"), MovCaja, QStringLiteral("Error guardando MovCaja: "));
}

// Called twice per charge: with the mark for the copy stored in CobrosHTTP, and with the digits
// for the direct answer.
QByteArray TCobroMultiple::Respuesta(const QByteArray& Numero) const {
  TEscritorJson j;
  j.IniciarObjeto().Clave(QStringLiteral("ok")).Booleano(true).Clave(QStringLiteral("venta")).IniciarObjeto();
  j.Clave(QStringLiteral("id")).Texto(m_idVenta);
  j.Clave(QStringLiteral("mesa")).Entero(m_mesa);
  j.Clave(QStringLiteral("total")).Double(m_total);
  j.Clave(QStringLiteral("estado")).Texto(QStringLiteral("COBRADA"));
  // first() needs at least one payment, which Cobrar ensures by refusing an empty list. Two
  // payments of the same method are also "mixto" here, although CondicionPagoVenta gives them a
  // single condition.
  j.Clave(QStringLiteral("metodo_pago")).Texto(m_pagos.size() >= 2 ? QStringLiteral("mixto") : m_pagos.first().Metodo);
  j.Clave(QStringLiteral("tipo_documento")).Texto(m_tipo);
  // Written raw: digits come out as a JSON number without quotes, and the mark stays a single byte
  // that char(1) can find.
  j.Clave(QStringLiteral("numero_documento")).Crudo(Numero);
  j.Clave(QStringLiteral("pagos")).IniciarArreglo();
  for (int i = 0; i < m_pagos.size(); ++i) {
    const TPagoDetalle& p = m_pagos[i];
    j.IniciarObjeto();
    // Numbered by position, so "pago-1" is the first entry of pagos_detalle.
    j.Clave(QStringLiteral("id")).Texto(QStringLiteral("pago-%1").arg(i + 1));
    j.Clave(QStringLiteral("monto")).Double(p.Monto);
    j.Clave(QStringLiteral("metodo")).Texto(p.Metodo);
    j.Clave(QStringLiteral("referencia")).Texto(p.Referencia);
    j.Clave(QStringLiteral("estado")).Texto(QStringLiteral("APROBADO"));
    j.TerminarObjeto();
  }
  j.TerminarArreglo().TerminarObjeto().TerminarObjeto();
  return j.Resultado();
}

// --- The QR branch ------------------------------------------------------------------------------

QString CobrarConQR(TSolicitudHttp& s, TJsonDocumento& d, int Mesa, double Total) {
  // The QR order replaces the till's pending one: only a waiter (or the LAN pair) may place it.
  const TJsonValor* id = JsonMiembro(d, "param_idvendedor");
  const TJsonValor* codigo = JsonMiembro(d, "param_codigo");
  if (!id || !codigo || !id->IsString() || !codigo->IsString() ||
      !ValidarVendedorApp(JsonValorComoTexto(*id), JsonValorComoTexto(*codigo)))
    return kNoAutorizado;

  // Joins the time to the second with the table number, so orders placed for two tables in the
  // same second differ.
  const QString referencia = QStringLiteral("MESA_") + Ahora().toString(QStringLiteral("yyyyMMddHHmmss")) +
                             QLatin1Char('_') + QString::number(Mesa);
  tMercadoPago mp;
  const TCredencialesMercadoPago c = CopiaCredencialesMercadoPago();
  mp.Client_id = c.Client_id;
  mp.Client_secret = c.Client_secret;
  (void)mp.ObtenerAccessToken();
  // The previous order of the table's till is removed before the new one is created. The token
  // obtained just above serves these calls; its result is not tested here, as the check on orden
  // and direccion decides.
  mp.BorrarOrdenQR(Mesa);
  const QString orden = mp.CrearOrdenQR(referencia, Mesa, Total, 0);
  const QString direccion = mp.ObtenerQRCodigo(Mesa);
  // Both are required: an order without its image could not be shown to the customer, and an image
  // without an order could not be paid.
  if (!OrdenQRCreada(orden) || direccion.isEmpty())
    return QStringLiteral("{\"error\": true, \"mensaje\": \"Error al generar QR en MP\"}");
  TMercadoPagoItem item;
  item.Mesa = Mesa;
  item.Importe = Total;
  item.Referencia = referencia;
  // Added only after the order exists. No sale is stored on this path; the reply says "pendiente"
  // and gives the reference under which the payment is listed.
  PagosQRPendientes.Agregar(item);
  TEscritorJson j;
  j.IniciarObjeto();
  j.Clave(QStringLiteral("error")).Booleano(false);
  j.Clave(QStringLiteral("qr")).Texto(QStringLiteral("http://") + s.DireccionLocal + QStringLiteral(":8000/imagenes?url=") + direccion);
  j.Clave(QStringLiteral("referencia")).Texto(referencia);
  j.Clave(QStringLiteral("estado")).Texto(QStringLiteral("pendiente"));
  j.TerminarObjeto();
  return QString::fromUtf8(j.Resultado());
}

bool PagosDetalle(const TJsonDocumento& d) {
  const TJsonValor* p = d.IsObject() ? JsonMiembro(d, "pagos_detalle") : nullptr;
  // An empty array counts as absent, so such a body goes on to "metodo_pago" in
  // EndpointCobrarMesa.
  return p && p->IsArray() && !p->Empty();
}

}  // namespace

// The text kept with one cash movement. A named card shows its card name, an unknown method its
// own name in capitals ("vale" gives "VALE"), and whatever ends up empty, such as a card without a
// name, becomes TARJETA.
QString CondicionPagoMovimiento(const TPagoDetalle& Pago) {
  const QString& m = Pago.Metodo;
  QString r;
  if (m == QLatin1String("efectivo")) r = QStringLiteral("EFECTIVO");
  else if (EsTarjetaNombrada(m)) r = Pago.TarjetaNombre;
  else if (EsMercadoPago(m)) r = QStringLiteral("MERCADO PAGO");
  else if (m == QLatin1String("transferencia")) r = QStringLiteral("TRANSFERENCIA");
  else if (m == QLatin1String("cheque")) r = QStringLiteral("CHEQUE");
  else r = m.toUpper();
  return r.isEmpty() ? QStringLiteral("TARJETA") : r;
}

// The condition of the whole sale: one group's code when that group alone has money, otherwise
// MIX. Cash 60 and cash 40 add up to 100 in group 0 and give EFE; cash 60 and transfer 40 give
// MIX. With no payments, or all at zero, no group qualifies and the result is MIX too.
QString CondicionPagoVenta(const QList<TPagoDetalle>& Pagos) {
  double sumas[5] = {0, 0, 0, 0, 0};
  for (const TPagoDetalle& p : Pagos) sumas[int(GrupoDe(p.Metodo))] += p.Monto;
  // In the order of TGrupoPago; a new group needs an entry here and a larger array of sums.
  static const char* const kCondiciones[] = {"EFE", "CRE", "MP", "TRA", "CH1"};
  for (int g = 0; g < 5; ++g) {
    // Adds the other groups for comparison with exactly 0. A payment of 0 by another method
    // therefore does not turn a cash sale into MIX.
    double otros = 0;
    for (int o = 0; o < 5; ++o)
      if (o != g) otros += sumas[o];
    if (sumas[g] > 0 && otros == 0) return QString::fromLatin1(kCondiciones[g]);
  }
  return QStringLiteral("MIX");
}

// May run before every charge, since both statements do nothing when the table and index exist.
// False when either fails, which makes Cobrar stop before touching the order.
bool CrearTablaCobrosHTTP() {
  QString error;
  if (!EjecutarQuery(QStringLiteral("CobrosHTTP"),
                     QStringLiteral("CREATE TABLE IF NOT EXISTS CobrosHTTP (  idVenta TEXT(36) PRIMARY KEY NOT NULL,  "
                                    "sClave TEXT(64) NOT NULL,  iMesa INTEGER,  sRespuesta TEXT,  fCreacion TEXT(24))"),
                     error))
    return false;
  // Key and time together match the query of RespuestaGuardada, which filters by one and sorts by
  // the other.
  return EjecutarQuery(QStringLiteral("CobrosHTTP"),
                       QStringLiteral("CREATE INDEX IF NOT EXISTS CobrosHTTP_sClave ON CobrosHTTP (sClave, fCreacion)"), error);
}

// Goes straight to the several-payments charge, so here an empty or missing pagos_detalle is
// answered with an error and not tried as a single payment.
TRespuestaRuta EndpointCobrarMesaMultiplesPagos(TSolicitudHttp& Solicitud) {
  TJsonDocumento d;
  if (!JsonParsear(Solicitud.Cuerpo.toUtf8(), d, nullptr, TOpcionesJson{false, false, kProfundidadCuerpoHTTP}))
    return {200, kErrorDesconocido};
  TCobroMultiple cobro(Solicitud, d);
  return {200, cobro.Cobrar()};
}

// Picks the way to charge from the body: a filled pagos_detalle first, then metodo_pago. Each
// branch checks the caller itself before charging, and any standard exception becomes an error
// reply with status 200.
TRespuestaRuta EndpointCobrarMesa(TSolicitudHttp& Solicitud) {
  try {
    TJsonDocumento d;
    QString errorJson;
    if (!JsonParsear(Solicitud.Cuerpo.toUtf8(), d, &errorJson, TOpcionesJson{false, false, kProfundidadCuerpoHTTP}))
      throw Excepcion(errorJson);
    // The members are read from an object, so an array or a bare value is refused before the first
    // read.
    if (!d.IsObject()) throw Excepcion(QStringLiteral("El cuerpo no es un objeto JSON"));
    const int mesa = Entero(d, "mesa");
    const double total = Numero(d, "total");
    EscribirLogTiempo(QStringLiteral("EndpointCobrarMesa - Mesa: %1, Total: %2").arg(mesa).arg(DosDecimales(total)));
    // A list with a single payment also goes this way, and metodo_pago is then ignored.
    if (PagosDetalle(d)) {
      TCobroMultiple cobro(Solicitud, d);
      return {200, cobro.Cobrar()};
    }
    const QString metodo = TextoDe(d, "metodo_pago");
    // Narrower than EsTarjetaNombrada: "mppoint" is not accepted as a single payment and ends in
    // the invalid-method reply.
    const bool tarjeta = metodo == QLatin1String("clover") || metodo == QLatin1String("sitef") || metodo == QLatin1String("tarjeta");
    // A card without a reference has not been paid yet: the client is told to wait, and nothing is
    // stored or locked. The charge goes on when the body comes with a reference.
    if (tarjeta && TextoDe(d, "referencia").isEmpty())
      return {200, QStringLiteral("{\"error\": false, \"estado\": \"pendiente\", \"mensaje\": \"Esperando pago con tarjeta\"}")};
    if (metodo == QLatin1String("efectivo") || tarjeta) {
      // The sale routine checks the caller, stores, prints and frees the table; a re-send waits
      // here for the first request and is then its repeat.
      TCandadoVentasHTTP candado([&] { return Solicitud.Entrega.Deteniendo(); });
      if (!candado.Tomado()) return {200, RespuestaError(QStringLiteral("El servidor se está deteniendo."))};
      // Runs with the lock held until its reply is ready. The mutex is recursive, so the sale
      // handler may take it again on this thread.
      return EndpointImpresionVentas(Solicitud);
    }
    // Takes no sale lock, since it places a payment order and stores no sale.
    if (EsMercadoPago(metodo)) return {200, CobrarConQR(Solicitud, d, mesa, total)};
    return {200, RespuestaError(QStringLiteral("Método de pago no válido: %1").arg(metodo))};
  } catch (const std::exception& e) {
    const QString mensaje = MensajeDe(e);
    EscribirLogTiempo(QStringLiteral("Error en EndpointCobrarMesa: ") + mensaje);
    return {200, RespuestaError(QStringLiteral("Error interno: ") + mensaje)};
  }
}

void InstalarRutasCobrarMesaHTTP(TRutasHttp& Rutas) {
  Rutas.InstalarPOST(QStringLiteral("cobrar-mesa"), TAccesoRuta::Mozo, EndpointCobrarMesa);
}

// Single entry point for installing the table charge, sale creation and fiscal closing routes
// together.
void InstalarRutasCobrosHTTP(TRutasHttp& Rutas) {
  InstalarRutasCobrarMesaHTTP(Rutas);
  InstalarRutasCrearVentaHTTP(Rutas);
  InstalarRutasCierresHTTP(Rutas);
}
