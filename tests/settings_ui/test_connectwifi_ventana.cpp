// The Wi-Fi window offscreen over a fake nmcli on PATH (a script the test writes into a temporary
// folder) that records each call's arguments and standard input and prints set answers: the list
// with escaped colons, a hidden network, a name seen twice and the row in use (saved to
// build/capturas/wifi.png); a name holding quotes and a semicolon reaching the tool as one
// argument with the key on its standard input and nowhere else; a blank or cancelled key; the
// disconnect's three deletes in order; no nmcli at all; a window closed while its list is read.
#include "settings/ui/uconnectwifi.h"

#include "data/ganchos.h"
#include "data/reloj.h"
#include "kit/ThemeButton.h"
#include "kit/uaviso.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/espera_prueba.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

#include <vector>

namespace {

// The fake tool. Calls other than the list are numbered: "llamada.N" holds one argument per line,
// "entrada.N" what reached the standard input. The list answers "lista"; while "bloquear" exists
// it first marks "leyendo" and waits for "seguir".
const char kFalsoNmcli[] = R"guion(#!/bin/sh
d="$(dirname "$0")"
if [ "$5" = "wifi" ] && [ "$6" = "list" ]; then
  echo x >> "$d/listas"
  if [ -f "$d/bloquear" ]; then
    : > "$d/leyendo"
    while [ ! -f "$d/seguir" ]; do sleep 0.02; done
  fi
  cat "$d/lista"
  exit 0
fi
n=$(cat "$d/n" 2>/dev/null || echo 0); n=$((n+1)); echo $n > "$d/n"
for a in "$@"; do printf '%s\n' "$a"; done > "$d/llamada.$n"
cat > "$d/entrada.$n"
case "$1 $2" in
  "--ask device") echo "Device 'wlan0' successfully activated with 'c0ffee'." ;;
  "connection delete") echo "Connection '$3' successfully deleted." ;;
esac
)guion";

class VentanaWifi : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    ASSERT_TRUE(bin.isValid());
    pathPrevio = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ":" + pathPrevio);
    Escribir(QStringLiteral("nmcli"), kFalsoNmcli);
    ASSERT_TRUE(QFile::setPermissions(bin.filePath(QStringLiteral("nmcli")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    Escribir(QStringLiteral("lista"), "");
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s);
      return respuesta;
    });
    InstalarGanchoTexto([this](const TSolicitudTexto& s) {
      textos.push_back(s);
      return clave;
    });
    EstablecerPausa([this](int ms) { pausas.push_back(ms); });
    WifiConectado = false;
    RedWifiElegida = QStringLiteral("de antes");
  }
  void TearDown() override {
    Escribir(QStringLiteral("seguir"), "");
    EXPECT_TRUE(EsperarQue([] { return TRedesWifiThread::EnCurso() == 0; }, 20000));
    RestablecerPausa();
    InstalarGanchoTexto({});
    InstalarGanchoMensaje({});
    qputenv("PATH", pathPrevio);
    WifiConectado = false;
    RedWifiElegida.clear();
    EntornoDatos::TearDown();
  }
  void Escribir(const QString& Nombre, const QByteArray& Contenido) {
    QFile f(bin.filePath(Nombre));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Contenido);
  }
  QByteArray Leer(const QString& Nombre) const {
    QFile f(bin.filePath(Nombre));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sin archivo>");
  }
  int Llamadas() const { return QDir(bin.path()).entryList({QStringLiteral("llamada.*")}).size(); }
  int Listas() const { return Leer(QStringLiteral("listas")).count('\n'); }
  // Shows the window and waits for its first list.
  void Abrir(Tfrmconnectwifi& v) {
    v.show();
    ASSERT_TRUE(EsperarQue([&v] { return !v.LeyendoRedes(); }, 20000));
  }
  static QStringList Filas(const Tfrmconnectwifi& v) {
    QStringList filas;
    for (int i = 0; i < v.lvRedes->topLevelItemCount(); ++i)
      filas << v.lvRedes->topLevelItem(i)->text(0) + QLatin1Char('|') + v.lvRedes->topLevelItem(i)->text(1);
    return filas;
  }
  static void Elegir(Tfrmconnectwifi& v, const QString& Nombre) {
    const QList<QTreeWidgetItem*> l = v.lvRedes->findItems(Nombre, Qt::MatchExactly, 0);
    ASSERT_EQ(l.size(), 1) << Nombre.toStdString();
    v.lvRedes->setCurrentItem(l.first());
  }
  bool LogContiene(const QString& Texto) const {
    for (const auto& canal : m_canal)
      if (canal && canal->Contiene(Texto)) return true;
    return false;
  }

  QTemporaryDir bin;
  QByteArray pathPrevio;
  std::vector<TSolicitudMensaje> mensajes;
  std::vector<TSolicitudTexto> textos;
  std::vector<int> pausas;
  TBoton respuesta = TBoton::Ok;
  std::optional<QString> clave;
};

