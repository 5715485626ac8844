// The switches of the fake, set while it serves, and what a restart on the same folder keeps.

#include "platform/excepcion.h"
#include "tests/afip-local/afip_local_prueba.h"

#include <QElapsedTimer>
#include <thread>

using namespace afip_prueba;

namespace {

// Sets the fake's fault switches from the test while it serves requests, and checks what a client
// sees and that service returns to normal afterwards. Most tests probe with Dummy, whose FEDummy
// call carries no ticket, so a result depends on the switch and not on a login. The last test
// restarts the fake to see which state survives on disk.
class AfipLocalFallas : public AfipLocalPrueba {
protected:
  // Posts by hand instead of through EnviarWsfe because the total time has to be adjustable; the
  // base fixture fixes it at 20000 ms.
  TRespuestaHttp Dummy(int tiempoTotalMs = 20000) {
    TPeticionHttp p;
    p.Metodo = "POST";
    p.Url = afip->UrlBase() + QLatin1String(kRutaWsfe);
    p.ArchivoCA = (*afip)->ArchivoCA();
    p.Cuerpo = SobreWsfe(QStringLiteral("FEDummy"), QString());
    p.Cabeceras << qMakePair(QByteArray("Content-Type"), QByteArray("text/xml; charset=utf-8"))
                << qMakePair(QByteArray("SOAPAction"), "\"" + QByteArray(kWsfe) + "FEDummy\"");
    p.TiempoTotalMs = tiempoTotalMs;
    return THttpCliente().Enviar(p);
  }
};

TEST_F(AfipLocalFallas, Http500SinSobreSoloLaVezPedida) {
  (*afip)->ResponderHttp500(2);
  for (int i = 0; i < 2; ++i) {
    const TRespuestaHttp r = Dummy();
    EXPECT_EQ(r.Codigo, 500);
    EXPECT_FALSE(r.Cuerpo.contains("Envelope"));
  }
  EXPECT_EQ(Dummy().Codigo, 200);
  // The two failed requests count as well: 2 answers with 500 plus 1 with 200 make 3.
  EXPECT_EQ((*afip)->Peticiones(QStringLiteral("FEDummy")), 3);
}

TEST_F(AfipLocalFallas, UnaConexionCerradaEsUnErrorDeTransporte) {
  (*afip)->CerrarConexiones(1, QStringLiteral("FEDummy"));
  try {
    // A closed connection gives no HTTP status, so the client must throw; reaching the next line
    // is itself a failure.
    const TRespuestaHttp r = Dummy();
    ADD_FAILURE() << "llegó una respuesta " << r.Codigo;
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Tipo(), TTipoFallo::Conexion) << e.Mensaje().toStdString();
  }
  EXPECT_EQ(Dummy().Codigo, 200);
}

TEST_F(AfipLocalFallas, UnaDemoraMasLargaQueElPlazoAgotaAlClienteYLuegoResponde) {
  (*afip)->DemorarRespuestas(3000);
  QElapsedTimer t;
  t.start();
  EXPECT_THROW(Dummy(500), Excepcion);
  // The limit lies between the client's 500 ms and the fake's 3000 ms, so passing it shows that
  // the client gave up by itself and did not wait for the delayed answer.
  EXPECT_LT(t.elapsed(), 2500);
  // The default 20000 ms exceeds the delay, so this call succeeds even if the delay still applies.
  EXPECT_EQ(Dummy().Codigo, 200);
}

TEST_F(AfipLocalFallas, UnaFallaProgramadaSeDaTalCualAUnaOperacion) {
  Ingresar(QStringLiteral("wsfe"));
  (*afip)->ResponderFalla(QStringLiteral("ns1:cms.cert.expired"), QStringLiteral("Certificado expirado"), 1,
                          QStringLiteral("loginCms"));
  // Another operation passes the switch by.
  EXPECT_EQ(Dummy().Codigo, 200);
  (*afip)->VencerTickets();
  const TRespuestaHttp r = Login(In0(QStringLiteral("wsfe"), afip->CertificadoPV(), afip->LlavePV()));
  EXPECT_EQ(r.Codigo, 500);
  EXPECT_EQ(CodigoFalla(r), QStringLiteral("ns1:cms.cert.expired"));
  QDomDocument doc;
  EXPECT_EQ(TextoDe(Cuerpo(r, doc), QStringLiteral("faultstring")), QStringLiteral("Certificado expirado"));
  // The single programmed fault is spent and the earlier ticket was expired above, so the login is
  // granted. A ticket still in force would bring the alreadyAuthenticated fault seen in the
  // restart test.
  EXPECT_EQ(Login(In0(QStringLiteral("wsfe"), afip->CertificadoPV(), afip->LlavePV())).Codigo, 200);
}

