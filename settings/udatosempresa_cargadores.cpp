// The six loaders that copy the company, branch, point-of-sale, deposit, parameter and operator
// rows of this station into the program-wide settings.

#include "settings/udatosempresa.h"
#include "settings/uinstalar_settings.h"

#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"
#include "settings/uservicios.h"

#include <QMutexLocker>

namespace {

// Empty until InstalarGanchoCredencialesUnicobros fills it. CopiarEmpresa calls it while
// CargarDatosPOSEmpresas holds CriticalSectionDatosEmpresa, so whatever is installed runs under
// that lock and should return quickly.
std::function<void(const QString&, const QString&)> gCredencialesUnicobros;

// --- Reading a column of the current row ---------------------------------------------------------
// "Present": the local table has the column. "Set": present and not null.

bool Presente(TDataSet& t, const char* campo) { return t.FindField(QLatin1String(campo)).has_value(); }

bool Definido(TDataSet& t, const char* campo) {
  // The lookup result is tested before it is dereferenced, so a missing column gives false just as
  // a null one does.
  const auto f = t.FindField(QLatin1String(campo));
  return f && !f->IsNull();
}

// Reads through FieldByName, without looking whether the column exists. Where a column may be
// missing, callers ask Presente or Definido first and choose the default themselves.
QString Texto(TDataSet& t, const char* campo) { return t.FieldByName(QLatin1String(campo)).AsString(); }

// A switch is on only for "T".
bool Interruptor(TDataSet& t, const char* campo) { return Texto(t, campo) == QLatin1String("T"); }

// The flags of Parametros are integers (0 off, anything else on) in the tables of the cloud's
// model, and "T" / "F" texts in older databases: both are read.
bool InterruptorParametro(TDataSet& t, const char* campo) {
  // The number is tried first and the letter second: "0" gives false, "2" gives true, " T " is
  // trimmed and gives true, while "F" and an empty text are neither a number nor "T" and give
  // false. Null is off.
  const TCampo f = t.FieldByName(QLatin1String(campo));
  if (f.IsNull()) return false;
  const QString texto = f.AsString().trimmed();
  bool ok = false;
  const double n = texto.toDouble(&ok);
  if (ok) return n != 0;
  return texto == QLatin1String("T");
}

int Entero(TDataSet& t, const char* campo) { return int(t.FieldByName(QLatin1String(campo)).AsInteger()); }
double Real(TDataSet& t, const char* campo) { return t.FieldByName(QLatin1String(campo)).AsFloat(); }

// The text as an integer; the default when it is not one.
int TextoAEntero(const QString& texto, int defecto) {
  // " 120 " gives 120; an empty text or "12.5" gives the default, because toInt accepts whole
  // numbers only.
  bool ok = false;
  const int n = texto.trimmed().toInt(&ok);
  return ok ? n : defecto;
}

// Moves to the first row whose integer column holds the value; false (the position unchanged
// otherwise undefined) when none does.
bool BuscarFila(TDataSet& t, const char* campo, int valor) {
  // On success the table stays on the matching row, and callers read their columns from there.
  // After a failure the scan has run past the last row, so a caller that wants a fallback row has
  // to move to it first.
  for (t.First(); !t.Eof(); t.Next()) {
    bool ok = false;
    // Values are compared as numbers, so "007" matches 7. The ok test matters because toInt
    // returns 0 for a text it cannot read, which would otherwise match a search for 0.
    const int n = Texto(t, campo).trimmed().toInt(&ok);
    if (ok && n == valor) return true;
  }
  return false;
}

// Loads a table's live rows (with an id, not deleted) into the memory table.
void CargarTabla(const QString& tabla, TMemTable& datos) {
  CreaEstructura(tabla, datos);  // a failure here shows in the load that follows
  CargarTablaEnMemoria(tabla, datos);
}

// The activity row of a failed load, and the error line when the loader has one.
void RegistrarFallo(const QString& textoRegistro, const QString& rutina, const QString& error) {
  // Loaders that pass an empty routine name, the company and branch ones, leave just the activity
  // row. For the others the log line is written first, so it is already there if storing the
  // activity row fails.
  if (!rutina.isEmpty()) EscribirLogError(UsuarioLogin + QStringLiteral(": ") + rutina + QStringLiteral(" ERROR: ") + error);
  InsertarRegistro(7, textoRegistro + error);
}

// Runs a loader's body, catching everything: a loader never raises.
template <typename F>
void Cargar(const QString& textoRegistro, const QString& rutina, F&& cuerpo) {
  // The failure is noted in the handlers and reported after them. By then the body's locals are
  // gone, so a lock taken inside the body is already released when the log and the database are
  // written to.
  QString error;
  bool fallo = false;
  try {
    cuerpo();
  } catch (const std::exception& e) {
    fallo = true;
    error = MensajeDe(e);
  } catch (...) {
    fallo = true;
    error = QStringLiteral("Error desconocido");
  }
  if (fallo) {
    // Reporting can fail too, for instance when the database is the cause of the first failure.
    // That second exception is dropped here, so the loaders that follow still run.
    try {
      RegistrarFallo(textoRegistro, rutina, error);
    } catch (...) {
    }
  }
}

// --- Company -------------------------------------------------------------------------------------

void CopiarEmpresa(TMemTable& t) {
  // These columns go straight into the shared settings. Later steps of this function build on
  // them: the trade name falls back to sRazonSocial, and CUITPayway is formatted from sCUIT.
  sRazonSocial = Texto(t, "sRazonSocial");
  sCUIT = Texto(t, "sCUIT");
  sDominio = Texto(t, "sDominio");
  sDomicilio = Texto(t, "sDomicilio");
  sLocalidad = Texto(t, "sLocalidad");
  sProvincia = Texto(t, "sProvincia");
  sPais = Texto(t, "sPais");
  sCondicionIVA = Texto(t, "sCondicionIVA");

  // These come from the station's own initialisation, not from the company row. The idPV set here
  // is the key by which the point-of-sale, deposit and parameter loaders look for their row.
  idPV = PuntoDeVentaInicializado();
  idPVCAEA = ObtenerPVCAEA();
  idSucursal = SucursalInicializada();
  sPuntosDeVenta = PuntosDeVentaInicializados();
  // Stops the copy for a station without a point of sale or branch. The address and tax columns
  // above have already changed; the settings below keep what they held, and Cargar records the
  // message.
  if (idPV == -1 || idSucursal == -1) throw Excepcion(QStringLiteral("No esta inicializado el punto de venta"));

  // Starting values of the branch and point-of-sale loaders.
  iTipo = 1;
  // Each load of the company row puts these back to their starting values, so the branch and
  // point-of-sale loaders have to run after it to bring in the real ones.
  sWeatherCode = QStringLiteral("ARCS0025");
  rLatitud = 0;
  rLongitud = 0;

  idEmpresa = Texto(t, "id");
  // Two decimals and "$" hold unless the row has its own: further down, a null column leaves them
  // alone, and so does a currency symbol made of blanks.
  iCantidadDecimales = 2;
  sSimboloMoneda = QStringLiteral("$");
  iCantidadMeseros = 0;

  // The default depends on the column existing, not on its content: a table without it gets
  // 99999999, while a column that exists is read even when null.
  rMontoMaximoTicket = Presente(t, "rMontoMaximoTicket") ? Real(t, "rMontoMaximoTicket") : 99999999;
  rMontoMaximoTicketConsumidorFinal =
      Presente(t, "rMontoMaximoTicketConsumidorFinal") ? Real(t, "rMontoMaximoTicketConsumidorFinal") : 99999999;
  // Unlike the other switches of this row, this one is on when the column is missing.
  bNoRepetirCodigos = Presente(t, "bNoRepetirCodigos") ? Interruptor(t, "bNoRepetirCodigos") : true;
  bPedirNumerosTarjeta = Presente(t, "bPedirNumerosTarjeta") && Interruptor(t, "bPedirNumerosTarjeta");
  sLogoWeb = Presente(t, "sLogoWeb") ? Texto(t, "sLogoWeb") : QString();
  try {
    if (Definido(t, "iCantidadMeseros")) iCantidadMeseros = Entero(t, "iCantidadMeseros");
  } catch (const std::exception&) {
    // A count that is not a number leaves no waiters configured.
  }
  if (Presente(t, "sLogo")) {
    // Its own query, so that the whole data URL is kept.
    ObtenerValorTablaDesdeFS(QStringLiteral("sLogo"), QStringLiteral("Empresas"), QString(), sLogo);
  } else {
    sLogo.clear();
  }
  sEncabezado1 = Presente(t, "sEncabezado1") ? Texto(t, "sEncabezado1") : QString();
  sEncabezado2 = Presente(t, "sEncabezado2") ? Texto(t, "sEncabezado2") : QString();
  sPie = Presente(t, "sPie") ? Texto(t, "sPie") : QString();
  sPie2 = Presente(t, "sPie2") ? Texto(t, "sPie2") : QString();
  sPie3 = Presente(t, "sPie3") ? Texto(t, "sPie3") : QString();
  iCantidadListasDePrecios = Presente(t, "iCantidadListasDePrecios") ? Entero(t, "iCantidadListasDePrecios") : 1;
  // Definido is used here instead of Presente, so a null count gives 0 without being converted.
  iCantidadDeMesas = Definido(t, "iCantidadDeMesas") ? Entero(t, "iCantidadDeMesas") : 0;
  bUsarDelivery = Definido(t, "bUsarDelivery") && Interruptor(t, "bUsarDelivery");
  bUsarFidelizacion = Definido(t, "bUsarFidelizacion") && Interruptor(t, "bUsarFidelizacion");
  if (Definido(t, "sSimboloMoneda") && !Texto(t, "sSimboloMoneda").trimmed().isEmpty())
    sSimboloMoneda = Texto(t, "sSimboloMoneda");
  if (Definido(t, "iCantidadDecimales")) iCantidadDecimales = Entero(t, "iCantidadDecimales");

  // The token and user id are emptied first, so a row without them does not keep an earlier pair.
  // The client id and secret are read just when the row gives no token; with a token, or with null
  // columns, they keep the values they had.
  mpAccess_token.clear();
  mpUser_id.clear();
  if (Definido(t, "mpAccess_token")) mpAccess_token = Texto(t, "mpAccess_token");
  if (Definido(t, "mpUser_id")) mpUser_id = Texto(t, "mpUser_id");
  if (mpAccess_token.isEmpty()) {
    if (Definido(t, "mpClient_id")) mpClient_id = Texto(t, "mpClient_id");
    if (Definido(t, "mpClient_secret")) mpClient_secret = Texto(t, "mpClient_secret");
  }

  // Filled only while empty. The branch loader may have put the branch's own date here, and
  // reloading the company row must not overwrite it. EstablecerValoresLogin empties it, so a new
  // login starts again from the company's date.
  if (sInicioDeActividades.isEmpty())
    sInicioDeActividades = Definido(t, "sInicioDeActividades") ? Texto(t, "sInicioDeActividades") : QString();
  sIngresosBrutos = Definido(t, "sIngresosBrutos") ? Texto(t, "sIngresosBrutos") : QString();
  // Without the column the earlier value stays, which after a login is the 1 set by
  // EstablecerValoresLogin.
  if (Presente(t, "iMesesStock")) iMesesStock = Entero(t, "iMesesStock");

  QString fantasia;
  // A trade name that cannot be read counts as blank, and a blank one is replaced by the legal
  // name. A name that has text is kept as stored, without trimming.
  try {
    fantasia = Texto(t, "sNombreFantasia");
  } catch (const std::exception&) {
    fantasia.clear();
  }
  sNombreFantasia = fantasia.trimmed().isEmpty() ? sRazonSocial : fantasia;

  bEmitirTipoM = Presente(t, "bEmitirTipoM") && Interruptor(t, "bEmitirTipoM");
  bActualizarPrecioDesdeElCosto = Presente(t, "bActualizarPrecioDesdeElCosto") && Interruptor(t, "bActualizarPrecioDesdeElCosto");
  bCodigoDeBarrasObligatorio = Presente(t, "bCodigoDeBarrasObligatorio") && Interruptor(t, "bCodigoDeBarrasObligatorio");
  bUtilizarRG4520 = Presente(t, "bUtilizarRG4520") && Interruptor(t, "bUtilizarRG4520");
  bUsarPrecioNeto = Presente(t, "bUsarPrecioNeto") && Interruptor(t, "bUsarPrecioNeto");
  rPoliticaDeRedondeoCompras = Presente(t, "rPoliticaDeRedondeoCompras") ? Real(t, "rPoliticaDeRedondeoCompras") : 0.1;
  iTemaOrder = Presente(t, "iTemaOrder") ? Entero(t, "iTemaOrder") : 1;
  iListaDePreciosOrder = Presente(t, "iListaDePreciosOrder") ? Entero(t, "iListaDePreciosOrder") : 1;

  struct {
    QString* destino;
    const char* campo;
  } const textos[] = {{&sTiendaNubeAccessToken, "sTiendaNubeAccessToken"},
                      {&sTiendaNubeUserId, "sTiendaNubeUserId"},
                      {&sShopifyToken, "sShopifyToken"},
                      {&sShopifyTienda, "sShopifyTienda"},
                      {&sQRBindComercio, "sQRBindComercio"}};
  // Each text is emptied before it is read, so a missing or null column ends up empty instead of
  // keeping the credentials of an earlier load.
  for (const auto& x : textos) {
    x.destino->clear();
    if (Definido(t, x.campo)) *x.destino = Texto(t, x.campo);
  }
  bVentaTarjetaEnBlanco = Definido(t, "bVentaTarjetaEnBlanco") && Interruptor(t, "bVentaTarjetaEnBlanco");
  sUnicobrosApiKey.clear();
  sUnicobrosAccessToken.clear();
  if (Definido(t, "sUnicobrosApiKey")) sUnicobrosApiKey = Texto(t, "sUnicobrosApiKey");
  if (Definido(t, "sUnicobrosAccessToken")) sUnicobrosAccessToken = Texto(t, "sUnicobrosAccessToken");
  // Called after both values are settled, so the receiver gets a matching pair. It is also called
  // with two empty texts when the row has none, which lets it drop the ones it held.
  if (gCredencialesUnicobros) gCredencialesUnicobros(sUnicobrosApiKey, sUnicobrosAccessToken);
  UsarCUITGenerico = Presente(t, "bUsarCUITGenerico") && Interruptor(t, "bUsarCUITGenerico");
  UsarWSMTXCA = Presente(t, "busarvosca") && Interruptor(t, "busarvosca");

  // The row's own names stay apart; the station's entries may replace the document values.
  sRazonSocialEmpresa = sRazonSocial;
  sNombreFantasiaEmpresa = sNombreFantasia;
  sCUITEmpresa = sCUIT;
  // Formatted before AsignarDatosEmpresa, which may put the station's entry into sCUIT, so this
  // value follows the company row: 20123456789 gives 20-12345678-9.
  CUITPayway = FormatearCUIT(sCUIT);
  // Has to come last, because it compares the station's entries with the company row's values that
  // the lines above have just set apart.
  AsignarDatosEmpresa();
}

// --- Branch --------------------------------------------------------------------------------------

void CopiarSucursal(TMemTable& t) {
  sDescripcionSucursal = Texto(t, "sDescripcion");
  bUsarDeliveryWeb = Interruptor(t, "bUsarDeliveryWeb");
  bUsarPickupWeb = Interruptor(t, "bUsarPickupWeb");
  if (Presente(t, "sDomicilio")) sDomicilio = Texto(t, "sDomicilio");
  if (Presente(t, "sLocalidad")) sLocalidad = Texto(t, "sLocalidad");
  if (Presente(t, "sProvincia")) sProvincia = Texto(t, "sProvincia");
  rLatitud = Presente(t, "rLatitud") ? Real(t, "rLatitud") : 0;
  rLongitud = Presente(t, "rLongitud") ? Real(t, "rLongitud") : 0;
  // An empty branch country leaves the company's in place. The value matters beyond printing:
  // CopiarPuntoDeVenta reads sPais to decide whether to load the Panama account.
  if (Presente(t, "sPais") && !Texto(t, "sPais").isEmpty()) sPais = Texto(t, "sPais");
  if (Presente(t, "sTelefonoSucursal")) sTelefonoSucursal = Texto(t, "sTelefonoSucursal");
  bNoVerProductosConPrecioCero = false;
  if (Presente(t, "bNoVerProductosConPrecioCero")) bNoVerProductosConPrecioCero = Interruptor(t, "bNoVerProductosConPrecioCero");
  // There are three outcomes: 0 when the column is missing, the row's number when it can be read,
  // and 1 when reading it raises an error.
  iListaDePreciosPredeterminada = 0;
  if (Presente(t, "iListaDePreciosPredeterminada")) {
    try {
      iListaDePreciosPredeterminada = Entero(t, "iListaDePreciosPredeterminada");
    } catch (const std::exception&) {
      iListaDePreciosPredeterminada = 1;
    }
  }
  sQRBindSucursal.clear();
  if (Definido(t, "sQRBindSucursal")) sQRBindSucursal = Texto(t, "sQRBindSucursal");
  // A branch date that is not blank replaces the company's. Since the company loader fills this
  // setting only while it is empty, the branch's date also survives a later reload of the company
  // row.
  if (Presente(t, "sInicioDeActividades") && !Texto(t, "sInicioDeActividades").trimmed().isEmpty())
    sInicioDeActividades = Texto(t, "sInicioDeActividades");
  // The three Yappy values are not emptied first: a table without these columns leaves the earlier
  // ones.
  if (Presente(t, "sYappyApiKey")) sYappyApiKey = Texto(t, "sYappyApiKey");
  if (Presente(t, "sYappySecretKey")) sYappySecretKey = Texto(t, "sYappySecretKey");
  if (Presente(t, "sYappyGroupId")) sYappyGroupId = Texto(t, "sYappyGroupId");
  bClienteSobrescribePreciosDeSucursal = false;
  if (Presente(t, "bClienteSobrescribePreciosDeSucursal"))
    bClienteSobrescribePreciosDeSucursal = Interruptor(t, "bClienteSobrescribePreciosDeSucursal");

  // Done after the branch had its chance to replace the country, so it covers both sources: "ar",
  // "Arg" and "Argentina" all become "ARGENTINA".
  if (sPais.left(2).toUpper() == QLatin1String("AR")) sPais = QStringLiteral("ARGENTINA");
}

// --- Point of sale -------------------------------------------------------------------------------

// The e-invoice provider account of a Panama point of sale. Any failure leaves the values already
// taken and is not passed on: the point of sale works without electronic invoices.
void LeerCuentaFEPanama() {
  try {
    // The account text is fetched by its own query instead of from the loaded row. The filter uses
    // idPV as CopiarPuntoDeVenta left it, so the row has to be settled before this is called.
    QString cuenta;
    ObtenerValorTablaDesdeFS(QStringLiteral("sAfipKey"), QStringLiteral("PuntosVenta"),
                             QStringLiteral("idPV=") + QuotedStr(QString::number(idPV)), cuenta);
    TJsonDocumento doc;
    QString error;
    if (!JsonParsear(TextoCuentaFEPanamaAJson(cuenta).toUtf8(), doc, &error)) throw Excepcion(error);
    // An array or a bare value is valid JSON too, but has no members to look up, so it is refused
    // here with a clearer message.
    if (!doc.IsObject()) throw Excepcion(QStringLiteral("La cuenta de factura electrónica no es un objeto"));
    struct {
      QString* destino;
      const char* clave;
    } const textos[] = {{&DatosFEPanama.apiKey, "apiKey"},
                        {&DatosFEPanama.subscriptionKey, "subscriptionKey"},
                        {&DatosFEPanama.rucEmisor, "rucEmisor"},
                        {&DatosFEPanama.dvRucEmisor, "dvRucEmisor"},
                        {&DatosFEPanama.sucursalEmision, "sucursalEmision"},
                        {&DatosFEPanama.codigoUbicacion, "codigoUbicacion"},
                        {&DatosFEPanama.coordEm, "coordEm"},
                        {&DatosFEPanama.corregimiento, "corregimiento"},
                        {&DatosFEPanama.distrito, "distrito"},
                        {&DatosFEPanama.provincia, "provincia"},
                        {&DatosFEPanama.companyCode, "companyCode"},
                        {&DatosFEPanama.companyId, "companyId"}};
    // Keys are taken in the order of the table, and the first missing one ends the reading. With
    // coordEm missing, the six fields before it are new, while coordEm, the fields after it and
    // tipoRUC keep what they held.
    for (const auto& x : textos) {
      const TJsonValor* v = JsonMiembro(doc, x.clave);
      if (!v) throw Excepcion(QStringLiteral("Falta ") + QLatin1String(x.clave));
      *x.destino = JsonValorComoTexto(*v);
    }
    const TJsonValor* tipo = JsonMiembro(doc, "tipoRUC");
    if (!tipo) throw Excepcion(QStringLiteral("Falta tipoRUC"));
    bool ok = false;
    // Values are quoted when the account text is turned into JSON, so the number arrives as text
    // and is parsed here. The field changes only after the parse has succeeded.
    const int n = JsonValorComoTexto(*tipo).trimmed().toInt(&ok);
    if (!ok) throw Excepcion(QStringLiteral("tipoRUC no es un número"));
    DatosFEPanama.tipoRUC = n;
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("CargarDatosPOSPuntosVenta: cuenta de factura electrónica de Panamá: ") + MensajeDe(e));
  }
}

