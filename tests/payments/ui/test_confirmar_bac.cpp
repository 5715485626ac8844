// The BAC terminal's EMV bridge and its wait window, against a shell script standing in for the
// terminal's program at the configured path (it records its argument, may wait for the test's
// go-ahead, prints an answer and exits with a given status), offscreen: the exact argument, the
// answer's fields, the failures that raise, the approval with its voucher on the loopback network
// printer and the IPP sample printer, the refusal, the missing program, the failures that leave
// the window open, and a cancel while the program runs whose late approval is not lost.
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "kit/umessagedlg.h"
#include "payments/bac/uemvinterop.h"
#include "payments/bac/uvoucherbac.h"
#include "payments/ui/ufrmconfirmarbac.h"
#include "payments/ui/uventanaspagos.h"
#include "platform/excepcion.h"
#include "printing/uspooler.h"
#include "printing/utcpprinter.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/impresoras_prueba.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QThread>

namespace {

const QByteArray kVoucher = "BAC CREDOMATIC\\nVISA ************1234\\nTOTAL 250.75\\n";
const QByteArray kVoucherImpreso = "BAC CREDOMATIC\r\nVISA ************1234\r\nTOTAL 250.75\r\n";

QByteArray Respuesta(const char* Codigo, const QByteArray& Extra = {}) {
  return QByteArray(R"({"responseCode":")") + Codigo +
         R"(","responseCodeDescription":"APROBADA","authorizationNumber":"A77","referenceNumber":" REF9 ",)"
         R"("cardBrand":"VISA","invoice":"00140509","maskedCardNumber":"************1234")" +
         Extra + "}";
}

