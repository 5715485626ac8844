// Reading command frames strictly and building answer frames.
#include "tools/impresora-fiscal-local/tramas.h"

using namespace tramas;

namespace {

// One row ties an enum value to the two texts that stand for it, so the conversions in both
// directions read the same table.
struct TNombreMarca {
  TMarcaSimulada Marca;
  const char* Texto;
  const char* Protocolo;
};

// A value added to TMarcaSimulada needs a row here: Nombre falls back to the first row for a value
// it cannot find, and MarcaDesdeTexto knows no texts but these.
constexpr TNombreMarca kMarcas[] = {
    {TMarcaSimulada::Epson, "epson", "EPSON SERIAL"},
    {TMarcaSimulada::Epson2G, "epson2g", "EPSON 2DA GEN SERIAL"},
    {TMarcaSimulada::Hasar, "hasar", "HASAR SERIAL"},
    {TMarcaSimulada::Bematech, "bematech", "BEMATECH SERIAL"},
    {TMarcaSimulada::Bixolon, "bixolon", "BIXOLON SERIAL"},
    {TMarcaSimulada::Fiscat, "fiscat", "FISCAT SERIAL"},
    {TMarcaSimulada::COM, "com", "SERIAL"},
    {TMarcaSimulada::COMPOS, "compos", "ESC/POS"},
    {TMarcaSimulada::COMZPL, "comzpl", "TZPL"},
};

// The reference points into the static table, so it stays valid for the whole run.
const TNombreMarca& Nombre(TMarcaSimulada m) {
  for (const auto& n : kMarcas)
    if (n.Marca == m) return n;
  return kMarcas[0];
}

// The longest command frame a printer takes; a length field beyond it is refused at once instead
// of waiting for bytes that will never come.
constexpr int kTramaMaxima = 2048;

// Builds a refusal. Consumidos tells the caller how many bytes to drop from the front of its
// buffer; Trama keeps its defaults.
TResultadoTrama Falla(int consumidos, const QString& texto) {
  TResultadoTrama r;
  r.Estado = TLecturaTrama::Falla;
  r.Consumidos = consumidos;
  r.Falla = texto;
  return r;
}

// The default result already means Incompleta with zero bytes consumed, so the buffer stays whole
// and the next attempt reads it again from its first byte.
TResultadoTrama Incompleta() { return {}; }

// The parameter is unsigned so that 0x9E to 0xFF compare as large numbers; as a signed char they
// would be negative.
bool SecuenciaValida(TMarcaSimulada m, unsigned char s) {
  if (m == TMarcaSimulada::Epson2G) return s >= 0x9E;
  return s >= 0x20 && s <= 0x7F;
}

// The digits ten to fifteen are the bytes 0x3A to 0x3F, not the letters A to F.
bool EsNibble(char c) { return static_cast<unsigned char>(c) >= 0x30 && static_cast<unsigned char>(c) <= 0x3F; }

// Most significant digit first: 30 30 32 3A gives 0, 0, 2, 10, which is 42. The bytes must have
// passed EsNibble, since nothing is checked here.
int ValorNibbles(const QByteArray& b) {
  int v = 0;
  for (char c : b) v = v * 16 + (static_cast<unsigned char>(c) - 0x30);
  return v;
}

// The cast makes a byte above 0x7F add its full value where char is signed. The sum is not cut
// here; the brands with a 16-bit check mask it themselves.
int Suma(const QByteArray& b) {
  int s = 0;
  for (char c : b) s += static_cast<unsigned char>(c);
  return s;
}

// Epson, Epson 2G and Hasar: STX seq command [FS field]... ETX and the hexadecimal sum. Only Epson
// 2G escapes: an ESC takes the next byte as data.
TResultadoTrama LeerSTX(TMarcaSimulada m, const QByteArray& b) {
  const bool escapa = m == TMarcaSimulada::Epson2G;
  int fin = -1;
  for (int i = 1; i < b.size(); ++i) {
    const char c = b[i];
    // The escaped byte is stepped over before the STX and ETX tests, so an ESC ETX inside a field
    // does not end the frame. When ESC is the last byte so far, the loop runs out and the frame
    // counts as incomplete.
    if (escapa && c == ESC) {
      ++i;
      continue;
    }
    // Consumes the bytes before the inner STX but not the STX itself, which then stands first in
    // the buffer and can open the next frame.
    if (c == STX) return Falla(i, "STX dentro de la trama");
    if (c == ETX) {
      fin = i;
      break;
    }
    if (i > kTramaMaxima) return Falla(i, "trama demasiado larga, sin ETX");
  }
  if (fin < 0) return Incompleta();
  // The expected sum is worked out before the received one is cut off because its length says how
  // many digits to wait for: four normally, five once the sum passes FFFF.
  const QByteArray esperada = SumaHexadecimal(b.left(fin + 1));
  if (b.size() < fin + 1 + esperada.size()) return Incompleta();
  const int total = fin + 1 + int(esperada.size());
  const QByteArray recibida = b.mid(fin + 1, esperada.size());
  if (recibida != esperada)
    return Falla(total, QStringLiteral("suma de control %1, se esperaba %2")
                            .arg(QString::fromLatin1(recibida), QString::fromLatin1(esperada)));
  // The body runs from the sequence byte to the last byte before ETX, with its escapes still in
  // place.
  const QByteArray cuerpo = b.mid(1, fin - 1);
  if (cuerpo.isEmpty()) return Falla(total, "trama sin secuencia");
  const auto seq = static_cast<unsigned char>(cuerpo[0]);
  if (!SecuenciaValida(m, seq)) return Falla(total, QStringLiteral("secuencia %1 fuera de rango").arg(seq, 2, 16));
  // Split on the separators that travelled bare, then take the escapes away.
  QList<QByteArray> partes{QByteArray()};
  // Starts at 1 to step over the sequence byte. A body 21 2A 1C 41 1C 1C 42 gives command 2A and
  // three fields, 41, an empty one and 42.
  for (int i = 1; i < cuerpo.size(); ++i) {
    const char c = cuerpo[i];
    // The byte after ESC is appended without looking at it, so an escaped FS becomes data instead
    // of starting a new field.
    if (escapa && c == ESC && i + 1 < cuerpo.size()) {
      partes.last().append(cuerpo[++i]);
    } else if (c == FS) {
      partes.append(QByteArray());
    } else {
      partes.last().append(c);
    }
  }
  TResultadoTrama r;
  r.Estado = TLecturaTrama::Completa;
  r.Consumidos = total;
  r.Trama.Secuencia = seq;
  // Taking the first part out must come before Campos is filled, because what is left in the list
  // is exactly the fields.
  r.Trama.Comando = partes.takeFirst();
  r.Trama.Campos = partes;
  r.Trama.Cuerpo = cuerpo;
  if (r.Trama.Comando.isEmpty()) return Falla(total, "trama sin comando");
  // The second generation's commands are two bytes; the one-byte status query of the first
  // generation, which the driver's cancel still sends, is read and answered by the model.
  if (escapa && r.Trama.Comando.size() > 2) return Falla(total, "el comando tiene más de dos bytes");
  return r;
}

// Bematech: STX NBL NBH command CSL CSH, NB = command bytes + 2, CS = sum of the command bytes.
TResultadoTrama LeerBematech(const QByteArray& b) {
  if (b.size() < 3) return Incompleta();
  // Low byte first. The smallest length is 3: one command byte and the two check bytes.
  const int nb = static_cast<unsigned char>(b[1]) + 256 * static_cast<unsigned char>(b[2]);
  if (nb < 3) return Falla(3, QStringLiteral("NB %1 menor que un comando").arg(nb));
  if (nb > kTramaMaxima) return Falla(3, QStringLiteral("NB %1 demasiado grande").arg(nb));
  if (b.size() < 3 + nb) return Incompleta();
  const QByteArray comando = b.mid(3, nb - 2);
  // The frame is 3 + NB bytes long and the check fills its last two. With NB = 3 the command is at
  // index 3 and the check at 4 and 5.
  const int cs = static_cast<unsigned char>(b[1 + nb]) + 256 * static_cast<unsigned char>(b[2 + nb]);
  const int esperada = Suma(comando) & 0xFFFF;
  if (cs != esperada)
    return Falla(3 + nb,
                 QStringLiteral("CS %1, se esperaba %2").arg(cs, 4, 16, QChar('0')).arg(esperada, 4, 16, QChar('0')));
  TResultadoTrama r;
  r.Estado = TLecturaTrama::Completa;
  r.Consumidos = 3 + nb;
  r.Trama.Comando = comando;
  // With no sequence byte in this protocol, the command alone identifies the frame and Secuencia
  // stays -1.
  r.Trama.Cuerpo = comando;
  return r;
}

// Bixolon: STX command ETX LRC, the LRC the exclusive-or of the command and the ETX.
TResultadoTrama LeerBixolon(const QByteArray& b) {
  int fin = -1;
  for (int i = 1; i < b.size(); ++i) {
    if (b[i] == STX) return Falla(i, "STX dentro de la trama");
    if (b[i] == ETX) {
      fin = i;
      break;
    }
    if (i > kTramaMaxima) return Falla(i, "trama demasiado larga, sin ETX");
  }
  // Besides ETX, one more byte must be there for the LRC. It lies past the point where the search
  // stopped, so an LRC equal to STX or ETX is not mistaken for a delimiter.
  if (fin < 0 || b.size() < fin + 2) return Incompleta();
  const QByteArray comando = b.mid(1, fin - 1);
  // For the command bytes 53 31 the LRC is 53 ^ 31 ^ 03 = 61, in hexadecimal.
  const char lrc = LRCBixolon(comando + ETX);
  if (b[fin + 1] != lrc)
    return Falla(fin + 2, QStringLiteral("LRC %1, se esperaba %2")
                              .arg(static_cast<unsigned char>(b[fin + 1]), 2, 16, QChar('0'))
                              .arg(static_cast<unsigned char>(lrc), 2, 16, QChar('0')));
  if (comando.isEmpty()) return Falla(fin + 2, "trama sin comando");
  TResultadoTrama r;
  r.Estado = TLecturaTrama::Completa;
  r.Consumidos = fin + 2;
  r.Trama.Comando = comando;
  r.Trama.Cuerpo = comando;
  return r;
}

// Fiscat: SOH LEN body CHK ETX; body = seq, command, every field followed by TAB, ENQ; LEN = body
// bytes + 36; CHK = the low 16 bits of the sum of the length field and the body; both in nibbles.
TResultadoTrama LeerFiscat(const QByteArray& b) {
  // With the length field still arriving, a byte outside the alphabet is refused at once, since no
  // later byte could mend it.
  if (b.size() < 5) {
    for (int i = 1; i < b.size(); ++i)
      if (!EsNibble(b[i])) return Falla(i + 1, "LEN fuera del alfabeto de nibbles");
    return Incompleta();
  }
  const QByteArray largo = b.mid(1, 4);
  for (char c : largo)
    if (!EsNibble(c)) return Falla(5, "LEN fuera del alfabeto de nibbles");
  // A length field of 42 means a body of 6 bytes: sequence, four command digits and ENQ.
  const int n = ValorNibbles(largo) - 36;
  // At least a sequence and an ENQ are required; the reads of cuerpo[0] and cuerpo.back() below
  // and the cut of size - 2 rely on it.
  if (n < 2) return Falla(5, QStringLiteral("LEN %1 menor que una trama").arg(n + 36));
  if (n > kTramaMaxima) return Falla(5, QStringLiteral("LEN %1 demasiado grande").arg(n + 36));
  // SOH, four length digits, the body, four check digits and ETX: a body of 6 makes a frame of 16.
  const int total = 1 + 4 + n + 4 + 1;
  if (b.size() < total) {
    // A terminator that arrives before the announced length ends the frame early: LEN is wrong.
    const int etx = b.indexOf(ETX, 5);
    // In a whole frame ENQ sits five bytes before ETX, with the four check digits between them.
    // The test etx > 9 keeps that position inside the body; without an ENQ there, the reader goes
    // on waiting.
    if (etx >= 0 && etx > 5 + 4 && b[etx - 5] == ENQ) return Falla(etx + 1, "LEN no coincide con el cuerpo");
    return Incompleta();
  }
  const QByteArray cuerpo = b.mid(5, n);
  const QByteArray control = b.mid(5 + n, 4);
  if (b[total - 1] != ETX) return Falla(total, "falta ETX");
  if (cuerpo.back() != ENQ) return Falla(total, "LEN no coincide con el cuerpo (falta ENQ)");
  for (char c : control)
    if (!EsNibble(c)) return Falla(total, "CHK fuera del alfabeto de nibbles");
  const int esperado = Suma(largo + cuerpo) & 0xFFFF;
  if (ValorNibbles(control) != esperado)
    return Falla(total, QStringLiteral("CHK %1, se esperaba %2")
                            .arg(ValorNibbles(control), 4, 16, QChar('0'))
                            .arg(esperado, 4, 16, QChar('0')));
  const auto seq = static_cast<unsigned char>(cuerpo[0]);
  if (!SecuenciaValida(TMarcaSimulada::Fiscat, seq))
    return Falla(total, QStringLiteral("secuencia %1 fuera de rango").arg(seq, 2, 16));
  // Drops the sequence in front and the ENQ at the end, leaving the command digits and the fields.
  const QByteArray resto = cuerpo.mid(1, cuerpo.size() - 2);
  if (resto.size() < 4) return Falla(total, "comando de menos de cuatro digitos");
  for (int i = 0; i < 4; ++i)
    if (!EsNibble(resto[i])) return Falla(total, "comando fuera del alfabeto de nibbles");
  TResultadoTrama r;
  r.Estado = TLecturaTrama::Completa;
  r.Consumidos = total;
  r.Trama.Secuencia = seq;
  r.Trama.Comando = resto.left(4);
  r.Trama.Cuerpo = cuerpo;
  const QByteArray campos = resto.mid(4);
  if (!campos.isEmpty()) {
    if (campos.back() != TAB) return Falla(total, "campo sin TAB final");
    // Since each field ends in TAB, the split leaves an empty piece after the last one, which is
    // removed. "A" TAB TAB gives "A" and an empty field.
    QList<QByteArray> lista = campos.split(TAB);
    lista.removeLast();
    r.Trama.Campos = lista;
  }
  return r;
}

}  // namespace

