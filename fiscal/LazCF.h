#pragma once
// The serial fiscal-printer driver. One instance drives one printer on a serial port (or a
// dot-matrix printer on the parallel device): it frames each command for the printer's brand,
// reads and acknowledges the answer byte by byte, splits it into fields and decodes the printer's
// status words into Error and ErrorText. The program holds two instances, the main printer and
// the alternative one, both showing their progress in the main window's status label.
//
// Every public operation takes the instance's own recursive lock: the HTTP closings run on
// connection threads while the main thread may be printing, and two interleaved exchanges would
// corrupt both.

#include "data/currency.h"
#include "platform/upuertoserie.h"
#include "settings/uimpresoras.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>

// The waits of an exchange. The printers set the pace; tests give an instance a short profile so
// that a silent printer costs milliseconds, not seconds.
struct TTiemposFiscales {
  int PausaMs = 100;            // after sending and before each read (Bixolon waits it twice)
  int ByteMs = 120;             // the time-out of each byte read
  int GraciaMs = 5000;          // how long an empty read is not yet a failure (monotonic clock)
  int EsperaLecturaVaciaMs = 500;  // after an empty read once the grace is over
  int EsperaCortaMs = 50;       // before the purge after a Bematech ACK, between Bematech/Bixolon queries
  int CierrePuertoMs = 1000;    // after closing an open port when the driver is destroyed

  // A profile for tests: every wait a few milliseconds, the grace still longer than a byte wait.
  static TTiemposFiscales Cortos();
};

// Where the driver shows its progress: a text (empty hides it) and the busy cursor. The driver
// calls it only on the main thread.
class TVisorEstadoFiscal {
public:
  virtual ~TVisorEstadoFiscal() = default;
  virtual QString Texto() const = 0;
  // Shows the text (hidden when empty) and repaints at once.
  virtual void MostrarTexto(const QString& Texto) = 0;
  virtual void CursorOcupado(bool Ocupado) = 0;
};

// A list of lines the driver writes to: the log window and the status memo.
class TLineasFiscales {
public:
  virtual ~TLineasFiscales() = default;
  virtual void Agregar(const QString& Linea) = 0;
  virtual void Limpiar() = 0;
};

// Lines kept in memory (a log window without a window; tests read it). Safe across threads.
class TLineasFiscalesEnMemoria : public TLineasFiscales {
public:
  void Agregar(const QString& Linea) override;
  void Limpiar() override;
  QStringList Lineas() const;

private:
  mutable std::mutex FLock;
  QStringList FLineas;
};

class TLazCFComponente;
using TEventoFiscal = std::function<void(TLazCFComponente& Sender)>;

class TLazCFComponente : public TLazCF {
public:
  TLazCFComponente();
  ~TLazCFComponente() override;
  TLazCFComponente(const TLazCFComponente&) = delete;
  TLazCFComponente& operator=(const TLazCFComponente&) = delete;

  // --- The interface the set-up and the checkout use ---------------------------------------
  TLazCFMarca Marca() const override;
  void SetMarca(TLazCFMarca Marca) override;
  int CaracteresPorLinea() const override;
  void SetCaracteresPorLinea(int Caracteres) override;
  QString Velocidad() const override;
  void SetVelocidad(const QString& Velocidad) override;
  QString Puerto() const override;
  void SetPuerto(const QString& Puerto) override;
  // The document count of the fiscal day query made at the last Init.
  int ContadorDocumentos() const override;
  bool DocumentoAbierto() const override;
  void CancelarDocumento() override;
  // Opens the port and identifies the printer; false, with the reason in MensajeError when
  // there is one, when the driver is not ready.
  bool Init(QString& MensajeError) override;
  bool SetDocumentoNoFiscal(int Numero) override;
  void AbrirCajon() override;
  bool Error() const override;
  QString ErrorText() const override;
  int PtoVta() const override;

