/*
 * Decides whether the change notes are due and shows them in a modal window. MostrarNovedades
 * checks the version and the file, then runs TfrmChangeLog, whose showEvent reads the file into
 * the memo. The window itself checks nothing about versions.
 */
#include "kit/uchangelog.h"

#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/udialogos.h"
#include "kit/uformbase.h"
#include "data/globales.h"
#include "data/globales_eventos.h"
#include "data/ui/globales_ui.h"
#include "settings/variables_configuracion.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

TfrmChangeLog::TfrmChangeLog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmChangeLog"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Lista de Cambios"));
  resize(552, 390);
  auto* columna = new QVBoxLayout(this);
  columna->setContentsMargins(0, 0, 0, 0);
  columna->setSpacing(0);
  Header = new TMostrovaLiteFormHeader(this);
  Header->setObjectName(QStringLiteral("Header"));
  Header->AsignarTexto(QStringLiteral("LISTA DE CAMBIOS"));
  columna->addWidget(Header);
  ChangeLog = new QPlainTextEdit(this);
  ChangeLog->setObjectName(QStringLiteral("ChangeLog"));
  ChangeLog->setReadOnly(true);
  ChangeLog->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  columna->addWidget(ChangeLog, 1);
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  columna->addWidget(Footer);
  if (Footer->Eliminar) Footer->Eliminar->setVisible(false);
  if (Footer->Cancelar) Footer->Cancelar->setVisible(false);
  // Guardar serves as the only visible footer button of the three handled here, and closes the
  // window with mrOk.
  if (Footer->Guardar) {
    Footer->Guardar->setText(QStringLiteral("OK"));
    Footer->Guardar->AsignarIconoSVG(QString());
    connect(Footer->Guardar, &QAbstractButton::clicked, this, [this] { done(mrOk); });
  }
}

void TfrmChangeLog::CargarArchivo(const QString& Ruta) {
  QFile archivo(Ruta);
  // A file that exists but cannot be opened gives the same message as a missing one.
  if (!archivo.exists() || !archivo.open(QIODevice::ReadOnly)) {
    ChangeLog->setPlainText(QStringLiteral("No se encuentra el archivo de cambios."));
    return;
  }
  ChangeLog->setPlainText(QString::fromUtf8(archivo.readAll()));
}

void TfrmChangeLog::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  // Read at each showing, so this replaces any text that an earlier CargarArchivo put in the memo.
  CargarArchivo(ArchivoNovedades());
}

// Joined without a separator, so CarpetaPrograma() has to end in one.
QString ArchivoNovedades() { return CarpetaPrograma() + QStringLiteral("whatsnew.txt"); }

bool NovedadesPendientes(const QString& VersionActual, const QString& VersionVista, bool Forzar) {
  // Equal versions compare as 0 and are not due: "2.1" against "2.0" is, "2.1" against "2.1" is
  // not unless Forzar is set.
  return Forzar || QString::compare(VersionActual, VersionVista, Qt::CaseSensitive) > 0;
}

void MostrarNovedades(bool Forzar) {
  // This ChangeLog is a global holding the version to compare with, not the dialog's memo of the
  // same name.
  if (!NovedadesPendientes(VersionPrograma, ChangeLog, Forzar)) return;
  // Forzar does not get past this check: with no file, no window opens.
  if (!QFile::exists(ArchivoNovedades())) return;
  // The window has no parent to delete it. The QPointer turns null if the window is destroyed
  // while exec runs its own event loop.
  QPointer<TfrmChangeLog> ventana = new TfrmChangeLog(nullptr);
  TLiberarAlSalir liberar(ventana);
  AplicarEncabezado(ventana);
  ventana->exec();
}
