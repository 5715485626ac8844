// A manual cash movement's logic over the closing fixture (its open box of point of sale 3 and its
// kinds): the kind's sign, the zero refusal, the rows the dialog and the panel write, the voucher
// read back from the stored row, and its sending to a network printer (the spooler's one job, whose
// bytes reach a loopback listener), an installed queue, the JSON fiscal printer's hook, or a
// printer that fails.
#include "backoffice/ucaja_movimiento.h"
#include "tests/support/cierre_prueba.h"
#include "tests/support/impresoras_prueba.h"

#include "accounts/ucierrecaja.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_impresion.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "platform/memtable.h"
#include "printing/uspooler.h"
#include "printing/utcpprinter.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "sync/usubida.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Stores cash movements in the local MovCaja table and checks what becomes of them: their sign,
// the stored columns, the voucher's text and the printer it goes to. Guardado writes a row and
// returns its id, and the printing calls find the movement by that id, with the operator and the
// origin passed beside it. The printers are chosen through shared globals: SetUp turns on an
// ESC/POS receipt printer, and a test that prints names its own device before the call. TearDown
// waits for the network senders before it empties those globals and the spool folder.
const QString kFaltante = QStringLiteral("bbbbbbbb-0000-0000-0000-000000000003");
const QString kSobrante = QStringLiteral("bbbbbbbb-0000-0000-0000-000000000004");

// Adds to the closing fixture the globals and kinds these tests need. The helpers work on the
// shared memory table tblMovCaja and on the database behind it, so a test can look at a row both
// as it was posted and as it was stored.
class MovimientoCaja : public EntornoCierre {
protected:
  void SetUp() override {
    EntornoCierre::SetUp();
    // A fatal assertion in the base only leaves the base's own SetUp, so without this return the
    // INSERT below would run on a fixture that isn't ready.
    if (HasFatalFailure()) return;
    CapturarLog();
    idPV = 3;
    idEmpresa = kIdEmpresa;
    ProtocoloImpresoraPOS = QStringLiteral("ESC/POS");
    UsarImpresoraPOS = true;
    // The kind with a null isumaresta must count as an addition, just like a kind that isn't
    // found; the deposit carries an explicit 1 and an accent, which the network test looks for in
    // the printed bytes.
    Ejecutar(QStringLiteral("INSERT INTO Tiposmovcaja (id, idempresa, stipomovcaja, isumaresta, itipo, bactivo) VALUES "
                            "('tipo-sin-signo', %1, 'Sin signo', NULL, 0, 'T'), "
                            "('tipo-deposito', %1, 'Depósito', 1, 0, 'T')")
                 .arg(QuotedStr(kIdEmpresa)));
  }
  void TearDown() override {
    // Up to five seconds for senders still running. This goes first so that work begun by one test
    // doesn't reach into the next one's printers or files.
    TTCPPrinter::EsperarTodos(5000);
    Impresoras.clear();
    // The network test expects exactly one job file in this folder, so a leftover from another
    // test would break its count.
    for (const QString& f : QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}, QDir::Files))
      QFile::remove(QDir(CarpetaSpooler()).filePath(f));
    // The log holds no secret of the fixture's services.
    for (const auto& canal : m_canal)
      for (const QString& l : canal ? canal->Textos() : QStringList())
        for (const char* secreto : {"token-mp", "token-sp", "clave-uni"}) {
          // Not an ASSERT: a fatal failure would return from here and skip the base's TearDown.
          EXPECT_FALSE(l.contains(QLatin1String(secreto))) << l.toStdString();
        }
    EntornoCierre::TearDown();
  }
  // A movement of the kind stored as the panel writes it; its id.
  QString Guardado(const QString& IdTipo, const QString& Nombre, double Importe, const QString& Nota = {}) {
    TMovCajaPanel m;
    m.IdCaja = kIdCaja;
    m.IdTipo = IdTipo;
    m.NombreTipo = Nombre;
    // The amount comes in with its sign already applied: -500 is stored as -500, whatever the kind
    // says.
    m.ImporteFirmado = Importe;
    m.Observacion = Nota;
    // This only fills the memory table. The row can be read by the SELECTs and the voucher once
    // AgregarRegistro has written it to the database.
    const QString id = AgregarFilaMovCajaPanel(tblMovCaja, m);
    QString error;
    // ASSERT can't be used in a function that returns a value, so a failed write is reported here
    // and the id is still returned.
    EXPECT_TRUE(AgregarRegistro(QStringLiteral("MovCaja"), QStringLiteral("id"), tblMovCaja, error))
        << error.toStdString();
    return id;
  }
  // Gives the first column of the first row as text. No row and a null get marks of their own, so
  // neither can pass for an empty string: the "Egresos" movement's kind reads "<null>", and an id
  // that isn't stored would read "<ninguna>".
  QString Valor(const QString& Sql) {
    TMemTable t;
    EXPECT_TRUE(CargarQueryDesdeFS(Sql, t));
    if (t.IsEmpty()) return QStringLiteral("<ninguna>");
    t.First();
    return t.Valor(0).isNull() ? QStringLiteral("<null>") : t.Valor(0).toString();
  }
  // The voucher as the stored movement prints it now.
  QByteArray Esperado(const QString& Id, TOrigenMovCaja Origen) {
    TComprobanteMovCaja d;
    EXPECT_TRUE(DatosComprobanteMovCajaGuardado(Id, QStringLiteral("cajero@prueba"), d));
    // Only the dialog asks for the full form. The pieces are joined because the printers receive
    // one run of bytes.
    return ArmarComprobanteMovCaja(d, Origen == TOrigenMovCaja::Dialogo).join();
  }
};

