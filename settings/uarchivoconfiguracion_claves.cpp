// The catalogue of the keys of config.json, in reading order, and the rules the load applies to
// some of them (fix-ups of older values, printers guessed when none is set, limits).
#include "settings/uarchivoconfiguracion.h"

#include "platform/httpcliente.h"
#include "settings/udatosempresa.h"
#include "settings/uservicios.h"

#include <algorithm>

namespace {

TClaveConfiguracion Clave(const char* nombre, TVariableClave variable, TDefectoClave defecto, unsigned marcas) {
  TClaveConfiguracion c;
  c.Nombre = QString::fromLatin1(nombre);
  c.Variable = variable;
  c.Defecto = std::move(defecto);
  c.Marcas = marcas;
  return c;
}

TClaveConfiguracion Interruptor(const char* n, bool* v, bool d, unsigned m = 0) { return Clave(n, v, d, m); }
TClaveConfiguracion Texto(const char* n, QString* v, QString d, unsigned m = 0) { return Clave(n, v, std::move(d), m); }
TClaveConfiguracion Entero(const char* n, int* v, int d, unsigned m = 0) { return Clave(n, v, d, m); }
TClaveConfiguracion Decimal(const char* n, double* v, double d, unsigned m = 0) { return Clave(n, v, d, m); }
TClaveConfiguracion FechaHora(const char* n, TFechaHora* v, unsigned m = 0) { return Clave(n, v, std::monostate{}, m); }
TClaveConfiguracion Lista(const char* n, QStringList* v, unsigned m = 0) { return Clave(n, v, std::monostate{}, m); }

TClaveConfiguracion& Buscar(std::vector<TClaveConfiguracion>& c, const char* nombre) {
  const QString n = QString::fromLatin1(nombre);
  auto it = std::find_if(c.begin(), c.end(), [&](const TClaveConfiguracion& k) { return k.Nombre == n; });
  Q_ASSERT(it != c.end());
  return *it;
}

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
  const QString leido = a.LeerTexto(k.Nombre, QString());
  if (leido.isEmpty() || !setting.isEmpty()) return;
  // The remembered password stays in its protected form; the login reveals it.
  setting = protegido ? ProtegerValor(leido) : leido;
}

