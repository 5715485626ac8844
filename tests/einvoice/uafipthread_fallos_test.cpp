// The e-invoice thread's failures, each class raised through its services: what every row of the
// failure table logs, retries, forgets and raises, and where it falls back; the refused request;
// the fallback routine's CAEA and pending-document choices.
#include "einvoice/uafipthread.h"

#include "checkout/ucobrarventa.h"
#include "data/ganchos.h"
#include "data/globales_impresion.h"
#include "data/reloj.h"
#include "einvoice/ufallbackfe.h"
#include "einvoice/usoap.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/hilo_afip_prueba.h"
#include "tests/support/renglones_fe_prueba.h"
#include "tests/support/textos_gtest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <functional>
#include <thread>

namespace {

// The authority as a script: every call counted, each answer as the test sets it.
class TServiciosGuion : public IServiciosHiloAfip {
public:
  // Atomic because the calls come from the e-invoice threads, while the test reads the counters
  // from its own.
  std::atomic<int> Dummies{0}, Logins{0}, Ultimos{0}, Solicitudes{0}, Consultas{0};
  // FEDummy copies this value to all three server flags, so the script has them all up or all
  // down.
  bool ServidoresOK = true;
  std::atomic<int> DummiesSinRespuesta{0};  // the first calls that get no answer
  std::function<void()> AntesDeDummy;
  std::function<bool()> Login = [] { return true; };
  // The last number on each query (the last one repeats); Exito false when empty.
  std::vector<int32_t> UltimosNumeros{41};
  // The request of each attempt (1, 2 ...); by default approved with the next number.
  std::function<void(int Intento, int32_t Ultimo, TFEResult& Resultado)> Solicitar = [](int, int32_t u, TFEResult& r) {
    // With the default last number of 41 this approves the sale as 42.
    r.Aprobado = true;
    r.CAE = QStringLiteral("74123456789012");
    r.CAEFchVto = QStringLiteral("20240520");
    r.Numero = u + 1;
  };
  // While it is empty the authority holds no document and ConsultarComprobante gives false, which
  // leaves nothing to recover.
  std::optional<TDocumentoAutorizadoFE> Documento;

