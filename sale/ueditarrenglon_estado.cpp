// The line editor's rules without widgets: sections, typing, display, quick actions, the +/-
// buttons, the discount kind and the money format. The option groups and the add-on rows are in
// ueditarrenglon_grupos.cpp.
#include "sale/ueditarrenglon_estado.h"

#include "data/globales_textos.h"
#include "settings/variables_configuracion.h"

#include <QLocale>
#include <cmath>

namespace {
QString ConSeparador(QString texto) { return texto.replace(QLatin1Char('.'), SeparadorDecimal()); }

// "0.####" / "0.##": at most N decimals, no trailing zeros, the locale's decimal separator.
QString FormatoHasta(double valor, int decimales) {
  // Writes all the decimals and then trims: with four, 2.5 goes from "2.5000" to "2.5", and 3 from
  // "3.0000" through "3." to "3".
  QString t = QString::number(static_cast<double>(RedondearDecimales(decimales, valor)), 'f', decimales);
  // Without a point the zeros belong to the whole part; trimming them would turn 100 into 1.
  if (t.contains(QLatin1Char('.'))) {
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  }
  // A negative zero can be written as "-0.00" and trimmed to "-0"; the sign is dropped.
  if (t == QLatin1String("-0")) t = QStringLiteral("0");
  // The locale's separator goes in last because the trimming above looks for a point.
  return ConSeparador(t);
}

QString Entero(double valor) { return QString::number(static_cast<qint64>(RedondearDecimales(0, valor))); }

bool EsSeparador(QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(','); }
}  // namespace

// Splits the rounded number into sign, whole part and decimals, groups the whole part and joins
// them again. The sign is set apart so that it does not count as a digit when grouping.
QString FormatearMonedaEditor(double Valor, int Decimales) {
  // A negative number of decimals is taken as none.
  const int d = std::max(0, Decimales);
  const QString plano = QString::number(static_cast<double>(RedondearDecimales(d, Valor)), 'f', d);
  const bool negativo = plano.startsWith(QLatin1Char('-'));
  QString entero = plano.mid(negativo ? 1 : 0).section(QLatin1Char('.'), 0, 0);
  const QString fraccion = plano.section(QLatin1Char('.'), 1, 1);
  if (entero.size() >= 4) {
    const QChar miles = SeparadorAgrupamiento();
    // Goes from right to left so that an insertion does not shift the places still to come:
    // 1234567 gets separators at 4 and then at 1. Stopping above 0 avoids a leading separator in
    // 123456.
    for (int i = entero.size() - 3; i > 0; i -= 3) entero.insert(i, miles);
  }
  QString texto = (negativo ? QStringLiteral("-") : QString()) + entero;
  if (d > 0) texto += SeparadorDecimal() + fraccion;
  return texto;
}

// Comma and point both count as the decimal mark, so "1,5" gives 1.5. Empty text, a lone minus
// sign or anything else that is not a finite number gives 0, which lets half-typed text be applied
// on every key.
double ValorTextoEditor(const QString& Texto) {
  QString t = Texto.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = QLocale::c().toDouble(t, &ok);
  return ok && std::isfinite(v) ? v : 0;
}

QString TEstadoEditarRenglon::Moneda(double Valor) { return FormatearMonedaEditor(Valor, iCantidadDecimales); }

QString TEstadoEditarRenglon::CaptionSeccion(TSeccionRenglon Seccion) {
  switch (Seccion) {
    case TSeccionRenglon::srCantidad: return QStringLiteral("Cantidad");
    case TSeccionRenglon::srPrecio: return QStringLiteral("Precio");
    case TSeccionRenglon::srDescuento: return QStringLiteral("Descuento %");
    case TSeccionRenglon::srComentario: return QStringLiteral("Comentario");
    case TSeccionRenglon::srOpcionales: return QStringLiteral("Opcionales");
    case TSeccionRenglon::srAdicionales: return QStringLiteral("Adicionales");
  }
  return {};
}

// --- Sections -----------------------------------------------------------------------------------

void TEstadoEditarRenglon::CambiarSeccion(TSeccionRenglon Seccion) {
  // Nothing typed is lost here: AplicarTexto has already stored the value after each key, and only
  // the text being typed is dropped.
  m_seccion = Seccion;
  m_texto.clear();
  m_escribiendo = false;
}

