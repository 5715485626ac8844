// The fiscal closing routes through the real server: the caller check, the echoed body, the
// serial driver's report, the second-generation Hasar stand-in over HTTP (closed, silent, and in
// error), and the refusal while another document prints.
#include "fiscal/ImpresoraFiscalComponent.h"
#include "httpapi/uhttpcierres.h"
#include "httpapi/uhttptokens.h"
#include "tests/support/cobros_http_prueba.h"
#include "tests/support/driver_interfaz.h"
#include "tools/impresora-fiscal-local/http_hasar.h"

namespace {

// Posts to the two closing routes and checks both the reply and what the printer did. This driver
// only counts X and Z closings, while the HTTP printer keeps its own model, so a test can tell
// which of them was used. The fixture installs the driver before each test and takes it out
// afterwards. A test selects its printer by setting the protocol, with a port or an address,
// before it posts.
class TDriverCierres : public TDriverInterfaz {
public:
  void CierreX() override { ++X; }
  void CierreZ(TCierreZ& Cierre) override {
    (void)Cierre;
    ++Z;
  }
  int X = 0, Z = 0;
};

class Cierres : public EntornoCobrosHTTP {
protected:
  void SetUp() override {
    EntornoCobrosHTTP::SetUp();
    // A fatal failure inside the base set-up returns only from that function, so it has to be
    // asked for here before going on.
    if (HasFatalFailure()) return;
    InstalarDriverImpresoraFiscal(&Driver);
  }
  void TearDown() override {
    // The installed pointer leads to a member of this fixture, so it is withdrawn before the
    // fixture is destroyed. The protocol and port are global too and would otherwise reach the
    // next test.
    InstalarDriverImpresoraFiscal(nullptr);
    ProtocoloImpresora.clear();
    PuertoSerial.clear();
    TImpresoraFiscal::EstablecerTiempoLecturaMs(60000);
    EstablecerHostImpresoraFiscal({});
    EntornoCobrosHTTP::TearDown();
  }
  TRespuestaHttp Cierre(const char* Ruta, const QByteArray& Cuerpo, const TCabecerasHttp& Cabeceras = {}) {
    return SinFinDeLinea(Enviar(QStringLiteral("/api/") + QLatin1String(Ruta), Cuerpo, Cabeceras));
  }
  // The assertion leaves only this helper when the printer cannot start, so callers test
  // HasFatalFailure before they post.
  void UsarHasar(TImpresoraHasarHttp& Hasar) {
    ASSERT_TRUE(Hasar.Iniciar()) << Hasar.Error().toStdString();
    ProtocoloImpresora = QStringLiteral("HASAR 2DA GEN HTTP");
    IPImpresora = Hasar.Direccion();
  }
  static QString Fallo(const QString& Mensaje) {
    return QStringLiteral("{\"error\": \"") + Mensaje + QStringLiteral("\", \"error_code\":\"EXCEPTION\"}");
  }
  TDriverCierres Driver;
  // The extra "origen" field lets a test tell a real echo of the body from a fixed reply.
  const QByteArray kCuerpo = "{" + kPar + ",\"origen\":\"web\"}";
};

}  // namespace

TEST_F(Cierres, SinCredencialNoSeImprimeNada) {
  // A usable printer is configured on purpose: if the caller check let a request through, the
  // driver's counters would show it.
  ProtocoloImpresora = QStringLiteral("HASAR SERIAL");
  PuertoSerial = QStringLiteral("/dev/ttyS9");
  for (const char* ruta : {"cierrex", "cierrez"}) {
    SCOPED_TRACE(ruta);
    for (const QByteArray& cuerpo : {QByteArray(), QByteArray("{\"param_idvendedor\":\"v-1\",\"param_codigo\":\"1\"}")}) {
      const TRespuestaHttp r = Cierre(ruta, cuerpo);
      EXPECT_TXT(r.Codigo, 401);
      EXPECT_TXT(QString::fromUtf8(r.Cuerpo), kRespuestaNoAutorizado);
    }
  }
  EXPECT_TXT(Driver.X + Driver.Z, 0);
}

