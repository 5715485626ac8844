// Scale-label barcodes and the small sale-line rules.
#include "data/dmConexion.h"
#include "data/globales.h"

QString CodeBarIncio = QStringLiteral("20");
int CodeBarContiene = 0;
int CodeBarFormato = 1;
int CodeBarDecimales = 2;
QString CodeBarCodigoDeSuma = QStringLiteral("99998");
bool bUsarPrecioNeto = false;
int TipoOperacion = 0;
// RangoDeMesas, RangoDeMesasDesde, RangoDeMesasHasta and iCantidadDeMesas are defined with the
// general utilities, which read them too.

namespace {

// Positions counted from 1 in the 13-character code; the value field always ends at 12.
struct TFormatoEtiqueta {
  int inicioProducto;
  int largoProducto;
  int inicioValor;
};
constexpr TFormatoEtiqueta kFormatos[6] = {
    {3, 5, 8}, {3, 4, 7}, {2, 5, 7}, {2, 4, 6}, {3, 3, 6}, {2, 6, 8},
};
constexpr int kFinValor = 12;
constexpr int kInicioGramos = 10;

// The characters from position desde to hasta (from 1, both included); empty when none.
QString Posiciones(const QString& codigo, int desde, int hasta) {
  if (hasta < desde) return QString();
  return codigo.mid(desde - 1, hasta - desde + 1);
}

// A digit group as an integer; an empty group or one with anything but digits counts as 0.
qint64 Grupo(const QString& texto) {
  qint64 valor = 0;
  for (QChar c : texto) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    valor = valor * 10 + (c.unicode() - '0');
  }
  return valor;
}

qint64 Potencia10(int n) {
  qint64 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// entero + fraccion / 10^decimales in the money type, rounded to the nearest ten-thousandth
// (a half to even) where it has more decimals than four.
Currency Monto(qint64 entero, qint64 fraccion, int decimales) {
  qint64 bruto;
  if (decimales <= 4) {
    bruto = fraccion * Potencia10(4 - decimales);
  } else {
    const qint64 divisor = Potencia10(decimales - 4);
    bruto = fraccion / divisor;
    const qint64 resto = fraccion % divisor;
    if (resto * 2 > divisor || (resto * 2 == divisor && bruto % 2 != 0)) ++bruto;
  }
  return Currency::DesdeBruto(entero * Currency::kEscala + bruto);
}

}  // namespace

// --- Scale labels -----------------------------------------------------------------------------

void DecodificarCodigoPesable(const QString& codigo, QString& codigoProducto, Currency& cantidad, Currency& importe) {
  codigoProducto = codigo;
  cantidad = Currency();
  importe = Currency();
  if (codigo.size() != 13 || CodeBarIncio.isEmpty() || !codigo.startsWith(CodeBarIncio)) return;

  // The label of a total: its value is an amount with two decimals, whatever the layout. An
  // empty sum code would make every label a total, so it marks none.
  const QString prefijoSuma = CodeBarIncio + CodeBarCodigoDeSuma;
  if (!CodeBarCodigoDeSuma.isEmpty() && prefijoSuma.size() < 13 && codigo.startsWith(prefijoSuma)) {
    codigoProducto = CodeBarCodigoDeSuma;
    const Currency monto = Monto(Grupo(Posiciones(codigo, int(prefijoSuma.size()) + 1, 10)),
                                 Grupo(Posiciones(codigo, 11, 12)), 2);
    cantidad = monto;
    importe = monto;
    return;
  }

  if (CodeBarFormato < 1 || CodeBarFormato > 6) return;
  if (CodeBarContiene != 0 && CodeBarContiene != 1) return;
  const TFormatoEtiqueta& f = kFormatos[CodeBarFormato - 1];
  codigoProducto = Posiciones(codigo, f.inicioProducto, f.inicioProducto + f.largoProducto - 1);

  if (CodeBarContiene == 0) {
    // An amount: the last CodeBarDecimales digits of the value field are its decimals.
    const int largo = kFinValor - f.inicioValor + 1;
    const int decimales = qBound(0, CodeBarDecimales, 18);
    const int finEntero = kFinValor - qMin(decimales, largo);
    importe = Monto(Grupo(Posiciones(codigo, f.inicioValor, finEntero)),
                    Grupo(Posiciones(codigo, finEntero + 1, kFinValor)), decimales);
  } else {
    // A weight in kilograms; positions 10 to 12 are the grams.
    cantidad = Monto(Grupo(Posiciones(codigo, f.inicioValor, kInicioGramos - 1)),
                     Grupo(Posiciones(codigo, kInicioGramos, kFinValor)), 3);
  }
}

QString CompletarIzquierda(const QString& texto, int n, QChar relleno) {
  if (n <= 0) return QString();
  return (QString(n, relleno) + texto).right(n);
}

