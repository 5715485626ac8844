// The login ticket request, its CMS signature checked by the openssl command against the issuing
// CA, the one expiry check and the blanking of credentials in texts.
#include "einvoice/uafip.h"

#include "tests/support/entorno.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

QByteArray Leer(const QString& archivo) {
  QFile f(archivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escribir(const QString& archivo, const QByteArray& bytes) {
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

struct TSalidaOpenSSL {
  int Codigo = -1;
  QByteArray Salida, Errores;
};

TSalidaOpenSSL OpenSSL(const QString& carpeta, const QStringList& argumentos) {
  QProcess p;
  p.setWorkingDirectory(carpeta);
  p.start(QStringLiteral("openssl"), argumentos);
  TSalidaOpenSSL r;
  if (!p.waitForFinished(120000)) return r;
  r.Codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.Salida = p.readAllStandardOutput();
  r.Errores = p.readAllStandardError();
  return r;
}

// Two CAs and the point of sale's certificates, made once for the suite: "pv" by the first CA,
// "ajeno" by the second, "grande" (a 4096-bit key and a long subject) by the first.
class UafipFirma : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    s_dir = new QTemporaryDir();
    const QString d = s_dir->path();
    auto correr = [&](const QStringList& a) {
      const TSalidaOpenSSL r = OpenSSL(d, a);
      ASSERT_EQ(r.Codigo, 0) << a.join(' ').toStdString() << "\n" << r.Errores.toStdString();
    };
    for (const char* ca : {"ca", "ca2"})
      correr({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", QString::fromLatin1(ca) + ".key", "-out",
              QString::fromLatin1(ca) + ".pem", "-subj", QStringLiteral("/CN=CA de prueba %1").arg(QLatin1String(ca)),
              "-days", "30"});
    // A subject of some 1,000 bytes: sixteen units of 60 characters.
    QString largo;
    for (int i = 0; i < 16; ++i)
      largo += QStringLiteral("/OU=%1").arg(QString(58, QLatin1Char('U')) + QString::number(10 + i));
    const struct {
      const char* nombre;
      const char* ca;
      const char* bits;
      QString sujeto;
    } certificados[] = {{"pv", "ca", "rsa:2048", QStringLiteral("/CN=pos/serialNumber=CUIT 30712345671")},
                        {"ajeno", "ca2", "rsa:2048", QStringLiteral("/CN=pos/serialNumber=CUIT 30712345671")},
                        {"grande", "ca", "rsa:4096", QStringLiteral("/CN=pos/serialNumber=CUIT 30712345671") + largo}};
    for (const auto& c : certificados) {
      const QString n = QString::fromLatin1(c.nombre), ca = QString::fromLatin1(c.ca);
      correr({"req", "-newkey", QString::fromLatin1(c.bits), "-nodes", "-keyout", n + ".key", "-out", n + ".csr",
              "-subj", c.sujeto});
      correr({"x509", "-req", "-in", n + ".csr", "-CA", ca + ".pem", "-CAkey", ca + ".key", "-CAcreateserial", "-out",
              n + ".crt", "-days", "10"});
    }
  }
  static void TearDownTestSuite() {
    delete s_dir;
    s_dir = nullptr;
  }

  static QString Ruta(const QString& nombre) { return QDir(s_dir->path()).filePath(nombre); }
  static QString Texto(const QString& nombre) { return QString::fromLatin1(Leer(Ruta(nombre))); }

  // in0 back to DER, into a file of the folder.
  static QString GuardarDER(const QString& in0, const QString& nombre) {
    const QString ruta = Ruta(nombre);
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(QByteArray::fromBase64(in0.toLatin1()));
    return ruta;
  }
  // The verified content, or the failure.
  static TSalidaOpenSSL Verificar(const QString& der, const QString& ca) {
    return OpenSSL(s_dir->path(),
                   {"cms", "-verify", "-inform", "DER", "-in", der, "-CAfile", Ruta(ca), "-purpose", "any", "-binary"});
  }

  static QTemporaryDir* s_dir;
};

QTemporaryDir* UafipFirma::s_dir = nullptr;

// The moment a test runs at: 10:15:30.250 in the zone the test runs under.
QDateTime DiezQuinceLocal() { return QDateTime(QDate(2024, 5, 10), QTime(10, 15, 30, 250), Qt::LocalTime); }

}  // namespace