  bool FEDummy(bool& App, bool& Auth, bool& Db) override {
    ++Dummies;
    // The hook is taken out of its member before it is called, so it runs on the first FEDummy
    // call and not on later ones.
    if (AntesDeDummy) std::exchange(AntesDeDummy, {})();
    // Tested before it is decremented: with 2, the first two calls see 2 and 1 and get no answer,
    // and the third sees 0 and is answered. Values below zero also count as answered.
    if (DummiesSinRespuesta-- > 0) return false;
    App = Auth = Db = ServidoresOK;
    return true;
  }
  bool IniciarSesionFE() override {
    ++Logins;
    return Login();
  }
  void UltimoComprobanteAutorizado(int64_t, int32_t PtoVta, const QString& Tipo,
                                   TFEConsultarUltimoAutorizadoResult& R) override {
    // The value before the increment is the index of this query: the first call takes element 0.
    const int n = Ultimos++;
    // Reset before the early return, so an empty list gives a result without Exito and not the
    // caller's earlier data.
    R = TFEConsultarUltimoAutorizadoResult();
    if (UltimosNumeros.empty()) return;
    R.Exito = true;
    R.PtoVta = PtoVta;
    R.CbteTipo = CbteTipoAFIP(Tipo);
    // The index stops at the last element: {41, 42} answers 41, then 42, then 42 again.
    R.CbteNro = UltimosNumeros[std::min<size_t>(size_t(n), UltimosNumeros.size() - 1)];
  }
  void SolicitarCAE(const QString&, TDataSet&, TDataSet&, int32_t, int32_t, int32_t Ultimo, int64_t, Currency,
                    const QString&, TFEResult& Resultado) override {
    // Every attempt starts from an initialised result, so a scripted answer sets only the fields
    // it cares about and inherits nothing from the attempt before.
    InicializarFEResult(Resultado);
    Solicitar(++Solicitudes, Ultimo, Resultado);
  }
  bool ConsultarComprobante(int32_t, const QString&, int32_t, TDocumentoAutorizadoFE& D) override {
    ++Consultas;
    if (!Documento) return false;
    D = *Documento;
    return true;
  }
};

// A test scripts Servicios, builds a thread with Hilo, runs it with Correr and then reads the
// outcome from the thread's own fields, the captured log and Preguntas. The expected numbers
// follow from the rows SetUp inserts: a fallback to "PSP" gives 8 and one to the CAEA gives 10.
class HiloAfipFallos : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    OlvidarAutorizacionesSinVenta();
    AbrirBaseGlobal();
    CapturarLog();
    m_reloj = std::make_unique<TRelojFijo>(QDateTime(QDate(2024, 5, 10), QTime(10, 15, 30)));
    // These are globals shared with other tests, so they are saved before the lines below
    // overwrite them, in the order TearDown unpacks.
    m_guardados = {idPV, bFEEnProduccion, sCUIT};
    idPV = 1;
    bFEEnProduccion = true;  // the ticket is forgotten (and logged) only in production
    sCUIT = QStringLiteral("20-12345678-6");
    ImpresionEnCurso = false;
    Ejecutar(QStringLiteral("CREATE TABLE PuntosVenta (id TEXT, idPV INTEGER, idPVCAEA INTEGER, DeletedOn TEXT)"));
    Ejecutar(QStringLiteral("INSERT INTO PuntosVenta VALUES ('p1', 1, 0, NULL)"));
    Ejecutar(
        QStringLiteral("CREATE TABLE Ventas (id TEXT, idPV INTEGER, idTipoDoc TEXT, idNumDoc INTEGER, CAE TEXT, "
                       "CAEFchVto TEXT, idPVCAEA INTEGER, DeletedOn TEXT)"));
    // The last "PSP" at point of sale 1 is 7, so the next one is 8.
    Ejecutar(QStringLiteral("INSERT INTO Ventas VALUES ('s1', 1, 'PSP', 7, NULL, NULL, 0, NULL)"));
    // This "FCB" belongs to the series of CAEA point of sale 5, so the next number there is 10. It
    // is unrelated to the 41 that the script reports for the ordinary series.
    Ejecutar(QStringLiteral("INSERT INTO Ventas VALUES ('s2', 1, 'FCB', 9, '61234567890123', '20240520', 5, NULL)"));
    // Stands in for the message box: it keeps the question's text and answers at once. The check
    // inside proves that the question is put on the main thread although the request runs on
    // another.
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      Preguntas << s.Texto;
      EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
      // Read when the question comes, so a test can change Respuesta between two runs without
      // installing the hook again.
      return Respuesta;
    });
    Servicios = std::make_shared<TServiciosGuion>();
    // A line of 100 at 21 gives the 121 that Hilo sets as Total.
    m_renglones.Agregar(21, 100);
  }
  void TearDown() override {
    // The hook captured this fixture, so it has to be removed before the fixture goes away.
    InstalarGanchoMensaje({});
    ImpresionEnCurso = false;
    std::tie(idPV, bFEEnProduccion, sCUIT) = m_guardados;
    m_reloj.reset();
    EntornoDatos::TearDown();
  }

  // A thread for an FCB of 121.00 at point of sale 1 over the script.
  std::unique_ptr<TAfipThread> Hilo() {
    auto h = std::make_unique<TAfipThread>();
    // The thread receives the script that is current now. A test that replaces Servicios must do
    // so before it calls Hilo.
    h->Servicios = Servicios;
    h->TipoDoc = QStringLiteral("FCB");
    h->idPV = QStringLiteral("1");
    h->Total = 121;
    h->CopiarEntradas(m_renglones, m_cliente);
    return h;
  }

  static void Correr(TAfipThread& h) { CorrerHiloAfip(h); }

  // Lines are gathered channel by channel, so their order follows time only within one channel.
  QStringList Log() const {
    QStringList t;
    for (const auto& c : m_canal)
      if (c) t << c->Textos();
    return t;
  }
  // Counts the lines that contain the text, not those equal to it, so a prefix is enough.
  int VecesEnLog(const QString& texto) const { return int(Log().filter(texto).size()); }

  // An empty period also blanks that fortnight's code, which is how a test says there is no CAEA
  // for it. The expiry dates are set in either case, and a pvCAEA of 0 means there is no CAEA
  // point of sale.
  void PonerCAEA(int pvCAEA, const QString& q1Periodo, const QString& q2Periodo) {
    Ejecutar(QStringLiteral("UPDATE PuntosVenta SET idPVCAEA = %1").arg(pvCAEA));
    AFIPCAEA1Q = q1Periodo.isEmpty() ? QString() : QStringLiteral("34111111111111");
    AFIPCAEA1QFECHA = q1Periodo;
    AFIPCAEA1QVIGENCIA = QStringLiteral("20240515");
    AFIPCAEA2Q = q2Periodo.isEmpty() ? QString() : QStringLiteral("34222222222222");
    AFIPCAEA2QFECHA = q2Periodo;
    AFIPCAEA2QVIGENCIA = QStringLiteral("20240531");
  }

  std::shared_ptr<TServiciosGuion> Servicios;
  QStringList Preguntas;
  // By default the "PSP" offer is declined, so a failure that reaches the question ends unresolved
  // unless the test sets Si.
  TBoton Respuesta = TBoton::No;
  std::unique_ptr<TRelojFijo> m_reloj;

private:
  TRenglonesFE m_renglones;
  TClienteFE m_cliente{QString(), QStringLiteral("28999111"), QStringLiteral("Consumidor Final")};
  std::tuple<int, bool, QString> m_guardados;
};

// The end that every "PSP" question shares; the tests put the reason for the fallback before it.
const QString kPregunta = QStringLiteral("\r\n¿Desea guardar la venta como PSP?");

