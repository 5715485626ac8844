// The fiscal printer's menu of the main window on the demo account whose point of sale prints on a
// fiscal printer: the Z closing, the X report and the reprint of a Z closing reach the stand-in
// printers (the serial one on a pseudo-terminal, the two network ones on 127.0.0.1) through the
// menu's items as the operator picks them; the operator's questions and the failures go through
// the program's message seam, answered here.
#include "tests/support/main_fiscal_prueba.h"

#include "accounts/ui/ucerrarcaja.h"
#include "app/ucomandos.h"
#include "app/umain.h"
#include "data/globales_esquema.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "fiscal/LazCF.h"
#include "fiscal/impresorafiscaltm900.h"
#include "fiscal/ui/uvisorfiscal.h"
#include "printing/uventasimprimir.h"
#include "settings/udatosempresa.h"
#include "settings/uimpresoras.h"
#include "settings/variables_configuracion.h"
#include "tools/impresora-fiscal-local/http_epson.h"
#include "tools/impresora-fiscal-local/http_hasar.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QMenu>

#include <deque>

namespace {

const QString kHasarHttp = QStringLiteral("HASAR 2DA GEN HTTP");
const QString kEpsonHttp = QStringLiteral("EPSON 2DA GEN HTTP");

// What the window sends to a printer, read back from a journal.
struct TEnviado {
  QByteArray Comando;
  QList<QByteArray> Campos;
  bool operator==(const TEnviado&) const = default;
};

class MainCierresFiscales : public EntornoMainFiscal {
protected:
  void SetUp() override {
    EntornoMainFiscal::SetUp();
    if (HasFatalFailure()) return;
    // Every question is recorded and answered from the queue (then with its default button);
    // every typed number from its own queue (then cancelled).
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s);
      if (respuestas.empty()) return BotonPorDefecto(s.Botones);
      const TBoton b = respuestas.front();
      respuestas.pop_front();
      return b;
    });
    InstalarGanchoTexto([this](const TSolicitudTexto& s) -> std::optional<QString> {
      pedidos.push_back(s);
      if (textos.empty()) return std::nullopt;
      const QString t = textos.front();
      textos.pop_front();
      return t;
    });
  }
  void TearDown() override {
    InstalarGanchoTexto({});
    iTipo = 2;
    EntornoMainFiscal::TearDown();
    hasar.reset();
    epson.reset();
  }

  void PonerHasar() {
    hasar = std::make_unique<TImpresoraHasarHttp>();
    ASSERT_TRUE(hasar->Iniciar()) << hasar->Error().toStdString();
    ProtocoloImpresora = kHasarHttp;
    IPImpresora = hasar->Direccion();
  }
  void PonerEpson() {
    epson = std::make_unique<TImpresoraEpsonHttp>();
    ASSERT_TRUE(epson->Iniciar()) << epson->Error().toStdString();
    ProtocoloImpresora = kEpsonHttp;
    IPImpresora = epson->Direccion();
  }

  // The item of the "Impresora Fiscal" menu, picked as the operator picks it: only when the menu
  // and the item are shown and enabled.
  void Elegir(const char* Item) {
    QMenu* menu = ventana->Comandos->Menu(QStringLiteral("miImpresoraFiscal"));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->menuAction()->isVisible());
    ASSERT_TRUE(menu->menuAction()->isEnabled());
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
      if (a->objectName() == QLatin1String(Item)) item = a;
    ASSERT_NE(item, nullptr) << Item;
    ASSERT_TRUE(item->isVisible()) << Item;
    ASSERT_TRUE(item->isEnabled()) << Item;
    item->trigger();
    QCoreApplication::processEvents();
  }

  // The serial printer's commands after its start-up queries.
  std::vector<TEnviado> EnviadoSerial(const QByteArray& Comando) const {
    std::vector<TEnviado> r;
    for (const TEntradaDiario& e : simulador->Diario())
      if (e.Comando == Comando) r.push_back({e.Comando, e.Campos});
    return r;
  }
  // The network printer's journal: what each request was.
  static QStringList Nombres(TServidorImpresoraHttp& Servidor) {
    QStringList n;
    for (const TEntradaDiarioHttp& e : Servidor.Diario()) n << e.Nombre;
    return n;
  }

  std::deque<TBoton> respuestas;
  std::deque<QString> textos;
  std::vector<TSolicitudTexto> pedidos;
  std::unique_ptr<TImpresoraHasarHttp> hasar;
  std::unique_ptr<TImpresoraEpsonHttp> epson;
};

