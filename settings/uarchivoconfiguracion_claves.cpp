// The catalogue of the keys of config.json, in reading order, and the rules the load applies to
// some of them (fix-ups of older values, printers guessed when none is set, limits).
#include "settings/uarchivoconfiguracion.h"

#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "platform/httpcliente.h"
#include "settings/udatosempresa.h"
#include "settings/uservicios.h"

#include <QRegularExpression>
#include <algorithm>
#include <type_traits>

namespace {

// The base of the entry builders: it fills the name, the target, the default and the marks. Leer,
// DespuesDeLeer, Escribir and Alias stay empty here, which means plain treatment of the key;
// AgregarReglas and the end of ConstruirCatalogo set them for the keys that need more.
TClaveConfiguracion Clave(const char* nombre, TVariableClave variable, TDefectoClave defecto, unsigned marcas) {
  TClaveConfiguracion c;
  // The name is taken as Latin-1 and becomes the key text in the file, so its spelling and case
  // are part of the file format. Renaming one makes existing files lose that value unless the old
  // name is kept as an Alias.
  c.Nombre = QString::fromLatin1(nombre);
  // The entry holds a pointer to the setting, not a copy of its value. The catalogue lives until
  // the program ends, so the variable behind the pointer has to live as long and must not move.
  c.Variable = variable;
  c.Defecto = std::move(defecto);
  c.Marcas = marcas;
  return c;
}

// The settings kept elsewhere, whose defaults are written here beside their keys.
TClaveConfiguracion Interruptor(const char* n, bool* v, bool d, unsigned m = 0) { return Clave(n, v, d, m); }
// For text settings that are not members of TAjustes. The default is taken by value and moved on,
// so a QStringLiteral or an empty QString() can be passed directly.
TClaveConfiguracion Texto(const char* n, QString* v, QString d, unsigned m = 0) { return Clave(n, v, std::move(d), m); }
// The int default selects the int alternative of TDefectoClave, matching the int* target. The two
// must stay of the same kind, because a reader takes the default out of the variant by its type.
TClaveConfiguracion Entero(const char* n, int* v, int d, unsigned m = 0) { return Clave(n, v, d, m); }
// The default is std::monostate, so there is no place here to give a list starting entries.
TClaveConfiguracion Lista(const char* n, QStringList* v, unsigned m = 0) { return Clave(n, v, std::monostate{}, m); }

// A member of TAjustes: its default is the member's initialiser, read off one default-built set, so
// that a fresh TAjustes and a load of a file lacking every key agree. Date-times and lists have no
// default of their own here (an absent date-time leaves the setting as it is, a list reads empty).
template <typename T>
TClaveConfiguracion Ajuste(const char* nombre, T TAjustes::*campo, unsigned marcas = 0) {
  // A default-built variant holds its first alternative, std::monostate, which means no default.
  // Member types outside the four tested next keep that state.
  TDefectoClave defecto;
  // The test runs at compile time, so for a date-time or a list the emplace is not even compiled;
  // the variant has no alternative for them. A member of a type that TVariableClave does not list
  // either fails to compile at the call to Clave below.
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, QString> || std::is_same_v<T, int> ||
                std::is_same_v<T, double>)
    defecto.template emplace<T>(AjustesPredeterminados().*campo);
  // Two different sets take part: the default was copied from AjustesPredeterminados(), while the
  // pointer goes into Ajustes(), the live settings. Swapping them would make a load write into the
  // defaults and leave the running program unchanged.
  return Clave(nombre, &(Ajustes().*campo), std::move(defecto), marcas);
}

// Gives the entry to change in place, the first one with that exact name. The name has to be in
// the list already: Q_ASSERT checks it in debug builds and is compiled out of release builds,
// where a misspelt name would dereference end(). The reference holds until the vector next grows,
// so rules are attached after the last push_back.
TClaveConfiguracion& Buscar(std::vector<TClaveConfiguracion>& c, const char* nombre) {
  const QString n = QString::fromLatin1(nombre);
  auto it = std::find_if(c.begin(), c.end(), [&](const TClaveConfiguracion& k) { return k.Nombre == n; });
  Q_ASSERT(it != c.end());
  return *it;
}

// A text of spaces alone counts as not set, so a printer name such as "  " still leads to a search
// for a printer.
bool EnBlanco(const QString& texto) { return texto.trimmed().isEmpty(); }

// The older protocol names of the fiscal printer and the names that replaced them; compared
// exactly, first match only.
const std::pair<const char*, const char*> kProtocolosRenombrados[] = {
    {"EPSON", "EPSON SERIAL"},
    {"HASAR", "HASAR SERIAL"},
    {"EPSON 2DA GEN", "EPSON 2DA GEN SERIAL"},
    {"HASAR 2DA GEN", "HASAR 2DA GEN HTTP"},
    {"BEMATECH", "BEMATECH SERIAL"},
    {"BIXOLON", "BIXOLON SERIAL"},
    {"FISCAT", "FISCAT SERIAL"},
    {"EPSON 2DA GEN LAN", "EPSON 2DA GEN HTTP"},
};

// The text an operator already logged in keeps: a read value only fills an empty setting.
void LeerSiVacio(TArchivoConfiguracion& a, const TClaveConfiguracion& k, QString& setting, bool protegido) {
  // The empty default makes an absent key and a key stored empty look alike; both leave the
  // setting as it is. With a setting of "ana" and a file that says "luis", "ana" stays; with an
  // empty setting, "luis" is taken.
  const QString leido = a.LeerTexto(k.Nombre, QString());
  if (leido.isEmpty() || !setting.isEmpty()) return;
  // The remembered password stays in its protected form; the login reveals it.
  setting = protegido ? ProtegerValor(leido) : leido;
}

