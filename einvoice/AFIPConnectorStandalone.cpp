#include "einvoice/AFIPConnectorStandalone.h"

TFEConsultarUltimoAutorizadoResult ConsultarUltimoAutorizadoWSMTXCA(const QString&, const QString&, int32_t PtoVta,
                                                                    int64_t, const QString&, bool) {
  TFEConsultarUltimoAutorizadoResult r;
  r.PtoVta = PtoVta;
  r.MensajeError = QStringLiteral("WSMTXCA todavía no está disponible.");
  return r;
}
