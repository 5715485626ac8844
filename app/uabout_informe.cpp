/*
 * Turns settings, menu actions, dates and the os-release text into the strings the about window
 * displays, without touching any widget. The shortcut list takes two steps: AtajosDeAcciones
 * copies what it needs out of the actions, then ListaAccesosRapidos filters, sorts and frames
 * those copies. The tool commands are shared global strings, so EstablecerComandosHerramientas has
 * to run before they are read; EjecutarApp then starts whichever line it is handed.
 */
#include "app/uabout_informe.h"

#include "data/globales.h"
#include "data/globales_textos.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLocale>
#include <QProcess>

#include <algorithm>

namespace {

// Follows the default locale but drops the thousands separator, so 1234.5 gives "1234.50" or
// "1234,50".
QString DosDecimales(double Valor) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(Valor, 'f', 2);
}

// A value of os-release without its quotes and with the escapes of a double-quoted one undone.
QString ValorOsRelease(QByteArray Valor) {
  Valor = Valor.trimmed();
  // The size test keeps a lone quote from counting as both its opening and closing mark; unpaired
  // quotes stay in the text.
  if (Valor.size() >= 2 && (Valor.front() == '"' || Valor.front() == '\'') && Valor.back() == Valor.front()) {
    const bool dobles = Valor.front() == '"';
    Valor = Valor.mid(1, Valor.size() - 2);
    if (dobles) {
      QByteArray r;
      for (int i = 0; i < Valor.size(); ++i) {
        // Skips the backslash and appends the next byte unexamined, so two backslashes give one. A
        // backslash at the very end is kept.
        if (Valor[i] == '\\' && i + 1 < Valor.size()) ++i;
        r += Valor[i];
      }
      Valor = r;
    }
  }
  return QString::fromUtf8(Valor);
}

// The caption as it reads on screen: "&&" is a literal "&", a single "&" only marks the mnemonic.
QString SinMnemonicos(const QString& Texto) {
  QString r;
  r.reserve(Texto.size());
  for (int i = 0; i < Texto.size(); ++i) {
    if (Texto[i] == QLatin1Char('&')) {
      // Pairs are consumed from the left: "&&&Caja" gives "&Caja", the first two making the
      // literal and the third being dropped.
      if (i + 1 < Texto.size() && Texto[i + 1] == QLatin1Char('&')) {
        r += QLatin1Char('&');
        ++i;
      }
      continue;
    }
    r += Texto[i];
  }
  return r;
}

}  // namespace

QString TextoTemperatura(double Grados) {
  // Tested before rounding, so 0.004 still reads as 0.00 degrees and not as a missing sensor.
  if (Grados == 0) return QStringLiteral("--");
  return DosDecimales(Grados) + QStringLiteral(" °C");
}

// Not clamped: 0.256 gives 25.60% and 1.5 gives 150.00%.
QString TextoCarga(double Fraccion) { return DosDecimales(Fraccion * 100.0) + QStringLiteral("%"); }

QString TextoTiempoEncendido(TFechaHora Desde, TFechaHora Ahora) {
  if (Desde.EsNula()) return QStringLiteral("--");
  return TiempoRelativo(Desde, Ahora);
}

QString SistemaOperativoDesdeOsRelease(const QByteArray& OsRelease) {
  QString nombre, version, versionId;
  for (const QByteArray& linea : OsRelease.split('\n')) {
    // The "=" in each prefix keeps VERSION from also matching VERSION_ID, and PRETTY_NAME fails
    // because the match starts at the line's first byte. A repeated key keeps its last value.
    if (linea.startsWith("NAME=")) nombre = ValorOsRelease(linea.mid(5));
    else if (linea.startsWith("VERSION=")) version = ValorOsRelease(linea.mid(8));
    else if (linea.startsWith("VERSION_ID=")) versionId = ValorOsRelease(linea.mid(11));
  }
  // Decided after the loop, so the order of the lines doesn't matter. An empty VERSION also falls
  // back: NAME=Debian with VERSION_ID=12 gives "Debian [12]".
  if (version.isEmpty()) version = versionId;
  if (nombre.isEmpty()) nombre = QStringLiteral("Linux");
  return version.isEmpty() ? nombre : nombre + QStringLiteral(" [") + version + QStringLiteral("]");
}

QString SistemaOperativoDelInforme() {
  for (const char* ruta : {"/etc/os-release", "/usr/lib/os-release"}) {
    QFile f(QString::fromLatin1(ruta));
    // The first file that opens decides, even if it is empty; at most 65536 bytes are read.
    if (f.open(QIODevice::ReadOnly)) return SistemaOperativoDesdeOsRelease(f.read(1 << 16));
  }
  return SistemaOperativoDesdeOsRelease({});
}

// The flags are copied at the call, so a later change of settings shows only in a new list.
QList<TServicioAcercaDe> ServiciosAcercaDe() {
  return {
      {QStringLiteral("CD"), QStringLiteral("Pantalla al Cliente"), QString(), bUsarPantallaAlCliente},
      {QStringLiteral("VP"), QStringLiteral("Verificador de Precios"), QStringLiteral("/vp/"), bUsarVerificadorDePrecios},
      {QStringLiteral("KVS"), QStringLiteral("Pantalla en Cocina"), QStringLiteral("/kvs/"), UsarKVS},
      {QStringLiteral("VentaYPreventa"), QStringLiteral("Preventa y Venta Remota"), QStringLiteral("/ventas/"),
       bUsarVentaYPreventaRemota},
      {QStringLiteral("OSS"), QStringLiteral("Pantalla de Estado de Ordenes"), QStringLiteral("/oss/"), true},
  };
}

