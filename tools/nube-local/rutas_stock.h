#pragma once
// The stand-in's stock routes, computed from the stand-in's rows of the caller's company
// (uploaded rows show up): the stock of every product of a deposit, the stock history of one
// product in a deposit, and the one-row reads with a trailing "/" the stock recovery downloads
// through. They match before the generic resource routes.

#include <httplib.h>
#include <QByteArray>
#include <QString>
#include <functional>

class TBaseNube;

struct TContextoRutasStock {
  TBaseNube* Bd = nullptr;
  // The caller's company; false (401 already answered) without a valid token.
  std::function<bool(const httplib::Request&, httplib::Response&, QString& IdEmpresa)> Autorizado;
  std::function<void(const httplib::Request&, httplib::Response&, const QByteArray&)> Responder;
  // True when this history request must fail (the test control FallarHistorialStock spends one).
  std::function<bool()> FallarHistorial;
};

// GET /api/Productos/GetStock/?idDeposito= : [{idProducto, rStock}] for every product of the
//   company, each stock the one the point of sale recalculates: the product's latest count in that
//   deposit (0 without one) plus the lines stored after the count date;
// GET /api/Productos/GetHistorialStock?idProducto=&idDeposito= : the history lines, oldest load
//   first: {id, Cantidad, tabla, Descripcion, Fecha, Operador};
// GET /api/<table>/<id>/ : one row of the company as a JSON object (404 when there is none).
// idDeposito is the id of the Depositos row; an unknown one answers 404.
void RegistrarRutasStock(httplib::Server& Api, const TContextoRutasStock& Contexto);
