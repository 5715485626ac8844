// The statements of the pending-invoicing window over a seeded database: which sales each kind
// lists on both shapes of Ventas, the one-day range, the search matched literally and only on
// the list's own columns, the ten rows without the permission, the counters and their labels,
// the marking of a sale as informed and the texts of the marking question.
#include "einvoice/upendientesfe.h"

#include "tests/support/pendientes_fe_prueba.h"
#include "tests/support/textos_gtest.h"

#include <set>

namespace {

// Runs the produced statements against the seeded database of the base fixture, so a test compares
// rows really returned and, except for one check of the marking statement, not SQL text. The tests
// seed sales, build a filter and then compare ids or counters.
class SentenciasPendientesFE : public EntornoPendientesFE {
protected:
  // The ids the list gives, in its order.
  QStringList Listadas(const TFiltroPendientesFE& f) {
    QStringList ids;
    // Only the id column is kept, and the row order survives, so an EXPECT_EQ on this list checks
    // the sorting as well as the selection.
    for (const QVariantMap& fila : Filas(SentenciaPendientesFE(f))) ids << fila.value(QStringLiteral("id")).toString();
    return ids;
  }
  // Sets just the kind and the shape; the rest stays at its defaults, which the tests rely on:
  // sales may be seen and no date range applies. ConCAEA has to agree with the columns Ventas
  // really has at that moment, which is why the tests that pass false drop the columns first.
  static TFiltroPendientesFE Filtro(TPendientesFE Tipo, bool ConCAEA) {
    TFiltroPendientesFE f;
    f.Tipo = Tipo;
    f.ConCAEA = ConCAEA;
    return f;
  }
  void Nombre(const QString& Codigo, const QString& RazonSocial) {
    // QuotedStr doubles the apostrophe of a name such as O'HARA. The two-argument arg() fills both
    // markers in one pass, so a '%' inside the name is not taken for another marker.
    Ejecutar(QStringLiteral("UPDATE Clientes SET srazonsocial=%1 WHERE scodcliente=%2").arg(QuotedStr(RazonSocial), QuotedStr(Codigo)));
  }
};

// Every kind of sale, on both shapes: what "CAEA por Informar" and "PSP por facturar" list.
TEST_F(SentenciasPendientesFE, CadaTipoEnAmbasFormasDeVentas) {
  // The order of the two passes matters: the second one strips the CAEA columns from the same
  // database, and the first one needs them.
  for (const bool conCAEA : {true, false}) {
    SCOPED_TRACE(conCAEA ? "con columnas CAEA" : "sin columnas CAEA");
    if (!conCAEA) {
      // Removes the sales of the first pass, or their ids would turn up in the lists of the
      // second.
      Ejecutar(QStringLiteral("DELETE FROM Ventas"));
      QuitarColumnasCAEA();
    }
    std::map<QString, QString> id;
    // Takes the sale by value, so setting the date here leaves the caller's copy free for reuse.
    // The hours go down as sales are inserted (9, 8, 7...), so a list in insertion order would
    // fail the comparison.
    auto venta = [&](const char* Nombre, TVentaPendientePrueba v, int Hora) {
      v.Fecha = FechaPendiente(Hora);
      id[QLatin1String(Nombre)] = Pendiente(v);
    };
    TVentaPendientePrueba psp;
    venta("psp", psp, 9);
    TVentaPendientePrueba ncp;
    ncp.TipoDoc = QStringLiteral("NCP");
    ncp.AplicStock = 1;
    venta("ncp", ncp, 8);
    TVentaPendientePrueba anulada;
    anulada.Anulada = true;
    venta("anulada", anulada, 7);
    TVentaPendientePrueba borrada;
    borrada.Borrada = true;
    venta("borrada", borrada, 6);
    TVentaPendientePrueba minima;
    // One unit at 0.2 gives a total too small to be listed, so this sale is in none of the
    // expected lists.
    minima.Items = {{QStringLiteral("100"), 1, 0.2, 21}};
    venta("minima", minima, 5);
    TVentaPendientePrueba cae;
    // This sale already has its CAE, so neither kind has anything left to do with it.
    cae.TipoDoc = QStringLiteral("FCB");
    cae.CAE = QStringLiteral("76123456789012");
    cae.CAEFchVto = QStringLiteral("20260320");
    venta("cae", cae, 4);
    if (conCAEA) {
      TVentaPendientePrueba caea;
      caea.TipoDoc = QStringLiteral("FCB");
      caea.PVCAEA = kPuntoVentaCAEA;
      caea.CAE = QStringLiteral("31234567890123");
      caea.CAEFchVto = QStringLiteral("20260315");
      venta("caea", caea, 3);
      // The same sale but for the informed date: as only the other one is expected, its absence
      // shows that this date alone takes a sale off the list.
      caea.Informado = QStringLiteral("2026-03-10T14:00:00.000Z");
      venta("informada", caea, 2);
    }
    auto ids = [&](std::initializer_list<const char*> Nombres) {
      QStringList r;
      // A name that was never seeded yields an empty id, which makes the comparison fail instead
      // of passing unnoticed.
      for (const char* n : Nombres) r << id[QLatin1String(n)];
      return r;
    };
    // By document date, oldest first.
    EXPECT_EQ(Listadas(Filtro(TPendientesFE::CAEAPorInformar, conCAEA)), conCAEA ? ids({"caea"}) : QStringList());
    // With the CAEA columns an "NCP" is not listed: only "PSP" and pending CAEA sales pass the last condition.
    EXPECT_EQ(Listadas(Filtro(TPendientesFE::PSPPorFacturar, conCAEA)),
              conCAEA ? ids({"anulada", "psp"}) : ids({"anulada", "ncp", "psp"}));
  }
}

// A list row: the signed amounts, the point of sale of a CAEA sale, the deleted customer and the
// printed CAE text.
TEST_F(SentenciasPendientesFE, ColumnasDeUnaFila) {
  TVentaPendientePrueba nc;
  nc.TipoDoc = QStringLiteral("FCB");
  nc.PVCAEA = kPuntoVentaCAEA;
  nc.Numero = 42;
  nc.CAE = QStringLiteral("31234567890123");
  nc.CAEFchVto = QStringLiteral("20260315");
  nc.CodigoCliente = QStringLiteral("2");
  const QString id = Pendiente(nc);
  // The customer goes after the sale is stored, so the row has to survive a customer that cannot
  // be found and show the fixed name and number instead.
  Ejecutar(QStringLiteral("DELETE FROM Clientes WHERE scodcliente='2'"));
  const QList<QVariantMap> filas = Filas(SentenciaPendientesFE(Filtro(TPendientesFE::CAEAPorInformar, true)));
  ASSERT_EQ(filas.size(), 1);
  const QVariantMap& f = filas[0];
  EXPECT_EQ(f.value(QStringLiteral("id")).toString(), id);
  EXPECT_EQ(f.value(QStringLiteral("idpv")).toInt(), kPuntoVentaCAEA);
  // The point of sale is padded to four digits and the number to eight: 7 and 42 give
  // 0007-00000042.
  EXPECT_EQ(f.value(QStringLiteral("comprobante")).toString(), QStringLiteral("0007-00000042"));
  EXPECT_EQ(f.value(QStringLiteral("srazonsocial")).toString(), QStringLiteral("--CLIENTE ELIMINADO--"));
  EXPECT_EQ(f.value(QStringLiteral("scuit")).toString(), QStringLiteral("99999999"));
  // The text is "06", the point of sale in four digits (0007), the 14 digits of the CAE and then
  // its due date, with no separators.
  EXPECT_EQ(f.value(QStringLiteral("impresioncae")).toString(), QStringLiteral("06000731234567890123") + QStringLiteral("20260315"));
  EXPECT_DOUBLE_EQ(f.value(QStringLiteral("rtotbruto")).toDouble(), 35);
  EXPECT_EQ(f.value(QStringLiteral("fdocumento")).toString(), QStringLiteral("10/03/2026 10:00:00"));
  EXPECT_EQ(f.value(QStringLiteral("fcaea")).toString(), QStringLiteral("20260310100000"));
}

// "PSP por facturar" over one day: from its first instant to 0.999999 day later, local time.
TEST_F(SentenciasPendientesFE, UnDiaDeFecha) {
  // Sales keep their date as UTC text, so the local moment is converted before it is stored; the
  // day's limits must be compared in that same form.
  auto en = [this](const QDateTime& Local) {
    TVentaPendientePrueba v;
    v.Fecha = FechaAISOUTC(TFechaHora::DesdeQDateTime(Local));
    return Pendiente(v);
  };
  const QDate hoy = Ahora().date();
  en(QDateTime(hoy.addDays(-1), QTime(23, 59, 59, 900)));
  const QString primera = en(QDateTime(hoy, QTime(0, 0)));
  // 0.999999 of a day is 86399.9136 seconds, so the range ends at about 23:59:59.914. A sale at
  // .900 is still inside, and the one half a second after midnight is outside.
  const QString ultima = en(QDateTime(hoy, QTime(23, 59, 59, 900)));
  en(QDateTime(hoy.addDays(1), QTime(0, 0, 0, 500)));
  TFiltroPendientesFE f = Filtro(TPendientesFE::PSPPorFacturar, true);
  f.FiltroDeFecha = true;
  f.Desde = f.Hasta = hoy;
  EXPECT_EQ(Listadas(f), (QStringList{primera, ultima}));
  // The range applies to "PSP por facturar" only.
  f.FiltroDeFecha = false;
  // With the range off, the sales of the day before and the day after come back too.
  EXPECT_EQ(Listadas(f).size(), 4);
}

// The search text is one SQL text: an apostrophe, '%' and '_' match themselves; a column that is
// not the list's searches the customer's name.
TEST_F(SentenciasPendientesFE, BusquedaLiteralYSoloEnColumnasDeLaLista) {
  // The two names differ where a wildcard would hide it: taken as a pattern, "100%_" would also
  // match "100XYA", so a literal search is the only way to get the first customer alone.
  Nombre(QStringLiteral("2"), QStringLiteral("O'HARA 100%_A"));
  Nombre(QStringLiteral("3"), QStringLiteral("OHARA 100XYA"));
  TVentaPendientePrueba v;
  v.CodigoCliente = QStringLiteral("2");
  v.Fecha = FechaPendiente(9);
  const QString ohara = Pendiente(v);
  v.CodigoCliente = QStringLiteral("3");
  v.Fecha = FechaPendiente(10);
  const QString otra = Pendiente(v);
  // Each row is a search text, the column asked for and the ids expected in date order. The
  // lower-case "srazonsocial" shows that column names ignore case. In the last row the column is
  // not one of the list's, so the name is searched and only "OHARA 100XYA" contains the text; had
  // the column gone into the statement as it came, both sales would be listed.
  const struct {
    const char* texto;
    const char* columna;
    QStringList esperadas;
  } casos[] = {
      {"'", "sRazonSocial", {ohara}},
      {"100%_", "sRazonSocial", {ohara}},
      {"0%", "sRazonSocial", {ohara}},
      {"_", "sRazonSocial", {ohara}},
      {"OHARA", "sRazonSocial", {otra}},
      {"HARA", "srazonsocial", {ohara, otra}},
      {"0003-", "Comprobante", {ohara, otra}},
      {"00000002", "Comprobante", {otra}},
      {"' OR 1=1 --", "sRazonSocial", {}},
      {"HARA 100X", "1) OR (1=1", {otra}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.texto) + " en " + c.columna);
    TFiltroPendientesFE f = Filtro(TPendientesFE::PSPPorFacturar, true);
    f.Busqueda = QString::fromUtf8(c.texto);
    f.ColumnaBusqueda = QString::fromUtf8(c.columna);
    EXPECT_EQ(Listadas(f), c.esperadas);
  }
  // A column is accepted by its bare name in any case; fCAEA is refused for the shape that lacks
  // it, and so is a name with a table prefix.
  EXPECT_TRUE(EsColumnaBusquedaPendientesFE(QStringLiteral("comprobante"), true));
  EXPECT_FALSE(EsColumnaBusquedaPendientesFE(QStringLiteral("fCAEA"), false));
  EXPECT_FALSE(EsColumnaBusquedaPendientesFE(QStringLiteral("C.sRazonSocial"), true));
}

