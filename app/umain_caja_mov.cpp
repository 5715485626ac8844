// The main window's manual cash movements: who may record one, the cash tab's dialog, the sale
// screen's keypad, and what follows the stored row (the voucher, the viewing notice, the tab's
// reload).

#include "app/umain_caja_mov.h"

#include "accounts/ui/uLoginPermisos.h"
#include "app/ucomandos.h"
#include "app/umain.h"
#include "app/umain_paneles.h"
#include "backoffice/ucaja_movimiento.h"
#include "checkout/ui/unuevomovcaja.h"
#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_caja.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/panelclasses.h"
#include "dialogs/ucontrolesdialogo.h"
#include "dialogs/udynform2.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/ucombos.h"
#include "kit/umessagedlg.h"
#include "kit/uventanas.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "settings/upermisos.h"
#include "settings/variables_configuracion.h"
#include "sync/uparsers.h"
#include "sync/usubida.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>

namespace {

void Avisar(const QString& Titulo, const QString& Texto, TTipoDialogo Tipo = TTipoDialogo::Error) {
  MostrarMensaje(Titulo, Texto, Tipo, TBotonDialogo::Ok);
}

// The logged-in operator may record the movement, or another operator with the permission logs in
// for it (the movement stays the logged-in operator's). A cancelled login stops without a word.
bool PermisoMovimientoManual(QWidget* Padre, bool ConTitulo) {
  const QString permiso = QString::fromLatin1(kPermisoMovManualCaja);
  QString error;
  if (VerificarPermiso(QString(), QString(), permiso, error)) return true;
  const QString usuario = PedirLoginPermisos(Padre);
  if (usuario.isEmpty()) return false;
  bool permitido = false;
  try {
    permitido = VerificarPermisoConexionPropia(QString(), QString(), permiso, usuario, error);
  } catch (const std::exception& e) {
    // A permission that cannot be read is not granted.
    EscribirLogError(QStringLiteral("Movimiento de Caja - permiso de ") + usuario + QStringLiteral(": ") + MensajeDe(e));
  }
  if (permitido) return true;
  Avisar(ConTitulo ? QStringLiteral("Error") : QString(),
         QStringLiteral("La cuenta %1 no tiene permisos para hacer movimiento manual de caja.").arg(usuario));
  return false;
}

// After the row is stored: the operator who cannot see the cash tab is told where the movement
// went; one who can sees it in the tab's lists.
void DespuesDeGuardar(TfrmMain& Ventana) {
  QString error;
  if (!VerificarPermiso(QString(), QString(), QStringLiteral("actVerCajas"), error)) {
    Avisar(QStringLiteral("Error"),
           QStringLiteral("El movimiento de caja ha sido guardado, tenga en cuenta que su cuenta %1 no tiene permisos "
                          "para visualizarlo. Deberá ingresar con otra cuenta para poder verlo en la pestaña de Caja.")
               .arg(UsuarioLogin));
    return;
  }
  if (Ventana.RecargarCajas) Ventana.RecargarCajas();
}

bool Guardar(TMemTable& Tabla) {
  QString error;
  bool hecho = false;
  try {
    hecho = AgregarRegistro(QStringLiteral("MovCaja"), QStringLiteral("id"), Tabla, error);
  } catch (const std::exception& e) {
    error = MensajeDe(e);
  }
  if (hecho) return true;
  EscribirLogError(UsuarioLogin + QStringLiteral(": Movimiento de Caja ERROR ") + error);
  Avisar(QStringLiteral("Error"), QString::fromUtf8(kErrorGuardandoMovCaja) + QStringLiteral("\r\n") + error);
  return false;
}

TDynFormItem* Oculto(const QString& Campo, const QString& Valor) {
  return new TDynFormItem(Valor, Campo, kDynConstante, false, false);
}

void LlenarTipos(TfrmDynForm2& Dialogo) {
  auto* combo = qobject_cast<TMostrovaLiteComboBox*>(Dialogo.BuscarControl(QStringLiteral("idTipoMovCaja")));
  if (!combo) return;
  TMemTable tipos;
  QString error;
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM TiposMovCaja where iTipo=0 and (iSumaResta = -1 or "
                                         "iSumaResta = 1) and DeletedOn is NULL order by sTipoMovCaja"),
                          tipos, &error)) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": Movimiento de Caja: no se pueden leer los tipos: ") + error);
    return;
  }
  LlenarComboDesdeDataSet(combo, tipos, QStringLiteral("id"), QStringLiteral("sTipoMovCaja"));
}

}  // namespace

