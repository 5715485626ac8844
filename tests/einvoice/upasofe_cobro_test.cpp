// The checkout's e-invoice step in whole charges: the real engine at an e-invoice point of sale,
// the real e-invoice thread and the fake authority in process (tests/support/cobro_fe_prueba.h).
#include "tests/support/cobro_fe_prueba.h"

#include "data/globales_impresion.h"
#include "einvoice/uafipthread.h"
#include "einvoice/upasofe.h"
#include "fiscal/uinstalarimpresionfiscal.h"
#include "sale/uventaencurso.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

const QString kOcupado = QStringLiteral("Ya se esta realizando una Factura Electrónica o Imprimiendo. Intente mas tarde.");
const QString kPreguntaPSP = QStringLiteral("¿Desea guardar la venta como PSP?");

class PasoFE : public EntornoCobroFE {
protected:
  void SetUp() override {
    EntornoCobroFE::SetUp();
    if (HasFatalFailure()) return;
    anfitrion.Etiqueta = &etiqueta;
    inicio = Ahora().date();
  }
  void TearDown() override {
    anfitrion.Etiqueta = nullptr;
    EntornoCobroFE::TearDown();
  }

  // One line of product "100", paid in cash.
  void UnaVenta(const QString& Codigo = QStringLiteral("100"), int Cantidad = 1) {
    AgregarRenglon(Codigo, Currency(Cantidad));
    pagos.clear();
    Pago(MedioPago::Efectivo, venta->TotalVenta.Abs().ADouble());
  }
  // A charge whose e-invoice step succeeds and whose save then fails at its first write; the
  // step is reinstalled as it was afterwards.
  void CobrarConGuardadoFallido() {
    TPasosCobro pasos = PasosCobro();
    auto paso = pasos.VerificarYHacerFacturaElectronica;
    pasos.VerificarYHacerFacturaElectronica = [paso](TCobrarVenta& M) {
      paso(M);
      PruebasSQL::ArmarFalloEscritura(1);
    };
    InstalarPasosCobro(pasos);
    EXPECT_FALSE(Cobrar());
    PruebasSQL::DesarmarFalloEscritura();
    pasos.VerificarYHacerFacturaElectronica = paso;
    InstalarPasosCobro(pasos);
  }
  // The questions asked whose text ends with the "PSP" question.
  QStringList PreguntasPSP() const {
    QStringList r;
    for (const QString& t : Textos())
      if (t.endsWith(kPreguntaPSP)) r << t;
    return r;
  }
  bool EnLog(const QString& Fragmento) {
    for (const QString& l : Log().Textos())
      if (l.contains(Fragmento)) return true;
    return false;
  }
  static bool EsCAE(const QString& Texto) {
    static const QRegularExpression catorce(QStringLiteral("^[0-9]{14}$"));
    return catorce.match(Texto).hasMatch();
  }
  static bool EsFecha(const QString& Texto) {
    static const QRegularExpression ocho(QStringLiteral("^[0-9]{8}$"));
    return ocho.match(Texto).hasMatch();
  }
  // Noon of that day of the month after the fixture's start (so the clock only moves forward
  // while the days asked for do).
  void IrAlDia(int Dia) {
    const QDate siguiente = inicio.addMonths(1);
    reloj->Fijar(QDateTime(QDate(siguiente.year(), siguiente.month(), Dia), QTime(12, 0)));
  }
  QString Periodo() const { return Ahora().date().toString(QStringLiteral("yyyyMM")); }

  TEtiquetaGrabadora etiqueta;
  QDate inicio;
};

