// The review of electronic invoices without its window: the decision table, the amounts compared
// in single precision, the list of a point of sale, and the review against the fake authority in
// process (adopting its CAE, moving to the CAEA of the sale's fortnight, and every row it leaves).
#include "einvoice/urevisionfe.h"

#include "data/globales_memoria.h"
#include "tests/support/revision_fe_prueba.h"

#include <optional>

namespace {

using A = TAccionRevisionFE;

const char* Nombre(A a) {
  switch (a) {
    case A::Ninguna: return "ninguna";
    case A::AdoptarCAE: return "AdoptarCAE";
    case A::PasarACAEA: return "PasarACAEA";
  }
  return "?";
}

}  // namespace

TEST(RevisionFEDecision, LaTablaDeOchoFilasCubreCadaCaso) {
  // The table as it stands, "any" as no value; every one of the sixteen inputs meets one row.
  const struct {
    bool vacio, mismoCAE;
    std::optional<bool> mismoImporte, mismoDia;
    A accion;
  } tabla[] = {
      {false, true, true, true, A::Ninguna},        {false, true, true, false, A::PasarACAEA},
      {false, true, false, {}, A::PasarACAEA},      {false, false, true, {}, A::AdoptarCAE},
      {false, false, false, {}, A::PasarACAEA},     {true, false, true, {}, A::AdoptarCAE},
      {true, false, false, {}, A::PasarACAEA},      {true, true, {}, {}, A::Ninguna},
  };
  for (int bits = 0; bits < 16; ++bits) {
    const bool vacio = bits & 8, mismoCAE = bits & 4, mismoImporte = bits & 2, mismoDia = bits & 1;
    SCOPED_TRACE(testing::Message() << "vacío " << vacio << ", mismo CAE " << mismoCAE << ", mismo importe "
                                    << mismoImporte << ", mismo día " << mismoDia);
    int filas = 0;
    for (const auto& t : tabla) {
      if (t.vacio != vacio || t.mismoCAE != mismoCAE || (t.mismoImporte && *t.mismoImporte != mismoImporte) ||
          (t.mismoDia && *t.mismoDia != mismoDia))
        continue;
      ++filas;
      EXPECT_STREQ(Nombre(AccionRevisionFE(vacio, mismoCAE, mismoImporte, mismoDia)), Nombre(t.accion));
    }
    EXPECT_EQ(filas, 1);
  }
}

TEST(RevisionFEDecision, ImportesComparadosEnPrecisionSimple) {
  const struct {
    const char* total;
    double bruto;
    bool mismo;
  } casos[] = {
      {"1210.5", 1210.5, true},
      {"1210.50", 1211.5, true},   // 1.0 apart
      {"1209.5", 1210.5, true},
      {"1211.51", 1210.5, false},
      {" 1210.5 ", 1210.5, true},
      // 1.1 apart as doubles, the same single-precision value (steps of 2 above 2^24).
      {"20000001.5", 20000002.6, true},
      {"20000000", 20000003.0, false},
      // The authority writes a point whatever the locale: a comma is not its number.
      {"1210,5", 1210.5, false},
      {"", 0, false},
      {"A", 0, false},
  };
  for (const auto& c : casos) EXPECT_EQ(MismoImporteFE(QLatin1String(c.total), c.bruto), c.mismo) << c.total;
}

