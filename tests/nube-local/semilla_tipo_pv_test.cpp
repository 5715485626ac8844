// The seed's variant with a point of sale of another kind (a fiscal printer's): as the point of
// sale downloads the rows from the stand-in on a loopback port, only the kind of point of sale 1
// differs from the seed it varies, and customer 3 is there for its A invoices.

#include "data/globales_fiscal.h"
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "tests/support/textos_gtest.h"
#include "tools/nube-local/semillas.h"
#include "tools/nube-local/servidor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

TRespuestaHttp Pedir(const QString& base, const QByteArray& metodo, const QString& ruta, const QByteArray& cuerpo,
                     const QString& token) {
  TPeticionHttp p;
  p.Metodo = metodo;
  p.Url = base + ruta;
  p.Cuerpo = cuerpo;
  p.Cabeceras << qMakePair(QByteArray("Content-Type"), QByteArray("application/json"));
  if (!token.isEmpty()) p.Cabeceras << qMakePair(QByteArray("Authorization"), token.toUtf8());
  return THttpCliente().Enviar(p);
}

QString Entrar(const QString& base) {
  TJsonDocumento login;
  const QByteArray cuerpo = QByteArray(R"({"username":"admin@demo","password":")") + ClaveDemo +
                            R"(","realm":"demo","ttl":7200})";
  if (!JsonParsear(Pedir(base, "POST", QStringLiteral("Users/login"), cuerpo, QString()).Cuerpo, login)) return {};
  return JsonTexto(login, QStringLiteral("id"));
}

// A listing of the stand-in, as the synchronisation downloads it.
class TCliente {
public:
  explicit TCliente(const QString& Base) : m_base(Base), m_token(Entrar(Base)) {}
  bool Valido() const { return !m_token.isEmpty(); }
  TJsonDocumento Filas(const QString& Recurso) const {
    TJsonDocumento d;
    const TRespuestaHttp r = Pedir(m_base, "GET", Recurso, {}, m_token);
    EXPECT_EQ(r.Codigo, 200) << Recurso.toStdString();
    EXPECT_TRUE(JsonParsear(r.Cuerpo, d) && d.IsArray()) << Recurso.toStdString();
    return d;
  }

private:
  QString m_base;
  QString m_token;
};

std::unique_ptr<TNubeLocal> Nube(const QString& Carpeta, const TOpcionesSemilla& Opciones) {
  auto nube = std::make_unique<TNubeLocal>(Carpeta, QStringLiteral("demo"));
  nube->EstablecerOpcionesSemilla(Opciones);
  EXPECT_GT(nube->Iniciar(), 0);
  return nube;
}

std::unique_ptr<TNubeLocal> Nube(const QString& Carpeta, int TipoPuntoDeVenta) {
  TOpcionesSemilla opciones;
  opciones.TipoPuntoDeVenta = TipoPuntoDeVenta;
  return Nube(Carpeta, opciones);
}

// The e-invoicing folder as the fake authority leaves it: the point of sale's certificate and key.
// The seed copies them as they are, so any PEM-shaped text serves.
const QByteArray kCertificadoPrueba = "-----BEGIN CERTIFICATE-----\nMIIBcertificadodeprueba\n-----END CERTIFICATE-----\n";
const QByteArray kLlavePrueba = "-----BEGIN PRIVATE KEY-----\nMIIBllavedeprueba\n-----END PRIVATE KEY-----\n";

