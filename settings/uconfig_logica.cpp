/*
 * Copies a snapshot of the settings controls into the program-wide settings and answers the small
 * decisions around that save. GrabarConfiguracion is the entry point: it runs its checks first,
 * then hands each row of TablaCopiaConfig to CopiarFila, which writes through the row's pointer or
 * calls its Especial function. GrabarPuntoDeVentaConfig and AplicarReglaPointPlus throw Excepcion
 * on failure, so they rely on a caller that catches it. The format, protocol, printer and KVS
 * functions compute their result from their arguments alone and can be called at any time.
 */
#include "settings/uconfig_logica.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "platform/excepcion.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// The answer is dropped because Ok is the only button.
void Mensaje(const QString& Titulo, const QString& Texto, TTipoMensaje Tipo) {
  (void)MensajeModal(Titulo, Texto, Tipo, TJuegoBotones::Ok);
}

// The plain rows: the control's value into the setting, by the row's reading.
void CopiarFila(const TFilaCopiaConfig& f, const TValoresConfig& v) {
  // Especial wins over the plain copy: Lectura and Ajuste are then not looked at, so Ajuste may
  // stay empty in such a row.
  if (f.Especial) {
    f.Especial(v);
    return;
  }
  // Lectura and the pointer type held in Ajuste must agree: Marca needs bool*, Texto QString*,
  // Indice and Valor int*, ValorDecimal double*. On a mismatch std::get throws bad_variant_access,
  // which the trap in GrabarConfiguracion reports.
  switch (f.Lectura) {
    case TLecturaControl::Marca:
      *std::get<bool*>(f.Ajuste) = v.Marca(f.Control);
      break;
    case TLecturaControl::Texto:
      *std::get<QString*>(f.Ajuste) = v.Texto(f.Control);
      break;
    // A list with nothing selected stores -1 in its setting.
    case TLecturaControl::Indice:
      *std::get<int*>(f.Ajuste) = v.Indice(f.Control);
      break;
    // Rounds to the nearest whole number, halves away from zero, so 2.5 becomes 3. A bare int cast
    // would cut 2.9999 down to 2.
    case TLecturaControl::Valor:
      *std::get<int*>(f.Ajuste) = int(std::lround(v.Valor(f.Control)));
      break;
    case TLecturaControl::ValorDecimal:
      *std::get<double*>(f.Ajuste) = v.Valor(f.Control);
      break;
  }
}

// Brings the sum code to Largo characters: '9' in front when shorter, its last characters when
// longer.
QString AjustarSuma(const QString& Suma, int Largo) {
  // With Largo 5, "123" becomes "99123", "1234567" becomes "34567" and an empty code becomes
  // "99999".
  if (Suma.size() < Largo) return QString(Largo - Suma.size(), QLatin1Char('9')) + Suma;
  if (Suma.size() > Largo) return Suma.right(Largo);
  return Suma;
}

// A start code of one character gets a zero behind it, "2" becoming "20". An empty or longer code
// is returned as it came.
QString CompletarInicio(const QString& Inicio) {
  return Inicio.size() == 1 ? Inicio + QLatin1Char('0') : Inicio;
}

}  // namespace

// toInt also fails on empty text and on numbers too large for an int, so those give Defecto too.
// For example " 12 " reads as 12, while "12a" gives Defecto.
int TextoAEnteroODefecto(const QString& Texto, int Defecto) {
  bool ok = false;
  const int n = Texto.trimmed().toInt(&ok);
  return ok ? n : Defecto;
}

// Looks for controls named rbFormato1 to rbFormato6. The lowest checked number wins if several are
// marked.
std::optional<int> FormatoElegido(const TValoresConfig& Valores) {
  for (int i = 1; i <= 6; ++i)
    if (Valores.Marca(QStringLiteral("rbFormato") + QString::number(i))) return i;
  return std::nullopt;
}

// Only formats 1 and 2 complete the start code, and only 1 to 3 adjust the sum code; any other
// number keeps both as typed. For example format 2 with "2" and "12345" gives "20" and "2345",
// while format 3 with the same input gives "2" and "12345".
TCodigosPesables CodigosPesablesParaFormato(int Formato, const QString& Inicio, const QString& Suma) {
  switch (Formato) {
    case 1: return {CompletarInicio(Inicio), AjustarSuma(Suma, 5)};
    case 2: return {CompletarInicio(Inicio), AjustarSuma(Suma, 4)};
    case 3: return {Inicio, AjustarSuma(Suma, 5)};
    default: return {Inicio, Suma};
  }
}

// Index 0 returns an optional that holds an empty text, which is a real mode to store. Test the
// optional itself, not the text, to tell it from nullopt.
std::optional<QString> ModoKVSDesdeIndice(int Indice) {
  switch (Indice) {
    case 0: return QString();
    case 1: return QStringLiteral("server");
    case 2: return QStringLiteral("client");
    default: return std::nullopt;
  }
}