TPartesSeccion TEstadoEditarRenglon::Partes() const {
  TPartesSeccion p;
  switch (m_seccion) {
    case TSeccionRenglon::srCantidad:
      p.Teclado = true;
      p.AccionesRapidas = p.MasMenos = PermiteEditarCantidad;
      break;
    case TSeccionRenglon::srPrecio:
      p.Teclado = true;
      // MasMenos is not turned on here because Mas and Menos change nothing but the quantity and
      // the discount.
      p.AccionesRapidas = PermiteEditarPrecio;
      break;
    case TSeccionRenglon::srDescuento: p.Teclado = p.AccionesRapidas = p.MasMenos = p.TipoDescuento = true; break;
    case TSeccionRenglon::srComentario: p.Comentario = true; break;
    case TSeccionRenglon::srOpcionales:
      p.FilasOpcionales = true;
      p.PanelTitulo = false;
      break;
    case TSeccionRenglon::srAdicionales:
      p.FilasAdicionales = true;
      p.PanelTitulo = false;
      break;
  }
  return p;
}

TDisplayEditor TEstadoEditarRenglon::Display() const {
  TDisplayEditor d;
  // The typed text is shown as it stands, so a separator just typed remains visible although the
  // number has not changed yet. Once the text is erased, the stored value is shown instead.
  const bool tecleado = m_escribiendo && !m_texto.isEmpty();
  switch (m_seccion) {
    case TSeccionRenglon::srCantidad:
      d.Titulo = QStringLiteral("Cantidad");
      d.ValorGrandeVisible = true;
      d.ValorGrande = tecleado ? m_texto : CantidadConDecimales ? FormatoHasta(Cantidad, 4) : Entero(Cantidad);
      break;
    case TSeccionRenglon::srPrecio:
      d.Titulo = QStringLiteral("Precio Unitario");
      d.ValorGrandeVisible = true;
      d.ValorGrande = QStringLiteral("$ ") + (tecleado ? m_texto : Moneda(Precio));
      d.InfoAdicional = QStringLiteral("Precio original: $") + Moneda(PrecioOriginal);
      d.InfoAdicionalVisible = true;
      break;
    case TSeccionRenglon::srDescuento:
      d.ValorGrandeVisible = true;
      if (TipoDescuento == 0) {
        d.Titulo = QStringLiteral("Descuento %");
        d.ValorGrande = (tecleado ? m_texto : FormatoHasta(PorcentajeDescuento, 2)) + QStringLiteral("%");
        // The hint appears only for a limit that really restricts, above 0 and below 100.
        if (DescuentoMaximo > 0 && DescuentoMaximo < 100) {
          d.InfoAdicional = QStringLiteral("Máximo permitido: ") + Entero(DescuentoMaximo) + QStringLiteral("%");
          d.InfoAdicionalVisible = true;
        }
      } else {
        d.Titulo = QStringLiteral("Descuento $");
        // The discount is stored as a percentage in both kinds; the amount is worked out for
        // display, so 10% of a subtotal of 200 shows as 20.
        d.ValorGrande = QStringLiteral("$ ") + (tecleado ? m_texto : Moneda(Subtotal() * PorcentajeDescuento / 100));
        d.InfoAdicional = QStringLiteral("Equivale a: ") + FormatoHasta(PorcentajeDescuento, 2) + QStringLiteral("%");
        d.InfoAdicionalVisible = true;
      }
      break;
    case TSeccionRenglon::srComentario: d.Titulo = QStringLiteral("Comentario / Instrucciones"); break;
    case TSeccionRenglon::srOpcionales: d.Titulo = QStringLiteral("Opcionales Disponibles"); break;
    case TSeccionRenglon::srAdicionales: d.Titulo = QStringLiteral("Adicionales Disponibles"); break;
  }
  return d;
}

