/*
 * Builds nmcli argument lists, runs the tool and turns its terse output into a TEstadoWifi.
 * Connecting, deleting and listing all pass through EjecutarNmcli, and LeerRedesWifi relies on
 * PartirLineaTerse to split each row. TRedesWifiThread calls ListarRedesWifi on its worker thread,
 * keeps the result in Estado_ and delivers it once the thread has finished. RedWifiElegida and
 * WifiConectado are only defined here; updating them is left to the callers.
 */
#include "settings/uconnectwifi.h"

#include "data/globales_sistema.h"

#include <algorithm>
#include <atomic>

QString RedWifiElegida;
bool WifiConectado = false;

namespace {

std::atomic<int> g_hilosEnCurso{0};

}  // namespace

QStringList ArgumentosListarRedesWifi() {
  return {QStringLiteral("-t"),     QStringLiteral("-f"),   QStringLiteral("IN-USE,SIGNAL,SSID"),
          QStringLiteral("device"), QStringLiteral("wifi"), QStringLiteral("list")};
}

QStringList ArgumentosConectarWifi(const QString& Nombre) {
  return {QStringLiteral("--ask"), QStringLiteral("device"), QStringLiteral("wifi"), QStringLiteral("connect"), Nombre};
}

QString EntradaClaveWifi(const QString& Clave) { return Clave + QLatin1Char('\n'); }

QList<QStringList> ArgumentosBorrarRedWifi(const QString& Nombre) {
  QList<QStringList> listas;
  for (const QString& perfil : {Nombre + QStringLiteral(" 2"), Nombre + QStringLiteral(" 1"), Nombre})
    listas << QStringList{QStringLiteral("connection"), QStringLiteral("delete"), perfil};
  return listas;
}

QStringList PartirLineaTerse(const QString& Linea) {
  QStringList campos;
  QString campo;
  for (qsizetype i = 0; i < Linea.size(); ++i) {
    const QChar c = Linea.at(i);
    // A backslash takes the next character literally, so "*:70:Casa\:5G" gives "*", "70" and
    // "Casa:5G". A backslash that ends the line is kept as text.
    if (c == QLatin1Char('\\') && i + 1 < Linea.size()) {
      campo += Linea.at(++i);
    } else if (c == QLatin1Char(':')) {
      campos << campo;
      campo.clear();
    } else {
      campo += c;
    }
  }
  // The last field has no colon after it. An empty line therefore yields one empty field, which
  // LeerRedesWifi skips.
  campos << campo;
  return campos;
}

TEstadoWifi LeerRedesWifi(const QString& Salida) {
  TEstadoWifi estado;
  const QStringList lineas = Salida.split(QLatin1Char('\n'));
  for (QString linea : lineas) {
    // The name is the last field and is not trimmed, so a leftover carriage return would become
    // part of it.
    if (linea.endsWith(QLatin1Char('\r'))) linea.chop(1);
    const QStringList campos = PartirLineaTerse(linea);
    if (campos.size() < 3) continue;
    // The name is kept as broadcast: blanks at its ends belong to it.
    const QString& nombre = campos.at(2);
    // A hidden network has no name; some versions of the tool print "--" in its place.
    if (nombre.isEmpty() || nombre == QLatin1String("--")) continue;
    const bool enUso = campos.at(0).trimmed() == QLatin1String("*");
    bool esNumero = false;
    int senal = campos.at(1).trimmed().toInt(&esNumero);
    if (!esNumero) senal = 0;
    auto igual = [&nombre](const TRedWifi& r) { return r.Nombre == nombre; };
    // Merges access points by name: an idle row with signal 40 and an in-use row with 70 leave one
    // entry, 70 and in use.
    auto it = std::find_if(estado.Redes.begin(), estado.Redes.end(), igual);
    if (it == estado.Redes.end()) {
      estado.Redes.append(TRedWifi{nombre, senal, enUso});
    } else {
      it->Intensidad = std::max(it->Intensidad, senal);
      it->EnUso = it->EnUso || enUso;
    }
    // The first row in use sets RedEnUso; later ones only mark their own entry.
    if (enUso && !estado.Conectado) {
      estado.Conectado = true;
      estado.RedEnUso = nombre;
    }
  }
  return estado;
}

QString TResultadoNmcli::Texto() const {
  if (!Iniciado) return QStringLiteral("No se pudo ejecutar nmcli.");
  return Salida.isEmpty() ? Errores : Salida;
}

TResultadoNmcli EjecutarNmcli(const QStringList& Argumentos, const QString& Entrada) {
  TResultadoNmcli r;
  r.Salida = EjecutarComandoShell(kProgramaNmcli, Argumentos, Entrada, &r.Iniciado, &r.Errores);
  return r;
}

TResultadoNmcli ConectarRedWifi(const QString& Nombre, const QString& Clave) {
  return EjecutarNmcli(ArgumentosConectarWifi(Nombre), EntradaClaveWifi(Clave));
}

TResultadoNmcli BorrarRedWifi(const QString& Nombre) {
  TResultadoNmcli ultimo;
  // Only the last result survives, and the plain name comes last, so a missing " 2" or " 1"
  // profile does not show as the outcome.
  for (const QStringList& argumentos : ArgumentosBorrarRedWifi(Nombre)) ultimo = EjecutarNmcli(argumentos);
  return ultimo;
}

TEstadoWifi ListarRedesWifi() {
  const TResultadoNmcli r = EjecutarNmcli(ArgumentosListarRedesWifi());
  return r.Iniciado ? LeerRedesWifi(r.Salida) : TEstadoWifi{};
}

// --- TRedesWifiThread -------------------------------------------------------------------------

TRedesWifiThread::TRedesWifiThread(QObject* Destino, std::function<void(const TEstadoWifi&)> AlTerminar)
    : Destino_(Destino), AlTerminar_(std::move(AlTerminar)) {
  // Counted from construction, not from start(). A thread that is never started emits no finished
  // signal, so it stays counted until someone deletes it.
  ++g_hilosEnCurso;
  setStackSize(4u * 1024u * 1024u);
  // The object lives on the main thread, so the end is handled there, after the work ended.
  connect(
      this, &QThread::finished, this,
      [this] {
        // Estado_ needs no lock because run() has ended by now. Destino_ turns null when its
        // object is destroyed.
        if (Destino_ && AlTerminar_) AlTerminar_(Estado_);
        // The object deletes itself, so it must be created with new and not be deleted by its
        // creator after start().
        deleteLater();
      },
      Qt::QueuedConnection);
}

TRedesWifiThread::~TRedesWifiThread() { --g_hilosEnCurso; }

int TRedesWifiThread::EnCurso() { return g_hilosEnCurso.load(); }

void TRedesWifiThread::run() { Estado_ = ListarRedesWifi(); }