TEST(UafipPedido, TextoExactoDelPedido) {
  EXPECT_EQ(CrearLoginTicketRequest(QStringLiteral("1234567"), QStringLiteral("G"), QStringLiteral("E"), kServicioWSFE),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                           "<loginTicketRequest version=\"1.0\">\r\n"
                           "<header>\r\n"
                           "  <uniqueId>1234567</uniqueId>\r\n"
                           "  <generationTime>G</generationTime>\r\n"
                           "  <expirationTime>E</expirationTime>\r\n"
                           "</header>\r\n"
                           "<service>wsfe</service>\r\n"
                           "</loginTicketRequest>"));
}

TEST(UafipPedido, TiemposEnUTCConZ) {
  // The same instant gives the same texts whatever the zone the run is under.
  const QDateTime instante = QDateTime(QDate(2024, 12, 31), QTime(20, 0, 0, 7), Qt::UTC).toLocalTime();
  EXPECT_EQ(GenerationTimeLoginTicket(instante), "2024-12-31T19:50:00.007Z");
  EXPECT_EQ(ExpirationTimeLoginTicket(instante), "2025-01-01T08:00:00.007Z");

  // 10:15:30.250 on the local clock: the UTC reading of the zone the run is under.
  const int desfase = QTimeZone::systemTimeZone().offsetFromUtc(DiezQuinceLocal());
  struct {
    int desfase;
    const char *generacion, *expiracion;
  } const casos[] = {{0, "2024-05-10T10:05:30.250Z", "2024-05-10T22:15:30.250Z"},
                     {-3 * 3600, "2024-05-10T13:05:30.250Z", "2024-05-11T01:15:30.250Z"}};
  bool probado = false;
  for (const auto& c : casos) {
    if (c.desfase != desfase) continue;
    probado = true;
    EXPECT_EQ(GenerationTimeLoginTicket(DiezQuinceLocal()), c.generacion);
    EXPECT_EQ(ExpirationTimeLoginTicket(DiezQuinceLocal()), c.expiracion);
  }
  EXPECT_TRUE(probado) << "zona sin caso: desfase " << desfase;
}

TEST_F(UafipFirma, ElServicioVerificaLaFirmaYObtieneElPedidoExacto) {
  TRelojFijo reloj(DiezQuinceLocal());
  const QString in0 = FirmarLoginTicket(Texto("pv.key"), Texto("pv.crt"), kServicioWSFE);

  // Base64 lines of at most 64 characters, each ending in CRLF, no PEM header or footer.
  ASSERT_TRUE(in0.endsWith(QStringLiteral("\r\n")));
  const QStringList lineas = in0.left(in0.size() - 2).split(QStringLiteral("\r\n"));
  for (const QString& l : lineas) {
    EXPECT_FALSE(l.contains(QLatin1Char('\n')) || l.contains(QLatin1Char('\r')));
    EXPECT_LE(l.size(), 64);
    EXPECT_FALSE(l.contains(QLatin1String("-----")));
  }

  const QString der = GuardarDER(in0, QStringLiteral("firma.der"));
  const TSalidaOpenSSL r = Verificar(der, QStringLiteral("ca.pem"));
  ASSERT_EQ(r.Codigo, 0) << r.Errores.toStdString();
  const QString contenido = QString::fromUtf8(r.Salida);
  const QRegularExpression forma(QRegularExpression::anchoredPattern(
      QStringLiteral("<\\?xml version=\"1.0\" encoding=\"UTF-8\"\\?>\r\n"
                     "<loginTicketRequest version=\"1.0\">\r\n"
                     "<header>\r\n"
                     "  <uniqueId>(\\d{7})</uniqueId>\r\n"
                     "  <generationTime>%1</generationTime>\r\n"
                     "  <expirationTime>%2</expirationTime>\r\n"
                     "</header>\r\n"
                     "<service>wsfe</service>\r\n"
                     "</loginTicketRequest>\r\n")
          .arg(QRegularExpression::escape(GenerationTimeLoginTicket(DiezQuinceLocal())),
               QRegularExpression::escape(ExpirationTimeLoginTicket(DiezQuinceLocal())))));
  const QRegularExpressionMatch m = forma.match(contenido);
  ASSERT_TRUE(m.hasMatch()) << contenido.toStdString();
  const int id = m.captured(1).toInt();
  EXPECT_GE(id, 1000000);
  EXPECT_LE(id, 9999998);

  // Attached data, one certificate, no signed attributes.
  const TSalidaOpenSSL impreso = OpenSSL(s_dir->path(), {"cms", "-cmsout", "-print", "-inform", "DER", "-in", der});
  ASSERT_EQ(impreso.Codigo, 0) << impreso.Errores.toStdString();
  const QString texto = QString::fromUtf8(impreso.Salida);
  EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("signedAttrs:\\s*<ABSENT>")))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("eContentType: pkcs7-data")));
  EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("eContent:\\s*<ABSENT>"))));
  EXPECT_EQ(texto.count(QStringLiteral("cert_info:")), 1);

  // Two signatures never share an id.
  TRelojFijo mismo(DiezQuinceLocal());
  EXPECT_NE(FirmarLoginTicket(Texto("pv.key"), Texto("pv.crt"), kServicioWSFE), in0);
}

