// The promotions engine's run: the working state, the shared checks, the sale-wide kinds 1 and 2,
// the clearing and both closing layers.
#include "sale/promotions/umotorpromociones.h"
#include "sale/uinstalar_sale.h"

#include "data/ganchos_declarados.h"
#include "data/globales_busqueda.h"
#include "data/globales_esquema.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "platform/memtable.h"
#include "sale/promotions/upromocioncliente.h"
#include "sale/ucompararrenglones.h"
#include "sale/uventaencurso.h"

#include <QHash>
#include <algorithm>

namespace {

std::optional<QString> TextoOpcional(TDataSet& t, const char* columna) {
  auto c = t.FindField(QString::fromLatin1(columna));
  if (!c || c->IsNull()) return std::nullopt;
  return c->AsString();
}

QString Texto(TDataSet& t, const char* columna) { return TextoOpcional(t, columna).value_or(QString()); }

std::optional<int> EnteroOpcional(TDataSet& t, const char* columna) {
  auto c = t.FindField(QString::fromLatin1(columna));
  if (!c || c->IsNull()) return std::nullopt;
  return int(c->AsInteger());
}

std::optional<double> RealOpcional(TDataSet& t, const char* columna) {
  auto c = t.FindField(QString::fromLatin1(columna));
  if (!c || c->IsNull()) return std::nullopt;
  return c->AsFloat();
}

bool EsT(TDataSet& t, const char* columna) { return Texto(t, columna).trimmed().toUpper() == QLatin1String("T"); }

// The time of day of a UTC ISO bound in local time; nullopt when it cannot be read. Every run
// asks it of both bounds of every row, and a shop's rows share a handful of bounds: each text is
// read and converted once (the process keeps one time zone, so the answer for a text never
// changes).
std::optional<int64_t> HoraLocal(const QString& iso) {
  thread_local QHash<QString, std::optional<int64_t>> leidas;
  const auto it = leidas.constFind(iso);
  if (it != leidas.constEnd()) return *it;
  std::optional<int64_t> hora;
  try {
    hora = ISOConZonaAFecha(iso).MsDelDia();
  } catch (...) {
  }
  if (leidas.size() >= 4096) leidas.clear();  // bounded, whatever the rows hold
  leidas.insert(iso, hora);
  return hora;
}

}  // namespace

TGanchosPromociones& GanchosPromocionesPredeterminados() {
  static TGanchosPromociones ganchos;
  return ganchos;
}

TMotorPromociones::TMotorPromociones(TVentaEnCurso& AVenta) : Venta(AVenta), Ganchos(GanchosPromocionesPredeterminados()) {}

void InstalarMotorPromociones(TVentaEnCurso& Venta, TMotorPromociones& Motor) {
  Venta.Ganchos.AplicarPromociones = [&Motor] { Motor.AplicarPromociones(0); };
}

std::vector<TFilaPromocion> TMotorPromociones::LeerFilas(TDataSet& P) {
  if (auto* m = dynamic_cast<TMemTable*>(&P)) m->SetFiltered(false);
  static const char* const kDias[7] = {"bDomingo", "bLunes",   "bMartes", "bMiercoles",
                                       "bJueves",  "bViernes", "bSabado"};
  std::vector<TFilaPromocion> filas;
  for (P.First(); !P.Eof(); P.Next()) {
    TFilaPromocion f;
    f.id = Texto(P, "id");
    f.iTipo = EnteroOpcional(P, "iTipo").value_or(-1);
    f.bActivo = EsT(P, "bActivo");
    f.Borrada = TextoOpcional(P, "DeletedOn").has_value();
    f.fVigenciaDesde = Texto(P, "fVigenciaDesde");
    f.fVigenciaHasta = Texto(P, "fVigenciaHasta");
    for (int d = 0; d < 7; ++d) f.Dias[d] = EsT(P, kDias[d]);
    f.idSucursal = EnteroOpcional(P, "idSucursal");
    f.iListaDePrecios = EnteroOpcional(P, "iListaDePrecios");
    f.Cond1iTipoRef = EnteroOpcional(P, "Cond1iTipoRef");
    f.Cond2iTipoRef = EnteroOpcional(P, "Cond2iTipoRef");
    f.Cond1idRef = TextoOpcional(P, "Cond1idRef");
    f.Cond2idRef = TextoOpcional(P, "Cond2idRef");
    f.Cond1rCantidad = RealOpcional(P, "Cond1rCantidad");
    f.Cond1rMonto = RealOpcional(P, "Cond1rMonto");
    f.Cond2rCantidad = RealOpcional(P, "Cond2rCantidad");
    f.Bonif1rPorcentaje = RealOpcional(P, "Bonif1rPorcentaje");
    f.Bonif1rMonto = RealOpcional(P, "Bonif1rMonto");
    f.Bonif1rCantidad = RealOpcional(P, "Bonif1rCantidad");
    f.bAplicaSobreElPrecio = EsT(P, "bAplicaSobreElPrecio");
    if (P.FindField(QStringLiteral("sMediosPago"))) f.sMediosPago = Texto(P, "sMediosPago");
    f.sPromocion = Texto(P, "sPromocion");
    f.sDescripcion = Texto(P, "sDescripcion");
    f.sLeyendaTicket = Texto(P, "sLeyendaTicket");
    filas.push_back(std::move(f));
  }
  return filas;
}

