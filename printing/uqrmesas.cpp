/*
 * Builds a table's ordering link, wraps it in a QR ticket and writes that ticket straight to a
 * local printer job.
 */
#include "printing/uqrmesas.h"

#include "data/globales_esquema.h"
#include "data/globales_sistema.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "platform/uimpresoracups.h"
#include "printing/uescpos.h"
#include "settings/udatosempresa.h"

QString EnlaceQRMesa(int Mesa) {
  // The table travels as the Base64 of its decimal text: table 12 becomes "MTI=". The address is
  // the one obtained when the ticket is built, so a later change of IP outdates printed codes.
  return QStringLiteral("http://") + ObtenerIPLocal() + QStringLiteral(":8000/order/") + sDominio + QStringLiteral("/") +
         QString::number(idSucursal) + QStringLiteral("/") + QString::fromLatin1(QByteArray::number(Mesa).toBase64()) +
         QStringLiteral("/");
}

TListaTrabajo ArmarTicketQRMesa(int Mesa) {
  // The order matters: the link and the module size go to the printer before the print command
  // uses them.
  return {EscPos::Centro,
          EscPos::Doble,
          Linea(QStringLiteral("Para hacer su pedido escanee el siguiente codigo")),
          EscPos::QRGuardar(TextoImpresora(EnlaceQRMesa(Mesa))),
          EscPos::QRModulo8,
          EscPos::QRImprimir,
          EscPos::FinLinea,
          Linea(QStringLiteral("Mesa ") + QString::number(Mesa)),
          EscPos::Normal,
          EscPos::Izquierda,
          Linea(QStringLiteral(" ")),
          EscPos::Corte};
}

void ImprimirTicketQRMesa(const QString& Impresora, int Mesa) {
  // Checked before Abrir, so a refused printer leaves no job open.
  if (EsImpresoraDeRed(Impresora) || !ExisteImpresora(Impresora))
    throw Excepcion(QStringLiteral("No se puede imprimir en ") + Impresora + QStringLiteral(": la impresora no está instalada"));
  TTrabajoImpresora t;
  t.Abrir(Impresora, QStringLiteral("Mostrova - QR Mesa"), kFormatoCrudo);
  for (const QByteArray& e : ArmarTicketQRMesa(Mesa)) t.Escribir(e);
  ProcesarMensajes();
  t.Cerrar();
}