TEST(RevisionFEDecision, LaRespuestaDecideConLaFilaDeLaVenta) {
  TFilaRevisionFE fila;
  fila.CAE = QStringLiteral("74000000000001");
  fila.FCAE = QStringLiteral("20260309");
  fila.TotBruto = 1210.5;
  auto respuesta = [](const char* resultado, const char* cae, const char* total, const char* proceso) {
    TFEConsultarComprobanteResult r;
    r.Exito = true;
    r.Resultado = QLatin1String(resultado);
    r.CodAutorizacion = QLatin1String(cae);
    r.ImpTotal = QLatin1String(total);
    r.FchProceso = QLatin1String(proceso);
    return r;
  };
  const struct {
    const char* caso;
    TFEConsultarComprobanteResult r;
    const char* cae;   // the row's
    const char* fCAE;  // the row's
    A accion;
  } casos[] = {
      {"lo mismo", respuesta("A", "74000000000001", "1210.50", "20260309103000"), "74000000000001", "20260309",
       A::Ninguna},
      {"otro día", respuesta("A", "74000000000001", "1210.50", "20260310103000"), "74000000000001", "20260309",
       A::PasarACAEA},
      {"sin fecha no es el mismo día", respuesta("A", "74000000000001", "1210.50", "20260309103000"),
       "74000000000001", "", A::PasarACAEA},
      {"otro CAE", respuesta("A", "74000000000002", "1210.50", "20260310103000"), "74000000000001", "20260309",
       A::AdoptarCAE},
      {"sin CAE", respuesta("A", "74000000000002", "1210", "20260309103000"), "", "20260309", A::AdoptarCAE},
      {"rechazado", respuesta("R", "", "1210.50", "20260309103000"), "", "20260309", A::PasarACAEA},
      {"inexistente", respuesta("", "", "", ""), "", "20260309", A::PasarACAEA},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    fila.CAE = QLatin1String(c.cae);
    fila.FCAE = QLatin1String(c.fCAE);
    EXPECT_STREQ(Nombre(AccionSegunRespuestaFE(fila, c.r)), Nombre(c.accion));
  }
}

namespace {

class RevisionFE : public EntornoRevisionFE {
protected:
  // The list of the fixture's point of sale as the window loads it: the ids in order.
  QStringList Lista() {
    QStringList ids;
    for (const TFilaRevisionFE& f : FilasLista()) ids << f.Id;
    return ids;
  }
  std::vector<TFilaRevisionFE> FilasLista() {
    TMemTable t;
    QString error;
    EXPECT_TRUE(CargarQueryDesdeFS(ConsultaRevisionFE(kPuntoVenta), t, &error)) << error.toStdString();
    return FilasRevisionFE(t);
  }
  static QVariantMap Esperado(qint64 numero, const QString& cae, const QString& vto, int pvCAEA, bool subir) {
    return {{QStringLiteral("idnumdoc"), numero}, {QStringLiteral("cae"), cae}, {QStringLiteral("caefchvto"), vto},
            {QStringLiteral("idpvcaea"), pvCAEA}, {QStringLiteral("subir"), subir ? 1 : 0}};
  }
  static std::string Texto(const QVariantMap& m) {
    QStringList l;
    for (auto i = m.begin(); i != m.end(); ++i) l << i.key() + QLatin1Char('=') + i.value().toString();
    return l.join(QStringLiteral(", ")).toStdString();
  }
};

}  // namespace

