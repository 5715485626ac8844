// Reading and writing the keys of config.json: the text form of each type, the protected form
// of secrets, and the walk over the catalogue in reading order.
#include "settings/uarchivoconfiguracion.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace {

QString Ruta(const QString& seccion, const QString& nombre) {
  return QLatin1Char('/') + seccion + QLatin1Char('/') + nombre;
}

// A list is kept as lines separated by line breaks; a final break adds no empty line.
QStringList TextoALista(const QString& texto) {
  if (texto.isEmpty()) return {};
  QString normalizado = texto;
  normalizado.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lineas = normalizado.split(QLatin1Char('\n'));
  if (lineas.last().isEmpty()) lineas.removeLast();
  return lineas;
}

bool EsTextoImprimible(const QString& texto) {
  for (const QChar c : texto)
    if (c == QChar::ReplacementCharacter || (!c.isPrint() && !c.isSpace()) || c == QLatin1Char('\n') ||
        c == QLatin1Char('\r'))
      return false;
  return true;
}

}  // namespace

// --- Protected values ---------------------------------------------------------------------------

bool EsValorProtegido(const QString& texto) {
  if (texto.isEmpty() || texto.size() % 4 != 0) return false;
  for (const QChar c : texto)
    if (c.unicode() > 127) return false;
  const QByteArray ascii = texto.toLatin1();
  const auto bytes =
      QByteArray::fromBase64Encoding(ascii, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
  // Only the canonical text of its bytes counts: stray padding or unused bits do not.
  if (!bytes || bytes.decoded.isEmpty() || bytes.decoded.toBase64() != ascii) return false;
  const QString claro = DesencriptarTexto(texto);
  return !claro.isEmpty() && EsTextoImprimible(claro) && EncriptarTexto(claro) == texto;
}

QString RevelarValor(const QString& almacenado) {
  return EsValorProtegido(almacenado) ? DesencriptarTexto(almacenado) : almacenado;
}

QString ProtegerValor(const QString& valor) {
  if (valor.isEmpty() || EsValorProtegido(valor)) return valor;
  return EncriptarTexto(valor);
}

// --- Numbers and date-times ---------------------------------------------------------------------

QString NumeroATextoConfig(double valor) {
  if (!std::isfinite(valor)) return QStringLiteral("0");
  char buffer[400];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, valor, std::chars_format::fixed, 9);
  if (r.ec != std::errc()) return QStringLiteral("0");
  char* fin = r.ptr;
  while (fin > buffer && fin[-1] == '0') --fin;
  if (fin > buffer && fin[-1] == '.') --fin;
  const QString texto = QString::fromLatin1(buffer, int(fin - buffer));
  return (texto.isEmpty() || texto == QLatin1String("-0")) ? QStringLiteral("0") : texto;
}

QString FechaHoraATextoConfig(TFechaHora fecha) {
  if (fecha.EsNula()) return {};
  try {
    return FechaAISOUTC(fecha);
  } catch (...) {
    // A time zone the conversion refuses: the local reading, still ISO-8601.
    return fecha.AQDateTime().toString(Qt::ISODateWithMs);
  }
}

std::optional<TFechaHora> TextoConfigAFechaHora(const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty()) return std::nullopt;
  try {
    if (t.contains(QLatin1Char('T'))) {
      // With a zone it names a moment; without one it is the local wall-clock reading.
      static const QRegularExpression zona(QStringLiteral(R"((Z|[+\-]\d{2}:?\d{2})$)"));
      const int posT = int(t.indexOf(QLatin1Char('T')));
      const auto m = zona.match(t, posT);
      if (m.hasMatch()) return ISOConZonaAFecha(t);
      const QDateTime local = QDateTime::fromString(t, Qt::ISODateWithMs);
      if (!local.isValid()) return std::nullopt;
      return TFechaHora::Desde(local.date(), local.time());
    }
    // The regional form older files hold: day first, "/", "-" or "." between the date's parts.
    static const QRegularExpression regional(QStringLiteral(
        R"(^(\d{1,2})[/.\-](\d{1,2})[/.\-](\d{4}|\d{2})(?:\s+(\d{1,2})[:.](\d{2})(?:[:.](\d{2}))?)?$)"));
    const auto m = regional.match(t);
    if (!m.hasMatch()) return std::nullopt;
    int anio = m.captured(3).toInt();
    if (m.captured(3).size() == 2) anio += anio < 50 ? 2000 : 1900;
    return TFechaHora::Desde(anio, m.captured(2).toInt(), m.captured(1).toInt(), m.captured(4).toInt(),
                             m.captured(5).toInt(), m.captured(6).toInt());
  } catch (...) {
    return std::nullopt;
  }
}

// --- Readers of the current section -------------------------------------------------------------

QString TArchivoConfiguracion::LeerTexto(const QString& Nombre, const QString& Defecto) const {
  return Config ? Config->GetValue(Ruta(Seccion, Nombre), Defecto) : Defecto;
}

bool TArchivoConfiguracion::LeerInterruptor(const QString& Nombre, bool Defecto) const {
  // Only "T" is on; any other text a key holds is off.
  return LeerTexto(Nombre, BoolATF(Defecto)) == QLatin1String("T");
}

int TArchivoConfiguracion::LeerEntero(const QString& Nombre, int Defecto) const {
  return Config ? Config->GetValue(Ruta(Seccion, Nombre), Defecto) : Defecto;
}

double TArchivoConfiguracion::LeerDecimal(const QString& Nombre, double Defecto) const {
  return Config ? Config->GetValue(Ruta(Seccion, Nombre), Defecto) : Defecto;
}

