#pragma once
// The stand-in of a second-generation Epson fiscal printer on the network: an HTTP server on
// 127.0.0.1 that takes only POST "/ext" with Content-Type "application/json" (once), and answers
// each command as strictly as the printer would (see README.md, "### Epson"):
//   - a body that is not a JSON object with "command", "command_extension" and an array of text
//     "fields", or an unknown command: "0202";
//   - the command's own extension checked ("0211"), its field count ("0203" too many, "0204" too
//     few) and each numeric field's digits ("0210": digits only, an optional "-", its decimals
//     implied, no more integer digits than the field takes);
//   - a document model: a document is opened, takes its items, adjustments and payments, and is
//     closed or cancelled; anything out of that order is "0102", a closing of the day with a
//     document open is "0101". Closed documents are numbered per document code, and "0830"
//     answers the last number of the code asked in fields[5].
// Test controls (thread-safe, while serving): answer the next n requests with any return code
// (one outside the table too), with a body as given (not JSON), with HTTP 500, or with an empty
// body; hold the next request unanswered until the server stops. A refused connection is a
// stopped server's port.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One request as the printer received it, with the return code it answered.
struct TEntradaEpson {
  QString Comando;
  QString Extension;
  QStringList Campos;
  QString CodigoRetorno;  // empty when the answer was a fault (500, empty, a given body, held)
  QByteArray Cuerpo;      // the request's body as received
};

// The command rules and the document model, without the server: a request body in, the answer
// body out. Not thread-safe on its own; the server serialises it.
class TModeloEpsonHttp {
public:
  // The answer to one request body; Entrada is filled with what was read of it.
  QByteArray Procesar(const QByteArray& Cuerpo, TEntradaEpson& Entrada);
  // The last number closed of a document code ("83", "81", "113", ...); 0 before any.
  int UltimoNumero(const QString& CodigoDocumento) const;
  void FijarUltimoNumero(const QString& CodigoDocumento, int Numero) { m_numeros[CodigoDocumento] = Numero; }

  static QByteArray Respuesta(const QString& Codigo, const QStringList& Campos = {});

private:
  enum class TDocumento { Ninguno, Tique, Factura, NotaCredito };
  QString Ejecutar(const QString& Comando, const QStringList& Campos, QStringList& CamposRespuesta);

  TDocumento m_documento = TDocumento::Ninguno;
  QString m_codigoAbierto;  // the document code of the open document
  std::map<QString, int> m_numeros;
};

class TImpresoraEpsonHttp {
public:
  TImpresoraEpsonHttp();
  ~TImpresoraEpsonHttp();
  TImpresoraEpsonHttp(const TImpresoraEpsonHttp&) = delete;
  TImpresoraEpsonHttp& operator=(const TImpresoraEpsonHttp&) = delete;

  // Serves on 127.0.0.1 (0 takes a free port); returns the port bound. Raises Excepcion when the
  // port cannot be bound.
  int Iniciar(int Puerto = 0);
  // Stops serving, releasing a held request first. Safe to call twice.
  void Detener();
  int Puerto() const { return m_puerto; }
  // "127.0.0.1:<port>", what IPImpresora is set to.
  QString Direccion() const;

  void ResponderCodigo(const QString& Codigo, int Veces = 1);
  void ResponderCuerpo(const QByteArray& Cuerpo, int Veces = 1);
  void ResponderError500(int Veces = 1);
  void ResponderVacio(int Veces = 1);
  void RetenerSiguiente();
  void FijarUltimoNumero(const QString& CodigoDocumento, int Numero);

  std::vector<TEntradaEpson> Diario() const;
  // The journal as JSON lines, one per request: {"command":..,"command_extension":..,"fields":[..],
  // "return code":..}.
  static QByteArray LineaJson(const TEntradaEpson& Entrada);

private:
  struct TFalla {
    enum class TTipo { Codigo, Cuerpo, Error500, Vacio, Retener } Tipo;
    QByteArray Valor;
  };
  void Encolar(TFalla Falla, int Veces);

  std::unique_ptr<class TServidorEpson> m_servidor;
  std::thread m_hilo;
  std::atomic<bool> m_terminado{false};
  int m_puerto = 0;
  mutable std::mutex m_mutex;
  std::condition_variable m_liberar;
  bool m_deteniendo = false;
  std::deque<TFalla> m_fallas;
  TModeloEpsonHttp m_modelo;
  std::vector<TEntradaEpson> m_diario;
};
