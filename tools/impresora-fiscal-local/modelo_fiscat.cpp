// The model Fiscat printer (the Panama model): the status and counter queries, and a strict
// document model. A command outside the document's state gets "command not allowed" (status
// byte 2 bit 1); a field list out of form a syntax error with the general error (byte 1 bits 0
// and 5). Either changes nothing.
#include "tools/impresora-fiscal-local/modelo_comun.h"

#include <QRegularExpression>

namespace modelo {

// --- Fiscat: SOH LEN, seq, the command, TAB, every field followed by TAB, EOT and six status
// characters, ENQ, CHK, ETX ---

constexpr int kFiscatBase = 0x80;          // a status byte with none of its named bits
constexpr int kFiscatDesconocido1 = 0x02;  // byte 1 bit 1: wrong command code
constexpr int kFiscatSintaxis1 = 0x21;     // byte 1 bit 0 (syntax) and bit 5 (general error)
constexpr int kFiscatNoPermitido2 = 0x02;  // byte 2 bit 1: command not allowed
constexpr int kFiscat24hs2 = 0x04;         // byte 2 bit 2: more than 24 hours since the last Z
constexpr int kFiscatAbierto3 = 0x08;      // byte 3 bit 3: a fiscal document is open

namespace {

enum class TRechazo { Ninguno, Estado, Campo };

struct TResultado {
  QString Nombre;
  TRechazo Rechazo = TRechazo::Ninguno;
  QList<QByteArray> Datos;
};

bool Numero(const QByteArray& t, int Decimales) {
  static const QRegularExpression re(QStringLiteral("^[0-9]+(?:\\.([0-9]+))?$"));
  const QRegularExpressionMatch m = re.match(QString::fromLatin1(t));
  return m.hasMatch() && m.captured(1).size() <= Decimales;
}

bool Digitos(const QByteArray& t) {
  if (t.isEmpty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

// A Panama taxpayer number: digits and upper-case letters in groups joined by dashes
// ("8-123-456", "PE-1-234", "155612345-2-2015").
bool RucValido(const QByteArray& ruc) {
  static const QRegularExpression re(QStringLiteral("^[0-9A-Z]+(?:-[0-9A-Z]+)*$"));
  return ruc.size() <= 20 && re.match(QString::fromLatin1(ruc)).hasMatch() &&
         std::any_of(ruc.begin(), ruc.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The VAT rate of each tax code.
double TasaDeCodigo(const QByteArray& codigo) {
  if (codigo == "2") return 10;
  if (codigo == "3") return 15;
  if (codigo == "4") return 0;
  return 7;
}

bool Fiscal(const TDocumentoModelo& d) { return d.Tipo == "tique" || d.Tipo == "factura" || d.Tipo == "nota-credito"; }

bool TieneItems(const TDocumentoModelo& d) {
  for (const TRenglonModelo& r : d.Renglones)
    if (r.Tipo == "item") return true;
  return false;
}

// The counter of the document in progress (or issued last): what "004C" reports in field 2.
int Contador(const TEstadoModelo& m) {
  const TDocumentoModelo* d = Fiscal(m.Documento) ? &m.Documento : nullptr;
  for (qsizetype i = m.Emitidos.size() - 1; !d && i >= 0; --i)
    if (Fiscal(m.Emitidos.at(i))) d = &m.Emitidos.at(i);
  if (d && d->Tipo == "tique") return m.UltimoTique;
  if (d && d->Tipo == "nota-credito") return m.UltimaNotaCreditoB;
  return m.UltimaFacturaB;
}

void Emitir(TEstadoModelo& m, bool Cancelado) {
  m.Documento.Cancelado = Cancelado;
  m.Emitidos.append(m.Documento);
  m.Documento = {};
  m.DocumentoAbierto = false;
}

TResultado Ejecutar(TEstadoModelo& m, const TTramaRecibida& t) {
  const QByteArray& c = t.Comando;
  const QList<QByteArray>& f = t.Campos;
  TDocumentoModelo& doc = m.Documento;
  const bool abierto = !doc.Tipo.isEmpty();
  auto campo = [](QString nombre) { return TResultado{std::move(nombre), TRechazo::Campo, {}}; };
  auto estado = [](QString nombre) { return TResultado{std::move(nombre), TRechazo::Estado, {}}; };

  if (c == NumeroEnNibbles(0x003E)) return {"estado", TRechazo::Ninguno, {}};
  if (c == NumeroEnNibbles(0x004C)) return {"contadores", TRechazo::Ninguno, {"0", "0", Z(8, Contador(m))}};
  if (c == NumeroEnNibbles(0x006A)) {
    ++m.AperturasCajon;
    return {"cajon", TRechazo::Ninguno, {}};
  }

  if (c == NumeroEnNibbles(0x0030)) {
    // "1", the four-digit point, the document type ("0" a sale, "2" a credit note), then for a
    // credit note the invoice it corrects and "0" (two empty fields in a sale), the customer's
    // name, RUC and check digit, "0".
    if (f.size() != 9 || f[0] != "1" || f[1].size() != 4 || !Digitos(f[1]) || (f[2] != "0" && f[2] != "2") ||
        f[8] != "0")
      return campo("abrir");
    const bool credito = f[2] == "2";
    const QByteArray nombre = f[5].trimmed(), ruc = f[6].trimmed(), dv = f[7].trimmed();
    const QString n = credito ? "abrir-nota-credito" : nombre.isEmpty() ? "abrir-tique" : "abrir-factura";
    if (credito ? (f[3].size() != 8 || !Digitos(f[3]) || f[4] != "0") : (!f[3].isEmpty() || !f[4].isEmpty()))
      return campo(n);
    // A RUC comes with its name and a check digit of one or two digits.
    if (!ruc.isEmpty() && (nombre.isEmpty() || !RucValido(ruc) || dv.isEmpty() || dv.size() > 2 || !Digitos(dv)))
      return campo(n);
    if (!dv.isEmpty() && !Digitos(dv)) return campo(n);
    if (abierto) return estado(n);
    doc = {};
    if (credito) {
      doc.Tipo = "nota-credito";
      doc.Numero = ++m.UltimaNotaCreditoB;
    } else if (nombre.isEmpty()) {
      doc.Tipo = "tique";
      doc.Numero = ++m.UltimoTique;
    } else {
      doc.Tipo = "factura";
      doc.Numero = ++m.UltimaFacturaB;
    }
    doc.Letra = doc.Tipo == "tique" ? 0 : 'B';
    doc.Cliente = {f[5], f[6], f[7]};
    if (credito) doc.Cliente.append(f[3]);
    m.DocumentoAbierto = true;
    return {n, TRechazo::Ninguno, {}};
  }

  if (c == NumeroEnNibbles(0x005C)) {
    // The customer block of an invoice, before its first line.
    const QString n = "bloque-cliente";
    if (f.isEmpty() || f[0] != "1") return campo(n);
    if (doc.Tipo != "factura" || TieneItems(doc)) return estado(n);
    return {n, TRechazo::Ninguno, {}};
  }

  if (c == NumeroEnNibbles(0x0031)) {
    const QString n = "item";
    // Four decimals in a sale, two in a credit note.
    const int decimales = doc.Tipo == "nota-credito" ? 2 : 4;
    if (f.size() != 6 || f[0].trimmed().isEmpty() || !Numero(f[1], decimales) || !Numero(f[2], decimales) ||
        f[2].toDouble() <= 0 || (f[3] != "0" && f[3] != "3" && f[3] != "4") || f[5].size() != 1 ||
        !QByteArray("1234").contains(f[5]))
      return campo(n);
    const bool conAjuste = f[3] != "0";
    if (conAjuste ? (!Numero(f[4], 2) || f[4].toDouble() <= 0) : (!f[4].isEmpty() && !Numero(f[4], 2))) return campo(n);
    if (!Fiscal(doc) || doc.EnPago) return estado(n);
    const double tasa = TasaDeCodigo(f[5]);
    const double cantidad = f[2].toDouble(), precio = f[1].toDouble() * (1 + tasa / 100);
    const double ajuste = conAjuste ? f[4].toDouble() : 0;
    // A discount may not exceed the line it belongs to.
    if (f[3] == "3" && ajuste > cantidad * f[1].toDouble() + 0.005) return estado(n);
    doc.Renglones.append({"item", f[0], cantidad, precio, tasa, false});
    if (conAjuste) doc.Renglones.append({f[3] == "3" ? "descuento" : "recargo", f[0], 1, ajuste, tasa, false});
    return {n, TRechazo::Ninguno, {}};
  }

  if (c == NumeroEnNibbles(0x0035)) {
    const QString n = "pago";
    // The medium code, and the amount; an empty amount pays nothing more (the closing's payment).
    if (f.size() != 2 || f[0].size() != 1 || !QByteArray("12345").contains(f[0]) ||
        (!f[1].isEmpty() && (!Numero(f[1], 2) || f[1].toDouble() <= 0)))
      return campo(n);
    if (!Fiscal(doc)) return estado(n);
    doc.Renglones.append({"pago", f[0], 1, f[1].toDouble(), 0, false});
    doc.EnPago = true;
    return {n, TRechazo::Ninguno, {}};
  }

  if (c == NumeroEnNibbles(0x0036)) {
    const QString n = "texto";
    if (f.size() != 7) return campo(n);
    for (int i = 1; i < 7; ++i)
      if (f[i] != "0" && f[i] != "1") return campo(n);
    if (!Fiscal(doc)) return estado(n);
    doc.Renglones.append({"texto", f[0], 0, 0, 0, false});
    return {n, TRechazo::Ninguno, {}};
  }

  if (c == NumeroEnNibbles(0x0038)) {
    const QString n = doc.Tipo == "tique"          ? "cerrar-tique"
                      : doc.Tipo == "nota-credito" ? "cerrar-nota-credito"
                                                   : "cerrar-factura";
    if (!f.isEmpty()) return campo(n);
    if (!Fiscal(doc)) return estado(n);
    const int numero = doc.Numero;
    Emitir(m, false);
    return {n, TRechazo::Ninguno, {Z(8, numero)}};
  }

  if (c == NumeroEnNibbles(0x0045)) {
    if (f.size() != 1 || (f[0] != "X" && f[0] != "Z")) return campo("cierre");
    const bool z = f[0] == "Z";
    const QString n = z ? "cierre-z" : "cierre-x";
    if (abierto) return estado(n);
    int documentos = 0;
    double vendido = 0;
    for (qsizetype i = m.InicioJornada; i < m.Emitidos.size(); ++i) {
      const TDocumentoModelo& d = m.Emitidos.at(i);
      if (d.Cancelado) continue;
      ++documentos;
      vendido += (d.Tipo == "nota-credito" ? -1 : 1) * d.Total();
    }
    const int numero = z ? ++m.UltimoCierreZ : ++m.CierresX;
    if (z) {
      m.InicioJornada = int(m.Emitidos.size());
      m.SinCierreZ24hs = false;
    }
    return {n, TRechazo::Ninguno, {Z(4, numero), Z(4, documentos), QByteArray::number(vendido, 'f', 2)}};
  }

  return {"desconocido", TRechazo::Ninguno, {}};
}

}  // namespace

TRespuestaModelo ResponderFiscat(TEstadoModelo& m, const TTramaRecibida& t, const TAjusteRespuesta& a) {
  // A test may mark a document open without saying which: it is a sale (an invoice), its number
  // the last one; a document a test closed by clearing the flag is gone.
  SincronizarDocumento(m, "factura", 'B');

  const TResultado r = Ejecutar(m, t);
  const bool desconocido = r.Nombre == "desconocido";
  int b1 = kFiscatBase, b2 = kFiscatBase | (m.SinCierreZ24hs ? kFiscat24hs2 : 0);
  const int b3 = kFiscatBase | (m.DocumentoAbierto ? kFiscatAbierto3 : 0);
  if (desconocido) {
    b1 |= kFiscatDesconocido1;
    b2 |= kFiscatNoPermitido2;
  }
  if (r.Rechazo == TRechazo::Campo) b1 |= kFiscatSintaxis1;
  if (r.Rechazo == TRechazo::Estado) b2 |= kFiscatNoPermitido2;
  const bool ejecutado = !desconocido && r.Rechazo == TRechazo::Ninguno;
  const TEstado f = Final({b1 | b2 << 8, b3, 0}, m, a);
  QByteArray cuerpo(1, char(a.Secuencia.value_or(t.Secuencia)));
  cuerpo += t.Comando + TAB;
  if (ejecutado)
    for (const QByteArray& d : r.Datos) cuerpo += d + TAB;
  cuerpo += EOT;
  cuerpo += char(f.Impresora & 0xFF);
  cuerpo += char((f.Impresora >> 8) & 0xFF);
  cuerpo += char(f.Fiscal & 0xFF);
  cuerpo += QByteArray(3, char(kFiscatBase));
  cuerpo += ENQ;
  return {TramaRespuestaFiscat(cuerpo), r.Nombre, ejecutado};
}

}  // namespace modelo
