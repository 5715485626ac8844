#pragma once
// The fixture of the closing and cancelling tests: the scripted printer answers the commands a
// test names with the answer it gave, and any other command with the brand's plain acceptance, so
// a road of several commands needs only the answers that steer it. Plain printers and the
// parallel device are read back from the pseudo-terminal and from a temporary file.

#include "tests/fiscal/consultas_prueba.h"
#include "tests/support/ajustes_prueba.h"

#include "settings/variables_configuracion.h"

#include <QFile>
#include <QTemporaryDir>

namespace fiscal_prueba {

class DocumentosFiscales : public ConsultasFiscales {
protected:
  void Aceptando(TLazCFMarca Marca, TRespuestas Respuestas = {}) {
    Conectar(Marca, std::move(Respuestas));
    auto respuestas = FRespuestas;
    impresora->Responder([respuestas, Marca](const QByteArray& Trama) {
      const auto r = respuestas->find(ClaveDe(Marca, Trama));
      if (r == respuestas->end()) return RespuestaAceptada(Marca, Trama);
      const char secuencia = Trama.at(Marca == TLazCFMarca::cfMarcaFiscat ? 5 : 1);
      return TRespuestaGuionada{{r->second(secuencia), 0}};
    });
  }
  // The parallel device as a file of the test's own.
  QString ArchivoLPT() {
    DispositivoLPT = dir.filePath(QStringLiteral("lp0"));
    QFile::remove(DispositivoLPT);
    return DispositivoLPT;
  }
  QByteArray LeidoLPT() const {
    QFile f(DispositivoLPT);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // What the parallel device receives for one line.
  static QByteArray RenglonLPT(const QByteArray& Texto) { return "\x1B@" + Texto + "\r\n"; }

  TAjustesDePrueba ajustes;
  QTemporaryDir dir;
};

}  // namespace fiscal_prueba
