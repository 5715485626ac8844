#pragma once
// The checkout's electronic-invoice step. At an electronic-invoice point of sale (iTipo 3) every
// fiscal document of a sale needs the authority's authorisation before it is stored and printed:
// for Argentina the step asks through the e-invoice thread (TAfipThread) while the main thread
// waits pumping messages, checks the answer and fills the invoice QR; when no CAE can be had the
// one fallback routine (einvoice/ufallbackfe.h) recovers this sale's own document, numbers it
// under this fortnight's CAEA or, with the operator's consent, keeps it as "PSP" ("NCP" for a
// credit note). For Panama the document goes to the Panama e-invoice provider instead.
//
// One TFacturaElectronicaCobro serves one engine (TCobrarVenta::FacturaElectronica, made at the
// first use); the checkout reaches it through its steps' hooks (TPasosCobro, installed by
// InstalarPasosFacturaElectronica). Everything here runs on the main thread.

#include <QString>
#include <memory>

class TCobrarVenta;
class TMemTable;

class TFacturaElectronicaCobro {
public:
  explicit TFacturaElectronicaCobro(TCobrarVenta& Motor);
  ~TFacturaElectronicaCobro();
  TFacturaElectronicaCobro(const TFacturaElectronicaCobro&) = delete;
  TFacturaElectronicaCobro& operator=(const TFacturaElectronicaCobro&) = delete;

  // The engine's own step, made at its first use and kept with the engine.
  static TFacturaElectronicaCobro& De(TCobrarVenta& Motor);

  TCobrarVenta& Motor;

  // True when the point of sale is an electronic-invoice one (iTipo 3) and the document is
  // neither "PSP" nor "NCP".
  bool EsFacturaElectronica() const;

  // The step: for an electronic document, VerificarDocumentoCliente, then the Panama request
  // when the company's country (trimmed, lower case) is "panama", otherwise SolicitarCAE. Other
  // documents pass untouched. Raises what those raise; a document that cannot be authorised and
  // has no fallback leaves MensajeErrorFE set (the engine abandons it before storing anything).
  void VerificarYHacerFacturaElectronica();

  // Country "argentina" only: raises EErrorCliente "El cliente no tiene configurado CUIT / DNI."
  // unless the customer's sCUIT is longer than 10 characters and a valid CUIT, or its
  // sDocumento (or the buyer document typed for this sale) is longer than 3 characters.
  void VerificarDocumentoCliente();

  // Starts the e-invoice thread for this document and waits for it: "Solicitando Aprobación en
  // ARCA" on the status label unless a document prints, then a local event loop of at least
  // 4000 ms (EsperarProcesando, data/reloj.h) and until AlTerminarAfip has run. An authorisation
  // kept by an earlier charge of this same sale is reused without a request. With offline mode
  // on no request is sent: VerificarModoOffline, VerificarCAE and CompletarDatosQR run at once.
  // Raises the thread's error text when the wait returns.
  void SolicitarCAE();

  // The thread's completion, on the main thread: copies its result into the engine (ResultadoFE,
  // EsPSP, EsCAEA, NumeroComprobante, TipoComprobante, MensajeErrorHilo), keeps an approved CAE
  // in the sale in progress (TVentaEnCurso::AutorizacionSinGuardar) until the document is
  // stored, and sets AfipTerminado. Without an error text it runs VerificarModoOffline,
  // VerificarCAE and CompletarDatosQR; their failure is kept and raised when the wait returns.
  void AlTerminarAfip();

  // For an electronic document with offline mode on: ResolverComprobanteSinCAE("Modo
  // Offline."); raises "Error de Factura Electrónica." when nothing documented the sale.
  void VerificarModoOffline();

  // For an electronic document (not CAEA, not PSP): accepted when the CAE has exactly 14
  // characters and its due date 8. Otherwise the printing flag is cleared, the login ticket
  // forgotten and ResolverComprobanteSinCAE runs with the reason; when it fails MensajeErrorFE
  // := "Error de Factura Electrónica: No se pudieron obtener el CAE y la Fch.Vto.CAE.".
  void VerificarCAE();

  // DatosQR for the document: InicializarQRFE (CAE or CAEA), the document type, the receiver
  // (the customer's sCUIT and sDocumento), today as "YYYY-MM-DD", NumeroComprobante, Total and
  // the CAE as a number. Raises what AsignarReceptorQRFE raises.
  void CompletarDatosQR();

  // The engine's fallback, for a document that got no CAE: the one fallback routine with the
  // reason, a credit note falling back as "NCP", the question unless VentaDePrueba,
  // SinContingencia and offline mode. True when a fallback documented the sale (ResultadoFE,
  // EsCAEA, EsPSP, TipoComprobante and NumeroComprobante then describe it).
  bool ResolverComprobanteSinCAE(const QString& Motivo);

  // --- Panama (defined in upasofe_panama.cpp) ---
  // The Panama branch of the step: the request document sent to the provider, its answer read
  // into the engine (NumeroComprobante, UrlCufe, UrlCufeAlternativa, CUFE,
  // ProtocoloAutorizacion, FechaProcesamiento); a rejected document goes to GuardarComoPSP.
  void HacerFacturaElectronicaPanama();
  // The provider's rejection: True when the sale became a non-fiscal document ("PSP", or "NCP"
  // for a credit note), the operator asked unless VentaDePrueba; False with SinContingencia or
  // when the operator declined.
  bool GuardarComoPSP(const QString& Respuesta);

  // The status label emptied and, under MostrarEstado, messages pumped (the fallbacks' first
  // move).
  void LimpiarEtiqueta();

private:
  struct TEstado;
  std::unique_ptr<TEstado> m_estado;
};

// Installs the step into the checkout's hooks: takes PasosCobro(), fills EsFacturaElectronica and
// VerificarYHacerFacturaElectronica, and installs the set back (the other steps stay as they
// were). E-invoicing's installer (InstalarGanchosFacturaElectronica) calls it.
void InstalarPasosFacturaElectronica();
