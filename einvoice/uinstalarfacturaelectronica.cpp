#include "einvoice/uinstalarfacturaelectronica.h"

#include "einvoice/loginCMS_prod.h"
#include "einvoice/loginCMS_prod_proxy.h"
#include "einvoice/uservicios_afip.h"
#include "einvoice/wsaa_types.h"

void InstalarGanchosFacturaElectronica() {
  RegistrarTiposLoginCMS();
  RegistrarFallaLoginCMS();
  RegistrarDescripcionLoginCMS();
  RegistrarServicioWSFEv1(true);
  RegistrarServicioPadronA5();
}
