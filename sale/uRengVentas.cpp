// The sale line: creation from its row, the plain setters and the removal of its promotion.
#include "sale/uRengVentas.h"

#include "data/globales.h"
#include "platform/memtable.h"
#include "sale/ucolumnasrenglon.h"
#include "sale/urengventas_calculo.h"
#include "sale/uventaencurso.h"
#include "settings/variables_configuracion.h"

#include <cmath>

using namespace calculo_renglon;

Currency ACuatroDecimales(long double valor) {
  return Currency::DesdeDouble(static_cast<double>(valor), TRedondeo::MitadLejosDeCero);
}

TRengVentas::TRengVentas(TVentaEnCurso& Venta, TMemTable& ADataSet, bool AEditarPrecioUnitario, bool AShowDiscount,
                         bool AEditarCantidades, bool APuedeEditar)
    : m_venta(Venta), m_tabla(&ADataSet) {
  m_actualizando = true;
  EditarPrecioUnitario = AEditarPrecioUnitario;
  ShowDiscount = AShowDiscount;
  EditarCantidades = AEditarCantidades;
  PuedeEditar = APuedeEditar;

  TMemTable& t = *m_tabla;
  if (auto c = t.FindField(QStringLiteral("idRenglon"))) idRengVentas = c->AsString();
  m_tipoProducto = LeerTexto(t, QStringLiteral("sTipoProducto"));
  // The loader keeps the number of options there; the line only needs to know whether any.
  if (auto c = t.FindField(QStringLiteral("__TieneOpcionales")); c && !c->IsNull())
    m_cantOpcionalesCache = c->AsInteger() > 0 ? 1 : 0;
  m_quantity = LeerMoneda(t, QStringLiteral("rCantidad"));
  m_price = LeerMoneda(t, QStringLiteral("rPrecioU"));
  PrecioUnitSinPromocion = m_price;
  m_porcIVA = LeerMoneda(t, QStringLiteral("rPorcIVA"));
  m_porcDGR = LeerMoneda(t, QStringLiteral("rPorcDGR"));
  m_stock = LeerMoneda(t, QStringLiteral("rStock"));
  m_nombreOriginal = LeerTexto(t, QStringLiteral("sNombre"));

  // The panel: name, code, edits and which of them the operator may use.
  m_panel.CaptionProducto = m_nombreOriginal;
  m_panel.CodigoProducto = LeerTexto(t, QStringLiteral("sCodProducto"));
  m_panel.TextoNombre = m_nombreOriginal;
  m_panel.NombreEditable = EsServicioODepartamento();
  m_panel.ValorCantidad = m_quantity;
  m_panel.ValorPrecio = m_price;
  m_panel.PrecioVisible = EditarPrecioUnitario;
  m_panel.PrecioHabilitado = EditarPrecioUnitario;
  m_panel.EliminarHabilitado = true;
  m_actualizando = false;
  SetEsFraccionado(true);
  OnChangeData();
}

TRengVentas::~TRengVentas() = default;

bool TRengVentas::EsServicioODepartamento() const {
  const QString tipo = m_tipoProducto.trimmed().toUpper();
  return tipo == QLatin1String("S") || tipo == QLatin1String("U");
}

bool TRengVentas::LocalizarFila() {
  if (!m_tabla || !m_tabla->Active()) return false;
  const int campo = TColumnasRenglon::De(*m_tabla)[TColRenglon::idRenglon];
  if (campo < 0) return false;
  // The table nearly always stands on this line's row already (the line's own last write left it
  // there): a recompute finds it twice, and a search walks the sale's rows each time.
  if (m_tabla->State() == TEstadoDataSet::Navegando) {
    if (m_tabla->RecNo() >= 0 && !m_tabla->Eof()) {
      const QVariant actual = m_tabla->Valor(campo);
      if (!actual.isNull() && actual.toLongLong() == RecordCurrent) {
        m_filaVista = m_tabla->RecNo();
        return true;
      }
    }
    // Otherwise it is nearly always where it was found last (a promotions run walks the table
    // between a line's recomputes): rows are numbered once, so the row there with this number is
    // this line's. Only a row that moved is searched for.
    if (m_filaVista >= 0 && m_filaVista < m_tabla->RecordCount()) {
      const QVariant alli = m_tabla->ValorEnFila(m_filaVista, campo);
      if (!alli.isNull() && alli.toLongLong() == RecordCurrent && m_tabla->MoverA(m_filaVista)) return true;
    }
  }
  if (!m_tabla->Locate(QStringLiteral("idRenglon"), RecordCurrent)) return false;
  m_filaVista = m_tabla->RecNo();
  return true;
}

