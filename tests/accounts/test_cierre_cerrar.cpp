// The closing: the questions, the rows written in one transaction, and that no failure leaves a
// box half closed or counted twice.
#include "data/globales_estructuras.h"
#include "data/globales_textos.h"
#include "platform/sqlbd_pruebas.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/cierre_prueba.h"

namespace {

// Drives a closing against a real test database and reads the tables back, comparing boxes, cash
// movements and note counts with what was typed. Each test starts from one open box whose totals
// are already refreshed, enters a count by total or by notes, queues the answers to the coming
// questions and then calls Cerrar. The order matters, because a closing whose totals no longer
// match the stored movements is turned down. The small readers in the class serve the tests, and
// one check for a whole or absent closing serves the rounds with forced write failures.
class CierreCerrar : public EntornoCierre {
protected:
  void SetUp() override {
    EntornoCierre::SetUp();
    // A fatal assertion in the base set-up returns from that function alone, so without this check
    // the next line would run on a fixture that is not ready.
    if (HasFatalFailure()) return;
    // Cerrar works from these totals. A test that adds movements later has to refresh them again,
    // or the closing answers Desactualizado.
    ASSERT_NO_THROW(cierre->ActualizarTotales());
  }
  // An id with no row gives an empty map, in which a column reads as null, just as fcierre does
  // for an open box.
  QVariantMap Caja(const QString& Id) {
    const QList<QVariantMap> f = Filas(QStringLiteral("SELECT * FROM Cajas WHERE id=") + QuotedStr(Id));
    return f.isEmpty() ? QVariantMap() : f.first();
  }
  // The pattern is the shared ending of both adjustment texts, SOBRANTE DE CAJA EN CIERRE and
  // FALTANTE DE CAJA EN CIERRE, so a surplus and a shortage are counted alike.
  int Ajustes() { return Contar(QStringLiteral("MovCaja"), QStringLiteral("sobservacion LIKE '%DE CAJA EN CIERRE'")); }
  int FilasBilletes() { return Contar(QStringLiteral("BilletesXMovCaja")); }
  // Gives a row when exactly one box is open. With none or two the map is empty, so a balance read
  // from it becomes 0 instead of coming from an arbitrary box.
  QVariantMap CajaAbierta() {
    const QList<QVariantMap> f = Filas(QStringLiteral("SELECT * FROM Cajas WHERE fcierre IS NULL"));
    return f.size() == 1 ? f.first() : QVariantMap();
  }
  // Either nothing of the closing is stored, or all of it.
  void ComprobarEnteroOAusente(int BilletesEsperados, double Diferencia) {
    const QVariantMap c = Caja(kIdCaja);
    // Holds in both outcomes: the open box is the original one if nothing was stored, or its
    // successor if the closing went through.
    ASSERT_EQ(CajasAbiertas(), 1);
    // The closing date decides which full set of expectations applies. Any mix, such as an
    // adjustment beside a box still open, fails one of the branches.
    if (c.value(QStringLiteral("fcierre")).isNull()) {
      EXPECT_EQ(Ajustes(), 0);
      EXPECT_EQ(FilasBilletes(), 0);
      EXPECT_EQ(Contar(QStringLiteral("Cajas")), 1);
    } else {
      // A closing without difference writes no adjustment, so the expected count depends on the
      // difference passed in.
      EXPECT_EQ(Ajustes(), Diferencia != 0 ? 1 : 0);
      EXPECT_EQ(FilasBilletes(), BilletesEsperados);
      EXPECT_EQ(Contar(QStringLiteral("Cajas")), 2);
      // The final balance of the closed box must be carried over as the opening balance of the
      // next one.
      EXPECT_DOUBLE_EQ(CajaAbierta().value(QStringLiteral("rsaldoinicial")).toDouble(),
                       c.value(QStringLiteral("rsaldofinal")).toDouble());
    }
  }
};

TEST_F(CierreCerrar, SinDiferenciaNoHayMovimientoYElSaldoFinalEsElDeCaja) {
  // The fixture's balance is 1145, so typing the same figure leaves a difference of 0 and a single
  // question to answer.
  cierre->TotalTipeado(QStringLiteral("1145"));
  Responder({TBoton::Si});
  ASSERT_EQ(cierre->Cerrar({}), TResultadoCierre::Cerrado);
  EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("¿Confirma que cierra la caja?")});
  const QVariantMap c = Caja(kIdCaja);
  EXPECT_FALSE(c.value(QStringLiteral("fcierre")).isNull());
  EXPECT_EQ(c.value(QStringLiteral("soperadorcierre")).toString(), QStringLiteral("cajero@prueba"));
  const struct {
    const char* columna;
    double valor;
  } casos[] = {{"rsaldofinal", 1145}, {"rdiferencia", 0},      {"rtotefectivo", 200}, {"rtottarjetas", 960},
               {"rtotmercadopago", 620}, {"rtotgiftcards", 45}, {"rtottransferencias", 90}, {"rtotcheques", 80},
               {"rtotpagar22", 15},   {"rtotacredito", 250},   {"rtotmovcaja", -100}};
  // The column name is added to the failure text, since otherwise a wrong value in the loop would
  // not tell which total it belongs to.
  for (const auto& k : casos) EXPECT_DOUBLE_EQ(c.value(QLatin1String(k.columna)).toDouble(), k.valor) << k.columna;
  EXPECT_TRUE(c.value(QStringLiteral("updatedon")).isNull());
  EXPECT_EQ(Ajustes(), 0);
  EXPECT_EQ(FilasBilletes(), 3);  // Argentina: the 2 is not counted; counts of 0 are stored
  const QVariantMap siguiente = CajaAbierta();
  EXPECT_DOUBLE_EQ(siguiente.value(QStringLiteral("rsaldoinicial")).toDouble(), 1145);
  // The object keeps the id of the box it opened, and it must be the id stored in the database.
  EXPECT_EQ(siguiente.value(QStringLiteral("id")).toString(), cierre->IdCajaSiguiente);
}

