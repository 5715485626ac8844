#pragma once
// What the settings window (settings/ui/uConfig.h) decides and copies, without a window: the
// record of what its controls show, the copy table of its save with the checks that end the save
// early, the weighed-product format rule, the Point Plus rule, and the lists the window offers.
//
// The save changes the program-wide settings in memory and the Configuracion row only; the
// window writes the settings file after a save that completed.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

// --- What the controls show ------------------------------------------------------------------

// Keyed by the control's name. A control missing from a map reads as unchecked, empty, -1 or 0.
struct TValoresConfig {
  QHash<QString, bool> Marcas;     // check boxes and radio buttons: checked
  QHash<QString, QString> Textos;  // edits and lists: the shown text
  QHash<QString, int> Indices;     // lists: the selected index, -1 when none
  QHash<QString, double> Valores;  // spin edits and the track bar

  // The window's state.
  QString ImpresoraElegida;
  QStringList ImpresorasComanda = QStringList(9);  // slots 1 to 9 at 0 to 8
  QString ImpresoraComandaCopiaElegida;
  QStringList ItemsPointPlus;   // the entries of cbMPPointPlusDevice
  QStringList PosIdsPointPlus;  // of the last terminal load, parallel to the entries

  bool Marca(const QString& Control) const { return Marcas.value(Control, false); }
  QString Texto(const QString& Control) const { return Textos.value(Control); }
  int Indice(const QString& Control) const { return Indices.value(Control, -1); }
  double Valor(const QString& Control) const { return Valores.value(Control, 0.0); }
};

// --- The copy table ----------------------------------------------------------------------------

// How a row reads its control: its check, its text, its index, its value rounded to a whole
// number, or its value as it is.
enum class TLecturaControl { Marca, Texto, Indice, Valor, ValorDecimal };

// One row: a plain copy of a control into a setting, or a row with its own conversion (Especial,
// Control then only names the control it reads, for the window's loading).
struct TFilaCopiaConfig {
  QString Control;
  TLecturaControl Lectura = TLecturaControl::Marca;
  std::variant<std::monostate, bool*, int*, double*, QString*> Ajuste;
  std::function<void(const TValoresConfig&)> Especial;
};

// Every row in the order of the copy. The plain rows are also what the window's show handler
// loads into the controls (a check, a text selected or typed, an index, a value).
const std::vector<TFilaCopiaConfig>& TablaCopiaConfig();

// --- The save --------------------------------------------------------------------------------

enum class TResultadoGrabarConfig {
  FinTemprano,  // a check failed (range, point of sale, ports): nothing copied, no refresh
  Error,        // the trap caught an error: its message shown, the window stays open, refresh
  Ok,           // every row copied: the window closes with OK, refresh
};

// The save: the checks, then the copy table in its order, with the
// Configuracion update and the Point Plus rule at their places, inside one error trap. Every
// message goes through the modal seam.
TResultadoGrabarConfig GrabarConfiguracion(const TValoresConfig& Valores);
// The LAN code the save accepts: empty (no pair) or exactly four digits.
bool CodigoLANValido(const QString& Codigo);

// The weighed-product format rule: the start and sum codes saved for a format.
struct TCodigosPesables {
  QString Inicio;
  QString Suma;
};
TCodigosPesables CodigosPesablesParaFormato(int Formato, const QString& Inicio, const QString& Suma);

// The number of the checked format button (1 to 6), nullopt when none is checked.
std::optional<int> FormatoElegido(const TValoresConfig& Valores);

// A text read as a whole number, as the copy reads its edits: Defecto when it does not read as
// one (blanks around it are allowed).
int TextoAEnteroODefecto(const QString& Texto, int Defecto);

// ModoKVS from the index of cbKVS (nullopt: unchanged), and the index that shows a value (-1:
// leave the list as it is).
std::optional<QString> ModoKVSDesdeIndice(int Indice);
int IndiceDesdeModoKVS(const QString& Modo);

// --- Lists the window offers -------------------------------------------------------------------

inline const QString kNinguna = QStringLiteral("<Ninguna>");

struct TProtocolosSerie {
  QStringList Protocolos;          // cbTipoProtocoloSerial
  bool VelocidadVisible = false;   // "Vel:" and cbVelocidadSerial
  bool ImpresoraPOSVisible = true; // UsarImpresoraPOS and cbProtocoloImpresoraPOS
};
// By the point of sale's kind (PuntosVenta.iTipo): 0 "<Ninguna>" only; 1 the four plain
// protocols; 2 the eight fiscal ones; any other "<Ninguna>" only.
TProtocolosSerie ProtocolosPorTipoPuntoVenta(int Tipo);
// cbTipoProtocoloSerial2.
QStringList ProtocolosImpresoraAlternativa();
// The two protocols of a printer reached by its address instead of a port.
bool EsProtocoloPorIP(const QString& Protocolo);

// One entry of the three printer lists: image 0 a system printer, 1 a network printer, -1 none.
struct TEntradaImpresora {
  QString Nombre;
  int Imagen = -1;
};
// The system printers, then the network list, then "<Ninguna>".
QList<TEntradaImpresora> EntradasImpresoras(const QStringList& Sistema, const QStringList& Red);

// The entry of a Clover device: the product name, else the name, else the model, then " (",
// the serial and ")".
QString TextoDispositivoClover(const QString& ProductName, const QString& Name, const QString& Model,
                               const QString& Serial);

// The prompt of the typed confirmation of the data clean-up.
QString PreguntaConfirmoLimpieza();
// True when the answer, trimmed and upper-cased, is "CONFIRMO".
bool EsRespuestaConfirmo(const std::optional<QString>& Respuesta);

// The title the settings window's plain messages carry (the application's title).
inline const QString kTituloAplicacion = QStringLiteral("Mostrova");
