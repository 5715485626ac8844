#pragma once
// The cash tab without its widgets: the boxes' and movements' statements, the balance line, which
// commands a movement allows, the banknote count of a movement (its rows, its total and whether it
// matches) and cancelling a manual movement once.

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>

class TMemTable;

// --- The lists -----------------------------------------------------------------------------------

struct TFiltroCajas {
  QDate Desde, Hasta;        // local days, both whole
  int PuntoVenta = 0;        // this point of sale
  QString OperadorApertura;  // empty: unticked
  QString OperadorCierre;    // empty: unticked
  QString CampoBuscar;       // the column a title click chose; empty: the opening operator
  QString TextoBuscar;
};
// The boxes of this point of sale opened in the period or with a movement in it, newest first. The
// search goes on the listed value of CampoBuscar (one of the list's columns; anything else, or
// empty, searches the opening operator).
QString SentenciaListaCajas(const TFiltroCajas& Filtro);
// The movements of a box, cancelled ones included, with what decides their commands (the point of
// sale once: the table of the list holds each column once).
QString SentenciaMovimientosCaja(const QString& IdCaja, int Version);
// The banknote rows of a movement, the largest denomination first.
QString SentenciaBilletesMovCaja(const QString& IdMovCaja);

// The balance line: "Saldo de Caja: $" + the amount for an open box, "Total de movimientos: $" for
// a closed one.
QString TextoSaldoCaja(double Saldo, bool Abierta);

// The commands of the listed movement.
struct TComandosMovCaja {
  bool Anular = false;  // not cancelled, and manual (no sale, purchase or account payment behind it)
  bool Arqueo = false;  // cash, without banknote rows yet
};
TComandosMovCaja ComandosMovCaja(const TMemTable& Movimientos, bool TieneBilletes);

// The banknote total of the rows (a null count as 0), and whether it reads as the movement's
// amount in the company's mask; the label's colours (BGR 65408 light green, 10550522 light yellow).
double SumarTotalBilletes(const TMemTable& Billetes);
bool TotalBilletesCoincide(double Importe, double Total);
inline const QColor kColorBilletesCoinciden{0x80, 0xFF, 0x00};
inline const QColor kColorBilletesDifieren{0xFA, 0xFC, 0xA0};

// The columns the two exports write, in order.
const QStringList& CamposExportarCajas();
const QStringList& CamposExportarMovCaja();

// --- Writes ---------------------------------------------------------------------------------------

struct TResultadoCaja {
  bool Hecho = false;
  QString Error;
};
inline const char kMovCajaYaAnulado[] = "El movimiento de caja ya está anulado.";

// One row of count 0 per denomination the movement has no row of yet, each a whole record
// (its id, the company, the creation columns, UpdatedOn null), in one transaction. Never raises.
TResultadoCaja IniciarArqueoMovCaja(const QString& IdMovCaja);
// Writes a typed count back to its row (null as 0; UpdatedOn null so it uploads). Never raises.
TResultadoCaja GuardarCantidadBillete(const QString& IdMovCaja, double Valor, const QVariant& Cantidad);
// Cancels a movement not yet cancelled (kMovCajaYaAnulado otherwise): the login as typed, the
// moments as plain UTC ISO text. Never raises.
TResultadoCaja AnularMovCaja(const QString& IdMovCaja, const QString& Login);
