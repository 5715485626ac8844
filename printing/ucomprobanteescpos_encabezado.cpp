// The ticket document's header sections (see ucomprobanteescpos_secciones.h).

#include "printing/ucomprobanteescpos_secciones.h"

#include "data/globales_clienteventa.h"
#include "data/globales_fiscal.h"
#include "platform/dataset.h"
#include "printing/udocumentos_comun.h"
#include "printing/uescpos.h"
#include "printing/uformatopascal.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QHash>

// Takes the settings in force at construction, so iTipo and AnchoLineaImpresora must be loaded by
// then. The order matters: AoM is derived from Letra, and ElectronicoAR from EsNoFiscal. With
// iTipo 3, "FCA" is electronic while "PSP" is not. ElectronicoAR does not test the country, which
// the sections check for themselves.
TTicketEnArmado::TTicketEnArmado(const QString& TipoComprobante, qint64 NumeroComprobante, bool EsCAEA)
    : L(AnchoLineaImpresora), Tipo(TipoComprobante), Numero(NumeroComprobante) {
  Letra = LetraComprobante(Tipo);
  AoM = Letra == QStringLiteral("A") || Letra == QStringLiteral("M");
  EsNoFiscal = Tipo == QStringLiteral("PSP") || Tipo == QStringLiteral("NCP");
  ElectronicoAR = iTipo == 3 && !EsNoFiscal;
  PV = PuntoVentaMostrado(EsCAEA);
}

// A type outside the table gives an empty string, so the title section then prints "(ORIGINAL)"
// alone.
QString EtiquetaTipoComprobante(const QString& t) {
  static const QHash<QString, QString> etiquetas{
      {QStringLiteral("FCA"), QStringLiteral("Tipo 001 ")}, {QStringLiteral("FCB"), QStringLiteral("Tipo 006 ")},
      {QStringLiteral("FCC"), QStringLiteral("Tipo 011 ")}, {QStringLiteral("FCM"), QStringLiteral("Tipo 051 ")},
      {QStringLiteral("NCA"), QStringLiteral("Tipo 003 ")}, {QStringLiteral("NCB"), QStringLiteral("Tipo 008 ")},
      {QStringLiteral("NCC"), QStringLiteral("Tipo 013 ")}, {QStringLiteral("NCM"), QStringLiteral("Tipo 053 ")}};
  return etiquetas.value(t);
}

// Pads to a minimum width and does not cut: 123 in 8 digits is 00000123, and a value with more
// digits widens its line.
QString CerosTicket(qint64 v, int digitos) { return QStringLiteral("%1").arg(v, digitos, 10, QLatin1Char('0')); }
// Callers pass the line width less a fixed text length, which goes negative on narrow paper;
// clamping turns 32 - 37 into no blanks.
QString BlancosTicket(int n) { return QString(std::max(0, n), QLatin1Char(' ')); }

namespace {

// The name typed for the sale wins over the customer record; one made of spaces counts as missing.
QString NombreMostrado(const TClienteTicket& C) {
  return !C.Nombre.trimmed().isEmpty() ? C.Nombre : Campo(C.Datos, "sRazonSocial");
}

void DomicilioYLocalidad(TTicketEnArmado& T, const TClienteTicket& C) {
  const QString domicilio = Campo(C.Datos, "sDomicilio");
  // The typed address replaces the stored one, but the locality below still comes from the
  // customer record, even when the address was typed.
  if (!C.Domicilio.trimmed().isEmpty()) T.X << Linea(C.Domicilio);
  else if (!domicilio.trimmed().isEmpty()) T.X << Linea(domicilio);
  const QString localidad = Campo(C.Datos, "sLocalidad");
  if (!localidad.trimmed().isEmpty()) T.X << Linea(localidad);
  const QString telefono = LineaTelefonoCliente(C.Datos, C.Telefono);
  if (!telefono.isEmpty()) T.X << Linea(telefono);
}

}  // namespace

void SeccionEncabezadoPanama(TTicketEnArmado& T, bool NotaDeCredito) {
  T.X << EscPos::Centro << Linea(QStringLiteral("DGI")) << Linea(QStringLiteral("COMPROBANTE AUXILIAR DE FACTURA ELECTRONICA"))
      << Linea(NotaDeCredito ? QStringLiteral("NOTA DE CREDITO DE OPERACION INTERNA")
                             : QStringLiteral("FACTURA DE OPERACION INTERNA"))
      << EscPos::Izquierda;
}

