#include "payments/mercadopago/upagosqrpendientes.h"

#include "data/globales.h"
#include "data/reloj.h"
#include "payments/mercadopago/umercadopago.h"

#include <QMutexLocker>
#include <algorithm>
#include <exception>

TMercadoPagoList PagosQRPendientes;

namespace {

const QString kPrefijoError = QStringLiteral("Exception pagos pendientes MP: ");

// The last item with that reference (the server may start a table's payment again under it).
template <class Items>
auto UltimoConReferencia(Items& items, const QString& Referencia) {
  auto it = std::find_if(items.rbegin(), items.rend(),
                         [&](const TMercadoPagoItem& i) { return i.Referencia == Referencia; });
  return it == items.rend() ? nullptr : &*it;
}

}  // namespace

// --- TMercadoPagoList ------------------------------------------------------------------------------

int TMercadoPagoList::Agregar(const TMercadoPagoItem& Item) {
  QMutexLocker l(&m_mutex);
  m_items.push_back(Item);
  return static_cast<int>(m_items.size()) - 1;
}

int TMercadoPagoList::Cantidad() const {
  QMutexLocker l(&m_mutex);
  return static_cast<int>(m_items.size());
}

std::optional<TMercadoPagoItem> TMercadoPagoList::Item(int Indice) const {
  QMutexLocker l(&m_mutex);
  if (Indice < 0 || Indice >= static_cast<int>(m_items.size())) return std::nullopt;
  return m_items[static_cast<size_t>(Indice)];
}

std::optional<TMercadoPagoItem> TMercadoPagoList::BuscarPorReferencia(const QString& Referencia) const {
  QMutexLocker l(&m_mutex);
  if (const TMercadoPagoItem* i = UltimoConReferencia(m_items, Referencia)) return *i;
  return std::nullopt;
}

bool TMercadoPagoList::ModificarPorReferencia(const QString& Referencia,
                                              const std::function<void(TMercadoPagoItem&)>& Accion) {
  QMutexLocker l(&m_mutex);
  TMercadoPagoItem* i = UltimoConReferencia(m_items, Referencia);
  if (!i) return false;
  Accion(*i);
  return true;
}

std::vector<TMercadoPagoList::TPendiente> TMercadoPagoList::Pendientes() const {
  QMutexLocker l(&m_mutex);
  std::vector<TPendiente> pendientes;
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].Aprobado == kPagoQREnEspera) pendientes.push_back({static_cast<int>(i), m_items[i]});
  return pendientes;
}

bool TMercadoPagoList::RegistrarAprobado(int Indice, const QString& Referencia, const QString& IdPago) {
  QMutexLocker l(&m_mutex);
  if (Indice < 0 || Indice >= static_cast<int>(m_items.size())) return false;
  TMercadoPagoItem& item = m_items[static_cast<size_t>(Indice)];
  // Another thread may have moved the item on while the request was out: its state stands.
  if (item.Referencia != Referencia || item.Aprobado != kPagoQREnEspera) return false;
  item.Aprobado = kPagoQRAprobado;
  item.IdPago = IdPago;
  return true;
}

void TMercadoPagoList::Vaciar() {
  QMutexLocker l(&m_mutex);
  m_items.clear();
}

// --- TMercadoPagoThread ----------------------------------------------------------------------------

TMercadoPagoThread::TMercadoPagoThread(TMercadoPagoList& Lista, QObject* parent) : QThread(parent), m_lista(Lista) {
  setObjectName(QStringLiteral("TMercadoPagoThread"));
  setStackSize(4 * 1024 * 1024);
}

TMercadoPagoThread::~TMercadoPagoThread() {
  Detener();
  wait();
}

void TMercadoPagoThread::Detener() { m_detener.store(true); }

bool TMercadoPagoThread::Esperar(int Milisegundos) {
  for (int resto = Milisegundos; resto > 0; resto -= kTramoPausaMs) {
    if (DetencionPedida()) return false;
    Pausar(std::min(resto, kTramoPausaMs));
  }
  return !DetencionPedida();
}

void TMercadoPagoThread::Execute() {
  while (!DetencionPedida()) {
    try {
      ProcesarPagosPendientes();
    } catch (const std::exception& e) {
      EscribirLog(kPrefijoError + QString::fromUtf8(e.what()));
    } catch (...) {
      EscribirLog(kPrefijoError + QStringLiteral("error desconocido"));
    }
    if (!Esperar(kPausaMs)) break;
  }
}

void TMercadoPagoThread::ProcesarPagosPendientes() {
  // One copy of the credentials for the whole pass, taken under the company loader's lock.
  const TCredencialesMercadoPago credenciales = CopiaCredencialesMercadoPago();
  if (credenciales.Access_token.isEmpty()) return;
  for (TMercadoPagoList::TPendiente& p : m_lista.Pendientes()) {
    if (DetencionPedida()) return;
    if (VerificarPagoPendiente(p.Item, credenciales))
      (void)m_lista.RegistrarAprobado(p.Indice, p.Item.Referencia, p.Item.IdPago);
  }
}

bool TMercadoPagoThread::VerificarPagoPendiente(TMercadoPagoItem& Item, const TCredencialesMercadoPago& Credenciales) {
  try {
    tMercadoPago cliente;
    cliente.Access_token = Credenciales.Access_token;
    cliente.Client_id = Credenciales.Client_id;
    cliente.Client_secret = Credenciales.Client_secret;
    double importe = Item.Importe;
    QString idPago = Item.IdPago;
    QString estado;
    cliente.BuscarPagoPorReferencia(Item.Referencia, importe, idPago, estado);
    if (estado != QLatin1String("approved")) return false;
    Item.Aprobado = kPagoQRAprobado;
    Item.IdPago = idPago;
    return true;
  } catch (const std::exception& e) {
    EscribirLog(kPrefijoError + QString::fromUtf8(e.what()));
  } catch (...) {
    EscribirLog(kPrefijoError + QStringLiteral("error desconocido"));
  }
  return false;
}
