// The document type, its stock sign, the payment condition and the number of a closed sale.
#include "tests/support/cobro_prueba.h"

#include "data/globales_fiscal.h"
#include "settings/udatosempresa.h"

namespace {

// Fixture for the document tests: CondicionDelCliente changes the tax condition of the current
// customer, and the tests then ask new engines which document type and number follow from it.
class Comprobante : public EntornoCobro {
protected:
  // Edit opens the current record of Clientes, so the caller decides which customer changes. Post
  // has to follow, or the new condition stays pending.
  void CondicionDelCliente(const QString& Condicion) {
    Clientes.Edit();
    Clientes.FieldByName(QStringLiteral("sCondicionIva")).SetValue(Condicion);
    Clientes.Post();
  }
};

// A customer condition "Eventual" or the PSP flag gives PSP/NCP whatever the company is. Otherwise
// the company decides between C and A/B, and the customer between A and B. Matching is case
// sensitive: "responsable inscripto" as the customer falls to FCB, and as the company to FCC. The
// M flag only turns an A into an M, so FCB and FCC stay as they are with it on.
TEST_F(Comprobante, ElTipoSaleDeLasCondicionesDeEmpresaYClienteComparadasExactamente) {
  const struct {
    const char* empresa;
    const char* cliente;
    bool tipoM;
    bool psp;
    const char* venta;
    const char* devolucion;
  } casos[] = {
      {"Responsable Inscripto", "Monotributista", false, false, "FCA", "NCA"},
      {"Responsable Inscripto", "Monotributista", true, false, "FCM", "NCM"},
      {"Juridico", "Responsable Inscripto", false, false, "FCA", "NCA"},
      {"Responsable Inscripto", "Juridico", true, false, "FCM", "NCM"},
      {"Responsable Inscripto", "Consumidor Final", true, false, "FCB", "NCB"},
      {"Responsable Inscripto", "responsable inscripto", false, false, "FCB", "NCB"},
      {"responsable inscripto", "Responsable Inscripto", false, false, "FCC", "NCC"},
      {"Monotributista", "Responsable Inscripto", true, false, "FCC", "NCC"},
      {"Responsable Inscripto", "Eventual", false, false, "PSP", "NCP"},
      {"Monotributista", "Eventual", false, false, "PSP", "NCP"},
      {"Responsable Inscripto", "Monotributista", false, true, "PSP", "NCP"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.empresa) + " / " + c.cliente + (c.tipoM ? " M" : "") + (c.psp ? " PSP" : ""));
    sCondicionIVA = QString::fromLatin1(c.empresa);
    bEmitirTipoM = c.tipoM;
    CondicionDelCliente(QString::fromLatin1(c.cliente));
    // Operations 1 and 2 share the credit note type and add stock (1); operation 0 takes stock out
    // (-1).
    for (int operacion : {0, 1, 2}) {
      auto m = NuevoMotor();
      m->TipoOperacion = operacion;
      m->EsPSP = c.psp;
      m->DeterminarTipoComprobante();
      EXPECT_EQ(m->TipoComprobante, QString::fromLatin1(operacion == 0 ? c.venta : c.devolucion)) << operacion;
      EXPECT_EQ(m->AplicaStock, operacion == 0 ? -1 : 1) << operacion;
    }
  }
}

TEST_F(Comprobante, InicializarComprobanteFijaCondicionPuntoDeVentaTipoYNumero) {
  auto m = NuevoMotor();
  m->InicializarComprobante();
  EXPECT_EQ(m->CondicionPago, QStringLiteral("EFE"));
  EXPECT_EQ(m->PuntoVenta, QStringLiteral("3"));
  EXPECT_EQ(m->TipoComprobante, QStringLiteral("FCB"));
  EXPECT_EQ(m->NumeroComprobante, 1);

  // A condition chosen in the payment window is kept.
  auto tarjeta = NuevoMotor();
  tarjeta->CondicionPago = QStringLiteral("VISA");
  tarjeta->InicializarComprobante();
  EXPECT_EQ(tarjeta->CondicionPago, QStringLiteral("VISA"));
}

TEST_F(Comprobante, CadaDocumentoTomaElSiguienteNumeroDeSuPuntoDeVentaYTipo) {
  AgregarRenglon(QStringLiteral("100"));
  // Stores one sale from the same line with a new engine and returns the type and number it was
  // given, so successive calls show the counter moving.
  auto guardar = [this](int Operacion) {
    auto m = NuevoMotor();
    m->TipoOperacion = Operacion;
    m->CondicionVenta = QStringLiteral("CRE");
    Guardar(*m);
    return std::pair{m->TipoComprobante, m->NumeroComprobante};
  };
  EXPECT_EQ(guardar(0), std::pair(QStringLiteral("FCB"), 1));
  EXPECT_EQ(guardar(0), std::pair(QStringLiteral("FCB"), 2));
  EXPECT_EQ(guardar(1), std::pair(QStringLiteral("NCB"), 1));
  // Another point of sale's documents do not count.
  Ejecutar(QStringLiteral("INSERT INTO Ventas (id, idtipodoc, idpv, idnumdoc) VALUES ('otra', 'FCB', 4, 900)"));
  EXPECT_EQ(guardar(0), std::pair(QStringLiteral("FCB"), 3));
  // The inserted row holds 900 at point of sale 4, so the next there is 901, while point 3 went on
  // from 2 to 3.
  EXPECT_EQ(SiguienteNumeroComprobante(4, QStringLiteral("FCB")), 901);
  // No PSP has been stored at point 3, and an empty series starts at 1.
  EXPECT_EQ(SiguienteNumeroComprobante(3, QStringLiteral("PSP")), 1);
  // A type holding a quote is looked up as a value, not as SQL.
  EXPECT_EQ(SiguienteNumeroComprobante(3, QStringLiteral("F' OR '1'='1")), 1);
}

}  // namespace
