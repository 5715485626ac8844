/*
 * Builds the SQL and the texts for viewing one order, opening no window and running neither of the
 * two queries it returns. The header query adapts to the columns that Pedidos has, but gives its
 * results the same aliases in either case, so its reader needs no second form. Its distance column
 * is meant for the distance text, which must therefore understand the "-1" that stands in when the
 * column is absent. The items query, the seller's text and the chat link work from their arguments
 * and settings alone.
 */
#include "orders/uverdelivery_datos.h"

#include "data/globales.h"
#include "data/globales_textos.h"
#include "orders/uestadospedido.h"
#include "orders/upedidos_interno.h"
#include "settings/variables_configuracion.h"

#include <QStringList>

using pedidos_interno::PedidosTieneColumna;

QString ConsultaEncabezadoVerPedido(const QString& IdPedido) {
  const bool conOrigen = PedidosTieneColumna(QStringLiteral("iorigen"));
  const bool conDistancia = PedidosTieneColumna(QStringLiteral("rdistanciagps"));
  // Picks between the order's text and its customer's. With iorigen, the phone becomes
  // COALESCE(NULLIF(p.sTelefono, ''), c.sTelefono, ''); without it, COALESCE(c.sTelefono,
  // p.sTelefono, ''). Column names are pasted in unquoted, so pass only literals.
  auto propio = [&](const char* Pedido, const char* Cliente) {
    const QString c = QStringLiteral("c.") + QLatin1String(Cliente);
    // Without the customer row the order's own text is all there is, whatever the database.
    if (!conOrigen) return QStringLiteral("COALESCE(") + c + QStringLiteral(", p.") + QLatin1String(Pedido) + QStringLiteral(", '')");
    // NULLIF turns an empty order text into null; without it COALESCE would stop at the empty text
    // and never reach the customer's.
    return QStringLiteral("COALESCE(NULLIF(p.") + QLatin1String(Pedido) + QStringLiteral(", ''), ") + c + QStringLiteral(", '')");
  };
  // A scalar subquery gives null when no seller matches, which lets the COALESCE around it supply
  // the default. A stored empty name is not null and stays empty.
  const QString vendedor = QStringLiteral("(SELECT v.%1 FROM Vendedores v WHERE v.sCodVendedor = p.sCodVendedor LIMIT 1)");
  QStringList col;
  // SQLite's 'localtime' takes the stored time as UTC and shifts it to this computer's zone.
  col << QStringLiteral("strftime('%d/%m/%Y %H:%M:%S', p.fCreacion, 'localtime') AS Fecha")
      << propio("sDomicilio", "sDomicilio") + QStringLiteral(" AS Direccion")
      << propio("sTelefono", "sTelefono") + QStringLiteral(" AS Telefono")
      << propio("sNombre", "sRazonSocial") + QStringLiteral(" AS Cliente")
      << QStringLiteral("COALESCE(") + vendedor.arg(QStringLiteral("sApellido")) + QStringLiteral(", 'Mostrador') AS ApellidoVendedor")
      << QStringLiteral("COALESCE(") + vendedor.arg(QStringLiteral("sNombre")) + QStringLiteral(", 'Principal') AS NombreVendedor")
      << QStringLiteral("p.rTotBruto AS TotBruto") << QStringLiteral("p.rTotDescuento AS TotDescuentos")
      << QStringLiteral("p.rTotImpuestos AS TotImpuestos") << QStringLiteral("p.rTotNeto AS TotNeto")
      << QStringLiteral("p.sObservacion AS Observacion");
  // The one check on rdistanciagps also decides whether rMontoPago and iTipoPago are read.
  if (conDistancia) {
    col << QStringLiteral("p.rDistanciaGPS AS \"Distancia (KM)\"") << QStringLiteral("p.rMontoPago AS \"Monto Pago\"")
        << SqlEtiquetaTipoPago(QStringLiteral("p.iTipoPago")) + QStringLiteral(" AS \"Tipo Pago\"");
  } else {
    // These are text literals, so the distance arrives as "-1" and TextoDistanciaVerPedido parses
    // it into its no-location text.
    col << QStringLiteral("'-1' AS \"Distancia (KM)\"") << QStringLiteral("'-1' AS \"Monto Pago\"")
        << QStringLiteral("'Ninguno' AS \"Tipo Pago\"");
  }
  // The LEFT JOIN keeps the order's row when its customer is missing; an inner join would make the
  // order look nonexistent.
  return QStringLiteral("SELECT ") + col.join(QStringLiteral(", ")) +
         QStringLiteral(" FROM Pedidos p LEFT JOIN Clientes c ON c.id = p.idCliente WHERE p.id = ") + QuotedStr(IdPedido);
}

