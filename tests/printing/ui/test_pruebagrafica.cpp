// The graphic test page of the printer assistant, printed as PDF on the IPP sample printer.
#include "printing/ui/uimprimirpruebagrafica.h"
#include "tests/support/entorno.h"
#include "tests/support/impresoras_prueba.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Prints on a test printer, takes the job back as bytes and checks its PDF signature, then pipes
// it through pdftotext to check the text and the page count. Without that tool only the signature
// is checked.
class PruebaGrafica : public EntornoDatos {};

TEST_F(PruebaGrafica, PaginaComoPDFDeUnaPagina) {
  TImpresoraIPPPrueba impresora(QStringLiteral("Laser"));
  ImprimirPruebaGrafica(impresora.Nombre());
  const QStringList trabajos = impresora.EsperarTrabajos(1);
  ASSERT_EQ(trabajos.size(), 1);
  const QByteArray pdf = impresora.Contenido(trabajos[0]);
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext missing";
  QProcess p;
  p.start(pdftotext, {QStringLiteral("-"), QStringLiteral("-")});
  p.write(pdf);
  // Marks the end of the input, which pdftotext needs before it can finish.
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(20000));
  const QString texto = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(texto.contains(QStringLiteral("Prueba Mostrova")));
  // pdftotext ends each page with a form feed.
  EXPECT_EQ(texto.count(QLatin1Char('\f')), 1);  // one page
}

}  // namespace
