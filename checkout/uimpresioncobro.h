#pragma once
// What the sale-closing engine prints, as it hands it over: the argument records of the sale
// document on ESC/POS and on TSPL, and the one interface through which the engine reaches the
// printing routines (the documents, vouchers, exchange tickets and coupons). The printing
// library installs it (InstalarImpresion); while none is installed every print is logged and
// nothing prints.
//
// Also the seam of the tax authority's QR address, which the e-invoicing work installs.

#include "checkout/uresultadofe.h"

#include <QString>
#include <functional>
#include <memory>

class IEtiquetaEstado;
class TDataSet;

// The sale document on ESC/POS: its arguments in the order the printing routines take them (the
// printer apart). The datasets are positioned by the caller.
struct TArgumentosComprobanteESCPOS {
  TDataSet* Renglones = nullptr;   // 1
  TDataSet* Clientes = nullptr;    // 2
  TDataSet* Vendedores = nullptr;  // 3
  QString TipoComprobante;         // 4: FCA .. NCM, PSP, NCP
  qint64 NumeroComprobante = 0;    // 5
  // 6 is the printer, given beside the record.
  QString CAE;                        // 7
  QString VencimientoCAE;             // 8
  QString NombreCliente;              // 9: replaces sRazonSocial when not blank
  QString DomicilioCliente;           // 10: replaces sDomicilio when not blank
  double TotalNeto = 0;               // 11
  double Total = 0;                   // 12
  double Efectivo = 0;                // 13: the cash handed over
  double Tarjeta = 0;                 // 14
  double MercadoPago = 0;             // 15
  double Clover = 0;                  // 16
  double QRBind = 0;                  // 17
  double SuperPos = 0;                // 18
  double Cheque = 0;                  // 19
  double Transferencia = 0;           // 20
  double PercepcionIVA = 0;           // 21
  double CashOut = 0;                 // 22
  double TarjetaCuentaCorriente = 0;  // 23
  double Pagar[5] = {0, 0, 0, 0, 0};  // 24-28: the user-defined media of kinds 20 to 24
  int TipoOperacion = 0;              // 29: 0 sale, 1 credit note or return, 2 exchange
  bool EsCredito = false;             // 30
  bool MostrarEstado = false;         // 31
  bool LineaFirma = false;            // 32
  QString UrlQR;                      // 33: the tax QR address; empty: no QR
  QString DatosQRPanama;              // 34
  QString UrlConsultaPanama;          // 35
  QString CUFE;                       // 36: not empty for a Panama electronic document
  QString ProtocoloAutorizacion;      // 37
  QString FechaAutorizacion;          // 38: ISO-8601
  bool EsCAEA = false;                // 39
  QString DocumentoCliente;           // 40
  // The sale's print legend (TVentaEnCurso::LeyendaImpresion, CantidadLeyendaImpresion): while
  // the text is set, the whole sale prints as one line.
  QString LeyendaImpresion;
  QString CantidadLeyendaImpresion = QStringLiteral("1");
};

// The sale document on TSPL.
struct TArgumentosComprobanteTSPL {
  TDataSet* Renglones = nullptr;  // 1
  QString TipoComprobante;        // 2
  qint64 NumeroComprobante = 0;   // 3
  bool EsCredito = false;         // 4
  double Tarjeta = 0;             // 5: the card media and the user-defined media of kinds 20-24
  double MercadoPago = 0;         // 6
  double Efectivo = 0;            // 7: the cash handed over
  double QRBind = 0;              // 8
  double SuperPos = 0;            // 9
  double Total = 0;               // 10
  // 11 is the printer, given beside the record.
  bool MostrarEstado = false;  // 12
};

// The printing routines the engine calls. Each raises what its routine raises (a local job's
// failure).
class IImpresionCobro {
public:
  virtual ~IImpresionCobro() = default;
  virtual void ImprimirComprobanteESCPOS(const TArgumentosComprobanteESCPOS& A, const QString& Impresora) = 0;
  virtual void ImprimirComprobanteTSPL(const TArgumentosComprobanteTSPL& A, const QString& Impresora) = 0;
  virtual void ImprimirVale(TDataSet* Renglones, const QString& TipoComprobante, qint64 NumeroComprobante,
                            const QString& Impresora, bool MostrarEstado, TDataSet* Vendedores) = 0;
  virtual void ImprimirTicketDeCambio(TDataSet* Renglones, TDataSet* Clientes, TDataSet* Vendedores,
                                      const QString& TipoComprobante, qint64 NumeroComprobante, bool EsCAEA,
                                      const QString& Impresora, bool MostrarEstado) = 0;
  virtual void ImprimirCupon(const QString& Impresora) = 0;
  virtual void ImprimirCuponFavoritos(const QString& Impresora, TDataSet* Renglones) = 0;
  virtual void ImprimirCuponMercadoPago(const QString& IdPago, const QString& Impresora, IEtiquetaEstado* Etiqueta,
                                        bool MostrarEstado) = 0;
};

void InstalarImpresionCobro(std::shared_ptr<IImpresionCobro> Impresion);
// The installed interface; nullptr while none is.
std::shared_ptr<IImpresionCobro> ImpresionCobro();

// The tax authority's QR address of an invoice. Empty while the e-invoicing work has not
// installed it (then no QR prints; the CAE lines still do).
void InstalarGenerarURLQRAfip(std::function<QString(const TQRFE& Datos)> Generador);
QString GenerarURLQRAfip(const TQRFE& Datos);

// The question before each copy of the sale document when /PreguntarAlImprimir is on.
inline const QString kPreguntaImprimirComprobante = QStringLiteral(
    "Estás a punto de imprimir el comprobante. ¿Deseas continuar? Selecciona [SI] para confirmar o [NO] para "
    "detener el proceso de impresión.");
inline const QString kYaSeEstaImprimiendo = QStringLiteral("Ya se esta imprimiendo un documento. Intente mas tarde.");