TEST_F(MovimientoCaja, ElSignoSaleDelTipoYUnImporteCeroNoSeAdmite) {
  const struct {
    QString tipo;
    int signo;
  } casos[] = {{kFaltante, -1}, {kSobrante, 1}, {QStringLiteral("tipo-sin-signo"), 1},
               {QStringLiteral("no-existe"), 1}, {QString(), 1}, {QStringLiteral("x' OR '1'='1"), 1}};
  // Every doubtful kind falls back to 1: a null sign, an unknown id, an empty one. The last case
  // closes the quote and adds a true condition, and must still be read as a single unknown id.
  for (const auto& c : casos) EXPECT_EQ(SignoTipoMovCaja(c.tipo), c.signo) << c.tipo.toStdString();
  // The check takes the amount after the sign is applied, so a negative one has to pass; only zero
  // is refused.
  EXPECT_TRUE(ImporteMovCajaAdmitido(500 * -1));
  EXPECT_TRUE(ImporteMovCajaAdmitido(0.01));
  EXPECT_FALSE(ImporteMovCajaAdmitido(0 * -1));
}

TEST_F(MovimientoCaja, LaFilaDelDialogoYLaDelPanel) {
  // The dialog's row as its inputs leave it: the print box on the cancelled flag's column.
  tblMovCaja.EmptyTable();
  // The row stays open for editing until Post, and CompletarFilaMovCajaDialogo has to run in
  // between because it writes its fields.
  tblMovCaja.Append();
  tblMovCaja.FieldByName(QStringLiteral("id")).SetValue(QStringLiteral("mov-dialogo"));
  tblMovCaja.FieldByName(QStringLiteral("rImporte")).SetValue(500.0);
  tblMovCaja.FieldByName(QStringLiteral("bAnulado")).SetValue(QStringLiteral("T"));
  // The answer is the print box, read from bAnulado before that column is set to F; otherwise a
  // movement to be printed would be stored as cancelled. With sign -1 the 500 typed becomes -500.
  EXPECT_TRUE(CompletarFilaMovCajaDialogo(tblMovCaja, -1));
  tblMovCaja.Post();
  EXPECT_DOUBLE_EQ(tblMovCaja.FieldByName(QStringLiteral("rImporte")).AsFloat(), -500);
  EXPECT_EQ(tblMovCaja.FieldByName(QStringLiteral("bAnulado")).AsString(), QStringLiteral("F"));
  EXPECT_EQ(tblMovCaja.FieldByName(QStringLiteral("sCondPago")).AsString(), QStringLiteral("EFECTIVO"));
  tblMovCaja.Edit();
  // The first call left F in bAnulado, so the same row now answers that nothing is to be printed.
  // Cancel then drops this second pass and the posted row stays as it was.
  EXPECT_FALSE(CompletarFilaMovCajaDialogo(tblMovCaja, 1));
  tblMovCaja.Cancel();

  // The panel's fixed "Egresos" entry carries no kind: stored null, with the entry's caption.
  const QString id = Guardado(QString(), QStringLiteral("Egresos"), -500, QStringLiteral("Flete"));
  const QString fila = QStringLiteral(" FROM MovCaja WHERE id=") + QuotedStr(id);
  EXPECT_EQ(Valor(QStringLiteral("SELECT idTipoMovCaja") + fila), QStringLiteral("<null>"));
  // One string covers all the columns at once. In SQL a null operand makes the whole concatenation
  // null, so a single column left unset turns the result into "<null>" and fails the comparison.
  EXPECT_EQ(Valor(QStringLiteral("SELECT sTipoMovCaja || '|' || rImporte || '|' || sCondPago || '|' || bAnulado || "
                                 "'|' || idPV || '|' || idCaja || '|' || idEmpresa || '|' || sObservacion") +
                  fila),
            QStringLiteral("Egresos|-500.0|EFECTIVO|F|3|%1|%2|Flete").arg(kIdCaja, kIdEmpresa));
  EXPECT_FALSE(Valor(QStringLiteral("SELECT fMovimiento") + fila).isEmpty());
  // A second movement on the same memory table must get an id of its own, and this time its kind
  // is stored.
  const QString otro = Guardado(kSobrante, QStringLiteral("Sobrante"), 20);
  EXPECT_NE(otro, id);
  EXPECT_EQ(Valor(QStringLiteral("SELECT idTipoMovCaja FROM MovCaja WHERE id=") + QuotedStr(otro)), kSobrante);
}

