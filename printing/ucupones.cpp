/*
 * Builds and sends the small print jobs that stand outside a sale document. Building is kept apart
 * from sending for the folder coupons and the test pages, while the printing routines check the
 * conditions and choose the job names. ESC/POS jobs leave through EnviarTrabajo, and the TSPL test
 * label through the sender of the sale label. The only state held here is the installed function
 * that supplies the payment coupon's text, shared under a mutex; it must be installed before such
 * a coupon can print.
 */
#include "printing/ucupones.h"
#include "printing/uinstalarimpresion.h"

#include "checkout/ucobrarventa.h"
#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "data/globales_utilidades.h"
#include "platform/dataset.h"
#include "printing/ucomprobantetspl.h"
#include "printing/udocumentos_comun.h"
#include "printing/uescpos.h"
#include "printing/uescposbitmap.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QFile>
#include <QMutex>

namespace {
// Guards g_textoCupon in its three uses: installing, copying for a print, and the hook check.
QMutex g_mutexCupon;
TTextoCuponMercadoPago g_textoCupon;

void Etiquetar(IEtiquetaEstado* e, const QString& texto) {
  // A null label is accepted, so callers without a status label need no special case.
  if (!e) return;
  e->SetCaption(texto);
  e->Repaint();
}
}  // namespace

// Replaces an earlier function; installing an empty one makes the coupon unavailable again.
void InstalarTextoCuponMercadoPago(TTextoCuponMercadoPago Texto) {
  QMutexLocker l(&g_mutexCupon);
  g_textoCupon = std::move(Texto);
}

void ImprimirCuponMercadoPago(const QString& IdPago, const QString& Impresora, IEtiquetaEstado* Etiqueta,
                              bool MostrarEstado) {
  if (iTipo <= 0) return;
  // The function is copied under the lock and called after its release. A slow call then does not
  // block an installation, and a function that itself installs another cannot deadlock on this
  // non-recursive mutex.
  TTextoCuponMercadoPago texto;
  {
    QMutexLocker l(&g_mutexCupon);
    texto = g_textoCupon;
  }
  Etiquetar(Etiqueta, QStringLiteral("Imprimiendo Cupon"));
  if (MostrarEstado) ProcesarMensajes();
  try {
    // The test is needed because calling an empty std::function throws.
    const QString cupon = texto ? texto(IdPago) : QString();
    if (!cupon.trimmed().isEmpty()) {
      TListaTrabajo X;
      X << EscPos::Izquierda;
      AgregarLogo(X);
      X << EscPos::Negrita << EscPos::Centro << SeparadorCorto() << LineaVacia() << EscPos::Doble
        << Linea(QStringLiteral("CUPON DE PAGO")) << LineaVacia() << Linea(QStringLiteral("MERCADO PAGO")) << EscPos::Normal
        << LineaVacia() << SeparadorCorto() << EscPos::Izquierda << ConvertirTextoImpresora(cupon) << EscPos::Corte;
      // The job is sent by the left operand, so it goes out whatever MostrarEstado is. Swapping
      // the operands would stop printing when that flag is false.
      if (EnviarTrabajo(X, Impresora, QStringLiteral("Mercado Pago"), QStringLiteral("Mostrova - Cupon MP"),
                        MostrarEstado) == TRutaImpresion::Local &&
          MostrarEstado)
        ProcesarMensajes();
    } else if (!texto) {
      // Logged only when no function is installed; a blank text from an installed one ends without
      // a log entry.
      EscribirLog(QStringLiteral("Cupon de Mercado Pago no disponible: ") + IdPago);
    }
  } catch (...) {
    // Empties the label before the error goes on to the caller, so the status does not remain on
    // screen.
    Etiquetar(Etiqueta, QString());
    throw;
  }
  Etiquetar(Etiqueta, QString());
}

TListaTrabajo ArmarCupon(const QString& ArchivoImagen, const QString& ArchivoTexto) {
  TListaTrabajo X;
  const QString carpeta = CarpetaPrograma() + QStringLiteral("/");
  // The printer is initialised before the picture; without the image file the job starts with the
  // text.
  if (QFile::exists(carpeta + ArchivoImagen))
    X << EscPos::Inicializar + TssESCPosPrintBitmap::New()->FileToEscPos(carpeta + ArchivoImagen);
  QFile texto(carpeta + ArchivoTexto);
  if (texto.exists()) {
    // The owner's file prints as it is.
    if (texto.open(QIODevice::ReadOnly)) {
      QByteArray contenido = texto.readAll();
      // Line ends are unified first, so no carriage return stays at the end of a line. The bytes
      // get no character conversion and must already suit the printer.
      contenido.replace("\r\n", "\n");
      QList<QByteArray> lineas = contenido.split('\n');
      // A final line end leaves an empty last piece: "A\nB\n" splits into three, and the third is
      // dropped. Blank lines elsewhere stay, and an empty file adds only the cut.
      if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
      for (const QByteArray& l : lineas) X << l + EscPos::FinLinea;
    }
    X << EscPos::Corte;
  }
  return X;
}

