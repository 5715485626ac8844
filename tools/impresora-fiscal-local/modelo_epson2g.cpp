// The model Epson printer: second generation on the serial port. Besides the queries and the
// drawer it keeps one open document (ticket, invoice or credit note, each with its own command
// family 0A, 0B, 0D) and refuses what the real printer refuses with a return code: a command
// outside its state, a field list of the wrong form, a fiscal day that needs its Z report; the
// refused command changes nothing.
#include "tools/impresora-fiscal-local/modelo_epson_comun.h"

namespace modelo {

namespace {

using namespace epson;

// --- Epson second generation: field 0 the sequence and the printer word, field 1 the fiscal
// word, field 2 empty, field 3 the return code (two raw bytes each), then the data fields. No
// command echo: the driver does not unescape, and command bytes such as 05 (ENQ) or 12 (DC2)
// would end or lose its receive. The return codes keep clear of the bytes the driver's receive
// treats as control (02, 03, 05, 12, 16, 1B, 1C), except the Z one, whose 1B is the code ---

constexpr int k2GFiscal = 0x0080;           // bit 7: the fiscal day is open
constexpr int k2GBitEstado = 0x0020;        // bit 5: command not valid in this state
constexpr int k2GBitCampo = 0x0010;         // bit 4: invalid data field
constexpr int k2GDesconocido = 0x0101;      // return code of a command the printer does not have
constexpr int k2GCodigoInvalido = 0x0102;   // return code of a document code it does not count
constexpr int k2GCampoInvalido = 0x0104;    // return code of a field list of the wrong form
constexpr int k2GEstadoInvalido = 0x0108;   // return code of a command outside the document state
constexpr int k2GRequiereCierreZ = 0x081B;  // the fiscal day is over: a Z report comes first

QByteArray C2(int a, int b) { return QByteArray(1, char(a)) + char(b); }

// Bits 0 to 3 of the fiscal word: the kind of the open document.
int BitsDocumento(const TDocumentoModelo& d) {
  if (d.Tipo == "tique") return 1;
  if (d.Tipo == "factura") return 2;
  if (d.Tipo == "nota-credito") return 3;
  return 0;
}

int Contador2G(const TEstadoModelo& m, const QByteArray& codigo, bool& conocido) {
  conocido = true;
  if (codigo == "81") return m.UltimaFacturaA;
  if (codigo == "82") return m.UltimaFacturaB;
  if (codigo == "111") return m.UltimaFacturaC;
  if (codigo == "83") return m.UltimoTique;
  if (codigo == "112") return m.UltimaNotaCreditoA;
  if (codigo == "113") return m.UltimaNotaCreditoB;
  if (codigo == "114") return m.UltimaNotaCreditoC;
  if (codigo == "80") return m.UltimoCierreZ;
  // Documents the printer knows but this model does not issue.
  if (codigo == "118" || codigo == "119" || codigo == "115" || codigo == "116" || codigo == "117") return 0;
  conocido = false;
  return 0;
}

// The document family of a command's first byte.
const char* Familia(char primero) {
  switch (primero) {
    case 0x0A: return "tique";
    case 0x0B: return "factura";
    case 0x0D: return "nota-credito";
    default: return "";
  }
}

bool Extension(const QList<QByteArray>& f) { return !f.isEmpty() && f[0].size() == 2; }

bool Vacios(const QList<QByteArray>& f, int desde, int hasta) {
  for (int i = desde; i <= hasta; ++i)
    if (!f[i].isEmpty()) return false;
  return true;
}

bool HayItems(const TDocumentoModelo& d) {
  for (const TRenglonModelo& r : d.Renglones)
    if (r.Tipo == "item") return true;
  return false;
}

TResultado Item(TEstadoModelo& m, const char* familia, const QList<QByteArray>& f) {
  if (f.size() != 16 || !Extension(f) || !Vacios(f, 1, 4) || f[5].isEmpty()) return Rechazo("item", TFalta::Campo);
  for (int i : {6, 7, 8, 9, 10})
    if (!Digitos(f[i])) return Rechazo("item", TFalta::Campo);
  if (f[14].size() != 2 || !Digitos(f[14])) return Rechazo("item", TFalta::Campo);
  TRenglonModelo r;
  r.Tipo = "item";
  r.Texto = f[5];
  r.Cantidad = Valor(f[6], 4);
  r.Precio = Valor(f[7], 4);
  r.Tasa = Valor(f[8], 2);
  if (r.Cantidad <= 0 || !TasaConocida(m, r.Tasa)) return Rechazo("item", TFalta::Campo);
  if (!Abierto(m, familia) || m.Documento.EnPago) return Rechazo("item", TFalta::Estado);
  // The customer documents of letters A and B carry the price without VAT and internal tax.
  if (m.Documento.Tipo != "tique" && m.Documento.Letra != 'C')
    r.Precio = r.Precio * (1 + r.Tasa / 100) + Valor(f[9], 4);
  m.Documento.Renglones << r;
  return {"item"};
}

TResultado Descuento(TEstadoModelo& m, const char* familia, const QList<QByteArray>& f) {
  if (f.size() != 6 || !Extension(f) || f[1].trimmed().isEmpty() || !Digitos(f[2], true) || !f[3].isEmpty() ||
      !Digitos(f[4]) || !f[5].isEmpty())
    return Rechazo("descuento", TFalta::Campo);
  // No qualifier travels: a negative amount is a surcharge.
  const double monto = Valor(f[2], 2);
  const QString nombre = monto < 0 ? "recargo" : "descuento";
  if (monto == 0) return Rechazo(nombre, TFalta::Campo);
  if (!Abierto(m, familia) || m.Documento.EnPago || !HayItems(m.Documento)) return Rechazo(nombre, TFalta::Estado);
  TRenglonModelo r{monto < 0 ? "recargo" : "descuento", f[1]};
  r.Precio = std::abs(monto);
  m.Documento.Renglones << r;
  return {nombre};
}

TResultado Pago(TEstadoModelo& m, const char* familia, const QList<QByteArray>& f) {
  if (f.size() != 8 || !Extension(f) || !Vacios(f, 2, 5) || f[6].size() != 2 || !Digitos(f[6]) || !Digitos(f[7]))
    return Rechazo("pago", TFalta::Campo);
  // The invoice's payment command serves the credit note too: the driver pays both with it.
  const bool propio = Abierto(m, familia) || (QByteArray(familia) == "factura" && Abierto(m, "nota-credito"));
  if (!propio) return Rechazo("pago", TFalta::Estado);
  TRenglonModelo r{"pago", f[1]};
  r.Precio = Valor(f[7], 2);
  m.Documento.Renglones << r;
  m.Documento.EnPago = true;
  return {"pago"};
}

// The three closing lines travel as pairs: the line's number and its text, or two empty fields.
bool LineasDeCierre(const QList<QByteArray>& f) {
  if (f.size() != 7 || !Extension(f)) return false;
  for (int k = 1; k <= 3; ++k) {
    const QByteArray& n = f[2 * k - 1];
    const QByteArray& texto = f[2 * k];
    if (n.isEmpty() ? !texto.isEmpty() : n != QByteArray::number(k) || texto.trimmed().isEmpty()) return false;
  }
  return true;
}

TResultado Cerrar(TEstadoModelo& m, const char* familia, const QList<QByteArray>& f) {
  const QString nombre = QStringLiteral("cerrar-") + familia;
  if (!LineasDeCierre(f)) return Rechazo(nombre, TFalta::Campo);
  if (!Abierto(m, familia)) return Rechazo(nombre, TFalta::Estado);
  Terminar(m, false);
  return {nombre};
}

TResultado Cancelar(TEstadoModelo& m, const char* familia, const QList<QByteArray>& f) {
  if (f.size() != 1 || !Extension(f)) return Rechazo("cancelar", TFalta::Campo);
  if (!Abierto(m, familia)) return Rechazo("cancelar", TFalta::Estado);
  Terminar(m, true);
  return {"cancelar"};
}

// The customer block of an invoice (0B01) or a credit note (0D01): the name, four lines, the
// document type and number, the customer's category, then the delivery notes and, on the credit
// note, the document it corrects. The printer chooses the letter: A for a registered customer.
TResultado AbrirComprobante(TEstadoModelo& m, bool nc, const QList<QByteArray>& f) {
  const QString nombre = nc ? "abrir-nota-credito" : "abrir-factura";
  if (f.size() != 13 || !Extension(f) || f[1].trimmed().isEmpty() || !CategoriaEpson(f[8]))
    return Rechazo(nombre, TFalta::Campo);
  const QByteArray& tipoDoc = f[6];
  const QByteArray& doc = f[7];
  if (tipoDoc == "T") {
    if (doc.size() != 11 || !Digitos(doc)) return Rechazo(nombre, TFalta::Campo);
  } else if (tipoDoc == "D") {
    if (!doc.isEmpty() && !Digitos(doc)) return Rechazo(nombre, TFalta::Campo);
  } else {
    return Rechazo(nombre, TFalta::Campo);
  }
  if (nc ? !f[9].isEmpty() || f[12].isEmpty() : !f[12].isEmpty()) return Rechazo(nombre, TFalta::Campo);
  if (!m.Documento.Tipo.isEmpty()) return Rechazo(nombre, TFalta::Estado);
  if (m.SinCierreZ24hs) return Rechazo(nombre, TFalta::CierreZPendiente);
  Abrir(m, nc ? "nota-credito" : "factura", f[8] == "I" ? 'A' : 'B', f);
  return {nombre};
}

TResultado Ejecutar(TEstadoModelo& m, const TTramaRecibida& t) {
  const QList<QByteArray>& f = t.Campos;
  const QByteArray& c = t.Comando;
  if (c == C2(0x00, 0x01)) return {"estado"};
  // The document status the cancel asks: the status words alone.
  if (c == "*") return {"estado-documento"};
  if (c == C2(0x05, 0x07))
    return {
        "datos-contribuyente", TFalta::Ninguna, {"EMPRESA SIMULADA", "RESPONSABLE INSCRIPTO", m.Cuit, Z(5, m.PtoVta)}};
  if (c == C2(0x08, 0x0A) || c == C2(0x08, 0x30)) {
    const bool jornada = c[1] == 0x0A;
    const QString nombre = jornada ? "jornada" : "contadores";
    bool conocido = false;
    const int valor = Contador2G(m, f.value(1), conocido);
    if (!conocido || f.value(1) == "80") return {nombre, TFalta::Desconocido, {}};
    if (jornada) return {nombre, TFalta::Ninguna, {"0", "0", "0", Z(8, valor), m.SinCierreZ24hs ? "S" : "N"}};
    return {nombre, TFalta::Ninguna, {"0", "0", "0", "0", "0", Z(8, valor)}};
  }
  if (c == C2(0x07, 0x07)) {
    ++m.AperturasCajon;
    return {"cajon"};
  }
  if (c == C2(0x08, 0x01) || c == C2(0x08, 0x02)) {
    const bool z = c[1] == 0x01;
    const QString nombre = z ? "cierre-z" : "cierre-x";
    if (f.size() != 1 || !Extension(f)) return Rechazo(nombre, TFalta::Campo);
    if (!m.Documento.Tipo.isEmpty()) return Rechazo(nombre, TFalta::Estado);
    if (!z) {
      ++m.CierresX;
      return {nombre};
    }
    ++m.UltimoCierreZ;
    m.SinCierreZ24hs = false;
    m.InicioJornada = int(m.Emitidos.size());
    return {nombre, TFalta::Ninguna, {Z(4, m.UltimoCierreZ)}};
  }
  // A reprint: the document and its number, then the two commands that print it and end it; a Z
  // report (code 80) needs no more.
  if (c == C2(0x08, 0xF0)) {
    const bool z = f.value(1) == "80";
    const QString nombre = z ? "reimprimir-cierre-z" : "reimprimir";
    if (f.size() != 3 || !Extension(f) || !Digitos(f[2])) return Rechazo(nombre, TFalta::Campo);
    bool conocido = false;
    const int ultimo = Contador2G(m, f[1], conocido);
    const int numero = f[2].toInt();
    if (!conocido || numero < 1 || numero > ultimo) return Rechazo(nombre, TFalta::Campo);
    if (!m.Documento.Tipo.isEmpty()) return Rechazo(nombre, TFalta::Estado);
    // A Z report reprints at once; a document waits for the print and end commands.
    m.Reimprimiendo = !z;
    return {nombre};
  }
  if (c == C2(0x08, 0xF4) || c == C2(0x08, 0xF5)) {
    const bool fin = c[1] == char(0xF5);
    const QString nombre = fin ? "reimprimir-fin" : "reimprimir-imprimir";
    if (f.size() != 1 || !Extension(f)) return Rechazo(nombre, TFalta::Campo);
    if (!m.Reimprimiendo) return Rechazo(nombre, TFalta::Estado);
    if (fin) m.Reimprimiendo = false;
    return {nombre};
  }
  const char* familia = c.size() == 2 ? Familia(c[0]) : "";
  if (*familia) {
    const char op = c[1];
    if (op == 0x01) {
      if (c[0] != 0x0A) return AbrirComprobante(m, c[0] == 0x0D, f);
      if (f.size() != 1 || !Extension(f)) return Rechazo("abrir-tique", TFalta::Campo);
      if (!m.Documento.Tipo.isEmpty()) return Rechazo("abrir-tique", TFalta::Estado);
      if (m.SinCierreZ24hs) return Rechazo("abrir-tique", TFalta::CierreZPendiente);
      Abrir(m, "tique", 0, {});
      return {"abrir-tique"};
    }
    if (op == 0x02) return Item(m, familia, f);
    if (op == 0x04) return Descuento(m, familia, f);
    if (op == 0x05) return Pago(m, familia, f);
    if (op == 0x06) return Cerrar(m, familia, f);
    if (op == 0x07) return Cancelar(m, familia, f);
    if (op == 0x20 && c[0] == 0x0B) {
      // The gross-income perception (extension 00 00) and the municipal one (00 40).
      if (f.size() != 4 || (f[0] != C2(0x00, 0x00) && f[0] != C2(0x00, 0x40)) || f[1].trimmed().isEmpty() ||
          !Digitos(f[2]) || !Digitos(f[3]))
        return Rechazo("percepcion", TFalta::Campo);
      if (!(Abierto(m, "factura") || Abierto(m, "nota-credito")) || m.Documento.EnPago)
        return Rechazo("percepcion", TFalta::Estado);
      TRenglonModelo r{"percepcion", f[1]};
      r.Precio = Valor(f[2], 2);
      m.Documento.Renglones << r;
      return {"percepcion"};
    }
  }
  return Rechazo("desconocido", TFalta::Desconocido);
}

}  // namespace

TRespuestaModelo ResponderEpson2G(TEstadoModelo& m, const TTramaRecibida& t, const TAjusteRespuesta& a) {
  // A document left open without a kind is a ticket.
  SincronizarDocumento(m, "tique", 0);
  const TResultado r = Ejecutar(m, t);
  TEstado e{0, k2GFiscal | BitsDocumento(m.Documento), 0};
  switch (r.Falta) {
    case TFalta::Ninguna: break;
    case TFalta::Estado:
      e.Fiscal |= k2GBitEstado;
      e.Retorno = k2GEstadoInvalido;
      break;
    case TFalta::Campo:
      e.Fiscal |= k2GBitCampo;
      e.Retorno = k2GCampoInvalido;
      break;
    case TFalta::Desconocido:
      // A counter query with a code the printer does not count is a field fault of its own.
      e.Retorno = r.Nombre == "desconocido" ? k2GDesconocido : k2GCodigoInvalido;
      break;
    case TFalta::CierreZPendiente:
      e.Fiscal |= k2GBitEstado;
      e.Retorno = k2GRequiereCierreZ;
      break;
  }
  const TEstado fin = Final(e, m, a);
  QByteArray cuerpo(1, char(a.Secuencia.value_or(t.Secuencia)));
  cuerpo += Escapar2G(Palabra(fin.Impresora)) + FS + Escapar2G(Palabra(fin.Fiscal)) + FS + FS +
            Escapar2G(Palabra(fin.Retorno));
  for (const QByteArray& d : r.Datos) cuerpo += FS + Escapar2G(d);
  return {TramaRespuestaSTX(cuerpo), r.Nombre, r.Falta == TFalta::Ninguna};
}

}  // namespace modelo
