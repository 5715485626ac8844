// The settings store on a real data folder: first start, recovery from the backups, the
// rotation of the numbered backups, failed saves and the sections of the file.
#include "settings/uarchivoconfiguracion.h"
#include "platform/httpcliente.h"
#include "tests/support/entorno.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <map>
#include <type_traits>
#include <variant>

namespace {

// --- Fixture --------------------------------------------------------------------------------------

QByteArray LeerArchivo(const QString& archivo) {
  QFile f(archivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void EscribirArchivo(const QString& archivo, const QByteArray& texto) {
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(texto);
}

QString Principal() { return ArchivoConfiguracionPrincipal(); }

// A document of the test account holding one key.
QByteArray Seccion(const char* clave, const char* valor) {
  return QByteArray("{\"prueba\": {\"") + clave + "\": \"" + valor + "\"}}";
}

// Parsed strictly: no comments, no byte-order mark, nothing after the object.
TJsonDocumento LeerJSONEstricto(const QString& archivo) {
  TJsonDocumento doc;
  const QByteArray texto = LeerArchivo(archivo);
  EXPECT_FALSE(JsonTieneBOM(texto));
  QString error;
  EXPECT_TRUE(JsonParsear(texto, doc, &error)) << archivo.toStdString() << ": " << error.toStdString();
  return doc;
}

// The text of a key ("" when missing).
QString Valor(const TJsonDocumento& doc, const QString& seccion, const QString& clave) {
  const TJsonValor* s = JsonMiembro(doc, seccion);
  return s ? JsonTexto(*s, clave) : QString();
}

// The file must parse with an outside JSON tool too.
void ComprobarJSONConHerramienta(const QString& archivo) {
  QProcess p;
  p.start(QStringLiteral("python3"), {QStringLiteral("-m"), QStringLiteral("json.tool"), archivo});
  ASSERT_TRUE(p.waitForFinished(20000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

class EntornoConfiguracion : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    EstablecerClaveCifradoTextos(QStringLiteral("frase-de-las-pruebas"));
  }
  void TearDown() override {
    InstalarGanchosArchivoConfiguracion({});
    InstalarGanchoImpresorasSistema({});
    InstalarSeccionConfigLocal({});
    TArchivoConfiguracion::EstablecerAlteracionDePrueba({});
    TJSONConfig::EstablecerFalloDePrueba({});
    EstablecerClaveCifradoTextos(QString());
    THttpCliente::EstablecerArchivoCA(QString());
    EntornoDatos::TearDown();
  }
  void Cargar() {
    TArchivoConfiguracion a;
    a.CargarConfig();
  }
  bool Guardar() {
    TArchivoConfiguracion a;
    return a.GuardarConfig();
  }
};

class ArchivoConfiguracionAlmacen : public EntornoConfiguracion {};

TEST_F(ArchivoConfiguracionAlmacen, PrimerInicioConSiEscribeLasDosClavesYElRespaldo) {
  int preguntas = 0;
  TSolicitudMensaje pregunta;
  InstalarGanchoMensaje([&](const TSolicitudMensaje& s) {
    ++preguntas;
    pregunta = s;
    return TBoton::Si;
  });
  PermitirCobrarTicket = false;
  Cargar();
  EXPECT_EQ(preguntas, 1);
  EXPECT_EQ(pregunta.Titulo, "Error");
  EXPECT_EQ(pregunta.Botones, TJuegoBotones::SiNo);
  EXPECT_TRUE(pregunta.Texto.startsWith("No se pueden cargar las preferencias.\n¿Creamos un archivo nuevo"));

  const TJsonDocumento doc = LeerJSONEstricto(Principal());
  ASSERT_TRUE(doc.IsObject());
  ASSERT_EQ(doc.MemberCount(), 1u);
  const TJsonValor* seccion = JsonMiembro(doc, "prueba");
  ASSERT_NE(seccion, nullptr);
  EXPECT_EQ(seccion->MemberCount(), 2u);
  EXPECT_EQ(JsonTexto(*seccion, "PermitirCobrarTicket"), "T");
  EXPECT_EQ(JsonTexto(*seccion, "PermitirCerrarMesa"), "T");
  EXPECT_EQ(LeerArchivo(ArchivoConfiguracionRespaldoSimple()), LeerArchivo(Principal()));
  EXPECT_TRUE(PermitirCobrarTicket);
  EXPECT_EQ(SeccionConfigLocal(), "prueba");
}

TEST_F(ArchivoConfiguracionAlmacen, PrimerInicioConNoPreguntaDosVecesYNoEscribeNada) {
  QStringList textos;
  InstalarGanchoMensaje([&](const TSolicitudMensaje& s) {
    textos << s.Texto;
    return TBoton::No;
  });
  Zoom = 130;
  Cargar();
  ASSERT_EQ(textos.size(), 2);
  EXPECT_TRUE(textos[1].startsWith("No se pueden cargar las preferencias: No se pudo cargar ni restaurar la configuración\n"));
  EXPECT_FALSE(QFileInfo::exists(Principal()));
  EXPECT_FALSE(QFileInfo::exists(ArchivoConfiguracionRespaldoSimple()));
  EXPECT_EQ(Zoom, 130);  // the settings as they stood
}

// A damaged live file is never loaded: the simple backup comes first, then the numbered copies
// from the newest, skipping damaged ones.
TEST_F(ArchivoConfiguracionAlmacen, RecuperaDeLosRespaldosEnOrden) {
  struct Caso {
    const char* nombre;
    QByteArray principal, simple, copia1, copia2, copia3;
    int zoomEsperado;
    const char* registro;
  };
  const QByteArray roto = "{\"prueba\": {\"Zoom\": \"1";
  const Caso casos[] = {
      {"texto roto, respaldo simple", roto, Seccion("Zoom", "120"), Seccion("Zoom", "131"), {}, {}, 120,
       "Configuration restored from simple backup"},
      {"arreglo, sin respaldo simple", "[1, 2]", {}, Seccion("Zoom", "131"), Seccion("Zoom", "132"), {}, 131,
       "Configuration restored from backup #1"},
      {"simple y copia 1 rotos", roto, "[]", roto, Seccion("Zoom", "132"), Seccion("Zoom", "133"), 132,
       "Configuration restored from backup #2"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    for (const QString& f : {Principal(), ArchivoConfiguracionRespaldoSimple(), ArchivoConfiguracionCopia(1),
                             ArchivoConfiguracionCopia(2), ArchivoConfiguracionCopia(3)})
      QFile::remove(f);
    EscribirArchivo(Principal(), c.principal);
    if (!c.simple.isEmpty()) EscribirArchivo(ArchivoConfiguracionRespaldoSimple(), c.simple);
    if (!c.copia1.isEmpty()) EscribirArchivo(ArchivoConfiguracionCopia(1), c.copia1);
    if (!c.copia2.isEmpty()) EscribirArchivo(ArchivoConfiguracionCopia(2), c.copia2);
    if (!c.copia3.isEmpty()) EscribirArchivo(ArchivoConfiguracionCopia(3), c.copia3);
    m_canal[0]->Limpiar();
    int preguntas = 0;
    InstalarGanchoMensaje([&](const TSolicitudMensaje&) { return ++preguntas, TBoton::No; });
    Cargar();
    EXPECT_EQ(preguntas, 0);
    EXPECT_EQ(Zoom, c.zoomEsperado);
    EXPECT_TRUE(m_canal[0]->Contiene(c.registro));
    EXPECT_TRUE(EsArchivoJSONValido(Principal()));
    // The file that loaded is now the simple backup.
    EXPECT_EQ(LeerArchivo(ArchivoConfiguracionRespaldoSimple()), LeerArchivo(Principal()));
  }
}

TEST_F(ArchivoConfiguracionAlmacen, SeisGuardadosRotanLasCopiasNumeradas) {
  for (int i = 1; i <= 6; ++i) {
    Zoom = 100 + i;
    ASSERT_TRUE(Guardar());
    ComprobarJSONConHerramienta(Principal());
  }
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    const TJsonDocumento copia = LeerJSONEstricto(ArchivoConfiguracionCopia(n));
    EXPECT_EQ(Valor(copia, "prueba", "Zoom"), QString::number(107 - n));
  }
  EXPECT_FALSE(QFileInfo::exists(CarpetaDatos() + "config.back6"));
  EXPECT_EQ(LeerArchivo(ArchivoConfiguracionCopia(1)), LeerArchivo(Principal()));
  EXPECT_FALSE(QFileInfo::exists(CarpetaDatos() + "config.temp.json"));
  EXPECT_FALSE(QFileInfo::exists(CarpetaDatos() + "config.backup.json"));
  // Saving changes no simple backup: only a load does.
  EXPECT_FALSE(QFileInfo::exists(ArchivoConfiguracionRespaldoSimple()));
}

TEST_F(ArchivoConfiguracionAlmacen, TemporalInvalidoDejaElArchivoVivo) {
  Zoom = 111;
  ASSERT_TRUE(Guardar());
  // A numbered copy older than the live file must not replace it either.
  EscribirArchivo(ArchivoConfiguracionCopia(1), Seccion("Zoom", "99"));
  const QByteArray vivo = LeerArchivo(Principal());
  TArchivoConfiguracion::EstablecerAlteracionDePrueba(
      [](const QString& temporal) { EscribirArchivo(temporal, "{\"prueba\": {\"Zoom\": \"222\""); });
  Zoom = 222;
  EXPECT_FALSE(Guardar());
  TArchivoConfiguracion::EstablecerAlteracionDePrueba({});
  EXPECT_EQ(LeerArchivo(Principal()), vivo);
  EXPECT_TRUE(m_canal[0]->Contiene("Invalid JSON detected in temporary file"));
  EXPECT_FALSE(QFileInfo::exists(CarpetaDatos() + "config.temp.json"));
  EXPECT_FALSE(QFileInfo::exists(CarpetaDatos() + "config.backup.json"));
}

// Every write of the file failing (a full disk): the previous file comes back and loads again.
TEST_F(ArchivoConfiguracionAlmacen, EscrituraFallidaRestauraElArchivoAnterior) {
  Zoom = 111;
  ASSERT_TRUE(Guardar());
  const QByteArray vivo = LeerArchivo(Principal());
  TJSONConfig::EstablecerFalloDePrueba([](const QString& paso) { return paso == "escribir"; });
  Zoom = 222;
  const bool resultado = Guardar();
  TJSONConfig::EstablecerFalloDePrueba({});
  EXPECT_TRUE(resultado);  // restored and loaded again
  EXPECT_EQ(LeerArchivo(Principal()), vivo);
  EXPECT_EQ(Zoom, 111);
  EXPECT_TRUE(m_canal[0]->Contiene("Error saving config (attempt 3)"));
  EXPECT_TRUE(m_canal[0]->Contiene("Restored from temporary backup"));
  EXPECT_TRUE(m_canal[0]->Contiene("Successfully loaded restored configuration"));
  EXPECT_FALSE(QFileInfo::exists(CarpetaDatos() + "config.temp.json"));
}

TEST_F(ArchivoConfiguracionAlmacen, GuardarConservaOtrasSeccionesYEscribeSeccionYLocal) {
  struct Caso {
    const char* realm;
    QStringList seccionesEscritas;
  };
  const Caso casos[] = {{"Prueba", {"prueba", "local"}}, {"", {"local"}}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.realm);
    EscribirArchivo(Principal(),
                    "{\"otra\": {\"Zoom\": \"77\", \"Propia\": \"x\"},"
                    " \"prueba\": {\"KeyboardWidth\": 812, \"TamanoTeclado\": \"grande\"}}");
    QFile::remove(ArchivoConfiguracionCopia(1));
    RealmLogin = QString::fromLatin1(c.realm);
    Zoom = 125;
    ASSERT_TRUE(Guardar());
    const TJsonDocumento doc = LeerJSONEstricto(Principal());
    EXPECT_EQ(Valor(doc, "otra", "Zoom"), "77");
    EXPECT_EQ(Valor(doc, "otra", "Propia"), "x");
    EXPECT_EQ(Valor(doc, "prueba", "TamanoTeclado"), "grande");
    EXPECT_EQ(Valor(doc, "prueba", "KeyboardWidth"), "812");  // read only: kept as it was
    for (const QString& s : c.seccionesEscritas) EXPECT_EQ(Valor(doc, s, "Zoom"), "125") << s.toStdString();
    if (c.seccionesEscritas.size() == 2) {
      // The account's section and "local" hold the same values, but for the installation values,
      // which only "local" holds while the account names none of its own.
      QStringList instalacion;
      for (const auto& k : CatalogoClaves())
        if (k.Marcas & kClaveInstalacion) instalacion << k.Nombre;
      ASSERT_TRUE(instalacion.contains("UrlApiNube"));
      const TJsonValor& local = *JsonMiembro(doc, "local");
      const TJsonValor& prueba = *JsonMiembro(doc, "prueba");
      EXPECT_GT(local.MemberCount(), 200u);
      for (auto m = local.MemberBegin(); m != local.MemberEnd(); ++m) {
        if (instalacion.contains(QString::fromUtf8(m->name.GetString())))
          EXPECT_EQ(JsonMiembro(prueba, m->name.GetString()), nullptr) << m->name.GetString();
        else
          EXPECT_EQ(JsonTexto(prueba, m->name.GetString()), JsonValorComoTexto(m->value)) << m->name.GetString();
      }
    } else {
      EXPECT_EQ(Valor(doc, "prueba", "Zoom"), "");
    }
    EXPECT_EQ(JsonMiembro(doc, "Prueba"), nullptr);
    ComprobarJSONConHerramienta(Principal());
  }
}

TEST_F(ArchivoConfiguracionAlmacen, UnaCuentaNoLeeDeLocal) {
  EscribirArchivo(Principal(), "{\"local\": {\"Zoom\": \"150\", \"UsarSonidos\": \"F\"}, \"prueba\": {}}");
  Zoom = 1;
  Cargar();
  EXPECT_EQ(Zoom, 100);
  EXPECT_TRUE(UsarSonidos);
  RealmLogin.clear();
  Cargar();
  EXPECT_EQ(Zoom, 150);
  EXPECT_FALSE(UsarSonidos);
}

// The address of an outside service belongs to the installation: a fresh installation's set-up
// puts it in "local", every account without an address of its own reads it from there, and a
// save keeps it there, so re-pointing "local" reaches those accounts. An account that names its
// own address keeps it.
TEST_F(ArchivoConfiguracionAlmacen, DireccionesDeServiciosSonDeLaInstalacion) {
  struct Caso {
    const char* nombre;
    QByteArray cuenta;      // members of the account's section
    const char* leida;      // UrlApiNube after the first load
    const char* trasRepuntar;  // after "local" is pointed elsewhere and the file loaded again
  };
  const Caso casos[] = {
      {"sin direccion propia", "", "http://127.0.0.1:1/api/", "http://127.0.0.1:2/api/"},
      {"con direccion propia", "\"UrlApiNube\": \"http://127.0.0.1:9/api/\"", "http://127.0.0.1:9/api/",
       "http://127.0.0.1:9/api/"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EscribirArchivo(Principal(), "{\"local\": {\"UrlApiNube\": \"http://127.0.0.1:1/api/\", \"Zoom\": \"150\"},"
                                 " \"prueba\": {" + c.cuenta + "}}");
    for (int i = 1; i <= 5; ++i) QFile::remove(ArchivoConfiguracionCopia(i));
    QFile::remove(ArchivoConfiguracionRespaldoSimple());
    UrlApiNube.clear();
    Cargar();
    EXPECT_EQ(UrlApiNube, c.leida);
    EXPECT_EQ(Zoom, 100);  // an ordinary key is still the account's alone
    ASSERT_TRUE(Guardar());
    TJsonDocumento doc = LeerJSONEstricto(Principal());
    EXPECT_EQ(Valor(doc, "local", "UrlApiNube"), c.leida);
    EXPECT_EQ(JsonMiembro(*JsonMiembro(doc, "prueba"), "UrlApiNube") != nullptr, !c.cuenta.isEmpty());

    // What the stand-in's --apuntar-config does on the next `make run`: "local" only.
    QByteArray texto = LeerArchivo(Principal());
    texto.replace("http://127.0.0.1:1/api/", "http://127.0.0.1:2/api/");
    EscribirArchivo(Principal(), texto);
    UrlApiNube.clear();
    Cargar();
    EXPECT_EQ(UrlApiNube, c.trasRepuntar);
  }
}

// LAN discovery: a number of the installation (its port) is read from "local" by an account that
// names none and saved there, as the addresses are (the broadcast's, the servers' own); an
// account's own value wins.
TEST_F(ArchivoConfiguracionAlmacen, PuertoDeDescubrimientoEsDeLaInstalacion) {
  const struct {
    const char* nombre;
    QByteArray cuenta;
    int leido;
  } casos[] = {{"sin puerto propio", "", 8123}, {"con puerto propio", "\"PuertoDescubrimientoLAN\": \"8200\"", 8200}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EscribirArchivo(Principal(), "{\"local\": {\"PuertoDescubrimientoLAN\": \"8123\", "
                                 "\"DireccionDescubrimientoLAN\": \"192.168.7.255\", \"DireccionServidorLAN\": \"127.0.0.2\"}, "
                                 "\"prueba\": {" + c.cuenta + "}}");
    for (int i = 1; i <= 5; ++i) QFile::remove(ArchivoConfiguracionCopia(i));
    QFile::remove(ArchivoConfiguracionRespaldoSimple());
    PuertoDescubrimientoLAN = 0;
    Cargar();
    EXPECT_EQ(PuertoDescubrimientoLAN, c.leido);
    EXPECT_EQ(DireccionDescubrimientoLAN, QStringLiteral("192.168.7.255"));
    EXPECT_EQ(DireccionServidorLAN, QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(Guardar());
    const TJsonDocumento doc = LeerJSONEstricto(Principal());
    EXPECT_EQ(Valor(doc, "local", "PuertoDescubrimientoLAN"), QString::number(c.leido));
    EXPECT_EQ(Valor(doc, "local", "DireccionServidorLAN"), QStringLiteral("127.0.0.2"));
    EXPECT_EQ(JsonMiembro(*JsonMiembro(doc, "prueba"), "PuertoDescubrimientoLAN") != nullptr, !c.cuenta.isEmpty());
  }
}

// Three settings were once stored under a second name each. A file holding only the older name
// (in the account's section or in "local") is read into the setting; where both names are there
// the setting's own wins; a save writes the own name only (the older one keeps its old text, and
// the own name wins from then on).
TEST_F(ArchivoConfiguracionAlmacen, NombresAnterioresDeTresAjustesSeLeenYNoSeEscriben) {
  struct Ajuste {
    const char* nombre;
    const char* anterior;
    QString* variable;
  };
  const Ajuste ajustes[] = {{"ServidorHoraInternet", "ServidorHoraPublico", &ServidorHoraInternet},
                            {"ServidorFavicon", "ServidorFavicons", &ServidorFavicon},
                            {"UrlActualizaciones", "UrlDescargaActualizacion", &UrlActualizaciones}};
  struct TGuardados {
    QString hora = ServidorHoraInternet, favicon = ServidorFavicon, actualizaciones = UrlActualizaciones;
    ~TGuardados() {
      ServidorHoraInternet = hora;
      ServidorFavicon = favicon;
      UrlActualizaciones = actualizaciones;
    }
  } guardados;
  struct Caso {
    const char* nombre;
    const char* seccion;      // where the keys are written
    bool conNombrePropio;     // the own name is there too
    const char* leido;
  };
  const Caso casos[] = {{"solo el anterior, en la cuenta", "prueba", false, "http://127.0.0.1:7/anterior"},
                        {"solo el anterior, en local", "local", false, "http://127.0.0.1:7/anterior"},
                        {"los dos", "prueba", true, "http://127.0.0.1:8/propio"},
                        {"los dos, en local", "local", true, "http://127.0.0.1:8/propio"}};
  for (const Ajuste& a : ajustes) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(a.nombre) + " / " + c.nombre);
      QByteArray miembros = QByteArray("\"") + a.anterior + "\": \"http://127.0.0.1:7/anterior\"";
      if (c.conNombrePropio) miembros = QByteArray("\"") + a.nombre + "\": \"http://127.0.0.1:8/propio\", " + miembros;
      const QByteArray texto = QByteArray(c.seccion) == "local"
                                   ? "{\"local\": {" + miembros + "}, \"prueba\": {}}"
                                   : "{\"prueba\": {" + miembros + "}}";
      EscribirArchivo(Principal(), texto);
      for (int i = 1; i <= 5; ++i) QFile::remove(ArchivoConfiguracionCopia(i));
      QFile::remove(ArchivoConfiguracionRespaldoSimple());
      *a.variable = QStringLiteral("sin leer");
      Cargar();
      EXPECT_EQ(*a.variable, QString::fromLatin1(c.leido));
      // A change saved goes under the own name; the older name keeps its old text, untouched.
      *a.variable = QStringLiteral("http://127.0.0.1:9/nuevo");
      ASSERT_TRUE(Guardar());
      const TJsonDocumento doc = LeerJSONEstricto(Principal());
      const QString seccionGuardada =
          QLatin1String(JsonMiembro(*JsonMiembro(doc, "prueba"), a.nombre) ? "prueba" : "local");
      EXPECT_EQ(Valor(doc, seccionGuardada, a.nombre), QStringLiteral("http://127.0.0.1:9/nuevo"));
      EXPECT_EQ(Valor(doc, QString::fromLatin1(c.seccion), a.anterior), QStringLiteral("http://127.0.0.1:7/anterior"));
      for (const char* seccion : {"prueba", "local"}) {
        if (QLatin1String(seccion) != QLatin1String(c.seccion)) {
          EXPECT_EQ(JsonMiembro(*JsonMiembro(doc, seccion), a.anterior), nullptr) << seccion;
        }
      }
      // Read back from what was saved: the own name wins over the older one.
      *a.variable = QStringLiteral("sin leer");
      Cargar();
      EXPECT_EQ(*a.variable, QStringLiteral("http://127.0.0.1:9/nuevo"));
    }
  }
}

// --- The keys -------------------------------------------------------------------------------------

class ArchivoConfiguracionClaves : public EntornoConfiguracion {
protected:
  // Loads a file whose account section holds the given members (JSON text inside the braces).
  void CargarSeccion(const QByteArray& miembros) {
    EscribirArchivo(Principal(), "{\"prueba\": {" + miembros + "}}");
    Cargar();
  }
  TJsonDocumento GuardarYLeer() {
    EXPECT_TRUE(Guardar());
    ComprobarJSONConHerramienta(Principal());
    return LeerJSONEstricto(Principal());
  }
};

TEST_F(ArchivoConfiguracionClaves, FormasDeLosValoresAlLeer) {
  CargarSeccion(
      "\"PermitirCobrarTicket\": \"t\", \"UsarSonidos\": \"T\", \"KeyboardWidth\": 700,"
      " \"CantidadDeCopias\": \"2\", \"Zoom\": \"grande\", \"RazonSocial\": 123,"
      " \"PanelButtonSize\": \"1,5\", \"Impresoras\": \"Cocina\\r\\nBarra\\r\\n\"");
  EXPECT_FALSE(PermitirCobrarTicket);  // only "T" is on
  EXPECT_TRUE(UsarSonidos);
  EXPECT_EQ(KeyboardWidth, 700);
  EXPECT_EQ(CantidadDeCopias, 2);
  EXPECT_EQ(Zoom, 100);
  EXPECT_EQ(RazonSocial, "123");
  EXPECT_DOUBLE_EQ(PanelButtonSize, 1.5);  // the regional form of an older file
  EXPECT_EQ(Impresoras, QStringList({"Cocina", "Barra"}));
  EXPECT_TRUE(PermitirCerrarMesa);         // missing: its default
  EXPECT_EQ(KeyboardHeight, 250);
  EXPECT_EQ(CashlogyIP, "127.0.0.1");
}

// Numbers and date-times are written in one form under every locale and time zone.
TEST_F(ArchivoConfiguracionClaves, NumerosYFechasSeEscribenIgualEnCualquierRegion) {
  PanelButtonSize = 1.25;
  CantidadDeCopias = 3;
  RecibirPedidosDeTiendaNubeCadaMinutos = 30;
  UltimoBackup = TFechaHora::DesdeQDateTime(QDateTime(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC));
  Impresoras = {"Cocina", "Barra"};
  const TJsonDocumento doc = GuardarYLeer();
  EXPECT_EQ(Valor(doc, "prueba", "PanelButtonSize"), "1.25");
  EXPECT_EQ(Valor(doc, "prueba", "CantidadDeCopias"), "3");
  EXPECT_EQ(Valor(doc, "prueba", "RecibirPedidosDeTiendaNubeCadaMinutos"), "30");
  EXPECT_EQ(Valor(doc, "prueba", "UltimoBackup"), "2024-03-05T12:00:00.000Z");
  EXPECT_EQ(Valor(doc, "prueba", "Impresoras"), "Cocina\nBarra");
  EXPECT_EQ(Valor(doc, "prueba", "PermitirCobrarTicket"), PermitirCobrarTicket ? "T" : "F");

  const TFechaHora guardada = UltimoBackup;
  PanelButtonSize = 9;
  RecibirPedidosDeTiendaNubeCadaMinutos = 1;
  UltimoBackup = {};
  Cargar();
  EXPECT_DOUBLE_EQ(PanelButtonSize, 1.25);
  EXPECT_EQ(RecibirPedidosDeTiendaNubeCadaMinutos, 30);
  EXPECT_EQ(UltimoBackup, guardada);  // the backup reminder survives a restart

  const std::pair<double, const char*> numeros[] = {{0.1, "0.1"}, {2, "2"}, {-3.5, "-3.5"}, {1.0 / 3, "0.333333333"}};
  for (const auto& [valor, texto] : numeros) EXPECT_EQ(NumeroATextoConfig(valor), texto) << texto;
}

TEST_F(ArchivoConfiguracionClaves, UltimoBackupPorDefectoYTextosViejos) {
  TRelojFijo reloj(QDateTime(QDate(2024, 3, 10), QTime(15, 30)));
  const struct {
    QByteArray miembro;
    TFechaHora esperada;
  } casos[] = {
      {"", TFechaHora::Desde(2024, 3, 6, 15, 30)},
      {"\"UltimoBackup\": \"no es fecha\"", TFechaHora::Desde(2024, 3, 6)},
      {"\"UltimoBackup\": \"05/03/2024 10:30:15\"", TFechaHora::Desde(2024, 3, 5, 10, 30, 15)},
      {"\"UltimoBackup\": \"05/03/24 10:30\"", TFechaHora::Desde(2024, 3, 5, 10, 30)},
      {"\"UltimoBackup\": \"2024-03-05T10:30:15\"", TFechaHora::Desde(2024, 3, 5, 10, 30, 15)},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.miembro.constData());
    UltimoBackup = {};
    CargarSeccion(c.miembro);
    EXPECT_EQ(UltimoBackup, c.esperada);
  }
}

TEST_F(ArchivoConfiguracionClaves, ProtocoloImpresoraRenombrado) {
  const std::pair<const char*, const char*> casos[] = {
      {"EPSON", "EPSON SERIAL"},
      {"HASAR 2DA GEN", "HASAR 2DA GEN HTTP"},
      {"EPSON 2DA GEN LAN", "EPSON 2DA GEN HTTP"},
      {"epson", "epson"},
      {"ESC/POS", "ESC/POS"},
  };
  for (const auto& [guardado, leido] : casos) {
    SCOPED_TRACE(guardado);
    CargarSeccion(QByteArray("\"ProtocoloImpresora\": \"") + guardado + "\"");
    EXPECT_EQ(ProtocoloImpresora, leido);
    EXPECT_EQ(Valor(GuardarYLeer(), "prueba", "ProtocoloImpresora"), leido);
  }
}

TEST_F(ArchivoConfiguracionClaves, CantidadDeVentasSinPermisosLimitada) {
  const std::pair<const char*, int> casos[] = {{"25", 10}, {"0", 1}, {"-4", 1}, {"5", 5}, {"x", 10}};
  for (const auto& [guardado, leido] : casos) {
    CargarSeccion(QByteArray("\"CantidadDeVentasSinPermisos\": \"") + guardado + "\"");
    EXPECT_EQ(CantidadDeVentasSinPermisos, leido) << guardado;
  }
}

TEST_F(ArchivoConfiguracionClaves, UsuarioYClaveDeUnOperadorYaLogueado) {
  const QString protegida = EncriptarTexto("secreta");
  const QByteArray archivo = "\"lastuser\": \"juan\", \"lastpass\": \"" + protegida.toLatin1() + "\"";
  CargarSeccion(archivo);
  EXPECT_EQ(lastuser, "juan");
  EXPECT_EQ(lastpass, protegida);  // the login reveals it

  lastuser = "ana";
  lastpass = EncriptarTexto("otra");
  CargarSeccion(archivo);
  EXPECT_EQ(lastuser, "ana");
  EXPECT_EQ(DesencriptarTexto(lastpass), "otra");

  // A remembered password an older file holds in clear is kept in the protected form.
  lastuser.clear();
  lastpass.clear();
  CargarSeccion("\"lastpass\": \"clara\"");
  EXPECT_EQ(DesencriptarTexto(lastpass), "clara");
  EXPECT_EQ(Valor(GuardarYLeer(), "prueba", "lastpass"), EncriptarTexto("clara"));
}

TEST_F(ArchivoConfiguracionClaves, SecretosGuardadosProtegidosYLosClarosViejosSeLeen) {
  EXPECT_EQ(ClavesSecretas(),
            QStringList({"lastpass", "PasswordPedidosYA", "AFIPTOKEN", "AFIPSIGN", "AFIPTOKENPERSONA",
                         "AFIPSIGNPERSONA", "CloverAuthenticationToken", "CloverBearerToken", "TokenClima",
                         "SuperPosAccessToken", "ClaveBaseBalanzaSystel", "ServicioLANCodigo", "PaywayClientId", "PaywayClientSecret",
                         "BindClaveSuscripcion", "AutorizacionCreditoAfiliados",
                         // Token keeper
                         "ClientSecretPedidosYA"}));
  AFIPTOKEN = "token-afip-123";
  PasswordPedidosYA = "p@ss palabra";
  CloverBearerToken = "QWxhZGRpbg==";  // a clear token that happens to be Base64
  TokenClima.clear();
  PaywayClientSecret = "secreto-payway";  // an installation value: protected in "local"
  const TJsonDocumento doc = GuardarYLeer();
  EXPECT_EQ(Valor(doc, "local", "PaywayClientSecret"), EncriptarTexto("secreto-payway"));
  EXPECT_FALSE(LeerArchivo(Principal()).contains("secreto-payway"));
  EXPECT_EQ(Valor(doc, "prueba", "AFIPTOKEN"), EncriptarTexto("token-afip-123"));
  EXPECT_EQ(Valor(doc, "local", "PasswordPedidosYA"), EncriptarTexto("p@ss palabra"));
  EXPECT_EQ(Valor(doc, "prueba", "CloverBearerToken"), EncriptarTexto("QWxhZGRpbg=="));
  EXPECT_EQ(Valor(doc, "prueba", "TokenClima"), "");
  EXPECT_FALSE(LeerArchivo(Principal()).contains("token-afip-123"));

  AFIPTOKEN.clear();
  CloverBearerToken.clear();
  Cargar();
  EXPECT_EQ(AFIPTOKEN, "token-afip-123");
  EXPECT_EQ(CloverBearerToken, "QWxhZGRpbg==");

  // An older file with the values in clear, one of them valid Base64.
  CargarSeccion("\"AFIPSIGN\": \"QWxhZGRpbg==\", \"SuperPosAccessToken\": \"abc\", \"TokenClima\": \"ñandú-1\"");
  EXPECT_EQ(AFIPSIGN, "QWxhZGRpbg==");
  EXPECT_EQ(SuperPosAccessToken, "abc");
  EXPECT_EQ(TokenClima, "ñandú-1");
  for (int i = 0; i < 3; ++i)
    for (const QString& t : m_canal[i]->Textos()) {
      EXPECT_FALSE(t.contains("token-afip-123"));
      EXPECT_FALSE(t.contains("p@ss palabra"));
    }

  const std::pair<QString, bool> formas[] = {
      {EncriptarTexto("x"), true}, {EncriptarTexto("clave larga de dieciocho"), true}, {"QWxhZGRpbg==", false},
      {"abc", false}, {"", false}, {"QWxhZGRpbg=", false}, {"ñandú==", false}};
  for (const auto& [texto, protegido] : formas) EXPECT_EQ(EsValorProtegido(texto), protegido) << texto.toStdString();
}

// Four characters of Base64 read as three protected bytes: under roughly one key in twenty a
// four-digit LAN code written in clear also passes for a protected text.
TEST_F(ArchivoConfiguracionClaves, CodigoLANDeCuatroDigitosEnClaroSeLeeTalCual) {
  QString frase;
  for (int i = 0; i < 2000 && frase.isEmpty(); ++i) {
    EstablecerClaveCifradoTextos(QStringLiteral("frase-%1").arg(i));
    if (EsValorProtegido(QStringLiteral("2468"))) frase = QStringLiteral("frase-%1").arg(i);
  }
  ASSERT_FALSE(frase.isEmpty());
  CargarSeccion("\"ServicioLANCodigo\": \"2468\"");
  EXPECT_EQ(ServicioLANCodigo, "2468");
  // The program's own protected form still reads back, and is what it writes.
  const TJsonDocumento doc = GuardarYLeer();
  EXPECT_EQ(Valor(doc, "prueba", "ServicioLANCodigo"), EncriptarTexto("2468"));
  ServicioLANCodigo.clear();
  Cargar();
  EXPECT_EQ(ServicioLANCodigo, "2468");
}

TEST_F(ArchivoConfiguracionClaves, ImpresoraDeTicketsAdivinadaCuandoNoHayNinguna) {
  InstalarGanchoImpresorasSistema([] { return QStringList({"Microsoft Print to PDF", "Caja POS-80", "EPSON TM-T20"}); });
  UsarImpresoraPOS = false;
  TipoImpresion = 0;
  AnchoLineaImpresora = 32;
  CargarSeccion("\"UsarImpresoraPOS\": \"F\", \"TipoImpresion\": \"0\"");
  EXPECT_EQ(Impresora, "Caja POS-80");
  EXPECT_EQ(ImpresoraPOSComanda, "Caja POS-80");
  EXPECT_TRUE(UsarImpresoraPOS);
  EXPECT_EQ(TipoImpresion, 1);
  EXPECT_EQ(PapelImpresoraPOS, 0);
  EXPECT_EQ(AnchoLineaImpresora, 42);

  // A printer named in the file stays; the 58 mm paper gives 32 characters per line.
  CargarSeccion("\"Impresora\": \"Mostrador\", \"UsarImpresoraPOS\": \"F\", \"PapelImpresoraPOS\": \"1\"");
  EXPECT_EQ(Impresora, "Mostrador");
  EXPECT_FALSE(UsarImpresoraPOS);
  EXPECT_EQ(AnchoLineaImpresora, 32);
}

TEST_F(ArchivoConfiguracionClaves, VentanaPrincipalTecladoYSincronizarTodo) {
  bool teclado = false;
  TGanchosArchivoConfiguracion g;
  g.AnchoPantalla = [] { return 2000; };
  g.AsignarBotonTeclado = [&](bool v) { teclado = v; };
  InstalarGanchosArchivoConfiguracion(g);
  CargarSeccion("\"MostrarBotonTeclado\": \"T\", \"SincronizarTodo\": \"T\", \"ArchivoCATLS\": \"/tmp/ca.pem\"");
  EXPECT_EQ(LeftPanel, 1400);  // 70 % of the screen
  EXPECT_TRUE(teclado);
  EXPECT_TRUE(SincronizarTodo);
  EXPECT_EQ(THttpCliente::ArchivoCA(), "/tmp/ca.pem");
  CargarSeccion("\"SincronizarTodo\": \"F\"");
  EXPECT_TRUE(SincronizarTodo);  // once on, a later load keeps it
  InstalarGanchosArchivoConfiguracion({});
  CargarSeccion("");
  EXPECT_EQ(LeftPanel, 630);  // no screen

  // Without a main window the geometry of the file stays and the settings are written.
  CargarSeccion("\"NormalWidth\": \"1111\", \"LeftPanel\": \"700\", \"fullscreen\": \"T\"");
  NormalWidth = 5;
  TJsonDocumento doc = GuardarYLeer();
  EXPECT_EQ(Valor(doc, "prueba", "NormalWidth"), "1111");
  EXPECT_EQ(Valor(doc, "local", "NormalWidth"), "");
  EXPECT_EQ(Valor(doc, "prueba", "LeftPanel"), "700");
  EXPECT_EQ(Valor(doc, "prueba", "fullscreen"), "T");
  EXPECT_EQ(Valor(doc, "prueba", "SincronizarTodo"), "");  // no writer

  g = {};
  g.AnchoPanelIzquierdoActual = [] { return std::optional<int>(810); };
  g.GeometriaVentanaPrincipal = [] {
    return std::optional<TGeometriaVentanaPrincipal>({QRect(10, 20, 1280, 800), QRect(5, 6, 1024, 736), 2});
  };
  g.TextoPantallaCompleta = [] { return std::optional<QString>("F"); };
  InstalarGanchosArchivoConfiguracion(g);
  doc = GuardarYLeer();
  EXPECT_EQ(Valor(doc, "prueba", "NormalLeft"), "10");
  EXPECT_EQ(Valor(doc, "prueba", "NormalWidth"), "1280");
  EXPECT_EQ(Valor(doc, "local", "RestoredHeight"), "736");
  EXPECT_EQ(Valor(doc, "prueba", "WindowState"), "2");
  EXPECT_EQ(Valor(doc, "prueba", "LeftPanel"), "810");
  EXPECT_EQ(Valor(doc, "prueba", "fullscreen"), "F");
  EXPECT_EQ(Valor(doc, "prueba", "ChangeLog"), VersionPrograma);
}

// Every key written reads back as the value saved.
TEST_F(ArchivoConfiguracionClaves, CadaClaveVuelveComoSeGuardo) {
  for (const TClaveConfiguracion& k : CatalogoClaves()) {
    if (k.Marcas & kClaveSoloLectura) continue;
    if (auto v = std::get_if<QString*>(&k.Variable)) **v = "v-" + k.Nombre;
  }
  lastpass = EncriptarTexto("clave");
  CashlogyIP = "10.0.0.9";
  ProtocoloImpresora = "EPSON SERIAL";
  CUITConsumidorFinalNC = "20123456786";  // a CUIT that does not check is replaced when read
  const TJsonDocumento doc = GuardarYLeer();
  std::map<QString, QString> antes;
  for (const TClaveConfiguracion& k : CatalogoClaves())
    if (auto v = std::get_if<QString*>(&k.Variable)) antes[k.Nombre] = **v;
  for (const TClaveConfiguracion& k : CatalogoClaves())
    if (auto v = std::get_if<QString*>(&k.Variable)) v[0]->clear();
  Cargar();
  for (const TClaveConfiguracion& k : CatalogoClaves()) {
    if ((k.Marcas & kClaveSoloLectura) || k.Nombre == "ChangeLog") continue;
    if (auto v = std::get_if<QString*>(&k.Variable)) {
      EXPECT_EQ(**v, antes[k.Nombre]) << k.Nombre.toStdString();
    }
  }
}

// A file that names no key gives every setting its default: a fresh TAjustes and the load agree,
// so the catalogue holds no default of its own that could drift from the members'. Every setting
// is moved away from its default first, so a key the load left alone shows too.
TEST_F(ArchivoConfiguracionClaves, UnArchivoSinClavesDaLosAjustesPredeterminados) {
  TRelojFijo reloj(QDateTime(QDate(2024, 3, 10), QTime(15, 30)));
  const TAjustes* vivos = &Ajustes();
  const auto enAjustes = [vivos](const void* p) {
    const std::less<const void*> antes;
    return !antes(p, vivos) && antes(p, vivos + 1);
  };
  for (const TClaveConfiguracion& k : CatalogoClaves())
    std::visit(
        [&](auto* p) {
          using T = std::remove_pointer_t<decltype(p)>;
          if (!enAjustes(p)) return;
          if constexpr (std::is_same_v<T, bool>) *p = !*p;
          else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, double>) *p += 7;
          else if constexpr (std::is_same_v<T, QString>) *p = QStringLiteral("otro ") + k.Nombre;
          else if constexpr (std::is_same_v<T, QStringList>) *p = {QStringLiteral("otra")};
          else *p = TFechaHora::Desde(2001, 2, 3);
        },
        k.Variable);
  AnchoLineaImpresora = 32;
  // What a load keeps by design: the operator already logged in, a full download once asked for.
  lastuser.clear();
  lastpass.clear();
  SincronizarTodo = false;

  CargarSeccion("");

  TAjustes esperados;
  esperados.UltimoBackup = TFechaHora::Desde(2024, 3, 6, 15, 30);  // no backup known: four days ago
  // Key by key first, so a failure names the keys: the same member of the expected set lies at the
  // same distance from its start.
  for (const TClaveConfiguracion& k : CatalogoClaves())
    std::visit(
        [&](auto* p) {
          using T = std::remove_pointer_t<decltype(p)>;
          if (!enAjustes(p)) return;
          const auto distancia = reinterpret_cast<const char*>(p) - reinterpret_cast<const char*>(vivos);
          const T& esperado = *reinterpret_cast<const T*>(reinterpret_cast<const char*>(&esperados) + distancia);
          EXPECT_TRUE(*p == esperado) << k.Nombre.toStdString();
        },
        k.Variable);
  EXPECT_EQ(AnchoLineaImpresora, esperados.AnchoLineaImpresora);
  EXPECT_TRUE(Ajustes() == esperados);
}

}  // namespace
