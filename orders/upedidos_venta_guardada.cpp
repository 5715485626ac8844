// The sale lines of a stored sale (a credit note, an exchange-ticket reprint), read from the
// sales list's two in-memory tables.
#include "orders/upedidos_venta.h"

#include "data/globales.h"
#include "data/globales_busqueda.h"
#include "orders/upedidos_interno.h"
#include "orders/upedidos_renglones.h"
#include "platform/memtable.h"
#include "sale/urengventas_calculo.h"
#include "sale/uventaencurso.h"

using namespace pedidos_interno;
using namespace calculo_renglon;

void TPedidosVenta::CargarRenglonesDesdeVenta(TMemTable& sqlqyVentas, TMemTable& sqlqyVentasItems, bool CrearObjetos) {
  (void)sqlqyVentas;  // positioned on the sale; its items are what is read
  TMemTable& V = sqlqyVentasItems;
  // A sale without items leaves the lines as they are.
  if (!V.Active() || V.IsEmpty()) return;
  // The tables stay frozen while the rows go in, and every product can be found.
  TCongelarCarga congelar(Venta, Vista());
  congelar.Congelar(false);
  V.DisableControls();
  TMemTable& R = Venta.tblRenglones;
  TMemTable& P = Venta.Productos;
  std::optional<QString> fallo;
  try {
    V.First();
    Venta.ContadorRenglones = 1;
    for (; !V.Eof(); V.Next()) {
      // The row keeps the sale's stored amounts: a saved sale comes back as it was charged.
      const QString idProducto = LeerTexto(V, QStringLiteral("idProducto"));
      const bool enCatalogo = UbicarProducto(Venta, idProducto);
      R.Append();
      try {
        R.FieldByName(QStringLiteral("idRenglon")).SetValue(Venta.ContadorRenglones);
        R.FieldByName(QStringLiteral("idProducto")).SetValue(idProducto);
        for (const char* c : {"rCantidad", "sCodProducto", "sTipoProducto", "rPrecioU", "rNeto", "rPorcIVA", "rPorcDGR",
                              "rDescuentos", "rPromociones", "rTotal", "rImpuestos", "rCostoU"})
          EscribirSiExiste(R, QString::fromLatin1(c), V.FieldByName(QString::fromLatin1(c)).AsVariant());
        R.FieldByName(QStringLiteral("sNombre")).SetValue(LeerTexto(V, QStringLiteral("sProducto")));
        // The product's marks, family and barcode.
        if (CrearObjetos && enCatalogo) {
          const QString rg = QStringLiteral("__TieneRG532923");
          if (R.IndiceCampo(rg) >= 0 && P.IndiceCampo(rg) >= 0 && !P.FieldByName(rg).IsNull())
            R.FieldByName(rg).SetValue(P.FieldByName(rg).AsVariant());
          EscribirSiExiste(R, QStringLiteral("idFamilia"), LeerTexto(P, QStringLiteral("idFamilia")));
          if (P.IndiceCampo(QStringLiteral("sEan")) >= 0) EscribirSiExiste(R, QStringLiteral("sEan"), LeerTexto(P, QStringLiteral("sEan")));
        }
        R.Post();
      } catch (...) {
        R.Cancel();
        throw;
      }
      // The line object takes the stored discount back as its percentage and the promotion with its VAT.
      if (CrearObjetos) {
        TObjetoRenglon d;
        d.idProducto = idProducto;
        d.NumLinea = Venta.ContadorRenglones;
        const Currency descuentos = LeerMoneda(V, QStringLiteral("rDescuentos")), neto = LeerMoneda(V, QStringLiteral("rNeto"));
        if (!descuentos.EsCero() && !neto.EsCero()) d.Discount = A4(LD(descuentos) / LD(neto) * 100.0L);
        TRengVentas* r = CrearObjetoRenglon(*this, d);
        r->SetPromotionValue(A4(LD(LeerMoneda(V, QStringLiteral("rPromociones"))) *
                                (1.0L + LD(LeerMoneda(V, QStringLiteral("rPorcIVA"))) / 100.0L)));
        r->Recalcular();
      }
      ++Venta.ContadorRenglones;
    }
    // The promotions run once over the whole sale, not line by line.
    Venta.AplicarPromociones();
  } catch (const std::exception& e) {
    fallo = MensajeDe(e);
  }
  V.EnableControls();
  congelar.Terminar();
  Venta.VincularAdicionalesAnidados();
  if (fallo) Fallo(QStringLiteral("Error Cargando los items de la venta: "), *fallo);
}
