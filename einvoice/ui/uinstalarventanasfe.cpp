#include "einvoice/ui/uinstalarventanasfe.h"

#include "einvoice/ui/urevisarfe.h"
#include "kit/uventanas.h"

void InstalarVentanasFE() {
  InstalarVentanaRevisarFE();
}
