#include "dialogs/unuevocliente_logica.h"

#include "data/globales.h"
#include "platform/memtable.h"
#include "sync/uparsers.h"
#include "sync/usubida.h"

namespace {

QString PaisEmpresaMinusculas() { return sPais.trimmed().toLower(); }

// Sets a column when the dataset has it.
void Poner(TMemTable& t, const char* columna, const QVariant& valor) {
  if (auto campo = t.FindField(QLatin1String(columna))) campo->SetValue(valor);
}

QString Texto(TDataSet& t, const char* columna) {
  auto campo = t.FindField(QLatin1String(columna));
  return campo && !campo->IsNull() ? campo->AsString() : QString();
}

}  // namespace

bool EsPaisPanama() {
  const QString pais = PaisEmpresaMinusculas();
  return pais == QLatin1String("panama") || pais == QStringLiteral("panamá");
}

bool EsPaisArgentina() { return PaisEmpresaMinusculas() == QLatin1String("argentina"); }

QStringList CondicionesIVACliente() {
  if (EsPaisPanama())
    return {QStringLiteral("Consumidor Final"), QStringLiteral("Natural"), QStringLiteral("Juridico"),
            QStringLiteral("Eventual"), QStringLiteral("Gobierno"), QStringLiteral("Extranjero")};
  return {QStringLiteral("Consumidor Final"), QStringLiteral("Responsable Inscripto"), QStringLiteral("Monotributista"),
          QStringLiteral("Eventual"), QStringLiteral("Exento"), QStringLiteral("No Categorizado")};
}

int IndiceCondicionIVA(const QString& Condicion) {
  static const std::pair<const char*, int> kIndices[] = {
      {"Consumidor Final", 0}, {"Responsable Inscripto", 1}, {"Monotributista", 2}, {"Eventual", 3},
      {"Exento", 4},           {"No Categorizado", 5},       {"Natural", 1},        {"Juridico", 2},
      {"Gobierno", 4},         {"Extranjero", 5}};
  for (const auto& [texto, indice] : kIndices)
    if (Condicion == QLatin1String(texto)) return indice;
  return -1;
}

QString ProponerCodigoCliente() {
  QString maximo;
  try {
    ObtenerValorTablaDesdeFS(QStringLiteral("max(Cast(sCodCliente as integer))"), QStringLiteral("Clientes"),
                             QStringLiteral("DeletedOn IS NULL"), maximo);
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("ProponerCodigoCliente: ") + MensajeDe(e));
    return QString();
  }
  if (maximo.isEmpty()) return QString();
  bool ok = false;
  const qint64 n = maximo.toLongLong(&ok);
  return ok ? QString::number(n + 1) : QString();
}

int ContarClientesConCUIT(const QString& CUIT, const QString& IdExcluido) {
  QString where = QStringLiteral("bActivo='T' AND DeletedOn IS NULL AND REPLACE(REPLACE(sCUIT,'-',''),' ','')=") +
                  QuotedStr(QuitarGuionesYEspacios(CUIT));
  if (!IdExcluido.isEmpty()) where += QStringLiteral(" AND id<>") + QuotedStr(IdExcluido);
  const qint64 n = ObtenerValorTablaIntDesdeFS(QStringLiteral("count(1)"), QStringLiteral("Clientes"), where);
  return n == kNoEncontrado ? 0 : int(n);
}

