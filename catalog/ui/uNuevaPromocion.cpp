#include "catalog/ui/uNuevaPromocion.h"

TfrmNuevaPromocion::TfrmNuevaPromocion(QWidget* parent) : TfrmBase(parent) {}

bool TfrmNuevaPromocion::AbrirPromocion(const QString& id) {
  Q_UNUSED(id);
  return exec() == mrOk;
}
