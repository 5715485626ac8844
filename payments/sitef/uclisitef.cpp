#include "payments/sitef/uclisitef.h"

#include "data/globales.h"  // EscribirLog, CarpetaPrograma
#include "data/reloj.h"
#include "platform/excepcion.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLibrary>
#include <vector>

#ifdef _WIN32
#define CLISITEF_LLAMADA __stdcall
#else
#define CLISITEF_LLAMADA
#endif

namespace {

const QString kPrefijoLog = QStringLiteral("CliSiTef: ");

// --- The library through QLibrary ---

using TConfigura = int(CLISITEF_LLAMADA*)(const char*, const char*, const char*, int, const char*);
using TInicia = int(CLISITEF_LLAMADA*)(int, const char*, const char*, const char*, const char*, const char*,
                                       const char*);
using TContinua = int(CLISITEF_LLAMADA*)(int*, int*, short*, short*, char*, int, int);
using TFinaliza = void(CLISITEF_LLAMADA*)(int, const char*, const char*, const char*, const char*);
using TDosTextos = int(CLISITEF_LLAMADA*)(const char*, const char*);
using TSinArgumentos = int(CLISITEF_LLAMADA*)();
using TUnTexto = int(CLISITEF_LLAMADA*)(const char*);

class TLibreriaNativa : public ILibreriaCliSiTef {
public:
  explicit TLibreriaNativa(const QString& Ruta) : m_libreria(Ruta) {}
  ~TLibreriaNativa() override {
    if (m_libreria.isLoaded()) m_libreria.unload();
  }

  bool Cargar() {
    if (!m_libreria.load()) return false;
    for (const QString& nombre : FuncionesCliSiTef())
      if (QFunctionPointer f = m_libreria.resolve(nombre.toLatin1().constData())) m_funciones.insert(nombre, f);
    return true;
  }

  bool Exporta(const QString& Nombre) const override { return m_funciones.contains(Nombre); }

  int ConfiguraIntSiTefInterativoEx(const QString& Servidor, const QString& Comercio, const QString& Terminal,
                                    int Reservado, const QString& Parametros) override {
    return F<TConfigura>("ConfiguraIntSiTefInterativoEx")(B(Servidor), B(Comercio), B(Terminal), Reservado,
                                                          B(Parametros));
  }
  int IniciaFuncaoSiTefInterativo(int Funcion, const QString& Importe, const QString& Cupon, const QString& Fecha,
                                  const QString& Hora, const QString& Operador, const QString& Parametros) override {
    return F<TInicia>("IniciaFuncaoSiTefInterativo")(Funcion, B(Importe), B(Cupon), B(Fecha), B(Hora), B(Operador),
                                                     B(Parametros));
  }
  int ContinuaFuncaoSiTefInterativo(int& Comando, int& TipoCampo, short& Minimo, short& Maximo, QString& Buffer,
                                    int Tamano, int Continua) override {
    std::vector<char> buffer(static_cast<size_t>(std::max(Tamano, 1)), '\0');
    const QByteArray entrada = Buffer.toLatin1();
    std::copy_n(entrada.constData(), std::min<qsizetype>(entrada.size(), qsizetype(buffer.size()) - 1), buffer.data());
    const int r = F<TContinua>("ContinuaFuncaoSiTefInterativo")(&Comando, &TipoCampo, &Minimo, &Maximo, buffer.data(),
                                                                Tamano, Continua);
    buffer.back() = '\0';
    Buffer = QString::fromLatin1(buffer.data());
    return r;
  }
  void FinalizaFuncaoSiTefInterativo(int Confirma, const QString& Cupon, const QString& Fecha, const QString& Hora,
                                     const QString& Parametros) override {
    F<TFinaliza>("FinalizaFuncaoSiTefInterativo")(Confirma, B(Cupon), B(Fecha), B(Hora), B(Parametros));
  }
  int ImprimePOS(const QString& Texto, const QString& Texto2) override {
    return F<TDosTextos>("ImprimePOS")(B(Texto), B(Texto2));
  }
  int EnviaInformacoesSiTef(const QString& Texto, const QString& Texto2) override {
    return F<TDosTextos>("EnviaInformacoesSiTef")(B(Texto), B(Texto2));
  }
  int VerificaPresencaPinPad() override { return F<TSinArgumentos>("VerificaPresencaPinPad")(); }
  int EscreveMensagemPinPad(const QString& Texto) override { return F<TUnTexto>("EscreveMensagemPinPad")(B(Texto)); }
  int EscreveMensagemPermanentePinPad(const QString& Texto) override {
    return F<TUnTexto>("EscreveMensagemPermanentePinPad")(B(Texto));
  }

private:
  // The connector checks the name before it calls, so the function is there.
  template <typename T>
  T F(const char* Nombre) const {
    return reinterpret_cast<T>(m_funciones.value(QLatin1String(Nombre)));
  }
  // The library's texts are single-byte; the buffer lives until the call returns.
  struct B {
    explicit B(const QString& s) : Datos(s.toLatin1()) {}
    operator const char*() const { return Datos.constData(); }
    QByteArray Datos;
  };

