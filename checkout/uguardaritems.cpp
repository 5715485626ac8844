// The sale's item rows, its recipe and option stock rows and its stock statements
// (GuardarVentasItemsMain and its nested ProcesarOpcionales).
#include "checkout/ucobrarventa.h"

#include "checkout/ucobrarventa_comun.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_log.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "platform/excepcion.h"
#include "records/ventasitems.h"
#include "records/ventasstock.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"

#include <cmath>

using namespace CobroComun;

namespace {

const QString kNoSePuedeItem = QStringLiteral("No se puede Agregar VentaItem: ");
const QString kNoSePuedeStock = QStringLiteral("No se puede Agregar VentaStock: ");

// Stock quantities are products of quantities, kept to four decimals.
double Redondear4(double valor) { return double(RedondearDecimales(4, valor)); }

QString VerdaderoFalso(bool valor) { return valor ? QStringLiteral("True") : QStringLiteral("False"); }

// A money column of the line, when the lines table has it.
void CopiarMoneda(TCampoMoneda& Destino, TMemTable& Renglones, const QString& Columna) {
  // A missing column leaves the record's field untouched instead of storing a zero.
  if (Renglones.IndiceCampo(Columna) >= 0) Destino = Moneda(Renglones, Columna);
}

// Switches a filter off whatever leaves the scope.
struct TSinFiltroAlSalir {
  // The destructor also runs when an exception leaves the scope, so the shared table never stays
  // filtered for its other users.
  TMemTable& Tabla;
  ~TSinFiltroAlSalir() {
    Tabla.SetFiltered(false);
    Tabla.SetFilter(QString());
  }
};

}  // namespace

// Queues a relative update, so the stock changes by an amount and is not overwritten with a figure
// read earlier. AplicaStock gives the direction: 3 units with AplicaStock -1 produce
// rStock+(3*-1), and the pending list receives -3. Callers therefore pass a positive quantity.
void TCobrarVenta::AgregarMovimientoStock(const QString& idProducto, double Cantidad) {
  Agregar(QStringLiteral("UPDATE Productos SET rStock=rStock+(") + FormatearNumeroSQL(Cantidad) + QLatin1Char('*') +
              QString::number(AplicaStock) + QStringLiteral(") WHERE id=") + QuotedStr(idProducto),
          TTipoFila::Stock);
  m_pendiente.Stock.push_back({idProducto, Cantidad * AplicaStock});
}

// Gives an empty text when the table is missing, not ready or lacks the product; callers compare
// with "R", so the recipe is then not expanded. The search moves the current row of Productos.
QString TCobrarVenta::TipoProductoEnMemoria(const QString& idProducto) {
  if (!Productos || !EsperarDataSetListo(*Productos) || !UbicarProducto(*Productos, idProducto)) return {};
  return Productos->FieldByName(QStringLiteral("sTipoProducto")).AsString();
}

// Queues one stock detail row tied to the sale line. The quantity is stored as received, without
// AplicaStock, unlike in AgregarMovimientoStock.
void TCobrarVenta::AgregarVentaStock(const QString& idProducto, const TLineaGuardada& Linea, double Cantidad,
                                     bool ConInsertedOn) {
  TVentasstock s;
  s.id = NuevoId(Ventasstock);
  s.idempresa = idEmpresa;
  s.idventa = IdVenta;
  s.idproducto = idProducto;
  s.idnumlinea = Linea.NumLinea;
  s.rcantidad = Currency::DesdeDouble(Cantidad, TRedondeo::MitadLejosDeCero);
  // Requested for options and their recipes; the recipe of the line's own product passes false.
  if (ConInsertedOn) s.insertedon = FechaAISOUTC(AhoraFH());
  try {
    Agregar(s.GenerarSQL(false), TTipoFila::VentaStock);
  } catch (const std::exception& e) {
    throw Excepcion(kNoSePuedeStock + MensajeDe(e));
  }
}

// Adds a detail row and a stock movement for each active component of a recipe. It goes down one
// level only: a component that is itself a recipe is not expanded. Factor is 1 for the line's
// product and the option's quantity for an option.
void TCobrarVenta::ExpandirReceta(const QString& idProducto, const TLineaGuardada& Linea, double Factor,
                                  bool ConInsertedOn) {
  if (!ProductosExtendidos) return;
  struct TComponente {
    QString idProducto;
    double Cantidad;
  };
  // The components are copied first, so the filter is off and the table released before any row is
  // queued.
  std::vector<TComponente> componentes;
  {
    TSinFiltroAlSalir sinFiltro{*ProductosExtendidos};
    ProductosExtendidos->SetFilter(QStringLiteral("idProductoExtendido = ") + QuotedStr(idProducto) +
                                   QStringLiteral(" AND sTipoExtendido = 'R' AND bActivo = 'T'"));
    ProductosExtendidos->SetFiltered(true);
    for (ProductosExtendidos->First(); !ProductosExtendidos->Eof(); ProductosExtendidos->Next())
      componentes.push_back({ProductosExtendidos->FieldByName(QStringLiteral("idProducto")).AsString(),
                             Numero(*ProductosExtendidos, QStringLiteral("rCantidad"))});
  }
  for (const TComponente& c : componentes) {
    // A component of 0.25 in a line of 2 units with Factor 3 gives 1.5. The same rounded figure
    // goes to the detail row and to the movement, so the two agree.
    const double cantidad = Redondear4(c.Cantidad * Linea.Cantidad * Factor);
    AgregarVentaStock(c.idProducto, Linea, cantidad, ConInsertedOn);
    AgregarMovimientoStock(c.idProducto, cantidad);
  }
}