// The road of every day: the fake authorises, the sale is stored as an FCB with the fake's CAE,
// due date and number, its QR record is filled, and the one wait went through the pacing seam.
TEST_F(PasoFE, AutorizadaGuardaLaFCBConElCAEDelFakeYSuQR) {
  UnaVenta();

  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();

  const QList<QVariantMap> docs = DocumentosFE();
  ASSERT_EQ(docs.size(), 1);
  const auto enAfip = UltimoEnAfip();
  ASSERT_TRUE(enAfip);
  const QVariantMap& v = docs[0];
  EXPECT_EQ(v.value("idtipodoc").toString(), QStringLiteral("FCB"));
  EXPECT_TRUE(EsCAE(v.value("cae").toString())) << v.value("cae").toString().toStdString();
  EXPECT_EQ(v.value("cae").toString(), enAfip->CodAutorizacion);
  EXPECT_EQ(v.value("caefchvto").toString(), enAfip->FchVto);
  EXPECT_TRUE(EsFecha(v.value("caefchvto").toString()));
  EXPECT_EQ(v.value("idnumdoc").toLongLong(), enAfip->CbteNro);
  EXPECT_EQ(v.value("idpvcaea").toInt(), 0);
  EXPECT_EQ(DocumentosEnAfip(), 1);
  EXPECT_EQ(Solicitudes(), 1);

  const TQRFE& qr = motor->DatosQR;
  EXPECT_EQ(qr.fecha, Ahora().date().toString(QStringLiteral("yyyy-MM-dd")));
  EXPECT_EQ(qr.ptoVta, kPuntoVenta);
  EXPECT_EQ(qr.tipoCmp, kTipoFCB);
  EXPECT_EQ(qr.nroCmp, enAfip->CbteNro);
  EXPECT_DOUBLE_EQ(qr.importe, v.value("rtotbruto").toDouble());
  EXPECT_EQ(qr.tipoDocRec, 99);  // the final consumer's placeholder document
  EXPECT_EQ(qr.nroDocRec, 0);
  EXPECT_EQ(qr.tipoCodAut, QStringLiteral("E"));
  EXPECT_EQ(qr.codAut, enAfip->CodAutorizacion.toDouble());
  EXPECT_EQ(qr.cuit, QString::fromLatin1(kCuitAfipLocal).toLongLong());

  // One wait of 4000 ms, then the thread's end; the flag is back.
  EXPECT_EQ(pausas, std::vector<int>{4000});
  EXPECT_TRUE(motor->AfipTerminado);
  ASSERT_TRUE(motor->HiloAfip);
  EXPECT_TRUE(motor->HiloAfip->isFinished());
  EXPECT_FALSE(ImpresionEnCurso);
  EXPECT_TRUE(etiqueta.Textos.contains(QStringLiteral("Solicitando Aprobación en ARCA")));
  EXPECT_TRUE(PreguntasPSP().isEmpty()) << Textos().join(" | ").toStdString();
  // The kept approval went with the commit.
  EXPECT_FALSE(venta->AutorizacionSinGuardar);
}

// The answer lost on the way back: the authority numbered the sale, the thread's fallback finds
// that document (last number + 1, under a minute, the total within 1.00) and the sale is stored
// with it; the fake holds that one document.
TEST_F(PasoFE, RespuestaPerdidaRecuperaElComprobanteDeLaVenta) {
  const struct {
    const char* nombre;
    TAfipLocal::TRespuestaCAE alteracion;
  } casos[] = {{"la conexión cerrada", TAfipLocal::TRespuestaCAE::PerderRespuesta},
               {"una respuesta ilegible", TAfipLocal::TRespuestaCAE::RespuestaIlegible}};
  int documentos = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    venta->Reiniciar();
    UnaVenta();
    afip->Afip().AlterarRespuestaCAE(c.alteracion);

    ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();

    ++documentos;
    EXPECT_EQ(DocumentosEnAfip(), documentos);
    const auto enAfip = UltimoEnAfip();
    ASSERT_TRUE(enAfip);
    const QVariantMap v = DocumentosFE().value(documentos - 1);
    EXPECT_EQ(v.value("cae").toString(), enAfip->CodAutorizacion);
    EXPECT_EQ(v.value("idnumdoc").toLongLong(), enAfip->CbteNro);
    EXPECT_EQ(v.value("idtipodoc").toString(), QStringLiteral("FCB"));
    EXPECT_TRUE(PreguntasPSP().isEmpty()) << Textos().join(" | ").toStdString();
    EXPECT_FALSE(ImpresionEnCurso);
  }
}

