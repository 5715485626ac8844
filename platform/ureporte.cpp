// The report engine: loading, the operations on objects and sources, page layout, drawing, PDF
// and the printer job.

#include "platform/ureporte.h"

#include "platform/dataset.h"
#include "platform/excepcion.h"
#include "platform/uimpresoracups.h"
#include "platform/ureporte_interno.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMutex>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QDir>
#include <algorithm>

// --- Environment ---------------------------------------------------------------------------

namespace {

// Guards Entorno() and Envio(), which hand out bare references, so take it before touching either.
// QMutex is not recursive: the clock and separator functions are called with it held and must not
// come back to code that locks it.
QMutex gMutexEntorno;
TEntornoReporte& Entorno() {
  static TEntornoReporte e;
  return e;
}
TEnviarPDF& Envio() {
  static TEnviarPDF e;
  return e;
}

// The sender used when none is installed. ImprimirDocumento wants the title before the data and
// the copies before the page range, so the arguments change places here.
void EnviarPorCups(const QByteArray& Pdf, const QString& Impresora, const QString& Titulo, const QString& Paginas,
                   int Copias) {
  ImprimirDocumento(Impresora, Titulo, Pdf, kFormatoPDF, Copias, Paginas);
}

QDateTime AhoraReporte() {
  QMutexLocker l(&gMutexEntorno);
  // The program installs its one clock; a report printed before that (a tool) uses the system's.
  return Entorno().Reloj ? Entorno().Reloj() : QDateTime::currentDateTime();
}

}  // namespace

QString SimbologiaCodigoBarras(const QString& Valor) {
  if (Valor.isEmpty()) return QString();
  std::function<bool(const QString&)> esEan;
  {
    QMutexLocker l(&gMutexEntorno);
    // The check is copied under the lock and called after its release, so it may itself use the
    // report environment.
    esEan = Entorno().EsEAN13;
  }
  // An installed check is asked only about values of 13 characters; a value of 12 becomes CODE-128
  // without a call. With none installed, EsEAN13Basico decides alone.
  const bool ean = esEan ? (Valor.size() == 13 && esEan(Valor)) : EsEAN13Basico(Valor);
  return ean ? QStringLiteral("EAN-13") : QStringLiteral("CODE-128");
}

// Replaces the whole environment at once. A function left empty falls back to its default: the
// system clock, a decimal point, a thousands comma, EsEAN13Basico.
void EstablecerEntornoReporte(TEntornoReporte e) {
  QMutexLocker l(&gMutexEntorno);
  Entorno() = std::move(e);
}

// An empty function brings back printing through CUPS, because ImprimirReporte then picks
// EnviarPorCups.
void EstablecerEnvioPDF(TEnviarPDF e) {
  QMutexLocker l(&gMutexEntorno);
  Envio() = std::move(e);
}

// --- Fonts ---------------------------------------------------------------------------------

void RegistrarLetrasReporte(const QString& CarpetaPrograma) {
  static QMutex m;
  static QStringList registradas;
  QMutexLocker l(&m);
  const QStringList candidatos = {QDir(CarpetaPrograma).filePath(QStringLiteral("VictorMono-Regular.TTF")),
                                  QDir(CarpetaPrograma).filePath(QStringLiteral("fonts/Roboto-Regular.ttf")),
                                  QDir(CarpetaPrograma).filePath(QStringLiteral("fonts/Roboto-Bold.ttf"))};
  for (const QString& a : candidatos) {
    // A path is remembered only once its font has loaded, so repeated calls do not add it twice,
    // while a file that was absent or refused is tried again next time.
    if (registradas.contains(a) || !QFileInfo::exists(a)) continue;
    if (QFontDatabase::addApplicationFont(a) >= 0) registradas << a;
  }
}

