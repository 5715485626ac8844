/*
 * Adds the delivery tables to the order fixture and writes the rows that the delivery lists are
 * read from. The long form of Delivery does the main work, filling a Pedidos row from a
 * TDeliveryPrueba, and the short form only prepares one for it. Items, riders and the branch's
 * reach are written separately, and an order is tied to its rider by the id that Repartidor
 * returns. Ids then runs the query from ConsultaListaDelivery on those rows, so tests compare both
 * the selection and its order.
 */
#include "tests/support/delivery_prueba.h"

#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "data/utabla.h"
#include "platform/memtable.h"
#include "sync/umodelo.h"
#include "tools/nube-local/modelo.h"

#include <gtest/gtest.h>

namespace {
// Fixed notation with a decimal point, whatever the locale, so the text can go straight into SQL:
// 1500 becomes 1500.0000.
QString Numero(double v) { return QString::number(v, 'f', 4); }
// An empty text becomes an unquoted NULL, so the optional links of an order, such as its sale or
// rider, are stored as absent and not as empty strings.
QString TextoONulo(const QString& t) { return t.isEmpty() ? QStringLiteral("NULL") : QuotedStr(t); }
}  // namespace

void EntornoDelivery::SetUp() {
  EntornoPedidos::SetUp();
  // Stops here if the order fixture failed, since its fatal assertions do not leave this function.
  if (HasFatalFailure()) return;
  for (const char* t : {"Sucursales", "Ventas", "Delivery"}) {
    const QString tabla = QString::fromLatin1(t);
    QString error;
    ASSERT_TRUE(EjecutarQuery(tabla, Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla))), error))
        << error.toStdString();
  }
  // The sync kinds ActualizarRegistro reads: no row, so the orders are written locally for upload.
  Ejecutar(QStringLiteral("CREATE TABLE IF NOT EXISTS Modelos (idTabla TEXT(50), iTipoSincro INTEGER)"));
  OlvidarListasColumnas();
}

QString EntornoDelivery::Delivery(TDeliveryPrueba p, int Minutos) {
  const QString id = p.Id.isEmpty() ? CrearGUID() : p.Id;
  // Three cases: empty takes the fixture's customer "1", "-" takes an id meant to match no
  // customer, and anything else is used as given.
  const QString cliente = p.IdCliente.isEmpty() ? IdCliente(QStringLiteral("1"))
                          : p.IdCliente == QLatin1String("-") ? QStringLiteral("99999999-0000-0000-0000-00000000dead")
                                                               : p.IdCliente;
  // An explicit load time wins and Minutos is then ignored. Otherwise 10 minutes means 600 seconds
  // before Ahora(); the cast makes the product 64-bit.
  const QDateTime carga = p.Carga.isValid() ? p.Carga : Ahora().addSecs(-60 * qint64(Minutos));
  const QString t = QuotedStr(FechaAISOUTC(TFechaHora::DesdeQDateTime(carga)));
  // One moment, %7, fills all six time columns, so the order has no gap between loading and
  // delivery. The first arg call fills %1 to %9 and the second %10 to %16, because each call takes
  // the lowest placeholders left; a new value must keep that order.
  Ejecutar(QStringLiteral("INSERT INTO Pedidos (id, idempresa, idcliente, imesa, itipo, iestado, iorigen, fcarga, fpedido, "
                          "fcreacion, fpreparacion, fenvio, fentrega, snombre, sdomicilio, stelefono, sobservacion, "
                          "scodvendedor, idventa, iddelivery, rtotbruto, rtotneto, rtotdescuento, rtotimpuestos, scondventa, "
                          "rdistanciagps, itipopago, rmontopago, banulado) VALUES "
                          "(%1, %2, %3, 0, %4, %5, %6, %7, %7, %7, %7, %7, %7, %8, %9, %10, %11, %12, %13, %14, %15, %15, 0, 0, "
                          "'CDO', %16, 0, 0, 'F')")
               .arg(QuotedStr(id), QuotedStr(idEmpresa), QuotedStr(cliente), QString::number(p.Tipo), QString::number(p.Estado),
                    QString::number(p.Origen), t, QuotedStr(p.Nombre), QuotedStr(p.Domicilio))
               .arg(QuotedStr(p.Telefono), QuotedStr(p.Observacion), TextoONulo(p.CodVendedor), TextoONulo(p.IdVenta),
                    TextoONulo(p.IdDelivery), Numero(p.Total),
                    p.DistanciaGPS.isNull() ? QStringLiteral("NULL") : Numero(p.DistanciaGPS.toDouble())));
  return id;
}

