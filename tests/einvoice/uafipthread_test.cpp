// The e-invoice thread against the fake authority in process: the authorised road, the answer
// lost or garbled and recovered, the authority down, offline mode, the rejections the fake gives,
// the CAE the checkout must refuse, and the approvals taken back before a second request.
#include "einvoice/uafipthread.h"

#include "data/ganchos.h"
#include "data/globales_impresion.h"
#include "data/reloj.h"
#include "einvoice/ufallbackfe.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/hilo_afip_prueba.h"
#include "tests/support/renglones_fe_prueba.h"
#include "tests/support/sesion_afip_prueba.h"
#include "tests/support/textos_gtest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace {

const QString kPregunta = QStringLiteral("\r\n¿Desea guardar la venta como PSP?");

// The core's services, with a step of the test's after a request: what happens at the authority
// while the answer is on its way, or a request's outcome seen otherwise.
class TServiciosConPaso : public IServiciosHiloAfip {
public:
  std::function<void(int Intento, const std::exception* Fallo, TFEResult& Resultado)> DespuesDeSolicitar;

  bool FEDummy(bool& A, bool& B, bool& C) override { return m_nucleo->FEDummy(A, B, C); }
  bool IniciarSesionFE() override { return m_nucleo->IniciarSesionFE(); }
  void UltimoComprobanteAutorizado(int64_t CUIT, int32_t PtoVta, const QString& Tipo,
                                   TFEConsultarUltimoAutorizadoResult& R) override {
    m_nucleo->UltimoComprobanteAutorizado(CUIT, PtoVta, Tipo, R);
  }
  void SolicitarCAE(const QString& Tipo, TDataSet& Renglones, TDataSet& Clientes, int32_t CbteTipo, int32_t PtoVta,
                    int32_t Ultimo, int64_t Asociado, Currency Percepcion, const QString& Documento,
                    TFEResult& Resultado) override {
    ++m_intento;
    try {
      m_nucleo->SolicitarCAE(Tipo, Renglones, Clientes, CbteTipo, PtoVta, Ultimo, Asociado, Percepcion, Documento,
                             Resultado);
    } catch (const std::exception& e) {
      if (!DespuesDeSolicitar) throw;
      DespuesDeSolicitar(m_intento, &e, Resultado);
      return;
    }
    if (DespuesDeSolicitar) DespuesDeSolicitar(m_intento, nullptr, Resultado);
  }
  bool ConsultarComprobante(int32_t PtoVta, const QString& Tipo, int32_t Numero, TDocumentoAutorizadoFE& D) override {
    return m_nucleo->ConsultarComprobante(PtoVta, Tipo, Numero, D);
  }

private:
  std::shared_ptr<IServiciosHiloAfip> m_nucleo = ServiciosHiloAfipPorDefecto();
  int m_intento = 0;
};