namespace {
void EnviarCupon(const TListaTrabajo& X, const QString& Impresora, const QString& NombreRed) {
  // Written before sending, so an attempt that fails still appears in the log.
  EscribirLog((EsImpresoraDeRed(Impresora) ? QStringLiteral("EsImpresoraTCP = true : ") : QStringLiteral("EsImpresora = true : ")) +
              Impresora);
  (void)EnviarTrabajo(X, Impresora, NombreRed, QStringLiteral("Mostrova - Comanda"), false);
}
// Either file is enough, since ArmarCupon treats the picture and the text as optional.
bool ExisteCupon(const QString& a, const QString& b) {
  const QString carpeta = CarpetaPrograma() + QStringLiteral("/");
  return QFile::exists(carpeta + a) || QFile::exists(carpeta + b);
}
}  // namespace

void ImprimirCupon(const QString& Impresora) {
  if (!ExisteCupon(QStringLiteral("cupon.png"), QStringLiteral("cupon.txt")) || Impresora == rsninguna) return;
  EnviarCupon(ArmarCupon(QStringLiteral("cupon.png"), QStringLiteral("cupon.txt")), Impresora, QStringLiteral("Cupon"));
}

void ImprimirCuponFavoritos(const QString& Impresora, TDataSet* Renglones) {
  if (!ExisteCupon(QStringLiteral("cuponfav.png"), QStringLiteral("cuponfav.txt"))) return;
  // Collects the ids as SQL text literals with inner quotes doubled: O'1 becomes 'O''1'. The loop
  // leaves the sale lines at their end.
  QStringList ids;
  for (Renglones->First(); !Renglones->Eof(); Renglones->Next())
    ids << QStringLiteral("'") + Renglones->FieldByName(QStringLiteral("idProducto")).AsString().replace(QLatin1Char('\''), QStringLiteral("''")) +
               QStringLiteral("'");
  // An empty list would produce "in ()", which is not valid SQL in common databases.
  if (ids.isEmpty()) return;
  // Counts product records, not sale lines, so a product sold on two lines counts once. However
  // many favourites there are, one coupon is sent.
  const qint64 favoritos = ObtenerValorTablaIntDesdeFS(QStringLiteral("count(*)"), QStringLiteral("Productos"),
                                                       QStringLiteral("bFavorito='T' and id in (") + ids.join(QStringLiteral(", ")) +
                                                           QStringLiteral(")"));
  if (Impresora == rsninguna || favoritos <= 0) return;
  EnviarCupon(ArmarCupon(QStringLiteral("cuponfav.png"), QStringLiteral("cuponfav.txt")), Impresora,
              QStringLiteral("Cupon Favorito"));
}

TListaTrabajo ArmarPruebaESCPOS() {
  TListaTrabajo X;
  X << LineaGuiones();
  AgregarNombreEmpresa(X, false);
  X << EscPos::Normal << EscPos::Izquierda << LineaGuiones() << EscPos::Corte;
  return X;
}

void ImprimirPruebaESCPOS(const QString& Impresora) {
  if (Impresora == rsninguna) return;
  // Messages are processed only after the local route; the send itself happens in the comparison.
  if (EnviarTrabajo(ArmarPruebaESCPOS(), Impresora, QStringLiteral("Prueba"), QStringLiteral("Mostrova - Documento"), false) ==
      TRutaImpresion::Local)
    ProcesarMensajes();
}

QList<QByteArray> ArmarPruebaTSPL() {
  // Uses the same heading positions as the sale label. Its eight commands give a SIZE height of 24
  // mm when EnviarTSPL sends them.
  return {QByteArray("CLS\r\n"),
          QByteArray("GAP 0,0\r\n"),
          TextoTSPL(10, QStringLiteral("          NO VALIDO COMO FACTURA ")),
          QByteArray("REVERSE 0,5,600,25\r\n"),
          TextoTSPL(40, Encabezado1),
          TextoTSPL(60, Encabezado2),
          QByteArray("BAR 0,85,600,5\r\n"),
          QByteArray("PRINT 1,1\r\n")};
}

void ImprimirPruebaTSPL(const QString& Impresora) {
  // Unlike the ESC/POS test, this one also needs a positive point-of-sale type.
  if (iTipo <= 0 || !ExisteImpresora(Impresora)) return;
  EnviarTSPL(ArmarPruebaTSPL(), Impresora, false);
}

void AbrirCajonESCPOS(const QString& Impresora) {
  if (Impresora == rsninguna) return;
  if (EnviarTrabajo({EscPos::TrabajoCajon}, Impresora, QStringLiteral("Abrir Cajon"), QStringLiteral("Mostrova - Abrir Cajon"),
                    false) == TRutaImpresion::Local)
    ProcesarMensajes();
}

void DeclararGanchosCupones() {
  DeclararGancho(QStringLiteral("TextoCuponMercadoPago"), TNecesidadGancho::Requerido, [] {
    // Runs when the hook is checked, not when it is declared, so it reports the function installed
    // at that moment.
    QMutexLocker l(&g_mutexCupon);
    return static_cast<bool>(g_textoCupon);
  });
}