TEST_F(MainCierresFiscales, HasarCierraLaJornadaZSinPreguntar) {
  PonerHasar();
  Elegir("miCierreZ");
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
  ASSERT_EQ(hasar->Servidor().Ejecuciones(QStringLiteral("CerrarJornadaFiscal")), 1);
  EXPECT_TRUE(hasar->Servidor().Diario().back().Cuerpo.contains("\"ReporteZ\""));
  EXPECT_EQ(hasar->Modelo().UltimoZ, 1);
}

// An answer that came back but refused the report, and no answer at all, are each told.
TEST_F(MainCierresFiscales, HasarZFallidaSeInforma) {
  const struct {
    const char* Caso;
    bool DocumentoAbierto;  // the printer refuses with ErrorEjecucion (bit 0x1000)
    bool Rechazar;          // nothing listens
    const char* Texto;
  } casos[] = {
      {"documento abierto", true, false, "No se pudo hacer el Cierre Z en la impresora fiscal Hasar."},
      {"sin conexión", false, true,
       "No se pudo hacer el Cierre Z en la impresora fiscal Hasar. Posible error de conexión."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    mensajes.clear();
    PonerHasar();
    if (c.DocumentoAbierto)
      hasar->CambiarModelo([](TEstadoHasar& m) {
        m.Documento = TDocumentoHasar{QStringLiteral("TiqueFacturaB"), 121};
      });
    if (c.Rechazar) hasar->Servidor().RechazarConexiones(true);
    Elegir("miCierreZ");
    ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
    EXPECT_EQ(mensajes[0].Texto, QString::fromUtf8(c.Texto));
    EXPECT_EQ(mensajes[0].Titulo, QCoreApplication::applicationName());
    EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Error);
    EXPECT_EQ(hasar->Modelo().UltimoZ, 0);
  }
}

TEST_F(MainCierresFiscales, HasarXVaAlaImpresoraYSuRechazoSeInforma) {
  PonerHasar();
  Elegir("actMainImprimirX");
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
  EXPECT_EQ(hasar->Modelo().ReportesX, 1);
  EXPECT_TRUE(hasar->Servidor().Diario().back().Cuerpo.contains("\"ReporteX\""));

  hasar->CambiarModelo([](TEstadoHasar& m) { m.Documento = TDocumentoHasar{QStringLiteral("TiqueFacturaB"), 121}; });
  Elegir("actMainImprimirX");
  ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("No se pudo hacer el Cierre X en la impresora fiscal Hasar."));
  EXPECT_EQ(mensajes[0].Titulo, QCoreApplication::applicationName());
  EXPECT_EQ(hasar->Modelo().ReportesX, 1);
}

// The serial printer asks first: Cancel sends nothing, OK sends the report.
TEST_F(MainCierresFiscales, SerialPreguntaAntesDelCierreX) {
  PonerSimuladorConfigurado(simulador, TMarcaSimulada::Hasar, QStringLiteral("HASAR SERIAL"));
  respuestas = {TBoton::Cancelar};
  Elegir("actMainImprimirX");
  ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("Seguro de emitir el Cierre X en la impresora Fiscal?"));
  EXPECT_EQ(mensajes[0].Titulo, QCoreApplication::applicationName());
  EXPECT_EQ(mensajes[0].Botones, TJuegoBotones::OkCancelar);
  EXPECT_TRUE(EnviadoSerial("9").empty());

  respuestas = {TBoton::Ok};
  Elegir("actMainImprimirX");
  EXPECT_EQ(mensajes.size(), 2u) << Textos().toStdString();
  EXPECT_EQ(EnviadoSerial("9"), (std::vector<TEnviado>{{"9", {"X"}}}));
}

