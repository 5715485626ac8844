/*
 * Asks for a DNI in a modal window and identifies the affiliate by one of two routes, chosen from
 * RealmLogin: two requests to the credit service, or a search in a text register. Both routes
 * leave their findings in the window's public fields and close it with mrOk only on success;
 * otherwise they show a message and the window stays open for another try. PromocionAfiliados
 * copies those fields out only after mrOk, so a cancel leaves the caller's strings untouched.
 * InstalarVentanaAfiliados is independent of the window and must run before a balance is asked
 * for.
 */
#include "payments/ui/ufrmpromocionafiliados.h"

#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_retencion.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/uventanas.h"
#include "payments/afiliados/ucreditoafiliados.h"
#include "settings/uproveedorespago.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Información");
const QString kNoExisteDNI = QStringLiteral("No existe el DNI en el padrón.");
const QString kDNIInvalido = QStringLiteral("Ingrese un DNI válido.");

void Informar(const QString& texto) { MensajeModal(kTitulo, texto, TTipoMensaje::Informacion); }

// Keeps the window from taking input while a lookup waits in its local event loop.
class TBloqueo {
public:
  explicit TBloqueo(QWidget* ventana, bool& ocupado) : m_ventana(ventana), m_ocupado(ocupado) {
    m_ocupado = true;
    m_ventana->setEnabled(false);
  }
  // Runs on every way out of the scope, a thrown exception included, so the window cannot be left
  // disabled.
  ~TBloqueo() {
    m_ventana->setEnabled(true);
    m_ocupado = false;
  }
  TBloqueo(const TBloqueo&) = delete;
  TBloqueo& operator=(const TBloqueo&) = delete;

private:
  QWidget* m_ventana;
  // Refers to the form's own m_consultando, so the guard writes the very flag that
  // actGuardarExecute tests.
  bool& m_ocupado;
};

}  // namespace

