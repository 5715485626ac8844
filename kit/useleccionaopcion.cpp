/*
 * Shows a list of options in a modal dialog and returns the key of the chosen one. The window is
 * created, filled once and then run; showing it selects the first row, so a key is ready before
 * the operator touches anything. Both a row change and the list's own selection signal write the
 * same key field, and the save action only closes the window. The key is read after the modal loop
 * ends.
 */
#include "kit/useleccionaopcion.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/udialogos.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// Both selection paths cut to this length, so a longer key reaches the caller as its first 255
// characters.
constexpr int kLargoMaximoClave = 255;
}

TfrmSeleccionaOpcion::TfrmSeleccionaOpcion(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmSeleccionaOpcion"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Seleccione Opción"));
  resize(567, 396);
  auto* columna = new QVBoxLayout(this);
  columna->setContentsMargins(0, 0, 0, 0);
  columna->setSpacing(0);
  CaptionTitulo = new TMostrovaLiteFormHeader(this);
  CaptionTitulo->setObjectName(QStringLiteral("CaptionTitulo"));
  columna->addWidget(CaptionTitulo);
  MostrovaLiteListBox1 = new TMostrovaLiteListBox(this);
  MostrovaLiteListBox1->setObjectName(QStringLiteral("MostrovaLiteListBox1"));
  columna->addWidget(MostrovaLiteListBox1, 1);
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  columna->addWidget(Footer);
  if (Footer->Eliminar) Footer->Eliminar->setVisible(false);
  if (Footer->Cancelar) Footer->Cancelar->setVisible(false);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QString(), {QKeySequence(Qt::Key_F10)});
  connect(actGrabar, &QAction::triggered, this, &TfrmSeleccionaOpcion::actGrabarExecute);
  // Escape is taken by an action that does nothing: the picker stays open.
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QString(), {QKeySequence(Qt::Key_Escape)});
  EnlazarFooter(Footer, actGrabar, nullptr);

  connect(MostrovaLiteListBox1, &TMostrovaLiteListBox::OnSelectItem, this,
          &TfrmSeleccionaOpcion::MostrovaLiteListBox1SelectItem);
  // Row changes are followed as well, so moving the current row by any means updates the key
  // without waiting for OnSelectItem.
  if (QListWidget* lista = MostrovaLiteListBox1->Items)
    connect(lista, &QListWidget::currentRowChanged, this, &TfrmSeleccionaOpcion::SeleccionarFila);
}

void TfrmSeleccionaOpcion::Preparar(const QString& Titulo, const QList<TOpcionSeleccion>& Opciones) {
  CaptionTitulo->AsignarTexto(TituloSeleccionarOpcion(Titulo));
  // Row i of the list must stay option i, because SeleccionarFila looks the key up here by row
  // number. Items are appended while this list is replaced, so fill a window only once.
  Opciones_ = Opciones;
  for (const TOpcionSeleccion& opcion : Opciones) MostrovaLiteListBox1->AgregarItem(opcion.Clave, opcion.Texto);
}

void TfrmSeleccionaOpcion::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  AplicarTemaFormulario(this);
  if (QListWidget* lista = MostrovaLiteListBox1->Items) {
    const TMostrovaTheme& tema = ObtenerTema();
    QPalette paleta = lista->palette();
    paleta.setColor(QPalette::Text, Qt::black);
    paleta.setColor(QPalette::Base, tema.ColorFondo);
    lista->setPalette(paleta);
    QFont fuente = lista->font();
    // A theme without a font name keeps the list's own family.
    if (!tema.Fuente.isEmpty()) fuente.setFamily(tema.Fuente);
    fuente.setPixelSize(20);
    lista->setFont(fuente);
    const int alto = 2 * QFontMetrics(font()).height();
    for (int i = 0; i < lista->count(); ++i) lista->item(i)->setSizeHint(QSize(-1, alto));
    if (lista->count() > 0) {
      lista->setCurrentRow(0);
      // Setting the current row emits no signal when row 0 is already current, so the key is also
      // set directly. With no options this is skipped and the key stays as it was.
      SeleccionarFila(0);
      lista->setFocus(Qt::OtherFocusReason);
    }
  }
}

void TfrmSeleccionaOpcion::keyPressEvent(QKeyEvent* evento) {
  // QDialog would reject the dialog on Escape; accepting the key here keeps it from getting that
  // far when the shortcut has not taken it.
  if (evento->key() == Qt::Key_Escape) {
    evento->accept();
    return;
  }
  TfrmBase::keyPressEvent(evento);
}

void TfrmSeleccionaOpcion::SeleccionarFila(int fila) {
  // Row -1, which the list reports when nothing is current, leaves the last key in place.
  if (fila >= 0 && fila < Opciones_.size()) ClaveSeleccionada_ = Opciones_.at(fila).Clave.left(kLargoMaximoClave);
}

void TfrmSeleccionaOpcion::MostrovaLiteListBox1SelectItem(TMostrovaLiteListBox*, const TMostrovaLiteListBoxData& dato) {
  ClaveSeleccionada_ = dato.ID.left(kLargoMaximoClave);
}

void TfrmSeleccionaOpcion::actGrabarExecute() { done(mrOk); }

std::optional<QString> MostrarSeleccionaOpcion(const QString& Titulo, const QList<TOpcionSeleccion>& Opciones) {
  QPointer<TfrmSeleccionaOpcion> ventana = new TfrmSeleccionaOpcion(QApplication::activeWindow());
  TLiberarAlSalir liberar(ventana);
  ventana->Preparar(Titulo, Opciones);
  // The window can be destroyed while its modal loop runs, and the QPointer then turns null, so it
  // is tested after exec and before the key is read. Accepting an empty list gives an empty
  // string, not nullopt.
  if (ventana->exec() != mrOk || !ventana) return std::nullopt;
  return ventana->ClaveSeleccionada();
}
