// The print-job window offscreen over a real spooler folder, the ESC/POS preview of real job
// bytes, and the printer-error notice over the IPP sample printer.

#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "data/ganchos.h"
#include "data/globales_utilidades.h"
#include "printing/ucomprobanteescpos.h"
#include "printing/uescpos.h"
#include "printing/uescposbitmap.h"
#include "printing/ui/uspooler_ui.h"
#include "printing/utrabajosspooler.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/impresoras_prueba.h"
#include "tests/support/modales_prueba.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Writes job files into a folder of its own, lets the window list them, and acts through its
// widgets or calls its handlers directly, so no test waits for the timer. A message hook stands in
// for the dialogs: it records each text in preguntas and answers with respuesta. SetUp leaves no
// printer configured, so a notice has to come from one the test sets. Jobs must be on disk, and
// the folder set, before the window is shown or refreshed.
class VentanaSpooler : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    carpeta = QDir(Carpeta()).filePath(QStringLiteral("spooler"));
    QDir().mkpath(carpeta);
    // Reads respuesta when called, so a test can change the answer between two deletions. It holds
    // this, so TearDown has to remove it.
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      preguntas << s.Texto;
      return respuesta;
    });
    Impresora = rsninguna;
    for (QString* c : {&Comandera1, &Comandera2, &Comandera3, &Comandera4, &Comandera5, &Comandera6, &Comandera7,
                       &Comandera8, &Comandera9})
      *c = rsninguna;
  }
  void TearDown() override {
    InstalarGanchoMensaje({});
    EntornoDatos::TearDown();
  }
  // Writes one job and returns its path, with nombre as both file name and time field. contenido
  // goes into the JSON unescaped, so it must have no quotes or backslashes. The file closes when f
  // is destroyed on return.
  QString Trabajo(const QString& nombre, const QString& contenido, const QByteArray& datos = "Hola\r\n") {
    const QString ruta = QDir(carpeta).filePath(nombre + QStringLiteral(".tmp"));
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(QStringLiteral("{\"time\":\"%1\",\"content\":\"%2\",\"host\":\"127.0.0.9\",\"status\":\"Pendiente\","
                           "\"owner\":\"cajero\",\"data\":\"%3\"}")
                .arg(nombre, contenido, QString::fromLatin1(datos.toBase64()))
                .toUtf8());
    return ruta;
  }
  std::unique_ptr<TfrmSpooler> Ventana() {
    auto v = std::make_unique<TfrmSpooler>();
    v->Carpeta = carpeta;
    v->show();
    return v;
  }
  QString carpeta;
  QStringList preguntas;
  TBoton respuesta = TBoton::Ok;
};


}  // namespace

TEST_F(VentanaSpooler, UnaCarpetaVaciaDaUnaListaVaciaYElBotonOculto) {
  auto v = Ventana();
  EXPECT_EQ(v->lbTrabajos->topLevelItemCount(), 0);
  EXPECT_FALSE(v->Footer->Eliminar->isVisible());
  EXPECT_EQ(v->Timer1->interval(), 5000);
  EXPECT_TRUE(v->Timer1->isActive());
  EXPECT_EQ(v->lbTrabajos->headerItem()->text(0), QStringLiteral("Fecha"));
  EXPECT_TRUE(v->lbTrabajos->isColumnHidden(5));
  EXPECT_EQ(v->lbTrabajos->columnWidth(3), 150);
  EXPECT_FALSE(v->btnPopup->isEnabled());  // no assistant installed
}

TEST_F(VentanaSpooler, LaSeleccionSeConservaYEliminarPreguntaYBorra) {
  Trabajo(QStringLiteral("20250314100001"), QStringLiteral("Comanda"));
  const QString segundo = Trabajo(QStringLiteral("20250314100002"), QStringLiteral("Recibo"));
  Trabajo(QStringLiteral("20250314100003"), QStringLiteral("Reimprimir Ticket"));
  // Named earlier than the others, so it would take row 0 if it were listed.
  QFile roto(QDir(carpeta).filePath(QStringLiteral("20250314100000.tmp")));
  roto.open(QIODevice::WriteOnly);
  roto.write("{no es json");
  // Closed by hand: roto lives until the end of the test, and its bytes could otherwise still be
  // in the buffer when the window reads.
  roto.close();
  auto v = Ventana();
  ASSERT_EQ(v->lbTrabajos->topLevelItemCount(), 3);  // the malformed file is skipped
  EXPECT_EQ(v->lbTrabajos->topLevelItem(0)->text(1), QStringLiteral("Comanda"));
  v->lbTrabajos->setCurrentItem(v->lbTrabajos->topLevelItem(1));
  EXPECT_TRUE(v->Footer->Eliminar->isVisible());
  // Sorts before the rest, so the refresh moves the selected job from row 1 to row 2: the
  // selection must follow the file, not the row.
  Trabajo(QStringLiteral("20250314095959"), QStringLiteral("Nuevo"));
  v->Timer1Timer();
  ASSERT_EQ(v->lbTrabajos->topLevelItemCount(), 4);
  EXPECT_EQ(v->ArchivoSeleccionado(), segundo);

  respuesta = TBoton::Cancelar;
  QTest::keyClick(v->lbTrabajos, Qt::Key_Delete);
  EXPECT_EQ(preguntas, QStringList{QStringLiteral("¿Confirma Eliminar el trabajo de impresión?")});
  EXPECT_TRUE(QFile::exists(segundo));
  respuesta = TBoton::Ok;
  v->EliminarTrabajoSpooler();
  EXPECT_FALSE(QFile::exists(segundo));
  ASSERT_EQ(v->lbTrabajos->topLevelItemCount(), 3);
  // With the selected job gone the first row takes the selection, which the next deletion relies
  // on.
  EXPECT_EQ(v->lbTrabajos->currentItem(), v->lbTrabajos->topLevelItem(0));
  // A file that vanished before the delete: no message, the refresh drops it.
  QFile::remove(v->ArchivoSeleccionado());
  v->EliminarTrabajoSpooler();
  EXPECT_EQ(v->lbTrabajos->topLevelItemCount(), 2);
  // One question for each attempt: cancelled, confirmed and vanished file. An error message for
  // the last would make four.
  EXPECT_EQ(preguntas.size(), 3);
}

