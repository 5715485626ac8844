#pragma once
// The stand-in's routes of the customer accounts: the cloud statement of one customer, the
// account status of every customer, the customers' points, the gift-card types and the
// redemption, computed from the stand-in's rows of the caller's company
// (uploaded rows show up). They match before the generic resource routes.

#include <QByteArray>
#include <QString>
#include <functional>
#include <httplib.h>

class TBaseNube;

struct TContextoRutasCuentas {
  TBaseNube* Bd = nullptr;
  // The caller's company; false (401 already answered) without a valid token.
  std::function<bool(const httplib::Request&, httplib::Response&, QString& IdEmpresa)> Autorizado;
  std::function<void(const httplib::Request&, httplib::Response&, const QByteArray&)> Responder;
};

// GET /api/Clientes/ExtractoCliente?idcliente=, GET /api/Clientes/estadoDeCuenta, GET
// /api/MovPuntos/PuntosClientes, GET /api/TiposGiftCard and POST /api/GiftCards/CanjeGiftCard/.
void RegistrarRutasCuentas(httplib::Server& Api, const TContextoRutasCuentas& Contexto);
