#pragma once
// Installs the BIND client among the payment providers (settings/uproveedorespago.h, every other
// member kept as it was): CrearQRBind makes a TQRBindReal for the till and merchant, which the
// payment window's refund drives.

void InstalarProveedoresQRBind();
