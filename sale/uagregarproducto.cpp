// Adding the current product of Productos to the sale: a new line or the product's line
// incremented, the scale's weight, the caps and prices of a new line, the promotions timer and
// the department command's state.
#include "sale/umostradorventa.h"

#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_busqueda.h"
#include "data/globales_esquema.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "sale/urengventas_calculo.h"
#include "settings/udatosempresa.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <algorithm>

using namespace calculo_renglon;

namespace {

const Currency kMarcaQuitar = Currency(-99999999);
const Currency kPrecioMinimoDado = Currency::DesdeDouble(0.10);

bool Tiene(TDataSet& t, const QString& columna) { return t.IndiceCampo(columna) >= 0; }

// A column that may be absent or null.
bool TieneValor(TDataSet& t, const QString& columna) {
  auto campo = t.FindField(columna);
  return campo && !campo->IsNull();
}

// A discount cap: 100 when the column is absent, 0 when it is null.
Currency Tope(TDataSet& t, const QString& columna) {
  if (!t.Active() || t.IsEmpty() || !Tiene(t, columna)) return Currency(100);
  return LeerMoneda(t, columna);
}

}  // namespace

void TMostradorVenta::tmrPromocionesTimer() {
  tmrPromociones.stop();
  QMetaObject::invokeMethod(
      this, [this] { AplicarPromociones(); }, Qt::QueuedConnection);
}

Currency TMostradorVenta::LeerPesoBalanza() {
  Vista().GrabarHabilitado(false);
  double peso = -1;
  try {
    if (Ganchos.LeerPesoBalanzaSerial) {
      peso = Ganchos.LeerPesoBalanzaSerial([this](const QString& texto) { Vista().InfoBalanza(texto); });
    } else {
      EscribirLog(QStringLiteral("LeerPesoBalanzaSerial: la balanza serial no está disponible"));
    }
  } catch (...) {
    Vista().GrabarHabilitado(true);
    Vista().CerrarAviso();
    throw;
  }
  Vista().GrabarHabilitado(true);
  Vista().CerrarAviso();
  if (peso == -1)
    throw Excepcion(
        QStringLiteral("No se puede leer el precio de la balanza. Verifique la configuración y las conexiones."));
  const Currency cantidad = Currency::DesdeDouble(peso);
  if (cantidad.EsCero()) throw Excepcion(QStringLiteral("La cantidad pesada no puede ser cero."));
  return cantidad;
}

TRengVentas* TMostradorVenta::AgregarProducto(bool AbrirOpciones) {
  TMemTable& Productos = Venta.Productos;
  TMemTable& tbl = Venta.tblRenglones;
  TRengVentas* resultado = nullptr;
  // The pending promotion run waits until this add is done: it would rework lines half added.
  tmrPromociones.stop();
  // Nothing is added while the promotions write the lines, nor once an accepted payment froze them:
  // the charged document must match the screen.
  if (Venta.AplicandoPromociones) return nullptr;
  if (!Venta.PromocionesCongeladas) {
    const QString id = LeerTexto(Productos, QStringLiteral("id"));
    const QString tipo = LeerTexto(Productos, QStringLiteral("sTipoProducto")).toUpper();
    const bool fraccionado = LeerTexto(Productos, QStringLiteral("bEsFraccionado")).toUpper() == QLatin1String("T");
    // Without sales past the stock, a stocked product (neither a service nor a department) is
    // refused when this quantity would take its available stock below zero.
    if (NoPermitirVentasSinStock && tipo != QLatin1String("S") && tipo != QLatin1String("U") &&
        Venta.ObtenerStockDisponible(id) - Venta.CantidadAAgregar < Currency())
      return nullptr;
    // The removal mark as the quantity takes the product's line away instead of adding to it.
    if (Venta.CantidadAAgregar == kMarcaQuitar) {
      TRengVentas* r = Venta.Renglon(TVentaEnCurso::NombreRenglon(id));
      if (r && r->idProducto == id) r->Eliminar();
      return nullptr;
    }
    // A negative quantity is a return of goods; only a station that allows it takes one.
    if (!PermitirCantNegativas && Venta.CantidadAAgregar < Currency()) return nullptr;
    if (UsarSonidos) ReproducirSonido(CarpetaPrograma() + QStringLiteral("beep.wav"));

    // With identical products grouped, a product already on the sale adds to its line: a
    // department sums its amount on one unit, any other its quantity (weighed when none was given).
    TRengVentas* existente = bAgruparProductosIdenticos ? Venta.Renglon(TVentaEnCurso::NombreRenglon(id)) : nullptr;
    if (existente && tbl.Locate(QStringLiteral("idProducto"), id)) {
      if (Venta.CantidadAAgregar == Currency(1) && UsarBalanza && fraccionado)
        Venta.CantidadAAgregar = LeerPesoBalanza();
      if (LeerTexto(tbl, QStringLiteral("sTipoProducto")).toUpper() == QLatin1String("U")) {
        existente->SetQuantity(Currency(1));
        existente->SetPrice(existente->Price() + Venta.PrecioAAgregar);
      } else {
        existente->IncQuantity(Venta.CantidadAAgregar);
      }
      resultado = existente;
    } else {
      resultado = NuevoRenglon();
    }
    // The line's row becomes current and goes to the open order; the promotions run again once the
    // operator pauses.
    if (!tbl.IsEmpty() && resultado) {
      if (resultado->RecordCurrent > 0) (void)tbl.Locate(QStringLiteral("idRenglon"), resultado->RecordCurrent);
      Venta.SincronizarRenglonConPedido(tbl);
      tmrPromociones.start();
    }
  }
  // The next add starts again from one unit at the list's price. A line with options opens them
  // after this event, so that the modal editor never runs inside the add.
  Venta.CantidadAAgregar = Currency(1);
  Venta.PrecioAAgregar = Currency();
  if (resultado && AbrirOpciones && resultado->TieneOpcionales()) {
    RenglonOpcionesPendiente = resultado;
    OpcionesAlAgregar = true;
    QMetaObject::invokeMethod(
        this, [this] { AbrirOpcionales(); }, Qt::QueuedConnection);
  }
  return resultado;
}