// Without "actVerVentas": the first 10 sales by date, whatever their kind, no condition applied.
TEST_F(SentenciasPendientesFE, SinPermisoDiezVentasSinFiltro) {
  QStringList ids;
  // Twelve sales one hour apart, mixing kinds, points of sale 3 and 4 and one voided sale, so that
  // any condition still applied would leave a gap among the first ten.
  for (int i = 0; i < 12; ++i) {
    TVentaPendientePrueba v;
    v.TipoDoc = i % 3 == 0 ? QStringLiteral("FCB") : QStringLiteral("PSP");
    v.PV = i % 2 ? 3 : 4;
    v.Anulada = i == 1;
    v.Fecha = FechaPendiente(i, -1);
    ids << Pendiente(v);
  }
  // With the permission this filter finds nothing, since none of the sales has a CAEA. The same
  // filter without it must return hours 0 to 9, including the even ones from point of sale 4, and
  // leave out 10 and 11.
  TFiltroPendientesFE f = Filtro(TPendientesFE::CAEAPorInformar, true);
  f.SoloEstePV = true;
  f.IdPV = 3;
  EXPECT_TRUE(Listadas(f).isEmpty());
  f.VerVentas = false;
  EXPECT_EQ(Listadas(f), ids.mid(0, 10));
}