TEST_F(UafipFirma, UnByteCambiadoOUnaCAAjenaNoVerifican) {
  const QString in0 = FirmarLoginTicket(Texto("pv.key"), Texto("pv.crt"), kServicioPadron);
  QByteArray der = QByteArray::fromBase64(in0.toLatin1());
  // A byte of the signed request itself ("<service>" is near the end of the content).
  const int i = der.indexOf("ws_sr_constancia");
  ASSERT_GT(i, 0);
  der[i] = 'W';
  Escribir(Ruta(QStringLiteral("cambiada.der")), der);
  EXPECT_NE(Verificar(Ruta(QStringLiteral("cambiada.der")), QStringLiteral("ca.pem")).Codigo, 0);

  const QString ajena =
      GuardarDER(FirmarLoginTicket(Texto("ajeno.key"), Texto("ajeno.crt"), kServicioWSFE), QStringLiteral("ajena.der"));
  EXPECT_NE(Verificar(ajena, QStringLiteral("ca.pem")).Codigo, 0);
  EXPECT_EQ(Verificar(ajena, QStringLiteral("ca2.pem")).Codigo, 0);
}

TEST_F(UafipFirma, UnaLlaveDe4096BitsYUnSujetoLargoFirmanEnteros) {
  const QString in0 = FirmarLoginTicket(Texto("grande.key"), Texto("grande.crt"), kServicioWSMTXCA);
  EXPECT_GT(in0.size(), 4096);  // beyond a fixed buffer of 4,096 bytes
  const TSalidaOpenSSL r = Verificar(GuardarDER(in0, QStringLiteral("grande.der")), QStringLiteral("ca.pem"));
  ASSERT_EQ(r.Codigo, 0) << r.Errores.toStdString();
  EXPECT_TRUE(r.Salida.contains("<service>wsmtxca</service>\r\n"));
}