const std::vector<TFilaPromocion>& TMotorPromociones::FilasPromociones() {
  TMemTable& P = Venta.Promociones;
  P.SetFiltered(false);
  if (m_tablaLeida != &P || m_versionLeida != P.Version()) {
    m_filasLeidas = LeerFilas(P);
    m_tablaLeida = &P;
    m_versionLeida = P.Version();
  }
  return m_filasLeidas;
}

// --- Checks ---------------------------------------------------------------------------------

bool TMotorPromociones::EstaEnSucursalYLista(const TFilaPromocion& f) const {
  if (m_tieneSucursal && f.idSucursal && *f.idSucursal != -1 && *f.idSucursal != idSucursal) return false;
  if (m_tieneLista && f.iListaDePrecios && *f.iListaDePrecios != 0 && *f.iListaDePrecios != iListaDePreciosActual)
    return false;
  return true;
}

bool TMotorPromociones::EnVentanaDiaria(const QString& Desde, const QString& Hasta, TFechaHora t) {
  const auto d = HoraLocal(Desde);
  const auto h = HoraLocal(Hasta);
  if (!d || !h) return false;
  const TFechaHora hoy = t.SoloFecha();
  if (*h >= *d) return hoy.SumarMs(*d) <= t && t <= hoy.SumarMs(*h);
  return (hoy.SumarMs(*d) <= t && t <= hoy.SumarDias(1).SumarMs(*h)) || (hoy <= t && t <= hoy.SumarMs(*h));
}

bool TMotorPromociones::EstaEnHorario(const TFilaPromocion& f) const {
  if (Venta.NumeroMesaActual > 0) return true;
  return EnVentanaDiaria(f.fVigenciaDesde, f.fVigenciaHasta, m_ahora);
}

bool TMotorPromociones::EstaEnHorarioDeCarga(const TFilaPromocion& f, TFechaHora Momento) const {
  if (Venta.NumeroMesaActual == 0) return true;
  return EnVentanaDiaria(f.fVigenciaDesde, f.fVigenciaHasta, Momento);
}

bool TMotorPromociones::EnBase(const TFilaPromocion& f) const {
  return f.fVigenciaDesde <= m_ahoraISO && f.fVigenciaHasta >= m_ahoraISO && f.bActivo &&
         f.Dias[m_ahora.DiaDeLaSemana() - 1] && !f.Borrada;
}

// --- Clearing and the kind-2 write ------------------------------------------------------------

void TMotorPromociones::LimpiarPromociones() {
  TMemTable& t = Venta.tblRenglones;
  for (t.First(); !t.Eof(); t.Next()) {
    TRengVentas* r = Venta.RenglonDeFila(t);
    if (!r) continue;
    r->LimpiarPromocion();
    r->PromocionCliente = TPromocionTipo0();
  }
}

void TMotorPromociones::AplicarPromocionGlobal(const QString& id, const QString& Descripcion, bool AplicaSobreElPrecio,
                                               const QString& Leyenda, double Porcentaje) {
  if (VersionParametros < 11) return;
  TMemTable& t = Venta.tblRenglones;
  // The lines are collected first: their setters write their own rows and move the table.
  std::vector<TRengVentas*> lineas;
  for (t.First(); !t.Eof(); t.Next())
    if (TRengVentas* r = Venta.RenglonDeFila(t)) lineas.push_back(r);
  for (TRengVentas* r : lineas) {
    m_ultimo = r;
    r->PromocionAplicaSobreElPrecio = AplicaSobreElPrecio;
    r->SetidPromocion(id);
    r->SetDescPromocion(Descripcion);
    r->SetLeyendaTicket(Leyenda);
    r->SetPromotionPorc(Currency::DesdeDouble(Porcentaje));
  }
}

// --- Kinds 1 and 2 --------------------------------------------------------------------------