TAccionesRapidas TEstadoEditarRenglon::AccionesRapidas() const {
  TAccionesRapidas a;
  a.Visible = Partes().AccionesRapidas;
  // Tags carry the value times 100 and AccionRapida divides by 100 again: 25 travels as 2500 and
  // -10% as -1000.
  const auto poner = [&a](std::initializer_list<std::pair<const char*, int>> botones) {
    for (const auto& [caption, valor] : botones) a.Botones.push_back({QString::fromUtf8(caption), valor * 100, true});
  };
  switch (m_seccion) {
    case TSeccionRenglon::srCantidad:
      a.Etiqueta = QStringLiteral("Acciones Rápidas");
      poner({{"1", 1}, {"5", 5}, {"10", 10}, {"25", 25}, {"50", 50}, {"100", 100}});
      break;
    case TSeccionRenglon::srPrecio:
      a.Etiqueta = QStringLiteral("Precios Sugeridos");
      poner({{"-10%", -10}, {"-5%", -5}, {"Original", 0}, {"+5%", 5}, {"+10%", 10}, {"+15%", 15}});
      break;
    case TSeccionRenglon::srDescuento:
      a.Etiqueta = Tope() < 100 ? QStringLiteral("Descuentos Rápidos (máx ") + Entero(Tope()) + QStringLiteral("%)")
                                : QStringLiteral("Descuentos Rápidos");
      poner({{"5%", 5}, {"10%", 10}, {"15%", 15}, {"20%", 20}, {"25%", 25}, {"50%", 50}});
      // The tag is turned back into a percentage to compare it: with a limit of 20, the 25% and
      // 50% buttons are disabled.
      for (TAccionRapida& b : a.Botones) b.Habilitado = b.Tag / 100.0 <= Tope();
      break;
    default: a.Visible = false; break;
  }
  return a;
}

// --- Typing ---------------------------------------------------------------------------------------

bool TEstadoEditarRenglon::SeccionDeTeclado() const {
  return m_seccion == TSeccionRenglon::srCantidad || m_seccion == TSeccionRenglon::srPrecio ||
         m_seccion == TSeccionRenglon::srDescuento;
}

void TEstadoEditarRenglon::Digito(QChar Tecla) {
  if (!SeccionDeTeclado() || !Tecla.isDigit()) return;
  // The first key starts a new number instead of adding to the one shown: with 12 on display,
  // pressing 5 gives 5, not 125.
  if (!m_escribiendo) {
    m_texto.clear();
    m_escribiendo = true;
  }
  // The sign and the separator count towards the twelve characters; further digits are ignored.
  if (m_texto.size() >= 12) return;
  // A lone zero (after a minus sign too) is replaced by the next digit and never doubled.
  const QString cuerpo = m_texto.startsWith(QLatin1Char('-')) ? m_texto.mid(1) : m_texto;
  if (cuerpo == QLatin1String("0")) m_texto.chop(1);
  m_texto += Tecla;
  AplicarTexto();
}

void TEstadoEditarRenglon::PuntoDecimal() {
  if (!SeccionDeTeclado()) return;
  // A quantity without decimals takes no separator, so its text stays a whole number.
  if (m_seccion == TSeccionRenglon::srCantidad && !CantidadConDecimales) return;
  // Starting with the separator gives a leading zero, so the text reads as zero and a decimal
  // mark.
  if (!m_escribiendo) {
    m_texto = QStringLiteral("0");
    m_escribiendo = true;
  }
  // Looks for both marks because the one added below depends on the locale; a second one is
  // ignored.
  if (m_texto.contains(QLatin1Char('.')) || m_texto.contains(QLatin1Char(','))) return;
  if (m_texto.isEmpty()) m_texto = QStringLiteral("0");
  m_texto += SeparadorDecimal();
  AplicarTexto();
}

void TEstadoEditarRenglon::Retroceso() {
  if (!SeccionDeTeclado()) return;
  // When nothing is being typed, the first backspace clears the whole value rather than its last
  // digit: a quantity of 12 becomes 0.
  if (!m_escribiendo) {
    m_texto.clear();
    m_escribiendo = true;
  } else if (!m_texto.isEmpty()) {
    m_texto.chop(1);
  }
  AplicarTexto();
}

void TEstadoEditarRenglon::AlternarSigno() {
  if (m_seccion != TSeccionRenglon::srDescuento) return;
  // The first press leaves a lone minus sign, which reads as 0, so the discount is 0 until a digit
  // follows. Pressing again removes the sign.
  if (!m_escribiendo) {
    m_texto.clear();
    m_escribiendo = true;
  }
  if (m_texto.startsWith(QLatin1Char('-'))) m_texto.remove(0, 1);
  else m_texto.prepend(QLatin1Char('-'));
  AplicarTexto();
}

// The result tells whether the character is one the editor knows, not whether it changed
// something: a digit returns true even in the comment section, where Digito ignores it.
bool TEstadoEditarRenglon::Tecla(QChar Caracter) {
  if (Caracter.isDigit()) Digito(Caracter);
  else if (EsSeparador(Caracter)) PuntoDecimal();
  else if (Caracter == QLatin1Char('\b')) Retroceso();
  else if (Caracter == QLatin1Char('-')) AlternarSigno();
  else return false;
  return true;
}

