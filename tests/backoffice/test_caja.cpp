// The cash tab's logic over the closing fixture (its open box of point of sale 3 with a row of
// every medium): the boxes listed by period, operator and search, the movements and their
// commands, the balance line, the banknote count of a movement and cancelling a movement once.
#include "backoffice/ucaja.h"
#include "backoffice/ucaja_comprobante.h"
#include "tests/support/cierre_prueba.h"

#include "data/globales_caja.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <gtest/gtest.h>

namespace {

// Adds boxes and a movement to the closing fixture so that each filter has something to leave out,
// then runs the tab's own SQL sentences against the file. The tests load a list into a memory
// table, stand on a row, ask which commands it allows and check in the file what the command
// wrote. Dates are fixed around 10 March 2026, so the results do not depend on the day of the run.
class CajaTab : public EntornoCierre {
protected:
  void SetUp() override {
    EntornoCierre::SetUp();
    if (HasFatalFailure()) return;
    UsuarioLogin = QStringLiteral("supervisor@prueba");
    // A box opened two days before with a movement today, and a closed one of last week.
    Ejecutar(QStringLiteral(
        "INSERT INTO Cajas (id, idpv, finicio, fcierre, rsaldoinicial, soperadorapertura, soperadorcierre) "
        "VALUES ('caja-vieja', 3, '2026-03-08T11:00:00.000Z', NULL, 0, 'O''BRIEN', NULL), "
        "('caja-cerrada', 3, '2026-03-03T11:00:00.000Z', '2026-03-03T20:00:00.000Z', 10, 'cajero@prueba', "
        "'cajero@prueba'), ('caja-otro-pv', 4, '2026-03-10T11:00:00.000Z', NULL, 0, 'cajero@prueba', NULL)"));
    // The only link between caja-vieja and the day listed. Its 1500 is also the amount the
    // banknote count has to reach.
    Ejecutar(
        QStringLiteral("INSERT INTO MovCaja (id, idempresa, idcaja, idpv, fmovimiento, rimporte, scondpago, banulado) "
                       "VALUES ('mov-vieja', %1, 'caja-vieja', 3, '2026-03-10T13:00:00.000Z', 1500, 'EFECTIVO', 'F')")
            .arg(QuotedStr(kIdEmpresa)));
  }
  // The narrowest filter, one day at point of sale 3; each case changes only the fields it is
  // about.
  TFiltroCajas Filtro() {
    TFiltroCajas f;
    f.Desde = f.Hasta = QDate(2026, 3, 10);
    f.PuntoVenta = 3;
    return f;
  }
  // Keeps the order of the list. A sentence that fails is reported with its error, so it is not
  // mistaken for an empty result.
  QStringList Ids(const TFiltroCajas& F) {
    TMemTable t;
    QString error;
    EXPECT_TRUE(CargarQueryDesdeFS(SentenciaListaCajas(F), t, &error)) << error.toStdString();
    QStringList ids;
    for (t.First(); !t.Eof(); t.Next()) ids << t.FieldByName(QStringLiteral("id")).AsString();
    return ids;
  }
  // The box's movements as the tab lists them, on the one of that id.
  void Movimientos(const QString& IdCaja, const QString& IdMov, TMemTable& t) {
    QString error;
    ASSERT_TRUE(CargarQueryDesdeFS(SentenciaMovimientosCaja(IdCaja, 7), t, &error)) << error.toStdString();
    // Leaves the table on the movement asked for, which matters because the commands are worked
    // out from the current row.
    ASSERT_TRUE(t.Locate(QStringLiteral("id"), IdMov));
  }
};

TEST_F(CajaTab, LasCajasDelPeriodoYDeEstePuntoDeVenta) {
  struct TCaso {
    const char* nombre;
    std::function<void(TFiltroCajas&)> ajuste;
    QStringList esperadas;
  };
  const std::vector<TCaso> casos = {
      // Opened before the period, with a movement inside it.
      {"hoy", [](TFiltroCajas&) {}, {kIdCaja, QStringLiteral("caja-vieja")}},
      {"la semana",
       [](TFiltroCajas& f) { f.Desde = QDate(2026, 3, 2); },
       {kIdCaja, QStringLiteral("caja-vieja"), QStringLiteral("caja-cerrada")}},
      {"operador de apertura",
       [](TFiltroCajas& f) { f.OperadorApertura = QStringLiteral("O'BRIEN"); },
       {QStringLiteral("caja-vieja")}},
      {"operador de cierre",
       [](TFiltroCajas& f) {
         // The period has to be widened as well: caja-cerrada was opened and closed on the 3rd and
         // has no movement on the 10th.
         f.Desde = QDate(2026, 3, 2);
         f.OperadorCierre = QStringLiteral("cajero@prueba");
       },
       {QStringLiteral("caja-cerrada")}},
      // Before any title click the search goes on the opening operator, quote and all.
      {"búsqueda", [](TFiltroCajas& f) { f.TextoBuscar = QStringLiteral("'BRI"); }, {QStringLiteral("caja-vieja")}},
      {"columna ajena",
       [](TFiltroCajas& f) {
         // Text that is no column of the list must not reach the SQL, where it would match every
         // box. The search goes to the opening operator instead, which leaves out caja-vieja,
         // opened by O'BRIEN.
         f.CampoBuscar = QStringLiteral("1=1 OR 1");
         f.TextoBuscar = QStringLiteral("cajero");
       },
       {kIdCaja}},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TFiltroCajas f = Filtro();
    c.ajuste(f);
    QStringList ids = Ids(f), esperadas = c.esperadas;
    // Both sides are sorted because the cases are about which boxes appear, not in what order.
    ids.sort();
    esperadas.sort();
    EXPECT_EQ(ids, esperadas);
  }
  // The opening 1000 and the cash rows: 500 + 200 - 100 + 20 - 20.
  EXPECT_EQ(TextoSaldoCaja(ObtenerSaldoEfectivoCaja(kIdCaja), true),
            QStringLiteral("Saldo de Caja: $") + FormatearImporte(1600));
  // The flag changes only the label; the amount is shown as given.
  EXPECT_EQ(TextoSaldoCaja(10, false), QStringLiteral("Total de movimientos: $") + FormatearImporte(10));
  EXPECT_EQ(CamposExportarCajas().size(), 6);
  EXPECT_EQ(CamposExportarMovCaja().size(), 6);
}

TEST_F(CajaTab, SoloUnMovimientoManualSeAnulaYUnaSolaVez) {
  // Takes the first movement that meets the condition, so the test does not depend on the ids the
  // fixture gives its rows.
  const auto id = [this](const char* Donde) {
    return Valor(QStringLiteral("SELECT id FROM MovCaja WHERE ") + QLatin1String(Donde) + QStringLiteral(" LIMIT 1"))
        .toString();
  };
  const QString kRetiro = id("sobservacion='RETIRO A BANCO'");
  TMemTable t;
  Movimientos(kIdCaja, kRetiro, t);
  EXPECT_EQ(t.FieldByName(QStringLiteral("sTipoMovCaja")).AsString(),
            QStringLiteral("Retiro"));  // the kind's name, not the row's
  TComandosMovCaja c = ComandosMovCaja(t, false);
  EXPECT_TRUE(c.Anular);
  EXPECT_TRUE(c.Arqueo);
  // The second argument takes away the banknote count but not the cancellation.
  EXPECT_TRUE(ComandosMovCaja(t, true).Anular);
  EXPECT_FALSE(ComandosMovCaja(t, true).Arqueo);
  // A sale's payment and a customer's collection go with their documents.
  for (const char* donde : {"idventa IS NOT NULL", "idcliente IS NOT NULL"}) {
    SCOPED_TRACE(donde);
    // Moves the same table to another row; the commands must follow the current row and not the
    // one first located.
    ASSERT_TRUE(t.Locate(QStringLiteral("id"), id(donde)));
    EXPECT_FALSE(ComandosMovCaja(t, false).Anular);
  }

  const TResultadoCaja r = AnularMovCaja(kRetiro, QStringLiteral("supervisor@prueba"));
  ASSERT_TRUE(r.Hecho) << r.Error.toStdString();
  // value(0) gives an empty map when there is no row, so a lost movement fails the checks below
  // and does not break the run.
  const QVariantMap m = Filas(QStringLiteral("SELECT * FROM MovCaja WHERE id=") + QuotedStr(kRetiro)).value(0);
  EXPECT_EQ(m.value("banulado").toString(), QStringLiteral("T"));
  EXPECT_EQ(m.value("soperadoranulacion").toString(), QStringLiteral("supervisor@prueba"));
  EXPECT_TRUE(m.value("updatedon").isNull());
  const QString cuando = m.value("fanulacion").toString();
  // The time is stored in UTC, as the final Z marks.
  EXPECT_TRUE(cuando.endsWith(QLatin1Char('Z')));
  EXPECT_EQ(AnularMovCaja(kRetiro, QStringLiteral("otro@prueba")).Error,
            QStringLiteral("El movimiento de caja ya está anulado."));
  // The refused attempt must write nothing: the first operator and the first time stay as they
  // were.
  const QVariantMap otra = Filas(QStringLiteral("SELECT * FROM MovCaja WHERE id=") + QuotedStr(kRetiro)).value(0);
  EXPECT_EQ(otra.value("soperadoranulacion").toString(), QStringLiteral("supervisor@prueba"));
  EXPECT_EQ(otra.value("fanulacion").toString(), cuando);
  // Still listed, and offered no more.
  Movimientos(kIdCaja, kRetiro, t);
  EXPECT_FALSE(ComandosMovCaja(t, false).Anular);
}

// Starting the count writes one row for each banknote, all at zero, and starting it again must
// find those rows and add none: four after two calls, not eight.
TEST_F(CajaTab, ElArqueoDeBilletesUnaVezConSusFilasEnterasYSusCantidades) {
  ASSERT_TRUE(IniciarArqueoMovCaja(QStringLiteral("mov-vieja")).Hecho);
  ASSERT_TRUE(IniciarArqueoMovCaja(QStringLiteral("mov-vieja")).Hecho);  // no second set
  QList<QVariantMap> filas =
      Filas(QStringLiteral("SELECT * FROM BilletesXMovCaja WHERE idmovcaja='mov-vieja' ORDER BY rvalor DESC"));
  ASSERT_EQ(filas.size(), 4);
  for (const QVariantMap& f : filas) {
    EXPECT_EQ(f.value("id").toString().size(), 36);
    EXPECT_EQ(f.value("idempresa").toString(), kIdEmpresa);
    EXPECT_EQ(f.value("icantidad").toInt(), 0);
    // Only the part of the login before the @ is kept here, while cancelling a movement stores the
    // operator as passed.
    EXPECT_EQ(f.value("soperadorcreacion").toString(), QStringLiteral("supervisor"));
    EXPECT_TRUE(f.value("updatedon").isNull());
  }
  // Typed counts are in the file after a reload: 1 of 1000 and 1 of 500 make the movement's 1500.
  ASSERT_TRUE(GuardarCantidadBillete(QStringLiteral("mov-vieja"), 1000, 1).Hecho);
  ASSERT_TRUE(GuardarCantidadBillete(QStringLiteral("mov-vieja"), 500, 1).Hecho);
  // An empty cell arrives as a null value; it is accepted and adds nothing to the total.
  ASSERT_TRUE(GuardarCantidadBillete(QStringLiteral("mov-vieja"), 2, QVariant()).Hecho);
  TMemTable billetes;
  ASSERT_TRUE(CargarQueryDesdeFS(SentenciaBilletesMovCaja(QStringLiteral("mov-vieja")), billetes));
  ASSERT_EQ(billetes.RecordCount(), 4);
  const double total = SumarTotalBilletes(billetes);
  EXPECT_DOUBLE_EQ(total, 1500);
  EXPECT_TRUE(TotalBilletesCoincide(1500, total));
  // One cent is already a difference, so the comparison may absorb rounding but not a real
  // mismatch.
  EXPECT_FALSE(TotalBilletesCoincide(1500.01, total));
  EXPECT_DOUBLE_EQ(SumarTotalBilletes(TMemTable()), 0);
}

}  // namespace

