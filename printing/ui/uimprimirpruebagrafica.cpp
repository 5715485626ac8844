/*
 * Paints the test page as a PDF in memory and sends the bytes to the chosen printer.
 */
#include "printing/ui/uimprimirpruebagrafica.h"

#include "data/globales_utilidades.h"
#include "platform/uimpresoracups.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>

QByteArray PaginaPruebaGrafica() {
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner block ends the painter first and the writer after it, which completes the PDF
    // before its bytes are returned.
    QPdfWriter escritor(&buffer);
    escritor.setResolution(96);
    QPainter pintor(&escritor);
    QFont fuente = pintor.font();
    fuente.setPointSize(14);
    pintor.setFont(fuente);
    pintor.drawText(200, 200, QStringLiteral("Prueba Mostrova"));
  }
  return pdf;
}

void ImprimirPruebaGrafica(const QString& Impresora) {
  if (Impresora == rsninguna || !ExisteImpresora(Impresora)) return;
  ImprimirDocumento(Impresora, QString(), PaginaPruebaGrafica(), kFormatoPDF);
}