TEST_F(RevisionFE, LaListaDelPuntoDeVentaYSusRepetidas) {
  auto venta = [this](const char* tipo, qint64 numero, const char* cae, int pvCAEA = 0, bool borrada = false,
                      int pv = 0) {
    TVentaRevisionPrueba v;
    v.TipoDoc = QLatin1String(tipo);
    v.Numero = numero;
    v.CAE = QLatin1String(cae);
    v.PVCAEA = pvCAEA;
    v.Borrada = borrada;
    v.PV = pv;
    return VentaRevision(v);
  };
  const QString bien = venta("FCB", 10, "74000000000010");
  const QString sinCAE = venta("FCB", 11, "");
  const QString gemela1 = venta("FCB", 12, "74000000000012");
  const QString gemela2 = venta("FCB", 12, "74000000000112");
  // Under a CAEA a number of the CAEA point of sale is no twin of the other.
  const QString caea = venta("FCB", 13, "34000000000013", kPuntoVentaCAEA);
  const QString caeDe13 = venta("FCB", 13, "74000000000013");
  const QString psp = venta("PSP", 14, "");
  const QString borrada = venta("FCB", 15, "", 0, true);
  const QString corto = venta("FCB", 16, "123");
  const QString otroPV = venta("FCB", 17, "", 0, false, 4);
  // A deleted twin leaves its sibling alone.
  const QString conBorrada = venta("FCB", 18, "74000000000018");
  venta("FCB", 18, "74000000000118", 0, true);
  const QString nota = venta("NCB", 5, "");
  // A CAE never stored is missing on an e-invoice point of sale, and ordinary elsewhere.
  TVentaRevisionPrueba nula;
  nula.Numero = 9;
  const QString sinCAENulo = VentaRevision(nula);
  (void)bien, (void)caea, (void)caeDe13, (void)psp, (void)borrada, (void)otroPV, (void)conBorrada;

  // Kind 3: both selections, so a sale without CAE comes twice; by type, then number descending.
  auto claves = [this] {
    QStringList c;
    for (const TFilaRevisionFE& f : FilasLista()) c << f.TipoDoc + QLatin1Char('-') + QString::number(f.Numero);
    return c;
  };
  auto veces = [this](const QString& id) { return int(Lista().count(id)); };
  EXPECT_EQ(claves(), (QStringList{"FCB-16", "FCB-12", "FCB-12", "FCB-11", "FCB-11", "FCB-9", "NCB-5", "NCB-5"}));
  for (const auto& [id, n] : {std::pair{sinCAE, 2}, {gemela1, 1}, {gemela2, 1}, {corto, 1}, {sinCAENulo, 1}, {nota, 2}})
    EXPECT_EQ(veces(id), n) << id.toStdString();

  // On a point of sale of another kind only the first selection lists.
  Ejecutar(QStringLiteral("UPDATE Puntosventa SET itipo = 1 WHERE idpv = %1").arg(kPuntoVenta));
  EXPECT_EQ(claves(), (QStringList{"FCB-12", "FCB-12", "FCB-11", "NCB-5"}));

  // The row's columns, the customer's and the document's local date.
  const std::vector<TFilaRevisionFE> filas = FilasLista();
  ASSERT_FALSE(filas.empty());
  const TFilaRevisionFE& f = filas.back();
  EXPECT_EQ(f.Id, nota);
  EXPECT_EQ(f.FCAE, QStringLiteral("20260309"));
  EXPECT_EQ(f.FDocumento, FechaLocal(Ayer(), 10));
  EXPECT_EQ(f.PV, kPuntoVenta);
  EXPECT_DOUBLE_EQ(f.TotBruto, 1210.5);
  EXPECT_EQ(f.PVCAEA, 0);
  TMemTable t;
  ASSERT_TRUE(CargarQueryDesdeFS(ConsultaRevisionFE(kPuntoVenta), t));
  t.Last();
  EXPECT_EQ(t.FieldByName(QStringLiteral("sRazonSocial")).AsString(), QStringLiteral("COMERCIAL SUR SA"));
  EXPECT_EQ(t.FieldByName(QStringLiteral("sCodCliente")).AsString(), QStringLiteral("3"));
  EXPECT_EQ(t.FieldByName(QStringLiteral("sCUIT")).AsString(), QStringLiteral("30712345671"));
}

