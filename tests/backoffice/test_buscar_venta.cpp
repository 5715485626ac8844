// Finding a sale by its key: the exchange ticket's barcode read into the key, the finder's
// refusals, the local lookup (by point of sale and by CAEA point of sale), and the cloud's,
// which stores a sale made on another terminal with its items.
#include "backoffice/ubuscarventa.h"
#include "records/registros.h"
#include "sync/usincronizacion.h"
#include "sync/usubida.h"
#include "tests/backoffice/ventas_tab_prueba.h"
#include "tests/sync/nube_prueba.h"
#include "tools/nube-local/servidor.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

// The first digit picks the layout. Without a leading zero the code has exactly 13 digits, one for
// the type, four for the point of sale and eight for the number: 2 0003 00001234. With a leading
// zero the type takes two digits and the number whatever remains, at least six: 02 0003 001234.
// Zeros on the left are dropped, and on an error the key stays empty.
TEST(CodigoCambio, LasDosDisposicionesYSusLongitudes) {
  struct Caso {
    const char* codigo;
    const char *error, *tipo, *pv, *numero;
  };
  const Caso casos[] = {
      {"2000300001234", "", "FCB", "3", "1234"},
      {"020003001234", "", "FCB", "3", "1234"},
      {"02000300001234", "", "FCB", "3", "1234"},  // the number in 8 digits: the long layout reads to the end
      {"0200030001234", "", "FCB", "3", "1234"},   // and in 7
      {"1000100000007", "", "FCA", "1", "7"},
      {"9000200000010", "", "PSP", "2", "10"},
      {"000001000005", "", "NCP", "1", "5"},
      {"0000000000000", "", "NCP", "", ""},  // all zeros: empty parts, looked up as such
      {"12345", "El código debe tener 13 dígitos.", "", "", ""},
      {"20003000012345", "El código debe tener 13 dígitos.", "", "", ""},
      {"0200", "El código debe tener 12 dígitos o más.", "", "", ""},
      {"02000300123", "El código debe tener 12 dígitos o más.", "", "", ""},
  };
  // The third and fourth codes show why length alone cannot choose: 0200030001234 also has 13
  // digits, but it reads as 02 0003 0001234, not as 0 2000 30001234.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    const TCodigoCambio r = DecodificarCodigoCambio(QString::fromLatin1(c.codigo));
    EXPECT_EQ(r.Error.toStdString(), c.error);
    EXPECT_EQ(r.Clave.Tipo.toStdString(), c.tipo);
    EXPECT_EQ(r.Clave.PV.toStdString(), c.pv);
    EXPECT_EQ(r.Clave.Numero.toStdString(), c.numero);
  }
}

