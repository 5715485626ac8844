#pragma once
// One line of the sale in progress (TRengVentas): one product with its quantity, unit price,
// discount, promotion, taxes, options and comment. The line lives as this object, owned by the
// sale in progress (TVentaEnCurso, sale/uventaencurso.h), and as one row of the sale's in-memory
// table tblRenglones, found by its integer idRenglon; totals, checkout, printing and orders read
// the row. Every change ends in the recompute (OnChangeData), which writes every amount of the
// row with the company's rounding.
//
// The panel of the line is plain values (TPanelRenglon): the recompute reads the quantity, price
// and name edits from it and writes what the screen shows into it; the view draws it.
//
// The unit also declares the option item TProductoOpcional, the customer promotion record a line
// keeps (TPromocionTipo0) and the multi-line promotion record of the promotions engine
// (TPromocionMultiRenglon). Everything runs on the main thread.
//
// The implementation is split by concern: uRengVentas.cpp (creation, plain setters, names),
// uRengVentas_recalculo.cpp (the recompute and the ticket maximum), uRengVentas_promociones.cpp
// (the promotion setters and the price writes), uRengVentas_botones.cpp (plus, minus, the panel's
// handlers), uRengVentas_opcionales.cpp (options, add-ons, nested rows).

#include "data/currency.h"
#include "data/fechahora.h"
#include "sale/upanelrenglon.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TMemTable;
class TVentaEnCurso;
class TGrupoOpcional;  // an option group of the line editor

enum class TTipoDevolucion { tdNormal, tdDevolver, tdAgregar };
// TSeccionRenglon is with the panel's values (sale/upanelrenglon.h).

class TRengVentas;
// A click on one part of a line.
using TClickSeccionEvent = std::function<void(TRengVentas& Sender, TSeccionRenglon Seccion)>;
using TEventoRenglon = std::function<void(TRengVentas& Sender)>;

// A value to four decimals, a half away from zero: what every setter of the line does first.
Currency ACuatroDecimales(long double valor);

// --- Options and add-ons ----------------------------------------------------------------------

class TProductoOpcional;
using TListaOpcionales = std::vector<std::unique_ptr<TProductoOpcional>>;

// An option or add-on attached to a sale line (or nested in another item).
class TProductoOpcional {
public:
  TProductoOpcional(const QString& ANombre, const QString& Aid, const QString& AidProductoExtendido, double ACantidad,
                    const QString& ATipo, const QString& AReferencia, const QString& AFamilia,
                    const QString& AAgruparPor, int AOrden, int AOrden2);
  TProductoOpcional(const TProductoOpcional&) = delete;
  TProductoOpcional& operator=(const TProductoOpcional&) = delete;

  QString Nombre;
  QString id;                   // the key the membership tests compare: option product or extended row
  QString idProductoExtendido;  // the option product's id or the extended-product link; empty for add-on lines
  QString Tipo;                 // product type letter; "P" for items made from add-on lines and stored orders
  QString Referencia;
  QString Familia;
  QString AgruparPor;
  int Orden = 0;
  int Orden2 = 0;

  // Written only while CantidadEditable is set.
  double Cantidad() const { return m_cantidad; }
  void SetCantidad(double valor);
  bool Seleccionado() const { return m_seleccionado; }
  void SetSeleccionado(bool valor);
  TGrupoOpcional* Grupo() const { return m_grupo; }
  void SetGrupo(TGrupoOpcional* valor);

  bool CantidadEditable = false;
  bool EsFraccionado = false;
  // Marks of the line editor and the checkout: deleted instead of removed (neither saved as
  // stock nor printed), touched by the operator, and the option's own minimum and maximum
  // (kNoEncontrado when the product leaves them null).
  bool bEliminar = false;
  bool Tocado = false;
  int Minimo = -99999999;
  int Maximo = -99999999;

  // Items nested in this one; owned.
  TListaOpcionales Opcionales;
  TListaOpcionales Adicionales;

private:
  double m_cantidad = 0;
  bool m_seleccionado = false;
  TGrupoOpcional* m_grupo = nullptr;
};

// --- Promotion records of one engine run ----------------------------------------------------