void TMotorPromociones::AplicarTipo1() {
  for (const TFilaPromocion* pf : DelTipo(1)) {
    const TFilaPromocion& f = *pf;
    if (f.Cond1iTipoRef != 2 || !PasaChequeos(f) || !f.Bonif1rPorcentaje) continue;
    const Currency p = Currency::DesdeDouble(*f.Bonif1rPorcentaje);
    const bool efectivo = !f.Cond1idRef || *f.Cond1idRef == QLatin1String(kIdMedioEfectivo);
    const bool debito = f.Cond1idRef && *f.Cond1idRef == QLatin1String(kIdMedioDebito);
    if (!efectivo && !debito) continue;
    Currency& porcentaje = efectivo ? Venta.PorcentajePromocionEfectivo : Venta.PorcentajePromocionDebito;
    QString& leyenda = efectivo ? Venta.LeyendaPromocionEfectivo : Venta.LeyendaPromocionDebito;
    porcentaje = std::max(porcentaje, p);
    if (p == porcentaje) leyenda = f.sLeyendaTicket;
  }
}

void TMotorPromociones::AplicarTipo2() {
  std::vector<const TFilaPromocion*> seleccion;
  for (const TFilaPromocion* f : DelTipo(2))
    if (f->Cond1rMonto && Currency::DesdeDouble(*f->Cond1rMonto) <= Venta.TotalVenta) seleccion.push_back(f);
  if (seleccion.empty()) return;
  std::stable_sort(seleccion.begin(), seleccion.end(), [](const TFilaPromocion* a, const TFilaPromocion* b) {
    return a->Bonif1rPorcentaje.value_or(-1e300) > b->Bonif1rPorcentaje.value_or(-1e300);
  });
  const TFilaPromocion& f = *seleccion.front();
  if (!PasaChequeos(f) || !f.Bonif1rPorcentaje) return;
  AplicarPromocionGlobal(f.id, f.sDescripcion, m_tieneAplicaSobrePrecio && f.bAplicaSobreElPrecio, f.sLeyendaTicket,
                         *f.Bonif1rPorcentaje);
}

// --- The run ----------------------------------------------------------------------------------

void TMotorPromociones::AplicarPromociones(int Dato) {
  (void)Dato;
  // The busy flag keeps adds out while the run writes the lines; once an accepted payment froze the
  // promotions, nothing runs.
  Venta.AplicandoPromociones = true;
  if (Venta.PromocionesCongeladas) {
    Venta.AplicandoPromociones = false;
    return;
  }
  // The outer layer, on every way out from here.
  struct CierreExterior {
    TMotorPromociones& m;
    ~CierreExterior() {
      TVentaEnCurso& v = m.Venta;
      try {
        if (!v.tblRenglones.IsEmpty() && m.Ganchos.MostrarTotales)
          m.Ganchos.MostrarTotales(QStringLiteral("después de Aplicar Promociones"));
        if (v.NumeroMesaActual == 0) v.BroadcastCustomerDisplay(QStringLiteral("Desde Aplicar Promociones"));
      } catch (...) {
        // A closing step must not replace the failure that brought the run here.
      }
      v.AplicandoPromociones = false;
    }
  } cierre{*this};
  Ejecutar();
}

