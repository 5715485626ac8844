/*
 * Shows who created and who last changed a record in a small modal window. MostrarInfoUsuarios
 * builds the window, fills it through Preparar and runs it until the user closes it. Each line is
 * composed by a function that decides by the date alone whether there is anything to tell. Nothing
 * is edited, so no result goes back to the caller.
 */
#include "kit/uinfousuarios.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/udialogos.h"
#include "kit/uformbase.h"
#include "data/globales_textos.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// "DD/MM/YYYY a las HH:NN" of a UTC text, in local time; empty when the text is no date.
QString FechaYHora(const QString& FechaUTC) {
  if (FechaUTC.trimmed().isEmpty()) return QString();
  const TFechaHora local = ISOAFecha(FechaUTC.trimmed());
  // Catches text that is present but doesn't read as a date, so callers have one empty result to
  // test for both cases.
  if (local.EsNula()) return QString();
  // Day and month keep their leading zero and the hour runs from 00 to 23: five past two in the
  // afternoon reads "14:05".
  return local.Fecha().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a las ") +
         local.Hora().toString(QStringLiteral("HH:mm"));
}

}  // namespace

QString TextoCreacion(const QString& OperadorCreacion, const QString& FechaCreacion) {
  const QString cuando = FechaYHora(FechaCreacion);
  // Without a date the operator is left out too, even when a name was given.
  if (cuando.isEmpty()) return QStringLiteral("Sin datos de creación");
  QString texto = QStringLiteral("Creado ") + cuando;
  // A blank operator drops the whole " por ..." part, so the line ends at the time.
  if (!OperadorCreacion.trimmed().isEmpty()) texto += QStringLiteral(" por ") + OperadorCreacion;
  return texto;
}

QString TextoModificacion(const QString& OperadorModificacion, const QString& FechaModificacion) {
  const QString cuando = FechaYHora(FechaModificacion);
  if (cuando.isEmpty()) return QStringLiteral("Sin datos de modificación");
  return QStringLiteral("Modificado ") + cuando + QStringLiteral(" por ") + OperadorModificacion;
}

// Builds the window with both labels empty; Preparar has to run before it is shown.
TfrmInfoUsuarios::TfrmInfoUsuarios(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmInfoUsuarios"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("INFORMACION DE MODIFICACIÓN"));
  resize(633, 213);
  QPalette blanco = palette();
  blanco.setColor(QPalette::Window, Qt::white);
  setPalette(blanco);
  auto* columna = new QVBoxLayout(this);
  columna->setContentsMargins(0, 0, 0, 0);
  columna->setSpacing(0);
  Header = new TMostrovaLiteFormHeader(this);
  Header->setObjectName(QStringLiteral("Header"));
  Header->AsignarTexto(QStringLiteral("INFORMACION DE MODIFICACIÓN"));
  columna->addWidget(Header);
  auto* lineas = new QVBoxLayout();
  lineas->setContentsMargins(10, 10, 10, 10);
  lineas->setSpacing(10);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  lineas->addWidget(Label1);
  lineas->addWidget(Label2);
  // The stretch keeps both labels at the top when the window grows, and the factor on the next
  // line gives the spare height to this block, not to the header or footer.
  lineas->addStretch(1);
  columna->addLayout(lineas, 1);
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  columna->addWidget(Footer);
  // There is nothing to save or delete here, which leaves Cancelar to close the window. Each
  // button is tested before use because the footer may come without it.
  if (Footer->Eliminar) Footer->Eliminar->setVisible(false);
  if (Footer->Guardar) Footer->Guardar->setVisible(false);
  if (Footer->Cancelar) connect(Footer->Cancelar, &QAbstractButton::clicked, this, [this] { done(mrCancel); });
  AplicarTemaFormulario(this);
}

void TfrmInfoUsuarios::Preparar(const QString& OperadorCreacion, const QString& OperadorModificacion,
                                const QString& FechaCreacion, const QString& FechaModificacion) {
  Label1->setText(TextoCreacion(OperadorCreacion, FechaCreacion));
  Label2->setText(TextoModificacion(OperadorModificacion, FechaModificacion));
}

void MostrarInfoUsuarios(const QString& OperadorCreacion, const QString& OperadorModificacion,
                         const QString& FechaCreacion, const QString& FechaModificacion) {
  // The active window becomes the parent, and destroying it would destroy this dialog as well; the
  // QPointer then turns null instead of dangling.
  QPointer<TfrmInfoUsuarios> ventana = new TfrmInfoUsuarios(QApplication::activeWindow());
  TLiberarAlSalir liberar(ventana);
  ventana->Preparar(OperadorCreacion, OperadorModificacion, FechaCreacion, FechaModificacion);
  ventana->exec();
}
