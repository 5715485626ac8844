#pragma once
// The fixture of the fiscal ticket tests: a scripted printer of each brand that answers the
// start-up's queries as a printer with its taxpayer data, its ticket counter as 77 (Epson),
// 78 (second-generation Epson) or 79 (Hasar), accepts every other command, and refuses the
// commands a test names with the brand's own status (Epson fiscal bit 15 and bit 5, Hasar fiscal
// bit 5, a second-generation return code, a Bematech ST2, a Fiscat status byte). The frames are
// read back as their command and fields, the bytes between the envelope the protocol adds.

#include "tests/fiscal/consultas_prueba.h"

#include "data/globales_textos.h"
#include "settings/variables_configuracion.h"

#include <QSet>
#include <QTemporaryDir>

namespace tique_prueba {

using namespace fiscal_prueba;
using M = TLazCFMarca;

// A Bixolon answer whose check byte never ends a read early.
inline QByteArray BixolonSegura(QByteArray Cuerpo) {
  for (;;) {
    const char lrc = CalcularLRC(Cuerpo + '\x03');
    if (lrc != 0x05 && lrc != 0x06 && lrc != 0x15) return '\x02' + Cuerpo + '\x03' + lrc;
    Cuerpo += ' ';
  }
}

// The answer of the scripted printer to a command, by its key (ClaveDe).
inline QByteArray Contestar(M Marca, const QByteArray& Clave, char Seq, bool Rechazo, bool PocoPapel = false) {
  const QByteArray c2(2, '\0');
  switch (Marca) {
    case M::cfMarcaEpson:
      if (Rechazo) return Epson(Clave.left(1), {}, "0000", "8020")(Seq);
      if (Clave == "*|C") return Epson("*", {"20123456786", "0003"})(Seq);
      if (Clave == "*|N") return Epson("*", {"a", "b", "c", "d", "e", "f", "PEL0012345"})(Seq);
      if (Clave == "*|A") return Epson("*", {"0", "0", "00000077", "0", "00000045"})(Seq);
      return Epson(Clave.left(1), {})(Seq);
    case M::cfMarcaEpson2daGen:
      if (Rechazo) return RespuestaStx(Seq, {c2, c2, c2, QByteArray("\x01\x01", 2)});
      if (Clave == "\x05\x07") return Epson2G({"", "", "20111111112", "0005"})(Seq);
      if (Clave == "\x08\x0A") return Epson2G({"", "", "", "123", "N"})(Seq);
      if (Clave == "\x08\x30") return Epson2G({"0", "0", "0", "0", "0", "00000078"})(Seq);
      return Epson2G({})(Seq);
    case M::cfMarcaHasar:
      if (Rechazo) return Epson(Clave.left(1), {}, "0000", "0020")(Seq);
      if (Clave == "\x7F") return Epson("\x7F", {"HASAR SMH/P-330F v2.01"})(Seq);
      if (Clave == "s") return Epson("s", {"30712345679", "x", "ABC1234567", "y", "0002"})(Seq);
      if (Clave == "*") return Epson("*", {"00000079", "0", "00000080"})(Seq);
      return Epson(Clave.left(1), {})(Seq);
    case M::cfMarcaBematech:
      if (Rechazo) return Hexa("02 00 08");
      if (Clave == "#<") return QByteArray("\x02MP-4000 FI");
      if (Clave == QByteArray("\x23\x00", 2))
        return QByteArray(
            "\x02"
            "BE0123456700005");
      if (Clave == "#*")
        return QByteArray(
            "\x02"
            "20333333334");
      return Hexa("02 00 00");
    case M::cfMarcaBixolon:
      if (Clave == "SV") return BixolonSegura("SRP-270F");
      if (Clave == "S5") return BixolonSegura("S520444444445\nx\nZ1B0000007\n");
      return Hexa("02 40 40 03 03");
    case M::cfMarcaFiscat: {
      QByteArray c = Seq + Clave + '\t';
      // Status byte 1 bit 5 refuses; byte 3 bit 1 reports low paper.
      const QByteArray estado = QByteArray(Rechazo ? "\xA0" : "\x80") + '\x80' + (PocoPapel ? '\x82' : '\x80');
      return RespuestaFiscat(c + '\x04' + estado + QByteArray(3, '\x80') + '\x05');
    }
    default: return {};
  }
}

class Tique : public DriverFiscal {
protected:
  void SetUp() override {
    // Printed amounts carry the program's separator: a comma, as an Argentine desk has it.
    TSeparadoresRegionales s;
    s.Decimal = QLatin1Char(',');
    s.Miles = QLatin1Char('.');
    EstablecerSeparadoresRegionales(s);
  }
  void TearDown() override {
    DriverFiscal::TearDown();
    RestablecerSeparadoresRegionales();
  }

