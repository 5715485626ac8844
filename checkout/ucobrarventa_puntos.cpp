// The loyalty points of a sale: one movement of the customer's points account, sent straight to
// the cloud, and kept for the synchronisation's upload when the cloud cannot take it.
#include "checkout/ucobrarventa.h"
#include "checkout/ucobrarventa_comun.h"
#include "data/fechahora.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_filas.h"
#include "data/globales_textos.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "records/movpuntos.h"

namespace {

const QString kTablaMovPuntos = QStringLiteral("MovPuntos");

// The movement as an unsent row of the local table: the synchronisation's upload sends it later
// under the same id, so a send whose answer was lost cannot count the points twice. Without the
// local table there is nowhere to keep it, and the operator's message is all that remains.
void GuardarMovimientoSinEnviar(const QByteArray& Json, const QString& IdMovimiento) {
  try {
    if (!ExisteTabla(kTablaMovPuntos)) {
      EscribirLogError(QStringLiteral("Puntos de fidelización no guardados (no hay tabla local MovPuntos): ") +
                       IdMovimiento);
      return;
    }
    TJsonDocumento doc;
    QString error;
    if (!JsonParsear(Json, doc, &error) || !GuardarJSONEnTablaLocal(kTablaMovPuntos, QStringLiteral("id"), &doc, error)) {
      EscribirLogError(QStringLiteral("Puntos de fidelización no guardados localmente (") + IdMovimiento +
                       QStringLiteral("): ") + error);
      return;
    }
    EscribirLog(QStringLiteral("Puntos de fidelización guardados para la próxima sincronización: ") + IdMovimiento);
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("Puntos de fidelización no guardados localmente (") + IdMovimiento +
                     QStringLiteral("): ") + MensajeDe(e));
  }
}

}  // namespace

void TCobrarVenta::GuardarPuntosFidelizacion() {
  if (PuntosFidelizacion <= 0 || ImporteGiftCard > Currency()) return;
  TMovpuntos m;
  m.id = CrearGUID();
  m.idempresa = idEmpresa;
  m.idcliente = CobroComun::Texto(Clientes, QStringLiteral("id"));
  m.idmovimiento = IdVenta;
  m.stipo = QStringLiteral("V");
  m.isumaresta = Currency(TipoOperacion == 0 ? 1 : -1);
  m.ipuntosfidelizacion = PuntosFidelizacion;
  m.soperadorcreacion = ObtenerUsuarioSinRealm(UsuarioLogin);
  m.fcreacion = FechaAISOUTC(AhoraFH());
  m.insertedon = FechaAISOUTC(AhoraFH());
  const QByteArray json = m.GenerarJson();
  QString error;
  bool enviado = false;
  try {
    enviado = AgregarRegistroRemotoJSONTools(kTablaMovPuntos, QString::fromUtf8(json), error);
  } catch (const std::exception& e) {
    error = MensajeDe(e);
  }
  if (enviado) return;
  EscribirLogError(QStringLiteral("GuardarPuntosFidelizacion: ") + error);
  MensajeModal(QStringLiteral("Error"), QStringLiteral("No se pudieron guardar los puntos de fidelización. Error: ") + error,
               TTipoMensaje::Error);
  GuardarMovimientoSinEnviar(json, m.id.ValorO({}));
}
