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
  TDataSet* Renglones = nullptr;
  TDataSet* Clientes = nullptr;
  TDataSet* Vendedores = nullptr;
  QString TipoComprobante;         // FCA .. NCM, PSP, NCP
  qint64 NumeroComprobante = 0;
  QString CAE;
  QString VencimientoCAE;
  QString NombreCliente;              // replaces sRazonSocial when not blank
  QString DomicilioCliente;           // replaces sDomicilio when not blank
  double TotalNeto = 0;
  double Total = 0;
  double Efectivo = 0;                // the cash handed over
  double Tarjeta = 0;
  double MercadoPago = 0;
  double Clover = 0;
  double QRBind = 0;
  double SuperPos = 0;
  double Cheque = 0;
  double Transferencia = 0;
  double PercepcionIVA = 0;
  double CashOut = 0;
  double TarjetaCuentaCorriente = 0;
  double Pagar[5] = {0, 0, 0, 0, 0};  // the user-defined media of kinds 20 to 24
  int TipoOperacion = 0;              // 0 sale, 1 credit note or return, 2 exchange
  bool EsCredito = false;
  bool MostrarEstado = false;
  bool LineaFirma = false;
  QString UrlQR;                      // the tax QR address; empty: no QR
  QString DatosQRPanama;
  QString UrlConsultaPanama;
  QString CUFE;                       // not empty for a Panama electronic document
  QString ProtocoloAutorizacion;
  QString FechaAutorizacion;          // ISO-8601
  bool EsCAEA = false;
  QString DocumentoCliente;
  // The sale's print legend (TVentaEnCurso::LeyendaImpresion, CantidadLeyendaImpresion): while
  // the text is set, the whole sale prints as one line.
  QString LeyendaImpresion;
  QString CantidadLeyendaImpresion = QStringLiteral("1");
};

// The sale document on TSPL.
struct TArgumentosComprobanteTSPL {
  TDataSet* Renglones = nullptr;
  QString TipoComprobante;
  qint64 NumeroComprobante = 0;
  bool EsCredito = false;
  double Tarjeta = 0;             // the card media and the user-defined media of kinds 20-24
  double MercadoPago = 0;
  double Efectivo = 0;            // the cash handed over
  double QRBind = 0;
  double SuperPos = 0;
  double Total = 0;
  // The printer is given beside the record.
  bool MostrarEstado = false;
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
