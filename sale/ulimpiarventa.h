#pragma once
// What the clearing of the sale computes and writes without a window: the audit rows of an
// abandoned sale, the waiter the table-assignment file gives an opened table, and the caption and
// colour of the charge command.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class TMemTable;

// One PedidosItemsEliminados row per line of the lines table, first to last, sharing the reason,
// the logged operator, the seller and the table; sLinea is the row's sNombre. The table's current
// row is restored. The count of rows written (a failing statement is logged by the query routine
// and not counted); never raises.
int RegistrarVentaEliminada(TMemTable& Renglones, const QString& idMotivo, const QString& Vendedor, int Mesa);

// The table-assignment file's text (one object: waiter id → array of table numbers). The first of
// the waiters, in the order given, whose array holds the table (numbers rounded to integers);
// nothing when none holds it or when every array is empty. Raises with a Spanish message when
// the text is not such an object.
std::optional<QString> VendedorDeMesa(const QByteArray& Archivo, const QStringList& idVendedores, int Mesa);

// The charge command: "GUARDAR (F10)" on the LAN-order green with HacerPedidosEnLAN on, else
// "COBRAR (F10)" on the theme's colour.
inline constexpr int kColorFacturadorLAN = 0xC5E1A5;  // RGB (red 197, green 225, blue 165)
QString CaptionGrabar(bool HacerPedidosEnLAN);