TEST_F(MainCierresFiscales, SerialPreguntaAntesDelCierreZ) {
  PonerSimuladorConfigurado(simulador, TMarcaSimulada::Hasar, QStringLiteral("HASAR SERIAL"));
  Elegir("miCierreZ");  // the default answer is Cancel
  ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("Seguro de emitir el Cierre Z en la impresora Fiscal?"));
  EXPECT_TRUE(EnviadoSerial("9").empty());
  respuestas = {TBoton::Ok};
  Elegir("miCierreZ");
  EXPECT_EQ(EnviadoSerial("9"), (std::vector<TEnviado>{{"9", {"Z"}}}));
}

// A network printer whose old serial port is still in the settings, and a plain serial printer,
// are not asked the serial question: the one goes to the network, the other gets nothing.
TEST_F(MainCierresFiscales, UnPuertoSobranteNoHaceFiscalAlaImpresoraSerie) {
  PonerSimuladorConfigurado(simulador, TMarcaSimulada::Hasar, QStringLiteral("HASAR SERIAL"));
  PonerHasar();
  ASSERT_FALSE(PuertoSerial.isEmpty());
  Elegir("miCierreZ");
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
  EXPECT_EQ(hasar->Modelo().UltimoZ, 1);

  ProtocoloImpresora = QStringLiteral("SERIAL");
  Elegir("miCierreZ");
  Elegir("actMainImprimirX");
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
  EXPECT_TRUE(EnviadoSerial("9").empty());
  EXPECT_EQ(hasar->Modelo().UltimoZ, 1);
}

// Only a whole number above 0 is reprinted; the serial Epson sends the number twice and "T".
TEST_F(MainCierresFiscales, ReimpresionDelCierreZSoloConUnNumeroValido) {
  PonerSimuladorConfigurado(simulador, TMarcaSimulada::Epson, QStringLiteral("EPSON SERIAL"));
  for (const char* t : {"0", "-1", "abc", "", "1.5"}) {
    SCOPED_TRACE(t);
    textos = {QString::fromLatin1(t)};
    Elegir("actConfigReImpirmirCierreZ");
    EXPECT_TRUE(EnviadoSerial(";").empty());
  }
  Elegir("actConfigReImpirmirCierreZ");  // cancelled
  ASSERT_EQ(pedidos.size(), 6u);
  EXPECT_EQ(pedidos[0].Titulo, QStringLiteral("Ingrese el nro de Cierre"));
  EXPECT_EQ(pedidos[0].Texto, QStringLiteral("Ingrese el nro. de cierre Z a ser reimpreso: "));
  EXPECT_TRUE(EnviadoSerial(";").empty());
  textos = {QStringLiteral("15")};
  Elegir("actConfigReImpirmirCierreZ");
  EXPECT_EQ(EnviadoSerial(";"), (std::vector<TEnviado>{{";", {"15", "15", "T"}}}));
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
}

// A printer that cannot reprint a closing says so under the reprint's own title.
TEST_F(MainCierresFiscales, ReimpresionQueLaImpresoraNoHaceSeInforma) {
  PonerSimuladorConfigurado(simulador, TMarcaSimulada::Hasar, QStringLiteral("HASAR SERIAL"));
  textos = {QStringLiteral("15")};
  Elegir("actConfigReImpirmirCierreZ");
  ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("ReImprirmir Cierre Z"));
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("No se pudo procesar el comando."));
}

// Away from a fiscal point of sale the serial reprint is not even asked for; neither is it on
// the JSON printer, which has no reprint.
TEST_F(MainCierresFiscales, SinReimpresionFueraDelPuntoDeVentaFiscalNiEnHasar) {
  PonerSimuladorConfigurado(simulador, TMarcaSimulada::Epson, QStringLiteral("EPSON SERIAL"));
  iTipo = 1;
  textos = {QStringLiteral("15")};
  ASSERT_TRUE(ventana->Comandos->EjecutarManejador(QStringLiteral("actConfigReImpirmirCierreZ")));
  EXPECT_TRUE(pedidos.empty());
  EXPECT_TRUE(EnviadoSerial(";").empty());

  iTipo = 2;
  PonerHasar();
  Elegir("actConfigReImpirmirCierreZ");
  EXPECT_TRUE(pedidos.empty());
  EXPECT_TRUE(hasar->Servidor().Diario().empty());
}

