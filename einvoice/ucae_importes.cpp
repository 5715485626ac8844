// The amounts of an e-invoicing document and the receiver's VAT condition, shared by the CAE
// request, the CAEA informing and the itemised service.

#include "einvoice/ucae.h"

#include "data/globales_textos.h"

int CondicionIVAReceptorId(const QString& CondicionIVA) {
  static const struct {
    const char* condicion;
    int id;
  } tabla[] = {{"consumidor final", 5}, {"responsable inscripto", 1}, {"monotributista", 6},
               {"exento", 4},           {"juridico", 1}};
  const QString condicion = CondicionIVA.toLower();
  for (const auto& t : tabla)
    if (condicion == QLatin1String(t.condicion)) return t.id;
  return 5;
}

QString FormatearImporteFE(double Importe) { return FormatearNumeroSQL2(Importe); }