  // A driver of the brand on the scripted printer; Rechazados are the keys of the commands it
  // refuses. The driver is initialised twice, so that FramesInit is what each later start-up
  // (the one inside Tic_Open) sends.
  void Conectar(M Marca, QSet<QByteArray> Rechazados = {}, bool Inicializar = true) {
    DriverFiscal::TearDown();
    log.Limpiar();
    visor.Textos.clear();
    visor.Cursores = 0;
    FRechazados = std::make_shared<QSet<QByteArray>>(std::move(Rechazados));
    Preparar(Marca);
    FPocoPapel = std::make_shared<QSet<QByteArray>>();
    auto rechazados = FRechazados;
    auto pocoPapel = FPocoPapel;
    impresora->Responder([Marca, rechazados, pocoPapel](const QByteArray& Trama) {
      const QByteArray clave = ClaveDe(Marca, Trama);
      const char seq = Trama.size() > 5 ? Trama.at(Marca == M::cfMarcaFiscat ? 5 : 1) : char(0);
      const QByteArray r = Contestar(Marca, clave, seq, rechazados->contains(clave), pocoPapel->contains(clave));
      return r.isEmpty() ? TRespuestaGuionada{} : TRespuestaGuionada{{r, 0}};
    });
    FramesInit = 0;
    if (!Inicializar) return;
    QString mensaje;
    ASSERT_TRUE(driver->Init(mensaje)) << mensaje.toStdString() << Lineas().join('\n').toStdString();
    const qsizetype antes = impresora->Tramas().size();
    ASSERT_TRUE(driver->Init(mensaje)) << mensaje.toStdString();
    FramesInit = int(impresora->Tramas().size() - antes);
  }
  void Rechazar(const QByteArray& Clave) { FRechazados->insert(Clave); }
  // The answer to that command reports low paper (Fiscat only).
  void ConPocoPapel(const QByteArray& Clave) { FPocoPapel->insert(Clave); }

  int Cuantas() const { return int(impresora->Tramas().size()); }
  // The command and fields of each frame from the one at Desde on (skipping a start-up's frames
  // when SaltarInit), FS shown as '|' for the STX brands.
  QList<QByteArray> Cuerpos(int Desde, bool SaltarInit = false) const {
    const QList<QByteArray> t = impresora->Tramas();
    QList<QByteArray> r;
    for (qsizetype i = Desde + (SaltarInit ? FramesInit : 0); i < t.size(); ++i) r << Cuerpo(t[i]);
    return r;
  }
  QByteArray Cuerpo(const QByteArray& Trama) const {
    const M marca = driver->Marca();
    switch (marca) {
      case M::cfMarcaBematech: return ClaveDe(marca, Trama);
      case M::cfMarcaFiscat: return Trama.mid(6, Trama.indexOf('\x05') - 6);
      default: {
        QByteArray c = Trama.mid(2, Trama.lastIndexOf('\x03') - 2);
        return c.replace('\x1C', '|');
      }
    }
  }

  QStringList LineasQueEmpiezan(const QString& Prefijo) const {
    QStringList r;
    for (const QString& l : log.Lineas())
      if (l.startsWith(Prefijo)) r << l;
    return r;
  }
  // The bytes outside any frame (a plain printer's lines) once Cuantos of them arrived; a bounded
  // wait that only a failing case uses up.
  QByteArray EsperarSobrantes(qsizetype Cuantos) const {
    for (int i = 0; i < 600 && impresora->Sobrantes().size() < Cuantos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return impresora->Sobrantes();
  }

  int FramesInit = 0;
  std::shared_ptr<QSet<QByteArray>> FRechazados;
  std::shared_ptr<QSet<QByteArray>> FPocoPapel;
};

// A parallel printer: a temporary file set as the device, read back as lines.
class ArchivoLPT {
public:
  ArchivoLPT() : FAnterior(DispositivoLPT) { DispositivoLPT = FDir.filePath(QStringLiteral("lp0")); }
  ~ArchivoLPT() { DispositivoLPT = FAnterior; }
  QByteArray Contenido() const {
    QFile f(FDir.filePath(QStringLiteral("lp0")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Each printed line without the printer reset in front and the CR LF after it.
  QList<QByteArray> Lineas() const {
    QList<QByteArray> r;
    for (QByteArray l : Contenido().split('\n')) {
      if (l.isEmpty()) continue;
      if (l.startsWith("\x1B@")) l.remove(0, 2);
      if (l.endsWith('\r')) l.chop(1);
      r << l;
    }
    return r;
  }

private:
  QTemporaryDir FDir;
  QString FAnterior;
};

}  // namespace tique_prueba
