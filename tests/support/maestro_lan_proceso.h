#pragma once
// The maestro-lan test program (tests/support/maestro_lan.cpp) run for a test: a real LAN master
// terminal on 127.0.0.2 and a free port, with its own data folder and the LAN pair it is given,
// and its database read back through mostrova_consulta_base. The programs' paths come from the
// test target (MOSTROVA_MAESTRO_LAN, MOSTROVA_CONSULTA_BASE).

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class TMaestroLANProceso {
public:
  TMaestroLANProceso(const QString& Id, const QString& Codigo, int Mesas = 10) {
    m_entorno = QProcessEnvironment::systemEnvironment();
    m_entorno.insert(QStringLiteral("HOME"), m_dir.path());
    m_entorno.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("share")));
    m_entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    m_proceso.setProcessEnvironment(m_entorno);
    m_proceso.start(QStringLiteral(MOSTROVA_MAESTRO_LAN),
                    {QStringLiteral("--id"), Id, QStringLiteral("--codigo"), Codigo, QStringLiteral("--mesas"),
                     QString::number(Mesas)});
    // The program prints its port and its database once it listens.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 && (m_puerto == 0 || m_base.isEmpty())) {
      if (!m_proceso.waitForReadyRead(1000) && m_proceso.state() == QProcess::NotRunning) break;
      while (m_proceso.canReadLine()) {
        const QString linea = QString::fromUtf8(m_proceso.readLine()).trimmed();
        if (linea.startsWith(QStringLiteral("PUERTO "))) m_puerto = linea.mid(7).toInt();
        if (linea.startsWith(QStringLiteral("BASE "))) m_base = linea.mid(5);
      }
    }
  }
  ~TMaestroLANProceso() { Detener(); }
  TMaestroLANProceso(const TMaestroLANProceso&) = delete;
  TMaestroLANProceso& operator=(const TMaestroLANProceso&) = delete;

  // 0 when the program did not start listening.
  int Puerto() const { return m_puerto; }
  // What a terminal types as the master's address.
  QString Direccion() const { return QStringLiteral("127.0.0.2:") + QString::number(m_puerto); }
  QString Url(const QString& Ruta) const { return QStringLiteral("http://") + Direccion() + Ruta; }
  // What the program wrote on its error output.
  QString Errores() { return QString::fromUtf8(m_proceso.readAllStandardError()); }

  // The rows of a query on the master's database, each its columns joined by '|'; the reader's
  // error text as the one row "ERROR: ..." when it failed.
  QStringList Consulta(const QString& Sql) const {
    QProcess q;
    q.setProcessEnvironment(m_entorno);
    q.start(QStringLiteral(MOSTROVA_CONSULTA_BASE), {m_base, Sql});
    q.waitForFinished(30000);
    if (q.exitCode() != 0) return {QStringLiteral("ERROR: ") + QString::fromUtf8(q.readAllStandardError())};
    return QString::fromUtf8(q.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  // The first column of the first row; empty when none.
  QString Valor(const QString& Sql) const {
    const QStringList filas = Consulta(Sql);
    return filas.isEmpty() ? QString() : filas.first().section(QLatin1Char('|'), 0, 0);
  }

  // Ends the program (a stopped master); nothing when it is not running.
  void Detener() {
    if (m_proceso.state() == QProcess::NotRunning) return;
    m_proceso.terminate();
    if (!m_proceso.waitForFinished(10000)) {
      m_proceso.kill();
      m_proceso.waitForFinished(10000);
    }
  }

private:
  QTemporaryDir m_dir;
  QProcessEnvironment m_entorno;
  QProcess m_proceso;
  int m_puerto = 0;
  QString m_base;
};
