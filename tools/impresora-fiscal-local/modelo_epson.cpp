// The model Epson printer: first generation. Besides the queries and the drawer it keeps one open
// document (ticket, invoice, credit note or non-fiscal) and refuses what the real printer refuses:
// a command outside its state with fiscal bit 5, a field list of the wrong form with bit 4, both
// with bit 15 so the driver sees the failure; the refused command changes nothing.
#include "tools/impresora-fiscal-local/modelo_epson_comun.h"

namespace modelo {

namespace {

using namespace epson;

constexpr int kFiscalEstadoInvalido = 0x8020;   // bit 5 and bit 15
constexpr int kFiscalRequiereZ = 0x8820;        // bit 11 on top: the fiscal day needs its Z report
constexpr int kFiscalNoFiscalAbierto = 0x2000;  // bit 13: a non-fiscal document is open

// The model from the firmware code in front of the registration number.
QByteArray ModeloEpson(const QByteArray& registro) {
  static const char* const kCodigos[][2] = {
      {"PEA", "TM-300"},   {"PEB", "TM-300AF+"},  {"PEC", "TM-2000AF+"}, {"PEE", "TM-U950F"},    {"PEG", "LX-300F"},
      {"PEI", "LX-300F+"}, {"PEJ", "TM-2002AF+"}, {"PEL", "TM-U220AF"},  {"PEO", "TM-U220AFII"},
  };
  for (const auto& c : kCodigos)
    if (registro.startsWith(c[0])) return c[1];
  return {};
}

struct TModeloEpson {
  QByteArray Nombre;
  bool Formularios() const { return Nombre == "LX-300F" || Nombre == "LX-300F+"; }
  bool U220() const { return Nombre == "TM-U220AF" || Nombre == "TM-U220AFII"; }
  // The kind letter of the customer documents' opening and closing.
  QByteArray LetraFactura() const { return Formularios() ? "F" : "T"; }
  QByteArray LetraNotaCredito() const { return Formularios() ? "N" : "M"; }
  // The type letter the document status reports for what is open.
  QByteArray TipoInformado(const TDocumentoModelo& d) const {
    if (d.Tipo == "no-fiscal") return "O";
    if (d.Tipo == "tique") return Nombre == "TM-2000AF+" || Nombre.startsWith("TM-300") ? "T" : "K";
    if (d.Tipo == "factura") return Formularios() ? "F" : Nombre == "TM-2000AF+" ? "I" : "T";
    if (d.Tipo == "nota-credito") return Formularios() ? "N" : Nombre == "TM-2000AF+" ? "I" : "T";
    return {};
  }
};

// The quantity, price and rate fields of an item line; false when one breaks the form.
bool LeerItem(const TEstadoModelo& m, const QList<QByteArray>& f, TRenglonModelo& r) {
  if (f[0].size() > 20 || !Digitos(f[1]) || !Digitos(f[2]) || !Digitos(f[3])) return false;
  if (f[4] != "M" && f[4] != "m") return false;
  if (f[5] != "1") return false;
  r.Tipo = "item";
  r.Texto = f[0];
  r.Cantidad = Valor(f[1], 3);
  r.Precio = Valor(f[2], 2);
  r.Tasa = Valor(f[3], 2);
  r.Resta = f[4] == "m";
  return r.Cantidad > 0 && TasaConocida(m, r.Tasa);
}

// "D" inside a ticket and "d" inside an invoice or credit note: the qualifier makes it a payment
// ("T"), a discount ("D"), a surcharge ("R") or the cancel of the whole document ("C").
TResultado Ajuste(TEstadoModelo& m, const TModeloEpson& mod, const QList<QByteArray>& f, bool enTique) {
  if (f.size() != 3) return Rechazo("pago", TFalta::Campo);
  const QByteArray& q = f[2];
  const QString nombre = q == "C" ? "cancelar" : q == "T" ? "pago" : q == "D" ? "descuento" : "recargo";
  if (q != "C" && q != "T" && q != "D" && q != "R") return Rechazo(nombre, TFalta::Campo);
  const bool propio = enTique ? Abierto(m, "tique") : Abierto(m, "factura") || Abierto(m, "nota-credito");
  if (!propio) return Rechazo(nombre, TFalta::Estado);
  // The oldest ticket printer writes its cancel amount with a point.
  const bool puntoAdmitido = q == "C" && mod.Nombre == "TM-300";
  if (!Digitos(puntoAdmitido ? QByteArray(f[1]).replace('.', "") : f[1], q != "T"))
    return Rechazo(nombre, TFalta::Campo);
  if (q == "C") {
    Terminar(m, true);
    return {nombre};
  }
  TRenglonModelo r;
  r.Texto = f[0];
  r.Precio = Valor(f[1], 2);
  if (q == "T") {
    r.Tipo = "pago";
    m.Documento.EnPago = true;
  } else {
    if (m.Documento.EnPago) return Rechazo(nombre, TFalta::Estado);
    bool hayItems = false;
    for (const TRenglonModelo& x : m.Documento.Renglones) hayItems = hayItems || x.Tipo == "item";
    if (!hayItems) return Rechazo(nombre, TFalta::Estado);
    // The customer documents of the small ticket printers print 24 characters of the text.
    if (!enTique && mod.U220() && f[0].size() > 24) return Rechazo(nombre, TFalta::Campo);
    r.Tipo = q == "D" ? "descuento" : "recargo";
    if (q == "R") r.Precio = std::abs(r.Precio);
  }
  m.Documento.Renglones << r;
  return {nombre};
}

TResultado AbrirComprobante(TEstadoModelo& m, const TModeloEpson& mod, const QList<QByteArray>& f) {
  const bool nc = f.value(0) == mod.LetraNotaCredito();
  const QString nombre = nc ? "abrir-nota-credito" : "abrir-factura";
  if (f.size() != 19) return Rechazo(nombre, TFalta::Campo);
  if (!nc && f[0] != mod.LetraFactura()) return Rechazo(nombre, TFalta::Campo);
  if (f[1] != "C" || !LetraValida(f[2]) || (f[4] != "P" && f[4] != "F") || f[18] != "C")
    return Rechazo(nombre, TFalta::Campo);
  if (!CategoriaEpson(f[6]) || !CategoriaEpson(f[7]) || f[8].trimmed().isEmpty()) return Rechazo(nombre, TFalta::Campo);
  for (int i = 13; i <= 17; ++i)
    if (f[i].isEmpty()) return Rechazo(nombre, TFalta::Campo);
  if (nc) {
    // A credit note always names a CUIT: a final consumer's is a fixed one.
    if (f[10] != "CUIT" || f[11].size() != 11 || !Digitos(f[11]) || !CategoriaEpson(f[12]))
      return Rechazo(nombre, TFalta::Campo);
  } else {
    const bool tipo = f[10] == "CUIT" || f[10] == "DNI" || f[10] == ".";
    if (!tipo || !Digitos(f[11]) || (f[10] == "CUIT" && f[11].size() != 11) || f[12] != "N")
      return Rechazo(nombre, TFalta::Campo);
  }
  if (!m.Documento.Tipo.isEmpty()) return Rechazo(nombre, TFalta::Estado);
  if (m.SinCierreZ24hs) return Rechazo(nombre, TFalta::CierreZPendiente);
  Abrir(m, nc ? "nota-credito" : "factura", f[2][0], f);
  return {nombre};
}

TResultado CerrarComprobante(TEstadoModelo& m, const TModeloEpson& mod, const QList<QByteArray>& f) {
  const bool nc = Abierto(m, "nota-credito");
  const QString nombre = nc ? "cerrar-nota-credito" : "cerrar-factura";
  if (f.size() != 3 || !LetraValida(f[1]) || !f[2].isEmpty()) return Rechazo(nombre, TFalta::Campo);
  if (!Abierto(m, "factura") && !nc) return Rechazo(nombre, TFalta::Estado);
  if (f[0] != (nc ? mod.LetraNotaCredito() : mod.LetraFactura())) return Rechazo(nombre, TFalta::Estado);
  if (f[1][0] != m.Documento.Letra) return Rechazo(nombre, TFalta::Campo);
  Terminar(m, false);
  return {nombre};
}

// The Z report's answer: its number, six counters, three amounts in cents, one more counter.
QList<QByteArray> RespuestaCierreZ(const TEstadoModelo& m) {
  int cerrados = 0, cancelados = 0, notas = 0, noFiscales = 0;
  double vendido = 0, iva = 0, acreditado = 0;
  for (const TDocumentoModelo& d : DelDia(m)) {
    if (d.Tipo == "no-fiscal") {
      ++noFiscales;
      continue;
    }
    if (d.Cancelado) {
      ++cancelados;
      continue;
    }
    ++cerrados;
    if (d.Tipo == "nota-credito") {
      ++notas;
      acreditado += d.Total();
    } else {
      vendido += d.Total();
    }
    for (const TRenglonModelo& r : d.Renglones)
      if (r.Tipo == "item" && d.Tipo != "nota-credito") iva += IvaContenido(r);
  }
  auto centavos = [](double x) { return QByteArray::number(qint64(std::llround(x * 100))); };
  return {Z(4, m.UltimoCierreZ),
          Z(8, m.UltimoTique),
          Z(8, m.UltimaFacturaB),
          Z(8, m.UltimaFacturaA),
          QByteArray::number(cerrados),
          QByteArray::number(cancelados),
          QByteArray::number(notas),
          centavos(vendido),
          centavos(iva),
          centavos(acreditado),
          QByteArray::number(noFiscales)};
}

TResultado Ejecutar(TEstadoModelo& m, const TModeloEpson& mod, const TTramaRecibida& t) {
  const QList<QByteArray>& f = t.Campos;
  const QByteArray& c = t.Comando;
  const QByteArray campo = f.value(0);
  if (c == "*") {
    if (campo == "C") return {"estado", TFalta::Ninguna, {m.Cuit, Z(4, m.PtoVta)}};
    if (campo == "N") return {"datos-controlador", TFalta::Ninguna, {"0", "0", "0", "0", "0", "0", m.NroRegistro}};
    if (campo == "A")
      // Field 3 is the ticket counter (what the oldest ticket printer reports as its last
      // document), 5 and 7 the B and A invoices, 11 and 12 the A and B credit notes.
      return {"contadores",
              TFalta::Ninguna,
              {Z(8, m.UltimoTique), "0", Z(8, m.UltimaFacturaB), "0", Z(8, m.UltimaFacturaA), "0", "0", "0",
               Z(8, m.UltimaNotaCreditoA), Z(8, m.UltimaNotaCreditoB)}};
    if (campo == "D") return {"estado-documento", TFalta::Ninguna, {mod.TipoInformado(m.Documento)}};
    return Rechazo("estado-campo-invalido", TFalta::Campo);
  }
  if (c == "{") {
    ++m.AperturasCajon;
    return {"cajon"};
  }
  if (c == "@") {
    if (f.size() != 1 || campo != "C") return Rechazo("abrir-tique", TFalta::Campo);
    if (!m.Documento.Tipo.isEmpty()) return Rechazo("abrir-tique", TFalta::Estado);
    if (m.SinCierreZ24hs) return Rechazo("abrir-tique", TFalta::CierreZPendiente);
    // Past the oldest model a ticket takes the next number of the B documents' series, the one the
    // status reports as the last B/C document; the TM-300 keeps a ticket series of its own.
    Abrir(m, "tique", 0, {}, mod.Nombre == "TM-300" ? &m.UltimoTique : &m.UltimaFacturaB);
    return {"abrir-tique"};
  }
  if (c == "B" || c == "b") {
    const bool tique = c == "B";
    if (f.size() != (tique ? 8 : 12)) return Rechazo("item", TFalta::Campo);
    TRenglonModelo r;
    if (!LeerItem(m, f, r)) return Rechazo("item", TFalta::Campo);
    // The ticket's internal-tax share and the invoice's adjustment rate and internal tax.
    if (tique ? f[6].size() != 8 || !Digitos(f[6]) || f[7].size() != 8 || !Digitos(f[7])
              : f[6].size() != 8 || !Digitos(f[6]) || !Digitos(f[10]) || !Digitos(f[11]))
      return Rechazo("item", TFalta::Campo);
    const bool propio = tique ? Abierto(m, "tique") : Abierto(m, "factura") || Abierto(m, "nota-credito");
    if (!propio || m.Documento.EnPago) return Rechazo("item", TFalta::Estado);
    // An A document's price comes without VAT.
    if (!tique && m.Documento.Letra == 'A') r.Precio = r.Precio * (1 + r.Tasa / 100) + Valor(f[11], 8);
    m.Documento.Renglones << r;
    return {"item"};
  }
  if (c == "A") {
    if (f.size() != 1) return Rechazo("texto", TFalta::Campo);
    if (!Fiscal(m)) return Rechazo("texto", TFalta::Estado);
    m.Documento.Renglones << TRenglonModelo{"texto", campo};
    return {"texto"};
  }
  if (c == "D") return Ajuste(m, mod, f, true);
  if (c == "d") return Ajuste(m, mod, f, false);
  if (c == "f") {
    if (f.size() != 3 || (f[1] != "O" && f[1] != "1") || !Digitos(f[2])) return Rechazo("percepcion", TFalta::Campo);
    if (!(Abierto(m, "factura") || Abierto(m, "nota-credito")) || m.Documento.EnPago)
      return Rechazo("percepcion", TFalta::Estado);
    TRenglonModelo r{"percepcion", campo};
    r.Precio = Valor(f[2], 2);
    m.Documento.Renglones << r;
    return {"percepcion"};
  }
  if (c == "E") {
    if (f.size() != 1 || campo != "T") return Rechazo("cerrar-tique", TFalta::Campo);
    if (!Abierto(m, "tique")) return Rechazo("cerrar-tique", TFalta::Estado);
    Terminar(m, false);
    return {"cerrar-tique"};
  }
  if (c == "`") return AbrirComprobante(m, mod, f);
  if (c == "e") return CerrarComprobante(m, mod, f);
  if (c == "I") {
    // The first non-fiscal line opens the non-fiscal document.
    if (f.size() != 1) return Rechazo("texto-no-fiscal", TFalta::Campo);
    if (Fiscal(m)) return Rechazo("texto-no-fiscal", TFalta::Estado);
    if (m.Documento.Tipo.isEmpty()) Abrir(m, "no-fiscal", 0, {});
    m.Documento.Renglones << TRenglonModelo{"texto", campo};
    return {"texto-no-fiscal"};
  }
  if (c == "J") {
    if (f.size() != 1 || campo != "T") return Rechazo("cerrar-no-fiscal", TFalta::Campo);
    if (!Abierto(m, "no-fiscal")) return Rechazo("cerrar-no-fiscal", TFalta::Estado);
    Terminar(m, false);
    return {"cerrar-no-fiscal"};
  }
  if (c == "9") {
    const QString nombre = campo == "Z" ? "cierre-z" : "cierre-x";
    if (f.size() != 2 || (campo != "X" && campo != "Z") || f[1] != "P") return Rechazo(nombre, TFalta::Campo);
    if (!m.Documento.Tipo.isEmpty()) return Rechazo(nombre, TFalta::Estado);
    if (campo == "X") {
      ++m.CierresX;
      return {nombre};
    }
    ++m.UltimoCierreZ;
    m.SinCierreZ24hs = false;
    TResultado r{nombre, TFalta::Ninguna, RespuestaCierreZ(m)};
    m.InicioJornada = int(m.Emitidos.size());
    return r;
  }
  if (c == ";") {
    if (f.size() != 3 || !Digitos(f[0]) || !Digitos(f[1]) || f[2] != "T")
      return Rechazo("reimprimir-cierre-z", TFalta::Campo);
    const int desde = f[0].toInt(), hasta = f[1].toInt();
    if (desde < 1 || hasta < desde || hasta > m.UltimoCierreZ) return Rechazo("reimprimir-cierre-z", TFalta::Campo);
    if (!m.Documento.Tipo.isEmpty()) return Rechazo("reimprimir-cierre-z", TFalta::Estado);
    return {"reimprimir-cierre-z"};
  }
  return Rechazo("desconocido", TFalta::Desconocido);
}

}  // namespace

TRespuestaModelo ResponderEpson(TEstadoModelo& m, const TTramaRecibida& t, const TAjusteRespuesta& a) {
  // A document left open without a kind is an invoice B, the usual document of these printers.
  SincronizarDocumento(m, "factura", 'B');
  const TModeloEpson mod{ModeloEpson(m.NroRegistro)};
  const TResultado r = Ejecutar(m, mod, t);
  TEstado e{kEpsonImpresora, kEpsonFiscal, 0};
  if (Fiscal(m)) e.Fiscal |= kFiscalAbierto;
  if (Abierto(m, "no-fiscal")) e.Fiscal |= kFiscalNoFiscalAbierto;
  switch (r.Falta) {
    case TFalta::Ninguna: break;
    case TFalta::Estado: e.Fiscal |= kFiscalEstadoInvalido; break;
    case TFalta::Campo: e.Fiscal |= kFiscalCampoInvalido; break;
    case TFalta::Desconocido: e.Fiscal |= kFiscalDesconocido; break;
    case TFalta::CierreZPendiente: e.Fiscal |= kFiscalRequiereZ; break;
  }
  const int seq = a.Secuencia.value_or(t.Secuencia);
  return {TramaRespuestaSTX(CuerpoEpsonHasar(t, seq, Final(e, m, a), r.Datos)), r.Nombre, r.Falta == TFalta::Ninguna};
}

}  // namespace modelo