// The status label: every caption, and whether each came on the main thread.
class TEtiquetaGrabadora : public IEtiquetaEstado {
public:
  void SetCaption(const QString& Texto) override {
    Textos << Texto;
    // Once set it stays set, so a single caption from another thread is enough to fail the check
    // at the end.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) FueraDelPrincipal = true;
  }
  QStringList Textos;
  bool FueraDelPrincipal = false;
};

}  // namespace

// Only silence is retried. An answer ends the attempts even when it says that the servers are
// down, hence one call in the last case; three silent calls mean not available.
TEST_F(HiloAfipFallos, LaDisponibilidadEsLaPrimeraRespuestaDeTresIntentos) {
  struct TCaso {
    int SinRespuesta;
    bool ServidoresOK;
    bool Disponible;
    int Llamadas;
  };
  for (const TCaso& c : {TCaso{0, true, true, 1}, TCaso{2, true, true, 3}, TCaso{3, true, false, 3},
                         TCaso{0, false, false, 1}}) {
    // Makes a number that names the case: two silent calls with the servers up show as 21.
    SCOPED_TRACE(c.SinRespuesta * 10 + c.ServidoresOK);
    TServiciosGuion s;
    s.DummiesSinRespuesta = c.SinRespuesta;
    s.ServidoresOK = c.ServidoresOK;
    EXPECT_EQ(ServicioFEDisponible(s), c.Disponible);
    EXPECT_EQ(int(s.Dummies), c.Llamadas);
  }
  // The thread is never started here, so its 4 MiB stack must already be set on construction.
  EXPECT_EQ(TAfipThread().stackSize(), 4u * 1024 * 1024);
}

TEST_F(HiloAfipFallos, LaRecuperacionCorreEnElHiloPrincipal) {
  // The request fails in transport; the authority numbered it (41, now 42) a moment ago, with
  // the sale's total within 1.00: its CAE and number are this sale's.
  Servicios->UltimosNumeros = {41, 42};
  // The failure comes after the last number was read as 41; the next query gives 42, the sign that
  // the authority did number a document in between.
  Servicios->Solicitar = [](int, int32_t, TFEResult&) { throw ETransportExecption(QStringLiteral("cortada")); };
  TDocumentoAutorizadoFE d;
  d.Resultado.CAE = QStringLiteral("74123456789042");
  d.Resultado.CAEFchVto = QStringLiteral("20240520");
  // 0.99 away from the sale's 121 and, on the next line, 59 seconds old: both values lie just
  // inside the limits for taking the document as this sale's.
  d.Total = 121.99;
  d.Procesado = Ahora().addSecs(-59);
  Servicios->Documento = d;
  TEtiquetaGrabadora etiqueta;
  auto h = Hilo();
  // The label is declared before the thread, so it is destroyed after it and the pointer stays
  // valid throughout.
  h->EtiquetaEstado = &etiqueta;
  Correr(*h);
  EXPECT_TRUE(h->MensajeExcepcion.isEmpty());
  EXPECT_TRUE(h->Resuelto);
  EXPECT_EQ(h->Numero, 42);
  EXPECT_EQ(h->Resultado.CAE, QStringLiteral("74123456789042"));
  EXPECT_EQ(h->UltimoAutorizadoActual.CbteNro, 42);
  // A recovered CAE counts as an authorization to save, just like one from a direct answer.
  EXPECT_TRUE(h->AutorizacionParaGuardar().has_value());
  EXPECT_TRUE(etiqueta.Textos.contains(QStringLiteral("Intentando recuperar CAE en ARCA")));
  // The label ends blank, so the recovery text does not stay on the screen.
  EXPECT_EQ(etiqueta.Textos.last(), QString());
  EXPECT_FALSE(etiqueta.FueraDelPrincipal);

  // A minute old, or 1.01 off: another sale's document; the sale falls back instead.
  for (const auto& [segundos, total] : {std::pair{-60, 121.0}, std::pair{0, 122.01}}) {
    SCOPED_TRACE(segundos);
    // A new script starts its count of queries again, so the first one reads 41. With the old
    // counter it would already read 42 and no new number would show.
    Servicios = std::make_shared<TServiciosGuion>();
    Servicios->UltimosNumeros = {41, 42};
    Servicios->Solicitar = [](int, int32_t, TFEResult&) { throw ETransportExecption(QStringLiteral("cortada")); };
    // Each pass breaks one limit only: first 60 seconds of age with the exact total, then a total
    // 1.01 too high with no age at all.
    d.Total = total;
    d.Procesado = Ahora().addSecs(segundos);
    Servicios->Documento = d;
    Respuesta = TBoton::Si;
    auto otro = Hilo();
    Correr(*otro);
    EXPECT_TRUE(otro->EsPSP);
    // After declining the foreign document and accepting the question, the sale takes the number
    // that follows the stored "PSP" 7, not the authority's 42.
    EXPECT_EQ(otro->Numero, 8);
  }
}

