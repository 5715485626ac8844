/*
 * Shows one customer's statement in a single grid fed by two datasets: sqlqyVentas, the local
 * query run again on each reload, and sqlqyVentas1, the cloud rows kept once they have loaded. The
 * index of cbMostrar picks the source, 0 for local and 1 for online. Showing the window first
 * copies the customer's row and then calls MostrarExtracto, which loads, binds the grid, selects
 * the first row and refreshes buttons and balance labels. The button rules read the dataset's
 * current record, so the record must be moved before they are applied.
 */
#include "accounts/ui/uExtractoDeCuenta.h"

#include "accounts/ucuentacorriente.h"
#include "accounts/uextractonube.h"
#include "accounts/ui/uListClientes.h"
#include "accounts/ui/uextractodecuentaasignarsaldo.h"
#include "accounts/ui/upagocuentacorriente.h"
#include "accounts/urecibocuenta.h"
#include "accounts/uventanaprincipalcuentas.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/uaviso.h"
#include "accounts/ui/ucolumnas.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "checkout/ui/ucobrar.h"
#include "checkout/utarjetas.h"
#include "data/globales.h"
#include "data/globales_estructuras.h"
#include "platform/excepcion.h"
#include "platform/ui/ureporte_ui.h"
#include "platform/ureporte.h"
#include "settings/uservicios.h"
#include "settings/variables_configuracion.h"
#include "sync/unube.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* Boton(QWidget* Padre, const char* Nombre, const QString& Texto) {
  auto* b = new QPushButton(Texto, Padre);
  b->setObjectName(QLatin1String(Nombre));
  return b;
}

// Zero counts as positive and gets the green pair; only values below zero get the red one. A
// QLabel doesn't paint its Window colour by itself, hence the auto-fill.
void Colorear(QLabel* Etiqueta, double Valor) {
  QPalette p = Etiqueta->palette();
  p.setColor(QPalette::Window, Valor < 0 ? QColor(253, 217, 215) : QColor(219, 239, 220));
  p.setColor(QPalette::WindowText, Valor < 0 ? QColor(127, 35, 52) : QColor(40, 91, 53));
  Etiqueta->setAutoFillBackground(true);
  Etiqueta->setPalette(p);
}

// Gives an empty text for a null or closed dataset, for no current record and for an unknown
// field, so callers need no checks of their own but can't tell these cases from an empty value.
QString TextoCampo(TDataSet* D, const char* Campo) {
  if (!D || !D->Active() || D->RecNo() < 0) return {};
  auto f = D->FindField(QLatin1String(Campo));
  return f ? f->AsString() : QString();
}

}  // namespace

