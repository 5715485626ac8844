/*
 * Builds the SQL of the orders board, decides which commands a listed order allows, and stores the
 * acceptance or rejection of an order. InicioPeriodoPedidos turns the chosen period into a local
 * moment, which the caller passes to ConsultaPedidosBoard to be compared with the stored UTC
 * times. The Consulta functions return statements for the caller to run, while CambiarEstado and
 * ArmarArbolProductos read the database themselves. The rules work on the values of a list row
 * that may be out of date, so CambiarEstado reads the order again under the orders lock and lets
 * the stored state decide.
 */
#include "orders/upedidosboard_datos.h"

#include "data/globales.h"
#include "data/globales_caja.h"
#include "data/globales_filas.h"
#include "data/globales_memoria.h"
#include "data/globales_sql.h"
#include "data/globales_textos.h"
#include "data/fechahora.h"
#include "data/reloj.h"
#include "orders/uestadospedido.h"
#include "orders/upedidos_estados.h"
#include "orders/upedidos_interno.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"

#include <QMap>
#include <QMutexLocker>
#include <algorithm>

using pedidos_interno::PedidosTieneColumna;

// The position of each text is the value of its TPeriodoPedidos member (0 to 3), so both must
// change together; Ninguno (-1) has no text.
QStringList TextosPeriodoPedidos() {
  return {QStringLiteral("Caja Abierta"), QStringLiteral("Hoy"), QStringLiteral("Ayer"), QStringLiteral("30 días")};
}

// The day periods begin at local midnight: on 31 March, Ayer gives 30 March 00:00 and Dias30 gives
// 1 March 00:00.
QDateTime InicioPeriodoPedidos(TPeriodoPedidos Periodo) {
  const QDate hoy = HoyFH().Fecha();
  switch (Periodo) {
    case TPeriodoPedidos::CajaAbierta: {
      const QString idCaja = ObtenerIdCajaAbierta();
      QString inicio;
      ObtenerValorTablaDesdeFS(QStringLiteral("fInicio"), QStringLiteral("Cajas"),
                               QStringLiteral("id=") + QuotedStr(idCaja), inicio);
      const TFechaHora d = ISOAFecha(inicio);
      // A box whose opening time cannot be read lists from the start of today.
      return d.EsNula() ? QDateTime(hoy, QTime(0, 0)) : d.AQDateTime();
    }
    case TPeriodoPedidos::Hoy: return QDateTime(hoy, QTime(0, 0));
    case TPeriodoPedidos::Ayer: return QDateTime(hoy.addDays(-1), QTime(0, 0));
    case TPeriodoPedidos::Dias30: return QDateTime(hoy.addDays(-30), QTime(0, 0));
    case TPeriodoPedidos::Ninguno: break;
  }
  // The null moment of Ninguno becomes the condition "1 = 0" in ConsultaPedidosBoard.
  return {};
}

namespace {

// The instant of a stored UTC text, comparable in SQL.
QString Instante(const QString& Expresion) { return QStringLiteral("datetime(") + Expresion + QLatin1Char(')'); }

}  // namespace