QString ConsultaItemsVerPedido(const QString& IdPedido) {
  return QStringLiteral(
             "SELECT idNumLinea AS Numero, sCodProducto AS Codigo, sNombre AS Producto, rPrecioU AS Precio, "
             "rCantidad AS Cantidad, rDescuentos AS Descuentos, rTotal AS Total FROM PedidosItems WHERE idPedido = ") +
         QuotedStr(IdPedido) + QStringLiteral(" ORDER BY idNumLinea");
}

// Only the name is tested, so an empty surname still leaves the leading comma.
QString TextoVendedorVerPedido(const QString& Apellido, const QString& Nombre) {
  return Nombre.isEmpty() ? Apellido : Apellido + QStringLiteral(", ") + Nombre;
}

namespace {
// QString::number writes a point and no thousands separators, so the replacement touches the
// decimal mark alone.
QString DosDecimales(double v) { return QString::number(v, 'f', 2).replace(QLatin1Char('.'), SeparadorDecimal()); }
}  // namespace

// Null must be tested first, since its empty text would fail to parse and give the no-location
// message. The limit itself counts as inside. The comparison uses the unrounded value: with a
// reach of 5, a distance of 5.004 is outside although both print as 5.00.
QString TextoDistanciaVerPedido(const QVariant& Distancia, double AlcanceKm) {
  if (Distancia.isNull()) return QStringLiteral("No registrada.");
  bool ok = false;
  const double d = Distancia.toString().toDouble(&ok);
  if (!ok || d == -1.0)
    return QStringLiteral("No pudimos obtener la ubicación del comprador y saber si se encuentra dentro del area de cobertura.");
  if (d > AlcanceKm)
    return DosDecimales(d) + QStringLiteral(" KM. Fuera del límite (") + DosDecimales(AlcanceKm) +
           QStringLiteral(" KM). Se calcula por GPS, seria bueno confirmar telefónicamente con el cliente.");
  return DosDecimales(d) + QStringLiteral(" KM. Dentro del límite (") + DosDecimales(AlcanceKm) +
         QStringLiteral(" KM). Se calcula por GPS.");
}

QString TextoPedidoNoEncontrado() {
  return QStringLiteral("No se pueden cargar los detalles del pedido de delivery.\r\n"
                        "Revise en \"Cambiar Estado\" si los campos Cliente y Vendedor son correctos.");
}

// A phone typed as "+54 11" travels as "%2B54%2011". The URL is built from encoded bytes so that
// those escapes are kept as they are. A blank host setting falls back to the default host.
QUrl EnlaceWhatsApp(const QString& Telefono) {
  const QString host = HostEnlaceWhatsApp.trimmed().isEmpty() ? QStringLiteral("api.whatsapp.com") : HostEnlaceWhatsApp.trimmed();
  const QByteArray telefono = QUrl::toPercentEncoding(Telefono);
  return QUrl::fromEncoded(QByteArrayLiteral("https://") + QUrl::toAce(host) + QByteArrayLiteral("/send/?phone=") + telefono +
                               QByteArrayLiteral("&text&app_absent=0"),
                           QUrl::StrictMode);
}