// A save that fails after the approval leaves the sale on screen with the approval kept: the
// retry stores it with that CAE and number and asks the authority nothing.
TEST_F(PasoFE, ElReintentoDeUnGuardadoFallidoUsaElCAEYaEmitido) {
  UnaVenta();
  // The first write of the save fails: the rows of the document are one transaction.
  CobrarConGuardadoFallido();

  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
  ASSERT_TRUE(venta->AutorizacionSinGuardar);
  const auto enAfip = UltimoEnAfip();
  ASSERT_TRUE(enAfip);
  EXPECT_EQ(venta->AutorizacionSinGuardar->CAE, enAfip->CodAutorizacion);
  const int peticiones = PeticionesAfip();

  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();

  const QVariantMap v = DocumentosFE().value(0);
  EXPECT_EQ(v.value("cae").toString(), enAfip->CodAutorizacion);
  EXPECT_EQ(v.value("idnumdoc").toLongLong(), enAfip->CbteNro);
  EXPECT_EQ(PeticionesAfip(), peticiones);  // nothing asked
  EXPECT_EQ(DocumentosEnAfip(), 1);
  EXPECT_FALSE(venta->AutorizacionSinGuardar);
  EXPECT_EQ(pausas, std::vector<int>{4000});  // only the first charge waited
}

