#pragma once
// TImpresoraHasarHttp: a stand-in second-generation Hasar printer on the network. It takes only
// POST "/fiscal.json" with a JSON body (Content-Type application/json) whose single member names
// a command, and is strict as the printer is: an unknown command, a missing, unknown, repeated or
// wrongly typed member (a decimal sent as a number, with another count of decimals or a comma; a
// word outside the protocol's vocabulary; "Mododisplay" spelt otherwise) gets "ErrorParametro"
// in the answer's "Estado"/"Fiscal" and changes nothing. Its document model numbers the documents
// it opens per kind and answers "ErrorEjecucion" to a command out of turn (an item without an
// open document, a second opening, a closing of the day over an open document ...).
//
// While told to be busy it answers "ControladorOcupado" to a command (executed on arrival) and to
// the "ConsultarEstadoEspera" polls that follow, the given number of times in all, and then hands
// the command's own answer to the next poll. The network faults and the journal are the server's
// (http_servidor.h).

#include "tools/impresora-fiscal-local/http_servidor.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>

struct TDocumentoHasar {
  QString Tipo;     // the kind's word, "TiqueFacturaB"
  int Numero = 0;   // given at the opening
  QList<QByteArray> Renglones;  // each accepted item, discount, payment or text, as it came
  double Total = 0;   // items less discounts
  double Pagado = 0;  // payments less cancelled payments
  bool Cancelado = false;
};

struct TEstadoHasar {
  // The last number of each kind; the printer gives the next one at the opening.
  QMap<QString, int> Ultimos{{"TiqueFacturaA", 45}, {"TiqueFacturaB", 120}, {"TiqueFacturaC", 31},
                             {"Tique", 77},         {"TiqueNotaCreditoA", 7}, {"TiqueNotaCreditoB", 9},
                             {"TiqueNotaCreditoC", 4}};
  std::optional<TDocumentoHasar> Documento;
  QList<TDocumentoHasar> Emitidos;  // closed or cancelled, in order
  bool ClienteCargado = false;  // customer data waiting for the next opening
  QString ResponsabilidadCliente;
  int UltimoZ = 0;
  int ReportesX = 0;
  int AperturasCajon = 0;
  QList<QPair<QString, int>> Copiados;  // kind and number of each copy printed
  QMap<QString, QString> Zonas;  // station and zone, line: the description configured
  // Words put into the printer state of every answer ("FaltaPapelReceipt", "TapaAbierta" ...).
  QStringList EstadoImpresora;
};

struct TOpcionesHasarHttp {
  int Puerto = 0;  // 0 takes a free port
  QString ArchivoDiario;
  std::function<void(const QByteArray& LineaJson)> AlAnotar;
};

class TImpresoraHasarHttp {
public:
  explicit TImpresoraHasarHttp(TOpcionesHasarHttp Opciones = {});
  ~TImpresoraHasarHttp();

  [[nodiscard]] bool Iniciar() { return m_servidor.Iniciar(); }
  void Detener() { m_servidor.Detener(); }
  QString Error() const { return m_servidor.Error(); }
  QString Direccion() const { return m_servidor.Direccion(); }
  int Puerto() const { return m_servidor.Puerto(); }
  // The network faults and the journal.
  TServidorImpresoraHttp& Servidor() { return m_servidor; }

  // The next command is answered "ControladorOcupado" this many times (its first answer and the
  // polls after it) before a poll gets its answer; a negative count is busy for ever.
  void Ocupar(int Veces);
  // The same for the next command of that name, whatever comes before it.
  void OcuparEn(const QString& Comando, int Veces);

  TEstadoHasar Modelo() const;
  void CambiarModelo(const std::function<void(TEstadoHasar&)>& Cambio);

private:
  TRespuestaImpresoraHttp Responder(const TPeticionImpresoraHttp& Peticion);
  // Acts on a command whose members were checked (each given as its text) and writes its answer.
  QByteArray Ejecutar(const QString& Comando, const QMap<QString, QString>& Parametros, bool& Ejecutado);

  mutable std::mutex m_mutex;
  TEstadoHasar m_modelo;
  int m_ocupar = 0;        // busy answers the next command gets
  QString m_ocuparEn;      // ... or the next command of this name, when not empty
  int m_ocupadoResta = 0;  // busy answers left for the pending command; negative: for ever
  std::optional<QByteArray> m_pendiente;  // the answer the polls get once the printer is free
  TServidorImpresoraHttp m_servidor;
};
