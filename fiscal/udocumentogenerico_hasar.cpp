// A non-fiscal generic document on the second-generation Hasar printer: text lines between the
// opening and the closing, under three closing lines that say what it is not.
#include "fiscal/ucomprobantefiscal.h"
#include "fiscal/ucomprobantefiscal_hasar2g.h"

#include "fiscal/ImpresoraFiscalComponent.h"
#include "printing/uimpresion.h"
#include "settings/variables_configuracion.h"

void ImprimirDocumentoGenericoHasar(const QStringList& Lineas) {
  EstablecerHostImpresoraFiscal(IPImpresora);
  TImpresoraFiscal::Cancelar();
  ComprobarEstadoHasar();
  AbrirDocumentoHasar(TTiposComprobante::tcGenerico);
  for (const QString& linea : Lineas) TImpresoraFiscal::ImprimirTextoGenerico(linea);
  ConfigurarZonasHasar(
      {QStringLiteral("Mostrova"), DireccionWebDocumentoGenerico.trimmed(), QStringLiteral("NO VALIDO COMO FACTURA")});
  CerrarDocumentoHasar();
}

QStringList LineasDeTrabajoImpresion(const QList<QByteArray>& Trabajo) {
  static const QByteArray kFinLinea("\r\n");
  QStringList lineas;
  for (QByteArray entrada : Trabajo) {
    if (entrada.endsWith(kFinLinea)) entrada.chop(kFinLinea.size());
    // Text entries carry no control bytes (the builders drop them from every text), so any left
    // but the line ends between wrapped pieces belongs to a printer command.
    bool comando = false;
    for (const char c : entrada) {
      const unsigned char u = static_cast<unsigned char>(c);
      if ((u < 0x20 && u != '\r' && u != '\n') || u == 0x7F) comando = true;
    }
    if (comando) continue;
    for (const QByteArray& parte : entrada.split('\n')) {
      QByteArray texto = parte;
      if (texto.endsWith('\r')) texto.chop(1);
      lineas << TextoDesdeImpresora(texto);
    }
  }
  return lineas;
}