class HiloAfip : public EntornoSesionAfip {
protected:
  void SetUp() override {
    EntornoSesionAfip::SetUp();
    OlvidarAutorizacionesSinVenta();
    m_guardados = {rMontoMaximoTicket, bUtilizarRG4520};
    rMontoMaximoTicket = 99999999;
    bUtilizarRG4520 = false;
    ImpresionEnCurso = false;
    Ejecutar(QStringLiteral("ALTER TABLE PuntosVenta ADD COLUMN idPVCAEA INTEGER"));
    Ejecutar(
        QStringLiteral("CREATE TABLE Ventas (id TEXT, idPV INTEGER, idTipoDoc TEXT, idNumDoc INTEGER, CAE TEXT, "
                       "CAEFchVto TEXT, idPVCAEA INTEGER, DeletedOn TEXT)"));
    Ejecutar(QStringLiteral("INSERT INTO Ventas VALUES ('s1', 1, 'PSP', 3, NULL, NULL, 0, NULL)"));
    // The authority has issued up to number 6, which a stored sale carries.
    TComprobanteAfip seis;
    seis.Cuit = CUITEmpresaNumero();
    seis.PtoVta = 1;
    seis.CbteTipo = 6;
    seis.CbteNro = 6;
    seis.CbteFch = QStringLiteral("20240509");
    seis.CodAutorizacion = QStringLiteral("74000000000006");
    Afip->AgregarComprobante(seis);
    Ejecutar(QStringLiteral("INSERT INTO Ventas VALUES ('s6', 1, 'FCB', 6, '74000000000006', '20240519', 0, NULL)"));
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      Preguntas << s.Texto;
      return Respuesta;
    });
    Renglones.Agregar(21, 100).Agregar(10.5, 20);  // 143.10
  }
  void TearDown() override {
    InstalarGanchoMensaje({});
    ImpresionEnCurso = false;
    Secreto(TokenFE());
    Secreto(SignFE());
    std::tie(rMontoMaximoTicket, bUtilizarRG4520) = m_guardados;
    EntornoSesionAfip::TearDown();
  }

  // A thread for this sale's FCB at point of sale 1.
  std::unique_ptr<TAfipThread> Hilo(double Total = 143.10) {
    auto h = std::make_unique<TAfipThread>();
    h->TipoDoc = QStringLiteral("FCB");
    h->idPV = QStringLiteral("1");
    h->Total = Total;
    h->CopiarEntradas(Renglones, Cliente);
    return h;
  }

  static void Correr(TAfipThread& h) { CorrerHiloAfip(h); }

  // The number of the last document the fake authorised for FCB at point of sale 1.
  int32_t UltimoDelFake() {
    EXPECT_TRUE(IniciarSesionFE());
    TFEConsultarUltimoAutorizadoResult u;
    TAFIPFEv1::UltimoComprobanteAutorizado(TokenFE(), SignFE(), CUITEmpresaNumero(), 1, QStringLiteral("FCB"), u);
    EXPECT_TRUE(u.Exito);
    return u.CbteNro;
  }
  QString CAEDelFake(int32_t Numero) {
    EXPECT_TRUE(IniciarSesionFE());
    TDocumentoAutorizadoFE d;
    EXPECT_TRUE(RecuperarDocumentoAutorizado(1, QStringLiteral("FCB"), Numero, d));
    return d.Resultado.CAE;
  }

  void PonerCAEA() {
    Ejecutar(QStringLiteral("UPDATE PuntosVenta SET idPVCAEA = 5"));
    AFIPCAEA1Q = QStringLiteral("34111111111111");
    AFIPCAEA1QFECHA = QStringLiteral("202405");
    AFIPCAEA1QVIGENCIA = QStringLiteral("20240515");
  }

  TRenglonesFE Renglones;
  TClienteFE Cliente{QString(), QStringLiteral("28999111"), QStringLiteral("Consumidor Final")};
  QStringList Preguntas;
  TBoton Respuesta = TBoton::No;

private:
  std::tuple<double, bool> m_guardados;
};

}  // namespace

TEST_F(HiloAfip, AutorizadaConElCAEDelFake) {
  auto h = Hilo();
  Correr(*h);
  EXPECT_TRUE(h->MensajeExcepcion.isEmpty());
  EXPECT_TRUE(h->Resultado.Aprobado);
  EXPECT_EQ(h->Resultado.CAE.size(), 14);
  EXPECT_EQ(h->Resultado.CAEFchVto, QStringLiteral("20240520"));
  EXPECT_EQ(h->Numero, 7);
  EXPECT_EQ(h->UltimoAutorizado.CbteNro, 6);
  EXPECT_FALSE(h->EsCAEA || h->EsPSP || h->Reutilizado);
  EXPECT_FALSE(ImpresionEnCurso);
  EXPECT_TRUE(EnLog(QStringLiteral("Solicitando Aprobación en ARCA")));
  EXPECT_EQ(Afip->Peticiones(QStringLiteral("FECAESolicitar")), 1);
  EXPECT_EQ(Afip->Peticiones(QStringLiteral("FECompUltimoAutorizado")), 1);
  EXPECT_EQ(h->Resultado.CAE, CAEDelFake(7));
  // What the sale keeps until its save commits.
  const auto a = h->AutorizacionParaGuardar();
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->CAE, h->Resultado.CAE);
  EXPECT_EQ(a->CAEFchVto, QStringLiteral("20240520"));
  EXPECT_EQ(a->Numero, 7);
  EXPECT_FALSE(a->EsCAEA);
  EXPECT_EQ(a->TipoComprobante, QStringLiteral("FCB"));
  EXPECT_EQ(a->PuntoVenta, 1);
  EXPECT_EQ(a->Comprador, QStringLiteral("96 28999111"));
  EXPECT_EQ(a->Total, Currency::DesdeDouble(143.10));
}