void TRengVentas::AvisarRefresco() {
  if (!m_nombreComponente.isEmpty() && !m_eliminado) m_venta.Vista().RenglonRefrescado(m_nombreComponente, m_panel);
}

// --- Plain setters ----------------------------------------------------------------------------

void TRengVentas::SetComentario(const QString& valor) {
  if (valor == m_comentario) return;
  m_comentario = valor;
  m_panel.CaptionProducto = m_comentario.isEmpty()
                                ? m_nombreOriginal
                                : m_nombreOriginal + QStringLiteral(" (") + m_comentario + QStringLiteral(")");
  Refrescar();
}

void TRengVentas::SetNombre(const QString& valor) {
  m_panel.CaptionProducto = valor;
  AvisarRefresco();
}

void TRengVentas::SetEsFraccionado(bool valor) {
  m_esFraccionado = valor;
  bool habilitados = true;
  if (!EditarCantidades) habilitados = false;
  else if (valor && UsarBalanza) habilitados = false;
  m_panel.CantidadHabilitada = m_panel.MenosHabilitado = m_panel.MasHabilitado = habilitados;
  m_panel.DecimalesCantidad = valor ? 4 : 0;
  AvisarRefresco();
}

void TRengVentas::SetDiscount(Currency valor) {
  if (m_actualizando) return;
  if (valor > TopDiscount) valor = TopDiscount;
  if (valor == m_discount) return;
  m_discount = valor;
  OnChangeData();
}

void TRengVentas::SetImpuestoInterno(Currency valor) {
  if (m_actualizando || valor == m_impuestoInterno) return;
  m_impuestoInterno = valor;
  OnChangeData();
}

void TRengVentas::SetPrecioSinCoeficiente(Currency valor) {
  if (valor != m_precioSinCoeficiente) m_precioSinCoeficiente = valor;
}

void TRengVentas::SetidPromocion(const QString& valor) {
  // A price-type promotion keeps the promotion that lowered the price.
  if (PromocionAplicaSobreElPrecio || valor == m_idPromocion) return;
  m_idPromocion = valor;
}

void TRengVentas::SetDescPromocion(const QString& valor) {
  if (m_actualizando) return;
  const QString nuevo = valor;  // the value may be the previous text itself
  m_panel.HintPromocion = nuevo;
  if (nuevo == m_descPromocion) return;
  m_descPromocionAnterior = m_descPromocion;
  m_descPromocion = nuevo;
}

void TRengVentas::SetLeyendaTicket(const QString& valor) {
  if (m_actualizando || valor == m_leyendaTicket) return;
  const QString nuevo = valor;
  m_leyendaTicketAnterior = m_leyendaTicket;
  m_leyendaTicket = nuevo;
}

void TRengVentas::SetrPorcDGR(Currency valor) {
  // Written into this line's own row (never into whatever row the table stands on), then read
  // back; a line without a row keeps the value itself.
  if (!LocalizarFila()) {
    m_porcDGR = valor;
    return;
  }
  try {
    m_tabla->Edit();
    EscribirSiExiste(*m_tabla, QStringLiteral("rPorcDGR"), valor.ADouble());
    m_porcDGR = LeerMoneda(*m_tabla, QStringLiteral("rPorcDGR"));
    m_tabla->Post();
  } catch (const std::exception& e) {
    if (m_tabla->State() != TEstadoDataSet::Navegando) m_tabla->Cancel();
    EscribirLogError(QStringLiteral("TRengVentas.rPorcDGR: ") + MensajeDe(e));
    m_porcDGR = valor;
  }
}

void TRengVentas::LimpiarPromocion() {
  if (PromocionAplicaSobreElPrecio) {
    m_price = PrecioUnitSinPromocion;
    m_panel.ValorPrecio = m_price;
  }
  PromocionAplicaSobreElPrecio = false;
  m_idPromocion.clear();
  m_promotionPorc = Currency();
  m_promotionValue = Currency();
  m_descPromocion.clear();
  m_leyendaTicket.clear();
  PromocionAnteriorAlCliente = {};
}
