#pragma once
// What the kitchen tickets share (the order kitchen order, the cancelled-line ticket, the
// reprints, the current sale's kitchen order and the pre-bills): the two text forms of their
// entries, the kitchen-printer tags of a product, the printer of a kitchen printer number, the
// run guard of the two program-wide locks and the kitchen-printing flag, the lifted filter of the
// products table and the walk of a sale line's options. Internal to printing/.

#include "data/globales_memoria.h"
#include "printing/uimpresion.h"

#include <QString>
#include <functional>

class TDataSet;
class TMemTable;
class TRengVentas;
class TVentaEnCurso;

// --- Text forms ----------------------------------------------------------------------------------

// A data text without its control characters (U+0000-U+001F, U+007F).
QString SinControles(const QString& Texto);
// The text cleaned and always in ISO 8859-1 (a character outside it becomes "?"), whatever the
// currency symbol: the form of a kitchen order's item entries.
QByteArray TextoLatin1(const QString& Texto);
// The text cleaned and sent as it is (UTF-8), with CR LF: the headers and footers of the kitchen
// tickets, which no character table applies to.
QByteArray LineaCruda(const QString& Texto);
// "FECHA : " + now as "dd/mm/yy HH:MM:ss", CR LF.
QByteArray LineaFechaComanda();
// The buzzer command: ESC B 4 1 and CR LF.
QByteArray ComandoSonidoComanda();

// --- Tags and printers -----------------------------------------------------------------------------

// The kitchen printers of the current product row: the first from iTag, or from the family's iTag
// when that is 0 (a failing lookup gives 0); the second from iTag2 when the column exists. A value
// outside 1 to 9 (the missing family row's −99999999 included) names no printer and reads as 0;
// the second is 0 when it equals the first.
struct TTagsComanda {
  int Primera = 0;
  int Segunda = 0;
  bool Ninguna() const { return Primera == 0 && Segunda == 0; }
};
TTagsComanda TagsProducto(TDataSet& Productos);

// The setting of kitchen printer N (/Comandera1 to /Comandera9); empty outside 1 to 9.
QString SettingComandera(int N);
// The printer of kitchen printer N: the setting when it is "<Ninguna>", installed or a network
// printer; an empty name when it is none of those and /UsarKVS is on (the job has no printer of its
// own). Raises "No se encuentra la Comandera N" otherwise.
QString ImpresoraComandera(int N);
// Sends a kitchen job to one printer: the network path with the log line "Enviar a Imprimir
// Comandas a impresora TCP" and a 50 ms pause after the job started, the installed path with
// "Enviar a Imprimir Comandas a impresora local" (no message pumping); nothing for any other name.
// A failing local job raises.
TRutaImpresion EnviarComanda(const TListaTrabajo& Lista, const QString& Impresora, const QString& NombreRed,
                             const QString& TituloLocal);
// The copy of a kitchen job: "COPIA" first, to /ComanderaCopia, when /ImprimirCopiaDeComandas is on
// and that printer is set.
void EnviarCopiaComanda(const TListaTrabajo& Lista, const QString& NombreRed, const QString& TituloLocal);

// --- Guards ------------------------------------------------------------------------------------------

// One kitchen run: takes the orders lock, then, unless the kitchen-printing flag is already set
// (a nested call on the same thread), the kitchen-print lock and the flag. Activa() tells whether
// the run goes on. The destructor clears the flag and releases both locks in reverse order.
class TCorridaComanda {
public:
  TCorridaComanda();
  ~TCorridaComanda();
  TCorridaComanda(const TCorridaComanda&) = delete;
  TCorridaComanda& operator=(const TCorridaComanda&) = delete;
  bool Activa() const { return m_activa; }

private:
  bool m_activa = false;
};

// --- Options of a sale line ------------------------------------------------------------------------

// The sale's line component of a lines row ("RengVentas" + idProducto without hyphens when
// identical products are grouped, else + idRenglon); nullptr when none or without a sale.
TRengVentas* RenglonDeVenta(const TVentaEnCurso* Venta, const QString& idRenglon, const QString& idProducto);
// Walks the line's options depth first: Emitir gets each option not marked excluded (its quantity
// and name); the sub-options of an excluded option are still walked.
void RecorrerOpcionales(const TRengVentas& Renglon, const std::function<void(double Cantidad, const QString& Nombre)>& Emitir);