// Ruta must bring its own leading slash, since nothing is put between port and path.
QString DireccionServicio(const QString& Host, const QString& Ruta) {
  return QStringLiteral("http://") + Host + QStringLiteral(":8000") + Ruta;
}

TEstadoServicio EstadoServicio(bool Requerido, bool Escuchando) {
  // Comes first because a listening daemon says nothing about whether this particular service is
  // wanted.
  if (!Requerido) return {QStringLiteral("Estado: Inactivo"), kColorServicioInactivo};
  if (Escuchando) return {QStringLiteral("Estado: Activo"), kColorServicioActivo};
  return {QStringLiteral("Estado: Error al iniciar"), kColorServicioError};
}

QList<TAtajoAccion> AtajosDeAcciones(const QList<QAction*>& Acciones) {
  QList<TAtajoAccion> r;
  for (const QAction* a : Acciones) {
    if (!a) continue;
    // Portable text keeps key names untranslated, so "Ctrl+B" reads the same in every language.
    r.push_back({a->shortcut().toString(QKeySequence::PortableText), SinMnemonicos(a->text()), a->isVisible()});
  }
  return r;
}

QStringList ListaAccesosRapidos(const QList<TAtajoAccion>& Atajos) {
  QStringList lineas;
  for (const TAtajoAccion& a : Atajos) {
    const QString atajo = a.Atajo.trimmed();
    if (atajo.isEmpty() || atajo == QLatin1String("Unknown") || atajo == QLatin1String("Desconocido")) continue;
    lineas << (a.Visible ? atajo + QStringLiteral(": ") + a.Titulo
                         : atajo + QStringLiteral(": Reservada para [") + a.Titulo + QStringLiteral("]"));
  }
  // Sorts whole lines as text, so "F10" precedes "F2". The header and closing lines are added
  // afterwards to keep their places.
  std::stable_sort(lineas.begin(), lineas.end(),
                   [](const QString& x, const QString& y) { return x.compare(y, Qt::CaseInsensitive) < 0; });
  lineas.prepend(QStringLiteral("************PRINCIPAL************"));
  lineas << QStringLiteral("************GENERAL************") << QStringLiteral("ESC: Cancelar / Cerrar ventana")
         << QStringLiteral("F10: Guardar cambios");
  return lineas;
}

QString ComandoAdministradorDeRedes;
QString ComandoTerminal;
QString ComandoExplorador;
QString ComandoAsistenteHP;
QString ComandoAdministradorImpresoras;

void EstablecerComandosHerramientas() {
  ComandoAdministradorDeRedes.clear();
  ComandoTerminal = QStringLiteral("x-terminal-emulator");
  // Quoted, so a home folder with blanks stays one argument.
  QString casa = QDir::homePath();
  // Must precede the wrapping in quotes. A folder a"b becomes a"""b, which splitCommand turns back
  // into one literal quote.
  casa.replace(QLatin1Char('"'), QStringLiteral("\"\"\""));
  ComandoExplorador = QStringLiteral("xdg-open \"") + casa + QStringLiteral("\"");
  ComandoAsistenteHP.clear();
  ComandoAdministradorImpresoras.clear();
}

bool EjecutarApp(const QString& Comando, QString& Error) {
  Error.clear();
  const QStringList partes = QProcess::splitCommand(Comando);
  // The empty test guards first(), which needs an element. Success means only that the program
  // started; its exit code is never seen.
  if (!partes.isEmpty() && QProcess::startDetached(partes.first(), partes.mid(1))) {
    EscribirLog(QStringLiteral("EjecutarApp: ") + Comando);
    return true;
  }
  Error = QStringLiteral("No se pudo ejecutar: ") + Comando;
  EscribirLogError(QStringLiteral("EjecutarApp: ") + Error);
  return false;
}

QString ArchivoLogDeLaEjecucion(TFechaHora Inicio) {
  // A run that passes midnight keeps the name of the day it began.
  const QDate dia = Inicio.EsNula() ? QDate::currentDate() : Inicio.AQDateTime().date();
  // The folder is joined directly to the name, so CarpetaLog must end in a separator.
  return CarpetaLog() + QStringLiteral("debug-") + dia.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
}

// The viewBox equals the nominal size, so one unit is one pixel until scaled.
QString SVGLogoOstrev() {
  return QStringLiteral(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"160\" height=\"48\" viewBox=\"0 0 160 48\">"
      "<rect x=\"1\" y=\"1\" width=\"158\" height=\"46\" rx=\"8\" fill=\"#1F2A44\"/>"
      "<circle cx=\"24\" cy=\"24\" r=\"13\" fill=\"none\" stroke=\"#EC7543\" stroke-width=\"5\"/>"
      "<path d=\"M16 34 L32 14\" stroke=\"#FFFFFF\" stroke-width=\"3\" stroke-linecap=\"round\"/>"
      "<text x=\"46\" y=\"32\" font-family=\"sans-serif\" font-size=\"22\" font-weight=\"bold\" "
      "letter-spacing=\"2\" fill=\"#FFFFFF\">OSTREV</text>"
      "</svg>");
}
