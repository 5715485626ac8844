/*
 * Asks for one file path, through the installed responder if there is one and through QFileDialog
 * otherwise. ElegirArchivo passes either answer through ConExtension, so a saved name gets its
 * default extension whichever of the two supplied it. An empty path means cancelled and stays
 * empty all the way.
 */
#include "kit/uelegirarchivo.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {
TElegirArchivo& Responder() {
  static TElegirArchivo r;
  return r;
}

// With the extension "xls", "ventas" becomes "ventas.xls", while "ventas.ods" keeps its own. Paths
// to open are returned as they came, since they name an existing file.
QString ConExtension(QString Archivo, const TPedidoArchivo& Pedido) {
  if (Archivo.isEmpty() || Pedido.Modo != TModoElegirArchivo::Guardar || Pedido.ExtensionPorDefecto.isEmpty())
    return Archivo;
  if (QFileInfo(Archivo).suffix().isEmpty()) Archivo += QLatin1Char('.') + Pedido.ExtensionPorDefecto;
  return Archivo;
}

QString ConDialogo(QWidget* Padre, const TPedidoArchivo& Pedido) {
  const bool guardar = Pedido.Modo == TModoElegirArchivo::Guardar;
  QFileDialog dialogo(Padre);
  dialogo.setWindowTitle(!Pedido.Titulo.isEmpty() ? Pedido.Titulo
                                                   : (guardar ? QStringLiteral("Guardar") : QStringLiteral("Abrir")));
  dialogo.setAcceptMode(guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialogo.setFileMode(guardar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The save form asks before it overwrites a file (the dialog's own question).
  dialogo.setOption(QFileDialog::DontConfirmOverwrite, false);
  if (!Pedido.Filtros.isEmpty()) dialogo.setNameFilters(Pedido.Filtros);
  if (!Pedido.ExtensionPorDefecto.isEmpty()) dialogo.setDefaultSuffix(Pedido.ExtensionPorDefecto);
  // A starting folder that no longer exists is ignored, and the dialog opens where it would by
  // itself.
  if (!Pedido.CarpetaInicial.isEmpty() && QDir(Pedido.CarpetaInicial).exists()) dialogo.setDirectory(Pedido.CarpetaInicial);
  // The folder is set before the name, so that a bare file name is proposed inside it.
  if (!Pedido.NombrePropuesto.isEmpty()) dialogo.selectFile(Pedido.NombrePropuesto);
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return QString();
  return dialogo.selectedFiles().constFirst();
}
}  // namespace

QStringList FiltrosPlanilla() {
  return {QStringLiteral("Excel 97-2003 (*.xls)"), QStringLiteral("Excel 2010-2013 (*.xlsx)"),
          QStringLiteral("Archivo ODS (*.ods)")};
}

TPedidoArchivo PedidoPlanilla(const QString& CarpetaInicial) {
  TPedidoArchivo p;
  p.Filtros = FiltrosPlanilla();
  p.ExtensionPorDefecto = QStringLiteral("xls");
  p.CarpetaInicial = CarpetaInicial;
  return p;
}

QString ElegirArchivo(QWidget* Padre, const TPedidoArchivo& Pedido) {
  return ConExtension(Responder() ? Responder()(Padre, Pedido) : ConDialogo(Padre, Pedido), Pedido);
}

// Assigning an empty function brings the dialog back, because ElegirArchivo tests the responder on
// every call.
void InstalarElegirArchivo(TElegirArchivo R) { Responder() = std::move(R); }
