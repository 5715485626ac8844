/*
 * Turns the panel's tabs and buttons into a JSON array and back, and reads and saves that array on
 * disk. Reading drops repeated entries, walks the rest from last to first and checks each value's
 * type; the first bad entry throws, so a caller gets the whole content or none. Writing puts the
 * tabs in a leading "config" entry, then the buttons, and replaces the file in one step. Colours
 * and shortcuts travel as text through conversion pairs that other code can call too. The only
 * state kept between calls is the hook that simulates a failed write.
 */
#include "kit/PanelPersonalizable_formato.h"

#include "platform/excepcion.h"
#include "platform/json.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <charconv>
#include <cmath>

namespace {

struct TNombreColor {
  const char* Nombre;
  // Red sits in the lowest byte and blue in the third: clRed is 0x0000FF. A non-zero top byte
  // marks a system or special colour.
  TColorPanel Valor;
};

// The platform's colour names in its own order (the first name of a value is the one written).
constexpr TNombreColor kColores[] = {
    {"clBlack", 0x000000},       {"clMaroon", 0x000080},     {"clGreen", 0x008000},
    {"clOlive", 0x008080},       {"clNavy", 0x800000},       {"clPurple", 0x800080},
    {"clTeal", 0x808000},        {"clGray", 0x808080},       {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},         {"clLime", 0x00FF00},       {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},        {"clFuchsia", 0xFF00FF},    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},       {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},       {"clMedGray", 0xA4A0A0},    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},   {"clScrollBar", 0x80000000}, {"clBackground", 0x80000001},
    {"clActiveCaption", 0x80000002}, {"clInactiveCaption", 0x80000003}, {"clMenu", 0x80000004},
    {"clWindow", 0x80000005},    {"clWindowFrame", 0x80000006}, {"clMenuText", 0x80000007},
    {"clWindowText", 0x80000008}, {"clCaptionText", 0x80000009}, {"clActiveBorder", 0x8000000A},
    {"clInactiveBorder", 0x8000000B}, {"clAppWorkspace", 0x8000000C}, {"clHighlight", 0x8000000D},
    {"clHighlightText", 0x8000000E}, {"clBtnFace", 0x8000000F}, {"clBtnShadow", 0x80000010},
    {"clGrayText", 0x80000011},  {"clBtnText", 0x80000012},  {"clInactiveCaptionText", 0x80000013},
    {"clBtnHighlight", 0x80000014}, {"cl3DDkShadow", 0x80000015}, {"cl3DLight", 0x80000016},
    {"clInfoText", 0x80000017},  {"clInfoBk", 0x80000018},   {"clHotLight", 0x8000001A},
    {"clGradientActiveCaption", 0x8000001B}, {"clGradientInactiveCaption", 0x8000001C},
    {"clMenuHighlight", 0x8000001D}, {"clMenuBar", 0x8000001E}, {"clForm", 0x8000001F},
    // Aliases read only.
    {"clLtGray", 0xC0C0C0},      {"clDkGray", 0x808080},
};

// How the light desktop paints the system colours the panel may meet.
QColor ColorDeSistema(TColorPanel Color) {
  // Only the low byte selects the colour. clBtnFace (0x0F) takes the default grey, and so do
  // clNone and clDefault, whose low bytes are 0xFF and 0x00.
  switch (Color & 0xFF) {
    case 0x05: case 0x0E: case 0x14: case 0x18: case 0x1F: return QColor(0xFF, 0xFF, 0xFF);
    case 0x07: case 0x08: case 0x09: case 0x12: case 0x17: return QColor(0, 0, 0);
    case 0x0D: case 0x1D: return QColor(0x00, 0x78, 0xD7);
    case 0x10: case 0x11: return QColor(0xA0, 0xA0, 0xA0);
    default: return QColor(0xF0, 0xF0, 0xF0);
  }
}

struct TNombreTecla {
  const char* Nombre;
  int Tecla;
};

// Both conversions look here before trying other rules, so these short names win over Qt's own, as
// with "BkSp" for Backspace.
constexpr TNombreTecla kTeclas[] = {
    {"BkSp", Qt::Key_Backspace}, {"Tab", Qt::Key_Tab},     {"Esc", Qt::Key_Escape},  {"Enter", Qt::Key_Return},
    {"Space", Qt::Key_Space},    {"PgUp", Qt::Key_PageUp}, {"PgDn", Qt::Key_PageDown}, {"End", Qt::Key_End},
    {"Home", Qt::Key_Home},      {"Left", Qt::Key_Left},   {"Up", Qt::Key_Up},       {"Right", Qt::Key_Right},
    {"Down", Qt::Key_Down},      {"Ins", Qt::Key_Insert},  {"Del", Qt::Key_Delete},
};

