#pragma once
// The promotion totals of a sale, one element per promotion: what the promotions panel lists
// (keyed by promotion id) and what the ticket prints (keyed by description).

#include <QString>
#include <vector>

struct TrecPromociones {
  QString sDescripcion;  // key of SumarPromocion: the description, trimmed and upper case
  double rImporte = 0;   // the accumulated amount
  QString idPromocion;   // key of SumarPromocionPanel: the id, trimmed and upper case
  QString sLeyenda;      // the legend the panel shows, trimmed and upper case
};

using PromocionesArray = std::vector<TrecPromociones>;
