// The update commands on the demo account's main window, over the program's updater pointed at a
// loopback update site and a temporary program folder: "Buscar actualizaciones..." and its seven
// answers, the clock's offer and the installation that closes the window, the refusal of a build
// without a key.
#include "tests/support/actualizacion_prueba.h"
#include "tests/support/main_demo_prueba.h"
#include "tests/support/textos_gtest.h"

#include "app/uactualizador.h"
#include "app/umain.h"
#include "app/umain_actualizar.h"
#include "app/ureloj_principal.h"
#include "data/ganchos.h"
#include "data/reloj.h"
#include "kit/MostrovaHeader.h"
#include "kit/ThemeButton.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <map>

namespace {

// Runs the update commands through the demo main window and judges them by the messages they
// raise. The fixture points the program's updater at the test site and hooks the message function,
// which records each request and answers it from a table, so no dialog waits for a user. A manual
// check downloads the package and sets ActualizacionDescargada; the next clock tick offers to
// install it, and an installation that succeeds sets CerrandoParaActualizar and closes the window.
// Both steps ask a question of their own, so a test must prepare up to two answers.
const QString kPreguntaSalir = QString::fromUtf8("¿Confirma que desea salir?");

class Actualizar : public EntornoMainDemo {
protected:
  // The order matters: the site exists before the starter that reads it, and the starter is
  // installed before the base SetUp, after which the updater must already exist.
  void SetUp() override {
    sitio = std::make_unique<TSitioActualizacionPrueba>();
    // The program's starter, given this test's site, folder and key in place of the build's.
    InstalarActualizador([this](const TConfiguracionActualizador& c) {
      TConfiguracionActualizador k = sitio->Configuracion();
      // The notice and debug callbacks stay the program's own, so what the updater reports still
      // reaches the window.
      k.NuevaVersionDisponible = c.NuevaVersionDisponible;
      k.Depuracion = c.Depuracion;
      // Read when the starter runs, so a derived fixture can change it before calling SetUp.
      if (!conClave) k.ClavePublica.clear();
      CrearActualizadorPrograma(k);
    });
    EntornoMainDemo::SetUp();
    // A failed ASSERT in the base returns only from the base function; without this the lines
    // below would go on with a half-built window.
    if (HasFatalFailure()) return;
    CapturarLog();
    ASSERT_NE(ActualizadorActual(), nullptr);
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      // Recorded before alPreguntar runs, so the message is kept even when that function throws.
      mensajes.push_back(s);
      if (alPreguntar) alPreguntar(s);
      // Answers are found by the complete text. A question without one gets the default button of
      // its set, which in these tests is the refusal.
      const auto r = respuestas.find(s.Texto);
      return r != respuestas.end() ? r->second : BotonPorDefecto(s.Botones);
    });
  }
  // Takes things down in reverse: window, updater, starter, and the site last, because the updater
  // points at it and the starter reads it.
  void TearDown() override {
    EntornoMainDemo::TearDown();
    LiberarActualizadorPrograma();
    InstalarActualizador({});
    ActualizacionDescargada = false;
    sitio.reset();
  }

  // Empties the list first, so Textos() shows only what this command raised. It goes through the
  // menu's action, as a user would.
  void Buscar() {
    mensajes.clear();
    ventana->Accion(QStringLiteral("actConfigActualizar"))->trigger();
  }
  // One tick of the one-second clock.
  void Tic() { ventana->Reloj->tmrSegundosTimer(); }
  QStringList Textos() const {
    QStringList t;
    for (const auto& m : mensajes) t << m.Texto;
    return t;
  }
  QStringList Registro() const {
    QFile f(sitio->Registro());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  // Looks in each captured log channel, passing over those that are null.
  bool EnElLog(const QString& Texto) const {
    for (const auto& c : m_canal)
      if (c && c->Contiene(Texto)) return true;
    return false;
  }
  QString Ofrecida(const char* Version) const { return kTextoListaParaInstalar.arg(QString::fromLatin1(Version)); }
  // Asked by the check, before downloading; Ofrecida is asked by the clock, after it. Both serve
  // as keys of respuestas, so they must give the text exactly as shown.
  QString Pregunta(const char* Version) const { return kTextoVersionDisponible.arg(QString::fromLatin1(Version)); }

  // A pointer, so that TearDown can choose when the site goes.
  std::unique_ptr<TSitioActualizacionPrueba> sitio;
  bool conClave = true;
  std::map<QString, TBoton> respuestas;
  // Runs while the message is on screen. It may refer to locals of the test, so the tests that set
  // it empty it again when done.
  std::function<void(const TSolicitudMensaje&)> alPreguntar;
};

