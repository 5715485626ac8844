/*
 * Builds the queries of the three delivery lists, decides which commands a row allows and moves
 * orders from one state to the next. Changes to an order go through Cambiar, which reads the row
 * afresh under the order lock, lets a rule accept or refuse it, and saves when the rule answers
 * Cambiado. Accepting and rejecting add a call to the marketplace hook between two such passes.
 * That hook is shared state: until InstalarCambiarEstadoMarketplace sets it, marketplace orders
 * can be neither accepted nor rejected.
 */
#include "orders/udelivery_datos.h"
#include "orders/uinstalar_orders.h"

#include "data/fechahora.h"
#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_filas.h"
#include "data/globales_memoria.h"
#include "data/globales_sql.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "orders/uestadospedido.h"
#include "orders/upedidos_estados.h"
#include "orders/upedidos_interno.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"

#include <iterator>
#include <utility>

using pedidos_interno::PedidosTieneColumna;

// --- Lists ---

QStringList TextosPeriodoDelivery() {
  // The position of a text is the index HorasPeriodoDelivery receives, so both lists must keep the
  // same length and order.
  return {QStringLiteral("1 hs."),  QStringLiteral("2 hs."),  QStringLiteral("4 hs."),
          QStringLiteral("8 hs."),  QStringLiteral("12 hs."), QStringLiteral("24 hs."),
          QStringLiteral("48 hs."), QStringLiteral("96 hs."), QStringLiteral("7 dias.")};
}

// Adds three hours of margin to the chosen period: index 5 ("24 hs.") gives 27. An index outside
// the list, such as -1 for no selection, gives 171, the same as the longest period (168 + 3).
int HorasPeriodoDelivery(int Indice) {
  static const int kHoras[] = {1, 2, 4, 8, 12, 24, 48, 96, 168};
  if (Indice < 0 || Indice >= int(std::size(kHoras))) return 171;
  return kHoras[Indice] + 3;
}

namespace {

// SQLite's datetime() brings ISO texts to one form, so comparing them as text follows time order.
QString Instante(const QString& Expresion) { return QStringLiteral("datetime(") + Expresion + QLatin1Char(')'); }

// Turns a UTC time into local time for display. Day-first text does not sort by date, which is why
// the query carries the raw time apart as fOrden.
QString Local(const QString& Columna) {
  return QStringLiteral("strftime('%d/%m/%Y %H:%M:%S', ") + Columna + QStringLiteral(", 'localtime')");
}

}  // namespace

