#pragma once
// The HTTP server's two program-wide token stores and the helpers every caller check uses:
// - AuthTokens: the bearer tokens issued by the waiters' login, each with its expiry;
// - TokensUsados: the payment-link tokens already used, kept at least 24 hours.
// Each store is a list guarded by its own lock, held for a whole walk or append. Times come from
// the program's clock (data/reloj.h). Tokens live in memory only: a restart drops them all.

#include <QDateTime>
#include <QString>

struct TAuthToken {
  QString Token;
  qint32 IdOperador = 0;
  QString IdVendedor;  // the waiter's id as stored (the table's ids are texts)
  QDateTime FechaCreacion;
  QDateTime FechaExpiracion;
};

struct TTokenUsado {
  QString Token;
  QDateTime FechaUso;
  qint32 Mesa = 0;
  double Total = 0;
  QString Referencia;
};

// The time to live of a login token when none (or no usable one) is asked for: one hour.
inline constexpr qint32 kTtlTokenPorDefecto = 3600000;
// The longest a login's token may live: one waiter's shift, 12 hours.
inline constexpr qint32 kTtlTokenMaximo = 12 * 3600000;

// Records an issued token that expires TtlMs after now.
void RegistrarAuthToken(const QString& Token, qint32 IdOperador, qint32 TtlMs, const QString& IdVendedor = {});
// Whether the token was issued and has not expired. Walks from the newest entry, dropping every
// expired one it passes, and stops at the match. An empty token is false.
bool AuthTokenValido(const QString& Token);
// The number of tokens held (tests).
int CantidadAuthTokens();

// Records a used payment-link token; about one call in twenty also purges the store.
void RegistrarTokenUsado(const QString& Token, qint32 Mesa, double Total, const QString& Referencia);
bool TokenYaUsado(const QString& Token);
// Drops every used token recorded more than 24 whole hours ago.
void PurgarTokensUsados();
int CantidadTokensUsados();

// At program end: every bearer token dropped, the used tokens purged and dropped.
void FinalizarTokensHTTP();

// Longitud characters drawn uniformly from A-Z, a-z and 0-9 by the system's cryptographic
// generator (no bias from a modulo). Raises when the generator fails.
QString GenerarNonce(int Longitud = 32);

// Compares two secrets in a time that does not depend on where they differ (after comparing
// their lengths, which are not secret).
bool SecretosIguales(const QString& a, const QString& b);