// The counters share the sales out: CAE, informed CAEA and uninformed CAEA, over every point of
// sale, without voided, deleted or tiny sales; -1 % when there are none.
TEST_F(SentenciasPendientesFE, ContadoresYEtiquetas) {
  for (const bool conCAEA : {true, false}) {
    SCOPED_TRACE(conCAEA ? "con columnas CAEA" : "sin columnas CAEA");
    if (!conCAEA) {
      Ejecutar(QStringLiteral("DELETE FROM Ventas"));
      QuitarColumnasCAEA();
    }
    TContadoresPendientesFE c;
    // With no sales the read still succeeds; the total of 0 is what turns each percentage into -1
    // instead of a division by zero.
    ASSERT_TRUE(LeerContadoresPendientesFE(Filtro(TPendientesFE::CAEAPorInformar, conCAEA), c));
    EXPECT_EQ(c.CantidadTotal, 0);
    TEtiquetasPendientesFE e = EtiquetasPendientesFE(c);
    EXPECT_EQ(e.PorcentajeCAE, QStringLiteral("Porcentaje CAE: -1% (0)"));
    EXPECT_EQ(e.PorcentajeCAEA, QStringLiteral("Porcentaje CAEA informado: -1% (0)"));
    EXPECT_EQ(e.PorcentajeCAEASinInformar, QStringLiteral("Porcentaje CAEA sin informar: -1% (0)"));
    EXPECT_EQ(e.TotalVentas, QStringLiteral("N° Ventas: 0"));

    ConCAE();
    ConCAE();
    TVentaPendientePrueba otroPV;
    otroPV.TipoDoc = QStringLiteral("FCB");
    otroPV.PV = 9;
    otroPV.CAE = QStringLiteral("76123456789013");
    otroPV.CAEFchVto = QStringLiteral("20260320");
    Pendiente(otroPV);
    // A copy of a sale that does count, spoiled in one way at a time and restored before the next,
    // so each reason for exclusion is tested by itself.
    TVentaPendientePrueba fuera = otroPV;
    fuera.Anulada = true;
    Pendiente(fuera);
    fuera.Anulada = false;
    fuera.Borrada = true;
    Pendiente(fuera);
    fuera.Borrada = false;
    fuera.Items = {{QStringLiteral("100"), 1, 0.3, 21}};
    Pendiente(fuera);
    Pendiente(TVentaPendientePrueba{});  // a PSP has no CAE
    if (conCAEA) {
      CAEAPendiente(QStringLiteral("31234567890123"), FechaPendiente(9));
      TVentaPendientePrueba informada;
      informada.TipoDoc = QStringLiteral("FCB");
      informada.PVCAEA = kPuntoVentaCAEA;
      informada.CAE = QStringLiteral("31234567890123");
      informada.CAEFchVto = QStringLiteral("20260315");
      informada.Informado = QStringLiteral("2026-03-10T14:00:00.000Z");
      for (int i = 0; i < 4; ++i) Pendiente(informada);
    }
    ASSERT_TRUE(LeerContadoresPendientesFE(Filtro(TPendientesFE::CAEAPorInformar, conCAEA), c));
    e = EtiquetasPendientesFE(c);
    if (conCAEA) {
      // The total is 3 + 4 + 1 = 8. Each share is rounded by itself with halves going up: 37.5
      // gives 38, 12.5 gives 13, and so the three labels add up to 101.
      EXPECT_EQ(e.PorcentajeCAE, QStringLiteral("Porcentaje CAE: 38% (3)"));
      EXPECT_EQ(e.PorcentajeCAEA, QStringLiteral("Porcentaje CAEA informado: 50% (4)"));
      EXPECT_EQ(e.PorcentajeCAEASinInformar, QStringLiteral("Porcentaje CAEA sin informar: 13% (1)"));
      EXPECT_EQ(e.TotalVentas, QStringLiteral("N° Ventas: 8"));
    } else {
      EXPECT_EQ(e.PorcentajeCAE, QStringLiteral("Porcentaje CAE: 100% (3)"));
      EXPECT_EQ(e.PorcentajeCAEA, QStringLiteral("Porcentaje CAEA informado: 0% (0)"));
      EXPECT_EQ(e.TotalVentas, QStringLiteral("N° Ventas: 3"));
    }
  }
  // 2 of 3 is 66.67, rounded to 67.
  EXPECT_EQ(PorcentajePendientesFE(2, 3), 67);
  EXPECT_EQ(PorcentajePendientesFE(0, 0), -1);
}

