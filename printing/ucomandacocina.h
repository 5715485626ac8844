#pragma once
// The kitchen order of the sale being entered ("COMANDA DE COCINA"): every line of the sale with
// its additional lines and options, on the one printer of /ImpresoraPOSComanda, without routing
// by tags and without bookkeeping. It takes no lock: it may run while an order's kitchen run waits
// for the operator. Main thread only.

#include "printing/uimpresion.h"

#include <QString>

class TMemTable;
class TVentaEnCurso;

// The job. Renglones are the sale lines (additional lines, bEsAdicional 'T', print only under
// their line and only with options); Vendedores' current row is the seller on screen (may be
// nullptr). With options, Venta gives each line's components ("RengVentas" + key): its add-on
// lines "    +(" and its options "    *(" depth first, excluded ones skipped but their
// sub-options walked; without a sale nothing of it prints. The lines' filter and current row are
// the same afterwards.
TListaTrabajo ArmarComandaCocina(TMemTable& Renglones, TMemTable* Vendedores, const QString& TipoComprobante,
                                 qint64 NumeroComprobante, const QString& NombreCliente, bool ConOpcionales, bool EsCAEA,
                                 const TVentaEnCurso* Venta = nullptr);
// Nothing for "<Ninguna>" or a printer neither installed nor in the network list; else the log
// line "EsImpresoraTCP = true : " or "EsImpresora = true : " + the printer, and the job: "Comanda" on
// the network, "Mostrova - Comanda" locally (messages pumped after it when ProcesarMensajes). A
// failing local job raises.
void ImprimirComandaCocina(TMemTable& Renglones, TMemTable* Vendedores, const QString& TipoComprobante,
                           qint64 NumeroComprobante, const QString& Impresora, const QString& NombreCliente,
                           bool ConProcesarMensajes, bool ConOpcionales, bool EsCAEA, const TVentaEnCurso* Venta = nullptr);