TValidacionCliente ValidarCliente(TDatosCliente& Datos, const QString& IdEditado, QString& Mensaje) {
  Mensaje.clear();
  if (Datos.Codigo.trimmed().isEmpty()) {
    Mensaje = QStringLiteral("Debe ingresar un código de cliente");
    return TValidacionCliente::Rechazado;
  }
  if (Datos.RazonSocial.trimmed().isEmpty()) {
    Mensaje = QStringLiteral("Debe ingresar la razón social");
    return TValidacionCliente::Rechazado;
  }
  if (Datos.idTipoCliente.isEmpty()) {
    Mensaje = QStringLiteral("Debe seleccionar un tipo de clientes del listado. Si no hay cree uno en Menu > Ventas > "
                             "Listado de Clientes.");
    return TValidacionCliente::Rechazado;
  }
  if (Datos.CUIT.trimmed().isEmpty() && Datos.CondicionIVA == QLatin1String("Responsable Inscripto")) {
    Mensaje = QStringLiteral("Debe ingresar el CUIT para el cliente Responsable Inscripto.");
    return TValidacionCliente::Rechazado;
  }
  if (!Datos.CUIT.trimmed().isEmpty() && EsPaisArgentina()) {
    Datos.CUIT = QuitarGuionesYEspacios(Datos.CUIT);
    int repetidos = 0;
    try {
      repetidos = ContarClientesConCUIT(Datos.CUIT, IdEditado);
    } catch (const std::exception& e) {
      // The count is a courtesy check: a failing lookup does not stop the save.
      EscribirLogError(QStringLiteral("ValidarCliente: ") + MensajeDe(e));
    }
    if (repetidos > 0) {
      Mensaje = QStringLiteral("El ") + NombreIdentificacionTributariaPais(QStringLiteral("Argentina")) +
                QStringLiteral(" ingresado ya existe ¿Guardar de todas formas?");
      return TValidacionCliente::ConfirmarDuplicado;
    }
  }
  return TValidacionCliente::Aceptado;
}

QString CUITParaGuardar(const TDatosCliente& Datos) {
  if (EsPaisPanama() && !Datos.CUIT.isEmpty()) return Datos.CUIT + QStringLiteral("dv") + Datos.DV;
  return Datos.CUIT;
}

void LeerClienteDesdeDataSet(TDataSet& Clientes, TDatosCliente& Datos) {
  auto leer = [&](const char* columna, QString& destino) {
    const QString v = Texto(Clientes, columna);
    if (!v.isEmpty()) destino = v;
  };
  auto leerTF = [&](const char* columna, bool& destino) {
    const QString v = Texto(Clientes, columna);
    if (!v.isEmpty()) destino = v == QLatin1String("T");
  };
  auto leerNumero = [&](const char* columna, double& destino) {
    auto campo = Clientes.FindField(QLatin1String(columna));
    if (campo && !campo->IsNull()) destino = campo->AsFloat();
  };
  leer("scodcliente", Datos.Codigo);
  leer("srazonsocial", Datos.RazonSocial);
  leer("snombrefantasia", Datos.NombreFantasia);
  const QString cuit = Texto(Clientes, "scuit");
  if (!cuit.isEmpty()) {
    if (EsPaisPanama()) {
      const TRucDv partes = SepararRUCyDV(cuit);
      Datos.CUIT = partes.RUC;
      Datos.DV = partes.DV;
    } else {
      Datos.CUIT = cuit;
    }
  }
  leer("sdocumento", Datos.Documento);
  leer("sdomicilio", Datos.Domicilio);
  leer("slocalidad", Datos.Localidad);
  leer("sprovincia", Datos.Provincia);
  leer("stelefono", Datos.Telefono);
  leer("semail", Datos.Email);
  leerTF("bactivo", Datos.Activo);
  leerTF("bcredito", Datos.VenderACredito);
  leerTF("bfidelizar", Datos.Fidelizar);
  leer("scondicioniva", Datos.CondicionIVA);
  leerNumero("rlimitecredito", Datos.LimiteCredito);
  leerNumero("rtopedescuento", Datos.TopeDescuento);
  leerNumero("rcoeficientedgr", Datos.CoeficienteIIBB);
  if (auto lista = Clientes.FindField(QStringLiteral("ilistadeprecios")); lista && !lista->IsNull())
    Datos.ListaDePrecios = int(lista->AsInteger());
  leerTF("bfavorito", Datos.Favorito);
  leer("idtipocliente", Datos.idTipoCliente);
  leer("soperadorcreacion", Datos.OperadorCreacion);
  leer("soperadormodificacion", Datos.OperadorModificacion);
  leer("fcreacion", Datos.FechaCreacion);
  leer("fmodificacion", Datos.FechaModificacion);
  leer("sadicional", Datos.Adicional);
  leer("scolor", Datos.Color);
}

