#pragma once
// The QR payments that no wait window watches: a table's or a web order's payment that the HTTP
// server starts. The server adds each one to PagosQRPendientes; TMercadoPagoThread asks Mercado
// Pago once a second for the payment of every waiting item and marks it approved; the server's
// status routes read the item's state and payment id back.
//
// Locking: every member of TMercadoPagoList takes the list's lock for its own work only. The
// thread never holds it across a request (each one an HTTPS exchange of up to a minute), so the
// server's threads that add or read an item never wait for Mercado Pago.

#include "settings/udatosempresa.h"

#include <QMutex>
#include <QString>
#include <QThread>
#include <atomic>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// The states of TMercadoPagoItem::Aprobado.
inline constexpr int kPagoQREnEspera = 0;   // the thread still looks for its payment
inline constexpr int kPagoQRAprobado = 1;   // the thread found it approved
inline constexpr int kPagoQRInformado = 2;  // the HTTP server told its client so

// One pending payment.
struct TMercadoPagoItem {
  int Mesa = 0;          // the table (also the till of the QR order), set by the HTTP server
  double Importe = 0;    // the amount asked for; the checks never change it
  QString Referencia;    // the external_reference of the QR order
  int Aprobado = kPagoQREnEspera;
  QString IdPago;        // Mercado Pago's payment id, empty until approved
};

// The program's list of pending QR payments; safe from any thread. Items are kept for the whole
// run and never removed, so an item's position never changes.
class TMercadoPagoList {
public:
  // Adds the item at the end; its position.
  int Agregar(const TMercadoPagoItem& Item);
  int Cantidad() const;
  // A copy of the item at that position; nullopt when there is none.
  std::optional<TMercadoPagoItem> Item(int Indice) const;
  // A copy of the last item added with that reference; nullopt when none has it.
  std::optional<TMercadoPagoItem> BuscarPorReferencia(const QString& Referencia) const;
  // Runs Accion on the last item with that reference, under the lock (an HTTP route moving an
  // approved item to kPagoQRInformado); false when none has it. Accion must not block.
  [[nodiscard]] bool ModificarPorReferencia(const QString& Referencia, const std::function<void(TMercadoPagoItem&)>& Accion);

  // What one pass of the thread checks: the position and a copy of every waiting item, in order.
  struct TPendiente {
    int Indice = 0;
    TMercadoPagoItem Item;
  };
  std::vector<TPendiente> Pendientes() const;
  // Marks the item at that position approved with its payment id, when it still has the
  // reference and is still waiting; false otherwise (nothing changes).
  [[nodiscard]] bool RegistrarAprobado(int Indice, const QString& Referencia, const QString& IdPago);

  // Forgets every item (tests).
  void Vaciar();

private:
  mutable QMutex m_mutex;
  std::deque<TMercadoPagoItem> m_items;
};

// The program's one list, shared by the HTTP server's payment routes and the thread.
extern TMercadoPagoList PagosQRPendientes;

// Checks the waiting items of a list once a second from the operator's login to the program's
// end (the main window's services start and stop it). Created with a 4 MiB stack.
class TMercadoPagoThread : public QThread {
public:
  explicit TMercadoPagoThread(TMercadoPagoList& Lista = PagosQRPendientes, QObject* parent = nullptr);
  // Asks the thread to end and waits for it.
  ~TMercadoPagoThread() override;

  // Asks the thread to end: it does within one slice of its pause, or once the request in
  // flight has ended. Never blocks.
  void Detener();
  bool DetencionPedida() const { return m_detener.load(); }

  // Until asked to end: a pass, then the pause of 1000 ms (through Pausar, in slices), also after
  // a pass that failed. A failure is logged "Exception pagos pendientes MP: " + its text.
  void Execute();
  // One pass: nothing while the company has no Mercado Pago token; otherwise every item waiting
  // at the pass's start is checked in order, each outside the list's lock, and an approval is
  // written back under it. A stop request ends the pass before the next item. Raises only what
  // the list raises (nothing expected).
  void ProcesarPagosPendientes();
  // Checks one item with a client of its own made from the credentials: when its payment is
  // approved, Aprobado becomes 1 and IdPago the payment's id (in Item, the caller's copy); true
  // then. Never raises: a failure is logged "Exception pagos pendientes MP: " + its text, false.
  [[nodiscard]] bool VerificarPagoPendiente(TMercadoPagoItem& Item, const TCredencialesMercadoPago& Credenciales);

protected:
  void run() override { Execute(); }

private:
  static constexpr int kPausaMs = 1000;
  static constexpr int kTramoPausaMs = 100;
  // The pause in slices; false when asked to stop meanwhile.
  bool Esperar(int Milisegundos);

  TMercadoPagoList& m_lista;
  std::atomic<bool> m_detener{false};
};
