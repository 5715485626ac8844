#pragma once
// The pieces of an order's kitchen job: the item as the run reads it, the three line forms, the
// additions block and the job of one kitchen printer. Internal to printing/.

#include "platform/memtable.h"
#include "printing/ucomandas.h"
#include "printing/uimpresion.h"

#include <QHash>
#include <QList>
#include <QString>
#include <vector>

struct TItemComanda {
  TMarcador Marcador = 0;
  QString id, idProducto, idNumLinea, sIDRenglonPadre, bEsAdicional, sNombre, sConcepto, bImpreso;
  bool EsAdicionalNulo = true;
  double rCantidad = 0;
  double iCantidadImpreso = 0;
};

struct TComponenteComanda {
  QString idNumLinea;
  QString idProducto;  // a ProductosExtendido id
};

struct TPedidoComanda {
  QString id, sNombre, sObservacion, sCodVendedor, sDomicilio;
  int iMesa = 0;
};

// What the additions block reads: the order's items and components, and the main window's tables.
// The additional items by the line they belong to and the components by line, built once per run.
struct TContextoComanda {
  TContextoComanda(const std::vector<TItemComanda>& Items, const std::vector<TComponenteComanda>& Componentes,
                   TMemTable& ProductosExtendido, TMemTable& Productos);
  const std::vector<TItemComanda>& Items;
  const std::vector<TComponenteComanda>& Componentes;
  TMemTable& ProductosExtendido;
  TMemTable& Productos;
  QHash<QString, QList<int>> AdicionalesPorLinea;
  QHash<QString, QList<int>> ComponentesPorLinea;
};

// The full line (flag bookkeeping), the added-quantity line (D) and the cancellation line (D
// negative), each followed by the comment line when it applies; in ISO 8859-1, with the bold marks
// of a parenthesised name inserted after the cleaning.
QList<QByteArray> LineaCompleta(const TItemComanda& Item);
QList<QByteArray> LineaCantidadAgregada(const TItemComanda& Item, double D);
QList<QByteArray> LineaCancelacion(const TItemComanda& Item, double D);
// "    +" add-ons and "    *" options of the item, in bold, as three entries; none when empty.
QList<QByteArray> BloqueAdicionales(const TContextoComanda& Contexto, const TItemComanda& Item);
// The job of one kitchen printer around its collected entries.
TListaTrabajo ArmarTrabajoComandera(const TPedidoComanda& Pedido, const TListaTrabajo& Entradas, TMemTable& Vendedores,
                                    const TUltimaVentaComanda& Ultima, bool EsCAEA);