TEST_F(HiloAfip, LaRespuestaPerdidaSeRecuperaDeLaAutoridad) {
  struct TCaso {
    const char* Nombre;
    TAfipLocal::TRespuestaCAE Alteracion;
  };
  for (const TCaso& c : {TCaso{"conexión cortada", TAfipLocal::TRespuestaCAE::PerderRespuesta},
                         TCaso{"respuesta ilegible", TAfipLocal::TRespuestaCAE::RespuestaIlegible}}) {
    SCOPED_TRACE(c.Nombre);
    const int32_t antes = UltimoDelFake();
    Afip->AlterarRespuestaCAE(c.Alteracion);
    auto h = Hilo();
    Correr(*h);
    EXPECT_TRUE(h->MensajeExcepcion.isEmpty()) << h->MensajeExcepcion.toStdString();
    EXPECT_TRUE(h->Resuelto);
    EXPECT_EQ(h->Numero, antes + 1);
    EXPECT_EQ(h->Resultado.CAE, CAEDelFake(antes + 1));
    EXPECT_EQ(h->Resultado.CAEFchVto.size(), 8);
    EXPECT_FALSE(h->EsCAEA || h->EsPSP);
    EXPECT_TRUE(Preguntas.isEmpty());
    // One document for the sale, however many requests it took.
    EXPECT_EQ(UltimoDelFake(), antes + 1);
    EXPECT_FALSE(ImpresionEnCurso);
    EXPECT_TRUE(h->AutorizacionParaGuardar().has_value());
    Ejecutar(QStringLiteral("INSERT INTO Ventas VALUES ('v%1', 1, 'FCB', %1, '%2', '20240520', 0, NULL)")
                 .arg(h->Numero)
                 .arg(h->Resultado.CAE));
  }
}

TEST_F(HiloAfip, SinRecuperacionCuandoElDocumentoNoEsDeEstaVenta) {
  // A total off by 1.01: the document is another sale's. With a CAEA at hand, the CAEA.
  PonerCAEA();
  Afip->AlterarRespuestaCAE(TAfipLocal::TRespuestaCAE::PerderRespuesta);
  auto h = Hilo(143.10 + 1.01);
  Correr(*h);
  EXPECT_TRUE(h->MensajeExcepcion.isEmpty());
  EXPECT_TRUE(EnLog(QStringLiteral("La Factura Electrónica ha fallado y se ha consumido la numeración por otra factura.")));
  EXPECT_TRUE(h->EsCAEA);
  EXPECT_EQ(h->Resultado.CAE, QStringLiteral("34111111111111"));
  EXPECT_EQ(h->Resultado.CAEFchVto, QStringLiteral("20240515"));
  EXPECT_EQ(h->Numero, 1);
  EXPECT_TRUE(Preguntas.isEmpty());
  const auto a = h->AutorizacionParaGuardar();
  ASSERT_TRUE(a.has_value());
  EXPECT_TRUE(a->EsCAEA);

  // A last number moved by two (another terminal numbered in between): neither document is
  // taken. No CAEA: the question, No raises the text and nothing is numbered.
  AFIPCAEA1Q.clear();
  Ejecutar(QStringLiteral("INSERT INTO Ventas VALUES ('v7', 1, 'FCB', 7, '%1', '20240520', 0, NULL)").arg(CAEDelFake(7)));
  auto servicios = std::make_shared<TServiciosConPaso>();
  servicios->DespuesDeSolicitar = [this](int, const std::exception* e, TFEResult&) {
    TComprobanteAfip otro;
    otro.Cuit = CUITEmpresaNumero();
    otro.PtoVta = 1;
    otro.CbteTipo = 6;
    otro.CbteNro = 9;
    otro.CbteFch = QStringLiteral("20240510");
    otro.ImpTotal = QStringLiteral("143.10");
    otro.FchProceso = QStringLiteral("20240510101530");
    otro.CodAutorizacion = QStringLiteral("74000000000009");
    Afip->AgregarComprobante(otro);
    if (e) throw ETransportExecption(MensajeDe(*e));
  };
  Afip->AlterarRespuestaCAE(TAfipLocal::TRespuestaCAE::PerderRespuesta);
  Preguntas.clear();
  auto dos = Hilo();
  dos->Servicios = servicios;
  Correr(*dos);
  ASSERT_EQ(Preguntas.size(), 1);
  EXPECT_TRUE(Preguntas.first().startsWith(QStringLiteral("Error de Conexión con ARCA. ")));
  EXPECT_TRUE(Preguntas.first().endsWith(kPregunta));
  EXPECT_EQ(dos->MensajeExcepcion + kPregunta, Preguntas.first());
  EXPECT_EQ(dos->UltimoAutorizado.CbteNro, 7);
  EXPECT_EQ(dos->UltimoAutorizadoActual.CbteNro, 9);
  EXPECT_FALSE(dos->Resuelto || dos->EsPSP || dos->EsCAEA);

  // Yes keeps it as "PSP", numbered after the point of sale's last one.
  Respuesta = TBoton::Si;
  Afip->AlterarRespuestaCAE(TAfipLocal::TRespuestaCAE::PerderRespuesta);
  auto tres = Hilo(143.10 + 1.01);
  Correr(*tres);
  EXPECT_TRUE(tres->MensajeExcepcion.isEmpty());
  EXPECT_TRUE(tres->EsPSP);
  EXPECT_EQ(tres->TipoDoc, QStringLiteral("PSP"));
  EXPECT_EQ(tres->Numero, 4);
  EXPECT_FALSE(tres->AutorizacionParaGuardar().has_value());
}

