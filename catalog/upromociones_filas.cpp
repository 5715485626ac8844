/*
 * Turns the promotion editor's choices into a summary sentence and into the columns of a stored
 * row, and converts between screen values and their stored form. ResumenPromocion works from list
 * positions and yields the sentence plus the condition references; EscribirFilaPromocion takes
 * references and typed values in a TPromocionEditada and writes them through the small converters
 * above it. Type and payment lists are fixed and positional, so their order must match the switch
 * on iTipo and the array of ticked media. No function here keeps state between calls; the writer
 * reads the global idEmpresa.
 */
#include "catalog/upromociones_filas.h"

#include "data/fechahora.h"
#include "data/globales_esquema.h"
#include "data/globales_textos.h"
#include "platform/memtable.h"
#include "sale/promotions/umotorpromociones.h"

#include <charconv>

namespace {

// Decodes the literal as UTF-8, which texts such as "(o más)" need; read as Latin-1, each accented
// letter would become two characters.
QString T(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Flags are stored as the text "T" or "F", not as a number.
QString Booleano(bool Valor) { return Valor ? QStringLiteral("T") : QStringLiteral("F"); }

}  // namespace

// The position of a name is the iTipo stored in the rows and switched on in ResumenPromocion, so a
// new type goes at the end; inserting one earlier would rename the stored promotions after it.
const QStringList& TiposPromocion() {
  static const QStringList kTipos = {
      T("General - Descuento por cliente"),
      T("General - Descuento por medio de pago"),
      T("General - Descuento por monto"),
      T("Por Producto - Descuento por Producto"),
      T("Por Producto - Promocion AxB"),
      T("Por Producto - Promocion A+B"),
      T("Por Producto - Descuento variable por cantidad"),
      T("Por Producto - Descuento fijo"),
      T("Por Producto - Promocion AxB mas barato"),
      T("Global - Cantidad / Bulto"),
  };
  return kTipos;
}

QString NombreTipoPromocion(int iTipo) {
  // The upper bound is the constant, not the list's size, so at() stays in range only while the
  // list holds kCantidadTiposPromocion names.
  return iTipo >= 0 && iTipo < kCantidadTiposPromocion ? TiposPromocion().at(iTipo) : QString();
}

// Rows store these codes as text, so reordering them leaves stored data readable, but the index
// into TMediosPagoMarcados moves with them.
const QStringList& MediosPagoPromocion() {
  static const QStringList kMedios = {
      QStringLiteral("EFECTIVO"), QStringLiteral("DEBITO"),        QStringLiteral("CREDITO"),  QStringLiteral("QR"),
      QStringLiteral("MPPOINT"),  QStringLiteral("CTACTE"),        QStringLiteral("GIFTCARD"), QStringLiteral("CLOVER"),
      QStringLiteral("CHEQUE"),   QStringLiteral("TRANSFERENCIA"),
  };
  return kMedios;
}

QString GuardarMediosDePago(bool Limitado, const TMediosPagoMarcados& Marcados) {
  // A limit switched off discards the ticks and gives the same empty text as a limit with nothing
  // ticked, so the two cannot be told apart on loading.
  if (!Limitado) return {};
  QStringList codigos;
  for (int i = 0; i < kCantidadMediosPagoPromocion; ++i)
    if (Marcados[size_t(i)]) codigos << MediosPagoPromocion().at(i);
  // With entries 0 and 3 ticked the result is "EFECTIVO,QR".
  return codigos.join(QLatin1Char(','));
}

TMediosPagoMarcados CargarMediosDePago(const QString& Texto) {
  TMediosPagoMarcados marcados{};
  // The pieces are not trimmed: "EFECTIVO, QR" ticks only EFECTIVO, because " QR" differs from the
  // code. Codes outside the list are ignored, and so are lost if the marks are saved again.
  const QStringList codigos = Texto.split(QLatin1Char(','));
  for (int i = 0; i < kCantidadMediosPagoPromocion; ++i)
    marcados[size_t(i)] = codigos.contains(MediosPagoPromocion().at(i), Qt::CaseSensitive);
  return marcados;
}

QVariant ReferenciaPromocion(const QString& Id) {
  // The null keeps the string type. Only the length is tested, so a text of 36 characters or more
  // passes through whatever its form.
  if (Id.length() < 36) return QVariant(QMetaType(QMetaType::QString));
  return Id;
}

TBonificacionPromocion ValorBonificacion(double Valor, bool EnPesos, bool Recargo) {
  // The sign alone tells a surcharge from a discount: 10 as a percentage surcharge gives
  // Porcentaje -10 and Monto 0.
  const double v = Recargo ? -Valor : Valor;
  TBonificacionPromocion b;
  if (EnPesos) b.Monto = v;
  else b.Porcentaje = v;
  return b;
}

int SucursalDeEntrada(const QString& Entrada) {
  const QByteArray t = Entrada.trimmed().toLatin1();
  int n = -1;
  const auto [fin, ec] = std::from_chars(t.constData(), t.constData() + t.size(), n);
  // The whole trimmed text must be the number: " 3 " gives 3, while "3 Centro", an empty text or a
  // value too large for an int gives -1.
  if (ec != std::errc() || fin != t.constData() + t.size() || t.isEmpty()) return -1;
  return n;
}

void EscribirFilaPromocion(TMemTable& Promociones, const TPromocionEditada& p, bool Borrada, const QDateTime& Ahora) {
  auto campo = [&](const char* Nombre, const QVariant& Valor) {
    Promociones.FieldByName(QLatin1String(Nombre)).SetValue(Valor);
  };
  // Looks the column up before writing, so a table without it is left alone instead of being asked
  // for a missing field.
  auto opcional = [&](const char* Nombre, const QVariant& Valor) {
    if (Promociones.IndiceCampo(QLatin1String(Nombre)) >= 0) campo(Nombre, Valor);
  };
  // One reference serves both the condition and the bonus: Bonif1idRef and Bonif1iTipoRef repeat
  // the Cond1 pair.
  const QVariant ref1 = ReferenciaPromocion(p.Cond1idRef);
  campo("idEmpresa", idEmpresa);
  campo("sDescripcion", p.sDescripcion);
  campo("sLeyendaTicket", p.sLeyendaTicket);
  campo("iTipo", p.iTipo);
  campo("fVigenciaDesde", FechaAISOUTC(TFechaHora::DesdeQDateTime(p.Desde)));
  campo("fVigenciaHasta", FechaAISOUTC(TFechaHora::DesdeQDateTime(p.Hasta)));
  campo("bActivo", Booleano(p.bActivo));
  // The order must follow p.Dias, whose index 0 is Monday.
  const char* dias[] = {"bLunes", "bMartes", "bMiercoles", "bJueves", "bViernes", "bSabado", "bDomingo"};
  for (size_t i = 0; i < 7; ++i) campo(dias[i], Booleano(p.Dias[i]));
  campo("Cond1idRef", ref1);
  campo("Cond1iTipoRef", p.Cond1iTipoRef);
  campo("Cond1rCantidad", p.Cond1rCantidad);
  campo("Cond2idRef", ReferenciaPromocion(p.Cond2idRef));
  campo("Cond2iTipoRef", p.Cond2iTipoRef);
  campo("Cond2rCantidad", p.Cond2rCantidad);
  // The upper limit repeats the lower one, here and for the amount below, so the stored range has
  // a single value.
  campo("Cond1rCantidadHasta", p.Cond1rCantidad);
  campo("Cond1rMonto", p.Cond1rMonto);
  campo("Cond1rMontoHasta", p.Cond1rMonto);
  campo("Bonif1idRef", ref1);
  campo("Bonif1iTipoRef", p.Cond1iTipoRef);
  campo("Bonif1rCantidad", p.Bonif1rCantidad);
  campo("sPromocion", p.sPromocion ? QVariant(*p.sPromocion) : QVariant(QMetaType(QMetaType::QString)));
  opcional("iListaDePrecios", p.iListaDePrecios);
  // The moment is formatted once so that both columns hold the same text. Without Borrada neither
  // column is touched here.
  if (Borrada) {
    const QString ahora = FechaAISOUTC(TFechaHora::DesdeQDateTime(Ahora));
    campo("DeletedOn", ahora);
    campo("UpdatedOn", ahora);
  }
  opcional("bAplicaSobreElPrecio", Booleano(p.bAplicaSobreElPrecio));
  opcional("idSucursal", p.idSucursal);
  opcional("sMediosPago", p.sMediosPago);
  // Both columns are written each time, so a promotion changed from percentage to amount does not
  // keep its old percentage.
  const TBonificacionPromocion b = ValorBonificacion(p.ValorBonif, p.EnPesos, p.Recargo);
  campo("Bonif1rPorcentaje", b.Porcentaje);
  campo("Bonif1rMonto", b.Monto);
}

QString TextoCantidadPromocion(double Valor) {
  char texto[64];
  // to_chars writes the shortest text that reads back as the same double, with a point as decimal
  // separator whatever the locale.
  const auto [fin, ec] = std::to_chars(texto, texto + sizeof texto, Valor);
  return ec == std::errc() ? QString::fromLatin1(texto, int(fin - texto)) : QStringLiteral("0");
}

TResumenPromocion ResumenPromocion(const TDatosResumenPromocion& d) {
  TResumenPromocion r;
  const QString N = TextoCantidadPromocion(d.N);
  const QString M = TextoCantidadPromocion(d.M);
  const QString D = d.Recargo ? QStringLiteral("Recargo") : QStringLiteral("Descuento");
  // Kept apart from cola because types 1 and 5 use the percentage wording even when EnPesos is
  // set. A discount of 10 reads " aplicar un 10% de Descuento".
  const QString colaPorcentaje =
      QStringLiteral(" aplicar un ") + TextoCantidadPromocion(d.Valor) + QStringLiteral("% de ") + D;
  const QString cola = d.EnPesos
                           ? QStringLiteral(" aplicar $ ") + FormatearImporte(d.Valor) + QStringLiteral(" de ") + D
                           : colaPorcentaje;

  // The product-side reference: product A counted in units or packages, the family, or the text.
  int tipoLado = kRefProducto;
  QString refLado, X;
  // A promotion text has no id, so refLado stays empty there and ReferenciaPromocion would turn it
  // into null. Position 0 and unexpected ones fall to product A.
  switch (d.LadoProducto) {
    case 1:
      tipoLado = kRefFamilia;
      refLado = d.FamiliaId;
      X = d.FamiliaNombre;
      break;
    case 2:
      tipoLado = kRefBulto;
      refLado = d.ProductoAId;
      X = d.ProductoANombre;
      break;
    case 3:
      tipoLado = kRefTextoPromocion;
      X = d.TextoPromocion;
      break;
    default:
      refLado = d.ProductoAId;
      X = d.ProductoANombre;
      break;
  }
  // The arguments run product, package, text, family, which is not the order of the LadoProducto
  // positions (family is 1, package 2, text 3).
  auto lado = [&](const char* Producto, const char* Bulto, const char* Texto, const char* Familia) {
    const char* t = d.LadoProducto == 1   ? Familia
                    : d.LadoProducto == 2 ? Bulto
                    : d.LadoProducto == 3 ? Texto
                                          : Producto;
    return T(t);
  };
  // Types that do not call this either set their own reference or keep kRefNinguna.
  auto conLado = [&] {
    r.Cond1iTipoRef = tipoLado;
    r.Cond1idRef = refLado;
  };
  // Closes the bracket that the wordings passed to lado leave open.
  const QString X1 = X + QStringLiteral("] ");

  switch (d.iTipo) {
    case 0:
      if (d.Cliente == 1) {
        r.Texto = QStringLiteral("Al Tipo de Cliente [") + d.TipoClienteNombre + QStringLiteral("] ") + cola;
        r.Cond1iTipoRef = kRefTipoCliente;
        r.Cond1idRef = d.TipoClienteId;
      } else {
        r.Texto = QStringLiteral("Al Cliente [") + d.ClienteNombre + QStringLiteral("] ") + cola;
        r.Cond1iTipoRef = kRefCliente;
        r.Cond1idRef = d.ClienteId;
      }
      break;
    case 1:
      if (d.Medio == 1) {
        r.Texto = T("A la Condición de Venta [") + d.CondVentaNombre + QStringLiteral("] ") + colaPorcentaje;
        r.Cond1iTipoRef = kRefCondicionVenta;
        r.Cond1idRef = d.CondVentaId;
      } else {
        const bool debito = d.MedioTipo == 1;
        r.Texto = QStringLiteral("Al Medio de Pago [") +
                  (debito ? QStringLiteral("Debito") : QStringLiteral("Efectivo")) + QStringLiteral("] ") +
                  colaPorcentaje;
        r.Cond1iTipoRef = kRefMedioPago;
        r.Cond1idRef = QLatin1String(debito ? kIdMedioDebito : kIdMedioEfectivo);
      }
      break;
    // An amount condition points at no record, so both references keep their defaults.
    case 2:
      r.Texto = QStringLiteral("Por un monto mayor o igual a [") + TextoCantidadPromocion(d.Monto) +
                QStringLiteral("] ") + cola;
      break;
    case 3:
      r.Texto = lado("Al Producto [", "Al bulto del Producto [", "Al Texto Promocion [", "A la Familia [") + X1 + cola;
      conLado();
      break;
    case 4:
      // N 3, M 1 and product "Agua" read "Por Cada 3 UN. Producto [Agua] Bonificar 1 UN."
      r.Texto = QStringLiteral("Por Cada ") + N +
                lado(" UN. Producto [", " BULTO. Producto [", " del Texto Promocion [", " de la Familia [") + X1 +
                QStringLiteral("Bonificar ") + M + QStringLiteral(" UN.");
      conLado();
      break;
    // The one type that fills the second condition. Both sides are products counted in units, so
    // LadoProducto plays no part.
    case 5:
      r.Texto = QStringLiteral("Por Cada ") + N + QStringLiteral(" UN. [") + d.ProductoANombre +
                QStringLiteral("] + ") + TextoCantidadPromocion(d.N2) + QStringLiteral(" UN. [") + d.ProductoBNombre +
                QStringLiteral("] ") + colaPorcentaje;
      r.Cond1iTipoRef = kRefProducto;
      r.Cond1idRef = d.ProductoAId;
      r.Cond2iTipoRef = kRefProducto;
      r.Cond2idRef = d.ProductoBId;
      break;
    case 6:
      r.Texto = QStringLiteral("Cada ") + N +
                lado(" UN. Producto [", " BULTO. Producto [", " del Texto Promocion [", " de la Familia [") + X1 + cola;
      conLado();
      break;
    case 7:
      r.Texto = lado("Cada 1 UN. Producto [", "Cada 1 BULTO. Producto [", "Cada 1 de Texto Promocion [",
                     "Cada 1 de la Familia [") +
                X1 + cola;
      conLado();
      break;
    case 8: {
      // Only the family and text wordings open a bracket, so only they append X1.
      const QString resto = d.LadoProducto == 1   ? T(" (o más) de la Familia [") + X1
                            : d.LadoProducto == 2 ? T(" (o más) bultos de cualquier producto ")
                            : d.LadoProducto == 3 ? T(" (o más) del Texto Promoción [") + X1
                                                  : T(" (o más) de cualquier producto ");
      r.Texto = QStringLiteral("Llevando ") + N + resto + QStringLiteral("Bonificar ") + M +
                QStringLiteral(" de los productos mas baratos.");
      conLado();
      break;
    }
    case 9:
      r.Texto =
          QStringLiteral("Llevando ") + N +
          (d.Unidades == 1 ? T(" (o más) bultos de productos iguales") : T(" (o más) unidades de productos iguales")) +
          cola;
      // Only the kind is set, to tell packages from units; the id stays empty because the sentence
      // names no particular product.
      r.Cond1iTipoRef = d.Unidades == 1 ? kRefBulto : kRefProducto;
      break;
    default: r.Texto = QStringLiteral("Tipo de promocion no soportada"); break;
  }
  return r;
}
