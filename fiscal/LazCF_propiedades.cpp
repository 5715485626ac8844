// The driver's published properties and the state its callers read: plain reads and writes of
// the fields, each under the instance's lock so that a reader on another thread never sees a
// half-written text.
#include "fiscal/LazCF.h"

#include <utility>

QString TLazCFComponente::Cuit() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FCuit;
}

void TLazCFComponente::SetCuit(const QString& Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FCuit = Valor;
}

QString TLazCFComponente::MarcaDesc() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FMarcaDesc;
}

void TLazCFComponente::SetMarcaDesc(const QString& Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FMarcaDesc = Valor;
}

QString TLazCFComponente::Impresora() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FImpresora;
}

void TLazCFComponente::SetImpresora(const QString& Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FImpresora = Valor;
}

QString TLazCFComponente::StatusFiscal() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FStatusFiscal;
}

void TLazCFComponente::SetStatusFiscal(const QString& Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FStatusFiscal = Valor;
}

QString TLazCFComponente::StatusPrint() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FStatusPrint;
}

void TLazCFComponente::SetStatusPrint(const QString& Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FStatusPrint = Valor;
}

QString TLazCFComponente::FiscalResponse() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FFiscalResponse;
}

void TLazCFComponente::SetFiscalResponse(const QString& Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FFiscalResponse = Valor;
}

QString TLazCFComponente::Modelo() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FModelo;
}

void TLazCFComponente::SetModelo(const QString& Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FModelo = Valor;
}

QString TLazCFComponente::NroRegistro() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FNroRegistro;
}

void TLazCFComponente::SetNroRegistro(const QString& Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FNroRegistro = Valor;
}

QString TLazCFComponente::Enc1() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FEnc1;
}

void TLazCFComponente::SetEnc1(const QString& Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FEnc1 = Valor;
}

QString TLazCFComponente::Enc2() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FEnc2;
}

void TLazCFComponente::SetEnc2(const QString& Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FEnc2 = Valor;
}

QString TLazCFComponente::Enc3() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FEnc3;
}

void TLazCFComponente::SetEnc3(const QString& Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FEnc3 = Valor;
}

QString TLazCFComponente::Pie1() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FPie1;
}

void TLazCFComponente::SetPie1(const QString& Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FPie1 = Valor;
}

QString TLazCFComponente::Pie2() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FPie2;
}

void TLazCFComponente::SetPie2(const QString& Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FPie2 = Valor;
}

QString TLazCFComponente::Pie3() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FPie3;
}

void TLazCFComponente::SetPie3(const QString& Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FPie3 = Valor;
}

QStringList TLazCFComponente::Alicuotas() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FAlicuotas;
}

void TLazCFComponente::SetAlicuotas(const QStringList& Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FAlicuotas = Valor;
}

bool TLazCFComponente::ErrorDisplay() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FErrorDisplay;
}

void TLazCFComponente::SetErrorDisplay(bool Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FErrorDisplay = Valor;
}

bool TLazCFComponente::ComprobanteAbierto() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FComprobanteAbierto;
}

void TLazCFComponente::SetComprobanteAbierto(bool Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FComprobanteAbierto = Valor;
}

double TLazCFComponente::TotalNoFiscal() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FTotalNoFiscal;
}

void TLazCFComponente::SetTotalNoFiscal(double Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FTotalNoFiscal = Valor;
}

bool TLazCFComponente::ImprimiendoNoFiscal() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FImprimiendoNoFiscal;
}

void TLazCFComponente::SetImprimiendoNoFiscal(bool Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FImprimiendoNoFiscal = Valor;
}

int TLazCFComponente::NumeroNoFiscal() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FNumeroNoFiscal;
}

void TLazCFComponente::SetNumeroNoFiscal(int Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FNumeroNoFiscal = Valor;
}

bool TLazCFComponente::SinCierreZ24hs() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FSinCierreZ24hs;
}

void TLazCFComponente::SetSinCierreZ24hs(bool Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FSinCierreZ24hs = Valor;
}

int TLazCFComponente::AnchoLinea() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FAnchoLinea;
}

void TLazCFComponente::SetAnchoLinea(int Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FAnchoLinea = Valor;
}

int TLazCFComponente::Secuencia() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FSecuencia;
}