const QByteArray kListaConectada =
    " :40:Bar\n"
    " :62:Casa\\:Sur\n"
    " :50:\n"
    "*:70:Oficina\n"
    " :85:Bar\n";

}  // namespace

TEST_F(VentanaWifi, LaListaLeidaYLaRedEnUso) {
  Escribir(QStringLiteral("lista"), kListaConectada);
  Tfrmconnectwifi v;
  // The window's creation forgets the name chosen before; both panels start hidden.
  EXPECT_EQ(RedWifiElegida, QString());
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Conección Wifi "));
  EXPECT_EQ(v.lvRedes->headerItem()->text(0), QStringLiteral("Nombre de la Red"));
  EXPECT_EQ(v.lvRedes->headerItem()->text(1), QStringLiteral("Intensidad"));
  EXPECT_TRUE(v.pnlConectado->isHidden());
  EXPECT_TRUE(v.pnlDesconectado->isHidden());
  EXPECT_EQ(v.tmrRefresh->interval(), 5000);
  EXPECT_EQ(v.actCancelar->shortcut(), QKeySequence(Qt::Key_Escape));
  EXPECT_EQ(v.sbConectar->text(), QStringLiteral("Conectar"));
  EXPECT_EQ(v.sbDesconectar->text(), QStringLiteral("Desconectar"));
  // Its notice is its own, above it; the program-wide one is not touched.
  ASSERT_NE(v.Aviso(), nullptr);
  EXPECT_EQ(v.Aviso()->parentWidget(), &v);
  EXPECT_NE(v.Aviso(), frmAviso);

  Abrir(v);
  EXPECT_TRUE(v.tmrRefresh->isActive());
  // Descending on the name, the hidden network left out, Bar once with its stronger signal.
  EXPECT_EQ(Filas(v), QStringList({"Oficina|70%", "Casa:Sur|62%", "Bar|85%"}));
  EXPECT_TRUE(WifiConectado);
  EXPECT_EQ(RedWifiElegida, QStringLiteral("Oficina"));
  EXPECT_FALSE(v.pnlConectado->isHidden());
  EXPECT_EQ(v.lblConectado->text(), QStringLiteral("Conectado a Oficina"));
  EXPECT_TRUE(v.pnlDesconectado->isHidden());
  // While connected a selection takes no other name.
  Elegir(v, QStringLiteral("Bar"));
  EXPECT_EQ(RedWifiElegida, QStringLiteral("Oficina"));
  EXPECT_TRUE(GuardarCaptura(v, QStringLiteral("wifi"), QSize(560, 480)));

  // A refresh clears the flag and hides both panels before the list comes back.
  Escribir(QStringLiteral("lista"), " :40:Bar\n :62:Casa\\:Sur\n");
  v.tmrRefreshTimer();
  EXPECT_FALSE(WifiConectado);
  EXPECT_TRUE(v.pnlConectado->isHidden());
  EXPECT_TRUE(v.pnlDesconectado->isHidden());
  ASSERT_TRUE(EsperarQue([&v] { return !v.LeyendoRedes(); }, 20000));
  EXPECT_EQ(Filas(v), QStringList({"Casa:Sur|62%", "Bar|40%"}));
  EXPECT_FALSE(WifiConectado);
  EXPECT_TRUE(v.pnlConectado->isHidden());
  EXPECT_TRUE(mensajes.empty());
}

