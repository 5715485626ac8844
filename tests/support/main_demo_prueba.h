#pragma once
// The main window on the demo account of the cloud's stand-in, logged in as a first installation
// does: the questions the program asks answered with their default button and kept, the pacing
// seam without waits, and every printing job of the test waited for before the window closes.

#include "tests/support/entorno.h"
#include "tests/support/ingreso_prueba.h"
#include "tests/sync/nube_prueba.h"

#include "app/uarranque.h"
#include "app/umain.h"
#include "app/umain_venta.h"
#include "kit/uventanas.h"
#include "checkout/ui/ucobrar.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "printing/utcpprinter.h"
#include "printing/uventasimprimir.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QLineEdit>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

// The cashier's part in the payment window: Entregado typed over the pre-filled amount, Return,
// then F10 to charge.
inline void PagarEnEfectivo(TfrmCobrar& Pago, const char* Entregado, int PausaMs = 100) {
  Pago.edtTotal->setFocus();
  Pago.edtTotal->selectAll();
  QTest::keyClicks(Pago.edtTotal, QString::fromLatin1(Entregado));
  QTest::keyClick(Pago.edtTotal, Qt::Key_Return);
  QTest::qWait(PausaMs);
  QTest::keyClick(&Pago, Qt::Key_F10);
  QTest::qWait(PausaMs);
}

// The ticket printer's settings (and the point of sale's kind) as they were when it was made, put
// back when it goes: for tests that point the printing at a printer of their own.
class TAjustesImpresionGuardados {
public:
  TAjustesImpresionGuardados()
      : m_tipoImpresion(TipoImpresion), m_copias(CantidadDeCopias), m_tipoPV(iTipo), m_usarPOS(UsarImpresoraPOS),
        m_preguntar(PreguntarAlImprimir), m_protocoloPOS(ProtocoloImpresoraPOS), m_protocolo(ProtocoloImpresora),
        m_impresora(Impresora) {}
  ~TAjustesImpresionGuardados() {
    TipoImpresion = m_tipoImpresion;
    CantidadDeCopias = m_copias;
    iTipo = m_tipoPV;
    UsarImpresoraPOS = m_usarPOS;
    PreguntarAlImprimir = m_preguntar;
    ProtocoloImpresoraPOS = m_protocoloPOS;
    ProtocoloImpresora = m_protocolo;
    Impresora = m_impresora;
  }
  // The tickets as ESC/POS to the network printer at Host, one copy, without asking, from a point
  // of sale that prints its tickets (the demo's kind 0 prints none).
  static void ImprimirTicketsEn(const QString& Host) {
    Impresoras = {Host};
    Impresora = Host;
    ProtocoloImpresoraPOS = QStringLiteral("ESC/POS");
    ProtocoloImpresora = rsninguna;
    UsarImpresoraPOS = true;
    TipoImpresion = 1;
    CantidadDeCopias = 1;
    PreguntarAlImprimir = false;
    iTipo = 1;
  }
  TAjustesImpresionGuardados(const TAjustesImpresionGuardados&) = delete;
  TAjustesImpresionGuardados& operator=(const TAjustesImpresionGuardados&) = delete;

private:
  decltype(TipoImpresion) m_tipoImpresion;
  decltype(CantidadDeCopias) m_copias;
  decltype(iTipo) m_tipoPV;
  decltype(UsarImpresoraPOS) m_usarPOS;
  decltype(PreguntarAlImprimir) m_preguntar;
  decltype(ProtocoloImpresoraPOS) m_protocoloPOS;
  decltype(ProtocoloImpresora) m_protocolo;
  decltype(Impresora) m_impresora;
};