void AgregarReglas(std::vector<TClaveConfiguracion>& c) {
  Buscar(c, "CUIT").DespuesDeLeer = [](TArchivoConfiguracion&) { AsignarDatosEmpresa(); };

  Buscar(c, "lastuser").Leer = [](TArchivoConfiguracion& a, const TClaveConfiguracion& k) {
    LeerSiVacio(a, k, lastuser, false);
  };
  Buscar(c, "lastpass").Leer = [](TArchivoConfiguracion& a, const TClaveConfiguracion& k) {
    LeerSiVacio(a, k, lastpass, true);
  };
  // lastpass already holds the protected form (or is empty when the password is not remembered).
  Buscar(c, "lastpass").Escribir = [] { return std::optional<QString>(ProtegerValor(lastpass)); };

  Buscar(c, "ChangeLog").Escribir = [] { return std::optional<QString>(VersionPrograma); };
  Buscar(c, "fullscreen").Escribir = [] {
    const auto g = GanchosArchivoConfiguracion().TextoPantallaCompleta;
    const std::optional<QString> t = g ? g() : std::nullopt;
    return std::optional<QString>(t ? *t : BoolATF(fullscreen));
  };
  Buscar(c, "offline").Escribir = [] {
    const auto g = GanchosArchivoConfiguracion().TextoFueraDeLinea;
    const std::optional<QString> t = g ? g() : std::nullopt;
    return std::optional<QString>(t ? *t : BoolATF(offline));
  };
  Buscar(c, "sincromanual").Escribir = [] {
    const auto g = GanchosArchivoConfiguracion().TextoSincronizacionManual;
    const std::optional<QString> t = g ? g() : std::nullopt;
    return std::optional<QString>(t ? *t : BoolATF(sincromanual));
  };

  // A fresh printer list, which Impresoras then fills; Balanzas replaces its list when read.
  Buscar(c, "Impresora").DespuesDeLeer = [](TArchivoConfiguracion&) { Impresoras = QStringList(); };

  Buscar(c, "RubroGenerico").DespuesDeLeer = [](TArchivoConfiguracion&) {
    if (!EnBlanco(Impresora)) return;
    Impresora = BuscarImpresoraTickets();
    if (EnBlanco(Impresora)) return;
    UsarImpresoraPOS = true;
    TipoImpresion = 1;
    PapelImpresoraPOS = 0;
  };

  Buscar(c, "ProtocoloImpresoraPOS").DespuesDeLeer = [](TArchivoConfiguracion&) {
    for (const auto& [anterior, nuevo] : kProtocolosRenombrados)
      if (ProtocoloImpresora == QLatin1String(anterior)) {
        ProtocoloImpresora = QString::fromLatin1(nuevo);
        break;
      }
  };

  Buscar(c, "PapelImpresoraPOS").DespuesDeLeer = [](TArchivoConfiguracion&) {
    if (PapelImpresoraPOS == 0) AnchoLineaImpresora = 42;
    else if (PapelImpresoraPOS == 1) AnchoLineaImpresora = 32;
  };

  Buscar(c, "UsarImpresoraPOSComanda").DespuesDeLeer = [](TArchivoConfiguracion&) {
    if (EnBlanco(ImpresoraPOSComanda)) ImpresoraPOSComanda = BuscarImpresoraTickets();
  };

  auto geometria = [&c](const char* nombre, int (*campo)(const TGeometriaVentanaPrincipal&)) {
    Buscar(c, nombre).Escribir = [campo]() -> std::optional<QString> {
      const auto g = GanchosArchivoConfiguracion().GeometriaVentanaPrincipal;
      const std::optional<TGeometriaVentanaPrincipal> v = g ? g() : std::nullopt;
      if (!v) return std::nullopt;
      return QString::number(campo(*v));
    };
  };
  geometria("NormalLeft", [](const TGeometriaVentanaPrincipal& g) { return g.Normal.left(); });
  geometria("NormalTop", [](const TGeometriaVentanaPrincipal& g) { return g.Normal.top(); });
  geometria("NormalWidth", [](const TGeometriaVentanaPrincipal& g) { return g.Normal.width(); });
  geometria("NormalHeight", [](const TGeometriaVentanaPrincipal& g) { return g.Normal.height(); });
  geometria("RestoredLeft", [](const TGeometriaVentanaPrincipal& g) { return g.Restaurada.left(); });
  geometria("RestoredTop", [](const TGeometriaVentanaPrincipal& g) { return g.Restaurada.top(); });
  geometria("RestoredWidth", [](const TGeometriaVentanaPrincipal& g) { return g.Restaurada.width(); });
  geometria("RestoredHeight", [](const TGeometriaVentanaPrincipal& g) { return g.Restaurada.height(); });
  geometria("WindowState", [](const TGeometriaVentanaPrincipal& g) { return g.Estado; });

  Buscar(c, "LeftPanel").Leer = [](TArchivoConfiguracion& a, const TClaveConfiguracion& k) {
    LeftPanel = a.LeerEntero(k.Nombre, a.AnchoPanelIzquierdo);
  };
  Buscar(c, "LeftPanel").Escribir = [] {
    const auto g = GanchosArchivoConfiguracion().AnchoPanelIzquierdoActual;
    const std::optional<int> ancho = g ? g() : std::nullopt;
    return std::optional<QString>(QString::number(ancho ? *ancho : LeftPanel));
  };

  Buscar(c, "UltimoBackup").Leer = [](TArchivoConfiguracion& a, const TClaveConfiguracion& k) {
    const TFechaHora hace4Dias = AhoraFH().SumarDias(-4);
    if (!a.TieneClave(k.Nombre)) {
      UltimoBackup = hace4Dias;
      return;
    }
    const std::optional<TFechaHora> leida = TextoConfigAFechaHora(a.LeerTexto(k.Nombre, QString()));
    UltimoBackup = leida ? *leida : HoyFH().SumarDias(-4);
  };

  Buscar(c, "MostrarBotonTeclado").DespuesDeLeer = [](TArchivoConfiguracion&) {
    if (const auto g = GanchosArchivoConfiguracion().AsignarBotonTeclado) g(MostrarBotonTeclado);
  };

  // Once on during a run, a later load does not turn it off.
  Buscar(c, "SincronizarTodo").Leer = [](TArchivoConfiguracion& a, const TClaveConfiguracion& k) {
    if (!SincronizarTodo) SincronizarTodo = a.LeerInterruptor(k.Nombre, false);
  };

  Buscar(c, "CantidadDeVentasSinPermisos").DespuesDeLeer = [](TArchivoConfiguracion&) {
    CantidadDeVentasSinPermisos = std::clamp(CantidadDeVentasSinPermisos, 1, 10);
  };

  Buscar(c, "CashlogyIP").DespuesDeLeer = [](TArchivoConfiguracion&) {
    if (CashlogyIP.isEmpty()) CashlogyIP = QStringLiteral("127.0.0.1");
  };

  Buscar(c, "ArchivoCATLS").DespuesDeLeer = [](TArchivoConfiguracion&) {
    THttpCliente::EstablecerArchivoCA(ArchivoCATLS);
  };
}