void TMotorPromociones::Ejecutar() {
  TMemTable& P = Venta.Promociones;
  TMemTable& t = Venta.tblRenglones;
  // Without promotions, lines or customer there is nothing to work out.
  if (!P.Active()) return;
  m_tieneAplicaSobrePrecio = P.FindField(QStringLiteral("bAplicaSobreElPrecio")).has_value();
  ObtenerMejorPromocionTipo0(m_tipo0);
  P.SetFiltered(false);
  if (P.IsEmpty() || t.IsEmpty() || Venta.Clientes.IsEmpty()) return;

  // The lines' views stay frozen until the run is done, and the panel is rebuilt on every way out.
  struct Interior {
    TMotorPromociones& m;
    ~Interior() { m.CierreInterior(); }
  };
  Venta.Vista().InicioActualizacionPromociones();
  t.DisableControls();
  Interior interior{*this};
  m_ahora = AhoraFH();
  m_ahoraISO = FechaAISOUTC(m_ahora);
  m_tieneAplicaSobrePrecio = P.FindField(QStringLiteral("bAplicaSobreElPrecio")).has_value();
  m_tieneMediosPago = P.FindField(QStringLiteral("sMediosPago")).has_value();
  m_tieneSucursal = P.FindField(QStringLiteral("idSucursal")).has_value();
  m_tieneLista = P.FindField(QStringLiteral("iListaDePrecios")).has_value();
  const std::vector<TFilaPromocion>& todas = FilasPromociones();

  LimpiarPromociones();
  // Every line is recomputed after the clearing, so a line that lost its promotion does not keep
  // its old promotion amount in its row (the totals and the kind-2 threshold read the rows).
  for (t.First(); !t.Eof(); t.Next())
    if (TRengVentas* r = Venta.RenglonDeFila(t)) r->Recalcular();
  Venta.CalcularTotales();
  if (Venta.GiftCardAplicada) return;

  // Only the promotions live now: in force, active, for today's weekday, not deleted.
  for (const TFilaPromocion& f : todas)
    if (EnBase(f)) m_filas.push_back(f);
  if (m_filas.empty()) return;
  for (const TFilaPromocion& f : m_filas)
    if (f.iTipo >= 0 && f.iTipo < 10) m_porTipo[f.iTipo].push_back(&f);

  // A kind-5 promotion keeps a copy of the lines as they stood before this run's promotions.
  if (std::any_of(m_filas.begin(), m_filas.end(), [](const TFilaPromocion& f) { return f.iTipo == 5; })) {
    t.First();
    CopiarDataSet(m_copiaRenglones, t, true);
  }

  AplicarTipo1();
  AplicarTipo2();

  // The live lines, once each, for the kinds that work over the whole sale.
  for (t.First(); !t.Eof(); t.Next()) {
    TRengVentas* r = Venta.RenglonDeFila(t);
    if (r && !r->Eliminado() && std::find(m_renglones.begin(), m_renglones.end(), r) == m_renglones.end())
      m_renglones.push_back(r);
  }

  AplicarTipo6Grupos();

  // The rows are collected first: the setters write their own rows and move the table.
  std::vector<TFilaRenglon> porFila;
  for (t.First(); !t.Eof(); t.Next())
    if (TRengVentas* r = Venta.RenglonDeFila(t))
      porFila.push_back({r, Texto(t, "idProducto"), Texto(t, "idFamilia"), Texto(t, "sPromocion"),
                         Currency::DesdeDouble(t.FieldByName(QStringLiteral("rCantidad")).AsFloat())});
  for (const TFilaRenglon& f : porFila) {
    m_ultimo = f.R;
    AplicarTipo3(f, false);
    AplicarTipo4(f);
    AplicarTipo5(f);
    AplicarTipo6Producto(f);
    AplicarTipo3(f, true);
  }

  // Cheapest first; equal prices keep the table's order.
  std::stable_sort(m_renglones.begin(), m_renglones.end(),
                   [](TRengVentas* a, TRengVentas* b) { return CompararRenglonesPorPrecio(*a, *b) < 0; });

  AplicarTipo8();
  AplicarTipo9();

  // The customer promotion waits while an affiliate promotion exists and neither a payment
  // nor the affiliate is known.
  const bool hayPagos = Ganchos.PagosVenta && !Ganchos.PagosVenta().empty();
  if (hayPagos || !Venta.DatosAfiliado().isEmpty() || ContarPromocionesAfiliado() == 0)
    AplicarPromocionTipo0(m_tipo0);
}

void TMotorPromociones::CierreInterior() {
  if (m_productoPorReponer && !m_ultimoProductoEncontrado.isEmpty()) {
    try {
      (void)Venta.Productos.FindKey(QStringLiteral("ixdID"), m_ultimoProductoEncontrado);
    } catch (...) {
    }
  }
  m_productos.clear();
  m_ultimoProductoEncontrado.clear();
  m_productoPorReponer = false;
  try {
    MostrarPromociones();
  } catch (...) {
    // The panel is rebuilt by the next run; the closing goes on.
  }
  Venta.tblRenglones.EnableControls();
  m_filas.clear();
  for (auto& filas : m_porTipo) filas.clear();
  m_renglones.clear();
  m_procesadas.clear();
  m_multiRenglon.clear();
  if (m_copiaRenglones.Active()) m_copiaRenglones.Close();
  m_socios = TSociosCopia();
  m_sociosLeidos = false;
  Venta.Vista().FinActualizacionPromociones();
  if (m_ultimo && !m_ultimo->Eliminado()) {
    try {
      m_ultimo->Refrescar();
    } catch (...) {
    }
  }
  m_ultimo = nullptr;
  Venta.AplicandoPromociones = false;
}

void DeclararGanchosPromociones() {
  // The payment lines are the checkout's: without them the customer promotion never sees a payment,
  // so it cannot tell what part of the sale goes on the current account.
  DeclararGancho(QStringLiteral("GanchosPromociones.PagosVenta"), TNecesidadGancho::Requerido,
                 [] { return static_cast<bool>(GanchosPromocionesPredeterminados().PagosVenta); });
  // Each engine's owner shows its totals: the program-wide default stays empty.
  DeclararGancho(QStringLiteral("GanchosPromociones.MostrarTotales"), TNecesidadGancho::Opcional,
                 [] { return static_cast<bool>(GanchosPromocionesPredeterminados().MostrarTotales); });
}