TEST_F(UafipFirma, CredencialesIlegiblesFallanSinMostrarlas) {
  const QString llave = Texto("pv.key"), certificado = Texto("pv.crt");
  // An encrypted copy of the key: refused, never asked for on the terminal.
  const TSalidaOpenSSL cifrada =
      OpenSSL(s_dir->path(), {"pkey", "-in", Ruta("pv.key"), "-aes256", "-passout", "pass:secreto"});
  ASSERT_EQ(cifrada.Codigo, 0) << cifrada.Errores.toStdString();
  const struct {
    const char* caso;
    QString llave, certificado, mensaje;
  } casos[] = {
      {"certificado vacío", llave, QString(), QStringLiteral("No se pudo leer el certificado (.crt) de AFIP.")},
      {"certificado roto", llave, certificado.left(200),
       QStringLiteral("No se pudo leer el certificado (.crt) de AFIP.")},
      {"llave roto", llave.left(200), certificado, QStringLiteral("No se pudo leer la llave (.key) de AFIP.")},
      {"llave cifrada", QString::fromLatin1(cifrada.Salida), certificado,
       QStringLiteral("No se pudo leer la llave (.key) de AFIP.")},
      {"llave de otro certificado", Texto("ajeno.key"), certificado,
       QStringLiteral("No se pudo firmar el ticket de acceso a AFIP.")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    try {
      (void)FirmarLoginTicket(c.llave, c.certificado, kServicioWSFE);
      ADD_FAILURE() << "firmó";
    } catch (const Excepcion& e) {
      EXPECT_TRUE(e.Mensaje().startsWith(c.mensaje)) << e.Mensaje().toStdString();
      // Nothing of the PEM texts: no Base64 line of the key or the certificate.
      for (const QString& pem : {c.llave, c.certificado})
        for (const QString& linea : pem.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
          if (!linea.startsWith(QLatin1String("-----")) && linea.size() > 16) {
            EXPECT_FALSE(e.Mensaje().contains(linea.trimmed())) << e.Mensaje().toStdString();
          }
    }
  }
}

TEST(UafipVencimiento, VigenteHastaElInstanteExactoEnCualquierZona) {
  const QString expiracion = QStringLiteral("2024-05-10T22:15:30.250-03:00");
  // The instant, read as UTC and shown on the local clock of the zone the run is under.
  const QDateTime instante = QDateTime(QDate(2024, 5, 11), QTime(1, 15, 30, 250), Qt::UTC).toLocalTime();
  EXPECT_EQ(InstanteExpiracion(expiracion).toMSecsSinceEpoch(), instante.toMSecsSinceEpoch());
  const struct {
    const char* caso;
    QString expiracion;
    qint64 desplazamientoMs;
    bool vigente;
  } casos[] = {
      {"un ms antes", expiracion, -1, true},
      {"el instante", expiracion, 0, true},
      {"un ms después", expiracion, 1, false},
      {"en UTC con Z", QStringLiteral("2024-05-11T01:15:30.250Z"), 0, true},
      {"en UTC con Z, un ms después", QStringLiteral("2024-05-11T01:15:30.250Z"), 1, false},
      {"el centinela", kExpiracionCentinela, 0, false},
      {"vacío", QString(), -100000000, false},
      {"ilegible", QStringLiteral("mañana"), -100000000, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    EXPECT_EQ(TicketVigente(c.expiracion, instante.addMSecs(c.desplazamientoMs)), c.vigente);
  }
  EXPECT_LT(InstanteExpiracion(kExpiracionCentinela).toMSecsSinceEpoch(),
            QDateTime(QDate(2000, 1, 1), QTime(3, 0, 0, 1), Qt::UTC).toMSecsSinceEpoch());
}

TEST(UafipOcultar, BlanqueaTokenSignEIn0) {
  const struct {
    const char* caso;
    QString texto, esperado;
  } casos[] = {
      {"ticket plano", "<credentials>\n<token>PD94bWwg</token>\n<sign>aGVsbG8=</sign>\n</credentials>",
       "<credentials>\n<token></token>\n<sign></sign>\n</credentials>"},
      {"escapado en la respuesta", "&lt;token&gt;PD94&lt;/token&gt;&lt;sign attr=&quot;x&quot;&gt;aGVs&lt;/sign&gt;",
       "&lt;token&gt;&lt;/token&gt;&lt;sign attr=&quot;x&quot;&gt;&lt;/sign&gt;"},
      {"con prefijo y mayúsculas",
       "<ar:Auth><ar:Token>T1</ar:Token><ar:Sign>S1</ar:Sign><ar:Cuit>3</ar:Cuit></ar:Auth>",
       "<ar:Auth><ar:Token></ar:Token><ar:Sign></ar:Sign><ar:Cuit>3</ar:Cuit></ar:Auth>"},
      {"in0 con atributos", "<wsaa:in0 xmlns:wsaa=\"u\">MIIG\r\nAbc\r\n</wsaa:in0>",
       "<wsaa:in0 xmlns:wsaa=\"u\"></wsaa:in0>"},
      {"abierto hasta el final", "falló: <token>PD94bWwgdmVy", "falló: <token>"},
      {"vacío y parecidos intactos", "<token/><tokens>x</tokens><signature>y</signature>",
       "<token/><tokens>x</tokens><signature>y</signature>"},
      {"sin nada", "Failed to post and process response: Connect to 127.0.0.1:1 failed.",
       "Failed to post and process response: Connect to 127.0.0.1:1 failed."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    EXPECT_EQ(OcultarCredenciales(c.texto), c.esperado);
  }
}