QString ConsultaListaDelivery(TListaDelivery Lista, int IndicePeriodo, const QString& Filtro) {
  const bool conOrigen = PedidosTieneColumna(QStringLiteral("iorigen"));
  const bool conDistancia = PedidosTieneColumna(QStringLiteral("rdistanciagps"));
  const bool preparacion = Lista == TListaDelivery::Preparacion;
  const QString fecha = preparacion                             ? QStringLiteral("p.fPreparacion")
                        : Lista == TListaDelivery::Enviados ? QStringLiteral("p.fEnvio")
                                                                : QStringLiteral("p.fEntrega");
  // The order's own text first; its customer's when it has none (or no customer row at all).
  auto propio = [&](const char* Pedido, const char* Cliente) {
    const QString c = QStringLiteral("c.") + QLatin1String(Cliente);
    // The iOrigen column is taken as the sign that orders hold their own address, phone and name.
    // Without it the query must not mention those columns, and the customer's are used.
    if (!conOrigen) return QStringLiteral("COALESCE(") + c + QStringLiteral(", '')");
    // NULLIF turns an empty text into null so that COALESCE moves on: an order with phone '' and a
    // customer with '555' shows '555'. With neither, the result is '' and not null.
    return QStringLiteral("COALESCE(NULLIF(p.") + QLatin1String(Pedido) + QStringLiteral(", ''), ") + c +
           QStringLiteral(", '')");
  };
  QStringList col;
  col << QStringLiteral("p.id AS id");
  if (preparacion) {
    if (conOrigen) col << QStringLiteral("p.iOrigen AS iOrigen");
    // The preparation list mixes states 4, 6, 0 and 1, so its rows need the state and its label.
    // The other two lists hold a single state each.
    col << QStringLiteral("p.iEstado AS iEstado");
  }
  // "Fecha Inicio" is when the order started, whatever list it has reached: the stage times
  // only order the lists.
  col << Local(QStringLiteral("COALESCE(") + (PedidosTieneColumna(QStringLiteral("fpedido")) ? QStringLiteral("p.fPedido, ") : QString()) +
               QStringLiteral("p.fCreacion, p.fPreparacion)")) +
             QStringLiteral(" AS Fecha");
  col << propio("sDomicilio", "sDomicilio") + QStringLiteral(" AS Direccion");
  col << propio("sTelefono", "sTelefono") + QStringLiteral(" AS Telefono");
  col << propio("sNombre", "sRazonSocial") + QStringLiteral(" AS Cliente");
  col << QStringLiteral("p.rTotBruto AS Total");
  if (preparacion) col << SqlEtiquetaEstado(QStringLiteral("p.iEstado")) + QStringLiteral(" AS Estado");
  col << QStringLiteral("p.sObservacion AS sObservacion");
  if (conDistancia) {
    col << QStringLiteral("p.rDistanciaGPS AS \"Distancia (KM)\"") << QStringLiteral("p.rMontoPago AS \"Monto Pago\"")
        << SqlEtiquetaTipoPago(QStringLiteral("p.iTipoPago")) + QStringLiteral(" AS \"Tipo Pago\"");
  } else {
    // Fixed values under the same column names keep the shape of the result equal on databases
    // without these columns. They are texts, which DistanciaFueraDeAlcance has to cope with.
    col << QStringLiteral("'-1' AS \"Distancia (KM)\"") << QStringLiteral("'-1' AS \"Monto Pago\"")
        << QStringLiteral("'Ninguno' AS \"Tipo Pago\"");
  }
  col << (conOrigen ? SqlEtiquetaOrigen(QStringLiteral("p.iOrigen")) : QStringLiteral("'Mostrova'")) +
             QStringLiteral(" AS Origen");
  col << fecha + QStringLiteral(" AS fOrden");

  QStringList w;
  switch (Lista) {
    case TListaDelivery::Preparacion: w << QStringLiteral("p.iEstado IN (4, 6, 0, 1) AND p.iTipo IN (2, 3)"); break;
    case TListaDelivery::Enviados: w << QStringLiteral("p.iEstado = 2 AND p.iTipo IN (2, 3)"); break;
    // Kind 3 alone, where the other lists also take kind 2.
    case TListaDelivery::Entregados: w << QStringLiteral("p.iEstado = 3 AND p.iTipo = 3"); break;
  }
  // The period counts from when the order was loaded, not from its stage time. An order loaded 30
  // hours ago and sent just now is missing from the "24 hs." list, whose limit is 27 hours.
  const QDateTime desde = Ahora().addSecs(-qint64(HorasPeriodoDelivery(IndicePeriodo)) * 3600);
  w << Instante(QStringLiteral("p.fCarga")) + QStringLiteral(" > ") +
           Instante(QuotedStr(FechaAISOUTC(TFechaHora::DesdeQDateTime(desde))));

  // The inner select is wrapped so that the filter can test the finished columns by name, for
  // example Fecha as it is displayed or the address after falling back to the customer's.
  QString sql = QStringLiteral("SELECT * FROM (SELECT ") + col.join(QStringLiteral(", ")) +
                QStringLiteral(" FROM Pedidos p LEFT JOIN Clientes c ON c.id = p.idCliente WHERE ") +
                w.join(QStringLiteral(" AND ")) + QStringLiteral(") AS lista");
  if (!Filtro.isEmpty()) {
    const QString t = Parecido(Filtro);
    QStringList o;
    for (const char* c : {"Fecha", "Cliente", "Direccion", "sObservacion", "Telefono", "Total"})
      o << QLatin1String(c) + QStringLiteral(" LIKE ") + t;
    sql += QStringLiteral(" WHERE (") + o.join(QStringLiteral(" OR ")) + QLatin1Char(')');
  }
  // The latest to reach the stage comes first. Rows without that time come last, since SQLite
  // treats null as the smallest value.
  return sql + QStringLiteral(" ORDER BY ") + Instante(QStringLiteral("fOrden")) + QStringLiteral(" DESC");
}

