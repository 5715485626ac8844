// The fortnight's CAEA against the fake authority in process: the period and order of a day, the
// two calls, and the step that follows a fresh e-invoicing ticket (when it calls, what it keeps,
// config.json at once, its failures silent).
#include "einvoice/ucaea.h"

#include "tests/support/sesion_afip_prueba.h"

#include <QCoreApplication>
#include <QThread>

namespace {

// A moment of a day at noon, local time.
QDateTime Dia(int anio, int mes, int dia) { return QDateTime(QDate(anio, mes, dia), QTime(12, 0)); }

bool Catorce(const QString& codigo) {
  return codigo.size() == 14 && std::all_of(codigo.begin(), codigo.end(), [](QChar c) { return c.isDigit(); });
}

class UcaeaQuincena : public EntornoSesionAfip {
protected:
  int Llamadas(const char* operacion) const { return Afip->Peticiones(QLatin1String(operacion)); }
  // A fresh e-invoicing ticket at that moment (the step runs with it).
  void IngresarEl(const QDateTime& momento) {
    Reloj().Fijar(momento);
    Afip->VencerTickets();
    AFIPTOKEN.clear();
    AFIPSIGN.clear();
    AFIPEXPIRATION.clear();
    ASSERT_TRUE(IniciarSesionFE());
    Secreto(TokenFE());
    Secreto(SignFE());
  }
  static QStringList Quincena(int orden) {
    return orden == 1 ? QStringList{AFIPCAEA1Q, AFIPCAEA1QFECHA, AFIPCAEA1QVIGENCIA}
                      : QStringList{AFIPCAEA2Q, AFIPCAEA2QFECHA, AFIPCAEA2QVIGENCIA};
  }
};

}  // namespace

TEST(UcaeaPeriodo, PeriodoYOrdenDeUnDia) {
  const struct {
    QDate dia;
    int periodo, orden;
  } casos[] = {{QDate(2025, 3, 3), 202503, 1},  {QDate(2025, 3, 1), 202503, 1},  {QDate(2025, 3, 15), 202503, 1},
               {QDate(2025, 3, 16), 202503, 2}, {QDate(2025, 2, 28), 202502, 2}, {QDate(2024, 12, 31), 202412, 2},
               {QDate(2025, 10, 15), 202510, 1}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.dia.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(PeriodoCAEA(c.dia), c.periodo);
    EXPECT_EQ(OrdenCAEA(c.dia), c.orden);
  }
}

TEST_F(UcaeaQuincena, SinCodigoSeConsultaLuegoSeSolicitaYSeGuardaAlInstante) {
  IngresarEl(Dia(2025, 3, 3));
  EXPECT_EQ(Llamadas("FECAEAConsultar"), 1);
  EXPECT_EQ(Llamadas("FECAEASolicitar"), 1);
  const QStringList primera = Quincena(1);
  EXPECT_TRUE(Catorce(primera[0])) << primera[0].toStdString();
  EXPECT_EQ(primera[1], QStringLiteral("202503"));
  EXPECT_EQ(primera[2], QStringLiteral("20250315"));
  EXPECT_EQ(Quincena(2), (QStringList{"", "", ""}));
  EXPECT_TRUE(EnLog(QStringLiteral("Obteniendo CAEA 1 Quincena...")));
  EXPECT_TRUE(EnLog(QStringLiteral("CAEA: ") + primera[0]));

  // The next fortnight's first fresh ticket fills the other order; the first stays beside it.
  IngresarEl(Dia(2025, 3, 16));
  EXPECT_TRUE(EnLog(QStringLiteral("Obteniendo CAEA 2 Quincena...")));
  const QStringList segunda = Quincena(2);
  EXPECT_TRUE(Catorce(segunda[0]));
  EXPECT_NE(segunda[0], primera[0]);
  EXPECT_EQ(segunda[1], QStringLiteral("202503"));
  EXPECT_EQ(segunda[2], QStringLiteral("20250331"));
  EXPECT_EQ(Quincena(1), primera);

  // Both in config.json already: a new process reads them back.
  RestablecerAjustes();
  OlvidarTicketsAFIP();
  ArchivoCAAfip = Afip->ArchivoCA();
  TArchivoConfiguracion().CargarConfig();
  EXPECT_EQ(Quincena(1), primera);
  EXPECT_EQ(Quincena(2), segunda);
}

TEST_F(UcaeaQuincena, UnaConsultaConCodigoNoSolicita) {
  // Issued earlier (another station, a lost config.json): the authority holds it.
  IngresarEl(Dia(2025, 3, 3));
  const QString codigo = AFIPCAEA1Q;
  AFIPCAEA1Q.clear();
  const int solicitudes = Llamadas("FECAEASolicitar");
  IngresarEl(Dia(2025, 3, 4));
  EXPECT_EQ(Llamadas("FECAEAConsultar"), 2);
  EXPECT_EQ(Llamadas("FECAEASolicitar"), solicitudes);
  EXPECT_EQ(Quincena(1), (QStringList{codigo, "202503", "20250315"}));
}

