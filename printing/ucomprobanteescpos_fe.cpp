// The ticket document's electronic-invoice sections (see ucomprobanteescpos_secciones.h).

#include "printing/ucomprobanteescpos_secciones.h"

#include "data/globales_textos.h"
#include "printing/udocumentos_comun.h"
#include "printing/uescpos.h"
#include "printing/uescposbitmap.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

// ImprimirBarCode picks the method: 0 draws the code as a bitmap, 1 has the printer generate it,
// and another value prints none. Tamano affects just the bitmap; the printer's own code has its
// size set by QRModulo8. There the content is stored first and printed last, since the print
// command works on stored data.
void SeccionQR(TTicketEnArmado& T, const QString& Contenido, int Tamano) {
  if (ImprimirBarCode == 0)
    T.X << EscPos::Inicializar + TssESCPosPrintBitmap::New()->QRCodeToEscPos(Contenido, Tamano);
  else if (ImprimirBarCode == 1)
    T.X << EscPos::QRGuardar(Contenido.toUtf8()) << EscPos::QRModulo8 << EscPos::QRImprimir;
}

// MasCincoHoras selects the conversion that shifts the time by five hours. The empty result on
// failure is what SeccionFEPanama tests before printing the date, so a bad date does not stop the
// ticket.
QString FechaFEPanama(const QString& ISO, bool MasCincoHoras) {
  try {
    return MasCincoHoras ? FormatearFechaISOMas5(ISO) : ISOATextoFechaHoraSinDesfase(ISO);
  } catch (...) {
    // An unreadable authorisation date only drops its line.
    return QString();
  }
}

void SeccionFEPanama(TTicketEnArmado& T, const TFEPanamaTicket& P) {
  T.X << Linea(QStringLiteral("Protocolo de autorizacion:") + P.Protocolo);
  if (!P.Fecha.isEmpty()) T.X << Linea(QStringLiteral("de ") + P.Fecha);
  T.X << Linea(QStringLiteral("Consulte por la clave de acceso en ")) << Linea(P.Consulta) << EscPos::Izquierda
      << Linea(QStringLiteral("O escaneando el codigo QR")) << EscPos::Centro;
  if (P.ConQR) SeccionQR(T, P.ContenidoQR, 400);
  T.X << EscPos::Izquierda << Linea(QStringLiteral("CUFE: ") + P.CUFE);
  if (!LeyendaProveedorFEPanama.isEmpty()) T.X << Linea(LeyendaProveedorFEPanama);
}

void SeccionFEArgentina(TTicketEnArmado& T, const QString& UrlQR, const QString& CAE, const QString& Vencimiento,
                        bool EsCAEA) {
  // An empty address drops only the QR; the CAE and its expiry are printed regardless.
  if (!UrlQR.isEmpty()) SeccionQR(T, UrlQR, 250);
  const QString cae = (EsCAEA ? QStringLiteral("CAEA: ") : QStringLiteral("CAE: ")) + CAE;
  T.X << Linea(QStringLiteral("FACTURA ELECTRONICA"));
  if (T.L >= 40) T.X << Linea(cae + QStringLiteral(" ") + QStringLiteral("Vto: ") + Vencimiento);
  else T.X << Linea(cae) << Linea(QStringLiteral("Vto: ") + Vencimiento);
}

void SeccionAvisosFE(TTicketEnArmado& T, TDataSet* Clientes) {
  // Outside production the ticket says so, so that a trial document is not taken for a real
  // invoice.
  if (!bFEEnProduccion) T.X << Linea(QStringLiteral("FACTURA ELECTRONICA EN HOMOLOGACION"));
  if (Campo(Clientes, "sCondicionIVA") == QStringLiteral("Monotributista") && T.AoM)
    T.X << Linea(QStringLiteral("El credito fiscal discriminado en el presente comprobante, solo podra ser computado a "
                                "efectos del Regimen de Sostenimiento e Inclusion Fiscal para Pequeños Contribuyentes "
                                "de la Ley Nº 27.618."));
}