TEST_F(HiloAfipFallos, CadaFilaDeLaTablaDeFallos) {
  using F = std::function<void()>;
  // One row per class of failure; the loop below runs a whole thread for each and compares
  // everything the thread leaves behind.
  struct TFila {
    const char* Nombre;
    F Lanzar;
    QStringList Lineas;      // logged, in this order, as many times as listed
    int Solicitudes;         // requests made
    bool Reintento;          // Resultado.Error at the end
    bool OlvidaTicket;
    QString MensajeError;    // MensajeError at the end (the question's text when it falls back)
    bool Pregunta;           // the "PSP" question was asked (the fallback ran to its end)
    QString Lanzado;         // MensajeExcepcion
  };
  const QString keycrt = QStringLiteral(
      "Verifique que estén configurados el archivo .key y el certificado .crt en la configuración del punto de venta.");
  const QString monto = QStringLiteral("Verifique el total de la factura electronica, supera el monto maximo configurado.");
  const QString cliente = QStringLiteral("El cliente no tiene configurado CUIT / DNI. Configúralo y vuelve a intentar.");
  const QString rechazo = QStringLiteral("Error Rechazado: 10016 : El numero o fecha del comprobante no se corresponde");
  const QString transporte = QStringLiteral("Error de Conexión con AFIP. Failed to post and process response: reset");
  // The rows form three groups. A missing key, an exceeded amount and a client without a document
  // raise their text with no question. A failed last number, login, rejection or transport asks
  // after one request. A lost connection and the other errors ask after three. Resultado.Error
  // stays true only for the last number and the transport.
  const std::vector<TFila> filas = {
      {"EErrorKeyCrt", [] { throw EErrorKeyCrt(QStringLiteral("sin llave")); },
       {QStringLiteral("EErrorKeyCrt: no se hace PSP."), QStringLiteral("Error en FE: ") + keycrt}, 1, false, true,
       QString(), false, keycrt},
      {"EErrorMontoExcedido", [] { throw EErrorMontoExcedido(QStringLiteral("supera")); },
       {QStringLiteral("EErrorMontoExcedido: no se hace PSP."),
        QStringLiteral("Error: El total de la factura electronica, supera el monto maximo configurado.")},
       1, false, false, monto, false, monto},
      {"EErrorObtUltComprobante", [] { throw EErrorObtUltComprobante(QStringLiteral("sin numero")); },
       {QStringLiteral("EErrorObtUltComprobante")}, 1, true, true,
       QStringLiteral("Error al obtener Numeracion de ultimo comprobante autorizado."), true,
       QStringLiteral("Error al obtener Numeracion de ultimo comprobante autorizado.")},
      {"EErrorTokenSign", [] { throw EErrorTokenSign(QStringLiteral("Error al Obtener Token y Sign ARCA: caido")); },
       {QStringLiteral("EErrorTokenSign")}, 1, false, true,
       QStringLiteral("Error al obtener Token y Sign ARCA. Verifique su conexión a internet."), true,
       QStringLiteral("Error al obtener Token y Sign ARCA. Verifique su conexión a internet.")},
      {"EDocumentoRechazado", [rechazo] { throw EDocumentoRechazado(rechazo); }, {QStringLiteral("EDocumentoRechazado")},
       1, false, true, QStringLiteral("Documento rechazado por ARCA.\r\n") + rechazo, true,
       QStringLiteral("Documento rechazado por ARCA.\r\n") + rechazo},
      {"ETransportExecption", [transporte] { throw ETransportExecption(transporte); },
       {QStringLiteral("ETransportExecption")}, 1, true, true, QStringLiteral("Error de Conexión con ARCA. ") + transporte,
       true, QStringLiteral("Error de Conexión con ARCA. ") + transporte},
      {"EErrorConexion", [] { throw EErrorConexion(QStringLiteral("sin red")); },
       {QStringLiteral("EErrorConexion"), QStringLiteral("EErrorConexion"), QStringLiteral("EErrorConexion")}, 3, false,
       true, QStringLiteral("Error de Conexión con ARCA."), true, QStringLiteral("Error de Conexión con ARCA.")},
      {"EErrorCliente", [] { throw EErrorCliente(QStringLiteral("El cliente no tiene configurado CUIT / DNI.")); },
       {QStringLiteral("EErrorCliente: no se hace PSP."), QStringLiteral("Error en FE: ") + cliente}, 1, false, true,
       QString(), false, cliente},
      {"otro error", [] { throw Excepcion(QStringLiteral("boom")); },
       {QStringLiteral("Exception: boom"), QStringLiteral("Exception: boom"), QStringLiteral("Exception: boom")}, 3, false,
       true, QStringLiteral("Error de Factura Electrónica."), true,
       QStringLiteral("Error de Factura Electrónica.Excepcion:boom")},
      {"otro error con su clase", [] { throw EErrorFEOthers(QStringLiteral("CAE no valido")); },
       {QStringLiteral("Exception: CAE no valido")}, 3, false, true, QStringLiteral("Error de Factura Electrónica."),
       true, QStringLiteral("Error de Factura Electrónica.EErrorFEOthers:CAE no valido")},
  };
  for (const TFila& f : filas) {
    SCOPED_TRACE(f.Nombre);
    Servicios = std::make_shared<TServiciosGuion>();
    // Every attempt throws, so the number of requests is the thread's own limit for that class.
    // The row is captured by reference and outlives the run.
    Servicios->Solicitar = [&f](int, int32_t, TFEResult&) { f.Lanzar(); };
    // The log is emptied for each row, or the counts below would include lines from earlier ones.
    for (const auto& c : m_canal) c->Limpiar();
    Preguntas.clear();
    // Respuesta is still No, so the rows that ask also end unresolved and raise their error.
    auto h = Hilo();
    Correr(*h);
    EXPECT_EQ(int(Servicios->Solicitudes), f.Solicitudes);
    EXPECT_EQ(h->Resultado.Error, f.Reintento);
    // Whatever the failure, the thread gives back the flag it took; a flag left set would stop the
    // next invoice.
    EXPECT_FALSE(ImpresionEnCurso);
    EXPECT_EQ(VecesEnLog(QStringLiteral("FE Limpiando Token/Sign")), f.OlvidaTicket ? 1 : 0);
    EXPECT_EQ(h->MensajeError, f.MensajeError);
    EXPECT_EQ(h->MensajeExcepcion, f.Lanzado);
    EXPECT_FALSE(h->Resuelto);
    EXPECT_FALSE(h->EsPSP);
    EXPECT_EQ(Preguntas, f.Pregunta ? QStringList{f.MensajeError + kPregunta} : QStringList());
    // The expected lines must appear in this order, with others allowed between them. Each exact
    // match removes the front one, so a line listed three times must be logged three times, and
    // whatever remains at the end was missing.
    QStringList esperadas = f.Lineas;
    for (const QString& l : Log()) {
      if (!esperadas.isEmpty() && l == esperadas.first()) esperadas.removeFirst();
    }
    EXPECT_TRUE(esperadas.isEmpty()) << esperadas.join(QLatin1Char('|')).toStdString();
    // The connection's own line comes only when the error was not raised.
    EXPECT_EQ(VecesEnLog(QStringLiteral("Error en FE: Error de Conexión con ARCA.")), 0);
    EXPECT_FALSE(h->AutorizacionParaGuardar().has_value());
  }
}