TEST_F(Actualizar, LaVersionNuevaSeDescargaSeOfreceSeInstalaYCierraSinPreguntar) {
  sitio->Publicar(QStringLiteral("2.3.10.0"), sitio->PaqueteNuevo());
  respuestas[Pregunta("2.3.10.0")] = TBoton::Si;
  Buscar();
  ASSERT_EQ(Textos(), QStringList{Pregunta("2.3.10.0")});
  EXPECT_EQ(mensajes.at(0).Titulo, QStringLiteral("Mostrova"));
  EXPECT_EQ(mensajes.at(0).Botones, TJuegoBotones::SiNo);
  EXPECT_TRUE(ActualizacionDescargada);

  // The clock offers it; the synchronisation timer is stopped while the offer is on screen.
  mensajes.clear();
  respuestas[Ofrecida("2.3.10.0")] = TBoton::Ok;
  bool sincronizacionDetenida = false;
  // Reads the timer from inside the offer; after Tic returns it would be too late to see it.
  alPreguntar = [&](const TSolicitudMensaje&) { sincronizacionDetenida = !ventana->Reloj->tmrSincronizar.isActive(); };
  // Fixes the clock, so the log line checked below has a known date and time.
  TRelojFijo reloj(QDateTime(QDate(2026, 3, 17), QTime(15, 4, 5)));
  Tic();
  ASSERT_EQ(Textos(), QStringList{Ofrecida("2.3.10.0")});
  EXPECT_TRUE(sincronizacionDetenida);
  EXPECT_TRUE(CerrandoParaActualizar);
  EXPECT_TRUE(EnElLog(QStringLiteral("17/03/26 15:04:05 - Actualizar App desde FS")));
  EXPECT_EQ(FirmaPrueba::LeerArchivo(sitio->Programa("datos.txt")), "datos nuevos");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Registro().isEmpty(); }, 20000));
  EXPECT_EQ(Registro(), QStringList{QStringLiteral("nuevo 0:")});
  // The window closes, asking nothing.
  alPreguntar = {};
  // The window does not close inside the tick but later, from the event loop, so it has to be
  // waited for.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !ventana->isVisible(); }, 10000));
  // The list was not emptied since the offer, so a question on closing would show here as a second
  // text.
  EXPECT_EQ(Textos(), QStringList{Ofrecida("2.3.10.0")});
}