// The customer name is built from the id ("Cliente p1" for "p1"), and the load time is the default
// 10 minutes ago.
QString EntornoDelivery::Delivery(const QString& Id, int Tipo, int Estado, int Origen) {
  TDeliveryPrueba p;
  p.Id = Id;
  p.Tipo = Tipo;
  p.Estado = Estado;
  p.Origen = Origen;
  p.Nombre = QStringLiteral("Cliente ") + Id;
  return Delivery(p);
}

void EntornoDelivery::Item(const QString& IdPedido, const QString& Codigo, const QString& Nombre, double Cantidad,
                           double PrecioU) {
  // The line number is the order's item count before this insert plus one, so items are numbered
  // 1, 2, 3 in the order of the calls. Total and net are both quantity times price: 2 at 150.5
  // gives 301.0000.
  Ejecutar(QStringLiteral("INSERT INTO PedidosItems (id, idpedido, idnumlinea, scodproducto, snombre, rcantidad, rpreciou, "
                          "rtotal, rneto, rdescuentos, rimpuestos) VALUES (%1, %2, %8, %3, %4, %5, %6, %7, %7, 0, 0)")
               .arg(QuotedStr(CrearGUID()), QuotedStr(IdPedido), QuotedStr(Codigo), QuotedStr(Nombre), Numero(Cantidad),
                    Numero(PrecioU), Numero(Cantidad * PrecioU),
                    QString::number(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idPedido = ") + QuotedStr(IdPedido)) + 1)));
}

// The rider is written as active. Codigo is only its code; orders refer to the returned id through
// IdDelivery.
QString EntornoDelivery::Repartidor(const QString& Codigo, const QString& Apellido, const QString& Nombre) {
  const QString id = CrearGUID();
  Ejecutar(QStringLiteral("INSERT INTO Delivery (id, idempresa, scoddelivery, sapellido, snombre, bactivo) "
                          "VALUES (%1, %2, %3, %4, %5, 'T')")
               .arg(QuotedStr(id), QuotedStr(idEmpresa), QuotedStr(Codigo), QuotedStr(Apellido), QuotedStr(Nombre)));
  return id;
}

void EntornoDelivery::Alcance(int Cuadras) {
  // Clearing the table first leaves a single branch and lets a test call this again with the same
  // fixed id. A reach of 0 is stored as 0, unlike a negative one.
  Ejecutar(QStringLiteral("DELETE FROM Sucursales"));
  Ejecutar(QStringLiteral("INSERT INTO Sucursales (id, idempresa, icuadrasalcancedelivery) VALUES ('suc-1', %1, %2)")
               .arg(QuotedStr(idEmpresa), Cuadras < 0 ? QStringLiteral("NULL") : QString::number(Cuadras)));
}

QStringList EntornoDelivery::Ids(TListaDelivery Lista, int Periodo, const QString& Filtro) {
  TMemTable t;
  QString error;
  // This is EXPECT and not ASSERT because a fatal assertion needs a function that returns nothing.
  // A failed query is reported with its error text and the function goes on to return whatever
  // rows the table holds.
  EXPECT_TRUE(CargarQueryDesdeFS(ConsultaListaDelivery(Lista, Periodo, Filtro), t, &error)) << error.toStdString();
  QStringList ids;
  for (t.First(); !t.Eof(); t.Next()) ids << t.FieldByName(QStringLiteral("id")).AsString();
  return ids;
}

QString EntornoDelivery::Columna(const QString& Id, const QString& C) {
  // C goes into the statement as written, so an SQL expression works as well as a column name.
  return Valor(QStringLiteral("SELECT ") + C + QStringLiteral(" FROM Pedidos WHERE id = ") + QuotedStr(Id));
}
