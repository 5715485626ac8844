/*
 * Builds an entry window from a list of items and stores what is typed in one row of the caller's
 * in-memory dataset. The items are added first; Preparar then turns them into inputs and, when
 * editing, fills these from the row. Saving reads the inputs into plain values and hands them to
 * GrabarItemsDynForm, which needs no window and either posts the row or undoes it and returns a
 * message. An empty message closes the window with OK, and any other leaves it open.
 */
#include "dialogs/udynform2.h"

#include "dialogs/ucontrolesdialogo.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/SmallControls.h"
#include "kit/ThemeButton.h"
#include "data/globales.h"
#include "platform/memtable.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

// --- The acceptance, without a window ------------------------------------------------------------

QString MensajeCampoRequerido(const QString& Caption) {
  return QStringLiteral("El campo \"") + Caption + QStringLiteral("\" es requerido.");
}

QString MensajeErrorConversion(const QString& Caption, QChar Separador) {
  return QStringLiteral("Error al convertir el valor numérico en el campo \"") + Caption +
         QStringLiteral("\". Por favor, use \"") + Separador +
         QStringLiteral("\" como separador decimal según su configuración regional.");
}

// Empty text is a success with 0, so whether a value is required is left to the caller. Valor is
// also 0 after a failure, so only the result tells the two apart.
bool LeerDecimalDynForm(const QString& Texto, QChar Separador, double& Valor) {
  QString t = Texto.trimmed();
  Valor = 0;
  if (t.isEmpty()) return true;
  // Only the separator of the locale kept at creation is a decimal point here.
  if (Separador != QLatin1Char('.') && t.contains(QLatin1Char('.'))) return false;
  t.replace(Separador, QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  Valor = v;
  return true;
}

namespace {

// A refusal: the row's changes are undone so the next attempt starts again.
QString Rechazar(TMemTable& DataSet, const QString& Mensaje) {
  try {
    // A refusal can also come before Edit or Append has taken effect, when there is nothing to
    // cancel. If Cancel itself fails, that is logged and the original message is still returned.
    if (DataSet.State() == TEstadoDataSet::Editando || DataSet.State() == TEstadoDataSet::Insertando) DataSet.Cancel();
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("TfrmDynForm2: ") + MensajeDe(e));
  }
  return Mensaje;
}

}  // namespace

// Returns an empty text when the row was stored, otherwise the message to show. Items and Valores
// are paired by index.
QString GrabarItemsDynForm(const std::vector<const TDynFormItem*>& Items, const std::vector<TValorDynForm>& Valores,
                           TMemTable& DataSet, int Modo, QChar Separador) {
  try {
    // The numbering differs from TfrmDynForm: here 0 edits the current row and 1 appends. Any
    // other value opens neither, so the row's state is whatever the caller left.
    if (Modo == 0) DataSet.Edit();
    else if (Modo == 1) DataSet.Append();
    for (size_t i = 0; i < Items.size(); ++i) {
      const TDynFormItem& item = *Items[i];
      // A list of values shorter than the items yields default values instead of a read past its
      // end.
      const TValorDynForm valor = i < Valores.size() ? Valores[i] : TValorDynForm{};
      switch (item.Tipo) {
        case kDynConstante:
          // For a constant the Caption is the value to store, not a label.
          DataSet.FieldByName(item.NombreCampo).SetAsString(item.Caption);
          break;
        case kDynTexto:
          if (item.Requerido && valor.Texto.isEmpty()) return Rechazar(DataSet, MensajeCampoRequerido(item.Caption));
          DataSet.FieldByName(item.NombreCampo).SetAsString(valor.Texto);
          break;
        case kDynEntero:
          // Zero stands for "not filled in", so a required integer cannot be stored as 0.
          if (item.Requerido && valor.Entero == 0) return Rechazar(DataSet, MensajeCampoRequerido(item.Caption));
          DataSet.FieldByName(item.NombreCampo).SetAsInteger(valor.Entero);
          break;
        case kDynDecimal: {
          double numero = 0;
          if (!LeerDecimalDynForm(valor.Texto, Separador, numero))
            return Rechazar(DataSet, MensajeErrorConversion(item.Caption, Separador));
          // Rounded before the required test, so that the test sees the value to be stored:
          // 0.00004 becomes 0 and is refused as missing.
          numero = double(RedondearNDecimales(4, numero));
          if (item.Requerido && numero == 0) return Rechazar(DataSet, MensajeCampoRequerido(item.Caption));
          DataSet.FieldByName(item.NombreCampo).SetAsFloat(numero);
          break;
        }
        case kDynCombo:
          // With nothing selected the column is not written and keeps what Edit or Append left in
          // it.
          if (!valor.Seleccionado) break;
          // The subtype decides what is stored: the shown text as a number, the shown text itself,
          // or the key behind it.
          if (item.Subtipo == kDynComboEntero) {
            bool ok = false;
            const qint64 n = valor.TextoSeleccionado.trimmed().toLongLong(&ok);
            // The whole text must be a number: "12" passes, while "12a" is refused instead of
            // being stored as 0.
            if (!ok)
              return Rechazar(DataSet, QStringLiteral("El valor \"") + valor.TextoSeleccionado +
                                           QStringLiteral("\" del campo \"") + item.Caption +
                                           QStringLiteral("\" no es un número entero."));
            DataSet.FieldByName(item.NombreCampo).SetAsInteger(n);
          } else if (item.Subtipo == kDynComboTexto) {
            DataSet.FieldByName(item.NombreCampo).SetAsString(valor.TextoSeleccionado);
          } else if (item.Subtipo == kDynComboClave) {
            DataSet.FieldByName(item.NombreCampo).SetAsString(valor.ClaveSeleccionada);
          }
          break;
        case kDynCheckBox:
        case kDynFavorito:
          DataSet.FieldByName(item.NombreCampo).SetAsString(BoolATF(valor.Marcado));
          break;
        default:
          break;
      }
    }
    // Reached only when every item passed. A refusal at the third item has already undone the
    // first two, and an exception from Post takes the same way out through the handler.
    DataSet.Post();
  } catch (const std::exception& e) {
    return Rechazar(DataSet, MensajeDe(e));
  }
  return QString();
}

