// The record editor's logic without a window.

#include "dialogs/udynform_logica.h"

#include "data/globales.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Trims before parsing but quotes the untrimmed text in the exception. A blank text fails too, so
// a mandatory number that is absent from a definition line raises Excepcion instead of becoming 0.
int EnteroDeCampo(const QString& texto, const char* que) {
  bool ok = false;
  const int v = texto.trimmed().toInt(&ok);
  if (!ok) throw Excepcion(QStringLiteral("Valor no numérico en la definición (%1): \"%2\"").arg(QLatin1String(que), texto));
  return v;
}

// Only a blank text counts as 0; anything else that isn't an integer still throws through
// EnteroDeCampo.
int EnteroOCero(const QString& texto) {
  if (texto.trimmed().isEmpty()) return 0;
  return EnteroDeCampo(texto, "tamaño");
}

}  // namespace

// --- Definition lines ----------------------------------------------------------------------

TTipoLineaDefinicion TipoLineaDefinicion(const QString& linea) {
  // TableDef and FormDef must be the very start of the line, in this exact case, while GridDef is
  // found anywhere. The prefixes are tested first, so a FormDef line whose title mentions GridDef
  // stays a FormDef.
  if (linea.startsWith(QLatin1String("TableDef"))) return TTipoLineaDefinicion::TableDef;
  if (linea.startsWith(QLatin1String("FormDef"))) return TTipoLineaDefinicion::FormDef;
  if (linea.contains(QLatin1String("GridDef"))) return TTipoLineaDefinicion::GridDef;
  return TTipoLineaDefinicion::Ninguna;
}

// Missing trailing fields read as empty text, which lets the line readers index past the end of
// short lines and decide for themselves whether a field is mandatory.
QString CampoLinea(const QStringList& campos, int indice) {
  return indice >= 0 && indice < campos.size() ? campos.at(indice) : QString();
}

QString TextoEntreLlaves(const QString& texto) {
  const int inicio = texto.indexOf(QLatin1String("{{"));
  if (inicio < 0) return {};
  const int fin = texto.indexOf(QLatin1String("}}"), inicio + 2);
  // An unclosed "{{" takes the rest of the text: "X{{abc" gives "abc".
  if (fin < 0) return texto.mid(inicio + 2);
  return texto.mid(inicio + 2, fin - inicio - 2);
}

QString TextoAntesDeLlaves(const QString& texto) {
  const int inicio = texto.indexOf(QLatin1String("{{"));
  return inicio < 0 ? texto : texto.left(inicio);
}

// Field 0 is the line marker and field 1 is not read. An unknown type or an empty name throws; a
// blank size becomes 0, and Requerido is true only for the word REQUIRED, in any case.
TLineaTableDef LeerLineaTableDef(const QString& linea) {
  const QStringList c = linea.split(QLatin1Char(';'));
  TLineaTableDef d;
  d.Nombre = CampoLinea(c, 2).trimmed();
  const QString tipo = CampoLinea(c, 3).trimmed().toUpper();
  if (tipo == QLatin1String("INTEGER")) d.Tipo = TTipoCampo::Entero;
  else if (tipo == QLatin1String("DATETIME")) d.Tipo = TTipoCampo::FechaHora;
  else if (tipo == QLatin1String("STRING")) d.Tipo = TTipoCampo::Texto;
  else if (tipo == QLatin1String("CURRENCY")) d.Tipo = TTipoCampo::Moneda;
  else if (tipo == QLatin1String("FLOAT")) d.Tipo = TTipoCampo::Flotante;
  else if (tipo == QLatin1String("MEMO")) d.Tipo = TTipoCampo::Memo;
  else if (tipo == QLatin1String("BOOLEAN")) d.Tipo = TTipoCampo::Booleano;
  else throw Excepcion(QStringLiteral("Tipo de columna desconocido en la definición: \"%1\"").arg(CampoLinea(c, 3)));
  if (d.Nombre.isEmpty()) throw Excepcion(QStringLiteral("Columna sin nombre en la definición: \"%1\"").arg(linea));
  d.Tamano = EnteroOCero(CampoLinea(c, 4));
  d.Requerido = CampoLinea(c, 5).trimmed().toUpper() == QLatin1String("REQUIRED");
  return d;
}

