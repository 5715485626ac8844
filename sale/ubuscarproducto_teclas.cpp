// The product field's keys, the product list's Enter and colours, the quick-access product
// buttons, the new-product button and the removal of a line by its code ("-*").
#include "sale/umostradorventa.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_utilidades.h"
#include "data/panelclasses.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "sale/urengventas_calculo.h"
#include "settings/upermisos.h"
#include "settings/variables_configuracion.h"

#include <Qt>
#include <cmath>

using namespace calculo_renglon;

namespace {
const QString kTextoDelivery = QStringLiteral("Solo se puede editar el Delivery cuando el estado es \"En Preparación\".");

// The add from the field's Enter, the list and a product button: these are the screen's own handlers
// and nothing above them catches, so a refusal on the way (a scale that cannot be read) is told here and
// the product is not added.
void AgregarOAvisar(TMostradorVenta& Mostrador) {
  try {
    (void)Mostrador.AgregarProducto(true);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("AgregarProducto: ") + MensajeDe(e));
    MensajeModal(QStringLiteral("Mostrova"), MensajeDe(e), TTipoMensaje::Error);
  }
}
}  // namespace

bool TMostradorVenta::DeliveryNoEditable() {
  if (Venta.idPedidoDelivery.isEmpty() || Venta.PedidoDeliveryEnPreparacion) return false;
  // The system message box of the field and the program's dialog of the list say the same; both
  // go through the modal hook.
  MensajeModal(QStringLiteral("Información"), kTextoDelivery, TTipoMensaje::Informacion);
  return true;
}

QString TMostradorVenta::edtProductoKeyDown(const QString& T) {
  TMemTable& P = Venta.Productos;
  // A second Enter while one is being handled (a scanner's burst) is left to the field.
  if (Venta.ProcesandoEnter || T.isEmpty()) return T;
  // The removal command; the field keeps the text unless the removal cleared it.
  if (T.startsWith(QLatin1String("-*"))) {
    m_buscadorLimpiado = false;
    (void)QuitarRenglonPorCodigo(T, false);
    return m_buscadorLimpiado ? QString() : T;
  }
  // A delivery already sent to the kitchen takes no more lines.
  if (DeliveryNoEditable()) return T;
  // Enter searches at once, without the numeric wait, and marks itself busy until it leaves.
  struct TBandera {
    bool& b;
    explicit TBandera(bool& v) : b(v) { b = true; }
    ~TBandera() { b = false; }
  } procesando(Venta.ProcesandoEnter);
  tmrBuscarProducto.stop();
  ContadorEsperaNumerica = 9999;
  Buscar(T);
  // A product found and active is added; a department without an amount asks for one as a
  // department sale.
  if (!Venta.idProductoBuscado.isEmpty() && !P.IsEmpty() && LeerTexto(P, QStringLiteral("bActivo")) == QLatin1String("T")) {
    Vista().ListaProductosVisible(false);
    if (Venta.PrecioAAgregar.EsCero() && LeerTexto(P, QStringLiteral("sTipoProducto")).toUpper() == QLatin1String("U")) {
      if (Ganchos.actRubroExecute) Ganchos.actRubroExecute();
      else EscribirLog(QStringLiteral("actRubroExecute: la venta por rubro no está disponible"));
    } else {
      AgregarOAvisar(*this);
    }
    Venta.CantidadAAgregar = Currency(1);
    Vista().TextoProducto(QString());
    Vista().EnfocarBuscador();
    return QString();
  }
  // Not found: said (where the station wants it) and heard, and the field is emptied for the next
  // scan.
  if (MostrarMensajeDeProductoNoEncontrado)
    MensajeModal(QStringLiteral("Mostrova"), QStringLiteral("No se encontro el producto ") + T, TTipoMensaje::Error);
  if (UsarSonidos) ReproducirSonido(CarpetaPrograma() + QStringLiteral("beepi.wav"));
  Vista().TextoProducto(QString());
  return QString();
}

bool TMostradorVenta::TeclaAceptadaEnBuscador(int Tecla, bool TeclaNumerica) {
  if (!BuscarSoloCodigoDeBarras) return true;
  switch (Tecla) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Delete:
      return true;
    default:
      break;
  }
  if (Tecla >= Qt::Key_0 && Tecla <= Qt::Key_9) return true;
  if (Tecla == Qt::Key_Asterisk && TeclaNumerica) return true;
  return Tecla >= Qt::Key_F1 && Tecla <= Qt::Key_F12;
}

void TMostradorVenta::EscapeEnBuscador() {
  Vista().ListaProductosVisible(false);
  Vista().TextoProducto(QString());
  Vista().EnfocarBuscador();
}

bool TMostradorVenta::MoverEnLista(int Direccion, bool ListaVisible) {
  if (!ListaVisible || BuscarSoloCodigoDeBarras) return false;
  TMemTable& P = Venta.Productos;
  Vista().ListaProductosVisible(true);
  if (Direccion > 0) {
    if (P.RecNo() < P.RecordCount() - 1) P.Next();
  } else if (P.RecNo() > 0) {
    P.Prior();
  }
  return true;
}

