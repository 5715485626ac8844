#include "tools/impresora-fiscal-local/http_epson.h"

#include "platform/excepcion.h"
#include "platform/json.h"

#include <httplib.h>

class TServidorEpson : public httplib::Server {};

namespace {

// A numeric field: at most Enteros integer digits, Decimales implied decimals.
struct TNumerico {
  int Indice;
  int Enteros;
  int Decimales;
};

struct TReglaComando {
  const char* Comando;
  const char* Extension;
  int Campos;
  std::vector<TNumerico> Numericos;
};

const std::vector<TNumerico> kItem(int DecimalesPorcentaje) {
  return {{5, 5, 4}, {6, 7, 4}, {7, 2, 2}, {8, 7, 4}, {9, 3, DecimalesPorcentaje}, {10, 6, 0}, {13, 2, 0}, {14, 1, 0}};
}
const std::vector<TNumerico> kAjuste = {{1, 10, 2}, {2, 2, 2}, {3, 50, 0}, {4, 1, 0}};
const std::vector<TNumerico> kPago = {{2, 3, 0}, {5, 2, 0}, {6, 10, 2}};
const std::vector<TNumerico> kCierre = {{0, 3, 0}, {2, 3, 0}, {4, 3, 0}};

const std::vector<TReglaComando>& Reglas() {
  static const std::vector<TReglaComando> reglas = {
      {"020A", "0001", 0, {}},      {"0707", "0000", 0, {}},      {"0801", "0000", 0, {}},
      {"0802", "0C21", 0, {}},      {"08F0", "0001", 2, {{0, 3, 0}, {1, 10, 0}}},
      {"0830", "0000", 1, {{0, 3, 0}}},
      {"0A01", "0000", 0, {}},      {"0A02", "0000", 15, kItem(8)}, {"0A04", "0000", 5, kAjuste},
      {"0A05", "0000", 7, kPago},   {"0A06", "0001", 7, kCierre}, {"0A07", "0000", 0, {}},
      {"0B01", "0000", 12, {}},     {"0B02", "0000", 15, kItem(7)}, {"0B04", "0000", 5, kAjuste},
      {"0B05", "0000", 7, kPago},   {"0B06", "0001", 6, kCierre}, {"0B07", "0000", 0, {}},
      {"0D01", "0000", 12, {}},     {"0D02", "0000", 15, kItem(7)}, {"0D04", "0000", 5, kAjuste},
      {"0D06", "0001", 7, kCierre}, {"0D07", "0000", 0, {}},
  };
  return reglas;
}

bool NumeroValido(const QString& Texto, const TNumerico& n) {
  QString digitos = Texto;
  if (digitos.startsWith(QLatin1Char('-'))) digitos.remove(0, 1);
  if (digitos.isEmpty()) return false;
  for (QChar c : digitos)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  // The fixed form always carries one integer digit before its decimals.
  const qsizetype enteros = digitos.size() - n.Decimales;
  return enteros >= 1 && enteros <= qMax(1, n.Enteros);
}

}  // namespace

// --- The model -----------------------------------------------------------------------------------

QByteArray TModeloEpsonHttp::Respuesta(const QString& Codigo, const QStringList& Campos) {
  TEscritorJson e;
  e.IniciarObjeto().Clave(QStringLiteral("return code")).Texto(Codigo).Clave(QStringLiteral("fields")).IniciarArreglo();
  for (const QString& c : Campos) e.Texto(c);
  e.TerminarArreglo().TerminarObjeto();
  return e.Resultado();
}

int TModeloEpsonHttp::UltimoNumero(const QString& CodigoDocumento) const {
  const auto i = m_numeros.find(CodigoDocumento);
  return i == m_numeros.end() ? 0 : i->second;
}

