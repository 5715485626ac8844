// The afip-local program as tools/run-demo.sh starts it: the start line, the certificates in its
// data folder, the settings file pointed at it, a ticket that outlives a restart, and output that
// holds no secret.

#include "data/reloj.h"
#include "platform/json.h"
#include "tests/afip-local/afip_local_prueba.h"
#include "tests/support/programa_afip_prueba.h"

#include <QTemporaryDir>

using namespace afip_prueba;

namespace {

class AfipLocalPrograma : public ::testing::Test {
protected:
  // Starts the program on the folder; the base address from its start line (empty when it ended).
  QString Arrancar(QProcess& p, const QStringList& extra = {}) {
    salida.clear();
    // Port 0 is the usual way to let the system pick a free port, so the address is known only
    // from the start line. Options in extra go after the fixed ones.
    return ArrancarAfipLocal(p, QStringLiteral(AFIP_LOCAL_EJECUTABLE),
                             QStringList{QStringLiteral("--puerto"), QStringLiteral("0"), QStringLiteral("--datos"),
                                         Datos()} +
                                 extra,
                             salida);
  }
  // Stops it and keeps what it printed.
  void Parar(QProcess& p) {
    PararAfipLocal(p, salida);
    todo += salida;
  }
  // Just a path: the fixture does not create the folder, which is what lets the invalid CUIT test
  // require that it does not exist afterwards.
  QString Datos() const { return dir.filePath(QStringLiteral("afip-local")); }
  QString Ca() const { return QDir(Datos()).filePath(QStringLiteral("ca.pem")); }
  // A file that cannot be opened reads as an empty string, without a failure here; the caller
  // notices when it compares or signs with the contents.
  QString Leer(const char* nombre) const {
    QFile f(QDir(Datos()).filePath(QLatin1String(nombre)));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  TRespuestaHttp Enviar(const QString& url, const QByteArray& cuerpo, const QByteArray& accion) {
    TPeticionHttp p;
    p.Metodo = "POST";
    p.Url = url;
    p.ArchivoCA = Ca();
    p.Cuerpo = cuerpo;
    p.Cabeceras << qMakePair(QByteArray("Content-Type"), QByteArray("text/xml; charset=utf-8"))
                << qMakePair(QByteArray("SOAPAction"), accion);
    p.TiempoTotalMs = 20000;
    return THttpCliente().Enviar(p);
  }

  // Deleted with the fixture. The QProcess objects are locals of the test bodies, so they are gone
  // before the folder is.
  QTemporaryDir dir;
  QByteArray salida, todo;
};

TEST_F(AfipLocalPrograma, ArrancaEmiteYUnReinicioConservaElTicket) {
  const QString config = dir.filePath(QStringLiteral("config.json"));
  QProcess afip;
  const QString url = Arrancar(afip, {QStringLiteral("--apuntar-config"), config});
  ASSERT_FALSE(url.isEmpty()) << salida.toStdString() << afip.readAllStandardError().toStdString();

  for (const char* archivo : {"ca.pem", "pv.crt", "pv.key", "firma-ca.crt", "ajeno.crt", "vencido.crt"})
    EXPECT_TRUE(QFile::exists(QDir(Datos()).filePath(QLatin1String(archivo)))) << archivo;
  // The keys are the owner's alone.
  const auto ajenos =
      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
  // The mask must leave nothing: owner-only 0600 gives zero and passes, while 0640 keeps ReadGroup
  // and fails.
  EXPECT_FALSE(QFile::permissions(QDir(Datos()).filePath(QStringLiteral("pv.key"))) & ajenos);
  // No --cuit was passed, so this is also the CUIT the program uses by default.
  EXPECT_EQ(CuitDeCertificado(Leer("pv.crt").toUtf8()), QString::fromLatin1(kCuitAfipLocal));
  // Kept to compare after the restart; a program that made new certificates on each start would
  // change it.
  const QString certificado = Leer("pv.crt");

  // The settings file names this fake for every service, and its CA.
  QFile f(config);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(f.readAll(), doc));
  EXPECT_EQ(JsonTexto(doc["local"], QStringLiteral("ServidorWSFEv1Homologacion")), url);
  EXPECT_EQ(JsonTexto(doc["local"], QStringLiteral("ArchivoCAAfip")), Ca());

