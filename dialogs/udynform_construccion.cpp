// The record editor built from its definition lines: the working table's columns, the inputs
// with their captions, separators and grids, and the window's final size.

#include "dialogs/udynform.h"

#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/SmallControls.h"
#include "kit/ThemeButton.h"
#include "data/globales.h"
#include "data/globales_memoria.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>

#include <charconv>

namespace {

// A horizontal separator line in the theme's divider colour.
class TBevelDynForm : public QWidget {
public:
  // Takes no focus, so neither Tab nor the Enter walk in ControlKeyDown, which looks for Tab
  // focus, stops on the line.
  explicit TBevelDynForm(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

protected:
  // Draws two tones for an engraved look: the top pixel row darker, the remaining height lighter.
  // Light grey stands in when the theme gives no valid divider colour.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const TMostrovaTheme& tema = ObtenerTema();
    const QColor c = tema.ColorDivisor.isValid() ? tema.ColorDivisor : QColor(Qt::lightGray);
    p.fillRect(QRect(0, 0, width(), 1), c.darker(115));
    p.fillRect(QRect(0, 1, width(), height() - 1), c.lighter(115));
  }
};

// The columns of a grid over a dataset, as its GridDef lines give them.
class TModeloGrillaDynForm : public QAbstractTableModel {
public:
  // A grid column. Color left invalid means the view keeps its own text colour, because data()
  // answers the foreground role just for a valid one.
  struct TColumna {
    QString Campo;
    QString Titulo;
    Qt::Alignment Alineacion = Qt::AlignLeft;
    QColor Color;
  };
  // Keeps a plain pointer to the dataset and reads it afresh on each call, so the dataset has to
  // outlive the model. A null one gives zero rows and empty cells.
  TModeloGrillaDynForm(TDataSet* datos, QObject* parent) : QAbstractTableModel(parent), m_datos(datos) {}
  // The begin/end pair tells an attached view about the new column. It goes at the end: with two
  // columns present, the announced range is 2 to 2.
  void AgregarColumna(const TColumna& c) {
    beginInsertColumns({}, int(m_columnas.size()), int(m_columnas.size()));
    m_columnas.push_back(c);
    endInsertColumns();
  }
  // A valid parent means a cell, and cells of a flat table have no children. A closed dataset
  // counts as zero rows.
  int rowCount(const QModelIndex& padre) const override {
    if (padre.isValid() || !m_datos || !m_datos->Active()) return 0;
    return m_datos->RecordCount();
  }
  int columnCount(const QModelIndex& padre) const override { return padre.isValid() ? 0 : int(m_columnas.size()); }
  QVariant data(const QModelIndex& i, int rol) const override {
    if (!i.isValid() || size_t(i.column()) >= m_columnas.size() || !m_datos) return {};
    const TColumna& c = m_columnas[size_t(i.column())];
    if (rol == Qt::DisplayRole) {
      // The column is looked up by name at each read, so a field the dataset lacks shows as an
      // empty column instead of failing.
      const int col = m_datos->IndiceCampo(c.Campo);
      return col < 0 ? QVariant() : m_datos->ValorEnFila(i.row(), col);
    }
    if (rol == Qt::TextAlignmentRole) return QVariant::fromValue(c.Alineacion | Qt::AlignVCenter);
    if (rol == Qt::ForegroundRole && c.Color.isValid()) return c.Color;
    return {};
  }
  QVariant headerData(int seccion, Qt::Orientation o, int rol) const override {
    if (o != Qt::Horizontal || size_t(seccion) >= m_columnas.size()) return {};
    if (rol == Qt::DisplayRole) return m_columnas[size_t(seccion)].Titulo;
    if (rol == Qt::TextAlignmentRole) return QVariant::fromValue(m_columnas[size_t(seccion)].Alineacion);
    return {};
  }

private:
  TDataSet* m_datos;
  std::vector<TColumna> m_columnas;
};

// A default value as the column's type holds it (numbers as numbers, the rest as text).
QVariant ValorDefecto(TTipoCampo tipo, const QString& texto) {
  // Text that is not a whole number falls through to the final return and stays text: "12" becomes
  // 12, "12a" stays "12a".
  if (tipo == TTipoCampo::Entero || tipo == TTipoCampo::EnteroLargo) {
    bool ok = false;
    const qlonglong v = texto.trimmed().toLongLong(&ok);
    if (ok) return v;
  } else if (tipo == TTipoCampo::Flotante || tipo == TTipoCampo::Moneda) {
    const QByteArray b = texto.trimmed().toLatin1();
    double v = 0;
    // Reads with a dot as separator whatever the system locale, and the number must use up the
    // whole text: "1.5" becomes 1.5, while "1,5" stops at the comma and is returned as text.
    const auto [fin, ec] = std::from_chars(b.constData(), b.constData() + b.size(), v);
    if (ec == std::errc() && fin == b.constData() + b.size() && !b.isEmpty()) return v;
  }
  return texto;
}

// Turns null and invalid values into empty text, so callers need to test for emptiness alone.
QString TextoDeValor(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

// Formats as day/month/two-digit year plus time: 5 March 2024 at 14:07:09 gives "05/03/24
// 14:07:09". An empty value formats a default-constructed TFechaHora.
QString FechaDbDateTime(const QVariant& v) {
  const TFechaHora f = TextoDeValor(v).isEmpty() ? TFechaHora() : ISOAFecha(TextoDeValor(v));
  const QDate d = f.Fecha();
  const QTime t = f.Hora();
  return QString::asprintf("%02d/%02d/%02d %02d:%02d:%02d", d.day(), d.month(), d.year() % 100, t.hour(), t.minute(),
                           t.second());
}

}  // namespace

// Empties the form for a new definition and keeps just the scale of the old layout. Everything
// that refers to the deleted inputs is cleared along with them.
void TfrmDynForm::ReiniciarDisposicion() {
  m_disposicion = TDisposicionDynForm(m_disposicion.Escala());
  // Direct children suffice, because each one deletes its own children; a recursive list would
  // delete nested widgets twice.
  qDeleteAll(m_contenido->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  m_controles.clear();
  m_etiquetasDefinicion.clear();
  m_listas.clear();
  // The grid has just been deleted. With this null, LineaGrilla ignores GridDef lines until
  // CrearControl makes another grid.
  m_ultimaGrilla = nullptr;
  m_campoFavorito.clear();
  swFavorito->hide();
}

TDataSet* TfrmDynForm::DataSourceNumero(int numero) {
  // The window holds one data source, Datasource1, over the working record.
  return numero == 1 ? &MemoryData : nullptr;
}

// --- TableDef pass ---------------------------------------------------------------------------

void TfrmDynForm::CargarTableDef() {
  // Stays true when the definition has no TableDef line; the table then keeps the columns it has
  // and is merely opened.
  bool primera = true;
  for (const QString& linea : m_definicion) {
    if (TipoLineaDefinicion(linea) != TTipoLineaDefinicion::TableDef) continue;
    if (primera) {
      MemoryData.Close();
      MemoryData.ClearFieldDefs();
      primera = false;
    }
    // The try sits inside the loop, so a bad line costs one column and the following lines are
    // still read.
    try {
      const TLineaTableDef d = LeerLineaTableDef(linea);
      MemoryData.AddFieldDef(d.Nombre, d.Tipo, d.Tamano, d.Requerido);
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("frmDynForm: línea TableDef ignorada: ") + MensajeDe(e));
    }
  }
  try {
    if (!primera) MemoryData.CreateTable();
    MemoryData.Open();
    // Mode 1 edits the row already there; any other mode, or mode 1 over an empty table, appends
    // one. Later writes depend on this, since EscribirCampo and Vincular write just while the
    // record is being edited or inserted.
    if (m_modo == 1 && !MemoryData.IsEmpty())
      MemoryData.Edit();
    else
      MemoryData.Append();
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": frmDynForm.CargarTableDef/") + m_tabla +
                     QStringLiteral(" ERROR: ") + MensajeDe(e));
  }
}