// The split ignores braces, so a semicolon inside "{{...}}" ends the field there. Columna and
// Fuente are mandatory integers and throw when blank.
TLineaFormDef LeerLineaFormDef(const QString& linea) {
  const QStringList c = linea.split(QLatin1Char(';'));
  TLineaFormDef d;
  d.Columna = EnteroDeCampo(CampoLinea(c, 1), "columna");
  d.Fuente = EnteroDeCampo(CampoLinea(c, 2), "origen");
  // Column 0 marks a line with a shorter layout: fields 3 and 4 are kept untrimmed as Texto and
  // Extra, and the remaining members keep their initial values.
  if (d.Columna == 0) {
    d.Texto = CampoLinea(c, 3);
    d.Extra = CampoLinea(c, 4);
    return d;
  }
  d.Disposicion = CampoLinea(c, 3).trimmed();
  const QString tipo = CampoLinea(c, 4).trimmed();
  // The type field may carry a mode word, as in "edit{{append}}", which gives Tipo EDIT and
  // PalabraModo APPEND. Both are uppercased here because ControlPermitidoEnModo compares
  // case-sensitively.
  d.Tipo = TextoAntesDeLlaves(tipo).trimmed().toUpper();
  d.PalabraModo = TextoEntreLlaves(tipo).trimmed().toUpper();
  d.Titulo = CampoLinea(c, 5);
  const QString campo = CampoLinea(c, 6);
  d.Campo = TextoAntesDeLlaves(campo).trimmed();
  // Without braces Defecto keeps its initial value; with them it is assigned even when the text
  // between them is empty.
  if (campo.contains(QLatin1String("{{"))) d.Defecto = TextoEntreLlaves(campo);
  d.Opciones = CampoLinea(c, 7).trimmed().toUpper();
  d.Items = TextoEntreLlaves(CampoLinea(c, 8));
  return d;
}

TLineaGridDef LeerLineaGridDef(const QString& linea) {
  const QStringList c = linea.split(QLatin1Char(';'));
  TLineaGridDef d;
  d.Campo = CampoLinea(c, 1).trimmed();
  d.Ancho = EnteroDeCampo(CampoLinea(c, 2), "ancho");
  d.Titulo = CampoLinea(c, 3);
  const QString alineacion = CampoLinea(c, 4).trimmed();
  // Alignment may be left out and then counts as 1, but a nonblank value must be an integer. The
  // width above has no such fallback.
  d.Alineacion = alineacion.isEmpty() ? 1 : EnteroDeCampo(alineacion, "alineación");
  d.Color = CampoLinea(c, 5).trimmed();
  return d;
}

// Mode 0 is adding a record and mode 1 is editing one. An empty or unknown word places no
// restriction.
bool ControlPermitidoEnModo(const QString& palabraModo, int modo) {
  if (palabraModo == QLatin1String("APPEND")) return modo == 0;
  if (palabraModo == QLatin1String("EDIT")) return modo == 1;
  return true;
}

// Each bar closes an item, so the text after the last bar is not one: "A|B|" gives A and B, and
// "A|B" gives only A. Two bars in a row yield an empty item.
QStringList ItemsCombo(const QString& items) {
  QStringList r;
  int desde = 0;
  for (;;) {
    const int barra = items.indexOf(QLatin1Char('|'), desde);
    if (barra < 0) break;
    r << items.mid(desde, barra - desde);
    desde = barra + 1;
  }
  return r;
}

// The first part keeps its spaces while the other two are trimmed. Absent parts come back empty.
TItemsLookup LeerItemsLookup(const QString& items) {
  const QStringList p = items.split(QLatin1Char('|'));
  return {CampoLinea(p, 0), CampoLinea(p, 1).trimmed(), CampoLinea(p, 2).trimmed()};
}

// The form with the colon is replaced on any control, the one without it only on labels. The match
// is exact, so other titles pass unchanged.
QString TituloConEtiquetaCUIT(const QString& titulo, bool esLabel, const QString& etiquetaCUIT) {
  if (titulo == QLatin1String("C.U.I.T.:") || (esLabel && titulo == QLatin1String("C.U.I.T.")))
    return etiquetaCUIT;
  return titulo;
}

// --- Layout ---------------------------------------------------------------------------------

TDisposicionDynForm::TDisposicionDynForm(double escala) : m_escala(escala > 0 ? escala : 1.0) {
  // The row advance carries the scale twice: once as a design size, once as the program's
  // scale factor.
  m_fila = int(std::lround(Escalar(28) * m_escala));
  // Each of the six columns keeps its own top and left cursor, in already scaled pixels.
  for (int i = 0; i < 6; ++i) {
    m_top[i] = Escalar(10);
    m_left[i] = Escalar(10);
  }
  // Starting width of the content; Colocar can only enlarge it.
  m_anchoContenido = Escalar(220);
}

