// The sale in progress: its lines by name, their deferred release, its hooks, the nesting of
// add-on lines, the stock still available for a line, and the reset.
#include "sale/uventaencurso.h"

#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_clienteventa.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"
#include "records/giftcards.h"
#include "sale/ucolumnasrenglon.h"
#include "sale/urengventas_calculo.h"
#include "settings/udatosempresa.h"

#include <QMetaObject>
#include <QMutex>
#include <QSet>
#include <algorithm>

using namespace calculo_renglon;

// The view is kept as a bare pointer that the sale does not own: the destructor only clears it.
TVentaEnCurso::TVentaEnCurso(const TTablasVenta& Tablas, IVistaVenta* Vista, QObject* parent)
    : QObject(parent),
      Productos(Tablas.Productos),
      Clientes(Tablas.Clientes),
      Vendedores(Tablas.Vendedores),
      Operadores(Tablas.Operadores),
      Promociones(Tablas.Promociones),
      ProductosExtendido(Tablas.ProductosExtendido),
      tblRenglones(Tablas.tblRenglones),
      m_vista(Vista) {
  SolicitudBroadcast = AhoraFH();
}

// m_orden and m_porNombre hold bare pointers to lines owned by m_renglones or m_porLiberar, so
// they are emptied before the owners destroy the lines.
TVentaEnCurso::~TVentaEnCurso() {
  // Released without telling a view that may already be gone.
  m_vista = nullptr;
  m_orden.clear();
  m_porNombre.clear();
  m_porLiberar.clear();
  m_renglones.clear();
}

// --- The lines ------------------------------------------------------------------------------------

QString TVentaEnCurso::NombreRenglon(const QString& idRenglonOProducto) {
  // The hyphens of the id are dropped: "ab-12" gives "RengVentasab12". Lookups by name depend on
  // every caller building the name here.
  return QStringLiteral("RengVentas") + QString(idRenglonOProducto).remove(QLatin1Char('-'));
}

// With bAgruparProductosIdenticos the name comes from the product, so rows of the same product
// lead to one line; otherwise each row's own id names it. A missing column or a null id gives an
// empty name, which Renglon answers with nullptr.
QString TVentaEnCurso::NombreRenglonDeFila(TDataSet& Fila) const {
  const QString columna = bAgruparProductosIdenticos ? QStringLiteral("idProducto") : QStringLiteral("idRenglon");
  const int campo = bAgruparProductosIdenticos ? Fila.IndiceCampo(columna)
                                              : TColumnasRenglon::De(Fila)[TColRenglon::idRenglon];
  if (campo < 0 || Fila.Valor(campo).isNull()) return {};
  return NombreRenglon(TCampo(&Fila, campo).AsString());
}

// The key is case-folded here, in CrearRenglon and in QuitarRenglon alike; a key folded in only
// one of them would leave lines that cannot be found or removed.
TRengVentas* TVentaEnCurso::Renglon(const QString& Nombre) const {
  if (Nombre.isEmpty()) return nullptr;
  return m_porNombre.value(Nombre.toCaseFolded(), nullptr);
}

// Gives nullptr for a row that has no line. CalcularTotales then works out the amounts with VAT
// from the row's columns instead of asking the line.
TRengVentas* TVentaEnCurso::RenglonDeFila(TDataSet& Fila) const { return Renglon(NombreRenglonDeFila(Fila)); }

// Raises when the name is empty or already taken, ignoring case, before anything is built. The
// sale owns the new line; the returned pointer is valid until the line is released after
// QuitarRenglon.
TRengVentas* TVentaEnCurso::CrearRenglon(const QString& Nombre, bool EditarPrecioUnitario, bool ShowDiscount,
                                         bool EditarCantidades, bool PuedeEditar) {
  if (Nombre.isEmpty() || Renglon(Nombre))
    throw Excepcion(QStringLiteral("Ya hay un renglón con el nombre ") + Nombre + QStringLiteral(" en la venta."));
  auto renglon = std::make_unique<TRengVentas>(*this, tblRenglones, EditarPrecioUnitario, ShowDiscount,
                                               EditarCantidades, PuedeEditar);
  TRengVentas* r = renglon.get();
  r->m_nombreComponente = Nombre;
  m_renglones.push_back(std::move(renglon));
  m_orden.push_back(r);
  m_porNombre.insert(Nombre.toCaseFolded(), r);
  // The view is told last, when the line can already be found by its name.
  Vista().RenglonCreado(Nombre, r->BasePanel());
  return r;
}