TEST_F(MovimientoCaja, ElComprobanteSeArmaDesdeLaFilaGuardada) {
  idSucursal = 7;
  // The initialisers call Guardado, so both rows are in the database before the loop starts.
  struct {
    QString id;
    const char* tipo;
  } casos[] = {
      // The kind's name by its id; a row whose kind is gone keeps its own.
      {Guardado(kFaltante, QStringLiteral("otro nombre"), -80, QStringLiteral("Nota")), "Faltante"},
      {Guardado(QStringLiteral("ya-no-existe"), QStringLiteral("RETIRO A BANCO"), -100), "RETIRO A BANCO"},
  };
  // The first row was stored as "otro nombre" but its id still leads to a kind, so the voucher
  // says "Faltante". The second id leads nowhere, so the stored name is used.
  for (const auto& c : casos) {
    TComprobanteMovCaja d;
    ASSERT_TRUE(DatosComprobanteMovCajaGuardado(c.id, QStringLiteral("cajero@prueba"), d));
    EXPECT_EQ(d.Tipo, QString::fromUtf8(c.tipo));
    EXPECT_EQ(d.PuntoVenta, 3);
    EXPECT_EQ(d.Sucursal, 7);
    EXPECT_EQ(d.Operador, QStringLiteral("cajero@prueba"));
  }
  TComprobanteMovCaja d;
  ASSERT_TRUE(DatosComprobanteMovCajaGuardado(casos[0].id, QStringLiteral("x"), d));
  EXPECT_DOUBLE_EQ(d.Importe, -80);
  EXPECT_EQ(d.Observacion, QStringLiteral("Nota"));
  // An unknown movement is refused instead of giving an empty voucher.
  EXPECT_FALSE(DatosComprobanteMovCajaGuardado(QStringLiteral("no-existe"), QStringLiteral("x"), d));
}

