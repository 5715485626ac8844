#pragma once
// The sections of the sale document on ESC/POS, which the sale's own document
// (ucomprobanteescpos.h) and the ticket of a saved sale (ureimpresionventa_ticket.h) are built
// from: each routine appends one section to the document in progress, with the commands and
// lines the document's layout gives it. Where the two documents differ, the difference is an
// argument (what is printed, and from which values), never a copy of the section.
//
// Every data text goes on a line through Linea/TextoImpresora (uimpresion.h). A dataset given is
// read on its current record; a missing column raises the dataset's field error, which passes to
// the caller. None of these routines sends anything or writes the log.

#include "checkout/usumaiva.h"
#include "printing/uimpresion.h"

#include <QDateTime>
#include <QString>

class TDataSet;

// The document in progress: its job list, the line width and the values derived from the document
// code before the sections.
struct TTicketEnArmado {
  // Letter, AoM, EsNoFiscal, ElectronicoAR and the shown point of sale of that code; LineWidth.
  TTicketEnArmado(const QString& TipoComprobante, qint64 NumeroComprobante, bool EsCAEA);
  TListaTrabajo X;
  const int L;
  QString Tipo, Letra;
  qint64 Numero = 0;
  bool AoM = false;            // letter A or M
  bool EsNoFiscal = false;     // PSP or NCP
  bool ElectronicoAR = false;  // point-of-sale type 3 and not PSP or NCP
  int PV = 0;                  // the CAEA point of sale when EsCAEA, else this station's
};

// The customer as the customer blocks print it: the dataset on the customer's record and what
// was typed for the sale (each replaces the stored value when not blank; empty for none).
struct TClienteTicket {
  TDataSet* Datos = nullptr;
  QString Nombre, Domicilio, Telefono;
  QString Receptor;  // the receiver identification line; nothing printed when blank
};

// The running totals the item lines collect and the totals sections print.
struct TTotalesTicket {
  double D = 0;  // general discount
  double P = 0;  // promotions
  double IVA = 0, IIBB = 0, Internos = 0, Cantidad = 0;
  TSumaIVA PorAlicuota;
  TResumenPromociones Promociones;
};

// "Tipo 001 " (FCA) … "Tipo 053 " (NCM); empty for PSP, NCP and any other code.
QString EtiquetaTipoComprobante(const QString& TipoComprobante);
// The value with leading zeros to that many digits.
QString CerosTicket(qint64 Valor, int Digitos);
// That many blanks (none for zero or less).
QString BlancosTicket(int Cantidad);

// --- Header (ucomprobanteescpos_encabezado.cpp) ----------------------------------------------

