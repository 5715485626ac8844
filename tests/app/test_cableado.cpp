// The start-up's wiring against the README: after every installer ran, the required hooks still
// empty are exactly the README's list of pieces not built yet, and every window the commands and
// the main window's initialisation ask a factory for is installed or listed there as not built.
// A later piece that fills a hook or a window must take it off the README's list in the same change.
#include "tests/support/entorno.h"

#include "app/uarranque.h"
#include "app/ucomandos.h"
#include "app/umain.h"
#include "checkout/ucobrarventa.h"
#include "checkout/upasoscobro.h"
#include "fiscal/uinstalarimpresionfiscal.h"
#include "data/ganchos_declarados.h"
#include "kit/uventanas.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

namespace {

// The names in backquotes between the README's "<!-- Marca -->" and "<!-- /Marca -->".
QStringList ListaDelReadme(const QString& Marca) {
  QFile f(QStringLiteral(MOSTROVA_FUENTES "/README.md"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << "README.md no se pudo leer";
  const QString texto = QString::fromUtf8(f.readAll());
  const QString inicio = QStringLiteral("<!-- ") + Marca + QStringLiteral(" -->");
  const QString fin = QStringLiteral("<!-- /") + Marca + QStringLiteral(" -->");
  const qsizetype i = texto.indexOf(inicio);
  const qsizetype j = texto.indexOf(fin);
  EXPECT_GE(i, 0) << "falta la marca " << inicio.toStdString();
  EXPECT_GT(j, i) << "falta la marca " << fin.toStdString();
  QStringList nombres;
  if (i < 0 || j <= i) return nombres;
  const QString bloque = texto.mid(i + inicio.size(), j - i - inicio.size());
  static const QRegularExpression nombre(QStringLiteral("`([A-Za-z0-9_.]+)`"));
  for (auto m = nombre.globalMatch(bloque); m.hasNext();) nombres << m.next().captured(1);
  return nombres;
}

std::string Lista(QStringList l) {
  l.sort();
  return l.join(QStringLiteral(", ")).toStdString();
}

class Cableado : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    InstalarGanchosPrograma();
  }
};

}  // namespace

TEST_F(Cableado, LosGanchosRequeridosVaciosSonLosQueElReadmeDaPorNoConstruidos) {
  // Empty once every required hook is built; the marks themselves are checked by the reading.
  const QStringList readme = ListaDelReadme(QStringLiteral("ganchos-requeridos"));
  EXPECT_EQ(readme.size(), QSet<QString>(readme.begin(), readme.end()).size()) << "README repite un nombre";
  EXPECT_EQ(Lista(GanchosRequeridosVacios()), Lista(readme))
      << "la lista de ganchos requeridos vacíos del README no es la del arranque";
  // Every name the README lists is a declared hook, so a misspelt one cannot hide a filled hook.
  QStringList declarados;
  for (const TDeclaracionGancho& g : GanchosDeclarados()) declarados << g.Nombre;
  for (const QString& n : readme) EXPECT_TRUE(declarados.contains(n)) << n.toStdString();
}

TEST_F(Cableado, LosPasosPropiosDelCobroYLosFiscalesQuedanInstaladosEnCualquierOrden) {
  const QStringList vacios = GanchosRequeridosVacios();
  for (const char* paso : {"VerificarErrorLimiteDeCredito", "GuardarPuntosFidelizacion", "InformarVentaCentroComercial"})
    EXPECT_FALSE(vacios.contains(QStringLiteral("PasosCobro.") + QString::fromLatin1(paso))) << paso;
  // Each installer takes the set and puts it back whole, so neither drops the other's steps.
  const std::function<void()> ordenes[][2] = {{InstalarGanchosCobro, InstalarImpresionFiscal},
                                               {InstalarImpresionFiscal, InstalarGanchosCobro}};
  for (const auto& orden : ordenes) {
    InstalarPasosCobro({});
    orden[0]();
    orden[1]();
    const TPasosCobro p = PasosCobro();
    EXPECT_TRUE(p.VerificarErrorLimiteDeCredito && p.GuardarPuntosFidelizacion && p.InformarVentaCentroComercial);
    EXPECT_TRUE(p.VerificarImpresoraFiscal && p.VerificarImpresionManual && p.ImprimirFiscalSerial &&
                p.ImprimirFiscalHTTP);
  }
  InstalarGanchosPrograma();
}

TEST_F(Cableado, CadaVentanaQuePidenLosComandosYElInicioEstaInstaladaOPendienteEnElReadme) {
  const QStringList pendientes = ListaDelReadme(QStringLiteral("ventanas-no-construidas"));
  QStringList pedidas;
  for (const TComandoVentana& c : TablaComandosVentana()) pedidas << QString::fromLatin1(c.Ventana);
  pedidas << TfrmMain::NombresDialogos();
  pedidas.removeDuplicates();
  QStringList faltan;
  for (const QString& n : pedidas) {
    // The notice window has its own default when no factory is installed.
    if (n == QLatin1String("TfrmAviso")) continue;
    if (!HayFabricaVentana(n) && !pendientes.contains(n)) faltan << n;
  }
  EXPECT_EQ(Lista(faltan), "") << "ventanas sin fábrica que el README no da por pendientes";
  // A window the README lists as pending but that is installed: the README lags behind.
  QStringList construidas;
  for (const QString& n : pendientes)
    if (HayFabricaVentana(n)) construidas << n;
  EXPECT_EQ(Lista(construidas), "") << "ventanas que el README da por pendientes y ya se instalan";
  // And each pending name is one something asks for, so the list holds no stale entry.
  for (const QString& n : pendientes) EXPECT_TRUE(pedidas.contains(n)) << n.toStdString();
}