// The customer (kind 0) promotion, copied by value; each line keeps one as PromocionCliente.
struct TPromocionTipo0 {
  bool bEncontrada = false;
  double rPorcentaje = 0;  // negative: a surcharge
  QString id;
  QString sDescripcion;
  QString sLeyendaTicket;
  bool bAplicaSobreElPrecio = false;
  double rImporte = 0;  // the promotion's amount on one line (only in a line's copy)
};

// A promotion that spans several lines (kind 6 by family or by promotion text). It owns its list,
// which does not own the lines.
struct TPromocionMultiRenglon {
  int iTipoRef = 0;
  QString sReferencia;
  QString id;
  QString sDescripcion;
  QString sLeyendaTicket;
  QString sMediosPago;
  int iCantidadMinima = 0;
  Currency rMonto;
  Currency rPorcentaje;
  bool bAplicaSobreElPrecio = false;
  int iCantidadTotal = 0;
  int iGrupos = 0;
  int iCantidadCubierta = 0;
  Currency rBonificacionTotal;
  Currency rBonificacionUnitaria;
  std::vector<TRengVentas*> Renglones;
};

// --- The sale line ----------------------------------------------------------------------------

class TRengVentas {
public:
  // Built over the lines table positioned on the line's new row. Reads idRenglon, sTipoProducto,
  // __TieneOpcionales, rCantidad, rPrecioU (into Price and PrecioUnitSinPromocion), rPorcIVA,
  // rPorcDGR, rStock, sNombre and sCodProducto, builds the panel values and runs the recompute
  // once. The creator (TVentaEnCurso::CrearRenglon) names it; the caller then sets RecordCurrent,
  // idProducto, the caps, the events and Devolucion, and asks for one more recompute.
  TRengVentas(TVentaEnCurso& Venta, TMemTable& ADataSet, bool AEditarPrecioUnitario, bool AShowDiscount,
              bool AEditarCantidades, bool APuedeEditar);
  ~TRengVentas();
  TRengVentas(const TRengVentas&) = delete;
  TRengVentas& operator=(const TRengVentas&) = delete;

  // The line's name in the sale: "RengVentas" + the line number, or + the product id without
  // hyphens when identical products share a line.
  const QString& Name() const { return m_nombreComponente; }
  TVentaEnCurso& Venta() const { return m_venta; }

  // --- Properties: plain fields ---
  bool EditarCantidades = false;
  bool EditarPrecioUnitario = false;
  bool PuedeEditar = false;
  TListaOpcionales Opcionales;   // options chosen for the line
  TListaOpcionales Adicionales;  // add-ons attached to the line (line editor)
  QString idRengVentas;          // idRenglon of the row at creation, as text
  int RecordCurrent = 0;         // the row's idRenglon
  int DecimalPlaces = 0;
  bool NegativeQuantity = false;
  bool ShowDiscount = false;
  Currency TopDiscount = Currency(100);
  QString idProducto;
  Currency PrecioUnitSinPromocion;
  Currency ImpuestoInternoPorc;
  TEventoRenglon OnDblClick;
  TEventoRenglon OnChangeQuantity;
  TEventoRenglon OnChangePrice;
  TClickSeccionEvent OnClickSeccion;
  bool PromocionConImpuestos = false;
  Currency TopeDescuento;
  Currency TopeDescuentoPromociones;
  Currency UnidadesPorBulto;
  bool PromocionAplicaSobreElPrecio = false;
  TTipoDevolucion Devolucion = TTipoDevolucion::tdNormal;
  TFechaHora fCarga;
  QString idRenglonPadre;
  bool bEsAdicional = false;
  QString sPromocion;
  QString sFamilia;
  QString sMediosPago;
  // The customer promotion recorded on the line (the promotions engine fills and empties it).
  TPromocionTipo0 PromocionCliente;
  // When the customer's percentage was added to a percentage the line already carried (the line
  // then takes the customer promotion's name): that earlier promotion's percentage and name, so
  // that the line shows each promotion with its own amount. Emptied with the line's promotion.
  struct TPromocionSumada {
    QString idCliente;  // the customer promotion added on top
    Currency Porcentaje;
    QString Descripcion;
  } PromocionAnteriorAlCliente;

