// The amounts of an e-invoicing document from a sale's rows, the receiver's VAT condition and the
// amount text: what every document sends must pass the authority's sum rules.
#include "einvoice/ucae.h"

#include "settings/udatosempresa.h"
#include "tests/support/renglones_fe_prueba.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

// Puts both lists into one so that a single comparison checks content and order. The sign is
// needed because the two kinds share numbers: 4 is the 10.5 % rate among the Iva entries and also
// the first tribute in the table below, so {5, -4} cannot be mistaken for two rates.
QList<int> Ids(const TImportesFE& m) {
  QList<int> ids;
  for (const TAlicuotaIVAFE& a : m.Alicuotas) ids << a.Id;
  for (const TTributoFE& t : m.DetalleTributos) ids << -t.Id;  // tributes as negative ids, after the rates
  return ids;
}

// The authority's sum rules, to the cent.
void ComprobarSumas(const TImportesFE& m) {
  // Compares whole cents, since sums of doubles can differ in their last bits. It rounds instead
  // of truncating because v * 100 may land just under the integer.
  auto c = [](double v) { return std::llround(v * 100); };
  EXPECT_EQ(c(m.Total), c(m.NoGravado) + c(m.Neto) + c(m.Exento) + c(m.Tributos) + c(m.IVA));
  long long bases = 0, ivas = 0, tributos = 0;
  for (const TAlicuotaIVAFE& a : m.Alicuotas) {
    bases += c(a.BaseImp);
    ivas += c(a.Importe);
  }
  for (const TTributoFE& t : m.DetalleTributos) tributos += c(t.Importe);
  // A class C document carries its whole total in Neto and has no rate entries, so the sum of the
  // bases would be 0 against, say, 16510 cents. The total and tribute rules still hold for it.
  if (!m.ClaseC) {
    EXPECT_EQ(bases, c(m.Neto));
    EXPECT_EQ(ivas, c(m.IVA));
  }
  EXPECT_EQ(tributos, c(m.Tributos));
}

}  // namespace

TEST(UcaeImportes, CondicionIVADelReceptor) {
  const struct {
    const char* condicion;
    int id;
  } casos[] = {{"Consumidor Final", 5},
               {"consumidor final", 5},
               {"Responsable Inscripto", 1},
               {"RESPONSABLE INSCRIPTO", 1},
               {"Monotributista", 6},
               {"Exento", 4},
               {"Juridico", 1},
               {"", 5},
               {"Natural", 5},
               {"No Categorizado", 5}};
  // The match ignores case, and a text it does not know, the empty one included, falls back to 5
  // instead of failing.
  for (const auto& c : casos) EXPECT_EQ(CondicionIVAReceptorId(QString::fromUtf8(c.condicion)), c.id) << c.condicion;
}

TEST(UcaeImportes, ImporteConPuntoYDosDecimales) {
  const struct {
    double valor;
    const char* texto;
  } casos[] = {{1234567.89, "1234567.89"}, {0, "0.00"},         {3000, "3000.00"},
               {-12.5, "-12.50"},          {0.1 + 0.2, "0.30"}, {99999999, "99999999.00"}};
  // The text has a point, exactly two decimals and no thousands separator at any size tested. 0.1
  // + 0.2 is not exactly 0.3 as a double, so that row shows the rounding.
  for (const auto& c : casos) EXPECT_EQ(FormatearImporteFE(c.valor), QLatin1String(c.texto)) << c.texto;
}