void EscribirArchivo(const QString& Ruta, const QByteArray& Contenido) {
  QDir().mkpath(QFileInfo(Ruta).path());
  QFile f(Ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << Ruta.toStdString();
  f.write(Contenido);
}

QString CarpetaFacturaElectronica(const QTemporaryDir& Dir) {
  const QString carpeta = Dir.filePath(QStringLiteral("afip-local"));
  EscribirArchivo(carpeta + QStringLiteral("/pv.crt"), kCertificadoPrueba);
  EscribirArchivo(carpeta + QStringLiteral("/pv.key"), kLlavePrueba);
  return carpeta;
}

// Starts the program with the arguments on a fresh data folder and gives its API base, or an
// empty text (and its error output in Error) when it ended first.
QString ArrancarPrograma(QProcess& Nube, const QString& Datos, const QStringList& Argumentos, QByteArray* Error) {
  Nube.setProcessChannelMode(QProcess::SeparateChannels);
  Nube.start(QStringLiteral(NUBE_LOCAL_EJECUTABLE),
             QStringList{QStringLiteral("--puerto"), QStringLiteral("0"), QStringLiteral("--puerto-web"),
                         QStringLiteral("0"), QStringLiteral("--datos"), Datos} +
                 Argumentos);
  if (!Nube.waitForStarted(20000)) return {};
  QByteArray salida;
  static const QRegularExpression kApi(QStringLiteral("API (http://127\\.0\\.0\\.1:[0-9]+/api/)"));
  QRegularExpressionMatch m;
  while (!(m = kApi.match(QString::fromUtf8(salida))).hasMatch() && Nube.waitForReadyRead(60000))
    salida += Nube.readAllStandardOutput();
  if (Nube.state() != QProcess::Running) Nube.waitForFinished(20000);
  *Error = Nube.readAllStandardError();
  return m.hasMatch() ? m.captured(1) : QString();
}

// Every table, row by row and column by column, of a variant against two plain demo seeds: a
// column in which the two plain seeds differ (a stamp of the moment of seeding) tells nothing and
// is left out. Each difference reads "table row column: plain -> variant".
QStringList DiferenciasConLaDemo(const TCliente& a, const TCliente& a2, const TCliente& b) {
  const TJsonDocumento modelos = a.Filas(QStringLiteral("Modelos"));
  EXPECT_GT(modelos.Size(), 10u);
  QStringList diferencias;
  int comparadas = 0;
  for (const TJsonValor& modelo : modelos.GetArray()) {
    const QString tabla = JsonTexto(modelo, QStringLiteral("idtabla"));
    SCOPED_TRACE(tabla.toStdString());
    const TJsonDocumento fa = a.Filas(tabla), fa2 = a2.Filas(tabla), fbTodas = b.Filas(tabla);
    // Rows the variant adds (their keys are not in the plain seed) are counted as "table +N", and
    // the rest compared in order.
    QSet<QString> claves;
    for (const TJsonValor& f : fa.GetArray())
      if (const TJsonValor* id = JsonMiembro(f, "id")) claves << JsonValorComoTexto(*id);
    std::vector<const TJsonValor*> fb;
    for (const TJsonValor& f : fbTodas.GetArray())
      if (const TJsonValor* id = JsonMiembro(f, "id"); !id || claves.contains(JsonValorComoTexto(*id))) fb.push_back(&f);
    if (fb.size() < fbTodas.Size()) diferencias << QStringLiteral("%1 +%2").arg(tabla).arg(fbTodas.Size() - fb.size());
    EXPECT_EQ(fb.size(), fa.Size());
    EXPECT_EQ(fa2.Size(), fa.Size());
    if (fb.size() != fa.Size() || fa2.Size() != fa.Size()) continue;
    for (rapidjson::SizeType i = 0; i < fa.Size(); ++i) {
      // Rows read by their point of sale, their customer code, or else their key.
      const TJsonValor* idpv = JsonMiembro(fa[i], "idpv");
      const TJsonValor* codigo = JsonMiembro(fa[i], "scodcliente");
      const QString fila = JsonValorComoTexto(idpv && !idpv->IsNull() ? *idpv
                                              : codigo && codigo->IsString() ? *codigo
                                                                             : fa[i]["id"]);
      for (const auto& m : fa[i].GetObject()) {
        const TJsonValor* igual = JsonMiembro(fa2[i], m.name.GetString());
        const TJsonValor* variante = JsonMiembro(*fb[i], m.name.GetString());
        EXPECT_NE(variante, nullptr) << m.name.GetString();
        if (!variante || !igual || *igual != m.value) continue;
        ++comparadas;
        if (*variante != m.value)
          diferencias << QStringLiteral("%1 %2 %3: %4 -> %5")
                             .arg(tabla, fila, QString::fromUtf8(m.name.GetString()), JsonValorComoTexto(m.value),
                                  JsonValorComoTexto(*variante));
      }
    }
  }
  EXPECT_GT(comparadas, 1000);
  return diferencias;
}


// The pending sales of the e-invoicing variant: "PSP" 1 and 2 of point of sale 1, stamped today,
// whose items add up to their totals and whose cash movement takes the whole of each.
void ComprobarPendientesFE(const TCliente& b) {
  const QString hoy = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd"));
  const TJsonDocumento ventas = b.Filas(QStringLiteral("Ventas")), items = b.Filas(QStringLiteral("VentasItems")),
                       caja = b.Filas(QStringLiteral("MovCaja"));
  QList<int> numeros;
  for (const TJsonValor& v : ventas.GetArray()) {
    if (JsonTexto(v, QStringLiteral("idtipodoc")) != QStringLiteral("PSP")) continue;
    const QString id = JsonTexto(v, QStringLiteral("id"));
    SCOPED_TRACE(id.toStdString());
    numeros << int(JsonEntero(v, QStringLiteral("idnumdoc")));
    EXPECT_EQ(JsonEntero(v, QStringLiteral("idpv")), 1);
    EXPECT_EQ(JsonEntero(v, QStringLiteral("idpvcaea")), 0);
    EXPECT_TRUE(JsonTexto(v, QStringLiteral("insertedon")).startsWith(hoy));
    EXPECT_TRUE(JsonTexto(v, QStringLiteral("fdocumento")).startsWith(hoy));
    double neto = 0, impuestos = 0, total = 0;
    int lineas = 0;
    for (const TJsonValor& i : items.GetArray())
      if (JsonTexto(i, QStringLiteral("idventa")) == id) {
        ++lineas;
        neto += JsonValorComoTexto(i["rneto"]).toDouble();
        impuestos += JsonValorComoTexto(i["rimpuestos"]).toDouble();
        total += JsonValorComoTexto(i["rtotal"]).toDouble();
      }
    EXPECT_EQ(lineas, 2);
    EXPECT_NEAR(neto, JsonValorComoTexto(v["rtotneto"]).toDouble(), 0.005);
    EXPECT_NEAR(impuestos, JsonValorComoTexto(v["rtotimpuestos"]).toDouble(), 0.005);
    EXPECT_NEAR(total, JsonValorComoTexto(v["rtotbruto"]).toDouble(), 0.005);
    int movimientos = 0;
    for (const TJsonValor& m : caja.GetArray())
      if (JsonTexto(m, QStringLiteral("idventa")) == id) {
        ++movimientos;
        EXPECT_NEAR(JsonValorComoTexto(m["rimporte"]).toDouble(), total, 0.005);
      }
    EXPECT_EQ(movimientos, 1);
  }
  std::sort(numeros.begin(), numeros.end());
  EXPECT_EQ(numeros, QList<int>({1, 2}));
}
}  // namespace