QFont LetraDeObjeto(const TObjetoReporte& o) {
  QString familia = o.Letra.isEmpty() ? QStringLiteral("Roboto") : o.Letra;
  QFont f;
  if (familia.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0 &&
      !QFontDatabase::hasFamily(familia)) {
    // fontconfig's metric alias of Courier New.
    familia = QStringLiteral("Liberation Mono");
  }
  f.setFamily(familia);
  // The hint steers Qt to another fixed-pitch font when the family is missing, so text aligned
  // with spaces keeps its columns.
  if (familia.contains(QLatin1String("Mono"), Qt::CaseInsensitive) || familia.contains(QLatin1String("Courier"), Qt::CaseInsensitive))
    f.setStyleHint(QFont::Monospace);
  f.setPointSizeF(o.Tamano > 0 ? o.Tamano : 9);
  f.setBold(o.Negrita);
  return f;
}

namespace {

// Nothing is drawn on this tiny image; it only gives font metrics a known resolution. Qt wants
// dots per metre, so 300 dpi, for instance, would be 300 / 0.0254, rounded to 11811.
QImage& LienzoMedida() {
  static QImage img = [] {
    QImage i(8, 8, QImage::Format_RGB32);
    const int ppm = int(kDpiMedida / 0.0254 + 0.5);
    i.setDotsPerMeterX(ppm);
    i.setDotsPerMeterY(ppm);
    return i;
  }();
  return img;
}

// Alignment 1 is centred, 2 is right, any other value left. AltoTextoMm and DibujarElemento both
// use these flags, so text wraps the same way when measured and when drawn.
int Banderas(const TObjetoReporte& o) {
  int f = Qt::AlignTop;
  f |= o.Alineacion == 1 ? Qt::AlignHCenter : o.Alineacion == 2 ? Qt::AlignRight : Qt::AlignLeft;
  if (o.Ajustar) f |= Qt::TextWordWrap;
  return f;
}

}  // namespace

double AltoTextoMm(const TObjetoReporte& o, const QString& texto) {
  if (texto.isEmpty()) return 0;
  const QFontMetricsF fm(LetraDeObjeto(o), &LienzoMedida());
  const double anchoPx = o.Rect.width() / 25.4 * kDpiMedida;
  const QRectF r = fm.boundingRect(QRectF(0, 0, anchoPx, 1e9), Banderas(o), texto);
  return r.height() / kDpiMedida * 25.4;
}

// --- The report ----------------------------------------------------------------------------

struct TReporte::TDatos {
  QString nombre;
  bool cargado = false;
  TPaginaReporte pagina;
  std::vector<TBandaReporte> bandas;
  // Keys are trimmed and in lower case. The data sets are not owned: the report never deletes
  // them, so each must outlive its link.
  QHash<QString, TDataSet*> fuentes;
  // The elements point to objects inside bandas, so these pages must be dropped before the bands
  // are replaced.
  std::vector<TPaginaPreparada> paginas;
  // The setters clear this whenever they change something. While it is false the page queries come
  // back empty, Dibujar raises and GenerarPDF lays the report out again.
  bool preparado = false;
  QDateTime impresion;
};

TReporte::TReporte() : d(std::make_unique<TDatos>()) {}
TReporte::~TReporte() = default;

void TReporte::CargarDesdeXML(const QByteArray& Xml, const QString& Nombre) {
  d->cargado = false;
  d->preparado = false;
  // The old pages go before the bands they point into are overwritten. The linked sources stay, so
  // they can be bound before or after loading.
  d->paginas.clear();
  d->nombre = Nombre;
  try {
    QString titulo;
    LeerPlantillaReporte(Xml, d->pagina, d->bandas, titulo);
    // A template without a title leaves the one already set on the report.
    if (!titulo.isEmpty()) Titulo = titulo;
  } catch (const Excepcion& e) {
    // Bands read before the error are discarded, so a refused template leaves an unloaded report
    // and not half of one. The error is raised again with the template's name in it.
    d->bandas.clear();
    throw Excepcion(QStringLiteral("La plantilla de reporte %1 no es válida: %2").arg(Nombre, e.Mensaje()));
  }
  d->cargado = true;
}

