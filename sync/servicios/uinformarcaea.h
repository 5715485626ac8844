#pragma once
// The background reporting of the sales numbered under a CAEA: one run picks this point of sale's
// oldest unreported CAEA sale, checks that the authority's last number of that document type at
// the CAEA point of sale is the one this database reported last, reports the sale
// (InformarCAEAVenta) and goes on, 2,000 ms between sales, until none is left, a report fails or
// the main window asks it to stop.
//
// The icon goes through the Estado callable: 1 while running, 2 when the run ended on a failure
// (the red icon stays until the next run), 0 when it ended otherwise, a requested stop included.

#include "sync/servicios/uhiloservicio.h"

#include <QMutex>
#include <QString>
#include <cstdint>
#include <functional>

class TInformarCAEAThread : public THiloServicio {
  Q_OBJECT
public:
  // What the run reads of the settings, taken on the thread that creates it (the main thread),
  // so the run never reads program-wide values another thread may be writing.
  struct TAjustesCAEA {
    int PuntoVenta = 0;      // this station's point of sale (Ventas.idPV)
    int PuntoVentaCAEA = 0;  // its CAEA point of sale
    int64_t CUIT = 0;        // the company's CUIT as a number
    bool FacturaElectronica = false;  // an electronic-invoice point of sale (iTipo 3)
  };
  static TAjustesCAEA AjustesActuales();

  static constexpr int kPausaEntreVentas = 2000;

  explicit TInformarCAEAThread(std::function<void(int Estado)> Estado, const TAjustesCAEA& Ajustes = AjustesActuales(),
                               QObject* parent = nullptr);
  ~TInformarCAEAThread() override;

  // After the thread ended: whether the run ended on a failure, and the error of the last
  // failed report (empty when it had none of its own).
  bool FalloInforme() const { return m_fallo.load(); }
  QString UltimoError() const;

protected:
  void run() override;

private:
  // One report of the selected sale; false when the run must end on a failure.
  bool Informar(const QString& Id, const QString& Tipo, const QString& PuntoVenta, const QString& Numero,
                double Total);
  void AvisarEstado(int Estado) const;

  std::function<void(int)> m_estado;
  const TAjustesCAEA m_ajustes;
  std::atomic<bool> m_fallo{false};
  mutable QMutex m_mutexError;
  QString m_ultimoError;
};