TEST_F(HiloAfipFallos, LaSesionFallidaEligeElTextoPorSuCodigoElUltimoGana) {
  // The code is searched for inside the message. When one message carries both the expired
  // certificate and ns1:coe.notAuthorized, the text for the second replaces the first.
  const std::vector<std::pair<QString, QString>> casos = {
      {QStringLiteral("ns1:cms.cert.expired: vencido"),
       QStringLiteral("ERROR: Certificado Expirado. Consulte la ayuda en línea para generar un nuevo certificado.")},
      {QStringLiteral("ns1:coe.notAuthorized"), QStringLiteral("ERROR: Computador No Autorizado.")},
      {QStringLiteral("ns1:cms.cert.untrusted"), QStringLiteral("ERROR: Certificado No Valido.")},
      {QStringLiteral("ns1:cms.cert.expired y ns1:coe.notAuthorized"), QStringLiteral("ERROR: Computador No Autorizado.")},
  };
  for (const auto& [falla, texto] : casos) {
    SCOPED_TRACE(falla.toStdString());
    Servicios->Solicitar = [falla](int, int32_t, TFEResult&) { throw EErrorTokenSign(falla); };
    auto h = Hilo();
    Correr(*h);
    EXPECT_EQ(h->MensajeError, texto);
    EXPECT_EQ(h->MensajeExcepcion, texto);
  }
}

TEST_F(HiloAfipFallos, RechazosSinIdentificarOSinCondicionNoCaenAContingencia) {
  // The clock stands on 10 May 2024, so the first fortnight's CAEA for 202405 is current and could
  // be used.
  PonerCAEA(5, QStringLiteral("202405"), QString());  // a CAEA at hand: still not used
  // For these two rejections the seller gets a text chosen by ARCA's code, 10015 or 10242, in
  // place of the rejection itself. No contingency document is made and the ticket is kept.
  const std::vector<std::pair<QString, QString>> casos = {
      {QStringLiteral("Error Rechazado: 10015 : DocTipo no puede ser 99"),
       QStringLiteral("Documento rechazado por ARCA, el monto de este comprobante es mayor al permitido para emitir a "
                      "clientes sin identificar.\r\nPor favor identifique el cliente con su DNI o CUIT.")},
      {QStringLiteral("Error Rechazado: 10242 : CondicionIVAReceptorId es obligatorio"),
       QStringLiteral("Documento rechazado por ARCA, campo faltante Condicion IVA Receptor, avisar a programación.")},
  };
  for (const auto& [falla, texto] : casos) {
    SCOPED_TRACE(falla.toStdString());
    // The ticket's line is counted for each case, so the log must not carry over from the one
    // before.
    for (const auto& c : m_canal) c->Limpiar();
    Servicios->Solicitar = [falla](int, int32_t, TFEResult&) { throw EDocumentoRechazado(falla); };
    auto h = Hilo();
    Correr(*h);
    EXPECT_EQ(h->MensajeError, texto);
    EXPECT_EQ(h->MensajeExcepcion, texto);
    EXPECT_FALSE(h->EsCAEA);
    EXPECT_EQ(VecesEnLog(QStringLiteral("FE Limpiando Token/Sign")), 0);
    EXPECT_TRUE(Preguntas.isEmpty());
  }
  // Any other rejection falls back (here to the CAEA) and forgets the ticket.
  Servicios->Solicitar = [](int, int32_t, TFEResult&) { throw EDocumentoRechazado(QStringLiteral("Error Rechazado: 10048")); };
  auto h = Hilo();
  Correr(*h);
  EXPECT_TRUE(h->MensajeExcepcion.isEmpty());
  EXPECT_TRUE(h->Resuelto);
  EXPECT_TRUE(h->EsCAEA);
  // The number after the 9 stored for CAEA point of sale 5, together with the code of the first
  // fortnight.
  EXPECT_EQ(h->Numero, 10);
  EXPECT_EQ(h->Resultado.CAE, QStringLiteral("34111111111111"));
  EXPECT_EQ(VecesEnLog(QStringLiteral("FE Limpiando Token/Sign")), 1);
}