  // A login, at the program's own clock.
  const QDateTime ahora = Ahora();
  // Dated ten minutes back because a generation time in the future is refused. The files are read
  // from the data folder, as a point of sale set up from it would do.
  const QByteArray der = Firmar(SolicitudTicket(QStringLiteral("wsfe"), ahora.addSecs(-600), ahora.addSecs(12 * 3600)),
                                Leer("pv.crt"), Leer("pv.key"));
  // Held in a variable because the very same request is sent again to the second process.
  const QString in0 = Base64EnLineas(der);
  const TRespuestaHttp r = Enviar(url + QLatin1String(kRutaLogin), SobreLogin(in0), "\"\"");
  ASSERT_EQ(r.Codigo, 200) << r.Cuerpo.toStdString();
  QDomDocument respuesta, ticket;
  ASSERT_TRUE(respuesta.setContent(r.Cuerpo, true));
  // Two parses are needed: loginCmsReturn holds the ticket as escaped text, so the envelope's
  // parser sees a string that is itself an XML document.
  ASSERT_TRUE(ticket.setContent(TextoDe(respuesta, QStringLiteral("loginCmsReturn")), true));
  const QString token = TextoDe(ticket, QStringLiteral("token")), sign = TextoDe(ticket, QStringLiteral("sign"));
  ASSERT_FALSE(token.isEmpty());
  Parar(afip);

  // Started again on the same folder: same certificates, and the ticket still serves.
  QProcess otra;
  // The first process is already stopped, so the two never share the folder at once. The address
  // has to be read again, as the port may differ.
  const QString url2 = Arrancar(otra);
  ASSERT_FALSE(url2.isEmpty()) << salida.toStdString();
  EXPECT_EQ(Leer("pv.crt"), certificado);
  // The token was granted by the first process, so the second can accept it only if the ticket was
  // kept in the data folder.
  const TRespuestaHttp u = Enviar(url2 + QLatin1String(kRutaWsfe),
                                  SobreWsfe(QStringLiteral("FECompUltimoAutorizado"),
                                            Auth(token, sign, QString::fromLatin1(kCuitAfipLocal)) +
                                                QStringLiteral("<PtoVta>1</PtoVta><CbteTipo>6</CbteTipo>")),
                                  "\"" + QByteArray(kWsfe) + "FECompUltimoAutorizado\"");
  EXPECT_EQ(u.Codigo, 200);
  EXPECT_TRUE(u.Cuerpo.contains("<CbteNro>0</CbteNro>")) << u.Cuerpo.toStdString();
  // The 200 is not enough: this service reports a bad credential as an Errors block inside a 200,
  // as the CAE tests show.
  EXPECT_FALSE(u.Cuerpo.contains("<Errors>")) << u.Cuerpo.toStdString();
  // The same login is now refused as already authenticated, which shows that the restarted program
  // also remembers that the ticket is still valid.
  const TRespuestaHttp repetido = Enviar(url2 + QLatin1String(kRutaLogin), SobreLogin(in0), "\"\"");
  EXPECT_TRUE(repetido.Cuerpo.contains("ns1:coe.alreadyAuthenticated"));
  Parar(otra);

