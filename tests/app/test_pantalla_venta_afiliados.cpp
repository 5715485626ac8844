// The sale screen's affiliate command over the sale fixture, offscreen: disabled until the main
// window sets the affiliate dialog, then the real window (the register of the customer's type)
// answered through the modal seam, and the three values kept for the sale.
#include "tests/support/pantalla_venta_prueba.h"

#include "app/ucomandos.h"
#include "app/umain_venta.h"
#include "data/globales.h"
#include "data/globales_retencion.h"
#include "kit/MostrovaLite.h"
#include "payments/ui/ufrmpromocionafiliados.h"
#include "sync/umodelo.h"
#include "tests/support/modales_prueba.h"
#include "tools/nube-local/modelo.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Runs the sale fixture under a fixed realm. The previous value of the global is kept on SetUp and
// put back on TearDown.
class PantallaVentaAfiliados : public EntornoPantallaVenta {
protected:
  void SetUp() override {
    EntornoPantallaVenta::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
    // checked here before going on.
    if (HasFatalFailure()) return;
    m_realm = RealmLogin;
    RealmLogin = QStringLiteral("almacen-sur");
  }
  void TearDown() override {
    RealmLogin = m_realm;
    EntornoPantallaVenta::TearDown();
  }
  QString m_realm;
};

TEST_F(PantallaVentaAfiliados, ElDNIDelAfiliadoQuedaEnLaVenta) {
  const QString tabla = QStringLiteral("Tiposcliente");
  Ejecutar(Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla))));
  const QString idTipo = QStringLiteral("aaaaaaaa-0000-0000-0000-000000000001");
  Ejecutar(QStringLiteral("INSERT INTO Tiposcliente (id, idempresa, stipocliente, bactivo) VALUES ('%1', "
                          "'33333333-0000-0000-0000-000000000001', 'Socios', 'T')")
               .arg(idTipo));
  // The register is a file named after the customer type, Socios, in the image cache folder. The
  // folder is created first because opening a file does not create it.
  const QString padron = CarpetaCacheImagenes() + QStringLiteral("Socios");
  QDir().mkpath(CarpetaCacheImagenes());
  QFile f(padron);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // One affiliate per line: the document number, a semicolon and the name.
  f.write("20123456;PEREZ JUAN\n");
  f.close();
  ElegirCliente(QStringLiteral("2"));
  Clientes.Edit();
  // This link ties customer 2 to the type, and through it to the register written above.
  Clientes.FieldByName(QStringLiteral("idTipoCliente")).SetValue(idTipo);
  Clientes.Post();
  const QString idCliente = Clientes.FieldByName(QStringLiteral("id")).AsString();

  QAction* dni = comandos->Accion("actClienteDNI");
  ASSERT_NE(dni, nullptr);
  EXPECT_FALSE(dni->isEnabled());
  // Setting this function is what enables the command; setting an empty one at the end disables it
  // again.
  pantalla->EstablecerPromocionAfiliados([](TMemTable& c, QString& d, QString& n, QString& k) {
    return PromocionAfiliados(c, d, n, k);
  });
  EXPECT_TRUE(dni->isEnabled());

  TModalesPrueba modales([](QDialog& d) {
    auto* v = qobject_cast<TfrmPromocionAfiliados*>(&d);
    // ASSERT_NE cannot be used in a lambda that returns a value, so the null case is checked and
    // then cancelled by hand.
    EXPECT_NE(v, nullptr);
    if (!v) return int(mrCancel);
    v->edtDNI->Edit->setText(QStringLiteral("20123456"));
    // The save action closes the dialog, and its result is handed back as the modal answer.
    v->actGuardar->trigger();
    return v->result();
  });
  dni->trigger();
  Procesar();
  EXPECT_EQ(venta->DNIAfiliado, QStringLiteral("20123456"));
  EXPECT_EQ(venta->NombreAfiliado, QStringLiteral("PEREZ JUAN"));
  // The register line holds no separate code, and the affiliate code equals the document number.
  EXPECT_EQ(venta->CodigoAfiliado, QStringLiteral("20123456"));
  // Identifying the affiliate must not change the customer of the sale.
  EXPECT_EQ(venta->idClienteVenta, idCliente);
  // A cancelled dialog keeps what the sale had.
  modales.Responder([](QDialog& d) {
    static_cast<TfrmPromocionAfiliados&>(d).actCancelar->trigger();
    return d.result();
  });
  dni->trigger();
  EXPECT_EQ(venta->CodigoAfiliado, QStringLiteral("20123456"));
  pantalla->EstablecerPromocionAfiliados({});
  EXPECT_FALSE(dni->isEnabled());
}

}  // namespace
