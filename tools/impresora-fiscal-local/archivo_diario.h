#pragma once
// The file a stand-in printer writes its journal to: one JSON object a line, appended and flushed
// line by line, so that whoever reads it (a test, an operator's tail) sees each request at once.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

class TArchivoDiario {
public:
  // An empty path keeps no file. False, with the reason in Error, when the file cannot be written.
  bool Abrir(const QString& Ruta, QString& Error) {
    Cerrar();
    if (Ruta.isEmpty()) return true;
    m_archivo = std::make_unique<QFile>(Ruta);
    if (m_archivo->open(QIODevice::WriteOnly | QIODevice::Append)) return true;
    Error = QStringLiteral("No se puede escribir el diario ") + Ruta;
    m_archivo.reset();
    return false;
  }
  void Escribir(const QByteArray& Linea) {
    if (!m_archivo) return;
    m_archivo->write(Linea + '\n');
    m_archivo->flush();
  }
  void Cerrar() { m_archivo.reset(); }  // QFile closes itself

private:
  std::unique_ptr<QFile> m_archivo;
};