void TReporte::Cargar(const QString& Nombre) {
  // Resource paths are case-sensitive, hence the lower case: " Ticket " opens
  // ":/reportes/ticket.xml".
  QFile f(QStringLiteral(":/reportes/") + Nombre.trimmed().toLower() + QStringLiteral(".xml"));
  if (Nombre.trimmed().isEmpty() || !f.open(QIODevice::ReadOnly)) {
    // An unknown name also unloads the previous template, so a caller that swallows the error
    // cannot print the wrong report.
    d->cargado = false;
    d->bandas.clear();
    d->paginas.clear();
    d->preparado = false;
    throw Excepcion(QStringLiteral("No se encontró la plantilla de reporte ") + Nombre);
  }
  CargarDesdeXML(f.readAll(), Nombre);
}

bool TReporte::Cargado() const { return d->cargado; }
QString TReporte::NombrePlantilla() const { return d->nombre; }

// The measures are those of the upright sheet, and Horizontal turns it later: 210 x 297 with
// Horizontal set is laid out 297 mm wide. Passing already swapped measures would turn the page
// twice.
void TReporte::EstablecerPapel(int Papel, double AnchoMm, double AltoMm, bool Horizontal) {
  if (AnchoMm <= 0 || AltoMm <= 0) throw Excepcion(QStringLiteral("El tamaño de papel no es válido"));
  d->pagina.Papel = Papel;
  d->pagina.Ancho = AnchoMm;
  d->pagina.Alto = AltoMm;
  d->pagina.Horizontal = Horizontal;
  d->preparado = false;
}

const TPaginaReporte& TReporte::Pagina() const { return d->pagina; }
const std::vector<TBandaReporte>& TReporte::Bandas() const { return d->bandas; }

// The first match in band order wins. The pointer leads into the loaded bands and dies with the
// next load; a change made through it does not clear d->preparado as the setters do, so call
// Preparar afterwards.
TObjetoReporte* TReporte::BuscarObjeto(const QString& Nombre) {
  if (Nombre.isEmpty()) return nullptr;
  for (TBandaReporte& b : d->bandas)
    for (TObjetoReporte& o : b.Objetos)
      if (o.Nombre.compare(Nombre, Qt::CaseInsensitive) == 0) return &o;
  return nullptr;
}

TBandaReporte* TReporte::BuscarBanda(const QString& Nombre) {
  if (Nombre.isEmpty()) return nullptr;
  for (TBandaReporte& b : d->bandas)
    if (b.Nombre.compare(Nombre, Qt::CaseInsensitive) == 0) return &b;
  return nullptr;
}

QStringList TReporte::Lineas(const QString& Memo) {
  TObjetoReporte* o = BuscarObjeto(Memo);
  return o && o->Tipo == TTipoObjetoReporte::Memo ? o->Lineas : QStringList();
}

void TReporte::EstablecerLineas(const QString& Memo, const QStringList& L) {
  TObjetoReporte* o = BuscarObjeto(Memo);
  // An unknown name or an object of another type is ignored without an error, so callers can fill
  // memos that a given template lacks.
  if (!o || o->Tipo != TTipoObjetoReporte::Memo) return;
  o->Lineas = L;
  d->preparado = false;
}

