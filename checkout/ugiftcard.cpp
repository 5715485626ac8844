/*
 * Finds a customer's gift card by code, checks it, marks it as used in the cloud and leaves it on
 * the sale. The card is placed on the sale before the checks, so a refusal or a failed save must
 * take it off again. Only after the save succeeds is the user told, the card's product offered and
 * the promotions recalculated. The window normalises the text separately: the lookup takes the
 * code as given.
 */
#include "checkout/ugiftcard.h"

#include "checkout/ucobrarventa_comun.h"
#include "data/fechahora.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "records/giftcards.h"
#include "sale/uventaencurso.h"

#include <QDate>
#include <QTime>

namespace {

void Avisar(const QString& Texto) { MensajeModal(QStringLiteral("GiftCard"), Texto, TTipoMensaje::Informacion); }

QString NombreCliente(TVentaEnCurso& Venta) { return CobroComun::Texto(&Venta.Clientes, QStringLiteral("sRazonSocial")); }

}  // namespace

QString NormalizarCodigoGiftCard(const QString& Texto, int& Cursor) {
  QString Resultado;
  int NuevoCursor = Cursor;
  for (int i = 0; i < Texto.size(); ++i) {
    if (Texto[i].isSpace()) {
      // Only blanks left of the caret move it: "ab 1" with the caret at 3 becomes "AB1" with the
      // caret at 2.
      if (i < Cursor) --NuevoCursor;
      continue;
    }
    Resultado += Texto[i].toUpper();
  }
  Cursor = std::max(0, NuevoCursor);
  return Resultado;
}