// The counters keep to the list's date range when "PSP por facturar" applies one.
TEST_F(SentenciasPendientesFE, ContadoresEnElRangoDeFechas) {
  ConCAE(FechaPendiente(10));
  ConCAE(FechaPendiente(10, -2));
  TFiltroPendientesFE f = Filtro(TPendientesFE::PSPPorFacturar, true);
  f.FiltroDeFecha = true;
  f.Desde = f.Hasta = Ahora().date();
  TContadoresPendientesFE c;
  ASSERT_TRUE(LeerContadoresPendientesFE(f, c));
  EXPECT_EQ(c.CantidadCAE, 1);
  // The dates stay set and just the kind changes, so the range must be ignored now. The count goes
  // from 1 to 2, not 3, which also shows that a read replaces the counters instead of adding to
  // them.
  f.Tipo = TPendientesFE::CAEAPorInformar;
  ASSERT_TRUE(LeerContadoresPendientesFE(f, c));
  EXPECT_EQ(c.CantidadCAE, 2);
}

// The marking writes the fixed date and clears the sync stamp of that one sale; a missing sale
// fails and changes nothing.
TEST_F(SentenciasPendientesFE, MarcarInformado) {
  const QString id = CAEAPendiente(QStringLiteral("31234567890123"), FechaPendiente(9));
  // Both sales share the CAEA number, so marking by that number instead of by id would touch this
  // one too.
  const QString otra = CAEAPendiente(QStringLiteral("31234567890123"), FechaPendiente(10));
  // Both sales get a stamp first; otherwise a cleared one could not be told from one that never
  // had it.
  Ejecutar(QStringLiteral("UPDATE Ventas SET updatedon='2026-03-10T13:00:00.000Z'"));
  QString error;
  ASSERT_TRUE(MarcarCAEAInformado(id, QLatin1String(kFechaInformadoManual), error)) << error.toStdString();
  EXPECT_EQ(DeVenta(id, QStringLiteral("fcaeainformado")).toString(), QStringLiteral("2000-01-01T03:00:00.000Z"));
  EXPECT_TRUE(DeVenta(id, QStringLiteral("updatedon")).isNull());
  EXPECT_TRUE(DeVenta(otra, QStringLiteral("fcaeainformado")).isNull());
  EXPECT_FALSE(DeVenta(otra, QStringLiteral("updatedon")).isNull());
  // The id is compared as one quoted text, so it matches no sale and the call returns false. If
  // its apostrophes ended the literal, the condition would hold for each row and mark the other
  // sale as well.
  EXPECT_FALSE(MarcarCAEAInformado(QStringLiteral("x' OR '1'='1"), QLatin1String(kFechaInformadoManual), error));
  EXPECT_TRUE(DeVenta(otra, QStringLiteral("fcaeainformado")).isNull());
  EXPECT_EQ(SentenciaMarcarCAEAInformado(QStringLiteral("a'b"), QStringLiteral("2000-01-01T03:00:00.000Z")),
            QStringLiteral("UPDATE Ventas SET UpdatedOn=null, fCAEAInformado='2000-01-01T03:00:00.000Z' where id='a''b'"));
}