// The checks run in the order type, point of sale, number, and only the first refusal is reported:
// "FC" with both other parts empty complains of the type. Normalizing comes first, so "0000" and
// "000" count as empty.
TEST(ClaveVenta, RechazosEnOrden) {
  struct Caso {
    const char *tipo, *pv, *numero, *rechazo;
  };
  const Caso casos[] = {
      {"FC", "", "", "El Tipo es incorrecto."},
      {"FCBX", "3", "1", "El Tipo es incorrecto."},
      {"fcb", "", "", "El PV no puede estar vacío."},
      {"fcb", "0000", "1", "El PV no puede estar vacío."},
      {"fcb", "3", "000", "El número de documento no puede estar vacío."},
      {"fcb", "0003", "00001234", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    const TClaveVenta k = NormalizarClaveVenta(QString::fromLatin1(c.tipo), QString::fromLatin1(c.pv), QString::fromLatin1(c.numero));
    EXPECT_EQ(RechazoClaveVenta(k).toStdString(), c.rechazo);
  }
  // The message shows the normalized key, "fcb", "0003" and "00001234" having become FCB, 3 and
  // 1234, and not what was typed.
  const TClaveVenta k = NormalizarClaveVenta(QStringLiteral("fcb"), QStringLiteral("0003"), QStringLiteral("00001234"));
  EXPECT_EQ(TextoVentaNoEncontrada(k), QStringLiteral("No se encontró la venta.\nTipo: FCB\nPV: 3\nNúmero: 1234"));
}

// The filter the cloud receives, decoded back from the path.
QString FiltroDe(const QString& Ruta) {
  // Takes what follows the question mark and decodes it fully, so the tests compare plain JSON and
  // not its percent codes.
  const int q = Ruta.indexOf(QLatin1Char('?'));
  return QUrlQuery(Ruta.mid(q + 1)).queryItemValue(QStringLiteral("filter"), QUrl::FullyDecoded);
}

TEST(RutasNube, FiltrosConstruidosYCodificados) {
  // A quote inside the type has to be escaped twice over: as \" in the JSON and then
  // percent-encoded in the path, which must hold no bare quote.
  const TClaveVenta k{QStringLiteral("F\"B"), QStringLiteral("3"), QStringLiteral("1234")};
  const QString ruta = RutaVentasNube(k, false);
  EXPECT_TRUE(ruta.startsWith(QLatin1String("Ventas?filter=%7B"))) << ruta.toStdString();
  EXPECT_FALSE(ruta.contains(QLatin1Char('"')));
  EXPECT_EQ(FiltroDe(ruta), QStringLiteral(R"({"where":{"and":[{"idpv":"3"},{"idtipodoc":"F\"B"},{"idnumdoc":"1234"}]}})"));
  // The flag only changes the field compared, idpvcaea in place of idpv; the value and the other
  // conditions stay the same.
  EXPECT_EQ(FiltroDe(RutaVentasNube(k, true)),
            QStringLiteral(R"({"where":{"and":[{"idpvcaea":"3"},{"idtipodoc":"F\"B"},{"idnumdoc":"1234"}]}})"));
  // An apostrophe needs no escape inside a JSON string, so it comes back as it went in.
  EXPECT_EQ(FiltroDe(RutaItemsVentaNube(QStringLiteral("a'b"))), QStringLiteral(R"({"where":{"idventa":"a'b"}})"));
}

class BuscarVentaAqui : public EntornoVentasTab {};

TEST_F(BuscarVentaAqui, PorPuntoDeVentaYPorElDeCAEA) {
  TRegistro r;
  r.PV = 3;
  r.Numero = 1234;
  const QString local = Registrar(r);
  // Sold at point of sale 3 but numbered under CAEA point of sale 7, so the key that finds it
  // below carries 7.
  TRegistro caea;
  caea.PV = 3;
  caea.PVCAEA = 7;
  caea.Numero = 55;
  const QString deCaea = Registrar(caea);
  TRegistro borrada;
  borrada.Numero = 77;
  borrada.Borrada = true;
  Registrar(borrada);

  EXPECT_EQ(BuscarVentaLocal(NormalizarClaveVenta(QStringLiteral("fcb"), QStringLiteral("0003"), QStringLiteral("00001234"))), local);
  // The barcode gives the same normalized key as the typed one, so both lead to the same sale.
  EXPECT_EQ(BuscarVentaLocal(DecodificarCodigoCambio(QStringLiteral("2000300001234")).Clave), local);
  EXPECT_EQ(BuscarVentaLocal(NormalizarClaveVenta(QStringLiteral("FCB"), QStringLiteral("7"), QStringLiteral("55"))), deCaea);
  // Four keys that must give an empty id and no error: another type with the same number, a
  // deleted sale, empty parts as an all-zero barcode leaves them, and a type with an apostrophe,
  // which has to be quoted in the SQL.
  for (const TClaveVenta& nada : {TClaveVenta{QStringLiteral("FCA"), QStringLiteral("3"), QStringLiteral("1234")},
                                  TClaveVenta{QStringLiteral("FCB"), QStringLiteral("3"), QStringLiteral("77")},
                                  TClaveVenta{QStringLiteral("FCB"), QString(), QString()},
                                  TClaveVenta{QStringLiteral("F'B"), QStringLiteral("3"), QStringLiteral("1234")}})
    EXPECT_TRUE(BuscarVentaLocal(nada).isEmpty()) << nada.Tipo.toStdString() << nada.Numero.toStdString();
}

// The cloud stand-in on loopback, holding a sale charged on another terminal.
class BuscarVentaNube : public EntornoVentasTab {
protected:
  // The local server must be running before the client is pointed at it. The early return is
  // needed because a fatal failure in the base SetUp ends only that function, not this one.
  void SetUp() override {
    EntornoVentasTab::SetUp();
    if (HasFatalFailure()) return;
    nube = std::make_unique<TNubeLocal>(Carpeta() + "/nube", QStringLiteral("demo"));
    ASSERT_GT(nube->Iniciar(), 0);
    ApuntarClienteANube(*nube);
    RegistrarClasesRegistros();
    InstalarGanchosSincronizacion();
    LoginPorNube = true;
    ModoFueraDeLinea = false;
  }
  // The client is pointed away before the server is destroyed, and the global login and offline
  // flags are put back so that later tests do not inherit them.
  void TearDown() override {
    DesapuntarCliente();
    nube.reset();
    LoginPorNube = false;
    ModoFueraDeLinea = false;
    EntornoVentasTab::TearDown();
  }
  // Sends the record to the server without writing it here, so a sale uploaded this way is still
  // unknown to the local file. A failure ends only this helper; the calling test goes on with the
  // failure recorded.
  void Subir(const char* Tabla, const QString& Json) {
    QString error;
    ASSERT_TRUE(AgregarRegistroRemotoJSONToolsApi(QString::fromLatin1(Tabla), Json, error)) << error.toStdString();
  }
  // A sale of that point of sale and CAEA point of sale with two items, only in the cloud.
  void VentaEnNube(int PV, int PVCAEA) {
    Subir("Ventas", QStringLiteral(R"({"id":"%1","idempresa":"%2","idtipodoc":"FCB","idpv":%3,"idpvcaea":%4,"idnumdoc":4321,)"
                                   R"("idcliente":"%5","scondventa":"CDO","rtotneto":100,"rtotimpuestos":21,"rtotbruto":121,)"
                                   R"("banulado":"F","iaplicstock":-1})")
                    .arg(kIdNube, kIdEmpresa, QString::number(PV), QString::number(PVCAEA), IdCliente(QStringLiteral("1"))));
    // Each item id is the sale's id with its last digit replaced by 1 or 2. The first one thus
    // equals the sale's own id, which does no harm because they lie in different tables.
    for (int i = 1; i <= 2; ++i)
      Subir("VentasItems", QStringLiteral(R"({"id":"%1","idventa":"%2","idproducto":"%3","rcantidad":%4,"rpreciou":60.5})")
                               .arg(kIdNube.left(35) + QString::number(i), kIdNube, IdProducto(QStringLiteral("1003")), QString::number(i)));
  }
  // It must keep its 36 characters, since the item ids are built from the first 35.
  inline static const QString kIdNube = QStringLiteral("77777777-0000-0000-0000-000000000001");
  std::unique_ptr<TNubeLocal> nube;
};

TEST_F(BuscarVentaNube, LaDeOtraTerminalSeGuardaConSusDosItems) {
  VentaEnNube(8, 0);
  // The sale is not in the local file yet, so the row counted after the search can only have come
  // from the cloud.
  ASSERT_EQ(Contar(QStringLiteral("Ventas"), QStringLiteral("id=") + QuotedStr(kIdNube)), 0);
  const TClaveVenta k = NormalizarClaveVenta(QStringLiteral("fcb"), QStringLiteral("0008"), QStringLiteral("4321"));
  EXPECT_EQ(BuscarVenta(k), kIdNube);
  EXPECT_EQ(Contar(QStringLiteral("Ventas"), QStringLiteral("id=") + QuotedStr(kIdNube)), 1);
  // The items are looked for as well as the sale, since a sale stored without them would be found
  // locally from then on with no lines.
  EXPECT_EQ(Contar(QStringLiteral("VentasItems"), QStringLiteral("idventa=") + QuotedStr(kIdNube)), 2);
  // Stored, it is found here from now on.
  EXPECT_EQ(BuscarVentaLocal(k), kIdNube);
  // The sales list shows it.
  TMemTable lista;
  EXPECT_EQ(Listada(kIdNube, lista).Id, kIdNube);
}

TEST_F(BuscarVentaNube, PorSuPuntoDeVentaCAEAYNadaCuandoNoEsta) {
  VentaEnNube(8, 9);
  // The code reads as 2 0009 00004321, and 9 is only the sale's CAEA point of sale; its ordinary
  // one is 8. The search therefore has to try both fields in the cloud.
  EXPECT_EQ(BuscarVenta(DecodificarCodigoCambio(QStringLiteral("2000900004321")).Clave), kIdNube);
  EXPECT_EQ(Contar(QStringLiteral("VentasItems"), QStringLiteral("idventa=") + QuotedStr(kIdNube)), 2);
  // The sale is already stored by now, so these two keys show that neither the local search nor
  // the cloud accepts another type with the same numbers.
  EXPECT_TRUE(BuscarVenta(TClaveVenta{QStringLiteral("FCA"), QStringLiteral("8"), QStringLiteral("4321")}).isEmpty());
  EXPECT_TRUE(BuscarVenta(TClaveVenta{QStringLiteral("F\"B"), QStringLiteral("8"), QStringLiteral("4321")}).isEmpty());
  // The cloud gone: not found, nothing raised.
  nube.reset();
  // Calls the cloud search directly, without the local one, so the empty result comes from the
  // failed connection. TearDown can reset the server pointer again without effect.
  EXPECT_TRUE(TraerVentaDeNube(TClaveVenta{QStringLiteral("FCB"), QStringLiteral("5"), QStringLiteral("1")}).isEmpty());
}

}  // namespace