void CopiarPuntoDeVenta(TMemTable& t) {
  // With rows 1, 2 and 3 and idPV 3, the third row is used. If no row matches, a single row is
  // taken as this station's, whatever its number; with several rows there is no way to choose, and
  // the load fails.
  if (!BuscarFila(t, "idPV", idPV)) {
    if (t.RecordCount() > 1) {
      EscribirLogError(UsuarioLogin + QStringLiteral(": CargarDatosPOSPuntosVenta"));
      throw Excepcion(QStringLiteral("No se puede identificar PV inicializado"));
    }
    // The failed search left the table past its last row, so it must go back before reading. The
    // row's number then becomes idPV, and the deposit and parameter loaders search with it.
    t.First();
    idPV = Entero(t, "idPV");
  }
  sDescripcionPV = Texto(t, "sDescripcion");
  iTipo = Entero(t, "iTipo");
  sWeatherCode = Texto(t, "sWeatherCode");
  // These three are switched off first, so a missing column means off. bFEEnProduccion and
  // rTopeDescuento below have no such reset: without their columns they keep their earlier values,
  // true and 100 after a login.
  bUsarPantallaAlCliente = false;
  bUsarVerificadorDePrecios = false;
  bUsarVentaYPreventaRemota = false;
  if (Presente(t, "bFEEnProduccion")) bFEEnProduccion = Interruptor(t, "bFEEnProduccion");
  safipvto = Definido(t, "safipvto") ? Texto(t, "safipvto") : QString();
  if (Presente(t, "rTopeDescuento")) rTopeDescuento = Real(t, "rTopeDescuento");
  // The row's branch replaces the one CopiarEmpresa took from the station's initialisation.
  if (Presente(t, "idSucursal")) idSucursal = Entero(t, "idSucursal");
  if (Presente(t, "bUsarPantallaAlCliente")) bUsarPantallaAlCliente = Interruptor(t, "bUsarPantallaAlCliente");
  if (Presente(t, "bUsarVerificadorDePrecios")) bUsarVerificadorDePrecios = Interruptor(t, "bUsarVerificadorDePrecios");
  if (Presente(t, "bUsarVentaYPreventaRemota")) bUsarVentaYPreventaRemota = Interruptor(t, "bUsarVentaYPreventaRemota");
  sQRBindCodigoCaja.clear();
  if (Definido(t, "sQRBindCodigoCaja")) sQRBindCodigoCaja = Texto(t, "sQRBindCodigoCaja");
  if (Presente(t, "sYappyDeviceId")) sYappyDeviceId = Texto(t, "sYappyDeviceId");

  // Kept at the end because it needs idPV and iTipo from the lines above and sPais from the
  // company and branch loaders. Other countries and other kinds of point of sale leave
  // DatosFEPanama untouched.
  if (sPais.trimmed().toLower() == QLatin1String("panama") && iTipo == 3) LeerCuentaFEPanama();
}

