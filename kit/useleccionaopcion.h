#pragma once
// The option picker: a touch-friendly list of a few options; GUARDAR (F10) closes it with the
// key of the selected option. Escape does nothing; the title bar closes it with nothing chosen.

#include "kit/uformbase.h"
#include "data/ui/globales_ui.h"

#include <QList>
#include <QString>
#include <optional>

class QAction;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TMostrovaLiteListBox;
struct TMostrovaLiteListBoxData;

class TfrmSeleccionaOpcion : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmSeleccionaOpcion(QWidget* parent = nullptr);

  // The header's title (the default title when blank) and one list item per option.
  void Preparar(const QString& Titulo, const QList<TOpcionSeleccion>& Opciones);
  // The key of the option last selected (at most 255 characters; empty at creation).
  QString ClaveSeleccionada() const { return ClaveSeleccionada_; }

  TMostrovaLiteFormHeader* CaptionTitulo = nullptr;
  TMostrovaLiteListBox* MostrovaLiteListBox1 = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;

public slots:
  void actGrabarExecute();
  void MostrovaLiteListBox1SelectItem(TMostrovaLiteListBox* lista, const TMostrovaLiteListBoxData& dato);

protected:
  void showEvent(QShowEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

private:
  void SeleccionarFila(int fila);
  QList<TOpcionSeleccion> Opciones_;
  QString ClaveSeleccionada_;
};

// The window behind SeleccionarOpcion: the chosen key when closed with OK, nullopt otherwise.
std::optional<QString> MostrarSeleccionaOpcion(const QString& Titulo, const QList<TOpcionSeleccion>& Opciones);
