// What the sale screen does with the presses of its customisable panel, and the panel's set-up
// by the sale screen's reset.
#include "app/umain_paneles.h"

#include "kit/MesaButton.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaTheme.h"
#include "kit/PanelPersonalizable.h"
#include "kit/ueditarbotondemesa.h"
#include "app/ucomandos.h"
#include "app/umain_venta.h"
#include "kit/uventanas.h"
#include "data/dmConexion.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "data/ui/globales_ui.h"
#include "platform/memtable.h"
#include "sale/umostradorventa.h"
#include "sale/uventaencurso.h"
#include "settings/ui/ueditarbotonpanelinteligente.h"
#include "settings/ui/ueditartabspanelinteligente.h"
#include "settings/variables_configuracion.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

namespace {
void Registrar(const char* Gancho) { EscribirLog(QStringLiteral("Sin instalar: ") + QString::fromLatin1(Gancho)); }

// Looks at the table's current row, so it only means something after a Locate that found its row.
// A table without one of the two fields is not held inactive on its account.
bool Inactivo(TMemTable& t) {
  auto activo = t.FindField(QStringLiteral("bActivo"));
  auto borrado = t.FindField(QStringLiteral("DeletedOn"));
  return (activo && activo->AsString() == QLatin1String("F")) || (borrado && !borrado->AsString().isEmpty());
}
}  // namespace

// The name depends on RealmLogin, so each realm has its own layout file and the path must be asked
// for again when the realm changes.
QString TPanelesPrincipal::ArchivoPanel() const {
  return CarpetaDatos() + NombreArchivoRealm(RealmLogin) + QStringLiteral("_pp.json");
}

// The colours are only stored by the assignments; the last call passes them on to the buttons that
// exist at that moment. It therefore has to run again after buttons are added or the palette
// changes.
void TPanelesPrincipal::AplicarColoresPanelPersonalizable() {
  TPanelPersonalizable* p = PanelPersonalizable1;
  p->ColorNormal = QColorAColorPanel(p->palette().color(QPalette::Window));
  p->ColorHover = QColorAColorPanel(ColorAcentoClaro);
  p->ColorActive = 255;
  p->ActualizarColoresBotones();
}

// A setting of 0 or less means no size was chosen and gives 1.0.
void TPanelesPrincipal::SetButtonSize() { PanelPersonalizable1->SetButtonSize(PanelButtonSize > 0 ? PanelButtonSize : 1.0); }