TRengVentas* TMostradorVenta::NuevoRenglon() {
  TMemTable& P = Venta.Productos;
  TMemTable& tbl = Venta.tblRenglones;
  const QString tipo = LeerTexto(P, QStringLiteral("sTipoProducto")).toUpper();
  const bool fraccionado = LeerTexto(P, QStringLiteral("bEsFraccionado")).toUpper() == QLatin1String("T");

  // The scale first: its conditions do not depend on the new row, and reading it before the
  // row is appended leaves no row without a line when the scale fails.
  if (Venta.CantidadAAgregar == Currency(1) && UsarBalanza && !Venta.CantidadYaIndicada && fraccionado &&
      (tipo == QLatin1String("P") || tipo == QLatin1String("R")))
    Venta.CantidadAAgregar = LeerPesoBalanza();

  // A number no line bears yet, taken under the lock so that two adds never share one.
  int numero = 0;
  {
    QMutexLocker candado(&Venta.CandadoRenglones);
    numero = ++Venta.ContadorRenglones;
    while (Venta.Renglon(TVentaEnCurso::NombreRenglon(QString::number(numero)))) numero = ++Venta.ContadorRenglones;
  }
  // While the line is built the customer promotion keeps out (it reads AgregandoRenglon); the flag
  // drops on every way out.
  EscribirLog(QStringLiteral("Renglón Nuevo"));
  const QString columnaPrecio = ColumnaPrecioListaActual();
  struct TBandera {
    bool& b;
    explicit TBandera(bool& v) : b(v) { b = true; }
    ~TBandera() { b = false; }
  } agregando(Venta.AgregandoRenglon);

  const QString id = LeerTexto(P, QStringLiteral("id"));
  const Currency cantidad = Venta.CantidadAAgregar;
  const Currency precioLista = LeerMoneda(P, columnaPrecio);
  // A given price wins over the list's: always for a department, otherwise when above the
  // floor that tells a typed price from none.
  const Currency precio =
      (tipo == QLatin1String("U") || Venta.PrecioAAgregar > kPrecioMinimoDado) ? Venta.PrecioAAgregar : precioLista;

  // A column that fails cancels the row, so the lines table never keeps a half-written one.
  tbl.Append();
  try {
    tbl.FieldByName(QStringLiteral("idRenglon")).SetValue(numero);
    tbl.FieldByName(QStringLiteral("idProducto")).SetValue(id);
    if (VersionParametros >= 10) EscribirSiExiste(tbl, QStringLiteral("idFamilia"), LeerTexto(P, QStringLiteral("idFamilia")));
    for (const char* c : {"__TieneOpcionales", "__TieneRG532923"}) {
      const QString col = QString::fromLatin1(c);
      if (Tiene(tbl, col) && TieneValor(P, col)) tbl.FieldByName(col).SetValue(P.FieldByName(col).AsVariant());
    }
    EscribirSiExiste(tbl, QStringLiteral("__bIVAExento"), QStringLiteral("F"));
    if (Tiene(tbl, QStringLiteral("__bIVAExento")) && TieneValor(P, QStringLiteral("bIVAExento")))
      tbl.FieldByName(QStringLiteral("__bIVAExento")).SetValue(LeerTexto(P, QStringLiteral("bIVAExento")));
    // A pending name suffix belongs to this line only: used, it is cleared.
    tbl.FieldByName(QStringLiteral("rCantidad")).SetValue(cantidad.ADouble());
    for (const char* c : {"sCodProducto", "sTipoProducto"})
      tbl.FieldByName(QString::fromLatin1(c)).SetValue(LeerTexto(P, QString::fromLatin1(c)));
    QString nombre = LeerTexto(P, QStringLiteral("sNombre"));
    if (!NombreSufijoPendiente.isEmpty()) {
      nombre += QStringLiteral(" (") + NombreSufijoPendiente + QLatin1Char(')');
      NombreSufijoPendiente.clear();
    }
    tbl.FieldByName(QStringLiteral("sNombre")).SetValue(nombre);
    // Net and total from the price the customer pays: the internal tax (a percentage of a
    // department's price) comes off before the VAT, which an exempt customer in Panama does not pay.
    tbl.FieldByName(QStringLiteral("rPrecioU")).SetValue(precio.ADouble());
    const Currency valorImpInterno = LeerMoneda(P, QStringLiteral("rValorImpInterno"));
    Currency impInterno = valorImpInterno;
    if (tipo == QLatin1String("U") && valorImpInterno > Currency())
      impInterno = A4(LD(precio) * LD(valorImpInterno) / 100.0L);
    Currency porcIVA = LeerMoneda(P, QStringLiteral("rPorcIVA"));
    if (sPais.compare(QLatin1String("Panama"), Qt::CaseInsensitive) == 0 &&
        Venta.CondicionIVACliente().toLower() == QLatin1String("exento"))
      porcIVA = Currency();
    const Currency neto = RD((LD(precio) - LD(impInterno)) / (1.0L + LD(porcIVA) / 100.0L) * LD(cantidad));
    const Currency total = RD(LD(precio) * LD(cantidad));
    tbl.FieldByName(QStringLiteral("rNeto")).SetValue(neto.ADouble());
    tbl.FieldByName(QStringLiteral("rPorcIVA")).SetValue(porcIVA.ADouble());
    long double dgr = LD(LeerMoneda(P, QStringLiteral("rPorcDGR")));
    if (Tiene(Venta.Clientes, QStringLiteral("rCoeficienteDGR")) && Venta.Clientes.Active() && !Venta.Clientes.IsEmpty())
      dgr *= LD(LeerMoneda(Venta.Clientes, QStringLiteral("rCoeficienteDGR")));
    tbl.FieldByName(QStringLiteral("rPorcDGR")).SetValue(double(dgr));
    if (Tiene(P, QStringLiteral("rValorImpInterno")))
      EscribirSiExiste(tbl, QStringLiteral("rValorImpInterno"), impInterno.ADouble());
    tbl.FieldByName(QStringLiteral("rDescuentos")).SetValue(0.0);
    tbl.FieldByName(QStringLiteral("rTotal")).SetValue(total.ADouble());
    tbl.FieldByName(QStringLiteral("rImpuestos")).SetValue((total - neto).ADouble());
    tbl.FieldByName(QStringLiteral("rStock")).SetValue(LeerMoneda(P, QStringLiteral("rStock")).ADouble());
    tbl.FieldByName(QStringLiteral("rCostoU")).SetValue(LeerMoneda(P, QStringLiteral("rCostoU")).ADouble());
    if (Tiene(P, QStringLiteral("sEan"))) EscribirSiExiste(tbl, QStringLiteral("sEan"), LeerTexto(P, QStringLiteral("sEan")));
    tbl.Post();
  } catch (...) {
    tbl.Cancel();
    throw;
  }

  // A null cap counts as 0, as the checkout's cap check treats it.
  const Currency topeProducto = Tope(P, QStringLiteral("rTopeDescuento"));
  const Currency topeCliente = Tope(Venta.Clientes, QStringLiteral("rTopeDescuento"));
  const Currency topePuesto = Currency::DesdeDouble(rTopeDescuento);
  const Currency topeOperador =
      Currency::DesdeDouble(double(Ganchos.LimiteDescuentoOperador ? Ganchos.LimiteDescuentoOperador() : 100.0L));

  // The name; grouping names the line after the product.
  const QString nombreLinea =
      TVentaEnCurso::NombreRenglon(bAgruparProductosIdenticos ? id : QString::number(Venta.ContadorRenglones));
  TRengVentas* r = nullptr;
  try {
    // A line that cannot be created takes its row with it: no row may stay without its line.
    r = Venta.CrearRenglon(nombreLinea, bPuedeEditarPrecioUnitario, rTopeDescuento != 0, bPuedeEditarCantidad, true);
  } catch (...) {
    if (tbl.Locate(QStringLiteral("idRenglon"), numero)) tbl.Delete();
    throw;
  }
  r->SetEsFraccionado(LeerTexto(P, QStringLiteral("bEsFraccionado")) == QLatin1String("T"));
  if (Tiene(P, QStringLiteral("sPromocion"))) r->sPromocion = LeerTexto(P, QStringLiteral("sPromocion"));
  if (Tiene(P, QStringLiteral("idFamilia"))) r->sFamilia = LeerTexto(P, QStringLiteral("idFamilia"));
  r->PrecioUnitSinPromocion = precioLista;
  r->RecordCurrent = numero;
  r->DecimalPlaces = P.FieldByName(QStringLiteral("iDecimales")).AsInteger();
  r->TopeDescuento = tipo == QLatin1String("U") ? Currency() : LeerMoneda(P, QStringLiteral("rTopeDescuento"));
  if (Tiene(P, QStringLiteral("rCantUnidadesPorBulto")))
    r->UnidadesPorBulto = LeerMoneda(P, QStringLiteral("rCantUnidadesPorBulto"));
  r->SetImpuestoInterno(LeerMoneda(P, QStringLiteral("rValorImpInterno")));
  r->idProducto = id;
  r->OnDblClick = [this](TRengVentas& s) {
    if (Ganchos.RengVentasOnDblClick) Ganchos.RengVentasOnDblClick(s);
  };
  r->OnClickSeccion = [this](TRengVentas& s, TSeccionRenglon seccion) {
    if (Ganchos.RengVentasOnClickSeccion) Ganchos.RengVentasOnClickSeccion(s, seccion);
  };
  r->OnChangeQuantity = [this](TRengVentas& s) {
    if (Ganchos.RengVentasOnChangeQuantity) Ganchos.RengVentasOnChangeQuantity(s);
  };
  r->OnChangePrice = [this](TRengVentas& s) {
    if (Ganchos.RengVentasOnChangePrice) Ganchos.RengVentasOnChangePrice(s);
  };
  r->TopDiscount = std::min(std::min(topeProducto, topeCliente), topePuesto);
  r->TopeDescuentoPromociones = r->TopDiscount;
  r->TopDiscount = std::min(r->TopDiscount, topeOperador);
  r->SetDiscount(Venta.PorcentajeDescuentoGlobal);
  r->NegativeQuantity = false;
  (void)r->TieneOpcionales();  // the options button shows when it has options
  if (tipo == QLatin1String("U") && LeerMoneda(P, QStringLiteral("rValorImpInterno")) > Currency())
    r->ImpuestoInternoPorc = LeerMoneda(P, QStringLiteral("rValorImpInterno"));
  r->Devolucion = TipoOperacion == 1   ? TTipoDevolucion::tdDevolver
                  : TipoOperacion == 2 ? TTipoDevolucion::tdAgregar
                                       : TTipoDevolucion::tdNormal;
  r->Recalcular();

  // The row takes the line's number when they differ.
  if (!bAgruparProductosIdenticos && numero != Venta.ContadorRenglones &&
      tbl.Locate(QStringLiteral("idRenglon"), numero)) {
    tbl.Edit();
    tbl.FieldByName(QStringLiteral("idRenglon")).SetValue(Venta.ContadorRenglones);
    tbl.Post();
    r->RecordCurrent = Venta.ContadorRenglones;
  }
  return r;
}

void TMostradorVenta::AbrirOpcionales() {
  TRengVentas* r = RenglonOpcionesPendiente;
  RenglonOpcionesPendiente = nullptr;
  if (!r || r->Eliminado()) return;
  if (std::find(Venta.Renglones().begin(), Venta.Renglones().end(), r) == Venta.Renglones().end()) return;
  if (r->OnDblClick) r->OnDblClick(*r);
}

void TMostradorVenta::HabilitarRubros() {
  QString cantidad;
  ObtenerValorTablaDesdeFS(QStringLiteral("COUNT(*)"), QStringLiteral("Productos"),
                           QStringLiteral("DeletedOn is null AND bActivo=") + QuotedStr(QStringLiteral("T")) +
                               QStringLiteral(" AND sTipoProducto = ") + QuotedStr(QStringLiteral("U")),
                           cantidad);
  Vista().RubroHabilitado(cantidad != QLatin1String("0") && !cantidad.isEmpty() && !BuscarSoloCodigoDeBarras);
}
