// The PSP conversion and the CAEA report from the sales tab of the demo main window, over the
// window's own e-invoicing side: the customer is always asked on a conversion from the list and
// the pending-invoicing window's choice comes back afterwards, also when the conversion raises;
// cancelled sales are refused before anything changes; the report's refusals reach the operator.
#include "tests/app/ventas/comandos_ventas_prueba.h"

#include "accounts/ui/useleccionarcliente.h"
#include "backoffice/ui/upestanaventas.h"
#include "einvoice/uconvertirpsp.h"
#include "platform/excepcion.h"

#include <QCheckBox>
#include <QDateEdit>

namespace {

class PSPyCAEAMain : public EntornoComandosVentas {
protected:
  void SetUp() override {
    EntornoComandosVentas::SetUp();
    if (HasFatalFailure()) return;
    PreguntarCliente = false;
    // The customer picker: what the ask flag was when it opened, then cancelled (or raising).
    InstalarEjecutorModal([this](QDialog& d) {
      if (qobject_cast<TfrmSeleccionarCliente*>(&d)) {
        selectores << d.windowTitle();
        preguntarAlAbrir = PreguntarCliente.load();
        if (!falloSelector.isEmpty()) throw Excepcion(falloSelector);
      }
      return int(mrCancel);
    });
  }
  void TearDown() override {
    PreguntarCliente = false;
    EntornoComandosVentas::TearDown();
  }
  QString Tipo(const QString& Id) {
    return Valor(QStringLiteral("SELECT idTipoDoc FROM Ventas WHERE id = ") + QuotedStr(Id));
  }
  // The tab's filter on the test's sales' month, every point of sale: a refresh lists them all.
  void FiltroDelMes() {
    ventana->PestanaVentas->deVentasDesde->setDate(QDate(2026, 1, 1));
    ventana->PestanaVentas->deVentasHasta->setDate(QDate(2026, 1, 31));
    ventana->PestanaVentas->chkSoloEstePV->setChecked(false);
  }
  void ConLineaEnPantalla() {
    Teclear("1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ventana->Venta->Renglones().empty(); }, 5000));
  }

  QStringList selectores;
  bool preguntarAlAbrir = false;
  QString falloSelector;
};

TEST_F(PSPyCAEAMain, LaConversionPreguntaElClienteYDevuelveLaEleccion) {
  const QString id = VentaGuardada(QStringLiteral("PSP"), {{QStringLiteral("5"), 1}});
  Listar(id);
  ConLineaEnPantalla();
  for (bool antes : {false, true}) {
    SCOPED_TRACE(antes);
    PreguntarCliente = antes;
    Listar(id);
    selectores.clear();
    mensajes.clear();
    Comando("actConvertirPSPaFV");
    ASSERT_EQ(selectores.size(), 1) << Textos().toStdString();
    EXPECT_TRUE(selectores[0].startsWith(QStringLiteral("Cliente para PSP-"))) << selectores[0].toStdString();
    EXPECT_TRUE(preguntarAlAbrir);
    EXPECT_EQ(PreguntarCliente.load(), antes);
    // A cancelled picker converts nothing.
    EXPECT_EQ(Tipo(id), QStringLiteral("PSP"));
    EXPECT_TRUE(ventana->Venta->Renglones().empty()) << "the sale screen was cleared first";
    EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
  }

  // A conversion that raises: the operator sees why, the choice still comes back and the list is
  // refreshed (the month's two sales, where only the converted one was listed).
  (void)VentaGuardada(QStringLiteral("FCB"), {{QStringLiteral("1"), 1}}, QStringLiteral("1"), QStringLiteral("CDO"),
                      QStringLiteral("NULL"), 99);
  FiltroDelMes();
  falloSelector = QStringLiteral("El selector de clientes falló");
  PreguntarCliente = false;
  Listar(id);
  mensajes.clear();
  Comando("actConvertirPSPaFV");
  EXPECT_EQ(ventana->sqlqyVentas.RecordCount(), 2);
  EXPECT_EQ(PreguntarCliente.load(), false);
  EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Error|El selector de clientes falló")});
  EXPECT_EQ(Tipo(id), QStringLiteral("PSP"));
}

TEST_F(PSPyCAEAMain, LasVentasAnuladasNoSeConviertenNiSeInforman) {
  const QString id = VentaGuardada(QStringLiteral("PSP"), {{QStringLiteral("5"), 1}});
  Ejecutar(QStringLiteral("UPDATE Ventas SET bAnulado = 'T', idpvcaea = 7 WHERE id = ") + QuotedStr(id));
  Listar(id);
  ConLineaEnPantalla();
  for (const char* comando : {"actConvertirPSPaFV", "actInformarCAEA"}) {
    SCOPED_TRACE(comando);
    mensajes.clear();
    selectores.clear();
    Comando(comando);
    EXPECT_EQ(TextosMostrados(),
              QStringList{QStringLiteral("Información|No se pueden convertir las ventas anuladas.")});
    EXPECT_EQ(mensajes.at(0).Tipo, TTipoMensaje::Informacion);
    EXPECT_TRUE(selectores.isEmpty());
    EXPECT_FALSE(ventana->Venta->Renglones().empty()) << "nothing was cleared";
  }
  EXPECT_EQ(Tipo(id), QStringLiteral("PSP"));
}

TEST_F(PSPyCAEAMain, ElInformeDeCAEALimpiaLaVentaYSusRechazosSeMuestran) {
  // A sale without CAEA: nothing to report, nothing shown, the screen cleared all the same.
  const QString comun = VentaGuardada(QStringLiteral("FCB"), {{QStringLiteral("5"), 1}});
  Listar(comun);
  ConLineaEnPantalla();
  mensajes.clear();
  ventana->actInformarCAEAExecute();
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
  EXPECT_TRUE(ventana->Venta->Renglones().empty());

  // At an electronic-invoice point of sale an older unreported sale of the same CAEA point of
  // sale comes first: the refusal reaches the operator and nothing is marked.
  iTipo = 3;
  const QString antigua = VentaGuardada(QStringLiteral("FCB"), {{QStringLiteral("5"), 1}}, QStringLiteral("1"),
                                        QStringLiteral("CDO"), QStringLiteral("NULL"), 10);
  const QString nueva = VentaGuardada(QStringLiteral("FCB"), {{QStringLiteral("5"), 1}}, QStringLiteral("1"),
                                      QStringLiteral("CDO"), QStringLiteral("NULL"), 11);
  Ejecutar(QStringLiteral("UPDATE Ventas SET idpvcaea = 7, idpv = 2, fcaeainformado = NULL, fdocumento = "
                          "'2026-01-01T10:00:00.000Z' WHERE id = ") +
           QuotedStr(antigua));
  Ejecutar(QStringLiteral("UPDATE Ventas SET idpvcaea = 7, idpv = 2, fcaeainformado = NULL WHERE id = ") +
           QuotedStr(nueva));
  FiltroDelMes();
  Listar(nueva);
  mensajes.clear();
  Comando("actInformarCAEA");
  EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Error|") + rshaycaeasininformardefechasanteriores});
  EXPECT_EQ(ventana->sqlqyVentas.RecordCount(), 3) << "refreshed after the refusal";
  EXPECT_TRUE(Valor(QStringLiteral("SELECT fCAEAInformado FROM Ventas WHERE id = ") + QuotedStr(nueva)).isEmpty());
}

}  // namespace