  // --- Published properties ----------------------------------------------------------------
  // The serial port; the driver creates one over the real device. nullptr means no port at all.
  TPuertoSerie* ComPort() const;
  void SetComPort(std::unique_ptr<TPuertoSerie> Puerto);
  QString Cuit() const;
  void SetCuit(const QString& Valor);
  void SetError(bool Valor);
  bool ErrorDisplay() const;
  void SetErrorDisplay(bool Valor);
  void SetErrorText(const QString& Valor);
  QString MarcaDesc() const;
  void SetMarcaDesc(const QString& Valor);
  QString Impresora() const;
  void SetImpresora(const QString& Valor);
  void SetPtoVta(int Valor);
  TVisorEstadoFiscal* StatusDisplay() const;
  void SetStatusDisplay(TVisorEstadoFiscal* Visor);
  QString StatusFiscal() const;
  void SetStatusFiscal(const QString& Valor);
  QString StatusPrint() const;
  void SetStatusPrint(const QString& Valor);
  QString FiscalResponse() const;
  void SetFiscalResponse(const QString& Valor);
  QString Modelo() const;
  void SetModelo(const QString& Valor);
  QString NroRegistro() const;
  void SetNroRegistro(const QString& Valor);
  TLineasFiscales* LogWindow() const;
  void SetLogWindow(TLineasFiscales* Lineas);
  TLineasFiscales* StatusMemo() const;
  void SetStatusMemo(TLineasFiscales* Lineas);
  QString Enc1() const;
  void SetEnc1(const QString& Valor);
  QString Enc2() const;
  void SetEnc2(const QString& Valor);
  QString Enc3() const;
  void SetEnc3(const QString& Valor);
  QString Pie1() const;
  void SetPie1(const QString& Valor);
  QString Pie2() const;
  void SetPie2(const QString& Valor);
  QString Pie3() const;
  void SetPie3(const QString& Valor);
  TEventoFiscal OnPocoPapel() const;
  void SetOnPocoPapel(TEventoFiscal Evento);
  TEventoFiscal OnInit() const;
  void SetOnInit(TEventoFiscal Evento);
  QStringList Alicuotas() const;
  void SetAlicuotas(const QStringList& Valor);

  // --- Other state the callers read --------------------------------------------------------
  bool ComprobanteAbierto() const;
  void SetComprobanteAbierto(bool Valor);
  double TotalNoFiscal() const;
  void SetTotalNoFiscal(double Valor);
  bool ImprimiendoNoFiscal() const;
  void SetImprimiendoNoFiscal(bool Valor);
  bool PocoPapel() const;
  bool Inicializado() const;
  bool PuertoAbierto() const;
  char LetraComprobante() const;
  void SetLetraComprobante(char Letra);
  int NumeroNoFiscal() const;
  void SetNumeroNoFiscal(int Numero);
  bool SinCierreZ24hs() const;
  void SetSinCierreZ24hs(bool Valor);
  int TimeoutPuerto() const;
  int AnchoLinea() const;
  void SetAnchoLinea(int Valor);
  // The status words of the last answer (each instance keeps its own).
  int EstadoImpresora() const;
  int EstadoFiscal() const;

  // The protocol state of the last exchange.
  int Secuencia() const;
  void SetSecuencia(int Valor);
  int SecuenciaRecibida() const;
  // The fields of the command about to be sent; the caller clears it and adds them in order.
  QList<QByteArray>& Campos();
  const QList<QByteArray>& DatosDeSalida() const;
  QByteArray DatoRecibido() const;
  QByteArray BytesRecibidos() const;
  QByteArray Checksum() const;
  bool ErrorComunicacion() const;
  bool ErrorProtocolo() const;
  int EstadoRecepcion() const;

  TTiemposFiscales Tiempos() const;
  void SetTiempos(const TTiemposFiscales& Tiempos);

  // The instance's lock; every public operation holds it.
  std::recursive_mutex& Lock() const { return FLock; }

  // --- Component routines ------------------------------------------------------------------
  void MostrarEstado(const QString& Texto);
  void Loguear(const QString& Texto);
  void LoguearTrama(const QString& Prefijo, const QByteArray& Bytes);
  // The parallel printer: each call opens the device for appending, writes ESC "@", the text and
  // CR LF, and closes it; any failure raises "No se puede imprimir el puerto configurado".
  void ImprimirLPT(const QString& Texto);
  void ImprimirEncabezadoLPT();
  void ImprimirPieLPT();
  void IncrementarNumero();
  void IncrementarNumeroNoFiscal();
  // The printer's letter for a customer VAT category 1 to 6 (a blank for any other).
  char CategoriaLetra(int Categoria) const;