double AlcanceDeliveryKm() {
  try {
    if (!ExisteTablaCampo(QStringLiteral("Sucursales"), QStringLiteral("iCuadrasAlcanceDelivery"))) return 0;
    // The reach is stored in blocks, ten to the kilometre: 25 gives 2.5.
    const qint64 cuadras =
        ObtenerValorTablaIntDesdeFS(QStringLiteral("iCuadrasAlcanceDelivery"), QStringLiteral("Sucursales"), QString());
    // The lookup's "no row or null" value is negative: no reach.
    return cuadras > 0 ? double(cuadras) / 10.0 : 0.0;
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("AlcanceDeliveryKm: ") + MensajeDe(e));
    // A failed read is logged and answered like a missing setting, so the caller needs no handling
    // of its own.
    return 0;
  }
}

// --- Row colours ---

bool DeliveryResaltado(int Estado) { return Estado == kPedidoEstadoEsperandoAprobacion; }

// The value is read through its text because the column can hold a number or the literal '-1'.
// Null or unreadable text is not out of reach, and neither is -1 with a reach of 0 or more. With a
// reach of 0, any positive distance is.
bool DistanciaFueraDeAlcance(const QVariant& Distancia, double AlcanceKm) {
  if (Distancia.isNull()) return false;
  bool ok = false;
  const double d = Distancia.toString().toDouble(&ok);
  return ok && d > AlcanceKm;
}

// --- Command rules ---

TReglasDelivery ReglasDelivery(bool ListaVacia, bool TieneOrigen, int Origen, int Estado) {
  TReglasDelivery r;
  // Without an origin column this is the whole rule: a list with rows allows deleting and billing,
  // whatever the state.
  r.Borrar = r.Facturar = !ListaVacia;
  if (TieneOrigen && !ListaVacia) {
    r.Aceptar = r.Rechazar = (Origen == kPedidoOrigenWeb || Origen == kPedidoOrigenMarketplace) &&
                             Estado == kPedidoEstadoEsperandoAprobacion;
    // Replaces the values set above: state 0 and rejected orders can be neither deleted nor
    // billed.
    r.Borrar = r.Facturar = Estado > 0 && Estado != kPedidoEstadoRechazado;
  }
  return r;
}

// --- State changes ---

