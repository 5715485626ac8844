/*
 * Keeps the number field's text and the values behind it in step. A mode change writes the mode's
 * value into the text; the keypad methods build TextoIngresado and hand it to CampoCambiado, which
 * turns it back into the active mode's value, and text from a physical keyboard enters there
 * directly. Escribiendo tells whether the next key continues the typed text or starts a new one.
 * The quick amounts and the strict accept read their numbers through the same LeerNumero.
 */
#include "sale/uinputnumber_estado.h"

#include "data/globales_textos.h"
#include "platform/json.h"

#include <cmath>

namespace {

// Compared with the length of the typed text, so the decimal separator uses up one of the twelve
// places.
constexpr int kMaximoDigitos = 12;

// The text written with that many decimals and the decimal separator, no grouping.
QString ConDecimales(double Valor, int Decimales) {
  QString t = QString::number(Valor, 'f', Decimales);
  return t.replace(QLatin1Char('.'), SeparadorDecimal());
}

// Counts the characters after the format's point: "0.00" has size 4 and its point at 1, so 4 - 1 -
// 1 = 2. A format without a point gives 0.
int DecimalesEmpresa() {
  const QString f = FormatoDecimal();
  const int punto = f.indexOf(QLatin1Char('.'));
  return punto < 0 ? 0 : static_cast<int>(f.size()) - punto - 1;
}

// The field's text as a number: the decimal separator (or '.') as the point, nothing else
// admitted but a leading sign.
std::optional<double> LeerNumero(const QString& Texto) {
  QString t = Texto.trimmed();
  t.replace(SeparadorDecimal(), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

QString CaptionModoInputNumber(TModoInputNumber Modo) {
  switch (Modo) {
    case TModoInputNumber::Cantidad: return QStringLiteral("Cantidad");
    case TModoInputNumber::Precio: return QStringLiteral("Precio");
    case TModoInputNumber::Descuento: return QStringLiteral("Descuento %");
    case TModoInputNumber::DescuentoMonto: return QStringLiteral("Descuento $");
    case TModoInputNumber::Subtotal: return QStringLiteral("SubTotal");
    case TModoInputNumber::Ninguno: break;
  }
  return {};
}

std::optional<QChar> FiltrarTeclaInputNumber(const QString& Texto, QChar Tecla, bool SinDecimales) {
  const QChar sep = SeparadorDecimal();
  if (Tecla == QLatin1Char('.') || Tecla == QLatin1Char(',')) {
    // Tested before SinDecimales, so the key gives a 0 even where decimals are refused; where they
    // are allowed, a second press adds the separator.
    if (Texto.isEmpty()) return QLatin1Char('0');
    if (SinDecimales || Texto.contains(sep)) return std::nullopt;
    return sep;
  }
  if (Tecla == QLatin1Char('-')) return Texto.contains(QLatin1Char('-')) ? std::nullopt : std::optional<QChar>(Tecla);
  if (Tecla.isDigit() || Tecla == QLatin1Char('\b') || Tecla == QLatin1Char('\r') || Tecla == sep) return Tecla;
  return std::nullopt;
}

void CaptionsMontosRapidos(const QString& Billetes, QString (&Captions)[4]) {
  if (Billetes.trimmed().isEmpty()) return;
  rapidjson::Document d;
  const QByteArray utf8 = Billetes.toUtf8();
  d.Parse(utf8.constData(), static_cast<size_t>(utf8.size()));
  if (d.HasParseError() || !d.IsArray()) return;
  int i = 0;
  for (const auto& v : d.GetArray()) {
    if (i >= 4) break;
    // Captions already replaced stay so: [100, "x", 500] changes the first one alone.
    if (!v.IsNumber()) return;
    Captions[i++] = QString::number(static_cast<long long>(std::llround(v.GetDouble())));
  }
}

QString SumarMontoRapidoInputNumber(const QString& Texto, const QString& Caption) {
  const double actual = LeerNumero(Texto).value_or(0);
  const double monto = LeerNumero(Caption).value_or(0);
  return ConDecimales(actual + monto, 2);
}

QString ValidarInputNumberDecimal(const QString& Texto, double* Valor) {
  const std::optional<double> v = LeerNumero(Texto);
  if (!v) return QStringLiteral("Error: Número no valido.");
  if (*v == 0) return QStringLiteral("Error: El número no puede ser cero.");
  // Written only on success, so a refused text leaves the caller's value as it was.
  if (Valor) *Valor = *v;
  return {};
}

// --- TEstadoInputNumber ---

TModoInputNumber TEstadoInputNumber::ModoInicial() const {
  // Has to come before the quantity, which otherwise wins when both buttons show.
  if (VisiblePrecio && PreferirPrecio) return TModoInputNumber::Precio;
  if (VisibleCantidad) return TModoInputNumber::Cantidad;
  if (VisiblePrecio) return TModoInputNumber::Precio;
  if (VisibleDescuento) return TModoInputNumber::Descuento;
  return TModoInputNumber::Ninguno;
}

Currency TEstadoInputNumber::Subtotal() const { return Precio.Multiplicar(Cantidad); }

bool TEstadoInputNumber::CampoHabilitado() const {
  switch (m_modo) {
    case TModoInputNumber::Cantidad: return PermiteEditarCantidad;
    case TModoInputNumber::Precio: return PermiteEditarPrecio;
    case TModoInputNumber::Subtotal: return PermiteEditarCantidad && PermiteEditarPrecio;
    default: return true;
  }
}

// Writes m_texto without passing through CampoCambiado, so decimals rounded off for display do not
// alter the stored value: a quantity of 0.33333 shows at most four decimals and stays 0.33333.
void TEstadoInputNumber::CambiarModo(TModoInputNumber Modo) {
  Escribiendo = false;
  m_modo = Modo;
  switch (Modo) {
    case TModoInputNumber::Cantidad: m_texto = ConDecimales(Cantidad, CantidadConDecimales ? 4 : 0); break;
    case TModoInputNumber::Precio: m_texto = ConDecimales(Precio.ADouble(), DecimalesEmpresa()); break;
    case TModoInputNumber::Descuento: m_texto = ConDecimales(PorcentajeDescuento.ADouble(), 2); break;
    case TModoInputNumber::DescuentoMonto: m_texto = ConDecimales(MontoDescuento.ADouble(), 2); break;
    case TModoInputNumber::Subtotal: m_texto = ConDecimales(Subtotal().ADouble(), DecimalesEmpresa()); break;
    case TModoInputNumber::Ninguno: break;
  }
}

void TEstadoInputNumber::MostrarTecleado() {
  m_texto = TextoIngresado;
  (void)CampoCambiado(m_texto, true);
}

void TEstadoInputNumber::Digito(QChar Tecla) {
  if (!Tecla.isDigit()) return;
  if (!Escribiendo) {
    TextoIngresado.clear();
    Escribiendo = true;
  }
  if (TextoIngresado.size() < kMaximoDigitos) {
    // A lone 0 is replaced, so 0 and then 5 give "5", while a 0 already followed by the separator
    // is kept.
    if (TextoIngresado == QLatin1String("0")) TextoIngresado = Tecla;
    else TextoIngresado += Tecla;
  }
  MostrarTecleado();
}

void TEstadoInputNumber::PuntoDecimal() {
  if (m_modo == TModoInputNumber::Cantidad && !CantidadConDecimales) return;
  if (!Escribiendo) {
    TextoIngresado = QStringLiteral("0");
    Escribiendo = true;
  }
  if (!TextoIngresado.contains(SeparadorDecimal())) {
    if (TextoIngresado.isEmpty()) TextoIngresado = QStringLiteral("0");
    TextoIngresado += SeparadorDecimal();
  }
  MostrarTecleado();
}

// The first backspace after a mode change only empties the typed text; the field and its value
// stay until the next key. Later ones shorten the text, and an emptied text reads as 0.
void TEstadoInputNumber::Retroceso() {
  if (!Escribiendo) {
    TextoIngresado.clear();
    Escribiendo = true;
    return;
  }
  TextoIngresado.chop(1);
  MostrarTecleado();
}

QString TEstadoInputNumber::CampoCambiado(const QString& Texto, bool Propio) {
  m_texto = Texto;
  // Text from outside the keypad becomes the typed text, so a following keypad digit continues it
  // instead of starting over.
  if (!Propio) {
    TextoIngresado = Texto;
    Escribiendo = true;
  }
  // A text that is not a number yet, such as an empty one or a lone "-", counts as 0.
  const double v = LeerNumero(Texto).value_or(0);
  switch (m_modo) {
    case TModoInputNumber::Descuento: PorcentajeDescuento = Currency::DesdeDouble(v); break;
    case TModoInputNumber::DescuentoMonto: {
      MontoDescuento = Currency::DesdeDouble(v);
      const Currency sub = Subtotal();
      // With a subtotal of 0 there is nothing to divide by, and the percentage keeps its value.
      // With a subtotal of 200, an amount of 50 gives 25 %; 250 would give 125 %, so the
      // percentage is held at 100 and the amount at 200, while the text still shows what was
      // typed.
      if (!sub.EsCero()) {
        PorcentajeDescuento = Currency::DesdeDouble(MontoDescuento.ADouble() / sub.ADouble() * 100).Redondear(4);
        if (PorcentajeDescuento > Currency(100)) {
          PorcentajeDescuento = Currency(100);
          MontoDescuento = sub;
        }
      }
      break;
    }
    case TModoInputNumber::Cantidad: Cantidad = v; break;
    case TModoInputNumber::Precio: Precio = Currency::DesdeDouble(v); break;
    case TModoInputNumber::Subtotal:
      // The quantity absorbs the typed subtotal and the price stays: at price 50, a subtotal of
      // 125 gives 2.5.
      if (!Precio.EsCero()) {
        Cantidad = v / Precio.ADouble();
      } else {
        // The switch replaces the text with the price and ends the typing, so the next digit
        // starts a new price.
        if (VisiblePrecio) CambiarModo(TModoInputNumber::Precio);
        return QStringLiteral("Antes de cargar el subtotal, ingrese un precio distinto de cero.");
      }
      break;
    case TModoInputNumber::Ninguno: break;
  }
  return {};
}
