#pragma once
// The inside of TAfipLocal, shared by its services (wsaa.cpp, wsfev1.cpp, padron.cpp): the
// server, the store, the switches, and how one SOAP request is taken in and answered.

#include "tools/afip-local/afiplocal.h"
#include "tools/afip-local/soap.h"

#include <QDateTime>
#include <httplib.h>
#include <openssl/x509.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

enum class TTipoFallaAfip { Http500, Demora, CerrarConexion, FallaSoap, ErroresWsfe };

struct TFallaProgramada {
  TTipoFallaAfip Tipo = TTipoFallaAfip::Http500;
  QString Operacion;  // empty: any
  int Veces = 1;
  int Milisegundos = 0;  // Demora
  TFallaSoap Falla;      // FallaSoap
  int Codigo = 0;        // ErroresWsfe
  QString Mensaje;       // ErroresWsfe
};

// A business error as WSFEv1 reports it, in the answer's data.
struct TErrorAfip {
  int Codigo = 0;
  QString Mensaje;
};

// One request, once its envelope has been read and its action checked.
struct TPeticionAfip {
  QString Operacion;                         // the body element's local name
  const TNodoXml* Elemento;                  // the body element
  std::optional<TErrorAfip> ErroresPedidos;  // ResponderErrores: answer these instead
};

// A 200 answer: the envelope and what the log line says of it.
struct TRespuestaAfip {
  QByteArray Sobre;
  QString Resultado;
  bool Cortar = false;  // done, but the connection is closed without this answer
};

// A SOAP service of the fake: where it answers and the rules of its envelope. Refusals leave the
// handler as TFallaSoap; a bare "Client" code (a request element out of schema) gets the
// service's prefix and its framework's wording through TextoLectura.
struct TServicioAfip {
  const char* Ruta;
  QString Espacio;
  QString Prefijo;                  // of its envelopes: "soapenv" (Axis), "soap"
  bool AccionConOperacion = false;  // SOAPAction = namespace + operation; otherwise empty
  QStringList Operaciones;          // the published ones
  std::function<QString(const QString& detalle)> TextoLectura;
  std::function<QString(const TNodoXml& elemento)> TextoDesconocida;
  std::function<TRespuestaAfip(TPeticionAfip&)> Atender;
  bool AdmiteErrores = false;  // its answers carry WSFEv1's Errors (every operation but FEDummy)
  // SOAPAction empty or the namespace + the operation, the body element deciding (WSMTXCA).
  bool AccionVaciaUOperacion = false;
  // The operation a body element asks for, when the two are named apart (WSMTXCA's
  // "autorizarComprobanteRequest"); empty for no operation. Unset: the element's name.
  std::function<QString(const QString& elemento)> OperacionDeElemento;
};

struct TAfipLocal::TEstado {
  QString Carpeta, Cuit;
  bool Http = false;
  std::unique_ptr<httplib::Server> Servidor;
  std::thread Hilo;
  int Puerto = 0;
  std::unique_ptr<TBaseAfip> Bd;
  std::unique_ptr<X509, decltype(&X509_free)> CaFirma{nullptr, &X509_free};
  std::vector<TServicioAfip> Servicios;

  mutable std::mutex Cerrojo;
  std::condition_variable Despertar;
  bool Deteniendo = false;
  std::vector<TFallaProgramada> Fallas;
  // PerderRespuesta: the request that loses its answer (1 = the next), counted down; 0 none.
  int PerderEn = 0;
  // Whether this request loses its answer (takes the count down).
  bool TomarPerdida();
  QString AppServer = QStringLiteral("OK"), DbServer = QStringLiteral("OK"), AuthServer = QStringLiteral("OK");
  std::map<QString, int> Contadores;
  std::map<QString, QByteArray> UltimosPedidos;
  QStringList Registro;
  // The results asked for WSMTXCA's autorizarComprobante (ResponderResultadoMTXCA), oldest first.
  struct TResultadoMTXCA {
    QString Resultado, Texto;
    int Veces = 1;
  };
  std::vector<TResultadoMTXCA> ResultadosMTXCA;
  std::optional<TResultadoMTXCA> TomarResultadoMTXCA();
  // The answers asked for FECAESolicitar (AlterarRespuestaCAE), oldest first.
  std::vector<std::pair<TAfipLocal::TRespuestaCAE, int>> RespuestasCAE;
  std::optional<TAfipLocal::TRespuestaCAE> TomarRespuestaCAE();
  // The results asked for FECAEARegInformativo (ResponderResultadoCAEA), oldest first.
  std::vector<std::pair<QString, int>> ResultadosCAEA;

  // The clock of the fake, in milliseconds since the epoch.
  static qint64 AhoraMs();
  void Anotar(const QString& linea);
  void Contar(const QString& operacion);
  std::optional<TFallaProgramada> TomarFalla(const QString& operacion, bool admiteErrores);
  void Programar(TFallaProgramada falla);
  // Waits the milliseconds, or less when the fake stops.
  void Esperar(int milisegundos);

  void Rutas();
  void Atender(const TServicioAfip& s, const httplib::Request& req, httplib::Response& res);

  TServicioAfip ServicioLogin();
  TServicioAfip ServicioWsfev1();
  TServicioAfip ServicioPadronA5();
  TServicioAfip ServicioMTXCA();
  TRespuestaAfip LoginCms(TPeticionAfip& p);
  TRespuestaAfip Wsfev1(TPeticionAfip& p);
  TRespuestaAfip FECAESolicitar(TPeticionAfip& p);
  TRespuestaAfip Wsfev1CAEA(TPeticionAfip& p);  // FECAEASolicitar, FECAEAConsultar, FECAEARegInformativo
  TRespuestaAfip PadronA5(TPeticionAfip& p);
  TRespuestaAfip Mtxca(TPeticionAfip& p);
};

// The hexadecimal SHA-256 of a certificate's DER: how the fake tells certificates apart.
QString HuellaCertificado(X509* certificado);

// The authority's clock: the fake's clock (data/reloj.h) at Argentina's offset, whatever the time
// zone the fake runs in.
QDateTime AhoraArgentina();

// An amount as the services answer it: two decimals, a point, under every locale.
QString TextoImporteAfip(double valor);

// A 14-digit authorisation code of the fake: the digit primero, then 13 digits taken from the
// SHA-256 of clave. The same key always gives the same code, so a test can tell two documents
// apart and the same document always reads the same code.
QString CodigoAutorizacionAfip(const QString& clave, QChar primero);