// The columns are built in an inner SELECT so that the search and the final order, in the outer
// one, can use their aliases.
QString ConsultaPedidosBoard(const TFiltroPedidosBoard& Filtro, const QDateTime& Inicio) {
  // Naming a column the table lacks would make the whole statement fail, so the optional ones are
  // looked up first. iOrigen also decides whether the order's own name, address and phone are
  // read.
  const bool conOrigen = PedidosTieneColumna(QStringLiteral("iorigen"));
  const bool conDistancia = PedidosTieneColumna(QStringLiteral("rdistanciagps"));
  // The order's own texts first; its customer's when it has none (or no customer row at all).
  auto propio = [&](const char* Pedido, const char* Cliente) {
    const QString c = QStringLiteral("c.") + QLatin1String(Cliente);
    if (!conOrigen) return QStringLiteral("COALESCE(") + c + QStringLiteral(", '')");
    return QStringLiteral("COALESCE(NULLIF(p.") + QLatin1String(Pedido) + QStringLiteral(", ''), ") + c + QStringLiteral(", '')");
  };
  QStringList col;
  col << QStringLiteral("p.id AS id");
  if (conOrigen) col << QStringLiteral("p.iOrigen AS iOrigen");
  col << QStringLiteral("p.iEstado AS iEstado");
  col << (conOrigen ? SqlEtiquetaOrigen(QStringLiteral("p.iOrigen"), false) : QStringLiteral("'Local'")) + QStringLiteral(" AS Origen");
  col << QStringLiteral("strftime('%d/%m/%Y %H:%M:%S', p.fCarga, 'localtime') AS Fecha");
  col << QStringLiteral("p.sObservacion AS sObservacion");
  // A subquery with LIMIT 1 instead of a join: two sellers with the same code cannot list the
  // order twice.
  col << QStringLiteral("(SELECT v.sApellido || ', ' || v.sNombre FROM Vendedores v WHERE v.sCodVendedor = p.sCodVendedor "
                        "LIMIT 1) AS Vendedor");
  col << propio("sNombre", "sRazonSocial") + QStringLiteral(" AS Cliente");
  col << propio("sDomicilio", "sDomicilio") + QStringLiteral(" AS Direccion");
  col << propio("sTelefono", "sTelefono") + QStringLiteral(" AS Telefono");
  col << QStringLiteral("p.sCondPago AS \"Cond. Pago\"") << QStringLiteral("p.sCondVenta AS \"Cond. Venta\"");
  col << QStringLiteral("p.rTotBruto AS Total") << QStringLiteral("p.rTotNeto AS Neto")
      << QStringLiteral("p.rTotDescuento AS Descuentos") << QStringLiteral("p.rTotImpuestos AS Impuestos");
  // rDistanciaGPS decides for rMontoPago too; iTipoPago is tested separately. The other branch
  // gives constants under the same aliases, so the list has these three columns either way.
  if (conDistancia) {
    col << (PedidosTieneColumna(QStringLiteral("itipopago")) ? SqlEtiquetaTipoPago(QStringLiteral("p.iTipoPago"))
                                                              : QStringLiteral("'Ninguno'")) +
               QStringLiteral(" AS \"Tipo Pago\"");
    col << QStringLiteral("p.rMontoPago AS \"Monto Pago\"") << QStringLiteral("p.rDistanciaGPS AS \"Distancia (KM)\"");
  } else {
    col << QStringLiteral("'Ninguno' AS \"Tipo Pago\"") << QStringLiteral("'-1' AS \"Monto Pago\"")
        << QStringLiteral("'-1' AS \"Distancia (KM)\"");
  }
  // Fecha is day-first text and would sort wrongly, so the stored time travels along for the outer
  // ORDER BY.
  col << QStringLiteral("p.fCarga AS fCarga");

  QStringList w;
  // A null iEstado counts as 0 here; without COALESCE the NOT IN would yield NULL and drop the
  // order.
  w << QStringLiteral("(p.iTipo = 0 OR p.iMesa = 0)") << QStringLiteral("p.iTipo NOT IN (2, 3, 5)")
    << QStringLiteral("COALESCE(p.iEstado, 0) NOT IN (-1, 10)");
  // Only a null code lifts the seller filter; an empty, non-null one stays and matches orders
  // whose sCodVendedor is empty.
  if (Filtro.PorVendedor && !Filtro.CodVendedor.isNull())
    w << QStringLiteral("p.sCodVendedor = ") + QuotedStr(Filtro.CodVendedor);
  // With no start the statement stays valid and keeps its columns, but returns no row.
  if (!Inicio.isValid() || Filtro.Periodo == TPeriodoPedidos::Ninguno) {
    w << QStringLiteral("1 = 0");
  } else {
    // The local start is converted to UTC before comparing: at three hours behind UTC, midnight
    // becomes 03:00. An order stored in the very second the box opened is left out (>), while one
    // at exactly midnight belongs to its day (>=).
    const QString limite = Instante(QuotedStr(FechaAISOUTC(TFechaHora::DesdeQDateTime(Inicio))));
    w << Instante(QStringLiteral("p.fCarga")) + (Filtro.Periodo == TPeriodoPedidos::CajaAbierta ? QStringLiteral(" > ") : QStringLiteral(" >= ")) +
             limite;
  }
  QString sql = QStringLiteral("SELECT * FROM (SELECT ") + col.join(QStringLiteral(", ")) +
                QStringLiteral(" FROM Pedidos p LEFT JOIN Clientes c ON c.id = p.idCliente WHERE ") + w.join(QStringLiteral(" AND ")) +
                QStringLiteral(") AS lista");
  if (!Filtro.Busqueda.isEmpty()) {
    const QString t = Parecido(Filtro.Busqueda);
    QStringList o;
    // These are the aliases of the inner SELECT, so the search sees what the list shows: "15/03"
    // matches the local date in Fecha, not the stored UTC text.
    for (const char* c : {"Fecha", "Cliente", "Direccion", "Telefono", "sObservacion", "Total"})
      o << QLatin1String(c) + QStringLiteral(" LIKE ") + t;
    sql += QStringLiteral(" WHERE (") + o.join(QStringLiteral(" OR ")) + QLatin1Char(')');
  }
  return sql + QStringLiteral(" ORDER BY ") + Instante(QStringLiteral("fCarga")) + QStringLiteral(" DESC");
}

