// The e-invoice thread: its run, the failure table of its request loop and its main-thread parts.
#include "einvoice/uafipthread.h"

#include "einvoice/ufallbackfe.h"
#include "platform/memtable.h"

TAfipThread::TAfipThread() : Servicios(ServiciosHiloAfip()) {
  setStackSize(4 * 1024 * 1024);
  connect(this, &QThread::finished, this, [this] {
    if (AlTerminar) AlTerminar(*this);
  });
}

TAfipThread::~TAfipThread() { wait(); }

void TAfipThread::CopiarEntradas(TDataSet&, TDataSet&) {}
std::optional<TVentaEnCurso::TAutorizacionSinGuardar> TAfipThread::AutorizacionParaGuardar() const { return {}; }
void TAfipThread::RecuperarCAE() {}
void TAfipThread::LimpiarEstado() {}
bool TAfipThread::ServicioFEDisponible() { return ::ServicioFEDisponible(*Servicios); }
void TAfipThread::run() {}
void TAfipThread::Execute() {}
void TAfipThread::ManejarFallo(const std::exception&, int) {}
bool TAfipThread::ReutilizarAutorizacionGuardada() { return false; }
bool TAfipThread::RecuperarDocumentoSinGuardar() { return false; }
void TAfipThread::RecuperarOLanzar(const QString&) {}

std::shared_ptr<IServiciosHiloAfip> ServiciosHiloAfipPorDefecto() { return {}; }
std::shared_ptr<IServiciosHiloAfip> ServiciosHiloAfip() { return {}; }
void InstalarServiciosHiloAfip(std::shared_ptr<IServiciosHiloAfip>) {}
bool ServicioFEDisponible(IServiciosHiloAfip&) { return false; }
QString CompradorFE(TDataSet&, const QString&) { return {}; }
bool AutorizacionCorresponde(const TVentaEnCurso::TAutorizacionSinGuardar&, const QString&, int, const QString&,
                             double) {
  return false;
}
