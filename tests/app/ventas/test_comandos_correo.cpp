// The listed sale's A4 voucher e-mailed from the sales tab of the demo main window: the program
// hands the PDF to the cloud's stand-in, which sends it to an SMTP listener of the test on
// loopback. The address proposed and checked, a refused recipient, a cancelled question, and no
// temporary PDF left behind in any case.
#include "tests/app/ventas/comandos_ventas_prueba.h"
#include "tests/support/pdf_prueba.h"
#include "tests/support/smtp_prueba.h"

#include <QDir>
#include <QLabel>

namespace {

// Sends one stored sale by e-mail through the window's command and examines both ends: what the
// operator was asked and told, and what the SMTP listener received. SetUp stores the sale, its
// customer's address and its CAE, then lists it, so each test only has to call Enviar with the
// address to be typed. The process's temporary folder is moved into the test's own folder for the
// duration, which lets every test check for leftover PDFs.
class CorreoVentaMain : public EntornoComandosVentas {
protected:
  void SetUp() override {
    EntornoComandosVentas::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // code below would go on with a half-built environment.
    if (HasFatalFailure()) return;
    // The temporary PDFs of this test only, so that none left behind goes unseen.
    m_tmpAntes = qgetenv("TMPDIR");
    ASSERT_TRUE(QDir().mkpath(Carpeta() + QStringLiteral("/tmp")));
    // The variable belongs to the whole process, not to this fixture, so TearDown has to put it
    // back. The folder is created first because temporary files cannot be opened in one that does
    // not exist.
    qputenv("TMPDIR", (Carpeta() + QStringLiteral("/tmp")).toLocal8Bit());
    ASSERT_GT(smtp.Iniciar(), 0);
    // Needs the listener already started, since its address is handed over here.
    nube->EstablecerCorreoSmtp(smtp.Url(), QStringLiteral("ventas@comercio.com.ar"));
    Ejecutar(QStringLiteral("UPDATE Clientes SET sEmail = 'cuenta@cliente.com.ar' WHERE sCodCliente = '2'"));
    id = VentaGuardada(QStringLiteral("FCB"), {{QStringLiteral("1"), 2}}, QStringLiteral("2"));
    Ejecutar(QStringLiteral("UPDATE Ventas SET CAE = '75123456789012', CAEFchVto = '20991231' WHERE id = ") +
             QuotedStr(id));
    Listar(id);
  }
  void TearDown() override {
    // A null value means that the variable was not set at all, which differs from set but empty;
    // the first is restored by removing it.
    if (m_tmpAntes.isNull()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", m_tmpAntes);
    EntornoComandosVentas::TearDown();
  }
  QStringList PDFsTemporales() const {
    return QDir(Carpeta() + QStringLiteral("/tmp")).entryList({QStringLiteral("*.pdf")}, QDir::Files);
  }
  // An empty optional cancels the question. The answer is captured by value because the responder
  // stays installed after this call returns.
  void Enviar(std::optional<QString> Direccion) {
    ResponderTexto = [Direccion](const TSolicitudTexto&) { return Direccion; };
    mensajes.clear();
    pedidos.clear();
    Comando("actVentasEnviarPorCorreo");
  }

  TServidorSmtpPrueba smtp;
  QString id;

private:
  QByteArray m_tmpAntes;
};

TEST_F(CorreoVentaMain, ElComprobanteLlegaComoPDFA4) {
  Enviar(QStringLiteral("compras@empresa.com.ar"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Texto, QStringLiteral("Ingresa el Correo Electronico"));
  // The customer's stored address is only a proposal: the message must go to the typed one alone,
  // as the recipients below show.
  EXPECT_EQ(pedidos[0].ValorInicial, QStringLiteral("cuenta@cliente.com.ar"));
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
  EXPECT_TRUE(ventana->lblInfo->text().isEmpty()) << ventana->lblInfo->text().toStdString();
  EXPECT_TRUE(PDFsTemporales().isEmpty()) << PDFsTemporales().join(' ').toStdString();

  const auto recibidos = smtp.Recibidos();
  ASSERT_EQ(recibidos.size(), 1);
  EXPECT_EQ(recibidos[0].Destinatarios, QStringList{QStringLiteral("compras@empresa.com.ar")});
  const auto partes = PartesMimePrueba(recibidos[0].Mensaje);
  ASSERT_EQ(partes.size(), 2);
  EXPECT_EQ(partes[1].Cabecera("content-type"), "application/pdf");
  const QString archivo = Carpeta() + QStringLiteral("/recibido.pdf");
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(partes[1].Cuerpo);
  f.close();
  QSizeF tamano;
  EXPECT_EQ(PaginasPDF(archivo, &tamano), 1);
  // A4 is 210 x 297 mm, which at 72 points to the inch gives about 595 x 842; two points of
  // rounding are allowed.
  EXPECT_NEAR(tamano.width(), 595, 2);
  EXPECT_NEAR(tamano.height(), 842, 2);
  // The point of sale is padded to four digits, so 1 gives "0001-00001234"; 1234 is the number
  // VentaGuardada uses when none is passed.
  const QString numero = QStringLiteral("%1-00001234").arg(idPV, 4, 10, QLatin1Char('0'));
  EXPECT_TRUE(TextoPDF(archivo).contains(numero)) << TextoPDF(archivo).toStdString();
}

TEST_F(CorreoVentaMain, UnDestinatarioRechazadoSeInformaYNoQuedaNada) {
  smtp.RechazarDestinatario(QStringLiteral("nadie@empresa.com.ar"));
  Enviar(QStringLiteral("nadie@empresa.com.ar"));
  EXPECT_EQ(TextosMostrados(),
            QStringList{QStringLiteral("Error|No se pudo realizar el envio del correo electronico.")});
  EXPECT_TRUE(smtp.Recibidos().isEmpty());
  EXPECT_TRUE(ventana->lblInfo->text().isEmpty());
  EXPECT_TRUE(PDFsTemporales().isEmpty());
}

TEST_F(CorreoVentaMain, DireccionesInvalidasOCanceladasNoEnvianNada) {
  // An empty text is an answer and gets the error, while a cancelled question ends in silence. The
  // address with a line break would otherwise add a Bcc header line of its own.
  const struct {
    const char* caso;
    std::optional<QString> direccion;
    bool error;
  } casos[] = {
      {"sin punto en el dominio", QStringLiteral("compras@empresa"), true},
      {"con un blanco", QStringLiteral("compras @empresa.com.ar"), true},
      {"vacía", QString(), true},
      {"con un salto de línea", QStringLiteral("compras@empresa.com.ar\r\nBcc: otro@empresa.com.ar"), true},
      {"cancelada", std::nullopt, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Enviar(c.direccion);
    if (c.error)
      EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Error|El correo electronico no parece ser valido")});
    else EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
    EXPECT_TRUE(PDFsTemporales().isEmpty());
    EXPECT_TRUE(ventana->lblInfo->text().isEmpty());
  }
  // Checked once for all five cases: the addresses are turned down before the listener gets a
  // single command.
  EXPECT_TRUE(smtp.Comandos().isEmpty()) << smtp.Comandos().join(' ').toStdString();
  EXPECT_TRUE(nube->CorreosEnviados().isEmpty());
}

}  // namespace
