#include "printing/uvisorcliente.h"

#include "printing/uimpresion.h"

namespace {

QString Fila(const QString& Texto) {
  return Texto.left(kColumnasVisor).leftJustified(kColumnasVisor, QLatin1Char(' '));
}

bool EsSeparador(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Splits a line longer than the row at the last break that keeps the first part within 19
// columns: a blank or a tab is dropped at the break, a hyphen stays at the end of the first part.
// No such break: the line as it is, nothing after it.
std::pair<QString, QString> PartirLinea(const QString& Linea) {
  int corte = -1;      // characters of the first part
  int siguiente = -1;  // where the rest starts
  for (int i = 0; i < Linea.size() && i <= kColumnasAjusteVisor; ++i) {
    const QChar c = Linea.at(i);
    if (EsSeparador(c) && i > 0) {
      corte = i;
      siguiente = i + 1;
    } else if (c == QLatin1Char('-') && i < kColumnasAjusteVisor) {
      corte = i + 1;
      siguiente = i + 1;
    }
  }
  if (corte <= 0) return {Linea, QString()};
  QString resto = Linea.mid(siguiente);
  // The blanks after the break start no row.
  int inicio = 0;
  while (inicio < resto.size() && EsSeparador(resto.at(inicio))) ++inicio;
  return {Linea.left(corte), resto.mid(inicio)};
}

}  // namespace

TLineasVisor ComponerLineasVisor(const QString& Linea1, const QString& Linea2) {
  TLineasVisor l;
  if (Linea1.size() > 1 && Linea2.size() > 1) {
    l.U1 = Fila(Linea1);
    l.U2 = Fila(Linea2);
  } else if (Linea1.size() > 1 && Linea2.isEmpty()) {
    if (Linea1.size() <= kColumnasVisor) {
      l.U1 = Fila(Linea1);
    } else {
      const auto [primera, resto] = PartirLinea(Linea1);
      if (resto.isEmpty() && primera == Linea1) {
        // One long word: its first 20 characters, then the next 20.
        l.U1 = Fila(Linea1);
        l.U2 = Fila(Linea1.mid(kColumnasVisor));
      } else {
        l.U1 = Fila(primera);
        l.U2 = Fila(resto);
      }
    }
  }
  return l;
}

QByteArray ReinicioVisor() { return QByteArray("\x1b\x40", 2); }

QByteArray TextoVisor(const TLineasVisor& Lineas) { return ConvertirTextoImpresora(Lineas.U1 + Lineas.U2); }

TOrdenVisor ComponerOrdenVisor(const QList<TItemOrdenVisor>& Renglones, double DescuentosConIVA, double TotalVenta) {
  TOrdenVisor o;
  if (Renglones.isEmpty()) {
    o.Bienvenida = true;
    return o;
  }
  o.Items = Renglones;
  if (DescuentosConIVA > 0) o.Descuentos.append({kDescuentoOrdenVisor, -DescuentosConIVA});
  o.Total = TotalVenta;
  return o;
}

bool EnviarDocumentoPantalla(bool HayServidor, const TPantallasEnUso& EnUso, int Clientes) {
  return HayServidor && EnUso.Alguna() && Clientes > 0;
}

bool TocaDescargarImagenes(TFechaHora Anterior, TFechaHora Ahora) {
  if (Anterior.EsNula()) return true;
  const int64_t ms = Anterior.MsHasta(Ahora);
  return (ms < 0 ? -ms : ms) / 60000 > 5;
}