// Created on first use and empty until set, hence the test in GuardarArchivoPanel before calling
// it.
std::function<bool()>& FalloEscritura() {
  static std::function<bool()> fallo;
  return fallo;
}

// --- Reading entries ---

[[noreturn]] void FalloEntrada(int Indice, const QString& Texto) {
  // Entries are counted from 0 in the code and from 1 in the message. The text goes in last, so a
  // percent mark in a value quoted from the file is not taken for a placeholder.
  throw Excepcion(QStringLiteral("Archivo del panel, entrada %1: %2").arg(Indice + 1).arg(Texto));
}

// The reference points into the parsed document and is valid only while that document lives.
const TJsonValor& Requerido(const TJsonValor& Entrada, int Indice, const char* Clave) {
  const TJsonValor* v = JsonMiembro(Entrada, Clave);
  if (!v) FalloEntrada(Indice, QStringLiteral("falta la clave \"%1\"").arg(QString::fromLatin1(Clave)));
  return *v;
}

QString Texto(const TJsonValor& v, int Indice, const char* Clave) {
  if (!v.IsString())
    FalloEntrada(Indice, QStringLiteral("la clave \"%1\" no es un texto").arg(QString::fromLatin1(Clave)));
  // The explicit length keeps text that contains a null character whole.
  return QString::fromUtf8(v.GetString(), int(v.GetStringLength()));
}

double Numero(const TJsonValor& v, int Indice, const char* Clave) {
  if (!v.IsNumber())
    FalloEntrada(Indice, QStringLiteral("la clave \"%1\" no es un número").arg(QString::fromLatin1(Clave)));
  const double d = v.GetDouble();
  // Rejecting infinities and NaN here means the rounding helpers below get finite numbers.
  if (!std::isfinite(d))
    FalloEntrada(Indice, QStringLiteral("la clave \"%1\" no es un número").arg(QString::fromLatin1(Clave)));
  return d;
}

bool Booleano(const TJsonValor& v, int Indice, const char* Clave) {
  if (!v.IsBool())
    FalloEntrada(Indice, QStringLiteral("la clave \"%1\" no es verdadero o falso").arg(QString::fromLatin1(Clave)));
  return v.GetBool();
}

// Positions and sizes come back as whole design units, to the nearest (halves to even).
double Redondeado(double d) { return std::nearbyint(d); }

// Rounds like Redondeado, then clamps before the cast, since converting an out-of-range double to
// int is undefined. 2.5 gives 2 and 3000000000 gives 2147483647.
int Entero(double d) {
  const double r = std::nearbyint(d);
  if (r > 2147483647.0) return 2147483647;
  if (r < -2147483648.0) return -2147483647 - 1;
  return int(r);
}

// These seven keys are required in tables and ordinary buttons alike. The first one missing or of
// the wrong type throws with its name and the entry's number.
void LeerPosicion(const TJsonValor& e, int i, TEntradaPanel& b) {
  b.Caption = Texto(Requerido(e, i, "Caption"), i, "Caption");
  b.Tag = Entero(Numero(Requerido(e, i, "Tag"), i, "Tag"));
  b.Hint = Texto(Requerido(e, i, "Hint"), i, "Hint");
  b.Left = Redondeado(Numero(Requerido(e, i, "Left"), i, "Left"));
  b.Top = Redondeado(Numero(Requerido(e, i, "Top"), i, "Top"));
  b.Width = Redondeado(Numero(Requerido(e, i, "Width"), i, "Width"));
  b.Height = Redondeado(Numero(Requerido(e, i, "Height"), i, "Height"));
}

// A number with a fraction, never through the process locale: 100 is written "100.0".
QString NumeroConFraccion(double d) {
  char buffer[64];
  // Without a precision to_chars gives the shortest text that reads back as the same double, with
  // a point whatever the locale.
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, d);
  QString t = QString::fromLatin1(buffer, int(r.ptr - buffer));
  // The exponent test keeps 1e+30 as it is, because "1e+30.0" would not be a JSON number.
  if (!t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e'))) t += QStringLiteral(".0");
  return t;
}

