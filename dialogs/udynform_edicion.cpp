// The record editor at work: what each input writes into the working record, the derived
// prices and margins, the tax-id check with the taxpayer lookup, the VAT-condition rule, the
// keys, and the checks before saving, deleting and cancelling.

#include "dialogs/udynform.h"

#include "kit/MostrovaLite.h"
#include "kit/SmallControls.h"
#include "kit/ThemeButton.h"
#include "kit/uinfousuarios.h"
#include "data/globales.h"
#include "settings/udatosempresa.h"
#include "dialogs/uconsultacontribuyente.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <cmath>

namespace {

QString TextoDeValor(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

// Options stand one per line. Each is trimmed and compared whole and with its case, so
// "VALIDACUIT" matches but "validacuit" does not.
bool TieneOpcion(const TControlDynForm& c, const char* opcion) {
  for (const QString& o : c.Opciones.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts))
    if (o.trimmed() == QLatin1String(opcion)) return true;
  return false;
}

QString TituloAplicacion() { return QCoreApplication::applicationName(); }


// Marks a stretch where the editor itself changes inputs: their columns are written, but the
// derived calculations do not run again on the values they just produced.
class TCalculando {
public:
  // Keeps the previous mark instead of assuming false, so when stretches nest, the end of the
  // inner one leaves the mark set for the outer. The destructor restores it on exceptions too.
  explicit TCalculando(bool& marca) : m_marca(marca), m_antes(marca) { m_marca = true; }
  ~TCalculando() { m_marca = m_antes; }

private:
  bool& m_marca;
  bool m_antes;
};

}  // namespace

// --- Working record --------------------------------------------------------------------------

bool TfrmDynForm::TrabajoEditando() const {
  // The gate for writing: edits and inserts both count, any other state refuses values.
  const TEstadoDataSet e = MemoryData.State();
  return e == TEstadoDataSet::Editando || e == TEstadoDataSet::Insertando;
}

// An unknown column or a record not being edited is skipped silently. That lets the calculations
// and the taxpayer lookup write their columns without checking that the definition has them.
void TfrmDynForm::EscribirCampo(const QString& campo, const QVariant& valor) {
  const int i = MemoryData.IndiceCampo(campo);
  if (i < 0 || !TrabajoEditando()) return;
  MemoryData.EstablecerValor(i, valor);
}

// An unknown column or a closed record gives an invalid value, which TextoDeValor turns into empty
// text.
QVariant TfrmDynForm::ValorCampo(const QString& campo) const {
  const int i = MemoryData.IndiceCampo(campo);
  if (i < 0 || !MemoryData.Active()) return {};
  return MemoryData.Valor(i);
}

// Matches the exact object name and skips inputs already destroyed. The pointer leads into
// m_controles, so it must not be kept across a change to that vector.
const TControlDynForm* TfrmDynForm::BuscarControl(const QString& nombre) const {
  for (const TControlDynForm& c : m_controles)
    if (c.Control && c.Control->objectName() == nombre) return &c;
  return nullptr;
}

void TfrmDynForm::PintarTexto(QWidget* control, const QColor& color) {
  if (!control) return;
  QPalette p = control->palette();
  p.setColor(QPalette::Text, color);
  control->setPalette(p);
}

// The red text is also the state: actGrabarExecute hands it to VerificarEdits, so painting an edit
// red affects saving as well as its looks.
bool TfrmDynForm::TextoEnRojo(QWidget* control) const {
  return control && control->palette().color(QPalette::Text) == QColor(Qt::red);
}

void TfrmDynForm::RefrescarControles(const QString& campo) {
  const QString texto = TextoDeValor(ValorCampo(campo));
  for (const TControlDynForm& c : m_controles) {
    if (!c.Control || c.Campo.compare(campo, Qt::CaseInsensitive) != 0) continue;
    // Without the blocker, setting the text would run the change handlers, which would write the
    // same value back and mark the record as modified.
    const QSignalBlocker bloqueo(c.Control);
    // The type is checked as well, because a DBCALCEDIT is also a QLineEdit but shows a formatted
    // amount, not the raw column text.
    if (auto* e = qobject_cast<QLineEdit*>(c.Control.data()); e && c.Tipo == QLatin1String("DBEDIT"))
      e->setText(texto);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(c.Control.data()))
      m->setPlainText(texto);
    else if (auto* l = qobject_cast<QLabel*>(c.Control.data()); l && c.Tipo == QLatin1String("DBTEXT"))
      l->setText(texto);
  }
}

