#include "dialogs/unuevocliente.h"

#include "dialogs/ucontrolesdialogo.h"
#include "dialogs/upadron.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/SmallControls.h"
#include "kit/ThemeButton.h"
#include "kit/uinfousuarios.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "settings/udatosempresa.h"
#include "kit/ucolorpicker.h"

#include <QAction>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

TMostrovaLiteMaterialEdit* Edit(QWidget* padre, const char* nombre, const QString& titulo) {
  auto* e = new TMostrovaLiteMaterialEdit(padre);
  e->setObjectName(QLatin1String(nombre));
  if (e->Titulo) e->Titulo->setText(titulo);
  e->setMinimumHeight(50);
  return e;
}

TMostrovaLiteMaterialFloatSpinEdit* Numero(QWidget* padre, const char* nombre, const QString& titulo) {
  auto* e = new TMostrovaLiteMaterialFloatSpinEdit(padre);
  e->setObjectName(QLatin1String(nombre));
  if (e->Titulo) e->Titulo->setText(titulo);
  e->setMinimumHeight(50);
  return e;
}

TMostrovaLiteComboBox* Combo(QWidget* padre, const char* nombre, const QString& titulo) {
  auto* c = new TMostrovaLiteComboBox(padre);
  c->setObjectName(QLatin1String(nombre));
  c->setToolTip(titulo);
  c->setMinimumHeight(30);
  return c;
}

QString TextoDe(const TMostrovaLiteMaterialEdit* e) { return e && e->Edit ? e->Edit->text() : QString(); }
void PonerTexto(TMostrovaLiteMaterialEdit* e, const QString& t) {
  if (e && e->Edit) e->Edit->setText(t);
}
double NumeroDe(const TMostrovaLiteMaterialFloatSpinEdit* e) { return e && e->Edit ? e->Edit->ObtenerValor() : 0.0; }
void PonerNumero(TMostrovaLiteMaterialFloatSpinEdit* e, double v) {
  if (e && e->Edit) e->Edit->AsignarValor(v);
}

QString TituloAplicacion() {
  const QString t = QGuiApplication::applicationDisplayName();
  return t.isEmpty() ? QStringLiteral("Mostrova") : t;
}

// The field with its title above, as the Lite edits show theirs.
QWidget* ConTitulo(QWidget* padre, const QString& titulo, QWidget* control) {
  auto* caja = new QWidget(padre);
  auto* capa = new QVBoxLayout(caja);
  capa->setContentsMargins(4, 4, 4, 4);
  capa->setSpacing(2);
  auto* etiqueta = new QLabel(titulo, caja);
  QFont letra = etiqueta->font();
  letra.setBold(true);
  etiqueta->setFont(letra);
  capa->addWidget(etiqueta);
  control->setParent(caja);
  capa->addWidget(control);
  return caja;
}

}  // namespace

TfrmNuevoCliente::TfrmNuevoCliente(QWidget* parent) : TfrmBase(parent) { FormCreate(); }