TEST_F(HiloAfipFallos, LaConexionQueVuelveAlTercerIntentoNoCaeAContingencia) {
  Servicios->Solicitar = [](int intento, int32_t u, TFEResult& r) {
    // Attempts 1 and 2 fail and 3 is approved. Three is the limit for this error, so this is the
    // last chance before the fallback.
    if (intento < 3) throw EErrorConexion(QStringLiteral("sin red"));
    r.Aprobado = true;
    r.CAE = QStringLiteral("74123456789012");
    r.CAEFchVto = QStringLiteral("20240520");
    r.Numero = u + 1;
  };
  auto h = Hilo();
  Correr(*h);
  EXPECT_EQ(int(Servicios->Solicitudes), 3);
  EXPECT_TRUE(h->Resultado.Aprobado);
  EXPECT_EQ(h->Numero, 42);
  EXPECT_TRUE(h->MensajeExcepcion.isEmpty());
  // The ticket is forgotten only once the connection error is final; a failure that a retry
  // overcomes leaves it in place.
  EXPECT_EQ(VecesEnLog(QStringLiteral("FE Limpiando Token/Sign")), 0);
  // Resolved at the third attempt by a fallback: the line is written, no error raised.
  Servicios->Solicitar = [](int, int32_t, TFEResult&) { throw EErrorConexion(QStringLiteral("sin red")); };
  Respuesta = TBoton::Si;
  auto psp = Hilo();
  Correr(*psp);
  EXPECT_TRUE(psp->MensajeExcepcion.isEmpty());
  EXPECT_TRUE(psp->EsPSP);
  EXPECT_EQ(psp->TipoDoc, QStringLiteral("PSP"));
  EXPECT_EQ(psp->Numero, 8);
  // The line is logged because "PSP" resolved the sale. When the question is declined the same
  // text is raised instead and, as the failure table checks, this line does not appear.
  EXPECT_EQ(VecesEnLog(QStringLiteral("Error en FE: Error de Conexión con ARCA.")), 1);
}

TEST_F(HiloAfipFallos, UnaRespuestaMarcadaParaReintentoPideCincoVecesComoMucho) {
  // The answer arrives with Error set and nothing is thrown. This path has its own limit of five
  // requests, against three for a lost connection.
  Servicios->Solicitar = [](int, int32_t, TFEResult& r) { r.Error = true; };
  auto h = Hilo();
  Correr(*h);
  EXPECT_EQ(int(Servicios->Solicitudes), 5);
  EXPECT_EQ(int(Servicios->Ultimos), 1);  // the last number is read once
  // Running out of attempts this way raises no error text, and the flag is still given back.
  EXPECT_TRUE(h->MensajeExcepcion.isEmpty());
  EXPECT_FALSE(ImpresionEnCurso);
}

TEST_F(HiloAfipFallos, SinElUltimoNumeroNoHayRecuperacion) {
  // The last number cannot be read: the request is never sent, and a document the authority
  // holds is not taken, whoever's it is.
  Servicios->UltimosNumeros.clear();
  // The total is exact and the age is zero, so this document would pass both recovery limits. Only
  // the missing last number keeps it from being taken.
  TDocumentoAutorizadoFE otro;
  otro.Resultado.CAE = QStringLiteral("74999999999999");
  otro.Total = 121;
  otro.Procesado = Ahora();
  Servicios->Documento = otro;
  Respuesta = TBoton::Si;
  auto h = Hilo();
  Correr(*h);
  EXPECT_EQ(int(Servicios->Solicitudes), 0);
  EXPECT_EQ(int(Servicios->Consultas), 0);
  // Reading the number fails before each request, and that counts as an attempt: three lines in
  // the log and no request sent.
  EXPECT_EQ(VecesEnLog(QStringLiteral("Exception: No se puede obtener el numero del ultimo comprobante emitido.")), 3);
  EXPECT_TRUE(h->EsPSP);
  EXPECT_EQ(h->Numero, 8);
  EXPECT_TRUE(h->Resultado.CAE.isEmpty());
}