void TMostradorVenta::ProductosGridAceptar() {
  TMemTable& P = Venta.Productos;
  if (DeliveryNoEditable()) return;
  if (P.IsEmpty() || LeerTexto(P, QStringLiteral("id")).isEmpty()) return;
  Vista().ListaProductosVisible(false);
  if (Vista().ListaEnMovimientoStock()) {
    if (Ganchos.CreaMovStockItem) Ganchos.CreaMovStockItem(Venta.CantidadAAgregar);
    else EscribirLog(QStringLiteral("CreaMovStockItem: el movimiento de stock no está disponible"));
    return;
  }
  AgregarOAvisar(*this);
  Vista().TextoProducto(QString());
  Vista().EnfocarBuscador();
}

TMostradorVenta::TColoresCelda TMostradorVenta::ColoresCelda(int Columna, bool Seleccionada) {
  TMemTable& P = Venta.Productos;
  TColoresCelda c;
  if (!P.Active() || P.IsEmpty()) return c;
  // Asked once per operator: the grid asks for every cell it paints.
  if (!m_permisoStockLeido || m_operadorPermisoStock != UsuarioLogin) {
    QString error;
    m_permisoStock = VerificarPermiso(QString(), QString(), QStringLiteral("actStock"), error);
    m_operadorPermisoStock = UsuarioLogin;
    m_permisoStockLeido = true;
  }
  c.TextoRojo = m_permisoStock && !Seleccionada &&
                LeerTexto(P, QStringLiteral("sTipoProducto")).toUpper() == QLatin1String("P") &&
                LeerMoneda(P, QStringLiteral("rStock")) <= Currency();
  if (Columna == 0) {
    const QString color = P.IndiceCampo(QStringLiteral("sColor")) >= 0 ? LeerTexto(P, QStringLiteral("sColor")) : QString();
    c.Fondo = color.isEmpty() ? QStringLiteral("white") : color;
  }
  c.ContrasteDelTema = Seleccionada;
  c.Negrita = Columna == 3;
  return c;
}

void TMostradorVenta::ClickBtnPRD(const TPanelItem& Sender, const QString& T) {
  TMemTable& P = Venta.Productos;
  // A delivery already sent to the kitchen takes no more lines.
  if (DeliveryNoEditable()) return;
  // The whole list, so that the button's product is found whatever the last search left.
  Vista().EnfocarBuscador();
  P.SetFiltered(false);
  Venta.CantidadYaIndicada = false;
  // By the id index first, the fast way; a row outside it by a plain search.
  if (!P.FindKey(QStringLiteral("ixdID"), Sender.Id()) && !P.Locate(QStringLiteral("id"), Sender.Id())) return;
  // The typed text gives the quantity, or an amount to buy with it.
  QString texto = T;
  const bool esImporte = texto.contains(sSimboloMoneda) || UsarSubtotalEnCargaRapida;
  if (!sSimboloMoneda.isEmpty()) texto.remove(sSimboloMoneda);
  texto.remove(QLatin1Char('*'));
  bool ok = false;
  const double leido = QString(texto).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
  if (esImporte) {
    double precio = LeerMoneda(P, QStringLiteral("rPrecioU")).ADouble();
    if (precio == 0) precio = 1;
    const double importe = ok ? leido : precio;
    const double q = importe / precio;
    Venta.CantidadAAgregar = LeerTexto(P, QStringLiteral("bEsFraccionado")) == QLatin1String("T")
                                 ? A4(q)
                                 : Currency::DesdeDouble(std::trunc(q));
  } else {
    Venta.CantidadAAgregar = ok ? Currency::DesdeDouble(leido) : Currency(1);
  }
  AgregarOAvisar(*this);
  Vista().TextoProducto(QString());
  Vista().EnfocarBuscador();
}

void TMostradorVenta::sbAgregarProductoClick() {
  RegistrarVistaPantalla(QStringLiteral("productos"), QStringLiteral("Nuevo Producto"));
  if (Ganchos.NuevoProducto) Ganchos.NuevoProducto();
  else EscribirLog(QStringLiteral("NuevoProducto: el editor de productos no está disponible"));
  RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main"));
  TMemTable& P = Venta.Productos;
  if (P.Active() && !P.IsEmpty() && LeerTexto(P, QStringLiteral("bFavorito")) == QLatin1String("T")) {
    Vista().LimpiarBotonesAccesoRapido();
    Vista().CargarPanelAccesoRapido();
  }
  Vista().EnfocarBuscador();
  Vista().IniciarScanner();
}

bool TMostradorVenta::QuitarRenglonPorCodigo(const QString& Texto, bool SoloVerificar) {
  if (!Texto.startsWith(QLatin1String("-*"))) return false;
  if (SoloVerificar) return true;
  const QString codigo = Texto.mid(2).trimmed();
  if (codigo.isEmpty()) return true;
  TMemTable& tbl = Venta.tblRenglones;
  tbl.SetFiltered(false);
  for (tbl.First(); !tbl.Eof(); tbl.Next()) {
    if (LeerTexto(tbl, QStringLiteral("sCodProducto")) != codigo && LeerTexto(tbl, QStringLiteral("sEan")) != codigo)
      continue;
    TRengVentas* r = Venta.RenglonDeFila(tbl);
    if (!r) continue;  // a row without its line: the next one
    m_buscadorLimpiado = true;
    Vista().TextoProducto(QString());
    r->Eliminar();
    break;
  }
  return true;
}
