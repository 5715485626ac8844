#pragma once
// The stand-in's routes the token keeper calls: the company's Mercado Pago token and the point of
// sale's QR Bind identifiers, answered from the stored rows of the caller's company (what the seed
// put there, or what the points of sale uploaded since). Both need a valid token.

#include <QByteArray>
#include <QString>
#include <functional>
#include <httplib.h>

class TBaseNube;

struct TContextoRutasToken {
  TBaseNube* Bd = nullptr;
  // The caller's company; false (401 already answered) without a valid token.
  std::function<bool(const httplib::Request&, httplib::Response&, QString& IdEmpresa)> Autorizado;
  std::function<void(const httplib::Request&, httplib::Response&, const QByteArray&)> Responder;
};

// POST /api/Empresas/ObtenermpAccessToken {"idempresa": text}: {"mpAccess_token", "mpUser_id"} of
// that company, which must be the caller's (403 otherwise).
// POST /api/PuntosVenta/verificarQRBindCaja {"idPV": number, "idSucursal": number}:
// {"sQRBindCodigoCaja", "sQRBindComercio", "sQRBindSucursal"}; 400 when either is not a number,
// 404 for a point of sale the company does not have.
void RegistrarRutasToken(httplib::Server& Api, const TContextoRutasToken& Contexto);