TEST_F(VentanaWifi, ConectarConNombreRaroYLaClavePorLaEntrada) {
  const QString raro = QStringLiteral("Bar \"Tito\"; rm -rf ~ $(id)");
  Escribir(QStringLiteral("lista"), " :66:" + raro.toUtf8() + "\n :30:Otra\n");
  Tfrmconnectwifi v;
  Abrir(v);
  EXPECT_FALSE(WifiConectado);
  EXPECT_TRUE(v.pnlDesconectado->isHidden());
  Elegir(v, raro);
  EXPECT_EQ(RedWifiElegida, raro);
  EXPECT_FALSE(v.pnlDesconectado->isHidden());
  EXPECT_EQ(v.lblDesconectado->text(), QStringLiteral("Conectar a ") + raro);
  EXPECT_FALSE(v.sbConectar->isHidden());

  const QString secreto = QStringLiteral("Cl4ve-Secreta \"x\"");
  clave = secreto;
  v.sbConectar->click();
  ASSERT_EQ(textos.size(), 1u);
  EXPECT_EQ(textos[0].Titulo, QStringLiteral("Clave WiFi"));
  EXPECT_EQ(textos[0].Texto, QStringLiteral("Ingrese la clave de la Red [") + raro + QStringLiteral("]"));
  EXPECT_TRUE(textos[0].Oculto);
  EXPECT_EQ(pausas, std::vector<int>{200});
  EXPECT_EQ(v.Aviso()->lblInfo->text(), QStringLiteral("Conectando a [") + raro + QStringLiteral("]..."));
  ASSERT_EQ(Llamadas(), 1);
  EXPECT_EQ(Leer(QStringLiteral("llamada.1")), ("--ask\ndevice\nwifi\nconnect\n" + raro + "\n").toUtf8());
  EXPECT_EQ(Leer(QStringLiteral("entrada.1")), (secreto + "\n").toUtf8());
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Coneccion WiFi"));
  EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Informacion);
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("Device 'wlan0' successfully activated with 'c0ffee'."));
  EXPECT_TRUE(v.sbConectar->isEnabled());
  // The key is in no argument of any call, nor in the log.
  ASSERT_TRUE(EsperarQue([&v] { return !v.LeyendoRedes(); }, 20000));
  for (const QString& f : QDir(bin.path()).entryList({QStringLiteral("llamada.*")}))
    EXPECT_FALSE(Leer(f).contains(secreto.toUtf8())) << f.toStdString();
  EXPECT_FALSE(LogContiene(secreto));
}

TEST_F(VentanaWifi, SinClaveNoSeEjecutaNada) {
  Escribir(QStringLiteral("lista"), " :66:Casa\n");
  struct Caso {
    std::optional<QString> clave;
    bool error;
  };
  const Caso casos[] = {{QStringLiteral("   "), true}, {QString(), true}, {std::nullopt, false}};
  Tfrmconnectwifi v;
  Abrir(v);
  Elegir(v, QStringLiteral("Casa"));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.clave ? c.clave->toStdString() : std::string("<cancelada>"));
    mensajes.clear();
    clave = c.clave;
    v.sbConectar->click();
    EXPECT_EQ(Llamadas(), 0);
    EXPECT_TRUE(pausas.empty());
    EXPECT_TRUE(v.sbConectar->isEnabled());
    EXPECT_TRUE(v.tmrRefresh->isActive());
    if (c.error) {
      ASSERT_EQ(mensajes.size(), 1u);
      EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Error"));
      EXPECT_EQ(mensajes[0].Texto, QStringLiteral("Debe ingresar una clave"));
      EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Error);
    } else {
      EXPECT_TRUE(mensajes.empty());
    }
  }
  // Nothing chosen: the connect asks nothing.
  textos.clear();
  RedWifiElegida.clear();
  v.sbConectar->click();
  EXPECT_TRUE(textos.empty());
  EXPECT_EQ(Llamadas(), 0);
}

