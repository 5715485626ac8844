/*
 * Extends the order fixture so board tests can seed orders, items and riders as plain rows. SetUp
 * builds the extra tables and registers sync kinds on top of the base fixture, after which the
 * helpers insert through Ejecutar. The ids returned for orders and riders are what a test uses to
 * refer to those rows later; an order's id also links its items.
 */
#include "tests/support/pedidosboard_prueba.h"

#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "data/utabla.h"
#include "sync/umodelo.h"
#include "tools/nube-local/modelo.h"

#include <gtest/gtest.h>

namespace {
// Fixed notation with a dot keeps the text valid in SQL: 1234567.5 gives 1234567.5000, where the
// default format would give 1.23457e+06.
QString Numero(double v) { return QString::number(v, 'f', 4); }
}  // namespace

void EntornoPedidosBoard::SetUp() {
  EntornoPedidos::SetUp();
  // A fatal assertion in the base SetUp only leaves that function, so without this check the
  // tables would be created on a half-built fixture.
  if (HasFatalFailure()) return;
  for (const char* t : {"Delivery", "Cajas"}) {
    const QString tabla = QString::fromLatin1(t);
    QString error;
    ASSERT_TRUE(EjecutarQuery(tabla, Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla))), error))
        << error.toStdString();
  }
  // The rows' sync kinds: the orders and the riders are written locally and uploaded later.
  Ejecutar(QStringLiteral("CREATE TABLE IF NOT EXISTS Modelos (idTabla TEXT(50), iTipoSincro INTEGER)"));
  Ejecutar(QStringLiteral("INSERT INTO Modelos VALUES ('Pedidos', 2), ('PedidosItems', 2), ('Delivery', 3)"));
  OlvidarListasColumnas();
  mensajes.clear();
}

void EntornoPedidosBoard::TearDown() { EntornoPedidos::TearDown(); }

QDateTime EntornoPedidosBoard::Momento(int Dias, int Hora, int Minuto) const {
  // The date and time are taken as local time. Dias may be negative: Momento(-1, 23, 30) is
  // yesterday at 23:30.
  return QDateTime(HoyFH().Fecha().addDays(Dias), QTime(Hora, Minuto));
}

QString EntornoPedidosBoard::AgregarPedido(const TPedidoPrueba& p) {
  const QString id = p.Id.isEmpty() ? CrearGUID() : p.Id;
  // Any value other than empty or "-" is written as given, with no check that the customer exists.
  const QString cliente = p.IdCliente.isEmpty() ? IdCliente(QStringLiteral("1"))
                          : p.IdCliente == QLatin1String("-") ? QStringLiteral("99999999-0000-0000-0000-00000000dead")
                                                               : p.IdCliente;
  const QDateTime carga = p.Carga.isValid() ? p.Carga : Ahora();
  // The first arg call fills %1 to %9 and the second %10 to %15. The load moment goes into both
  // fcarga and fpedido, and Total into both rtotbruto and rtotneto, since discounts and taxes are
  // 0.
  Ejecutar(QStringLiteral("INSERT INTO Pedidos (id, idempresa, idcliente, imesa, itipo, iestado, iorigen, fcarga, fpedido, "
                          "snombre, sdomicilio, stelefono, sobservacion, scodvendedor, rtotbruto, rtotneto, rtotdescuento, "
                          "rtotimpuestos, scondventa, scondpago, rdistanciagps, itipopago, rmontopago) VALUES "
                          "(%1, %2, %3, %4, %5, %6, %7, %8, %8, %9, %10, %11, %12, %13, %14, %14, 0, 0, 'CDO', 'EFECTIVO', %15, 0, 0)")
               .arg(QuotedStr(id), QuotedStr(idEmpresa), QuotedStr(cliente), QString::number(p.Mesa), QString::number(p.Tipo),
                    QString::number(p.Estado), QString::number(p.Origen), QuotedStr(FechaAISOUTC(TFechaHora::DesdeQDateTime(carga))),
                    QuotedStr(p.Nombre))
               .arg(QuotedStr(p.Domicilio), QuotedStr(p.Telefono), QuotedStr(p.Observacion),
                    p.CodVendedor.isEmpty() ? QStringLiteral("NULL") : QuotedStr(p.CodVendedor), Numero(p.Total),
                    Numero(p.DistanciaGPS)));
  return id;
}

void EntornoPedidosBoard::AgregarItem(const QString& IdPedido, const QString& Codigo, const QString& Nombre, double Cantidad,
                                      double PrecioU, double Descuentos) {
  // Descuentos is an amount for the whole line: 2 units at 100 with 10 off store 190 as rtotal and
  // rneto. The order's own totals stay as AgregarPedido wrote them.
  Ejecutar(QStringLiteral("INSERT INTO PedidosItems (id, idpedido, scodproducto, snombre, rcantidad, rpreciou, rtotal, rneto, "
                          "rdescuentos, rimpuestos) VALUES (%1, %2, %3, %4, %5, %6, %7, %7, %8, 0)")
               .arg(QuotedStr(CrearGUID()), QuotedStr(IdPedido), QuotedStr(Codigo), QuotedStr(Nombre), Numero(Cantidad),
                    Numero(PrecioU), Numero(Cantidad * PrecioU - Descuentos), Numero(Descuentos)));
}

QString EntornoPedidosBoard::AgregarRepartidor(const QString& Codigo, const QString& Apellido, const QString& Nombre, bool Activo,
                                               bool Borrado) {
  const QString id = CrearGUID();
  // Activo and Borrado are independent: a deleted rider keeps its row and its bactivo, and differs
  // only by a non-null deletedon.
  Ejecutar(QStringLiteral("INSERT INTO Delivery (id, idempresa, scoddelivery, sapellido, snombre, bactivo, deletedon) "
                          "VALUES (%1, %2, %3, %4, %5, %6, %7)")
               .arg(QuotedStr(id), QuotedStr(idEmpresa), QuotedStr(Codigo), QuotedStr(Apellido), QuotedStr(Nombre),
                    QuotedStr(Activo ? QStringLiteral("T") : QStringLiteral("F")),
                    Borrado ? QuotedStr(QStringLiteral("2026-01-01T00:00:00.000Z")) : QStringLiteral("NULL")));
  return id;
}