  QLibrary m_libreria;
  QHash<QString, QFunctionPointer> m_funciones;
};

TCargadorCliSiTef& Cargador() {
  static TCargadorCliSiTef c;
  return c;
}

}  // namespace

void InstalarCargadorCliSiTef(TCargadorCliSiTef Cargador_) { Cargador() = std::move(Cargador_); }

std::unique_ptr<ILibreriaCliSiTef> CargarLibreriaCliSiTefNativa(const QString& Ruta) {
  auto libreria = std::make_unique<TLibreriaNativa>(Ruta);
  if (!libreria->Cargar()) return nullptr;
  return libreria;
}

const QStringList& FuncionesCliSiTef() {
  static const QStringList nombres = {
      QStringLiteral("AbrePinPad"),
      QStringLiteral("FechaPinPad"),
      QStringLiteral("ConfiguraIntSiTefInterativoEx"),
      QStringLiteral("IniciaFuncaoSiTefInterativo"),
      QStringLiteral("IniciaFuncaoAASiTefInterativo"),
      QStringLiteral("IniciaCancelamentoIdentificadoSiTefInterativoEx"),
      QStringLiteral("FinalizaFuncaoSiTefInterativo"),
      QStringLiteral("FinalizaTransacaoIdentificadaSiTef"),
      QStringLiteral("ContinuaFuncaoSiTefInterativo"),
      QStringLiteral("CorrespondenteBancarioSiTefInterativo"),
      QStringLiteral("LeCartaoInterativo"),
      QStringLiteral("LeCartaoSeguro"),
      QStringLiteral("LeTrilha3"),
      QStringLiteral("LeCartaoDireto"),
      QStringLiteral("LeCartaoDiretoSeguro"),
      QStringLiteral("InterrompeLeCartaoDireto"),
      QStringLiteral("LeSenhaInterativo"),
      QStringLiteral("VerificaPresencaPinPad"),
      QStringLiteral("EscreveMensagemPinPad"),
      QStringLiteral("EscreveMensagemPermanentePinPad"),
      QStringLiteral("LeSenhaDireto"),
      QStringLiteral("LeCartaoDiretoEx"),
      QStringLiteral("LeSimNaoPinPad"),
      QStringLiteral("IniciaFuncaoSiTefInterativoConsultaPBM"),
      QStringLiteral("LeTrilhaChipInterativo"),
      QStringLiteral("LeTrilhaChipInterativoEx"),
      QStringLiteral("ObtemDadoPinPadDiretoEx"),
      QStringLiteral("LeSenhaValidaPAN"),
      QStringLiteral("ValidaCampoCodigoEmBarras"),
      QStringLiteral("IniciaFuncaoSiTefInterativoConsultaVidalink"),
      QStringLiteral("InformaProdutoVendaVidalink"),
      QStringLiteral("IniciaFuncaoSiTefInterativoVendaVidalink"),
      QStringLiteral("InformaProdutoCancelamentoVidalink"),
      QStringLiteral("IniciaFuncaoSiTefInterativoCancelamentoVidalink"),
      QStringLiteral("EnviaRecebeSiTefDireto"),
      QStringLiteral("ConsultaDescontoSocioTorcedor"),
      QStringLiteral("RegistraDescontoSocioTorcedor"),
      QStringLiteral("DesCargaMensagens"),
      QStringLiteral("LeSenhaAbecsDireto"),
      QStringLiteral("LeSenhaAbecsInterativo"),
      QStringLiteral("VerificaCapacidadePinpadDireto"),
      QStringLiteral("ObtemDadoPinPadAbecsDireto"),
      QStringLiteral("ImprimePOS"),
      QStringLiteral("EnviaInformacoesSiTef"),
  };
  return nombres;
}

// --- The PIN pad -----------------------------------------------------------------------------------

