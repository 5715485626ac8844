/*
 * Builds a sale's ticket as a list of printer commands and sends it to the chosen printer. One
 * TTicketEnArmado carries the document's letter, number, width and job list through the sections,
 * so the order of the calls is the order on paper. Country, document letter and point-of-sale type
 * choose between the fiscal and the simple layout. The item walk fills the totals that the later
 * sections receive, so it has to come before subtotals, discounts, payments and the article count.
 */
#include "printing/ucomprobanteescpos.h"

#include "checkout/ubonificacionesmediopago.h"
#include "data/globales_clienteventa.h"
#include "data/globales_fiscal.h"
#include "platform/dataset.h"
#include "printing/ucomprobanteescpos_secciones.h"
#include "printing/udocumentos_comun.h"
#include "printing/uescpos.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

namespace {

// The receiver identification line: the identity document typed for the sale, else a final
// consumer's own document, else the customer's tax id.
QString LineaReceptor(const TArgumentosComprobanteESCPOS& A) {
  if (!A.DocumentoCliente.isEmpty()) return NombreDocumentoIdentidad() + QStringLiteral(" ") + A.DocumentoCliente;
  const QString condicion = Campo(A.Clientes, "sCondicionIVA");
  if (condicion == QStringLiteral("Consumidor Final") || condicion == QStringLiteral("Natural")) {
    // sDocumento is looked up with FindField because the column may be absent. A missing dataset
    // or column, a null and an empty value all fall through to the tax id line.
    const auto documento = A.Clientes ? A.Clientes->FindField(QStringLiteral("sDocumento")) : std::nullopt;
    if (documento && !documento->IsNull() && !documento->AsString().isEmpty())
      return NombreDocumentoIdentidad() + QStringLiteral(" ") + documento->AsString();
  }
  return NombreIdentificacionTributaria() + QStringLiteral(": ") + Campo(A.Clientes, "sCUIT");
}

// Operations 1 and 2 both take the credit note title, but the payments section leaves out the
// received amounts for 2 alone.
bool EsNotaDeCreditoPorOperacion(const TArgumentosComprobanteESCPOS& A) {
  return A.TipoOperacion == 1 || A.TipoOperacion == 2;
}

void EncabezadoFiscal(TTicketEnArmado& T, const TArgumentosComprobanteESCPOS& A, const TClienteTicket& C) {
  SeccionNombreEmpresa(T, true);
  SeccionDatosEmpresa(T, false, false);
  SeccionMonotributoReceptor(T, A.Clientes);
  SeccionFechaYNumero(T, FechaNumeroTicket(MomentoImpresion()), QStringLiteral("FECHA:  NRO.T "));
  SeccionComprobanteAsociado(T);
  SeccionTitulo(T, EsNotaDeCreditoPorOperacion(A), false);
  SeccionLineasEncabezado(T, true);
  SeccionClienteFiscal(T, C);
}

// The electronic-invoice block of the sale's document, with the cashier and the footers.
void BloqueElectronico(TTicketEnArmado& T, const TArgumentosComprobanteESCPOS& A) {
  T.X << EscPos::Centro;
  if (EsPanama()) {
    // UrlQR acts here just as a yes or no for printing the code; what gets encoded is
    // DatosQRPanama.
    SeccionFEPanama(T, {A.ProtocoloAutorizacion, FechaFEPanama(A.FechaAutorizacion, false), A.UrlConsultaPanama, A.CUFE,
                        !A.UrlQR.isEmpty(), A.DatosQRPanama});
  } else if (EsArgentina()) {
    SeccionFEArgentina(T, A.UrlQR, A.CAE, A.VencimientoCAE, A.EsCAEA);
  }
  SeccionAvisosFE(T, A.Clientes);
  SeccionCajero(T);
  T.X << EscPos::Centro;
  SeccionPies(T);
}

}  // namespace

TListaTrabajo ArmarComprobanteESCPOS(const TArgumentosComprobanteESCPOS& A) {
  if (iTipo <= 0) return {};
  TTicketEnArmado T(A.TipoComprobante, A.NumeroComprobante, A.EsCAEA);
  const TClienteTicket cliente{A.Clientes, A.NombreCliente, A.DomicilioCliente, TelefonoClienteVenta, LineaReceptor(A)};
  const bool conLeyenda = !A.LeyendaImpresion.isEmpty();
  if (AbrirCajonDeDinero) T.X << EscPos::PulsoCajon;
  if (!T.EsNoFiscal) AgregarLogo(T.X);
  T.X << ComandoCodePageImpresora();
  if (!A.CUFE.isEmpty()) SeccionEncabezadoPanama(T, EsNotaDeCreditoPorOperacion(A));
  T.X << EscPos::Izquierda << EscPos::NegritaNo;
  // Outside Argentina even a PSP or NCP document takes the fiscal header; within it, that header
  // needs iTipo 3 and another document type.
  if (T.ElectronicoAR || !EsArgentina()) {
    EncabezadoFiscal(T, A, cliente);
  } else {
    SeccionEncabezadoSimple(T);
    SeccionClienteSimple(T, cliente, true);
  }
  SeccionVendedor(T, A.Vendedores);
  SeccionExcepcionIVA(T);
  // Items.
  SeccionEncabezadoItems(T, A.LeyendaImpresion, A.CantidadLeyendaImpresion, T.AoM ? A.TotalNeto : A.Total);
  TTotalesTicket tot;
  SeccionItemsComprobante(T, *A.Renglones, conLeyenda, A.MostrarEstado, tot);
  // Totals.
  SeccionRetiroEfectivo(T, A.CashOut);
  if (T.AoM || EsPanama()) {
    SeccionSubtotalSinDescuentos(T, A.TotalNeto);
    SeccionImpuestos(T, tot, A.PercepcionIVA);
  } else {
    // These letters print no separate taxes, so the subtotal is rebuilt upwards from the final
    // total. With a total of 900, discounts of 60, promotions of 40 and no bonuses it shows 1000.
    const double bonos = ImporteBonificacionEfectivo.ADouble() + ImporteBonificacionDebito.ADouble();
    SeccionSubtotalSinDescuentos(T, tot.D + A.Total + tot.P + bonos);
  }
  SeccionDescuentoGeneral(T, tot);
  SeccionPromociones(T, tot);
  SeccionBonificaciones(T);
  SeccionAhorro(T, tot);
  SeccionTotal(T, A.Total);
  SeccionPagos(T, A, tot);
  // Closing.
  SeccionNumeroLlamada(T);
  if (T.ElectronicoAR) {
    BloqueElectronico(T, A);
  } else {
    AgregarPies(T.X);
    SeccionNoValidoComoFactura(T);
  }
  if (A.LineaFirma) SeccionFirma(T);
  SeccionCantidadArticulos(T, tot.Cantidad);
  SeccionCorte(T);
  // Logging belongs to building, not sending: a caller that builds the list twice logs the text
  // twice, and a later send failure does not undo it.
  RegistrarTextoImpreso(T.X);
  return T.X;
}

void ImprimirComprobanteESCPOS(const TArgumentosComprobanteESCPOS& A, const QString& Impresora) {
  // Leaving before the build means that choosing no printer also logs no text.
  if (Impresora == rsninguna) return;
  const TListaTrabajo lista = ArmarComprobanteESCPOS(A);
  if (EnviarTrabajo(lista, Impresora, QStringLiteral("Comprobante"), QStringLiteral("Mostrova - Documento"),
                    A.MostrarEstado) == TRutaImpresion::Local &&
      A.MostrarEstado)
    ProcesarMensajes();
}