int TDisposicionDynForm::Escalar(int disenio) const { return int(std::lround(disenio * m_escala)); }

// An out-of-range column is clamped to 0 or 5 here and in the placing methods, so a bad definition
// shares an edge column instead of indexing outside the arrays.
int TDisposicionDynForm::Top(int columna) const { return m_top[std::clamp(columna, 0, 5)]; }
int TDisposicionDynForm::Left(int columna) const { return m_left[std::clamp(columna, 0, 5)]; }
void TDisposicionDynForm::AvanzarTop(int columna, int pixeles) { m_top[std::clamp(columna, 0, 5)] += pixeles; }

// Returns the position before moving the column down one row. The left cursor and the content
// width are not touched.
QPoint TDisposicionDynForm::ColocarLabel(int columna) {
  const int c = std::clamp(columna, 0, 5);
  const QPoint p(m_left[c], m_top[c]);
  m_top[c] += m_fila;
  return p;
}

// The line's width comes from the content width known at this moment, so controls placed later do
// not lengthen it. At scale 1 with nothing placed yet it is 220 - 35 = 185 pixels wide.
QRect TDisposicionDynForm::ColocarBevel(int columna) {
  const int c = std::clamp(columna, 0, 5);
  const QRect r(Escalar(10), m_top[c], m_anchoContenido - Escalar(35), Escalar(2));
  m_top[c] += Escalar(7);
  return r;
}

TDisposicionDynForm::TColocacion TDisposicionDynForm::Colocar(int columna, const QString& disposicion, int anchoControl,
                                                             int altoControl, int anchoTitulo, bool esCombo) {
  const int c = std::clamp(columna, 0, 5);
  // A control that would pass the maximum width, margin included, wraps to the left edge one row
  // down. This has to happen before the rectangles are computed from the cursors.
  if (m_left[c] + anchoControl + Escalar(10) > MaximoAncho()) {
    m_top[c] += m_fila;
    m_left[c] = Escalar(10);
  }
  TColocacion r;
  // By default the title sits on the cursor and the control one row beneath it; the letters below
  // alter this or move the cursor.
  r.Titulo = QRect(m_left[c], m_top[c], anchoTitulo, m_fila);
  r.Control = QRect(m_left[c], m_top[c] + m_fila, anchoControl, altoControl);
  const QChar letra = disposicion.isEmpty() ? QChar() : disposicion.at(0).toUpper();
  // L puts title and control side by side. At scale 1, starting from top 10, the title spans x 10
  // to 210, the control starts at (230, 10) and the next top is 38. The left cursor stays at 230.
  if (letra == QLatin1Char('L')) {
    r.Titulo = QRect(Escalar(10), r.Titulo.top(), Escalar(200), m_fila);
    r.TituloDerecha = true;
    r.Control.moveTo(Escalar(230), r.Titulo.top());
    m_left[c] = Escalar(230);
    m_top[c] += m_fila;
  } else if (letra == QLatin1Char('T')) {
    // T leaves room for title and control, then returns to the left edge. At scale 1 a top of 10
    // becomes 10 + 28 + 15 = 53, or 88 for a combo. Any other letter, or none, leaves both cursors
    // as they are.
    m_top[c] += m_fila + Escalar(esCombo ? 50 : 15);
    m_left[c] = Escalar(10);
  }
  // Takes the larger left and the larger width separately, so the result may exceed the real right
  // edge. For an L control 150 wide at scale 1: 10 + 230 + 200 + 15 = 455.
  const int izquierda = std::max(r.Titulo.left(), r.Control.left());
  const int ancho = std::max(r.Titulo.width(), r.Control.width());
  m_anchoContenido = std::max(m_anchoContenido, Escalar(10) + izquierda + ancho + Escalar(15));
  return r;
}

// Only the base and the cap follow the scale; the 3 pixels per character do not. At scale 1 a size
// of 20 gives 110, and the cap of 400 applies from size 117. A negative size counts as 0.
int AnchoDbEdit(int tamano, double escala) {
  return std::min(int(std::lround(50 * escala)) + 3 * std::max(tamano, 0), int(std::lround(400 * escala)));
}

int AnchoDbText(int tamano, double escala) {
  return std::min(int(std::lround(60 * escala)) + 3 * std::max(tamano, 0), int(std::lround(400 * escala)));
}

