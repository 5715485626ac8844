#pragma once
// A line of the sale in progress; the local table is the template of the main window's in-memory
// sale. It has no id and no audit or sync columns (its key is idrenglon), so it has no UPDATE
// statement.

#include "data/utabla.h"

#include <memory>

class TRenglones : public TTabla {
public:
  TCampoEntero idrenglon;
  TCampoTexto idproducto, idfamilia, scodproducto, sean, stipoproducto, snombre;
  TCampoMoneda rcantidad, rpreciou, rcostou, rneto, rimpuestos, rdescuentos, rpromociones, rporciva, rporcdgr,
               rvalorimpinterno, rtotal, rstock;
  TCampoTexto idpromocion, sleyendaticket, bpromocionconimpuestos, bimpreso;

  const TDescTabla& Descripcion() const override;
  // Without an id there is no row to address: no statement, and no error.
  QString GenerarListaValores() override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TRenglones> CrearDesdeJson(const TJsonValor& nodo);
};