TEST(UcaeImportes, DocumentosYSusSumas) {
  struct TCaso {
    const char* nombre;
    const char* tipo;
    std::vector<TRenglonFE> renglones;
    // Belongs to the document and not to a row, so it is passed apart. It counts from 3000 upwards
    // and only on the A types tested here; otherwise it is dropped without an error.
    double percepcionRG5329;
    double total, neto, exento, tributos, iva;
    QList<int> ids;  // the Iva ids in order, then the tributes' ids as negatives
  };
  // Some rows worked out. Cents: 10.005 rounds to 10.01 twice, net 20.02, VAT 2.10 + 1.05 = 3.15.
  // Tiny net: 0.05 at 21 % gives 0.01 of VAT, and the 0.06 goes whole as net under id 3. Tributes:
  // 10 + 3000 + 3 + 4 = 3017, plus 121 makes 3138. The six rates come out by descending id,
  // whatever the order of the rows.
  const TCaso casos[] = {
      {"B a 21 y 10,5", "FCB", {{21, 100}, {10.5, 50}}, 0, 176.25, 150, 0, 0, 26.25, {5, 4}},
      {"descuentos y promociones",
       "FCB",
       {TRenglonFE{21, 100}.Descuento(10).Promocion(5)},
       0,
       102.85,
       85,
       0,
       0,
       17.85,
       {5}},
      {"las seis alícuotas en su orden",
       "FCA",
       {{0, 10}, {10.5, 10}, {21, 10}, {27, 10}, {5, 10}, {2.5, 10}},
       0,
       66.6,
       60,
       0,
       0,
       6.6,
       {9, 8, 6, 5, 4, 3}},
      {"exento solo como ImpOpEx", "FCB", {TRenglonFE{0, 30}.ComoExento(), {21, 100}}, 0, 151, 100, 30, 0, 21, {5}},
      {"0 % no exento es neto", "FCB", {{0, 40}}, 0, 40, 40, 0, 0, 0, {3}},
      {"solo exento", "FCB", {TRenglonFE{0, 30}.ComoExento()}, 0, 30, 0, 30, 0, 0, {}},
      {"percepción RG 5329 de 2999,99 no va", "FCA", {{21, 100000}}, 2999.99, 121000, 100000, 0, 0, 21000, {5}},
      {"percepción RG 5329 de 3000 va", "FCA", {{21, 100000}}, 3000, 124000, 100000, 0, 3000, 21000, {5, -9}},
      {"RG 5329 en una nota de crédito A", "NCA", {{21, 100000}}, 3500, 124500, 100000, 0, 3500, 21000, {5, -9}},
      {"RG 5329 nunca en una B", "FCB", {{21, 100000}}, 3000, 121000, 100000, 0, 0, 21000, {5}},
      {"tributos en su orden",
       "FCA",
       {TRenglonFE{21, 100}.Interno(5, 2).ConIIBB(3).Percepcion(4)},
       3000,
       3138,
       100,
       0,
       3017,
       21,
       {5, -4, -9, -2, -13}},
      {"centavos: cada parte redondeada y sumada",
       "FCB",
       {{21, 10.005}, {10.5, 10.005}},
       0,
       23.17,
       20.02,
       0,
       0,
       3.15,
       {5, 4}},
      {"un neto de centavos va al 0 %", "FCB", {{21, 0.05}}, 0, 0.06, 0.06, 0, 0, 0, {3}},
      {"C: el total es el neto",
       "FCC",
       {{21, 100}, TRenglonFE{0, 30}.ComoExento(), TRenglonFE{21, 10}.ConIIBB(2)},
       0,
       165.1,
       165.1,
       0,
       0,
       0,
       {}},
      {"C no mira la alícuota", "NCC", {{12, 100}}, 0, 112, 112, 0, 0, 0, {}},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TRenglonesFE renglones;
    for (const TRenglonFE& r : c.renglones) renglones.Agregar(r);
    // Gives the cursor a known row, so that the RecNo check after the call means something.
    renglones.MoverA(0);
    const TImportesFE m =
        CalcularImportesFE(QLatin1String(c.tipo), renglones, Currency::DesdeDouble(c.percepcionRG5329));
    EXPECT_EQ(renglones.RecNo(), 0);  // the caller's row stays
    EXPECT_DOUBLE_EQ(m.Total, c.total);
    EXPECT_DOUBLE_EQ(m.Neto, c.neto);
    EXPECT_DOUBLE_EQ(m.Exento, c.exento);
    EXPECT_DOUBLE_EQ(m.Tributos, c.tributos);
    EXPECT_DOUBLE_EQ(m.IVA, c.iva);
    EXPECT_DOUBLE_EQ(m.NoGravado, 0);
    EXPECT_EQ(Ids(m), c.ids);
    ComprobarSumas(m);
  }
}