TEST_F(VentanaWifi, DesconectarBorraLosTresPerfilesEnOrden) {
  Escribir(QStringLiteral("lista"), kListaConectada);
  Tfrmconnectwifi v;
  Abrir(v);
  ASSERT_TRUE(WifiConectado);

  // Cancel runs nothing.
  respuesta = TBoton::Cancelar;
  v.sbDesconectar->click();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Mostrova"));
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("Esta seguro de desconectarse y borrar la red [Oficina]?"));
  EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Confirmacion);
  EXPECT_EQ(mensajes[0].Botones, TJuegoBotones::OkCancelar);
  EXPECT_EQ(Llamadas(), 0);
  EXPECT_TRUE(v.sbDesconectar->isEnabled());

  mensajes.clear();
  respuesta = TBoton::Ok;
  Escribir(QStringLiteral("lista"), " :40:Bar\n");
  const int listasAntes = Listas();
  v.sbDesconectar->click();
  ASSERT_EQ(Llamadas(), 3);
  EXPECT_EQ(Leer(QStringLiteral("llamada.1")), "connection\ndelete\nOficina 2\n");
  EXPECT_EQ(Leer(QStringLiteral("llamada.2")), "connection\ndelete\nOficina 1\n");
  EXPECT_EQ(Leer(QStringLiteral("llamada.3")), "connection\ndelete\nOficina\n");
  EXPECT_EQ(v.Aviso()->lblInfo->text(), QStringLiteral("Desconectando de la red"));
  ASSERT_EQ(mensajes.size(), 2u);
  EXPECT_EQ(mensajes[1].Titulo, QStringLiteral("Coneccion WiFi"));
  EXPECT_EQ(mensajes[1].Texto, QStringLiteral("Connection 'Oficina' successfully deleted."));
  EXPECT_TRUE(v.sbDesconectar->isEnabled());
  // The refresh read the list again: no longer connected.
  ASSERT_TRUE(EsperarQue([&v] { return !v.LeyendoRedes(); }, 20000));
  EXPECT_GT(Listas(), listasAntes);
  EXPECT_FALSE(WifiConectado);
  EXPECT_TRUE(v.pnlConectado->isHidden());
}

TEST_F(VentanaWifi, SinNmcliElMensaje) {
  QTemporaryDir vacia;
  qputenv("PATH", QFile::encodeName(vacia.path()));
  Tfrmconnectwifi v;
  Abrir(v);
  EXPECT_EQ(v.lvRedes->topLevelItemCount(), 0);
  RedWifiElegida = QStringLiteral("Casa");
  clave = QStringLiteral("clave");
  v.sbConectarClick();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Coneccion WiFi"));
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("No se pudo ejecutar nmcli."));
  EXPECT_TRUE(v.sbConectar->isEnabled());
}

TEST_F(VentanaWifi, VentanaCerradaMientrasSeLeeLaLista) {
  Escribir(QStringLiteral("lista"), kListaConectada);
  Escribir(QStringLiteral("bloquear"), "");
  auto* v = new Tfrmconnectwifi;
  v->show();
  ASSERT_TRUE(EsperarQue([this] { return QFile::exists(bin.filePath(QStringLiteral("leyendo"))); }, 20000));
  // A refresh while the read runs is not doubled.
  v->tmrRefreshTimer();
  v->tmrRefreshTimer();
  EXPECT_EQ(Listas(), 1);
  EXPECT_TRUE(v->LeyendoRedes());
  delete v;
  Escribir(QStringLiteral("seguir"), "");
  ASSERT_TRUE(EsperarQue([] { return TRedesWifiThread::EnCurso() == 0; }, 20000));
  // The list with its row in use reached no window and no value.
  EXPECT_FALSE(WifiConectado);
  EXPECT_EQ(RedWifiElegida, QString());
  EXPECT_EQ(Listas(), 1);
}