TfrmPromocionAfiliados::TfrmPromocionAfiliados(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmPromocionAfiliados"));
  setWindowTitle(QStringLiteral("Ingrese el DNI"));
  resize(420, 190);
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->setSpacing(0);
  Header = new TMostrovaLiteFormHeader(this);
  Header->setObjectName(QStringLiteral("Header"));
  Header->AsignarTexto(QStringLiteral("INGRESE EL DNI"));
  capa->addWidget(Header);
  Body = new QWidget(this);
  Body->setObjectName(QStringLiteral("Body"));
  auto* cuerpo = new QVBoxLayout(Body);
  cuerpo->setContentsMargins(16, 12, 16, 12);
  edtDNI = new TMostrovaLiteMaterialEdit(Body);
  edtDNI->setObjectName(QStringLiteral("edtDNI"));
  edtDNI->AsignarTexto(QStringLiteral("DNI"));
  cuerpo->addWidget(edtDNI);
  // The stretch of 1 gives the spare height to the body; header and footer keep theirs.
  capa->addWidget(Body, 1);
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  capa->addWidget(Footer);

  actGuardar = CrearAccion(this, QStringLiteral("actGuardar"), QStringLiteral("Guardar"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"),
                            {QKeySequence(Qt::Key_Escape)});
  connect(actGuardar, &QAction::triggered, this, &TfrmPromocionAfiliados::actGuardarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmPromocionAfiliados::actCancelarExecute);
  if (Footer->Eliminar) Footer->Eliminar->hide();
  if (Footer->Guardar) Footer->Guardar->show();
  if (Footer->Cancelar) Footer->Cancelar->show();
  EnlazarFooter(Footer, actGuardar, actCancelar);
  if (edtDNI->Edit) edtDNI->Edit->clear();
  AplicarTemaFormulario(this);
}

// A missing inner edit reads as empty text, which both routes answer with the invalid DNI message.
QString TfrmPromocionAfiliados::TextoDNI() const { return edtDNI->Edit ? edtDNI->Edit->text() : QString(); }

QString TfrmPromocionAfiliados::ArchivoPadron(const QString& TipoCliente) {
  // The type's name is synchronised data: it names a file of the folder, never a path.
  if (TipoCliente.isEmpty() || TipoCliente.contains(QLatin1Char('/')) || TipoCliente.contains(QLatin1Char('\\')) ||
      TipoCliente.contains(QStringLiteral("..")))
    return QString();
  // The name is appended with no separator, so the folder has to come with its trailing one. A
  // type "a/b" never gets here: it has already returned empty.
  return CarpetaCacheImagenes() + TipoCliente;
}

void TfrmPromocionAfiliados::actGuardarExecute() {
  // The service lookup waits in a local event loop, so Guardar could be triggered again before the
  // first call returns; that second call is dropped.
  if (m_consultando) return;
  try {
    if (EsRealmCreditoAfiliados(RealmLogin))
      ConsultarServicio();
    else
      ConsultarPadron();
  } catch (const std::exception& e) {
    // By now the unwinding has destroyed TBloqueo, so the window is enabled again before the error
    // is shown.
    EscribirLogError(QStringLiteral("TfrmPromocionAfiliados: ") + MensajeDe(e));
    MensajeModal(QStringLiteral("Error"), QStringLiteral("No se pudo identificar al afiliado.\n") + MensajeDe(e),
                 TTipoMensaje::Error);
  }
}

void TfrmPromocionAfiliados::actCancelarExecute() { done(mrCancel); }

void TfrmPromocionAfiliados::ConsultarServicio() {
  DNI = TextoDNI();
  if (DNI.trimmed().isEmpty()) {
    Informar(kDNIInvalido);
    return;
  }
  // Taken after the empty check and held until the method returns, so it covers both requests and
  // the messages between them.
  TBloqueo bloqueo(this, m_consultando);
  // Clears what an earlier try left. The test after the first request decides on these fields, and
  // a request that brought nothing would otherwise pass with the previous affiliate's data.
  Nombre.clear();
  CodigoAfiliado.clear();
  Disponible = 0;
  auto* porDocumento = new TQuirvenzaDocuThread;
  porDocumento->Documento = DNI;
  // The callback writes straight into the form, and the code below reads those fields as soon as
  // IniciarYEsperar returns.
  porDocumento->AlTerminar = [this](const TQuirvenzaDocuThread& h) {
    Nombre = h.Nombre;
    CodigoAfiliado = h.CodigoAfiliado;
  };
  porDocumento->IniciarYEsperar();

  // Both a name and a real code are needed. A name with the code "-1" is no match: it skips the
  // second request and the name is shown as the message.
  if (!Nombre.isEmpty() && !CodigoAfiliado.isEmpty() && CodigoAfiliado != QLatin1String("-1")) {
    auto* porCodigo = new TQuirvenzaCodAfiThread;
    porCodigo->CodigoAfiliado = CodigoAfiliado;
    // The credit serves only the message below; PromocionAfiliados does not hand it back to its
    // caller.
    porCodigo->AlTerminar = [this](const TQuirvenzaCodAfiThread& h) { Disponible = h.Disponible; };
    porCodigo->IniciarYEsperar();
    Informar(QStringLiteral("DNI: ") + DNI + QStringLiteral(", Nombre: ") + Nombre + QStringLiteral(", Codigo Afiliado: ") +
             CodigoAfiliado + QStringLiteral(", Disponible: $") + FormatearImporte(Disponible));
    done(mrOk);
    return;
  }
  // The service puts its explanation in the name when it knows no affiliate of that document.
  Informar(Nombre.isEmpty() ? kNoExisteDNI : Nombre);
}

// Checks go in a fixed order: customer type, register file, then DNI. A customer without a type is
// therefore reported even when the DNI box is empty.
void TfrmPromocionAfiliados::ConsultarPadron() {
  DNI.clear();
  Nombre.clear();
  const bool hayCliente = Clientes && Clientes->Active() && !Clientes->IsEmpty();
  const QString idTipo = hayCliente ? Clientes->FieldByName(QStringLiteral("idTipoCliente")).AsString() : QString();
  // hayCliente is tested first so that FieldByName is not reached through a null Clientes or on an
  // empty table.
  if (!hayCliente || Clientes->FieldByName(QStringLiteral("idTipoCliente")).IsNull() || idTipo.isEmpty()) {
    Informar(QStringLiteral("El cliente no tiene tipo de clientes."));
    return;
  }
  QString error;
  // A failed query is logged and does not stop the lookup. If it leaves the table closed or empty,
  // the type is empty, ArchivoPadron returns empty and the cashier gets the missing register
  // message.
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT id, sTipoCliente FROM TiposCliente WHERE id = ") + QuotedStr(idTipo),
                          TiposCliente, &error))
    EscribirLogError(QStringLiteral("TfrmPromocionAfiliados: ") + error);
  const QString tipo = TiposCliente.Active() && !TiposCliente.IsEmpty()
                           ? TiposCliente.FieldByName(QStringLiteral("sTipoCliente")).AsString()
                           : QString();
  const QString archivo = ArchivoPadron(tipo);
  if (archivo.isEmpty() || !QFileInfo(archivo).isFile()) {
    // A rejected name has no path to show, so the message joins folder and type just for display;
    // nothing is opened with that text.
    const QString mostrado = archivo.isEmpty() ? CarpetaCacheImagenes() + tipo : archivo;
    Informar(QStringLiteral("No existe el archivo de padrón. ") + QuotedStr(mostrado));
    return;
  }
  const QString dni = TextoDNI().trimmed();
  if (dni.isEmpty()) {
    Informar(kDNIInvalido);
    return;
  }
  QString clave, valor;
  if (!BuscarEnArchivoClaveValor(archivo, dni, clave, valor, TCampoClaveValor::Primero)) {
    Informar(kNoExisteDNI);
    return;
  }
  // The results are written only after a hit, so a failed search leaves DNI and Nombre as cleared
  // at the start.
  DNI = dni;
  // The register gives just a key and a value, so the key found doubles as the affiliate code.
  CodigoAfiliado = clave;
  Nombre = valor;
  Informar(DNI + QStringLiteral(": ") + Nombre);
  done(mrOk);
}

bool PromocionAfiliados(TMemTable& Clientes, QString& DNI, QString& Nombre, QString& CodigoAfiliado, QWidget* Padre) {
  TfrmPromocionAfiliados ventana(Padre);
  AplicarTemaFormulario(&ventana);
  // Set before the modal run because ConsultarPadron reads it. The pointer is borrowed: the
  // caller's table outlives this local window.
  ventana.Clientes = &Clientes;
  if (EjecutarModal(ventana) != mrOk) return false;
  DNI = ventana.DNI;
  Nombre = ventana.Nombre;
  CodigoAfiliado = ventana.CodigoAfiliado;
  return true;
}

void InstalarVentanaAfiliados() {
  // Changes one entry on a copy of the current set and installs it again, so the other providers
  // keep their functions.
  TProveedoresPago p = ProveedoresPago();
  p.SaldoAfiliado = [](const QString& CodigoAfiliado) { return SaldoAfiliadoPorServicio(CodigoAfiliado); };
  InstalarProveedoresPago(p);
}
