/*
 * Turns a phone's datagram into a reply or a state text and keeps the waiter's code the same in
 * the in-memory table and in the stored row. Atender parses the request, looks for its pairing in
 * Listas and, failing that, gives the new code to the selected waiter through GuardarCodigo;
 * EliminarEmparejamiento uses that same path with a null code. The lists are rebuilt from the
 * table at each call, so no second copy of the pairings can go stale.
 */
#include "orders/uemparejamientoapp.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_memoria.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "platform/memtable.h"


namespace {

const QString kTabla = QStringLiteral("Vendedores");
const QString kId = QStringLiteral("id");
const QString kCodigo = QStringLiteral("sCodigoEmparejamiento");

// A negative Columna reads as empty text, so without a code column each waiter would count as
// unpaired.
QString TextoEnFila(const TMemTable& Tabla, int Fila, int Columna) {
  return Columna < 0 ? QString() : Tabla.ValorEnFila(Fila, Columna).toString();
}

// Makes the row of that id current.
bool Ubicar(TMemTable& Vendedores, const QString& Id) { return !Id.isEmpty() && Vendedores.Locate(kId, Id); }

// Works on the current row, so Ubicar must have succeeded first. An exception between Edit and
// Post leaves the table editing, which GuardarCodigo has to cancel.
void EscribirCodigo(TMemTable& Vendedores, const QVariant& Codigo) {
  Vendedores.Edit();
  Vendedores.FieldByName(kCodigo).SetValue(Codigo);
  Vendedores.Post();
}

}  // namespace

std::optional<TSolicitudEmparejamiento> LeerSolicitudEmparejamiento(const QByteArray& Datagrama) {
  TJsonDocumento doc;
  if (!JsonParsear(Datagrama, doc) || !doc.IsObject()) return std::nullopt;
  // An empty text is accepted here and judged later by Atender; a missing member or a number, such
  // as "Codigo": 5, rejects the whole datagram.
  auto texto = [&doc](const char* clave, QString& destino) {
    const TJsonValor* v = JsonMiembro(doc, clave);
    if (!v || !v->IsString()) return false;
    destino = QString::fromUtf8(v->GetString(), int(v->GetStringLength()));
    return true;
  };
  TSolicitudEmparejamiento s;
  if (!texto("idVendedor", s.idVendedor) || !texto("Codigo", s.Codigo) || !texto("CodigoNuevo", s.CodigoNuevo) ||
      !texto("sCodVendedor", s.sCodVendedor))
    return std::nullopt;
  return s;
}

QByteArray RespuestaEmparejamiento(const QString& idVendedor, const QString& sCodVendedor, const QString& Codigo) {
  int desde = 0, hasta = 0;
  ObtenerRangoMesas(desde, hasta);
  TEscritorJson j;
  j.IniciarObjeto();
  j.Clave(QStringLiteral("idVendedor")).Texto(idVendedor);
  j.Clave(QStringLiteral("sCodVendedor")).Texto(sCodVendedor);
  j.Clave(QStringLiteral("codigo")).Texto(Codigo);
  j.Clave(QStringLiteral("RangoDeMesasDesde")).Entero(desde);
  j.Clave(QStringLiteral("RangoDeMesasHasta")).Entero(hasta);
  j.TerminarObjeto();
  // One member per line, indented by 2, ": " after each name.
  return JsonConSangria(j.Resultado(), ' ', 2);
}

TListasEmparejamiento TEmparejamientoApp::Listas() const {
  TListasEmparejamiento l;
  // A closed table gives two empty lists, which Atender treats as having no waiter to pair.
  if (!m_vendedores.Active()) return l;
  const int cId = m_vendedores.IndiceCampo(kId);
  const int cApellido = m_vendedores.IndiceCampo(QStringLiteral("sApellido"));
  const int cNombre = m_vendedores.IndiceCampo(QStringLiteral("sNombre"));
  const int cCodVendedor = m_vendedores.IndiceCampo(QStringLiteral("sCodVendedor"));
  const int cCodigo = m_vendedores.IndiceCampo(kCodigo);
  for (int f = 0; f < m_vendedores.RecordCount(); ++f) {
    TItemEmparejamiento item;
    item.Texto = TextoEnFila(m_vendedores, f, cApellido) + QStringLiteral(", ") + TextoEnFila(m_vendedores, f, cNombre);
    // The constructor takes id, code, seller code, which is not the order in which the members are
    // declared. A null code reads as empty and so lands in SinEmparejar.
    item.Vendedor = TVendedor(TextoEnFila(m_vendedores, f, cId), TextoEnFila(m_vendedores, f, cCodigo),
                              TextoEnFila(m_vendedores, f, cCodVendedor));
    (item.Vendedor.CodigoEmparejamiento.isEmpty() ? l.SinEmparejar : l.Emparejados).append(item);
  }
  return l;
}

