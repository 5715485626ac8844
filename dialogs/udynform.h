#pragma once
// The record editor: a master-data window whose fields are built at run time from definition
// lines, bound to an in-memory working copy of one record, that checks the input and hands the
// record back to the caller's dataset. It never writes to the database itself.
//
// Definition lines:
//   TableDef;n;column;type;size;options       a column of the working table
//   FormDef;0;51|52;text                      window caption / header caption
//   FormDef;0;1..9;column{{default}}          binds a column and sets its default
//   FormDef;col;source;L|T;kind{{APPEND|EDIT}};caption;column{{default}};options;{{items}}
//   GridDef;column;width;title;alignment;colour   a column of the last grid
// The logic that needs no window lives in udynform_logica.h.

#include "kit/uformbase.h"
#include "platform/memtable.h"
#include "dialogs/udynform_logica.h"

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QComboBox;
class QKeyEvent;
class QScrollArea;
class QTableView;
class TMostrovaLiteFormHeader;
class TMostrovaLiteFormFooter;
class TThemeButton;
class TInterruptorFavorito;

// What the editor keeps about each input it built.
struct TControlDynForm {
  QPointer<QWidget> Control;
  QString Tipo;        // the kind, upper-cased ("DBEDIT", "DBCALCEDIT", ...)
  QString Campo;       // the bound column, as written in the definition
  QString Opciones;    // the options field, upper-cased
  bool Requerido = false;
  QColor ColorNormal;  // the text colour the input was created with
};

class TfrmDynForm : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmDynForm(QWidget* parent = nullptr);
  ~TfrmDynForm() override;

  // Edits one record: mode 0 a new one, 1 the dataset's current record, 2 a new one without the
  // Guardar button. True when the user saved; the record is then in the dataset (appended in
  // mode 0, the current record in modes 1 and 2).
  bool Ejecutar(int Modo, TDataSet* DataSet, QStringList& Definicion, const QString& Tabla, const QString& CampoCodigo);

  // The steps of Ejecutar before the window is shown: state, working record, building. Tests
  // and non-modal callers use it with show() and then Finalizar.
  void Preparar(int Modo, TDataSet* DataSet, QStringList& Definicion, const QString& Tabla, const QString& CampoCodigo);
  // The step after the window closed: with OK the working record goes into the caller's
  // dataset. The result of Ejecutar.
  bool Finalizar(int Resultado);

  // The footer's Eliminar button, hidden at creation; a caller shows it to allow deleting.
  TThemeButton* BotonEliminar() const;

  // The definition passes (the FormDef pass stops silently at a faulty line).
  void CargarTableDef();
  void CargarFormDef();

  // Components.
  TMostrovaLiteFormHeader* CaptionTitulo = nullptr;
  TInterruptorFavorito* swFavorito = nullptr;
  TThemeButton* btnHelp = nullptr;
  TThemeButton* btnPopup = nullptr;
  QScrollArea* panel = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  TMemTable MemoryData;   // the working record (Datasource1)
  TMemTable MemTable;     // the columns of the named table: the maximum text lengths
  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;

  // The built inputs, in creation order.
  const std::vector<TControlDynForm>& Controles() const { return m_controles; }
  // A built control by its name ("edtscodproducto", "cbscondicioniva", "lblscuit", ...).
  QWidget* Control(const QString& nombre) const;
  bool Modificado() const { return m_modificado; }
  int Modo() const { return m_modo; }

  // Runs the taxpayer lookup for the text of "edtscuit" and fills the record (also run after a
  // valid CUIT is typed in a VALIDACUIT input).
  void ConsultarCUIT();
  // Applies the VAT-condition rule to "edtscuit" and "edtsdocumento".
  void AplicarReglaCondicionIVA();

public slots:
  void actGrabarExecute();
  void actCancelarExecute();
  void btnEliminarClick();
  void btnPopupClick();
  void swFavoritoChange();

protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  void reject() override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  // Building (udynform_construccion.cpp).
  void ReiniciarDisposicion();
  void LineaVentana(const TLineaFormDef& d);
  void LineaCampo(const TLineaFormDef& d);
  void LineaGrilla(const QString& linea);
  TDataSet* DataSourceNumero(int numero);
  // Binds a column: the column's index in the data source (-1 when missing); sets the default.
  int Vincular(TDataSet* fuente, const QString& campo, const std::optional<QString>& defecto);
  QWidget* CrearControl(const TLineaFormDef& d, TDataSet* fuente, int columna, bool requerido, bool& esCombo);
  void ColocarConTitulo(const TLineaFormDef& d, QWidget* control, bool esCombo, bool requerido);
  void SeleccionarCombo(const TLineaFormDef& d, QComboBox* combo, const QVariant& valor);
  void RefrescarControles(const QString& campo);
  void TerminarVentana();
  int TamanoCampo(TDataSet* fuente, int columna, const QString& campo) const;
  QLabel* CrearEtiqueta(const QString& texto);

  // Editing (udynform_edicion.cpp).
  void FormShow();
  bool FormCloseQuery();
  void ControlKeyDown(QWidget* control, QKeyEvent* evento, bool& manejado);
  void NumberKeyPress(QLineEdit* edit, QKeyEvent* evento, bool& manejado);
  void EnlazarManejadores(const TControlDynForm& c);
  void CambioDbEdit(const TControlDynForm& c);
  void CambioCalcEdit(const TControlDynForm& c);
  void FinEdicionCalcEdit(const TControlDynForm& c);
  void CambioCombo(const TControlDynForm& c);
  void CambioLookup(const TControlDynForm& c);
  void CalcularPrecioU(const TControlDynForm& c);
  void CalcularMargenGanancia(const TControlDynForm& c);
  bool TrabajoEditando() const;
  void EscribirCampo(const QString& campo, const QVariant& valor);
  QVariant ValorCampo(const QString& campo) const;
  const TControlDynForm* BuscarControl(const QString& nombre) const;
  void PintarTexto(QWidget* control, const QColor& color);
  bool TextoEnRojo(QWidget* control) const;
  void Cerrar(int resultado);
  void CopiarAlDataSet();

  int m_modo = 0;
  TDataSet* m_dataSet = nullptr;
  QStringList m_definicion;
  QString m_tabla;
  QString m_campoCodigo;
  bool m_modificado = false;
  bool m_eliminar = false;
  bool m_calculando = false;  // the editor itself is filling derived inputs
  QString m_sOperadorCreacion;
  QString m_sOperadorModificacion;
  QString m_fCreacion;
  QString m_fModificacion;
  TDisposicionDynForm m_disposicion;
  QWidget* m_contenido = nullptr;      // the panel's inner widget
  QTableView* m_ultimaGrilla = nullptr;
  std::vector<TControlDynForm> m_controles;
  std::vector<QPointer<QLabel>> m_etiquetasDefinicion;  // LABEL lines (bold after a save attempt)
  std::vector<std::unique_ptr<TMemTable>> m_listas;     // the lists of the lookup combo boxes
  QString m_campoFavorito;
};