bool TPinPadReal::VerificarPresencia() {
  const int r = m_conector.Funcion(QStringLiteral("VerificaPresencaPinPad")).VerificaPresencaPinPad();
  if (r != 0 && r != 1)
    throw Excepcion(QStringLiteral("PinPad.IsPresent err[") + QString::number(r) + QStringLiteral("]"));
  m_conector.PinPadPresente = r == 1;
  return m_conector.PinPadPresente;
}

bool TPinPadReal::IsPresent() {
  try {
    return VerificarPresencia();
  } catch (const std::exception& e) {
    EscribirLog(kPrefijoLog + QString::fromUtf8(e.what()));
    return false;
  }
}

int TPinPadReal::EscribirMensaje(const QString& Texto, bool Permanente) {
  if (Permanente)
    return m_conector.Funcion(QStringLiteral("EscreveMensagemPermanentePinPad")).EscreveMensagemPermanentePinPad(Texto);
  return m_conector.Funcion(QStringLiteral("EscreveMensagemPinPad")).EscreveMensagemPinPad(Texto);
}

// --- The connector -----------------------------------------------------------------------------

TCliSiTefConnectorReal::TCliSiTefConnectorReal(const QString& Carpeta) : m_pinPad(*this), m_barcode(*this) {
  CarpetaLibreria = Carpeta;
  if (!CarpetaLibreria.isEmpty() && !CarpetaLibreria.endsWith(QLatin1Char('/')) &&
      !CarpetaLibreria.endsWith(QDir::separator()))
    CarpetaLibreria += QLatin1Char('/');
  RutaLibreria = CarpetaLibreria + kLibreriaCliSiTef;
  CargarLibreria();
}

TCliSiTefConnectorReal::~TCliSiTefConnectorReal() = default;

void TCliSiTefConnectorReal::CargarLibreria() {
  m_libreria.reset();
  ErrorCarga.clear();
  Disponibles.clear();
  Faltantes = FuncionesCliSiTef();
  Faltantes.sort();
  if (!QFile::exists(RutaLibreria)) {
    ErrorCarga = QStringLiteral("No existe la libreria en ") + RutaLibreria;
    return;
  }
  const TCargadorCliSiTef& cargador = Cargador();
  std::unique_ptr<ILibreriaCliSiTef> libreria;
  try {
    libreria = cargador ? cargador(RutaLibreria) : CargarLibreriaCliSiTefNativa(RutaLibreria);
  } catch (...) {
    libreria.reset();
  }
  if (!libreria) {
    ErrorCarga = QStringLiteral("No se puede cargar la libreria ") + RutaLibreria;
    return;
  }
  Faltantes.clear();
  for (const QString& nombre : FuncionesCliSiTef()) (libreria->Exporta(nombre) ? Disponibles : Faltantes) << nombre;
  Disponibles.sort();
  Faltantes.sort();
  m_libreria = std::move(libreria);
}

ILibreriaCliSiTef& TCliSiTefConnectorReal::Funcion(const QString& Nombre) {
  if (!m_libreria || !m_libreria->Exporta(Nombre))
    throw Excepcion(Nombre + QStringLiteral(" no dispobible en ") + RutaLibreria);
  return *m_libreria;
}

int TCliSiTefConnectorReal::ConfiguraIntSiTefInterativoEx(const QString& Servidor, const QString& Comercio,
                                                          const QString& Terminal, const QString& Parametros) {
  return Funcion(QStringLiteral("ConfiguraIntSiTefInterativoEx"))
      .ConfiguraIntSiTefInterativoEx(Servidor, Comercio, Terminal, 0, Parametros);
}

int TCliSiTefConnectorReal::IniciaFuncaoSiTefInterativo(int Funcion_, const QString& Importe, const QString& Cupon,
                                                        const QString& Fecha, const QString& Hora,
                                                        const QString& Operador, const QString& Parametros) {
  if (!OnCliSiTef) throw Excepcion(QStringLiteral("Evento OnCliSiTef NO implementado"));
  const int r = Funcion(QStringLiteral("IniciaFuncaoSiTefInterativo"))
                    .IniciaFuncaoSiTefInterativo(Funcion_, Importe, Cupon, Fecha, Hora, Operador, Parametros);
  if (r != kCliSiTefContinuar) return r;
  return Dialogo();
}