// --- Change handlers -------------------------------------------------------------------------

void TfrmDynForm::EnlazarManejadores(const TControlDynForm& c) {
  // The lambdas hold a copy of c. A later change to Requerido in m_controles does not reach them,
  // so handlers must not rely on that flag.
  QWidget* w = c.Control;
  if (c.Tipo == QLatin1String("DBEDIT")) {
    connect(static_cast<QLineEdit*>(w), &QLineEdit::textChanged, this, [this, c] { CambioDbEdit(c); });
  } else if (c.Tipo == QLatin1String("DBMEMO")) {
    auto* m = static_cast<QPlainTextEdit*>(w);
    connect(m, &QPlainTextEdit::textChanged, this, [this, c, m] {
      m_modificado = true;
      EscribirCampo(c.Campo, m->toPlainText());
    });
  } else if (c.Tipo == QLatin1String("DBCHECKBOX")) {
    connect(static_cast<QCheckBox*>(w), &QCheckBox::toggled, this, [this, c](bool marcado) {
      m_modificado = true;
      EscribirCampo(c.Campo, BoolATF(marcado));
    });
  } else if (c.Tipo == QLatin1String("DBCALCEDIT")) {
    auto* e = static_cast<QLineEdit*>(w);
    connect(e, &QLineEdit::textChanged, this, [this, c] { CambioCalcEdit(c); });
    // The margin waits until editing ends, by Enter or loss of focus; otherwise typing 125 would
    // compute margins for 1 and 12 on the way.
    connect(e, &QLineEdit::editingFinished, this, [this, c] { FinEdicionCalcEdit(c); });
  } else if (c.Tipo == QLatin1String("DBCOMBOBOX") || c.Tipo == QLatin1String("DBEDITBOX")) {
    auto* cb = static_cast<QComboBox*>(w);
    connect(cb, &QComboBox::currentIndexChanged, this, [this, c] { CambioCombo(c); });
    // Free typing can change the text without changing the index, so it needs its own signal.
    if (cb->isEditable()) connect(cb, &QComboBox::editTextChanged, this, [this, c] { CambioCombo(c); });
    // The choice made while building goes into the record once.
    CambioCombo(c);
  } else if (c.Tipo == QLatin1String("DBLOOKUPCOMBOBOX")) {
    connect(static_cast<QComboBox*>(w), &QComboBox::currentIndexChanged, this, [this, c] { CambioLookup(c); });
    // Run once by hand, so the preselected key is in the record even if the user never touches the
    // combo.
    CambioLookup(c);
  }
}

void TfrmDynForm::CambioDbEdit(const TControlDynForm& c) {
  auto* e = qobject_cast<QLineEdit*>(c.Control.data());
  if (!e) return;
  m_modificado = true;
  // An emptied edit stores an invalid value rather than an empty string.
  EscribirCampo(c.Campo, e->text().isEmpty() ? QVariant() : QVariant(e->text()));
  if (!TrabajoEditando()) return;
  // Checked just while the edit has the focus, that is, while the user types; text set by code
  // starts neither the check nor the lookup.
  if (TieneOpcion(c, "VALIDACUIT") && e->hasFocus()) {
    if (ValidarCUIT(e->text())) {
      PintarTexto(e, Qt::black);
      // The lookup starts on the keystroke that completes a valid id, and just for this edit;
      // other edits with the option are merely coloured.
      if (e->objectName() == QLatin1String("edtscuit")) ConsultarCUIT();
    } else {
      PintarTexto(e, Qt::red);
    }
  }
  if (TieneOpcion(c, "AVISAVALOR0")) {
    const double v = LeerNumeroFlexible(TextoDeValor(ValorCampo(c.Campo)));
    PintarTexto(e, v != 0 ? QColor(Qt::red) : c.ColorNormal);
  }
  if (TieneOpcion(c, "CALCULAPRECIOU")) CalcularPrecioU(c);
  if (TieneOpcion(c, "CALCULAMARGENGANACIA")) CalcularMargenGanancia(c);
}

