// Document classes by VAT condition, tax-id numbers and the country's labels.
#include "data/globales.h"

#include <charconv>

QString sCondicionIVA;
QString sCUIT;
QString sPais;
int idPV = 0;

namespace {

const QString kResponsableInscripto = QStringLiteral("Responsable Inscripto");
const QString kJuridico = QStringLiteral("Juridico");
const QString kMonotributista = QStringLiteral("Monotributista");

// Accents survive the lower-casing, which is why Peru is tested below in both spellings.
QString PaisEmpresa() { return sPais.trimmed().toLower(); }

// QChar::isDigit would also accept digits of other scripts, and subtracting '0' from those gives
// no value from 0 to 9.
bool EsDigitoASCII(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

// --- Document classes and tax-id numbers ----------------------------------------------------

QString TipoComprobanteSegunIVA(TDataSet& cliente, bool notaDeCredito) {
  // The result is this prefix plus the class letter: a credit note of class A is "NCA".
  const QString prefijo = notaDeCredito ? QStringLiteral("NC") : QStringLiteral("FC");
  // A company that does not discriminate VAT issues class C to everybody.
  if (sCondicionIVA != kResponsableInscripto && sCondicionIVA != kJuridico) return prefijo + QLatin1Char('C');

  // Stays empty when the column is missing; empty matches none of the three conditions, so the
  // class is B.
  QString condicion;
  if (auto campo = cliente.FindField(QStringLiteral("sCondicionIva"))) condicion = campo->AsString();
  // The comparison is exact: a condition written otherwise is an unknown one, class B.
  if (condicion == kResponsableInscripto || condicion == kJuridico || condicion == kMonotributista)
    return prefijo + QLatin1Char('A');
  return prefijo + QLatin1Char('B');
}

QString QuitarGuionesYEspacios(const QString& texto) {
  QString r = texto;
  r.remove(QLatin1Char('-'));
  r.remove(QLatin1Char(' '));
  return r;
}

QString CUITEmpresaSinGuiones() { return QuitarGuionesYEspacios(sCUIT); }

int64_t CUITEmpresaNumero() { return CUITANumero(sCUIT); }

int64_t CUITANumero(const QString& texto) {
  QString limpio = QuitarGuionesYEspacios(texto);
  // std::from_chars takes no leading plus, so one is dropped here; a second one fails the digit
  // test. Hyphens are already gone, so the result is never negative.
  if (limpio.startsWith(QLatin1Char('+'))) limpio.remove(0, 1);
  if (limpio.isEmpty()) return kCUITInvalido;
  for (QChar c : limpio)
    if (!EsDigitoASCII(c)) return kCUITInvalido;
  const QByteArray digitos = limpio.toLatin1();
  int64_t valor = 0;
  const auto [fin, ec] = std::from_chars(digitos.constData(), digitos.constData() + digitos.size(), valor);
  // Only digits get this far, so what fails here is a number too large for 64 bits, such as one of
  // twenty digits.
  if (ec != std::errc() || fin != digitos.constData() + digitos.size()) return kCUITInvalido;
  return valor;
}

bool ValidarCUIT(const QString& texto) {
  QString digitos;
  if (texto.size() == 11) {
    digitos = texto;
  } else if (texto.size() == 13) {
    if (texto.at(2) != QLatin1Char('-') || texto.at(11) != QLatin1Char('-')) return false;
    // "20-12345678-6" is joined from "20", "12345678" and "6".
    digitos = texto.left(2) + texto.mid(3, 8) + texto.right(1);
  } else {
    return false;
  }
  for (QChar c : digitos)
    if (!EsDigitoASCII(c)) return false;

  // One weight for each of the first ten digits. For 20-12345678 the products add up to 148; 148 %
  // 11 is 5 and 11 - 5 is 6, so "20123456786" is valid.
  static constexpr int kPesos[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
  int suma = 0;
  for (int i = 0; i < 10; ++i) suma += (digitos.at(i).unicode() - '0') * kPesos[i];
  // Ranges from 1 to 11, so two results do not fit in one digit: a remainder of 0 gives 11, taken
  // as 0, and a remainder of 1 gives 10, taken as 9.
  int esperado = 11 - suma % 11;
  if (esperado == 11) esperado = 0;
  else if (esperado == 10) esperado = 9;
  return digitos.at(10).unicode() - '0' == esperado;
}

// --- Country labels ---------------------------------------------------------------------------

QString NombreIdentificacionTributaria() {
  const QString pais = PaisEmpresa();
  if (pais == QLatin1String("bolivia") || pais == QLatin1String("colombia")) return QStringLiteral("NIT");
  if (pais == QLatin1String("chile") || pais == QLatin1String("uruguay")) return QStringLiteral("RUT");
  if (pais == QLatin1String("ecuador") || pais == QLatin1String("panama") || pais == QLatin1String("paraguay") ||
      pais == QStringLiteral("perú") || pais == QLatin1String("peru"))
    return QStringLiteral("RUC");
  if (pais == QStringLiteral("españa")) return QStringLiteral("CIF");
  if (pais == QLatin1String("mexico")) return QStringLiteral("RFC/CURP");
  if (pais == QLatin1String("venezuela")) return QStringLiteral("RIF");
  // Also the answer while sPais is still empty.
  return QStringLiteral("CUIT");
}

QString NombreDocumentoIdentidad() {
  if (PaisEmpresa() == QLatin1String("mexico")) return QStringLiteral("INE");
  return QStringLiteral("DNI");
}

QString NombreIdentificacionTributariaPais(const QString& pais) {
  // Unlike the company's country, this name is neither trimmed nor lower-cased: "argentina"
  // matches nothing and gets "CUIT" without the points.
  if (pais == QLatin1String("Argentina")) return QStringLiteral("C.U.I.T.");
  if (pais == QLatin1String("Bolivia") || pais == QLatin1String("Colombia")) return QStringLiteral("NIT");
  if (pais == QLatin1String("Chile") || pais == QLatin1String("Uruguay")) return QStringLiteral("RUT");
  if (pais == QLatin1String("Ecuador") || pais == QLatin1String("Paraguay") || pais == QStringLiteral("Perú"))
    return QStringLiteral("RUC");
  if (pais == QLatin1String("Venezuela")) return QStringLiteral("RIF");
  return QStringLiteral("CUIT");
}

bool EsResponsableInscripto(const QString& condicionIVA) {
  // Looser than the exact comparison in TipoComprobanteSegunIVA: "RESPONSABLE INSCRIPTO" is
  // accepted here but is an unknown condition there. In Panama even an empty condition gives true.
  return condicionIVA.toUpper().contains(QLatin1String("INSCRIPTO")) || PaisEmpresa() == QLatin1String("panama");
}
