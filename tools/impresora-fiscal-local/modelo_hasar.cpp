// The model Hasar printer: the identification and counter queries, and a strict document model.
// A command outside the document's state, or with a field list out of form, is refused with fiscal
// bit 5 (and bit 15, the OR of the low bits) and changes nothing.
#include "tools/impresora-fiscal-local/modelo_comun.h"

#include <QRegularExpression>

namespace modelo {

namespace {

constexpr int kFiscalNoFiscalAbierto = 0x2000;   // bit 13: a non-fiscal document (or a credit note) is open
constexpr int kHasarFueraDeEstado = 0x8020;      // bit 5: not valid for the fiscal state
constexpr int kHasarCampoFueraDeForma = 0x8030;  // bit 4 names the field; bit 5 makes it a refusal

enum class TRechazo { Ninguno, Estado, Campo };

struct TResultado {
  QString Nombre;
  TRechazo Rechazo = TRechazo::Ninguno;
  QList<QByteArray> Datos;
};

// A number as the driver writes them: an optional minus, digits, and a point with at most
// Decimales digits after it. A comma, a blank or a second point is out of form.
bool Numero(const QByteArray& t, int Decimales, bool ConSigno = false) {
  static const QRegularExpression re(QStringLiteral("^(-?)([0-9]+)(?:\\.([0-9]+))?$"));
  const QRegularExpressionMatch m = re.match(QString::fromLatin1(t));
  if (!m.hasMatch()) return false;
  if (!m.captured(1).isEmpty() && !ConSigno) return false;
  return m.captured(3).size() <= Decimales;
}

bool Digitos(const QByteArray& t) {
  if (t.isEmpty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

double Valor(const QByteArray& t) { return t.toDouble(); }

// The model the printer is, from the texts the driver's identification reads.
QByteArray ModeloHasar(const TEstadoModelo& m) {
  if (m.NroRegistro.startsWith("HHD")) return "SMH/P-PR4F";
  if (m.Modelo.startsWith("SMH/P-715F")) return "SMH/P-715F";
  for (const char* nombre : {"SMH/P-322F", "SMH/P-330F", "SMH/PL-8F", "SMH/P-PR5F"})
    if (m.Modelo.startsWith(QByteArray("HASAR ") + nombre)) return nombre;
  return "SMH/P-330F";
}

bool Fiscal(const TDocumentoModelo& d) { return d.Tipo == "tique" || d.Tipo == "factura" || d.Tipo == "nota-credito"; }

bool TieneItems(const TDocumentoModelo& d) {
  for (const TRenglonModelo& r : d.Renglones)
    if (r.Tipo == "item") return true;
  return false;
}

// The last document of a kind with fiscal value: the open one, else the last one issued.
const TDocumentoModelo* Familia(const TEstadoModelo& m) {
  if (Fiscal(m.Documento)) return &m.Documento;
  for (qsizetype i = m.Emitidos.size() - 1; i >= 0; --i)
    if (Fiscal(m.Emitidos.at(i))) return &m.Emitidos.at(i);
  return nullptr;
}

int& ContadorFactura(TEstadoModelo& m, char letra) { return *Contador(m, "factura", letra); }

int& ContadorNotaCredito(TEstadoModelo& m, char letra) { return *Contador(m, "nota-credito", letra); }

// The status answer's counters: field 3 is the last number on the B side and field 5 on the
// other side, of the kind of document in progress (or issued last), so the number the driver
// reads back after opening or closing a document is that document's.
QList<QByteArray> CamposEstado(TEstadoModelo& m) {
  int lado3 = m.UltimaFacturaB, lado5 = m.UltimaFacturaA;
  if (const TDocumentoModelo* d = Familia(m)) {
    if (d->Tipo == "tique") {
      lado3 = lado5 = m.UltimoTique;
    } else if (d->Tipo == "nota-credito") {
      lado5 = ContadorNotaCredito(m, d->Letra);
      lado3 = d->Letra == 'A' ? m.UltimaNotaCreditoB : lado5;
    } else if (d->Letra == 'C') {
      lado3 = lado5 = m.UltimaFacturaC;
    }
  }
  return {Z(8, lado3), "0", Z(8, lado5)};
}

void Emitir(TEstadoModelo& m, bool Cancelado) {
  m.Documento.Cancelado = Cancelado;
  m.Emitidos.append(m.Documento);
  m.Documento = {};
  m.DocumentoAbierto = false;
}

void Abrir(TEstadoModelo& m, const QByteArray& Tipo, char Letra, int Numero) {
  m.Documento = {};
  m.Documento.Tipo = Tipo;
  m.Documento.Letra = Letra;
  m.Documento.Numero = Numero;
  m.Documento.Cliente = m.ClientePendiente;
  m.ClientePendiente.clear();
  m.DocumentoAsociado.clear();
  m.DocumentoAbierto = true;
}

// The day's tallies of the X and Z answers, from field 3 on: the report's number, the cancelled
// and the non-fiscal documents of the day, the last numbers of each side, the fiscal documents
// of the day, then the amounts sold, their VAT and the perceptions, with a point.
QList<QByteArray> CamposCierre(const TEstadoModelo& m, int NumeroInforme) {
  int cancelados = 0, noFiscales = 0, fiscales = 0;
  double vendido = 0, iva = 0, percepciones = 0;
  for (qsizetype i = m.InicioJornada; i < m.Emitidos.size(); ++i) {
    const TDocumentoModelo& d = m.Emitidos.at(i);
    if (d.Tipo == "no-fiscal") {
      ++noFiscales;
      continue;
    }
    if (d.Cancelado) {
      ++cancelados;
      continue;
    }
    ++fiscales;
    const double signo = d.Tipo == "nota-credito" ? -1 : 1;
    vendido += signo * d.Total();
    for (const TRenglonModelo& r : d.Renglones) {
      if (r.Tipo == "item") iva += signo * (r.Resta ? -1 : 1) * r.Cantidad * r.Precio * r.Tasa / (100 + r.Tasa);
      if (r.Tipo == "percepcion") percepciones += signo * r.Precio;
    }
  }
  auto importe = [](double x) { return QByteArray::number(x, 'f', 2); };
  return {Z(4, NumeroInforme),        Z(4, cancelados),
          Z(4, noFiscales),           Z(8, m.UltimaFacturaB),
          Z(8, m.UltimaFacturaA),     Z(8, m.UltimaNotaCreditoB),
          Z(8, m.UltimaNotaCreditoA), Z(4, fiscales),
          importe(vendido),           importe(iva),
          importe(percepciones)};
}

TResultado Ejecutar(TEstadoModelo& m, const TTramaRecibida& t) {
  const QByteArray& c = t.Comando;
  const QList<QByteArray>& f = t.Campos;
  TDocumentoModelo& doc = m.Documento;
  const bool abierto = !doc.Tipo.isEmpty();
  auto campo = [](QString nombre) { return TResultado{std::move(nombre), TRechazo::Campo, {}}; };
  auto estado = [](QString nombre) { return TResultado{std::move(nombre), TRechazo::Estado, {}}; };

  if (c == "*") return {"estado", TRechazo::Ninguno, CamposEstado(m)};
  if (c == QByteArray(1, char(0x7F))) return {"datos-controlador", TRechazo::Ninguno, {m.Modelo, "1.00"}};
  if (c == "s")
    return {"datos-contribuyente",
            TRechazo::Ninguno,
            {m.Cuit, "RESPONSABLE INSCRIPTO", m.NroRegistro, "1", Z(4, m.PtoVta), "I"}};
  if (c == QByteArray("\x16\x64", 2)) {
    ++m.AperturasCajon;
    return {"cajon", TRechazo::Ninguno, {}};
  }

  if (c == "]") {
    const QString n = "encabezado";
    if (f.size() != 2 || !Digitos(f[0]) || f[0].size() > 4 || f[0].toInt() < 1 || f[0].toInt() > 20) return campo(n);
    if (abierto) return estado(n);
    m.LineasEncabezado[f[0].toInt()] = f[1];
    return {n, TRechazo::Ninguno, {}};
  }

  if (c == "b") {
    const QString n = "datos-cliente";
    // The address is a fifth field on the models that print it; the PR4F has none.
    const int maximo = ModeloHasar(m) == "SMH/P-PR4F" ? 4 : 5;
    if (f.size() < 4 || f.size() > maximo) return campo(n);
    const QByteArray documento = f[1].trimmed();
    const QByteArray categoria = f[2], tipo = f[3];
    if (f[0].trimmed().isEmpty() || categoria.size() != 1 || !QByteArray("INEMC").contains(categoria)) return campo(n);
    if (!documento.isEmpty() && !Digitos(documento)) return campo(n);
    if (tipo == "C") {
      if (!documento.isEmpty() && documento.size() != 11) return campo(n);
    } else if (tipo == "2") {
      if (documento.isEmpty() || documento.size() > 8) return campo(n);
    } else if (tipo == " ") {
      // Only a final consumer goes without a document type.
      if (categoria != "C") return campo(n);
    } else {
      return campo(n);
    }
    if (abierto) return estado(n);
    m.ClientePendiente = f;
    return {n, TRechazo::Ninguno, {}};
  }

  if (c == "@") {
    if (f.size() != 2 || f[0].size() != 1 || !QByteArray("TABCM").contains(f[0]) || f[1] != "T") return campo("abrir");
    const char letra = f[0].at(0);
    const QString n = letra == 'T' ? "abrir-tique" : "abrir-factura";
    if (abierto) return estado(n);
    if (letra == 'T') {
      m.ClientePendiente.clear();
      Abrir(m, "tique", 0, ++m.UltimoTique);
      return {n, TRechazo::Ninguno, {}};
    }
    // An invoice needs its customer; an A (or M) invoice a registered one with a tax number.
    if (m.ClientePendiente.size() < 4) return estado(n);
    if ((letra == 'A' || letra == 'M') &&
        (!QByteArray("IN").contains(m.ClientePendiente[2]) || m.ClientePendiente[3] != "C" ||
         m.ClientePendiente[1].trimmed().size() != 11))
      return estado(n);
    int& contador = ContadorFactura(m, letra);
    Abrir(m, "factura", letra, ++contador);
    return {n, TRechazo::Ninguno, {}};
  }

  if (c == QByteArray(1, char(0x93))) {
    const QString n = "documento-asociado";
    static const QRegularExpression re(QStringLiteral("^[0-9]{4}-[0-9]{8}$"));
    if (f.size() != 2 || (f[0] != "1" && f[0] != "2") || !re.match(QString::fromLatin1(f[1])).hasMatch())
      return campo(n);
    if (abierto) return estado(n);
    m.DocumentoAsociado = f[1];
    return {n, TRechazo::Ninguno, {}};
  }

  if (c == QByteArray(1, char(0x80))) {
    const QString n = "abrir-nota-credito";
    if (f.size() != 3 || (f[0] != "R" && f[0] != "S") || f[1] != "T" || f[2].size() != 1 || !Digitos(f[2]))
      return campo(n);
    if (abierto || m.ClientePendiente.size() < 4 || m.DocumentoAsociado.isEmpty()) return estado(n);
    const char letra = f[0] == "R" ? 'A' : 'B';
    int& contador = ContadorNotaCredito(m, letra);
    Abrir(m, "nota-credito", letra, ++contador);
    return {n, TRechazo::Ninguno, {}};
  }

  if (c == "B") {
    const QString n = "item";
    if (f.size() != 8 || f[0].isEmpty() || f[0].size() > 20 || !Numero(f[1], 10) || Valor(f[1]) <= 0 ||
        !Numero(f[2], 4) || !Numero(f[3], 2) || Valor(f[3]) >= 100 || (f[4] != "m" && f[4] != "M") ||
        !Numero(f[5], 8) || Valor(f[5]) > 1 || !Digitos(f[6]) || f[7] != "T")
      return campo(n);
    if (!Fiscal(doc) || doc.EnPago) return estado(n);
    TRenglonModelo r{"item", f[0], Valor(f[1]), Valor(f[2]), Valor(f[3]), f[4] == "m"};
    // A subtracting line may not take the document below zero.
    if (r.Resta && doc.Total() - r.Cantidad * r.Precio < -0.005) return estado(n);
    doc.Renglones.append(r);
    return {n, TRechazo::Ninguno, {}};
  }

  if (c == "T") {
    const QString n = "descuento";
    if (f.size() != 5 || f[0].isEmpty() || !Numero(f[1], 2, true) || Valor(f[1]) == 0 || (f[2] != "m" && f[2] != "M") ||
        !Digitos(f[3]) || f[4] != "T")
      return campo(n);
    if (!Fiscal(doc) || doc.EnPago || !TieneItems(doc)) return estado(n);
    // "m" subtracts the amount, "M" adds it; a negative amount turns one into the other.
    const double efecto = (f[2] == "m" ? -1 : 1) * Valor(f[1]);
    if (doc.Total() + efecto < -0.005) return estado(n);
    doc.Renglones.append({efecto < 0 ? "descuento" : "recargo", f[0], 1, std::abs(efecto), 0, false});
    return {efecto < 0 ? "descuento" : "recargo", TRechazo::Ninguno, {}};
  }

  if (c == QByteArray(1, char(0x60))) {
    const QString n = "percepcion";
    if (f.size() != 3 || (f[0] != "**.**" && !Numero(f[0], 2)) || f[1].isEmpty() || !Numero(f[2], 2) ||
        Valor(f[2]) <= 0)
      return campo(n);
    if ((doc.Tipo != "factura" && doc.Tipo != "nota-credito") || doc.EnPago || !TieneItems(doc)) return estado(n);
    doc.Renglones.append({"percepcion", f[1], 1, Valor(f[2]), 0, false});
    return {n, TRechazo::Ninguno, {}};
  }

  if (c == "D") {
    if (f.size() != 4 || f[0].isEmpty() || f[0].size() > 30 || !Numero(f[1], 2) || (f[2] != "C" && f[2] != "T") ||
        !Digitos(f[3]))
      return campo("pago");
    if (f[2] == "C") {
      // The payment that cancels: the whole document is void, its number spent.
      if (!Fiscal(doc)) return estado("cancelar");
      Emitir(m, true);
      return {"cancelar", TRechazo::Ninguno, {}};
    }
    if (!Fiscal(doc) || !TieneItems(doc)) return estado("pago");
    doc.Renglones.append({"pago", f[0], 1, Valor(f[1]), 0, false});
    doc.EnPago = true;
    const double vuelto = std::max(0.0, doc.Pagado() - doc.Total());
    return {"pago", TRechazo::Ninguno, {QByteArray::number(vuelto, 'f', 2)}};
  }

  if (c == "A") {
    const QString n = "texto";
    if (f.size() != 2 || !Digitos(f[1])) return campo(n);
    if (!Fiscal(doc)) return estado(n);
    doc.Renglones.append({"texto", f[0], 0, 0, 0, false});
    return {n, TRechazo::Ninguno, {}};
  }

  if (c == "E") {
    const bool tique = doc.Tipo == "tique";
    const QString n = tique ? "cerrar-tique" : "cerrar-factura";
    if (!f.isEmpty()) return campo(n);
    if (!tique && doc.Tipo != "factura") return estado(n);
    const int numero = doc.Numero;
    Emitir(m, false);
    return {n, TRechazo::Ninguno, {Z(8, numero)}};
  }

  if (c == QByteArray(1, char(0x81))) {
    const bool noFiscal = doc.Tipo == "no-fiscal";
    const QString n = noFiscal ? "cerrar-no-fiscal" : "cerrar-nota-credito";
    if (f.size() != 1 || f[0].size() != 1 || !Digitos(f[0])) return campo(n);
    if (doc.Tipo != "nota-credito" && !noFiscal) return estado(n);
    const int numero = doc.Numero;
    Emitir(m, false);
    return {n, TRechazo::Ninguno, {Z(8, numero)}};
  }

  if (c == QByteArray(1, char(0x98))) {
    const QString n = "cancelar";
    if (!f.isEmpty()) return campo(n);
    if (!abierto) return estado(n);
    Emitir(m, true);
    return {n, TRechazo::Ninguno, {}};
  }

  if (c == "I") {
    const QString n = "item-no-fiscal";
    if (f.size() != 2 || f[0].isEmpty() || !Digitos(f[1])) return campo(n);
    if (abierto && doc.Tipo != "no-fiscal") return estado(n);
    if (!abierto) Abrir(m, "no-fiscal", 0, 0);
    doc.Renglones.append({"texto", f[0], 0, 0, 0, false});
    return {n, TRechazo::Ninguno, {}};
  }

  if (c == "J") {
    const QString n = "cerrar-no-fiscal";
    if (!f.isEmpty()) return campo(n);
    if (doc.Tipo != "no-fiscal") return estado(n);
    Emitir(m, false);
    return {n, TRechazo::Ninguno, {}};
  }

  if (c == "9") {
    if (f.size() != 1 || (f[0] != "X" && f[0] != "Z")) return campo("cierre");
    const bool z = f[0] == "Z";
    const QString n = z ? "cierre-z" : "cierre-x";
    if (abierto) return estado(n);
    if (!z) return {n, TRechazo::Ninguno, CamposCierre(m, ++m.CierresX)};
    const QList<QByteArray> datos = CamposCierre(m, ++m.UltimoCierreZ);
    m.InicioJornada = int(m.Emitidos.size());
    m.SinCierreZ24hs = false;
    return {n, TRechazo::Ninguno, datos};
  }

  return {"desconocido", TRechazo::Ninguno, {}};
}

}  // namespace

TRespuestaModelo ResponderHasar(TEstadoModelo& m, const TTramaRecibida& t, const TAjusteRespuesta& a) {
  // A test may mark a document open without saying which: it is a fiscal ticket, its number the
  // last one; and a document a test closed by clearing the flag is gone.
  SincronizarDocumento(m, "tique", 0);

  const TResultado r = Ejecutar(m, t);
  const QByteArray& abierto = m.Documento.Tipo;
  int fiscal = kEpsonFiscal;
  if (abierto == "tique" || abierto == "factura") fiscal |= kFiscalAbierto;
  if (abierto == "nota-credito" || abierto == "no-fiscal") fiscal |= kFiscalNoFiscalAbierto;
  if (r.Nombre == "desconocido") fiscal |= kFiscalDesconocido;
  if (r.Rechazo == TRechazo::Estado) fiscal |= kHasarFueraDeEstado;
  if (r.Rechazo == TRechazo::Campo) fiscal |= kHasarCampoFueraDeForma;
  const TEstado e{kHasarImpresora, fiscal, 0};
  const int seq = a.Secuencia.value_or(t.Secuencia);
  const bool ejecutado = r.Nombre != "desconocido" && r.Rechazo == TRechazo::Ninguno;
  return {TramaRespuestaSTX(CuerpoEpsonHasar(t, seq, Final(e, m, a), ejecutado ? r.Datos : QList<QByteArray>{})),
          r.Nombre, ejecutado};
}

}  // namespace modelo