  // --- The wire protocol -------------------------------------------------------------------
  // Sends one command with the fields in Campos and processes the answer. A status field that is
  // not hexadecimal (Epson, Hasar) raises TErrorFiscal to the caller.
  void EnviarComando(const QByteArray& Comando);
  // The frame of a command for the current brand (empty when the brand sends nothing).
  QByteArray ArmarTrama(const QByteArray& Comando);
  void RecibirRespuesta();
  void ParsearRespuesta();
  void AvanzarSecuencia();
  // The Bematech information query "#" + index; Info is the answer, packed decimal turned into
  // digits for the numeric items.
  void RetornaInfoBematech(unsigned char Indice, QByteArray& Info);
  void LimpiarPuerto();
  // The brand's pause: 100 ms, Bixolon 200 ms, Fiscat none (from the timing profile).
  void Pausa();
  void LogFiscal(const QString& Texto);

  // --- Status ------------------------------------------------------------------------------
  // Reads the status out of the last answer of Comando, fills Lineas with its texts and sets
  // Error, ErrorText, PocoPapel, ComprobanteAbierto and SinCierreZ24hs.
  void DecodificarEstado(const QByteArray& Comando, QStringList& Lineas);

  // --- Identification and taxpayer data ----------------------------------------------------
  void TomarEstado();
  void TomarDatosControlador();
  void TomarDatosContribuyente();

  // --- Counters ----------------------------------------------------------------------------
  int Acumulador(int nCual);
  int UltimoNumeroFactura();
  int UltimoNumeroTique();
  int UltimoNumeroNotaCredito();
  int ConsultarJornadaFiscal();

  // --- Drawer, VAT rates and non-fiscal footers --------------------------------------------
  void CargaAlicuotas();
  void PieNoFiscalCOM();
  void PieNoFiscalCOMPOS();

  // --- Closings, reprints and non-fiscal lines (LazCF_cierres.cpp) ------------------------
  void CierreX() override;
  // Raises TErrorFiscal "Error al emitir cierre Z" when an Epson answer has no numeric number.
  void CierreZ(TCierreZ& Cierre) override;
  // Raises TErrorFiscal on the brands that cannot reprint (Epson, Hasar).
  bool ReImprimirComprobante(const QString& Tipo, qint64 Numero) override;
  bool ReImprimirCierreZ(int Numero) override;
  void ImprimirItemNoFiscal(const QString& Texto);
  void CerrarNoFiscal();

  // --- Fiscal ticket: opening and closing (LazCF_tique.cpp) --------------------------------
  // Linea1 to Linea3 are bytes as the printer takes them: the sale routines convert them.
  int Tic_Open();
  int Tic_Close(const QByteArray& Linea1, const QByteArray& Linea2, const QByteArray& Linea3);

  // --- Fiscal ticket items, text lines and payments (LazCF_tique_items.cpp) ----------------
  // NoUsado is an amount the callers pass and no brand sends.
  bool TF_Item(const QString& Descripcion, bool Resta, Currency Cantidad, Currency Precio, Currency ImpInterno,
               Currency NoUsado, Currency PorcIVA, Currency PorcDGR);
  bool Tic_Item(const QString& Codigo, const QString& Descripcion, Currency Cantidad, Currency Precio,
                Currency ImpInterno, Currency NoUsado, Currency Ley2074, Currency PorcIVA, Currency PorcDGR,
                Currency ImporteLinea, bool Resta);
  bool Tic_Texto(const QString& Texto);
  bool Tic_Pago(const QString& Descripcion, bool Cancela, double Monto);