// --- The voucher ----------------------------------------------------------------------------------

namespace {

// Runs the voucher once for each paper width, given as the number of characters in a line. The
// width and the texts of the header and footer are globals, so they are set before each run and
// cleared after it.
class ComprobanteMovCaja : public ::testing::TestWithParam<int> {
protected:
  void SetUp() override {
    // Saved before it is overwritten, since TearDown has to give the width back to the tests that
    // follow.
    m_ancho = AnchoLineaImpresora;
    AnchoLineaImpresora = GetParam();
    sEncabezado1 = QStringLiteral("ALMACEN DEMO");
    // The second header lines and the extra footers are left empty to show that an empty text
    // prints no blank line.
    sEncabezado2.clear();
    Encabezado1 = QStringLiteral("Calle 7");
    Encabezado2.clear();
    sPie = QStringLiteral("GRACIAS");
    sPie2.clear();
    sPie3.clear();
    Pie.clear();
    ImprimirPieConLetraGrande = true;
  }
  void TearDown() override {
    AnchoLineaImpresora = m_ancho;
    sEncabezado1.clear();
    Encabezado1.clear();
    sPie.clear();
    ImprimirPieConLetraGrande = false;
  }
  int m_ancho = 42;
};

TEST_P(ComprobanteMovCaja, LasLineasDelComprobanteYSuPie) {
  TComprobanteMovCaja d;
  d.PuntoVenta = 3;
  d.Sucursal = 1;
  d.Fecha = TFechaHora::Desde(2026, 3, 10, 12, 0, 5, 0);
  d.Tipo = QStringLiteral("Depósito");
  d.Importe = -500;
  // Holds the escape byte followed by "@", which a printer would take as a command. Only the
  // control byte is dropped; the "@" stays as text.
  d.Observacion = QStringLiteral("PAGO\x1b@ A PROVEEDOR");
  d.Operador = QStringLiteral("cajero@demo");
  // The rule fills the line exactly, so it is 42 or 32 dashes according to the run.
  const QByteArray guiones = QByteArray(GetParam(), '-') + "\r\n";
  // The total prints in double width, so each character takes two columns. From 40 columns on
  // there is room for the padding after the label; on the narrow paper it is left out.
  const QByteArray total = (GetParam() >= 40 ? QByteArray("TOTAL:     ") : QByteArray("TOTAL:")) +
                           ConvertirTextoImpresora(TextoMoneda(-500)) + "\r\n";
  // The expected bytes are written out by hand: the accent of "Depósito" is the single byte F3,
  // and the mode that ends the double width contains a zero byte, so its length has to be given or
  // the text would be cut short there.
  const QByteArray cuerpo = "ALMACEN DEMO\r\nCalle 7\r\n" + guiones +
                            "MOVIMIENTO DE CAJA\r\nPV : 3\r\nSucursal : 1\r\nFECHA : 10/03/26 12:00:05\r\n" + guiones +
                            "Dep\xf3sito\r\n\x1d\x21\x10" + total + QByteArray("\x1d\x21\x00", 3) + guiones +
                            // The escape the note carried never reaches the printer.
                            "PAGO@ A PROVEEDOR\r\nOPERADOR: cajero@demo\r\n" + guiones;
  const QByteArray corte = QByteArray("\x1d\x56\x42\r\n", 5);
  const QByteArray completo = ArmarComprobanteMovCaja(d, true).join();
  // Compared in hexadecimal so that a failure shows the control bytes. The footer's 15 bytes are 3
  // to enlarge, 7 of text, 2 of line end and 3 to return to normal.
  EXPECT_EQ(completo.toHex(' ').toStdString(),
            (cuerpo + QByteArray("\x1d\x21\x10GRACIAS\r\n\x1d\x21\x00", 15) + corte).toHex(' ').toStdString());
  // Without the footer the paper cut follows the body directly, with no size change left between
  // them.
  EXPECT_EQ(ArmarComprobanteMovCaja(d, false).join(), cuerpo + corte);
}

// One width on each side of the 40 columns where the total line changes.
INSTANTIATE_TEST_SUITE_P(Anchos, ComprobanteMovCaja, ::testing::Values(42, 32));

}  // namespace