QString CodificarCodigoPesable(const QString& codigoProducto, Currency valor) {
  if (CodeBarFormato < 1 || CodeBarFormato > 6)
    throw Excepcion(QString::fromUtf8("El formato del código de barras de balanza debe ser de 1 a 6."));
  const TFormatoEtiqueta& f = kFormatos[CodeBarFormato - 1];
  // The decoder finds the fields at fixed positions, so the prefix must fill exactly what
  // stands before the product field.
  if (CodeBarIncio.size() != f.inicioProducto - 1)
    throw Excepcion(QString::fromUtf8("El prefijo del código de barras de balanza (%1) debe tener %2 dígito(s) "
                                      "con el formato %3.")
                        .arg(CodeBarIncio)
                        .arg(f.inicioProducto - 1)
                        .arg(CodeBarFormato));
  const QString producto = codigoProducto.trimmed();
  if (producto.size() > f.largoProducto)
    throw Excepcion(
        QString::fromUtf8("El codigo del producto es tiene más longitud, del que puede colocarse en el EAN13"));

  // The value field as the decoder reads it: an amount keeps CodeBarDecimales decimals at its
  // end, a weight always three (the grams).
  const int largoValor = kFinValor - f.inicioValor + 1;
  const int decimales = CodeBarContiene == 0 ? qBound(0, CodeBarDecimales, qMin(4, largoValor)) : 3;
  const int largoEntero = CodeBarContiene == 0 ? largoValor - decimales : kInicioGramos - f.inicioValor;
  // Truncated towards zero in the money type, so 1.15 keeps its cent.
  const qint64 escalaDecimales = Potencia10(decimales);
  const qint64 bruto = valor.Bruto();
  const qint64 entero = bruto / Currency::kEscala;
  const qint64 fraccion = (bruto % Currency::kEscala) / (Currency::kEscala / escalaDecimales);
  const QString textoEntero = QString::number(entero);
  if (bruto < 0 || textoEntero.size() > largoEntero || (largoEntero == 0 && entero != 0))
    throw Excepcion(
        QString::fromUtf8("La cantidad/precio del producto tiene más longitud, del que puede colocarse en el EAN13"));

  const QString doce = CodeBarIncio + CompletarIzquierda(producto, f.largoProducto, QLatin1Char('0')) +
                       CompletarIzquierda(textoEntero, largoEntero, QLatin1Char('0')) +
                       CompletarIzquierda(QString::number(fraccion), decimales, QLatin1Char('0'));
  return doce + CalcularDigitoEAN(doce);
}

// --- Sale lines -------------------------------------------------------------------------------

double CalcularNetoRenglon(double cantidad, double precioUnitario, double impuestoFijoUnitario, double porcentajeIVA,
                           double porcentajeOtro) {
  if (bUsarPrecioNeto) return cantidad * precioUnitario;
  return cantidad * (precioUnitario - impuestoFijoUnitario) / (1 + (porcentajeIVA + porcentajeOtro) / 100);
}

double CalcularImpuestosRenglon(double cantidad, double base, double resta1, double resta2, double impuestoFijoUnitario,
                                double porcentajeIVA, double porcentajeOtro) {
  return (porcentajeIVA + porcentajeOtro) / 100 * (base - resta1 - resta2) + cantidad * impuestoFijoUnitario;
}

bool EsNotaDeCredito(int tipo) { return tipo == 1 || tipo == 2; }

bool EsNotaDeCredito(const QString& TipoDoc) {
  return TipoDoc == QLatin1String("CNA") || TipoDoc == QLatin1String("CNB") || TipoDoc == QLatin1String("CNC") ||
         TipoDoc == QLatin1String("CND") || TipoDoc == QLatin1String("PSC");
}

int BoolATipoOperacion(bool valor) { return valor ? 1 : 0; }

// --- Tables and products --------------------------------------------------------------------

void ObtenerRangoMesas(int& desde, int& hasta) {
  if (RangoDeMesas) {
    desde = RangoDeMesasDesde;
    hasta = RangoDeMesasHasta;
  } else {
    desde = 1;
    hasta = iCantidadDeMesas;
  }
}

QString ArchivoAsignarMesas() {
  // The realm names the account's files the way it names its database.
  return CarpetaDatos() + NombreArchivoRealm(RealmLogin) + QStringLiteral("_asignarmesas.json");
}

QString ExtraerTalle(const QString& nombre) {
  const qsizetype inicio = nombre.indexOf(QLatin1String("T."));
  if (inicio < 0) return QString();
  qsizetype fin = inicio + 2;
  while (fin < nombre.size() && nombre.at(fin) >= QLatin1Char('0') && nombre.at(fin) <= QLatin1Char('9')) ++fin;
  if (fin == inicio + 2) return QString();
  return nombre.mid(inicio, fin - inicio);
}