void actNuevoMovCajaExecute(TfrmMain& Ventana) {
  if (!PermisoMovimientoManual(&Ventana, true)) return;
  TMemTable& tabla = Ventana.Tablas.tblMovCaja;
  try {
    TfrmDynForm2 d(&Ventana);
    d.AgregarItem(Oculto(QStringLiteral("id"), CrearGUID()));
    d.AgregarItem(Oculto(QStringLiteral("idEmpresa"), idEmpresa));
    // The box is taken (and opened at 0 when none is) as the dialog is built, so that a cancelled
    // dialog still leaves the box the movement would have gone to.
    d.AgregarItem(Oculto(QStringLiteral("idCaja"), ObtenerIdCajaAbierta()));
    d.AgregarItem(new TDynFormItem(QStringLiteral("Punto de Venta"), QStringLiteral("idPV"), kDynEntero, true, false));
    d.AgregarItem(Oculto(QStringLiteral("fMovimiento"), FechaAISOUTC(AhoraFH())));
    d.AgregarItem(new TDynFormItem(QStringLiteral("Tipo de Movimiento"), QString(), kDynEtiqueta, false, true));
    d.AgregarItem(new TDynFormItem(QStringLiteral("Tipo de Movimiento"), QStringLiteral("idTipoMovCaja"), kDynCombo,
                                   true, true, kDynComboClave));
    d.AgregarItem(new TDynFormItem(QStringLiteral("Importe"), QStringLiteral("rImporte"), kDynDecimal, true, true));
    d.AgregarItem(
        new TDynFormItem(QStringLiteral("Observacion"), QStringLiteral("sObservacion"), kDynTexto, false, true));
    // The cancelled flag's column only carries the print choice through the dialog.
    d.AgregarItem(
        new TDynFormItem(QStringLiteral("Imprimir Comprobante"), QStringLiteral("bAnulado"), kDynCheckBox, false, true));
    tabla.EmptyTable();
    d.Preparar(QStringLiteral("Movimiento de Caja"), &tabla, 1);
    if (auto* pv = qobject_cast<TMostrovaLiteMaterialSpinEdit*>(d.BuscarControl(QStringLiteral("idPV"))); pv && pv->Edit)
      pv->Edit->AsignarValor(qint32(idPV));
    LlenarTipos(d);
    if (auto* imprimir = qobject_cast<TCheckBoxTema*>(d.BuscarControl(QStringLiteral("bAnulado"))))
      imprimir->setChecked(NuevoMovCajaImprimir);
    if (EjecutarModal(d) != mrOk) return;

    const int signo = SignoTipoMovCaja(tabla.FieldByName(QStringLiteral("idTipoMovCaja")).AsString());
    if (!ImporteMovCajaAdmitido(tabla.FieldByName(QStringLiteral("rImporte")).AsFloat() * signo)) {
      tabla.EmptyTable();
      Avisar(QString(), QString::fromUtf8(kMensajeMovCajaCero), TTipoDialogo::Informacion);
      return;
    }
    tabla.Edit();
    const bool imprimir = CompletarFilaMovCajaDialogo(tabla, signo);
    tabla.Post();
    if (!Guardar(tabla)) return;
    if (imprimir)
      (void)ImprimirComprobanteMovCaja(tabla.FieldByName(QStringLiteral("id")).AsString(), UsuarioLogin,
                                       TOrigenMovCaja::Dialogo);
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": Movimiento de Caja ERROR ") + MensajeDe(e));
    Avisar(QStringLiteral("Error"), QString::fromUtf8(kErrorGuardandoMovCaja) + QStringLiteral("\r\n") + MensajeDe(e));
    return;
  }
  DespuesDeGuardar(Ventana);
}

void actNuevoMovCajaPanelExecute(TfrmMain& Ventana, const TPanelItem& Item) {
  if (!PermisoMovimientoManual(&Ventana, false)) return;
  auto v = std::make_unique<TfrmNuevoMovCaja>(&Ventana);
  AplicarTemaFormulario(v.get());
  // Only a receipt printer prints the keypad's voucher: the fiscal printer never does.
  const bool puedeImprimir = ImpresoraTicketsActiva();
  v->chkImprimir->setVisible(puedeImprimir);
  v->setWindowTitle(QStringLiteral("Movimiento de Caja: ") + Item.Caption());
  if (EjecutarModal(*v) != mrOk) return;

  const int signo = Item.Tipo() == TPanelItem::kEgreso ? -1 : 1;
  const double importe = TextoAFloatDef(v->edtNumber->text(), 0);
  if (!ImporteMovCajaAdmitido(importe * signo)) {
    Avisar(QStringLiteral("Movimiento de caja"), QString::fromUtf8(kMensajeMovCajaCero), TTipoDialogo::Informacion);
    return;
  }
  TMemTable& tabla = Ventana.Tablas.tblMovCaja;
  try {
    TMovCajaPanel m;
    m.IdCaja = ObtenerIdCajaAbierta();
    m.IdTipo = Item.Id();
    m.NombreTipo = Item.Caption();
    m.ImporteFirmado = importe * signo;
    m.Observacion = v->edtObservacion->toPlainText();
    const QString id = AgregarFilaMovCajaPanel(tabla, m);
    if (!Guardar(tabla)) return;
    if (puedeImprimir && v->chkImprimir->isChecked())
      (void)ImprimirComprobanteMovCaja(id, UsuarioLogin, TOrigenMovCaja::Panel);
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": Movimiento de Caja ERROR ") + MensajeDe(e));
    Avisar(QStringLiteral("Error"), QString::fromUtf8(kErrorGuardandoMovCaja) + QStringLiteral("\r\n") + MensajeDe(e));
    return;
  }
  DespuesDeGuardar(Ventana);
}

void InstalarMovimientosCaja(TfrmMain& Ventana) {
  TfrmMain* p = &Ventana;
  if (Ventana.Comandos) {
    Ventana.Comandos->InstalarManejador(QStringLiteral("actNuevoMovCaja"), [p] { actNuevoMovCajaExecute(*p); });
    // No menu or key reaches it: it stands beside its siblings for the role's permissions, and
    // run without a panel item it has no kind to record.
    Ventana.Comandos->InstalarManejador(QStringLiteral("actNuevoMovCajaPanel"), [] {
      EscribirLog(QStringLiteral("actNuevoMovCajaPanel: sin elemento del panel, no se registra ningún movimiento"));
    });
  }
  if (Ventana.Paneles)
    Ventana.Paneles->Enlaces.actNuevoMovCajaPanelExecute = [p](const TPanelItem& Item) {
      actNuevoMovCajaPanelExecute(*p, Item);
    };
}
