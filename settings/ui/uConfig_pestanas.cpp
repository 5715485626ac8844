// The settings window's tabs "Impresoras", "Servicios", "Integraciones" and "Asistentes".

#include "settings/ui/uConfig.h"

#include "kit/MostrovaLite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Hands out the cells of a page grid two to a row, left to right and then down, so the tab
// builders need not number their groups. The order of the Poner calls alone decides where a group
// lands, and inserting one in the middle shifts those placed after it. It keeps a bare pointer to
// the grid, which must outlive it; each builder makes one as a local, so the count restarts at the
// top left for each tab.
class TColocador {
public:
  explicit TColocador(QGridLayout* Rejilla) : m_rejilla(Rejilla) {}
  // Uses the current cell first and then advances. The first widget goes to row 0 column 0, the
  // second to row 0 column 1; there the column reaches 2, wraps to 0 and the row grows, so the
  // third goes to row 1 column 0.
  void Poner(QWidget* g) {
    m_rejilla->addWidget(g, m_fila, m_columna);
    if (++m_columna == 2) {
      m_columna = 0;
      ++m_fila;
    }
  }

private:
  QGridLayout* m_rejilla;
  int m_fila = 0, m_columna = 0;
};

}  // namespace

// Builds the printer tab group by group. Casilla, Lista, Edit and Giro are given no parent: they
// add to the group that the last Grupo call opened, so a control belongs to whichever Grupo
// precedes it. Moving a line past the next Grupo call moves its control to another box on screen.
// The six groups fill three rows of two.
void TfrmConfig::ConstruirImpresoras() {
  QGridLayout* pagina = nullptr;
  QWidget* contenido = PaginaConScroll(tsImpresion, pagina);
  contenido->setObjectName(QStringLiteral("gbImpresion"));
  TColocador c(pagina);

  gbImpresora = Grupo(contenido, QStringLiteral("gbImpresora"), QString());
  {
    // The three radio buttons get a row widget of their own. Being children of the same parent
    // makes them exclusive among themselves, so checking Serial unchecks Manual or Normal without
    // a QButtonGroup.
    auto* fila = new QWidget;
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    rbImpresionManual = new QRadioButton(QStringLiteral("Manual"));
    rbImpresionManual->setObjectName(QStringLiteral("rbImpresionManual"));
    rbImpresionNormal = new QRadioButton(QStringLiteral("Normal"));
    rbImpresionNormal->setObjectName(QStringLiteral("rbImpresionNormal"));
    rbImpresionSerial = new QRadioButton(QStringLiteral("Serial"));
    rbImpresionSerial->setObjectName(QStringLiteral("rbImpresionSerial"));
    h->addWidget(rbImpresionManual);
    h->addWidget(rbImpresionNormal);
    h->addWidget(rbImpresionSerial);
    // The stretch takes the spare width, which keeps the buttons together at the left instead of
    // spreading them over the row.
    h->addStretch(1);
    Agregar(fila);
  }
  // Starts with no entries, unlike the lists below that bring fixed ones. It has to be filled
  // before a saved printer can be selected in it.
  cbImpresoras = Lista(QStringLiteral("cbImpresoras"), QStringLiteral("Predet.:"), {});
  UsarImpresoraPOS = Casilla(QStringLiteral("UsarImpresoraPOS"), QStringLiteral("Usar Protocolo Directo POS"));
  UsarImpresoraPOS->setToolTip(QStringLiteral("Usar Protocolo Directo POS"));
  cbProtocoloImpresoraPOS = Lista(QStringLiteral("cbProtocoloImpresoraPOS"), QString(),
                                  {QStringLiteral("ESC/POS"), QStringLiteral("TSPL"), QStringLiteral("RASTER")});
  cbPapelImpresoraPOS = Lista(QStringLiteral("cbPapelImpresoraPOS"), QString(), {QStringLiteral("80mm"), QStringLiteral("58mm")});
  // The pointer returned here is dropped, as with many boxes in these tabs, so the object name is
  // the handle left for finding the control. Changing such a name breaks any lookup by it, and the
  // compiler will not notice. The spin box keeps the copies within 1 to 999.
  Giro(QStringLiteral("SpinEditCopias"), QStringLiteral("Copias:"), 1, 999);
  cbBarCode = Lista(QStringLiteral("cbBarCode"), QStringLiteral("Código al pie del ticket:"),
                    {QStringLiteral("QR (Imagen)"), QStringLiteral("QR (Nativo)"), QStringLiteral("No Imprimir")},
                    QStringLiteral("lblCodigoAlPie"));
  // Lista returns the list and not its caption, so the caption is given an object name in the last
  // argument and fetched by it. The two strings must match exactly: findChild returns null for an
  // unknown name, and the hide() that follows would then dereference it.
  lblCodigoAlPie = findChild<QLabel*>(QStringLiteral("lblCodigoAlPie"));
  lblCodigoAlPie->hide();
  btnProbarImpresora = Boton(QStringLiteral("btnProbarImpresora"), QStringLiteral("Probar"));
  connect(btnProbarImpresora, &QPushButton::clicked, this, &TfrmConfig::btnProbarImpresoraClick);
  Casilla(QStringLiteral("PreguntarAlImprimir"), QStringLiteral("Pedir confirmación antes de imprimir"));
  Lista(QStringLiteral("cbPapeles"), QStringLiteral("Tamaño de Papel para Impresora Predeterminada:"),
        {QStringLiteral("A4"), QStringLiteral("A5")});
  c.Poner(gbImpresora);

  gbImpresoraSerialFiscal =
      Grupo(contenido, QStringLiteral("gbImpresoraSerialFiscal"), QStringLiteral("Impresora Fiscal/Serial/Gráfica"));
  cbTipoProtocoloSerial = Lista(QStringLiteral("cbTipoProtocoloSerial"), QStringLiteral("Protocolo:"), {});
  // ListaPuertos makes three things in one call: the port list, the button that reloads it, wired
  // to the slot passed in, and the caption. Only the list is returned, so the caption and the
  // button are looked up by name right after. That lookup works only once the call has put them
  // under this window.
  cbPuertoSerial = ListaPuertos(QStringLiteral("cbPuertoSerial"), QStringLiteral("bbtnCargarPuertos"),
                                &TfrmConfig::bbtnCargarPuertosClick, QStringLiteral("Puerto:"), QStringLiteral("Label36"));
  Label36 = findChild<QLabel*>(QStringLiteral("Label36"));
  bbtnCargarPuertos = findChild<QPushButton*>(QStringLiteral("bbtnCargarPuertos"));
  EditIPImpresora = EditSimple(QStringLiteral("EditIPImpresora"), QString());
  // The address box is created with the group but hidden, so it takes no room in the layout until
  // it is shown.
  EditIPImpresora->hide();
  cbVelocidadSerial = Lista(QStringLiteral("cbVelocidadSerial"), QStringLiteral("Vel:"),
                            {QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"),
                             QStringLiteral("57600"), QStringLiteral("115200")},
                            QStringLiteral("lblVel"));
  lblVel = findChild<QLabel*>(QStringLiteral("lblVel"));
  Casilla(QStringLiteral("AbrirCajonDeDinero"), QStringLiteral("Abrir Cajón de Dinero"));
  c.Poner(gbImpresoraSerialFiscal);

  pnlEncabezadoImpresion = Grupo(contenido, QStringLiteral("pnlEncabezadoImpresion"), QString());
  Edit(QStringLiteral("edtEncabezado1"), QStringLiteral("Encabezado 1"));
  Edit(QStringLiteral("edtEncabezado2"), QStringLiteral("Encabezado 2"));
  Edit(QStringLiteral("edtPie"), QStringLiteral("Pie"));
  c.Poner(pnlEncabezadoImpresion);

  gbImpresionAlternativa = Grupo(contenido, QStringLiteral("gbImpresionAlternativa"), QString());
  Casilla(QStringLiteral("UsarImpresoraSerialAlternativa"), QStringLiteral("Usar Impresora Alternativa"));
  // Same helper as for the main printer, but with no caption and a slot of its own. Each port list
  // in these tabs has its own reload button and slot, so reloading one need not disturb the choice
  // made in another.
  cbPuertoSerial2 = ListaPuertos(QStringLiteral("cbPuertoSerial2"), QStringLiteral("bbtnCargarPuertos2"),
                                 &TfrmConfig::bbtnCargarPuertos2Click);
  cbTipoProtocoloSerial2 = Lista(QStringLiteral("cbTipoProtocoloSerial2"), QStringLiteral("Protocolo:"), {});
  Casilla(QStringLiteral("AbrirCajonDeDineroAlternativo"), QStringLiteral("Abrir Cajón de Dinero"));
  // The spin box clamps what it is given: a width of 40 becomes 50, and 1200 becomes 999. A stored
  // value outside the range therefore changes as soon as it is loaded into the box.
  SpinEditAnchoAlternativo = Giro(QStringLiteral("SpinEditAnchoAlternativo"), QStringLiteral("Ancho:"), 50, 999);
  c.Poner(gbImpresionAlternativa);

  gbUsarImpresoraDeComandasEnCocina = Grupo(contenido, QStringLiteral("gbUsarImpresoraDeComandasEnCocina"), QString());
  Casilla(QStringLiteral("UsarImpresoraComandas"), QStringLiteral("Usar Impresora de Comandas en Cocina"));
  // The captions count from 1 while list positions count from 0: position 0 reads "1" and position
  // 8 reads "9". Code that turns the position into a kitchen printer number has to add one, or
  // else use the text.
  cbIndiceComandera = Lista(QStringLiteral("cbIndiceComandera"), QStringLiteral("Comandera:"),
                            {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
  cbImpresoraPOSComanda = Lista(QStringLiteral("cbImpresoraPOSComanda"), QStringLiteral("Impresora:"), {});
  Lista(QStringLiteral("cbProtocoloImpresoraPOSComanda"), QStringLiteral("Protocolo:"), {QStringLiteral("ESC/POS")});
  Casilla(QStringLiteral("ImprimirComandaAlCerrarTicket"), QStringLiteral("Imprimir al cerrar ticket"));
  Casilla(QStringLiteral("chkImprimirValePorProductoIndividual"), QStringLiteral("Imprimir vale por producto individual"));
  Casilla(QStringLiteral("chkHacerSonidoEnLaComandera"), QStringLiteral("Reproducir sonido en la comandera"));
  Casilla(QStringLiteral("chkImprimirComandasEnMostrador"), QStringLiteral("Imprimir Comandas en Ventas de Mostrador"));
  Casilla(QStringLiteral("chkImprimirCopiaComandasEn"), QStringLiteral("Copias:"));
  // The copy has a printer list and a protocol list apart from the main kitchen printer's, so both
  // printer lists need filling. Filling cbImpresoraPOSComanda alone leaves this one empty.
  cbImpresoraPOSComandaCopia = Lista(QStringLiteral("cbImpresoraPOSComandaCopia"), QStringLiteral("Impresora copia:"), {});
  Lista(QStringLiteral("cbProtocoloImpresoraPOSComandaCopia"), QStringLiteral("Protocolo copia:"), {QStringLiteral("ESC/POS")});
  Casilla(QStringLiteral("chkPreguntarAntesDeReimprimir"), QStringLiteral("Preguntar antes de reimprimir comandas"));
  Casilla(QStringLiteral("chkImprimirComandaAlEliminarRenglon"), QStringLiteral("Imprimir comanda al eliminar renglón"));
  Casilla(QStringLiteral("chkImprimirDireccionEnComanda"), QStringLiteral("Imprimir dirección en comanda"));
  c.Poner(gbUsarImpresoraDeComandasEnCocina);

  // The group is held in a local because only the placement at the end of this method needs it.
  // The grid and the parent widget keep it alive after the pointer goes out of scope.
  auto* otros4 = Grupo(contenido, QStringLiteral("gbOtros4"), QStringLiteral("Otros"));
  Casilla(QStringLiteral("chkImprimirComprobanteDelivery"), QStringLiteral("Imprimir comprobante al realizar el envio del delivery"));
  chkImprimirTiqueDeCambio = Casilla(QStringLiteral("chkImprimirTiqueDeCambio"), QStringLiteral("Imprimir tique de cambio"));
  Casilla(QStringLiteral("chkImprimirComprobanteCtaCte"), QStringLiteral("Imprimir Comprobante Cta. Cte."));
  chkPreguntarCantidadAImprimirTiqueDeCambio = Casilla(QStringLiteral("chkPreguntarCantidadAImprimirTiqueDeCambio"),
                                                       QStringLiteral("Preguntar cantidad de tique de cambio a imprimir"));
  Casilla(QStringLiteral("ImprimirDivisorDeItems"), QStringLiteral("Imprimir Divisior de Items"));
  Casilla(QStringLiteral("chkMostrarImprimirComandas"), QStringLiteral("Mostrar Imprimir Comandas"));
  Casilla(QStringLiteral("chkImprimirComandasConLetraGrande"), QStringLiteral("Imprimir comandas con letra grande"));
  Casilla(QStringLiteral("chkImprimirCantidadYCodigoDeArticulos"), QStringLiteral("Imprimir cantidad y codigo de articulos"));
  Casilla(QStringLiteral("chkImprimirPieConLetraGrande"), QStringLiteral("Imprimir Pie de Ticket con letra grande"));
  c.Poner(otros4);
}

// Builds the services tab. Most groups here are placed in the grid as soon as they are created and
// filled afterwards, which gives the same result as filling them first: the grid only needs the
// pointer, and the helpers go on adding to the latest group. What matters is that the next Grupo
// call comes after the last control of the current one.
void TfrmConfig::ConstruirServicios() {
  QGridLayout* pagina = nullptr;
  QWidget* contenido = PaginaConScroll(tsServicios, pagina);
  TColocador c(pagina);

  gbPantallaDelCliente = Grupo(contenido, QStringLiteral("gbPantallaDelCliente"),
                               QStringLiteral("Pantalla del Cliente (Customer display)"));
  Casilla(QStringLiteral("CDMuestraLaVentaEnCurso"), QStringLiteral("Mostrar la venta en curso (Customer Display Web)"));
  AbrirAutomaticamenteCD = Casilla(QStringLiteral("AbrirAutomaticamenteCD"),
                                   QStringLiteral("Abrir Customer Display Web automáticamente en pantalla secundaria"));
  Casilla(QStringLiteral("UsarPantallaDelClienteSerial"), QStringLiteral("Usar Pantalla de Cliente (Serial):"));
  cbPuertoSerialCD = ListaPuertos(QStringLiteral("cbPuertoSerialCD"), QStringLiteral("bbtnCargarPuertosCD"),
                                  &TfrmConfig::bbtnCargarPuertosCDClick);
  Edit(QStringLiteral("edtTextoCD"), QStringLiteral("Texto Predeterminado"));
  Casilla(QStringLiteral("CDMuestraPromocionesEnVezDeBanner"),
          QStringLiteral("Mostrar promociones junto con los banner (Customer Display Web)"));
  // The position in this list tells the two uses of the second screen apart, 0 for the customer's
  // view and 1 for the sales view. A new entry belongs at the end, so that the existing positions
  // keep their meaning.
  cbTipoPantallaSecundaria = Lista(QStringLiteral("cbTipoPantallaSecundaria"), QStringLiteral("Pantalla secundaria:"),
                                   {QStringLiteral("Pantalla al cliente"), QStringLiteral("Pantalla de ventas")});
  c.Poner(gbPantallaDelCliente);

  c.Poner(Grupo(contenido, QStringLiteral("gbOtros5"), QStringLiteral("Carrito WEB")));
  Casilla(QStringLiteral("UsarCarritoWEB"), QStringLiteral("Recibir pedidos en este dispositivo"));

  c.Poner(Grupo(contenido, QStringLiteral("gbOtros6"), QStringLiteral("Pedidos en LAN")));
  Casilla(QStringLiteral("chkPedidosEnLan"), QStringLiteral("Hacer pedidos en LAN"));
  Casilla(QStringLiteral("chkPedidosEnLANManual"), QStringLiteral("Especificar IP/Host manualmente"));
  Edit(QStringLiteral("edtPedidosEnLAN"), QStringLiteral("IP/Host"));
  Casilla(QStringLiteral("chkSoloMesas"), QStringLiteral("Solo Mesas"));
  // The pair the master and every terminal type alike; the master takes LAN orders only with it.
  auto* lanId = Edit(QStringLiteral("edtServicioLANId"), QStringLiteral("Identidad LAN"));
  // Accepts up to 11 lowercase letters and nothing else, so "cajauno" can be typed while "Caja1"
  // is stopped at the capital. Empty text is valid too. A validator filters typing only; text put
  // in with setText is not checked. The line edit is its parent and frees it.
  lanId->Edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-z]{0,11}")), lanId->Edit));
  auto* lanCodigo = Edit(QStringLiteral("edtServicioLANCodigo"), QString::fromUtf8("Código LAN"));
  // Takes from zero to four digits. A shorter code such as "12" also counts as acceptable, so
  // whoever reads the field cannot assume four. It has to be handled as text, because "0042" read
  // as a number would lose its zeros.
  lanCodigo->Edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), lanCodigo->Edit));
  lanCodigo->Edit->setEchoMode(QLineEdit::Password);

  c.Poner(Grupo(contenido, QStringLiteral("gbOtros8"), QStringLiteral("Limpiar Almacenamiento al iniciar App")));
  Casilla(QStringLiteral("chkLimpiarPedidosAlIniciar"), QStringLiteral("Limpiar pedidos/mesas de más de "));
  // The days apply to the box above, and the range starts at 1, so an age of zero days, which
  // would reach today's orders, cannot be entered here.
  seDiasPedidosALimpiar = Giro(QStringLiteral("seDiasPedidosALimpiar"), QStringLiteral("Desde: (días)"), 1, 1000);
  // Boton returns the button it has just added, so it can be wired in place without a member. This
  // button is separate from the box above: one acts on a click, the other is a setting for when
  // the application starts.
  connect(Boton(QStringLiteral("btnBorrarPedidos"), QStringLiteral("Ahora")), &QPushButton::clicked, this,
          &TfrmConfig::btnBorrarPedidosClick);
  chkLimpiarDatosAlIniciar =
      Casilla(QStringLiteral("chkLimpiarDatosAlIniciar"), QStringLiteral("Limpiar ventas/compras/movstock de mas de "));
  // The minimum here is 60 days, against 1 for the orders above, so this field cannot ask for the
  // cleaning of sales, purchases or stock movements younger than two months. Entering 30 gives 60.
  seDiasDatosALimpiar = Giro(QStringLiteral("seDiasDatosALimpiar"), QStringLiteral("Desde: (días)"), 60, 1000);
  connect(Boton(QStringLiteral("btnBorrarVentas"), QStringLiteral("Ahora")), &QPushButton::clicked, this,
          &TfrmConfig::btnBorrarVentasClick);

  c.Poner(Grupo(contenido, QStringLiteral("gbOtros7"), QStringLiteral("Limpiar Almacenamiento Web")));
  // The two buttons of this group lead to different slots. btnBorrarCacheClick and
  // btnBorrarDatosClick are declared with the same signature, so swapping them would compile and
  // give each button the other's action.
  connect(Boton(QStringLiteral("btnBorrarCache"), QStringLiteral("Limpiar")), &QPushButton::clicked, this,
          &TfrmConfig::btnBorrarCacheClick);
  connect(Boton(QStringLiteral("btnBorrarDatos"), QStringLiteral("Borrar Datos")), &QPushButton::clicked, this,
          &TfrmConfig::btnBorrarDatosClick);

  c.Poner(Grupo(contenido, QStringLiteral("gbOtros10"), QStringLiteral("CAEA")));
  chkInformarCAEADeFondo = Casilla(QStringLiteral("chkInformarCAEADeFondo"), QStringLiteral("Informar CAEA de fondo"));

  c.Poner(Grupo(contenido, QStringLiteral("gbOtros17"), QStringLiteral("Preventa")));
  Casilla(QStringLiteral("permitirCobrarTicket"), QStringLiteral("Permitir cobrar ticket"));
  Casilla(QStringLiteral("permitirCerrarMesa"), QStringLiteral("Permitir cerrar mesa"));

  c.Poner(Grupo(contenido, QStringLiteral("gbOtros22"), QStringLiteral("Kitchen Video System (KVS)")));
  // Position 0 is the mode with no kitchen video; 1 and 2 are its server and client roles. Keep
  // that order, since reordering the captions changes what a position stands for.
  cbKVS = Lista(QStringLiteral("cbKVS"), QStringLiteral("Modo:"),
                {QStringLiteral("Ninguno"), QStringLiteral("Servidor KVS"), QStringLiteral("Cliente KVS")});
}

