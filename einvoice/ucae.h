#pragma once
// The CAE: one sale turned into an authorisation request to the tax authority, and the answer
// (the code printed on the invoice, its due date and the document number) back in a TFEResult.
//
// The amounts of a document come from one builder, CalcularImportesFE, so that the CAE request
// and the informing of a CAEA document send the same amounts for the same rows. A sale's rows
// are summed by VAT rate; the authority checks that ImpTotal is the sum of the not-taxed, net,
// exempt, tribute and VAT amounts and that the VAT entries add up to the net, so every document
// sent here keeps those sums.

#include <QString>

// The authority's code of the receiver's VAT condition from a customer's sCondicionIVA, in any
// letter case: "consumidor final" 5, "responsable inscripto" 1, "monotributista" 6, "exento" 4,
// "juridico" 1 (a legal person registered for VAT); anything else 5.
int CondicionIVAReceptorId(const QString& CondicionIVA);

// An amount as the authority takes it: two decimals, a point, no grouping, under every locale.
QString FormatearImporteFE(double Importe);