TEST(UcaeImportes, TributosConSuBaseYAlicuota) {
  TRenglonesFE renglones;
  // The internal tax of 5 and 2 comes out as 10. With the net of 100, the 3 of IIBB, the 4 of
  // perception and the 3000 passed apart, that makes the base of 3117.
  renglones.Agregar(TRenglonFE{21, 100}.Interno(5, 2).ConIIBB(3).Percepcion(4));
  const TImportesFE m = CalcularImportesFE(QStringLiteral("FCA"), renglones, Currency(3000));
  // Must stop the test on a mismatch, because the loop below indexes four entries.
  ASSERT_EQ(m.DetalleTributos.size(), 4u);
  const QStringList descripciones = {QStringLiteral("Impuestos Internos"), QStringLiteral("RG5329/23"),
                                     QStringLiteral("IIBB Prov Salta"), QStringLiteral("Percepcion IVA")};
  const double importes[] = {10, 3000, 3, 4};
  for (int i = 0; i < 4; ++i) {
    const TTributoFE& t = m.DetalleTributos[size_t(i)];
    EXPECT_EQ(t.Desc, descripciones[i]);
    EXPECT_DOUBLE_EQ(t.BaseImp, 3117);  // internal + net + RG 5329 + IIBB + perceptions
    EXPECT_DOUBLE_EQ(t.Importe, importes[i]);
    // Alic is the tribute's share of the common base in percent, not a legal rate: 3000 / 3117 *
    // 100 is about 96.25. The division is not exact, hence the tolerance.
    EXPECT_NEAR(t.Alic, importes[i] / 3117 * 100, 1e-9);
  }
  EXPECT_DOUBLE_EQ(m.BaseTributos, 3117);
}

TEST(UcaeImportes, UnaAlicuotaQueLaAutoridadNoConoceSeRechaza) {
  for (const char* tipo : {"FCA", "FCB", "NCB", "FCM"}) {
    TRenglonesFE renglones;
    // The valid row goes first, so the check has to reach past it. The same 12 % is accepted in a
    // class C document, as the NCC case above shows.
    renglones.Agregar(21, 100).Agregar(12, 50);
    try {
      (void)CalcularImportesFE(QLatin1String(tipo), renglones, Currency());
      ADD_FAILURE() << tipo << " aceptó una alícuota de 12 %";
    } catch (const EErrorFEOthers& e) {
      EXPECT_EQ(e.Mensaje(), QStringLiteral("La alícuota de IVA 12 % no es válida para la Factura Electrónica."))
          << tipo;
    }
  }
  // A rate of 21 that a float kept as 20.99999999 is still 21.
  TRenglonesFE casi;
  casi.Agregar(20.999999999, 100);
  EXPECT_EQ(Ids(CalcularImportesFE(QStringLiteral("FCB"), casi, Currency())), (QList<int>{5}));
}

TEST(UcaeImportes, ElMontoMaximoNoSeAlcanza) {
  // The maximum is a global that other tests also use, so its value is kept here and put back at
  // the end.
  const double guardado = rMontoMaximoTicket;
  rMontoMaximoTicket = 1000;
  EXPECT_NO_THROW(ComprobarMontoMaximoFE(999.99));
  // The limit itself is already too much: 999.99 passes and 1000 does not.
  EXPECT_THROW(ComprobarMontoMaximoFE(1000), EErrorMontoExcedido);
  try {
    ComprobarMontoMaximoFE(1500);
  } catch (const EErrorMontoExcedido& e) {
    EXPECT_EQ(e.Mensaje(), QStringLiteral("El total de la factura electronica, supera el monto maximo configurado."));
  }
  // A company with no maximum configured keeps 0: nothing is refused.
  rMontoMaximoTicket = 0;
  EXPECT_NO_THROW(ComprobarMontoMaximoFE(1500));
  rMontoMaximoTicket = guardado;
}