TfrmExtractoCuenta::TfrmExtractoCuenta(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmExtractoCuenta"));
  setWindowTitle(QStringLiteral("Extracto de Cuenta"));
  resize(950, 620);
  auto* raiz = new QVBoxLayout(this);
  Header = new QLabel(QStringLiteral("EXTRACTO DE CUENTA"), this);
  Header->setObjectName(QStringLiteral("Header"));
  raiz->addWidget(Header);
  lblClienteRazonSocial = new QLabel(this);
  lblClienteRazonSocial->setObjectName(QStringLiteral("lblClienteRazonSocial"));
  raiz->addWidget(lblClienteRazonSocial);

  auto* opciones = new QHBoxLayout;
  cbMostrar = new QComboBox(this);
  cbMostrar->setObjectName(QStringLiteral("cbMostrar"));
  cbMostrar->addItems({QStringLiteral("Local"), QStringLiteral("Online")});
  chkMostrarMovimientosSaldoCero = new QCheckBox(QStringLiteral("Mostrar movimientos con saldo cero"), this);
  chkMostrarMovimientosSaldoCero->setObjectName(QStringLiteral("chkMostrarMovimientosSaldoCero"));
  chkMostrarVentasContado = new QCheckBox(QStringLiteral("Mostrar ventas a contado"), this);
  chkMostrarVentasContado->setObjectName(QStringLiteral("chkMostrarVentasContado"));
  lblLimite = new QLabel(this);
  lblLimite->setObjectName(QStringLiteral("lblLimite"));
  lblSaldo = new QLabel(this);
  lblSaldo->setObjectName(QStringLiteral("lblSaldo"));
  opciones->addWidget(cbMostrar);
  opciones->addWidget(chkMostrarMovimientosSaldoCero);
  opciones->addWidget(chkMostrarVentasContado);
  opciones->addStretch();
  opciones->addWidget(lblLimite);
  opciones->addWidget(lblSaldo);
  raiz->addLayout(opciones);

  dbgVentas = new TGrillaConPie(this);
  dbgVentas->setObjectName(QStringLiteral("dbgVentas"));
  dbgVentas->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgVentas->setSelectionMode(QAbstractItemView::SingleSelection);
  raiz->addWidget(dbgVentas, 1);
  lblAviso = new QLabel(
      QStringLiteral("Nota: El saldo que se muestra al final de la tabla es con las ventas locales del punto de venta local"), this);
  lblAviso->setObjectName(QStringLiteral("lblAviso"));
  raiz->addWidget(lblAviso);

  auto* botones = new QHBoxLayout;
  btbtnPagar = Boton(this, "btbtnPagar", QStringLiteral("Pagar"));
  btbtnCargarSaldo = Boton(this, "btbtnCargarSaldo", QStringLiteral("Cargar Saldo"));
  btbtnAnularPago = Boton(this, "btbtnAnularPago", QStringLiteral("Anular Pago"));
  btbtnAsignarSaldo = Boton(this, "btbtnAsignarSaldo", QStringLiteral("Asignar Saldo"));
  btbtnVerDetalle = Boton(this, "btbtnVerDetalle", QStringLiteral("Ver Detalle"));
  bbtnExportar = Boton(this, "bbtnExportar", QStringLiteral("Guardar"));
  btnImprimir = Boton(this, "btnImprimir", QStringLiteral("Imprimir"));
  for (QPushButton* b : {btbtnPagar, btbtnCargarSaldo, btbtnAnularPago, btbtnAsignarSaldo, btbtnVerDetalle, bbtnExportar, btnImprimir})
    botones->addWidget(b);
  botones->addStretch();
  raiz->addLayout(botones);
  // These four depend on the selected row and wait for ActualizarBotones. Collecting, exporting
  // and printing don't need a particular row and start enabled.
  for (QPushButton* b : {btbtnPagar, btbtnAnularPago, btbtnAsignarSaldo, btbtnVerDetalle}) b->setEnabled(false);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  EnlazarFooter(Footer, actGrabar, actCancelar);
  if (Footer->Cancelar) Footer->Cancelar->hide();
  if (Footer->Eliminar) Footer->Eliminar->hide();
  raiz->addWidget(Footer);

  // The table needs its structure before the first reload: MostrarExtracto moves to its first
  // record and binds it to the grid even when the download brought nothing.
  CrearTablaExtractoOnline(sqlqyVentas1);
  m_aviso = new TfrmAviso(this);

  connect(actGrabar, &QAction::triggered, this, &TfrmExtractoCuenta::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmExtractoCuenta::actCancelarExecute);
  // Connected only after addItems, because adding the first item moves the index from -1 to 0. An
  // earlier connection would run MostrarExtracto inside the constructor, before the opener has set
  // Clientes.
  connect(cbMostrar, &QComboBox::currentIndexChanged, this, &TfrmExtractoCuenta::cbMostrarChange);
  connect(chkMostrarMovimientosSaldoCero, &QCheckBox::toggled, this, [this] { MostrarExtracto(); });
  connect(chkMostrarVentasContado, &QCheckBox::toggled, this, [this] { MostrarExtracto(); });
  connect(btbtnPagar, &QPushButton::clicked, this, &TfrmExtractoCuenta::btbtnPagarClick);
  connect(btbtnCargarSaldo, &QPushButton::clicked, this, &TfrmExtractoCuenta::btbtnCargarSaldoClick);
  connect(btbtnAnularPago, &QPushButton::clicked, this, &TfrmExtractoCuenta::btbtnAnularPagoClick);
  connect(btbtnAsignarSaldo, &QPushButton::clicked, this, &TfrmExtractoCuenta::btbtnAsignarSaldoClick);
  connect(btbtnVerDetalle, &QPushButton::clicked, this, &TfrmExtractoCuenta::btbtnVerDetalleClick);
  connect(bbtnExportar, &QPushButton::clicked, this, &TfrmExtractoCuenta::bbtnExportarClick);
  connect(btnImprimir, &QPushButton::clicked, this, &TfrmExtractoCuenta::btnImprimirClick);
  connect(dbgVentas, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { MoverAFila(i.row()); });
}

