#pragma once
// The fiscal document of a sale: one routine per driver kind reads the sale out of the engine's
// tables, sends the customer block, the lines, the adjustments, the payments and the closing
// lines to its printer, and hands back the document's fiscal number. The rules the routines
// share (codes, categories, amounts, payment media, footer, the busy flag) live in
// ucomprobantefiscal_comun.h.
//
// Every routine but the generic document takes the program-wide printing flag (ImpresionEnCurso)
// for its whole run: when another document holds it, the routine raises kYaSeEstaImprimiendo and
// sends nothing; it clears the flag on every exit, and only when it took it. Failures are raised
// as Excepcion with the Spanish message the caller shows. Impreso is False on entry and becomes
// True once the document is open and its lines are being sent: from then on the printer holds a
// document, whatever happens next.

#include <QString>
#include <QStringList>

class TDataSet;
class TLazCFComponente;

// The document of a fiscal-printer point of sale on the main serial driver (DriverImpresoraFiscal,
// which must be a TLazCFComponente): an invoice with customer block, a credit note, or a ticket
// for the generic final consumer on the brands whose invoices cannot carry one. A credit sale pays
// MontoCuentaCorriente as its one payment.
void ImprimirComprobanteFiscalLazCF(TDataSet& Renglones, TDataSet& Cliente, TDataSet& Vendedores, TDataSet& Empresa,
                                    const QString& TipoComprobante, bool NotaCredito, bool CuentaCorriente,
                                    double MontoTarjeta, double MontoMercadoPago, double MontoEfectivo,
                                    double MontoTransferencia, double MontoCheque, double MontoQRBind,
                                    double MontoSuperPos, int& NumeroComprobante, bool& Impreso,
                                    double MontoCuentaCorriente);

// A ticket without customer block on the driver given: the main one on a ticket point of sale,
// the alternative one for the non-fiscal documents of a fiscal point of sale. Only the letter of
// TipoComprobante is used; NumeroComprobante is not returned. ProcesarMensajes pumps the
// application's events while the document runs (main thread only). Refused before anything is
// sent on the brands that print no ticket.
void ImprimirTiqueFiscalLazCF(TDataSet& Renglones, const QString& TipoComprobante, bool CuentaCorriente,
                              double MontoTarjeta, double MontoMercadoPago, double MontoEfectivo, double MontoQRBind,
                              double MontoSuperPos, double MontoCuentaCorriente, int NumeroComprobante,
                              TLazCFComponente& Impresora, bool ProcesarMensajes);

// The document on a second-generation Hasar printer over HTTP (host from IPImpresora). Productos
// gives the products' units of measure; when it is an in-memory table its filter is cleared and
// its controls are disabled for the run. MontoCashOut > 0 adds the cash-out voucher after the
// fiscal document.
void ImprimirComprobanteFiscalHasar2G(TDataSet& Productos, TDataSet& Renglones, TDataSet& Cliente,
                                      TDataSet& Vendedores, const QString& TipoComprobante, bool NotaCredito,
                                      bool CuentaCorriente, double MontoTarjeta, double MontoMercadoPago,
                                      double MontoEfectivo, double MontoCuentaCorriente, double MontoCashOut,
                                      int& NumeroComprobante, bool& Impreso);

// A non-fiscal generic document of the given text lines on the second-generation Hasar printer.
// Leaves the printing flag alone: its callers (the cash-box closing, a cash movement) hold none.
void ImprimirDocumentoGenericoHasar(const QStringList& Lineas);

// The document on a second-generation Epson printer over HTTP (address from IPImpresora), one
// driver instance per document. ComprobanteAsociado is, for a credit note, the corrected document
// as "082-00003-00001234" (empty otherwise). The number is read back after closing. Any failure
// once the driver exists cancels the open document before it is raised. A credit sale pays
// MontoCuentaCorriente as its one payment.
void ImprimirComprobanteFiscalEpson2G(TDataSet& Renglones, TDataSet& Cliente, TDataSet& Vendedores, TDataSet& Empresa,
                                      const QString& TipoComprobante, bool NotaCredito, bool CuentaCorriente,
                                      double MontoTarjeta, double MontoMercadoPago, double MontoEfectivo,
                                      double MontoTransferencia, double MontoCheque, double MontoQRBind,
                                      double MontoSuperPos, const QString& ComprobanteAsociado,
                                      int& NumeroComprobante, bool& Impreso, double MontoCuentaCorriente);