QByteArray TModeloEpsonHttp::Procesar(const QByteArray& Cuerpo, TEntradaEpson& Entrada) {
  Entrada.Cuerpo = Cuerpo;
  TJsonDocumento doc;
  if (!JsonParsear(Cuerpo, doc) || !doc.IsObject()) return Respuesta(Entrada.CodigoRetorno = "0202");
  const TJsonValor* comando = JsonMiembro(doc, "command");
  const TJsonValor* extension = JsonMiembro(doc, "command_extension");
  const TJsonValor* campos = JsonMiembro(doc, "fields");
  if (!comando || !comando->IsString() || !extension || !extension->IsString() || !campos || !campos->IsArray())
    return Respuesta(Entrada.CodigoRetorno = "0202");
  Entrada.Comando = JsonValorComoTexto(*comando);
  Entrada.Extension = JsonValorComoTexto(*extension);
  for (const TJsonValor& c : campos->GetArray()) {
    if (!c.IsString()) return Respuesta(Entrada.CodigoRetorno = "0202");
    Entrada.Campos.append(JsonValorComoTexto(c));
  }
  const TReglaComando* regla = nullptr;
  for (const TReglaComando& r : Reglas())
    if (Entrada.Comando == QLatin1String(r.Comando)) regla = &r;
  if (!regla) return Respuesta(Entrada.CodigoRetorno = "0202");
  if (Entrada.Extension != QLatin1String(regla->Extension)) return Respuesta(Entrada.CodigoRetorno = "0211");
  if (Entrada.Campos.size() > regla->Campos) return Respuesta(Entrada.CodigoRetorno = "0203");
  if (Entrada.Campos.size() < regla->Campos) return Respuesta(Entrada.CodigoRetorno = "0204");
  for (const TNumerico& n : regla->Numericos)
    if (!NumeroValido(Entrada.Campos[n.Indice], n)) return Respuesta(Entrada.CodigoRetorno = "0210");
  QStringList camposRespuesta;
  Entrada.CodigoRetorno = Ejecutar(Entrada.Comando, Entrada.Campos, camposRespuesta);
  return Respuesta(Entrada.CodigoRetorno, camposRespuesta);
}

QString TModeloEpsonHttp::Ejecutar(const QString& Comando, const QStringList& Campos, QStringList& CamposRespuesta) {
  using D = TDocumento;
  const QString exito = QStringLiteral("0000"), fueraDeOrden = QStringLiteral("0102");
  // The document a command belongs to, by its family ("0A" tique, "0B" invoice, "0D" credit note).
  const QString familia = Comando.left(2);
  const D propio = familia == QLatin1String("0A")   ? D::Tique
                   : familia == QLatin1String("0B") ? D::Factura
                   : familia == QLatin1String("0D") ? D::NotaCredito
                                                    : D::Ninguno;
  if (propio != D::Ninguno) {
    const QString paso = Comando.mid(2);
    if (paso == QLatin1String("01")) {
      if (m_documento != D::Ninguno) return fueraDeOrden;
      m_documento = propio;
      // The buyer's VAT responsibility decides the letter: a registered buyer ("I") gets an A.
      const bool a = propio != D::Tique && Campos.value(7) == QLatin1String("I");
      m_codigoAbierto = propio == D::Tique     ? QStringLiteral("83")
                        : propio == D::Factura ? (a ? QStringLiteral("81") : QStringLiteral("82"))
                                               : (a ? QStringLiteral("112") : QStringLiteral("113"));
      return exito;
    }
    if (m_documento != propio) return fueraDeOrden;
    if (paso == QLatin1String("06")) {
      m_numeros[m_codigoAbierto] += 1;
      m_documento = D::Ninguno;
    } else if (paso == QLatin1String("07")) {
      m_documento = D::Ninguno;
    }
    return exito;
  }
  if (Comando == QLatin1String("0801") || Comando == QLatin1String("0802"))
    return m_documento == D::Ninguno ? exito : QStringLiteral("0101");
  if (Comando == QLatin1String("0830")) {
    CamposRespuesta = {Campos[0], QString(), QString(), QString(), QString(),
                       QString::number(UltimoNumero(Campos[0]))};
  }
  return exito;
}

// --- The server ----------------------------------------------------------------------------------

TImpresoraEpsonHttp::TImpresoraEpsonHttp() : m_servidor(std::make_unique<TServidorEpson>()) {
  // A stop waits for kept-alive connections to go quiet; a printer stand-in need not wait long.
  m_servidor->set_keep_alive_timeout(1);
}

TImpresoraEpsonHttp::~TImpresoraEpsonHttp() { Detener(); }

