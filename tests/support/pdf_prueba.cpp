/*
 * Runs the command-line PDF tools and turns what they print, or the images they write, into values
 * a test can compare. All the readers go through SalidaPrograma and none of them reports a failure
 * itself: when a tool cannot run they give 0 pages, an empty text or list, or false.
 */
#include "tests/support/pdf_prueba.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

// waitForFinished is false both when the program did not start and when it ran over 60 seconds;
// either way the code is -1 and the text empty. A crash also gives -1 but keeps the output printed
// so far, and a nonzero exit shows only in Codigo.
QString SalidaPrograma(const QString& Programa, const QStringList& Argumentos, int* Codigo) {
  QProcess p;
  p.start(Programa, Argumentos);
  if (!p.waitForFinished(60000)) {
    p.kill();
    if (Codigo) *Codigo = -1;
    return QString();
  }
  if (Codigo) *Codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromUtf8(p.readAllStandardOutput());
}

int PaginasPDF(const QString& Archivo, QSizeF* Tamano) {
  const QString info = SalidaPrograma(QStringLiteral("pdfinfo"), {Archivo});
  const auto paginas = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  // A line "Page size: 595.28 x 841.89 pts" gives QSizeF(595.28, 841.89); without a match Tamano
  // keeps the caller's value.
  const auto tam = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
  if (Tamano && tam.hasMatch()) *Tamano = QSizeF(tam.captured(1).toDouble(), tam.captured(2).toDouble());
  return paginas.hasMatch() ? paginas.captured(1).toInt() : 0;
}

QString TextoPDF(const QString& Archivo, int Pagina) {
  QStringList args{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
  if (Pagina > 0) args << QStringLiteral("-f") << QString::number(Pagina) << QStringLiteral("-l") << QString::number(Pagina);
  // The final "-" sends the text to stdout; without it pdftotext would write a file beside the
  // PDF.
  args << Archivo << QStringLiteral("-");
  return SalidaPrograma(QStringLiteral("pdftotext"), args);
}

QStringList FuentesPDF(const QString& Archivo) {
  QStringList r;
  const QStringList lineas = SalidaPrograma(QStringLiteral("pdffonts"), {Archivo}).split(QLatin1Char('\n'));
  // The first two lines are the column titles and the dashes under them. A subset font keeps its
  // prefix, as in "ABCDEF+DejaVuSans".
  for (int i = 2; i < lineas.size(); ++i) {
    const QString nombre = lineas[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (!nombre.isEmpty()) r << nombre;
  }
  return r;
}

// qpdf exits with 3 for mere warnings, so a file that only draws warnings counts as not valid too.
bool EstructuraPDFValida(const QString& Archivo) {
  int codigo = -1;
  (void)SalidaPrograma(QStringLiteral("qpdf"), {QStringLiteral("--check"), Archivo}, &codigo);
  return codigo == 0;
}

QStringList RenderizarPDF(const QString& Archivo, const QString& Carpeta, const QString& Prefijo) {
  QDir().mkpath(Carpeta);
  const QString base = QDir(Carpeta).filePath(Prefijo);
  (void)SalidaPrograma(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), Archivo, base});
  QStringList r;
  // pdftoppm pads the page numbers to equal width, so name order is page order. Files already in
  // the folder under the same prefix are listed too.
  for (const QString& f : QDir(Carpeta).entryList({Prefijo + QStringLiteral("*.png")}, QDir::Files, QDir::Name))
    r << QDir(Carpeta).filePath(f);
  return r;
}

QStringList CodigosQRPDF(const QString& Archivo, int Pagina) {
  // With -singlefile the image is named exactly pagina.png, with no page number, so zbarimg can be
  // given its name. The folder goes when the function returns.
  QTemporaryDir dir;
  const QString base = dir.filePath(QStringLiteral("pagina"));
  (void)SalidaPrograma(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"),
                                                    QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(Pagina),
                                                    QStringLiteral("-l"), QString::number(Pagina), Archivo, base});
  const QString salida = SalidaPrograma(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"),
                                                                     base + QStringLiteral(".png")});
  QStringList r;
  for (const QString& l : salida.split(QLatin1Char('\n')))
    if (!l.trimmed().isEmpty()) r << l.trimmed();
  return r;
}