namespace {

QString Columna(TMemTable& Fila, const char* Nombre) {
  const auto c = Fila.FindField(QLatin1String(Nombre));
  return c ? c->AsString() : QString();
}

// A missing column and a null both read as 0, so callers cannot tell them from a stored 0.
int Entero(TMemTable& Fila, const char* Nombre) {
  const auto c = Fila.FindField(QLatin1String(Nombre));
  return c && !c->IsNull() ? int(c->AsInteger()) : 0;
}

void Describir(TMemTable& Fila, TCambioDelivery& c) {
  c.Origen = Entero(Fila, "iOrigen");
  c.Tipo = Entero(Fila, "iTipo");
  c.Estado = Entero(Fila, "iEstado");
  c.idVenta = Columna(Fila, "idVenta");
  c.Cliente = Columna(Fila, "sNombre");
}

// The rule looks at the fresh row and, when the command applies, sets its columns (the row is in
// edit) and answers Cambiado; any other answer leaves the row unsaved.
using TRegla = std::function<TResultadoDelivery(TMemTable& Fila, const TCambioDelivery& Datos)>;

// An empty Regla makes this a plain read that answers Leido. Otherwise the rule runs on a row
// already in edit, and its answer decides between saving and cancelling.
TCambioDelivery Cambiar(const QString& IdPedido, const TRegla& Regla) {
  TCambioDelivery c;
  const auto fallo = pedidos_interno::BajoCandado([&] {
    TMemTable fila;
    QString error;
    if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM Pedidos WHERE id = ") + QuotedStr(IdPedido), fila, &error))
      throw Excepcion(error);
    fila.First();
    if (fila.IsEmpty()) {
      c.Resultado = TResultadoDelivery::NoEncontrado;
      return;
    }
    // Filled before the rule runs, so after a successful change the caller still sees the state
    // the order came from.
    Describir(fila, c);
    if (!Regla) {
      c.Resultado = TResultadoDelivery::Leido;
      return;
    }
    fila.Edit();
    c.Resultado = Regla(fila, c);
    if (c.Resultado != TResultadoDelivery::Cambiado) {
      fila.Cancel();
      return;
    }
    fila.Post();
    // Raised while still inside the locked call, so a save that fails is not left looking like a
    // change made.
    if (!ActualizarRegistro(QStringLiteral("Pedidos"), QStringLiteral("id"), fila, error)) throw Excepcion(error);
  });
  // Overrides the result set inside: the rule may have answered Cambiado before the save failed.
  if (fallo) {
    c.Resultado = TResultadoDelivery::ErrorGuardando;
    c.Error = *fallo;
  }
  return c;
}

QString Ahora_() { return FechaAISOUTC(AhoraFH()); }

// A move from one state to another, stamping a time column when one is named.
TRegla Paso(std::initializer_list<int> Desde, int Hacia, const char* ColumnaFecha = nullptr, int SoloTipo = -1) {
  // The list is copied because the returned rule outlives the braces it was written in, and an
  // initializer_list does not own its elements.
  const QList<int> desde(Desde);
  return [desde, Hacia, ColumnaFecha, SoloTipo](TMemTable& Fila, const TCambioDelivery& d) {
    // A negative SoloTipo accepts any kind.
    if (!desde.contains(d.Estado) || (SoloTipo >= 0 && d.Tipo != SoloTipo)) return TResultadoDelivery::EstadoNoValido;
    Fila.FieldByName(QStringLiteral("iEstado")).SetValue(Hacia);
    if (ColumnaFecha) Fila.FieldByName(QLatin1String(ColumnaFecha)).SetValue(Ahora_());
    return TResultadoDelivery::Cambiado;
  };
}

// Accept and reject: the platform of a marketplace order is asked first, between a read and the
// change, so the lock is never held across its call.
TCambioDelivery ResolverEspera(const QString& IdPedido, const QString& EstadoPlataforma, const TRegla& Regla) {
  TCambioDelivery leido = Cambiar(IdPedido, nullptr);
  if (leido.Resultado != TResultadoDelivery::Leido) return leido;
  // Checked before the platform is asked, so it is not called for an order that was already
  // settled.
  if (leido.Estado != kPedidoEstadoEsperandoAprobacion) {
    leido.Resultado = TResultadoDelivery::EstadoNoValido;
    return leido;
  }
  // Orders of other origins skip the platform call. If the platform fails or refuses, the order
  // stays as it was.
  if (leido.Origen == kPedidoOrigenMarketplace && !CambiarEstadoMarketplace(IdPedido, EstadoPlataforma)) {
    leido.Resultado = TResultadoDelivery::RechazadoPlataforma;
    return leido;
  }
  // Reads the row a second time. If someone else settled the order during the platform call, Paso
  // finds another state and answers EstadoNoValido without overwriting it.
  return Cambiar(IdPedido, Regla);
}

TCambiarEstadoMarketplace& Marketplace() {
  static TCambiarEstadoMarketplace gancho;
  return gancho;
}

}  // namespace