// --- Parameters ----------------------------------------------------------------------------------

void CopiarParametros(TMemTable& t) {
  // When no row belongs to this point of sale, the first one serves for it. This is more lenient
  // than CopiarPuntoDeVenta, which fails if it has several rows and none matches.
  if (!BuscarFila(t, "idPV", idPV)) t.First();
  bPuedeEditarPrecioUnitario = InterruptorParametro(t, "bPuedeEditarPrecioUnitario");
  // A table without this column allows editing the quantity, the same as the starting value set at
  // login.
  bPuedeEditarCantidad = Presente(t, "bPuedeEditarCantidad") ? InterruptorParametro(t, "bPuedeEditarCantidad") : true;
  bAgruparProductosIdenticos = InterruptorParametro(t, "bAgruparProductosIdenticos");
  idClienteGenerico = Entero(t, "idClienteGenerico");
  // The version decides whether the interval column is read at all. Version 1, or a text that is
  // not a number, gives 300 seconds; version 2 with "120" gives 120, and version 2 with an empty
  // text gives 300 again.
  VersionParametros = TextoAEntero(Texto(t, "sVersion"), 0);
  iSegundosEntreSincro = 300;
  if (VersionParametros >= 2) iSegundosEntreSincro = TextoAEntero(Texto(t, "iSegundosEntreSincro"), 300);
  // A missing column leaves the date null, meaning no calculation is known. A column that exists
  // but is null gives the 1980 date instead, so the two cases stay distinguishable.
  fUltimoCalculodeStock = TFechaHora();
  if (Presente(t, "fUltimoCalculodeStock")) {
    const QString texto = Definido(t, "fUltimoCalculodeStock") ? Texto(t, "fUltimoCalculodeStock")
                                                               : QStringLiteral("1980-01-01T00:00:00.000Z");
    fUltimoCalculodeStock = ISOAFecha(texto);
  }
  if (Presente(t, "bForzarLoginAlCerrarCaja")) {
    // The reset sits inside the test: a null value switches the setting off, while a missing
    // column leaves it as it was.
    bForzarLoginAlCerrarCaja = false;
    if (Definido(t, "bForzarLoginAlCerrarCaja")) bForzarLoginAlCerrarCaja = Interruptor(t, "bForzarLoginAlCerrarCaja");
  }
}

}  // namespace

