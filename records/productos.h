#pragma once
// Table record of Productos.
// One row per product: its code and up to five barcodes, nine price lists (list 1 is
// rpreciou, list n is rpreciou followed by n), cost, taxes, stock, kitchen printers, quick
// panel, kiosk, scale-label and option settings. The audit columns stand in the middle, after
// rstockminimo; the columns added later by the local migration come last.

#include "data/utabla.h"

#include <memory>

class TProductos : public TTabla {
public:
  TCampoTexto id, idempresa, scodproducto, sean, sean2, surlimage1;
  TCampoEntero idiasdestock, itag, itag2;
  TCampoTexto snombre;
  TCampoMoneda rpreciou, rpreciou2, rpreciou3, rpreciou4, rpreciou5, rpreciou6, rpreciou7;
  TCampoEntero idecimales, iplunumber;
  TCampoTexto splutext;
  TCampoMoneda rcostou, rmargenganancia, rstock, rporciva, rporcdgr, rvalorimpinterno;
  TCampoTexto idproveedor, bactivo;
  TCampoMoneda rstockminimo;
  TCampoTexto soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon;
  TCampoTexto deletedon, stipoproducto, bfavorito;
  TCampoEntero icanventas;
  TCampoTexto sfamilia, idfamilia;
  TCampoMoneda rtopedescuento;
  TCampoTexto sdescripcion, besfraccionado;
  TCampoEntero ipuntosfidelizacion;
  TCampoTexto bpublicarweb;
  TCampoMoneda rcantunidadesporbulto;
  TCampoEntero icantminimaopcionales, icantmaximaopcionales;
  TCampoMoneda rcantidadumx;
  TCampoTexto sunidadumx, sagruparpor, boferta, brg532923, scolor, bivaexento;
  TCampoMoneda rpreciou8, rpreciou9;
  TCampoTexto sean3, sean4, sean5, bmostrarenkiosco, scodproveedor;
  TCampoEntero icantidadopcionales;
  TCampoTexto spromocion;
  TCampoEntero idiasvencimiento, idiasconsumopreferente;
  TCampoTexto bimprimirfechaenvasado;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TProductos> CrearDesdeJson(const TJsonValor& nodo);
};