TEST_F(Cierres, ElDriverSerialImprimeElInformeYSeRepiteElCuerpo) {
  RegistrarAuthToken(QStringLiteral("tok-cierre"), 1, 600000);
  const TCabecerasHttp token{qMakePair(QByteArray("Authorization"), QByteArray("Bearer tok-cierre"))};
  // No protocol: nothing is printed, the body comes back.
  EXPECT_TXT(Cierre("cierrex", kCuerpo).Cuerpo, SinCodigo(kCuerpo));
  EXPECT_TXT(Driver.X, 0);

  ProtocoloImpresora = QStringLiteral("EPSON SERIAL");
  PuertoSerial = QStringLiteral("/dev/ttyS9");
  EXPECT_TXT(Cierre("cierrex", kCuerpo).Cuerpo, SinCodigo(kCuerpo));
  // Here the credential travels only in the header, so an empty body is accepted and comes back as
  // an empty object.
  EXPECT_TXT(Cierre("cierrez", {}, token).Cuerpo, QByteArray("{}"));
  // Two X closings were posted, but the one sent without a protocol must not count.
  EXPECT_TXT(Driver.X, 1);
  EXPECT_TXT(Driver.Z, 1);
  EXPECT_TXT(Driver.Puerto(), QStringLiteral("/dev/ttyS9"));
  // A flag left set would make later closings be refused as if a document were still printing.
  EXPECT_FALSE(ImpresionEnCurso.load());
}

TEST_F(Cierres, LaHasarPorHTTP) {
  TImpresoraHasarHttp hasar;
  UsarHasar(hasar);
  if (HasFatalFailure()) return;
  EXPECT_TXT(Cierre("cierrez", kCuerpo).Cuerpo, SinCodigo(kCuerpo));
  EXPECT_TXT(hasar.Modelo().UltimoZ, 1);
  EXPECT_TXT(Cierre("cierrex", kCuerpo).Cuerpo, SinCodigo(kCuerpo));
  EXPECT_TXT(hasar.Modelo().ReportesX, 1);
  EXPECT_TXT(Driver.X + Driver.Z, 0);  // no serial port: only the HTTP printer

  // A closing over an open document is an execution error (bit 0x1000).
  hasar.CambiarModelo([](TEstadoHasar& m) { m.Documento = TDocumentoHasar{QStringLiteral("Tique"), 78, {}, 0, 0, false}; });
  EXPECT_TXT(Cierre("cierrex", kCuerpo).Cuerpo, Fallo(QStringLiteral("No se pudo hacer el Cierre X en la impresora fiscal Hasar.")));
  EXPECT_TXT(Cierre("cierrez", kCuerpo).Cuerpo, Fallo(QStringLiteral("No se pudo hacer el Cierre Z en la impresora fiscal Hasar.")));

  // A printer that does not answer.
  hasar.Servidor().RechazarConexiones(true);
  // Only the Z message mentions the connection. For an X closing, a silent printer and an
  // execution error give the same text.
  EXPECT_TXT(Cierre("cierrez", kCuerpo).Cuerpo,
            Fallo(QStringLiteral("No se pudo hacer el Cierre Z en la impresora fiscal Hasar. Posible error de conexión.")));
  EXPECT_TXT(Cierre("cierrex", kCuerpo).Cuerpo, Fallo(QStringLiteral("No se pudo hacer el Cierre X en la impresora fiscal Hasar.")));
  // The count is still the 1 of the first closing: neither failed Z was recorded.
  EXPECT_TXT(hasar.Modelo().UltimoZ, 1);
}

TEST_F(Cierres, MientrasSeImprimeOtroDocumentoSeRechaza) {
  TImpresoraHasarHttp hasar;
  UsarHasar(hasar);
  if (HasFatalFailure()) return;
  // The test plays the other document by setting the flag itself, with a printer that is ready to
  // answer. The refusal can therefore come only from the flag.
  ImpresionEnCurso = true;
  EXPECT_TXT(Cierre("cierrez", kCuerpo).Cuerpo, Fallo(QStringLiteral("Ya se esta imprimiendo un documento. Intente mas tarde.")));
  EXPECT_TXT(hasar.Modelo().UltimoZ, 0);
  EXPECT_TRUE(ImpresionEnCurso.load());  // the flag stays its owner's
  ImpresionEnCurso = false;
  // The same body passes once the flag is down, so the refusal left nothing behind that blocks a
  // retry.
  EXPECT_TXT(Cierre("cierrez", kCuerpo).Cuerpo, SinCodigo(kCuerpo));
  EXPECT_TXT(hasar.Modelo().UltimoZ, 1);
}