void TfrmNuevoCliente::FormCreate() {
  setWindowTitle(QStringLiteral("Clientes"));
  ColorCliente = QStringLiteral("#FFFFFF");
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->setSpacing(0);

  Header = new TMostrovaLiteFormHeader(this);
  QBoxLayout* capaHeader = FilaEncabezado(Header);
  btnColor = new TThemeButton(Header);
  btnColor->setObjectName(QStringLiteral("btnColor"));
  btnColor->setFixedSize(40, 40);
  btnColor->setToolTip(QStringLiteral("Color"));
  btnPopup = new TThemeButton(Header);
  btnPopup->setObjectName(QStringLiteral("btnPopup"));
  btnPopup->setText(QStringLiteral("i"));
  btnPopup->setFixedSize(40, 40);
  btnPopup->AsignarFondoSVG(ObtenerTema().SVGFondoPrimario());
  btnPopup->setVisible(false);
  swFavorito = new TInterruptorFavorito(Header);
  swFavorito->setObjectName(QStringLiteral("swFavorito"));
  capaHeader->addWidget(btnColor);
  capaHeader->addWidget(btnPopup);
  capaHeader->addWidget(swFavorito);
  capa->addWidget(Header);

  auto* cuerpo = new QWidget(this);
  auto* grilla = new QGridLayout(cuerpo);
  grilla->setContentsMargins(8, 8, 8, 8);
  grilla->setHorizontalSpacing(8);
  edtCodigo = Edit(cuerpo, "edtCodigo", QStringLiteral("Código"));
  edtRazonSocial = Edit(cuerpo, "edtRazonSocial", QStringLiteral("Razón Social"));
  edtNombreFantasia = Edit(cuerpo, "edtNombreFantasia", QStringLiteral("Nombre de Fantasía"));
  edtCUIT = Edit(cuerpo, "edtCUIT", NombreIdentificacionTributaria());
  edtDV = Edit(cuerpo, "edtDV", QStringLiteral("DV"));
  edtDocumento = Edit(cuerpo, "edtDocumento", NombreDocumentoIdentidad());
  edtDomicilio = Edit(cuerpo, "edtDomicilio", QStringLiteral("Domicilio"));
  edtLocalidad = Edit(cuerpo, "edtLocalidad", QStringLiteral("Localidad"));
  edtProvincia = Edit(cuerpo, "edtProvincia", QStringLiteral("Provincia"));
  edtTelefono = Edit(cuerpo, "edtTelefono", QStringLiteral("Teléfono"));
  edtEmail = Edit(cuerpo, "edtEmail", QStringLiteral("eMail"));
  chkActivo = new TCheckBoxTema(QStringLiteral("Activo"), cuerpo);
  chkActivo->setObjectName(QStringLiteral("chkActivo"));
  chkActivo->setChecked(true);
  cbCondicionIVA = Combo(cuerpo, "cbCondicionIVA", QStringLiteral("Condición frente al IVA"));
  chkVenderACredito = new TCheckBoxTema(QStringLiteral("Vender a Crédito"), cuerpo);
  chkVenderACredito->setObjectName(QStringLiteral("chkVenderACredito"));
  edtLimiteDeCredito = Numero(cuerpo, "edtLimiteDeCredito", QStringLiteral("Límite de Crédito"));
  edtTopeDeDescuento = Numero(cuerpo, "edtTopeDeDescuento", QStringLiteral("Tope de Descuento"));
  edtCoeficienteIIBB = Numero(cuerpo, "edtCoeficienteIIBB", QStringLiteral("Coeficiente IIBB"));
  cbListaDePrecios = Combo(cuerpo, "cbListaDePrecios", QStringLiteral("Lista de Precios"));
  chkFidelizar = new TCheckBoxTema(QStringLiteral("Fidelización"), cuerpo);
  chkFidelizar->setObjectName(QStringLiteral("chkFidelizar"));
  cbTiposCliente = Combo(cuerpo, "cbTiposCliente", QStringLiteral("Tipo de Cliente"));
  edtAdicional = Edit(cuerpo, "edtAdicional", QStringLiteral("Adicional"));

  int fila = 0;
  grilla->addWidget(edtCodigo, fila, 0);
  grilla->addWidget(edtRazonSocial, fila++, 1);
  grilla->addWidget(edtNombreFantasia, fila, 0);
  grilla->addWidget(edtDV, fila, 0);
  grilla->addWidget(edtCUIT, fila++, 1);
  grilla->addWidget(edtDocumento, fila, 0);
  grilla->addWidget(edtDomicilio, fila++, 1);
  grilla->addWidget(edtLocalidad, fila, 0);
  grilla->addWidget(edtProvincia, fila++, 1);
  grilla->addWidget(edtTelefono, fila, 0);
  grilla->addWidget(edtEmail, fila++, 1);
  grilla->addWidget(chkActivo, fila, 0);
  grilla->addWidget(ConTitulo(cuerpo, QStringLiteral("Condición frente al IVA"), cbCondicionIVA), fila++, 1);
  grilla->addWidget(chkVenderACredito, fila, 0);
  grilla->addWidget(edtLimiteDeCredito, fila++, 1);
  grilla->addWidget(edtTopeDeDescuento, fila, 0);
  grilla->addWidget(edtCoeficienteIIBB, fila++, 1);
  grilla->addWidget(ConTitulo(cuerpo, QStringLiteral("Lista de Precios"), cbListaDePrecios), fila, 0);
  grilla->addWidget(chkFidelizar, fila++, 1);
  grilla->addWidget(ConTitulo(cuerpo, QStringLiteral("Tipo de Cliente"), cbTiposCliente), fila, 0);
  grilla->addWidget(edtAdicional, fila++, 1);
  capa->addWidget(cuerpo, 1);

  Footer = new TMostrovaLiteFormFooter(this);
  capa->addWidget(Footer);

  // The IVA conditions of the country (Panama has its own list and keeps the check digits).
  for (const QString& condicion : CondicionesIVACliente()) cbCondicionIVA->AgregarItem(condicion, condicion);
  cbCondicionIVA->setCurrentIndex(0);
  const bool panama = EsPaisPanama();
  edtDV->setVisible(panama);
  edtNombreFantasia->setVisible(!panama);

  QString error;
  if (CargarQueryDesdeFS(QStringLiteral("SELECT * FROM TiposCliente where bActivo='T' AND DeletedOn is NULL ORDER BY "
                                        "sTipoCliente"),
                         TiposCliente, &error)) {
    for (TiposCliente.First(); !TiposCliente.Eof(); TiposCliente.Next())
      cbTiposCliente->AgregarItem(TiposCliente.FieldByName(QStringLiteral("id")).AsString(),
                                  TiposCliente.FieldByName(QStringLiteral("sTipoCliente")).AsString());
    if (cbTiposCliente->count() > 0) cbTiposCliente->setCurrentIndex(0);
  } else {
    EscribirLogError(QStringLiteral("TfrmNuevoCliente: ") + error);
  }
  for (int lista = 1; lista <= qMax(1, iCantidadListasDePrecios); ++lista)
    cbListaDePrecios->AgregarItem(QString::number(lista), QString::number(lista));
  chkFidelizar->setVisible(bUsarFidelizacion);
  if (edtTopeDeDescuento->Edit) {
    edtTopeDeDescuento->Edit->Minimo = 0;
    edtTopeDeDescuento->Edit->Maximo = 100;
  }
  if (edtAdicional->Edit) edtAdicional->Edit->setMaxLength(100);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("Guardar"), {QKeySequence(Qt::Key_F10)});
  connect(actGrabar, &QAction::triggered, this, &TfrmNuevoCliente::actGrabarExecute);
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actCancelar, &QAction::triggered, this, &TfrmNuevoCliente::actCancelarExecute);
  EnlazarFooter(Footer, actGrabar, actCancelar);
  if (Footer->Eliminar) connect(Footer->Eliminar, &QAbstractButton::clicked, this, &TfrmNuevoCliente::btnEliminarClick);
  connect(btnPopup, &QAbstractButton::clicked, this, &TfrmNuevoCliente::btnPopupClick);
  connect(btnColor, &QAbstractButton::clicked, this, &TfrmNuevoCliente::btnColorClick);
  connect(swFavorito, &QAbstractButton::clicked, this, &TfrmNuevoCliente::swFavoritoClick);
  PintarBotonColor();
  AplicarTemaFormulario(this);
}

