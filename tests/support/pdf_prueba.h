#pragma once
// Reading PDFs back in tests with poppler's, qpdf's and zbar's tools (scripts/packages.txt):
// the page size, the text, the fonts, the structure check and the QR codes of a page.

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The output of a program run with arguments (stdout, with stderr appended when Error is
// given), or an empty text when it could not run.
QString SalidaPrograma(const QString& Programa, const QStringList& Argumentos, int* Codigo = nullptr);
// The number of pages and the first page's size in points, from pdfinfo.
int PaginasPDF(const QString& Archivo, QSizeF* Tamano = nullptr);
// pdftotext -layout of the whole document (or one page).
QString TextoPDF(const QString& Archivo, int Pagina = 0);
// The font names pdffonts lists.
QStringList FuentesPDF(const QString& Archivo);
// qpdf --check succeeded.
bool EstructuraPDFValida(const QString& Archivo);
// The QR texts zbarimg reads on a page rendered by pdftoppm at 150 dpi.
QStringList CodigosQRPDF(const QString& Archivo, int Pagina = 1);
// Renders every page as PNG into Carpeta with the prefix (pdftoppm); the files made.
QStringList RenderizarPDF(const QString& Archivo, const QString& Carpeta, const QString& Prefijo);
