#pragma once
// What the customer displays fed beside the sale show, decided without any device: the two rows
// of the serial pole display, the order screen of the Clover terminal, and whether the display
// document goes out to the websocket clients. The feeds themselves (the port, the datagram, the
// connector, the server) are the main window's (app/umain_pantallacliente.cpp).

#include "data/fechahora.h"

#include <QByteArray>
#include <QList>
#include <QString>

// --- Pole display -------------------------------------------------------------------------------

// The display's two rows of 20 characters.
inline constexpr int kColumnasVisor = 20;
// The column the first row of a long single line wraps at.
inline constexpr int kColumnasAjusteVisor = 19;

// The two rows, each empty or exactly 20 characters (left-aligned, padded with blanks). Both
// empty: only the reset reaches the display, which clears it.
struct TLineasVisor {
  QString U1;
  QString U2;
  bool operator==(const TLineasVisor&) const = default;
};

// The rows for two lines of text:
// - both longer than one character: the first 20 characters of each;
// - Linea1 longer than one character and Linea2 empty: Linea1 on the first row when it fits;
//   a longer one is wrapped at 19 columns at a blank, tab or hyphen, the first row holding what
//   fits and the second the next 20 characters of the rest; a line the wrap cannot break (one
//   long word) gives its first 20 characters and the next 20;
// - anything else (Linea1 of 0 or 1 character, or Linea2 of exactly one): both empty.
TLineasVisor ComponerLineasVisor(const QString& Linea1, const QString& Linea2);

// The reset sequence (ESC @) the display gets before each pair of rows.
QByteArray ReinicioVisor();
// U1 followed by U2 in the display's one-byte character set.
QByteArray TextoVisor(const TLineasVisor& Lineas);

// --- Clover order screen ------------------------------------------------------------------------

struct TItemOrdenVisor {
  QString Nombre;
  double Cantidad = 0;
  double PrecioUnitario = 0;
  bool operator==(const TItemOrdenVisor&) const = default;
};

struct TDescuentoOrdenVisor {
  QString Nombre;
  double Importe = 0;
  bool operator==(const TDescuentoOrdenVisor&) const = default;
};

inline const QString kDescuentoOrdenVisor = QStringLiteral("PROMOCIONES/DESCUENTOS");

// What the terminal shows: its welcome screen (a sale without lines), or the order.
struct TOrdenVisor {
  bool Bienvenida = false;
  QList<TItemOrdenVisor> Items;
  QList<TDescuentoOrdenVisor> Descuentos;
  double Total = 0;
};

// The order of the sale's lines (in table order). DescuentosConIVA: the sale's discounts and
// promotions with VAT; above 0 they go as one discount "PROMOCIONES/DESCUENTOS" of minus that sum.
TOrdenVisor ComponerOrdenVisor(const QList<TItemOrdenVisor>& Renglones, double DescuentosConIVA, double TotalVenta);

// --- The display document to the websocket clients ----------------------------------------------

// The pages that read the document: customer display, price checker, remote sale, kitchen display.
struct TPantallasEnUso {
  bool PantallaAlCliente = false;
  bool VerificadorDePrecios = false;
  bool VentaYPreventaRemota = false;
  bool KVS = false;
  bool Alguna() const { return PantallaAlCliente || VerificadorDePrecios || VentaYPreventaRemota || KVS; }
};

// The document is built only with the server running, one of the pages in use and, for the
// clock's send, at least one client.
bool EnviarDocumentoPantalla(bool HayServidor, const TPantallasEnUso& EnUso, int Clientes);

// The display pictures are probed again when more than 5 whole minutes passed since the previous
// probe; Anterior null: never probed.
bool TocaDescargarImagenes(TFechaHora Anterior, TFechaHora Ahora);