TEST_F(MainCierresFiscales, EpsonCierraYReimprimeEInformaSusFallos) {
  PonerEpson();
  Elegir("miCierreZ");
  Elegir("actMainImprimirX");
  textos = {QStringLiteral("15")};
  Elegir("actConfigReImpirmirCierreZ");
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
  std::vector<QString> comandos;
  for (const TEntradaEpson& e : epson->Diario()) comandos.push_back(e.Comando + QLatin1Char('/') + e.CodigoRetorno);
  ASSERT_EQ(comandos.size(), 3u);
  EXPECT_EQ(comandos[0], QStringLiteral("0801/0000"));
  EXPECT_EQ(comandos[1], QStringLiteral("0802/0000"));
  EXPECT_EQ(comandos[2], QStringLiteral("08F0/0000"));
  EXPECT_EQ(epson->Diario()[2].Campos, QStringList({QStringLiteral("080"), QStringLiteral("15")}));

  const struct {
    const char* Caso;
    const char* Item;
    std::function<void(TImpresoraEpsonHttp&)> Fallo;
    QString Texto;
  } casos[] = {
      {"X sin respuesta", "actMainImprimirX", [](TImpresoraEpsonHttp& e) { e.Servidor().RechazarConexiones(true); },
       QStringLiteral("No se pudo hacer el Cierre X en la impresora fiscal Epson: ") + kSinDatosImpresoraTM900},
      {"X rechazada", "actMainImprimirX", [](TImpresoraEpsonHttp& e) { e.ResponderCodigo(QStringLiteral("0802")); },
       QStringLiteral("No se pudo hacer el Cierre X en la impresora fiscal Epson: Require un Cierre Z")},
      {"Z rechazada", "miCierreZ", [](TImpresoraEpsonHttp& e) { e.ResponderCodigo(QStringLiteral("0101")); },
       QStringLiteral("No se pudo hacer el Cierre Z en la impresora fiscal Epson: ")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    mensajes.clear();
    PonerEpson();
    c.Fallo(*epson);
    Elegir(c.Item);
    ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
    EXPECT_TRUE(mensajes[0].Texto.startsWith(c.Texto)) << mensajes[0].Texto.toStdString();
    EXPECT_GT(mensajes[0].Texto.size(),
              QStringLiteral("No se pudo hacer el Cierre X en la impresora fiscal Epson: ").size());
    EXPECT_EQ(mensajes[0].Titulo, QCoreApplication::applicationName());
    EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Error);
  }
}

// The connection test of the network Epson: success, a refusal and silence each shown.
TEST_F(MainCierresFiscales, ProbarImpresoraFiscalMuestraLoQueRespondio) {
  const struct {
    const char* Caso;
    std::function<void(TImpresoraEpsonHttp&)> Preparar;
    TTipoMensaje Tipo;
    QString Texto;
  } casos[] = {
      {"responde", [](TImpresoraEpsonHttp&) {}, TTipoMensaje::Informacion,
       QStringLiteral("Impresora fiscal: Resultado exitoso")},
      {"rechaza", [](TImpresoraEpsonHttp& e) { e.ResponderCodigo(QStringLiteral("0802")); }, TTipoMensaje::Error,
       QStringLiteral("Require un Cierre Z")},
      {"no responde", [](TImpresoraEpsonHttp& e) { e.ResponderVacio(); }, TTipoMensaje::Error, kSinDatosImpresoraTM900},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    mensajes.clear();
    PonerEpson();
    ventana->PantallaVenta->LimpiarForm();  // the menu follows the printer of the settings
    c.Preparar(*epson);
    Elegir("miProbarImpresoraFiscal");
    ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
    EXPECT_EQ(mensajes[0].Texto, c.Texto);
    EXPECT_EQ(mensajes[0].Tipo, c.Tipo);
    EXPECT_EQ(mensajes[0].Titulo, QCoreApplication::applicationName());
    ASSERT_EQ(epson->Diario().size(), 1u);
    EXPECT_EQ(epson->Diario()[0].Comando, QStringLiteral("020A"));
  }
}