// The comparison is exact, case included, and Marca is left untouched when nothing matches.
bool MarcaDesdeTexto(const QString& Texto, TMarcaSimulada& Marca) {
  for (const auto& n : kMarcas) {
    if (Texto == QLatin1String(n.Texto)) {
      Marca = n.Marca;
      return true;
    }
  }
  return false;
}

QString TextoDeMarca(TMarcaSimulada Marca) { return QString::fromLatin1(Nombre(Marca).Texto); }
QString ProtocoloDeMarca(TMarcaSimulada Marca) { return QString::fromLatin1(Nombre(Marca).Protocolo); }

// A brand counts as fiscal unless it is excluded here, so a new plain printer has to be added to
// this line.
bool EsMarcaFiscal(TMarcaSimulada Marca) {
  return Marca != TMarcaSimulada::COM && Marca != TMarcaSimulada::COMPOS && Marca != TMarcaSimulada::COMZPL;
}

char ByteInicioTrama(TMarcaSimulada Marca) { return Marca == TMarcaSimulada::Fiscat ? SOH : STX; }

TResultadoTrama LeerTramaComando(TMarcaSimulada Marca, const QByteArray& Buffer) {
  // One byte is consumed for a wrong start, so a caller that drops it can look for the start byte
  // one position further on.
  if (Buffer.isEmpty() || Buffer[0] != ByteInicioTrama(Marca)) return Falla(Buffer.isEmpty() ? 0 : 1, "sin inicio");
  switch (Marca) {
    case TMarcaSimulada::Epson:
    case TMarcaSimulada::Epson2G:
    case TMarcaSimulada::Hasar: return LeerSTX(Marca, Buffer);
    case TMarcaSimulada::Bematech: return LeerBematech(Buffer);
    case TMarcaSimulada::Bixolon: return LeerBixolon(Buffer);
    case TMarcaSimulada::Fiscat: return LeerFiscat(Buffer);
    default: return Falla(int(Buffer.size()), "marca sin tramas");
  }
}