std::vector<TClaveConfiguracion> ConstruirCatalogo() {
  std::vector<TClaveConfiguracion> c;
  c.push_back(Interruptor("PermitirCobrarTicket", &PermitirCobrarTicket, true));
  c.push_back(Interruptor("PermitirCerrarMesa", &PermitirCerrarMesa, true));
  c.push_back(Texto("RazonSocial", &RazonSocial, QString()));
  c.push_back(Texto("NombreFantasia", &NombreFantasia, QString()));
  c.push_back(Texto("CUIT", &CUIT, QString()));
  c.push_back(Entero("KeyboardWidth", &KeyboardWidth, 650, kClaveSoloLectura));
  c.push_back(Entero("KeyboardHeight", &KeyboardHeight, 250, kClaveSoloLectura));
  c.push_back(Interruptor("NoMostrarProductosEnPanel", &NoMostrarProductosEnPanel, false));
  c.push_back(Interruptor("UsarCashOutMP", &UsarCashOutMP, false));
  c.push_back(Interruptor("PermitirPagoManualMP", &PermitirPagoManualMP, false));
  c.push_back(Interruptor("OcultarBotones", &OcultarBotones, false));
  c.push_back(Texto("ChangeLog", &ChangeLog, QString()));
  c.push_back(Texto("lastuser", &lastuser, QString()));
  c.push_back(Texto("lastpass", &lastpass, QString(), kClaveSecreta));
  c.push_back(Interruptor("fullscreen", &fullscreen, false));
  c.push_back(Interruptor("offline", &offline, false));
  c.push_back(Interruptor("sincromanual", &sincromanual, false));
  c.push_back(Interruptor("PreguntarAntesDeReimprimir", &PreguntarAntesDeReimprimir, true));
  c.push_back(Interruptor("AgruparOpcionalesPorFamilia", &AgruparOpcionalesPorFamilia, false));
  c.push_back(Interruptor("PermitirSoloUnOpcionalPorFamilia", &PermitirSoloUnOpcionalPorFamilia, false));
  c.push_back(Interruptor("PanelMostrarSoloRubros", &PanelMostrarSoloRubros, false));
  c.push_back(Interruptor("ImprimirDireccionEnComanda", &ImprimirDireccionEnComanda, false));
  c.push_back(Interruptor("BuscarSoloCodigoDeBarras", &BuscarSoloCodigoDeBarras, false));
  c.push_back(Interruptor("ImprimirComandasConLetraGrande", &ImprimirComandasConLetraGrande, false));
  c.push_back(Interruptor("ImprimirPieConLetraGrande", &ImprimirPieConLetraGrande, false));
  c.push_back(Interruptor("NoPermitirCambiarElClientePredeterminado", &NoPermitirCambiarElClientePredeterminado, false));
  c.push_back(Interruptor("MostrarImagenesEnBotones", &MostrarImagenesEnBotones, false));
  c.push_back(Entero("TipoImpresion", &TipoImpresion, 0));
  c.push_back(Texto("Impresora", &Impresora, QString()));
  c.push_back(Texto("paymentIntentId", &paymentIntentId, QString()));
  c.push_back(Lista("Impresoras", &Impresoras));
  c.push_back(Lista("Balanzas", &Balanzas));
  c.push_back(Interruptor("UsarImpresoraPOS", &UsarImpresoraPOS, false));
  c.push_back(Interruptor("ImprimirTiqueDeCambio", &ImprimirTiqueDeCambio, false));
  c.push_back(Interruptor("PreguntarCantidadAImprimirTiqueDeCambio", &PreguntarCantidadAImprimirTiqueDeCambio, false));
  c.push_back(Interruptor("MostrarMensajeDeProductoNoEncontrado", &MostrarMensajeDeProductoNoEncontrado, false));
  c.push_back(Interruptor("ImprimirComprobanteCtaCte", &ImprimirComprobanteCtaCte, false));
  c.push_back(Texto("UsuarioPedidosYA", &UsuarioPedidosYA, QString()));
  c.push_back(Texto("PasswordPedidosYA", &PasswordPedidosYA, QString(), kClaveSecreta));
  c.push_back(Texto("RubroGenerico", &RubroGenerico, QString()));
  c.push_back(Entero("CantidadDeCopias", &CantidadDeCopias, 1, kClaveEscritaComoNumero));
  c.push_back(Texto("ProtocoloImpresora", &ProtocoloImpresora, QString()));
  c.push_back(Texto("ProtocoloImpresoraPOS", &ProtocoloImpresoraPOS, QStringLiteral("ESC/POS")));
  c.push_back(Texto("PuertoSerial", &PuertoSerial, QString()));
  c.push_back(Texto("VelocidadSerial", &VelocidadSerial, QStringLiteral("9600")));
  c.push_back(Entero("PapelImpresoraPOS", &PapelImpresoraPOS, 0));
  c.push_back(Texto("ProtocoloImpresoraAlternativa", &ProtocoloImpresoraAlternativa, QString()));
  c.push_back(Texto("PuertoSerialAlternativa", &PuertoSerialAlternativa, QString()));
  c.push_back(Entero("AnchoLineaImpresoraAlternativa", &AnchoLineaImpresoraAlternativa, 42));
  c.push_back(Texto("ImpresoraPOSComanda", &ImpresoraPOSComanda, QString()));
  c.push_back(Interruptor("UsarImpresoraPOSComanda", &UsarImpresoraPOSComanda, false));
  c.push_back(Texto("ProtocoloImpresoraPOSComanda", &ProtocoloImpresoraPOSComanda, QStringLiteral("ESC/POS")));
  c.push_back(Interruptor("ImprimirComandaAlCerrarTicket", &ImprimirComandaAlCerrarTicket, false));
  c.push_back(Interruptor("ImprimirValePorProductoIndividual", &ImprimirValePorProductoIndividual, false));
  c.push_back(Interruptor("HacerSonidoEnLaComandera", &HacerSonidoEnLaComandera, false));
  c.push_back(Interruptor("UsarBalanza", &UsarBalanza, false));
  c.push_back(Texto("PuertoSerialBalanza", &PuertoSerialBalanza, QString()));
  c.push_back(Entero("ModoSerialBalanza", &ModoSerialBalanza, 0, kClaveEscritaComoNumero));
  c.push_back(Interruptor("UsarCarritoWEB", &UsarCarritoWEB, false));
  c.push_back(Interruptor("HacerPedidosEnLAN", &HacerPedidosEnLAN, false));
  c.push_back(Interruptor("HacerPedidosEnLANSoloMesas", &HacerPedidosEnLANSoloMesas, false));
  c.push_back(Interruptor("NoPermitirVentasSinStock", &NoPermitirVentasSinStock, false));
  c.push_back(Interruptor("PedirMeseroAlCambiarDeMesa", &PedirMeseroAlCambiarDeMesa, false));
  c.push_back(Interruptor("PedidosEnLANManual", &PedidosEnLANManual, true));
  c.push_back(Texto("IPMostrova", &IPMostrova, QString()));
  c.push_back(Interruptor("AbrirCajonDeDinero", &AbrirCajonDeDinero, false));
  c.push_back(Entero("ImprimirBarCode", &ImprimirBarCode, 0));
  c.push_back(Interruptor("AbrirCajonDeDineroAlternativo", &AbrirCajonDeDineroAlternativo, false));
  c.push_back(Texto("Encabezado1", &Encabezado1, QString()));
  c.push_back(Texto("Encabezado2", &Encabezado2, QString()));
  c.push_back(Texto("Pie", &Pie, QString()));
  c.push_back(Interruptor("UsarImpresoraSerialAlternativa", &UsarImpresoraSerialAlternativa, false));
  c.push_back(Interruptor("UsarPantalladeClienteSerial", &UsarPantalladeClienteSerial, false));
  c.push_back(Texto("PuertoSerialCD", &PuertoSerialCD, QString()));
  c.push_back(Entero("TipoFormatoCD", &TipoFormatoCD, 0));
  c.push_back(Texto("TextoPredetCD", &TextoPredetCD, QString()));
  c.push_back(Texto("HoraBackup", &HoraBackup, QStringLiteral("02:00")));
  c.push_back(Interruptor("LimpiarDatosViejos", &LimpiarDatosViejos, false));
  c.push_back(Texto("Apariencia", &Apariencia, QStringLiteral("Claro")));
  c.push_back(Texto("Color", &Color, QStringLiteral("Purpura Real")));
  c.push_back(Texto("CodeBarIncio", &CodeBarIncio, QStringLiteral("20")));
  c.push_back(Entero("CodeBarContiene", &CodeBarContiene, 0));
  c.push_back(Entero("CodeBarFormato", &CodeBarFormato, 1));
  c.push_back(Texto("CodeBarCodigoDeSuma", &CodeBarCodigoDeSuma, QStringLiteral("99998")));
  c.push_back(Interruptor("MostrarClientesEnPanel", &MostrarClientesEnPanel, true));
  c.push_back(Interruptor("ListaDeMesasSiempreVisible", &ListaDeMesasSiempreVisible, false));
  c.push_back(Texto("IPImpresora", &IPImpresora, QStringLiteral("192.168.1.1")));
  c.push_back(Entero("CantidadFavoritos", &CantidadFavoritos, 50));
  c.push_back(Texto("mpDevice_Name", &mpDevice_Name, QString()));
  c.push_back(Interruptor("ImprimirCuponPago", &ImprimirCuponPago, false));
  c.push_back(Interruptor("ImprimirComprobanteDelivery", &ImprimirComprobanteDelivery, false));
  c.push_back(Texto("HostEnlaceWhatsApp", &HostEnlaceWhatsApp, QStringLiteral("api.whatsapp.com")));
  c.push_back(Interruptor("RangoDeMesas", &RangoDeMesas, false));
  c.push_back(Entero("RangoDeMesasDesde", &RangoDeMesasDesde, 1));
  c.push_back(Entero("RangoDeMesasHasta", &RangoDeMesasHasta, 1));
  c.push_back(Entero("NormalLeft", &NormalLeft, 0));
  c.push_back(Entero("NormalTop", &NormalTop, 0));
  c.push_back(Entero("NormalWidth", &NormalWidth, 1024));
  c.push_back(Entero("NormalHeight", &NormalHeight, 736));
  c.push_back(Entero("RestoredLeft", &RestoredLeft, 0));
  c.push_back(Entero("RestoredTop", &RestoredTop, 0));
  c.push_back(Entero("RestoredWidth", &RestoredWidth, 1024));
  c.push_back(Entero("RestoredHeight", &RestoredHeight, 736));
  c.push_back(Entero("WindowState", &WindowState, 0));
  c.push_back(Entero("LeftPanel", &LeftPanel, 630));
  c.push_back(Texto("Comandera1", &Comandera1, QString()));
  c.push_back(Texto("Comandera2", &Comandera2, QString()));
  c.push_back(Texto("Comandera3", &Comandera3, QString()));
  c.push_back(Texto("Comandera4", &Comandera4, QString()));
  c.push_back(Texto("Comandera5", &Comandera5, QString()));
  c.push_back(Texto("Comandera6", &Comandera6, QString()));
  c.push_back(Texto("Comandera7", &Comandera7, QString()));
  c.push_back(Texto("Comandera8", &Comandera8, QString()));
  c.push_back(Texto("Comandera9", &Comandera9, QString()));
  c.push_back(Texto("ComanderaCopia", &ComanderaCopia, QString()));
  c.push_back(Interruptor("ImprimirComandasEnMostrador", &ImprimirComandasEnMostrador, false));
  c.push_back(Interruptor("ImprimirCopiaDeComandas", &ImprimirCopiaDeComandas, false));
  c.push_back(Interruptor("UsarKVS", &UsarKVS, false));
  c.push_back(Interruptor("RefrescarMesas", &RefrescarMesas, true));
  c.push_back(Entero("RefrescarCada", &RefrescarCada, 0));
  c.push_back(Entero("LimiteDePesoBalanza", &LimiteDePesoBalanza, 15));
  c.push_back(Texto("AFIPTOKEN", &AFIPTOKEN, QString(), kClaveSecreta));
  c.push_back(Texto("AFIPSIGN", &AFIPSIGN, QString(), kClaveSecreta));
  c.push_back(Texto("AFIPEXPIRATION", &AFIPEXPIRATION, QString()));
  c.push_back(Texto("AFIPTOKENPERSONA", &AFIPTOKENPERSONA, QString(), kClaveSecreta));
  c.push_back(Texto("AFIPSIGNPERSONA", &AFIPSIGNPERSONA, QString(), kClaveSecreta));
  c.push_back(Texto("AFIPEXPIRATIONPERSONA", &AFIPEXPIRATIONPERSONA, QString()));
  c.push_back(Interruptor("UsarSubtotalEnCargaRapida", &UsarSubtotalEnCargaRapida, false));
  c.push_back(FechaHora("UltimoBackup", &UltimoBackup));
  c.push_back(Texto("NombreUltimoBackup", &NombreUltimoBackup, QString()));
  c.push_back(Interruptor("CDMuestraLaVentaEnCurso", &CDMuestraLaVentaEnCurso, false));
  c.push_back(Interruptor("CDMuestraPromocionesEnVezDeBanner", &CDMuestraPromocionesEnVezDeBanner, false));
  c.push_back(Decimal("PanelButtonSize", &PanelButtonSize, 1.0));
  c.push_back(Entero("PanelFilasClientes", &PanelFilasClientes, 1));
  c.push_back(Entero("PanelFilasFamilias", &PanelFilasFamilias, 1));
  c.push_back(Interruptor("PanelMostrarMovCajaRubros", &PanelMostrarMovCajaRubros, true));
  c.push_back(Entero("Zoom", &Zoom, 100));
  c.push_back(Entero("ZoomFuentes", &ZoomFuentes, 0));
  c.push_back(Interruptor("UsarSonidos", &UsarSonidos, true));
  c.push_back(Texto("AFIPCAEA1Q", &AFIPCAEA1Q, QString()));
  c.push_back(Texto("AFIPCAEA2Q", &AFIPCAEA2Q, QString()));
  c.push_back(Texto("AFIPCAEA1QFECHA", &AFIPCAEA1QFECHA, QString()));
  c.push_back(Texto("AFIPCAEA2QFECHA", &AFIPCAEA2QFECHA, QString()));
  c.push_back(Texto("AFIPCAEA1QVIGENCIA", &AFIPCAEA1QVIGENCIA, QString()));
  c.push_back(Texto("AFIPCAEA2QVIGENCIA", &AFIPCAEA2QVIGENCIA, QString()));
  c.push_back(Interruptor("UsarClover", &UsarClover, false));
  c.push_back(Texto("CloverHost", &CloverHost, QString()));
  c.push_back(Texto("CloverAuthenticationToken", &CloverAuthenticationToken, QString(), kClaveSecreta));
  c.push_back(Entero("CloverMode", &CloverMode, 0));
  c.push_back(Texto("CloverDeviceID", &CloverDeviceID, QString()));
  c.push_back(Texto("CloverBearerToken", &CloverBearerToken, QString(), kClaveSecreta));
  c.push_back(Texto("CloverMerchantId", &CloverMerchantId, QString()));
  c.push_back(Interruptor("CloverUseSandbox", &CloverUseSandbox, true));
  c.push_back(Interruptor("AbrirAutomaticamenteCD", &AbrirAutomaticamenteCD, false));
  c.push_back(Entero("TipoPantallaSecundaria", &TipoPantallaSecundaria, 0));
  c.push_back(Interruptor("LimpiarPedidosAlIniciar", &LimpiarPedidosAlIniciar, true));
  c.push_back(Interruptor("LimpiarDatosAlIniciar", &LimpiarDatosAlIniciar, false));
  c.push_back(Entero("DiasPedidosALimpiar", &DiasPedidosALimpiar, 7));
  c.push_back(Entero("DiasDatosALimpiar", &DiasDatosALimpiar, 60));
  c.push_back(Interruptor("UsarCliSiTef", &UsarCliSiTef, false));
  c.push_back(Texto("CliSiTefServer", &CliSiTefServer, QString()));
  c.push_back(Texto("CliSiTefComercio", &CliSiTefComercio, QString()));
  c.push_back(Texto("CliSiTefTerminal", &CliSiTefTerminal, QString()));
  c.push_back(Texto("ClisiTefidMuxi", &ClisiTefidMuxi, QStringLiteral("00000001")));
  c.push_back(Interruptor("CliSiTefInformarVentas", &CliSiTefInformarVentas, false));
  c.push_back(Interruptor("UsarMotivosEliminacionMostrador", &UsarMotivosEliminacionMostrador, false));
  c.push_back(Interruptor("UsarMotivosEliminacionMesas", &UsarMotivosEliminacionMesas, false));
  c.push_back(Interruptor("InformarCAEADeFondo", &InformarCAEADeFondo, false));
  c.push_back(Interruptor("ImprimirComandaAlEliminarRenglon", &ImprimirComandaAlEliminarRenglon, false));
  c.push_back(Texto("mpPointPlusDevice", &mpPointPlusDevice, QString()));
  c.push_back(Texto("mpPointPlusDevicePOSID", &mpPointPlusDevicePOSID, QString()));
  c.push_back(Texto("UnicobrosDevice", &UnicobrosDevice, QString()));
  c.push_back(Texto("UnicobrosDeviceCompany", &UnicobrosDeviceCompany, QString()));
  c.push_back(Interruptor("UsarCamara", &UsarCamara, false));
  c.push_back(Interruptor("UsarPOSBac", &UsarPOSBac, false));
  c.push_back(Texto("CamaraIP", &CamaraIP, QString()));
  c.push_back(Entero("CamaraPuerto", &CamaraPuerto, 0, kClaveEscritaComoNumero));
  c.push_back(Interruptor("RecibirPedidosDeTiendaNube", &RecibirPedidosDeTiendaNube, false));
  c.push_back(Entero("RecibirPedidosDeTiendaNubeCadaMinutos", &RecibirPedidosDeTiendaNubeCadaMinutos, 10, kClaveEscritaComoNumero));
  c.push_back(Entero("TiendaNubeListaDePrecios", &TiendaNubeListaDePrecios, 1));
  c.push_back(Interruptor("DebugMesas", &DebugMesas, false));
  c.push_back(Interruptor("MostrarBotonTeclado", &MostrarBotonTeclado, false));
  c.push_back(Entero("CodeBarDecimales", &CodeBarDecimales, 2));
  c.push_back(Entero("CantidadDeBackup", &CantidadDeBackup, 9999));
  c.push_back(Interruptor("ImprimirDivisorDeItems", &ImprimirDivisorDeItems, false));
  c.push_back(Texto("TokenClima", &TokenClima, QString(), kClaveSecreta));
  c.push_back(Texto("TokenClimaUltimoDescargado", &TokenClimaUltimoDescargado, QString()));
  c.push_back(Texto("Billetes", &Billetes, QString()));
  c.push_back(Texto("BilletesUltimoDescargado", &BilletesUltimoDescargado, QString()));
  c.push_back(Interruptor("MostrarImprimirComandas", &MostrarImprimirComandas, true));
  c.push_back(Interruptor("SincronizarTodo", &SincronizarTodo, false, kClaveSoloLectura));
  c.push_back(Texto("SuperPosAccessToken", &SuperPosAccessToken, QString(), kClaveSecreta));
  c.push_back(Texto("SuperPosHost", &SuperPosHost, QString()));
  c.push_back(Interruptor("PreguntarAlImprimir", &PreguntarAlImprimir, false));
  c.push_back(Interruptor("TransferenciasMP", &TransferenciasMP, false));
  c.push_back(Texto("TerminalBacPOSID", &TerminalBacPOSID, QString()));
  c.push_back(Interruptor("UsarScannerSerial", &UsarScannerSerial, false));
  c.push_back(Texto("PuertoScannerSerial", &PuertoScannerSerial, QString()));
  c.push_back(Interruptor("NuevoMovCajaImprimir", &NuevoMovCajaImprimir, false));
  c.push_back(Interruptor("ImprimirCantidadYCodigoDeArticulos", &ImprimirCantidadYCodigoDeArticulos, false));
  c.push_back(Entero("CantidadDeVentasSinPermisos", &CantidadDeVentasSinPermisos, 10));
  c.push_back(Interruptor("Cashlogy", &Cashlogy, false));
  c.push_back(Texto("CashlogyIP", &CashlogyIP, QStringLiteral("127.0.0.1")));
  c.push_back(Texto("PaywayTerminalID", &PaywayTerminalID, QString()));
  c.push_back(Interruptor("PedirCodigoDeSupervisorAlSalir", &PedirCodigoDeSupervisorAlSalir, false));
  c.push_back(Interruptor("LimpiarOperacionesPendientesPayway", &LimpiarOperacionesPendientesPayway, true));
  c.push_back(Interruptor("MostrarBarraDeMesas", &MostrarBarraDeMesas, true));
  c.push_back(Texto("Papel", &Papel, QStringLiteral("A4")));
  c.push_back(Texto("ModoKVS", &ModoKVS, QString()));
  // The identity the other terminals of the shop present to this one's HTTP server; the code is
  // the same on every terminal and, while empty, no terminal passes with it.
  c.push_back(Texto("ServicioLANId", &ServicioLANId, QStringLiteral("kiosqueraml")));
  c.push_back(Texto("ServicioLANCodigo", &ServicioLANCodigo, QString(), kClaveSecreta));
  // Addresses of outside services: installation values.
  c.push_back(Texto("UrlApiNube", &UrlApiNube, QString(), kClaveInstalacion));
  c.push_back(Texto("UrlModelosNube", &UrlModelosNube, QString(), kClaveInstalacion));
  c.push_back(Texto("UrlConsultaContribuyente", &UrlConsultaContribuyente, QString(), kClaveInstalacion));
  c.push_back(Texto("UrlActualizaciones", &UrlActualizaciones, QString(), kClaveInstalacion));
  c.push_back(Texto("CloverUrlSandbox", &CloverUrlSandbox, QStringLiteral("https://apisandbox.dev.clover.com/"), kClaveInstalacion));
  c.push_back(Texto("CloverUrlProduccion", &CloverUrlProduccion, QStringLiteral("https://api.clover.com/"), kClaveInstalacion));
  c.push_back(Texto("CliSiTefServidorSSL1", &CliSiTefServidorSSL1, QString(), kClaveInstalacion));
  c.push_back(Texto("CliSiTefServidorSSL2", &CliSiTefServidorSSL2, QString(), kClaveInstalacion));
  c.push_back(Texto("CUITSoftwareHouse", &CUITSoftwareHouse, QString()));
  c.push_back(Texto("ServidorHoraInternet", &ServidorHoraInternet, QStringLiteral("https://worldtimeapi.org"), kClaveInstalacion));
  c.push_back(Texto("ServidorFavicon", &ServidorFavicon, QStringLiteral("https://www.google.com"), kClaveInstalacion));
  c.push_back(Texto("ServidorCorreo", &ServidorCorreo, QString(), kClaveInstalacion));
  c.push_back(Texto("UrlCrearCuenta", &UrlCrearCuenta, QString(), kClaveInstalacion));
  c.push_back(Texto("PrefijoProxyImagenes", &PrefijoProxyImagenes, QString(), kClaveInstalacion));
  c.push_back(Texto("ServidorHoraPublico", &ServidorHoraPublico, QString(), kClaveInstalacion));
  c.push_back(Texto("ServidorFavicons", &ServidorFavicons, QString(), kClaveInstalacion));
  c.push_back(Texto("UrlDescargaActualizacion", &UrlDescargaActualizacion, QString(), kClaveInstalacion));
  c.push_back(Texto("ArchivoCATLS", &ArchivoCATLS, QString()));
  c.push_back(Texto("LeyendaProveedorFEPanama", &LeyendaProveedorFEPanama, QString()));
  AgregarReglas(c);
  return c;
}

}  // namespace

const std::vector<TClaveConfiguracion>& CatalogoClaves() {
  static const std::vector<TClaveConfiguracion> catalogo = ConstruirCatalogo();
  return catalogo;
}

QStringList ClavesSecretas() {
  QStringList r;
  for (const auto& k : CatalogoClaves())
    if (k.Marcas & kClaveSecreta) r << k.Nombre;
  return r;
}