void TfrmDynForm::CambioCalcEdit(const TControlDynForm& c) {
  auto* e = qobject_cast<QLineEdit*>(c.Control.data());
  if (!e) return;
  m_modificado = true;
  const int i = MemoryData.IndiceCampo(c.Campo);
  if (i >= 0) {
    // The column's type decides what is stored: a decimal, a rounded whole number or the plain
    // text. Rounding takes halves away from zero, so 2.5 is stored as 3 and -2.5 as -3.
    const TTipoCampo tipo = MemoryData.DefCampo(i).Tipo;
    if (tipo == TTipoCampo::Flotante || tipo == TTipoCampo::Moneda)
      EscribirCampo(c.Campo, LeerNumeroFlexible(e->text()));
    else if (tipo == TTipoCampo::Entero || tipo == TTipoCampo::EnteroLargo)
      // An integer column never holds the amount text ("5,00"): its number is stored.
      EscribirCampo(c.Campo, qlonglong(std::llround(LeerNumeroFlexible(e->text()))));
    else
      EscribirCampo(c.Campo, e->text());
  }
  // The mark breaks a loop: CalcularMargenGanancia sets the margin's text, which arrives here, and
  // computing again would replace the price the user has just typed. The column itself is still
  // written above.
  if (TrabajoEditando() && !m_calculando && TieneOpcion(c, "CALCULAPRECIOU")) CalcularPrecioU(c);
}

void TfrmDynForm::FinEdicionCalcEdit(const TControlDynForm& c) {
  // Needs no check of m_calculando, because setting an edit's text from code does not emit
  // editingFinished.
  if (TrabajoEditando() && TieneOpcion(c, "CALCULAMARGENGANACIA")) CalcularMargenGanancia(c);
}

// Runs for the cost and margin inputs alone, with the column names matched by case. It reads both
// from their edits, stores them, and derives the price from the pair.
void TfrmDynForm::CalcularPrecioU(const TControlDynForm& c) {
  if (c.Tipo != QLatin1String("DBCALCEDIT")) return;
  if (c.Campo != QLatin1String("rCostoU") && c.Campo != QLatin1String("rMargenGanancia")) return;
  TCalculando calculando(m_calculando);
  // An edit missing from the form counts as 0.
  auto leer = [this](const char* nombre) {
    auto* e = qobject_cast<QLineEdit*>(Control(QLatin1String(nombre)));
    return e ? LeerNumeroFlexible(e->text()) : 0.0;
  };
  const double margen = leer("edtrmargenganancia");
  EscribirCampo(QStringLiteral("rMargenGanancia"), margen);
  const double costo = leer("edtrcostou");
  EscribirCampo(QStringLiteral("rCostoU"), costo);
  const double precio = PrecioDesdeCostoYMargen(costo, margen);
  PintarTexto(c.Control, CostoMargenEnRojo(costo, margen) ? QColor(Qt::red) : c.ColorNormal);
  // When AplicarPrecioCalculado declines, the price input and its column keep what they had.
  if (AplicarPrecioCalculado(precio, costo)) {
    if (auto* e = qobject_cast<QLineEdit*>(Control(QStringLiteral("edtrpreciou")))) e->setText(FormatearImporte(precio));
    // Must follow setText, whose handler stores the number read back from the formatted text; this
    // write puts the computed price itself in its place.
    EscribirCampo(QStringLiteral("rPrecioU"), precio);
  }
}