int AnchoCombo(const QStringList& items, double escala) {
  // Items shorter than 50 characters, or an empty list, are measured as 50, so at scale 1 a combo
  // is at least 250 wide.
  qsizetype largo = 50;
  for (const QString& i : items) largo = std::max(largo, i.size());
  return std::min(int(std::lround(50 * escala)) + 4 * int(largo), int(std::lround(400 * escala)));
}

int AnchoLookup(double escala) {
  return std::min(int(std::lround(50 * escala)) + 200, int(std::lround(400 * escala)));
}

// --- Numbers --------------------------------------------------------------------------------

double LeerNumeroFlexible(const QString& entrada) {
  QString texto = entrada.trimmed();
  texto.remove(QLatin1Char(' '));
  // Zero stands both for an empty entry and for one that can't be read, so callers can't tell
  // those apart from a typed 0.
  if (texto.isEmpty()) return 0;
  const int puntos = int(texto.count(QLatin1Char('.')));
  const int comas = int(texto.count(QLatin1Char(',')));
  QChar decimal;
  if (puntos > 0 && comas > 0) {
    // With both separators present, the last one is the decimal: "1.234,56" and "1,234.56" both
    // read as 1234.56.
    decimal = texto.lastIndexOf(QLatin1Char('.')) > texto.lastIndexOf(QLatin1Char(',')) ? QLatin1Char('.') : QLatin1Char(',');
  } else if (puntos + comas == 1) {
    const QChar sep = puntos ? QLatin1Char('.') : QLatin1Char(',');
    const int pos = int(texto.indexOf(sep));
    // A lone separator groups thousands only if it is the configured grouping sign, has digits'
    // room before it and exactly three characters after it. With a grouping dot "1.234" is 1234,
    // whereas "1.23" and ".234" are decimals. A single sign repeated, as in "1.234.567", leaves
    // decimal null and is dropped throughout.
    const bool agrupa = sep == SeparadorAgrupamiento() && sep != SeparadorDecimal() && texto.size() - pos - 1 == 3 &&
                        pos > 0;
    if (!agrupa) decimal = sep;
  }
  QString limpio;
  for (const QChar ch : texto) {
    if (ch == QLatin1Char('.') || ch == QLatin1Char(',')) {
      if (ch == decimal) limpio += QLatin1Char('.');
    } else {
      limpio += ch;
    }
  }
  const QByteArray b = limpio.toLatin1();
  double v = 0;
  const char* inicio = b.constData();
  // std::from_chars rejects a leading plus sign, so it is skipped by hand.
  if (*inicio == '+') ++inicio;
  const auto [fin, ec] = std::from_chars(inicio, b.constData() + b.size(), v);
  // The whole text must be consumed, so trailing letters or a second decimal sign give 0. The
  // finite check is needed because from_chars also accepts "inf" and "nan".
  if (ec != std::errc() || fin != b.constData() + b.size() || !std::isfinite(v)) return 0;
  return v;
}

QString TextoImpuestoInterno(double valor) {
  const double r = RedondearA4Decimales(valor);
  char buf[64];
  // Replacing any zero by 0.0 prevents a negative zero from printing as "-0". Fixed format without
  // a precision writes the shortest exact digits, so 2.5 gets no trailing zeros.
  const auto [fin, ec] = std::to_chars(buf, buf + sizeof buf, r == 0 ? 0.0 : r, std::chars_format::fixed);
  QString texto = ec == std::errc() ? QString::fromLatin1(buf, int(fin - buf)) : QStringLiteral("0");
  texto.replace(QLatin1Char('.'), SeparadorDecimal());
  return texto;
}

// The margin is a percentage over cost: cost 200 with margin 25 gives 250. MargenDesdePrecioYCosto
// reverses it.
double PrecioDesdeCostoYMargen(double costo, double margen) { return (margen / 100.0 + 1.0) * costo; }

bool CostoMargenEnRojo(double costo, double margen) { return !(costo != 0 && margen != 0); }

bool AplicarPrecioCalculado(double precio, double costo) { return precio > 0 && costo > 0; }

// The returned cost can differ from the one passed, since it must not be zero as a divisor. A zero
// cost takes the price, giving margin 0; if both are zero the cost becomes 1 and the margin -100.
TResultadoMargen MargenDesdePrecioYCosto(double precio, double costo) {
  TResultadoMargen r;
  r.Costo = costo;
  if (r.Costo == 0) r.Costo = precio;
  if (r.Costo == 0) r.Costo = 1;
  r.Margen = (precio - r.Costo) / r.Costo * 100.0;
  return r;
}

// --- VAT condition ------------------------------------------------------------------------