class ConfirmarBAC : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    EstablecerReloj([] { return QDateTime(QDate(2026, 12, 29), QTime(14, 5, 9)); });
    TerminalBacPOSID = QStringLiteral("T1");
    EjecutableEMVBac = QDir(Carpeta()).filePath(QStringLiteral("emv.sh"));
    InstalarEMVInteropBAC();
    pedido.Importe = 250.75;
    pedido.CaptionTotal = QStringLiteral("$ 250,75");
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes << s;
      return TBoton::Ok;
    });
  }
  void TearDown() override {
    // A program left waiting is let go, so no worker outlives the test.
    Seguir();
    EXPECT_TRUE(QTest::qWaitFor([] { return TConfirmarBACThread::EnCurso() == 0; }, 10000));
    InstalarGanchoMensaje({});
    TTCPPrinter::EsperarTodos(5000);
    Impresoras.clear();
    Impresora = QStringLiteral("<Ninguna>");
    InstalarProveedoresPago({});
    RestablecerReloj();
    EntornoDatos::TearDown();
  }

  // The terminal's program: records its argument, waits for Seguir() when asked, prints the
  // answer on the standard output (or the standard error) and exits with Estado.
  void Programa(const QByteArray& Salida, int Estado = 0, bool Esperar = false, bool PorError = false) {
    QFile(Archivo("salida")).remove();
    QFile r(Archivo("salida"));
    ASSERT_TRUE(r.open(QIODevice::WriteOnly));
    r.write(Salida);
    r.close();
    QByteArray guion = "#!/bin/sh\nprintf '%s' \"$1\" > '" + Archivo("argumento").toUtf8() + "'\n";
    if (Esperar) guion += "while [ ! -e '" + Archivo("seguir").toUtf8() + "' ]; do sleep 0.02; done\n";
    guion += "cat '" + Archivo("salida").toUtf8() + "'" + (PorError ? " >&2" : "") + "\n";
    guion += "exit " + QByteArray::number(Estado) + "\n";
    QFile f(EjecutableEMVBac);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(guion);
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  QString Archivo(const char* Nombre) const { return QDir(Carpeta()).filePath(QLatin1String(Nombre)); }
  QString Argumento() const {
    QFile f(Archivo("argumento"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  void Seguir() const {
    QFile f(Archivo("seguir"));
    (void)f.open(QIODevice::WriteOnly);
  }
  // The window as the checkout opens it; Guion runs once it shows. Closed with Cancel when it
  // has not closed within 10 s.
  std::optional<TRespuestaVentanaProveedor> Mostrar(const std::function<void(TfrmConfirmarBAC&)>& Guion = {}) {
    TVentanasPagos ventanas([&](QDialog& d) {
      auto& v = static_cast<TfrmConfirmarBAC&>(d);
      d.show();
      if (Guion) Guion(v);
      if (!QTest::qWaitFor([&] { return !d.isVisible(); }, 10000)) {
        ADD_FAILURE() << "the window did not close";
        v.Decidir(mrCancel);
      }
      textoFinal = v.lblEstado->text();
      return d.result();
    });
    ventanas.Registrar(TVentanaProveedor::BAC, [](QWidget* padre) { return new TfrmConfirmarBAC(padre); });
    return ventanas.Mostrar(TVentanaProveedor::BAC, pedido);
  }
  QStringList Textos() const {
    QStringList r;
    for (const TSolicitudMensaje& m : mensajes) r << m.Texto;
    return r;
  }
  bool EnElLog(const QString& Texto) const { return m_canal[0]->Contiene(Texto); }

  TPedidoVentanaProveedor pedido;
  QList<TSolicitudMensaje> mensajes;
  QString textoFinal;
};

}  // namespace

// --- The bridge ------------------------------------------------------------------------------------

TEST_F(ConfirmarBAC, ElPuenteLeeLaRespuestaYFallaConSusTextos) {
  try {
    TEMVInteropReal ausente(Archivo("no-existe.exe"));
    ADD_FAILURE() << "created without its program";
  } catch (const std::exception& e) {
    EXPECT_EQ(MensajeDe(e), QStringLiteral("Executable not found: ") + Archivo("no-existe.exe"));
  }

  Programa(Respuesta("00", R"(,"voucher":"V1\nV2")"));
  TEMVInteropReal emv(EjecutableEMVBac);
  const TRespuestaEMV r = emv.EjecutarTransaccion("SALE", "T 1", "0.01", "00140509");
  EXPECT_EQ(Argumento(), QStringLiteral("transactionType:SALE;terminalId:T 1;totalAmount:0.01;invoice:00140509"));
  EXPECT_TRUE(r.Aprobada);
  EXPECT_EQ(r.Crudo, QString::fromUtf8(Respuesta("00", R"(,"voucher":"V1\nV2")")));
  EXPECT_EQ(r.CodigoRespuesta, QStringLiteral("00"));
  EXPECT_EQ(r.DescripcionRespuesta, QStringLiteral("APROBADA"));
  EXPECT_EQ(r.NumeroAutorizacion, QStringLiteral("A77"));
  EXPECT_EQ(r.NumeroReferencia, QStringLiteral("REF9"));
  EXPECT_EQ(r.MarcaTarjeta, QStringLiteral("VISA"));
  EXPECT_EQ(r.UltimosDigitos, QStringLiteral("1234"));
  EXPECT_EQ(r.Factura, QStringLiteral("00140509"));
  EXPECT_EQ(r.Comprobante, QStringLiteral("V1\nV2"));

  // The answer's fields as the terminal may give them.
  struct Caso {
    const char* Json;
    bool Aprobada;
    const char* Digitos;
  } casos[] = {
      {R"({"responseCode":"00","maskedCardNumber":"12"})", true, "12"},
      {R"({"responseCode":"05","maskedCardNumber":"4111XXXXXXXX9876"})", false, "9876"},
      {R"({"responseCode":" 00"})", false, ""},
      {R"({})", false, ""},
  };
  for (const Caso& c : casos) {
    const TRespuestaEMV x = TEMVInteropReal::ProcesarRespuesta(QString::fromUtf8(c.Json));
    EXPECT_EQ(x.Aprobada, c.Aprobada) << c.Json;
    EXPECT_EQ(x.UltimosDigitos, QString::fromLatin1(c.Digitos)) << c.Json;
    EXPECT_TRUE(x.Comprobante.isEmpty()) << c.Json;
  }

  // Standard error is part of the answer.
  Programa(Respuesta("00"), 0, false, true);
  EXPECT_TRUE(emv.EjecutarTransaccion("SALE", "T1", "1", "00000000").Aprobada);

  // What raises once the program ran.
  struct Fallo {
    QByteArray Salida;
    int Estado;
    const char* Texto;
  } fallos[] = {
      {"[" + Respuesta("00") + "]", 0, "Invalid JSON response"},
      {"APROBADA", 0, "Invalid JSON response"},
      {"", 0, "Invalid JSON response"},
      {Respuesta("00"), 3, "Process exited with status: 3"},
  };
  for (const Fallo& f : fallos) {
    Programa(f.Salida, f.Estado);
    try {
      (void)emv.EjecutarTransaccion("SALE", "T1", "1", "00000000");
      ADD_FAILURE() << f.Texto;
    } catch (const std::exception& e) {
      EXPECT_EQ(MensajeDe(e), QString::fromLatin1(f.Texto));
    }
  }
}

TEST_F(ConfirmarBAC, ElImporteYLaFacturaDelArgumento) {
  const std::pair<double, const char*> importes[] = {
      {1500, "1500"}, {12.5, "12.5"}, {250.75, "250.75"}, {0.01, "0.01"}, {12345678.9, "12345678.9"}};
  for (const auto& [importe, texto] : importes)
    EXPECT_EQ(TextoImporteEMV(importe), QString::fromLatin1(texto)) << texto;
  EXPECT_EQ(FacturaEMV(QDateTime(QDate(2026, 1, 2), QTime(9, 0, 7))), QStringLiteral("00090007"));
  // The program's default place is the program's folder.
  EXPECT_EQ(TAjustes().EjecutableEMVBac, CarpetaPrograma() + kProgramaEMVInterop);
}

// --- The window ------------------------------------------------------------------------------------

TEST_F(ConfirmarBAC, LaVentanaOfreceImprimirSoloConImpresoraDeTickets) {
  const std::tuple<bool, const char*, bool> casos[] = {
      {true, "ESC/POS", true}, {true, "RASTER", true}, {true, "TEXTO", false}, {false, "ESC/POS", false}};
  for (const auto& [usar, protocolo, ofrece] : casos) {
    UsarImpresoraPOS = usar;
    ProtocoloImpresoraPOS = QString::fromLatin1(protocolo);
    TfrmConfirmarBAC v;
    EXPECT_EQ(!v.chkImprimir->isHidden(), ofrece) << protocolo;
    EXPECT_EQ(v.chkImprimir->isChecked(), ofrece) << protocolo;
    EXPECT_EQ(v.CaptionTitulo->text(), QStringLiteral("Confirmar BAC"));
    EXPECT_TRUE(v.Voucher.isEmpty());
  }
}

TEST_F(ConfirmarBAC, UnaAprobacionDevuelveLaTarjetaYEnviaElVoucherALaImpresoraDeRed) {
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  Impresora = red.Host();
  Programa(Respuesta("00", ",\"voucher\":\"" + kVoucher + "\""));
  const auto r = Mostrar();
  EXPECT_EQ(Argumento(), QStringLiteral("transactionType:SALE;terminalId:T1;totalAmount:250.75;invoice:00140509"));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->IdPago, QStringLiteral("REF9"));
  EXPECT_EQ(r->UltimosDigitos, QStringLiteral("1234"));
  EXPECT_EQ(r->TextoTarjeta, QStringLiteral("VISA"));
  EXPECT_TRUE(textoFinal.startsWith(QStringLiteral("EMVInterop Respuesta: {\"responseCode\":\"00\"")));
  EXPECT_TRUE(mensajes.isEmpty()) << Textos().join('|').toStdString();

  ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
  EstablecerPausa([](int ms) { QThread::msleep(ulong(ms / 50)); });
  TSpooler spooler({}, [] { return qint64(1) << 40; });
  spooler.Pasada();
  RestablecerPausa();
  const QList<QByteArray> recibidos = red.EsperarRecibidos(1);
  ASSERT_EQ(recibidos.size(), 1);
  EXPECT_EQ(recibidos[0], kVoucherImpreso);
}

TEST_F(ConfirmarBAC, ElVoucherEsUnTrabajoCrudoEnLaImpresoraInstalada) {
  TImpresoraIPPPrueba ipp(QStringLiteral("VoucherBAC"));
  Impresora = ipp.Nombre();
  Programa(Respuesta("00", ",\"voucher\":\"" + kVoucher + "\""));
  ASSERT_TRUE(Mostrar().has_value());
  const QStringList trabajos = ipp.EsperarTrabajos(1);
  ASSERT_EQ(trabajos.size(), 1);
  EXPECT_TRUE(trabajos[0].contains(QStringLiteral("mostrova_-_voucher_bac"))) << trabajos[0].toStdString();
  EXPECT_EQ(ipp.Contenido(trabajos[0]), kVoucherImpreso);
}

TEST_F(ConfirmarBAC, SinVoucherOConLaCasillaDesmarcadaNoSeImprimeNada) {
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  Impresora = red.Host();
  UsarImpresoraPOS = true;
  Programa(Respuesta("00"));
  ASSERT_TRUE(Mostrar().has_value());
  Programa(Respuesta("00", ",\"voucher\":\"" + kVoucher + "\""));
  const auto r = Mostrar([](TfrmConfirmarBAC& v) {
    ASSERT_TRUE(v.chkImprimir->isVisible());
    v.chkImprimir->setChecked(false);
  });
  ASSERT_TRUE(r.has_value());
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
  EXPECT_TRUE(QDir(CarpetaSpooler()).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(ArmarVoucherBAC(QStringLiteral(" \n ")).isEmpty());
  EXPECT_EQ(ArmarVoucherBAC(QStringLiteral("A\r\n\x1b"
                                           "B\n\nC")),
            (TListaTrabajo{"A\r\n", "B\r\n", "\r\n", "C\r\n"}));
}

TEST_F(ConfirmarBAC, UnRechazoUnProgramaAusenteYUnoQueFalla) {
  // Refused by the terminal: the dialog, then Cancel.
  Programa(Respuesta("05"));
  EXPECT_FALSE(Mostrar().has_value());
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("Error, no se encontró la transacción.")});
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Error"));

  // No program at the configured path.
  mensajes.clear();
  EjecutableEMVBac = Archivo("no-existe.exe");
  EXPECT_FALSE(Mostrar().has_value());
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("Error al inicializar EMVInterop")});
  EXPECT_EQ(textoFinal, QStringLiteral("Error al inicializar EMVInterop"));
  EXPECT_TRUE(EnElLog(QStringLiteral("BAC: Error al inicializar EMVInterop: Executable not found: ") +
                      Archivo("no-existe.exe")));

  // A program that fails leaves the window open until the cashier cancels.
  EjecutableEMVBac = Archivo("emv.sh");
  const std::pair<QByteArray, int> fallos[] = {{"[" + Respuesta("00") + "]", 0}, {Respuesta("00"), 3}};
  const char* textos[] = {"Invalid JSON response", "Process exited with status: 3"};
  for (int i = 0; i < 2; ++i) {
    mensajes.clear();
    Programa(fallos[i].first, fallos[i].second);
    const auto r = Mostrar([&](TfrmConfirmarBAC& v) {
      const QString esperado = QStringLiteral("Error en EMVInterop: ") + QLatin1String(textos[i]);
      EXPECT_TRUE(QTest::qWaitFor([&] { return v.lblEstado->text() == esperado; }, 10000)) << textos[i];
      EXPECT_TRUE(QTest::qWaitFor([] { return TConfirmarBACThread::EnCurso() == 0; }, 10000));
      EXPECT_TRUE(v.isVisible());
      v.actCancelar->trigger();
    });
    EXPECT_FALSE(r.has_value());
    EXPECT_TRUE(mensajes.isEmpty()) << Textos().join('|').toStdString();
  }
}