TEST_F(HiloAfip, ConLaAutoridadCaidaNoHayRecuperacion) {
  Afip->Detener();
  auto h = Hilo();
  Correr(*h);
  EXPECT_EQ(h->MensajeExcepcion, QStringLiteral("Error de Factura Electrónica. ARCA no responde."));
  EXPECT_TRUE(EnLog(QStringLiteral("Error de Factura Electrónica. ARCA no responde. fe_dummy=False; fe_login=False")));
  EXPECT_EQ(Preguntas, QStringList{QStringLiteral("Error de Factura Electrónica. ARCA no responde.") + kPregunta});
  EXPECT_FALSE(EnLog(QStringLiteral("Intentando recuperar")));
  EXPECT_FALSE(ImpresionEnCurso);
  // With this fortnight's CAEA, the CAEA and no question.
  PonerCAEA();
  Preguntas.clear();
  auto caea = Hilo();
  Correr(*caea);
  EXPECT_TRUE(caea->MensajeExcepcion.isEmpty());
  EXPECT_TRUE(caea->EsCAEA);
  EXPECT_EQ(caea->Numero, 1);
  EXPECT_TRUE(Preguntas.isEmpty());
}

TEST_F(HiloAfip, FueraDeLineaNadaLlegaALaAutoridad) {
  offline = true;
  auto h = Hilo();
  Correr(*h);
  EXPECT_TRUE(EnLog(QStringLiteral("Modo Offline, se OMITE hacer factura electronica")));
  EXPECT_TRUE(h->MensajeExcepcion.isEmpty());
  EXPECT_FALSE(h->Resultado.Aprobado);
  EXPECT_EQ(h->Resultado.Numero, -1);
  EXPECT_FALSE(h->Resuelto);
  for (const char* op : {"loginCms", "FEDummy", "FECompUltimoAutorizado", "FECAESolicitar"})
    EXPECT_EQ(Afip->Peticiones(QLatin1String(op)), 0) << op;
  EXPECT_FALSE(ImpresionEnCurso);
}

