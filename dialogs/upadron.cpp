#include "dialogs/upadron.h"
#include "dialogs/uinstalardialogos.h"

#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "settings/udatosempresa.h"

#include <QMutex>

namespace {

QMutex g_mutexPadron;
std::shared_ptr<TPadronContribuyentes> g_padron;

}  // namespace

void InstalarPadron(std::shared_ptr<TPadronContribuyentes> Padron) {
  QMutexLocker l(&g_mutexPadron);
  g_padron = std::move(Padron);
}

std::shared_ptr<TPadronContribuyentes> PadronInstalado() {
  QMutexLocker l(&g_mutexPadron);
  return g_padron;
}

QString CondicionIVADesdePadron(const TDatosPadron& Datos) {
  QString condicion;
  if (Datos.ActividadesRegimenGeneral) condicion = QStringLiteral("Responsable Inscripto");
  if (Datos.ActividadesMonotributo) condicion = QStringLiteral("Monotributista");
  if (Datos.ExentoIVA) condicion = QStringLiteral("Exento");
  if (!Datos.ActividadesRegimenGeneral && !Datos.ActividadesMonotributo) condicion = QStringLiteral("Consumidor Final");
  return condicion;
}

TResultadoPadron ConsultarContribuyentePadron(const QString& CUIT) {
  TResultadoPadron resultado;
  if (!bFEEnProduccion) {
    EnviarLog(QStringLiteral("La cuenta no es en producción, no se puede usar el Padrón de AFIP."));
    return resultado;
  }
  if (!ValidarCUIT(CUIT)) return resultado;
  const auto padron = PadronInstalado();
  if (!padron) {
    EnviarLog(QStringLiteral("El Padrón de AFIP no está disponible en esta instalación."));
    return resultado;
  }
  try {
    padron->IniciarSesionPadron();
  } catch (...) {
    EnviarLog(QStringLiteral("Error al loguearse en el Padrón de AFIP."));
  }
  try {
    const QString token = padron->Token();
    const QString sign = padron->Sign();
    if (token.isEmpty() || sign.isEmpty()) {
      EnviarLog(QStringLiteral("Error: no se tiene token y sign de Padrón de AFIP."));
      return resultado;
    }
    TDatosPadron datos;
    padron->ConsultarPadron(sign, token, datos, QuitarGuionesYEspacios(CUIT));
    resultado.RazonSocial = datos.Apellido + QLatin1Char(' ') + datos.Nombre;
    resultado.Domicilio = datos.Domicilio;
    resultado.Localidad = datos.Localidad;
    resultado.Provincia = datos.Provincia;
    resultado.CondicionIVA = CondicionIVADesdePadron(datos);
    resultado.Encontrado = true;
  } catch (const std::exception& e) {
    resultado.Error = MensajeDe(e);
  } catch (...) {
    resultado.Error = QStringLiteral("Error desconocido");
  }
  return resultado;
}

void DeclararGanchosPadron() {
  DeclararGancho(QStringLiteral("Padron"), TNecesidadGancho::Requerido, [] {
    QMutexLocker l(&g_mutexPadron);
    return static_cast<bool>(g_padron);
  });
}