// Attaches the special handling to entries that are already in the list. The handlers run in
// catalogue order, not in the order written here, and a DespuesDeLeer sees new values just for the
// keys that stand before its own. Several rules hang on a key for that reason alone, so moving a
// key in ConstruirCatalogo can change what they do. The lambdas capture no local by reference,
// except the helper geometria, which is not stored; the handlers can thus outlive this function.
void AgregarReglas(std::vector<TClaveConfiguracion>& c) {
  // RazonSocial and NombreFantasia stand before CUIT in the catalogue, so all three are loaded
  // when AsignarDatosEmpresa runs.
  Buscar(c, "CUIT").DespuesDeLeer = [](TArchivoConfiguracion&) { AsignarDatosEmpresa(); };

  // Replaces the plain reading, so a load during a session does not change the user name already
  // in use.
  Buscar(c, "lastuser").Leer = [](TArchivoConfiguracion& a, const TClaveConfiguracion& k) {
    LeerSiVacio(a, k, lastuser, false);
  };
  // Same rule as lastuser, but the text goes through ProtegerValor, which accepts both a plain and
  // an already protected value. In memory lastpass therefore holds the protected form, and code
  // that needs the clear text has to reveal it first.
  Buscar(c, "lastpass").Leer = [](TArchivoConfiguracion& a, const TClaveConfiguracion& k) {
    LeerSiVacio(a, k, lastpass, true);
  };
  // A LAN code is four digits, and the protected form of four digits is eight characters: a
  // four-digit value is the code as written by hand (a file of an older version, a set-up script),
  // even when, under this installation's key, those four characters also read as a protected text.
  Buscar(c, "ServicioLANCodigo").Leer = [](TArchivoConfiguracion& a, const TClaveConfiguracion& k) {
    // Static, so the pattern is compiled once and reused by later loads. The class [0-9] admits
    // ASCII digits only, while a Unicode-aware digit class could admit others.
    static const QRegularExpression cuatro(QStringLiteral("^[0-9]{4}$"));
    const QString leido = a.LeerTexto(k.Nombre, QString());
    // The pattern test has to come before RevelarValor. "0420" matches and is kept as text with
    // its leading zero; an eight-character protected text does not match and is revealed. An empty
    // text does not match either and also goes to RevelarValor.
    ServicioLANCodigo = cuatro.match(leido).hasMatch() ? leido : RevelarValor(leido);
  };
  // lastpass already holds the protected form (or is empty when the password is not remembered).
  Buscar(c, "lastpass").Escribir = [] { return std::optional<QString>(ProtegerValor(lastpass)); };

  // The text written is VersionPrograma, not the ChangeLog setting. After a load, ChangeLog thus
  // holds the version of the program that last saved this section, which can differ from the one
  // now running.
  Buscar(c, "ChangeLog").Escribir = [] { return std::optional<QString>(VersionPrograma); };
  // The main window's own text wins over the setting, so a change made in the window reaches the
  // file even when fullscreen was not updated. The text is written just as the window gives it;
  // without a hook, or when the hook gives nullopt, the setting is written as "T" or "F".
  Buscar(c, "fullscreen").Escribir = [] {
    // The hooks come back as a temporary value, so the member is copied into g and stays callable
    // after this statement. It is looked up at each save, so a hook installed after the catalogue
    // was built still counts.
    const auto g = GanchosArchivoConfiguracion().TextoPantallaCompleta;
    // Calling an empty std::function throws std::bad_function_call, so g is tested first. A
    // missing hook and a hook without a window then end in the same nullopt.
    const std::optional<QString> t = g ? g() : std::nullopt;
    return std::optional<QString>(t ? *t : BoolATF(fullscreen));
  };
  // Same choice as for fullscreen: the window's text if there is one, otherwise the setting.
  Buscar(c, "offline").Escribir = [] {
    const auto g = GanchosArchivoConfiguracion().TextoFueraDeLinea;
    const std::optional<QString> t = g ? g() : std::nullopt;
    return std::optional<QString>(t ? *t : BoolATF(offline));
  };
  // The third switch the main window keeps itself. All three return a text in every case, so
  // unlike the geometry keys they are written at each save.
  Buscar(c, "sincromanual").Escribir = [] {
    const auto g = GanchosArchivoConfiguracion().TextoSincronizacionManual;
    const std::optional<QString> t = g ? g() : std::nullopt;
    return std::optional<QString>(t ? *t : BoolATF(sincromanual));
  };

  // A fresh printer list, which Impresoras then fills; Balanzas replaces its list when read.
  Buscar(c, "Impresora").DespuesDeLeer = [](TArchivoConfiguracion&) { Impresoras = QStringList(); };

  // Picks a ticket printer when none is configured. The rule hangs on RubroGenerico because
  // TipoImpresion, Impresora and UsarImpresoraPOS are all read before it; on an earlier key, the
  // later reading of UsarImpresoraPOS would overwrite the switch set here.
  Buscar(c, "RubroGenerico").DespuesDeLeer = [](TArchivoConfiguracion&) {
    // A configured printer ends the rule at once, so an operator's choice of printer and print
    // type is not touched.
    if (!EnBlanco(Impresora)) return;
    Impresora = BuscarImpresoraTickets();
    // The search can come back without a name. The function then returns before the switches
    // change, so UsarImpresoraPOS is not turned on without a printer to use.
    if (EnBlanco(Impresora)) return;
    UsarImpresoraPOS = true;
    TipoImpresion = 1;
    PapelImpresoraPOS = 0;
  };

  // Translates ProtocoloImpresora, not the key it hangs on: that setting stands just before
  // ProtocoloImpresoraPOS and is already read. The new name lives in memory until a save, which
  // then writes it to the file.
  Buscar(c, "ProtocoloImpresoraPOS").DespuesDeLeer = [](TArchivoConfiguracion&) {
    // The whole name has to match, so "EPSON 2DA GEN" is not caught by the "EPSON" row and becomes
    // "EPSON 2DA GEN SERIAL". None of the new names appears among the older ones, so a value
    // already translated passes unchanged however often it is loaded. A name outside the table is
    // kept.
    for (const auto& [anterior, nuevo] : kProtocolosRenombrados)
      if (ProtocoloImpresora == QLatin1String(anterior)) {
        ProtocoloImpresora = QString::fromLatin1(nuevo);
        break;
      }
  };

  // Derives AnchoLineaImpresora, which has no key of its own in the catalogue, from the paper
  // setting just read: 0 gives 42 and 1 gives 32. With another value the width stays as it was
  // before the load. A new paper kind therefore needs a branch here.
  Buscar(c, "PapelImpresoraPOS").DespuesDeLeer = [](TArchivoConfiguracion&) {
    if (PapelImpresoraPOS == 0) AnchoLineaImpresora = 42;
    else if (PapelImpresoraPOS == 1) AnchoLineaImpresora = 32;
  };

  // Hangs on UsarImpresoraPOSComanda because ImpresoraPOSComanda stands just before it and is
  // already read. The search runs whether the switch is on or off, and the switch itself is not
  // changed; only the name is filled in.
  Buscar(c, "UsarImpresoraPOSComanda").DespuesDeLeer = [](TArchivoConfiguracion&) {
    if (EnBlanco(ImpresoraPOSComanda)) ImpresoraPOSComanda = BuscarImpresoraTickets();
  };

  // Builds the writer of one geometry key from a function that picks one number out of the
  // window's bounds. The capture of c by reference serves just the calls below, while the stored
  // lambda captures campo, a plain function pointer, by value and so stays valid after this
  // function returns.
  auto geometria = [&c](const char* nombre, int (*campo)(const TGeometriaVentanaPrincipal&)) {
    Buscar(c, nombre).Escribir = [campo]() -> std::optional<QString> {
      // Each of the nine keys asks the hook again during a save, so the hook should be cheap and
      // give the same bounds throughout. If the window moved between two calls, the file would
      // hold a mix of both positions.
      const auto g = GanchosArchivoConfiguracion().GeometriaVentanaPrincipal;
      const std::optional<TGeometriaVentanaPrincipal> v = g ? g() : std::nullopt;
      // Returning nullopt skips the key instead of writing a zero, so a save made without a main
      // window does not wipe the stored position.
      if (!v) return std::nullopt;
      // Positions can be negative, for example on a screen to the left of the primary one: a left
      // edge of -1200 is written as "-1200".
      return QString::number(campo(*v));
    };
  };
  // The lambdas capture nothing, so they convert to the function pointer geometria expects; one
  // with a capture would not compile. Left, top, width and height are stored, not the right and
  // bottom edges, because QRect::right() is left + width - 1 for historical reasons.
  geometria("NormalLeft", [](const TGeometriaVentanaPrincipal& g) { return g.Normal.left(); });
  geometria("NormalTop", [](const TGeometriaVentanaPrincipal& g) { return g.Normal.top(); });
  geometria("NormalWidth", [](const TGeometriaVentanaPrincipal& g) { return g.Normal.width(); });
  geometria("NormalHeight", [](const TGeometriaVentanaPrincipal& g) { return g.Normal.height(); });
  // Restaurada is a second rectangle with its own four keys; mixing its members with those of
  // Normal would store one position under the other's names.
  geometria("RestoredLeft", [](const TGeometriaVentanaPrincipal& g) { return g.Restaurada.left(); });
  geometria("RestoredTop", [](const TGeometriaVentanaPrincipal& g) { return g.Restaurada.top(); });
  geometria("RestoredWidth", [](const TGeometriaVentanaPrincipal& g) { return g.Restaurada.width(); });
  geometria("RestoredHeight", [](const TGeometriaVentanaPrincipal& g) { return g.Restaurada.height(); });
  geometria("WindowState", [](const TGeometriaVentanaPrincipal& g) { return g.Estado; });

  // The default depends on the screen, so it comes from the store object instead of the catalogue
  // entry. AnchoPanelIzquierdo must be worked out before the keys are read, otherwise its initial
  // 630 is used.
  Buscar(c, "LeftPanel").Leer = [](TArchivoConfiguracion& a, const TClaveConfiguracion& k) {
    LeftPanel = a.LeerEntero(k.Nombre, a.AnchoPanelIzquierdo);
  };
  // Saves the width the panel has on screen now, so dragging the panel need not update LeftPanel.
  // Without a hook or a window, the setting as last loaded or set is written back.
  Buscar(c, "LeftPanel").Escribir = [] {
    const auto g = GanchosArchivoConfiguracion().AnchoPanelIzquierdoActual;
    const std::optional<int> ancho = g ? g() : std::nullopt;
    return std::optional<QString>(QString::number(ancho ? *ancho : LeftPanel));
  };

  // The plain reading would leave UltimoBackup untouched when the key is absent. This rule gives
  // it a value in every case: the stored moment, or one four days back when there is none to read.
  Buscar(c, "UltimoBackup").Leer = [](TArchivoConfiguracion& a, const TClaveConfiguracion& k) {
    const TFechaHora hace4Dias = AhoraFH().SumarDias(-4);
    // TieneClave separates an absent key from one that is present but unreadable, which LeerTexto
    // with an empty default could not do. It looks in the current section alone, so a date another
    // account left in "local" does not count here.
    if (!a.TieneClave(k.Nombre)) {
      UltimoBackup = hace4Dias;
      return;
    }
    // Both the ISO-8601 text and the regional form are understood. A text that is neither gives
    // nullopt, and the date is then counted from HoyFH instead of AhoraFH.
    const std::optional<TFechaHora> leida = TextoConfigAFechaHora(a.LeerTexto(k.Nombre, QString()));
    UltimoBackup = leida ? *leida : HoyFH().SumarDias(-4);
  };

  // Passes the value on to the keyboard, which keeps a switch of its own, so both agree after a
  // load. Without the hook the setting is still read and nothing else happens.
  Buscar(c, "MostrarBotonTeclado").DespuesDeLeer = [](TArchivoConfiguracion&) {
    if (const auto g = GanchosArchivoConfiguracion().AsignarBotonTeclado) g(MostrarBotonTeclado);
  };

  // Once on during a run, a later load does not turn it off.
  Buscar(c, "SincronizarTodo").Leer = [](TArchivoConfiguracion& a, const TClaveConfiguracion& k) {
    // While the setting is on, the file is not consulted at all. std::get<bool> relies on the
    // entry having been built from a bool member; with a default of another type it would throw
    // std::bad_variant_access.
    if (!SincronizarTodo) SincronizarTodo = a.LeerInterruptor(k.Nombre, std::get<bool>(k.Defecto));
  };

  // Brings the value into 1 to 10 whatever the file says: 0 and -3 become 1, 25 becomes 10, and 7
  // stays. The corrected number is what the next save writes.
  Buscar(c, "CantidadDeVentasSinPermisos").DespuesDeLeer = [](TArchivoConfiguracion&) {
    CantidadDeVentasSinPermisos = std::clamp(CantidadDeVentasSinPermisos, 1, 10);
  };

  // The catalogue's default serves an absent key; this rule serves a key that is there with an
  // empty text, as can happen after a field was cleared and saved. An address is therefore set
  // after each load.
  Buscar(c, "CashlogyIP").DespuesDeLeer = [](TArchivoConfiguracion&) {
    if (CashlogyIP.isEmpty()) CashlogyIP = AjustesPredeterminados().CashlogyIP;
  };

  // The printer refuses a credit note whose CUIT does not check: a mistyped value is replaced
  // before it reaches one, and said so in the log.
  Buscar(c, "CUITConsumidorFinalNC").DespuesDeLeer = [](TArchivoConfiguracion&) {
    // A reference to the setting itself, not a copy, which saves a copy on each load but makes the
    // order of the steps below matter.
    const QString& valor = CUITConsumidorFinalNC;
    // The length test comes first and demands bare digits in practice: a number written with
    // dashes, as in two, eight and one digits, has 13 characters and is replaced even if its
    // digits are right.
    if (valor.size() == 11 && ValidarCUIT(valor)) return;
    const QString defecto = AjustesPredeterminados().CUITConsumidorFinalNC;
    // Logged before the assignment because valor refers to the setting; afterwards both places in
    // the message would show the default. The two-argument arg() fills %1 and %2 in one pass, so a
    // "%2" inside a mistyped value is not replaced in turn.
    EscribirLog(QStringLiteral("CUITConsumidorFinalNC \"%1\" no es un CUIT de once dígitos con su dígito "
                               "verificador: se usa %2")
                    .arg(valor, defecto));
    CUITConsumidorFinalNC = defecto;
  };

  // The HTTP client holds its own copy of this choice, so it is told after each load. An empty
  // text is passed on as well, so an earlier file name is not silently kept when the new section
  // has none.
  Buscar(c, "ArchivoCATLS").DespuesDeLeer = [](TArchivoConfiguracion&) {
    THttpCliente::EstablecerArchivoCA(ArchivoCATLS);
  };
}