TEST(SemillaTipoPuntoDeVenta, SoloCambiaElTipoDelPuntoDeVenta1YElCliente3QuedaParaLasFacturasA) {
  QTemporaryDir dir;
  const auto demo = Nube(dir.filePath(QStringLiteral("demo")), 0);
  const auto otraDemo = Nube(dir.filePath(QStringLiteral("otra")), 0);
  const auto fiscal = Nube(dir.filePath(QStringLiteral("fiscal")), 2);
  const TCliente a(demo->UrlBase()), a2(otraDemo->UrlBase()), b(fiscal->UrlBase());
  ASSERT_TRUE(a.Valido() && a2.Valido() && b.Valido());

  const QStringList diferencias = DiferenciasConLaDemo(a, a2, b);
  EXPECT_EQ(diferencias, QStringList({QStringLiteral("PuntosVenta 1 itipo: 0 -> 2")})) << diferencias.join('\n').toStdString();

  // The customer the A invoices go to, and the condition texts as the seed spells them.
  const TJsonDocumento clientes = b.Filas(QStringLiteral("Clientes"));
  const TJsonValor* inscripto = nullptr;
  for (const TJsonValor& c : clientes.GetArray())
    if (JsonTexto(c, QStringLiteral("scodcliente")) == QStringLiteral("3")) inscripto = &c;
  ASSERT_NE(inscripto, nullptr);
  EXPECT_EQ(JsonTexto(*inscripto, QStringLiteral("scondicioniva")), QStringLiteral("Responsable Inscripto"));
  EXPECT_TRUE(ValidarCUIT(JsonTexto(*inscripto, QStringLiteral("scuit"))));
  const TJsonDocumento empresas = b.Filas(QStringLiteral("Empresas"));
  ASSERT_EQ(empresas.Size(), 1u);
  EXPECT_EQ(JsonTexto(empresas[0], QStringLiteral("scondicioniva")), QStringLiteral("Responsable Inscripto"));
}