void EscribirPosicion(TEscritorJson& w, const TEntradaPanel& b) {
  w.Clave(QStringLiteral("Caption")).Texto(b.Caption);
  w.Clave(QStringLiteral("Tag")).Entero(b.Tag);
  w.Clave(QStringLiteral("Hint")).Texto(b.Hint);
  w.Clave(QStringLiteral("Left")).NumeroExacto(NumeroConFraccion(b.Left));
  w.Clave(QStringLiteral("Top")).NumeroExacto(NumeroConFraccion(b.Top));
  w.Clave(QStringLiteral("Width")).NumeroExacto(NumeroConFraccion(b.Width));
  w.Clave(QStringLiteral("Height")).NumeroExacto(NumeroConFraccion(b.Height));
}

// The order of the keys is fixed, so equal buttons give equal bytes; EscribirContenidoPanel relies
// on that to spot repeats. Anything that is not a table is written as "general", with colour,
// shortcut and value in place of the two table flags.
QByteArray EntradaJson(const TEntradaPanel& b) {
  TEscritorJson w;
  w.IniciarObjeto();
  EscribirPosicion(w, b);
  if (b.Clase == TEntradaPanel::TClase::Mesa) {
    w.Clave(QStringLiteral("Tipo")).Texto(QStringLiteral("mesa"));
    w.Clave(QStringLiteral("Grande")).Booleano(b.Grande);
    w.Clave(QStringLiteral("Redondo")).Booleano(b.Redondo);
    w.Clave(QStringLiteral("Tab")).Entero(b.Tab);
  } else {
    w.Clave(QStringLiteral("Tipo")).Texto(QStringLiteral("general"));
    w.Clave(QStringLiteral("Color")).Texto(ColorAIdentificador(b.Color));
    w.Clave(QStringLiteral("Tab")).Entero(b.Tab);
    w.Clave(QStringLiteral("ShortCut")).Texto(b.ShortCut);
    w.Clave(QStringLiteral("Value")).NumeroExacto(NumeroConFraccion(b.Value));
  }
  w.TerminarObjeto();
  return w.Resultado();
}

}  // namespace

// --- Colours ---------------------------------------------------------------------------------

QString ColorAIdentificador(TColorPanel Color) {
  // The first match wins, so 0xC0C0C0 is written clSilver and the alias clLtGray is never
  // produced.
  for (const TNombreColor& c : kColores)
    if (c.Valor == Color) return QString::fromLatin1(c.Nombre);
  // Colours without a name become eight hexadecimal digits: 0x123456 gives "$00123456", which
  // IdentificadorAColor reads back.
  return QStringLiteral("$") + QStringLiteral("%1").arg(Color, 8, 16, QLatin1Char('0')).toUpper();
}

// Tries the names in any case, then hexadecimal after "$" or "0x", then decimal. Text that fits
// none of them gives nullopt rather than a default colour.
std::optional<TColorPanel> IdentificadorAColor(const QString& Texto) {
  const QString t = Texto.trimmed();
  for (const TNombreColor& c : kColores)
    if (t.compare(QLatin1String(c.Nombre), Qt::CaseInsensitive) == 0) return c.Valor;
  bool ok = false;
  qlonglong v = 0;
  if (t.startsWith(QLatin1Char('$'))) v = t.mid(1).toLongLong(&ok, 16);
  else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) v = t.mid(2).toLongLong(&ok, 16);
  else v = t.toLongLong(&ok, 10);
  // The range takes in both the signed and the unsigned way of writing 32 bits: -2147483643 wraps
  // to 0x80000005, which is clWindow.
  if (!ok || v < -2147483648LL || v > 0xFFFFFFFFLL) return std::nullopt;
  return TColorPanel(quint32(v));
}

// Also true for clNone and clDefault, whose top bytes are 0x1F and 0x20.
bool EsColorDeSistema(TColorPanel Color) { return (Color & 0xFF000000u) != 0; }

QColor ColorPanelAQColor(TColorPanel Color) {
  if (EsColorDeSistema(Color)) return ColorDeSistema(Color);
  // Unpacks from the low byte up: clSkyBlue, 0xF0CAA6, becomes red 0xA6, green 0xCA, blue 0xF0.
  return QColor(int(Color & 0xFF), int((Color >> 8) & 0xFF), int((Color >> 16) & 0xFF));
}