TEST_F(RevisionFE, AdoptaElCAEOPasaALaCAEADeSuQuincena) {
  const QDate ayer = Ayer();
  auto venta = [this](qint64 numero, const char* cae, const QString& fecha = {}, double total = 1210.5) {
    TVentaRevisionPrueba v;
    v.Numero = numero;
    v.CAE = QLatin1String(cae);
    v.Fecha = fecha;
    v.Total = total;
    return VentaRevision(v);
  };
  // No CAE, the authority approved that number with that amount: its CAE and due date.
  const QString adopta = venta(20, "");
  Autorizado(6, 20, QStringLiteral("75000000000020"), QStringLiteral("1210.50"), ayer);
  // A sale stored twice: the copy made today carries the CAE the authority gave yesterday.
  const QString original = venta(21, "75000000000021");
  const QString copia = venta(21, "75000000000021", FechaLocal(ayer.addDays(1), 9));
  Autorizado(6, 21, QStringLiteral("75000000000021"), QStringLiteral("1210.50"), ayer);
  // Unknown to the authority, refused by it, or approved for another amount: to the CAEA.
  const QString desconocida = venta(22, "123");
  const QString rechazada = venta(23, "");
  Autorizado(6, 23, QString(), QStringLiteral("1210.50"), ayer, QStringLiteral("R"));
  const QString otroImporte = venta(24, "", {}, 1212);
  Autorizado(6, 24, QStringLiteral("75000000000024"), QStringLiteral("1210.50"), ayer);
  // A fortnight long past: the authority issues no code for it any more.
  const QString vieja = venta(25, "", FechaLocal(QDate(2025, 1, 5), 10));
  // Twins late in the evening: the authority's day is the sale's local day, not UTC's.
  const QString tarde = venta(26, "75000000000026", FechaLocal(ayer, 23));
  const QString tardeOtra = venta(26, "75000000000099", FechaLocal(ayer, 23));
  Autorizado(6, 26, QStringLiteral("75000000000026"), QStringLiteral("1210.50"), ayer);

  const std::vector<TFilaRevisionFE> filas = FilasLista();
  std::vector<std::pair<int, int>> progreso;
  const TResultadoRevisionFE r = Revisar(filas, [&](int c, int t) { progreso.emplace_back(c, t); });
  ASSERT_TRUE(r.Conectado) << r.Error.toStdString();
  EXPECT_EQ(r.SinRespuesta, 0);
  ASSERT_EQ(progreso.size(), filas.size());
  for (size_t i = 0; i < progreso.size(); ++i) EXPECT_EQ(progreso[i], std::make_pair(int(i) + 1, int(filas.size())));
  // Every listing is reviewed: a sale without CAE is listed, and corrected, twice.
  EXPECT_EQ(r.Adoptados, 3);
  EXPECT_EQ(r.PasadosACAEA, 6);
  // Each move consults its fortnight; March's was requested once, when it had no code yet, and
  // the long-past one twice, refused both times.
  EXPECT_EQ(Peticiones("FECAEAConsultar"), 8);
  EXPECT_EQ(Peticiones("FECAEASolicitar"), 3);

  const QString caea = CAEAMarzo1();
  ASSERT_EQ(caea.size(), 14);
  const QVariantMap pasada = Esperado(0, caea, QStringLiteral("20260315"), kPuntoVentaCAEA, true);
  auto aCAEA = [&](qint64 numero) {
    QVariantMap m = pasada;
    m[QStringLiteral("idnumdoc")] = numero;
    return m;
  };
  const struct {
    const char* caso;
    QString id;
    QVariantMap esperado;
  } casos[] = {
      {"adopta", adopta, Esperado(20, QStringLiteral("75000000000020"), QStringLiteral("20260319"), 0, true)},
      {"original", original, Esperado(21, QStringLiteral("75000000000021"), QString(), 0, false)},
      {"copia de otro día", copia, aCAEA(21)},
      {"desconocida", desconocida, aCAEA(22)},
      {"rechazada", rechazada, aCAEA(23)},
      {"otro importe", otroImporte, aCAEA(24)},
      {"quincena vencida", vieja, Esperado(25, QString(), QString(), 0, false)},
      {"tarde, el mismo día local", tarde, Esperado(26, QStringLiteral("75000000000026"), QString(), 0, false)},
      {"tarde, otro CAE", tardeOtra, Esperado(26, QStringLiteral("75000000000026"), QStringLiteral("20260319"), 0, true)},
  };
  for (const auto& c : casos) EXPECT_EQ(Texto(DeVenta(c.id)), Texto(c.esperado)) << c.caso;
  // Reviewed again, the corrected sales are no longer listed.
  const QStringList despues = Lista();
  for (const QString& id : {adopta, original, copia, desconocida, rechazada, otroImporte})
    EXPECT_FALSE(despues.contains(id)) << id.toStdString();
  // The old one is still without CAE; the late twins now share the authority's CAE, and stay.
  for (const QString& id : {vieja, tarde, tardeOtra}) EXPECT_TRUE(despues.contains(id)) << id.toStdString();
}