// --- FormDef pass ----------------------------------------------------------------------------

void TfrmDynForm::CargarFormDef() {
  // Lines are taken in order, which matters: each placement moves the layout on, and a GridDef
  // line belongs to the grid made before it. The try surrounds the whole loop, so the first
  // exception ends the pass and leaves the inputs built so far.
  try {
    for (const QString& linea : m_definicion) {
      switch (TipoLineaDefinicion(linea)) {
        case TTipoLineaDefinicion::FormDef: {
          const TLineaFormDef d = LeerLineaFormDef(linea);
          // Column 0 addresses the window itself, columns 1 to 5 place something in the content
          // area, and other numbers are ignored.
          if (d.Columna == 0)
            LineaVentana(d);
          else if (d.Columna >= 1 && d.Columna <= 5)
            LineaCampo(d);
          break;
        }
        case TTipoLineaDefinicion::GridDef: LineaGrilla(linea); break;
        default: break;
      }
    }
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("frmDynForm: definición interrumpida: ") + MensajeDe(e));
  } catch (...) {
    EscribirLog(QStringLiteral("frmDynForm: definición interrumpida"));
  }
}

// Here Fuente selects the target: 51 the window title, 52 the header caption, 1 to 9 a data source
// whose column is bound without creating an input.
void TfrmDynForm::LineaVentana(const TLineaFormDef& d) {
  if (d.Fuente == 51) {
    setWindowTitle(d.Texto);
  } else if (d.Fuente == 52) {
    CaptionTitulo->AsignarTexto(d.Texto);
  } else if (d.Fuente >= 1 && d.Fuente <= 9) {
    const QString campo = TextoAntesDeLlaves(d.Texto).trimmed();
    std::optional<QString> defecto;
    // Without "{{" the optional stays unset, which Vincular tells apart from a default that is
    // empty text.
    if (d.Texto.contains(QLatin1String("{{"))) defecto = TextoEntreLlaves(d.Texto);
    Vincular(DataSourceNumero(d.Fuente), campo, defecto);
  }
}