TEST_F(MovimientoCaja, UnaImpresoraDeRedRecibeElTrabajoDelSpoolerExacto) {
  TImpresoraRedPrueba red;
  // The listener's host goes into the list of network printers as well as into Impresora; the
  // installed queue's test names its printer in Impresora alone.
  Impresoras = QStringList{red.Host()};
  Impresora = red.Host();
  const struct {
    TOrigenMovCaja origen;
    const char* nombre;
  } casos[] = {{TOrigenMovCaja::Dialogo, "Movimiento de Caja"}, {TOrigenMovCaja::Panel, "Movimiento de Caja desde el Panel"}};
  // The listener keeps the jobs of both passes, so the count to wait for grows: 1 on the first, 2
  // on the second, with the newest last.
  int recibidos = 0;
  for (const auto& c : casos) {
    const QString id = Guardado(QStringLiteral("tipo-deposito"), QStringLiteral("Depósito"), 500, QStringLiteral("Cambio"));
    ASSERT_TRUE(ImprimirComprobanteMovCaja(id, QStringLiteral("cajero@prueba"), c.origen));
    ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
    const QStringList archivos = QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}, QDir::Files);
    ASSERT_EQ(archivos.size(), 1) << c.nombre;
    QFile f(QDir(CarpetaSpooler()).filePath(archivos[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("\"content\":\"" + QByteArray(c.nombre) + "\"")) << c.nombre;
    f.close();
    // The cast comes before the shift because a 32-bit int can't hold a shift by 40.
    TSpooler spooler(TAvisosSpooler{}, [] { return qint64(1) << 40; });
    // The folder and the file name are joined as they are, so CarpetaSpooler() has to end in a
    // separator.
    spooler.Print(CarpetaSpooler() + archivos[0]);
    const QList<QByteArray> llegados = red.EsperarRecibidos(++recibidos);
    ASSERT_EQ(llegados.size(), recibidos);
    const QByteArray& b = llegados.last();
    // The seconds of the moment printed may differ from the ones rebuilt here: compared apart.
    const QByteArray esperado = Esperado(id, c.origen);
    const int fecha = int(esperado.indexOf("FECHA : "));
    // A missing label would give -1 and make the offsets below meaningless.
    ASSERT_GE(fecha, 0);
    EXPECT_EQ(b.left(fecha), esperado.left(fecha));
    // Skips 26 bytes from the label on: the 8 of "FECHA : " and the 18 that follow. All the rest
    // must match byte for byte.
    EXPECT_EQ(b.mid(fecha + 26), esperado.mid(fecha + 26));
    EXPECT_TRUE(b.contains("\r\nDep\xf3sito\r\n")) << "the kind in ISO 8859-1";
    EXPECT_TRUE(b.contains(QByteArray("\x1d\x21\x10", 3) + "TOTAL:     "));
    EXPECT_TRUE(b.endsWith(QByteArray("\x1d\x56\x42\r\n", 5)));
    // The next pass again expects to find one file only.
    QFile::remove(CarpetaSpooler() + archivos[0]);
  }
}

TEST_F(MovimientoCaja, UnaColaInstaladaRecibeElTrabajoCrudoConSuTitulo) {
  TImpresoraIPPPrueba instalada(QStringLiteral("TermicaMovCaja"));
  Impresora = instalada.Nombre();
  const QString id = Guardado(kFaltante, QStringLiteral("Faltante"), -500);
  ASSERT_TRUE(ImprimirComprobanteMovCaja(id, QStringLiteral("cajero@prueba"), TOrigenMovCaja::Panel));
  const QStringList trabajos = instalada.EsperarTrabajos(1);
  ASSERT_EQ(trabajos.size(), 1);
  EXPECT_TRUE(trabajos[0].contains(QStringLiteral("mostrova_-_movimiento_de_caja"))) << trabajos[0].toStdString();
  const QByteArray b = instalada.Contenido(trabajos[0]);
  // The expected total goes through the same formatting and the same conversion to printer bytes
  // as the voucher, so the check doesn't depend on how money is written.
  EXPECT_TRUE(b.contains(ConvertirTextoImpresora(QStringLiteral("TOTAL:     ") + TextoMoneda(-500))));
  // The panel's short form: the footer text never prints.
  EXPECT_FALSE(b.contains("GRACIAS"));
}

