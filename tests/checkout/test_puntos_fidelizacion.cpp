// The loyalty points of whole charges against the cloud's stand-in on loopback: the movement it
// stores, the sales that earn none, and a movement kept locally while the stand-in is stopped and
// uploaded by the synchronisation afterwards.
#include "data/ganchos.h"
#include "data/globales_esquema.h"
#include "platform/json.h"
#include "records/registros.h"
#include "sync/umodelo.h"
#include "sync/usincronizacion.h"
#include "sync/usubida.h"
#include "tests/support/cobro_completo_prueba.h"
#include "tests/support/textos_gtest.h"
#include "tests/sync/nube_prueba.h"
#include "tools/nube-local/modelo.h"

namespace {

// Fixed beginning of the message. The tests match it as a prefix because the text after it depends
// on how the connection failed.
const QString kErrorPuntos = QStringLiteral("No se pudieron guardar los puntos de fidelización. Error: ");

class PuntosFidelizacion : public EntornoCobroCompleto {
protected:
  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so this one has to stop
    // by itself.
    if (HasFatalFailure()) return;
    nube = std::make_unique<TNubeLocal>(Carpeta() + "/nube", QStringLiteral("demo"));
    puerto = nube->Iniciar();
    ASSERT_GT(puerto, 0);
    ApuntarClienteANube(*nube);
    RegistrarClasesRegistros();
    InstalarGanchosSincronizacion();
    // The final consumer collects points, and "1003" earns 3 a unit.
    bUsarFidelizacion = true;
    Clientes.Edit();
    Clientes.FieldByName(QStringLiteral("bFidelizar")).SetAsString(QStringLiteral("T"));
    Clientes.Post();
    // Edit() works on the current record, so a failed search has to stop here or the points would
    // go to another product.
    ASSERT_TRUE(Productos.Locate(QStringLiteral("sCodProducto"), QStringLiteral("1003")));
    Productos.Edit();
    Productos.EstablecerValor(Productos.IndiceCampo(QStringLiteral("iPuntosFidelizacion")), 3);
    Productos.Post();
  }
  void TearDown() override {
    DesapuntarCliente();
    nube.reset();
    EntornoCobroCompleto::TearDown();
  }

  // A cash charge of four units of "1003" (12 points).
  bool CobrarDoce() {
    // Four units at 10 are paid exactly by the 40 in cash, and at 3 points each they earn 12.
    AgregarRenglon(QStringLiteral("1003"), Currency(4), Currency(10));
    Pago(MedioPago::Efectivo, 40);
    return Cobrar();
  }
  // The movements the stand-in holds for that sale.
  QList<QVariantMap> MovimientosEnLaNube(const QString& IdVenta) {
    // Fetches the whole table through the client's own download call and keeps the rows whose
    // idmovimiento is the sale. An answer that isn't a JSON array is reported with ADD_FAILURE,
    // because the ASSERT macros can't be used in a function that returns a value.
    QList<QVariantMap> r;
    TJsonDocumento doc;
    const QString texto = ObtenerDatosDesdeApi(QStringLiteral("MovPuntos"));
    if (!JsonParsear(texto.toUtf8(), doc) || !doc.IsArray()) {
      ADD_FAILURE() << texto.toStdString();
      return r;
    }
    for (const TJsonValor& fila : doc.GetArray()) {
      if (JsonTexto(fila, QStringLiteral("idmovimiento")) != IdVenta) continue;
      QVariantMap m;
      for (const char* c : {"id", "idempresa", "idcliente", "stipo", "soperadorcreacion", "fcreacion"})
        m.insert(QString::fromLatin1(c), JsonTexto(fila, QString::fromLatin1(c)));
      m.insert(QStringLiteral("isumaresta"), JsonNumero(fila, QStringLiteral("isumaresta")));
      m.insert(QStringLiteral("ipuntosfidelizacion"), JsonNumero(fila, QStringLiteral("ipuntosfidelizacion")));
      r << m;
    }
    return r;
  }
  // Counts upload requests, not stored rows, so an attempt that stored nothing would show up too.
  int EnviosDePuntos() const {
    int n = 0;
    for (const QString& p : nube->Peticiones())
      if (p.startsWith(QStringLiteral("PUT")) && p.contains(QStringLiteral("MovPuntos"), Qt::CaseInsensitive)) ++n;
    return n;
  }
  // Builds the local table from its model document. A test has to ask for it, since what happens
  // to an unsent movement depends on whether this table exists.
  void CrearTablaLocal() {
    Ejecutar(Modelo::SentenciaCrearTablaDesdeModelo(QStringLiteral("MovPuntos"),
                                                    QString::fromUtf8(DocumentoModelo(QStringLiteral("MovPuntos")))));
  }

  std::unique_ptr<TNubeLocal> nube;
  int puerto = 0;
};

