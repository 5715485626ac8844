#include "einvoice/uinstalarfacturaelectronica.h"

#include "checkout/uimpresioncobro.h"
#include "einvoice/MTXCAService.h"
#include "einvoice/MTXCAService_proxy.h"
#include "einvoice/loginCMS_prod.h"
#include "einvoice/loginCMS_prod_proxy.h"
#include "einvoice/personaServiceA5_prod.h"
#include "einvoice/personaServiceA5_prod_proxy.h"
#include "einvoice/uafip.h"
#include "einvoice/upasofe.h"
#include "einvoice/ucaea.h"
#include "einvoice/uqrfe.h"
#include "einvoice/uservicios_afip.h"
#include "einvoice/wsaa_types.h"
#include "einvoice/wsfev1_prod.h"
#include "einvoice/wsfev1_prod_proxy.h"

void InstalarGanchosFacturaElectronica() {
  RegistrarTiposLoginCMS();
  RegistrarFallaLoginCMS();
  RegistrarDescripcionLoginCMS();
  RegistrarServicioWSFEv1(true);
  RegistrarServicioPadronA5();
  // The WSFEv1 and registry bindings: their classes, their operations (the descriptions register
  // the production endpoints once more).
  RegistrarTiposWSFEv1();
  RegistrarDescripcionWSFEv1();
  RegistrarTiposPadronA5();
  RegistrarDescripcionPadronA5();
  // From here on every printed e-invoice carries the authority's QR.
  InstalarGenerarURLQRAfip([](const TQRFE& Datos) {
    QString url;
    GenerarURLQRAfip(Datos, url);
    return url;
  });
  // WSMTXCA's binding (the document query): its classes, its operation, production.
  RegistrarTiposMTXCA();
  RegistrarDescripcionMTXCA();
  // After every fresh e-invoicing ticket: this fortnight's CAEA.
  DeclararGanchosAFIP();
  InstalarPasoCAEA(PasoCAEAQuincenal);
  // The checkout's e-invoice step.
  InstalarPasosFacturaElectronica();
}
