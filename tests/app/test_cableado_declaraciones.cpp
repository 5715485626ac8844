// The hook registry holds every hook of the program, not only those whose file the program links
// for another reason: each declaration runs from its folder's installer, which the start-up calls.
// A declaration made as a constant while the program loads would show in a test executable that
// links its file and vanish from the program, where a static library leaves an unused file out;
// so the declarations are checked both ways: each declaring file of the tree is reached by the
// start-up's installers, and the program itself reports the README's list of hooks not built yet.
#include "tests/support/entorno.h"
#include "tests/support/programa.h"

#include "app/uarranque.h"
#include "data/ganchos_declarados.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

const QString kFuentes = QStringLiteral(MOSTROVA_FUENTES);

// The tree's source files that declare a hook, relative to the source folder. Tests, benchmarks
// and the registry itself are not the program's declarations.
QStringList ArchivosQueDeclaran() {
  static const QRegularExpression llamada(QStringLiteral("\\bDeclararGancho\\s*\\("));
  QStringList archivos;
  QDirIterator it(kFuentes, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString ruta = QDir(kFuentes).relativeFilePath(it.next());
    const QString raiz = ruta.section(QLatin1Char('/'), 0, 0);
    if (raiz.startsWith(QLatin1String("build")) || raiz.startsWith(QLatin1Char('.')) ||
        raiz == QLatin1String("tests") || raiz == QLatin1String("bench") || raiz == QLatin1String("third_party") ||
        ruta == QLatin1String("data/ganchos_declarados.cpp"))
      continue;
    QFile f(it.filePath());
    if (f.open(QIODevice::ReadOnly) && llamada.match(QString::fromUtf8(f.readAll())).hasMatch()) archivos << ruta;
  }
  archivos.sort();
  return archivos;
}

// The README's names between "<!-- ganchos-requeridos -->" and its end mark.
// Nothing when the README or its marks are missing; an empty list when every hook is built.
std::optional<QStringList> RequeridosDelReadme() {
  QFile f(kFuentes + QStringLiteral("/README.md"));
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
  const QString texto = QString::fromUtf8(f.readAll());
  const QString inicio = QStringLiteral("<!-- ganchos-requeridos -->");
  const qsizetype i = texto.indexOf(inicio);
  const qsizetype j = texto.indexOf(QStringLiteral("<!-- /ganchos-requeridos -->"));
  if (i < 0 || j <= i) return std::nullopt;
  QStringList nombres;
  static const QRegularExpression nombre(QStringLiteral("`([A-Za-z0-9_.]+)`"));
  for (auto m = nombre.globalMatch(texto.mid(i + inicio.size(), j - i - inicio.size())); m.hasNext();)
    nombres << m.next().captured(1);
  nombres.sort();
  return nombres;
}

class CableadoDeclaraciones : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    InstalarGanchosPrograma();
  }
};

}  // namespace

TEST_F(CableadoDeclaraciones, CadaArchivoQueDeclaraGanchosLoAlcanzanLosInstaladoresDelArranque) {
  QSet<QString> alArrancar;
  QStringList alCargar;
  for (const TDeclaracionGancho& g : GanchosDeclarados()) {
    if (g.Nombre.startsWith(QLatin1String("PruebaRegistro."))) continue;
    if (g.AlCargar) alCargar << g.Nombre;
    alArrancar << QDir::cleanPath(g.Archivo);
  }
  EXPECT_EQ(alCargar.join(QStringLiteral(", ")).toStdString(), "")
      << "ganchos declarados al cargar el programa y no por el instalador de su carpeta";

  const QStringList archivos = ArchivosQueDeclaran();
  // The scan must see the tree: a handful of folders declare hooks.
  EXPECT_GT(archivos.size(), 20) << kFuentes.toStdString();
  QStringList sinInstalador;
  for (const QString& ruta : archivos) {
    const QString sufijo = QLatin1Char('/') + ruta;
    const bool alcanzado = std::any_of(alArrancar.begin(), alArrancar.end(), [&](const QString& a) {
      return a == ruta || a.endsWith(sufijo);
    });
    if (!alcanzado) sinInstalador << ruta;
  }
  EXPECT_EQ(sinInstalador.join(QStringLiteral(", ")).toStdString(), "")
      << "archivos que declaran ganchos que ningún instalador llamado por el arranque declara";
}

TEST(CableadoPrograma, ElProgramaInformaAlArrancarLosGanchosQueElReadmeDaPorNoConstruidos) {
  const std::optional<QStringList> lista = RequeridosDelReadme();
  ASSERT_TRUE(lista) << "README.md sin la lista de ganchos requeridos";
  const QStringList readme = *lista;
  QTemporaryDir casa;
  ASSERT_TRUE(casa.isValid());
  auto programa = IniciarPrograma(QStringLiteral(MOSTROVA_EJECUTABLE), casa.path());
  ASSERT_TRUE(programa->waitForStarted(30000));
  // The program writes the line right after its installers ran, before the login shows.
  const QString marca = QStringLiteral("Ganchos requeridos sin instalar (aún no construidos): ");
  const QString carpetaLog = casa.path() + QStringLiteral("/datos/Mostrova/log");
  QString linea;
  auto leer = [&] {
    for (const QString& n : QDir(carpetaLog).entryList({QStringLiteral("debug-*.log")}, QDir::Files)) {
      QFile f(carpetaLog + QLatin1Char('/') + n);
      if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
      for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (l.contains(marca)) linea = l;
    }
    return !linea.isEmpty();
  };
  QTRY_VERIFY_WITH_TIMEOUT(leer(), 30000);
  TerminarPrograma(*programa);
  // The program names none when every hook is installed.
  const QString resto = linea.mid(linea.indexOf(marca) + marca.size()).trimmed();
  QStringList vacios = resto == QStringLiteral("ninguno") ? QStringList() : resto.split(QStringLiteral(", "));
  vacios.sort();
  EXPECT_EQ(vacios.join(QStringLiteral(", ")).toStdString(), readme.join(QStringLiteral(", ")).toStdString())
      << "el programa no informa la lista de ganchos requeridos vacíos del README";
}