// After a restart the kept approval is gone; the thread finds the authority's last document
// stored by no sale and, being this sale's, takes it instead of a second one. A sale that
// changed (a line added) or was cleared does not fit: the document is logged as one without a
// sale and the next number is asked for.
TEST_F(PasoFE, ElComprobanteSinVentaSeRetomaSoloSiEsDeEstaVenta) {
  const struct {
    const char* nombre;
    bool reiniciarPrograma;  // the kept approval lost, as after a restart
    bool agregarRenglon;
    bool limpiarVenta;
    bool retomado;
  } casos[] = {
      {"reinicio, la misma venta", true, false, false, true},
      {"un renglón agregado", false, true, false, false},
      {"la venta limpiada", false, false, true, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    venta->Reiniciar();
    Log().Limpiar();
    UnaVenta();
    CobrarConGuardadoFallido();
    const auto emitido = UltimoEnAfip();
    ASSERT_TRUE(emitido);
    const int antes = DocumentosEnAfip();

    if (c.reiniciarPrograma) venta->AutorizacionSinGuardar.reset();
    if (c.agregarRenglon) AgregarRenglon(QStringLiteral("100"));
    if (c.limpiarVenta) {
      venta->Reiniciar();
      AgregarRenglon(QStringLiteral("100"));  // the same content: the abandoned document stays abandoned
    }
    pagos.clear();
    Pago(MedioPago::Efectivo, venta->TotalVenta.Abs().ADouble());
    ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();

    const QVariantMap v = DocumentosFE().last();
    const auto ultimo = UltimoEnAfip();
    ASSERT_TRUE(ultimo);
    EXPECT_EQ(v.value("cae").toString(), ultimo->CodAutorizacion);
    EXPECT_EQ(v.value("idnumdoc").toLongLong(), ultimo->CbteNro);
    const QString sinVenta = QStringLiteral("Comprobante autorizado sin venta: FCB %1 %2 CAE %3")
                                 .arg(kPuntoVenta)
                                 .arg(emitido->CbteNro)
                                 .arg(emitido->CodAutorizacion);
    if (c.retomado) {
      EXPECT_EQ(DocumentosEnAfip(), antes);
      EXPECT_EQ(ultimo->CbteNro, emitido->CbteNro);
      EXPECT_FALSE(EnLog(sinVenta));
    } else {
      EXPECT_EQ(DocumentosEnAfip(), antes + 1);
      EXPECT_EQ(ultimo->CbteNro, emitido->CbteNro + 1);
      EXPECT_TRUE(EnLog(sinVenta)) << Log().Textos().join("\n").toStdString();
    }
  }
}

// Without this sale's own document the CAEA of today's fortnight numbers it: on the 16th only the
// second fortnight's settings count, and a CAEA of last month's period never does. With none the
// operator is asked: Yes keeps it as "PSP" with the next number of its series, No abandons it
// with the text.
TEST_F(PasoFE, SinRecuperacionVaAlCAEAYLuegoALaPreguntaPSP) {
  const struct {
    const char* nombre;
    int dia;
    int quincena;      // the settings set (0: none)
    bool mesAnterior;  // its period is last month's
    TBoton respuesta;
    const char* esperado;  // "CAEA", "PSP" or "" (nothing stored)
  } casos[] = {
      {"el 5 con la primera quincena", 5, 1, false, TBoton::Ninguno, "CAEA"},
      {"el 15 con la segunda quincena", 15, 2, false, TBoton::Si, "PSP"},
      {"el 16 con la segunda quincena", 16, 2, false, TBoton::Ninguno, "CAEA"},
      {"el 16 con el período del mes anterior", 16, 2, true, TBoton::Si, "PSP"},
      {"sin CAEA, la pregunta respondida No", 20, 0, false, TBoton::No, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Ejecutar(QStringLiteral("DELETE FROM Ventas"));
    Ejecutar(QStringLiteral("DELETE FROM Ventasitems"));
    Ejecutar(QStringLiteral("DELETE FROM Ventasstock"));
    Ejecutar(QStringLiteral("DELETE FROM Movcaja"));
    CargarTablaEnMemoria(QStringLiteral("Ventas"), Ventas);
    venta->Reiniciar();
    mensajes.clear();
    CAEA(1, QString(), QString(), QString());
    CAEA(2, QString(), QString(), QString());
    IrAlDia(c.dia);
    if (c.quincena != 0) {
      const QString periodo = c.mesAnterior ? Ahora().date().addMonths(-1).toString(QStringLiteral("yyyyMM")) : Periodo();
      CAEA(c.quincena, QStringLiteral("34123456789012"), periodo, Ahora().date().toString(QStringLiteral("yyyyMMdd")));
    }
    // An earlier "PSP" of the point of sale: the next one follows it.
    Ejecutar(QStringLiteral("INSERT INTO Ventas (id, idtipodoc, idpv, idnumdoc, idpvcaea) VALUES "
                            "('00000000-0000-0000-0000-0000000000aa', 'PSP', %1, 41, 0)")
                 .arg(kPuntoVenta));
    UnaVenta();
    // A refusal that falls back: the number did not move, so nothing is this sale's.
    afip->Afip().ResponderErrores(10048, QStringLiteral("Rechazo de prueba"), 1, QStringLiteral("FECAESolicitar"));
    respuesta = [&c](const TSolicitudMensaje& s) {
      return s.Texto.endsWith(kPreguntaPSP) ? c.respuesta : TBoton::Ok;
    };

    const bool guardado = Cobrar();

    const QString esperado = QString::fromLatin1(c.esperado);
    const QList<QVariantMap> docs = Filas(QStringLiteral("SELECT idtipodoc, idnumdoc, cae, caefchvto, idpvcaea FROM "
                                                         "Ventas WHERE idnumdoc <> 41 OR idtipodoc <> 'PSP'"));
    if (esperado.isEmpty()) {
      EXPECT_FALSE(guardado);
      EXPECT_TRUE(docs.isEmpty());
      ASSERT_EQ(PreguntasPSP().size(), 1);
      EXPECT_TRUE(Textos().last().contains(QStringLiteral("Error de Conexión con ARCA.")))
          << Textos().join(" | ").toStdString();
      continue;
    }
    ASSERT_TRUE(guardado) << Textos().join(" | ").toStdString();
    ASSERT_EQ(docs.size(), 1);
    if (esperado == QLatin1String("CAEA")) {
      EXPECT_EQ(docs[0].value("idtipodoc").toString(), QStringLiteral("FCB"));
      EXPECT_EQ(docs[0].value("idpvcaea").toInt(), kPuntoVentaCAEA);
      EXPECT_EQ(docs[0].value("cae").toString(), QStringLiteral("34123456789012"));
      EXPECT_EQ(docs[0].value("idnumdoc").toInt(), 1);
      EXPECT_TRUE(PreguntasPSP().isEmpty());
      EXPECT_EQ(motor->DatosQR.tipoCodAut, QStringLiteral("A"));
      EXPECT_EQ(motor->DatosQR.ptoVta, kPuntoVentaCAEA);
    } else {
      EXPECT_EQ(docs[0].value("idtipodoc").toString(), QStringLiteral("PSP"));
      EXPECT_EQ(docs[0].value("idnumdoc").toInt(), 42);
      EXPECT_EQ(PreguntasPSP().size(), 1);
    }
    EXPECT_FALSE(ImpresionEnCurso);
  }
}

// The authority does not answer: the thread's line, no recovery (no number was read), the CAEA
// when there is one, else the question.
TEST_F(PasoFE, SinARCAVaAlCAEAOALaPregunta) {
  afip->Afip().Detener();
  UnaVenta();
  respuesta = [](const TSolicitudMensaje&) { return TBoton::No; };
  EXPECT_FALSE(Cobrar());
  EXPECT_TRUE(EnLog(QStringLiteral("Error de Factura Electrónica. ARCA no responde. fe_dummy=False")));
  ASSERT_EQ(PreguntasPSP().size(), 1);
  EXPECT_TRUE(PreguntasPSP()[0].startsWith(QStringLiteral("Error de Factura Electrónica. ARCA no responde.")));
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);

  CAEA(Ahora().date().day() <= 15 ? 1 : 2, QStringLiteral("34123456789012"), Periodo(), QStringLiteral("20991231"));
  mensajes.clear();
  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();
  const QVariantMap v = DocumentosFE().value(0);
  EXPECT_EQ(v.value("idpvcaea").toInt(), kPuntoVentaCAEA);
  EXPECT_EQ(v.value("cae").toString(), QStringLiteral("34123456789012"));
  EXPECT_TRUE(PreguntasPSP().isEmpty());
  EXPECT_FALSE(ImpresionEnCurso);
}

// Offline mode sends nothing: the CAEA, or the question.
TEST_F(PasoFE, FueraDeLineaNoLlegaNadaAlFake) {
  offline = true;
  UnaVenta();
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Si; };
  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(PeticionesAfip(), 0);
  ASSERT_EQ(PreguntasPSP().size(), 1);
  EXPECT_TRUE(PreguntasPSP()[0].startsWith(QStringLiteral("Modo Offline.")));
  EXPECT_EQ(DocumentosFE().value(0).value("idtipodoc").toString(), QStringLiteral("PSP"));
  EXPECT_TRUE(pausas.empty());

  venta->Reiniciar();
  mensajes.clear();
  CAEA(Ahora().date().day() <= 15 ? 1 : 2, QStringLiteral("34123456789012"), Periodo(), QStringLiteral("20991231"));
  UnaVenta();
  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(PeticionesAfip(), 0);
  EXPECT_TRUE(PreguntasPSP().isEmpty());
  EXPECT_EQ(DocumentosFE().value(1).value("idpvcaea").toInt(), kPuntoVentaCAEA);
}

