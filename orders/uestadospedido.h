#pragma once
// What the delivery and orders boards show of an order's state, origin and payment kind, and the
// notice that tells the customer of a web order that its state changed.
//
// The notice itself is a cloud call (sync/), above this folder: it is reached through the hook
// below, which the program's start-up installs.

#include <QString>

#include <functional>

// --- Labels ---
// The state label of the boards' lists: 0 "Esperando Aprobación", 1 "En Preparación",
// 4 "Pendiente", 5 "Rechazado", 6 "Preparado"; empty for any other value.
QString EtiquetaEstado(int Estado);
// The origin label of the delivery board: 0 "Local", 1 "Lan", 2 "Web", 3 "PYA"; empty for any
// other value. With ConMarketplace false (the orders board) 3 is empty as well.
QString EtiquetaOrigen(int Origen, bool ConMarketplace = true);
// The payment-kind label: -1 "-----", 0 "EFE", 1 "TARJ", 2 "MP QR", 3 "POINT"; empty otherwise.
QString EtiquetaTipoPago(int TipoPago);

// The same labels as SQL CASE expressions over a column (e.g. "p.iEstado"), for the list queries;
// a null column gives ''. The column name is pasted as given: pass only names of this program.
QString SqlEtiquetaEstado(const QString& Columna);
QString SqlEtiquetaOrigen(const QString& Columna, bool ConMarketplace = true);
QString SqlEtiquetaTipoPago(const QString& Columna);

// --- The cloud notice ---
// Tells the cloud (which e-mails the customer) that the web order IdOrder is now in Estado; true
// when the cloud accepted it. Mensaje receives the cloud's text, or the failure. May raise.
using TNotificarCambioDeEstado = std::function<bool(const QString& IdOrder, int Estado, QString& Mensaje)>;
// Installed by the program's start-up with the cloud call; an empty function uninstalls it.
void InstalarNotificarCambioDeEstado(TNotificarCambioDeEstado Gancho);
// Calls the installed notice. Never raises: a raised failure gives false with its text in Mensaje
// (the text the call set, else the exception's). While none is installed: false, Mensaje
// "La notificación a la nube no está disponible.", logged.
[[nodiscard]] bool NotificarCambioDeEstadoPedido(const QString& IdOrder, int Estado, QString& Mensaje);

// --- The web order acknowledgement ---
// Tells the cloud, through its order connector, that the web order whose payload text is Texto
// (exactly as the connector handed it on) is stored, so the cloud stops offering it. The intake
// calls it once the order's rows are committed, never before. True when the acknowledgement was
// queued on an open connection.
using TEnviarPedidoRecibido = std::function<bool(const QString& Texto)>;
// Installed by the cloud connector's service while it runs; an empty function uninstalls it.
void InstalarEnviarPedidoRecibido(TEnviarPedidoRecibido Gancho);
// Calls the installed hook; any thread. Never raises. While none is installed (the connector
// does not run): false, logged.
[[nodiscard]] bool EnviarPedidoRecibido(const QString& Texto);

// What NotificacionViaMail did.
struct TResultadoNotificacion {
  bool Enviada = false;   // the order qualified, so the notice was attempted
  bool Aceptada = false;  // the cloud accepted it
  QString Mensaje;        // the cloud's text, or the failure
};

// The boards' notice of a state change (1 accepted, -1 rejected, 2 sent or ready): only when
// Pedidos has the column iorigen and the order's origin is 2 (web, the cloud); otherwise nothing
// is sent (Enviada false). Never raises.
TResultadoNotificacion NotificacionViaMail(const QString& IdPedido, int Origen, int Estado);

// The text the delivery board shows for a failed notice: "Error al notificar por mail al
// cliente.", a line break, "Error" and the returned text.
QString TextoErrorNotificacion(const QString& Mensaje);