// The reverse direction: a finished price, together with the cost, gives the margin. Other inputs
// return at once.
void TfrmDynForm::CalcularMargenGanancia(const TControlDynForm& c) {
  if (c.Tipo != QLatin1String("DBCALCEDIT") || c.Campo != QLatin1String("rPrecioU")) return;
  TCalculando calculando(m_calculando);
  auto leer = [this](const char* nombre) {
    auto* e = qobject_cast<QLineEdit*>(Control(QLatin1String(nombre)));
    return e ? LeerNumeroFlexible(e->text()) : 0.0;
  };
  const double precio = leer("edtrpreciou");
  EscribirCampo(QStringLiteral("rPrecioU"), precio);
  const double costo = leer("edtrcostou");
  EscribirCampo(QStringLiteral("rCostoU"), costo);
  const TResultadoMargen r = MargenDesdePrecioYCosto(precio, costo);
  if (auto* e = qobject_cast<QLineEdit*>(Control(QStringLiteral("edtrmargenganancia"))))
    e->setText(FormatearImporte(r.Margen));
  // Comes after setText for the same reason as in CalcularPrecioU: the unformatted margin has to
  // be the last value written.
  EscribirCampo(QStringLiteral("rMargenGanancia"), r.Margen);
}

// Also called directly, while building and after the taxpayer lookup, so it must work from the
// combo's current state and not from a signal's argument.
void TfrmDynForm::CambioCombo(const TControlDynForm& c) {
  auto* cb = qobject_cast<QComboBox*>(c.Control.data());
  if (!cb) return;
  m_modificado = true;
  // This column stores the item's position, so the third item is written as 2; other columns store
  // the shown text.
  if (c.Campo.compare(QLatin1String("iestado"), Qt::CaseInsensitive) == 0)
    EscribirCampo(c.Campo, cb->currentIndex());
  else
    EscribirCampo(c.Campo, cb->currentText());
  if (c.Campo.compare(QLatin1String("scondicioniva"), Qt::CaseInsensitive) == 0) AplicarReglaCondicionIVA();
}

void TfrmDynForm::CambioLookup(const TControlDynForm& c) {
  auto* cb = qobject_cast<QComboBox*>(c.Control.data());
  if (!cb) return;
  m_modificado = true;
  QVariant clave;
  if (cb->currentIndex() >= 0) {
    clave = cb->currentData();
  } else {
    // With nothing selected, the key falls back to the "id" of the list's current row, which
    // CrearControl left at the first one.
    const int lista = cb->property("Lista").toInt();
    if (lista >= 0 && size_t(lista) < m_listas.size()) {
      TMemTable& t = *m_listas[size_t(lista)];
      const int colId = t.IndiceCampo(QStringLiteral("id"));
      if (t.Active() && !t.IsEmpty() && colId >= 0) clave = t.Valor(colId);
    }
  }
  const int i = MemoryData.IndiceCampo(c.Campo);
  if (i >= 0) {
    const TTipoCampo tipo = MemoryData.DefCampo(i).Tipo;
    bool ok = false;
    const qlonglong n = clave.toString().toLongLong(&ok);
    // An integer column receives a number when the key reads as one, so "7" is stored as 7;
    // otherwise the key is stored as it came.
    EscribirCampo(c.Campo, (tipo == TTipoCampo::Entero || tipo == TTipoCampo::EnteroLargo) && ok ? QVariant(n) : clave);
  }
  // The shown text also goes into the record's column of that name (sFamilia beside idFamilia).
  const QString mostrado = cb->property("CampoMostrado").toString();
  // The name comparison protects the key: if the shown column were the bound column, this write
  // would replace the key just stored with its text.
  if (cb->currentIndex() >= 0 && !mostrado.isEmpty() && mostrado.compare(c.Campo, Qt::CaseInsensitive) != 0 &&
      MemoryData.IndiceCampo(mostrado) >= 0)
    EscribirCampo(mostrado, cb->currentText());
}

void TfrmDynForm::swFavoritoChange() {
  // An empty name means no FAVORITO line bound the switch, so there is no column to write.
  if (m_campoFavorito.isEmpty()) return;
  m_modificado = true;
  EscribirCampo(m_campoFavorito, BoolATF(swFavorito->isChecked()));
}