// Returns the column's index, or -1 for a missing source, an empty name or an unknown column.
// Callers use -1 as "no column", so it must not reach DefCampo or Valor.
int TfrmDynForm::Vincular(TDataSet* fuente, const QString& campo, const std::optional<QString>& defecto) {
  if (!fuente || campo.isEmpty()) return -1;
  const int columna = fuente->IndiceCampo(campo);
  if (columna < 0) return -1;
  // Mode 1 is left out because it edits an existing row, whose stored value a default would
  // overwrite. The state check keeps the write from reaching a record that is not open for
  // editing.
  if (defecto && (m_modo == 0 || m_modo == 2) && fuente == &MemoryData && TrabajoEditando())
    MemoryData.EstablecerValor(columna, ValorDefecto(MemoryData.DefCampo(columna).Tipo, *defecto));
  return columna;
}

// The label is a child of m_contenido, so ReiniciarDisposicion deletes it and TerminarVentana
// counts it when measuring the content.
QLabel* TfrmDynForm::CrearEtiqueta(const QString& texto) {
  auto* l = new QLabel(texto, m_contenido);
  QPalette p = l->palette();
  const QColor color = ObtenerTema().ColorTexto;
  if (color.isValid()) p.setColor(QPalette::WindowText, color);
  l->setPalette(p);
  return l;
}