// Runs after each accepted key, so the stored value follows the text without a confirming step.
// Quantity and price stop at 0; a discount may be negative and is bounded only from above.
void TEstadoEditarRenglon::AplicarTexto() {
  const double v = ValorTextoEditor(m_texto);
  switch (m_seccion) {
    case TSeccionRenglon::srCantidad: Cantidad = std::max(0.0, v); break;
    case TSeccionRenglon::srPrecio: Precio = std::max(0.0, v); break;
    case TSeccionRenglon::srDescuento: {
      double porcentaje = v;
      // An amount becomes its share of the subtotal: 30 on 200 is 15%. A subtotal of zero gives 0
      // and avoids the division.
      if (TipoDescuento == 1) porcentaje = Subtotal() == 0 ? 0 : v * 100 / Subtotal();
      // With a limit of 20%, typing 35 stores 20 and rewrites the text as "20"; for an amount on a
      // subtotal of 200, the text becomes "40".
      if (porcentaje > Tope()) {
        porcentaje = Tope();
        // The display shows the value in force, and typing goes on from it.
        m_texto = TipoDescuento == 0 ? FormatoHasta(porcentaje, 2) : FormatoHasta(Subtotal() * porcentaje / 100, 2);
      }
      PorcentajeDescuento = porcentaje;
      break;
    }
    default: break;
  }
}

// --- Buttons --------------------------------------------------------------------------------------

void TEstadoEditarRenglon::AccionRapida(int Tag) {
  const double valor = Tag / 100.0;
  m_texto.clear();
  m_escribiendo = false;
  switch (m_seccion) {
    case TSeccionRenglon::srCantidad:
      if (PermiteEditarCantidad) Cantidad = valor;
      break;
    case TSeccionRenglon::srPrecio:
      // Works from the original price and not from the current one, so presses do not add up: with
      // an original of 200, +10% pressed twice still gives 220. Tag 0 restores the original
      // exactly.
      if (PermiteEditarPrecio) Precio = Tag == 0 ? PrecioOriginal : PrecioOriginal * (1 + valor / 100);
      break;
    case TSeccionRenglon::srDescuento: PorcentajeDescuento = std::min(valor, Tope()); break;
    default: break;
  }
}

void TEstadoEditarRenglon::Mas() {
  m_texto.clear();
  m_escribiendo = false;
  if (m_seccion == TSeccionRenglon::srCantidad) {
    if (PermiteEditarCantidad) Cantidad += 1;
  } else if (m_seccion == TSeccionRenglon::srDescuento) {
    // The last step is cut short at the limit: 18 with a limit of 20 goes to 20, not 23. The test
    // before it leaves a discount already above the limit unchanged instead of lowering it.
    if (PorcentajeDescuento < Tope()) PorcentajeDescuento = std::min(PorcentajeDescuento + 5, Tope());
  }
}

void TEstadoEditarRenglon::Menos() {
  m_texto.clear();
  m_escribiendo = false;
  if (m_seccion == TSeccionRenglon::srCantidad) {
    // The button does not act at 1 or below, so it cannot bring the quantity to zero: 2 becomes 1
    // and 1 stays.
    if (PermiteEditarCantidad && Cantidad > 1) Cantidad -= 1;
  } else if (m_seccion == TSeccionRenglon::srDescuento) {
    // Steps below zero as well, so 0 becomes -5, in line with the negative discounts that
    // AlternarSigno lets the operator type.
    PorcentajeDescuento -= 5;
  }
}

void TEstadoEditarRenglon::CambiarTipoDescuento(int Tipo) {
  // Choosing the kind already in use must not discard a number being typed.
  if (Tipo == TipoDescuento) return;
  // Only the unit shown and typed changes; PorcentajeDescuento stays, so 10% on a subtotal of 200
  // is then shown as an amount of 20.
  TipoDescuento = Tipo;
  m_texto.clear();
  m_escribiendo = false;
}

// The separator goes in only after existing text: an empty memo takes the new text alone, and "sin
// sal" with "bien cocido" gives "sin sal, bien cocido".
QString TEstadoEditarRenglon::AnexarComentario(const QString& Memo, const QString& Texto) {
  return Memo.isEmpty() ? Texto : Memo + QStringLiteral(", ") + Texto;
}
