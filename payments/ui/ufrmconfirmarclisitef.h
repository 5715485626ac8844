#pragma once
// The PIN-pad wait window: one card payment (debit, credit or QR wallet) through the SiTef
// library. Once on screen it undoes whatever the library reports as left incomplete, starts the
// payment and answers every step of the library's dialogue (texts, questions, menus, receipts,
// values) as the connector's OnCliSiTef handler. It closes with OK when the library approved and
// the window confirmed the transaction; every other end is the cashier's Cancel.
//
// The window keeps the shared wait window's outer contract (payments/ui/uconfirmarpago.h) without
// its worker: the library's dialogue runs on the main thread, inside the call queued at show time,
// and lets the window system run between steps, so Cancel stays live.
//
// A cancel during the dialogue does not leave the payment running on the PIN pad: the library's
// next step is answered with "end" (continue -1), and an approval the library still reports is
// undone (confirm 0) and logged, never recorded.
//
// On OK, IdPago is the library's reference (field 134), which the payment window keeps.

#include "payments/sitef/uclisitef.h"
#include "payments/ui/uconfirmarpago.h"

#include <QList>
#include <memory>

class QLabel;

// The shared window's provider side for the PIN pad: the program-wide connector stands for the
// client; nothing of it is polled or cancelled by a worker.
class TConfirmacionCliSiTef : public TConfirmacionPropia {
public:
  QString Nombre() const override { return QStringLiteral("CliSiTef"); }
  bool Configurado() const override;
  TCalidadConexion& Calidad() override;
  QString TituloEspera() const override { return QStringLiteral("Conectando..."); }
};

class TfrmConfirmarCliSiTef : public TfrmConfirmarPago {
  Q_OBJECT
public:
  explicit TfrmConfirmarCliSiTef(QWidget* parent = nullptr);
  ~TfrmConfirmarCliSiTef() override;

  // --- Controls (besides the shared window's) ---
  QLabel* imgMP = nullptr;
  QLabel* lblDescripcion = nullptr;

  // --- Fields ---
  QString Descripcion;
  QString CuponFiscal;      // the sale's GUID without hyphens
  int TipoTarjeta = 0;      // 0 debit, 1 credit, 3 QR wallet
  bool Devolucion = false;  // a refund of ReferenciaSiTef / DatoDevolucion
  QString ReferenciaSiTef;  // refund: the refunded payment's reference; after OK: field 134
  QString DatoDevolucion;   // refund: the refunded payment's date (DDMMYYYY)
  QString MarcaTarjeta;     // field 132, named
  QString TituloMenu;
  QString gsResultPago;               // "approved", "cancel" or empty
  QList<TTransactionRec> Pendientes;  // the incomplete transactions the library announced

  void AsignarPedido(const TPedidoVentanaProveedor& Pedido) override;

  // The payment; queued once the window is on screen.
  void ProcesarPago();
  // The connector's step handler.
  void OnCliSiTef(int Comando, int TipoCampo, short Minimo, short Maximo, const QString& Mensaje, QString& Respuesta,
                  int& Continua);
  void actCancelarExecute() override;

  // The amount as the library takes it: absolute, two decimals, a comma, no thousands.
  static QString TextoImporte(double Importe);
  // The library's function: debit 2, credit 3, QR 122; refunds 211 (debit, QR) and 210 (credit).
  static int CodigoFuncion(int TipoTarjeta, bool Devolucion);
  // The additional parameters of the start: only credit has them, by instalments.
  static QString ParametrosAdicionales(int TipoTarjeta, int Cuotas);
  // The card name of a field 132 code (other codes as they come).
  static QString NombreMarca(const QString& Codigo);
  bool Cancelado() const { return m_cancelado; }

protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  void reject() override;

private:
  std::shared_ptr<TCliSiTefConnectorReal> Conector() const;
  void LimpiarPendientes(TCliSiTefConnectorReal& Conector);
  void Campo(int TipoCampo, const QString& Mensaje, QString& Respuesta, int& Continua);
  void Menu(const QString& Mensaje, QString& Respuesta, int& Continua);
  void Imprimir(const QString& Mensaje, bool AvisarCorte);
  QString Cuotas() const;
  void Soltar();

  std::shared_ptr<TCliSiTefConnectorReal> m_conector;  // the one this window answers
  int m_posicion = -1;                                 // the pending entry fields 163/164 fill
  bool m_mostrada = false;
  bool m_enDialogo = false;
  bool m_cancelado = false;
};

// Registers the PIN-pad window among the payment windows the checkout opens.
void InstalarVentanaCliSiTef();
