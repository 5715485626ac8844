// The bill count of the closing: one row per denomination, the counted cash, the surplus or
// shortage label and the cash machine's pre-fill.
#include "accounts/ucierrecaja.h"
#include "accounts/uinstalar_accounts.h"

#include "data/currency.h"
#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "data/globales_estructuras.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "settings/udatosempresa.h"
#include "sync/uparsers.h"

#include <cmath>

namespace {

// Denominations not counted in Argentina.
constexpr double kNoContadosArgentina[] = {0.01, 0.05, 0.10, 0.25, 0.50, 1, 2, 5};

// The country is compared without regard to case or outer spaces. Both amounts go through
// Currency, so 0.10 read from the database matches the constant without depending on binary
// fractions.
bool ExcluidoEnArgentina(double valor) {
  if (sPais.trimmed().toLower() != QLatin1String("argentina")) return false;
  for (double v : kNoContadosArgentina)
    if (Currency::DesdeDouble(v) == Currency::DesdeDouble(valor)) return true;
  return false;
}

// The static inside the function is built on first use, so a hook can be installed at any moment
// of the program's start.
TConsultaNivelesCashlogy& ConsultaCashlogy() {
  static TConsultaNivelesCashlogy g;
  return g;
}

}  // namespace

void InstalarConsultaNivelesCashlogy(TConsultaNivelesCashlogy Gancho) { ConsultaCashlogy() = std::move(Gancho); }

// Fin is handed over to the hook; when the result is false it is never called, so the caller must
// not wait for it.
bool IniciarConsultaNivelesCashlogy(TFinNivelesCashlogy Fin) {
  if (!ConsultaCashlogy()) {
    EscribirLog(QStringLiteral("Cerrar Caja - Cashlogy: la consulta de niveles no esta disponible"));
    return false;
  }
  ConsultaCashlogy()(std::move(Fin));
  return true;
}

void TCierreCaja::InsertarBilletesXMovCaja() {
  if (idCaja.isEmpty()) return;
  // Rows already there are kept with their counts. A table that is open but empty skips the
  // creation below and is only filled.
  if (sqlqyBilletesXMovCaja.Active() && !sqlqyBilletesXMovCaja.IsEmpty()) return;
  if (!sqlqyBilletesXMovCaja.Active()) {
    if (!CreaEstructura(QStringLiteral("BilletesXMovCaja"), sqlqyBilletesXMovCaja))
      throw Excepcion(QStringLiteral("No se puede crear la estructura de BilletesXMovCaja"));
    sqlqyBilletesXMovCaja.Open();
  }
  TMemTable billetes;
  QString error;
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT rValor, ") + QuotedStr(idCaja) +
                              QStringLiteral(" AS idMovCaja, 0 AS iCantidad FROM Billetes ORDER BY rValor DESC"),
                          billetes, &error))
    throw Excepcion(error);
  for (billetes.First(); !billetes.Eof(); billetes.Next()) {
    const double valor = billetes.FieldByName(QStringLiteral("rValor")).AsFloat();
    if (ExcluidoEnArgentina(valor)) continue;
    QString id = CrearGUID();
    while (sqlqyBilletesXMovCaja.Locate(QStringLiteral("id"), id)) id = CrearGUID();
    sqlqyBilletesXMovCaja.Append();
    sqlqyBilletesXMovCaja.FieldByName(QStringLiteral("id")).SetValue(id);
    sqlqyBilletesXMovCaja.FieldByName(QStringLiteral("idEmpresa")).SetValue(idEmpresa);
    sqlqyBilletesXMovCaja.FieldByName(QStringLiteral("rValor")).SetValue(valor);
    sqlqyBilletesXMovCaja.FieldByName(QStringLiteral("idMovCaja")).SetValue(idCaja);
    sqlqyBilletesXMovCaja.FieldByName(QStringLiteral("iCantidad")).SetValue(0);
    // The two post rules are called by hand around Post, here and in AsignarCantidad. Other code
    // that posts a row needs the same pair, or UpdatedOn and TotalBilletes may fall behind the
    // grid.
    AntesDePostBillete();
    sqlqyBilletesXMovCaja.Post();
    DespuesDePostBillete();
  }
  if (!sqlqyBilletesXMovCaja.IsEmpty()) sqlqyBilletesXMovCaja.First();
}

