// The main window's fiscal closings (see app/umain_fiscal.h).

#include "app/umain_fiscal.h"

#include "app/ucomandos.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "fiscal/ImpresoraFiscal.h"
#include "fiscal/ImpresoraFiscalComponent.h"
#include "fiscal/impresorafiscaltm900.h"
#include "kit/uinputquery.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "printing/ureimpresionventa.h"
#include "settings/udatosempresa.h"
#include "settings/uimpresoras.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

// The stored-sale reprint hands the fiscal document kind as its ordinal.
static_assert(int(TTiposComprobante::tcTiqueFacturaA) == 18 && int(TTiposComprobante::tcTiqueFacturaB) == 19 &&
              int(TTiposComprobante::tcTiqueFacturaC) == 23 && int(TTiposComprobante::tcTiqueFacturaM) == 30);

namespace {

const QString kHasarHttp = QStringLiteral("HASAR 2DA GEN HTTP");
const QString kEpsonHttp = QStringLiteral("EPSON 2DA GEN HTTP");

// The JSON printer's fiscal state marks a command it refused in its present state with this bit.
constexpr quint16 kBitErrorEjecucion = 0x1000;

QString Titulo() { return QCoreApplication::applicationName(); }

bool Preguntar(const QString& Texto) {
  return MensajeModal(Titulo(), Texto, TTipoMensaje::Confirmacion, TJuegoBotones::OkCancelar) == TBoton::Ok;
}

void MostrarError(const QString& Texto) { MensajeModal(Titulo(), Texto, TTipoMensaje::Error); }

// The window's serial driver, set up from the settings, when the configured printer is a serial
// fiscal one. The set-up alone also accepts plain printers and any protocol with a port left in
// the settings (a network printer that once was serial), which must not be sent fiscal commands.
TLazCF* DriverSerialFiscal() {
  TLazCF* d = DriverImpresoraFiscal();
  if (!d || !ConfigurarImpresora(*d)) return nullptr;
  return EsProtocoloFiscalSerial(ProtocoloImpresora) ? d : nullptr;
}

// The number of a Z closing typed by the operator; 0 when cancelled or not a whole number above 0.
int PedirNumeroCierreZ() {
  QString texto;
  if (!IngresarTexto(QStringLiteral("Ingrese el nro de Cierre"),
                     QStringLiteral("Ingrese el nro. de cierre Z a ser reimpreso: "), texto))
    return 0;
  bool ok = false;
  const int numero = texto.trimmed().toInt(&ok, 10);
  return ok && numero > 0 ? numero : 0;
}

// One command on the Epson over HTTP, at the configured address, on a client of its own. The
// printer not answering raises; an answer that is not success leaves HayError set. Both reach the
// operator under the command's text.
template <class F>
void EpsonHttp(const QString& Fallo, F Comando) {
  EstablecerDireccionImpresora(IPImpresora);
  TImpresoraFiscalTM900 epson;
  QString respuesta;
  try {
    Comando(epson, respuesta);
  } catch (const std::exception& e) {
    MostrarError(Fallo + MensajeDe(e));
    return;
  }
  if (epson.HayError) MostrarError(Fallo + epson.TextoError);
}

}  // namespace

bool MenuItem30Click() {
  if (TLazCF* d = DriverSerialFiscal()) {
    if (Preguntar(QStringLiteral("Seguro de emitir el Cierre Z en la impresora Fiscal?"))) {
      TCierreZ cierre;
      d->CierreZ(cierre);
    }
    return true;
  }
  if (ProtocoloImpresora == kHasarHttp) {
    EstablecerHostImpresoraFiscal(IPImpresora);
    const TJsonDocumento r = TImpresoraFiscal::CerrarJornadaFiscalZ();
    if (!EsRespuestaCerrarJornadaFiscalZ(r))
      MostrarError(
          QStringLiteral("No se pudo hacer el Cierre Z en la impresora fiscal Hasar. Posible error de conexión."));
    else if (EstadoFiscalCerrarJornadaFiscalZ(r).Bits() & kBitErrorEjecucion)
      MostrarError(QStringLiteral("No se pudo hacer el Cierre Z en la impresora fiscal Hasar."));
    return true;
  }
  if (ProtocoloImpresora == kEpsonHttp) {
    EpsonHttp(QStringLiteral("No se pudo hacer el Cierre Z en la impresora fiscal Epson: "),
              [](TImpresoraFiscalTM900& e, QString& r) { e.CierreZ(r); });
    return true;
  }
  EscribirLog(QStringLiteral("Cierre Z: no hay impresora fiscal configurada"));
  return false;
}

