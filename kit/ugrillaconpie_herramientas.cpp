/*
 * Turns the user's choices about order, filters, search and columns into what the grid shows, and
 * fits the column widths to the window. The choices are kept as field names, so they can be looked
 * up again against another set of columns, and names that match none are skipped. A change of
 * order or filter goes through AplicarFilasYPie, which has the shown rows rebuilt, then the
 * footer, then puts the current row back. Every other method reaches rows through FilaDatos and
 * FilaGrilla, which hide whether filas_ is in use. Column changes act on the header, where a
 * logical index is a position in columnas_ and a visual index is a place on screen.
 */
#include "kit/ugrillaconpie.h"
#include "kit/ugrillaconpie_interno.h"

#include "data/globales_textos.h"
#include "kit/uinputquery.h"
#include "platform/dataset.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <algorithm>
#include <cmath>
#include <numeric>

// --- The user's tools: order, filters, search, hidden and moved columns ------------------------

void TGrillaConPie::PermitirEdicion(bool Permitir) {
  if (edicion_ == Permitir) return;
  // An editor still open is closed without committing, so a half-typed value is dropped and not
  // announced once editing is off.
  if (!Permitir && state() == QAbstractItemView::EditingState) {
    if (QWidget* editor = indexWidget(currentIndex())) closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
  }
  edicion_ = Permitir;
  setEditTriggers(Permitir ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed
                           : QAbstractItemView::NoEditTriggers);
  // The cells' flags changed with it.
  if (proxy_) viewport()->update();
}

// On false, Valor is left as it was, so the caller can keep the earlier value.
bool LeerNumeroEditado(const QString& Texto, QVariant& Valor) {
  QString t = Texto;
  t.remove(QLatin1Char(' '));
  t.remove(QChar(0x00A0));
  if (t.isEmpty()) {
    Valor = QVariant();
    return true;
  }
  // The later of the two separators is the decimal point: "1.234,56" splits at the comma, its left
  // part becomes "1234" and the result is 1234.56. A lone separator is a decimal point too, so
  // "1.234" reads as 1.234 and not as a thousand.
  const qsizetype punto = std::max(t.lastIndexOf(QLatin1Char('.')), t.lastIndexOf(QLatin1Char(',')));
  if (punto >= 0) {
    QString entero = t.left(punto);
    entero.remove(QLatin1Char('.'));
    entero.remove(QLatin1Char(','));
    t = entero + QLatin1Char('.') + t.mid(punto + 1);
  }
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  Valor = v;
  return true;
}

// Clearing the choices does not change the view by itself; AplicarColumnasGuardadas and
// AplicarFilasYPie then run with nothing saved, which brings back the given column order, the
// hidden columns and the dataset's rows.
void TGrillaConPie::HabilitarHerramientas(bool Habilitar) {
  herramientas_ = Habilitar;
  if (!Habilitar) {
    campoOrden_.clear();
    filtros_.clear();
    ocultas_.clear();
    ordenColumnas_.clear();
    textoBuscado_.clear();
  }
  horizontalHeader()->setSectionsMovable(Habilitar);
  if (proxy_) {
    AplicarColumnasGuardadas();
    AplicarFilasYPie();
  }
}

// While identidad_ holds, filas_ is empty and the count has to come from the dataset.
int TGrillaConPie::FilasMostradas() const {
  if (identidad_) return datos_ ? datos_->RecordCount() : 0;
  return int(filas_.size());
}

// The range test also protects the index into filas_, since FilasMostradas is its size whenever it
// is in use.
int TGrillaConPie::FilaDatos(int FilaGrilla) const {
  if (FilaGrilla < 0 || FilaGrilla >= FilasMostradas()) return -1;
  return identidad_ ? FilaGrilla : filas_[size_t(FilaGrilla)];
}