  // --- Properties: read only ---
  const QString& LabelProducto() const { return m_panel.CaptionProducto; }
  const QString& Concepto() const { return m_concepto; }
  bool Eliminado() const { return m_eliminado; }
  const TPanelRenglon& BasePanel() const { return m_panel; }
  const QString& TipoProducto() const { return m_tipoProducto; }
  // The product's name as the line was created, without the comment.
  const QString& NombreOriginal() const { return m_nombreOriginal; }

  // --- Properties with a setter rule ---
  const QString& Comentario() const { return m_comentario; }
  void SetComentario(const QString& valor);
  QString Nombre() const { return m_panel.CaptionProducto; }
  void SetNombre(const QString& valor);
  bool EsFraccionado() const { return m_esFraccionado; }
  void SetEsFraccionado(bool valor);
  Currency Discount() const { return m_discount; }
  void SetDiscount(Currency valor);
  Currency PromotionPorc() const { return m_promotionPorc; }
  // Raises "El Precio Promocionado NO puede ser menor a cero." when a price-type promotion would
  // make the price negative; the price is then kept.
  void SetPromotionPorc(Currency valor);
  Currency PromotionValue() const { return m_promotionValue; }
  void SetPromotionValue(Currency valor);         // raises as SetPromotionPorc
  void SetPromotionValueRecargo(Currency valor);  // raises as SetPromotionPorc
  // The writes of the promotion kinds that overwrite: the setter without the cap, without the
  // keep-the-better comparison and without the raise to the other field's equivalent; the rest
  // as the setters (the price-type branch and its error, the amount to the net basis, the hint,
  // the recompute). ConservarOtro leaves the other promotion field as it is.
  void ForzarPromotionPorc(Currency valor, bool ConservarOtro);
  void ForzarPromotionValue(Currency valor, bool ConservarOtro);
  Currency Quantity() const { return m_quantity; }
  void SetQuantity(Currency valor);
  Currency Price() const { return m_price; }
  // The operator's price, the line editor, the loaders and the department sale: the new price is
  // also the unpromoted price.
  void SetPrice(Currency valor);
  // The price written by a promotion or the payment coefficient: every rule of SetPrice, but
  // PrecioUnitSinPromocion stays, so clearing the promotion returns to the list price.
  void AsignarPrecioAjustado(Currency valor);
  Currency PrecioSinCoeficiente() const { return m_precioSinCoeficiente; }
  void SetPrecioSinCoeficiente(Currency valor);
  Currency ImpuestoInterno() const { return m_impuestoInterno; }
  void SetImpuestoInterno(Currency valor);
  const QString& idPromocion() const { return m_idPromocion; }
  void SetidPromocion(const QString& valor);
  const QString& DescPromocion() const { return m_descPromocion; }
  void SetDescPromocion(const QString& valor);
  const QString& LeyendaTicket() const { return m_leyendaTicket; }
  void SetLeyendaTicket(const QString& valor);
  Currency rPorcDGR() const { return m_porcDGR; }
  // Written into the line's row and read back from it.
  void SetrPorcDGR(Currency valor);
  Currency PorcIVA() const { return m_porcIVA; }
  Currency Stock() const { return m_stock; }

  // The promotion and the discount of the last recompute as the customer reads them: with VAT
  // (ConIVA, each rounded once) or net, as the row holds them. The line's strip shows them and
  // the sale's discounts label adds them up.
  Currency PromocionVista(bool ConIVA) const { return ConIVA ? m_promocionBruta : m_promocionesCalculadas; }
  Currency DescuentoVisto(bool ConIVA) const { return ConIVA ? m_descuentoBruto : m_descuentosCalculados; }
  // Net as the last recompute wrote them into the row (a row written since by someone else no
  // longer holds them).
  Currency PromocionNeta() const { return m_promocionesCalculadas; }
  Currency DescuentoNeto() const { return m_descuentosCalculados; }

  // --- The recompute ---
  // Never raises: an amount that cannot be computed is logged and the row keeps its values. The
  // events it fires (OnChangePrice, OnChangeQuantity) run after the row is written.
  void OnChangeData();
  void Recalcular();
  // The recompute, then the sale's line-changed hook with the lines table.
  void Refrescar();
  // Adds a quantity; refused silently past the stock, undone past the ticket maximum.
  void IncQuantity(Currency Cantidad);
  // True when the line breaks the company's ticket maximum (the message is shown).
  bool SuperaMontoMaximoTicket();
  // Removes the line's promotion; no recompute (the promotions engine recomputes after).
  void LimpiarPromocion();
  // Deletes the line as its delete button does.
  void Eliminar();

