#pragma once
// What the delivery board computes, without a window: its three lists (being prepared, sent,
// delivered), the branch's delivery reach, the row colours, the command rules of the selected
// order and every state change the board makes.
//
// The lists' times are local; the stored times are UTC texts compared as instants. Every text
// from outside goes into the statements as an SQL literal. An order whose customer row is missing
// is listed with its own texts.
//
// Every change finds the order by id in the database under the orders lock, changes only its own
// columns in that fresh row and saves it with ActualizarRegistro, so columns other writers
// changed since the list was loaded stay, and an order written after the board was shown can be
// handled. None of them raises: a failure is ErrorGuardando with its text.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// --- Lists ---

enum class TListaDelivery { Preparacion, Enviados, Entregados };

// The items of cbPedidoDesde: "1 hs.", "2 hs.", "4 hs.", "8 hs.", "12 hs.", "24 hs.", "48 hs.",
// "96 hs.", "7 dias.".
QStringList TextosPeriodoDelivery();
// The index of "12 hs.", chosen when the window is built.
constexpr int kPeriodoDeliveryPredeterminado = 4;
// The hours N an order's load time may lie back: the item's hours plus three (4, 5, 7, 11, 15,
// 27, 51, 99, 171); 171 for no item (-1) or an unknown index.
int HorasPeriodoDelivery(int Indice);

// The statement of one list: columns id, iOrigen (preparation only, and only when Pedidos has
// the column), iEstado (preparation only), Fecha ("dd/mm/yyyy hh:nn:ss" local: preparation,
// send or delivery time), Direccion, Telefono, Cliente (the order's own text, else its
// customer's; the customer's alone without iorigen), Total, Estado (preparation only),
// sObservacion, "Distancia (KM)", "Monto Pago", "Tipo Pago" ("-1", "-1", "Ninguno" without
// rdistanciagps), Origen ("Mostrova" without iorigen). Orders loaded (fCarga) within the period's
// hours before now; with a filter text, the rows whose Fecha, Cliente, Direccion, sObservacion,
// Telefono or Total contain it. Newest first by the list's time.
QString ConsultaListaDelivery(TListaDelivery Lista, int IndicePeriodo, const QString& Filtro);

// The branch's delivery reach in kilometres: Sucursales.iCuadrasAlcanceDelivery of the first
// branch row divided by 10. 0 when the column is missing, there is no row, the value is null or 0,
// or it cannot be read. Never raises.
double AlcanceDeliveryKm();

// --- Row colours ---
// An order waiting for approval (state 0) is drawn bold and underlined.
bool DeliveryResaltado(int Estado);
// The distance cell is drawn red when the value is a number greater than the reach. A null or
// non-numeric value is black.
bool DistanciaFueraDeAlcance(const QVariant& Distancia, double AlcanceKm);

// --- Command rules (preparation list) ---

struct TReglasDelivery {
  bool Aceptar = false;   // "Aceptar Pedido"
  bool Rechazar = false;  // "Rechazar Pedido"
  bool Borrar = false;   // "Borrar Pedido (F4)"
  bool Facturar = false; // "Editar/Facturar (F10)"
};
// For the selected row: cancel and edit need a non-empty list. Accept and reject are for an
// online order waiting for approval only: a web or marketplace order (origin 2 or 3) in state 0
// of a list that carries iOrigen; every other row (a local delivery, an older database without
// origins, an empty list) leaves them disabled. When the list carries iOrigen and is not empty,
// cancel and edit only for a state above 0 other than 5.
TReglasDelivery ReglasDelivery(bool ListaVacia, bool TieneOrigen, int Origen, int Estado);

// --- State changes ---

