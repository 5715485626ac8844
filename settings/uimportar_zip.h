#pragma once
// What the spreadsheet readers share: the rows gathered within the reading limits, and (for the
// Excel 2007 and OpenDocument readers) the zip container opened with its entry names checked.

#include "settings/uimportar.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class QuaZip;
class QuaZipFile;
class QXmlStreamReader;

// The sheet's rows as a reader meets them. Rows and columns count from 0; whatever lies past
// kMaxFilasImportar rows or kMaxColumnasImportar columns is dropped.
class TFilasPlanilla {
public:
  // Puts a cell into a row being built; blank cells only stretch the row when a later cell
  // follows.
  static void Poner(std::vector<TCeldaPlanilla>& Fila, qint64 Columna, TCeldaPlanilla Celda);
  // A finished row at its index, repeated that many times (an OpenDocument row may stand for
  // several). A row met twice keeps the cells of both, the later ones winning.
  void Fila(qint64 Indice, std::vector<TCeldaPlanilla> Celdas, qint64 Repeticiones = 1);
  // True once the row index lies past the last row read: the reader may stop there.
  static bool Completa(qint64 Indice) { return Indice >= kMaxFilasImportar; }
  // A cell already put, or null.
  TCeldaPlanilla* Celda(qint64 Fila, qint64 Columna);
  TPlanilla Terminar();

private:
  std::vector<std::vector<TCeldaPlanilla>> m_filas;
};

// A spreadsheet's zip. Opening refuses a file that is no zip or whose central directory is cut
// short, and one holding any entry with an absolute name or a ".." part. Names are looked up
// without regard to case, as the package formats ask.
class TZipPlanilla {
public:
  // Formato names the kind in messages ("Excel 2007", "OpenDocument").
  TZipPlanilla(const QString& Archivo, const QString& Formato);
  ~TZipPlanilla();
  TZipPlanilla(const TZipPlanilla&) = delete;
  TZipPlanilla& operator=(const TZipPlanilla&) = delete;

  bool Existe(const QString& Nombre) const;
  // The whole entry, for the small parts held in memory; raises when it is missing, larger than
  // the reader takes, or damaged.
  QByteArray Leer(const QString& Nombre);
  // The entry opened for reading as a stream (one at a time); raises when it is missing.
  std::unique_ptr<QuaZipFile> Abrir(const QString& Nombre);
  // Closes a streamed entry, raising when what was read of it was damaged.
  void Cerrar(QuaZipFile& Entrada, const QString& Nombre);
  // The parse of an entry failed, or its content makes no sense: raises the damaged-file message.
  [[noreturn]] void Danado(const QString& Detalle) const;
  // Raises the damaged-file message when the XML reader stopped on an error.
  void ComprobarXml(const QXmlStreamReader& Xml, const QString& Nombre) const;

  const QString& Archivo() const { return m_archivo; }

private:
  QString NombreReal(const QString& Nombre) const;

  QString m_archivo;
  QString m_formato;
  std::unique_ptr<QuaZip> m_zip;
  QHash<QString, QString> m_nombres;  // lower-cased name -> name in the zip
};
