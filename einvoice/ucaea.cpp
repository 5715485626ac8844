// The fortnight's CAEA: the two WSFEv1 calls that consult and request it, and the step that keeps
// this fortnight's code in the settings after every fresh e-invoicing ticket.

#include "einvoice/ucaea.h"

#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "data/reloj.h"
#include "einvoice/uafip.h"
#include "einvoice/wsfev1_prod_proxy.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

namespace {

namespace fe = wsfev1_prod;

// One FECAEAConsultar or FECAEASolicitar: both take Auth, Periodo and Orden and answer a
// FECAEAGetResponse. The answer's Errors are not read: an answer without a code leaves it empty.
template <class Peticion, class Llamada>
bool PedirCAEA(const QString& token, const QString& sign, int64_t cuit, int32_t periodo, int16_t orden, QString& caea,
               QString& vigencia, QString& error, Llamada llamada) {
  caea.clear();
  vigencia.clear();
  try {
    Peticion pedido;
    pedido.Auth.Token = token;
    pedido.Auth.Sign = sign;
    pedido.Auth.Cuit = cuit;
    pedido.Periodo = periodo;
    pedido.Orden = orden;
    const fe::FECAEAGet resultado =
        llamada(*CrearProxyWSFEv1(QStringLiteral("SOAP:"), QStringLiteral("HTTP:"), QString()), pedido);
    caea = resultado.CAEA;
    vigencia = resultado.FchVigHasta;
    return true;
  } catch (const std::exception& e) {
    error = OcultarCredenciales(MensajeDe(e));
  } catch (...) {
    error = QStringLiteral("Error desconocido");
  }
  return false;
}

// The three settings of a fortnight.
struct TAjustesQuincena {
  QString TAjustes::*Codigo;
  QString TAjustes::*Periodo;
  QString TAjustes::*Vigencia;
};

TAjustesQuincena AjustesDeOrden(int16_t orden) {
  if (orden == 1) return {&TAjustes::AFIPCAEA1Q, &TAjustes::AFIPCAEA1QFECHA, &TAjustes::AFIPCAEA1QVIGENCIA};
  return {&TAjustes::AFIPCAEA2Q, &TAjustes::AFIPCAEA2QFECHA, &TAjustes::AFIPCAEA2QVIGENCIA};
}

// config.json written now, as the login does with a fresh ticket: a code the authority will not
// issue twice is not left to the next save. On the main thread; a worker queues it there.
void GuardarArchivoConfiguracion() {
  auto guardar = [] {
    TArchivoConfiguracion archivo;
    if (!archivo.GuardarConfig()) EscribirLog(QStringLiteral("FE CAEA: no se pudo guardar el CAEA en config.json"));
  };
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) guardar();
  else QMetaObject::invokeMethod(app, guardar, Qt::QueuedConnection);
}

}  // namespace

bool TAFIPFEv1::ConsultarCAEA(const QString& Token, const QString& Sign, int64_t CUIT, int32_t Periodo, int16_t Orden,
                              QString& CAEA, QString& Vigencia, QString& Error) {
  return PedirCAEA<fe::FECAEAConsultar_Type>(Token, Sign, CUIT, Periodo, Orden, CAEA, Vigencia, Error,
                                             [](ServiceSoap& s, const fe::FECAEAConsultar_Type& p) {
                                               return s.FECAEAConsultar(p).FECAEAConsultarResult.ResultGet;
                                             });
}

bool TAFIPFEv1::SolicitarCAEA(const QString& Token, const QString& Sign, int64_t CUIT, int32_t Periodo, int16_t Orden,
                              QString& CAEA, QString& Vigencia, QString& Error) {
  return PedirCAEA<fe::FECAEASolicitar_Type>(Token, Sign, CUIT, Periodo, Orden, CAEA, Vigencia, Error,
                                             [](ServiceSoap& s, const fe::FECAEASolicitar_Type& p) {
                                               return s.FECAEASolicitar(p).FECAEASolicitarResult.ResultGet;
                                             });
}

int32_t PeriodoCAEA(const QDate& Dia) { return Dia.year() * 100 + Dia.month(); }

int16_t OrdenCAEA(const QDate& Dia) { return Dia.day() <= 15 ? 1 : 2; }

void PasoCAEAQuincenal(const QString& Token, const QString& Sign) {
  const QDate hoy = Ahora().date();
  const int32_t periodo = PeriodoCAEA(hoy);
  const int16_t orden = OrdenCAEA(hoy);
  const QString textoPeriodo = QString::number(periodo);
  const TAjustesQuincena q = AjustesDeOrden(orden);
  {
    QMutexLocker archivo(&CriticalSectionArchivoConfiguracion);
    const TAjustes& a = Ajustes();
    if (!(a.*q.Codigo).isEmpty() && !(a.*q.Periodo).isEmpty() && !(a.*q.Vigencia).isEmpty() &&
        a.*q.Periodo == textoPeriodo)
      return;
  }

  EscribirLogTiempo(QStringLiteral("Obteniendo CAEA %1 Quincena...").arg(orden));
  const int64_t cuit = CUITANumero(sCUIT);
  QString caea, vigencia, error;
  if (!TAFIPFEv1::ConsultarCAEA(Token, Sign, cuit, periodo, orden, caea, vigencia, error))
    EscribirLog(QStringLiteral("FE CAEA: no se pudo consultar el CAEA: ") + error);
  if (caea.isEmpty() && !TAFIPFEv1::SolicitarCAEA(Token, Sign, cuit, periodo, orden, caea, vigencia, error))
    EscribirLog(QStringLiteral("FE CAEA: no se pudo solicitar el CAEA: ") + error);
  if (caea.isEmpty()) return;

  EscribirLogTiempo(QStringLiteral("CAEA: ") + caea);
  {
    QMutexLocker archivo(&CriticalSectionArchivoConfiguracion);
    TAjustes& a = Ajustes();
    a.*q.Codigo = caea;
    a.*q.Periodo = textoPeriodo;
    a.*q.Vigencia = vigencia;
  }
  GuardarArchivoConfiguracion();
}