bool TArchivoConfiguracion::TieneClaveEnSeccion(const QString& NombreSeccion, const QString& Nombre) const {
  if (!Config) return false;
  const TJsonValor* seccion = JsonMiembro(Config->JSON(), NombreSeccion);
  return seccion && JsonMiembro(*seccion, Nombre) != nullptr;
}

bool TArchivoConfiguracion::TieneClave(const QString& Nombre) const { return TieneClaveEnSeccion(Seccion, Nombre); }

QString TArchivoConfiguracion::NombreDeLectura(const TClaveConfiguracion& k) const {
  if (k.Alias.isEmpty()) return k.Nombre;
  const bool instalacion = (k.Marcas & kClaveInstalacion) != 0;
  const auto presente = [&](const QString& nombre) {
    return TieneClave(nombre) || (instalacion && TieneClaveEnSeccion(QStringLiteral("local"), nombre));
  };
  return !presente(k.Nombre) && presente(k.Alias) ? k.Alias : k.Nombre;
}

QString TArchivoConfiguracion::LeerTextoInstalacion(const QString& Nombre, const QString& Defecto) const {
  if (!Config) return Defecto;
  if (TieneClave(Nombre)) return LeerTexto(Nombre, Defecto);
  return Config->GetValue(Ruta(QStringLiteral("local"), Nombre), Defecto);
}

// --- Writers --------------------------------------------------------------------------------------

void TArchivoConfiguracion::EscribirValor(const QString& Nombre, const QString& Valor) {
  Config->SetValue(Ruta(Seccion, Nombre), Valor);
  if (Seccion != QLatin1String("local")) Config->SetValue(Ruta(QStringLiteral("local"), Nombre), Valor);
}

void TArchivoConfiguracion::EscribirValorInstalacion(const QString& Nombre, const QString& Valor) {
  if (TieneClave(Nombre)) EscribirValor(Nombre, Valor);
  else Config->SetValue(Ruta(QStringLiteral("local"), Nombre), Valor);
}

void TArchivoConfiguracion::EscribirNumero(const QString& Nombre, double Valor) {
  EscribirValor(Nombre, NumeroATextoConfig(Valor));
}

// --- The walk over the catalogue --------------------------------------------------------------------

void TArchivoConfiguracion::LeerConfiguracion() {
  for (const TClaveConfiguracion& k : CatalogoClaves()) {
    const QString nombre = NombreDeLectura(k);
    if (k.Leer) {
      k.Leer(*this, k);
    } else if (auto v = std::get_if<bool*>(&k.Variable)) {
      **v = LeerInterruptor(nombre, std::get<bool>(k.Defecto));
    } else if (auto v = std::get_if<QString*>(&k.Variable)) {
      const QString leido = (k.Marcas & kClaveInstalacion) ? LeerTextoInstalacion(nombre, std::get<QString>(k.Defecto))
                                                           : LeerTexto(nombre, std::get<QString>(k.Defecto));
      **v = (k.Marcas & kClaveSecreta) ? RevelarValor(leido) : leido;
    } else if (auto v = std::get_if<int*>(&k.Variable)) {
      // A number of the installation (the LAN discovery's port) is read as its texts are.
      const int defecto = std::get<int>(k.Defecto);
      **v = (k.Marcas & kClaveInstalacion) && Config && !TieneClave(nombre)
                ? Config->GetValue(Ruta(QStringLiteral("local"), nombre), defecto)
                : LeerEntero(nombre, defecto);
    } else if (auto v = std::get_if<double*>(&k.Variable)) {
      **v = LeerDecimal(nombre, std::get<double>(k.Defecto));
    } else if (auto v = std::get_if<TFechaHora*>(&k.Variable)) {
      if (const auto f = TextoConfigAFechaHora(LeerTexto(nombre, QString()))) **v = *f;
    } else if (auto v = std::get_if<QStringList*>(&k.Variable)) {
      **v = TextoALista(LeerTexto(nombre, QString()));
    }
    if (k.DespuesDeLeer) k.DespuesDeLeer(*this);
  }
}

void TArchivoConfiguracion::EscribirConfiguracion() {
  for (const TClaveConfiguracion& k : CatalogoClaves()) {
    if (k.Marcas & kClaveSoloLectura) continue;
    if (k.Escribir) {
      if (const std::optional<QString> texto = k.Escribir()) EscribirValor(k.Nombre, *texto);
    } else if (auto v = std::get_if<bool*>(&k.Variable)) {
      EscribirValor(k.Nombre, BoolATF(**v));
    } else if (auto v = std::get_if<QString*>(&k.Variable)) {
      const QString texto = (k.Marcas & kClaveSecreta) ? EncriptarTexto(**v) : **v;
      if (k.Marcas & kClaveInstalacion) EscribirValorInstalacion(k.Nombre, texto);
      else EscribirValor(k.Nombre, texto);
    } else if (auto v = std::get_if<int*>(&k.Variable)) {
      if (k.Marcas & kClaveEscritaComoNumero) EscribirNumero(k.Nombre, **v);
      else if (k.Marcas & kClaveInstalacion) EscribirValorInstalacion(k.Nombre, QString::number(**v));
      else EscribirValor(k.Nombre, QString::number(**v));
    } else if (auto v = std::get_if<double*>(&k.Variable)) {
      EscribirNumero(k.Nombre, **v);
    } else if (auto v = std::get_if<TFechaHora*>(&k.Variable)) {
      EscribirValor(k.Nombre, FechaHoraATextoConfig(**v));
    } else if (auto v = std::get_if<QStringList*>(&k.Variable)) {
      EscribirValor(k.Nombre, (*v)->join(QLatin1Char('\n')));
    }
  }
}
