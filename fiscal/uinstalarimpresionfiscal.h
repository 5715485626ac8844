#pragma once
// Installs the fiscal printing into the checkout: the four fiscal steps of the charge and the
// print thread's document on the second-generation Hasar printer. The start-up calls it
// (InstalarGanchosPrograma), and so do the tests that charge through the real engine.

void InstalarImpresionFiscal();