TfrmExtractoCuenta::~TfrmExtractoCuenta() = default;

// The flag is set before the fields are read, so whatever the first call finds is final, empty
// texts included. Showing the window again keeps the same customer even if Clientes has moved.
void TfrmExtractoCuenta::LeerCliente() {
  if (m_clienteLeido) return;
  m_clienteLeido = true;
  m_id = TextoCampo(Clientes, "id");
  m_codigo = TextoCampo(Clientes, "sCodCliente");
  m_razon = TextoCampo(Clientes, "sRazonSocial");
  m_credito = TextoCampo(Clientes, "bCredito");
}

// Until the copy is taken these getters read Clientes live, which lets them be called before the
// window is shown; afterwards they follow the copy.
QString TfrmExtractoCuenta::IdCliente() const { return m_clienteLeido ? m_id : TextoCampo(Clientes, "id"); }
QString TfrmExtractoCuenta::RazonSocial() const { return m_clienteLeido ? m_razon : TextoCampo(Clientes, "sRazonSocial"); }

void TfrmExtractoCuenta::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  // Each override cursor needs its restore. MostrarExtracto handles its own std::exception
  // failures, so they don't skip the restore below.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  LeerCliente();
  lblClienteRazonSocial->setText(m_codigo + QStringLiteral(" / ") + m_razon);
  MostrarExtracto();
  QGuiApplication::restoreOverrideCursor();
  RegistrarVistaPantalla(QStringLiteral("extractocuenta"), QStringLiteral("Extracto de Cuenta"));
}

// The grid row is used directly as the record position of the dataset on show. Moving the other
// dataset would leave the buttons and commands working on a different record from the one clicked.
void TfrmExtractoCuenta::MoverAFila(int Fila) {
  if (cbMostrar->currentIndex() == 0) sqlqyVentas.MoverA(Fila);
  else sqlqyVentas1.MoverA(Fila);
  ActualizarBotones();
}

