/*
 * Finds the kitchen printers of a product row, turns a printer number into a printer name and
 * hands a finished job over, with the text cleaning, run guard and option walk that go with it. A
 * ticket such as the cancelled-line one opens a TCorridaComanda, checks Activa(), reads the tags,
 * resolves each number with ImpresoraComandera, then calls EnviarComanda and EnviarCopiaComanda.
 * The settings, the flag and both locks are program-wide, so the guard object must live as long as
 * the run.
 */
#include "printing/ucomandas_comun.h"

#include "data/globales.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "printing/ucomandas.h"
#include "printing/udocumentos_comun.h"
#include "printing/uescpos.h"
#include "printing/uformatopascal.h"
#include "sale/uRengVentas.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

bool ImprimiendoComanda = false;

QString SinControles(const QString& Texto) {
  QString limpio;
  limpio.reserve(Texto.size());
  // CR, LF and tab are dropped without leaving a blank, so a name typed as "Pan", line feed, "Sal"
  // becomes "PanSal".
  for (const QChar c : Texto)
    if (c.unicode() >= 0x20 && c.unicode() != 0x7F) limpio.append(c);
  return limpio;
}

QByteArray TextoLatin1(const QString& Texto) {
  QByteArray salida;
  const QString limpio = SinControles(Texto);
  salida.reserve(limpio.size());
  // Walking UCS-4 gives one "?" for an emoji instead of one for each half of its surrogate pair;
  // "ñ" (0xF1) stays one byte.
  for (const char32_t c : limpio.toUcs4()) salida.append(c <= 0xFF ? char(c) : '?');
  return salida;
}

// The line end is added after the cleaning, which would otherwise strip it.
QByteArray LineaCruda(const QString& Texto) { return SinControles(Texto).toUtf8() + EscPos::FinLinea; }

QByteArray LineaFechaComanda() {
  return LineaCruda(QStringLiteral("FECHA : ") + FormatoPascal(QStringLiteral("dd/mm/yy HH:MM:ss"), {MomentoImpresion()}));
}

QByteArray ComandoSonidoComanda() { return QByteArray("\x1b\x42\x04\x01\x0d\x0a", 6); }

// --- Tags and printers ---

namespace {
// The range is tested on the 64-bit value, so the narrowing to int cannot turn a huge tag into a
// valid number.
int TagValido(qint64 Tag) { return Tag >= 1 && Tag <= 9 ? int(Tag) : 0; }
}  // namespace

TTagsComanda TagsProducto(TDataSet& Productos) {
  TTagsComanda t;
  const auto tag = Productos.FindField(QStringLiteral("iTag"));
  qint64 primera = tag && !tag->IsNull() ? tag->AsInteger() : 0;
  // Only 0 asks the family: a product with iTag 12 skips the lookup and ends with no first
  // printer.
  if (primera == 0) {
    const auto familia = Productos.FindField(QStringLiteral("idFamilia"));
    try {
      primera = ObtenerValorTablaIntDesdeFS(QStringLiteral("iTag"), QStringLiteral("Familias"),
                                            QStringLiteral("id=") + QuotedStr(familia ? familia->AsString() : QString()));
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("Comanda: sin iTag de la familia: ") + MensajeDe(e));
      primera = 0;
    }
  }
  t.Primera = TagValido(primera);
  const auto tag2 = Productos.FindField(QStringLiteral("iTag2"));
  t.Segunda = tag2 && !tag2->IsNull() ? TagValido(tag2->AsInteger()) : 0;
  // With both tags 3 the result is 3 and 0, so a job is not addressed twice to one printer.
  if (t.Segunda == t.Primera) t.Segunda = 0;
  return t;
}

QString SettingComandera(int N) {
  switch (N) {
    case 1: return Comandera1;
    case 2: return Comandera2;
    case 3: return Comandera3;
    case 4: return Comandera4;
    case 5: return Comandera5;
    case 6: return Comandera6;
    case 7: return Comandera7;
    case 8: return Comandera8;
    case 9: return Comandera9;
    default: return {};
  }
}

