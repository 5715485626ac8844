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
// (one outside the table too) or with a body as given (not JSON); the network faults and the
// journal are the server's (http_servidor.h).

#include "tools/impresora-fiscal-local/http_servidor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

// One request as the printer received it, with the return code it answered.
struct TEntradaEpson {
  QString Comando;
  QString Extension;
  QStringList Campos;
  QString CodigoRetorno;  // of the answer; empty when it carried none (500, empty, held, not JSON)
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
  // A printer registered to a Monotributo taxpayer issues C documents only (111, 114); otherwise
  // the buyer's letter decides between A and B.
  void FijarEmisorMonotributo(bool Monotributo) { m_emisorMonotributo = Monotributo; }

  static QByteArray Respuesta(const QString& Codigo, const QStringList& Campos = {});

private:
  enum class TDocumento { Ninguno, Tique, Factura, NotaCredito };
  QString Ejecutar(const QString& Comando, const QStringList& Campos, QStringList& CamposRespuesta);

  TDocumento m_documento = TDocumento::Ninguno;
  QString m_codigoAbierto;  // the document code of the open document
  std::map<QString, int> m_numeros;
  bool m_emisorMonotributo = false;
};

struct TOpcionesEpsonHttp {
  int Puerto = 0;  // 0 takes a free port
  QString ArchivoDiario;
  std::function<void(const QByteArray& LineaJson)> AlAnotar;
};

class TImpresoraEpsonHttp {
public:
  explicit TImpresoraEpsonHttp(TOpcionesEpsonHttp Opciones = {});
  ~TImpresoraEpsonHttp();

  [[nodiscard]] bool Iniciar() { return m_servidor.Iniciar(); }
  void Detener() { m_servidor.Detener(); }
  QString Error() const { return m_servidor.Error(); }
  int Puerto() const { return m_servidor.Puerto(); }
  // "127.0.0.1:<port>", what IPImpresora is set to.
  QString Direccion() const { return m_servidor.Direccion(); }
  // The network faults (refused, held, HTTP 500, a fixed body) and the raw journal.
  TServidorImpresoraHttp& Servidor() { return m_servidor; }

  // The next Veces requests, unexecuted, get this return code / this body / status 500 / an
  // empty body; the next one is held unanswered.
  void ResponderCodigo(const QString& Codigo, int Veces = 1);
  void ResponderCuerpo(const QByteArray& Cuerpo, int Veces = 1);
  void ResponderError500(int Veces = 1);
  void ResponderVacio(int Veces = 1);
  void RetenerSiguiente();
  // The Numero-th request from now (1 the next) gets this return code / this body (empty: a
  // printer gone quiet), unexecuted; the ones before it are served as usual. A test walks a
  // document's failure through each of its commands so.
  void ResponderCodigoEnPeticion(int Numero, const QString& Codigo);
  void ResponderCuerpoEnPeticion(int Numero, const QByteArray& Cuerpo);
  void FijarUltimoNumero(const QString& CodigoDocumento, int Numero);
  void FijarEmisorMonotributo(bool Monotributo);

  // Every request received, read back from the server's journal.
  std::vector<TEntradaEpson> Diario() const;

private:
  TRespuestaImpresoraHttp Responder(const TPeticionImpresoraHttp& Peticion);

  mutable std::mutex m_mutex;
  TModeloEpsonHttp m_modelo;
  int m_peticionesHastaFallo = 0;  // 0: none programmed
  QByteArray m_cuerpoFallo;
  TServidorImpresoraHttp m_servidor;
};