  // --- The panel's controls ---
  // What the operator typed into the edits (no recompute: the handlers below run it).
  void EscribirEditCantidad(Currency valor) { m_panel.ValorCantidad = valor; }
  void EscribirEditPrecio(Currency valor) { m_panel.ValorPrecio = valor; }
  void EscribirEditNombre(const QString& valor) { m_panel.TextoNombre = valor; }
  void BotonMasClick();
  void BotonMenosClick();
  // The editing-done and exit events of the price edit (EsCantidad false) and of the quantity
  // edit (EsCantidad true, which first applies the supervisor rule of a smaller quantity).
  void DatosCambiadosEnPanel(bool EsCantidad);
  void DobleClick();
  void ClickSeccion(TSeccionRenglon Seccion);

  // --- Options and add-ons ---
  // True when the product has options (never for type "U"); shows the options button accordingly.
  bool TieneOpcionales();
  bool ExisteOpcional(const QString& Clave) const;
  bool ExisteAdicional(const QString& Clave) const;
  // Adds a nested row for an add-on line.
  void AgregarAdicionalAnidado(const QString& Nombre, Currency Cantidad, Currency Importe);
  // Removes the nested rows (last to first) and hides their container. Never fails.
  void LimpiarAdicionales();
  // Hides the line's panel.
  void OcultarPanel();
  int CantOpcionalesCache() const { return m_cantOpcionalesCache; }

private:
  friend class TVentaEnCurso;

  bool EsServicioODepartamento() const;  // types "S" and "U": no stock rule, editable name
  bool LocalizarFila();
  void RefrescarPanel();
  void RefrescarFranja();
  QString TextoOpciones() const;
  void EscribirFila();
  void AvisarRefresco();
  void AplicarPrecio(Currency valor, bool moverSinPromocion);
  Currency PrecioPromocionado(Currency rebaja) const;
  // The amount-type promotion V over the whole line as a lower unit price (V / Quantity).
  void RebajarPrecioPorMonto(Currency V);
  // Adds Paso to the quantity when the stock rule and the ticket maximum allow it (the quantity
  // edit shows it); false, with nothing changed, otherwise.
  bool SumarCantidadSiCabe(Currency Paso);
  void DispararCambioPrecio();

  TVentaEnCurso& m_venta;
  TMemTable* m_tabla;  // TablaRenglones
  int m_filaVista = -1;  // where LocalizarFila last found the row (a hint, checked before use)
  QString m_nombreComponente;

  bool m_actualizando = true;
  QString m_tipoProducto;
  QString m_nombreOriginal;
  Currency m_porcIVA;
  Currency m_stock;
  int m_cantOpcionalesCache = -1;
  QString m_descPromocionAnterior;
  QString m_leyendaTicketAnterior;
  TPanelRenglon m_panel;
  QString m_concepto;
  bool m_eliminado = false;

  QString m_comentario;
  bool m_esFraccionado = true;
  Currency m_discount;
  Currency m_promotionPorc;
  Currency m_promotionValue;
  Currency m_quantity;
  Currency m_price;
  Currency m_precioSinCoeficiente;
  Currency m_impuestoInterno;
  QString m_idPromocion;
  QString m_descPromocion = QStringLiteral("Se está aplicando una Promoción");
  QString m_leyendaTicket = QStringLiteral("DESCUENTO GENERAL");
  Currency m_porcDGR;
  // What the last recompute wrote into the row, net of VAT: the promotion (all of it, and the
  // part of it that is the customer promotion) and the discount. The strip shows these.
  Currency m_promocionesCalculadas;
  Currency m_parteClienteCalculada;  // the second promotion's part, when the line carries two
  QString m_descripcionSegunda;      // and its name
  Currency m_descuentosCalculados;
  // The same with VAT, each rounded once from the unrounded amount.
  Currency m_promocionBruta;
  Currency m_segundaBruta;
  Currency m_descuentoBruto;
};