// Centre, "DGI", "COMPROBANTE AUXILIAR DE FACTURA ELECTRONICA", the operation heading (credit
// note or invoice), left.
void SeccionEncabezadoPanama(TTicketEnArmado& T, bool NotaDeCredito);
// Dashes when the company has no logo, then the company name block; its tax-id line when the
// company has a distinct fantasy name, or else when IdentificacionSinFantasia.
void SeccionNombreEmpresa(TTicketEnArmado& T, bool IdentificacionSinFantasia);
// "Inicio de Actividades: ", "Domicilio: ", "Telefono: ", the tax-id line when
// ConIdentificacion, "I.B.: ", an empty line; then the centred bold "IVA " + the VAT condition for
// Argentina, or for every country when CondicionIVASiempre.
void SeccionDatosEmpresa(TTicketEnArmado& T, bool ConIdentificacion, bool CondicionIVASiempre);
// rsreceptormonotributo for a "Monotributista" customer on letters A and M (Clientes may be null).
void SeccionMonotributoReceptor(TTicketEnArmado& T, TDataSet* Clientes);
// A moment as the number line shows it: "dd-mm-yy HH:MM:ss".
QString FechaNumeroTicket(const QDateTime& Momento);
// Dashes, then the date (as FechaNumeroTicket gives it) and the number: one line of LineWidth
// from 40 columns; narrower "FECHA: " + the date, then PrefijoNumeroAngosto + the number.
void SeccionFechaYNumero(TTicketEnArmado& T, const QString& Fecha, const QString& PrefijoNumeroAngosto);
// "CBTE. ASOC: " with the associated document, for the electronic credit notes.
void SeccionComprobanteAsociado(TTicketEnArmado& T);
// The title (" NOTA DE CREDITO " or " FACTURA " and the letter) and the type label + "(ORIGINAL)"
// for Argentina; EnTodosLosPaises prints the title elsewhere too, without letter or label. Then
// left and dashes.
void SeccionTitulo(TTicketEnArmado& T, bool NotaDeCredito, bool EnTodosLosPaises);
// When sEncabezado1 or sEncabezado2 is set: the company header lines (and /Encabezado1,
// /Encabezado2 when ConLineasDeConfiguracion), left, dashes. Nothing otherwise.
void SeccionLineasEncabezado(TTicketEnArmado& T, bool ConLineasDeConfiguracion);
// The fiscal header's customer block: the final consumer by name (and typed address), any other
// customer with code, receiver line, address, locality, telephone, VAT condition and dashes.
void SeccionClienteFiscal(TTicketEnArmado& T, const TClienteTicket& C);
// Centre, "NO VALIDO COMO FACTURA" between dashes for Argentina, left, the four header lines,
// dashes, "FECHA: " + the present "dd/mm/yy HH:MM:ss", left, dashes.
void SeccionEncabezadoSimple(TTicketEnArmado& T);
// The simple header's customer block; the "EVENTUAL" customer prints its name (and typed
// address) only when ConEventual.
void SeccionClienteSimple(TTicketEnArmado& T, const TClienteTicket& C, bool ConEventual);
// "VENDEDOR : " when Vendedores is open and holds more than one record (null: none), then left.
void SeccionVendedor(TTicketEnArmado& T, TDataSet* Vendedores);
// The RG 4520 exception line of an FCA when the company uses it.
void SeccionExcepcionIVA(TTicketEnArmado& T);

// --- Item lines (ucomprobanteescpos_renglones.cpp) -------------------------------------------

// The item heading; with a legend (not empty), its heading and its one line of the quantity (a
// number text, 0 when unreadable), the text and the amount.
void SeccionEncabezadoItems(TTicketEnArmado& T, const QString& Leyenda, const QString& CantidadLeyenda,
                            double ImporteLeyenda);
// The first line of an item: "%.4f X %-10s" of the quantity and unit price, blanks, "%10s      "
// of the amount, trailing blanks removed.
QByteArray PrimeraLineaItem(const TTicketEnArmado& T, double Cantidad, double PrecioU, double Importe);
// The second line: " %-" + (LineWidth - 9) + "s" of the name, then "(" + rate "#0.00" + ")".
QByteArray SegundaLineaItem(const TTicketEnArmado& T, const QString& Nombre, double PorcIVA);
// The sale's lines at checkout, from the first (columns of TArgumentosComprobanteESCPOS's
// Renglones), into the totals; printed unless a legend is set. Pumps messages when MostrarEstado.
void SeccionItemsComprobante(TTicketEnArmado& T, TDataSet& Renglones, bool ConLeyenda, bool MostrarEstado,
                             TTotalesTicket& Totales);

// --- Totals (ucomprobanteescpos_totales.cpp) -------------------------------------------------

