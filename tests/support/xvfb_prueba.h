#pragma once
// A virtual X server of the test's own, for programs the test starts that need a real display
// (the companion browser). Xvfb picks a free display number itself and writes it once it is
// ready; the server ends with this object. The test's own windows stay on Qt's offscreen
// platform: only the environment handed to the child processes points at this display.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>

class TXvfbPrueba {
public:
  // Ancho x Alto: the whole virtual screen (wide enough for the monitors a test fakes beside
  // each other).
  explicit TXvfbPrueba(int Ancho = 1920, int Alto = 1080) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
      m_error = QStringLiteral("no está Xvfb");
      return;
    }
    m_proceso.setProgram(xvfb);
    m_proceso.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(Ancho).arg(Alto),
                            QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    m_proceso.setProcessChannelMode(QProcess::SeparateChannels);
    m_proceso.start();
    if (!m_proceso.waitForStarted(10000)) {
      m_error = QStringLiteral("Xvfb no arrancó");
      return;
    }
    // The number arrives once the server accepts clients.
    QByteArray linea;
    while (!linea.contains('\n') && m_proceso.waitForReadyRead(20000)) linea += m_proceso.readAllStandardOutput();
    bool ok = false;
    const int numero = linea.trimmed().toInt(&ok);
    if (!ok) {
      m_error = QStringLiteral("Xvfb no dio su pantalla: ") + QString::fromLocal8Bit(m_proceso.readAllStandardError());
      return;
    }
    m_display = QStringLiteral(":%1").arg(numero);
  }
  ~TXvfbPrueba() {
    if (m_proceso.state() != QProcess::NotRunning) {
      m_proceso.terminate();
      if (!m_proceso.waitForFinished(10000)) m_proceso.kill();
      m_proceso.waitForFinished(5000);
    }
  }
  TXvfbPrueba(const TXvfbPrueba&) = delete;
  TXvfbPrueba& operator=(const TXvfbPrueba&) = delete;

  bool Listo() const { return !m_display.isEmpty(); }
  QString Error() const { return m_error; }
  QString Display() const { return m_display; }  // ":N"

  // The environment of a program drawn on this display (Qt's X11 platform).
  QProcessEnvironment Entorno() const {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("DISPLAY"), m_display);
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return e;
  }

private:
  QProcess m_proceso;
  QString m_display;
  QString m_error;
};

// Points the processes this one starts detached (they inherit its environment) at a display
// while it lives; the test's own windows, already on the offscreen platform, are not affected.
class TDisplayParaHijos {
public:
  explicit TDisplayParaHijos(const TXvfbPrueba& X)
      : m_display(qgetenv("DISPLAY")), m_plataforma(qgetenv("QT_QPA_PLATFORM")) {
    qputenv("DISPLAY", X.Display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
  ~TDisplayParaHijos() {
    Restaurar("DISPLAY", m_display);
    Restaurar("QT_QPA_PLATFORM", m_plataforma);
  }
  TDisplayParaHijos(const TDisplayParaHijos&) = delete;
  TDisplayParaHijos& operator=(const TDisplayParaHijos&) = delete;

private:
  static void Restaurar(const char* nombre, const QByteArray& valor) {
    if (valor.isNull()) qunsetenv(nombre);
    else qputenv(nombre, valor);
  }
  QByteArray m_display, m_plataforma;
};