TEST_F(MovimientoCaja, ElFiscalJSONSoloDesdeElDialogoYNadaSinImpresora) {
  sPie = QStringLiteral("GRACIAS");
  ProtocoloImpresora = QStringLiteral("HASAR 2DA GEN HTTP");
  // With the receipt printer off, the fiscal hook is the only way left for a voucher to go out.
  UsarImpresoraPOS = false;
  QList<TListaTrabajo> hasar;
  // The hook keeps each document instead of sending it, so the size of the list is the number of
  // times the fiscal printer was used.
  InstalarImprimirDocumentoGenericoHasar([&](const TListaTrabajo& l) { hasar << l; });
  const QString id = Guardado(kFaltante, QStringLiteral("Faltante"), -500);
  EXPECT_TRUE(ImprimirComprobanteMovCaja(id, QStringLiteral("cajero@prueba"), TOrigenMovCaja::Dialogo));
  ASSERT_EQ(hasar.size(), 1);
  EXPECT_TRUE(hasar[0].join().contains("GRACIAS")) << "the dialog's full form";
  // The panel never goes to the fiscal printer, and without a receipt printer prints nothing.
  EXPECT_FALSE(ComprobanteMovCajaImprimible(TOrigenMovCaja::Panel));
  EXPECT_FALSE(ImprimirComprobanteMovCaja(id, QStringLiteral("cajero@prueba"), TOrigenMovCaja::Panel));
  // With a receipt printer too, the panel's voucher goes to it, not to the hook.
  TImpresoraRedPrueba red;
  Impresoras = QStringList{red.Host()};
  Impresora = red.Host();
  UsarImpresoraPOS = true;
  EXPECT_TRUE(ImprimirComprobanteMovCaja(id, QStringLiteral("cajero@prueba"), TOrigenMovCaja::Panel));
  // Still the dialog's document alone: the panel's print succeeded without reaching the hook.
  EXPECT_EQ(hasar.size(), 1);
  // A receipt printer in another language, or none named, prints nothing.
  ProtocoloImpresora.clear();
  ProtocoloImpresoraPOS = QStringLiteral("ZPL");
  // The fiscal protocol was cleared first; with it set, the dialog's voucher could still go out
  // through the hook and the answer would be true.
  EXPECT_FALSE(ImprimirComprobanteMovCaja(id, QStringLiteral("cajero@prueba"), TOrigenMovCaja::Dialogo));
  ProtocoloImpresoraPOS = QStringLiteral("RASTER");
  Impresora = rsninguna;
  EXPECT_FALSE(ImprimirComprobanteMovCaja(id, QStringLiteral("cajero@prueba"), TOrigenMovCaja::Dialogo));
}

TEST_F(MovimientoCaja, UnaImpresoraQueFallaDejaElMovimiento) {
  TImpresoraIPPPrueba instalada(QStringLiteral("TermicaMovCajaFalla"));
  // The queue is stopped but its name is kept, so the voucher is addressed to a printer that can
  // no longer take it.
  instalada.Detener();
  Impresora = instalada.Nombre();
  const QString id = Guardado(kFaltante, QStringLiteral("Faltante"), -500);
  // Starts as true so that the false below can only come from the call itself.
  bool impreso = true;
  EXPECT_NO_THROW(impreso = ImprimirComprobanteMovCaja(id, QStringLiteral("cajero@prueba"), TOrigenMovCaja::Dialogo));
  EXPECT_FALSE(impreso);
  // The failing path has to lower this flag too, or the program would go on believing that a print
  // is running.
  EXPECT_FALSE(ImpresionEnCurso);
  // The movement was stored before the print began, and a failed voucher must not undo it.
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT rImporte FROM MovCaja WHERE id=") + QuotedStr(id)).toDouble(), -500);
  // The failure has to leave a trace in the log; any of the three captured channels will do.
  EXPECT_TRUE(m_canal[0]->Contiene(QStringLiteral("Movimiento de Caja - comprobante")) ||
              m_canal[1]->Contiene(QStringLiteral("Movimiento de Caja - comprobante")) ||
              m_canal[2]->Contiene(QStringLiteral("Movimiento de Caja - comprobante")));
}

}  // namespace
