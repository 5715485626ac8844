// The program-wide company, branch and point-of-sale values, the document names and the tax-id
// text.

#include "settings/udatosempresa.h"

#include "data/globales.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

// This name and sNombreFantasia are results of AsignarDatosEmpresa. The Empresa variants below are
// its inputs, so changing those has no effect here until it runs again.
QString sRazonSocial;
QString sNombreFantasia;
QString sRazonSocialEmpresa;
QString sNombreFantasiaEmpresa;
QString sCUITEmpresa;

QString sDominio;
QString sDomicilio;
QString sLocalidad;
QString sProvincia;
int idPVCAEA = 0;
int iTipo = 1;
QString sWeatherCode = QStringLiteral("ARCS0025");
double rLatitud = 0;
double rLongitud = 0;
int iCantidadMeseros = 0;
double rMontoMaximoTicket = 99999999;
double rMontoMaximoTicketConsumidorFinal = 99999999;
bool bNoRepetirCodigos = true;
bool bPedirNumerosTarjeta = false;
QString sLogoWeb;
QString sLogo;
QString sEncabezado1;
QString sEncabezado2;
QString sPie;
QString sPie2;
QString sPie3;
int iCantidadListasDePrecios = 1;
bool bUsarDelivery = false;
bool bUsarFidelizacion = false;
// The four mp values are written under CriticalSectionDatosEmpresa, and only on the main thread. A
// worker should take them through CopiaCredencialesMercadoPago instead of reading them directly.
QString mpAccess_token;
QString mpUser_id;
QString mpClient_id;
QString mpClient_secret;
QString sInicioDeActividades;
QString sIngresosBrutos;
int iMesesStock = 1;
bool bEmitirTipoM = false;
bool bActualizarPrecioDesdeElCosto = false;
bool bCodigoDeBarrasObligatorio = false;
bool bUtilizarRG4520 = false;
double rPoliticaDeRedondeoCompras = 0.1;
int iTemaOrder = 1;
int iListaDePreciosOrder = 1;
QString sTiendaNubeAccessToken;
QString sTiendaNubeUserId;
QString sShopifyToken;
QString sShopifyTienda;
QString sQRBindComercio;
bool bVentaTarjetaEnBlanco = false;
QString sUnicobrosApiKey;
QString sUnicobrosAccessToken;
bool UsarCUITGenerico = false;
bool UsarWSMTXCA = false;
QString CUITPayway;

QString sDescripcionSucursal;
bool bUsarDeliveryWeb = false;
bool bUsarPickupWeb = false;
QString sTelefonoSucursal;
QString sQRBindSucursal;
QString sYappyApiKey;
QString sYappySecretKey;
QString sYappyGroupId;
bool bClienteSobrescribePreciosDeSucursal = false;

QString sDescripcionPV;
bool bUsarPantallaAlCliente = false;
bool bUsarVerificadorDePrecios = false;
bool bUsarVentaYPreventaRemota = false;
bool bFEEnProduccion = true;
QString safipvto;
// Zero means no limit, as TieneTopeDescuento reads it, so the starting value of 100 counts as a
// limit.
double rTopeDescuento = 100;
QString sQRBindCodigoCaja;
QString sYappyDeviceId;
TDatosFEPanama DatosFEPanama;

bool bPuedeEditarPrecioUnitario = false;
bool bPuedeEditarCantidad = true;
bool bAgruparProductosIdenticos = true;
// Compared with sCodCliente in IdClienteGenerico, not with the id column, in spite of its name.
int idClienteGenerico = 1;
int iSegundosEntreSincro = 600;
TFechaHora fUltimoCalculodeStock;
bool bForzarLoginAlCerrarCaja = false;

QString sEMail;

namespace {

// The entered value when it says something the company row does not; the row's otherwise.
QString ValorDocumento(const QString& local, const QString& sincronizado) {
  // Case and outer blanks do not count as a difference: "Kiosco Sur" against "KIOSCO SUR" returns
  // the row's spelling. Otherwise the entered text is returned trimmed.
  const QString entrado = local.trimmed();
  if (!entrado.isEmpty() && entrado.toUpper() != sincronizado.trimmed().toUpper()) return entrado;
  return sincronizado;
}

}  // namespace

// Copies all four under one lock, so a token is not paired with the user id of another assignment.
TCredencialesMercadoPago CopiaCredencialesMercadoPago() {
  QMutexLocker bloqueo(&CriticalSectionDatosEmpresa);
  return {mpAccess_token, mpUser_id, mpClient_id, mpClient_secret};
}

void AsignarTokenMercadoPago(const QString& AccessToken, const QString& UserId) {
  // The main thread reads these values without the lock; a worker that wrote them would race
  // with it, so a call off the main thread changes nothing and says so.
  const QCoreApplication* app = QCoreApplication::instance();
  // Without an application object there is no main thread to compare with, and the assignment goes
  // ahead.
  if (app && QThread::currentThread() != app->thread()) {
    EscribirLog(QStringLiteral("Mercado Pago: el token se guarda solo desde el hilo principal"));
    return;
  }
  // The main thread still locks to write, since a worker may be copying the credentials at that
  // moment.
  QMutexLocker bloqueo(&CriticalSectionDatosEmpresa);
  mpAccess_token = AccessToken;
  mpUser_id = UserId;
}

// Call it again after either the entered or the company values change. It leaves its sources
// untouched, so repeating it is harmless.
void AsignarDatosEmpresa() {
  sRazonSocial = ValorDocumento(RazonSocial, sRazonSocialEmpresa);
  sNombreFantasia = ValorDocumento(NombreFantasia, sNombreFantasiaEmpresa);
  sCUIT = ValorDocumento(CUIT, sCUITEmpresa);
}

// Cuts by position: "20123456789" becomes "20-12345678-9". The length is not checked: characters
// past the eleventh are dropped, and an empty text gives "--".
QString FormatearCUIT(const QString& Texto) {
  const QString s = QuitarGuionesYEspacios(Texto);
  return s.mid(0, 2) + QLatin1Char('-') + s.mid(2, 8) + QLatin1Char('-') + s.mid(10, 1);
}

bool TieneTopeDescuento() { return rTopeDescuento != 0; }

// Quotes every key and value by plain replacement: {a:1,b:2} becomes {"a":"1","b":"2"}, so numbers
// end up as strings.
QString TextoCuentaFEPanamaAJson(const QString& Texto) {
  QString s = Texto;
  s.replace(QLatin1String(","), QLatin1String("\",\""));
  s.replace(QLatin1String(":"), QLatin1String("\":\""));
  s.replace(QLatin1String("}"), QLatin1String("\"}"));
  s.replace(QLatin1String("{"), QLatin1String("{\""));
  // A comma before a sign belongs to the value, so its quotes are taken out again: {a:9,-79} ends
  // as {"a":"9,-79"}. This has to follow the comma replacement, whose output it searches for.
  s.replace(QLatin1String("\",\"-"), QLatin1String(",-"));
  s.replace(QLatin1String("\",\"+"), QLatin1String(",+"));
  return s;
}

QString IdClienteGenerico() {
  QString id;
  ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("Clientes"),
                           QStringLiteral("sCodCliente = ") + QuotedStr(QString::number(idClienteGenerico)), id);
  // When no customer has the generic code, the first active, undeleted one by code stands in. The
  // result stays empty if there is none, so callers must allow for that.
  if (id.isEmpty())
    ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("Clientes"),
                             QStringLiteral("bActivo='T' and DeletedOn is null order by sCodCliente limit 1"), id);
  return id;
}