// Runs at every reset, so all of it except the load can be repeated: the handlers are replaced,
// not added. NombreArchivo has to be set before the load further down.
void TPanelesPrincipal::PrepararPanelPersonalizable(bool PrimeraLlamada) {
  TPanelPersonalizable* p = PanelPersonalizable1;
  // The handlers (the payment ones bound again at every reset), the tables, the file, the look.
  p->OnClickButtonProducto = [this](QWidget* b) { PanelPersonalizable1ClickButtonProducto(b); };
  p->OnClickButtonCliente = [this](QWidget* b) { PanelPersonalizable1ClickButtonCliente(b); };
  p->OnClickButtonFamilia = [this](QWidget* b) { PanelPersonalizable1ClickButtonFamilia(b); };
  p->OnClickButtonDescuentos = [this](TBCMDButtonPanel* b) { PanelPersonalizable1ClickButtonDescuentos(b); };
  p->OnClickButtonLista = [this](QObject* b) { PanelPersonalizable1ClickButtonLista(b); };
  p->OnClickButtonMovCaja = [this](QWidget* b) { PanelPersonalizable1ClickButtonMovCaja(b); };
  p->OnClickButtonMesa = [this](TMesaButton* b) { PanelPersonalizable1ClickButtonMesa(b); };
  p->OnClickDataButton = [this](QWidget* b) { PanelPersonalizable1ClickDataButton(b); };
  p->OnEditTabs = [this](QTabBar* t) { PanelPersonalizable1EditTabs(t); };
  // The returned handler keeps a reference to the hook, not a copy, and looks at it on each press,
  // so a hook installed in Enlaces after this call still works. For that the argument must be the
  // member of Enlaces itself; a temporary would be gone by the time of the press.
  auto pago = [](const std::function<void(QWidget*)>& Enlace, const char* Nombre) {
    return [&Enlace, Nombre](TBCMDButtonPanel* b) {
      if (Enlace) Enlace(b);
      else Registrar(Nombre);
    };
  };
  p->OnClickButtonPagoEfectivo = pago(Enlaces.PagoEfectivo, "PagoEfectivo");
  p->OnClickButtonPagoTarjeta = pago(Enlaces.PagoTarjeta, "PagoTarjeta");
  p->OnClickButtonPagoCheque = pago(Enlaces.PagoCheque, "PagoCheque");
  p->OnClickButtonPagoTransferencia = pago(Enlaces.PagoTransferencia, "PagoTransferencia");
  p->CantidadMesas = iCantidadDeMesas;
  p->NombreArchivo = ArchivoPanel();
  // A theme without a valid header colour falls back to a dark grey.
  p->SetMenuColor(QColorAColorPanel(ObtenerTema().ColorEncabezado.isValid() ? ObtenerTema().ColorEncabezado : QColor(0x4A, 0x4A, 0x4A)));
  p->SetAlphabetColor(QColorAColorPanel(ObtenerTema().ColorFondoSecundario));
  AplicarColoresPanelPersonalizable();
  // Skipped when the size is already the configured one, so a reset does not resize the buttons
  // for nothing.
  if (PanelButtonSize > 0 && PanelButtonSize != p->ButtonSize()) p->SetButtonSize(PanelButtonSize);
  // The stored layout is read once, on the first reset, with its tab shown; a file that cannot be
  // read is logged and leaves the panel empty, and an empty panel gives its place back.
  if (PrimeraLlamada) {
    pcDerecha->setCurrentIndex(1);
    p->SeleccionarPestania(p->PestaniaActual());
    // An exception stops here, so a damaged layout does not keep the sale screen from finishing
    // its reset.
    try {
      (void)p->CargarConfiguracion();  // a missing file leaves an empty panel
    } catch (const std::exception& e) {
      EscribirLogError(QStringLiteral("PanelPersonalizable1.CargarConfiguracion: ") + QString::fromUtf8(e.what()));
    }
    // Repeated because the buttons just read from the file were not there for the first call.
    AplicarColoresPanelPersonalizable();
  }
  // Outside the first-call block on purpose of order: it needs the button count after the load,
  // and it also applies at later resets.
  if (p->CantidadBotones() == 0) pcDerecha->setCurrentIndex(0);
}

// Each check that fails leaves before the search box is cleared, so the typed text survives a
// press that sold nothing.
void TPanelesPrincipal::PanelPersonalizable1ClickButtonProducto(QWidget* Sender) {
  TVentaEnCurso& venta = *Marco.Venta;
  venta.CantidadYaIndicada = false;
  // A delivery already sent to the kitchen takes no more lines.
  if (Marco.Mostrador->DeliveryNoEditable()) return;
  // A department button sells an amount under it.
  if (Tag(Sender) == 3) {
    if (Enlaces.actRubroExecute) Enlaces.actRubroExecute(Sender);
    else Registrar("actRubroExecute");
    return;
  }
  // The button's product becomes the current row of the whole, unfiltered list.
  QLineEdit* buscador = Marco.PantallaVenta ? Marco.PantallaVenta->edtProducto : nullptr;
  // Without a sale screen there is no search box; the text below is then empty and the quantity
  // rule falls back to its defaults.
  if (Marco.PantallaVenta) Marco.PantallaVenta->EnfocarBuscador();
  TMemTable& productos = venta.Productos;
  if (!EsperarDataSetListo(productos)) return;
  // Locate has to see every product; with the search's filter still on, a product outside the
  // typed search would not be found.
  productos.SetFiltered(false);
  if (!productos.Locate(QStringLiteral("id"), HintBoton(Sender))) return;
  // An inactive product is no longer sold.
  if (Inactivo(productos)) return;
  // The typed text gives the quantity, or an amount for it (see CantidadDesdeTextoPanel).
  const QString texto = buscador ? buscador->text() : QString();
  // A price that cannot be read becomes 0, which the amount rule then treats as 1.
  const std::optional<Currency> precio = Currency::DesdeTexto(productos.FieldByName(QStringLiteral("rPrecioU")).AsString());
  const bool fraccionado = productos.FieldByName(QStringLiteral("bEsFraccionado")).AsString() == QLatin1String("T");
  // Set before AgregarProducto, which works on the current row and on the quantity left in the
  // sale; neither is passed as an argument.
  venta.CantidadAAgregar = CantidadDesdeTextoPanel(texto, precio.value_or(Currency()), fraccionado, sSimboloMoneda,
                                                   UsarSubtotalEnCargaRapida);
  (void)Marco.Mostrador->AgregarProducto(true);  // the new line shows itself
  // The typed text was spent on this product.
  if (buscador) buscador->clear();
  if (Marco.PantallaVenta) Marco.PantallaVenta->EnfocarBuscador();
}

