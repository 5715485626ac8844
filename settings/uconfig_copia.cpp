// The copy table of the settings window's save, in the order of the copy.

#include "settings/uconfig_logica.h"

#include "data/globales_balanza.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_utilidades.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <cmath>

// The two rows with effects beyond a setting live with the save (uconfig_logica.cpp).
void GrabarPuntoDeVentaConfig();
// Declared by hand, not through a header: if the parameters of its definition change, this line
// must change with it or the program no longer links.
void AplicarReglaPointPlus(const TValoresConfig& Valores);

namespace {

using L = TLecturaControl;

// M, T, I, V and D build plain rows: the control's name, how to read it and the address of the
// global that receives the value. The pointer type in each signature makes the compiler reject a
// setting of the wrong type, such as a QString given to M. The last field stays empty because a
// plain row needs no function of its own.
TFilaCopiaConfig M(const char* Control, bool* Ajuste) { return {QString::fromLatin1(Control), L::Marca, Ajuste, {}}; }
TFilaCopiaConfig T(const char* Control, QString* Ajuste) { return {QString::fromLatin1(Control), L::Texto, Ajuste, {}}; }
TFilaCopiaConfig I(const char* Control, int* Ajuste) { return {QString::fromLatin1(Control), L::Indice, Ajuste, {}}; }
TFilaCopiaConfig V(const char* Control, int* Ajuste) { return {QString::fromLatin1(Control), L::Valor, Ajuste, {}}; }
// The one builder for a double. An int setting cannot be passed here, nor a double one to V, so
// changing the type of a setting means changing its builder too.
TFilaCopiaConfig D(const char* Control, double* Ajuste) {
  return {QString::fromLatin1(Control), L::ValorDecimal, Ajuste, {}};
}
// For rows that need more than a plain copy: a fallback, a trim, several controls or several
// settings. The row holds no address (std::monostate), so the function must store the result
// itself. It also names the controls it reads, so renaming a control means changing the string
// inside the function as well as the one in the row. Rows with an empty name take their value from
// elsewhere than a single control.
TFilaCopiaConfig E(const char* Control, std::function<void(const TValoresConfig&)> Especial) {
  return {QString::fromLatin1(Control), L::Marca, std::monostate{}, std::move(Especial)};
}

// The order of the rows is part of the result, since some settings are written by more than one
// row and the later one wins. CodeBarIncio and CodeBarCodigoDeSuma are first copied from their
// edits and then replaced by the rbFormato1 row when a format is chosen; with that row placed
// first, the raw texts would overwrite the codes of the format. Add a row that depends on another
// setting after the row that stores it.
std::vector<TFilaCopiaConfig> ConstruirTabla() {
  return {
      E("edtCodigoDeSuma", [](const TValoresConfig& v) { CodeBarCodigoDeSuma = v.Texto(QStringLiteral("edtCodigoDeSuma")); }),
      E("rbImpresionManual",
        [](const TValoresConfig& v) {
          // Starts from 0, so manual printing needs no test of its own: it is what remains when
          // neither of the other two buttons is marked. If both were marked, the serial one would
          // win with 2.
          TipoImpresion = 0;
          if (v.Marca(QStringLiteral("rbImpresionNormal"))) TipoImpresion = 1;
          if (v.Marca(QStringLiteral("rbImpresionSerial"))) TipoImpresion = 2;
        }),
      M("PreguntarAlImprimir", &PreguntarAlImprimir),
      E("edtInicioCodigo", [](const TValoresConfig& v) { CodeBarIncio = v.Texto(QStringLiteral("edtInicioCodigo")); }),
      E("rbImporte",
        [](const TValoresConfig& v) {
          // With neither button marked CodeBarContiene keeps its earlier value, unlike
          // TipoImpresion above, which falls back to 0.
          if (v.Marca(QStringLiteral("rbImporte"))) CodeBarContiene = 0;
          else if (v.Marca(QStringLiteral("rbCantidad"))) CodeBarContiene = 1;
        }),
      E("rbFormato1",
        [](const TValoresConfig& v) {
          // Without a chosen format the row stops here, and the two codes stay as typed, as the
          // earlier rows stored them.
          const auto formato = FormatoElegido(v);
          if (!formato) return;
          CodeBarFormato = *formato;
          // The codes are worked out from the texts in the window, not from the globals, so the
          // result does not depend on what the earlier rows left there.
          const TCodigosPesables c = CodigosPesablesParaFormato(*formato, v.Texto(QStringLiteral("edtInicioCodigo")),
                                                               v.Texto(QStringLiteral("edtCodigoDeSuma")));
          CodeBarIncio = c.Inicio;
          CodeBarCodigoDeSuma = c.Suma;
        }),
      E("cbPuntosVenta", [](const TValoresConfig& v) { idPV = TextoAEnteroODefecto(v.Texto(QStringLiteral("cbPuntosVenta")), idPV); }),
      E("", [](const TValoresConfig&) { idPVCAEA = ObtenerPVCAEA(); }),
      E("", [](const TValoresConfig& v) { Impresora = v.ImpresoraElegida; }),
      V("SpinEditCopias", &CantidadDeCopias),
      T("cbTipoProtocoloSerial", &ProtocoloImpresora),
      T("cbVelocidadSerial", &VelocidadSerial),
      T("cbPuertoSerial", &PuertoSerial),
      E("cbPapelImpresoraPOS",
        [](const TValoresConfig& v) {
          // The paper choice also sets the line width: index 0 gives 42 and index 1 gives 32. With
          // another index, including the -1 of a list with nothing selected, the index is stored
          // but AnchoLineaImpresora keeps its previous value.
          PapelImpresoraPOS = v.Indice(QStringLiteral("cbPapelImpresoraPOS"));
          if (PapelImpresoraPOS == 0) AnchoLineaImpresora = 42;
          else if (PapelImpresoraPOS == 1) AnchoLineaImpresora = 32;
        }),
      E("", [](const TValoresConfig& v) { ImpresoraPOSComanda = v.ImpresorasComanda.value(0); }),
      E("", [](const TValoresConfig& v) { ComanderaCopia = v.ImpresoraComandaCopiaElegida; }),
      M("chkImprimirCopiaComandasEn", &ImprimirCopiaDeComandas),
      T("cbProtocoloImpresoraPOSComanda", &ProtocoloImpresoraPOSComanda),
      M("UsarImpresoraComandas", &UsarImpresoraPOSComanda),
      M("ImprimirComandaAlCerrarTicket", &ImprimirComandaAlCerrarTicket),
      M("chkImprimirValePorProductoIndividual", &ImprimirValePorProductoIndividual),
      M("chkHacerSonidoEnLaComandera", &HacerSonidoEnLaComandera),
      T("cbPuertoSerial2", &PuertoSerialAlternativa),
      T("cbTipoProtocoloSerial2", &ProtocoloImpresoraAlternativa),
      E("SpinEditAnchoAlternativo",
        [](const TValoresConfig& v) {
          // The width is typed as text, so it goes through a conversion with 30 as the fallback
          // instead of a plain V row.
          AnchoLineaImpresoraAlternativa = TextoAEnteroODefecto(v.Texto(QStringLiteral("SpinEditAnchoAlternativo")), 30);
        }),
      M("UsarImpresoraPOS", &UsarImpresoraPOS),
      T("cbProtocoloImpresoraPOS", &ProtocoloImpresoraPOS),
      M("UsarImpresoraSerialAlternativa", &UsarImpresoraSerialAlternativa),
      M("UsarBalanza", &UsarBalanza),
      M("UsarCarritoWEB", &UsarCarritoWEB),
      T("cbPuertoSerialBalanza", &PuertoSerialBalanza),
      I("cbModoSerialBalanza", &ModoSerialBalanza),
      M("UsarScannerSerial", &UsarScannerSerial),
      T("cbPuertoScannerSerial", &PuertoScannerSerial),
      I("cbBarCode", &ImprimirBarCode),
      M("AbrirCajonDeDinero", &AbrirCajonDeDinero),
      M("AbrirCajonDeDineroAlternativo", &AbrirCajonDeDineroAlternativo),
      T("edtEncabezado1", &Encabezado1),
      T("edtEncabezado2", &Encabezado2),
      T("edtPie", &Pie),
      M("UsarPantallaDelClienteSerial", &UsarPantalladeClienteSerial),
      E("cbPuertoSerialCD",
        [](const TValoresConfig& v) {
          PuertoSerialCD = v.Texto(QStringLiteral("cbPuertoSerialCD"));
          // Tied to no control: each run of this row puts the format back to 0, whatever it was
          // before.
          TipoFormatoCD = 0;
        }),
      T("edtTextoCD", &TextoPredetCD),
      E("HoraBackup", [](const TValoresConfig& v) { HoraBackup = v.Texto(QStringLiteral("HoraBackup")); }),
      M("chkLimpiarDatos", &LimpiarDatosViejos),
      T("cbApariencia", &Apariencia),
      E("cbColor", [](const TValoresConfig& v) { Color = v.Texto(QStringLiteral("cbColor")); }),
      M("chkListaDeMesasSiempreVisible", &ListaDeMesasSiempreVisible),
      V("sedCantidadFavoritos", &CantidadFavoritos),
      T("EditIPImpresora", &IPImpresora),
      T("edtMPDevice_Name", &mpDevice_Name),
      M("chkImprimirCuponMP", &ImprimirCuponPago),
      M("chkImprimirComprobanteDelivery", &ImprimirComprobanteDelivery),
      M("chkRangoDeMesas", &RangoDeMesas),
      V("seRangoDesde", &RangoDeMesasDesde),
      V("seRangoHasta", &RangoDeMesasHasta),
      E("",
        [](const TValoresConfig& v) {
          // The list position decides the printer: entry 0 goes to Comandera1 and entry 8 to
          // Comandera9. Entry 0 is also the one an earlier row stores in ImpresoraPOSComanda, so
          // those two settings end up equal after a save.
          QString* comanderas[9] = {&Comandera1, &Comandera2, &Comandera3, &Comandera4, &Comandera5,
                                    &Comandera6, &Comandera7, &Comandera8, &Comandera9};
          // value(i) gives an empty name past the end of the list, where at(i) would not be
          // allowed. With three printers listed, Comandera4 to Comandera9 are therefore cleared
          // and do not keep old names.
          for (int i = 0; i < 9; ++i) *comanderas[i] = v.ImpresorasComanda.value(i);
        }),
      M("UsarKVS", &UsarKVS),
      M("chkBuscarSoloCodigoDeBarras", &BuscarSoloCodigoDeBarras),
      M("chkImprimirComandasEnMostrador", &ImprimirComandasEnMostrador),
      M("CDMuestraLaVentaEnCurso", &CDMuestraLaVentaEnCurso),
      M("CDMuestraPromocionesEnVezDeBanner", &CDMuestraPromocionesEnVezDeBanner),
      M("AbrirAutomaticamenteCD", &AbrirAutomaticamenteCD),
      V("seLimiteDePesoBalanza", &LimiteDePesoBalanza),
      M("chkUsarSubtotalEnCargaRapida", &UsarSubtotalEnCargaRapida),
      D("sedButtonSize", &PanelButtonSize),
      V("sedFilasClientes", &PanelFilasClientes),
      V("sedFilasFamilias", &PanelFilasFamilias),
      M("chkPanelMostrarMovCajaRubros", &PanelMostrarMovCajaRubros),
      V("edtZoom", &Zoom),
      M("chkUsarSonidos", &UsarSonidos),
      M("chkImprimirComandasConLetraGrande", &ImprimirComandasConLetraGrande),
      M("chkImprimirPieConLetraGrande", &ImprimirPieConLetraGrande),
      M("chkNoPermitirCambiarElClientePredeterminado", &NoPermitirCambiarElClientePredeterminado),
      M("chkUsarClover", &UsarClover),
      T("edtCloverHost", &CloverHost),
      I("cboCloverMode", &CloverMode),
      T("edtCloverBearerToken", &CloverBearerToken),
      T("edtCloverMerchantId", &CloverMerchantId),
      M("chkCloverSandbox", &CloverUseSandbox),
      M("chkPedidosEnLan", &HacerPedidosEnLAN),
      M("chkSoloMesas", &HacerPedidosEnLANSoloMesas),
      M("chkPedidosEnLANManual", &PedidosEnLANManual),
      T("edtPedidosEnLAN", &IPMostrova),
      T("edtServicioLANId", &ServicioLANId),
      T("edtServicioLANCodigo", &ServicioLANCodigo),
      M("chkImprimirTiqueDeCambio", &ImprimirTiqueDeCambio),
      M("chkPreguntarCantidadAImprimirTiqueDeCambio", &PreguntarCantidadAImprimirTiqueDeCambio),
      M("chkMostrarMensajeDeProductoNoEncontrado", &MostrarMensajeDeProductoNoEncontrado),
      M("chkImprimirComprobanteCtaCte", &ImprimirComprobanteCtaCte),
      T("edtUsuarioPedidosYA", &UsuarioPedidosYA),
      T("edtPasswordPedidosYA", &PasswordPedidosYA),
      M("chkLimpiarPedidosAlIniciar", &LimpiarPedidosAlIniciar),
      M("chkLimpiarDatosAlIniciar", &LimpiarDatosAlIniciar),
      V("seDiasPedidosALimpiar", &DiasPedidosALimpiar),
      V("seDiasDatosALimpiar", &DiasDatosALimpiar),
      M("chkUsarCliSiTef", &UsarCliSiTef),
      T("edtCliSefServer", &CliSiTefServer),
      T("edtCliSefComercio", &CliSiTefComercio),
      T("edtCliSefTerminal", &CliSiTefTerminal),
      T("edtCliSefidMuxi", &ClisiTefidMuxi),
      M("chkClisiTefkInformarVentas", &CliSiTefInformarVentas),
      M("chkUsarMotivosEliminacionMesas", &UsarMotivosEliminacionMesas),
      M("chkUsarMotivosEliminacionMostrador", &UsarMotivosEliminacionMostrador),
      M("chkPanelMostrarSoloRubros", &PanelMostrarSoloRubros),
      M("chkImprimirDireccionEnComanda", &ImprimirDireccionEnComanda),
      M("chkOcultarBotones", &OcultarBotones),
      V("tbZoomFuentes", &ZoomFuentes),
      M("chkPreguntarAntesDeReimprimir", &PreguntarAntesDeReimprimir),
      M("chkPedirMeseroAlCambiarDeMesa", &PedirMeseroAlCambiarDeMesa),
      M("chkInformarCAEADeFondo", &InformarCAEADeFondo),
      E("", [](const TValoresConfig&) { GrabarPuntoDeVentaConfig(); }),
      M("chkNoPermitirVentasSinStock", &NoPermitirVentasSinStock),
      M("chkImprimirComandaAlEliminarRenglon", &ImprimirComandaAlEliminarRenglon),
      M("TransferenciasMP", &TransferenciasMP),
      T("edtTerminalPOSID", &TerminalBacPOSID),
      T("cbUnicobrosDevice", &UnicobrosDevice),
      T("cbUnicobrosDeviceCompany", &UnicobrosDeviceCompany),
      M("chkMostrarBarraDeMesas", &MostrarBarraDeMesas),
      I("cbTipoPantallaSecundaria", &TipoPantallaSecundaria),
      E("cbMPPointPlusDevice", [](const TValoresConfig& v) { AplicarReglaPointPlus(v); }),
      M("UsarCamara", &UsarCamara),
      M("UsarPOSBac", &UsarPOSBac),
      T("edtCamaraIP", &CamaraIP),
      E("edtCamaraPuerto",
        [](const TValoresConfig& v) { CamaraPuerto = TextoAEnteroODefecto(v.Texto(QStringLiteral("edtCamaraPuerto")), 0); }),
      M("chkRecibirPedidosDeTiendaNube1", &RecibirPedidosDeTiendaNube),
      E("edtTiendaNubeMinutos",
        [](const TValoresConfig& v) {
          // Same pattern as the other typed numbers, with 10 as the fallback. The number is not
          // checked against a range here, so code that uses it cannot count on one.
          RecibirPedidosDeTiendaNubeCadaMinutos = TextoAEnteroODefecto(v.Texto(QStringLiteral("edtTiendaNubeMinutos")), 10);
        }),
      E("cbListaDePreciosTiendaNube",
        [](const TValoresConfig& v) { TiendaNubeListaDePrecios = v.Indice(QStringLiteral("cbListaDePreciosTiendaNube")) + 1; }),
      M("chkDebugMesas", &DebugMesas),
      E("chkMostrarBotonTeclado",
        [](const TValoresConfig& v) {
          // The setting is stored before the hook runs, so a hook that reads the global sees the
          // new value. The hook is optional: when none is installed the setting is still saved,
          // but nothing else is told of the change.
          MostrarBotonTeclado = v.Marca(QStringLiteral("chkMostrarBotonTeclado"));
          if (const auto asignar = GanchosArchivoConfiguracion().AsignarBotonTeclado) asignar(MostrarBotonTeclado);
        }),
      I("cbCodeBarDecimales", &CodeBarDecimales),
      E("edtMantenerBackups",
        [](const TValoresConfig& v) { CantidadDeBackup = TextoAEnteroODefecto(v.Texto(QStringLiteral("edtMantenerBackups")), 9999); }),
      M("ImprimirDivisorDeItems", &ImprimirDivisorDeItems),
      M("chkMostrarImprimirComandas", &MostrarImprimirComandas),
      T("edtSuperPosAccessToken", &SuperPosAccessToken),
      T("edtSuperPosHost", &SuperPosHost),
      M("UsarCashOutMP", &UsarCashOutMP),
      M("PermitirPagoManualMP", &PermitirPagoManualMP),
      M("chkNoMostrarProductosEnPanel", &NoMostrarProductosEnPanel),
      M("chkPanelMostrarImagenesEnBotones", &MostrarImagenesEnBotones),
      M("chkAgruparOpcionalesPorFamilia", &AgruparOpcionalesPorFamilia),
      M("chkPermitirSoloUnOpcionalPorFamilia", &PermitirSoloUnOpcionalPorFamilia),
      M("permitirCerrarMesa", &PermitirCerrarMesa),
      M("permitirCobrarTicket", &PermitirCobrarTicket),
      M("chkNuevoMovCajaImprimir", &NuevoMovCajaImprimir),
      M("chkImprimirCantidadYCodigoDeArticulos", &ImprimirCantidadYCodigoDeArticulos),
      V("sedCantidadVentas", &CantidadDeVentasSinPermisos),
      M("Cashlogy", &Cashlogy),
      T("edtCashlogyIP", &CashlogyIP),
      E("edtPaywayTerminalID",
        [](const TValoresConfig& v) { PaywayTerminalID = v.Texto(QStringLiteral("edtPaywayTerminalID")).trimmed(); }),
      M("chkPedirCodigoDeSupervisorAlSalir", &PedirCodigoDeSupervisorAlSalir),
      M("chkLimpiarOperacionesPendientesPayway", &LimpiarOperacionesPendientesPayway),
      T("cbPapeles", &Papel),
      E("cbKVS",
        [](const TValoresConfig& v) {
          // An index that stands for no mode leaves ModoKVS as it was, so a list with nothing
          // selected does not overwrite it.
          if (const auto modo = ModoKVSDesdeIndice(v.Indice(QStringLiteral("cbKVS")))) ModoKVS = *modo;
        }),
  };
}

}  // namespace

const std::vector<TFilaCopiaConfig>& TablaCopiaConfig() {
  // Built on the first call and shared by later ones. This is sound because the rows hold
  // addresses and functions, not values: a setting changed after the table was built needs no
  // rebuild. The settings must stay globals, since a row pointing to something shorter-lived would
  // be left dangling.
  static const std::vector<TFilaCopiaConfig> tabla = ConstruirTabla();
  return tabla;
}