QString ConsultaItemsPedidoBoard(const QString& IdPedido) {
  return QStringLiteral(
             "SELECT sCodProducto AS Codigo, sNombre AS Nombre, rCantidad AS Cantidad, rPrecioU AS \"Precio U.\", "
             "rTotal AS Total, rNeto AS \"Precio Neto\", rDescuentos AS Descuentos, rImpuestos AS Impuestos "
             "FROM PedidosItems WHERE idPedido = ") +
         QuotedStr(IdPedido) + QStringLiteral(" ORDER BY sNombre");
}

// In SQL, joining a text with NULL gives NULL, hence the COALESCE: a seller with no surname is
// still listed, as ", Ana".
QString ConsultaVendedoresActivos() {
  return QStringLiteral(
      "SELECT sCodVendedor, COALESCE(sApellido, '') || ', ' || COALESCE(sNombre, '') AS sNombreApellido FROM Vendedores "
      "WHERE bActivo = 'T' AND DeletedOn IS NULL ORDER BY sNombreApellido");
}

// Each command starts disabled and is only switched on. A web order in preparation (1) gets
// delete, charge and pickup notice; a rejected one (5) gets none, nor does one with a negative
// state.
TReglasPedidoBoard ReglasPedidoBoard(bool ListaVacia, bool TieneOrigen, int Origen, int Estado) {
  TReglasPedidoBoard r;
  if (ListaVacia) return r;
  // Without the column, Origen and Estado are not looked at.
  if (!TieneOrigen) {
    r.Borrar = r.Facturar = true;
    return r;
  }
  const bool web = Origen == kPedidoOrigenWeb;
  r.Aceptar = r.Rechazar = web && Estado == kPedidoEstadoEsperandoAprobacion;
  r.Borrar = r.Facturar = !web || (Estado > 0 && Estado != kPedidoEstadoRechazado);
  r.Retirar = web && Estado == kPedidoEstadoEnPreparacion;
  return r;
}

namespace {

// Shared by accept and reject. A return inside the lambda is a normal outcome told through
// resultado; an exception comes back from BajoCandado as the failure's text.
TResultadoCambioPedido CambiarEstado(const QString& IdPedido, int Estado, bool Anular, QString& Error) {
  TResultadoCambioPedido resultado = TResultadoCambioPedido::Cambiado;
  const auto fallo = pedidos_interno::BajoCandado([&] {
    TMemTable pedido;
    QString error;
    if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM Pedidos WHERE id = ") + QuotedStr(IdPedido), pedido, &error))
      throw Excepcion(error);
    pedido.First();
    if (pedido.IsEmpty()) {
      resultado = TResultadoCambioPedido::NoEncontrado;
      return;
    }
    // Only a waiting order can change, so a second accept of the same order finds state 1 and ends
    // in EstadoNoValido without writing.
    if (pedido.FieldByName(QStringLiteral("iEstado")).AsInteger() != kPedidoEstadoEsperandoAprobacion) {
      resultado = TResultadoCambioPedido::EstadoNoValido;
      return;
    }
    pedido.Edit();
    pedido.FieldByName(QStringLiteral("iEstado")).SetValue(Estado);
    if (Anular) pedido.FieldByName(QStringLiteral("fAnulacion")).SetValue(FechaAISOUTC(AhoraFH()));
    pedido.Post();
    if (!ActualizarRegistro(QStringLiteral("Pedidos"), QStringLiteral("id"), pedido, error)) throw Excepcion(error);
  });
  // Must be tested before resultado, which still says Cambiado when the lambda threw.
  if (fallo) {
    Error = *fallo;
    return TResultadoCambioPedido::ErrorGuardando;
  }
  return resultado;
}

}  // namespace