// The program takes the option from its command line, and refuses a kind it does not know
// before it serves anything.
TEST(SemillaTipoPuntoDeVenta, LaOpcionDelProgramaYSusValoresRechazados) {
  const struct {
    QStringList argumentos;
    int tipo;  // 0: refused
  } casos[] = {
      {{QStringLiteral("--tipo-pv"), QStringLiteral("3")}, 3},
      {{QStringLiteral("--sin-mesas"), QStringLiteral("--tipo-pv"), QStringLiteral("2")}, 2},
      {{QStringLiteral("--tipo-pv"), QStringLiteral("4")}, 0},
      {{QStringLiteral("--tipo-pv"), QStringLiteral("dos")}, 0},
      {{QStringLiteral("--tipo-pv")}, 0},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.argumentos.join(' ').toStdString());
    QTemporaryDir dir;
    QProcess nube;
    nube.setProcessChannelMode(QProcess::SeparateChannels);
    nube.start(QStringLiteral(NUBE_LOCAL_EJECUTABLE),
               QStringList{QStringLiteral("--puerto"), QStringLiteral("0"), QStringLiteral("--puerto-web"),
                           QStringLiteral("0"), QStringLiteral("--datos"), dir.path()} +
                   caso.argumentos);
    ASSERT_TRUE(nube.waitForStarted(20000));
    if (caso.tipo == 0) {
      ASSERT_TRUE(nube.waitForFinished(60000));
      EXPECT_EQ(nube.exitCode(), 1);
      EXPECT_TRUE(nube.readAllStandardError().contains("--tipo-pv quiere 1, 2 o 3"));
      continue;
    }
    QByteArray salida;
    static const QRegularExpression kApi(QStringLiteral("API (http://127\\.0\\.0\\.1:[0-9]+/api/)"));
    QRegularExpressionMatch m;
    while (!(m = kApi.match(QString::fromUtf8(salida))).hasMatch() && nube.waitForReadyRead(60000))
      salida += nube.readAllStandardOutput();
    ASSERT_TRUE(m.hasMatch()) << salida.toStdString() << nube.readAllStandardError().toStdString();
    const TCliente cliente(m.captured(1));
    ASSERT_TRUE(cliente.Valido());
    const TJsonDocumento puntos = cliente.Filas(QStringLiteral("PuntosVenta"));
    ASSERT_EQ(puntos.Size(), 1u);
    EXPECT_EQ(JsonEntero(puntos[0], QStringLiteral("idpv")), 1);
    EXPECT_EQ(JsonEntero(puntos[0], QStringLiteral("itipo")), caso.tipo);
    nube.terminate();
    EXPECT_TRUE(nube.waitForFinished(20000));
  }
}

