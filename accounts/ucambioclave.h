#pragma once
// The operator's cloud password change without its window: the completeness check of the three
// typed passwords, and the change itself (the cloud first, then the password held in memory, the
// cloud credentials and a new token). The window (ui/uChangePass.h) shows what it reports.

#include <QString>

// "Verifique los datos ingresados" lines: each problem followed by CR LF; empty when the three
// texts are complete and the repetition matches. Blank means empty after trimming.
QString ProblemasCambioClave(const QString& Actual, const QString& Nueva, const QString& Repetida);

enum class TResultadoCambioClave {
  Cambiada,   // the cloud took the change and a new token was obtained
  Rechazada,  // the cloud refused it (Error): nothing was changed here
  SinToken,   // the change was taken but no token could be had: the program must end
};
struct TCambioClave {
  TResultadoCambioClave Resultado = TResultadoCambioClave::Rechazada;
  QString Error;
};

// ActualizarPasswordOperador on sEMail; on success ClaveLogin and the cloud credentials take the
// new password and ObtenerToken is asked twice at most for the login name. Never raises.
TCambioClave CambiarClaveOperador(const QString& Actual, const QString& Nueva);

inline const QString kErrorCriticoCuenta =
    QStringLiteral("Error critico, el sistema se cerrara. No se puede validar su cuenta.");