void actMainImprimirXExecute() {
  if (TLazCF* d = DriverSerialFiscal()) {
    if (Preguntar(QStringLiteral("Seguro de emitir el Cierre X en la impresora Fiscal?"))) d->CierreX();
  } else if (ProtocoloImpresora == kHasarHttp) {
    EstablecerHostImpresoraFiscal(IPImpresora);
    const TJsonDocumento r = TImpresoraFiscal::CerrarJornadaFiscalX();
    if (!EsRespuestaCerrarJornadaFiscalX(r) || (EstadoFiscalCerrarJornadaFiscalX(r).Bits() & kBitErrorEjecucion))
      MostrarError(QStringLiteral("No se pudo hacer el Cierre X en la impresora fiscal Hasar."));
  } else if (ProtocoloImpresora == kEpsonHttp) {
    EpsonHttp(QStringLiteral("No se pudo hacer el Cierre X en la impresora fiscal Epson: "),
              [](TImpresoraFiscalTM900& e, QString& r) { e.CierreX(r); });
  } else {
    EscribirLog(QStringLiteral("Cierre X: no hay impresora fiscal configurada"));
  }
}

void actConfigReImpirmirCierreZExecute() {
  if (ProtocoloImpresora == kEpsonHttp) {
    const int numero = PedirNumeroCierreZ();
    if (numero > 0)
      EpsonHttp(QString(), [numero](TImpresoraFiscalTM900& e, QString& r) { e.ReimprimirCierreZ(numero, r); });
    return;
  }
  // The JSON printer has no reprint of a closing.
  if (ProtocoloImpresora == kHasarHttp || iTipo != 2) return;
  TLazCF* d = DriverSerialFiscal();
  if (!d) return;
  const int numero = PedirNumeroCierreZ();
  if (numero <= 0) return;
  QString error;
  // The printer's own last field (the reprint's "T") is the driver's business.
  if (!d->Init(error) || !d->ReImprimirCierreZ(numero))
    MensajeModal(QStringLiteral("ReImprirmir Cierre Z"), QStringLiteral("No se pudo procesar el comando."),
                 TTipoMensaje::Informacion);
}

void miProbarImpresoraFiscalClick() {
  EstablecerDireccionImpresora(IPImpresora);
  TImpresoraFiscalTM900 epson;
  QString respuesta;
  try {
    epson.EnviarComando020A(respuesta);
  } catch (const std::exception& e) {
    MostrarError(MensajeDe(e));
    return;
  }
  if (epson.HayError) {
    MostrarError(epson.TextoError);
    return;
  }
  // Not an error: the answer carried a code of the table, whose text is shown.
  QString codigo = QStringLiteral("0000"), texto;
  TJsonDocumento doc;
  if (JsonParsear(respuesta.toUtf8(), doc)) codigo = JsonTexto(doc, QStringLiteral("return code"), codigo);
  if (!BuscarCodigoRetorno(codigo, texto)) (void)BuscarCodigoRetorno(QStringLiteral("0000"), texto);
  MensajeModal(Titulo(), QStringLiteral("Impresora fiscal: ") + texto, TTipoMensaje::Informacion);
}

bool CierreZFiscalDisponible() {
  return DriverSerialFiscal() || ProtocoloImpresora == kHasarHttp || ProtocoloImpresora == kEpsonHttp;
}

void InstalarCierresFiscales(TComandosPrincipales& Comandos) {
  Comandos.InstalarManejador(QStringLiteral("miCierreZ"), [] { (void)MenuItem30Click(); });
  Comandos.InstalarManejador(QStringLiteral("actMainImprimirX"), actMainImprimirXExecute);
  Comandos.InstalarManejador(QStringLiteral("actConfigReImpirmirCierreZ"), actConfigReImpirmirCierreZExecute);
  Comandos.InstalarManejador(QStringLiteral("miProbarImpresoraFiscal"), miProbarImpresoraFiscalClick);
}

void AplicarMenuFiscal(TComandosPrincipales& Comandos) {
  const bool fiscal = iTipo == 2;
  if (QMenu* menu = Comandos.Menu(QStringLiteral("miImpresoraFiscal"))) {
    menu->menuAction()->setProperty(kPropiedadSubmenuVedado, !fiscal);
    menu->menuAction()->setVisible(fiscal);
    Comandos.ActualizarSubmenu(menu);
  }
  if (QAction* prueba = Comandos.Accion(QStringLiteral("miProbarImpresoraFiscal")))
    prueba->setVisible(ProtocoloImpresora == kEpsonHttp);
}

void InstalarReimpresionFiscal2G(TGanchosReimpresion& Ganchos) {
  // Neither answer says anything the reprint acts on.
  Ganchos.CancelarFiscal2G = [](const QString& Direccion) {
    EstablecerHostImpresoraFiscal(Direccion);
    (void)TImpresoraFiscal::Cancelar();
  };
  Ganchos.CopiarComprobanteFiscal2G = [](int Tipo, qint64 Numero) {
    // A stored document without a fiscal kind (a plain tique) has no copy to ask for.
    if (Tipo <= 0 || Tipo >= CantidadValoresFiscales<TTiposComprobante>) {
      EscribirLog(QStringLiteral("ReImprimir: sin tipo fiscal para la copia (") + QString::number(Tipo) +
                  QLatin1Char(')'));
      return;
    }
    (void)TImpresoraFiscal::CopiarComprobante(TTiposComprobante(Tipo), int(Numero));
  };
}