// Reverses ModoKVSDesdeIndice for 0 to 2, so a new mode has to be added to both. The comparison is
// case-sensitive: "Server" gives -1.
int IndiceDesdeModoKVS(const QString& Modo) {
  if (Modo.isEmpty()) return 0;
  if (Modo == QLatin1String("server")) return 1;
  if (Modo == QLatin1String("client")) return 2;
  return -1;
}

// Starts from the struct's defaults and changes only what a kind needs. Kind 0 and an unknown kind
// get the same single-entry list, but only kind 0 hides the POS printer controls.
TProtocolosSerie ProtocolosPorTipoPuntoVenta(int Tipo) {
  TProtocolosSerie p;
  p.Protocolos << kNinguna;
  if (Tipo == 0) {
    p.ImpresoraPOSVisible = false;
  } else if (Tipo == 1) {
    p.Protocolos << QStringLiteral("SERIAL") << QStringLiteral("ESC/POS") << QStringLiteral("TZPL")
                 << QStringLiteral("PARALELO");
  } else if (Tipo == 2) {
    p.VelocidadVisible = true;
    p.Protocolos << QStringLiteral("EPSON SERIAL") << QStringLiteral("HASAR SERIAL")
                 << QStringLiteral("EPSON 2DA GEN SERIAL") << QStringLiteral("HASAR 2DA GEN HTTP")
                 << QStringLiteral("BEMATECH SERIAL") << QStringLiteral("BIXOLON SERIAL")
                 << QStringLiteral("EPSON 2DA GEN HTTP") << QStringLiteral("FISCAT SERIAL");
  }
  return p;
}

QStringList ProtocolosImpresoraAlternativa() {
  return {kNinguna, QStringLiteral("SERIAL"), QStringLiteral("ESC/POS"), QStringLiteral("TZPL"),
          QStringLiteral("PARALELO")};
}

// Compares the whole text, so these two names must stay spelled exactly as
// ProtocolosPorTipoPuntoVenta offers them for kind 2.
bool EsProtocoloPorIP(const QString& Protocolo) {
  return Protocolo == QLatin1String("HASAR 2DA GEN HTTP") || Protocolo == QLatin1String("EPSON 2DA GEN HTTP");
}

// The closing entry is added unconditionally, so the result has at least one entry. A name present
// in both lists appears twice and only Imagen tells the two apart.
QList<TEntradaImpresora> EntradasImpresoras(const QStringList& Sistema, const QStringList& Red) {
  QList<TEntradaImpresora> e;
  for (const QString& n : Sistema) e.append({n, 0});
  for (const QString& n : Red) e.append({n, 1});
  e.append({kNinguna, -1});
  return e;
}

// With no product name, name "Caja", and serial "123" the result is "Caja (123)"; the model is
// used only when both names are empty.
QString TextoDispositivoClover(const QString& ProductName, const QString& Name, const QString& Model,
                               const QString& Serial) {
  const QString nombre = !ProductName.isEmpty() ? ProductName : (!Name.isEmpty() ? Name : Model);
  return nombre + QStringLiteral(" (") + Serial + QLatin1Char(')');
}

QString PreguntaConfirmoLimpieza() {
  return QStringLiteral(
      "ATENCIÓN: se borran TODOS los datos anteriores. Este procedimiento no tiene vuelta atras. \n"
      "Recuerde hacer una copia de seguridad de los datos primero.\n \n"
      "Escriba la palabra CONFIRMO en mayúsculas para elimiar todos los datos.");
}

// No answer at all (nullopt) counts as a refusal.
bool EsRespuestaConfirmo(const std::optional<QString>& Respuesta) {
  return Respuesta && Respuesta->trimmed().toUpper() == QLatin1String("CONFIRMO");
}

// --- The rows with effects -----------------------------------------------------------------------

void GrabarPuntoDeVentaConfig() {
  // Writes the idPV held in memory, so the new point of sale must already be in that variable when
  // this runs. The UPDATE has no condition and applies to the whole table.
  QString error;
  if (!EjecutarQuery(QStringLiteral("Configuracion"), QStringLiteral("UPDATE Configuracion SET idPV=") + QString::number(idPV),
                     error))
    throw Excepcion(error);
}

