#pragma once
// One order: a table's order, a delivery order, an online order or the order row of a counter
// sale. The orders code tests this table's column list (ListaColumnasDe("Pedidos")) for the
// optional customer, payment and delivery columns before it names them.

#include "data/utabla.h"

#include <memory>

class TPedidos : public TTabla {
public:
  TCampoTexto id, idempresa, idcliente;
  TCampoEntero imesa;
  TCampoTexto fpedido, fcarga, fanulacion;
  TCampoMoneda rtotneto, rtotdescuento, rtotimpuestos, rtotbruto;
  TCampoTexto scodvendedor, scondventa, scondpago, banulado, idvendedor;
  TCampoEntero itipo, iestado;
  TCampoTexto sobservacion, fpreparacion, fenvio, fentrega, soperadoranulacion, soperadorcreacion, fcreacion,
              soperadormodificacion, fmodificacion, insertedon, updatedon, deletedon, snombre, sdocumento,
              smail, sdomicilio, stelefono;
  TCampoEntero iorigen;
  TCampoMoneda rdistanciagps;
  TCampoEntero itipopago;
  TCampoMoneda rmontopago;
  TCampoTexto iddelivery, idventa;
  TCampoEntero icomensales;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TPedidos> CrearDesdeJson(const TJsonValor& nodo);
};