void TfrmNuevoCliente::PintarBotonColor() {
  btnColor->AsignarFondoSVG(ColorearSVG(ObtenerTema().SVGFondoPrimario(), QColor(ColorCliente)));
  btnColor->update();
}

void TfrmNuevoCliente::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  if (Footer->Eliminar) Footer->Eliminar->setVisible(!EsClienteNuevo);
  if (cbListaDePrecios->currentIndex() < 0 && cbListaDePrecios->count() > 0) cbListaDePrecios->setCurrentIndex(0);
  if (edtCUIT->Edit) {
    disconnect(edtCUIT->Edit, &QLineEdit::editingFinished, this, &TfrmNuevoCliente::ConsultarContribuyente);
    connect(edtCUIT->Edit, &QLineEdit::editingFinished, this, &TfrmNuevoCliente::ConsultarContribuyente);
  }
  if (edtRazonSocial->Edit) edtRazonSocial->Edit->setFocus();
}

void TfrmNuevoCliente::PrepararNuevo(TMemTable& Clientes) {
  Clientes_ = &Clientes;
  Header->AsignarTexto(QStringLiteral("NUEVO CLIENTE"));
  EsClienteNuevo = true;
  if (Clientes.Active() && Clientes.RecNo() >= 0)
    if (auto id = Clientes.FindField(QStringLiteral("id"))) idAnterior_ = id->AsString();
  Clientes.SetFilter(QLatin1String(kFiltroClientesActivos));
  Clientes.SetFiltered(true);
  Clientes.First();
  edtNombreFantasia->setVisible(!EsPaisPanama() && Clientes.IndiceCampo(QStringLiteral("snombrefantasia")) >= 0);
  edtAdicional->setVisible(Clientes.IndiceCampo(QStringLiteral("sadicional")) >= 0);
  btnColor->setVisible(Clientes.IndiceCampo(QStringLiteral("scolor")) >= 0);
  idClienteEditado = CrearGUID();
  PonerTexto(edtCodigo, ProponerCodigoCliente());
}