// Walks the option tree of a line, queuing stock for the options kept. Nested options receive the
// same line, so their quantity is multiplied by the line's and not by their parent's.
void TCobrarVenta::ProcesarOpcionales(const TListaOpcionales& Opcionales, const TLineaGuardada& Linea) {
  EscribirLog(QStringLiteral("ProcesarOpcionales: Count=") + QString::number(Opcionales.size()));
  for (size_t i = 0; i < Opcionales.size(); ++i) {
    const TProductoOpcional& op = *Opcionales[i];
    EscribirLog(QStringLiteral("  Opcional[") + QString::number(i) + QStringLiteral("]: ") + op.Nombre +
                QStringLiteral(", bEliminar=") + VerdaderoFalso(op.bEliminar) + QStringLiteral(", idProducto=") +
                op.id + QStringLiteral(", idProductoTablaProductos=") + op.idProductoExtendido);
    if (!op.bEliminar) {
      // A line of 2 units with an option of quantity 3 moves 6 units.
      const double cantidad = Redondear4(Linea.Cantidad * op.Cantidad());
      AgregarVentaStock(op.idProductoExtendido, Linea, cantidad, true);
      AgregarMovimientoStock(op.idProductoExtendido, cantidad);
      // The option's own movement above stays: a recipe option moves its own stock and its
      // components' as well.
      if (TipoProductoEnMemoria(op.idProductoExtendido) == QLatin1String("R"))
        ExpandirReceta(op.idProductoExtendido, Linea, op.Cantidad(), true);
    }
    // A deleted option's own options still count.
    if (!op.Opcionales.empty()) ProcesarOpcionales(op.Opcionales, Linea);
  }
}

