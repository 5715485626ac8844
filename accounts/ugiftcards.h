#pragma once
// Loyalty points and gift cards without their windows: the customers' points, the gift-card
// types and one customer's cards read from the cloud into in-memory tables, the kind texts, the
// three search filters, and the redemption of points for a gift card. Nothing is stored locally.

#include <QString>

class TMemTable;

// Tables (all text): points id, sCodCliente, sRazonSocial, sDomicilio, sCUIT, iPuntos, bActivo;
// types id, puntos, tipo, valor, diasdevigencia, activo; cards id, codigo, tipo, valor, desde,
// hasta, aplicacion. Each opened empty.
void CrearTablaPuntosClientes(TMemTable& T);
void CrearTablaTiposGiftCard(TMemTable& T);
void CrearTablaGiftCardsCliente(TMemTable& T);

// The kind of a type or card: "M" "Monto" "$ " + value; "P" "Porcentaje" value + " %"; "I"
// "Producto" value + "u " + the product's sNombre found by id in Productos (nullptr: none), else
// value + "u (SIN DEFINIR)"; any other kind empty texts.
struct TTipoGiftCard {
  QString Tipo, Valor;
};
TTipoGiftCard TextoTipoGiftCard(const QString& Tipo, double Valor, const QString& IdProducto, TMemTable* Productos);

// The cloud answers read into the tables. Points and types are upserted by "id" (a reload edits
// the rows in place); cards are appended after emptying, their dates as local "dd-MM-yyyy"
// (empty for JSON null). Raise Excepcion on a text that is not a JSON array.
void CargarPuntosClientes(const QString& Respuesta, TMemTable& T);
void CargarTiposGiftCard(const QString& Respuesta, TMemTable& T, TMemTable* Productos);
void CargarGiftCardsCliente(const QString& Respuesta, TMemTable& T, TMemTable* Productos);

// The cloud paths of the types (not deleted) and of one customer's cards.
QString RutaTiposGiftCard();
QString RutaGiftCardsCliente(const QString& IdCliente);

// Search filters (empty for an empty text): the card code matches only exactly.
QString FiltroPuntosClientes(const QString& Texto);
QString FiltroTiposGiftCard(const QString& Texto);
QString FiltroGiftCardsCliente(const QString& Texto);

// The redemption: POST {"idtipogiftcard","idcliente"} to "GiftCards/CanjeGiftCard/" with the
// token in force, renewed with the operator's login when it is empty or "login failed". Raises
// Excepcion "No hay token establecido" without one, the transport's failure as it comes, and a
// non-2xx answer as the cloud's error message.
void CanjearGiftCard(const QString& IdTipoGiftCard, const QString& IdCliente);
