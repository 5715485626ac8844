#pragma once
// Device registration ("register-device", POST) and the device's own state ("me", GET). Phones
// and tablets identify themselves by their hardware address; a new one is filed as pending in
// whitelist and pending_devices until a supervisor approves it in the devices window. It is
// never authorised by the registration itself, whatever the settings say: the address is a
// header anyone on the shop's network can write.
//
// The texts of a registration are bounded by the columns' size (kLargoCampoDispositivo), and one
// remote address may register kRegistrosPorOrigen times a minute.

#include <QString>

inline constexpr int kLargoCampoDispositivo = 100;
inline constexpr int kRegistrosPorOrigen = 10;

struct TRespuestaRegistro {
  QString body;
  int status = 200;
};

// Never raises: an unreadable body, a missing member or a text longer than the column gives 400,
// a failed store 500 with {"status": "error", "message": ...} (the store's own error is logged).
TRespuestaRegistro RegistrarDispositivoHTTP(const QString& Cuerpo);
