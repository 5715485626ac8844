// The ticket document's item sections (see ucomprobanteescpos_secciones.h).

#include "printing/ucomprobanteescpos_secciones.h"

#include "data/globales_esquema.h"
#include "data/globales_textos.h"
#include "data/importes.h"
#include "platform/dataset.h"
#include "printing/udocumentos_comun.h"
#include "printing/uformatopascal.h"
#include "settings/variables_configuracion.h"

namespace {

// An amount as money: the company's decimals, halves away from zero.
double Redondeado(double valor) { return RedondearImporte(static_cast<long double>(valor)).ADouble(); }

double NumeroTexto(const QString& t) {
  bool ok = false;
  const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
  return ok ? v : 0;
}

}  // namespace

void SeccionEncabezadoItems(TTicketEnArmado& T, const QString& Leyenda, const QString& CantidadLeyenda,
                            double ImporteLeyenda) {
  if (!Leyenda.isEmpty()) {
    T.X << LineaGuiones() << Linea(QStringLiteral("Cant. X Descripcion") + BlancosTicket(T.L - 26) + QStringLiteral("Importe"))
        << LineaGuiones()
        << Linea(FormatoPascal(QStringLiteral("%.4f X %s %-10s"),
                               {NumeroTexto(CantidadLeyenda), Leyenda, FormatearImporte(ImporteLeyenda)}));
  } else {
    T.X << LineaGuiones() << Linea(QStringLiteral("Cant./Precio Unit.") + BlancosTicket(T.L - 26) + QStringLiteral("Importe"))
        << Linea(QStringLiteral(" Descripcion")) << LineaGuiones();
  }
}

QByteArray PrimeraLineaItem(const TTicketEnArmado& T, double Cantidad, double PrecioU, double Importe) {
  const QString primera = FormatoPascal(QStringLiteral("%.4f X %-10s"), {Cantidad, FormatearImporte(PrecioU)});
  QString linea = primera + BlancosTicket(T.L - (int(primera.size()) + 10)) +
                  FormatoPascal(QStringLiteral("%10s      "), {FormatearImporte(Importe)});
  while (linea.endsWith(QLatin1Char(' '))) linea.chop(1);
  return Linea(linea);
}

QByteArray SegundaLineaItem(const TTicketEnArmado& T, const QString& Nombre, double PorcIVA) {
  return Linea(FormatoPascal(QStringLiteral(" %-") + QString::number(T.L - 9) + QStringLiteral("s"), {Nombre}) +
               QStringLiteral("(") + FormatoPascal(QStringLiteral("#0.00"), {PorcIVA}) + QStringLiteral(")"));
}

void SeccionItemsComprobante(TTicketEnArmado& T, TDataSet& R, bool ConLeyenda, bool MostrarEstado, TTotalesTicket& Tot) {
  for (R.First(); !R.Eof(); R.Next()) {
    const double cantidad = R.FieldByName(QStringLiteral("rCantidad")).AsFloat();
    const double precio = ACuatroDecimales(R.FieldByName(QStringLiteral("rPrecioU")).AsFloat());
    const double total = ACuatroDecimales(R.FieldByName(QStringLiteral("rTotal")).AsFloat());
    const double neto = ACuatroDecimales(R.FieldByName(QStringLiteral("rNeto")).AsFloat());
    const auto campoDescuentos = R.FieldByName(QStringLiteral("rDescuentos"));
    const double descuentos = ACuatroDecimales(campoDescuentos.AsFloat());
    const double promociones = ACuatroDecimales(R.FieldByName(QStringLiteral("rPromociones")).AsFloat());
    const double iva = R.FieldByName(QStringLiteral("rPorcIVA")).AsFloat();
    const double dgr = R.FieldByName(QStringLiteral("rPorcDGR")).AsFloat();
    const double internos = ACuatroDecimales(R.FieldByName(QStringLiteral("rValorImpInterno")).AsFloat());
    const double f = 1 + (iva + dgr) / 100;
    Tot.Cantidad += cantidad;
    // A line's promotion and discount with their taxes, each rounded as money: the line's amount
    // is its total plus them, so the item lines less the promotion and discount lines are the
    // total printed below.
    const double promocionesConImpuestos = Redondeado(promociones * f);
    const double descuentosConImpuestos = Redondeado(descuentos * f);
    double importe = total;
    if (T.AoM) importe = neto;
    else if (T.Letra == QStringLiteral("B") || T.Letra == QStringLiteral("C"))
      importe = total + descuentosConImpuestos + promocionesConImpuestos;
    if (!ConLeyenda) {
      T.X << PrimeraLineaItem(T, cantidad, precio, importe);
      const QString nombre = ImprimirCantidadYCodigoDeArticulos
                                 ? R.FieldByName(QStringLiteral("sCodProducto")).AsString() + QStringLiteral(" - ") +
                                       R.FieldByName(QStringLiteral("sNombre")).AsString()
                                 : R.FieldByName(QStringLiteral("sNombre")).AsString();
      T.X << SegundaLineaItem(T, nombre, iva);
      if (ImprimirDivisorDeItems) T.X << LineaVacia();
    }
    if (promociones > 0) {
      QString descripcion = QStringLiteral("PROMOCIONES");
      double monto = promociones;
      if (VersionParametros >= 22) {
        descripcion = R.FieldByName(QStringLiteral("sLeyendaTicket")).AsString();
        // The row holds the promotion net of taxes whatever its flag says (a promotion taken
        // with taxes, as the customer promotion is, was converted to net when the line took
        // it): an A or M document shows it net as its lines, any other letter with taxes as its
        // lines, so that the promotion line and the item line agree.
        if (!T.AoM) monto = promociones * f;
      }
      monto = Redondeado(monto);
      SumarPromocionTicket(Tot.Promociones, descripcion, monto, 21.0);
      Tot.P += monto;
    }
    if (!campoDescuentos.IsNull() && descuentos != 0)
      Tot.D += T.AoM ? descuentos : Redondeado(descuentos * (1 + iva / 100));
    if (internos > 0) Tot.Internos += internos * cantidad;
    if (iva > 0) {
      const double montoIVA = iva * (neto - descuentos - promociones) / 100;
      Tot.PorAlicuota.Agregar(iva, montoIVA, neto);
      Tot.IVA += montoIVA;
    }
    if (dgr > 0) Tot.IIBB += dgr * (neto - descuentos - promociones) / 100;
    if (MostrarEstado) ProcesarMensajes();
  }
}
