// The Epson client's return-code table and its number format.
#include "fiscal/impresorafiscaltm900.h"
#include "platform/excepcion.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QSet>
#include <cmath>

namespace {

// Checks the return-code table in three passes: the codes and their order against a full list, the
// codes that have a wording of their own, and then the rest, which must carry the generic text.
// Adding, removing or moving a table entry means changing the list here too.
TEST(EpsonCodigos, LosCodigosEnElOrdenDeLaImpresoraConSusTextos) {
  // One string split at single spaces, so each literal piece but the last must end in a space;
  // without it two codes would join into one entry.
  const QStringList esperados =
      QStringLiteral(
          "0000 0001 0002 0003 0101 0102 0103 0104 0105 0106 0107 0108 0109 010C 0201 0202 0203 0204 0205 0206 "
          "0207 0208 0209 020A 020B 020C 020D 020E 020F 0210 0211 0212 0213 0214 0215 0216 0219 0250 0251 0301 "
          "0302 0303 0304 0305 0306 0307 0308 0309 030A 030B 030C 030D 0401 0402 0404 0405 0430 0436 0437 0438 "
          "0439 0440 043A 043B 043C 043D 043E 043F 0441 0442 0450 0451 0452 0453 0454 0455 0456 0501 0502 0503 "
          "0505 0506 0507 0508 0509 050A 050B 0513 0514 0515 0516 0518 0519 0520 0521 0522 0524 0525 0526 0527 "
          "0550 0555 0556 0601 0604 0801 0802 0803 0804 0807 0808 0809 080A 080B 080C 0810 0811 0812 0813 0814 "
          "0815 0816 0817 0818 0819 0901 0902 0903 0904 0905 0906 0907 0908 0909 090A 090B 090F 0910 091E 0A01 "
          "0A02 0A03 0A04 0A05 0A06 0A07 0A0A 0A0B 0A0C 0A0F 0A10 0A31 0A32 0A33 0A34 0B01 0B02 0B03 0B04 0B05 "
          "0B06 0B07 0B08 0B09 0B0A 0B0B 0B0C 0B0D 0B0E 0B11 0B12 0B13 0B14 0B15 0B16 0B17 0B18 0B19 0B1A 0B1B "
          "0B1C 0B1D 0E02 1003 1004 1005 1006 1007 1008 1014 1015 2005 2006 2007 2008 2009 7001 7002 7003 7004 "
          "7005 7006 FFFF")
          .split(QLatin1Char(' '));
  // Guards the list itself: a slip in editing it stops the test here, before the comparison with
  // the table.
  ASSERT_EQ(esperados.size(), 203);
  QStringList codigos;
  for (const TCodigoRetornoTM900& c : CodigosRetorno()) codigos.append(c.Codigo);
  EXPECT_EQ(codigos, esperados);

  const QList<QPair<QString, QString>> propios = {
      {"0000", "Resultado exitoso"},
      {"0001", "Error interno"},
      {"0101", "Comando inválido para el estado actual"},
      {"0102", "Comando inválido para el documento actual"},
      {"0202", "Comando inválido"},
      {"0203", "Campos en exceso"},
      {"0204", "Campos en defecto"},
      {"0210", "Largo del campo inválido"},
      {"0211", "Extensión del comando inválida"},
      {"0302", "Impresora fuera de línea"},
      {"0304", "Problemas de papel, no se encuentra en condiciones para realizar la acción requerida, verificar si "
               "hay papel en rollo, slip o validación al mismo tiempo"},
      {"0305", "Poco papel disponible"},
      {"0506", "CUIT inválido"},
      {"0802", "Require un Cierre Z"},
      {"0804", "Requiere jornada fiscal abierta"},
      {"0909", "El total de la transacción debe ser mayor a cero"},
      {"0A31", "Código de tipo de pago inválido"},
      {"0B01", "Tipo de documento del comprador inválido"},
      {"0B03", "CUIT/CUIL inválido"},
      {"2006", "Código de condición frente al IVA inválido"},
      {"7001", "Cable de red desconectado"},
      {"FFFF", "Error desconocido"},
  };
  // Gathers the codes checked against their own wording, so that the last loop can tell which
  // entries must have the generic one.
  QSet<QString> conTextoPropio;
  for (const auto& [codigo, texto] : propios) {
    SCOPED_TRACE(codigo.toStdString());
    QString leido;
    // Fatal on a miss, since there would be no text to compare.
    ASSERT_TRUE(BuscarCodigoRetorno(codigo, leido));
    EXPECT_EQ(leido, texto);
    conTextoPropio.insert(codigo);
  }
  // An entry outside the set must end in its own code: 0002 reads "Error de la impresora fiscal,
  // código 0002". Giving a code a new wording therefore requires a row above.
  for (const TCodigoRetornoTM900& c : CodigosRetorno()) {
    if (!conTextoPropio.contains(c.Codigo)) {
      EXPECT_EQ(c.Texto, "Error de la impresora fiscal, código " + c.Codigo);
    }
  }
  // Looked up exactly: the printer writes its codes in upper case.
  QString texto;
  EXPECT_FALSE(BuscarCodigoRetorno("0a31", texto));
  EXPECT_FALSE(BuscarCodigoRetorno("", texto));
}

// The expected text is the value rounded to its decimals in fixed notation, with the separator
// dropped: 12.5 with four decimals is 12.5000, so 125000, and 0.5 with two is 0.50, so 050,
// keeping the zero before the point.
TEST(EpsonCodigos, LosNumerosLlevanSusDecimalesImplicitos) {
  const struct {
    int Ancho, Decimales;
    double Valor;
    const char* Esperado;
  } casos[] = {
      {5, 4, 12.5, "125000"},
      {2, 2, 0.5, "050"},
      {6, 0, 1, "1"},
      {10, 2, -12.3456, "-1235"},
      {10, 2, -0.001, "000"},         // rounds to zero: no sign
      {0, 8, 0, "000000000"},
      {0, 7, 3.5, "35000000"},
      {10, 2, 1234567890123.45, "123456789012345"},  // fixed notation above eight integer digits
      {2, 0, 123, "123"},             // the width pads, it never cuts
  };
  // Kept to compare at the end: formatting must leave the default locale's decimal separator as it
  // was.
  const QString separador = QLocale().decimalPoint();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Esperado);
    EXPECT_EQ(FormatearNumero(c.Ancho, c.Decimales, c.Valor), c.Esperado);
  }
  // Money divided by 10000 first.
  EXPECT_EQ(FormatearNumero(7, 4, Currency::DesdeBruto(1005000)), "1005000");
  // With four decimals the digits equal the raw amount: 1005000 above is 100.5, written 100.5000,
  // and 2 here is 2.0000.
  EXPECT_EQ(FormatearNumero(5, 4, Currency(2)), "20000");
  EXPECT_EQ(QLocale().decimalPoint(), separador);
  // No word for an amount ever reaches the printer.
  EXPECT_THROW(FormatearNumero(2, 2, std::nan("")), Excepcion);
  // Infinity, like NaN, has no digits to send, so it must raise the exception instead of returning
  // a string.
  EXPECT_THROW(FormatearNumero(10, 2, HUGE_VAL), Excepcion);
}

}  // namespace