TEST_F(VentanaSpooler, ElAvisoDeImpresoraEnError) {
  TImpresoraIPPPrueba ticket(QStringLiteral("TicketSpooler"));
  TImpresoraIPPPrueba cocina(QStringLiteral("CocinaSpooler"));
  Impresora = ticket.Nombre();
  Comandera2 = cocina.Nombre();
  auto v = Ventana();
  EXPECT_FALSE(v->lblAviso->isVisible());
  cocina.Detener();
  // The printer stopped after the window opened, so the check is run by hand. The notice names
  // just the failing one of the two configured.
  v->RevisarImpresoras();
  EXPECT_TRUE(v->lblAviso->isVisible());
  EXPECT_EQ(v->lblAviso->text(), QStringLiteral("* La impresora: (CocinaSpooler) esta en un estado de ERROR."));
}

TEST_F(VentanaSpooler, LaVistaPreviaDeUnaComandaYDeUnDocumentoConLogoYQR) {
  // A kitchen order: header, lines and footer without its sequences.
  const TListaTrabajo comanda{EscPos::TablaLatin1, EscPos::Centro, EscPos::Negrita, EscPos::Doble,
                              QByteArray("COMANDA\r\n"), EscPos::Normal, EscPos::NegritaNo, EscPos::Izquierda,
                              QByteArray("2 X Milanesa\r\n"), QByteArray("Mesa 4\r\n"), EscPos::Corte};
  // The last line break belongs to none of the text pieces: three lines go in and an empty one
  // follows them.
  EXPECT_EQ(TextoVistaPreviaEscPos(comanda.join()), QStringLiteral("COMANDA\r\n2 X Milanesa\r\nMesa 4\r\n\r\n"));
  // A logo and a QR picture, and the QR commands: nothing below 0x20 but CR and LF remains.
  QImage logo(40, 30, QImage::Format_RGB32);
  logo.fill(Qt::black);
  const QByteArray imagen = EscPos::Inicializar + TssESCPosPrintBitmap::New()->GraphicToEscPos(logo);
  // The QR goes in twice, as a picture and through the printer's own commands. The link stored by
  // those commands is printable text yet must not show, so the preview has to skip a command's
  // data too.
  const QByteArray qr = EscPos::Inicializar + TssESCPosPrintBitmap::New()->QRCodeToEscPos(QStringLiteral("https://qr.x/"), 200);
  const TListaTrabajo doc{imagen, QByteArray("FACTURA\r\n"), qr, EscPos::QRGuardar("https://qr.x/"), EscPos::QRModulo8,
                          EscPos::QRImprimir, QByteArray("CAE: 1\r\n"), EscPos::Corte};
  const QString texto = TextoVistaPreviaEscPos(doc.join());
  EXPECT_EQ(texto, QStringLiteral("FACTURA\r\nCAE: 1\r\n\r\n"));
  for (const QChar c : texto) EXPECT_TRUE(c.unicode() >= 0x20 || c == QLatin1Char('\r') || c == QLatin1Char('\n'));

  // The window over a job file, opened from the list by a double click.
  Trabajo(QStringLiteral("20250314100001"), QStringLiteral("Comanda"), comanda.join());
  auto v = Ventana();
  QString mostrado;
  // Runs while the dialog exists, so the text is copied out to mostrado. The cast relies on the
  // double click opening a TfrmEscPosPreview.
  TModalesPrueba modales([&](QDialog& d) {
    auto& p = static_cast<TfrmEscPosPreview&>(d);
    p.show();
    mostrado = p.mVistaPrevia->toPlainText();
    EXPECT_EQ(p.mVistaPrevia->font().pixelSize(), 16);
    return 1;
  });
  v->lbTrabajos->setCurrentItem(v->lbTrabajos->topLevelItem(0));
  v->lbTrabajosDblClick();
  // The text widget gives one line feed for each CR LF pair of the job.
  EXPECT_EQ(mostrado, QStringLiteral("COMANDA\n2 X Milanesa\nMesa 4\n\n"));
  // A malformed file gives an empty preview.
  EXPECT_TRUE(TextoVistaPreviaArchivo(QStringLiteral("/no/existe.tmp")).isEmpty());
}
