#pragma once
// The ticket of a saved sale on ESC/POS: the document of a sale that is already stored, printed
// again on the ticket printer from the stored sale, its stored lines and the main window's lookup
// tables, with the sale document's sections (ucomprobanteescpos_secciones.h) and the marks of a
// copy ("(DUPLICADO)", the cashier line). It leaves out what only the charge knows: the drawer,
// the payments, the change and the call number. Main thread only.

#include "printing/uimpresion.h"
#include "printing/ureimpresionventa.h"

#include <QString>

class TDataSet;
class TMemTable;

// What the document reads. Ventas is on the sale (the sales list's select list: idCliente,
// fDocumento, sCodVendedor, rTotNeto, rTotBruto, CAE, idPVCAEA, idTipoDoc, sDNI, sCuit, fQR,
// idNumDoc), VentasItems holds its items (the item statement). The lookups are found by one key
// each (Clientes by id, Vendedores by sCodVendedor, Productos and Promociones by id); a null one
// finds nothing. The lookups' current records are put back afterwards, Clientes apart (it stays
// on the sale's customer, as the reprint command expects).
struct TDatosTicketGuardado {
  TDataSet* Ventas = nullptr;
  TDataSet* VentasItems = nullptr;
  TMemTable* Clientes = nullptr;
  TMemTable* Vendedores = nullptr;
  TMemTable* Productos = nullptr;
  TMemTable* Promociones = nullptr;
};

// The sale on the main window at the moment of printing. The printed sale is another, stored
// one: only while a charge is running (ProcesoEnCurso) does the document take the screen's typed
// customer name, address and telephone (in the fiscal header's block of a named customer), its
// print legend with its total, and its perception.
// Otherwise none of them is read, and the perception is the stored items' (rPorcOtrosImpuestos,
// absolute, 0 below 3000, as the page documents take it).
struct TVentaEnPantallaTicket {
  bool ProcesoEnCurso = false;
  QString Nombre, Domicilio, Telefono;
  QString Leyenda, CantidadLeyenda = QStringLiteral("1");
  double TotalNeto = 0, Total = 0;  // the legend line's amount: the net for letters A and M
  double PercepcionIVA = 0;
};

// The whole document (the printed text is not logged); empty when the point-of-sale type is 0 or
// less. A column missing from Ventas or VentasItems raises the dataset's field error; so does the
// stored sale's QR record when its receiver holds no usable number ("El cliente no tiene
// configurado CUIT / DNI."). The datasets' attached controls are held for the build and let go
// also when an error passes.
TListaTrabajo ArmarTicketGuardado(const TArgumentosTicketGuardado& A, const TDatosTicketGuardado& D,
                                  const TVentaEnPantallaTicket& Pantalla = {});
// Builds and sends: network job "Reimprimir Ticket", local title "Mostrova - Documento", one copy;
// nothing for a point-of-sale type of 0 or less, "<Ninguna>" or a printer that is neither a
// network nor an installed one. Raises what the builder raises, and a local job's failure.
void ImprimirPorPOSTicket(const TArgumentosTicketGuardado& A, const TDatosTicketGuardado& D,
                          const TVentaEnPantallaTicket& Pantalla = {});
