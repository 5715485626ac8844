#pragma once
// Data retention and clean-up: removing old synchronised rows, old table orders and unreported
// CAEA sales, marking rows for upload again, compacting the database, the hard deletion of one
// sale or purchase, two small sale routines and the removal of cached images and of the kiosk
// browser's data. None of these routines raises.

#include "data/fechahora.h"

#include <QString>
#include <functional>

// --- Settings and calls into higher layers ---------------------------------------------------

// The settings these routines read. The settings store installs a reader that copies them from
// the program-wide settings; without one the defaults below apply.
struct TAjustesRetencion {
  int DiasDatosALimpiar = 60;      // age in days of the data removed
  bool LimpiarDatosViejos = false; // remove old data after each backup
  int DiasPedidosALimpiar = 7;     // age in days of the table orders removed
};
void InstalarLectorAjustesRetencion(std::function<TAjustesRetencion()> lector);
TAjustesRetencion AjustesRetencion();

// The main window's repaint of its tables after old orders were removed. While nothing is
// installed the repaint is skipped and logged.
struct TGanchosRetencion {
  std::function<void()> RepintarMesas;
  std::function<void()> RepintarMesasPorPedido;
};
void InstalarGanchosRetencion(const TGanchosRetencion& ganchos);

// --- Retention -------------------------------------------------------------------------------

// The routine shares its name with the setting that asks for it after each backup; it lives in
// the module's namespace so that both can be seen together.
namespace globales {
// Removes synchronised rows older than the given days (never the current month, nor within the
// first 15 days of a month the previous one) from the document tables. False on an error.
bool LimpiarDatosViejos(int Dias);
}  // namespace globales

// Registro and Stockenfecha are emptied; with Dias > 0 the rows the cloud already has that were
// inserted on or before the limit are deleted; with Dias <= 0 the rows are soft-deleted (so the
// deletion is uploaded) and rows soft-deleted more than 30 days ago are removed.
bool LimpiarTablaPorAntiguedad(const QString& Tabla, int Dias);
// The soft delete of the non-fiscal documents (PSP, NCP, PDC, NPC) older than the limit, then
// the 30-day purge.
bool LimpiarDocumentosNoFiscales(const QString& Tabla, int Dias);
// Soft-deletes the CAEA sales not yet reported dated up to Hasta, with their items and stock.
bool EliminarVentasCAEASinInformar(TFechaHora Hasta);
// Empties UpdatedOn of the rows inserted between the two moments, so they are uploaded again.
bool MarcarParaResincronizar(const QString& Tabla, TFechaHora Desde, TFechaHora Hasta);
// VACUUM.
bool CompactarBaseDatos();

// --- Table orders ----------------------------------------------------------------------------

void EliminarPedidosViejos(int Dias, QString& Reporte);
bool EliminarPedidosViejosSegunConfiguracion();

// --- Single documents ------------------------------------------------------------------------

// Physical deletions: the cloud is not told.
// The sale's items, cash movements, row and stock rows, in that order and in one transaction:
// all of them or none. False (and logged) when the deletion failed; never raises.
bool EliminarVentaLocal(const QString& IdVenta);
bool EliminarCompraLocal(const QString& IdCompra);
bool ActualizarNumeroDocumentoVenta(const QString& IdVenta, qint64 Numero);
bool EsCondVentaContado(const QString& CondVenta);

// --- Caches ----------------------------------------------------------------------------------

// The account's image cache: the data folder + "cache_" + the realm in lower case.
QString CarpetaCacheImagenes();
// The kiosk browser's data folder (under the user's configuration folder) and its cache.
QString CarpetaDatosNavegador();
QString CarpetaCacheNavegador();

QString BorrarCacheImagenes();
QString BorrarDatosNavegador();