int TCliSiTefConnectorReal::Dialogo() {
  ILibreriaCliSiTef& libreria = Funcion(QStringLiteral("ContinuaFuncaoSiTefInterativo"));
  int comando = 0;
  int tipoCampo = 0;
  short minimo = 0;
  short maximo = 0;
  int continua = 0;
  QString buffer;
  int r = kCliSiTefContinuar;
  while (r == kCliSiTefContinuar) {
    r = libreria.ContinuaFuncaoSiTefInterativo(comando, tipoCampo, minimo, maximo, buffer, kCliSiTefTamanoBuffer,
                                               continua);
    if (r != kCliSiTefContinuar) break;
    QString respuesta;
    // The handler is copied: a window that closes during its own step may clear the event.
    const TEventoCliSiTef evento = OnCliSiTef;
    if (evento) evento(comando, tipoCampo, minimo, maximo, buffer, respuesta, continua);
    // Nobody is left to answer (the window went away): the dialogue is ended, not left running.
    else continua = kCliSiTefInterrumpir;
    buffer = respuesta;
    EsperarProcesando(kCliSiTefPausaPasoMs);
  }
  return r;
}

void TCliSiTefConnectorReal::FinalizaFuncaoSiTefInterativo(int Confirma, const QString& Cupon, const QString& Fecha,
                                                           const QString& Hora, const QString& Parametros) {
  // The printer is told "Aprobado" only for a payment that is confirmed, never for one undone.
  if (Confirma == 1) ImprimePOS(QStringLiteral("Aprobado"), QString());
  Funcion(QStringLiteral("FinalizaFuncaoSiTefInterativo"))
      .FinalizaFuncaoSiTefInterativo(Confirma, Cupon, Fecha, Hora, Parametros);
}

int TCliSiTefConnectorReal::ImprimePOS(const QString& Texto, const QString& Texto2) {
  return Funcion(QStringLiteral("ImprimePOS")).ImprimePOS(Texto, Texto2);
}

int TCliSiTefConnectorReal::EnviaInformacoesSiTef(const QString& Texto, const QString& Texto2) {
  return Funcion(QStringLiteral("EnviaInformacoesSiTef")).EnviaInformacoesSiTef(Texto, Texto2);
}

int TCliSiTefConnectorReal::EnviaInformacoesSiTef(const QString& Texto) {
  try {
    return EnviaInformacoesSiTef(Texto, QString());
  } catch (const std::exception& e) {
    EscribirLog(kPrefijoLog + QStringLiteral("informe de ventas no enviado: ") + QString::fromUtf8(e.what()));
    return -1;
  }
}

// --- The service -------------------------------------------------------------------------------

namespace {

// Held here between the configuration and the publication, and freed here.
std::shared_ptr<TCliSiTefConnectorReal>& ConectorServicio() {
  static std::shared_ptr<TCliSiTefConnectorReal> c;
  return c;
}

}  // namespace

int IniciarServicioCliSiTef(const QString& Servidor, const QString& Comercio, const QString& Terminal,
                            const QString& Parametros, const QString& MensajePermanente) {
  DetenerServicioCliSiTef();
  auto conector = std::make_shared<TCliSiTefConnectorReal>(CarpetaPrograma());
  if (!QFile::exists(conector->RutaLibreria))
    throw Excepcion(QStringLiteral("No existe la libreria: ") + conector->RutaLibreria);
  // A file that does not load here (the library is built for Windows) fails the configuration
  // with its not-available error; the reason goes first.
  if (!conector->Cargada()) EscribirLog(kPrefijoLog + conector->ErrorCarga);
  const int r = conector->ConfiguraIntSiTefInterativoEx(Servidor, Comercio, Terminal, Parametros);
  if (r != 0) return r;
  if (conector->PinPadReal().IsPresent()) {
    try {
      (void)conector->PinPadReal().EscribirMensaje(MensajePermanente, true);
    } catch (const std::exception& e) {
      EscribirLog(kPrefijoLog + QString::fromUtf8(e.what()));
    }
  }
  ConectorServicio() = conector;
  AsignarConectorCliSiTef(conector);
  return 0;
}

void DetenerServicioCliSiTef() {
  if (!ConectorServicio()) return;
  if (ConectorCliSiTef() == ConectorServicio()) AsignarConectorCliSiTef(nullptr);
  ConectorServicio().reset();
}

bool ServicioCliSiTefActivo() { return ConectorServicio() && ConectorCliSiTef() == ConectorServicio(); }

bool ServicioCliSiTefListo() {
  const auto c = ConectorServicio();
  if (!c || ConectorCliSiTef() != c) return false;
  try {
    return c->PinPadReal().VerificarPresencia();
  } catch (...) {
    return false;
  }
}