  // --- Fiscal invoice (LazCF_factura.cpp) ---------------------------------------------------
  int TF_Open(char sLetra, int iCategoriaCliente, int iCategoriaPOS, const QString& RazonSocial,
              const QString& Dato2, const QString& sDocumento, const QString& Domicilio1, const QString& Domicilio2,
              const QString& sVendedor, const QString& sRemito1, const QString& sRemito2);
  int Tf_Close(const QByteArray& Linea1, const QByteArray& Linea2, const QByteArray& Linea3);

  // --- Credit note (LazCF_notacredito.cpp) --------------------------------------------------
  int NC_Open(char sLetra, int iCategoriaCliente, int iCategoriaPOS, const QString& RazonSocial,
              const QString& Dato2, const QString& sDocumento, const QString& Domicilio1, const QString& Domicilio2,
              const QString& sVendedor, const QString& sRemito1, const QString& sRemito2);
  int NC_Close(const QByteArray& Linea1, const QByteArray& Linea2, const QByteArray& Linea3);

  // --- Item lines of invoices and credit notes (LazCF_items_factura.cpp) --------------------
  bool TF_ItemFactura(const QString& Codigo, const QString& Descripcion, Currency Cantidad, Currency Precio,
                      Currency ImpInterno, Currency PorcIVA, Currency TasaAjuste, Currency PorcDGR,
                      Currency Descuento, const QString& Extra1, const QString& Extra2, const QString& Extra3,
                      bool Resta);
  bool NC_Item(const QString& Codigo, const QString& Descripcion, double Cantidad, double Precio, double ImpInterno,
               double PorcIVA, double TasaAjuste, double PorcDGR, double Descuento, const QString& Extra1,
               const QString& Extra2, const QString& Extra3, bool Resta);

  // --- Discounts, payments, perceptions and fiscal text (LazCF_ajustes.cpp) ---------------
  void TF_Descuento(const QString& Descripcion, bool EsDescuento, bool Cancela, double Monto);
  void Tic_Descuento(const QString& Descripcion, bool EsDescuento, bool Cancela, double Monto);
  void NC_Descuento(const QString& Descripcion, bool EsDescuento, bool Cancela, double Monto);
  void TF_Pago(const QString& Descripcion, bool Cancela, double Monto);
  void TF_PercepcionIIBB(const QString& Descripcion, double Monto);
  void TF_PercepcionMunicipal(const QString& Descripcion, double Monto);
  void ImprimirTextoFiscal(const QString& Texto);

  // --- Cancelling the open document (LazCF_cancelar.cpp) ----------------------------------
  // The number of the cancelled document where the brand names one, else 0.
  int AbortarComprobante();

  // --- Brand tables ------------------------------------------------------------------------
  static QString DescripcionMarca(TLazCFMarca Marca);
  // Epson (both generations), Hasar, Bematech, Bixolon and Fiscat.
  static bool EsMarcaFiscal(TLazCFMarca Marca);
  // Ninguna, LPT, COM, COMPOS, COMZPL and Lx: the driver numbers their documents itself.
  static bool SinMemoriaFiscal(TLazCFMarca Marca);

protected:
  // Opens the port with the driver's settings (parity Even for Bixolon unless told otherwise);
  // raises TErrorFiscal with Mensaje when it cannot.
  void AbrirPuerto(char Paridad, const QString& Mensaje);
  // For the operations that report through Error and never raise (payments, cancels): opens the
  // port with no parity when it is closed; a port that will not open sets Error and ErrorText.
  // False when the port is not open afterwards.
  bool AbrirPuertoSinExcepcion();
  // Waits the given milliseconds (the program's pause, which tests may record).
  void Esperar(int Milisegundos);
  // The busy cursor for the length of an operation, on the main thread only.
  void CursorOcupado(bool Ocupado);
  // The byte of the brand's chunk that ends a read (0 when none).
  bool EsByteDeCorte(char Byte) const;
  void ProcesarByteEpson(char Byte);
  void ProcesarByteHasar(char Byte, bool UltimoDelTrozo);
  // False when the receive ends at this byte.
  bool ProcesarByteBematechBixolon(char Byte, bool UltimoDelTrozo, const QByteArray& Trozo);
  void EnviarACK();
  void AgregarEstado(const QStringList& Lineas);