TResultadoCambioPedido AceptarPedidoBoard(const QString& IdPedido, QString& Error) {
  return CambiarEstado(IdPedido, kPedidoEstadoEnPreparacion, false, Error);
}

// Stores the local rejected state, not kPedidoEstadoRechazadoNube, which is the one
// TextoNotificacionPedidoBoard recognises.
TResultadoCambioPedido RechazarPedidoBoard(const QString& IdPedido, QString& Error) {
  return CambiarEstado(IdPedido, kPedidoEstadoRechazado, true, Error);
}

QString TextoErrorGuardandoPedido(const QString& Error) { return QStringLiteral("Error guardando el delivery: \r\n") + Error; }

QString TextoSoloAceptar() { return QStringLiteral("Solo puede aceptar un pedido que no haya aceptado previamente.\r\n"); }

QString TextoSoloRechazar() { return QStringLiteral("Solo puede rechazar un pedido que no haya aceptado previamente.\r\n"); }

// Respuesta is appended after arg() has run, so a percent sign in the cloud's text is never taken
// for a placeholder.
QString TextoNotificacionPedidoBoard(int Estado, const QString& Cliente, const QString& Respuesta) {
  if (Estado == kPedidoEstadoRechazadoNube)
    return QStringLiteral("Notificado por mail al cliente %1 que el pedido ha sido RECHAZADO. Estado del envío: ").arg(Cliente) + Respuesta;
  if (Estado == kPedidoEstadoEnviado)
    return QStringLiteral("Notificado por mail al cliente %1 que el pedido está LISTO. Estado del envío: ").arg(Cliente) + Respuesta;
  return {};
}

// Rounding at each addition shows in the result: three items of 0.333 give 0.33, 0.66 and 0.99,
// where a single final rounding would give 1.00. Names differing only in letter case stay separate
// products.
QList<TNodoProducto> ArmarArbolProductos(const QStringList& IdsPedidos) {
  auto dosDecimales = [](double v) {
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), SeparadorDecimal());
  };
  // Each running total is kept as its two-decimal text and read back before the next addition.
  QMap<QString, QString> totales;
  for (const QString& id : IdsPedidos) {
    TMemTable items;
    QString error;
    if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM PedidosItems WHERE idPedido = ") + QuotedStr(id), items, &error))
      throw Excepcion(error);
    for (items.First(); !items.Eof(); items.Next()) {
      const QString nombre = items.FieldByName(QStringLiteral("sNombre")).AsString();
      QString previo = totales.value(nombre);
      previo.replace(SeparadorDecimal(), QLatin1Char('.'));
      const double suma = previo.toDouble() + items.FieldByName(QStringLiteral("rCantidad")).AsFloat();
      totales[nombre] = dosDecimales(suma);
    }
  }
  QList<TNodoProducto> nodos;
  for (auto it = totales.cbegin(); it != totales.cend(); ++it) {
    QString t = it.value();
    t.replace(SeparadorDecimal(), QLatin1Char('.'));
    nodos.append({it.key(), t.toDouble(), it.key() + QStringLiteral(" | ") + it.value()});
  }
  // mid(size + 3) skips the " | " to leave the total, so "Pan | 2.00" is compared as "Pan=2.00".
  // As a space sorts before "=", "Pan Negro" comes before "Pan". Equal texts keep the map's order
  // because the sort is stable.
  std::stable_sort(nodos.begin(), nodos.end(), [](const TNodoProducto& a, const TNodoProducto& b) {
    return QString::compare(a.Nombre + QLatin1Char('=') + a.Texto.mid(a.Nombre.size() + 3),
                            b.Nombre + QLatin1Char('=') + b.Texto.mid(b.Nombre.size() + 3), Qt::CaseInsensitive) < 0;
  });
  return nodos;
}