// Cash sales stored with two decimals: the tried sale of 18,382.51 and two whose unrounded
// totals, 1,234.565 and 765.435, meet at whole money (each row rounded its half up, so they add
// to 2,000.01). Summed as binary fractions these rows come to 20,882.519999...; the closing
// counts them as money, to the cent, and drawer notes of exactly that sum close the box with no
// difference and no adjustment.
TEST_F(CierreCerrar, LasVentasRedondeadasSumanSusFilasAlCentavoYCierranSinDiferencia) {
  // The sale's total is the sum of its three cash rows: 18,382.51 + 1,234.57 + 765.44 = 20,382.52.
  const QString venta = Venta(QStringLiteral("CDO"), 20382.52);
  for (double importe : {18382.51, 1234.57, 765.44}) Movimiento(QStringLiteral("EFECTIVO"), importe, venta);
  // The rows were added after the set-up took its totals, so they are counted again before
  // closing.
  ASSERT_NO_THROW(cierre->ActualizarTotales());
  // 500 of the fixture's cash sale and the three rows; then the opening 1,000, the collection
  // 200, the withdrawal -100, the gift card 45 and the cash-out -500.
  EXPECT_EQ(cierre->TotalEfectivo, 20882.52);
  // Plain equality is used instead of EXPECT_DOUBLE_EQ, which accepts values a few representable
  // steps apart. A tiny binary remainder left by the sum would therefore fail here.
  EXPECT_EQ(cierre->SaldoCaja, 21527.52);

  // The typed text carries the configured decimal separator, so the test does not depend on
  // whether that is a comma or a point.
  cierre->TotalTipeado(QStringLiteral("21527") + SeparadorDecimal() + QStringLiteral("52"));
  EXPECT_TRUE(cierre->FaltanteExacto());
  EXPECT_EQ(cierre->TextoFaltante().toStdString(),
            (QStringLiteral("Faltante: ") + AgregarSimboloMoneda(FormatearImporte(0))).toStdString());
  Responder({TBoton::Si});
  ASSERT_EQ(cierre->Cerrar({}), TResultadoCierre::Cerrado);
  EXPECT_EQ(cierre->Diferencia, 0);
  EXPECT_EQ(TextosMostrados().join(QLatin1Char('|')).toStdString(), "¿Confirma que cierra la caja?");
  EXPECT_EQ(Ajustes(), 0);
  const QVariantMap c = Caja(kIdCaja);
  const struct {
    const char* columna;
    double valor;
  } casos[] = {{"rsaldofinal", 21527.52}, {"rdiferencia", 0}, {"rtotefectivo", 20582.52}};
  // rtotefectivo is not TotalEfectivo: it is 300 lower here (20,582.52 against 20,882.52), the
  // same gap as between 500 and 200 in the fixture's own box.
  for (const auto& k : casos) EXPECT_EQ(c.value(QLatin1String(k.columna)).toDouble(), k.valor) << k.columna;
  EXPECT_EQ(CajaAbierta().value(QStringLiteral("rsaldoinicial")).toDouble(), 21527.52);
}