void InstalarGanchoCredencialesUnicobros(std::function<void(const QString&, const QString&)> gancho) {
  // Replaces whatever was installed before and does not call the new function. If the company row
  // is already loaded, the receiver gets its credentials at the next load.
  gCredencialesUnicobros = std::move(gancho);
}

void CargarDatosPOSEmpresas() {
  Cargar(QStringLiteral("Error al cargar Datos de la empresa: "), QString(), [] {
    // Taken before the table is read, so the lock covers the query as well as the copy. Leaving
    // the body releases it, whether through the early return, the end or an exception.
    QMutexLocker bloqueo(&CriticalSectionDatosEmpresa);
    TMemTable datos;
    CargarTabla(QStringLiteral("Empresas"), datos);
    if (datos.IsEmpty()) return;
    datos.First();
    CopiarEmpresa(datos);
  });
  // The web logo comes after the lock is released, also when there was no company row.
  try {
    // This runs outside Cargar and therefore needs its own handler. A logo that cannot be
    // downloaded costs a log line and no activity row, and the login goes on.
    DescargarImagenACache();
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Error al descargar el logo de la empresa: ") + MensajeDe(e));
  }
}

// Lays the branch's address, country and start date over the values the company loader has just
// written, so it has to follow CargarDatosPOSEmpresas.
void CargarDatosPOSSucursales() {
  Cargar(QStringLiteral("Error al cargar Datos de la sucursal: "), QString(), [] {
    TMemTable datos;
    CargarTabla(QStringLiteral("Sucursales"), datos);
    if (datos.IsEmpty()) return;
    datos.First();
    CopiarSucursal(datos);
  });
}