// --- VAT condition and taxpayer lookup -----------------------------------------------------

void TfrmDynForm::AplicarReglaCondicionIVA() {
  auto* cb = qobject_cast<QComboBox*>(Control(QStringLiteral("cbscondicioniva")));
  if (!cb) return;
  // The rule is computed from the combo's text and then applied to enabled state, required flag
  // and captions together, so these stay consistent.
  const TReglaCondicionIVA r = ReglaCondicionIVA(cb->currentText(), NombreIdentificacionTributaria());
  for (TControlDynForm& c : m_controles) {
    if (!c.Control) continue;
    if (c.Control->objectName() == QLatin1String("edtscuit")) {
      c.Control->setEnabled(r.CuitHabilitado);
      // Written into m_controles itself, hence the non-const loop: actGrabarExecute reads the flag
      // from there when saving.
      c.Requerido = r.CuitRequerido;
      // A disabled edit cannot be corrected by the user, and red left over from a failed check
      // would still be passed to VerificarEdits.
      if (!r.CuitHabilitado) PintarTexto(c.Control, c.ColorNormal);
    } else if (c.Control->objectName() == QLatin1String("edtsdocumento")) {
      c.Control->setEnabled(r.DocumentoHabilitado);
      c.Requerido = r.DocumentoRequerido;
    }
  }
  if (auto* l = qobject_cast<QLabel*>(Control(QStringLiteral("lblscuit")))) l->setText(r.TituloCuit);
  if (auto* l = qobject_cast<QLabel*>(Control(QStringLiteral("lblsdocumento")))) l->setText(r.TituloDocumento);
}

void TfrmDynForm::ConsultarCUIT() {
  auto* edit = qobject_cast<QLineEdit*>(Control(QStringLiteral("edtscuit")));
  if (!edit) return;
  TResultadoConsultaContribuyente r;
  // Each setOverrideCursor needs its restore. The catch-all below guarantees that, since no
  // exception can leave before restoreOverrideCursor.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    r = ConsultarContribuyente(edit->text());
  } catch (...) {
    // Any exception becomes a plain failure, which ends the method silently below; just ErrorDatos
    // shows a message.
    r.Estado = TEstadoConsultaContribuyente::Fallo;
  }
  QGuiApplication::restoreOverrideCursor();
  if (r.Estado == TEstadoConsultaContribuyente::ErrorDatos) {
    MensajeModal(TituloAplicacion(), r.Mensaje, TTipoMensaje::Error);
    return;
  }
  if (r.Estado != TEstadoConsultaContribuyente::Correcta) return;
  try {
    // The record is written first, because RefrescarControles copies from the record into the
    // inputs.
    EscribirCampo(QStringLiteral("sRazonSocial"), r.Datos.Nombre);
    EscribirCampo(QStringLiteral("sDomicilio"), r.Datos.Direccion);
    EscribirCampo(QStringLiteral("sProvincia"), r.Datos.NombreProvincia);
    RefrescarControles(QStringLiteral("sRazonSocial"));
    RefrescarControles(QStringLiteral("sDomicilio"));
    RefrescarControles(QStringLiteral("sProvincia"));
    auto* localidad = qobject_cast<QComboBox*>(Control(QStringLiteral("cbslocalidad")));
    if (localidad) localidad->setCurrentText(r.Datos.Localidad);
    auto* condicion = qobject_cast<QComboBox*>(Control(QStringLiteral("cbscondicioniva")));
    if (condicion) {
      const QString texto = CondicionIVAContribuyente(r.Datos);
      // An empty or unknown condition leaves the combo unselected, as findText also answers -1
      // when nothing matches.
      condicion->setCurrentIndex(texto.isEmpty() ? -1 : condicion->findText(texto, Qt::MatchExactly));
    }
    // Called by hand because a combo that already had this index emits no signal. It makes sure
    // the column is written and the VAT rule applied.
    if (const TControlDynForm* c = BuscarControl(QStringLiteral("cbscondicioniva"))) CambioCombo(*c);
    if (const TControlDynForm* c = BuscarControl(QStringLiteral("cbslocalidad"))) CambioCombo(*c);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("frmDynForm: consulta de contribuyente: ") + MensajeDe(e));
  }
}

