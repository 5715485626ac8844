// The companion browser's download window against a real HTTP server on 127.0.0.1 that serves a
// package built and signed by the test (its own Ed25519 key pair, made with openssl), into a
// temporary program folder: a verified package is unpacked with its executable, everything else
// is refused with nothing unpacked and no package left, and Cancelar during a slow transfer stops
// it while the window's late calls are dropped.
#include "settings/ui/udescargarbrowser.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/espera_prueba.h"
#include "tests/support/firma_prueba.h"
#include "tests/support/servidor_http.h"

#include "data/globales_utilidades.h"
#include "kit/ThemeButton.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSet>
#include <atomic>
#include <map>
#include <mutex>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace {

// Chooses how the server sends the package: with its length, chunked without one, or as an
// endless-looking trickle. The mode applies to the package name alone, so its .sig is sent whole
// even while a slow package is being tested.
enum class TEntrega { ConLargo, SinLargo, Lenta };

// Kept as a QString so that ".sig" can be appended; archivos is keyed by std::string, hence the
// conversions where the two meet.
const QString kPaquete = QString::fromLatin1(kPaqueteNavegador);

// Fixture with one HTTP server per test. The tests publish files into archivos and the handler
// reads them on the server's threads, so archivos and agentes are shared under mutex, while
// entrega and trozosLentos are atomics. The order in a test is to publish, choose entrega, create
// the window, replace its Configuracion and then press Descargar.
class DescargarBrowser : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    // The server answers from archivos and not from disk: sitio holds just the scratch files used
    // to build and sign packages. programa starts without files, so listing it is enough to prove
    // that nothing was unpacked.
    for (const char* c : {"sitio", "programa", "claves"}) ASSERT_TRUE(QDir().mkpath(Ruta(c)));
    par = FirmaPrueba::TParClaves::Generar(Ruta("claves"), "fabricante");
    auto& s = servidor.Servidor();
    // The group captures what follows /paquetes/ and becomes the key looked up in archivos. The
    // handler holds this, so the server has to be stopped before the fixture goes away.
    s.Get(R"(/paquetes/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      // Held while the handler runs, since the test thread may be publishing or clearing files.
      // The content providers set below run after the handler returns, without this lock, so they
      // use a copied body or an atomic counter.
      std::lock_guard<std::mutex> l(mutex);
      agentes.insert(QString::fromStdString(req.get_header_value("User-Agent")));
      const auto archivo = archivos.find(req.matches[1].str());
      if (archivo == archivos.end()) {
        res.status = 404;
        res.set_content("no existe", "text/plain");
        return;
      }
      // A copy, because the chunked provider still reads these bytes after the lock is released,
      // when the map entry may have been replaced.
      const std::string cuerpo = archivo->second;
      const bool esPaquete = archivo->first == kPaquete.toStdString();
      const TEntrega modo = esPaquete ? entrega.load() : TEntrega::ConLargo;
      if (modo == TEntrega::ConLargo) {
        res.set_content(cuerpo, "application/zip");
      } else if (modo == TEntrega::SinLargo) {
        res.set_chunked_content_provider("application/zip", [cuerpo](size_t desde, httplib::DataSink& sink) {
          // desde counts the bytes already sent. A body of 10,000 bytes goes out as 4096, 4096 and
          // 1808; on the last call desde + n reaches the size and done() ends the response,
          // without which the provider would be called again.
          const size_t n = std::min<size_t>(4096, cuerpo.size() - desde);
          sink.write(cuerpo.data() + desde, n);
          if (desde + n >= cuerpo.size()) sink.done();
          return true;
        });
      } else {
        // A trickle far longer than any test: only a stop ends it.
        res.set_content_provider(50000000, "application/zip", [this](size_t, size_t, httplib::DataSink& sink) {
          // Ten bytes every 20 ms is about 500 bytes a second, so the announced 50,000,000 would
          // take some 100,000 seconds, more than 27 hours.
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          ++trozosLentos;
          // The result of write is passed on so that the provider ends once the client has closed
          // the connection; otherwise stopping the server would have to wait for the trickle.
          return sink.write("0123456789", 10);
        });
      }
    });
    servidor.Iniciar();
  }
  void TearDown() override {
    // Stopped before the base teardown, so that no request is being served while the fixture's
    // data is taken down.
    servidor.Detener();
    EntornoDatos::TearDown();
  }

  QString Ruta(const QString& nombre) const { return Carpeta() + "/" + nombre; }

  // A package as the maker builds it: the browser executable and a resource beside it.
  QByteArray Zip(const QList<QPair<QString, QByteArray>>& entradas) {
    const QString ruta = Ruta("sitio/armado.zip");
    // The path is reused by successive calls, so the archive of the call before is removed first.
    QFile::remove(ruta);
    {
      // The inner scope closes and destroys the archive object before the file is read back, so
      // the bytes returned include the zip's central directory.
      QuaZip z(ruta);
      EXPECT_TRUE(z.open(QuaZip::mdCreate));
      for (const auto& [nombre, datos] : entradas) {
        QuaZipNewInfo info(nombre);
        // The permissions travel inside the zip entry. The browser gets execute bits for owner,
        // group and others on purpose: the install test checks which of them remain on the
        // unpacked file.
        QFile::Permissions permisos = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        if (nombre == "mostrova-navegador") permisos |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        info.setPermissions(permisos);
        QuaZipFile f(&z);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly, info));
        f.write(datos);
        // An entry is closed before the next one is opened, as a zip is written one entry at a
        // time.
        f.close();
      }
      z.close();
    }
    return FirmaPrueba::LeerArchivo(ruta);
  }
  // A package that should install: an executable script and a resource in a subfolder, so that
  // unpacking has to keep the execute bit and create recursos as well. The padding comes after
  // exit 0 as a shell comment and does not change what the script does.
  QByteArray ZipBueno() {
    return Zip({{"mostrova-navegador", "#!/bin/sh\nexit 0\n" + QByteArray(100000, '#') + "\n"},
                {"recursos/pagina.html", "<html></html>"}});
  }
  // The key signs a file by its path, so the bytes are written out first. It is a parameter so
  // that a test can sign with a key other than the one given to the window.
  QByteArray Firmar(const QByteArray& zip, const FirmaPrueba::TParClaves& clave) {
    const QString ruta = Ruta("sitio/a-firmar.zip");
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(zip);
    f.close();
    return clave.Firmar(ruta);
  }
  void Publicar(const QString& nombre, const QByteArray& datos) {
    std::lock_guard<std::mutex> l(mutex);
    archivos[nombre.toStdString()] = datos.toStdString();
  }
  // Package and signature come from the same bytes here; the refusal cases call Publicar twice
  // instead, to make the two disagree.
  void PublicarFirmado(const QByteArray& zip) {
    Publicar(kPaquete, zip);
    Publicar(kPaquete + ".sig", Firmar(zip, par));
  }

  // Replaces the program's own settings with the test server, folders and public key, and must be
  // assigned before Descargar is pressed. The zip goes to the data folder, apart from programa, so
  // that a listing of programa shows unpacked files alone.
  TConfigDescargaNavegador Config() const {
    TConfigDescargaNavegador c;
    c.Url = servidor.Url("/paquetes");
    c.ArchivoZip = CarpetaDatos() + "mostrova_browser.zip";
    c.CarpetaDestino = Ruta("programa") + "/";
    c.ClavePublica = par.ClavePublica;
    c.AgenteUsuario = "MostrovaPrueba/1.0";
    return c;
  }

  // Presses Descargar and waits for the end, collecting every percentage text shown meanwhile.
  QStringList Descargar(TfrmDescargarBrowser& v) {
    v.show();
    // The trigger returns with the transfer still pending: the status already reads
    // "Descargando..." and the action is disabled, which rules out a second start.
    v.actGrabar->trigger();
    EXPECT_EQ(v.lblStatus->text(), "Descargando...");
    EXPECT_FALSE(v.actGrabar->isEnabled());
    QStringList vistos{v.lblPorcentaje->text()};
    // Success and failure both end the wait, since either one changes the status; the caller
    // checks which it was. Percentages are sampled at each poll and repeats dropped, so vistos may
    // skip values but starts with the text shown at the beginning.
    EXPECT_TRUE(EsperarQue(
        [&] {
          if (vistos.last() != v.lblPorcentaje->text()) vistos << v.lblPorcentaje->text();
          return v.lblStatus->text() != "Descargando...";
        },
        30000));
    return vistos;
  }

  // The files under a folder, by relative path.
  QStringList Archivos(const QString& carpeta) const { return FotoCarpeta(carpeta).keys(); }

  TServidorHttpPrueba servidor;
  // The maker's pair: its public half goes into Config() and PublicarFirmado signs with it.
  FirmaPrueba::TParClaves par;
  std::mutex mutex;
  std::map<std::string, std::string> archivos;
  QSet<QString> agentes;
  std::atomic<TEntrega> entrega{TEntrega::ConLargo};
  // Lets the cancel test know that slow chunks have really been sent before it cancels.
  std::atomic<int> trozosLentos{0};
};

