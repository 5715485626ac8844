// The tax authority's login against the fake authority in process: issue and reuse, the three
// levels across a restart, the expiry instant, the refusals and their texts, the two groups, the
// forgotten ticket taken back, two threads at once and the CAEA step.
#include "tests/support/sesion_afip_prueba.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>

namespace {

// A file that cannot be opened reads as an empty array, so a check that some text is absent would
// pass on a missing file. Assert that the result is not empty before relying on such a check.
QByteArray LeerArchivo(const QString& archivo) {
  QFile f(archivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test logs in through the real entry points and then compares three views of the ticket: the
// persisted settings (AFIPTOKEN, AFIPSIGN, AFIPEXPIRATION), the copy in memory that TokenFE and
// SignFE return, and the number of loginCms requests the fake authority has received.
class UafipLogin : public EntornoSesionAfip {
protected:
  // The entry point's EErrorTokenSign text, or "" when it passed.
  template <typename F>
  static QString ErrorDe(F&& ingreso) {
    // Only EErrorTokenSign becomes text; an exception of an unrelated type leaves this function
    // and fails the test. The returned bool is dropped, so a login that gives false without
    // throwing also yields "".
    try {
      (void)ingreso();
    } catch (const EErrorTokenSign& e) {
      return e.Mensaje();
    }
    return QString();
  }
  static QString ErrorFE() {
    return ErrorDe([] { return IniciarSesionFE(); });
  }
  // Nothing of the e-invoicing ticket left in the settings or in memory.
  static void OlvidarTicketFE() {
    // Settings and memory have to be emptied together, because either one can supply a ticket: the
    // restart test logs in from the settings alone, and the cache test gets its ticket back with
    // the expiration cleared.
    AFIPTOKEN.clear();
    AFIPSIGN.clear();
    AFIPEXPIRATION.clear();
    OlvidarTicketsAFIP();
  }
  // Refused requests count too, so a rise of one proves that the authority was asked, not that it
  // issued a ticket.
  int Logins() const { return Afip->Peticiones(QStringLiteral("loginCms")); }
  // A ticket in the settings that the fake never issued: no call is made while it is reused.
  static void PersistirTicketFE(const QString& expiracion) {
    // The fixed texts make the outcome visible: TokenFE equals this token after a reuse and
    // differs from it after a real login.
    AFIPTOKEN = QStringLiteral("token-persistido-de-prueba");
    AFIPSIGN = QStringLiteral("sign-persistido-de-prueba");
    AFIPEXPIRATION = expiracion;
  }
};

}  // namespace

TEST_F(UafipLogin, ElServicioEmiteYElSegundoIngresoReusaSinLlamar) {
  ASSERT_TRUE(IniciarSesionFE());
  EXPECT_EQ(Logins(), 1);
  EXPECT_FALSE(TokenFE().isEmpty());
  EXPECT_EQ(TokenFE(), AFIPTOKEN);
  EXPECT_EQ(SignFE(), AFIPSIGN);
  EXPECT_EQ(CertificadoAFIP(), Certificado());
  EXPECT_EQ(LlaveAFIP(), Llave());
  // Twelve hours after now, as the authority writes it.
  EXPECT_EQ(InstanteExpiracion(AFIPEXPIRATION).toMSecsSinceEpoch(),
            InicioPrueba().addSecs(12 * 3600).toMSecsSinceEpoch());
  // The comparison above is between instants and would pass with any offset, so the offset is
  // checked on the text itself.
  EXPECT_TRUE(AFIPEXPIRATION.endsWith(QStringLiteral("-03:00")));
  EXPECT_TRUE(EnLog(QStringLiteral("FE Solicitar Token/Sign")));
  EXPECT_TRUE(EnLog(QStringLiteral("FE Obtenidos Token/Sign Expiracion: ") + AFIPEXPIRATION));
  // The comma closes the service name, so a longer name that begins with wsfe would not match.
  EXPECT_TRUE(Afip->Registro().join('\n').contains(QStringLiteral("servicio wsfe,")));

  const QString token = TokenFE();
  // Eleven of the ticket's twelve hours have passed. One hour remains, so the second login must
  // leave the count at 1.
  Reloj().Avanzar(11 * 3600 * 1000);
  ASSERT_TRUE(IniciarSesionFE());
  EXPECT_EQ(Logins(), 1);
  EXPECT_EQ(TokenFE(), token);
  EXPECT_TRUE(EnLog(QStringLiteral("FE Reusando Token/Sign Expiracion: ") + AFIPEXPIRATION));
  EXPECT_TRUE(EnLog(QStringLiteral("WSFE: Reusando Token, aun no expiro")));
}

TEST_F(UafipLogin, ElTicketSeGuardaAlInstanteYSobreviveAUnReinicio) {
  ASSERT_TRUE(IniciarSesionFE());
  const QString token = AFIPTOKEN, sign = AFIPSIGN, expiracion = AFIPEXPIRATION;
  // Saved already, before any other save of the settings; tokens and signs only in protected form.
  const QByteArray archivo = LeerArchivo(ArchivoConfiguracionPrincipal());
  // Guards the two absence checks that follow, which an empty array would satisfy.
  ASSERT_FALSE(archivo.isEmpty());
  // Searching for the first 40 characters also finds a copy that was cut or wrapped after that
  // point.
  EXPECT_FALSE(archivo.contains(token.left(40).toUtf8()));
  EXPECT_FALSE(archivo.contains(sign.left(40).toUtf8()));
  EXPECT_TRUE(archivo.contains(expiracion.toUtf8()));

  // A new process: the settings from the file, nothing in memory.
  RestablecerAjustes();
  OlvidarTicketsAFIP();
  ArchivoCAAfip = Afip->ArchivoCA();
  TArchivoConfiguracion().CargarConfig();
  EXPECT_EQ(AFIPTOKEN, token);
  EXPECT_EQ(AFIPSIGN, sign);
  EXPECT_EQ(AFIPEXPIRATION, expiracion);
  ASSERT_TRUE(IniciarSesionFE());
  // Memory was emptied above, so a count still at 1 means that the ticket came from the loaded
  // settings.
  EXPECT_EQ(Logins(), 1);
  EXPECT_EQ(TokenFE(), token);
}

TEST_F(UafipLogin, UnTicketPersistidoIncompletoIngresaDeNuevo) {
  const char* casos[] = {"sin token", "sin sign", "sin vencimiento"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(casos[i]);
    Afip->VencerTickets();  // the fake would refuse a second ticket while the last is valid
    // The expiration is far ahead, so in the first two cases the cleared field is the only cause
    // for a new login.
    PersistirTicketFE(QStringLiteral("2030-01-01T00:00:00.000-03:00"));
    (i == 0 ? AFIPTOKEN : i == 1 ? AFIPSIGN : AFIPEXPIRATION).clear();
    // The fake goes on counting across the three passes, so each one measures its own increase.
    const int antes = Logins();
    ASSERT_TRUE(IniciarSesionFE());
    EXPECT_EQ(Logins(), antes + 1);
    EXPECT_NE(TokenFE(), QStringLiteral("token-persistido-de-prueba"));
    EXPECT_FALSE(AFIPEXPIRATION.isEmpty());
  }
}

TEST_F(UafipLogin, SeReusaHastaElInstanteDelVencimientoYNoUnMilisegundoMas) {
  PersistirTicketFE(QStringLiteral("2024-05-10T22:15:30.250-03:00"));
  // 22:15:30.250 at -03:00 is 01:15:30.250 UTC on the following day; the clock is then set with
  // that instant in local time.
  const QDateTime vence = QDateTime(QDate(2024, 5, 11), QTime(1, 15, 30, 250), Qt::UTC).toLocalTime();
  Reloj().Fijar(vence);
  ASSERT_TRUE(IniciarSesionFE());
  // The limit is inclusive: with the clock exactly on the expiration the ticket is still reused,
  // and one millisecond later it is not.
  EXPECT_EQ(Logins(), 0);
  EXPECT_EQ(TokenFE(), QStringLiteral("token-persistido-de-prueba"));

  Reloj().Fijar(vence.addMSecs(1));
  ASSERT_TRUE(IniciarSesionFE());
  EXPECT_EQ(Logins(), 1);
  EXPECT_NE(TokenFE(), QStringLiteral("token-persistido-de-prueba"));
}

TEST_F(UafipLogin, CadaRechazoDejaSuCodigoEnElErrorYElTicketComoEstaba) {
  // preparar provokes the refusal and enElError is the part of the message that must survive,
  // searched for anywhere after the common prefix.
  const struct {
    const char* caso;
    std::function<void()> preparar;
    QString enElError;
  } casos[] = {
      {"no autorizado",
       [this] {
         // The fault's code and text reach the error joined by " - ", as the expected value shows.
         Afip->ResponderFalla(QStringLiteral("ns1:coe.notAuthorized"), QStringLiteral("Computador no autorizado"));
       },
       QStringLiteral("ns1:coe.notAuthorized - Computador no autorizado")},
      {"certificado vencido",
       [this] { PonerCredenciales(Texto(ArchivosAfip::Vencido), Texto(ArchivosAfip::LlaveVencido)); },
       QStringLiteral("ns1:cms.cert.expired")},
      {"CA ajena", [this] { PonerCredenciales(Texto(ArchivosAfip::Ajeno), Texto(ArchivosAfip::LlaveAjeno)); },
       QStringLiteral("ns1:cms.cert.untrusted")},
      {"ya autenticado",
       [this] {
         // A real login comes first so that the fake holds a valid ticket. A failed ASSERT here
         // leaves only this lambda, and the loop goes on.
         ASSERT_TRUE(IniciarSesionFE());
         // Has to precede OlvidarTicketFE, which empties AFIPTOKEN.
         Secreto(AFIPTOKEN);
         OlvidarTicketFE();  // lost, while the authority still holds it
       },
       QStringLiteral("ns1:coe.alreadyAuthenticated")},
      {"error HTTP", [this] { Afip->ResponderHttp500(); }, QStringLiteral("Failed to post and process response: ")},
      {"conexión cerrada", [this] { Afip->CerrarConexiones(); },
       QStringLiteral("Failed to post and process response: ")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Cases leave faults, other credentials or a live ticket behind, so each pass first restores
    // the common state. preparar must run after these steps, or they would undo its change.
    Afip->QuitarFallas();
    Afip->VencerTickets();
    PonerCredenciales(Certificado(), Llave());
    OlvidarTicketFE();
    c.preparar();
    const QString error = ErrorFE();
    EXPECT_TRUE(error.startsWith(QStringLiteral("Error al Obtener Token y Sign ARCA: "))) << error.toStdString();
    EXPECT_TRUE(error.contains(c.enElError)) << error.toStdString();
    EXPECT_TRUE(EnLog(QStringLiteral("ERROR en Login WSFE: ")));
    // A refused login writes nothing: the settings and the memory, emptied before the attempt, are
    // still empty.
    EXPECT_TRUE(AFIPTOKEN.isEmpty());
    EXPECT_TRUE(AFIPEXPIRATION.isEmpty());
    EXPECT_TRUE(TokenFE().isEmpty());
  }
  // The registry's entry point words its log line as its own.
  Afip->ResponderFalla(QStringLiteral("ns1:coe.notAuthorized"), QStringLiteral("no"));
  EXPECT_TRUE(ErrorDe([] { return IniciarSesionPadron(); }).contains(QStringLiteral("ns1:coe.notAuthorized")));
  EXPECT_TRUE(EnLog(QStringLiteral("ERROR en PADRON AFIP: ns1:coe.notAuthorized - no")));
}

TEST_F(UafipLogin, UnRechazoQueCitaCredencialesLasBlanqueaEnElErrorYElLog) {
  // The fault quotes one credential in a plain element and another between escaped tags. In both
  // forms the tags must stay and the content between them must go.
  Afip->ResponderFalla(QStringLiteral("ns1:cms.bad"),
                       QStringLiteral("recibido <in0>MIIabcdefghijklmnopqrstuvwxyz</in0> y "
                                      "&lt;token&gt;PD27gBcdpsJld2pbpo4&lt;/token&gt;"));
  const QString error = ErrorFE();
  EXPECT_TRUE(error.contains(QStringLiteral("<in0></in0> y &lt;token&gt;&lt;/token&gt;"))) << error.toStdString();
  Secreto(QStringLiteral("PD27gBcdpsJld2pbpo4"));
}

TEST_F(UafipLogin, SinLlaveOCertificadoNoLlama) {
  // The first two cases lack one credential, as a null string and as an empty one. The third has
  // both and changes only idPV, which shows that they are looked up for the current point of sale.
  const struct {
    const char* caso;
    QString certificado, llave;
    int idPV;
  } casos[] = {{"certificado nulo", QString(), Llave(), 1},
               {"llave vacía", Certificado(), QStringLiteral(""), 1},
               {"otro punto de venta", Certificado(), Llave(), 2}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    PonerCredenciales(c.certificado, c.llave);
    idPV = c.idPV;
    // Both entry points have the same signature, so one loop covers them: three cases by two
    // logins make six attempts, and the count after the loop shows that none reached the
    // authority.
    for (const auto& ingreso : {IniciarSesionFE, IniciarSesionPadron}) {
      try {
        (void)ingreso();
        ADD_FAILURE() << "ingresó";
      } catch (const EErrorKeyCrt& e) {
        EXPECT_EQ(e.Mensaje(), "No están configurados la llave (.key) o el certificado (.crt) de AFIP.");
      }
    }
  }
  EXPECT_EQ(Logins(), 0);
}

TEST_F(UafipLogin, ConWSMTXCAPideElServicioDetalladoEnElMismoGrupo) {
  // The flag changes the service that is requested but not where the ticket is kept: it still
  // lands in the AFIPTOKEN group and the registry's fields stay empty.
  UsarWSMTXCA = true;
  ASSERT_TRUE(IniciarSesionFE());
  EXPECT_TRUE(Afip->Registro().join('\n').contains(QStringLiteral("servicio wsmtxca,")));
  EXPECT_EQ(TokenFE(), AFIPTOKEN);
  EXPECT_TRUE(AFIPTOKENPERSONA.isEmpty());
}

TEST_F(UafipLogin, LosDosGruposNuncaSeTocan) {
  ASSERT_TRUE(IniciarSesionFE());
  const QString token = AFIPTOKEN, sign = AFIPSIGN, expiracion = AFIPEXPIRATION;
  EXPECT_TRUE(AFIPTOKENPERSONA.isEmpty());

  ASSERT_TRUE(IniciarSesionPadron());
  // The e-invoicing ticket is still valid, yet the registry needs a second request because its
  // ticket is for another service.
  EXPECT_EQ(Logins(), 2);
  EXPECT_TRUE(Afip->Registro().join('\n').contains(QStringLiteral("servicio ws_sr_constancia_inscripcion,")));
  EXPECT_FALSE(TokenPadron().isEmpty());
  EXPECT_NE(TokenPadron(), TokenFE());
  EXPECT_EQ(TokenPadron(), AFIPTOKENPERSONA);
  EXPECT_EQ(SignPadron(), AFIPSIGNPERSONA);
  EXPECT_TRUE(EnLog(QStringLiteral("PADRON Obtenidos Token/Sign Expiracion: ") + AFIPEXPIRATIONPERSONA));
  // Compares the three e-invoicing fields at once with the copies taken before the registry's
  // login.
  EXPECT_EQ(std::tie(AFIPTOKEN, AFIPSIGN, AFIPEXPIRATION), std::tie(token, sign, expiracion));
  EXPECT_EQ(TokenFE(), token);

  ASSERT_TRUE(IniciarSesionPadron());
  EXPECT_TRUE(EnLog(QStringLiteral("PADRON: Reusando Token, aun no expiro")));
  EXPECT_EQ(Logins(), 2);

  // Forgetting the e-invoicing ticket leaves the registry's.
  const QString padron = AFIPTOKENPERSONA;
  LimpiarTokenSignAFIP();
  EXPECT_TRUE(AFIPTOKEN.isEmpty());
  EXPECT_EQ(AFIPTOKENPERSONA, padron);
  EXPECT_EQ(TokenPadron(), padron);
  Secreto(token);
  Secreto(sign);
}

TEST_F(UafipLogin, OlvidarElTicketEnHomologacionNoTocaNada) {
  bFEEnProduccion = false;
  RegistrarServicios();
  ASSERT_TRUE(IniciarSesionFE());
  const QString token = AFIPTOKEN, sign = AFIPSIGN, expiracion = AFIPEXPIRATION;
  // Outside production this call leaves both the settings and the cached ticket alone, so the next
  // login reuses the ticket and the count stays at 1.
  LimpiarTokenSignAFIP();
  EXPECT_EQ(std::tie(AFIPTOKEN, AFIPSIGN, AFIPEXPIRATION), std::tie(token, sign, expiracion));
  ASSERT_TRUE(IniciarSesionFE());
  EXPECT_EQ(Logins(), 1);
  EXPECT_EQ(TokenFE(), token);
}

TEST_F(UafipLogin, EnProduccionElTicketOlvidadoSeRetomaCuandoARCAAunLoTiene) {
  // The step runs only after a fresh ticket, so this counter tells a new ticket from one that was
  // taken back.
  int pasosCAEA = 0;
  InstalarPasoCAEA([&](const QString&, const QString&) { ++pasosCAEA; });
  ASSERT_TRUE(IniciarSesionFE());
  EXPECT_EQ(pasosCAEA, 1);
  const QString token = AFIPTOKEN, sign = AFIPSIGN, expiracion = AFIPEXPIRATION;
  LimpiarTokenSignAFIP();
  EXPECT_TRUE(AFIPTOKEN.isEmpty());
  EXPECT_TRUE(AFIPSIGN.isEmpty());
  EXPECT_TRUE(AFIPEXPIRATION.isEmpty());

  // The authority refuses a new ticket while this one is valid: it is taken back.
  Reloj().Avanzar(3600 * 1000);
  ASSERT_TRUE(IniciarSesionFE());
  // The second request did go out and was refused; the token is the old one because the ticket set
  // aside when it was forgotten was restored, expiration included.
  EXPECT_EQ(Logins(), 2);
  EXPECT_EQ(TokenFE(), token);
  EXPECT_EQ(SignFE(), sign);
  EXPECT_EQ(std::tie(AFIPTOKEN, AFIPSIGN, AFIPEXPIRATION), std::tie(token, sign, expiracion));
  EXPECT_TRUE(EnLog(QStringLiteral("FE Reusando Token/Sign apartado")));
  EXPECT_EQ(pasosCAEA, 1);  // not a fresh ticket

  // Once it has expired too, forgetting it leads to a fresh one.
  LimpiarTokenSignAFIP();
  // With the hour already passed this makes thirteen, beyond the twelve of validity, so the ticket
  // set aside is of no use and the authority issues another.
  Reloj().Avanzar(12 * 3600 * 1000);
  ASSERT_TRUE(IniciarSesionFE());
  EXPECT_EQ(Logins(), 3);
  EXPECT_NE(TokenFE(), token);
  EXPECT_EQ(pasosCAEA, 2);
  Secreto(token);
  Secreto(sign);
}

TEST_F(UafipLogin, ConElTicketEnCacheUnRechazoDevuelveElDeLaCache) {
  ASSERT_TRUE(IniciarSesionFE());
  QString token, sign, error;
  // The persisted expiration gone: the client logs in, is refused, and keeps its cached ticket.
  AFIPEXPIRATION.clear();
  // Called directly to see its output parameters: although the authority refuses, the result is
  // true, the cached pair is returned and error stays empty.
  ASSERT_TRUE(ObtenerTokenSign(Llave(), Certificado(), token, sign, error, kServicioWSFE)) << error.toStdString();
  EXPECT_EQ(Logins(), 2);
  EXPECT_EQ(token, AFIPTOKEN);
  EXPECT_EQ(sign, AFIPSIGN);
  EXPECT_TRUE(error.isEmpty());
}

TEST_F(UafipLogin, DosHilosALaVezHacenUnaSolaLlamada) {
  // Holding back the answer gives the second thread time to arrive while the first is still
  // waiting for its ticket.
  Afip->DemorarRespuestas(400, 1, QStringLiteral("loginCms"));
  std::atomic<int> correctos{0};
  auto ingresar = [&] {
    try {
      // An exception that left a QThread's function would end the whole program, so it is turned
      // into a test failure here.
      if (IniciarSesionFE()) ++correctos;
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  };
  std::unique_ptr<QThread> hilos[] = {std::unique_ptr<QThread>(QThread::create(ingresar)),
                                      std::unique_ptr<QThread>(QThread::create(ingresar))};
  for (auto& h : hilos) h->start();
  // wait gives false after 60 seconds, so two logins blocking each other end the test instead of
  // hanging it.
  for (auto& h : hilos) ASSERT_TRUE(h->wait(60000));
  EXPECT_EQ(correctos.load(), 2);
  EXPECT_EQ(Logins(), 1);
  EXPECT_TRUE(EnLog(QStringLiteral("WSFE: Reusando Token, aun no expiro")));

  // The workers queued the save of the fresh ticket to this (main) thread.
  const QString expiracion = AFIPEXPIRATION;
  ASSERT_FALSE(expiracion.isEmpty());
  // Queued calls run only when this thread processes its events; without this line the file would
  // not yet hold the expiration.
  QCoreApplication::processEvents();
  EXPECT_TRUE(LeerArchivo(ArchivoConfiguracionPrincipal()).contains(expiracion.toUtf8()));
}

TEST_F(UafipLogin, FueraDeArgentinaNoHaceNada) {
  sPais = QStringLiteral("Uruguay");
  EXPECT_FALSE(IniciarSesionFE());
  EXPECT_FALSE(IniciarSesionPadron());
  EXPECT_EQ(Logins(), 0);
  EXPECT_TRUE(TokenFE().isEmpty());
  // The country is compared without regard to case or surrounding spaces.
  sPais = QStringLiteral(" ARGENTINA ");
  EXPECT_TRUE(IniciarSesionFE());
}

TEST_F(UafipLogin, ElPasoCAEASoloTrasUnTicketNuevo) {
  // A missing step is no failure: the login succeeds and only logs it.
  InstalarPasoCAEA({});  // the installer's step taken out
  ASSERT_TRUE(IniciarSesionFE());
  EXPECT_TRUE(EnLog(QStringLiteral("FE CAEA: el paso quincenal del CAEA no está instalado")));

  QStringList tokens;
  InstalarPasoCAEA([&](const QString& token, const QString&) {
    tokens << token;
    throw Excepcion(QStringLiteral("sin CAEA"));  // its failure is its own
  });
  ASSERT_TRUE(IniciarSesionFE());
  EXPECT_TRUE(tokens.isEmpty());  // reused
  ASSERT_TRUE(IniciarSesionPadron());
  EXPECT_TRUE(tokens.isEmpty());  // the registry has no CAEA step

  // The clock has not moved since the first login, so twelve hours and one millisecond is the
  // first instant at which the ticket no longer serves.
  Reloj().Avanzar(12 * 3600 * 1000 + 1);
  ASSERT_TRUE(IniciarSesionFE());
  // Exactly one entry: the step ran once, with the new token, and its exception did not make the
  // login fail.
  EXPECT_EQ(tokens, QStringList{TokenFE()});
  EXPECT_TRUE(EnLog(QStringLiteral("FE CAEA: sin CAEA")));
}
