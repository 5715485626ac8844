// System facts from a stand-in of /proc, /sys and /etc, the hardware identifier, byte counts,
// the program runner, the local address, the single-value settings writer and the units.
#include "data/jsonconf2.h"
#include "tests/support/entorno.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QLocale>
#include <QRegularExpression>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/utsname.h>

namespace {

class Sistema : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    m_raiz = Carpeta() + "/raiz";
    EstablecerRaizSistema(m_raiz);
  }
  void TearDown() override {
    EstablecerRaizSistema(QString());
    InstalarSeccionConfigLocal({});
    EntornoDatos::TearDown();
  }
  // Writes a file of the stand-in root.
  void Poner(const QString& ruta, const QByteArray& datos) {
    const QString completa = m_raiz + ruta;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(completa).absolutePath()));
    QFile f(completa);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
  }
  static QString Maquina() {
    struct utsname u;
    return ::uname(&u) == 0 ? QString::fromUtf8(u.machine) : QString();
  }
  static QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
  }

  QString m_raiz;
};

}  // namespace

TEST_F(Sistema, SistemaOperativoDeOsRelease) {
  const QString maquina = Maquina();
  struct Caso {
    QByteArray etc, usr;
    QString esperado;
  };
  const QList<Caso> casos = {
      {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "",
       "Debian GNU/Linux 12 (bookworm) - " + maquina},
      {"", "PRETTY_NAME='Ubuntu 24.04 LTS'\n", "Ubuntu 24.04 LTS - " + maquina},
      {"NAME=Alpine\nVERSION=\"3.19 \\\"edge\\\"\"\n", "", "Alpine 3.19 \"edge\" - " + maquina},
      {"ID=raro\n", "", "Linux"},
      {"PRETTY_NAME=\"Una distribución con un nombre larguísimo de verdad, versión 1\"\n", "",
       "Una distribución con un nombre larguísimo de ve..."},
  };
  for (const Caso& c : casos) {
    QFile::remove(m_raiz + "/etc/os-release");
    QFile::remove(m_raiz + "/usr/lib/os-release");
    if (!c.etc.isEmpty()) Poner("/etc/os-release", c.etc);
    if (!c.usr.isEmpty()) Poner("/usr/lib/os-release", c.usr);
    EXPECT_EQ(ObtenerSistemaOperativo(), c.esperado);
  }
  EstablecerRaizSistema(m_raiz + "/no-existe");
  EXPECT_EQ(ObtenerSistemaOperativo(), "Linux");
}

TEST_F(Sistema, MemoriaArranqueYCarga) {
  Poner("/proc/meminfo", "MemTotal:       16318424 kB\nMemFree:         1000000 kB\nMemAvailable:    8000000 kB\n");
  Poner("/proc/stat",
        "cpu  100 0 100 700 100 0 0 0 0 0\ncpu0 50 0 50 350 50 0 0 0 0 0\nintr 1 2\nbtime 1767225600\n");
  EXPECT_EQ(ObtenerMemoriaTotal(), 16318424LL * 1024);
  EXPECT_EQ(ObtenerMemoriaLibre(), 8000000LL * 1024);
  EXPECT_EQ(ObtenerUltimoArranque(), TFechaHora::DesdeQDateTime(QDateTime::fromSecsSinceEpoch(1767225600)));

  // The first reading covers the time since the boot, each later one the time since the last.
  EXPECT_DOUBLE_EQ(ObtenerCargaCPU(), 0.2);
  Poner("/proc/stat", "cpu  400 0 100 800 100 0 0 0 0 0\n");
  EXPECT_DOUBLE_EQ(ObtenerCargaCPU(), 0.75);
  Poner("/proc/stat", "cpu  400 0 100 800 100 0 0 0 0 0\n");
  EXPECT_DOUBLE_EQ(ObtenerCargaCPU(), 0.0);

  // Without MemAvailable, MemFree; unreadable sources give 0 and a null date.
  Poner("/proc/meminfo", "MemTotal: x kB\nMemFree: 1000 kB\n");
  EXPECT_EQ(ObtenerMemoriaTotal(), 0);
  EXPECT_EQ(ObtenerMemoriaLibre(), 1024000);
  EstablecerRaizSistema(m_raiz + "/no-existe");
  EXPECT_EQ(ObtenerMemoriaTotal(), 0);
  EXPECT_EQ(ObtenerCargaCPU(), 0.0);
  EXPECT_TRUE(ObtenerUltimoArranque().EsNula());
}