TReglaCondicionIVA ReglaCondicionIVA(const QString& condicion, const QString& etiquetaCUIT) {
  const QString c = condicion.toUpper();
  TReglaCondicionIVA r;
  // Exactly one of CUIT and document ends up enabled and required, and its title gets the (*)
  // mark. Case is ignored but spaces are not, and an empty or unknown condition falls on the CUIT
  // side.
  if (c != QLatin1String("CONSUMIDOR FINAL") && c != QLatin1String("EVENTUAL")) {
    r.CuitHabilitado = true;
    r.CuitRequerido = true;
    r.TituloCuit = etiquetaCUIT + QStringLiteral(" (*)");
    r.DocumentoHabilitado = false;
    r.DocumentoRequerido = false;
    r.TituloDocumento = QStringLiteral("Documento");
  } else {
    r.CuitHabilitado = false;
    r.CuitRequerido = false;
    r.TituloCuit = etiquetaCUIT;
    r.DocumentoHabilitado = true;
    r.DocumentoRequerido = true;
    r.TituloDocumento = QStringLiteral("Documento (*)");
  }
  return r;
}

// --- Checks before saving -----------------------------------------------------------------

const char* const kMensajeCampoRequerido =
    "Existe un campo requerido que no tiene valor.\n\rVerifique los datos que estan vacios y tienen la marca (*) y "
    "rectifique.";
const char* const kMensajeValorNoValidado =
    "Al menos un valor ingresado no fue correctamente validado.\n\rVerifique los datos que aparecen en color rojo y "
    "rectifique.";
// The %s is filled by text replacement in MensajeCodigoDuplicado, so the placeholder must survive
// any rewording.
const char* const kMensajeCodigoDuplicado = "Código %s duplicado en la tabla de datos, por favor ingrese otro.";
const char* const kMensajeConfirmarEliminar = "¿Está seguro de que quiere eliminar?";
const char* const kMensajeUltimaFamilia = "No se puede eliminar, debe existir al menos una familia.";
const char* const kMensajeCambiosSinGuardar = "Hay cambios que se perderán ¿Salir sin guardar?";

// The first failing edit in list order decides the result, and within one edit a missing value
// outranks a red one. Text made only of spaces counts as filled.
TResultadoVerificacion VerificarEdits(const QList<TEstadoEditVerificado>& edits) {
  for (const TEstadoEditVerificado& e : edits) {
    if (e.Requerido && e.Texto.isEmpty()) return TResultadoVerificacion::FaltaRequerido;
    if (e.Rojo) return TResultadoVerificacion::NoValidado;
  }
  return TResultadoVerificacion::Correcto;
}

QString MensajeVerificacion(TResultadoVerificacion resultado) {
  switch (resultado) {
    case TResultadoVerificacion::FaltaRequerido: return QString::fromUtf8(kMensajeCampoRequerido);
    case TResultadoVerificacion::NoValidado: return QString::fromUtf8(kMensajeValorNoValidado);
    case TResultadoVerificacion::Correcto: break;
  }
  return {};
}

namespace {

QString TextoDeValor(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  return v.toString();
}

}  // namespace

// Values are compared as case-sensitive text, so a numeric 7 equals "7". A closed dataset or an
// unknown code column reports no duplicate.
bool CodigoDuplicado(TDataSet& datos, const QString& campoCodigo, const QVariant& valor, int modo,
                     const QVariant& idActual) {
  if (!datos.Active()) return false;
  const int columna = datos.IndiceCampo(campoCodigo);
  if (columna < 0) return false;
  const int columnaId = datos.IndiceCampo(QStringLiteral("id"));
  const QString buscado = TextoDeValor(valor);
  const int filas = datos.RecordCount();
  for (int f = 0; f < filas; ++f) {
    const QVariant v = datos.ValorEnFila(f, columna);
    // Null codes never match, even when the searched value is itself null and reads as empty text.
    if (!v.isValid() || v.isNull() || v.toString() != buscado) continue;
    if (modo == 0) return true;
    const QString id = columnaId >= 0 ? TextoDeValor(datos.ValorEnFila(f, columnaId)) : QString();
    // Outside add mode the record being edited must not clash with itself. Editing id 5 with code
    // A1 skips row 5 but reports a row with id 9 holding A1. Without an id column, the row's id
    // reads as empty.
    if (id != TextoDeValor(idActual)) return true;
  }
  return false;
}

QString MensajeCodigoDuplicado(const QString& codigo) {
  return QString::fromUtf8(kMensajeCodigoDuplicado).replace(QLatin1String("%s"), QuotedStr(codigo));
}
