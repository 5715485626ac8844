// The kind-5 order of a charged counter sale with kitchen items, written by the order store
// through the checkout host as the main window installs it, over whole charges of the engine.
#include "data/globales_esquema.h"
#include "data/utabla.h"
#include "orders/upedidos_estados.h"
#include "orders/upedidos_venta.h"
#include "sync/umodelo.h"
#include "tests/support/cobro_completo_prueba.h"
#include "tools/nube-local/modelo.h"

namespace {

// The recording host with the order store behind its two order calls, as TPrincipalCobro has it.
class TAnfitrionConPedidos : public TAnfitrionGrabador {
public:
  // Both pointers are borrowed, and the overrides below follow them without a null check, so the
  // fixture has to set them before a charge runs.
  TPedidosVenta* Pedidos = nullptr;
  TVentaEnCurso* Venta = nullptr;
  // The base class records the call first, so Llamadas and the stored order come from the same
  // charge.
  void CrearPedidoGeneral(int Tipo, const QString& Texto) override {
    TAnfitrionGrabador::CrearPedidoGeneral(Tipo, Texto);
    Pedidos->CrearPedidoGeneral(Tipo, Texto);
    // The id exists only once the store has created the order, so this copy has to follow that
    // call.
    Venta->idPedidoComanda = Pedidos->idPedidoGeneral;
  }
  void CrearPedidoItemGeneralDesdeRenglones(TMemTable& Renglones) override {
    TAnfitrionGrabador::CrearPedidoItemGeneralDesdeRenglones(Renglones);
    Pedidos->CrearPedidoItemGeneralDesdeRenglones(Renglones);
  }
};

class CobroConPedido : public EntornoCobroCompleto {
protected:
  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so this one has to stop
    // by itself.
    if (HasFatalFailure()) return;
    for (const char* t : {"Pedidositems", "Pedidosstock"}) {
      const QString tabla = QString::fromLatin1(t);
      QString error;
      ASSERT_TRUE(EjecutarQuery(tabla, Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla))), error))
          << error.toStdString();
    }
    ActualizarEstructuraBD();
    OlvidarListasColumnas();
    // Leaves out whatever the set-up itself put in the list, so a test sees only its own messages.
    mensajes.clear();
    idEmpresa = kIdEmpresa;
    pedidos = std::make_unique<TPedidosVenta>(*venta);
    // The base fixture's loader is reused, so replacing the host does not change how the charge
    // loads its data.
    conPedidos.Cargar = anfitrion.Cargar;
    conPedidos.Pedidos = pedidos.get();
    conPedidos.Venta = venta.get();
    UsarImpresoraPOSComanda = true;
  }
  void TearDown() override {
    // The store was built over the sale, so it goes before the base fixture takes its own state
    // down.
    pedidos.reset();
    EntornoCobroCompleto::TearDown();
  }
  bool CobrarConPedidos() {
    motor = Motor();
    // The engine comes from the base fixture, and its host is swapped before the charge starts;
    // otherwise the order calls would not reach the store.
    motor->Principal = &conPedidos;
    return motor->EjecutarCobro();
  }
  // Marks the product through iTag, the one difference between the two passes of the test. Locate
  // leaves the cursor on the row that Edit then changes, and a failed ASSERT here ends only this
  // helper.
  void ParaCocina(const QString& Codigo) {
    ASSERT_TRUE(Productos.Locate(QStringLiteral("sCodProducto"), Codigo));
    Productos.Edit();
    Productos.FieldByName(QStringLiteral("iTag")).SetValue(1);
    Productos.Post();
  }
  std::unique_ptr<TPedidosVenta> pedidos;
  TAnfitrionConPedidos conPedidos;
};

TEST_F(CobroConPedido, ConItemsDeCocinaQuedaUnPedidoFacturadoYSinEllosNinguno) {
  // The pass without kitchen items has to come first: nothing deletes the orders between passes,
  // so the empty table and the later count of one both depend on it.
  for (const bool cocina : {false, true}) {
    SCOPED_TRACE(cocina);
    venta->Reiniciar();  // the recording host clears nothing itself
    Procesar();
    if (cocina) ParaCocina(QStringLiteral("100"));
    AgregarRenglon(QStringLiteral("100"), Currency(2));
    AgregarRenglon(QStringLiteral("200"));
    Pago(MedioPago::Efectivo, 120);
    ASSERT_TRUE(CobrarConPedidos()) << Textos().join(QLatin1Char('|')).toStdString();
    pagos.clear();
    const QList<QVariantMap> p = Filas(QStringLiteral("SELECT * FROM Pedidos"));
    if (!cocina) {
      EXPECT_TRUE(p.isEmpty());
      EXPECT_FALSE(conPedidos.Llamadas.contains(QStringLiteral("CrearPedidoItemGeneralDesdeRenglones")));
      continue;
    }
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].value("itipo").toInt(), kPedidoTipoFacturado);
    EXPECT_EQ(p[0].value("iestado").toInt(), kPedidoEstadoEsperandoAprobacion);
    EXPECT_EQ(p[0].value("imesa").toInt(), 0);
    EXPECT_FALSE(p[0].value("sreferencia").toString().isEmpty());
    EXPECT_EQ(p[0].value("id").toString(), pedidos->idPedidoGeneral);
    // Only product 100 is marked for the kitchen, yet the sale of two lines is expected to leave
    // two items.
    EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idPedido=") + QuotedStr(pedidos->idPedidoGeneral)), 2);
    EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("iEstado=4")), 2);
  }
}

}  // namespace