  // Fields, in the order of the component's data.
  bool FComprobanteAbierto = false;
  double FTotalNoFiscal = 0;
  bool FImprimiendoNoFiscal = false;
  QString FCuit;
  TLazCFMarca FMarca = TLazCFMarca::cfMarcaNinguna;
  QString FPuerto;
  QString FVelocidad;
  QString FMarcaDesc;
  bool FError = false;
  bool FErrorDisplay = false;
  QString FErrorText;
  bool FPocoPapel = false;
  int FPtoVta = -1;
  TVisorEstadoFiscal* FStatusDisplay = nullptr;
  QString FNroRegistro;
  // The registration number the taxpayer query read: Init starts every session from
  // "(no detectado)" but asks that query only until it succeeds, so later sessions take it from here.
  QString FNroRegistroLeido;
  QString FModelo;
  QString FImpresora;
  TLineasFiscales* FLogWindow = nullptr;
  bool FInicializado = false;
  bool FPuertoAbierto = false;
  QString FEnc1, FEnc2, FEnc3;
  QString FPie1, FPie2, FPie3;
  std::unique_ptr<TPuertoSerie> FComPort;
  char FLetraComprobante = '\0';
  int FNumeroNoFiscal = 0;
  int FSecuencia = 0x21;
  int FSecuenciaRecibida = 0;
  QList<QByteArray> FCampos;
  QList<QByteArray> FDatosDeSalida;
  bool FErrorComunicacion = false;
  bool FErrorProtocolo = false;
  QByteArray FDatoRecibido;
  QByteArray FChecksum;
  QByteArray FBytesRecibidos;
  int FEstadoRecepcion = 0;
  QString FStatusFiscal;
  QString FStatusPrint;
  QString FFiscalResponse;
  QStringList FAlicuotas;
  int FTimeoutPuerto = 0;
  int FAnchoLinea = 0;
  bool FSinCierreZ24hs = false;
  TLineasFiscales* FStatusMemo = nullptr;
  TEventoFiscal FOnPocoPapel;
  TEventoFiscal FOnInit;

  int FEstadoImpresora = 0;
  int FEstadoFiscal = 0;
  // The fiscal day query's result at the last Init: the documents counter the sale keeps.
  int FJornadaFiscal = 0;
  TTiemposFiscales FTiempos;
  mutable std::recursive_mutex FLock;

  // --- Shared by the queries, the counters and the drawer ----------------------------------
public:
  // An answer field as a decimal integer (blanks around, an optional sign, digits only); false
  // for anything else, the caller deciding what a missing or unreadable field is worth.
  static bool EnteroDeCampo(const QByteArray& Campo, int& Valor);

protected:
  // Runs the operation under the busy cursor, which comes back however the operation ends.
  void ConCursorOcupado(const std::function<void()>& Operacion);

  // --- Members of LazCF_cierres.cpp ---------------------------------------------------------

  // --- Members of LazCF_tique.cpp and LazCF_tique_items.cpp ---------------------------------
  // False, with Error set, the status cleared and the operator told (logged off the main
  // thread), when a line's quantity or price is not above zero.
  bool DatosDeLineaValidos(Currency Cantidad, Currency Precio);
  // Two lines of a plain serial ticket with the kind's line end, then the brand's pause.
  void EscribirLineasSerie(const QString& Linea1, const QString& Linea2);
  // The Bematech item command text; a rate the printer lacks cancels the document and raises.
  // Registrar writes the rate search to the log window.
  QByteArray ComandoItemBematech(const QString& Codigo, const QString& Descripcion, Currency Cantidad,
                                 Currency Precio, Currency PorcIVA, Currency PorcDGR, bool Registrar);

  // --- Members of LazCF_factura.cpp and LazCF_notacredito.cpp -------------------------------
  // Init before a document with a customer block: raises when the printer cannot be reached, false
  // when the driver is left in error.
  bool IniciarDocumentoCliente();
  // The second generation's closing lines after the extension: the number and the bytes of each
  // line that is not blank, two empty fields for one that is.
  void AgregarLineasCierre(const QByteArray& Linea1, const QByteArray& Linea2, const QByteArray& Linea3);
  // The number a close returns once its command was accepted; 0, and the refusal kept, when not.
  int NumeroTrasCierre(const std::function<int()>& Consulta);
  // Bematech's settle time after a document opens and before a credit note closes.
  int EsperaBematechMs() const;