// Another document holds the flag: no request, the question carries the busy text, No abandons
// the document with it, and the flag stays its owner's.
TEST_F(PasoFE, OcupadoNoPideNadaYDejaLaBanderaASuDueno) {
  ImpresionEnCurso = true;
  UnaVenta();
  bool banderaAlPreguntar = false;
  respuesta = [&](const TSolicitudMensaje& s) {
    if (s.Texto.endsWith(kPreguntaPSP)) banderaAlPreguntar = ImpresionEnCurso;
    return TBoton::No;
  };
  EXPECT_FALSE(Cobrar());
  EXPECT_TRUE(banderaAlPreguntar);
  // A document being printed keeps the status label for its own progress.
  EXPECT_FALSE(etiqueta.Textos.contains(QStringLiteral("Solicitando Aprobación en ARCA")));
  EXPECT_EQ(Solicitudes(), 0);
  EXPECT_EQ(PeticionesAfip(), 0);
  ASSERT_EQ(PreguntasPSP().size(), 1);
  EXPECT_EQ(PreguntasPSP()[0], kOcupado + QStringLiteral("\r\n") + kPreguntaPSP);
  EXPECT_TRUE(Textos().last().contains(kOcupado)) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
}

// A CAE of 13 characters is refused even with its due date; the document the authority holds is
// this sale's and is recovered from the document query. A return whose check falls back in the
// engine becomes "NCP"; the test sale never asks.
TEST_F(PasoFE, ComprobacionDelCAE) {
  {
    SCOPED_TRACE("un CAE de 13 caracteres");
    UnaVenta();
    afip->Afip().AlterarRespuestaCAE(TAfipLocal::TRespuestaCAE::CAECorto);
    ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();
    const auto enAfip = UltimoEnAfip();
    ASSERT_TRUE(enAfip);
    const QVariantMap v = DocumentosFE().value(0);
    EXPECT_EQ(v.value("cae").toString(), enAfip->CodAutorizacion);
    EXPECT_EQ(v.value("cae").toString().size(), 14);
    EXPECT_EQ(DocumentosEnAfip(), 1);
    EXPECT_TRUE(EnLog(QStringLiteral("Error de Factura Electrónica: No se pudieron obtener el CAE y la Fch.Vto.CAE. "
                                     "(CAE: ") +
                      enAfip->CodAutorizacion.left(13)));
  }
  {
    SCOPED_TRACE("una devolución en modo offline");
    venta->Reiniciar();
    mensajes.clear();
    offline = true;
    TipoOperacion = 1;
    UnaVenta();
    respuesta = [](const TSolicitudMensaje&) { return TBoton::Si; };
    ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(DocumentosFE().last().value("idtipodoc").toString(), QStringLiteral("NCP"));
    TipoOperacion = 0;
    offline = false;
  }
  {
    SCOPED_TRACE("la venta de prueba");
    venta->Reiniciar();
    mensajes.clear();
    VentaDePrueba = true;
    UnaVenta();
    afip->Afip().ResponderErrores(10048, QStringLiteral("Rechazo de prueba"), 1, QStringLiteral("FECAESolicitar"));
    ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();
    EXPECT_TRUE(PreguntasPSP().isEmpty());
    EXPECT_EQ(DocumentosFE().last().value("idtipodoc").toString(), QStringLiteral("PSP"));
    EXPECT_FALSE(motor->CobroDePruebaExitoso);
    VentaDePrueba = false;
  }
}

}  // namespace