TEST_F(HiloAfipFallos, ConLaBanderaTomadaNoSePideNada) {
  // The test takes the flag itself and so plays another invoice or print job already in progress.
  ASSERT_TRUE(TomarImpresionEnCurso());
  const QString ocupado =
      QStringLiteral("Ya se esta realizando una Factura Electrónica o Imprimiendo. Intente mas tarde.");
  auto h = Hilo();
  Correr(*h);
  EXPECT_EQ(int(Servicios->Dummies) + int(Servicios->Logins) + int(Servicios->Solicitudes), 0);
  // A busy flag still leads to the fallback, so the seller is offered the "PSP" without any call
  // to the authority. Declining it raises the busy text.
  EXPECT_EQ(Preguntas, QStringList{ocupado + kPregunta});
  EXPECT_EQ(h->MensajeExcepcion, ocupado);
  EXPECT_TRUE(ImpresionEnCurso);  // its owner's still

  // Yes keeps the sale as "PSP", and the flag stays with its owner.
  Respuesta = TBoton::Si;
  auto psp = Hilo();
  Correr(*psp);
  EXPECT_TRUE(psp->MensajeExcepcion.isEmpty());
  EXPECT_TRUE(psp->EsPSP);
  EXPECT_EQ(psp->Numero, 8);
  EXPECT_TRUE(ImpresionEnCurso);
}

TEST_F(HiloAfipFallos, DosHilosALaVezUnoSolo) {
  // Whoever takes the flag first holds it until the other has ended: exactly one request.
  auto a = Hilo();
  auto b = Hilo();
  // The hook runs on whichever thread wins, so it gets plain pointers. The owners a and b live
  // until the end of the test.
  TAfipThread* pa = a.get();
  TAfipThread* pb = b.get();
  // Runs inside the winner's FEDummy call while it holds the flag. The winner cannot finish from
  // in here, so the loop ends when the loser has, or after 10 seconds. Without it the winner might
  // release the flag before the other tried to take it, and both would send a request.
  Servicios->AntesDeDummy = [pa, pb] {
    QElapsedTimer t;
    t.start();
    while (!pa->isFinished() && !pb->isFinished() && t.elapsed() < 10000) std::this_thread::yield();
  };
  int terminados = 0;
  a->AlTerminar = b->AlTerminar = [&terminados](TAfipThread&) { ++terminados; };
  a->start();
  b->start();
  // The loser's question is answered on this main thread, so events are processed here. Blocking
  // in wait first would leave that thread without its answer. The 30 seconds bound the loop if a
  // thread never ends.
  QElapsedTimer limite;
  limite.start();
  while (terminados < 2 && limite.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_EQ(terminados, 2);
  a->wait();
  b->wait();
  EXPECT_EQ(int(Servicios->Solicitudes), 1);
  // One differs from the other in both checks: exactly one is approved, and exactly one carries an
  // error, since the question is declined.
  EXPECT_NE(a->Resultado.Aprobado, b->Resultado.Aprobado);
  EXPECT_NE(a->MensajeExcepcion.isEmpty(), b->MensajeExcepcion.isEmpty());
  EXPECT_FALSE(ImpresionEnCurso);
}

TEST_F(HiloAfipFallos, NotaDeCreditoYConversionNuncaCaenAContingencia) {
  // A current CAEA is at hand and the servers report themselves down, so an ordinary sale would
  // fall back here.
  PonerCAEA(5, QStringLiteral("202405"), QString());
  Servicios->ServidoresOK = false;
  for (int caso = 0; caso < 2; ++caso) {
    SCOPED_TRACE(caso);
    auto h = Hilo();
    (caso == 0 ? h->EsNotaCredito : h->SinContingencia) = true;
    Correr(*h);
    // Each of the two flags alone is enough to end in this error, with no CAEA, no "PSP" question
    // and no search for a document to recover.
    EXPECT_EQ(h->MensajeExcepcion, QStringLiteral("Error de Factura Electrónica. ARCA no responde."));
    EXPECT_FALSE(h->EsCAEA);
    EXPECT_FALSE(h->EsPSP);
    EXPECT_TRUE(Preguntas.isEmpty());
    EXPECT_EQ(int(Servicios->Consultas), 0);
  }
}

TEST_F(HiloAfipFallos, LaCAEADeLaQuincenaDeHoy) {
  // The fallback routine itself, as the checkout's step calls it after the request.
  struct TCaso {
    int Dia;
    int PuntoVentaCAEA;
    QString Periodo1, Periodo2;
    bool CAEA;
    QString Codigo;
  };
  // Up to the 15th the first set applies and from the 16th the second, and its period must be the
  // current month, 202405 here. A set that is stored but belongs to the other half or to another
  // month is not used.
  const std::vector<TCaso> casos = {
      {16, 5, QString(), QStringLiteral("202405"), true, QStringLiteral("34222222222222")},
      {16, 5, QStringLiteral("202405"), QStringLiteral("202404"), false, {}},  // last month's second fortnight
      {15, 5, QString(), QStringLiteral("202405"), false, {}},                 // the second set on the 15th
      {15, 5, QStringLiteral("202405"), QString(), true, QStringLiteral("34111111111111")},
      {15, 0, QStringLiteral("202405"), QString(), false, {}},                 // no CAEA point of sale
  };
  Respuesta = TBoton::No;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Dia * 100 + c.PuntoVentaCAEA);
    // One minute before midnight, so the 15th is tried at its very end and must still belong to
    // the first fortnight.
    m_reloj->Fijar(QDateTime(QDate(2024, 5, c.Dia), QTime(23, 59, 0)));
    PonerCAEA(c.PuntoVentaCAEA, c.Periodo1, c.Periodo2);
    Preguntas.clear();
    TEntradaFallbackFE e;
    e.Motivo = QStringLiteral("Modo Offline.");
    e.TipoComprobante = QStringLiteral("FCB");
    e.PuntoVenta = 1;
    e.Total = 121;
    e.ModoOffline = true;
    // The services are handed over even though the mode is offline, so that the counters after the
    // loop can show they were not called.
    e.Servicios = Servicios;
    const TResultadoFallbackFE r = ResolverFallbackFE(e);
    // With the question declined, the CAEA is the only way for these cases to be resolved.
    EXPECT_EQ(r.Resuelto, c.CAEA);
    EXPECT_EQ(r.EsCAEA, c.CAEA);
    EXPECT_EQ(r.CAE, c.Codigo);
    if (c.CAEA) {
      EXPECT_EQ(r.Numero, 10);  // after the CAEA series' 9, not the point of sale's
      EXPECT_EQ(r.CAEFchVto, c.Dia <= 15 ? QStringLiteral("20240515") : QStringLiteral("20240531"));
      EXPECT_TRUE(Preguntas.isEmpty());
    } else {
      // The question begins with the entry's Motivo, so the seller reads why the invoice could not
      // be made.
      EXPECT_EQ(Preguntas, QStringList{QStringLiteral("Modo Offline.") + kPregunta});
    }
  }
  EXPECT_EQ(int(Servicios->Dummies) + int(Servicios->Ultimos), 0);  // offline: no recovery
}