// Takes the line out of the sale at once but destroys it later, from the event loop, so code of
// the line that is still running, such as the handler of its own click, can return first. Until
// then the reference stays valid, though Renglon no longer finds it. A second call for the same
// line does nothing.
void TVentaEnCurso::QuitarRenglon(TRengVentas& Renglon) {
  auto it = std::find(m_orden.begin(), m_orden.end(), &Renglon);
  if (it == m_orden.end()) return;
  m_orden.erase(it);
  m_porNombre.remove(Renglon.Name().toCaseFolded());
  Renglon.m_eliminado = true;
  Renglon.m_panel.Visible = false;
  Renglon.m_panel.EliminarHabilitado = false;
  Vista().RenglonOcultado(Renglon.Name());
  auto propio =
      std::find_if(m_renglones.begin(), m_renglones.end(), [&](const auto& p) { return p.get() == &Renglon; });
  if (propio != m_renglones.end()) {
    // Only ownership moves: the line stays at the same address, so the caller's reference and the
    // pending list agree. The emptied slot is then erased.
    m_porLiberar.push_back(std::move(*propio));
    m_renglones.erase(propio);
  }
  // One queued call serves all the removals made before it runs: a reset that removes five lines
  // posts a single release.
  if (!m_liberacionPendiente) {
    m_liberacionPendiente = true;
    // Passing this as the context makes Qt drop the call if the sale is destroyed before it runs.
    QMetaObject::invokeMethod(
        this, [this] { LiberarPendientes(); }, Qt::QueuedConnection);
  }
}

// The flag is lowered and the list swapped out before the view is called, so a line removed during
// those calls goes to a fresh list and queues its own release. The lines are destroyed on return,
// after the view has been told of each one.
void TVentaEnCurso::LiberarPendientes() {
  m_liberacionPendiente = false;
  std::vector<std::unique_ptr<TRengVentas>> liberar;
  liberar.swap(m_porLiberar);
  for (const auto& r : liberar) Vista().RenglonLiberado(r->Name());
}

// --- Hooks ----------------------------------------------------------------------------------------

void TVentaEnCurso::SincronizarRenglonConPedido(TMemTable& Renglones) {
  if (Ganchos.SincronizarRenglonConPedido) Ganchos.SincronizarRenglonConPedido(Renglones);
}

// The hook takes over the whole deletion. Without one only the log is written: the row, the line
// and the totals stay as they were.
void TVentaEnCurso::EliminarRenglon(TRengVentas& Renglon) {
  if (Ganchos.EliminarRenglon) {
    Ganchos.EliminarRenglon(Renglon);
    return;
  }
  EscribirLog(QStringLiteral("Eliminar renglón ") + Renglon.Name() +
              QStringLiteral(": la eliminación de renglones no está disponible; el renglón queda en la venta"));
}

// --- Add-on lines ---------------------------------------------------------------------------------

namespace {
QString TextoBool(bool valor) { return valor ? QStringLiteral("True") : QStringLiteral("False"); }
}  // namespace

// Hangs each add-on line on its parent's panel and hides its own, leaving the lines themselves and
// their rows in the sale, so their amounts still count in the totals.
void TVentaEnCurso::VincularAdicionalesAnidados() {
  EscribirLog(QStringLiteral("=== VincularAdicionalesAnidados INICIO ==="));
  EscribirLog(QStringLiteral("ComponentCount: ") + QString::number(m_orden.size()));
  int encontrados = 0;
  // The walk uses a copy, so it does not depend on m_orden staying unchanged while the panels are
  // altered.
  const std::vector<TRengVentas*> renglones = m_orden;
  for (size_t i = 0; i < renglones.size(); ++i) {
    TRengVentas* r = renglones[i];
    ++encontrados;
    EscribirLog(QStringLiteral("Renglon #") + QString::number(i) + QStringLiteral(": ") + r->Name() +
                QStringLiteral(" | bEsAdicional=") + TextoBool(r->bEsAdicional) + QStringLiteral(" | idRenglonPadre=") +
                r->idRenglonPadre + QStringLiteral(" | idRengVentas=") + r->idRengVentas +
                QStringLiteral(" | RecordCurrent=") + QString::number(r->RecordCurrent));
    // An add-on without a parent id keeps its own panel.
    if (!r->bEsAdicional || r->idRenglonPadre.isEmpty()) continue;
    r->OcultarPanel();
    for (TRengVentas* padre : renglones) {
      if (padre == r) continue;
      // The parent is named either by its idRengVentas or by its record number as text: "7"
      // matches the line whose RecordCurrent is 7. The first match in line order wins.
      if (padre->idRengVentas == r->idRenglonPadre || QString::number(padre->RecordCurrent) == r->idRenglonPadre) {
        padre->AgregarAdicionalAnidado(r->Nombre(), r->Quantity(), r->Quantity().Multiplicar(r->Price()));
        break;
      }
    }
  }
  EscribirLog(QStringLiteral("Total renglones encontrados: ") + QString::number(encontrados));
  EscribirLog(QStringLiteral("=== VincularAdicionalesAnidados FIN ==="));
}