// --- Showing, keys ---------------------------------------------------------------------------

void TfrmDynForm::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  FormShow();
}

void TfrmDynForm::FormShow() {
  for (const TControlDynForm& c : m_controles) {
    if (!c.Control) continue;
    if (c.Tipo == QLatin1String("DBLOOKUPCOMBOBOX")) {
      auto* cb = static_cast<QComboBox*>(c.Control.data());
      const int lista = cb->property("Lista").toInt();
      // A second attempt for lookups left unselected, for example because the stored key was not
      // in the list. A successful selection runs CambioLookup, which updates the record.
      if (cb->currentIndex() < 0 && lista >= 0 && size_t(lista) < m_listas.size()) {
        TMemTable& t = *m_listas[size_t(lista)];
        const int colId = t.IndiceCampo(QStringLiteral("id"));
        if (!t.IsEmpty() && colId >= 0) cb->setCurrentIndex(cb->findData(TextoDeValor(t.ValorEnFila(0, colId))));
      }
    } else if (auto* e = qobject_cast<QLineEdit*>(c.Control.data())) {
      if (e->text() == e->objectName()) e->clear();
    }
  }
  for (const TControlDynForm& c : m_controles) {
    QWidget* w = c.Control;
    // The first input in creation order that is enabled, visible and reachable by Tab gets the
    // focus.
    if (w && w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::OtherFocusReason);
      break;
    }
  }
  // Has to be last: selections and texts changed above run handlers that set the mark. From here
  // on just later changes count, so closing an untouched form asks nothing.
  m_modificado = false;
}

bool TfrmDynForm::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() != QEvent::KeyPress) return TfrmBase::eventFilter(objeto, evento);
  auto* w = qobject_cast<QWidget*>(objeto);
  // The inner edit of a combo box answers for its combo.
  if (w && qobject_cast<QComboBox*>(w->parentWidget()) && qobject_cast<QLineEdit*>(w)) w = w->parentWidget();
  const TControlDynForm* c = nullptr;
  for (const TControlDynForm& x : m_controles)
    if (x.Control == w) c = &x;
  // Objects without an entry in m_controles keep the base class's handling.
  if (!c) return TfrmBase::eventFilter(objeto, evento);
  auto* tecla = static_cast<QKeyEvent*>(evento);
  bool manejado = false;
  // The number filter goes first, so a key it takes does not reach ControlKeyDown. Enter and
  // Escape come through it unhandled.
  if (c->Tipo == QLatin1String("DBCALCEDIT")) NumberKeyPress(static_cast<QLineEdit*>(w), tecla, manejado);
  if (!manejado) ControlKeyDown(w, tecla, manejado);
  // Returning true stops the event, so the input itself does not see a handled key.
  return manejado || TfrmBase::eventFilter(objeto, evento);
}

void TfrmDynForm::ControlKeyDown(QWidget* control, QKeyEvent* evento, bool& manejado) {
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
    // The focus chain is a ring, so the walk ends when it returns to the starting input; the focus
    // then stays where it is.
    for (QWidget* s = control->nextInFocusChain(); s && s != control; s = s->nextInFocusChain()) {
      // Passes over widgets that hand their focus to another one and containers that hold the
      // current input, such as the scroll area around it.
      if (s->isEnabled() && s->isVisibleTo(this) && (s->focusPolicy() & Qt::TabFocus) && isAncestorOf(s) &&
          s->focusProxy() == nullptr && !s->isAncestorOf(control)) {
        s->setFocus(Qt::TabFocusReason);
        break;
      }
    }
    // Taken even when no next input was found, so Enter does not go on to the dialog's default
    // button.
    manejado = true;
  } else if (evento->key() == Qt::Key_Escape) {
    // Escape cancels just while the footer's button could be pressed. The key is taken in either
    // case, so the dialog's own Escape handling does not run.
    if (Footer->Cancelar && Footer->Cancelar->isVisibleTo(this) && Footer->Cancelar->isEnabled())
      actCancelar->trigger();
    manejado = true;
  }
}