// Walks filas_ from the start, so its cost grows with the rows shown. A row that the filters leave
// out gives -1, as does one past the end.
int TGrillaConPie::FilaGrilla(int FilaDatos) const {
  if (FilaDatos < 0) return -1;
  if (identidad_) return FilaDatos < FilasMostradas() ? FilaDatos : -1;
  const auto i = std::find(filas_.begin(), filas_.end(), FilaDatos);
  return i == filas_.end() ? -1 : int(i - filas_.begin());
}

// The one text that filters, searches and the ordering of texts work on. It needs a dataset and a
// valid column, as it checks neither. The check box is handled before the null test, so a null
// there reads as 'F' and a filter by "F" finds it.
QString TGrillaConPie::TextoCelda(int FilaDatos, int Columna) const {
  const TColumnaGrilla& c = columnas_[size_t(Columna)];
  const QVariant v = datos_->ValorEnFila(FilaDatos, campos_[size_t(Columna)]);
  if (c.Casilla)
    return v.toString().trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 ? QStringLiteral("T")
                                                                                       : QStringLiteral("F");
  if (v.isNull() || c.SinTexto) return {};
  if (c.Mascara.isEmpty()) return v.toString();
  if (EsMascaraFecha(c.Mascara)) {
    const TFechaHora f = FechaDeValorGrilla(v);
    // A value that cannot be read as a date-time keeps its own text instead of going blank.
    return f.EsNula() ? v.toString() : FormatearFechaConMascara(f, c.Mascara);
  }
  return FormatearConMascara(v.toDouble(), c.Mascara);
}

namespace {

// What a row sorts by in one column: empty values first, then numbers (date-times as their
// moment), then texts.
struct TClaveOrden {
  // The default is 0, so a row whose key is never filled in counts as empty.
  int Clase = 0;  // 0 empty, 1 number, 2 text
  double Numero = 0;
  QString Texto;
};

// Looks at the stored type, not the content: a text made of digits is not a number here, and
// ReconstruirFilas treats it as one only under a number mask.
bool EsNumero(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
  }
}

// Negative, zero or positive, like a text comparison. The class decides first, so a number never
// has to be compared with a text, and two empty values are equal.
int Comparar(const TClaveOrden& a, const TClaveOrden& b) {
  if (a.Clase != b.Clase) return a.Clase < b.Clase ? -1 : 1;
  if (a.Clase == 1) return a.Numero < b.Numero ? -1 : (b.Numero < a.Numero ? 1 : 0);
  if (a.Clase == 2) return a.Texto.localeAwareCompare(b.Texto);
  return 0;
}

}  // namespace