void SeccionNombreEmpresa(TTicketEnArmado& T, bool IdentificacionSinFantasia) {
  // The dashed line stands in at the top when no logo is configured.
  if (sLogo.isEmpty()) T.X << LineaGuiones();
  AgregarNombreEmpresa(T.X, IdentificacionSinFantasia || HayNombreFantasia());
}

void SeccionDatosEmpresa(TTicketEnArmado& T, bool ConIdentificacion, bool CondicionIVASiempre) {
  if (!sInicioDeActividades.isEmpty()) T.X << Linea(QStringLiteral("Inicio de Actividades: ") + sInicioDeActividades);
  T.X << Linea(QStringLiteral("Domicilio: ") + sDomicilio);
  if (!sTelefonoSucursal.isEmpty()) T.X << Linea(QStringLiteral("Telefono: ") + sTelefonoSucursal);
  if (ConIdentificacion) T.X << Linea(NombreIdentificacionTributaria() + QStringLiteral(": ") + sCUIT);
  if (!sIngresosBrutos.trimmed().isEmpty()) T.X << Linea(QStringLiteral("I.B.: ") + sIngresosBrutos);
  T.X << LineaVacia();
  // The tax condition is an Argentine line; CondicionIVASiempre forces it in other countries.
  // Alignment and bold are put back so that the following sections start from plain left-aligned
  // text.
  if (EsArgentina() || CondicionIVASiempre)
    T.X << EscPos::Centro << EscPos::Negrita << Linea(QStringLiteral("IVA ") + sCondicionIVA) << EscPos::NegritaNo
        << EscPos::Izquierda;
}

void SeccionMonotributoReceptor(TTicketEnArmado& T, TDataSet* Clientes) {
  // Both conditions are needed: a Monotributista customer on a document whose letter is not A or M
  // gets no notice.
  if (Campo(Clientes, "sCondicionIVA") == QStringLiteral("Monotributista") && T.AoM)
    T.X << Linea(QStringLiteral("Receptor del comprobante - Responsable Monotributo"));
}

QString FechaNumeroTicket(const QDateTime& Momento) { return FormatoPascal(QStringLiteral("dd-mm-yy HH:MM:ss"), {Momento}); }

void SeccionFechaYNumero(TTicketEnArmado& T, const QString& fecha, const QString& PrefijoNumeroAngosto) {
  T.X << LineaGuiones();
  const QString numero = CerosTicket(T.PV, 4) + QStringLiteral("-") + CerosTicket(T.Numero, 8);
  // The 37 is the date (17), " NRO.T " (7) and the number 0000-00000000 (13), so the blanks push
  // the number to the right edge: 42 columns give 5 blanks. Narrower than 40, date and number take
  // a line each. A change of date format must keep its 17 characters or adjust the 37.
  if (T.L >= 40) T.X << Linea(fecha + BlancosTicket(T.L - 37) + QStringLiteral(" NRO.T ") + numero);
  else T.X << Linea(QStringLiteral("FECHA: ") + fecha) << Linea(PrefijoNumeroAngosto + numero);
}

void SeccionComprobanteAsociado(TTicketEnArmado& T) {
  // NCP also starts with "NC", hence the second test. ComprobanteAsociadoNC is shared state and
  // must already describe the document being credited when the ticket is built.
  if (!T.Tipo.startsWith(QStringLiteral("NC")) || T.EsNoFiscal) return;
  T.X << Linea(QStringLiteral("CBTE. ASOC: ") + LetraComprobante(ComprobanteAsociadoNC.TipoComprobante) +
               QStringLiteral(" ") + CerosTicket(ComprobanteAsociadoNC.PuntoVenta, 4) + QStringLiteral("-") +
               CerosTicket(ComprobanteAsociadoNC.Numero, 8));
}

void SeccionTitulo(TTicketEnArmado& T, bool NotaDeCredito, bool EnTodosLosPaises) {
  // Outside Argentina the title appears only on request, and then without letter or type code.
  // When it is skipped, the closing dashes below are still printed.
  if (EsArgentina() || EnTodosLosPaises) {
    T.X << LineaGuiones() << EscPos::Centro << EscPos::Doble << EscPos::Negrita
        << TextoImpresora(NotaDeCredito ? QStringLiteral(" NOTA DE CREDITO ") : QStringLiteral(" FACTURA "))
        << EscPos::Doble << EscPos::Negrita << Linea(EsArgentina() ? T.Letra : QString()) << EscPos::NegritaNo
        << EscPos::Normal;
    if (EsArgentina()) T.X << EscPos::Centro << Linea(EtiquetaTipoComprobante(T.Tipo) + QStringLiteral("(ORIGINAL)"));
  }
  T.X << EscPos::Izquierda << LineaGuiones();
}

