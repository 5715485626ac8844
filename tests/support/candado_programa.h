#pragma once
// A lock on files of the program's folder. That folder is the test executable's own, which every
// test process of the executable shares (the suite runs each test in both locales side by side),
// so a test that writes or removes files there holds the lock of those files while it does.

#include "data/globales.h"

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

class TCandadoCarpetaPrograma {
public:
  // Waits for the lock named Nombre (a file of that name in the program's folder).
  explicit TCandadoCarpetaPrograma(const QString& Nombre) {
    m_fd = ::open(QFile::encodeName(CarpetaPrograma() + Nombre).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
      ::close(m_fd);
      m_fd = -1;
    }
  }
  ~TCandadoCarpetaPrograma() {
    if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
  }
  TCandadoCarpetaPrograma(const TCandadoCarpetaPrograma&) = delete;
  TCandadoCarpetaPrograma& operator=(const TCandadoCarpetaPrograma&) = delete;
  bool Tomado() const { return m_fd >= 0; }

private:
  int m_fd = -1;
};