// Works in three steps: resolve the saved names to columns, collect the dataset rows that pass the
// filters, then sort that list by keys computed beforehand. It changes what FilaDatos answers, so
// a caller that needs the old mapping must read it first.
void TGrillaConPie::ReconstruirFilas() {
  filas_.clear();
  const int orden = campoOrden_.isEmpty() ? -1 : IndiceColumna(campoOrden_);
  std::vector<std::pair<int, QString>> filtros;
  for (auto i = filtros_.cbegin(); i != filtros_.cend(); ++i) {
    const int c = IndiceColumna(i.key());
    // A filter on a field these columns lack is skipped but stays in filtros_, so it applies again
    // when the field returns.
    if (c >= 0) filtros.emplace_back(c, i.value());
  }
  // Without a usable order or filter the list stays empty and rows map one to one, which spares
  // building it.
  identidad_ = !datos_ || (orden < 0 && filtros.empty());
  if (identidad_) return;
  const int n = datos_->RecordCount();
  filas_.reserve(size_t(n));
  for (int f = 0; f < n; ++f) {
    // With no filters all_of is true, so a grid that is merely sorted keeps every row.
    const bool pasa = std::all_of(filtros.begin(), filtros.end(), [&](const std::pair<int, QString>& x) {
      return TextoCelda(f, x.first).contains(x.second, Qt::CaseInsensitive);
    });
    if (pasa) filas_.push_back(f);
  }
  if (orden < 0) return;
  const TColumnaGrilla& col = columnas_[size_t(orden)];
  const bool fecha = EsMascaraFecha(col.Mascara);
  const bool numerica = !col.Mascara.isEmpty() && !fecha && !col.Casilla;
  // One key per dataset row, not per shown row, because filas_ holds dataset rows and the
  // comparison indexes the keys with them. Computing them here avoids converting values again at
  // each comparison.
  std::vector<TClaveOrden> claves(static_cast<size_t>(n));
  for (const int f : filas_) {
    const QVariant v = datos_->ValorEnFila(f, campos_[size_t(orden)]);
    TClaveOrden& k = claves[size_t(f)];
    // A text of blanks counts as empty, like a null, and keeps class 0.
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())) continue;
    if (fecha) {
      const TFechaHora m = FechaDeValorGrilla(v);
      // Under a date-time mask, a value that gives no date falls through to the text key, so when
      // ascending it comes after the real dates.
      if (!m.EsNula()) {
        k.Clase = 1;
        k.Numero = double(m.Ms());
        continue;
      }
    } else if (EsNumero(v) || numerica) {
      k.Clase = 1;
      k.Numero = v.toDouble();
      continue;
    }
    k.Clase = 2;
    k.Texto = TextoCelda(f, orden).toLower();
  }
  const bool ascendente = sentidoOrden_ == Qt::AscendingOrder;
  // Descending tests r > 0 instead of reversing the sorted list, so equal rows keep the dataset's
  // order both ways: values 5, 7, 5 in rows 0, 1, 2 give 0, 2, 1 ascending and 1, 0, 2 descending.
  std::stable_sort(filas_.begin(), filas_.end(), [&](int a, int b) {
    const int r = Comparar(claves[size_t(a)], claves[size_t(b)]);
    return ascendente ? r < 0 : r > 0;
  });
}

void TGrillaConPie::AplicarFilasYPie() {
  if (!proxy_) {
    ReconstruirFilas();
    return;
  }
  // The current row must be turned into a dataset row before the reset, which clears the current
  // index and changes the mapping.
  const QModelIndex actual = currentIndex();
  const int fila = actual.isValid() ? FilaDatos(actual.row()) : -1;
  const int columna = actual.isValid() ? actual.column() : 0;
  proxy_->Reiniciar();
  RecalcularPie();
  // If the filters now leave that row out, the grid is left without a current row.
  const int r = FilaGrilla(fila);
  if (r >= 0) setCurrentIndex(model()->index(r, columna));
}

void TGrillaConPie::Ordenar(const QString& Campo, Qt::SortOrder Sentido) {
  const int c = IndiceColumna(Campo);
  if (c < 0) {
    QuitarOrden();
    return;
  }
  // Takes the column's own spelling of the name, not the caller's.
  campoOrden_ = columnas_[size_t(c)].Campo;
  sentidoOrden_ = Sentido;
  horizontalHeader()->setSortIndicatorShown(true);
  horizontalHeader()->setSortIndicator(c, Sentido);
  AplicarFilasYPie();
}

// The direction is kept, but without a field it has no effect: the next title click starts
// ascending.
void TGrillaConPie::QuitarOrden() {
  campoOrden_.clear();
  horizontalHeader()->setSortIndicatorShown(false);
  AplicarFilasYPie();
}

void TGrillaConPie::Filtrar(const QString& Campo, const QString& Texto) {
  // The lower-case key gives each field a single filter, however the caller writes its name.
  if (Texto.isEmpty()) filtros_.remove(Campo.toLower());
  else filtros_.insert(Campo.toLower(), Texto);
  AplicarFilasYPie();
}

void TGrillaConPie::QuitarFiltros() {
  filtros_.clear();
  AplicarFilasYPie();
}

QString TGrillaConPie::FiltroDe(const QString& Campo) const { return filtros_.value(Campo.toLower()); }