// Source 0 gives decoration with no data behind it; sources 1 to 9 give inputs bound to a column.
// Bound lines pass through Vincular, CrearControl and ColocarConTitulo, in that order.
void TfrmDynForm::LineaCampo(const TLineaFormDef& d) {
  if (d.Fuente == 0) {
    if (d.Tipo == QLatin1String("LABEL")) {
      const QPoint p = m_disposicion.ColocarLabel(d.Columna);
      QLabel* l = CrearEtiqueta(TituloConEtiquetaCUIT(d.Titulo, true, NombreIdentificacionTributaria()));
      // Set before adjustSize so the label is measured as it will be drawn, with markup characters
      // shown literally.
      l->setTextFormat(Qt::PlainText);
      l->move(p);
      l->adjustSize();
      l->show();
      // Remembered because actGrabarExecute sets these labels, and no others, in bold.
      m_etiquetasDefinicion.emplace_back(l);
    } else if (d.Tipo == QLatin1String("BEVEL")) {
      auto* b = new TBevelDynForm(m_contenido);
      b->setGeometry(m_disposicion.ColocarBevel(d.Columna));
      b->show();
    }
    return;
  }
  if (d.Fuente < 1 || d.Fuente > 9) return;

  TDataSet* fuente = DataSourceNumero(d.Fuente);
  // Binding comes before the mode check, so a default is written even when the input is not shown
  // in this mode.
  const int columna = Vincular(fuente, d.Campo, d.Defecto);
  const bool permitido = ControlPermitidoEnModo(d.PalabraModo, m_modo);
  if (!permitido) return;
  // Handled before the test on the column, since a grid shows the whole dataset and needs no
  // column of its own.
  if (d.Tipo == QLatin1String("DBGRID")) {
    bool esCombo = false;
    QWidget* grilla = CrearControl(d, fuente, columna, false, esCombo);
    ColocarConTitulo(d, grilla, false, false);
    return;
  }
  if (columna < 0) return;
  // Kinds that bind a column without a control of their own.
  if (d.Tipo == QLatin1String("LABEL") || d.Tipo == QLatin1String("BEVEL") || d.Tipo == QLatin1String("DBDATEEDIT"))
    return;
  if (d.Tipo == QLatin1String("FAVORITO")) {
    m_campoFavorito = d.Campo;
    // Showing the stored value is not a change by the user, so the switch must not signal it.
    const QSignalBlocker bloqueo(swFavorito);
    // Just an upper-case "T" turns the switch on; DBCHECKBOX, by contrast, also accepts "t".
    swFavorito->setChecked(TextoDeValor(fuente->Valor(columna)) == QLatin1String("T"));
    swFavorito->show();
    return;
  }
  // Only the column's own required flag marks an input required.
  const bool requerido = fuente->DefCampo(columna).Requerido &&
                         (d.Tipo == QLatin1String("DBEDIT") || d.Tipo == QLatin1String("DBCALCEDIT") ||
                          d.Tipo == QLatin1String("DBLOOKUPCOMBOBOX"));
  bool esCombo = false;
  QWidget* control = CrearControl(d, fuente, columna, requerido, esCombo);
  if (!control) return;
  ColocarConTitulo(d, control, esCombo, requerido);
}

// A size above zero in MemTable wins over the one in the definition: 40 there and 20 here gives
// 40. The result 0 means no known size, and DBEDIT then sets no length limit.
int TfrmDynForm::TamanoCampo(TDataSet* fuente, int columna, const QString& campo) const {
  const int enTabla = MemTable.IndiceCampo(campo);
  if (enTabla >= 0 && MemTable.DefCampo(enTabla).Tamano > 0) return MemTable.DefCampo(enTabla).Tamano;
  return fuente && columna >= 0 ? fuente->DefCampo(columna).Tamano : 0;
}