// The local query runs in both modes, and online mode then binds the grid a second time to the
// cloud table. A failure is logged without a message box and skips the remaining steps up to the
// labels.
void TfrmExtractoCuenta::MostrarExtracto() {
  try {
    // Both check boxes are part of the query itself, so toggling one means reading the rows again
    // rather than filtering those already loaded.
    const QString sql = ConsultaExtracto(IdCliente(), chkMostrarMovimientosSaldoCero->isChecked(), chkMostrarVentasContado->isChecked());
    EscribirLogTiempo(QStringLiteral("EXTRACTO: ") + sql);
    sqlqyVentas.Close();
    // A false result is turned into an exception so that it ends in the same log entry as the
    // other failures.
    if (!CargarQueryDesdeFS(sql, sqlqyVentas)) throw Excepcion(QStringLiteral("No se puede leer el extracto"));
    if (!sqlqyVentas.IsEmpty()) sqlqyVentas.First();
    lblAviso->show();
    // The footer counts the rows under the date and adds up the balances, so three rows of 100,
    // -40 and 15 show 3 and 75.00.
    dbgVentas->AsignarDatos(&sqlqyVentas, {Columna(QStringLiteral("fecha"), QStringLiteral("Fecha"), QString(), TPieColumna::Cantidad),
                                           Columna(QStringLiteral("Comprobante"), QStringLiteral("Comprobante")),
                                           Columna(QStringLiteral("tipo"), QStringLiteral("Tipo")),
                                           Columna(QStringLiteral("saldo"), QStringLiteral("Saldo"), QStringLiteral("#,##0.00"), TPieColumna::Suma)});
    ColorearSaldos(*dbgVentas, QStringLiteral("saldo"));
    if (cbMostrar->currentIndex() == 1) {
      m_aviso->Mostrar(QStringLiteral("Obteniendo Información"));
      // Lets the notice paint before the request below holds up the event loop.
      QApplication::processEvents();
      // The flag is set only when CargarExtractoOnline returns true. After a failure the next
      // reload asks the cloud again; after a success later reloads reuse the rows without a
      // request.
      if (!bOnlineCargado) {
        QString datos;
        try {
          ObtenerDatosDesdeApi(RutaExtractoCliente(IdCliente()), datos);
        } catch (const std::exception& e) {
          EscribirLogError(UsuarioLogin + QStringLiteral(": MostrarExtracto/ExtractoCliente ERROR ") + MensajeDe(e));
          // A failed request is only logged. The empty text still goes to CargarExtractoOnline,
          // and just an exception raised there is shown to the operator.
          datos.clear();
        }
        try {
          if (CargarExtractoOnline(datos, sqlqyVentas1)) bOnlineCargado = true;
        } catch (const std::exception& e) {
          MostrarMensaje(QString(), MensajeDe(e), TTipoDialogo::Informacion, TBotonDialogo::Ok);
        }
      }
      sqlqyVentas1.First();
      dbgVentas->AsignarDatos(&sqlqyVentas1, {Columna(QStringLiteral("fecha"), QStringLiteral("Fecha"), QString(), TPieColumna::Cantidad),
                                              Columna(QStringLiteral("comprobante"), QStringLiteral("Comprobante")),
                                              Columna(QStringLiteral("tipo"), QStringLiteral("Tipo")),
                                              Columna(QStringLiteral("saldo"), QStringLiteral("Saldo"), QStringLiteral("#,##0.00"), TPieColumna::Suma)});
      ColorearSaldos(*dbgVentas, QStringLiteral("saldo"));
      // The note speaks of the local sales, so it is hidden while the cloud rows are shown; the
      // local branch above shows it again.
      lblAviso->hide();
      m_aviso->Mostrar(QString());
      m_aviso->hide();
    }
    // Row 0 matches the First() done on the dataset, which keeps the highlighted row and the
    // current record together before the buttons are worked out.
    if (dbgVentas->model() && dbgVentas->model()->rowCount() > 0) dbgVentas->selectRow(0);
    ActualizarBotones();
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": MostrarExtracto ERROR ") + MensajeDe(e));
  }
  // Outside the try block, so the balances are refreshed even when the statement couldn't be read.
  MostrarEtiquetas();
}

