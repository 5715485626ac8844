#pragma once
// Installs the printing routines into the checkout (its print interface and its payment-coupon
// seam). The program's start-up (InstalarGanchosPrograma) and the tests call it.

void InstalarImpresion();