// The e-invoicing variant over the kind-3 point of sale: only point of sale 1's e-invoicing columns
// and the generic customer's document differ from the plain demo; the production flag follows
// the option.
TEST(SemillaTipoPuntoDeVenta, FacturaElectronicaEnHomologacionYEnProduccion) {
  QTemporaryDir dir;
  const QString carpetaFE = CarpetaFacturaElectronica(dir);
  const auto demo = Nube(dir.filePath(QStringLiteral("demo")), 0);
  const auto otraDemo = Nube(dir.filePath(QStringLiteral("otra")), 0);
  const TCliente a(demo->UrlBase()), a2(otraDemo->UrlBase());
  ASSERT_TRUE(a.Valido() && a2.Valido());
  for (const bool produccion : {false, true}) {
    SCOPED_TRACE(produccion ? "produccion" : "homologacion");
    TOpcionesSemilla opciones;
    opciones.TipoPuntoDeVenta = 3;
    opciones.FacturaElectronica = carpetaFE;
    opciones.FacturaElectronicaEnProduccion = produccion;
    const QString datos = dir.filePath(produccion ? QStringLiteral("fe-produccion") : QStringLiteral("fe-homologacion"));
    auto fe = Nube(datos, opciones);
    const TCliente b(fe->UrlBase());
    ASSERT_TRUE(b.Valido());
    QStringList esperadas = {QStringLiteral("Clientes 1 sdocumento: 0 -> 99999999"),
                             QStringLiteral("PuntosVenta 1 idpvcaea:  -> 5"), QStringLiteral("PuntosVenta 1 itipo: 0 -> 3"),
                             QStringLiteral("PuntosVenta 1 safipcrt:  -> ") + QString::fromLatin1(kCertificadoPrueba),
                             QStringLiteral("PuntosVenta 1 safipkey:  -> ") + QString::fromLatin1(kLlavePrueba)};
    if (produccion) esperadas << QStringLiteral("PuntosVenta 1 bfeenproduccion: F -> T");
    // The two pending sales, each with two items and its cash movement, in their closed shift.
    esperadas << QStringLiteral("Ventas +2") << QStringLiteral("VentasItems +4") << QStringLiteral("MovCaja +2")
              << QStringLiteral("Cajas +1");
    QStringList diferencias = DiferenciasConLaDemo(a, a2, b);
    diferencias.sort();
    esperadas.sort();
    EXPECT_EQ(diferencias, esperadas) << diferencias.join('\n').toStdString();
    ComprobarPendientesFE(b);

    // A restart on the same data file with the key gone is refused before it serves: the run
    // would otherwise go on with a point of sale whose key nobody has.
    fe.reset();
    ASSERT_TRUE(QFile::rename(carpetaFE + QStringLiteral("/pv.key"), carpetaFE + QStringLiteral("/pv.key.aparte")));
    TNubeLocal otra(datos, QStringLiteral("demo"));
    otra.EstablecerOpcionesSemilla(opciones);
    try {
      otra.Iniciar();
      ADD_FAILURE() << "arrancó sin pv.key";
    } catch (const std::exception& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("falta la llave del punto de venta"))) << e.what();
    }
    ASSERT_TRUE(QFile::rename(carpetaFE + QStringLiteral("/pv.key.aparte"), carpetaFE + QStringLiteral("/pv.key")));
  }
}

