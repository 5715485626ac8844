// The demo box closed as a cashier closes it: logged in to the demo account of the cloud's
// stand-in, the main window's "CERRAR CAJA" command opens the themed closing window from its
// factory; the totals load, the counted cash is typed and OK answered Yes. The closed box and the
// next one opening with the counted cash are read back from the account's database.
#include "tests/support/capturas_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/ingreso_prueba.h"
#include "tests/sync/nube_prueba.h"

#include "accounts/ui/ucerrarcaja.h"
#include "kit/fuentes.h"
#include "app/umain.h"
#include "kit/uventanas.h"
#include "data/dmConexion.h"
#include "data/globales_textos.h"
#include "records/registros.h"
#include "settings/udatosempresa.h"
#include "sync/usincronizacion.h"
#include "sync/uventanaprincipal.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace {

class CierreCajaMain : public EntornoNube {
protected:
  void TearDown() override {
    InstalarEjecutorModal({});
    InstalarGanchoMensaje({});
    InstalarVentanaPrincipalSincro(nullptr);
    bForzarLoginAlCerrarCaja = false;
    LiberarConexionGlobal();
    EntornoNube::TearDown();
  }
};

TEST_F(CierreCajaMain, ElCajeroCierraLaCajaDemoDesdeElComandoDeLaVentanaPrincipal) {
  // A login from nothing: also undoes the cancelled synchronisation a main window closed by an
  // earlier test of the program leaves behind.
  PrepararIngreso();
  ::CargarFuentes();
  IniciarNube("demo");
  ApuntarConfiguracionComoInstalacion();
  ASSERT_TRUE(EntrarEnLogin(QStringLiteral("admin@demo"), QStringLiteral("demo1234"), 240000));
  InstalarVentanasCaja();

  TfrmMain v(nullptr, {"mostrova"});
  v.EsperaAlCerrarMs = 0;
  v.MostrarLogin(nullptr);
  bForzarLoginAlCerrarCaja = false;
  QStringList preguntas;
  InstalarGanchoMensaje([&](const TSolicitudMensaje& s) {
    preguntas << s.Texto;
    return s.Botones == TJuegoBotones::SiNo ? TBoton::Si : TBoton::Ok;
  });
  double saldo = -1;
  QString idCaja;
  InstalarEjecutorModal([&](QDialog& d) {
    auto* c = qobject_cast<TfrmCerrarCaja*>(&d);
    if (!c) return int(mrCancel);
    idCaja = c->property("idCaja").toString();
    c->resize(1200, 800);
    c->show();
    for (int i = 0; i < 200 && !c->actGrabar->isEnabled(); ++i) QTest::qWait(25);
    if (!c->actGrabar->isEnabled()) return int(mrCancel);
    saldo = c->Cierre.SaldoCaja;
    c->edtTotalBilletes->setFocus();
    c->edtTotalBilletes->setText(FormatearImporte(saldo + 10));
    QCoreApplication::processEvents();
    EXPECT_TRUE(GuardarCaptura(*c, QStringLiteral("cierre_caja_demo")));
    c->actGrabar->trigger();
    return c->result();
  });
  QAction* cerrar = v.Accion(QStringLiteral("actMainCierreDelDia"));
  ASSERT_NE(cerrar, nullptr);
  ASSERT_TRUE(cerrar->isEnabled());
  cerrar->trigger();
  ASSERT_GE(saldo, 0) << "the closing window did not load its totals";
  ASSERT_FALSE(idCaja.isEmpty());
  // The confirmation was asked, and the closing's summary came last.
  ASSERT_GE(preguntas.size(), 2);
  EXPECT_TRUE(preguntas.at(preguntas.size() - 2).startsWith(QStringLiteral("¿Confirma que cierra la caja?")))
      << preguntas.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(preguntas.last().startsWith(QStringLiteral("La caja quedó cerrada."))) << preguntas.last().toStdString();

  TQuerySQL q;
  ASSERT_TRUE(CargarQueryDesdeFS(QStringLiteral("SELECT fcierre, rdiferencia, rsaldofinal FROM Cajas WHERE id=") + QuotedStr(idCaja), q));
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_FALSE(q.FieldByName(QStringLiteral("fcierre")).IsNull());
  EXPECT_NEAR(q.FieldByName(QStringLiteral("rdiferencia")).AsFloat(), 10, 0.005);
  EXPECT_NEAR(q.FieldByName(QStringLiteral("rsaldofinal")).AsFloat(), saldo + 10, 0.005);
  ASSERT_TRUE(CargarQueryDesdeFS(QStringLiteral("SELECT rsaldoinicial FROM Cajas WHERE fcierre IS NULL AND idpv=") +
                                     QString::number(idPV), q));
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_NEAR(q.FieldByName(QStringLiteral("rsaldoinicial")).AsFloat(), saldo + 10, 0.005);
  ASSERT_TRUE(CargarQueryDesdeFS(QStringLiteral("SELECT count(*) AS n FROM MovCaja WHERE idcaja=") + QuotedStr(idCaja) +
                                     QStringLiteral(" AND sobservacion='SOBRANTE DE CAJA EN CIERRE'"), q));
  EXPECT_EQ(q.FieldByName(QStringLiteral("n")).AsInteger(), 1);
  v.FormClose();
}

}  // namespace
