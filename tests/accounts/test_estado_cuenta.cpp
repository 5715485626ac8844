// The account status of every customer and the cloud statement: the local query, the search
// filter, and both cloud routes of the local stand-in over rows uploaded to it.
#include "accounts/uestadodecuenta.h"
#include "accounts/uextractonube.h"
#include "platform/json.h"
#include "sync/usubida.h"
#include "tests/support/cuentas_prueba.h"
#include "tests/sync/nube_prueba.h"

namespace {

// Checks that a customer's balance comes out with the same sign and rule from the local query and
// from the cloud: what collections still have available minus what account sales still owe. The
// local test writes rows straight into the fixture's database. The cloud test starts the local
// server, points the client at it, logs in, uploads a customer with one sale and one collection,
// and then reads them through the statement, status and balance routes. The client is detached
// before the server stops.
class EstadoDeCuenta : public EntornoCuentas {
protected:
  // Walks the table to its end, so the caller's cursor moves. QMap sorts by customer code, which
  // lets the test compare the keys as a fixed list whatever order the query gives.
  QMap<QString, double> Saldos(TMemTable& T) {
    QMap<QString, double> m;
    for (T.First(); !T.Eof(); T.Next())
      m[T.FieldByName(QStringLiteral("sCodCliente")).AsString()] = T.FieldByName(QStringLiteral("rSaldo")).AsFloat();
    return m;
  }
};

TEST_F(EstadoDeCuenta, ConsultaLocalFiltroYFilas) {
  // The rows below are stored under this company, so it is set before the query runs and cleared
  // again at the end.
  idEmpresa = kIdEmpresa;
  // "1": an open account sale of 80 and a collection of 30 left; "2": credit, nothing yet; "3":
  // inactive, its only account sale settled.
  Ejecutar(QStringLiteral("UPDATE Clientes SET scuit='20-12345678-6' WHERE id=") + QuotedStr(IdCliente(QStringLiteral("1"))));
  Ejecutar(QStringLiteral("INSERT INTO Ventas (id, idempresa, idpv, scondventa, rtotbruto, rtotsaldo, iaplicstock, banulado, "
                          "idcliente) VALUES ('e1', %1, 3, 'CRE', 80, 80, -1, 'F', %2), ('e3', %1, 3, 'CRE', 50, 0, -1, 'F', %3)")
               .arg(QuotedStr(kIdEmpresa), QuotedStr(IdCliente(QStringLiteral("1"))), QuotedStr(IdCliente(QStringLiteral("3")))));
  Ejecutar(QStringLiteral("INSERT INTO MovCaja (id, idempresa, idpv, rimporte, rsaldodisponible, banulado, idcliente) VALUES "
                          "('m1', %1, 3, 30, 30, 'F', %2)")
               .arg(QuotedStr(kIdEmpresa), QuotedStr(IdCliente(QStringLiteral("1")))));
  Ejecutar(QStringLiteral("UPDATE Clientes SET bActivo='F' WHERE id=") + QuotedStr(IdCliente(QStringLiteral("3"))));
  TMemTable t;
  ASSERT_TRUE(CargarEstadoDeCuentaLocal(t));
  const QMap<QString, double> s = Saldos(t);
  // A customer without movements is still listed, with 0, while the inactive one with nothing owed
  // is left out.
  EXPECT_EQ(s.keys(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
  // 30 available minus 80 owed gives -50.
  EXPECT_DOUBLE_EQ(s.value(QStringLiteral("1")), -50);
  EXPECT_DOUBLE_EQ(s.value(QStringLiteral("2")), 0);

  t.SetFilterCaseInsensitive(true);
  t.SetFiltered(true);
  // The whole tax number finds its customer; the next filter shows that the beginning of one is
  // not enough.
  t.SetFilter(FiltroEstadoDeCuenta(QStringLiteral("20-12345678-6")));
  EXPECT_EQ(t.RecordCount(), 1);
  t.SetFilter(FiltroEstadoDeCuenta(QStringLiteral("20-1234")));  // the CUIT only exactly
  EXPECT_EQ(t.RecordCount(), 0);
  idEmpresa.clear();
}

TEST_F(EstadoDeCuenta, LasRutasDeLaNubeLocalSobreFilasSubidas) {
  auto nube = std::make_unique<TNubeLocal>(Carpeta() + QStringLiteral("/nube"), QStringLiteral("demo"));
  ASSERT_GT(nube->Iniciar(), 0);
  ApuntarClienteANube(*nube);
  QString error;
  EstablecerTokenApi(ObtenerToken(QStringLiteral("admin@demo"), QStringLiteral("demo1234"), error));
  QString empresas;
  ObtenerDatosDesdeApi(QStringLiteral("Empresas"), empresas);
  TJsonDocumento doc;
  // The size is checked before doc[0] is read, and the company's id is needed by the rows uploaded
  // below.
  ASSERT_TRUE(JsonParsear(empresas.toUtf8(), doc) && doc.IsArray() && doc.Size() == 1);
  const QString empresa = JsonTexto(doc[0], QStringLiteral("id"));
  const QString cliente = QStringLiteral("a1b2c3d4-0000-0000-0000-00000000e0e0");
  // Uploads one row and shows the server's error when it is refused. An ASSERT inside a lambda
  // ends only the lambda, not the test.
  auto subir = [&](const QString& Tabla, const QString& Json) {
    QString e;
    ASSERT_TRUE(AgregarRegistroRemotoJSONToolsApi(Tabla, Json, e)) << Tabla.toStdString() << ": " << e.toStdString();
  };
  // The customer goes up first because the sale and the movement carry its id. The ampersand in
  // the name is there to be compared again after the round trip.
  subir(QStringLiteral("Clientes"), QStringLiteral(R"({"id":"%1","idempresa":"%2","scodcliente":"900","srazonsocial":"CUENTA & CIA",)"
                                                   R"("scuit":"30-71234567-1","bcredito":"T","bactivo":"T"})")
                                        .arg(cliente, empresa));
  subir(QStringLiteral("Ventas"), QStringLiteral(R"({"id":"a1b2c3d4-0000-0000-0000-00000000e0e1","idempresa":"%2","idcliente":"%1",)"
                                                 R"("idpv":7,"idnumdoc":12,"idtipodoc":"FCB","scondventa":"CRE","rtotbruto":100,)"
                                                 R"("rtotsaldo":100,"iaplicstock":-1,"banulado":"F","fdocumento":"2026-03-01T15:00:00.000Z"})")
                                      .arg(cliente, empresa));
  subir(QStringLiteral("MovCaja"), QStringLiteral(R"({"id":"a1b2c3d4-0000-0000-0000-00000000e0e2","idempresa":"%2","idcliente":"%1",)"
                                                  R"("idpv":7,"rimporte":30,"rsaldodisponible":30,"banulado":"F",)"
                                                  R"("sobservacion":"Pago","fmovimiento":"2026-03-05T15:00:00.000Z"})")
                                       .arg(cliente, empresa));

  QString extracto;
  ObtenerDatosDesdeApi(RutaExtractoCliente(cliente), extracto);
  TMemTable t;
  ASSERT_TRUE(CargarExtractoOnline(extracto, t)) << extracto.toStdString();
  ASSERT_EQ(t.RecordCount(), 2);
  t.First();
  // The newest row comes first: the collection of 5 March before the sale of 1 March.
  EXPECT_EQ(t.FieldByName(QStringLiteral("tipo")).AsString(), QStringLiteral("Cobranza de Cuenta Corriente"));
  // The expected text goes through ISOAFecha as well, so the test does not depend on the machine's
  // time zone.
  EXPECT_EQ(t.FieldByName(QStringLiteral("fecha")).AsString(),
            ISOAFecha(QStringLiteral("2026-03-05T15:00:00.000Z")).AQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  t.Next();
  // The point of sale 7 is padded to four digits and the number 12 to eight.
  EXPECT_EQ(t.FieldByName(QStringLiteral("comprobante")).AsString(), QStringLiteral("FCB 0007-00000012"));
  EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("saldo")).AsFloat(), -100);

  QString estado;
  ObtenerDatosDesdeApi(QStringLiteral("Clientes/estadoDeCuenta"), estado);
  TMemTable e;
  ASSERT_TRUE(CargarEstadoDeCuentaOnline(estado, e)) << estado.toStdString();
  // The answer covers all customers, so the uploaded one is looked up by id and not by position.
  ASSERT_TRUE(e.Locate(QStringLiteral("id"), cliente));
  // 30 available minus 100 owed, the same rule as in the local query.
  EXPECT_DOUBLE_EQ(e.FieldByName(QStringLiteral("rSaldo")).AsFloat(), -70);
  EXPECT_EQ(e.FieldByName(QStringLiteral("sRazonSocial")).AsString(), QStringLiteral("CUENTA & CIA"));

  QString saldo;
  ObtenerDatosDesdeApi(RutaSaldoCliente(cliente), saldo);
  const auto s = LeerSaldoNube(saldo);
  ASSERT_TRUE(s.has_value()) << saldo.toStdString();
  // The route gives sales and movements apart; only their sum is the balance.
  EXPECT_DOUBLE_EQ(s->TotVentas + s->TotMovCaja, -70);
  // Anything but one object with the three numbers is no answer.
  EXPECT_FALSE(LeerSaldoNube(QStringLiteral("[]")).has_value());
  // A number sent as text is refused and not converted.
  EXPECT_FALSE(LeerSaldoNube(QStringLiteral(R"([{"totventas":"1","totmovcaja":0,"limitecredito":0}])")).has_value());
  // Broken JSON throws, while a valid but empty list only returns false, so a caller can tell a
  // bad answer from a customer without movements.
  EXPECT_THROW(CargarExtractoOnline(QStringLiteral("{roto"), t), Excepcion);
  EXPECT_FALSE(CargarExtractoOnline(QStringLiteral("[]"), t));

  DesapuntarCliente();
  nube->Detener();
}

}  // namespace