int TGrillaConPie::Buscar(const QString& Texto, bool Siguiente) {
  // Remembered even when nothing is found, so the next search can offer it again.
  textoBuscado_ = Texto;
  const int n = FilasMostradas();
  if (Texto.isEmpty() || n == 0 || !model()) return -1;
  const int actual = currentIndex().isValid() ? currentIndex().row() : -1;
  // With no current row, actual is -1 and the search starts at row 0.
  const int inicio = Siguiente ? actual + 1 : 0;
  for (int k = 0; k < n; ++k) {
    // The current row is visited last: with 5 rows and row 3 current the order is 4, 0, 1, 2, 3,
    // so a lone match in the current row is still found.
    const int r = (inicio + k) % n;
    const int fila = FilaDatos(r);
    for (int c = 0; c < int(columnas_.size()); ++c) {
      if (horizontalHeader()->isSectionHidden(c) || !TextoCelda(fila, c).contains(Texto, Qt::CaseInsensitive)) continue;
      const QModelIndex i = model()->index(r, c);
      setCurrentIndex(i);
      scrollTo(i);
      return r;
    }
  }
  return -1;
}

void TGrillaConPie::OcultarColumna(const QString& Campo, bool Oculta) {
  const int c = IndiceColumna(Campo);
  if (c < 0) return;
  QHeaderView* h = horizontalHeader();
  // Returns before ocultas_ is touched, so a refused change is not remembered either.
  if (Oculta && !h->isSectionHidden(c) && h->count() - h->hiddenSectionCount() <= 1) return;
  if (Oculta) ocultas_.insert(Campo.toLower());
  else ocultas_.remove(Campo.toLower());
  // Hiding or showing a section changes its size; estirando_ marks width changes made by the grid
  // itself, as opposed to a column dragged by the user.
  estirando_ = true;
  h->setSectionHidden(c, Oculta);
  estirando_ = false;
  // Measures again instead of only stretching, because a column that was hidden had its content
  // width saved as 0.
  if (ajustarAlAncho_) AjustarColumnas();
  UbicarPie();
}

bool TGrillaConPie::ColumnaOculta(const QString& Campo) const {
  const int c = IndiceColumna(Campo);
  // The header can have fewer sections than columnas_ has entries, for instance before a model is
  // set, so the index is checked first.
  return c >= 0 && c < horizontalHeader()->count() && horizontalHeader()->isSectionHidden(c);
}

QStringList TGrillaConPie::CamposMostrados() const {
  QStringList campos;
  const QHeaderView* h = horizontalHeader();
  // Goes through the visual places, so the names come out as they read on screen.
  for (int v = 0; v < h->count(); ++v) {
    const int c = h->logicalIndex(v);
    if (c >= 0 && c < int(columnas_.size()) && !h->isSectionHidden(c)) campos << columnas_[size_t(c)].Campo;
  }
  return campos;
}

// Lugar counts the visible columns without the one being moved, while moveSection counts hidden
// ones as well; the place is therefore found through a neighbouring visible column.
void TGrillaConPie::MoverColumna(const QString& Campo, int Lugar) {
  const int c = IndiceColumna(Campo);
  if (c < 0) return;
  QHeaderView* h = horizontalHeader();
  QStringList otras = CamposMostrados();
  otras.removeAll(columnas_[size_t(c)].Campo);
  if (otras.isEmpty()) return;
  Lugar = std::clamp(Lugar, 0, int(otras.size()));
  const int desde = h->visualIndex(c);
  int hasta;
  if (Lugar < otras.size()) {
    // Right before the column now at that place.
    hasta = h->visualIndex(IndiceColumna(otras[Lugar]));
    // Taking the column out shifts those to its right one place left. With A B C D, moving A to
    // place 2 aims at D, visual 3, and lowers it to 2, giving B C A D.
    if (desde < hasta) --hasta;
  } else {
    // Right after the last one shown.
    hasta = h->visualIndex(IndiceColumna(otras.constLast()));
    // Coming from the right nothing shifts, so the place after that column is one further. If D is
    // already last in A B C D, C is at 2, this gives 3, and no move is made.
    if (desde > hasta) ++hasta;
  }
  if (desde != hasta) h->moveSection(desde, hasta);
}

