/*
 * Keeps two in-memory token lists, one of issued login tokens and one of spent payment tokens, and
 * supplies the random text and the comparison that go with them. Each list lives with its mutex in
 * a function-local static, and the functions here touch a list only while holding that mutex.
 * Expired login tokens leave as AuthTokenValido walks past them, used ones when PurgarTokensUsados
 * runs. QMutex is not recursive, so the used-token lock must be released before PurgarTokensUsados
 * is called.
 */
#include "httpapi/uhttptokens.h"

#include "data/reloj.h"
#include "platform/excepcion.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <vector>

namespace {

struct TListaAuthTokens {
  QMutex Mutex;
  std::vector<TAuthToken> Lista;
};
struct TListaTokensUsados {
  QMutex Mutex;
  std::vector<TTokenUsado> Lista;
};

// Built on the first call, which C++ makes thread-safe, and returned by reference so that all
// callers share one mutex and one list.
TListaAuthTokens& AuthTokens() {
  static TListaAuthTokens l;
  return l;
}
TListaTokensUsados& TokensUsados() {
  static TListaTokensUsados l;
  return l;
}

}  // namespace

void RegistrarAuthToken(const QString& Token, qint32 IdOperador, qint32 TtlMs, const QString& IdVendedor) {
  TAuthToken t;
  t.Token = Token;
  t.IdOperador = IdOperador;
  t.IdVendedor = IdVendedor;
  t.FechaCreacion = Ahora();
  t.FechaExpiracion = t.FechaCreacion.addMSecs(TtlMs);
  TListaAuthTokens& l = AuthTokens();
  QMutexLocker bloqueo(&l.Mutex);
  l.Lista.push_back(std::move(t));
}

bool AuthTokenValido(const QString& Token) {
  if (Token.isEmpty()) return false;
  const QDateTime ahora = Ahora();
  TListaAuthTokens& l = AuthTokens();
  QMutexLocker bloqueo(&l.Mutex);
  // Walking backwards makes the erase harmless, since the entries that shift down were already
  // visited. Entries older than the match are not reached, so expired ones may stay and still
  // count in CantidadAuthTokens.
  for (qsizetype i = qsizetype(l.Lista.size()) - 1; i >= 0; --i) {
    if (l.Lista[size_t(i)].FechaExpiracion < ahora) {
      l.Lista.erase(l.Lista.begin() + i);
      continue;
    }
    if (SecretosIguales(l.Lista[size_t(i)].Token, Token)) return true;
  }
  return false;
}

int CantidadAuthTokens() {
  TListaAuthTokens& l = AuthTokens();
  QMutexLocker bloqueo(&l.Mutex);
  return int(l.Lista.size());
}

void RegistrarTokenUsado(const QString& Token, qint32 Mesa, double Total, const QString& Referencia) {
  {
    TListaTokensUsados& l = TokensUsados();
    QMutexLocker bloqueo(&l.Mutex);
    l.Lista.push_back(TTokenUsado{Token, Ahora(), Mesa, Total, Referencia});
  }
  // The block above has released the lock; purging while holding it would deadlock. The draw runs
  // from 0 to 99, and 0 to 4 purge.
  if (QRandomGenerator::global()->bounded(100) < 5) PurgarTokensUsados();
}

bool TokenYaUsado(const QString& Token) {
  TListaTokensUsados& l = TokensUsados();
  QMutexLocker bloqueo(&l.Mutex);
  for (const TTokenUsado& t : l.Lista)
    if (SecretosIguales(t.Token, Token)) return true;
  return false;
}

void PurgarTokensUsados() {
  const QDateTime ahora = Ahora();
  TListaTokensUsados& l = TokensUsados();
  QMutexLocker bloqueo(&l.Mutex);
  for (qsizetype i = qsizetype(l.Lista.size()) - 1; i >= 0; --i) {
    // Whole hours between the two moments, as the hours-between of the original platform: the
    // absolute difference plus half a millisecond, truncated.
    const qint64 ms = qAbs(l.Lista[size_t(i)].FechaUso.msecsTo(ahora));
    // 24 h 59 min is 89,940,000 ms, which gives 24 and stays; 25 h gives 25 and goes.
    const qint64 horas = (ms * 2 + 1) / 2 / 3600000;
    if (horas > 24) l.Lista.erase(l.Lista.begin() + i);
  }
}

int CantidadTokensUsados() {
  TListaTokensUsados& l = TokensUsados();
  QMutexLocker bloqueo(&l.Mutex);
  return int(l.Lista.size());
}

void FinalizarTokensHTTP() {
  {
    TListaAuthTokens& l = AuthTokens();
    QMutexLocker bloqueo(&l.Mutex);
    l.Lista.clear();
  }
  PurgarTokensUsados();
  TListaTokensUsados& l = TokensUsados();
  QMutexLocker bloqueo(&l.Mutex);
  l.Lista.clear();
}

QString GenerarNonce(int Longitud) {
  static const char kAlfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr int kTamano = 62;
  // Bytes of 248 and above are drawn again: 248 is the largest multiple of 62 below 256, so
  // every character is equally likely.
  constexpr unsigned char kTope = 248;
  QString r;
  r.reserve(Longitud);
  unsigned char lote[64];
  while (r.size() < Longitud) {
    if (RAND_bytes(lote, int(sizeof lote)) != 1) throw Excepcion(QStringLiteral("No se pudo generar un token aleatorio."));
    for (unsigned char b : lote) {
      if (b >= kTope) continue;
      // Byte 61 and byte 247 both give index 61, the final 9.
      r.append(QLatin1Char(kAlfabeto[b % kTamano]));
      if (r.size() == Longitud) break;
    }
  }
  return r;
}

bool SecretosIguales(const QString& a, const QString& b) {
  const QByteArray x = a.toUtf8();
  const QByteArray y = b.toUtf8();
  if (x.size() != y.size()) return false;
  // Two empty texts count as equal, without calling the comparison.
  return x.isEmpty() || CRYPTO_memcmp(x.constData(), y.constData(), size_t(x.size())) == 0;
}