TEST_F(RevisionFE, SinPuntoDeVentaCAEANadaPasaALaCAEA) {
  idPVCAEA = 0;
  TVentaRevisionPrueba v;
  v.Numero = 40;
  const QString adopta = VentaRevision(v);
  Autorizado(6, 40, QStringLiteral("75000000000040"), QStringLiteral("1210.5"), Ayer());
  v.Numero = 41;
  const QString desconocida = VentaRevision(v);
  const TResultadoRevisionFE r = Revisar(FilasLista());
  ASSERT_TRUE(r.Conectado);
  EXPECT_EQ(r.PasadosACAEA, 0);
  EXPECT_EQ(Texto(DeVenta(desconocida)), Texto(Esperado(41, QString(), QString(), 0, false)));
  EXPECT_EQ(DeVenta(adopta).value(QStringLiteral("cae")).toString(), QStringLiteral("75000000000040"));
  EXPECT_EQ(Peticiones("FECAEAConsultar") + Peticiones("FECAEASolicitar"), 0);
}

TEST_F(RevisionFE, UnaConsultaFallidaDejaSuFilaYSigue) {
  // Two sales listed once each (a CAE too short), both approved for their amount.
  TVentaRevisionPrueba v;
  v.CAE = QStringLiteral("12");
  v.Numero = 31;
  const QString primera = VentaRevision(v);
  v.Numero = 30;
  const QString segunda = VentaRevision(v);
  Autorizado(6, 31, QStringLiteral("75000000000031"), QStringLiteral("1210.5"), Ayer());
  Autorizado(6, 30, QStringLiteral("75000000000030"), QStringLiteral("1210.5"), Ayer());
  ASSERT_TRUE(IniciarSesionFE());
  afip->Afip().CerrarConexiones(1, QStringLiteral("FECompConsultar"));
  const TResultadoRevisionFE r = Revisar(FilasLista());
  ASSERT_TRUE(r.Conectado);
  EXPECT_EQ(r.SinRespuesta, 1);
  EXPECT_EQ(Texto(DeVenta(primera)), Texto(Esperado(31, QStringLiteral("12"), QString(), 0, false)));
  EXPECT_EQ(DeVenta(segunda).value(QStringLiteral("cae")).toString(), QStringLiteral("75000000000030"));
  EXPECT_EQ(Peticiones("FECompConsultar"), 2);
}

TEST_F(RevisionFE, SinInicioDeSesionNadaCambia) {
  TVentaRevisionPrueba v;
  v.Numero = 50;
  const QString id = VentaRevision(v);
  Autorizado(6, 50, QStringLiteral("75000000000050"), QStringLiteral("1210.5"), Ayer());
  const QVariantMap antes = DeVenta(id);

  // Another country: the login does nothing and answers false.
  sPais = QStringLiteral("Uruguay");
  TResultadoRevisionFE r = Revisar(FilasLista());
  EXPECT_FALSE(r.Conectado);
  EXPECT_EQ(r.Error, QString());
  // No certificate: the login raises, and its reason is kept.
  sPais = QStringLiteral("Argentina");
  Ejecutar(QStringLiteral("UPDATE Puntosventa SET safipcrt = NULL"));
  r = Revisar(FilasLista());
  EXPECT_FALSE(r.Conectado);
  EXPECT_EQ(r.Error, QStringLiteral("No están configurados la llave (.key) o el certificado (.crt) de AFIP."));

  EXPECT_EQ(Peticiones("FECompConsultar"), 0);
  EXPECT_EQ(Texto(DeVenta(id)), Texto(antes));
}

TEST_F(RevisionFE, LasCorreccionesGuardanLosValoresComoTexto) {
  TVentaRevisionPrueba v;
  const QString id = VentaRevision(v);
  const QString otra = VentaRevision(v);
  EXPECT_TRUE(AdoptarCAE(id, QStringLiteral("75'0 OR 1=1"), QStringLiteral("2026'03")));
  EXPECT_EQ(Texto(DeVenta(id)), Texto(Esperado(1, QStringLiteral("75'0 OR 1=1"), QStringLiteral("2026'03"), 0, true)));
  EXPECT_EQ(Texto(DeVenta(otra)), Texto(Esperado(1, QString(), QString(), 0, false)));
  // An id that quotes itself out selects nothing.
  EXPECT_TRUE(AdoptarCAE(QStringLiteral("x' OR '1'='1"), QStringLiteral("1"), QStringLiteral("1")));
  EXPECT_EQ(Texto(DeVenta(otra)), Texto(Esperado(1, QString(), QString(), 0, false)));
}