void TfrmNuevoCliente::PrepararEdicion(TMemTable& Clientes) {
  Clientes_ = &Clientes;
  Header->AsignarTexto(QStringLiteral("EDITAR CLIENTE"));
  EsClienteNuevo = false;
  if (auto id = Clientes.FindField(QStringLiteral("id")); id && Clientes.RecNo() >= 0) idClienteEditado = id->AsString();
  btnPopup->setVisible(true);
  // Inactive customers can be edited too.
  Clientes.SetFilter(QString());
  Clientes.SetFiltered(false);
  Clientes.Locate(QStringLiteral("id"), idClienteEditado);
  edtNombreFantasia->setVisible(!EsPaisPanama() && Clientes.IndiceCampo(QStringLiteral("snombrefantasia")) >= 0);
  edtAdicional->setVisible(Clientes.IndiceCampo(QStringLiteral("sadicional")) >= 0);
  btnColor->setVisible(Clientes.IndiceCampo(QStringLiteral("scolor")) >= 0);
  TDatosCliente datos;
  LeerClienteDesdeDataSet(Clientes, datos);
  Auditoria_ = datos;
  ColorCliente = datos.Color;
  PintarBotonColor();
  MostrarCampos(datos);
}

TDatosCliente TfrmNuevoCliente::LeerCampos() const {
  TDatosCliente d;
  d.Codigo = TextoDe(edtCodigo);
  d.RazonSocial = TextoDe(edtRazonSocial);
  d.NombreFantasia = TextoDe(edtNombreFantasia);
  d.CUIT = TextoDe(edtCUIT);
  d.DV = TextoDe(edtDV);
  d.Documento = TextoDe(edtDocumento);
  d.Domicilio = TextoDe(edtDomicilio);
  d.Localidad = TextoDe(edtLocalidad);
  d.Provincia = TextoDe(edtProvincia);
  d.Telefono = TextoDe(edtTelefono);
  d.Email = TextoDe(edtEmail);
  d.Activo = chkActivo->isChecked();
  d.CondicionIVA = cbCondicionIVA->currentText();
  d.VenderACredito = chkVenderACredito->isChecked();
  d.LimiteCredito = NumeroDe(edtLimiteDeCredito);
  d.TopeDescuento = NumeroDe(edtTopeDeDescuento);
  d.CoeficienteIIBB = NumeroDe(edtCoeficienteIIBB);
  d.ListaDePrecios = qMax(1, cbListaDePrecios->currentIndex() + 1);
  d.Fidelizar = chkFidelizar->isChecked();
  d.idTipoCliente = cbTiposCliente->currentIndex() >= 0 ? cbTiposCliente->currentData().toString() : QString();
  d.Adicional = TextoDe(edtAdicional);
  d.AdicionalVisible = !edtAdicional->isHidden();
  d.Color = ColorCliente;
  d.Favorito = swFavorito->isChecked();
  return d;
}

void TfrmNuevoCliente::MostrarCampos(const TDatosCliente& d) {
  PonerTexto(edtCodigo, d.Codigo);
  PonerTexto(edtRazonSocial, d.RazonSocial);
  PonerTexto(edtNombreFantasia, d.NombreFantasia);
  PonerTexto(edtCUIT, d.CUIT);
  PonerTexto(edtDV, d.DV);
  PonerTexto(edtDocumento, d.Documento);
  PonerTexto(edtDomicilio, d.Domicilio);
  PonerTexto(edtLocalidad, d.Localidad);
  PonerTexto(edtProvincia, d.Provincia);
  PonerTexto(edtTelefono, d.Telefono);
  PonerTexto(edtEmail, d.Email);
  chkActivo->setChecked(d.Activo);
  if (const int i = IndiceCondicionIVA(d.CondicionIVA); i >= 0 && i < cbCondicionIVA->count()) cbCondicionIVA->setCurrentIndex(i);
  chkVenderACredito->setChecked(d.VenderACredito);
  PonerNumero(edtLimiteDeCredito, d.LimiteCredito);
  PonerNumero(edtTopeDeDescuento, d.TopeDescuento);
  PonerNumero(edtCoeficienteIIBB, d.CoeficienteIIBB);
  if (d.ListaDePrecios >= 1 && d.ListaDePrecios <= cbListaDePrecios->count())
    cbListaDePrecios->setCurrentIndex(d.ListaDePrecios - 1);
  chkFidelizar->setChecked(d.Fidelizar);
  swFavorito->setChecked(d.Favorito);
  const int tipo = d.idTipoCliente.isEmpty() ? -1 : cbTiposCliente->findData(d.idTipoCliente);
  if (tipo >= 0) cbTiposCliente->setCurrentIndex(tipo);
  else if (cbTiposCliente->count() > 0) cbTiposCliente->setCurrentIndex(0);
  PonerTexto(edtAdicional, d.Adicional);
}