TEST_F(PuntosFidelizacion, UnaVentaYUnaDevolucionEnvianSuMovimientoConSuSigno) {
  struct Caso {
    int Operacion;
    double Signo;
  };
  // Sale and return both store 12 as a positive number of points; the direction is in isumaresta,
  // 1 or -1.
  for (const Caso c : {Caso{0, 1}, Caso{1, -1}}) {
    SCOPED_TRACE(c.Operacion);
    TipoOperacion = c.Operacion;
    ASSERT_TRUE(CobrarDoce()) << Textos().join(" | ").toStdString();
    EXPECT_TRUE(mensajes.empty()) << Textos().join(" | ").toStdString();
    const QList<QVariantMap> movs = MovimientosEnLaNube(motor->IdVenta);
    ASSERT_EQ(movs.size(), 1);
    const QVariantMap& m = movs[0];
    EXPECT_EQ(m.value("isumaresta").toDouble(), c.Signo);
    EXPECT_EQ(m.value("ipuntosfidelizacion").toDouble(), 12);
    EXPECT_EQ(m.value("stipo").toString(), QStringLiteral("V"));
    EXPECT_EQ(m.value("idcliente").toString(), IdCliente(QStringLiteral("1")));
    EXPECT_EQ(m.value("idempresa").toString(), kIdEmpresa);
    EXPECT_EQ(m.value("soperadorcreacion").toString(), QStringLiteral("admin"));
    // Computed after the charge and compared exactly, so the test needs AhoraFH() to give the same
    // time at both moments.
    EXPECT_EQ(m.value("fcreacion").toString(), FechaAISOUTC(AhoraFH()));
    EXPECT_EQ(m.value("id").toString().size(), 36);
    // Lines and payments of the first case are dropped here, or the return would be charged on top
    // of them.
    venta->Reiniciar();
    Procesar();
    pagos.clear();
  }
}

TEST_F(PuntosFidelizacion, SinPuntosOConGiftCardNoSeEnviaNada) {
  struct Caso {
    int Puntos;
    double GiftCard;
  };
  // The first case has no points. The second has 12, but a gift card paid part of the sale, and
  // that alone must prevent the upload.
  for (const Caso c : {Caso{0, 0}, Caso{12, 10}}) {
    SCOPED_TRACE(c.Puntos);
    auto m = NuevoMotor();
    m->PuntosFidelizacion = c.Puntos;
    m->ImporteGiftCard = Currency::DesdeDouble(c.GiftCard);
    m->GuardarPuntosFidelizacion();
  }
  EXPECT_EQ(EnviosDePuntos(), 0);
  EXPECT_TRUE(mensajes.empty());
}

TEST_F(PuntosFidelizacion, SinLaNubeElMovimientoQuedaSinEnviarYLaSincronizacionLoSube) {
  CrearTablaLocal();
  nube->Detener();
  ASSERT_TRUE(CobrarDoce());
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Error"));
  EXPECT_TRUE(mensajes[0].Texto.startsWith(kErrorPuntos)) << mensajes[0].Texto.toStdString();
  EXPECT_GT(mensajes[0].Texto.size(), kErrorPuntos.size());  // the cause follows
  const QList<QVariantMap> locales =
      Filas(QStringLiteral("SELECT id, idmovimiento, isumaresta, ipuntosfidelizacion, stipo, updatedon FROM MovPuntos"));
  ASSERT_EQ(locales.size(), 1);
  // Kept to check below that the upload reuses the id created locally instead of making a new one.
  const QString id = locales[0].value("id").toString();
  EXPECT_EQ(locales[0].value("idmovimiento").toString(), motor->IdVenta);
  EXPECT_EQ(locales[0].value("ipuntosfidelizacion").toInt(), 12);
  // A null updatedon goes with a row still waiting: the pending count is 1 here and drops to 0
  // after the upload.
  EXPECT_TRUE(locales[0].value("updatedon").isNull());
  EXPECT_EQ(ContarFilasParaSubir(QStringLiteral("MovPuntos")), 1);

  // The stand-in is back: the next synchronisation's upload sends the movement under its own id.
  ASSERT_EQ(nube->Iniciar(puerto), puerto);
  ASSERT_TRUE(CargarTablaEnApi(QStringLiteral("MovPuntos")));
  const QList<QVariantMap> movs = MovimientosEnLaNube(motor->IdVenta);
  ASSERT_EQ(movs.size(), 1);
  EXPECT_EQ(movs[0].value("id").toString(), id);
  EXPECT_EQ(movs[0].value("ipuntosfidelizacion").toDouble(), 12);
  EXPECT_EQ(ContarFilasParaSubir(QStringLiteral("MovPuntos")), 0);
}

TEST_F(PuntosFidelizacion, SinLaNubeNiTablaLocalSoloQuedaElMensaje) {
  nube->Detener();
  // The charge must succeed even though the points are lost; the cashier just gets the message.
  ASSERT_TRUE(CobrarDoce());
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_TRUE(mensajes[0].Texto.startsWith(kErrorPuntos));
  // The failure path must not create the missing table by itself.
  EXPECT_FALSE(ExisteTabla(QStringLiteral("MovPuntos")));
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);  // the sale stays stored
}

}  // namespace
