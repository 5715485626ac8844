#pragma once
// What the four fiscal-document routines of a sale share: the document codes and VAT categories,
// the checks that stop a document before anything is sent, the customer and seller texts, the
// amounts of a line and the totals over the lines, the promotion list, the transparency footer,
// the payment media, the copies and the printing flag. Written once so that a sale reads the
// same on every printer.

#include "data/currency.h"
#include "fiscal/ImpresoraFiscal.h"
#include "printing/uimpresion.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class TDataSet;

// --- Messages ------------------------------------------------------------------------------------

inline const QString kErrorTipoComprobante =
    QStringLiteral("Error Ticket Fiscal: No se establecio el tipo de comprobante");
inline const QString kErrorClienteVacio = QStringLiteral("Error Ticket Fiscal: No se establecio el cliente");
inline const QString kErrorTipoPuntoVenta =
    QStringLiteral("Error Ticket Fiscal: No se establecio el tipo del Punto de venta");
inline const QString kErrorTipoCliente = QStringLiteral("Error Ticket Fiscal: No se establecio el tipo de cliente");
inline const QString kNoSePuedeConectar = QStringLiteral("No se puede conectar a la impresora. Error: ");
inline const QString kNoSePuedeImprimir = QStringLiteral("No se puede imprimir comprobante");
inline const QString kErrorApertura = QStringLiteral("No se puede imprimir comprobante. Error: ");
inline const QString kProductoSinNombre = QStringLiteral("No se puede imprimir comprobante. Producto sin nombre");
inline const QString kErrorEnProducto = QStringLiteral("No se puede imprimir comprobante. Error en producto: ");
inline const QString kErrorEnPromocion = QStringLiteral("No se puede imprimir comprobante. Error en Promocion: ");
inline const QString kErrorEnMedioDePago = QStringLiteral("No se puede imprimir comprobante. Error en medio de pago: ");
inline const QString kErrorAlCerrar =
    QStringLiteral("No se puede imprimir comprobante. Error al cerrar comprobante: ");
inline const QString kTiqueNoImprimible =
    QStringLiteral("La impresora fiscal configurada no imprime tiques. No se emitió el comprobante.");

// The legends of an invoice A to a Monotributista customer (resource strings of the fiscal
// drivers: the receptor legend replaces the seller line, the other closes the invoice).
extern const QString rsreceptormonotributo;
extern const QString rsfacturaamonotributo;

// Raises Excepcion(Mensaje).
[[noreturn]] void FallarComprobante(const QString& Mensaje);
// Raises Prefijo + CR LF + Detalle; with Loguear, logs Prefijo + Detalle first (no line break in
// the log).
[[noreturn]] void FallarConDetalle(const QString& Prefijo, const QString& Detalle, bool Loguear = false);

// --- Document codes ------------------------------------------------------------------------------

struct TCodigoComprobante {
  QString Codigo;        // "FCA"
  QChar Letra;           // 'A', 'B', 'C', 'M'; a blank for the debit notes, the ticket and PSP / NCP
  bool NotaCredito;      // NCA .. NCM
  QString CodigoFiscal;  // "081"; empty for PSP and NCP
};
// The row of a code, compared exactly; nullptr for an unknown one.
const TCodigoComprobante* BuscarCodigoComprobante(const QString& Tipo);
// FCA to NCM, the documents a sale routine accepts.
bool EsComprobanteDeVenta(const QString& Tipo);
// The letter of FCA to NCM; a blank for any other code.
QChar LetraDeComprobante(const QString& Tipo);
// The letter of FCA to NCM, or raises kErrorTipoComprobante.
QChar ComprobarTipoComprobante(const QString& Tipo);
// The driver's letter for a ticket without customer block: 'A', 'B', 'C', 'M', a blank for PSP
// and NCP, '\0' for any other code.
char LetraTique(const QString& Tipo);
// "081" .. "083" as the serial reprint takes them; empty for PSP, NCP and unknown codes.
QString CodigoFiscalComprobante(const QString& Tipo);
// Letters A and M carry the VAT apart: their amounts go net, the others' gross.
bool DiscriminaIVA(QChar Letra);

// --- VAT categories ------------------------------------------------------------------------------

struct TCategoriaIVA {
  int Categoria = 0;      // 1 .. 6; 0 for a text the table does not know
  QString LetraEpson2G;   // "I", "U", "N", "E", "M", "F"; empty for 0
  TTiposDeResponsabilidadesCliente ResponsabilidadHasar = TTiposDeResponsabilidadesCliente::rcNoCategorizado;
};
// From a sCondicionIVA text, compared exactly.
TCategoriaIVA CategoriaIVA(const QString& CondicionIVA);
// The Epson letter and the Hasar word of a category number.
TCategoriaIVA CategoriaIVA(int Categoria);

// --- Checks ----------------------------------------------------------------------------------------

// Raises kErrorClienteVacio when the customer dataset is closed or empty.
void ComprobarCliente(TDataSet& Cliente);
// The point of sale's category from the company's sCondicionIVA; category 0 logs the text and
// the number and raises kErrorTipoPuntoVenta.
int ComprobarCategoriaPuntoVenta(TDataSet& Empresa);
// The customer's category; category 0 raises kErrorTipoCliente.
int ComprobarCategoriaCliente(TDataSet& Cliente);
// A Responsable Inscripto point of sale invoicing a Monotributista: the customer goes as
// category 1 with the legends.
bool ReceptorMonotributo(int CategoriaPuntoVenta, int CategoriaCliente);

// --- Customer and seller ---------------------------------------------------------------------------

