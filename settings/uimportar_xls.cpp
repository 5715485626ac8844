// The Excel 97 reader, through freexl: it parses the compound file and the BIFF records and hands
// each cell of the selected sheet as a number or a UTF-8 text.

#include "settings/uimportar.h"
#include "settings/uimportar_zip.h"

#include "platform/excepcion.h"

#include <freexl.h>
#include <QFile>
#include <QFileInfo>

namespace {

// The handle freexl gives, closed on every way out.
class TLibroXls {
public:
  ~TLibroXls() {
    // The handle stays null when freexl_open gave none, and then there is nothing to close.
    if (m_h) freexl_close(m_h);
  }
  // freexl_open writes the handle through this address, so it is owned at once and gets closed
  // even if the very next check raises.
  const void** Direccion() { return &m_h; }
  const void* Handle() const { return m_h; }

private:
  const void* m_h = nullptr;
};

}  // namespace

TPlanilla LeerPlanillaXls(const QString& Archivo) {
  // freexl's code says which layer failed; the operator is told in words, the code kept for
  // support.
  auto Danado = [&](int codigo) {
    QString parte = QStringLiteral("su libro no se puede leer");
    // The container codes are negative and run downwards, which is why the range below goes from
    // "at most" the first to "at least" the last.
    if (codigo == FREEXL_INSUFFICIENT_MEMORY) parte = QStringLiteral("no hay memoria suficiente para leerla");
    else if ((codigo <= FREEXL_INVALID_CFBF_HEADER && codigo >= FREEXL_CFBF_ILLEGAL_FAT_ENTRY) ||
             codigo == FREEXL_INVALID_MINI_STREAM)
      parte = QStringLiteral("su contenedor no se puede leer");
    else if (codigo == FREEXL_INVALID_CHARACTER || codigo == FREEXL_UNSUPPORTED_CHARSET)
      parte = QStringLiteral("sus textos no se pueden leer");
    throw Excepcion(
        QStringLiteral("La planilla %1 está dañada o incompleta, o no es un archivo Excel 97-2003 (%2, código %3)")
            .arg(Archivo, parte)
            .arg(codigo));
  };
  if (!QFileInfo(Archivo).isFile()) throw Excepcion(QStringLiteral("No se encontró la planilla %1").arg(Archivo));
  TLibroXls libro;
  // The encoded name is a temporary that lives until the end of this statement, long enough for
  // the call.
  const int abierto = freexl_open(QFile::encodeName(Archivo).constData(), libro.Direccion());
  // freexl answers FREEXL_OK without a handle for a file it cannot parse.
  if (abierto != FREEXL_OK || !libro.Handle()) Danado(abierto);
  const void* h = libro.Handle();

  unsigned int info = 0;
  // Asked before any sheet is touched, so a protected workbook gets the advice about its password
  // and not a damage message. The value in info counts only when the call itself succeeded.
  if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
    throw Excepcion(
        QStringLiteral("La planilla %1 está protegida con contraseña: guárdela sin ella para importarla").arg(Archivo));
  if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0)
    throw Excepcion(QStringLiteral("La planilla %1 no tiene hojas").arg(Archivo));
  // The dimensions and cell calls below work on the active worksheet, so the first sheet has to be
  // selected before them.
  if (const int r = freexl_select_active_worksheet(h, 0); r != FREEXL_OK) Danado(r);
  unsigned int nFilas = 0;
  unsigned short nColumnas = 0;
  if (const int r = freexl_worksheet_dimensions(h, &nFilas, &nColumnas); r != FREEXL_OK) Danado(r);

  TFilasPlanilla filas;
  // The .xls format stops at 65536 rows and 256 columns, so in a regular file only the column
  // limit cuts anything: a sheet 256 columns wide is read up to its column 101.
  const unsigned int hastaFila = std::min<unsigned int>(nFilas, kMaxFilasImportar);
  const unsigned short hastaColumna = std::min<unsigned short>(nColumnas, kMaxColumnasImportar);
  for (unsigned int f = 0; f < hastaFila; ++f) {
    std::vector<TCeldaPlanilla> fila;
    for (unsigned short c = 0; c < hastaColumna; ++c) {
      FreeXL_CellValue v;
      // One unreadable cell refuses the whole file; no partial table is returned.
      if (const int r = freexl_get_cell_value(h, f, c, &v); r != FREEXL_OK) Danado(r);
      TCeldaPlanilla celda;
      switch (v.type) {
        case FREEXL_CELL_INT:
          celda.Tipo = TCeldaPlanilla::TTipo::Numero;
          celda.Numero = double(v.value.int_value);
          break;
        case FREEXL_CELL_DOUBLE:
          celda.Tipo = TCeldaPlanilla::TTipo::Numero;
          celda.Numero = v.value.double_value;
          break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
          celda.Tipo = TCeldaPlanilla::TTipo::Texto;
          // freexl owns the text, which goes away with the handle, so the cell takes its own copy.
          // Dates and times also arrive as text and are kept that way.
          celda.Texto = QString::fromUtf8(v.value.text_value);
          break;
        // Empty cells and other types stay blank, and Poner drops them.
        default: break;
      }
      TFilasPlanilla::Poner(fila, c, std::move(celda));
    }
    // A blank row is passed on without cells and is not stored, but f still counts it, so the next
    // row lands at its own index.
    filas.Fila(f, std::move(fila));
  }
  return filas.Terminar();
}
