// The model Bematech printer.
#include "tools/impresora-fiscal-local/modelo_comun.h"

namespace modelo {

// --- Bematech: STX, the data, ST1 and ST2; an information query answers its data alone ---

constexpr int kBemaParametros = 0x01;   // ST1 bit 0: the number of parameters is wrong
constexpr int kBemaAbierto = 0x02;      // ST1 bit 1
constexpr int kBemaInexistente = 0x04;  // ST1 bit 2
constexpr int kBemaSinESC = 0x08;       // ST1 bit 3
constexpr int kBemaNoEjecutado = 0x01;  // ST2 bit 0
constexpr int kBemaTipoInvalido = 0x80;  // ST2 bit 7: a parameter of the wrong kind or value

// The packed-decimal counter an information query on a counter gives: a four-character echo of the
// query, the number in six digits and four more digits, which the reader drops.
QByteArray InfoContador(int indice, int valor) {
  return QByteArray("#") + QByteArray::number(indice, 16).toUpper().rightJustified(2, '0') + Z(6, valor) + "0000";
}

namespace {

// The command layouts the printer takes, in bytes after the command byte.
constexpr int kClienteFactura = 41 + 18 + 133;          // name, document, address
constexpr int kNotaCredito = 41 + 15 + 18 + 6 + 6 + 6;  // name, registration, tax number, date, time, coupon
constexpr int kPago = 2 + 14 + 80;                      // medium index, amount in cents, description

bool EnBlanco(const QByteArray& b) { return b.trimmed().isEmpty(); }

// How the printer met a document command: done, or refused and why (the status bits it sets).
struct TVeredicto {
  int St1 = 0;
  int St2 = 0;
  bool Ejecutado() const { return St1 == 0 && St2 == 0; }
};

const TVeredicto kHecho{};
const TVeredicto kFueraDeEstado{0, kBemaNoEjecutado};
const TVeredicto kCantidadDeParametros{kBemaParametros, kBemaNoEjecutado};
const TVeredicto kParametroInvalido{0, kBemaNoEjecutado | kBemaTipoInvalido};

bool HayAbierto(const TEstadoModelo& m) { return m.DocumentoAbierto || !m.Documento.Tipo.isEmpty(); }

bool TieneItems(const TDocumentoModelo& d) {
  for (const TRenglonModelo& r : d.Renglones)
    if (r.Tipo == "item") return true;
  return false;
}

void Abrir(TEstadoModelo& m, const QByteArray& tipo, const QList<QByteArray>& cliente) {
  m.Documento = {};
  m.Documento.Tipo = tipo;
  m.Documento.Cliente = cliente;
  m.DocumentoAbierto = true;
}

// The document goes to the issued list. Tickets and invoices share one series (what item 0x37
// reports), credit notes another (item 0xFF): the printer keeps no letter.
void Terminar(TEstadoModelo& m, bool cancelado) {
  TDocumentoModelo d = m.Documento;
  // A document left open by an earlier session, of a kind nobody told this model: a ticket.
  if (d.Tipo.isEmpty()) d.Tipo = "tique";
  d.Cancelado = cancelado;
  if (!cancelado) d.Numero = d.Tipo == "nota-credito" ? ++m.UltimaNotaCreditoB : ++m.UltimaFacturaB;
  m.Emitidos << d;
  m.Documento = {};
  m.DocumentoAbierto = false;
}

// 0x00 alone opens a ticket; with the customer block (name, document, address) an invoice.
TVeredicto AbrirTiqueOFactura(TEstadoModelo& m, const QByteArray& datos, QString& nombre) {
  nombre = datos.isEmpty() ? "abrir-tique" : "abrir-factura";
  if (!datos.isEmpty() && datos.size() != kClienteFactura) return kCantidadDeParametros;
  if (HayAbierto(m)) return kFueraDeEstado;
  if (datos.isEmpty()) {
    Abrir(m, "tique", {});
    return kHecho;
  }
  const QList<QByteArray> cliente{datos.mid(0, 41), datos.mid(41, 18), datos.mid(59, 133)};
  for (const QByteArray& c : cliente)
    if (EnBlanco(c)) return kParametroInvalido;
  Abrir(m, "factura", cliente);
  return kHecho;
}

// "Y": name, the registration number, tax number, date and time of the document it corrects and
// that document's coupon.
TVeredicto AbrirNotaCredito(TEstadoModelo& m, const QByteArray& datos) {
  if (datos.size() != kNotaCredito) return kCantidadDeParametros;
  if (HayAbierto(m)) return kFueraDeEstado;
  const QByteArray razon = datos.mid(0, 41), registro = datos.mid(41, 15), cuit = datos.mid(56, 18);
  const QByteArray fecha = datos.mid(74, 6), hora = datos.mid(80, 6), cupon = datos.mid(86, 6);
  if (EnBlanco(razon) || EnBlanco(registro) || !SoloDigitos(cuit.trimmed())) return kParametroInvalido;
  if (!SoloDigitos(fecha) || !SoloDigitos(hora) || !SoloDigitos(cupon)) return kParametroInvalido;
  const int dia = fecha.left(2).toInt(), mes = fecha.mid(2, 2).toInt();
  const int hh = hora.left(2).toInt(), mm = hora.mid(2, 2).toInt(), ss = hora.mid(4, 2).toInt();
  if (dia < 1 || dia > 31 || mes < 1 || mes > 12 || hh > 23 || mm > 59 || ss > 59) return kParametroInvalido;
  Abrir(m, "nota-credito", {razon, registro, cuit, fecha, hora, cupon});
  return kHecho;
}

// 0x09: code (13), description (29), rate index (2), quantity (4 whole units or 7 thousandths),
// unit price without taxes in cents (8), discount in cents (8).
TVeredicto Vender(TEstadoModelo& m, const QByteArray& datos) {
  constexpr int kFijo = 13 + 29 + 2 + 8 + 8;
  const int largoCantidad = int(datos.size()) - kFijo;
  if (largoCantidad != 4 && largoCantidad != 7) return kCantidadDeParametros;
  if (m.Documento.Tipo.isEmpty() || m.Documento.EnPago) return kFueraDeEstado;
  const QByteArray indice = datos.mid(42, 2), cantidad = datos.mid(44, largoCantidad);
  const QByteArray precio = datos.mid(44 + largoCantidad, 8), descuento = datos.mid(52 + largoCantidad, 8);
  if (!SoloDigitos(indice) || !SoloDigitos(cantidad) || !SoloDigitos(precio) || !SoloDigitos(descuento))
    return kParametroInvalido;
  const std::optional<double> tasa = TasaDeIndice(m, indice.toInt());
  if (!tasa) return kParametroInvalido;
  const double unidades = cantidad.toLongLong() / (largoCantidad == 4 ? 1.0 : 1000.0);
  const double unitario = precio.toLongLong() / 100.0, rebaja = descuento.toLongLong() / 100.0;
  if (unidades <= 0 || unitario <= 0 || rebaja > unidades * unitario + 1e-9) return kParametroInvalido;
  if (EnBlanco(datos.mid(13, 29))) return kParametroInvalido;
  TRenglonModelo r;
  r.Tipo = "item";
  r.Texto = datos.mid(13, 29).trimmed();
  r.Cantidad = unidades;
  r.Precio = unitario;
  r.Tasa = *tasa;
  m.Documento.Renglones << r;
  if (rebaja > 0) {
    TRenglonModelo d;
    d.Tipo = "descuento";
    d.Texto = r.Texto;
    d.Precio = rebaja;
    m.Documento.Renglones << d;
  }
  return kHecho;
}

// "H": the medium index, the amount in cents in fourteen digits, the description.
TVeredicto Pagar(TEstadoModelo& m, const QByteArray& datos) {
  if (datos.size() != kPago) return kCantidadDeParametros;
  if (!TieneItems(m.Documento)) return kFueraDeEstado;
  const QByteArray medio = datos.left(2), monto = datos.mid(2, 14);
  if (!SoloDigitos(medio) || medio == "00" || !SoloDigitos(monto) || monto.toLongLong() <= 0)
    return kParametroInvalido;
  TRenglonModelo r;
  r.Tipo = "pago";
  r.Texto = datos.mid(16).trimmed();
  r.Precio = monto.toLongLong() / 100.0;
  m.Documento.Renglones << r;
  m.Documento.EnPago = true;
  return kHecho;
}

}  // namespace

TRespuestaModelo ResponderBematech(TEstadoModelo& m, const TTramaRecibida& t, const TAjusteRespuesta& a) {
  TEstado e{0, 0, 0};
  QString nombre;
  QByteArray datos;
  QByteArray c = t.Comando;
  TVeredicto v;
  if (c.startsWith(FS)) {
    c.remove(0, 1);
  } else if (!c.startsWith(ESC)) {
    e.Impresora |= kBemaSinESC;
    e.Fiscal |= kBemaNoEjecutado;
    c.clear();
    nombre = "sin-prefijo";
  }
  const char codigo = c.isEmpty() ? char(0xFF) : c[0];
  const QByteArray resto = c.mid(1);
  if (!nombre.isEmpty()) {
    // Refused before it was read: nothing to execute.
  } else if (c == "\x13") {
    nombre = "estado";
  } else if (c.size() == 2 && c[0] == '#') {
    const int indice = static_cast<unsigned char>(c[1]);
    QByteArray info;
    if (indice == 0x00) info = m.NroRegistro;
    else if (indice == 0x2A) info = m.Cuit;
    else if (indice == 0x3C) info = m.Modelo;
    else if (indice == 0x37) info = InfoContador(indice, m.UltimaFacturaB);
    else if (indice == 0xFF) info = InfoContador(indice, m.UltimaNotaCreditoB);
    if (!info.isEmpty()) return {STX + info, QStringLiteral("info-%1").arg(indice, 2, 16, QChar('0')), true};
    nombre = "desconocido";
  } else if (c == "\x1A") {
    nombre = "alicuotas";
    for (int i = 0; i < 16; ++i) {
      const double tasa = m.Alicuotas.value(i, 0.0);
      const int centesimos = int(std::lround(tasa * 100));
      datos += BCD(centesimos / 100);
      datos += BCD(centesimos % 100);
    }
  } else if (c == QByteArray("\x16\x64", 2)) {
    nombre = "cajon";
    ++m.AperturasCajon;
  } else if (codigo == 0x00) {
    v = AbrirTiqueOFactura(m, resto, nombre);
  } else if (codigo == 'Y') {
    nombre = "abrir-nota-credito";
    v = AbrirNotaCredito(m, resto);
  } else if (codigo == 0x09) {
    nombre = "item";
    v = Vender(m, resto);
  } else if (codigo == 'H') {
    nombre = "pago";
    v = Pagar(m, resto);
  } else if (c == "\x22") {
    nombre = "cerrar-" + QString::fromLatin1(m.Documento.Tipo.isEmpty() ? "documento" : m.Documento.Tipo);
    if (!TieneItems(m.Documento)) v = kFueraDeEstado;
    else Terminar(m, false);
  } else if (c == "\x0E" || c == "E") {
    // 0x0E cancels while the lines are being sold; once payments began only "E" does.
    nombre = "cancelar";
    if (!HayAbierto(m) || (c == "\x0E" && m.Documento.EnPago)) v = kFueraDeEstado;
    else Terminar(m, true);
  } else if (c == "\x06" || c == "\x05") {
    nombre = c == "\x06" ? "cierre-x" : "cierre-z";
    if (HayAbierto(m)) v = kFueraDeEstado;
    else if (c == "\x06") ++m.CierresX;
    else ++m.UltimoCierreZ;
  } else {
    nombre = "desconocido";
  }
  if (nombre == "desconocido") {
    e.Impresora |= kBemaInexistente;
    e.Fiscal |= kBemaNoEjecutado;
  }
  e.Impresora |= v.St1;
  e.Fiscal |= v.St2;
  if (HayAbierto(m)) e.Impresora |= kBemaAbierto;
  const TEstado f = Final(e, m, a);
  const bool ejecutado = nombre != "desconocido" && nombre != "sin-prefijo" && v.Ejecutado();
  return {STX + datos + char(f.Impresora) + char(f.Fiscal), nombre, ejecutado};
}

}  // namespace modelo
