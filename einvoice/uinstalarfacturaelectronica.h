#pragma once
// E-invoicing's start-up: the bindings' registrations and the production endpoints. The program's
// start-up (InstalarGanchosPrograma) calls it once; the main window later switches the login
// service and WSFEv1 to the point of sale's endpoint. Later parts install their hooks here.

void InstalarGanchosFacturaElectronica();