TEST_F(ConfirmarBAC, UnaAprobacionDespuesDeCancelarNoSePierde) {
  Programa(Respuesta("00", ",\"voucher\":\"" + kVoucher + "\""), 0, true);
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  Impresora = red.Host();
  const auto r = Mostrar([&](TfrmConfirmarBAC& v) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Argumento().isEmpty(); }, 10000));
    v.actCancelar->trigger();
  });
  // The window closed while the program still runs.
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(TConfirmarBACThread::EnCurso(), 1);
  EXPECT_TRUE(mensajes.isEmpty());

  Seguir();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !mensajes.isEmpty(); }, 10000));
  EXPECT_EQ(mensajes[0].Texto,
            QStringLiteral("El pago BAC fue aprobado después de cancelar la espera (referencia REF9, $") +
                FormatearImporte(250.75) + QStringLiteral("). Regístrelo o anúlelo en la terminal."));
  EXPECT_TRUE(QTest::qWaitFor([] { return TConfirmarBACThread::EnCurso() == 0; }, 10000));
  EXPECT_TRUE(EnElLog(QStringLiteral("BAC: respuesta después de cancelar la espera: ") +
                      QString::fromUtf8(Respuesta("00", ",\"voucher\":\"" + kVoucher + "\""))));
  // Nothing is printed for a payment the sale does not carry.
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
  EXPECT_TRUE(QDir(CarpetaSpooler()).entryList(QDir::Files).isEmpty());

  // A late refusal is only logged.
  mensajes.clear();
  QFile(Archivo("seguir")).remove();
  QFile(Archivo("argumento")).remove();
  Programa(Respuesta("05"), 0, true);
  EXPECT_FALSE(Mostrar([&](TfrmConfirmarBAC& v) {
                 ASSERT_TRUE(QTest::qWaitFor([&] { return !Argumento().isEmpty(); }, 10000));
                 v.close();
               }).has_value());
  Seguir();
  EXPECT_TRUE(QTest::qWaitFor([] { return TConfirmarBACThread::EnCurso() == 0; }, 10000));
  EXPECT_TRUE(mensajes.isEmpty()) << Textos().join('|').toStdString();
  EXPECT_TRUE(
      EnElLog(QStringLiteral("BAC: respuesta después de cancelar la espera: ") + QString::fromUtf8(Respuesta("05"))));
}