TEST_F(Sistema, TemperaturaDeLasZonasTermicas) {
  EXPECT_EQ(ObtenerTemperaturaCPU(), 0.0);  // no zones
  Poner("/sys/class/thermal/thermal_zone0/type", "acpitz\n");
  Poner("/sys/class/thermal/thermal_zone0/temp", "27800\n");
  EXPECT_DOUBLE_EQ(ObtenerTemperaturaCPU(), 27.8);
  Poner("/sys/class/thermal/thermal_zone10/type", "iwlwifi_1\n");
  Poner("/sys/class/thermal/thermal_zone10/temp", "39000\n");
  Poner("/sys/class/thermal/thermal_zone2/type", "x86_pkg_temp\n");
  Poner("/sys/class/thermal/thermal_zone2/temp", "51250\n");
  EXPECT_DOUBLE_EQ(ObtenerTemperaturaCPU(), 51.25);  // the CPU zone wins
  Poner("/sys/class/thermal/thermal_zone2/temp", "<null>\n");
  EXPECT_EQ(ObtenerTemperaturaCPU(), 0.0);
}

TEST_F(Sistema, IdentificadorDeHardware) {
  const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
  Poner("/etc/machine-id", "0123456789abcdef0123456789abcdef\n");
  const QString id = ObtenerIdentificadorHardware();
  EXPECT_TRUE(hex.match(id).hasMatch()) << id.toStdString();
  EXPECT_FALSE(id.contains("0123456789abcdef"));
  EXPECT_EQ(ObtenerIdentificadorHardware(), id);
  Poner("/etc/machine-id", "0123456789ABCDEF0123456789ABCDEF");
  EXPECT_EQ(ObtenerIdentificadorHardware(), id);
  Poner("/etc/machine-id", "fedcba9876543210fedcba9876543210\n");
  EXPECT_NE(ObtenerIdentificadorHardware(), id);
  EXPECT_FALSE(QFile::exists(CarpetaDatos() + "id_equipo"));

  // Without a machine id (or with an empty or malformed one) the computer gets an identifier of
  // its own in the data folder, the same on every call.
  Poner("/etc/machine-id", "\n");
  const QString propio = ObtenerIdentificadorHardware();
  EXPECT_TRUE(hex.match(propio).hasMatch());
  EXPECT_EQ(ObtenerIdentificadorHardware(), propio);
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(CarpetaDatos() + "id_equipo").constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  Poner("/var/lib/dbus/machine-id", "fedcba9876543210fedcba9876543210\n");
  EXPECT_NE(ObtenerIdentificadorHardware(), propio);
}

TEST_F(Sistema, TamanoEnTextoSegunElIdioma) {
  const QLocale ar(QLocale::Spanish, QLocale::Argentina);
  const QLocale c = QLocale::c();
  struct Caso {
    qint64 bytes;
    const char* ar;
    const char* c;
  };
  const Caso casos[] = {
      {0, "0 bytes (0 bytes)", "0 bytes (0 bytes)"},
      {512, "512 bytes (512 bytes)", "512 bytes (512 bytes)"},
      {1023, "1.023 bytes (1.023 bytes)", "1023 bytes (1023 bytes)"},
      {1536, "1,50 KB (1.536 bytes)", "1.50 KB (1536 bytes)"},
      {20480, "20,0 KB (20.480 bytes)", "20.0 KB (20480 bytes)"},
      {300000, "293 KB (300.000 bytes)", "293 KB (300000 bytes)"},
      {5LL << 20, "5,00 MB (5.242.880 bytes)", "5.00 MB (5242880 bytes)"},
      {500LL << 20, "500 MB (524.288.000 bytes)", "500 MB (524288000 bytes)"},
      {16LL << 30, "16,0 GB (17.179.869.184 bytes)", "16.0 GB (17179869184 bytes)"},
      {2048LL << 30, "2.048 GB (2.199.023.255.552 bytes)", "2048 GB (2199023255552 bytes)"},
  };
  for (const Caso& k : casos) {
    EXPECT_EQ(TamanoEnTexto(k.bytes, ar), QString::fromUtf8(k.ar));
    EXPECT_EQ(TamanoEnTexto(k.bytes, c), QString::fromUtf8(k.c));
  }
}

TEST_F(Sistema, EjecutarComandoSinInterprete) {
  // Each argument arrives whole; shell characters are not interpreted.
  EXPECT_EQ(EjecutarComandoShell("printf", {"%s|%s", "a b; echo x", "$(id)"}), "a b; echo x|$(id)");
  EXPECT_EQ(EjecutarComandoShell("printf", {"  con blancos \\n\\n"}), "con blancos");
  EXPECT_EQ(EjecutarComandoShell(Carpeta() + "/no-existe", {}), "");
  EXPECT_EQ(EjecutarComandoShell("sh", {"-c", "echo salida; echo error >&2; exit 3"}), "salida");
}