void TReporte::EstablecerTexto(const QString& Memo, const QString& Texto) {
  QString t = Texto;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  // Splitting an empty string would give one empty line, so empty text is turned into no lines at
  // all.
  EstablecerLineas(Memo, t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n')));
}

void TReporte::AgregarTexto(const QString& Memo, const QString& Texto) {
  TObjetoReporte* o = BuscarObjeto(Memo);
  if (!o || o->Tipo != TTipoObjetoReporte::Memo) return;
  QString actual = o->Lineas.join(QLatin1Char('\n'));
  if (!o->Lineas.isEmpty()) actual += QLatin1Char('\n');
  // The joined text is split again as a whole, so an addition may hold several lines: "A" plus
  // "B\nC" ends as three.
  EstablecerTexto(Memo, actual + Texto);
}

void TReporte::EstablecerLetra(const QString& Memo, const QString& Letra) {
  TObjetoReporte* o = BuscarObjeto(Memo);
  if (!o || o->Tipo != TTipoObjetoReporte::Memo) return;
  o->Letra = Letra;
  d->preparado = false;
}

bool TReporte::AsignarImagen(const QString& Nombre, const QImage& Imagen) {
  TObjetoReporte* o = BuscarObjeto(Nombre);
  if (!o || o->Tipo != TTipoObjetoReporte::Imagen) return false;
  o->Imagen = Imagen;
  d->preparado = false;
  return true;
}

bool TReporte::AsignarImagen(const QString& Nombre, const QByteArray& Datos) {
  QImage img;
  // Data that cannot be decoded leaves the object's current picture in place.
  if (Datos.isEmpty() || !img.loadFromData(Datos)) return false;
  return AsignarImagen(Nombre, img);
}

bool TReporte::Ocultar(const QString& Nombre) {
  // Objects are searched before bands, so when both carry the name, the object is the one hidden.
  if (TObjetoReporte* o = BuscarObjeto(Nombre)) {
    o->Visible = false;
    d->preparado = false;
    return true;
  }
  if (TBandaReporte* b = BuscarBanda(Nombre)) {
    b->Visible = false;
    d->preparado = false;
    return true;
  }
  return false;
}

// A null source removes the link. Otherwise the pointer is kept as it is and read at the next
// Preparar, so the data set must still exist then.
void TReporte::VincularFuente(const QString& Nombre, TDataSet* Fuente) {
  if (!Fuente) {
    DesvincularFuente(Nombre);
    return;
  }
  d->fuentes.insert(Nombre.trimmed().toLower(), Fuente);
  d->preparado = false;
}

void TReporte::DesvincularFuente(const QString& Nombre) {
  d->fuentes.remove(Nombre.trimmed().toLower());
  d->preparado = false;
}

TDataSet* TReporte::Fuente(const QString& Nombre) const { return d->fuentes.value(Nombre.trimmed().toLower(), nullptr); }

// --- Layout --------------------------------------------------------------------------------

namespace {

// Places bands from top to bottom with m_y as the cursor, in millimetres. A band is composed first
// to learn its height; if it does not fit, CerrarPagina adds the footers, NuevaPagina the headers,
// and the band is composed again at its new place.
class TMaquetador {
public:
  TMaquetador(const TPaginaReporte& p, const std::vector<TBandaReporte>& bandas, TContextoTexto ctx)
      : m_bandas(bandas), m_ctx(std::move(ctx)) {
    const double ancho = p.Horizontal ? p.Alto : p.Ancho;
    const double alto = p.Horizontal ? p.Ancho : p.Alto;
    m_x = p.Izquierda;
    m_arriba = p.Arriba;
    m_abajo = alto - p.Abajo;
    m_ancho = ancho - p.Izquierda - p.Derecha;
    // Room for the visible footers is reserved beforehand at their design height. On a 297 mm page
    // with a 10 mm bottom margin and a 15 mm footer, the body ends at 272.
    for (const TBandaReporte& b : bandas)
      if (b.Tipo == TTipoBanda::PiePagina && b.Visible) m_altoPie += b.Alto;
  }

  std::vector<TPaginaPreparada> Maquetar() {
    // Opening a page before any band means that even a report without data has one page.
    NuevaPagina();
    for (const TBandaReporte& b : m_bandas) {
      if (b.Tipo == TTipoBanda::EncabezadoPagina || b.Tipo == TTipoBanda::PiePagina) continue;
      // Children print with their parent; one whose parent is missing prints where it stands.
      if (b.Tipo == TTipoBanda::Hija && TienePadre(b)) continue;
      ImprimirConHijas(b);
    }
    CerrarPagina();
    // Hands the pages over and leaves the object empty, so a TMaquetador serves for one layout.
    return std::move(m_paginas);
  }

private:
  bool TienePadre(const TBandaReporte& b) const {
    for (const TBandaReporte& p : m_bandas)
      if (&p != &b && !b.Padre.isEmpty() && p.Nombre.compare(b.Padre, Qt::CaseInsensitive) == 0) return true;
    return false;
  }

  // A master band prints once for each row of its source, and its children follow once, after the
  // last row. Children are visited even if the parent itself was hidden or its condition failed.
  void ImprimirConHijas(const TBandaReporte& b) {
    if (b.Tipo == TTipoBanda::DatosMaestros) {
      TDataSet* ds = m_ctx.Fuentes ? m_ctx.Fuentes->value(b.Fuente.toLower(), nullptr) : nullptr;
      // A source that is not linked or not active counts as having no rows, so the band prints
      // nothing and raises no error.
      const int filas = ds && ds->Active() ? ds->RecordCount() : 0;
      m_ctx.FuenteMaestra = b.Fuente.toLower();
      for (int f = 0; f < filas; ++f) {
        m_ctx.FilaMaestra = f;
        // Placeholders outside the band read the row being printed too.
        ds->MoverA(f);
        if (b.Columnas > 1)
          ImprimirEnColumnas(b);
        else
          ImprimirBanda(b);
      }
      // Without this, text in later bands would still be resolved against the last master row.
      m_ctx.FuenteMaestra.clear();
      m_ctx.FilaMaestra = -1;
      // Back to the first row, so bands that follow do not read whichever row the loop ended on.
      if (ds && filas > 0) ds->First();
      // Closes a row of labels left partly filled: 7 labels in 3 columns end with one in the third
      // row, and the next band must start below it.
      if (m_col > 0) TerminarFilaDeColumnas();
    } else {
      ImprimirBanda(b);
    }
    for (const TBandaReporte& h : m_bandas)
      if (h.Tipo == TTipoBanda::Hija && &h != &b && h.Padre.compare(b.Nombre, Qt::CaseInsensitive) == 0 && !b.Nombre.isEmpty())
        ImprimirConHijas(h);
  }

  // The band's elements at y and its height.
  double Componer(const TBandaReporte& b, double y, std::vector<TElementoPagina>& out, double x = -1) {
    // The design height is the minimum; only a stretched memo can raise it.
    double alto = b.Alto;
    if (x < 0) x = m_x;
    for (const TObjetoReporte& o : b.Objetos) {
      // A skipped object adds no element and no height, but the band keeps its design height.
      if (!o.Visible || !EvaluarCondicion(o.Condicion, m_ctx)) continue;
      TElementoPagina e;
      e.Tipo = o.Tipo;
      // Points to the template's object and does not copy it: font, frame, thickness and picture
      // are read from there when the page is drawn.
      e.Objeto = &o;
      e.Rect = o.Rect.translated(x, y);
      if (o.Tipo == TTipoObjetoReporte::Barras) {
        e.Texto = ResolverTexto(o.Lineas.join(QString()), m_ctx).trimmed();
        // An empty value draws nothing: a product without a code leaves its place blank.
        if (e.Texto.isEmpty()) continue;
        e.Simbologia = SimbologiaCodigoBarras(e.Texto);
      }
      if (o.Tipo == TTipoObjetoReporte::Memo) {
        e.Texto = ResolverTexto(o.Lineas.join(QLatin1Char('\n')), m_ctx);
        if (o.Estirar) {
          const double h = AltoTextoMm(o, e.Texto);
          if (h > e.Rect.height()) e.Rect.setHeight(h);
          // A memo 2 mm down the band whose text needs 12 mm makes a 10 mm band 14 mm high.
          // Objects below it in the band are not pushed down.
          alto = std::max(alto, o.Rect.y() + e.Rect.height());
        }
      }
      out.push_back(std::move(e));
    }
    return alto;
  }

  void ImprimirBanda(const TBandaReporte& b) {
    if (!b.Visible || !EvaluarCondicion(b.Condicion, m_ctx)) return;
    std::vector<TElementoPagina> elementos;
    double alto = Componer(b, m_y, elementos);
    // A band breaks the page only when something already stands in the body. One taller than the
    // whole body is printed where it is, since a new page would give it no more room. The 1e-6
    // absorbs rounding.
    if (m_y + alto > m_abajo - m_altoPie && m_y > m_cuerpoInicio + 1e-6) {
      CerrarPagina();
      NuevaPagina();
      elementos.clear();
      // Element positions are absolute, so the band is composed again for the new m_y.
      alto = Componer(b, m_y, elementos);
    }
    auto& pag = m_paginas.back().Elementos;
    for (auto& e : elementos) pag.push_back(std::move(e));
    m_y += alto;
  }

  // A label of a band laid in columns: rows fill across the page, then the next row starts below
  // the tallest label of the one before.
  void ImprimirEnColumnas(const TBandaReporte& b) {
    if (!b.Visible || !EvaluarCondicion(b.Condicion, m_ctx)) return;
    // Without a width in the template the columns share the printable width: 190 mm in 2 columns
    // gives 95 each.
    const double anchoCol = b.AnchoColumna > 0 ? b.AnchoColumna : m_ancho / b.Columnas;
    // Reads m_col at each call, so after a row is closed the same expression gives the first
    // column.
    auto x = [&] { return m_x + m_col * anchoCol; };
    std::vector<TElementoPagina> elementos;
    double alto = Componer(b, m_y, elementos, x());
    if (m_y + alto > m_abajo - m_altoPie && (m_col > 0 || m_y > m_cuerpoInicio + 1e-6)) {
      // Ends the row already begun so that m_y passes below its labels; the label that did not fit
      // then opens the next page in the first column.
      if (m_col > 0) TerminarFilaDeColumnas();
      if (m_y > m_cuerpoInicio + 1e-6) {
        CerrarPagina();
        NuevaPagina();
      }
      elementos.clear();
      alto = Componer(b, m_y, elementos, x());
    }
    auto& pag = m_paginas.back().Elementos;
    for (auto& e : elementos) pag.push_back(std::move(e));
    // The cursor stays put while a row fills; only TerminarFilaDeColumnas moves it, by this
    // largest height.
    m_altoFila = std::max(m_altoFila, alto);
    if (++m_col >= b.Columnas) TerminarFilaDeColumnas();
  }

  void TerminarFilaDeColumnas() {
    m_y += m_altoFila;
    m_altoFila = 0;
    m_col = 0;
  }

  void NuevaPagina() {
    m_paginas.emplace_back();
    m_y = m_arriba;
    for (const TBandaReporte& b : m_bandas) {
      if (b.Tipo != TTipoBanda::EncabezadoPagina || !b.Visible || !EvaluarCondicion(b.Condicion, m_ctx)) continue;
      std::vector<TElementoPagina> el;
      m_y += Componer(b, m_y, el);
      for (auto& e : el) m_paginas.back().Elementos.push_back(std::move(e));
    }
    // Taken after the headers, whose height can vary with stretched memos or conditions. The
    // page-break tests compare with it to tell whether the body is still empty.
    m_cuerpoInicio = m_y;
  }

  void CerrarPagina() {
    // Footers start at a fixed height however little the body filled. Their Condicion is not
    // evaluated, in step with the constructor, which reserved their room without it.
    double y = m_abajo - m_altoPie;
    for (const TBandaReporte& b : m_bandas) {
      if (b.Tipo != TTipoBanda::PiePagina || !b.Visible) continue;
      std::vector<TElementoPagina> el;
      y += Componer(b, y, el);
      for (auto& e : el) m_paginas.back().Elementos.push_back(std::move(e));
    }
  }

  // A reference: the bands must outlive both this object and the pages it returns, which point
  // into them.
  const std::vector<TBandaReporte>& m_bandas;
  TContextoTexto m_ctx;
  std::vector<TPaginaPreparada> m_paginas;
  double m_x = 0, m_arriba = 0, m_abajo = 0, m_ancho = 0, m_altoPie = 0, m_y = 0, m_cuerpoInicio = 0;
  int m_col = 0;          // the next column of a band laid in columns
  double m_altoFila = 0;  // the tallest label of the row of columns being filled
};

}  // namespace

// Layout moves the current row of each master band's data set and leaves it on the first one, so a
// caller that needs its position must save it.
int TReporte::Preparar() {
  if (!d->cargado) throw Excepcion(QStringLiteral("No hay una plantilla de reporte cargada"));
  TContextoTexto ctx;
  ctx.Fuentes = &d->fuentes;
  // Read once, so the whole report carries the same time. It must stay ahead of the block below,
  // because AhoraReporte takes the same mutex.
  d->impresion = AhoraReporte();
  ctx.Impresion = d->impresion;
  {
    QMutexLocker l(&gMutexEntorno);
    ctx.Decimal = Entorno().SeparadorDecimal ? Entorno().SeparadorDecimal() : QLatin1Char('.');
    ctx.Miles = Entorno().SeparadorMiles ? Entorno().SeparadorMiles() : QLatin1Char(',');
  }
  d->paginas = TMaquetador(d->pagina, d->bandas, ctx).Maquetar();
  d->preparado = true;
  return int(d->paginas.size());
}

int TReporte::CantidadPaginas() const { return d->preparado ? int(d->paginas.size()) : 0; }

QStringList TReporte::TextosPagina(int Pagina) const {
  QStringList r;
  if (!d->preparado || Pagina < 1 || Pagina > int(d->paginas.size())) return r;
  std::vector<const TElementoPagina*> el;
  for (const auto& e : d->paginas[size_t(Pagina - 1)].Elementos)
    if (e.Tipo == TTipoObjetoReporte::Memo) el.push_back(&e);
  // Reading order: memos whose tops differ by up to 0.01 mm count as one line and go from left to
  // right; otherwise the higher comes first.
  std::stable_sort(el.begin(), el.end(), [](const TElementoPagina* a, const TElementoPagina* b) {
    return a->Rect.y() < b->Rect.y() - 0.01 || (std::abs(a->Rect.y() - b->Rect.y()) <= 0.01 && a->Rect.x() < b->Rect.x());
  });
  for (const auto* e : el) r << e->Texto;
  return r;
}

std::vector<TObjetoPagina> TReporte::ObjetosPagina(int Pagina) const {
  std::vector<TObjetoPagina> r;
  if (!d->preparado || Pagina < 1 || Pagina > int(d->paginas.size())) return r;
  // The order is that of layout: headers, body, footers. Dibujar follows it too, so later elements
  // paint over earlier ones.
  for (const auto& e : d->paginas[size_t(Pagina - 1)].Elementos)
    r.push_back({e.Tipo, e.Objeto ? e.Objeto->Nombre : QString(), e.Rect, e.Texto, e.Simbologia});
  return r;
}

// --- Drawing -------------------------------------------------------------------------------

namespace {

QPageLayout DisenoPagina(const TPaginaReporte& p) {
  const QPageSize tam(QSizeF(p.Ancho, p.Alto), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
  // Margins are zero because the element positions already include them, measured from the sheet's
  // edge. The upright size goes in with the orientation, and Qt does the turning.
  return QPageLayout(tam, p.Horizontal ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
}

void DibujarElemento(QPainter& pt, const TElementoPagina& e, double px) {
  const TObjetoReporte& o = *e.Objeto;
  const QRectF r(e.Rect.x() * px, e.Rect.y() * px, e.Rect.width() * px, e.Rect.height() * px);
  switch (e.Tipo) {
    case TTipoObjetoReporte::Linea: {
      // Thickness is in millimetres but never below one pixel, so a hairline does not vanish at
      // low resolution.
      pt.setPen(QPen(Qt::black, std::max(1.0, o.Grosor * px)));
      pt.drawLine(r.topLeft(), r.bottomRight());
      break;
    }
    case TTipoObjetoReporte::Imagen: {
      if (!o.Imagen.isNull()) {
        // Fits the picture without distorting it and centres it: 200 x 100 in a 40 x 40 box
        // becomes 40 x 20 with 10 free above and below.
        QSizeF s = QSizeF(o.Imagen.size()).scaled(r.size(), Qt::KeepAspectRatio);
        const QRectF destino(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2, s.width(),
                             s.height());
        pt.drawImage(destino, o.Imagen);
      }
      if (o.Marco) {
        pt.setPen(QPen(Qt::black, std::max(1.0, o.Grosor * px)));
        pt.drawRect(r);
      }
      break;
    }
    case TTipoObjetoReporte::Barras:
      DibujarCodigoBarras(pt, e, r, px);
      break;
    case TTipoObjetoReporte::Memo: {
      if (o.Marco) {
        pt.setPen(QPen(Qt::black, std::max(1.0, o.Grosor * px)));
        pt.drawRect(r);
      }
      if (!e.Texto.isEmpty()) {
        pt.setPen(Qt::black);
        pt.setFont(LetraDeObjeto(o));
        pt.drawText(r, Banderas(o), e.Texto);
      }
      break;
    }
  }
}

}  // namespace

void TReporte::Dibujar(QPagedPaintDevice& Dispositivo, int Desde, int Hasta) const {
  if (!d->preparado) throw Excepcion(QStringLiteral("El reporte no está preparado"));
  const int n = int(d->paginas.size());
  // A negative or too large Hasta means the last page. If Desde then lies beyond it, no page is
  // drawn.
  if (Hasta < 0 || Hasta > n) Hasta = n;
  if (Desde < 1) Desde = 1;
  // The layout is set before the painter begins, so the first page already has the right size.
  Dispositivo.setPageLayout(DisenoPagina(d->pagina));
  QPainter pt;
  if (!pt.begin(&Dispositivo)) throw Excepcion(QStringLiteral("No se pudo dibujar el reporte"));
  pt.setRenderHint(QPainter::Antialiasing);
  const double px = Dispositivo.logicalDpiX() / 25.4;
  for (int i = Desde; i <= Hasta; ++i) {
    // The device starts on its first page, so a new one is asked for only between pages.
    if (i > Desde) Dispositivo.newPage();
    for (const auto& e : d->paginas[size_t(i - 1)].Elementos) DibujarElemento(pt, e, px);
  }
  pt.end();
}

QByteArray TReporte::GenerarPDF(int Desde, int Hasta) {
  if (!d->preparado) Preparar();
  QByteArray datos;
  {
    QBuffer buf(&datos);
    buf.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buf);
    // The same resolution as LienzoMedida, so the heights measured during layout match the text as
    // drawn.
    pdf.setResolution(int(kDpiMedida));
    pdf.setTitle(Titulo);
    pdf.setCreator(QStringLiteral("Mostrova"));
    Dibujar(pdf, Desde, Hasta);
  }
  if (datos.isEmpty()) throw Excepcion(QStringLiteral("No se pudo generar el PDF del reporte"));
  return datos;
}

void TReporte::ExportarPDF(const QString& Archivo) {
  // The PDF is made before the file is opened, so a failure in the report leaves an existing file
  // untouched.
  const QByteArray pdf = GenerarPDF();
  QFile f(Archivo);
  if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
    throw Excepcion(QStringLiteral("No se pudo escribir el archivo ") + Archivo);
}

void TReporte::ImprimirReporte(const QString& Impresora, int Copias, const QString& TituloTrabajo) {
  // Lays out again even if the report was prepared, so the print shows the data as it is now.
  const int n = Preparar();
  if (n < 1) return;
  const QByteArray pdf = GenerarPDF(1, n);
  TEnviarPDF envio;
  {
    QMutexLocker l(&gMutexEntorno);
    // Copied so that the lock is not held while the job is sent, which may take long.
    envio = Envio();
  }
  if (!envio) envio = EnviarPorCups;
  // The range counts pages of this PDF, which holds them all: a three-page report sends "1-3". A
  // copy count below 1 prints one.
  envio(pdf, Impresora, TituloTrabajo.isEmpty() ? Titulo : TituloTrabajo, QStringLiteral("1-") + QString::number(n),
        std::max(1, Copias));
}