class EntornoMainDemo : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    PrepararIngreso();
    CerrandoParaActualizar = false;
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s);
      return BotonPorDefecto(s.Botones);
    });
    IniciarNube("demo", false, TipoPuntoDeVentaDemo);
    ApuntarConfiguracionComoInstalacion();
    ASSERT_TRUE(EntrarEnLogin(QStringLiteral("admin@demo"), QStringLiteral("demo1234"), 240000));
    if (!ConexionGlobal) CrearConexionGlobal();
    ventana = std::make_unique<TfrmMain>(nullptr, QStringList{QStringLiteral("mostrova")});
    ventana->EsperaAlCerrarMs = 0;
    AntesDeMostrarLogin();
    ventana->MostrarLogin(nullptr);
    QCoreApplication::processEvents();
    EstablecerPausa([](int) {});
  }
  // Runs once the settings of the login are read and the window made, just before the login
  // hands over to it: a fixture sets what the hand-over itself reads here.
  virtual void AntesDeMostrarLogin() {}
  // Loads a stored sale into the main window's sales list and its items, as selecting it there does.
  void CargarVentaEnLaLista(const QString& IdVenta) {
    ASSERT_TRUE(CargarQueryDesdeFS(SelectVentas(true, false) + QStringLiteral("\n") + WhereVentaPorId(IdVenta),
                                   ventana->sqlqyVentas));
    ASSERT_EQ(ventana->sqlqyVentas.RecordCount(), 1);
    ventana->sqlqyVentas.First();
    ASSERT_TRUE(CargarQueryDesdeFS(SentenciaItemsVenta(IdVenta), ventana->sqlqyVentasItems));
  }
  void TearDown() override {
    (void)TTCPPrinter::EsperarTodos(10000);
    RestablecerPausa();
    Impresoras.clear();
    if (ventana) {
      ventana->FormClose();
      ventana.reset();
    }
    InstalarEjecutorModal({});
    LiberarConexionGlobal();
    EntornoNube::TearDown();
  }

  // The texts of the messages shown so far, joined for a failure's explanation.
  QString Textos() const {
    QStringList t;
    for (const auto& m : mensajes) t << m.Texto;
    return t.join(QLatin1Char('|'));
  }

  // A code typed into the sale screen's product field, then Return.
  void Teclear(const char* Codigo) {
    QLineEdit* e = ventana->PantallaVenta->edtProducto;
    e->setFocus();
    QTest::keyClicks(e, QString::fromLatin1(Codigo));
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
  }

  // F10 on the sale in progress, paid in cash with Entregado through the real payment window;
  // true once the window was shown and charged and the sale left the screen (waited for).
  bool CobrarVentaEnEfectivo(const char* Entregado) {
    bool cobrado = false;
    InstalarEjecutorModal([&](QDialog& d) {
      if (auto* pago = qobject_cast<TfrmCobrar*>(&d)) {
        d.show();
        QCoreApplication::processEvents();
        PagarEnEfectivo(*pago, Entregado);
        cobrado = true;
      }
      const int r = d.result();
      d.hide();
      return r;
    });
    ventana->Accion(QStringLiteral("actMainGrabar"))->trigger();
    // A charged sale leaves the screen empty once it is stored.
    return cobrado && QTest::qWaitFor([&] { return ventana->Venta->Renglones().empty(); }, 10000);
  }

  std::unique_ptr<TfrmMain> ventana;
  std::vector<TSolicitudMensaje> mensajes;
  // The kind of the demo's point of sale 1, set before SetUp (2: the fiscal-printer variant).
  int TipoPuntoDeVentaDemo = 0;
};

// The demo main window as the program starts it (every installer, the real payment window) on a
// shop of at least twelve tables, with each modal window answered by the test's Responder.
// The demo window with the real payment window behind F10, as the start-up installs it.
class EntornoMainDemoConCobro : public EntornoMainDemo {
protected:
  void SetUp() override {
    InstalarFabricaVentana(QStringLiteral("TfrmCobrar"), InstalarVentanasCobro());
    EntornoMainDemo::SetUp();
  }
  void TearDown() override {
    EntornoMainDemo::TearDown();
    InstalarFabricaVentana(QStringLiteral("TfrmCobrar"), {});
  }
};

class EntornoMainDemoConMesas : public EntornoMainDemo {
protected:
  void SetUp() override {
    InstalarGanchosPrograma();
    InstalarFabricaVentana(QStringLiteral("TfrmCobrar"), InstalarVentanasCobro());
    EntornoMainDemo::SetUp();
    if (HasFatalFailure()) return;
    mesasAntes = iCantidadDeMesas;
    if (iCantidadDeMesas < 12) iCantidadDeMesas = 12;
    RangoDeMesas = false;
    InstalarEjecutorModal([this](QDialog& d) { return Responder(d); });
  }
  void TearDown() override {
    iCantidadDeMesas = mesasAntes;
    EntornoMainDemo::TearDown();
    InstalarFabricaVentana(QStringLiteral("TfrmCobrar"), {});
  }
  virtual int Responder(QDialog& d) = 0;

  int mesasAntes = 0;
};
