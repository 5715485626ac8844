#pragma once
// The checkout's print thread: one job on a worker while the engine's main thread waits. The
// only job the program starts is kind 3, the document on the second-generation Hasar fiscal
// printer, whose number then replaces the sale's stored number.

#include <QString>
#include <QThread>
#include <functional>

class TDataSet;

// The job record, filled by the engine before the thread starts.
struct TTrabajoImpresion {
  int TipoTrabajo = 0;
  // Sale data (not owned).
  TDataSet* Renglones = nullptr;
  TDataSet* Clientes = nullptr;
  TDataSet* Vendedores = nullptr;
  TDataSet* Empresas = nullptr;
  TDataSet* Productos = nullptr;
  QString TipoComprobante, IdVenta, DocumentoCliente, NombreCliente, DomicilioCliente;
  // Flags.
  bool NotaDeCredito = false, EsCredito = false, EsCAEA = false, MostrarEstado = false,
       ComprobanteFiscalAbierto = false;
  // Amounts (money / 10000).
  double Total = 0, TotalNeto = 0, CashOut = 0, TotalEfectivoEntregado = 0, TotalTarjeta = 0,
         TotalTarjetaCuentaCorriente = 0, TotalMercadoPago = 0, TotalFiserv = 0, TotalClover = 0, TotalQRBind = 0,
         TotalSuperPos = 0, TotalCheque = 0, TotalTransferencia = 0, TotalUnicobros = 0, TotalPayway = 0,
         TotalPagar[5] = {0, 0, 0, 0, 0};
  qint64 NumeroComprobante = 0;  // in and out
  QString CAE, VencimientoCAE, UrlQR, UrlCufe, UrlCufeAlternativa, CUFE, ProtocoloAutorizacion, FechaProcesamiento;
  QString MensajeError;
};

// The fiscal drivers' document on the second-generation Hasar printer: prints the job's sale and
// returns the printer's document number; raises on failure. Until the fiscal drivers install it,
// kind 3 fails with kHasar2GNoDisponible.
using TImprimirComprobanteFiscalHasar2G = std::function<qint64(TTrabajoImpresion& Trabajo)>;
void InstalarImprimirComprobanteFiscalHasar2G(TImprimirComprobanteFiscalHasar2G Impresor);
inline const QString kHasar2GNoDisponible =
    QStringLiteral("La impresora fiscal Hasar 2da generación no está disponible en esta instalación.");

class TImprimirThread : public QThread {
  Q_OBJECT
public:
  TTrabajoImpresion Trabajo;
  // The engine's completion handler, called on the thread that owns this object (the main
  // thread) once the run has ended.
  std::function<void()> AlTerminar;

  TImprimirThread();

protected:
  // Clears the pump flag and the error, runs the job of TipoTrabajo (kind 3; any other does
  // nothing) and keeps its failure's text in MensajeError.
  void run() override;
};