namespace {

// The three installers of the checkout's steps replace the whole set they take: whatever their
// order, every step stays installed, and a charge reaches the step of its point of sale.
TEST_F(PasoFE, LosInstaladoresEnCualquierOrdenDejanTodosLosPasos) {
  std::vector<std::function<void()>> instaladores = {[] { InstalarGanchosCobro(); },
                                                     [] { InstalarGanchosFacturaElectronica(); },
                                                     [] { InstalarImpresionFiscal(); }};
  std::vector<int> orden = {0, 1, 2};
  do {
    SCOPED_TRACE(std::to_string(orden[0]) + std::to_string(orden[1]) + std::to_string(orden[2]));
    InstalarPasosCobro(TPasosCobro{});
    for (int i : orden) instaladores[i]();
    InstalarPasoCAEA({});
    const TPasosCobro p = PasosCobro();
    EXPECT_TRUE(p.EsFacturaElectronica);
    EXPECT_TRUE(p.VerificarYHacerFacturaElectronica);
    EXPECT_TRUE(p.VerificarImpresoraFiscal);
    EXPECT_TRUE(p.VerificarImpresionManual);
    EXPECT_TRUE(p.ImprimirFiscalSerial);
    EXPECT_TRUE(p.ImprimirFiscalHTTP);
  } while (std::next_permutation(orden.begin(), orden.end()));

  UnaVenta();
  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Solicitudes(), 1);
  EXPECT_EQ(DocumentosFE().value(0).value("cae").toString(), UltimoEnAfip()->CodAutorizacion);

  // At a fiscal printer's point of sale the fiscal steps run (here they find no printer) and the
  // authority is not asked.
  iTipo = 2;
  venta->Reiniciar();
  mensajes.clear();
  UnaVenta();
  EXPECT_FALSE(Cobrar());
  EXPECT_EQ(Solicitudes(), 1);
  ASSERT_FALSE(Textos().isEmpty());
  EXPECT_FALSE(Textos().join(" | ").contains(kImpresoraFiscalNoDisponible)) << Textos().join(" | ").toStdString();
}

}  // namespace

namespace {

// The authority's calls of the thread and the fallback, passed on to the fake, with the
// recovery's view of the authority bent: the document looked up shows another total, or the last
// number read again has moved by one more.
class TServiciosTorcidos : public IServiciosHiloAfip {
public:
  std::optional<double> TotalRespondido;  // the total the document query answers
  int SaltoDelUltimo = 0;  // added to the second and later readings of the last number