  // --- Members of LazCF_items_factura.cpp and LazCF_ajustes.cpp -----------------------------
  // The brand commands of one item line; NotaCredito picks the credit note's command and forms.
  void EnviarItemComprobante(bool NotaCredito, const QString& Codigo, const QString& Descripcion, Currency Cantidad,
                             Currency Precio, Currency ImpInterno, Currency PorcIVA, Currency TasaAjuste,
                             Currency PorcDGR, Currency Descuento, const QString& Extra1, const QString& Extra2,
                             const QString& Extra3, bool Resta);
  enum class TDocumentoAjuste { Factura, Tique, NotaCredito };
  void EnviarDescuento(TDocumentoAjuste Documento, const QString& Descripcion, bool EsDescuento, bool Cancela,
                       double Monto);
  void EnviarPercepcion(bool Municipal, const QString& Descripcion, double Monto);

  // --- Members of LazCF_cancelar.cpp --------------------------------------------------------
  // The brand's road of a cancel, on a port already open; the number of the cancelled document.
  int AbortarSegunMarca();
  // The plain printers' notice that the printout in progress was cancelled.
  void ImprimirBannerCancelado();
  // A cancel is running: the number queries it makes do not start another one.
  bool FAbortando = false;
};

// The driver's own failures that reach the caller (a port that does not open, a status field that
// is not hexadecimal, a parallel device that cannot be written).
class TErrorFiscal : public std::exception {
public:
  explicit TErrorFiscal(const QString& Mensaje);
  const char* what() const noexcept override { return FUtf8.constData(); }
  QString Mensaje() const { return FMensaje; }

private:
  QString FMensaje;
  QByteArray FUtf8;
};

// --- Formatting routines the command builders share ------------------------------------------
// The text in upper case, in Windows-1252, padded with blanks or cut to N characters.
QByteArray TextoAncho(int N, const QString& Texto);
// The decimal text of X with zeros on the left up to N characters; never cut.
QString EnteroACeros(int N, qint64 X);
// The text trimmed of blanks and control characters, zeros on the left up to N characters.
QString RellenarCeros(const QString& Texto, int N);
// The character repeated (N minus length) times in front of the text.
QString RellenarIzquierda(const QString& Texto, int N, QChar Caracter);
// X with D decimals in a field of at least W characters, then blanks, commas and points removed;
// exact and rounded a half away from zero, whatever the process locale.
QByteArray ImporteSinSeparadores(int W, int D, Currency X);
QByteArray Utf8AAnsi(const QString& Texto);
// One byte per pair of hexadecimal digits (the program's routine, over the answer's bytes).
QByteArray HexATexto(const QByteArray& Texto);
// Digits 0-9 and A-F in either case count; any other character counts as 0.
qint64 HexAEntero(const QByteArray& Texto);
bool BitActivo(int Palabra, int Bit);
// The digits of the text, in order, as an integer; 0 when there are none.
qint64 SoloDigitosAEntero(const QString& Texto);
// The exclusive-or of all bytes.
char CalcularLRC(const QByteArray& Texto);
// For every byte a blank and its upper-case hexadecimal value without leading zero.
QString TextoAHexa(const QByteArray& Bytes);
// Every hexadecimal digit d becomes the character 0x30 + d (the Fiscat code form).
QByteArray NibblesFiscat(const QByteArray& Texto);
// Every byte as two characters 0x30 + nibble, high nibble first.
QByteArray BCDATexto(const QByteArray& Bytes);
// The text without leading and trailing blanks and control characters.
QByteArray RecortarControl(const QByteArray& Texto);
// The device of the parallel printer (the DispositivoLPT setting).
QString DispositivoLPTConfigurado();
// X formatted with a printf pattern of one number ("%14.10f", "%9.2f"), the leading blanks
// dropped and a point for the decimals, whatever the locale.
QByteArray TextoConPunto(const char* Patron, double X);
