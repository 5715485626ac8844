#pragma once
// The program itself started as a user starts it, on a home folder of the test's own: the
// offscreen platform, HOME and the XDG data and settings folders inside that folder.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <memory>

inline std::unique_ptr<QProcess> IniciarPrograma(const QString& programa, const QString& carpeta,
                                                 const QStringList& argumentos = {}) {
  auto proceso = std::make_unique<QProcess>();
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  entorno.insert(QStringLiteral("HOME"), carpeta);
  entorno.insert(QStringLiteral("XDG_DATA_HOME"), carpeta + QStringLiteral("/datos"));
  entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), carpeta + QStringLiteral("/config"));
  proceso->setProcessEnvironment(entorno);
  proceso->start(programa, argumentos);
  return proceso;
}

// Asks the program to end, and ends it when it does not within ten seconds.
inline void TerminarPrograma(QProcess& proceso) {
  if (proceso.state() == QProcess::NotRunning) return;
  proceso.terminate();
  if (!proceso.waitForFinished(10000)) {
    proceso.kill();
    proceso.waitForFinished(10000);
  }
}
