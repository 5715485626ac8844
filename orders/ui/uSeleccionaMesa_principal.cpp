/*
 * Passes the main window's table requests on to the picker and keeps the tables refreshed. A timer
 * tick goes through a queued call before it reaches the picker, while direct repaints run at once.
 * Both end in RepintarMesas, which logs errors instead of letting them out.
 */
#include "orders/ui/uSeleccionaMesa_principal.h"

#include "kit/MostrovaLite.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_utilidades.h"
#include "orders/ui/uSeleccionaMesa.h"
#include "orders/ui/ubarramesas.h"
#include "platform/memtable.h"
#include "settings/variables_configuracion.h"

#include <QApplication>
#include <QMetaObject>

TSelectorMesasPrincipal::TSelectorMesasPrincipal(QObject* Padre) : QObject(Padre) {
  tmrRefrescarMesas.setObjectName(QStringLiteral("tmrRefrescarMesas"));
  tmrRefrescarMesas.setInterval(1000);
  connect(&tmrRefrescarMesas, &QTimer::timeout, this, [this] { tmrRefrescarMesasTimer(); });
}

void TSelectorMesasPrincipal::RepintarBarraMesas() {
  if (!tblPedidos) return;
  // Without a picker the second bar is null, and the reload is still requested for the main
  // window's own bar.
  RecargarBarrasMesas(*tblPedidos, vsBarraMesas, Selector ? Selector->vsBarraMesas : nullptr);
}

void TSelectorMesasPrincipal::ConfigurarBarra() {
  if (!vsBarraMesas) return;
  int desde = 0, hasta = 0;
  ObtenerRangoMesas(desde, hasta);
  vsBarraMesas->EstablecerRango(desde, hasta);
}

void TSelectorMesasPrincipal::ConfigurarRefrescoMesas(bool Habilitado, int Intervalo) {
  tmrRefrescarMesas.setInterval(Intervalo);
  // Starting a running timer begins its count again: with 5000 the next tick comes five seconds
  // from this call.
  if (Habilitado) tmrRefrescarMesas.start();
  else tmrRefrescarMesas.stop();
}

void TSelectorMesasPrincipal::tmrRefrescarMesasTimer() {
  // A tick that arrives too early is dropped, not kept; the next one checks again.
  if (!InicializacionTerminada || !InicializacionTerminada() || !RefrescarMesas) return;
  PostearRepintadoMesas();
}

void TSelectorMesasPrincipal::PostearRepintadoMesas() {
  QMetaObject::invokeMethod(this, [this] { RepintadoMesasEncolado(); }, Qt::QueuedConnection);
}

void TSelectorMesasPrincipal::RepintadoMesasEncolado() {
  // Only the queued path has this test; a direct RepintarMesas repaints whatever has the focus.
  if (qobject_cast<TLiteFloatSpinEdit*>(QApplication::focusWidget())) return;
  RepintarMesas();
}

void TSelectorMesasPrincipal::RepintarMesas() {
  if (!Selector) return;
  try {
    Selector->RepintarMesas();
  } catch (const std::exception& e) {
    // The picker lets load errors through, so they stop here and a later tick can try again.
    EscribirLog(QStringLiteral("TfrmSeleccionaMesa.RepintarMesas: ") + QString::fromUtf8(e.what()));
  }
}

void TSelectorMesasPrincipal::RepintarMesa(int Mesa) {
  if (!Selector) return;
  try {
    Selector->RepintarMesa(Mesa);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("TfrmSeleccionaMesa.RepintarMesa: ") + QString::fromUtf8(e.what()));
  }
}

void TSelectorMesasPrincipal::ElegirMesa(int Mesa) {
  if (Selector) Selector->ElegirMesa(Mesa);
}

void TSelectorMesasPrincipal::IndicarMesa(int Mesa) {
  if (Selector) Selector->IndicarMesa(Mesa);
}

void TSelectorMesasPrincipal::MostrarSelectorMesas(bool SiempreVisible, int MesaActual) {
  if (Selector) Selector->MostrarDesdePrincipal(SiempreVisible, MesaActual);
}

// A result of 0 can mean the counter as well as no picker.
int TSelectorMesasPrincipal::NumeroDeMesaElegida() const { return Selector ? Selector->NumeroDeMesaElegida : 0; }