void SeccionLineasEncabezado(TTicketEnArmado& T, bool ConLineasDeConfiguracion) {
  // With both lines empty the section leaves no trace, not even its closing dashes. This test
  // covers both branches, so AgregarEncabezados is not reached on other header settings alone.
  if (sEncabezado1.isEmpty() && sEncabezado2.isEmpty()) return;
  if (ConLineasDeConfiguracion) {
    AgregarEncabezados(T.X);
  } else {
    for (const QString& l : {sEncabezado1, sEncabezado2})
      if (!l.isEmpty()) T.X << Linea(l);
  }
  T.X << EscPos::Izquierda << LineaGuiones();
}

void SeccionClienteFiscal(TTicketEnArmado& T, const TClienteTicket& C) {
  // The comparison ignores case. A final consumer gets a short block of name and typed address,
  // returning before the code, the receiver line and the closing dashes. The stored address is not
  // used here, unlike for other customers.
  if (Campo(C.Datos, "sRazonSocial").toUpper() == QStringLiteral("CONSUMIDOR FINAL")) {
    T.X << Linea(NombreMostrado(C));
    if (!C.Domicilio.trimmed().isEmpty()) T.X << Linea(C.Domicilio);
    return;
  }
  T.X << Linea(NombreMostrado(C)) << Linea(QStringLiteral("Codigo:") + Campo(C.Datos, "sCodCliente"));
  // Receptor arrives ready made from LineaReceptor: an identity document or a tax id with its
  // label.
  if (!C.Receptor.trimmed().isEmpty()) T.X << Linea(C.Receptor);
  DomicilioYLocalidad(T, C);
  const QString condicion = Campo(C.Datos, "sCondicionIVA");
  if (!condicion.trimmed().isEmpty()) T.X << Linea(condicion);
  T.X << LineaGuiones();
}

void SeccionEncabezadoSimple(TTicketEnArmado& T) {
  T.X << EscPos::Centro;
  if (EsArgentina()) T.X << LineaGuiones() << Linea(QStringLiteral("NO VALIDO COMO FACTURA")) << LineaGuiones();
  T.X << EscPos::Izquierda;
  AgregarEncabezados(T.X);
  T.X << LineaGuiones()
      << Linea(QStringLiteral("FECHA: ") + FormatoPascal(QStringLiteral("dd/mm/yy HH:MM:ss"), {MomentoImpresion()}))
      << EscPos::Izquierda << LineaGuiones();
}

void SeccionClienteSimple(TTicketEnArmado& T, const TClienteTicket& C, bool ConEventual) {
  // "EVENTUAL" is the occasional customer's record in the simple layout, as "CONSUMIDOR FINAL" is
  // in the fiscal one. ConEventual false omits the customer altogether; true prints the name and
  // any typed address, with no code or dashes.
  if (Campo(C.Datos, "sRazonSocial").toUpper() == QStringLiteral("EVENTUAL")) {
    if (!ConEventual) return;
    T.X << Linea(NombreMostrado(C));
    if (!C.Domicilio.trimmed().isEmpty()) T.X << Linea(C.Domicilio);
    return;
  }
  T.X << Linea(NombreMostrado(C)) << Linea(QStringLiteral("Codigo:") + Campo(C.Datos, "sCodCliente"));
  DomicilioYLocalidad(T, C);
  T.X << LineaGuiones();
}

void SeccionVendedor(TTicketEnArmado& T, TDataSet* Vendedores) {
  if (HayVariosVendedores(Vendedores)) T.X << Linea(LineaVendedor(Vendedores));
  // Sent even when no seller is printed, so the items that follow do not depend on the alignment
  // left by the customer section.
  T.X << EscPos::Izquierda;
}

void SeccionExcepcionIVA(TTicketEnArmado& T) {
  // The legend is tied to type FCA exactly; credit notes and invoices with another letter do not
  // carry it even with the setting on.
  if (T.Tipo == QStringLiteral("FCA") && bUtilizarRG4520)
    T.X << Linea(QStringLiteral("Excepcion Computo IVA Credito Fiscal - Motivo Excep.: Conferencias/congresos/.../similares"));
}
