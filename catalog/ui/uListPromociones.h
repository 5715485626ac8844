#pragma once
// TfrmListPromociones ("Listado de Promociones"): the promotions of Promociones, filtered by type,
// by the active flag and by a text in the column whose title was clicked last; the promotion
// editor for a new or the selected promotion, and the list's export to a spreadsheet. The
// statement is catalog/ulistpromociones_consulta.h's.

#include "catalog/ulistpromociones_consulta.h"
#include "kit/uformbase.h"
#include "platform/memtable.h"

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;
class TfrmNuevaPromocion;
class TGrillaConPie;
class TMostrovaLiteFormFooter;
class TMostrovaLiteMaterialEdit;

class TfrmListPromociones : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmListPromociones(QWidget* parent = nullptr);
  ~TfrmListPromociones() override;

  TMemTable sqlqyPromociones;  // the rows shown
  // The field the search box looks in: "sDescripcion" until a title is clicked.
  QString ColumnaBusqueda = QStringLiteral("sDescripcion");

  // Opens the editor made for a new (empty id) or an existing promotion, returning whether it
  // was saved. Empty: the editor's own AbrirPromocion.
  std::function<bool(TfrmNuevaPromocion& Editor, const QString& Id)> AbrirEditor;

  QLabel* Header = nullptr;
  QToolButton *sbAgregarPromocion = nullptr, *sbEditarPromocion = nullptr, *bbtnExportar = nullptr;
  QCheckBox *chkTipo = nullptr, *chkSoloActivas = nullptr, *chkSoloVigentes = nullptr;
  QLabel *lblTotal6 = nullptr, *lblTotal7 = nullptr, *lblTotal8 = nullptr;
  QComboBox* cbTipo = nullptr;
  TMostrovaLiteMaterialEdit* edtBuscar = nullptr;
  TGrillaConPie* dbgPromociones = nullptr;
  QAction* miVerHistorial = nullptr;  // the grid's menu entry, without an action
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction *actNuevaPromocion = nullptr, *actEditarPromocion = nullptr, *actGrabar = nullptr,
          *actCancelar = nullptr;

  TFiltrosListaPromociones Filtros() const;
  void MostrarPromociones();
  void AcomodarInterfazAlOperador();

public slots:
  void actNuevaPromocionExecute();
  void actEditarPromocionExecute();
  void actGrabarExecute();
  void actCancelarExecute();
  void bbtnExportarClick();
  void chkTipoChange();
  void edtBuscarChange();
  // A title clicked: its column becomes the one searched.
  void dbgPromocionesTitleClick(int Posicion);
  void lblTotal6Click();
  void lblTotal7Click();
  void lblTotal8Click();

protected:
  void showEvent(QShowEvent* Evento) override;
  void keyPressEvent(QKeyEvent* Evento) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  // The editor, styled, for a new promotion or for the one of that id; the list again when saved.
  void AbrirEditorPromocion(bool Nuevo, const QString& Id, const QString& Titulo);
  bool m_mostrado = false;
};