// Rebuilds the parent's add-on list from the lines already in the sale. Only the list changes: no
// line, row or total is touched.
void TVentaEnCurso::CargarAdicionalesExistentesEnLista(TRengVentas* Renglon) {
  if (!Renglon) return;
  const QString propio = QString::number(Renglon->RecordCurrent);
  // Children may carry either the parent's id or its record number, so both are compared below. A
  // parent without an id leaves the record number as the only key.
  const QString clave = Renglon->idRengVentas.isEmpty() ? propio : Renglon->idRengVentas;
  // An add-on chosen n times is n lines of one unit: the lines this call copies add up, so the
  // editor shows n again (an item that was in the list before stays as it was).
  std::vector<TProductoOpcional*> copiados;
  for (TRengVentas* r : m_orden) {
    if (r == Renglon || !r->bEsAdicional) continue;
    if (r->idRenglonPadre != clave && r->idRenglonPadre != propio) continue;
    // This search must come before ExisteAdicional, which also finds the items just copied. Three
    // one-unit lines of a product give an item of 1, then 2, then 3; in the other order the item
    // would stay at 1.
    const auto mismo = std::find_if(copiados.begin(), copiados.end(),
                                    [r](const TProductoOpcional* i) { return i->id == r->idProducto; });
    if (mismo != copiados.end()) {
      (*mismo)->CantidadEditable = true;
      (*mismo)->SetCantidad((*mismo)->Cantidad() + r->Quantity().ADouble());
      (*mismo)->CantidadEditable = false;
      continue;
    }
    if (Renglon->ExisteAdicional(r->idProducto)) continue;
    Renglon->Adicionales.push_back(std::make_unique<TProductoOpcional>(r->Nombre(), r->idProducto, QString(),
                                                                       r->Quantity().ADouble(), QStringLiteral("P"),
                                                                       QString(), QString(), QString(), 0, 0));
    // The bare pointer survives the growth of Adicionales, because the vector moves the owning
    // pointers and not the items.
    copiados.push_back(Renglon->Adicionales.back().get());
  }
}

// --- The customer ---------------------------------------------------------------------------------

QString TVentaEnCurso::CondicionIVACliente() const {
  // Without a current customer the condition is empty, so it matches no VAT category and
  // CalcularTotales charges no perception.
  if (!Clientes.Active() || Clientes.IsEmpty()) return {};
  // Asked twice by every line's recompute.
  thread_local TColumnaRecordada columna(QStringLiteral("sCondicionIVA"));
  // A negative index means the table lacks the column, which also reads as empty. Being
  // thread_local, the remembered column is not shared between threads.
  const int c = columna.En(Clientes);
  return c >= 0 ? TCampo(&Clientes, c).AsString() : QString();
}

// --- Reset ----------------------------------------------------------------------------------------

void TVentaEnCurso::DescartarComprobanteFiscalImpreso() {
  // Writes the type and number to the error log before forgetting the document, so a printed
  // receipt that ended without a sale leaves a trace. Does nothing when there is none.
  if (!ComprobanteFiscalImpreso) return;
  EscribirLogError(QStringLiteral("Comprobante fiscal impreso sin venta: ") + ComprobanteFiscalImpreso->TipoComprobante +
                   QStringLiteral(" ") + QString::number(ComprobanteFiscalImpreso->Numero));
  ComprobanteFiscalImpreso.reset();
}

namespace {
// The documents declared without a sale in this run of the program. The worker thread that asks
// the authority registers and reads them too, hence the lock.
QMutex g_sinVenta;
QSet<QString> g_documentosSinVenta;

// The blanks keep the numbers apart: point of sale 1 with number 23 gives "1 23", while 12 with 3
// gives "12 3".
QString ClaveDocumentoSinVenta(const QString& TipoComprobante, int PuntoVenta, int Numero, const QString& CAE) {
  return TipoComprobante + QLatin1Char(' ') + QString::number(PuntoVenta) + QLatin1Char(' ') + QString::number(Numero) +
         QLatin1Char(' ') + CAE;
}
}  // namespace

// True only when type, point of sale, number and CAE all match a registered document exactly,
// including case.
bool AutorizacionDeclaradaSinVenta(const QString& TipoComprobante, int PuntoVenta, int Numero, const QString& CAE) {
  QMutexLocker l(&g_sinVenta);
  return g_documentosSinVenta.contains(ClaveDocumentoSinVenta(TipoComprobante, PuntoVenta, Numero, CAE));
}