// Builds the input for d.Tipo, fills it, records it in m_controles and only then connects its
// handlers, so filling an edit does not count as a change. Returns nullptr for an unknown type;
// esCombo is set to true for combos and otherwise left alone.
QWidget* TfrmDynForm::CrearControl(const TLineaFormDef& d, TDataSet* fuente, int columna, bool requerido,
                                   bool& esCombo) {
  const double escala = m_disposicion.Escala();
  const QString minuscula = d.Campo.toLower();
  const QVariant valor = columna >= 0 ? fuente->Valor(columna) : QVariant();
  const int tamano = TamanoCampo(fuente, columna, d.Campo);
  TControlDynForm c;
  c.Tipo = d.Tipo;
  c.Campo = d.Campo;
  c.Opciones = d.Opciones;
  c.Requerido = requerido;
  QWidget* w = nullptr;

  if (d.Tipo == QLatin1String("DBEDIT")) {
    auto* e = new QLineEdit(m_contenido);
    // Object names are the keys by which other methods find inputs: prefix plus lower-case column,
    // so "sCUIT" becomes "edtscuit". Changing the scheme would break the price, tax-id and VAT
    // rules.
    e->setObjectName(QStringLiteral("edt") + minuscula);
    if (tamano > 0) e->setMaxLength(tamano);
    e->setText(TextoDeValor(valor));
    e->resize(AnchoDbEdit(tamano, escala), e->sizeHint().height());
    w = e;
  } else if (d.Tipo == QLatin1String("DBTEXT") || d.Tipo == QLatin1String("DBDATETIME")) {
    const bool fecha = d.Tipo == QLatin1String("DBDATETIME");
    QLabel* l = CrearEtiqueta(fecha ? FechaDbDateTime(valor) : TextoDeValor(valor));
    l->setTextFormat(Qt::PlainText);
    l->resize(AnchoDbText(tamano, escala), l->sizeHint().height());
    w = l;
  } else if (d.Tipo == QLatin1String("DBMEMO")) {
    auto* m = new QPlainTextEdit(m_contenido);
    m->setPlainText(TextoDeValor(valor));
    m->resize(m_disposicion.AnchoContenido() - m_disposicion.Escalar(35), m_disposicion.Escalar(60));
    w = m;
  } else if (d.Tipo == QLatin1String("DBCHECKBOX")) {
    auto* cb = new QCheckBox(m_contenido);
    cb->setChecked(TextoDeValor(valor).toUpper() == QLatin1String("T"));
    cb->resize(m_disposicion.Escalar(30), cb->sizeHint().height());
    w = cb;
  } else if (d.Tipo == QLatin1String("DBCALCEDIT")) {
    auto* e = new QLineEdit(m_contenido);
    e->setObjectName(QStringLiteral("edt") + minuscula);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const double numero = TextoDeValor(valor).isEmpty() ? 0 : LeerNumeroFlexible(TextoDeValor(valor));
    if (minuscula == QLatin1String("rvalorimpinterno"))
      e->setText(TextoImpuestoInterno(numero));
    else
      e->setText(FormatearImporte(numero));
    e->resize(8 * QFontMetrics(e->font()).horizontalAdvance(QLatin1Char('W')), e->sizeHint().height());
    w = e;
  } else if (d.Tipo == QLatin1String("DBCOMBOBOX") || d.Tipo == QLatin1String("DBEDITBOX")) {
    auto* cb = new QComboBox(m_contenido);
    cb->setObjectName(QStringLiteral("cb") + minuscula);
    cb->setEditable(d.Tipo == QLatin1String("DBEDITBOX"));
    const QStringList items = ItemsCombo(d.Items);
    cb->addItems(items);
    // Adding items to an empty combo selects the first one. Clearing that lets SeleccionarCombo
    // read a negative index as "nothing chosen yet".
    cb->setCurrentIndex(-1);
    SeleccionarCombo(d, cb, valor);
    cb->resize(AnchoCombo(items, escala), cb->sizeHint().height());
    esCombo = true;
    w = cb;
  } else if (d.Tipo == QLatin1String("DBLOOKUPCOMBOBOX")) {
    const TItemsLookup lk = LeerItemsLookup(d.Items);
    auto lista = std::make_unique<TMemTable>();
    QString error;
    // The exception is caught in CargarFormDef, so a failed query also stops the definition lines
    // after this one.
    if (!CargarQueryDesdeFS(lk.Sql, *lista, &error))
      throw Excepcion(QStringLiteral("Error al Cargar query desde FS: ") + error);
    auto* cb = new QComboBox(m_contenido);
    cb->setObjectName(QStringLiteral("dblookupcombobox") + minuscula);
    cb->setProperty("CampoClave", lk.CampoClave);
    cb->setProperty("CampoMostrado", lk.CampoMostrado);
    // The index the list will have after the push_back further down. It stays right because
    // m_listas otherwise changes just in ReiniciarDisposicion, which also deletes the combos.
    cb->setProperty("Lista", int(m_listas.size()));
    const int colClave = lista->IndiceCampo(lk.CampoClave);
    const int colMostrado = lista->IndiceCampo(lk.CampoMostrado);
    // One item per row, with the shown text visible and the key as item data. A missing column
    // gives empty text instead of an error.
    for (int f = 0; f < lista->RecordCount(); ++f)
      cb->addItem(colMostrado >= 0 ? TextoDeValor(lista->ValorEnFila(f, colMostrado)) : QString(),
                  colClave >= 0 ? TextoDeValor(lista->ValorEnFila(f, colClave)) : QString());
    cb->setCurrentIndex(-1);
    if (!TextoDeValor(valor).isEmpty()) {
      // A key that is not in the list gives -1 and leaves the combo unselected; FormShow then
      // tries the first row's id.
      cb->setCurrentIndex(cb->findData(TextoDeValor(valor)));
    } else if (!lista->IsEmpty()) {
      const int colId = lista->IndiceCampo(QStringLiteral("id"));
      if (colId >= 0) cb->setCurrentIndex(cb->findData(TextoDeValor(lista->ValorEnFila(0, colId))));
    }
    // CambioLookup reads the list's current row when nothing is selected, so the cursor must rest
    // on the first row.
    if (lista->Active() && !lista->IsEmpty()) lista->First();
    // Ownership moves to m_listas and the local pointer is null from here on, so this must remain
    // the last use of the list.
    m_listas.push_back(std::move(lista));
    cb->resize(AnchoLookup(escala), cb->sizeHint().height());
    esCombo = true;
    w = cb;
  } else if (d.Tipo == QLatin1String("DBGRID")) {
    auto* g = new QTableView(m_contenido);
    // The grid is the model's parent and deletes it along with itself.
    g->setModel(new TModeloGrillaDynForm(fuente, g));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    // Just a starting width; LineaGrilla widens the grid with each column it adds.
    g->resize(m_disposicion.Escalar(20), m_disposicion.Escalar(150));
    m_ultimaGrilla = g;
    w = g;
  }
  if (!w) return nullptr;
  c.Control = w;
  // Kept so that PintarTexto can return the text to its theme colour after a red warning.
  c.ColorNormal = w->palette().color(QPalette::Text);
  w->installEventFilter(this);
  // In an editable combo the keys go to the inner edit, so the filter is needed there too;
  // eventFilter maps it back to the combo.
  if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->lineEdit()) cb->lineEdit()->installEventFilter(this);
  w->setProperty("Campo", d.Campo);
  w->show();
  // Must come before the handlers are connected: a combo's handler runs at once and may call
  // AplicarReglaCondicionIVA, which walks m_controles.
  m_controles.push_back(c);
  EnlazarManejadores(m_controles.back());
  return w;
}