void TPanelesPrincipal::PanelPersonalizable1ClickButtonCliente(QWidget* Sender) {
  if (NoPermitirCambiarElClientePredeterminado) return;
  TMemTable& clientes = Marco.Venta->Clientes;
  // Kept because Locate moves the current row before the customer can be checked, and the sale
  // moves with it. When the customer found is inactive, a second Locate brings this one back. If
  // the button's customer is not in the table, the handler ends without going on to the "!" step.
  const QString anterior = clientes.IsEmpty() ? QString() : clientes.FieldByName(QStringLiteral("id")).AsString();
  // The sale follows the table's current row (its data-change handler).
  if (clientes.Locate(QStringLiteral("id"), HintBoton(Sender)) && Inactivo(clientes))
    clientes.Locate(QStringLiteral("id"), anterior);
  else if (clientes.IsEmpty() || clientes.FieldByName(QStringLiteral("id")).AsString() != HintBoton(Sender))
    return;
  // "!" at the end: charged at once as a pending document, as Ctrl+F10.
  if (CaptionBoton(Sender).endsWith(QLatin1Char('!')) && Marco.Comandos)
    (void)Marco.Comandos->EjecutarManejador(QStringLiteral("actMainGrabarPSP"));  // always has its handler
}

// The button's hint holds the family id, which must be in the filter before the panel is loaded.
// ListaItems borrows pointers owned by Listas.Productos, so it is emptied and copied after the
// load, as a refill destroys the earlier items.
void TPanelesPrincipal::PanelPersonalizable1ClickButtonFamilia(QWidget* Sender) {
  VistaAccesoRapido = kVistaFavoritos;
  FiltroFamiliaAccesoRapido = HintBoton(Sender);
  CargarPanelAccesoRapido();
  PanelPersonalizable1->ListaItems.clear();
  for (const auto& i : Listas.Productos) PanelPersonalizable1->ListaItems.push_back(i.get());
}

// The percentage goes through Currency first, so the value applied is exactly the one the sale
// keeps. The promotions are applied last, on a sale that already has the discount.
void TPanelesPrincipal::PanelPersonalizable1ClickButtonDescuentos(TBCMDButtonPanel* Sender) {
  TVentaEnCurso& venta = *Marco.Venta;
  venta.PorcentajeDescuentoGlobal = Currency::DesdeDouble(Sender->Value);
  venta.AplicarDescuentoGlobal(venta.PorcentajeDescuentoGlobal.ADouble());
  venta.AplicarPromociones();
}

void TPanelesPrincipal::PanelPersonalizable1ClickButtonLista(QObject* Sender) {
  if (!Enlaces.MostrarListas) {
    Registrar("TfrmListas");
    return;
  }
  // No sender means an empty caption, which asks for all the lists instead of one.
  const std::optional<QString> id = Enlaces.MostrarListas(Sender ? CaptionBoton(Sender) : QString());
  if (!id) return;
  TMemTable& productos = Marco.Venta->Productos;
  // The filter text is removed as well as switched off, so the chosen product is found whatever
  // was being searched before.
  productos.SetFilter(QString());
  productos.SetFiltered(false);
  if (productos.Locate(QStringLiteral("id"), *id)) (void)Marco.Mostrador->AgregarProducto(true);
}