void FiltrarClientesActivos(TMemTable& Clientes, const QString& Id) {
  Clientes.SetFilter(QLatin1String(kFiltroClientesActivos));
  Clientes.SetFiltered(true);
  if (!Id.isEmpty()) Clientes.Locate(QStringLiteral("id"), Id);
}

bool GuardarCliente(TMemTable& Clientes, const TDatosCliente& Datos, const QString& Id, bool EsNuevo, bool Eliminar,
                    QString& Error) {
  Error.clear();
  bool ok = false;
  try {
    // The row is written with the filter off: a customer saved inactive (or deleted) must still be
    // the current record while it is stored.
    Clientes.SetFiltered(false);
    if (EsNuevo) {
      Clientes.Append();
    } else {
      if (!Clientes.Locate(QStringLiteral("id"), Id)) throw Excepcion(QStringLiteral("No se encuentra el cliente ") + Id);
      Clientes.Edit();
    }
    Poner(Clientes, "id", Id);
    Poner(Clientes, "idempresa", idEmpresa);
    Poner(Clientes, "scodcliente", Datos.Codigo);
    Poner(Clientes, "srazonsocial", Datos.RazonSocial);
    Poner(Clientes, "snombrefantasia", Datos.NombreFantasia);
    Poner(Clientes, "scuit", CUITParaGuardar(Datos));
    Poner(Clientes, "sdocumento", Datos.Documento);
    Poner(Clientes, "sdomicilio", Datos.Domicilio);
    Poner(Clientes, "slocalidad", Datos.Localidad);
    Poner(Clientes, "sprovincia", Datos.Provincia);
    Poner(Clientes, "semail", Datos.Email);
    Poner(Clientes, "stelefono", Datos.Telefono);
    Poner(Clientes, "rlimitecredito", Datos.LimiteCredito);
    Poner(Clientes, "rtopedescuento", Datos.TopeDescuento);
    Poner(Clientes, "rcoeficientedgr", Datos.CoeficienteIIBB);
    Poner(Clientes, "ilistadeprecios", Datos.ListaDePrecios);
    Poner(Clientes, "bfavorito", BoolATF(Datos.Favorito));
    Poner(Clientes, "bactivo", BoolATF(Datos.Activo));
    Poner(Clientes, "bcredito", BoolATF(Datos.VenderACredito));
    Poner(Clientes, "bfidelizar", BoolATF(Datos.Fidelizar));
    Poner(Clientes, "idtipocliente", Datos.idTipoCliente);
    Poner(Clientes, "scondicioniva", Datos.CondicionIVA);
    Poner(Clientes, "deletedon", Eliminar ? QVariant(FechaLocalAISOUTC(AhoraFH())) : QVariant());
    Poner(Clientes, "updatedon", QVariant());
    if (Datos.AdicionalVisible) Poner(Clientes, "sadicional", Datos.Adicional);
    Poner(Clientes, "scolor", Datos.Color);
    Clientes.Post();
    Clientes.Locate(QStringLiteral("id"), Id);
    ok = EsNuevo ? AgregarRegistro(QStringLiteral("Clientes"), QStringLiteral("id"), Clientes, Error)
                 : ActualizarRegistro(QStringLiteral("Clientes"), QStringLiteral("id"), Clientes, Error);
  } catch (const std::exception& e) {
    if (Clientes.State() == TEstadoDataSet::Editando || Clientes.State() == TEstadoDataSet::Insertando) Clientes.Cancel();
    Error = MensajeDe(e);
    ok = false;
  }
  try {
    FiltrarClientesActivos(Clientes, Id);
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("GuardarCliente: ") + MensajeDe(e));
  }
  return ok;
}