void TLazCFComponente::SetSecuencia(int Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FSecuencia = Valor;
}

bool TLazCFComponente::Error() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FError;
}

QString TLazCFComponente::ErrorText() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FErrorText;
}

int TLazCFComponente::PtoVta() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FPtoVta;
}

TLazCFMarca TLazCFComponente::Marca() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FMarca;
}

QString TLazCFComponente::Velocidad() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FVelocidad;
}

QString TLazCFComponente::Puerto() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FPuerto;
}

bool TLazCFComponente::PocoPapel() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FPocoPapel;
}

bool TLazCFComponente::Inicializado() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FInicializado;
}

bool TLazCFComponente::PuertoAbierto() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FPuertoAbierto;
}

char TLazCFComponente::LetraComprobante() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FLetraComprobante;
}

int TLazCFComponente::TimeoutPuerto() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FTimeoutPuerto;
}

int TLazCFComponente::EstadoImpresora() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FEstadoImpresora;
}

int TLazCFComponente::EstadoFiscal() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FEstadoFiscal;
}

int TLazCFComponente::SecuenciaRecibida() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FSecuenciaRecibida;
}

QByteArray TLazCFComponente::DatoRecibido() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FDatoRecibido;
}

QByteArray TLazCFComponente::BytesRecibidos() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FBytesRecibidos;
}

QByteArray TLazCFComponente::Checksum() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FChecksum;
}

bool TLazCFComponente::ErrorComunicacion() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FErrorComunicacion;
}

bool TLazCFComponente::ErrorProtocolo() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FErrorProtocolo;
}

int TLazCFComponente::EstadoRecepcion() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FEstadoRecepcion;
}

TTiemposFiscales TLazCFComponente::Tiempos() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FTiempos;
}

int TLazCFComponente::ContadorDocumentos() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FJornadaFiscal;
}

bool TLazCFComponente::DocumentoAbierto() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FComprobanteAbierto;
}

TVisorEstadoFiscal* TLazCFComponente::StatusDisplay() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FStatusDisplay;
}

TLineasFiscales* TLazCFComponente::LogWindow() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FLogWindow;
}

TLineasFiscales* TLazCFComponente::StatusMemo() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FStatusMemo;
}

TEventoFiscal TLazCFComponente::OnPocoPapel() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FOnPocoPapel;
}

TEventoFiscal TLazCFComponente::OnInit() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FOnInit;
}

int TLazCFComponente::CaracteresPorLinea() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FAnchoLinea;
}

void TLazCFComponente::SetError(bool Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FError = Valor;
}

void TLazCFComponente::SetErrorText(const QString& Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FErrorText = Valor;
}

void TLazCFComponente::SetPtoVta(int Valor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FPtoVta = Valor;
}

void TLazCFComponente::SetLetraComprobante(char Letra) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FLetraComprobante = Letra;
}

void TLazCFComponente::SetTiempos(const TTiemposFiscales& Tiempos) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FTiempos = Tiempos;
}

void TLazCFComponente::SetStatusDisplay(TVisorEstadoFiscal* Visor) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FStatusDisplay = Visor;
}

void TLazCFComponente::SetLogWindow(TLineasFiscales* Lineas) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FLogWindow = Lineas;
}

void TLazCFComponente::SetStatusMemo(TLineasFiscales* Lineas) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FStatusMemo = Lineas;
}

void TLazCFComponente::SetOnPocoPapel(TEventoFiscal Evento) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FOnPocoPapel = std::move(Evento);
}

void TLazCFComponente::SetOnInit(TEventoFiscal Evento) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FOnInit = std::move(Evento);
}

void TLazCFComponente::SetCaracteresPorLinea(int Caracteres) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FAnchoLinea = Caracteres;
}

QList<QByteArray>& TLazCFComponente::Campos() { return FCampos; }

const QList<QByteArray>& TLazCFComponente::DatosDeSalida() const { return FDatosDeSalida; }

TPuertoSerie* TLazCFComponente::ComPort() const {
  std::lock_guard<std::recursive_mutex> g(FLock);
  return FComPort.get();
}

void TLazCFComponente::SetComPort(std::unique_ptr<TPuertoSerie> Puerto) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  FComPort = std::move(Puerto);
  FPuertoAbierto = false;
}