// Writes the local figures first and replaces them only when the cloud gives a readable balance.
// Offline, or after a failed request, the local ones therefore stay on screen.
void TfrmExtractoCuenta::MostrarEtiquetas() {
  try {
    const QString id = IdCliente();
    lblLimite->setText(QStringLiteral("Disponible: ") + FormatearImporte(SaldoCliente(id, true, true)));
    lblSaldo->setText(QStringLiteral("Saldo: ") + FormatearImporte(SaldoCliente(id, false, true)));
    // Clears the tooltip and background left by an earlier cloud answer, which would otherwise
    // accompany a local figure.
    lblLimite->setToolTip(QString());
    lblLimite->setAutoFillBackground(false);
    if (!offline && ConectadoANube) {
      QString datos;
      try {
        ObtenerDatosDesdeApi(RutaSaldoCliente(id), datos);
      } catch (const std::exception& e) {
        datos.clear();
      }
      // No value here means the labels keep their local texts; a failed request arrives as an
      // empty text and isn't logged.
      if (const auto s = LeerSaldoNube(datos)) {
        // With TotVentas -1500, TotMovCaja 500, LimiteCredito 3000 and -200 not yet synchronised,
        // the balance is -1000 and the available amount 1800, shown in green. With a limit of 500
        // it would be -700, in red. The unsynchronised part enters only the available amount, so
        // the two tooltip figures need not add up to the label.
        const double saldo = s->TotVentas + s->TotMovCaja;
        const double disponible = Currency::DesdeDouble(saldo + s->LimiteCredito + ObtenerSaldoClienteNoSincronizado(id),
                                                        TRedondeo::MitadLejosDeCero)
                                      .ADouble();
        lblLimite->setText(QStringLiteral("Disponible: ") + FormatearImporte(disponible));
        lblLimite->setToolTip(QStringLiteral("Saldo: ") + FormatearImporte(saldo) + QStringLiteral("\r\nLímite de Crédito: ") +
                              FormatearImporte(s->LimiteCredito));
        lblSaldo->setText(QStringLiteral("Saldo: ") + FormatearImporte(saldo));
        Colorear(lblLimite, disponible);
      }
    }
    // Has to come last, since it replaces the text written by either source. Anything other than
    // exactly "T" counts as no credit, including the empty text TextoCampo gives for a missing
    // field.
    if ((m_clienteLeido ? m_credito : TextoCampo(Clientes, "bCredito")) != QLatin1String("T")) lblLimite->setText(QStringLiteral("Venta a crédito inactiva."));
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": MostrarExtracto/Saldo ERROR ") + MensajeDe(e));
  }
}

// The hidden controls act on local rows or shape the local query, so they make no sense over the
// cloud table. The reload follows at once because the grid is still bound to the previous source.
void TfrmExtractoCuenta::cbMostrarChange() {
  const bool local = cbMostrar->currentIndex() == 0;
  for (QWidget* w : std::initializer_list<QWidget*>{chkMostrarMovimientosSaldoCero, chkMostrarVentasContado, btbtnAnularPago,
                                                    btbtnVerDetalle, btbtnPagar, btbtnAsignarSaldo, btbtnCargarSaldo})
    w->setVisible(local);
  MostrarExtracto();
}

void TfrmExtractoCuenta::ActualizarBotones() {
  // Online, or without a current local record, b keeps its default values and no row rule is
  // applied.
  TBotonesExtracto b;
  if (cbMostrar->currentIndex() == 0 && sqlqyVentas.Active() && !sqlqyVentas.IsEmpty() && sqlqyVentas.RecNo() >= 0) {
    const auto saldo = sqlqyVentas.FieldByName(QStringLiteral("rTotSaldo"));
    // A null balance is passed as nullopt, while a zero stays the number 0, so the row rules
    // receive them as different cases.
    b = BotonesPorTipo(sqlqyVentas.FieldByName(QStringLiteral("tipo")).AsString(),
                       saldo.IsNull() ? std::nullopt : std::optional<double>(saldo.AsFloat()));
  }
  btbtnPagar->setEnabled(b.Pagar);
  btbtnAnularPago->setEnabled(b.AnularPago);
  btbtnAsignarSaldo->setEnabled(b.AsignarSaldo);
  // The stored-sale viewer is later work: the command stays disabled while none answers.
  btbtnVerDetalle->setEnabled(b.VerDetalle && VentanaPrincipalCuentas()->VerVentaDisponible());
}