TResultadoGiftCard BuscarGiftCard(TVentaEnCurso& Venta, const QString& Codigo, const std::function<void()>& AgregarProducto) {
  if (Codigo.size() != 6) {
    Avisar(QStringLiteral("Ingrese los 6 dígitos del código de la GiftCard."));
    return TResultadoGiftCard::CodigoIncompleto;
  }
  // Read from the current row of Clientes, so the table must be positioned on the sale's customer
  // before the call.
  const QString IdCliente = CobroComun::Texto(&Venta.Clientes, QStringLiteral("id"));
  const QString Cliente = NombreCliente(Venta);
  // The filter is written by the JSON writer: a code holding a quote stays one string.
  TEscritorJson Filtro;
  Filtro.IniciarObjeto().Clave(QStringLiteral("and")).IniciarArreglo();
  Filtro.IniciarObjeto().Clave(QStringLiteral("idcliente")).Texto(IdCliente).TerminarObjeto();
  Filtro.IniciarObjeto().Clave(QStringLiteral("scodigo")).Texto(Codigo).TerminarObjeto();
  Filtro.TerminarArreglo().TerminarObjeto();
  const TJsonDocumento Respuesta = ObtenerDatosTablaDesdeApi(QStringLiteral("Giftcards"), QString::fromUtf8(Filtro.Resultado()));
  // Several matches count as not found, since there would be no telling which card to mark.
  if (!Respuesta.IsArray() || Respuesta.Size() != 1) {
    Avisar(QStringLiteral("No se encontró la GiftCard \"%1\" del cliente \"%2\".").arg(Codigo, Cliente));
    return TResultadoGiftCard::NoEncontrada;
  }
  // Replaces any card the sale held. Tarjeta refers into this object, so it must not be used after
  // a reset.
  Venta.GiftCardAplicada = TGiftcards::CrearDesdeJson(Respuesta[0]);
  TGiftcards& Tarjeta = *Venta.GiftCardAplicada;
  const QString CodigoTarjeta = Tarjeta.scodigo.ValorO(Codigo);
  const QDate Hoy = AhoraFH().AQDateTime().date();
  // Validity goes by whole local days: a card starting later today or expired earlier today is
  // still accepted. The limits are compared as text, which orders correctly only while both sides
  // share the same ISO layout.
  const QString FinDeHoy = FechaAISOUTC(TFechaHora::DesdeQDateTime(QDateTime(Hoy, QTime(23, 59, 59, 999))));
  const QString InicioDeHoy = FechaAISOUTC(TFechaHora::DesdeQDateTime(QDateTime(Hoy, QTime(0, 0))));
  QString Rechazo;
  // The first reason found is the one shown, so a used card that has also expired is reported as
  // used. A missing bactivo counts as inactive, while a missing validity date sets no limit.
  if (Tarjeta.faplicacion.Asignado() && !Tarjeta.faplicacion.Valor().isEmpty())
    Rechazo = QStringLiteral("La GiftCard \"%1\" del cliente \"%2\" ya fue utilizada.").arg(Codigo, Cliente);
  else if (Tarjeta.bactivo.ValorO({}) != QStringLiteral("T"))
    Rechazo = QStringLiteral("La GiftCard \"%1\" del cliente \"%2\" no está activa.").arg(Codigo, Cliente);
  else if (Tarjeta.fvigenciadesde.Asignado() && Tarjeta.fvigenciadesde.Valor() > FinDeHoy)
    Rechazo = QStringLiteral("GiftCard \"%1\" encontrada, pero no esta vigente por la fecha de \"vigencia desde\".").arg(CodigoTarjeta);
  else if (Tarjeta.fvigenciahasta.Asignado() && Tarjeta.fvigenciahasta.Valor() < InicioDeHoy)
    Rechazo = QStringLiteral("GiftCard \"%1\" encontrada, pero no esta vigente por la fecha de \"vigencia hasta\" o vencimiento.")
                  .arg(CodigoTarjeta);
  if (!Rechazo.isEmpty()) {
    Venta.GiftCardAplicada.reset();
    Avisar(Rechazo);
    return TResultadoGiftCard::Rechazada;
  }
  // Set before GenerarJson, so that the record sent already carries the date and the user.
  Tarjeta.faplicacion = FechaAISOUTC(AhoraFH());
  Tarjeta.soperadoraplicacion = UsuarioLogin;
  QString Error;
  bool Guardada = false;
  // An exception and a false result end alike: the card is removed from the sale and one error is
  // raised with the reason.
  try {
    Guardada = AgregarRegistroRemotoJSONTools(QStringLiteral("GiftCards"), QString::fromUtf8(Tarjeta.GenerarJson()), Error);
  } catch (const std::exception& e) {
    Error = QString::fromUtf8(e.what());
  }
  if (!Guardada) {
    Venta.GiftCardAplicada.reset();
    throw Excepcion(QStringLiteral("No se puede guardar el estado de la GiftCard: ") + Error);
  }
  Avisar(QStringLiteral("GiftCard aplicada correctamente. Solo se puede usar en esta venta, no limpie la venta ni cambie el "
                        "cliente antes de Cobrar la venta, sino la GiftCard se perderá."));
  const QString IdProducto = Tarjeta.idproducto.ValorO({});
  // UbicarProducto also leaves Productos on the card's product, and the name below is read from
  // that row.
  if (Tarjeta.stipo.ValorO({}) == QStringLiteral("I") && !IdProducto.isEmpty() &&
      CobroComun::UbicarProducto(Venta.Productos, IdProducto)) {
    const Currency Unidades = Tarjeta.rvalor.ValorO(Currency());
    const QString Producto = Venta.Productos.FieldByName(QStringLiteral("sNombre")).AsString();
    const QString Cantidad = QString::number(Unidades.ADouble());
    if (MensajeModal(QStringLiteral("GiftCard de Productos"),
                     QStringLiteral("¿Agregar %1 unidades de producto \"%2\"?").arg(Cantidad, Producto),
                     TTipoMensaje::Confirmacion, TJuegoBotones::OkCancelar) == TBoton::Ok) {
      // Must be set before the callback, which adds the product with this quantity. Answering
      // Cancel skips only the product: the card stays applied.
      Venta.CantidadAAgregar = Unidades;
      if (AgregarProducto) AgregarProducto();
    }
  }
  // Runs after the product was added, so that it is taken into account.
  Venta.AplicarPromociones();
  return TResultadoGiftCard::Aplicada;
}