TEST_F(Sistema, DireccionLocal) {
  struct Caso {
    QStringList direcciones;
    const char* esperada;
  };
  const Caso casos[] = {
      {{}, "127.0.0.1"},
      {{"127.0.0.1", "::1"}, "127.0.0.1"},
      {{"127.0.0.1", "127.0.1.1"}, "127.0.0.1"},
      {{"127.0.0.1", "192.168.0.10", "fe80::1", "::ffff:10.0.0.1"}, "192.168.0.10"},
      {{"10.0.0.5", "127.0.0.1", "192.168.1.20"}, "192.168.1.20"},
      {{"basura", "10.1.2.3"}, "10.1.2.3"},
  };
  for (const Caso& c : casos) EXPECT_EQ(ElegirIPLocal(c.direcciones), c.esperada) << c.direcciones.join(",").toStdString();

  const QStringList v4 = ObtenerListaIPLocales(AF_INET).split('\n', Qt::SkipEmptyParts);
  for (const QString& d : v4) EXPECT_EQ(QHostAddress(d).protocol(), QAbstractSocket::IPv4Protocol) << d.toStdString();
  for (const QString& d : ObtenerListaIPLocales(AF_INET6).split('\n', Qt::SkipEmptyParts))
    EXPECT_EQ(QHostAddress(d).protocol(), QAbstractSocket::IPv6Protocol) << d.toStdString();
  const QHostAddress local(ObtenerIPLocal());
  EXPECT_EQ(local.protocol(), QAbstractSocket::IPv4Protocol);
  if (!local.isLoopback()) {
    EXPECT_TRUE(v4.contains(local.toString()));
  }
}

TEST_F(Sistema, DiscoDeLaCarpetaDeDatos) {
  const qint64 total = TamanoTotalDisco();
  const qint64 libre = EspacioLibreDisco();
  EXPECT_GT(total, 0);
  EXPECT_GE(libre, 0);
  EXPECT_LE(libre, total);
}

TEST_F(Sistema, GuardarValorConfigLocalPorSeccion) {
  const QString archivo = CarpetaDatos() + "config.json";
  // No section installed: the local one, written once.
  EXPECT_TRUE(GuardarValorConfigLocal("KeyboardWidth", "800"));
  EXPECT_EQ(Leer(archivo), R"({"local":{"KeyboardWidth":"800"}})");

  InstalarSeccionConfigLocal([] { return QStringLiteral("Prueba"); });
  EXPECT_TRUE(GuardarValorConfigLocal("KeyboardHeight", "300"));
  EXPECT_EQ(Leer(archivo), R"({"local":{"KeyboardWidth":"800","KeyboardHeight":"300"},"prueba":{"KeyboardHeight":"300"}})");
  EXPECT_EQ(Leer(CarpetaDatos() + "config.bak"), R"({"local":{"KeyboardWidth":"800"}})");

  InstalarSeccionConfigLocal([] { return QString(); });
  EXPECT_EQ(SeccionConfigLocal(), "local");
}

TEST_F(Sistema, GuardarValorConfigLocalNoPisaUnArchivoDanado) {
  CapturarLog();
  ASSERT_TRUE(QDir().mkpath(CarpetaDatos()));
  const QString archivo = CarpetaDatos() + "config.json";
  {
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"local": {"Zoom": "1)");
  }
  EXPECT_FALSE(GuardarValorConfigLocal("KeyboardWidth", "800"));
  EXPECT_EQ(Leer(archivo), R"({"local": {"Zoom": "1)");
  EXPECT_TRUE(m_canal[0]->Contiene("GuardarValorConfigLocal/KeyboardWidth ERROR: "));
}

TEST_F(Sistema, UnidadesDeMedida) {
  QStringList lista{"previa"};
  CargarUnidadesDeMedida(lista);
  ASSERT_EQ(lista.size(), 18);
  EXPECT_EQ(lista.first(), "");
  EXPECT_EQ(lista[1], "kilogramos");
  EXPECT_EQ(lista.last(), "otras unidades");
  const QList<QPair<QString, int>> casos = {{"kilogramos", 1}, {"Kilogramos", 1}, {"metros cúbicos", 4},
                                            {"unidades", 7},   {"packs", 96},      {"otras unidades", 98},
                                            {"toneladas", 0},  {"", 0}};
  for (const auto& [nombre, codigo] : casos) EXPECT_EQ(ObtenerCodigoUnidadDeMedida(nombre), codigo) << nombre.toStdString();
}