TEST_F(DescargarBrowser, LaVentanaComoSeAbre) {
  UrlDescargaNavegador = "https://fabricante.example/navegador";
  TfrmDescargarBrowser v;
  // Cleared before Configuracion is looked at, which shows that the constructor took its own copy
  // of the setting. It also keeps the address from leaking into other tests.
  UrlDescargaNavegador.clear();
  EXPECT_EQ(v.windowTitle(), "Descargar Browser");
  EXPECT_EQ(v.lblStatus->text(), "Haga clic en el botón Descargar para comenzar la descarga.");
  EXPECT_EQ(v.lblPorcentaje->text(), "0%");
  EXPECT_EQ(v.actGrabar->text(), "Descargar");
  EXPECT_EQ(v.btnGrabar->text(), "Descargar");
  EXPECT_TRUE(v.actGrabar->shortcuts().contains(QKeySequence(Qt::Key_F10)));
  EXPECT_EQ(v.actCancelar->text(), "Cancelar");
  EXPECT_TRUE(v.actCancelar->shortcuts().contains(QKeySequence(Qt::Key_Escape)));
  EXPECT_FALSE(v.Descargado());
  // The program's own configuration: the setting, the data and program folders.
  EXPECT_EQ(v.Configuracion.Url, "https://fabricante.example/navegador");
  EXPECT_EQ(v.Configuracion.ArchivoZip, CarpetaDatos() + "mostrova_browser.zip");
  EXPECT_EQ(v.Configuracion.CarpetaDestino, CarpetaPrograma());
  // The base address may or may not end in a slash; both forms give a single slash before the file
  // name.
  EXPECT_EQ(UrlPaqueteNavegador("https://f.example/n"), "https://f.example/n/mostrova-navegador-linux-x86_64.zip");
  EXPECT_EQ(UrlFirmaPaqueteNavegador("https://f.example/n/"),
            "https://f.example/n/mostrova-navegador-linux-x86_64.zip.sig");
}

