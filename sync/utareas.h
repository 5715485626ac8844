#pragma once
// Two task threads: the background upload of one row and the background stock recalculation.
// (The lookup in two-field text files, BuscarEnArchivoClaveValor, is in data/globales_utilidades.h;
// the card brand names, NombreMarcaTarjeta, and the legend notation of order lines,
// ParsearLeyenda, in data/globales_textos.h.)

#include "data/globales_stock.h"

#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

class TMemTable;

// --- Task threads ----------------------------------------------------------------------------

// The remote-and-local write of one row, installed by the cloud sync. Empty: the row is not sent
// (logged).
using TGanchoAgregarRegistroRemotoYLocal =
    std::function<void(const QString& Tabla, const QString& CampoClave, TMemTable& Fila)>;
void InstalarGanchoAgregarRegistroRemotoYLocal(TGanchoAgregarRegistroRemotoYLocal gancho);

// Sends one row in the background; its owner polls Terminado.
class TPostThread : public QThread {
public:
  TPostThread(const QString& Tabla, const QString& CampoClave, std::unique_ptr<TMemTable> Fila);
  ~TPostThread() override;
  std::atomic<bool> Terminado{false};
  QString Tabla;
  QString CampoClave;

protected:
  void run() override;

private:
  std::unique_ptr<TMemTable> m_fila;
};

// The background stock recalculation (TRecalcularStockThread, IniciarRecalculoStock) lives with
// the stock routines of the database module.