TEST_F(UcaeaQuincena, ConLosAjustesDeEstePeriodoNoLlama) {
  const struct {
    const char* caso;
    QStringList ajustes;
    bool llama;
  } casos[] = {
      {"los tres de este período", {"31234567890123", "202503", "20250315"}, false},
      {"el período pasado", {"31234567890123", "202502", "20250215"}, true},
      {"sin vigencia", {"31234567890123", "202503", ""}, true},
      {"sin código", {"", "202503", "20250315"}, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    AFIPCAEA1Q = c.ajustes[0];
    AFIPCAEA1QFECHA = c.ajustes[1];
    AFIPCAEA1QVIGENCIA = c.ajustes[2];
    const int antes = Llamadas("FECAEAConsultar") + Llamadas("FECAEASolicitar");
    IngresarEl(Dia(2025, 3, 10));
    EXPECT_EQ(Llamadas("FECAEAConsultar") + Llamadas("FECAEASolicitar") > antes, c.llama);
    if (c.llama) {
      EXPECT_TRUE(Catorce(AFIPCAEA1Q));
      EXPECT_EQ(AFIPCAEA1QFECHA, QStringLiteral("202503"));
      EXPECT_EQ(AFIPCAEA1QVIGENCIA, QStringLiteral("20250315"));
    } else {
      EXPECT_EQ(Quincena(1), c.ajustes);
    }
  }
  // A ticket reused is no fresh ticket: no step.
  AFIPCAEA1Q.clear();
  const int antes = Llamadas("FECAEAConsultar");
  ASSERT_TRUE(IniciarSesionFE());
  EXPECT_EQ(Llamadas("FECAEAConsultar"), antes);
}

TEST_F(UcaeaQuincena, SusFallasSonSilenciosasYLosAjustesQuedanComoEstaban) {
  const struct {
    const char* caso;
    std::function<void()> preparar;
  } casos[] = {
      {"HTTP 500 en ambas", [this] { Afip->ResponderHttp500(2, QString()); }},
      {"consulta caída, solicitud con Errors",
       [this] {
         Afip->CerrarConexiones(1, QStringLiteral("FECAEAConsultar"));
         Afip->ResponderErrores(15003, QStringLiteral("Fuera de término"), 1, QStringLiteral("FECAEASolicitar"));
       }},
      {"una falla SOAP", [this] { Afip->ResponderFalla(QStringLiteral("soap:Server"), QStringLiteral("caído"), 2); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    AFIPCAEA2Q = QStringLiteral("39999999999999");
    AFIPCAEA2QFECHA = QStringLiteral("202502");
    AFIPCAEA2QVIGENCIA = QStringLiteral("20250228");
    // The login first, so that only the CAEA calls meet the switches.
    Reloj().Fijar(Dia(2025, 3, 20));
    Afip->VencerTickets();
    AFIPTOKEN.clear();
    AFIPEXPIRATION.clear();
    Afip->QuitarFallas();
    InstalarPasoCAEA([&c](const QString& token, const QString& sign) {
      c.preparar();
      PasoCAEAQuincenal(token, sign);
    });
    EXPECT_TRUE(IniciarSesionFE());
    EXPECT_EQ(Quincena(2), (QStringList{"39999999999999", "202502", "20250228"}));
    EXPECT_TRUE(EnLog(QStringLiteral("Obteniendo CAEA 2 Quincena...")));
    Secreto(TokenFE());
  }
}

TEST_F(UcaeaQuincena, LasDosLlamadasDirectas) {
  IngresarEl(Dia(2025, 3, 12));  // issues 202503 order 1 through the step; order 2 may be asked from the 11th
  QString codigo, vigencia, error;
  const int64_t cuit = CUITEmpresaNumero();
  EXPECT_TRUE(TAFIPFEv1::ConsultarCAEA(TokenFE(), SignFE(), cuit, 202503, 1, codigo, vigencia, error));
  EXPECT_EQ(codigo, AFIPCAEA1Q);
  EXPECT_EQ(vigencia, QStringLiteral("20250315"));

  // The authority's refusals travel as Errors, which are not read: no code, and true.
  codigo = vigencia = QStringLiteral("x");
  EXPECT_TRUE(TAFIPFEv1::ConsultarCAEA(TokenFE(), SignFE(), cuit, 202503, 2, codigo, vigencia, error));
  EXPECT_TRUE(codigo.isEmpty());
  EXPECT_TRUE(vigencia.isEmpty());
  EXPECT_TRUE(TAFIPFEv1::SolicitarCAEA(TokenFE(), SignFE(), cuit, 202503, 1, codigo, vigencia, error));
  EXPECT_TRUE(codigo.isEmpty());  // already issued

  // A transport failure: false, the reason in the error text, no credential in it.
  Afip->ResponderHttp500(1, QStringLiteral("FECAEASolicitar"));
  EXPECT_FALSE(TAFIPFEv1::SolicitarCAEA(TokenFE(), SignFE(), cuit, 202503, 2, codigo, vigencia, error));
  EXPECT_TRUE(codigo.isEmpty());
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(error.contains(TokenFE().left(24)));
  EXPECT_TRUE(TAFIPFEv1::SolicitarCAEA(TokenFE(), SignFE(), cuit, 202503, 2, codigo, vigencia, error));
  EXPECT_TRUE(Catorce(codigo));
  EXPECT_EQ(vigencia, QStringLiteral("20250331"));
}

TEST_F(UcaeaQuincena, EnUnHiloElGuardadoPasaAlHiloPrincipal) {
  Reloj().Fijar(Dia(2025, 3, 3));
  bool ingreso = false;
  std::unique_ptr<QThread> hilo(QThread::create([&] { ingreso = IniciarSesionFE(); }));
  hilo->start();
  while (!hilo->wait(10)) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_TRUE(ingreso);
  Secreto(TokenFE());
  const QString codigo = AFIPCAEA1Q;
  EXPECT_TRUE(Catorce(codigo));

  RestablecerAjustes();
  OlvidarTicketsAFIP();
  ArchivoCAAfip = Afip->ArchivoCA();
  TArchivoConfiguracion().CargarConfig();
  EXPECT_EQ(Quincena(1), (QStringList{codigo, "202503", "20250315"}));
}