// Transparency is lost, and the top byte stays zero, so the result never counts as a system
// colour.
TColorPanel QColorAColorPanel(const QColor& Color) {
  return TColorPanel(Color.red()) | (TColorPanel(Color.green()) << 8) | (TColorPanel(Color.blue()) << 16);
}

TColorPanel ColorContrastePanel(TColorPanel Fondo) {
  if (Fondo == clBlack || EsColorDeSistema(Fondo)) return clWhite;
  if (Fondo == clWhite) return clBlack;
  const double r = Fondo & 0xFF, g = (Fondo >> 8) & 0xFF, b = (Fondo >> 16) & 0xFF;
  // Measures darkness, from 0 for white to 1 for black, with green weighing most. clSkyBlue gives
  // about 0.23 and gets black text; clRed gives about 0.70 and gets white.
  const double l = 1 - (0.299 * r + 0.587 * g + 0.114 * b) / 255;
  return l < 0.5 ? clBlack : clWhite;
}

TColorPanel AclararColorPanel(TColorPanel Color, int Porcentaje) {
  // A system colour is an index, not channels, so it has to be resolved before the arithmetic.
  if (EsColorDeSistema(Color)) Color = QColorAColorPanel(ColorPanelAQColor(Color));
  TColorPanel r = 0;
  for (int desplazamiento : {0, 8, 16}) {
    const int c = int((Color >> desplazamiento) & 0xFF);
    // Moves each channel that share of the way to 255: 128 at 50 gives 128 + 127 * 50 / 100 = 191.
    // Porcentaje must lie between 0 and 100, since a channel beyond 255 would spill into its
    // neighbour.
    r |= TColorPanel(c + (255 - c) * Porcentaje / 100) << desplazamiento;
  }
  return r;
}

// --- Shortcuts -------------------------------------------------------------------------------

QString AtajoATexto(const QKeySequence& Atajo) {
  if (Atajo.isEmpty()) return {};
  // Only the first combination of a multi-key sequence is written.
  const QKeyCombination k = Atajo[0];
  const Qt::KeyboardModifiers m = k.keyboardModifiers();
  QString t;
  // The fixed order of the modifiers gives the same shortcut the same text each time.
  if (m & Qt::ShiftModifier) t += QStringLiteral("Shift+");
  if (m & Qt::ControlModifier) t += QStringLiteral("Ctrl+");
  if (m & Qt::AltModifier) t += QStringLiteral("Alt+");
  if (m & Qt::MetaModifier) t += QStringLiteral("Meta+");
  const int tecla = k.key();
  for (const TNombreTecla& n : kTeclas)
    if (n.Tecla == tecla) return t + QString::fromLatin1(n.Nombre);
  if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F24) return t + QStringLiteral("F%1").arg(tecla - Qt::Key_F1 + 1);
  // For digits and capital letters Qt's key code equals the character code, so it converts
  // directly.
  if ((tecla >= Qt::Key_0 && tecla <= Qt::Key_9) || (tecla >= Qt::Key_A && tecla <= Qt::Key_Z))
    return t + QChar(tecla);
  const QString nombre = QKeySequence(tecla).toString(QKeySequence::PortableText);
  // A key Qt cannot name gives an empty text, not a stray "Ctrl+" with nothing behind it.
  return nombre.isEmpty() ? QString() : t + nombre;
}