void TGrillaConPie::GuardarOrdenColumnas() {
  // While the saved order is being put back the header passes through intermediate orders; saving
  // one would overwrite ordenColumnas_ while it is being walked.
  if (aplicandoColumnas_) return;
  ordenColumnas_.clear();
  const QHeaderView* h = horizontalHeader();
  for (int v = 0; v < h->count(); ++v) {
    const int c = h->logicalIndex(v);
    // Hidden columns are saved too, so they return to their place when shown.
    if (c >= 0 && c < int(columnas_.size())) ordenColumnas_ << columnas_[size_t(c)].Campo.toLower();
  }
}

void TGrillaConPie::AplicarColumnasGuardadas() {
  QHeaderView* h = horizontalHeader();
  aplicandoColumnas_ = true;
  estirando_ = true;
  h->setSectionsMovable(herramientas_);
  const int orden = campoOrden_.isEmpty() ? -1 : IndiceColumna(campoOrden_);
  h->setSortIndicatorShown(orden >= 0);
  if (orden >= 0) h->setSortIndicator(orden, sentidoOrden_);
  // The columns as given first, then the user's order over them.
  for (int v = 0; v < h->count(); ++v) {
    // After step v the places 0 to v hold the columns 0 to v. From the order 2 0 1, column 0 moves
    // first, giving 0 2 1, then column 1, giving 0 1 2.
    const int c = h->logicalIndex(v);
    if (c != v) h->moveSection(h->visualIndex(v), v);
  }
  int lugar = 0;
  for (const QString& campo : std::as_const(ordenColumnas_)) {
    const int c = IndiceColumna(campo);
    // A saved field that is absent takes no place, and columns that were not saved stay behind in
    // the given order: A B C D with c, x, a saved becomes C A B D.
    if (c < 0) continue;
    const int desde = h->visualIndex(c);
    if (desde != lugar) h->moveSection(desde, lugar);
    ++lugar;
  }
  int visibles = 0;
  for (int c = 0; c < int(columnas_.size()); ++c) {
    const bool oculta = ocultas_.contains(columnas_[size_t(c)].Campo.toLower());
    h->setSectionHidden(c, oculta);
    if (!oculta) ++visibles;
  }
  // The saved hidden fields may cover every column of a new set; the leftmost is then shown, so
  // the titles and their menu stay reachable. ocultas_ is not changed.
  if (visibles == 0 && !columnas_.empty()) h->setSectionHidden(h->logicalIndex(0), false);
  estirando_ = false;
  aplicandoColumnas_ = false;
}

// A position outside the columns still gives a menu, without the entries that need a column.
std::unique_ptr<QMenu> TGrillaConPie::MenuDeTitulo(int Posicion) {
  if (!herramientas_ || columnas_.empty()) return nullptr;
  auto menu = std::make_unique<QMenu>(this);
  const auto agregar = [&](QMenu* m, const char* nombre, const QString& texto, std::function<void()> accion) {
    QAction* a = m->addAction(texto);
    a->setObjectName(QLatin1String(nombre));
    if (accion) connect(a, &QAction::triggered, this, std::move(accion));
    return a;
  };
  const TColumnaGrilla* col = ColumnaVisible(Posicion);
  if (col) {
    // The actions hold a copy of the name, since col points into columnas_ and would dangle if the
    // columns were replaced while the menu exists.
    const QString campo = col->Campo;
    agregar(menu.get(), "actOrdenAscendente", QStringLiteral("Orden ascendente"), [this, campo] { Ordenar(campo, Qt::AscendingOrder); });
    agregar(menu.get(), "actOrdenDescendente", QStringLiteral("Orden descendente"), [this, campo] { Ordenar(campo, Qt::DescendingOrder); });
  }
  agregar(menu.get(), "actQuitarOrden", QStringLiteral("Quitar orden"), [this] { QuitarOrden(); })->setEnabled(!campoOrden_.isEmpty());
  menu->addSeparator();
  if (col) agregar(menu.get(), "actFiltrar", QStringLiteral("Filtrar…"), [this, Posicion] { PedirFiltro(Posicion); });
  agregar(menu.get(), "actQuitarFiltros", QStringLiteral("Quitar filtros"), [this] { QuitarFiltros(); })->setEnabled(!filtros_.isEmpty());
  agregar(menu.get(), "actBuscar", QStringLiteral("Buscar…"), [this] { PedirBusqueda(); });
  menu->addSeparator();
  QMenu* columnas = menu->addMenu(QStringLiteral("Columnas"));
  columnas->setObjectName(QStringLiteral("mnuColumnas"));
  for (const TColumnaGrilla& c : columnas_) {
    const QString campo = c.Campo;
    QAction* a = agregar(columnas, "", c.Titulo, {});
    a->setObjectName(QStringLiteral("actColumna_") + campo);
    a->setCheckable(true);
    // Set before the connection is made, because setChecked emits toggled and would otherwise call
    // OcultarColumna while the menu is being built.
    a->setChecked(!ColumnaOculta(campo));
    connect(a, &QAction::toggled, this, [this, campo](bool Visible) { OcultarColumna(campo, !Visible); });
  }
  return menu;
}

