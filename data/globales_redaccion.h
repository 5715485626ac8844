#pragma once
// What may be logged of an address. (The statements' redaction, RedactarSQL, is declared with the
// log routines.)

#include <QString>

// The path or address as it may be logged: the query values of secret-looking names (tokens,
// passwords, keys, hashes, signatures, codes) replaced by "***".
QString RutaParaLog(const QString& ruta);