QKeySequence TextoAAtajo(const QString& Texto) {
  QString resto = Texto.trimmed();
  if (resto.isEmpty()) return {};
  Qt::KeyboardModifiers m;
  const std::pair<const char*, Qt::KeyboardModifier> modificadores[] = {
      {"Shift+", Qt::ShiftModifier}, {"Ctrl+", Qt::ControlModifier}, {"Alt+", Qt::AltModifier}, {"Meta+", Qt::MetaModifier}};
  // Repeats until a full pass strips nothing, so the modifiers may come in any order.
  // "Alt+Shift+F5" loses "Alt+" in the first pass and "Shift+" in the second. A prefix is removed
  // only if something is left after it.
  for (bool encontrado = true; encontrado;) {
    encontrado = false;
    for (const auto& [nombre, mod] : modificadores)
      if (resto.length() > int(qstrlen(nombre)) && resto.startsWith(QLatin1String(nombre), Qt::CaseInsensitive)) {
        m |= mod;
        resto = resto.mid(int(qstrlen(nombre)));
        encontrado = true;
      }
  }
  int tecla = 0;
  for (const TNombreTecla& n : kTeclas)
    if (resto.compare(QLatin1String(n.Nombre), Qt::CaseInsensitive) == 0) tecla = n.Tecla;
  // The length limits leave a lone "F" to the letter rule below. Only F1 to F24 are accepted, as
  // in AtajoATexto.
  if (!tecla && resto.length() >= 2 && resto.length() <= 3 && resto[0].toUpper() == QLatin1Char('F')) {
    bool ok = false;
    const int f = resto.mid(1).toInt(&ok);
    if (ok && f >= 1 && f <= 24) tecla = Qt::Key_F1 + f - 1;
  }
  if (!tecla && resto.length() == 1) {
    const QChar c = resto[0].toUpper();
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
      tecla = c.unicode();
  }
  if (!tecla) {
    const QKeySequence otra = QKeySequence::fromString(resto, QKeySequence::PortableText);
    // Qt's reading counts only if it is a single key without modifiers and writes back as the same
    // text, ignoring case. That turns away names Qt merely interprets loosely.
    if (otra.isEmpty() || otra.count() != 1 || otra[0].keyboardModifiers() != Qt::NoModifier ||
        otra.toString(QKeySequence::PortableText).compare(resto, Qt::CaseInsensitive) != 0)
      return {};
    tecla = otra[0].key();
  }
  return QKeySequence(QKeyCombination(m, Qt::Key(tecla)));
}

// Empty text gives an empty sequence and so is not valid; a caller that allows "no shortcut" has
// to test for it first.
bool EsTextoDeAtajoValido(const QString& Texto) { return !TextoAAtajo(Texto).isEmpty(); }

// --- Entries -----------------------------------------------------------------------------------

TContenidoPanel LeerContenidoPanel(const QByteArray& Texto) {
  TJsonDocumento doc;
  QString error;
  if (!JsonParsear(Texto, doc, &error)) throw Excepcion(QStringLiteral("Archivo del panel: ") + error);
  if (!doc.IsArray()) throw Excepcion(QStringLiteral("Archivo del panel: el contenido no es una lista JSON"));

  TContenidoPanel c;
  // Counts the array as it stands in the file. Five entries with one repeat and one "config" give
  // 5 here but only 3 buttons.
  c.EntradasLeidas = int(doc.Size());
  // Duplicates: an entry written as an earlier one is dropped, the first stays.
  QList<QByteArray> vistas;
  std::vector<int> indices;
  for (rapidjson::SizeType i = 0; i < doc.Size(); ++i) {
    // Entries are compared after being parsed and written again, so differences in spacing do not
    // hide a repeat.
    const QByteArray t = JsonSerializar(doc[i]);
    if (vistas.contains(t)) continue;
    vistas << t;
    // Keeps the original position, so that an error names the entry's place in the file and not
    // its place after the repeats are dropped.
    indices.push_back(int(i));
  }
  // From the last entry to the first.
  for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
    const int i = *it;
    const TJsonValor& e = doc[rapidjson::SizeType(i)];
    if (!e.IsObject()) FalloEntrada(i, QStringLiteral("no es un objeto"));
    const TJsonValor* tipo = JsonMiembro(e, "Tipo");
    const QString clase = tipo ? ::Texto(*tipo, i, "Tipo") : QString();
    if (clase == QLatin1String("config")) {
      if (const TJsonValor* tabs = JsonMiembro(e, "Tabs")) {
        QString t = ::Texto(*tabs, i, "Tabs");
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QStringList l = t.split(QLatin1Char('\n'));
        // Each tab ends in a line break, so the split leaves one empty piece at the end:
        // "A\r\nB\r\n" gives A, B and an empty text. Only that piece goes; empty tabs before it
        // stay.
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        c.Tabs = l;
      }
      // The entry holds settings and must not go on to the position keys, which it may lack.
      continue;
    }
    TEntradaPanel b;
    LeerPosicion(e, i, b);
    if (clase == QLatin1String("mesa")) {
      b.Clase = TEntradaPanel::TClase::Mesa;
      b.Grande = Booleano(Requerido(e, i, "Grande"), i, "Grande");
      b.Redondo = Booleano(Requerido(e, i, "Redondo"), i, "Redondo");
      // An optional key that is absent leaves the default of TEntradaPanel, but one that is
      // present must have the right type.
      if (const TJsonValor* tab = JsonMiembro(e, "Tab")) b.Tab = Entero(Numero(*tab, i, "Tab"));
    } else if (tipo) {
      // Reached with any "Tipo" other than "config" and "mesa", and then the colour is required.
      // An entry with no "Tipo" at all skips this block and keeps only its caption, tag, hint and
      // position.
      const QString color = ::Texto(Requerido(e, i, "Color"), i, "Color");
      const std::optional<TColorPanel> valor = IdentificadorAColor(color);
      if (!valor) FalloEntrada(i, QStringLiteral("el color \"%1\" no es válido").arg(color));
      b.Color = *valor;
      if (const TJsonValor* tab = JsonMiembro(e, "Tab")) b.Tab = Entero(Numero(*tab, i, "Tab"));
      if (const TJsonValor* s = JsonMiembro(e, "ShortCut")) b.ShortCut = ::Texto(*s, i, "ShortCut");
      if (const TJsonValor* v = JsonMiembro(e, "Value")) b.Value = Numero(*v, i, "Value");
    }
    c.Botones.push_back(b);
  }
  return c;
}