TEST_F(HiloAfip, ElRechazoPorReceptorSinIdentificarConservaElTicket) {
  // 10,000,000.00 to a final consumer without a document: the fake's 10015.
  TRenglonesFE grande;
  grande.Agregar(21, 10000000);
  TClienteFE anonimo(QString(), QStringLiteral("99999999"), QStringLiteral("Consumidor Final"));
  PonerCAEA();
  auto h = Hilo(12100000);
  h->CopiarEntradas(grande, anonimo);
  Correr(*h);
  EXPECT_EQ(h->MensajeExcepcion,
            QStringLiteral("Documento rechazado por ARCA, el monto de este comprobante es mayor al permitido para "
                           "emitir a clientes sin identificar.\r\nPor favor identifique el cliente con su DNI o CUIT."));
  EXPECT_FALSE(h->EsCAEA);
  EXPECT_FALSE(EnLog(QStringLiteral("FE Limpiando Token/Sign")));
  // The ticket still serves: the next sale logs in no more.
  const int logins = Afip->Peticiones(QStringLiteral("loginCms"));
  auto otra = Hilo();
  Correr(*otra);
  EXPECT_TRUE(otra->Resultado.Aprobado);
  EXPECT_EQ(Afip->Peticiones(QStringLiteral("loginCms")), logins);
}

TEST_F(HiloAfip, UnaRespuestaParaReintentarSePideCincoVecesComoMucho) {
  // The fake answers "P" without a CAE (nothing stored) five times; the services flag each
  // such answer for another attempt, as the request does for a CAE that is not valid.
  Afip->AlterarRespuestaCAE(TAfipLocal::TRespuestaCAE::ParcialSinCAE, 6);
  auto servicios = std::make_shared<TServiciosConPaso>();
  servicios->DespuesDeSolicitar = [](int, const std::exception* e, TFEResult& r) {
    if (e && !dynamic_cast<const EErrorFEOthers*>(e)) throw ETransportExecption(MensajeDe(*e));
    r.Error = true;
  };
  auto h = Hilo();
  h->Servicios = servicios;
  Correr(*h);
  EXPECT_EQ(Afip->Peticiones(QStringLiteral("FECAESolicitar")), 5);
  EXPECT_TRUE(h->MensajeExcepcion.isEmpty());
  EXPECT_FALSE(h->Resultado.Aprobado);
  EXPECT_FALSE(ImpresionEnCurso);
}

TEST_F(HiloAfip, ElCAEDeTreceCaracteresSeRecuperaDeLaConsulta) {
  Afip->AlterarRespuestaCAE(TAfipLocal::TRespuestaCAE::CAECorto);
  auto h = Hilo();
  Correr(*h);
  ASSERT_TRUE(h->MensajeExcepcion.isEmpty());
  EXPECT_EQ(h->Resultado.CAE.size(), 13);
  // Not one to keep: the checkout refuses it and falls back, with the number read before.
  EXPECT_FALSE(h->AutorizacionParaGuardar().has_value());
  TEntradaFallbackFE e;
  e.Motivo = QStringLiteral("Error de Factura Electrónica: No se pudieron obtener el CAE y la Fch.Vto.CAE. (CAE: ") +
             h->Resultado.CAE + QStringLiteral(" FchVtoCAE:") + h->Resultado.CAEFchVto + QLatin1Char(')');
  e.TipoComprobante = QStringLiteral("FCB");
  e.PuntoVenta = 1;
  e.Total = 143.10;
  e.NotaCredito = TFallbackNotaCredito::NCP;
  e.UltimoAutorizado = h->UltimoAutorizado;
  const TResultadoFallbackFE r = ResolverFallbackFE(e);
  EXPECT_TRUE(r.Recuperado);
  EXPECT_EQ(r.Numero, 7);
  EXPECT_EQ(r.CAE, CAEDelFake(7));
  EXPECT_EQ(r.CAE.left(13), h->Resultado.CAE);
  EXPECT_EQ(UltimoDelFake(), 7);
  EXPECT_TRUE(Preguntas.isEmpty());
}

