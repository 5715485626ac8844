#pragma once
// Installs the Mercado Pago Point Plus/Smart client where the settings window and the payment
// window reach it: the PointPlus member of the installed providers (settings/uproveedorespago.h),
// every other member kept as it was.

void InstalarPointPlus();
