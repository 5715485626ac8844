/*
 * Holds one token string in a function-local static built on first use; reads copy it before the
 * mutex is released, and clearing stores an empty string.
 */
#include "data/globales_pedidosya.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

struct TTokenPedidosYa {
  QMutex Cerrojo;
  QString Valor;
};

TTokenPedidosYa& Token() {
  static TTokenPedidosYa token;
  return token;
}

}  // namespace

QString TokenPedidosYa() {
  QMutexLocker l(&Token().Cerrojo);
  return Token().Valor;
}

void EstablecerTokenPedidosYa(const QString& Valor) {
  QMutexLocker l(&Token().Cerrojo);
  Token().Valor = Valor;
}

void LimpiarTokenPedidosYa() { EstablecerTokenPedidosYa(QString()); }