TEST_F(Actualizar, CadaRespuestaDelSitioTieneSuTexto) {
  const QByteArray paquete = sitio->PaqueteNuevo();
  QByteArray alterado = paquete;
  // One flipped bit: same size, different hash.
  alterado[10] = char(alterado[10] ^ 1);
  struct Caso {
    const char* nombre;
    const char* version;  // published; nullptr: no site at all
    QByteArray servido;   // the package served; empty: a 404
    TBoton respuesta;     // to the newer-version question
    QStringList textos;
    bool descargado;
  };
  // The "up to date" text names the installed version and not the site's: with 2.3.8 published it
  // still says 2.3.9.0.
  const std::vector<Caso> casos = {
      {"rechazada", "2.3.10.0", paquete, TBoton::No, {Pregunta("2.3.10.0"), kTextoDescargaCancelada}, false},
      {"al día",
       "2.3.9.0",
       paquete,
       TBoton::Si,
       {kTextoAplicacionActualizada + QStringLiteral("\nVersion: 2.3.9.0 (prueba)")},
       false},
      {"más vieja",
       "2.3.8",
       paquete,
       TBoton::Si,
       {kTextoAplicacionActualizada + QStringLiteral("\nVersion: 2.3.9.0 (prueba)")},
       false},
      {"sitio ausente", nullptr, {}, TBoton::Si, {kTextoNoSePudoVerificar}, false},
      {"paquete ausente",
       "2.3.10.0",
       {},
       TBoton::Si,
       {Pregunta("2.3.10.0"), QStringLiteral("Fallo al descargar. (HTTP Errorcode 404) Intente despues")},
       false},
      {"paquete alterado",
       "2.3.10.0",
       alterado,
       TBoton::Si,
       {Pregunta("2.3.10.0"), kTextoActualizacionInvalida},
       false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The cases share the site, so each starts with nothing served.
    for (const char* n : {"update.ini", "update.ini.sig", "LINUXx64.zip"}) sitio->Quitar(n);
    if (c.version) sitio->Publicar(QString::fromLatin1(c.version), paquete);
    // After publishing, so the manifest keeps the good package's hash while the served file is
    // missing or altered.
    if (c.servido.isEmpty()) sitio->Quitar("LINUXx64.zip");
    else sitio->Servir("LINUXx64.zip", c.servido);
    respuestas.clear();
    if (c.version) respuestas[Pregunta(c.version)] = c.respuesta;
    Buscar();
    EXPECT_EQ(Textos(), c.textos);
    EXPECT_EQ(ActualizacionDescargada, c.descargado);
    // Whatever the answer was, no package may stay behind for a later installation.
    EXPECT_TRUE(QDir(sitio->CarpetaLocal() + QStringLiteral("update")).entryList(QDir::Files).isEmpty());
    // Nothing offered by the clock.
    mensajes.clear();
    Tic();
    EXPECT_TRUE(mensajes.empty());
  }
  // An invalid package is written to the log as well as shown.
  EXPECT_TRUE(EnElLog(kTextoActualizacionInvalida));
}

TEST_F(Actualizar, SinDireccionNoSePuedeVerificarYNadaSePide) {
  TConfiguracionActualizador c = sitio->Configuracion();
  c.UrlOrigen.clear();
  // The starter already ran in SetUp, so the updater without an address has to be put in its place
  // by hand.
  CrearActualizadorPrograma(c);
  // A newer version is available, so the refusal can only come from the missing address.
  sitio->Publicar(QStringLiteral("2.3.10.0"), sitio->PaqueteNuevo());
  sitio->OlvidarPedidos();
  Buscar();
  EXPECT_EQ(Textos(), QStringList{kTextoNoSePudoVerificar});
  EXPECT_EQ(mensajes.at(0).Tipo, TTipoMensaje::Informacion);
  EXPECT_TRUE(sitio->Pedidos().empty());
}

TEST_F(Actualizar, ElBotonDelEncabezadoYElAvisoCorrenElMismoComando) {
  sitio->Publicar(QStringLiteral("2.3.10.0"), sitio->PaqueteNuevo());
  // Raises the notice directly, as if a quiet check had found a version; the events processed next
  // let the header show it.
  ventana->Reloj->AvisoNuevaVersion();
  QCoreApplication::processEvents();
  ASSERT_EQ(ventana->Reloj->AvisoActual().Tipo, TTipoAviso::NuevaVersion);
  TThemeButton* boton = ventana->MostrovaLiteHeaderMain->btnActualizaciones;
  ASSERT_TRUE(boton->isVisibleTo(ventana.get()));
  mensajes.clear();
  QTest::mouseClick(boton, Qt::LeftButton);
  // No answer is prepared, so the default declines. The notice is still there afterwards, and the
  // second click depends on that.
  EXPECT_EQ(Textos(), (QStringList{Pregunta("2.3.10.0"), kTextoDescargaCancelada}));
  mensajes.clear();
  QLabel* aviso = ventana->MostrovaLiteHeaderMain->Titulo;
  ASSERT_TRUE(aviso->isVisibleTo(ventana.get()));
  QTest::mouseClick(aviso, Qt::LeftButton);
  EXPECT_EQ(Textos(), (QStringList{Pregunta("2.3.10.0"), kTextoDescargaCancelada}));
}

TEST_F(Actualizar, LaOfertaRechazadaNoVuelveHastaOtraDescargaYElTemporizadorSigue) {
  sitio->Publicar(QStringLiteral("2.3.10.0"), sitio->PaqueteNuevo());
  respuestas[Pregunta("2.3.10.0")] = TBoton::Si;
  respuestas[Ofrecida("2.3.10.0")] = TBoton::Cancelar;
  Buscar();
  ASSERT_TRUE(ActualizacionDescargada);
  mensajes.clear();
  Tic();
  EXPECT_EQ(Textos(), (QStringList{Ofrecida("2.3.10.0"), kTextoInstalacionCancelada}));
  // The other checks compare the constant with itself; this one fixes its actual wording, with the
  // two spaces.
  EXPECT_TRUE(kTextoInstalacionCancelada.contains(QStringLiteral("intentelo  despues")));
  EXPECT_TRUE(ventana->Reloj->tmrSincronizar.isActive());
  EXPECT_FALSE(CerrandoParaActualizar);
  mensajes.clear();
  // The refusal must also clear the pending offer, or the clock would ask again each second.
  for (int i = 0; i < 3; ++i) Tic();
  EXPECT_TRUE(mensajes.empty());
  // A new check downloads again, and the clock offers again.
  Buscar();
  mensajes.clear();
  Tic();
  EXPECT_EQ(Textos(), (QStringList{Ofrecida("2.3.10.0"), kTextoInstalacionCancelada}));
  // Two downloads and two refusals later, the program folder is still the old one.
  EXPECT_EQ(FirmaPrueba::LeerArchivo(sitio->Programa("datos.txt")), "datos viejos");
  EXPECT_TRUE(Registro().isEmpty());
}

TEST_F(Actualizar, UnaExcepcionEnLaOfertaDejaElTemporizadorEncendido) {
  sitio->Publicar(QStringLiteral("2.3.10.0"), sitio->PaqueteNuevo());
  respuestas[Pregunta("2.3.10.0")] = TBoton::Si;
  Buscar();
  ASSERT_TRUE(ActualizacionDescargada);
  // Thrown from inside the offer, when the synchronisation timer is already stopped, so the code
  // that restarts it must also run on this path.
  alPreguntar = [](const TSolicitudMensaje&) { throw std::runtime_error("la ventana no se pudo mostrar"); };
  Tic();
  alPreguntar = {};
  EXPECT_TRUE(ventana->Reloj->tmrSincronizar.isActive());
  // The offer is dropped too; otherwise the next tick would run into the same failure.
  EXPECT_FALSE(ActualizacionDescargada);
  EXPECT_TRUE(ventana->isVisible());
}

TEST_F(Actualizar, UnaInstalacionFallidaDejaElProgramaAbiertoYSuCierrePregunta) {
  sitio->Publicar(QStringLiteral("2.3.10.0"), sitio->PaqueteNuevo());
  respuestas[Pregunta("2.3.10.0")] = TBoton::Si;
  respuestas[Ofrecida("2.3.10.0")] = TBoton::Ok;
  Buscar();
  ASSERT_TRUE(ActualizacionDescargada);
  const auto antes = sitio->ContenidoPrograma();
  // Made read-only after the download, so that only the installation fails.
  QFile::setPermissions(sitio->Programa(), QFile::ReadOwner | QFile::ExeOwner);
  mensajes.clear();
  Tic();
  QFile::setPermissions(sitio->Programa(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // No message for it: the program goes on, with the timer on and the close armed again.
  EXPECT_EQ(Textos(), QStringList{Ofrecida("2.3.10.0")});
  EXPECT_EQ(sitio->ContenidoPrograma(), antes);
  EXPECT_FALSE(CerrandoParaActualizar);
  EXPECT_TRUE(ventana->Reloj->tmrSincronizar.isActive());
  // Gives a close that had been queued by mistake the chance to happen before the window is
  // checked.
  QCoreApplication::processEvents();
  EXPECT_TRUE(ventana->isVisible());
  EXPECT_TRUE(Registro().isEmpty());
  // The next close asks, as any other: answered No, the window stays.
  mensajes.clear();
  // False means that the window stays open; no answer is prepared, so the question gets its
  // default button.
  EXPECT_FALSE(ventana->FormCloseQuery());
  ASSERT_FALSE(mensajes.empty());
  // Only the beginning is compared, since more text may follow the question.
  EXPECT_TRUE(mensajes.at(0).Texto.startsWith(kPreguntaSalir)) << mensajes.at(0).Texto.toStdString();
}

TEST_F(Actualizar, LaOfertaEsperaAQueTermineLaSincronizacion) {
  sitio->Publicar(QStringLiteral("2.3.10.0"), sitio->PaqueteNuevo());
  respuestas[Pregunta("2.3.10.0")] = TBoton::Si;
  Buscar();
  ASSERT_TRUE(ActualizacionDescargada);
  ventana->Reloj->actConfigSincronizarExecute();
  // The synchronisation may already be over at this point, so the middle part is checked only
  // while it is still running.
  if (ventana->Reloj->SincronizacionEnCurso()) {
    mensajes.clear();
    // Calling the command directly must wait as well, not only the clock's tick.
    ActualizarSistemaDesdeFS(*ventana);
    Tic();
    EXPECT_TRUE(mensajes.empty());
    // The offer is postponed and not lost: the flag stays set for the tick after the
    // synchronisation ends.
    EXPECT_TRUE(ActualizacionDescargada);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return !ventana->Reloj->SincronizacionEnCurso(); }, 120000));
  mensajes.clear();
  Tic();
  EXPECT_EQ(Textos(), (QStringList{Ofrecida("2.3.10.0"), kTextoInstalacionCancelada}));
}

class ActualizarSinClave : public Actualizar {
protected:
  void SetUp() override {
    // Must come before the base SetUp, which runs the starter that reads it.
    conClave = false;
    Actualizar::SetUp();
  }
};

TEST_F(ActualizarSinClave, UnaCompilacionSinClaveSeNiegaYNoPideNada) {
  sitio->Publicar(QStringLiteral("2.3.10.0"), sitio->PaqueteNuevo());
  // Without a key the quiet check was never scheduled when the window opened.
  EXPECT_FALSE(ActualizadorActual()->tmrRevisionSilenciosa.isActive());
  Buscar();
  EXPECT_EQ(Textos(), QStringList{kTextoSinClavePaquetes});
  EXPECT_EQ(mensajes.at(0).Tipo, TTipoMensaje::Informacion);
  EXPECT_TRUE(EnElLog(kTextoSinClavePaquetes));
  // Calling the quiet check by hand must send nothing either; the events processed next would let
  // a delayed request go out before the list is read.
  ActualizadorActual()->RevisionSilenciosa();
  QCoreApplication::processEvents();
  EXPECT_TRUE(sitio->Pedidos().empty());
  EXPECT_FALSE(ActualizacionDescargada);
}

}  // namespace