// The program's options: taken with --tipo-pv 3, and refused at the start, with a text naming the
// fault, when the folder's certificate or key cannot be used or the options do not go together.
TEST(SemillaTipoPuntoDeVenta, LasOpcionesDeFacturaElectronicaDelPrograma) {
  QTemporaryDir dir;
  const QString fe = CarpetaFacturaElectronica(dir);
  const QString sinLlave = dir.filePath(QStringLiteral("sin-llave"));
  EscribirArchivo(sinLlave + QStringLiteral("/pv.crt"), kCertificadoPrueba);
  const QString llaveVacia = dir.filePath(QStringLiteral("llave-vacia"));
  EscribirArchivo(llaveVacia + QStringLiteral("/pv.crt"), kCertificadoPrueba);
  EscribirArchivo(llaveVacia + QStringLiteral("/pv.key"), "\n");
  const QString crtCarpeta = dir.filePath(QStringLiteral("crt-carpeta"));
  QDir().mkpath(crtCarpeta + QStringLiteral("/pv.crt"));
  EscribirArchivo(crtCarpeta + QStringLiteral("/pv.key"), kLlavePrueba);
  const QString tipo3 = QStringLiteral("--tipo-pv"), tres = QStringLiteral("3"),
                opcion = QStringLiteral("--factura-electronica"), produccion = QStringLiteral("--fe-produccion");
  const struct {
    QStringList argumentos;
    const char* produccion;  // bfeenproduccion of point of sale 1; nullptr: refused with the text below
    const char* error;
  } casos[] = {
      {{tipo3, tres, opcion, fe}, "F", nullptr},
      {{tipo3, tres, opcion, fe, produccion}, "T", nullptr},
      {{tipo3, tres, opcion, dir.filePath(QStringLiteral("no-existe"))}, nullptr, "falta el certificado del punto de venta"},
      {{tipo3, tres, opcion, sinLlave}, nullptr, "falta la llave del punto de venta"},
      {{tipo3, tres, opcion, llaveVacia}, nullptr, "no hay nada en la llave del punto de venta"},
      {{tipo3, tres, opcion, crtCarpeta}, nullptr, "no se puede leer el certificado del punto de venta"},
      {{tipo3, QStringLiteral("2"), opcion, fe}, nullptr, "--factura-electronica va con --tipo-pv 3"},
      {{opcion, fe}, nullptr, "--factura-electronica va con --tipo-pv 3"},
      {{tipo3, tres, produccion}, nullptr, "--fe-produccion va con --factura-electronica"},
      {{tipo3, tres, opcion, produccion}, nullptr, "--factura-electronica quiere la CARPETA"},
  };
  int n = 0;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.argumentos.join(' ').toStdString());
    QProcess nube;
    QByteArray error;
    const QString base = ArrancarPrograma(nube, dir.filePath(QStringLiteral("datos-%1").arg(++n)), caso.argumentos, &error);
    if (!caso.produccion) {
      EXPECT_TRUE(base.isEmpty());
      EXPECT_EQ(nube.exitCode(), 1);
      EXPECT_TRUE(QString::fromUtf8(error).contains(QString::fromUtf8(caso.error))) << error.toStdString();
      continue;
    }
    ASSERT_FALSE(base.isEmpty()) << error.toStdString();
    const TCliente cliente(base);
    ASSERT_TRUE(cliente.Valido());
    const TJsonDocumento puntos = cliente.Filas(QStringLiteral("PuntosVenta"));
    ASSERT_EQ(puntos.Size(), 1u);
    EXPECT_EQ(JsonEntero(puntos[0], QStringLiteral("itipo")), 3);
    EXPECT_EQ(JsonTexto(puntos[0], QStringLiteral("bfeenproduccion")), QString::fromLatin1(caso.produccion));
    EXPECT_EQ(JsonEntero(puntos[0], QStringLiteral("idpvcaea")), 5);
    EXPECT_EQ(JsonTexto(puntos[0], QStringLiteral("safipcrt")), QString::fromLatin1(kCertificadoPrueba));
    EXPECT_EQ(JsonTexto(puntos[0], QStringLiteral("safipkey")), QString::fromLatin1(kLlavePrueba));
    nube.terminate();
    EXPECT_TRUE(nube.waitForFinished(20000));
  }
}