// The menu is the fiscal point of sale's: hidden and disabled elsewhere (even once its items can
// run), and its test item shown only for the network Epson.
TEST_F(MainCierresFiscales, ElMenuSigueAlPuntoDeVentaYAlaImpresora) {
  QMenu* menu = ventana->Comandos->Menu(QStringLiteral("miImpresoraFiscal"));
  ASSERT_NE(menu, nullptr);
  QAction* prueba = ventana->Accion(QStringLiteral("miProbarImpresoraFiscal"));
  ASSERT_NE(prueba, nullptr);
  PonerHasar();
  ventana->PantallaVenta->LimpiarForm();
  EXPECT_TRUE(menu->menuAction()->isVisible());
  EXPECT_TRUE(menu->menuAction()->isEnabled());
  EXPECT_FALSE(prueba->isVisible());
  for (const char* n : {"actMainImprimirX", "miCierreZ", "actConfigReImpirmirCierreZ"})
    EXPECT_TRUE(ventana->Accion(QLatin1String(n))->isEnabled()) << n;

  PonerEpson();
  ventana->PantallaVenta->LimpiarForm();
  EXPECT_TRUE(prueba->isVisible());

  iTipo = 1;
  ventana->PantallaVenta->LimpiarForm();
  EXPECT_FALSE(menu->menuAction()->isVisible());
  EXPECT_FALSE(menu->menuAction()->isEnabled());
  // An item changing does not bring the menu back.
  ventana->Accion(QStringLiteral("miCierreZ"))->setText(QStringLiteral("Cierre Z"));
  ventana->Comandos->ActualizarSubmenu(menu);
  EXPECT_FALSE(menu->menuAction()->isEnabled());
  iTipo = 2;
  ventana->PantallaVenta->LimpiarForm();
  EXPECT_TRUE(menu->menuAction()->isVisible());
  EXPECT_TRUE(menu->menuAction()->isEnabled());
}

// The plain demo's point of sale prints on no fiscal printer: no fiscal menu.
class MainSinFiscal : public EntornoMainDemo {};

TEST_F(MainSinFiscal, ElDemoComunNoMuestraElMenuFiscal) {
  ASSERT_NE(iTipo, 2);
  QMenu* menu = ventana->Comandos->Menu(QStringLiteral("miImpresoraFiscal"));
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->menuAction()->isVisible());
  EXPECT_FALSE(menu->menuAction()->isEnabled());
}

// The cash-box closing of a fiscal point of sale offers the printer's Z and, ticked, sends it once
// the box is stored: a printer that then refuses finds the box already closed.
class MainCierresFiscalesCaja : public MainCierresFiscales {
protected:
  void SetUp() override {
    InstalarVentanasCaja();
    MainCierresFiscales::SetUp();
    bForzarLoginAlCerrarCaja = false;
  }
  void TearDown() override {
    InstalarEjecutorModal({});
    bForzarLoginAlCerrarCaja = false;
    MainCierresFiscales::TearDown();
  }
};