void TfrmNuevoCliente::actGrabarExecute() {
  TDatosCliente datos = LeerCampos();
  QString mensaje;
  const TValidacionCliente resultado = ValidarCliente(datos, EsClienteNuevo ? QString() : idClienteEditado, mensaje);
  if (resultado == TValidacionCliente::Rechazado) {
    MensajeModal(QStringLiteral("Información"), mensaje, TTipoMensaje::Informacion);
    return;
  }
  PonerTexto(edtCUIT, datos.CUIT);  // without dashes and blanks in Argentina
  if (resultado == TValidacionCliente::ConfirmarDuplicado &&
      MensajeModal(TituloAplicacion(), mensaje, TTipoMensaje::Confirmacion, TJuegoBotones::OkCancelar) != TBoton::Ok)
    return;
  done(mrOk);
}

void TfrmNuevoCliente::actCancelarExecute() { done(mrCancel); }

void TfrmNuevoCliente::btnEliminarClick() {
  if (MensajeModal(TituloAplicacion(), QStringLiteral("¿Está seguro de que quiere eliminar?"), TTipoMensaje::Confirmacion,
                   TJuegoBotones::OkCancelar) != TBoton::Ok)
    return;
  EliminarCliente = true;
  done(mrOk);
}

void TfrmNuevoCliente::btnPopupClick() {
  MostrarInfoUsuarios(Auditoria_.OperadorCreacion, Auditoria_.OperadorModificacion, Auditoria_.FechaCreacion,
                      Auditoria_.FechaModificacion);
}

void TfrmNuevoCliente::btnColorClick() {
  TfrmColorPicker selector(this);
  selector.ColorSeleccionado = ColorCliente;
  if (selector.exec() == mrOk && !selector.ColorSeleccionado.isEmpty()) {
    ColorCliente = selector.ColorSeleccionado;
    PintarBotonColor();
  }
}

void TfrmNuevoCliente::swFavoritoClick() { swFavorito->update(); }

void TfrmNuevoCliente::ConsultarContribuyente() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const TResultadoPadron r = ConsultarContribuyentePadron(TextoDe(edtCUIT));
  QGuiApplication::restoreOverrideCursor();
  if (r.Encontrado) {
    PonerTexto(edtRazonSocial, r.RazonSocial);
    PonerTexto(edtDomicilio, r.Domicilio);
    PonerTexto(edtLocalidad, r.Localidad);
    PonerTexto(edtProvincia, r.Provincia);
    const int i = cbCondicionIVA->findText(r.CondicionIVA);
    if (i >= 0) cbCondicionIVA->setCurrentIndex(i);
  }
  if (!r.Error.isEmpty())
    MensajeModal(QStringLiteral("Error"), QStringLiteral("Error cargando datos del contribuyente: \n") + r.Error,
                 TTipoMensaje::Error);
}

bool TfrmNuevoCliente::Finalizar(int Resultado) {
  if (!Clientes_) return false;
  if (Resultado != mrOk) {
    FiltrarClientesActivos(*Clientes_, EsClienteNuevo ? idAnterior_ : idClienteEditado);
    return false;
  }
  QString error;
  const bool ok = GuardarCliente(*Clientes_, LeerCampos(), idClienteEditado, EsClienteNuevo, EliminarCliente, error);
  if (!ok)
    MensajeModal(QStringLiteral("Error"), QStringLiteral("Error guardando el cliente: \n") + error, TTipoMensaje::Error);
  return ok;
}

bool NuevoCliente(TMemTable& Clientes, QWidget* Padre) {
  TfrmNuevoCliente dialogo(Padre);
  dialogo.PrepararNuevo(Clientes);
  return dialogo.Finalizar(dialogo.exec());
}

bool EditarCliente(TMemTable& Clientes, QWidget* Padre) {
  TfrmNuevoCliente dialogo(Padre);
  dialogo.PrepararEdicion(Clientes);
  return dialogo.Finalizar(dialogo.exec());
}
