#pragma once
// The promotion row as the promotion editor writes it and the list and the engine read it: the
// ten promotion types, the reference kinds, the payment-media codes a promotion can be limited
// to, the one bonus rule, the writer of a row's columns and the plain-language summary the editor
// shows. The fixed payment-medium ids are the engine's (kIdMedioEfectivo, kIdMedioDebito).

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

class TMemTable;

// --- Types, reference kinds and payment media ---------------------------------------------------

inline constexpr int kCantidadTiposPromocion = 10;
// The type names in type order (iTipo 0..9), as every window shows them.
const QStringList& TiposPromocion();
// The name of a type; empty outside 0..9.
QString NombreTipoPromocion(int iTipo);

// The kinds of Cond1iTipoRef, Cond2iTipoRef and Bonif1iTipoRef.
enum TTipoRefPromocion : int {
  kRefNinguna = -1,
  kRefCliente = 0,
  kRefTipoCliente = 1,
  kRefMedioPago = 2,
  kRefCondicionVenta = 3,
  kRefProducto = 4,
  kRefFamilia = 5,
  kRefBulto = 6,
  kRefTextoPromocion = 7,
};

inline constexpr int kCantidadMediosPagoPromocion = 10;
using TMediosPagoMarcados = std::array<bool, kCantidadMediosPagoPromocion>;
// The codes of sMediosPago in the order the editor lists them ("EFECTIVO" .. "TRANSFERENCIA").
const QStringList& MediosPagoPromocion();
// The comma text of the ticked codes in list order; empty when the limit is off or none is ticked.
QString GuardarMediosDePago(bool Limitado, const TMediosPagoMarcados& Marcados);
// Which entries a stored comma text ticks (exact codes; a null or empty text ticks none).
TMediosPagoMarcados CargarMediosDePago(const QString& Texto);

// A reference as stored: ids shorter than 36 characters (empty, the family entry "TODAS") are null.
QVariant ReferenciaPromocion(const QString& Id);

// The bonus pair: the value goes to the percentage or to the amount, negative for a surcharge,
// and the other column is 0.
struct TBonificacionPromocion {
  double Porcentaje = 0;
  double Monto = 0;
};
TBonificacionPromocion ValorBonificacion(double Valor, bool EnPesos, bool Recargo);

// --- The row ------------------------------------------------------------------------------------

// What the editor holds when it saves: the values of every field, shown or hidden.
struct TPromocionEditada {
  int iTipo = 0;
  QString sDescripcion, sLeyendaTicket;
  QDateTime Desde, Hasta;  // local moments (date, hour and minute)
  bool bActivo = true;
  std::array<bool, 7> Dias{true, true, true, true, true, true, true};  // Lunes .. Domingo
  int Cond1iTipoRef = kRefNinguna;
  QString Cond1idRef;
  int Cond2iTipoRef = kRefNinguna;
  QString Cond2idRef;
  double Cond1rCantidad = 0, Cond2rCantidad = 0, Cond1rMonto = 0, Bonif1rCantidad = 0;
  double ValorBonif = 0;              // as typed, always positive
  bool EnPesos = false;               // the "%"/"$" choice is "$"
  bool Recargo = false;               // "Recargo" rather than "Descuento"
  std::optional<QString> sPromocion;  // the last promotion text chosen; none: null
  int iListaDePrecios = 0;            // 0: every list
  bool bAplicaSobreElPrecio = false;  // already false when the type does not offer it
  int idSucursal = -1;                // -1: every branch
  QString sMediosPago;
};

// The branch number of a branch-list entry: -1 for "Todas" and for a text that is not a number.
int SucursalDeEntrada(const QString& Entrada);

// Writes the promotion's columns into the current row of Promociones, which is being edited or
// appended (the caller posts it). The optional columns (iListaDePrecios, bAplicaSobreElPrecio,
// idSucursal, sMediosPago) are written only when the table has them; a deleted promotion also
// gets DeletedOn and UpdatedOn at Ahora. Dates are stored as UTC ISO text.
void EscribirFilaPromocion(TMemTable& Promociones, const TPromocionEditada& Promocion, bool Borrada,
                           const QDateTime& Ahora);

// --- The summary --------------------------------------------------------------------------------

// The editor's choices as the summary reads them. The positions are those of the editor's lists.
struct TDatosResumenPromocion {
  int iTipo = 0;
  int Cliente = 0;       // 0 "Cliente", 1 "Tipo de Cliente"
  int Medio = 0;         // 0 "Medio de Pago", 1 the sale condition
  int MedioTipo = 0;     // 0 "Efectivo", 1 "Debito"
  int LadoProducto = 0;  // 0 "Producto", 1 "Familia de Producto", 2 "Bulto", 3 "Texto Promoción"
  int Unidades = 0;      // 0 "Unidades", 1 "Bultos"
  double N = 0, N2 = 0, M = 0, Monto = 0, Valor = 0;
  bool EnPesos = false;
  bool Recargo = false;
  QString ClienteId, ClienteNombre;
  QString TipoClienteId, TipoClienteNombre;
  QString CondVentaId, CondVentaNombre;
  QString ProductoAId, ProductoANombre;
  QString ProductoBId, ProductoBNombre;
  QString FamiliaId, FamiliaNombre;
  QString TextoPromocion;
};

// The summary text and the references it sets for saving.
struct TResumenPromocion {
  QString Texto;
  int Cond1iTipoRef = kRefNinguna;
  QString Cond1idRef;
  int Cond2iTipoRef = kRefNinguna;
  QString Cond2idRef;
};

// A quantity as the summary writes it: "3", "2.5".
QString TextoCantidadPromocion(double Valor);
// A type outside 0..9 gives "Tipo de promocion no soportada" and no reference.
TResumenPromocion ResumenPromocion(const TDatosResumenPromocion& Datos);