// Builds the integrations tab, one group for each device or service. Two local helpers cover what
// the shared ones do not: several controls on one line. The groups fill nine rows of two, and
// bgPedidosYa is the exception to the usual order, being filled early and placed last.
void TfrmConfig::ConstruirIntegraciones() {
  QGridLayout* pagina = nullptr;
  QWidget* contenido = PaginaConScroll(tsIntegraciones, pagina);
  TColocador c(pagina);
  // Puts the given controls side by side, adds the row to the current group and returns it, so
  // that the caller can keep the row and later treat it as one unit. The layout makes the controls
  // children of the row, which then owns them. The stretch keeps them at their natural width on
  // the left.
  auto fila = [this](std::initializer_list<QWidget*> controles) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget* x : controles) h->addWidget(x);
    h->addStretch(1);
    Agregar(w);
    return w;
  };
  // Makes a button that is wired but not yet added to any group, unlike Boton. The caller must
  // pass it to fila; a button left out has no parent, so it is neither seen nor freed by the
  // window.
  auto boton = [this](const char* nombre, const QString& texto, void (TfrmConfig::*m)()) {
    auto* b = new QPushButton(texto);
    b->setObjectName(QString::fromLatin1(nombre));
    // A push button inside a QDialog is auto-default unless told otherwise, and Enter pressed in a
    // field could then click it. These buttons start tests and downloads, so they answer only when
    // used on purpose.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, m);
    return b;
  };

  c.Poner(Grupo(contenido, QStringLiteral("gbOtros2"), QStringLiteral("Balanza")));
  seLimiteDePesoBalanza =
      Giro(QStringLiteral("seLimiteDePesoBalanza"), QStringLiteral("Limite de Peso de la Balanza (kg)"), 1, 1000);
  Casilla(QStringLiteral("UsarBalanza"), QStringLiteral("Usar Balanza"));
  cbPuertoSerialBalanza = ListaPuertos(QStringLiteral("cbPuertoSerialBalanza"), QStringLiteral("bbtnCargarPuertosBalanza"),
                                       &TfrmConfig::bbtnCargarPuertosBalanzaClick);
  cbModoSerialBalanza = Lista(QStringLiteral("cbModoSerialBalanza"), QStringLiteral("Modo"),
                              {QStringLiteral("Continuo"), QStringLiteral("A Demanda Systel"),
                               QStringLiteral("A Demanda Kretz"), QStringLiteral("A Demanda Kretz 2")});

  c.Poner(Grupo(contenido, QStringLiteral("gbOtros1"), QStringLiteral("Mercado Pago Point")));
  chkImprimirCuponMP = Casilla(QStringLiteral("chkImprimirCuponMP"), QStringLiteral("Imprimir Cupon de Mercado Pago"));
  // Starts disabled, so the box cannot be ticked by the user until it is enabled. Its checked
  // state can still be set from code in the meantime.
  chkImprimirCuponMP->setEnabled(false);
  edtMPDevice_Name = Edit(QStringLiteral("edtMPDevice_Name"), QStringLiteral("Mercado Pago (Device Name)"));

  c.Poner(Grupo(contenido, QStringLiteral("gbOtros9"), QStringLiteral("Fiserv")));
  Casilla(QStringLiteral("chkUsarCliSiTef"), QStringLiteral(" "));
  Edit(QStringLiteral("edtCliSefServer"), QStringLiteral("Servidor"));
  Edit(QStringLiteral("edtCliSefComercio"), QStringLiteral("Comercio ID"));
  Edit(QStringLiteral("edtCliSefTerminal"), QStringLiteral("Terminal ID"));
  Edit(QStringLiteral("edtCliSefidMuxi"), QStringLiteral("Nro. Terminal"));
  Casilla(QStringLiteral("chkClisiTefkInformarVentas"), QStringLiteral("Informar Ventas a SiTef Express"));
  fila({boton("btnProbarClisitef", QStringLiteral("Probar"), &TfrmConfig::btnProbarClisitefClick)});

  // The group is created here, which makes it the target of the controls that follow, but it is
  // not given a grid cell yet. Placing it here would move every later group one cell on.
  bgPedidosYa = Grupo(contenido, QStringLiteral("bgPedidosYa"), QStringLiteral("Pedidos YA (Alpha)"));
  Edit(QStringLiteral("edtUsuarioPedidosYA"), QStringLiteral("Usuario"));
  edtPasswordPedidosYA = Edit(QStringLiteral("edtPasswordPedidosYA"), QStringLiteral("Password"));
  // Edit returns a composite control, and its inner Edit member is the actual QLineEdit. Echo mode
  // and validators have to be set on that inner one, here and in the other fields built this way.
  edtPasswordPedidosYA->Edit->setEchoMode(QLineEdit::Password);
  Boton(QStringLiteral("bbtnCargarCuentaPYA"), QStringLiteral("Importar cuenta"));
  lblRubro = new QLabel(QStringLiteral("Ninguno"));
  lblRubro->setObjectName(QStringLiteral("lblRubro"));
  // The value label is passed first and its caption second. lblRubro shows "Ninguno" until a
  // category is chosen, so that text means no choice and is not the name of a category.
  Agregar(lblRubro, new QLabel(QStringLiteral("Rubro generico:")));
  Boton(QStringLiteral("Button1"), QStringLiteral("Seleccionar"));

  c.Poner(Grupo(contenido, QStringLiteral("gbOtros11"), QStringLiteral("Mercado Pago Point Plus/Smart")));
  cbMPPointPlusDevice = Lista(QStringLiteral("cbMPPointPlusDevice"), QStringLiteral("Dispositivo:"), {});
  // These three buttons are made ahead of the row because they are kept in members. The order on
  // screen comes from the list given to fila, where Cargar stands first although it is created
  // last.
  bbtnVincularMPPointPlus = boton("bbtnVincularMPPointPlus", QStringLiteral("Vincular"), &TfrmConfig::bbtnVincularMPPointPlusClick);
  bbtnDesvincularMPPointPlus =
      boton("bbtnDesvincularMPPointPlus", QStringLiteral("Desvincular"), &TfrmConfig::bbtnDesvincularMPPointPlusClick);
  bbtnVincularMPPointPlusInfo = boton("bbtnVincularMPPointPlusInfo", QStringLiteral("Info"), &TfrmConfig::bbtnVincularMPPointPlusInfoClick);
  fila({boton("bbtnCargarMPPointPlusDevices", QStringLiteral("Cargar"), &TfrmConfig::bbtnCargarMPPointPlusDevicesClick),
        bbtnVincularMPPointPlus, bbtnDesvincularMPPointPlus, bbtnVincularMPPointPlusInfo});

  c.Poner(Grupo(contenido, QStringLiteral("gbOtros12"), QStringLiteral("Camara IP (Con soporte POS)")));
  Casilla(QStringLiteral("UsarCamara"), QStringLiteral("Usar Camara / IP:"));
  edtCamaraIP = EditSimple(QStringLiteral("edtCamaraIP"), QString(), QStringLiteral("IP del DVR/NVR "));
  edtCamaraPuerto = EditSimple(QStringLiteral("edtCamaraPuerto"), QStringLiteral("Puerto:"), QStringLiteral("Protocolo UDP"));
  // EditSimple returns the QLineEdit itself, so the validator goes straight on it. The pattern
  // limits the text to digits but sets no range: an empty box and "70000" both pass, and the port
  // has to be checked where it is used.
  edtCamaraPuerto->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edtCamaraPuerto));
  fila({boton("btnProbarCamara", QStringLiteral("Probar"), &TfrmConfig::btnProbarCamaraClick)});

  c.Poner(Grupo(contenido, QStringLiteral("gbOtros13"), QStringLiteral("Tienda Nube")));
  {
    // The interval starts at 10 minutes until a stored value replaces it. The field is built by
    // hand because it sits in the middle of a sentence, between two labels on the same row.
    edtTiendaNubeMinutos = new QLineEdit(QStringLiteral("10"));
    edtTiendaNubeMinutos->setObjectName(QStringLiteral("edtTiendaNubeMinutos"));
    edtTiendaNubeMinutos->setToolTip(QStringLiteral("Minutos"));
    // Digits only, and the empty text passes as well. Code that converts the interval must expect
    // toInt() to give 0 for an emptied box.
    edtTiendaNubeMinutos->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edtTiendaNubeMinutos));
    edtTiendaNubeMinutos->setMaximumWidth(60);
    fila({new QLabel(QStringLiteral("Descargar pedidos cada")), edtTiendaNubeMinutos, new QLabel(QStringLiteral("minutos")),
          boton("btnSincronizarAhora", QStringLiteral("Descargar Ahora"), &TfrmConfig::btnSincronizarAhoraClick)});
  }
  Casilla(QStringLiteral("chkRecibirPedidosDeTiendaNube1"), QStringLiteral("Recibir pedidos de Tienda Nube en este equipo."));
  cbListaDePreciosTiendaNube = Lista(QStringLiteral("cbListaDePreciosTiendaNube"), QStringLiteral("Lista de Precios:"), {});

  c.Poner(Grupo(contenido, QStringLiteral("gbOtros14"), QStringLiteral("PVS - SuperPos")));
  edtSuperPosAccessToken = Edit(QStringLiteral("edtSuperPosAccessToken"), QStringLiteral("Access Token"));
  // A secret setting is never shown in the clear.
  edtSuperPosAccessToken->Edit->setEchoMode(QLineEdit::Password);
  Edit(QStringLiteral("edtSuperPosHost"), QStringLiteral("Host (ip:port)"));

  c.Poner(Grupo(contenido, QStringLiteral("gbOtros15"), QStringLiteral("Mercado Pago QR")));
  Casilla(QStringLiteral("PermitirPagoManualMP"), QStringLiteral("Permtir Aprobar el Pago Manualmente"));
  Casilla(QStringLiteral("UsarCashOutMP"), QStringLiteral("Usar CashOut (debe estar habilitado previamente en MP)"));

  c.Poner(Grupo(contenido, QStringLiteral("gbOtros16"), QStringLiteral("Mercado Pago")));
  Casilla(QStringLiteral("TransferenciasMP"), QStringLiteral("Usar Confirmacion de Transferencias MP"));

  c.Poner(Grupo(contenido, QStringLiteral("gbBac"), QStringLiteral("Terminal de Cobro BAC")));
  Casilla(QStringLiteral("UsarPOSBac"), QStringLiteral("Usar Pinpad"));
  edtTerminalPOSID = EditSimple(QStringLiteral("edtTerminalPOSID"), QStringLiteral("Terminal ID:"), QStringLiteral("Terminal ID"));
  // Created without text and placed beside the test button, so it shows nothing until a message is
  // set on it.
  lblInfoBacPOS = new QLabel;
  lblInfoBacPOS->setObjectName(QStringLiteral("lblInfoBacPOS"));
  fila({boton("btnProbarPOSBac", QStringLiteral("Probar"), &TfrmConfig::btnProbarPOSBacClick), lblInfoBacPOS});

  c.Poner(Grupo(contenido, QStringLiteral("gbOtros18"), QStringLiteral("Cashlogy")));
  Casilla(QStringLiteral("Cashlogy"), QStringLiteral("Usar Cashlogy"));
  EditSimple(QStringLiteral("edtCashlogyIP"), QStringLiteral("IP:"));

  c.Poner(Grupo(contenido, QStringLiteral("gbOtros20"), QStringLiteral("Unicobros")));
  cbUnicobrosDevice = Lista(QStringLiteral("cbUnicobrosDevice"), QStringLiteral("Dispositivo:"), {});
  fila({boton("bbtnCargarUnicobrosDevices", QStringLiteral("Cargar"), &TfrmConfig::bbtnCargarUnicobrosDevicesClick)});
  cbUnicobrosDeviceCompany =
      Lista(QStringLiteral("cbUnicobrosDeviceCompany"), QStringLiteral("Empresa:"), {QStringLiteral("URO:"), QStringLiteral("ING:")});

  c.Poner(Grupo(contenido, QStringLiteral("gbOtros21"), QStringLiteral("PAYWAY")));
  Edit(QStringLiteral("edtPaywayTerminalID"), QStringLiteral("Payway (Terminal ID)"));
  Casilla(QStringLiteral("chkLimpiarOperacionesPendientesPayway"),
          QStringLiteral("Mostrar Mensaje de Limpiar Operaciones Pendientes Payway"));

  // The Clover group serves two modes, the local network and the cloud, with different fields. As
  // the rows are built they are collected in FilasCloverLAN and FilasCloverNube, so that one
  // mode's rows can be handled together. The status label and the mode list are in neither, which
  // keeps them common to both. The rows are appended, so running this method twice on one window
  // would leave duplicates in the two lists.
  gbOtros3 = Grupo(contenido, QStringLiteral("gbOtros3"), QStringLiteral("Clover"));
  lblEstadoClover = new QLabel;
  lblEstadoClover->setObjectName(QStringLiteral("lblEstadoClover"));
  Agregar(lblEstadoClover);
  // Position 0 goes with the rows in FilasCloverLAN and position 1 with those in FilasCloverNube.
  // The order of these captions and the use of the two lists have to change together.
  cboCloverMode = Lista(QStringLiteral("cboCloverMode"), QStringLiteral("Modo"),
                        {QStringLiteral("SNPD (Red Local)"), QStringLiteral("Cloud Display")});
  // Made directly and not through Casilla, which would add it to the group as a row of its own.
  // Here it shares a line with two buttons.
  chkUsarClover = new QCheckBox;
  chkUsarClover->setObjectName(QStringLiteral("chkUsarClover"));
  btnProbarClover = boton("btnProbarClover", QStringLiteral("Probar"), &TfrmConfig::btnProbarCloverClick);
  auto* info = boton("btnInfoClover", QStringLiteral("Info"), &TfrmConfig::btnInfoCloverClick);
  // The box, the test button and the info button form one entry of the list. Hiding or disabling
  // that row affects all three at once.
  FilasCloverLAN << fila({chkUsarClover, btnProbarClover, info});
  edtCloverHost = Edit(QStringLiteral("edtCloverHost"), QStringLiteral("Servidor"));
  FilasCloverLAN << edtCloverHost;
  cboCloverDevice = new QComboBox;
  cboCloverDevice->setObjectName(QStringLiteral("cboCloverDevice"));
  // The list starts empty and would shrink to almost nothing; the minimum width keeps it readable
  // before any device is loaded.
  cboCloverDevice->setMinimumWidth(220);
  btnCargarCloverDevices = boton("btnCargarCloverDevices", QStringLiteral("Cargar"), &TfrmConfig::btnCargarCloverDevicesClick);
  FilasCloverNube << fila({cboCloverDevice, btnCargarCloverDevices});
  edtCloverBearerToken = Edit(QStringLiteral("edtCloverBearerToken"), QStringLiteral("Bearer Token (Cloud Display)"));
  edtCloverBearerToken->Edit->setEchoMode(QLineEdit::Password);
  FilasCloverNube << edtCloverBearerToken;
  chkCloverSandbox = Casilla(QStringLiteral("chkCloverSandbox"), QStringLiteral("Usar Sandbox (Cloud Display)"));
  // Starts ticked, so the cloud mode points at the sandbox unless the box is cleared. Clearing it,
  // by hand or on loading the settings, is what selects real operation.
  chkCloverSandbox->setChecked(true);
  FilasCloverNube << chkCloverSandbox;
  edtCloverMerchantId = Edit(QStringLiteral("edtCloverMerchantId"), QStringLiteral("Clover Merchant Id"));
  FilasCloverNube << edtCloverMerchantId;
  c.Poner(gbOtros3);

  c.Poner(Grupo(contenido, QStringLiteral("gbScannerSerial"), QStringLiteral("Scanner Serial")));
  Casilla(QStringLiteral("UsarScannerSerial"), QStringLiteral("Usar Scanner"));
  cbPuertoScannerSerial = ListaPuertos(QStringLiteral("cbPuertoScannerSerial"), QStringLiteral("bbtnCargarPuertosScannerSerial"),
                                       &TfrmConfig::bbtnCargarPuertosScannerSerialClick);

  // The phones and tablets that registered with the HTTP server wait here for a supervisor.
  c.Poner(Grupo(contenido, QStringLiteral("gbDispositivosRed"), QStringLiteral("Dispositivos de la red")));
  fila({boton("btnDispositivosRed", QStringLiteral("Autorizar dispositivos..."), &TfrmConfig::btnDispositivosRedClick)});

  gbArchivos = Grupo(contenido, QStringLiteral("gbArchivos"), QStringLiteral("Archivos"));
  // The group holds this one button. It is built through fila so that the stretch keeps the button
  // narrow instead of letting it fill the width of the group.
  fila({boton("btnDescargarArchivos", QStringLiteral("Descargar"), &TfrmConfig::btnDescargarArchivosClick)});
  c.Poner(gbArchivos);
  // Hidden whenever the window opens: last, so it leaves no gap among the groups shown.
  c.Poner(bgPedidosYa);
}

// Builds the wizard tab, which needs neither groups nor scrolling: its layout goes directly on
// tsAsistentes. A widget takes only one layout, so this must run once and the tab must arrive
// without one.
void TfrmConfig::ConstruirAsistentes() {
  auto* v = new QVBoxLayout(tsAsistentes);
  v->setContentsMargins(20, 20, 20, 20);
  Button2 = new QPushButton(QStringLiteral("Asistente de Comanderas"));
  Button2->setObjectName(QStringLiteral("Button2"));
  Button3 = new QPushButton(QStringLiteral("Asistente de Balanzas"));
  Button3->setObjectName(QStringLiteral("Button3"));
  // Both buttons get the same size limits here and go in the order of this list. A further wizard
  // button has to be added to the list to appear in the tab, besides getting its own connection
  // below.
  for (QPushButton* b : {Button2, Button3}) {
    b->setAutoDefault(false);
    b->setMinimumHeight(48);
    b->setMaximumWidth(320);
    v->addWidget(b);
  }
  // The stretch absorbs the height left over, which holds the buttons at the top of the tab.
  v->addStretch(1);
  connect(Button2, &QPushButton::clicked, this, &TfrmConfig::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TfrmConfig::Button3Click);
}
