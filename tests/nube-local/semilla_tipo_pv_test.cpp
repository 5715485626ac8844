// The seed's variant with a point of sale of another kind (a fiscal printer's): as the point of
// sale downloads the rows from the stand-in on a loopback port, only the kind of point of sale 1
// differs from the seed it varies, and customer 3 is there for its A invoices.

#include "data/globales_fiscal.h"
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "tests/support/textos_gtest.h"
#include "tools/nube-local/semillas.h"
#include "tools/nube-local/servidor.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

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

std::unique_ptr<TNubeLocal> Nube(const QString& Carpeta, int TipoPuntoDeVenta) {
  auto nube = std::make_unique<TNubeLocal>(Carpeta, QStringLiteral("demo"));
  TOpcionesSemilla opciones;
  opciones.TipoPuntoDeVenta = TipoPuntoDeVenta;
  nube->EstablecerOpcionesSemilla(opciones);
  EXPECT_GT(nube->Iniciar(), 0);
  return nube;
}

}  // namespace

// Every table, row by row and column by column, against two plain demo seeds: a column in which
// the two plain seeds differ (a stamp of the moment of seeding) tells nothing and is left out.
TEST(SemillaTipoPuntoDeVenta, SoloCambiaElTipoDelPuntoDeVenta1YElCliente3QuedaParaLasFacturasA) {
  QTemporaryDir dir;
  const auto demo = Nube(dir.filePath(QStringLiteral("demo")), 0);
  const auto otraDemo = Nube(dir.filePath(QStringLiteral("otra")), 0);
  const auto fiscal = Nube(dir.filePath(QStringLiteral("fiscal")), 2);
  const TCliente a(demo->UrlBase()), a2(otraDemo->UrlBase()), b(fiscal->UrlBase());
  ASSERT_TRUE(a.Valido() && a2.Valido() && b.Valido());

  const TJsonDocumento modelos = a.Filas(QStringLiteral("Modelos"));
  ASSERT_GT(modelos.Size(), 10u);
  QStringList diferencias;
  int comparadas = 0;
  for (const TJsonValor& modelo : modelos.GetArray()) {
    const QString tabla = JsonTexto(modelo, QStringLiteral("idtabla"));
    SCOPED_TRACE(tabla.toStdString());
    const TJsonDocumento fa = a.Filas(tabla), fa2 = a2.Filas(tabla), fb = b.Filas(tabla);
    ASSERT_EQ(fb.Size(), fa.Size());
    ASSERT_EQ(fa2.Size(), fa.Size());
    for (rapidjson::SizeType i = 0; i < fa.Size(); ++i) {
      for (const auto& m : fa[i].GetObject()) {
        const TJsonValor* igual = JsonMiembro(fa2[i], m.name.GetString());
        const TJsonValor* variante = JsonMiembro(fb[i], m.name.GetString());
        ASSERT_NE(variante, nullptr) << m.name.GetString();
        if (!igual || *igual != m.value) continue;
        ++comparadas;
        if (*variante != m.value)
          diferencias << QStringLiteral("%1 %2 %3: %4 -> %5")
                             .arg(tabla, JsonValorComoTexto(fa[i]["idpv"].IsNull() ? fa[i]["id"] : fa[i]["idpv"]),
                                  QString::fromUtf8(m.name.GetString()), JsonValorComoTexto(m.value),
                                  JsonValorComoTexto(*variante));
      }
    }
  }
  EXPECT_GT(comparadas, 1000);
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