TEST_F(CierreCerrar, UnSobranteSinPermisoNoMuestraElMontoPeroSeRegistra) {
  // Without this permission the question mentions the adjustment but not its amount. The stored
  // rows are not affected: 1295 - 1145 = 150 is still written.
  cierre->PuedeVerSobrante = false;
  cierre->TotalTipeado(QStringLiteral("1295"));
  Responder({TBoton::Si});
  ASSERT_EQ(cierre->Cerrar({}), TResultadoCierre::Cerrado);
  EXPECT_EQ(TextosMostrados().last(),
            QStringLiteral("¿Confirma que cierra la caja?. Se realizara un movimiento para ajustar la caja al arqueo de billetes."));
  const QList<QVariantMap> m = Filas(QStringLiteral("SELECT * FROM MovCaja WHERE sobservacion LIKE '%EN CIERRE'"));
  ASSERT_EQ(m.size(), 1);
  // The sign tells the two kinds apart: a surplus is stored as a positive amount and a shortage as
  // a negative one.
  EXPECT_DOUBLE_EQ(m[0].value(QStringLiteral("rimporte")).toDouble(), 150);
  EXPECT_EQ(m[0].value(QStringLiteral("stipomovcaja")).toString(), QStringLiteral("SOBRANTE DE CAJA"));
  EXPECT_EQ(m[0].value(QStringLiteral("sobservacion")).toString(), QStringLiteral("SOBRANTE DE CAJA EN CIERRE"));
  // The surplus type of smallest id.
  EXPECT_EQ(m[0].value(QStringLiteral("idtipomovcaja")).toString(), QStringLiteral("bbbbbbbb-0000-0000-0000-000000000004"));
  EXPECT_EQ(m[0].value(QStringLiteral("scondpago")).toString(), QStringLiteral("EFECTIVO"));
  EXPECT_EQ(m[0].value(QStringLiteral("bmovimientoauto")).toString(), QStringLiteral("T"));
  // The movement stores the short operator name, while soperadorcierre in the box holds the form
  // with @prueba.
  EXPECT_EQ(m[0].value(QStringLiteral("soperadorcreacion")).toString(), QStringLiteral("cajero"));
  EXPECT_TRUE(m[0].value(QStringLiteral("insertedon")).isNull());  // waits for the upload
  // The adjustment joined the main window's movements after the commit.
  EXPECT_TRUE(tblMovCaja.Locate(QStringLiteral("id"), m[0].value(QStringLiteral("id"))));
  EXPECT_DOUBLE_EQ(Caja(kIdCaja).value(QStringLiteral("rdiferencia")).toDouble(), 150);
  // The next box opens with the money counted, 1295, and not with the computed balance of 1145.
  EXPECT_DOUBLE_EQ(CajaAbierta().value(QStringLiteral("rsaldoinicial")).toDouble(), 1295);
}

TEST_F(CierreCerrar, UnFaltanteSinBilletesAvisaYRegistraTodoElSaldoComoFaltante) {
  // Nothing was typed, so there are two dialogs: a warning answered with Ok, then the
  // confirmation.
  Responder({TBoton::Ok, TBoton::Si});
  ASSERT_EQ(cierre->Cerrar({}), TResultadoCierre::Cerrado);
  ASSERT_EQ(TextosMostrados().size(), 2);
  EXPECT_EQ(TextosMostrados()[0], QStringLiteral("No se cargaron billetes en el arqueo."));
  EXPECT_EQ(TextosMostrados()[1], QStringLiteral("¿Confirma que cierra la caja?. Se realizara un movimiento para ajustar la "
                                                 "caja al arqueo de billetes. El monto Faltante es de: ") +
                                      FormatearImporte(-kSaldoCaja));
  const QList<QVariantMap> m = Filas(QStringLiteral("SELECT * FROM MovCaja WHERE sobservacion LIKE '%EN CIERRE'"));
  ASSERT_EQ(m.size(), 1);
  // With no notes the count is 0, and 0 - 1145 makes the whole balance a shortage.
  EXPECT_DOUBLE_EQ(m[0].value(QStringLiteral("rimporte")).toDouble(), -kSaldoCaja);
  EXPECT_EQ(m[0].value(QStringLiteral("sobservacion")).toString(), QStringLiteral("FALTANTE DE CAJA EN CIERRE"));
  EXPECT_EQ(m[0].value(QStringLiteral("idtipomovcaja")).toString(), QStringLiteral("bbbbbbbb-0000-0000-0000-000000000003"));
  EXPECT_DOUBLE_EQ(CajaAbierta().value(QStringLiteral("rsaldoinicial")).toDouble(), 0);
}

