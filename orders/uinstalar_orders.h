#pragma once
// The orders' installer, called once by the start-up: the declarations of the hooks the orders keep
// for the online platforms and the cloud (the root joins the cloud's notifier to them).

void InstalarOrders();

// Each Declarar… below declares the hooks stored in one unit of the folder (it lives beside them);
// the folder's installer runs them all, so the declarations reach the program with the installer
// the start-up calls, whichever of the folder's files the program otherwise links.
void DeclararGanchosDeliveryDatos();
void DeclararGanchosEstadosPedido();