void CargarDatosPOSPuntosVenta() {
  Cargar(QStringLiteral("Error al cargar Datos del punto de venta: "), QStringLiteral("CargarDatosPOSPuntosVenta"), [] {
    QMutexLocker bloqueo(&CriticalSectionDatosEmpresa);
    TMemTable datos;
    CargarTabla(QStringLiteral("PuntosVenta"), datos);
    if (datos.IsEmpty()) return;
    // The table is not moved to its first row here, because CopiarPuntoDeVenta searches for the
    // row itself.
    CopiarPuntoDeVenta(datos);
  });
}

void CargarDatosPOSDepositoXPtoVta() {
  Cargar(QStringLiteral("Error al cargar Datos de depositos por punto de venta: "),
         QStringLiteral("CargarDatosPOSDepositoXPtoVta"), [] {
           TMemTable datos;
           CargarTabla(QStringLiteral("DepositoXPtoVta"), datos);
           if (datos.IsEmpty()) return;
           // When the table has rows but none for this point of sale, deposit 1 is used. An empty
           // table has already returned above and leaves idDeposito unchanged. The search relies
           // on the idPV that the point-of-sale loader settled.
           idDeposito = 1;
           if (BuscarFila(datos, "idPV", idPV)) idDeposito = Entero(datos, "idDeposito");
         });
}