TEST_F(DescargarBrowser, ElPorcentajeTruncado) {
  struct Caso {
    qint64 total, recibido;
    const char* texto;
  };
  // A total of 0 or -1 stands for an unknown size and stays at 0%. Otherwise the value is cut, not
  // rounded: 2 of 3 is 66.6 and shows 66%, 199 of 200 is 99.5 and shows 99%, so 100% does not
  // appear early. The last case needs more than 32 bits.
  for (const Caso& c : {Caso{0, 0, "0%"}, Caso{-1, 5000, "0%"}, Caso{0, 123, "0%"}, Caso{3, 1, "33%"},
                        Caso{3, 2, "66%"}, Caso{200, 199, "99%"}, Caso{200, 200, "100%"},
                        Caso{5000000000LL, 4999999999LL, "99%"}})
    EXPECT_EQ(TextoPorcentajeDescarga(c.total, c.recibido), c.texto) << c.total << " " << c.recibido;
}

TEST_F(DescargarBrowser, UnPaqueteFirmadoSeInstalaConSuEjecutable) {
  for (TEntrega modo : {TEntrega::ConLargo, TEntrega::SinLargo}) {
    SCOPED_TRACE(modo == TEntrega::ConLargo ? "con largo" : "sin largo");
    // Without this the second round could pass on the files installed by the first. The folder
    // itself is gone too, so the install has to create it.
    QDir(Ruta("programa")).removeRecursively();
    const QByteArray zip = ZipBueno();
    PublicarFirmado(zip);
    entrega = modo;
    TfrmDescargarBrowser v;
    v.Configuracion = Config();
    const QStringList vistos = Descargar(v);
    EXPECT_EQ(v.lblStatus->text(), "Se ha descargado correctamente.");
    EXPECT_TRUE(v.Descargado());
    EXPECT_EQ(v.actGrabar->text(), "Salir");
    EXPECT_EQ(v.btnGrabar->text(), "Salir");
    EXPECT_TRUE(v.actGrabar->isEnabled());
    if (modo == TEntrega::ConLargo) {
      EXPECT_EQ(v.lblPorcentaje->text(), "100%");
      // The bar counts bytes, not percent: its maximum is the announced length, here the size of
      // the zip.
      EXPECT_EQ(v.pbStatus->maximum(), zip.size());
      EXPECT_EQ(v.pbStatus->value(), zip.size());
    } else {
      // Without a length the percentage stays at 0 until the end.
      EXPECT_EQ(vistos, QStringList{"0%"});
    }
    const QString navegador = Ruta("programa/mostrova-navegador");
    EXPECT_TRUE(QFileInfo(navegador).isExecutable());
    // Zip stored these three bits on the executable, and none may survive the install, while the
    // owner's execute bit checked above must.
    EXPECT_EQ(QFileInfo(navegador).permissions() & (QFile::ReadOther | QFile::ExeOther | QFile::ExeGroup),
              QFile::Permissions());
    EXPECT_TRUE(QFileInfo::exists(Ruta("programa/recursos/pagina.html")));
    // The verified package is kept; no temporary file is left beside it.
    EXPECT_EQ(FirmaPrueba::LeerArchivo(CarpetaDatos() + "mostrova_browser.zip"), zip);
    EXPECT_TRUE(QDir(CarpetaDatos()).entryList({"mostrova_browser.zip.*"}, QDir::Files).isEmpty());
    {
      std::lock_guard<std::mutex> l(mutex);
      // A single entry means that the package and signature requests both carried the configured
      // agent.
      EXPECT_EQ(agentes, QSet<QString>{"MostrovaPrueba/1.0"});
    }
    // "Salir" closes with OK.
    v.actGrabar->trigger();
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(v.result(), mrOk);
  }
  // The browser launcher finds the restored browser in the program folder.
  EstablecerCarpetaNavegador(Ruta("programa"));
  bool existe = false;
  QString ruta;
  RutaNavegadorPropio(existe, ruta);
  // The folder is a global setting, so it is put back before the checks; later tests would
  // otherwise look for the browser in a temporary folder.
  EstablecerCarpetaNavegador(QString());
  EXPECT_TRUE(existe);
  EXPECT_EQ(QFileInfo(ruta).canonicalFilePath(), QFileInfo(Ruta("programa/mostrova-navegador")).canonicalFilePath());
}

