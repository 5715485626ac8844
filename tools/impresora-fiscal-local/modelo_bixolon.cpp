// The model Bixolon printer.
#include "tools/impresora-fiscal-local/modelo_comun.h"

namespace modelo {

// --- Bixolon: STX, fields separated by LF, ETX, LRC; the status request answers the two status
// bytes; a command without data answers ACK; an unknown or refused one NAK ---

constexpr int kBixolonBase = 0x40;
constexpr int kBixolonAbierto = 0x01;

namespace {

// The longest customer text the printer keeps (RUC, name, address, associated invoice).
constexpr int kTextoCliente = 40;
constexpr int kDescripcion = 116;

bool HayAbierto(const TEstadoModelo& m) { return m.DocumentoAbierto || !m.Documento.Tipo.isEmpty(); }

bool TieneItems(const TDocumentoModelo& d) {
  for (const TRenglonModelo& r : d.Renglones)
    if (r.Tipo == "item") return true;
  return false;
}

// The customer command already given for the open document ("jR", "jS", "j1", "jF").
bool TieneCliente(const TDocumentoModelo& d, const QByteArray& prefijo) {
  for (const QByteArray& c : d.Cliente)
    if (c.startsWith(prefijo)) return true;
  return false;
}

// The document goes to the issued list. Every invoice and ticket is numbered in one series and
// every credit note in another (what "S1" reports in its fields 2 and 4): the printer keeps no
// letter.
void Terminar(TEstadoModelo& m, bool cancelado) {
  TDocumentoModelo d = m.Documento;
  if (d.Tipo.isEmpty()) d.Tipo = "tique";  // left open by an earlier session, of a kind not told
  d.Cancelado = cancelado;
  if (!cancelado) d.Numero = d.Tipo == "nota-credito" ? ++m.UltimaNotaCreditoB : ++m.UltimaFacturaB;
  m.Emitidos << d;
  m.Documento = {};
  m.DocumentoAbierto = false;
}

// "jR", "jS", "j1": the customer block before the first line, which opens an invoice; "jF" (the
// invoice a credit note corrects: registration number, "-", eight digits at least) makes it a
// credit note. Each is given once and only before the lines.
bool Cliente(TEstadoModelo& m, const QByteArray& c) {
  const QByteArray prefijo = c.left(2), texto = c.mid(2);
  if (texto.trimmed().isEmpty() || texto.size() > kTextoCliente) return false;
  if (prefijo == "jR") {
    if (HayAbierto(m)) return false;
    m.Documento = {};
    m.Documento.Tipo = "factura";
    m.Documento.Cliente << c;
    m.DocumentoAbierto = true;
    return true;
  }
  TDocumentoModelo& d = m.Documento;
  if (!TieneCliente(d, "jR") || !d.Renglones.isEmpty() || TieneCliente(d, prefijo)) return false;
  if (prefijo == "jF") {
    const int guion = int(texto.lastIndexOf('-'));
    if (guion <= 0 || texto.size() - guion - 1 < 8 || !SoloDigitos(texto.mid(guion + 1))) return false;
    d.Tipo = "nota-credito";
  }
  d.Cliente << c;
  return true;
}

// An item line: the rate character (blank, "!", '"', "#": rate indexes 0 to 3) in an invoice or ticket,
// "d" and the rate index in a credit note; then the unit price without taxes in cents (10
// digits), the quantity in thousandths (8), "|" code "|" and the description (116).
bool Vender(TEstadoModelo& m, const QByteArray& c) {
  const int tubo = int(c.indexOf('|'));
  const int tubo2 = tubo < 0 ? -1 : int(c.indexOf('|', tubo + 1));
  if (tubo2 < 0 || c.size() - tubo2 - 1 != kDescripcion) return false;
  const bool credito = c[0] == 'd';
  const QByteArray cifras = c.mid(1, tubo - 1);
  if (!SoloDigitos(cifras) || cifras.size() < (credito ? 19 : 18) || (!credito && cifras.size() != 18)) return false;
  const int indice = credito ? cifras.left(cifras.size() - 18).toInt() : int(QByteArray(" !\"#").indexOf(c[0]));
  const std::optional<double> tasa = TasaDeIndice(m, indice);
  if (!tasa) return false;
  const double precio = cifras.right(18).left(10).toLongLong() / 100.0;
  const double cantidad = cifras.right(8).toLongLong() / 1000.0;
  if (precio <= 0 || cantidad <= 0 || c.mid(tubo2 + 1).trimmed().isEmpty()) return false;
  TDocumentoModelo& d = m.Documento;
  if (credito) {
    if (d.Tipo != "nota-credito" || d.EnPago || !TieneCliente(d, "jS")) return false;
  } else if (d.Tipo.isEmpty() && !m.DocumentoAbierto) {
    // A line with nothing open opens a ticket.
    d = {};
    d.Tipo = "tique";
    m.DocumentoAbierto = true;
  } else if (d.Tipo == "factura") {
    if (d.EnPago || !TieneCliente(d, "jS")) return false;
  } else if (d.Tipo != "tique" || d.EnPago) {
    return false;
  }
  TRenglonModelo r;
  r.Tipo = "item";
  r.Texto = c.mid(tubo2 + 1).trimmed();
  r.Cantidad = cantidad;
  r.Precio = precio;
  r.Tasa = *tasa;
  d.Renglones << r;
  return true;
}

// "q-" and the amount in cents (9 digits): a discount on the line just sold, never above it.
bool Descontar(TEstadoModelo& m, const QByteArray& c) {
  const QByteArray monto = c.mid(2);
  TDocumentoModelo& d = m.Documento;
  if (monto.size() != 9 || !SoloDigitos(monto) || d.Renglones.isEmpty() || d.EnPago) return false;
  const TRenglonModelo& ultimo = d.Renglones.last();
  const double importe = monto.toLongLong() / 100.0;
  if (ultimo.Tipo != "item" || importe <= 0 || importe > ultimo.Cantidad * ultimo.Precio + 1e-9) return false;
  TRenglonModelo r;
  r.Tipo = "descuento";
  r.Texto = ultimo.Texto;
  r.Precio = importe;
  d.Renglones << r;
  return true;
}

// "1", the medium code (two digits, not 00) and the amount in cents (12 digits).
bool Pagar(TEstadoModelo& m, const QByteArray& c) {
  const QByteArray medio = c.mid(1, 2), monto = c.mid(3);
  if (!SoloDigitos(medio) || medio == "00" || monto.size() != 12 || !SoloDigitos(monto) || monto.toLongLong() <= 0)
    return false;
  if (!TieneItems(m.Documento)) return false;
  TRenglonModelo r;
  r.Tipo = "pago";
  r.Texto = medio;
  r.Precio = monto.toLongLong() / 100.0;
  m.Documento.Renglones << r;
  m.Documento.EnPago = true;
  return true;
}

// "RF" (invoices) or "RC" (credit notes), the first and last number in seven digits each.
bool Reimprimir(const TEstadoModelo& m, const QByteArray& c) {
  const QByteArray desde = c.mid(2, 7), hasta = c.mid(9);
  if (hasta.size() != 7 || !SoloDigitos(desde) || !SoloDigitos(hasta) || HayAbierto(m)) return false;
  const int ultimo = c.startsWith("RF") ? m.UltimaFacturaB : m.UltimaNotaCreditoB;
  return desde.toInt() >= 1 && desde.toInt() <= hasta.toInt() && hasta.toInt() <= ultimo;
}

}  // namespace

TRespuestaModelo ResponderBixolon(TEstadoModelo& m, const TTramaRecibida& t, const TAjusteRespuesta& a) {
  const TEstado f = Final({kBixolonBase | (HayAbierto(m) ? kBixolonAbierto : 0), kBixolonBase, 0}, m, a);
  const QByteArray& c = t.Comando;
  auto campos = [](const QList<QByteArray>& l) {
    QByteArray r;
    for (int i = 0; i < l.size(); ++i) r += (i ? QByteArray(1, LF) : QByteArray()) + l[i];
    return TramaRespuestaBixolon(r);
  };
  if (c == QByteArray(1, ENQ)) {
    return {TramaRespuestaBixolon(QByteArray(1, char(f.Impresora)) + char(f.Fiscal)), "estado", true};
  }
  if (c == "S1") {
    return {campos({"S1", "00000000", Z(8, m.UltimaFacturaB), "00000000", Z(8, m.UltimaNotaCreditoB), "0", "0"}),
            "contadores", true};
  }
  if (c == "S3") {
    QList<QByteArray> l;
    for (int i = 0; i < 3; ++i) {
      const QByteArray tasa = Z(4, int(std::lround(m.Alicuotas.value(i, 0.0) * 100)));
      l << (i == 0 ? QByteArray("S3") : QByteArray()) + QByteArray::number(i + 1) + tasa;
    }
    l << "0";
    return {campos(l), "alicuotas", true};
  }
  if (c == "S5") return {campos({"S5" + m.Cuit, "EMPRESA SIMULADA", m.NroRegistro, "0"}), "datos-contribuyente", true};
  if (c == "SV") return {campos({m.Modelo, "1.00"}), "datos-controlador", true};
  if (c == "0") {
    ++m.AperturasCajon;
    return {QByteArray(1, ACK), "cajon", true};
  }
  QString nombre;
  bool hecho = false;
  if (c.startsWith("jR") || c.startsWith("jS") || c.startsWith("j1")) {
    nombre = "cliente";
    hecho = Cliente(m, c);
  } else if (c.startsWith("jF")) {
    nombre = "documento-asociado";
    hecho = Cliente(m, c);
  } else if (c[0] == ' ' || c[0] == '!' || c[0] == '"' || c[0] == '#' || c[0] == 'd') {
    nombre = "item";
    hecho = Vender(m, c);
  } else if (c.startsWith("q-")) {
    nombre = "descuento";
    hecho = Descontar(m, c);
  } else if (c == "101") {
    nombre = "cerrar-" + QString::fromLatin1(m.Documento.Tipo.isEmpty() ? "documento" : m.Documento.Tipo);
    hecho = TieneItems(m.Documento);
    if (hecho) Terminar(m, false);
  } else if (c[0] == '1' && c.size() == 15) {
    nombre = "pago";
    hecho = Pagar(m, c);
  } else if (c == "7" || c == "E") {
    // "7" cancels while the lines are being sold; once payments began only "E" does.
    nombre = "cancelar";
    hecho = HayAbierto(m) && !(c == "7" && m.Documento.EnPago);
    if (hecho) Terminar(m, true);
  } else if (c == "I0X" || c == "I0Z") {
    nombre = c == "I0X" ? "cierre-x" : "cierre-z";
    hecho = !HayAbierto(m);
    if (hecho && c == "I0X") ++m.CierresX;
    else if (hecho) ++m.UltimoCierreZ;
  } else if (c.startsWith("RF") || c.startsWith("RC")) {
    nombre = c.startsWith("RF") ? "reimprimir-factura" : "reimprimir-nota-credito";
    hecho = Reimprimir(m, c);
  } else {
    return {QByteArray(1, NAK), "desconocido", false};
  }
  return {QByteArray(1, hecho ? ACK : NAK), nombre, hecho};
}

}  // namespace modelo