// Acts only when the shown device differs from the stored one, so saving again with the same
// terminal neither changes its mode nor shows a message.
void AplicarReglaPointPlus(const TValoresConfig& v) {
  const QString mostrado = v.Texto(QStringLiteral("cbMPPointPlusDevice"));
  if (mostrado == mpPointPlusDevice) return;
  const int indice = v.Indice(QStringLiteral("cbMPPointPlusDevice"));
  // Both index checks come before the assignments, so the device and its POS id change together or
  // not at all. The second is needed because the two lists are separate: with three entries and
  // one id, index 2 passes the first check and stops at the second.
  if (indice < 0 || indice >= v.ItemsPointPlus.size())
    throw Excepcion(QStringLiteral("Índice fuera de la lista de dispositivos Point Plus: ") + QString::number(indice));
  if (indice >= v.PosIdsPointPlus.size())
    throw Excepcion(QStringLiteral("Índice fuera de la lista de puntos de venta Point Plus: ") + QString::number(indice));
  mpPointPlusDevice = v.ItemsPointPlus.at(indice);
  mpPointPlusDevicePOSID = v.PosIdsPointPlus.at(indice);
  // Choosing no device ends here: the pair is stored, but there is no terminal whose mode should
  // change.
  if (mostrado.isEmpty() || mostrado == kNinguna) return;
  QString error;
  // A null client skips the mode change and leaves error empty, which is why the failure message
  // below has a default text.
  const auto cliente = ClientePointPlus();
  if (cliente && cliente->CambiarModoOperacion(mostrado, QStringLiteral("PDV"), error)) {
    Mensaje(QStringLiteral("Información"),
            QStringLiteral("Mercado Pago Point Plus asociado. Reinicie el Point Plus/Smart para que se apliquen los cambios."),
            TTipoMensaje::Informacion);
    return;
  }
  Mensaje(kTituloAplicacion,
          error.isEmpty() ? QStringLiteral("Error al asociar dispositivo a Mercado Pago Point Plus/Smart.") : error,
          TTipoMensaje::Informacion);
  // Undoes the assignment above, so a terminal that could not be switched is not kept as
  // associated. As the stored name is now empty, the next save sees a difference and tries again.
  mpPointPlusDevice.clear();
  mpPointPlusDevicePOSID.clear();
}

// --- The save --------------------------------------------------------------------------------

bool CodigoLANValido(const QString& Codigo) {
  // Anchored at both ends, so "123", "12345" and "12a4" are refused. Being static, the expression
  // is built once, on the first call.
  static const QRegularExpression cuatro(QStringLiteral("^[0-9]{4}$"));
  return Codigo.isEmpty() || cuatro.match(Codigo).hasMatch();
}

TResultadoGrabarConfig GrabarConfiguracion(const TValoresConfig& v) {
  // A table range must run from low to high.
  if (v.Marca(QStringLiteral("chkRangoDeMesas")) && v.Valor(QStringLiteral("seRangoDesde")) > v.Valor(QStringLiteral("seRangoHasta"))) {
    Mensaje(QStringLiteral("Información"), QStringLiteral("Rango de mesas no válido."), TTipoMensaje::Informacion);
    return TResultadoGrabarConfig::FinTemprano;
  }
  // The LAN code is four digits or none: a shorter one would never match the master's.
  if (!CodigoLANValido(v.Texto(QStringLiteral("edtServicioLANCodigo")))) {
    Mensaje(QStringLiteral("Información"), QString::fromUtf8("El código LAN debe tener 4 dígitos."), TTipoMensaje::Informacion);
    return TResultadoGrabarConfig::FinTemprano;
  }
  // The chosen point of sale must be active.
  const int candidato = TextoAEnteroODefecto(v.Texto(QStringLiteral("cbPuntosVenta")), idPV);
  QString activo;
  // A failed lookup is logged and then treated like an inactive point of sale, so the save stops
  // instead of going on unchecked.
  try {
    ObtenerValorTablaDesdeFS(QStringLiteral("bActivo"), QStringLiteral("PuntosVenta"),
                             QStringLiteral("idPV =") + QuotedStr(QString::number(candidato)), activo);
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("GrabarConfiguracion/PuntosVenta ERROR: ") + MensajeDe(e));
    activo.clear();
  }
  if (activo != QLatin1String("T")) {
    Mensaje(QStringLiteral("Verificación Punto de Venta"), QStringLiteral("El punto de venta seleccionado no está activo."),
            TTipoMensaje::Error);
    return TResultadoGrabarConfig::FinTemprano;
  }
  // The rest inside the trap: a failure is shown and ends the save as an error (the caller still
  // refreshes).
  try {
    // The ports are compared only when both serial options are checked; otherwise an unused list
    // could block the save.
    if (v.Marca(QStringLiteral("rbImpresionSerial")) && v.Marca(QStringLiteral("UsarPantallaDelClienteSerial")) &&
        v.Texto(QStringLiteral("cbPuertoSerialCD")) == v.Texto(QStringLiteral("cbPuertoSerial"))) {
      Mensaje(QStringLiteral("Error"),
              QStringLiteral("No puede usar el mismo puerto de comunicacion para impresora fiscal y pantalla de usuario."),
              TTipoMensaje::Error);
      return TResultadoGrabarConfig::FinTemprano;
    }
    // Rows write straight into the settings and nothing is rolled back: if the third row throws,
    // the first two stay changed and the later ones keep their old values. Row order also matters
    // to rows that read a setting an earlier row wrote.
    for (const TFilaCopiaConfig& f : TablaCopiaConfig()) CopiarFila(f, v);
  } catch (const std::exception& e) {
    Mensaje(QStringLiteral("Error"), QStringLiteral("No se puede guardar la configuracion. Error: ") + MensajeDe(e),
            TTipoMensaje::Error);
    return TResultadoGrabarConfig::Error;
  }
  return TResultadoGrabarConfig::Ok;
}
