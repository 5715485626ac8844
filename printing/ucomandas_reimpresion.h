#pragma once
// The kitchen-order reprints: a saved sale of the sales list sent again to the kitchen printer as
// one "REIMPRESION COMANDA" (no routing by tags, no additions, nothing booked), the same for the
// lines of the sale being entered, and the item vouchers of that sale. Texts go as they are (no
// character table), their control bytes dropped. Main thread only.

#include <QString>

class TMemTable;
class TVentaEnCurso;

// The items of sqlqyVentasItems, whose product is found in Productos, on one job: "Reimprimir
// Venta" on the network path, "Mostrova - ReImpresion Comanda" on the local one. Nothing for
// "<Ninguna>", a printer neither installed nor in the network list, or an empty sales list. The
// products' filter is lifted for the run and put back. Vendedores' current row is the seller on
// screen; Domicilio the address typed for the sale on screen. A failing local job raises.
void ReImprimirPorPOSComandaVenta(const QString& Impresora, int Mesa, TMemTable& sqlqyVentas, TMemTable& sqlqyVentasItems,
                                  TMemTable& Productos, TMemTable& Vendedores, const QString& Domicilio);
// Every line of the sale being entered, each followed by its options as "(%.4f X %-30s)" depth
// first (excluded ones skipped), bold from the start with /ImprimirComandasConLetraGrande, the
// buzzer with /HacerSonidoEnLaComandera: "Reimprimir Comanda" / "Mostrova - ReImpresion Comanda".
void ReImprimirPorPOSComanda(const QString& Impresora, int Mesa, const TVentaEnCurso& Venta);
// The item vouchers of the sale being entered (ImprimirVale, messages pumped).
void ImprimirPorPOSVale(const QString& TipoComprobante, qint64 NumeroComprobante, const QString& Impresora,
                        const TVentaEnCurso& Venta);