// Turns each line of the sale into an item row plus its stock rows and updates, all queued in the
// pending document through Agregar. For each line the item goes first, then the product's stock,
// its recipe and finally its options. Any failure discards the pending document.
void TCobrarVenta::GuardarVentasItemsMain() {
  const TLogAlInstante alInstante;
  ComprobarPendiente("GuardarVentasItemsMain");
  if (!Renglones) throw Excepcion(QStringLiteral("GuardarVentasItemsMain: no hay renglones"));
  try {
    // The columns are checked once, before the loop. A database without one of these optional
    // columns still stores the item, just without that value; most of them also need a matching
    // column in the lines table.
    const bool conImpInterno = TieneColumna(VentasItems, QStringLiteral("rValorImpInterno"));
    const bool conComentario = TieneColumna(VentasItems, QStringLiteral("sComentario")) &&
                               Renglones->IndiceCampo(QStringLiteral("sComentario")) >= 0;
    // The promotion a line carried stays on its stored item, so the sale says which one priced it.
    const bool conPromocion = TieneColumna(VentasItems, QStringLiteral("idPromocion")) &&
                              Renglones->IndiceCampo(QStringLiteral("idPromocion")) >= 0;
    const bool conDGR =
        TieneColumna(VentasItems, QStringLiteral("rValorDGR")) && Renglones->IndiceCampo(QStringLiteral("rIIBB")) >= 0;
    const bool conPercepcion = TieneColumna(VentasItems, QStringLiteral("rValorPercepIVA")) &&
                               Renglones->IndiceCampo(QStringLiteral("rPercepcionIVA")) >= 0;
    const bool percepcionArgentina =
        TotalPercepcionIVA > Currency() && sPais.trimmed().toLower() == QLatin1String("argentina");
    // Each name serves twice: as written for the lines table, and in lower case to find the
    // record's field. A name the record does not know is skipped.
    static const char* const kMoneda[] = {"rCantidad",    "rPrecioU",   "rNeto",    "rDescuentos",
                                          "rPromociones", "rImpuestos", "rPorcIVA", "rPorcDGR",
                                          "rTotal",       "rCostoU",    "rValorIVA"};

    for (Renglones->First(); !Renglones->Eof(); Renglones->Next()) {
      TLineaGuardada linea;
      // The same column is read as text, to find the line's component later, and as a number, for
      // the stored line number.
      linea.idRenglon = Renglones->FieldByName(QStringLiteral("idRenglon")).AsString();
      linea.NumLinea = int(Renglones->FieldByName(QStringLiteral("idRenglon")).AsInteger());
      linea.Cantidad = Numero(*Renglones, QStringLiteral("rCantidad"));
      const QString idProducto = Renglones->FieldByName(QStringLiteral("idProducto")).AsString();

      TVentasitems it;
      it.id = NuevoId(VentasItems);
      it.idventa = IdVenta;
      it.idempresa = idEmpresa;
      it.idnumlinea = linea.NumLinea;
      it.idtipodoc = TipoComprobante;
      it.idpv = idPV;
      it.idnumdoc = NumeroComprobante;
      it.idproducto = idProducto;
      for (const char* c : kMoneda) {
        const QString columna = QString::fromLatin1(c);
        if (TCampoMoneda* campo = it.CampoMoneda(columna.toLower())) CopiarMoneda(*campo, *Renglones, columna);
      }
      // The lines hold this tax per unit, so it is multiplied by the quantity while that still has
      // its sign: 5 per unit on a returned line of -2 gives -10.
      if (conImpInterno)
        it.rvalorimpinterno = Currency::DesdeDouble(
            Numero(*Renglones, QStringLiteral("rValorImpInterno")) * linea.Cantidad, TRedondeo::MitadLejosDeCero);
      const QString tipo = Renglones->FieldByName(QStringLiteral("sTipoProducto")).AsString();
      // Only types S and U, in either case, store the product's name with the item.
      if (tipo.toUpper() == QLatin1String("S") || tipo.toUpper() == QLatin1String("U"))
        it.sconcepto = Renglones->FieldByName(QStringLiteral("sNombre")).AsString();
      if (conComentario) it.scomentario = Renglones->FieldByName(QStringLiteral("sComentario")).AsString();
      if (conPromocion) {
        const QString promocion = Renglones->FieldByName(QStringLiteral("idPromocion")).AsString().trimmed();
        // A blank promotion leaves the field unassigned instead of storing an empty id.
        if (!promocion.isEmpty()) it.idpromocion = promocion;
      }
      if (conDGR) it.rvalordgr = Moneda(*Renglones, QStringLiteral("rIIBB"));
      if (conPercepcion) it.rvalorpercepiva = Moneda(*Renglones, QStringLiteral("rPercepcionIVA"));
      if (percepcionArgentina) {
        const auto marca = Renglones->FindField(QStringLiteral("__TieneRG532923"));
        if (marca && !marca->IsNull() && marca->AsInteger() > 0) {
          // Only marked lines at exactly 21 or 10.5 get a value; other rates leave the field
          // unassigned. The equality test works because both numbers are exact in binary floating
          // point.
          const double porcIVA = Numero(*Renglones, QStringLiteral("rPorcIVA"));
          if (porcIVA == 21) it.rporcotrosimpuestos = Currency::DesdeBruto(30000);
          else if (porcIVA == 10.5) it.rporcotrosimpuestos = Currency::DesdeBruto(15000);
        }
      }
      it.soperadorcreacion = ObtenerUsuarioSinRealm(UsuarioLogin);
      it.fcreacion = FechaAISOUTC(AhoraFH());
      it.insertedon = FechaAISOUTC(AhoraFH());
      try {
        Agregar(it.GenerarSQL(false), TTipoFila::VentaItem);
      } catch (const std::exception& e) {
        throw Excepcion(kNoSePuedeItem + MensajeDe(e));
      }

      // Stock quantities are positive whatever the document: the direction is AplicaStock's. An
      // exchange's credit note holds its returned lines with negative quantities, which would
      // otherwise take the returned goods out of the stock a second time.
      linea.Cantidad = std::abs(linea.Cantidad);
      // The item row above already took the signed quantity; from here on the recipe and the
      // options also use the positive one. The line's own product gets a movement but no stock
      // detail row.
      AgregarMovimientoStock(idProducto, linea.Cantidad);
      if (TipoProductoEnMemoria(idProducto) == QLatin1String("R")) ExpandirReceta(idProducto, linea, 1, false);

      // The line's options hang from its line in the sale in progress, found by the line's name.
      const QString nombre = TVentaEnCurso::NombreRenglon(bAgruparProductosIdenticos ? idProducto : linea.idRenglon);
      EscribirLog(QStringLiteral("Buscando componente: ") + nombre + QStringLiteral(" (frmMain assigned: ") +
                  VerdaderoFalso(Venta != nullptr) + QLatin1Char(')'));
      // Without a sale in progress or a component of that name, the line is still stored and only
      // its options are left out, with a log entry.
      TRengVentas* renglon = Venta ? Venta->Renglon(nombre) : nullptr;
      if (renglon) {
        EscribirLog(QStringLiteral("Componente encontrado: ") + nombre + QStringLiteral(", Opcionales.Count=") +
                    QString::number(renglon->Opcionales.size()));
        if (!renglon->Opcionales.empty()) ProcesarOpcionales(renglon->Opcionales, linea);
      } else {
        EscribirLog(QStringLiteral("Componente NO encontrado: ") + nombre);
      }
    }
  } catch (...) {
    // Drops the whole pending document, not just the failing line, so that a half-built sale
    // cannot be stored. The exception then goes on unchanged to the caller.
    m_pendiente = TComprobantePendiente();
    throw;
  }
}
