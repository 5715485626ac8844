// The ticket document's closing sections (see ucomprobanteescpos_secciones.h).

#include "printing/ucomprobanteescpos_secciones.h"

#include "data/globales_textos.h"
#include "printing/udocumentos_comun.h"
#include "printing/uescpos.h"
#include "settings/variables_configuracion.h"

void SeccionNumeroLlamada(TTicketEnArmado& T) {
  // The call number is the letter and the last two digits of the document number, so letter B with
  // 12345 gives B45 and the numbers repeat after a hundred documents.
  if (UsarImpresoraPOSComanda && ImprimirComandaAlCerrarTicket)
    T.X << EscPos::Doble << EscPos::Negrita << Linea(QStringLiteral("NUMERO: ") + T.Letra + CerosTicket(T.Numero, 8).right(2));
  // Runs whether or not a number was printed, so double size and bold cannot spill into the
  // closing text.
  T.X << EscPos::Normal << EscPos::NegritaNo << EscPos::Izquierda;
}

void SeccionCajero(TTicketEnArmado& T) {
  T.X << LineaVacia() << EscPos::Izquierda << Linea(QStringLiteral("Cajero: ") + lastuser) << LineaVacia();
}

void SeccionPies(TTicketEnArmado& T) {
  AgregarPies(T.X);
  T.X << EscPos::Izquierda << LineaGuiones();
}

void SeccionNoValidoComoFactura(TTicketEnArmado& T) {
  T.X << EscPos::Negrita << EscPos::Centro;
  if (EsArgentina()) T.X << LineaGuiones() << Linea(QStringLiteral("NO VALIDO COMO FACTURA")) << LineaGuiones();
  T.X << EscPos::NegritaNo << EscPos::Izquierda;
}

void SeccionFirma(TTicketEnArmado& T) {
  // The three line feeds leave room to sign above the dotted line.
  T.X << EscPos::FinLinea << EscPos::FinLinea << EscPos::FinLinea << LineaPuntos() << EscPos::Centro
      << Linea(QStringLiteral("Firma del Cliente"));
}

void SeccionCantidadArticulos(TTicketEnArmado& T, double Cantidad) {
  // Cantidad is the sum of the line quantities, not the number of lines: 2.5 of one item and 1 of
  // another count as 3.5.
  if (ImprimirCantidadYCodigoDeArticulos) T.X << Linea(QStringLiteral("CANT. ARTICULOS: ") + FormatearImporte(Cantidad));
}

void SeccionCorte(TTicketEnArmado& T) { T.X << EscPos::Corte; }