void OlvidarAutorizacionesSinVenta() {
  QMutexLocker l(&g_sinVenta);
  g_documentosSinVenta.clear();
}

void RegistrarAutorizacionSinVenta(const QString& TipoComprobante, int PuntoVenta, int Numero, const QString& CAE) {
  {
    // The lock covers only the insertion and is released before the log is written, so a thread
    // waiting for the set does not wait for the log. Registering a document twice keeps one entry
    // but logs both times.
    QMutexLocker l(&g_sinVenta);
    g_documentosSinVenta.insert(ClaveDocumentoSinVenta(TipoComprobante, PuntoVenta, Numero, CAE));
  }
  EscribirLogError(QStringLiteral("Comprobante autorizado sin venta: ") + TipoComprobante + QLatin1Char(' ') +
                   QString::number(PuntoVenta) + QLatin1Char(' ') + QString::number(Numero) + QStringLiteral(" CAE ") +
                   CAE);
}

void TVentaEnCurso::DescartarAutorizacionSinGuardar() {
  if (!AutorizacionSinGuardar) return;
  // The reference points inside the optional, so the document has to be registered before the
  // reset destroys it.
  const TAutorizacionSinGuardar& a = *AutorizacionSinGuardar;
  RegistrarAutorizacionSinVenta(a.TipoComprobante, a.PuntoVenta, a.Numero, a.CAE);
  AutorizacionSinGuardar.reset();
}

// Returns the sale to its starting state for the next one. The rows go first and the lines after
// them; the line objects are still alive on return and are released from the event loop.
void TVentaEnCurso::Reiniciar() {
  GiftCardAplicada.reset();
  if (tblRenglones.Active()) VaciarTablaEnMemoria(tblRenglones);
  // QuitarRenglon erases from m_orden, so looping over m_orden itself would invalidate the
  // iterator.
  const std::vector<TRengVentas*> renglones = m_orden;
  for (TRengVentas* r : renglones) QuitarRenglon(*r);

  // One unit, not zero, is the starting quantity to add.
  CantidadAAgregar = Currency(1);
  PrecioAAgregar = Currency();
  CantidadYaIndicada = false;
  idProductoBuscado.clear();
  VentaACredito = false;
  idClienteVenta.clear();
  idClienteBuscado.clear();
  DNIAfiliado.clear();
  NombreAfiliado.clear();
  CodigoAfiliado.clear();
  // Zeroed directly, which agrees with what CalcularTotales would give for an emptied table.
  TotalVenta = TotalNeto = TotalImpuestos = TotalDescuentos = TotalPromociones = TotalDescuentosConIVA =
      TotalPromocionesConIVA = TotalPercepcionRG532923 = Currency();
  idPedidoDelivery.clear();
  PedidoDeliveryEnPreparacion = false;
  PorcentajeDescuentoGlobal = PorcentajePromocionEfectivo = PorcentajePromocionDebito = Currency();
  LeyendaPromocionEfectivo.clear();
  LeyendaPromocionDebito.clear();
  PorcentajePromocionCliente = Currency();
  ProporcionPromocionCliente = Currency(1);
  ContadorRenglones = 0;
  PedidoLANPendiente = false;
  NombreClienteUnaVenta.clear();
  DomicilioClienteUnaVenta.clear();
  LeyendaImpresion.clear();
  CantidadLeyendaImpresion = QStringLiteral("1");
  MedioDePagoPreseleccionado.clear();
  TarjetaPreseleccionada.clear();
  CuotasPreseleccionadas = 0;
  ImportePagado = ImporteVuelto = Currency();
  CoeficientePago = 1;
  idPedidoACerrar.clear();
  PedidoYaFacturado = false;
  CantidadComensales = 0;
  idPedidoComanda.clear();
  DocumentoComanda.clear();
  ComprobanteFiscalAbierto = false;
  // Both calls log a document that is still pending before dropping it; plain resets here would
  // lose it silently.
  DescartarComprobanteFiscalImpreso();
  DescartarAutorizacionSinGuardar();
  // Lowered together, so a process cut short in the previous sale cannot leave its flag raised in
  // the next.
  AplicandoPromociones = PromocionesCongeladas = AgregandoRenglon = ProcesoEnCurso = ProcesandoEnter = false;
  OrigenBroadcast.clear();
  // The request time starts at the present moment, as in the constructor, while the last broadcast
  // goes back to its default value.
  SolicitudBroadcast = AhoraFH();
  UltimoBroadcast = TFechaHora();
  BroadcastLibre = true;
  // With 0 CalcularTotales adds the perception to the total; 1 and 2 subtract it.
  TipoOperacion = 0;
  ComprobanteAsociadoNC = TComprobanteAsociadoNC();
}