  bool FEDummy(bool& App, bool& Auth, bool& Db) override { return m_base->FEDummy(App, Auth, Db); }
  bool IniciarSesionFE() override { return m_base->IniciarSesionFE(); }
  void UltimoComprobanteAutorizado(int64_t CUIT, int32_t PtoVta, const QString& Tipo,
                                   TFEConsultarUltimoAutorizadoResult& R) override {
    m_base->UltimoComprobanteAutorizado(CUIT, PtoVta, Tipo, R);
    if (++m_lecturas > 1 && R.Exito) R.CbteNro += SaltoDelUltimo;
  }
  void SolicitarCAE(const QString& Tipo, TDataSet& Renglones, TDataSet& Clientes, int32_t CbteTipo, int32_t PtoVta,
                    int32_t Ultimo, int64_t Asociado, Currency Percepcion, const QString& Documento,
                    TFEResult& R) override {
    m_base->SolicitarCAE(Tipo, Renglones, Clientes, CbteTipo, PtoVta, Ultimo, Asociado, Percepcion, Documento, R);
  }
  bool ConsultarComprobante(int32_t PtoVta, const QString& Tipo, int32_t Numero, TDocumentoAutorizadoFE& D) override {
    const bool ok = m_base->ConsultarComprobante(PtoVta, Tipo, Numero, D);
    if (TotalRespondido) D.Total = *TotalRespondido;
    return ok;
  }

private:
  std::shared_ptr<IServiciosHiloAfip> m_base = ServiciosHiloAfipPorDefecto();
  int m_lecturas = 0;
};

// The lost answer's document is this sale's only within 1.00 of its total and when exactly one
// number was used since the request; otherwise the fortnight's CAEA numbers the sale (the 16th,
// second-fortnight settings), and the fake's document stays without a sale.
TEST_F(PasoFE, LaRecuperacionExigeElTotalYUnSoloNumeroMas) {
  const struct {
    const char* nombre;
    double suma;
    int salto;
    bool recuperado;
  } casos[] = {{"el total a 1.00", 1.00, 0, true},
               {"el total a 1.01", 1.01, 0, false},
               {"el número movido en dos", 0, 1, false}};
  int cantidad = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    IrAlDia(16);
    CAEA(2, QStringLiteral("34123456789012"), Periodo(), QStringLiteral("20991231"));
    venta->Reiniciar();
    // Each case a sale of its own total: the document a case leaves without a sale is not the
    // next one's.
    UnaVenta(QStringLiteral("100"), ++cantidad);
    auto servicios = std::make_shared<TServiciosTorcidos>();
    servicios->SaltoDelUltimo = c.salto;
    InstalarServiciosHiloAfip(servicios);
    // The document answers the engine's total plus the difference.
    const TPasosCobro instalados = PasosCobro();
    TPasosCobro pasos = instalados;
    pasos.VerificarYHacerFacturaElectronica = [paso = instalados.VerificarYHacerFacturaElectronica, servicios,
                                               suma = c.suma](TCobrarVenta& M) {
      if (suma != 0) servicios->TotalRespondido = M.Total.ADouble() + suma;
      paso(M);
    };
    InstalarPasosCobro(pasos);
    afip->Afip().AlterarRespuestaCAE(TAfipLocal::TRespuestaCAE::PerderRespuesta);
    const bool guardado = Cobrar();
    InstalarServiciosHiloAfip(nullptr);
    InstalarPasosCobro(instalados);

    ASSERT_TRUE(guardado) << Textos().join(" | ").toStdString();
    const QVariantMap v = DocumentosFE().last();
    const auto enAfip = UltimoEnAfip();
    ASSERT_TRUE(enAfip);
    if (c.recuperado) {
      EXPECT_EQ(v.value("cae").toString(), enAfip->CodAutorizacion);
      EXPECT_EQ(v.value("idpvcaea").toInt(), 0);
    } else {
      EXPECT_EQ(v.value("cae").toString(), QStringLiteral("34123456789012"));
      EXPECT_EQ(v.value("idpvcaea").toInt(), kPuntoVentaCAEA);
    }
    EXPECT_TRUE(PreguntasPSP().isEmpty());
  }
}

}  // namespace