// --- The window ------------------------------------------------------------------------------------

namespace {

constexpr int kAnchoMinimo = 660;
constexpr int kAltoMaximoPanel = 446;

// Heights at 96 dpi; CrearControl scales them to the window's dpi.
int AltoBase(int tipo) {
  switch (tipo) {
    case kDynEtiqueta: return 24;
    case kDynCombo: return 30;
    case kDynCheckBox: return 28;
    default: return 50;
  }
}

}  // namespace

TfrmDynForm2::TfrmDynForm2(QWidget* parent) : TfrmBase(parent) {
  // Read once, so parsing and the conversion message use the same separator for the life of the
  // window.
  SeparadorDecimal_ = SeparadorDecimal();
  setMinimumWidth(kAnchoMinimo);

  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->setSpacing(0);

  Header = new TMostrovaLiteFormHeader(this);
  Header->setObjectName(QStringLiteral("Header"));
  QBoxLayout* capaHeader = FilaEncabezado(Header);
  swFavorito = new TInterruptorFavorito(Header);
  swFavorito->setObjectName(QStringLiteral("swFavorito"));
  swFavorito->setVisible(false);
  capaHeader->addWidget(swFavorito);
  capa->addWidget(Header);

  MainPanel = new QScrollArea(this);
  MainPanel->setObjectName(QStringLiteral("MainPanel"));
  MainPanel->setFrameShape(QFrame::NoFrame);
  // The content follows the panel's width. Its inputs have fixed heights, so a long list scrolls
  // once the panel reaches its maximum height.
  MainPanel->setWidgetResizable(true);
  MainPanel->setMaximumHeight(kAltoMaximoPanel);
  Contenido_ = new QWidget(MainPanel);
  CapaContenido_ = new QVBoxLayout(Contenido_);
  CapaContenido_->setContentsMargins(4, 4, 4, 4);
  CapaContenido_->setSpacing(8);
  // The stretch stays last, because Preparar inserts the inputs in front of it; that keeps a short
  // form packed at the top.
  CapaContenido_->addStretch();
  MainPanel->setWidget(Contenido_);
  capa->addWidget(MainPanel, 1);

  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  capa->addWidget(Footer);
  if (Footer->Eliminar) Footer->Eliminar->setVisible(false);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("Guardar"), {QKeySequence(Qt::Key_F10)});
  connect(actGrabar, &QAction::triggered, this, &TfrmDynForm2::actGrabarExecute);
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actCancelar, &QAction::triggered, this, &TfrmDynForm2::actCancelarExecute);
  EnlazarFooter(Footer, actGrabar, actCancelar);
  if (Footer->Eliminar) connect(Footer->Eliminar, &QAbstractButton::clicked, this, &TfrmDynForm2::btnEliminarClick);
}

TfrmDynForm2::~TfrmDynForm2() = default;