void TfrmDynForm::SeleccionarCombo(const TLineaFormDef& d, QComboBox* cb, const QVariant& valor) {
  const bool esLista = d.Tipo == QLatin1String("DBCOMBOBOX");
  const QString texto = TextoDeValor(valor);
  if (esLista && d.Campo.toLower() == QLatin1String("iestado")) {
    bool ok = false;
    const int i = texto.toInt(&ok);
    // This column holds the item's position, as CambioCombo writes it: a stored "2" selects the
    // third item. Text that is no valid position selects nothing here.
    if (ok && i >= 0 && i < cb->count()) cb->setCurrentIndex(i);
  } else if (m_modo == 1) {
    const int i = cb->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) {
      cb->setCurrentIndex(i);
    } else if (esLista) {
      // Without an exact match, the first item that begins with the stored text is taken, so
      // "Resp" finds "Responsable". Empty text is a prefix of any item and therefore selects the
      // first.
      for (int k = 0; k < cb->count(); ++k)
        if (cb->itemText(k).startsWith(texto, Qt::CaseSensitive)) {
          cb->setCurrentIndex(k);
          break;
        }
    } else {
      cb->setEditText(texto);
    }
  } else if (d.Defecto) {
    // Reached just outside mode 1: the default from the definition picks its item, and must match
    // it exactly, including case.
    const int i = cb->findText(*d.Defecto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) cb->setCurrentIndex(i);
  }
  if (cb->currentIndex() < 0 && cb->count() > 0) cb->setCurrentIndex(0);
}

// Needs the control at its final size, because the layout computes both rectangles from it and
// from the caption's width.
void TfrmDynForm::ColocarConTitulo(const TLineaFormDef& d, QWidget* control, bool esCombo, bool requerido) {
  QString titulo = TituloConEtiquetaCUIT(d.Titulo, false, NombreIdentificacionTributaria());
  // Added before the label is created, so that the measured caption width includes the mark.
  if (requerido) titulo += QStringLiteral(" (*)");
  QLabel* etiqueta = CrearEtiqueta(titulo);
  // AplicarReglaCondicionIVA finds captions by this name, such as "lblscuit", to change their
  // text.
  etiqueta->setObjectName(QStringLiteral("lbl") + d.Campo.toLower());
  // The buddy lets a shortcut letter in the caption move the focus to the input; a DBTEXT is
  // itself a label and takes no input.
  if (d.Tipo != QLatin1String("DBTEXT")) etiqueta->setBuddy(control);
  const auto pos = m_disposicion.Colocar(d.Columna, d.Disposicion, control->width(), control->height(),
                                         etiqueta->sizeHint().width(), esCombo);
  etiqueta->setGeometry(pos.Titulo);
  if (pos.TituloDerecha) etiqueta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  control->move(pos.Control.topLeft());
  etiqueta->show();
}