void CargarDatosPOSParametros() {
  Cargar(QStringLiteral("Error al cargar Datos del punto de venta: "), QStringLiteral("CargarDatosPOSParametros"), [] {
    TMemTable datos;
    CargarTabla(QStringLiteral("Parametros"), datos);
    if (datos.IsEmpty()) return;
    CopiarParametros(datos);
  });
}

void CargarDatosPOSOperadores() {
  Cargar(QStringLiteral("Error al cargar Datos del Operador: "), QStringLiteral("CargarDatosPOSOperadores"), [] {
    TMemTable datos;
    CargarTabla(QStringLiteral("Operadores"), datos);
    if (datos.IsEmpty()) return;
    // The login name is compared without its realm, and the comparison is exact, letter case
    // included. If no operator matches, sEMail keeps its earlier value.
    const QString operador = ObtenerUsuarioSinRealm(UsuarioLogin);
    for (datos.First(); !datos.Eof(); datos.Next()) {
      if (Texto(datos, "sOperador") == operador) {
        sEMail = Texto(datos, "sEMail");
        return;
      }
    }
  });
}

void DeclararGanchosDatosEmpresa() {
  // The state is read when the check is called, not when it is declared, so a hook installed after
  // this declaration still counts.
  DeclararGancho(QStringLiteral("GanchoCredencialesUnicobros"), TNecesidadGancho::Requerido,
                 [] { return static_cast<bool>(gCredencialesUnicobros); });
}
