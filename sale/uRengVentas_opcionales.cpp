// Options and add-ons of a sale line: the option item, the options check with its cache, the
// membership tests, and the nested rows of add-on lines in the line's panel.
#include "sale/uRengVentas.h"

#include "data/globales.h"
#include "data/globales_textos.h"
#include "sale/uventaencurso.h"

#include <cmath>

// --- TProductoOpcional --------------------------------------------------------------------------

TProductoOpcional::TProductoOpcional(const QString& ANombre, const QString& Aid, const QString& AidProductoExtendido,
                                     double ACantidad, const QString& ATipo, const QString& AReferencia,
                                     const QString& AFamilia, const QString& AAgruparPor, int AOrden, int AOrden2)
    : Nombre(ANombre),
      id(Aid),
      idProductoExtendido(AidProductoExtendido),
      Tipo(ATipo),
      Referencia(AReferencia),
      Familia(AFamilia),
      AgruparPor(AAgruparPor),
      Orden(AOrden),
      Orden2(AOrden2),
      m_cantidad(ACantidad) {}

// The write is dropped silently when CantidadEditable is false. The constructor fills m_cantidad
// directly, so a fixed option still starts with the quantity it was given.
void TProductoOpcional::SetCantidad(double valor) {
  if (CantidadEditable && valor != m_cantidad) m_cantidad = valor;
}

void TProductoOpcional::SetSeleccionado(bool valor) {
  if (valor != m_seleccionado) m_seleccionado = valor;
}

void TProductoOpcional::SetGrupo(TGrupoOpcional* valor) {
  if (valor != m_grupo) m_grupo = valor;
}

// --- The line's side ----------------------------------------------------------------------------

bool TRengVentas::TieneOpcionales() {
  const bool departamento = m_tipoProducto.trimmed().toUpper() == QLatin1String("U");
  // The cache has three states: -1 not asked yet, 0 no options, 1 at least one. A count of 7 is
  // kept as 1, and later calls skip the query.
  if (m_cantOpcionalesCache == -1) {
    try {
      const qint64 cantidad = ObtenerValorTablaIntDesdeFS(
          QStringLiteral("Count(idProductoExtendido)"), QStringLiteral("Productosextendido"),
          QStringLiteral("bActivo='T' AND DeletedOn IS NULL AND idProductoExtendido = ") + QuotedStr(idProducto));
      m_cantOpcionalesCache = cantidad > 0 ? 1 : 0;
    } catch (const std::exception& e) {
      // Unknown stays unknown: the next check asks again.
      EscribirLogError(QStringLiteral("TRengVentas.TieneOpcionales: ") + MensajeDe(e));
    }
  }
  // After a failed query the cache is still -1, so this call answers false and hides the options.
  // The department test stays out of the cache because it follows the line's current type.
  const bool tiene = m_cantOpcionalesCache == 1 && !departamento;
  if (m_panel.OpcionesVisible != tiene) {
    m_panel.OpcionesVisible = tiene;
    AvisarRefresco();
  }
  return tiene;
}

namespace {
// Compares the id exactly and skips null entries. An item marked bEliminar still counts as present
// here, although the strip's text leaves it out.
bool Contiene(const TListaOpcionales& lista, const QString& clave) {
  for (const auto& item : lista)
    if (item && item->id == clave) return true;
  return false;
}

// A whole quantity without decimals; otherwise two, with the operator's decimal separator.
QString TextoCantidadAnidada(Currency cantidad) {
  // Bruto holds the amount times kEscala, four decimals: 3 is 30000, divides evenly and reads "3";
  // 0.25 is 2500 and goes on to the two-decimal text.
  if (cantidad.Bruto() % Currency::kEscala == 0) return QString::number(cantidad.Bruto() / Currency::kEscala);
  QString texto = cantidad.Redondear(2).ATexto(2);
  return texto.replace(QLatin1Char('.'), SeparadorDecimal());
}
}  // namespace

bool TRengVentas::ExisteOpcional(const QString& Clave) const { return Contiene(Opcionales, Clave); }

bool TRengVentas::ExisteAdicional(const QString& Clave) const { return Contiene(Adicionales, Clave); }

// Adds a display row only: Adicionales and the line's own amounts are untouched, and Importe is
// shown as passed, not multiplied by Cantidad.
void TRengVentas::AgregarAdicionalAnidado(const QString& Nombre, Currency Cantidad, Currency Importe) {
  m_panel.ContenedorAnidadosVisible = true;
  TFilaAdicionalAnidado fila;
  fila.Nombre = Nombre;
  fila.TextoCantidad = TextoCantidadAnidada(Cantidad);
  fila.TextoImporte = FormatearCurrency(Importe);
  m_panel.Anidados.push_back(fila);
  AvisarRefresco();
}

void TRengVentas::LimpiarAdicionales() {
  // Read before the clearing below, which would otherwise make it false every time; an already
  // empty panel then asks for no refresh.
  const bool habia = !m_panel.Anidados.empty() || m_panel.ContenedorAnidadosVisible;
  while (!m_panel.Anidados.empty()) m_panel.Anidados.pop_back();
  m_panel.ContenedorAnidadosVisible = false;
  if (habia) AvisarRefresco();
}

void TRengVentas::OcultarPanel() {
  m_panel.Visible = false;
  // The view finds the line by its component name, so a line without one is only marked hidden.
  if (!m_nombreComponente.isEmpty()) m_venta.Vista().RenglonOcultado(m_nombreComponente);
}