// Category 6 and sRazonSocial, lower-cased, "consumidor final".
bool EsConsumidorFinalGenerico(TDataSet& Cliente);
// "VENDEDOR : " + surname + ", " + first name when the sellers dataset is open and holds more
// than one record; else empty.
QString LineaVendedor(TDataSet& Vendedores);

// --- Reading a dataset -------------------------------------------------------------------------------

// A column of the current record; a missing column or a null reads as 0 / empty.
Currency LeerMoneda(TDataSet& Datos, const QString& Campo);
double LeerFlotante(TDataSet& Datos, const QString& Campo);
QString LeerTexto(TDataSet& Datos, const QString& Campo);
bool TieneCampo(TDataSet& Datos, const QString& Campo);

// --- Line amounts and totals -------------------------------------------------------------------------

// 1 + (PorcIVA + PorcDGR) / 100, rounded to four decimals.
double FactorImpuestos(double PorcIVA, double PorcDGR);

// The amounts of the current sale line.
struct TImportesRenglon {
  Currency PrecioUnitario;  // rPrecioU, with the taxes added when prices are kept net
  Currency Bruto;           // rTotal + rDescuentos + rPromociones
  Currency Reduccion;       // rDescuentos + rPromociones
  Currency ImpInterno;      // per unit; 0 before data version 21
  Currency BaseNeta;        // rNeto - rDescuentos - rPromociones
  QString CodigoProducto;   // sEan when present and not blank, else sCodProducto
};
TImportesRenglon ImportesRenglon(TDataSet& Renglones);

// The totals summed line by line.
class TTotalesComprobante {
public:
  explicit TTotalesComprobante(QChar Letra) : FLetra(Letra) {}
  void SumarRenglon(TDataSet& Renglones);

  Currency DescuentoGeneral;     // net for letters A and M, gross for the others
  double IVAContenido = 0;
  double PercepcionDGR = 0;
  double ImpuestosInternos = 0;
  Currency TotalNeto;            // the sum of the net bases

private:
  QChar FLetra;
};

// --- Promotions and adjustment lines -----------------------------------------------------------------

inline const QString kDescuentoGeneral = QStringLiteral("DESCUENTO GENERAL");
// Adds the current line's promotion to the list (nothing when rPromociones is not above 0), under
// its ticket legend and with its amount adjusted to the letter from data version 22 on; new
// entries take the rate given.
void SumarPromocionRenglon(TResumenPromociones& Lista, TDataSet& Renglones, QChar Letra, double Alicuota);

struct TLineaAjuste {
  QString Descripcion;
  double Monto = 0;
  double Alicuota = 0;
  bool Promocion = false;  // false for the general discount
};
// The general discount line (when not 0) and then one line per promotion entry, in list order.
std::vector<TLineaAjuste> LineasAjuste(const TTotalesComprobante& Totales, const TResumenPromociones& Lista);

// --- Transparency footer ---------------------------------------------------------------------------

struct TPieTransparencia {
  QStringList Textos;        // the three lines, characters the printer cannot print shown as "?"
  QList<QByteArray> Bytes;   // the same lines in the printer's character set
};
// "REG. TRANSPARENCIA FISCAL AL CONSUMIDOR", "IVA CONTENIDO:" and "OTROS IMP. NAC. INDIRECTOS:"
// with their amounts aligned to Ancho.
TPieTransparencia PieTransparencia(double IVAContenido, double ImpuestosInternos, int Ancho);
// The ticket line width the footers align to.
int AnchoTiqueFiscal();
// Letter-B documents close with the footer ("FCB", "NCB").
bool LlevaPieTransparencia(const QString& Tipo);

// --- Payment media -----------------------------------------------------------------------------------

enum class TMedioFiscal { CuentaCorriente, Tarjeta, Efectivo, MercadoPago, QRBind, SuperPos, Transferencia, Cheque };
struct TDatosMedioFiscal {
  QString Etiqueta;                         // "CUENTA CORRIENTE", "TARJETA" ...
  std::optional<TTiposPago> CodigoHasar;    // none for the media the Hasar routine does not send
  int CodigoEpson2G = 0;
};
const TDatosMedioFiscal& DatosMedioFiscal(TMedioFiscal Medio);

struct TPagoFiscal {
  TMedioFiscal Medio;
  QString Etiqueta;
  double Monto = 0;
};
// The payment lines of a document: none for a credit note; the current account alone for a
// credit sale; otherwise each medium of Orden whose amount is above 0, in Orden's order.
std::vector<TPagoFiscal> PagosComprobante(bool NotaCredito, bool CuentaCorriente, double MontoCuentaCorriente,
                                          const std::vector<std::pair<TMedioFiscal, double>>& Orden);
// One text per card payment line of the sale (Tarjetas, medium "tarjeta"): its name, and a blank
// and its reference when card numbers are asked for.
QStringList TextosPagosTarjeta();

// The cash and debit bonus of the charge as adjustment lines: upper-cased description and
// amount, for each whose description is not empty.
struct TAjusteMedioPago {
  QString Descripcion;
  double Monto = 0;
};
std::vector<TAjusteMedioPago> AjustesMedioPago();

// --- Copies ------------------------------------------------------------------------------------------

// CantidadDeCopias asks for a reprint of the serial document.
bool PideSegundaCopia();
// The extra copies a second-generation printer is asked for: CantidadDeCopias - 1, never below 0.
int CopiasAdicionales();

// --- The printing flag -------------------------------------------------------------------------------

// Holds ImpresionEnCurso for a document's run: takes it or raises kYaSeEstaImprimiendo, and
// clears it when it goes out of scope.
class TReservaImpresion {
public:
  TReservaImpresion();
  ~TReservaImpresion();
  TReservaImpresion(const TReservaImpresion&) = delete;
  TReservaImpresion& operator=(const TReservaImpresion&) = delete;
};