TEST_F(HiloAfip, LaAutorizacionGuardadaSirveAlReintento) {
  auto primero = Hilo();
  Correr(*primero);
  const auto guardada = primero->AutorizacionParaGuardar();
  ASSERT_TRUE(guardada.has_value());
  const int solicitudes = Afip->Peticiones(QStringLiteral("FECAESolicitar"));
  const int dummies = Afip->Peticiones(QStringLiteral("FEDummy"));

  // The same sale: no request at all, whatever the flag.
  ASSERT_TRUE(TomarImpresionEnCurso());
  auto reintento = Hilo();
  reintento->AutorizacionGuardada = guardada;
  Correr(*reintento);
  ImpresionEnCurso = false;
  EXPECT_TRUE(reintento->MensajeExcepcion.isEmpty());
  EXPECT_TRUE(reintento->Reutilizado);
  EXPECT_EQ(reintento->Resultado.CAE, guardada->CAE);
  EXPECT_EQ(reintento->Numero, 7);
  EXPECT_EQ(Afip->Peticiones(QStringLiteral("FECAESolicitar")), solicitudes);
  EXPECT_EQ(Afip->Peticiones(QStringLiteral("FEDummy")), dummies);

  // A cent more (a line changed), another receiver: dropped, logged, and the next number asked.
  struct TCaso {
    const char* Nombre;
    double Total;
    QString Documento;
  };
  int32_t numero = 7;
  const QString descartada = QStringLiteral("Comprobante autorizado sin venta: FCB 1 7 CAE ") + guardada->CAE;
  for (const TCaso& c : {TCaso{"un centavo más", 143.11, QString()},
                         TCaso{"otro comprador", 143.10, QStringLiteral("30111222")}}) {
    SCOPED_TRACE(c.Nombre);
    Ejecutar(QStringLiteral("INSERT INTO Ventas VALUES ('v%1', 1, 'FCB', %1, 'x', '20240520', 0, NULL)").arg(numero));
    const int antes = VecesEnLog(descartada);
    auto otra = Hilo(c.Total);
    otra->DocumentoCliente = c.Documento;
    otra->AutorizacionGuardada = guardada;
    Correr(*otra);
    EXPECT_GT(VecesEnLog(descartada), antes);
    EXPECT_FALSE(otra->Reutilizado);
    EXPECT_EQ(otra->Numero, ++numero);
    EXPECT_NE(otra->Resultado.CAE, guardada->CAE);
  }
}

TEST_F(HiloAfip, ElDocumentoQueNingunaVentaGuardoSeTomaAntesDePedir) {
  // The program ended between the approval and the save: the authority holds number 7, Ventas
  // does not. The same sale takes it back, also under SinContingencia; no second request.
  auto primero = Hilo();
  Correr(*primero);
  ASSERT_EQ(primero->Numero, 7);
  const QString cae = primero->Resultado.CAE;
  OlvidarTicketsAFIP();
  auto reintento = Hilo();
  reintento->SinContingencia = true;
  Correr(*reintento);
  EXPECT_TRUE(reintento->MensajeExcepcion.isEmpty());
  EXPECT_TRUE(reintento->Reutilizado);
  EXPECT_EQ(reintento->Numero, 7);
  EXPECT_EQ(reintento->Resultado.CAE, cae);
  EXPECT_EQ(reintento->Resultado.CAEFchVto, QStringLiteral("20240520"));
  EXPECT_EQ(Afip->Peticiones(QStringLiteral("FECAESolicitar")), 1);
  EXPECT_FALSE(ImpresionEnCurso);
  EXPECT_TRUE(reintento->AutorizacionParaGuardar().has_value());

  // Not this sale's: a line added (another total), another buyer, another day. The document is
  // logged as one without a sale, and the sale gets the next number.
  struct TCaso {
    const char* Nombre;
    double Total;
    QString Documento;
    qint64 Dias;
  };
  int32_t sinVenta = 7;
  for (const TCaso& c : {TCaso{"una línea más", 150.10, QString(), 0}, TCaso{"otro día", 143.10, QString(), 1},
                         TCaso{"otro comprador", 143.10, QStringLiteral("30111222"), 0}}) {
    SCOPED_TRACE(c.Nombre);
    Reloj().Avanzar(c.Dias * 24 * 3600 * 1000);
    auto otra = Hilo(c.Total);
    otra->DocumentoCliente = c.Documento;
    Correr(*otra);
    EXPECT_TRUE(EnLog(QStringLiteral("Comprobante autorizado sin venta: FCB 1 %1 CAE ").arg(sinVenta)));
    EXPECT_FALSE(otra->Reutilizado);
    EXPECT_EQ(otra->Numero, sinVenta + 1);
    sinVenta = otra->Numero;  // left unstored too: the next case finds it
  }
}
