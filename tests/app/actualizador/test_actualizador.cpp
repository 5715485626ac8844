// The updater against an update site on loopback: the manifest read and compared, its signature
// checked, the package downloaded and checked, and the installation over a temporary program
// folder, all or nothing, with the new script started.
#include "tests/support/actualizacion_prueba.h"
#include "tests/support/textos_gtest.h"

#include "app/uactualizador.h"
#include "app/uactualizador_pruebas.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

namespace {

// Tests the updater from comparing two version texts up to replacing the files of a program
// folder. The first tests call plain functions with tables of cases; the others share a fixture
// whose site object serves manifest, signature and package and gives the paths of the temporary
// folders. The updater works in the order check, download, install, and a step refuses when the
// one before it has not succeeded. A started script is noticed by the line it leaves in a log
// file, and a failure halfway through an installation is forced by arming the n-th rename.
TEST(VersionesActualizacion, SeComparanNumeroANumero) {
  struct Caso {
    const char* a;
    const char* b;
    // Empty means that one of the two texts is not a version, which is different from 0, equal.
    std::optional<int> esperado;
  };
  const Caso casos[] = {
      {"2.3.10.0", "2.3.9.0", 1},
      {"2.3.9.0", "2.3.10.0", -1},
      {"2.3", "2.3.0.0", 0},
      {"2.3.0.1", "2.3", 1},
      {"10", "9.99", 1},
      {"2.03", "2.3", 0},
      {"99999999999999999999", "99999999999999999998", 1},
      {"2.x", "2.3", std::nullopt},
      {"2.3", "", std::nullopt},
      {"2..3", "2.3", std::nullopt},
      {"-1", "0", std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(CompararVersiones(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.esperado);
  }
  // The display text carries a build mark in parentheses, which CompararVersiones could not read
  // as a number.
  EXPECT_EQ(NumeroDeVersion(QStringLiteral("0.1.0 (7b49a83c1d+)")), QStringLiteral("0.1.0"));
}

TEST(ManifiestoActualizacion, SoloUnManifiestoCompletoSeLee) {
  // A SHA-256 written in hexadecimal has 64 digits.
  const QByteArray hash(64, 'a');
  struct Caso {
    const char* nombre;
    QByteArray texto;
    bool legible;
    const char* paquete;
  };
  // The second case gathers what the reader tolerates: a comment line, CRLF endings, a lower-case
  // section and keys, blanks around the equals sign and no package name. The package must be a
  // bare file name, so both "../x.zip" and "a/x.zip" make the whole manifest unreadable.
  const Caso casos[] = {
      {"completo", "[Mostrova]\nVersion=2.3.10.0\nPaquete=LINUXx64.zip\nSHA256=" + hash + "\n", true, "LINUXx64.zip"},
      {"sin paquete toma el del programa",
       "; firmado\r\n[mostrova]\r\nversion = 2.4\r\nsha256=" + hash.toUpper() + "\r\n", true, "PREDETERMINADO.zip"},
      {"otra sección", "[Otra]\nVersion=2.4\nSHA256=" + hash + "\n", false, ""},
      {"versión con letras", "[Mostrova]\nVersion=2.4b\nSHA256=" + hash + "\n", false, ""},
      {"sin versión", "[Mostrova]\nSHA256=" + hash + "\n", false, ""},
      {"hash corto", "[Mostrova]\nVersion=2.4\nSHA256=abc\n", false, ""},
      {"hash no hexadecimal", "[Mostrova]\nVersion=2.4\nSHA256=" + QByteArray(64, 'g') + "\n", false, ""},
      {"paquete que sube de carpeta", "[Mostrova]\nVersion=2.4\nPaquete=../x.zip\nSHA256=" + hash + "\n", false, ""},
      {"paquete con carpeta", "[Mostrova]\nVersion=2.4\nPaquete=a/x.zip\nSHA256=" + hash + "\n", false, ""},
      {"línea sin igual", "[Mostrova]\nVersion 2.4\nSHA256=" + hash + "\n", false, ""},
      {"vacío", "", false, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QString error;
    const auto m = LeerManifiestoActualizacion(c.texto, QStringLiteral("PREDETERMINADO.zip"), error);
    // Stops here on a mismatch, since the lines below read the manifest through the optional.
    ASSERT_EQ(m.has_value(), c.legible) << error.toStdString();
    if (!m) {
      // An unreadable manifest must also say why.
      EXPECT_FALSE(error.isEmpty());
      continue;
    }
    EXPECT_EQ(m->Paquete, QString::fromLatin1(c.paquete));
    // The second case serves the hash in upper case, so this holds only if the reader turns it to
    // lower case.
    EXPECT_EQ(m->SHA256, hash);
  }
}

class Actualizador : public ::testing::Test {
protected:
  // The armed failure is kept outside the updater object and would pass to the next test, also
  // when an ASSERT has cut this one short.
  void TearDown() override { PruebasActualizador::DesarmarFalloRenombre(); }

  // A check and, when it finds a newer version, its download.
  bool Descargar(TActualizador& a) { return a.HayNuevaVersion() && a.DescargarNuevaVersion(); }

  // The lines left by started scripts. A missing file gives an empty list, so a test can poll this
  // until the script has run, or check that none did.
  QStringList Registro() const {
    QFile f(sitio.Registro());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  // Hidden files are listed too, so a leftover with a dot name would also be noticed.
  QStringList ArchivosDescargados() const {
    return QDir(sitio.CarpetaLocal() + QStringLiteral("update")).entryList(QDir::Files | QDir::Hidden);
  }

  TSitioActualizacionPrueba sitio;
};

TEST_F(Actualizador, LaRevisionCreeSoloUnManifiestoFirmadoPorLaClaveDelPrograma) {
  const QByteArray paquete = sitio.PaqueteNuevo();
  // A sound key pair that is not the program's: its signature is well formed and must still be
  // refused.
  const auto otra = FirmaPrueba::TParClaves::Generar(sitio.Ruta("claves"), QStringLiteral("otra"));
  const QByteArray nuevo =
      TSitioActualizacionPrueba::Manifiesto("2.3.10.0", TSitioActualizacionPrueba::Sha256(paquete));
  struct Caso {
    const char* nombre;
    QByteArray manifiesto;  // empty: none served
    QByteArray firma;       // empty: none served
    QString url;            // empty: the site's
    bool conClave;
    bool nueva;
    const char* versionEnLinea;
    // The status of the last request, so a missing signature gives 404 although the manifest was
    // served; 0 when nothing was requested.
    int codigo;
    bool pide;
  };
  // Changed on a copy, leaving the original for the other cases. The result is still a readable
  // manifest with a newer version, so only the signature gives it away.
  const QByteArray alterado = QByteArray(nuevo).replace("2.3.10.0", "2.3.11.0");
  // In each refused case the online version stays empty: a version from a manifest that was not
  // verified is not reported.
  const std::vector<Caso> casos = {
      {"una versión nueva firmada", nuevo, sitio.Firmar(nuevo), {}, true, true, "2.3.10.0", 200, true},
      {"sin firma", nuevo, {}, {}, true, false, "", 404, true},
      {"manifiesto alterado tras firmarlo", alterado, sitio.Firmar(nuevo), {}, true, false, "", 200, true},
      {"firmado por otra clave", nuevo, sitio.Firmar(nuevo, &otra), {}, true, false, "", 200, true},
      {"sin manifiesto", {}, {}, {}, true, false, "", 404, true},
      {"sin dirección", nuevo, sitio.Firmar(nuevo), QStringLiteral(" "), true, false, "", 0, false},
      {"sin clave", nuevo, sitio.Firmar(nuevo), {}, false, false, "", 0, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    sitio.OlvidarPedidos();
    // The cases share one site, so an empty field has to remove what the previous case served.
    if (c.manifiesto.isEmpty()) sitio.Quitar("update.ini");
    else sitio.Servir("update.ini", c.manifiesto);
    if (c.firma.isEmpty()) sitio.Quitar("update.ini.sig");
    else sitio.Servir("update.ini.sig", c.firma);
    TConfiguracionActualizador conf = sitio.Configuracion();
    // Tests for null, not for empty: the default {} keeps the site's address, while the blank text
    // of one case replaces it and counts as no address.
    if (!c.url.isNull()) conf.UrlOrigen = c.url;
    if (!c.conClave) conf.ClavePublica.clear();
    TActualizador a(conf);
    EXPECT_EQ(a.HayNuevaVersion(), c.nueva);
    EXPECT_EQ(a.VersionEnLinea(), QString::fromLatin1(c.versionEnLinea));
    EXPECT_EQ(a.UltimoCodigoHttp(), c.codigo);
    EXPECT_EQ(!sitio.Pedidos().empty(), c.pide);
    if (!c.nueva) {
      EXPECT_FALSE(a.DescargarNuevaVersion()) << "sin versión nueva verificada no se descarga";
    }
  }
}

TEST_F(Actualizador, UnaVersionIgualOMasViejaFirmadaEstaAlDiaYNoSeDescarga) {
  for (const char* version : {"2.3.9.0", "2.3.9", "2.3.8.99", "1"}) {
    SCOPED_TRACE(version);
    sitio.Publicar(QString::fromLatin1(version), sitio.PaqueteNuevo());
    sitio.OlvidarPedidos();
    TActualizador a(sitio.Configuracion());
    EXPECT_FALSE(a.HayNuevaVersion());
    // The signature is good, so the version is reported even though there is nothing to download.
    EXPECT_EQ(a.VersionEnLinea(), QString::fromLatin1(version));
    EXPECT_FALSE(a.DescargarNuevaVersion());
    EXPECT_FALSE(a.InstalarNuevaVersion());
    for (const std::string& p : sitio.Pedidos()) EXPECT_EQ(p.find(".zip"), std::string::npos) << p;
  }
  EXPECT_TRUE(ArchivosDescargados().isEmpty());
}

TEST_F(Actualizador, LaDescargaGuardaSoloElPaqueteDelManifiesto) {
  const QByteArray paquete = sitio.PaqueteNuevo();
  struct Caso {
    const char* nombre;
    QByteArray servido;  // empty: a 404
    bool ok;
    bool invalido;
    int codigo;
  };
  QByteArray alterado = paquete;
  // Flips one bit in the middle byte. The size stays the same, so a check of length would not
  // notice and only the hash does.
  alterado[alterado.size() / 2] = char(alterado[alterado.size() / 2] ^ 0x20);
  // The two failures are told apart: a missing package gives its 404 and is not called invalid,
  // while an altered one arrives with 200 and is.
  const Caso casos[] = {
      {"paquete ausente", {}, false, false, 404},
      {"paquete alterado", alterado, false, true, 200},
      {"paquete del manifiesto", paquete, true, false, 200},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Publishing comes first, because it signs a manifest with the good package's hash and serves
    // that package; only then is the served file taken away or replaced.
    sitio.Publicar(QStringLiteral("2.3.10.0"), paquete);
    if (c.servido.isEmpty()) sitio.Quitar("LINUXx64.zip");
    else sitio.Servir("LINUXx64.zip", c.servido);
    TActualizador a(sitio.Configuracion());
    ASSERT_TRUE(a.HayNuevaVersion());
    QSignalSpy progreso(&a, &TActualizador::ProgresoDescarga);
    EXPECT_EQ(a.DescargarNuevaVersion(), c.ok);
    EXPECT_EQ(a.PaqueteInvalido(), c.invalido);
    EXPECT_EQ(a.UltimoCodigoHttp(), c.codigo);
    if (c.ok) {
      EXPECT_EQ(ArchivosDescargados(), QStringList{QStringLiteral("LINUXx64.zip")});
      EXPECT_EQ(FirmaPrueba::LeerArchivo(a.ArchivoDescargado()), paquete);
      // Lets signals that were queued during the download arrive before the spy is read.
      QCoreApplication::processEvents();
      EXPECT_FALSE(progreso.isEmpty());
    } else {
      // A package that failed its check must not stay on disk, nor be named as downloaded.
      EXPECT_TRUE(ArchivosDescargados().isEmpty()) << ArchivosDescargados().join(',').toStdString();
      EXPECT_TRUE(a.ArchivoDescargado().isEmpty());
    }
  }
}

TEST_F(Actualizador, LaInstalacionReemplazaAgregaDejaLoNoListadoEIniciaElNuevo) {
  sitio.Publicar(QStringLiteral("2.3.10.0"), sitio.PaqueteNuevo());
  TActualizador a(sitio.Configuracion());
  ASSERT_TRUE(Descargar(a));
  ASSERT_TRUE(a.InstalarNuevaVersion());
  EXPECT_EQ(FirmaPrueba::LeerArchivo(sitio.Programa("datos.txt")), "datos nuevos");
  EXPECT_EQ(FirmaPrueba::LeerArchivo(sitio.Programa("recursos/nuevo.txt")), "agregado");
  // A file that the package does not list stays as it was.
  EXPECT_EQ(FirmaPrueba::LeerArchivo(sitio.Programa("intacto.txt")), "no listado");
  EXPECT_TRUE(QFileInfo(sitio.Ejecutable()).isExecutable());
  // The new script, started with no arguments.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Registro().isEmpty(); }, 20000));
  // One line from the new script, with zero arguments.
  EXPECT_EQ(Registro(), QStringList{QStringLiteral("nuevo 0:")});
  // Nothing left beside the program folder, nor the package in the data folder.
  EXPECT_EQ(sitio.JuntoAlPrograma(), QStringList{QStringLiteral("programa")});
  EXPECT_TRUE(ArchivosDescargados().isEmpty());
  // Installed once: a second installation has nothing to install.
  EXPECT_FALSE(a.InstalarNuevaVersion());
}

TEST_F(Actualizador, UnPaqueteQueNoSePuedeInstalarNoTocaNada) {
  // Taken once for all the cases, which works because none of them may change the folder.
  const auto antes = sitio.ContenidoPrograma();
  struct Caso {
    const char* nombre;
    std::vector<TSitioActualizacionPrueba::TEntrada> entradas;
    bool soloLectura;
    bool alterarTrasDescargar;
  };
  // In the first case the good datos.txt comes before the forbidden entry, so an installer that
  // wrote entries as it read them would already have changed the folder.
  const std::vector<Caso> casos = {
      {"una entrada \"../\"",
       {{QStringLiteral("datos.txt"), "datos nuevos"}, {QStringLiteral("../fuera.txt"), "fuera"}},
       false,
       false},
      {"una entrada absoluta", {{QStringLiteral("/tmp/mostrova-fuera.txt"), "fuera"}}, false, false},
      {"la carpeta del programa de solo lectura",
       {{QStringLiteral("datos.txt"), "datos nuevos"}, {QStringLiteral("mostrova"), "nuevo", true}},
       true,
       false},
      {"el paquete cambiado tras la descarga", {{QStringLiteral("datos.txt"), "datos nuevos"}}, false, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Each package is published with its own signed manifest, so check and download succeed and
    // the refusal has to come from the installation.
    sitio.Publicar(QStringLiteral("2.3.10.0"), sitio.Zip(c.entradas));
    TActualizador a(sitio.Configuracion());
    ASSERT_TRUE(Descargar(a));
    // Replaces the file after its hash was checked, so the installation must check it again.
    if (c.alterarTrasDescargar) TSitioActualizacionPrueba::EscribirArchivo(a.ArchivoDescargado(), "otra cosa");
    if (c.soloLectura) QFile::setPermissions(sitio.Programa(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(a.InstalarNuevaVersion());
    // Given back before the comparisons, so that the next case starts from a folder that can be
    // written.
    if (c.soloLectura) QFile::setPermissions(sitio.Programa(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(sitio.ContenidoPrograma(), antes);
    EXPECT_EQ(sitio.JuntoAlPrograma(), QStringList{QStringLiteral("programa")});
    EXPECT_FALSE(QFileInfo::exists(sitio.Ruta("fuera.txt")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/mostrova-fuera.txt")));
  }
  EXPECT_TRUE(Registro().isEmpty());
}

// First counts the moves of a whole installation, then repeats it once per move with that move
// failing, so each point of interruption is tried.
TEST_F(Actualizador, UnMovimientoQueFallaDejaCadaArchivoComoEstaba) {
  sitio.Publicar(QStringLiteral("2.3.10.0"), sitio.PaqueteNuevo());
  const auto antes = sitio.ContenidoPrograma();
  int movimientos = 0;
  {
    // The moves a whole installation makes, counted on a copy of the program folder's state.
    TActualizador a(sitio.Configuracion());
    ASSERT_TRUE(Descargar(a));
    // Far more moves than an installation makes, so the failure never comes and the counter still
    // runs.
    PruebasActualizador::ArmarFalloRenombre(1000);
    ASSERT_TRUE(a.InstalarNuevaVersion());
    movimientos = PruebasActualizador::RenombresDeLaUltimaInstalacion();
    // The script's line must be in the log before the folder it runs from is removed below, and
    // before the last check counts the lines.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Registro().isEmpty(); }, 20000));
  }
  // Two files replaced (each moved out, then in) and one added.
  EXPECT_EQ(movimientos, 5);
  for (int n = 1; n <= movimientos; ++n) {
    SCOPED_TRACE(n);
    // The program folder as it was, again.
    QDir(sitio.Programa()).removeRecursively();
    // Names ending in a slash are folders and hold no bytes to write. The last argument brings
    // back the execute permission, which only "mostrova" had.
    for (const auto& [ruta, bytes] : antes)
      if (!ruta.endsWith(QLatin1Char('/')))
        TSitioActualizacionPrueba::EscribirArchivo(sitio.Programa(ruta), bytes, ruta == QLatin1String("mostrova"));
    TActualizador a(sitio.Configuracion());
    ASSERT_TRUE(Descargar(a));
    PruebasActualizador::ArmarFalloRenombre(n);
    EXPECT_FALSE(a.InstalarNuevaVersion());
    // The count ends at the move that failed: with n = 3, two moves succeed, the third fails and
    // no later one is tried. Those made to undo the work are not counted.
    EXPECT_EQ(PruebasActualizador::RenombresDeLaUltimaInstalacion(), n);
    // Covers both kinds of damage: a replaced file must be back and an added one gone.
    EXPECT_EQ(sitio.ContenidoPrograma(), antes);
    EXPECT_EQ(sitio.JuntoAlPrograma(), QStringList{QStringLiteral("programa")});
  }
  // Only the unbroken installation started anything.
  EXPECT_EQ(Registro(), QStringList{QStringLiteral("nuevo 0:")});
}

TEST_F(Actualizador, LaRevisionSilenciosaAvisaSoloUnaVersionNuevaYNoDescarga) {
  sitio.Publicar(QStringLiteral("2.3.10.0"), sitio.PaqueteNuevo());
  for (const bool nueva : {true, false}) {
    SCOPED_TRACE(nueva);
    // The second pass publishes the version already installed, which must raise no notice.
    if (!nueva) sitio.Publicar(QStringLiteral("2.3.9.0"), sitio.PaqueteNuevo());
    sitio.OlvidarPedidos();
    int avisos = 0;
    TConfiguracionActualizador c = sitio.Configuracion();
    // Writes to a local of this pass; the updater is declared after it and is therefore destroyed
    // first.
    c.NuevaVersionDisponible = [&] { ++avisos; };
    TActualizador a(c);
    a.IniciarRevisionSilenciosa();
    // Starting only arms a timer: one shot, 60000 ms later. No check has been made yet.
    EXPECT_TRUE(a.tmrRevisionSilenciosa.isActive());
    EXPECT_EQ(a.tmrRevisionSilenciosa.interval(), 60000);
    EXPECT_TRUE(a.tmrRevisionSilenciosa.isSingleShot());
    // The spy is in place before the check starts, so the end signal cannot be missed.
    QSignalSpy fin(&a, &TActualizador::RevisionSilenciosaTerminada);
    // Called directly, to avoid waiting the minute. It returns while the check is still under way,
    // hence the wait on the signal.
    a.RevisionSilenciosa();
    EXPECT_TRUE(a.RevisionSilenciosaEnCurso());
    ASSERT_TRUE(fin.wait(20000));
    EXPECT_EQ(avisos, nueva ? 1 : 0);
    for (const std::string& p : sitio.Pedidos()) EXPECT_EQ(p.find(".zip"), std::string::npos) << p;
  }
  // Without a key there is no quiet check at all.
  TConfiguracionActualizador c = sitio.Configuracion();
  c.ClavePublica.clear();
  TActualizador sinClave(c);
  sinClave.IniciarRevisionSilenciosa();
  EXPECT_FALSE(sinClave.tmrRevisionSilenciosa.isActive());
}

}  // namespace
