#pragma once
// The request datagram a waiters' phone sends to pair: the four members, all texts.
#include "platform/json.h"

#include <QByteArray>
#include <QString>

inline QByteArray SolicitudEmparejamiento(const QString& Id, const QString& Codigo, const QString& CodigoNuevo,
                                          const QString& CodVendedor) {
  TEscritorJson j;
  j.IniciarObjeto();
  j.Clave(QStringLiteral("idVendedor")).Texto(Id);
  j.Clave(QStringLiteral("Codigo")).Texto(Codigo);
  j.Clave(QStringLiteral("CodigoNuevo")).Texto(CodigoNuevo);
  j.Clave(QStringLiteral("sCodVendedor")).Texto(CodVendedor);
  j.TerminarObjeto();
  return j.Resultado();
}