TEST_F(HiloAfipFallos, ElDocumentoPendienteDelPasoDeCobro) {
  // The same entry serves every call below, and each step changes only some fields, so the values
  // set earlier still apply.
  TEntradaFallbackFE e;
  e.Motivo = QStringLiteral("Error de Factura Electrónica: No se pudieron obtener el CAE y la Fch.Vto.CAE.");
  e.TipoComprobante = QStringLiteral("NCB");
  e.PuntoVenta = 1;
  e.ModoOffline = true;
  e.Servicios = Servicios;
  e.EsNotaCredito = true;
  // The thread's credit note falls back to nothing; the step's becomes "NCP".
  EXPECT_FALSE(ResolverFallbackFE(e).Resuelto);
  EXPECT_TRUE(Preguntas.isEmpty());
  // This choice is what lets a credit note become a pending document; EsNotaCredito is still true.
  e.NotaCredito = TFallbackNotaCredito::NCP;
  Respuesta = TBoton::Si;
  TResultadoFallbackFE r = ResolverFallbackFE(e);
  EXPECT_TRUE(r.Resuelto);
  EXPECT_TRUE(r.EsPSP);
  EXPECT_EQ(r.TipoComprobante, QStringLiteral("NCP"));
  // No "NCP" is stored yet, so its series starts at 1.
  EXPECT_EQ(r.Numero, 1);
  // The test sale does not ask; SinContingencia never falls back.
  Preguntas.clear();
  e.EsNotaCredito = false;
  e.TipoComprobante = QStringLiteral("FCB");
  // Respuesta is still Si, so the document alone would not show whether the question was skipped;
  // the empty Preguntas does.
  e.PSPSinPreguntar = true;
  r = ResolverFallbackFE(e);
  EXPECT_TRUE(r.EsPSP);
  EXPECT_EQ(r.TipoComprobante, QStringLiteral("PSP"));
  EXPECT_EQ(r.Numero, 8);
  EXPECT_TRUE(Preguntas.isEmpty());
  // PSPSinPreguntar is still set, and SinContingencia wins over it.
  e.SinContingencia = true;
  EXPECT_FALSE(ResolverFallbackFE(e).Resuelto);
  // A type that would break a glued statement is only a value.
  e.SinContingencia = false;
  // The clock is on 10 May, so this first-fortnight CAEA is current and the fallback takes it
  // before "PSP".
  PonerCAEA(5, QStringLiteral("202405"), QString());
  // Joined into the statement, this text would make its condition match any row, and the stored 9
  // would give 10. Passed as a value it matches no type, so the series starts at 1.
  e.TipoComprobante = QStringLiteral("FCB' OR '1'='1");
  r = ResolverFallbackFE(e);
  EXPECT_TRUE(r.EsCAEA);
  EXPECT_EQ(r.Numero, 1);
}