bool TEmparejamientoApp::GuardarCodigo(const QString& Id, const QVariant& Codigo, QString& Error) {
  // The row keeps its place for the sale on screen: the filter and the current row come back
  // when this goes.
  TFiltroLevantado sinFiltro(m_vendedores);
  if (!Ubicar(m_vendedores, Id)) {
    Error = QString::fromUtf8(kNoSeEncuentraMesero);
    return false;
  }
  // Read before the edit, because it is what the undo below writes back.
  const QVariant antes = m_vendedores.FieldByName(kCodigo).AsVariant();
  bool guardado = false;
  try {
    EscribirCodigo(m_vendedores, Codigo);
    // Vendedores is written cloud first: a row only changed here would be undone by the next
    // download.
    guardado = GuardarRegistroSincronizadoPorGancho(kTabla, kId, m_vendedores, false, Error);
  } catch (const std::exception& e) {
    // An exception joins the refused write: guardado is still false, so both go through the same
    // undo.
    Error = MensajeDe(e);
  }
  if (guardado) return true;
  EscribirLog(QStringLiteral("Emparejar App: no se guardó el emparejamiento del mesero ") + Id + QStringLiteral(": ") + Error);
  // Nothing stored: the table shows the waiter as it was.
  try {
    // A row left half edited is dropped first, so that the search and the new edit start from a
    // browsing table.
    if (m_vendedores.State() != TEstadoDataSet::Navegando) m_vendedores.Cancel();
    if (Ubicar(m_vendedores, Id)) EscribirCodigo(m_vendedores, antes);
  } catch (const std::exception& e) {
    // A failed undo is only logged; the caller still gets the text of the failed save.
    if (m_vendedores.State() != TEstadoDataSet::Navegando) m_vendedores.Cancel();
    EscribirLog(QStringLiteral("Emparejar App: ") + MensajeDe(e));
  }
  // Replaces the detailed reason, which by now is in the log.
  Error = QString::fromUtf8(kNoSePuedeGuardarEmparejamiento);
  return false;
}

TResultadoEmparejamiento TEmparejamientoApp::Atender(const QByteArray& Datagrama, const QString& IdSeleccionado) {
  TResultadoEmparejamiento r;
  const std::optional<TSolicitudEmparejamiento> s = LeerSolicitudEmparejamiento(Datagrama);
  if (!s) return r;
  r.EsSolicitud = true;
  try {
    // Both values must match the same waiter. If the phone sends id 7 with code A1 and the table
    // holds B2 for 7, nothing matches and the request goes on as a new pairing.
    if (!s->idVendedor.isEmpty() && !s->Codigo.isEmpty()) {
      for (const TItemEmparejamiento& i : Listas().Emparejados)
        if (i.Vendedor.Id == s->idVendedor && i.Vendedor.CodigoEmparejamiento == s->Codigo) {
          r.Respuesta = RespuestaEmparejamiento(s->idVendedor, s->sCodVendedor, s->Codigo);
          return r;
        }
    }
    // A new pairing with no code would leave the waiter unpaired while the phone believes it is
    // paired.
    if (s->CodigoNuevo.isEmpty()) {
      r.Estado = QString::fromUtf8(kCodigoEmparejamientoVacio);
      return r;
    }
    std::optional<TVendedor> elegido;
    // Searched in a fresh list, so a waiter paired since the operator selected it is not found and
    // keeps its code.
    for (const TItemEmparejamiento& i : Listas().SinEmparejar)
      if (i.Vendedor.Id == IdSeleccionado) elegido = i.Vendedor;
    if (!elegido) {
      r.Estado = QString::fromUtf8(kNoHayMeserosSinEmparejar);
      return r;
    }
    QString error;
    if (!GuardarCodigo(elegido->Id, QVariant(s->CodigoNuevo), error)) {
      r.Estado = error;
      return r;
    }
    r.Emparejado = elegido->Id;
    // The id and seller code come from the table, since the request may name another waiter or
    // none.
    r.Respuesta = RespuestaEmparejamiento(elegido->Id, elegido->CodVendedor, s->CodigoNuevo);
  } catch (const std::exception& e) {
    // Emparejado is kept: if building the reply failed, the code is already stored.
    r.Respuesta.clear();
    r.Estado = MensajeDe(e);
    EscribirLog(QStringLiteral("Emparejar App: ") + r.Estado);
  }
  return r;
}

QString TEmparejamientoApp::EliminarEmparejamiento(const QString& Id) {
  if (Id.isEmpty()) return QString::fromUtf8(kNoHayEmparejamientosQueEliminar);
  QString error;
  try {
    // An empty result means success, so GuardarCodigo must fill the error text whenever it returns
    // false.
    if (GuardarCodigo(Id, QVariant(), error)) return QString();
  } catch (const std::exception& e) {
    error = MensajeDe(e);
  }
  return error;
}