void TGrillaConPie::PedirFiltro(int Columna) {
  const TColumnaGrilla* c = ColumnaVisible(Columna);
  if (!c) return;
  const QString campo = c->Campo;
  // The dialog starts with the filter in force. Accepting a blank text removes it, since Filtrar
  // takes an empty text that way; cancelling leaves it.
  QString texto = FiltroDe(campo);
  if (IngresarTexto(QStringLiteral("Filtrar"), QStringLiteral("Mostrar las filas cuya columna \"%1\" contenga:").arg(c->Titulo), texto))
    Filtrar(campo, texto.trimmed());
}

void TGrillaConPie::PedirBusqueda() {
  QString texto = textoBuscado_;
  if (!IngresarTexto(QStringLiteral("Buscar"), QStringLiteral("Texto a buscar:"), texto) || texto.trimmed().isEmpty()) return;
  (void)Buscar(texto.trimmed(), false);  // no match leaves the current row where it was
}

void TGrillaConPie::TituloPresionado(int Columna) {
  emit TituloClic(Columna);
  if (!herramientas_) return;
  // Looked up after the signal, whose receivers may have replaced the columns.
  const TColumnaGrilla* c = ColumnaVisible(Columna);
  if (!c) return;
  // Clicks on the same title alternate ascending and descending; another title starts ascending.
  const bool mismo = c->Campo.compare(campoOrden_, Qt::CaseInsensitive) == 0;
  Ordenar(c->Campo, mismo && sentidoOrden_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// --- Fitting to the window ----------------------------------------------------------------------

void TGrillaConPie::AjustarColumnas() {
  if (columnas_.empty()) return;
  AjustarAnchos();
  estirando_ = true;
  EnsancharParaPie();
  estirando_ = false;
  anchosContenido_.clear();
  // Saved before stretching, so each later resize starts from what the contents need and not from
  // widths already stretched or narrowed. There is one entry per column, hidden ones included,
  // because EstirarAlAncho indexes them by column.
  for (int c = 0; c < int(columnas_.size()); ++c) anchosContenido_.push_back(columnWidth(c));
  ajustarAlAncho_ = true;
  EstirarAlAncho();
}

// The widths of the visible columns for a room: with room to spare each column takes a share of
// it by its width (the last one shown what the rounding leaves); short of room the widest of the
// columns that may narrow give it up first, down to a common width, which none goes below
// (kAnchoMinimo); the others keep theirs.
std::vector<int> AnchosParaElEspacio(const std::vector<int>& Anchos, int Espacio, const std::vector<bool>& Fijas) {
  constexpr int kAnchoMinimo = 80;
  std::vector<int> r = Anchos;
  const int total = std::accumulate(Anchos.begin(), Anchos.end(), 0);
  // A total of zero would be the divisor of the shares below.
  if (Anchos.empty() || total <= 0) return r;
  if (total <= Espacio) {
    int repartido = 0;
    for (size_t i = 0; i + 1 < r.size(); ++i) {
      // Widths 100 and 300 in a room of 600 have 200 to spare: the first gets 200 * 100 / 400 = 50
      // and the last the other 150, giving 150 and 450. The product is taken in 64 bits so that it
      // cannot overflow an int.
      const int parte = int(qint64(Espacio - total) * Anchos[i] / total);
      r[i] += parte;
      repartido += parte;
    }
    r.back() += Espacio - total - repartido;
    return r;
  }
  // Fijas may be shorter than Anchos, or empty; columns beyond its end may be narrowed.
  const auto fija = [&](size_t i) { return i < Fijas.size() && Fijas[i]; };
  // The common width: the room left over the fixed and the narrower columns, shared among the
  // wider ones.
  int resto = Espacio;
  std::vector<int> orden;
  for (size_t i = 0; i < Anchos.size(); ++i) {
    if (fija(i)) resto -= Anchos[i];
    else orden.push_back(Anchos[i]);
  }
  if (orden.empty()) return r;
  std::sort(orden.begin(), orden.end());
  int tope = orden.back();
  for (size_t i = 0; i < orden.size(); ++i) {
    // From the narrowest up, each column that fits an even share keeps its width and leaves the
    // rest to the wider ones. Widths 90, 200, 400 in 500: the share is 166 and 90 fits, then 410 /
    // 2 = 205 and 200 fits, then 210 is less than 400, so the common width is 210.
    const int parejo = std::max(0, resto) / int(orden.size() - i);
    if (orden[i] > parejo) {
      tope = parejo;
      break;
    }
    resto -= orden[i];
  }
  // With this floor the widths may add up to more than the room, and the grid scrolls. Columns
  // already below it keep their width.
  tope = std::max(tope, kAnchoMinimo);
  int usado = 0;
  for (size_t i = 0; i < r.size(); ++i) {
    if (!fija(i)) r[i] = std::min(r[i], tope);
    usado += r[i];
  }
  // What the division leaves, a pixel each to the columns that were narrowed.
  for (size_t i = 0; i < r.size() && usado < Espacio; ++i)
    if (!fija(i) && Anchos[i] > tope) {
      // Widths 100, 300, 300 in 401 get a common width of 150, which uses 400; the first narrowed
      // column takes the last pixel. One pass is enough, as the remainder is smaller than the
      // number of narrowed columns.
      ++r[i];
      ++usado;
    }
  return r;
}

void TGrillaConPie::EstirarAlAncho() {
  // Saved widths of a different count belong to an earlier set of columns and cannot be matched to
  // these.
  if (!ajustarAlAncho_ || anchosContenido_.size() != columnas_.size()) return;
  const QHeaderView* h = horizontalHeader();
  // The visible columns in the order shown (the last one takes the rounding).
  // Amounts, date-times and check boxes keep their width: only texts are narrowed.
  std::vector<int> columnas, anchos;
  std::vector<bool> fijas;
  for (int v = 0; v < h->count(); ++v) {
    const int c = h->logicalIndex(v);
    if (c < 0 || c >= int(columnas_.size()) || h->isSectionHidden(c)) continue;
    columnas.push_back(c);
    anchos.push_back(anchosContenido_[size_t(c)]);
    fijas.push_back(!columnas_[size_t(c)].Mascara.isEmpty() || columnas_[size_t(c)].Casilla);
  }
  const std::vector<int> nuevos = AnchosParaElEspacio(anchos, viewport()->width(), fijas);
  estirando_ = true;
  for (size_t i = 0; i < columnas.size(); ++i) setColumnWidth(columnas[i], nuevos[i]);
  estirando_ = false;
  UbicarPie();
}

// Has no effect on the widths until AjustarColumnas has turned fitting on.
void TGrillaConPie::resizeEvent(QResizeEvent* Evento) {
  QTableView::resizeEvent(Evento);
  EstirarAlAncho();
}