QByteArray SumaHexadecimal(const QByteArray& Bytes) {
  // The bytes 02 21 2A 03 add up to 50 in hexadecimal and give "0050". Padding does not shorten,
  // so a sum above FFFF keeps its fifth digit.
  return QByteArray::number(Suma(Bytes), 16).toUpper().rightJustified(4, '0');
}

QByteArray NumeroEnNibbles(int Valor) {
  QByteArray r = QByteArray::number(Valor & 0xFFFF, 16).toUpper().rightJustified(4, '0');
  // Upper case is needed for the letter arithmetic: 42 becomes "002A" and then the bytes 30 30 32
  // 3A.
  for (char& c : r) c = char(0x30 + (c <= '9' ? c - '0' : c - 'A' + 10));
  return r;
}

QByteArray Escapar2G(const QByteArray& Bytes) {
  QByteArray r;
  for (char c : Bytes) {
    // ESC is itself escaped so that LeerSTX can undo this without doubt: 41 1C travels as 41 1B
    // 1C.
    if (c == STX || c == ETX || c == ESC || c == FS) r.append(ESC);
    r.append(c);
  }
  return r;
}

char LRCBixolon(const QByteArray& Bytes) {
  char x = 0;
  for (char c : Bytes) x = char(x ^ c);
  return x;
}

// The body goes in as given. For Epson 2G its fields must already be escaped one by one, because
// escaping the whole body would also turn the FS separators into data.
QByteArray TramaRespuestaSTX(const QByteArray& Cuerpo) {
  const QByteArray t = STX + Cuerpo + ETX;
  return t + SumaHexadecimal(t);
}

QByteArray TramaRespuestaBixolon(const QByteArray& Cuerpo) { return STX + Cuerpo + ETX + LRCBixolon(Cuerpo + ETX); }

QByteArray TramaRespuestaFiscat(const QByteArray& Cuerpo) {
  // The length field is built first because the check covers it too. NumeroEnNibbles keeps the low
  // 16 bits of the sum.
  const QByteArray largo = NumeroEnNibbles(int(Cuerpo.size()) + 36);
  return SOH + largo + Cuerpo + NumeroEnNibbles(Suma(largo + Cuerpo)) + ETX;
}

QString Hexa(const QByteArray& Bytes) { return QString::fromLatin1(Bytes.toHex(' ').toUpper()); }