TEST_F(CierreCerrar, UnaCajaSinColumnasOpcionalesCierraSinEsasAsignaciones) {
  Ejecutar(QStringLiteral("ALTER TABLE Cajas DROP COLUMN rtotgiftcards"));
  Ejecutar(QStringLiteral("ALTER TABLE Cajas DROP COLUMN rtotpagar24"));
  QStringList columnas;
  // The column list is read from the altered table, and the closing statement is built from that
  // list.
  ASSERT_TRUE(CreaEstructuraEnStringList(QStringLiteral("Cajas"), columnas));
  const QString sql = cierre->SentenciaCerrarCaja(columnas);
  EXPECT_FALSE(sql.contains(QStringLiteral("rTotGiftCards")));
  EXPECT_FALSE(sql.contains(QStringLiteral("rTotPagar24")));
  // contains() is case-sensitive, so finding this neighbour also confirms the spelling under which
  // the two dropped columns were searched for.
  EXPECT_TRUE(sql.contains(QStringLiteral("rTotPagar23=")));
  cierre->TotalTipeado(QStringLiteral("1145"));
  Responder({TBoton::Si});
  EXPECT_EQ(cierre->Cerrar({}), TResultadoCierre::Cerrado);
  EXPECT_FALSE(Caja(kIdCaja).value(QStringLiteral("fcierre")).isNull());
}

TEST_F(CierreCerrar, UnRelojAnteriorALaAperturaPreguntaConIconoDeError) {
  // Sets the clock before the box's opening, which brings up the date question ahead of the usual
  // confirmation.
  reloj->Fijar(QDateTime(QDate(2026, 3, 9), QTime(12, 0)));
  cierre->TotalTipeado(QStringLiteral("1145"));
  Responder({TBoton::No});
  EXPECT_EQ(cierre->Cerrar({}), TResultadoCierre::Cancelado);
  // A single message shows that No to the date question ends the closing before the confirmation
  // is asked.
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("La fecha de cierre es menor a la fecha de apertura."));
  EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Error);
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Confirmación"));
  EXPECT_TRUE(Caja(kIdCaja).value(QStringLiteral("fcierre")).isNull());
  // The date is a question and not a barrier: Yes to it and Yes to the confirmation close the box,
  // without typing the total again.
  Responder({TBoton::Si, TBoton::Si});
  EXPECT_EQ(cierre->Cerrar({}), TResultadoCierre::Cerrado);
}

TEST_F(CierreCerrar, NoEnLaConfirmacionNoCambiaNada) {
  // 2000 against 1145 would need an adjustment of 855, so the zero counts below show that nothing
  // is written ahead of the answer.
  cierre->TotalTipeado(QStringLiteral("2000"));
  Responder({TBoton::No});
  EXPECT_EQ(cierre->Cerrar({}), TResultadoCierre::Cancelado);
  EXPECT_TRUE(Caja(kIdCaja).value(QStringLiteral("fcierre")).isNull());
  EXPECT_EQ(Ajustes(), 0);
  EXPECT_EQ(FilasBilletes(), 0);
  EXPECT_EQ(Contar(QStringLiteral("Cajas")), 1);
}