TCambioDelivery LeerDelivery(const QString& IdPedido) { return Cambiar(IdPedido, nullptr); }

TCambioDelivery AceptarDelivery(const QString& IdPedido) {
  return ResolverEspera(IdPedido, QStringLiteral("CONFIRMED"), Paso({kPedidoEstadoEsperandoAprobacion}, kPedidoEstadoEnPreparacion));
}

TCambioDelivery RechazarDelivery(const QString& IdPedido) {
  return ResolverEspera(IdPedido, QStringLiteral("REJECT"),
                        Paso({kPedidoEstadoEsperandoAprobacion}, kPedidoEstadoRechazado, "fAnulacion"));
}

TCambioDelivery CancelarDelivery(const QString& IdPedido) {
  const bool conOrigen = PedidosTieneColumna(QStringLiteral("iorigen"));
  return Cambiar(IdPedido, [conOrigen](TMemTable& Fila, const TCambioDelivery& d) {
    // Where orders have an origin, state 0 is refused as well, in line with ReglasDelivery, which
    // does not offer Borrar for it.
    if (!DeliveryEstaEnPreparacion(d.Estado) || (conOrigen && d.Estado <= 0)) return TResultadoDelivery::EstadoNoValido;
    Fila.FieldByName(QStringLiteral("iEstado")).SetValue(kPedidoEstadoRechazado);
    Fila.FieldByName(QStringLiteral("bAnulado")).SetValue(QStringLiteral("T"));
    Fila.FieldByName(QStringLiteral("fAnulacion")).SetValue(Ahora_());
    return TResultadoDelivery::Cambiado;
  });
}

TCambioDelivery EnviarDelivery(const QString& IdPedido) {
  return Cambiar(IdPedido, [](TMemTable& Fila, const TCambioDelivery& d) {
    // The state is tested before the kind, so SinFacturar comes back just for an order that is
    // ready to go and lacks billing. That is the case in which TextoEnviarSinFacturar's offer to
    // bill makes sense.
    if (d.Estado != kPedidoEstadoEnPreparacion) return TResultadoDelivery::EstadoNoValido;
    if (d.Tipo != kPedidoTipoDeliveryCobrado) return TResultadoDelivery::SinFacturar;
    Fila.FieldByName(QStringLiteral("iEstado")).SetValue(kPedidoEstadoEnviado);
    Fila.FieldByName(QStringLiteral("fEnvio")).SetValue(Ahora_());
    return TResultadoDelivery::Cambiado;
  });
}

// Stamps fPreparacion again, and as the preparation list sorts by it, the returned order appears
// as a recent one.
TCambioDelivery VolverAPreparacionDelivery(const QString& IdPedido) {
  return Cambiar(IdPedido, Paso({kPedidoEstadoEnviado}, kPedidoEstadoEnPreparacion, "fPreparacion"));
}

TCambioDelivery EntregarDelivery(const QString& IdPedido) {
  return Cambiar(IdPedido, Paso({kPedidoEstadoEnviado}, kPedidoEstadoEntregado, "fEntrega"));
}

// Writes a new fEnvio and leaves fEntrega untouched; a later delivery overwrites it.
TCambioDelivery VolverAEnviadoDelivery(const QString& IdPedido) {
  return Cambiar(IdPedido, Paso({kPedidoEstadoEntregado}, kPedidoEstadoEnviado, "fEnvio", kPedidoTipoDeliveryCobrado));
}

TCambioDelivery FinalizarDelivery(const QString& IdPedido) {
  return Cambiar(IdPedido, Paso({kPedidoEstadoEntregado}, kPedidoEstadoFinalizado, nullptr, kPedidoTipoDeliveryCobrado));
}