// Builds the list once, in the order the keys are read. The order carries meaning where a rule
// uses other keys, as the notes at those entries say; elsewhere a new key can be added anywhere
// before AgregarReglas. A setting in TAjustes needs one Ajuste line, with its default in the
// member's initialiser.
std::vector<TClaveConfiguracion> ConstruirCatalogo() {
  std::vector<TClaveConfiguracion> c;
  c.push_back(Ajuste("PermitirCobrarTicket", &TAjustes::PermitirCobrarTicket));
  c.push_back(Ajuste("PermitirCerrarMesa", &TAjustes::PermitirCerrarMesa));
  c.push_back(Ajuste("RazonSocial", &TAjustes::RazonSocial));
  c.push_back(Ajuste("NombreFantasia", &TAjustes::NombreFantasia));
  // Keep this after RazonSocial and NombreFantasia, since its rule runs AsignarDatosEmpresa as
  // soon as it is read.
  c.push_back(Ajuste("CUIT", &TAjustes::CUIT));
  c.push_back(Ajuste("KeyboardWidth", &TAjustes::KeyboardWidth, kClaveSoloLectura));
  c.push_back(Ajuste("KeyboardHeight", &TAjustes::KeyboardHeight, kClaveSoloLectura));
  c.push_back(Ajuste("NoMostrarProductosEnPanel", &TAjustes::NoMostrarProductosEnPanel));
  c.push_back(Ajuste("UsarCashOutMP", &TAjustes::UsarCashOutMP));
  c.push_back(Ajuste("PermitirPagoManualMP", &TAjustes::PermitirPagoManualMP));
  c.push_back(Ajuste("OcultarBotones", &TAjustes::OcultarBotones));
  // The loaded value is the version found in the file; its writer does not use this member.
  c.push_back(Ajuste("ChangeLog", &TAjustes::ChangeLog));
  c.push_back(Ajuste("lastuser", &TAjustes::lastuser));
  // The secret mark also lists the key in ClavesSecretas, though its reading and writing are both
  // replaced by rules.
  c.push_back(Ajuste("lastpass", &TAjustes::lastpass, kClaveSecreta));
  c.push_back(Ajuste("fullscreen", &TAjustes::fullscreen));
  c.push_back(Ajuste("offline", &TAjustes::offline));
  c.push_back(Ajuste("sincromanual", &TAjustes::sincromanual));
  c.push_back(Ajuste("PreguntarAntesDeReimprimir", &TAjustes::PreguntarAntesDeReimprimir));
  c.push_back(Ajuste("AgruparOpcionalesPorFamilia", &TAjustes::AgruparOpcionalesPorFamilia));
  c.push_back(Ajuste("PermitirSoloUnOpcionalPorFamilia", &TAjustes::PermitirSoloUnOpcionalPorFamilia));
  c.push_back(Ajuste("PanelMostrarSoloRubros", &TAjustes::PanelMostrarSoloRubros));
  c.push_back(Ajuste("ImprimirDireccionEnComanda", &TAjustes::ImprimirDireccionEnComanda));
  c.push_back(Ajuste("BuscarSoloCodigoDeBarras", &TAjustes::BuscarSoloCodigoDeBarras));
  c.push_back(Ajuste("ImprimirComandasConLetraGrande", &TAjustes::ImprimirComandasConLetraGrande));
  c.push_back(Ajuste("ImprimirPieConLetraGrande", &TAjustes::ImprimirPieConLetraGrande));
  c.push_back(Ajuste("NoPermitirCambiarElClientePredeterminado", &TAjustes::NoPermitirCambiarElClientePredeterminado));
  c.push_back(Ajuste("MostrarImagenesEnBotones", &TAjustes::MostrarImagenesEnBotones));
  c.push_back(Ajuste("TipoImpresion", &TAjustes::TipoImpresion));
  // Must stand before Impresoras. Its rule empties that list after the read, so in the opposite
  // order the list just loaded would be lost.
  c.push_back(Ajuste("Impresora", &TAjustes::Impresora));
  c.push_back(Ajuste("paymentIntentId", &TAjustes::paymentIntentId));
  // Impresoras is not a member of TAjustes, hence the Lista builder; Balanzas is one and goes
  // through Ajuste.
  c.push_back(Lista("Impresoras", &Impresoras));
  c.push_back(Ajuste("Balanzas", &TAjustes::Balanzas));
  c.push_back(Ajuste("UsarImpresoraPOS", &TAjustes::UsarImpresoraPOS));
  c.push_back(Ajuste("ImprimirTiqueDeCambio", &TAjustes::ImprimirTiqueDeCambio));
  c.push_back(Ajuste("PreguntarCantidadAImprimirTiqueDeCambio", &TAjustes::PreguntarCantidadAImprimirTiqueDeCambio));
  c.push_back(Ajuste("MostrarMensajeDeProductoNoEncontrado", &TAjustes::MostrarMensajeDeProductoNoEncontrado));
  c.push_back(Ajuste("ImprimirComprobanteCtaCte", &TAjustes::ImprimirComprobanteCtaCte));
  c.push_back(Ajuste("UsuarioPedidosYA", &TAjustes::UsuarioPedidosYA));
  c.push_back(Ajuste("PasswordPedidosYA", &TAjustes::PasswordPedidosYA, kClaveSecreta));
  // Its rule looks for a printer, so the key has to stay below TipoImpresion, Impresora and
  // UsarImpresoraPOS.
  c.push_back(Ajuste("RubroGenerico", &TAjustes::RubroGenerico));
  // The number mark changes the path of the write, not the look of the text: a value of 3 passes
  // through the decimal format, which drops the empty fraction, and is stored as "3".
  c.push_back(Ajuste("CantidadDeCopias", &TAjustes::CantidadDeCopias, kClaveEscritaComoNumero));
  // Has to be read before ProtocoloImpresoraPOS, whose rule translates the older names found here.
  c.push_back(Ajuste("ProtocoloImpresora", &TAjustes::ProtocoloImpresora));
  c.push_back(Ajuste("ProtocoloImpresoraPOS", &TAjustes::ProtocoloImpresoraPOS));
  c.push_back(Ajuste("PuertoSerial", &TAjustes::PuertoSerial));
  c.push_back(Ajuste("VelocidadSerial", &TAjustes::VelocidadSerial));
  c.push_back(Ajuste("DispositivoLPT", &TAjustes::DispositivoLPT));
  c.push_back(Ajuste("CUITConsumidorFinalNC", &TAjustes::CUITConsumidorFinalNC));
  c.push_back(Ajuste("PapelImpresoraPOS", &TAjustes::PapelImpresoraPOS));
  c.push_back(Ajuste("ProtocoloImpresoraAlternativa", &TAjustes::ProtocoloImpresoraAlternativa));
  c.push_back(Ajuste("PuertoSerialAlternativa", &TAjustes::PuertoSerialAlternativa));
  c.push_back(Ajuste("AnchoLineaImpresoraAlternativa", &TAjustes::AnchoLineaImpresoraAlternativa));
  // Has to be read before UsarImpresoraPOSComanda, whose rule fills this name when it is blank.
  c.push_back(Ajuste("ImpresoraPOSComanda", &TAjustes::ImpresoraPOSComanda));
  c.push_back(Ajuste("UsarImpresoraPOSComanda", &TAjustes::UsarImpresoraPOSComanda));
  c.push_back(Ajuste("ProtocoloImpresoraPOSComanda", &TAjustes::ProtocoloImpresoraPOSComanda));
  c.push_back(Ajuste("ImprimirComandaAlCerrarTicket", &TAjustes::ImprimirComandaAlCerrarTicket));
  c.push_back(Ajuste("ImprimirValePorProductoIndividual", &TAjustes::ImprimirValePorProductoIndividual));
  c.push_back(Ajuste("HacerSonidoEnLaComandera", &TAjustes::HacerSonidoEnLaComandera));
  c.push_back(Ajuste("UsarBalanza", &TAjustes::UsarBalanza));
  c.push_back(Ajuste("PuertoSerialBalanza", &TAjustes::PuertoSerialBalanza));
  c.push_back(Ajuste("ModoSerialBalanza", &TAjustes::ModoSerialBalanza, kClaveEscritaComoNumero));
  c.push_back(Ajuste("UsarCarritoWEB", &TAjustes::UsarCarritoWEB));
  c.push_back(Ajuste("HacerPedidosEnLAN", &TAjustes::HacerPedidosEnLAN));
  c.push_back(Ajuste("HacerPedidosEnLANSoloMesas", &TAjustes::HacerPedidosEnLANSoloMesas));
  c.push_back(Ajuste("NoPermitirVentasSinStock", &TAjustes::NoPermitirVentasSinStock));
  c.push_back(Ajuste("PedirMeseroAlCambiarDeMesa", &TAjustes::PedirMeseroAlCambiarDeMesa));
  c.push_back(Ajuste("PedidosEnLANManual", &TAjustes::PedidosEnLANManual));
  c.push_back(Ajuste("IPMostrova", &TAjustes::IPMostrova));
  c.push_back(Ajuste("AbrirCajonDeDinero", &TAjustes::AbrirCajonDeDinero));
  c.push_back(Ajuste("ImprimirBarCode", &TAjustes::ImprimirBarCode));
  c.push_back(Ajuste("AbrirCajonDeDineroAlternativo", &TAjustes::AbrirCajonDeDineroAlternativo));
  c.push_back(Ajuste("Encabezado1", &TAjustes::Encabezado1));
  c.push_back(Ajuste("Encabezado2", &TAjustes::Encabezado2));
  c.push_back(Ajuste("Pie", &TAjustes::Pie));
  c.push_back(Ajuste("UsarImpresoraSerialAlternativa", &TAjustes::UsarImpresoraSerialAlternativa));
  c.push_back(Ajuste("UsarPantalladeClienteSerial", &TAjustes::UsarPantalladeClienteSerial));
  c.push_back(Ajuste("PuertoSerialCD", &TAjustes::PuertoSerialCD));
  c.push_back(Ajuste("TipoFormatoCD", &TAjustes::TipoFormatoCD));
  c.push_back(Ajuste("TextoPredetCD", &TAjustes::TextoPredetCD));
  c.push_back(Ajuste("HoraBackup", &TAjustes::HoraBackup));
  c.push_back(Ajuste("LimpiarDatosViejos", &TAjustes::LimpiarDatosViejos));
  c.push_back(Ajuste("Apariencia", &TAjustes::Apariencia));
  // Color and the CodeBar settings that follow live outside TAjustes, so their defaults are set on
  // these lines and a change to one is made here. A fresh TAjustes does not carry them.
  c.push_back(Texto("Color", &Color, QStringLiteral("Purpura Real")));
  // This one is text, so "20" is a string and a leading zero in a stored value would survive; the
  // next two are integers and would lose it.
  c.push_back(Texto("CodeBarIncio", &CodeBarIncio, QStringLiteral("20")));
  c.push_back(Entero("CodeBarContiene", &CodeBarContiene, 0));
  c.push_back(Entero("CodeBarFormato", &CodeBarFormato, 1));
  c.push_back(Texto("CodeBarCodigoDeSuma", &CodeBarCodigoDeSuma, QStringLiteral("99998")));
  c.push_back(Ajuste("MostrarClientesEnPanel", &TAjustes::MostrarClientesEnPanel));
  c.push_back(Ajuste("ListaDeMesasSiempreVisible", &TAjustes::ListaDeMesasSiempreVisible));
  c.push_back(Ajuste("IPImpresora", &TAjustes::IPImpresora));
  c.push_back(Ajuste("CantidadFavoritos", &TAjustes::CantidadFavoritos));
  c.push_back(Ajuste("mpDevice_Name", &TAjustes::mpDevice_Name));
  c.push_back(Ajuste("MercadoPagoCalleNumero", &TAjustes::MercadoPagoCalleNumero));
  c.push_back(Ajuste("MercadoPagoCalle", &TAjustes::MercadoPagoCalle));
  c.push_back(Ajuste("MercadoPagoCiudad", &TAjustes::MercadoPagoCiudad));
  c.push_back(Ajuste("MercadoPagoProvincia", &TAjustes::MercadoPagoProvincia));
  c.push_back(Ajuste("MercadoPagoLatitud", &TAjustes::MercadoPagoLatitud));
  c.push_back(Ajuste("MercadoPagoLongitud", &TAjustes::MercadoPagoLongitud));
  c.push_back(Ajuste("MercadoPagoReferencia", &TAjustes::MercadoPagoReferencia));
  c.push_back(Ajuste("ImprimirCuponPago", &TAjustes::ImprimirCuponPago));
  c.push_back(Ajuste("ImprimirComprobanteDelivery", &TAjustes::ImprimirComprobanteDelivery));
  c.push_back(Ajuste("HostEnlaceWhatsApp", &TAjustes::HostEnlaceWhatsApp));
  c.push_back(Ajuste("DireccionWebDocumentoGenerico", &TAjustes::DireccionWebDocumentoGenerico));
  // Off by default, with both ends of the range at 1, so a file that lacks these keys gives a
  // range of a single number.
  c.push_back(Interruptor("RangoDeMesas", &RangoDeMesas, false));
  c.push_back(Entero("RangoDeMesasDesde", &RangoDeMesasDesde, 1));
  c.push_back(Entero("RangoDeMesasHasta", &RangoDeMesasHasta, 1));
  // The nine keys from here to WindowState are read into the settings like others, but are written
  // from the live window's bounds. Changing these members alone therefore does not change what a
  // save stores.
  c.push_back(Ajuste("NormalLeft", &TAjustes::NormalLeft));
  c.push_back(Ajuste("NormalTop", &TAjustes::NormalTop));
  c.push_back(Ajuste("NormalWidth", &TAjustes::NormalWidth));
  c.push_back(Ajuste("NormalHeight", &TAjustes::NormalHeight));
  c.push_back(Ajuste("RestoredLeft", &TAjustes::RestoredLeft));
  c.push_back(Ajuste("RestoredTop", &TAjustes::RestoredTop));
  c.push_back(Ajuste("RestoredWidth", &TAjustes::RestoredWidth));
  c.push_back(Ajuste("RestoredHeight", &TAjustes::RestoredHeight));
  c.push_back(Ajuste("WindowState", &TAjustes::WindowState));
  // The default copied from TAjustes is not used for this key, because its reading rule supplies
  // one based on the screen.
  c.push_back(Ajuste("LeftPanel", &TAjustes::LeftPanel));
  c.push_back(Ajuste("Comandera1", &TAjustes::Comandera1));
  c.push_back(Ajuste("Comandera2", &TAjustes::Comandera2));
  c.push_back(Ajuste("Comandera3", &TAjustes::Comandera3));
  c.push_back(Ajuste("Comandera4", &TAjustes::Comandera4));
  c.push_back(Ajuste("Comandera5", &TAjustes::Comandera5));
  c.push_back(Ajuste("Comandera6", &TAjustes::Comandera6));
  c.push_back(Ajuste("Comandera7", &TAjustes::Comandera7));
  c.push_back(Ajuste("Comandera8", &TAjustes::Comandera8));
  c.push_back(Ajuste("Comandera9", &TAjustes::Comandera9));
  c.push_back(Ajuste("ComanderaCopia", &TAjustes::ComanderaCopia));
  c.push_back(Ajuste("ImprimirComandasEnMostrador", &TAjustes::ImprimirComandasEnMostrador));
  c.push_back(Ajuste("ImprimirCopiaDeComandas", &TAjustes::ImprimirCopiaDeComandas));
  c.push_back(Ajuste("UsarKVS", &TAjustes::UsarKVS));
  c.push_back(Ajuste("RefrescarMesas", &TAjustes::RefrescarMesas));
  c.push_back(Ajuste("RefrescarCada", &TAjustes::RefrescarCada));
  c.push_back(Ajuste("LimiteDePesoBalanza", &TAjustes::LimiteDePesoBalanza));
  // The tokens and signatures are marked as secrets; the expiration beside each pair is not and
  // stays readable in the file.
  c.push_back(Ajuste("AFIPTOKEN", &TAjustes::AFIPTOKEN, kClaveSecreta));
  c.push_back(Ajuste("AFIPSIGN", &TAjustes::AFIPSIGN, kClaveSecreta));
  c.push_back(Ajuste("AFIPEXPIRATION", &TAjustes::AFIPEXPIRATION));
  c.push_back(Ajuste("AFIPTOKENPERSONA", &TAjustes::AFIPTOKENPERSONA, kClaveSecreta));
  c.push_back(Ajuste("AFIPSIGNPERSONA", &TAjustes::AFIPSIGNPERSONA, kClaveSecreta));
  c.push_back(Ajuste("AFIPEXPIRATIONPERSONA", &TAjustes::AFIPEXPIRATIONPERSONA));
  c.push_back(Ajuste("UsarSubtotalEnCargaRapida", &TAjustes::UsarSubtotalEnCargaRapida));
  c.push_back(Ajuste("UltimoBackup", &TAjustes::UltimoBackup));
  c.push_back(Ajuste("NombreUltimoBackup", &TAjustes::NombreUltimoBackup));
  c.push_back(Ajuste("CDMuestraLaVentaEnCurso", &TAjustes::CDMuestraLaVentaEnCurso));
  c.push_back(Ajuste("CDMuestraPromocionesEnVezDeBanner", &TAjustes::CDMuestraPromocionesEnVezDeBanner));
  c.push_back(Ajuste("PanelButtonSize", &TAjustes::PanelButtonSize));
  c.push_back(Ajuste("PanelFilasClientes", &TAjustes::PanelFilasClientes));
  c.push_back(Ajuste("PanelFilasFamilias", &TAjustes::PanelFilasFamilias));
  c.push_back(Ajuste("PanelMostrarMovCajaRubros", &TAjustes::PanelMostrarMovCajaRubros));
  // Zoom is kept outside TAjustes with its default of 100 set here, while ZoomFuentes takes its
  // default from the member.
  c.push_back(Entero("Zoom", &Zoom, 100));
  c.push_back(Ajuste("ZoomFuentes", &TAjustes::ZoomFuentes));
  c.push_back(Ajuste("UsarSonidos", &TAjustes::UsarSonidos));
  c.push_back(Ajuste("AFIPCAEA1Q", &TAjustes::AFIPCAEA1Q));
  c.push_back(Ajuste("AFIPCAEA2Q", &TAjustes::AFIPCAEA2Q));
  c.push_back(Ajuste("AFIPCAEA1QFECHA", &TAjustes::AFIPCAEA1QFECHA));
  c.push_back(Ajuste("AFIPCAEA2QFECHA", &TAjustes::AFIPCAEA2QFECHA));
  c.push_back(Ajuste("AFIPCAEA1QVIGENCIA", &TAjustes::AFIPCAEA1QVIGENCIA));
  c.push_back(Ajuste("AFIPCAEA2QVIGENCIA", &TAjustes::AFIPCAEA2QVIGENCIA));
  c.push_back(Ajuste("UsarClover", &TAjustes::UsarClover));
  c.push_back(Ajuste("CloverHost", &TAjustes::CloverHost));
  // Of the Clover keys, this token and CloverBearerToken carry the secret mark; the host, device
  // and merchant identifiers are stored as plain text.
  c.push_back(Ajuste("CloverAuthenticationToken", &TAjustes::CloverAuthenticationToken, kClaveSecreta));
  c.push_back(Ajuste("CloverMode", &TAjustes::CloverMode));
  c.push_back(Ajuste("CloverDeviceID", &TAjustes::CloverDeviceID));
  c.push_back(Ajuste("CloverBearerToken", &TAjustes::CloverBearerToken, kClaveSecreta));
  c.push_back(Ajuste("CloverMerchantId", &TAjustes::CloverMerchantId));
  c.push_back(Ajuste("CloverUseSandbox", &TAjustes::CloverUseSandbox));
  c.push_back(Ajuste("CloverIdAplicacion", &TAjustes::CloverIdAplicacion));
  c.push_back(Ajuste("CloverNumeroSerie", &TAjustes::CloverNumeroSerie));
  c.push_back(Ajuste("AbrirAutomaticamenteCD", &TAjustes::AbrirAutomaticamenteCD));
  c.push_back(Ajuste("TipoPantallaSecundaria", &TAjustes::TipoPantallaSecundaria));
  c.push_back(Ajuste("LimpiarPedidosAlIniciar", &TAjustes::LimpiarPedidosAlIniciar));
  c.push_back(Ajuste("LimpiarDatosAlIniciar", &TAjustes::LimpiarDatosAlIniciar));
  c.push_back(Ajuste("DiasPedidosALimpiar", &TAjustes::DiasPedidosALimpiar));
  c.push_back(Ajuste("DiasDatosALimpiar", &TAjustes::DiasDatosALimpiar));
  c.push_back(Ajuste("UsarCliSiTef", &TAjustes::UsarCliSiTef));
  c.push_back(Ajuste("CliSiTefServer", &TAjustes::CliSiTefServer));
  c.push_back(Ajuste("CliSiTefComercio", &TAjustes::CliSiTefComercio));
  c.push_back(Ajuste("CliSiTefTerminal", &TAjustes::CliSiTefTerminal));
  c.push_back(Ajuste("ClisiTefidMuxi", &TAjustes::ClisiTefidMuxi));
  c.push_back(Ajuste("CliSiTefInformarVentas", &TAjustes::CliSiTefInformarVentas));
  c.push_back(Ajuste("CliSiTefCodigoCampo500", &TAjustes::CliSiTefCodigoCampo500));
  c.push_back(Ajuste("ArchivoInformeCentroComercial", &TAjustes::ArchivoInformeCentroComercial));
  c.push_back(Ajuste("UsarMotivosEliminacionMostrador", &TAjustes::UsarMotivosEliminacionMostrador));
  c.push_back(Ajuste("UsarMotivosEliminacionMesas", &TAjustes::UsarMotivosEliminacionMesas));
  c.push_back(Ajuste("InformarCAEADeFondo", &TAjustes::InformarCAEADeFondo));
  c.push_back(Ajuste("ImprimirComandaAlEliminarRenglon", &TAjustes::ImprimirComandaAlEliminarRenglon));
  c.push_back(Ajuste("mpPointPlusDevice", &TAjustes::mpPointPlusDevice));
  c.push_back(Ajuste("mpPointPlusDevicePOSID", &TAjustes::mpPointPlusDevicePOSID));
  c.push_back(Ajuste("UnicobrosDevice", &TAjustes::UnicobrosDevice));
  c.push_back(Ajuste("UnicobrosDeviceCompany", &TAjustes::UnicobrosDeviceCompany));
  c.push_back(Ajuste("UsarCamara", &TAjustes::UsarCamara));
  c.push_back(Ajuste("UsarPOSBac", &TAjustes::UsarPOSBac));
  c.push_back(Texto("CamaraIP", &CamaraIP, QString()));
  // The default 0 stands for an absent port, and the value is written through EscribirNumero.
  c.push_back(Entero("CamaraPuerto", &CamaraPuerto, 0, kClaveEscritaComoNumero));
  c.push_back(Ajuste("RecibirPedidosDeTiendaNube", &TAjustes::RecibirPedidosDeTiendaNube));
  c.push_back(Ajuste("RecibirPedidosDeTiendaNubeCadaMinutos", &TAjustes::RecibirPedidosDeTiendaNubeCadaMinutos, kClaveEscritaComoNumero));
  c.push_back(Ajuste("TiendaNubeListaDePrecios", &TAjustes::TiendaNubeListaDePrecios));
  c.push_back(Interruptor("DebugMesas", &DebugMesas, false));
  c.push_back(Ajuste("MostrarBotonTeclado", &TAjustes::MostrarBotonTeclado));
  // Read apart from the other CodeBar keys, which does no harm since no rule ties them together.
  c.push_back(Entero("CodeBarDecimales", &CodeBarDecimales, 2));
  c.push_back(Ajuste("CantidadDeBackup", &TAjustes::CantidadDeBackup));
  c.push_back(Ajuste("ImprimirDivisorDeItems", &TAjustes::ImprimirDivisorDeItems));
  c.push_back(Ajuste("TokenClima", &TAjustes::TokenClima, kClaveSecreta));
  c.push_back(Ajuste("TokenClimaUltimoDescargado", &TAjustes::TokenClimaUltimoDescargado));
  c.push_back(Ajuste("Billetes", &TAjustes::Billetes));
  c.push_back(Ajuste("BilletesUltimoDescargado", &TAjustes::BilletesUltimoDescargado));
  c.push_back(Ajuste("MostrarImprimirComandas", &TAjustes::MostrarImprimirComandas));
  // Marked as read only, so a save does not write the value in memory. Together with its reading
  // rule, this means a "T" in the file turns the setting on in every run until another writer
  // changes the file.
  c.push_back(Ajuste("SincronizarTodo", &TAjustes::SincronizarTodo, kClaveSoloLectura));
  c.push_back(Ajuste("SuperPosAccessToken", &TAjustes::SuperPosAccessToken, kClaveSecreta));
  c.push_back(Ajuste("SuperPosHost", &TAjustes::SuperPosHost));
  c.push_back(Ajuste("PreguntarAlImprimir", &TAjustes::PreguntarAlImprimir));
  c.push_back(Ajuste("TransferenciasMP", &TAjustes::TransferenciasMP));
  c.push_back(Ajuste("TerminalBacPOSID", &TAjustes::TerminalBacPOSID));
  // BAC
  c.push_back(Ajuste("EjecutableEMVBac", &TAjustes::EjecutableEMVBac, kClaveInstalacion));
  c.push_back(Ajuste("UsarScannerSerial", &TAjustes::UsarScannerSerial));
  c.push_back(Ajuste("PuertoScannerSerial", &TAjustes::PuertoScannerSerial));
  c.push_back(Ajuste("NuevoMovCajaImprimir", &TAjustes::NuevoMovCajaImprimir));
  c.push_back(Ajuste("TextoPieEtiqueta", &TAjustes::TextoPieEtiqueta));
  c.push_back(Ajuste("LineaTextoBalanza", &TAjustes::LineaTextoBalanza));
  c.push_back(Ajuste("ClaveBaseBalanzaSystel", &TAjustes::ClaveBaseBalanzaSystel, kClaveSecreta));
  c.push_back(Ajuste("ImprimirCantidadYCodigoDeArticulos", &TAjustes::ImprimirCantidadYCodigoDeArticulos));
  c.push_back(Ajuste("CantidadDeVentasSinPermisos", &TAjustes::CantidadDeVentasSinPermisos));
  c.push_back(Ajuste("Cashlogy", &TAjustes::Cashlogy));
  c.push_back(Ajuste("CashlogyIP", &TAjustes::CashlogyIP));
  // Cashlogy
  c.push_back(Ajuste("CashlogyPuerto", &TAjustes::CashlogyPuerto));
  c.push_back(Ajuste("CashlogyEsperaMs", &TAjustes::CashlogyEsperaMs));
  c.push_back(Ajuste("CashlogyEsperaCobroMs", &TAjustes::CashlogyEsperaCobroMs));
  c.push_back(Ajuste("PaywayTerminalID", &TAjustes::PaywayTerminalID));
  c.push_back(Ajuste("PedirCodigoDeSupervisorAlSalir", &TAjustes::PedirCodigoDeSupervisorAlSalir));
  c.push_back(Ajuste("LimpiarOperacionesPendientesPayway", &TAjustes::LimpiarOperacionesPendientesPayway));
  c.push_back(Ajuste("MostrarBarraDeMesas", &TAjustes::MostrarBarraDeMesas));
  c.push_back(Ajuste("Papel", &TAjustes::Papel));
  c.push_back(Ajuste("ModoKVS", &TAjustes::ModoKVS));
  // The identity the other terminals of the shop present to this one's HTTP server; the code is
  // the same on every terminal and, while empty, no terminal passes with it.
  c.push_back(Ajuste("ServicioLANId", &TAjustes::ServicioLANId));
  c.push_back(Ajuste("ServicioLANCodigo", &TAjustes::ServicioLANCodigo, kClaveSecreta));
  // Addresses of outside services: installation values.
  c.push_back(Ajuste("UrlApiNube", &TAjustes::UrlApiNube, kClaveInstalacion));
  c.push_back(Ajuste("UrlModelosNube", &TAjustes::UrlModelosNube, kClaveInstalacion));
  c.push_back(Ajuste("UrlConsultaContribuyente", &TAjustes::UrlConsultaContribuyente, kClaveInstalacion));
  c.push_back(Ajuste("UrlActualizaciones", &TAjustes::UrlActualizaciones, kClaveInstalacion));
  c.push_back(Ajuste("CloverUrlSandbox", &TAjustes::CloverUrlSandbox, kClaveInstalacion));
  c.push_back(Ajuste("CloverUrlProduccion", &TAjustes::CloverUrlProduccion, kClaveInstalacion));
  c.push_back(Ajuste("CliSiTefServidorSSL1", &TAjustes::CliSiTefServidorSSL1, kClaveInstalacion));
  c.push_back(Ajuste("CliSiTefServidorSSL2", &TAjustes::CliSiTefServidorSSL2, kClaveInstalacion));
  // Without the installation mark, so it is read from the current section and saved like an
  // account's value, unlike the addresses around it.
  c.push_back(Ajuste("CUITSoftwareHouse", &TAjustes::CUITSoftwareHouse));
  c.push_back(Ajuste("ServidorHoraInternet", &TAjustes::ServidorHoraInternet, kClaveInstalacion));
  c.push_back(Ajuste("ServidorFavicon", &TAjustes::ServidorFavicon, kClaveInstalacion));
  c.push_back(Ajuste("UrlDescargaSoporteRemoto", &TAjustes::UrlDescargaSoporteRemoto, kClaveInstalacion));
  c.push_back(Ajuste("UrlDescargaNavegador", &TAjustes::UrlDescargaNavegador, kClaveInstalacion));
  c.push_back(Ajuste("ServidorCorreo", &TAjustes::ServidorCorreo, kClaveInstalacion));
  c.push_back(Ajuste("UrlCrearCuenta", &TAjustes::UrlCrearCuenta, kClaveInstalacion));
  // This address prefix is kept outside TAjustes but follows the same installation rule, which is
  // why Texto also accepts marks.
  c.push_back(Texto("PrefijoProxyImagenes", &PrefijoProxyImagenes, QString(), kClaveInstalacion));
  c.push_back(Ajuste("UrlImagenesPantallaCliente", &TAjustes::UrlImagenesPantallaCliente, kClaveInstalacion));
  // Belongs to the account section, while ArchivoCAAfip below is an installation value; a tool
  // that sets both has to write them in the matching sections.
  c.push_back(Ajuste("ArchivoCATLS", &TAjustes::ArchivoCATLS));
  // The tax authority's hosts and the CA that verifies them: installation values, so a set-up tool
  // (or the fake authority) points every account of the computer at once.
  c.push_back(Ajuste("ServidorWSAAProduccion", &TAjustes::ServidorWSAAProduccion, kClaveInstalacion));
  c.push_back(Ajuste("ServidorWSAAHomologacion", &TAjustes::ServidorWSAAHomologacion, kClaveInstalacion));
  c.push_back(Ajuste("ServidorWSFEv1Produccion", &TAjustes::ServidorWSFEv1Produccion, kClaveInstalacion));
  c.push_back(Ajuste("ServidorWSFEv1Homologacion", &TAjustes::ServidorWSFEv1Homologacion, kClaveInstalacion));
  c.push_back(Ajuste("ServidorPadronA5", &TAjustes::ServidorPadronA5, kClaveInstalacion));
  c.push_back(Ajuste("ServidorWSMTXCAProduccion", &TAjustes::ServidorWSMTXCAProduccion, kClaveInstalacion));
  c.push_back(Ajuste("ServidorWSMTXCAHomologacion", &TAjustes::ServidorWSMTXCAHomologacion, kClaveInstalacion));
  c.push_back(Ajuste("HostQRAfip", &TAjustes::HostQRAfip, kClaveInstalacion));
  c.push_back(Ajuste("ArchivoCAAfip", &TAjustes::ArchivoCAAfip, kClaveInstalacion));
  // --- Cloud order connector: installation values ---
  c.push_back(Ajuste("UrlWebSocketNube", &TAjustes::UrlWebSocketNube, kClaveInstalacion));
  c.push_back(Ajuste("IdAplicacionEscritorio", &TAjustes::IdAplicacionEscritorio, kClaveInstalacion));
  // The two AFIP waiting times are account values, although the hosts they are used with belong to
  // the installation.
  c.push_back(Ajuste("AfipTiempoConexionMs", &TAjustes::AfipTiempoConexionMs));
  c.push_back(Ajuste("AfipTiempoRespuestaMs", &TAjustes::AfipTiempoRespuestaMs));
  c.push_back(Ajuste("LeyendaProveedorFEPanama", &TAjustes::LeyendaProveedorFEPanama));
  // The Panama e-invoice provider's gateways and the tax office's lookup host: installation values.
  c.push_back(Ajuste("ServidorFEPanamaProduccion", &TAjustes::ServidorFEPanamaProduccion, kClaveInstalacion));
  c.push_back(Ajuste("ServidorFEPanamaPruebas", &TAjustes::ServidorFEPanamaPruebas, kClaveInstalacion));
  c.push_back(Ajuste("HostConsultaFEPanama", &TAjustes::HostConsultaFEPanama, kClaveInstalacion));
  // The payment providers' APIs: installation values (the loopback providers point them).
  c.push_back(Ajuste("UrlApiPayway", &TAjustes::UrlApiPayway, kClaveInstalacion));
  c.push_back(Ajuste("UrlApiYappy", &TAjustes::UrlApiYappy, kClaveInstalacion));
  c.push_back(Ajuste("UrlApiUnicobros", &TAjustes::UrlApiUnicobros, kClaveInstalacion));
  c.push_back(Ajuste("UrlApiMercadoPago", &TAjustes::UrlApiMercadoPago, kClaveInstalacion));
  c.push_back(Ajuste("UrlPointMercadoPago", &TAjustes::UrlPointMercadoPago, kClaveInstalacion));
  c.push_back(Ajuste("MercadoPagoPlatformId", &TAjustes::MercadoPagoPlatformId, kClaveInstalacion));
  c.push_back(Ajuste("VectorInicialPruebaMesa", &TAjustes::VectorInicialPruebaMesa, kClaveInstalacion));
  c.push_back(Ajuste("UrlConfiguracionEmpresa", &TAjustes::UrlConfiguracionEmpresa, kClaveInstalacion));
  // The online store's API and the integration's id the store assigned: nobody types them.
  c.push_back(Ajuste("UrlApiTiendaNube", &TAjustes::UrlApiTiendaNube, kClaveInstalacion));
  c.push_back(Ajuste("IdAplicacionTiendaNube", &TAjustes::IdAplicacionTiendaNube));
  // The Payway credentials belong to the installation too, and are secrets.
  c.push_back(Ajuste("PaywayClientId", &TAjustes::PaywayClientId, kClaveInstalacion | kClaveSecreta));
  // The marks are bits and combine: 8 | 2 gives 10, so the key follows the installation lookup and
  // is also stored in the protected form. A secret written without the second mark would reach the
  // file as plain text.
  c.push_back(Ajuste("PaywayClientSecret", &TAjustes::PaywayClientSecret, kClaveInstalacion | kClaveSecreta));
  // BIND QR: the integration's identity, of the installation like its address; the key is a secret.
  c.push_back(Ajuste("UrlApiBind", &TAjustes::UrlApiBind, kClaveInstalacion));
  c.push_back(Ajuste("BindEntidad", &TAjustes::BindEntidad, kClaveInstalacion));
  c.push_back(Ajuste("BindAplicacion", &TAjustes::BindAplicacion, kClaveInstalacion));
  c.push_back(Ajuste("BindClaveSuscripcion", &TAjustes::BindClaveSuscripcion, kClaveInstalacion | kClaveSecreta));
  // Affiliate credit: the service's address and its Authorization value, the latter a secret.
  c.push_back(Ajuste("UrlCreditoAfiliados", &TAjustes::UrlCreditoAfiliados, kClaveInstalacion));
  c.push_back(Ajuste("AutorizacionCreditoAfiliados", &TAjustes::AutorizacionCreditoAfiliados,
                     kClaveInstalacion | kClaveSecreta));
  // LAN discovery: the broadcast address and the master's port, of the installation's network.
  c.push_back(Ajuste("DireccionDescubrimientoLAN", &TAjustes::DireccionDescubrimientoLAN, kClaveInstalacion));
  c.push_back(Ajuste("PuertoDescubrimientoLAN", &TAjustes::PuertoDescubrimientoLAN, kClaveInstalacion));
  // Where this computer's LAN servers listen (the discovery answer, the HTTP server).
  c.push_back(Ajuste("DireccionServidorLAN", &TAjustes::DireccionServidorLAN, kClaveInstalacion));
  // Token keeper: the PedidosYa API's address and the login's client secret, of the installation.
  c.push_back(Ajuste("UrlApiPedidosYa", &TAjustes::UrlApiPedidosYa, kClaveInstalacion));
  c.push_back(Ajuste("ClientSecretPedidosYA", &TAjustes::ClientSecretPedidosYA, kClaveInstalacion | kClaveSecreta));
  // Runs once all the keys are in the list, because Buscar needs to find them and its references
  // would not survive a push_back that moves the entries.
  AgregarReglas(c);
  // Names earlier files used for three of these settings: still read, never written.
  Buscar(c, "ServidorHoraInternet").Alias = QStringLiteral("ServidorHoraPublico");
  // A file that holds only "ServidorFavicons" is read under that name, and the next save writes
  // "ServidorFavicon". From then on the own name is found first and the alias no longer matters.
  Buscar(c, "ServidorFavicon").Alias = QStringLiteral("ServidorFavicons");
  Buscar(c, "UrlActualizaciones").Alias = QStringLiteral("UrlDescargaActualizacion");
  return c;
}

}  // namespace

// Built on the first call and shared afterwards; C++ guarantees that one thread builds it while
// others wait. The list is constant, but its pointers lead to changeable settings, so a caller can
// still load and save through it. Defaults are those AjustesPredeterminados() held at that first
// call.
const std::vector<TClaveConfiguracion>& CatalogoClaves() {
  static const std::vector<TClaveConfiguracion> catalogo = ConstruirCatalogo();
  return catalogo;
}

// Derived from the marks, so a new secret key appears here without a second list to maintain. The
// test looks at one bit: marks of 10 give 10 & 2 = 2 and count, while an installation value with 8
// gives 0 and does not. The names come in reading order.
QStringList ClavesSecretas() {
  QStringList r;
  for (const auto& k : CatalogoClaves())
    if (k.Marcas & kClaveSecreta) r << k.Nombre;
  return r;
}