TEST_F(AfipLocalFallas, LosInterruptoresSePuedenCambiarMientrasAtiende) {
  std::atomic<bool> seguir{true};
  std::atomic<int> respuestas{0};
  std::vector<std::thread> clientes;
  for (int i = 0; i < 4; ++i)
    clientes.emplace_back([&] {
      // Each thread posts until told to stop. The exception is caught inside the loop because one
      // that escaped a thread would end the whole program.
      while (seguir) {
        try {
          const TRespuestaHttp r = Dummy();
          if (r.Codigo == 200 || r.Codigo == 500) ++respuestas;
        } catch (const Excepcion&) {
          ++respuestas;  // a closed connection
        }
      }
    });
  // The switches change on this thread while four clients are posting, so faults may hit any of
  // them; either status or a closed connection counts as a response.
  for (int i = 0; i < 50; ++i) {
    (*afip)->ResponderHttp500(1);
    (*afip)->CerrarConexiones(1);
    (*afip)->EstablecerServidores(QStringLiteral("OK"), i % 2 ? QStringLiteral("OK") : QStringLiteral("ERROR"),
                                  QStringLiteral("OK"));
    (*afip)->QuitarFallas();
  }
  while (respuestas < 20) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Joining comes before the count, so no request is in flight when the two figures are compared,
  // and the captured locals outlive the threads.
  seguir = false;
  for (auto& c : clientes) c.join();
  // One line is logged per request, whether it was answered, failed or cut off.
  EXPECT_EQ((*afip)->Peticiones(QStringLiteral("FEDummy")), int((*afip)->Registro().size()));
}

// A restarted fake (same folder) keeps what it issued: the ticket still serves and still counts
// against a new login; the documents and their numbering stay.
TEST_F(AfipLocalFallas, UnReinicioConservaTicketsYNumeracion) {
  const TTicketPrueba t = Ingresar(QStringLiteral("wsfe"));
  TComprobanteAfip c;
  c.Cuit = QString::fromLatin1(kCuitAfipLocal).toLongLong();
  c.PtoVta = 1;
  c.CbteTipo = 6;
  c.CbteNro = 7;
  (*afip)->AgregarComprobante(c);
  // The clock stays fixed across the restart, so the ticket cannot have expired in between.
  afip->Reiniciar();
  const TRespuestaHttp r = EnviarWsfe(QStringLiteral("FECompUltimoAutorizado"),
                                      Auth(t.Token, t.Sign, QString::fromLatin1(kCuitAfipLocal)) +
                                          QStringLiteral("<PtoVta>1</PtoVta><CbteTipo>6</CbteTipo>"));
  QDomDocument doc;
  const QDomElement res = Cuerpo(r, doc);
  // The old ticket is accepted, and the last number is still the 7 added before the restart.
  EXPECT_EQ(TextoDe(res, QStringLiteral("CbteNro")), QStringLiteral("7"));
  EXPECT_TRUE(TextoDe(res, QStringLiteral("Errors")).isEmpty()) << r.Cuerpo.toStdString();
  EXPECT_EQ(CodigoFalla(Login(In0(QStringLiteral("wsfe"), afip->CertificadoPV(), afip->LlavePV()))),
            QStringLiteral("ns1:coe.alreadyAuthenticated"));
  // The store keeps no usable credential.
  QFile base((*afip)->Archivo("afip-local.db"));
  ASSERT_TRUE(base.open(QIODevice::ReadOnly));
  const QByteArray bytes = base.readAll();
  // In SQLite's write-ahead mode recent rows may be only in the -wal file, so both files are
  // searched; a missing one reads as empty.
  QFile wal((*afip)->Archivo("afip-local.db-wal"));
  const QByteArray diario = wal.open(QIODevice::ReadOnly) ? wal.readAll() : QByteArray();
  for (const QString& s : {t.Token, t.Sign}) {
    EXPECT_FALSE(bytes.contains(s.toLatin1()));
    EXPECT_FALSE(diario.contains(s.toLatin1()));
  }
}

}  // namespace