QString ImpresoraComandera(int N) {
  const QString impresora = SettingComandera(N);
  if (impresora == rsninguna || EsImpresoraDeRed(impresora) || ExisteImpresora(impresora)) return impresora;
  // EnviarComanda answers the empty name with Ninguna, so the caller's loop goes on; the exception
  // below leaves that loop unless the caller catches it.
  if (UsarKVS) return {};
  throw Excepcion(QStringLiteral("No se encuentra la Comandera ") + QString::number(N));
}

TRutaImpresion EnviarComanda(const TListaTrabajo& Lista, const QString& Impresora, const QString& NombreRed,
                             const QString& TituloLocal) {
  if (Impresora.isEmpty() || Impresora == rsninguna) return TRutaImpresion::Ninguna;
  if (EsImpresoraDeRed(Impresora)) {
    EscribirLog(QStringLiteral("Enviar a Imprimir Comandas a impresora TCP"));
    const TRutaImpresion ruta = EnviarTrabajo(Lista, Impresora, NombreRed, TituloLocal, false);
    Pausar(50);
    return ruta;
  }
  // The copy printer comes straight from its setting, not through ImpresoraComandera, so a name
  // that is not installed ends here quietly instead of raising.
  if (!ExisteImpresora(Impresora)) return TRutaImpresion::Ninguna;
  EscribirLog(QStringLiteral("Enviar a Imprimir Comandas a impresora local"));
  return EnviarTrabajo(Lista, Impresora, NombreRed, TituloLocal, false);
}

void EnviarCopiaComanda(const TListaTrabajo& Lista, const QString& NombreRed, const QString& TituloLocal) {
  if (!ImprimirCopiaDeComandas || ComanderaCopia.isEmpty()) return;
  // The heading goes into a duplicate, so the caller's list stays as it was sent. "<Ninguna>"
  // passes the test above and is stopped in EnviarComanda.
  TListaTrabajo copia = Lista;
  copia.prepend(QByteArray("COPIA\r\n"));
  (void)EnviarComanda(copia, ComanderaCopia, NombreRed, TituloLocal);  // the route of a copy decides nothing
}

// --- Guards ---

TCorridaComanda::TCorridaComanda() {
  CriticalSectionPedidos.lock();
  // The orders lock is already held here, also by a nested run, which needs a lock that one thread
  // can take twice. m_activa stays false.
  if (ImprimiendoComanda) return;
  CriticalSectionImpresionCocina.lock();
  ImprimiendoComanda = true;
  m_activa = true;
}

TCorridaComanda::~TCorridaComanda() {
  // Without this test, the end of a nested run would clear the outer run's flag and release its
  // kitchen-print lock.
  if (m_activa) {
    ImprimiendoComanda = false;
    CriticalSectionImpresionCocina.unlock();
  }
  CriticalSectionPedidos.unlock();
}

// --- Options ---

TRengVentas* RenglonDeVenta(const TVentaEnCurso* Venta, const QString& idRenglon, const QString& idProducto) {
  if (!Venta) return nullptr;
  return Venta->Renglon(TVentaEnCurso::NombreRenglon(bAgruparProductosIdenticos ? idProducto : idRenglon));
}

namespace {
void Recorrer(const TListaOpcionales& Lista, const std::function<void(double, const QString&)>& Emitir) {
  for (const auto& o : Lista) {
    if (!o) continue;
    // The mark counts for this option alone: an excluded "Salsa" holding "Ajo" emits just "Ajo".
    if (!o->bEliminar) Emitir(o->Cantidad(), o->Nombre);
    Recorrer(o->Opcionales, Emitir);
  }
}
}  // namespace

void RecorrerOpcionales(const TRengVentas& Renglon, const std::function<void(double, const QString&)>& Emitir) {
  Recorrer(Renglon.Opcionales, Emitir);
}