void TfrmDynForm::NumberKeyPress(QLineEdit* edit, QKeyEvent* evento, bool& manejado) {
  const QString texto = evento->text();
  // Keys without text, such as arrows, and Ctrl or Alt combinations pass untouched, which keeps
  // cursor movement and copy and paste working.
  if (texto.isEmpty() || (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return;
  const QChar ch = texto.at(0);
  const QChar decimal = SeparadorDecimal();
  // The typed character itself is not inserted; the separator in use is. With a comma as
  // separator, "." after "12" gives "12,", and a second separator adds nothing.
  if (ch == QLatin1Char('.') || ch == QLatin1Char(',')) {
    manejado = true;
    if (edit->text().isEmpty()) {
      edit->insert(QStringLiteral("0"));
      return;
    }
    if (edit->text().contains(decimal)) return;
    edit->insert(QString(decimal));
    return;
  }
  if (ch.isDigit() || ch == QLatin1Char('\b') || ch == QLatin1Char('-') || ch == decimal) return;
  // These must leave manejado false, because eventFilter passes Enter and Escape on to
  // ControlKeyDown just in that case.
  if (evento->key() == Qt::Key_Backspace || evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter ||
      evento->key() == Qt::Key_Escape || evento->key() == Qt::Key_Tab)
    return;
  manejado = true;  // every other key is dropped
}

// --- Saving, deleting, cancelling ----------------------------------------------------------

void TfrmDynForm::actGrabarExecute() {
  // The code must not repeat among the caller's rows.
  if (bNoRepetirCodigos && !m_campoCodigo.isEmpty() && m_dataSet) {
    const QVariant codigo = ValorCampo(m_campoCodigo);
    QVariant idActual;
    // Outside mode 0 the caller's current row is the one being edited. Its id goes to
    // CodigoDuplicado so the row can be told apart from others with the same code.
    if (m_modo != 0 && m_dataSet->Active() && !m_dataSet->IsEmpty()) {
      const int colId = m_dataSet->IndiceCampo(QStringLiteral("id"));
      if (colId >= 0) idActual = m_dataSet->Valor(colId);
    }
    if (CodigoDuplicado(*m_dataSet, m_campoCodigo, codigo, m_modo, idActual)) {
      // Each refusal before the delete step clears the mark; if it stayed set, the next ordinary
      // save would mark the record as deleted.
      m_eliminar = false;
      MensajeModal(QStringLiteral("Información"), MensajeCodigoDuplicado(TextoDeValor(codigo)),
                   TTipoMensaje::Informacion, TJuegoBotones::Ok);
      return;
    }
  }

  // Labels of the definition in bold; the data-bound edits checked in creation order.
  if (!MemoryData.Active()) MemoryData.Open();
  for (QLabel* l : m_contenido->findChildren<QLabel*>()) {
    QFont f = l->font();
    f.setBold(std::any_of(m_etiquetasDefinicion.begin(), m_etiquetasDefinicion.end(),
                          [l](const QPointer<QLabel>& x) { return x.data() == l; }));
    l->setFont(f);
  }
  QList<TEstadoEditVerificado> edits;
  for (const TControlDynForm& c : m_controles) {
    if (c.Tipo != QLatin1String("DBEDIT") || !c.Control) continue;
    auto* e = static_cast<QLineEdit*>(c.Control.data());
    // Collects the current required flag, the text and whether the edit is red, which is how a
    // failed tax-id check reaches the verification.
    edits.append({c.Requerido, e->text(), TextoEnRojo(e)});
  }
  const TResultadoVerificacion v = VerificarEdits(edits);
  if (v != TResultadoVerificacion::Correcto) {
    m_eliminar = false;
    MensajeModal(TituloAplicacion(), MensajeVerificacion(v), TTipoMensaje::Advertencia, TJuegoBotones::Ok);
    return;
  }

  // A confirmed delete marks the record.
  if (m_eliminar) {
    // Taken once, so both columns carry exactly the same time.
    const QString ahora = FechaAISOUTC(AhoraFH());
    // Deleting here does not remove the row: it is posted like any save, with DeletedOn filled in.
    EscribirCampo(QStringLiteral("DeletedOn"), ahora);
    EscribirCampo(QStringLiteral("UpdatedOn"), ahora);
    m_eliminar = false;
  }

  // The record is stored and the window closes with OK.
  try {
    // A failed Post shows its message and leaves the form open, with the entered values and the
    // modified mark as they were.
    if (TrabajoEditando()) MemoryData.Post();
  } catch (const std::exception& e) {
    MensajeModal(TituloAplicacion(), MensajeDe(e), TTipoMensaje::Advertencia, TJuegoBotones::Ok);
    return;
  }
  // Must come before Cerrar: with the mark still set, FormCloseQuery would ask about unsaved
  // changes right after the save.
  m_modificado = false;
  Cerrar(mrOk);
}

void TfrmDynForm::btnEliminarClick() {
  if (m_tabla == QLatin1String("Familias")) {
    int familias = 0;
    try {
      // Counts families not yet marked as deleted. If the query throws, deletion is abandoned,
      // since the count cannot be established.
      familias = ObtenerValorQueryDesdeFS(QStringLiteral("SELECT COUNT(*) FROM Familias WHERE DeletedOn IS NULL")).toInt();
    } catch (const std::exception& e) {
      MensajeModal(TituloAplicacion(), MensajeDe(e), TTipoMensaje::Error);
      return;
    }
    // The last one must remain: a count of 1 refuses, a count of 2 goes on to the confirmation.
    if (familias <= 1) {
      MensajeModal(TituloAplicacion(), QString::fromUtf8(kMensajeUltimaFamilia), TTipoMensaje::Error);
      return;
    }
  }
  if (MensajeModal(TituloAplicacion(), QString::fromUtf8(kMensajeConfirmarEliminar), TTipoMensaje::Pregunta,
                   TJuegoBotones::OkCancelar) != TBoton::Ok)
    return;
  // The mark must be set before the call, because deletion runs through the save path and passes
  // the same duplicate and input checks.
  m_eliminar = true;
  actGrabarExecute();
}

void TfrmDynForm::actCancelarExecute() {
  // Without changes FormCloseQuery returns at once and cancels nothing, so the edit is undone
  // here. With changes it is left to that method, which cancels after the user agrees.
  if (!m_modificado) MemoryData.Cancel();
  Cerrar(mrCancel);
}

bool TfrmDynForm::FormCloseQuery() {
  if (!m_modificado) return true;
  if (MensajeModal(TituloAplicacion(), QString::fromUtf8(kMensajeCambiosSinGuardar), TTipoMensaje::Pregunta,
                   TJuegoBotones::SiNo) != TBoton::Si)
    return false;
  MemoryData.Cancel();
  // Cleared so that another query during the same closing does not ask again.
  m_modificado = false;
  return true;
}

// Closes with the given result, or leaves the form open if the user declines to lose changes.
void TfrmDynForm::Cerrar(int resultado) {
  if (!FormCloseQuery()) return;
  done(resultado);
}

void TfrmDynForm::closeEvent(QCloseEvent* evento) {
  if (!FormCloseQuery()) {
    // Ignoring the event keeps the window open after the user declines.
    evento->ignore();
    return;
  }
  evento->accept();
  done(mrCancel);
}

// Sends the dialog's own reject through the cancel path, so unsaved changes are asked about there
// too.
void TfrmDynForm::reject() { actCancelarExecute(); }

void TfrmDynForm::btnPopupClick() {
  MostrarInfoUsuarios(m_sOperadorCreacion, m_sOperadorModificacion, m_fCreacion, m_fModificacion);
}