TEST_F(CierreCerrar, NuncaQuedaMedioGuardadoAunqueFalleCualquierEscritura) {
  cierre->AsignarCantidad(0, 1);  // 1000 counted: a shortage of 145
  const double diferencia = 1000 - kSaldoCaja;
  // Each round makes the next write fail: the first, then the second, and so on. The loop ends
  // when the armed position lies beyond the last write and the closing succeeds.
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    PruebasSQL::ArmarFalloEscritura(n);
    Responder({TBoton::Si});
    const TResultadoCierre r = cierre->Cerrar({});
    // Read before disarming, so that it covers the writes of this closing and not those of the
    // clean-up below.
    const int escrituras = PruebasSQL::EscriturasContadas();
    PruebasSQL::DesarmarFalloEscritura();
    ComprobarEnteroOAusente(3, diferencia);
    if (r == TResultadoCierre::Cerrado) {
      // Success means the armed write was never reached, so fewer than n writes took place.
      EXPECT_LT(escrituras, n);
      break;
    }
    EXPECT_EQ(r, TResultadoCierre::Fallido);
    // The message names the adjustment when its statement failed.
    if (n == 2) {
      EXPECT_TRUE(mensajes.back().Texto.startsWith(QStringLiteral("Error guardando el movimiento de caja: \r\n")));
    }
    // A second OK after the failure closes once: one adjustment, one new box.
    if (n <= 3) {
      // Retries with a new object that takes its own totals, as a reopened window would, with the
      // same count of 1000.
      TCierreCaja otra;
      otra.PuedeVerSobrante = true;
      ASSERT_NO_THROW(otra.ActualizarTotales());
      otra.AsignarCantidad(0, 1);
      Responder({TBoton::Si});
      ASSERT_EQ(otra.Cerrar({}), TResultadoCierre::Cerrado);
      ComprobarEnteroOAusente(3, diferencia);
      Ejecutar(QStringLiteral("DELETE FROM BilletesXMovCaja"));
      Ejecutar(QStringLiteral("DELETE FROM MovCaja WHERE sobservacion LIKE '%EN CIERRE'"));
      // The successor goes first because the UPDATE that follows has no WHERE. With one box left,
      // it reopens just the original, and the next round starts from the same state.
      Ejecutar(QStringLiteral("DELETE FROM Cajas WHERE id<>") + QuotedStr(kIdCaja));
      Ejecutar(QStringLiteral("UPDATE Cajas SET fcierre=NULL"));
    }
    // Stops a closing that keeps failing from looping forever. With w writes it succeeds in round
    // w + 1, and success leaves the loop before this check, so up to 19 writes pass.
    ASSERT_LT(n, 20);
  }
}

TEST_F(CierreCerrar, UnMovimientoNuevoOUnaCajaYaCerradaNoSeEscribenYSeAvisa) {
  cierre->TotalTipeado(QStringLiteral("1145"));
  // A sale charged over the network after the refresh.
  Movimiento(QStringLiteral("EFECTIVO"), 30, Venta(QStringLiteral("CDO"), 30));
  Responder({TBoton::Si});
  // The question is answered first; the stored movements are compared afterwards, so the refusal
  // comes after a Yes.
  EXPECT_EQ(cierre->Cerrar({}), TResultadoCierre::Desactualizado);
  EXPECT_EQ(mensajes.back().Texto,
            QStringLiteral("La caja tuvo movimientos nuevos o ya fue cerrada. Revise los totales antes de cerrar."));
  EXPECT_TRUE(Caja(kIdCaja).value(QStringLiteral("fcierre")).isNull());
  EXPECT_EQ(Contar(QStringLiteral("Cajas")), 1);
  EXPECT_EQ(FilasBilletes(), 0);
  // The totals were refreshed: the new sale is counted, and closing now works.
  EXPECT_DOUBLE_EQ(cierre->TotalEfectivo, 530);

  // A second window closes the box first.
  TCierreCaja otra;
  ASSERT_NO_THROW(otra.ActualizarTotales());
  // 1145 plus the sale of 30, so this closing has no difference.
  otra.TotalTipeado(QStringLiteral("1175"));
  Responder({TBoton::Si});
  ASSERT_EQ(otra.Cerrar({}), TResultadoCierre::Cerrado);
  cierre->TotalTipeado(QStringLiteral("1175"));
  Responder({TBoton::Si});
  // The totals still agree here, but the box is already closed, and that alone is enough to
  // refuse.
  EXPECT_EQ(cierre->Cerrar({}), TResultadoCierre::Desactualizado);
  // Two rows, the closed box and one successor: the refused closing did not open another.
  EXPECT_EQ(Contar(QStringLiteral("Cajas")), 2);
  EXPECT_EQ(CajasAbiertas(), 1);
}

}  // namespace
