// The order items written from the sale lines: one line of the table's, the delivery's or the
// counter order, with the line's options, and the all-lines wrappers of the counter and delivery
// orders.
#include "orders/upedidos_venta.h"

#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_textos.h"
#include "orders/upedidos_estados.h"
#include "orders/upedidos_interno.h"
#include "platform/memtable.h"
#include "platform/sqlbd.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

using namespace pedidos_interno;

namespace {

enum class TClaseItem { Mesa, Delivery, General };

const QString kIdPedido = QStringLiteral("idPedido");
const QString kIdProducto = QStringLiteral("idProducto");
const QString kIdNumLinea = QStringLiteral("idNumLinea");

// The row of the item of the product (and line) among the order's items; -1 when none. Grouped
// products share one item, found by product alone; while the order holds more than one item of
// the product (two lines a waiter's phone posted), the line number tells them apart as it does
// without grouping.
int LocalizarItem(TDataSet& Items, const QString& idProducto, int idRenglon) {
  const int colProducto = Items.IndiceCampo(kIdProducto), colLinea = Items.IndiceCampo(kIdNumLinea);
  std::vector<int> delProducto;
  for (int i = 0; i < Items.RecordCount(); ++i)
    if (Items.ValorEnFila(i, colProducto).toString() == idProducto) delProducto.push_back(i);
  const bool porLinea = !bAgruparProductosIdenticos || delProducto.size() > 1;
  for (int i : delProducto)
    if (!porLinea || Items.ValorEnFila(i, colLinea).toLongLong() == idRenglon) return i;
  return -1;
}

// The line object of the row: by the naming rule, and by product and line number when a line
// of that name belongs to another line (a second line of a grouped product, loaded under its
// number).
TRengVentas* LineaDelItem(TVentaEnCurso& Venta, const QString& idProducto, int idRenglon) {
  TRengVentas* r =
      Venta.Renglon(TVentaEnCurso::NombreRenglon(bAgruparProductosIdenticos ? idProducto : QString::number(idRenglon)));
  if (r && r->RecordCurrent == idRenglon) return r;
  for (TRengVentas* otro : Venta.Renglones())
    if (otro->RecordCurrent == idRenglon && otro->idProducto == idProducto && !otro->Eliminado()) return otro;
  return r;
}

void CopiarValoresLinea(TMemTable& I, TDataSet& R, TClaseItem clase, bool nuevo) {
  auto de = [&R](const char* c) { return R.FieldByName(QString::fromLatin1(c)).AsVariant(); };
  auto a = [&I](const char* c) { return I.FieldByName(QString::fromLatin1(c)); };
  a("idNumLinea").SetValue(R.FieldByName(QStringLiteral("idRenglon")).AsInteger());
  for (const char* c : {"idProducto", "rCantidad", "sCodProducto", "sTipoProducto", "sNombre", "rPrecioU", "rNeto",
                        "idFamilia", "rPorcIVA", "rPorcDGR"})
    a(c).SetValue(de(c));
  if (clase == TClaseItem::Mesa) {
    if (VersionParametros >= 35 && CopiaTieneColumna(I, QStringLiteral("iCantidadImpreso")) &&
        a("iCantidadImpreso").IsNull())
      a("iCantidadImpreso").SetValue(0);
    for (const char* c : {"bEsAdicional", "sIDRenglonPadre"})
      if (CopiaTieneColumna(I, QString::fromLatin1(c)) && CopiaTieneColumna(R, QString::fromLatin1(c)))
        a(c).SetValue(de(c));
  }
  for (const char* c : {"rDescuentos", "rTotal", "rImpuestos", "rCostoU"}) a(c).SetValue(de(c));
  if (nuevo || clase != TClaseItem::Mesa) {
    EscribirSi(I, QStringLiteral("iEstado"), kPedidoEstadoPendiente);
    EscribirSi(I, QStringLiteral("fCarga"), AhoraISO());
  }
}

// The line's options, from the last, into the order's option rows. A removed option's
// row is deleted and the option leaves the line's list.
void EscribirOpcionales(TRengVentas& Linea, const QString& idPedido, int NumLinea) {
  if (Linea.Opcionales.empty()) return;
  const QString prefijo = QStringLiteral("No se puede Agregar Opcional PedidoStock: ");
  TQuerySQL S;
  try {
    AbrirConsulta(QStringLiteral("Select * From PedidosStock where idPedido=") + QuotedStr(idPedido), S);
  } catch (const std::exception& e) {
    throw Excepcion(prefijo + MensajeDe(e));
  }
  const int colLinea = S.IndiceCampo(kIdNumLinea), colProducto = S.IndiceCampo(kIdProducto);
  std::vector<bool> borrada(size_t(S.RecordCount()), false);
  auto Buscar = [&](const QString& clave) {
    for (int f = 0; f < S.RecordCount(); ++f)
      if (!borrada[size_t(f)] && S.ValorEnFila(f, colLinea).toLongLong() == NumLinea &&
          S.ValorEnFila(f, colProducto).toString() == clave)
        return f;
    return -1;
  };
  for (int i = int(Linea.Opcionales.size()) - 1; i >= 0; --i) {
    TProductoOpcional& op = *Linea.Opcionales[size_t(i)];
    const int fila = Buscar(op.id);
    TMemTable F;
    CopiaDeFila(S, fila, F);
    if (op.bEliminar) {
      if (fila >= 0) {
        QString error;
        if (!BorrarRegistroLocal(QStringLiteral("Pedidosstock"), QStringLiteral("id"), F, error))
          throw Excepcion(QStringLiteral("No se puede Eliminar Opcional PedidoStock: ") + error);
        borrada[size_t(fila)] = true;
      }
      Linea.Opcionales.erase(Linea.Opcionales.begin() + i);  // never stored, or now deleted: it leaves the list
      continue;
    }
    if (fila >= 0) {
      F.Edit();
    } else {
      F.Append();
      F.FieldByName(QStringLiteral("id")).SetValue(NuevoId(S));
      F.FieldByName(QStringLiteral("idEmpresa")).SetValue(idEmpresa);
      F.FieldByName(kIdPedido).SetValue(idPedido);
    }
    F.FieldByName(kIdProducto).SetValue(op.id);
    F.FieldByName(kIdNumLinea).SetValue(NumLinea);
    F.FieldByName(QStringLiteral("rCantidad")).SetValue(op.Cantidad());
    F.Post();
    GuardarFila(QStringLiteral("Pedidosstock"), F, prefijo);
  }
}

struct TEscrituraItem {
  TClaseItem Clase;
  QString SqlPedido;    // the order's query
  QString CampoPedido;  // the column that locates it
  QVariant ValorPedido;
};

// One line into its order: the item row and its options. False when the order is not there.
bool EscribirItem(TVentaEnCurso& Venta, TMemTable& Renglones, const TEscrituraItem& E, const QString& idProducto,
                  int idRenglon) {
  TMemTable P;
  CargarCopia(E.SqlPedido, P);
  if (P.IsEmpty() || !P.Locate(E.CampoPedido, E.ValorPedido)) return false;
  const QString idPedido = P.FieldByName(QStringLiteral("id")).AsString();

  TQuerySQL Q;
  AbrirConsulta(QStringLiteral("Select * From PedidosItems where idPedido=") + QuotedStr(idPedido), Q);
  const int fila = LocalizarItem(Q, idProducto, idRenglon);
  const bool existia = fila >= 0;
  // The one row written: a working copy of the item, or a new one.
  TMemTable I;
  CopiaDeFila(Q, fila, I);
  QString idNuevo;
  if (existia) {
    I.Edit();
  } else {
    idNuevo = NuevoId(Q);
    I.Append();
    I.FieldByName(QStringLiteral("id")).SetValue(idNuevo);
    I.FieldByName(QStringLiteral("idEmpresa")).SetValue(idEmpresa);
    I.FieldByName(kIdPedido).SetValue(idPedido);
    if (E.Clase == TClaseItem::Mesa) EscribirSi(I, QStringLiteral("iCuenta"), Venta.CuentaActual);
  }
  CopiarValoresLinea(I, Renglones, E.Clase, !existia);
  I.Post();
  if (!idNuevo.isEmpty() && !I.Locate(QStringLiteral("id"), idNuevo) && E.Clase == TClaseItem::General)
    throw Excepcion(QStringLiteral("No se puede ubicar la linea de pedido: ") + idNuevo);
  GuardarFila(QStringLiteral("PedidosItems"), I);

  TRengVentas* linea = LineaDelItem(Venta, idProducto, idRenglon);
  if (!linea) return true;
  const int numLinea = int(I.FieldByName(kIdNumLinea).AsInteger());
  if (E.Clase == TClaseItem::Mesa && CopiaTieneColumna(I, QStringLiteral("fCarga")))
    linea->fCarga = ISOAFecha(I.FieldByName(QStringLiteral("fCarga")).AsString());
  EscribirOpcionales(*linea, idPedido, numLinea);
  return true;
}

}  // namespace

