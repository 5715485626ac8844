#pragma once
// Shared fixtures of the tests: a private data folder per test, log sinks, the clock.

#include "data/dmConexion.h"
#include "data/globales.h"
#include "tests/support/ajustes_prueba.h"

#include <QMap>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <vector>

// A log channel that keeps what it receives, for tests to read.
class TCanalMemoria : public TCanalLog {
public:
  void Entregar(const TMensajeLog& mensaje) override {
    std::lock_guard<std::mutex> l(m_mutex);
    m_mensajes.push_back(mensaje);
  }
  std::vector<TMensajeLog> Mensajes() const {
    std::lock_guard<std::mutex> l(m_mutex);
    return m_mensajes;
  }
  QStringList Textos() const;
  bool Contiene(const QString& fragmento) const;
  void Limpiar() {
    std::lock_guard<std::mutex> l(m_mutex);
    m_mensajes.clear();
  }

private:
  mutable std::mutex m_mutex;
  std::vector<TMensajeLog> m_mensajes;
};

// Each test gets a fresh data folder (XDG_DATA_HOME and HOME point into it), a fresh log, an
// account "prueba" whose database path is set but not opened, and the settings at their defaults.
class EntornoDatos : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Replaces the three log channels with memory sinks.
  void CapturarLog();
  // Opens the program-wide connection on the test account.
  void AbrirBaseGlobal();
  // Runs a statement that must succeed.
  void Ejecutar(const QString& sql);

  QString Carpeta() const { return m_dir->path(); }
  // First, so the settings are at their defaults before any other member or SetUp reads them.
  TAjustesDePrueba m_ajustes;
  std::unique_ptr<QTemporaryDir> m_dir;
  std::shared_ptr<TCanalMemoria> m_canal[3];
};

// Every file and folder under a folder (symbolic links included, not followed), by its path
// relative to it: a file's bytes, "<carpeta>" for a folder, "<enlace> " + target for a link. What
// lies inside the folders named in SinContenido (such as the log, which grows while the test
// runs) is left out; the folders themselves are not.
// The environment for a child test process that the test kills: its temporary folders go inside
// this test's own folder (TMPDIR), so they are removed with it although the child never cleans up.
QProcessEnvironment EntornoHijoDePrueba();

QMap<QString, QByteArray> FotoCarpeta(const QString& Carpeta, const QStringList& SinContenido = {});

// Fixes the clock at a moment that moves only when the test says so.
class TRelojFijo {
public:
  explicit TRelojFijo(const QDateTime& inicio);
  ~TRelojFijo();
  void Avanzar(qint64 ms);
  void Fijar(const QDateTime& momento);

private:
  std::shared_ptr<QDateTime> m_ahora;
};