// "RETIRO EN EFECTIVO: " when positive; then left and dashes.
void SeccionRetiroEfectivo(TTicketEnArmado& T, double CashOut);
// "SUBTOTAL SIN DESCUENTOS: " and the amount, aligned.
void SeccionSubtotalSinDescuentos(TTicketEnArmado& T, double Importe);
// The VAT pair of each rate with a positive net (ITBMS in Panama), "IIBB:     ", "I.INTERNO:"
// and the perception line, each when positive.
void SeccionImpuestos(TTicketEnArmado& T, const TTotalesTicket& Totales, double PercepcionIVA);
// "DESCUENTO GENERAL" when D is not zero; each promotion; each payment bonus; "AHORRO: ".
void SeccionDescuentoGeneral(TTicketEnArmado& T, const TTotalesTicket& Totales);
void SeccionPromociones(TTicketEnArmado& T, const TTotalesTicket& Totales);
void SeccionBonificaciones(TTicketEnArmado& T);
void SeccionAhorro(TTicketEnArmado& T, const TTotalesTicket& Totales);
// An empty line, double, "TOTAL:" and the amount, normal, an empty line.
void SeccionTotal(TTicketEnArmado& T, double Total);
// The consumer-transparency block of an FCB or NCB in Argentina; whether it was printed.
bool SeccionTransparencia(TTicketEnArmado& T, const TTotalesTicket& Totales);

// --- Payments (ucomprobanteescpos_pagos.cpp) -------------------------------------------------

struct TArgumentosComprobanteESCPOS;
// "EN CUENTA CORRIENTE" or the payments received (none for an exchange), with the transparency
// block in its place; then left and dashes.
void SeccionPagos(TTicketEnArmado& T, const TArgumentosComprobanteESCPOS& A, const TTotalesTicket& Totales);

// --- Electronic invoice (ucomprobanteescpos_fe.cpp) ------------------------------------------

// The QR of the content: a picture of Tamano dots after ESC @ with /ImprimirBarCode 0, the
// printer's own QR with 1, nothing otherwise.
void SeccionQR(TTicketEnArmado& T, const QString& Contenido, int Tamano);
// The Panama block's values: the date already as shown (empty: no "de " line).
struct TFEPanamaTicket {
  QString Protocolo, Fecha, Consulta, CUFE;
  bool ConQR = false;
  QString ContenidoQR;  // printed at 400 dots when ConQR
};
// The ISO date as shown (five hours later when MasCincoHoras); empty when it cannot be read.
QString FechaFEPanama(const QString& ISO, bool MasCincoHoras);
void SeccionFEPanama(TTicketEnArmado& T, const TFEPanamaTicket& P);
// The QR of the address when not empty (250 dots), "FACTURA ELECTRONICA" and the CAE (or CAEA)
// with its due date: one line from 40 columns, two narrower.
void SeccionFEArgentina(TTicketEnArmado& T, const QString& UrlQR, const QString& CAE, const QString& Vencimiento,
                        bool EsCAEA);
// "FACTURA ELECTRONICA EN HOMOLOGACION" outside production; rsfacturaamonotributo for a
// "Monotributista" customer on letters A and M (Clientes may be null).
void SeccionAvisosFE(TTicketEnArmado& T, TDataSet* Clientes);

// --- Closing (ucomprobanteescpos_pie.cpp) ----------------------------------------------------

// "NUMERO: " + the call number when the kitchen printer prints at the ticket's close; then
// normal, bold off, left.
void SeccionNumeroLlamada(TTicketEnArmado& T);
// An empty line, left, "Cajero: " + /lastuser, an empty line.
void SeccionCajero(TTicketEnArmado& T);
// The footers (doubled when /ImprimirPieConLetraGrande), left, dashes.
void SeccionPies(TTicketEnArmado& T);
// Bold, centre, "NO VALIDO COMO FACTURA" between dashes for Argentina, bold off, left.
void SeccionNoValidoComoFactura(TTicketEnArmado& T);
// Three line ends, dots, centre, "Firma del Cliente".
void SeccionFirma(TTicketEnArmado& T);
// "CANT. ARTICULOS: " when /ImprimirCantidadYCodigoDeArticulos.
void SeccionCantidadArticulos(TTicketEnArmado& T, double Cantidad);
void SeccionCorte(TTicketEnArmado& T);
