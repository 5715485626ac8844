#include "tests/fiscal/impresora_documentos.h"

#include <sstream>

namespace impresora_documentos {

namespace {

constexpr char SOH = 0x01, STX = 0x02, ETX = 0x03, ENQ = 0x05, NAK = 0x15, FS = 0x1C;

// A Bixolon answer: STX, body, ETX, LRC; a blank keeps the LRC off the bytes that end a read.
QByteArray RespuestaBixolon(QByteArray Cuerpo) {
  for (;;) {
    const char lrc = CalcularLRC(Cuerpo + ETX);
    if (lrc != 0x05 && lrc != 0x06 && lrc != 0x15) return STX + Cuerpo + ETX + lrc;
    Cuerpo += ' ';
  }
}

// A Fiscat answer: the sequence, the code, TAB, each field followed by TAB, EOT, six status bytes,
// ENQ, inside SOH, a length field, a check field and ETX (neither field is read by the driver).
QByteArray RespuestaFiscat(char Secuencia, const QByteArray& Codigo, const QList<QByteArray>& Datos,
                           const QByteArray& Estado) {
  QByteArray c = Secuencia + Codigo + '\t';
  for (const QByteArray& d : Datos) c += d + '\t';
  return SOH + QByteArray("0000") + c + '\x04' + Estado + ENQ + "0000" + ETX;
}

bool Rechazado(const QSet<QByteArray>& Rechazados, const QByteArray& Comando) {
  for (const QByteArray& r : Rechazados)
    if (Comando.startsWith(r)) return true;
  return false;
}

}  // namespace

TPartes Partes(M Marca, const QByteArray& Trama) {
  switch (Marca) {
    case M::cfMarcaBematech: {
      QByteArray comando = Trama.mid(3, Trama.size() - 5);
      if (comando.startsWith(FS)) comando.remove(0, 1);
      return {comando};
    }
    case M::cfMarcaBixolon: return {Trama.size() > 2 ? Trama.mid(1, Trama.size() - 3) : Trama};
    case M::cfMarcaFiscat: {
      // SOH, four length characters, the sequence, the code, the fields each ended by TAB, ENQ,
      // four check characters, ETX.
      const QByteArray cuerpo = Trama.mid(6, Trama.size() - 6 - 6);
      TPartes p{cuerpo.left(4)};
      QList<QByteArray> campos = cuerpo.mid(4).split('\t');
      campos.removeLast();
      return p + campos;
    }
    default: return Trama.mid(2, Trama.size() - 2 - 5).split(FS);
  }
}

TImpresoraDocumentos::TImpresoraDocumentos(M Marca, TOpciones Opciones)
    : FMarca(Marca), FOpciones(std::move(Opciones)), FImpresora(Marca) {
  FImpresora.Responder([this](const QByteArray& Trama) { return TRespuestaGuionada{{Respuesta(Trama)}}; });
}

TImpresoraDocumentos::~TImpresoraDocumentos() = default;

void TImpresoraDocumentos::Rechazar(const QByteArray& Comando) {
  std::lock_guard<std::mutex> g(FLock);
  FOpciones.Rechazados.insert(Comando);
}

void TImpresoraDocumentos::Aceptar(const QByteArray& Comando) {
  std::lock_guard<std::mutex> g(FLock);
  FOpciones.Rechazados.remove(Comando);
}

QByteArray TImpresoraDocumentos::Respuesta(const QByteArray& Trama) {
  const TPartes p = Partes(FMarca, Trama);
  const QByteArray comando = p.value(0);
  QSet<QByteArray> rechazados;
  {
    std::lock_guard<std::mutex> g(FLock);
    rechazados = FOpciones.Rechazados;
  }
  const bool rechazado = Rechazado(rechazados, comando);
  const char seq = Trama.size() > 1 ? Trama.at(1) : char(0x21);
  const QByteArray c2(2, '\0');
  switch (FMarca) {
    case M::cfMarcaEpson: {
      const QByteArray& ei = FOpciones.EstadoImpresora;
      if (comando == "*" && p.value(1) == "C") return RespuestaStx(seq, {"*", ei, "0000", "20123456786", "0003"});
      if (comando == "*" && p.value(1) == "N")
        return RespuestaStx(seq, {"*", ei, "0000", "a", "b", "c", "d", "e", "f", FOpciones.RegistroEpson});
      if (comando == "*" && p.value(1) == "A") {
        QList<QByteArray> campos = {"*", ei, "0000"};
        for (int i = 3; i <= 12; ++i) campos << QByteArray::number(NumeroEpson(i));
        return RespuestaStx(seq, campos);
      }
      return RespuestaStx(seq, {comando, ei, rechazado ? "8020" : "0000"});
    }
    case M::cfMarcaEpson2daGen: {
      if (comando == QByteArray("\x05\x07")) return RespuestaStx(seq, {c2, c2, "", c2, "", "", "20111111112", "0005"});
      if (comando == QByteArray("\x08\x0A")) return RespuestaStx(seq, {c2, c2, "", c2, "", "", "", "123", "N"});
      if (comando == QByteArray("\x08\x30"))
        return RespuestaStx(
            seq, {c2, c2, "", c2, "", "", "", "", "", QByteArray::number(NumeroEpson2G(p.value(2).toInt()))});
      return RespuestaStx(seq, {c2, c2, "", rechazado ? QByteArray("\x08\x01") : c2});
    }
    case M::cfMarcaHasar: {
      const QByteArray& ei = FOpciones.EstadoImpresora;
      if (comando == "*") return RespuestaStx(seq, {"*", ei, "0000", "203", "x", "205"});
      if (comando == "\x7F") return RespuestaStx(seq, {"\x7F", ei, "0000", FOpciones.ModeloHasar});
      if (comando == "s")
        return RespuestaStx(seq, {"s", ei, "0000", "30712345679", "x", FOpciones.RegistroHasar, "y", "0002"});
      return RespuestaStx(seq, {comando, ei, rechazado ? "0020" : "0000"});
    }
    case M::cfMarcaBematech: {
      if (comando == "#<") return "\x02MP-4000 FI";
      if (comando == QByteArray("#\x00", 2))
        return "\x02"
               "BE0123456700005";
      if (comando == "#*")
        return "\x02"
               "20333333334";
      if (comando == "\x1A") return "\x06";
      // The counters: the digits after the first four bytes, without the last four.
      if (comando == "#7" || comando == "#\xFF")
        return "\x02"
               "000"
               "00001234"
               "0000";
      return rechazado ? QByteArray("\x02\x00\x01", 3) : QByteArray("\x02\x00\x00", 3);
    }
    case M::cfMarcaBixolon: {
      if (comando == "SV") return RespuestaBixolon("SRP-270F");
      if (comando == "S5") return RespuestaBixolon("S520444444445\nx\nZ1B0000007\n");
      if (comando == "S1") return RespuestaBixolon("S1\nx\n41\ny\n61\nz");
      if (rechazado) return QByteArray(1, NAK);
      return QByteArray("\x02\x40\x40\x03\x03");
    }
    case M::cfMarcaFiscat: {
      const char fseq = Trama.size() > 5 ? Trama.at(5) : char(0x21);
      const QByteArray bien(6, '\0');
      const QByteArray mal = QByteArray(1, 0x20) + QByteArray(5, '\0');
      if (comando == NibblesFiscat("004C")) return RespuestaFiscat(fseq, comando, {"a", "b", "77"}, bien);
      if (comando == NibblesFiscat("0038")) return RespuestaFiscat(fseq, comando, {"88"}, rechazado ? mal : bien);
      return RespuestaFiscat(fseq, comando, {}, rechazado ? mal : bien);
    }
    default: return {};
  }
}

TBancoDocumento::TBancoDocumento(M Marca_, TOpciones Opciones) : Marca(Marca_) {
  Impresora = std::make_unique<TImpresoraDocumentos>(Marca, std::move(Opciones));
  Driver = std::make_unique<TLazCFComponente>();
  Driver->SetMarca(Marca);
  Driver->SetPuerto(Impresora->Puerto());
  Driver->SetTiempos(TiemposPrueba());
  Driver->SetLogWindow(&Log);
  Driver->SetStatusDisplay(&Visor);
  Visor.Contar = [this] { return int(Impresora->Tramas().size()); };
}

TBancoDocumento::~TBancoDocumento() {
  Driver.reset();
  Impresora.reset();
}

QList<TPartes> TBancoDocumento::Desde(const QString& Texto) const {
  const qsizetype i = Visor.Textos.indexOf(Texto);
  if (i < 0) return {};
  QList<TPartes> r;
  const QList<QByteArray> tramas = Impresora->Tramas();
  for (qsizetype t = Visor.Cuentas.at(i); t < tramas.size(); ++t) r << Partes(Marca, tramas.at(t));
  return r;
}

QList<QByteArray> TBancoDocumento::Comandos() const {
  QList<QByteArray> r;
  for (const QByteArray& t : Impresora->Tramas()) r << Partes(Marca, t).value(0);
  return r;
}

QString TextoDeExcepcion(const std::function<void()>& Operacion) {
  try {
    Operacion();
  } catch (const TErrorFiscal& e) {
    return e.Mensaje();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
  return {};
}

std::string Mostrar(const QList<TPartes>& Tramas) {
  std::ostringstream s;
  for (const TPartes& t : Tramas) {
    s << "\n ";
    for (const QByteArray& p : t) s << " [" << p.toHex(' ').toStdString() << "]";
  }
  return s.str();
}

}  // namespace impresora_documentos