// Items_ takes ownership, so the item must come from new and the caller must not delete it. Null
// is ignored. Add the items before Preparar, which is where their inputs are created.
void TfrmDynForm2::AgregarItem(TDynFormItem* Item) {
  if (Item) Items_.emplace_back(Item);
}

// Returns null for items that have no input in the panel: constants, unknown kinds and the
// favourite, which uses the switch in the header.
QWidget* TfrmDynForm2::CrearControl(const TDynFormItem& Item) {
  QWidget* control = nullptr;
  switch (Item.Tipo) {
    case kDynEtiqueta: {
      auto* etiqueta = new QLabel(Item.Caption, Contenido_);
      etiqueta->setWordWrap(true);
      control = etiqueta;
      break;
    }
    case kDynTexto: {
      auto* edit = new TMostrovaLiteMaterialEdit(Contenido_);
      if (edit->Titulo) edit->Titulo->setText(Item.Caption);
      control = edit;
      break;
    }
    case kDynEntero: {
      auto* edit = new TMostrovaLiteMaterialSpinEdit(Contenido_);
      if (edit->Titulo) edit->Titulo->setText(Item.Caption);
      control = edit;
      break;
    }
    case kDynDecimal: {
      auto* edit = new TMostrovaLiteMaterialFloatSpinEdit(Contenido_);
      if (edit->Titulo) edit->Titulo->setText(Item.Caption);
      if (edit->Edit) edit->Edit->Decimales = 4;
      control = edit;
      break;
    }
    case kDynCombo: {
      auto* combo = new TMostrovaLiteComboBox(Contenido_);
      combo->setToolTip(Item.Caption);
      control = combo;
      break;
    }
    case kDynCheckBox:
      control = new TCheckBoxTema(Item.Caption, Contenido_);
      break;
    case kDynFavorito:
      swFavorito->setVisible(true);
      // The starting state comes from the Caption, "T" meaning on. The null returned below makes
      // Preparar skip the item, so the dataset is not consulted for it.
      swFavorito->setChecked(Item.Caption == QLatin1String("T"));
      return nullptr;
    default:
      return nullptr;  // a constant has no input
  }
  // The name is the link back to the item: LeerControl finds the input through it, so two items
  // with the same NombreCampo would both read the first input.
  control->setObjectName(Item.NombreCampo);
  const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
  // Multiplying first keeps the fraction: 50 at 120 dpi gives 62, whereas 120 / 96 in whole
  // numbers would be 1 and nothing would be scaled.
  control->setFixedHeight(AltoBase(Item.Tipo) * dpi / 96);
  control->setVisible(Item.Visible);
  return control;
}

void TfrmDynForm2::LlenarControl(const TDynFormItem& Item, QWidget* Control) {
  if (!Control || !DataSet_) return;
  auto campo = DataSet_->FindField(Item.NombreCampo);
  // A missing or null column leaves the input in its initial state.
  if (!campo || campo->IsNull()) return;
  switch (Item.Tipo) {
    case kDynTexto:
      if (auto* edit = qobject_cast<TMostrovaLiteMaterialEdit*>(Control); edit && edit->Edit)
        edit->Edit->setText(campo->AsString());
      break;
    case kDynEntero:
      if (auto* edit = qobject_cast<TMostrovaLiteMaterialSpinEdit*>(Control); edit && edit->Edit)
        edit->Edit->AsignarValor(qint32(campo->AsInteger()));
      break;
    case kDynDecimal:
      if (auto* edit = qobject_cast<TMostrovaLiteMaterialFloatSpinEdit*>(Control); edit && edit->Edit)
        edit->Edit->AsignarValor(campo->AsFloat());
      break;
    case kDynCheckBox:
      if (auto* check = qobject_cast<TCheckBoxTema*>(Control)) check->setChecked(campo->AsString() == QLatin1String("T"));
      break;
    default:
      break;
  }
}

