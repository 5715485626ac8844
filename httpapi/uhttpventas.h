#pragma once
// The sales another device hands to this point of sale as one JSON document, driven through the
// sale-closing engine (TCobrarVenta) with no operator at the screen:
// - ImprimirEnMain ("imprimir") loads a sale made, and when electronic already authorised,
//   elsewhere and prints it; it stores nothing.
// - ImpresionVentasEnMain ("impresionventas", and the cash and card branches of the table
//   charge) stores the sale with its items, stock rows and cash movements in one transaction
//   that also numbers it, obtains the electronic invoice, prints, and clears the table's order.
//
// Both run on the main thread, take the request body and return the reply: the body itself, the
// e-invoice reply {"tipo":"3", "idVenta":…} or the error reply {"error": …, "error_code":
// "EXCEPTION"} (their inserted values JSON-escaped). A sale id already stored is a client's
// re-send: nothing runs again and the first reply is rebuilt from the stored row. A failure
// before the sale got its CAE or its first print deletes what was stored; after that the sale is
// kept and its table is still released.

#include "checkout/uanfitrioncobro.h"
#include "httpapi/uhttpentrega.h"

#include <QString>

class TRutasHttp;
class TCobrarVenta;

QString ImprimirEnMain(const QString& Cuerpo);
QString ImpresionVentasEnMain(const QString& Cuerpo);

// The engine's host for a sale over HTTP: no status label, no locking, no LAN, no display; its
// report prints are the connection's A4 report (normal printing without a receipt printer) and,
// with ConRaster, the 80 mm raster ticket of the stored sale.
class THostVentaHTTP : public IAnfitrionCobro {
public:
  THostVentaHTTP(const TEntregaHttp& Entrega, bool ConRaster) : m_entrega(Entrega), m_conRaster(ConRaster) {}
  void ImprimirReportesComprobante(TCobrarVenta& Motor) override;

private:
  const TEntregaHttp& m_entrega;
  bool m_conRaster;
};

// Installs both routines as the sale hooks (InstalarImprimirEnMain, InstalarImpresionVentasEnMain);
// the start-up runs it through InstalarHttpApi.
void InstalarRutinasVentasHTTP();
// Installs the "imprimir" and "impresionventas" routes, which hold the sale routes' lock for the
// whole request.
void InstalarRutasImpresionHTTP(TRutasHttp& Rutas);