void TfrmDynForm::LineaGrilla(const QString& linea) {
  if (!m_ultimaGrilla) return;
  const TLineaGridDef g = LeerLineaGridDef(linea);
  auto* modelo = dynamic_cast<TModeloGrillaDynForm*>(m_ultimaGrilla->model());
  if (!modelo) return;
  TModeloGrillaDynForm::TColumna c;
  c.Campo = g.Campo;
  c.Titulo = g.Titulo;
  c.Alineacion = g.Alineacion == 2 ? Qt::AlignRight : g.Alineacion == 3 ? Qt::AlignHCenter : Qt::AlignLeft;
  if (!g.Color.isEmpty()) {
    bool esNumero = false;
    // The low byte is red: 255 (0x0000FF) gives pure red and 16711680 (0xFF0000) pure blue.
    const uint numero = g.Color.toUInt(&esNumero);
    // A number is a BGR colour value; otherwise a colour name ("clRed" or "red").
    if (esNumero)
      c.Color = QColor(int(numero & 0xFF), int((numero >> 8) & 0xFF), int((numero >> 16) & 0xFF));
    else
      c.Color = QColor::fromString(g.Color.startsWith(QLatin1String("cl")) ? g.Color.mid(2) : g.Color);
  }
  modelo->AgregarColumna(c);
  // The index is known once the column has been added, and the view can set a width just for a
  // column the model already has.
  const int columna = modelo->columnCount({}) - 1;
  m_ultimaGrilla->setColumnWidth(columna, g.Ancho);
  // Columns of 100 and 80 widen the grid by 180 in total, up to the content width less a scaled
  // margin. The top-left corner set earlier by ColocarConTitulo stays where it is.
  const int ancho = std::min(m_ultimaGrilla->width() + g.Ancho,
                             m_disposicion.AnchoContenido() - m_disposicion.Escalar(40));
  m_ultimaGrilla->resize(std::max(ancho, m_disposicion.Escalar(20)), m_ultimaGrilla->height());
}

// Meant to run after the definition has been placed: it measures the children, sizes the window,
// and then positions the header's buttons from the resulting width.
void TfrmDynForm::TerminarVentana() {
  const int fila = m_disposicion.Fila();
  int fondo = 0;
  for (QWidget* w : m_contenido->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    fondo = std::max(fondo, w->geometry().bottom());
  m_contenido->resize(m_disposicion.AnchoContenido(), std::max(fondo + m_disposicion.Escalar(10), m_disposicion.Top(1)));

  const int alturaEncabezado = std::max(CaptionTitulo->sizeHint().height(), m_disposicion.Escalar(40));
  const int alturaPie = std::max(Footer->sizeHint().height(), m_disposicion.Escalar(50));
  int alto = alturaEncabezado + m_disposicion.Escalar(10) + m_disposicion.Top(1) + alturaPie + fila;
  // Leaves 80 pixels of the available screen height free: with 1080 available, the window gets at
  // most 1000.
  if (const QScreen* s = QGuiApplication::primaryScreen()) alto = std::min(alto, s->availableGeometry().height() - 80);
  resize(m_disposicion.AnchoContenido(), alto);
  CaptionTitulo->resize(m_disposicion.AnchoContenido(), alturaEncabezado);
  if (swFavorito->isVisibleTo(this) || !m_campoFavorito.isEmpty()) {
    const QSize t = swFavorito->sizeHint();
    // Uses width(), so it must follow the resize above. In a window 600 wide, a switch 30 wide
    // starts at 600 - 28 - 30 = 542.
    swFavorito->setGeometry(width() - 28 - t.width(), (alturaEncabezado - t.height()) / 2, t.width(), t.height());
  }
  // Sits left of the switch and reserves its room even when it is hidden: with the same numbers it
  // starts at 502 and ends 12 pixels before the switch.
  btnPopup->setGeometry(width() - 28 - swFavorito->sizeHint().width() - 40, (alturaEncabezado - 28) / 2, 28, 28);

  // The combo's handler already applied the rule while building, but to the inputs existing at
  // that moment; this run reaches edits created after the combo.
  if (Control(QStringLiteral("cbscondicioniva")) && Control(QStringLiteral("edtscuit")) &&
      Control(QStringLiteral("edtsdocumento")))
    AplicarReglaCondicionIVA();
  // The product code is required whatever the column's definition says. The flag goes into
  // m_controles, where actGrabarExecute reads it.
  for (TControlDynForm& c : m_controles)
    if (c.Control && c.Control->objectName() == QLatin1String("edtscodproducto")) c.Requerido = true;
  btnHelp->hide();
}