TEST_F(DescargarBrowser, TodoPaqueteNoVerificadoSeRechazaSinDescomprimirNada) {
  const auto otro = FirmaPrueba::TParClaves::Generar(Ruta("claves"), "otro");
  const QByteArray bueno = ZipBueno();
  QByteArray alterado = bueno;
  // XOR with a nonzero value always changes the byte but keeps the length, so a size check could
  // not tell this package from the good one.
  alterado[alterado.size() / 2] = char(alterado[alterado.size() / 2] ^ 0x55);
  // This one is published with a correct signature, so the refusal has to come from unpacking:
  // "../fuera.txt" would land beside programa. The valid entry before it must not be left behind
  // either.
  const QByteArray conSalida = Zip({{"mostrova-navegador", "#!/bin/sh\n"}, {"../fuera.txt", "fuera"}});

  // preparar starts from an empty site and so states everything the server holds. configurar may
  // be empty, meaning that Config() is used as it is, and causa is a fragment expected in the log.
  struct Caso {
    const char* nombre;
    std::function<void()> preparar;  // what the site holds
    std::function<void(TConfigDescargaNavegador&)> configurar;
    const char* causa;               // in the logged line
  };
  const Caso casos[] = {
      {"paquete alterado",
       [&] {
         Publicar(kPaquete, alterado);
         Publicar(kPaquete + ".sig", Firmar(bueno, par));
       },
       {}, "no corresponde"},
      {"firma de otra clave",
       [&] {
         Publicar(kPaquete, bueno);
         Publicar(kPaquete + ".sig", Firmar(bueno, otro));
       },
       {}, "no corresponde"},
      {"sin firma", [&] { Publicar(kPaquete, bueno); }, {}, "404"},
      {"firma vacía",
       [&] {
         Publicar(kPaquete, bueno);
         Publicar(kPaquete + ".sig", {});
       },
       {}, "0 bytes"},
      {"programa sin clave", [&] { PublicarFirmado(bueno); },
       [](TConfigDescargaNavegador& c) { c.ClavePublica.clear(); }, "no tiene clave"},
      {"paquete ausente", [] {}, {}, "404"},
      {"dirección vacía", [&] { PublicarFirmado(bueno); }, [](TConfigDescargaNavegador& c) { c.Url = "  "; },
       "UrlDescargaNavegador"},
      {"entrada que sale de la carpeta", [&] { PublicarFirmado(conSalida); }, {}, "no se pudo descomprimir"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    {
      std::lock_guard<std::mutex> l(mutex);
      // Without clearing, "sin firma" would find the .sig published by the case before it.
      archivos.clear();
    }
    c.preparar();
    // Emptied so that a cause logged by an earlier case, such as the 404 that two cases share,
    // cannot satisfy this one.
    m_canal[0]->Limpiar();
    TfrmDescargarBrowser v;
    v.Configuracion = Config();
    // Applied after Config(), which would overwrite the change; calling an empty std::function
    // would throw.
    if (c.configurar) c.configurar(v.Configuracion);
    Descargar(v);
    EXPECT_EQ(v.lblStatus->text(), "Error al descargar");
    EXPECT_FALSE(v.Descargado());
    EXPECT_FALSE(v.actGrabar->isEnabled());  // the operator leaves with Cancelar
    EXPECT_EQ(v.actGrabar->text(), "Descargar");
    EXPECT_EQ(v.pbStatus->value(), 0);
    EXPECT_TRUE(Archivos(Ruta("programa")).isEmpty()) << Archivos(Ruta("programa")).join(", ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(Ruta("fuera.txt")));
    EXPECT_FALSE(QFileInfo::exists(CarpetaDatos() + "mostrova_browser.zip"));
    // Wider than the check above: the pattern also matches temporary names that continue after
    // .zip.
    EXPECT_TRUE(QDir(CarpetaDatos()).entryList({"mostrova_browser.zip*"}, QDir::Files).isEmpty());
    EXPECT_TRUE(m_canal[0]->Contiene("TfrmDescargarBrowserThread ERROR: ")) << m_canal[0]->Textos().join("\n").toStdString();
    EXPECT_TRUE(m_canal[0]->Contiene(QString::fromUtf8(c.causa))) << m_canal[0]->Textos().join("\n").toStdString();
    v.actCancelar->trigger();
    EXPECT_EQ(v.result(), mrCancel);
  }
}

TEST_F(DescargarBrowser, CancelarDetieneUnaDescargaLentaYSusLlamadasTardiasSeDescartan) {
  // The window kept after closing sees the stop's sizes; a freed one receives nothing.
  for (bool liberar : {false, true}) {
    SCOPED_TRACE(liberar ? "ventana liberada" : "ventana cerrada");
    PublicarFirmado(ZipBueno());
    entrega = TEntrega::Lenta;
    // Reset for the second round, whose wait for flowing data would otherwise count the first
    // round's chunks.
    trozosLentos = 0;
    // On the heap because one round deletes the window while its thread may still be running.
    auto* v = new TfrmDescargarBrowser;
    v->Configuracion = Config();
    v->show();
    v->actGrabar->trigger();
    // A QPointer turns null when the thread object is destroyed, which is how the wait further
    // down sees that the thread freed itself.
    QPointer<TfrmDescargarBrowserThread> hilo = v->Hilo();
    ASSERT_TRUE(hilo);
    EXPECT_EQ(hilo->stackSize(), 4u * 1024 * 1024);
    // Data is flowing and the window follows it.
    ASSERT_TRUE(EsperarQue([&] { return trozosLentos > 5 && v->pbStatus->value() > 0; }, 30000));
    EXPECT_EQ(v->pbStatus->maximum(), 50000000);
    v->actCancelar->trigger();
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(v->result(), mrCancel);
    QPointer<TfrmDescargarBrowser> guardia = v;
    if (liberar) delete v;
    // The thread ends (the trickle would last for hours) and frees itself; its late calls find
    // no window.
    ASSERT_TRUE(EsperarQue(
        [&] {
          // Plain event processing outside a running event loop does not carry out deleteLater, so
          // pending deletions are delivered by hand; without this hilo could stay set until the
          // timeout.
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          return hilo.isNull();
        },
        30000));
    EXPECT_TRUE(Archivos(Ruta("programa")).isEmpty());
    EXPECT_TRUE(QDir(CarpetaDatos()).entryList({"mostrova_browser.zip*"}, QDir::Files).isEmpty());
    if (!liberar) {
      ASSERT_TRUE(guardia);
      // The 100% does not mean success: it comes from the sizes reported on stopping. The status
      // and Descargado() tell the outcome.
      EXPECT_EQ(v->lblPorcentaje->text(), "100%");
      EXPECT_EQ(v->lblStatus->text(), "Error al descargar");
      EXPECT_FALSE(v->Descargado());
      delete v;
    }
    EXPECT_TRUE(m_canal[0]->Contiene("fue cancelada"));
  }
}

TEST_F(DescargarBrowser, Captura) {
  PublicarFirmado(ZipBueno());
  TfrmDescargarBrowser v;
  v.Configuracion = Config();
  Descargar(v);
  // Asserted, so that a failed download does not end up as the saved picture.
  ASSERT_TRUE(v.Descargado());
  EXPECT_TRUE(GuardarCaptura(v, "descargarbrowser"));
}

}  // namespace
