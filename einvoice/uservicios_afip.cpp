#include "einvoice/uservicios_afip.h"

#include "settings/variables_configuracion.h"

#include <QHash>
#include <mutex>

namespace {

struct TDescripcion {
  QString Recurso;
  QString Repositorio;
  QList<TOperacionSoap> Operaciones;
};

struct TRegistro {
  QHash<QString, TDescripcion> Descripciones;
  QHash<QString, TAjustesServicioSoap> Ajustes;
};

std::mutex g_candado;

TRegistro& Registro() {
  static TRegistro registro;
  return registro;
}

}  // namespace

QString DireccionServicioAfip(const QString& servidor, const QString& ruta) {
  QString base = servidor.trimmed();
  if (base.isEmpty()) return {};
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return ruta.startsWith(QLatin1Char('/')) ? base + ruta : base + QLatin1Char('/') + ruta;
}

void RegistrarDescripcionServicio(const QString& recurso, const QString& repositorio, const QString& servicio,
                                  const QList<TOperacionSoap>& operaciones) {
  std::lock_guard<std::mutex> candado(g_candado);
  Registro().Descripciones.insert(servicio, TDescripcion{recurso, repositorio, operaciones});
}

void RegistrarDescripcionServicio(const QString& recurso, const QString& repositorio, const QString& servicio,
                                  const QStringList& operaciones) {
  QList<TOperacionSoap> ops;
  for (const QString& nombre : operaciones) {
    TOperacionSoap op;
    op.Nombre = nombre;
    ops.append(op);
  }
  RegistrarDescripcionServicio(recurso, repositorio, servicio, ops);
}

QString RecursoDescripcionServicio(const QString& servicio) {
  std::lock_guard<std::mutex> candado(g_candado);
  return Registro().Descripciones.value(servicio).Recurso;
}

void RegistrarAjustesServicio(const TAjustesServicioSoap& ajustes) {
  std::lock_guard<std::mutex> candado(g_candado);
  Registro().Ajustes.insert(ajustes.Servicio, ajustes);
}

bool EstaRegistradoServicioSoap(const QString& servicio) {
  std::lock_guard<std::mutex> candado(g_candado);
  return Registro().Ajustes.contains(servicio);
}

TServicioSoap ServicioSoapRegistrado(const QString& servicio) {
  std::lock_guard<std::mutex> candado(g_candado);
  const auto ajustes = Registro().Ajustes.constFind(servicio);
  if (ajustes == Registro().Ajustes.constEnd())
    throw Excepcion(QStringLiteral("El servicio SOAP «%1» no está registrado.").arg(servicio));
  TServicioSoap s;
  s.Repositorio = ajustes->Repositorio;
  s.Nombre = ajustes->Servicio;
  s.EspacioNombres = ajustes->EspacioNombres;
  s.Calificacion = ajustes->Calificacion;
  s.EstiloArreglos = ajustes->EstiloArreglos;
  s.Direccion = ajustes->Servidor ? DireccionServicioAfip(*ajustes->Servidor, ajustes->Ruta) : QString();
  const auto descripcion = Registro().Descripciones.constFind(servicio);
  if (descripcion != Registro().Descripciones.constEnd()) {
    s.Operaciones = descripcion->Operaciones;
    for (TOperacionSoap& op : s.Operaciones) {
      if (ajustes->Accion == TAccionSoap::Vacia) op.AccionSoap.clear();
      else if (ajustes->Accion == TAccionSoap::EspacioMasOperacion) op.AccionSoap = s.EspacioNombres + op.Nombre;
    }
  }
  return s;
}

void OlvidarServiciosSoap() {
  std::lock_guard<std::mutex> candado(g_candado);
  Registro() = TRegistro{};
}

void RegistrarServicioLoginCMS(bool produccion) {
  TAjustesServicioSoap a;
  a.Repositorio = QStringLiteral("loginCMS_prod");
  a.Servicio = QString::fromLatin1(kServicioLoginCMS);
  a.EspacioNombres = QString::fromLatin1(kEspacioLoginCMS);
  a.Calificacion = TCalificacionSoap::Todos;
  a.EstiloArreglos = TEstiloArregloSoap::Envuelto;
  a.Accion = TAccionSoap::Vacia;
  a.Servidor = produccion ? &ServidorWSAAProduccion : &ServidorWSAAHomologacion;
  a.Ruta = QString::fromLatin1(kRutaLoginCMS);
  RegistrarAjustesServicio(a);
}

void RegistrarServicioWSFEv1(bool produccion) {
  TAjustesServicioSoap a;
  a.Repositorio = QStringLiteral("wsfev1_prod");
  a.Servicio = QString::fromLatin1(kServicioWSFEv1);
  a.EspacioNombres = QString::fromLatin1(kEspacioWSFEv1);
  a.Calificacion = TCalificacionSoap::Todos;
  a.EstiloArreglos = TEstiloArregloSoap::Envuelto;
  a.Accion = TAccionSoap::EspacioMasOperacion;
  a.Servidor = produccion ? &ServidorWSFEv1Produccion : &ServidorWSFEv1Homologacion;
  a.Ruta = QString::fromLatin1(kRutaWSFEv1);
  RegistrarAjustesServicio(a);
}

void RegistrarServicioPadronA5() {
  TAjustesServicioSoap a;
  a.Repositorio = QStringLiteral("personaServiceA5_prod");
  a.Servicio = QString::fromLatin1(kServicioPadronA5);
  a.EspacioNombres = QString::fromLatin1(kEspacioPadronA5);
  a.Calificacion = TCalificacionSoap::SoloCuerpo;
  a.EstiloArreglos = TEstiloArregloSoap::Incrustado;
  a.Accion = TAccionSoap::Vacia;
  a.Servidor = &ServidorPadronA5;
  a.Ruta = QString::fromLatin1(kRutaPadronA5);
  RegistrarAjustesServicio(a);
}

void RegistrarServicioMTXCA(bool produccion) {
  TAjustesServicioSoap a;
  a.Repositorio = QStringLiteral("MTXCAService");
  a.Servicio = QString::fromLatin1(kServicioMTXCA);
  a.EspacioNombres = QString::fromLatin1(kEspacioMTXCA);
  a.Calificacion = TCalificacionSoap::SoloCuerpo;
  a.EstiloArreglos = TEstiloArregloSoap::Envuelto;
  a.Accion = TAccionSoap::EspacioMasOperacion;
  a.Servidor = produccion ? &ServidorWSMTXCAProduccion : &ServidorWSMTXCAHomologacion;
  a.Ruta = QString::fromLatin1(kRutaMTXCA);
  RegistrarAjustesServicio(a);
}
