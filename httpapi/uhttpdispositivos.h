#pragma once
// Device registration ("register-device", POST) and the device's own state ("me", GET). Phones
// and tablets identify themselves by their hardware address; a new one is filed as pending in
// whitelist and pending_devices until a supervisor approves it, or authorised at once when the
// shop does not ask for approval (the setting MostrarBarraDeMesas off).

#include <QString>

struct TRespuestaRegistro {
  QString body;
  int status = 200;
};

// Never raises: an unreadable body or a missing member gives 400, a failed store 500 with
// {"status": "error", "message": ...}.
TRespuestaRegistro RegistrarDispositivoHTTP(const QString& Cuerpo);