TEST_F(MainCierresFiscalesCaja, CerrarCajaConCierreZEnviaLaZTrasGuardarLaCaja) {
  PonerHasar();
  // The printer refuses the Z (a document is open), so the operator is told, and at that moment
  // the box is read back from the database.
  hasar->CambiarModelo([](TEstadoHasar& m) { m.Documento = TDocumentoHasar{QStringLiteral("TiqueFacturaB"), 121}; });
  QString idCaja;
  bool zVisible = false;
  std::optional<bool> cerradaAlFallarLaZ;
  InstalarGanchoMensaje([&](const TSolicitudMensaje& m) {
    mensajes.push_back(m);
    if (m.Texto.startsWith(QLatin1String("No se pudo hacer el Cierre Z"))) {
      TQuerySQL q;
      if (CargarQueryDesdeFS(QStringLiteral("SELECT fcierre FROM Cajas WHERE id=") + QuotedStr(idCaja), q) &&
          q.RecordCount() == 1)
        cerradaAlFallarLaZ = !q.FieldByName(QStringLiteral("fcierre")).IsNull();
    }
    return m.Botones == TJuegoBotones::SiNo ? TBoton::Si : TBoton::Ok;
  });
  InstalarEjecutorModal([&](QDialog& d) {
    auto* c = qobject_cast<TfrmCerrarCaja*>(&d);
    if (!c) return int(mrCancel);
    idCaja = c->property("idCaja").toString();
    c->show();
    for (int i = 0; i < 200 && !c->actGrabar->isEnabled(); ++i) QTest::qWait(25);
    if (!c->actGrabar->isEnabled()) return int(mrCancel);
    zVisible = c->chkCierreZ->isVisible();
    c->chkCierreZ->setChecked(true);
    c->edtTotalBilletes->setText(FormatearImporte(c->Cierre.SaldoCaja));
    QCoreApplication::processEvents();
    c->actGrabar->trigger();
    return c->result();
  });
  QAction* cerrar = ventana->Accion(QStringLiteral("actMainCierreDelDia"));
  ASSERT_NE(cerrar, nullptr);
  cerrar->trigger();
  ASSERT_FALSE(idCaja.isEmpty());
  EXPECT_TRUE(zVisible);
  EXPECT_EQ(Nombres(hasar->Servidor()).count(QStringLiteral("CerrarJornadaFiscal")), 1)
      << Nombres(hasar->Servidor()).join(QLatin1Char(' ')).toStdString();
  ASSERT_TRUE(cerradaAlFallarLaZ.has_value()) << Textos().toStdString();
  EXPECT_TRUE(*cerradaAlFallarLaZ);
}

// The reprint of a stored invoice B on the network JSON printer: the open document is cancelled,
// then the copy of that invoice is asked for.
TEST_F(MainCierresFiscales, ReimpresionDeVentaEnHasarCancelaYCopia) {
  PonerHasar();
  ASSERT_GT(ventana->Tablas.Clientes.RecordCount(), 0);
  ventana->Tablas.Clientes.First();
  const QString idCliente = ventana->Tablas.Clientes.FieldByName(QStringLiteral("id")).AsString();
  const QString id = CrearGUID();
  QString error;
  ASSERT_TRUE(EjecutarQuery(
      QStringLiteral("Ventas"),
      QStringLiteral("INSERT INTO Ventas (id, idempresa, idpv, fcarga, fdocumento, idtipodoc, idnumdoc, "
                     "scondventa, rtotneto, rtotbruto, iaplicstock, banulado, soperadorcreacion, idcliente) "
                     "VALUES (%1, %2, %3, '2025-03-13T21:45:30.000Z', '2025-03-13T21:45:30.000Z', "
                     "'FCB', 100, 'CDO', 206.6116, 250, -1, 'F', 'cajero', %4)")
          .arg(QuotedStr(id), QuotedStr(idEmpresa), QString::number(idPV), QuotedStr(idCliente)),
      error))
      << error.toStdString();
  CargarVentaEnLaLista(id);
  if (HasFatalFailure()) return;
  ventana->Accion(QStringLiteral("actVentasReimprimirTicket"))->trigger();

  EXPECT_EQ(Nombres(hasar->Servidor()), QStringList({QStringLiteral("Cancelar"), QStringLiteral("CopiarComprobante")}));
  const std::vector<TEntradaDiarioHttp> diario = hasar->Servidor().Diario();
  ASSERT_EQ(diario.size(), 2u);
  EXPECT_TRUE(diario[1].Cuerpo.contains("\"TiqueFacturaB\"")) << diario[1].Cuerpo.toStdString();
  EXPECT_EQ(hasar->Modelo().Copiados, (QList<QPair<QString, int>>{{QStringLiteral("TiqueFacturaB"), 100}}));
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
}

}  // namespace