// The question normally appends itself to the error received. When the error says that the voucher
// date must be greater or equal, a longer explanation with the voucher's data replaces it. The row
// style is red for what is still pending and struck out for what is voided, each decided without
// the other.
TEST_F(SentenciasPendientesFE, PreguntaDeMarcarYEstiloDeFila) {
  EXPECT_EQ(PreguntaMarcarInformado(QStringLiteral("Error al informar CAEA X"), QStringLiteral("FCB"), QStringLiteral("7"),
                                    QStringLiteral("12"), 35),
            QStringLiteral("Error al informar CAEA X ¿Usted desea marcarlo como informado a la AFIP?"));
  // The explanation is recognised by the text of the error, and the amount is written with two
  // decimals and no thousands separator: 1234.5 gives $1234.50.
  const QString fecha = PreguntaMarcarInformado(
      QStringLiteral("Error al informar CAEA La fecha del comprobante (CbteFch) debe ser mayor o igual"), QStringLiteral("FCB"),
      QStringLiteral("7"), QStringLiteral("12"), 1234.5);
  EXPECT_TRUE(fecha.startsWith(QStringLiteral("El comprobante FCB - 7 - 12 por un importe de $1234.50 NO SE PUEDE INFORMAR "
                                               "a la AFIP debido a que hay un documento más nuevo informado.\r\nEs necesario")))
      << fecha.toStdString();
  EXPECT_TRUE(fecha.endsWith(QStringLiteral("caso contrario comuníquese con nosotros.\r\n¿Usted desea marcarlo como informado a la AFIP?")));

  const struct {
    const char* tipo;
    // Variants, so that a null can be told from a 0 when given; for an FCB both mean that there is
    // no CAEA point of sale, and the row is not red.
    QVariant pvCAEA, informado;
    const char* anulado;
    // PSP and NCP are red whatever the point of sale; an FCB is red only with a CAEA point of sale
    // and no informed date. Striking out follows the "T" of the voided mark alone, so the NCP case
    // shows both at once.
    bool rojo, tachado;
  } casos[] = {{"PSP", 0, {}, "F", true, false},         {"NCP", {}, {}, "T", true, true},
               {"FCB", 7, {}, "F", true, false},         {"FCB", 7, QStringLiteral("2026-03-10"), "F", false, false},
               {"FCB", 0, {}, "T", false, true},         {"FCB", {}, {}, "F", false, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    const TEstiloPendienteFE e = EstiloPendienteFE(QLatin1String(c.tipo), c.pvCAEA, c.informado, QLatin1String(c.anulado));
    EXPECT_EQ(e.Rojo, c.rojo);
    EXPECT_EQ(e.Tachado, c.tachado);
  }
}

}  // namespace
