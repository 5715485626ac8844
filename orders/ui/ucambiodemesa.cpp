#include "orders/ui/ucambiodemesa.h"

#include "data/globales.h"

void InstalarVentanaCambioDeMesa() {
  // The window is not installed yet: the move command finds no factory.
  EscribirLog(QStringLiteral("TfrmCambioDeMesa: no instalada"));
}

TfrmCambioDeMesa::TfrmCambioDeMesa(QWidget* parent) : TfrmBase(parent) {}
void TfrmCambioDeMesa::FormCreate() {}
void TfrmCambioDeMesa::FormShow() { MesaDestino = MesaOrigen; }
void TfrmCambioDeMesa::btnAceptarClick() {}
void TfrmCambioDeMesa::showEvent(QShowEvent* evento) { TfrmBase::showEvent(evento); }