enum class TResultadoDelivery {
  Cambiado,         // stored
  Leido,            // LeerDelivery: found, nothing changed
  NoEncontrado,     // no such order any more: nothing happens
  EstadoNoValido,   // the stored state (or kind) does not allow the command: nothing changed
  SinFacturar,      // send: the order is not charged yet (kind 2): nothing changed
  RechazadoPlataforma,  // the marketplace did not take the change: nothing changed
  ErrorGuardando    // the save failed: Error holds its text, nothing changed
};

// What a command found and did.
struct TCambioDelivery {
  TResultadoDelivery Resultado = TResultadoDelivery::NoEncontrado;
  QString Error;     // the failure's text with ErrorGuardando
  int Origen = 0;    // of the order as stored (0 without the column)
  int Tipo = 0;
  int Estado = 0;    // before the change
  QString idVenta;   // the charged sale (kind 3), empty when none or without the column
  QString Cliente;   // sNombre
  bool Cambiado() const { return Resultado == TResultadoDelivery::Cambiado; }
};

// The order as stored (Leido), or NoEncontrado.
TCambioDelivery LeerDelivery(const QString& IdPedido);
// Accept (0 -> 1) and reject (0 -> 5 with fAnulacion). A marketplace order (origin 3) first asks
// the platform (CONFIRMED, REJECT) and stops when it does not take it.
TCambioDelivery AceptarDelivery(const QString& IdPedido);
TCambioDelivery RechazarDelivery(const QString& IdPedido);
// Cancel: state 5, bAnulado 'T', fAnulacion. From 0, 1, 4 or 6; with the origin column only from
// a state above 0.
TCambioDelivery CancelarDelivery(const QString& IdPedido);
// Send (1 -> 2 with fEnvio), only for a charged order (kind 3): SinFacturar for kind 2.
TCambioDelivery EnviarDelivery(const QString& IdPedido);
// Sent back to preparation (2 -> 1 with fPreparacion), delivered (2 -> 3 with fEntrega), back
// to sent (3 -> 2 with fEnvio), finished (3 -> 10).
TCambioDelivery VolverAPreparacionDelivery(const QString& IdPedido);
TCambioDelivery EntregarDelivery(const QString& IdPedido);
TCambioDelivery VolverAEnviadoDelivery(const QString& IdPedido);
TCambioDelivery FinalizarDelivery(const QString& IdPedido);
// The order's rider and comment as stored (for the rider selection); false when not found.
bool LeerObservacionYMoto(const QString& IdPedido, QString& IdDelivery, QString& Observacion);
// Sets sObservacion and idDelivery (when the column exists).
TCambioDelivery CambiarObservacionYMotoDelivery(const QString& IdPedido, const QString& IdDelivery,
                                                const QString& Observacion);
// Writes the rider into the sale that charged the order (idDelivery, UpdatedOn null so the sale
// is uploaded again). True with nothing to do; false with the database's error.
[[nodiscard]] bool CambiarMotoEnVenta(const QString& IdVenta, const QString& IdDelivery, QString& Error);

// The marketplace's state changes ("CONFIRMED", "REJECT"), given the order id; true when the
// platform took it. Installed by the marketplace connector; while none is: false, logged.
using TCambiarEstadoMarketplace = std::function<bool(const QString& IdPedido, const QString& Estado)>;
void InstalarCambiarEstadoMarketplace(TCambiarEstadoMarketplace Gancho);
bool CambiarEstadoMarketplace(const QString& IdPedido, const QString& Estado);

// --- Texts of the board ---
QString TextoEnviarNoPreparado();  // "No se puede enviar un pedido que tenga un estado distinto a "Preparado"."
QString TextoEnviarSinFacturar();  // "No se puede enviar un pedido sin facturar. ¿Quiere facturarlo ahora?"
// "¿Cambiar el pedido de <Cliente> a finalizado?" CR LF "Una vez finalizado, ...".
QString TextoFinalizar(const QString& Cliente);
// "Haga clic en el pedido "<Lista>" que desea <Accion>, luego haga clic en este botón nuevamente."
QString TextoHagaClic(const QString& Lista, const QString& Accion);
