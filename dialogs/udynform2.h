#pragma once
// A dialog assembled by its caller in code: a list of field descriptions, each bound to a column
// of an in-memory dataset, becomes a column of labelled inputs; on acceptance the inputs are
// written back into the dataset's current row (edited in place or appended) and posted. The
// caller then stores the row in its table.

#include "kit/uformbase.h"

#include <QChar>
#include <QString>
#include <memory>
#include <vector>

class QAction;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class TInterruptorFavorito;
class TMemTable;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;

// Kinds of input.
enum : int {
  kDynConstante = 0,   // no input: the column takes Caption
  kDynEtiqueta = 1,    // a label showing Caption
  kDynTexto = 2,       // a labelled edit
  kDynEntero = 3,      // a labelled whole-number edit
  kDynDecimal = 4,     // a labelled decimal edit, 4 decimals
  kDynCombo = 5,       // a combo filled by the caller
  kDynCheckBox = 6,    // a check box ("T"/"F")
  kDynFavorito = 7     // the header's favourite toggle ("T"/"F"; Caption "T" starts it pressed)
};

// What a kind-5 combo writes.
enum : int { kDynComboEntero = 0, kDynComboTexto = 1, kDynComboClave = 2 };

class TDynFormItem {
public:
  TDynFormItem(const QString& Caption, const QString& NombreCampo, int Tipo, bool Requerido, bool Visible,
               int Subtipo = 0)
      : Caption(Caption), NombreCampo(NombreCampo), Tipo(Tipo), Requerido(Requerido), Visible(Visible),
        Subtipo(Subtipo) {}
  QString Caption;
  QString NombreCampo;
  qint32 Tipo = 0;
  bool Requerido = false;
  bool Visible = true;
  qint32 Subtipo = 0;
};

// The value an input holds when the form is accepted.
struct TValorDynForm {
  QString Texto;               // kinds 2, 3, 4: the edit's text
  qint64 Entero = 0;           // kind 3
  double Decimal = 0;          // kind 4
  bool Marcado = false;        // kinds 6, 7
  bool Seleccionado = false;   // kind 5: an item is selected
  QString TextoSeleccionado;   // kind 5
  QString ClaveSeleccionada;   // kind 5
};

// The message of a required item left empty (or at zero).
QString MensajeCampoRequerido(const QString& Caption);
// The message of a decimal that cannot be read with the separator kept at creation.
QString MensajeErrorConversion(const QString& Caption, QChar Separador);

// A decimal typed with the given separator; false when the text is not such a number (an empty
// text is 0).
bool LeerDecimalDynForm(const QString& Texto, QChar Separador, double& Valor);

// The acceptance: mode 0 edits the current row, 1 appends one, any other writes into the row in
// whatever state the caller left it. Each item in order is written back; a refusal cancels the
// row's changes and returns the message (empty when written and posted).
QString GrabarItemsDynForm(const std::vector<const TDynFormItem*>& Items, const std::vector<TValorDynForm>& Valores,
                           TMemTable& DataSet, int Modo, QChar Separador);

class TfrmDynForm2 : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmDynForm2(QWidget* parent = nullptr);
  ~TfrmDynForm2() override;

  // Appends an item; the form owns it from here on.
  void AgregarItem(TDynFormItem* Item);
  // Builds the inputs, fills them from the current row in mode 0, themes the form and titles it.
  void Preparar(const QString& Titulo, TMemTable* DataSet, int Modo);
  // The input bound to that column (nullptr when absent).
  QWidget* BuscarControl(const QString& NombreCampo) const;

  TMostrovaLiteFormHeader* Header = nullptr;
  TInterruptorFavorito* swFavorito = nullptr;
  QScrollArea* MainPanel = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;
  // Set by ELIMINAR (when a caller shows it) before the row is written.
  bool Eliminar = false;

public slots:
  void actGrabarExecute();
  void actCancelarExecute();
  void btnEliminarClick();

private:
  QWidget* CrearControl(const TDynFormItem& Item);
  void LlenarControl(const TDynFormItem& Item, QWidget* Control);
  TValorDynForm LeerControl(const TDynFormItem& Item) const;

  std::vector<std::unique_ptr<TDynFormItem>> Items_;
  TMemTable* DataSet_ = nullptr;
  int Modo_ = 0;
  QChar SeparadorDecimal_;
  QWidget* Contenido_ = nullptr;
  QVBoxLayout* CapaContenido_ = nullptr;
};