// Borrows the locked read of Cambiar with a rule that just copies values out. When the row is
// missing or cannot be read, the rule does not run: the result is false and both output texts keep
// their earlier content.
bool LeerObservacionYMoto(const QString& IdPedido, QString& IdDelivery, QString& Observacion) {
  bool encontrado = false;
  const TCambioDelivery c = Cambiar(IdPedido, [&](TMemTable& Fila, const TCambioDelivery&) {
    IdDelivery = Columna(Fila, "idDelivery");
    Observacion = Columna(Fila, "sObservacion");
    encontrado = true;
    return TResultadoDelivery::NoEncontrado;  // read only: nothing is saved
  });
  (void)c;
  return encontrado;
}

TCambioDelivery CambiarObservacionYMotoDelivery(const QString& IdPedido, const QString& IdDelivery,
                                                const QString& Observacion) {
  // No state is tested, so note and courier can be changed at any stage.
  return Cambiar(IdPedido, [&](TMemTable& Fila, const TCambioDelivery&) {
    Fila.FieldByName(QStringLiteral("sObservacion")).SetValue(Observacion);
    pedidos_interno::EscribirSi(Fila, QStringLiteral("idDelivery"), IdDelivery);
    return TResultadoDelivery::Cambiado;
  });
}

bool CambiarMotoEnVenta(const QString& IdVenta, const QString& IdDelivery, QString& Error) {
  // An order without a sale has nothing to update, which counts as success.
  if (IdVenta.trimmed().isEmpty()) return true;
  return EjecutarQuery(QStringLiteral("Ventas"),
                       QStringLiteral("UPDATE Ventas SET UpdatedOn = NULL, idDelivery = ") + QuotedStr(IdDelivery) +
                           QStringLiteral(" WHERE id = ") + QuotedStr(IdVenta),
                       Error);
}

// Replaces any hook installed before; installing an empty one disconnects the platform.
void InstalarCambiarEstadoMarketplace(TCambiarEstadoMarketplace Gancho) { Marketplace() = std::move(Gancho); }

bool CambiarEstadoMarketplace(const QString& IdPedido, const QString& Estado) {
  if (!Marketplace()) {
    EscribirLog(QStringLiteral("Cambio de estado ") + Estado + QStringLiteral(" del pedido ") + IdPedido +
                QStringLiteral(": la plataforma de delivery no está conectada"));
    // ResolverEspera turns this into RechazadoPlataforma, the same result as a real refusal; the
    // log tells them apart.
    return false;
  }
  try {
    return Marketplace()(IdPedido, Estado);
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("Cambio de estado ") + Estado + QStringLiteral(" del pedido ") + IdPedido +
                     QStringLiteral(": ") + MensajeDe(e));
    // An exception from the hook stops here and becomes a refusal, so it does not escape through
    // the accept and reject commands.
    return false;
  }
}

// --- Texts ---

QString TextoEnviarNoPreparado() {
  return QStringLiteral("No se puede enviar un pedido que tenga un estado distinto a \"Preparado\".");
}

QString TextoEnviarSinFacturar() {
  return QStringLiteral("No se puede enviar un pedido sin facturar. ¿Quiere facturarlo ahora?");
}

QString TextoFinalizar(const QString& Cliente) {
  return QStringLiteral("¿Cambiar el pedido de %1 a finalizado?").arg(Cliente) +
         QStringLiteral("\r\nUna vez finalizado, ya no podrá visualizarlo ni cambiarlo de estado.");
}

// With "Enviados" and "entregar" the text reads: Haga clic en el pedido "Enviados" que desea
// entregar, luego haga clic en este botón nuevamente.
QString TextoHagaClic(const QString& Lista, const QString& Accion) {
  return QStringLiteral("Haga clic en el pedido \"") + Lista + QStringLiteral("\" que desea ") + Accion +
         QStringLiteral(", luego haga clic en este botón nuevamente.");
}

void DeclararGanchosDeliveryDatos() {
  // The lambda looks at the hook when it is called, not now, so the hook may be installed after
  // this declaration.
  DeclararGancho(QStringLiteral("CambiarEstadoMarketplace"), TNecesidadGancho::Requerido,
                 [] { return static_cast<bool>(Marketplace()); });
}
