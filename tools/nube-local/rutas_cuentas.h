#pragma once
// The stand-in's routes of the customer accounts: the cloud statement of one customer and the
// account status of every customer, computed from the stand-in's rows of the caller's company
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

// GET /api/Clientes/ExtractoCliente?idcliente= and GET /api/Clientes/estadoDeCuenta.
void RegistrarRutasCuentas(httplib::Server& Api, const TContextoRutasCuentas& Contexto);
