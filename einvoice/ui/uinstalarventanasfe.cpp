#include "einvoice/ui/uinstalarventanasfe.h"

#include "kit/uventanas.h"

void InstalarVentanasFE() {
}