void TPedidosVenta::CrearPedidoItemDeMesa(const QString& idProducto, int idRenglon, int Mesa) {
  if (HacerPedidosEnLAN) return;
  const auto fallo = BajoCandado([&] {
    (void)EscribirItem(Venta, Venta.tblRenglones,
                       {TClaseItem::Mesa, QStringLiteral("Select * from Pedidos where iMesa=") + N(Mesa),
                        QStringLiteral("iMesa"), Mesa},
                       idProducto, idRenglon);
  });
  if (fallo) {
    Fallo(QStringLiteral("Error guardando el detalle de la mesa: "), *fallo);
    return;
  }
  Vista().RepintarMesasPorPedido();
}

void TPedidosVenta::CrearPedidoItemDelivery(const QString& idProducto, int idRenglon) {
  const QString id = Venta.idPedidoDelivery;
  const auto fallo = BajoCandado([&] {
    (void)EscribirItem(Venta, Venta.tblRenglones,
                       {TClaseItem::Delivery, QStringLiteral("Select * from Pedidos where id=") + QuotedStr(id),
                        QStringLiteral("id"), id},
                       idProducto, idRenglon);
  });
  if (fallo) {
    Fallo(QStringLiteral("Error guardando el detalle del delivery: "), *fallo);
    return;
  }
  Vista().RepintarMesasPorPedido();
}

