#include "einvoice/ucae_wsmtxca.h"

#include "platform/dataset.h"

int32_t CodigoCondicionIVAWSMTXCA(double PorcentajeIVA) {
  switch (static_cast<int>(PorcentajeIVA)) {
    case 2: return 9;
    case 5: return 8;
    case 10: return 4;
    case 21: return 5;
    case 27: return 6;
    case 0: return 3;
    default: return 0;
  }
}

void SolicitarCAEWSMTXCA(QString& Mensaje, bool& AprobadoParcial, const QString&, TDataSet&, TDataSet&, int32_t, int32_t,
                         int32_t, bool, int64_t, Currency, const QString&, TFEResult& Resultado) {
  Mensaje.clear();
  AprobadoParcial = false;
  InicializarFEResult(Resultado);
  throw EErrorFEOthers(QStringLiteral("La solicitud de CAE por WSMTXCA todavía no está disponible."));
}