// The type is read again from the database at each press, so one deactivated or deleted since the
// button was placed is not found and the press does nothing.
void TPanelesPrincipal::PanelPersonalizable1ClickButtonMovCaja(QWidget* Sender) {
  TMemTable tipos;
  QString error;
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT id, sTipoMovCaja, iSumaResta, iTipo FROM TiposMovCaja WHERE bActivo = "
                                         "'T' and iTipo = 0 AND DeletedOn IS NULL ORDER BY sTipoMovCaja"),
                          tipos, &error)) {
    EscribirLogError(QStringLiteral("PanelPersonalizable1ClickButtonMovCaja: ") + error);
    return;
  }
  if (!tipos.Locate(QStringLiteral("id"), HintBoton(Sender))) return;
  const QString nombre = tipos.FieldByName(QStringLiteral("sTipoMovCaja")).AsString();
  // Same sign rule as in GetNavigationButtons: -1 is an expense, anything else an income.
  const bool egreso = tipos.FieldByName(QStringLiteral("iSumaResta")).AsInteger() == -1;
  // The item lives only until this handler returns, so the hook has to copy whatever it needs
  // later.
  const TPanelItem item(nombre, tipos.FieldByName(QStringLiteral("id")).AsString(),
                        tipos.FieldByName(QStringLiteral("iTipo")).AsString(), nombre, 99999999, false,
                        egreso ? TPanelItem::kEgreso : TPanelItem::kIngreso, QString());
  if (Enlaces.actNuevoMovCajaPanelExecute) Enlaces.actNuevoMovCajaPanelExecute(item);
  else Registrar("actNuevoMovCajaPanelExecute");
}

void TPanelesPrincipal::PanelPersonalizable1ClickButtonMesa(TMesaButton* Sender) {
  // The flag stops a press that arrives while another table change is still running, for instance
  // from a window that change opened.
  if (CambiandoDeMesa || !Sender) return;
  const int n = Tag(Sender);
  int primera = 0, ultima = 0;
  ObtenerRangoMesas(primera, ultima);
  TVentaEnCurso& venta = *Marco.Venta;
  // With tables 1 to 20 and table 5 open, pressing 5 does nothing and 25 is out of range, while 8
  // changes the table. Pressing 5 does go through when a delivery order is open, since the screen
  // is then not showing the table. 0 passes without regard to the range.
  const bool cambiar = n == 0 || (n >= primera && n <= ultima && (n != venta.NumeroMesaActual || !venta.idPedidoDelivery.isEmpty()));
  if (!cambiar) return;
  CambiandoDeMesa = true;
  // The destructor lowers the flag on every way out, an exception in the hook included; left
  // raised, it would block all later table presses.
  struct TFin {
    ~TFin() { CambiandoDeMesa = false; }
  } fin;
  if (Enlaces.CambiarAMesa) Enlaces.CambiarAMesa(n);
  else Registrar("CambiarAMesa");
}

void TPanelesPrincipal::PanelPersonalizable1ClickDataButton(QWidget* Sender) {
  // Table buttons have their own editor and are tried first. A null sender or a widget of neither
  // class fails both casts and is ignored.
  if (auto* mesa = qobject_cast<TMesaButton*>(Sender)) {
    TfrmEditarBotonDeMesa w(Marco.Ventana);
    AplicarTemaFormulario(&w, true);
    w.BotonMesa = mesa;
    EjecutarModal(w);
    return;
  }
  auto* boton = qobject_cast<TBotonPanel*>(Sender);
  if (!boton) return;
  EditarBotonPanel(*PanelPersonalizable1, boton, Marco.Ventana);
}

void TPanelesPrincipal::PanelPersonalizable1EditTabs(QTabBar* Sender) {
  EditarPestaniasPanel(*PanelPersonalizable1, Sender, Marco.Ventana);
}