  // One line per request, naming the operation; never a credential, the signature or a key.
  EXPECT_TRUE(todo.contains("loginCms 200")) << todo.toStdString();
  EXPECT_TRUE(todo.contains("FECompUltimoAutorizado 200")) << todo.toStdString();
  EXPECT_TRUE(todo.contains("loginCms 500 ns1:coe.alreadyAuthenticated")) << todo.toStdString();
  // The start of the signature is enough, since printing all of it would include that part. An
  // empty sign would fail here as well, because any byte array contains the empty string. The
  // failure message shows at most 20 characters.
  for (const QString& secreto :
       {token, sign, in0.left(64), QStringLiteral("PRIVATE KEY"), QStringLiteral("CERTIFICATE")})
    EXPECT_FALSE(todo.contains(secreto.toUtf8())) << secreto.left(20).toStdString();
}

TEST_F(AfipLocalPrograma, ApuntarConfigEscribeLosSieteServidoresYConservaElResto) {
  const QString config = dir.filePath(QStringLiteral("config.json"));
  QFile f(config);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Holds a key at the root, one in "local" that must survive, one in "local" that must be
  // replaced, and a nested branch, so a rewrite that drops any of them is noticed.
  f.write(
      R"({"AfipTiempoRespuestaMs": 500, "local": {"UrlApiNube": "http://127.0.0.1:3000/api/", "ArchivoCAAfip": "viejo.pem"},
             "cuentas": {"demo": {"x": 1}}})");
  // Closing flushes the text to disk before another process reads it, and lets the same QFile be
  // opened again below.
  f.close();
  QProcess afip;
  const QString url = Arrancar(afip, {QStringLiteral("--apuntar-config"), config});
  ASSERT_FALSE(url.isEmpty()) << afip.readAllStandardError().toStdString();
  Parar(afip);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(f.readAll(), doc));
  f.close();
  // Production and testing keys alike get the one address, since a single process serves every
  // service of both.
  for (const char* clave :
       {"ServidorWSAAProduccion", "ServidorWSAAHomologacion", "ServidorWSFEv1Produccion", "ServidorWSFEv1Homologacion",
        "ServidorPadronA5", "ServidorWSMTXCAProduccion", "ServidorWSMTXCAHomologacion"})
    EXPECT_EQ(JsonTexto(doc["local"], QLatin1String(clave)), url) << clave;
  // The old value was viejo.pem, so this proves a replacement and not just an addition.
  EXPECT_EQ(JsonTexto(doc["local"], QStringLiteral("ArchivoCAAfip")), Ca());
  EXPECT_EQ(JsonTexto(doc["local"], QStringLiteral("UrlApiNube")), QStringLiteral("http://127.0.0.1:3000/api/"));
  EXPECT_EQ(JsonEntero(doc, QStringLiteral("AfipTiempoRespuestaMs")), 500);
  EXPECT_EQ(JsonEntero(doc["cuentas"]["demo"], QStringLiteral("x")), 1);
}

TEST_F(AfipLocalPrograma, UnArchivoQueNoEsUnObjetoNoSeReemplazaYElProgramaTermina) {
  const QString config = dir.filePath(QStringLiteral("config.json"));
  QFile f(config);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Valid JSON, but an array: the program has to refuse it for its type, since parsing succeeds.
  f.write("[1, 2, 3]");
  f.close();
  QProcess afip;
  // An empty address means the program ended without printing its start line.
  EXPECT_TRUE(Arrancar(afip, {QStringLiteral("--apuntar-config"), config}).isEmpty());
  // waitForFinished returns false for a process that has already ended, so the state is tested
  // first; otherwise a quick exit would look like a hang.
  ASSERT_TRUE(afip.state() == QProcess::NotRunning || afip.waitForFinished(20000));
  EXPECT_EQ(afip.exitCode(), 1);
  EXPECT_TRUE(afip.readAllStandardError().contains("no es un objeto JSON"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The contents must be byte for byte what was written, so the refusal has to come before the
  // file is opened for writing.
  EXPECT_EQ(f.readAll(), QByteArray("[1, 2, 3]"));
}

TEST_F(AfipLocalPrograma, UnaCuitInvalidaSeRechazaAntesDeHacerNada) {
  QProcess afip;
  // The check digit is wrong. With the CUIT weights 5,4,3,2,7,6,5,4,3,2, the digits 3071234567 add
  // up to 142; 142 mod 11 is 10, and 11 - 10 gives 1, not 2.
  EXPECT_TRUE(Arrancar(afip, {QStringLiteral("--cuit"), QStringLiteral("30712345672")}).isEmpty());
  ASSERT_TRUE(afip.state() == QProcess::NotRunning || afip.waitForFinished(20000));
  EXPECT_EQ(afip.exitCode(), 1);
  // The data folder must not exist, so the CUIT has to be checked before certificates or anything
  // else is written.
  EXPECT_FALSE(QFile::exists(Datos()));
}

}  // namespace
