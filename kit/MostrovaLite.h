#pragma once
// The Lite set: the program's own family of themed controls that its windows place instead of
// the plain toolkit controls. Each takes its colours and fonts from the theme when created and
// again through AplicarTema whenever its window is themed.

#include <QFrame>
#include <QLineEdit>
#include <QString>
#include <QComboBox>
#include <optional>

class QKeyEvent;
class QLabel;
class QLayout;
class QListWidget;
class QListWidgetItem;
class TThemeButton;

class TMostrovaLiteBase : public QFrame {
  Q_OBJECT
public:
  explicit TMostrovaLiteBase(QWidget* owner = nullptr);
  virtual void AplicarTema() {}
};

// The title bar of a dialog.
class TMostrovaLiteFormHeader : public TMostrovaLiteBase {
  Q_OBJECT
public:
  explicit TMostrovaLiteFormHeader(QWidget* owner = nullptr);
  void AsignarTexto(const QString& Texto);
  QString Texto() const;
  QLabel* Etiqueta() const { return Etiqueta_; }
  void AplicarTema() override;

protected:
  void paintEvent(QPaintEvent* evento) override;

private:
  QLabel* Etiqueta_ = nullptr;
};

// The button bar of a dialog: ELIMINAR at the left, CANCELAR and GUARDAR at the right end. The
// buttons have no handler of their own; each window binds them.
class TMostrovaLiteFormFooter : public TMostrovaLiteBase {
  Q_OBJECT
public:
  explicit TMostrovaLiteFormFooter(QWidget* owner = nullptr);
  TThemeButton* Guardar = nullptr;
  TThemeButton* Cancelar = nullptr;
  TThemeButton* Eliminar = nullptr;
  void AplicarTema() override;

protected:
  void paintEvent(QPaintEvent* evento) override;
};

// Lays a dialog out as its header, body and footer, edge to edge and without gaps; the body takes
// EstiramientoCuerpo of the spare height (0: none).
void ApilarEncabezadoCuerpoPie(QWidget* Ventana, TMostrovaLiteFormHeader* Encabezado, QLayout* Cuerpo,
                               TMostrovaLiteFormFooter* Pie, int EstiramientoCuerpo = 1);

class TLiteSpinEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TLiteSpinEdit(QWidget* parent = nullptr);
  qint32 Minimo = 0;
  qint32 Maximo = 2147483647;
  qint32 ObtenerValor() const;
  void AsignarValor(qint32 Valor);
};

// The key filter of the labelled whole-number edit works on the key codes of the original
// platform: the Qt key of an event mapped to that code (0 for keys outside the ones listed).
int CodigoTeclaWindows(int TeclaQt, Qt::KeyboardModifiers Modificadores);
// Backspace, Tab, the arrows, Delete, the digits and the keypad digits pass.
bool TeclaPasaSpinEdit(int CodigoWindows);

class TLiteFloatSpinEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TLiteFloatSpinEdit(QWidget* parent = nullptr);
  qint32 Decimales = 0;
  double Minimo = 0.0;
  double Maximo = 2147483647.0;
  double ObtenerValor() const;
  void AsignarValor(double Valor);
};

// The character filter of the labelled decimal edit: the character that goes into the text
// (the locale separator for "."), or nothing when it is discarded.
std::optional<QChar> FiltrarCaracterFloat(const QString& TextoActual, QChar Caracter, QChar Separador);
// The locale's decimal separator.
QChar SeparadorDecimalLocal();

// The labelled edits: a title above an inner edit, an accent underline while focused, and the
// keyboard button at the right.
class TMostrovaLiteMaterialEditBase : public TMostrovaLiteBase {
  Q_OBJECT
public:
  QString Texto() const { return Texto_; }
  void AsignarTexto(const QString& Texto);
  QLabel* Titulo = nullptr;
  TThemeButton* BotonTeclado = nullptr;
  bool Enfocado = false;
  QLineEdit* EditInterno() const { return EditInterno_; }
  void AplicarTema() override;
  // Opens the on-screen keyboard under this control, serving its inner edit.
  void MostrarTeclado();
  // Shows or hides the keyboard button after the settings changed.
  void ActualizarBotonTeclado();

protected:
  TMostrovaLiteMaterialEditBase(QWidget* owner, QLineEdit* edit);
  void paintEvent(QPaintEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  // The key filter of each kind of edit: true when the key was dropped or handled here.
  virtual bool FiltrarTecla(QKeyEvent* evento);
  // Entering the edit makes it the target of an open on-screen keyboard.
  bool SigueTeclado = false;

private:
  QString Texto_;
  QLineEdit* EditInterno_ = nullptr;
};

class TMostrovaLiteMaterialEdit : public TMostrovaLiteMaterialEditBase {
  Q_OBJECT
public:
  explicit TMostrovaLiteMaterialEdit(QWidget* owner = nullptr);
  QLineEdit* Edit = nullptr;
};

class TMostrovaLiteMaterialSpinEdit : public TMostrovaLiteMaterialEditBase {
  Q_OBJECT
public:
  explicit TMostrovaLiteMaterialSpinEdit(QWidget* owner = nullptr);
  TLiteSpinEdit* Edit = nullptr;

protected:
  bool FiltrarTecla(QKeyEvent* evento) override;
};

class TMostrovaLiteMaterialFloatSpinEdit : public TMostrovaLiteMaterialEditBase {
  Q_OBJECT
public:
  explicit TMostrovaLiteMaterialFloatSpinEdit(QWidget* owner = nullptr);
  TLiteFloatSpinEdit* Edit = nullptr;

protected:
  bool FiltrarTecla(QKeyEvent* evento) override;
};

class TMostrovaLiteSearchBox : public TMostrovaLiteBase {
  Q_OBJECT
public:
  explicit TMostrovaLiteSearchBox(QWidget* owner = nullptr);
  QLineEdit* Edit = nullptr;
  TThemeButton* BotonTeclado = nullptr;
  void AplicarTema() override;
  void MostrarTeclado();
  // Shows or hides the keyboard button after the settings changed.
  void ActualizarBotonTeclado();

private:
  QWidget* Marco_ = nullptr;  // the bordered inner panel
};

class TMostrovaGroupBox : public TMostrovaLiteBase {
  Q_OBJECT
public:
  explicit TMostrovaGroupBox(QWidget* owner = nullptr);
  QString Caption;

protected:
  void paintEvent(QPaintEvent* evento) override;
};

// A combo whose items carry a key beside their text.
class TMostrovaLiteComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit TMostrovaLiteComboBox(QWidget* parent = nullptr);
  void AgregarItem(const QString& Clave, const QString& Texto);
  // The key of the selected item; raises Excepcion when nothing is selected.
  QString DataSeleccionado() const;
  void LimpiarItems();
};

struct TMostrovaLiteListBoxData {
  QString ID;
  QString Texto;
};

// A list whose items carry an ID beside their text, painted with the theme's row colours.
class TMostrovaLiteListBox : public TMostrovaLiteBase {
  Q_OBJECT
public:
  explicit TMostrovaLiteListBox(QWidget* owner = nullptr);
  void AgregarItem(const QString& ID, const QString& Texto);
  QString ID;
  QString Text;
  QListWidget* Items = nullptr;
  void AplicarTema() override;

signals:
  void OnSelectItem(TMostrovaLiteListBox* lista, const TMostrovaLiteListBoxData& dato);

private:
  void SeleccionarItemActual();
};