// Buttons are written in the order given, whereas LeerContenidoPanel returns them reversed.
QByteArray EscribirContenidoPanel(const QStringList& Tabs, const std::vector<TEntradaPanel>& Botones) {
  QList<QByteArray> entradas;
  {
    TEscritorJson w;
    QString tabs;
    // The last tab gets its line break as well; the reader counts on it when it drops the final
    // empty piece.
    for (const QString& t : Tabs) tabs += t + QStringLiteral("\r\n");
    w.IniciarObjeto().Clave(QStringLiteral("Tipo")).Texto(QStringLiteral("config"));
    w.Clave(QStringLiteral("Tabs")).Texto(tabs).TerminarObjeto();
    entradas << w.Resultado();
  }
  for (const TEntradaPanel& b : Botones) {
    const QByteArray e = EntradaJson(b);
    // Buttons whose JSON is identical are stored once, in line with what the reader does with
    // repeats.
    if (!entradas.contains(e)) entradas << e;
  }
  return QByteArray("[") + entradas.join(',') + QByteArray("]");
}

std::optional<TContenidoPanel> LeerArchivoPanel(const QString& Archivo) {
  // A missing file is a normal case and gives nullopt, while one that exists but cannot be opened
  // throws. Callers have to handle both.
  if (Archivo.isEmpty() || !QFileInfo::exists(Archivo)) return std::nullopt;
  QFile f(Archivo);
  if (!f.open(QIODevice::ReadOnly))
    throw Excepcion(QStringLiteral("No se puede leer el archivo del panel %1: %2").arg(Archivo, f.errorString()));
  return LeerContenidoPanel(f.readAll());
}

void GuardarArchivoPanel(const QString& Archivo, const QByteArray& Texto) {
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
  // before that leaves the previous panel file as it was.
  QSaveFile f(Archivo);
  if (!f.open(QIODevice::WriteOnly))
    throw Excepcion(QStringLiteral("No se puede escribir el archivo del panel %1: %2").arg(Archivo, f.errorString()));
  // The hook is asked only after a complete write, and a true answer follows the same path as a
  // short one: cancel, then throw.
  if (f.write(Texto) != Texto.size() || (FalloEscritura() && FalloEscritura()())) {
    f.cancelWriting();
    throw Excepcion(QStringLiteral("No se puede escribir el archivo del panel %1").arg(Archivo));
  }
  // Errors can still surface here, when the data is flushed and the file takes its final name, so
  // the result has to be checked.
  if (!f.commit())
    throw Excepcion(QStringLiteral("No se puede escribir el archivo del panel %1: %2").arg(Archivo, f.errorString()));
}

// Replaces the current hook for later saves; an empty function turns the simulation off.
void EstablecerFalloEscrituraPanel(std::function<bool()> Fallo) { FalloEscritura() = std::move(Fallo); }

QString CaptionBotonPanel(const QString& Caption) {
  // Up to 36 characters pass unchanged. A caption of 37 is cut to 32 plus the 4 of " ...", so the
  // result never exceeds 36.
  if (Caption.length() > 36) return Caption.left(32) + QStringLiteral(" ...");
  return Caption;
}