// Meant to run once per window, after the last AgregarItem: each call creates a fresh set of
// inputs.
void TfrmDynForm2::Preparar(const QString& Titulo, TMemTable* DataSet, int Modo) {
  DataSet_ = DataSet;
  Modo_ = Modo;
  // The inputs go top to bottom, and in tab order, as the items were added.
  QWidget* anterior = nullptr;
  int posicion = 0;
  for (const auto& item : Items_) {
    QWidget* control = CrearControl(*item);
    if (!control) continue;
    CapaContenido_->insertWidget(posicion++, control);
    // Only an edit starts from the row's values; in the other modes the inputs keep their initial
    // state.
    if (Modo_ == 0) {
      try {
        LlenarControl(*item, control);
      } catch (const std::exception& e) {
        // One unreadable column costs only its own value; the remaining inputs are still built and
        // filled.
        EscribirLogError(QStringLiteral("TfrmDynForm2.Preparar/") + item->NombreCampo + QStringLiteral(": ") + MensajeDe(e));
      }
    }
    QWidget* foco = control;
    // These inputs wrap an inner editor that takes the keyboard focus, so the tab chain has to
    // link the inner editors and not their frames.
    if (auto* edit = qobject_cast<TMostrovaLiteMaterialEditBase*>(control); edit && edit->EditInterno())
      foco = edit->EditInterno();
    if (anterior) setTabOrder(anterior, foco);
    anterior = foco;
  }
  AplicarTemaFormulario(this);
  setWindowTitle(Titulo);
  Header->AsignarTexto(Titulo);
  // The order matters: the size is fitted once theme and title are set, then raised to the minimum
  // width, and centring comes last because it depends on the final size.
  adjustSize();
  if (width() < kAnchoMinimo) resize(kAnchoMinimo, height());
  CentrarEnPantalla(this);
}

QWidget* TfrmDynForm2::BuscarControl(const QString& NombreCampo) const {
  if (!Contenido_) return nullptr;
  // Only direct children are searched, so the inner parts of a composite input are never taken for
  // the input of an item.
  for (QWidget* w : Contenido_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w->objectName().compare(NombreCampo, Qt::CaseInsensitive) == 0) return w;
  return nullptr;
}

TValorDynForm TfrmDynForm2::LeerControl(const TDynFormItem& Item) const {
  TValorDynForm valor;
  // The switch sits in the header, outside the content that BuscarControl searches.
  if (Item.Tipo == kDynFavorito) {
    valor.Marcado = swFavorito->isChecked();
    return valor;
  }
  QWidget* control = BuscarControl(Item.NombreCampo);
  if (auto* edit = qobject_cast<TMostrovaLiteMaterialEdit*>(control); edit && edit->Edit) {
    valor.Texto = edit->Edit->text();
  } else if (auto* entero = qobject_cast<TMostrovaLiteMaterialSpinEdit*>(control); entero && entero->Edit) {
    valor.Texto = entero->Edit->text();
    valor.Entero = entero->Edit->ObtenerValor();
  } else if (auto* decimal = qobject_cast<TMostrovaLiteMaterialFloatSpinEdit*>(control); decimal && decimal->Edit) {
    // The number is left as text, so that GrabarItemsDynForm can check the separator and name the
    // field in its message.
    valor.Texto = decimal->Edit->text();
  } else if (auto* combo = qobject_cast<TMostrovaLiteComboBox*>(control)) {
    valor.Seleccionado = combo->currentIndex() >= 0;
    if (valor.Seleccionado) {
      valor.TextoSeleccionado = combo->currentText();
      try {
        valor.ClaveSeleccionada = combo->DataSeleccionado();
      } catch (const std::exception&) {
        // If the key cannot be obtained that way, the item data of the combo box is used as text,
        // and the save can go on.
        valor.ClaveSeleccionada = combo->currentData().toString();
      }
    }
  } else if (auto* check = qobject_cast<TCheckBoxTema*>(control)) {
    valor.Marcado = check->isChecked();
  }
  return valor;
}

void TfrmDynForm2::actGrabarExecute() {
  if (!DataSet_) return;
  std::vector<const TDynFormItem*> items;
  std::vector<TValorDynForm> valores;
  for (const auto& item : Items_) {
    // Both lists grow together, which gives GrabarItemsDynForm its matching indexes. Items without
    // an input add an entry too.
    items.push_back(item.get());
    valores.push_back(LeerControl(*item));
  }
  const QString mensaje = GrabarItemsDynForm(items, valores, *DataSet_, Modo_, SeparadorDecimal_);
  if (!mensaje.isEmpty()) {
    MensajeModal(QGuiApplication::applicationDisplayName(), mensaje, TTipoMensaje::Informacion);
    // The row has been undone but the inputs keep what was typed, so the user can correct one
    // field and save again.
    return;
  }
  done(mrOk);
}

void TfrmDynForm2::actCancelarExecute() { done(mrCancel); }

void TfrmDynForm2::btnEliminarClick() {
  // Nothing is deleted here. The flag marks the request, and the trigger runs the normal save, so
  // the row passes the same checks and is posted before the window closes with OK.
  Eliminar = true;
  actGrabar->trigger();
}
