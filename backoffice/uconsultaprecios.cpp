// The price check's search over the in-memory product table and the text of its answer.
#include "backoffice/uconsultaprecios.h"

#include "data/currency.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_busqueda.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"

#include <cmath>
#include <optional>

namespace {

// "," or "." as the decimal separator, never the process locale.
std::optional<double> LeerNumero(QString t) {
  t = t.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Holds the table's bound controls back for as long as it lives.
class TControlesRetenidos {
public:
  explicit TControlesRetenidos(TMemTable& t) : m_t(t) { m_t.DisableControls(); }
  ~TControlesRetenidos() { m_t.EnableControls(); }
  TControlesRetenidos(const TControlesRetenidos&) = delete;
  TControlesRetenidos& operator=(const TControlesRetenidos&) = delete;

private:
  TMemTable& m_t;
};

// An exact, case-sensitive lookup; a column the table lacks (Productos has no sCodigo in every
// version of the model) is simply no match.
bool Ubicar(TMemTable& t, const QString& columna, const QString& valor) {
  try {
    return t.Locate(columna, valor);
  } catch (const std::exception&) {
    return false;
  }
}

// The price of a column as the operator reads it; empty when the table lacks the column.
std::optional<QString> PrecioFormateado(TMemTable& t, const QString& columna) {
  const std::optional<TCampo> campo = t.FindField(columna);
  if (!campo) return std::nullopt;
  return AgregarSimboloMoneda(FormatearImporte(campo->AsFloat()));
}

QString ColumnaDeLista(int n) {
  return n <= 1 ? QStringLiteral("rPrecioU") : QStringLiteral("rPrecioU") + QString::number(n);
}

}  // namespace

QString CodigoConsultaDePrecio(const QString& Texto) {
  const qsizetype pos = Texto.indexOf(QLatin1Char('*'));
  if (pos < 0) return Texto;
  QString antes = Texto.left(pos);
  if (!sSimboloMoneda.isEmpty()) antes.remove(sSimboloMoneda);
  const std::optional<double> numero = LeerNumero(antes);
  if ((numero && *numero != 0) || antes == QLatin1String("-")) return Texto.mid(pos + 1).left(99).trimmed();
  return Texto;
}

void TConsultaDePrecios::Buscar(const QString& Texto) {
  if (!Productos || !Productos->Active()) return;
  TMemTable& P = *Productos;
  TControlesRetenidos retenidos(P);
  try {
    if (!EsperarDataSetListo(P)) return;
    QString codigo;
    if (OrdenPorNumeral) {
      const bool porCodigo = Texto.contains(QLatin1Char('#'));
      const QString orden = porCodigo ? QStringLiteral("sCodProducto") : QStringLiteral("sNombre");
      if (orden != m_orden) {
        P.SortOn(orden);
        m_orden = orden;
      }
      codigo = porCodigo ? QString(Texto).replace(QLatin1Char('#'), QLatin1Char('*')) : CodigoConsultaDePrecio(Texto);
    } else {
      codigo = CodigoConsultaDePrecio(Texto);
    }
    bool ubicado = false;
    // Blanks alone ask for nothing: like an empty field they show the whole table again.
    if (!codigo.trimmed().isEmpty()) {
      // A scale label is looked up by the product code it carries; its weight or amount is not shown.
      Currency cantidad, importe;
      QString decodificado;
      DecodificarCodigoPesable(codigo, decodificado, cantidad, importe);
      codigo = decodificado;
      P.SetFiltered(false);
      P.SetFilter(QString());
      if (EsCodigoEANValido(codigo) && !P.IsEmpty())
        ubicado = Ubicar(P, QStringLiteral("sEan"), codigo) || Ubicar(P, QStringLiteral("sEan2"), codigo);
      if (!ubicado && !P.IsEmpty()) ubicado = Ubicar(P, QStringLiteral("sCodigo"), codigo);
      if (!ubicado) {
        const QString busqueda = ArmarFiltroBusquedaProductos(codigo);
        P.SetFilterCaseInsensitive(true);
        P.SetFilter(busqueda.trimmed().isEmpty() ? QStringLiteral("sTipoProducto <> 'I'")
                                                 : busqueda + QStringLiteral(" AND sTipoProducto <> 'I'"));
        P.SetFiltered(true);
        P.First();
      }
    } else {
      P.SetFiltered(false);
    }
    // Among the rows left, the product whose own code is the one typed wins over the first.
    if (!ubicado && !P.IsEmpty()) (void)Ubicar(P, QStringLiteral("sCodProducto"), codigo);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Consulta de precios: ") + MensajeDe(e));
  }
}

QString TConsultaDePrecios::Resultado(const QString& Texto) const {
  if (!Productos || !Productos->Active() || Productos->IsEmpty() || Texto.trimmed().isEmpty())
    return rsProductoNoEncontrado;
  TMemTable& P = *Productos;
  try {
    QString texto = P.FieldByName(QStringLiteral("sNombre")).AsString();
    if (const std::optional<QString> precio = PrecioFormateado(P, ColumnaPrecioPredeterminada()))
      texto += QLatin1Char(' ') + *precio;
    const int listas = std::max(1, iCantidadListasDePrecios);
    for (int n = 1; n <= listas; ++n) {
      const std::optional<QString> precio = PrecioFormateado(P, ColumnaDeLista(n));
      if (!precio) continue;
      texto += QStringLiteral("\r\nLista ") + QString::number(n) + QLatin1Char(' ') + *precio;
    }
    return texto;
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Consulta de precios: ") + MensajeDe(e));
    return rsProductoNoEncontrado;
  }
}

QString TConsultaDePrecios::Consultar(const QString& Texto) {
  Buscar(Texto);
  return Resultado(Texto);
}