// Reads by row index and leaves the table's cursor where it is, so it can run while the grid is
// being edited. Two notes of 1000 and three of 500 give 3500; a NULL count adds nothing.
double TCierreCaja::SumarTotalBilletes() const {
  const TMemTable& t = sqlqyBilletesXMovCaja;
  if (!t.Active() || t.IsEmpty()) return 0;
  const int iValor = t.IndiceCampo(QStringLiteral("rValor"));
  const int iCantidad = t.IndiceCampo(QStringLiteral("iCantidad"));
  Currency total;
  for (int f = 0; f < t.RecordCount(); ++f) {
    const Currency valor = Currency::DesdeDouble(t.ValorEnFila(f, iValor).toDouble());
    const QVariant cantidad = t.ValorEnFila(f, iCantidad);
    total += valor * double(cantidad.isNull() ? 0 : cantidad.toLongLong());
  }
  return total.ADouble();
}

void TCierreCaja::AsignarCantidad(int Fila, const QVariant& Cantidad) {
  TMemTable& t = sqlqyBilletesXMovCaja;
  // A row that cannot be reached changes nothing. Otherwise the cursor stays on Fila afterwards.
  if (!t.MoverA(Fila)) return;
  t.Edit();
  t.FieldByName(QStringLiteral("iCantidad")).SetValue(Cantidad);
  // Must run between Edit and Post, since it writes to the row being edited.
  AntesDePostBillete();
  t.Post();
  DespuesDePostBillete();
}

void TCierreCaja::AntesDePostBillete() {
  TMemTable& t = sqlqyBilletesXMovCaja;
  if (t.FieldByName(QStringLiteral("iCantidad")).IsNull()) t.FieldByName(QStringLiteral("iCantidad")).SetValue(0);
  t.FieldByName(QStringLiteral("UpdatedOn")).SetValue(FechaAISOUTC(AhoraFH()));
}

// If the sum fails, the error is logged and TotalBilletes keeps its previous value; the row is
// already posted by then.
void TCierreCaja::DespuesDePostBillete() {
  try {
    TotalBilletes = SumarTotalBilletes();
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("Cerrar Caja - arqueo: ") + MensajeDe(e));
  }
}

// The typed total lasts until the next row is posted, which replaces it with the grid's sum.
void TCierreCaja::TotalTipeado(const QString& Texto) { TotalBilletes = TextoAFloatDef(Texto, 0); }

QString TCierreCaja::TextoFaltante() const {
  // Rounded before its sign is tested, so a trace of binary error does not read as a surplus.
  // Counting 1500 against 1450 gives 50, a surplus; 1400 gives -50, shown as a shortage with its
  // sign. An exact match also takes the shortage text, with 0.
  const double diferencia = ImporteCierre(TotalBilletes - SaldoCaja);
  const QString importe = AgregarSimboloMoneda(FormatearImporte(diferencia));
  if (diferencia > 0) return PuedeVerSobrante ? QStringLiteral("Sobrante: ") + importe : QString();
  return QStringLiteral("Faltante: ") + importe;
}

bool TCierreCaja::FaltanteExacto() const { return FormatearNumeroSQL2(SaldoCaja) == FormatearNumeroSQL2(TotalBilletes); }

// Needs at least four pieces between the # signs and reads the third and fourth. Both are parsed
// before the table is touched, so an error in either leaves the counts as they were.
void TCierreCaja::NivelesCashlogyRecibidos(const QString& Respuesta) {
  const QStringList campos = Respuesta.split(QLatin1Char('#'));
  if (campos.size() < 4) {
    EscribirLog(QStringLiteral("Cerrar Caja - Cashlogy: respuesta sin niveles: ") + Respuesta);
    return;
  }
  QList<TBillete> billetes;
  try {
    QList<TBillete> tercero, cuarto;
    ParsearBilletes(campos.at(2), tercero);
    ParsearBilletes(campos.at(3), cuarto);
    billetes = tercero + cuarto;
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("Cerrar Caja - Cashlogy: ") + MensajeDe(e));
    return;
  }
  TMemTable& t = sqlqyBilletesXMovCaja;
  if (!t.Active()) return;
  const int iValor = t.IndiceCampo(QStringLiteral("rValor"));
  const int iCantidad = t.IndiceCampo(QStringLiteral("iCantidad"));
  for (const TBillete& b : billetes) {
    for (int f = 0; f < t.RecordCount(); ++f) {
      if (Currency::DesdeDouble(t.ValorEnFila(f, iValor).toDouble()) != Currency::DesdeDouble(b.valor)) continue;
      // Only a count of 0 is filled, so what the operator has already entered wins over the
      // machine's figure. A denomination with no row in the grid is passed over.
      if (t.ValorEnFila(f, iCantidad).toLongLong() == 0) AsignarCantidad(f, b.cantidad);
      break;
    }
  }
}

// The hook is tested each time the lambda is called, not at declaration, so one installed later is
// still seen.
void DeclararGanchosCierreCajaBilletes() {
  DeclararGancho(QStringLiteral("ConsultaNivelesCashlogy"), TNecesidadGancho::Requerido,
                 [] { return static_cast<bool>(ConsultaCashlogy()); });
}