void TPedidosVenta::CrearPedidoItemGeneral(const QString& idProducto, int idRenglon) {
  CrearPedidoItemGeneral(Venta.tblRenglones, idProducto, idRenglon);
}

void TPedidosVenta::CrearPedidoItemGeneral(TMemTable& Renglones, const QString& idProducto, int idRenglon) {
  const QString id = idPedidoGeneral;
  const auto fallo = BajoCandado([&] {
    (void)EscribirItem(Venta, Renglones,
                       {TClaseItem::General, QStringLiteral("Select * from Pedidos where id=") + QuotedStr(id),
                        QStringLiteral("id"), id},
                       idProducto, idRenglon);
  });
  if (fallo) Fallo(QStringLiteral("Error guardando el detalle del pedido: "), *fallo);
}

// Both wrappers hold the lock across all their line writes; each line writer catches its own
// failure, so the next line is still written.
void TPedidosVenta::RecorrerRenglones(TMemTable& Renglones, const QString& idPedido, const QString& Prefijo,
                                      const std::function<void(const QString&, int)>& Escribir) {
  QStringList diferidos;
  QStringList* anteriores = m_fallosDiferidos;
  m_fallosDiferidos = &diferidos;
  const auto fallo = BajoCandado([&] {
    TMemTable P;
    CargarCopia(QStringLiteral("Select * From Pedidos where id=") + QuotedStr(idPedido), P);
    if (P.IsEmpty() || !P.Locate(QStringLiteral("id"), idPedido) || Renglones.IsEmpty()) return;
    const TMarcador marca = Renglones.GetBookmark();
    Renglones.DisableControls();
    try {
      for (Renglones.First(); !Renglones.Eof(); Renglones.Next())
        Escribir(Renglones.FieldByName(QStringLiteral("idProducto")).AsString(),
                 int(Renglones.FieldByName(QStringLiteral("idRenglon")).AsInteger()));
    } catch (...) {
      Renglones.EnableControls();
      throw;
    }
    if (Renglones.BookmarkValid(marca)) (void)Renglones.GotoBookmark(marca);
    Renglones.EnableControls();
  });
  m_fallosDiferidos = anteriores;
  if (fallo) diferidos << Prefijo + QLatin1Char('\n') + *fallo;
  for (const QString& texto : diferidos) {
    const qsizetype salto = texto.indexOf(QLatin1Char('\n'));
    Fallo(texto.left(salto), texto.mid(salto + 1));
  }
}

void TPedidosVenta::CrearPedidoItemGeneralDesdeRenglones() { CrearPedidoItemGeneralDesdeRenglones(Venta.tblRenglones); }

void TPedidosVenta::CrearPedidoItemGeneralDesdeRenglones(TMemTable& Renglones) {
  RecorrerRenglones(Renglones, idPedidoGeneral, QStringLiteral("Error guardando el detalle del pedido: "),
                    [&](const QString& p, int r) { CrearPedidoItemGeneral(Renglones, p, r); });
}

void TPedidosVenta::CrearPedidoItemDeliveryDesdeRenglones() {
  RecorrerRenglones(Venta.tblRenglones, Venta.idPedidoDelivery, QStringLiteral("Error guardando el detalle del delivery: "),
                    [&](const QString& p, int r) { CrearPedidoItemDelivery(p, r); });
}