int TImpresoraEpsonHttp::Iniciar(int Puerto) {
  m_servidor->Post("/ext", [this](const httplib::Request& req, httplib::Response& res) {
    if (req.get_header_value_count("Content-Type") != 1 || req.get_header_value("Content-Type") != "application/json") {
      res.status = 415;
      return;
    }
    TEntradaEpson entrada;
    std::unique_lock<std::mutex> bloqueo(m_mutex);
    if (!m_fallas.empty()) {
      const TFalla falla = m_fallas.front();
      m_fallas.pop_front();
      entrada.Cuerpo = QByteArray::fromStdString(req.body);
      m_diario.push_back(entrada);
      switch (falla.Tipo) {
        case TFalla::TTipo::Codigo:
          m_diario.back().CodigoRetorno = QString::fromUtf8(falla.Valor);
          res.set_content(TModeloEpsonHttp::Respuesta(QString::fromUtf8(falla.Valor)).toStdString(),
                          "application/json");
          return;
        case TFalla::TTipo::Cuerpo:
          res.set_content(falla.Valor.toStdString(), "application/json");
          return;
        case TFalla::TTipo::Error500:
          res.status = 500;
          return;
        case TFalla::TTipo::Vacio:
          res.status = 200;
          return;
        case TFalla::TTipo::Retener:
          m_liberar.wait(bloqueo, [this] { return m_deteniendo; });
          res.status = 500;
          return;
      }
    }
    const QByteArray respuesta = m_modelo.Procesar(QByteArray::fromStdString(req.body), entrada);
    m_diario.push_back(entrada);
    res.set_content(respuesta.toStdString(), "application/json");
  });
  m_puerto = Puerto > 0 ? (m_servidor->bind_to_port("127.0.0.1", Puerto) ? Puerto : -1)
                        : m_servidor->bind_to_any_port("127.0.0.1");
  if (m_puerto <= 0)
    throw Excepcion(QStringLiteral("No se pudo abrir el puerto %1 en 127.0.0.1.").arg(Puerto));
  m_hilo = std::thread([this] {
    m_servidor->listen_after_bind();
    m_terminado = true;
  });
  // A stop before the accept loop runs would be lost: the loop would then serve for ever.
  while (!m_servidor->is_running() && !m_terminado) std::this_thread::yield();
  return m_puerto;
}

void TImpresoraEpsonHttp::Detener() {
  {
    std::lock_guard<std::mutex> bloqueo(m_mutex);
    m_deteniendo = true;
  }
  m_liberar.notify_all();
  m_servidor->stop();
  if (m_hilo.joinable()) m_hilo.join();
}

QString TImpresoraEpsonHttp::Direccion() const { return QStringLiteral("127.0.0.1:") + QString::number(m_puerto); }

void TImpresoraEpsonHttp::Encolar(TFalla Falla, int Veces) {
  std::lock_guard<std::mutex> bloqueo(m_mutex);
  for (int i = 0; i < Veces; ++i) m_fallas.push_back(Falla);
}

void TImpresoraEpsonHttp::ResponderCodigo(const QString& Codigo, int Veces) {
  Encolar({TFalla::TTipo::Codigo, Codigo.toUtf8()}, Veces);
}
void TImpresoraEpsonHttp::ResponderCuerpo(const QByteArray& Cuerpo, int Veces) {
  Encolar({TFalla::TTipo::Cuerpo, Cuerpo}, Veces);
}
void TImpresoraEpsonHttp::ResponderError500(int Veces) { Encolar({TFalla::TTipo::Error500, {}}, Veces); }
void TImpresoraEpsonHttp::ResponderVacio(int Veces) { Encolar({TFalla::TTipo::Vacio, {}}, Veces); }
void TImpresoraEpsonHttp::RetenerSiguiente() { Encolar({TFalla::TTipo::Retener, {}}, 1); }

void TImpresoraEpsonHttp::FijarUltimoNumero(const QString& CodigoDocumento, int Numero) {
  std::lock_guard<std::mutex> bloqueo(m_mutex);
  m_modelo.FijarUltimoNumero(CodigoDocumento, Numero);
}

std::vector<TEntradaEpson> TImpresoraEpsonHttp::Diario() const {
  std::lock_guard<std::mutex> bloqueo(m_mutex);
  return m_diario;
}

QByteArray TImpresoraEpsonHttp::LineaJson(const TEntradaEpson& Entrada) {
  TEscritorJson e;
  e.IniciarObjeto().Clave(QStringLiteral("command")).Texto(Entrada.Comando);
  e.Clave(QStringLiteral("command_extension")).Texto(Entrada.Extension);
  e.Clave(QStringLiteral("fields")).IniciarArreglo();
  for (const QString& c : Entrada.Campos) e.Texto(c);
  e.TerminarArreglo().Clave(QStringLiteral("return code")).Texto(Entrada.CodigoRetorno).TerminarObjeto();
  return e.Resultado();
}
